#pragma once
/*
 * Edit buttons: the buttons at the right edge of an edit control, a grid column's in-place
 * editor or a vertical-grid row (drop-down, ellipsis, glyph, spin, plus, minus).
 *
 * TEditButtonVo describes one button (a collection item, or the stand-alone main button of a
 * control); TEditButtonsVo is the collection of a control's extra buttons. TEditButtonControlVo
 * is the widget that shows a button: up/down styles are two halves (1 upper, 2 lower) whose
 * press raises OnDown at once and then, while held, after 400 ms and every 100 ms on the
 * library clock; other styles are one button that clicks on release. TEditButtonsBoxVo lays out
 * one control per visible button, left to right with the main button last, and reports the
 * total width. DrawEditButtonVo paints a button anywhere (the grids draw cell buttons with it).
 *
 * Size rules: a button is Width wide when that is set (>= 1); otherwise flat buttons are the
 * flat width (round(2/3 of the system font height), even under themes and odd without, at most
 * the scroll-bar width) and others the scroll-bar width. Buttons are as high as the control's
 * inner height until that exceeds 1.5 x their width; then they are as high as wide (4/3 of that
 * for flat buttons). Flat buttons without themes have a one-pixel line between them.
 */
#include "editors/DropDownFormCallVo.h"
#include "editors/SpeedButtonVo.h"
#include "platform/core/Collection.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;

