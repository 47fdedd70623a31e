// The glyph cache draws a plain one-line text with the pixels QPainter draws, and leaves every
// other text, flag, font and painter state to QPainter.
#include "common/TextRunCacheVo.h"
#include "common/VorlaneVCL.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace vorlane;

namespace {

using TDraw = std::function<void(QPainter&)>;

// Gives every drawing the same white canvas, so that two results can be compared pixel by pixel.
// The setup runs after the font and pen are set and can therefore replace them; an empty setup is
// skipped.
QImage Paint(const QFont& font, const TDraw& setup, const TDraw& draw, QSize size = QSize(400, 80))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    if (setup)
        setup(p);
    draw(p);
    return image;
}

std::vector<QFont> Fonts()
{
    // Pixel sizes keep these fonts independent of the screen resolution. The last one turns
    // antialiasing off, so glyphs with hard edges are compared too.
    QFont bold;
    bold.setPixelSize(15);
    bold.setBold(true);
    QFont italic(QStringLiteral("Serif"));
    italic.setPixelSize(13);
    italic.setItalic(true);
    QFont aliased;
    aliased.setPixelSize(12);
    aliased.setStyleStrategy(QFont::NoAntialias);
    return {QFont(), bold, italic, aliased};
}

std::string Describe(const QString& text, int flags, const QRect& rect)
{
    // The flags are printed in hexadecimal: left and vertically centred reads as 81.
    return QStringLiteral("'%1' flags %2 rect %3,%4 %5x%6")
        .arg(text)
        .arg(flags, 0, 16)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

// Each entry must be a text the fast path accepts, because several tests fail on a refusal. That
// means one script per text, with digits and punctuation allowed in it, and no joined glyphs.
// Texts to be refused belong in ComplexTextsTakeQPaintersPath.
const QStringList PlainTexts{
    QStringLiteral("Hello"),
    QStringLiteral("AVATAR To WAVE"), // kerning pairs
    QStringLiteral("  padded  "),     // leading and trailing spaces
    QStringLiteral("1234567.89"),
    QStringLiteral("2023-01-15"),
    QStringLiteral("Wéèg jqy Ærøskøbing"), // accents, descenders
    QStringLiteral("Ελληνικά γράμματα"),
    QStringLiteral("Кириллица, текст."),
    QStringLiteral("Price: 12,50 € (net)"),
    QStringLiteral("A long name that is too wide for the narrow cells"),
    QStringLiteral("x"),
    QStringLiteral("…"),
};

//! Turns the cache off for a scope, so that the same calls take QPainter's path.
struct TCacheOff
{
    TCacheOff() { TTextRunCacheVo::SetEnabled(false); }
    // Switches the cache on whatever its state was before, so these scopes must not be nested: the
    // inner one would end the outer one early.
    ~TCacheOff() { TTextRunCacheVo::SetEnabled(true); }
};

} // namespace

