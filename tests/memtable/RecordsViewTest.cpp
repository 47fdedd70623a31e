// The records view: sort orders (Null ordering, stable ties, case), status filters, the events
// it sends, editing through view rows, the column aggregates, and — the main check — that a
// view kept current incrementally through random inserts, edits, deletes, moves and list
// changes always equals the view rebuilt from scratch, and that its events replay to the same
// rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "memtable/MemTableDataVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Checks a view in two independent ways: its rows against a list filtered and sorted afresh, and
// its events against Mirror, a plain list changed by nothing but those events. A view that shows
// the right rows but reports the wrong row number fails the second check.
class RecordsViewTest : public ::testing::Test
{
protected:
    // Column indexes, in the order in which the constructor builds the fields.
    enum Col { cId, cName, cAmount };

    RecordsViewTest()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Name"), ftWideString, 0, 20);
        S->BuildDataFieldForDef(QStringLiteral("Amount"), ftFloat, 0, 0);
        View.SetDataObject(&Data);
        // Recorded and replayed at once, while the view is in the state the event speaks of. The
        // -1 fills the old row, which only a move has.
        View.OnViewDataEvent = [this](TMemoryRecordVo* Rec, int Row, TRecordsListNotification Code) {
            Events.push_back({Code, Row, -1});
            Replay(Rec, Row, Code);
        };
        // NewRow counts in the list without the moved record, so the erase comes before the
        // insert. Moving row 0 to 2 in (a, b, c) leaves (b, c) and then gives (b, c, a).
        View.OnViewRecordMovedEvent = [this](TMemoryRecordVo* Rec, int OldRow, int NewRow) {
            Events.push_back({MovedCode, NewRow, OldRow});
            ASSERT_EQ(Mirror.at(std::size_t(OldRow)), Rec);
            Mirror.erase(Mirror.begin() + OldRow);
            Mirror.insert(Mirror.begin() + NewRow, Rec);
        };
    }

    TRecordsListVo* List() const { return Data.RecordsList(); }

    TMemoryRecordVo* Make(int Id, const Variant& Name, const Variant& Amount = Variant(0.0))
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cName, dvvValueVo, Name);
        Rec->SetDataValue(cAmount, dvvValueVo, Amount);
        return Rec;
    }
    // The returned pointer is the record now in the store; the tests use it to name a record
    // whatever row or position it has later.
    TMemoryRecordVo* Add(int Id, const Variant& Name, const Variant& Amount = Variant(0.0))
    {
        TMemoryRecordVo* Rec = Make(Id, Name, Amount);
        List()->AddRecord(Rec);
        return Rec;
    }
    // The change is wrapped in Edit and Post, so the view hears of one finished edit.
    void Edit(TMemoryRecordVo* Rec, int Column, const Variant& Value)
    {
        Rec->Edit();
        Rec->SetDataValue(Column, dvvValueVo, Value);
        Rec->Post();
    }

    //! The Ids of the visible rows.
    std::vector<int> Ids() const
    {
        std::vector<int> Result;
        for (int i = 0; i < View.Count(); ++i)
            Result.push_back(View.GetRec(i)->GetDataValue(cId, dvvValueVo).AsInteger());
        return Result;
    }

    // Events replayed onto a plain list of records must give the view's rows.
    void Replay(TMemoryRecordVo* Rec, int Row, TRecordsListNotification Code)
    {
        // Row is the place after an insert but the place before a delete, so a deleted record must
        // still be found at Row in the mirror. A plain change alters no row and is only checked
        // against it.
        switch (Code) {
        case rlnRecAddedVo: Mirror.insert(Mirror.begin() + Row, Rec); break;
        case rlnRecDeletedVo:
            ASSERT_EQ(Mirror.at(std::size_t(Row)), Rec);
            Mirror.erase(Mirror.begin() + Row);
            break;
        case rlnRecChangedVo: ASSERT_EQ(Mirror.at(std::size_t(Row)), Rec); break;
        case rlnListChangedVo:
            // A list change names no rows, so the mirror is reloaded from the view. This proves
            // nothing by itself; it gives the single events that follow a correct starting point.
            Mirror.clear();
            for (int i = 0; i < View.Count(); ++i)
                Mirror.push_back(View.GetRec(i));
            break;
        // Moves have their own hook, so any other code arriving here is an error.
        default: FAIL() << "unexpected view event " << int(Code);
        }
    }

    //! The rows the view must show, computed from scratch.
    std::vector<TMemoryRecordVo*> Expected(const std::function<bool(TMemoryRecordVo*)>& Filter = {}) const
    {
        std::vector<TMemoryRecordVo*> Result;
        for (int i = 0; i < List()->Count(); ++i) {
            TMemoryRecordVo* Rec = List()->Rec(i);
            // The status is asked first, then the filter. An empty Filter lets every record
            // through, which is what the default argument relies on.
            if (View.StatusFilter().Contains(Rec->UpdateStatus()) && (!Filter || Filter(Rec)))
                Result.push_back(Rec);
        }
        // With an empty sort order the comparison comes down to store positions, so the same sort
        // also serves the unsorted view.
        const TOrderByList* Order = View.OrderByList();
        std::sort(Result.begin(), Result.end(),
                  [Order](TMemoryRecordVo* A, TMemoryRecordVo* B) { return CompareRecordsByOrderVo(A, B, Order) < 0; });
        return Result;
    }
    std::vector<TMemoryRecordVo*> Rows() const
    {
        std::vector<TMemoryRecordVo*> Result;
        for (int i = 0; i < View.Count(); ++i)
            Result.push_back(View.GetRec(i));
        return Result;
    }
    // The assertions leave only this function when they fail; a caller that must stop as well has
    // to wrap the call in ASSERT_NO_FATAL_FAILURE.
    void ExpectConsistent(const std::function<bool(TMemoryRecordVo*)>& Filter = {})
    {
        // An empty text means that no broken rule was found; otherwise the text appears in the
        // failure message.
        ASSERT_EQ(View.CheckInvariants(), QString());
        ASSERT_EQ(List()->CheckInvariants(), QString());
        const std::vector<TMemoryRecordVo*> Want = Expected(Filter);
        ASSERT_EQ(Rows(), Want);
        ASSERT_EQ(Mirror, Want);
        // The sorted list holds all records of the store, including those that the filters hide
        // from the rows.
        ASSERT_EQ(View.GetSortedListItemCount(), List()->Count());
        for (int i = 0; i < View.Count(); ++i)
            ASSERT_EQ(View.IndexOfRec(View.GetRec(i)), i);
        // Looks up each stored record, visible or not, in three ways that must agree: its position
        // in the sorted list, the record found at that position, and the position its node
        // remembers.
        for (int i = 0; i < List()->Count(); ++i) {
            TMemoryRecordVo* Rec = List()->Rec(i);
            const int Pos = View.IndexOfSortedListRec(Rec);
            ASSERT_GE(Pos, 0);
            ASSERT_EQ(View.GetSortedListItem(Pos)->Rec(), Rec);
            ASSERT_EQ(View.NodeOfRecord(Rec)->InSortedListIndex(), Pos);
        }
        // Without a sort order this check is skipped. With one, neighbours must be strictly less,
        // since no two different records may compare as equal.
        if (!View.SortOrder().isEmpty()) {
            // The full list is in view order too.
            for (int i = 1; i < View.GetSortedListItemCount(); ++i)
                ASSERT_LT(CompareRecordsByOrderVo(View.GetSortedListItem(i - 1)->Rec(),
                                                  View.GetSortedListItem(i)->Rec(), View.OrderByList()),
                          0);
        }
    }

    // The move hook passes no code of its own, so this marker stands for it in Events. It must
    // differ from the codes that the data hook reports.
    static constexpr TRecordsListNotification MovedCode = TRecordsListNotification(100);
    struct Event
    {
        TRecordsListNotification Code;
        int Row;
        int OldRow;
        // Compares all three members, so whole event lists can be checked with EXPECT_EQ.
        bool operator==(const Event&) const = default;
    };

    // Declared before View and therefore destroyed after it, so the view goes away while its store
    // still exists.
    TMemTableDataVo Data;
    TRecordsViewVo View;
    std::vector<Event> Events;
    // Holds plain pointers and owns nothing; the records belong to the store.
    std::vector<TMemoryRecordVo*> Mirror;
};

