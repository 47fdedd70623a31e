// Changing a memory table: append, insert, edit, post, cancel and delete with and without cached
// updates, reverting, errors that leave the table consistent, BCD normalisation, default
// expressions, auto-increment keys and the record filter.
#include "MemTableVoTestSupport.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/FieldTypes.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Runs a memory table through user-level editing and checks the dataset's fields, the visible rows
// and the records in the store beneath. Edits go to a buffer, Post hands them to the store, and
// filters decide which rows show, so RecordCount and the store's count can differ. With cached
// updates a change stays pending, with a status, until it is applied or reverted. Failure tests
// catch the error text with ErrorMessageOf and carry on with the same table to see that it still
// works. NameAt counts rows from 0, whereas RecNo counts from 1.
QString NameAt(TCustomMemTableVo* Table, int Row)
{
    return Column(Table, "Name").value(Row).AsString();
}

// ---- Editing without cached updates -----------------------------------------------------------------

TEST(MemTableEditing, AppendInsertEditAndDeleteChangeTheStore)
{
    auto Table = MakePeople(2);
    Table->Append();
    Table->FieldByName("Id")->SetAsInteger(3);
    Table->Post();
    EXPECT_EQ(Table->RecNo(), 3);
    Table->First();
    // Insert places the new row before the current one, so Id 0 lands in front of Id 1 and becomes
    // row 1.
    Table->Insert();
    Table->FieldByName("Id")->SetAsInteger(0);
    Table->Post();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(Table->RecNo(), 1);
    Table->Next();
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("edited");
    Table->Post();
    // Reads the store, not the view: among Ids 0 to 3, position 1 holds Id 1, the row reached by
    // Next.
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Rec(1)->Value(1).AsString(), "edited");
    // The row after the deleted one becomes current, here Id 2. With cached updates off, nothing
    // is left pending.
    Table->Delete();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{0, 2, 3}));
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
    EXPECT_EQ(Table->UpdateStatus(), usUnmodified);
    EXPECT_FALSE(Table->HasCachedChanges());
}

// Rec is taken before Edit and is the stored record. The field shows the draft while the record
// still reads "P1", so Cancel has nothing to undo in the store.
TEST(MemTableEditing, CancellingAnEditDiscardsTheCopyAndLeavesTheRecordAlone)
{
    auto Table = MakePeople(2);
    TMemoryRecordVo* Rec = Table->Rec();
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("draft");
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "draft");
    EXPECT_EQ(Rec->Value(1).AsString(), "P1");
    Table->Cancel();
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "P1");
    EXPECT_EQ(Rec->Value(1).AsString(), "P1");
    EXPECT_EQ(Rec->EditState(), resBrowseVo);
}

// No row follows the deleted Id 3, so the cursor falls back to Id 2. On the emptied table, Delete
// and RevertRecord each refuse with their own text.
TEST(MemTableEditing, DeletingTheLastRowStepsBackAndEmptyingWorks)
{
    auto Table = MakePeople(3);
    Table->Last();
    Table->Delete();
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
    Table->EmptyTable();
    EXPECT_EQ(Table->RecordCount(), 0);
    EXPECT_TRUE(Table->IsEmpty());
    EXPECT_EQ(ErrorMessageOf([&] { Table->Delete(); }), "Cannot perform this operation on an empty dataset");
    EXPECT_EQ(ErrorMessageOf([&] { Table->RevertRecord(); }), "There are no records.");
}

// ---- Cached updates ---------------------------------------------------------------------------------

class MemTableCachedUpdates : public ::testing::Test
{
protected:
    // The rows are made before caching is switched on, so they form the unmodified set that
    // reverting and cancelling go back to.
    void SetUp() override
    {
        Table = MakePeople(3);
        Table->SetCachedUpdates(true);
    }
    std::unique_ptr<TMemTableVo> Table;
};

TEST_F(MemTableCachedUpdates, ChangesAreLoggedWithTheirStatus)
{
    Table->SetRecNo(2);
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("changed");
    Table->Post();
    EXPECT_EQ(Table->UpdateStatus(), usModified);
    Table->Append();
    Table->FieldByName("Id")->SetAsInteger(4);
    Table->Post();
    EXPECT_EQ(Table->UpdateStatus(), usInserted);
    Table->First();
    Table->Delete();
    // A record marked deleted stays in the store but leaves the view.
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Count(), 4);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3, 4}));
    EXPECT_TRUE(Table->HasCachedChanges());
    // The result is 0, yet the pending changes are settled: the marked record leaves the store,
    // taking it from 4 to 3, and the statuses return to unmodified.
    EXPECT_EQ(Table->ApplyUpdates(), 0);
    EXPECT_FALSE(Table->HasCachedChanges());
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Count(), 3);
    EXPECT_EQ(Table->UpdateStatus(), usUnmodified);
}

