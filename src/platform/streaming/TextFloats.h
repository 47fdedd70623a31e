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

//! Room a float text needs: the longest text (an extended denormal's, under 48 bytes) and
//! what the layout may write past it.
constexpr int MaxFloatText = 96;

//! Each writes at Out (room for MaxFloatText bytes) and answers the end of what it wrote.
char* PutExtendedText(char* Out, long double Value);
//! Finite values only (the single and date kinds spell non-finite values themselves).
char* PutShortestText(char* Out, double Value);
char* PutShortestText(char* Out, float Value);
//! NAN, INF or -INF.
char* PutNonFiniteText(char* Out, long double Value);

//! A decimal number gathered digit by digit, as a scanner meets them:
//! ±Mantissa × 10^(Scale + PendingZeros + exponent). Zeros are held back until a digit
//! other than zero follows, so trailing zeros never count as significant digits.
struct TDecimalDigits
{
    quint64 Mantissa = 0;
    int Digits = 0;       //!< significant digits in Mantissa
    int PendingZeros = 0; //!< zeros after Mantissa's last digit
    int Scale = 0;        //!< minus the decimals seen
    bool Negative = false;
    bool Fits = true; //!< false once more than 19 significant digits came

    void Add(uint Digit, bool Decimal)
    {
        if (Decimal)
            --Scale;
        if (Digit == 0) {
            if (Mantissa != 0)
                ++PendingZeros;
            return;
        }
        Digits += PendingZeros + 1;
        if (Digits > 19) {
            Fits = false;
            return;
        }
        for (; PendingZeros > 0; --PendingZeros)
            Mantissa *= 10;
        Mantissa = Mantissa * 10 + Digit;
    }
};

//! The value of Digits × 10^Exponent when one correctly rounded operation gives it (a short
//! mantissa and a small power of ten); false when the text must be parsed in full.
bool DecimalToFloat(const TDecimalDigits& Digits, int Exponent, float& Value);
bool DecimalToFloat(const TDecimalDigits& Digits, int Exponent, double& Value);
bool DecimalToFloat(const TDecimalDigits& Digits, int Exponent, long double& Value);

bool ParseFloatText(const char* Begin, const char* End, float& Value);
bool ParseFloatText(const char* Begin, const char* End, double& Value);
bool ParseFloatText(const char* Begin, const char* End, long double& Value);

} // namespace vorlane::textform
