// The field structure: component names, name checks, lookups, per-class types and defaults,
// building from and to field definitions, type changes and restructuring a store with records.
#include <gtest/gtest.h>

#include <QStringList>

#include "MemTableDataTestSupport.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/FieldTypes.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Runs Call and passes if it raises E, or a class derived from it, with exactly this message. No
// exception is recorded as a failure, and so is a different text. An exception of an unrelated
// type is not caught here and ends the calling test as failed. Both failures are non-fatal, so the
// caller carries on with its next check.
template <typename E>
void ExpectMessage(const std::function<void()>& Call, const QString& Message)
{
    try {
        Call();
        ADD_FAILURE() << "no exception, expected " << Message.toStdString();
    } catch (const E& Error) {
        EXPECT_EQ(Error.Message(), Message);
    }
}

class MTDataStructTest : public ::testing::Test
{
protected:
    // Data has to stay above Struct: members are initialised in declaration order, and Struct
    // takes its pointer from Data. The structure belongs to the store, so Struct must not be
    // deleted.
    TMemTableDataVo Data;
    TMTDataStructVo* Struct = Data.DataStruct();
    TMTDataFieldVo* Add(const QString& Name, TFieldType Type, int Size = 0)
    {
        return Struct->BuildDataFieldForDef(Name, Type, 0, Size);
    }
};

