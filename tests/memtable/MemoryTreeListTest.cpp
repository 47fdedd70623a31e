// The memory tree over a real store: building from key and parent columns, the shown,
// accountable and flat lists, following inserts, edits, deletes and reverts incrementally,
// refusing loops and too-deep records before the store changes, filtering and sorting.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <random>

#include "memtable/MemTableDataVo.h"
#include "memtable/MemoryTreeListVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

namespace vorlane::test {
namespace {

// A store with Id, Parent, Name and a second key part (Grp, PGrp), plus the host side of the
// view: it passes every store notification to the tree, as the records view does in tree mode.
class MemoryTreeListTest : public ::testing::Test, public IMemoryTreeListHostVo
{
protected:
    // These numbers are used as field indexes, so their order must match the order in which the
    // constructor builds the fields.
    enum Col { cId, cParent, cName, cGrp, cPGrp };

    MemoryTreeListTest()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Parent"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Name"), ftString, 0, 20);
        S->BuildDataFieldForDef(QStringLiteral("Grp"), ftString, 0, 5);
        S->BuildDataFieldForDef(QStringLiteral("PGrp"), ftString, 0, 5);
        Tree = std::make_unique<TMemoryTreeListVo>(this);
        Tree->SetKeyFields({cId}, {cParent});
        Tree->SetFullBuildCheck(true);
        // A refusal raised in DataEvent passes through this callback into the store call that sent
        // the notification; that is how a looping or too-deep record is kept out of the store.
        // With Following off the same data is accepted.
        Listener.OnDataEvent = [this](TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code) {
            if (Following)
                Tree->DataEvent(Rec, Index, Code);
        };
        Listener.OnRecordMoved = [this](TMemoryRecordVo* Rec, int OldIndex, int NewIndex) {
            if (Following)
                Tree->RecordMoved(Rec, OldIndex, NewIndex);
        };
        Listener.SetDataObject(&Data);
    }

    // --- The host ------------------------------------------------------------------------------
    TRecordsListVo* TreeRecordsList() const override { return Data.RecordsList(); }
    bool TreeRecordInFilter(TMemoryRecordVo* Rec) override
    {
        // Tested before the filter, so a test's Filter is never called with a record marked
        // deleted.
        if (Rec->UpdateStatus() == usDeleted)
            return false;
        return !Filter || Filter(Rec);
    }
    int TreeCompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* Order) override
    {
        return CompareRecordsByOrderVo(Rec1, Rec2, Order);
    }
    bool TreeSortOrderCaseInsensitive() const override { return false; }
    //! Only "Name DESC" is understood, as an order-parsing hook of the view would.
    TCompareTreeNodesFuncVo TreeNodeComparer(const QString& Text) override
    {
        // The empty function means that there is no comparer for this text; the tree then has to
        // sort by field names, or leave the order alone as SortByFields does.
        if (Text != QStringLiteral("Name DESC"))
            return {};
        // The casts rely on each node of this tree being a TMemRecViewVo. Y is compared with X,
        // which gives the descending order.
        return [](TBaseTreeNodeVo* X, TBaseTreeNodeVo* Y, void*) {
            return static_cast<TMemRecViewVo*>(Y)
                ->Rec()
                ->GetDataValue(cName, dvvValueVo)
                .AsString()
                .compare(static_cast<TMemRecViewVo*>(X)->Rec()->GetDataValue(cName, dvvValueVo).AsString());
        };
    }
    void TreeDataChanged() override { ++DataChangedCount; }

    // --- Store helpers ---------------------------------------------------------------------------
    TRecordsListVo* List() const { return Data.RecordsList(); }

    //! Parent 0 stands for Null.
    TMemoryRecordVo* Add(int Id, int Parent, const QString& Name = QString(), int At = -1)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cParent, dvvValueVo, Parent ? Variant(Parent) : Variant::Null());
        Rec->SetDataValue(cName, dvvValueVo, Variant(Name.isEmpty() ? QString::number(Id) : Name));
        try {
            if (At < 0)
                List()->AddRecord(Rec);
            else
                List()->InsertRecord(At, Rec);
        } catch (...) {
            // A refused record was not taken into the list, so it still belongs to this helper and
            // has to be freed before the error goes on to the test.
            delete Rec;
            throw;
        }
        return Rec;
    }

    // A linear search that also finds records marked deleted, as long as the store keeps them.
    // When Ids repeat, the first one in store order is returned.
    TMemoryRecordVo* Find(int Id) const
    {
        for (int i = 0; i < List()->Count(); ++i)
            if (List()->GetValue(i, cId).AsInteger() == Id)
                return List()->Rec(i);
        return nullptr;
    }

    //! Posts a new parent (0: Null) for the record with that Id; a refused post is cancelled.
    void SetParent(int Id, int Parent)
    {
        TMemoryRecordVo* Rec = Find(Id);
        Rec->Edit();
        Rec->SetDataValue(cParent, dvvValueVo, Parent ? Variant(Parent) : Variant::Null());
        try {
            Rec->Post();
        } catch (...) {
            // Cancel drops the edited values, so after a refusal the record shows its former
            // parent again; the loop tests read that value.
            Rec->Cancel();
            throw;
        }
    }

    void SetValue(int Id, int Column, const Variant& Value)
    {
        TMemoryRecordVo* Rec = Find(Id);
        Rec->Edit();
        Rec->SetDataValue(Column, dvvValueVo, Value);
        Rec->Post();
    }

    TMemRecViewVo* Node(int Id) const { return Tree->GetNode(nullptr, Find(Id)); }

    // --- Views of the tree -------------------------------------------------------------------------
    static QString Row(TMemRecViewVo* Node)
    {
        // One dot for each level below the first: a node on level 3 with Id 4 reads "..4".
        return QString(Node->NodeLevel() - 1, QLatin1Char('.')) + Node->Rec()->GetDataValue(cId, dvvValueVo).AsString();
    }
    // The three lists differ in what they leave out. Shown has the rows that pass the filter and
    // whose ancestors are expanded, Accountable ignores the expansion, and Flat ignores the filter
    // as well.
    QString Shown() const
    {
        QStringList Rows;
        for (int i = 0; i < Tree->GetVisibleExpandedCount(); ++i)
            Rows << Row(Tree->GetVisibleExpandedItem(i));
        return Rows.join(QLatin1Char(' '));
    }
    QString Accountable() const
    {
        QStringList Rows;
        for (int i = 0; i < Tree->GetAccountableCount(); ++i)
            Rows << Row(Tree->GetAccountableItem(i));
        return Rows.join(QLatin1Char(' '));
    }
    QString Flat() const
    {
        QStringList Rows;
        for (int i = 0; i < Tree->GetFlatListCount(); ++i)
            Rows << Row(Tree->GetFlatListItem(i));
        return Rows.join(QLatin1Char(' '));
    }
    //! The whole tree, expanded or not.
    QString All() const { return Flat(); }

    //! Every record not marked deleted has exactly one node, the flat list numbers its nodes,
    //! and every node sits under the holder of its reference (or on the top level).
    bool InStep() const
    {
        if (!Tree->CheckInvariants().isEmpty())
            return false;
        int Live = 0;
        for (int i = 0; i < List()->Count(); ++i) {
            TMemoryRecordVo* Rec = List()->Rec(i);
            if (Rec->UpdateStatus() == usDeleted) {
                if (Tree->GetNode(nullptr, Rec))
                    return false;
                continue;
            }
            ++Live;
            TMemRecViewVo* N = Tree->GetNode(nullptr, Rec);
            if (!N || N->Rec() != Rec)
                return false;
        }
        // Every live record has been found to have its own node, so equal counts leave no room for
        // a node whose record is gone.
        if (Tree->GetFlatListCount() != Live)
            return false;
        for (int i = 0; i < Live; ++i)
            if (Tree->GetFlatListItem(i)->InSortedListIndex() != i)
                return false;
        return true;
    }

    void ExpandAll() { Tree->Expand(nullptr, true); }

    // Declared before the listener and the tree, so it is destroyed after them; both refer to the
    // store.
    TMemTableDataVo Data;
    TRecordsListNotificatorVo Listener;
    std::unique_ptr<TMemoryTreeListVo> Tree;
    // The tree cannot see an assignment here, so call RefreshFilteredRecsTreeList after changing
    // it.
    std::function<bool(TMemoryRecordVo*)> Filter;
    // Switched off, the store fills without the tree seeing it, and RebuildTree has to be called
    // before the tree is looked at.
    bool Following = true;
    int DataChangedCount = 0;
};

