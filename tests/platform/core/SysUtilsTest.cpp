// Number, money, date and boolean texts against pinned en_US and de_DE settings.
#include "platform/core/SysUtils.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vorlane;

namespace {

const TFormatSettings& US()
{
    // Built on the first call and kept to the end of the run, so the case tables further down can
    // store &US() and the locale is converted once.
    static const TFormatSettings fs = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    return fs;
}

const TFormatSettings& DE()
{
    // Tests pass these settings explicitly, so the pinned en_US stays current while German texts
    // are written or read.
    static const TFormatSettings fs = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    return fs;
}

//! Pins en_US as the current settings and a fixed "now" (2025-06-15 10:00) for every test.
class SysUtilsTest : public ::testing::Test
{
protected:
    // Calls without a settings argument use the current settings, so this pin makes their results
    // independent of the machine's locale. It is constructed before FClock and destroyed after it.
    TPinnedFormatSettings FPin{US()};
    // Dates without a year and two-digit years are resolved against this clock: with 2025, "1/2"
    // becomes 2025-01-02 and the 50-year window begins at 1975.
    TTestClockVo FClock{EncodeDateTime(2025, 6, 15, 10, 0, 0, 0)};
};

// NaN compares unequal even to itself, so checks on it look at the written text or use std::isnan.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

} // namespace

// ---- Settings ---------------------------------------------------------------------------------

