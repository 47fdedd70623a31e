/*
 * TCustomDBVertGridVo: construction, options, the card's rows and the layout. The axis-grid
 * layer lays the rows out against the fields; this file puts them into their caption order,
 * regroups the categories when their structure changed and turns the result into grid rows
 * with their widths and heights.
 */
#include "vertgrid/DBVertGridsVo.h"

#include "platform/db/DataSet.h"
#include "vertgrid/PrintDBVertGridsVo.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QResizeEvent>
#include <algorithm>

namespace vorlane {

namespace {

// Turns the field rows laid out by the axis grid into numbered grid rows, and keeps sizes,
// selection and current row in step with them. InternalLayout is the centre: it sorts the rows,
// regroups the categories, fills FGridNodes and then sizes the grid from that list. Lookups by
// grid row, cell texts and row heights read the same list, so a grid row number holds only until
// the next layout. Changes that affect which rows show ask for a new layout, while changes of size
// alone go to UpdateColWidths and UpdateRowHeights.
TDBAxisGridPartsVo VertGridParts()
{
    TDBAxisGridPartsVo parts;
    // The grid is still being made: the parts only keep its address.
    parts.CreateAxisBars = [](TCustomDBAxisGridVo* Grid) -> TGridAxisBarsVo* {
        return new TDBVertGridRowsVo(Grid, TCollectionItemClass::Of<TFieldRowVo>(), Grid);
    };
    parts.CreateAxisBarDefValues = [](TCustomDBAxisGridVo* Grid) -> TAxisBarDefValuesVo* {
        return new TFieldRowDefValuesVo(Grid, Grid);
    };
    parts.CreateLineParams = [](TCustomDBAxisGridVo* Grid) -> TDBAxisGridLineParamsVo* {
        return new TDBVertGridLineParamsVo(Grid, Grid);
    };
    return parts;
}

//! Sets a grid core option on or off.
void SetCoreOption(TGridOptionsVo& Options, TGridOptionVo Option, bool On)
{
    if (On)
        Options.Include(Option);
    else
        Options.Exclude(Option);
}

} // namespace

// Passes the base the factories for this grid's own rows, default values and line parameters.
// Parts given to the other constructor must make the same types or types derived from them,
// because Rows, RowsDefValues and GridLineParams cast without a check.
TCustomDBVertGridVo::TCustomDBVertGridVo(QWidget* parent) : TCustomDBVertGridVo(parent, VertGridParts()) { }

TCustomDBVertGridVo::TCustomDBVertGridVo(QWidget* parent, const TDBAxisGridPartsVo& Parts)
    : TCustomDBAxisGridVo(parent, Parts)
{
    InitVertGrid();
}

TCustomDBVertGridVo::~TCustomDBVertGridVo()
{
    // The rows go first (in the base), and their nodes with them: nothing may lay out then.
    FGridNodes.clear();
}

void TCustomDBVertGridVo::InitVertGrid()
{
    DBVertGridEnumNamesRegistered();
    // These objects have to exist before the LayoutChanged at the end of this method: the layout
    // uses the categories, the data column's parameters and the search panel directly.
    FLabelColParams = new TDBVertGridLabelColParamVo(this, this);
    FDataColParams = new TDBVertGridDataColParamsVo(this, this);
    FRowCategories = new TDBVertGridRowCategoriesVo(this, this);
    FSearchPanel = new TDBVertGridSearchPanelVo(this);
    FPrintService = new TDBVertGridPrintServiceVo(this);
    FPrintService->setObjectName(QStringLiteral("PrintService"));
    FPrintService->SetSubComponent(true);
    FPrintService->SetGrid(this);
    FSelection = std::make_unique<TDBVertGridSelectionVo>(this);
    // The category tree does not go through VisibleAxisBars, so its filter has to test Visible as
    // well as the search. The list without categories needs only RowInFilter.
    FRowCategories->CategoriesTree()->SetNodeFilter([this](TDBVertGridCategoryTreeNodeVo* Node) {
        TFieldRowVo* row = Node->FieldRow();
        return row && row->Visible() && RowInFilter(row);
    });
    // A starting shape of label column, data column and one row; InternalLayout sets the column
    // and row counts again from the options and the nodes.
    SetFixedRowCount(0);
    SetFixedColCount(1);
    SetColCount(2);
    SetRowCount(1);
    ApplyCoreOptions();
    SetDrawGraphicData(true);
    SetDrawMemoText(true);
    LayoutChanged();
}

// --- Rows and parameters --------------------------------------------------------------------------

TDBVertGridRowsVo* TCustomDBVertGridVo::Rows() const
{
    return static_cast<TDBVertGridRowsVo*>(AxisBars());
}

TFieldRowDefValuesVo* TCustomDBVertGridVo::RowsDefValues() const
{
    return static_cast<TFieldRowDefValuesVo*>(AxisBarDefValues());
}

TDBVertGridLineParamsVo* TCustomDBVertGridVo::GridLineParams() const
{
    return static_cast<TDBVertGridLineParamsVo*>(LineParams());
}

void TCustomDBVertGridVo::SetRowsSortOrder(TDBVertGridRowsSortOrderVo Value)
{
    if (FRowsSortOrder == Value)
        return;
    FRowsSortOrder = Value;
    LayoutChanged();
}

void TCustomDBVertGridVo::SetLabelColWidth(int Value)
{
    // A negative width is stored as 0, so -5 and 0 give the same layout.
    Value = std::max(0, Value);
    if (FLabelColWidth == Value)
        return;
    FLabelColWidth = Value;
    // Widths come before heights: the data column takes what the label leaves, and a row's height
    // may depend on that width.
    UpdateColWidths();
    UpdateRowHeights();
}

void TCustomDBVertGridVo::ParamsChanged(bool Layout)
{
    if (InDestruction())
        return;
    if (Layout)
        LayoutChanged();
    else
        update();
}

// --- Options --------------------------------------------------------------------------------------

void TCustomDBVertGridVo::SetOptions(TDBVHGridOptions Value)
{
    if (FVHOptions == Value)
        return;
    FVHOptions = Value;
    ApplyCoreOptions();
    LayoutChanged();
}

void TCustomDBVertGridVo::SetOptionsVo(TDBVHGridOptionsVo Value)
{
    if (FOptionsVo == Value)
        return;
    FOptionsVo = Value;
    ApplyCoreOptions();
    update();
}

void TCustomDBVertGridVo::SetAllowedSelections(TDBVertGridAllowedSelectionsVo Value)
{
    // The new set may leave out the kind now selected, which is then dropped. If it leaves out
    // vgstNonVo while nothing is selected, Clear returns at once and nothing changes.
    FAllowedSelections = Value;
    if (!FAllowedSelections.Contains(FSelection->SelectionType()))
        FSelection->Clear();
}

void TCustomDBVertGridVo::ApplyCoreOptions()
{
    // Starts from the core's present options, so the ones not named here keep their state. The
    // qualified calls reach the core's set rather than this grid's own options.
    TGridOptionsVo core = TCustomGridVo::Options();
    SetCoreOption(core, goEditingVo, FVHOptions.Contains(dgvhEditing));
    SetCoreOption(core, goAlwaysShowEditorVo, FVHOptions.Contains(dgvhAlwaysShowEditor));
    SetCoreOption(core, goRowSizingVo, FVHOptions.Contains(dgvhRowResize));
    SetCoreOption(core, goRowMovingVo, FVHOptions.Contains(dgvhRowMove));
    SetCoreOption(core, goVertLineVo, FVHOptions.Contains(dgvhColLines));
    SetCoreOption(core, goFixedVertLineVo, FVHOptions.Contains(dgvhColLines));
    SetCoreOption(core, goHorzLineVo, FVHOptions.Contains(dgvhRowLines));
    SetCoreOption(core, goFixedHorzLineVo, FVHOptions.Contains(dgvhRowLines));
    // Either option is enough to let the grid handle Tab. They live in different sets, so both
    // SetOptions and SetOptionsVo have to come through here.
    SetCoreOption(core, goTabsVo, FVHOptions.Contains(dgvhTabs) || FOptionsVo.Contains(dgvhTabToNextRowVo));
    SetCoreOption(core, goDrawFocusSelectedVo, FOptionsVo.Contains(dgvhHighlightFocusVo));
    // The label column is sized by the grid itself; cells are never moved or range-selected
    // by the core.
    core.Exclude(goColSizingVo).Exclude(goColMovingVo).Exclude(goRangeSelectVo).Exclude(goRowSelectVo);
    TCustomGridVo::SetOptions(core);
}

// --- The card's rows ------------------------------------------------------------------------------

TFieldRowVo* TCustomDBVertGridVo::FieldRowAt(int ARow) const
{
    // Null covers a row out of range, a category's row and a row that was just removed. With no
    // fixed rows and the nodes category, A, B, row 0 gives null, row 2 gives B and row 3 gives
    // null.
    const int i = ARow - FixedRowCount();
    return i >= 0 && i < int(FGridNodes.size()) ? FGridNodes[std::size_t(i)].Row : nullptr;
}

TDBVertGridCategoryTreeNodeVo* TCustomDBVertGridVo::CategoryNodeAt(int ARow) const
{
    const int i = ARow - FixedRowCount();
    return i >= 0 && i < int(FGridNodes.size()) ? FGridNodes[std::size_t(i)].Category : nullptr;
}

int TCustomDBVertGridVo::GridRowOfFieldRow(const TFieldRowVo* Row) const
{
    // Category entries have a null Row, so without this test a null argument would match the first
    // category.
    if (!Row)
        return -1;
    for (std::size_t i = 0; i < FGridNodes.size(); ++i)
        if (FGridNodes[i].Row == Row)
            return FixedRowCount() + int(i);
    return -1;
}

int TCustomDBVertGridVo::GridRowOfNode(const TDBVertGridCategoryTreeNodeVo* Node) const
{
    if (!Node)
        return -1;
    // Entries for field rows do not record their tree node, so such a node is found through its
    // field row.
    if (!Node->IsCategory())
        return GridRowOfFieldRow(Node->FieldRow());
    for (std::size_t i = 0; i < FGridNodes.size(); ++i)
        if (FGridNodes[i].Category == Node)
            return FixedRowCount() + int(i);
    return -1;
}

void TCustomDBVertGridVo::SetCurrentFieldRow(TFieldRowVo* Row)
{
    // A row that is hidden, filtered out or inside a collapsed category has no grid row; the call
    // then leaves the current row alone.
    const int r = GridRowOfFieldRow(Row);
    if (r >= 0)
        SelectGridRow(r);
}

void TCustomDBVertGridVo::SelectGridRow(int ARow)
{
    if (ARow < FirstDataRow() || ARow >= RowCount())
        return;
    if (ARow != Row())
        MoveCurrentCell(DataCol(), ARow, true, true);
    // Checked even when no move was needed, since the last reported row may lag behind. If the
    // move has already reported the change, this does nothing.
    CheckCurrentRowChanged();
}

int TCustomDBVertGridVo::SelectedIndex() const
{
    // While the editor leaves a row, the row it leaves answers for it.
    const int row = FEditRow >= 0 ? FEditRow : Row();
    TFieldRowVo* fieldRow = FieldRowAt(row);
    // The index counts visible bars, not grid rows, so categories do not shift it. With the grid
    // rows category, A, B and only those two bars visible in that order, B is grid row 2 but index
    // 1. On a category's row the result is -1.
    return fieldRow ? VisibleAxisBars().IndexOf(fieldRow) : -1;
}

void TCustomDBVertGridVo::SetSelectedIndex(int Value)
{
    const TAxisBarsVoList& bars = VisibleAxisBars();
    if (Value >= 0 && Value < bars.Count())
        SetCurrentFieldRow(static_cast<TFieldRowVo*>(bars.Items(Value)));
}

TAxisBarVo* TCustomDBVertGridVo::AxisBarAt(int ACol, int ARow) const
{
    return ACol == DataCol() ? FieldRowAt(ARow) : nullptr;
}

void TCustomDBVertGridVo::CheckCurrentRowChanged()
{
    const int row = Row();
    if (row == FLastCurrentRow)
        return;
    const bool hadRow = FLastCurrentRow >= 0;
    // Stored before the events are raised, so a handler that leads back here does not report the
    // same change again. Both events run after the move: in OnRowExit, Row() is already the new
    // row.
    FLastCurrentRow = row;
    // The current row's label and a category's band show the current row.
    update();
    if (hadRow && OnRowExit)
        OnRowExit(this);
    if (OnRowEnter)
        OnRowEnter(this);
}

int TCustomDBVertGridVo::NextFieldGridRow(int From, int Step) const
{
    // Step is the direction, 1 or -1, and must not be 0. From itself is not tested, which is why
    // FirstCardRow and LastCardRow look at their end row first. With no fixed rows and the nodes
    // category, A, category, B, going down from 1 gives 3 and going up from 1 gives -1.
    for (int r = From + Step; r >= FirstDataRow() && r < RowCount(); r += Step)
        if (FieldRowAt(r))
            return r;
    return -1;
}

int TCustomDBVertGridVo::FirstCardRow() const
{
    return FieldRowAt(FirstDataRow()) ? FirstDataRow() : NextFieldGridRow(FirstDataRow(), 1);
}

int TCustomDBVertGridVo::LastCardRow() const
{
    return FieldRowAt(RowCount() - 1) ? RowCount() - 1 : NextFieldGridRow(RowCount() - 1, -1);
}

TDBVertGridCategoryTreeNodeVo* TCustomDBVertGridVo::CurrentCategoryNode() const
{
    // On a category's own row the answer is that category; on a field row it is the parent of the
    // row's node in the tree.
    if (TDBVertGridCategoryTreeNodeVo* node = CategoryNodeAt(Row()))
        return node;
    if (!FRowCategories->Active())
        return nullptr;
    TDBVertGridCategoryTreeNodeVo* node = FRowCategories->CategoriesTree()->FieldRowNode(CurrentFieldRow());
    return node ? node->ParentNode() : nullptr;
}

QString TCustomDBVertGridVo::CellText(int ACol, int ARow) const
{
    // A category's caption belongs in the label column. When that column is switched off, the
    // caption is given for the data column instead.
    if (TDBVertGridCategoryTreeNodeVo* node = CategoryNodeAt(ARow))
        return ACol == LabelCol() || LabelCol() < 0 ? node->DisplayText() : QString();
    TFieldRowVo* row = FieldRowAt(ARow);
    if (!row)
        return QString();
    return ACol == DataCol() ? row->DisplayText() : row->RowLabel()->Caption();
}

bool TCustomDBVertGridVo::RowInFilter(TFieldRowVo* Row) const
{
    return FSearchPanel->RowPassesFilter(Row);
}

// --- Editing --------------------------------------------------------------------------------------

void TCustomDBVertGridVo::SetEditText(int ACol, int ARow, const QString& Value)
{
    // The editor's row answers the editor's questions, even when the current row moved on;
    // the text of a row the editor leaves goes into the record before another row's is read.
    const int saved = FEditRow;
    FEditRow = ARow;
    try {
        TCustomDBAxisGridVo::SetEditText(ACol, ARow, Value);
        if (ARow != Row())
            UpdateData();
    } catch (...) {
        // FEditRow is put back on failure too; otherwise SelectedIndex would go on answering for
        // the editor's row after the edit is over. The saved value is restored rather than -1, so
        // that nested calls work.
        FEditRow = saved;
        throw;
    }
    FEditRow = saved;
}

// --- Axis host ------------------------------------------------------------------------------------

void TCustomDBVertGridVo::BarRemoving(TAxisBarVo* Bar)
{
    // Only the address is safe here: the row may be half destroyed, so no checked cast.
    auto* row = reinterpret_cast<TFieldRowVo*>(Bar);
    FSelection->RowRemoved(row);
    FRowCategories->CategoriesTree()->FieldRowRemoved(row);
    // The entry is emptied, not erased, so the grid rows below keep their numbers until the next
    // layout. Meanwhile FieldRowAt gives null for it, and UpdateRowHeights would give it height 0.
    for (TGridNodeVo& node : FGridNodes)
        if (node.Row == row)
            node.Row = nullptr;
    TCustomDBAxisGridVo::BarRemoving(Bar);
}

// --- Layout ---------------------------------------------------------------------------------------

void TCustomDBVertGridVo::InternalLayout()
{
    TCustomDBAxisGridVo::InternalLayout();
    if (InDestruction())
        return;
    // The order matters: sorting settles the sequence of the rows, the categories are then
    // regrouped if need be, and the nodes are read from the result.
    ApplyRowsSortOrder();
    RebuildCategoriesIfObsolete();
    BuildGridNodes();
    // The label column is the one fixed column: there are two columns with it, and the data column
    // alone without it.
    const int fixed = FVHOptions.Contains(dgvhLabelCol) ? 1 : 0;
    SetFixedColCount(fixed);
    SetColCount(fixed + 1);
    // The grid keeps one row even when no field row is shown, and UpdateRowHeights gives that
    // blank row the height of a text line.
    SetRowCount(FixedRowCount() + std::max<int>(1, int(FGridNodes.size())));
    UpdateColWidths();
    UpdateRowHeights();
}

void TCustomDBVertGridVo::LayoutFinished()
{
    TCustomDBAxisGridVo::LayoutFinished();
    if (FSearchPanel->Control())
        FSearchPanel->Control()->RefreshButtons();
    // A layout can change which row is current, or how many there are, so the row events wait
    // until it has finished.
    CheckCurrentRowChanged();
}

void TCustomDBVertGridVo::ApplyRowsSortOrder()
{
    TDBVertGridRowsVo* rows = Rows();
    // Rows the grid made itself stand in field order after the axis layout: that is their
    // natural order.
    if (rows->State() == csDefault)
        rows->RenumberSrcItemIndexes();
    if (FRowsSortOrder == vgsoByFieldRowIndexVo) {
        rows->SortRows(vgsoByFieldRowIndexVo);
        rows->RenumberSrcItemIndexes();
    } else {
        // The source indexes are not renumbered after a caption sort: they still hold the natural
        // order, which a return to vgsoByFieldRowIndexVo needs.
        rows->SortRows(FRowsSortOrder);
    }
}

void TCustomDBVertGridVo::RowCategoriesChanged()
{
    // Set before the layout runs, since the layout reads it; it forces a regroup even when the
    // signature comes out the same.
    FCategoriesObsolete = true;
    if (!InDestruction())
        LayoutChanged();
}

void TCustomDBVertGridVo::RebuildCategoriesIfObsolete()
{
    if (!FRowCategories->Active())
        return;
    std::vector<TCategoryKeyVo> signature = CategorySignature();
    if (!FCategoriesObsolete && signature == FCategorySignature)
        return;
    // The flag and the signature are settled before the handler runs. If the handler calls
    // RowCategoriesChanged, the flag is set again and is not wiped out afterwards.
    FCategoriesObsolete = false;
    FCategorySignature = std::move(signature);
    TDBVertGridCategoryTreeListVo* tree = FRowCategories->CategoriesTree();
    // A handler replaces the default grouping altogether, so it has to fill the tree itself.
    if (OnCheckRebuildRowCategories)
        OnCheckRebuildRowCategories(this, tree);
    else
        DefaultCheckRebuildRowCategories(tree);
    tree->InvalidateFlatList();
}

void TCustomDBVertGridVo::BuildGridNodes()
{
    FGridNodes.clear();
    if (FRowCategories->Active()) {
        TDBVertGridCategoryTreeListVo* tree = FRowCategories->CategoriesTree();
        // The flat list also depends on the node filter, which can change with the search text
        // while the tree stays the same. It is therefore refreshed here even when nothing was
        // regrouped.
        tree->InvalidateFlatList();
        const int count = tree->FlatCount();
        FGridNodes.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            TDBVertGridCategoryTreeNodeVo* node = tree->FlatItem(i);
            // An entry gets either a row or a category, not both, and the lookups and the heights
            // tell the two apart by which pointer is set.
            FGridNodes.push_back(node->IsCategory() ? TGridNodeVo{nullptr, node, node->Level()}
                                                    : TGridNodeVo{node->FieldRow(), nullptr, node->Level()});
        }
        return;
    }
    const TAxisBarsVoList& bars = VisibleAxisBars();
    FGridNodes.reserve(std::size_t(bars.Count()));
    for (TAxisBarVo* bar : bars) {
        auto* row = static_cast<TFieldRowVo*>(bar);
        if (RowInFilter(row))
            FGridNodes.push_back({row, nullptr, 1});
    }
}

