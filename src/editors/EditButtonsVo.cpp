/*
 * Edit buttons: size rules, drawing, the button description, its collection, the button
 * control and the box; see EditButtonsVo.h.
 */
#include "editors/EditButtonsVo.h"

#include "platform/core/PropertyInfo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace vorlane {

namespace {

// Registration runs as the initializer of a namespace-level constant, so it happens once without
// an explicit call. The returned bool only gives the lambda something to initialize.
const bool EnumsRegistered = [] {
    RegisterEnumType<TEditButtonStyleVo>(QStringLiteral("TEditButtonStyleVo"),
                                         {"ebsDropDownVo", "ebsEllipsisVo", "ebsGlyphVo", "ebsUpDownVo", "ebsPlusVo",
                                          "ebsMinusVo", "ebsAltDropDownVo", "ebsAltUpDownVo"});
    RegisterEnumType<TEditButtonDrawBackTimeVo>(QStringLiteral("TEditButtonDrawBackTimeVo"),
                                                {"edbtAlwaysVo", "edbtNeverVo", "edbtWhenHotVo"});
    return true;
}();

} // namespace

// ---- Size rules --------------------------------------------------------------------------------

int FlatEditButtonWidthForVo(int SystemFontHeight, int ScrollBarWidth, bool Themed)
{
    // Two thirds of the font height, then raised by one if needed so that themed widths are even
    // and classic ones odd. Height 15 gives 10, kept for themed and raised to 11 for classic;
    // height 16 gives 11, raised to 12 for themed. The cap comes last, so it can change that
    // parity.
    int W = int(std::lround(SystemFontHeight * 2.0 / 3.0));
    const bool Even = W % 2 == 0;
    if (Themed != Even)
        ++W;
    return std::min(W, ScrollBarWidth);
}

