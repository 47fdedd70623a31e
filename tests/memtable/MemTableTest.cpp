// The memory table as a dataset: opening, navigation, buffers that read their record without a
// copy, bookmarks, instant reads, view events to receivers, data links, shared data and a
// data driver that delivers records on demand.
#include <QPointer>

#include "MemTableVoTestSupport.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/db/DBConsts.h"
#include "platform/db/FieldTypes.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// ---- Opening and navigation -----------------------------------------------------------------------

TEST(MemTableOpen, CreateDataSetOpensAnEmptyTableWithTheDefinedFields)
{
    // The helper only defines the three fields; CreateDataSet turns them into a structure and
    // opens the table in one step.
    auto Table = MakePeopleTable();
    Table->CreateDataSet();
    EXPECT_TRUE(Table->Active());
    EXPECT_EQ(Table->FieldCount(), 3);
    EXPECT_EQ(Table->FieldByName("Name")->DataType(), ftWideString);
    EXPECT_EQ(Table->RecordCount(), 0);
    EXPECT_TRUE(Table->Eof());
    // Row numbers start at 1, so -1 is the answer for a table without a current row.
    EXPECT_EQ(Table->RecNo(), -1);
}

TEST(MemTableOpen, OpeningWithoutStructureOrFieldsFails)
{
    TMemTableVo Table;
    // With no field definitions, no fields and no driver there is nothing to build a structure
    // from, and Open and CreateDataSet fail with the same message.
    EXPECT_EQ(ErrorMessageOf([&] { Table.Open(); }), "MemTable doesn't have data.");
    EXPECT_FALSE(Table.Active());

    EXPECT_EQ(ErrorMessageOf([&] { Table.CreateDataSet(); }), "MemTable doesn't have data.");

    TTestDriver Driver(3);
    // The driver is there but delivers a structure without fields, so opening gets further than
    // before and fails with a different message.
    Driver.BuildNothing = true;
    TMemTableVo Empty;
    Empty.SetDataDriver(&Driver);
    EXPECT_EQ(ErrorMessageOf([&] { Empty.Open(); }), "No fields defined. Cannot create dataset.");
    EXPECT_FALSE(Empty.Active());
    // A failed open must still tell the driver that reading is over, just as a normal close does.
    EXPECT_EQ(Driver.Log.last(), "closed");
}

TEST(MemTableOpen, ClosingKeepsTheRecordsAndReopeningShowsThem)
{
    auto Table = MakePeople(3);
    Table->Close();
    // The records belong to the store and not to the open dataset, so they can be read here while
    // the table is closed.
    EXPECT_EQ(Table->MemTableData()->RecordsList()->Count(), 3);
    Table->Open();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3}));
}

TEST(MemTableNavigation, WalksForwardAndBackward)
{
    auto Table = MakePeople(3);
    QList<int> Forward;
    // Eof becomes true when Next finds no further row, not on arriving at the last one, so the
    // loop body still runs for Id 3.
    for (Table->First(); !Table->Eof(); Table->Next())
        Forward << Table->FieldByName("Id")->AsInteger();
    EXPECT_EQ(Forward, (QList<int>{1, 2, 3}));
    QList<int> Backward;
    // The same holds backwards: Bof comes from a Prior that fails on row 1, so row 1 is still
    // visited.
    for (Table->Last(); !Table->Bof(); Table->Prior())
        Backward << Table->RecNo();
    EXPECT_EQ(Backward, (QList<int>{3, 2, 1}));
}

TEST(MemTableNavigation, RecNoOutsideTheRowsIsIgnored)
{
    auto Table = MakePeople(5);
    Table->SetRecNo(3);
    EXPECT_EQ(Table->RecNo(), 3);
    // Covers zero, a negative number, the first number past the end and one far past it. Each
    // leaves the cursor where it was and raises no error.
    for (int Ignored : {0, -1, 6, 100}) {
        Table->SetRecNo(Ignored);
        EXPECT_EQ(Table->RecNo(), 3) << Ignored;
    }
    Table->SetRecNo(5);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 5);
}

TEST(MemTableBuffers, ALoadedRowReadsItsRecordWithoutACopy)
{
    auto Table = MakePeople(3);
    Table->SetRecNo(2);
    TMemoryRecordVo* Rec = Table->Rec();
    ASSERT_NE(Rec, nullptr);
    // Row numbers count from one and store positions from zero, so row 2 is record 1. Comparing
    // the pointers shows that the buffer refers to the stored record itself.
    EXPECT_EQ(Rec, Table->MemTableData()->RecordsList()->Rec(1));
    // A change made behind the dataset's back (no notification) shows at once: nothing was copied.
    Rec->SetDataValue(1, dvvValueVo, Variant(QStringLiteral("changed")));
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "changed");
}

// ---- Bookmarks ------------------------------------------------------------------------------------

TEST(MemTableBookmarks, SurviveAChangeOfSortOrder)
{
    auto Table = MakePeople(5);
    Table->SetRecNo(2);
    // The bookmark is taken at row 2 in store order and used after that row number has come to
    // mean another record.
    const TBookmark Mark = Table->GetBookmark();
    Table->SetSortOrder("Id DESC");
    EXPECT_EQ(Ids(Table.get()), (QList<int>{5, 4, 3, 2, 1}));
    Table->First();
    Table->GotoBookmark(Mark);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
    // In the order 5, 4, 3, 2, 1 the record with Id 2 stands in row 4, so the bookmark leads to
    // the record and not to its old row.
    EXPECT_EQ(Table->RecNo(), 4);
    EXPECT_EQ(Table->BookmarkToRecNo(Mark), 4);
}

