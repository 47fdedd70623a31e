// Variant arithmetic for expression evaluation. The result kind is decided once per operation:
// Null wins, then string joining, then dates, then the widest number kind (float, FMT BCD,
// currency, integer); integer results widen from 32 to 64 bits and then to double instead of
// wrapping.
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"
#include "platform/core/Variant_p.h"

namespace vorlane {

namespace {

using VA = VariantAccess;
// Holds any signed or unsigned 64-bit value as well as the sum or difference of any two, so only a
// product can leave its range.
__extension__ typedef __int128 Int128;

enum class ArithOp { Add, Subtract, Multiply, Divide };

bool IsDateLike(const Variant& v)
{
    return v.IsDate() || v.IsSQLTimeStamp() || v.IsSQLTimeStampOffset();
}

//! The kinds whose integer results stay 32-bit while they fit.
bool IsNarrowOrdinal(TVarType t)
{
    switch (t) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varBoolean: return true;
    default: return false;
    }
}

[[noreturn]] void RaiseZeroDivide()
{
    throw EZeroDivide(QStringLiteral("Floating point division by zero"));
}

// Picks the smallest result kind that holds r. Two varInteger operands 2147483647 + 1 give the
// qint64 2147483648, and 9223372036854775807 + 1 gives a double. Narrow must be false as soon as
// one operand is a 64-bit kind, so that Int64 1 + 1 stays 64-bit.
Variant IntegerResult(Int128 r, bool narrow)
{
    if (narrow && r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max())
        return Variant(int(r));
    if (r >= std::numeric_limits<qint64>::min() && r <= std::numeric_limits<qint64>::max())
        return Variant(qint64(r));
    return Variant(double(r));
}

double ApplyDouble(ArithOp op, double x, double y)
{
    switch (op) {
    case ArithOp::Add: return x + y;
    case ArithOp::Subtract: return x - y;
    case ArithOp::Multiply: return x * y;
    case ArithOp::Divide:
        // Tested before dividing, so a zero divisor raises instead of giving infinity. Negative
        // zero compares equal to 0 and raises too, while a NaN divisor passes through.
        if (y == 0)
            RaiseZeroDivide();
        return x / y;
    }
    return 0;
}

Variant ApplyBcd(ArithOp op, const TBcd& x, const TBcd& y)
{
    switch (op) {
    case ArithOp::Add: return Variant(BcdAdd(x, y));
    case ArithOp::Subtract: return Variant(BcdSubtract(x, y));
    case ArithOp::Multiply: return Variant(BcdMultiply(x, y));
    case ArithOp::Divide:
        // Raises the same EZeroDivide as the float and integer paths.
        if (IsBcdZero(y))
            RaiseZeroDivide();
        return Variant(BcdDivide(x, y));
    }
    return Variant();
}

Variant ApplyCurrency(ArithOp op, Currency x, Currency y)
{
    switch (op) {
    case ArithOp::Add: return Variant(x + y);
    case ArithOp::Subtract: return Variant(x - y);
    case ArithOp::Multiply: return Variant(x * y);
    case ArithOp::Divide: return Variant(x / y);
    }
    return Variant();
}

// Expects integer kinds or Boolean: Apply has already dealt with Null, Empty, text, dates, floats,
// BCD and currency.
Variant ApplyInteger(ArithOp op, const Variant& a, const Variant& b)
{
    const auto wide = [](const Variant& v) {
        qint64 i = 0;
        if (OrdinalValue(v, i))
            return Int128(i);
        // A value OrdinalValue refuses is read as unsigned, which keeps varUInt64 values above the
        // qint64 maximum intact.
        return Int128(VA::UInt(v));
    };
    const Int128 x = wide(a);
    const Int128 y = wide(b);
    const bool narrow = IsNarrowOrdinal(a.VarType()) && IsNarrowOrdinal(b.VarType());
    switch (op) {
    case ArithOp::Add: return IntegerResult(x + y, narrow);
    case ArithOp::Subtract: return IntegerResult(x - y, narrow);
    case ArithOp::Multiply: {
        Int128 r = 0;
        // Two varUInt64 maxima multiply to about 3.4e38, beyond the 128-bit limit of about 1.7e38.
        // Such a product is computed in doubles, the same kind IntegerResult would fall back to.
        if (__builtin_mul_overflow(x, y, &r))
            return Variant(double(x) * double(y));
        return IntegerResult(r, narrow);
    }
    case ArithOp::Divide:
        if (y == 0)
            RaiseZeroDivide();
        // Division gives a double even when it comes out whole: 7 / 2 is 3.5 and 6 / 2 is 3.0.
        return Variant(double(x) / double(y));
    }
    return Variant();
}

// Works on day counts, with a plain number read as days. A sum is a date, and so is a date minus a
// number; a date minus a date is the number of days between them. With a at 45000.5 and b at
// 45000, the result 0.5 is a date if b is a number and a plain double if b is a date. Products and
// quotients are plain doubles.
Variant ApplyDates(ArithOp op, const Variant& a, const Variant& b)
{
    const bool da = IsDateLike(a);
    const bool db = IsDateLike(b);
    const double x = a.AsDateTime();
    const double y = b.AsDateTime();
    const double r = ApplyDouble(op, x, y);
    const bool dateResult = op == ArithOp::Add || (op == ArithOp::Subtract && da && !db);
    return dateResult ? Variant::FromDateTime(r) : Variant(r);
}

void CheckOperand(const Variant& v)
{
    if (!(v.IsNumeric() || v.IsStr() || IsDateLike(v)))
        RaiseVarInvalidOp();
}

Variant Apply(ArithOp op, const Variant& a0, const Variant& b0)
{
    if (a0.IsNull() || b0.IsNull())
        return Variant::Null();
    if (a0.IsEmpty() && b0.IsEmpty())
        return Variant();
    // Empty stands for the other operand's zero.
    const auto zeroBeside = [](const Variant& other) { return other.IsStr() ? Variant(QString()) : Variant(0); };
    // Both choices look at the original operands, and two Empty operands have already returned, so
    // at most one side is replaced. Empty + 5 is worked out as 0 + 5.
    Variant a = a0.IsEmpty() ? zeroBeside(b0) : a0;
    Variant b = b0.IsEmpty() ? zeroBeside(a0) : b0;
    CheckOperand(a);
    CheckOperand(b);
    // Joins only when both sides are text. '3' + 4 falls through to the conversions below and
    // gives the double 7.
    if (op == ArithOp::Add && a.IsStr() && b.IsStr()) {
        // Two strings of the same kind keep that kind; a mixed pair becomes varUString.
        const TVarType kind = a.VarType() == b.VarType() ? a.VarType() : varUString;
        return Variant::FromString(a.AsString() + b.AsString(), kind);
    }
    // Text becomes a double before the date test, so text beside a date counts as a number of
    // days. Text that is not a number raises a cast error here.
    if (a.IsStr())
        a = Variant(a.AsDouble());
    if (b.IsStr())
        b = Variant(b.AsDouble());
    if (IsDateLike(a) || IsDateLike(b))
        return ApplyDates(op, a, b);
    const TVarType ta = a.VarType();
    const TVarType tb = b.VarType();
    // From here the order of the tests is the ranking of the kinds: a float on either side takes
    // the whole operation to double, even beside a BCD or a 64-bit integer.
    if (ta == varSingle || ta == varDouble || tb == varSingle || tb == varDouble)
        return Variant(ApplyDouble(op, a.AsDouble(), b.AsDouble()));
    if (ta == varFMTBcd || tb == varFMTBcd)
        return ApplyBcd(op, a.AsBcd(), b.AsBcd());
    if (ta == varCurrency || tb == varCurrency)
        return ApplyCurrency(op, a.AsCurrency(), b.AsCurrency());
    return ApplyInteger(op, a, b);
}

} // namespace

