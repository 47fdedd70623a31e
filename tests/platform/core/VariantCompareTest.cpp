/*
 * Checks the two ways of comparing variants and the hash that goes with one of them.
 * VarCompareValue converts between kinds and gives one of four relations, while == is stricter and
 * has to agree with qHash so that variants can serve as QHash keys. Several pairs, such as true
 * and -1, occur in both tables with different results, so a change to one comparison must not be
 * carried over to the other.
 */
#include "platform/core/DateTimeUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QObject>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace vorlane;

namespace {

// Turns the relation into text so that a failed row prints a name instead of a number.
const char* RelationName(TVariantRelationship r)
{
    switch (r) {
    case vrEqual: return "vrEqual";
    case vrLessThan: return "vrLessThan";
    case vrGreaterThan: return "vrGreaterThan";
    case vrNotEqual: return "vrNotEqual";
    }
    // A value outside the four relations ends up here and matches no expected name, so its row
    // fails.
    return "?";
}

// Building from text keeps the decimal digits exact, which a double literal such as 0.1 can't do.
Variant Bcd(const char* text)
{
    return Variant(StrToBcd(text));
}

} // namespace

TEST(VariantCompare, ThreeWayTable)
{
    const TDateTime day = EncodeDate(2024, 1, 2);
    // Two separate objects show that object variants compare by identity.
    QObject objectA, objectB;
    // Large integers must not pass through a narrower type: the largest quint64 would wrap to -1,
    // and the literal 9223372036854775807.0 rounds up to 2 to the 63rd, one above the largest
    // qint64. True equals -1, yet it ranks above false. NaN has no order and gives vrNotEqual.
    struct Case
    {
        // An unassigned operand takes on the zero or empty value of the other side, so it equals 0
        // and "" and lies between -1 and 1. Null equals Null and nothing else here. Two texts
        // compare by character code, which puts "B" (66) before "a" (97), but "10" beside 9 is
        // read as a number. Arrays compare element by element, and a shorter one that matches so
        // far is less. Bytes are unsigned, so 0x80 exceeds 0x7f.
        Variant a, b;
        // Read from a to b: vrLessThan means that a is the smaller one. Operands that can't be
        // ordered, such as a time stamp with month 13, give vrNotEqual instead of raising.
        TVariantRelationship expected;
    } cases[] = {
        // numbers across kinds
        {Variant(1), Variant(2), vrLessThan},
        {Variant(2), Variant(1.5), vrGreaterThan},
        {Variant(short(3)), Variant(qint64(3)), vrEqual},
        {Variant(Currency::FromString("1.5")), Variant(1.5), vrEqual},
        {Variant(Currency::FromString("1.5")), Variant(2), vrLessThan},
        {Bcd("0.1"), Variant(0.1), vrEqual},
        {Bcd("1.50"), Variant(Currency::FromString("1.5")), vrEqual},
        {Bcd("100000000000000000001"), Bcd("100000000000000000000"), vrGreaterThan},
        {Variant(std::numeric_limits<qint64>::max()), Variant(std::numeric_limits<quint64>::max()), vrLessThan},
        {Variant(std::numeric_limits<qint64>::max()), Variant(9223372036854775807.0), vrLessThan},
        {Variant(std::numeric_limits<double>::quiet_NaN()), Variant(1.0), vrNotEqual},
        {Variant(true), Variant(false), vrGreaterThan},
        {Variant(true), Variant(-1), vrEqual},
        // Null and unassigned
        {Variant::Null(), Variant::Null(), vrEqual},
        {Variant::Null(), Variant(1), vrNotEqual},
        {Variant("a"), Variant::Null(), vrNotEqual},
        {Variant(), Variant(), vrEqual},
        {Variant(), Variant(0), vrEqual},
        {Variant(), Variant(1), vrLessThan},
        {Variant(-1), Variant(), vrLessThan},
        {Variant(), Variant(""), vrEqual},
        {Variant(), Variant("a"), vrLessThan},
        {Variant(), Variant::Null(), vrNotEqual},
        {Variant(), VarArrayOf({}), vrNotEqual},
        // text: ordinal, or converted beside another kind
        {Variant("a"), Variant("b"), vrLessThan},
        {Variant("B"), Variant("a"), vrLessThan},
        {Variant("ab"), Variant::FromString("ab", varString), vrEqual},
        {Variant("10"), Variant(9), vrGreaterThan},
        {Variant(9), Variant("10"), vrLessThan},
        {Variant("2.5"), Variant(2.5), vrEqual},
        {Variant("abc"), Variant(1), vrNotEqual},
        {Variant("true"), Variant(true), vrEqual},
        {Variant(DateTimeToStr(day)), Variant::FromDateTime(day), vrEqual},
        // dates and time stamps
        {Variant::FromDateTime(day), Variant::FromDateTime(day + 1), vrLessThan},
        {Variant(TSQLTimeStamp{2024, 1, 2, 0, 0, 0, 0}), Variant::FromDateTime(day), vrEqual},
        {Variant(TSQLTimeStamp{2024, 1, 2, 0, 0, 0, 1}), Variant(TSQLTimeStamp{2024, 1, 2, 0, 0, 0, 0}), vrGreaterThan},
        {Variant(TSQLTimeStampOffset{2024, 1, 2, 1, 0, 0, 0, 1, 0}),
         Variant(TSQLTimeStampOffset{2024, 1, 2, 0, 0, 0, 0, 0, 0}), vrEqual},
        {Variant(TSQLTimeStamp{2024, 13, 2, 0, 0, 0, 0}), Variant::FromDateTime(day), vrNotEqual},
        {Variant::FromDateTime(day), Variant(day), vrEqual},
        // arrays and bytes
        {VarArrayOf({1, 2}), VarArrayOf({1, 3}), vrLessThan},
        {VarArrayOf({1, 2}), VarArrayOf({1, 2, 0}), vrLessThan},
        {VarArrayOf({1, "x"}), VarArrayOf({1.0, "x"}), vrEqual},
        {VarArrayOf({1}), VarArrayOf({Variant::Null()}), vrNotEqual},
        {Variant(QByteArray("ab")), Variant(QByteArray("b")), vrLessThan},
        {Variant(QByteArray("ab")), Variant(QByteArray("a")), vrGreaterThan},
        {Variant(QByteArray("\x80", 1)), Variant(QByteArray("\x7f", 1)), vrGreaterThan},
        {Variant(QByteArray("\x01", 1)), VarArrayOf({1}), vrEqual},
        // interfaces and objects
        {Variant::FromObject(&objectA), Variant::FromObject(&objectA), vrEqual},
        {Variant::FromObject(&objectA), Variant::FromObject(&objectB), vrNotEqual},
        {Variant::FromObject(&objectA), Variant(1), vrNotEqual},
        {Variant::FromError(1), Variant::FromError(2), vrLessThan},
        {Variant::FromError(1), Variant(1), vrNotEqual},
    };
    // EXPECT_STREQ compares the characters of the names, whereas EXPECT_EQ would compare the
    // pointers.
    for (const auto& c : cases)
        EXPECT_STREQ(RelationName(VarCompareValue(c.a, c.b)), RelationName(c.expected))
            << VarDebugText(c.a).toStdString() << " vs " << VarDebugText(c.b).toStdString();
}

