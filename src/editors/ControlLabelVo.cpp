/*
 * The caption label and its placement; see ControlLabelVo.h.
 */
#include "editors/ControlLabelVo.h"

#include "platform/core/PropertyInfo.h"

#include <QEvent>
#include <QMouseEvent>

namespace vorlane {

namespace {

// Registers the property enum names during static initialisation, then implements a caption label
// that sits beside its control as a sibling. TControlLabelLocationVo turns the control's bounds
// and the label's size into a top-left point, TControlLabelVo holds the text, look and wanted
// visibility, and TControlLabelKeeperVo joins them by filtering the control's events. Location and
// label report changes only through their OnChange callbacks; the widget is moved and shown in the
// keeper's UpdateLabel, so a handler has to lead there for a change to take effect at once.
const bool EnumsRegistered = [] {
    RegisterEnumType<TLabelPositionVo>(QStringLiteral("TLabelPositionVo"),
                                       {"lpAboveLeftVo", "lpAboveCenterVo", "lpAboveRightVo", "lpBelowLeftVo",
                                        "lpBelowCenterVo", "lpBelowRightVo", "lpLeftTopVo", "lpLeftTextBaselineVo",
                                        "lpLeftCenterVo", "lpLeftBottomVo", "lpRightTopVo", "lpRightTextBaselineVo",
                                        "lpRightCenterVo", "lpRightBottomVo"});
    RegisterEnumType<TSpacingBoundVo>(QStringLiteral("TSpacingBoundVo"), {"sbNearBoundVo", "sbFarBoundVo"});
    RegisterEnumType<TTextLayoutVo>(QStringLiteral("TTextLayoutVo"), {"tlTopVo", "tlCenterVo", "tlBottomVo"});
    return true;
}();

} // namespace

// ---- TControlLabelLocationVo -------------------------------------------------------------------

TControlLabelLocationVo::TControlLabelLocationVo(QObject* Parent) : TPersistent(Parent)
{
    Q_UNUSED(EnumsRegistered);
}

QPoint TControlLabelLocationVo::CalcLabelPosForControl(int LabelWidth, int LabelHeight, const QRect& Control,
                                                       int TextBaseline) const
{
    const int L = Control.left(), T = Control.top(), W = Control.width(), H = Control.height();
    const int w = LabelWidth, h = LabelHeight, s = FSpacing, o = FOffset;
    const bool Far = FLabelSpacingBound == sbFarBoundVo;
    // The arithmetic below relies on the enum's declaration order: 0 to 5 are above and below in
    // threes, 6 to 13 left and right in fours. Reordering or inserting a position breaks it.
    const bool AboveOrBelow = FPosition <= lpBelowRightVo;
    const int d = !Far ? 0 : AboveOrBelow ? h : w;
    // Above and below: the horizontal third (left, centre, right) and the side.
    if (AboveOrBelow) {
        // lpBelowRightVo is 5, and 5 % 3 = 2 aligns the right edges: with L = 10, W = 100, w = 40
        // and o = 0, X is 70. The centred case gives 10 + 60 / 2 = 40.
        const int Third = int(FPosition) % 3;
        const int X = Third == 0 ? L + o : Third == 1 ? L + (W - w) / 2 + o : L + W + o - w;
        const int Y = FPosition <= lpAboveRightVo ? T - h - s + d : T + H + s + d;
        return {X, Y};
    }
    // Left and right: the side, then where along it.
    const bool Left = FPosition <= lpLeftBottomVo;
    const int X = Left ? L - w - s + d : L + W + s + d;
    int Y = T + o;
    // lpRightCenterVo is 12, and (12 - 6) % 4 = 2 centres it: with T = 20, H = 24, h = 14 and o =
    // 0, Y is 25.
    switch ((int(FPosition) - int(lpLeftTopVo)) % 4) {
    case 0: Y = T + o; break;
    case 1: Y = T + TextBaseline + o - h; break;
    case 2: Y = T + (H - h) / 2 + o; break;
    case 3: Y = T + H + o - h; break;
    }
    return {X, Y};
}

void TControlLabelLocationVo::Assign(const TPersistent* Source)
{
    // A null or foreign Source fails the cast and is left to the base class.
    const auto* S = qobject_cast<const TControlLabelLocationVo*>(Source);
    if (!S) {
        TPersistent::Assign(Source);
        return;
    }
    // The fields are written directly rather than through the setters, so OnChange fires once,
    // after all four are consistent, even when nothing differed.
    FLabelSpacingBound = S->FLabelSpacingBound;
    FSpacing = S->FSpacing;
    FOffset = S->FOffset;
    FPosition = S->FPosition;
    if (OnChange)
        OnChange(this);
}

// ---- TControlLabelVo ---------------------------------------------------------------------------

TControlLabelVo::TControlLabelVo(QWidget* Control)
    : QLabel(Control ? Control->parentWidget() : nullptr), FControl(Control)
{
    // An explicit hide keeps Qt from showing the label together with its parent; UpdateLabel
    // decides when it appears.
    QLabel::setVisible(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    UpdateLook();
}

void TControlLabelVo::SetFocusTarget(QWidget* Target)
{
    FFocusTarget = Target;
    setBuddy(Target ? Target : FControl.data());
}

void TControlLabelVo::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    UpdateLook();
    Changed();
}

void TControlLabelVo::SetColor(TColor Value)
{
    FColor = Value;
    UpdateLook();
}

void TControlLabelVo::SetLayout(TTextLayoutVo Value)
{
    FLayout = Value;
    UpdateLook();
}

void TControlLabelVo::SetTransparent(bool Value)
{
    FTransparent = Value;
    UpdateLook();
}

void TControlLabelVo::SetShowAccelChar(bool Value)
{
    FShowAccelChar = Value;
    UpdateLook();
    Changed();
}

// Stores only the wish; the widget's real visibility also depends on the control and is set in
// UpdateLabel.
void TControlLabelVo::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    Changed();
}

