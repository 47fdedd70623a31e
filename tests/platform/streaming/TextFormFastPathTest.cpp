// The text form's shortcuts against what they stand in for: float spellings against the
// general shortest-digits algorithm, float and integer texts against std::from_chars, the
// in-place scanner of ASCII input against the decoded path, values decoded in place against
// the reader's checked reads.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// ---- helpers ----

//! A one-object binary stream "object T" with one property P written by Value.
QByteArray ObjectWith(const std::function<void(TWriter&)>& Value)
{
    TMemoryStream s;
    TWriter w(&s);
    w.WriteSignature();
    w.WriteStr(QStringLiteral("T"));
    w.WriteStr(QString());
    w.WriteStr(QStringLiteral("P"));
    Value(w);
    w.WriteListEnd();
    w.WriteListEnd();
    return s.ToBytes();
}

//! The reader positioned at the value of P in the binary form of "object T P = <Text> end".
struct TValueOf
{
    explicit TValueOf(const QByteArray& ValueText)
        : Bytes(ObjectTextToBinary("object T\n  P = " + ValueText + "\nend\n")), Stream(Bytes), Reader(&Stream)
    {
        Reader.ReadSignature();
        Reader.ReadStr();
        Reader.ReadStr();
        Reader.ReadStr();
    }
    QByteArray Bytes;
    TBytesStream Stream;
    TReader Reader;
};

// The significant digits of a decimal text: "302.700000000000000000" → "3027",
// "1.250000000000000000E-7" → "125".
std::string SignificantDigits(const std::string& Text)
{
    std::string digits;
    for (char c : Text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '0' && c <= '9')
            digits += c;
    }
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return "0";
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// ---- float spellings ----