TEST_F(RecordsViewTest, SortOrderDescendingWithTiesInStoreOrder)
{
    Add(1, Variant("b"));
    Add(2, Variant("a"));
    Add(3, Variant("b"));
    Add(4, Variant("c"));
    Add(5, Variant("a"));
    // The names read b, a, b, c, a: first c (4), then the b records 1 and 3, then the a records 2
    // and 5, each pair put in order by Id.
    View.SetSortOrder(QStringLiteral("Name DESC, Id"));
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 2, 5}));
    // With two direction words the item still sorts descending. No Id breaks the ties here, so 1
    // before 3 and 2 before 5 come from store order, which DESC does not reverse.
    View.SetSortOrder(QStringLiteral("Name DESC ASC"));
    EXPECT_EQ(Ids(), (std::vector<int>{4, 1, 3, 2, 5}));
    View.SetSortOrder(QStringLiteral("Name"));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 5, 1, 3, 4}));
    View.SetSortOrder(QString());
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    // A new order is reported as one list change without a record row, not as a series of moves.
    EXPECT_EQ(Events.back(), (Event{rlnListChangedVo, -1, -1}));

    // A bad text changes nothing.
    View.SetSortOrder(QStringLiteral("Id DESC"));
    // The throw has to come before the old order is given up; both the kept text and the kept rows
    // are checked.
    EXPECT_THROW(View.SetSortOrder(QStringLiteral("Id Nope")), Exception);
    EXPECT_EQ(View.SortOrder(), "Id DESC");
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 2, 1}));
}