// One revert undoes both posted edits: the old values date from before the first change, so the
// name is "P2" again and not the intermediate "changed".
TEST_F(MemTableCachedUpdates, RevertRecordRestoresTheOldValues)
{
    Table->SetRecNo(2);
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("changed");
    Table->Post();
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("again");
    Table->Post();
    Table->RevertRecord();
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "P2");
    EXPECT_EQ(Table->UpdateStatus(), usUnmodified);
    // An inserted record is reverted by taking it out.
    Table->Append();
    Table->FieldByName("Id")->SetAsInteger(9);
    Table->Post();
    Table->RevertRecord();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3}));
}

// A single call undoes one pending change of each kind: the edited name returns to "P2", the
// appended Id 4 goes, and the deleted Id 1 is back in its place.
TEST_F(MemTableCachedUpdates, CancelUpdatesRestoresTheEarlierRecordSet)
{
    Table->SetRecNo(2);
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("changed");
    Table->Post();
    Table->Append();
    Table->FieldByName("Id")->SetAsInteger(4);
    Table->Post();
    Table->First();
    Table->Delete();
    Table->CancelUpdates();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3}));
    EXPECT_EQ(NameAt(Table.get(), 1), "P2");
    EXPECT_FALSE(Table->HasCachedChanges());
    EXPECT_EQ(Table->RecordCount(), 3);
}

TEST_F(MemTableCachedUpdates, ADriverWritesTheChangedRecords)
{
    TTestDriver Driver(0);
    Table->Close();
    Table->SetDataDriver(&Driver);
    Table->SetOptions({mtoPersistentStructVo});
    Table->Open();
    Table->AppendRecord({Variant(1), Variant(QStringLiteral("a"))});
    Table->AppendRecord({Variant(2), Variant(QStringLiteral("b"))});
    // Posting under cached updates makes no driver call; both records are written when
    // ApplyUpdates runs, and it returns their number.
    EXPECT_EQ(Driver.ApplyCalls, 0);
    EXPECT_EQ(Table->ApplyUpdates(), 2);
    EXPECT_EQ(Driver.Written, 2);
}

TEST_F(MemTableCachedUpdates, OldValuesAndTheStatusFilterShowThePendingChanges)
{
    TField* Name = Table->FieldByName("Name");
    Table->SetRecNo(2);
    Table->Edit();
    Name->SetAsString("changed");
    // During the edit OldValue and CurValue both give the posted "P2". After Post, OldValue still
    // does, while the field reads "changed".
    EXPECT_EQ(Name->OldValue(), Variant("P2"));
    EXPECT_EQ(Name->CurValue(), Variant("P2"));
    Table->Post();
    EXPECT_EQ(Name->OldValue(), Variant("P2"));
    EXPECT_EQ(Name->AsString(), "changed");
    Table->First();
    Table->Delete();
    // The filter picks rows by pending status, so the record marked deleted becomes visible again.
    // The last set below omits usDeleted and hides it, leaving Id 2 as modified and Id 3 as
    // unmodified.
    Table->SetStatusFilter({usDeleted});
    EXPECT_EQ(Ids(Table.get()), QList<int>{1});
    Table->SetStatusFilter({usModified});
    EXPECT_EQ(Ids(Table.get()), QList<int>{2});
    EXPECT_EQ(Table->UpdateStatus(), usModified);
    Table->SetStatusFilter({usUnmodified, usModified, usInserted});
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3}));
}

// ---- Errors leave the table consistent ----------------------------------------------------------------