TEST(TextFormFloats, KnownSpellings)
{
    const struct
    {
        double Value;
        const char* Text;
    } cases[] = {
        {302.7, "302.700000000000000000"},
        {-0.5, "-0.500000000000000000"},
        {1e-5, "0.000010000000000000"},
        {1e-6, "1.000000000000000000E-6"},
        {123456.123456789, "123456.123456789000000000"},
        {1234567.123456789, "1234567.123456789000000000"},
        {1125899.906842624, "1125899.906842624000000000"}, // 2^50 / 10^9: the edge of the short path
        {999999999999999.88, "999999999999999.900000000000000000"},
        {9999999999.9999981, "9999999999.999998000000000000"},
        {0.999999999, "0.999999999000000000"},
        {9.9999999999999982, "9.999999999999998000"},
        {1e15, "1.000000000000000000E+15"},
        {1e14, "100000000000000.000000000000000000"},
        {4.35, "4.350000000000000000"},
        {1.005, "1.005000000000000000"},
        {37990.0, "37990.000000000000000000"},
        {-0.0, "-0.000000000000000000"},
        {4.9406564584124654e-324, "5.000000000000000000E-324"},
        {1.7976931348623157e308, "1.797693134862315700E+308"},
        {0.30000000000000004, "0.300000000000000040"},
        {1e23, "1.000000000000000000E+23"},
        {0.000123456789, "0.000123456789000000"},
        {666666666.66666663, "666666666.666666600000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.Value), QString::fromLatin1(c.Text)) << c.Value;
}

TEST(TextFormFloats, DoublesSpellTheirShortestDigits)
{
    // Short decimals (the scaled shortcut) and their neighbours, values near powers of ten and
    // random bit patterns (the general algorithm): the text reads back as the value, with as
    // many significant digits as std::to_chars's shortest form.
    std::mt19937_64 rng(20240601);
    const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e12, 1e15};
    int checked = 0;
    for (int i = 0; i < 60000; ++i) {
        double v = 0;
        switch (i % 4) {
        case 0: v = double(rng() % 100000000) / powers[rng() % 13]; break;
        case 1: v = std::nextafter(double(rng() % 1000000) / powers[rng() % 10], i % 8 == 1 ? 1e300 : -1e300); break;
        case 2: v = powers[rng() % 13] * (1 - 1e-9 * double(rng() % 3)); break;
        default: {
            const quint64 bits = rng();
            std::memcpy(&v, &bits, 8);
        }
        }
        if (!std::isfinite(v))
            continue;
        if (rng() % 2)
            v = -v;
        const std::string text = FloatToText(v).toStdString();
        double back = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_TRUE(parsed.ec == std::errc() || std::fpclassify(v) == FP_SUBNORMAL) << text;
        if (parsed.ec == std::errc()) {
            ASSERT_EQ(back, v) << text;
        }
        char shortest[64];
        const auto r = std::to_chars(shortest, shortest + sizeof(shortest), v, std::chars_format::scientific);
        ASSERT_EQ(SignificantDigits(text), SignificantDigits(std::string(shortest, r.ptr))) << text;
        ++checked;
    }
    EXPECT_GT(checked, 50000);
}

// ---- float and integer texts ----

template <typename T>
T FromChars(const std::string& Text)
{
    T value = 0;
    const char* begin = Text.data();
    if (*begin == '+')
        ++begin;
    std::from_chars(begin, Text.data() + Text.size(), value);
    return value;
}

template <typename T>
bool SameBits(T A, T B)
{
    return std::memcmp(&A, &B, sizeof(T) == 16 ? 10 : sizeof(T)) == 0;
}

TEST(TextFormFloats, TextsReadAsTheCorrectlyRoundedValue)
{
    // Short mantissas take the exact shortcut, the rest the general parse: both must give what
    // std::from_chars gives for the float, date (double) and extended kinds.
    const char* texts[] = {"302.700000000000000000", "0.100000000000000000", "37990.000000000000000000", "-0.5", "+2.5",
                           "1.5E-3", "1e22", "1e27", "1e28", "123456789012345678", "1234567890123456789",
                           "12345678901234567890.0", "0.000000000000000000000000001", "9007199254740993",
                           "9007199254740993.0", "3.0000000000000000000000001", "-0.000000000000000000",
                           "1000000000000000000000000.0", "4.9406564584124654E-324", "1.7976931348623157E308",
                           "0.333333333333333314829616256247390992939472198486328125", "16777217", "0.1E-5",
                           // beyond the powers of ten the float kinds hold exactly
                           "7e28", "123456789e28", "1234567890123456789e-28", "3e11", "16777215e11", "12345e-11",
                           "9876543e-23", "987654321e23"};
    for (const char* t : texts) {
        const std::string text(t);
        {
            TValueOf v{QByteArray(t)};
            EXPECT_TRUE(SameBits(v.Reader.ReadExtended(), FromChars<long double>(text))) << t;
        }
        if (std::fabs(FromChars<double>(text)) < 1e38 && std::fabs(FromChars<double>(text)) > 1e-38) {
            TValueOf v(QByteArray(t) + 's');
            EXPECT_TRUE(SameBits(v.Reader.ReadSingle(), FromChars<float>(text))) << t << "s";
        }
        if (std::fabs(FromChars<double>(text)) > 1e-300) {
            TValueOf v(QByteArray(t) + 'd');
            EXPECT_TRUE(SameBits(double(v.Reader.ReadDate()), FromChars<double>(text))) << t << "d";
        }
    }
}

TEST(TextFormFloats, LongTextsInAnUnterminatedInput)
{
    // Texts the exact shortcut cannot take are parsed in full; the input need not end in a
    // terminator (raw data of a buffer of exactly the text's size).
    const std::string text = "object T\n  P = 0.333333333333333314829616256247390992939472198486328125\n"
                             "  Q = 123456789012345678901234567890E-5d\n  R = 1.0000000000000000000000001s\nend\n";
    const std::vector<char> exact(text.begin(), text.end());
    const QByteArray binary = ObjectTextToBinary(QByteArray::fromRawData(exact.data(), qsizetype(exact.size())));
    EXPECT_EQ(binary, ObjectTextToBinary(QByteArray::fromStdString(text)));
    EXPECT_EQ(
        ObjectBinaryToText(binary),
        "object T\n  P = 0.333333333333333300\n  Q = 1.234567890123456800E+24d\n  R = 1.000000000000000000s\nend\n");
}

TEST(TextFormIntegers, RangeLeadingZerosAndHex)
{
    const struct
    {
        const char* Text;
        qint64 Value;
    } values[] = {
        {"0", 0},
        {"-0", 0},
        {"+5", 5},
        {"007", 7},
        {"0000000000000000000000000042", 42},
        {"999999999999999999", Q_INT64_C(999999999999999999)},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"$FF", 255},
        {"$0000000000000000001", 1},
        {"$FFFFFFFFFFFFFFFF", -1},
    };
    for (const auto& c : values) {
        TValueOf v{QByteArray(c.Text)};
        EXPECT_EQ(v.Reader.ReadInt64(), c.Value) << c.Text;
    }
    for (const char* bad :
         {"9223372036854775808", "-9223372036854775809", "99999999999999999999", "$10000000000000000"})
        EXPECT_EQ(ErrorMessageOf([&] { ObjectTextToBinary(QByteArray("object T\n  P = ") + bad + "\nend\n"); }),
                  QStringLiteral("Number expected on line 2"))
            << bad;
}

