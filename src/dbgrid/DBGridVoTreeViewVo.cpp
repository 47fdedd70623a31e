// Tree elements of the grid's tree view: indents, line and glyph choice, painting and the click.
#include "DBGridVoTreeViewVo.h"

#include "memtable/IMemTableVo.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace vorlane {

// Turns a memory table node into pixels and input into node actions. QueryTreeNodeAnswers reads
// the current row's node, TreeNodeElement reduces the answers to lines and a mark, and
// PaintTreeArea draws them in slots of TreeSlotWidth pixels, one per level. TreeHitTest uses the
// same slot arithmetic, so the slot that carries the glyph is the one a click finds. Levels count
// from 1; at zero or below there is no tree width, mark or hit. ToggleTreeNode wraps the table's
// change in the dataset's callbacks.
int CellTreeElementsAreaWidth(int Level)
{
    return std::max(0, Level) * TreeSlotWidth;
}

// Level 2 with a group indent of 10 and an active detail panel starts at 36 + 10 + 18 = 64.
// Negative levels and indents count as zero.
int TreeCellContentStart(int Level, int GroupIndent, bool DetailPanelActive)
{
    return CellTreeElementsAreaWidth(Level) + std::max(0, GroupIndent) + (DetailPanelActive ? TreeSlotWidth : 0);
}

TTreeNodeAnswersVo QueryTreeNodeAnswers(IMemTableVo& Table)
{
    TTreeNodeAnswersVo A;
    A.Level = std::max(0, Table.TreeNodeLevel());
    if (A.Level == 0)
        return A;
    A.HasChildren = Table.TreeNodeHasVisibleChildren();
    // The table is asked only when visible children exist, so a node whose children are all hidden
    // reads as not expanded.
    A.Expanded = A.HasChildren && Table.TreeNodeExpanded();
    A.HasNextSibling = Table.ParentHasNextSibling(A.Level);
    // Asked for top nodes only: a deeper node gets its upward line from its parent anyway, so the
    // flag stays false there even if a prior sibling exists.
    A.HasPriorSibling = A.Level == 1 && Table.ParentHasPriorSibling(1);
    A.AncestorHasNextSibling.reserve(A.Level - 1);
    for (int I = 1; I < A.Level; ++I)
        A.AncestorHasNextSibling.push_back(Table.ParentHasNextSibling(I));
    return A;
}

TTreeNodeElementVo TreeNodeElement(const TTreeNodeAnswersVo& Node, bool ShowTreeLines)
{
    TTreeNodeElementVo E;
    if (Node.Level <= 0)
        return E;
    if (Node.HasChildren)
        E.Mark = Node.Expanded ? TTreeNodeMarkVo::Expanded : TTreeNodeMarkVo::Collapsed;
    else if (ShowTreeLines)
        E.Mark = TTreeNodeMarkVo::Branch;
    if (!ShowTreeLines)
        return E;
    // Below level 1 there is a parent above to connect to; a top node needs a prior sibling for
    // that.
    E.LineUp = Node.Level > 1 || Node.HasPriorSibling;
    E.LineDown = Node.HasNextSibling;
    return E;
}

namespace {

QRect SlotRect(const QRect& Cell, int Index, bool RightToLeft)
{
    // QRect::right() is the last pixel inside, hence the + 1. In a right-to-left cell covering 0
    // to 99, slot 0 starts at 82 and slot 1 at 64.
    const int Left = RightToLeft ? Cell.right() + 1 - (Index + 1) * TreeSlotWidth : Cell.left() + Index * TreeSlotWidth;
    return QRect(Left, Cell.top(), TreeSlotWidth, Cell.height());
}

} // namespace

void PaintTreeGlyph(QPainter& Painter, const QRect& Slot, bool Expanded, const QColor& LineColor,
                    const QStyle* ThemedStyle)
{
    if (ThemedStyle) {
        QStyleOption Option;
        Option.rect = Slot;
        // Without State_Item and State_Sibling the style is asked for the indicator alone; the
        // connecting lines remain PaintTreeArea's work.
        Option.state = QStyle::State_Children | QStyle::State_Enabled
                       | (Expanded ? QStyle::State_Open : QStyle::State_None);
        ThemedStyle->drawPrimitive(QStyle::PE_IndicatorBranch, &Option, &Painter);
        return;
    }
    const QPoint C = Slot.center();
    const QRect Box(C.x() - 4, C.y() - 4, 9, 9);
    Painter.save();
    Painter.setPen(QPen(LineColor, 1));
    Painter.fillRect(Box, Qt::white);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the shrunken
    // rectangle keeps it on the filled 9 x 9 box.
    Painter.drawRect(Box.adjusted(0, 0, -1, -1));
    Painter.setPen(QPen(Qt::black, 1));
    Painter.drawLine(C.x() - 2, C.y(), C.x() + 2, C.y());
    if (!Expanded)
        Painter.drawLine(C.x(), C.y() - 2, C.x(), C.y() + 2);
    Painter.restore();
}

