// FMT BCD arithmetic. Every operation unpacks to a sign, a decimal coefficient and a scale
// (value = coefficient * 10^-scale), works on the exact decimal digits, and packs the result back
// into the 64-digit form, rounding only there.
#include "platform/core/FmtBcd.h"

#include <QByteArray>
#include <QHashFunctions>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

// Fraction has 32 bytes with two digits each.
constexpr int MaxDigits = MaxFMTBcdFractionSize;
// The scale field has six bits, so a value can have 64 digits but at most 63 of them after the
// point.
constexpr int MaxScale = 63;

using Digits = std::vector<quint8>; // most significant first
// Wide enough to step past the 64-bit range and be compared there without overflowing.
// `__extension__` keeps pedantic builds from warning about the non-standard type.
__extension__ typedef __int128 Int128;

// -1.50 is Negative, {1,5,0}, Scale 2; 0.05 is {5}, Scale 2, so Scale may exceed the number of
// digits. During work Scale may also be negative, meaning trailing zeros not written out; Pack
// resolves that.
struct Decimal
{
    bool Negative = false;
    Digits Coef; // no leading zeros; empty means zero
    int Scale = 0;

    bool IsZero() const { return Coef.empty(); }
    // 0.05 gives 1 - 2, held at 0. With a negative Scale the implied zeros count too: {5} with
    // Scale -3 is 5000 and gives 4.
    int IntegerDigits() const { return std::max(0, int(Coef.size()) - Scale); }
};

[[noreturn]] void RaiseOverflow()
{
    throw EBcdOverflowException(QStringLiteral("BCD overflow"));
}

// A vector of zeros ends up empty, which is the one form of zero that IsZero() knows.
void StripLeadingZeros(Digits& d)
{
    auto first = std::find_if(d.begin(), d.end(), [](quint8 x) { return x != 0; });
    d.erase(d.begin(), first);
}

Decimal Unpack(const TBcd& bcd)
{
    Decimal r;
    // A Precision above 64 would make Digit() read past the end of Fraction.
    const int precision = std::min<int>(bcd.Precision, MaxDigits);
    r.Coef.reserve(precision);
    for (int i = 0; i < precision; ++i)
        r.Coef.push_back(quint8(bcd.Digit(i)));
    StripLeadingZeros(r.Coef);
    r.Scale = std::min(bcd.Places(), precision);
    // Drops the sign of a zero, so that comparing and hashing see a single zero.
    r.Negative = bcd.IsNegative() && !r.IsZero();
    return r;
}

//! Adds one unit in the last place of the magnitude.
void Increment(Digits& d)
{
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        if (*it < 9) {
            ++*it;
            return;
        }
        *it = 0;
    }
    // Reached only when no digit could absorb the carry: 99 becomes 00 and then 100. An empty
    // vector becomes 1, which DropDigits relies on when 0.7 rounds to 1.
    d.insert(d.begin(), 1);
}

//! Drops `count` trailing digits, rounding half away from zero.
void DropDigits(Decimal& v, int count)
{
    if (count <= 0)
        return;
    // All digits go and at least one implied zero comes before them, so the value is under a tenth
    // of the unit kept: 0.04 to no decimals is {4} with count 2 and rounds to zero.
    if (count > int(v.Coef.size())) {
        v.Coef.clear();
    } else {
        // The first dropped digit alone decides half away from zero, and must be read before the
        // erase. 9.99 with one digit dropped turns {9,9} into {1,0,0} at Scale 1, that is 10.0, so
        // rounding can add a digit.
        const bool roundUp = v.Coef[v.Coef.size() - count] >= 5;
        v.Coef.erase(v.Coef.end() - count, v.Coef.end());
        if (roundUp)
            Increment(v.Coef);
        StripLeadingZeros(v.Coef);
    }
    v.Scale -= count;
    if (v.IsZero())
        v.Negative = false;
}

//! Brings the scale to `scale`, appending zeros or rounding.
void Rescale(Decimal& v, int scale)
{
    if (scale < v.Scale) {
        DropDigits(v, v.Scale - scale);
    } else if (!v.IsZero()) {
        // 1.5 at scale 3 becomes {1,5,0,0}. A zero gets no digits, since its vector must stay
        // empty; only its scale changes.
        v.Coef.insert(v.Coef.end(), size_t(scale - v.Scale), quint8(0));
    }
    v.Scale = scale;
}

