/*
 * TCustomGridVo keyboard: navigation (arrows, pages, Home/End, Tab order with wrapping),
 * range extension with Shift, and the keys that open and close the in-place editor. A key
 * first runs the key-down step (navigation); a key that carries a character, Enter, Tab or
 * Esc then runs the key-press step.
 */
#include "grid/GridsVo.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

namespace vorlane {

void TCustomGridVo::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] {
        // Qt delivers key events already accepted. Clearing the flag lets it mean "handled" from
        // here on: KeyPress runs only if OnKeyDown and KeyDown left it clear, and a key nobody
        // takes goes on to the parent widget.
        event->ignore();
        if (OnKeyDown)
            OnKeyDown(this, event);
        KeyDown(event);
        if (!event->isAccepted() && KeyPress(event))
            event->accept();
    });
}

bool TCustomGridVo::focusNextPrevChild(bool next)
{
    // With goTabsVo the Tab key moves between cells instead of leaving the grid.
    if (FOptions.Contains(goTabsVo))
        return false;
    return QWidget::focusNextPrevChild(next);
}

// Walks column by column from the current cell, wrapping at row ends and from the last row to the
// first. With 4 columns, first data column 1 and 5 rows, Tab from (3, 4) tries (1, first data
// row); Backtab from (1, 3) tries (3, 2).
TGridCoord TCustomGridVo::TabTarget(bool backward) const
{
    TGridCoord c = FCurCell;
    const int firstCol = FirstDataCol();
    const int firstRow = FirstDataRow();
    for (int step = 0; step < ColCount(); ++step) {
        if (backward) {
            if (--c.X < firstCol) {
                c.X = ColCount() - 1;
                if (--c.Y < firstRow)
                    c.Y = RowCount() - 1;
            }
        } else {
            if (++c.X >= ColCount()) {
                c.X = firstCol;
                if (++c.Y >= RowCount())
                    c.Y = firstRow;
            }
        }
        if (c.X == FCurCell.X)
            return FCurCell; // every other column refused the tab stop
        if (const_cast<TCustomGridVo*>(this)->TabStops(c.X))
            return c;
    }
    return FCurCell;
}

// Works in rolling row indexes, which start after the fixed rows, and adds FixedCelCount back at
// the end. The result may lie one past the last row; KeyDown clamps it.
int TCustomGridVo::PageDownRow()
{
    TGridAxisDataVo& v = *FVertAxis;
    v.CheckUpdateRolCelPosArr();
    const int current = FCurCell.Y - v.FixedCelCount();
    // The last fully visible row of the view one page further on.
    const int startCel = v.PageDownCel();
    std::int64_t start = v.RolLocCelPosArr(std::min(startCel, v.RolCelCount() - 1));
    // Near the end the view cannot start any lower than this, so the page is measured from where
    // scrolling would really stop.
    start = std::min(start, v.BoundaryMaxStartPos(AxisScrollsByCell(v)));
    int first = 0, firstOffset = 0;
    v.RolCellAtPos(start, first, firstOffset);
    int last = 0, offset = 0;
    v.RolCellAtPos(start + std::max(1, v.RolClientLen()) - 1, last, offset);
    // A row cut off at the bottom does not count. With rows 20 high, start 100 and a client length
    // of 110, the last pixel is 209, which is row 10 at offset 9; 9 < 19, so row 9 is taken.
    if (offset < v.RolCelLens(last) - 1 && last > first)
        --last;
    // Moves at least one row on, even when a single row fills the whole view.
    const int target = last <= current ? current + 1 : last;
    return v.FixedCelCount() + target;
}

// Finds the first row fully visible one page above the current top. With rows 20 high, top 200 and
// a client length of 110, position 90 is row 4 at offset 10, so row 5 is taken. If that is not
// above the current row, the move is one row up.
int TCustomGridVo::PageUpRow()
{
    TGridAxisDataVo& v = *FVertAxis;
    v.CheckUpdateRolCelPosArr();
    const int current = FCurCell.Y - v.FixedCelCount();
    const std::int64_t pos = std::max<std::int64_t>(0, TopPos() - v.RolClientLen());
    int c = 0, offset = 0;
    v.RolCellAtPos(pos, c, offset);
    if (offset > 0)
        ++c;
    const int target = c >= current ? current - 1 : c;
    return v.FixedCelCount() + target;
}

bool TCustomGridVo::TabStops(int)
{
    return true;
}