TEST(MemTableEditErrors, AUniqueKeyViolationKeepsTheEditOpen)
{
    auto Table = MakePeopleTable();
    Table->IndexDefs()->Add("ById", "Id", {ixUnique});
    Table->CreateDataSet();
    Table->AppendRecord({Variant(1), Variant(QStringLiteral("a")), Variant(0.0)});
    Table->AppendRecord({Variant(2), Variant(QStringLiteral("b")), Variant(0.0)});
    Table->Edit();
    // The current row is the last one appended, Id 2, so the value 1 clashes. Record and edit
    // state survive the refusal, and a free value can be posted without another Edit.
    Table->FieldByName("Id")->SetAsInteger(1);
    EXPECT_TRUE(ErrorMessageOf([&] { Table->Post(); }).startsWith("Unique key violation"));
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_EQ(Table->Rec()->Value(0).AsInteger(), 2);
    Table->FieldByName("Id")->SetAsInteger(3);
    Table->Post();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 3}));

    Table->Append();
    // Id 3 was taken by the edit just posted. After Cancel the refused insert must leave no trace
    // in the view or in the store.
    Table->FieldByName("Id")->SetAsInteger(3);
    EXPECT_TRUE(ErrorMessageOf([&] { Table->Post(); }).startsWith("Unique key violation"));
    EXPECT_EQ(Table->State(), dsInsert);
    Table->Cancel();
    EXPECT_EQ(Table->RecordCount(), 2);
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Count(), 2);
}

// AppendRecord takes a direct way into the store when nothing can tell the difference; a table
// with a handler (which forces the general way) must end in exactly the same state, failures
// included.
TEST(MemTableEditing, TheDirectAppendEndsAsTheGeneralOne)
{
    struct TCase
    {
        const char* What;
        QList<Variant> Values;
    } Cases[] = {
        {"plain values", {Variant(7), Variant(QStringLiteral("Zed")), Variant(1.5)}},
        {"converted values", {Variant(QStringLiteral("8")), Variant(42), Variant(QStringLiteral("2.5"))}},
        {"fewer values and unassigned ones", {Variant(), Variant(QStringLiteral("x"))}},
        {"Nulls", {Variant::Null(), Variant::Null(), Variant::Null()}},
        {"a value that does not convert", {Variant(QStringLiteral("abc")), Variant(QStringLiteral("y"))}},
        {"a key that is taken", {Variant(2), Variant(QStringLiteral("dup"))}},
    };
    auto Make = [](bool General) {
        auto Table = MakePeopleTable();
        Table->IndexDefs()->Add(QStringLiteral("ById"), QStringLiteral("Id"), TIndexOptions{ixUnique});
        Table->CreateDataSet();
        for (int i = 1; i <= 3; ++i)
            Table->AppendRecord({Variant(i), Variant(QStringLiteral("P%1").arg(i)), Variant(i * 10.0)});
        // With this order a new row's place depends on its value: "42" sorts before "P1" and "Zed"
        // after "P3", so both ways must find the position and not simply add at the end.
        Table->SetSortOrder(QStringLiteral("Name"));
        // The handler does nothing; its presence is what counts. It is set after the three rows
        // are in, so both tables start with the same contents.
        if (General)
            Table->AfterPost = [](TDataSet*) {};
        // With the cursor on the first row, a difference in how the two ways move it shows up in
        // RecNo.
        Table->First();
        return Table;
    };
    // Puts state, cursor position and field values into one comparable text. The Name column is
    // added only in dsBrowse; if a failed append leaves another state, the current field values
    // are still compared.
    auto StateOf = [](TMemTableVo* Table) {
        QStringList Parts;
        Parts << QString::number(int(Table->State())) << QString::number(Table->RecNo())
              << QString::number(Table->InstantReadCurRow()) << QString::number(Table->Eof())
              << QString::number(Table->RecordCount());
        if (Table->State() == dsBrowse)
            for (const Variant& V : Column(Table, QStringLiteral("Name")))
                Parts << VarDebugText(V);
        for (TField* Field : *Table->Fields())
            Parts << VarDebugText(Field->AsVariant());
        return Parts.join(QLatin1Char('|'));
    };
    // Both tables are built anew for each case, so a failed append cannot influence the next one.
    for (const TCase& C : Cases) {
        auto Direct = Make(false);
        auto General = Make(true);
        const QString DirectError = ErrorMessageOf([&] { Direct->AppendRecord(C.Values); });
        const QString GeneralError = ErrorMessageOf([&] { General->AppendRecord(C.Values); });
        EXPECT_EQ(DirectError, GeneralError) << C.What;
        EXPECT_EQ(StateOf(Direct.get()), StateOf(General.get())) << C.What;
        EXPECT_EQ(Direct->RecordsView()->CheckInvariants(), QString()) << C.What;
    }
}

