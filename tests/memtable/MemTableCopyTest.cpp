// Copying into and out of a memory table: from any dataset (all records, a count from the
// current record, appending with fresh counter values, as cached inserts), from another memory
// table (visible rows or every record, by position or by name, options), to another dataset,
// and taking over another dataset's field definitions.
#include "MemTableVoTestSupport.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/db/DBConsts.h"
#include "support/ArrayDataSet.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! A closed array dataset of Count people: Id i, Name "S<i>", Amount i (i = 1..Count).
std::unique_ptr<TArrayDataSet> MakeSource(int Count)
{
    auto Source = std::make_unique<TArrayDataSet>(std::vector<TArrayColumn>{{QStringLiteral("Id"), ftInteger},
                                                                            {QStringLiteral("Name"), ftWideString, 20},
                                                                            {QStringLiteral("Amount"), ftFloat}});
    for (int i = 1; i <= Count; ++i)
        Source->AddRow({Variant(i), Variant(QStringLiteral("S%1").arg(i)), Variant(double(i))});
    return Source;
}

//! A table with an auto-increment key and a name, holding two records (keys 1 and 2).
std::unique_ptr<TMemTableVo> MakeKeyedTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Key"), ftAutoInc);
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 20);
    Table->CreateDataSet();
    // A Null key leaves the value to the table's own counter.
    Table->AppendRecord({Variant::Null(), Variant(QStringLiteral("a"))});
    Table->AppendRecord({Variant::Null(), Variant(QStringLiteral("b"))});
    return Table;
}

// Returns the Name column as text in the order Column delivers it, so tests can compare whole
// tables with one list.
QStringList Names(TCustomMemTableVo* Table)
{
    QStringList Result;
    for (const Variant& V : Column(Table, QStringLiteral("Name")))
        Result << V.AsString();
    return Result;
}

// ---- From any dataset -------------------------------------------------------------------------------

TEST(MemTableLoadFromDataSet, CopiesStructureAndAllRecordsAndClosesTheSourceAgain)
{
    auto Source = MakeSource(5);
    auto Table = MakePeople(2);
    TEventRecorder Recorder;
    Table->RegisterEventReceiver(&Recorder);
    // A count of 0 means all records. In lmCopy mode the source's structure and rows replace the
    // two people already there, and the result is the number of records copied.
    EXPECT_EQ(Table->LoadFromDataSet(Source.get(), 0, lmCopy, false), 5);
    EXPECT_FALSE(Source->Active());
    EXPECT_TRUE(Table->Active());
    EXPECT_EQ(Table->FieldByName("Name")->DataType(), ftWideString);
    EXPECT_EQ(Names(Table.get()), (QStringList{"S1", "S2", "S3", "S4", "S5"}));
    EXPECT_EQ(Table->RecNo(), 1);
    // Without cached inserts the copied rows count as fetched data, so they are not pending
    // changes.
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Rec(0)->UpdateStatus(), usUnmodified);
    EXPECT_EQ(Table->FieldDefs()->Count(), 3);
    // The view heard of the records once, not once per record.
    EXPECT_LE(Recorder.Events.count(QStringLiteral("view all")), 2) << Recorder.Events.join(", ").toStdString();
    EXPECT_EQ(Recorder.Events.filter(QStringLiteral("inserted")).size(), 0);
    // The recorder was declared after the table and is destroyed before it, so it is taken off
    // while both still exist.
    Table->UnregisterEventReceiver(&Recorder);
}

