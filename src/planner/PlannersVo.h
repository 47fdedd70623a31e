#pragma once
/*
 * The visual planner: TPlannerControlVo is a panel that owns planner views, shows one of them
 * under a tool box with period navigation and connects them to a TPlannerDataSourceVo. Every view
 * is a spread grid on which it lays out span items, the visible boxes of planner items, and
 * through which the user selects time ranges and creates, moves, resizes and deletes items.
 * TCustomPlannerViewVo holds what all views share; TPlannerWeekViewVo and TPlannerDayViewVo lay
 * out days in columns (per resource) and time in rows, with an all-day row for what does not fit
 * into one day.
 *
 * Invariants: only the active view is shown and rebuilt; a rebuild reads only the items of the
 * view's period (the data source's period index) and is the only place spans are made; spans,
 * the selected item and the item being changed refer to items through guarded pointers, so an
 * item that goes while it is dragged, edited in a dialog or under a pop-up leaves nothing
 * dangling and the next rebuild drops it; the item being dragged is never changed before the
 * drag ends: a temporary copy carries the candidate values, and only an allowed candidate
 * replaces it; the data source is written to only when a change ends.
 *
 * Geometry is computed in logical left-to-right coordinates; spans keep their rectangles in
 * the coordinates of the grid's rolling area (or of the window for what does not scroll) and are
 * mirrored only when painted or hit-tested, as the grid core mirrors its cells.
 */
#include "editors/SpreadGridsVo.h"
#include "planner/PlannerDataVo.h"
#include "planner/PlannerToolCtrlsVo.h"
#include "platform/core/TSet.h"

#include <QMenu>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

class ITimerVo;
class TPlannerControlVo;
class TWorkingTimeCalendarVo;

// --- Enumerations -------------------------------------------------------------------------------

enum TPlannerAllowedOperationVo : int { paoAppendPlanItemVo, paoChangePlanItemVo, paoDeletePlanItemVo };
using TPlannerAllowedOperationsVo = TSet<TPlannerAllowedOperationVo>;

enum TPlannerViewOptionVo : int {
    pvoUseGlobalWorkingTimeCalendarVo,
    pvoPlannerToolBoxVo,
    pvoAutoloadPlanItemsVo,
    pvoHighlightTodayVo,
    pvoRangeSelectVo
};
using TPlannerViewOptionsVo = TSet<TPlannerViewOptionVo>;

enum TPlannerBarTimeIntervalVo : int { pbti5MinVo, pbti6MinVo, pbti10MinVo, pbti15MinVo, pbti30MinVo, pbti60MinVo };

enum TPlannerStateVo : int {
    psNormalVo,
    psSpanLeftSizingVo,
    psSpanRightSizingVo,
    psSpanTopSizingVo,
    psSpanButtomSizingVo,
    psSpanMovingVo,
    psSpanTestMovingVo,
    psCellsRangeSelectionVo
};

enum TPlannerCoveragePeriodTypeVo : int { pcpDayVo, pcpWeekVo, pcpMonthVo, pcpYearVo };

enum TPlannerViewCellTypeVo : int {
    pctTopLeftCellVo,
    pctDataCellVo,
    pctAlldayDataCellVo,
    pctResourceCaptionCellVo,
    pctInterResourceSpaceVo,
    pctDayNameCellVo,
    pctDateBarVo,
    pctDateCellVo,
    pctTimeCellVo,
    pctWeekNoCellVo,
    pctTopGridLineCellVo,
    pctMonthNameCellVo
};

enum TPlannerDateRangeModeVo : int {
    pdrmDayVo,
    pdrmWeekVo,
    pdrmMonthVo,
    pdrmEventsListVo,
    pdrmVertTimeBandVo,
    pdrmHorzTimeBandVo
};

enum TPlannerGridControlTypeVo : int { pgctNextEventVo, pgctPriorEventVo };

enum TTimeOrientationVo : int { toHorizontalVo, toVerticalVo };

enum TTimeSpanBoundRectRelPosVo : int { brrlWindowClientVo, brrlGridRolAreaVo };

enum TSpanInteractiveChangeVo : int {
    sichSpanLeftSizingVo,
    sichSpanRightSizingVo,
    sichSpanTopSizingVo,
    sichSpanButtomSizingVo,
    sichSpanMovingVo
};
using TSpanInteractiveChange = TSet<TSpanInteractiveChangeVo>;

enum TDrawSpanItemDrawStateItemVo : int { sidsSelectedVo, sidsFocusedVo };
using TDrawSpanItemDrawStateVo = TSet<TDrawSpanItemDrawStateItemVo>;

// --- Period arithmetic --------------------------------------------------------------------------

//! The first day of the week holding ADate; FirstWeekDayNum counts Sunday = 1 (0 acts as 7).
TDateTime PlannerStartOfWeekVo(TDateTime ADate, int FirstWeekDayNum);
//! FirstWeekDayNum of a locale's first day (0 = Monday … 6 = Sunday).
int PlannerFirstWeekDayNumVo(int LocaleFirstDayOfWeek);
//! The caption of the period [S, E): one day, days of one month, a whole month, or a range; an
//! end at midnight is shown as the day before.
QString PlannerPeriodCaptionVo(TDateTime S, TDateTime E);
//! Minutes of one row for a bar interval (5 … 60) and rows per hour (12 … 1).
int PlannerBarMinutesVo(TPlannerBarTimeIntervalVo Interval);

// --- Objects drawn inside a view ------------------------------------------------------------------

//! Something a view draws over its cells and hit-tests: a rectangle in window or rolling-area
//! coordinates (per axis) of its grid.
class TInGridControlVo
{
public:
    explicit TInGridControlVo(TCustomGridVo* AGrid) : FGrid(AGrid) { }
    virtual ~TInGridControlVo() = default;

