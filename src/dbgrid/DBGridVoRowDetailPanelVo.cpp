// Settings, show/hide decision, geometry and container widget of the grid's row detail panel.
#include "DBGridVoRowDetailPanelVo.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace vorlane {

// The setters end here once their fields are final, so a listener that reads the panel from
// OnChange sees settled values. SetActiveControl is the exception and gives no notice.
void TRowDetailPanelVo::Changed()
{
    if (OnChange)
        OnChange();
}

// Restores the limits after one of the three heights moved. The maximum is lifted to the minimum
// first, so that the two clamps on FHeight cannot contradict each other: minimum 50, maximum 30
// and height 120 end as maximum 50 and height 50. A maximum of 0 means no upper limit.
void TRowDetailPanelVo::ClampHeight()
{
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight)
        FMaxHeight = FMinHeight;
    FHeight = std::max(FHeight, FMinHeight);
    if (FMaxHeight > 0)
        FHeight = std::min(FHeight, FMaxHeight);
}

void TRowDetailPanelVo::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    // Switching off closes the panel directly instead of through SetVisible, so the hide hooks are
    // not asked and cannot veto it.
    if (!FActive)
        FVisible = false;
    Changed();
}

void TRowDetailPanelVo::SetWidth(int Value)
{
    // Zero, which negative input also becomes, stands for automatic width: RowDetailPanelBounds
    // then stretches the panel to the right edge.
    FWidth = std::max(0, Value);
    Changed();
}

void TRowDetailPanelVo::SetHeight(int Value)
{
    FHeight = Value;
    ClampHeight();
    Changed();
}

void TRowDetailPanelVo::SetMinHeight(int Value)
{
    // A floor of 1 keeps FHeight positive too, because ClampHeight never leaves it below the
    // minimum.
    FMinHeight = std::max(1, Value);
    ClampHeight();
    Changed();
}

void TRowDetailPanelVo::SetMaxHeight(int Value)
{
    FMaxHeight = std::max(0, Value);
    ClampHeight();
    Changed();
}

void TRowDetailPanelVo::SetVertSizing(bool Value)
{
    FVertSizing = Value;
    ClampHeight();
    Changed();
}

void TRowDetailPanelVo::SetSizingBarBeveled(bool Value)
{
    FSizingBarBeveled = Value;
    Changed();
}

void TRowDetailPanelVo::SetSizingBarHeight(int Value)
{
    FSizingBarHeight = std::max(0, Value);
    Changed();
}

void TRowDetailPanelVo::SetParentColor(bool Value)
{
    FParentColor = Value;
    Changed();
}

void TRowDetailPanelVo::SetColor(const QColor& Value)
{
    FColor = Value;
    // An explicit colour ends the inheritance, as ApplySettings ignores FColor while ParentColor
    // is on. When both are set in a row, SetParentColor(true) must therefore come last to hold.
    FParentColor = false;
    Changed();
}

void TRowDetailPanelVo::SetBorderStyle(TGridBorderStyleVo Value)
{
    FBorderStyle = Value;
    Changed();
}

void TRowDetailPanelVo::SetBevelWidth(int Value)
{
    FBevelWidth = std::max(0, Value);
    Changed();
}

void TRowDetailPanelVo::SetParentPopupMenu(bool Value)
{
    FParentPopupMenu = Value;
    Changed();
}

bool TRowDetailPanelVo::SetVisible(bool Value, const TRowDetailPanelContextVo& Context)
{
    // Asking for the present state succeeds without running hooks or OnChange.
    if (FVisible == Value)
        return true;
    // Only opening has preconditions. Closing must stay possible after the dataset became empty or
    // the link inactive.
    bool Can = Value ? (FActive && Context.DataLinkActive && !Context.DatasetEmpty) : true;
    // While the grid is being destroyed no hook or event runs, and an otherwise permitted change
    // goes through unasked.
    if (Can && !Context.Destroying) {
        const auto& Hook = Value ? BehaviorShow : BehaviorHide;
        const auto& Event = Value ? OnRowDetailPanelShow : OnRowDetailPanelHide;
        if (Hook)
            Hook(Can);
        // Can is tested again because the hook received it by reference and may have cleared it.
        // The event is then skipped, so it cannot overturn the hook's veto.
        if (Can && Event)
            Event(Can);
    }
    if (!Can)
        return false;
    // Until this point Visible() still returns the old state, also to code called from the hooks.
    FVisible = Value;
    Changed();
    return true;
}

