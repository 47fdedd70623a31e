// The table data: notification order seen by a listener, auto-increment columns, calculated
// columns, restructure mode, fetching through listeners, and immediate apply through a shadow
// store (a handler that assigns a key, one that throws).
#include <gtest/gtest.h>

#include "MemTableDataTestSupport.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

using Entries = std::vector<NotificationLog::Entry>;

// Drives a three-column store through its record list and compares the logged notifications and
// the record values with fixed expectations. StoreFixture attaches its listener before a test body
// runs, so a change made with Add or through List() lands in Log as a pair of code and index. The
// immediate-apply tests build on this fixture with a handler that receives a second store holding
// the one changed record, and may assign it a key or throw. Log has to be cleared after the
// preparation and before the measured step.
class MemTableDataTest : public ::testing::Test, public StoreFixture
{
};

// The cases share one store and run in order, so an index depends on the rows left by earlier
// cases: with two rows at the start, the appended one gets index 2. Reordering them can change the
// expected numbers.
TEST_F(MemTableDataTest, NotificationsArriveInTheDocumentedOrder)
{
    Add(1, "a");
    Add(2, "b");
    struct Case
    {
        const char* Name;
        bool Cached;
        std::function<void(TRecordsListVo*)> Action;
        Entries Expected;
    } Cases[] = {
        {"append",
         false,
         [](TRecordsListVo* L) { L->AddRecord(L->NewRecord()); },
         {{rlnRecAddingVo, 2}, {rlnRecAddedVo, 2}}},
        {"insert",
         false,
         [](TRecordsListVo* L) { L->InsertRecord(0, L->NewRecord()); },
         {{rlnRecAddingVo, 0}, {rlnRecAddedVo, 0}}},
        {"post edit",
         false,
         [](TRecordsListVo* L) {
             L->Rec(1)->Edit();
             L->Rec(1)->Post();
         },
         {{rlnRecChangingVo, 1}, {rlnRecChangedVo, 1}}},
        {"set value",
         false,
         [](TRecordsListVo* L) { L->SetValue(0, 1, Variant("z")); },
         {{rlnRecChangingVo, 0}, {rlnRecChangedVo, 0}}},
        {"refresh",
         false,
         [](TRecordsListVo* L) {
             // Posting after EditForRefresh reports just the finished change; the notice
             // beforehand, which Edit and Post give, is absent.
             L->Rec(1)->EditForRefresh();
             L->Rec(1)->Post();
         },
         {{rlnRecChangedVo, 1}}},
        {"delete", false, [](TRecordsListVo* L) { L->DeleteRecord(1); }, {{rlnRecDeletingVo, 1}, {rlnRecDeletedVo, 1}}},
        {"mark deleted",
         true,
         [](TRecordsListVo* L) { L->DeleteRecord(0); },
         {{rlnRecMarkingForDelVo, 0}, {rlnRecMarkedForDelVo, 0}}},
        {"update block",
         false,
         [](TRecordsListVo* L) {
             // Inside the block the single add and delete notices are held back; one list-wide
             // notice, with -1 in place of a record index, stands for both.
             L->BeginUpdate();
             L->AddRecord(L->NewRecord());
             L->DeleteRecord(0);
             L->EndUpdate();
         },
         {{rlnListChangedVo, -1}}},
        {"clear", false, [](TRecordsListVo* L) { L->Clear(); }, {{rlnListChangingVo, -1}, {rlnListChangedVo, -1}}},
    };
    for (const Case& C : Cases) {
        // The mode is switched before the log is cleared, so whatever the switch itself reports
        // does not count.
        List()->SetCachedUpdates(C.Cached);
        Log.Clear();
        C.Action(List());
        EXPECT_EQ(Log.Entries, C.Expected) << C.Name;
    }
}

