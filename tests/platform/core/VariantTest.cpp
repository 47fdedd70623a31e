/*
 * Pins down the value behaviour of Variant: which kind each constructor gives, how copies and
 * moves share or hand over storage, and what each conversion returns or raises. Most tests walk a
 * table of cases in which a row holds a value and its expected result. The storage tests watch
 * reference counts from outside, by asking the original QString or QByteArray whether it is the
 * only owner of its block again. The failure tests compare whole messages, so the wording and the
 * type names in them are part of the contract.
 */
#include "platform/core/Variant.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace vorlane;

namespace {

QString VariantErrorOf(const std::function<void()>& f)
{
    return ErrorMessageOf<EVariantError>(f);
}

} // namespace

TEST(Variant, StaysSmall)
{
    // Bounds the object itself and not the strings or arrays it refers to, since sizeof does not
    // count separate blocks.
    EXPECT_LE(sizeof(Variant), 16u);
}

TEST(Variant, KindOfEachConstructor)
{
    // The casts and suffixes choose the constructor overload: 5 is an int and gives varInteger, 5u
    // gives varLongWord and short(5) gives varSmallint. Dropping a cast would silently test
    // another kind.
    struct Case
    {
        Variant value;
        TVarType type;
        QString name;
    } cases[] = {
        {Variant(), varEmpty, "Empty"},
        {Variant::Null(), varNull, "Null"},
        {Variant(true), varBoolean, "Boolean"},
        {Variant(static_cast<signed char>(-5)), varShortInt, "ShortInt"},
        {Variant(static_cast<unsigned char>(5)), varByte, "Byte"},
        {Variant(short(5)), varSmallint, "Smallint"},
        {Variant(static_cast<unsigned short>(5)), varWord, "Word"},
        {Variant(5), varInteger, "Integer"},
        {Variant(5u), varLongWord, "LongWord"},
        {Variant(qint64(5)), varInt64, "Int64"},
        {Variant(quint64(5)), varUInt64, "UInt64"},
        {Variant(1.5f), varSingle, "Single"},
        {Variant(1.5), varDouble, "Double"},
        {Variant(Currency(2)), varCurrency, "Currency"},
        {Variant::FromDateTime(1.5), varDate, "Date"},
        {Variant(QStringLiteral("a")), varUString, "UnicodeString"},
        {Variant("a"), varUString, "UnicodeString"},
        {Variant::FromString("a", varString), varString, "String"},
        {Variant::FromString("a", varOleStr), varOleStr, "OleStr"},
        {Variant(QByteArray("ab")), varBytes, "Array Byte"},
        {Variant(StrToBcd("1.5")), varFMTBcd, "FMTBcd"},
        {Variant(TSQLTimeStamp{2024, 1, 1, 0, 0, 0, 0}), varSQLTimeStamp, "SQLTimeStamp"},
        {Variant(TSQLTimeStampOffset{}), varSQLTimeStampOffset, "SQLTimeStampOffset"},
        {Variant::FromError(5), varError, "Error"},
        {VarArrayOf({1, 2}), varArray | varVariant, "Array Variant"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.VarType(), c.type) << c.name.toStdString();
        EXPECT_EQ(VarTypeAsText(c.value.VarType()), c.name);
    }
    EXPECT_TRUE(Variant().IsEmpty());
    EXPECT_FALSE(Variant().IsNull());
    EXPECT_FALSE(Variant::Null().IsEmpty());
    EXPECT_TRUE(Variant(true).IsOrdinal());
    EXPECT_TRUE(Variant(StrToBcd("1")).IsNumeric());
    // IsNumeric goes by the kind and not by the content: a string of digits can be read as a
    // number but is no numeric variant.
    EXPECT_FALSE(Variant("1").IsNumeric());
}

