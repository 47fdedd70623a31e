/*
 * Scroll-bar panel and size grip of the grid; see GridPanelsVo.h.
 */
#include "grid/GridPanelsVo.h"

#include "grid/GridAxisDataVo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace vorlane {

// --- Scroll-bar panel --------------------------------------------------------------------------

TGridScrollBarPanelControlVo::TGridScrollBarPanelControlVo(Qt::Orientation kind, QWidget* parent)
    : QWidget(parent), FScrollBar(new QScrollBar(kind, this))
{
    // Neither the bar nor the panel takes focus, so a click on the bar leaves the keyboard focus
    // where it was.
    FScrollBar->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    connect(FScrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) { ActionTriggered(action); });
    // The actions of a thumb drag arrive as scTrackVo. The release sends one closing scPositionVo,
    // so a handler that ignores tracking still gets the final position.
    connect(FScrollBar, &QAbstractSlider::sliderReleased, this, [this] {
        if (OnScroll)
            OnScroll(scPositionVo, FScrollBar->sliderPosition());
    });
}

void TGridScrollBarPanelControlVo::resizeEvent(QResizeEvent*)
{
    FScrollBar->setGeometry(rect());
}

// Converts the last content position into QScrollBar's last thumb position. With AMin 0, AMax 99
// and APageSize 20, lastThumb is 99 - 20 + 1 = 80, since a thumb at 80 shows 80 to 99. A maximum
// below AMin is raised to AMin, and a negative page counts as 0.
void TGridScrollBarPanelControlVo::SetParams(int APosition, int AMin, int AMax, int APageSize)
{
    // While this is set, ActionTriggered returns at once, so an action raised by these calls is
    // not passed to OnScroll as if the user had made it.
    FUpdating = true;
    FScrollBar->setEnabled(true);
    AMax = std::max(AMax, AMin);
    FPageSize = std::max(0, APageSize);
    // QScrollBar's maximum is the last thumb position: the content's last position less the page.
    const int lastThumb = std::max(AMin, AMax - std::max(FPageSize, 1) + 1);
    // The range has to be set before the value, because QScrollBar bounds a value by the range it
    // holds at that moment.
    FScrollBar->setRange(AMin, lastThumb);
    FScrollBar->setPageStep(std::max(FPageSize, 1));
    // A line step is a twentieth of the page, but at least 1: a page of 100 steps by 5, a page of
    // 10 by 1.
    FScrollBar->setSingleStep(std::max(1, FPageSize / 20));
    FScrollBar->setValue(std::clamp(APosition, AMin, lastThumb));
    // The bar is enabled under the same condition that TGridScrollBarVo::ShowsFor uses for an
    // automatic bar, so keep the two in step. A range of 0 to 19 with page 20 disables it, 0 to 20
    // enables it.
    FScrollBar->setEnabled(!(AMin >= AMax || AMax - AMin < FPageSize));
    FUpdating = false;
}

// Undoes the conversion of SetParams for content at least a page long: a thumb maximum of 80 with
// page 20 gives 80 + 20 - 1 = 99 again.
void TGridScrollBarPanelControlVo::GetParams(int& APosition, int& AMin, int& AMax, int& APageSize) const
{
    APosition = FScrollBar->value();
    AMin = FScrollBar->minimum();
    APageSize = FPageSize;
    AMax = FScrollBar->maximum() + std::max(FPageSize, 1) - 1;
}

// Translates Qt's slider action into a scroll code. Qt emits this signal after moving the slider
// position but before changing the value, so sliderPosition() is the requested position while
// value() is still the old one.
void TGridScrollBarPanelControlVo::ActionTriggered(int action)
{
    if (FUpdating || !OnScroll)
        return;
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = scLineUpVo; break;
    case QAbstractSlider::SliderSingleStepAdd: code = scLineDownVo; break;
    case QAbstractSlider::SliderPageStepSub: code = scPageUpVo; break;
    case QAbstractSlider::SliderPageStepAdd: code = scPageDownVo; break;
    case QAbstractSlider::SliderToMinimum: code = scTopVo; break;
    case QAbstractSlider::SliderToMaximum: code = scBottomVo; break;
    case QAbstractSlider::SliderMove: code = scTrackVo; break;
    default: return;
    }
    // The grid decides the new position and sets the bar back through SetParams, which also
    // fixes the slider position the bar applies after this signal.
    OnScroll(code, FScrollBar->sliderPosition());
}

// --- Size grip ---------------------------------------------------------------------------------