int ScrollBarWidthVo()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Any application style other than the classic "windows" one counts as themed.
bool EditButtonThemesEnabledVo()
{
    return QApplication::style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

int FlatEditButtonWidthVo()
{
    // Computed on the first call and kept for the rest of the run, so the application object with
    // its font and style must be in place before that call.
    static const int Width = FlatEditButtonWidthForVo(QFontMetrics(QApplication::font()).height(), ScrollBarWidthVo(),
                                                      EditButtonThemesEnabledVo());
    return Width;
}

int EditButtonWidthVo(int ButtonWidth, bool Flat, bool Themed)
{
    // A width of 1 or more is explicit and wins; 0 asks for the automatic width.
    if (ButtonWidth >= 1)
        return ButtonWidth;
    if (!Flat)
        return ScrollBarWidthVo();
    // The stored width was computed for the application's own themed state, so it fits only a
    // caller with the same state; otherwise the width is worked out again, as its parity may
    // differ.
    return Themed == EditButtonThemesEnabledVo()
               ? FlatEditButtonWidthVo()
               : FlatEditButtonWidthForVo(QFontMetrics(QApplication::font()).height(), ScrollBarWidthVo(), Themed);
}

int EditButtonHeightForVo(int InnerHeight, int ButtonWidth, bool Flat)
{
    // The button fills the height up to one and a half times its width; beyond that it keeps its
    // own proportions. At width 17, an inner height of 21 is used as it is (42 <= 51), while 30
    // (60 > 51) gives 22 for a flat button and 17 for a normal one.
    if (InnerHeight * 2 <= ButtonWidth * 3)
        return InnerHeight;
    return Flat ? ButtonWidth * 4 / 3 : ButtonWidth;
}

// ---- Drawing -----------------------------------------------------------------------------------

namespace {

bool DrawsBackground(const TEditButtonDrawParamsVo& P)
{
    // DrawBackTime matters only for flat buttons; the others have a panel in each state.
    if (!P.Flat)
        return true;
    switch (P.DrawBackTime) {
    case edbtAlwaysVo: return true;
    case edbtNeverVo: return false;
    case edbtWhenHotVo: return P.State == ebstHotVo || P.State == ebstPressedVo;
    }
    return true;
}

void DrawPanel(QPainter& Canvas, const QRect& R, const TEditButtonDrawParamsVo& P, bool Pressed, const QWidget* W,
               QStyle* Style)
{
    QStyleOptionButton Opt;
    if (W)
        Opt.initFrom(W);
    else
        Opt.palette = QApplication::palette();
    Opt.rect = R;
    // Replaces the state that initFrom took from the widget. The panel must follow P.State alone,
    // because the widget's own state cannot tell the two halves of an up-down button apart.
    Opt.state = QStyle::State_Enabled;
    if (P.State == ebstDisabledVo)
        Opt.state &= ~QStyle::State_Enabled;
    Opt.state |= Pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (P.State == ebstHotVo)
        Opt.state |= QStyle::State_MouseOver;
    // Changes only the option's palette, so neither the widget nor the application is affected.
    // clDefault leaves the palette's button colour.
    if (P.Color != clDefault)
        Opt.palette.setColor(QPalette::Button, ColorToQColor(P.Color, Opt.palette));
    if (P.Flat || !P.Themed) {
        if (P.Flat)
            Opt.state |= QStyle::State_AutoRaise;
        // The fill comes first so that the button colour covers the area even where the style
        // paints little or nothing for an auto-raise panel.
        Canvas.fillRect(R, Opt.palette.button());
        Style->drawPrimitive(QStyle::PE_PanelButtonTool, &Opt, &Canvas, W);
    } else {
        Style->drawPrimitive(QStyle::PE_PanelButtonBevel, &Opt, &Canvas, W);
    }
}

// A disabled button takes its colour from the disabled group; the other states share the active
// one, so hot and pressed differ in the panel and not in the glyph colour.
QColor GlyphColor(const TEditButtonDrawParamsVo& P, const QWidget* W)
{
    const QPalette Pal = W ? W->palette() : QApplication::palette();
    return Pal.color(P.State == ebstDisabledVo ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
}

// A filled triangle pointing up or down, about half the smaller side wide.
void DrawArrow(QPainter& Canvas, const QRect& R, bool Up, const QColor& Color)
{
    // Setting the lowest bit makes the side odd, which gives the tip equal halves on both sides. A
    // 17 by 20 area gives 8, then 9, so Half is 4 and H is 2.5: a triangle 8 wide and 5 high.
    const int Side = std::max(3, (std::min(R.width(), R.height()) / 2) | 1);
    const int Half = Side / 2;
    const QPointF C = QRectF(R).center();
    const qreal H = Half / 2.0 + 0.5;
    QPainterPath Path;
    if (Up) {
        Path.moveTo(C.x() - Half, C.y() + H);
        Path.lineTo(C.x() + Half, C.y() + H);
        Path.lineTo(C.x(), C.y() - H);
    } else {
        Path.moveTo(C.x() - Half, C.y() - H);
        Path.lineTo(C.x() + Half, C.y() - H);
        Path.lineTo(C.x(), C.y() + H);
    }
    Path.closeSubpath();
    Canvas.fillPath(Path, Color);
}

// An open chevron pointing up or down.
void DrawChevron(QPainter& Canvas, const QRect& R, bool Up, const QColor& Color)
{
    // A quarter of the smaller side, at least 2, is half the chevron's width. For 17 pixels Half
    // is 4 and D is 2 or -2; the ends lie at -D and the tip at +D from the centre, so a negative D
    // points up.
    const int Half = std::max(2, std::min(R.width(), R.height()) / 4);
    const QPointF C = QRectF(R).center();
    const qreal D = Up ? -Half / 2.0 : Half / 2.0;
    // Saving the painter keeps the antialiasing and the pen from affecting what is drawn
    // afterwards, such as the second half of an up-down button.
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.setPen(QPen(Color, 1.5));
    const QPointF Pts[3] = {{C.x() - Half, C.y() - D}, {C.x(), C.y() + D}, {C.x() + Half, C.y() - D}};
    Canvas.drawPolyline(Pts, 3);
    Canvas.restore();
}

void DrawEllipsis(QPainter& Canvas, const QRect& R, const QColor& Color)
{
    // The dots grow with the width but never vanish: 17 pixels give dots of 2 with gaps of 3, so
    // each starts 5 pixels after the one before.
    const int Dot = std::max(1, R.width() / 8);
    const int Gap = Dot + 1;
    const int Total = 3 * Dot + 2 * Gap - Dot;
    int X = R.left() + (R.width() - Total) / 2;
    const int Y = R.top() + (R.height() - Dot) / 2;
    for (int I = 0; I < 3; ++I, X += Dot + Gap)
        Canvas.fillRect(X, Y, Dot, Dot, Color);
}

void DrawPlusMinus(QPainter& Canvas, const QRect& R, bool Plus, const QColor& Color)
{
    // An odd length lets the one-pixel bars cross on the middle pixel. A length of 9 has its
    // middle at offset 4, with four pixels on either side.
    const int Len = std::max(3, (std::min(R.width(), R.height()) / 2) | 1);
    const int X = R.left() + (R.width() - Len) / 2;
    const int Y = R.top() + (R.height() - Len) / 2;
    Canvas.fillRect(X, Y + Len / 2, Len, 1, Color);
    if (Plus)
        Canvas.fillRect(X + Len / 2, Y, 1, Len, Color);
}

// The sub-image of a multi-glyph bitmap for a state: 0 normal, 1 disabled, 2 clicked.
QPixmap GlyphForState(const TEditButtonDrawParamsVo& P)
{
    // A state without its own sub-image falls back to the normal one. A strip 64 wide with 4
    // glyphs has cells of 16: disabled copies from x = 16 and pressed from x = 32. Hot states use
    // the normal cell.
    const int N = std::max(1, P.NumGlyphs);
    int Index = 0;
    if (P.State == ebstDisabledVo && N > 1)
        Index = 1;
    else if (P.State == ebstPressedVo && N > 2)
        Index = 2;
    const int W = P.Glyph.width() / N;
    return P.Glyph.copy(Index * W, 0, W, P.Glyph.height());
}

void DrawGlyph(QPainter& Canvas, const QRect& R, const TEditButtonDrawParamsVo& P, const QWidget* W)
{
    // A state image comes first, then the bitmap, and only without both is a glyph drawn for the
    // style.
    if (P.Images && P.Images->HasStateImage(P.State)) {
        P.Images->DrawStateImage(Canvas, R, P.State);
        return;
    }
    const QColor Color = GlyphColor(P, W);
    if (!P.Glyph.isNull()) {
        QPixmap G = GlyphForState(P);
        // A single-image bitmap has no disabled version, so the style generates one. With two or
        // more, GlyphForState has already picked it.
        if (P.State == ebstDisabledVo && P.NumGlyphs < 2) {
            QStyleOption Opt;
            Opt.palette = QApplication::palette();
            G = QApplication::style()->generatedIconPixmap(QIcon::Disabled, G, &Opt);
        }
        Canvas.drawPixmap(R.left() + (R.width() - G.width()) / 2, R.top() + (R.height() - G.height()) / 2, G);
        return;
    }
    switch (P.Style) {
    case ebsDropDownVo: DrawArrow(Canvas, R, false, Color); break;
    case ebsEllipsisVo: DrawEllipsis(Canvas, R, Color); break;
    case ebsGlyphVo: break;
    case ebsPlusVo: DrawPlusMinus(Canvas, R, true, Color); break;
    case ebsMinusVo: DrawPlusMinus(Canvas, R, false, Color); break;
    case ebsAltDropDownVo: DrawChevron(Canvas, R, false, Color); break;
    case ebsUpDownVo:
    case ebsAltUpDownVo: break; // drawn per half
    }
}

void DrawUpDown(QPainter& Canvas, const QRect& R, const TEditButtonDrawParamsVo& P, const QWidget* W, QStyle* Style)
{
    // An odd row goes to the lower half: height 21 gives 10 and 11. mousePressEvent splits at
    // height() / 2 as well, and the two must agree or a click would land on the half not shown as
    // pressed.
    const QRect Upper(R.left(), R.top(), R.width(), R.height() / 2);
    const QRect Lower(R.left(), Upper.bottom() + 1, R.width(), R.height() - Upper.height());
    const bool Back = DrawsBackground(P);
    const QColor Color = GlyphColor(P, W);
    const bool Alt = P.Style == ebsAltUpDownVo;
    for (int Half = 1; Half <= 2; ++Half) {
        const QRect Part = Half == 1 ? Upper : Lower;
        // Only the half named by ButtonNum, 1 for upper and 2 for lower, looks pressed. The hot
        // state shows on both.
        const bool Pressed = P.State == ebstPressedVo && P.ButtonNum == Half;
        if (Back)
            DrawPanel(Canvas, Part, P, Pressed, W, Style);
        const QRect GlyphRect = Part.translated(Pressed ? 1 : 0, Pressed ? 1 : 0);
        if (Alt)
            DrawChevron(Canvas, GlyphRect, Half == 1, Color);
        else
            DrawArrow(Canvas, GlyphRect, Half == 1, Color);
    }
}

} // namespace

void DrawEditButtonVo(QPainter& Canvas, const QRect& Rect, const TEditButtonDrawParamsVo& Params, const QWidget* Widget)
{
    QStyle* Style = Widget ? Widget->style() : QApplication::style();
    // An up-down button with a state image or a bitmap is drawn as one undivided button, because a
    // picture covers both halves.
    if (IsUpDownStyleVo(Params.Style) && !(Params.Images && Params.Images->HasStateImage(Params.State))
        && Params.Glyph.isNull()) {
        DrawUpDown(Canvas, Rect, Params, Widget, Style);
        return;
    }
    const bool Pressed = Params.State == ebstPressedVo;
    if (DrawsBackground(Params))
        DrawPanel(Canvas, Rect, Params, Pressed, Widget, Style);
    // The glyph moves one pixel right and down with the pressed panel.
    DrawGlyph(Canvas, Rect.translated(Pressed ? 1 : 0, Pressed ? 1 : 0), Params, Widget);
}

// ---- TEditButtonVo -----------------------------------------------------------------------------

TEditButtonVo::TEditButtonVo(TCollection* Collection) : TCollectionItem(Collection)
{
    Init();
}

// Creates a button outside any collection. It keeps its edit control itself and reports changes
// through its own OnChanged.
TEditButtonVo::TEditButtonVo(QWidget* EditControl, bool Visible) : TCollectionItem(nullptr)
{
    FEditControl = EditControl;
    FVisible = Visible;
    Init();
}

TEditButtonVo::~TEditButtonVo() = default;

void TEditButtonVo::Init()
{
    Q_UNUSED(EnumsRegistered);
    FDropDownFormParams = std::make_unique<TDropDownFormCallParamsVo>();
    // The parameters get a link back to the button that owns them.
    FDropDownFormParams->SetEditButton(this);
    FImages = std::make_unique<TEditButtonImagesVo>();
    // A change inside the images counts as a change of the button, so whoever listens to the
    // button needs no separate handler for them.
    FImages->OnChange = [this](TButtonImagesVo*) { Changed(); };
}

QWidget* TEditButtonVo::EditControl() const
{
    // The button's own control takes precedence; an item of a TEditButtonsVo falls back to the
    // collection's. The result is null if neither applies.
    if (FEditControl)
        return FEditControl;
    if (const auto* Buttons = qobject_cast<const TEditButtonsVo*>(Collection()))
        return Buttons->EditControl();
    return nullptr;
}

void TEditButtonVo::SetAction(QAction* Value)
{
    if (FAction == Value)
        return;
    FAction = Value;
    // The action's tool tip fills only an empty hint, so a hint set earlier is kept. A hint taken
    // over this way also stays when the action is later replaced.
    if (Value && FHint.isEmpty())
        FHint = Value->toolTip();
    Changed();
}

void TEditButtonVo::SetDropDownFormParams(TDropDownFormCallParamsVo* Value)
{
    // The contents are copied into the button's own object and the caller keeps the one passed in.
    // Null is ignored. SetImages works the same way.
    if (Value)
        FDropDownFormParams->Assign(Value);
}

void TEditButtonVo::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Changed();
}

void TEditButtonVo::SetGlyph(const QPixmap& Value)
{
    // Pixmaps are not compared, so unlike the other setters this one notifies on each call.
    FGlyph = Value;
    Changed();
}

void TEditButtonVo::SetHint(const QString& Value)
{
    if (FHint == Value)
        return;
    FHint = Value;
    Changed();
}

void TEditButtonVo::SetImages(TEditButtonImagesVo* Value)
{
    if (Value)
        FImages->Assign(Value);
}

void TEditButtonVo::SetNumGlyphs(int Value)
{
    // Clamped before the comparison, so an out-of-range value that ends up at the current one does
    // not notify: 0 becomes 1 and 9 becomes 4.
    Value = std::clamp(Value, 1, 4);
    if (FNumGlyphs == Value)
        return;
    FNumGlyphs = Value;
    Changed();
}

void TEditButtonVo::SetStyle(TEditButtonStyleVo Value)
{
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed();
}

void TEditButtonVo::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    FVisible = Value;
    Changed();
}

