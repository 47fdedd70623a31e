/*
 * Checks the text Format builds from its specifiers, the EConvertError it raises for bad ones, the
 * separators it takes from pinned locale settings, and the bit-mask view of TSet.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/TSet.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vorlane;

TEST(Format, Specifiers)
{
    // In "%.3d" the precision pads with zeros (7 gives 007), and "%1:s" picks an argument by its
    // zero-based index.
    struct Case
    {
        QString got, expected;
    } cases[] = {
        {Format("Field '%s' not found", "Name"), "Field 'Name' not found"},
        {Format("List index out of bounds (%d)", 5), "List index out of bounds (5)"},
        {Format("%5d|%-5d|", 42, 42), "   42|42   |"},
        {Format("%.3d %x", 7, 255), "007 FF"},
        {Format("%.2f", 3.14159), "3.14"},
        {Format("%1:s %0:s", "a", "b"), "b a"},
        {Format("100%%"), "100%"},
        {Format("%.2e", 1234.5), "1.2E+003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, BadSpecifierRaisesConvertError)
{
    EXPECT_THROW(Format("%d", "text"), EConvertError);
    EXPECT_THROW(Format("%s"), EConvertError);
    EXPECT_THROW(Format("%"), EConvertError);
    EXPECT_THROW(Format("%q", 1), EConvertError);
}

enum TTestOption : int { toA, toB, toC };

TEST(TSet, MembersAndOperators)
{
    TSet<TTestOption> s{toA, toC};
    EXPECT_TRUE(s.Contains(toA));
    EXPECT_FALSE(s.Contains(toB));
    // Each member is the bit at its ordinal: {toA, toC} is 1 + 4 = 5, and removing toA leaves 4.
    EXPECT_EQ((s - TSet<TTestOption>{toA}).ToMask(), 4u);
    EXPECT_TRUE(TSet<TTestOption>{toC} <= s);
    EXPECT_EQ(TSet<TTestOption>::FromMask(s.ToMask()), s);
}

TEST(Format, FloatsUseTheLocaleSeparators)
{
    // With German settings, %n also groups thousands with a dot.
    TPinnedFormatSettings pin(TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(Format("%.2f", 3.14159), "3,14");
    EXPECT_EQ(Format("%.2n", 1234.5), "1.234,50");
    EXPECT_EQ(Format("%g", 0.5), "0,5");
}