TEST(TextRunCache, RectTextDrawsLikeQPainter)
{
    const int flagsList[] = {
        Qt::AlignLeft | Qt::AlignVCenter,
        Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignHCenter | Qt::AlignVCenter,
        Qt::AlignLeft | Qt::AlignTop,
        Qt::AlignRight | Qt::AlignBottom,
        Qt::AlignHCenter | Qt::AlignBottom,
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextForceLeftToRight,
    };
    // The second rectangle is narrower than most texts, the third lower than a line of the larger
    // fonts, and the last begins left of the image, so clipping is compared as well as placement.
    const QRect rects[] = {QRect(4, 4, 176, 21), QRect(6, 3, 31, 14), QRect(3, 5, 200, 9), QRect(-10, 2, 61, 30)};
    // Painter states the fast path serves: plain, translated, already clipped, coloured.
    const TDraw setups[] = {
        nullptr,
        [](QPainter& p) { p.translate(7, 3); },
        [](QPainter& p) { p.setClipRect(QRect(10, 0, 90, 40)); },
        [](QPainter& p) { p.setPen(QColor(20, 90, 200)); },
        [](QPainter& p) { p.setRenderHint(QPainter::TextAntialiasing, false); },
        [](QPainter& p) { p.setOpacity(0.5); },
        [](QPainter& p) { p.scale(2, 2); }, // a high-dpi screen
        [](QPainter& p) {
            // The offset is whole, as a half-pixel one is refused, and the scaling alone puts
            // edges between pixels: x = 6 lands on 3 + 6 * 1.25 = 10.5.
            p.translate(3, 1);
            p.scale(1.25, 1.25);
        },
    };
    // Every combination is drawn twice: 4 fonts, 12 texts, 8 flag sets, 4 rectangles and 8 setups
    // make 12288 comparisons. Think of the running time before adding a value to any of the lists.
    for (const QFont& font : Fonts())
        for (const QString& text : PlainTexts)
            for (const int flags : flagsList)
                for (const QRect& rect : rects)
                    for (const TDraw& setup : setups) {
                        const QImage ours = Paint(font, setup, [&](QPainter& p) {
                            EXPECT_TRUE(TryDrawTextRectVo(p, rect, flags, text)) << Describe(text, flags, rect);
                        });
                        const QImage qt = Paint(font, setup, [&](QPainter& p) { p.drawText(rect, flags, text); });
                        // Images are compared exactly, with no tolerance. The first difference
                        // ends the test, as one cause would otherwise be reported thousands of
                        // times.
                        ASSERT_EQ(ours, qt) << Describe(text, flags, rect) << " font " << font.toString().toStdString();
                    }
}

TEST(TextRunCache, ManyTextsOfEachScriptDrawLikeQPainter)
{
    // Random texts meet many pairs, in every script context, in every order of learning.
    const QString pools[] = {
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-'\"()/éèêàâäöüñçåøÉÅØ"),
        QStringLiteral("αβγδεζηθικλμνξοπρστυφχψωΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ 0123456789.,"),
        QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ 0123456789.,"),
        QStringLiteral("0123456789 .,:;-+/()%$€"),
    };
    // A fixed seed repeats the same texts on each run with the same standard library, so a failure
    // can be reproduced.
    std::mt19937 rng(12345);
    for (const QString& pool : pools) {
        // Both bounds are included, hence the minus one.
        std::uniform_int_distribution<int> pick(0, int(pool.size()) - 1);
        std::uniform_int_distribution<int> length(1, 30);
        for (int n = 0; n < 120; ++n) {
            QString text;
            // The length is drawn once, when the loop starts, and is at least 1, so no text is
            // empty.
            for (int i = length(rng); i > 0; --i)
                text += pool[pick(rng)];
            const QRect rect(3, 2, 150, 20);
            const int flags = Qt::AlignLeft | Qt::AlignVCenter;
            // Both scales follow each other for the same text, so what was learned at one must not
            // spoil the other.
            for (const qreal scale : {1.0, 2.0}) {
                const TDraw setup = [scale](QPainter& p) { p.scale(scale, scale); };
                const QImage ours = Paint(QFont(), setup, [&](QPainter& p) {
                    EXPECT_TRUE(TryDrawTextRectVo(p, rect, flags, text)) << text.toStdString();
                });
                const QImage qt = Paint(QFont(), setup, [&](QPainter& p) { p.drawText(rect, flags, text); });
                ASSERT_EQ(ours, qt) << Describe(text, flags, rect) << " scale " << scale;
            }
        }
    }
}

