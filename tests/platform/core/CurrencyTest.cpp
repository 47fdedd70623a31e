/*
 * Checks Currency, a fixed-point number held as a 64-bit count of ten-thousandths, so 2.5 has the
 * raw value 25000. The cases cover conversion from double and text, arithmetic and rounding, with
 * ties going to the even neighbour. Results that do not fit must raise an error instead of
 * wrapping round.
 */
#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vorlane;

TEST(Currency, FromDoubleRoundsTheExactProductToNearestEven)
{
    struct Case
    {
        double value;
        qint64 raw;
    } cases[] = {
        {2.5, 25000},
        {1.23456, 12346},
        {-1.23455, -12346},
        // 1.00025 is slightly above the tie; a plain double product would land on the tie and
        // round down to even.
        {1.00025, 10003},
        {0.00004999, 0},
        {-0.0, 0},
        {922337203685477.0, Q_INT64_C(9223372036854770000)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(Currency, FromDoubleOutOfRange)
{
    // Infinity counts as overflow, while NaN has no magnitude to compare and gets a different
    // error.
    EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
    EXPECT_THROW(Currency::FromDouble(-INFINITY), EOverflow);
    EXPECT_THROW(Currency::FromDouble(NAN), EMathError);
}

TEST(Currency, TextRoundTrip)
{
    // Parsing accepts outer spaces, a plus sign and a missing integer part; ToString drops
    // trailing zeros. The lowest raw value is written as a subtraction because 9223372036854775808
    // does not fit a signed 64-bit literal.
    struct Case
    {
        QString text;
        qint64 raw;
        QString back;
    } cases[] = {
        {"0", 0, "0"},
        {"12.5", 125000, "12.5"},
        {" -1.50 ", -15000, "-1.5"},
        {"+7", 70000, "7"},
        {".0001", 1, "0.0001"},
        {"0.00005", 0, "0"},       // tie, even stays
        {"0.00015", 2, "0.0002"},  // tie, up to even
        {"0.000051", 1, "0.0001"}, // above the tie
        {"-0.00015", -2, "-0.0002"},
        {"922337203685477.5807", Q_INT64_C(9223372036854775807), "922337203685477.5807"},
        {"-922337203685477.5808", Q_INT64_C(-9223372036854775807) - 1, "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        const Currency value = Currency::FromString(c.text);
        EXPECT_EQ(value.Raw(), c.raw) << c.text.toStdString();
        EXPECT_EQ(value.ToString(), c.back);
    }
    EXPECT_EQ(Currency::FromString("3,25", QLatin1Char(',')).ToString(QLatin1Char(',')), "3,25");
}

TEST(Currency, BadTextIsAConvertError)
{
    // "1,5" fails because the separator is a dot unless another is passed. The last text is one
    // raw unit above the maximum, so overflow also makes the Try form return false.
    for (const char* text : {"", " ", "abc", "1.2.3", "1e5", "--1", "1,5", "922337203685477.5808"}) {
        Currency c;
        EXPECT_FALSE(Currency::TryFromString(text, c)) << text;
    }
    try {
        Currency::FromString("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
}

TEST(Currency, ArithmeticRoundsOnceToEven)
{
    const auto c = [](const char* text) { return Currency::FromString(text); };
    // In raw units this is 1 * 5000 / 10000 = 0.5, a tie that goes to 0. The next line gives 1.5,
    // which goes to 2, or 0.0002.
    EXPECT_EQ(c("0.0001") * c("0.5"), c("0"));
    EXPECT_EQ(c("0.0003") * c("0.5"), c("0.0002"));
    EXPECT_EQ(c("1") / c("3"), c("0.3333"));
    EXPECT_EQ(c("2") / c("3"), c("0.6667"));
    EXPECT_EQ(c("10.5") / 4, c("2.625"));
    EXPECT_EQ(c("1.25") * 3, c("3.75"));
    EXPECT_EQ(c("1.1") + c("2.2"), c("3.3"));
    EXPECT_EQ(-c("1.5"), c("-1.5"));
    EXPECT_LT(c("-0.0001"), c("0"));
    EXPECT_THROW(c("1") / c("0"), EZeroDivide);
    EXPECT_THROW(Currency::MaxValue() + c("0.0001"), EOverflow);
    EXPECT_THROW(Currency::MinValue() * 2, EOverflow);
    // The range reaches one unit further below zero than above, so the minimum has no positive
    // counterpart.
    EXPECT_THROW(-Currency::MinValue(), EOverflow);
}

TEST(Currency, RoundAndTrunc)
{
    // Round sends ties to even, so 2.5 gives 2 but 3.5 gives 4. Trunc cuts towards zero: -2.7
    // gives -2.
    struct Case
    {
        const char* text;
        qint64 rounded, truncated;
    } cases[] = {
        {"2.5", 2, 2}, {"3.5", 4, 3}, {"-2.5", -2, -2}, {"-2.7", -3, -2}, {"0.4999", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Currency::FromString(c.text).Round(), c.rounded) << c.text;
        EXPECT_EQ(Currency::FromString(c.text).Trunc(), c.truncated) << c.text;
    }
    EXPECT_DOUBLE_EQ(Currency::FromString("-12.3456").ToDouble(), -12.3456);
}
