// TMTDataStructVo, building half: a structure from dataset field definitions or live fields,
// and field definitions from a structure. Every type is checked before the table is destroyed,
// so a definition the store cannot hold leaves the old structure in place.
#include "memtable/MTDataStructVo.h"

#include "memtable/MTDataFieldsVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// One builder is shared by every structure. Being a function-local static, it is constructed on
// first use, so it can be set even during static initialization of another unit.
TMTDataStructVo::TDataFieldForFieldBuilderVo& FieldBuilder()
{
    static TMTDataStructVo::TDataFieldForFieldBuilderVo Builder;
    return Builder;
}

// Both passes of BuildStructFromFields use this test, so the fields checked are exactly the fields
// built. Fields of other kinds, such as lookup fields, get no column.
bool IsStoredFieldKind(const TField* Field)
{
    return Field->FieldKind() == fkData || Field->FieldKind() == fkInternalCalc;
}

} // namespace

void TMTDataStructVo::SetDataFieldForFieldBuilder(TDataFieldForFieldBuilderVo Builder)
{
    FieldBuilder() = std::move(Builder);
}

TMTDataFieldClassVo TMTDataStructVo::CheckedFieldClass(TFieldType DataType, const QString& FieldName)
{
    const TMTDataFieldClassVo FieldClass = DataFieldClassForFieldType(DataType);
    if (!FieldClass)
        DatabaseErrorFmt(QString::fromLatin1(DBConsts::SUnknownFieldType), nullptr, FieldName);
    return FieldClass;
}

// The whole table goes only when this structure is the one the table uses. A detached copy just
// empties its own list.
void TMTDataStructVo::DestroyOwnerTable()
{
    if (FMemTableData && FMemTableData->DataStruct() == this)
        FMemTableData->DestroyTable();
    else
        Clear();
}

// CreateField puts the new field in the list before its properties are set, so a failure in any
// later step has to delete the field again before the exception goes on.
TMTDataFieldVo* TMTDataStructVo::BuildDataFieldForDef(const QString& Name, TFieldType DataType, int Precision, int Size)
{
    TMTDataFieldVo* Field = CreateField(CheckedFieldClass(DataType, Name));
    try {
        Field->AssignDataType(DataType);
        Field->SetFieldName(Name);
        // Precision 0 counts as "not given" and leaves the precision the field class starts with.
        if (auto* Numeric = qobject_cast<TMTNumericDataFieldVo*>(Field); Numeric && Precision != 0)
            Numeric->SetPrecision(Precision);
        // A string column without a size keeps its default one.
        const bool KeepDefaultSize = Size == 0 && qobject_cast<TMTStringDataFieldVo*>(Field);
        // A string definition with size 0 keeps the class default, one with size 30 gets 30. Any
        // other class that accepts a size is given the 0 as well.
        if (Field->CanDinaSize() && !KeepDefaultSize)
            Field->SetSize(Size);
        if (DataType == ftAutoInc)
            Field->SetAutoIncrement(true);
    } catch (...) {
        delete Field;
        throw;
    }
    return Field;
}

TMTDataFieldVo* TMTDataStructVo::BuildDataFieldForFieldDef(TFieldDef* FieldDef)
{
    TMTDataFieldVo* Field = BuildDataFieldForDef(FieldDef->Name(), FieldDef->DataType(), FieldDef->Precision(),
                                                 FieldDef->Size());
    Field->SetRequired(FieldDef->Required());
    Field->SetCalculated(FieldDef->InternalCalcField());
    return Field;
}

void TMTDataStructVo::BuildStructFromFieldDefs(TFieldDefs* FieldDefs)
{
    // Dry run: the classes are looked up only for the error they raise, while the old structure
    // still exists.
    for (int i = 0; i < FieldDefs->Count(); ++i)
        CheckedFieldClass(FieldDefs->Items(i)->DataType(), FieldDefs->Items(i)->Name());
    DestroyOwnerTable();
    // Each CreateField call signals a change. Held back here, three definitions give one signal at
    // the end instead of one or more per field.
    BeginUpdate();
    // The scope exit also runs when building a field throws, so the update count returns to its
    // former value on every path.
    const auto Finish = MakeScopeExit([&] { EndUpdate(true); });
    for (int i = 0; i < FieldDefs->Count(); ++i)
        BuildDataFieldForFieldDef(FieldDefs->Items(i));
}

TMTDataFieldVo* TMTDataStructVo::BuildAndCopyDataFieldForField(TField* Field)
{
    TMTDataFieldVo* DataField = CreateField(CheckedFieldClass(Field->DataType(), Field->FieldName()));
    try {
        DataField->AssignDataType(Field->DataType());
        DataField->SetFieldName(Field->FieldName());
        DataField->AssignProps(Field);
    } catch (...) {
        delete DataField;
        throw;
    }
    return DataField;
}

TMTDataFieldVo* TMTDataStructVo::BuildDataFieldForField(TField* Field)
{
    // The installed builder goes first. When it returns null for a field, the standard copy below
    // is used, so it may handle just the fields it cares about.
    if (const auto& Builder = FieldBuilder())
        if (TMTDataFieldVo* DataField = Builder(this, Field))
            return DataField;
    return BuildAndCopyDataFieldForField(Field);
}

void TMTDataStructVo::BuildStructFromFields(TFields* Fields)
{
    for (TField* Field : *Fields)
        if (IsStoredFieldKind(Field))
            CheckedFieldClass(Field->DataType(), Field->FieldName());
    DestroyOwnerTable();
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(true); });
    for (TField* Field : *Fields)
        if (IsStoredFieldKind(Field))
            BuildDataFieldForField(Field);
}

void TMTDataStructVo::BuildFieldDefsFromStruct(TFieldDefs* FieldDefs) const
{
    FieldDefs->BeginUpdate();
    const auto Finish = MakeScopeExit([&] { FieldDefs->EndUpdate(); });
    // Existing definitions are dropped, not merged. The result follows the column order of FList.
    FieldDefs->Clear();
    for (const TMTDataFieldVo* Field : FList) {
        TFieldDef* Def = FieldDefs->AddFieldDef();
        Def->SetName(Field->FieldName());
        Def->SetDataType(Field->DataType());
        Def->SetSize(Field->Size());
        Def->SetInternalCalcField(Field->Calculated());
        // The flag is added to the attributes the definition already has, so those survive.
        if (Field->Required())
            Def->SetAttributes(Def->Attributes() + TFieldAttributes{faRequired});
        if (const auto* Numeric = qobject_cast<const TMTNumericDataFieldVo*>(Field))
            Def->SetPrecision(Numeric->Precision());
    }
}

} // namespace vorlane
