// VorlaneVCL, text measuring and drawing. Line breaking lives in one routine that both the
// measuring and the drawing call; a one-line text that fits takes no text layout at all, which
// keeps the common grid cell cheap.
#include "common/VorlaneVCL.h"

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

void WrapWords(const QFont& font, QPaintDevice* device, const QString& paragraph, int width,
               QStringList& lines)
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

int AlignedLeft(const QRect& rect, int lineWidth, TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return rect.left() + rect.width() - lineWidth;
    case taCenter: return rect.left() + (rect.width() - lineWidth) / 2;
    case taLeftJustify:
    default: return rect.left();
    }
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

QStringList BreakTextLinesVo(const QFont& Font, const QString& Text, int Width, TTextWrapVo Wrap,
                             bool EndEllipsis, QPaintDevice* Device)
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

int CalcTextHeightVo(const QFont& Font, const QString& Text, int Width, TTextWrapVo Wrap,
                     QPaintDevice* Device)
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
    const QFont font = Canvas.font();
    QPaintDevice* device = Canvas.device();
    const QFontMetrics fm(font, device);
    const QStringList lines = BreakTextLinesVo(font, Text, Rect.width(), Params.Wrap,
                                               Params.EndEllipsis, device);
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
            Canvas.drawText(QPoint(x, y + fm.ascent()), line);
        }
        y += lineHeight;
    }
    Canvas.restore();
    return textHeight;
}

} // namespace vorlane