TEST(TextRunCache, GlyphsAndPositionsAreQtsLayout)
{
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&device);
    for (const QFont& font : Fonts()) {
        // The font has to be set first, as the cache is chosen for the painter's current font. The
        // metrics and the layout below use p.font(), the font as the painter holds it for this
        // device, not the one from the list.
        p.setFont(font);
        TTextRunCacheVo* cache = TTextRunCacheVo::ForPainter(p);
        ASSERT_NE(cache, nullptr);
        const QFontMetricsF fm(p.font());
        for (const QString& text : PlainTexts) {
            TTextRunVo run;
            ASSERT_TRUE(cache->Layout(text, run)) << text.toStdString();
            // Widths and positions count in 1/64 pixel. Dividing by 64 is exact in floating point,
            // so equality can be asked for.
            EXPECT_EQ(run.Width / 64.0, fm.horizontalAdvance(text)) << text.toStdString();
            // A glyph starts where the text before it ends, moved by the kerning of the pair.
            for (int k = 1; k < run.Size(); ++k) {
                // The kerning is what the pair's width differs by from the two single widths. With
                // widths of 10 and 10 and a pair of 18 it is -2, and the second glyph starts at 10
                // - 2 = 8. Indexing X by character relies on one glyph per character.
                const qreal kerning = fm.horizontalAdvance(text.mid(k - 1, 2)) - fm.horizontalAdvance(text[k - 1])
                                      - fm.horizontalAdvance(text[k]);
                // One unit of 1/64 pixel is allowed for rounding.
                EXPECT_NEAR(run.X[std::size_t(k)] / 64.0, fm.horizontalAdvance(text.left(k)) + kerning, 1.0 / 64)
                    << text.toStdString() << " at " << k;
                // Bounds the expected value itself: a "kerning" beyond a quarter of the line
                // height would mean that the widths were not measured on a plain pair.
                EXPECT_LE(std::abs(kerning), fm.height() / 4) << text.toStdString() << " at " << k;
            }

            QTextLayout layout(text, p.font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            // More than one run would mean that a second font supplied some glyphs, and the first
            // run alone would not cover the text.
            ASSERT_EQ(runs.size(), 1);
            const QList<quint32> glyphs = runs[0].glyphIndexes();
            EXPECT_EQ(std::vector<quint32>(glyphs.begin(), glyphs.end()), run.Glyphs) << text.toStdString();
            const QList<QPointF> positions = runs[0].positions();
            std::vector<qint32> x;
            // Brings Qt's positions into the same units: 8.5 pixels become 544.
            for (const QPointF& at : positions)
                x.push_back(qint32(std::lround(at.x() * 64)));
            EXPECT_EQ(x, run.X) << text.toStdString();
        }
    }
}

TEST(TextRunCache, ComplexTextsTakeQPaintersPath)
{
    struct Case
    {
        QString text;
        const char* why;
    } cases[] = {
        {QStringLiteral("tab\there"), "tab"},
        {QStringLiteral("two\nlines"), "line break"},
        {QStringLiteral("line\u2028separator"), "line separator"},
        {QStringLiteral("cafe\u0301"), "combining mark"},
        {QStringLiteral("\u0645\u0631\u062D\u0628\u0627"), "Arabic"},
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), "Hebrew"},
        {QStringLiteral("abc \u03B1\u03B2\u03B3"), "two scripts"},
        {QStringLiteral("smile \U0001F600"), "surrogate pair"},
        {QStringLiteral("soft\u00ADhyphen"), "format character"},
        {QStringLiteral("zero\u200Bwidth"), "format character"},
        {QStringLiteral("\u65E5\u672C\u8A9E"), "Han"},
        {QStringLiteral("\u0E44\u0E17\u0E22"), "Thai"},
        {QStringLiteral("\uE000private"), "private use"},
    };
    const QRect rect(2, 2, 200, 30);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    for (const Case& c : cases) {
        const QImage ours = Paint(
            QFont(), nullptr, [&](QPainter& p) { EXPECT_FALSE(TryDrawTextRectVo(p, rect, flags, c.text)) << c.why; });
        // A refusal must come before the first pixel is drawn. Otherwise the caller's fallback
        // would paint the text over a partial one.
        EXPECT_EQ(ours, Paint(QFont(), nullptr, [](QPainter&) {})) << "drew something: " << c.why;
        // DrawTextRectVo is the call with the fallback built in, so for these texts it has to
        // match QPainter.
        const QImage through = Paint(QFont(), nullptr, [&](QPainter& p) { DrawTextRectVo(p, rect, flags, c.text); });
        EXPECT_EQ(through, Paint(QFont(), nullptr, [&](QPainter& p) { p.drawText(rect, flags, c.text); })) << c.why;
    }

    // A pair the font joins into one glyph (a ligature) is Qt's to draw.
    for (const QString& ligature : {QStringLiteral("fi"), QStringLiteral("fl"), QStringLiteral("ff")}) {
        QTextLayout layout(ligature, QFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // Whether a pair is joined depends on the default font of the machine, so Qt is asked
        // first: two characters with one glyph are a ligature.
        const bool joined = runs.size() == 1 && runs[0].glyphIndexes().size() < ligature.size();
        // The pair sits inside a word, for instance "ofice", so it must be noticed in the middle
        // of a text too.
        const QString word = QStringLiteral("o") + ligature + QStringLiteral("ce");
        // Checked both ways: a font without the ligature has to keep the fast path.
        Paint(QFont(), nullptr,
              [&](QPainter& p) { EXPECT_EQ(TryDrawTextRectVo(p, rect, flags, word), !joined) << word.toStdString(); });
    }
}