    TCustomGridVo* Grid() const { return FGrid; }
    const QRect& BoundRect() const { return FBoundRect; }
    void SetBoundRect(const QRect& Value) { FBoundRect = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    TTimeSpanBoundRectRelPosVo HorzLocating() const { return FHorzLocating; }
    TTimeSpanBoundRectRelPosVo VertLocating() const { return FVertLocating; }
    void SetLocating(TTimeSpanBoundRectRelPosVo Horz, TTimeSpanBoundRectRelPosVo Vert);
    //! The rectangle in the grid's logical client coordinates (not mirrored).
    QRect ClientRect() const;

private:
    QRect FBoundRect;
    TCustomGridVo* FGrid;
    bool FVisible = true;
    TTimeSpanBoundRectRelPosVo FHorzLocating = brrlWindowClientVo;
    TTimeSpanBoundRectRelPosVo FVertLocating = brrlWindowClientVo;
};

//! One visible piece of a planner item in a view.
class TTimeSpanDisplayItemVo : public TInGridControlVo
{
public:
    TTimeSpanDisplayItemVo(TCustomGridVo* AGrid, TPlannerDataItemVo* APlanItem);

    //! Null once the item is gone.
    TPlannerDataItemVo* PlanItem() const { return FPlanItem.data(); }
    //! The piece's own range (whole days for a piece in the all-day row).
    TDateTime StartTime() const { return FStartTime; }
    TDateTime EndTime() const { return FEndTime; }
    void SetTimes(TDateTime AStart, TDateTime AEnd);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment Value) { FAlignment = Value; }
    TSpanInteractiveChange AllowedInteractiveChanges() const { return FAllowedInteractiveChanges; }
    void SetAllowedInteractiveChanges(TSpanInteractiveChange Value) { FAllowedInteractiveChanges = Value; }
    //! The item goes on before / after what the view shows.
    bool DrawBackOutInfo() const { return FDrawBackOutInfo; }
    void SetDrawBackOutInfo(bool Value) { FDrawBackOutInfo = Value; }
    bool DrawForwardOutInfo() const { return FDrawForwardOutInfo; }
    void SetDrawForwardOutInfo(bool Value) { FDrawForwardOutInfo = Value; }
    int StartGridRollPos() const { return FStartGridRollPos; }
    int StopGridRolPos() const { return FStopGridRolPos; }
    void SetGridRollPos(int Start, int Stop);
    TTimeOrientationVo TimeOrientation() const { return FTimeOrientation; }
    void SetTimeOrientation(TTimeOrientationVo Value) { FTimeOrientation = Value; }
    //! Lanes: the lane count of the piece's cluster and the lanes it covers.
    int InCellCols() const { return FInCellCols; }
    int InCellFromCol() const { return FInCellFromCol; }
    int InCellToCol() const { return FInCellToCol; }
    void SetLane(int Cols, int From, int To);
    void SetInCellCols(int Value) { FInCellCols = Value; }
    int InCellFromRow() const { return FInCellFromRow; }
    int InCellToRow() const { return FInCellToRow; }
    void SetInCellRows(int From, int To);
    //! The day column (counted from the view's first data column) or -1.
    int GridColNum() const { return FGridColNum; }
    void SetGridColNum(int Value) { FGridColNum = Value; }
    //! The resource group the piece is shown in.
    int ResourceIndex() const { return FResourceIndex; }
    void SetResourceIndex(int Value) { FResourceIndex = Value; }
    //! The piece stands for the temporary copy of the item being changed.
    bool IsDragCopy() const { return FDragCopy; }
    void SetDragCopy(bool Value) { FDragCopy = Value; }

private:
    TDateTime FEndTime = 0;
    TDateTime FStartTime = 0;
    Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignTop;
    TSpanInteractiveChange FAllowedInteractiveChanges;
    bool FDrawBackOutInfo = false;
    bool FDrawForwardOutInfo = false;
    int FStartGridRollPos = 0;
    int FStopGridRolPos = 0;
    TTimeOrientationVo FTimeOrientation = toVerticalVo;
    int FInCellCols = 1;
    int FInCellFromCol = 0;
    int FInCellToCol = 0;
    int FInCellFromRow = 0;
    int FInCellToRow = 0;
    int FGridColNum = -1;
    QPointer<TPlannerDataItemVo> FPlanItem;
    int FResourceIndex = 0;
    bool FDragCopy = false;
};

//! Lays out overlapping spans in lanes: every span of a cluster of mutually overlapping spans
//! shares the cluster's lane count (the most spans at one time); a span ending exactly when
//! another starts does not overlap it. Spans are visited in the given order (by start).
void LayoutSpanLanesVo(const std::vector<TTimeSpanDisplayItemVo*>& Spans);

//! The "Prior event" / "Next event" box of a view without spans.
class TPlannerInGridControlVo : public TInGridControlVo
{
public:
    TPlannerInGridControlVo(TCustomGridVo* AGrid, TPlannerGridControlTypeVo AType);

    TPlannerGridControlTypeVo ControlType() const { return FControlType; }
    QString Caption() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    //! The item a click jumps to (null when none, or when it went).
    TPlannerDataItemVo* TargetItem() const { return FTarget.data(); }
    void SetTargetItem(TPlannerDataItemVo* Value) { FTarget = Value; }

private:
    TPlannerGridControlTypeVo FControlType;
    bool FEnabled = false;
    QPointer<TPlannerDataItemVo> FTarget;
};

