/*
 * Exercises variants that hold arrays: bounds, element access, conversion on storing, resizing,
 * copying and the special case of byte arrays. Elements are addressed by their declared bounds,
 * not by a position from zero. The tests change copies and then look at the source again, which
 * shows that the two share no visible state.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Lets the table hold plain callables and compare message texts, with EVariantError fixed as the
// expected type.
QString VariantErrorOf(const std::function<void()>& f)
{
    return ErrorMessageOf<EVariantError>(f);
}

} // namespace

TEST(VariantArray, BoundsAndElements)
{
    const Variant list = VarArrayOf({1, "two", Variant::Null()});
    EXPECT_TRUE(list.IsArray());
    EXPECT_EQ(list.ArrayElementType(), varVariant);
    EXPECT_EQ(VarArrayDimCount(list), 1);
    EXPECT_EQ(VarArrayLowBound(list, 1), 0);
    EXPECT_EQ(VarArrayHighBound(list, 1), 2);
    EXPECT_EQ(list.ArrayElement(1).AsString(), "two");
    EXPECT_TRUE(list.ArrayElement(2).IsNull());

    Variant typed = VarArrayCreate(1, 3, varInteger);
    EXPECT_EQ(typed.ArrayLowBound(), 1);
    EXPECT_EQ(typed.ArrayCount(), 3);
    // Elements of a typed array start at the type's zero value, not unassigned.
    EXPECT_EQ(typed.ArrayElement(3), Variant(0));
    // Storing converts to the element type, so the text "5" is kept as the integer 5.
    typed.SetArrayElement(2, Variant("5"));
    EXPECT_EQ(typed.ArrayElement(2).VarType(), varInteger);
    EXPECT_EQ(typed.ArrayElement(2).AsInteger(), 5);
    // A high bound one below the low bound gives an empty array. A wider gap, such as 3 to 1, is
    // an error in the next test.
    EXPECT_TRUE(VarArrayCreate(0, -1, varVariant).IsArray());
    EXPECT_EQ(VarArrayCreate(0, -1, varVariant).ArrayCount(), 0);
}

TEST(VariantArray, Errors)
{
    struct Case
    {
        // Each action builds its own variant, so one case can't affect another.
        std::function<void()> action;
        QString message;
    } cases[] = {
        {[] { VarArrayOf({1}).ArrayElement(1); }, "Variant or safe array index out of bounds"},
        {[] { VarArrayCreate(1, 2, varInteger).ArrayElement(0); }, "Variant or safe array index out of bounds"},
        {[] {
             Variant v = VarArrayOf({1});
             v.SetArrayElement(-1, 0);
         },
         "Variant or safe array index out of bounds"},
        {[] { Variant(5).ArrayCount(); }, "Variant is not an array"},
        {[] {
             Variant v(5);
             v.ArrayRedim(3);
         },
         "Variant is not an array"},
        {[] { VarArrayCreate(0, 1, varNull); }, "Error creating variant or safe array"},
        {[] { VarArrayCreate(3, 1, varInteger); }, "Error creating variant or safe array"},
        {[] {
             Variant v = VarArrayCreate(0, 0, varByte);
             // A byte ends at 255, so 300 is reported as an overflow and not cut to its low eight
             // bits.
             v.SetArrayElement(0, 300);
         },
         "Overflow while converting variant of type (Integer) into type (Byte)"},
        {[] {
             Variant v = VarArrayCreate(0, 0, varInteger);
             v.SetArrayElement(0, "x");
         },
         "Could not convert variant of type (UnicodeString) into type (Integer)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantErrorOf(c.action), c.message);
}

TEST(VariantArray, CopiesAreIndependent)
{
    const Variant original = VarArrayOf({1, 2, 3});
    Variant copy = original;
    copy.SetArrayElement(0, "changed");
    // The argument is the new high bound, not a count: 0 to 4 makes five elements, and the added
    // ones are unassigned.
    copy.ArrayRedim(4);
    EXPECT_EQ(original, VarArrayOf({1, 2, 3}));
    EXPECT_EQ(copy.ArrayCount(), 5);
    EXPECT_EQ(copy.ArrayElement(0).AsString(), "changed");
    EXPECT_TRUE(copy.ArrayElement(4).IsEmpty());

    Variant shrunk = original;
    shrunk.ArrayRedim(0);
    EXPECT_EQ(shrunk, VarArrayOf({1}));
    EXPECT_EQ(original.ArrayCount(), 3);
}

TEST(VariantArray, ByteArraysAreArraysOfBytes)
{
    const Variant bytes(QByteArray("ab"));
    EXPECT_TRUE(bytes.IsArray());
    EXPECT_EQ(bytes.ArrayElementType(), varByte);
    EXPECT_EQ(bytes.ArrayHighBound(), 1);
    EXPECT_EQ(bytes.ArrayElement(0).VarType(), varByte);
    EXPECT_EQ(bytes.ArrayElement(0).AsInteger(), 'a');

    Variant copy = bytes;
    // 0x7a is the character z, stored as a number in a byte element.
    copy.SetArrayElement(1, 0x7a);
    EXPECT_EQ(copy.AsBytes(), QByteArray("az"));
    EXPECT_EQ(bytes.AsBytes(), QByteArray("ab"));
    copy.ArrayRedim(3);
    // The explicit length keeps the two zero bytes, which would otherwise end the literal early.
    EXPECT_EQ(copy.AsBytes(), QByteArray("az\0\0", 4));

    const Variant zeros = VarArrayCreate(0, 2, varByte);
    EXPECT_TRUE(zeros.IsBytes());
    EXPECT_EQ(zeros.AsBytes(), QByteArray(3, '\0'));
    // An array of variants can be read as bytes too, each element giving one byte: 65 and 66
    // become AB.
    EXPECT_EQ(VarArrayOf({65, 66}).AsBytes(), QByteArray("AB"));
    EXPECT_EQ(Variant().AsBytes(), QByteArray());
    // An empty byte array is still a byte array and is not treated as unassigned.
    EXPECT_TRUE(Variant(QByteArray()).IsBytes());
    EXPECT_EQ(Variant(QByteArray()).ArrayCount(), 0);
}