TEST(Variant, StringsShareTheirCharacters)
{
    QString text = QStringLiteral("shared text").repeated(3);
    // Makes text the sole owner of a block, so the address checks below compare real shared
    // storage. They use constData because a non-const data() detaches a shared string, which would
    // change the address.
    text.detach();
    const Variant v(text);
    EXPECT_EQ(v.AsString().constData(), text.constData());
    Variant copy = v;
    EXPECT_EQ(static_cast<const void*>(copy.StringView().data()), static_cast<const void*>(text.constData()));

    // Writing to a read-out copy leaves the variant alone.
    QString out = copy.AsString();
    // The non-const operator[] detaches out before writing, because its block is still shared with
    // text and the variants.
    out[0] = QLatin1Char('X');
    EXPECT_EQ(copy.AsString(), text);

    // The variant keeps the characters alive after the QString is gone.
    text = QString();
    EXPECT_EQ(v.AsString(), QStringLiteral("shared text").repeated(3));

    // A string that starts inside its block, and a literal with no block of its own.
    QString tail = QStringLiteral("0123456789abcdef");
    tail.detach();
    // On an unshared string, removing from the front can just advance the data pointer, which
    // leaves "abcdef" ten characters into the block. The variant must keep that offset and the
    // length of 6, not start at the block's beginning.
    tail.remove(0, 10);
    EXPECT_EQ(Variant(tail).AsString(), "abcdef");
    EXPECT_EQ(Variant(QStringLiteral("literal")).AsString(), "literal");
    EXPECT_EQ(Variant(QString()).AsString(), QString());
    // A null QString still gives a string variant; it does not turn into Empty or Null.
    EXPECT_TRUE(Variant(QString()).IsStr());
}

