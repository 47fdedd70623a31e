/*
 * The size grip; see SizeGripVo.h.
 */
#include "editors/SizeGripVo.h"

#include "platform/core/Colors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vorlane {

namespace {

bool GripLeft(TSizeGripPosition P)
{
    return P == sgpTopLeft || P == sgpBottomLeft;
}
bool GripTop(TSizeGripPosition P)
{
    return P == sgpTopLeft || P == sgpTopRight;
}

} // namespace

// The size must be set before the host, because the corner position and the mask are both computed
// from the grip's width and height.
TSizeGripVo::TSizeGripVo(QWidget* Parent, QWidget* Host) : QWidget(Parent)
{
    const int Side = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(Side, Side);
    setAutoFillBackground(false);
    // With neither a host nor a parent the grip has no host, and positioning and dragging do
    // nothing.
    SetHostControl(Host ? Host : Parent);
    UpdateShape();
}

void TSizeGripVo::SetPosition(TSizeGripPosition Value)
{
    // The corner decides the mask, the cursor, the place and the direction of the grooves, so all
    // four are renewed.
    FPosition = Value;
    UpdateShape();
    UpdatePosition();
    update();
}

void TSizeGripVo::SetTriangleWindow(bool Value)
{
    FTriangleWindow = Value;
    UpdateShape();
}

void TSizeGripVo::SetHostControl(QWidget* Value)
{
    // The old host loses the filter first, otherwise its moves and resizes would keep arriving
    // here. Setting the same host again leaves one filter installed. The pointer turns null by
    // itself when the host is destroyed.
    if (FHostControl)
        FHostControl->removeEventFilter(this);
    FHostControl = Value;
    if (FHostControl)
        FHostControl->installEventFilter(this);
    UpdatePosition();
}

// The right angle lies in the corner the grip occupies, so the half of the square facing the
// middle of the host is cut away.
QPolygon TSizeGripVo::Triangle() const
{
    const int W = width(), H = height();
    switch (FPosition) {
    case sgpTopLeft: return QPolygon({QPoint(0, 0), QPoint(W, 0), QPoint(0, H)});
    case sgpTopRight: return QPolygon({QPoint(0, 0), QPoint(W, 0), QPoint(W, H)});
    case sgpBottomLeft: return QPolygon({QPoint(0, 0), QPoint(W, H), QPoint(0, H)});
    case sgpBottomRight: break;
    }
    return QPolygon({QPoint(W, 0), QPoint(W, H), QPoint(0, H)});
}

void TSizeGripVo::UpdateShape()
{
    if (FTriangleWindow)
        setMask(QRegion(Triangle()));
    else
        clearMask();
    // Bottom right and top left share the diagonal that falls from left to right; the other two
    // corners need the rising one.
    const bool Falling = FPosition == sgpBottomRight || FPosition == sgpTopLeft;
    setCursor(Falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
}

void TSizeGripVo::UpdatePosition()
{
    if (!FHostControl || !parentWidget())
        return;
    // The host's corner in the grip's parent.
    const QRect Host = FHostControl == parentWidget()
                           ? parentWidget()->rect()
                           : QRect(parentWidget()->mapFromGlobal(FHostControl->mapToGlobal(QPoint(0, 0))),
                                   FHostControl->size());
    // QRect::right() is the last pixel inside, hence the + 1: a host 200 wide at 0 with a 16 pixel
    // grip gives 199 + 1 - 16 = 184, and the grip covers 184 to 199.
    const int X = GripLeft(FPosition) ? Host.left() : Host.right() + 1 - width();
    const int Y = GripTop(FPosition) ? Host.top() : Host.bottom() + 1 - height();
    move(X, Y);
    // Keeps the grip above sibling widgets that would cover it.
    raise();
}

// Moves only the two edges that meet in the grip's corner; the opposite ones stay fixed, also at
// the minimum size. For a host from 100 to 299 with a minimum width of 50, dragging a left grip by
// 180 gives min(280, 250) = 250, which leaves exactly 50 pixels.
QRect TSizeGripVo::ResizedHostRect(const QRect& Start, QPoint Delta, TSizeGripPosition Position, const QSize& MinSize)
{
    QRect R = Start;
    if (GripLeft(Position))
        R.setLeft(std::min(Start.left() + Delta.x(), Start.right() + 1 - MinSize.width()));
    else
        R.setRight(std::max(Start.right() + Delta.x(), Start.left() + MinSize.width() - 1));
    if (GripTop(Position))
        R.setTop(std::min(Start.top() + Delta.y(), Start.bottom() + 1 - MinSize.height()));
    else
        R.setBottom(std::max(Start.bottom() + Delta.y(), Start.top() + MinSize.height() - 1));
    return R;
}

void TSizeGripVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    Canvas.fillRect(rect(), ColorToQColor(clBtnFace, palette()));
    // Three diagonal grooves towards the corner.
    const QColor Light = palette().color(QPalette::Light), Dark = palette().color(QPalette::Dark);
    const int S = std::min(width(), height());
    for (int K = 1; K <= 3; ++K) {
        // For a side of 16 the grooves cut the edges 4, 8 and 12 pixels from the corner.
        const int D = S * K / 4;
        QLine Line;
        switch (FPosition) {
        case sgpBottomRight: Line = QLine(S - 1, S - 1 - D, S - 1 - D, S - 1); break;
        case sgpBottomLeft: Line = QLine(0, S - 1 - D, D, S - 1); break;
        case sgpTopRight: Line = QLine(S - 1 - D, 0, S - 1, D); break;
        case sgpTopLeft: Line = QLine(D, 0, 0, D); break;
        }
        Canvas.setPen(Dark);
        Canvas.drawLine(Line);
        Canvas.setPen(Light);
        // The light line one pixel to the left of the dark one gives the engraved look.
        Canvas.drawLine(Line.translated(-1, 0));
    }
}

void TSizeGripVo::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || !FHostControl) {
        QWidget::mousePressEvent(Event);
        return;
    }
    FDragging = true;
    // Screen coordinates are needed because the grip travels with the host during the drag, which
    // shifts its local coordinates.
    FInitScreenMousePos = Event->globalPosition().toPoint();
    // Every move is worked out from this starting geometry, so rounding and clamping do not add up
    // over the drag.
    FParentRect = FHostControl->geometry();
    Event->accept();
}

void TSizeGripVo::mouseMoveEvent(QMouseEvent* Event)
{
    // The host may have been destroyed since the press.
    if (!FDragging || !FHostControl)
        return;
    const QPoint Delta = Event->globalPosition().toPoint() - FInitScreenMousePos;
    // The host cannot get smaller than the grip, even when it has no minimum size of its own.
    const QSize Min = FHostControl->minimumSize().expandedTo(size());
    // The resize comes back through eventFilter, which puts the grip into the new corner.
    FHostControl->setGeometry(ResizedHostRect(FParentRect, Delta, FPosition, Min));
    Event->accept();
}

void TSizeGripVo::mouseReleaseEvent(QMouseEvent* Event)
{
    FDragging = false;
    QWidget::mouseReleaseEvent(Event);
}

bool TSizeGripVo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FHostControl && (Event->type() == QEvent::Resize || Event->type() == QEvent::Move))
        UpdatePosition();
    // The event is only observed; the host still gets it.
    return QWidget::eventFilter(Watched, Event);
}

} // namespace vorlane