// Checks nothing: the caller ensures a precision of 1 to 64, no more digits than that and a scale
// of 0 to 63.
TBcd PackExact(const Decimal& v, int precision)
{
    TBcd r;
    r.Precision = quint8(precision);
    r.SignSpecialPlaces = quint8((v.Negative ? 0x80 : 0) | (v.Scale & 0x3F));
    // Right-aligns the digits behind leading zeros. -1.5 at precision 4 is stored as 0015: lead is
    // 2, Fraction[1] becomes 0x15 and the sign and scale byte 0x81. The `|=` below needs the
    // zeroed Fraction of a new TBcd.
    const int lead = precision - int(v.Coef.size());
    for (int i = 0; i < int(v.Coef.size()); ++i) {
        const int pos = lead + i;
        r.Fraction[pos >> 1] |= (pos & 1) ? v.Coef[i] : quint8(v.Coef[i] << 4);
    }
    return r;
}

//! Fits the value into 64 digits and scale 63, rounding away surplus fractional digits.
TBcd Pack(Decimal v)
{
    // Writes out implied zeros first, 5e3 becoming {5,0,0,0}, because the steps below count on a
    // scale of at least 0.
    if (v.Scale < 0)
        Rescale(v, 0);
    if (v.Scale > MaxScale)
        DropDigits(v, v.Scale - MaxScale);
    // Loops because rounding can carry into a new digit. 65 nines at Scale 2 lose one digit and
    // become a 1 with 64 zeros at Scale 1, still 65 digits; the second pass leaves 64 digits at
    // Scale 0.
    while (int(v.Coef.size()) > MaxDigits) {
        if (v.IntegerDigits() > MaxDigits || v.Scale == 0)
            RaiseOverflow();
        DropDigits(v, std::min<int>(v.Scale, int(v.Coef.size()) - MaxDigits));
    }
    if (v.IntegerDigits() > MaxDigits)
        RaiseOverflow();
    // The scale may not exceed the precision, so 0.05 takes two digits, 05, though it has one
    // significant digit. Zero still takes one.
    const int precision = std::max({int(v.Coef.size()), v.Scale, 1});
    return PackExact(v, precision);
}

// --- magnitude arithmetic on digit vectors ---

int CompareMagnitude(const Digits& a, const Digits& b)
{
    // A longer vector is the larger number only because neither side has leading zeros.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Works from the last digit backwards, with one extra place in front for the final carry; 99 + 1
// fills all three places.
Digits AddMagnitude(const Digits& a, const Digits& b)
{
    Digits r(std::max(a.size(), b.size()) + 1, 0);
    int carry = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        int s = carry;
        if (i < a.size())
            s += a[a.size() - 1 - i];
        if (i < b.size())
            s += b[b.size() - 1 - i];
        r[r.size() - 1 - i] = quint8(s % 10);
        carry = s / 10;
    }
    StripLeadingZeros(r);
    return r;
}

//! a - b for a >= b.
Digits SubtractMagnitude(const Digits& a, const Digits& b)
{
    Digits r(a.size(), 0);
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // A missing digit of b counts as 0. A negative digit borrows ten from the next place; with
        // a >= b no borrow is left at the end.
        int s = a[a.size() - 1 - i] - borrow - (i < b.size() ? b[b.size() - 1 - i] : 0);
        borrow = s < 0 ? 1 : 0;
        r[r.size() - 1 - i] = quint8(s + borrow * 10);
    }
    StripLeadingZeros(r);
    return r;
}

