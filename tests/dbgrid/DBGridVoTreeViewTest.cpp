// Tree view in the grid: indents, the element each node shows from the memory table's
// sibling answers, the painted lines and glyphs, and the click that toggles a node.
#include "dbgrid/DBGridVoTreeViewVo.h"

#include "memtable/MemTableTreeListVo.h"
#include "memtable/MemTableVoTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace vorlane::test {
namespace {

//! Id / ParentId pairs, 0 = top level; every node starts as Expanded says.
std::unique_ptr<TMemTableVo> MakeTree(const std::vector<std::pair<int, int>>& Nodes, bool Expanded)
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("ParentId"), ftInteger);
    Table->CreateDataSet();
    // A parent of 0 is stored as Null, not as the number 0, so {1, 0} gives a record with no
    // parent key at all, while {2, 1} refers to the record whose Id is 1.
    for (const auto& [Id, Parent] : Nodes)
        Table->AppendRecord({Variant(Id), Parent ? Variant(Parent) : Variant::Null()});
    Table->TreeList()->SetKeyFieldName(QStringLiteral("Id"));
    Table->TreeList()->SetRefParentFieldName(QStringLiteral("ParentId"));
    Table->TreeList()->SetDefaultNodeExpanded(Expanded);
    // Activation comes last, when the key field, the parent field and the default expansion are
    // all in place.
    Table->TreeList()->SetActive(true);
    return Table;
}

// Row counts the visible rows from 0 in tree order, not in Id order: among the nodes 1, 2, 3, 6,
// 4, 5, row 3 is Id 6. The table's cursor is moved to that row and stays there.
TTreeNodeAnswersVo AnswersAtRow(TMemTableVo& Table, int Row)
{
    Table.First();
    Table.MoveBy(Row);
    return QueryTreeNodeAnswers(Table);
}

TEST(DBGridTreeView, IndentsPerLevel)
{
    // Each level takes 18 pixels, so level 3 starts at 3 * 18 = 54, and the flag adds one more
    // slot to make 72. The second argument shifts the result: 20 + 18 + 18 = 56.
    EXPECT_EQ(TreeCellContentStart(3, 0, false), 54);
    EXPECT_EQ(TreeCellContentStart(3, 0, true), 72);
    EXPECT_EQ(TreeCellContentStart(1, 20, true), 56);
    EXPECT_EQ(CellTreeElementsAreaWidth(-1), 0);
    struct Case
    {
        int X, Level;
        TTreeHitVo Hit;
    };
    // At level 3 the tree area spans 0 to 53 and the node's own slot is the last one, 36 to 53. So
    // 5 lies in an ancestor's slot, 40 in the node's, and 54 is already cell content. Level 0 has
    // no tree area, which puts even 5 outside.
    for (const Case& C :
         {Case{5, 3, TTreeHitVo::TreeArea}, Case{40, 3, TTreeHitVo::NodeSlot}, Case{54, 3, TTreeHitVo::Outside},
          Case{-1, 1, TTreeHitVo::Outside}, Case{5, 0, TTreeHitVo::Outside}})
        EXPECT_EQ(TreeHitTest(C.X, C.Level), C.Hit) << C.X << " " << C.Level;
    EXPECT_EQ(TreeNodeKeyAction(Qt::Key_Plus, Qt::KeypadModifier), TTreeNodeKeyActionVo::Expand);
    EXPECT_EQ(TreeNodeKeyAction(Qt::Key_Asterisk, Qt::KeypadModifier), TTreeNodeKeyActionVo::Toggle);
    // The keypad modifier has to be there and Ctrl must not be added to it, so that Ctrl+Minus and
    // the Minus of the main keyboard stay free for other uses.
    EXPECT_EQ(TreeNodeKeyAction(Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier), TTreeNodeKeyActionVo::None);
    EXPECT_EQ(TreeNodeKeyAction(Qt::Key_Minus, {}), TTreeNodeKeyActionVo::None);
}

