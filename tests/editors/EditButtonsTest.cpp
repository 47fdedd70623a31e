/*
 * Edit buttons: the width and height rules, the layout of the buttons box, up/down halves with
 * their auto-repeat on a stepped clock, clicks routed to OnClick or the action, shortcuts, and
 * that every style paints its glyph.
 */
#include "EditorsTestSupport.h"

#include "editors/EditButtonsVo.h"
#include "platform/core/Clock.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Checks the edit buttons from the bare size functions up to painted pixels. The size tests feed
// numbers into the width and height rules, and the box tests show those rules at work on real
// controls. The control tests send synthetic mouse events while a test clock is stepped by hand,
// so repeat times are exact. The drawing tests paint into small images and compare or count
// pixels.
TEST(EditButtonSize, FlatWidthIsTwoThirdsOfTheFontMadeEvenOrOddAndCapped)
{
    struct Case
    {
        int FontHeight, ScrollBar;
        bool Themed;
        int Expected;
    };
    // A font height of 15 gives exactly 10: themes keep it because it is even, while the unthemed
    // width goes up to 11. The cap comes last and overrides the parity: 30 gives 20, or 21
    // unthemed, and both end at the scroll bar's 16.
    const Case Cases[] = {
        {16, 17, true, 12},  // round(10.67) = 11, even under themes
        {16, 17, false, 11}, // odd without
        {15, 17, true, 10},  {15, 17, false, 11},
        {13, 17, true, 10},  {30, 16, true, 16}, // never wider than the scroll bar
        {30, 16, false, 16},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FlatEditButtonWidthForVo(C.FontHeight, C.ScrollBar, C.Themed), C.Expected)
            << C.FontHeight << " " << C.ScrollBar << " " << C.Themed;
}