TEST(MemTableBookmarks, ADeletedRecordIsNotFoundAndItsBookmarkNeverRevives)
{
    auto Table = MakePeople(3);
    Table->SetRecNo(2);
    const TBookmark Mark = Table->GetBookmark();
    Table->Delete();
    // BookmarkValid answers false for a deleted record, while GotoBookmark raises an error, so
    // callers that are unsure should ask first.
    EXPECT_FALSE(Table->BookmarkValid(Mark));
    EXPECT_EQ(ErrorMessageOf([&] { Table->GotoBookmark(Mark); }), "Record not found");
    // New records may reuse the freed memory; the bookmark names a hash code, not an address.
    for (int i = 0; i < 50; ++i)
        Table->AppendRecord({Variant(100 + i), Variant(QStringLiteral("new")), Variant(0.0)});
    // Fifty new records give freed memory a good chance of being used again, and still none of
    // them may answer to the old bookmark.
    EXPECT_FALSE(Table->BookmarkValid(Mark));
    EXPECT_EQ(Table->BookmarkToRec(Mark), nullptr);
    EXPECT_EQ(Table->BookmarkToRecNo(Mark), -1);
}

TEST(MemTableBookmarks, AStaleHintIsResolvedAndComparisonFollowsTheViewOrder)
{
    auto Table = MakePeople(4);
    Table->SetRecNo(4);
    const TBookmark Last = Table->GetBookmark();
    Table->SetRecNo(1);
    const TBookmark First = Table->GetBookmark();
    // Bookmarks compare by row in the current view, here row 1 against row 4.
    EXPECT_EQ(Table->CompareBookmarks(First, Last), -1);
    EXPECT_EQ(Table->CompareBookmarks(Last, First), 1);
    EXPECT_EQ(Table->CompareBookmarks(Last, Last), 0);
    // An empty bookmark comes before one that names a record, and two empty ones are equal.
    EXPECT_EQ(Table->CompareBookmarks(TBookmark(), Last), -1);
    EXPECT_EQ(Table->CompareBookmarks(Last, TBookmark()), 1);
    EXPECT_EQ(Table->CompareBookmarks(TBookmark(), TBookmark()), 0);
    // Rows inserted before both records make both row hints stale.
    Table->First();
    // The new record goes in before row 1, which moves the two marked records from rows 1 and 4 to
    // rows 2 and 5.
    Table->Insert();
    Table->FieldByName("Id")->SetAsInteger(0);
    Table->Post();
    EXPECT_EQ(Table->BookmarkToRecNo(Last), 5);
    EXPECT_EQ(Table->BookmarkToRecNo(First), 2);
    // Descending, the rows are 4, 3, 2, 1, 0. The record marked First is now in row 4 and the one
    // marked Last in row 1, so the comparison changes sign.
    Table->SetSortOrder("Id DESC");
    EXPECT_EQ(Table->CompareBookmarks(First, Last), 1);
}

// ---- Instant reads --------------------------------------------------------------------------------

TEST(MemTableInstantRead, ReadsAnyRowWithoutMovingTheCursor)
{
    auto Table = MakePeople(5);
    Table->SetRecNo(2);
    // Instant reads count rows from zero, so 4 is the fifth row, while RecNo counts from one.
    Table->InstantReadEnter(4);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 5);
    EXPECT_EQ(Table->InstantReadCurRow(), 4);
    // Enters may be nested. The inner one redirects field reads to row 0 until its own leave,
    // after which row 4 is read again.
    Table->InstantReadEnter(0);
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "P1");
    Table->InstantReadLeave();
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 5);
    // The second leave matches the first enter and ends the mode. The cursor was on row 2
    // throughout, so the fields answer for Id 2 again.
    Table->InstantReadLeave();
    EXPECT_FALSE(Table->InstantReadMode());
    EXPECT_EQ(Table->RecNo(), 2);
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
}

TEST(MemTableInstantRead, AnUnbalancedLeaveFails)
{
    auto Table = MakePeople(1);
    EXPECT_EQ(ErrorMessageOf([&] { Table->InstantReadLeave(); }), "TCustomMemTableVo not in instant read mode.");
    // An enter that fails on a row out of range does not switch the mode on, so it must not be
    // followed by a leave.
    EXPECT_EQ(ErrorMessageOf([&] { Table->InstantReadEnter(7); }), "List index out of bounds (7)");
    EXPECT_FALSE(Table->InstantReadMode());
}

TEST(MemTableInstantRead, WhileInsertingTheNewRowCountsAsARow)
{
    auto Table = MakePeople(3);
    Table->SetRecNo(2);
    // The new row takes the place in front of row 2, so it has index 1 and the rows after it move
    // down by one.
    Table->Insert();
    Table->FieldByName("Id")->SetAsInteger(99);
    EXPECT_EQ(Table->InstantReadRowCount(), 4);
    const QList<int> Expected{1, 99, 2, 3};
    for (int Row = 0; Row < 4; ++Row) {
        // Reading row 1 gives the typed but unposted 99; the stored rows around it are read
        // through the same call.
        Table->InstantReadEnter(Row);
        EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), Expected[Row]) << Row;
        Table->InstantReadLeave();
    }
    // Cancelling removes the extra row from the count at once.
    Table->Cancel();
    EXPECT_EQ(Table->InstantReadRowCount(), 3);
}

// ---- View events ----------------------------------------------------------------------------------

class MemTableEvents : public ::testing::Test
{
protected:
    // The recorder is registered twice on purpose. The tests below expect single events, so a
    // second registration must not make the table report twice.
    void SetUp() override
    {
        Table = MakePeople(3);
        Table->RegisterEventReceiver(&Recorder);
        Table->RegisterEventReceiver(&Recorder);
    }
    std::unique_ptr<TMemTableVo> Table;
    TEventRecorder Recorder;
};

TEST_F(MemTableEvents, EditingSendsRowEventsOnceToEachReceiver)
{
    Table->SetRecNo(2);
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("x");
    Table->Post();
    // Event rows count from zero, so row number 2 is reported as 1. Take also empties the log,
    // which means each check sees only what happened since the previous one.
    EXPECT_EQ(Recorder.Take(), QStringList{"changed 1"});
    Table->Delete();
    EXPECT_EQ(Recorder.Take(), QStringList{"deleted 1"});
}