TEST(DBGridTreeView, NodeElementsFromTheTablesSiblingAnswers)
{
    // 1 ─ 2 ─ 3, 1 ─ 6, 4 ─ 5: rows 1, 2, 3, 6, 4, 5.
    auto Table = MakeTree({{1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 4}, {6, 1}}, true);
    struct Case
    {
        int Row;
        int Level;
        std::vector<bool> Ancestors;
        TTreeNodeMarkVo Mark;
        bool Up, Down;
    };
    using M = TTreeNodeMarkVo;
    // The rows trace back to the tree above. Row 2 is Id 3: its ancestors 1 and 2 are followed by
    // 4 and 6, hence two true answers, while 3 itself has no next sibling and so no line down. Row
    // 5 is Id 5, whose ancestor 4 is the last top node, hence false.
    const Case Cases[] = {
        {0, 1, {}, M::Expanded, false, true},         // first top node: no line up
        {2, 3, {true, true}, M::Branch, true, false}, // a leaf deep down, both ancestors go on
        {3, 2, {true}, M::Branch, true, false},       {4, 1, {}, M::Expanded, true, false}, // last top node
        {5, 2, {false}, M::Branch, true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Row);
        const TTreeNodeAnswersVo A = AnswersAtRow(*Table, C.Row);
        EXPECT_EQ(A.Level, C.Level);
        EXPECT_EQ(A.AncestorHasNextSibling, C.Ancestors);
        const TTreeNodeElementVo E = TreeNodeElement(A, true);
        EXPECT_EQ(E.Mark, C.Mark);
        EXPECT_EQ(E.LineUp, C.Up);
        EXPECT_EQ(E.LineDown, C.Down);
        // Without lines: only the bare glyph of a node with children.
        const TTreeNodeElementVo Bare = TreeNodeElement(A, false);
        // A Branch mark consists of lines alone, so it turns into None once lines are off. The
        // expanded mark is a glyph and stays.
        EXPECT_EQ(Bare.Mark, C.Mark == M::Branch ? M::None : C.Mark);
        EXPECT_FALSE(Bare.LineUp || Bare.LineDown);
    }
}

bool Inked(const QImage& Image, int X, int Y)
{
    // Paint fills the image with white first, so any other colour counts as ink, a faint shade
    // included.
    return Image.pixelColor(X, Y) != QColor(Qt::white);
}

//! Inked pixels in column X between rows From and To (inclusive); dotted lines leave gaps.
int InkedInColumn(const QImage& Image, int X, int From, int To)
{
    int N = 0;
    for (int Y = From; Y <= To; ++Y)
        N += Inked(Image, X, Y) ? 1 : 0;
    return N;
}