void TEditButtonVo::SetWidth(int Value)
{
    // Negative widths become 0, which EditButtonWidthVo takes as a request for the automatic
    // width.
    Value = std::max(0, Value);
    if (FWidth == Value)
        return;
    FWidth = Value;
    Changed();
}

TEditButtonDrawBackTimeVo TEditButtonVo::DrawBackTime() const
{
    // Until a value has been set explicitly, the default is asked for at each call rather than
    // read from the field.
    return FDrawBackTimeStored ? FDrawBackTime : DefaultDrawBackTime();
}

void TEditButtonVo::SetDrawBackTime(TEditButtonDrawBackTimeVo Value)
{
    // The flag is set before the comparison, so choosing a value equal to the current one still
    // makes it explicit.
    FDrawBackTimeStored = true;
    if (FDrawBackTime == Value)
        return;
    FDrawBackTime = Value;
    Changed();
}

void TEditButtonVo::ResetDrawBackTime()
{
    FDrawBackTimeStored = false;
    FDrawBackTime = DefaultDrawBackTime();
    Changed();
}

bool TEditButtonVo::MatchesShortCut(const QKeyEvent* Event) const
{
    if (FShortCut.isEmpty() || !Event)
        return false;
    // The event supplies a single key combination, so a shortcut made of several successive
    // combinations does not match here.
    return FShortCut == QKeySequence(Event->keyCombination());
}