TEST(MemTableLoadFromDataSet, ACountStartsAtTheSourcesCurrentRecord)
{
    auto Source = MakeSource(30);
    Source->Open();
    // Open leaves the source on record 1, so moving by 4 reaches Id 5, and ten records from there
    // are Ids 5 to 14.
    Source->MoveBy(4); // the fifth record
    TMemTableVo Table;
    EXPECT_EQ(Table.LoadFromDataSet(Source.get(), 10, lmCopy, false), 10);
    // A source that was open before the load stays open. One that was closed is closed again, as
    // the test above shows.
    EXPECT_TRUE(Source->Active());
    EXPECT_EQ(Ids(&Table), (QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // Clipped at the source's end.
    Source->MoveBy(100);
    // The move by 100 stops at the last record, Id 30. Two back is Id 28, so only 28, 29 and 30
    // are left of the ten asked for, and the target grows from 10 to 13.
    Source->MoveBy(-2);
    EXPECT_EQ(Table.LoadFromDataSet(Source.get(), 10, lmAppend, false), 3);
    EXPECT_EQ(Table.RecordCount(), 13);
}

TEST(MemTableLoadFromDataSet, StructureOnlyCopiesNoRecord)
{
    auto Source = MakeSource(3);
    auto Table = MakePeople(2);
    // The result counts records, so it is 0 although three columns were taken over. The two old
    // people are gone as well, because the structure they belonged to was replaced.
    EXPECT_EQ(Table->LoadFromDataSet(Source.get(), 0, lmCopyStructureOnly, false), 0);
    EXPECT_EQ(Table->MemTableData()->DataStruct()->Count(), 3);
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Count(), 0);
}

TEST(MemTableLoadFromDataSet, AppendingGivesAutoIncrementColumnsFreshValues)
{
    // Both passes must give fresh keys. They differ only in whether the new rows are logged as
    // inserts.
    for (bool AsCachedInserts : {false, true}) {
        auto Table = MakeKeyedTable();
        Table->SetCachedUpdates(AsCachedInserts);
        // The source's key is a plain integer column, so its values 1 and 2 are ordinary data that
        // the target has to drop in favour of its own counter.
        auto Source = std::make_unique<TArrayDataSet>(
            std::vector<TArrayColumn>{{QStringLiteral("Key"), ftInteger}, {QStringLiteral("Name"), ftWideString, 20}});
        Source->AddRow({Variant(1), Variant(QStringLiteral("c"))});
        Source->AddRow({Variant(2), Variant(QStringLiteral("d"))});
        EXPECT_EQ(Table->LoadFromDataSet(Source.get(), 0, lmAppend, AsCachedInserts), 2);
        const QList<Variant> Keys = Column(Table.get(), QStringLiteral("Key"));
        // Stops the test before the indexes up to 3 below could run past the list.
        ASSERT_EQ(Keys.size(), 4);
        EXPECT_EQ(Names(Table.get()), (QStringList{"a", "b", "c", "d"}));
        // New keys, different from the copied ones and from each other.
        EXPECT_NE(Keys[2].AsInteger(), Keys[0].AsInteger()) << AsCachedInserts;
        EXPECT_NE(Keys[2].AsInteger(), Keys[1].AsInteger()) << AsCachedInserts;
        EXPECT_NE(Keys[3].AsInteger(), Keys[2].AsInteger()) << AsCachedInserts;
        TRecordsListVo* List = Table->MemTableData()->RecordsList();
        // Index 3 is the last appended row. It is a pending insert only if the load was asked to
        // log inserts, and HasCachedChanges must agree with that.
        EXPECT_EQ(List->Rec(3)->UpdateStatus(), AsCachedInserts ? usInserted : usUnmodified);
        EXPECT_EQ(Table->HasCachedChanges(), AsCachedInserts);
    }
}

TEST(MemTableLoadFromDataSet, ASourceTheStoreCannotHoldIsRefusedBeforeTheTableIsTouched)
{
    // A nested dataset column is a type the store does not take, which is enough to refuse the
    // whole load.
    auto Source = std::make_unique<TArrayDataSet>(
        std::vector<TArrayColumn>{{QStringLiteral("Id"), ftInteger}, {QStringLiteral("Nested"), ftDataSet}});
    auto Table = MakePeople(2);
    EXPECT_NE(ErrorMessageOf([&] { Table->LoadFromDataSet(Source.get(), 0, lmCopy, false); }), NoError);
    EXPECT_FALSE(Source->Active());
    EXPECT_TRUE(Table->Active());
    // The old rows are intact, so the check on the columns comes before anything is cleared.
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2}));
    // The failed load must leave no disabled controls behind, or attached views would stop
    // updating.
    EXPECT_FALSE(Table->ControlsDisabled());
}

TEST(MemTableLoadFromDataSet, ItselfCopiesNothing)
{
    auto Table = MakePeople(2);
    // Copying first clears the target, so a table loaded from itself would lose its rows. The load
    // returns 0 instead and both rows stay.
    EXPECT_EQ(Table->LoadFromDataSet(Table.get(), 0, lmCopy, false), 0);
    EXPECT_EQ(Table->RecordCount(), 2);
}

// ---- From another memory table ---------------------------------------------------------------------

class MemTableLoadFromMemTable : public ::testing::Test
{
protected:
    // Of the six people the filter lets through the even Ids, so the visible rows are 2, 4 and 6
    // with the cursor on 2. The changed label lets a test see that field properties travel with
    // the copy.
    void SetUp() override
    {
        Source = MakePeople(6);
        Source->FieldByName("Name")->SetDisplayLabel(QStringLiteral("Full name"));
        Source->SetOnFilterRecord(
            [](TDataSet* DataSet, bool& Accept) { Accept = DataSet->FieldByName("Id")->AsInteger() % 2 == 0; });
        Source->SetFiltered(true);
        Source->First();
    }