Digits MultiplyMagnitude(const Digits& a, const Digits& b)
{
    if (a.empty() || b.empty())
        return {};
    // Sums the products per place first and settles the carries afterwards. 25 * 4 collects
    // {0,8,20}, which the carry loop turns into {1,0,0}. With 64 digits a side a place holds at
    // most 64 * 81 plus a carry, well within int.
    std::vector<int> acc(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            acc[i + j + 1] += a[i] * b[j];
    for (size_t k = acc.size() - 1; k > 0; --k) {
        acc[k - 1] += acc[k] / 10;
        acc[k] %= 10;
    }
    Digits r(acc.begin(), acc.end());
    StripLeadingZeros(r);
    return r;
}

Decimal AddSigned(Decimal a, Decimal b)
{
    // Going to the larger scale only appends zeros, so nothing is rounded before the sum. 1.5 +
    // -1.25 becomes 150 against 125, and the larger magnitude gives the sign: 25 at Scale 2.
    const int scale = std::max(a.Scale, b.Scale);
    Rescale(a, scale);
    Rescale(b, scale);
    Decimal r;
    r.Scale = scale;
    if (a.Negative == b.Negative) {
        r.Coef = AddMagnitude(a.Coef, b.Coef);
        r.Negative = a.Negative;
    } else if (CompareMagnitude(a.Coef, b.Coef) >= 0) {
        r.Coef = SubtractMagnitude(a.Coef, b.Coef);
        r.Negative = a.Negative;
    } else {
        r.Coef = SubtractMagnitude(b.Coef, a.Coef);
        r.Negative = b.Negative;
    }
    if (r.IsZero())
        r.Negative = false;
    return r;
}

//! Parses "[-+]digits[sep digits][e[-+]digits]" (exponent only when allowed).
bool ParseDecimal(QStringView s, QChar separator, bool allowExponent, Decimal& out)
{
    Decimal r;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        r.Negative = s[i++] == QLatin1Char('-');
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == separator && !inFraction) {
            inFraction = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            // Leading zeros are not stored, but those after the separator still count in Scale:
            // "0.05" gives {5} and Scale 2. "5." and ".5" are both accepted.
            if (!r.Coef.empty() || c != QLatin1Char('0'))
                r.Coef.push_back(quint8(c.unicode() - '0'));
            if (inFraction)
                ++r.Scale;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    if (i < s.size() && allowExponent && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        bool ok = false;
        const int exponent = s.mid(i + 1).toInt(&ok);
        // The limit bounds the number of zeros that Pack may have to append for a large exponent.
        if (!ok || std::abs(exponent) > 1000)
            return false;
        r.Scale -= exponent;
        i = s.size();
    }
    if (i != s.size())
        return false;
    if (r.IsZero())
        r.Negative = false;
    out = std::move(r);
    return true;
}

} // namespace

TBcd NullBcd() noexcept
{
    return TBcd{};
}

QString BcdToStr(const TBcd& bcd, QChar decimalSeparator)
{
    Decimal v = Unpack(bcd);
    // Trims fractional zeros only; at Scale 0 a trailing zero belongs to the integer, as in 100.
    while (v.Scale > 0 && !v.Coef.empty() && v.Coef.back() == 0) {
        v.Coef.pop_back();
        --v.Scale;
    }
    if (v.IsZero())
        return QStringLiteral("0");
    QString s;
    s.reserve(int(v.Coef.size()) + 3);
    if (v.Negative)
        s += QLatin1Char('-');
    // Negative when zeros follow the point. 0.05 gives 1 - 2 = -1: "0", the separator, one zero
    // from the loop, then the 5.
    const int integerDigits = int(v.Coef.size()) - v.Scale;
    if (integerDigits <= 0)
        s += QLatin1Char('0');
    for (int i = 0; i < integerDigits; ++i)
        s += QLatin1Char(char('0' + v.Coef[i]));
    if (v.Scale > 0) {
        s += decimalSeparator;
        for (int i = integerDigits; i < 0; ++i)
            s += QLatin1Char('0');
        for (int i = std::max(0, integerDigits); i < int(v.Coef.size()); ++i)
            s += QLatin1Char(char('0' + v.Coef[i]));
    }
    return s;
}

bool TryStrToBcd(const QString& text, TBcd& bcd, QChar decimalSeparator)
{
    Decimal v;
    if (!ParseDecimal(QStringView(text).trimmed(), decimalSeparator, false, v))
        return false;
    if (v.IntegerDigits() > MaxDigits)
        return false;
    bcd = Pack(std::move(v));
    return true;
}

TBcd StrToBcd(const QString& text, QChar decimalSeparator)
{
    Decimal v;
    if (!ParseDecimal(QStringView(text).trimmed(), decimalSeparator, false, v))
        throw EBcdException::CreateFmt(QStringLiteral("'%s' is not a valid BCD value"), text);
    return Pack(std::move(v));
}

TBcd DoubleToBcd(double value)
{
    if (!std::isfinite(value))
        throw EBcdException::CreateFmt(QStringLiteral("'%s' is not a valid BCD value"), QString::number(value));
    Decimal v;
    // The result needs no check, as the text of a finite number always parses. Very small values
    // round to zero in Pack, and very large ones raise the overflow there.
    ParseDecimal(QString::number(value, 'g', 15), QLatin1Char('.'), true, v);
    return Pack(std::move(v));
}