//! What a view shows for one resource: the resource (null: unassigned) and its first column.
struct TPlannerResourceViewVo
{
    TPlannerResourceVo* Resource = nullptr;
    int GridOffset = 0;       //!< pixels from the first data column to the group
    int GridStartAxisBar = 0; //!< the group's first grid column
};

//! The selected time range of a view.
struct TPlannerViewSelectedRangeVo
{
    TDateTime FromDateTime = 0;
    TDateTime ToDateTime = 0;
    TPlannerResourceVo* Resource = nullptr;
    bool operator==(const TPlannerViewSelectedRangeVo&) const = default;
};

//! How one cell is drawn: the view fills it, OnDrawCell may change it or draw the cell itself.
struct TPlannerViewCellDrawArgsVo
{
    TPlannerViewCellTypeVo CellType = pctDataCellVo;
    TColor BackColor = clWindow;
    TColor FontColor = clWindowText;
    QFont Font;
    QString Text;
    //! A second, smaller text (the minutes of an hour cell).
    QString SubText;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TDateTime CellTime = 0;
    TPlannerResourceVo* Resource = nullptr;
    TGridDrawState DrawState;
    bool Selected = false;
    bool Today = false;
    //! Grid-line colours of the right and bottom edges (clNone: no line).
    TColor RightLineColor = clNone;
    TColor BottomLineColor = clNone;
};

//! The hint of a span under the pointer.
struct TSpanItemHintShowParamsVo
{
    QString HintText;
    bool Show = true;
};

// --- Views --------------------------------------------------------------------------------------

class TCustomPlannerViewVo : public TCustomSpreadGridVo
{
    Q_OBJECT

public:
    using TPlannerViewDrawCellEventVo =
        std::function<void(TCustomPlannerViewVo* View, int ACol, int ARow, QPainter& Canvas, const QRect& ARect,
                           TPlannerViewCellDrawArgsVo& Args, bool& Processed)>;
    using TPlannerViewReadDataItemEventVo =
        std::function<void(TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView,
                           TPlannerDataItemVo* PlanItem, bool& Accept)>;
    using TSpanItemHintShowEvent = std::function<void(TCustomPlannerViewVo* View, TTimeSpanDisplayItemVo* Span,
                                                      TSpanItemHintShowParamsVo& Params, bool& Processed)>;

    //! A view belongs to the TPlannerControlVo it is made in (parent); see CreatePlannerGrid.
    explicit TCustomPlannerViewVo(QWidget* parent = nullptr);
    ~TCustomPlannerViewVo() override;

    TPlannerControlVo* PlannerControl() const { return FPlannerControl; }
    TPlannerDataSourceVo* PlannerDataSource() const;
    //! The shown view: only it rebuilds.
    bool ActiveMode() const { return FActiveMode; }
    TPlannerDateRangeModeVo RangeMode() const { return FRangeMode; }

