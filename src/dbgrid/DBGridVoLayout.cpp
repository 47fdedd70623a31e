/*
 * The layout pass of the data grid: the indicator, the frozen, scrolling and contra columns and
 * their lengths, the multi-title tree, the title and data row heights and the record window.
 * It runs inside the axis layer's layout lock (painting is locked meanwhile) and ends with the
 * boundaries recomputed. A cell length includes its grid line: a column of Width w with
 * dgColLines is w + the line width long.
 */
#include "dbgrid/DBGridVo.h"

#include "common/VorlaneVCL.h"
#include "platform/db/DataSet.h"
#include "settings/VorlaneLangConsts.h"

#include <QFontMetrics>
#include <algorithm>

namespace vorlane {

namespace {

//! A scope in which length changes come from the layout, not from the user.
struct TLayoutScopeVo
{
    // Keeps the flag's former value instead of assuming false, so an inner scope that ends doesn't
    // clear the flag for an outer one, and an exception restores it too.
    explicit TLayoutScopeVo(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TLayoutScopeVo() { FFlag = FOld; }
    bool& FFlag;
    bool FOld;
};

} // namespace

// Columns are laid out before rows because multi-title heights depend on the column widths. The
// indicator offset comes first of all, as the column counts and lengths are built on it.
void TCustomDBGridVo::InternalLayout()
{
    TLayoutScopeVo scope(FInAutoFit);
    const TGridIndicatorOptionsVo ind = FIndicatorOptions;
    FIndicatorOffset = (FOptions.Contains(dgIndicator) || ind.Contains(gioShowRecNoVo)
                        || ind.Contains(gioShowRowselCheckboxesVo))
                           ? 1
                           : 0;
    TCustomDBAxisGridVo::InternalLayout();
    // The cached list of visible columns is dropped before LayoutColumns asks for it, so that
    // changes to the columns since the last pass are taken in.
    FVisibleColumnsValid = false;
    BeginUpdateBoundaries();
    try {
        LayoutColumns();
        LayoutRows();
    } catch (...) {
        // The begin and end calls must balance even when a step throws, for example from an
        // OnGetRowHeight handler; otherwise the boundary update would stay open.
        EndUpdateBoundaries();
        throw;
    }
    EndUpdateBoundaries();
}

void TCustomDBGridVo::LayoutFinished()
{
    TCustomDBAxisGridVo::LayoutFinished();
    // Scroll bars shown or hidden by the boundaries change the room for records.
    const int before = DataRowCount();
    // The boundaries are recomputed just when the number of data rows really changed, and once, so
    // rows and scroll bars can't chase each other in a loop.
    UpdateRowCount();
    if (DataRowCount() != before)
        UpdateBoundaries();
}

bool TCustomDBGridVo::ColumnsCustomizedOrActive() const
{
    return DataSetActive() || Columns()->State() == csCustomized;
}

// At least one visible column must remain to scroll: with five visible columns, four may be
// frozen. While the dataset is closed and the columns aren't customized any count passes, and
// LayoutColumns limits it later.
bool TCustomDBGridVo::CheckFrozenCols(int Value) const
{
    return !ColumnsCustomizedOrActive() || Value < VisibleColumns().Count();
}

void TCustomDBGridVo::SetFrozenCols(int Value)
{
    // A negative count is ignored silently, while one that is too large raises before the field is
    // touched, leaving the old value in force.
    if (Value < 0 || Value == FFrozenCols)
        return;
    if (!CheckFrozenCols(Value))
        throw EInvalidGridOperationVo(QStringLiteral("Frozen column count must be less than scrollable column count"));
    FFrozenCols = Value;
    LayoutChanged();
}

// Stores the wanted count, which may exceed what the columns allow. LayoutColumns works out the
// usable number on each pass, so the wish survives a time with few visible columns.
void TCustomDBGridVo::SetContraColCount(int Value)
{
    Value = std::max(0, Value);
    if (FContraColCount == Value)
        return;
    FContraColCount = Value;
    LayoutChanged();
}

// The value is added to the height of FRowLines text lines; with both at zero the font decides.
// Under dghFitRowHeightToText the layout overwrites both fields.
void TCustomDBGridVo::SetRowHeight(int Value)
{
    Value = std::max(0, Value);
    if (FRowHeight == Value)
        return;
    FRowHeight = Value;
    LayoutChanged();
}

void TCustomDBGridVo::SetRowLines(int Value)
{
    Value = std::max(0, Value);
    if (FRowLines == Value)
        return;
    FRowLines = Value;
    LayoutChanged();
}

void TCustomDBGridVo::SetRowSizingAllowed(bool Value)
{
    if (FRowSizingAllowed == Value)
        return;
    FRowSizingAllowed = Value;
    ApplyOptionsToCore();
}

// The width as laid out, without the grid line. A hidden or null column counts as 0, and the first
// visible one also carries FExtraFirstColumnWidth.
int TCustomDBGridVo::ColumnGridWidth(const TColumnVo* Column) const
{
    if (!Column || !Column->Visible())
        return 0;
    const TColumnsVoList& visible = VisibleColumns();
    const int extra = visible.Count() > 0 && visible.Items(0) == Column ? FExtraFirstColumnWidth : 0;
    return Column->Width() + extra;
}

// --- Columns -------------------------------------------------------------------------------------

int TCustomDBGridVo::CalcIndicatorWidth() const
{
    // The parts add up: 11 for the indicator itself, the record number area and the checkbox. With
    // dgIndicator and a number area of 20 the result is 31; a number area below 9 is taken as 11,
    // giving 22.
    if (FIndicatorOffset == 0)
        return 0;
    int width = FOptions.Contains(dgIndicator) ? 11 : 0;
    if (FOptionsVo.Contains(dghShowRecNo)) {
        TDataSet* ds = DataSet();
        const int records = ds && DataSetActive() ? ds->RecordCount() : 0;
        int numbers = const_cast<TCustomDBGridVo*>(this)->Center()->CalcIndicatorRowNumAreaWidth(
            const_cast<TCustomDBGridVo*>(this), records);
        if (!FOptions.Contains(dgIndicator))
            numbers += 2;
        width += numbers < 9 ? 11 : numbers;
    }
    if (FIndicatorOptions.Contains(gioShowRowselCheckboxesVo))
        width += QFontMetrics(font()).horizontalAdvance(QLatin1Char('0')) + 13;
    return std::max(width, 11);
}

// Translates the visible columns into the axis's frozen, fixed, scrolling and contra counts, then
// sets all cell lengths in one call. Six visible columns with an indicator, two frozen and one
// contra give fixed 3 and a column count of 6, contra column excluded.
void TCustomDBGridVo::LayoutColumns()
{
    const TColumnsVoList& visible = VisibleColumns();
    const int n = visible.Count();
    const int line = FOptions.Contains(dgColLines) ? GridLineWidth() : 0;
    FIndicatorWidth = CalcIndicatorWidth();

    int frozen = 0;
    int contra = 0;
    if (ColumnsCustomizedOrActive() && n > 0) {
        // The stored FFrozenCols may be larger than the columns now allow, so it is limited here
        // without being changed.
        frozen = std::clamp(FFrozenCols, 0, std::max(0, n - 1));
        const int after = n - frozen;
        // The axis keeps at least one scrolling column, so contra columns leave one behind.
        contra = std::min(FContraColCount, std::max(0, after - 1));
    }
    const int fixed = frozen + FIndicatorOffset;
    // The count stays above the fixed columns even when no column is visible: with just the
    // indicator, fixed is 1 and the count 2.
    const int colCount = std::max(fixed + 1, n + FIndicatorOffset - contra);
    // Frozen before fixed: the fixed cells that are frozen stay data cells, and the current
    // cell with them.
    TCustomGridVo::SetContraColCount(0);
    SetFrozenColCount(frozen);
    SetFixedColCount(fixed);
    SetColCount(colCount);
    TCustomGridVo::SetContraColCount(contra);

    TDBGridColumnsVo* cols = Columns();
    // The scrolling range lies between the frozen and contra columns. In the example of six it
    // runs from visible item 2 to item 4; with no columns both pointers become null.
    cols->FFirstScrollVisibleColumn = frozen < n - contra ? visible.Items(frozen) : nullptr;
    cols->FLastScrollVisibleColumn = n - contra - 1 >= frozen && n > 0 ? visible.Items(n - contra - 1) : nullptr;

    // Fitting comes before the lengths are gathered, so that the widths read below are the fitted
    // ones.
    if (FAutoFitColWidths)
        DoAutoFitColWidths();

    // Slots that get no visible column keep the default width, such as the placeholder column of
    // an empty grid.
    std::vector<int> lens(std::size_t(FullColCount()), DefaultColWidth());
    if (FIndicatorOffset > 0)
        lens[0] = FIndicatorWidth + line;
    for (int i = 0; i < n && i + FIndicatorOffset < int(lens.size()); ++i)
        lens[std::size_t(i + FIndicatorOffset)] = ColumnGridWidth(visible.Items(i)) + line;
    if (n == 0 && int(lens.size()) > FIndicatorOffset)
        lens[std::size_t(FIndicatorOffset)] = DefaultColWidth();
    HorzAxis()->SetCelLensRange(0, lens);
}

// --- Rows ----------------------------------------------------------------------------------------

int TCustomDBGridVo::CalcDefaultRowHeight()
{
    const QFontMetrics fm(font());
    const int h = fm.boundingRect(QStringLiteral("Wg")).height();
    const int l = fm.lineSpacing();
    int extra = Flat() ? 1 : 3;
    int height = 0;
    if (FRowHeight > 0 || FRowLines > 0)
        height = FRowHeight + FRowLines * l;
    else
        height = h + extra;
    if (FOptionsVo.Contains(dghFitRowHeightToText) && h > 0) {
        const TFittedRowHeightVo fit = FitRowHeightToTextVo(height, h, extra);
        height = fit.Height;
        FRowLines = fit.Lines;
        FRowHeight = extra;
    }
    // The handler sees the height without the grid line and may replace it. Word wrap is decided
    // afterwards, so it follows the handler's height, and the final minimum of 1 covers a handler
    // that returns zero or less.
    if (OnGetRowHeight)
        OnGetRowHeight(this, height);
    SetAllowWordWrap(Interlinear() + l < height);
    if (FOptions.Contains(dgRowLines))
        height += GridLineWidth();
    return std::max(1, height);
}

// Either the multi-title tree gives the height, or the tallest title font does unless TitleHeight
// or TitleLines is set. Two lines of 15 with a TitleHeight of 4 make 2 * 15 + 2 + 4 = 36, plus the
// grid line.
int TCustomDBGridVo::CalcTitleRowHeight()
{
    if (!FOptions.Contains(dgTitles))
        return 0;
    const int line = FOptions.Contains(dgRowLines) ? GridLineWidth() : 0;
    if (UseMultiTitle()) {
        // The tree is rebuilt on each pass, since its leaves hold column pointers, captions and
        // widths that may have changed.
        BuildMultiTitleTree();
        return std::max(1, FHeadTree.Root()->Height() + line);
    }
    int lineHeight = QFontMetrics(TitleFont()).lineSpacing();
    int height = 0;
    const TColumnsVoList& visible = VisibleColumns();
    for (int i = 0; i < visible.Count(); ++i) {
        const QFontMetrics fm(visible.Items(i)->Title()->Font());
        lineHeight = std::max(lineHeight, fm.lineSpacing());
        height = std::max(height, fm.boundingRect(QStringLiteral("Wg")).height() + Interlinear());
    }
    if (visible.Count() == 0)
        height = QFontMetrics(TitleFont()).boundingRect(QStringLiteral("Wg")).height() + Interlinear();
    if (TitleHeight() > 0 || TitleLines() > 0)
        height = TitleLines() * lineHeight + (TitleLines() > 0 ? 2 : 0) + TitleHeight();
    return height + line;
}

void TCustomDBGridVo::LayoutRows()
{
    FStdDefaultRowHeight = CalcDefaultRowHeight();
    FTitleRowHeight = CalcTitleRowHeight();
    // GetCellAreaType and DrawRecNoArea rely on this offset to tell data rows from titles, so it
    // must be current before the row count is updated.
    FTopDataOffset = (FOptions.Contains(dgTitles) ? 1 : 0) + SubTitleRowCount();
    SetDefaultRowHeight(FStdDefaultRowHeight);
    UpdateRowCount();
}

// --- Multi-titles --------------------------------------------------------------------------------

void TCustomDBGridVo::BuildMultiTitleTree()
{
    FHeadTree.Clear();
    const bool colLines = FOptions.Contains(dgColLines);
    const bool titleVLines = FTitleParams->VertLines();
    for (int i = 0; i < Columns()->Count(); ++i) {
        TColumnVo* col = Columns()->Items(i);
        // Width and vline together match the column's length on the axis for a one-pixel line. A
        // column of 64 becomes 64 + 1 with both kinds of line, 63 + 1 with title lines alone and
        // 65 + 0 with column lines alone. A hidden column starts at -1 or 0, so that its sum is 0
        // in each case.
        int width = col->Visible() ? ColumnGridWidth(col) : (colLines ? -1 : 0);
        int vline = 0;
        if (titleVLines) {
            vline = 1;
            if (!colLines)
                width -= 1;
        } else if (colLines) {
            width += 1;
        }
        // Reserves the same 16 pixels that LayoutTitleSortVo takes for the marker, so the caption
        // is wrapped in the room it will really have.
        const int windent = col->Title()->SortMarker() != smNoneVo ? 16 : 0;
        FHeadTree.AddLeaf(col->Title()->Caption(), col, width, 0, vline, windent);
    }
    FHeadTree.BuildGroups();
    const int margin = FTitleParams->FillStyle() == cfstSolidVo ? (Flat() ? 3 : 2) : 0;
    // Heights need the finished groups, because a group's caption wraps over its node's width.
    // Nodes with a column measure in that column's title font, the others in the grid's title
    // font.
    FHeadTree.CalcHeights(
        [this](const TDBGridMultiTitleNodeVo& Node, int Width) {
            const QFont f = Node.Column() ? Node.Column()->Title()->Font() : TitleFont();
            return CalcTextHeightVo(f, Node.Text(), Width, twWordBreakVo, this);
        },
        FTitleParams->VTitleMargin(), margin, FTitleParams->BorderInFillStyle());
}

} // namespace vorlane