QImage Paint(const TTreeNodeAnswersVo& A, bool Lines)
{
    // Three slots are enough for the deepest node painted here, which is at level 3.
    QImage Image(3 * TreeSlotWidth, 20, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    PaintTreeArea(P, Image.rect(), A, Lines, Qt::black);
    return Image;
}

TEST(DBGridTreeView, PaintsAncestorLinesAndTheLoneNodesGlyphWithoutLines)
{
    // Row 2 is again Id 3. Ids 4 and 6 are in the tree to give its ancestors 1 and 2 a next
    // sibling; without them their vertical lines would not be drawn.
    auto Table = MakeTree({{1, 0}, {2, 1}, {3, 2}, {4, 0}, {6, 1}}, true);
    const QImage Deep = Paint(AnswersAtRow(*Table, 2), true);
    // For an 18 pixel slot the centre is column 8, as QRect rounds (0 + 17) / 2 down. The three
    // vertical lines are then looked for in columns 8, 26 and 44.
    const int Mid = QRect(0, 0, TreeSlotWidth, 20).center().x();
    EXPECT_GT(InkedInColumn(Deep, Mid, 0, 19), 3); // the level 1 and 2 ancestors go on
    EXPECT_GT(InkedInColumn(Deep, TreeSlotWidth + Mid, 0, 19), 3);
    EXPECT_GT(InkedInColumn(Deep, 2 * TreeSlotWidth + Mid, 0, 8), 0);   // own line up
    EXPECT_EQ(InkedInColumn(Deep, 2 * TreeSlotWidth + Mid, 12, 19), 0); // no line down

    // The tree starts collapsed, so Id 1 is the one visible row. It has no siblings, which means
    // that no vertical line may appear even when lines are on, yet its hidden child still calls
    // for a glyph.
    auto Lone = MakeTree({{1, 0}, {2, 1}}, false);
    for (bool Lines : {true, false}) {
        SCOPED_TRACE(Lines);
        const TTreeNodeAnswersVo A = AnswersAtRow(*Lone, 0);
        EXPECT_TRUE(A.HasChildren);
        const QImage Image = Paint(A, Lines);
        const QPoint C = QRect(0, 0, TreeSlotWidth, 20).center();
        EXPECT_TRUE(Inked(Image, C.x() - 4, C.y()));              // glyph box
        // This point is above the centre but inside the box, where a plus has ink from its upright
        // stroke and a minus would have none.
        EXPECT_TRUE(Inked(Image, C.x(), C.y() - 2));              // the plus of a collapsed node
        // The six pixel distance keeps the glyph itself out of the count.
        EXPECT_EQ(InkedInColumn(Image, C.x(), 0, C.y() - 6), 0);  // no line up
        EXPECT_EQ(InkedInColumn(Image, C.x(), C.y() + 6, 19), 0); // nor down
    }
    QImage Themed(TreeSlotWidth, 20, QImage::Format_RGB32);
    Themed.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter P(&Themed);
        PaintTreeArea(P, Themed.rect(), AnswersAtRow(*Lone, 0), false, Qt::black, false, QApplication::style());
    }
    // The look of the indicator depends on the application's style, so the whole slot is searched
    // for ink instead of fixed points.
    int Ink = 0;
    for (int X = 0; X < TreeSlotWidth; ++X)
        Ink += InkedInColumn(Themed, X, 0, 19);
    EXPECT_GT(Ink, 0); // the style's own indicator
}

TEST(DBGridTreeView, ClickTogglesTheNodeAndAlwaysReenablesControls)
{
    auto Table = MakeTree({{1, 0}, {2, 1}}, false);
    EXPECT_EQ(Table->RecordCount(), 1);
    int Disabled = 0, Enabled = 0;
    TTreeClickDatasetVo Dataset;
    Dataset.DisableControls = [&] { ++Disabled; };
    Dataset.EnableControls = [&] { ++Enabled; };
    // The record count follows the visible rows: expanding brings in the child and gives 2,
    // collapsing hides it again and gives 1.
    EXPECT_EQ(ToggleTreeNode(*Table, 0, false, Dataset), 1);
    EXPECT_EQ(Table->RecordCount(), 2);
    EXPECT_EQ(ToggleTreeNode(*Table, 0, true, Dataset), 1);
    EXPECT_EQ(Table->RecordCount(), 1);
    EXPECT_EQ(ToggleTreeNode(*Table, -1, false, Dataset), -1); // no row: nothing happens
    EXPECT_EQ(ToggleTreeNode(*Table, 7, false, Dataset), -1);
    // Four calls disable the controls three times: the two toggles and one of the two rejected
    // rows. A call that returns -1 may therefore still have gone through the pair, and has to
    // balance it.
    EXPECT_EQ(Disabled, 3);
    EXPECT_EQ(Enabled, Disabled);

    Dataset.CheckBrowseMode = [] { throw std::runtime_error("not in browse mode"); };
    // An exception from the browse mode check reaches the caller, and the two counters must still
    // match afterwards.
    EXPECT_THROW(ToggleTreeNode(*Table, 0, false, Dataset), std::runtime_error);
    EXPECT_EQ(Enabled, Disabled);
}

} // namespace
} // namespace vorlane::test