TEST_F(RecordsViewTest, NullsSortFirstAscendingAndLastDescendingKeepingStoreOrder)
{
    const Variant Null = Variant::Null();
    // For "Name, Amount DESC" the Null names come first with 7.0 (6) before -1.0 (4), then "m"
    // with 7.0 (3) before 1.5 (1), then "z", where both amounts are Null and store order gives 2,
    // 5.
    const struct
    {
        const char* Order;
        std::vector<int> Ids;
    } Cases[] = {
        {"Amount", {2, 5, 4, 1, 3, 6}},    {"Amount DESC", {3, 6, 1, 4, 2, 5}},       {"Name", {4, 6, 1, 3, 2, 5}},
        {"Name DESC", {2, 5, 1, 3, 4, 6}}, {"Name, Amount DESC", {6, 4, 3, 1, 2, 5}},
    };
    Add(1, Variant("m"), Variant(1.5));
    Add(2, Variant("z"), Null);
    Add(3, Variant("m"), Variant(7.0));
    Add(4, Null, Variant(-1.0));
    Add(5, Variant("z"), Null);
    Add(6, Null, Variant(7.0));
    for (const auto& Case : Cases) {
        View.SetSortOrder(QString::fromUtf8(Case.Order));
        EXPECT_EQ(Ids(), Case.Ids) << Case.Order;
    }
    // The same through the caller's comparison instead of the extracted keys.
    View.SetUseSortKeys(false);
    // Counted to show that the hook was really called; the rows alone would look the same if the
    // keys had still been used.
    int Calls = 0;
    View.OnCompareRecords = [&Calls](TMemoryRecordVo* A, TMemoryRecordVo* B, TOrderByList* Order) {
        ++Calls;
        return CompareRecordsByOrderVo(A, B, Order);
    };
    for (const auto& Case : Cases) {
        View.SetSortOrder(QString::fromUtf8(Case.Order));
        EXPECT_EQ(Ids(), Case.Ids) << Case.Order;
    }
    EXPECT_GT(Calls, 0);
}

TEST_F(RecordsViewTest, CaseInsensitiveOrderFallsBackToStoreOrder)
{
    Add(1, Variant("abc"));
    Add(2, Variant("ABC"));
    Add(3, Variant("abd"));
    Add(4, Variant("abc"));
    View.SetSortOrder(QStringLiteral("Name DESC"));
    // With case, "ABC" sorts after "abc", so descending it comes first: 3, 2, then the equal
    // records 1 and 4.
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 1, 4}));
    // Changing the flag alone must sort again, without a new call of SetSortOrder. Now 1, 2 and 4
    // tie and return to store order.
    View.SetSortOrderCaseInsensitive(true);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_TRUE(View.OrderByList()->First()->CaseIns);
}

TEST_F(RecordsViewTest, StatusFilterHidesDeletedRecords)
{
    List()->SetCachedUpdates(true);
    for (int i = 1; i <= 4; ++i)
        Add(i, Variant("x"));
    // Settles the four inserts, so that the delete below meets a record already accepted. That
    // record stays in the store, marked as deleted, and the count remains 4.
    List()->MergeChangeLog();
    View.DeleteRecord(1);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(List()->Count(), 4);
    EXPECT_EQ(Events.back(), (Event{rlnRecDeletedVo, 1, -1}));

    // Turns the filter round: the record with Id 2, just gone from the rows, is now the only one
    // shown.
    View.SetStatusFilter(TUpdateStatusSet{usDeleted});
    EXPECT_EQ(Ids(), (std::vector<int>{2}));
    EXPECT_EQ(Events.back(), (Event{rlnListChangedVo, -1, -1}));
    View.SetStatusFilter(TUpdateStatusSet{usUnmodified, usModified, usInserted});
    // The filter hides deleted records again by now, so the revert makes Id 2 visible and the view
    // reports an added row, although nothing was added to the store.
    List()->Rec(1)->RevertRecord();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Events.back(), (Event{rlnRecAddedVo, 1, -1}));
}

