// VorlaneVCL, text measuring and drawing. Line breaking lives in one routine that both the
// measuring and the drawing call. A line of plain text is laid out from the glyph cache
// (TextRunCacheVo) and drawn as a glyph run, with the glyphs, positions, elision and clipping
// Qt's own path gives; whatever the cache does not serve takes that path.
#include "common/VorlaneVCL.h"

#include "common/TextRunCacheVo.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

namespace vorlane {
namespace {

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// CR LF, CR and LF each end a paragraph.
QStringList SplitParagraphs(const QString& text)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'\r' && ch != u'\n')
            continue;
        result << text.mid(start, i - start);
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    result << text.mid(start);
    return result;
}

QString JoinToSingleLine(const QString& text)
{
    QStringList parts = SplitParagraphs(text);
    return parts.join(u' ');
}

QString WithoutTrailingSpaces(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    s.truncate(n);
    return s;
}

void WrapWords(const QFont& font, QPaintDevice* device, const QString& paragraph, int width, QStringList& lines)
{
    QTextLayout layout(paragraph, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(std::max(width, 0));
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines << WithoutTrailingSpaces(paragraph.mid(line.textStart(), line.textLength()));
    }
}

int AlignedLeft(const QRect& rect, int lineWidth, TAlignment alignment);

// A 1/64-pixel width in whole pixels, rounded as QFontMetrics rounds it.
int RoundFixed(qint32 width)
{
    return (width + 32) >> 6;
}

// What QFontMetrics::elidedText(Text, Qt::ElideRight, Width) answers, from the laid-out text:
// the text itself when it fits, else the longest prefix that stays narrower than the room the
// ellipsis leaves, followed by the ellipsis. False when the ellipsis is not in the glyph cache.
bool ElideRight(TTextRunCacheVo& cache, const QString& text, const TTextRunVo& run, int width, QString& elided)
{
    if (run.Width <= qint32(width) * 64 || text.size() <= 1) {
        elided = text;
        return true;
    }
    const QChar ellipsisChar(0x2026);
    TTextRunVo ellipsis;
    if (!cache.Layout(QStringView(&ellipsisChar, 1), ellipsis))
        return false;
    const qint32 available = qint32(width) * 64 - ellipsis.Width;
    if (available < 0) {
        elided.clear();
        return true;
    }
    int k = 1;
    while (k < run.Size() && run.X[std::size_t(k)] < available)
        ++k;
    elided = text.left(k - 1) + ellipsisChar;
    return true;
}

// DrawTextVo for a text without line breaks, from the glyph cache: false when the general path
// must draw it (a text the cache does not serve, or one that breaks between words).
bool DrawOneLineFromCache(QPainter& canvas, const QString& text, const QRect& rect, const TDrawTextParamsVo& params,
                          int& textHeight)
{
    if (text.isEmpty() || HasLineBreak(text) || canvas.layoutDirection() == Qt::RightToLeft)
        return false;
    TTextRunCacheVo* cache = TTextRunCacheVo::ForPainter(canvas);
    if (!cache || !cache->CanDraw(canvas))
        return false;
    TTextRunVo& run = cache->Scratch();
    if (!cache->Layout(text, run))
        return false;
    QString line = text;
    if (RoundFixed(run.Width) > rect.width()) {
        if (params.Wrap == twWordBreakVo)
            return false;
        if (params.EndEllipsis) {
            if (!ElideRight(*cache, text, run, std::max(rect.width(), 0), line))
                return false;
            if (!line.isEmpty() && !cache->Layout(line, run))
                return false;
        }
    }
    const QFontMetrics fm(canvas.font(), canvas.device());
    const int lineHeight = fm.height();
    textHeight = lineHeight;
    if (rect.isEmpty())
        return true;
    canvas.save();
    canvas.setClipRect(rect, canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    const int y = TextLayoutTopVo(rect, lineHeight, params.Layout);
    if (y < rect.top() + rect.height() && y + lineHeight > rect.top()) {
        const int width = line.isEmpty() ? 0 : RoundFixed(run.Width);
        const int x = AlignedLeft(rect, width, params.Alignment);
        if (params.PaintBackground)
            canvas.fillRect(QRect(x, y, width, lineHeight), canvas.brush());
        if (!line.isEmpty())
            cache->Draw(canvas, run, qint64(x) * 64, qint64(y + fm.ascent()) * 64, nullptr);
    }
    canvas.restore();
    return true;
}

int AlignedLeft(const QRect& rect, int lineWidth, TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return rect.left() + rect.width() - lineWidth;
    case taCenter: return rect.left() + (rect.width() - lineWidth) / 2;
    case taLeftJustify:
    default: return rect.left();
    }
}

