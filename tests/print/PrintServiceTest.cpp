// The grid print service: metrics and data area on the no-printer device, header and footer
// bands, page breaks and print order, fit to pages, macros, flowing texts, cell lines and their
// colour schemas, refused page set-ups and failing printers.
#include "PrintTestSupport.h"

#include "common/RtfDocumentVo.h"
#include "drivers/DynVarsVo.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/streaming/ComponentStreaming.h"
#include "print/PdfPrinterVo.h"
#include "print/TextGridPrintServiceVo.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! A 96 dpi screen, so ScaleX = ScaleY = 6.25 on the 600 dpi device.
QImage& Screen96()
{
    // Static, so the one image outlives every service that was given its address.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 3780 dots per metre × 0.0254 is 96.01, which reads as 96 dpi; 600 / 96 gives the factor
        // 6.25.
        i.setDotsPerMeterX(3780);
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

//! A grid of Cols × Rows texts "c<col>r<row>", 20 screen pixels (125 printer pixels) a row.
struct TGridFixture
{
    TGridFixture(int Cols, int Rows, int ColWidth = 100)
    {
        // Set before anything is measured, since the row and column sizes below are screen pixels
        // scaled by this device: a width of 100 becomes 625.
        Service.SetControl(&Screen96());
        Service.SetColCount(Cols);
        Service.SetRowCount(Rows);
        for (int c = 0; c < Cols; ++c)
            Service.SetColWidth(c, ColWidth);
        // Each cell's text names its column and row, so a test can tell from the texts which cells
        // landed on a page.
        Service.OnGetCellText = [](int c, int r) { return QStringLiteral("c%1r%2").arg(c).arg(r); };
    }
    // The result refers to the pages inside Printer. It is valid while the fixture lives and is
    // replaced by the next print.
    const std::vector<TSpyPage>& Print()
    {
        Service.PrintTo(&Printer);
        return Printer.Pages();
    }
    TTextGridPrintServiceVo Service;
    TSpyPrinter Printer;
};

QString Lines(int Count)
{
    QStringList lines;
    for (int i = 1; i <= Count; ++i)
        lines.append(QStringLiteral("Line %1").arg(i));
    return lines.join(u'\n');
}

} // namespace

TEST(PrintService, NoPrinterDeviceGivesTheDataAreaAndPenWidth)
{
    TGridFixture f(2, 2);
    f.Print();
    const QRect r = f.Service.PhysDataPrintRec();
    // Margins count from the paper's edge, the canvas from the printable area. 0.7 inches are 420
    // pixels, less the offset of 130 gives 290; 0.75 inches are 450, less 150 gives 300.
    EXPECT_EQ(r.x(), 290);
    EXPECT_EQ(r.y(), 300);
    EXPECT_EQ(r.x() + r.width(), 4386);
    EXPECT_EQ(r.y() + r.height(), 6444);
    EXPECT_EQ(f.Service.PenW(), 8);
    EXPECT_EQ(f.Service.PrnPhysOffSetX(), 130);
    EXPECT_EQ(f.Service.PrnPhysOffSetY(), 150);
    EXPECT_DOUBLE_EQ(f.Service.ScaleX(), 6.25);
    EXPECT_EQ(f.Service.PageCount(), 1);
    EXPECT_EQ(f.Printer.EndDocCount, 1);
}