TEST_F(RecordsViewTest, EditThatMovesARowSendsMovedThenChanged)
{
    Add(1, Variant("a"));
    Add(2, Variant("b"));
    Add(3, Variant("c"));
    View.SetSortOrder(QStringLiteral("Name"));
    Events.clear();
    Edit(List()->Rec(0), cName, Variant("d"));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 1}));
    // The move comes first because the change names the row after it: the record goes from 0 to 2
    // and is then reported as changed at 2.
    EXPECT_EQ(Events, (std::vector<Event>{{MovedCode, 2, 0}, {rlnRecChangedVo, 2, -1}}));
    Events.clear();
    Edit(List()->Rec(1), cAmount, Variant(5.0)); // the order is not touched
    // Store position 1 holds Id 2, which the earlier move brought to row 0; events count in view
    // rows.
    EXPECT_EQ(Events, (std::vector<Event>{{rlnRecChangedVo, 0, -1}}));
}

TEST_F(RecordsViewTest, RecordFilterHookDecidesAfterTheStatus)
{
    View.OnFilterRecord = [](TMemoryRecordVo* Rec, int) {
        return Rec->GetDataValue(cAmount, dvvValueVo).AsDouble() > 0;
    };
    Add(1, Variant("a"), Variant(1.0));
    Add(2, Variant("b"), Variant(0.0));
    Add(3, Variant("c"), Variant(2.0));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    Events.clear();
    Edit(List()->Rec(1), cAmount, Variant(4.0));  // becomes visible
    Edit(List()->Rec(0), cAmount, Variant(-4.0)); // becomes hidden
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
    // The rows were 1, 3. Id 2 comes in between them at row 1, then Id 1 leaves from row 0, so
    // each event counts in the rows as they are at that moment.
    EXPECT_EQ(Events, (std::vector<Event>{{rlnRecAddedVo, 1, -1}, {rlnRecDeletedVo, 0, -1}}));
    // A hidden record has no row, although it is still in the store.
    EXPECT_EQ(View.IndexOfRec(List()->Rec(0)), -1);
}

TEST_F(RecordsViewTest, PrefilteredListGivesTheCandidatesInItsOrder)
{
    for (int i = 1; i <= 5; ++i)
        Add(i, Variant("x"));
    // These are Ids 5, 2, 4 and once more 2. The order differs from the store's and one record
    // occurs twice, and the second occurrence must not give a second row.
    std::vector<TMemoryRecordVo*> Candidates{List()->Rec(4), List()->Rec(1), List()->Rec(3), List()->Rec(1)};
    View.OnGetPrefilteredList = [&Candidates]() { return &Candidates; };
    View.RefreshFilteredRecsList(true);
    EXPECT_EQ(Ids(), (std::vector<int>{5, 2, 4}));
    // The candidates limit the rows only; the full list keeps all five records.
    EXPECT_EQ(View.GetSortedListItemCount(), 5);
    // A sort order overrides the order of the candidates but brings no other record in.
    View.SetSortOrder(QStringLiteral("Id"));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 5}));
}

TEST_F(RecordsViewTest, EditingThroughViewRows)
{
    Add(1, Variant("b"));
    Add(2, Variant("a"));
    View.SetSortOrder(QStringLiteral("Name"));   // rows: 2, 1
    View.InsertRecord(1, Make(3, Variant("c"))); // before the record shown at row 1 (Id 1, store 0)
    EXPECT_EQ(List()->Rec(0)->GetDataValue(cId, dvvValueVo).AsInteger(), 3);
    // A row past the end appends to the store, here at position 3. The name "0" still makes it the
    // first row, so store place and view row are independent.
    View.InsertRecord(99, Make(4, Variant("0")));
    EXPECT_EQ(List()->Rec(3)->GetDataValue(cId, dvvValueVo).AsInteger(), 4);
    EXPECT_EQ(Ids(), (std::vector<int>{4, 2, 1, 3}));
    // Row 0 is Id 4. Its new name sends it to the last row, so the value has to be read back at
    // row 3.
    View.SetValue(0, cName, Variant("z"));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(View.GetValue(3, cName).AsString(), "z");
    View.DeleteRecord(0);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
    // Three rows are left, numbered 0 to 2, so 3 is the first row out of range.
    EXPECT_THROW(View.GetRec(3), EListError);
}

