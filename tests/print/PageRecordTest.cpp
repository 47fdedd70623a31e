// Recorded pages: played back they draw what was drawn, at the recorded size on devices of any
// resolution; styles are kept once; a damaged list ends the page instead of failing; the spool
// keeps its budget and gives every page back.
#include "PrintTestSupport.h"

#include "print/PrPageRecordVo.h"
#include "print/PrPageSpoolVo.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

const QFont& PageFont()
{
    static const QFont f(QStringLiteral("DejaVu Sans"), 10);
    return f;
}

void DrawSample(QPainter& P)
{
    P.setFont(PageFont());
    P.setPen(Qt::black);
    P.drawText(QPoint(100, 200), QStringLiteral("Hello World"));
    P.fillRect(QRect(100, 210, 500, 8), QColor(200, 0, 0));
    P.translate(1000, 1000);
    P.scale(0.5, 0.5);
    P.drawText(QPoint(0, 0), QStringLiteral("Scaled"));
    P.setBrush(Qt::blue);
    P.setPen(Qt::NoPen);
    P.drawRect(QRect(10, 20, 30, 40));
}

QByteArray RecordSample(TRecordedStylesVo& Styles)
{
    TPreviewPageVo page(TPrinterPageMetricsVo::NoPrinter(), Styles);
    {
        QPainter p(&page);
        DrawSample(p);
    }
    return page.TakeCommands();
}

TPrinterPageMetricsVo At(int Dpi)
{
    TPrinterPageMetricsVo m = TPrinterPageMetricsVo::NoPrinter();
    m.PixelsPerInchX = m.PixelsPerInchY = Dpi;
    return m;
}

} // namespace

TEST(PageRecord, PlaysBackWhatWasDrawn)
{
    TSpyDevice direct;
    {
        QPainter p(&direct);
        DrawSample(p);
    }
    TRecordedStylesVo styles;
    const QByteArray commands = RecordSample(styles);
    TSpyDevice played;
    {
        QPainter p(&played);
        PlayRecordedPageVo(p, commands, styles, 600);
    }
    const TSpyPage& a = direct.Pages.at(0);
    const TSpyPage& b = played.Pages.at(0);
    ASSERT_EQ(a.Texts.size(), b.Texts.size());
    for (std::size_t i = 0; i < a.Texts.size(); ++i) {
        EXPECT_EQ(b.Texts[i].Text, a.Texts[i].Text);
        EXPECT_EQ(b.Texts[i].Pos, a.Texts[i].Pos);
        EXPECT_EQ(b.Texts[i].Font.pointSizeF(), a.Texts[i].Font.pointSizeF());
    }
    ASSERT_EQ(a.Fills.size(), b.Fills.size());
    for (std::size_t i = 0; i < a.Fills.size(); ++i) {
        EXPECT_EQ(b.Fills[i].Rect, a.Fills[i].Rect);
        EXPECT_EQ(b.Fills[i].Color, a.Fills[i].Color);
    }
}

TEST(PageRecord, TextKeepsItsSizeOnDevicesOfOtherResolutions)
{
    TRecordedStylesVo styles;
    const QByteArray commands = RecordSample(styles);
    TPrinterMetricsDeviceVo paper;
    const double recorded = QFontMetricsF(PageFont(), &paper).horizontalAdvance(QStringLiteral("Hello World"));
    for (const int dpi : {96, 300, 600, 1200}) {
        TSpyDevice device(At(dpi));
        {
            QPainter p(&device);
            p.scale(dpi / 600.0, dpi / 600.0); // one recorded pixel is dpi/600 device pixels
            PlayRecordedPageVo(p, commands, styles, 600);
        }
        const TSpyText& t = device.Pages.at(0).Texts.at(0);
        // Measured in the painter's units, which are recorded pixels.
        const double width = QFontMetricsF(t.Font, &device).horizontalAdvance(t.Text);
        EXPECT_NEAR(width / recorded, 1.0, 0.03) << dpi << " dpi";
    }
}

TEST(PageRecord, AScaledReplayOnAnImageDrawsTheTextWhereItWas)
{
    TRecordedStylesVo styles;
    const QByteArray commands = RecordSample(styles);
    QImage image(4676 / 4, 1000 / 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(0.25, 0.25);
        PlayRecordedPageVo(p, commands, styles, 600);
    }
    int right = -1;
    for (int y = 100 / 4; y < 200 / 4; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x);
    TPrinterMetricsDeviceVo paper;
    const double recorded = QFontMetricsF(PageFont(), &paper).horizontalAdvance(QStringLiteral("Hello World"));
    EXPECT_NEAR(right * 4, 100 + recorded, 12);
}

TEST(PageRecord, StylesAreKeptOncePerDocument)
{
    TRecordedStylesVo styles;
    for (int page = 0; page < 3; ++page) {
        TPreviewPageVo p(TPrinterPageMetricsVo::NoPrinter(), styles);
        QPainter painter(&p);
        painter.setFont(PageFont());
        for (int i = 0; i < 50; ++i) {
            painter.setPen(i % 2 ? Qt::black : Qt::red);
            painter.drawText(QPoint(10, 10 + i * 50), QStringLiteral("row"));
        }
    }
    EXPECT_EQ(styles.FontCount(), 1);
    EXPECT_LE(styles.PenCount(), 3);
}

TEST(PageRecord, ADamagedListEndsThePage)
{
    TRecordedStylesVo styles;
    const QByteArray commands = RecordSample(styles);
    for (qsizetype cut = 0; cut < commands.size(); cut += 7) {
        QByteArray damaged = commands.left(cut);
        if (cut % 2)
            damaged += QByteArray(5, char(0xFF));
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter p(&image);
        PlayRecordedPageVo(p, damaged, styles, 600);
    }
    TRecordedStylesVo empty;
    QImage image(100, 100, QImage::Format_RGB32);
    QPainter p(&image);
    PlayRecordedPageVo(p, commands, empty, 600); // styles the list names are missing
    SUCCEED();
}

TEST(PageSpool, KeepsTheBudgetAndGivesEveryPageBack)
{
    TPageSpoolVo spool(1000);
    std::vector<QByteArray> pages;
    for (int i = 0; i < 50; ++i) {
        pages.push_back(QByteArray(100 + i * 10, char('a' + i % 26)));
        spool.Append(pages.back());
        EXPECT_LE(spool.MemoryBytes(), 1000) << i;
    }
    spool.Append(QByteArray(5000, 'z')); // larger than the budget alone
    pages.push_back(QByteArray(5000, 'z'));
    EXPECT_LE(spool.MemoryBytes(), 5000);
    EXPECT_GT(spool.SpooledBytes(), 0);
    for (int round = 0; round < 2; ++round)
        for (int i = int(pages.size()) - 1; i >= 0; --i)
            ASSERT_EQ(spool.Page(i), pages[std::size_t(i)]) << i;
    EXPECT_TRUE(spool.Page(-1).isEmpty());
    EXPECT_TRUE(spool.Page(51).isEmpty());
    spool.Clear();
    EXPECT_EQ(spool.Count(), 0);
    EXPECT_EQ(spool.MemoryBytes(), 0);
}
