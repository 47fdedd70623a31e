/*
 * Non-activating pop-ups; see PopupWindowVo.h.
 */
#include "grid/PopupWindowVo.h"

#include "grid/GridPanelsVo.h"
#include "platform/core/ExceptionGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace vorlane {

// --- Controller ------------------------------------------------------------------------------

TPopupWindowControllerVo::TPopupWindowControllerVo(QWidget* popup) : QObject(popup), FPopup(popup)
{
    // FDropShadow already holds its default here, so the first flag set leaves the shadow on.
    ApplyWindowFlags();
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->setFocusPolicy(Qt::NoFocus);
}

// Replaces the whole flag set, so any flags the widget had before are lost.
void TPopupWindowControllerVo::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                            | Qt::WindowDoesNotAcceptFocus;
    if (!FDropShadow)
        flags |= Qt::NoDropShadowWindowHint;
    // Must be read before setWindowFlags, which hides the window and would make this always false.
    const bool visible = FPopup->isVisible();
    FPopup->setWindowFlags(flags);
    if (visible)
        FPopup->show(); // changing the flags hides a window
}

void TPopupWindowControllerVo::SetDropShadow(bool value)
{
    if (FDropShadow == value)
        return;
    FDropShadow = value;
    ApplyWindowFlags();
}

// Runs as a child of the pop-up, possibly while that is being destroyed, so it only drops the
// filters and does not report through OnCloseUp.
TPopupWindowControllerVo::~TPopupWindowControllerVo()
{
    SetFiltering(false);
}

void TPopupWindowControllerVo::SetMasterActionsControl(QWidget* control)
{
    if (FMaster == control)
        return;
    // While the pop-up is shown the filter moves from the old master to the new one; otherwise the
    // pointer is just stored and SetFiltering installs it later.
    if (FMaster && FFiltering)
        FMaster->removeEventFilter(this);
    FMaster = control;
    if (FMaster && FFiltering)
        FMaster->installEventFilter(this);
}

void TPopupWindowControllerVo::SetFiltering(bool on)
{
    if (FFiltering == on)
        return;
    FFiltering = on;
    if (on) {
        qApp->installEventFilter(this);
        if (FMaster)
            FMaster->installEventFilter(this);
    } else {
        // The application object may already be gone when a pop-up is destroyed late.
        if (qApp)
            qApp->removeEventFilter(this);
        if (FMaster)
            FMaster->removeEventFilter(this);
    }
}

QRect TPopupWindowControllerVo::PlaceInWorkArea(const QRect& anchor, const QSize& size, const QRect& workArea)
{
    QRect r(QPoint(anchor.left(), anchor.bottom() + 1), size);
    // Flips above only if the full height fits there. In a work area of rows 0 to 1039, an anchor
    // on rows 1000 to 1019 and a height of 200 would end at row 1219, so the pop-up takes rows 800
    // to 999. If neither side fits it stays below, and the clamping that follows may push it over
    // the anchor.
    if (r.bottom() > workArea.bottom() && anchor.top() - size.height() >= workArea.top())
        r.moveBottom(anchor.top() - 1);
    // Keep inside horizontally and, as far as it goes, vertically.
    if (r.right() > workArea.right())
        r.moveRight(workArea.right());
    // Tested after the right edge, so a pop-up wider than the work area keeps its left edge
    // visible and overruns on the right; top and bottom follow the same order.
    if (r.left() < workArea.left())
        r.moveLeft(workArea.left());
    if (r.bottom() > workArea.bottom())
        r.moveBottom(workArea.bottom());
    if (r.top() < workArea.top())
        r.moveTop(workArea.top());
    return r;
}

void TPopupWindowControllerVo::ShowAt(const QRect& anchor, const QSize& size)
{
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without any screen the work area shrinks to the pop-up's own size at the anchor's corner, so
    // the clamping places it exactly there.
    const QRect work = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), size);
    FPopup->setGeometry(PlaceInWorkArea(anchor, size, work));
    FPopup->show();
    FPopup->raise();
    SetFiltering(true);
}

