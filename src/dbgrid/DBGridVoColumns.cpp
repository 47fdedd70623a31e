/*
 * The columns of the data grid: TColumnTitleVo (the bar title's values plus the sort marker and
 * its index), TColumnVo (width, weight and range, duplicates) and TDBGridColumnsVo (the
 * collection and its zones).
 * The sort-marked columns are kept in the grid's SortMarkedColumns in SortIndex order; every
 * change of a marker or an index keeps the indexes 1..Count without gaps.
 */
#include "dbgrid/DBGridVo.h"

#include "platform/db/Fields.h"

#include <QFontMetrics>
#include <algorithm>

namespace vorlane {

// =================================================================================================
// TColumnTitleVo
// =================================================================================================

TColumnTitleVo::TColumnTitleVo(TColumnVo* AColumn) : TPersistent(AColumn), FColumn(AColumn) { }

// The qualified call reaches the bar title of the base class; Title() called on a TColumnVo gives
// the TColumnTitleVo instead, as the sort code below relies on.
TAxisBarTitleVo* TColumnTitleVo::BarTitle() const
{
    return FColumn->TAxisBarVo::Title();
}

void TColumnTitleVo::Changed()
{
    TCustomDBGridVo* grid = FColumn->Grid();
    if (!grid)
        return;
    // The marker changes the space a multi-title keeps at the right, which is layout.
    if (grid->UseMultiTitle())
        grid->LayoutChanged();
    else
        grid->update();
}

void TColumnTitleVo::SetShowImageAndText(bool Value)
{
    if (FShowImageAndText == Value)
        return;
    FShowImageAndText = Value;
    Changed();
}

namespace {

// True also for a column without a grid or collection. The setters then store the value without
// touching the grid's list; TDBGridColumnsVo::Update has the list rebuilt when it runs without an
// item.
bool ColumnsUpdating(TColumnVo* Column)
{
    TDBGridColumnsVo* cols = Column->Columns();
    return !Column->Grid() || !cols || cols->UpdateCount() > 0;
}

} // namespace

// Keeps the marker, the index and the grid's list in step. Going from up to down, or back, takes
// neither branch below, so the column keeps its place and index.
void TColumnTitleVo::SetSortMarker(TSortMarkerVo Value)
{
    if (FSortMarker == Value)
        return;
    // Markers may arrive in any order during an update, so nothing is renumbered here: that would
    // overwrite indexes already stored for other columns.
    if (ColumnsUpdating(FColumn)) {
        FSortMarker = Value;
        Changed();
        return;
    }
    TCustomDBGridVo* grid = FColumn->Grid();
    TColumnsVoList& list = grid->SortMarkedColumns();
    const bool multi = grid->OptionsVo().Contains(dghMultiSortMarking);
    const TSortMarkerVo old = FSortMarker;
    FSortMarker = Value;
    if (Value == smNoneVo) {
        list.Remove(FColumn);
        FSortIndex = 0;
        // Closes the gap: with A, B, C at 1, 2, 3, clearing B leaves A and C, and C becomes 2. The
        // field is written directly because SetSortIndex would swap list entries.
        for (int i = 0; i < list.Count(); ++i)
            list.Items(i)->Title()->FSortIndex = i + 1;
    } else if (old == smNoneVo) {
        // With single marking the new marker replaces the others. Their fields are reset directly,
        // since SetSortMarker would remove entries from the list while this loop walks it.
        if (!multi) {
            for (int i = 0; i < list.Count(); ++i) {
                TColumnTitleVo* other = list.Items(i)->Title();
                other->FSortMarker = smNoneVo;
                other->FSortIndex = 0;
            }
            list.Clear();
        }
        // A newly marked column sorts last: added to a list of two, it gets index 3.
        list.Add(FColumn);
        FSortIndex = list.Count();
    }
    Changed();
}

// Swaps two columns in the sort order, it does not shift the ones between. With A, B, C marked,
// giving C index 1 makes from 2 and to 0: A gets 3, C gets 1, and the order is C, B, A.
void TColumnTitleVo::SetSortIndex(int Value)
{
    Value = std::max(0, Value);
    if (FSortIndex == Value)
        return;
    if (ColumnsUpdating(FColumn)) {
        FSortIndex = Value;
        return;
    }
    // An unmarked column has no place in the list, so outside an update its index can't be set.
    if (FSortMarker == smNoneVo)
        return;
    TColumnsVoList& list = FColumn->Grid()->SortMarkedColumns();
    const int from = list.IndexOf(FColumn);
    if (from < 0)
        return;
    // An index past the marked columns is taken as the last one, so no gap opens.
    const int to = std::clamp(Value, 1, list.Count()) - 1;
    if (to != from) {
        TColumnTitleVo* other = list.Items(to)->Title();
        other->FSortIndex = from + 1;
        list.Exchange(from, to);
    }
    // Takes the clamped place, not Value: asking for 9 among three marked columns stores 3, and 0
    // stores 1.
    FSortIndex = to + 1;
    Changed();
}

// Steps this column to its next marker. The others are cleared through SetSortMarker, so the list
// and the indexes are already in order when this column's own marker changes.
void TColumnTitleVo::SetNextSortMarkerValue(bool KeepMulti)
{
    TCustomDBGridVo* grid = FColumn->Grid();
    if (!KeepMulti && grid) {
        // Without Ctrl the other columns lose their markers first.
        const TColumnsVoList& list = grid->SortMarkedColumns();
        // Runs backwards because each cleared marker takes its column out of this same list; the
        // count is tested again since a call may have shortened it.
        for (int i = list.Count() - 1; i >= 0; --i)
            if (i < list.Count() && list.Items(i) != FColumn)
                list.Items(i)->Title()->SetSortMarker(smNoneVo);
    }
    // The grid's center chooses which marker a column starts with; without a grid the cycle starts
    // at smUpVo.
    const TSortMarkerVo first = grid ? grid->Center()->GetFirstSortMarkerState(FColumn) : smUpVo;
    SetSortMarker(NextSortMarkerVo(FSortMarker, first, KeepMulti));
}

void TColumnTitleVo::Assign(const TPersistent* Source)
{
    if (const auto* src = qobject_cast<const TColumnTitleVo*>(Source)) {
        BarTitle()->Assign(src->BarTitle());
        FShowImageAndText = src->FShowImageAndText;
        FSortIndex = src->FSortIndex;
        FSortMarker = src->FSortMarker;
        Changed();
        return;
    }
    // A plain bar title has no marker, index or image setting, so those of this title stay as they
    // are.
    if (const auto* bar = qobject_cast<const TAxisBarTitleVo*>(Source)) {
        BarTitle()->Assign(bar);
        return;
    }
    TPersistent::Assign(Source);
}

// =================================================================================================
// TColumnVo
// =================================================================================================

TColumnVo::TColumnVo(TCollection* Collection) : TBaseColumnVo(Collection), FColumnTitle(new TColumnTitleVo(this))
{
    DBGridEnumNamesRegistered();
}

TColumnVo::~TColumnVo() = default;

// Null when the bar has no grid or sits in one that is not a TCustomDBGridVo, so callers must test
// the result.
TCustomDBGridVo* TColumnVo::Grid() const
{
    return qobject_cast<TCustomDBGridVo*>(TAxisBarVo::Grid());
}

TDBGridColumnsVo* TColumnVo::Columns() const
{
    return qobject_cast<TDBGridColumnsVo*>(Collection());
}

int TColumnVo::DefaultWidth() const
{
    TCustomDBGridVo* grid = Grid();
    if (!grid)
        return 64;
    TField* field = Field();
    if (!field)
        return grid->DefaultColWidth();
    const QFontMetrics fm(Font());
    // Room for DisplayWidth digits in the column's font plus 4 pixels: a display width of 10 with
    // a 7 pixel zero gives 74.
    return field->DisplayWidth() * fm.horizontalAdvance(QLatin1Char('0')) + 4;
}

// FWidth counts only while FWidthAssigned is set. Otherwise the width is worked out anew on each
// call and follows the field and the font.
int TColumnVo::Width() const
{
    return FWidthAssigned ? FWidth : DefaultWidth();
}

void TColumnVo::SetWidth(int Value)
{
    // -1 is the request to go back to the default width. It must be caught before the clamp, and
    // it leaves the weight in FInitWidth alone.
    if (Value == -1) {
        FWidthAssigned = false;
        BarChanged(true);
        return;
    }
    Value = ClampColumnWidthVo(Value, FMinWidth, FMaxWidth);
    TCustomDBGridVo* grid = Grid();
    // A width set from outside is the column's weight too; auto-fit's own writes are not.
    if (!grid || !grid->FInAutoFit)
        FInitWidth = Value;
    // Tested only after the weight is stored, so setting the width a column already got from
    // auto-fit still makes it the new weight.
    if (FWidthAssigned && FWidth == Value)
        return;
    // A width equal to the default is stored only once a width was stored (or while loading).
    const TDBGridColumnsVo* cols = Columns();
    // An open update of the collection counts as loading.
    const bool loading = cols && cols->UpdateCount() > 0;
    // With a default of 74, setting 74 on a column without a stored width stores nothing, and the
    // column goes on following its field and font.
    if (FWidthAssigned || loading || Value != DefaultWidth()) {
        FWidth = Value;
        FWidthAssigned = true;
    }
    BarChanged(true);
}

void TColumnVo::SetMaxWidth(int Value)
{
    Value = std::max(0, Value);
    if (FMaxWidth == Value)
        return;
    FMaxWidth = Value;
    // 0 means no maximum, hence the first test. A column that is too wide goes through SetWidth,
    // which outside auto-fit also renews its weight.
    if (FMaxWidth > 0 && Width() > FMaxWidth)
        SetWidth(FMaxWidth);
    else
        BarChanged(true);
}

void TColumnVo::SetMinWidth(int Value)
{
    Value = std::max(0, Value);
    if (FMinWidth == Value)
        return;
    FMinWidth = Value;
    // This applies to a default width as well: a column whose default is 40 gets a stored width
    // when the minimum becomes 50, and no longer follows its font.
    if (Width() < FMinWidth)
        SetWidth(FMinWidth);
    else
        BarChanged(true);
}

void TColumnVo::SetAutoFitColWidth(bool Value)
{
    if (FAutoFitColWidth == Value)
        return;
    FAutoFitColWidth = Value;
    // Auto-fit starts from the column's weight, not from the width it happens to have. A weight of
    // 0 means none was set yet.
    if (Value && FInitWidth > 0)
        SetWidth(FInitWidth);
    // Needed even after SetWidth, which returns without a notice when the width is unchanged.
    BarChanged(true);
}

void TColumnVo::SetHideDuplicates(bool Value)
{
    if (FHideDuplicates == Value)
        return;
    FHideDuplicates = Value;
    BarChanged(false);
}

void TColumnVo::OptimizeWidth()
{
    if (TCustomDBGridVo* grid = Grid())
        grid->OptimizeColsWidth({this}, -1, grid->Center()->ColWidthsOptimizationMaxWaitingTime);
}

void TColumnVo::RestoreDefaults()
{
    // FWidth keeps its old number, but Width() ignores it until a width is assigned again.
    FWidthAssigned = false;
    FColumnTitle->FShowImageAndText = false;
    TBaseColumnVo::RestoreDefaults();
}

void TColumnVo::Assign(const TPersistent* Source)
{
    TBaseColumnVo::Assign(Source);
    if (const auto* src = qobject_cast<const TColumnVo*>(Source)) {
        // The fields are written directly: SetWidth would clamp to this column's limits and
        // overwrite the weight.
        FAutoFitColWidth = src->FAutoFitColWidth;
        FHideDuplicates = src->FHideDuplicates;
        FInitWidth = src->FInitWidth;
        FMaxWidth = src->FMaxWidth;
        FMinWidth = src->FMinWidth;
        FWidth = src->FWidth;
        // Copied together with FWidth, so a source column on its default width gives a column that
        // follows its own default.
        FWidthAssigned = src->FWidthAssigned;
        FColumnTitle->FShowImageAndText = src->FColumnTitle->FShowImageAndText;
        FColumnTitle->FSortIndex = src->FColumnTitle->FSortIndex;
        FColumnTitle->FSortMarker = src->FColumnTitle->FSortMarker;
        OnAdvDrawDataCell = src->OnAdvDrawDataCell;
        OnCheckDrawRequiredState = src->OnCheckDrawRequiredState;
        OnGetHideDuplicatesValue = src->OnGetHideDuplicatesValue;
    }
}

// =================================================================================================
// TDBGridColumnsVo
// =================================================================================================

TDBGridColumnsVo::TDBGridColumnsVo(TCustomDBAxisGridVo* AGrid, TCollectionItemClass ItemClass, QObject* Owner)
    : TBaseColumnsVo(AGrid, ItemClass, Owner)
{
}

// The cast is unchecked: this collection must be created for a TCustomDBGridVo.
TCustomDBGridVo* TDBGridColumnsVo::Grid() const
{
    return static_cast<TCustomDBGridVo*>(TGridAxisBarsVo::Grid());
}

void TDBGridColumnsVo::Update(TCollectionItem* Item)
{
    if (FDetached)
        return;
    // No item means the collection changed as a whole. The sort list is rebuilt from the markers
    // and indexes stored meanwhile, before the base class handles the change.
    if (!Item)
        Grid()->RebuildSortMarkedColumns();
    TBaseColumnsVo::Update(Item);
}

// Drops the grid's and the collection's pointers to a leaving column before the base class is
// told. A detached collection must not touch the grid, so it only passes the notice on.
void TDBGridColumnsVo::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    if (FDetached) {
        TBaseColumnsVo::Notify(Item, Action);
        return;
    }
    if (Action != cnAdded) {
        // Only the address is safe here: a deleted item is half gone.
        const void* gone = Item;
        TColumnsVoList& list = Grid()->FSortMarkedColumns;
        for (int i = list.Count() - 1; i >= 0; --i)
            if (static_cast<const void*>(list.Items(i)) == gone)
                list.Delete(i);
        if (static_cast<const void*>(FFirstScrollVisibleColumn) == gone)
            FFirstScrollVisibleColumn = nullptr;
        if (static_cast<const void*>(FLastScrollVisibleColumn) == gone)
            FLastScrollVisibleColumn = nullptr;
        // The list of visible columns may still hold the leaving column, so it is marked out of
        // date as well.
        Grid()->FVisibleColumnsValid = false;
    }
    TBaseColumnsVo::Notify(Item, Action);
}

