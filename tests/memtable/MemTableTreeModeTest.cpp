// Tree mode seen from a memory table: rows and levels, collapsing and expanding with the
// expanding veto, tree Locate, and moving records in the tree with its cases and veto.
#include <gtest/gtest.h>

#include <cmath>

#include "memtable/MemTableTreeListVo.h"
#include "memtable/MemTableVoTestSupport.h"
#include "memtable/RecordsViewVo.h"

namespace vorlane::test {
namespace {

//! 1 ─ 2 ─ 3 and 4 ─ 5 (Id, ParentId), every node expanded.
std::unique_ptr<TMemTableVo> MakeTree()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("ParentId"), ftInteger);
    Table->CreateDataSet();
    const int Parents[] = {0, 1, 2, 0, 4};
    for (int i = 0; i < 5; ++i)
        Table->AppendRecord({Variant(i + 1), Parents[i] ? Variant(Parents[i]) : Variant::Null()});
    Table->TreeList()->SetKeyFieldName(QStringLiteral("Id"));
    Table->TreeList()->SetRefParentFieldName(QStringLiteral("ParentId"));
    Table->TreeList()->SetDefaultNodeExpanded(true);
    Table->TreeList()->SetActive(true);
    return Table;
}

QList<int> Levels(TCustomMemTableVo* Table)
{
    QList<int> Result;
    for (Table->First(); !Table->Eof(); Table->Next())
        Result.append(Table->TreeNodeLevel());
    return Result;
}

TEST(MemTableTreeMode, RowsFollowTheTreeAndTheCurrentRowKnowsItsNode)
{
    auto Table = MakeTree();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Levels(Table.get()), (QList<int>{1, 2, 3, 1, 2})); // top-level nodes are level 1
    Table->First();
    EXPECT_TRUE(Table->TreeNodeExpanded());
    EXPECT_EQ(Table->TreeNodeChildCount(), 1);
    Table->Last();
    EXPECT_EQ(Table->TreeNodeChildCount(), 0);
    EXPECT_EQ(Table->PrevRecordTreeLevel(), 1);
    EXPECT_EQ(Table->NextRecordTreeLevel(), -1);
    Table->TreeList()->SetActive(false);
    EXPECT_EQ(Table->TreeNode(), nullptr);
    EXPECT_EQ(Table->TreeNodeLevel(), -1);
}

// Siblings sorted in the tree come in the order of the flat view, NaN included (after every
// number).
TEST(MemTableTreeMode, SiblingsSortAsTheFlatViewWithNaN)
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("ParentId"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("Price"), ftFloat);
    Table->CreateDataSet();
    const double NaN = std::nan("");
    const double Prices[] = {3, NaN, 1, NaN, -2, 0.5, 7, NaN, 2};
    for (int i = 0; i < 9; ++i)
        Table->AppendRecord({Variant(i + 1), Variant::Null(), Variant(Prices[i])});
    Table->SetSortOrder(QStringLiteral("Price"));
    const QList<int> Flat = Ids(Table.get());
    EXPECT_EQ(Flat, (QList<int>{5, 6, 3, 9, 1, 7, 2, 4, 8}));
    Table->TreeList()->SetKeyFieldName(QStringLiteral("Id"));
    Table->TreeList()->SetRefParentFieldName(QStringLiteral("ParentId"));
    Table->TreeList()->SetActive(true);
    EXPECT_EQ(Ids(Table.get()), Flat);
    Table->SetSortOrder(QStringLiteral("Price DESC"));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{2, 4, 8, 7, 1, 9, 3, 6, 5}));
}