void TCustomDBVertGridVo::UpdateColWidths()
{
    if (InDestruction())
        return;
    // The old value is restored at the end rather than false, so a call made while the flag is
    // already set does not clear it too early. RowHeightsChanged relies on the flag to tell the
    // grid's own sizing from the user's.
    const bool guard = FSettingCellLens;
    FSettingCellLens = true;
    const int label = LabelCol() >= 0 ? FLabelColWidth : 0;
    if (LabelCol() >= 0 && ColWidths(LabelCol()) != FLabelColWidth)
        SetColWidths(LabelCol(), FLabelColWidth);
    // A set width wins; otherwise the data column fills what is left. With a client width of 300
    // and a label of 120 it gets 180, or MinDataColWidth if that is larger.
    const int data = FDataColParams->ColWidth() > 0 ? FDataColParams->ColWidth()
                                                    : std::max(MinDataColWidth, GridClientWidth() - label);
    if (ColWidths(DataCol()) != data)
        SetColWidths(DataCol(), data);
    FSettingCellLens = guard;
}

void TCustomDBVertGridVo::UpdateRowHeights()
{
    if (InDestruction())
        return;
    const bool guard = FSettingCellLens;
    FSettingCellLens = true;
    BeginUpdateBoundaries();
    if (FGridNodes.empty()) {
        SetRowHeights(FirstDataRow(), TextHeightOf(font()) + RowExtras());
    } else {
        for (std::size_t i = 0; i < FGridNodes.size(); ++i) {
            const TGridNodeVo& node = FGridNodes[i];
            // A removed row's entry has neither pointer and collapses to 0 until the next layout.
            const int h = node.Category ? CategoryRowHeight() : node.Row ? CalcRowHeight(node.Row) : 0;
            const int r = FixedRowCount() + int(i);
            if (RowHeights(r) != h)
                SetRowHeights(r, h);
        }
    }
    EndUpdateBoundaries();
    FSettingCellLens = guard;
}

