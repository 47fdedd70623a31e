// The print preview: the recording protocol and when the box is laid out, paging and the status
// bar, zoom sizes, whole-page fitting, click and drag, printing recorded pages, stopping and
// closing while recording, the repeat of Previous/Next and the tool bar's splitter rules.
#include "PrintTestSupport.h"

#include "platform/core/Clock.h"
#include "print/PrvFrmVo.h"
#include "print/TextGridPrintServiceVo.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! Draws "Recorded page k" and a black square on each page.
void DrawPage(TVirtualPrinter& P, int Page)
{
    // The coordinates are printer pixels. The square reaches from 1000 to 3000 both ways, so a
    // probe near its middle still hits it after scaling to the screen has rounded the position.
    QPainter& c = *P.Canvas();
    c.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    c.setPen(Qt::black);
    c.drawText(QPoint(500, 500), QStringLiteral("Recorded page %1").arg(Page));
    c.fillRect(QRect(1000, 1000, 2000, 2000), Qt::black);
}

// Records pages 1 to Pages in one run. AfterPage runs while page k is still open, before the
// NewPage or EndDoc that completes it, so a callback can stop or close in the middle of a run.
void Record(TPrinterPreview& P, int Pages, const std::function<void(int)>& AfterPage = {})
{
    P.BeginDoc();
    for (int k = 1; k <= Pages; ++k) {
        // BeginDoc has already opened page 1. Three pages therefore take two NewPage calls and one
        // EndDoc, which makes three page completions.
        if (k > 1)
            P.NewPage();
        DrawPage(P, k);
        if (AfterPage)
            AfterPage(k);
    }
    P.EndDoc();
}

// The member order matters: Scope is built from Dialogs, so Dialogs must come first. Form comes
// last and is destroyed first, while the test dialogs are still in place.
struct TFormFixture
{
    TFormFixture()
    {
        // A fixed resolution keeps the expected pixel sizes independent of the screen the tests
        // run on.
        Box().SetScreenPixelsPerInch(96);
        Form.resize(900, 900);
    }
    TPreviewBox& Box() { return *Form.PreviewVo1(); }
    TPrinterPreview& Printer() { return *Form.PreviewVo1()->Printer(); }
    TTestDialogProvider Dialogs;
    TPrintDialogProviderScopeVo Scope{Dialogs};
    TPreviewFormVo Form;
};

//! A shown box whose grid client area is exactly W × H.
void SizeClient(TPreviewBox& Box, int W, int H)
{
    Box.show();
    // The first size only serves to measure how much the box loses around its client area. If 1900
    // leaves a client width of 1880, dx is 20 and the second resize to 1820 gives the wanted 1800.
    Box.resize(W + 100, H + 100);
    const int dx = Box.width() - Box.GridClientWidth();
    const int dy = Box.height() - Box.GridClientHeight();
    Box.resize(W + dx, H + dy);
    // A failing ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(Box.GridClientWidth(), W);
    ASSERT_EQ(Box.GridClientHeight(), H);
}

} // namespace

TEST(Preview, PagingThroughAFivePageRun)
{
    TFormFixture f;
    Record(f.Printer(), 5);
    EXPECT_EQ(f.Form.StatusText(), QStringLiteral("Page 1 of 5"));
    EXPECT_FALSE(f.Form.tbtPrevPage()->isEnabled());
    EXPECT_TRUE(f.Form.tbtNextPage()->isEnabled());
    // Four clicks lead from page 1 to page 5, the last one, where Next must switch itself off.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(f.Form.tbtNextPage(), Qt::LeftButton);
    EXPECT_EQ(f.Form.StatusText(), QStringLiteral("Page 5 of 5"));
    EXPECT_FALSE(f.Form.tbtNextPage()->isEnabled());
    EXPECT_TRUE(f.Form.tbtPrevPage()->isEnabled());
    // An index out of range is clamped to the nearest page and not refused: 0 becomes 1 and 99
    // becomes 5.
    f.Box().SetPageIndex(0);
    EXPECT_EQ(f.Box().PageIndex(), 1);
    f.Box().SetPageIndex(99);
    EXPECT_EQ(f.Box().PageIndex(), 5);
    EXPECT_EQ(f.Form.StatusText(), QStringLiteral("Page 5 of 5"));
    // Five page rows and two more; row 0 is the border above the first page, so page k sits in row
    // k.
    EXPECT_EQ(f.Box().RowCount(), 7);
}