TEST(MemTableTreeMode, CollapsingExpandingAndTheExpandingVeto)
{
    auto Table = MakeTree();
    Table->TreeList()->FullCollapse();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 4}));
    Table->TreeList()->FullExpand();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5}));

    Table->TreeList()->FullCollapse();
    QStringList Asked;
    bool Allow = false;
    Table->OnTreeNodeExpanding = [&](TCustomMemTableVo* Sender, int RecNo, bool& AllowExpansion) {
        Asked << QStringLiteral("%1:%2").arg(RecNo).arg(Sender->FieldByName(QStringLiteral("Id"))->AsInteger());
        AllowExpansion = Allow;
    };
    EXPECT_EQ(Table->SetTreeNodeExpanded(1, true), 1); // row 1 (Id 4), refused
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 4}));
    Allow = true;
    Table->Last();
    Table->SetTreeNodeExpanded(true);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 4, 5}));
    // Asked with the node's row, readable through the fields even when it is not current.
    EXPECT_EQ(Asked, (QStringList{"2:4", "2:4"}));
}

TEST(MemTableTreeMode, LocateFindsCollapsedNodesAndExpandsTheirAncestors)
{
    auto Table = MakeTree();
    Table->TreeList()->FullCollapse();
    EXPECT_TRUE(Table->TreeList()->Locate(QStringLiteral("Id"), Variant(3), {}));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Id"))->AsInteger(), 3);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(Table->TreeList()->Locate(QStringLiteral("Id"), Variant(9), {}));
}

struct TMoveCase
{
    int From, To, Level;
    bool Result;
    QList<int> Rows;
    int MovedParent; // ParentId of the moved record afterwards (0: Null)
};

// Rows (and levels) before each move: 1(1) 2(2) 3(3) 4(1) 5(2).
const TMoveCase MoveCases[] = {
    {4, 1, 2, true, {1, 5, 2, 3, 4}, 1},  // before Id 2, a sibling of it
    {4, 3, 2, true, {1, 2, 3, 5, 4}, 1},  // between deeper rows: a sibling of the ancestor Id 2
    {3, 2, 4, true, {1, 2, 4, 5, 3}, 2},  // above the level: Id 4 (with Id 5) becomes the first child of Id 2
    {3, 2, 0, false, {1, 2, 3, 4, 5}, 0}, // climbing past the root fails
};

TEST(MemTableTreeMode, MovingRecordsInTheTree)
{
    for (const TMoveCase& Case : MoveCases) {
        auto Table = MakeTree();
        TMemoryRecordVo* Moved = Table->RecordsView()->MemoryTreeList()->GetVisibleExpandedItem(Case.From)->Rec();
        EXPECT_EQ(Table->MoveRecord(Case.From, Case.To, Case.Level, false), Case.Result) << Case.From << ">" << Case.To;
        EXPECT_EQ(Ids(Table.get()), Case.Rows) << Case.From << ">" << Case.To;
        const Variant Parent = Moved->Value(1);
        EXPECT_EQ(Parent.IsNull() ? 0 : Parent.AsInteger(), Case.MovedParent) << Case.From << ">" << Case.To;
        if (Case.Result) {
            EXPECT_EQ(Table->Rec(), Moved);
        }
    }
}

TEST(MemTableTreeMode, CheckOnlyRefusesLoopsAndTheMoveEventCanVeto)
{
    auto Table = MakeTree();
    // Id 1 under its own descendant Id 3.
    EXPECT_FALSE(Table->MoveRecord(0, 2, 4, true));
    EXPECT_TRUE(Table->MoveRecord(4, 1, 2, true));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5}));
    int Asked = 0;
    Table->OnRecordsViewCheckMoveNode = [&](TCustomMemTableVo*, TMemRecViewVo*, TMemRecViewVo* Parent, int Index) {
        ++Asked;
        EXPECT_EQ(Parent->Rec()->Value(0).AsInteger(), 1);
        EXPECT_EQ(Index, 0);
        return false;
    };
    EXPECT_FALSE(Table->MoveRecord(4, 1, 2, false));
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5}));
}

TEST(MemTableTreeMode, SortByFieldsSortsTheNodeLists)
{
    auto Table = MakeTree();
    Table->SortByFields(QStringLiteral("Id DESC"));
    EXPECT_EQ(Ids(Table.get()), (QList<int>{4, 5, 1, 2, 3}));
}

} // namespace
} // namespace vorlane::test
