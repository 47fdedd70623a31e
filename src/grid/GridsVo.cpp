/*
 * TCustomGridVo: construction, properties, the axis-host callbacks and the current cell.
 * Layout and scroll bars are in GridsVoLayout.cpp, drawing in GridsVoPaint.cpp, the mouse in
 * GridsVoMouse.cpp, the keyboard in GridsVoKeyboard.cpp and the editor in GridsVoEditor.cpp.
 */
#include "grid/GridsVo.h"

#include "grid/GridPanelsVo.h"
#include "platform/core/Clock.h"
#include "platform/core/ExceptionGuard.h"

#include <QStyle>
#include <algorithm>

namespace vorlane {

// Builds in dependency order: parameter objects, scroll bars and panels, timer, axes, then the
// draw style. The boundary counter stays above zero until the end, so layout runs once, with both
// axes and their counts in place.
TCustomGridVo::TCustomGridVo(QWidget* parent)
    : QWidget(parent),
      FBackgroundData(std::make_unique<TGridBackgroundDataVo>(this)),
      FGridLineColors(std::make_unique<TGridLineColorsVo>(this)),
      FSelectionDrawParams(std::make_unique<TGridSelectionDrawParamsVo>(this)),
      FOutBoundaryData(std::make_unique<TGridOutBoundaryDataVo>(this)),
      FNewHotTrackSpot(std::make_unique<TGridHotTrackSpotVo>()),
      FOldHotTrackSpot(std::make_unique<TGridHotTrackSpotVo>())
{
    ++FBoundariesUpdateCount; // nothing is laid out until construction is complete
    RegisterGridTypesVo();
    FOptions = {goFixedVertLineVo,
                goFixedHorzLineVo,
                goVertLineVo,
                goHorzLineVo,
                goDrawFocusSelectedVo,
                goRowSizingVo,
                goColSizingVo,
                goRowMovingVo,
                goColMovingVo,
                goEditingVo,
                goContraVertBoundaryLineVo,
                goContraHorzBoundaryLineVo};
    FScrollBarSize = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    FHorzScrollBar = std::make_unique<TGridScrollBarVo>(this, Qt::Horizontal);
    FVertScrollBar = std::make_unique<TGridScrollBarVo>(this, Qt::Vertical);
    InitPanels();
    FGridTimer = CreateTimerVo();
    // Guarded keeps an exception from TimerEvent inside the callback: the grid state is restored
    // and the error reported.
    FGridTimer->OnTimer = [this] { Guarded([this] { TimerEvent(); }); };

    FHorzAxis = std::make_unique<TGridAxisDataVo>(this, 50);
    FVertAxis = std::make_unique<TGridAxisDataVo>(this, 20);
    // Both axes exist before either gets its counts, because CellCountsChanged clamps the current
    // cell against columns and rows alike. Five rolling cells plus one fixed give the published
    // default of 6.
    for (TGridAxisDataVo* axis : {FHorzAxis.get(), FVertAxis.get()}) {
        axis->SetRolCelCount(5);
        axis->SetFixedCelCount(1);
    }
    // With one fixed column and one fixed row, (1, 1) is the first data cell.
    FCurCell = {1, 1};
    FAnchorCell = FCurCell;

    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the widget before a paint event, so painting has to cover every exposed
    // pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events must arrive with no button held too, or hot tracking and the sizing cursor would
    // not follow the mouse.
    setMouseTracking(true);
    setAutoFillBackground(false);
    grabGesture(Qt::PanGesture);
    SetDrawStyle(TGridDrawStyleVo::Default());
    // Six cells each way at the default lengths: 300 by 120 pixels.
    resize(ColCount() * DefaultColWidth(), RowCount() * DefaultRowHeight());
    --FBoundariesUpdateCount;
    UpdateBoundaries();
}

TCustomGridVo::~TCustomGridVo()
{
    // Set before anything is torn down: from here on SetDrawStyle requests no repaint and the axis
    // callbacks that test the flag return at once.
    FInDestructor = true;
    // The style is shared and not owned, so it is only told to forget this grid.
    SetDrawStyle(nullptr);
    if (FGridTimer)
        FGridTimer->Stop();
    // Children go first, while the axes they may ask about still exist.
    delete FInplaceEdit;
    // Focused() tests this pointer, so it must not keep the address of the deleted editor.
    FInplaceEdit = nullptr;
}

// Guarded calls this inside its catch block, while the exception is still the current one and
// after the state has been restored.
void TCustomGridVo::ReportCurrentException()
{
    HandleException();
}

// --- Counts and properties -------------------------------------------------------------------

void TCustomGridVo::SetColCount(int value)
{
    // The total includes the fixed columns, so only the remainder rolls: a value of 10 with 2
    // fixed columns asks for 8 rolling ones.
    FHorzAxis->SetRolCelCount(value - FixedColCount());
}

void TCustomGridVo::SetRowCount(int value)
{
    FVertAxis->SetRolCelCount(value - FixedRowCount());
}

void TCustomGridVo::SetLeftPos(std::int64_t ALeftPos)
{
    // Cell positions are refreshed first, so the requested position is checked against the present
    // lengths.
    FHorzAxis->CheckUpdateRolCelPosArr();
    FHorzAxis->SetRolStartVisPos(FHorzAxis->CheckRolStartVisPos(ALeftPos));
}

void TCustomGridVo::SetTopPos(std::int64_t ATopPos)
{
    FVertAxis->CheckUpdateRolCelPosArr();
    FVertAxis->SetRolStartVisPos(FVertAxis->CheckRolStartVisPos(ATopPos));
}

void TCustomGridVo::SetOptions(const TGridOptionsVo& value)
{
    if (FOptions == value)
        return;
    // Copied before the assignment, since the comparison below needs the previous set.
    const TGridOptionsVo old = FOptions;
    FOptions = value;
    if (!FOptions.Contains(goEditingVo) || FOptions.Contains(goRowSelectVo))
        HideInplaceEditor();
    if (FOptions.Contains(goAlwaysShowEditorVo) && FOptions.Contains(goEditingVo))
        ShowInplaceEditor();
    // Only the two contra boundary lines call for a new layout here; a change of the other options
    // is just repainted.
    const bool linesChanged = old.Contains(goContraVertBoundaryLineVo) != value.Contains(goContraVertBoundaryLineVo)
                              || old.Contains(goContraHorzBoundaryLineVo) != value.Contains(goContraHorzBoundaryLineVo);
    if (linesChanged)
        UpdateBoundaries();
    update();
}

void TCustomGridVo::SetGridLineWidth(int value)
{
    // Limited before the comparison, so a negative width on a grid without lines counts as no
    // change.
    value = std::max(0, value);
    if (FGridLineWidth == value)
        return;
    FGridLineWidth = value;
    UpdateBoundaries();
}

void TCustomGridVo::SetColor(TColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    update();
}

void TCustomGridVo::SetFixedColor(TColor value)
{
    if (FFixedColor == value)
        return;
    FFixedColor = value;
    update();
}

void TCustomGridVo::SetFlat(bool value)
{
    if (FFlat == value)
        return;
    // BorderWidth() depends on the field about to change, so it is read first. A single border
    // goes from 2 to 1 when the grid turns flat; without a border it stays 0 and the grid is only
    // repainted.
    const int oldWidth = BorderWidth();
    FFlat = value;
    BorderChanged(oldWidth);
}

void TCustomGridVo::SetBorderStyle(TGridBorderStyleVo value)
{
    if (FBorderStyle == value)
        return;
    const int oldWidth = BorderWidth();
    FBorderStyle = value;
    BorderChanged(oldWidth);
}

void TCustomGridVo::BorderChanged(int oldWidth)
{
    if (BorderWidth() != oldWidth) {
        // The boundaries are brought up to date before the hook runs, so descendants respond to
        // the new layout.
        UpdateBoundaries();
        BorderWidthChanged();
    }
    update();
}

void TCustomGridVo::SetDrawStyle(TGridDrawStyleVo* value)
{
    if (FDrawStyle == value)
        return;
    if (FDrawStyle)
        FDrawStyle->UnregisterGrid(this);
    FDrawStyle = value;
    if (FDrawStyle)
        FDrawStyle->RegisterGrid(this);
    if (!FInDestructor)
        update();
}

void TCustomGridVo::SetSizeGripAlwaysShow(bool value)
{
    if (FSizeGripAlwaysShow == value)
        return;
    FSizeGripAlwaysShow = value;
    UpdateScrollBarPanelsLayout();
}

void TCustomGridVo::SetSizeGripPostion(TSizeGripPosition value)
{
    if (FSizeGripPostion == value)
        return;
    FSizeGripPostion = value;
    UpdateScrollBarPanelsLayout();
}

void TCustomGridVo::UnlockPaint()
{
    // Locks nest: after two LockPaint calls only the second unlock repaints. A surplus unlock is
    // ignored and cannot drive the counter below zero.
    if (FLockPaint > 0 && --FLockPaint == 0)
        update();
}

void TCustomGridVo::EndUpdateBoundaries()
{
    // Same nesting as the paint lock; the outermost call does the layout that was held back.
    if (FBoundariesUpdateCount > 0 && --FBoundariesUpdateCount == 0)
        UpdateBoundaries();
}

bool TCustomGridVo::Focused() const
{
    return hasFocus() || (FInplaceEdit && FInplaceEdit->Focused());
}

int TCustomGridVo::GridTimerInterval() const
{
    return FGridTimer && FGridTimer->IsActive() ? FGridTimer->Interval() : 0;
}

void TCustomGridVo::SetGridTimer(bool active, int intervalMs)
{
    if (!FGridTimer)
        return;
    // An interval of zero or less becomes 1 ms, which also keeps a running timer distinct from the
    // 0 that GridTimerInterval returns for a stopped one.
    if (active)
        FGridTimer->Start(intervalMs > 0 ? intervalMs : 1);
    else
        FGridTimer->Stop();
}

// --- Axis host -------------------------------------------------------------------------------

void TCustomGridVo::CellCountsChanged(TGridAxisDataVo&)
{
    if (FInDestructor)
        return;
    update();
    // The anchor is not kept, so a change of counts collapses the selection to the current cell.
    ClampCurrentCell(false);
}

void TCustomGridVo::CellLenChanged(TGridAxisDataVo& axis, int index, int)
{
    if (FInDestructor)
        return;
    // A negative index is handled like a rolling cell. Here the anchor may stay, because new
    // lengths do not alter which cells exist.
    if (index < 0 || axis.IsRolCel(index)) {
        update();
        ClampCurrentCell(true);
    }
    if (&axis == FHorzAxis.get())
        ColWidthsChanged();
    else
        RowHeightsChanged();
}

void TCustomGridVo::ColWidthsChanged()
{
    // The editor is moved only once the positions of both axes are current; placed earlier, it
    // would use outdated geometry. Row height changes pass through here as well.
    if (!FHorzAxis->RolLocCelPosArrObsolete() && !FVertAxis->RolLocCelPosArrObsolete() && FEditorMode)
        UpdateInplaceEditor();
}

void TCustomGridVo::RowHeightsChanged()
{
    ColWidthsChanged();
}

void TCustomGridVo::AxisStartPosChanged(TGridAxisDataVo& axis, std::int64_t oldPos)
{
    if (FInDestructor)
        return;
    // Only one axis has moved, so the other's present position also serves as its old one.
    if (&axis == FHorzAxis.get())
        StartPosChanged(oldPos, TopPos());
    else
        StartPosChanged(LeftPos(), oldPos);
}

void TCustomGridVo::CelMoved(TGridAxisDataVo& axis, int fromIndex, int toIndex)
{
    update();
    if (&axis == FHorzAxis.get())
        ColumnMoved(fromIndex, toIndex);
    else
        RowMoved(fromIndex, toIndex);
}

void TCustomGridVo::ColumnMoved(int FromIndex, int ToIndex)
{
    AdjustCurrentAfterMove(FromIndex, ToIndex);
}

// The base class leaves the current row alone when rows move; only column moves adjust the current
// cell.
void TCustomGridVo::RowMoved(int, int) { }

// Keeps the current cell on the same column after a move. With the current column at 3, moving
// column 1 to 4 shifts it to 2, and moving column 4 to 2 shifts it to 4.
void TCustomGridVo::AdjustCurrentAfterMove(int FromIndex, int ToIndex)
{
    // Compared before the change, because cur refers into FCurCell.
    const bool anchorWasCurrent = FAnchorCell == FCurCell;
    int& cur = FCurCell.X;
    if (cur == FromIndex)
        cur = ToIndex;
    else if (FromIndex < cur && cur <= ToIndex)
        --cur;
    else if (ToIndex <= cur && cur < FromIndex)
        ++cur;
    if (anchorWasCurrent)
        FAnchorCell = FCurCell;
}

// Brings layout and cell positions up to date on demand. While boundary updates are locked the
// layout is skipped, but the positions are still refreshed.
void TCustomGridVo::CheckUpdateAxises()
{
    // A hidden widget gets its resize event only when shown; geometry read before must not wait.
    if (size() != FLayoutSize && FBoundariesUpdateCount == 0)
        UpdateBoundaries();
    FHorzAxis->CheckUpdateRolCelPosArr();
    FVertAxis->CheckUpdateRolCelPosArr();
}

bool TCustomGridVo::AxisScrollsByCell(const TGridAxisDataVo& axis) const
{
    const TGridScrollBarVo* bar = &axis == FHorzAxis.get() ? FHorzScrollBar.get() : FVertScrollBar.get();
    return bar ? !bar->SmoothStep() : true;
}

// --- Current cell ----------------------------------------------------------------------------

TGridRect TCustomGridVo::Selection() const
{
    // Current cell and anchor are opposite corners in any order: (5, 2) and (3, 7) give columns 3
    // to 5 and rows 2 to 7.
    TGridRect r;
    r.Left = std::min(FCurCell.X, FAnchorCell.X);
    r.Right = std::max(FCurCell.X, FAnchorCell.X);
    r.Top = std::min(FCurCell.Y, FAnchorCell.Y);
    r.Bottom = std::max(FCurCell.Y, FAnchorCell.Y);
    if (FOptions.Contains(goRowSelectVo)) {
        r.Left = FirstDataCol();
        r.Right = ColCount() - 1;
    }
    return r;
}

// Pulls the current cell back among the data cells: if 10 rows shrink to 6, row 8 becomes 5. The
// anchor survives only when asked for and still in range.
void TCustomGridVo::ClampCurrentCell(bool keepAnchor)
{
    const int minCol = FirstDataCol();
    const int minRow = FirstDataRow();
    FCurCell.X = std::clamp(FCurCell.X, minCol, ColCount() - 1);
    FCurCell.Y = std::clamp(FCurCell.Y, minRow, RowCount() - 1);
    const bool anchorInRange = FAnchorCell.X >= minCol && FAnchorCell.X < ColCount() && FAnchorCell.Y >= minRow
                               && FAnchorCell.Y < RowCount();
    if (!keepAnchor || !anchorInRange)
        FAnchorCell = FCurCell;
}

void TCustomGridVo::MoveCurrentCell(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    const int minCol = FirstDataCol();
    const int minRow = FirstDataRow();
    ACol = std::clamp(ACol, minCol, ColCount() - 1);
    ARow = std::clamp(ARow, minRow, RowCount() - 1);
    // Invalidated both before and after the move, since cells leaving the selection need
    // repainting as much as those entering it.
    InvalidateSelection(Selection());
    FCurCell = {ACol, ARow};
    if (MoveAnchor)
        FAnchorCell = FCurCell;
    InvalidateSelection(Selection());
    if (Show)
        MakeCellVisible(ACol, ARow);
    // Done last, so the editor is placed after any scrolling.
    if (FEditorMode)
        UpdateInplaceEditor();
}

// Extends or shrinks the selection from the anchor's side; the current cell and the editor stay
// where they are.
void TCustomGridVo::MoveAnchorCell(int ACol, int ARow, bool Show)
{
    ACol = std::clamp(ACol, FirstDataCol(), ColCount() - 1);
    ARow = std::clamp(ARow, FirstDataRow(), RowCount() - 1);
    InvalidateSelection(Selection());
    FAnchorCell = {ACol, ARow};
    InvalidateSelection(Selection());
    if (Show)
        MakeCellVisible(ACol, ARow);
}

namespace {

void MakeVisibleOnAxis(TGridAxisDataVo& axis, int index, bool smooth)
{
    // Cells outside the rolling zone do not scroll, so there is nothing to bring into view.
    if (!axis.IsRolCel(index))
        return;
    const int r = index - axis.FixedCelCount();
    const int first = axis.RolStartVisCel();
    // Covers a cell before the visible part and a first cell partly scrolled off; either is
    // aligned with the start of the zone.
    if (r < first || (r == first && axis.RolStartVisCelOfst() > 0)) {
        axis.SafeSetRolStartVisCel(r, sstByPixelVo);
        return;
    }
    if (r <= axis.RolLastFullVisCel())
        return;
    if (smooth) {
        // Aligns the cell's far edge with the end of the view: a cell ending at 120 in a view of
        // 80 asks for position 40, which is then limited to the valid range.
        const std::int64_t end = axis.RolLocCelPosArr(r) + axis.RolCelLens(r);
        axis.SetRolStartVisPos(axis.CheckRolStartVisPos(end - axis.RolClientLen()));
    } else {
        // Without smooth scrolling the view has to start on a cell boundary, so a starting cell is
        // chosen instead of a pixel position.
        axis.SafeSetRolStartVisCel(axis.CalcMaxStartCellFor(r), sstByCellVo);
    }
}

} // namespace

void TCustomGridVo::MakeCellVisible(int ACol, int ARow)
{
    MakeVisibleOnAxis(*FHorzAxis, ACol, FHorzScrollBar->SmoothStep());
    MakeVisibleOnAxis(*FVertAxis, ARow, FVertScrollBar->SmoothStep());
}

// --- Invalidation ----------------------------------------------------------------------------

void TCustomGridVo::InvalidateLogical(const QRect& r)
{
    // update() expects widget coordinates, so a logical rectangle is mirrored here. CellRect and
    // BoxRect already return widget coordinates and are passed on unchanged.
    if (!r.isEmpty())
        update(MirrorRect(r));
}

void TCustomGridVo::InvalidateCell(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return;
    update(CellRect(ACol, ARow));
}

void TCustomGridVo::InvalidateSelection(const TGridRect& r)
{
    // BoxRect clips a range to the window in O(log n), however many rows it spans.
    const QRect box = BoxRect(r.Left, r.Top, r.Right, r.Bottom, true);
    if (!box.isEmpty())
        update(box);
}

} // namespace vorlane