TEST(Preview, OnePageIsLaidOutAtEndDocALongerRunAfterItsFirstPage)
{
    TFormFixture f;
    TPrinterPreview& p = f.Printer();
    p.BeginDoc();
    DrawPage(p, 1);
    // With only an unfinished first page there is nothing to lay out yet, so the cell size is
    // still empty.
    EXPECT_EQ(f.Box().PageCellSize(), QSize(0, 0));
    p.EndDoc();
    EXPECT_EQ(f.Box().PageCellSize(), QSize(748, 1076));
    EXPECT_EQ(f.Form.StatusText(), QStringLiteral("Page 1 of 1"));
    EXPECT_FALSE(f.Form.tbtPrevPage()->isEnabled());
    EXPECT_FALSE(f.Form.tbtNextPage()->isEnabled());

    TFormFixture g;
    int opened = 0;
    QSize atFirstPage;
    // The handler runs once per completed page, but only the first call stores the size. That
    // proves the layout existed before the later pages were recorded.
    g.Box().OnOpenPreviewer = [&](TPreviewBox* box) {
        ++opened;
        if (opened == 1)
            atFirstPage = box->PageCellSize();
    };
    Record(g.Printer(), 3);
    EXPECT_EQ(atFirstPage, QSize(748, 1076)) << "laid out once the first page is complete";
    EXPECT_EQ(opened, 3) << "after each completed page and at the end";
}

TEST(Preview, FixedZoomSizesAtNinetySixDpi)
{
    struct Case
    {
        TViewMode Mode;
        QSize Size;
        int Scale;
    };
    TFormFixture f;
    Record(f.Printer(), 2);
    // Larger sizes are not multiples of the rounded 100 % size: 500 % is 5383 high, not 5 × 1076 =
    // 5380. The height goes with the truncated width, so 74 wide gives 106 and not 107.
    for (const Case c : {Case{vm500, {3740, 5383}, 500}, Case{vm200, {1496, 2153}, 200}, Case{vm100, {748, 1076}, 100},
                         Case{vm75, {561, 807}, 75}, Case{vm50, {374, 538}, 50}, Case{vm10, {74, 106}, 10}}) {
        f.Box().SetViewMode(c.Mode);
        EXPECT_EQ(f.Box().PageCellSize(), c.Size) << int(c.Mode);
        EXPECT_EQ(f.Box().ScalePercent(), c.Scale);
        EXPECT_EQ(f.Box().RowHeights(1), c.Size.height());
        EXPECT_EQ(f.Box().ColWidths(1), c.Size.width());
    }
}

TEST(Preview, WholePageAndPageWidthFitTheWindow)
{
    TPreviewBox box;
    box.SetScreenPixelsPerInch(96);
    Record(*box.Printer(), 1);
    box.SetViewMode(vmFullPage);
    SizeClient(box, 1800, 700);
    // Fitted by height: 700 less a border of 8 above and below leaves 684, and the paper's
    // proportions then give 475.
    EXPECT_EQ(box.PageCellSize(), QSize(475, 684));
    // The page is centred: (1800 - 475) / 2 is 662 after truncation. The last column takes the odd
    // pixel, so the three columns still fill 1800 exactly.
    EXPECT_EQ(box.ColWidths(0), 662);
    EXPECT_EQ(box.ColWidths(0) + box.ColWidths(1) + box.ColWidths(2), 1800);
    EXPECT_EQ(box.RowHeights(0), 8);
    // Whole-page mode reports 100 although the cell is 475 wide and not 748; page-width mode below
    // does derive the percentage from the cell.
    EXPECT_EQ(box.ScalePercent(), 100);
    SizeClient(box, 300, 1000); // tall and narrow: fitted by width
    EXPECT_EQ(box.PageCellSize(), QSize(284, 408));
    box.SetViewMode(vmPageWidth);
    box.resize(800, 600);
    QCoreApplication::processEvents();
    // Page width leaves room for the scroll bar and 20 pixels more. With a bar of 16 the cell is
    // 764 wide and the scale 76400 / 748, truncated to 102.
    const int w = 800 - (box.ScrollBarSize() + 20);
    EXPECT_EQ(box.PageCellSize().width(), w);
    EXPECT_EQ(box.ScalePercent(), w * 100 / 748);
}

