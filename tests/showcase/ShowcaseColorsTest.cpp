// The panel colour arithmetic: truncating moves for the title panels, half-even percent moves
// for the tool bar.
#include <gtest/gtest.h>

#include <QPalette>

#include "ShowcaseColors.h"

using namespace vorlane::demo;

TEST(ShowcaseColors, TitlePanelMoveTruncatesTowardZero)
{
    const struct
    {
        int A, B, Expected;
    } cases[] = {
        {240, 255, 250}, {200, 255, 236}, {200, 100, 134}, // 134, not 133: truncation, not floor
        {0, 255, 170},   {255, 0, 85},    {128, 128, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveChannelTruncated(c.A, c.B, 170), c.Expected) << c.A << " -> " << c.B;
}

TEST(ShowcaseColors, ToolBarMoveRoundsHalfToEven)
{
    const struct
    {
        int A, B, Percent, Expected;
    } cases[] = {
        {255, 214, 30, 243}, {214, 255, 30, 226},                 // window white
        {229, 214, 30, 224}, {214, 229, 30, 218},                 // 224.5 and 218.5 go to the even neighbour
        {0, 255, 100, 255},  {10, 0, 50, 5},      {11, 0, 50, 6}, // 5.5 -> 6
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveChannelPercent(c.A, c.B, c.Percent), c.Expected) << c.A << " -> " << c.B;
}

TEST(ShowcaseColors, PanelColoursComeFromThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(240, 200, 200));
    palette.setColor(QPalette::Base, QColor(255, 255, 100));
    EXPECT_EQ(FrameTopPanelTopColor(palette), QColor(250, 236, 134));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    EXPECT_EQ(ToolBarTopColor(palette), QColor(243, 243, 243));
    EXPECT_EQ(ToolBarBottomColor(palette), QColor(226, 226, 226));
}