bool TPopupWindowControllerVo::IsShowing() const
{
    return FPopup->isVisible();
}

void TPopupWindowControllerVo::CloseUp(bool accept)
{
    // The flag stops a second close triggered while hide() runs, and a hidden pop-up reports
    // nothing.
    if (FClosing || !FPopup->isVisible())
        return;
    FClosing = true;
    SetFiltering(false);
    FPopup->hide();
    FClosing = false;
    // Called last, with filters removed and the flag cleared, so the handler may show the pop-up
    // again.
    if (OnCloseUp)
        OnCloseUp(accept);
}

bool TPopupWindowControllerVo::eventFilter(QObject* watched, QEvent* event)
{
    try {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == FMaster && OnMasterKey) {
                auto* key = static_cast<QKeyEvent*>(event);
                // Plain Esc is consumed here and never reaches OnMasterKey; Esc with a modifier
                // does.
                if (key->key() == Qt::Key_Escape && !key->modifiers()) {
                    CloseUp(false);
                    return true;
                }
                return OnMasterKey(key);
            }
            break;
        case QEvent::MouseButtonPress:
        // Qt sends the second press of a double click as this type, so both count as presses.
        case QEvent::MouseButtonDblClick: {
            // The application filter also sees objects that are not widgets, such as native window
            // objects; those are skipped.
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && FPopup->isVisible()) {
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                const bool inside = w == FPopup || FPopup->isAncestorOf(w) || FPopup->frameGeometry().contains(global);
                // The press is not consumed, so the widget clicked still receives it.
                if (!inside)
                    CloseUp(false);
            }
            break;
        }
        case QEvent::ApplicationDeactivate: CloseUp(false); break;
        default: break;
        }
    } catch (...) {
        // Exceptions must not travel through Qt's event dispatch; the event that raised one counts
        // as handled.
        HandleException();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- Form ------------------------------------------------------------------------------------

TPopupInactiveFormVo::TPopupInactiveFormVo(QWidget* owner)
    : QWidget(owner, Qt::Tool), FController(new TPopupWindowControllerVo(this)), FSizeGrip(new TSizeGripPanelVo(this))
{
    FSizeGrip->SetGripActiveStatus(gasAlwaysVo);
    FSizeGrip->resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    FSizeGrip->hide();
}

void TPopupInactiveFormVo::SetBordered(bool value)
{
    FBordered = value;
    setContentsMargins(BorderWidth(), BorderWidth(), BorderWidth(), BorderWidth());
    update();
}

void TPopupInactiveFormVo::SetSizeGripPosition(TSizeGripPosition value)
{
    FSizeGrip->SetPosition(value);
    FSizeGrip->show();
    // Changing the corner causes no resize event, so the grip is moved explicitly.
    PlaceGrip();
}

void TPopupInactiveFormVo::PlaceGrip()
{
    const QSize s = FSizeGrip->size();
    const int b = BorderWidth();
    const bool left = FSizeGrip->Position() == sgpTopLeft || FSizeGrip->Position() == sgpBottomLeft;
    const bool top = FSizeGrip->Position() == sgpTopLeft || FSizeGrip->Position() == sgpTopRight;
    // In a bordered 200 by 100 form, a 16 pixel grip at the bottom right goes to 182, 82.
    FSizeGrip->move(left ? b : width() - b - s.width(), top ? b : height() - b - s.height());
    // Children added later stack above the grip and would cover it.
    FSizeGrip->raise();
}

void TPopupInactiveFormVo::resizeEvent(QResizeEvent*)
{
    PlaceGrip();
}

void TPopupInactiveFormVo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (FBordered) {
        QStyleOptionFrame opt;
        opt.initFrom(this);
        // Matches the border width that BorderWidth() reserves in the margins; change both
        // together.
        opt.lineWidth = 2;
        opt.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
    }
}

} // namespace vorlane
