#pragma once
// The 10-byte extended-precision float of the binary form: 1 sign bit, a 15-bit exponent
// biased by 16383 and a 64-bit significand with an explicit integer bit, little-endian.
// Conversions are exact where the host's long double has 64 significand bits (x86) and round
// to nearest elsewhere; infinities, NaN, zeros and denormals keep their meaning.
#include <QtGlobal>

namespace vorlane {

void LongDoubleToExtended(long double Value, quint8 (&Bytes)[10]);
long double ExtendedToLongDouble(const quint8 (&Bytes)[10]);

} // namespace vorlane