TEST(MemTableEditErrors, WritesOutsideEditingOrToReadOnlyFieldsAreRefused)
{
    auto Table = MakePeople(1);
    TField* Name = Table->FieldByName("Name");
    EXPECT_EQ(ErrorMessageOf([&] { Name->SetAsString("x"); }), "Dataset not in edit or insert mode");
    Name->SetReadOnly(true);
    Table->Edit();
    // SetFieldData writes through the dataset directly, so this shows that the dataset itself
    // refuses a read-only field.
    EXPECT_EQ(ErrorMessageOf([&] { Table->SetFieldData(Name, Variant(QStringLiteral("x"))); }),
              "Field 'Name' cannot be modified");
    Table->Cancel();
    Table->SetReadOnly(true);
    // All three calls must be refused before they change anything; the row count and dsBrowse are
    // checked afterwards.
    for (const auto& Change :
         std::vector<std::function<void()>>{[&] { Table->Edit(); }, [&] { Table->Append(); }, [&] { Table->Delete(); }})
        EXPECT_EQ(ErrorMessageOf(Change), "Cannot modify a read-only dataset");
    EXPECT_EQ(Table->RecordCount(), 1);
    EXPECT_EQ(Table->State(), dsBrowse);
}

TEST(MemTableEditErrors, AValueOfTheWrongTypeLeavesTheBufferAsItWas)
{
    auto Table = MakePeople(1);
    Table->Edit();
    // The text of the error is left open; what matters is that the failed conversion does not
    // touch the buffer, which still gives 1.
    EXPECT_NE(ErrorMessageOf([&] { Table->FieldByName("Id")->SetAsString("abc"); }), NoError);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 1);
    Table->Cancel();
    EXPECT_EQ(Table->Rec()->Value(0).AsInteger(), 1);
}

TEST(MemTableEditErrors, ARequiredFieldMustHaveAValue)
{
    TMemTableVo Table;
    Table.FieldDefs()->Add("Id", ftInteger, 0, true);
    Table.CreateDataSet();
    Table.Append();
    EXPECT_EQ(ErrorMessageOf([&] { Table.Post(); }), "Field 'Id' must have a value");
    // The failed Post keeps the table in insert state, so filling in Id and posting again
    // completes the same record.
    EXPECT_EQ(Table.State(), dsInsert);
    Table.FieldByName("Id")->SetAsInteger(1);
    Table.Post();
    EXPECT_EQ(Table.RecordCount(), 1);
}

// ---- BCD normalisation ------------------------------------------------------------------------------

class MemTableBcd : public ::testing::Test
{
protected:
    // A precision of 5 with 2 decimals leaves three digits before the point, so 999.99 is the
    // largest value that fits. The closing Append keeps the table in insert state, so the tests
    // can write fields at once.
    void SetUp() override
    {
        Table.FieldDefs()->Add("Bcd", ftBCD, 2);
        Table.FieldDefs()->Items(0)->SetPrecision(5);
        Table.FieldDefs()->Add("Fmt", ftFMTBcd, 2);
        Table.FieldDefs()->Items(1)->SetPrecision(5);
        Table.CreateDataSet();
        Table.Append();
    }
    //! Stores Value straight through the dataset (no field conversion first).
    QString Store(const QString& FieldName, const Variant& Value)
    {
        return ErrorMessageOf([&] { Table.SetFieldData(Table.FieldByName(FieldName), Value); });
    }
    TMemTableVo Table;
};

// Extra decimals are cut towards zero, not rounded: 12.349 gives 12.34, -12.349 gives -12.34 and
// 0.005 gives 0. The value 1000 needs a fourth digit before the point and overflows.
TEST_F(MemTableBcd, ValuesThatDoNotFitOverflowAndFittingOnesAreCut)
{
    struct Case
    {
        double Input;
        const char* Error;
        double Stored;
    };
    const Case Cases[] = {
        {1000.5, "BCD overflow", 0},  {1000, "BCD overflow", 0}, {-1000, "BCD overflow", 0},
        {-1000.5, "BCD overflow", 0}, {999.99, NoError, 999.99}, {12.349, NoError, 12.34},
        {-12.349, NoError, -12.34},   {0.005, NoError, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Input);
        EXPECT_EQ(Store("Bcd", Variant(C.Input)), C.Error);
        // Stored is a filler in the overflow rows, so it is compared only where the value is
        // expected to be accepted.
        if (C.Error == NoError) {
            EXPECT_EQ(Table.FieldByName("Bcd")->AsCurrency(), Currency::FromDouble(C.Stored));
        }
    }
}