TEST(PrintService, HeaderAndFooterBandsWithTheirLines)
{
    TGridFixture f(1, 1);
    f.Service.PageHeader()->SetLeftText(QStringLiteral("Head"));
    f.Service.PageHeader()->SetLineType(pcltSingleLineVo);
    f.Service.PageFooter()->SetRightText(QStringLiteral("Foot"));
    f.Service.PageFooter()->SetLineType(pcltDoubleLineVo);
    const TSpyPage& page = f.Print().at(0);
    const TSpyText* head = page.Find(QStringLiteral("Head"));
    const TSpyText* foot = page.Find(QStringLiteral("Foot"));
    // Find returns null when nothing matches, so both pointers are checked before they are used.
    ASSERT_TRUE(head && foot) << page.Text().toStdString();
    // Header band 30 .. 300 with its line 30 above the data area; footer band 6444 .. 6714.
    EXPECT_GT(head->Pos.y(), 30);
    EXPECT_LE(head->Pos.y(), 270);
    EXPECT_LT(head->Pos.x(), 2000) << "the left text is on the left";
    // The footer text starts below the second line, which covers 6490 to 6494.
    EXPECT_GT(foot->Pos.y(), 6494);
    EXPECT_LT(foot->Pos.y(), 6714);
    EXPECT_GT(foot->Pos.x(), 3000) << "the right text is on the right";
    const auto black = page.FillsOf(Qt::black);
    // Lines are drawn as filled rectangles 4 high across the data area, 4386 - 290 = 4096 wide,
    // and are compared exactly.
    const auto lineAt = [&](double y) {
        return std::any_of(black.begin(), black.end(),
                           [&](const TSpyFill& fill) { return fill.Rect == QRectF(290, y, 4096, 4); });
    };
    EXPECT_TRUE(lineAt(270));
    EXPECT_TRUE(lineAt(6470));
    EXPECT_TRUE(lineAt(6490)) << "the second footer line a further 20 away";
}