void TCustomDBVertGridVo::RowHeightsChanged()
{
    TCustomDBAxisGridVo::RowHeightsChanged();
    // Heights set by UpdateRowHeights or during a locked layout are computed ones; taking them for
    // the user's choice would freeze them into the rows.
    if (FSettingCellLens || InDestruction() || LayoutLock() > 0)
        return;
    // The user sized a row: it keeps that height.
    for (std::size_t i = 0; i < FGridNodes.size(); ++i) {
        TFieldRowVo* row = FGridNodes[i].Row;
        const int r = FixedRowCount() + int(i);
        // The sized row is recognised as the first one whose height differs from its calculated
        // height. Its line count goes to 0 so that the stored height decides, and the loop ends
        // there because the setters may lead to new nodes.
        if (row && RowHeights(r) != CalcRowHeight(row)) {
            row->SetRowLines(0);
            row->SetRowHeight(RowHeights(r));
            return;
        }
    }
}

void TCustomDBVertGridVo::ScrollBarShowingChanged()
{
    TCustomDBAxisGridVo::ScrollBarShowingChanged();
    // A scroll bar that appears or goes changes the client width, and with it a data column that
    // fills the rest. Heights are measured again only if that width really changed and some row's
    // height depends on its content.
    const int before = ColWidths(DataCol());
    UpdateColWidths();
    if (ColWidths(DataCol()) != before && Rows()->HaveDynamicRowHeight())
        UpdateRowHeights();
}

