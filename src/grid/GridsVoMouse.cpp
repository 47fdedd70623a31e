/*
 * TCustomGridVo mouse handling: the state machine of selecting, sizing and moving cells, the
 * cell mouse events, hot tracking, the wheel and the grid timer that scrolls while dragging.
 * Points are turned into logical coordinates once, on entry; every handler runs guarded.
 */
#include "grid/GridsVo.h"

#include "platform/core/Clock.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace vorlane {
namespace {

// One period serves both selecting and moving. While selecting, each tick takes the anchor at most
// one cell further along each axis.
constexpr int AutoScrollInterval = 60;
// Half of this width also widens the title row test in CalcSizingState, so an edge can be caught
// from just before the first data column.
constexpr int ColSizingZone = 7;
constexpr int RowSizingZone = 5;

} // namespace

// --- Qt events -------------------------------------------------------------------------------

void TCustomGridVo::mousePressEvent(QMouseEvent* event)
{
    // The cell event comes first and gets every button; the state machine runs only for the left
    // one. The capture flag is set before both because MouseDown takes it back when the grid
    // cannot get the focus.
    Guarded([&] {
        const QPoint pos = LogicalPoint(event->position().toPoint());
        FMouseCaptured = true;
        FMouseMovePos = pos;
        CellMouseDown(event->button(), event->modifiers(), pos);
        if (event->button() == Qt::LeftButton)
            MouseDown(Qt::LeftButton, event->modifiers(), pos, false);
    });
}

void TCustomGridVo::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click as this event instead of a press, so
    // CellMouseDown does not run and FMouseDownCell still holds the cell of the first press. Both
    // presses must therefore hit the same cell to count as a double click on it.
    Guarded([&] {
        const QPoint pos = LogicalPoint(event->position().toPoint());
        CellMouseClick(event->button(), event->modifiers(), pos, true);
        if (event->button() == Qt::LeftButton)
            MouseDown(Qt::LeftButton, event->modifiers(), pos, true);
    });
}

void TCustomGridVo::mouseMoveEvent(QMouseEvent* event)
{
    Guarded([&] { MouseMove(event->modifiers(), LogicalPoint(event->position().toPoint())); });
}

void TCustomGridVo::mouseReleaseEvent(QMouseEvent* event)
{
    // The cell click is raised before MouseUp, so its handler still sees the grid state that the
    // press and the drag left behind.
    Guarded([&] {
        const QPoint pos = LogicalPoint(event->position().toPoint());
        CellMouseClick(event->button(), event->modifiers(), pos, false);
        if (event->button() == Qt::LeftButton)
            MouseUp(Qt::LeftButton, event->modifiers(), pos);
        // In a release event, buttons() no longer contains the released button, so the capture
        // lasts until the last one is up.
        FMouseCaptured = event->buttons() != Qt::NoButton;
    });
}

void TCustomGridVo::leaveEvent(QEvent*)
{
    Guarded([this] {
        // The point (-1, -1) stands for no pointer: UpdateHotTrack turns it into cell (-1, -1),
        // which clears the hot cell. During a drag the hot spot is left as it is.
        FMouseMovePos = QPoint(-1, -1);
        if (FGridState == gsNormalVo)
            UpdateHotTrack();
    });
}

void TCustomGridVo::wheelEvent(QWheelEvent* event)
{
    Guarded([&] {
        // The handler has first say. If it sets handled, neither axis scrolls and the left-over
        // turns in FVertWheel and FHorzWheel stay untouched.
        bool handled = false;
        if (OnMouseWheel)
            OnMouseWheel(this, event, handled);
        if (handled) {
            event->accept();
            return;
        }
        const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        const QPoint angle = event->angleDelta();
        const QPoint pixels = event->pixelDelta();
        // A tilted wheel or a sideways swipe scrolls the columns; towards the start is to the
        // left, or to the right in a right-to-left layout.
        const int horzSign = isRightToLeft() ? -1 : 1;
        // Both axes take their part of the turn; the event is the grid's whenever it turned.
        WheelAxis(*FVertAxis, FVertWheel, angle.y(), pixels.y(), ctrl);
        WheelAxis(*FHorzAxis, FHorzWheel, horzSign * angle.x(), horzSign * pixels.x(), ctrl);
        event->setAccepted(angle != QPoint() || pixels != QPoint());
    });
}

