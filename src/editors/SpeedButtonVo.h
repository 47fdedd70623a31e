#pragma once
/*
 * Buttons with an image per state and an auto-repeating press.
 *
 * TButtonImagesVo names an image list and an index for each of the normal, hot, pressed and
 * disabled states; a state without its own list takes the normal list. TCustomSpeedButtonVo is
 * a flat push button that paints through OnPaint or its two virtual layers (background, then
 * foreground) and, with AutoRepeat, clicks 400 ms after the press and then every 100 ms while it
 * stays down, on the library clock; the ordinary click follows on release.
 * Invariants: the repeat timer runs only while the button is down; an exception thrown by a
 * repeated click stops the timer before it travels on.
 */
#include "editors/ImageListVo.h"
#include "platform/core/Clock.h"
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>
#include <memory>

namespace vorlane {

enum TEditButtonStateVo : int { ebstNormalVo, ebstControlHotVo, ebstHotVo, ebstPressedVo, ebstDisabledVo };

class TButtonImagesVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TImageListVo* NormalImages READ NormalImages WRITE SetNormalImages)
    Q_PROPERTY(vorlane::TImageListVo* HotImages READ HotImages WRITE SetHotImages)
    Q_PROPERTY(vorlane::TImageListVo* PressedImages READ PressedImages WRITE SetPressedImages)
    Q_PROPERTY(vorlane::TImageListVo* DisabledImages READ DisabledImages WRITE SetDisabledImages)
    Q_PROPERTY(int NormalIndex READ NormalIndex WRITE SetNormalIndex)
    Q_CLASSINFO("NormalIndex", "default 0")
    Q_PROPERTY(int HotIndex READ HotIndex WRITE SetHotIndex)
    Q_CLASSINFO("HotIndex", "default 0")
    Q_PROPERTY(int PressedIndex READ PressedIndex WRITE SetPressedIndex)
    Q_CLASSINFO("PressedIndex", "default 0")
    Q_PROPERTY(int DisabledIndex READ DisabledIndex WRITE SetDisabledIndex)
    Q_CLASSINFO("DisabledIndex", "default 0")

public:
    explicit TButtonImagesVo(QObject* Parent = nullptr);

    TImageListVo* NormalImages() const { return FNormalImages; }
    void SetNormalImages(TImageListVo* Value) { SetList(FNormalImages, Value); }
    TImageListVo* HotImages() const { return FHotImages; }
    void SetHotImages(TImageListVo* Value) { SetList(FHotImages, Value); }
    TImageListVo* PressedImages() const { return FPressedImages; }
    void SetPressedImages(TImageListVo* Value) { SetList(FPressedImages, Value); }
    TImageListVo* DisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TImageListVo* Value) { SetList(FDisabledImages, Value); }
    int NormalIndex() const { return FNormalIndex; }
    void SetNormalIndex(int Value) { SetIndex(FNormalIndex, Value); }
    int HotIndex() const { return FHotIndex; }
    void SetHotIndex(int Value) { SetIndex(FHotIndex, Value); }
    int PressedIndex() const { return FPressedIndex; }
    void SetPressedIndex(int Value) { SetIndex(FPressedIndex, Value); }
    int DisabledIndex() const { return FDisabledIndex; }
    void SetDisabledIndex(int Value) { SetIndex(FDisabledIndex, Value); }

    //! The list of a state: its own list, else NormalImages (may be null).
    TImageListVo* GetStateImages(TEditButtonStateVo State) const;
    //! The index of a state; -1 for ebstControlHotVo, which has none of its own.
    int GetStateIndex(TEditButtonStateVo State) const;
    //! True when the state resolves to an existing image.
    bool HasStateImage(TEditButtonStateVo State) const;
    //! Draws the state's image centred in Rect (the normal image for a state without an index).
    void DrawStateImage(QPainter& Canvas, const QRect& Rect, TEditButtonStateVo State) const;

    void Assign(const TPersistent* Source) override;

    //! Any property changed.
    std::function<void(TButtonImagesVo* Sender)> OnChange;

private:
    void SetList(QPointer<TImageListVo>& Slot, TImageListVo* Value);
    void SetIndex(int& Slot, int Value);
    void Changed();

    QPointer<TImageListVo> FNormalImages;
    QPointer<TImageListVo> FHotImages;
    QPointer<TImageListVo> FPressedImages;
    QPointer<TImageListVo> FDisabledImages;
    int FNormalIndex = 0;
    int FHotIndex = 0;
    int FPressedIndex = 0;
    int FDisabledIndex = 0;
};

//! The state images of an edit button.
class TEditButtonImagesVo : public TButtonImagesVo
{
    Q_OBJECT

public:
    using TButtonImagesVo::TButtonImagesVo;
};

class TCustomSpeedButtonVo : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TCustomSpeedButtonVo(QWidget* Parent = nullptr);
    ~TCustomSpeedButtonVo() override;

    //! Background colour; clMenu by default.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(bool Value);
    //! The per-state images the button draws (owned by the button).
    TButtonImagesVo* ButtonImages() const { return FInternalEditButtonImages.get(); }
    //! Hot: the mouse is over the button.
    bool MouseInControl() const { return FMouseInControl; }
    //! The state painting uses.
    virtual TEditButtonStateVo PaintState() const;

    //! Clicks once: emits clicked() (a repeated press and the release both come here).
    virtual void Click();

    //! Paints the whole button; OnPaint may call it to add to the default look.
    virtual void DefaultPaint(QPainter& Canvas);
    //! Replaces DefaultPaint when set.
    std::function<void(TCustomSpeedButtonVo* Sender, QPainter& Canvas)> OnPaint;

protected:
    virtual void PaintBackground(QPainter& Canvas, const QRect& PaintRect, int PressOffset);
    virtual void PaintForeground(QPainter& Canvas, const QRect& PaintRect, int PressOffset);

    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;

    void StartRepeat();
    void StopRepeat();
    bool Repeating() const;
    //! One tick of the repeat while the button is down: a click by default.
    virtual void DoRepeat() { Click(); }

private:
    void RepeatTimerTick();

    TColor FColor = clMenu;
    bool FFlat = true;
    bool FAutoRepeat = false;
    bool FMouseInControl = false;
    std::unique_ptr<TButtonImagesVo> FInternalEditButtonImages;
    std::unique_ptr<TAutoRepeatTimerVo> FRepeatTimer;
};

//! A published speed button.
class TSpeedButtonVo : public TCustomSpeedButtonVo
{
    Q_OBJECT

public:
    using TCustomSpeedButtonVo::TCustomSpeedButtonVo;
};

} // namespace vorlane
