#pragma once
/*
 * TCustomGridVo: the windowed base of every grid of the library.
 *
 * Two TGridAxisDataVo objects (columns and rows) hold the zones, lengths and scroll positions;
 * the widget adds its own scroll-bar panels and size grip, out-boundary strips, the mapping of
 * cells to pixels and back, painting in zone order, the mouse and keyboard state machine, the
 * in-place editor and the grid timer. Its settings are published properties (options, counts,
 * default lengths, colours, border and the parameter objects), so a form's stream, the settings
 * keeper and the object inspector see them; through IStreamableVo it also streams its cell
 * extents. The single border is drawn inside the widget: every client coordinate starts after it.
 *
 * Invariants: every geometric computation works in logical, left-to-right client coordinates;
 * right-to-left layouts are mirrored only at the widget's edge, in MirrorRect / MirrorX. The
 * current cell stays inside the data cells (fixed cells excluded, frozen included). No exception
 * leaves a Qt event handler: each handler reports through HandleException and puts the grid
 * back into its normal state.
 */
#include "grid/GridAxisDataVo.h"
#include "grid/GridParamsVo.h"
#include "grid/GridTypesVo.h"
#include "grid/InplaceEditVo.h"
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"

#include <QPen>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

class QGestureEvent;
class QPainter;
class QScrollBar;