bool TEditButtonVo::Click()
{
    // The handler comes first and alone decides the result; the action is triggered only when
    // there is no handler. False tells the caller that the click is still open.
    if (OnClick) {
        // Handled unless the handler hands the click back to the control's own action.
        bool Handled = true;
        OnClick(this, Handled);
        return Handled;
    }
    if (FAction) {
        FAction->trigger();
        return true;
    }
    return false;
}

void TEditButtonVo::Down(bool TopButton, bool& AutoRepeat, bool& Handled)
{
    // Without a handler both flags keep the caller's values, so the box sees the press as not
    // handled.
    if (OnDown)
        OnDown(this, TopButton, AutoRepeat, Handled);
}

void TEditButtonVo::Changed()
{
    // An item of a collection reports to the collection and its own OnChanged is not called; that
    // handler serves standalone buttons.
    if (Collection())
        TCollectionItem::Changed(false);
    else if (OnChanged)
        OnChanged(this);
}

void TEditButtonVo::Assign(const TPersistent* Source)
{
    const auto* S = qobject_cast<const TEditButtonVo*>(Source);
    if (!S) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The fields are written directly, not through the setters, which would notify one by one. The
    // edit control and OnChanged are not copied, so the target stays tied to its own control and
    // listener. The parameters and images are copied into the target's own objects.
    FAction = S->FAction;
    FDefaultAction = S->FDefaultAction;
    FDropdownMenu = S->FDropdownMenu;
    FDropDownFormParams->Assign(S->FDropDownFormParams.get());
    FEnabled = S->FEnabled;
    FGlyph = S->FGlyph;
    FHint = S->FHint;
    FImages->Assign(S->FImages.get());
    FNumGlyphs = S->FNumGlyphs;
    FShortCut = S->FShortCut;
    FStyle = S->FStyle;
    FVisible = S->FVisible;
    FWidth = S->FWidth;
    FDrawBackTime = S->FDrawBackTime;
    FDrawBackTimeStored = S->FDrawBackTimeStored;
    OnClick = S->OnClick;
    OnDown = S->OnDown;
    Changed();
}