void TCustomGridVo::WheelAxis(TGridAxisDataVo& a, TWheelRestVo& rest, int angle, int pixels, bool ctrl)
{
    // An event that turns only one wheel axis leaves the other axis and its rest alone.
    if (angle == 0 && pixels == 0)
        return;
    // A turn back the other way starts afresh instead of first paying off what was left over.
    if ((angle > 0 && rest.Angle < 0) || (angle < 0 && rest.Angle > 0))
        rest = {};
    // Brings the cell positions up to date before either branch reads lengths or start positions
    // from the axis.
    a.CheckUpdateRolCelPosArr();
    if (!AxisScrollsByCell(a)) {
        // By pixel: a touchpad's own pixels, else the turned part of a scroll step (or a page).
        std::int64_t delta = pixels;
        if (pixels == 0) {
            // The rest is kept as angle times pixels here, but as plain angle in the cell branch.
            // With a scroll step of 50, a quarter notch is worth 12.5 pixels: it moves 12 and
            // keeps the half, so the next quarter moves 13. Division truncates towards zero, so
            // the rest keeps the sign of the turn, which the reversal test above relies on.
            rest.Angle += std::int64_t(angle) * (ctrl ? a.RolClientLen() : a.GetScrollStep());
            delta = rest.Angle / WheelNotch;
            rest.Angle -= delta * WheelNotch;
        }
        // A positive turn goes towards the start, hence the minus. The new position goes through
        // CheckRolStartVisPos before it is set.
        a.SetRolStartVisPos(a.CheckRolStartVisPos(a.RolStartVisPos() - delta));
    } else {
        // Only whole notches move cells: two and a half notches take two steps and leave half a
        // notch for the next event. The target is asked for anew on each pass because every step
        // changes the start cell.
        rest.Angle += angle;
        for (; rest.Angle >= WheelNotch; rest.Angle -= WheelNotch)
            a.SafeSetRolStartVisCel(ctrl ? a.PageUpCel() : a.LineUpCel(), sstByPixelVo);
        for (; rest.Angle <= -WheelNotch; rest.Angle += WheelNotch)
            a.SafeSetRolStartVisCel(ctrl ? a.PageDownCel() : a.RolStartVisCel() + 1, sstByCellVo);
    }
    UpdateScrollBars();
}

// --- Touch panning ---------------------------------------------------------------------------

bool TCustomGridVo::event(QEvent* e)
{
    if (e->type() == QEvent::Gesture) {
        bool handled = false;
        // The result stays false unless PanGesture took the event, and then the base class gets it
        // as usual.
        Guarded([&] { handled = PanGesture(static_cast<QGestureEvent*>(e)); });
        if (handled)
            return true;
    }
    return QWidget::event(e);
}

bool TCustomGridVo::PanGesture(QGestureEvent* e)
{
    // A gesture event without a pan in it is refused here, before any panning state changes.
    auto* pan = static_cast<QPanGesture*>(e->gesture(Qt::PanGesture));
    if (!pan)
        return false;
    // The contents follow the finger from where they were when the gesture began.
    if (!FPanning) {
        FPanning = true;
        // The offset of a pan counts from its first touch, not from the previous event, so every
        // target is worked out from this fixed start and rounding errors do not add up. Starting
        // at 200, offsets of -30 and then -50 give 230 and then 250.
        FPanPoint = {LeftPos(), TopPos()};
    }
    const QPointF offset = pan->offset();
    const qreal dx = isRightToLeft() ? -offset.x() : offset.x();
    PanAxis(*FHorzAxis, FPanPoint.first - std::llround(dx));
    PanAxis(*FVertAxis, FPanPoint.second - std::llround(offset.y()));
    // The next pan must take a new start position. A cancelled pan ends like a finished one and
    // leaves the contents where they were scrolled to.
    if (pan->state() == Qt::GestureFinished || pan->state() == Qt::GestureCanceled)
        FPanning = false;
    e->accept(pan);
    return true;
}