TEST_F(MTDataStructTest, ComponentNamesAreDerivedFromFieldNames)
{
    // The cases build on each other, since all the fields stay in one structure. Characters that
    // do not fit an identifier are dropped, so "Größe" becomes "Gre". A result that starts with a
    // digit or is empty gets the class name without its leading T in front. A name already taken,
    // compared without letter case, gets a number: "1st-Name" reduces to the same text as "1st
    // Name" and ends in 2.
    struct Case
    {
        const char* FieldName;
        const char* ComponentName;
    } Cases[] = {
        {"1st Name", "MTStringDataFieldVo1stName"},
        {"1st-Name", "MTStringDataFieldVo1stName2"},
        {"Customer No", "CustomerNo"},
        {"CUSTOMERNO", "CUSTOMERNO2"},
        {"Größe", "Gre"},
        {"ßß", "MTStringDataFieldVo"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Add(C.FieldName, ftString)->Name(), C.ComponentName) << C.FieldName;
}

TEST_F(MTDataStructTest, FieldNamesAreCheckedWithinTheStructure)
{
    TMTDataFieldVo* A = Add("Alpha", ftInteger);
    Add("Beta", ftInteger);
    A->SetFieldName("ALPHA"); // other letter case: no duplicate check
    EXPECT_EQ(A->FieldName(), "ALPHA");
    // Letter case is ignored against siblings, so "beta" collides with "Beta". Both refusals leave
    // the earlier name in place, as the last check shows.
    ExpectMessage<EDatabaseError>([&] { A->SetFieldName("beta"); }, "Duplicate field name 'beta'");
    ExpectMessage<EDatabaseError>([&] { A->SetFieldName(""); }, "Field name missing");
    EXPECT_EQ(A->FieldName(), "ALPHA");
}

TEST_F(MTDataStructTest, LookupsByNameAndIndexList)
{
    Add("A", ftInteger);
    Add("B", ftInteger);
    EXPECT_EQ(Struct->FindField("b"), Struct->DataFields(1));
    EXPECT_EQ(Struct->FindField("C"), nullptr);
    EXPECT_EQ(Struct->FieldIndex("a"), 0);
    // The positions come back in the order the names are listed, not in column order: B is column
    // 1 and A is column 0.
    EXPECT_EQ(Struct->FieldsIndex("B;A"), (std::vector<int>{1, 0}));
    // A single unknown name yields an empty list, while an unknown name within a list of several
    // raises. A caller passing one name has to test for the empty result itself.
    EXPECT_EQ(Struct->FieldsIndex("C"), std::vector<int>{});
    ExpectMessage<EDatabaseError>([&] { Struct->FieldsIndex("A;C"); }, "Field 'C' not found");
    ExpectMessage<EDatabaseError>([&] { Struct->FieldByName("C"); }, "Field 'C' not found");
    EXPECT_EQ(Struct->FindFieldByGIUD(Struct->DataFields(1)->GUID()), Struct->DataFields(1));
}

TEST_F(MTDataStructTest, EachFieldTypeMapsToItsClassAndValueType)
{
    // One class serves several field types, so the class alone does not tell the type: the field
    // has to report back the exact type it was built with. Some types share a value type as well,
    // such as ftWord and ftAutoInc, which both hold varInteger. SizeMeaningful is what CanDinaSize
    // must answer.
    struct Case
    {
        TFieldType Type;
        const char* ClassName;
        TVarType VarType;
        bool SizeMeaningful;
    } Cases[] = {
        {ftString, "TMTStringDataFieldVo", varString, true},
        {ftGuid, "TMTStringDataFieldVo", varString, true},
        {ftWideString, "TMTStringDataFieldVo", varUString, true},
        {ftFixedWideChar, "TMTStringDataFieldVo", varOleStr, true},
        {ftSmallint, "TMTNumericDataFieldVo", varSmallint, false},
        {ftWord, "TMTNumericDataFieldVo", varInteger, false},
        {ftAutoInc, "TMTNumericDataFieldVo", varInteger, false},
        {ftBCD, "TMTNumericDataFieldVo", varCurrency, true},
        {ftFMTBcd, "TMTNumericDataFieldVo", varFMTBcd, true},
        {ftLargeint, "TMTNumericDataFieldVo", varInt64, false},
        {ftLongWord, "TMTNumericDataFieldVo", varLongWord, false},
        {ftShortint, "TMTNumericDataFieldVo", varShortInt, false},
        {ftSingle, "TMTNumericDataFieldVo", varSingle, false},
        {ftExtended, "TMTNumericDataFieldVo", varDouble, false},
        {ftBoolean, "TMTBooleanDataFieldVo", varBoolean, false},
        {ftTime, "TMTDateTimeDataFieldVo", varDate, false},
        {ftVarBytes, "TMTVariantDataFieldVo", varBytes, true},
        {ftVariant, "TMTVariantDataFieldVo", varVariant, false},
        {ftGraphic, "TMTBlobDataFieldVo", varBytes, false},
        {ftMemo, "TMTBlobDataFieldVo", varString, false},
        {ftWideMemo, "TMTBlobDataFieldVo", varOleStr, false},
        {ftIDispatch, "TMTInterfaceDataFieldVo", varDispatch, false},
        {ftUnknown, "TMTRefObjectFieldVo", varUnknown, true},
        {ftOraTimeStamp, "TMTSQLTimeStampDataFieldVo", varSQLTimeStamp, false},
        {ftTimeStampOffset, "TMTSQLTimeStampDataFieldVo", varSQLTimeStampOffset, false},
    };
    int i = 0;
    for (const Case& C : Cases) {
        // A size is passed just for types that have one; a plain integer field, for instance,
        // refuses a size with "Invalid field size". The running number keeps the field names
        // distinct and gives the ftAutoInc row, seventh in the table, the name F6.
        TMTDataFieldVo* Field = Add(QStringLiteral("F%1").arg(i++), C.Type, C.SizeMeaningful ? 8 : 0);
        EXPECT_EQ(Field->ClassName(), C.ClassName) << FieldTypeName(C.Type).toStdString();
        EXPECT_EQ(Field->DataType(), C.Type) << FieldTypeName(C.Type).toStdString();
        EXPECT_EQ(Field->VarDataType(), C.VarType) << FieldTypeName(C.Type).toStdString();
        EXPECT_EQ(Field->CanDinaSize(), C.SizeMeaningful) << FieldTypeName(C.Type).toStdString();
    }
    EXPECT_TRUE(Struct->FindField("F6")->AutoIncrement()); // the ftAutoInc column
}

TEST_F(MTDataStructTest, TypesTheStoreCannotHoldAreRefusedBeforeAnythingIsMade)
{
    for (TFieldType Type :
         {ftCursor, ftADT, ftArray, ftReference, ftDataSet, ftConnection, ftParams, ftStream, ftObject})
        EXPECT_THROW(Add("X", Type), EDatabaseError) << FieldTypeName(Type).toStdString();
    // The loop reuses the name X, so a field left behind by one refusal could hide behind a
    // duplicate name error in the next round. The empty structure proves that nothing was left.
    EXPECT_EQ(Struct->Count(), 0);

    TMTDataFieldVo* Number = Add("N", ftInteger);
    // A field object keeps to the types of its own class. Going from number to string needs
    // ChangeFieldType, which puts a field of another class in its place.
    ExpectMessage<Exception>([&] { Number->AssignDataType(ftString); }, "Can not assign DataType from Field");
    ExpectMessage<EDatabaseError>([&] { Number->SetSize(4); }, "Invalid field size");
}

TEST_F(MTDataStructTest, NumericAndStringDefaults)
{
    auto* Number = Struct->CreateField<TMTNumericDataFieldVo>();
    EXPECT_EQ(Number->Alignment(), taRightJustify);
    EXPECT_EQ(Number->Precision(), 15);
    EXPECT_EQ(Number->DisplayWidth(), 10);
    // Changing the data type also resets what depends on it: BCD brings size 4 and width 16, and
    // Largeint afterwards brings width 15. None of these were set explicitly.
    Number->SetNumericDataType(fdtBCDVo);
    EXPECT_EQ(Number->Size(), 4);
    EXPECT_EQ(Number->DisplayWidth(), 16);
    Number->SetNumericDataType(fdtLargeintVo);
    EXPECT_EQ(Number->DisplayWidth(), 15);

    auto* Text = Struct->CreateField<TMTStringDataFieldVo>();
    EXPECT_EQ(Text->Size(), 20);
    Text->SetStringDataType(fdtGuidVo);
    EXPECT_EQ(Text->Size(), 38);
    // The default width follows the size up to a limit of 100, so size 300 shows as 100. A width
    // set explicitly wins over the derived one.
    Text->SetSize(300);
    EXPECT_EQ(Text->DisplayWidth(), 100);
    Text->SetDisplayWidth(7);
    EXPECT_EQ(Text->DisplayWidth(), 7);

    EXPECT_EQ(Struct->CreateField<TMTDateTimeDataFieldVo>()->DisplayWidth(), 18);
    EXPECT_EQ(Struct->CreateField<TMTBooleanDataFieldVo>()->DisplayWidth(), 5);
    EXPECT_EQ(Struct->CreateField<TMTVariantDataFieldVo>()->DisplayWidth(), 15);
    // Field ids are handed out in order of creation. Text was the next field made after Number, so
    // its id is one higher; the fields created later do not affect this.
    EXPECT_EQ(Number->FieldId() + 1, Text->FieldId());
}

TEST_F(MTDataStructTest, FieldDefinitionsRoundTrip)
{
    // These definitions belong to no data set. The four cover what must survive the trip in both
    // directions: an auto-increment key that is required, a sized string, a BCD with size 2 and
    // precision 8, and an internally calculated field.
    TFieldDefs Defs(static_cast<TDataSet*>(nullptr));
    Defs.Add("Id", ftAutoInc, 0, true);
    Defs.Add("Name", ftWideString, 30);
    TFieldDef* Price = Defs.Add("Price", ftBCD, 2);
    Price->SetPrecision(8);
    Defs.Add("Calc", ftFloat)->SetInternalCalcField(true);
    Struct->BuildStructFromFieldDefs(&Defs);
    ASSERT_EQ(Struct->Count(), 4);
    EXPECT_TRUE(Struct->DataFields(0)->AutoIncrement());
    EXPECT_TRUE(Struct->DataFields(0)->Required());
    EXPECT_EQ(Struct->DataFields(1)->Size(), 30);
    EXPECT_EQ(qobject_cast<TMTNumericDataFieldVo*>(Struct->DataFields(2))->Precision(), 8);
    EXPECT_EQ(Struct->DataFields(2)->Size(), 2);
    EXPECT_TRUE(Struct->DataFields(3)->Calculated());
    // The store also keeps the positions of its auto-increment columns, here just column 0, and
    // they must match the structure just built.
    EXPECT_EQ(Data.IncFieldIndexes(), std::vector<int>{0});

    // Building definitions back from the structure must give the same ones in the same order, so
    // they are compared by position.
    TFieldDefs Back(static_cast<TDataSet*>(nullptr));
    Struct->BuildFieldDefsFromStruct(&Back);
    ASSERT_EQ(Back.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Back.Items(i)->Name(), Defs.Items(i)->Name());
        EXPECT_EQ(Back.Items(i)->DataType(), Defs.Items(i)->DataType());
        EXPECT_EQ(Back.Items(i)->Size(), Defs.Items(i)->Size());
        EXPECT_EQ(Back.Items(i)->Required(), Defs.Items(i)->Required());
        EXPECT_EQ(Back.Items(i)->InternalCalcField(), Defs.Items(i)->InternalCalcField());
    }
    EXPECT_EQ(Back.Items(2)->Precision(), 8);

    // A definition the store cannot hold leaves the current structure alone.
    TFieldDefs Bad(static_cast<TDataSet*>(nullptr));
    // The good definition comes first on purpose. If fields were replaced while the list was being
    // walked, the structure would be changed by the time ftDataSet is refused. A count of still
    // four shows that the refusal comes before anything is replaced.
    Bad.Add("Ok", ftInteger);
    Bad.Add("Nested", ftDataSet);
    EXPECT_THROW(Struct->BuildStructFromFieldDefs(&Bad), EDatabaseError);
    EXPECT_EQ(Struct->Count(), 4);
}