bool TRowDetailPanelVo::RowHasDetailPanel() const
{
    // Starting from true gives every row a panel when there is no handler or the handler leaves
    // the flag alone.
    bool Has = true;
    if (OnCheckRowHaveDetailPanel)
        OnCheckRowHaveDetailPanel(Has);
    return Has;
}

bool TRowDetailPanelVo::CloseForRowMove(const TRowDetailPanelContextVo& Context)
{
    return !FVisible || SetVisible(false, Context);
}

QRect RowDetailPanelBounds(const TRowDetailPanelVo& Panel, const TRowDetailPanelPlaceVo& Place)
{
    if (!Panel.Active() || !Panel.Visible() || !Place.CurrentRowVisible)
        return {};
    // RowTop plus the ordinary height, not the full row height, because RowDetailPanelRowHeight
    // already counts the panel into the latter.
    const int Top = Place.RowTop + Place.RowOrdinaryHeight;
    // The sign box keeps its own strip to the left of the panel. A column at 12 with no tree area
    // and an indent of 10 puts the panel at 12 + 0 + 10 + 18 = 40.
    const int Left = Place.FirstColumnLeft + Place.TreeAreaWidth + Place.GroupIndent + TRowDetailPanelVo::SignWidth;
    const int Width = Panel.Width() > 0 ? Panel.Width() : Place.ScrollAreaRight - Left - Place.GridLineWidth;
    const int Room = std::max(0, Place.FooterTop - Top);
    // The panel is cut off at the footer: with Top 300, FooterTop 380 and a set height of 120,
    // only 80 remain. A row that ends at or below the footer leaves no room and yields the empty
    // rectangle.
    const int Height = Panel.Height() > 0 ? std::min(Panel.Height(), Room) : Room;
    if (Width <= 0 || Height <= 0)
        return {};
    QRect R(Left, Top, Width, Height);
    // Mirrors the finished rectangle within the client width. Left 40 and width 359 in a client of
    // 400 become left 1.
    if (Place.RightToLeft)
        R.moveLeft(Place.ClientWidth - R.left() - R.width());
    return R;
}

// Counts the full set height, even where RowDetailPanelBounds shows less of it above the footer.
int RowDetailPanelRowHeight(const TRowDetailPanelVo& Panel, int OrdinaryHeight)
{
    return OrdinaryHeight + (Panel.Active() && Panel.Visible() ? Panel.Height() : 0);
}

QRect RowDetailPanelSignRect(const QRect& FirstCell, int TreeAreaWidth, int GroupIndent, bool RightToLeft)
{
    const int Offset = TreeAreaWidth + GroupIndent;
    // QRect::right() is the last pixel inside, hence the + 1. For a cell at 100 with width 80 and
    // an offset of 10, the box starts at 110, or at 180 - 10 - 18 = 152 from right to left.
    const int Left = RightToLeft ? FirstCell.right() + 1 - Offset - TRowDetailPanelVo::SignWidth
                                 : FirstCell.left() + Offset;
    return QRect(Left, FirstCell.top(), TRowDetailPanelVo::SignWidth, FirstCell.height()).intersected(FirstCell);
}

int RowDetailPanelScrollTop(int RowTop, int RowHeight, int ViewTop, int ViewHeight)
{
    // A row that cannot fit is aligned by its top as well, since aligning its bottom would hide
    // where it begins.
    if (RowTop < ViewTop || RowHeight >= ViewHeight)
        return RowTop;
    // Scrolls just far enough to show the bottom: a row at 450 with height 100 in a view of 0 to
    // 500 gives offset 50.
    if (RowTop + RowHeight > ViewTop + ViewHeight)
        return RowTop + RowHeight - ViewHeight;
    return ViewTop;
}

