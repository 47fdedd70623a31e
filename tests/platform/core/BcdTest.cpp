/*
 * Exercises decimal values of up to 64 digits: parsing, packing, arithmetic, rounding, comparison
 * and conversion to other number types. Operands are mostly built from text and results turned
 * back into text, so most checks also depend on the two text conversions. Only the packing test
 * looks at the stored bytes. The tests share no state and can run in any order.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/FmtBcd.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

TBcd B(const QString& text)
{
    return StrToBcd(text);
}

QString Digits(int count, char digit)
{
    return QString(count, QLatin1Char(digit));
}

} // namespace

// Precision and scale describe the stored digits, not the printed text: "1.50" keeps three digits
// and two places although it prints as "1.5". Leading integer zeros aren't counted, but zeros
// right after the point are, so "0.005" has precision 3.
TEST(Bcd, TextRoundTrip)
{
    struct Case
    {
        QString text, back;
        int precision, scale;
    } cases[] = {
        {"0", "0", 1, 0},
        {"123.45", "123.45", 5, 2},
        {"-0.5", "-0.5", 1, 1},
        {"1.50", "1.5", 3, 2},
        {".5", "0.5", 1, 1},
        {"0001", "1", 1, 0},
        {"-0", "0", 1, 0},
        {" +42 ", "42", 2, 0},
        {"0.005", "0.005", 3, 3},
        {Digits(64, '9'), Digits(64, '9'), 64, 0},
        {"0." + Digits(62, '0') + "1", "0." + Digits(62, '0') + "1", 63, 63},
    };
    for (const auto& c : cases) {
        const TBcd bcd = B(c.text);
        EXPECT_EQ(BcdToStr(bcd), c.back) << c.text.toStdString();
        EXPECT_EQ(int(bcd.Precision), c.precision) << c.text.toStdString();
        EXPECT_EQ(BcdScale(bcd), c.scale) << c.text.toStdString();
    }
    EXPECT_FALSE(B("-0").IsNegative());
    EXPECT_EQ(BcdToStr(StrToBcd("1,25", QLatin1Char(',')), QLatin1Char(',')), "1,25");
}

// The top bit of SignSpecialPlaces is the sign and the low bits hold the number of places. Digits
// are packed two to a byte, high half first and aligned to the left, so the odd fifth digit is
// followed by a zero half.
TEST(Bcd, PacksDigitsAsThePlatformDoes)
{
    const TBcd bcd = B("-12.345");
    EXPECT_EQ(bcd.Precision, 5);
    EXPECT_EQ(bcd.SignSpecialPlaces, 0x80 | 3);
    EXPECT_EQ(bcd.Fraction[0], 0x12);
    EXPECT_EQ(bcd.Fraction[1], 0x34);
    EXPECT_EQ(bcd.Fraction[2], 0x50);
    EXPECT_EQ(bcd.Fraction[3], 0x00);
}

TEST(Bcd, BadTextAndOverflow)
{
    for (const char* text : {"", "abc", "1.2.3", "1e5", "--1", "1,5", "."}) {
        TBcd bcd;
        EXPECT_FALSE(TryStrToBcd(text, bcd)) << text;
        EXPECT_THROW(StrToBcd(text), EBcdException) << text;
    }
    try {
        StrToBcd("12x");
        FAIL();
    } catch (const EBcdException& e) {
        EXPECT_EQ(e.Message(), "'12x' is not a valid BCD value");
    }
    try {
        StrToBcd(Digits(65, '1'));
        FAIL();
    } catch (const EBcdOverflowException& e) {
        EXPECT_EQ(e.Message(), "BCD overflow");
    }
    // Surplus fraction digits are rounded away rather than refused.
    EXPECT_EQ(BcdToStr(B(Digits(60, '1') + ".123456")), Digits(60, '1') + ".1235");
}

TEST(Bcd, Doubles)
{
    EXPECT_EQ(BcdToStr(DoubleToBcd(0.1)), "0.1");
    EXPECT_EQ(BcdToStr(DoubleToBcd(-2.5)), "-2.5");
    EXPECT_EQ(BcdToStr(DoubleToBcd(1e20)), "100000000000000000000");
    EXPECT_EQ(BcdToStr(DoubleToBcd(1.0 / 3)), "0.333333333333333");
    EXPECT_EQ(BcdToStr(DoubleToBcd(1.5e-10)), "0.00000000015");
    EXPECT_THROW(DoubleToBcd(NAN), EBcdException);
    EXPECT_THROW(DoubleToBcd(1e70), EBcdOverflowException);
    EXPECT_EQ(BcdToDouble(B("0.1")), 0.1);
    EXPECT_EQ(BcdToDouble(B("-123456.789")), -123456.789);
    EXPECT_EQ(BcdToDouble(B("0")), 0.0);
}

// A quotient that doesn't end is rounded at 63 places, hence the final 7 of 2/3. The square of 32
// nines is 10^64 - 2 * 10^32 + 1, which has exactly 64 digits and still fits; 64 nines plus one
// needs 65 and overflows.
TEST(Bcd, Arithmetic)
{
    struct Case
    {
        TBcd got;
        QString expected;
    } cases[] = {
        {B("0.1") + B("0.2"), "0.3"},
        {B("1") - B("0.001"), "0.999"},
        {B("-1") - B("-1"), "0"},
        {B("1.5") * B("-2"), "-3"},
        {B("0.25") * B("0.25"), "0.0625"},
        {B("1") / B("4"), "0.25"},
        {B("6") / B("0.3"), "20"},
        {B("-1") / B("40"), "-0.025"},
        {B("1") / B("3"), "0." + Digits(63, '3')},
        {B("2") / B("3"), "0." + Digits(62, '6') + "7"},
        {B(Digits(32, '9')) * B(Digits(32, '9')), Digits(31, '9') + "8" + Digits(31, '0') + "1"},
        // 64 integer digits plus a half: the fraction no longer fits and rounds away from zero.
        {B(Digits(63, '1') + "2") + B("0.5"), Digits(63, '1') + "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BcdToStr(c.got), c.expected);
    EXPECT_THROW(B(Digits(64, '9')) + B("1"), EBcdOverflowException);
    EXPECT_THROW(B("1") / B("0.00"), EZeroDivide);
    EXPECT_EQ(BcdToStr(-B("2.5")), "-2.5");
    // Negating zero must not set the sign, as zero has only one form.
    EXPECT_FALSE(IsBcdNegative(-B("0")));
}

TEST(Bcd, CompareAndHashIgnoreScale)
{
    EXPECT_EQ(BcdCompare(B("1.50"), B("1.5")), 0);
    // Values that compare equal must hash alike, or a hash lookup would miss a key stored with a
    // different number of trailing zeros.
    EXPECT_EQ(qHash(B("1.50")), qHash(B("1.5")));
    EXPECT_EQ(qHash(B("0.00")), qHash(B("0")));
    EXPECT_EQ(BcdCompare(B("-1"), B("0")), -1);
    EXPECT_EQ(BcdCompare(B("0.001"), B("0.01")), -1);
    EXPECT_EQ(BcdCompare(B("-0.001"), B("-0.01")), 1);
    EXPECT_EQ(BcdCompare(B("100"), B("99.999")), 1);
    EXPECT_TRUE(B("2") > B("1.9999"));
}

// The value is first rounded half away from zero to the scale, and then its integer part must fit
// into precision minus scale digits. So 99.995 becomes 100.00, which fits precision 5 but not 4.
// The result keeps the requested precision and places even when fewer digits would do.
TEST(Bcd, NormalizeToPrecisionAndScale)
{
    struct Case
    {
        QString text;
        int precision, scale;
        QString expected;
    } cases[] = {
        {"123.456", 5, 2, "123.46"}, {"123.455", 5, 2, "123.46"}, {"-0.005", 3, 2, "-0.01"},
        {"1", 10, 4, "1"},           {"99.995", 5, 2, "100"},
    };
    for (const auto& c : cases) {
        const TBcd bcd = NormalizeBcd(B(c.text), c.precision, c.scale);
        EXPECT_EQ(BcdToStr(bcd), c.expected) << c.text.toStdString();
        EXPECT_EQ(int(bcd.Precision), c.precision);
        EXPECT_EQ(bcd.Places(), c.scale);
    }
    EXPECT_THROW(NormalizeBcd(B("1234.5"), 5, 2), EBcdOverflowException);
    EXPECT_THROW(NormalizeBcd(B("99.995"), 4, 2), EBcdOverflowException);
    EXPECT_THROW(NormalizeBcd(B("1"), 0, 0), EBcdException);
    EXPECT_THROW(NormalizeBcd(B("1"), 4, 5), EBcdException);
}

TEST(Bcd, PrecisionScaleAndOtherKinds)
{
    EXPECT_EQ(BcdPrecision(B("123.45")), 5);
    EXPECT_EQ(BcdPrecision(B("0.05")), 2);
    EXPECT_EQ(BcdPrecision(B("0")), 1);
    // Stored as 7.00, the value counts three digits; the unused leading ones of the ten are left
    // out.
    EXPECT_EQ(BcdPrecision(NormalizeBcd(B("7"), 10, 2)), 3);
    EXPECT_EQ(BcdScale(B("0.05")), 2);

    // The smallest 64-bit integer is written as a subtraction because its positive counterpart
    // doesn't fit the signed type.
    EXPECT_EQ(BcdToStr(IntegerToBcd(Q_INT64_C(-9223372036854775807) - 1)), "-9223372036854775808");
    // Conversion to an integer cuts the fraction off, whereas conversion to currency rounds:
    // 1.00005 is 10000.5 ten-thousandths and becomes 10001.
    EXPECT_EQ(BcdToInt64(B("-12.9")), -12);
    EXPECT_THROW(BcdToInt64(B("9223372036854775808")), EBcdOverflowException);
    EXPECT_EQ(BcdToStr(CurrToBcd(Currency::FromString("12.3456"))), "12.3456");
    EXPECT_EQ(BcdToCurr(B("1.00005")).Raw(), 10001);
    EXPECT_THROW(BcdToCurr(B("1" + Digits(20, '0'))), EBcdOverflowException);
}