TEST_F(MTDataStructTest, LiveFieldsGiveAndTakeTheirProperties)
{
    // The values differ from the numeric defaults, such as precision 10 against 15 and centred
    // against right-aligned, so a property that was not copied shows up as its default.
    TFloatField Price;
    Price.SetFieldName("Price");
    Price.SetDisplayLabel("Cost");
    Price.SetAlignment(taCenter);
    Price.SetCurrency(true);
    Price.SetPrecision(10);
    Price.SetMaxValue(99);
    Price.SetDisplayFormat("0.00");
    Price.SetFieldKind(fkInternalCalc);
    // The cast gives null if the structure chose another class for a float field, so the pointer
    // is asserted before it is used.
    auto* Field = qobject_cast<TMTNumericDataFieldVo*>(Struct->BuildAndCopyDataFieldForField(&Price));
    ASSERT_NE(Field, nullptr);
    EXPECT_EQ(Field->DataType(), ftFloat);
    EXPECT_EQ(Field->FieldName(), "Price");
    EXPECT_EQ(Field->DisplayLabel(), "Cost");
    EXPECT_EQ(Field->Alignment(), taCenter);
    EXPECT_TRUE(Field->IsCurrency());
    EXPECT_EQ(Field->Precision(), 10);
    EXPECT_EQ(Field->MaxValue(), 99.0);
    EXPECT_EQ(Field->DisplayFormat(), "0.00");
    EXPECT_TRUE(Field->Calculated());

    // The way back starts from a fresh field, so what is read from it here can have come only from
    // the structure's field.
    TFloatField Back;
    Field->AssignPropsTo(&Back);
    EXPECT_EQ(Back.DisplayLabel(), "Cost");
    EXPECT_EQ(Back.Alignment(), taCenter);
    EXPECT_TRUE(Back.IsCurrency());
    EXPECT_EQ(Back.Precision(), 10);
    EXPECT_EQ(Back.DisplayFormat(), "0.00");

    TStringField Name;
    Name.SetFieldName("Name");
    Name.SetSize(30);
    Name.SetRequired(true);
    Name.SetFixedChar(true);
    // Auto-increment is taken from the live field's setting and not from its type, so even a
    // string column can carry it.
    Name.SetAutoGenerateValue(arAutoInc);
    TMTDataFieldVo* Text = Struct->BuildAndCopyDataFieldForField(&Name);
    EXPECT_EQ(Text->Size(), 30);
    EXPECT_TRUE(Text->Required());
    EXPECT_TRUE(Text->AutoIncrement());
    EXPECT_TRUE(qobject_cast<TMTStringDataFieldVo*>(Text)->FixedChar());
}

