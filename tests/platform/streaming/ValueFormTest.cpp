// Value encodings of the binary form and their spelling in the text form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/Variant.h"
#include "platform/streaming/Extended.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Checks the binary value encodings against fixed bytes and the text form against fixed strings,
// then checks that values survive the way back. A TWriter fills a memory stream and a TReader on
// the same stream reads it, so the position must return to 0 between the two. The text tests take
// a whole object through ObjectBinaryToText and ObjectTextToBinary, which need the signature,
// class name and object name before the properties. Ext gives the ten extended bytes as hex in
// stored order, so an encoding can be compared as a string.
QByteArray Ext(long double v)
{
    quint8 b[10];
    LongDoubleToExtended(v, b);
    return QByteArray(reinterpret_cast<const char*>(b), 10).toHex();
}

// The mantissa's eight bytes come first, low byte first, then two bytes of sign and exponent. For
// -2.5 the mantissa is A000000000000000 and the exponent 4000 with the sign bit set, C000, stored
// as 00c0. The smallest double denormal, 2^-1074, is a normal number here: 16383 - 1074 = 15309 =
// 3BCD, stored as cd3b.
TEST(ExtendedTest, KnownEncodings)
{
    const struct
    {
        long double Value;
        const char* Hex;
    } cases[] = {
        {1.0L, "0000000000000080ff3f"},
        {-2.5L, "00000000000000a000c0"},
        {0.0L, "00000000000000000000"},
        {-0.0L, "00000000000000000080"},
        {std::numeric_limits<long double>::infinity(), "0000000000000080ff7f"},
        {-std::numeric_limits<long double>::infinity(), "0000000000000080ffff"},
        {std::numeric_limits<long double>::quiet_NaN(), "00000000000000c0ff7f"},
        {std::numeric_limits<double>::denorm_min(), "0000000000000080cd3b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ext(c.Value), QByteArray(c.Hex)) << double(c.Value);
}

TEST(ExtendedTest, RoundTripsDoublesAndExtendeds)
{
    // 1e4000 and 3.6e-4940 lie outside the range of double, so a conversion that passes through
    // double would turn them into infinity and zero and fail here.
    for (long double v : {0.1L, 1.0L / 3.0L, -1e300L, 1e-310L, 123456789.125L, 1e4000L, 3.6e-4940L}) {
        quint8 b[10];
        LongDoubleToExtended(v, b);
        EXPECT_EQ(ExtendedToLongDouble(b), v);
    }
    quint8 b[10];
    LongDoubleToExtended(std::numeric_limits<long double>::quiet_NaN(), b);
    // NaN compares unequal even to itself, so it can't join the equality loop above.
    EXPECT_TRUE(std::isnan(ExtendedToLongDouble(b)));
    quint8 denormal[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}; // the smallest extended denormal
    EXPECT_GT(ExtendedToLongDouble(denormal), 0.0L);
}

// Values sit at the edges where the kind changes: -128 still fits one byte, 128 needs two, -32769
// needs four and 2^32 needs eight. The lengths are passed explicitly because the expected bytes
// contain zeros, at which a plain C string would end.
TEST(ValueFormTest, IntegersTakeTheSmallestKind)
{
    const struct
    {
        qint64 Value;
        QByteArray Bytes;
    } cases[] = {
        {0, QByteArray("\x02\x00", 2)},
        {-128, QByteArray("\x02\x80", 2)},
        {128, QByteArray("\x03\x80\x00", 3)},
        {-32769, QByteArray("\x04\xFF\x7F\xFF\xFF", 5)},
        {Q_INT64_C(4294967296), QByteArray("\x13\x00\x00\x00\x00\x01\x00\x00\x00", 9)},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        TWriter w(&s);
        w.WriteInteger(c.Value);
        EXPECT_EQ(s.ToBytes(), c.Bytes) << c.Value;
        s.SetPosition(0);
        TReader r(&s);
        EXPECT_EQ(r.ReadInt64(), c.Value);
    }
}

// The kind depends on both length and content: 300 Latin letters move from vaString to vaLString,
// and an accented letter selects vaWString. A null QString is written as an empty vaString and
// still compares equal, since Qt treats null and empty strings as equal.
TEST(ValueFormTest, StringsChooseTheirKindAndReadBack)
{
    const struct
    {
        QString Value;
        TValueType Kind;
    } cases[] = {
        {QStringLiteral("abc"), vaString},
        {QString(300, QLatin1Char('a')), vaLString},
        {QStringLiteral("\u00e9t\u00e9"), vaWString},
        {QString(), vaString},
    };
    for (const auto& c : cases) {
        TMemoryStream s;
        TWriter w(&s);
        w.WriteString(c.Value);
        s.SetPosition(0);
        TReader r(&s);
        // NextValue must only peek at the kind, because ReadString needs it again to choose how to
        // read the characters.
        EXPECT_EQ(r.NextValue(), c.Kind);
        EXPECT_EQ(r.ReadString(), c.Value);
    }
}

TEST(ValueFormTest, VariantsRoundTrip)
{
    const Variant values[] = {Variant(),
                              Variant::Null(),
                              Variant(7),
                              Variant(Q_INT64_C(-9000000000)),
                              Variant(2.75),
                              Variant(1.5f),
                              Variant(Currency::FromRaw(-15)),
                              Variant::FromDateTime(44000.5),
                              Variant(QStringLiteral("text \u4e2d")),
                              Variant(true),
                              Variant(QByteArray("\x01\x02", 2)),
                              VarArrayOf({Variant(1), Variant(QStringLiteral("a")), Variant::Null()})};
    int index = 0;
    for (const Variant& v : values) {
        TMemoryStream s;
        TWriter w(&s);
        w.WriteVariant(v);
        s.SetPosition(0);
        TReader r(&s);
        const Variant back = r.ReadVariant();
        // Empty and null are checked apart from equality, so that one coming back as the other is
        // reported by itself.
        EXPECT_EQ(back.IsEmpty(), v.IsEmpty());
        EXPECT_EQ(back.IsNull(), v.IsNull());
        if (v.IsArray() && !v.IsBytes()) {
            // The count is asserted before the loop because the loop indexes back with v's bounds.
            // A mismatch leaves the whole test, so later values are not tried.
            ASSERT_EQ(back.ArrayCount(), v.ArrayCount());
            for (int i = v.ArrayLowBound(); i <= v.ArrayHighBound(); ++i)
                EXPECT_TRUE(back.ArrayElement(i) == v.ArrayElement(i)) << index << "/" << i;
        } else {
            EXPECT_TRUE(back == v) << index;
        }
        ++index;
    }
}

TEST(ValueFormTest, FloatTexts)
{
    const struct
    {
        long double Value;
        const char* Text;
    } cases[] = {
        {1.5L, "1.500000000000000000"},        {(long double)0.1, "0.100000000000000000"},
        {0.1L, "0.100000000000000000"},        {(long double)(1.0 / 3.0), "0.333333333333333300"},
        {-0.00012L, "-0.000120000000000000"},  {1e20L, "1.000000000000000000E+20"},
        {1.25e-7L, "1.250000000000000000E-7"}, {123456789012345.0L, "123456789012345.000000000000000000"},
        {0.0L, "0.000000000000000000"},        {std::numeric_limits<long double>::infinity(), "INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.Value), QString::fromLatin1(c.Text)) << double(c.Value);
}

TEST(ValueFormTest, ExtremeFloatsSurviveTheirText)
{
    // Extended values keep every bit; a value that came from a double keeps the double's bits
    // (its text is the double's shortest spelling).
    for (long double v : {3.6e-4940L, 1e-4950L, (long double)std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<long double>::max(), -std::numeric_limits<long double>::min()}) {
        // True when narrowing to double loses nothing. Of these values only the double denormal
        // passes; the others become zero or infinity as doubles.
        const bool fromDouble = static_cast<long double>(double(v)) == v;
        TMemoryStream s;
        TWriter w(&s);
        w.WriteSignature();
        w.WriteStr(QStringLiteral("T"));
        w.WriteStr(QString());
        w.WriteStr(QStringLiteral("X"));
        w.WriteFloat(v);
        // Two ends are needed: the first closes the property list, the second the list of child
        // objects.
        w.WriteListEnd();
        w.WriteListEnd();
        const QByteArray text = ObjectBinaryToText(s.ToBytes());
        TBytesStream back(ObjectTextToBinary(text));
        TReader r(&back);
        r.ReadSignature();
        r.ReadStr();
        r.ReadStr();
        r.ReadStr();
        // The shortest text of the double denormal need not name the same extended value: 5e-324
        // parsed as extended is not exactly 2^-1074. Narrowing both sides removes that difference.
        if (fromDouble)
            EXPECT_EQ(double(r.ReadExtended()), double(v)) << text.toStdString();
        else
            EXPECT_EQ(r.ReadExtended(), v) << text.toStdString();
    }
}

TEST(ValueFormTest, EveryValueKindSurvivesTextAndBack)
{
    TMemoryStream s;
    TWriter w(&s);
    w.WriteSignature();
    w.WriteStr(QStringLiteral("TThing"));
    w.WriteStr(QStringLiteral("T"));
    const auto prop = [&](const char* name) { w.WriteStr(QString::fromLatin1(name)); };
    prop("I8");
    w.WriteInteger(-5);
    prop("I64");
    w.WriteInteger(Q_INT64_C(-9000000000));
    prop("Ext");
    w.WriteFloat(0.1L);
    prop("Dbl");
    w.WriteDouble(2.5);
    prop("Sgl");
    w.WriteSingle(0.1f);
    prop("Cur");
    w.WriteCurrency(Currency::FromRaw(-1));
    prop("Dat");
    w.WriteDate(45000.75);
    prop("Str");
    w.WriteString(QStringLiteral("a'b\tc"));
    prop("Wide");
    w.WriteWideString(QStringLiteral("\U0001F600"));
    prop("Utf");
    w.WriteUTF8Str(QStringLiteral("x"));
    prop("Id");
    w.WriteIdent(QStringLiteral("Some.Path"));
    prop("F");
    w.WriteBoolean(false);
    prop("N");
    w.WriteValue(vaNil);
    prop("Nul");
    w.WriteValue(vaNull);
    prop("Bin");
    w.WriteBinary(QByteArray(40, '\x5A'));
    prop("Set");
    w.WriteSet({QStringLiteral("a"), QStringLiteral("b")});
    prop("Empty");
    w.WriteSet({});
    prop("List");
    w.WriteListBegin();
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteInteger(1);
    w.WriteListEnd();
    prop("Coll");
    w.WriteValue(vaCollection);
    w.WriteInteger(3);
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteListEnd();
    prop("Nan");
    w.WriteFloat(std::numeric_limits<long double>::quiet_NaN());
    w.WriteListEnd();
    w.WriteListEnd();
    const QByteArray text = ObjectBinaryToText(s.ToBytes());
    const QByteArray expected = "object T: TThing\n"
                                "  I8 = -5\n"
                                "  I64 = -9000000000\n"
                                "  Ext = 0.100000000000000000\n"
                                "  Dbl = 2.500000000000000000\n"
                                "  Sgl = 0.100000000000000000s\n"
                                "  Cur = -0.0001c\n"
                                "  Dat = 45000.750000000000000000d\n"
                                "  Str = 'a''b'#9'c'\n"
                                "  Wide = #55357#56832\n"
                                "  Utf = 'x'\n"
                                "  Id = Some.Path\n"
                                "  F = False\n"
                                "  N = nil\n"
                                "  Nul = Null\n"
                                "  Bin = {\n"
                                "    5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A\n"
                                "    5A5A5A5A5A5A5A5A}\n"
                                "  Set = [a, b]\n"
                                "  Empty = []\n"
                                "  List = (\n"
                                "    ()\n"
                                "    1)\n"
                                "  Coll = <\n"
                                "    item [3]\n"
                                "    end>\n"
                                "  Nan = NAN\n"
                                "end\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(text)), text);
}

} // namespace
