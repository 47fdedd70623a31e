/*
 * Runs variant arithmetic on operands of mixed kinds and checks which kind and value come out, or
 * which error is raised. In the first test the operators run while the table is being built, so an
 * operator that raises there ends the test before any row is compared. The second test covers
 * Null, zero divisors and operands that can't take part in arithmetic.
 */
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "support/TestSupport.h"

#include <QObject>
#include <gtest/gtest.h>
#include <limits>

using namespace vorlane;

TEST(VariantArith, ResultKindsAndValues)
{
    // An int result that doesn't fit widens to qint64, so intMax + 1 is 2147483648. Past int64Max
    // the result becomes a double.
    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
    const TDateTime day = EncodeDate(2024, 1, 2);
    const Currency c15 = Currency::FromString("1.5");
    // Text beside a number is converted to double, but two texts are joined by +. The difference
    // of two dates is a plain number of days, and an unassigned operand leaves the other one as it
    // is.
    struct Case
    {
        Variant got, expected;
    } cases[] = {
        {Variant(1) + Variant(2), Variant(3)},
        {Variant(short(1)) + Variant(static_cast<unsigned char>(2)), Variant(3)},
        {Variant(intMax) + Variant(1), Variant(qint64(intMax) + 1)},
        {Variant(qint64(1)) + Variant(1), Variant(qint64(2))},
        {Variant(int64Max) + Variant(1), Variant(9223372036854775808.0)},
        {Variant(intMax) * Variant(intMax), Variant(qint64(intMax) * intMax)},
        {Variant(1) + Variant(1.5), Variant(2.5)},
        {Variant(7) / Variant(2), Variant(3.5)},
        {Variant(1) - Variant(3), Variant(-2)},
        {Variant("a") + Variant("b"), Variant("ab")},
        {Variant("1") + Variant(2), Variant(3.0)},
        {Variant("4") * Variant("2"), Variant(8.0)},
        {Variant(c15) * Variant(2), Variant(Currency(3))},
        {Variant(c15) / Variant(Currency(3)), Variant(Currency::FromString("0.5"))},
        {Variant(c15) + Variant(0.25), Variant(1.75)},
        {Variant(StrToBcd("0.1")) + Variant(2), Variant(StrToBcd("2.1"))},
        {Variant(StrToBcd("1")) / Variant(StrToBcd("8")), Variant(StrToBcd("0.125"))},
        {Variant::FromDateTime(day) + Variant(1), Variant::FromDateTime(day + 1)},
        {Variant::FromDateTime(day) - Variant(0.5), Variant::FromDateTime(day - 0.5)},
        {Variant::FromDateTime(day + 2) - Variant::FromDateTime(day), Variant(2.0)},
        {Variant() + Variant(5), Variant(5)},
        {Variant("x") + Variant(), Variant("x")},
        {Variant() + Variant(), Variant()},
        {-Variant(5), Variant(-5)},
        {-Variant(std::numeric_limits<int>::min()), Variant(-qint64(std::numeric_limits<int>::min()))},
        {-Variant(c15), Variant(-c15)},
        {-Variant("2"), Variant(-2.0)},
    };
    for (const auto& c : cases) {
        // The kind needs its own check because == treats Variant(1) and Variant(1.0) as equal.
        EXPECT_EQ(c.got.VarType(), c.expected.VarType()) << VarDebugText(c.got).toStdString();
        EXPECT_EQ(c.got, c.expected) << VarDebugText(c.got).toStdString();
    }
}

TEST(VariantArith, NullPropagatesAndBadOperandsRaise)
{
    EXPECT_TRUE((Variant::Null() + Variant(1)).IsNull());
    EXPECT_TRUE((Variant("a") * Variant::Null()).IsNull());
    // Null takes precedence over the zero divisor, so nothing is raised.
    EXPECT_TRUE((Variant::Null() / Variant(0)).IsNull());
    EXPECT_TRUE((-Variant::Null()).IsNull());
    EXPECT_THROW(Variant(1) / Variant(0), EZeroDivide);
    // An unassigned divisor counts as zero.
    EXPECT_THROW(Variant(1.0) / Variant(), EZeroDivide);
    EXPECT_THROW(Variant(Currency(1)) / Variant(0), EZeroDivide);
    EXPECT_THROW(Variant(StrToBcd("1")) / Variant(0), EZeroDivide);
    EXPECT_THROW(Variant("abc") - Variant(1), EVariantError);
    QObject object;
    try {
        (void)(Variant::FromObject(&object) + Variant(1));
        // Reached when the addition didn't raise.
        FAIL();
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message(), "Invalid variant operation");
    }
    EXPECT_THROW(VarArrayOf({1}) + Variant(1), EVariantError);
}
