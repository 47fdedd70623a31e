/*
 * TCustomDBVertGridVo: the mouse and tool tips. A press on a category row toggles it on its
 * glyph (or on a double click); a press on a label picks rows (Ctrl toggles, Shift extends);
 * a Shift press in the data column extends a rectangle; the label column's right edge sizes
 * it; dragging a label moves its row (among the rows, or into another category as
 * RowMoveOptions allow).
 */
#include "vertgrid/DBVertGridsVo.h"

#include <QHelpEvent>
#include <QToolTip>

namespace vorlane {

namespace {

// Pixels on either side of the edge: with the edge at 100, positions 97 to 103 take hold of it.
constexpr int LabelEdgeZone = 3;

} // namespace

// The edge can be gripped only down to the end of the last row, not in the empty area below.
bool TCustomDBVertGridVo::LabelEdgeAt(QPoint Pos) const
{
    if (LabelCol() < 0)
        return false;
    const int edge = HorzAxis()->CelStop(LabelCol(), false);
    return std::abs(Pos.x() - edge) <= LabelEdgeZone && Pos.y() < VertAxis()->CelStop(RowCount() - 1, false);
}

// The label edge is tested first, then category rows; both end the press here without the base
// class. Other presses pass through it, with the label handled before and the data cell after.
void TCustomDBVertGridVo::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick)
{
    if (LabelEdgeAt(Pos)) {
        if (!Focused() && CanFocus())
            setFocus(Qt::MouseFocusReason);
        FLabelSizing = true;
        return;
    }
    // The edge test above works on Pos as given, while finding the cell needs the position
    // mirrored back for right-to-left.
    const QPoint widgetPos(MirrorX(Pos.x()), Pos.y());
    const TGridCoord cell = MouseCoord(widgetPos.x(), widgetPos.y());
    if (TDBVertGridCategoryTreeNodeVo* node = cell.Y >= 0 ? CategoryNodeAt(cell.Y) : nullptr) {
        if (!Focused() && CanFocus())
            setFocus(Qt::MouseFocusReason);
        // The glyph's square of 9 pixels is widened by 2 on each side, to 13, to make it easier to
        // hit.
        const bool onGlyph = CategoryGlyphRect(cell.Y).adjusted(-2, -2, 2, 2).contains(widgetPos);
        SelectGridRow(cell.Y);
        if (onGlyph || DoubleClick)
            ToggleCategoryNode(node);
        return;
    }
    TGridStateVo sizing = gsNormalVo;
    int index = 0, sizingPos = 0, sizingOfs = 0;
    // A press on a sizing edge must not count as a click on the label or the data cell beside it.
    const bool atEdge = CalcSizingState(Pos, sizing, index, sizingPos, sizingOfs);
    // The base class may move the current row, so the row before the press is kept as the possible
    // anchor of a rectangle.
    const int before = Row();
    if (!atEdge && cell.X == LabelCol() && FieldRowAt(cell.Y))
        LabelMouseDown(cell.Y, Shift);
    TCustomDBAxisGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
    // If the base class has begun sizing or dragging, the selection is left as it is.
    if (!atEdge && GridState() == gsNormalVo && cell.X == DataCol() && FieldRowAt(cell.Y))
        DataMouseDown(cell.Y, before, Shift);
    CheckCurrentRowChanged();
}

void TCustomDBVertGridVo::MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos)
{
    if (FLabelSizing) {
        // The width runs from the label column's start to the pointer, but not below
        // MinLabelColWidth.
        SetLabelColWidth(std::max(MinLabelColWidth, Pos.x() - HorzAxis()->CelStart(LabelCol(), false)));
        return;
    }
    TCustomDBAxisGridVo::MouseMove(Shift, Pos);
    if (GridState() == gsNormalVo && LabelEdgeAt(Pos))
        setCursor(Qt::SplitHCursor);
}

void TCustomDBVertGridVo::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    // The base class did not see this press, so the release that ends the sizing is kept from it
    // too.
    if (FLabelSizing) {
        FLabelSizing = false;
        unsetCursor();
        return;
    }
    TCustomDBAxisGridVo::MouseUp(Button, Shift, Pos);
}