TEST_F(SysUtilsTest, SettingsFromLocale)
{
    EXPECT_EQ(US().DecimalSeparator, u'.');
    EXPECT_EQ(US().ThousandSeparator, u',');
    EXPECT_EQ(US().DateSeparator, u'/');
    EXPECT_EQ(US().TimeSeparator, u':');
    EXPECT_EQ(US().ListSeparator, u',');
    EXPECT_EQ(US().ShortDateFormat, "m/d/yyyy"); // Qt's "M/d/yy", widened to keep the century
    EXPECT_EQ(US().LongTimeFormat, "h:nn:ss AMPM");
    EXPECT_EQ(US().CurrencyString, "$");
    // The number selects a layout from the list checked in FloatToStrFFormats; 0 puts the symbol
    // directly before the amount.
    EXPECT_EQ(US().CurrencyFormat, 0);
    EXPECT_EQ(US().CurrencyDecimals, 2);
    EXPECT_EQ(US().LongDayNames[0], "Sunday");
    EXPECT_EQ(US().ShortMonthNames[0], "Jan");
    // Weekdays are numbered from Monday as 1 to Sunday as 7 here, whereas LongDayNames starts with
    // Sunday at index 0, so this value can't index the names directly.
    EXPECT_EQ(US().FirstDayOfWeek, 7);

    EXPECT_EQ(DE().DecimalSeparator, u',');
    EXPECT_EQ(DE().ThousandSeparator, u'.');
    EXPECT_EQ(DE().DateSeparator, u'.');
    EXPECT_EQ(DE().ListSeparator, u';');
    // The slash is a placeholder that is written as DateSeparator, so German dates come out with
    // dots although the pattern holds slashes.
    EXPECT_EQ(DE().ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(DE().LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(DE().CurrencyString, "€");
    EXPECT_EQ(DE().CurrencyFormat, 3); // "1 €"
    EXPECT_EQ(DE().NegCurrFormat, 8);  // "-1 €"
    EXPECT_EQ(DE().LongMonthNames[2], "März");
    EXPECT_EQ(DE().FirstDayOfWeek, 1);
}

TEST_F(SysUtilsTest, QtPatternsTranslateToPlatformTokens)
{
    // Qt's "M" becomes "m" and its "m" becomes "n", which keeps months and minutes apart. The
    // separators given to the call turn into placeholders, so "." becomes "/", while "-" stays as
    // it is. Blanks beside a quoted literal move inside its double quotes, and a time zone "t"
    // disappears together with its blank and parentheses. "H" and "h" both end up as "h", since
    // the AMPM token is what selects the 12-hour clock.
    struct Case
    {
        const char* qt;
        const char* expected;
    } cases[] = {
        {"dd.MM.yyyy", "dd/mm/yyyy"},
        {"HH:mm:ss t", "hh:nn:ss"},
        {"h:mm:ss AP", "h:nn:ss AMPM"},
        {"H:mm:ss (t)", "h:nn:ss"},
        {"d 'de' MMMM 'de' yyyy", "d\" de \"mmmm\" de \"yyyy"},
        {"yyyy-MM-dd'T'HH:mm", "yyyy-mm-dd\"T\"hh:nn"},
        {"h 'o''clock'", "h\" o'clock\""},
        {"zzz", "zzz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormatSettings::TranslateQtPattern(QString::fromUtf8(c.qt), u'.', u':'),
                  QString::fromUtf8(c.expected))
            << c.qt;
    // The translated pattern writes what Qt writes.
    const TDateTime v = EncodeDateTime(2020, 1, 2, 15, 4, 5, 0);
    const QString pattern = TFormatSettings::TranslateQtPattern("d 'de' MMMM 'de' yyyy", u'/', u':');
    // The month name comes from the current settings, here en_US, whatever language the quoted
    // literals are in.
    EXPECT_EQ(FormatDateTime(pattern, v), "2 de January de 2020");
}

TEST_F(SysUtilsTest, PinnedSettingsAreRestored)
{
    // ASSERT stops the test if en_US isn't in force, because the restore check after the block
    // would then prove nothing.
    ASSERT_EQ(FormatSettings().DecimalSeparator, u'.');
    {
        // This inner pin ends at the closing brace, and its destructor has to bring en_US back for
        // the two checks that follow.
        TPinnedFormatSettings de(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatFloat("0.00", 1.5), "1,50");
        // The half in -2.25 rounds away from zero, so one decimal gives -2,3.
        EXPECT_EQ(Format("%n|%m|%.1m", 1234.5, 1234.5, -2.25), "1.234,50|1.234,50 €|-2,3 €");
    }
    EXPECT_EQ(FormatFloat("0.00", 1.5), "1.50");
    // An explicit precision replaces the two default decimals: %.0n turns 1234.5 into 1,235. The
    // negative amount takes the parentheses of layout 0.
    EXPECT_EQ(Format("%n|%.0n|%m", 1234.5, 1234.5, -1234.5), "1,234.50|1,235|($1,234.50)");
}

// ---- Floating point ---------------------------------------------------------------------------

TEST_F(SysUtilsTest, FormatFloatPatterns)
{
    // Digits fill the placeholders from the right, so "00-00" splits 1234 into 12-34, and a minus
    // sign goes before leading literals, as in -$5.00. In "##0.0E+0" the three integer
    // placeholders fix the mantissa's width: 12345 is 123.45 times 10 to the 2nd, shown as
    // 123.5E+2. "E-" writes a sign for negative exponents but none for positive ones, while "E+"
    // writes both.
    struct Case
    {
        const char* format;
        double value;
        const char* us;
        const char* de;
    } cases[] = {
        {"#,##0.00", 1234.5, "1,234.50", "1.234,50"},
        {"#,##0.00", -1234567.891, "-1,234,567.89", "-1.234.567,89"},
        {"#,##0.00", 0, "0.00", "0,00"},
        {"#,##0", 999999.5, "1,000,000", "1.000.000"},
        {"0.00", 1.005, "1.01", "1,01"}, // rounds the decimal 1.005, not its binary neighbour
        {"0.00", 2.675, "2.68", "2,68"},
        {"0", 0.5, "1", "1"},
        {"0", -2.5, "-3", "-3"},
        {"0.###", 3.14159, "3.142", "3,142"},
        {"0.0##", 2, "2.0", "2,0"},
        {"#.##", 0.5, ".5", ",5"},
        {"0.##", 1, "1", "1"},
        {".00", 12.5, "12.50", "12,50"},
        {"000000", 42, "000042", "000042"},
        {"00-00", 1234, "12-34", "12-34"},
        {"$#,##0.00", -5, "-$5.00", "-$5,00"},
        {"\"Total: \"#,##0 'pcs'", 4321, "Total: 4,321 pcs", "Total: 4.321 pcs"},
        {"0.00E+00", 1234.5, "1.23E+03", "1,23E+03"},
        {"0.00E-00", 0.00012345, "1.23E-04", "1,23E-04"},
        {"0.00E-00", 1234.5, "1.23E03", "1,23E03"},
        {"0.0e+0", 0, "0.0e+0", "0,0e+0"},
        {"##0.0E+0", 12345, "123.5E+2", "123,5E+2"},
        {"#,##0.00", 1e20, "1E20", "1E20"}, // beyond 18 integer digits: general form
        {"", 1.5e20, "1.5E20", "1,5E20"},
        {"0.00", Inf, "INF", "INF"},
        {"0.00", -Inf, "-INF", "-INF"},
        {"0.00", NaN, "NAN", "NAN"},
    };
    for (const auto& c : cases) {
        // This call takes its separators from the pin and the next one from its argument, so each
        // row covers both ways of supplying settings.
        EXPECT_EQ(FormatFloat(c.format, c.value), QString::fromUtf8(c.us)) << c.format << " " << c.value;
        EXPECT_EQ(FormatFloat(c.format, c.value, DE()), QString::fromUtf8(c.de)) << c.format << " " << c.value;
    }
}

TEST_F(SysUtilsTest, FormatFloatSections)
{
    // The section is chosen by the value as rounded for display. With "0.0;(0.0);'zero'", -0.01
    // rounds to 0.0 and moves from the negative section to the third one. Without a third section,
    // zero uses the first. Splitting stops after the third section begins, so a further ";" is
    // plain text, as in "zero;extra".
    struct Case
    {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"0.0;(0.0);'zero'", 1.25, "1.3"},
        {"0.0;(0.0);'zero'", -1.25, "(1.3)"},
        {"0.0;(0.0);'zero'", 0, "zero"},
        {"0.0;(0.0);'zero'", -0.01, "zero"}, // shows as zero, so it is zero
        {"0.0;(0.0)", -0.01, "0.0"},         // no "-0.0"
        {"0.0;;'zero'", -2, "-2.0"},         // empty negative section: the first, with a sign
        {";(0)", 5, "5"},                    // empty positive section: general form
        {"'a;b' 0;-", -3, "-"},              // ";" inside quotes does not split
        {"0;(0);zero;extra", 0, "zero;extra"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), QString::fromUtf8(c.expected)) << c.format << " " << c.value;
}

TEST_F(SysUtilsTest, FormatFloatNeverRunsAway)
{
    // An exact size shows that overlong output is cut at the limit instead of raising an error.
    // The next check does the same with digit placeholders, which are produced differently from
    // literals.
    EXPECT_EQ(FormatFloat(QString(100000, u'x'), 1).size(), MaxFormatOutputLength);
    EXPECT_EQ(FormatFloat(QString(70000, u'0'), 1).size(), MaxFormatOutputLength);
    // The digit 1 belongs in the 30th decimal place, and the ten places after it must still be
    // filled with zeros.
    EXPECT_EQ(FormatFloat("0." + QString(40, u'0'), 1e-30), "0.0000000000000000000000000000010000000000");
    // A quote without a partner runs to the end of the pattern, so the 0 here is text and the
    // value isn't shown.
    EXPECT_EQ(FormatFloat("'unclosed 0", 1), "unclosed 0");
    // With no digit placeholder after "E+", the exponent still gets at least one digit.
    EXPECT_EQ(FormatFloat("0E+", 5), "5E+0");
    // Writing 1e300 in full would take 301 digits, so the general form replaces the pattern here
    // as it does for 1e20.
    EXPECT_EQ(FormatFloat("0", 1e300).left(5), "1E300");
}

TEST_F(SysUtilsTest, FloatToStrGeneralForm)
{
    // The general form keeps 15 significant digits, which hides binary noise: 0.1 + 0.2 is stored
    // as 0.30000000000000004 and prints as 0.3. A value needing more than 15 integer digits
    // switches to an exponent, so 123456789012345 stays plain and 1e15 does not. Small values
    // switch between 0.0001 and 0.00001.
    struct Case
    {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {100, "100"},
        {1.5e20, "1.5E20"},
        {1.5e-20, "1.5E-20"},
        {0.1 + 0.2, "0.3"},
        {-2.0 / 3, "-0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {9.999999999999999e14, "1E15"}, // rounding to 15 digits carries into a 16th
        {Inf, "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.expected)) << c.value;
    // The locale changes the decimal separator here but adds no thousand separators.
    EXPECT_EQ(FloatToStr(-1234.5, DE()), "-1234,5");
}

TEST_F(SysUtilsTest, FloatToStrFFormats)
{
    // The meaning of digits depends on the format: decimals for fixed, number and currency, the
    // minimum exponent width for general and exponent. Precision counts significant digits and is
    // applied first: 1234.5678 with precision 4 becomes 1235, and the two decimals are then filled
    // with zeros as 1235.00. In the general form, precision 2 can't hold the four integer digits
    // of 1234.5, so it turns into 1.2E003.
    struct Case
    {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* us;
        const char* de;
    } cases[] = {
        {1234.5, ffGeneral, 15, 0, "1234.5", "1234,5"},
        {1234.5, ffGeneral, 2, 3, "1.2E003", "1,2E003"},
        {1234.5, ffExponent, 4, 2, "1.235E+03", "1,235E+03"},
        {-0.000123, ffExponent, 3, 0, "-1.23E-4", "-1,23E-4"},
        {0, ffExponent, 4, 2, "0.000E+00", "0,000E+00"},
        {1234.5678, ffFixed, 6, 2, "1234.57", "1234,57"},
        {1234.5678, ffFixed, 4, 2, "1235.00", "1235,00"},
        {-0.004, ffFixed, 15, 2, "0.00", "0,00"},
        {1e20, ffFixed, 15, 2, "1E20", "1E20"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89", "1.234.567,89"},
        {-1234.5, ffCurrency, 15, 2, "($1,234.50)", "-1.234,50 €"},
        {1234.5, ffCurrency, 15, 0, "$1,235", "1.235 €"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromUtf8(c.us))
            << c.value << " " << c.format;
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, DE()), QString::fromUtf8(c.de))
            << c.value << " " << c.format;
    }
    // Every currency pattern puts sign, symbol and amount where it says.
    TFormatSettings fs = US();
    // fs is a copy, so these changes don't reach the shared settings behind US(). A symbol of
    // three letters is easy to tell from signs and digits in the expected texts.
    fs.CurrencyString = "EUR";
    // The position in this array is the NegCurrFormat value, so the order matters: entry 0 is the
    // en_US layout and entry 8 the German one.
    const char* negatives[] = {"(EUR1.50)", "-EUR1.50",  "EUR-1.50",   "EUR1.50-",  "(1.50EUR)", "-1.50EUR",
                               "1.50-EUR",  "1.50EUR-",  "-1.50 EUR",  "-EUR 1.50", "1.50 EUR-", "EUR 1.50-",
                               "EUR -1.50", "1.50- EUR", "(EUR 1.50)", "(1.50 EUR)"};
    // The bound has to match the number of entries in negatives; a larger one would read past the
    // array.
    for (int i = 0; i < 16; ++i) {
        fs.NegCurrFormat = i;
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), negatives[i]) << i;
    }
    // Indexed by CurrencyFormat in the same way, with 0 for en_US and 3 for German.
    const char* positives[] = {"EUR1.50", "1.50EUR", "EUR 1.50", "1.50 EUR"};
    for (int i = 0; i < 4; ++i) {
        fs.CurrencyFormat = i;
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positives[i]) << i;
    }
}

TEST_F(SysUtilsTest, StrToFloatAcceptsThePlatformForms)
{
    // Blanks on either side are accepted, and a digit may be absent on one side of the decimal
    // point. An exponent too small for a double gives 0, as with "1e-400", whereas "1e400" is too
    // large and fails below. Values are compared exactly, so the parser must find the same nearest
    // double as the compiler does for the literal.
    struct Case
    {
        const char* text;
        double expected;
    } cases[] = {
        {"1.5", 1.5},    {"  -1.5  ", -1.5}, {"+2", 2},     {".5", 0.5},  {"5.", 5},
        {"1.5e3", 1500}, {"1.5E-3", 0.0015}, {"1e-400", 0}, {"0.1", 0.1}, {"123456789012345678", 123456789012345678.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloat(c.text), c.expected) << c.text;
    EXPECT_EQ(StrToFloat("1,5", DE()), 1.5);
    EXPECT_TRUE(std::isinf(StrToFloat("-inf")));
    EXPECT_TRUE(std::isnan(StrToFloat("NAN")));
    // FloatToStr's text reads back.
    for (double v : {1.5e20, -0.000123, 1234.5678, 1.0 / 3})
        EXPECT_EQ(FloatToStr(StrToFloat(FloatToStr(v))), FloatToStr(v));

    // Thousand separators aren't skipped when reading, so "1,5" fails under en_US instead of
    // becoming 15.
    for (const char* bad : {"", " ", "1,5", "1.5.5", "1e", "e5", "1e400", "12abc", "1 000", "--1", "-", "."}) {
        // The preset 7 shows that a failed attempt leaves the caller's variable unchanged.
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
        EXPECT_EQ(v, 7) << bad;
        EXPECT_EQ(StrToFloatDef(bad, -1), -1) << bad;
    }
    double parsed;
    // The dot is the German thousand separator and is refused as well, so the text can't silently
    // turn into 15.
    EXPECT_FALSE(TryStrToFloat("1.5", parsed, DE()));
    // The message quotes the whole input, not just the part that failed to parse.
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToFloat("12abc"); }),
              "'12abc' is not a valid floating point value");
}

