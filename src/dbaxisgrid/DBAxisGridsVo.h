#pragma once
/*
 * TCustomDBAxisGridVo: the data-aware grid that the data grid (a bar is a column) and the
 * vertical grid (a bar is a row) stand on. It binds a dataset through TAxisGridDataLinkVo, keeps
 * the bars (TGridAxisBarsVo) and the visible ones in order, lays the bars out against the
 * dataset's fields, answers the core's editing questions from the selected bar, writes edits
 * back (UpdateData) and turns cell texts into links.
 *
 * What differs by axis is left to the descendant through the hooks in "Hooks of the axis":
 * which bar a cell shows (AxisBarAt), which bar is selected (SelectedIndex), the cell counts
 * after a layout (InternalLayout), what a data event means for its rows or columns (the
 * data-link hooks), and where a cell's link text lies (UpdateCellTextBoundsAtPos). Everything
 * else is shared.
 *
 * Invariants:
 *  - the bar layout runs only when the outermost layout lock ends (or a data-link layout change
 *    arrives without a lock); a change that arrives inside an update lock runs once when the
 *    last update lock ends; painting is locked while it runs;
 *  - VisibleAxisBars() lists the visible bars in collection order, rebuilt on demand after any
 *    change of the bars;
 *  - the editor shows only outside layout locks, for a valid selected bar with an active link
 *    and TextEditing; until the data-aware editor replaces it (CreateInplaceEdit), the core's
 *    plain editor edits the text and UpdateData writes it;
 *  - nothing here moves the dataset's cursor; painting-time questions (CanModify(false),
 *    display texts) have no side effects.
 */
#include "dbaxisgrid/AxisBarParamsVo.h"
#include "dbaxisgrid/AxisBarsVo.h"
#include "dbaxisgrid/AxisGridDataLinkVo.h"
#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "dbaxisgrid/InCellPlaceBoxVo.h"
#include "grid/GridsVo.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class QMenu;
class QPainter;

Q_MOC_INCLUDE("drivers/DynVarsVo.h")

namespace vorlane {

class IMemTableVo;
class TDBAxisGridVoCenter;
class TDataSource;
class TDynVarsVo;
class TField;

//! The parts a descendant grid specialises, created by the base's constructor. An empty
//! function gives the base class's part.
struct TDBAxisGridPartsVo
{
    std::function<TGridAxisBarsVo*(TCustomDBAxisGridVo* Grid)> CreateAxisBars;
    std::function<TAxisBarDefValuesVo*(TCustomDBAxisGridVo* Grid)> CreateAxisBarDefValues;
    std::function<TDBAxisGridLineParamsVo*(TCustomDBAxisGridVo* Grid)> CreateLineParams;
};

class TCustomDBAxisGridVo : public TCustomGridVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDBGridVoAllowedOperations AllowedOperations READ AllowedOperations WRITE SetAllowedOperations)
    Q_CLASSINFO("AllowedOperations", "default [alopInsertVo, alopUpdateVo, alopDeleteVo, alopAppendVo]")
    Q_PROPERTY(vorlane::TControlBorderVo* Border READ Border)
    Q_PROPERTY(vorlane::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool DefaultDrawing READ DefaultDrawing WRITE SetDefaultDrawing)
    Q_CLASSINFO("DefaultDrawing", "default True")
    Q_PROPERTY(bool DrawGraphicData READ DrawGraphicData WRITE SetDrawGraphicData)
    Q_CLASSINFO("DrawGraphicData", "default False")
    Q_PROPERTY(bool DrawMemoText READ DrawMemoText WRITE SetDrawMemoText)
    Q_CLASSINFO("DrawMemoText", "default False")
    Q_PROPERTY(vorlane::TDynVarsVo* DynProps READ DynProps)
    Q_PROPERTY(
        vorlane::TIncludeImageModulesVo IncludeImageModules READ IncludeImageModules WRITE SetIncludeImageModules)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("ReadOnly", "default False")

