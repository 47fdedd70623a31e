#pragma once
// Currency: the platform's fixed-point money type, a 64-bit integer counting ten-thousandths.
// Invariant: every value is exact to four decimals; conversions from double and from text round
// to the nearest ten-thousandth with ties to even, as the platform's floating-point unit does.
// Arithmetic that leaves the 64-bit range raises EOverflow instead of wrapping.
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <cstddef>

namespace vorlane {

class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() noexcept = default;
    //! A whole number of currency units.
    constexpr Currency(int units) noexcept : FValue(qint64(units) * Scale) { }
    //! The nearest ten-thousandth, ties to even; raises EOverflow outside the range or for an
    //! infinity, EMathError for NaN.
    static Currency FromDouble(double value);
    //! Whole units from a 64-bit integer; raises EOverflow outside the range.
    static Currency FromInt64(qint64 units);
    //! The raw ten-thousandths.
    static constexpr Currency FromRaw(qint64 raw) noexcept
    {
        Currency c;
        c.FValue = raw;
        return c;
    }

    //! Parses "[-+]digits[.digits]" (surrounding blanks allowed, no thousands separators),
    //! rounding to four decimals with ties to even; raises EConvertError
    //! ("'%s' is not a valid floating point value") for anything else.
    static Currency FromString(const QString& text, QChar decimalSeparator = QLatin1Char('.'));
    static bool TryFromString(const QString& text, Currency& value, QChar decimalSeparator = QLatin1Char('.')) noexcept;

    constexpr qint64 Raw() const noexcept { return FValue; }
    double ToDouble() const noexcept { return double(FValue) / double(Scale); }
    //! Rounded to a whole number with ties to even, as the platform's Round.
    qint64 Round() const noexcept;
    //! Truncated toward zero.
    constexpr qint64 Trunc() const noexcept { return FValue / Scale; }
    //! Plain text: "-12.5", "0.0001", "100" (no thousands separator, trailing zeros trimmed).
    QString ToString(QChar decimalSeparator = QLatin1Char('.')) const;

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    //! Rounded to four decimals with ties to even.
    Currency operator*(Currency o) const;
    Currency operator*(qint64 factor) const;
    //! Rounded to four decimals with ties to even; raises EZeroDivide for a zero divisor.
    Currency operator/(Currency o) const;
    Currency operator/(qint64 divisor) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    constexpr bool operator==(const Currency&) const noexcept = default;
    constexpr std::strong_ordering operator<=>(const Currency&) const noexcept = default;

    static constexpr Currency MaxValue() noexcept { return FromRaw(Q_INT64_C(9223372036854775807)); }
    static constexpr Currency MinValue() noexcept { return FromRaw(-Q_INT64_C(9223372036854775807) - 1); }

private:
    qint64 FValue = 0;
};

inline std::size_t qHash(Currency c, std::size_t seed = 0) noexcept
{
    return ::qHash(c.Raw(), seed);
}

//! The platform's free-function names.
inline double CurrToDouble(Currency c) noexcept
{
    return c.ToDouble();
}
inline Currency DoubleToCurr(double d)
{
    return Currency::FromDouble(d);
}

} // namespace vorlane