// Grid column numbers include the indicator columns in front. With an indicator offset of 1 and
// two frozen columns, the first frozen one is grid column 1 and the last is 1 + 2 - 1 = 2.
TColumnVo* TDBGridColumnsVo::FirstFrozenVisibleColumn() const
{
    const TCustomDBGridVo* grid = Grid();
    const int frozen = grid->FrozenColCount();
    return frozen > 0 ? grid->ColumnOfGridCol(grid->IndicatorOffset()) : nullptr;
}

TColumnVo* TDBGridColumnsVo::LastFrozenVisibleColumn() const
{
    const TCustomDBGridVo* grid = Grid();
    const int frozen = grid->FrozenColCount();
    return frozen > 0 ? grid->ColumnOfGridCol(grid->IndicatorOffset() + frozen - 1) : nullptr;
}

// Contra columns are numbered after the ordinary ones: with ColCount 8 and FullColCount 10 they
// are grid columns 8 and 9.
TColumnVo* TDBGridColumnsVo::FirstContraVisibleColumn() const
{
    const TCustomDBGridVo* grid = Grid();
    return grid->TCustomGridVo::ContraColCount() > 0 ? grid->ColumnOfGridCol(grid->ColCount()) : nullptr;
}

TColumnVo* TDBGridColumnsVo::LastContraVisibleColumn() const
{
    const TCustomDBGridVo* grid = Grid();
    return grid->TCustomGridVo::ContraColCount() > 0 ? grid->ColumnOfGridCol(grid->FullColCount() - 1) : nullptr;
}