void TCustomGridVo::PanAxis(TGridAxisDataVo& a, std::int64_t target)
{
    // The target is an absolute scroll position. An axis that scrolls by cell gets it as a
    // position request through ScrollByCode, the other sets it directly; both pass it through
    // CheckRolStartVisPos first.
    a.CheckUpdateRolCelPosArr();
    if (AxisScrollsByCell(a))
        a.ScrollByCode(scPositionVo, a.CheckRolStartVisPos(target), false, true);
    else
        a.SetRolStartVisPos(a.CheckRolStartVisPos(target));
    UpdateScrollBars();
}

// --- Cell mouse events -----------------------------------------------------------------------

void TCustomGridVo::CellMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    // This stamps an editor that already exists, whichever cell is pressed; MouseDown stamps one
    // it has just made.
    if (FInplaceEdit)
        FInplaceEdit->SetClickTime(Clock().TickCount());
    // Pos is logical, while MouseCoord expects the widget's own x, so x is mirrored back for the
    // call. The cell's rectangle is mirrored the other way below, which makes the in-cell offset
    // logical again.
    const TGridCoord cell = MouseCoord(MirrorX(Pos.x()), Pos.y());
    // Stored even when no cell was hit, so a press outside the cells followed by a release over
    // one does not count as a click.
    FMouseDownCell = cell;
    if (cell.X < 0 || cell.Y < 0)
        return;
    const QRect r = MirrorRect(BoxRect(cell.X, cell.Y, cell.X, cell.Y, false));
    const QPoint inCell = Pos - r.topLeft();
    bool processed = false;
    if (OnCellMouseDown)
        OnCellMouseDown(this, cell, Button, Shift, inCell.x(), inCell.y(), processed);
    if (!processed)
        DefaultCellMouseDown(cell, Button, Shift, r, Pos, inCell);
}

void TCustomGridVo::CellMouseClick(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick)
{
    const TGridCoord cell = MouseCoord(MirrorX(Pos.x()), Pos.y());
    // A click needs press and release on the same cell: pressing on (2, 3) and letting go on (4,
    // 3) raises nothing.
    if (cell.X < 0 || cell.Y < 0 || cell != FMouseDownCell)
        return;
    // Handlers have no separate double click event; this flag in Shift is how they tell the two
    // apart.
    if (DoubleClick)
        Shift |= ssDoubleVo;
    const QRect r = MirrorRect(BoxRect(cell.X, cell.Y, cell.X, cell.Y, false));
    const QPoint inCell = Pos - r.topLeft();
    bool processed = false;
    if (OnCellMouseClick)
        OnCellMouseClick(this, cell, Button, Shift, inCell.x(), inCell.y(), processed);
    if (!processed)
        DefaultCellMouseClick(cell, Button, Shift, r, Pos, inCell);
}

// Does nothing here, like its click counterpart below. Both are reached only when the event
// handler is absent or leaves processed false.
void TCustomGridVo::DefaultCellMouseDown(TGridCoord, Qt::MouseButton, Qt::KeyboardModifiers, const QRect&, QPoint,
                                         QPoint)
{
}

void TCustomGridVo::DefaultCellMouseClick(TGridCoord, Qt::MouseButton, Qt::KeyboardModifiers, const QRect&, QPoint,
                                          QPoint)
{
}

// --- Sizing ----------------------------------------------------------------------------------