    // --- Period ----------------------------------------------------------------------------------
    TDateTime CurrentTime() const { return FCurrentTime; }
    //! Stores the time, tells the control and its tool box, and moves to the period holding it.
    void SetCurrentTime(TDateTime Value);
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime Value);
    //! The start of the period holding ATime.
    virtual TDateTime StartDateFor(TDateTime ATime) const = 0;
    //! The period the view shows and loads: [StartDate, the returned end).
    virtual TDateTime PeriodEnd() const = 0;
    virtual TDateTime NextDate();
    virtual TDateTime PriorDate();
    virtual TDateTime AppendPeriod(int Periods, TDateTime ATime) = 0;
    virtual QString GetPeriodCaption();
    virtual TPlannerCoveragePeriodTypeVo CoveragePeriodType() const = 0;
    virtual void CoveragePeriod(TDateTime& AFromTime, TDateTime& AToTime);
    virtual void NextPeriod();
    virtual void PriorPeriod();
    //! Sunday = 1; from the locale at creation.
    int FirstWeekDayNum() const { return FFirstWeekDayNum; }
    void SetFirstWeekDayNum(int Value);

    // --- Spans and selection ---------------------------------------------------------------------
    int SpanItemsCount() const { return int(FSpanItems.size()); }
    TTimeSpanDisplayItemVo* GetSpanItems(int Index) const;
    //! The span under a logical client point (the topmost), or null.
    TTimeSpanDisplayItemVo* SpanItemAt(QPoint Pos) const;
    //! The first span of an item, or null.
    TTimeSpanDisplayItemVo* SpanOfItem(const TPlannerDataItemVo* Item) const;
    TPlannerDataItemVo* SelectedPlanItem() const { return FSelectedPlanItem.data(); }
    void SetSelectedPlanItem(TPlannerDataItemVo* Value);
    const TPlannerViewSelectedRangeVo& SelectedRange() const { return FSelectedRange; }
    //! Deletes the selected item when the control allows it and the user confirms "Delete Event?".
    void DeletePrompt();
    //! The selected range when it has a length, else the current cell's time and one bar; the
    //! resource of the current cell.
    virtual void NewItemParams(TDateTime& StartTime, TDateTime& EndTime, TPlannerResourceVo*& Resource);
    TPlannerStateVo PlannerState() const { return FPlannerState; }
    //! The temporary copy that carries the values of the change in progress (null when none).
    TPlannerDataItemVo* DragCopy() const { return FDummyPlanItem.get(); }
    //! The item being changed (null when none, or when it went).
    TPlannerDataItemVo* ChangingItem() const { return FDummyPlanItemFor.data(); }
    //! The text the hint window shows during a change.
    QString MoveHintText() const { return FMoveHintText; }
    //! The event navigation boxes (prior, next).
    TPlannerInGridControlVo* GridControl(TPlannerGridControlTypeVo Type) const;

    // --- Resources -------------------------------------------------------------------------------
    int ResourcesViewCount() const { return int(FResourcesView.size()); }
    const TPlannerResourceViewVo& ResourceView(int Index) const { return FResourcesView.at(std::size_t(Index)); }
    bool ShowUnassignedResource() const { return FShowUnassignedResource; }
    //! The group a resource is shown in (the unassigned group for null or an unknown one).
    int ResourceViewIndexOf(const TPlannerResourceVo* Resource) const;

    // --- Cells -----------------------------------------------------------------------------------
    int DataColsOffset() const { return FDataColsOffset; }
    int DataRowsOffset() const { return FDataRowsOffset; }
    int BarsPerRes() const { return FBarsPerRes; }
    virtual TPlannerViewCellTypeVo GetCellType(int ACol, int ARow) const = 0;
    //! The time of a data cell (the date alone in an all-day row) and how long the cell lasts.
    virtual TDateTime CellTime(int ACol, int ARow) const = 0;
    virtual TDateTime CellTimeLength(int ACol, int ARow) const = 0;
    //! A data cell (all-day or time) that is no separator.
    bool IsTimeDataCell(int ACol, int ARow) const;
    //! The resource of a data column (null: unassigned or none).
    TPlannerResourceVo* CellResource(int ACol) const;

    // --- Rebuild ---------------------------------------------------------------------------------
    //! Reads the period's items, lays them out and repaints; nothing while inactive.
    void RebuildPlannerView();
    //! Drops every span and reference to items (the data source went).
    void DropItems();

    // --- Drawing (the print service draws through these too) -------------------------------------
    virtual void GetDrawCellParams(int ACol, int ARow, TPlannerViewCellDrawArgsVo& Args);
    virtual void DefaultDrawPlannerViewCell(QPainter& p, const QRect& ARect, int ACol, int ARow,
                                            TPlannerViewCellDrawArgsVo& Args);
    virtual void DefaultDrawSpanItem(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                     TDrawSpanItemDrawStateVo State);
    virtual void DefaultFillSpanItemHintShowParams(TTimeSpanDisplayItemVo* Span, TSpanItemHintShowParamsVo& Params);
    //! Paints the spans (and the current-time line) over cells already painted.
    void PaintSpanItems(QPainter& p);

    // --- Events ----------------------------------------------------------------------------------
    TPlannerViewDrawCellEventVo OnDrawCell;
    //! Asked for every item of the period; it must not change the data source's item set.
    TPlannerViewReadDataItemEventVo OnReadPlannerDataItem;
    std::function<void(TCustomPlannerViewVo*)> OnSelectionChanged;
    TSpanItemHintShowEvent OnSpanItemHintShow;
    //! A right click outside spans; setting Handled keeps PopupMenu from showing.
    std::function<void(TCustomPlannerViewVo* View, QPoint GlobalPos, bool& Handled)> OnContextPopup;
    //! Pops up on a right click outside spans; not owned.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }

    //! Interval of the timer that scrolls while an item is dragged at an edge.
    static constexpr int SpanMoveSlidingInterval = 30;
    bool SlidingTimerActive() const;
    int SlidingTimerInterval() const;