    std::unique_ptr<TMemTableVo> Source;
};

TEST_F(MemTableLoadFromMemTable, CopiesTheVisibleRowsOrEveryRecord)
{
    TMemTableVo Target;
    // Empty options copy only what the filter shows. They also leave a closed target closed, so it
    // must be opened before its rows can be read.
    EXPECT_EQ(Target.LoadFromMemTableVo(Source.get(), 0, lmCopy, {}), 3);
    EXPECT_FALSE(Target.Active());
    Target.Open();
    EXPECT_EQ(Ids(&Target), (QList<int>{2, 4, 6}));
    EXPECT_EQ(Target.FieldByName("Name")->DisplayLabel(), "Full name");

    // The target is open by now and stays open. Without the filter the odd Ids arrive too, and the
    // first load's three rows are replaced, not added to.
    EXPECT_EQ(Target.LoadFromMemTableVo(Source.get(), 0, lmCopy, TMemTableLoadOptionsVo{tloDisregardFilterVo}), 6);
    EXPECT_TRUE(Target.Active());
    EXPECT_EQ(Ids(&Target), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Target.MemTableData()->RecordsList()->Rec(0)->UpdateStatus(), usUnmodified);
}

TEST_F(MemTableLoadFromMemTable, ACountStartsAtTheSourcesCurrentRow)
{
    Source->Next(); // Id 4
    TMemTableVo Target;
    // Five rows are asked for, but from Id 4 on only 4 and 6 are visible, so 2 are copied.
    EXPECT_EQ(Target.LoadFromMemTableVo(Source.get(), 5, lmCopy, TMemTableLoadOptionsVo{tloOpenOnLoad}), 2);
    EXPECT_TRUE(Target.Active());
    EXPECT_EQ(Ids(&Target), (QList<int>{4, 6}));
    // The source's cursor is still on Id 4 after the first load. With the filter disregarded the
    // row after 4 is 5, not 6.
    EXPECT_EQ(Target.LoadFromMemTableVo(Source.get(), 2, lmCopy, TMemTableLoadOptionsVo{tloDisregardFilterVo}), 2);
    EXPECT_EQ(Ids(&Target), (QList<int>{4, 5}));
}

TEST_F(MemTableLoadFromMemTable, AppendingCopiesByNameAndCanLogInserts)
{
    auto Target = std::make_unique<TMemTableVo>();
    // The columns stand in another order than the source's Id, Name, Amount, and Other has no
    // counterpart there. A copy by position would put Ids into Name.
    Target->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 20);
    Target->FieldDefs()->Add(QStringLiteral("Other"), ftInteger);
    Target->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Target->CreateDataSet();
    // The inserts are logged with cached updates on in the target and the matching option passed
    // to the load.
    Target->SetCachedUpdates(true);
    EXPECT_EQ(Target->LoadFromMemTableVo(Source.get(), 0, lmAppend, TMemTableLoadOptionsVo{tloUseCachedUpdatesVo}), 3);
    EXPECT_EQ(Names(Target.get()), (QStringList{"P2", "P4", "P6"}));
    EXPECT_EQ(Ids(Target.get()), (QList<int>{2, 4, 6}));
    // A target column that the source lacks stays Null in the appended rows.
    EXPECT_TRUE(Column(Target.get(), QStringLiteral("Other"))[0].IsNull());
    EXPECT_EQ(Target->MemTableData()->RecordsList()->Rec(0)->UpdateStatus(), usInserted);
}

TEST_F(MemTableLoadFromMemTable, TheOpenTargetTakesTheSourcesFieldOrder)
{
    // Moving Amount to index 0 turns Id, Name, Amount into Amount, Id, Name, the order the target
    // must show after the load.
    Source->FieldByName("Amount")->SetIndex(0);
    auto Target = MakePeople(1);
    Target->LoadFromMemTableVo(Source.get(), 0, lmCopy, {});
    ASSERT_TRUE(Target->Active());
    EXPECT_EQ(Target->GetFieldNames(), (QStringList{"Amount", "Id", "Name"}));
}

TEST_F(MemTableLoadFromMemTable, ATableSharingTheDataIsNotCopiedOverItself)
{
    TMemTableVo User;
    // User now works on Source's own store, so the two tables are different objects with the same
    // records.
    User.SetExternalMemData(Source.get());
    // Comparing table pointers would not catch this case. A copy that cleared the target would
    // empty the store it is about to read.
    EXPECT_EQ(User.LoadFromMemTableVo(Source.get(), 0, lmCopy, {}), 0);
    EXPECT_EQ(Source->MemTableData()->RecordsList()->Count(), 6);
}