// ---- input encodings ----

TEST(TextFormInput, EncodingsAndLineEndsGiveTheSameBinary)
{
    // The ASCII text is scanned in place, the others after decoding: all read alike.
    const QByteArray ascii = "object T\n  P = 'caf'#233' '#8364\n  Q = 1.5\nend\n";
    const QByteArray variants[] = {
        "object T\n  P = 'caf\xC3\xA9 \xE2\x82\xAC'\n  Q = 1.5\nend\n", // UTF-8
        "\xEF\xBB\xBF"
        "object T\r\n  P = 'caf\xC3\xA9 '#8364\r\n  Q = 1.5\r\nend\r\n", // BOM, CR LF
        "object T\n  P = 'caf\xE9 '#8364\n  Q = 1.5\nend\n",             // Latin-1
        "\xEF\xBB\xBF"
        "object T\n  P = 'caf'#233' '#8364\n  Q = 1.5\nend\n", // BOM, ASCII
    };
    const QByteArray expected = ObjectTextToBinary(ascii);
    for (const QByteArray& v : variants)
        EXPECT_EQ(ObjectTextToBinary(v), expected) << v.toStdString();
}

TEST(TextFormInput, ErrorsNameTheSameLineWhateverTheEncoding)
{
    const struct
    {
        QByteArray Text;
        const char* Error;
    } cases[] = {
        {"object T\n  S = 'x'\n  P = 12abc\nend\n", "Number expected on line 3"},
        {"object T\n  S = 'x'\n\n  P = 'open\nend\n", "Invalid string constant on line 4"},
        {"object T\n  S = 'x'\n  P = {0A0\n  }\nend\n", "Invalid binary value on line 3"},
        {"object T\n  S = 'x'\n  P = #1114112\nend\n", "Invalid string constant on line 3"},
        {"object T\n  S = 'x'\n  P 1\nend\n", "'=' expected on line 3"},
    };
    for (const auto& c : cases) {
        QByteArray utf8 = c.Text;
        utf8.replace("'x'", "'\xC3\xA9'");
        for (const QByteArray& text : {c.Text, utf8})
            EXPECT_EQ(ErrorMessageOf([&] { ObjectTextToBinary(text); }), QString::fromLatin1(c.Error))
                << text.toStdString();
    }
}

// ---- values decoded in place ----