TEST_F(RecordsViewTest, ListChangesRebuildTheView)
{
    // The names run against the Ids: Id 0 gets "n5" and Id 5 gets "n0". Sorting the store by name
    // therefore turns it round.
    for (int i = 0; i < 6; ++i)
        Add(i, Variant(QStringLiteral("n%1").arg(5 - i)));
    View.SetSortOrder(QStringLiteral("Id DESC"));
    Events.clear();
    List()->DeleteRecords({{1, 2}});
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 0}));
    List()->SortData(
        [](TMemoryRecordVo* A, TMemoryRecordVo* B, void*) {
            return QString::compare(A->GetDataValue(cName, dvvValueVo).AsString(),
                                    B->GetDataValue(cName, dvvValueVo).AsString());
        },
        nullptr);
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 0})); // the view keeps its own order
    View.SetSortOrder(QString());
    EXPECT_EQ(Ids(), (std::vector<int>{5, 4, 3, 0})); // now the store's (by name)
    List()->Clear();
    EXPECT_EQ(View.Count(), 0);
    // Deleting a block, sorting the store, changing the order and clearing are each reported as a
    // whole, without events for single rows.
    for (const Event& E : Events)
        EXPECT_EQ(E.Code, rlnListChangedVo);
}

TEST_F(RecordsViewTest, ChangesWhileFilteringIsDisabledRebuildOnEnable)
{
    for (int i = 0; i < 4; ++i)
        Add(i, Variant("x"));
    View.SetSortOrder(QStringLiteral("Id DESC"));
    View.InstantDisableFilter();
    Add(10, Variant("y"));
    List()->DeleteRecord(0);
    // Traced through the store: 0, 1, 2, 3, 10 loses Id 0, then the move turns 1, 2, 3, 10 into 2,
    // 3, 1, 10. None of this is required to show in the rows yet.
    List()->Move(0, 2);
    // While filtering is off the rows may be out of date, so the count has only an upper limit.
    // What they must not hold is a record that has left the store, which Attached checks.
    EXPECT_LE(View.Count(), 4);
    for (int i = 0; i < View.Count(); ++i)
        EXPECT_TRUE(View.GetRec(i)->Attached());
    View.InstantEnableFilter();
    EXPECT_EQ(Ids(), (std::vector<int>{10, 3, 2, 1}));
    ExpectConsistent();
}

TEST_F(RecordsViewTest, ViewOfADestroyedStoreIsEmpty)
{
    // Held by pointer so that the store can be destroyed while the view still exists.
    auto Store = std::make_unique<TMemTableDataVo>();
    Store->DataStruct()->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
    TRecordsViewVo Other;
    Other.SetDataObject(Store.get());
    TMemoryRecordVo* Rec = Store->RecordsList()->NewRecord();
    Store->RecordsList()->AddRecord(Rec);
    EXPECT_EQ(Other.Count(), 1);
    // The view must let go of its rows here, since their records go with the store.
    Store.reset();
    EXPECT_EQ(Other.Count(), 0);
    EXPECT_EQ(Other.GetSortedListItemCount(), 0);
}