protected:
    friend class TPlannerControlVo;

    //! Becomes the shown view or stops being it.
    virtual void SetActiveMode(bool Value);
    //! A setting that changes the layout changed (areas, options, fonts).
    void LayoutChanged();

    //! Frees the spans and every list that refers to them.
    virtual void ClearSpanItems();
    //! Whether the resource caption area shows (an unassigned column is then shown for no
    //! resources at all).
    virtual bool ResourceCaptionShowing() const { return false; }

    // Rebuild steps, in order.
    virtual void ReadSpanItems();
    virtual void SetResourcesView();
    //! Splits, sorts and lays out the spans in lanes.
    virtual void SortPlanItemsToSpanItems() = 0;
    //! Counts, lengths and merges of the grid.
    virtual void SetGridSizes() = 0;
    virtual void CalcSpanItemsRect() = 0;
    virtual void UpdateGridControls();

    // Interaction steps of a concrete view.
    //! Fills Candidate (a copy of the values so far) from the pointer; false when nothing changes.
    virtual bool MakeChangeCandidate(QPoint Pos, TPlannerDataItemVo* Candidate) = 0;
    //! Moves the candidate one step by the keyboard (F2 mode); false when the key is not a step.
    virtual bool KeyboardCandidate(int Key, TPlannerDataItemVo* Candidate) = 0;
    //! "Delete Event?" with OK and Cancel; true to delete.
    virtual bool ConfirmDeletePlanItem(TPlannerDataItemVo* Item);
    //! The hint text of a range of an item.
    QString SpanTimesText(TDateTime Start, TDateTime End, bool InsideDay) const;
    //! The row height the time-to-pixel mapping and the sliding use.
    virtual int TimeRowHeight() const = 0;

    // Drawing by cell type.
    virtual void DrawAlldayDataCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawDataCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawDateBar(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawDateCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawDayNamesCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawDayNamesCellBack(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawDayNamesCellFore(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawMonthNameCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawInterResourceCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawResourceCaptionCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawSpanItemBackgroud(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                       TDrawSpanItemDrawStateVo State);
    virtual void DrawSpanItemContent(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                     TDrawSpanItemDrawStateVo State);
    virtual void DrawSpanItemSurround(QPainter& p, TTimeSpanDisplayItemVo* Span, const QRect& ARect,
                                      TDrawSpanItemDrawStateVo State);
    virtual void DrawTimeCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawTopLeftCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    virtual void DrawWeekNoCell(QPainter& p, const QRect& ARect, TPlannerViewCellDrawArgsVo& Args);
    //! The current-time lines (logical), one per resource group showing today.
    virtual std::vector<QRect> CurTimeLineRects() { return {}; }
    virtual void DrawCurTimeLineRect(QPainter& p, const QRect& ARect);
    //! The clip rectangle of a span (logical), by its locating.
    virtual QRect SpanClipRect(const TTimeSpanDisplayItemVo* Span) const;
    //! The fill colour of a span's item: its own, its resource's face, the span parameters', or
    //! the default item colour.
    TColor SpanFillColor(const TTimeSpanDisplayItemVo* Span) const;
    void DrawGridControls(QPainter& p);
    //! The background colour of an area (clDefault: the given fallback).
    static TColor AreaColor(TColor AreaColor, TColor Fallback) { return AreaColor == clDefault ? Fallback : AreaColor; }

    // Spread grid and grid core hooks.
    void DrawSpreadCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void ScrollBarShowingChanged() override;
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void KeyDown(QKeyEvent* event) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void RestoreStateAfterError() override;
    void TopLeftChanged() override;

    // Shared state of the concrete views.
    std::vector<std::unique_ptr<TTimeSpanDisplayItemVo>> FSpanItems;
    std::vector<TPlannerResourceViewVo> FResourcesView;
    bool FShowUnassignedResource = false;
    int FBarsPerRes = 1;
    int FDataColsOffset = 0;
    int FDataRowsOffset = 0;
    int FDefaultTimeSpanBoxHeight = 20;
    int FFirstWeekDayNum = 2;
    TPlannerDateRangeModeVo FRangeMode = pdrmWeekVo;
    //! The span that stood for the changing item when the change started was in the all-day row.
    bool FInitedInAllDaysArea = false;
    //! The pointer's offset inside the span when the change started, and the cell it was on.
    QPoint FPressOffset;
    TGridCoord FPressCell;

private:
    // Interaction.
    void StartChange(TTimeSpanDisplayItemVo* Span, TPlannerStateVo State, QPoint Pos);
    void UpdateChange(QPoint Pos);
    void OfferCandidate(const std::function<bool(TPlannerDataItemVo*)>& Fill);
    void FinishChange();
    void CancelChange();
    void EndChangeState();
    TPlannerStateVo SizingStateAt(const TTimeSpanDisplayItemVo* Span, QPoint Pos) const;
    void UpdateCursor(QPoint Pos);
    void ShowMoveHint();
    void UpdateSliding(QPoint Pos);
    void SlideStep();
    void UpdateSelectedRange();
    bool HandleGridControlClick(QPoint Pos);
    void ItemDialog(TTimeSpanDisplayItemVo* Span);
    //! Drops references to items that went (after a change of the data source).
    void ValidateItemReferences();

    TPlannerControlVo* FPlannerControl = nullptr;
    bool FActiveMode = false;
    TDateTime FCurrentTime = 0;
    TDateTime FStartDate = 0;
    QPointer<TPlannerDataItemVo> FSelectedPlanItem;
    TPlannerViewSelectedRangeVo FSelectedRange;
    TPlannerStateVo FPlannerState = psNormalVo;
    std::unique_ptr<TPlannerDataItemVo> FDummyPlanItem;      // the candidate values so far
    std::unique_ptr<TPlannerDataItemVo> FDummyCheckPlanItem; // the next candidate being checked
    QPointer<TPlannerDataItemVo> FDummyPlanItemFor;          // the item being changed
    std::unique_ptr<TPlannerInGridControlVo> FGridControls[2];
    TPlannerMoveHintWindowVo* FMoveHintWindow = nullptr; // Qt child
    QString FMoveHintText;
    std::unique_ptr<ITimerVo> FInvalidateTime;
    std::unique_ptr<ITimerVo> FSpanMoveSlidingTimer;
    int FSlideDirection = 0; // -1 up / left, 1 down / right, 0 none
    bool FSlideVertical = true;
    int FSpanMoveSlidingSpeed = 0;
    QPoint FMouseDownPos;
    QPoint FLastMousePos;
    QPointer<TPlannerDataItemVo> FPendingMoveItem; // pressed on, not yet moved far enough
    bool FIgnorePlannerDataSourceChanged = false;
    bool FRebuilding = false;
    QPointer<QMenu> FPopupMenu;
};

//! Days in columns (per resource) and the time of day in rows.
class TPlannerWeekViewVo : public TCustomPlannerViewVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TPlannerBarTimeIntervalVo BarTimeInterval READ BarTimeInterval WRITE SetBarTimeInterval)
    Q_CLASSINFO("BarTimeInterval", "default pbti30MinVo")
    Q_PROPERTY(vorlane::TDataBarsVertAreaVo* DataBarsArea READ DataBarsArea)
    Q_PROPERTY(vorlane::TDayNameVertAreaVo* DayNameArea READ DayNameArea)
    Q_PROPERTY(vorlane::TPlannerGridLineParamsVo* GridLineParams READ GridLineParams)
    Q_PROPERTY(vorlane::THoursVertBarAreaVo* HoursColArea READ HoursColArea)
    Q_PROPERTY(vorlane::TResourceVertCaptionAreaVo* ResourceCaptionArea READ ResourceCaptionArea)
    Q_PROPERTY(bool ShowWorkingTimeOnly READ ShowWorkingTimeOnly WRITE SetShowWorkingTimeOnly)
    Q_CLASSINFO("ShowWorkingTimeOnly", "default False")

public:
    explicit TPlannerWeekViewVo(QWidget* parent = nullptr);
    ~TPlannerWeekViewVo() override;

    TPlannerBarTimeIntervalVo BarTimeInterval() const { return FBarTimeInterval; }
    void SetBarTimeInterval(TPlannerBarTimeIntervalVo Value);
    TDataBarsVertAreaVo* DataBarsArea() const { return FDataBarsArea.get(); }
    TDayNameVertAreaVo* DayNameArea() const { return FDayNameArea.get(); }
    TPlannerGridLineParamsVo* GridLineParams() const { return FGridLineParams.get(); }
    THoursVertBarAreaVo* HoursColArea() const { return FHoursColArea.get(); }
    TResourceVertCaptionAreaVo* ResourceCaptionArea() const { return FResourceCaptionArea.get(); }
    bool ShowWorkingTimeOnly() const { return FShowWorkingTimeOnly; }
    void SetShowWorkingTimeOnly(bool Value);

    // --- Period ----------------------------------------------------------------------------------
    int DayCols() const { return FDayCols; }
    TDateTime StartDateFor(TDateTime ATime) const override;
    TDateTime PeriodEnd() const override;
    TDateTime AppendPeriod(int Periods, TDateTime ATime) override;
    TPlannerCoveragePeriodTypeVo CoveragePeriodType() const override { return pcpWeekVo; }

    // --- Geometry --------------------------------------------------------------------------------
    //! Time rows and their length.
    int RolRowCount() const { return FRolRowCount; }
    int RowMinutesLength() const { return FRowMinutesLength; }
    TDateTime BarTimeLength() const { return FBarTimeLength; }
    //! The time of day the rows start and end at.
    TDateTime GridStartWorkingTime() const { return FGridStartWorkingTime; }
    TDateTime GridEndWorkingTime() const { return FGridStartWorkingTime + FGridWorkingTimeLength; }
    int AllDayRowIndex() const { return FAllDayRowIndex; }
    int AllDayLinesCount() const { return FAllDayLinesCount; }
    int HoursBarIndex() const { return FHoursBarIndex; }
    //! Pixels from the top of the time rows for a time on day ADay (the full length from the
    //! next midnight on, 0 before the day).
    int TimeToPos(TDateTime ATime, TDateTime ADay) const;
    //! The grid column of day Day (0-based) of resource group Group.
    int DayColumn(int Group, int Day) const;
    TPlannerViewCellTypeVo GetCellType(int ACol, int ARow) const override;
    TDateTime CellTime(int ACol, int ARow) const override;
    TDateTime CellTimeLength(int ACol, int ARow) const override;
    //! Spans in the all-day row and in the time rows, each sorted by start.
    const std::vector<TTimeSpanDisplayItemVo*>& AllDaySpans() const { return FAllDayList; }
    const std::vector<TTimeSpanDisplayItemVo*>& InDaySpans() const { return FInDayList; }
    //! Whether an item is laid out in the time rows (else in the all-day row).
    bool IsInDayItem(const TPlannerDataItemVo* Item) const;

protected:
    void ClearSpanItems() override;
    bool ResourceCaptionShowing() const override { return FResourceCaptionArea->Visible(); }
    void SortPlanItemsToSpanItems() override;
    void SetGridSizes() override;
    void CalcSpanItemsRect() override;
    bool MakeChangeCandidate(QPoint Pos, TPlannerDataItemVo* Candidate) override;
    bool KeyboardCandidate(int Key, TPlannerDataItemVo* Candidate) override;
    int TimeRowHeight() const override;
    void GetDrawCellParams(int ACol, int ARow, TPlannerViewCellDrawArgsVo& Args) override;
    std::vector<QRect> CurTimeLineRects() override;
    void SetActiveMode(bool Value) override;
    void ScrollToWorkingTime();

    int FDayCols = 7;

private:
    void UpdateWorkingTime();
    void LayoutColumns();
    void MergeFixedCells();
    //! The resource group and day of a grid column (false for other columns).
    bool DayOfColumn(int ACol, int& Group, int& Day) const;
    int TimeRowOf(int ARow) const { return ARow - FDataRowsOffset; }
    TGridCoord CellAtLogical(QPoint Pos) const;
    //! Colours and lines of a time cell of a resource's column on a date.
    void DataCellParams(const TPlannerResourceVo* Resource, TDateTime Date, int ARow,
                        TPlannerViewCellDrawArgsVo& Args) const;
    //! The candidates of the three kinds of change.
    bool TimeSizingCandidate(QPoint Pos, TPlannerDataItemVo* Candidate);
    bool DaySizingCandidate(QPoint Pos, TPlannerDataItemVo* Candidate);
    bool MoveCandidate(QPoint Pos, TPlannerDataItemVo* Candidate);

    TPlannerBarTimeIntervalVo FBarTimeInterval = pbti30MinVo;
    std::unique_ptr<TDataBarsVertAreaVo> FDataBarsArea;
    std::unique_ptr<TDayNameVertAreaVo> FDayNameArea;
    std::unique_ptr<TPlannerGridLineParamsVo> FGridLineParams;
    std::unique_ptr<THoursVertBarAreaVo> FHoursColArea;
    std::unique_ptr<TResourceVertCaptionAreaVo> FResourceCaptionArea;
    TDateTime FGridStartWorkingTime = 0;
    TDateTime FGridWorkingTimeLength = 1;
    int FMinDayColWidth = 50;
    bool FShowWorkingTimeOnly = false;
    int FAllDayLinesCount = 1;
    std::vector<TTimeSpanDisplayItemVo*> FAllDayList;
    int FAllDayRowIndex = 0;
    int FBarsPerHour = 2;
    TDateTime FBarTimeLength = 1.0 / 48;
    int FColDaysLength = 1;
    std::vector<TTimeSpanDisplayItemVo*> FInDayList;
    int FInterResourceCols = 0;
    int FRolRowCount = 48;
    int FRowMinutesLength = 30;
    int FDataRowHeight = 20;
    int FHoursBarIndex = -1;
    int FResourceCaptionRowIndex = -1;
    int FDayNameRowIndex = -1;
    int FTopGridLineIndex = -1;
    bool FScrolledToWorkingTime = false;
};