// ---- TEditButtonsVo ----------------------------------------------------------------------------

TEditButtonsVo::TEditButtonsVo(QWidget* EditControl, TCollectionItemClass ItemClass)
    : TCollection(ItemClass, EditControl), FEditControl(EditControl)
{
}

void TEditButtonsVo::Update(TCollectionItem*)
{
    // The item is not passed on: listeners learn that something changed and have to read the whole
    // collection again.
    if (OnChanged)
        OnChanged(this);
}

void TEditButtonsVo::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TCollection::Notify(Item, Action);
    // While an update is open no call is made from here, so adding many buttons does not lead to a
    // rebuild for each. The base class goes first, so the listener runs after its handling.
    if (OnChanged && UpdateCount() == 0)
        OnChanged(this);
}

// ---- TEditButtonControlVo ----------------------------------------------------------------------

TEditButtonControlVo::TEditButtonControlVo(QWidget* Parent) : TCustomSpeedButtonVo(Parent)
{
    SetColor(clBtnFace);
    SetFlat(false);
}

void TEditButtonControlVo::SetStyle(TEditButtonStyleVo Value)
{
    if (FStyle == Value)
        return;
    FStyle = Value;
    // An up-down button acts on the press and its repeats through OnDown; a click on release would
    // add one more step.
    FNoDoClick = IsUpDownStyleVo(Value);
    update();
}

