// The printers behind TVirtualPrinter: the fixed no-printer device, the metrics-only printer,
// the application printer without an installed printer, and PDF output that never leaves a
// half-written file behind.
#include "PrintTestSupport.h"

#include "print/PdfPrinterVo.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// A file that cannot be opened reads as an empty array, so a comparison with the old content fails
// for a deleted file as well as for a changed one.
QByteArray ReadFile(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros return from the enclosing function, so this has to be void, and a failure ends
// only this helper and not the calling test.
void WriteFile(const QString& Name, const QByteArray& Data)
{
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Data);
}

// BeginDoc already opens the first page, so NewPage comes only before the later ones: Pages = 3
// calls it twice and draws Sheet 1 to Sheet 3.
void DrawPages(TVirtualPrinter& P, int Pages)
{
    P.BeginDoc();
    for (int k = 1; k <= Pages; ++k) {
        if (k > 1)
            P.NewPage();
        P.Canvas()->drawText(QPoint(300, 300), QStringLiteral("Sheet %1").arg(k));
    }
    P.EndDoc();
}

} // namespace

TEST(Printers, TheNoPrinterDeviceInBothOrientations)
{
    const TPrinterPageMetricsVo p = TPrinterPageMetricsVo::NoPrinter();
    EXPECT_EQ(QRect(p.OffsetX(), p.OffsetY(), p.PageWidth, p.PageHeight), QRect(130, 150, 4676, 6744));
    // The full page adds the offset on both sides: 4676 + 2 * 130 = 4936 and 6744 + 2 * 150 =
    // 7044.
    EXPECT_EQ(QSize(p.FullPageWidth, p.FullPageHeight), QSize(4936, 7044));
    EXPECT_EQ(p.PixelsPerInchX, 600);
    const TPrinterPageMetricsVo l = TPrinterPageMetricsVo::NoPrinter(poLandscape);
    EXPECT_EQ(QSize(l.PageWidth, l.PageHeight), QSize(6744, 4676));
    // The millimetres match the printable area, not the full page: 6744 / 600 * 25.4 is about
    // 285.5 and 4676 / 600 * 25.4 about 197.95.
    EXPECT_EQ(QSizeF(l.PaperWidthMM, l.PaperHeightMM), QSizeF(285, 198));
}

TEST(Printers, MetricsOnlyPrinterCountsPagesAndMeasuresAsOnPaper)
{
    TMetricsOnlyPrinterVo printer;
    DrawPages(printer, 7);
    EXPECT_EQ(printer.PageCount(), 7);
    EXPECT_FALSE(printer.Printing());
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    TSpyDevice paper;
    // A font sized in points is measured by the resolution of its device, so equal heights mean
    // that text measured here needs the same room on the spy device.
    EXPECT_DOUBLE_EQ(QFontMetricsF(font, printer.Handle()).height(), QFontMetricsF(font, &paper).height());
    printer.SetOrientation(poLandscape);
    EXPECT_EQ(printer.PageWidth(), 6744);
}

TEST(Printers, TheApplicationPrinterWithoutAnInstalledPrinter)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    TVirtualPrinter& printer = ApplicationPrinter();
    EXPECT_EQ(printer.Metrics(), TPrinterPageMetricsVo::NoPrinter());
    EXPECT_EQ(printer.Handle()->logicalDpiY(), 600);
    // BeginDoc has to fail before the printer counts as printing; the NewPage below then gets its
    // own error.
    EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { printer.BeginDoc(); }),
              QStringLiteral("There is no default printer currently selected"));
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { printer.NewPage(); }),
              QStringLiteral("Printer is not currently printing"));
}

TEST(Printers, PdfOutputWritesItsPages)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    TPdfPrinterVo pdf(file);
    pdf.SetTitle(QStringLiteral("Sheets"));
    DrawPages(pdf, 3);
    EXPECT_EQ(PdfPageCount(file), 3);
    EXPECT_TRUE(PdfPageText(file, 3).contains(QStringLiteral("Sheet 3")));
    // The page is the fixed device's, within the rounding of PDF page sizes to whole points.
    EXPECT_NEAR(pdf.FullPageWidth(), 4936, 6);
    // One point is 600 / 72 = 8.33 pixels, so rounding to the nearest point moves a side by at
    // most about 4.2, inside the tolerance of 6.
    EXPECT_NEAR(pdf.PageHeight(), 6744, 6);
}

TEST(Printers, PdfOutputNeverLeavesAHalfWrittenFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keep.pdf"));
    WriteFile(file, "the old file");
    {
        TPdfPrinterVo aborted(file);
        aborted.BeginDoc();
        aborted.NewPage();
        aborted.Abort();
        // EndDoc after Abort must do nothing: it neither throws nor replaces the old file.
        aborted.EndDoc();
    }
    EXPECT_EQ(ReadFile(file), QByteArray("the old file"));
    {
        // The inner block makes the destructor run before the file is read again.
        TPdfPrinterVo failed(file);
        failed.BeginDoc();
        failed.NewPage();
        // The run ends by an error: the printer goes without EndDoc.
    }
    EXPECT_EQ(ReadFile(file), QByteArray("the old file"));
    const QString bad = QStringLiteral("/nonexistent-dir/x.pdf");
    // The constructor accepts the path; the error comes with BeginDoc, where it is caught.
    TPdfPrinterVo unwritable(bad);
    const QString message = ErrorMessageOf<EPrinter>([&] { unwritable.BeginDoc(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"/nonexistent-dir/x.pdf\". ")))
        << message.toStdString();
    EXPECT_FALSE(unwritable.Printing());
    EXPECT_FALSE(QFile::exists(bad));
}