double BcdToDouble(const TBcd& bcd) noexcept
{
    const Decimal v = Unpack(bcd);
    if (v.IsZero())
        return 0.0;
    QByteArray text;
    text.reserve(int(v.Coef.size()) + 8);
    if (v.Negative)
        text += '-';
    for (quint8 d : v.Coef)
        text += char('0' + d);
    text += 'e';
    // 123.45 is read as "12345e-2", which leaves the rounding to a single conversion instead of
    // repeated divisions by ten.
    text += QByteArray::number(-v.Scale);
    return text.toDouble();
}

TBcd IntegerToBcd(qint64 value) noexcept
{
    Decimal v;
    v.Negative = value < 0;
    // Subtracting as unsigned also works for the smallest qint64, whose negation would overflow.
    quint64 magnitude = v.Negative ? 0 - quint64(value) : quint64(value);
    while (magnitude != 0) {
        v.Coef.insert(v.Coef.begin(), quint8(magnitude % 10));
        magnitude /= 10;
    }
    // At most 19 digits at scale 0, so Pack cannot raise its overflow, which noexcept would turn
    // into termination.
    return Pack(std::move(v));
}

qint64 BcdToInt64(const TBcd& bcd)
{
    Decimal v = Unpack(bcd);
    const int integerDigits = v.IntegerDigits();
    Int128 magnitude = 0;
    for (int i = 0; i < integerDigits; ++i) {
        magnitude = magnitude * 10 + v.Coef[i];
        // Allows 2^63, the magnitude of the smallest qint64, until the sign is known; the check
        // below refuses it for positive values. Testing at each digit also keeps 64 digits from
        // overflowing the 128-bit sum.
        if (magnitude > Int128(std::numeric_limits<qint64>::max()) + 1)
            RaiseOverflow();
    }
    const Int128 signedValue = v.Negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<qint64>::max())
        RaiseOverflow();
    return qint64(signedValue);
}

TBcd CurrToBcd(Currency value) noexcept
{
    Decimal v;
    v.Negative = value.Raw() < 0;
    quint64 magnitude = v.Negative ? 0 - quint64(value.Raw()) : quint64(value.Raw());
    while (magnitude != 0) {
        v.Coef.insert(v.Coef.begin(), quint8(magnitude % 10));
        magnitude /= 10;
    }
    // Raw() counts ten-thousandths: 1.5 is raw 15000 and packs as 1.5000.
    v.Scale = 4;
    return Pack(std::move(v));
}

Currency BcdToCurr(const TBcd& bcd)
{
    Decimal v = Unpack(bcd);
    // Rounds before the range checks, because the carry may itself push the value out of range.
    Rescale(v, 4);
    Int128 magnitude = 0;
    for (quint8 d : v.Coef) {
        magnitude = magnitude * 10 + d;
        if (magnitude > Int128(std::numeric_limits<qint64>::max()) + 1)
            RaiseOverflow();
    }
    const Int128 raw = v.Negative ? -magnitude : magnitude;
    if (raw > std::numeric_limits<qint64>::max())
        RaiseOverflow();
    return Currency::FromRaw(qint64(raw));
}

TBcd BcdAdd(const TBcd& a, const TBcd& b)
{
    return Pack(AddSigned(Unpack(a), Unpack(b)));
}

TBcd BcdSubtract(const TBcd& a, const TBcd& b)
{
    Decimal nb = Unpack(b);
    nb.Negative = !nb.Negative && !nb.IsZero();
    return Pack(AddSigned(Unpack(a), std::move(nb)));
}

TBcd BcdMultiply(const TBcd& a, const TBcd& b)
{
    const Decimal x = Unpack(a);
    const Decimal y = Unpack(b);
    Decimal r;
    r.Coef = MultiplyMagnitude(x.Coef, y.Coef);
    // 1.5 * 0.25 is 15 * 25 = 375 at Scale 1 + 2, that is 0.375.
    r.Scale = x.Scale + y.Scale;
    r.Negative = !r.IsZero() && x.Negative != y.Negative;
    return Pack(std::move(r));
}