TEST(Preview, ClickTogglesTheZoomAndDraggingScrolls)
{
    TPreviewBox box;
    box.SetScreenPixelsPerInch(96);
    box.resize(800, 600);
    Record(*box.Printer(), 3);
    const QPoint centre(400, 300);
    QTest::mouseClick(&box, Qt::LeftButton, {}, centre);
    EXPECT_EQ(box.ViewMode(), vmFullPage);
    QTest::mouseClick(&box, Qt::LeftButton, {}, centre);
    EXPECT_EQ(box.ViewMode(), vm150);
    // Starting away from 0 leaves room to scroll both ways, and the enlarged pages give the drag
    // something to move.
    box.SetLeftPos(100);
    box.SetTopPos(100);
    QTest::mousePress(&box, Qt::LeftButton, {}, centre);
    // Dragging moves the paper with the mouse: 40 left and 60 up raise the positions from 100 to
    // 140 and 160.
    QTest::mouseMove(&box, centre - QPoint(40, 60));
    EXPECT_EQ(box.cursor().shape(), PreviewDragCursorVo().shape());
    // Released where the last move ended, so the release itself adds no scrolling.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, centre - QPoint(40, 60));
    EXPECT_EQ(box.LeftPos(), 140);
    EXPECT_EQ(box.TopPos(), 160);
    EXPECT_EQ(box.ViewMode(), vm150) << "a drag does not change the zoom";
}

TEST(Preview, PagesAreDrawnIntoTheirCells)
{
    TPreviewBox box;
    box.SetScreenPixelsPerInch(96);
    // Large enough to show the whole 748 × 1076 cell with its borders without scrolling.
    box.resize(900, 1200);
    Record(*box.Printer(), 1);
    QImage image(box.size(), QImage::Format_RGB32);
    box.render(&image);
    // Page cell at (column 0 width, row 0 height), the page 8 pixels inside it; the recorded
    // black square starts 1000 + 130 printer pixels from the paper's edge.
    const QPoint page(box.ColWidths(0) + 8, box.RowHeights(0) + 8);
    // The cell less 8 pixels on each side shows a paper 4936 printer pixels wide, about 0.148
    // screen pixels each. The probe at 2000 lands near 296, well within the square, which spans
    // about 167 to 464.
    const double scale = (748 - 16) / 4936.0;
    EXPECT_EQ(QColor(image.pixel(page + QPoint(20, 20))), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(page + QPoint(int(2000 * scale), int(2000 * scale)))), QColor(Qt::black));
}

TEST(Preview, PrintingPagesTwoToThreeMakesATwoPagePdf)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils are not installed";
    TFormFixture f;
    Record(f.Printer(), 5);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    // Stands in for the user: it checks the page range offered, sends the output to a file,
    // chooses pages 2 to 3 and accepts by returning true.
    f.Dialogs.PrintDialog = [&](QPrinter& printer, int min, int max) {
        EXPECT_EQ(min, 1);
        EXPECT_EQ(max, 5);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    f.Box().PrintDialog();
    EXPECT_EQ(PdfPageCount(file), 2);
    // The file numbers its pages from 1 again, so its first page holds recorded page 2.
    EXPECT_TRUE(PdfPageText(file, 1).contains(QStringLiteral("Recorded page 2")));
    EXPECT_TRUE(PdfPageText(file, 2).contains(QStringLiteral("Recorded page 3")));
    // Printing plays the recording without using it up, so it can be printed again.
    EXPECT_EQ(f.Printer().RecordedPageCount(), 5);
}

