/*
 * Speed buttons: auto-repeat clicks on a stepped clock, the click on release, an error in a
 * repeated click stopping the timer, and the state images with their fallbacks.
 */
#include "EditorsTestSupport.h"

#include "editors/SpeedButtonVo.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

TEST(SpeedButton, HeldButtonClicksAt400ThenEvery100AndOnceOnRelease)
{
    // Declared before the button, so it is destroyed after it. Time moves only through Advance,
    // which makes the click times exact.
    TTestClockVo Clock(45000.0);
    TSpeedButtonVo Button;
    Button.resize(20, 20);
    Button.SetAutoRepeat(true);
    std::vector<qint64> Clicks;
    // Stores the time of each click, so both the number and the spacing are checked.
    QObject::connect(&Button, &QAbstractButton::clicked, [&] { Clicks.push_back(Clock.TickCount()); });
    PressAt(&Button, {5, 5});
    Clock.Advance(650);
    ReleaseAt(&Button, {5, 5});
    Clock.Advance(400);
    // Advancing to 650 passes 400, 500 and 600, and the release adds the click at 650. The next
    // 400 add none, so the repeat has ended.
    EXPECT_EQ(Clicks, (std::vector<qint64>{400, 500, 600, 650}));
    EXPECT_EQ(Clock.ActiveTimerCount(), 0);
}

TEST(SpeedButton, AnErrorInARepeatedClickStopsTheTimerAndTravelsOn)
{
    TTestClockVo Clock(45000.0);
    TSpeedButtonVo Button;
    Button.resize(20, 20);
    Button.SetAutoRepeat(true);
    int Calls = 0;
    QObject::connect(&Button, &QAbstractButton::clicked, [&] {
        ++Calls;
        throw Exception(QStringLiteral("boom"));
    });
    PressAt(&Button, {5, 5});
    // The first repeat falls due at 400, within these 450, and its exception must come out of
    // Advance.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Clock.Advance(450); }), QStringLiteral("boom"));
    // The button is still held, so a timer left running would click again here.
    Clock.Advance(1000);
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Clock.ActiveTimerCount(), 0);
}

TEST(ButtonImages, AStateWithoutItsOwnListUsesTheNormalOne)
{
    TImageListVo Normal, Hot;
    TButtonImagesVo Images;
    Images.SetNormalImages(&Normal);
    Images.SetHotImages(&Hot);
    Images.SetNormalIndex(1);
    Images.SetHotIndex(2);
    Images.SetPressedIndex(3);
    struct Case
    {
        TEditButtonStateVo State;
        TImageListVo* List;
        int Index;
    };
    // Only the list falls back to the normal one, not the index: control-hot gives -1 and disabled
    // gives 0, the values of indexes left unset, instead of the normal 1.
    const Case Cases[] = {
        {ebstNormalVo, &Normal, 1},  {ebstControlHotVo, &Normal, -1}, {ebstHotVo, &Hot, 2},
        {ebstPressedVo, &Normal, 3}, {ebstDisabledVo, &Normal, 0},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(Images.GetStateImages(C.State), C.List) << C.State;
        EXPECT_EQ(Images.GetStateIndex(C.State), C.Index) << C.State;
    }
    TButtonImagesVo Empty;
    EXPECT_EQ(Empty.GetStateImages(ebstHotVo), nullptr);
    EXPECT_FALSE(Empty.HasStateImage(ebstHotVo));
}

TEST(ButtonImages, TheButtonDrawsTheImageOfItsState)
{
    TImageListVo List;
    List.SetWidth(8);
    List.SetHeight(8);
    QPixmap Blue(8, 8), Green(8, 8);
    Blue.fill(Qt::blue);
    Green.fill(Qt::green);
    List.Add(Blue);
    List.Add(Green);
    TSpeedButtonVo Button;
    Button.resize(20, 20);
    Button.ButtonImages()->SetNormalImages(&List);
    Button.ButtonImages()->SetPressedIndex(1);
    // No normal index is set, so the first image, blue, is drawn.
    EXPECT_EQ(QColor(Render(&Button).pixel(10, 10)), QColor(Qt::blue));
    Button.setDown(true);
    // The image is only 8 x 8, so the pixel read has to stay close to the middle of the 20 x 20
    // button.
    EXPECT_EQ(QColor(Render(&Button).pixel(11, 11)), QColor(Qt::green));
}

} // namespace