// ---- Integers ---------------------------------------------------------------------------------

TEST_F(SysUtilsTest, IntegerTexts)
{
    // Both "$" and "0x" introduce hexadecimal, with the sign placed before the prefix. Hexadecimal
    // text may fill all 32 bits and is read as a bit pattern, so $FFFFFFFF is -1, while decimal
    // 2147483648 is out of range. The smallest value is written as -2147483647 - 1 because
    // 2147483648 is not an int literal.
    struct Case
    {
        const char* text;
        qint64 expected;
    } ints[] = {
        {"42", 42},
        {" -17", -17},
        {"+5", 5},
        {"$FF", 255},
        {"0x1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : ints)
        EXPECT_EQ(StrToInt(c.text), c.expected) << c.text;
    // Unlike StrToFloat, integer parsing accepts leading blanks but not trailing ones, so " -17"
    // passes and "12 " fails. Nine hexadecimal digits no longer fit into 32 bits.
    for (const char* bad : {"", "12a", "12 ", "2147483648", "-2147483649", "$", "$123456789", "1.0", "0x"}) {
        int v;
        EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
    }
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    // The bit pattern rule also holds at 64 bits: sixteen F digits give -1.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    // One more than the largest qint64, so the default comes back instead of a wrapped negative
    // number.
    EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
    EXPECT_EQ(StrToIntDef("x", 9), 9);
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToInt("12a"); }), "'12a' is not a valid integer value");
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToInt64("99999999999999999999"); }),
              "'99999999999999999999' is not a valid integer value");

    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(qsizetype(7)), "7");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The digit count is a minimum and cuts nothing off. The argument's type sets the width of a
    // negative number: an int gives eight digits here, and the qint64 below gives sixteen.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(qint64(-1), 0), "FFFFFFFFFFFFFFFF");
}