TEST(TextRunCache, FlagsFontsAndPaintersItLeavesToQPainter)
{
    const QRect rect(2, 2, 200, 30);
    const QString text = QStringLiteral("Plain text");
    // Each entry changes one thing from a text that is otherwise served. Flags of 0 mean left and
    // top, so the setup alone has to cause the refusal in those rows.
    struct Case
    {
        int flags;
        TDraw setup;
        QString text;
        const char* why;
    } cases[] = {
        {Qt::TextWordWrap, nullptr, text, "word wrap"},
        {Qt::TextWrapAnywhere, nullptr, text, "wrap anywhere"},
        {Qt::AlignJustify, nullptr, text, "justified"},
        {Qt::TextShowMnemonic, nullptr, QStringLiteral("&File"), "mnemonic"},
        {Qt::TextHideMnemonic, nullptr, QStringLiteral("&File"), "hidden mnemonic"},
        {Qt::TextIncludeTrailingSpaces, nullptr, text, "trailing spaces"},
        {Qt::TextDontPrint, nullptr, text, "not printed"},
        {Qt::TextForceRightToLeft, nullptr, text, "right to left forced"},
        {0, [](QPainter& p) { p.setLayoutDirection(Qt::RightToLeft); }, text, "right-to-left painter"},
        {0, [](QPainter& p) { p.rotate(10); }, text, "rotated"},
        {0, [](QPainter& p) { p.scale(-1, 1); }, text, "mirrored"},
        {0, [](QPainter& p) { p.scale(0.5, 0.5); }, text, "shrunk"},
        {0,
         [](QPainter& p) {
             // The painter hands out its font read-only, so a changed copy is set back. On the
             // device the font is 40 * 1.5 = 60 pixels; smaller fonts are served at a scale of 2,
             // so scaling as such is no reason to refuse.
             QFont f = p.font();
             f.setPixelSize(40);
             p.setFont(f);
             p.scale(1.5, 1.5);
         },
         text, "glyphs too large for Qt's glyph cache"},
        {0,
         [](QPainter& p) {
             QFont f = p.font();
             f.setPixelSize(70);
             p.setFont(f);
         },
         text, "a very large font"},
        {0, [](QPainter& p) { p.translate(0.5, 0); }, text, "half-pixel offset"},
        {0, [](QPainter& p) { p.setPen(Qt::NoPen); }, text, "no pen"},
        {0, [](QPainter& p) { p.setPen(QPen(QBrush(QLinearGradient(0, 0, 50, 0)), 1)); }, text, "gradient pen"},
        {0,
         [](QPainter& p) {
             QFont f = p.font();
             f.setUnderline(true);
             p.setFont(f);
         },
         text, "underline"},
        {0,
         [](QPainter& p) {
             QFont f = p.font();
             f.setStrikeOut(true);
             p.setFont(f);
         },
         text, "strike-out"},
        {0,
         [](QPainter& p) {
             QFont f = p.font();
             // Extra spacing moves every glyph after the first, so positions made from widths and
             // kerning alone would be wrong.
             f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
             p.setFont(f);
         },
         text, "letter spacing"},
        {0,
         [](QPainter& p) {
             QFont f = p.font();
             f.setCapitalization(QFont::SmallCaps);
             p.setFont(f);
         },
         text, "small caps"},
    };
    for (const Case& c : cases) {
        const QImage ours = Paint(
            QFont(), c.setup, [&](QPainter& p) { EXPECT_FALSE(TryDrawTextRectVo(p, rect, c.flags, c.text)) << c.why; });
        // The blank image gets the same setup, so only drawing by the refused call can make a
        // difference.
        EXPECT_EQ(ours, Paint(QFont(), c.setup, [](QPainter&) {})) << "drew something: " << c.why;
    }
    // A zero and a negative width are both refused.
    for (const QRect& empty : {QRect(2, 2, 0, 20), QRect(10, 2, -5, 20)})
        Paint(QFont(), nullptr, [&](QPainter& p) { EXPECT_FALSE(TryDrawTextRectVo(p, empty, 0, text)); });

    // Mnemonic flags without '&' change nothing; an empty text is drawn (as nothing) here.
    Paint(QFont(), nullptr, [&](QPainter& p) {
        EXPECT_TRUE(TryDrawTextRectVo(p, rect, Qt::TextShowMnemonic, text));
        // True means "handled", so a caller does not go on to QPainter for an empty text.
        EXPECT_TRUE(TryDrawTextRectVo(p, rect, 0, QString()));
    });
    // Declared only here because the checks above need the cache on. It lasts to the end of the
    // test, and its destructor switches the cache on again for the tests that follow.
    TCacheOff off;
    Paint(QFont(), nullptr, [&](QPainter& p) { EXPECT_FALSE(TryDrawTextRectVo(p, rect, 0, text)); });
}