// Data events go out before after-events: "second" precedes "after" even though the listener with
// the after-handler was attached first.
TEST_F(MemTableDataTest, ListenersAreToldInRegistrationOrderAndOnAttach)
{
    std::vector<QString> Order;
    TRecordsListNotificatorVo Second;
    Second.OnDataEvent = [&](TMemoryRecordVo*, int, TRecordsListNotification Code) {
        Order.push_back(QStringLiteral("second %1").arg(int(Code)));
    };
    Listener.OnAfterDataEvent = [&](TMemoryRecordVo*, int, TRecordsListNotification) { Order.push_back("after"); };
    // Attaching reports a change of the whole list to the newcomer. No "after" appears, so the
    // listener already attached does not run its after-handler.
    Second.SetDataObject(&Data);
    EXPECT_EQ(Order, (std::vector<QString>{"second 6", "second 7"})); // list changing, list changed
    EXPECT_EQ(Second.MemTableData(), &Data);
    Order.clear();
    Log.Clear();
    Add(1, "a");
    EXPECT_EQ(Log.Entries, (Entries{{rlnRecAddingVo, 0}, {rlnRecAddedVo, 0}}));
    EXPECT_EQ(Order, (std::vector<QString>{"second 0", "after", "second 1", "after"}));
    Second.SetDataObject(nullptr);
    EXPECT_EQ(Data.NotificatorCount(), 1);
}

// Orphan is declared outside the block so that it outlives the store; both accessors must then
// give null, not a pointer to the destroyed store.
TEST_F(MemTableDataTest, DestroyingTheStoreDetachesItsListeners)
{
    TRecordsListNotificatorVo Orphan;
    {
        TMemTableDataVo Temporary;
        Orphan.SetDataObject(&Temporary);
        EXPECT_EQ(Temporary.NotificatorCount(), 1);
    }
    EXPECT_EQ(Orphan.DataObject(), nullptr);
    EXPECT_EQ(Orphan.MemTableData(), nullptr);
}

// Generated values run downwards from -1 and replace the 100 passed to Add. A fetched record takes
// none: its Id stays 100, and Key, which Add does not set, stays Null.
TEST_F(MemTableDataTest, TwoAutoIncrementColumnsShareOneGeneratedValue)
{
    TMTDataFieldVo* Key = Data.DataStruct()->BuildDataFieldForDef("Key", ftAutoInc, 0, 0);
    Data.DataStruct()->DataFields(cId)->SetAutoIncrement(true);
    EXPECT_EQ(Data.IncFieldIndexes(), (std::vector<int>{cId, Key->Index()}));

    TMemoryRecordVo* First = Add(100, "a");
    TMemoryRecordVo* Second = Add(100, "b");
    TMemoryRecordVo* Fetched = Add(100, "c", 0, /*Fetch*/ true);
    EXPECT_EQ(First->GetDataValue(cId, dvvValueVo).AsInteger(), -1);
    EXPECT_EQ(First->GetDataValue(Key->Index(), dvvValueVo).AsInteger(), -1);
    EXPECT_EQ(Second->GetDataValue(cId, dvvValueVo).AsInteger(), -2);
    EXPECT_EQ(Second->GetDataValue(Key->Index(), dvvValueVo).AsInteger(), -2);
    EXPECT_EQ(Fetched->GetDataValue(cId, dvvValueVo).AsInteger(), 100);
    EXPECT_TRUE(Fetched->GetDataValue(Key->Index(), dvvValueVo).IsNull());

    Data.ResetRecords();
    EXPECT_EQ(Data.AutoIncrement()->CurValue(), -1);
}

// A handler result counts only for a calculated column: the write to Name is dropped, and Note,
// which is not filled, reads as Null. Total follows Amount, so 4 gives 8, and changing it to 5
// gives 10.
TEST_F(MemTableDataTest, CalculatedColumnsTakeTheHandlersValuesOrNull)
{
    TMTDataFieldVo* Total = Data.DataStruct()->BuildDataFieldForDef("Total", ftFloat, 0, 0);
    TMTDataFieldVo* Note = Data.DataStruct()->BuildDataFieldForDef("Note", ftString, 0, 10);
    Total->SetCalculated(true);
    Note->SetCalculated(true);
    TMemoryRecordVo* Existing = Add(2, "a", 1.5);
    Data.SetOnFieldCalculation([&](TMemoryRecordVo* Rec, TVariantArrayVo& Values) {
        Values[std::size_t(Total->Index())] = Variant(Rec->Data()[cAmount].AsDouble() * 2);
        Values[cName] = Variant("ignored: not calculated");
    });
    EXPECT_EQ(Existing->GetDataValue(Total->Index(), dvvValueVo).AsDouble(), 3.0); // recomputed at once
    EXPECT_TRUE(Existing->GetDataValue(Note->Index(), dvvValueVo).IsNull());
    EXPECT_EQ(Existing->GetDataValue(cName, dvvValueVo).AsString(), "a");

    TMemoryRecordVo* Added = Add(3, "b", 4);
    EXPECT_EQ(Added->GetDataValue(Total->Index(), dvvValueVo).AsDouble(), 8.0);
    List()->SetValue(Added->Index(), cAmount, Variant(5));
    EXPECT_EQ(Added->GetDataValue(Total->Index(), dvvValueVo).AsDouble(), 10.0);
}