TSizeGripPanelVo::TSizeGripPanelVo(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TSizeGripPanelVo::SetPosition(TSizeGripPosition value)
{
    if (FPosition == value)
        return;
    // IsActive compares the corner named by FPosition, so a new position can switch the grip on or
    // off; the cursor and the painting must both follow.
    FPosition = value;
    UpdateCursor();
    update();
}

void TSizeGripPanelVo::SetGripActiveStatus(TGripActiveStatusVo value)
{
    if (FStatus == value)
        return;
    FStatus = value;
    UpdateCursor();
    update();
}

QWidget* TSizeGripPanelVo::TargetWindow() const
{
    QWidget* target = window();
    if (!target || target->isMinimized() || target->isMaximized() || target->isFullScreen())
        return nullptr;
    return target;
}

// gasAlwaysVo only needs a resizable state of the window, and gasNeverVo refuses outright. The
// remaining case also demands a framed window of variable size and a grip lying in the matching
// corner of that window.
bool TSizeGripPanelVo::IsActive() const
{
    if (FStatus == gasAlwaysVo)
        return TargetWindow() != nullptr;
    if (FStatus == gasNeverVo)
        return false;
    QWidget* target = TargetWindow();
    if (!target || target == this || target->windowFlags().testFlag(Qt::FramelessWindowHint)
        || target->minimumSize() == target->maximumSize())
        return false;
    // Only a grip that sits in the target's own corner resizes it.
    const QRect targetRect = target->rect();
    // Width and height give the point just past the grip's last pixel, which is why the target
    // corner below adds 1 to right() and bottom(). In a 400 x 300 window, a 16 x 16 grip at (384,
    // 284) maps to (400, 300), an exact match.
    const QPoint corner = [&] {
        switch (FPosition) {
        case sgpTopLeft: return mapTo(target, QPoint(0, 0));
        case sgpTopRight: return mapTo(target, QPoint(width(), 0));
        case sgpBottomLeft: return mapTo(target, QPoint(0, height()));
        case sgpBottomRight: break;
        }
        return mapTo(target, QPoint(width(), height()));
    }();
    const QPoint targetCorner = [&] {
        switch (FPosition) {
        case sgpTopLeft: return targetRect.topLeft();
        case sgpTopRight: return QPoint(targetRect.right() + 1, targetRect.top());
        case sgpBottomLeft: return QPoint(targetRect.left(), targetRect.bottom() + 1);
        case sgpBottomRight: break;
        }
        return QPoint(targetRect.right() + 1, targetRect.bottom() + 1);
    }();
    // A gap of up to 4 pixels in each direction, such as that of a thin border around the grid,
    // still counts as the corner.
    return std::abs(corner.x() - targetCorner.x()) <= 4 && std::abs(corner.y() - targetCorner.y()) <= 4;
}

void TSizeGripPanelVo::UpdateCursor()
{
    if (!IsActive()) {
        unsetCursor();
        return;
    }
    // The top-left and bottom-right corners move along the falling diagonal, the other two along
    // the rising one.
    const bool falling = FPosition == sgpTopLeft || FPosition == sgpBottomRight;
    setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
}

void TSizeGripPanelVo::enterEvent(QEnterEvent*)
{
    // Maximizing the window or moving the grip can change IsActive without passing through a
    // setter here, so the cursor is worked out afresh on entry.
    UpdateCursor();
}

void TSizeGripPanelVo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    if (!IsActive())
        return;
    QStyleOptionSizeGrip opt;
    opt.initFrom(this);
    switch (FPosition) {
    case sgpTopLeft: opt.corner = Qt::TopLeftCorner; break;
    case sgpTopRight: opt.corner = Qt::TopRightCorner; break;
    case sgpBottomLeft: opt.corner = Qt::BottomLeftCorner; break;
    case sgpBottomRight: opt.corner = Qt::BottomRightCorner; break;
    }
    style()->drawControl(QStyle::CE_SizeGrip, &opt, &p, this);
}

void TSizeGripPanelVo::mousePressEvent(QMouseEvent* event)
{
    QWidget* target = TargetWindow();
    if (event->button() != Qt::LeftButton || !IsActive() || !target) {
        // The base class ignores the press, which lets it travel on to the parent widget.
        QWidget::mousePressEvent(event);
        return;
    }
    FDragging = true;
    // Geometry and mouse are both kept in global coordinates. The grip moves with the window
    // during the drag, so positions local to it would shift under the pointer.
    FStartGeometry = target->geometry();
    FStartMouse = event->globalPosition().toPoint();
}

void TSizeGripPanelVo::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* target = TargetWindow();
    if (!FDragging || !target)
        return;
    // The offset is taken from the press, not from the last move, so overshooting the minimum size
    // adds up no error and the corner meets the pointer again on the way back.
    const QPoint d = event->globalPosition().toPoint() - FStartMouse;
    QRect r = FStartGeometry;
    // A widget without a size hint reports -1 for it; expandedTo then leaves the explicit minimum
    // in force.
    const QSize minSize = target->minimumSizeHint().expandedTo(target->minimumSize());
    // The grabbed corner follows the pointer; the opposite corner stays.
    switch (FPosition) {
    case sgpBottomRight:
        r.setWidth(std::max(minSize.width(), FStartGeometry.width() + d.x()));
        r.setHeight(std::max(minSize.height(), FStartGeometry.height() + d.y()));
        break;
    case sgpBottomLeft:
        // setLeft keeps the right edge, so the limit is put on the edge instead of the width. With
        // a window from 100 to 499 and a minimum width of 200, the left edge stops at 499 - 200 +
        // 1 = 300.
        r.setLeft(std::min(FStartGeometry.right() - minSize.width() + 1, FStartGeometry.left() + d.x()));
        r.setHeight(std::max(minSize.height(), FStartGeometry.height() + d.y()));
        break;
    case sgpTopLeft:
        r.setLeft(std::min(FStartGeometry.right() - minSize.width() + 1, FStartGeometry.left() + d.x()));
        r.setTop(std::min(FStartGeometry.bottom() - minSize.height() + 1, FStartGeometry.top() + d.y()));
        break;
    case sgpTopRight:
        r.setTop(std::min(FStartGeometry.bottom() - minSize.height() + 1, FStartGeometry.top() + d.y()));
        r.setWidth(std::max(minSize.width(), FStartGeometry.width() + d.x()));
        break;
    }
    target->setGeometry(r);
}

void TSizeGripPanelVo::mouseReleaseEvent(QMouseEvent*)
{
    // The release of any button ends the drag.
    FDragging = false;
}

} // namespace vorlane
