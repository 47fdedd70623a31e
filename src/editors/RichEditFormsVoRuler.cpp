/*
 * The rich-text editor's ruler: centimetre ticks over the text width and the three indent
 * markers of the paragraph at the cursor, dragged to set the selected paragraphs' indents.
 * Lengths are document pixels (96 per inch), the unit of the text layout and of the RTF layer.
 */
#include "editors/RichEditFormsVo.h"

#include "platform/core/Colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace vorlane {

namespace {

// About 37.8 pixels, so the quarter-centimetre ticks in paintEvent lie about 9.4 pixels apart.
constexpr qreal PixelsPerCm = 96.0 / 2.54;
//! The narrowest a paragraph's lines may get between its indents.
constexpr qreal MinLineWidth = 20.0;
// Pixels on each side of the middle one: a marker is 2 * 4 + 1 = 9 pixels wide, so its tip falls
// exactly on the indent.
constexpr int MarkerHalfWidth = 4;
constexpr int MarkerHeight = 6;

} // namespace

// X and First are both measured from the left edge of the text, so First is not relative to Left
// here; Right is measured inwards from the right edge. Only the field of the dragged marker
// changes, which keeps the first line in place while the left indent is dragged.
TParagraphIndentsVo MoveRulerMarkerVo(const TParagraphIndentsVo& Indents, TRulerMarkerVo Marker, qreal X,
                                      qreal TextWidth)
{
    TParagraphIndentsVo R = Indents;
    // With a text width of 400 and a right indent of 50 the limit is 330, so a drag to 380 stops
    // there. The floor of 0 also keeps the clamp bounds in order when the text is narrower than
    // the indents; std::clamp is undefined with the upper bound below the lower.
    const qreal LeftLimit = std::max<qreal>(0, TextWidth - Indents.Right - MinLineWidth);
    switch (Marker) {
    case rmFirstIndentVo: R.First = std::clamp<qreal>(X, 0, LeftLimit); break;
    case rmLeftIndentVo: R.Left = std::clamp<qreal>(X, 0, LeftLimit); break;
    case rmRightIndentVo: {
        // The right marker has to keep clear of whichever left-hand marker reaches further in.
        const qreal RightLimit = std::max<qreal>(0, TextWidth - std::max(Indents.First, Indents.Left) - MinLineWidth);
        // Turns the position into a distance from the right edge: X = 390 in a width of 400 gives
        // an indent of 10.
        R.Right = std::clamp<qreal>(TextWidth - X, 0, RightLimit);
        break;
    }
    }
    return R;
}

// Editor must not be null, as its signals are connected here. Cursor moves, content changes and
// horizontal scrolling each shift what the ruler shows, and each simply asks for a repaint: no
// indents are cached, they are read from the document again.
TRichEditRulerVo::TRichEditRulerVo(QTextEdit* Editor, QWidget* Parent) : QWidget(Parent), FEditor(Editor)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto Refresh = [this] { update(); };
    connect(Editor, &QTextEdit::cursorPositionChanged, this, Refresh);
    connect(Editor->document(), &QTextDocument::contentsChanged, this, Refresh);
    connect(Editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, Refresh);
}

QSize TRichEditRulerVo::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 2 * MarkerHeight + 2);
}

qreal TRichEditRulerVo::TextWidth() const
{
    const QTextDocument* Doc = FEditor->document();
    // A document without a set wrapping width reports one that is not positive; the visible width
    // of the editor stands in for it.
    const qreal Page = Doc->textWidth() > 0 ? Doc->textWidth() : FEditor->viewport()->width();
    return std::max<qreal>(0, Page - 2 * Doc->documentMargin());
}

// Goes through global coordinates because the ruler and the viewport need not share a parent or a
// left edge. With the viewport starting at 2, a margin of 4 and a scroll of 10, text position 100
// lands at 2 + 104 - 10 = 96.
int TRichEditRulerVo::ToRuler(qreal X) const
{
    const int Origin = mapFromGlobal(FEditor->viewport()->mapToGlobal(QPoint(0, 0))).x();
    return Origin + qRound(FEditor->document()->documentMargin() + X) - FEditor->horizontalScrollBar()->value();
}

// Subtracting the ruler position of text 0 undoes margin and scroll together: in the example of
// ToRuler, 96 - (-4) gives 100 again.
qreal TRichEditRulerVo::FromRuler(int X) const
{
    return X - ToRuler(0);
}

// The part of the left indent that comes from list nesting and not from the paragraph's own
// margin. Indents() adds it and ApplyIndents() takes it off again, so the two must stay in step.
qreal TRichEditRulerVo::ListIndent() const
{
    const QTextList* List = FEditor->textCursor().currentList();
    return List ? List->format().indent() * FEditor->document()->indentWidth() : 0;
}

TParagraphIndentsVo TRichEditRulerVo::Indents() const
{
    const QTextBlockFormat F = FEditor->textCursor().blockFormat();
    TParagraphIndentsVo R;
    R.Left = F.leftMargin() + ListIndent();
    // The document stores the first line relative to the left margin; the ruler works with its
    // absolute position.
    R.First = R.Left + F.textIndent();
    R.Right = F.rightMargin();
    return R;
}