void TCustomDBVertGridVo::BorderWidthChanged()
{
    TCustomDBAxisGridVo::BorderWidthChanged();
    // Flatness is part of every row's extras.
    UpdateRowHeights();
}

void TCustomDBVertGridVo::changeEvent(QEvent* event)
{
    TCustomDBAxisGridVo::changeEvent(event);
    // Text heights follow the font, so a repaint alone would leave the rows at their old heights.
    if (event->type() == QEvent::FontChange)
        Guarded([this] { LayoutChanged(); });
}

void TCustomDBVertGridVo::resizeEvent(QResizeEvent* event)
{
    TCustomDBAxisGridVo::resizeEvent(event);
    Guarded([this] {
        const int before = ColWidths(DataCol());
        UpdateColWidths();
        if (ColWidths(DataCol()) != before && Rows()->HaveDynamicRowHeight())
            UpdateRowHeights();
        FSearchPanel->UpdateControlGeometry();
    });
}

// --- Data events ----------------------------------------------------------------------------------

void TCustomDBVertGridVo::LinkActive(bool Value)
{
    TCustomDBAxisGridVo::LinkActive(Value);
    FSelection->Clear();
}

void TCustomDBVertGridVo::DataChanged()
{
    TCustomDBAxisGridVo::DataChanged();
    RegroupOnRecordChange();
}