TEST(PrintService, AColumnWiderThanThePageIsAloneOnItsPage)
{
    TGridFixture f(4, 2);
    f.Service.SetColWidth(1, 800); // 5000 printer pixels, wider than the 4096 of the data area
    const auto& pages = f.Print();
    ASSERT_EQ(pages.size(), 3u);
    // Column 1 neither fits behind column 0 nor leaves room for column 2, so both its sides break.
    // Columns 2 and 3 need 2 × 625 = 1250 and share the last page.
    EXPECT_EQ(f.Service.PageStartColsList(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(pages[0].Find(QStringLiteral("c0r0")));
    EXPECT_FALSE(pages[0].Find(QStringLiteral("c1r0")));
    EXPECT_TRUE(pages[1].Find(QStringLiteral("c1r1")));
    EXPECT_FALSE(pages[1].Find(QStringLiteral("c2r0")));
    EXPECT_TRUE(pages[2].Find(QStringLiteral("c2r0")) && pages[2].Find(QStringLiteral("c3r1")));
}

TEST(PrintService, PagesGoRowPagesOuterAndNumberThemselves)
{
    // Two columns of 2500 exceed the width of 4096. The height of 6144 holds 49 rows (6125) but
    // not 50 (6250), so 120 rows split into 49, 49 and 22.
    TGridFixture f(2, 120, 400); // 2 column pages × 3 row pages (49 rows of 125 a page)
    // The total has to be known before the first page is drawn, so the layout must count all the
    // pages beforehand.
    f.Service.PageHeader()->SetCenterText(QStringLiteral("Page &[page] of &[Pages]"));
    const auto& pages = f.Print();
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(f.Service.ColsPageCount(), 2);
    EXPECT_EQ(f.Service.RowsPageCount(), 3);
    EXPECT_TRUE(pages[3].Text().contains(QStringLiteral("Page 4 of 6"))) << pages[3].Text().toStdString();
    // Page 2 is the second column of the first rows, page 3 the first column of the next rows.
    EXPECT_TRUE(pages[1].Find(QStringLiteral("c1r0")));
    EXPECT_TRUE(pages[2].Find(QStringLiteral("c0r49")));
    EXPECT_FALSE(pages[2].Find(QStringLiteral("c0r48")));
}

TEST(PrintService, FitToOnePageScalesDown)
{
    TGridFixture f(1, 99); // 99 × 125 = 12375, twice the data height and a little more
    f.Service.SetScalingMode(smFitToPagesVo);
    f.Print();
    // 6144 / 12375 is just under 50 %, so a scale above 50 could not fit on one page.
    EXPECT_LE(f.Service.PrintDataScale(), 50);
    EXPECT_EQ(f.Service.PageCount(), 1);
    EXPECT_EQ(f.Printer.Pages().size(), 1u);
}

TEST(PrintService, FitToPagesEdgeCases)
{
    struct Case
    {
        int Rows;
        int Tall;
        int Scale;
    };
    // An empty grid prints at 100 %; a grid that would need a scale below 1 stops at 1.
    for (const Case c : {Case{0, 1, 100}, Case{10000, 1, 1}, Case{40, 1, 100}}) {
        TGridFixture f(1, c.Rows);
        f.Service.SetScalingMode(smFitToPagesVo);
        f.Service.SetFitToPagesTall(c.Tall);
        f.Print();
        EXPECT_EQ(f.Service.PrintDataScale(), c.Scale) << c.Rows << " rows";
    }
}

TEST(PrintService, MacrosAreReplacedWhateverTheirCase)
{
    // A fixed clock makes the printed date and time and the expected ones come from the same
    // moment.
    TTestClockVo clock(EncodeDate(2024, 3, 9) + EncodeTime(14, 5, 6, 0));
    TGridFixture f(1, 1);
    // The outer brackets are plain text and must survive; they also show exactly where each
    // replacement begins and ends.
    f.Service.PageFooter()->SetLeftText(
        QStringLiteral("[&[page]] [&[SHORTDATE]] [&[Date]] [&[longdate]] [&[Time]] [&[pages]]"));
    const TSpyPage& page = f.Print().at(0);
    const TDateTime now = clock.Now();
    // The expected text uses the same format settings as the service, so the test does not depend
    // on the regional settings.
    const QString expected = QStringLiteral("[1] [%1] [%1] [%2] [%3] [1]")
                                 .arg(DateToStr(now), FormatDateTime(FormatSettings().LongDateFormat, now),
                                      TimeToStr(now));
    EXPECT_TRUE(page.Text().contains(expected)) << page.Text().toStdString() << " / " << expected.toStdString();
}

TEST(PrintService, AnOverflowingTextBeforeAddsOnePageThatPagesCounts)
{
    TGridFixture f(1, 2);
    // A hundred lines do not fit on one page, so the text runs on to page 2 and the grid follows
    // it there.
    f.Service.SetTextBeforeContent(Lines(100));
    f.Service.PageFooter()->SetCenterText(QStringLiteral("of &[Pages]"));
    const auto& pages = f.Print();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(f.Service.PageCount(), 2);
    // Only pages added by the text count as extra: one for the grid and one extra make the two of
    // PageCount, and the footer macro must agree with that.
    EXPECT_EQ(f.Service.ExtraPageCount(), 1);
    EXPECT_TRUE(pages[0].Find(QStringLiteral("Line 1")));
    EXPECT_TRUE(pages[1].Find(QStringLiteral("Line 100")));
    EXPECT_TRUE(pages[1].Find(QStringLiteral("c0r1")));
    EXPECT_TRUE(pages[1].Text().contains(QStringLiteral("of 2")));
    // The grid starts below the end of the text.
    EXPECT_GT(pages[1].Find(QStringLiteral("c0r0"))->Pos.y(), pages[1].Find(QStringLiteral("Line 100"))->Pos.y());
}

TEST(PrintService, TextsAfterTheGridAndSubstitutions)
{
    TGridFixture f(1, 3);
    // The name in the text and the name of the variable differ in case, and still have to match.
    f.Service.SetTextAfterContent(QStringLiteral("Total for %CUSTOMER%"));
    // The value looks like RTF markup. It must be printed as it stands and not be read as
    // formatting.
    f.Service.SubstitutionVars()->CreateDynVar(QStringLiteral("%customer%"), Variant(QStringLiteral("{\\b} Ltd")));
    const TSpyPage& page = f.Print().at(0);
    const TSpyText* after = page.Find(QStringLiteral("Total for"));
    ASSERT_TRUE(after) << page.Text().toStdString();
    EXPECT_TRUE(page.Text().contains(QStringLiteral("Total for {\\b} Ltd")));
    EXPECT_GT(after->Pos.y(), page.Find(QStringLiteral("c0r2"))->Pos.y());
}

TEST(PrintService, APictureTallerThanThePageGoesAloneOnItsPage)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // 20 inches tall: far more than a page.
    const QString rtf = QStringLiteral("{\\rtf1{\\pict\\pngblip\\picwgoal1440\\pichgoal28800 %1}}")
                            .arg(QString::fromLatin1(png.toHex()));
    TGridFixture f(1, 1);
    f.Service.SetTextBeforeContent(rtf);
    const auto& pages = f.Print();
    // The picture is not split over further pages; it takes page 1, and the grid starts on a new
    // one.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].Find(QStringLiteral("c0r0")));
    EXPECT_TRUE(pages[1].Find(QStringLiteral("c0r0")));
}

TEST(PrintService, LineColoursFollowTheSchema)
{
    struct Case
    {
        TPrintColotSchemaVo Schema;
        QColor Expected;
    };
    // The adapted colour is a grey of the same brightness: red counts for about 0.3, and 0.299 ×
    // 255 gives 76. Black and white turns the red into black, full colour keeps it.
    for (const Case c : {Case{pcsAdaptedColorVo, QColor(76, 76, 76)}, Case{pcsBlackAndWhiteVo, QColor(Qt::black)},
                         Case{pcsFullColorVo, QColor(255, 0, 0)}}) {
        TGridFixture f(2, 2);
        f.Service.SetLineColor(clRed);
        f.Service.SetColorSchema(c.Schema);
        // For 2 × 2 cells that is 4 × 2 closing lines, two opening lines along the top and two
        // down the left side, 12 in all.
        const TSpyPage& page = f.Print().at(0);
        // Two closing lines per cell and the opening lines of the first row and column.
        EXPECT_EQ(page.FillsOf(c.Expected).size(), 12u) << int(c.Schema);
    }
}

TEST(PrintService, CellLinesAndTheCornerRule)
{
    TGridFixture f(1, 1);
    f.Print();
    const auto lines = f.Printer.Pages().at(0).FillsOf(QColor(128, 128, 128)); // grey stays grey when adapted
    // Cell (0, 0) at the data origin, 625 × 125 printer pixels, lines 8 wide.
    const QRectF bottom(290, 300 + 125 - 8, 625, 8);
    const QRectF right(290 + 625 - 8, 300, 8, 125);
    // The top line starts 8 further left and so fills the corner. The left line therefore begins
    // at 300 and does not paint the corner again.
    const QRectF top(290 - 8, 300 - 8, 625 + 8, 8);
    const QRectF left(290 - 8, 300, 8, 125);
    std::vector<QRectF> rects;
    for (const TSpyFill& l : lines)
        rects.push_back(l.Rect);
    // The comparison includes the order of drawing, so changing the sequence of the lines fails
    // here as well.
    EXPECT_EQ(rects, (std::vector<QRectF>{bottom, right, top, left}));
}

TEST(PrintService, PageSetupFaultsAreRefusedBeforePrinting)
{
    struct Case
    {
        std::function<void(TTextGridPrintServiceVo&)> Setup;
        QString Message;
    };
    // Each case breaks one rule and leaves the other settings at their defaults. A header margin
    // of 1 inch, for instance, is refused because the top margin is 0.75.
    const Case cases[] = {
        {[](auto& s) { s.SetScale(0); },
         QStringLiteral("procedure TBasePrintGridComponent.InitPageData - PrintParams.Scale can not be zero")},
        {[](auto& s) {
             // Ten inches of margins on a paper about 8.2 inches wide (4936 / 600).
             s.PageMargins()->SetLeft(5);
             s.PageMargins()->SetRight(5);
         },
         QStringLiteral("The left and right margins leave no room on the page")},
        {[](auto& s) {
             s.PageMargins()->SetTop(6);
             s.PageMargins()->SetBottom(6);
         },
         QStringLiteral("The top and bottom margins leave no room on the page")},
        {[](auto& s) { s.PageMargins()->SetHeader(1); },
         QStringLiteral("The header margin can not be larger than the top margin")},
        {[](auto& s) { s.PageMargins()->SetFooter(Currency::FromDouble(0.8)); },
         QStringLiteral("The footer margin can not be larger than the bottom margin")},
        {[](auto& s) { s.PageMargins()->SetLeft(Currency::FromDouble(-0.1)); },
         QStringLiteral("Page margins can not be negative")},
    };
    for (const Case& c : cases) {
        TGridFixture f(1, 1);
        c.Setup(f.Service);
        EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { f.Service.PrintTo(&f.Printer); }), c.Message);
        // Together with Printing being false this shows that BeginDoc was never reached, as a
        // started document would be either still open or counted as ended.
        EXPECT_EQ(f.Printer.EndDocCount, 0);
        EXPECT_FALSE(f.Printer.Printing());
    }
}

