#pragma once
// Float spellings of the text form of component streams, formatted into and parsed from
// caller buffers without allocating.
//
// A float is written as the shortest digits that read back as the value, laid out with at
// least 18 decimals: fixed for decimal exponents -5..14 ("0.000120000000000000",
// "123456789012345.000000000000000000"), else one digit, the decimals and "E+n"/"E-n"
// ("1.000000000000000000E+20"); non-finite values are NAN, INF and -INF. An extended value
// that is exactly a double uses the double's shortest digits, so a value set from a double
// shows as it was set.
// Parsing takes [+|-]digits[.digits][(e|E)[+|-]digits] and gives the correctly rounded value
// of the type asked for; denormal results are accepted, overflow and underflow to zero refused.
#include <QtGlobal>

namespace vorlane::textform {

//! Bytes a float text can take (the longest is an extended denormal's, well under this).
constexpr int MaxFloatText = 64;

//! Each writes at Out (room for MaxFloatText bytes) and answers the end of what it wrote.
char* PutExtendedText(char* Out, long double Value);
//! Finite values only (the single and date kinds spell non-finite values themselves).
char* PutShortestText(char* Out, double Value);
char* PutShortestText(char* Out, float Value);
//! NAN, INF or -INF.
char* PutNonFiniteText(char* Out, long double Value);

bool ParseFloatText(const char* Begin, const char* End, float& Value);
bool ParseFloatText(const char* Begin, const char* End, double& Value);
bool ParseFloatText(const char* Begin, const char* End, long double& Value);

} // namespace vorlane::textform