TEST_F(MTDataStructTest, ChangesAreSignalledOncePerUpdateBlock)
{
    int Signals = 0;
    // The signal is watched from two sides: the structure's own callback, and a notificator bound
    // to the store. Both must see the same single change for the whole update block.
    Struct->OnStructChanged = [&](TMTDataStructVo*) { ++Signals; };
    TRecordsListNotificatorVo Listener;
    int ListenerSignals = 0;
    Listener.OnStructChanged = [&](TRecordsListNotificatorVo*) { ++ListenerSignals; };
    Listener.SetDataObject(&Data);
    // Two new fields and a label change fall within the block, and they come out as one signal at
    // EndUpdate.
    Struct->BeginUpdate();
    Add("A", ftInteger)->SetDisplayLabel("a");
    Add("B", ftString);
    Struct->EndUpdate(true);
    EXPECT_EQ(Signals, 1);
    EXPECT_EQ(ListenerSignals, 1);
    Struct->DataFields(0)->SetDisplayLabel("a"); // unchanged: no signal
    EXPECT_EQ(Signals, 1);
    // A move is a change in its own right and signals outside a block too. Field A goes from
    // position 0 to 1.
    Struct->DataFields(0)->SetIndex(1);
    EXPECT_EQ(Signals, 2);
    EXPECT_EQ(Struct->DataFields(1)->FieldName(), "A");

    // A structure without a store still tracks whether it was changed; adding a field is enough to
    // set that.
    TMTDataStructVo Free;
    EXPECT_FALSE(Free.IsStructChanged());
    Free.CreateField<TMTBooleanDataFieldVo>();
    EXPECT_TRUE(Free.IsStructChanged());
}