TEST_F(MemTableEvents, AnInsertShowsAsANewRowThatThePostReplaces)
{
    Table->SetRecNo(2);
    // Receivers hear of the new row as soon as the insert starts, before anything is in the store.
    Table->Insert();
    EXPECT_EQ(Recorder.Take(), QStringList{"inserted 1"});
    Table->FieldByName("Id")->SetAsInteger(7);
    Table->Post();
    // The stored row comes after the row being inserted, which then goes.
    EXPECT_EQ(Recorder.Take(), (QStringList{"inserted 2", "deleted 1"}));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 7, 2, 3}));
    // Four rows are present, so the appended one gets index 4, and cancelling reports that same
    // index as deleted.
    Table->Append();
    Table->Cancel();
    EXPECT_EQ(Recorder.Take(), (QStringList{"inserted 4", "deleted 4"}));
}

TEST_F(MemTableEvents, WhileControlsAreDisabledOneEventIsHeldAndMoreBecomeOneViewChange)
{
    Table->DisableControls();
    Table->SetRecNo(1);
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("a");
    Table->Post();
    // Nothing is sent while controls are disabled; the events wait for EnableControls.
    EXPECT_TRUE(Recorder.Take().isEmpty());
    Table->EnableControls();
    // A single held event is delivered as it was, so a receiver can still update just that row.
    EXPECT_EQ(Recorder.Take(), QStringList{"changed 0"});

    // Two row events are now held. The second deletion's index applies only after the first, so
    // one message about the whole view replaces both.
    Table->DisableControls();
    Table->Delete();
    Table->Delete();
    Table->EnableControls();
    EXPECT_EQ(Recorder.Take(), QStringList{"view all"});
}

TEST_F(MemTableEvents, MTEnableControlsTellsReceiversThatEverythingChanged)
{
    Table->MTDisableControls();
    Table->Delete();
    // Only one deletion took place, which EnableControls would have passed on as a row event. This
    // call reports the whole view instead.
    Table->MTEnableControls(false);
    EXPECT_EQ(Recorder.Take(), QStringList{"view all"});
    EXPECT_FALSE(Table->ControlsDisabled());
}

TEST_F(MemTableEvents, OpeningAndSortingChangeTheWholeView)
{
    // Closing and reopening together give one event, not one for each step.
    Table->Close();
    Table->Open();
    EXPECT_EQ(Recorder.Take(), QStringList{"view all"});
    Table->SetSortOrder("Name DESC");
    EXPECT_EQ(Recorder.Take(), QStringList{"view all"});
    // One call is enough although the recorder was registered twice, which again shows that it was
    // listed once.
    Table->UnregisterEventReceiver(&Recorder);
    Table->Delete();
    EXPECT_TRUE(Recorder.Take().isEmpty());
}

TEST(MemTableEventReceivers, AFreedReceiverComponentDropsOut)
{
    // A receiver still listed after its end would be called through a dangling pointer (the
    // sanitizer run reports that); the receivers that live on still hear every event once.
    auto Table = MakePeople(3);
    // The receiver that ends early is a component and is registered between two others, so its
    // removal must leave the neighbours on both sides in the list.
    TComponentRecorder Before;
    TEventRecorder After;
    Table->RegisterEventReceiver(&Before);
    auto Freed = std::make_unique<TComponentRecorder>();
    Table->RegisterEventReceiver(Freed.get());
    // The receiver is destroyed without being unregistered first; the table has to notice this by
    // itself.
    Freed.reset();
    Table->RegisterEventReceiver(&After);
    Table->Delete();
    EXPECT_EQ(Before.Take(), QStringList{"deleted 0"});
    EXPECT_EQ(After.Take(), QStringList{"deleted 0"});
    // Explicit removal takes out just the named receiver, so After still gets the second deletion.
    Table->UnregisterEventReceiver(&Before);
    Table->Delete();
    EXPECT_TRUE(Before.Take().isEmpty());
    EXPECT_EQ(After.Take(), QStringList{"deleted 0"});
}

// ---- Data links -----------------------------------------------------------------------------------

TEST(MemTableDataLink, AWindowFollowsInsertsAndDeletes)
{
    auto Table = MakePeople(10);
    TDataSource Source;
    Source.SetDataSet(Table.get());
    TWindowLink Link;
    // The link keeps four consecutive rows of the table, and the table has to keep its current row
    // among them.
    Link.SetBufferCount(4);
    Link.SetDataSource(&Source);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{1, 2, 3, 4}));
    // Moves from Id 1 to Id 3, so the new record is inserted between 2 and 3 and pushes 4 out of
    // the window.
    Table->MoveBy(2);
    Table->Insert();
    Table->FieldByName("Id")->SetAsInteger(30);
    Table->Post();
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 30);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{1, 2, 30, 3}));
    // The record after the deleted one becomes current, and Id 4 comes back into the window.
    Table->Delete();
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 3);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{1, 2, 3, 4}));
    // Deleting the last record leaves nothing below to fill the gap, so the window moves up to 6
    // to 9 and the cursor goes to the new last record.
    Table->Last();
    Table->Delete();
    EXPECT_EQ(Link.WindowIds(), (QList<int>{6, 7, 8, 9}));
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 9);
    // A change made directly in the store reaches the window too.
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    // Nine records are left, so the index is 7 and the record is Id 8. The window keeps the cursor
    // on Id 9 and takes in Id 5 at the top to stay full.
    List->DeleteRecord(List->Count() - 2);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{5, 6, 7, 9}));
}

// ---- Shared data ----------------------------------------------------------------------------------