//! Text laid out by the painter's glyph cache (in its scratch run), or nullptr when the cache
//! cannot serve this painter or text; Cache is set to the cache used.
const TTextRunVo* LayOutForPainter(QPainter& Canvas, QStringView Text, TTextRunCacheVo*& Cache)
{
    Cache = TTextRunCacheVo::ForPainter(Canvas);
    if (!Cache || !Cache->CanDraw(Canvas))
        return nullptr;
    TTextRunVo& Run = Cache->Scratch();
    return Cache->Layout(Text, Run) ? &Run : nullptr;
}

} // namespace

int GetFontHeightVo(const QFont& Font, bool WithExternalLeading, QPaintDevice* Device)
{
    const QFontMetrics fm = Device ? QFontMetrics(Font, Device) : QFontMetrics(Font);
    return fm.height() + (WithExternalLeading ? std::max(fm.leading(), 0) : 0);
}

TTextExtentVo GetTextExtentVo(const QFont& Font, const QString& Text, QPaintDevice* Device)
{
    TTextExtentVo result;
    const QFontMetrics fm = Device ? QFontMetrics(Font, Device) : QFontMetrics(Font);
    result.Size = QSize(fm.horizontalAdvance(Text), fm.height());
    if (Text.isEmpty())
        return result;

    // One left-to-right line; the cursor position after each character is where it ends.
    QTextLayout layout(Text, Font, Device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();

    result.CharEnds.reserve(size_t(Text.size()));
    int previous = 0;
    for (qsizetype i = 1; i <= Text.size(); ++i) {
        const int end = std::max(previous, int(std::lround(line.cursorToX(int(i)))));
        if (end > TextExtentLimitVo)
            break;
        result.CharEnds.push_back(end);
        previous = end;
    }
    return result;
}

QStringList BreakTextLinesVo(const QFont& Font, const QString& Text, int Width, TTextWrapVo Wrap, bool EndEllipsis,
                             QPaintDevice* Device)
{
    const QFontMetrics fm = Device ? QFontMetrics(Font, Device) : QFontMetrics(Font);
    QStringList paragraphs;
    if (!HasLineBreak(Text))
        paragraphs << Text;
    else if (Wrap == twSingleLineVo)
        paragraphs << JoinToSingleLine(Text);
    else
        paragraphs = SplitParagraphs(Text);

    QStringList lines;
    for (const QString& p : paragraphs) {
        if (Wrap == twWordBreakVo && fm.horizontalAdvance(p) > Width)
            WrapWords(Font, Device, p, Width, lines);
        else
            lines << p;
    }
    if (EndEllipsis) {
        for (QString& line : lines) {
            if (fm.horizontalAdvance(line) > Width)
                line = fm.elidedText(line, Qt::ElideRight, std::max(Width, 0));
        }
    }
    return lines;
}

int CalcTextHeightVo(const QFont& Font, const QString& Text, int Width, TTextWrapVo Wrap, QPaintDevice* Device)
{
    const int lineHeight = GetFontHeightVo(Font, false, Device);
    return int(BreakTextLinesVo(Font, Text, Width, Wrap, false, Device).size()) * lineHeight;
}

int TextLayoutTopVo(const QRect& Rect, int TextHeight, TTextLayout Layout)
{
    const int top = Rect.top();
    const int bottom = Rect.top() + Rect.height();
    switch (Layout) {
    case tlCenter: return (top + bottom - TextHeight) / 2;
    case tlBottom: return bottom - TextHeight;
    case tlTop:
    default: return top;
    }
}

int DrawTextVo(QPainter& Canvas, const QString& Text, const QRect& Rect, const TDrawTextParamsVo& Params)
{
    int oneLineHeight = 0;
    if (DrawOneLineFromCache(Canvas, Text, Rect, Params, oneLineHeight))
        return oneLineHeight;
    const QFont font = Canvas.font();
    QPaintDevice* device = Canvas.device();
    const QFontMetrics fm(font, device);
    const QStringList lines = BreakTextLinesVo(font, Text, Rect.width(), Params.Wrap, Params.EndEllipsis, device);
    const int lineHeight = fm.height();
    const int textHeight = int(lines.size()) * lineHeight;
    if (Rect.isEmpty())
        return textHeight;

    Canvas.save();
    Canvas.setClipRect(Rect, Canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    int y = TextLayoutTopVo(Rect, textHeight, Params.Layout);
    const int limit = Rect.top() + Rect.height();
    for (const QString& line : lines) {
        if (y >= limit)
            break;
        if (y + lineHeight > Rect.top()) {
            const int width = fm.horizontalAdvance(line);
            const int x = AlignedLeft(Rect, width, Params.Alignment);
            if (Params.PaintBackground)
                Canvas.fillRect(QRect(x, y, width, lineHeight), Canvas.brush());
            DrawTextAtVo(Canvas, QPoint(x, y + fm.ascent()), line);
        }
        y += lineHeight;
    }
    Canvas.restore();
    return textHeight;
}

// ---- QPainter's text drawing through the glyph cache ----------------------------------------

bool TryDrawTextRectVo(QPainter& Canvas, const QRect& Rect, int Flags, QStringView Text)
{
    // Flags that change nothing for a one-line text without tabs and, when mnemonics are asked
    // for, without '&'. Word wrapping, justification, right-to-left and the rest go to QPainter.
    constexpr int served = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute | Qt::AlignTop
                           | Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip
                           | Qt::TextExpandTabs | Qt::TextShowMnemonic | Qt::TextHideMnemonic
                           | Qt::TextForceLeftToRight;
    // An empty or inverted rectangle is left to QPainter, which normalises it when it clips.
    if ((Flags & ~served) != 0 || Canvas.layoutDirection() == Qt::RightToLeft || Rect.isEmpty())
        return false;
    if ((Flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) != 0 && Text.contains(u'&'))
        return false;
    if (Text.isEmpty())
        return true;
    TTextRunCacheVo* cache = nullptr;
    const TTextRunVo* laid = LayOutForPainter(Canvas, Text, cache);
    if (!laid)
        return false;
    const TTextRunVo& run = *laid;
    // Where QPainter puts the line box in the rectangle, and whether it clips to it.
    const qreal width = qreal(run.Width) / 64;
    const qreal height = qreal(cache->Ascent() + cache->Descent()) / 64;
    qreal xoff = 0;
    qreal yoff = 0;
    if (Flags & Qt::AlignBottom)
        yoff = Rect.height() - height;
    else if (Flags & Qt::AlignVCenter)
        yoff = (Rect.height() - height) / 2;
    if (Flags & Qt::AlignRight)
        xoff = Rect.width() - width;
    else if (Flags & Qt::AlignHCenter)
        xoff = (Rect.width() - width) / 2;
    const bool clip = !(Flags & Qt::TextDontClip)
                      && !QRectF(Rect).contains(QRectF(Rect.x() + xoff, Rect.y() + yoff, width, height));
    // The line's origin in 1/64 pixel, truncated as Qt's fixed-point conversion truncates it.
    const qint64 x = qint64((Rect.x() + xoff) * 64);
    const qint64 y = qint64((Rect.y() + yoff) * 64) + cache->Ascent();
    cache->Draw(Canvas, run, x, y, clip ? &Rect : nullptr);
    return true;
}

bool TryDrawTextAtVo(QPainter& Canvas, const QPoint& Baseline, QStringView Text)
{
    if (Canvas.layoutDirection() == Qt::RightToLeft)
        return false;
    if (Text.isEmpty())
        return true;
    TTextRunCacheVo* cache = nullptr;
    const TTextRunVo* run = LayOutForPainter(Canvas, Text, cache);
    if (!run)
        return false;
    cache->Draw(Canvas, *run, qint64(Baseline.x()) * 64, qint64(Baseline.y()) * 64, nullptr);
    return true;
}

void DrawTextRectVo(QPainter& Canvas, const QRect& Rect, int Flags, const QString& Text)
{
    if (!TryDrawTextRectVo(Canvas, Rect, Flags, Text))
        Canvas.drawText(Rect, Flags, Text);
}

void DrawTextAtVo(QPainter& Canvas, const QPoint& Baseline, const QString& Text)
{
    if (!TryDrawTextAtVo(Canvas, Baseline, Text))
        Canvas.drawText(Baseline, Text);
}

} // namespace vorlane