bool TCustomGridVo::CalcSizingState(QPoint Pos, TGridStateVo& State, int& Index, int& SizingPos, int& SizingOfs)
{
    // The output arguments are written only on a match, so a false result leaves them as the
    // caller set them. MouseDown and UpdateSizingCursor share this test, which keeps the cursor in
    // step with what a press would do.
    TGridAxisDataVo& h = *FHorzAxis;
    TGridAxisDataVo& v = *FVertAxis;
    // Looks along one axis for an edge under p; contra edges size the cell after them.
    auto findEdge = [&](TGridAxisDataVo& a, int p, int zone, bool fixedToo) -> bool {
        const int half = zone / 2;
        // With a zone of 7, half is 3 and an edge at 100 matches 97 to 103; with 5 it matches 98
        // to 102.
        auto matches = [&](int e) { return e - half <= p && p < e - half + zone; };
        // Without fixedToo the cells before FirstDataCel are left out, but those from there up to
        // FixedCelCount can still be sized.
        const int firstFixed = fixedToo ? 0 : a.FirstDataCel();
        for (int i = firstFixed; i < a.FixedCelCount(); ++i) {
            const int e = a.CelStop(i, false);
            if (matches(e)) {
                Index = i;
                SizingPos = e;
                return true;
            }
        }
        // Tested before the scrolling cells, because both may have an edge at this point. With the
        // boundary at 500 and a half zone of 3, 500 to 503 size the first contra cell, and 497 to
        // 499 the scrolling cell that ends exactly at 500.
        const int contra = a.ContraStart();
        if (a.ContraCelCount() > 0 && p >= contra && p <= contra + half) {
            // The edge is where the cell starts, after the boundary line: a click without a drag
            // must give the cell its own length back.
            Index = a.CelCount();
            SizingPos = a.CelStart(Index, false);
            return true;
        }
        // RolLastVisCel counts from the first scrolling cell, so FixedCelCount is added to make it
        // an index on the whole axis.
        for (int i = a.StartVisCel(); i <= a.FixedCelCount() + a.RolLastVisCel(); ++i) {
            const int e = a.CelStop(i, false);
            // This cell runs on beneath the contra area, so its edge is not on view, and the edges
            // after it lie further still.
            if (e > contra)
                break;
            if (e == contra ? (p >= contra - half && p <= contra) : matches(e)) {
                Index = i;
                SizingPos = e;
                return true;
            }
        }
        // Each inner edge belongs to the cell after it, since a contra cell is sized from its
        // start. The end of the last one is not offered.
        for (int i = a.CelCount(); i + 1 < a.FullCelCount(); ++i) {
            const int e = a.CelStop(i, false);
            if (matches(e)) {
                Index = i + 1;
                SizingPos = e;
                return true;
            }
        }
        return false;
    };
    const int x = Pos.x();
    const int y = Pos.y();
    // Frozen cells lie inside the fixed boundary but hold data, so their length is taken off: only
    // the title rows and the indicator columns react to sizing.
    const bool inTitleRows = y >= v.GridClientStart() && y < v.FixedBoundary() - v.FrozenLen();
    const bool inIndicatorCols = x >= h.GridClientStart() && x < h.FixedBoundary() - h.FrozenLen();
    // Columns are tried before rows, so a point that matches both sizes a column.
    if (FOptions.Contains(goColSizingVo) && inTitleRows
        && (CanSizeFixedCols() || x >= h.FixedBoundary() - h.FrozenLen() - ColSizingZone / 2)
        && findEdge(h, x, ColSizingZone, CanSizeFixedCols())) {
        State = gsColSizingVo;
        // Keeps the distance between pointer and edge through the drag. Caught at 98 for an edge
        // at 100, the offset is 2, and moving to 120 puts the edge at 122 without a jump.
        SizingOfs = SizingPos - x;
        return true;
    }
    if (FOptions.Contains(goRowSizingVo) && inIndicatorCols
        && y >= v.FixedBoundary() - v.FrozenLen() - RowSizingZone / 2 && findEdge(v, y, RowSizingZone, false)) {
        State = gsRowSizingVo;
        SizingOfs = SizingPos - y;
        return true;
    }
    return false;
}

void TCustomGridVo::StartSizing(TGridStateVo state, int index, int pos, int ofs)
{
    // Only the sizing line moves from here on; the cell keeps its length until FinishSizing.
    FGridState = state;
    FSizingIndex = index;
    FSizingPos = pos;
    FSizingOfs = ofs;
    update();
}