namespace vorlane {

class ITimerVo;
class TFiler;
class TReader;
class TWriter;
class TGridScrollBarPanelControlVo;
class TSizeGripPanelVo;

class TCustomGridVo : public QWidget, public IGridAxisHostVo, public IStreamableVo
{
    Q_OBJECT
    // Published in the order a reader must set them: the default lengths before the counts that
    // create cells, the fixed counts before the totals they are part of.
    Q_PROPERTY(vorlane::TGridBorderStyleVo BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_CLASSINFO("BorderStyle", "default bsSingleVo")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clWindow")
    Q_PROPERTY(vorlane::TColor FixedColor READ FixedColor WRITE SetFixedColor)
    Q_CLASSINFO("FixedColor", "type TColor default clBtnFace")
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_CLASSINFO("Flat", "default False")
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_CLASSINFO("DefaultColWidth", "default 50")
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_CLASSINFO("DefaultRowHeight", "default 20")
    Q_PROPERTY(int FixedColCount READ FixedColCount WRITE SetFixedColCount)
    Q_CLASSINFO("FixedColCount", "default 1")
    Q_PROPERTY(int FixedRowCount READ FixedRowCount WRITE SetFixedRowCount)
    Q_CLASSINFO("FixedRowCount", "default 1")
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_CLASSINFO("ColCount", "default 6")
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_CLASSINFO("RowCount", "default 6")
    Q_PROPERTY(int FrozenColCount READ FrozenColCount WRITE SetFrozenColCount)
    Q_CLASSINFO("FrozenColCount", "default 0")
    Q_PROPERTY(int FrozenRowCount READ FrozenRowCount WRITE SetFrozenRowCount)
    Q_CLASSINFO("FrozenRowCount", "default 0")
    Q_PROPERTY(int ContraColCount READ ContraColCount WRITE SetContraColCount)
    Q_CLASSINFO("ContraColCount", "default 0")
    Q_PROPERTY(int ContraRowCount READ ContraRowCount WRITE SetContraRowCount)
    Q_CLASSINFO("ContraRowCount", "default 0")
    Q_PROPERTY(int GridLineWidth READ GridLineWidth WRITE SetGridLineWidth)
    Q_CLASSINFO("GridLineWidth", "default 1")
    Q_PROPERTY(vorlane::TGridOptionsVo Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default [goFixedVertLineVo, goFixedHorzLineVo, goVertLineVo, goHorzLineVo, "
                           "goDrawFocusSelectedVo, goRowSizingVo, goColSizingVo, goRowMovingVo, goColMovingVo, "
                           "goEditingVo, goContraVertBoundaryLineVo, goContraHorzBoundaryLineVo]")
    Q_PROPERTY(vorlane::TGridScrollBarVo* HorzScrollBar READ HorzScrollBar)
    Q_PROPERTY(vorlane::TGridScrollBarVo* VertScrollBar READ VertScrollBar)
    Q_PROPERTY(vorlane::TGridLineColorsVo* GridLineColors READ GridLineColors)
    Q_PROPERTY(vorlane::TGridSelectionDrawParamsVo* SelectionDrawParams READ SelectionDrawParams)
    Q_PROPERTY(vorlane::TGridBackgroundDataVo* BackgroundData READ BackgroundData)
    Q_PROPERTY(vorlane::TGridOutBoundaryDataVo* OutBoundaryData READ OutBoundaryData)
    Q_PROPERTY(bool SizeGripAlwaysShow READ SizeGripAlwaysShow WRITE SetSizeGripAlwaysShow)
    Q_CLASSINFO("SizeGripAlwaysShow", "default False")
    Q_PROPERTY(vorlane::TSizeGripPosition SizeGripPostion READ SizeGripPostion WRITE SetSizeGripPostion)
    Q_CLASSINFO("SizeGripPostion", "default sgpBottomRight")
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_CLASSINFO("TabStop", "default True")

public:
    using TCellMouseEvent = std::function<void(TCustomGridVo* Grid, TGridCoord Cell, Qt::MouseButton Button,
                                               Qt::KeyboardModifiers Shift, int X, int Y, bool& Processed)>;

    explicit TCustomGridVo(QWidget* parent = nullptr);
    ~TCustomGridVo() override;

    // --- Axes and counts -----------------------------------------------------------------------
    TGridAxisDataVo* HorzAxis() const { return FHorzAxis.get(); }
    TGridAxisDataVo* VertAxis() const { return FVertAxis.get(); }
    int ColCount() const { return FHorzAxis->CelCount(); }
    void SetColCount(int value);
    int RowCount() const { return FVertAxis->CelCount(); }
    void SetRowCount(int value);
    int FixedColCount() const { return FHorzAxis->FixedCelCount(); }
    void SetFixedColCount(int value) { FHorzAxis->SetFixedCelCount(value); }
    int FixedRowCount() const { return FVertAxis->FixedCelCount(); }
    void SetFixedRowCount(int value) { FVertAxis->SetFixedCelCount(value); }
    int FrozenColCount() const { return FHorzAxis->FrozenCelCount(); }
    void SetFrozenColCount(int value) { FHorzAxis->SetFrozenCelCount(value); }
    int FrozenRowCount() const { return FVertAxis->FrozenCelCount(); }
    void SetFrozenRowCount(int value) { FVertAxis->SetFrozenCelCount(value); }
    int ContraColCount() const { return FHorzAxis->ContraCelCount(); }
    void SetContraColCount(int value) { FHorzAxis->SetContraCelCount(value); }
    int ContraRowCount() const { return FVertAxis->ContraCelCount(); }
    void SetContraRowCount(int value) { FVertAxis->SetContraCelCount(value); }
    int FullColCount() const { return FHorzAxis->FullCelCount(); }
    int FullRowCount() const { return FVertAxis->FullCelCount(); }
    //! The first data column and row: frozen cells are data cells.
    int FirstDataCol() const { return FHorzAxis->FirstDataCel(); }
    int FirstDataRow() const { return FVertAxis->FirstDataCel(); }

    // --- Cell lengths ----------------------------------------------------------------------------
    int DefaultColWidth() const { return FHorzAxis->DefaultCelLen(); }
    void SetDefaultColWidth(int value) { FHorzAxis->SetDefaultCelLen(value); }
    int DefaultRowHeight() const { return FVertAxis->DefaultCelLen(); }
    void SetDefaultRowHeight(int value) { FVertAxis->SetDefaultCelLen(value); }
    int ColWidths(int index) const { return FHorzAxis->CelLens(index); }
    void SetColWidths(int index, int value) { FHorzAxis->SetCelLens(index, value); }
    int RowHeights(int index) const { return FVertAxis->CelLens(index); }
    void SetRowHeights(int index, int value) { FVertAxis->SetCelLens(index, value); }
    //! Whether "ColWidths" and "RowHeights" are streamed with the grid.
    bool SaveCellExtents() const { return FSaveCellExtents; }
    void SetSaveCellExtents(bool value) { FSaveCellExtents = value; }
    //! Declares "ColWidths" and "RowHeights" (integer lists) to component streaming.
    void DefineProperties(TFiler* Filer) override;
    void WriteColWidths(TWriter& Writer);
    void ReadColWidths(TReader& Reader);
    void WriteRowHeights(TWriter& Writer);
    void ReadRowHeights(TReader& Reader);

    // --- Scroll positions ------------------------------------------------------------------------
    std::int64_t LeftPos() const { return FHorzAxis->RolStartVisPos(); }
    void SetLeftPos(std::int64_t ALeftPos);
    std::int64_t TopPos() const { return FVertAxis->RolStartVisPos(); }
    void SetTopPos(std::int64_t ATopPos);
    int LeftCol() const { return FHorzAxis->StartVisCel(); }
    int TopRow() const { return FVertAxis->StartVisCel(); }

    // --- Current cell and selection --------------------------------------------------------------
    int Col() const { return FCurCell.X; }
    void SetCol(int value) { MoveCurrentCell(value, FCurCell.Y, true, true); }
    int Row() const { return FCurCell.Y; }
    void SetRow(int value) { MoveCurrentCell(FCurCell.X, value, true, true); }
    TGridCoord CurCell() const { return FCurCell; }
    TGridCoord AnchorCell() const { return FAnchorCell; }
    //! The selected range: current cell to anchor, whole data rows with goRowSelectVo.
    TGridRect Selection() const;
    void MoveCurrentCell(int ACol, int ARow, bool MoveAnchor, bool Show);
    void MoveAnchorCell(int ACol, int ARow, bool Show);
    //! Scrolls so that the cell is fully visible when it can be.
    void MakeCellVisible(int ACol, int ARow);

    // --- Options and look ------------------------------------------------------------------------
    TGridOptionsVo Options() const { return FOptions; }
    void SetOptions(const TGridOptionsVo& value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor value);
    //! A flat grid has a one-pixel plain border instead of a sunken one.
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    TGridBorderStyleVo BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TGridBorderStyleVo value);
    //! Pixels of the border on each side: 0 without one, 1 when flat, else 2.
    int BorderWidth() const;
    //! The widget less its border: the area the cells, strips and scroll bars share.
    QRect ClientRect() const;
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus); }
    bool BufferedPaint() const { return FBufferedPaint; }
    void SetBufferedPaint(bool value) { FBufferedPaint = value; }
    //! Always False: cells are mirrored one by one, never the whole canvas.
    bool CanvasRightToLeftReflected() const { return false; }
    TGridLineColorsVo* GridLineColors() const { return FGridLineColors.get(); }
    TGridSelectionDrawParamsVo* SelectionDrawParams() const { return FSelectionDrawParams.get(); }
    TGridBackgroundDataVo* BackgroundData() const { return FBackgroundData.get(); }
    TGridOutBoundaryDataVo* OutBoundaryData() const { return FOutBoundaryData.get(); }
    TGridDrawStyleVo* DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TGridDrawStyleVo* value);

    // --- Scroll bars and size grip ---------------------------------------------------------------
    TGridScrollBarVo* HorzScrollBar() const { return FHorzScrollBar.get(); }
    TGridScrollBarVo* VertScrollBar() const { return FVertScrollBar.get(); }
    //! Whether a bar shows, after any pending change of the lengths reached the boundaries.
    bool HorzScrollBarIsShowing() const;
    bool VertScrollBarIsShowing() const;
    TGridScrollBarPanelControlVo* HorzScrollBarPanel() const { return FHorzScrollBarPanelControl; }
    TGridScrollBarPanelControlVo* VertScrollBarPanel() const { return FVertScrollBarPanelControl; }
    TSizeGripPanelVo* CornerScrollBarPanel() const { return FCornerScrollBarPanelControl; }
    TSizeGripPanelVo* ExtraSizeGrip() const { return FExtraSizeGripControl; }
    bool SizeGripAlwaysShow() const { return FSizeGripAlwaysShow; }
    void SetSizeGripAlwaysShow(bool value);
    TSizeGripPosition SizeGripPostion() const { return FSizeGripPostion; }
    void SetSizeGripPostion(TSizeGripPosition value);
    //! The system's scroll-bar width taken at creation.
    int ScrollBarSize() const { return FScrollBarSize; }
    //! Scroll-bar value of a 64-bit position, and back, for axes longer than the int range.
    int PosToScrollBar(const TGridAxisDataVo& axis, std::int64_t pos) const;
    std::int64_t ScrollBarToPos(const TGridAxisDataVo& axis, int value) const;

    // --- Geometry --------------------------------------------------------------------------------
    //! The cell under a client point: (-1, -1) parts outside the cells.
    TGridCoord MouseCoord(int X, int Y);
    //! The rectangle (widget coordinates) of a range of cells; empty when inverted.
    QRect BoxRect(int ALeft, int ATop, int ARight, int ABottom, bool AClip = true);
    QRect CellRect(int ACol, int ARow) { return BoxRect(ACol, ARow, ACol, ARow, true); }
    QRect EditorRect();
    int GridClientWidth() { return FHorzAxis->GridClientLen(); }
    int GridClientHeight() { return FVertAxis->GridClientLen(); }
    //! Mirrors a logical rectangle or x (and back) in a right-to-left layout.
    QRect MirrorRect(const QRect& r) const;
    int MirrorX(int x) const;

    // --- Editing ---------------------------------------------------------------------------------
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool value);
    TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
    void ShowInplaceEditor();
    void HideInplaceEditor();
    void UpdateInplaceEditor();
    int InplaceCol() const { return FInplaceCol; }
    int InplaceRow() const { return FInplaceRow; }

    // --- State -----------------------------------------------------------------------------------
    TGridStateVo GridState() const { return FGridState; }
    //! The grid or its editor has the focus.
    bool Focused() const;
    bool CanFocus() const { return isEnabled() && isVisible() && TabStop(); }
    const TGridHotTrackSpotVo& HotTrackSpot() const { return *FOldHotTrackSpot; }
    //! The grid timer's interval while running, 0 when stopped.
    int GridTimerInterval() const;

    // --- Locks -----------------------------------------------------------------------------------
    void LockPaint() { ++FLockPaint; }
    void UnlockPaint();
    bool IsPaintLocked() const { return FLockPaint > 0; }
    void BeginUpdateBoundaries() { ++FBoundariesUpdateCount; }
    void EndUpdateBoundaries();

    // --- Events ----------------------------------------------------------------------------------
    TCellMouseEvent OnCellMouseDown;
    TCellMouseEvent OnCellMouseClick;
    std::function<void(TCustomGridVo*)> OnClick;
    std::function<void(TCustomGridVo*)> OnDblClick;
    std::function<void(TCustomGridVo*, QKeyEvent*)> OnKeyDown;
    //! Runs before the grid scrolls by the wheel; setting Handled keeps the grid where it is.
    std::function<void(TCustomGridVo*, QWheelEvent*, bool& Handled)> OnMouseWheel;

    virtual void DefaultCellMouseDown(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                      const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos);
    virtual void DefaultCellMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                       const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos);

    // --- Axis host -------------------------------------------------------------------------------
    void CellLenChanged(TGridAxisDataVo& axis, int index, int oldLen) override;
    void CellCountsChanged(TGridAxisDataVo& axis) override;
    void UpdateBoundaries() override;
    void AxisStartPosChanged(TGridAxisDataVo& axis, std::int64_t oldPos) override;
    void CelMoved(TGridAxisDataVo& axis, int fromIndex, int toIndex) override;
    void CheckUpdateAxises() override;
    bool AxisScrollsByCell(const TGridAxisDataVo& axis) const override;

    //! Scrolls an axis by a platform scroll code; the horizontal codes mirror in right-to-left.
    void ScrollAxisBy(TGridAxisDataVo* axis, int ScrollCode, std::int64_t Pos);
    void UpdateScrollBars();