TEST_F(RecordsViewTest, ColumnAggregatesOverVisibleRows)
{
    const Variant Null = Variant::Null();
    Add(1, Variant("a"), Variant(3.0));
    Add(2, Variant("b"), Null);
    Add(3, Variant("c"), Variant(6.0));
    // AVG is 9.0 over all three rows, so the Null counts in the divisor, while COUNT of the field
    // skips it and gives 2. COUNT of "*" counts rows. Field and function names are found in any
    // case, and MAX works on texts too.
    const struct
    {
        const char* Field;
        const char* Func;
        Variant Expected;
    } Cases[] = {
        {"Amount", "SUM", Variant(9.0)}, {"Amount", "AVG", Variant(3.0)}, {"Amount", "COUNT", Variant(2)},
        {"amount", "min", Variant(3.0)}, {"Amount", "MAX", Variant(6.0)}, {"*", "COUNT", Variant(3)},
        {"Name", "MAX", Variant("c")},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(View.CalcAggrFieldFunc(QString::fromUtf8(Case.Field), QString::fromUtf8(Case.Func)), Case.Expected)
            << Case.Field << " " << Case.Func;

    Edit(List()->Rec(0), cAmount, Null);
    Edit(List()->Rec(2), cAmount, Null);
    // With nothing but Null left, MIN has no value to give and returns Null, while SUM still
    // returns 0.
    EXPECT_TRUE(View.CalcAggrFieldFunc(QStringLiteral("Amount"), QStringLiteral("MIN")).IsNull());
    EXPECT_EQ(View.CalcAggrFieldFunc(QStringLiteral("Amount"), QStringLiteral("SUM")), Variant(0));
    // FAIL is reached only if the call does not throw. Catching the exception by hand allows its
    // message to be checked, which EXPECT_THROW does not.
    try {
        View.CalcAggrFieldFunc(QStringLiteral("Nope"), QStringLiteral("SUM"));
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Invalid field name: Nope");
    }
    try {
        View.CalcAggrFieldFunc(QStringLiteral("Amount"), QStringLiteral("MEDIAN"));
        FAIL();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Unsupported aggrigate function: MEDIAN");
    }
    View.SetStatusFilter(TUpdateStatusSet{usDeleted});
    // With no rows there is nothing to divide by, so AVG must answer Null.
    EXPECT_TRUE(View.CalcAggrFieldFunc(QStringLiteral("Amount"), QStringLiteral("AVG")).IsNull()); // no rows
}

TEST_F(RecordsViewTest, TreeModeShowsTheTreesRows)
{
    TMemTableDataVo Store;
    Store.DataStruct()->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
    Store.DataStruct()->BuildDataFieldForDef(QStringLiteral("ParentId"), ftInteger, 0, 0);
    auto AddNode = [&Store](int Id, const Variant& Parent) {
        TMemoryRecordVo* Rec = Store.RecordsList()->NewRecord();
        Rec->SetDataValue(0, dvvValueVo, Variant(Id));
        Rec->SetDataValue(1, dvvValueVo, Parent);
        Store.RecordsList()->AddRecord(Rec);
        return Rec;
    };
    TRecordsViewVo Tree;
    Tree.SetDataObject(&Store);
    int ListChanges = 0;
    Tree.OnViewDataEvent = [&ListChanges](TMemoryRecordVo*, int, TRecordsListNotification Code) {
        ListChanges += Code == rlnListChangedVo;
    };
    AddNode(1, Variant::Null());
    AddNode(2, Variant(1));
    AddNode(3, Variant(1));
    TMemoryRecordVo* Four = AddNode(4, Variant::Null());
    AddNode(5, Variant(2));
    // The key and parent fields are named before tree mode is switched on, so the tree can be
    // built from them at once.
    Tree.SetTreeViewKeyFieldName(QStringLiteral("Id"));
    Tree.SetTreeViewRefParentFieldName(QStringLiteral("ParentId"));
    Tree.SetViewAsTreeList(true);
    auto RowIds = [&Tree]() {
        std::vector<int> Result;
        for (int i = 0; i < Tree.Count(); ++i)
            Result.push_back(Tree.GetRec(i)->GetDataValue(0, dvvValueVo).AsInteger());
        return Result;
    };
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 4})); // collapsed top-level nodes
    // Counts the nodes inside collapsed branches too, unlike the row count of 2.
    EXPECT_EQ(Tree.AccountableItemsCount(), 5);
    EXPECT_EQ(Tree.IndexOfRec(Four), 1);
    Tree.GetRecordView(0)->SetNodeExpanded(true);
    // Only Id 1 was opened. Its child 2 is still collapsed, so Id 5 below it stays hidden.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Tree.GetRecordView(1)->NodeLevel(), 2);

    ListChanges = 0;
    // The parent, Id 4, is collapsed: the rows stay the same, the node count grows to 6, and a
    // list change is still reported.
    AddNode(6, Variant(4));
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Tree.AccountableItemsCount(), 6);
    EXPECT_GT(ListChanges, 0);
    // Aggregates run over the visible rows, so the two hidden nodes are not counted.
    EXPECT_EQ(Tree.CalcAggrFieldFunc(QStringLiteral("*"), QStringLiteral("COUNT")), Variant(4));

    // In tree mode a record is inserted after the one shown in the row above.
    TMemoryRecordVo* Seven = Store.RecordsList()->NewRecord();
    Seven->SetDataValue(0, dvvValueVo, Variant(7));
    Seven->SetDataValue(1, dvvValueVo, Variant(1));
    Tree.InsertRecord(2, Seven); // row 1 shows Id 2, store position 1
    EXPECT_EQ(Seven->Index(), 2);

    Tree.SetViewAsTreeList(false);
    // Back in store order, Id 7 stands right after Id 2, which confirms where the tree insert put
    // it.
    EXPECT_EQ(RowIds(), (std::vector<int>{1, 2, 7, 3, 4, 5, 6}));
}