namespace vorlane {

enum TEditButtonStyleVo : int {
    ebsDropDownVo,
    ebsEllipsisVo,
    ebsGlyphVo,
    ebsUpDownVo,
    ebsPlusVo,
    ebsMinusVo,
    ebsAltDropDownVo,
    ebsAltUpDownVo
};

enum TEditButtonDrawBackTimeVo : int { edbtAlwaysVo, edbtNeverVo, edbtWhenHotVo };

inline bool IsUpDownStyleVo(TEditButtonStyleVo Style)
{
    return Style == ebsUpDownVo || Style == ebsAltUpDownVo;
}

// ---- Size rules --------------------------------------------------------------------------------

//! The flat button width for a system font height and scroll-bar width.
int FlatEditButtonWidthForVo(int SystemFontHeight, int ScrollBarWidth, bool Themed);
//! The flat button width of this process, computed once.
int FlatEditButtonWidthVo();
//! The platform's vertical scroll-bar width.
int ScrollBarWidthVo();
//! Whether buttons are drawn with the visual theme (any style but the classic one).
bool EditButtonThemesEnabledVo();
//! The width of a button whose Width is ButtonWidth (0 = automatic).
int EditButtonWidthVo(int ButtonWidth, bool Flat, bool Themed = EditButtonThemesEnabledVo());
//! The height of a button of width ButtonWidth in a control of inner height InnerHeight.
int EditButtonHeightForVo(int InnerHeight, int ButtonWidth, bool Flat);

// ---- Drawing -----------------------------------------------------------------------------------

struct TEditButtonDrawParamsVo
{
    TEditButtonStyleVo Style = ebsDropDownVo;
    TEditButtonStateVo State = ebstNormalVo;
    //! Which part is pressed: 0 none, 1 the (upper) button, 2 the lower half of an up/down one.
    int ButtonNum = 0;
    bool Flat = false;
    bool Themed = true;
    TEditButtonDrawBackTimeVo DrawBackTime = edbtAlwaysVo;
    //! A bitmap of NumGlyphs images side by side: normal, disabled, clicked, down.
    QPixmap Glyph;
    int NumGlyphs = 1;
    //! Per-state images; they win over Glyph and the style's own glyph.
    const TButtonImagesVo* Images = nullptr;
    //! Background colour; clDefault takes the palette's button colour.
    TColor Color = clDefault;
};

//! Paints a button into Rect; Widget (may be null) gives the style and palette.
void DrawEditButtonVo(QPainter& Canvas, const QRect& Rect, const TEditButtonDrawParamsVo& Params,
                      const QWidget* Widget = nullptr);

// ---- TEditButtonVo -----------------------------------------------------------------------------

class TEditButtonVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QAction* Action READ Action WRITE SetAction)
    Q_PROPERTY(bool DefaultAction READ DefaultAction WRITE SetDefaultAction)
    Q_CLASSINFO("DefaultAction", "default True")
    Q_PROPERTY(QMenu* DropdownMenu READ DropdownMenu WRITE SetDropdownMenu)
    Q_PROPERTY(
        vorlane::TDropDownFormCallParamsVo* DropDownFormParams READ DropDownFormParams WRITE SetDropDownFormParams)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_CLASSINFO("Enabled", "default True")
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(vorlane::TEditButtonImagesVo* Images READ Images WRITE SetImages)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_CLASSINFO("NumGlyphs", "default 1")
    Q_PROPERTY(QKeySequence ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(vorlane::TEditButtonStyleVo Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Style", "default ebsDropDownVo")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "nodefault")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Width", "default 0")
    Q_PROPERTY(
        vorlane::TEditButtonDrawBackTimeVo DrawBackTime READ DrawBackTime WRITE SetDrawBackTime RESET ResetDrawBackTime)
    Q_CLASSINFO("DrawBackTime", "stored DrawBackTimeStored")

public:
    //! A button of a collection (visible by default).
    explicit TEditButtonVo(TCollection* Collection = nullptr);
    //! The stand-alone main button of EditControl (which owns it).
    TEditButtonVo(QWidget* EditControl, bool Visible);
    ~TEditButtonVo() override;

    // --- Properties ------------------------------------------------------------------------------
    QAction* Action() const { return FAction; }
    void SetAction(QAction* Value);
    //! The button acts when the control's default action key (Alt+Down, F4) is pressed.
    bool DefaultAction() const { return FDefaultAction; }
    void SetDefaultAction(bool Value) { FDefaultAction = Value; }
    QMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(QMenu* Value) { FDropdownMenu = Value; }
    TDropDownFormCallParamsVo* DropDownFormParams() const { return FDropDownFormParams.get(); }
    void SetDropDownFormParams(TDropDownFormCallParamsVo* Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& Value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& Value);
    TEditButtonImagesVo* Images() const { return FImages.get(); }
    void SetImages(TEditButtonImagesVo* Value);
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);
    const QKeySequence& ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& Value) { FShortCut = Value; }
    TEditButtonStyleVo Style() const { return FStyle; }
    void SetStyle(TEditButtonStyleVo Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    //! 0 = automatic.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    //! When a flat button paints its background; the owner's default until set.
    TEditButtonDrawBackTimeVo DrawBackTime() const;
    void SetDrawBackTime(TEditButtonDrawBackTimeVo Value);
    void ResetDrawBackTime();
    Q_INVOKABLE bool DrawBackTimeStored() const { return FDrawBackTimeStored; }

    //! The control the button belongs to.
    QWidget* EditControl() const;
    //! True when Event is this button's shortcut.
    bool MatchesShortCut(const QKeyEvent* Event) const;

    // --- Actions -----------------------------------------------------------------------------
    //! OnClick when set (handled unless it clears Handled), else the action; true when the
    //! click was handled.
    bool Click();
    //! OnDown; AutoRepeat and Handled may be changed by the handler.
    void Down(bool TopButton, bool& AutoRepeat, bool& Handled);

    std::function<void(TEditButtonVo* Sender, bool& Handled)> OnClick;
    std::function<void(TEditButtonVo* Sender, bool TopButton, bool& AutoRepeat, bool& Handled)> OnDown;
    //! Set by the owner of a stand-alone button: a property that changes the look changed.
    std::function<void(TEditButtonVo* Sender)> OnChanged;

    void Assign(const TPersistent* Source) override;

protected:
    //! The draw-back time of an unset DrawBackTime.
    virtual TEditButtonDrawBackTimeVo DefaultDrawBackTime() const { return edbtAlwaysVo; }
    void Changed();

private:
    void Init();

    QPointer<QWidget> FEditControl;
    QPointer<QAction> FAction;
    bool FDefaultAction = true;
    QPointer<QMenu> FDropdownMenu;
    std::unique_ptr<TDropDownFormCallParamsVo> FDropDownFormParams;
    bool FEnabled = true;
    QPixmap FGlyph;
    QString FHint;
    std::unique_ptr<TEditButtonImagesVo> FImages;
    int FNumGlyphs = 1;
    QKeySequence FShortCut;
    TEditButtonStyleVo FStyle = ebsDropDownVo;
    bool FVisible = true;
    int FWidth = 0;
    TEditButtonDrawBackTimeVo FDrawBackTime = edbtAlwaysVo;
    bool FDrawBackTimeStored = false;
};

// ---- TEditButtonsVo ----------------------------------------------------------------------------

class TEditButtonsVo : public TCollection
{
    Q_OBJECT

public:
    //! The extra buttons of EditControl (which owns the collection).
    explicit TEditButtonsVo(QWidget* EditControl,
                            TCollectionItemClass ItemClass = TCollectionItemClass::Of<TEditButtonVo>());

    QWidget* EditControl() const { return FEditControl; }
    TEditButtonVo* Items(int Index) const { return ItemsAs<TEditButtonVo>(Index); }
    TEditButtonVo* Add() { return static_cast<TEditButtonVo*>(TCollection::Add()); }

