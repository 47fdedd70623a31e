// Variant comparison: the platform's three-way VarCompareValue, and the stricter equality and
// hash used by containers. Numbers meet in one domain per pair so that equality and hashing
// agree: beside a float everything compares as a double (integers exactly), else beside an FMT
// BCD as decimals, else beside currency in ten-thousandths, else as integers.
#include <QHashFunctions>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Variant.h"
#include "platform/core/Variant_p.h"

namespace vorlane {

namespace {

using VA = VariantAccess;
// Covers both qint64 and quint64, so -1 sorts below the largest varUInt64 without a
// signed/unsigned mix-up.
__extension__ typedef __int128 Int128;

// Uses only the sign of c, so results of any size, as memcmp may return, are accepted.
TVariantRelationship FromOrder(int c)
{
    return c < 0 ? vrLessThan : (c > 0 ? vrGreaterThan : vrEqual);
}

// Needs only operator<, and reports equal when neither side is less. NaN would therefore count as
// equal to everything, which is why callers passing floating-point values test for NaN first.
template <typename T>
TVariantRelationship Order(const T& a, const T& b)
{
    return a < b ? vrLessThan : (b < a ? vrGreaterThan : vrEqual);
}

bool IsFloatKind(TVarType t)
{
    return t == varSingle || t == varDouble;
}

//! Integer kinds and Boolean as a 128-bit integer.
bool WideOrdinal(const Variant& v, Int128& value)
{
    // Handled before OrdinalValue because its signed result has no room for values from 2^63 up.
    if (v.VarType() == varUInt64) {
        value = VA::UInt(v);
        return true;
    }
    qint64 i = 0;
    if (!OrdinalValue(v, i))
        return false;
    value = i;
    return true;
}

//! A number as the double nearest to its exact value (the basis of number hashing).
double NumberAsDouble(const Variant& v)
{
    switch (v.VarType()) {
    case varSingle: return VA::Sgl(v);
    case varDouble: return VA::Dbl(v);
    case varUInt64: return double(VA::UInt(v));
    case varCurrency: {
        const qint64 raw = VA::Int(v);
        // Below 2^53 the division is exact to one rounding; above, go through the decimal form.
        if (raw > -(Q_INT64_C(1) << 53) && raw < (Q_INT64_C(1) << 53))
            return double(raw) / double(Currency::Scale);
        return BcdToDouble(CurrToBcd(VA::Curr(v)));
    }
    case varFMTBcd: return BcdToDouble(VA::Bcd(v));
    default: {
        qint64 i = 0;
        OrdinalValue(v, i);
        return double(i);
    }
    }
}

//! Beside a float: integers exactly, everything else as its nearest double.
long double WideDouble(const Variant& v)
{
    Int128 i = 0;
    // Keeps integers out of NumberAsDouble, which would round them to 53 bits. Where long double
    // has a 64-bit mantissa, the Int64 9007199254740993 is then greater than the double
    // 9007199254740992 instead of tying with it.
    if (WideOrdinal(v, i))
        return static_cast<long double>(i);
    return NumberAsDouble(v);
}

//! Both operands numbers or Booleans.
TVariantRelationship CompareNumbers(const Variant& a, const Variant& b)
{
    const TVarType ta = a.VarType();
    const TVarType tb = b.VarType();
    if (IsFloatKind(ta) || IsFloatKind(tb)) {
        const long double x = WideDouble(a);
        const long double y = WideDouble(b);
        // NaN has no order and does not even equal itself, so a NaN variant is also unequal to
        // itself under operator==.
        if (std::isnan(x) || std::isnan(y))
            return vrNotEqual;
        return Order(x, y);
    }
    if (ta == varFMTBcd || tb == varFMTBcd)
        return FromOrder(BcdCompare(a.AsBcd(), b.AsBcd()));
    if (ta == varCurrency || tb == varCurrency) {
        // A currency's raw integer already counts ten-thousandths, so only the integer side is
        // multiplied: currency 2.5 against 3 compares 25000 with 30000. The product is formed in
        // 128 bits, where even the largest 64-bit integer cannot overflow.
        const auto scaled = [](const Variant& v) {
            Int128 r = 0;
            if (v.VarType() == varCurrency)
                return Int128(VA::Int(v));
            WideOrdinal(v, r);
            return r * Currency::Scale;
        };
        return Order(scaled(a), scaled(b));
    }
    Int128 x = 0;
    Int128 y = 0;
    WideOrdinal(a, x);
    WideOrdinal(b, y);
    return Order(x, y);
}

//! The point in time of a date-like or numeric value; false for an invalid stamp.
bool TimeValue(const Variant& v, double& value)
{
    // Turns a failed conversion into a plain false, so that comparing gives "not equal" instead of
    // raising.
    try {
        value = v.AsDateTime();
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Two stamps of the same kind are compared directly. Any other mix of dates, stamps and numbers
// meets as a day count in a double, and a value that has no such count, or is NaN, is not equal to
// anything.
TVariantRelationship CompareTimes(const Variant& a, const Variant& b)
{
    if (a.IsSQLTimeStamp() && b.IsSQLTimeStamp())
        return Order(VA::Stamp(a), VA::Stamp(b));
    if (a.IsSQLTimeStampOffset() && b.IsSQLTimeStampOffset()) {
        try {
            return FromOrder(CompareSQLTimeStampOffset(VA::StampOffset(a), VA::StampOffset(b)));
        } catch (const Exception&) {
            return vrNotEqual;
        }
    }
    double x = 0;
    double y = 0;
    if (!TimeValue(a, x) || !TimeValue(b, y) || std::isnan(x) || std::isnan(y))
        return vrNotEqual;
    return Order(x, y);
}

// The common prefix decides first, then the length: bytes 1, 2 sort before 1, 2, 0.
TVariantRelationship CompareBytes(const Variant& a, const Variant& b)
{
    const qsizetype na = VA::BytesSize(a);
    const qsizetype nb = VA::BytesSize(b);
    const int c = std::memcmp(VA::BytesData(a), VA::BytesData(b), size_t(std::min(na, nb)));
    return c != 0 ? FromOrder(c) : Order(na, nb);
}

// Pairs elements by their distance from each array's own low bound, so arrays indexed 0..1 and
// 1..2 can be equal. The first pair that is not equal decides, even with vrNotEqual; if one array
// runs out first, the shorter is less. Elements go through VarCompareValue and may convert, unlike
// in operator==.
TVariantRelationship CompareArrays(const Variant& a, const Variant& b)
{
    if (a.IsBytes() && b.IsBytes())
        return CompareBytes(a, b);
    const int na = a.ArrayCount();
    const int nb = b.ArrayCount();
    for (int i = 0; i < std::min(na, nb); ++i) {
        const TVariantRelationship r = VarCompareValue(a.ArrayElement(a.ArrayLowBound() + i),
                                                       b.ArrayElement(b.ArrayLowBound() + i));
        if (r != vrEqual)
            return r;
    }
    return Order(na, nb);
}

//! What an interface variant stands for: its object, or the interface itself.
const void* Identity(const Variant& v)
{
    // The object is preferred so that two variants reaching one object through different
    // interfaces count as the same. qHash uses this identity too, so both must keep the same rule.
    if (v.IsObject())
        return v.AsObject();
    return VA::Intf(v);
}

// Both operands must belong to the given family, since each case reads their storage without
// checking the kind again. Shared by VarCompareValue and operator==, which takes arrays apart
// itself before coming here.
TVariantRelationship CompareSameFamily(const Variant& a, const Variant& b, VarFamily family)
{
    switch (family) {
    case VarFamily::Empty:
    case VarFamily::Null: return vrEqual;
    case VarFamily::Number: return CompareNumbers(a, b);
    case VarFamily::Boolean: return Order(VA::Bool(a), VA::Bool(b));
    case VarFamily::Date:
    case VarFamily::StampOffset: return CompareTimes(a, b);
    // Compares case-sensitively by character code, so 'B' sorts before 'a'.
    case VarFamily::Text: return FromOrder(a.StringView().compare(b.StringView()));
    case VarFamily::Bytes: return CompareBytes(a, b);
    case VarFamily::Array: return CompareArrays(a, b);
    case VarFamily::Intf: return Identity(a) == Identity(b) ? vrEqual : vrNotEqual;
    case VarFamily::Error: return Order(VA::Int(a), VA::Int(b));
    case VarFamily::Other: break;
    }
    // Values of the Other family are never equal, not even to themselves.
    return vrNotEqual;
}

//! The "zero" an Empty operand stands for beside a value of the given family.
bool ZeroOf(VarFamily family, Variant& zero)
{
    // Families without a zero, such as arrays and error codes, return false, and VarCompareValue
    // then reports not equal.
    switch (family) {
    case VarFamily::Number: zero = Variant(0); return true;
    case VarFamily::Boolean: zero = Variant(false); return true;
    case VarFamily::Date:
    case VarFamily::StampOffset: zero = Variant::FromDateTime(0); return true;
    case VarFamily::Text: zero = Variant(QString()); return true;
    case VarFamily::Bytes: zero = Variant(QByteArray()); return true;
    case VarFamily::Intf: zero = VA::MakeIntf(varUnknown, nullptr); return true;
    default: return false;
    }
}

//! Text read as the kind of `other`, or false when it does not convert.
bool TextAs(const Variant& text, VarFamily other, Variant& converted)
{
    const QString s = text.AsString();
    switch (other) {
    case VarFamily::Number: {
        qint64 i = 0;
        double d = 0;
        // The integer reading comes first because a double would lose digits: '9007199254740993'
        // stays exact as a qint64 but would round as a float.
        if (TryStrToInt64(s, i))
            converted = Variant(i);
        else if (TryStrToFloat(s, d))
            converted = Variant(d);
        else
            return false;
        return true;
    }
    case VarFamily::Boolean: {
        bool b = false;
        if (!TryStrToBool(s, b))
            return false;
        converted = Variant(b);
        return true;
    }
    case VarFamily::Date:
    case VarFamily::StampOffset: {
        TDateTime d = 0;
        if (!TryStrToDateTime(s.trimmed(), d))
            return false;
        converted = Variant::FromDateTime(d);
        return true;
    }
    default: return false;
    }
}

bool IsTimeFamily(VarFamily f)
{
    return f == VarFamily::Date || f == VarFamily::StampOffset;
}
bool IsNumberLike(VarFamily f)
{
    return f == VarFamily::Number || f == VarFamily::Boolean;
}

// Hashes the nearest double so that 1 as integer, float, currency or BCD gives one hash, as
// operator== requires. Large integers that round to the same double merely collide. Both zeros are
// folded into 0.0 because they compare equal.
std::size_t HashNumber(const Variant& v, std::size_t seed)
{
    const double d = NumberAsDouble(v);
    return ::qHash(d == 0 ? 0.0 : d, seed);
}

} // namespace

// The order of the tests matters. Null is settled first and equals only Null; Empty then becomes
// the other side's zero; matching families compare directly; what remains is a mixed pair. Each
// conversion brings one side to the other's family, or to a date beside a stamp with offset, so
// the recursion ends after one step.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b)
{
    const VarFamily fa = FamilyOf(a.VarType());
    const VarFamily fb = FamilyOf(b.VarType());
    if (fa == VarFamily::Null || fb == VarFamily::Null)
        return fa == fb ? vrEqual : vrNotEqual;
    if (fa == VarFamily::Empty || fb == VarFamily::Empty) {
        if (fa == fb)
            return vrEqual;
        Variant zero;
        if (fa == VarFamily::Empty)
            return ZeroOf(fb, zero) ? VarCompareValue(zero, b) : vrNotEqual;
        return ZeroOf(fa, zero) ? VarCompareValue(a, zero) : vrNotEqual;
    }
    if (fa == fb)
        return CompareSameFamily(a, b, fa);
    if (IsNumberLike(fa) && IsNumberLike(fb))
        return CompareNumbers(a, b);
    // A number beside a date or stamp is read as a day count, so a date at 45000 is less than
    // 45000.5. Two plain numbers have already been compared above.
    if ((IsTimeFamily(fa) || fa == VarFamily::Number) && (IsTimeFamily(fb) || fb == VarFamily::Number))
        return CompareTimes(a, b);
    if (fa == VarFamily::Text || fb == VarFamily::Text) {
        Variant converted;
        // Exactly one side is text here, as two texts were compared as the same family. Text that
        // does not convert gives not equal, never an error.
        if (fa == VarFamily::Text)
            return TextAs(a, fb, converted) ? VarCompareValue(converted, b) : vrNotEqual;
        return TextAs(b, fa, converted) ? VarCompareValue(a, converted) : vrNotEqual;
    }
    if ((fa == VarFamily::Array || fa == VarFamily::Bytes) && (fb == VarFamily::Array || fb == VarFamily::Bytes))
        return CompareArrays(a, b);
    return vrNotEqual;
}

// Stricter than VarCompareValue: nothing converts between families, so '1' differs from 1 and
// Empty from 0, while the integer 1 still equals the double 1.0.
bool Variant::operator==(const Variant& o) const
{
    const VarFamily family = FamilyOf(FType);
    if (family != FamilyOf(o.FType))
        return false;
    if (family != VarFamily::Array)
        return CompareSameFamily(*this, o, family) == vrEqual;
    if (ArrayCount() != o.ArrayCount())
        return false;
    // Elements are compared with this same strict operator, not with VarCompareValue, which keeps
    // arrays in step with qHash. Low bounds play no part.
    for (int i = 0; i < ArrayCount(); ++i)
        if (!(ArrayElement(ArrayLowBound() + i) == o.ArrayElement(o.ArrayLowBound() + i)))
            return false;
    return true;
}

// Values that are equal under operator== must hash alike, so any change there has to be repeated
// here. The family is mixed into the seed first because values of different families are never
// equal. Being noexcept, the function ends the program if a conversion throws, hence the validity
// checks before stamps are converted.
std::size_t qHash(const Variant& v, std::size_t seed) noexcept
{
    const VarFamily family = FamilyOf(v.VarType());
    seed = ::qHash(int(family), seed);
    switch (family) {
    case VarFamily::Number: return HashNumber(v, seed);
    case VarFamily::Boolean: return ::qHash(VA::Bool(v), seed);
    case VarFamily::Date:
    case VarFamily::StampOffset: {
        if (v.IsSQLTimeStampOffset()) {
            const auto& ts = VA::StampOffset(v);
            // Hashing the UTC time gives 12:00 at +02:00 and 10:00 at +00:00 one hash, as they are
            // the same instant.
            return IsSqlTimeStampValid(ts) ? qHash(SQLTimeStampOffsetToUtc(ts), seed) : qHash(ts, seed);
        }
        if (v.IsSQLTimeStamp() && !IsSqlTimeStampValid(VA::Stamp(v)))
            return qHash(VA::Stamp(v), seed);
        // Dates and valid stamps can be equal across kinds through their day count, so that count
        // is what gets hashed, with both zeros folded together.
        const double d = v.AsDateTime();
        return ::qHash(d == 0 ? 0.0 : d, seed);
    }
    case VarFamily::Text: return ::qHash(v.StringView(), seed);
    case VarFamily::Bytes: return ::qHashBits(VA::BytesData(v), size_t(VA::BytesSize(v)), seed);
    case VarFamily::Array:
        // Each element's hash seeds the next, which makes the order count. The bounds are left out
        // because arrays differing only in their bounds are equal.
        for (int i = v.ArrayLowBound(); i <= v.ArrayHighBound(); ++i)
            seed = qHash(v.ArrayElement(i), seed);
        return seed;
    case VarFamily::Intf: return ::qHash(Identity(v), seed);
    case VarFamily::Error: return ::qHash(VA::Int(v), seed);
    default: return seed;
    }
}

} // namespace vorlane