TEST(VariantCompare, EqualityAgreesWithHash)
{
    const TDateTime day = EncodeDate(2024, 1, 2);
    QObject object;
    struct Pair
    {
        // The pairs differ in kind or stored form but must be equal: 01:00 at offset +1 is the
        // same moment as 00:00 at offset 0, and 1.50 equals 1.5 despite the extra digit.
        Variant a, b;
    } equal[] = {
        {Variant(1), Variant(1.0)},
        {Variant(1), Variant(qint64(1))},
        {Variant(static_cast<unsigned char>(1)), Variant(1.0f)},
        {Variant(Currency::FromString("0.1")), Variant(0.1)},
        {Variant(Currency(3)), Variant(3)},
        {Bcd("0.1"), Variant(0.1)},
        {Bcd("1.50"), Variant(1.5)},
        {Bcd("1.50"), Variant(Currency::FromString("1.5"))},
        {Bcd("12"), Variant(12)},
        {Variant(0.0), Variant(-0.0)},
        {Variant("a"), Variant::FromString("a", varString)},
        {Variant::FromDateTime(day), Variant(TSQLTimeStamp{2024, 1, 2, 0, 0, 0, 0})},
        {Variant(TSQLTimeStampOffset{2024, 1, 2, 1, 0, 0, 0, 1, 0}),
         Variant(TSQLTimeStampOffset{2024, 1, 2, 0, 0, 0, 0, 0, 0})},
        {VarArrayOf({1, "a"}), VarArrayOf({1.0, "a"})},
        {Variant(QByteArray("xy")), Variant(QByteArray("xy"))},
        {Variant::FromObject(&object), Variant::FromObject(&object)},
        {Variant(), Variant()},
        {Variant::Null(), Variant::Null()},
    };
    for (const auto& p : equal) {
        EXPECT_TRUE(p.a == p.b) << VarDebugText(p.a).toStdString() << " == " << VarDebugText(p.b).toStdString();
        // QHash looks for a key among entries with the same hash, so equal variants with different
        // hashes would not be found. Both calls need the same seed to be comparable.
        EXPECT_EQ(qHash(p.a, 7), qHash(p.b, 7)) << VarDebugText(p.a).toStdString();
    }
    // Here == does no conversion between text and number, boolean and number, or date and number.
    // It also sees the full double, so 0.30000000000000004 differs from the decimal 0.3.
    Pair different[] = {
        {Variant(), Variant(0)},
        {Variant(), Variant::Null()},
        {Variant("1"), Variant(1)},
        {Variant(true), Variant(-1)},
        {Variant(0.30000000000000004), Bcd("0.3")},
        {VarArrayOf({"1"}), VarArrayOf({1})},
        {Variant::FromDateTime(day), Variant(day)},
        {Variant(QByteArray("\x01", 1)), VarArrayOf({1})},
    };
    // Hashes aren't checked for these pairs, since unequal values may share one.
    for (const auto& p : different)
        EXPECT_FALSE(p.a == p.b) << VarDebugText(p.a).toStdString() << " != " << VarDebugText(p.b).toStdString();
}

TEST(VariantCompare, WorksAsAHashKey)
{
    // value() returns 0 for a missing key, so the stored numbers start at 1 to tell a hit from a
    // miss.
    QHash<Variant, int> index;
    index.insert(Variant(1), 1);
    index.insert(Variant("one"), 2);
    index.insert(Variant::Null(), 3);
    index.insert(VarArrayOf({1, 2}), 4);
    // The entry was stored under an int and is found with a double of the same value.
    EXPECT_EQ(index.value(Variant(1.0)), 1);
    EXPECT_EQ(index.value(Variant::FromString("one", varString)), 2);
    EXPECT_EQ(index.value(Variant::Null()), 3);
    // Arrays are found by content, even when the elements have other integer kinds.
    EXPECT_EQ(index.value(VarArrayOf({qint64(1), short(2)})), 4);
    // Null is in the index, but an unassigned variant is a different key.
    EXPECT_FALSE(index.contains(Variant()));
}