// ---- To another dataset ----------------------------------------------------------------------------

TEST(MemTableSaveToDataSet, AppendsRecordsFieldByNameAllOrFromTheCurrentRecord)
{
    auto Table = MakePeople(4);
    // Dest swaps Name and Id and adds Extra, so the checks on row 3 hold only if fields are
    // matched by name. The test does not open it; the save does.
    TArrayDataSet Dest({{QStringLiteral("Name"), ftWideString, 20},
                        {QStringLiteral("Id"), ftInteger},
                        {QStringLiteral("Extra"), ftInteger}});
    EXPECT_EQ(Table->SaveToDataSet(&Dest, 0), 4);
    ASSERT_EQ(Dest.RowCount(), 4);
    EXPECT_EQ(Dest.RowValue(3, 0).AsString(), "P4");
    EXPECT_EQ(Dest.RowValue(3, 1).AsInteger(), 4);
    EXPECT_TRUE(Dest.RowValue(3, 2).IsNull());
    // After the save the destination stands on its first record, not on the last one appended.
    EXPECT_EQ(Dest.RecNo(), 1);

    Table->First();
    Table->Next();
    // The cursor is on Id 2, so a count of 2 takes Ids 2 and 3. They land behind the four earlier
    // rows, at indexes 4 and 5.
    EXPECT_EQ(Table->SaveToDataSet(&Dest, 2), 2);
    ASSERT_EQ(Dest.RowCount(), 6);
    EXPECT_EQ(Dest.RowValue(4, 1).AsInteger(), 2);
    EXPECT_EQ(Dest.RowValue(5, 1).AsInteger(), 3);
    EXPECT_EQ(Table->SaveToDataSet(Table.get(), 0), 0);
}

TEST(MemTableSaveToDataSet, AFailedPostCancelsTheDestinationRecord)
{
    auto Table = MakePeople(2);
    // The trailing true on Id makes the destination refuse a Null in that column.
    TArrayDataSet Dest({{QStringLiteral("Id"), ftInteger, 0, true}, {QStringLiteral("Name"), ftWideString, 20}});
    Table->First();
    Table->Edit();
    // The cleared Id is in the first row, so the very first post fails and the destination must
    // end with no rows at all.
    Table->FieldByName("Id")->Clear();
    Table->Post();
    EXPECT_NE(ErrorMessageOf([&] { Table->SaveToDataSet(&Dest, 0); }), NoError);
    // Browse state shows that the half-made record was cancelled and not left open for the next
    // caller to post.
    EXPECT_EQ(Dest.State(), dsBrowse);
    EXPECT_EQ(Dest.RowCount(), 0);
    // Controls must be enabled again on both datasets, even when the error passes through.
    EXPECT_FALSE(Dest.ControlsDisabled());
    EXPECT_FALSE(Table->ControlsDisabled());
}

// ---- Field definitions -----------------------------------------------------------------------------

TEST(MemTableCopyStructure, TakesTheDefinitionsTheStoreCanHold)
{
    auto Table = MakePeople(1);
    // Of these six definitions the nested dataset, the cursor and the reference are skipped, while
    // the ADT is kept. Unlike LoadFromDataSet, unfit types do not make the call fail.
    auto Source = std::make_unique<TArrayDataSet>(
        std::vector<TArrayColumn>{{QStringLiteral("Id"), ftInteger},
                                  {QStringLiteral("Nested"), ftDataSet},
                                  {QStringLiteral("Rows"), ftCursor},
                                  {QStringLiteral("Shape"), ftADT},
                                  {QStringLiteral("Ref"), ftReference},
                                  {QStringLiteral("Label"), ftWideString, 10}});
    EXPECT_EQ(ErrorMessageOf([&] { Table->CopyStructure(Source.get()); }),
              "Cannot perform this operation on an open dataset");
    Table->Close();
    Table->CopyStructure(Source.get());
    EXPECT_EQ(Table->FieldDefs()->GetItemNames(), (QStringList{"Id", "Shape", "Label"}));
    // Only definitions are copied, so the closed table has no field objects yet.
    EXPECT_EQ(Table->FieldCount(), 0);

    // A null source is ignored and leaves the three definitions in place.
    Table->CopyStructure(nullptr);
    EXPECT_EQ(Table->FieldDefs()->Count(), 3);
}

} // namespace