TEST(Preview, APrinterThatFailsKeepsTheRecordedPages)
{
    TFormFixture f;
    Record(f.Printer(), 2);
    f.Dialogs.PrintDialog = [](QPrinter& printer, int, int) {
        // The dialog is accepted, but the folder does not exist, so the failure comes when the
        // printer is started.
        printer.setOutputFileName(QStringLiteral("/nonexistent-dir/out.pdf"));
        return true;
    };
    EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { f.Box().PrintDialog(); }),
              QStringLiteral("Printing on \"/nonexistent-dir/out.pdf\" could not be started"));
    EXPECT_EQ(f.Printer().RecordedPageCount(), 2);
    EXPECT_FALSE(f.Printer().PrivatePrinter().Printing());
    // The count alone would not show that the content survived, so page 2 is played back too.
    EXPECT_TRUE(PlayedPages(f.Printer()).at(1).Find(QStringLiteral("Recorded page 2")));
}

TEST(Preview, StopOrEscapeWhileRecordingEndsTheRunAndKeepsThePages)
{
    for (const bool escape : {false, true}) {
        TFormFixture f;
        TTextGridPrintServiceVo service;
        service.SetColCount(1);
        // Enough rows to need more than two pages, so a run that ends at two was really stopped.
        service.SetRowCount(500);
        service.OnGetCellText = [](int, int r) { return QString::number(r); };
        // The request arrives while the service is still printing page 2; the run then ends by
        // itself, and PreviewOn returns normally.
        service.OnAfterPrintPage = [&](TBasePrintServiceComponentVo*) {
            if (f.Printer().PageNumber() == 2) {
                if (escape)
                    QTest::keyClick(&f.Box(), Qt::Key_Escape);
                else
                    f.Form.tbStop()->click();
            }
        };
        service.PreviewOn(&f.Printer());
        // Aborted stays set after the run is over, which tells a stopped run from a completed one;
        // Printing is already false.
        EXPECT_TRUE(f.Printer().Aborted());
        EXPECT_FALSE(f.Printer().Printing());
        EXPECT_EQ(f.Printer().RecordedPageCount(), 2) << (escape ? "Escape" : "Stop");
        EXPECT_EQ(f.Form.StatusText(), QStringLiteral("Page 1 of 2"));
        EXPECT_FALSE(f.Form.tbStop()->isEnabled());
        EXPECT_TRUE(f.Form.tbClose()->isEnabled());
    }
}

TEST(Preview, ClosingWhileRecordingClosesOnceTheRunHasEnded)
{
    TFormFixture f;
    f.Form.show();
    bool visibleAfterClose = false;
    // The loop goes on asking for pages 3 and 4 after the close, so the form has to remember the
    // request until EndDoc.
    Record(f.Printer(), 4, [&](int page) {
        if (page == 2) {
            f.Form.close();
            visibleAfterClose = f.Form.isVisible();
        }
    });
    EXPECT_TRUE(visibleAfterClose) << "the close is refused while recording";
    EXPECT_TRUE(f.Printer().Aborted());
    EXPECT_FALSE(f.Form.isVisible());
}

TEST(Preview, ASecondRunIsRefusedWhileRecording)
{
    TFormFixture f;
    TPrinterPreview& p = f.Printer();
    p.BeginDoc();
    DrawPage(p, 1);
    // The refused call must leave the current run untouched: page 2 can still be added and both
    // pages are there at the end.
    EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { p.BeginDoc(); }), QStringLiteral("Printing in progress"));
    TTextGridPrintServiceVo service;
    EXPECT_EQ(ErrorMessageOf<EPrinter>([&] { service.PreviewOn(&p); }), QStringLiteral("Printing in progress"));
    p.NewPage();
    DrawPage(p, 2);
    p.EndDoc();
    const auto pages = PlayedPages(p);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].Find(QStringLiteral("Recorded page 1")));
}

TEST(Preview, HoldingNextRepeatsOnTheLibraryClock)
{
    // This clock moves only through Advance, so the repeat is tested to the millisecond without
    // waiting.
    TTestClockVo clock(45000.0);
    TFormFixture f;
    // Ten pages keep the last page out of reach, so clamping cannot hide a step too many.
    Record(f.Printer(), 10);
    QToolButton* next = f.Form.tbtNextPage();
    QTest::mousePress(next, Qt::LeftButton);
    // Pressing alone moves nothing. The first repeat comes after 400 ms, so 399 still shows page
    // 1, and each further 100 ms adds a page.
    clock.Advance(399);
    EXPECT_EQ(f.Box().PageIndex(), 1);
    clock.Advance(1);
    EXPECT_EQ(f.Box().PageIndex(), 2);
    clock.Advance(100);
    clock.Advance(100);
    EXPECT_EQ(f.Box().PageIndex(), 4);
    QTest::mouseRelease(next, Qt::LeftButton);
    EXPECT_EQ(f.Box().PageIndex(), 4) << "the click that ends a repeat does not move again";
    clock.Advance(1000);
    EXPECT_EQ(f.Box().PageIndex(), 4);
    // Only the click that ended the repeat was swallowed; the next one moves on as usual.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(f.Box().PageIndex(), 5);
}

