// The planner data source: the item life cycle as the storage sees it, its failures, the update
// brackets, loading from a dataset and by period, and the period index.
#include "PlannerTestSupport.h"

#include "memtable/MemTableVo.h"
#include "platform/db/FieldDefs.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <random>

using namespace vorlane;
using namespace vorlane::test;

namespace {

using Calls = std::vector<TStorageCallVo>;

// The returned item is still in insert mode with its bracket open, so setting the title and times
// here stores nothing. The caller must finish with EndEdit(true), which lists the item, or
// EndEdit(false), which destroys it.
TPlannerDataItemVo* NewTitled(TPlannerDataSourceVo* Source, const QString& Title)
{
    TPlannerDataItemVo* Item = Source->NewItem();
    Item->SetTitle(Title);
    Item->SetStartTime(At(2015, 1, 14, 9));
    Item->SetEndTime(At(2015, 1, 14, 10));
    return Item;
}

//! An item class with a property no field can fill.
class TLinkedItemVo : public TPlannerDataItemVo
{
    Q_OBJECT
    Q_PROPERTY(QObject* Link READ Link WRITE SetLink)

public:
    QObject* Link() const { return FLink; }
    void SetLink(QObject* Value) { FLink = Value; }

private:
    // A plain pointer that starts out null and is not owned. Only its type matters to the load
    // test, because a field value cannot be turned into an object pointer.
    QObject* FLink = nullptr;
};

//! Title, Body, StartTime, EndTime, AllDay, ResourceID, ItemID, FillColor and three records.
std::unique_ptr<TMemTableVo> MakeAppointments()
{
    auto T = std::make_unique<TMemTableVo>();
    // The order of these definitions is relied on twice: AppendRecord below passes its values in
    // the same order, and the default map test expects StartTime at index 2 and FillColor at index
    // 7.
    T->FieldDefs()->Add(QStringLiteral("Title"), ftWideString, 20);
    T->FieldDefs()->Add(QStringLiteral("Body"), ftWideString, 40);
    T->FieldDefs()->Add(QStringLiteral("StartTime"), ftDateTime);
    T->FieldDefs()->Add(QStringLiteral("EndTime"), ftDateTime);
    T->FieldDefs()->Add(QStringLiteral("AllDay"), ftBoolean);
    T->FieldDefs()->Add(QStringLiteral("ResourceID"), ftInteger);
    T->FieldDefs()->Add(QStringLiteral("ItemID"), ftInteger);
    T->FieldDefs()->Add(QStringLiteral("FillColor"), ftInteger);
    T->CreateDataSet();
    auto Add = [&](const char* Title, TDateTime S, TDateTime E, bool AllDay, int Res, int Id, const Variant& Fill) {
        T->AppendRecord({Variant(QString::fromLatin1(Title)), Variant(QStringLiteral("b")), Variant::FromDateTime(S),
                         Variant::FromDateTime(E), Variant(AllDay), Variant(Res), Variant(Id), Fill});
    };
    // Only this record has a fill colour. The other two carry Null, so that a load can be checked
    // both for taking a colour over and for leaving the default alone.
    Add("Standup", At(2015, 1, 14, 9), At(2015, 1, 14, 9, 30), false, 1, 11, Variant(int(clRed)));
    Add("Review", At(2015, 1, 14, 13), At(2015, 1, 14, 15), false, 2, 12, Variant::Null());
    Add("Holiday", At(2015, 1, 15), At(2015, 1, 16), true, 1, 13, Variant::Null());
    T->First();
    return T;
}

} // namespace