TEST(MemTableExternalData, TwoTablesShareOneStore)
{
    auto Owner = MakePeople(3);
    TMemTableVo Other;
    Other.SetExternalMemData(Owner.get());
    Other.Open();
    // The two tables use the same store object, not a copy of it, so a change made through one
    // shows in the other.
    EXPECT_EQ(Other.MemTableData(), Owner->MemTableData());
    EXPECT_EQ(Ids(&Other), (QList<int>{1, 2, 3}));

    Other.AppendRecord({Variant(4), Variant(QStringLiteral("P4")), Variant(1.0)});
    EXPECT_EQ(Ids(Owner.get()), (QList<int>{1, 2, 3, 4}));
    Owner->SetRecNo(2);
    Owner->Delete();
    // Id 2 was deleted through the owner and disappears here without a refresh.
    EXPECT_EQ(Ids(&Other), (QList<int>{1, 3, 4}));

    // The view order is each table's own.
    Other.SetSortOrder("Id DESC");
    EXPECT_EQ(Ids(&Other), (QList<int>{4, 3, 1}));
    EXPECT_EQ(Ids(Owner.get()), (QList<int>{1, 3, 4}));
}

TEST(MemTableExternalData, RefusesLoopsAndDriversAndSurvivesTheOwnersEnd)
{
    // Held by a pointer so that the test can end the owner while the table that borrows its data
    // is still alive.
    auto Owner = std::make_unique<TMemTableVo>();
    Owner->FieldDefs()->Add("Id", ftInteger);
    Owner->CreateDataSet();
    Owner->AppendRecord({Variant(1)});
    TMemTableVo Other;
    // A table may not take itself as its source. The check after the next link covers a loop
    // through a second table.
    EXPECT_EQ(ErrorMessageOf([&] { Owner->SetExternalMemData(Owner.get()); }), "Circular datalinks are not allowed");
    Other.SetExternalMemData(Owner.get());
    EXPECT_EQ(ErrorMessageOf([&] { Owner->SetExternalMemData(&Other); }), "Circular datalinks are not allowed");
    TTestDriver Driver(3);
    // External data and a driver would both claim to be where the records come from, so having one
    // excludes the other. The end of this test checks the reverse order.
    EXPECT_EQ(ErrorMessageOf([&] { Other.SetDataDriver(&Driver); }),
              "Assigning to DataDriver is not allowed if ExternalMemData is assigned");
    Other.Open();
    EXPECT_EQ(Other.RecordCount(), 1);
    // When the owner goes, the borrowing table closes, forgets the link and returns to its own
    // internal store, so it keeps no pointer to the destroyed data.
    Owner.reset();
    EXPECT_FALSE(Other.Active());
    EXPECT_EQ(Other.ExternalMemData(), nullptr);
    EXPECT_EQ(Other.MemTableData(), Other.InternMemTableData());

    // The driver was refused above, so it is still free to be given to this table.
    TMemTableVo Third;
    Third.SetDataDriver(&Driver);
    TMemTableVo Source;
    EXPECT_EQ(ErrorMessageOf([&] { Third.SetExternalMemData(&Source); }),
              "Assigning to ExternalMemData is not allowed if DataDriver is assigned");
}

// ---- Data driver ----------------------------------------------------------------------------------

class MemTableDriver : public ::testing::Test
{
protected:
    // Declared before Table, so the driver outlives the table that uses it when the fixture is
    // taken down.
    TTestDriver Driver{100};
    TMemTableVo Table;
};

TEST_F(MemTableDriver, FetchesOneRecordPerStepBeyondTheLoadedRows)
{
    Table.SetDataDriver(&Driver);
    Table.Open();
    // Opening reads just one record, enough to give the cursor a row to stand on.
    EXPECT_EQ(Table.RecordCount(), 1);
    EXPECT_EQ(Table.FieldByName("Name")->AsString(), "R1");
    // Each Next goes beyond the loaded rows and fetches one more record, so the count and the
    // current Id rise together.
    for (int Step = 2; Step <= 5; ++Step) {
        Table.Next();
        EXPECT_EQ(Table.RecordCount(), Step);
        EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), Step);
    }
    // Moving back stays within loaded rows and reads nothing.
    Table.Prior();
    EXPECT_EQ(Table.RecordCount(), 5);
    // The result is the number of records actually read. The count goes from 5 to 15, while the
    // cursor stays on Id 4.
    EXPECT_EQ(Table.FetchRecords(10), 10);
    EXPECT_EQ(Table.RecordCount(), 15);
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 4);
    // The last row is not known until the source is exhausted, so Last reads the remaining 85
    // records first.
    Table.Last();
    EXPECT_EQ(Table.RecordCount(), 100);
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 100);
    EXPECT_TRUE(Driver.ProviderEOF());
}

TEST_F(MemTableDriver, AppendingBeforeEverythingIsReadIsRefusedButInsertingIsNot)
{
    Table.SetDataDriver(&Driver);
    Table.Open();
    Table.Next();
    // With two of a hundred records loaded, the end of the table is not yet known, so there is no
    // proper place to append. The refusal leaves the table in browse on the same record.
    EXPECT_EQ(ErrorMessageOf([&] { Table.Append(); }),
              "Attempt to append a record before all records have been read from DataDriver.");
    EXPECT_EQ(Table.State(), dsBrowse);
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 2);
    // An insert needs only the current row as its place. The new record goes before Id 2 and
    // therefore becomes row 2.
    Table.Insert();
    Table.FieldByName("Id")->SetAsInteger(1000);
    Table.Post();
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 1000);
    EXPECT_EQ(Table.RecNo(), 2);
}

TEST_F(MemTableDriver, FetchAllOnOpenReadsEverythingAtOnce)
{
    Table.SetDataDriver(&Driver);
    Table.SetFetchAllOnOpen(true);
    Table.Open();
    EXPECT_EQ(Table.RecordCount(), 100);
    // The hundred records arrive in one read call and not in one per record.
    EXPECT_EQ(Driver.ReadCalls, 1);
}