TEST(PrintService, MetricMarginsInCentimetres)
{
    // Holds the default locale of the moment. It is put back at the end because the default is
    // shared by the whole process.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TPageMarginsVo margins;
    // The margins are kept in inches and converted on access: 0.7 × 2.54 = 1.778 and 0.75 × 2.54 =
    // 1.905.
    EXPECT_DOUBLE_EQ(margins.CurRegionalMetricLeft(), 1.778);
    EXPECT_DOUBLE_EQ(margins.CurRegionalMetricTop(), 1.905);
    margins.SetCurRegionalMetricLeft(2);
    // 2 / 2.54 is 0.78740…, kept to the four decimals of Currency.
    EXPECT_EQ(margins.Left(), Currency::FromDouble(0.7874));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The same object now answers in inches, so the locale is looked up at each call and not when
    // the margins are created.
    EXPECT_DOUBLE_EQ(margins.CurRegionalMetricTop(), 0.75);
    QLocale::setDefault(saved);
}

TEST(PrintService, HandlersThatProcessReplaceTheDefault)
{
    for (const bool processed : {true, false}) {
        // Both rounds set the same handlers and differ only in the flag, so it alone decides
        // whether the default text is printed too.
        TGridFixture f(1, 1);
        f.Service.SetTextBeforeContent(QStringLiteral("Default text"));
        int layoutCalls = 0;
        f.Service.OnCalcLayoutDataBeforeGrid = [&](TBaseGridPrintServiceVo*, int& height, int&, bool& done) {
            ++layoutCalls;
            // Layout and printing report the same height, so the space planned for the block and
            // the space it uses agree.
            height = 500;
            done = processed;
        };
        f.Service.OnPrintDataBeforeGrid = [&](TBaseGridPrintServiceVo* s, int& height, int&, bool& done) {
            s->Canvas()->drawText(QPoint(0, 100), QStringLiteral("Own text"));
            height = 500;
            done = processed;
        };
        const TSpyPage& page = f.Print().at(0);
        EXPECT_EQ(layoutCalls, 1);
        EXPECT_TRUE(page.Find(QStringLiteral("Own text")));
        EXPECT_EQ(page.Find(QStringLiteral("Default text")) != nullptr, !processed);
        if (processed) {
            // The data area starts at 300 and the block takes 500, so the first row's baseline
            // lies below 800.
            EXPECT_GT(page.Find(QStringLiteral("c0r0"))->Pos.y(), 300 + 500);
        }
    }
}

