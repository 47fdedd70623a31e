/*
 * State images and the speed button; see SpeedButtonVo.h.
 */
#include "editors/SpeedButtonVo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vorlane {

// ---- TButtonImagesVo ---------------------------------------------------------------------------

TButtonImagesVo::TButtonImagesVo(QObject* Parent) : TPersistent(Parent) { }

// Slot is the member of one state, so the four list setters share the comparison and the
// notification. The slots do not own their lists; a destroyed list leaves a null slot, and its
// state falls back to the normal list.
void TButtonImagesVo::SetList(QPointer<TImageListVo>& Slot, TImageListVo* Value)
{
    if (Slot == Value)
        return;
    Slot = Value;
    Changed();
}

void TButtonImagesVo::SetIndex(int& Slot, int Value)
{
    if (Slot == Value)
        return;
    Slot = Value;
    Changed();
}

void TButtonImagesVo::Changed()
{
    if (OnChange)
        OnChange(this);
}

TImageListVo* TButtonImagesVo::GetStateImages(TEditButtonStateVo State) const
{
    TImageListVo* Own = nullptr;
    switch (State) {
    case ebstHotVo: Own = FHotImages; break;
    case ebstPressedVo: Own = FPressedImages; break;
    case ebstDisabledVo: Own = FDisabledImages; break;
    case ebstNormalVo:
    case ebstControlHotVo: break;
    }
    return Own ? Own : FNormalImages.data();
}

// A negative index, whether returned for ebstControlHotVo or set by the user, makes HasStateImage
// and DrawStateImage use the normal index. That index is still looked up in the state's own list
// if there is one.
int TButtonImagesVo::GetStateIndex(TEditButtonStateVo State) const
{
    switch (State) {
    case ebstNormalVo: return FNormalIndex;
    case ebstControlHotVo: return -1;
    case ebstHotVo: return FHotIndex;
    case ebstPressedVo: return FPressedIndex;
    case ebstDisabledVo: return FDisabledIndex;
    }
    return -1;
}

bool TButtonImagesVo::HasStateImage(TEditButtonStateVo State) const
{
    const TImageListVo* List = GetStateImages(State);
    const int Index = GetStateIndex(State) < 0 ? FNormalIndex : GetStateIndex(State);
    // The index is checked against the list that will really be drawn from, which may be shorter
    // than the normal one.
    return List && Index >= 0 && Index < List->Count();
}

void TButtonImagesVo::DrawStateImage(QPainter& Canvas, const QRect& Rect, TEditButtonStateVo State) const
{
    if (!HasStateImage(State))
        return;
    const TImageListVo* List = GetStateImages(State);
    const int Index = GetStateIndex(State) < 0 ? FNormalIndex : GetStateIndex(State);
    // A state with its own list draws its image as it is; the normal list stands in greyed when
    // the disabled state has none.
    const bool Grey = State == ebstDisabledVo && !FDisabledImages;
    // An image larger than Rect gets a negative offset and overhangs: 24 pixels in 20 start 2
    // pixels to the left.
    List->Draw(Canvas, Rect.left() + (Rect.width() - List->Width()) / 2,
               Rect.top() + (Rect.height() - List->Height()) / 2, Index, !Grey);
}

void TButtonImagesVo::Assign(const TPersistent* Source)
{
    if (const auto* S = qobject_cast<const TButtonImagesVo*>(Source)) {
        // The fields are copied directly so that OnChange is raised once, not for each property.
        // The lists themselves are shared with the source, not duplicated.
        FNormalImages = S->FNormalImages;
        FHotImages = S->FHotImages;
        FPressedImages = S->FPressedImages;
        FDisabledImages = S->FDisabledImages;
        FNormalIndex = S->FNormalIndex;
        FHotIndex = S->FHotIndex;
        FPressedIndex = S->FPressedIndex;
        FDisabledIndex = S->FDisabledIndex;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---- TCustomSpeedButtonVo ----------------------------------------------------------------------

TCustomSpeedButtonVo::TCustomSpeedButtonVo(QWidget* Parent)
    : QAbstractButton(Parent), FInternalEditButtonImages(std::make_unique<TButtonImagesVo>())
{
    // A click leaves the keyboard focus where it was, for instance in the edit that the button
    // belongs to.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // Capturing this is sound because the button owns the images object.
    FInternalEditButtonImages->OnChange = [this](TButtonImagesVo*) { update(); };
}

TCustomSpeedButtonVo::~TCustomSpeedButtonVo() = default;

void TCustomSpeedButtonVo::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    update();
}

void TCustomSpeedButtonVo::SetFlat(bool Value)
{
    if (FFlat == Value)
        return;
    FFlat = Value;
    update();
}

void TCustomSpeedButtonVo::SetAutoRepeat(bool Value)
{
    // Switching off ends a running repeat at once; switching on takes effect with the next press,
    // as only mousePressEvent starts the timer.
    FAutoRepeat = Value;
    if (!Value)
        StopRepeat();
}

// The order sets the priority: disabled wins over pressed, pressed over hot. A checked button
// looks pressed even when the mouse is up.
TEditButtonStateVo TCustomSpeedButtonVo::PaintState() const
{
    if (!isEnabled())
        return ebstDisabledVo;
    if (isDown() || isChecked())
        return ebstPressedVo;
    return FMouseInControl ? ebstHotVo : ebstNormalVo;
}

void TCustomSpeedButtonVo::Click()
{
    // Emits the signal directly instead of calling QAbstractButton::click(), so a repeated click
    // neither releases the held button nor toggles a checkable one.
    emit clicked(isChecked());
}

void TCustomSpeedButtonVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    if (OnPaint)
        OnPaint(this, Canvas);
    else
        DefaultPaint(Canvas);
}