protected:
    // --- Editing decisions -----------------------------------------------------------------------
    virtual bool CanEditAcceptKey(QChar Key) { return Key.unicode() >= 32; }
    virtual bool CanEditModify() { return FCanEditModify; }
    virtual QString GetEditMask(int ACol, int ARow);
    virtual QString GetEditText(int ACol, int ARow);
    //! 0: no limit; -1: the text may not be modified.
    virtual int GetEditLimit() { return 0; }
    virtual void SetEditText(int ACol, int ARow, const QString& Value);
    virtual bool SelectCell(int ACol, int ARow);
    virtual bool TabStops(int ACol);
    virtual bool CanShowInplaceEditor();
    virtual TInplaceEdit* CreateInplaceEdit();
    //! Whether a key typed in the editor belongs to the grid.
    virtual bool IsEditorKeyForGrid(const QKeyEvent& Key, IInplaceEditCoreVo& Core);

    // --- Drag decisions --------------------------------------------------------------------------
    virtual bool BeginColumnDrag(int& Origin, int& Destination, const QPoint& MousePt);
    virtual bool CheckColumnDrag(int& Origin, int& Destination, const QPoint& MousePt);
    virtual bool EndColumnDrag(int& Origin, int& Destination, const QPoint& MousePt);
    virtual bool BeginRowDrag(int& Origin, int& Destination, const QPoint& MousePt);
    virtual bool CheckRowDrag(int& Origin, int& Destination, const QPoint& MousePt);
    virtual bool EndRowDrag(int& Origin, int& Destination, const QPoint& MousePt);
    //! Lets the edges of fixed columns be dragged too.
    virtual bool CanSizeFixedCols() const { return false; }

    // --- Hooks -----------------------------------------------------------------------------------
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void TopLeftChanged() { }
    virtual void StartPosChanged(std::int64_t OldLeftPos, std::int64_t OldTopPos);
    virtual void ScrollBarShowingChanged() { }
    virtual void HotTrackSpotChanged(const TGridHotTrackSpotVo& OldSpot, const TGridHotTrackSpotVo& NewSpot);
    //! True when scrolling must repaint everything instead of moving pixels.
    virtual bool FullRedrawOnScroll() const { return FBackgroundData->Showing(); }
    virtual void GetDataForHorzScrollBar(std::int64_t& APosition, std::int64_t& AMin, std::int64_t& AMax,
                                         std::int64_t& APageSize);
    virtual void GetDataForVertScrollBar(std::int64_t& APosition, std::int64_t& AMin, std::int64_t& AMax,
                                         std::int64_t& APageSize);
    virtual void UpdateScrollBarPanelsLayout();
    virtual void TimerEvent();

    // --- Painting --------------------------------------------------------------------------------
    virtual void BeforePaint() { }
    virtual void PaintBackground(QPainter& p);
    //! The single border around the client area (sunken, or a plain line when flat).
    virtual void PaintBorder(QPainter& p);
    //! The border's width changed (style or flatness).
    virtual void BorderWidthChanged() { }
    virtual void PaintOutBoundary(QPainter& p, TGridCellBorderTypeVo Side, const QRect& ARect);
    //! Lines first, then the content.
    virtual void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    virtual void DrawCellLines(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    virtual void DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    //! The text the base cell painter shows: the cell's coordinates.
    virtual QString CellLabel(int ACol, int ARow);
    //! Where the base painter puts the label (left and centred by default; mirrored in a
    //! right-to-left layout).
    virtual Qt::Alignment CellLabelAlignment(int ACol, int ARow);
    //! The text as it fits Width with the painter's font: cut with an ellipsis when too long.
    static QString FitCellText(QPainter& p, const QString& Text, int Width);
    //! True when Text surely fits Width, judged from its characters alone.
    static bool FitsByCharacterBound(QPainter& p, const QString& Text, int Width);
    //! The space past the last rolling cell; ACol or ARow is -1.
    virtual void DrawEmptySpace(QPainter& p, int ACol, int ARow, const QRect& ARect);
    //! Whether a cell draws its right / bottom line.
    virtual bool CellHasVertLine(int ACol, int ARow) const;
    virtual bool CellHasHorzLine(int ACol, int ARow) const;
    TGridDrawState CellDrawState(int ACol, int ARow) const;
    //! The area of a cell inside its lines.
    QRect CellContentRect(int ACol, int ARow, const QRect& ARect) const;

    // --- Qt events -------------------------------------------------------------------------------
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    // --- Keyboard and mouse steps (descendants extend them) --------------------------------------
    virtual void KeyDown(QKeyEvent* event);
    //! A typed character, Enter, Tab or Esc; returns true when consumed.
    virtual bool KeyPress(QKeyEvent* event);
    virtual void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick);
    virtual void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos);
    virtual void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    //! Finds a column or row edge under a logical point; false when none.
    bool CalcSizingState(QPoint Pos, TGridStateVo& State, int& Index, int& SizingPos, int& SizingOfs);
    //! Puts the grid back to normal after an error inside an event handler.
    virtual void RestoreStateAfterError();
    //! Runs an event body with the guard: an exception is reported and the state restored.
    template <typename F>
    void Guarded(F&& body)
    {
        try {
            body();
        } catch (...) {
            RestoreStateAfterError();
            ReportCurrentException();
        }
    }
    void SetGridTimer(bool active, int intervalMs);
    //! Logical point of a widget point (mirrored in right-to-left).
    QPoint LogicalPoint(QPoint widgetPos) const;