void TCustomGridVo::FinishSizing()
{
    // The state picks the axis, so it must still be the sizing state on entry, and FSizingPos must
    // already hold the final edge.
    TGridAxisDataVo& a = FGridState == gsColSizingVo ? *FHorzAxis : *FVertAxis;
    const int index = FSizingIndex;
    // A contra cell keeps its end, others keep their start. A column starting at 40 with its edge
    // dragged to 122 becomes 82 long; a contra cell ending at 600 with its edge at 550 becomes 50.
    const int len = a.IsContraCel(index) ? a.CelStop(index, false) - FSizingPos : FSizingPos - a.CelStart(index, false);
    FGridState = gsNormalVo;
    FSizingIndex = -1;
    // Dragging an edge onto or past the fixed side gives a length of one or less, even a negative
    // one; the cell then keeps its old length.
    if (len > 1)
        a.SetCelLens(index, len);
}

void TCustomGridVo::UpdateSizingCursor(QPoint Pos)
{
    TGridStateVo state = gsNormalVo;
    int index = 0, pos = 0, ofs = 0;
    if (CalcSizingState(Pos, state, index, pos, ofs))
        setCursor(state == gsColSizingVo ? Qt::SplitHCursor : Qt::SplitVCursor);
    else
        unsetCursor();
}

// --- Moving ----------------------------------------------------------------------------------

void TCustomGridVo::UpdateMoveTarget(QPoint Pos)
{
    // Runs on mouse moves and on timer ticks, so a pointer resting beyond the scrolling area keeps
    // the cells coming.
    const bool cols = FGridState == gsColMovingVo;
    TGridAxisDataVo& a = cols ? *FHorzAxis : *FVertAxis;
    const int p = cols ? Pos.x() : Pos.y();
    // The earlier target stays when the pointer is over something that is not a scrolling cell.
    int to = FMoveToIndex;
    if (p < a.FixedBoundary()) {
        a.ScrollByCode(scLineUpVo, 0, !AxisScrollsByCell(a), true);
        to = a.StartVisCel();
    } else if (p >= a.GridClientStop()) {
        // At the end nothing scrolls any more, but the target still becomes the last fully visible
        // cell.
        if (!a.InEndOfRol())
            a.ScrollByCode(scLineDownVo, 0, !AxisScrollsByCell(a), true);
        to = a.FixedCelCount() + a.RolLastFullVisCel();
    } else {
        const int c = a.CellAtClientPos(p, !cols);
        if (a.IsRolCel(c)) {
            if (cols) {
                // Before or after the cell under the pointer, as the pointer is in its first or
                // second half; the rotation then lands the moved cell at that gap.
                const int start = a.CelStart(c, false);
                // Moving cell 2 with the pointer in the second half of cell 5 gives gap 6 and
                // target 5, since taking cell 2 out shifts the gap down by one. Moving cell 7 to
                // the first half of cell 5 gives gap 5 and target 5.
                const int gap = p < start + a.CelLens(c) / 2 ? c : c + 1;
                to = gap > FMoveFromIndex ? gap - 1 : gap;
            } else {
                to = c;
            }
        }
    }
    to = std::clamp(to, a.FixedCelCount(), a.CelCount() - 1);
    // The hook gets a copy of the source index, so a change to it is dropped here, while a changed
    // target is used.
    int from = FMoveFromIndex;
    const bool ok = cols ? CheckColumnDrag(from, to, Pos) : CheckRowDrag(from, to, Pos);
    if (ok && to != FMoveToIndex) {
        FMoveToIndex = to;
        update();
    }
}