void TEditButtonControlVo::SetAlwaysDown(bool Value)
{
    if (FAlwaysDown == Value)
        return;
    FAlwaysDown = Value;
    update();
}

void TEditButtonControlVo::SetDrawBackTime(TEditButtonDrawBackTimeVo Value)
{
    if (FDrawBackTime == Value)
        return;
    FDrawBackTime = Value;
    update();
}

void TEditButtonControlVo::SetThemed(bool Value)
{
    if (FThemed == Value)
        return;
    FThemed = Value;
    update();
}

void TEditButtonControlVo::SetControlHot(bool Value)
{
    if (FControlHot == Value)
        return;
    FControlHot = Value;
    update();
}

void TEditButtonControlVo::SetGlyph(const QPixmap& Value, int NumGlyphs)
{
    FGlyph = Value;
    // Kept at 1 or more because the count later divides the bitmap's width.
    FNumGlyphs = std::max(1, NumGlyphs);
    update();
}

void TEditButtonControlVo::AssignFromButton(const TEditButtonVo* Button)
{
    // Takes over what the button says about look, hint and enabled state. Size, flatness and
    // themes depend on the box, so UpdateButtons sets them. Button must not be null.
    SetStyle(Button->Style());
    SetGlyph(Button->Glyph(), Button->NumGlyphs());
    ButtonImages()->Assign(Button->Images());
    SetDrawBackTime(Button->DrawBackTime());
    setEnabled(Button->Enabled());
    setToolTip(Button->Hint());
}

TEditButtonStateVo TEditButtonControlVo::PaintState() const
{
    // The order is the priority: disabled hides everything, pressed wins over hot, and the mouse
    // over this button wins over the mouse over the whole control.
    if (!isEnabled())
        return ebstDisabledVo;
    if (FAlwaysDown || isDown())
        return ebstPressedVo;
    if (MouseInControl())
        return ebstHotVo;
    return FControlHot ? ebstControlHotVo : ebstNormalVo;
}

void TEditButtonControlVo::DefaultPaint(QPainter& Canvas)
{
    TEditButtonDrawParamsVo P;
    P.Style = FStyle;
    P.State = PaintState();
    // A button held down permanently has no pressed half recorded, so the upper one is taken;
    // otherwise an up-down button would show neither as pressed.
    P.ButtonNum = FAlwaysDown && FButtonNum == 0 ? 1 : FButtonNum;
    P.Flat = Flat();
    P.Themed = FThemed;
    P.DrawBackTime = FDrawBackTime;
    P.Glyph = FGlyph;
    P.NumGlyphs = FNumGlyphs;
    P.Images = ButtonImages();
    P.Color = Color();
    DrawEditButtonVo(Canvas, rect(), P, this);
}

