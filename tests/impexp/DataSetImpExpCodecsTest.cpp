// The exporter's and importer's per-column codecs against the general conversions they stand in
// for: every text a codec writes is the general one, every text a codec reads gives the general
// value, and the common forms are the codecs' own (so that the fast paths are taken at all).
#include <QLocale>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

#include "impexp/DataSetImpExpCodecsVo_p.h"
#include "impexp/DataSetImpExpVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"

namespace vorlane::test {
namespace {

using namespace impexp_detail;

// Write gets the start of a fixed buffer and returns the position after its last character, so the
// length is the pointer difference and no terminator is needed. Nothing here checks the 1024
// units, so a writer passed in must stay below them. The QString copies the text before the buffer
// goes out of scope.
template <typename Writer>
QString Written(Writer&& Write)
{
    char16_t text[1024];
    const char16_t* end = Write(text);
    return QString(reinterpret_cast<const QChar*>(text), end - text);
}

//! Doubles of every magnitude, sign and digit count, the same on every run.
std::vector<double> SampleDoubles()
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.5,
                                  2.5,
                                  0.1,
                                  0.125,
                                  1e-4,
                                  1.5e-4,
                                  0.001,
                                  0.00099999,
                                  999999999999999.9,
                                  1e15,
                                  1e16,
                                  123456789012345678.0,
                                  99999.999999999999,
                                  0.000123456789012345,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::min(),
                                  9.5,
                                  0.95,
                                  0.995,
                                  1234.5678,
                                  std::nan(""),
                                  HUGE_VAL,
                                  -HUGE_VAL};
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937_64 random(7);
    for (int i = 0; i < 4000; ++i) {
        // Random bits taken as a double spread over all exponents, subnormals included, which
        // scaled integers would not reach. Patterns that are infinite or NaN are dropped; the list
        // above already holds one of each kind.
        const double bits = std::bit_cast<double>(random());
        if (std::isfinite(bits))
            values.push_back(bits);
        // An integer from -1000000 to 999999 times a power of two from -40 to 39. The conversion
        // to double comes before the subtraction because the generator's type is unsigned and
        // would wrap below zero.
        values.push_back(std::ldexp(double(random() % 2000000) - 1000000, int(random() % 80) - 40));
        // Amounts with at most two decimals, from -10000000.00 to 10000000.00, the kind of number
        // real columns hold.
        values.push_back(double(qint64(random() % 2000000001) - 1000000000) / 100.0);
    }
    return values;
}

TEST(DataSetImpExpCodecs, NumbersAreWrittenAsTheGeneralConversionWritesThem)
{
    TFormatSettings settings = FormatSettings();
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        // Both sides must get the same separator: the codec takes it as an argument, the general
        // conversion from the settings.
        settings.DecimalSeparator = separator;
        for (const double value : SampleDoubles())
            for (const int precision : {0, 1, 2, 7, 15, 17, 18, 25}) {
                // NaN and the infinities pass through here as well, so the codec has to give the
                // general text for them too, at each precision.
                const QString fast = Written(
                    [&](char16_t* At) { return WriteGeneralFloat(At, value, precision, separator); });
                ASSERT_EQ(fast, FloatToStrF(value, ffGeneral, precision, 0, settings))
                    << value << " precision " << precision;
            }
    }
    // The smallest qint64 has no positive counterpart: negating it overflows, so a writer that
    // first drops the sign fails on exactly this value.
    for (const qint64 value : {qint64(0), qint64(7), qint64(-1), qint64(-1000), std::numeric_limits<qint64>::min(),
                               std::numeric_limits<qint64>::max()})
        EXPECT_EQ(Written([&](char16_t* At) { return WriteInteger(At, value); }), IntToStr(value));
}

TEST(DataSetImpExpCodecs, DateFormatPlansWriteWhatFormatDateTimeWrites)
{
    // Ready is what Compile should answer: true when the plan can write the format itself, false
    // when the format is left to FormatDateTime.
    struct Case
    {
        QString Format;
        bool Ready;
    };
    const Case cases[] = {
        {TImportFormatsVo::DefaultDateFormat, true},
        {TImportFormatsVo::DefaultTimeFormat, true},
        {TExportFormatsVo::DefaultDateTimeFormat, true},
        {"d.m.yy h:n:s.z", true},
        {"dd-mm-yyyy hh:mm", true}, // m after h is minutes
        {"hh:nn:ss.zzz 'at' yyyy/mm", true},
        {"yyyy'unclosed", true},
        {"x--yy q", true},
        {"mmm yyyy", false}, // names, am/pm and nested formats stay general
        {"hh:nn ampm", false},
        {"c", false},
        {"ddddd", false},
        {"", false},
    };
    // Values where rounding or range matters. 44197.99999999 lies 0.864 ms before midnight and
    // 44197.999999 lies 86.4 ms before it, so a wrong rounding shows as a changed millisecond or
    // day. 1e10 days is far beyond any four-digit year, and NaN has no date at all; the plan must
    // still agree with the general text.
    const double values[] = {0,           1.5,  -1.25,           44197.999999,    44197.99999999, 2958465.99999999,
                             -693593,     0.75, 36526.000011574, 45000.123456789, 1e10,           -1e10,
                             std::nan("")};
    TFormatSettings settings = FormatSettings();
    for (const QChar separator : {QChar(u'-'), QChar(u'.'), QChar()}) {
        settings.DateSeparator = separator;
        // With no date separator the time separator is cleared too, so the third round covers
        // formats whose separators are null characters.
        settings.TimeSeparator = separator.isNull() ? QChar() : QChar(u':');
        for (const Case& c : cases) {
            TDateTimeFormatPlanVo plan;
            // A format compiled although it should be refused is as much an error as the reverse,
            // so the answer is compared in both directions. The settings are given here and not to
            // Write, so a plan belongs to the separators it was compiled with.
            ASSERT_EQ(plan.Compile(c.Format, settings), c.Ready) << c.Format.toStdString();
            if (!plan.Ready())
                continue;
            for (const double value : values) {
                const QString fast = Written([&](char16_t* At) { return plan.Write(At, value); });
                // Write gets only a start pointer and cannot see the end of the buffer, so
                // MaxLength has to be a true upper bound for each value, out-of-range ones
                // included.
                EXPECT_LE(fast.size(), plan.MaxLength());
                EXPECT_EQ(fast, FormatDateTime(c.Format, value, settings)) << c.Format.toStdString() << " " << value;
            }
        }
    }
}