// Long division, digit by digit. For 1 / 8 the first digit is 0 and is skipped; appended zeros
// then give 10, 20 and 40 against 8, so 1, 2 and 5 at Scale 3: 0.125.
TBcd BcdDivide(const TBcd& a, const TBcd& b)
{
    const Decimal x = Unpack(a);
    const Decimal y = Unpack(b);
    if (y.IsZero())
        throw EZeroDivide(QStringLiteral("Division by zero"));
    Decimal q;
    q.Negative = !x.IsZero() && x.Negative != y.Negative;
    // x / y = (X / Y) * 10^(y.Scale - x.Scale) for the integer coefficients X and Y.
    Digits numerator = x.Coef;
    q.Scale = x.Scale - y.Scale;
    Digits remainder;
    size_t next = 0;
    // One digit past what fits, so that Pack rounds on it.
    while (true) {
        const bool haveDigit = next < numerator.size();
        if (!haveDigit) {
            // Once the numerator is used up, each further step appends a zero and raises Scale. It
            // ends when the division comes out even or enough digits exist to round on.
            if (remainder.empty() || int(q.Coef.size()) > MaxDigits || q.Scale > MaxScale)
                break;
            ++q.Scale;
        }
        remainder.push_back(haveDigit ? numerator[next] : 0);
        ++next;
        StripLeadingZeros(remainder);
        quint8 digit = 0;
        // The remainder is below the divisor before each new digit, so this runs at most nine
        // times.
        while (CompareMagnitude(remainder, y.Coef) >= 0) {
            remainder = SubtractMagnitude(remainder, y.Coef);
            ++digit;
        }
        if (!q.Coef.empty() || digit != 0)
            q.Coef.push_back(digit);
    }
    if (q.IsZero())
        q.Negative = false;
    return Pack(std::move(q));
}

TBcd BcdNegate(const TBcd& a) noexcept
{
    TBcd r = a;
    // Flipping the bit of a zero would break the rule that zero is never negative.
    if (!IsBcdZero(a))
        r.SignSpecialPlaces ^= 0x80;
    return r;
}

int BcdCompare(const TBcd& a, const TBcd& b) noexcept
{
    Decimal x = Unpack(a);
    Decimal y = Unpack(b);
    if (x.Negative != y.Negative)
        return x.Negative ? -1 : 1;
    // With a common scale the digit vectors compare directly: 1.50 and 1.5 are both 150 at scale
    // 2.
    const int scale = std::max(x.Scale, y.Scale);
    Rescale(x, scale);
    Rescale(y, scale);
    const int c = CompareMagnitude(x.Coef, y.Coef);
    return x.Negative ? -c : c;
}

bool IsBcdZero(const TBcd& bcd) noexcept
{
    // With an odd Precision the last byte holds one unused digit, which must be zero for this test
    // to be right.
    const int bytes = (std::min<int>(bcd.Precision, MaxDigits) + 1) / 2;
    return std::all_of(bcd.Fraction, bcd.Fraction + bytes, [](quint8 x) { return x == 0; });
}

bool IsBcdNegative(const TBcd& bcd) noexcept
{
    return bcd.IsNegative() && !IsBcdZero(bcd);
}

TBcd NormalizeBcd(const TBcd& value, int precision, int scale)
{
    if (precision < 1 || precision > MaxDigits || scale < 0 || scale > precision || scale > MaxScale)
        throw EBcdException::CreateFmt(QStringLiteral("Invalid BCD precision (%d) or scale (%d)"), precision, scale);
    Decimal v = Unpack(value);
    // Rounding comes before the length test because it can add a digit: 9.99 at precision 2 and
    // scale 1 becomes 10.0, three digits, and raises.
    Rescale(v, scale);
    if (int(v.Coef.size()) > precision)
        RaiseOverflow();
    return PackExact(v, precision);
}

int BcdPrecision(const TBcd& bcd) noexcept
{
    const Decimal v = Unpack(bcd);
    return std::max(1, v.IntegerDigits() + v.Scale);
}

int BcdScale(const TBcd& bcd) noexcept
{
    return std::min(bcd.Places(), int(bcd.Precision));
}

std::size_t qHash(const TBcd& bcd, std::size_t seed) noexcept
{
    Decimal v = Unpack(bcd);
    // Equal values must hash alike, so 1.50 is reduced to {1,5} at Scale 1 as 1.5 is, and zeros of
    // differing scale all get scale 0.
    while (v.Scale > 0 && !v.Coef.empty() && v.Coef.back() == 0) {
        v.Coef.pop_back();
        --v.Scale;
    }
    if (v.IsZero())
        v.Scale = 0;
    seed = ::qHash(v.Scale, seed);
    seed = ::qHash(v.Negative, seed);
    return ::qHashBits(v.Coef.data(), v.Coef.size(), seed);
}

} // namespace vorlane