// ---- Currency ---------------------------------------------------------------------------------

TEST_F(SysUtilsTest, CurrencyTexts)
{
    // The raw value counts ten-thousandths, so 12345000 / 10000 is 1234.5.
    const Currency amount = Currency::FromRaw(12345000); // 1234.5
    const Currency tiny = Currency::FromRaw(-1);         // -0.0001
    EXPECT_EQ(CurrToStr(amount), "1234.5");
    EXPECT_EQ(CurrToStr(amount, DE()), "1234,5");
    EXPECT_EQ(CurrToStr(tiny), "-0.0001");
    // This has 19 significant digits, more than a double can hold, so the text must come from the
    // raw integer.
    EXPECT_EQ(CurrToStr(Currency::MaxValue()), "922337203685477.5807");
    EXPECT_EQ(CurrToStr(Currency::MinValue()), "-922337203685477.5808");
    EXPECT_EQ(CurrToStrF(-amount, ffCurrency, 2), "($1,234.50)");
    EXPECT_EQ(CurrToStrF(-amount, ffCurrency, 2, DE()), "-1.234,50 €");
    EXPECT_EQ(CurrToStrF(amount, ffFixed, 6), "1234.500000");
    // Rounding -0.0001 to two decimals leaves zero, and the minus sign goes with it.
    EXPECT_EQ(CurrToStrF(tiny, ffFixed, 2), "0.00");
    EXPECT_EQ(FormatCurr("#,##0.0000", Currency::FromRaw(123456789)), "12,345.6789");
    EXPECT_EQ(FormatCurr("0.00", Currency::FromRaw(50050)), "5.01"); // exactly 5.005: half away from zero
    // Raw -50050 is -5.005. The negative section supplies the parentheses, so no minus sign is
    // added, and the half again rounds away from zero.
    EXPECT_EQ(FormatCurr("0.00;(0.00)", Currency::FromRaw(-50050), DE()), "(5,01)");

    EXPECT_EQ(StrToCurr(" 1234.5 "), amount);
    EXPECT_EQ(StrToCurr("1234,5", DE()), amount);
    EXPECT_EQ(StrToCurr("1.5E3"), Currency(1500));
    // The lowest amount is a boundary case for parsing: its magnitude is one raw unit above
    // MaxValue, so it can't be read as a positive amount and then negated.
    EXPECT_EQ(StrToCurr(CurrToStr(Currency::MinValue())), Currency::MinValue());
    EXPECT_EQ(StrToCurrDef("abc", Currency(7)), Currency(7));
    // A number too large for Currency raises the same message as malformed text.
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToCurr("1e300"); }), "'1e300' is not a valid floating point value");
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToCurr("1,5"); }), "'1,5' is not a valid floating point value");
}

