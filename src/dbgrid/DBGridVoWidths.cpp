/*
 * Column widths of the data grid: automatic fitting into the grid's width, the user's resizing
 * (widths, or weights while auto-fit is on) and best fit over the title and the records.
 * The arithmetic is DBGridVoAutoFit's; this file only maps columns to it and back.
 */
#include "dbgrid/DBGridVo.h"

#include "dbgrid/DBGridVoAutoFit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>

namespace vorlane {

namespace {

// Column widths change here in three ways. Auto-fit copies the visible columns into plain records,
// has the widths computed and writes them back; a user's resize is found by comparing the grid's
// widths with the columns' own and becomes a width or new weights; best fit measures titles and
// records. The copied records match the visible columns by index, so that list must stay the same
// until the results are written back. Flags and the layout lock keep ColWidthsChanged from
// answering changes that no user made.
std::vector<TAutoFitColumnVo> FitColumnsOf(const TColumnsVoList& Visible)
{
    std::vector<TAutoFitColumnVo> cols;
    cols.reserve(std::size_t(Visible.Count()));
    for (int i = 0; i < Visible.Count(); ++i) {
        const TColumnVo* c = Visible.Items(i);
        cols.push_back({c->AutoFitColWidth(), c->Width(), c->InitWidth(), c->MinWidth(), c->MaxWidth(), false});
    }
    return cols;
}

//! Puts a dataset's position and its controls back on every path of a scan.
class TDataSetScanGuardVo
{
public:
    // DataSet must not be null and must outlive the guard, which calls it again in the destructor.
    explicit TDataSetScanGuardVo(TDataSet* DataSet) : FDataSet(DataSet)
    {
        FDataSet->DisableControls();
        FBookmark = FDataSet->GetBookmark();
    }
    ~TDataSetScanGuardVo()
    {
        try {
            // With an empty bookmark or one no longer valid, the cursor stays where the scan left
            // it.
            if (!FBookmark.isEmpty() && FDataSet->BookmarkValid(FBookmark))
                FDataSet->GotoBookmark(FBookmark);
        } catch (...) {
            // The position could not be restored; the controls are enabled all the same.
        }
        FDataSet->EnableControls();
    }
    TDataSetScanGuardVo(const TDataSetScanGuardVo&) = delete;
    TDataSetScanGuardVo& operator=(const TDataSetScanGuardVo&) = delete;

private:
    TDataSet* FDataSet;
    TBookmark FBookmark;
};

} // namespace

void TCustomDBGridVo::SetAutoFitColWidths(bool Value)
{
    if (FAutoFitColWidths == Value)
        return;
    FAutoFitColWidths = Value;
    if (Value)
        Columns()->FixupAutoFitColWidths();
    LayoutChanged();
}

void TCustomDBGridVo::SetMinAutoFitWidth(int Value)
{
    // Clamped before the comparison, so a negative value while the minimum is already 0 causes no
    // new layout.
    Value = std::max(0, Value);
    if (FMinAutoFitWidth == Value)
        return;
    FMinAutoFitWidth = Value;
    LayoutChanged();
}

void TCustomDBGridVo::DoAutoFitColWidths()
{
    const TColumnsVoList& visible = VisibleColumns();
    if (visible.Count() == 0)
        return;
    const bool colLines = FOptions.Contains(dgColLines);
    int client = ClientRect().width();
    if (VertScrollBarIsShowing())
        client -= VertScrollBar()->ActualSize();
    // The minimum applies to the whole client width, indicator included. With a minimum of 600 and
    // a client of 500 the columns are fitted to 600 less the deductions and may reach past the
    // visible part.
    int available = std::max(FMinAutoFitWidth, client) - FIndicatorWidth;
    // Each visible column brings one line, and an indicator brings one more. Three columns with
    // one-pixel lines beside an indicator take 4 pixels.
    if (colLines)
        available -= visible.Count() * GridLineWidth() + (FIndicatorOffset > 0 ? GridLineWidth() : 0);
    available -= FExtraFirstColumnWidth;
    // The boundary line before the contra columns.
    if (TCustomGridVo::ContraColCount() > 0 && TCustomGridVo::Options().Contains(goContraVertBoundaryLineVo))
        available -= GridLineWidth();
    std::vector<TAutoFitColumnVo> cols = FitColumnsOf(visible);
    AutoFitColumnWidthsVo(cols, std::max(0, available));
    for (int i = 0; i < visible.Count(); ++i) {
        TColumnVo* c = visible.Items(i);
        // The range mark goes to each visible column, but a width is written only to columns that
        // take part in auto-fit and only when it differs.
        c->SetNotInWidthRange(cols[std::size_t(i)].NotInWidthRange);
        if (c->AutoFitColWidth() && c->Width() != cols[std::size_t(i)].Width)
            c->SetWidth(cols[std::size_t(i)].Width);
    }
}

void TCustomDBGridVo::ColWidthsChanged()
{
    TCustomDBAxisGridVo::ColWidthsChanged();
    // Differences seen during a fit, a running resize or a locked layout come from the grid itself
    // and must not be taken for the user's resizing.
    if (FInAutoFit || FInColWidthsChanged || LayoutLock() > 0 || !Columns() || Columns()->FDetached)
        return;
    const TColumnsVoList& visible = VisibleColumns();
    const int line = FOptions.Contains(dgColLines) ? GridLineWidth() : 0;
    int resized = -1;
    int oldWidth = 0;
    int newWidth = 0;
    for (int i = 0; i < visible.Count(); ++i) {
        const int gridCol = i + FIndicatorOffset;
        if (gridCol >= FullColCount())
            break;
        TColumnVo* c = visible.Items(i);
        const int extra = i == 0 ? FExtraFirstColumnWidth : 0;
        // Takes off what the grid's width holds beyond the column's own. A first column 121 wide
        // with a one-pixel line and an extra of 20 has 100 of its own.
        const int len = ColWidths(gridCol) - line - extra;
        if (len != c->Width()) {
            resized = i;
            oldWidth = c->Width();
            // A column dragged to nothing keeps one pixel. The search ends at the first
            // difference, so one call handles one resized column.
            newWidth = std::max(1, len);
            break;
        }
    }
    if (resized < 0)
        return;
    FInColWidthsChanged = true;
    // Lowers the flag on each way out, exceptions included. It stays up through LayoutChanged and
    // the event below, so a nested call of this method returns at the test above.
    struct TReset
    {
        bool& F;
        ~TReset() { F = false; }
    } reset{FInColWidthsChanged};
    TColumnVo* col = visible.Items(resized);
    // Under auto-fit a width is a result and would be overwritten by the next fit, so the drag is
    // turned into weights. A column outside auto-fit takes the width directly.
    if (!FAutoFitColWidths || !col->AutoFitColWidth()) {
        col->SetWidth(newWidth);
    } else {
        std::vector<TAutoFitColumnVo> cols = FitColumnsOf(visible);
        RedistributeWeightsAfterResizeVo(cols, resized, oldWidth, newWidth,
                                         FOptionsVo.Contains(dghResizeWholeRightPart));
        for (int i = 0; i < visible.Count(); ++i)
            visible.Items(i)->SetInitWidth(cols[std::size_t(i)].InitWidth);
    }
    LayoutChanged();
    if (OnColWidthsChanged)
        OnColWidthsChanged(this);
}

void TCustomDBGridVo::ScrollBarShowingChanged()
{
    TCustomDBAxisGridVo::ScrollBarShowingChanged();
    // A vertical scroll bar takes its size from the client width, so the columns have to be fitted
    // again.
    if (FAutoFitColWidths && LayoutLock() == 0)
        LayoutChanged();
}

// --- Best fit ------------------------------------------------------------------------------------

int TCustomDBGridVo::BestFitWidth(TColumnVo* Column) const
{
    if (!FOptions.Contains(dgTitles))
        return 0;
    const bool marked = Column->Title()->SortMarker() != smNoneVo;
    // A 50-pixel caption needs 5 + 50 + 4 = 59; with a marker 14 pixels wide it needs 14 + 9 + 50
    // + 4 = 77.
    int width = marked ? ActualStyle()->GetSortMarkerSize(FTitleParams->SortMarkerStyle()).width() + 3 + 6 : 5;
    QString text = Column->Title()->Caption();
    // Under a multi-title only the column's own leaf is measured, not the groups above it.
    if (UseMultiTitle())
        if (const TDBGridMultiTitleNodeVo* leaf = FHeadTree.LeafOfColumn(Column))
            text = leaf->Text();
    return width + QFontMetrics(Column->Title()->Font()).horizontalAdvance(text) + 4;
}

// Starts from the title widths and widens them record by record. A negative CheckRowCount sets no
// row limit, and a MaxWaitingTime of 0 or less sets no time limit. With an inactive dataset the
// titles alone decide.
void TCustomDBGridVo::OptimizeColsWidth(const QList<TColumnVo*>& ColumnsList, int CheckRowCount, int MaxWaitingTime)
{
    if (ColumnsList.isEmpty())
        return;
    QHash<TColumnVo*, int> widths;
    for (TColumnVo* c : ColumnsList)
        widths.insert(c, BestFitWidth(c));
    TDataSet* ds = DataSet();
    if (DataSetActive() && ds) {
        TDataSetScanGuardVo guard(ds);
        QElapsedTimer timer;
        timer.start();
        std::vector<QFontMetrics> metrics;
        for (TColumnVo* c : ColumnsList)
            metrics.emplace_back(c->Font());
        int count = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // Stays true only if each column has reached its maximum, when further records can
            // change nothing. A column without a maximum keeps the scan going.
            bool allAtMax = true;
            for (qsizetype k = 0; k < ColumnsList.size(); ++k) {
                TColumnVo* c = ColumnsList[k];
                // The reference stays valid because the loop inserts no keys; each column got its
                // entry before the scan.
                int& w = widths[c];
                if (c->MaxWidth() > 0 && w >= c->MaxWidth())
                    continue;
                allAtMax = false;
                // Left-aligned text of 40 pixels with a 16-pixel button needs 5 + 16 + 40 = 61.
                int need = c->Alignment() == taLeftJustify ? 5 : 6;
                if (c->AlwaysShowEditButton())
                    need += c->EditButtonsWidth();
                if (c->GetBarType() == ctCheckboxes)
                    need += 13;
                else
                    need += metrics[std::size_t(k)].horizontalAdvance(c->DisplayText());
                w = std::max(w, need);
            }
            ++count;
            // Tested after measuring, so even a CheckRowCount of 0 reads one record.
            if (allAtMax || (CheckRowCount >= 0 && count >= CheckRowCount)
                || (ds->IsSequenced() && count >= ds->RecordCount())
                || (MaxWaitingTime > 0 && timer.elapsed() >= MaxWaitingTime))
                break;
        }
    }
    // Seam: the footers widen their columns to their texts here.
    const bool lock = !FAutoFitColWidths;
    // Without auto-fit the new widths are set inside one layout bracket, which the catch block
    // also closes so that begin and end stay paired.
    if (lock)
        BeginLayout();
    try {
        for (TColumnVo* c : ColumnsList)
            c->SetWidth(ClampColumnWidthVo(widths.value(c), c->MinWidth(), c->MaxWidth()));
    } catch (...) {
        if (lock)
            EndLayout();
        throw;
    }
    if (lock)
        EndLayout();
}

// Collects the visible columns only; hidden ones keep their widths.
void TCustomDBGridVo::OptimizeAllColsWidth(int CheckRowCount, int MaxWaitingTime)
{
    QList<TColumnVo*> all;
    const TColumnsVoList& visible = VisibleColumns();
    for (int i = 0; i < visible.Count(); ++i)
        all.append(visible.Items(i));
    OptimizeColsWidth(all, CheckRowCount, MaxWaitingTime);
}

} // namespace vorlane