TEST(EditButtonSize, HeightFollowsTheControlUntilItIsTallerThanOneAndAHalfWidths)
{
    struct Case
    {
        int Inner, Width;
        bool Flat;
        int Expected;
    };
    // Reaching one and a half widths is still allowed: 17 gives 25.5, so 25 follows the control
    // and 26 falls back. A plain button falls back to a square, 17 by 17; a flat one to four
    // thirds of its width, so 12 gives 16 and 15 gives 20.
    const Case Cases[] = {
        {21, 17, false, 21}, {25, 17, false, 25}, {26, 17, false, 17}, {60, 17, false, 17},
        {18, 12, true, 18},  {19, 12, true, 16},  {40, 15, true, 20},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(EditButtonHeightForVo(C.Inner, C.Width, C.Flat), C.Expected) << C.Inner << " " << C.Width;
}

TEST(EditButtonSize, ExplicitWidthWinsOverTheAutomaticOnes)
{
    EXPECT_EQ(EditButtonWidthVo(5, false), 5);
    EXPECT_EQ(EditButtonWidthVo(5, true), 5);
    EXPECT_EQ(EditButtonWidthVo(0, false), ScrollBarWidthVo());
    EXPECT_EQ(EditButtonWidthVo(0, true, true),
              FlatEditButtonWidthForVo(QFontMetrics(QApplication::font()).height(), ScrollBarWidthVo(), true));
}

struct BoxFixture : ::testing::Test
{
    QWidget Host;
    TEditButtonVo Main{&Host, true};
    TEditButtonsVo Extra{&Host};
    TEditButtonsBoxVo* Box = new TEditButtonsBoxVo(&Host);

    // The visible widths 10, 12 and 14 all differ, so a swapped order shows up in the positions.
    // The hidden button sits between the two visible extra ones, so control and item indexes part
    // ways after it.
    void SetUp() override
    {
        Main.SetWidth(14);
        Extra.Add()->SetWidth(10);
        Extra.Add()->SetVisible(false);
        Extra.Add()->SetWidth(12);
        Box->SetButtons(&Main, &Extra);
    }
};

// The visible extra buttons stand at 0 and 10 and the main one at 22, for 36 in all. A hidden
// button gets no control, hence the null lookup. The main button keeps the full 21, since 1.5 x 14
// is exactly 21, while the one 12 wide has passed its limit of 18.
TEST_F(BoxFixture, LaysOutVisibleButtonsWithTheMainOneLast)
{
    Box->SetFlat(false);
    Box->UpdateButtons(21);
    EXPECT_EQ(Box->ButtonControlCount(), 3);
    EXPECT_EQ(Box->ButtonsWidth(), 36);
    EXPECT_EQ(Box->GetEditButtonControlByEditButton(&Main)->geometry(), QRect(22, 0, 14, 21));
    EXPECT_EQ(Box->GetEditButtonControlByEditButton(Extra.Items(2))->geometry(), QRect(10, 0, 12, 12))
        << "21 exceeds 1.5 x 12: as high as wide";
    EXPECT_EQ(Box->GetEditButtonControlByEditButton(Extra.Items(1)), nullptr);
    EXPECT_EQ(Box->EditButtonOfControl(Box->ButtonControls(0)), Extra.Items(0));
}

// Each of the two gaps adds one pixel, which moves the main button from 22 to 24. At a height of
// 40 it falls back to four thirds of 14, 18.67, cut to 18. With themes on, the lines go away.
TEST_F(BoxFixture, FlatButtonsWithoutThemesGetALineBetweenThem)
{
    Box->SetFlat(true);
    Box->SetThemed(false);
    Box->UpdateButtons(40);
    EXPECT_EQ(Box->ButtonsWidth(), 10 + 1 + 12 + 1 + 14);
    EXPECT_EQ(Box->GetEditButtonControlByEditButton(&Main)->geometry(), QRect(24, 0, 14, 18));
    Box->SetThemed(true);
    Box->UpdateButtons(40);
    EXPECT_EQ(Box->ButtonsWidth(), 36);
}

TEST_F(BoxFixture, FollowsVisibilityChangesAndReportsClicks)
{
    Box->UpdateButtons(21);
    Main.SetVisible(false);
    Box->UpdateButtons(21);
    EXPECT_EQ(Box->ButtonControlCount(), 2);
    EXPECT_EQ(Box->ButtonsWidth(), 22);
    TEditButtonVo* Clicked = nullptr;
    Box->OnButtonClick = [&](TEditButtonVo* B, TEditButtonControlVo*) { Clicked = B; };
    // Control 1 belongs to item 2, because the hidden item 1 has no control and the main button
    // has just been hidden too.
    TEditButtonControlVo* C = Box->ButtonControls(1);
    PressAt(C, {3, 3});
    ReleaseAt(C, {3, 3});
    EXPECT_EQ(Clicked, Extra.Items(2));
}

struct Press
{
    qint64 At;
    bool Top;
};

TEST(EditButtonControl, UpDownHalvesRepeatAfter400AndEvery100Milliseconds)
{
    TTestClockVo Clock(45000.0);
    TEditButtonControlVo Button;
    Button.SetStyle(ebsUpDownVo);
    Button.resize(17, 20);
    std::vector<Press> Presses;
    Button.OnDown = [&](TEditButtonControlVo*, bool Top, bool&) { Presses.push_back({Clock.TickCount(), Top}); };
    int Clicks = 0;
    QObject::connect(&Button, &QAbstractButton::clicked, [&] { ++Clicks; });

    PressAt(&Button, {8, 15}); // lower half
    EXPECT_EQ(Button.ButtonNum(), 2);
    // Stops halfway between the repeats at 600 and 700, so the count doesn't hang on a boundary.
    Clock.Advance(650);
    ReleaseAt(&Button, {8, 15});
    Clock.Advance(500);
    ASSERT_EQ(Presses.size(), 4u);
    const qint64 Expected[] = {0, 400, 500, 600};
    for (size_t I = 0; I < 4; ++I) {
        EXPECT_EQ(Presses[I].At, Expected[I]);
        EXPECT_FALSE(Presses[I].Top);
    }
    EXPECT_EQ(Clicks, 0) << "a spin press is not also a click";
    EXPECT_EQ(Button.ButtonNum(), 0);

    Presses.clear();
    // The flag is passed by reference, so the handler can end the repeat at the first press. Left
    // on, 1000 ms would give eight presses: at 0, at 400 and then every 100 up to 1000.
    Button.OnDown = [&](TEditButtonControlVo*, bool Top, bool& AutoRepeat) {
        Presses.push_back({Clock.TickCount(), Top});
        AutoRepeat = false;
    };
    PressAt(&Button, {8, 2}); // upper half; the handler turns repeating off
    Clock.Advance(1000);
    ReleaseAt(&Button, {8, 2});
    ASSERT_EQ(Presses.size(), 1u);
    EXPECT_TRUE(Presses[0].Top);
}

// Y 15 lies in the lower half, but a style without halves still reports Top as true. Holding it
// for 1000 ms brings no second down. The click comes with the release, and only if that happens on
// the button.
TEST(EditButtonControl, OtherStylesRaiseOneDownAndClickOnRelease)
{
    TTestClockVo Clock(45000.0);
    TEditButtonControlVo Button;
    Button.SetStyle(ebsEllipsisVo);
    Button.resize(17, 20);
    int Downs = 0, Clicks = 0;
    Button.OnDown = [&](TEditButtonControlVo*, bool Top, bool&) {
        ++Downs;
        EXPECT_TRUE(Top);
    };
    QObject::connect(&Button, &QAbstractButton::clicked, [&] { ++Clicks; });
    PressAt(&Button, {8, 15});
    Clock.Advance(1000);
    ReleaseAt(&Button, {8, 15});
    EXPECT_EQ(Downs, 1);
    EXPECT_EQ(Clicks, 1);
    PressAt(&Button, {8, 15});
    ReleaseAt(&Button, {40, 40}); // released outside: no click
    EXPECT_EQ(Clicks, 1);
}

TEST(EditButton, ClickGoesToOnClickThenTheAction)
{
    QAction Action;
    int Triggered = 0;
    QObject::connect(&Action, &QAction::triggered, [&] { ++Triggered; });
    struct Case
    {
        bool WithOnClick;
        bool HandBack;
        bool WithAction;
        bool Handled;
        int Triggers;
    };
    // A handler that keeps the click stops the action from firing. Click returns false when the
    // handler hands the click back with no action to take it, or when there is neither.
    const Case Cases[] = {
        {true, false, true, true, 0},
        {true, true, false, false, 0},
        {false, false, true, true, 1},
        {false, false, false, false, 0},
    };
    for (const Case& C : Cases) {
        Triggered = 0;
        TEditButtonVo Button(nullptr, true);
        int Calls = 0;
        if (C.WithOnClick)
            Button.OnClick = [&](TEditButtonVo*, bool& Handled) {
                ++Calls;
                Handled = !C.HandBack;
            };
        if (C.WithAction)
            Button.SetAction(&Action);
        EXPECT_EQ(Button.Click(), C.Handled);
        EXPECT_EQ(Calls, C.WithOnClick ? 1 : 0);
        EXPECT_EQ(Triggered, C.Triggers);
    }
}

TEST(EditButton, ChangesReachTheOwnerAndShortcutsMatchKeys)
{
    TEditButtonVo Main(nullptr, false);
    int MainChanges = 0;
    Main.OnChanged = [&](TEditButtonVo*) { ++MainChanges; };
    Main.SetStyle(ebsPlusVo);
    Main.SetVisible(true);
    // Setting the same value again raises no change: the two counted are the style and the first
    // show.
    Main.SetVisible(true);
    EXPECT_EQ(MainChanges, 2);

    TEditButtonsVo Buttons(nullptr);
    int ListChanges = 0;
    Buttons.OnChanged = [&](TEditButtonsVo*) { ++ListChanges; };
    TEditButtonVo* B = Buttons.Add();
    B->SetWidth(9);
    EXPECT_GE(ListChanges, 2);

    B->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    QKeyEvent Hit(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QKeyEvent Miss(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(B->MatchesShortCut(&Hit));
    EXPECT_FALSE(B->MatchesShortCut(&Miss));
    EXPECT_FALSE(Main.MatchesShortCut(&Hit));

    EXPECT_FALSE(B->DrawBackTimeStored());
    B->SetDrawBackTime(edbtWhenHotVo);
    EXPECT_TRUE(B->DrawBackTimeStored());
    B->ResetDrawBackTime();
    EXPECT_EQ(B->DrawBackTime(), edbtAlwaysVo);
}

TEST(EditButtonDrawing, EveryStyleButGlyphPaintsItsSign)
{
    const TEditButtonStyleVo Styles[] = {ebsDropDownVo, ebsEllipsisVo, ebsGlyphVo,       ebsUpDownVo,
                                         ebsPlusVo,     ebsMinusVo,    ebsAltDropDownVo, ebsAltUpDownVo};
    for (TEditButtonStyleVo Style : Styles) {
        QImage Image(17, 21, QImage::Format_ARGB32);
        Image.fill(Qt::white);
        QPainter Canvas(&Image);
        TEditButtonDrawParamsVo P;
        P.Style = Style;
        P.Flat = true;
        P.DrawBackTime = edbtNeverVo; // only the sign
        DrawEditButtonVo(Canvas, Image.rect(), P);
        Canvas.end();
        // InkIn compares with the top-left pixel, which stays white because the background is
        // switched off, so it counts the sign alone. No glyph was given, so ebsGlyphVo has nothing
        // to draw.
        const int Ink = InkIn(Image, Image.rect());
        if (Style == ebsGlyphVo)
            EXPECT_EQ(Ink, 0);
        else
            EXPECT_GT(Ink, 2) << "style " << Style;
    }
}

TEST(EditButtonDrawing, PressedLowerHalfLooksDifferentAndAGlyphReplacesTheSign)
{
    auto Paint = [](TEditButtonDrawParamsVo P) {
        QImage Image(17, 22, QImage::Format_ARGB32);
        Image.fill(Qt::white);
        QPainter Canvas(&Image);
        DrawEditButtonVo(Canvas, Image.rect(), P);
        return Image;
    };
    TEditButtonDrawParamsVo P;
    P.Style = ebsUpDownVo;
    const QImage Up = Paint(P);
    P.State = ebstPressedVo;
    P.ButtonNum = 2;
    const QImage Down = Paint(P);
    // The 22 rows split evenly: 0 to 10 are the upper half, which must not change, and 11 to 21
    // the pressed lower one.
    EXPECT_EQ(Up.copy(0, 0, 17, 11), Down.copy(0, 0, 17, 11));
    EXPECT_NE(Up.copy(0, 11, 17, 11), Down.copy(0, 11, 17, 11));

    QPixmap Glyph(6, 6);
    Glyph.fill(Qt::red);
    TEditButtonDrawParamsVo G;
    G.Style = ebsGlyphVo;
    G.Glyph = Glyph;
    const QImage WithGlyph = Paint(G);
    EXPECT_EQ(QColor(WithGlyph.pixel(8, 11)), QColor(Qt::red));
}

} // namespace