TEST(PrintService, EventsFireInOrder)
{
    // 60 rows of 125 need 7500 pixels against 6144, so they split into 49 and 11.
    TGridFixture f(1, 60); // two pages
    QStringList log;
    // The returned handler outlives this call, so it keeps its own copy of what; the log is shared
    // by reference.
    const auto note = [&](const char* what) { return [&log, what](TBasePrintServiceComponentVo*) { log << what; }; };
    f.Service.OnBeforePrint = note("print");
    f.Service.OnBeforePrintPage = note("page");
    f.Service.OnBeforePrintPageContent = note("content");
    f.Service.OnAfterPrintPageContent = note("/content");
    f.Service.OnAfterPrintPage = note("/page");
    f.Service.OnAfterPrint = note("/print");
    f.Print();
    // The outer pair fires once per run, the page and content pairs once per page and properly
    // nested.
    EXPECT_EQ(log.join(u' '), QStringLiteral("print page content /content /page page content /content /page /print"));
}

TEST(PrintService, APrinterFailingMidDocumentIsEndedAndReported)
{
    // 200 rows need five pages, so the failure at page 2 comes in the middle of the document.
    TGridFixture f(1, 200);
    f.Printer.FailOnPage = 2;
    EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { f.Service.PrintTo(&f.Printer); }),
              QStringLiteral("The spy printer failed"));
    EXPECT_TRUE(f.Printer.Aborted());
    // The document is ended exactly once even on failure. EndDoc is also where the spy releases
    // its painter, and the error still reaches the caller afterwards.
    EXPECT_EQ(f.Printer.EndDocCount, 1);
    EXPECT_FALSE(f.Printer.Printing());
}