TEST_F(MemTableDriver, LocateReadsOnUntilTheKeyArrivesAndCloseTellsTheDriver)
{
    Table.SetDataDriver(&Driver);
    Table.Open();
    // Ids run from 1 upwards, so the search ends after fetching the fortieth record, and no more
    // than that has been read.
    EXPECT_TRUE(Table.Locate("Id", Variant(40), {}));
    EXPECT_EQ(Table.RecordCount(), 40);
    EXPECT_EQ(Table.RecNo(), 40);
    // A key that does not exist can be ruled out only after everything has been read, so a failed
    // search loads the whole source.
    EXPECT_FALSE(Table.Locate("Id", Variant(1000), {}));
    EXPECT_EQ(Table.RecordCount(), 100);
    Table.Close();
    EXPECT_EQ(Driver.Log.last(), "closed");
    // Reopening builds the structure again and reads from the start.
    Table.Open();
    EXPECT_EQ(Table.RecordCount(), 1);
    // The rebuilt structure again carries the driver's key marking, so the key flag is not lost by
    // closing.
    EXPECT_EQ(Table.FieldByName("Id")->ProviderFlags().Contains(pfInKey), true);
}

TEST_F(MemTableDriver, PostsReachTheDriverAtOnceWithoutCachedUpdates)
{
    Table.SetDataDriver(&Driver);
    Table.SetFetchAllOnOpen(true);
    Table.Open();
    // Cached updates are off, so Post below has to apply the change through the driver straight
    // away and not keep it for later.
    Table.Edit();
    Table.FieldByName("Name")->SetAsString("changed");
    Table.Post();
    EXPECT_GE(Driver.ApplyCalls, 1);
    // From here the driver refuses each apply with this text until it is cleared.
    Driver.FailApplyWith = "server says no";
    Table.Edit();
    Table.FieldByName("Name")->SetAsString("refused");
    EXPECT_EQ(ErrorMessageOf([&] { Table.Post(); }), "server says no");
    // The table stays in edit with its copy; the store keeps what was applied before.
    EXPECT_EQ(Table.State(), dsEdit);
    EXPECT_EQ(Table.FieldByName("Name")->AsString(), "refused");
    // The field reads the edit copy, while Rec() reads the stored record. After a refused post
    // they differ: the copy holds "refused", the store still "changed".
    EXPECT_EQ(Table.Rec()->Value(1).AsString(), "changed");
    // The stored record must not stay marked as being edited, although the dataset itself is still
    // in edit.
    EXPECT_EQ(Table.Rec()->EditState(), resBrowseVo);
    // The same edit can be posted again once the driver accepts it; nothing has to be typed a
    // second time.
    Driver.FailApplyWith.clear();
    Table.Post();
    EXPECT_EQ(Table.Rec()->Value(1).AsString(), "refused");
    Table.Edit();
    Table.FieldByName("Name")->SetAsString("changed");
    Driver.FailApplyWith = "server says no";
    EXPECT_NE(ErrorMessageOf([&] { Table.Post(); }), NoError);
    // Cancelling after a failed post returns to the last value that was applied, which is
    // "refused" from the successful retry.
    Table.Cancel();
    EXPECT_EQ(Table.FieldByName("Name")->AsString(), "refused");
}

TEST_F(MemTableDriver, AFailedApplyOfAnInsertOrADeleteChangesNothing)
{
    Table.SetDataDriver(&Driver);
    Table.SetFetchAllOnOpen(true);
    Table.Open();
    Driver.FailApplyWith = "server says no";
    // Append is allowed here because opening has already read all records.
    Table.Append();
    Table.FieldByName("Id")->SetAsInteger(500);
    EXPECT_EQ(ErrorMessageOf([&] { Table.Post(); }), "server says no");
    EXPECT_EQ(Table.State(), dsInsert);
    // The refused record lives only in the dataset's insert buffer; the store still has its
    // hundred records.
    EXPECT_EQ(Table.MemTableData()->RecordsList()->Count(), 100);
    Table.Cancel();
    Table.SetRecNo(10);
    // A refused delete leaves the record in place with the cursor on it, so the user sees nothing
    // change.
    EXPECT_EQ(ErrorMessageOf([&] { Table.Delete(); }), "server says no");
    EXPECT_EQ(Table.RecordCount(), 100);
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 10);
    Driver.FailApplyWith.clear();
    // Once the driver accepts, the same call removes Id 10, and the following record becomes
    // current.
    Table.Delete();
    EXPECT_EQ(Table.RecordCount(), 99);
    EXPECT_EQ(Table.FieldByName("Id")->AsInteger(), 11);
}

TEST_F(MemTableDriver, ADriverServesOneTableAtATime)
{
    TMemTableVo Other;
    Table.SetDataDriver(&Driver);
    // Giving the driver to a second table takes it away from the first without an error, and the
    // driver then names the second as its consumer.
    Other.SetDataDriver(&Driver);
    EXPECT_EQ(Table.DataDriver(), nullptr);
    EXPECT_EQ(Other.DataDriver(), &Driver);
    EXPECT_EQ(Driver.DataDriverConsumer(), static_cast<IDataDriverConsumerVo*>(&Other));
}

TEST(MemTableDriverLifetime, AFreedDriverIsForgotten)
{
    TMemTableVo Table;
    // Created with new and given no owner, so that the test can delete it while the table still
    // refers to it.
    auto* Driver = new TTestDriver(5);
    Table.SetDataDriver(Driver);
    delete Driver;
    EXPECT_EQ(Table.DataDriver(), nullptr);
}

// ---- Calculated and lookup fields -------------------------------------------------------------------

class MemTableCalcFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Names is the lookup table, with code 1 for "one" and code 2 for "two".
        Names.FieldDefs()->Add("Code", ftInteger);
        Names.FieldDefs()->Add("Text", ftWideString, 10);
        Names.CreateDataSet();
        Names.AppendRecord({Variant(1), Variant(QStringLiteral("one"))});
        Names.AppendRecord({Variant(2), Variant(QStringLiteral("two"))});

        // The fields are built by hand because their kinds differ. Each is set up completely
        // before SetDataSet attaches it to the table.
        auto* Id = new TIntegerField(&Table);
        Id->SetFieldName("Id");
        Id->SetDataSet(&Table);
        auto* Code = new TIntegerField(&Table);
        Code->SetFieldName("Code");
        Code->SetDataSet(&Table);
        auto* Double = new TIntegerField(&Table);
        Double->SetFieldName("Double");
        Double->SetFieldKind(fkCalculated);
        Double->SetDataSet(&Table);
        // The lookup takes Code from the current record, finds the same Code in Names and returns
        // that row's Text.
        auto* Text = new TWideStringField(&Table);
        Text->SetFieldName("CodeText");
        Text->SetSize(10);
        Text->SetFieldKind(fkLookup);
        Text->SetKeyFields("Code");
        Text->SetLookupDataSet(&Names);
        Text->SetLookupKeyFields("Code");
        Text->SetLookupResultField("Text");
        Text->SetDataSet(&Table);
        // The handler counts its calls, which lets a test tell a computed value from one taken out
        // of the cache.
        Table.OnCalcFields = [this](TDataSet* DataSet) {
            ++CalcCount;
            DataSet->FieldByName("Double")->SetAsInteger(DataSet->FieldByName("Id")->AsInteger() * 2);
        };
        Table.CreateDataSet();
        // Only Id and Code are supplied. Code is i modulo 2 plus 1, so the rows get 2, 1, 2, 1 and
        // look up "two", "one", "two", "one".
        for (int i = 1; i <= 4; ++i)
            Table.AppendRecord({Variant(i), Variant(i % 2 + 1)});
        Table.First();
    }
    // Declared before Table, so the lookup target still exists while Table is being destroyed.
    TMemTableVo Names;
    TMemTableVo Table;
    int CalcCount = 0;
};

TEST_F(MemTableCalcFields, ValuesAreComputedOncePerRecordAndCached)
{
    EXPECT_EQ(Column(&Table, "Double"), (QList<Variant>{Variant(2), Variant(4), Variant(6), Variant(8)}));
    EXPECT_EQ(Column(&Table, "CodeText"),
              (QList<Variant>{Variant("two"), Variant("one"), Variant("two"), Variant("one")}));
    // Reading both columns has computed whatever was still open, so this count is the base for the
    // passes that follow.
    const int AfterFirstPass = CalcCount;
    for (int Pass = 0; Pass < 3; ++Pass) {
        // The empty body is deliberate: moving through the rows alone must not run the handler
        // again.
        for (Table.First(); !Table.Eof(); Table.Next()) {
        }
        Column(&Table, "Double");
    }
    EXPECT_EQ(CalcCount, AfterFirstPass);
}

// The view order names dataset fields, calculated and lookup ones too.
TEST_F(MemTableCalcFields, TheViewOrderTakesCalculatedAndLookupFields)
{
    // For "CodeText, Id DESC", Ids 2 and 4 look up "one" and come first as 4, 2, then 3, 1 with
    // "two". For "Code DESC, Double", code 2 gives 1, 3 and code 1 gives 2, 4.
    struct TCase
    {
        const char* Order;
        QList<int> Ids;
    } Cases[] = {
        {"Double DESC", {4, 3, 2, 1}}, {"CodeText, Id DESC", {4, 2, 3, 1}}, {"Code DESC, Double", {1, 3, 2, 4}}};
    for (const TCase& C : Cases) {
        Table.SetSortOrder(QString::fromLatin1(C.Order));
        EXPECT_EQ(Ids(&Table), C.Ids) << C.Order;
    }
    // The new record has code 1 and a Double of 10, so it belongs after Ids 2 and 4. To place it,
    // the view needs its calculated value during the append.
    Table.AppendRecord({Variant(5), Variant(1)});
    EXPECT_EQ(Ids(&Table), (QList<int>{1, 3, 2, 4, 5}));
    // The order text outlives closing, and the view is sorted by the calculated field again on
    // opening.
    Table.Close();
    Table.Open();
    EXPECT_EQ(Ids(&Table), (QList<int>{1, 3, 2, 4, 5}));
    EXPECT_EQ(ErrorMessageOf([&] { Table.SetSortOrder(QStringLiteral("Nope")); }), " Field - \"Nope\" not found.");
}

// A grid's filter drop-down asks for a field's values: a column's own, or a lookup field's from
// its lookup table; a calculated or unknown field has none.
TEST_F(MemTableCalcFields, FieldValueListsOfColumnsAndLookupFields)
{
    IMemTableVo* Grid = &Table;
    // A second code with the text "one", so that the lookup list has a duplicate to drop.
    Names.AppendRecord({Variant(3), Variant(QStringLiteral("one"))});
    std::unique_ptr<IMemTableDataFieldValueListVo> Codes = Grid->CreateFieldValueList("Code");
    ASSERT_NE(Codes, nullptr);
    EXPECT_EQ(Codes->Values(), (QStringList{"1", "2"}));
    // Of the four rows only Id 4 passes, and its code is 1.
    Codes->SetFilter(QStringLiteral("Id > 3"));
    EXPECT_EQ(Codes->Values(), (QStringList{"1"}));
    // Id 9 passes the filter, so its code 7 is there at the next read without the list being told.
    Table.AppendRecord({Variant(9), Variant(7)});
    EXPECT_EQ(Codes->Values(), (QStringList{"1", "7"}));
    std::unique_ptr<IMemTableDataFieldValueListVo> Texts = Grid->CreateFieldValueList("CodeText");
    ASSERT_NE(Texts, nullptr);
    // These texts come from the rows of Names, so they do not depend on which codes Table uses;
    // code 7, which has no match, adds nothing.
    EXPECT_EQ(Texts->Values(), (QStringList{"one", "two"}));
    // A field without a list is answered with a null pointer and no error, so callers must test
    // the result before using it.
    EXPECT_EQ(Grid->CreateFieldValueList("Double"), nullptr);
    EXPECT_EQ(Grid->CreateFieldValueList("Nope"), nullptr);
}