// The offset moves the foreground one pixel right and down while pressed; the default background
// ignores it and always fills the whole rectangle.
void TCustomSpeedButtonVo::DefaultPaint(QPainter& Canvas)
{
    const int PressOffset = PaintState() == ebstPressedVo ? 1 : 0;
    PaintBackground(Canvas, rect(), PressOffset);
    PaintForeground(Canvas, rect(), PressOffset);
}

void TCustomSpeedButtonVo::PaintBackground(QPainter& Canvas, const QRect& PaintRect, int)
{
    const TEditButtonStateVo State = PaintState();
    // A flat button shows its panel only while hot or pressed; otherwise it is a plain area in its
    // colour.
    if (FFlat && (State == ebstNormalVo || State == ebstDisabledVo)) {
        Canvas.fillRect(PaintRect, ColorToQColor(FColor, palette()));
        return;
    }
    QStyleOptionButton Opt;
    // Must come first, since it fills in the rectangle, state and palette that are adjusted below.
    Opt.initFrom(this);
    Opt.rect = PaintRect;
    Opt.state |= State == ebstPressedVo ? QStyle::State_Sunken : QStyle::State_Raised;
    if (State == ebstHotVo)
        Opt.state |= QStyle::State_MouseOver;
    Opt.palette.setColor(QPalette::Button, ColorToQColor(FColor, palette()));
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &Opt, &Canvas, this);
}

void TCustomSpeedButtonVo::PaintForeground(QPainter& Canvas, const QRect& PaintRect, int PressOffset)
{
    const QRect Area = PaintRect.translated(PressOffset, PressOffset);
    const TEditButtonStateVo State = PaintState();
    // One kind of content is drawn: a state image goes before the icon, and the icon before the
    // text.
    if (FInternalEditButtonImages->HasStateImage(State)) {
        FInternalEditButtonImages->DrawStateImage(Canvas, Area, State);
        return;
    }
    if (!icon().isNull()) {
        const QIcon::Mode Mode = State == ebstDisabledVo ? QIcon::Disabled : QIcon::Normal;
        icon().paint(&Canvas, Area, Qt::AlignCenter, Mode);
    } else if (!text().isEmpty()) {
        Canvas.setPen(
            palette().color(State == ebstDisabledVo ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
        Canvas.drawText(Area, Qt::AlignCenter, text());
    }
}

void TCustomSpeedButtonVo::mousePressEvent(QMouseEvent* Event)
{
    // The base class decides whether the press takes the button down, so isDown() is meaningful
    // only after this call. A right click, for example, starts no repeat.
    QAbstractButton::mousePressEvent(Event);
    if (FAutoRepeat && isDown())
        StartRepeat();
}

void TCustomSpeedButtonVo::mouseReleaseEvent(QMouseEvent* Event)
{
    // Stopped before the base class emits clicked(), whose handler may run for long or open a
    // dialog with its own event loop.
    StopRepeat();
    QAbstractButton::mouseReleaseEvent(Event);
}

void TCustomSpeedButtonVo::enterEvent(QEnterEvent* Event)
{
    // PaintState() reads this flag to tell hot from normal, hence the repaint here and in
    // leaveEvent.
    FMouseInControl = true;
    update();
    QAbstractButton::enterEvent(Event);
}

void TCustomSpeedButtonVo::leaveEvent(QEvent* Event)
{
    FMouseInControl = false;
    update();
    QAbstractButton::leaveEvent(Event);
}

void TCustomSpeedButtonVo::changeEvent(QEvent* Event)
{
    // A button disabled while held stops repeating now, without waiting for a release.
    if (Event->type() == QEvent::EnabledChange && !isEnabled())
        StopRepeat();
    QAbstractButton::changeEvent(Event);
}

void TCustomSpeedButtonVo::StartRepeat()
{
    // A fresh timer per press, so it belongs to the clock current now.
    FRepeatTimer = std::make_unique<TAutoRepeatTimerVo>();
    FRepeatTimer->OnTimer = [this] { RepeatTimerTick(); };
    FRepeatTimer->Start();
}

// Stops the timer but keeps the object: RepeatTimerTick calls this from within the timer's own
// callback, and destroying the timer there would destroy the function being run.
void TCustomSpeedButtonVo::StopRepeat()
{
    if (FRepeatTimer)
        FRepeatTimer->Stop();
}

bool TCustomSpeedButtonVo::Repeating() const
{
    return FRepeatTimer && FRepeatTimer->IsActive();
}

void TCustomSpeedButtonVo::RepeatTimerTick()
{
    // Dragging the mouse off the held button also clears the down state. The repeat then ends and
    // does not resume when the mouse comes back; it takes a new press.
    if (!isDown()) {
        StopRepeat();
        return;
    }
    try {
        DoRepeat();
    } catch (...) {
        // Without this a failing handler would throw again at each tick for as long as the button
        // is held.
        StopRepeat();
        throw;
    }
}

} // namespace vorlane