TColumnVo* TDBGridColumnsVo::GetFirstTabColumn() const
{
    const TColumnsVoList& visible = Grid()->VisibleColumns();
    return visible.Count() > 0 ? visible.Items(0) : nullptr;
}

TColumnVo* TDBGridColumnsVo::GetLastTabColumn() const
{
    const TColumnsVoList& visible = Grid()->VisibleColumns();
    return visible.Count() > 0 ? visible.Items(visible.Count() - 1) : nullptr;
}

// Scales the running edges instead of each width, so rounding errors don't add up. Three columns
// of 10 scaled by 4/3 end at 40 in total; scaled one by one they would be 13 each, 39 in total.
// Limits applied by SetWidth can still change the sum.
void TDBGridColumnsVo::ScaleWidths(int M, int D)
{
    if (M == D || D == 0)
        return;
    // Inside the update SetWidth stores every width, even one equal to the column's default.
    BeginUpdate();
    int before = 0;
    for (int i = 0; i < Count(); ++i) {
        TColumnVo* col = Items(i);
        const int width = col->Width();
        col->SetWidth(MulDivVo(before + width, M, D) - MulDivVo(before, M, D));
        // Adds the old width, read before SetWidth changed it; the edges must stay in unscaled
        // units.
        before += width;
    }
    EndUpdate();
}

// Makes the present widths of the auto-fit columns their weights, so a later fit starts from the
// proportions now on screen.
void TDBGridColumnsVo::FixupAutoFitColWidths()
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->AutoFitColWidth())
            Items(i)->SetInitWidth(Items(i)->Width());
}

} // namespace vorlane