TEST(PlannerDataSource, StorageSeesInsertModifyAndDeleteOnce)
{
    TRecordingSourceVo S;
    TPlannerDataItemVo* Item = NewTitled(S.Source.get(), QStringLiteral("A"));
    EXPECT_EQ(Item->EditingStatus(), esInsertVo);
    // A new item starts with one bracket already open, which is why a single EndEdit without a
    // BeginEdit completes the insert.
    EXPECT_EQ(Item->UpdateCount(), 1);
    Item->EndEdit(true);
    // The three setters in NewTitled left no calls of their own. The whole item went out as one
    // insert when the bracket closed.
    EXPECT_EQ(S.Calls, (Calls{{usInserted, QStringLiteral("A")}}));
    EXPECT_EQ(S.Source->Count(), 1);
    EXPECT_EQ(S.Notifications, 1);
    // Written back: the next change is a modification, not a second insert.
    EXPECT_EQ(Item->UpdateStatus(), usUnmodified);
    Item->SetTitle(QStringLiteral("B"));
    // Outside a bracket a single setter is written back at once, without any EndEdit.
    EXPECT_EQ(S.Calls.back(), (TStorageCallVo{usModified, QStringLiteral("B")}));
    // Changes inside a bracket go out as one modification.
    Item->BeginEdit();
    Item->SetTitle(QStringLiteral("C"));
    Item->SetStartTime(At(2015, 1, 14, 8));
    Item->EndEdit(true);
    // One insert, the change to B and the bracket that ended in C make three calls, although the
    // bracket held two setters.
    EXPECT_EQ(S.Calls.size(), 3u);
    EXPECT_EQ(S.Calls.back(), (TStorageCallVo{usModified, QStringLiteral("C")}));
    EXPECT_EQ(Item->EditingStatus(), esBrowseVo);
    // An untouched bracket writes nothing.
    Item->BeginEdit();
    Item->EndEdit(true);
    EXPECT_EQ(S.Calls.size(), 3u);
    // QPointer becomes null when the object is destroyed, so the deletion can be checked without
    // touching the raw pointer, which dangles after DeleteItem.
    QPointer<TPlannerDataItemVo> Watch(Item);
    S.Source->DeleteItem(Item);
    EXPECT_EQ(S.Calls.back(), (TStorageCallVo{usDeleted, QStringLiteral("C")}));
    EXPECT_EQ(S.Source->Count(), 0);
    EXPECT_TRUE(Watch.isNull());
}

TEST(PlannerDataSource, CancelledAndFetchedItemsWriteNothing)
{
    TRecordingSourceVo S;
    QPointer<TPlannerDataItemVo> Cancelled(NewTitled(S.Source.get(), QStringLiteral("A")));
    // Cancelling an insert destroys the item itself, so a caller must not use its pointer after
    // EndEdit(false) on a new item.
    Cancelled->EndEdit(false);
    EXPECT_TRUE(Cancelled.isNull());
    TPlannerDataItemVo* Fetched = S.Fetch(QStringLiteral("F"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    EXPECT_EQ(Fetched->UpdateStatus(), usUnmodified);
    EXPECT_EQ(Fetched->EditingStatus(), esBrowseVo);
    EXPECT_TRUE(S.Calls.empty());
    // The one notification belongs to the fetched item. The cancelled one was never listed and
    // told nobody.
    EXPECT_EQ(S.Notifications, 1);
    // A temporary copy takes changes without storing them.
    TPlannerDataItemVo* Copy = S.Source->CreateTmpPlannerItem();
    // The copy takes the values of a listed item but is not listed itself, so the count stays at
    // one and the test has to delete it.
    Copy->AssignProperties(Fetched);
    Copy->SetTitle(QStringLiteral("moved"));
    EXPECT_TRUE(S.Calls.empty());
    EXPECT_EQ(S.Source->Count(), 1);
    delete Copy;
}

TEST(PlannerDataSource, FailedWriteBacksLeaveItemsAsTheyWere)
{
    TRecordingSourceVo S;
    // A refused insert keeps the item new and unlisted, ready to retry or cancel.
    TPlannerDataItemVo* Item = NewTitled(S.Source.get(), QStringLiteral("A"));
    // The flag is used up by one refused call: the retry a few lines below succeeds without anyone
    // resetting it.
    S.FailNext = true;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Item->EndEdit(true); }), QStringLiteral("storage refused"));
    EXPECT_EQ(Item->EditingStatus(), esInsertVo);
    // The bracket must still be open after the refusal, otherwise the second EndEdit(true) would
    // be refused as a call outside edit or insert mode.
    EXPECT_EQ(Item->UpdateCount(), 1);
    EXPECT_EQ(S.Source->Count(), 0);
    Item->EndEdit(true);
    EXPECT_EQ(S.Source->Count(), 1);
    // A refused change keeps the modified status; the applying flag is reset for the next one.
    S.FailNext = true;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Item->SetTitle(QStringLiteral("B")); }),
              QStringLiteral("storage refused"));
    EXPECT_EQ(Item->UpdateStatus(), usModified);
    // Had the applying flag stayed set after the refusal, this change would run into the "already
    // started" error instead of reaching the storage.
    Item->SetTitle(QStringLiteral("C"));
    EXPECT_EQ(S.Calls.back(), (TStorageCallVo{usModified, QStringLiteral("C")}));
    // A refused delete keeps the item listed with its previous status.
    S.FailNext = true;
    // The storage is asked before the item leaves the list. In the other order a refusal would
    // lose an item that the storage still holds.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { S.Source->DeleteItem(Item); }), QStringLiteral("storage refused"));
    EXPECT_EQ(S.Source->IndexOf(Item), 0);
    EXPECT_EQ(Item->UpdateStatus(), usUnmodified);
    // A refused edit leaves the bracket open; leaving it without posting closes it.
    Item->BeginEdit();
    Item->SetTitle(QStringLiteral("D"));
    S.FailNext = true;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Item->EndEdit(true); }), QStringLiteral("storage refused"));
    EXPECT_EQ(Item->EditingStatus(), esEditVo);
    // After a refused post the item stays in edit mode, and this call is what brings it back to
    // browsing without another storage call.
    Item->EndEdit(false);
    EXPECT_EQ(Item->EditingStatus(), esBrowseVo);
}