    //! A button was added, removed or changed.
    std::function<void(TEditButtonsVo* Sender)> OnChanged;

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    QPointer<QWidget> FEditControl;
};

// ---- TEditButtonControlVo ----------------------------------------------------------------------

class TEditButtonControlVo : public TCustomSpeedButtonVo
{
    Q_OBJECT

public:
    explicit TEditButtonControlVo(QWidget* Parent = nullptr);

    TEditButtonStyleVo Style() const { return FStyle; }
    void SetStyle(TEditButtonStyleVo Value);
    //! The pressed part: 0 none, 1 the button or upper half, 2 the lower half.
    int ButtonNum() const { return FButtonNum; }
    //! Drawn pressed while, for example, its drop-down is open.
    bool AlwaysDown() const { return FAlwaysDown; }
    void SetAlwaysDown(bool Value);
    TEditButtonDrawBackTimeVo DrawBackTime() const { return FDrawBackTime; }
    void SetDrawBackTime(TEditButtonDrawBackTimeVo Value);
    bool Themed() const { return FThemed; }
    void SetThemed(bool Value);
    //! The control the button sits on is hot (the mouse is over it).
    bool ControlHot() const { return FControlHot; }
    void SetControlHot(bool Value);
    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& Value, int NumGlyphs);
    //! Takes style, glyph, images, enabled state and hint from a button description.
    void AssignFromButton(const TEditButtonVo* Button);

    TEditButtonStateVo PaintState() const override;
    void DefaultPaint(QPainter& Canvas) override;

    //! A press (and each repeat of an up/down press): TopButton for the upper half; the handler
    //! may switch AutoRepeat, which starts on for up/down styles.
    std::function<void(TEditButtonControlVo* Sender, bool TopButton, bool& AutoRepeat)> OnDown;

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void DoRepeat() override;

private:
    void RaiseDown(bool& AutoRepeat);

    TEditButtonStyleVo FStyle = ebsDropDownVo;
    int FButtonNum = 0;
    bool FNoDoClick = false;
    bool FAlwaysDown = false;
    TEditButtonDrawBackTimeVo FDrawBackTime = edbtAlwaysVo;
    bool FThemed = EditButtonThemesEnabledVo();
    bool FControlHot = false;
    QPixmap FGlyph;
    int FNumGlyphs = 1;
};

// ---- TEditButtonsBoxVo -------------------------------------------------------------------------

class TEditButtonsBoxVo : public QWidget
{
    Q_OBJECT

public:
    explicit TEditButtonsBoxVo(QWidget* Parent = nullptr);
    ~TEditButtonsBoxVo() override;

    //! The buttons to show (not owned); either may be null.
    void SetButtons(TEditButtonVo* MainButton, TEditButtonsVo* ExtraButtons);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool Themed() const { return FThemed; }
    void SetThemed(bool Value);
    //! Rebuilds the button controls for a control of inner height InnerHeight and resizes the
    //! box to ButtonsWidth x the button height.
    void UpdateButtons(int InnerHeight);
    //! The width all visible buttons take (0 without any).
    int ButtonsWidth() const { return FButtonsWidth; }
    int ButtonHeight() const { return FButtonHeight; }

    int ButtonControlCount() const { return int(FControls.size()); }
    TEditButtonControlVo* ButtonControls(int Index) const { return FControls[size_t(Index)].Control; }
    //! The control that shows Button, or null when it is not visible.
    TEditButtonControlVo* GetEditButtonControlByEditButton(const TEditButtonVo* Button) const;
    TEditButtonVo* EditButtonOfControl(const TEditButtonControlVo* Control) const;
    //! The visible buttons in layout order.
    std::vector<TEditButtonVo*> VisibleButtons() const;
    void SetControlHot(bool Value);

    //! A button was clicked.
    std::function<void(TEditButtonVo* Button, TEditButtonControlVo* Control)> OnButtonClick;
    //! A button was pressed (and, for up/down buttons, each repeat).
    std::function<void(TEditButtonVo* Button, TEditButtonControlVo* Control, bool TopButton, bool& AutoRepeat)>
        OnButtonDown;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    struct TButtonSlotVo
    {
        QPointer<TEditButtonVo> Button;
        TEditButtonControlVo* Control; // Qt child
    };
    bool SeparatorLines() const { return FFlat && !FThemed; }
    TEditButtonControlVo* MakeControl();

    QPointer<TEditButtonVo> FMainButton;
    QPointer<TEditButtonsVo> FExtraButtons;
    std::vector<TButtonSlotVo> FControls;
    bool FFlat = false;
    bool FThemed = EditButtonThemesEnabledVo();
    bool FControlHot = false;
    int FButtonsWidth = 0;
    int FButtonHeight = 0;
};

} // namespace vorlane