TEST(PrintService, PrintsToPdfEndToEnd)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.pdf"));
    TGridFixture f(2, 60);
    f.Service.PageHeader()->SetCenterText(QStringLiteral("Report page &[Page] of &[Pages]"));
    TPdfPrinterVo pdf(file);
    f.Service.PrintTo(&pdf);
    EXPECT_EQ(PdfPageCount(file), 2);
    const QString second = PdfPageText(file, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Report page 2 of 2"))) << second.toStdString();
    // Row 59 is the last one, so finding it on page 2 and not on page 1 shows that the rows really
    // broke across the pages.
    EXPECT_TRUE(second.contains(QStringLiteral("c1r59")));
    EXPECT_FALSE(PdfPageText(file, 1).contains(QStringLiteral("c1r59")));
}

TEST(PrintService, StreamsOnlyWhatDiffersFromTheDefaults)
{
    TTextGridPrintServiceVo service;
    service.SetName(QStringLiteral("Print1"));
    // Streamed while everything but the name is at its default, so not even the nested margins may
    // appear.
    const QString plain = ComponentToString(&service);
    EXPECT_FALSE(plain.contains(QStringLiteral("PageMargins"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("Scale"))) << plain.toStdString();
    service.SetScale(80);
    service.SetColorSchema(pcsFullColorVo);
    service.PageMargins()->SetLeft(Currency::FromDouble(1.25));
    service.PageHeader()->SetCenterText(QStringLiteral("Title &[Page]"));
    service.PageHeader()->SetLineType(pcltDoubleLineVo);
    const QString text = ComponentToString(&service);
    EXPECT_TRUE(text.contains(QStringLiteral("PageMargins.Left = 1.25"))) << text.toStdString();
    // Nested properties are compared one by one: changing the left margin does not write the top
    // one.
    EXPECT_FALSE(text.contains(QStringLiteral("PageMargins.Top"))) << text.toStdString();
    // A fresh object, so what it holds afterwards can come only from the defaults and the text.
    TTextGridPrintServiceVo back;
    StringToComponent(text, &back);
    EXPECT_EQ(back.Scale(), 80);
    EXPECT_EQ(back.ColorSchema(), pcsFullColorVo);
    EXPECT_EQ(back.PageMargins()->Left(), Currency::FromDouble(1.25));
    EXPECT_EQ(back.PageHeader()->LineType(), pcltDoubleLineVo);
    // The macro is stored as typed and not replaced, so the heading read back still numbers its
    // pages.
    EXPECT_EQ(back.PageHeader()->CenterText(), service.PageHeader()->CenterText());
}