// --- Restructuring a store that holds records ---------------------------------------------------

class RestructureTest : public ::testing::Test, public StoreFixture
{
protected:
    // The first name is ten characters long so that a smaller size has something to cut off, and
    // the second is short enough to come through whole.
    void SetUp() override
    {
        Add(1, "abcdefghij", 1.5);
        Add(2, "xyz", 2);
    }
    //! Under cached updates: record 0 with Id 10 posted (old values kept), record 1 halfway
    //! through an edit that set Column to Value.
    std::pair<TMemoryRecordVo*, TMemoryRecordVo*> ChangedAndEditing(int Column, const Variant& Value)
    {
        // Cached updates must be on before the edit is posted, since that is what makes the record
        // keep its old values. The two records then cover the versions a column change has to
        // follow: posted and old values in one, pending and current values in the other. Both
        // pointers belong to the list, and record 1 is handed over still in edit state.
        List()->SetCachedUpdates(true);
        TMemoryRecordVo* Changed = List()->Rec(0);
        Changed->Edit();
        Changed->SetDataValue(cId, dvvValueVo, Variant(10));
        Changed->Post();
        TMemoryRecordVo* Editing = List()->Rec(1);
        Editing->Edit();
        Editing->SetDataValue(Column, dvvValueVo, Value);
        return {Changed, Editing};
    }
};