// ---- Dates and times --------------------------------------------------------------------------

TEST_F(SysUtilsTest, FormatDateTimeTokens)
{
    // The 78 milliseconds separate padded from plain output: "zzz" writes 078 and "z" writes 78.
    const TDateTime v = EncodeDateTime(2020, 1, 2, 3, 4, 5, 78);
    const TDateTime pm = EncodeDateTime(2020, 1, 5, 15, 0, 9, 0);
    // Token letters work in either case, and "/" follows the locale's date separator while "-" and
    // "." are copied. The case of am/pm follows the pattern, and hour 0 shows as 12 on the 12-hour
    // clock. "c" leaves the time out when it is midnight. Day 0 is 1899-12-30, and a negative
    // value keeps a positive time of day: -1.25 is day -1 plus 0.25 of a day, hence 1899-12-29
    // 06:00. Unknown letters are copied.
    struct Case
    {
        const char* format;
        TDateTime value;
        const char* us;
        const char* de;
    } cases[] = {
        {"yyyy-mm-dd hh:nn", v, "2020-01-02 03:04", "2020-01-02 03:04"},
        {"YYYY-MM-DD HH:NN:SS.ZZZ", v, "2020-01-02 03:04:05.078", "2020-01-02 03:04:05.078"},
        {"d/m/yy h:n:s.z", v, "2/1/20 3:4:5.78", "2.1.20 3:4:5.78"},
        {"hh:mm", v, "03:04", "03:04"},      // "m" after an hour is minutes
        {"h 'h' mm", v, "3 h 04", "3 h 04"}, // also across a literal
        {"mm/yyyy hh", v, "01/2020 03", "01.2020 03"},
        {"ddd dddd mmm mmmm", v, "Thu Thursday Jan January", "Do. Donnerstag Jan Januar"},
        {"h:nn am/pm", pm, "3:00 pm", "3:00 pm"},
        {"hh:nn AM/PM", v, "03:04 AM", "03:04 AM"},
        {"h a/p", pm, "3 p", "3 p"},
        {"H A/P", EncodeTime(0, 30, 0, 0), "12 A", "12 A"},
        {"h:nn ampm", pm, "3:00 PM", "3:00 PM"},
        {"ddddd", v, "1/2/2020", "02.01.2020"},
        {"dddddd", v, "Thursday, January 2, 2020", "Donnerstag, 2. Januar 2020"},
        {"t|tt", v, "3:04 AM|3:04:05 AM", "03:04|03:04:05"},
        {"c", v, "1/2/2020 3:04:05 AM", "02.01.2020 03:04:05"},
        {"c", EncodeDate(2020, 1, 2), "1/2/2020", "02.01.2020"},
        {"", pm, "1/5/2020 3:00:09 PM", "05.01.2020 15:00:09"},
        {"\"yyyy\" 'mm' yyyy", v, "yyyy mm 2020", "yyyy mm 2020"},
        {"dd.mm.yyyy", 0.0, "30.12.1899", "30.12.1899"},
        {"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00", "1899-12-29 06:00"},
        {"yyyy", EncodeDate(5, 1, 1), "0005", "0005"},
        {"xq!", v, "xq!", "xq!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.format, c.value), QString::fromUtf8(c.us)) << c.format;
        EXPECT_EQ(FormatDateTime(c.format, c.value, DE()), QString::fromUtf8(c.de)) << c.format;
    }
    EXPECT_EQ(DateToStr(v), "1/2/2020");
    EXPECT_EQ(TimeToStr(v, DE()), "03:04:05");
    EXPECT_EQ(DateTimeToStr(v), "1/2/2020 3:04:05 AM");
}

TEST_F(SysUtilsTest, FormatDateTimeNeverRunsAway)
{
    const TDateTime v = EncodeDate(2020, 1, 2);
    EXPECT_EQ(FormatDateTime(QString(100000, u'x'), v).size(), MaxFormatOutputLength);
    // The pattern itself is 100000 characters long, and "c" expands to the eight of 1/2/2020, so
    // the limit has to apply to the expanded output.
    EXPECT_EQ(FormatDateTime(QString(50000, u'c').replace(u'c', "c "), v).size(), MaxFormatOutputLength);
    // Settings whose patterns name themselves stop nesting instead of recursing forever.
    TFormatSettings fs = US();
    // "ddddd" stands for the short date format, so this pattern refers to itself both directly and
    // through "c".
    fs.ShortDateFormat = "ddddd c";
    fs.LongTimeFormat = "tt c";
    // Adding 0.5 gives the value a time, which makes "c" expand the self-referring time pattern
    // too. The check asks for some output and for the call to return, not for a particular text.
    EXPECT_FALSE(FormatDateTime("c", v + 0.5, fs).isEmpty());
    // NaN has no calendar date, so its fields are written as zeros and nothing is raised.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", NaN), "0000-00-00");
    EXPECT_EQ(FormatDateTime("'unclosed yyyy", v), "unclosed yyyy");
}

TEST_F(SysUtilsTest, StrToDateFollowsTheShortDateOrder)
{
    // Field order comes from ShortDateFormat, but a leading four-digit year means year, month, day
    // in either locale. The window starts at 2025 - 50 = 1975, so 75 is 1975, while 74 would fall
    // before it and becomes 2074.
    struct Case
    {
        const char* text;
        const TFormatSettings* fs;
        TDateTime expected;
    } cases[] = {
        {"1/2/2020", &US(), EncodeDate(2020, 1, 2)},
        {" 12/31/1999 ", &US(), EncodeDate(1999, 12, 31)},
        {"2.1.2020", &DE(), EncodeDate(2020, 1, 2)},
        {"02.01.2020", &DE(), EncodeDate(2020, 1, 2)},
        {"1/2", &US(), EncodeDate(2025, 1, 2)},    // no year: this year
        {"2.1.", &DE(), EncodeDate(2025, 1, 2)},   // a closing separator is allowed
        {"1/2/74", &US(), EncodeDate(2074, 1, 2)}, // window of 50 years around 2025
        {"1/2/75", &US(), EncodeDate(1975, 1, 2)},
        {"1/2/0074", &US(), EncodeDate(74, 1, 2)}, // four digits are taken as written
        {"2020-01-02", &US(), EncodeDate(2020, 1, 2)},
        {"2020-01-02", &DE(), EncodeDate(2020, 1, 2)},
        {"2020/1/2", &US(), EncodeDate(2020, 1, 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToDate(c.text, *c.fs), c.expected) << c.text;

    TFormatSettings noWindow = US();
    // A window of 0 turns the shifting off, so 99 lands in the clock's own century as 2099.
    noWindow.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(StrToDate("1/2/99", noWindow), EncodeDate(2099, 1, 2));
    TFormatSettings ymd = US();
    // The same kind of text is now read year first, so "20/1/2" is 2 January 2020 and not a day in
    // 2002.
    ymd.ShortDateFormat = "yy/mm/dd";
    EXPECT_EQ(StrToDate("20/1/2", ymd), EncodeDate(2020, 1, 2));

    // Day and month aren't swapped to rescue an impossible date, so "13/1/2020" fails under en_US.
    // A lone number isn't a date either.
    for (const char* bad :
         {"", "2/30/2020", "13/1/2020", "1/2/2020x", "1", "1//2020", "1/2/2020/5", "a/b/c", "0/0/0"}) {
        // As with numbers, a failed attempt must leave the preset value alone.
        TDateTime v = 5;
        EXPECT_FALSE(TryStrToDate(bad, v)) << bad;
        EXPECT_EQ(v, 5) << bad;
    }
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToDate("2/30/2020"); }), "'2/30/2020' is not a valid date");
    EXPECT_EQ(StrToDateDef("x", 3.0), 3.0);
}