// The view's own nodes carry no tree state: outside tree mode they answer as free nodes, in
// tree mode the rows are the tree's nodes; both kinds keep a lookup buffer and the update lock.
TEST_F(RecordsViewTest, ViewNodesAndTreeNodesBothServeAsRows)
{
    TMemTableDataVo Store;
    Store.DataStruct()->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
    Store.DataStruct()->BuildDataFieldForDef(QStringLiteral("ParentId"), ftInteger, 0, 0);
    for (const auto& [Id, Parent] : {std::pair{1, Variant::Null()}, {2, Variant(1)}, {3, Variant(1)}}) {
        TMemoryRecordVo* Rec = Store.RecordsList()->NewRecord();
        Rec->SetDataValue(0, dvvValueVo, Variant(Id));
        Rec->SetDataValue(1, dvvValueVo, Parent);
        Store.RecordsList()->AddRecord(Rec);
    }
    TRecordsViewVo Tree;
    Tree.SetDataObject(&Store);
    Tree.SetTreeViewKeyFieldName(QStringLiteral("Id"));
    Tree.SetTreeViewRefParentFieldName(QStringLiteral("ParentId"));
    // Written for exactly three rows, a parent in row 0 and its two children in rows 1 and 2, so
    // in tree mode the parent must be expanded before the call.
    auto ExpectNodeApi = [&Tree](bool TreeMode) {
        for (int Row = 0; Row < Tree.Count(); ++Row) {
            TMemRecViewVo* Node = Tree.GetRecordView(Row);
            SCOPED_TRACE(Row);
            EXPECT_EQ(Node->Rec(), Tree.GetRec(Row));
            EXPECT_EQ(Node->NodeOwner() != nullptr, TreeMode);
            const bool Child = TreeMode && Row > 0;
            EXPECT_EQ(Node->NodeParent(), Child ? Tree.GetRecordView(0) : nullptr);
            EXPECT_EQ(Node->NodeLevel(), TreeMode ? (Child ? 2 : 1) : 0);
            // A child's index counts among its siblings, so row 2 has index 1; a node outside a
            // tree answers -1.
            EXPECT_EQ(Node->NodeIndex(), TreeMode ? (Child ? Row - 1 : 0) : -1);
            EXPECT_EQ(Node->NodesCount(), TreeMode && Row == 0 ? 2 : 0);
            EXPECT_TRUE(Node->NodeVisible());
            // Written through one lookup of the node and read through another, which shows that
            // the buffer belongs to the row's node and is not a copy.
            Node->LookupBuffer().resize(2, Variant::Null());
            Node->LookupBuffer()[1] = Variant(Row);
            EXPECT_EQ(Tree.GetRecordView(Row)->LookupBuffer()[1].AsInteger(), Row);
            Node->SetLockUpdate(true);
            EXPECT_TRUE(Node->LockUpdate());
            // Unlocked again, so that the later steps find the node as it was.
            Node->SetLockUpdate(false);
        }
    };

    ExpectNodeApi(false);
    EXPECT_EQ(Tree.GetRecordView(0)->RecordsView(), &Tree);
    TMemRecViewVo* Free = Tree.GetRecordView(0);
    Free->SetNodeExpanded(true); // a free node has no tree to tell
    EXPECT_TRUE(Free->NodeExpanded());
    EXPECT_EQ(Tree.Count(), 3);

    Tree.SetViewAsTreeList(true);
    // A new tree starts collapsed, whatever was set on the free node before, so the parent has to
    // be opened to give three rows.
    Tree.GetRecordView(0)->SetNodeExpanded(true);
    ASSERT_EQ(Tree.Count(), 3);
    ExpectNodeApi(true);
    EXPECT_EQ(Tree.GetRecordView(1)->NodeParent()->Items(1), Tree.GetRecordView(2));

    Tree.SetViewAsTreeList(false);
    ASSERT_EQ(Tree.Count(), 3);
    ExpectNodeApi(false);
    Tree.SetViewAsTreeList(true);
    EXPECT_EQ(Tree.Count(), 1); // a new tree, collapsed
    // The nodes of the new tree are fresh: the buffer that was resized to 2 in the earlier tree is
    // not carried over.
    EXPECT_EQ(Tree.GetRecordView(0)->LookupBuffer().size(), 0u);
}

// --- Random runs against a rebuild ------------------------------------------------------------------

struct RandomRunCase
{
    const char* Name;
    const char* Order;
    bool CachedUpdates;
    // If false, the keys are switched off and the comparison hook does the sorting.
    bool UseKeys;
    bool Filtered;
};

// Google Test finds this by its name and uses it to print the parameter; otherwise it would show
// the raw bytes of the struct.
void PrintTo(const RandomRunCase& Case, std::ostream* os)
{
    *os << Case.Name;
}

// Adds the parameter to the fixture, so the random run uses the same hooks, mirror and checks as
// the single tests.
class RecordsViewRandomTest : public RecordsViewTest, public ::testing::WithParamInterface<RandomRunCase>
{
};