void TCustomGridVo::FinishMoving()
{
    const bool cols = FGridState == gsColMovingVo;
    // The indices are copied and the drag state cleared before the hook and MoveCel run, so both
    // already find the grid in its normal state. The axis choice is saved first because it depends
    // on that state.
    int from = FMoveFromIndex;
    int to = FMoveToIndex;
    FGridState = gsNormalVo;
    SetGridTimer(false, 0);
    FMoveFromIndex = FMoveToIndex = -1;
    const bool confirmed = cols ? EndColumnDrag(from, to, FMouseMovePos) : EndRowDrag(from, to, FMouseMovePos);
    // The hook may have altered both indices, so they are checked after it. A cell dropped on its
    // own place asks the hook but moves nothing.
    if (confirmed && from != to && from >= 0 && to >= 0)
        (cols ? *FHorzAxis : *FVertAxis).MoveCel(from, to);
    UpdateInplaceEditor();
}

// The six drag hooks agree to everything by default. False from a Begin hook starts no drag, from
// a Check hook keeps the earlier target, and from an End hook drops the move.
bool TCustomGridVo::BeginColumnDrag(int&, int&, const QPoint&)
{
    return true;
}
bool TCustomGridVo::CheckColumnDrag(int&, int&, const QPoint&)
{
    return true;
}
bool TCustomGridVo::EndColumnDrag(int&, int&, const QPoint&)
{
    return true;
}
bool TCustomGridVo::BeginRowDrag(int&, int&, const QPoint&)
{
    return true;
}
bool TCustomGridVo::CheckRowDrag(int&, int&, const QPoint&)
{
    return true;
}
bool TCustomGridVo::EndRowDrag(int&, int&, const QPoint&)
{
    return true;
}

// --- Selecting -------------------------------------------------------------------------------

void TCustomGridVo::ExtendSelectionTo(QPoint Pos)
{
    int col = FHorzAxis->CellAtClientPos(Pos.x(), false);
    int row = FVertAxis->CellAtClientPos(Pos.y(), true);
    // Outside the data cells the anchor keeps that coordinate and follows the other.
    if (!FHorzAxis->IsDataCel(col))
        col = FAnchorCell.X;
    if (!FVertAxis->IsDataCel(row))
        row = FAnchorCell.Y;
    // Moves within one cell change nothing and are skipped. Over the title of column 5 with the
    // anchor at (3, 4), the anchor goes to (5, 4).
    if (col != FAnchorCell.X || row != FAnchorCell.Y)
        MoveAnchorCell(col, row, false);
}

void TCustomGridVo::TimerEvent()
{
    TGridAxisDataVo& h = *FHorzAxis;
    TGridAxisDataVo& v = *FVertAxis;
    // A resting pointer sends no move events, so the tick works from the last point stored.
    const QPoint p = FMouseMovePos;
    if (FGridState == gsSelectingVo) {
        int dx = 0;
        int dy = 0;
        if (p.x() < h.FixedBoundary())
            dx = -1;
        else if (p.x() >= h.ContraStart())
            dx = 1;
        if (p.y() < v.FixedBoundary())
            dy = -1;
        else if (p.y() >= std::min(v.ContraStart(), v.RolInClientBoundary()))
            dy = 1;
        // Both steps can be set at once, so a pointer beyond a corner extends the selection
        // diagonally.
        if (dx != 0 || dy != 0)
            MoveAnchorCell(FAnchorCell.X + dx, FAnchorCell.Y + dy, true);
    } else if (FGridState == gsColMovingVo || FGridState == gsRowMovingVo) {
        UpdateMoveTarget(p);
    } else {
        // A tick in any other state switches the timer off.
        SetGridTimer(false, 0);
    }
}

// --- The state machine -----------------------------------------------------------------------