void TEditButtonControlVo::RaiseDown(bool& AutoRepeat)
{
    // A button that is not split records 1 while pressed, so its handler gets true for the top
    // button.
    if (OnDown)
        OnDown(this, FButtonNum == 1, AutoRepeat);
}

void TEditButtonControlVo::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || !isEnabled()) {
        Event->ignore();
        return;
    }
    // The half is stored before the handler runs, because RaiseDown, painting and later repeats
    // read it. At height 21 a press at y = 10 belongs to the lower half.
    FButtonNum = IsUpDownStyleVo(FStyle) && Event->position().y() >= height() / 2 ? 2 : 1;
    setDown(true);
    Event->accept();
    bool AutoRepeat = IsUpDownStyleVo(FStyle);
    // The handler may delete this control, for example by rebuilding the buttons, so the guarded
    // pointer is tested before any member is touched. It may also release the button, and then no
    // repeat may start.
    QPointer<TEditButtonControlVo> Self = this;
    RaiseDown(AutoRepeat);
    if (Self && AutoRepeat && isDown())
        StartRepeat();
}

void TEditButtonControlVo::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || !isDown()) {
        Event->ignore();
        return;
    }
    StopRepeat();
    // The hit is worked out first and the pressed state cleared before Click(), so the handler
    // finds the button released. Click() stays last because its handler may delete the control.
    // Releasing outside the button cancels the click.
    const bool Hit = rect().contains(Event->position().toPoint());
    setDown(false);
    FButtonNum = 0;
    update();
    Event->accept();
    if (Hit && !FNoDoClick)
        Click();
}

void TEditButtonControlVo::DoRepeat()
{
    // Repeats go to the half recorded at the press. A handler ends them by setting the flag to
    // false, for instance at a limit.
    bool AutoRepeat = true;
    RaiseDown(AutoRepeat);
    if (!AutoRepeat)
        StopRepeat();
}

// ---- TEditButtonsBoxVo -------------------------------------------------------------------------

TEditButtonsBoxVo::TEditButtonsBoxVo(QWidget* Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Controls ignore presses of other mouse buttons; this stops those events at the box so that
    // they do not reach the edit control behind it.
    setAttribute(Qt::WA_NoMousePropagation);
}

TEditButtonsBoxVo::~TEditButtonsBoxVo() = default;

void TEditButtonsBoxVo::SetButtons(TEditButtonVo* MainButton, TEditButtonsVo* ExtraButtons)
{
    // Only stores the sources. The controls stay as they are until UpdateButtons runs, which also
    // holds for SetFlat and SetThemed.
    FMainButton = MainButton;
    FExtraButtons = ExtraButtons;
}

void TEditButtonsBoxVo::SetFlat(bool Value)
{
    FFlat = Value;
}

void TEditButtonsBoxVo::SetThemed(bool Value)
{
    FThemed = Value;
}

std::vector<TEditButtonVo*> TEditButtonsBoxVo::VisibleButtons() const
{
    std::vector<TEditButtonVo*> Result;
    // Extra buttons come first in collection order and the main button last, so it ends up at the
    // right edge.
    if (FExtraButtons)
        for (int I = 0; I < FExtraButtons->Count(); ++I)
            if (TEditButtonVo* B = FExtraButtons->Items(I); B->Visible())
                Result.push_back(B);
    if (FMainButton && FMainButton->Visible())
        Result.push_back(FMainButton);
    return Result;
}