public:
    using TGridEditButtonClickEvent = std::function<void(TCustomDBAxisGridVo* Sender, TAxisBarVo* Bar, bool& Handled)>;

    explicit TCustomDBAxisGridVo(QWidget* parent = nullptr);
    ~TCustomDBAxisGridVo() override;

    // --- Data ------------------------------------------------------------------------------------
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Value);
    TAxisGridDataLinkVo* DataLink() const { return FDataLink.get(); }
    //! The linked dataset, or nullptr.
    TDataSet* DataSet() const;
    //! The link is active (the dataset is open).
    bool DataSetActive() const;
    //! The memory-table interface of the dataset when it offers one (instant reads).
    IMemTableVo* IntMemTable() const { return FIntMemTable; }
    //! Mapped fields (bars of customized bars, visible fields of default bars).
    int FieldCount() const { return FDataLink->FieldCount(); }
    //! The field of the selected bar, or nullptr.
    TField* SelectedField() const;
    //! Selects the first visible bar bound to Value.
    void SetSelectedField(TField* Value);
    //! The selected bar's index among the visible bars; -1 in the base class.
    virtual int SelectedIndex() const { return -1; }
    //! Raises " TCustomDBAxisGridVo.SetSelectedIndex must be realized in the inherited class."
    virtual void SetSelectedIndex(int Value);
    //! The selected visible bar, or nullptr.
    TAxisBarVo* SelectedAxisBar() const;

    // --- Bars ------------------------------------------------------------------------------------
    TGridAxisBarsVo* AxisBars() const { return FAxisBars; }
    //! The visible bars in collection order (rebuilt on demand).
    const TAxisBarsVoList& VisibleAxisBars() const;
    TAxisBarDefValuesVo* AxisBarDefValues() const { return FColumnDefValues; }
    //! The first bar bound to a field of that name (ignoring case), or nullptr.
    TAxisBarVo* FindFieldColumn(const QString& FieldName) const;
    //! The bars bound to a field of that name; raises "Field name '%s' not found" when none is.
    QList<TAxisBarVo*> GetFieldAxisBars(const QString& FieldName) const;
    //! The name under which a form stores the bars ("Columns", "Rows").
    virtual QString AxisColumnsStorePropertyName() const { return QStringLiteral("AxisBars"); }

    // --- Options ---------------------------------------------------------------------------------
    TDBGridVoAllowedOperations AllowedOperations() const { return FAllowedOperations; }
    void SetAllowedOperations(TDBGridVoAllowedOperations Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    //! Graphic blob fields show their pictures.
    bool DrawGraphicData() const { return FDrawGraphicData; }
    void SetDrawGraphicData(bool Value);
    //! Memo fields show and edit their whole text.
    bool DrawMemoText() const { return FDrawMemoText; }
    void SetDrawMemoText(bool Value);
    //! Picture formats recognised besides bitmaps and JPEG (registered for the whole process).
    TIncludeImageModulesVo IncludeImageModules() const { return FIncludeImageModules; }
    void SetIncludeImageModules(TIncludeImageModulesVo Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    TControlBorderVo* Border() const { return FBorder; }
    TDynVarsVo* DynProps() const { return FDynProps; }
    TDBAxisGridLineParamsVo* LineParams() const { return FLineParams; }
    //! Pixels added between text lines (4).
    int Interlinear() const { return FInterlinear; }
    //! Whether data cells are tall enough for wrapped text (set by the descendant's layout).
    bool AllowWordWrap() const { return FAllowWordWrap; }
    void SetAllowWordWrap(bool Value) { FAllowWordWrap = Value; }
    //! The input-method mode bars take by default.
    TImeModeVo ImeMode() const { return FOriginalImeMode; }
    void SetImeMode(TImeModeVo Value) { FOriginalImeMode = Value; }
    QString ImeName() const { return FOriginalImeName; }
    void SetImeName(const QString& Value) { FOriginalImeName = Value; }

    // --- Locks -----------------------------------------------------------------------------------
    //! Nesting; the outermost EndLayout lays the bars out (and begins/ends an update lock and the
    //! collection's update around it).
    void BeginLayout();
    void EndLayout();
    //! Takes a layout lock only when neither lock is held; true when it did.
    bool AcquireLayoutLock();
    void BeginUpdate() { ++FUpdateLock; }
    //! The outermost EndUpdate runs a layout change that arrived meanwhile.
    void EndUpdate();
    int LayoutLock() const { return FLayoutLock; }
    int UpdateLock() const { return FUpdateLock; }
    //! Runs the bar layout now (or when the locks end).
    void LayoutChanged();

    // --- Editing ---------------------------------------------------------------------------------
    //! The link is active, update is allowed (or the dataset is inserting), and the dataset has
    //! records or new ones may be inserted or appended.
    bool IsEditingAllowed() const;
    //! Writes a pending editor text into the record (when the link was modified).
    void UpdateData();
    //! Throws the editor's change away and shows the record's value again.
    void CancelEditing();
    bool InplaceEditorVisible() const;
    //! The text of the editor as the grid keeps it, and the key chosen in it (lookups).
    const QString& EditText() const { return FEditText; }
    void SetEditTextValue(const QString& Value) { FEditText = Value; }
    const Variant& EditKeyValue() const { return FEditKeyValue; }
    void SetEditKeyValue(const Variant& Value) { FEditKeyValue = Value; }

    // --- Cell data links -------------------------------------------------------------------------
    //! The bar whose cell is hot-tracked, or nullptr.
    TAxisBarVo* HotTrackAxisBar() const { return FHotTrackAxisBar; }
    //! The hot cell's link rectangles (client coordinates), valid while not obsolete.
    const QList<QRect>& MouseCellTextBounds() const { return FMouseCellTextBounds; }
    //! Index of the link bound under the pointer in the hot cell, -1 when none.
    int MousePointInCellTextBoundIndex() const { return FMousePointInCellTextBoundIndex; }
    //! The cell's font is drawn underlined: the pointer is over one of its links.
    bool CellLinkIsHot(int ACol, int ARow) const;

    // --- Drawing data cells ----------------------------------------------------------------------
    //! Draws a data cell of Bar for the dataset's active record: background (OnGetCellParams and
    //! HighlightDataCellColor may change it), cell buttons, always-shown edit buttons, then by
    //! the bar's kind a check box, an image, a picture or the text (underlined while its link is
    //! hot). Descendants make the cell's record active first.
    virtual void DefaultDrawDataCell(QPainter& Canvas, int ACol, int ARow, const QRect& ARect, TGridDrawState State,
                                     TAxisBarVo* Bar);
    //! Draws a cell text inside Rect with the painter's font and pen (2-pixel side margins).
    void WriteDataCellText(QPainter& Canvas, const QRect& Rect, const QString& Text, TAlignment Alignment,
                           TTextLayout Layout, bool WordWrap, bool EndEllipsis) const;
    //! A cell's rectangle, unclipped unless Visible.
    QRect CellRectAbs(int ACol, int ARow, bool Visible) { return BoxRect(ACol, ARow, ACol, ARow, Visible); }
    //! Width of the tree lines and glyphs in the first data cell of a row (none in the base).
    virtual int GetCellTreeElmentsAreaWidth() const { return 0; }

    // --- Buttons ---------------------------------------------------------------------------------
    //! Opens the drop-down of a bar: selects it, shows the editor and presses its main button
    //! (the data-aware editor opens its own lists here).
    virtual void DropDownBar(TAxisBarVo* Bar);
    //! An editor button of Bar was clicked: for the main button the bar's and the grid's
    //! OnEditButtonClick, then the button's own click, then (unless handled, with DefaultAction)
    //! the behaviour object's default action. The data-aware editor's buttons end here.
    void EditButtonClick(TAxisBarVo* Bar, TEditButtonVo* Button, TEditButtonControlVo* Control);
    //! An editor button was pressed (and, held, repeated): OnEditButtonDown, the button's OnDown;
    //! the main up/down button steps the value, first writing the pending text; others run the
    //! default action of a press.
    void EditButtonDown(TAxisBarVo* Bar, TEditButtonVo* Button, TEditButtonControlVo* Control, bool TopButton,
                        bool& AutoRepeat);
    //! Places the visible cell buttons of Bar in a cell (children of Box): left-placed ones from
    //! the left edge, right-placed ones from the right edge, each centred vertically.
    void LayoutCellButtons(TAxisBarVo* Bar, const QRect& CellRect, TInCellPlaceBoxVo& Box) const;
    //! Draws the cell buttons of a cell (AreaCell: the cell of a merged area, else Cell) and
    //! answers the rectangle left for the cell's content.
    QRect DrawCellButtons(QPainter& Canvas, TAxisBarVo* Bar, TGridCoord Cell, TGridCoord AreaCell,
                          const QRect& CellRect);
    //! The cell button under a point (logical client coordinates) of a cell, or nullptr.
    TCellButtonVo* CellButtonAt(TGridCoord Cell, QPoint Pos, QRect* ButtonRect = nullptr);
    //! The place boxes of the visible cells (their cell buttons), rebuilt after scrolling,
    //! resizing and layouts.
    TCellPlaceBoxVisibleListVo& CellPlaceBoxVisibleList();

    // --- Behaviour -------------------------------------------------------------------------------
    //! The process-wide behaviour object.
    TDBAxisGridVoCenter* Center() const;
    //! Shows the pop-up menu of a bar below a point (client coordinates): the bar's own menu,
    //! else the system menu the behaviour object forms.
    void PopupBarMenu(TAxisBarVo* Bar, const QPoint& Pos);

    // --- Events ----------------------------------------------------------------------------------
    TGridEditButtonClickEvent OnEditButtonClick;
    std::function<void(TCustomDBAxisGridVo* Sender)> OnTopLeftChanged;

    // --- Axis host -------------------------------------------------------------------------------
    //! The collection tells the grid a bar changed (nullptr: the bars changed as a whole).
    virtual void BarsChanged(TAxisBarVo* Bar);
    //! A bar is leaving the collection; it may be half destroyed, so only its address counts.
    virtual void BarRemoving(TAxisBarVo* Bar);

protected:
    TCustomDBAxisGridVo(QWidget* parent, const TDBAxisGridPartsVo& Parts);

    // --- Hooks of the axis (the data grid and the vertical grid override these) -------------------
    //! The bar a cell shows, nullptr for cells that show none (titles, indicator, labels).
    virtual TAxisBarVo* AxisBarAt(int ACol, int ARow) const;
    //! The five-step bar layout; descendants call it first, then set their cell counts.
    virtual void InternalLayout();
    //! After the outermost layout lock ended: recompute boundaries and repaint.
    virtual void LayoutFinished();
    //! Data-link events. The base keeps the editor and the bars current; descendants move their
    //! row or column window.
    virtual void LinkActive(bool Value);
    virtual void DataChanged();
    virtual void RecordChanged(TField* Field);
    virtual void Scroll(int Distance);
    virtual void EditingChanged();
    //! The dataset asks for the control of a field: select its bar and take the focus.
    virtual void FocusField(TField** FieldRef);
    //! Computes the link bounds of a cell into MouseCellTextBounds; the base raises
    //! " UpdateCellTextBoundsAtPos must be realized in the inherited class."
    virtual void UpdateCellTextBoundsAtPos(int ACol, int ARow);
    //! Sets the hot cell's link rectangles (logical client coordinates); for UpdateCellTextBoundsAtPos.
    void SetMouseCellTextBounds(const QList<QRect>& Bounds) { FMouseCellTextBounds = Bounds; }
    //! The link rectangles of a bar's text (and image) inside a cell, as descendants compute them.
    QList<QRect> CalcCellDataLinkBounds(TAxisBarVo* Bar, const QRect& CellRect, const QString& Text, bool TextIsLink,
                                        bool ImageIsLink) const;
    //! The font of the bars' titles (the grid's font in the base).
    virtual QFont TitleFont() const { return font(); }
    //! Lets a descendant change a data cell's colours (required values, search hits); the base
    //! marks empty required fields of bars with HighlightRequired.
    virtual void HighlightDataCellColor(int ACol, int ARow, TAxisBarVo* Bar, TGridDrawState State, TColor& Background,
                                        QFont& Font);
    //! Data cells are drawn by DefaultDrawDataCell while DefaultDrawing; the rest by the core.
    void DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    //! Whether data lines show when TDBAxisGridLineParamsVo does not say.
    virtual bool DefaultDataHorzLines() const { return true; }
    virtual bool DefaultDataVertLines() const { return true; }

    // --- Editor seam: the core's editing questions, answered from the selected bar ---------------
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    QString GetEditMask(int ACol, int ARow) override;
    int GetEditLimit() override;
    bool CanEditAcceptKey(QChar Key) override;
    //! While the editor is shown, a modifying key puts the dataset into edit state.
    bool CanEditModify() override;
    bool CanShowInplaceEditor() override;
    //! The plain editor of the core; the data-aware editor replaces it here.
    TInplaceEdit* CreateInplaceEdit() override;

    // --- Core hooks ------------------------------------------------------------------------------
    void TopLeftChanged() override;
    void StartPosChanged(std::int64_t OldLeftPos, std::int64_t OldTopPos) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    //! A cell button's shortcut on the selected bar clicks it; other keys go to the core.
    void KeyDown(QKeyEvent* event) override;
    //! Releases a cell button the press held when the release was elsewhere.
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void HotTrackSpotChanged(const TGridHotTrackSpotVo& OldSpot, const TGridHotTrackSpotVo& NewSpot) override;
    void DefaultCellMouseDown(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                              const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos) override;
    void DefaultCellMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                               const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos) override;
    void leaveEvent(QEvent* event) override;

    //! The dataset has fields of its own (not created from definitions at open).
    bool HasPersistentFields() const;
    bool InDestruction() const { return FInDestruction; }
    //! The editor text of the selected bar when the record changed under it.
    void ReloadEditorTextIfChanged();

private:
    friend class TAxisGridDataLinkVo;
    friend class TAxisBarVo;
    friend class TDBAxisGridLineParamsVo;
    friend class TAxisBarTitleVo;

    void InitParts(const TDBAxisGridPartsVo& Parts);
    void BuildFieldMap();
    void LayoutCustomizedBars();
    void LayoutDefaultBars();
    void DeleteUnstoredBarsBeforeStored();
    void InvalidateVisibleBars() { FVisibleAxisBarsValid = false; }
    void UpdateMousePointInLink(const TGridHotTrackSpotVo& Spot);
    void SetHandCursor(bool On);
    void RepaintCell(int ACol, int ARow);
    void WriteEditTextOfBar(TAxisBarVo* Bar);
    void BuildCellPlaceBox(int VisCol, int VisRow, TInCellPlaceBoxVo& Box);
    bool CellButtonMouseDown(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);
    bool CellButtonMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos);

    // Fields (names of the original design where it has them)
    TDBGridVoAllowedOperations FAllowedOperations{alopInsertVo, alopUpdateVo, alopDeleteVo, alopAppendVo};
    TGridAxisBarsVo* FAxisBars = nullptr;            // Qt child
    TAxisBarDefValuesVo* FColumnDefValues = nullptr; // Qt child
    std::unique_ptr<TAxisGridDataLinkVo> FDataLink;
    bool FDefaultDrawing = true;
    TDynVarsVo* FDynProps = nullptr; // Qt child
    TIncludeImageModulesVo FIncludeImageModules{iimJpegImageModuleVo, iimGIFImageModuleVo, iimPNGImageModuleVo};
    bool FLayoutChangedInUpdateLock = false;
    int FLayoutLock = 0;
    TImeModeVo FOriginalImeMode = imDontCare;
    QString FOriginalImeName;
    bool FReadOnly = false;
    int FUpdateLock = 0;
    bool FAllowWordWrap = true;
    TControlBorderVo* FBorder = nullptr; // Qt child
    bool FDrawGraphicData = false;
    bool FDrawMemoText = false;
    Variant FEditKeyValue;
    QString FEditText;
    int FInterlinear = 4;
    IMemTableVo* FIntMemTable = nullptr;
    TDBAxisGridLineParamsVo* FLineParams = nullptr; // Qt child
    mutable TAxisBarsVoList FVisibleAxisBars;
    mutable bool FVisibleAxisBarsValid = false;
    QList<QRect> FMouseCellTextBounds;
    bool FMouseCellTextBoundsObsolete = true;
    int FMousePointInCellTextBoundIndex = -1;
    TGridCoord FLinkCell;     // the cell the link bounds belong to
    TGridCoord FLinkDownCell; // the cell a press on a link started in
    int FLinkDownIndex = -1;
    TAxisBarVo* FHotTrackAxisBar = nullptr;
    bool FHandCursor = false;
    std::unique_ptr<TCellPlaceBoxVisibleListVo> FCellPlaceBoxVisibleList;
    QPointer<TCellButtonVo> FCellButtonDown; // the cell button a press is holding
    TGridCoord FCellButtonDownCell;
    bool FInDestruction = false;
};

} // namespace vorlane
