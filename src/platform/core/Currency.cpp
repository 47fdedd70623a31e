// Currency arithmetic and conversions. Products and quotients go through 128-bit integers so
// that rounding happens once, on the exact result.
#include "platform/core/Currency.h"

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

__extension__ typedef __int128 Int128;

[[noreturn]] void RaiseOverflow()
{
    throw EOverflow(QStringLiteral("Floating point overflow"));
}

// The range test has to come before the narrowing, which would otherwise silently drop the high
// bits.
qint64 Checked(Int128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        RaiseOverflow();
    return qint64(v);
}

//! n / d rounded to the nearest integer, ties to even (d != 0).
Int128 DivRoundEven(Int128 n, Int128 d)
{
    // With d made positive, the sign of n alone tells which way to round.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    Int128 q = n / d;
    Int128 r = n % d;
    if (r < 0)
        r = -r;
    const Int128 twice = r * 2;
    // The direction comes from n because q may be 0: -7 / 10 has q 0 and must become -1. On a tie
    // only an odd q moves: 25000 / 10000 stays 2, 35000 / 10000 becomes 4.
    if (twice > d || (twice == d && (q & 1) != 0))
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

Currency Currency::FromDouble(double value)
{
    if (std::isnan(value))
        throw EMathError(QStringLiteral("Invalid floating point operation"));
    // Scaled in extended precision and rounded to nearest-even, as the platform's FPU does; rintl
    // rounds the same as nearbyintl but without saving the FPU state (it is on the hot path).
    const long double scaled = std::rintl(static_cast<long double>(value) * 10000.0L);
    // The upper bound is exclusive because 2^63 itself doesn't fit a qint64. Infinities fail this
    // test and raise EOverflow.
    if (!(scaled >= -9223372036854775808.0L && scaled < 9223372036854775808.0L))
        RaiseOverflow();
    return FromRaw(static_cast<qint64>(scaled));
}

Currency Currency::FromInt64(qint64 units)
{
    return FromRaw(Checked(Int128(units) * Scale));
}

// Accepts an optional sign, digits and one separator, so ".5" and "5." are valid but "." is not.
// On failure value is left untouched.
bool Currency::TryFromString(const QString& text, Currency& value, QChar decimalSeparator) noexcept
{
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        negative = s[i++] == QLatin1Char('-');
    Int128 raw = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int roundDigit = -1; // the fifth fractional digit
    bool beyondNonZero = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == decimalSeparator && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        anyDigit = true;
        const int d = c.unicode() - '0';
        if (!inFraction || fractionDigits < 4) {
            raw = raw * 10 + d;
            // The limit is one above the qint64 maximum so that the magnitude of the most negative
            // value gets through. Stopping here also keeps long digit strings from overflowing
            // raw.
            if (raw > Int128(std::numeric_limits<qint64>::max()) + 1)
                return false;
            if (inFraction)
                ++fractionDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        } else if (d != 0) {
            beyondNonZero = true;
        }
    }
    if (!anyDigit)
        return false;
    for (; fractionDigits < 4; ++fractionDigits)
        raw *= 10;
    // Ties go to even unless a later digit is non-zero: "1.00005" stays 10000 raw, "1.00015"
    // becomes 10002 and "1.000051" becomes 10001.
    if (roundDigit > 5 || (roundDigit == 5 && (beyondNonZero || (raw & 1) != 0)))
        ++raw;
    if (negative)
        raw = -raw;
    // Repeated after padding, rounding and sign, each of which can change whether raw fits.
    if (raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min())
        return false;
    value = FromRaw(qint64(raw));
    return true;
}

Currency Currency::FromString(const QString& text, QChar decimalSeparator)
{
    Currency c;
    if (!TryFromString(text, c, decimalSeparator))
        throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid floating point value"), text);
    return c;
}

qint64 Currency::Round() const noexcept
{
    return qint64(DivRoundEven(FValue, Scale));
}

QString Currency::ToString(QChar decimalSeparator) const
{
    const bool negative = FValue < 0;
    // Negated as unsigned because the most negative qint64 has no positive counterpart.
    const quint64 magnitude = negative ? 0 - quint64(FValue) : quint64(FValue);
    QString s = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        int digits = 4;
        // Ends only because fraction isn't zero. For raw 10500 the fraction 500 shrinks to 5 with
        // two digits left, padded to "05", giving "1.05".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        s += decimalSeparator;
        s += QString::number(fraction).rightJustified(digits, QLatin1Char('0'));
    }
    return negative ? QLatin1Char('-') + s : s;
}

Currency Currency::operator-() const
{
    // Widened first, so negating the most negative value raises EOverflow.
    return FromRaw(Checked(-Int128(FValue)));
}
Currency Currency::operator+(Currency o) const
{
    return FromRaw(Checked(Int128(FValue) + o.FValue));
}
Currency Currency::operator-(Currency o) const
{
    return FromRaw(Checked(Int128(FValue) - o.FValue));
}
Currency Currency::operator*(qint64 factor) const
{
    return FromRaw(Checked(Int128(FValue) * factor));
}

Currency Currency::operator*(Currency o) const
{
    // The raw product carries the scale twice, so one division removes it: 1.5 * 2.25 is 15000 *
    // 22500 / 10000 = 33750, or 3.375.
    return FromRaw(Checked(DivRoundEven(Int128(FValue) * o.FValue, Scale)));
}

Currency Currency::operator/(Currency o) const
{
    if (o.FValue == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // Scaling the dividend first keeps four decimals: 1 / 3 is 100000000 / 30000, rounded to 3333
    // raw.
    return FromRaw(Checked(DivRoundEven(Int128(FValue) * Scale, o.FValue)));
}

Currency Currency::operator/(qint64 divisor) const
{
    if (divisor == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    // An integer divisor carries no scale, so the dividend isn't scaled up. Checked still matters:
    // the most negative value divided by -1 doesn't fit.
    return FromRaw(Checked(DivRoundEven(FValue, divisor)));
}

} // namespace vorlane