//! One day in the columns of the week view's layout.
class TPlannerDayViewVo : public TPlannerWeekViewVo
{
    Q_OBJECT

public:
    explicit TPlannerDayViewVo(QWidget* parent = nullptr);
    TDateTime StartDateFor(TDateTime ATime) const override;
    TPlannerCoveragePeriodTypeVo CoveragePeriodType() const override { return pcpDayVo; }
};

// --- The control --------------------------------------------------------------------------------

//! Implemented by components that follow a planner control (calendar pickers).
class IPlannerControlChangeReceiverVo
{
public:
    virtual ~IPlannerControlChangeReceiverVo() = default;
    virtual void PlannerControlChanged(TPlannerControlVo* Sender) = 0;
    //! The period the receiver shows; 0 for both ends when it has none.
    virtual void GetViewPeriod(TDateTime& StartDate, TDateTime& EndDate) = 0;
};

class TPlannerControlVo : public QWidget, public ISimpleChangeNotificationVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TCustomPlannerViewVo* ActivePlannerView READ ActivePlannerView WRITE SetActivePlannerView)
    Q_PROPERTY(vorlane::TPlannerAllowedOperationsVo AllowedOperations READ AllowedOperations WRITE SetAllowedOperations)
    Q_CLASSINFO("AllowedOperations", "default [paoAppendPlanItemVo, paoChangePlanItemVo, paoDeletePlanItemVo]")
    Q_PROPERTY(vorlane::TEventNavBoxParamsVo* EventNavBoxParams READ EventNavBoxParams)
    Q_PROPERTY(vorlane::TPlannerViewOptionsVo Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default [pvoUseGlobalWorkingTimeCalendarVo, pvoPlannerToolBoxVo, pvoHighlightTodayVo]")
    Q_PROPERTY(vorlane::TPlannerDataSourceVo* PlannerDataSource READ PlannerDataSource WRITE SetPlannerDataSource)
    Q_PROPERTY(vorlane::TPlannerControlTimeSpanParamsVo* TimeSpanParams READ TimeSpanParams)

public:
    using TActivePlannerViewChangedEvent =
        std::function<void(TPlannerControlVo* Sender, TCustomPlannerViewVo* OldActiveView)>;
    using TCheckPlannerItemInteractiveChangingEvent = std::function<void(
        TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView, TPlannerDataItemVo* Item,
        TPlannerDataItemVo* NewValuesItem, bool& Allow, QString& ErrorText)>;
    using TDrawSpanItemEvent = std::function<void(TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView,
                                                  TTimeSpanDisplayItemVo* SpanItem, QPainter& Canvas,
                                                  const QRect& ARect, TDrawSpanItemDrawStateVo State, bool& Processed)>;
    using TPlannerItemInteractiveChangedEvent =
        std::function<void(TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView,
                           TPlannerDataItemVo* Item, TPlannerDataItemVo* OldValuesItem)>;
    using TPlannerSpanItemContextPopupEvent =
        std::function<void(TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView,
                           TPlannerDataItemVo* Item, QPoint GlobalPos, bool& Handled)>;
    //! Replaces the built-in dialog; answers whether the user confirmed.
    using TShowPlanItemDialogEvent =
        std::function<bool(TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView,
                           TPlannerDataItemVo* Item, bool ChangeMode)>;
    using TSpanItemHintShowEvent =
        std::function<void(TPlannerControlVo* PlannerControl, TCustomPlannerViewVo* PlannerView,
                           TTimeSpanDisplayItemVo* SpanItem, TSpanItemHintShowParamsVo& Params, bool& Processed)>;

    explicit TPlannerControlVo(QWidget* parent = nullptr);
    ~TPlannerControlVo() override;

    // --- Views -----------------------------------------------------------------------------------
    //! Makes a view of class T as a child, fills the client area with it, hides it and makes it
    //! active when no view is.
    template <typename T>
    T* CreatePlannerGrid()
    {
        T* View = new T(this);
        AdoptPlannerGrid(View);
        return View;
    }
    void RemovePlannerGrid(TCustomPlannerViewVo* View);
    int PlannerViewCount() const { return int(FPlannerGrids.size()); }
    TCustomPlannerViewVo* PlannerView(int Index) const;
    TCustomPlannerViewVo* ActivePlannerView() const { return FActivePlannerGrid; }
    //! Raises "PlannerGrid "<name>" is not belong to PlannerView" for a view of another control.
    void SetActivePlannerView(TCustomPlannerViewVo* View);
    int ActivePlannerGridIndex() const;

    // --- Settings --------------------------------------------------------------------------------
    TPlannerAllowedOperationsVo AllowedOperations() const { return FAllowedOperations; }
    void SetAllowedOperations(const TPlannerAllowedOperationsVo& Value) { FAllowedOperations = Value; }
    TPlannerViewOptionsVo Options() const { return FOptions; }
    void SetOptions(const TPlannerViewOptionsVo& Value);
    TEventNavBoxParamsVo* EventNavBoxParams() const { return FEventNavBoxParams.get(); }
    TPlannerControlTimeSpanParamsVo* TimeSpanParams() const { return FTimeSpanParams.get(); }
    TPlannerDataSourceVo* PlannerDataSource() const { return FPlannerDataSource.data(); }
    void SetPlannerDataSource(TPlannerDataSourceVo* Value);
    TPlannerDrawStyleVo* DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TPlannerDrawStyleVo* Value)
    {
        FDrawStyle = Value;
        update();
    }
    TPlannerDrawStyleVo* GetActualDrawStyle() const;
    TPlannerToolBoxVo* ToolBox() const { return FTopPanel; }
    //! The print service of the planner, installed by the printing unit (owned; null until then).
    TComponent* PrintService() const { return FPrintService; }
    void SetPrintService(TComponent* Value);

    // --- Time ------------------------------------------------------------------------------------
    TDateTime CurrentTime() const { return FCurrentTime; }
    void SetCurrentTime(TDateTime Value);
    TDateTime StartDate() const;
    TDateTime WorkingTimeStart() const { return FWorkingTimeStart; }
    void SetWorkingTimeStart(TDateTime Value);
    TDateTime WorkingTimeEnd() const { return FWorkingTimeEnd; }
    void SetWorkingTimeEnd(TDateTime Value);
    //! The global working-time calendar with pvoUseGlobalWorkingTimeCalendarVo, else none.
    TWorkingTimeCalendarVo* CurWorkingTimeCalendar() const;

    // --- Navigation ------------------------------------------------------------------------------
    void NextPeriod();
    void PriorPeriod();
    TDateTime NextDate() const;
    TDateTime PriorDate() const;
    void CoveragePeriod(TDateTime& From, TDateTime& To) const;
    QString GetPeriodCaption() const;
    //! Loads the items of the active view's period widened by every receiver's period.
    void EnsureDataForViewPeriod();

    // --- Items -----------------------------------------------------------------------------------
    void NewItemParams(TDateTime& StartTime, TDateTime& EndTime, TPlannerResourceVo*& Resource) const;
    //! A "New Item" over the active view's selection through the dialog; true when added.
    bool ShowNewPlanItemDialog();
    bool ShowModifyPlanItemDialog(TPlannerDataItemVo* PlanItem);
    //! The built-in TPlannerItemForm; answers whether the values were taken.
    virtual bool ShowDefaultPlanItemDialog(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item, bool ChangeMode);
    bool CheckPlannerItemChangeOperation(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item,
                                         TPlannerAllowedOperationVo Operation) const;
    bool CheckPlannerItemInteractiveChanging(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item, QString& ErrorText,
                                             TPlannerDataItemVo* NewValuesItem);
    void PlannerItemInteractiveChanged(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item,
                                       TPlannerDataItemVo* OldValuesItem);
    //! Writes New's times, all-day flag and resource into Item inside BeginEdit/EndEdit(True).
    void UpdateItemFrom(TPlannerDataItemVo* Item, const TPlannerDataItemVo* New, bool WithTexts);

    // --- Drawing ---------------------------------------------------------------------------------
    void DefaultDrawSpanItem(TCustomPlannerViewVo* View, TTimeSpanDisplayItemVo* Span, QPainter& p, const QRect& ARect,
                             TDrawSpanItemDrawStateVo State);
    void DefaultFillSpanItemHintShowParams(TCustomPlannerViewVo* View, TTimeSpanDisplayItemVo* Span,
                                           TSpanItemHintShowParamsVo& Params);

    // --- Receivers -------------------------------------------------------------------------------
    void RegisterChanges(IPlannerControlChangeReceiverVo* Receiver);
    void UnRegisterChanges(IPlannerControlChangeReceiverVo* Receiver);
    void NotifyReceivers();

    //! The data source's items changed.
    void Change(QObject* Sender) override;

    // --- Events ----------------------------------------------------------------------------------
    TActivePlannerViewChangedEvent OnActivePlannerViewChanged;
    TCheckPlannerItemInteractiveChangingEvent OnCheckPlannerItemInteractiveChanging;
    TDrawSpanItemEvent OnDrawSpanItem;
    TPlannerItemInteractiveChangedEvent OnPlannerItemInteractiveChanged;
    TPlannerSpanItemContextPopupEvent OnPlannerSpanItemContextPopup;
    TShowPlanItemDialogEvent OnShowPlanItemDialog;
    TSpanItemHintShowEvent OnSpanItemHintShow;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TCustomPlannerViewVo;
    friend class TPlannerToolBoxVo;

    void AdoptPlannerGrid(TCustomPlannerViewVo* View);
    void RegisterPlannerView(TCustomPlannerViewVo* View);
    void PlannerViewDestroying(TCustomPlannerViewVo* View);
    void LayoutChildren();
    void RefreshToolBox();
    void RebuildViews();
    void DataSourceDestroyed();
    //! The view's current time changed.
    void ViewTimeChanged(TCustomPlannerViewVo* View, TDateTime Value);

    TCustomPlannerViewVo* FActivePlannerGrid = nullptr;
    TPlannerAllowedOperationsVo FAllowedOperations;
    TDateTime FCurrentTime = 0;
    std::unique_ptr<TEventNavBoxParamsVo> FEventNavBoxParams;
    bool FIgnorePlannerDataSourceChanged = false;
    std::vector<IPlannerControlChangeReceiverVo*> FNotificationConsumers;
    TPlannerViewOptionsVo FOptions;
    TWeakRefVo<TPlannerDataSourceVo> FPlannerDataSource;
    QMetaObject::Connection FDataSourceDestroyed;
    std::vector<TCustomPlannerViewVo*> FPlannerGrids; // Qt children
    std::unique_ptr<TPlannerControlTimeSpanParamsVo> FTimeSpanParams;
    TPlannerToolBoxVo* FTopPanel = nullptr; // Qt child
    TDateTime FWorkingTimeEnd = 0;
    TDateTime FWorkingTimeStart = 0;
    QPointer<TPlannerDrawStyleVo> FDrawStyle;
    TComponent* FPrintService = nullptr; // Qt child
    bool FDestroying = false;
};

} // namespace vorlane