TRowDetailPanelKeyActionVo RowDetailPanelKeyAction(const TRowDetailPanelVo& Panel, int Key,
                                                   Qt::KeyboardModifiers Modifiers, bool TreeMode, bool RowHasPanel)
{
    using A = TRowDetailPanelKeyActionVo;
    if (!Panel.Active())
        return A::None;
    const bool Ctrl = Modifiers & Qt::ControlModifier;
    // Handled before RowHasPanel is looked at, so an open panel can be entered whatever that
    // answer is.
    if (Key == Qt::Key_Down && !Ctrl)
        return Panel.Visible() ? A::FocusIn : A::None;
    if (!RowHasPanel)
        return A::None;
    // Plain Down has returned above, so this is Ctrl+Down.
    if (Key == Qt::Key_Down)
        return A::OpenAndFocus;
    // The keypad modifier separates these keys from the same characters typed on the main
    // keyboard.
    if (Ctrl || TreeMode || !(Modifiers & Qt::KeypadModifier))
        return A::None;
    switch (Key) {
    case Qt::Key_Asterisk: return A::Toggle;
    case Qt::Key_Plus: return A::Open;
    case Qt::Key_Minus: return A::Close;
    default: return A::None;
    }
}

// ---- Container control ------------------------------------------------------------------------

TRowDetailPanelControlVo::TRowDetailPanelControlVo(QWidget* Parent) : QFrame(Parent)
{
    resize(185, 41);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    // Without tracking, move events arrive only while a button is held, and the sizing cursor
    // would not appear on hover.
    setMouseTracking(true);
}

// Copies the settings and keeps no link to Panel, so it has to be called again after a change for
// the control to follow.
void TRowDetailPanelControlVo::ApplySettings(const TRowDetailPanelVo& Panel)
{
    FVertSizing = Panel.VertSizing();
    FSizingBarBeveled = Panel.SizingBarBeveled();
    FSizingBarHeight = Panel.SizingBarHeight();
    FParentPopupMenu = Panel.ParentPopupMenu();
    setFrameStyle(Panel.BorderStyle() == bsSingleVo ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(std::max(1, Panel.BevelWidth()));
    setMinimumHeight(Panel.MinHeight());
    // The panel's 0 for "no limit" must be translated, because Qt would take it as a real maximum
    // height of zero.
    setMaximumHeight(Panel.MaxHeight() > 0 ? Panel.MaxHeight() : QWIDGETSIZE_MAX);
    // The bottom margin keeps widgets placed by a layout off the sizing bar.
    setContentsMargins(0, 0, 0, FVertSizing ? FSizingBarHeight : 0);
    if (!Panel.ParentColor() && Panel.Color().isValid()) {
        QPalette P = palette();
        P.setColor(QPalette::Window, Panel.Color());
        setPalette(P);
    }
    update();
}

bool TRowDetailPanelControlVo::InSizingBar(QPoint Pos) const
{
    // With height 120 and a bar of 8, y from 112 to 119 hits. The x position is not checked.
    return FVertSizing && Pos.y() >= height() - FSizingBarHeight && Pos.y() < height();
}

void TRowDetailPanelControlVo::FocusIn(QWidget* ActiveControl)
{
    if (ActiveControl && isAncestorOf(ActiveControl) && ActiveControl->isEnabled()) {
        ActiveControl->setFocus(Qt::TabFocusReason);
        return;
    }
    // The focus chain is circular and also runs through widgets outside the panel, hence the stop
    // at this and the ancestor test. isVisibleTo(this) judges visibility relative to the panel, so
    // it works even while the panel itself is hidden. Without a match the focus stays where it is.
    for (QWidget* W = nextInFocusChain(); W && W != this; W = W->nextInFocusChain())
        if (isAncestorOf(W) && W->isVisibleTo(this) && W->isEnabled() && (W->focusPolicy() & Qt::TabFocus)) {
            W->setFocus(Qt::TabFocusReason);
            return;
        }
}

void TRowDetailPanelControlVo::paintEvent(QPaintEvent* Event)
{
    QFrame::paintEvent(Event);
    if (!FVertSizing || FSizingBarHeight <= 0)
        return;
    QPainter P(this);
    QRect Bar(0, height() - FSizingBarHeight, width(), FSizingBarHeight);
    P.fillRect(Bar, palette().color(QPalette::Button));
    if (FSizingBarBeveled) {
        P.setPen(palette().color(QPalette::Light));
        P.drawLine(Bar.topLeft(), Bar.topRight());
        P.setPen(palette().color(QPalette::Dark));
        P.drawLine(Bar.bottomLeft(), Bar.bottomRight());
    }
}

void TRowDetailPanelControlVo::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && InSizingBar(Event->position().toPoint())) {
        FSizing = true;
        // Global coordinates keep the drag distance right even if the control moves or is resized
        // under the pointer.
        FDownGlobY = Event->globalPosition().toPoint().y();
        FDownHeight = height();
        return;
    }
    QFrame::mousePressEvent(Event);
}