TEditButtonControlVo* TEditButtonsBoxVo::MakeControl()
{
    auto* Control = new TEditButtonControlVo(this);
    Control->OnDown = [this](TEditButtonControlVo* Sender, bool TopButton, bool& AutoRepeat) {
        // The button is looked up at each event and not captured, because UpdateButtons may give
        // this control to a different button later.
        TEditButtonVo* B = EditButtonOfControl(Sender);
        if (!B)
            return;
        bool Handled = false;
        B->Down(TopButton, AutoRepeat, Handled);
        // The button's own handler goes first; the box's handler follows unless the press was
        // marked as handled. Both can change AutoRepeat.
        if (!Handled && OnButtonDown)
            OnButtonDown(B, Sender, TopButton, AutoRepeat);
    };
    // The click is only passed on. TEditButtonVo::Click is not called here, so the OnButtonClick
    // handler decides what happens.
    connect(Control, &QAbstractButton::clicked, this, [this, Control] {
        if (TEditButtonVo* B = EditButtonOfControl(Control))
            if (OnButtonClick)
                OnButtonClick(B, Control);
    });
    return Control;
}

void TEditButtonsBoxVo::UpdateButtons(int InnerHeight)
{
    const std::vector<TEditButtonVo*> Buttons = VisibleButtons();
    // Keep the controls of buttons still shown (one may be held down right now).
    while (FControls.size() > Buttons.size()) {
        // Surplus controls are removed from the end and the rest are reused by position, so a
        // control may serve another button afterwards.
        delete FControls.back().Control;
        FControls.pop_back();
    }
    while (FControls.size() < Buttons.size())
        FControls.push_back({nullptr, MakeControl()});
    int X = 0;
    FButtonHeight = 0;
    for (size_t I = 0; I < Buttons.size(); ++I) {
        TEditButtonVo* B = Buttons[I];
        TEditButtonControlVo* C = FControls[I].Control;
        FControls[I].Button = B;
        // Leaves one pixel before each button except the first for the line drawn in paintEvent.
        // Two buttons of width 17 start at 0 and 18, and the box becomes 35 wide.
        if (I > 0 && SeparatorLines())
            X += 1;
        const int W = EditButtonWidthVo(B->Width(), FFlat, FThemed);
        const int H = EditButtonHeightForVo(InnerHeight, W, FFlat);
        C->AssignFromButton(B);
        C->SetFlat(FFlat);
        C->SetThemed(FThemed);
        // A new control starts without the box's hot state, and SetControlHot reaches only the
        // controls that exist when it is called, so the state is handed over here.
        C->SetControlHot(FControlHot);
        C->setGeometry(X, 0, W, H);
        C->show();
        X += W;
        // Heights can differ because they depend on each width; the box takes the tallest. Without
        // visible buttons the width and height are both 0.
        FButtonHeight = std::max(FButtonHeight, H);
    }
    FButtonsWidth = X;
    resize(FButtonsWidth, FButtonHeight);
    update();
}

TEditButtonControlVo* TEditButtonsBoxVo::GetEditButtonControlByEditButton(const TEditButtonVo* Button) const
{
    // Only buttons with a control are found: a hidden one gives null, as does one added since the
    // last UpdateButtons.
    for (const TButtonSlotVo& S : FControls)
        if (S.Button == Button)
            return S.Control;
    return nullptr;
}

TEditButtonVo* TEditButtonsBoxVo::EditButtonOfControl(const TEditButtonControlVo* Control) const
{
    for (const TButtonSlotVo& S : FControls)
        if (S.Control == Control)
            return S.Button;
    return nullptr;
}

void TEditButtonsBoxVo::SetControlHot(bool Value)
{
    if (FControlHot == Value)
        return;
    FControlHot = Value;
    // Each control repaints itself if its state changes, so the box needs no update of its own.
    for (const TButtonSlotVo& S : FControls)
        S.Control->SetControlHot(Value);
}

void TEditButtonsBoxVo::paintEvent(QPaintEvent*)
{
    if (!SeparatorLines() || FControls.size() < 2)
        return;
    QPainter Canvas(this);
    const QColor Line = palette().color(QPalette::Mid);
    for (size_t I = 1; I < FControls.size(); ++I) {
        const QRect R = FControls[I].Control->geometry();
        // Draws in the pixel that UpdateButtons left free: for a second button at x = 18 the line
        // is at x = 17, over the full height of the box even if that button is shorter.
        Canvas.fillRect(R.left() - 1, 0, 1, FButtonHeight, Line);
    }
}

} // namespace vorlane