// 1(2(4) 3) 5
class MemoryTreeListSmall : public MemoryTreeListTest
{
protected:
    void SetUp() override
    {
        Add(1, 0);
        Add(2, 1);
        Add(3, 1);
        // Stored after 3 but listed before it: the lists run in pre-order, so 4 follows its parent
        // 2.
        Add(4, 2);
        Add(5, 0);
    }
};

TEST_F(MemoryTreeListSmall, ListsFollowExpandAndCollapse)
{
    EXPECT_EQ(Shown(), QStringLiteral("1 5"));
    EXPECT_EQ(Accountable(), QStringLiteral("1 .2 ..4 .3 5"));
    EXPECT_EQ(Flat(), QStringLiteral("1 .2 ..4 .3 5"));

    Tree->Expand(Node(1), false);
    EXPECT_EQ(Shown(), QStringLiteral("1 .2 .3 5"));
    Tree->Expand(Node(2), false);
    EXPECT_EQ(Shown(), QStringLiteral("1 .2 ..4 .3 5"));
    EXPECT_EQ(Tree->IndexOfVisibleExpandedNode(Node(3)), 3);
    Tree->Collapse(Node(1), false);
    EXPECT_EQ(Shown(), QStringLiteral("1 5"));
    // Row numbers count shown rows only. 4 sits in a collapsed branch and has none, while 5 moves
    // up from row 4 to row 1.
    EXPECT_EQ(Tree->IndexOfVisibleExpandedNode(Node(4)), -1);
    EXPECT_EQ(Tree->IndexOfVisibleExpandedNode(Node(5)), 1);
    // Collapsing hides rows, never the records aggregates run over.
    EXPECT_EQ(Accountable(), QStringLiteral("1 .2 ..4 .3 5"));
    EXPECT_EQ(Tree->GetVisibleExpandedItem(2), nullptr);
    EXPECT_EQ(Tree->GetVisibleExpandedItem(-1), nullptr);
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, ExpandingMarksOnlyTheShownRowsAndFiresTheTreeEvents)
{
    int Changed = 0;
    Tree->OnExpandedChanged = [&](TTreeListVo*, TBaseTreeNodeVo*) { ++Changed; };
    Tree->OnExpandedChanging = [&](TTreeListVo*, TBaseTreeNodeVo* N) { return N != Node(2); };
    // Both lists are read first to bring them up to date; otherwise the obsolete flag checked
    // below could stem from the setup and not from the expansion.
    Shown();
    Tree->GetFlatListCount();
    Tree->Expand(Node(1), false);
    EXPECT_TRUE(Tree->VisibleItemsObsolete());
    Tree->Expand(Node(2), false); // vetoed
    EXPECT_EQ(Shown(), QStringLiteral("1 .2 .3 5"));
    EXPECT_EQ(Changed, 1);
    // A locked node changes silently but the rows still follow.
    Node(1)->SetLockUpdate(true);
    Node(1)->SetNodeExpanded(false);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(Shown(), QStringLiteral("1 5"));
    // Expanding inside a collapsed branch changes no shown row.
    Tree->OnExpandedChanging = nullptr;
    // The veto handler is removed because it would refuse node 2. Node 1 is collapsed, and the
    // Shown call above has refreshed the rows, so the flag has to stay down.
    Node(2)->SetNodeExpanded(true);
    EXPECT_FALSE(Tree->VisibleItemsObsolete());
}