TEST_P(RecordsViewRandomTest, IncrementalViewEqualsARebuild)
{
    const RandomRunCase& Case = GetParam();
    // Stays empty in the unfiltered cases, which ExpectConsistent takes as letting every record
    // through.
    std::function<bool(TMemoryRecordVo*)> Filter;
    // Changed now and then, with a refresh of the view (which keeps its nodes and full list).
    double MinAmount = 2;
    if (Case.Filtered) {
        // MinAmount is captured by reference, so the view's copy of the filter and the one used
        // for checking see a new limit at the same moment.
        Filter = [&MinAmount](TMemoryRecordVo* Rec) {
            const Variant V = Rec->GetDataValue(cAmount, dvvValueVo);
            return V.IsNull() || V.AsDouble() >= MinAmount;
        };
        View.OnFilterRecord = [Filter](TMemoryRecordVo* Rec, int) { return Filter(Rec); };
    }
    if (!Case.UseKeys) {
        View.SetUseSortKeys(false);
        View.OnCompareRecords = [](TMemoryRecordVo* A, TMemoryRecordVo* B, TOrderByList* Order) {
            return CompareRecordsByOrderVo(A, B, Order);
        };
    }
    List()->SetCachedUpdates(Case.CachedUpdates);
    View.SetSortOrder(QString::fromUtf8(Case.Order));
    // Loads the mirror by hand after the setup, so the run starts with mirror and view in step.
    Replay(nullptr, -1, rlnListChangedVo);

    std::mt19937 Rng(11);
    auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
    // Few values on purpose: five names and an occasional Null make ties frequent, and ties are
    // where a wrongly placed row shows.
    auto RandomName = [&]() { return Pick(8) == 0 ? Variant::Null() : Variant(QStringLiteral("n%1").arg(Pick(5))); };
    auto RandomAmount = [&]() { return Pick(8) == 0 ? Variant::Null() : Variant(double(Pick(5))); };
    int NextId = 0;
    for (int Step = 0; Step < 500; ++Step) {
        const int Count = List()->Count();
        // Below four records the step always adds, so Some is set and Count is above zero wherever
        // the other operations need them.
        const int Op = Count < 4 ? 0 : Pick(10);
        TMemoryRecordVo* Some = Count ? List()->Rec(Pick(Count)) : nullptr;
        switch (Op) {
        case 0:
        case 1: Add(NextId++, RandomName(), RandomAmount()); break;
        case 2: List()->InsertRecord(Pick(Count + 1), Make(NextId++, RandomName(), RandomAmount())); break;
        case 3:
            // With cached updates a deleted record can stay in the store and be picked again, so
            // it is not deleted a second time.
            if (Some->UpdateStatus() != usDeleted)
                List()->DeleteRecord(Some->Index());
            break;
        case 4:
        case 5:
            if (Pick(2))
                Edit(Some, cName, RandomName());
            else
                Edit(Some, cAmount, RandomAmount());
            break;
        // Changes the value by store position in a single call, a second way to edit besides Edit
        // and Post.
        case 6: List()->SetValue(Some->Index(), cAmount, RandomAmount()); break;
        case 7: List()->Move(Some->Index(), Pick(Count)); break;
        case 8:
            // With cached updates half of these steps revert and an eighth delete for good;
            // without them the first test fails at once and a quarter delete. The remaining steps
            // change nothing.
            if (Case.CachedUpdates && Pick(2))
                Some->RevertRecord();
            else if (Pick(4) == 0)
                List()->PersistDeleteRecord(Some->Index());
            break;
        case 9:
            // Rare, about one step in a hundred, so the store has time to build up changes between
            // these larger operations.
            if (Pick(10) == 0) {
                if (Case.CachedUpdates)
                    List()->CancelUpdates();
                else
                    List()->DeleteRecords({{0, 0}});
            }
            break;
        }
        // Wrapped so that a failure inside the check also ends the run, at the very step and
        // operation that broke the view.
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent(Filter)) << Case.Name << " step " << Step << " op " << Op;
        // Twenty times per run the limit switches between 2 and 3, which hides or shows the
        // records with amount 2. In the unfiltered cases the refresh must leave the rows as they
        // were.
        if (Step % 25 == 24) {
            MinAmount = MinAmount == 2 ? 3 : 2;
            View.RefreshFilteredRecsList(true);
            ASSERT_NO_FATAL_FAILURE(ExpectConsistent(Filter)) << Case.Name << " refresh at step " << Step;
        }
    }
}

// The cases cross the two ways of sorting, by keys and by hook, with cached and direct updates,
// with and without a filter, and with an empty order.
INSTANTIATE_TEST_SUITE_P(Orders, RecordsViewRandomTest,
                         ::testing::Values(RandomRunCase{"Unsorted", "", false, true, false},
                                           RandomRunCase{"TextKeys", "Name DESC", false, true, false},
                                           RandomRunCase{"NumberAndText", "Amount, Name DESC", true, true, true},
                                           RandomRunCase{"Hook", "Name, Amount DESC", true, false, false},
                                           RandomRunCase{"HookFiltered", "Amount DESC", false, false, true},
                                           RandomRunCase{"CachedUnsorted", "", true, true, true}),
                         [](const ::testing::TestParamInfo<RandomRunCase>& Info) {
                             // Becomes the last part of the test's name, so each Name has to be
                             // unique and free of spaces and punctuation.
                             return std::string(Info.param.Name);
                         });

} // namespace
