/*
 * The picture editor's view; see PictureEditFormsVo.h.
 */
#include "editors/PictureEditFormsVo.h"

#include "grid/ImagePlacementVo.h"
#include "platform/core/Colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace vorlane {

// Shows one picture that can be zoomed and dragged. Zoom and shift are the only view state. The
// mouse and wheel handlers change them through SetZoom and SetShift, and PictureRect turns them
// into the target rectangle each time the widget paints. The setters return early when nothing
// changes, so ViewChanged fires only for a real change there, while SetPicture and Reset emit it
// on each call.
TPictureEditViewVo::TPictureEditViewVo(QWidget* Parent) : QWidget(Parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 90);
}

void TPictureEditViewVo::SetPicture(const QImage& Value)
{
    FPicture = Value;
    update();
    emit ViewChanged();
}

void TPictureEditViewVo::SetZoom(int Value)
{
    Value = std::clamp(Value, MinZoom, MaxZoom);
    if (Value == FZoom)
        return;
    FZoom = Value;
    update();
    emit ViewChanged();
}

void TPictureEditViewVo::SetShift(QPoint Value)
{
    if (Value == FShift)
        return;
    FShift = Value;
    update();
    emit ViewChanged();
}

void TPictureEditViewVo::Reset()
{
    FZoom = 100;
    FShift = QPoint();
    update();
    emit ViewChanged();
}

QRect TPictureEditViewVo::PictureRect() const
{
    if (FPicture.isNull())
        return QRect();
    const QRect Fitted = GetDestRectVo(FPicture.size(), rect(), ipReduceFitVo);
    // A zoom of 100 means the fitted size, not the picture's own pixels: a fitted 200 by 150 at
    // zoom 50 becomes 100 by 75. The product is taken in 64 bits so that it cannot overflow, and
    // each side stays at least 1.
    const QSize Zoomed(std::max(1, int(qint64(Fitted.width()) * FZoom / 100)),
                       std::max(1, int(qint64(Fitted.height()) * FZoom / 100)));
    QRect R(QPoint(), Zoomed);
    R.moveCenter(Fitted.center());
    return R.translated(FShift);
}

void TPictureEditViewVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    Canvas.fillRect(rect(), ColorToQColor(clMoneyGreen));
    if (FPicture.isNull()) {
        Canvas.setPen(palette().color(QPalette::WindowText));
        Canvas.drawText(rect(), Qt::AlignCenter, QStringLiteral("(None)"));
        return;
    }
    Canvas.setRenderHint(QPainter::SmoothPixmapTransform, FZoom <= 100);
    Canvas.drawImage(PictureRect(), FPicture);
}

void TPictureEditViewVo::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || !FAllowShift || FPicture.isNull()) {
        QWidget::mousePressEvent(Event);
        return;
    }
    FDragging = true;
    FDragStart = Event->position().toPoint();
    FShiftStart = FShift;
    setCursor(Qt::ClosedHandCursor);
}

void TPictureEditViewVo::mouseMoveEvent(QMouseEvent* Event)
{
    // The shift is worked out from the press, not from the last move, so rounding cannot build up.
    if (FDragging)
        SetShift(FShiftStart + Event->position().toPoint() - FDragStart);
}

void TPictureEditViewVo::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FDragging) {
        // Applies the final position, which works only while FDragging is still set.
        mouseMoveEvent(Event);
        FDragging = false;
        unsetCursor();
    }
}

void TPictureEditViewVo::wheelEvent(QWheelEvent* Event)
{
    if (!FAllowZooming || FPicture.isNull() || Event->angleDelta().y() == 0) {
        QWidget::wheelEvent(Event);
        return;
    }
    SetZoom(FZoom + (Event->angleDelta().y() > 0 ? ZoomStep : -ZoomStep));
    Event->accept();
}

} // namespace vorlane