TEST(PlannerDataSource, MisuseOfTheProtocolIsRefused)
{
    TRecordingSourceVo S;
    TPlannerDataSourceVo Other;
    TPlannerDataItemVo* Listed = S.Fetch(QStringLiteral("L"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    // A new item of another source, in insert mode with a bracket open. It is declared after
    // Other, so it is destroyed before the source it belongs to.
    std::unique_ptr<TPlannerDataItemVo> Foreign(Other.NewItem());
    // Each AddItem and FetchTimePlanItem case breaks one rule at a time: Foreign has the right
    // status but the wrong source, Listed the right source but the wrong status. The order of the
    // last two cases matters, because the first leaves the applying flag set and the second starts
    // by clearing it, so that its second call is the one refused.
    struct Case
    {
        std::function<void()> Call;
        const char* Message;
    } const Cases[] = {
        {[&] { Listed->EndEdit(true); }, "The Time Plan Item is not in the Edit or Insert mode"},
        {[&] { Foreign->BeginInsert(); }, "In the TTimePlanItemVo.BeginInsert method FUpdateCount can't be > 0"},
        {[&] { Listed->BeginInsert(); },
         "In the TTimePlanItemVo.BeginInsert method FEditingStatus must be in esInsertVo Status"},
        {[&] { S.Source->AddItem(Foreign.get()); },
         "procedure TPlannerDataSourceVo.Add: TimePlanItem.Source is not belong to adding Source"},
        {[&] { S.Source->AddItem(Listed); },
         "procedure TPlannerDataSourceVo.Add: TimePlanItem is not in esInsertVo Editing Status"},
        {[&] { S.Source->FetchTimePlanItem(Foreign.get()); },
         "procedure TPlannerDataSourceVo.FetchTimePlanItem: TimePlanItem.Source is not belong to adding Source"},
        {[&] { S.Source->FetchTimePlanItem(Listed); },
         "procedure TPlannerDataSourceVo.FetchTimePlanItem: TimePlanItem is not in esInsertVo Editing Status"},
        {[&] {
             Listed->StartApplyChanges();
             Listed->StartApplyChanges();
         },
         "TTimePlanItemVo.StartApplyChanges: ApplyChanges already started."},
        {[&] {
             Listed->FinishApplyChanges();
             Listed->FinishApplyChanges();
         },
         "TTimePlanItemVo.FinishApplyChanges: ApplyChanges has not yet started."},
    };
    // All cases share the same two items, so a refusal must not change their state beyond what the
    // next case expects.
    for (const Case& C : Cases)
        EXPECT_EQ(ErrorMessageOf<Exception>(C.Call), QString::fromLatin1(C.Message));
    // None of the refused calls may have listed Foreign, listed Listed twice or reached the
    // storage.
    EXPECT_EQ(S.Source->Count(), 1);
    EXPECT_TRUE(S.Calls.empty());
}

TEST(PlannerDataSource, NestedBracketsNotifyOnceAtTheEnd)
{
    TRecordingSourceVo S;
    S.Source->BeginUpdate();
    S.Source->BeginUpdate();
    S.Fetch(QStringLiteral("A"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    S.Fetch(QStringLiteral("B"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    S.Source->EndUpdate();
    // The inner EndUpdate only lowers the count from 2 to 1. The two fetches are reported together
    // when it reaches 0.
    EXPECT_EQ(S.Notifications, 0);
    S.Source->EndUpdate();
    EXPECT_EQ(S.Notifications, 1);
    S.Source->EndUpdate(); // unbalanced: ignored
    // The extra EndUpdate must not take the count to -1, or the next BeginUpdate would only bring
    // it back to 0 and its bracket would hold nothing back.
    EXPECT_EQ(S.Source->UpdateCount(), 0);
    S.Source->ClearItems();
    // Clearing two items outside any bracket adds one notification, not one for each item.
    EXPECT_EQ(S.Notifications, 2);
    EXPECT_EQ(S.Source->Count(), 0);
}

TEST(PlannerDataSource, LoadsRecordsThroughTheDefaultMap)
{
    auto Table = MakeAppointments();
    TRecordingSourceVo S;
    S.Source->ItemSourceParams()->SetDataSet(Table.get());
    TItemSourceFieldsMapVo* Map = S.Source->ItemSourceParams()->FieldsMap();
    Map->FillDefaultMapItems();
    // One entry for each of the eight fields of the table, in field order, which the two index
    // checks below rely on.
    ASSERT_EQ(Map->Count(), 8);
    EXPECT_EQ(Map->Items(2)->PropertyName(), QStringLiteral("StartTime"));
    EXPECT_EQ(Map->Items(7)->DataSetFieldName(), QStringLiteral("FillColor"));
    S.Source->LoadTimeItems();
    ASSERT_EQ(S.Source->Count(), 3);
    // Loaded items come from the storage, so they must not be written back to it, and the three of
    // them share one notification.
    EXPECT_TRUE(S.Calls.empty());
    EXPECT_EQ(S.Notifications, 1);
    const TPlannerDataItemVo* Standup = S.Source->Items(0);
    EXPECT_EQ(Standup->Title(), QStringLiteral("Standup"));
    EXPECT_EQ(Standup->StartTime(), At(2015, 1, 14, 9));
    EXPECT_EQ(Standup->EndTime(), At(2015, 1, 14, 9, 30));
    EXPECT_EQ(Standup->FillColor(), clRed);
    EXPECT_TRUE(VarSameValue(Standup->ItemID(), Variant(11)));
    EXPECT_EQ(S.Source->Items(1)->FillColor(), clDefault); // a Null field leaves the default
    EXPECT_TRUE(S.Source->Items(2)->AllDay());
    // Controls that stayed disabled after the load would keep everything bound to the table from
    // following it.
    EXPECT_FALSE(Table->ControlsDisabled());
}

TEST(PlannerDataSource, AClassPropertyInTheMapStopsTheLoadCleanly)
{
    auto Table = MakeAppointments();
    TRecordingSourceVo S;
    // The source now creates TLinkedItemVo for its items, so the load finds the Link property that
    // the map entry names.
    S.Source->SetTimePlanItemClass(TPlannerDataItemClassVo::Of<TLinkedItemVo>());
    S.Source->ItemSourceParams()->SetDataSet(Table.get());
    TItemSourceFieldsMapItemVo* Entry = S.Source->ItemSourceParams()->FieldsMap()->Add();
    Entry->SetPropertyName(QStringLiteral("Link"));
    // Title is an existing field, so the load fails on the type of the property and not on a
    // missing field.
    Entry->SetDataSetFieldName(QStringLiteral("Title"));
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { S.Source->LoadTimeItems(); }),
              QStringLiteral("TItemSourceFieldsMapItemVo.ReadValue: tkClass is not supported"));
    // The exception leaves from the middle of the load. The dataset's controls, the update bracket
    // and the half-filled item all have to be put back on that way out as well.
    EXPECT_FALSE(Table->ControlsDisabled());
    EXPECT_EQ(S.Source->UpdateCount(), 0);
    EXPECT_EQ(S.Source->Count(), 0);
    // BuildItems lists the published properties of the class, the class's own one included.
    TItemSourceFieldsMapVo Built(nullptr);
    Built.BuildItems(&TLinkedItemVo::staticMetaObject);
    // Nine inherited properties come first and Link follows at index 9. A new published property
    // in the base class changes both numbers.
    EXPECT_EQ(Built.Count(), 10);
    EXPECT_EQ(Built.Items(9)->PropertyName(), QStringLiteral("Link"));
}

TEST(PlannerDataSource, LoadsByPeriodOnlyWhatIsMissing)
{
    TRecordingSourceVo S;
    struct Load
    {
        TDateTime Start, Finish, Border;
        // The defaulted comparison goes member by member and lets the whole list of loads be
        // compared in one expectation.
        bool operator==(const Load&) const = default;
    };
    std::vector<Load> Loads;
    S.Source->OnLoadDataForPeriod = [&](TPlannerDataSourceVo*, TDateTime Start, TDateTime Finish, TDateTime Border,
                                        TDateTime& LoadedStart, TDateTime& LoadedFinish) {
        // The handler reports exactly the requested range as loaded. The source widens its loaded
        // range from these two output values, so they decide what later calls still ask for.
        Loads.push_back({Start, Finish, Border});
        LoadedStart = Start;
        LoadedFinish = Finish;
    };
    S.Source->EnsureDataForPeriod(At(2015, 1, 10), At(2015, 1, 17));
    EXPECT_TRUE(Loads.empty()); // everything counts as loaded until the process is reset
    S.Source->ResetAutoLoadProcess();
    EXPECT_FALSE(S.Source->AllItemsLoaded());
    // The first call finds nothing loaded and asks for 10 to 17 January with a border of 0. The
    // second, for 5 to 20, asks only for the missing ends, 5 to 10 and 17 to 20, each with the
    // border where it meets the loaded part. The third, 6 to 19, lies inside 5 to 20 and asks for
    // nothing.
    S.Source->EnsureDataForPeriod(At(2015, 1, 10), At(2015, 1, 17));
    S.Source->EnsureDataForPeriod(At(2015, 1, 5), At(2015, 1, 20));
    S.Source->EnsureDataForPeriod(At(2015, 1, 6), At(2015, 1, 19));
    EXPECT_EQ(Loads, (std::vector<Load>{{At(2015, 1, 10), At(2015, 1, 17), 0},
                                        {At(2015, 1, 5), At(2015, 1, 10), At(2015, 1, 10)},
                                        {At(2015, 1, 17), At(2015, 1, 20), At(2015, 1, 17)}}));
    EXPECT_EQ(S.Source->LoadedStartDate(), At(2015, 1, 5));
    EXPECT_EQ(S.Source->LoadedFinishDate(), At(2015, 1, 20));
}

TEST(PlannerDataSource, TheDefaultReaderFillsItemsFromTheDataset)
{
    auto Table = MakeAppointments();
    TRecordingSourceVo S;
    S.Source->ItemSourceParams()->SetDataSet(Table.get());
    S.Source->ItemSourceParams()->FieldsMap()->FillDefaultMapItems();
    S.Source->ResetAutoLoadProcess();
    // With no OnLoadDataForPeriod handler set, the source reads the dataset through the fields
    // map.
    S.Source->EnsureDataForPeriod(At(2015, 1, 12), At(2015, 1, 19));
    ASSERT_EQ(S.Source->Count(), 3);
    EXPECT_EQ(S.Source->Items(1)->Title(), QStringLiteral("Review"));
    EXPECT_EQ(S.Source->Items(1)->StartTime(), At(2015, 1, 14, 13));
    // One read of the dataset counts as everything, so the request for February below neither
    // reads again nor adds the three records twice.
    EXPECT_TRUE(S.Source->AllItemsLoaded());
    EXPECT_FALSE(Table->ControlsDisabled());
    S.Source->EnsureDataForPeriod(At(2015, 2, 1), At(2015, 2, 8));
    EXPECT_EQ(S.Source->Count(), 3);
}

TEST(PlannerDataSource, PeriodQueriesMatchAScanWhileItemsMove)
{
    TRecordingSourceVo S;
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 Random(7);
    const TDateTime Base = At(2015, 1, 1);
    // Times fall on quarter hours, 96 to a day. A draw of 100 gives 100 / 96 days, which is 2
    // January 01:00. The coarse grid makes equal start times likely.
    auto RandomTime = [&](int Days) { return Base + double(Random() % (Days * 96)) / 96; };
    // Without the bracket each of the 3000 fetches would send its own notification.
    S.Source->BeginUpdate();
    for (int I = 0; I < 3000; ++I) {
        const TDateTime Start = RandomTime(365);
        // Mostly short items, some of a month and one of a whole year.
        const double Length = I == 1500 ? 365 : (I % 50 == 0 ? 30 : double(1 + Random() % 16) / 24);
        // Item 1500 is tested first in the length above, because 1500 is also a multiple of 50 and
        // would otherwise last 30 days. The ordinary items last 1 to 16 hours.
        S.Fetch(QString::number(I), Start, Start + Length);
    }
    S.Source->EndUpdate();
    auto Check = [&](TDateTime From, TDateTime To) {
        std::vector<TPlannerDataItemVo*> Indexed;
        S.Source->ForEachItemInPeriod(From, To, [&](TPlannerDataItemVo* Item) { Indexed.push_back(Item); });
        std::vector<TPlannerDataItemVo*> Scanned;
        for (int I = 0; I < S.Source->Count(); ++I) {
            TPlannerDataItemVo* Item = S.Source->Items(I);
            // The period is open at both ends for touching items: one that ends exactly at From or
            // starts exactly at To is left out. One that began months before From still counts if
            // it ends after it, which is why the long items are in the set.
            if (Item->StartTime() < To && Item->EndTime() > From)
                Scanned.push_back(Item);
        }
        // This has to come before the sorts below, which order by pointer and destroy the order of
        // the query. Items with equal starts may come in either order.
        EXPECT_TRUE(std::is_sorted(Indexed.begin(), Indexed.end(),
                                   [](auto* A, auto* B) { return A->StartTime() < B->StartTime(); }));
        // Ordering both lists by pointer leaves only membership to compare. An item reported twice
        // or missed by the index still shows as a difference.
        std::sort(Indexed.begin(), Indexed.end());
        std::sort(Scanned.begin(), Scanned.end());
        EXPECT_EQ(Indexed, Scanned);
    };
    for (int Round = 0; Round < 30; ++Round) {
        const TDateTime From = RandomTime(365);
        Check(From, From + 7);
        // Move, stretch and delete some items between the queries.
        for (int K = 0; K < 40; ++K) {
            // The count is read anew for every draw because deletions shrink the list. Four
            // deletions in each of 30 rounds take 120 of 3000 items, so the divisor never reaches
            // zero.
            TPlannerDataItemVo* Item = S.Source->Items(int(Random() % unsigned(S.Source->Count())));
            if (K % 10 == 0) {
                S.Source->DeleteItem(Item);
            } else if (K % 2 == 0) {
                // Only the start is set here. The scan reads both times from the item itself, so
                // it stays a valid measure wherever the new start falls.
                Item->SetStartTime(RandomTime(365));
            } else {
                Item->SetEndTime(Item->EndTime() + 2);
            }
        }
    }
    // Next and prior starts, a start exactly at the boundary included.
    TPlannerDataItemVo* Exact = S.Fetch(QStringLiteral("exact"), At(2016, 3, 1), At(2016, 3, 1, 1));
    // All other items start in 2015, so this one has the latest start. That makes it the answer
    // here and leaves nothing to find one minute later.
    EXPECT_EQ(S.Source->FirstItemStartingAtOrAfter(At(2016, 3, 1)), Exact);
    EXPECT_EQ(S.Source->LastItemStartingBefore(At(2016, 3, 1, 0, 1)), Exact);
    // At or after includes the boundary and before excludes it, so an item starting exactly there
    // is found by one of the two queries and not by both.
    EXPECT_NE(S.Source->LastItemStartingBefore(At(2016, 3, 1)), Exact);
    EXPECT_EQ(S.Source->FirstItemStartingAtOrAfter(At(2016, 3, 1, 0, 1)), nullptr);
}

TEST(PlannerDataSource, ItemsGoWithTheSourceAndLooseOnesForgetIt)
{
    auto S = std::make_unique<TRecordingSourceVo>();
    QPointer<TPlannerDataItemVo> Listed(S->Fetch(QStringLiteral("A"), At(2015, 1, 14, 9), At(2015, 1, 14, 10)));
    std::unique_ptr<TPlannerDataItemVo> Copy(S->Source->CreateTmpPlannerItem());
    const int Before = S->Notifications;
    // Only the source is destroyed. The recorder around it lives on, so its notification count can
    // still be read.
    S->Source.reset();
    EXPECT_TRUE(Listed.isNull());
    // The copy belongs to the test and outlives the source, so it must not keep a pointer to it.
    EXPECT_EQ(Copy->Source(), nullptr);
    EXPECT_EQ(S->Notifications, Before); // nobody is told while the source goes
}

#include "PlannerDataSourceTest.moc"
