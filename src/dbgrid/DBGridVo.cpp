/*
 * TCustomDBGridVo: construction, the option sets and their coupling, the column lists, the
 * style and the behaviour object.
 * The coupling runs on every change of Options, OptionsVo or IndicatorOptions, so the three
 * sets and the core's options never disagree.
 */
#include "dbgrid/DBGridVo.h"

#include "editors/ImageListVo.h"
#include "platform/db/DataSet.h"

#include <QAccessible>

namespace vorlane {

namespace {

// Puts the data grid on top of the axis-grid layer and keeps its option sets, column lists and
// style registration consistent. The factories here make the base class create this grid's own
// column and line classes, which the typed accessors later cast to. Most setters store the value,
// adjust whatever is coupled to it, then end with LayoutChanged when geometry may move or update
// when a repaint is enough. The visible columns are a cache refilled on demand, and the
// sort-marked list is derived from the titles' marker and index fields. Grid columns and
// visible-column indexes differ by FIndicatorOffset throughout.
TDBAxisGridPartsVo DataGridParts()
{
    TDBAxisGridPartsVo parts;
    parts.CreateAxisBars = [](TCustomDBAxisGridVo* Grid) -> TGridAxisBarsVo* {
        return new TDBGridColumnsVo(Grid, TCollectionItemClass::Of<TDBGridColumnVo>(), Grid);
    };
    parts.CreateLineParams = [](TCustomDBAxisGridVo* Grid) -> TDBAxisGridLineParamsVo* {
        return new TDBGridLineParamsVo(Grid);
    };
    return parts;
}

// Mask for SetOptions: only a change in one of these members runs a layout pass. Toggling dgTabs
// alone, for example, just repaints.
const TDBGridOptions LayoutOptions{dgEditing,  dgAlwaysShowEditor, dgTitles,    dgIndicator,
                                   dgColLines, dgRowLines,         dgRowSelect, dgAlwaysShowSelection};

} // namespace

// Declared outside the unnamed namespace so that it has external linkage and binds to a definition
// in another source file.
void InstallDBGridAccessibilityVo();

TCustomDBGridVo::TCustomDBGridVo(QWidget* parent)
    : TCustomDBAxisGridVo(parent, DataGridParts()),
      FOptions(DefaultDBGridOptionsVo()),
      FOptionsVo(DefaultDBGridVoOptionsVo())
{
    DBGridEnumNamesRegistered();
    InstallDBGridAccessibilityVo();
    FTitleParams = new TDBGridTitleParamsVo(this);
    FIndicatorParams = new TDBGridIndicatorParamsVo(this);
    FIndicatorTitle = new TDBGridVoIndicatorTitle(this);
    FPopupMenuParams = new TDBGridVoPopupMenuParams(this);
    FTreeViewParams = new TGridTreeViewParamsVo(this);
    FEmptyDataInfo = new TGridEmptyDataInfoVo(this);
    // Registers with the style so that its Changed repaints this grid. SetStyle moves the
    // registration and the destructor ends it.
    ActualStyle()->AddChangeNotification(this);
    HookVertScrollBar();
    // The option fields got their defaults in initialisers, which bypass the setters, so the core
    // receives its matching set here, before the first layout.
    ApplyOptionsToCore();
    LayoutChanged();
}

// FDetached makes RebuildSortMarkedColumns return at once, so a call arriving while the base class
// frees the columns does not touch the destroyed FSortMarkedColumns.
TCustomDBGridVo::~TCustomDBGridVo()
{
    // The axis layer frees the columns after this class's members are gone.
    Columns()->FDetached = true;
    ActualStyle()->RemoveChangeNotification(this);
}

// --- Columns -------------------------------------------------------------------------------------

TDBGridColumnsVo* TCustomDBGridVo::Columns() const
{
    // The cast holds because CreateAxisBars in DataGridParts creates exactly this class.
    return static_cast<TDBGridColumnsVo*>(AxisBars());
}

// The returned reference is to the cache itself, which is cleared and refilled in place after a
// column change. Code that changes columns while looping over it should loop over a copy.
const TColumnsVoList& TCustomDBGridVo::VisibleColumns() const
{
    if (!FVisibleColumnsValid) {
        FVisibleColumns.Clear();
        const TAxisBarsVoList& bars = VisibleAxisBars();
        for (int i = 0; i < bars.Count(); ++i)
            FVisibleColumns.Add(static_cast<TColumnVo*>(bars.Items(i)));
        FVisibleColumnsValid = true;
    }
    return FVisibleColumns;
}

TColumnVo* TCustomDBGridVo::ColumnOfGridCol(int ACol) const
{
    const TColumnsVoList& visible = VisibleColumns();
    // With an indicator offset of 1, grid column 0 gives -1 and so nullptr, while grid column 3
    // gives visible column 2.
    const int index = ACol - FIndicatorOffset;
    return index >= 0 && index < visible.Count() ? visible.Items(index) : nullptr;
}

int TCustomDBGridVo::GridColOfColumn(const TColumnVo* Column) const
{
    const int index = VisibleColumns().IndexOf(Column);
    // A hidden column is tested before the offset is added. Otherwise -1 + 1 would name grid
    // column 0, the indicator.
    return index < 0 ? -1 : index + FIndicatorOffset;
}

TColumnVo* TCustomDBGridVo::SelectedColumn() const
{
    return ColumnOfGridCol(Col());
}

int TCustomDBGridVo::SelectedIndex() const
{
    const int index = Col() - FIndicatorOffset;
    return index >= 0 && index < VisibleColumns().Count() ? index : -1;
}

void TCustomDBGridVo::SetSelectedIndex(int Value)
{
    // An index outside the visible columns is ignored, and the current row is kept.
    if (Value >= 0 && Value < VisibleColumns().Count()) {
        MoveCurrentCell(Value + FIndicatorOffset, Row(), true, true);
        NotifyAccessibleCurrentCell();
    }
}

void TCustomDBGridVo::BarsChanged(TAxisBarVo* Bar)
{
    // Dropped before the base call, so that anything it reads through VisibleColumns is fresh.
    FVisibleColumnsValid = false;
    // Any caption may regroup the multi-titles, so under them a change of one column is layout.
    TCustomDBAxisGridVo::BarsChanged(UseMultiTitle() ? nullptr : Bar);
}

void TCustomDBGridVo::BarRemoving(TAxisBarVo* Bar)
{
    FVisibleColumnsValid = false;
    TCustomDBAxisGridVo::BarRemoving(Bar);
}

// Collects the marked columns, orders them, trims them to one if multi-marking is off and
// renumbers them. Stored indexes A=0, B=3, C=1 give the order C, B, A with indexes 1, 2, 3. The
// title fields are written directly because SetSortIndex would swap indexes between columns.
void TCustomDBGridVo::RebuildSortMarkedColumns()
{
    TDBGridColumnsVo* cols = Columns();
    if (!cols || cols->FDetached)
        return;
    QList<TColumnVo*> marked;
    for (int i = 0; i < cols->Count(); ++i)
        if (cols->Items(i)->Title()->SortMarker() != smNoneVo)
            marked.append(cols->Items(i));
    // Ordered by SortIndex; columns read without an index keep their collection order at the end.
    std::stable_sort(marked.begin(), marked.end(), [](TColumnVo* a, TColumnVo* b) {
        const int ia = a->Title()->SortIndex() > 0 ? a->Title()->SortIndex() : INT_MAX;
        const int ib = b->Title()->SortIndex() > 0 ? b->Title()->SortIndex() : INT_MAX;
        return ia < ib;
    });
    // Without multi-marking only the first column in sort order stays marked. The others lose
    // marker and index, so titles and list agree.
    if (!FOptionsVo.Contains(dghMultiSortMarking) && marked.size() > 1) {
        for (qsizetype i = 1; i < marked.size(); ++i) {
            marked[i]->Title()->FSortMarker = smNoneVo;
            marked[i]->Title()->FSortIndex = 0;
        }
        marked.resize(1);
    }
    FSortMarkedColumns.Clear();
    for (qsizetype i = 0; i < marked.size(); ++i) {
        marked[i]->Title()->FSortIndex = int(i) + 1;
        FSortMarkedColumns.Add(marked[i]);
    }
}

void TCustomDBGridVo::ClearSortMarkers()
{
    TDBGridColumnsVo* cols = Columns();
    cols->BeginUpdate();
    for (int i = 0; i < cols->Count(); ++i) {
        cols->Items(i)->Title()->FSortIndex = 0;
        cols->Items(i)->Title()->FSortMarker = smNoneVo;
    }
    // Cleared before EndUpdate, so whatever that notifies finds the list and the titles in
    // agreement.
    FSortMarkedColumns.Clear();
    cols->EndUpdate();
}

// --- Options -------------------------------------------------------------------------------------

void TCustomDBGridVo::ApplyOptionsToCore()
{
    // Grid boundaries switch on both contra boundary lines even when dgRowLines and dgColLines are
    // off.
    const bool boundaries = GridLineParams()->GridBoundaries();
    // The set is built from scratch on each call, so an option not put below ends up off. Thumb
    // tracking is on in every case.
    TGridOptionsVo core{goThumbTrackingVo};
    auto put = [&core](bool on, TGridOptionVo option) {
        if (on)
            core.Include(option);
    };
    put(FOptions.Contains(dgRowLines) || boundaries, goContraHorzBoundaryLineVo);
    put(FOptions.Contains(dgColLines) || boundaries, goContraVertBoundaryLineVo);
    put(FRowSizingAllowed, goRowSizingVo);
    put(FOptionsVo.Contains(dghExtendVertLines), goExtendVertLinesVo);
    put(FOptions.Contains(dgTabs), goTabsVo);
    put(FOptions.Contains(dgRowSelect), goRowSelectVo);
    put(FOptions.Contains(dgEditing), goEditingVo);
    put(FOptions.Contains(dgAlwaysShowEditor), goAlwaysShowEditorVo);
    put(FOptionsVo.Contains(dghColumnResize), goColSizingVo);
    put(FOptionsVo.Contains(dghColumnMove), goColMovingVo);
    put(FOptions.Contains(dgColLines), goVertLineVo);
    put(FOptions.Contains(dgColLines), goFixedVertLineVo);
    put(FOptions.Contains(dgRowLines), goHorzLineVo);
    put(FOptions.Contains(dgRowLines), goFixedHorzLineVo);
    // Qualified because this class's SetOptions, which takes a different set type, hides the
    // core's.
    TCustomGridVo::SetOptions(core);
}

void TCustomDBGridVo::SetOptions(TDBGridOptions Value)
{
    // Row selection excludes editing. The editing members are removed from the stored set, so
    // turning dgRowSelect off later does not bring them back.
    if (Value.Contains(dgRowSelect))
        Value -= TDBGridOptions{dgEditing, dgAlwaysShowEditor};
    const TDBGridOptions old = FOptions;
    FOptions = Value;
    // Acts only on a change of dgColumnResize. With dghColumnResize on and dghColumnMove off,
    // dgColumnResize is already off, and an unrelated change of Options must not clear the
    // remaining dghColumnResize.
    if (old.Contains(dgColumnResize) != Value.Contains(dgColumnResize)) {
        if (Value.Contains(dgColumnResize))
            FOptionsVo += TDBGridVoOptions{dghColumnResize, dghColumnMove};
        else
            FOptionsVo -= TDBGridVoOptions{dghColumnResize, dghColumnMove};
    }
    if (Value.Contains(dgIndicator))
        FIndicatorOptions.Include(gioShowRowIndicatorVo);
    else
        FIndicatorOptions.Exclude(gioShowRowIndicatorVo);
    // Seam: turning dgMultiSelect off clears the selection of the selection model.
    ApplyOptionsToCore();
    if (!((old * LayoutOptions) == (Value * LayoutOptions)))
        LayoutChanged();
    else
        update();
}

void TCustomDBGridVo::SetOptionsVo(TDBGridVoOptions Value)
{
    const TDBGridVoOptions old = FOptionsVo;
    FOptionsVo = Value;
    // dgColumnResize stands for both members together, so clearing either one turns it off. The
    // field is written directly, because going through SetOptions would write back into
    // FOptionsVo.
    if (Value.Contains(dghColumnResize) && Value.Contains(dghColumnMove))
        FOptions.Include(dgColumnResize);
    else
        FOptions.Exclude(dgColumnResize);
    if (Value.Contains(dghShowRecNo))
        FIndicatorOptions.Include(gioShowRecNoVo);
    else
        FIndicatorOptions.Exclude(gioShowRecNoVo);
    // The rebuild reads FOptionsVo, so the new value must already be stored. It then keeps only
    // the first marked column.
    if (old.Contains(dghMultiSortMarking) && !Value.Contains(dghMultiSortMarking))
        RebuildSortMarkedColumns();
    // Runs only when the option flips. Turning it on keeps an empty-space style already chosen and
    // replaces only dessNonVo; turning it off resets the style to dessNonVo.
    if (old.Contains(dghExtendVertLines) != Value.Contains(dghExtendVertLines)) {
        TDBGridLineParamsVo* lines = GridLineParams();
        if (Value.Contains(dghExtendVertLines)) {
            if (lines->VertEmptySpaceStyle() == dessNonVo)
                lines->SetVertEmptySpaceStyle(dessGradiendVo);
        } else if (lines->VertEmptySpaceStyle() != dessNonVo) {
            lines->SetVertEmptySpaceStyle(dessNonVo);
        }
    }
    ApplyOptionsToCore();
    LayoutChanged();
}

void TCustomDBGridVo::SetIndicatorOptions(TGridIndicatorOptionsVo Value)
{
    if (FIndicatorOptions == Value)
        return;
    FIndicatorOptions = Value;
    if (Value.Contains(gioShowRowIndicatorVo))
        FOptions.Include(dgIndicator);
    else
        FOptions.Exclude(dgIndicator);
    if (Value.Contains(gioShowRecNoVo))
        FOptionsVo.Include(dghShowRecNo);
    else
        FOptionsVo.Exclude(dghShowRecNo);
    // No ApplyOptionsToCore is needed, since neither dgIndicator nor dghShowRecNo feeds the core's
    // set.
    LayoutChanged();
}

void TCustomDBGridVo::SetEditButtonsShowOptions(TEditButtonsShowOptionsVo Value)
{
    if (FEditButtonsShowOptions == Value)
        return;
    FEditButtonsShowOptions = Value;
    update();
}

// --- Look ----------------------------------------------------------------------------------------

TDBGridLineParamsVo* TCustomDBGridVo::GridLineParams() const
{
    return static_cast<TDBGridLineParamsVo*>(LineParams());
}

QFont TCustomDBGridVo::TitleFont() const
{
    // Until the constructor has created FTitleParams, the widget's own font answers.
    return FTitleParams ? FTitleParams->Font() : font();
}

void TCustomDBGridVo::SetTitleFont(const QFont& Value)
{
    FTitleParams->SetFont(Value);
}

void TCustomDBGridVo::SetTitleImages(TImageListVo* Value)
{
    FTitleImages = Value;
    LayoutChanged();
}

void TCustomDBGridVo::SetEvenRowColor(TColor Value)
{
    if (FEvenRowColor == Value)
        return;
    FEvenRowColor = Value;
    update();
}

void TCustomDBGridVo::SetOddRowColor(TColor Value)
{
    if (FOddRowColor == Value)
        return;
    FOddRowColor = Value;
    update();
}

void TCustomDBGridVo::SetStyle(TDBGridVoStyle* Value)
{
    if (FStyle == Value)
        return;
    // The old style must be released before FStyle changes, because ActualStyle resolves through
    // FStyle. A null Value registers the grid with the default style.
    ActualStyle()->RemoveChangeNotification(this);
    FStyle = Value;
    ActualStyle()->AddChangeNotification(this);
    update();
}

TDBGridVoStyle* TCustomDBGridVo::ActualStyle() const
{
    // FStyle is a QPointer, so a style that has been deleted reads as null and the default takes
    // over.
    return FStyle ? FStyle.data() : DBGridVoDefaultStyle();
}

TDBGridVoCenter* TCustomDBGridVo::Center() const
{
    return DBGridVoCenter();
}

int TCustomDBGridVo::TitleHeight() const
{
    return FTitleParams->RowHeight();
}

void TCustomDBGridVo::SetTitleHeight(int Value)
{
    FTitleParams->SetRowHeight(Value);
}

int TCustomDBGridVo::TitleLines() const
{
    return FTitleParams->RowLines();
}

void TCustomDBGridVo::SetTitleLines(int Value)
{
    FTitleParams->SetRowLines(Value);
}

int TCustomDBGridVo::VTitleMargin() const
{
    return FTitleParams->VTitleMargin();
}

void TCustomDBGridVo::SetVTitleMargin(int Value)
{
    FTitleParams->SetVTitleMargin(Value);
}

bool TCustomDBGridVo::UseMultiTitle() const
{
    // BarsChanged asks this, so a column notification that arrives before FTitleParams exists gets
    // false instead of a null dereference.
    return FTitleParams && FTitleParams->MultiTitle();
}

void TCustomDBGridVo::SetUseMultiTitle(bool Value)
{
    FTitleParams->SetMultiTitle(Value);
}

} // namespace vorlane
