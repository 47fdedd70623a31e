/*
 * TBaseGridPrintServiceVo: the layout pass (scale, page breaks, before/after text heights), the
 * print pass (pages in row-page order, cells column by column), cell lines with their colour
 * schema and corner rule, and the rich texts that flow before and after the grid.
 */
#include "print/PrintUtilsVo.h"

#include "common/RtfDocumentVo.h"
#include "drivers/DynVarsVo.h"
#include "print/PrViewVo.h"
#include "print/PrintDialogsVo.h"
#include "print/PrintPageSetupDialogVo.h"
#include "print/PrintRichTextVo.h"

#include <QPainter>
#include <algorithm>
#include <numeric>

namespace vorlane {
namespace {

int Luminance(TColor Color)
{
    const QColor c = ColorToQColor(Color);
    return 77 * c.red() + 150 * c.green() + 29 * c.blue();
}

qint64 Sum(const std::vector<int>& Lens)
{
    return std::accumulate(Lens.begin(), Lens.end(), qint64(0));
}

} // namespace

TBaseGridPrintServiceVo::TBaseGridPrintServiceVo(QObject* AOwner) : TBasePrintServiceComponentVo(AOwner) { }

TBaseGridPrintServiceVo::~TBaseGridPrintServiceVo() = default;

// --- Layout pass ------------------------------------------------------------------------------

void TBaseGridPrintServiceVo::PrepareLayout()
{
    InitPrinterMetrics();
    FBeforeGridFullHeight = FBeforeGridOnPageHeight = 0;
    FAfterGridFullHeight = FAfterGridOnPageHeight = 0;
    FExtraPageCount = 0;
    FPrintPageMode = ppdmLayoutDataVo;
    InitColWidthsAndRowHeights();
    if (FScalingMode == smAdjustToScaleVo && FScale != 100)
        FPrintDataScale = FScale;
    else if (FScalingMode == smFitToPagesVo)
        CalcFitToPagesScale(FFitToPagesTall, FFitToPagesWide);
    else
        FPrintDataScale = 100;
    InitPageMapping();
    CalcPageLayout();
    FPrintPageMode = ppdmPrintDataVo;
    InitMacroValues();
}

std::vector<int> TBaseGridPrintServiceVo::PageStarts(const std::vector<int>& Lens, qint64 FirstLen, qint64 PageLen)
{
    std::vector<int> starts{0};
    const int n = int(Lens.size());
    qint64 sum = 0;
    qint64 available = FirstLen;
    for (int i = 0; i < n; ++i) {
        const int len = Lens[std::size_t(i)];
        if (i > starts.back() && sum + len > available) {
            starts.push_back(i);
            sum = 0;
            available = PageLen;
        }
        sum += len;
        // A cell longer than a page stays alone on its page; the next page starts after it.
        if (i == starts.back() && sum > available && i + 1 < n) {
            starts.push_back(i + 1);
            sum = 0;
            available = PageLen;
        }
    }
    return starts;
}

void TBaseGridPrintServiceVo::CalcTextBlocksHeight()
{
    const int savedExtra = FExtraPageCount;
    const TPrintPageDataMode savedMode = FPrintPageMode;
    const int savedScale = FPrintDataScale;
    FPrintPageMode = ppdmLayoutDataVo;
    FPrintDataScale = 100;
    InitPageMapping();
    FAfterGridOnPageHeight = 0;
    ProcessDataBeforeGrid();
    ProcessDataAfterGrid();
    FBeforeGridOnPageHeight = FAfterGridOnPageHeight = 0;
    FExtraPageCount = savedExtra;
    FPrintPageMode = savedMode;
    FPrintDataScale = savedScale;
}

void TBaseGridPrintServiceVo::CalcFitToPagesScale(int PagesTall, int PagesWide)
{
    CalcTextBlocksHeight();
    // The largest scale at most 100 whose greedy paging needs no more than Pages pages; an empty
    // grid prints at 100 % and no scale goes below 1.
    const auto fit = [](const std::vector<int>& lens, int pages, qint64 dataLen, qint64 extra) {
        const qint64 total = Sum(lens) + extra;
        if (total <= 0 || dataLen <= 0)
            return 100;
        int s = int(std::clamp<qint64>(qint64(pages) * dataLen * 100 / total, 1, 100));
        while (s > 1) {
            const qint64 pageLen = dataLen * 100 / s;
            if (qint64(PageStarts(lens, pageLen, pageLen).size()) <= pages)
                break;
            --s;
        }
        return s;
    };
    const int tall = fit(RowHeights, std::max(1, PagesTall), FPhysDataPrintRec.height(),
                         qint64(FBeforeGridFullHeight) + FAfterGridFullHeight);
    const int wide = fit(ColWidths, std::max(1, PagesWide), FPhysDataPrintRec.width(), 0);
    FPrintDataScale = std::min(tall, wide);
}

void TBaseGridPrintServiceVo::CalcPageLayout()
{
    InitPageMapping();
    const qint64 pageW = FLogDataPrintRec.width();
    const qint64 pageH = FLogDataPrintRec.height();
    PageStartCols = PageStarts(ColWidths, pageW, pageW);
    FColsPageCount = int(PageStartCols.size());
    ProcessDataBeforeGrid();
    qint64 first = pageH - FBeforeGridOnPageHeight;
    FGridOnNewPage = FBeforeGridOnPageHeight > 0 && !RowHeights.empty() && RowHeights.front() > first;
    if (FGridOnNewPage) {
        ++FExtraPageCount;
        first = pageH;
    }
    PageStartRows = PageStarts(RowHeights, first, pageH);
    FRowsPageCount = int(PageStartRows.size());
    const qint64 lastRows = std::accumulate(
        RowHeights.begin() + std::min<std::size_t>(RowHeights.size(), std::size_t(PageStartRows.back())),
        RowHeights.end(), qint64(0));
    const bool gridBelowText = FRowsPageCount == 1 && !FGridOnNewPage;
    FAfterGridOnPageHeight = int(lastRows + (gridBelowText ? FBeforeGridOnPageHeight : 0));
    ProcessDataAfterGrid();
    FPageCount = FRowsPageCount * FColsPageCount + FExtraPageCount;
    ResetPageMapping();
}

// --- Print pass -------------------------------------------------------------------------------

void TBaseGridPrintServiceVo::PrintPages()
{
    PrintAllPages();
}

void TBaseGridPrintServiceVo::NextContentPage()
{
    StartNextPage();
    PrintColontitles();
    BeginPageContent();
}

void TBaseGridPrintServiceVo::PrintAllPages()
{
    FExtraPageCount = 0;
    PrintColontitles();
    BeginPageContent();
    ProcessDataBeforeGrid();
    if (FGridOnNewPage) {
        NextContentPage();
        ++FExtraPageCount;
        FBeforeGridOnPageHeight = 0;
    }
    for (int rowPage = 0; rowPage < FRowsPageCount; ++rowPage) {
        for (int colPage = 0; colPage < FColsPageCount; ++colPage) {
            if (rowPage > 0 || colPage > 0) {
                NextContentPage();
                FBeforeGridOnPageHeight = 0;
            }
            SetPageRange(rowPage, colPage);
            PrintGridPart();
        }
    }
    ProcessDataAfterGrid();
}

void TBaseGridPrintServiceVo::SetPageRange(int RowPage, int ColPage)
{
    const auto range = [](const std::vector<int>& starts, int page, std::size_t count, int& from, int& to) {
        from = starts[std::size_t(page)];
        to = std::size_t(page + 1) < starts.size() ? starts[std::size_t(page) + 1] - 1 : int(count) - 1;
    };
    range(PageStartCols, ColPage, ColWidths.size(), FPageStartCol, FPageFinishCol);
    range(PageStartRows, RowPage, RowHeights.size(), FPageStartRow, FPageFinishRow);
}

void TBaseGridPrintServiceVo::InitPageMapping()
{
    TBasePrintServiceComponentVo::InitPageMapping();
    if (QPainter* canvas = Canvas()) {
        QPen pen = canvas->pen();
        pen.setWidth(FPenW);
        canvas->setPen(pen);
        canvas->setBrush(Qt::white);
    }
    FPageDrawenCells.clear();
}

void TBaseGridPrintServiceVo::PrintGridPart()
{
    const auto origins = [](const std::vector<int>& lens, int from, int to, std::vector<int>& out) {
        out.assign(1, 0);
        for (int i = from; i <= to; ++i)
            out.push_back(out.back() + lens[std::size_t(i)]);
    };
    origins(ColWidths, FPageStartCol, FPageFinishCol, FColX);
    origins(RowHeights, FPageStartRow, FPageFinishRow, FRowY);
    const int top = std::max(0, FBeforeGridOnPageHeight);
    FGridLogRect = QRect(0, top, FColX.back(), FRowY.back());
    FAfterGridOnPageHeight = FGridLogRect.y() + FGridLogRect.height();
    if (FColX.size() < 2 || FRowY.size() < 2)
        return;
    QPainter* canvas = Canvas();
    canvas->save();
    canvas->setClipRect(CalcGridClipRect(FGridLogRect));
    PrintGridCells();
    canvas->restore();
    for (int col = FPageStartCol; col <= FPageFinishCol; ++col)
        PrintCellOpeningLines(col, FPageStartRow, PageCellRect(col, FPageStartRow), true, col == FPageStartCol);
    for (int row = FPageStartRow + 1; row <= FPageFinishRow; ++row)
        PrintCellOpeningLines(FPageStartCol, row, PageCellRect(FPageStartCol, row), false, true);
}

QRect TBaseGridPrintServiceVo::CalcGridClipRect(const QRect& GridRect)
{
    return GridRect;
}

QRect TBaseGridPrintServiceVo::PageCellRect(int ACol, int ARow) const
{
    const std::size_t c = std::size_t(ACol - FPageStartCol);
    const std::size_t r = std::size_t(ARow - FPageStartRow);
    return QRect(FGridLogRect.x() + FColX[c], FGridLogRect.y() + FRowY[r], FColX[c + 1] - FColX[c],
                 FRowY[r + 1] - FRowY[r]);
}

void TBaseGridPrintServiceVo::PrintGridCells()
{
    for (int col = FPageStartCol; col <= FPageFinishCol; ++col)
        for (int row = FPageStartRow; row <= FPageFinishRow; ++row)
            PrintCell(col, row, PageCellRect(col, row));
}

void TBaseGridPrintServiceVo::PrintCell(int ACol, int ARow, const QRect& ARect)
{
    QRect rect = ARect;
    PrintCellClosingLines(ACol, ARow, rect);
    PrintCellData(ACol, ARow, rect);
}

void TBaseGridPrintServiceVo::PrintCellData(int, int, const QRect&) { }

bool TBaseGridPrintServiceVo::IsCellDrawn(int ACol, int ARow) const
{
    return FPageDrawenCells.count((qint64(ACol) << 32) | quint32(ARow)) > 0;
}

void TBaseGridPrintServiceVo::MarkCellDrawn(int ACol, int ARow)
{
    FPageDrawenCells.insert((qint64(ACol) << 32) | quint32(ARow));
}

// --- Cell lines -------------------------------------------------------------------------------

void TBaseGridPrintServiceVo::GetCellLineParams(int, int, TCellSideVo, bool& HasLine, int& LineWidth, TColor& LineColor)
{
    HasLine = false;
    LineWidth = FPenW;
    LineColor = clBlack;
}

void TBaseGridPrintServiceVo::PrintCellClosingLines(int ACol, int ARow, QRect& ARect)
{
    bool hasBottom = false, hasRight = false;
    int bottomW = 0, rightW = 0;
    TColor bottomC = clBlack, rightC = clBlack;
    GetCellLineParams(ACol, ARow, csBottomVo, hasBottom, bottomW, bottomC);
    GetCellLineParams(ACol, ARow, csRightVo, hasRight, rightW, rightC);
    int shortenBottom = 0, shortenRight = 0;
    if (hasBottom && hasRight && bottomC != rightC) {
        // The darker line keeps its length; the other gives up the shared corner.
        if (Luminance(bottomC) <= Luminance(rightC))
            shortenRight = bottomW;
        else
            shortenBottom = rightW;
    }
    if (hasBottom)
        PrintLine(ARect, csBottomVo, bottomW, bottomC, shortenBottom);
    if (hasRight)
        PrintLine(ARect, csRightVo, rightW, rightC, shortenRight);
    ARect.setWidth(ARect.width() - (hasRight ? rightW : 0));
    ARect.setHeight(ARect.height() - (hasBottom ? bottomW : 0));
}

void TBaseGridPrintServiceVo::PrintCellOpeningLines(int ACol, int ARow, const QRect& ARect, bool TopLine, bool LeftLine)
{
    bool hasTop = false, hasLeft = false;
    int topW = 0, leftW = 0;
    TColor topC = clBlack, leftC = clBlack;
    if (TopLine)
        GetCellLineParams(ACol, ARow, csTopVo, hasTop, topW, topC);
    if (LeftLine)
        GetCellLineParams(ACol, ARow, csLeftVo, hasLeft, leftW, leftC);
    int extendTop = 0, extendLeft = 0;
    if (hasTop && hasLeft) {
        // The corner outside the cell belongs to the darker line (to the top one for equal colours).
        if (topC == leftC || Luminance(topC) <= Luminance(leftC))
            extendTop = leftW;
        else
            extendLeft = topW;
    }
    if (hasTop)
        PrintLine(ARect, csTopVo, topW, topC, extendTop);
    if (hasLeft)
        PrintLine(ARect, csLeftVo, leftW, leftC, extendLeft);
}

QRect TBaseGridPrintServiceVo::CalcLinePoints(const QRect& CellRect, TCellSideVo Side, int LineWidth, int CornerExtent)
{
    const int l = CellRect.x();
    const int t = CellRect.y();
    const int r = CellRect.x() + CellRect.width();
    const int b = CellRect.y() + CellRect.height();
    switch (Side) {
    case csBottomVo: return QRect(l, b - LineWidth, r - CornerExtent - l, LineWidth);
    case csRightVo: return QRect(r - LineWidth, t, LineWidth, b - CornerExtent - t);
    case csTopVo: return QRect(l - CornerExtent, t - LineWidth, r - l + CornerExtent, LineWidth);
    case csLeftVo: return QRect(l - LineWidth, t - CornerExtent, LineWidth, b - t + CornerExtent);
    }
    return QRect();
}

void TBaseGridPrintServiceVo::PrintLine(const QRect& CellRect, TCellSideVo Side, int LineWidth, TColor LineColor,
                                        int CornerExtent)
{
    if (LineWidth > 0)
        FillLineRect(CalcLinePoints(CellRect, Side, LineWidth, CornerExtent), LineColor);
}

void TBaseGridPrintServiceVo::FillLineRect(const QRect& ARect, TColor Color)
{
    if (Color != FLineBrushColor) {
        QColor c = ColorToQColor(Color);
        if (FColorSchema == pcsAdaptedColorVo)
            c = AdaptedGreyVo(c);
        else if (FColorSchema == pcsBlackAndWhiteVo)
            c = Qt::black;
        FLineBrush = QBrush(c);
        FLineBrushColor = Color;
    }
    QPainter* canvas = Canvas();
    // One brush object per colour, so the painter sees no change between lines of one colour.
    if (canvas->pen().style() != Qt::NoPen)
        canvas->setPen(Qt::NoPen);
    if (canvas->brush() != FLineBrush)
        canvas->setBrush(FLineBrush);
    canvas->drawRect(ARect);
}

// --- Texts before and after the grid ----------------------------------------------------------

void TBaseGridPrintServiceVo::ProcessData(const TPrintServicePrintDataBeforeGridEventVo& OnLayout,
                                          const TPrintServicePrintDataBeforeGridEventVo& OnPrint,
                                          TDefaultTextHandler DefaultLayout, TDefaultTextHandler DefaultPrint,
                                          int& Height, int& FullHeight)
{
    const bool layout = FPrintPageMode == ppdmLayoutDataVo;
    const auto& handler = layout ? OnLayout : OnPrint;
    bool processed = false;
    if (handler)
        handler(this, Height, FullHeight, processed);
    if (!processed)
        (this->*(layout ? DefaultLayout : DefaultPrint))(Height, FullHeight);
}

void TBaseGridPrintServiceVo::ProcessDataBeforeGrid()
{
    int height = 0;
    int full = 0;
    ProcessData(OnCalcLayoutDataBeforeGrid, OnPrintDataBeforeGrid,
                &TBaseGridPrintServiceVo::DefaultCalcLayoutDataBeforeGrid,
                &TBaseGridPrintServiceVo::DefaultPrintDataBeforeGrid, height, full);
    FBeforeGridOnPageHeight = height;
    FBeforeGridFullHeight = full;
}

void TBaseGridPrintServiceVo::ProcessDataAfterGrid()
{
    int height = FAfterGridOnPageHeight;
    int full = 0;
    ProcessData(OnCalcLayoutDataAfterGrid, OnPrintDataAfterGrid,
                &TBaseGridPrintServiceVo::DefaultCalcLayoutDataAfterGrid,
                &TBaseGridPrintServiceVo::DefaultPrintDataAfterGrid, height, full);
    FAfterGridOnPageHeight = height;
    FAfterGridFullHeight = full;
}

void TBaseGridPrintServiceVo::DefaultPrintDataBeforeGrid(int& BeforeGridHeight, int& FullHeight)
{
    PrintRichTextBlock(FTextBeforeContent, BeforeGridHeight, BeforeGridHeight, FullHeight);
}

void TBaseGridPrintServiceVo::DefaultCalcLayoutDataBeforeGrid(int& BeforeGridHeight, int& FullHeight)
{
    PrintRichTextBlock(FTextBeforeContent, BeforeGridHeight, BeforeGridHeight, FullHeight);
}

void TBaseGridPrintServiceVo::DefaultPrintDataAfterGrid(int& AfterGridHeight, int& FullHeight)
{
    PrintRichTextBlock(FTextAfterContent, AfterGridHeight, AfterGridHeight, FullHeight);
}

void TBaseGridPrintServiceVo::DefaultCalcLayoutDataAfterGrid(int& AfterGridHeight, int& FullHeight)
{
    PrintRichTextBlock(FTextAfterContent, AfterGridHeight, AfterGridHeight, FullHeight);
}

void TBaseGridPrintServiceVo::PrintRichTextBlock(const QString& RichText, int TopOffset, int& HeightOnPage,
                                                 int& FullHeight)
{
    HeightOnPage = TopOffset;
    if (RichText.isEmpty())
        return;
    if (!FBefortAfterRichText)
        FBefortAfterRichText = std::make_unique<TPrintRichTextVo>();
    TPrintRichTextVo& rich = *FBefortAfterRichText;
    rich.SetText(RichText);
    for (int i = 0; i < FSubstitutionVars->Count(); ++i) {
        const TCustomDynVarVo* var = FSubstitutionVars->Items(i);
        ReplaceDocumentTextVo(rich.Document(), var->Name(), var->AsString());
    }
    if (rich.IsEmpty())
        return;
    rich.Layout(FLogDataPrintRec.width(), FLogPelsYOnPrinter);
    const bool printing = FPrintPageMode == ppdmPrintDataVo;
    const int pageH = FLogDataPrintRec.height();
    const int total = rich.Height();
    int top = TopOffset;
    int y0 = 0;
    const auto nextPage = [&] {
        ++FExtraPageCount;
        if (printing)
            NextContentPage();
        top = 0;
    };
    while (y0 < total) {
        int end = rich.FitEnd(y0, std::max(0, pageH - top));
        if (end == y0) {
            if (top > 0) {
                nextPage(); // nothing fits below what is on the page: the text starts on the next
                continue;
            }
            end = rich.NextBreak(y0); // taller than a page: alone on its page, cut at its bottom
        }
        const int onPage = std::min(end - y0, pageH - top);
        if (printing)
            rich.Draw(*Canvas(), QPoint(0, top), y0, y0 + onPage);
        FullHeight += end - y0;
        HeightOnPage = top + onPage;
        y0 = end;
        if (y0 < total)
            nextPage();
    }
}

// --- Page set-up ------------------------------------------------------------------------------

void TBaseGridPrintServiceVo::ShowPageSetupAndPreview()
{
    TfSpreadGridsPrintPageSetupDialogVo dialog(this);
    if (!PrintDialogProvider().ExecDialog(dialog))
        return;
    if (TPrinterPreview* preview = LastPreviewPrinter())
        PreviewOn(preview);
    else
        Preview();
}

} // namespace vorlane