TEST(TextFormStrings, QuotesControlCharactersAndLineSplits)
{
    const struct
    {
        QString Value;
        const char* Text;
    } cases[] = {
        {QString(70, QLatin1Char('a')).replace(7, 1, QLatin1Char('\'')),
         "    'aaaaaaa''aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' +\n    'aaaaaa'"},
        {QString(70, QLatin1Char('b')).replace(63, 1, QLatin1Char('\'')),
         "    'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb''' +\n    'bbbbbb'"},
        {QString(64, QLatin1Char('c')), "'cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc'"},
        {QString(65, QLatin1Char('d')).replace(8, 1, QLatin1Char('\t')),
         "    'dddddddd'#9'ddddddddddddddddddddddddddddddddddddddddddddddddddddddd' +\n    'd'"},
        {QStringLiteral("x'y'z'\x7f ~"), "'x''y''z'''#127' ~'"},
        {QString(130, QLatin1Char('e')).replace(64, 1, QChar(0xe9)),
         "    'eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee' +\n"
         "    #233'eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee' +\n    'ee'"},
    };
    for (const auto& c : cases) {
        const QByteArray text = ObjectBinaryToText(ObjectWith([&](TWriter& w) { w.WriteString(c.Value); }));
        const QByteArray value = text.mid(text.indexOf(" = ") + 3).chopped(5); // "\nend\n"
        EXPECT_EQ(value.trimmed(), QByteArray(c.Text).trimmed()) << c.Text;
        TValueOf back(value);
        EXPECT_EQ(back.Reader.ReadString(), c.Value);
    }
}

TEST(TextFormValues, CutsInsideAnyValueAreTheReadersErrors)
{
    // Every value kind decoded in place, then the checked kinds; a stream cut anywhere after the
    // signature fails as the reader fails there, whether or not the value was decoded in place.
    const QByteArray binary = ObjectWith([](TWriter& w) {
        w.WriteListBegin();
        for (qint64 v : {Q_INT64_C(-5), Q_INT64_C(300), Q_INT64_C(70000), Q_INT64_C(-9000000000)})
            w.WriteInteger(v);
        w.WriteDouble(302.7);
        w.WriteDate(37990);
        w.WriteFloat(0.1L);
        w.WriteString(QStringLiteral("plain text"));
        w.WriteWideString(QStringLiteral("wide \u00e9"));
        w.WriteBoolean(true);
        w.WriteValue(vaNil);
        w.WriteSingle(1.5f);
        w.WriteCurrency(Currency::FromRaw(12345));
        w.WriteUTF8Str(QStringLiteral("utf"));
        w.WriteListEnd();
    });
    EXPECT_EQ(ObjectBinaryToText(binary),
              "object T\n  P = (\n    -5\n    300\n    70000\n    -9000000000\n    302.700000000000000000\n"
              "    37990.000000000000000000d\n    0.100000000000000000\n    'plain text'\n    'wide '#233\n"
              "    True\n    nil\n    1.500000000000000000s\n    1.2345c\n    'utf')\nend\n");
    for (qsizetype n = 4; n < binary.size(); ++n) {
        TBytesStream input(binary.left(n));
        TBytesStream output;
        EXPECT_EQ(ErrorMessageOf([&] { ObjectBinaryToText(&input, &output); }), QStringLiteral("Stream read error"))
            << n;
        EXPECT_EQ(output.Size(), 0) << n;
    }
    // A wide string whose length is negative or past the end is the reader's to refuse.
    for (qint32 length : {-1, 1000}) {
        QByteArray bad = ObjectWith([](TWriter& w) { w.WriteWideString(QStringLiteral("ab")); });
        const qsizetype at = bad.indexOf(char(vaWString)) + 1;
        std::memcpy(bad.data() + at, &length, 4);
        EXPECT_EQ(ErrorMessageOf([&] { ObjectBinaryToText(bad); }), QStringLiteral("Stream read error")) << length;
    }
}

} // namespace