TEST(Preview, TheSplitterSwitchesImagesAndCaptions)
{
    struct Step
    {
        int Height;
        bool Images;
        bool Captions;
    };
    TFormFixture f;
    ASSERT_TRUE(f.Form.ShowsImages() && f.Form.ShowsCaptions());
    // The order of the steps matters, as the result depends on the state before. Starting with
    // both, 50 keeps both, but once 41 has dropped the captions, 54 does not bring them back and
    // 55 does. In the same way 40 keeps captions only after 24, and 41 returns to images.
    for (const Step s : {Step{50, true, true}, Step{41, true, false}, Step{54, true, false}, Step{55, true, true},
                         Step{41, true, false}, Step{24, false, true}, Step{40, false, true}, Step{41, true, false}}) {
        f.Form.ToolBarHeightChanged(s.Height);
        EXPECT_EQ(f.Form.ShowsImages(), s.Images) << s.Height;
        EXPECT_EQ(f.Form.ShowsCaptions(), s.Captions) << s.Height;
    }
    EXPECT_GE(f.Form.tbtPrint()->minimumWidth(), 39);
    EXPECT_GE(f.Form.tbtPrint()->minimumHeight(), 38);
}

TEST(Preview, CaptionAndSetupFollowTheRun)
{
    TFormFixture f;
    TTextGridPrintServiceVo service;
    service.SetColCount(1);
    service.SetRowCount(3);
    f.Printer().SetTitle(QStringLiteral("Report"));
    EXPECT_FALSE(f.Form.tbtPrinterSetupDialog()->isEnabled());
    service.PreviewOn(&f.Printer());
    EXPECT_EQ(f.Form.windowTitle(), QStringLiteral("Preview - Report"));
    EXPECT_TRUE(f.Form.tbtPrinterSetupDialog()->isEnabled()) << "the service owns the setup now";
    EXPECT_FALSE(f.Form.tbtPrint()->isEnabled()) << "no printer is installed";
}

TEST(Preview, PagesBeyondTheBudgetAreSpooledAndReadBack)
{
    TPrinterPreview p;
    // Far too little for 40 pages, so most of the recording has to leave memory.
    p.Spool().SetMemoryBudget(500);
    Record(p, 40);
    EXPECT_GT(p.Spool().SpooledBytes(), 0);
    EXPECT_LE(p.Spool().MemoryBytes(), 500);
    const auto pages = PlayedPages(p);
    ASSERT_EQ(pages.size(), 40u);
    // Each page is checked for its own number, so pages lost or swapped between memory and spool
    // show up.
    for (int k = 1; k <= 40; ++k)
        EXPECT_TRUE(pages[std::size_t(k - 1)].Find(QStringLiteral("Recorded page %1").arg(k))) << k;
}

TEST(Preview, WithoutAServiceThePrinterSetupIsThePlatformsAndRelaysOut)
{
    TFormFixture f;
    // Recorded directly, so no service is attached that could take over the setup.
    Record(f.Printer(), 2);
    int changed = 0;
    f.Box().OnPrinterSetupChanged = [&] { ++changed; };
    f.Dialogs.PrinterSetup = [](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    f.Box().PrinterSetupDialog();
    EXPECT_EQ(f.Dialogs.Calls, 1);
    EXPECT_EQ(changed, 1);
    // The choice made on the platform's printer must be carried back to the preview printer.
    EXPECT_EQ(f.Printer().Orientation(), poLandscape);
    f.Dialogs.PrinterSetup = [](QPrinter&) { return false; };
    f.Box().PrinterSetupDialog();
    EXPECT_EQ(changed, 1) << "a cancelled setup changes nothing";
}
