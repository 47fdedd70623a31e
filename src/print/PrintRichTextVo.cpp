/*
 * Rich text laid out and cut into pages for printing; see PrintRichTextVo.h.
 */
#include "print/PrintRichTextVo.h"

#include "common/RtfDocumentVo.h"
#include "print/PrntsVo.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace vorlane {
namespace {

// Turns one rich text into a sorted list of heights at which a page may end, measured at the
// printer's resolution. SetText loads the text and drops old breaks; Layout sets the resolution,
// rescales paragraph margins, fixes the width and collects the breaks. FitEnd, NextBreak, Height
// and Draw read that result, so Layout has to run again after the document changes. A caller can
// flow a text by asking FitEnd for the next cut and taking NextBreak when it returns the start.
constexpr double DocumentDpi = 96.0;

} // namespace

TPrintRichTextVo::TPrintRichTextVo() : FDevice(std::make_unique<TPrinterMetricsDeviceVo>())
{
    // Scaling the margins edits each block, and without a history those edits leave no undo steps.
    FDoc.setUndoRedoEnabled(false);
    FDoc.setUseDesignMetrics(true);
    // Qt's default document margin would inset the text and shift all break positions.
    FDoc.setDocumentMargin(0);
    FDoc.documentLayout()->setPaintDevice(FDevice.get());
}

TPrintRichTextVo::~TPrintRichTextVo() = default;

void TPrintRichTextVo::SetText(const QString& Text)
{
    SetDocumentTextVo(FDoc, Text);
    // Newly loaded margins are in document units again, so the next Layout must scale them from 1.
    FMarginScale = 1;
    FBreaks.clear();
}

// Works in place, so factors accumulate; Layout passes the ratio to the scale already applied.
void TPrintRichTextVo::ScaleBlockMargins(double Factor)
{
    for (QTextBlock b = FDoc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        f.setLeftMargin(f.leftMargin() * Factor);
        f.setRightMargin(f.rightMargin() * Factor);
        f.setTopMargin(f.topMargin() * Factor);
        f.setBottomMargin(f.bottomMargin() * Factor);
        f.setTextIndent(f.textIndent() * Factor);
        // setBlockFormat replaces the whole format, hence the start from the block's own format,
        // which keeps its alignment and other properties.
        QTextCursor(b).setBlockFormat(f);
    }
}

bool TPrintRichTextVo::IsEmpty() const
{
    return FDoc.isEmpty();
}

void TPrintRichTextVo::Layout(int Width, int Dpi)
{
    Dpi = Dpi > 0 ? Dpi : int(DocumentDpi);
    TPrinterPageMetricsVo m = FDevice->PageMetrics();
    if (m.PixelsPerInchX != Dpi) {
        m.PixelsPerInchX = m.PixelsPerInchY = Dpi;
        FDevice->SetPageMetrics(m);
        FDoc.documentLayout()->setPaintDevice(FDevice.get());
    }
    const double scale = Dpi / DocumentDpi;
    if (scale != FMarginScale) {
        // At 600 dpi the scale is 6.25, so a margin of 48 becomes 300. A later layout at 300 dpi
        // applies 3.125 / 6.25 = 0.5 and gives 150.
        ScaleBlockMargins(scale / FMarginScale);
        FMarginScale = scale;
    }
    // Qt takes a text width of -1 as no wrapping, so the width is kept at 1 or more.
    FWidth = std::max(1, Width);
    FDoc.setTextWidth(FWidth);
    CollectBreaks();
}

void TPrintRichTextVo::CollectBreaks()
{
    FBreaks.clear();
    if (FDoc.isEmpty())
        return;
    QAbstractTextDocumentLayout* layout = FDoc.documentLayout();
    std::vector<std::pair<double, double>> rows; // table rows: [top, bottom) in document units
    std::vector<double> ends;
    for (QTextBlock b = FDoc.begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        const QTextLayout* lines = b.layout();
        for (int i = 0; lines && i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // A line's y is relative to its block, so the block's top is added.
            ends.push_back(r.top() + line.y() + line.height());
        }
        if (!lines || lines->lineCount() == 0)
            ends.push_back(r.bottom());
    }
    // A table row goes whole onto a page: breaks inside a row are dropped, its bottom added.
    for (QTextFrame::iterator it = FDoc.rootFrame()->begin(); !it.atEnd(); ++it) {
        // Only direct children of the root frame are visited; a table nested in a cell already
        // lies inside its outer row.
        const auto* table = qobject_cast<QTextTable*>(it.currentFrame());
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            double top = 1e300;
            double bottom = -1e300;
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCell cell = table->cellAt(row, col);
                const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
                const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
                top = std::min(top, first.top());
                bottom = std::max(bottom, last.bottom());
            }
            // The block rectangles leave out the cell's padding and border.
            const double padding = table->format().cellPadding() + table->format().border();
            rows.emplace_back(top - padding, bottom + padding);
            ends.push_back(bottom + padding);
        }
    }
    ends.push_back(layout->documentSize().height());
    std::sort(ends.begin(), ends.end());
    for (const double e : ends) {
        // The tolerance of 0.01 keeps the row's own top and bottom usable as breaks.
        const bool insideRow = std::any_of(rows.begin(), rows.end(),
                                           [e](const auto& r) { return e > r.first + 0.01 && e < r.second - 0.01; });
        if (insideRow)
            continue;
        // Rounding up keeps the last pixel row of a line: 120.3 gives 121, while 120.0004 stays
        // 120. Equal results are dropped, so the list is strictly ascending.
        const int y = int(std::ceil(e - 0.001));
        if (FBreaks.empty() || y > FBreaks.back())
            FBreaks.push_back(y);
    }
}

int TPrintRichTextVo::FitEnd(int Y0, int Available) const
{
    // With breaks 100, 200 and 350, Y0 100 and 150 available, the limit is 250 and the result 200;
    // with 90 available it is Y0. The 64-bit sum cannot overflow.
    const auto past = std::upper_bound(FBreaks.begin(), FBreaks.end(), qint64(Y0) + Available,
                                       [](qint64 v, int b) { return v < b; });
    if (past == FBreaks.begin())
        return Y0;
    const int end = *std::prev(past);
    return end > Y0 ? end : Y0;
}

// Past the last break this returns Height, which is no progress, so a flowing loop must stop
// there.
int TPrintRichTextVo::NextBreak(int Y0) const
{
    const auto next = std::upper_bound(FBreaks.begin(), FBreaks.end(), Y0);
    return next == FBreaks.end() ? Height() : *next;
}

void TPrintRichTextVo::Draw(QPainter& Painter, const QPoint& TopLeft, int Y0, int Y1) const
{
    if (Y1 <= Y0 || FDoc.isEmpty())
        return;
    Painter.save();
    Painter.setClipRect(QRect(TopLeft.x(), TopLeft.y(), FWidth, Y1 - Y0), Qt::IntersectClip);
    // Moves document position Y0 to the top of the target; the clip hides what lies above and
    // below the part.
    Painter.translate(TopLeft.x(), TopLeft.y() - Y0);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, Y0, FWidth, Y1 - Y0);
    // Text without a colour of its own takes the palette's, which could be light under a dark
    // theme.
    context.palette.setColor(QPalette::Text, Qt::black);
    FDoc.documentLayout()->draw(&Painter, context);
    Painter.restore();
}

} // namespace vorlane