void TRowDetailPanelControlVo::mouseMoveEvent(QMouseEvent* Event)
{
    // During a drag the cursor stays, even when the pointer has left the bar. The height itself is
    // not touched until the button is released.
    const bool OverBar = FSizing || InSizingBar(Event->position().toPoint());
    if (OverBar)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QFrame::mouseMoveEvent(Event);
}

void TRowDetailPanelControlVo::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FSizing && Event->button() == Qt::LeftButton) {
        FSizing = false;
        // Height 120, pressed at global y 500 and released at 530, reports 150. The value is
        // unclamped and can even be negative; TRowDetailPanelVo::SetHeight brings it into range.
        const int NewHeight = FDownHeight + Event->globalPosition().toPoint().y() - FDownGlobY;
        if (OnHeightDragged)
            OnHeightDragged(NewHeight);
        return;
    }
    QFrame::mouseReleaseEvent(Event);
}

void TRowDetailPanelControlVo::contextMenuEvent(QContextMenuEvent* Event)
{
    // Ignored, the request travels on to the grid, which shows its own menu.
    if (FParentPopupMenu)
        Event->ignore();
    else
        Event->accept();
}

void TRowDetailPanelControlVo::childEvent(QChildEvent* Event)
{
    // Every widget put on the panel, at any depth, reports Ctrl+Up to us.
    if (Event->added() && Event->child()->isWidgetType())
        WatchTree(Event->child());
    QFrame::childEvent(Event);
}

// findChildren searches recursively, which covers a widget that arrives with children of its own.
// Watching an object twice does no harm, as Qt keeps one entry per filter object.
void TRowDetailPanelControlVo::WatchTree(QObject* Object)
{
    Object->installEventFilter(this);
    for (QObject* Child : Object->findChildren<QObject*>())
        if (Child->isWidgetType())
            Child->installEventFilter(this);
}

bool TRowDetailPanelControlVo::eventFilter(QObject* Watched, QEvent* Event)
{
    // childEvent sees direct children only; widgets added later at deeper levels are caught here.
    if (Event->type() == QEvent::ChildAdded) {
        QObject* Child = static_cast<QChildEvent*>(Event)->child();
        if (Child->isWidgetType())
            WatchTree(Child);
    }
    if (Event->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        // Returning true below consumes the key, so the child does not act on it as well. Without
        // an OnReturnFocus handler it reaches the child as usual.
        if (Key->key() == Qt::Key_Up && (Key->modifiers() & Qt::ControlModifier) && OnReturnFocus) {
            OnReturnFocus();
            return true;
        }
    }
    return QFrame::eventFilter(Watched, Event);
}

} // namespace vorlane