TEST_F(SysUtilsTest, StrToTimeReadsHoursMinutesSecondsAndDayHalves)
{
    // With a day half, 12 am is hour 0 and 12 PM stays 12. The digits after the seconds are a
    // fraction, so ".5" means 500 milliseconds. Extra digits are cut, because rounding
    // 23:59:59.9999 up would carry into the next day.
    struct Case
    {
        const char* text;
        const TFormatSettings* fs;
        int h, n, s, z;
    } cases[] = {
        {"3:04", &US(), 3, 4, 0, 0},           {"15:04:05", &US(), 15, 4, 5, 0},
        {"3:04:05 PM", &US(), 15, 4, 5, 0},    {"12:00 am", &US(), 0, 0, 0, 0},
        {"12:30 PM", &US(), 12, 30, 0, 0},     {"5 PM", &US(), 17, 0, 0, 0},
        {"PM 5:15", &US(), 17, 15, 0, 0},      {"03:04:05.5", &US(), 3, 4, 5, 500},
        {"03:04:05,678", &DE(), 3, 4, 5, 678}, {"23:59:59.9999", &US(), 23, 59, 59, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToTime(c.text, *c.fs), EncodeTime(c.h, c.n, c.s, c.z)) << c.text;
    // A day half needs an hour from 1 to 12, which rules out "13:00 PM" and "0:30 AM". A lone "5"
    // is refused although "5 PM" is accepted.
    for (const char* bad : {"", "24:00", "3:60", "13:00 PM", "0:30 AM", "5", "3:", "3:04:", "3:04x", "1/2/2020"}) {
        TDateTime v;
        EXPECT_FALSE(TryStrToTime(bad, v)) << bad;
    }
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToTime("25:00"); }), "'25:00' is not a valid time");
}

