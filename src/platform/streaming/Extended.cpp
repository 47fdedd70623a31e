// 80-bit extended conversion by significand and exponent, independent of the host layout;
// where the host's long double is that very format, finite values are copied as they are.
#include "platform/streaming/Extended.h"

#include <QSysInfo>
#include <cmath>
#include <cstring>
#include <limits>

namespace vorlane {

namespace {

constexpr int ExponentBias = 16383;
constexpr int MaxExponentField = 0x7FFF;

// The x87 layout: 64 significand bits with the integer bit, 15 exponent bits, little-endian,
// in the first ten bytes.
constexpr bool HostIsExtended = std::numeric_limits<long double>::digits == 64
                                && std::numeric_limits<long double>::max_exponent == 16384 && sizeof(long double) >= 10
                                && QSysInfo::ByteOrder == QSysInfo::LittleEndian;

// A finite value in its canonical encoding: the integer bit is set exactly when the exponent
// field is not 0 (no pseudo-denormals or unnormals, which the host would not read alike).
bool IsCanonicalFinite(const quint8 (&Bytes)[10])
{
    const int field = (Bytes[8] | (Bytes[9] << 8)) & MaxExponentField;
    const bool integerBit = (Bytes[7] & 0x80) != 0;
    return field != MaxExponentField && integerBit == (field != 0);
}

void Store(quint8 (&Bytes)[10], bool Negative, int ExponentField, quint64 Significand)
{
    for (int i = 0; i < 8; ++i)
        Bytes[i] = quint8(Significand >> (8 * i));
    const quint16 top = quint16((Negative ? 0x8000 : 0) | (ExponentField & MaxExponentField));
    Bytes[8] = quint8(top);
    Bytes[9] = quint8(top >> 8);
}

} // namespace

void LongDoubleToExtended(long double Value, quint8 (&Bytes)[10])
{
    if (HostIsExtended && std::isfinite(Value)) {
        std::memcpy(Bytes, &Value, 10);
        if (IsCanonicalFinite(Bytes))
            return;
    }
    const bool negative = std::signbit(Value);
    if (std::isnan(Value)) {
        Store(Bytes, negative, MaxExponentField, quint64(0xC000000000000000ULL));
        return;
    }
    if (std::isinf(Value)) {
        Store(Bytes, negative, MaxExponentField, quint64(0x8000000000000000ULL));
        return;
    }
    if (Value == 0) {
        Store(Bytes, negative, 0, 0);
        return;
    }
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(Value), &exponent); // [0.5, 1)
    quint64 significand = quint64(std::ldexp(fraction, 64));
    int field = exponent - 1 + ExponentBias;
    if (field >= MaxExponentField) {
        Store(Bytes, negative, MaxExponentField, quint64(0x8000000000000000ULL));
        return;
    }
    if (field <= 0) { // denormal: the integer bit is 0 and the exponent field is 0
        const int shift = 1 - field;
        significand = shift >= 64 ? 0 : significand >> shift;
        field = 0;
    }
    Store(Bytes, negative, field, significand);
}

long double ExtendedToLongDouble(const quint8 (&Bytes)[10])
{
    if (HostIsExtended && IsCanonicalFinite(Bytes)) {
        long double value = 0;
        std::memcpy(&value, Bytes, 10);
        return value;
    }
    quint64 significand = 0;
    for (int i = 0; i < 8; ++i)
        significand |= quint64(Bytes[i]) << (8 * i);
    const int top = Bytes[8] | (Bytes[9] << 8);
    const bool negative = (top & 0x8000) != 0;
    const int field = top & MaxExponentField;
    long double result = 0;
    if (field == MaxExponentField) {
        const bool infinite = (significand << 1) == 0;
        result = infinite ? std::numeric_limits<long double>::infinity()
                          : std::numeric_limits<long double>::quiet_NaN();
    } else if (significand != 0) {
        const int exponent = (field == 0 ? 1 : field) - ExponentBias - 63;
        result = std::ldexp(static_cast<long double>(significand), exponent);
    }
    return negative ? -result : result;
}

} // namespace vorlane