TEST_F(MemoryTreeListSmall, NodePropertiesAndLookups)
{
    TMemRecViewVo* N2 = Node(2);
    EXPECT_EQ(N2->NodeLevel(), 2);
    EXPECT_EQ(N2->NodeParent(), Node(1));
    // A top-level node reports null as its parent, whereas GetParentNodeAtKey answers the root for
    // such a record; callers have to tell the two apart.
    EXPECT_EQ(Node(1)->NodeParent(), nullptr);
    EXPECT_EQ(N2->NodeIndex(), 0);
    EXPECT_EQ(Node(1)->NodesCount(), 2);
    EXPECT_EQ(Node(1)->Items(1), Node(3));
    EXPECT_TRUE(N2->NodeHasChildren());
    EXPECT_EQ(N2->NodeOwner(), Tree.get());
    EXPECT_EQ(Tree->GetParentNodeAtKey(nullptr, Find(4)), Node(2));
    EXPECT_EQ(Tree->GetParentNodeAtKey(nullptr, Find(5)), Tree->GetRoot());
    EXPECT_EQ(Tree->GetParentNodeForRefValue(Variant(1)), Node(1));
    EXPECT_EQ(Tree->GetParentNodeForRefValue(Variant(9)), nullptr);
    EXPECT_EQ(Tree->GetNodeAtValue(nullptr, QStringLiteral("Name"), Variant(QStringLiteral("3"))), Node(3));
    EXPECT_EQ(Tree->GetNodeAtValue(Node(2), QStringLiteral("Name"), Variant(QStringLiteral("3"))), nullptr);
    std::vector<TMemRecViewVo*> Children;
    Tree->GetChildNodesForKey(nullptr, Children, Find(1));
    EXPECT_EQ(Children, (std::vector<TMemRecViewVo*>{Node(2), Node(3)}));
    std::vector<TMemoryRecordVo*> Records;
    // With true the whole branch is collected in pre-order, without the starting node; with false
    // only the direct children, and null starts at the top level.
    Tree->GetRecordsList(Records, Node(1), true);
    EXPECT_EQ(Records, (std::vector<TMemoryRecordVo*>{Find(2), Find(4), Find(3)}));
    Records.clear();
    Tree->GetRecordsList(Records, nullptr, false);
    EXPECT_EQ(Records, (std::vector<TMemoryRecordVo*>{Find(1), Find(5)}));
}

