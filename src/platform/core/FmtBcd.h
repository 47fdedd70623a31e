#pragma once
// TBcd: the platform's formatted binary-coded decimal, up to 64 decimal digits.
// Layout as the platform keeps it: Precision digits packed two per byte in Fraction (first digit
// in the high nibble of Fraction[0]); SignSpecialPlaces holds the sign in bit 7 and the number of
// digits after the decimal point (the scale, 0..63) in bits 0..5. Digits past Precision are zero.
// Invariants kept by every function here: 1 <= Precision <= 64, scale <= Precision, and a zero is
// never negative. Results that do not fit 64 digits lose fractional digits (rounded half away
// from zero); an integer part that does not fit raises EBcdOverflowException ("BCD overflow").
#include <QString>
#include <QtGlobal>
#include <compare>
#include <cstddef>

#include "platform/core/Currency.h"

namespace vorlane {

constexpr int MaxFMTBcdFractionSize = 64;

struct TBcd
{
    quint8 Precision = 1;
    quint8 SignSpecialPlaces = 0;
    quint8 Fraction[32] = {};

    //! Digit i (0-based from the most significant) of the Precision digits.
    int Digit(int i) const noexcept { return (i & 1) ? (Fraction[i >> 1] & 0x0F) : (Fraction[i >> 1] >> 4); }
    bool IsNegative() const noexcept { return (SignSpecialPlaces & 0x80) != 0; }
    int Places() const noexcept { return SignSpecialPlaces & 0x3F; }
};

//! Zero with precision 1 and scale 0.
TBcd NullBcd() noexcept;

//! Text round trip. BcdToStr writes "-123.45" style text with the given decimal separator,
//! trailing fractional zeros trimmed; StrToBcd reads "[-+]digits[sep digits]" (blanks around it
//! allowed), keeping the scale written (surplus fraction digits beyond 64 digits are rounded),
//! and raises EBcdException ("'%s' is not a valid BCD value") for other text or
//! EBcdOverflowException ("BCD overflow") when the integer part has more than 64 digits.
QString BcdToStr(const TBcd& bcd, QChar decimalSeparator = QLatin1Char('.'));
TBcd StrToBcd(const QString& text, QChar decimalSeparator = QLatin1Char('.'));
bool TryStrToBcd(const QString& text, TBcd& bcd, QChar decimalSeparator = QLatin1Char('.'));

//! Through the shortest 15-significant-digit form of the double, so 0.1 becomes exactly 0.1.
//! NaN and infinities raise EBcdException.
TBcd DoubleToBcd(double value);
double BcdToDouble(const TBcd& bcd) noexcept;
TBcd IntegerToBcd(qint64 value) noexcept;
//! Truncated toward zero; raises EBcdOverflowException outside the 64-bit range.
qint64 BcdToInt64(const TBcd& bcd);
TBcd CurrToBcd(Currency value) noexcept;
//! Rounded to four decimals (half away from zero); raises EBcdOverflowException outside the range.
Currency BcdToCurr(const TBcd& bcd);

TBcd BcdAdd(const TBcd& a, const TBcd& b);
TBcd BcdSubtract(const TBcd& a, const TBcd& b);
TBcd BcdMultiply(const TBcd& a, const TBcd& b);
//! Up to 64 significant digits; raises EZeroDivide ("Division by zero") for a zero divisor.
TBcd BcdDivide(const TBcd& a, const TBcd& b);
TBcd BcdNegate(const TBcd& a) noexcept;
//! -1, 0 or 1 by value (scale does not matter: 1.50 equals 1.5).
int BcdCompare(const TBcd& a, const TBcd& b) noexcept;
bool IsBcdZero(const TBcd& bcd) noexcept;
bool IsBcdNegative(const TBcd& bcd) noexcept;

//! The value with exactly the given precision (1..64) and scale (0..precision): extra fractional
//! digits are rounded half away from zero; an integer part longer than precision - scale raises
//! EBcdOverflowException ("BCD overflow"); a bad precision or scale raises EBcdException.
TBcd NormalizeBcd(const TBcd& value, int precision, int scale);

//! Significant digits: integer digits without leading zeros plus the scale (at least 1).
int BcdPrecision(const TBcd& bcd) noexcept;
//! Digits after the decimal point.
int BcdScale(const TBcd& bcd) noexcept;

inline TBcd operator+(const TBcd& a, const TBcd& b)
{
    return BcdAdd(a, b);
}
inline TBcd operator-(const TBcd& a, const TBcd& b)
{
    return BcdSubtract(a, b);
}
inline TBcd operator*(const TBcd& a, const TBcd& b)
{
    return BcdMultiply(a, b);
}
inline TBcd operator/(const TBcd& a, const TBcd& b)
{
    return BcdDivide(a, b);
}
inline TBcd operator-(const TBcd& a)
{
    return BcdNegate(a);
}
inline bool operator==(const TBcd& a, const TBcd& b) noexcept
{
    return BcdCompare(a, b) == 0;
}
inline std::strong_ordering operator<=>(const TBcd& a, const TBcd& b) noexcept
{
    return BcdCompare(a, b) <=> 0;
}
//! Equal values hash alike whatever their scale.
std::size_t qHash(const TBcd& bcd, std::size_t seed = 0) noexcept;

} // namespace vorlane