// The pending structure starts with three columns, and the GUID is carried over, which lets a
// pending column be matched to its current one. Cancelling empties it again.
TEST_F(MemTableDataTest, RestructModeIsEnteredOnce)
{
    TMTDataStructVo* Pending = Data.BeginRestruct();
    EXPECT_TRUE(Data.RestructMode());
    EXPECT_EQ(Pending->Count(), 3);
    EXPECT_EQ(Pending->DataFields(1)->GUID(), Data.DataStruct()->DataFields(1)->GUID());
    try {
        Data.BeginRestruct();
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "MemTableData already in RestructMode.");
    }
    Data.CancelRestruct();
    EXPECT_FALSE(Data.RestructMode());
    EXPECT_EQ(Data.NewDataStruct()->Count(), 0);
}

TEST_F(MemTableDataTest, FetchRecordsSumsTheListenersAnswers)
{
    TRecordsListNotificatorVo Other;
    Other.SetDataObject(&Data);
    Listener.OnFetchRecords = [](int Count) { return Count; };
    Other.OnFetchRecords = [](int) { return 2; };
    EXPECT_EQ(Data.FetchRecords(5), 7);
}

// The whole message is the class name of the rejected owner, thrown from the constructor.
TEST_F(MemTableDataTest, ARecordsListNeedsATableDataOwner)
{
    TRecordsListNotificatorVo NotAStore;
    try {
        TRecordsListVo Wrong(&NotAStore);
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "TRecordsListNotificatorVo");
    }
}

// --- Immediate apply ---------------------------------------------------------------------------

class ImmediateApplyTest : public MemTableDataTest
{
protected:
    // The record with Id 10 is fetched before the handler is set, so it keeps its key and leaves
    // no entry in Seen.
    void SetUp() override
    {
        Data.DataStruct()->DataFields(cId)->SetAutoIncrement(true);
        Add(10, "a", 0, true);
        // Status and old name are noted before the possible throw, so failing changes are recorded
        // too. A failed ASSERT leaves this lambda, not the test.
        Listener.OnApplyUpdates = [this](TMemTableDataVo* Shadow) {
            TRecordsListVo* L = Shadow->RecordsList();
            ASSERT_EQ(L->Count(), 1);
            TMemoryRecordVo* Rec = L->Rec(0);
            Seen.push_back(Rec->UpdateStatus());
            if (Rec->UpdateStatus() == usModified)
                OldName = Rec->GetDataValue(cName, dvvOldValueVo).AsString();
            if (Throw)
                throw EDatabaseError("server said no");
            // A deleted record gets no key. Inserts and edits both take the next number, so an
            // insert followed by an edit yields 500 and then 501.
            if (Rec->UpdateStatus() != usDeleted)
                Rec->SetDataValue(cId, dvvValueVo, Variant(NextServerKey++));
        };
        Log.Clear();
    }

    std::vector<TUpdateStatus> Seen;
    QString OldName;
    bool Throw = false;
    int NextServerKey = 500;
};

TEST_F(ImmediateApplyTest, EachChangeReachesTheHandlerAndAssignedKeysComeBack)
{
    TMemoryRecordVo* Rec = Add(0, "new");
    EXPECT_EQ(Rec->GetDataValue(cId, dvvValueVo).AsInteger(), 500);
    EXPECT_EQ(Rec->UpdateStatus(), usUnmodified);

    Rec->Edit();
    Rec->SetDataValue(cName, dvvValueVo, Variant("changed"));
    Rec->Post();
    EXPECT_EQ(Rec->GetDataValue(cId, dvvValueVo).AsInteger(), 501);
    EXPECT_EQ(OldName, "new");

    List()->DeleteRecord(Rec->Index());
    EXPECT_EQ(Seen, (std::vector<TUpdateStatus>{usInserted, usModified, usDeleted}));
    EXPECT_EQ(List()->Count(), 1);
    EXPECT_FALSE(List()->HasCachedChanges());
}