TEST_F(SysUtilsTest, StrToDateTimeReadsDateTimeOrBoth)
{
    EXPECT_EQ(StrToDateTime("1/2/2020 3:04:05 PM"), EncodeDateTime(2020, 1, 2, 15, 4, 5, 0));
    EXPECT_EQ(StrToDateTime("02.01.2020 15:04", DE()), EncodeDateTime(2020, 1, 2, 15, 4, 0, 0));
    EXPECT_EQ(StrToDateTime("2020-01-02 03:04:05.678"), EncodeDateTime(2020, 1, 2, 3, 4, 5, 678));
    EXPECT_EQ(StrToDateTime("1/2/2020"), EncodeDate(2020, 1, 2));
    // A time alone gets day 0, so the result equals the bare EncodeTime value.
    EXPECT_EQ(StrToDateTime("10:30"), EncodeTime(10, 30, 0, 0));
    // Before day 0 the time counts away from zero: day -1 at 6:00 is -1 - 0.25 = -1.25. Simply
    // adding the two parts would give -0.75.
    EXPECT_EQ(StrToDateTime("12/29/1899 6:00 AM"), -1.25);
    // Both parts must be valid and in the order date, time. A lone "3" after the date isn't a
    // time.
    for (const char* bad : {"1/2/2020 25:00", "1/2/2020 3", "1/2/2020 x", "x 1/2/2020", "10.30"}) {
        TDateTime v;
        EXPECT_FALSE(TryStrToDateTime(bad, v)) << bad;
    }
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToDateTime("1/2/2020 25:00"); }),
              "'1/2/2020 25:00' is not a valid date and time");
    EXPECT_EQ(StrToDateTimeDef("nope", 2.5), 2.5);

    // What DateTimeToStr writes, StrToDateTime reads back, in both locales and before the epoch.
    for (const TFormatSettings* fs : {&US(), &DE()})
        for (TDateTime v : {EncodeDateTime(2020, 1, 2, 15, 4, 5, 0), EncodeDate(1999, 12, 31), -1.25,
                            EncodeDateTime(1, 1, 1, 0, 0, 1, 0)})
            EXPECT_EQ(StrToDateTime(DateTimeToStr(v, *fs), *fs), v) << DateTimeToStr(v, *fs).toStdString();
}