TEST(TextRunCache, PointTextDrawsLikeQPainter)
{
    for (const QFont& font : Fonts())
        for (const QString& text : PlainTexts)
            for (const QPoint at : {QPoint(3, 20), QPoint(-7, 15), QPoint(100, 33)}) {
                const QImage ours = Paint(font, nullptr, [&](QPainter& p) {
                    EXPECT_TRUE(TryDrawTextAtVo(p, at, text)) << text.toStdString();
                });
                ASSERT_EQ(ours, Paint(font, nullptr, [&](QPainter& p) { p.drawText(at, text); })) << text.toStdString();
            }
}

TEST(TextRunCache, EachThreadDrawsWithItsOwnCache)
{
    const QRect rect(3, 4, 120, 22);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // Shared between the threads only for reading: each call brings its own vector, and each Paint
    // its own image and painter.
    auto drawAll = [&](std::vector<QImage>& images) {
        for (const QString& text : PlainTexts)
            images.push_back(Paint(QFont(), nullptr, [&](QPainter& p) { DrawTextRectVo(p, rect, flags, text); }));
    };
    std::vector<QImage> expected;
    {
        // The reference images come from QPainter's path. The inner block ends the scope, so the
        // cache is on again before the threads start.
        TCacheOff off;
        drawAll(expected);
    }
    std::vector<QImage> first, second;
    std::thread a([&] { drawAll(first); });
    std::thread b([&] { drawAll(second); });
    // Both threads must have ended before their vectors are read. DrawTextRectVo does not tell
    // which path it took, so the comparison below is of pixels only.
    a.join();
    b.join();
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}