TEST_F(ImmediateApplyTest, AFailingInsertLeavesTheStoreAsItWas)
{
    Throw = true;
    TMemoryRecordVo* Rec = List()->NewRecord();
    // A failed Post leaves the record unattached, so the test still owns it and has to free it.
    std::unique_ptr<TMemoryRecordVo> Owner(Rec);
    Rec->SetDataValue(cName, dvvValueVo, Variant("x"));
    EXPECT_THROW(Rec->Post(), EDatabaseError);
    EXPECT_FALSE(Rec->Attached());
    EXPECT_EQ(Rec->EditState(), resInsertVo);
    EXPECT_TRUE(Rec->GetDataValue(cId, dvvValueVo).IsNull()); // no generated key left behind
    EXPECT_EQ(Data.AutoIncrement()->CurValue(), -1);
    EXPECT_EQ(List()->Count(), 1);
    // The notice for index 1 goes out before the handler runs; after the failure no added notice
    // follows.
    EXPECT_EQ(Log.Entries, (Entries{{rlnRecAddingVo, 1}}));
}

// The failure does not end the edit: the draft stays open until Cancel brings back "a".
TEST_F(ImmediateApplyTest, AFailingPostKeepsTheRecordInEdit)
{
    Throw = true;
    TMemoryRecordVo* Rec = List()->Rec(0);
    Rec->Edit();
    Rec->SetDataValue(cName, dvvValueVo, Variant("b"));
    EXPECT_THROW(Rec->Post(), EDatabaseError);
    EXPECT_EQ(Rec->EditState(), resEditVo);
    Rec->Cancel();
    EXPECT_EQ(Rec->GetDataValue(cName, dvvValueVo).AsString(), "a");
    EXPECT_EQ(Rec->GetDataValue(cId, dvvValueVo).AsInteger(), 10);
}

TEST_F(ImmediateApplyTest, AFailingDeleteKeepsTheRecord)
{
    Throw = true;
    EXPECT_THROW(List()->DeleteRecord(0), EDatabaseError);
    EXPECT_EQ(List()->Count(), 1);
    EXPECT_EQ(List()->Rec(0)->Index(), 0);
}

// Deletes are applied one by one from the front: Id 10 succeeds, Id 11 throws on the second call,
// and Id 12 stays. The positions must close up to 0 and 1, and the single list notice must go out
// despite the exception.
TEST_F(ImmediateApplyTest, ARangeDeleteStopsAtTheFirstFailure)
{
    Add(11, "b", 0, true);
    Add(12, "c", 0, true);
    int Calls = 0;
    Listener.OnApplyUpdates = [&](TMemTableDataVo*) {
        if (++Calls == 2)
            throw EDatabaseError("server said no");
    };
    Log.Clear();
    EXPECT_THROW(List()->DeleteRecords({{0, 2}}), EDatabaseError);
    EXPECT_EQ(Ids(), (std::vector<int>{11, 12})); // the applied one is gone, the rest stays
    EXPECT_TRUE(PositionsConsistent());
    EXPECT_EQ(Log.Entries, (Entries{{rlnListChangedVo, -1}}));
}

// Two listeners are attached, but neither sets OnApplyUpdates, so the record is stored directly
// and counts as unmodified.
TEST_F(MemTableDataTest, WithoutAnApplyHandlerNothingIsAppliedAtOnce)
{
    TRecordsListNotificatorVo Passive;
    Passive.SetDataObject(&Data);
    EXPECT_FALSE(Data.HasApplyUpdatesHandler());
    TMemoryRecordVo* Rec = Add(1, "a");
    EXPECT_EQ(Rec->UpdateStatus(), usUnmodified);
    EXPECT_EQ(List()->Count(), 1);
}

} // namespace