void TCustomDBVertGridVo::Scroll(int Distance)
{
    TCustomDBAxisGridVo::Scroll(Distance);
    RegroupOnRecordChange();
}

void TCustomDBVertGridVo::RecordChanged(TField* Field)
{
    TCustomDBAxisGridVo::RecordChanged(Field);
    // A change in the record only measures the heights again here; regrouping is left to
    // DataChanged and Scroll.
    if (Rows()->HaveDynamicRowHeight())
        UpdateRowHeights();
}

void TCustomDBVertGridVo::RegroupOnRecordChange()
{
    if (InDestruction())
        return;
    // In two cases the values of the record decide which rows show or where: grouping by empty and
    // filled values, and a search filter that looks in the data column. Both need a full layout,
    // which also renews the heights; otherwise the heights are enough.
    const bool byValue = FRowCategories->Active() && FRowCategories->CategoryGroupingType() == cgtEmptyNotEmptyValueVo;
    const bool dataFilter = !FSearchPanel->FilterText().isEmpty()
                            && FSearchPanel->SearchScopes().Contains(vgssDataColumnVo);
    if (byValue || dataFilter)
        LayoutChanged();
    else if (Rows()->HaveDynamicRowHeight())
        UpdateRowHeights();
}

// --- Focus ----------------------------------------------------------------------------------------