TEST_F(RestructureTest, AssignConvertsValuesColumnByColumnMatchingByGUID)
{
    // The changes are made on a copy and reach the store in one step at EndRestructure, which
    // takes the copy over. Until then the store keeps its structure and values.
    std::unique_ptr<TMTDataStructVo> Copy = Data.DataStruct()->BeginRestructure();
    Copy->FieldByName("Name")->SetSize(4);
    Copy->FieldByName("Name")->SetFieldName("Short");
    Copy->ChangeFieldType("Id", &MTDataFieldClass<TMTStringDataFieldVo>);
    Copy->ChangeFieldType("Amount", &MTDataFieldClass<TMTBooleanDataFieldVo>);
    Copy->BuildDataFieldForDef("Added", ftInteger, 0, 0);
    // Moves the renamed field to the front, giving Short, Id, Amount, Added. Neither name nor
    // position of that column matches the store any more, so its values can find their way only
    // through the GUID.
    Copy->DataFields(1)->SetIndex(0);
    Data.DataStruct()->EndRestructure(std::move(Copy), true);

    TMTDataStructVo* S = Data.DataStruct();
    ASSERT_EQ(S->Count(), 4);
    EXPECT_EQ(S->DataFields(0)->FieldName(), "Short");
    EXPECT_EQ(S->DataFields(1)->FieldName(), "Id");
    EXPECT_EQ(S->DataFields(1)->Alignment(), taLeftJustify); // the string class's own default
    TMemoryRecordVo* First = List()->Rec(0);
    // Record 0 goes through four conversions: "abcdefghij" is cut to the new size 4, the number 1
    // becomes the string "1", 1.5 becomes true, and the added column has no source and stays Null.
    EXPECT_EQ(First->GetDataValue(0, dvvValueVo).AsString(), "abcd");
    EXPECT_EQ(First->GetDataValue(1, dvvValueVo).VarType(), varString);
    EXPECT_EQ(First->GetDataValue(1, dvvValueVo).AsString(), "1");
    EXPECT_EQ(First->GetDataValue(2, dvvValueVo).AsBoolean(), true);
    EXPECT_TRUE(First->GetDataValue(3, dvvValueVo).IsNull());
    EXPECT_EQ(List()->Rec(1)->GetDataValue(0, dvvValueVo).AsString(), "xyz");
}

TEST_F(RestructureTest, ValuesThatDoNotCastBecomeNull)
{
    // One value is made to look like a number, so the same column holds one that casts and one
    // that does not. "abcdefghij" becomes Null without stopping the conversion of "12".
    List()->SetValue(1, cName, Variant("12"));
    std::unique_ptr<TMTDataStructVo> Copy = Data.DataStruct()->GetCopy();
    Copy->ChangeFieldType("Name", &MTDataFieldClass<TMTNumericDataFieldVo>);
    Data.DataStruct()->Assign(Copy.get());
    EXPECT_TRUE(List()->Rec(0)->GetDataValue(cName, dvvValueVo).IsNull());
    EXPECT_EQ(List()->Rec(1)->GetDataValue(cName, dvvValueVo).AsInteger(), 12);
}

TEST_F(RestructureTest, OldValuesAreConvertedToo)
{
    List()->SetCachedUpdates(true);
    TMemoryRecordVo* Rec = List()->Rec(1);
    Rec->Edit();
    Rec->SetDataValue(cId, dvvValueVo, Variant(20));
    Rec->Post();
    std::unique_ptr<TMTDataStructVo> Copy = Data.DataStruct()->GetCopy();
    // Deleting a field object also takes it out of its structure, so the copy is left with Id and
    // Amount.
    delete Copy->DataFields(cName);
    Data.DataStruct()->Assign(Copy.get());
    // The record object survives the Assign and is still the same pointer. Its old values shrink
    // to two columns along with the current ones: the old Id is 2, and Amount has moved down to
    // position 1 with its value 2.0.
    ASSERT_EQ(Rec->OldData().size(), 2u);
    EXPECT_EQ(Rec->GetDataValue(0, dvvOldValueVo).AsInteger(), 2);
    EXPECT_EQ(Rec->GetDataValue(1, dvvValueVo).AsDouble(), 2.0);
}