Variant operator+(const Variant& a, const Variant& b)
{
    return Apply(ArithOp::Add, a, b);
}
Variant operator-(const Variant& a, const Variant& b)
{
    return Apply(ArithOp::Subtract, a, b);
}
Variant operator*(const Variant& a, const Variant& b)
{
    return Apply(ArithOp::Multiply, a, b);
}
Variant operator/(const Variant& a, const Variant& b)
{
    return Apply(ArithOp::Divide, a, b);
}

Variant operator-(const Variant& a)
{
    switch (a.VarType()) {
    case varNull:
    case varEmpty: return a;
    case varSingle: return Variant(-VA::Sgl(a));
    case varDouble: return Variant(-VA::Dbl(a));
    case varDate: return Variant::FromDateTime(-VA::Dbl(a));
    case varCurrency: return Variant(-VA::Curr(a));
    case varFMTBcd: return Variant(BcdNegate(VA::Bcd(a)));
    default: break;
    }
    if (a.IsStr())
        return Variant(-a.AsDouble());
    // Subtracting from 0 reuses the widening in IntegerResult: negating the varInteger -2147483648
    // gives the qint64 2147483648 instead of wrapping.
    if (a.IsOrdinal())
        return Apply(ArithOp::Subtract, Variant(0), a);
    RaiseVarInvalidOp();
}

} // namespace vorlane