void TCustomDBVertGridVo::focusInEvent(QFocusEvent* event)
{
    TCustomDBAxisGridVo::focusInEvent(event);
    Guarded([&] {
        // Tabbing into the grid from the control before it lands on the first row, from the
        // control after it on the last one.
        if (!FOptionsVo.Contains(dgvhRowsIsTabControlsVo))
            return;
        // FirstCardRow and LastCardRow pass over category rows. If there is no field row they give
        // -1, which SelectGridRow ignores.
        if (event->reason() == Qt::TabFocusReason)
            SelectGridRow(FirstCardRow());
        else if (event->reason() == Qt::BacktabFocusReason)
            SelectGridRow(LastCardRow());
    });
}

void TCustomDBVertGridVo::focusOutEvent(QFocusEvent* event)
{
    TCustomDBAxisGridVo::focusOutEvent(event);
    Guarded([this] {
        QWidget* now = QApplication::focusWidget();
        // Focus that moves to a child of the grid, such as its editor, does not count as leaving.
        // When no widget has the focus, the grid does count as left.
        if (!FVHOptions.Contains(dgvhCancelOnExit) || (now && (now == this || isAncestorOf(now))))
            return;
        // A new record the user left untouched is not kept.
        TDataSet* ds = DataSet();
        // Both the dataset and the link must be unmodified, so an edit known to either one keeps
        // the new record.
        if (ds && DataSetActive() && ds->State() == dsInsert && !ds->Modified() && !DataLink()->Modified())
            ds->Cancel();
    });
}

} // namespace vorlane
