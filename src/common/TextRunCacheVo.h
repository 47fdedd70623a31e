#pragma once
/*
 * TTextRunCacheVo: one line of plain text laid out from what the font's shaper answered before.
 *
 * Qt lays every drawn text out afresh: itemizing, shaping, line breaking. For the short plain
 * texts of grid cells that work gives the same answer every time, so this cache asks Qt's layout
 * once per character and per pair of characters of a font and replays the answers: the glyph of
 * each character, the pen advance from one character to the next (kerning included) and the
 * advance of a character that ends the line, all in 1/64 pixel as Qt's layout keeps them.
 *
 * A line is laid out here only when every character is of one simple script (Latin, Greek or
 * Cyrillic) or of the common script (digits, punctuation, spaces), without marks, controls,
 * format characters or right-to-left behaviour, when the font's primary face has a glyph for it,
 * and when every adjacent pair shapes to two glyphs (no ligature). Otherwise Layout answers false
 * and the caller takes Qt's general path.
 *
 * Invariants: caches are per thread and per (font, dpi), and forgotten when the font database
 * changes. Pairs are learned per script, since the shaper picks its kerning by script. Each text
 * that taught the cache something is laid out by Qt as well and compared glyph by glyph; a
 * script whose replay once differed (a font with contextual shaping) is never replayed again.
 */
#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRect>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace vorlane {

//! One laid-out line: a glyph per character, each glyph's pen x from the line start and the
//! line's advance, in 1/64 pixel; the ink extent of each glyph around its pen position.
struct TTextRunVo
{
    std::vector<quint32> Glyphs;
    std::vector<qint32> X;
    std::vector<qint32> InkLeft;
    std::vector<qint32> InkRight;
    //! Highest and lowest ink of any glyph, relative to the baseline (negative is above it).
    qint32 InkTop = 0;
    qint32 InkBottom = 0;
    qint32 Width = 0;

    int Size() const { return int(Glyphs.size()); }
};

class TTextRunCacheVo
{
public:
    //! The cache of the painter's font on its device; nullptr when the cache is switched off or
    //! the font is one it never serves (underlined, struck out, overlined, letter or word
    //! spacing, capitalisation other than mixed case).
    static TTextRunCacheVo* ForPainter(QPainter& Canvas);
    //! Switches every cache off (Layout then always answers false): lets tests and diagnostics
    //! compare both paths. On by default.
    static void SetEnabled(bool Value);
    static bool Enabled();

    TTextRunCacheVo(const TTextRunCacheVo&) = delete;
    TTextRunCacheVo& operator=(const TTextRunCacheVo&) = delete;
    ~TTextRunCacheVo();

    //! Lays Text out as Qt's layout would; false when it needs Qt's layout. An empty text is
    //! never laid out here.
    bool Layout(QStringView Text, TTextRunVo& Run);
    //! A run the caller may reuse between calls, so laying out costs no allocation.
    TTextRunVo& Scratch() { return FScratch; }

    //! The line's ascent and descent in 1/64 pixel, as Qt's layout gives them.
    qint32 Ascent() const { return FAscent; }
    qint32 Descent() const { return FDescent; }

    //! Whether the painter's pen and transform let a run be drawn here exactly as Qt draws the
    //! text: a solid pen, whole-pixel offsets, and at most a scale that keeps the glyphs in Qt's
    //! cache of rendered glyphs (a high-dpi screen's painter scales).
    bool CanDraw(const QPainter& Canvas) const;
    //! Draws Run with its line start at (X, Y) (1/64 pixel, Y the baseline) in the painter's pen.
    //! With Clip, the ink is clipped to that rectangle: glyphs wholly outside it are left out,
    //! and the painter is clipped only when a drawn glyph crosses its edge.
    void Draw(QPainter& Canvas, const TTextRunVo& Run, qint64 X, qint64 Y, const QRect* Clip);

private:
    //! Answers learned in one script: the characters with their glyphs, and the pair advances.
    struct TContext;
    struct TShaped;
    enum TReplay : int { rpDone, rpComplex, rpUnknown };

    explicit TTextRunCacheVo(const QFont& Font, const QRawFont& RawFont);
    friend struct TTextRunCacheRegistryVo;

    TReplay Replay(const TContext& Context, QStringView Text, TTextRunVo& Run) const;
    //! Learns the characters of Text the context does not know yet.
    void Learn(TContext& Context, int Script, QStringView Text);
    //! Learns one character: its glyph and end advance, then its pairs with every known one.
    void LearnChar(TContext& Context, int Script, char16_t Char, char16_t ContextChar);
    void LearnPairsOneByOne(TContext& Context, int Script, int Index, char16_t ContextChar);
    //! Whether the text laid out by Qt gives exactly the glyphs and positions of Run.
    bool Matches(QStringView Text, const TTextRunVo& Run) const;
    //! Qt's layout of Text when it is one run of the primary face with a glyph per character.
    bool Shape(const QString& Text, TShaped& Out) const;

    QFont FFont;
    QRawFont FRawFont;
    qint32 FAscent = 0;
    qint32 FDescent = 0;
    std::array<std::unique_ptr<TContext>, 4> FContexts;
    TTextRunVo FScratch;
    QGlyphRun FGlyphRun;
    std::vector<QPointF> FPositions;
};

} // namespace vorlane