void PaintTreeArea(QPainter& Painter, const QRect& Cell, const TTreeNodeAnswersVo& Node, bool ShowTreeLines,
                   const QColor& LineColor, bool RightToLeft, const QStyle* ThemedStyle)
{
    if (Node.Level <= 0)
        return;
    Painter.save();
    Painter.setPen(QPen(LineColor, 1, Qt::DotLine));
    const bool Lines = ShowTreeLines;
    for (int I = 1; I < Node.Level && Lines; ++I) {
        // The size test lets a vector shorter than Level - 1 pass; the ancestors it lacks get no
        // line.
        if (I - 1 < static_cast<int>(Node.AncestorHasNextSibling.size()) && Node.AncestorHasNextSibling[I - 1]) {
            const QRect S = SlotRect(Cell, I - 1, RightToLeft);
            Painter.drawLine(S.center().x(), S.top(), S.center().x(), S.bottom());
        }
    }
    const QRect Own = SlotRect(Cell, Node.Level - 1, RightToLeft);
    const TTreeNodeElementVo E = TreeNodeElement(Node, Lines);
    const QPoint C = Own.center();
    if (E.LineUp)
        Painter.drawLine(C.x(), Own.top(), C.x(), C.y());
    if (E.LineDown)
        Painter.drawLine(C.x(), C.y(), C.x(), Own.bottom());
    if (Lines && E.Mark != TTreeNodeMarkVo::None) {
        const int End = RightToLeft ? Own.left() : Own.right();
        Painter.drawLine(C.x(), C.y(), End, C.y());
    }
    // The dotted pen ends here, and the glyph comes last so that it covers the crossing of the
    // lines.
    Painter.restore();
    if (E.Mark == TTreeNodeMarkVo::Collapsed || E.Mark == TTreeNodeMarkVo::Expanded)
        PaintTreeGlyph(Painter, Own, E.Mark == TTreeNodeMarkVo::Expanded, LineColor, ThemedStyle);
}

TTreeHitVo TreeHitTest(int X, int Level)
{
    // At level 2, X from 0 to 17 is TreeArea, 18 to 35 is NodeSlot, and 36 is already Outside.
    if (Level <= 0 || X < 0 || X >= CellTreeElementsAreaWidth(Level))
        return TTreeHitVo::Outside;
    return X >= (Level - 1) * TreeSlotWidth ? TTreeHitVo::NodeSlot : TTreeHitVo::TreeArea;
}

TTreeNodeKeyActionVo TreeNodeKeyAction(int Key, Qt::KeyboardModifiers Modifiers)
{
    using A = TTreeNodeKeyActionVo;
    if ((Modifiers & Qt::ControlModifier) || !(Modifiers & Qt::KeypadModifier))
        return A::None;
    switch (Key) {
    case Qt::Key_Asterisk: return A::Toggle;
    case Qt::Key_Plus: return A::Expand;
    case Qt::Key_Minus: return A::Collapse;
    default: return A::None;
    }
}

namespace {

// Re-enables the dataset's controls however the toggle ends.
class TEnableControlsGuard
{
public:
    explicit TEnableControlsGuard(const std::function<void()>& Enable) : FEnable(Enable) { }
    ~TEnableControlsGuard()
    {
        if (FEnable)
            FEnable();
    }
    TEnableControlsGuard(const TEnableControlsGuard&) = delete;
    TEnableControlsGuard& operator=(const TEnableControlsGuard&) = delete;

private:
    // Held by reference, so the function must outlive the guard.
    const std::function<void()>& FEnable;
};

} // namespace

int ToggleTreeNode(IMemTableVo& Table, int RowNum, bool CurrentlyExpanded, const TTreeClickDatasetVo& Dataset)
{
    // Tested before any callback, so a click on no row posts nothing.
    if (RowNum < 0)
        return -1;
    if (Dataset.PostEdits)
        Dataset.PostEdits();
    if (Dataset.CheckBrowseMode)
        Dataset.CheckBrowseMode();
    if (Dataset.DisableControls)
        Dataset.DisableControls();
    // Created only after DisableControls has returned: an exception from posting, the browse check
    // or the disabling itself must not enable controls that were not disabled.
    TEnableControlsGuard Guard(Dataset.EnableControls);
    return Table.SetTreeNodeExpanded(RowNum, !CurrentlyExpanded);
}

} // namespace vorlane