TEST(Variant, CopyMoveAndAssignKeepValuesIntact)
{
    std::vector<Variant> values = {Variant("alpha"),
                                   Variant(QByteArray("\x01\x02", 2)),
                                   Variant(StrToBcd("-1.25")),
                                   VarArrayOf({Variant("x"), 2}),
                                   Variant(3.5),
                                   Variant::Null()};
    std::vector<Variant> copies = values;
    std::vector<Variant> moved;
    // The copies share storage with values, so moving them must hand over their references without
    // adding or dropping one.
    for (auto& v : copies)
        moved.push_back(std::move(v));
    // A moved-from variant is Empty and not merely in some valid state, which callers may rely on.
    for (const auto& v : copies)
        EXPECT_TRUE(v.IsEmpty());
    // Self-assignment must not release the string before taking it again. The next two lines
    // replace one kind by another and then overwrite the source, which must not disturb the
    // element that was just assigned.
    values[0] = values[0];
    values[1] = values[2];
    values[2] = Variant("replaced");
    // With the originals destroyed and the copies emptied, the reads below depend on the
    // references held by moved alone.
    values.clear();
    EXPECT_EQ(moved[0].AsString(), "alpha");
    EXPECT_EQ(moved[1].AsBytes(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(BcdToStr(moved[2].AsBcd()), "-1.25");
    EXPECT_EQ(moved[3].ArrayElement(0).AsString(), "x");
    EXPECT_TRUE(moved[5].IsNull());
    Variant a("a"), b(7);
    swap(a, b);
    EXPECT_EQ(a.AsInteger(), 7);
    EXPECT_EQ(b.AsString(), "a");
    b.Clear();
    EXPECT_TRUE(b.IsEmpty());
}

TEST(Variant, InlineKindsCopyAsTheyAre)
{
    // Every kind that lives in the 16 bytes, each copied, assigned over a string and moved.
    const Variant values[] = {Variant(),
                              Variant::Null(),
                              Variant(true),
                              Variant(static_cast<signed char>(-5)),
                              Variant(static_cast<unsigned char>(200)),
                              Variant(short(-300)),
                              Variant(static_cast<unsigned short>(60000)),
                              Variant(-7),
                              Variant(4000000000u),
                              Variant(qint64(-1) << 40),
                              Variant(~quint64(0)),
                              Variant(1.25f),
                              Variant(-2.5),
                              Variant(Currency::FromRaw(-123456)),
                              Variant::FromDateTime(45000.75),
                              Variant::FromError(-3),
                              Variant(StrToBcd("-123.45")),
                              Variant(TSQLTimeStamp{2024, 2, 29, 23, 59, 58, 999}),
                              Variant(TSQLTimeStampOffset{2024, 1, 2, 3, 4, 5, 6, -9, -30})};
    // text stays the outside witness for the whole loop: it is detached exactly when no variant
    // refers to its block.
    QString text = QStringLiteral("held by the target").repeated(2);
    text.detach();
    for (const Variant& v : values) {
        const QString expected = VarDebugText(v);
        const Variant copy(v);
        // The target starts out with a reference to the string's block. Assigning an inline value
        // over it must release that reference first, because the new content takes the place of
        // the pointer and the block would otherwise leak.
        Variant assigned(text);
        assigned = v;
        EXPECT_TRUE(text.isDetached()) << expected.toStdString(); // the string's reference went
        Variant source(v);
        const Variant moved(std::move(source));
        // Repeats the check for move assignment, which also has to drop the target's old string.
        // The source, assigned, already holds the inline value at this point.
        Variant moveAssigned(text);
        moveAssigned = std::move(assigned);
        // The cast gives all three pointers the same type; without it the element type of the
        // braced list could not be deduced.
        for (const Variant* out : {&copy, &moved, static_cast<const Variant*>(&moveAssigned)}) {
            EXPECT_EQ(out->VarType(), v.VarType()) << expected.toStdString();
            EXPECT_EQ(VarDebugText(*out), expected);
        }
        EXPECT_TRUE(source.IsEmpty());
        EXPECT_TRUE(assigned.IsEmpty());
    }
    // The loop has ended, so the references dropped by the move assignments are checked here too.
    EXPECT_TRUE(text.isDetached());
}

TEST(Variant, SharedKindsCountEveryCopy)
{
    // The container keeps its block to itself again exactly when the last variant is gone.
    for (TVarType kind : {varUString, varString, varOleStr}) {
        QString text = QStringLiteral("counted").repeated(3);
        text.detach();
        {
            // Owners of the block, counting text: v makes 2, copy 3 and assigned 4. The
            // self-assignment and the move out of copy leave 4, moving assigned over moved gives
            // 3, other makes 4 again, and its assignment from v swaps one reference for another.
            // Clearing v leaves text, moved and other, and the end of the block leaves text alone.
            Variant v = Variant::FromString(text, kind);
            EXPECT_FALSE(text.isDetached());
            Variant copy(v);
            Variant assigned(5);
            assigned = copy;
            const Variant& same = assigned;
            // Self-assignment through a reference: the count has to be the same before and after.
            assigned = same;
            Variant moved(std::move(copy));
            moved = std::move(assigned);
            Variant other = Variant::FromString(text, kind);
            other = v;
            v.Clear();
            EXPECT_EQ(moved.VarType(), kind);
            EXPECT_EQ(moved.AsString(), text);
            EXPECT_EQ(other.AsString(), text);
        }
        EXPECT_TRUE(text.isDetached()) << VarTypeAsText(kind).toStdString();
    }
    QByteArray bytes("\x01\x02\x03", 3);
    bytes.detach();
    {
        const Variant v(bytes);
        Variant copy = v;
        // The old and the new value refer to the same block, so the old reference must go without
        // freeing what the new one still needs.
        copy = Variant(bytes);
        EXPECT_FALSE(bytes.isDetached());
        EXPECT_EQ(copy.AsBytes(), bytes);
    }
    EXPECT_TRUE(bytes.isDetached());

    // Boxed values: every copy reads the same value, and a changed copy stays independent.
    const TBcd longBcd = StrToBcd("-1234567890123456789.0123456789");
    Variant boxed(longBcd);
    Variant boxedCopy = boxed;
    // Overwriting boxed gives up one of two owners, and boxedCopy must keep the box alive alone.
    boxed = Variant();
    EXPECT_EQ(BcdToStr(boxedCopy.AsBcd()), BcdToStr(longBcd));
    Variant array = VarArrayOf({Variant("a"), 1});
    Variant arrayCopy = array;
    // Arrays behave as values: after this write arrayCopy reads 2 at index 1 and array still reads
    // 1, whether or not they shared storage before.
    arrayCopy.SetArrayElement(1, 2);
    EXPECT_EQ(array.ArrayElement(1).AsInteger(), 1);
    EXPECT_EQ(arrayCopy.ArrayElement(1).AsInteger(), 2);
}

TEST(Variant, MovedStringIsTakenOver)
{
    QString text = QStringLiteral("taken over").repeated(2);
    text.detach();
    // Noted before the move, since text no longer points at the block afterwards. Finding the same
    // address in the variant shows that no characters were copied.
    const QChar* characters = text.constData();
    const Variant v(std::move(text));
    EXPECT_TRUE(text.isNull());
    EXPECT_EQ(static_cast<const void*>(v.StringView().data()), static_cast<const void*>(characters));
    EXPECT_EQ(v.AsString(), QStringLiteral("taken over").repeated(2));

    // Characters without a block of their own are copied; the source stays readable.
    static const QChar raw[] = {u'r', u'a', u'w'};
    // fromRawData wraps the array without owning it. A variant that kept this pointer could not
    // keep the characters alive by counting references, so it needs a block of its own.
    QString rawText = QString::fromRawData(raw, 3);
    const Variant fromRaw(std::move(rawText));
    EXPECT_EQ(fromRaw.AsString(), "raw");
    EXPECT_NE(static_cast<const void*>(fromRaw.StringView().data()), static_cast<const void*>(raw));
    EXPECT_TRUE(Variant(QString()).StringView().isEmpty());
}

TEST(Variant, StampsAndBcdKeepEveryField)
{
    // The values run from a single digit through 18 and 29 to 64 digits, so both the inline and
    // the boxed form are written and read back. Zero and negative values cover the sign.
    const TBcd values[] = {StrToBcd("-123.4500"),
                           NormalizeBcd(StrToBcd("7"), 10, 2),
                           StrToBcd("0"),
                           StrToBcd("999999999999999999"),
                           StrToBcd("-1234567890123456789.0123456789"),
                           StrToBcd(QString(64, QLatin1Char('9')))};
    for (const TBcd& bcd : values) {
        const Variant v(bcd);
        const Variant copy = v;
        const TBcd back = copy.AsBcd();
        // Precision and SignSpecialPlaces are compared apart from the text, which could look the
        // same although the declared digits or places had changed.
        EXPECT_EQ(back.Precision, bcd.Precision) << BcdToStr(bcd).toStdString();
        EXPECT_EQ(back.SignSpecialPlaces, bcd.SignSpecialPlaces);
        EXPECT_EQ(BcdToStr(back), BcdToStr(bcd));
    }
    const TSQLTimeStampOffset offset{2024, 13, 40, 25, 61, 61, 123456, -9, -30}; // kept although invalid
    EXPECT_EQ(Variant(offset).AsSQLTimeStampOffset(), offset);
    const TSQLTimeStamp stamp{-5, 1, 2, 3, 4, 5, 999};
    EXPECT_EQ(Variant(stamp).AsSQLTimeStamp(), stamp);
    // The limit is the size of a field and not the calendar: month 13 and hour 25 above come back
    // as given, but month 300 or an offset of 200 hours raises in the constructor instead of being
    // cut down to a wrong number.
    EXPECT_THROW(Variant(TSQLTimeStamp{2024, 300, 1, 0, 0, 0, 0}), EConvertError);
    EXPECT_THROW(Variant(TSQLTimeStampOffset{2024, 1, 1, 0, 0, 0, 0, 200, 0}), EConvertError);
}

TEST(Variant, AsString)
{
    // The expected text for this date comes from DateTimeToStr, so the row holds under whatever
    // date format is in force.
    const TDateTime when = EncodeDateTime(2024, 3, 5, 14, 30, 0, 0);
    // Doubles show up to 15 significant digits, as in 0.333333333333333. A Single needs its own
    // shorter precision: 0.1f widened to double would read 0.100000001490116 at 15 digits.
    struct Case
    {
        Variant value;
        QString expected;
    } cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(-5), "-5"},
        {Variant(std::numeric_limits<quint64>::max()), "18446744073709551615"},
        {Variant(1.5), "1.5"},
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(0.1f), "0.1"},
        {Variant(1e20), "1E20"},
        {Variant(Currency::FromString("12.5")), "12.5"},
        {Variant::FromDateTime(when), DateTimeToStr(when)},
        {Variant(StrToBcd("-1.250")), "-1.25"},
        {Variant::FromString("ansi", varString), "ansi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.AsString(), c.expected) << VarDebugText(c.value).toStdString();
    // VarToStr is the lenient way to read Null, as AsString raises EVariantError for it.
    EXPECT_EQ(VarToStr(Variant::Null()), "");
    // The default also stands in for Empty, although AsString would give an empty string there.
    EXPECT_EQ(VarToStrDef(Variant(), "none"), "none");
}

TEST(Variant, NumericReads)
{
    // Integer reads round to nearest and send halves to the even neighbour: 2.5 gives 2, 3.5 gives
    // 4 and -2.5 gives -2. Text follows the same rule, so " 1.5 " gives 2 with its blanks ignored.
    // True reads as -1 and not 1, and Empty reads as 0.
    struct Case
    {
        Variant value;
        qint64 asInt;
        double asDouble;
    } cases[] = {
        {Variant(), 0, 0},
        {Variant(true), -1, -1},
        {Variant("12"), 12, 12},
        {Variant(" 1.5 "), 2, 1.5},
        {Variant("True"), -1, -1},
        {Variant(2.5), 2, 2.5},
        {Variant(3.5), 4, 3.5},
        {Variant(-2.5), -2, -2.5},
        {Variant(Currency::FromString("2.5")), 2, 2.5},
        {Variant(StrToBcd("-7.25")), -7, -7.25},
        {Variant::FromDateTime(1.75), 2, 1.75},
        {Variant(static_cast<unsigned char>(200)), 200, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.AsInteger(), c.asInt) << VarDebugText(c.value).toStdString();
        EXPECT_EQ(c.value.AsInt64(), c.asInt);
        EXPECT_EQ(c.value.AsDouble(), c.asDouble);
    }
    EXPECT_EQ(Variant(0.1).AsCurrency(), Currency::FromString("0.1"));
    // Currency keeps four decimals as a scaled integer: 1.23456 times 10000 is 12345.6, which
    // rounds to 12346.
    EXPECT_EQ(Variant("1.23456").AsCurrency().Raw(), 12346);
    // The BCD must hold the short decimal 0.1 and not the long binary expansion of the double
    // nearest to it.
    EXPECT_EQ(BcdToStr(Variant(0.1).AsBcd()), "0.1");
    EXPECT_EQ(BcdToStr(Variant(Currency::FromString("3.5")).AsBcd()), "3.5");
    // This value exceeds the qint64 range and a double cannot hold it exactly, so the text must be
    // parsed as an unsigned 64-bit number without a detour through either.
    EXPECT_EQ(Variant("18446744073709551615").AsUInt64(), std::numeric_limits<quint64>::max());
    // Both sides round to 2 to the power of 64, the nearest double, so exact equality is fair
    // here.
    EXPECT_EQ(Variant(std::numeric_limits<quint64>::max()).AsDouble(), 18446744073709551615.0);
}

TEST(Variant, AsBooleanAndAsDateTime)
{
    // Text counts as a Boolean word in either case or as a number, where anything but zero is
    // true. Empty reads as False, unlike Null, which raises.
    struct Case
    {
        Variant value;
        bool expected;
    } cases[] = {
        {Variant("TRUE"), true}, {Variant("false"), false}, {Variant("0"), false}, {Variant("-1"), true},
        {Variant(2), true},      {Variant(0.0), false},     {Variant(), false},    {Variant(StrToBcd("0.0")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.AsBoolean(), c.expected) << VarDebugText(c.value).toStdString();

    const TDateTime when = EncodeDateTime(2024, 3, 5, 14, 30, 0, 0);
    // The time has no seconds or milliseconds, so nothing is lost if the text leaves them out, and
    // exact equality can hold.
    EXPECT_EQ(Variant(DateTimeToStr(when)).AsDateTime(), when);
    // A TDateTime counts days, so 2.25 is a quarter past the second day, that is 06:00.
    EXPECT_EQ(Variant(2.25).AsDateTime(), 2.25);
    EXPECT_EQ(Variant(TSQLTimeStamp{2024, 3, 5, 14, 30, 0, 0}).AsDateTime(), when);
    EXPECT_EQ(Variant::FromDateTime(when).AsSQLTimeStamp(), (TSQLTimeStamp{2024, 3, 5, 14, 30, 0, 0}));
}

TEST(Variant, ConversionFailuresNameBothTypes)
{
    // Two messages are told apart. "Could not convert" means that the kind or the text has no
    // reading as the target; "Overflow" means that the number was understood but does not fit,
    // such as 300 for a Byte that ends at 255, or 3e10 for a 32-bit Integer. NaN counts as an
    // overflow for integer targets.
    struct Case
    {
        // The read is stored as a function so that it runs, and raises, inside VariantErrorOf and
        // not while the table is being built.
        std::function<void()> read;
        QString message;
    } cases[] = {
        {[] { Variant::Null().AsDouble(); }, "Could not convert variant of type (Null) into type (Double)"},
        {[] { Variant::Null().AsInteger(); }, "Could not convert variant of type (Null) into type (Integer)"},
        {[] { Variant::Null().AsString(); }, "Could not convert variant of type (Null) into type (UnicodeString)"},
        {[] { Variant::Null().ConvertTo(varSmallint); },
         "Could not convert variant of type (Null) into type (Smallint)"},
        {[] { Variant("abc").AsInteger(); }, "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {[] { Variant::FromString("abc", varString).AsDouble(); },
         "Could not convert variant of type (String) into type (Double)"},
        {[] { Variant("abc").AsBoolean(); }, "Could not convert variant of type (UnicodeString) into type (Boolean)"},
        {[] { Variant("abc").AsDateTime(); }, "Could not convert variant of type (UnicodeString) into type (Date)"},
        {[] { Variant(QByteArray("a")).AsString(); },
         "Could not convert variant of type (Array Byte) into type (UnicodeString)"},
        {[] { VarArrayOf({1}).AsDouble(); }, "Could not convert variant of type (Array Variant) into type (Double)"},
        {[] { Variant(3e10).AsInteger(); }, "Overflow while converting variant of type (Double) into type (Integer)"},
        {[] { Variant(300).ConvertTo(varByte); },
         "Overflow while converting variant of type (Integer) into type (Byte)"},
        {[] { Variant(-1).AsUInt64(); }, "Overflow while converting variant of type (Integer) into type (UInt64)"},
        {[] { Variant(std::numeric_limits<double>::quiet_NaN()).AsInt64(); },
         "Overflow while converting variant of type (Double) into type (Int64)"},
        {[] { Variant(1e300).AsCurrency(); },
         "Overflow while converting variant of type (Double) into type (Currency)"},
        {[] { Variant(1e300).ConvertTo(varSingle); },
         "Overflow while converting variant of type (Double) into type (Single)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantErrorOf(c.read), c.message);
}

TEST(Variant, ConvertTo)
{
    // Empty becomes the zero value of its target: 0, an empty string or False. Going to varNull or
    // varEmpty drops the value, so 7 is lost, while varVariant names no particular kind and leaves
    // 7 an Integer. Arrays and bytes convert element by element.
    struct Case
    {
        Variant from;
        TVarType to;
        Variant expected;
    } cases[] = {
        {Variant(5), varDouble, Variant(5.0)},
        {Variant("12"), varSmallint, Variant(short(12))},
        {Variant(1.5), varCurrency, Variant(Currency::FromString("1.5"))},
        {Variant(), varInteger, Variant(0)},
        {Variant(), varUString, Variant(QString())},
        {Variant(), varBoolean, Variant(false)},
        {Variant::Null(), varNull, Variant::Null()},
        {Variant(7), varNull, Variant::Null()},
        {Variant(7), varEmpty, Variant()},
        {Variant(7), varVariant, Variant(7)},
        {Variant("1.25"), varFMTBcd, Variant(StrToBcd("1.25"))},
        {Variant(42), varUString, Variant("42")},
        {Variant(42), varOleStr, Variant::FromString("42", varOleStr)},
        {Variant("-1"), varBoolean, Variant(true)},
        {VarArrayOf({1, 2}), varBytes, Variant(QByteArray("\x01\x02", 2))},
        {Variant(QByteArray("\x05", 1)), varArray | varInteger,
         [] {
             // Bounds 0 to 0 make an array of one element, which matches the single byte 5 being
             // converted.
             Variant a = VarArrayCreate(0, 0, varInteger);
             a.SetArrayElement(0, 5);
             return a;
         }()},
    };
    for (const auto& c : cases) {
        const Variant got = c.from.ConvertTo(c.to);
        // The kind is checked apart from the value, so the test does not rest on == telling kinds
        // apart.
        EXPECT_EQ(got.VarType(), c.expected.VarType());
        EXPECT_EQ(got, c.expected) << VarDebugText(c.from).toStdString() << " -> " << VarTypeAsText(c.to).toStdString();
    }
    EXPECT_EQ(Variant(2.5).ConvertTo(varDate).VarType(), varDate);
    EXPECT_EQ(Variant::FromDateTime(EncodeDate(2024, 1, 2)).ConvertTo(varSQLTimeStamp).AsSQLTimeStamp(),
              (TSQLTimeStamp{2024, 1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(Variant("2024-01-02 03:04:05").ConvertTo(varSQLTimeStamp).AsSQLTimeStamp(),
              (TSQLTimeStamp{2024, 1, 2, 3, 4, 5, 0}));
}

TEST(Variant, QVariantRoundTrip)
{
    // Qt's two ways of having no value stay distinct: an invalid QVariant becomes Empty, while a
    // null one that still has a type, here int, becomes Null.
    EXPECT_TRUE(Variant::FromQVariant(QVariant()).IsEmpty());
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QMetaType::fromType<int>())).IsNull());
    EXPECT_EQ(Variant::FromQVariant(QVariant(5)).VarType(), varInteger);
    EXPECT_EQ(Variant::FromQVariant(QVariant(qlonglong(5))).VarType(), varInt64);
    EXPECT_EQ(Variant::FromQVariant(QVariant(QStringLiteral("x"))).AsString(), "x");
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QByteArray("b"))).IsBytes());
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    EXPECT_EQ(Variant::FromQVariant(QVariant(when)).AsDateTime(), EncodeDateTime(2024, 5, 6, 7, 8, 9, 0));
    // A QVariantList becomes an array of variants, with each element converted by its own type.
    const Variant list = Variant::FromQVariant(QVariantList{1, QStringLiteral("two")});
    EXPECT_EQ(list, VarArrayOf({1, "two"}));

    const Variant values[] = {Variant(5),
                              Variant(1.5),
                              Variant("t"),
                              Variant(true),
                              Variant(QByteArray("z")),
                              Variant(qint64(1) << 40),
                              Variant::FromDateTime(EncodeDateTime(2024, 5, 6, 7, 8, 9, 0))};
    // The shifted qint64 needs more than 32 bits and the date carries a time of day, so a
    // narrowing on the way out or back would break the equality.
    for (const auto& v : values)
        EXPECT_EQ(Variant::FromQVariant(v.ToQVariant()), v) << VarDebugText(v).toStdString();
    EXPECT_TRUE(Variant::Null().ToQVariant().isNull());
    EXPECT_FALSE(Variant().ToQVariant().isValid());
}