bool TCustomGridVo::SelectCell(int, int)
{
    return true;
}

void TCustomGridVo::KeyDown(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    int key = event->key();
    // Swapped once here, so the rest of the method can treat Left as "previous column" in both
    // layout directions.
    if (isRightToLeft() && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;

    // Extends the range by moving the anchor while the current cell stays; other Shift keys go
    // through the switch and move the current cell without the anchor.
    if (shift && arrow && FOptions.Contains(goRangeSelectVo)) {
        // MoveAnchorCell keeps the anchor inside the data cells.
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        MoveAnchorCell(FAnchorCell.X + dx, FAnchorCell.Y + dy, true);
        event->accept();
        return;
    }

    TGridCoord target = FCurCell;
    bool handled = true;
    bool moveAnchor = !shift;
    switch (key) {
    case Qt::Key_PageUp: target.Y = ctrl ? TopRow() : PageUpRow(); break;
    case Qt::Key_PageDown: target.Y = PageDownRow(); break;
    case Qt::Key_End:
        target.X = ColCount() - 1;
        if (ctrl)
            target.Y = RowCount() - 1;
        break;
    case Qt::Key_Home:
        target.X = FirstDataCol();
        if (ctrl)
            target.Y = FirstDataRow();
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (alt || !FOptions.Contains(goTabsVo)) {
            handled = false;
            break;
        }
        target = TabTarget(key == Qt::Key_Backtab || shift);
        // Shift only gives the direction of Tab, so it must not extend a range here.
        moveAnchor = true;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (FOptions.Contains(goRowSelectVo)) {
            // With whole rows selected there is no column to move to, so the arrows scroll
            // sideways instead.
            ScrollAxisBy(FHorzAxis.get(), key == Qt::Key_Left ? scLineUpVo : scLineDownVo, 0);
            event->accept();
            return;
        }
        {
            const int col = FCurCell.X + (key == Qt::Key_Left ? -1 : 1);
            // A column that is no data column or that SelectCell refuses leaves the target
            // unchanged; the key still counts as handled.
            if (FHorzAxis->IsDataCel(col) && SelectCell(col, FCurCell.Y))
                target.X = col;
        }
        break;
    case Qt::Key_Up: target.Y = FCurCell.Y - 1; break;
    case Qt::Key_Down: target.Y = FCurCell.Y + 1; break;
    case Qt::Key_F2: ShowInplaceEditor(); break;
    default: handled = false; break;
    }
    if (!handled)
        return;
    event->accept();
    // Frozen cells are data cells: the keys reach them as the mouse does.
    target.X = std::clamp(target.X, FirstDataCol(), ColCount() - 1);
    // Lets the cases above step past the edges freely: Up on the first data row yields that same
    // row, and no move follows.
    target.Y = std::clamp(target.Y, FirstDataRow(), RowCount() - 1);
    if (target != FCurCell)
        MoveCurrentCell(target.X, target.Y, moveAnchor, true);
}

bool TCustomGridVo::KeyPress(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (FOptions.Contains(goEditingVo) && !FOptions.Contains(goAlwaysShowEditorVo))
            SetEditorMode(!FEditorMode);
        // Enter counts as handled even when it toggles nothing, so it does not reach the parent
        // widget.
        return true;
    }
    const QString text = event->text();
    // Tab (9), Enter (13) and Esc (27) carry text too, but lie below 32 and so never open the
    // editor.
    const bool typed = !text.isEmpty() && text.at(0).unicode() >= 32
                       && !event->modifiers().testFlag(Qt::ControlModifier);
    if (!typed || !FOptions.Contains(goEditingVo))
        return false;
    const bool editorShown = FInplaceEdit && FInplaceEdit->Visible();
    if (editorShown || !CanEditAcceptKey(text.at(0)))
        return false;
    ShowInplaceEditor();
    // ShowInplaceEditor may have left the editor hidden, as CanShowInplaceEditor can refuse; the
    // character is then consumed without effect.
    if (FInplaceEdit && FInplaceEdit->Visible()) {
        // The editor opened with its text selected; the character replaces it.
        QKeyEvent repost(QEvent::KeyPress, event->key(), event->modifiers(), text);
        // sendEvent delivers before it returns, which is why the event may live on the stack.
        QApplication::sendEvent(FInplaceEdit->EditCoreControl()->Widget(), &repost);
    }
    return true;
}

} // namespace vorlane