// A plain press clears the selection and sets the anchor; Shift keeps the anchor. Pressing 2 and
// then Shift-pressing 5 selects 2 to 5, and a Shift press on 3 after that gives 2 to 3. Without an
// anchor Shift works as a plain press.
void TCustomDBVertGridVo::LabelMouseDown(int ARow, Qt::KeyboardModifiers Shift)
{
    TFieldRowVo* row = FieldRowAt(ARow);
    if (FAllowedSelections.Contains(vgstRowsVo)) {
        if (Shift.testFlag(Qt::ControlModifier)) {
            FSelection->ToggleRow(row);
            FRowSelectAnchor = ARow;
        } else if (Shift.testFlag(Qt::ShiftModifier) && FRowSelectAnchor >= 0) {
            FSelection->Clear();
            FSelection->SelectGridRowRange(FRowSelectAnchor, ARow);
        } else {
            FSelection->Clear();
            FRowSelectAnchor = ARow;
        }
    }
    // The current row moves and the click is reported even where selecting rows is not allowed.
    SelectGridRow(ARow);
    if (OnLabelColClick)
        OnLabelColClick(this, row);
}

// PreviousRow is the current row before the press. From row 2 a Shift press on 6 spans 2 to 6; one
// on 4 after that keeps the anchor and spans 2 to 4.
void TCustomDBVertGridVo::DataMouseDown(int ARow, int PreviousRow, Qt::KeyboardModifiers Shift)
{
    if (Shift.testFlag(Qt::ShiftModifier) && FAllowedSelections.Contains(vgstRectangleVo)) {
        const int anchor = FSelection->SelectionType() == vgstRectangleVo ? FSelection->AnchorRowIndex() : PreviousRow;
        FSelection->SetRectangle(anchor, ARow);
    } else if (FOptionsVo.Contains(dgvhClearSelectionVo)) {
        FSelection->Clear();
    }
}

void TCustomDBVertGridVo::DefaultCellMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                                const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos)
{
    TCustomDBAxisGridVo::DefaultCellMouseClick(Cell, Button, Shift, ACellRect, GridMousePos, CellMousePos);
    // Only the left button on a field row's data cell counts; a category row yields no field row
    // and raises nothing.
    if (Button == Qt::LeftButton && Cell.X == DataCol() && OnCellClick)
        if (TFieldRowVo* row = FieldRowAt(Cell.Y))
            OnCellClick(this, row);
}

// --- Moving rows ----------------------------------------------------------------------------------

bool TCustomDBVertGridVo::BeginRowDrag(int& Origin, int&, const QPoint&)
{
    // Under another sort order the next layout would arrange the rows by that order again, so a
    // drag is refused from the start.
    if (FRowsSortOrder != vgsoByFieldRowIndexVo)
        return false;
    // Dragging a category has its own option; for a field row this test is enough, and EndRowDrag
    // checks the category it is dropped in.
    if (CategoryNodeAt(Origin))
        return FRowCategories->RowMoveOptions().Contains(crmoCategoryRowMove);
    return FieldRowAt(Origin) != nullptr;
}