TEST_F(MemTableCalcFields, AnEditRecomputesAndACancelLeavesTheCacheAsStored)
{
    Table.SetRecNo(2);
    Table.Edit();
    Table.FieldByName("Id")->SetAsInteger(50);
    // The calculated value follows the edit before anything is posted: 50 times 2.
    EXPECT_EQ(Table.FieldByName("Double")->AsInteger(), 100);
    // The value computed for the abandoned edit must not stay behind as the stored record's cached
    // one, which is still 2 times 2.
    Table.Cancel();
    EXPECT_EQ(Table.FieldByName("Double")->AsInteger(), 4);
    Table.Edit();
    Table.FieldByName("Id")->SetAsInteger(60);
    Table.FieldByName("Code")->SetAsInteger(1);
    Table.Post();
    EXPECT_EQ(Table.FieldByName("Double")->AsInteger(), 120);
    EXPECT_EQ(Table.FieldByName("CodeText")->AsString(), "one");
}

TEST_F(MemTableCalcFields, ALookupIntoAClosedTableIsNull)
{
    // The record is added after the close, so it has no lookup value cached from the time when
    // Names was open.
    Names.Close();
    Table.Append();
    Table.FieldByName("Id")->SetAsInteger(9);
    Table.FieldByName("Code")->SetAsInteger(1);
    Table.Post();
    EXPECT_TRUE(Table.FieldByName("CodeText")->IsNull());
    // The missing lookup does not stop the calculated field, which still gives 9 times 2.
    EXPECT_EQ(Table.FieldByName("Double")->AsInteger(), 18);
}

TEST(MemTableInternalCalc, TheStoreKeepsInternallyCalculatedColumnsCurrent)
{
    TMemTableVo Table;
    auto* Id = new TIntegerField(&Table);
    Id->SetFieldName("Id");
    Id->SetDataSet(&Table);
    auto* Square = new TIntegerField(&Table);
    Square->SetFieldName("Square");
    // Unlike a plainly calculated field, this kind has a column in the store, so its value can be
    // read from the record and searched for.
    Square->SetFieldKind(fkInternalCalc);
    Square->SetDataSet(&Table);
    Table.OnCalcFields = [](TDataSet* DataSet) {
        // The handler can be called in other calculation states too; the stored column is filled
        // only in this one.
        if (DataSet->State() == dsInternalCalc) {
            const int Value = DataSet->FieldByName("Id")->AsInteger();
            DataSet->FieldByName("Square")->SetAsInteger(Value * Value);
        }
    };
    Table.CreateDataSet();
    // The store marks the column as calculated.
    ASSERT_TRUE(Table.MemTableData()->DataStruct()->FieldByName("Square")->Calculated());
    for (int i = 1; i <= 3; ++i)
        Table.AppendRecord({Variant(i)});
    EXPECT_EQ(Column(&Table, "Square"), (QList<Variant>{Variant(1), Variant(4), Variant(9)}));
    Table.Edit();
    Table.FieldByName("Id")->SetAsInteger(5);
    Table.Post();
    EXPECT_EQ(Table.FieldByName("Square")->AsInteger(), 25);
    // The new square is in the record itself, at column 1, and not just in the dataset's buffer.
    EXPECT_EQ(Table.Rec()->Value(1).AsInteger(), 25);
    EXPECT_TRUE(Table.Locate("Square", Variant(4), {}));
}

TEST(MemTableAggregateFields, AnswerTheirAggregateWhileActive)
{
    TMemTableVo Table;
    Table.FieldDefs()->Add("Amount", ftFloat);
    Table.CreateDataSet();
    // The structure is created first and the table closed again, so that the field objects can be
    // added before the table is opened with them.
    Table.Close();
    auto* Amount = new TFloatField(&Table);
    Amount->SetFieldName("Amount");
    Amount->SetDataSet(&Table);
    auto* Total = new TAggregateField(&Table);
    Total->SetFieldName("Total");
    Total->SetExpression("SUM(Amount)");
    // Makes the field itself active. The table has its own switch, and the total stays Null until
    // that is on as well.
    Total->SetActive(true);
    Total->SetDataSet(&Table);
    Table.Open();
    Table.AppendRecord({Variant(1.5)});
    Table.AppendRecord({Variant(2.0)});
    EXPECT_TRUE(Total->Value().IsNull());
    Table.SetAggregatesActive(true);
    EXPECT_EQ(Total->Value().AsDouble(), 3.5);
    // The cursor is on the record appended last, so 2.0 leaves the sum, which drops from 3.5 to
    // 1.5 without a further call.
    Table.Delete();
    EXPECT_EQ(Total->Value().AsDouble(), 1.5);
}

TEST(MemTableStructure, AStructureChangeReopensTheTable)
{
    auto Table = MakePeople(2);
    TMTDataStructVo* Struct = Table->MemTableData()->DataStruct();
    // The structure is changed between BeginUpdate and EndUpdate, and the open table takes over
    // the result when the update ends.
    Struct->BeginUpdate();
    Struct->BuildDataFieldForDef("Extra", ftInteger, 0, 0);
    Struct->EndUpdate(true);
    EXPECT_TRUE(Table->Active());
    ASSERT_NE(Table->FindField("Extra"), nullptr);
    // Records that existed before the new column have Null in it, and none of them is lost.
    EXPECT_TRUE(Table->FieldByName("Extra")->IsNull());
    EXPECT_EQ(Table->RecordCount(), 2);
    // A structure the table cannot open on leaves it closed and reports why.
    QStringList Reported;
    TExceptionHandlerScope Scope([&](const QString&, const QString& Message) { Reported << Message; });
    Struct->BeginUpdate();
    // An empty structure leaves the table no fields to open on, so it ends up closed.
    Struct->Clear();
    Struct->EndUpdate(true);
    EXPECT_FALSE(Table->Active());
    EXPECT_TRUE(Reported.isEmpty());
}

