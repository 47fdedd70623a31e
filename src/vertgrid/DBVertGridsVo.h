#pragma once
/*
 * TCustomDBVertGridVo / TDBVertGridVo: the vertical grid. It shows the current record of a
 * dataset as a card: a label column with the rows' captions and a data column with the
 * record's values, one grid row per field row (TFieldRowVo, an axis bar laid out as a row),
 * edited in place through the axis-grid layer. Rows can be grouped into collapsible categories
 * (by category name, by empty or filled value, by field type), sorted by caption, selected as
 * rows or as a block of cells, found and filtered by a search panel, and printed.
 *
 * Layout: the axis-grid layer lays the rows out against the dataset's fields first; then the
 * rows take their caption order, the category tree is regrouped when it is obsolete, and the
 * grid rows are built: the visible rows that pass the search filter, or, with categories, the
 * category tree's flat list. Heights follow the rows' rules (see CalcRowHeight); the data
 * column takes the width the label column leaves unless DataColParams.ColWidth says.
 *
 * Invariants:
 *  - moving between rows never moves the dataset; the row's pending editor text is written
 *    into the record when the editor leaves its row;
 *  - FGridNodes has one entry per grid row (at least one: an empty card still has a row); an
 *    entry is a field row or a category node, never a row that left the collection;
 *  - the label column is a fixed column, so the current cell is always a data cell;
 *  - painting reads only the active record and the rows' cached heights: a repaint costs the
 *    visible cells, a record change costs one height measure per row that fits to data.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "vertgrid/DBVertGridCategoriesVo.h"
#include "vertgrid/DBVertGridParamsVo.h"
#include "vertgrid/DBVertGridSearchPanelVo.h"
#include "vertgrid/DBVertGridSelectionVo.h"
#include "vertgrid/DBVertGridTypesVo.h"
#include "vertgrid/FieldRowsVo.h"

#include <memory>
#include <vector>

Q_MOC_INCLUDE("vertgrid/PrintDBVertGridsVo.h")

namespace vorlane {

class TCustomDBVertGridPrintServiceVo;

class TCustomDBVertGridVo : public TCustomDBAxisGridVo
{
    Q_OBJECT
    Q_PROPERTY(
        vorlane::TDBVertGridAllowedSelectionsVo AllowedSelections READ AllowedSelections WRITE SetAllowedSelections)
    Q_CLASSINFO("AllowedSelections", "default [vgstRowsVo, vgstRectangleVo, vgstAllVo]")
    Q_PROPERTY(vorlane::TDBVertGridDataColParamsVo* DataColParams READ DataColParams)
    Q_PROPERTY(vorlane::TDBVertGridEditActionsVo EditActions READ EditActions WRITE SetEditActions)
    Q_CLASSINFO("EditActions", "default [vgeaCutVo, vgeaCopyVo, vgeaPasteVo, vgeaDeleteVo, vgeaSelectAllVo]")
    Q_PROPERTY(vorlane::TDBVertGridLineParamsVo* GridLineParams READ GridLineParams)
    Q_PROPERTY(vorlane::TDBVertGridLabelColParamVo* LabelColParams READ LabelColParams)
    Q_PROPERTY(int LabelColWidth READ LabelColWidth WRITE SetLabelColWidth)
    Q_CLASSINFO("LabelColWidth", "default 64")
    Q_PROPERTY(vorlane::TDBVHGridOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default [dgvhEditing, dgvhAlwaysShowEditor, dgvhLabelCol, dgvhColLines, dgvhRowLines, "
                           "dgvhTabs, dgvhConfirmDelete, dgvhCancelOnExit]")
    Q_PROPERTY(vorlane::TDBVHGridOptionsVo OptionsVo READ OptionsVo WRITE SetOptionsVo)
    Q_CLASSINFO("OptionsVo", "default [dgvhHighlightFocusVo, dgvhClearSelectionVo]")
    Q_PROPERTY(vorlane::TCustomDBVertGridPrintServiceVo* PrintService READ PrintService)
    Q_PROPERTY(vorlane::TDBVertGridRowCategoriesVo* RowCategories READ RowCategories)
    Q_PROPERTY(vorlane::TDBVertGridRowsVo* Rows READ Rows)
    Q_PROPERTY(vorlane::TFieldRowDefValuesVo* RowsDefValues READ RowsDefValues)
    Q_PROPERTY(vorlane::TDBVertGridRowsSortOrderVo RowsSortOrder READ RowsSortOrder WRITE SetRowsSortOrder)
    Q_CLASSINFO("RowsSortOrder", "default vgsoByFieldRowIndexVo")
    Q_PROPERTY(vorlane::TDBVertGridSearchPanelVo* SearchPanel READ SearchPanel)
    Q_PROPERTY(bool DrawGraphicData READ DrawGraphicData WRITE SetDrawGraphicData)
    Q_CLASSINFO("DrawGraphicData", "default True")
    Q_PROPERTY(bool DrawMemoText READ DrawMemoText WRITE SetDrawMemoText)
    Q_CLASSINFO("DrawMemoText", "default True")

public:
    using TVertGridNotifyEvent = std::function<void(TCustomDBVertGridVo* Grid)>;
    using TVertGridRowEvent = std::function<void(TCustomDBVertGridVo* Grid, TFieldRowVo* Row)>;
    using TCategoryNodeEvent = std::function<void(TCustomDBVertGridVo* Grid, TDBVertGridCategoryTreeNodeVo* Node)>;
    using TRowMovedEvent = std::function<void(TCustomDBVertGridVo* Grid, int FromIndex, int ToIndex)>;
    using TCheckRebuildRowCategoriesEvent =
        std::function<void(TCustomDBVertGridVo* Grid, TDBVertGridCategoryTreeListVo* RowCategoriesTree)>;
    //! The colours and font of a data cell; runs after the row's own OnGetCellParams.
    using TGetCellParamsEvent = std::function<void(TCustomDBVertGridVo* Grid, TFieldRowVo* Row, QFont& AFont,
                                                   TColor& Background, TGridDrawState State)>;

    explicit TCustomDBVertGridVo(QWidget* parent = nullptr);
    ~TCustomDBVertGridVo() override;

    // --- Rows ----------------------------------------------------------------------------------
    TDBVertGridRowsVo* Rows() const;
    TFieldRowDefValuesVo* RowsDefValues() const;
    TDBVertGridRowsSortOrderVo RowsSortOrder() const { return FRowsSortOrder; }
    void SetRowsSortOrder(TDBVertGridRowsSortOrderVo Value);
    TDBVertGridRowCategoriesVo* RowCategories() const { return FRowCategories; }
    QString AxisColumnsStorePropertyName() const override { return QStringLiteral("Rows"); }

    // --- Columns -------------------------------------------------------------------------------
    int LabelColWidth() const { return FLabelColWidth; }
    void SetLabelColWidth(int Value);
    TDBVertGridLabelColParamVo* LabelColParams() const { return FLabelColParams; }
    TDBVertGridDataColParamsVo* DataColParams() const { return FDataColParams; }
    TDBVertGridLineParamsVo* GridLineParams() const;
    //! The grid column of the labels (-1 without dgvhLabelCol) and of the values.
    int LabelCol() const { return FixedColCount() > 0 ? 0 : -1; }
    int DataCol() const { return FixedColCount(); }

    // --- Options -------------------------------------------------------------------------------
    TDBVHGridOptions Options() const { return FVHOptions; }
    void SetOptions(TDBVHGridOptions Value);
    TDBVHGridOptionsVo OptionsVo() const { return FOptionsVo; }
    void SetOptionsVo(TDBVHGridOptionsVo Value);
    TDBVertGridAllowedSelectionsVo AllowedSelections() const { return FAllowedSelections; }
    void SetAllowedSelections(TDBVertGridAllowedSelectionsVo Value);
    TDBVertGridEditActionsVo EditActions() const { return FEditActions; }
    void SetEditActions(TDBVertGridEditActionsVo Value) { FEditActions = Value; }
    //! The question asked before deleting a record; the default shows a message box.
    void SetConfirmation(TVertGridConfirmationVo Value) { FConfirmation = std::move(Value); }

    // --- The card ------------------------------------------------------------------------------
    //! The grid row's node: a field row (FieldRowAt) or a category (CategoryNodeAt).
    TFieldRowVo* FieldRowAt(int ARow) const;
    TDBVertGridCategoryTreeNodeVo* CategoryNodeAt(int ARow) const;
    //! The grid row of a field row or a tree node, -1 when it shows in none.
    int GridRowOfFieldRow(const TFieldRowVo* Row) const;
    int GridRowOfNode(const TDBVertGridCategoryTreeNodeVo* Node) const;
    //! Grid rows that show something (field rows and categories).
    int CardRowCount() const { return int(FGridNodes.size()); }
    TFieldRowVo* CurrentFieldRow() const { return FieldRowAt(Row()); }
    //! Makes the row current (nothing when it shows in no grid row).
    void SetCurrentFieldRow(TFieldRowVo* Row);
    //! Makes a grid row current, firing the row events.
    void SelectGridRow(int ARow);
    int SelectedIndex() const override;
    void SetSelectedIndex(int Value) override;

    // --- Heights -------------------------------------------------------------------------------
    //! The row's height before fitting: its RowHeight and RowLines, else the data column's, else
    //! the text height of "Wg" plus the extras (2, 2 more when not flat, the line width with row
    //! lines); a label fitting to data keeps at least its one-line height.
    int PresetRowHeight(TFieldRowVo* Row) const;
    //! The preset, or with FitRowHeightToData the height the record's value (and label) needs,
    //! capped by DataColParams' MaxRowHeight and MaxRowLines.
    int CalcRowHeight(TFieldRowVo* Row) const;
    //! A category row: the categories font's line height (+2 line widths without row lines).
    int CategoryRowHeight() const;
    //! The editor button height of a row: its height unless that is above 1.5 × the button width.
    int InplaceEditorButtonHeight(TFieldRowVo* Row) const;
    //! Where a row's label starts after the tree indent (a category's glyph; 0 without
    //! categories).
    int LabelTreeIndent(int ARow) const;
    //! The glyph area of a category row, one step of the tree indent (0 without categories).
    int GetCellTreeElmentsAreaWidth() const override;
    //! The font a row's value is drawn with.
    QFont DataFont(TFieldRowVo* Row) const;

    // --- Categories ----------------------------------------------------------------------------
    //! The structure is obsolete (rows, names or grouping changed): regroup and lay out again.
    void RowCategoriesChanged();
    //! The default regrouping (OnCheckRebuildRowCategories replaces it).
    void DefaultCheckRebuildRowCategories(TDBVertGridCategoryTreeListVo* RowCategoriesTree);
    void ToggleCategoryNode(TDBVertGridCategoryTreeNodeVo* Node);
    //! Whether a category can move by Delta among its siblings (keeping the next regrouping).
    bool CanMoveCategoryNode(TDBVertGridCategoryTreeNodeVo* Node, int Delta) const;
    void MoveCategoryNode(TDBVertGridCategoryTreeNodeVo* Node, int Delta);
    //! The category node of the current row (the row itself, or its category), or nullptr.
    TDBVertGridCategoryTreeNodeVo* CurrentCategoryNode() const;

    // --- Selection and edit actions ------------------------------------------------------------
    TDBVertGridSelectionVo* Selection() const { return FSelection.get(); }
    //! The selection as text: "caption<Tab>value" lines for rows and all, values for a
    //! rectangle, the current value without a selection.
    QString SelectionText() const;
    bool CanCopySelection() const;
    void CopySelection() const;
    bool CanPaste() const;
    void PasteToCurrentCell();
    bool CanCut() const;
    void CutCurrentCell();
    bool CanSelectAll() const;
    //! All rows, or all data cells, as AllowedSelections allows.
    void SelectAllCells();
    //! Deletes the current record when allowed, asking first with dgvhConfirmDelete; answers
    //! whether it was deleted.
    bool DeleteCurrentRecord();
    //! Delete allowed: not read-only, an active dataset with records that can be modified.
    bool CanDeleteRecord() const;
    bool CanInsertRecord() const;

    // --- Search --------------------------------------------------------------------------------
    TDBVertGridSearchPanelVo* SearchPanel() const { return FSearchPanel; }
    //! Whether a field row passes the search filter.
    bool RowInFilter(TFieldRowVo* Row) const;
    //! The text a cell shows: the caption in the label column, the value in the data column.
    QString CellText(int ACol, int ARow) const;

    // --- Printing ------------------------------------------------------------------------------
    TCustomDBVertGridPrintServiceVo* PrintService() const { return FPrintService; }

    // --- Behaviour (Default… runs when the On… event is not set) -------------------------------
    void DefaultCellMouseClick(TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                               const QRect& ACellRect, QPoint GridMousePos, QPoint CellMousePos) override;

    // --- Events --------------------------------------------------------------------------------
    TFieldRowVo::TAdvDrawDataCellEvent OnAdvDrawDataCell;
    TVertGridRowEvent OnCellClick;
    TFieldRowVo::TDataHintShowEvent OnDataHintShow;
    TGetCellParamsEvent OnGetCellParams;
    TVertGridRowEvent OnLabelColClick;
    TCategoryNodeEvent OnRowCategoriesNodeExpanded;
    TCategoryNodeEvent OnRowCategoriesNodeCollapsed;
    //! Both run once the current row has changed (through the keys, the mouse, the search,
    //! SelectGridRow or a layout): first OnRowExit, then OnRowEnter.
    TVertGridNotifyEvent OnRowEnter;
    TVertGridNotifyEvent OnRowExit;
    TRowMovedEvent OnRowMoved;
    TCheckRebuildRowCategoriesEvent OnCheckRebuildRowCategories;

    // --- Axis host -----------------------------------------------------------------------------
    void BarRemoving(TAxisBarVo* Bar) override;
    //! The category tree's expansion changed.
    void CategoryExpansionChanged(TDBVertGridCategoryTreeNodeVo* Node);
    //! A node of the category tree is going: the grid rows let go of it.
    void CategoryNodeDestroying(const TBaseTreeNodeVo* Node);
    //! Repaints, or lays out again when heights may change.
    void ParamsChanged(bool Layout);

protected:
    TCustomDBVertGridVo(QWidget* parent, const TDBAxisGridPartsVo& Parts);

    // --- Axis hooks ----------------------------------------------------------------------------
    TAxisBarVo* AxisBarAt(int ACol, int ARow) const override;
    void InternalLayout() override;
    void LayoutFinished() override;
    void LinkActive(bool Value) override;
    void DataChanged() override;
    void RecordChanged(TField* Field) override;
    void Scroll(int Distance) override;
    void UpdateCellTextBoundsAtPos(int ACol, int ARow) override;
    QFont TitleFont() const override;
    void HighlightDataCellColor(int ACol, int ARow, TAxisBarVo* Bar, TGridDrawState State, TColor& Background,
                                QFont& Font) override;
    bool DefaultDataHorzLines() const override { return FVHOptions.Contains(dgvhRowLines); }
    bool DefaultDataVertLines() const override { return FVHOptions.Contains(dgvhColLines); }

    // --- Painting ------------------------------------------------------------------------------
    void DrawCellArea(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void DrawCellLines(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    bool CellHasVertLine(int ACol, int ARow) const override;
    bool CellHasHorzLine(int ACol, int ARow) const override;
    //! The label of a field row: indent, image and caption.
    virtual void DrawLabelCell(QPainter& p, int ARow, TFieldRowVo* Row, const QRect& ARect, TGridDrawState AState);
    //! A category row, both cells: glyph and caption laid out over the whole row.
    virtual void DrawCategoryCell(QPainter& p, int ACol, int ARow, TDBVertGridCategoryTreeNodeVo* Node,
                                  const QRect& ARect, TGridDrawState AState);
    void DrawExpandGlyph(QPainter& p, const QRect& GlyphRect, bool Expanded) const;
    //! The state a cell is drawn in: the grid's selection added, the current cell's taken away
    //! while unfocused (unless dgvhAlwaysShowSelection).
    TGridDrawState EffectiveDrawState(int ACol, int ARow, TGridDrawState AState) const;
    void FillLabelBackground(QPainter& p, const QRect& ARect, TColor Color) const;
    //! A category row's band over both columns, at the height of ARect (widget coordinates).
    QRect CategoryBandRect(int ARow, const QRect& ARect);
    //! The rectangle of a category row's glyph (widget coordinates).
    QRect CategoryGlyphRect(int ARow);

    // --- Editing -------------------------------------------------------------------------------
    //! The text of the cell the editor leaves goes into that row's field at once.
    void SetEditText(int ACol, int ARow, const QString& Value) override;
    bool IsEditorKeyForGrid(const QKeyEvent& Key, IInplaceEditCoreVo& Core) override;

    // --- Keyboard and mouse --------------------------------------------------------------------
    void KeyDown(QKeyEvent* event) override;
    bool KeyPress(QKeyEvent* event) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    bool CanSizeFixedCols() const override { return true; }
    bool BeginRowDrag(int& Origin, int& Destination, const QPoint& MousePt) override;
    bool EndRowDrag(int& Origin, int& Destination, const QPoint& MousePt) override;
    void RowHeightsChanged() override;
    void ScrollBarShowingChanged() override;
    void BorderWidthChanged() override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* e) override;

private:
    friend class TDBVertGridSearchPanelVo;

    void InitVertGrid();
    void ApplyCoreOptions();
    // Layout
    void ApplyRowsSortOrder();
    void RebuildCategoriesIfObsolete();
    void BuildGridNodes();
    void UpdateColWidths();
    void UpdateRowHeights();
    void RegroupOnRecordChange();
    int TextHeightOf(const QFont& Font) const;
    int RowExtras() const;
    int RowLineWidth() const;
    int FittedTextHeight(TFieldRowVo* Row, const QFont& Font, int Width) const;
    int LabelTextWidth(int ARow) const;
    // Rows
    void CheckCurrentRowChanged();
    int FirstCardRow() const;
    int LastCardRow() const;
    int NextFieldGridRow(int From, int Step) const;
    // Keys
    bool TabKey(bool Backward);
    bool CategoryKey(int Key, Qt::KeyboardModifiers Mods);
    bool EditActionKey(QKeyEvent* event);
    void ExtendSelectionByKey(int Key, Qt::KeyboardModifiers Mods);
    bool LeaveGridByTab(bool Backward);
    // Mouse
    //! The label column's right edge is under a point (logical coordinates).
    bool LabelEdgeAt(QPoint Pos) const;
    void LabelMouseDown(int ARow, Qt::KeyboardModifiers Shift);
    void DataMouseDown(int ARow, int PreviousRow, Qt::KeyboardModifiers Shift);
    bool ShowCellHint(QHelpEvent* e);
    bool Confirm(const QString& Question);

    //! What a regrouping depends on, per visible row: a change of any of it regroups.
    struct TCategoryKeyVo
    {
        const TFieldRowVo* Row = nullptr;
        QString CategoryName;
        int FieldType = -1;
        bool Empty = false;
        bool operator==(const TCategoryKeyVo& O) const
        {
            return Row == O.Row && CategoryName == O.CategoryName && FieldType == O.FieldType && Empty == O.Empty;
        }
    };
    std::vector<TCategoryKeyVo> CategorySignature() const;

    struct TGridNodeVo
    {
        TFieldRowVo* Row = nullptr;
        TDBVertGridCategoryTreeNodeVo* Category = nullptr;
        //! Level in the category tree (1: top level).
        int Level = 1;
    };

    static constexpr int MinDataColWidth = 16;
    static constexpr int MinLabelColWidth = 8;

    TDBVHGridOptions FVHOptions{dgvhEditing, dgvhAlwaysShowEditor, dgvhLabelCol,    dgvhColLines, dgvhRowLines,
                                dgvhTabs,    dgvhConfirmDelete,    dgvhCancelOnExit};
    TDBVHGridOptionsVo FOptionsVo{dgvhHighlightFocusVo, dgvhClearSelectionVo};
    TDBVertGridAllowedSelectionsVo FAllowedSelections{vgstRowsVo, vgstRectangleVo, vgstAllVo};
    TDBVertGridEditActionsVo FEditActions{vgeaCutVo, vgeaCopyVo, vgeaPasteVo, vgeaDeleteVo, vgeaSelectAllVo};
    TDBVertGridRowsSortOrderVo FRowsSortOrder = vgsoByFieldRowIndexVo;
    int FLabelColWidth = 64;
    TDBVertGridLabelColParamVo* FLabelColParams = nullptr;    // Qt child
    TDBVertGridDataColParamsVo* FDataColParams = nullptr;     // Qt child
    TDBVertGridRowCategoriesVo* FRowCategories = nullptr;     // Qt child
    TDBVertGridSearchPanelVo* FSearchPanel = nullptr;         // Qt child
    TCustomDBVertGridPrintServiceVo* FPrintService = nullptr; // Qt child
    std::unique_ptr<TDBVertGridSelectionVo> FSelection;
    TVertGridConfirmationVo FConfirmation;
    std::vector<TGridNodeVo> FGridNodes;
    std::vector<TCategoryKeyVo> FCategorySignature;
    bool FCategoriesObsolete = true;
    bool FSettingCellLens = false;
    int FEditRow = -1;        // the row whose bar answers the editor's questions while it leaves
    int FLastCurrentRow = -1; // the row the row events were last fired for
    int FRowSelectAnchor = -1;
    bool FLabelSizing = false;
};

//! The published vertical grid.
class TDBVertGridVo : public TCustomDBVertGridVo
{
    Q_OBJECT

public:
    explicit TDBVertGridVo(QWidget* parent = nullptr) : TCustomDBVertGridVo(parent) { }
};

} // namespace vorlane