TEST_F(MemTableBcd, FmtBcdValuesAreNormalisedToPrecisionAndScale)
{
    EXPECT_EQ(Store("Fmt", Variant(StrToBcd("1000"))), "BCD overflow");
    EXPECT_EQ(Store("Fmt", Variant(StrToBcd("-1000"))), "BCD overflow");
    // This column rounds where the ftBCD one cuts: 999.999 becomes 1000.00 and no longer fits,
    // while 12.345 becomes 12.35.
    EXPECT_EQ(Store("Fmt", Variant(StrToBcd("999.999"))), "BCD overflow");
    EXPECT_EQ(Store("Fmt", Variant(StrToBcd("12.345"))), NoError);
    const Variant Stored = Table.FieldByName("Fmt")->Value();
    EXPECT_EQ(Stored.VarType(), varFMTBcd);
    EXPECT_EQ(BcdToStr(Stored.AsBcd()), "12.35");
    EXPECT_EQ(BcdScale(Stored.AsBcd()), 2);
    EXPECT_EQ(Store("Fmt", Variant(StrToBcd("0"))), NoError);
}

// ---- New records ------------------------------------------------------------------------------------

TEST(MemTableNewRecord, DefaultExpressionsAndAutoIncrementFillNewRecords)
{
    TMemTableVo Table;
    Table.FieldDefs()->Add("Id", ftAutoInc);
    Table.FieldDefs()->Add("Kind", ftWideString, 10);
    Table.CreateDataSet();
    Table.FieldByName("Kind")->SetDefaultExpression("new");
    std::vector<QString> NewRecordOrder;
    // Reading Kind here shows that the default expression is applied before OnNewRecord runs.
    Table.OnNewRecord = [&](TDataSet* DataSet) { NewRecordOrder.push_back(DataSet->FieldByName("Kind")->AsString()); };
    Table.Append();
    EXPECT_EQ(Table.FieldByName("Kind")->AsString(), "new");
    Table.Post();
    Table.Append();
    Table.Post();
    EXPECT_EQ(NewRecordOrder, (std::vector<QString>{"new", "new"}));
    EXPECT_EQ(Column(&Table, "Id"), (QList<Variant>{Variant(-1), Variant(-2)}));
    // Emptying the table restarts the counter: the next Id is -1 again, not -3.
    Table.EmptyTable();
    Table.Append();
    Table.Post();
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), -1);
}

TEST(MemTableValueEvents, OnSetFieldValueAndOnGetFieldValueSeeEveryValue)
{
    auto Table = MakePeople(1);
    // The handler can replace Value on its way in, so the record itself holds "LOW". The IsStr
    // test leaves Nulls and other kinds as they are.
    Table->OnSetFieldValue = [](TCustomMemTableVo*, TField* Field, Variant& Value) {
        if (Field->FieldName() == "Name" && Value.IsStr())
            Value = Variant(Value.AsString().toUpper());
    };
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("low");
    Table->Post();
    EXPECT_EQ(Table->Rec()->Value(1).AsString(), "LOW");
    // This handler acts on reading: the field and its display text both give "LOW!", while Amount,
    // which it does not touch, still shows "10".
    Table->OnGetFieldValue = [](TCustomMemTableVo*, TField* Field, Variant& Value) {
        if (Field->FieldName() == "Name")
            Value = Variant(Value.AsString() + "!");
    };
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "LOW!");
    EXPECT_EQ(Table->GetFieldDisplayText(Table->FieldByName("Name")), "LOW!");
    EXPECT_EQ(Table->GetFieldDisplayText(Table->FieldByName("Amount")), "10");
}

//! Logs the field changes its record reports.
class TFieldChangeLink : public TDataLink
{
public:
    // The list is borrowed, not owned, so it must outlive the link.
    explicit TFieldChangeLink(QStringList* Log) : FLog(Log) { }

protected:
    void RecordChanged(TField* Field) override
    {
        // Field may be null, in which case there is no name to log.
        if (Field)
            *FLog << "link " + Field->FieldName();
    }

private:
    QStringList* FLog;
};