bool TCustomDBVertGridVo::EndRowDrag(int& Origin, int& Destination, const QPoint&)
{
    // The move is made in the rows (or the tree); the layout then places the grid rows.
    if (Origin == Destination)
        return false;
    if (TDBVertGridCategoryTreeNodeVo* node = CategoryNodeAt(Origin)) {
        TDBVertGridCategoryTreeNodeVo* target = CategoryNodeAt(Destination);
        // Only a category under the same parent is a valid target. Dropping index 3 on index 1
        // asks for a move of -2, which MoveCategoryNode may still refuse.
        if (target && target->ParentNode() == node->ParentNode() && target != node)
            MoveCategoryNode(node, target->Index() - node->Index());
        return false;
    }
    TFieldRowVo* row = FieldRowAt(Origin);
    TFieldRowVo* target = FieldRowAt(Destination);
    // A field row dropped on a category row finds no target row, and nothing moves.
    if (!row || !target)
        return false;
    if (Rows()->State() == csDefault) {
        // Rows the grid made follow the fields' order at every layout: a moved row makes the
        // rows the user's (the dataset's field order stays as it is).
        const QString rowField = row->FieldName();
        const QString targetField = target->FieldName();
        Rows()->SetState(csCustomized);
        // The change of state may replace the row objects, so both are looked up again by the
        // field names saved before it.
        row = static_cast<TFieldRowVo*>(FindFieldColumn(rowField));
        target = static_cast<TFieldRowVo*>(FindFieldColumn(targetField));
        if (!row || !target)
            return false;
    }
    const bool otherCategory = FRowCategories->Active() && target->CategoryName() != row->CategoryName();
    // Changing the category means changing its name, so it needs the grouping by name as well as
    // the option; within one category these conditions do not apply.
    if (otherCategory
        && (FRowCategories->CategoryGroupingType() != cgtFieldRowCategoryNameVo
            || !FRowCategories->RowMoveOptions().Contains(crmoFieldRowMoveToOtherCategoryVo)))
        return false;
    // The present order becomes the natural one, so the next layout keeps it.
    BeginLayout();
    try {
        // Name and index change within one layout bracket, so no layout sees the row in its new
        // category at its old place.
        if (otherCategory)
            row->SetCategoryName(target->CategoryName());
        row->SetIndex(target->Index());
        Rows()->RenumberSrcItemIndexes();
    } catch (...) {
        // The bracket is closed on failure too; otherwise the layout would stay suspended.
        EndLayout();
        throw;
    }
    EndLayout();
    // Raised after the layout is closed, and only for field rows; Origin and Destination are the
    // grid rows as they were during the drag.
    if (OnRowMoved)
        OnRowMoved(this, Origin, Destination);
    return false;
}

// --- Tool tips ------------------------------------------------------------------------------------

bool TCustomDBVertGridVo::event(QEvent* e)
{
    // The event is consumed whether or not a tip came up; with none to show, one left from another
    // cell is hidden.
    if (e->type() == QEvent::ToolTip) {
        bool shown = false;
        Guarded([&] { shown = ShowCellHint(static_cast<QHelpEvent*>(e)); });
        if (!shown)
            QToolTip::hideText();
        return true;
    }
    return TCustomDBAxisGridVo::event(e);
}

bool TCustomDBVertGridVo::ShowCellHint(QHelpEvent* e)
{
    const TGridCoord cell = MouseCoord(e->pos().x(), e->pos().y());
    TFieldRowVo* row = cell.Y >= 0 ? FieldRowAt(cell.Y) : nullptr;
    if (!row)
        return false;
    const QRect rect = BoxRect(cell.X, cell.Y, cell.X, cell.Y, true);
    QString text;
    if (cell.X == LabelCol()) {
        TRowLabelVo* label = row->RowLabel();
        // With a caption of 90, an indent of 16 and 4 for margins, 110 pixels are needed, so a
        // label cell of 100 shows the caption as its tip. An explicit hint goes before this test.
        const int needed = QFontMetrics(label->Font()).horizontalAdvance(label->Caption()) + LabelTreeIndent(cell.Y)
                           + 4;
        text = !label->Hint().isEmpty()                     ? label->Hint()
               : label->ToolTips() && needed > rect.width() ? label->Caption()
                                                            : QString();
    } else if (cell.X == DataCol() && row->ToolTips()) {
        const QString value = row->DisplayText();
        // A value with a line break gets a tip even if it is narrow, since its width alone does
        // not show what is cut off.
        if (QFontMetrics(DataFont(row)).horizontalAdvance(value) + 4 > rect.width()
            || value.contains(QLatin1Char('\n')))
            text = value;
        // The handlers run even when the text fits, so they can supply one. The row's handler goes
        // first, and the grid's follows unless the row's has processed the hint.
        bool processed = false;
        if (row->OnDataHintShow)
            row->OnDataHintShow(this, row, e->pos(), text, processed);
        if (!processed && OnDataHintShow)
            OnDataHintShow(this, row, e->pos(), text, processed);
        if (processed)
            return false;
    }
    if (text.isEmpty())
        return false;
    // The cell's rectangle lets Qt take the tip away once the pointer leaves the cell.
    QToolTip::showText(e->globalPos(), text, this, rect);
    return true;
}

} // namespace vorlane