void TControlLabelVo::UpdateLook()
{
    // Without accelerators an '&' is just a character.
    QString Shown = FCaption;
    if (!FShowAccelChar)
        Shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    setText(Shown);
    // QLabel treats '&' as a mnemonic only while it has a buddy, which is also the widget the
    // accelerator focuses.
    setBuddy(FFocusTarget ? FFocusTarget.data() : FControl.data());
    const Qt::Alignment V = FLayout == tlTopVo      ? Qt::AlignTop
                            : FLayout == tlCenterVo ? Qt::AlignVCenter
                                                    : Qt::AlignBottom;
    setAlignment(Qt::AlignLeft | V);
    setAutoFillBackground(!FTransparent);
    if (!FTransparent) {
        QPalette P = palette();
        P.setColor(QPalette::Window, ColorToQColor(FColor, P));
        setPalette(P);
    }
    adjustSize();
}

void TControlLabelVo::Changed()
{
    // Resized first, so that a handler placing the label reads its final size.
    adjustSize();
    if (OnChange)
        OnChange(this);
}

void TControlLabelVo::mousePressEvent(QMouseEvent* Event)
{
    QWidget* Target = FFocusTarget ? FFocusTarget.data() : FControl.data();
    if (Event->button() == Qt::LeftButton && Target && Target->isEnabled())
        Target->setFocus(Qt::MouseFocusReason);
    QLabel::mousePressEvent(Event);
}

// ---- TControlLabelKeeperVo ---------------------------------------------------------------------

TControlLabelKeeperVo::TControlLabelKeeperVo(QWidget* Control, TControlLabelVo* Label,
                                             TControlLabelLocationVo* Location, std::function<int()> TextBaseline)
    : QObject(Control), FControl(Control), FLabel(Label), FLocation(Location), FTextBaseline(std::move(TextBaseline))
{
    // The keeper is a child of Control, so the raw FControl pointer lasts as long as it does.
    // Location is also held raw and must outlive the keeper's updates.
    Control->installEventFilter(this);
}

void TControlLabelKeeperVo::UpdateLabel()
{
    if (!FLabel)
        return;
    // The label must share the control's parent because geometry() and move() both use parent
    // coordinates. setParent() hides a widget, which the final setVisible makes good.
    if (FLabel->parentWidget() != FControl->parentWidget())
        FLabel->setParent(FControl->parentWidget());
    // isVisibleTo() ignores whether the parent itself is on screen yet, so the label is already
    // placed when a form first opens.
    const bool Show = FLabel->Visible() && FControl->parentWidget() && FControl->isVisibleTo(FControl->parentWidget());
    if (Show) {
        // Font and WordWrap go straight to QLabel without calling Changed(), so the size is
        // refreshed before it is measured.
        FLabel->adjustSize();
        const QPoint Pos = FLocation->CalcLabelPosForControl(FLabel->width(), FLabel->height(), FControl->geometry(),
                                                             FTextBaseline ? FTextBaseline() : 0);
        FLabel->move(Pos);
    }
    FLabel->QLabel::setVisible(Show);
}

bool TControlLabelKeeperVo::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FControl) {
        switch (Event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::FontChange: UpdateLabel(); break;
        case QEvent::EnabledChange:
            if (FLabel)
                FLabel->setEnabled(FControl->isEnabled());
            break;
        default: break;
        }
    }
    // The events are only observed; the base result lets them go on to the control.
    return QObject::eventFilter(Watched, Event);
}

} // namespace vorlane
