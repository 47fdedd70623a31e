/*
 * Checks TColor conversions to and from text, QColor and palette entries, and the arithmetic that
 * mixes colours. Most cases run in both directions, so a change to the value layout or to the
 * names has to keep each pair of functions in step. Palette lookups use a local QPalette, which
 * keeps them independent of the desktop theme.
 */
#include "platform/core/Colors.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QPalette>
#include <gtest/gtest.h>

using namespace vorlane;

TEST(Colors, IdentifiersRoundTrip)
{
    int count = 0;
    GetColorValues([&](const QString& name) {
        ++count;
        TColor c = 0;
        // ASSERT_TRUE leaves just this callback, not the test, so the enumeration goes on and
        // count still includes the failed name.
        ASSERT_TRUE(IdentToColor(name, c)) << name.toStdString();
        EXPECT_EQ(ColorToString(c), name);
        EXPECT_EQ(StringToColor(name), c);
    });
    // Aliases must stay out of the enumeration: clLtGray comes back as clSilver, so the name
    // comparison above would fail for it.
    EXPECT_EQ(count, 52);
}

TEST(Colors, StringForms)
{
    struct Case
    {
        TColor color;
        QString text;
    } cases[] = {
        {clRed, "clRed"},
        {clLtGray, "clSilver"}, // an alias streams under the main name
        {clBtnFace, "clBtnFace"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {RGBColor(0x40, 0x80, 0xFF), "$00FF8040"},
        {SystemColor(25), "$FF000019"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToString(c.color), c.text);
        EXPECT_EQ(StringToColor(c.text), c.color);
    }
    EXPECT_EQ(StringToColor("clred"), clRed);
    EXPECT_EQ(StringToColor("0xFF"), clRed);
    // As 32 bits, -16777201 is $FF00000F: the $FF system marker on top and index 15 below.
    EXPECT_EQ(StringToColor("-16777201"), clBtnFace);
    EXPECT_EQ(StringToColor("255"), clRed);
    // A known name with extra letters must not match as a prefix, and $100000000 needs 33 bits.
    for (const char* bad : {"clRedish", "", "$", "$XYZ", "12a", "$100000000"})
        EXPECT_THROW(StringToColor(bad), EConvertError) << bad;
}

TEST(Colors, SystemColorsResolveThroughGivenPalette)
{
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    p.setColor(QPalette::Active, QPalette::Button, QColor(200, 201, 202));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(99, 98, 97));

    EXPECT_EQ(ColorToQColor(clWindow, p), QColor(1, 2, 3));
    EXPECT_EQ(ColorToQColor(clHighlight, p), QColor(10, 20, 30));
    EXPECT_EQ(ColorToQColor(clBtnFace, p), QColor(200, 201, 202));
    EXPECT_EQ(ColorToQColor(clGrayText, p), QColor(99, 98, 97));
    // clDefault resolves to the Base colour, just as clWindow does.
    EXPECT_EQ(ColorToQColor(clDefault, p), QColor(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clBtnFace, p), RGBColor(200, 201, 202));
    EXPECT_EQ(ColorToRGB(clRed, p), clRed);

    EXPECT_EQ(ColorToQColor(RGBColor(0x12, 0x34, 0x56), p), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ColorToQColor(clNone, p).alpha(), 0);
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(QColorToColor(QColor(Qt::transparent)), clNone);
    EXPECT_EQ(QColorToColor(QColor()), clNone);
}

TEST(Colors, Mixing)
{
    // Weights run from 0 to 255 and larger ones are clamped. With 85, red goes from 200 to 200 *
    // 170 / 255 = 133 and green from 0 to 200 * 85 / 255 = 67.
    struct Case
    {
        TColor got, expected;
    } cases[] = {
        {MixColors(clBlack, clWhite, 0), clBlack},
        {MixColors(clBlack, clWhite, 255), clWhite},
        {MixColors(clBlack, clWhite, 128), RGBColor(128, 128, 128)},
        {MixColors(RGBColor(200, 0, 100), RGBColor(0, 200, 100), 85), RGBColor(133, 67, 100)},
        {MixColors(clBlack, clWhite, 300), clWhite},
        {MixColorsPercent(clBlack, RGBColor(200, 100, 50), 50), RGBColor(100, 50, 25)},
        {ColorLighter(RGBColor(0, 100, 255), 51), RGBColor(51, 131, 255)},
        {ColorDarker(RGBColor(0, 100, 255), 51), RGBColor(0, 80, 204)},
        {ApproximateGray(RGBColor(255, 0, 0)), RGBColor(76, 76, 76)},
        {ApproximateGray(clWhite), RGBColor(255, 255, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToString(c.got), ColorToString(c.expected));
}