TEST(MemTableValueEvents, AppendRecordRunsEveryFieldHandlerInOrder)
{
    auto Table = MakePeople(0);
    TDataSource Source;
    Source.SetDataSet(Table.get());
    QStringList Log;
    TFieldChangeLink Link(&Log);
    Link.SetDataSource(&Source);
    for (TField* Field : *Table->Fields()) {
        Field->OnValidate = [&Log](TField* F) { Log << "validate " + F->FieldName(); };
        Field->OnChange = [&Log](TField* F) { Log << "change " + F->FieldName(); };
    }
    Table->OnSetFieldValue = [&Log](TCustomMemTableVo*, TField* F, Variant&) { Log << "set " + F->FieldName(); };
    Table->BeforePost = [&Log](TDataSet*) { Log << "before post"; };
    Table->AfterPost = [&Log](TDataSet*) { Log << "after post"; };
    // Builds the expected log: validate, set, link and change for one field after another, then
    // the two post steps. That makes 3 * 4 + 2 = 14 entries with the link and 11 without it.
    auto Expected = [](bool Linked) {
        QStringList Steps;
        for (const char* Name : {"Id", "Name", "Amount"}) {
            Steps << QStringLiteral("validate %1").arg(Name) << QStringLiteral("set %1").arg(Name);
            if (Linked)
                Steps << QStringLiteral("link %1").arg(Name);
            Steps << QStringLiteral("change %1").arg(Name);
        }
        return Steps << "before post"
                     << "after post";
    };

    Table->AppendRecord({Variant(1), Variant("a"), Variant(2.5)});
    EXPECT_EQ(Log, Expected(true));
    Log.clear();
    // With the controls disabled the link hears nothing; every handler still runs.
    Table->DisableControls();
    Table->AppendRecord({Variant(2), Variant("b"), Variant(3.5)});
    Table->EnableControls();
    EXPECT_EQ(Log, Expected(false));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2}));
    EXPECT_EQ(NameAt(Table.get(), 1), "b");
}

// ---- The record filter --------------------------------------------------------------------------------

TEST(MemTableFilter, AFilterTextAndAHandlerSelectTheRows)
{
    auto Table = MakePeople(6);
    Table->SetFilter("Amount > 20");
    Table->SetFiltered(true);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 4, 5, 6}));
    // The handler works on top of the filter text: Id 2 is even but stays out because the text
    // rejects it. The cursor ends on Id 4, the first row left.
    Table->SetOnFilterRecord(
        [](TDataSet* DataSet, bool& Accept) { Accept = DataSet->FieldByName("Id")->AsInteger() % 2 == 0; });
    EXPECT_EQ(Ids(Table.get()), (QList<int>{4, 6}));
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 4);
    // A new record that does not pass disappears from the view but not from the store.
    Table->AppendRecord({Variant(7), Variant(QStringLiteral("P7")), Variant(70.0)});
    // Id 7 passes the text with 70 but fails the even test. The store keeps it, so it shows once
    // filtering is off.
    EXPECT_EQ(Ids(Table.get()), (QList<int>{4, 6}));
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Count(), 7);
    Table->SetFiltered(false);
    EXPECT_EQ(Table->RecordCount(), 7);
}

TEST(MemTableFilter, AFailingHandlerIsReportedOncePerRefreshAndLetsRecordsPass)
{
    auto Table = MakePeople(5);
    QStringList Reported;
    TExceptionHandlerScope Scope([&](const QString&, const QString& Message) { Reported << Message; });
    // The handler throws whenever it is called, yet one refresh reports the failure once. A record
    // whose check failed counts as accepted, so all five stay visible.
    Table->SetOnFilterRecord([](TDataSet*, bool&) { throw EDatabaseError(QStringLiteral("handler broke")); });
    Table->SetFiltered(true);
    EXPECT_EQ(Reported, QStringList{"handler broke"});
    EXPECT_EQ(Table->RecordCount(), 5);
    Reported.clear();
    // The post filters again, so the failure is reported once more.
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("x");
    Table->Post();
    EXPECT_EQ(Reported, QStringList{"handler broke"});
}

TEST(MemTableFilter, AnAbortFromTheHandlerPropagates)
{
    auto Table = MakePeople(2);
    // Abort raises EAbort, which is not reported and absorbed like the database error in the test
    // above; it passes through SetFiltered to the caller.
    Table->SetOnFilterRecord([](TDataSet*, bool&) { Abort(); });
    EXPECT_THROW(Table->SetFiltered(true), EAbort);
}

} // namespace