// ---- Booleans ---------------------------------------------------------------------------------

TEST_F(SysUtilsTest, BooleanTexts)
{
    // Without the second argument true is written as -1, and StrToBool reads that back as true.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(false, true), "False");
    struct Case
    {
        // Words match in any case. Other text is read as a number, where nonzero is true, so 2.5
        // counts as true and 0.0 as false.
        const char* text;
        bool expected;
    } cases[] = {
        {"True", true}, {"false", false}, {"TRUE", true}, {"-1", true}, {"0", false}, {"2.5", true}, {"0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToBool(c.text), c.expected) << c.text;
    EXPECT_EQ(StrToBoolDef("yes", true), true);
    // "yes" is neither a known word nor a number, so the call above falls back to its default and
    // this one raises.
    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToBool("yes"); }), "'yes' is not a valid boolean value");
}

// ---- Strings ----------------------------------------------------------------------------------

TEST_F(SysUtilsTest, TrimAndQuoteLikeThePlatform)
{
    const QString nbsp(QChar(0x00A0));
    // Control characters are trimmed along with blanks, while the blank between a and b stays. The
    // space after \x01 also ends the escape, which would otherwise take in the a as a hexadecimal
    // digit.
    EXPECT_EQ(Trim("\t\x01 a b \r\n"), "a b");
    EXPECT_EQ(Trim(nbsp + "a" + nbsp), nbsp + "a" + nbsp); // only blanks up to U+0020
    EXPECT_EQ(TrimLeft("  a  "), "a  ");
    EXPECT_EQ(TrimRight("  a  "), "  a");
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    // Quotes inside the text are doubled and one more pair goes around it, so the closing quote of
    // "hi" is followed by the outer one, three in a row.
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", u'"'), "\"say \"\"hi\"\"\"");
    struct Case
    {
        // Text after the closing quote is dropped, a missing closing quote is tolerated, and text
        // that doesn't start with the quote comes back unchanged.
        const char* quoted;
        const char* plain;
    } cases[] = {
        {"'O''Neil'", "O'Neil"}, {"''", ""}, {"'unclosed", "unclosed"}, {"'a' rest", "a"}, {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiDequotedStr(c.quoted, u'\''), c.plain) << c.quoted;
}