// Records keep their values in the room they were made with until a column is added; a record
// halfway through an edit and one with cached old values follow every change in every version.
TEST_F(RestructureTest, ColumnsComingAndGoingReachEveryVersionOfEveryRecord)
{
    auto [Changed, Editing] = ChangedAndEditing(cId, Variant(20));
    auto Id = [](TMemoryRecordVo* Rec, TDataValueVersionVo Version) {
        return Rec->GetDataValue(0, Version).AsInteger();
    };

    // The fourth column must appear in each stored version, not only in the current one. A version
    // left at three values would be out of range when column 3 is read.
    Data.DataStruct()->BuildDataFieldForDef("Extra", ftInteger, 0, 0);
    for (TMemoryRecordVo* Rec : {Changed, Editing}) {
        EXPECT_EQ(Rec->Data().size(), 4u);
        EXPECT_TRUE(Rec->GetDataValue(3, dvvValueVo).IsNull());
        EXPECT_TRUE(Rec->GetDataValue(3, dvvOldestValue).IsNull());
    }
    EXPECT_EQ(Changed->OldData().size(), 4u);
    // Marks one version in each record: 7 sits only in the pending edit, 8 only in the old values.
    // The checks further down follow these marks to see whether a version was lost or mixed up
    // with another.
    Editing->SetDataValue(3, dvvValueVo, Variant(7));
    Changed->SetDataValue(3, dvvOldValueVo, Variant(8));

    // Removing column 1 shifts Amount to 1 and Extra to 2 in the pending, current and old values
    // alike.
    delete Data.DataStruct()->FieldByName("Name");
    ASSERT_EQ(Data.DataStruct()->Count(), 3);
    EXPECT_EQ(Editing->GetDataValue(1, dvvValueVo).AsDouble(), 2.0);
    EXPECT_EQ(Editing->GetDataValue(2, dvvValueVo).AsInteger(), 7);
    EXPECT_EQ(Changed->GetDataValue(2, dvvOldValueVo).AsInteger(), 8);

    // A structure of five columns takes every record past the room it was made with again.
    std::unique_ptr<TMTDataStructVo> Copy = Data.DataStruct()->GetCopy();
    Copy->BuildDataFieldForDef("Fourth", ftInteger, 0, 0);
    Copy->BuildDataFieldForDef("Fifth", ftString, 0, 5);
    Data.DataStruct()->Assign(Copy.get());
    for (TMemoryRecordVo* Rec : {Changed, Editing})
        EXPECT_EQ(Rec->Data().size(), 5u);
    // During an edit dvvValueVo reads the pending value, 20, and dvvCurValueVo the posted one
    // beneath it, 2. For the posted record the pair is 10 and the old value 1.
    EXPECT_EQ(Id(Changed, dvvValueVo), 10);
    EXPECT_EQ(Id(Changed, dvvOldValueVo), 1);
    EXPECT_EQ(Id(Editing, dvvValueVo), 20);
    EXPECT_EQ(Id(Editing, dvvCurValueVo), 2);

    // Cancel drops the pending version, so Id returns to 2 and the 7 in Extra is gone. The
    // restored version must already have five columns, although the edit began when there were
    // three.
    Editing->Cancel();
    EXPECT_EQ(Id(Editing, dvvValueVo), 2);
    EXPECT_TRUE(Editing->GetDataValue(2, dvvValueVo).IsNull());
    EXPECT_EQ(Editing->Data().size(), 5u);
    // Reverting brings the old values back as the current ones, including the 8 written into the
    // old version alone, and leaves no old values behind.
    Changed->RevertRecord();
    EXPECT_EQ(Id(Changed, dvvValueVo), 1);
    EXPECT_EQ(Changed->GetDataValue(2, dvvValueVo).AsInteger(), 8);
    EXPECT_TRUE(Changed->OldData().empty());
}

TEST_F(RestructureTest, ChangeFieldTypeInPlaceConvertsTheColumn)
{
    // The GUID is copied out first, because the change puts a new field object in place of this
    // one and Old must not be read afterwards. The new object takes over position, GUID, label and
    // component name, so code that finds the field by these still does.
    TMTDataFieldVo* Old = Data.DataStruct()->FieldByName("Amount");
    const QString Guid = Old->GUID();
    Old->SetDisplayLabel("Sum");
    TMTDataFieldVo* New = Data.DataStruct()->ChangeFieldType("Amount", &MTDataFieldClass<TMTStringDataFieldVo>);
    EXPECT_EQ(New->Index(), cAmount);
    EXPECT_EQ(New->GUID(), Guid);
    EXPECT_EQ(New->DisplayLabel(), "Sum");
    EXPECT_EQ(New->Name(), "Amount");
    EXPECT_EQ(List()->GetValue(0, cAmount).VarType(), varString);
    EXPECT_EQ(List()->GetValue(0, cAmount).AsString(), "1.5");
}