private:
    friend class TInplaceEdit;
    friend class TGridScrollBarVo;
    friend class TGridOutBoundaryDataVo;

    //! What a wheel turned that did not yet make a whole step (angle units times pixels when
    //! scrolling by pixel), kept per axis from event to event.
    struct TWheelRestVo
    {
        std::int64_t Angle = 0;
    };
    //! One eighth of a degree per unit: a notch of a common wheel.
    static constexpr int WheelNotch = 120;
    void WheelAxis(TGridAxisDataVo& a, TWheelRestVo& rest, int angle, int pixels, bool ctrl);
    //! A pan gesture of the touch screen or pad: the contents follow the finger.
    bool PanGesture(QGestureEvent* e);
    void PanAxis(TGridAxisDataVo& a, std::int64_t target);

    static void ReportCurrentException();
    void InitPanels();
    void BorderChanged(int oldWidth);
    bool CalcScrollBarShowing(TGridAxisDataVo& axis, const TGridScrollBarVo& bar);
    void ApplyAxisBounds(bool horzBar, bool vertBar);
    void ScrollWindowBy(std::int64_t dx, std::int64_t dy);
    void UpdateHotTrack();
    void InvalidateCell(int ACol, int ARow);
    void InvalidateSelection(const TGridRect& r);
    void InvalidateLogical(const QRect& r);
    void ClampCurrentCell(bool keepAnchor);
    //! Stores the editor's text and hides its window, leaving editor mode as it is.
    void HideEditorWindow();
    //! Focus moved away from the grid and its editor.
    void FocusExited();
    void AdjustCurrentAfterMove(int FromIndex, int ToIndex);

    // Painting
    void PaintCells(QPainter& p, const QRegion& region);
    void PaintZone(QPainter& p, const QRegion& region, int colFirst, int colLast, int rowFirst, int rowLast,
                   const QRect& zone);
    void PaintBoundaryLines(QPainter& p);
    void PaintEmptySpaces(QPainter& p, const QRegion& region);
    void PaintDragOverlay(QPainter& p);
    void VisibleRange(TGridAxisDataVo& axis, int zoneStart, int zoneStop, int regionStart, int regionStop, int& first,
                      int& last);

    // Mouse
    void CellMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    void CellMouseClick(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick);
    void StartSizing(TGridStateVo state, int index, int pos, int ofs);
    void FinishSizing();
    void UpdateMoveTarget(QPoint Pos);
    void FinishMoving();
    void ExtendSelectionTo(QPoint Pos);
    void UpdateSizingCursor(QPoint Pos);

    // Keyboard
    TGridCoord TabTarget(bool backward) const;
    int PageDownRow();
    int PageUpRow();

    // Fields (names of the original design where it has them)
    std::unique_ptr<TGridBackgroundDataVo> FBackgroundData;
    TGridBorderStyleVo FBorderStyle = bsSingleVo;
    bool FBufferedPaint = false;
    bool FCanEditModify = true;
    TSizeGripPanelVo* FCornerScrollBarPanelControl = nullptr; // Qt child
    TGridCoord FCurCell;
    TGridDrawStyleVo* FDrawStyle = nullptr; // shared, not owned
    bool FEditorMode = false;
    TSizeGripPanelVo* FExtraSizeGripControl = nullptr; // Qt child
    TColor FFixedColor = clBtnFace;
    bool FFlat = false;
    std::unique_ptr<TGridLineColorsVo> FGridLineColors;
    int FGridLineWidth = 1;
    std::unique_ptr<TGridAxisDataVo> FHorzAxis;
    std::unique_ptr<TGridScrollBarVo> FHorzScrollBar;
    bool FHorzScrollBarIsShowing = false;
    TGridScrollBarPanelControlVo* FHorzScrollBarPanelControl = nullptr; // Qt child
    int FInplaceCol = -1;
    int FInplaceRow = -1;
    TInplaceEdit* FInplaceEdit = nullptr; // Qt child
    TGridOptionsVo FOptions;
    int FScrollBarSize = 16;
    std::unique_ptr<TGridSelectionDrawParamsVo> FSelectionDrawParams;
    bool FSizeGripAlwaysShow = false;
    TSizeGripPosition FSizeGripPostion = sgpBottomRight;
    std::unique_ptr<TGridAxisDataVo> FVertAxis;
    std::unique_ptr<TGridScrollBarVo> FVertScrollBar;
    bool FVertScrollBarIsShowing = false;
    TGridScrollBarPanelControlVo* FVertScrollBarPanelControl = nullptr; // Qt child
    std::unique_ptr<TGridOutBoundaryDataVo> FOutBoundaryData;
    TGridCoord FAnchorCell;
    int FBoundariesUpdateCount = 0;
    TGridStateVo FGridState = gsNormalVo;
    std::unique_ptr<ITimerVo> FGridTimer;
    int FLockPaint = 0;
    TGridCoord FMouseDownCell;
    int FMoveFromIndex = -1;
    int FMoveToIndex = -1;
    int FMoveFromCellOriginDistance = 0;
    QPoint FMouseMovePos;
    std::unique_ptr<TGridHotTrackSpotVo> FNewHotTrackSpot;
    std::unique_ptr<TGridHotTrackSpotVo> FOldHotTrackSpot;
    bool FSaveCellExtents = true;
    int FSizingIndex = -1;
    int FSizingPos = 0;
    int FSizingOfs = 0;
    int FDrawenSizingPos = -1;
    bool FInternalFocusResetting = false;
    TColor FColor = clWindow;
    bool FMouseCaptured = false;
    bool FInDestructor = false;
    std::pair<std::int64_t, std::int64_t> FPanPoint; // LeftPos and TopPos when a pan began
    bool FPanning = false;
    TWheelRestVo FHorzWheel;
    TWheelRestVo FVertWheel;
    QSize FLayoutSize{-1, -1}; // widget size the boundaries were computed for
    QPen FCellTextPen;         // the pen of the last cell text colour, reused from cell to cell
};

} // namespace vorlane