void TCustomGridVo::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick)
{
    // The edited text goes to its cell first, before the focus, the selection or the editor's
    // place can change.
    if (FInplaceEdit && FInplaceCol >= 0 && FInplaceRow >= 0)
        SetEditText(FInplaceCol, FInplaceRow, FInplaceEdit->Text());
    if (!Focused() && CanFocus())
        setFocus(Qt::MouseFocusReason);
    // In an active window a grid that still lacks the focus ignores the press altogether. In an
    // inactive window the press goes on, as the focus may only arrive with activation.
    if (window()->isActiveWindow() && !Focused() && CanFocus()) {
        FMouseCaptured = false;
        return;
    }
    // The second press ends here, so a double click starts no sizing, moving or selecting.
    if (DoubleClick) {
        if (OnDblClick)
            OnDblClick(this);
        return;
    }
    TGridStateVo state = gsNormalVo;
    int index = 0, sizingPos = 0, sizingOfs = 0;
    // Edges go before cells: a press close to a column edge in the title sizes the column and does
    // not start moving it.
    if (CalcSizingState(Pos, state, index, sizingPos, sizingOfs)) {
        StartSizing(state, index, sizingPos, sizingOfs);
        return;
    }
    const int col = FHorzAxis->CellAtClientPos(Pos.x(), false);
    const int row = FVertAxis->CellAtClientPos(Pos.y(), true);
    const bool dataCol = FHorzAxis->IsDataCel(col);
    const bool dataRow = FVertAxis->IsDataCel(row);
    if (!dataCol || !dataRow) {
        const bool inFixedCol = col >= 0 && col < FixedColCount();
        const bool inFixedRow = row >= 0 && row < FixedRowCount();
        // A row is dragged by its fixed cell, a column by its title. A press on any other cell
        // outside the data does nothing.
        if (FOptions.Contains(goRowMovingVo) && inFixedCol && FVertAxis->IsRolCel(row)) {
            // The hook may change both indices, so it works on copies; the distance below is still
            // taken from the row that was pressed.
            int from = row, to = row;
            FMoveFromCellOriginDistance = Pos.y() - FVertAxis->CelStart(row, false);
            if (BeginRowDrag(from, to, Pos)) {
                FMoveFromIndex = from;
                FMoveToIndex = to;
                FGridState = gsRowMovingVo;
                SetGridTimer(true, AutoScrollInterval);
            }
        } else if (FOptions.Contains(goColMovingVo) && inFixedRow && FHorzAxis->IsRolCel(col)) {
            int from = col, to = col;
            FMoveFromCellOriginDistance = Pos.x() - FHorzAxis->CelStart(col, false);
            if (BeginColumnDrag(from, to, Pos)) {
                FMoveFromIndex = from;
                FMoveToIndex = to;
                FGridState = gsColMovingVo;
                SetGridTimer(true, AutoScrollInterval);
            }
        }
        return;
    }
    // A press on the current cell of an editable grid opens the editor and starts no range
    // selection.
    if (FOptions.Contains(goEditingVo) && col == FCurCell.X && row == FCurCell.Y) {
        ShowInplaceEditor();
        // The editor may have just been made: the stamp tells its next press apart from the
        // second half of a double click.
        if (FInplaceEdit)
            FInplaceEdit->SetClickTime(Clock().TickCount());
        return;
    }
    if (FOptions.Contains(goRangeSelectVo)) {
        FGridState = gsSelectingVo;
        SetGridTimer(true, AutoScrollInterval);
    }
    // With Shift only the anchor moves and SelectCell is not asked. Where range selection is off,
    // Shift makes no difference.
    if (Shift.testFlag(Qt::ShiftModifier) && FOptions.Contains(goRangeSelectVo))
        MoveAnchorCell(col, row, true);
    else if (SelectCell(col, row))
        MoveCurrentCell(col, row, true, true);
    UpdateInplaceEditor();
}

void TCustomGridVo::MouseMove(Qt::KeyboardModifiers, QPoint Pos)
{
    // Stored before anything else, since hot tracking, the timer and the end of a move all read
    // the point from here.
    FMouseMovePos = Pos;
    switch (FGridState) {
    case gsSelectingVo: ExtendSelectionTo(Pos); break;
    case gsColSizingVo:
        FSizingPos = Pos.x() + FSizingOfs;
        update();
        break;
    case gsRowSizingVo:
        FSizingPos = Pos.y() + FSizingOfs;
        update();
        break;
    case gsColMovingVo:
    case gsRowMovingVo: UpdateMoveTarget(Pos); break;
    case gsNormalVo:
        UpdateSizingCursor(Pos);
        UpdateHotTrack();
        break;
    }
}