// Moving a column keeps every version of every record's value with its field.
TEST_F(RestructureTest, MovingAFieldMovesItsValuesInEveryRecord)
{
    auto [Changed, Editing] = ChangedAndEditing(cName, Variant("new"));

    // The moves run one after another, each starting from the order the last one left. To is the
    // position the field has after the move. The third entry moves Amount to where it already is,
    // so the order must stay as it was.
    struct Move
    {
        const char* Field;
        int To;
        const char* Order;
    } Moves[] = {{"Name", 0, "Name Id Amount"},
                 {"Name", 2, "Id Amount Name"},
                 {"Amount", 1, "Id Amount Name"},
                 {"Id", 1, "Amount Id Name"},
                 {"Name", 0, "Name Amount Id"}};
    for (const Move& M : Moves) {
        Data.DataStruct()->FieldByName(M.Field)->SetIndex(M.To);
        QStringList Order;
        for (int i = 0; i < Data.DataStruct()->Count(); ++i)
            Order << Data.DataStruct()->DataFields(i)->FieldName();
        // Stops the test on a wrong order, since the value checks below would then be reading
        // unexpected columns.
        ASSERT_EQ(Order.join(' '), M.Order);
        // Column positions change with every move, so they are looked up by name again instead of
        // using cId and its siblings.
        auto Col = [&](const char* Name) { return Data.DataStruct()->FieldIndex(Name); };
        EXPECT_EQ(Changed->GetDataValue(Col("Id"), dvvValueVo).AsInteger(), 10) << M.Order;
        EXPECT_EQ(Changed->GetDataValue(Col("Id"), dvvOldValueVo).AsInteger(), 1) << M.Order;
        EXPECT_EQ(Changed->GetDataValue(Col("Name"), dvvValueVo).AsString(), "abcdefghij") << M.Order;
        EXPECT_EQ(Changed->GetDataValue(Col("Amount"), dvvOldValueVo).AsDouble(), 1.5) << M.Order;
        EXPECT_EQ(Editing->GetDataValue(Col("Name"), dvvValueVo).AsString(), "new") << M.Order;
        EXPECT_EQ(Editing->GetDataValue(Col("Name"), dvvCurValueVo).AsString(), "xyz") << M.Order;
        EXPECT_EQ(Editing->GetDataValue(Col("Amount"), dvvCurValueVo).AsDouble(), 2.0) << M.Order;
    }
    Editing->Cancel();
    EXPECT_EQ(Editing->GetDataValue(Data.DataStruct()->FieldIndex("Name"), dvvValueVo).AsString(), "xyz");
}

TEST(AutoIncrementTest, CountsDownFromItsInitialValue)
{
    TAutoIncrementVo Counter;
    // Promote returns the current value and then steps it, so a fresh counter starting at -1 with
    // step -1 gives -1 and then -2.
    EXPECT_EQ(Counter.Promote(), -1);
    EXPECT_EQ(Counter.Promote(), -2);
    Counter.Reset();
    // A new initial value carries the current value along only if the counter stands at the old
    // one. After Reset it does, so counting starts at 100. After one Promote with step 5 it stands
    // at 105, and the later SetInitValue(1) leaves that alone.
    Counter.SetInitValue(100); // the current value still equalled the old initial value
    Counter.SetStep(5);
    EXPECT_EQ(Counter.Promote(), 100);
    Counter.SetInitValue(1); // now it does not
    EXPECT_EQ(Counter.CurValue(), 105);
    TAutoIncrementVo Copy;
    Copy.Assign(&Counter);
    EXPECT_EQ(Copy.Step(), 5);
    EXPECT_EQ(Copy.InitValue(), 1);
}

} // namespace
