/*
 * Printing a grid of 100 000 rows × 10 columns (a million cells): laid out by the grid print
 * service and recorded into the preview, beside the same cells drawn straight into a PDF with
 * QPdfWriter; and the service printing to a PDF, beside the same peer.
 * Both sides draw the same texts in the same font, each cell with its bottom and right line, in
 * pages of the same size. Ours reports when the preview could show its first page and how much
 * of the recording stayed in memory (the spool budget) and went to the spool file.
 * The cases register themselves; the suite runs them after the cases its main names.
 */
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "BenchSummary.h"
#include "print/PdfPrinterVo.h"
#include "print/PrViewVo.h"
#include "print/TextGridPrintServiceVo.h"

namespace vorlane::bench {

namespace {

constexpr int Rows = 100'000;
constexpr int Cols = 10;
constexpr int ScreenColWidth = 60;  // 375 printer pixels: ten columns fit the 4096 of a page
constexpr int ScreenRowHeight = 18; // 112.5 printer pixels
constexpr int SampleCount = 10'000;

const std::vector<TBenchRecord>& Sample()
{
    static const std::vector<TBenchRecord> Records = GenerateRecords(SampleCount);
    return Records;
}

QString CellText(int Col, int Row)
{
    const TBenchRecord& R = Sample()[std::size_t(Row * 7 + Col * 13) % SampleCount];
    switch (Col % 6) {
    case 0: return QString::number(Row + 1);
    case 1: return QString::number(R.Code);
    case 2: return QString::number(R.Price, 'f', 2);
    case 3: return R.Name;
    case 4: return R.Date().toString(Qt::ISODate);
    default: return R.Flag ? QStringLiteral("True") : QStringLiteral("False");
    }
}

const QFont& CellFont()
{
    static const QFont Font(QStringLiteral("DejaVu Sans"), 8);
    return Font;
}

void SetUp(TTextGridPrintServiceVo& Service)
{
    Service.SetColCount(Cols);
    Service.SetRowCount(Rows);
    for (int c = 0; c < Cols; ++c)
        Service.SetColWidth(c, ScreenColWidth);
    Service.SetRowHeight(ScreenRowHeight);
    Service.SetFont(CellFont());
    Service.OnGetCellText = CellText;
}

//! The image of a screen of 96 dpi, so the service's scale is the same everywhere.
QPaintDevice* Screen96()
{
    static QImage Image = [] {
        QImage I(1, 1, QImage::Format_RGB32);
        I.setDotsPerMeterX(3780);
        I.setDotsPerMeterY(3780);
        return I;
    }();
    return &Image;
}

double RecordIntoPreview(benchmark::State& State)
{
    TPreviewBox Box;
    TTextGridPrintServiceVo Service;
    SetUp(Service);
    Service.SetControl(Screen96());
    double FirstPage = -1;
    const auto Start = std::chrono::steady_clock::now();
    Box.OnOpenPreviewer = [&](TPreviewBox*) {
        if (FirstPage < 0)
            FirstPage = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    };
    TMemoryProbe Probe;
    Probe.Start();
    const double Seconds = vorlane::bench::Seconds([&] { Service.PrintTo(Box.Printer()); });
    const TPageSpoolVo& Spool = Box.Printer()->Spool();
    State.counters["pages"] = Spool.Count();
    State.counters["first_page_ms"] = FirstPage * 1000;
    State.counters["mem_peak_MB"] = double(Spool.PeakMemoryBytes()) / (1024 * 1024);
    State.counters["spooled_MB"] = double(Spool.SpooledBytes()) / (1024 * 1024);
    State.counters["rss_growth_MB"] = Probe.PeakGrowthBytes() / (1024 * 1024);
    return Seconds;
}

double PrintToPdf(benchmark::State& State)
{
    QTemporaryDir Dir;
    TPdfPrinterVo Pdf(Dir.filePath(QStringLiteral("ours.pdf")));
    TTextGridPrintServiceVo Service;
    SetUp(Service);
    Service.SetControl(Screen96());
    const double Seconds = vorlane::bench::Seconds([&] { Service.PrintTo(&Pdf); });
    State.counters["pages"] = Service.PageCount();
    return Seconds;
}

//! The peer: the same cells, lines and pages drawn directly with QPdfWriter.
double DrawWithPdfWriter(benchmark::State& State)
{
    QTemporaryDir Dir;
    const TPrinterPageMetricsVo Page = TPrinterPageMetricsVo::NoPrinter();
    const double Dpi = Page.PixelsPerInchX;
    int Pages = 0;
    const double Seconds = vorlane::bench::Seconds([&] {
        QPdfWriter Writer(Dir.filePath(QStringLiteral("peer.pdf")));
        Writer.setResolution(int(Dpi));
        Writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(Page.FullPageWidth / Dpi, Page.FullPageHeight / Dpi), QPageSize::Inch, QString(),
                      QPageSize::ExactMatch),
            QPageLayout::Portrait,
            QMarginsF(Page.OffsetX() / Dpi, Page.OffsetY() / Dpi, Page.OffsetX() / Dpi, Page.OffsetY() / Dpi),
            QPageLayout::Inch));
        QPainter P(&Writer);
        const int ColW = qRound(ScreenColWidth * Dpi / 96);
        const int RowH = qRound(ScreenRowHeight * Dpi / 96);
        const int Line = int(Dpi * 2 / 144);
        const QRect Data(290, 300, 4096, 6144);
        const int RowsPerPage = Data.height() / RowH;
        const QBrush LineBrush(QColor(128, 128, 128));
        const QPen TextPen(Qt::black);
        P.setFont(CellFont());
        for (int First = 0; First < Rows; First += RowsPerPage) {
            if (First > 0)
                Writer.newPage();
            ++Pages;
            const int Last = std::min(Rows, First + RowsPerPage);
            for (int c = 0; c < Cols; ++c)
                for (int r = First; r < Last; ++r) {
                    const QRect Cell(Data.x() + c * ColW, Data.y() + (r - First) * RowH, ColW, RowH);
                    P.setPen(Qt::NoPen);
                    P.setBrush(LineBrush);
                    P.drawRect(QRect(Cell.x(), Cell.bottom() + 1 - Line, Cell.width(), Line));
                    P.drawRect(QRect(Cell.right() + 1 - Line, Cell.y(), Line, Cell.height()));
                    P.setPen(TextPen);
                    P.drawText(Cell.adjusted(12, 0, -12 - Line, -Line),
                               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, CellText(c, r));
                }
        }
    });
    State.counters["pages"] = Pages;
    return Seconds;
}

} // namespace

void RegisterPrintCases()
{
    AddTimed("C30_PrintPreview/ours", RecordIntoPreview, 1);
    AddTimed("C30_PrintPreview/QPdfWriter", DrawWithPdfWriter, 1);
    AddTimed("C31_PrintPdf/ours", PrintToPdf, 1);
    AddTimed("C31_PrintPdf/QPdfWriter", DrawWithPdfWriter, 1);
}

} // namespace vorlane::bench