void TCustomGridVo::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint Pos)
{
    FMouseMovePos = Pos;
    // The branches reset the state, and the click test below still needs to know which one the
    // button was released in.
    const TGridStateVo state = FGridState;
    switch (state) {
    case gsSelectingVo:
        SetGridTimer(false, 0);
        FGridState = gsNormalVo;
        UpdateInplaceEditor();
        break;
    case gsColSizingVo:
    case gsRowSizingVo:
        // Taken again from the release point, so the final length does not depend on the last move
        // event.
        FSizingPos = (state == gsColSizingVo ? Pos.x() : Pos.y()) + FSizingOfs;
        FinishSizing();
        break;
    case gsColMovingVo:
    case gsRowMovingVo: FinishMoving(); break;
    case gsNormalVo: break;
    }
    FGridState = gsNormalVo;
    update();
    // Ending a sizing or a move is not a click. Otherwise OnClick needs an existing cell under the
    // pointer, and fixed and contra cells count too.
    if (state == gsSelectingVo || state == gsNormalVo) {
        const int col = FHorzAxis->CellAtClientPos(Pos.x(), false);
        const int row = FVertAxis->CellAtClientPos(Pos.y(), true);
        if (OnClick && col >= 0 && row >= 0 && col < FullColCount() && row < FullRowCount())
            OnClick(this);
    }
}

void TCustomGridVo::RestoreStateAfterError()
{
    // Abandons a drag without applying it: no length is set, no cell is moved and no End hook is
    // asked. The next press then starts from the normal state.
    SetGridTimer(false, 0);
    FGridState = gsNormalVo;
    FMoveFromIndex = FMoveToIndex = -1;
    FSizingIndex = -1;
    FMouseCaptured = false;
    unsetCursor();
    update();
}

// --- Hot tracking ----------------------------------------------------------------------------

void TCustomGridVo::UpdateHotTrack()
{
    const QPoint p = FMouseMovePos;
    TGridCoord cell{-1, -1};
    // The first two tests reject the no-pointer mark set by leaveEvent; the last rejects points
    // outside the widget, which can arrive while a button is held.
    if (p.x() >= 0 && p.y() >= 0 && rect().contains(QPoint(MirrorX(p.x()), p.y())))
        cell = MouseCoord(MirrorX(p.x()), p.y());
    // FNewHotTrackSpot is a scratch object that is filled completely on each call, as it still
    // holds values from an earlier one.
    FNewHotTrackSpot->SetCol(cell.X);
    FNewHotTrackSpot->SetRow(cell.Y);
    if (cell.X >= 0 && cell.Y >= 0) {
        const QRect r = MirrorRect(BoxRect(cell.X, cell.Y, cell.X, cell.Y, false));
        FNewHotTrackSpot->SetInCellX(p.x() - r.left());
        FNewHotTrackSpot->SetInCellY(p.y() - r.top());
    } else {
        FNewHotTrackSpot->SetInCellX(-1);
        FNewHotTrackSpot->SetInCellY(-1);
    }
    if (*FNewHotTrackSpot == *FOldHotTrackSpot)
        return;
    // The new spot becomes the current one; the one it replaces is what the hook compares with.
    std::swap(FOldHotTrackSpot, FNewHotTrackSpot);
    // After the swap the names read the other way round: FNewHotTrackSpot now holds the spot just
    // left and so goes in as OldSpot.
    HotTrackSpotChanged(*FNewHotTrackSpot, *FOldHotTrackSpot);
}

void TCustomGridVo::HotTrackSpotChanged(const TGridHotTrackSpotVo& OldSpot, const TGridHotTrackSpotVo& NewSpot)
{
    // A spot can change while the cell stays the same; such a change repaints nothing.
    if (OldSpot.Col() == NewSpot.Col() && OldSpot.Row() == NewSpot.Row())
        return;
    InvalidateCell(OldSpot.Col(), OldSpot.Row());
    InvalidateCell(NewSpot.Col(), NewSpot.Row());
}

} // namespace vorlane