void TRichEditRulerVo::ApplyIndents(const TParagraphIndentsVo& Indents)
{
    // Only the three properties set on this format are merged, so alignment, spacing and the rest
    // of each selected paragraph stay as they are.
    QTextBlockFormat F;
    F.setLeftMargin(std::max<qreal>(0, Indents.Left - ListIndent()));
    // Negative for a hanging indent: First 0 with Left 30 stores -30.
    F.setTextIndent(Indents.First - Indents.Left);
    F.setRightMargin(Indents.Right);
    QTextCursor Cursor = FEditor->textCursor();
    Cursor.mergeBlockFormat(F);
    update();
}

// Serves both painting and hit testing, so a marker is grabbed where it is drawn. The first-line
// marker hangs at the top and the other two stand at the bottom, which keeps first-line and left
// markers apart when both indents are equal.
QRect TRichEditRulerVo::MarkerRect(TRulerMarkerVo Marker) const
{
    const TParagraphIndentsVo I = Indents();
    const qreal X = Marker == rmFirstIndentVo ? I.First : Marker == rmLeftIndentVo ? I.Left : TextWidth() - I.Right;
    const int Top = Marker == rmFirstIndentVo ? 0 : height() - MarkerHeight - 1;
    return QRect(ToRuler(X) - MarkerHalfWidth, Top, 2 * MarkerHalfWidth + 1, MarkerHeight + 1);
}

void TRichEditRulerVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    Canvas.fillRect(rect(), ColorToQColor(clBtnFace, palette()));
    const int Left = ToRuler(0);
    const int Right = ToRuler(TextWidth());
    const QRect Band(Left, MarkerHeight, Right - Left, height() - 2 * MarkerHeight);
    Canvas.fillRect(Band, palette().color(QPalette::Base));
    Canvas.setPen(palette().color(QPalette::Mid));
    // An outline drawn with a pen reaches one pixel beyond the rectangle's width and height, hence
    // the smaller rectangle.
    Canvas.drawRect(Band.adjusted(0, 0, -1, -1));

    // Ticks every quarter centimetre, longer at the half, numbers at whole centimetres.
    Canvas.setPen(palette().color(QPalette::Text));
    QFont Small = font();
    // A font sized in pixels reports a point size of -1, so it ends up at the 5 point minimum.
    Small.setPointSizeF(std::max(5.0, font().pointSizeF() * 0.75));
    Canvas.setFont(Small);
    const int Middle = Band.center().y();
    for (int Quarter = 1; Quarter * PixelsPerCm / 4 < TextWidth(); ++Quarter) {
        const int X = ToRuler(Quarter * PixelsPerCm / 4);
        if (Quarter % 4 == 0) {
            const QString Number = QString::number(Quarter / 4);
            const QRect Box(X - 10, Band.top(), 21, Band.height());
            Canvas.drawText(Box, Qt::AlignCenter, Number);
        } else {
            const int Half = Quarter % 2 == 0 ? 3 : 1;
            Canvas.drawLine(X, Middle - Half, X, Middle + Half);
        }
    }

    // Switched on only now, so that the slanted marker edges are smoothed while the band and ticks
    // above stay sharp.
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setBrush(palette().color(QPalette::Button));
    Canvas.setPen(palette().color(QPalette::Shadow));
    for (const TRulerMarkerVo M : {rmFirstIndentVo, rmLeftIndentVo, rmRightIndentVo}) {
        const QRect R = MarkerRect(M);
        const int Cx = R.center().x();
        const QPolygon Down({R.topLeft(), R.topRight(), QPoint(Cx, R.bottom())});
        const QPolygon Up({R.bottomLeft(), R.bottomRight(), QPoint(Cx, R.top())});
        Canvas.drawPolygon(M == rmFirstIndentVo ? Down : Up);
    }
}

void TRichEditRulerVo::mousePressEvent(QMouseEvent* Event)
{
    // -1 means that no marker is held. Other buttons, a disabled or read-only editor and a press
    // beside the markers leave it so, and the move handler then does nothing.
    FDragMarker = -1;
    if (Event->button() == Qt::LeftButton && FEditor->isEnabled() && !FEditor->isReadOnly())
        for (const TRulerMarkerVo M : {rmFirstIndentVo, rmLeftIndentVo, rmRightIndentVo})
            if (MarkerRect(M).adjusted(-1, -1, 1, 1).contains(Event->position().toPoint())) {
                FDragMarker = M;
                break;
            }
    Event->accept();
}

void TRichEditRulerVo::mouseMoveEvent(QMouseEvent* Event)
{
    if (FDragMarker < 0)
        return;
    // The marker goes to the pointer itself, not by the distance moved. The other two indents are
    // read back from the document on each move.
    const qreal X = FromRuler(Event->position().toPoint().x());
    ApplyIndents(MoveRulerMarkerVo(Indents(), TRulerMarkerVo(FDragMarker), X, TextWidth()));
}

void TRichEditRulerVo::mouseReleaseEvent(QMouseEvent* Event)
{
    // Applies the final pointer position; this has to come before the marker is cleared, or the
    // call would return at once.
    mouseMoveEvent(Event);
    FDragMarker = -1;
}

} // namespace vorlane