TEST_F(MemoryTreeListTest, TopLevelRecords)
{
    Add(1, 0);
    Add(2, 2);  // refers to itself
    Add(3, 77); // names no key
    Add(4, 1);
    EXPECT_EQ(All(), QStringLiteral("1 .4 2 3"));
}

TEST_F(MemoryTreeListTest, ChildrenArrivingBeforeTheirParent)
{
    // With the full build check the waiting children are adopted, in store order.
    Add(3, 1);
    Add(2, 1);
    Add(4, 3);
    EXPECT_EQ(All(), QStringLiteral("3 .4 2"));
    Add(1, 0);
    // 3 and 2 were both waiting on the top level for key 1. 3 comes first because it was stored
    // first, and 4 goes along with it from level 2 to 3.
    EXPECT_EQ(All(), QStringLiteral("1 .3 ..4 .2"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListTest, ChildrenArrivingFirstStayTopLevelWithoutTheFullBuildCheck)
{
    Tree->SetFullBuildCheck(false);
    Add(3, 1);
    Add(1, 0);
    Add(2, 1);
    EXPECT_EQ(All(), QStringLiteral("3 1 .2"));
    // A rebuild takes parents only from earlier records...
    Tree->RebuildTree();
    // Store order is 3, 1, 2: when 3 is placed, 1 has no node yet, so 3 stays on the top level; 2
    // finds its parent.
    EXPECT_EQ(All(), QStringLiteral("3 1 .2"));
    // ...and all of them with the check.
    Tree->SetFullBuildCheck(true);
    Tree->RebuildTree();
    EXPECT_EQ(All(), QStringLiteral("1 .3 .2"));
}

TEST_F(MemoryTreeListTest, SeveralKeyColumns)
{
    // Key and reference columns pair up by position: Grp with PGrp, Id with Parent. Both lists
    // must therefore have the same length and order.
    Tree->SetKeyFields({cGrp, cId}, {cPGrp, cParent});
    auto AddG = [this](const char* Grp, int Id, const char* PGrp, int Parent) {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cGrp, dvvValueVo, Variant(QString::fromLatin1(Grp)));
        Rec->SetDataValue(cParent, dvvValueVo, Parent ? Variant(Parent) : Variant::Null());
        Rec->SetDataValue(cPGrp, dvvValueVo, *PGrp ? Variant(QString::fromLatin1(PGrp)) : Variant::Null());
        List()->AddRecord(Rec);
    };
    AddG("a", 1, "", 0);
    AddG("b", 1, "", 0);
    AddG("b", 2, "b", 1);
    AddG("a", 2, "a", 1);
    AddG("a", 3, "b", 2);
    EXPECT_EQ(All(), QStringLiteral("1 .2 1 .2 ..3"));
    // The rows show only the Id, and both 1 and 2 occur twice. The record a/3 refers to b/2, so
    // the group of its parent tells whether the whole key was compared.
    EXPECT_EQ(Node(3)->NodeParent()->Rec()->GetDataValue(cGrp, dvvValueVo).AsString(), QStringLiteral("b"));
    Tree->RebuildTree();
    EXPECT_EQ(All(), QStringLiteral("1 .2 1 .2 ..3"));
}

TEST_F(MemoryTreeListSmall, EditingTheParentMovesTheSubtree)
{
    ExpandAll();
    SetParent(2, 5);
    EXPECT_EQ(All(), QStringLiteral("1 .3 5 .2 ..4"));
    EXPECT_EQ(Node(4)->NodeLevel(), 3);
    // A Null parent puts 2 on the top level, between 1 and 5 because of its place in the store; 4
    // follows it.
    SetParent(2, 0);
    EXPECT_EQ(All(), QStringLiteral("1 .3 2 .4 5"));
    // The moved node keeps its expansion.
    EXPECT_TRUE(Node(2)->NodeExpanded());
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, LoopsAreRefusedAndNothingChanges)
{
    const QString Before = All();
    for (int Descendant : {2, 4}) {
        EXPECT_EQ(ErrorMessageOf([&] { SetParent(1, Descendant); }), QStringLiteral("Reference-loop found"))
            << Descendant;
        EXPECT_TRUE(Find(1)->GetDataValue(cParent, dvvValueVo).IsNull());
        EXPECT_EQ(All(), Before);
    }
    // 4 lies below 2, so it cannot become its parent. An unrelated record, the record's own key
    // and Null are all allowed.
    EXPECT_TRUE(Tree->CheckReferenceLoop(Find(2), Variant(4)));
    EXPECT_FALSE(Tree->CheckReferenceLoop(Find(2), Variant(5)));
    EXPECT_FALSE(Tree->CheckReferenceLoop(Find(2), Variant(2)));
    EXPECT_FALSE(Tree->CheckReferenceLoop(Find(2), Variant::Null()));
    // Referring to itself is no loop: the record becomes top-level.
    SetParent(2, 2);
    EXPECT_EQ(All(), QStringLiteral("1 .3 2 .4 5"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListTest, ANewRecordThatWouldAdoptItsOwnAncestorIsRefused)
{
    Add(1, 9); // waits for 9
    Add(2, 1);
    const int Count = List()->Count();
    // 9 would adopt the waiting 1 and at the same time hang under 2, a child of 1: 9, 2, 1, 9. The
    // error comes before the record is stored, so the count stays the same.
    EXPECT_EQ(ErrorMessageOf([&] { Add(9, 2); }), QStringLiteral("Reference-loop found"));
    EXPECT_EQ(List()->Count(), Count);
    EXPECT_EQ(All(), QStringLiteral("1 .2"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListTest, TheLevelLimitIsCheckedBeforeTheStoreChanges)
{
    const QString Message = QStringLiteral("TBaseTreeNodeVo.SetLevel: Max level exceed - 1000");
    for (int Id = 1; Id <= 1000; ++Id)
        Add(Id, Id - 1);
    EXPECT_EQ(Node(1000)->NodeLevel(), 1000);
    // The 1001st record of the chain never reaches the store.
    EXPECT_EQ(ErrorMessageOf([&] { Add(1001, 1000); }), Message);
    EXPECT_EQ(List()->Count(), 1000);
    EXPECT_TRUE(InStep());

    // A top-level record with one child cannot move below level 999.
    Add(2000, 0);
    Add(2001, 2000);
    // 2000 alone would fit on level 1000, but its child 2001 would reach 1001; the height of the
    // moved branch counts too.
    EXPECT_EQ(ErrorMessageOf([&] { SetParent(2000, 999); }), Message);
    EXPECT_TRUE(Find(2000)->GetDataValue(cParent, dvvValueVo).IsNull());
    EXPECT_EQ(Node(2000)->NodeLevel(), 1);
    SetParent(2000, 998);
    EXPECT_EQ(Node(2001)->NodeLevel(), 1000);

    // Nor may a new record adopt a waiting branch that would then go too deep.
    Add(3001, 3000);
    Add(3002, 3001);
    // Under 999 the new record takes level 1000, which would push the waiting 3001 to 1001 and
    // 3002 to 1002.
    EXPECT_EQ(ErrorMessageOf([&] { Add(3000, 999); }), Message);
    EXPECT_EQ(Node(3001)->NodeLevel(), 1);
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, DeletingAParentMakesItsChildrenTopLevelWithTheirBranches)
{
    ExpandAll();
    List()->DeleteRecord(Find(1)->Index());
    EXPECT_EQ(All(), QStringLiteral("2 .4 3 5"));
    EXPECT_TRUE(Node(2)->NodeExpanded());
    EXPECT_EQ(Shown(), QStringLiteral("2 .4 3 5"));
    EXPECT_TRUE(InStep());
    // They wait for their parent's key: a new record with it adopts them again.
    Add(1, 0);
    // The new 1 is stored last and so comes after 5. 2 and 3 still hold the reference 1, and 2
    // brings 4 back with it.
    EXPECT_EQ(All(), QStringLiteral("5 1 .2 ..4 .3"));
}

TEST_F(MemoryTreeListSmall, ARecordMarkedDeletedAndRevertedGetsItsNodeBack)
{
    List()->SetCachedUpdates(true);
    List()->DeleteRecord(Find(2)->Index());
    // With cached updates the record stays in the store with a mark, so Find still returns it
    // although its node is gone. Its child 4 becomes top-level meanwhile.
    EXPECT_EQ(Find(2)->UpdateStatus(), usDeleted);
    EXPECT_EQ(Node(2), nullptr);
    EXPECT_EQ(All(), QStringLiteral("1 .3 4 5"));
    EXPECT_TRUE(InStep());
    List()->RevertRecord(Find(2)->Index());
    ASSERT_NE(Node(2), nullptr);
    EXPECT_EQ(All(), QStringLiteral("1 .2 ..4 .3 5"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, InsertsFollowStoreOrderAmongSiblings)
{
    Add(6, 1, QString(), 2); // stored between 2 and 3
    EXPECT_EQ(All(), QStringLiteral("1 .2 ..4 .6 .3 5"));
    Add(7, 0, QString(), 0); // first in the store
    EXPECT_EQ(All(), QStringLiteral("7 1 .2 ..4 .6 .3 5"));
    // The store now runs 3 7 1 2 6 4 5. Only the order among siblings follows it: 3 stands before
    // its own parent in the store and still hangs under 1, now ahead of 2.
    List()->Move(Find(3)->Index(), 0);
    Tree->RecordMoved(Find(3), -1, 0);
    EXPECT_EQ(All(), QStringLiteral("7 1 .3 .2 ..4 .6 5"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, ChangingAKeyReHomesTheOldChildren)
{
    // 2 and 3 keep the reference 1, which no longer names a key, so both move to the top level;
    // changing the key back adopts them again.
    SetValue(1, cId, Variant(10));
    EXPECT_EQ(All(), QStringLiteral("10 2 .4 3 5"));
    SetValue(10, cId, Variant(1));
    EXPECT_EQ(All(), QStringLiteral("1 .2 ..4 .3 5"));
    // With the key gone, a record may refer to its former child without a loop.
    SetValue(1, cId, Variant(10));
    SetParent(10, 4);
    // 10 refers to 4, 4 to 2, and 2 to the missing key 1, so the chain ends and there is no loop.
    EXPECT_EQ(All(), QStringLiteral("2 .4 ..10 3 5"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, FilterShowsTheAncestorsOfAMatch)
{
    Filter = [](TMemoryRecordVo* Rec) { return Rec->GetDataValue(cId, dvvValueVo).AsInteger() == 4; };
    Tree->RefreshFilteredRecsTreeList();
    ExpandAll();
    EXPECT_EQ(Shown(), QStringLiteral("1 .2 ..4"));
    // Only 4 matches; 1 and 2 are there as the path to it, while 3 and 5 drop out.
    EXPECT_EQ(Accountable(), QStringLiteral("1 .2 ..4"));
    EXPECT_EQ(Flat(), QStringLiteral("1 .2 ..4 .3 5"));
    // The match moves away: its old ancestors disappear, the new one appears.
    SetParent(4, 5);
    EXPECT_EQ(Accountable(), QStringLiteral("5 .4"));
    // Deleting the match leaves nothing shown.
    List()->DeleteRecord(Find(4)->Index());
    EXPECT_EQ(Shown(), QString());
}

TEST_F(MemoryTreeListSmall, WithoutFilterNodeIfParentVisibleAMatchShowsItsDescendants)
{
    Tree->SetFilterNodeIfParentVisible(false);
    Filter = [](TMemoryRecordVo* Rec) { return Rec->GetDataValue(cId, dvvValueVo).AsInteger() == 1; };
    Tree->RefreshFilteredRecsTreeList();
    ExpandAll();
    EXPECT_EQ(Shown(), QStringLiteral("1 .2 ..4 .3"));
    // A new descendant is shown too; a new unrelated record is not.
    Add(6, 4);
    Add(7, 0);
    // 6 is let in through its ancestor 1, three levels up, though it does not match itself. 7 has
    // no such ancestor.
    EXPECT_EQ(Accountable(), QStringLiteral("1 .2 ..4 ...6 .3"));
    // Once a child matches as well, only the matching branch stays.
    Filter = [](TMemoryRecordVo* Rec) {
        const int Id = Rec->GetDataValue(cId, dvvValueVo).AsInteger();
        return Id == 1 || Id == 3;
    };
    Tree->RefreshFilteredRecsTreeList();
    // 1 now has a match below it, so its other descendants 2, 4 and 6 are no longer shown for its
    // sake.
    EXPECT_EQ(Accountable(), QStringLiteral("1 .3"));
}

TEST_F(MemoryTreeListTest, SiblingsFollowTheSortOrder)
{
    Add(1, 0, QStringLiteral("root"));
    Add(2, 1, QStringLiteral("c"));
    Add(3, 1, QStringLiteral("a"));
    Add(4, 1, QStringLiteral("b"));
    EXPECT_EQ(All(), QStringLiteral("1 .2 .3 .4"));
    Tree->SetSortOrder(QStringLiteral("Name"));
    EXPECT_EQ(All(), QStringLiteral("1 .3 .4 .2"));
    Add(5, 1, QStringLiteral("bb"));
    // "bb" belongs between "b" (4) and "c" (2); a new record goes straight to its sorted place.
    EXPECT_EQ(All(), QStringLiteral("1 .3 .4 .5 .2"));
    SetValue(2, cName, Variant(QStringLiteral("0")));
    EXPECT_EQ(All(), QStringLiteral("1 .2 .3 .4 .5"));
    Tree->SetSortOrder(QStringLiteral("Name DESC"));
    EXPECT_EQ(All(), QStringLiteral("1 .5 .4 .3 .2"));
    // Back to store order.
    Tree->SetSortOrder(QString());
    EXPECT_EQ(All(), QStringLiteral("1 .2 .3 .4 .5"));
    // A bad order text changes nothing.
    EXPECT_EQ(ErrorMessageOf([&] { Tree->SetSortOrder(QStringLiteral("Nope")); }),
              QStringLiteral(" Field - \"Nope\" not found."));
    EXPECT_EQ(Tree->SortOrder(), QString());
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, SortByFieldsSortsOneLevelWithTheViewsHooks)
{
    Add(6, 2);
    Node(1)->SortByFields(QStringLiteral("Name DESC"));
    // 4 and 6 below node 2 stay in ascending order, since only the direct children of node 1 are
    // sorted.
    EXPECT_EQ(All(), QStringLiteral("1 .3 .2 ..4 ..6 5"));
    Node(1)->SortByFields(QStringLiteral("Unparsed")); // no hook for it: nothing happens
    EXPECT_EQ(All(), QStringLiteral("1 .3 .2 ..4 ..6 5"));
}

TEST_F(MemoryTreeListTest, SortDataTellsTheView)
{
    Add(1, 0, QStringLiteral("b"));
    Add(2, 0, QStringLiteral("a"));
    Tree->SortData(nullptr, true, [](TBaseTreeNodeVo* X, TBaseTreeNodeVo* Y, void*) {
        return static_cast<TMemRecViewVo*>(X)
            ->Rec()
            ->GetDataValue(cName, dvvValueVo)
            .AsString()
            .compare(static_cast<TMemRecViewVo*>(Y)->Rec()->GetDataValue(cName, dvvValueVo).AsString());
    });
    EXPECT_EQ(All(), QStringLiteral("2 1"));
    // The count covers the whole test, so the two adds must not have called the host's
    // TreeDataChanged; only SortData does.
    EXPECT_EQ(DataChangedCount, 1);
}

TEST_F(MemoryTreeListTest, RebuildCutsLoopsInTheDataAtTheirEarliestRecord)
{
    // Data the tree never saw being made: 1 → 3 → 2 → 1, and 4 under 2.
    Following = false;
    // The tree would refuse record 3 as a loop, so the records are stored while it is not
    // following and first seen by the rebuild.
    Add(1, 3);
    Add(2, 1);
    Add(3, 2);
    Add(4, 2);
    Following = true;
    Tree->RebuildTree();
    // In the loop 1 is the earliest record, so its reference is the one ignored: 1 goes to the top
    // level, 2 under it, 3 and 4 under 2.
    EXPECT_EQ(All(), QStringLiteral("1 .2 ..3 ..4"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListTest, RebuildRefusesDataNestedTooDeep)
{
    Following = false;
    for (int Id = 1; Id <= 1001; ++Id)
        Add(Id, Id - 1);
    Following = true;
    EXPECT_EQ(ErrorMessageOf([&] { Tree->RebuildTree(); }),
              QStringLiteral("TBaseTreeNodeVo.SetLevel: Max level exceed - 1000"));
    // A failed rebuild leaves the tree empty, not holding the first 1000 nodes.
    EXPECT_EQ(Tree->GetFlatListCount(), 0);
    EXPECT_EQ(Tree->GetNode(nullptr, Find(1)), nullptr);
}

TEST_F(MemoryTreeListSmall, AListChangeRebuilds)
{
    ExpandAll();
    List()->SortData(
        [](TMemoryRecordVo* A, TMemoryRecordVo* B, void*) {
            return B->GetDataValue(cId, dvvValueVo).AsInteger() - A->GetDataValue(cId, dvvValueVo).AsInteger();
        },
        nullptr);
    // Store order is now 5 4 3 2 1; the nodes are new, with the default expansion.
    EXPECT_EQ(All(), QStringLiteral("5 1 .3 .2 ..4"));
    EXPECT_EQ(Shown(), QStringLiteral("5 1"));
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListSmall, RawValueChangesThatWouldLoopAreRefused)
{
    const QString Before = All();
    // The value goes straight into the list without Edit and Post, so no Cancel puts it back; the
    // store itself has to end with the old Null.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { List()->SetValue(Find(1)->Index(), cParent, Variant(4)); }),
              "Reference-loop found");
    EXPECT_TRUE(Find(1)->GetDataValue(cParent, dvvValueVo).IsNull());
    EXPECT_EQ(All(), Before);
    EXPECT_TRUE(InStep());
}

TEST_F(MemoryTreeListTest, ReferencesOfAnotherTypeMatchTheirKeys)
{
    Tree->SetKeyFields({cId}, {cPGrp});
    TMemoryRecordVo* Top = List()->NewRecord();
    Top->SetDataValue(cId, dvvValueVo, Variant(7));
    List()->AddRecord(Top);
    TMemoryRecordVo* Child = List()->NewRecord();
    Child->SetDataValue(cId, dvvValueVo, Variant(8));
    Child->SetDataValue(cPGrp, dvvValueVo, Variant(QStringLiteral("7")));
    List()->AddRecord(Child);
    EXPECT_EQ(Tree->GetNode(nullptr, Child)->NodeParent(), Tree->GetNode(nullptr, Top));
}

// Random adds, inserts, re-parentings (refused loops included), renames under a sort order,
// deletes and moves: the tree's invariants hold after every step and equal a rebuild's shape.
TEST_F(MemoryTreeListTest, RandomChangesKeepTheTreeWhole)
{
    // A fixed seed, so that a failing step turns up again when the same build runs.
    std::mt19937 Rng(3);
    auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
    int NextId = 1;
    Tree->SetSortOrder(QStringLiteral("Name"));
    for (int Step = 0; Step < 300; ++Step) {
        const int Count = List()->Count();
        const int Op = Count < 3 ? 0 : Pick(6);
        TMemoryRecordVo* Some = Count ? List()->Rec(Pick(Count)) : nullptr;
        const int SomeId = Some ? Some->GetDataValue(cId, dvvValueVo).AsInteger() : 0;
        try {
            switch (Op) {
            // Parents run from 0 to NextId + 1: Null, an existing or deleted record, the record
            // itself, or an Id that does not exist yet and may adopt it later.
            case 0: Add(NextId, Pick(NextId + 2)); break;
            case 1: Add(NextId, Pick(NextId), QString(), Pick(Count + 1)); break;
            case 2: SetParent(SomeId, Pick(NextId + 1)); break;
            // Six names for many records make ties likely, and these have to come out as a rebuild
            // would order them.
            case 3: SetValue(SomeId, cName, Variant(QStringLiteral("n%1").arg(Pick(6)))); break;
            case 4: List()->DeleteRecord(Some->Index()); break;
            case 5: List()->Move(Some->Index(), Pick(Count)); break;
            }
            // Reached only when nothing was thrown, so the Id of a refused add is used again by
            // the next one.
            NextId += Op < 2;
        } catch (const Exception& E) {
            ASSERT_EQ(E.Message(), "Reference-loop found") << "step " << Step;
        }
        // Outside the try block, so the checks also run after a refused change, which must leave
        // tree and store whole.
        ASSERT_EQ(Tree->CheckInvariants(), QString()) << "step " << Step << " op " << Op;
        ASSERT_EQ(List()->CheckInvariants(), QString()) << "step " << Step;
        ASSERT_TRUE(InStep()) << "step " << Step;
    }
    const QString Incremental = All();
    Tree->RebuildTree();
    EXPECT_EQ(All(), Incremental);
}

// A reference matches a key of another type only when it has that very value.
TEST(MemoryTreeListRefTypes, ConvertedReferencesMatchOnlyEqualKeys)
{
    TMemTableDataVo Data;
    TMTDataStructVo* S = Data.DataStruct();
    S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
    S->BuildDataFieldForDef(QStringLiteral("Ref"), ftFloat, 0, 0);
    TRecordsViewVo View;
    View.SetDataObject(&Data);
    View.SetTreeViewKeyFieldName(QStringLiteral("Id"));
    View.SetTreeViewRefParentFieldName(QStringLiteral("Ref"));
    View.SetViewAsTreeList(true);
    // 0 stands for Null. Record 4 refers to 2.0 and record 5 to 1.0, which equal integer keys; 1.5
    // and 2.5 equal none and must not be rounded or cut to a neighbour, so 2 and 3 stay top-level.
    const double Refs[] = {0, 1.5, 2.5, 2.0, 1.0};
    for (int i = 0; i < 5; ++i) {
        TMemoryRecordVo* Rec = Data.RecordsList()->NewRecord();
        Rec->SetDataValue(0, dvvValueVo, Variant(i + 1));
        Rec->SetDataValue(1, dvvValueVo, Refs[i] != 0 ? Variant(Refs[i]) : Variant::Null());
        Data.RecordsList()->AddRecord(Rec);
    }
    TMemoryTreeListVo* Tree = View.MemoryTreeList();
    QStringList Rows;
    for (int i = 0; i < Tree->GetFlatListCount(); ++i) {
        TMemRecViewVo* Node = Tree->GetFlatListItem(i);
        Rows << QString(Node->NodeLevel() - 1, QLatin1Char('.')) + Node->Rec()->GetDataValue(0, dvvValueVo).AsString();
    }
    EXPECT_EQ(Rows.join(' '), "1 .5 2 .4 3");
}

} // namespace
} // namespace vorlane::test