TEST(DataSetImpExpCodecs, NumberTextsAreReadAsTheGeneralConversionReadsThem)
{
    struct Case
    {
        QString Text;
        bool Plain; //!< the codec reads it itself
    };
    // The pairs around 2147483647 and -2147483648 sit on both sides of the qint32 limits passed
    // below. Blanks, hexadecimal forms and lone signs must be refused, not read in part.
    const Case integers[] = {
        {"0", true},          {"-0", true},          {"+5", true},          {"007", true},
        {"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"-2147483649", false},
        {" 5", false},        {"5 ", false},         {"$10", false},        {"0x1F", false},
        {"", false},          {"-", false},          {"+", false},          {"12a", false},
        {"1.0", false},
    };
    for (const Case& c : integers) {
        qint64 fast = 0;
        const bool plain = ReadPlainInteger(c.Text, std::numeric_limits<qint32>::min(),
                                            std::numeric_limits<qint32>::max(), fast);
        EXPECT_EQ(plain, c.Plain) << c.Text.toStdString();
        int general = 0;
        // A refusal only means that the general conversion has to decide, so the general value is
        // compared just for the texts the codec accepts.
        if (plain) {
            ASSERT_TRUE(TryStrToInt(c.Text, general)) << c.Text.toStdString();
            EXPECT_EQ(fast, general);
        }
    }
    // Eighteen digits are read directly. The nineteen digits of the largest qint64, below, are
    // refused although the value is within the limits.
    qint64 big = 0;
    EXPECT_TRUE(ReadPlainInteger(u"-999999999999999999", std::numeric_limits<qint64>::min(),
                                 std::numeric_limits<qint64>::max(), big));
    EXPECT_EQ(big, StrToInt64(QStringLiteral("-999999999999999999")));
    EXPECT_FALSE(ReadPlainInteger(u"9223372036854775807", std::numeric_limits<qint64>::min(),
                                  std::numeric_limits<qint64>::max(), big)); // left to the general reading

    const Case floats[] = {
        {"1.5", true},  {"-0.25", true}, {"+3", true},       {".5", true},   {"5.", true},     {"1e5", true},
        {"1E-5", true}, {"-0", true},    {"0001.000", true}, {"1e", false},  {"e5", false},    {"1.5.2", false},
        {" 1", false},  {"1 ", false},   {"INF", false},     {"nan", false}, {"1e400", false}, {"1e-400", false},
        {"1,5", false}, {"", false},     {".", false},
    };
    TFormatSettings settings = FormatSettings();
    settings.DecimalSeparator = u'.';
    //! Plain: whether the codec reads the text itself; "read" = whenever the general reading does.
    enum { Refused, Read, AsGeneral };
    // The general settings follow the separator on each call, as the codec takes it as an
    // argument. AsGeneral is for generated texts whose readability is not known beforehand: the
    // general conversion then says whether the codec should accept.
    const auto expectSame = [&](const QString& Text, QChar Separator, int Plain) {
        settings.DecimalSeparator = Separator;
        double fast = 0;
        const bool plain = ReadPlainFloat(Text, Separator, fast);
        double check = 0;
        EXPECT_EQ(plain, Plain == AsGeneral ? TryStrToFloat(Text, check, settings) : Plain == Read)
            << Text.toStdString();
        double general = 0;
        if (plain) {
            ASSERT_TRUE(TryStrToFloat(Text, general, settings)) << Text.toStdString();
            // Comparing bits instead of values tells -0 from 0 and shows an error in the last
            // binary digit.
            EXPECT_EQ(std::bit_cast<quint64>(fast), std::bit_cast<quint64>(general)) << Text.toStdString();
        }
    };
    for (const Case& c : floats)
        expectSame(c.Text, u'.', c.Plain ? Read : Refused);
    expectSame(QStringLiteral("2,75"), u',', Read);
    // Long digit strings take from_chars; short ones and small exponents are computed directly.
    for (const double value : SampleDoubles()) {
        // QString::number writes these as words, not digits.
        if (!std::isfinite(value))
            continue;
        // Seventeen digits identify a double exactly, fewer give a neighbour. Rounding can also
        // leave the range: the largest double, about 1.798e308, becomes 2e+308 with one digit,
        // which is why the expectation is AsGeneral and not Read.
        for (const int digits : {17, 15, 6, 1})
            expectSame(QString::number(value, 'g', digits), u'.', AsGeneral);
        expectSame(QString::number(value, 'e', 12), u'.', AsGeneral);
        // In fixed notation a value such as 1e300 would be a text of some three hundred digits, so
        // only numbers below 1e15 are written this way.
        if (std::fabs(value) < 1e15)
            expectSame(QString::number(value, 'f', 2), u'.', AsGeneral);
    }
    // Texts at the edges of exact arithmetic: 9007199254740993 is 2^53 + 1 and has no double of
    // its own, 1e22 is the last power of ten that a double holds exactly and 1e23 the first that
    // it does not. The long runs of zeros add digits without adding significance.
    for (const char* text : {"0.1", "0.3", "123456789012345", "1234567890123456", "9007199254740993", "1e22", "1e23",
                             "4.35", "0.000000000000000000001", "8.5e-22", "2.5e+22", "000000000000000000001.5"})
        expectSame(QString::fromLatin1(text), u'.', Read);
}

//! The importer's general date-time reading: StrToDateTime, retried with a blank for the "T".
bool GeneralDateTime(const QString& Text, const TFormatSettings& Settings, TDateTime& Value)
{
    if (TryStrToDateTime(Text, Value, Settings))
        return true;
    const qsizetype t = Text.indexOf(u'T', 0, Qt::CaseInsensitive);
    // A "T" at position 0 has no date before it and -1 means there is none, so neither is retried.
    // "2021-03-04T10:11" becomes "2021-03-04 10:11".
    return t > 0 && TryStrToDateTime(Text.left(t) + u' ' + Text.mid(t + 1), Value, Settings);
}

TEST(DataSetImpExpCodecs, DateTextsAreReadAsTheGeneralReadingReadsThem)
{
    const QString texts[] = {
        "2021-03-04",
        "2021-3-4",
        "2021/03/04",
        "2021.03.04",
        "2021-03-04 10:11:12",
        "2021-03-04T10:11",
        "2021-03-04t10:11:12",
        "10:11",
        "10:11:12",
        "0:0:0",
        "25:00",
        "2021-02-30",
        "0000-01-01",
        "0900-01-01",
        "2021-03-04-",
        "2021-03-04 10",
        " 2021-03-04",
        "2021-03-04 ",
        "2021-03-04  10:11",
        "21-03-04",
        "2021-03-04T10:11:12.5",
        "12345678901-01-01",
        "2021-03-04 10:11:12 PM",
        "2021-03/04",
        "10:11 am",
        "2021-03-04T25:00",
        "1899-12-30T00:00:00",
        "9999-12-31 23:59:59",
        "2021-03-04Tx",
    };
    // The importer's settings: its formats over the locale's.
    TImportFormatsVo formats;
    TFormatSettings plain = formats.MakeFormatSettings(FormatSettings());
    TFormatSettings slashes = plain;
    slashes.DateSeparator = u'/';
    TFormatSettings clash = plain; // a time separator that is also the date separator
    clash.DateSeparator = u'.';
    clash.TimeSeparator = u'.';
    // A morning marker that starts with "T" makes the letter ambiguous: it may begin the marker
    // instead of parting date and time.
    TFormatSettings amPm = plain;
    amPm.TimeAMString = QStringLiteral("Tm");
    for (const TFormatSettings* settings : {&plain, &slashes, &clash, &amPm}) {
        TDateTimeTextReaderVo reader;
        // Prepare takes in the settings once, and the reader then serves all texts; other settings
        // need another Prepare.
        reader.Prepare(*settings);
        for (const QString& text : texts) {
            TDateTime fast = 0;
            TDateTime general = 0;
            // Refusing is allowed for any text, so this loop alone would pass with a reader that
            // refuses everything. The last loop of the test rules that out.
            if (!reader.Read(text, fast))
                continue;
            ASSERT_TRUE(GeneralDateTime(text, *settings, general)) << text.toStdString();
            // Exact equality, no tolerance: the reader must combine day and time to the same
            // double as the general reading.
            EXPECT_EQ(fast, general) << text.toStdString();
        }
    }
    // The forms the exporter writes are read without the general scanner.
    TDateTimeTextReaderVo reader;
    reader.Prepare(plain);
    TDateTime value = 0;
    for (const char16_t* text : {u"2021-03-04", u"2021-03-04T10:11:12", u"10:11:12", u"2021-03-04 10:11"})
        EXPECT_TRUE(reader.Read(text, value)) << QString::fromUtf16(text).toStdString();
}

} // namespace
} // namespace vorlane::test