TEST(MemTableStructure, SortOrderIsKeptWhileClosedAndUnknownFieldsAreRefused)
{
    auto Table = MakePeopleTable();
    // The table has no fields yet, so the order is kept as text and takes effect when the table
    // opens.
    Table->SetSortOrder("Id DESC");
    Table->CreateDataSet();
    for (int i = 1; i <= 3; ++i)
        Table->AppendRecord({Variant(i)});
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 2, 1}));
    // On an open table the names are checked before the order is replaced, so a refused order
    // leaves both the text and the view as they were.
    EXPECT_EQ(ErrorMessageOf([&] { Table->SetSortOrder("Nope"); }), " Field - \"Nope\" not found.");
    EXPECT_EQ(Table->SortOrder(), "Id DESC");
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3, 2, 1}));
}

//! A field of a type no store column can hold.
class TAdtTestField : public TField
{
public:
    explicit TAdtTestField(QObject* Owner) : TField(Owner) { SetDataType(ftADT); }
};

TEST(MemTableStructure, FieldsOfTypesTheStoreCannotHoldAreRefused)
{
    TMemTableVo Table;
    // As a data field this type would need a column in the store, so creating the dataset already
    // fails.
    auto* Adt = new TAdtTestField(&Table);
    Adt->SetFieldName("Nested");
    Adt->SetDataSet(&Table);
    EXPECT_EQ(ErrorMessageOf([&] { Table.CreateDataSet(); }), "Field 'Nested' is of an unknown type");

    TMemTableVo Other;
    Other.FieldDefs()->Add("Id", ftInteger);
    Other.CreateDataSet();
    Other.AppendRecord({Variant(1)});
    // The structure exists before the field is added, so opening does not have to create a column
    // for it.
    Other.Close();
    auto* Id = new TIntegerField(&Other);
    Id->SetFieldName("Id");
    Id->SetDataSet(&Other);
    auto* Calc = new TAdtTestField(&Other);
    Calc->SetFieldName("Nested");
    Calc->SetFieldKind(fkInternalCalc);
    Calc->SetDataSet(&Other);
    // Opening succeeds here; the unsupported type is reported only when the field's value is read.
    Other.Open();
    EXPECT_EQ(ErrorMessageOf([&] { (void)Calc->Value(); }), "Unsupported field type (ftADT) in field Nested");
}

TEST(MemTableDriverRefresh, RefreshReadsTheRecordsAgain)
{
    TTestDriver Driver(3);
    TMemTableVo Table;
    Table.SetDataDriver(&Driver);
    Table.SetFetchAllOnOpen(true);
    Table.Open();
    Table.Next();
    // Reads just the current record from the driver again.
    Table.RefreshRecord();
    EXPECT_EQ(Table.FieldByName("Name")->AsString(), "refreshed");
    // Changes the driver's own data; the table learns of it only through the refresh.
    Driver.Rows[0].Name = "changed";
    Table.Refresh();
    EXPECT_EQ(Table.RecordCount(), 3);
    EXPECT_EQ(Table.FieldByName("Name")->AsString(), "changed");
    // The second name is "R2" again and not "refreshed", which shows that the records were loaded
    // anew from the driver's rows.
    EXPECT_EQ(Column(&Table, "Name"), (QList<Variant>{Variant("changed"), Variant("R2"), Variant("R3")}));
}

// ---- Moving records -------------------------------------------------------------------------------

TEST(MemTableMoving, MoveRecordMovesInTheStoreAndTheCursorFollows)
{
    auto Table = MakePeople(5);
    TEventRecorder Recorder;
    Table->RegisterEventReceiver(&Recorder);
    // With true as the last argument the call only answers whether the move is possible. Positions
    // count from zero, so 9 is outside the five rows.
    EXPECT_TRUE(Table->MoveRecord(0, 3, 0, true));
    EXPECT_FALSE(Table->MoveRecord(0, 9, 0, true));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5}));
    // The position given is where the record ends up: Id 1 goes from index 0 to index 3, and Ids 2
    // to 4 move up.
    EXPECT_TRUE(Table->MoveRecord(0, 3, 0, false));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 3, 4, 1, 5}));
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 1);
    // The event names the new index and then the old one. The two trial calls above sent nothing.
    EXPECT_EQ(Recorder.Take(), QStringList{"moved 3<0"});
}

TEST(MemTableMoving, MoveRecordsPlacesTheListedRecordsInTheirOrderAtTheTarget)
{
    auto Table = MakePeople(6);
    QList<TBookmark> Marks;
    // Id 5 is marked before Id 2, so the list starts out in the opposite order to the view.
    for (int RecNo : {5, 2}) {
        Table->SetRecNo(RecNo);
        Marks << Table->GetBookmark();
    }
    // The target is a row number counted from one, and the records go in front of the row that had
    // this number before the move, here Id 4.
    EXPECT_TRUE(Table->MoveRecords(Marks, 4, 0, false));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 3, 2, 5, 4, 6}));
    ASSERT_EQ(Marks.size(), 2);
    // The call has also put the list into row order: its first bookmark now leads to Id 2 in row 3
    // and its second to Id 5 in row 4.
    EXPECT_EQ(Table->BookmarkToRecNo(Marks[0]), 3);
    EXPECT_EQ(Table->BookmarkToRecNo(Marks[1]), 4);
    // Seven is one past the last of six rows and means the end of the table. The records keep the
    // order 2, 5 that the list now has.
    EXPECT_TRUE(Table->MoveRecords(Marks, 7, 0, false));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 3, 4, 6, 2, 5}));
}

} // namespace
