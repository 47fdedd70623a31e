/*
 * The export walk of TDBGridVoExport: which columns and records an export covers for each
 * selection kind, the data cell parameters, the footer accumulators and their texts, and the
 * free functions that run one exporter per call.
 *
 * Invariants: the cursor and the dataset's controls come back on every path (the single-cell
 * export does not move the cursor at all); an accumulator only ever grows by values rounded to
 * four decimals, so the sums equal what a currency field would hold.
 */
#include "dbgridimpexp/DBGridVoImpExp.h"

#include <QApplication>
#include <QPalette>

#include "platform/core/Colors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Fields.h"

namespace vorlane {

// Walks a grid's columns and dataset rows and hands titles, data cells and footers to the
// exporter's write methods in document order. ExportToStream asks the source which selection
// applies, settles the columns, reads the footers, moves the cursor over the rows and finally
// writes the totals gathered on the way. The footer arrays are flat and indexed by footer row
// times column count plus column position, so FExpCols has to be settled before they are sized and
// must not change during the walk. One parameter object is refilled for each data cell.
void TDBGridVoExportSourceVo::SelectionRect(TBookmark& TopRow, TBookmark& BottomRow, int& LeftCol, int& RightCol) const
{
    TopRow = BottomRow = {};
    LeftCol = RightCol = FGrid ? FGrid->SelectedIndex() : -1;
}

// The bookmarks keep the order of the selection list, and that is the order in which the walk
// visits and writes the rows.
QList<TBookmark> TDBGridVoSelectionSourceVo::SelectedRows() const
{
    QList<TBookmark> rows;
    TBookmarkListVo* list = FSelection->Rows();
    for (int i = 0; i < list->Count(); ++i)
        rows.append(list->Items(i));
    return rows;
}

void TDBGridVoSelectionSourceVo::SelectionRect(TBookmark& TopRow, TBookmark& BottomRow, int& LeftCol,
                                               int& RightCol) const
{
    TDBGridVoSelectionRect* rect = FSelection->Rect();
    TopRow = rect->TopRow();
    BottomRow = rect->BottomRow();
    const TColumnsVoList& visible = FGrid->VisibleColumns();
    // The rectangle counts positions among visible columns, while callers need indexes in the full
    // collection. With the second of three columns hidden, visible position 1 becomes index 2. A
    // position out of range becomes -1.
    const auto index = [&](int Pos) { return Pos >= 0 && Pos < visible.Count() ? visible.Items(Pos)->Index() : -1; };
    LeftCol = index(rect->LeftCol());
    RightCol = index(rect->RightCol());
}

QList<TColumnVo*> TDBGridVoSelectionSourceVo::SelectedColumns() const
{
    QList<TColumnVo*> columns;
    TDBGridVoSelectionCols* list = FSelection->Columns();
    for (int i = 0; i < list->Count(); ++i)
        columns.append(list->Items(i));
    return columns;
}

QList<TColumnVo*> DBGridVoVisibleColumnsBetween(TCustomDBGridVo* Grid, int Left, int Right)
{
    QList<TColumnVo*> list;
    TDBGridColumnsVo* all = Grid->Columns();
    // Both ends are inclusive and hidden columns in between are skipped. A negative Left starts at
    // 0, while a Right of -1 gives an empty list.
    for (int i = std::max(0, Left); i <= Right && i < all->Count(); ++i) {
        auto* column = static_cast<TColumnVo*>(all->Items(i));
        if (column->Visible())
            list.append(column);
    }
    return list;
}

// -------------------------------------------------------------------------------------------------

TDBGridVoExport::TDBGridVoExport() = default;
TDBGridVoExport::~TDBGridVoExport() = default;

// Without a source already in place, a plain one is created on first use from the grid held at
// that moment, so the grid has to be set before this is called.
IDBGridVoExportSourceVo* TDBGridVoExport::Source()
{
    if (!FSource)
        FSource = std::make_unique<TDBGridVoExportSourceVo>(FDBGridVo);
    return FSource.get();
}

TDataSet* TDBGridVoExport::DataSet() const
{
    return FDBGridVo ? FDBGridVo->DataSet() : nullptr;
}

TColor TDBGridVoExport::ResolveColor(TColor Color) const
{
    return FDBGridVo ? ColorToRGB(Color, FDBGridVo->palette()) : ColorToRGB(Color);
}

// Returns six upper-case hex digits, red first, with clNone written as black. The one-entry cache
// is keyed by the colour as passed in, before system colours are resolved against the palette.
QString TDBGridVoExport::ColorCode(TColor Color) const
{
    if (Color == clNone)
        return QStringLiteral("000000");
    // Cells mostly repeat the colour of the cell before.
    if (FLastCodeValid && Color == FLastCodeColor)
        return FLastCode;
    const quint32 rgb = quint32(ResolveColor(Color));
    const auto hex2 = [](quint32 v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    // Red sits in the low byte of the value, so the bytes are written from low to high: 0xFF8040
    // becomes "4080FF".
    FLastCode = hex2(rgb) + hex2(rgb >> 8) + hex2(rgb >> 16);
    FLastCodeColor = Color;
    FLastCodeValid = true;
    return FLastCode;
}

int TDBGridVoExport::FontPoints(const QFont& Font) const
{
    if (Font.pointSize() > 0)
        return Font.pointSize();
    // A font sized in pixels has no point size and is converted through the grid's resolution: 16
    // pixels at 96 dpi make 12 points. If neither size is usable the result is 8.
    const int dpi = FDBGridVo ? FDBGridVo->logicalDpiY() : 96;
    return Font.pixelSize() > 0 && dpi > 0 ? qRound(Font.pixelSize() * 72.0 / dpi) : 8;
}

std::vector<const TDBGridMultiTitleNodeVo*> TDBGridVoExport::MultiTitleLeaves(const QList<TColumnVo*>& Columns) const
{
    std::vector<const TDBGridMultiTitleNodeVo*> leaves;
    if (!FDBGridVo || !FDBGridVo->UseMultiTitle())
        return leaves;
    for (TColumnVo* column : Columns) {
        const TDBGridMultiTitleNodeVo* leaf = FDBGridVo->HeadTree().LeafOfColumn(column);
        // One column without a leaf empties the whole result, so a non-empty list has exactly one
        // leaf per column, in the same order.
        if (!leaf)
            return {};
        leaves.push_back(leaf);
    }
    return leaves;
}

void TDBGridVoExport::ExportToFile(const QString& FileName, bool IsExportAll)
{
    SaveToFileSafely(FileName, [&](TStream& Stream) { ExportToStream(&Stream, IsExportAll); });
}

// --- The walk ------------------------------------------------------------------------------------

void TDBGridVoExport::ExportToStream(TStream* AStream, bool IsExportAll)
{
    FStream = AStream;
    if (!FDBGridVo)
        return;
    // IsExportAll overrides the selection. With no selection only the current cell is exported,
    // and none of the title and footer work below takes place.
    const TDBGridVoSelectionType kind = IsExportAll ? gstAll : Source()->SelectionType();
    if (kind == gstNon) {
        ExportCurrentCell();
        return;
    }
    FillExportColumns(kind);
    // The looks are values copied from the columns, so they are dropped here to pick up changes
    // made since an earlier export.
    FLooks.clear();
    TDataSet* ds = DataSet();
    const int footerRows = Source()->FooterRowCount();
    const int cols = int(FExpCols.size());
    // Totals start from zero for each export. With three columns, footer row 1 at position 2 uses
    // element 5 in all three arrays.
    FFooterValues.assign(size_t(footerRows) * size_t(cols), Currency());
    FFooterCache.assign(size_t(footerRows) * size_t(cols), {});
    FFooterUsed.assign(size_t(footerRows) * size_t(cols), 0);
    // UsedFooter answers whether the cell has a footer and fills its cache entry, so the source is
    // not asked again for each row.
    for (int r = 0; r < footerRows; ++r)
        for (int p = 0; p < cols; ++p)
            FFooterUsed[size_t(r * cols + p)] = Source()->UsedFooter(FExpCols[p], r,
                                                                     FFooterCache[size_t(r * cols + p)]);
    {
        // The state is remembered once so that the restore below undoes exactly what was done
        // here, even if the dataset is closed during the walk.
        const bool active = ds && ds->Active();
        if (active) {
            ds->DisableControls();
            FDBGridVo->SaveBookmark();
        }
        // Runs when the block ends, also when a write throws. The position comes back before the
        // controls are enabled, so they do not follow the cursor's return.
        TScopeExitVo restore([&] {
            if (active) {
                FDBGridVo->RestoreBookmark();
                ds->EnableControls();
            }
        });
        // Titles and footers are written even if the dataset is inactive; only the rows are left
        // out.
        BeginDocument();
        if (FDBGridVo->Options().Contains(dgTitles))
            WriteTitleRow(FExpCols);
        if (active)
            WalkRows(kind);
        for (int r = 0; r < footerRows; ++r)
            WriteFooterRow(FExpCols, r);
    }
    // Reached after the cursor is back, and only if the walk and the footers raised nothing.
    EndDocument();
}

void TDBGridVoExport::FillExportColumns(TDBGridVoSelectionType Kind)
{
    // A list that already holds columns is kept as it is, whatever Kind asks for.
    if (!FExpCols.isEmpty())
        return;
    const TColumnsVoList& visible = FDBGridVo->VisibleColumns();
    if (Kind == gstColumns) {
        FExpCols = Source()->SelectedColumns();
    } else if (Kind == gstRectangle) {
        TBookmark top, bottom;
        int left = 0, right = -1;
        Source()->SelectionRect(top, bottom, left, right);
        FExpCols = DBGridVoVisibleColumnsBetween(FDBGridVo, left, right);
    } else {
        // A selection of records restricts the rows only, so it takes all visible columns just as
        // a full export does.
        for (int i = 0; i < visible.Count(); ++i)
            FExpCols.append(visible.Items(i));
    }
}

// Rows are both written and added to the footers while the cursor stands on them, so totals cover
// exactly the exported rows. Column selections and full exports share the default branch.
void TDBGridVoExport::WalkRows(TDBGridVoSelectionType Kind)
{
    TDataSet* ds = DataSet();
    switch (Kind) {
    case gstRecordBookmarks:
        for (const TBookmark& bm : Source()->SelectedRows()) {
            ds->GotoBookmark(bm);
            AddFooterValues();
            WriteDataRow(FExpCols);
        }
        break;
    case gstRectangle: {
        TBookmark top, bottom;
        int left = 0, right = 0;
        Source()->SelectionRect(top, bottom, left, right);
        ds->GotoBookmark(top);
        // The row is written before its bookmark is compared, so the bottom row is included and a
        // rectangle with equal top and bottom gives one row. Eof ends the loop if the bottom
        // bookmark is not met.
        while (true) {
            WriteDataRow(FExpCols);
            AddFooterValues();
            if (ds->CompareBookmarks(ds->GetBookmark(), bottom) == 0)
                break;
            ds->Next();
            if (ds->Eof())
                break;
        }
        break;
    }
    default: WalkFromFirst(); break;
    }
}

void TDBGridVoExport::WalkFromFirst()
{
    TDataSet* ds = DataSet();
    const int count = ds->RecordCount();
    ds->First();
    while (!ds->Eof()) {
        WriteDataRow(FExpCols);
        AddFooterValues();
        // A sequenced dataset stops on its last counted row without stepping past it: with a count
        // of 3, the loop ends once record 3 is written. Other datasets rely on Eof alone.
        if (ds->IsSequenced() && ds->RecNo() >= count)
            break;
        ds->Next();
    }
}

// Writes a document holding one data cell, without titles or footers. If there is no open dataset,
// record or selected column, it returns before BeginDocument and nothing is written. Since the
// cursor stays put, only the controls need restoring.
void TDBGridVoExport::ExportCurrentCell()
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    TColumnVo* column = FDBGridVo->SelectedColumn();
    if (!column)
        return;
    // Being a separate list from FExpCols, it makes WriteDataRow read the column's look directly
    // and leave the cached looks alone.
    const QList<TColumnVo*> list{column};
    ds->DisableControls();
    TScopeExitVo enable([ds] { ds->EnableControls(); });
    BeginDocument();
    WriteDataRow(list);
    EndDocument();
}

// --- Data cells ----------------------------------------------------------------------------------

TDBGridVoExport::TColumnLookVo TDBGridVoExport::ColumnLook(TColumnVo* Column)
{
    return {Column->Font(), Column->Color(), Column->Alignment(), Column->GetBarType()};
}

void TDBGridVoExport::WriteDataRow(const QList<TColumnVo*>& Columns)
{
    // A column's font, colour, alignment and kind stay the same for the whole walk: they are
    // read once for the export columns.
    if (&Columns == &FExpCols && FLooks.size() != size_t(FExpCols.size())) {
        FLooks.clear();
        for (TColumnVo* column : FExpCols)
            FLooks.push_back(ColumnLook(column));
    }
    TColCellParamsVo& params = FColCellParamsVo.Params;
    for (int i = 0; i < Columns.size(); ++i) {
        TColumnVo* column = Columns[i];
        // The cache is chosen by the identity of the list, not its contents: an equal copy of
        // FExpCols would still read each look from the column.
        const TColumnLookVo look = &Columns == &FExpCols ? FLooks[size_t(i)] : ColumnLook(column);
        // Field by field: a fresh parameter object would build a default font per cell.
        params.Row = params.Col = -1;
        // The parameter object outlives the cell, so whatever an event handler changed for the
        // previous cell has to be set again here before the handlers run.
        params.State = TGridDrawState();
        params.Font = look.Font;
        params.Background = look.Color;
        params.Alignment = look.Alignment;
        // Image index and checkbox state are asked for only in columns of the matching kind; the
        // others get -1 and unchecked.
        params.ImageIndex = look.Type == ctKeyImageList ? column->GetImageIndex() : -1;
        params.Text = column->DisplayText();
        params.CheckboxState = look.Type == ctCheckboxes ? column->CheckboxState() : Qt::Unchecked;
        params.ReadOnly = false;
        params.TextEditing = true;
        params.TextIsLink = params.ImageIsLink = false;
        FColCellParamsVo.FontColor = clWindowText;
        if (FDBGridVo->OnGetCellParams)
            FDBGridVo->OnGetCellParams(FDBGridVo, column, params.Font, FColCellParamsVo.FontColor, params.Background,
                                       params.State);
        // The column's handler runs after the grid's, so it sees the grid's changes and has the
        // last word on the cell.
        if (column->OnGetCellParams)
            column->OnGetCellParams(column, false, params);
        WriteValueCell(column, FColCellParamsVo);
    }
}

// --- Footers -------------------------------------------------------------------------------------

TField* TDBGridVoExport::FooterField(TColumnVo* Column, const TDBGridVoExportFooterVo& Footer) const
{
    TDataSet* ds = DataSet();
    if (!ds)
        return nullptr;
    // A footer's own field name wins over the column's, which lets a footer total a field other
    // than the one displayed above it. Callers have to handle a null result.
    const QString name = Footer.FieldName.isEmpty() ? Column->FieldName() : Footer.FieldName;
    return name.isEmpty() ? nullptr : ds->FindField(name);
}

void TDBGridVoExport::AddFooterValues()
{
    const int cols = int(FExpCols.size());
    // The remainder by the column count recovers the column from the flat index. With no columns
    // the cache is empty, so the division is not reached.
    for (size_t i = 0; i < FFooterCache.size(); ++i) {
        const TDBGridVoExportFooterVo& footer = FFooterCache[i];
        if (!FFooterUsed[i] || (footer.ValueType != fvtSum && footer.ValueType != fvtCount))
            continue;
        TField* field = FooterField(FExpCols[int(i) % cols], footer);
        if (!field)
            continue;
        // A count grows for each row, even where the field is null, but still needs a field that
        // can be found. A sum skips nulls and rounds each value as it is added: three times
        // 1.00004 gives 3.0000, not 3.0001.
        if (footer.ValueType == fvtCount)
            FFooterValues[i] += Currency::FromInt64(1);
        else if (!field->IsNull())
            FFooterValues[i] += Currency::FromDouble(field->AsFloat());
    }
}

void TDBGridVoExport::WriteFooterRow(const QList<TColumnVo*>& Columns, int Row)
{
    // The walk hands in the export columns, whose footers were read once before the rows.
    const int cols = int(Columns.size());
    for (int p = 0; p < cols; ++p) {
        // This index matches the stored arrays only while Columns has as many entries as FExpCols.
        const size_t i = size_t(Row * cols + p);
        const bool used = i < FFooterUsed.size() && FFooterUsed[i];
        // A position without a footer still gets a cell, with default looks and empty text, so
        // each footer row has one cell per column.
        const TDBGridVoExportFooterVo footer = used ? FFooterCache[i] : TDBGridVoExportFooterVo();
        QString text;
        // Sums and counts come from the exported rows; texts of other footer kinds are taken from
        // the source as they are.
        if (used)
            text = footer.ValueType == fvtSum || footer.ValueType == fvtCount
                       ? FormatFooterValue(Row, p)
                       : Source()->GetFooterValue(Row, Columns[p]);
        WriteFooterValueCell(p, Row, text, footer.Alignment, footer.Color, footer.Font, footer.FontColor, Columns[p]);
    }
}

QString TDBGridVoExport::FormatFooterValue(int Row, int Pos)
{
    const int cols = int(FExpCols.size());
    const size_t i = size_t(Row * cols + Pos);
    // Pos is checked on its own because an index past the row's end can still be inside the
    // arrays: with three columns, row 0 at position 3 would read the first footer of row 1.
    if (Pos < 0 || Pos >= cols || i >= FFooterCache.size() || !FFooterUsed[i])
        return {};
    const TDBGridVoExportFooterVo& footer = FFooterCache[i];
    const Currency value = FFooterValues[i];
    // A count is formatted without looking at the field, so the field's type and display format do
    // not affect it.
    if (footer.ValueType == fvtCount)
        return footer.DisplayFormat.isEmpty() ? FloatToStr(value.ToDouble())
                                              : FormatFloat(footer.DisplayFormat, value.ToDouble());
    if (footer.ValueType != fvtSum)
        return {};
    TField* field = FooterField(FExpCols[Pos], footer);
    if (!field)
        return {};
    // The footer's format comes first, then the numeric field's own; only when both are empty does
    // the field type below decide the form.
    QString format = footer.DisplayFormat;
    if (format.isEmpty())
        if (auto* numeric = dynamic_cast<TNumericField*>(field))
            format = numeric->DisplayFormat();
    const int currDecimals = FormatSettings().CurrencyDecimals;
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
        // Whole-number fields are shown without decimals unless a format asks for them.
        return format.isEmpty() ? QString::number(qRound64(value.ToDouble())) : FormatFloat(format, value.ToDouble());
    case ftFloat:
    case ftCurrency: {
        if (!format.isEmpty())
            return FormatFloat(format, value.ToDouble());
        auto* f = dynamic_cast<TFloatField*>(field);
        // Either the data type or the field's currency flag selects the currency form. Otherwise
        // the field's precision sets the number of digits, or 15 when the field is not a
        // TFloatField.
        const bool curr = field->DataType() == ftCurrency || (f && f->IsCurrency());
        return curr ? FloatToStrF(value.ToDouble(), ffCurrency, 15, currDecimals)
                    : FloatToStrF(value.ToDouble(), ffGeneral, f ? f->Precision() : 15, 0);
    }
    case ftBCD:
    case ftFMTBcd: {
        // The decimal types are formatted from the Currency value itself, without passing through
        // a double.
        if (!format.isEmpty())
            return FormatCurr(format, value);
        bool curr = false;
        if (auto* b = dynamic_cast<TBCDField*>(field))
            curr = b->IsCurrency();
        else if (auto* fb = dynamic_cast<TFMTBCDField*>(field))
            curr = fb->IsCurrency();
        return curr ? CurrToStrF(value, ffCurrency, currDecimals) : CurrToStrF(value, ffGeneral, 0);
    }
    // Sums over any other field type give an empty text, although values were accumulated for
    // them.
    default: return {};
    }
}

// --- Free functions ------------------------------------------------------------------------------

void ExportGridToStream(const TDBGridVoExportClass& ExpClass, TCustomDBGridVo* Grid, TStream* Stream, bool IsExportAll)
{
    // Each call makes its own exporter, so columns, totals and cached looks start fresh. The grid
    // has to be set before the export starts, because ExportToStream writes nothing without one.
    std::unique_ptr<TDBGridVoExport> exporter = ExpClass();
    exporter->SetDBGridVo(Grid);
    exporter->ExportToStream(Stream, IsExportAll);
}

void ExportGridToFile(const TDBGridVoExportClass& ExpClass, TCustomDBGridVo* Grid, const QString& FileName,
                      bool IsExportAll)
{
    // The exporter is released on return, also when the export throws.
    std::unique_ptr<TDBGridVoExport> exporter = ExpClass();
    exporter->SetDBGridVo(Grid);
    exporter->ExportToFile(FileName, IsExportAll);
}

} // namespace vorlane
