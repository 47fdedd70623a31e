// Float texts of the text form, in stack buffers. Writing: the shortest digits of a double
// with few decimals come from its scaled value, all others from std::to_chars; the layout
// pads them to the fixed decimals. Parsing: a short mantissa with a small power of ten is
// one exact operation, anything else goes to std::from_chars on a terminated copy.
#include "platform/streaming/TextFloats.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/streaming/ObjectText_p.h"

namespace vorlane::textform {

namespace {

constexpr int FixedDecimals = 18;
// The layouts write whole words where that saves a call: up to Slack bytes past what they
// answer may be written over (MaxFloatText leaves room for it).
constexpr int Slack = 24;

// ---- writing ----

// The digits and decimal exponent of a value: "-1.25e+02" gives Negative, "125", 2. Trailing
// zeros are dropped (one digit stays).
struct TDecimal
{
    bool Negative = false;
    char Digits[48 + Slack];
    int Count = 0;
    int Exponent = 0;
};

template <typename T>
TDecimal Shortest(T Value)
{
    char text[128];
    const auto r = std::to_chars(text, text + sizeof(text) - 1, Value, std::chars_format::scientific);
    *r.ptr = 0;
    TDecimal d;
    const char* p = text;
    d.Negative = *p == '-';
    if (d.Negative)
        ++p;
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p != '.' && d.Count < int(sizeof(d.Digits)))
            d.Digits[d.Count++] = *p;
    if (*p) { // "e+02", "e-7"
        const bool negative = *++p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        for (; *p >= '0' && *p <= '9'; ++p)
            d.Exponent = d.Exponent * 10 + (*p - '0');
        if (negative)
            d.Exponent = -d.Exponent;
    }
    while (d.Count > 1 && d.Digits[d.Count - 1] == '0')
        --d.Count;
    return d;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The shortest digits of a double that has at most MaxShortDecimals decimals, found from the
// scaled value instead of by the general algorithm. Scaled below 2^50 the decimal
// representation at that many decimals is unique (a double's spacing is under a quarter of
// the last decimal), so the nearest integer is it when it reads back as Value, and without
// its trailing zeros it is the shortest spelling, as std::to_chars would give.
constexpr int MaxShortDecimals = 9;

template <int Zeros, quint64 Power>
void StripZeros(quint64& N, int& Decimals)
{
    if (Decimals >= Zeros && N % Power == 0) {
        N /= Power;
        Decimals -= Zeros;
    }
}

bool ShortDecimal(double Value, TDecimal& D)
{
    if constexpr (!(std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0)) {
        return false;
    } else {
        static constexpr double Pow10[MaxShortDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        constexpr double Limit = 1125899906842624.0; // 2^50
        const double a = std::fabs(Value);
        if (!(a > 0) || a >= Limit)
            return false;
        int k = MaxShortDecimals;
        while (k > 0 && a * Pow10[k] >= Limit)
            --k;
        const double scaled = a * Pow10[k];
        if (scaled >= Limit)
            return false;
        // the nearest integer (a tie cannot be a decimal that reads back as Value)
        quint64 n = quint64(scaled + 0.5);
        if (n == 0 || double(n) / Pow10[k] != a)
            return false;
        // trailing zeros of the decimals off, in steps of 8, 4, 2 and 1
        StripZeros<8, 100000000>(n, k);
        StripZeros<4, 10000>(n, k);
        StripZeros<2, 100>(n, k);
        StripZeros<1, 10>(n, k);
        char digits[MaxDecimalDigits];
        const int count = int(PutDecimal(digits, n) - digits);
        D.Negative = std::signbit(Value);
        D.Count = count;
        std::memcpy(D.Digits, digits, size_t(count));
        D.Exponent = count - 1 - k;
        while (D.Count > 1 && D.Digits[D.Count - 1] == '0')
            --D.Count;
        return true;
    }
}

char* PutZeros(char* Out, int Count)
{
    if (Count <= 0)
        return Out;
    if (Count <= Slack) {
        constexpr quint64 Zeros = 0x3030303030303030ULL;
        for (int i = 0; i < Slack; i += 8)
            std::memcpy(Out + i, &Zeros, 8);
    } else {
        std::memset(Out, '0', size_t(Count));
    }
    return Out + Count;
}

// Decimals padded with zeros to FixedDecimals (never cut). Digits has Slack bytes readable.
char* PutDecimals(char* Out, const char* Digits, int Count)
{
    if (Count <= Slack)
        std::memcpy(Out, Digits, Slack);
    else
        std::memcpy(Out, Digits, size_t(Count));
    return PutZeros(Out + Count, FixedDecimals - Count);
}

char* PutLayout(char* Out, const TDecimal& D)
{
    if (D.Negative)
        *Out++ = '-';
    if (D.Count == 1 && D.Digits[0] == '0') {
        *Out++ = '0';
        *Out++ = '.';
        return PutZeros(Out, FixedDecimals);
    }
    const int e = D.Exponent;
    if (e >= -5 && e < 15) {
        if (e >= 0) {
            const int whole = qMin(D.Count, e + 1);
            std::memcpy(Out, D.Digits, size_t(whole));
            Out = PutZeros(Out + whole, e + 1 - whole);
            *Out++ = '.';
            return PutDecimals(Out, D.Digits + whole, D.Count - whole);
        }
        *Out++ = '0';
        *Out++ = '.';
        // the leading zeros count as decimals
        char decimals[64 + Slack];
        char* end = PutZeros(decimals, -e - 1);
        std::memcpy(end, D.Digits, size_t(D.Count));
        return PutDecimals(Out, decimals, int(end - decimals) + D.Count);
    }
    *Out++ = D.Digits[0];
    *Out++ = '.';
    Out = PutDecimals(Out, D.Digits + 1, D.Count - 1);
    *Out++ = 'E';
    *Out++ = e < 0 ? '-' : '+';
    return std::to_chars(Out, Out + 8, std::abs(e)).ptr;
}

// ---- parsing ----

// Denormal results count as in range (from_chars reports them as out of range, as strtod does).
// Text is terminated at End.
long double ParseDenormal(const char* Text, const char* End, bool& Ok)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const long double v = strtold_l(Text, &end, cLocale);
    Ok = end == End && v != 0 && std::isfinite(v);
    return v;
}

// The text is parsed from a terminated copy: the library's long double parse reads up to a
// terminator, which a view into a larger text lacks (it would read on through all of it).
template <typename T>
bool ParseGeneral(const char* Begin, const char* End, T& Value)
{
    if (Begin != End && *Begin == '+')
        ++Begin;
    const size_t n = size_t(End - Begin);
    char small[64];
    std::string large;
    const char* begin = small;
    if (n < sizeof(small)) {
        std::memcpy(small, Begin, n);
        small[n] = 0;
    } else {
        large.assign(Begin, n);
        begin = large.c_str();
    }
    const char* end = begin + n;
    const auto r = std::from_chars(begin, end, Value);
    if (r.ec == std::errc::result_out_of_range && r.ptr == end) {
        bool ok = false;
        const long double v = ParseDenormal(begin, end, ok);
        if (!ok || std::fabs(v) > static_cast<long double>(std::numeric_limits<T>::min()))
            return false;
        Value = static_cast<T>(v);
        return Value != 0;
    }
    return r.ec == std::errc() && r.ptr == end;
}

// The exact fast path: a decimal whose significant digits form an integer M that T holds
// exactly, scaled by a power of ten that T holds exactly, is M * 10^k or M / 10^k in one
// correctly rounded operation, which is what from_chars answers. It needs T's arithmetic done
// in T's own precision (no wider intermediate), which holds for long double always and for
// float and double where FLT_EVAL_METHOD is 0.
template <typename T>
struct TExact
{
    static constexpr bool Usable = std::numeric_limits<T>::is_iec559 && std::numeric_limits<T>::radix == 2
                                   && std::numeric_limits<T>::digits <= 64
                                   && (std::is_same_v<T, long double> || FLT_EVAL_METHOD == 0);
    //! The largest integer T holds with all integers below it.
    // The shift count is capped so that the branch not taken for 64-digit types stays well formed.
    static constexpr int CappedDigits = std::numeric_limits<T>::digits >= 64 ? 63 : std::numeric_limits<T>::digits;
    static constexpr quint64 MaxInteger = std::numeric_limits<T>::digits >= 64 ? ~quint64(0)
                                                                               : quint64(1) << CappedDigits;
    //! The largest k with 10^k exact in T (5^k below 2^digits).
    static constexpr int MaxPower = [] {
        const quint64 below = std::numeric_limits<T>::digits >= 64 ? ~quint64(0) : (quint64(1) << CappedDigits) - 1;
        int k = 0;
        for (quint64 five = 1; five <= below / 5; five *= 5)
            ++k;
        return k;
    }();

    static T Power(int K)
    {
        static const auto table = [] {
            std::array<T, MaxPower + 1> t{};
            T p = 1;
            for (int i = 0; i <= MaxPower; ++i) {
                t[size_t(i)] = p;
                p *= 10;
            }
            return t;
        }();
        return table[size_t(K)];
    }
};

template <typename T>
bool ExactValue(const TDecimalDigits& D, int Exponent, T& Value)
{
    if constexpr (!TExact<T>::Usable) {
        return false;
    } else {
        if (!D.Fits)
            return false;
        if (D.Mantissa == 0) {
            Value = D.Negative ? -T(0) : T(0);
            return true;
        }
        const int k = D.Scale + D.PendingZeros + Exponent;
        if (D.Mantissa > TExact<T>::MaxInteger || k > TExact<T>::MaxPower || k < -TExact<T>::MaxPower)
            return false;
        T v = T(D.Mantissa);
        if (k > 0)
            v *= TExact<T>::Power(k);
        else if (k < 0)
            v /= TExact<T>::Power(-k);
        Value = D.Negative ? -v : v;
        return true;
    }
}

// [+|-]digits[.digits][(e|E)[+|-]digits] by the exact path; false for anything else.
template <typename T>
bool ParseExact(const char* Begin, const char* End, T& Value)
{
    const char* p = Begin;
    TDecimalDigits d;
    if (p != End && (*p == '+' || *p == '-'))
        d.Negative = *p++ == '-';
    const char* digits = p;
    for (; p != End && IsDigit(*p); ++p)
        d.Add(uint(*p - '0'), false);
    if (p != End && *p == '.')
        for (++p; p != End && IsDigit(*p); ++p)
            d.Add(uint(*p - '0'), true);
    if (p == digits || (p == digits + 1 && *digits == '.'))
        return false;
    int exponent = 0;
    if (p != End && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p != End && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        if (p == End)
            return false;
        for (; p != End && IsDigit(*p); ++p) {
            if (exponent > 100000)
                return false;
            exponent = exponent * 10 + (*p - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    return p == End && ExactValue(d, exponent, Value);
}

template <typename T>
bool ParseText(const char* Begin, const char* End, T& Value)
{
    return ParseExact(Begin, End, Value) || ParseGeneral(Begin, End, Value);
}

} // namespace

char* PutShortestText(char* Out, double Value)
{
    TDecimal d;
    return PutLayout(Out, ShortDecimal(Value, d) ? d : Shortest(Value));
}

char* PutShortestText(char* Out, float Value)
{
    return PutLayout(Out, Shortest(Value));
}

char* PutNonFiniteText(char* Out, long double Value)
{
    const char* text = std::isnan(Value) ? "NAN" : Value < 0 ? "-INF" : "INF";
    const size_t n = std::strlen(text);
    std::memcpy(Out, text, n);
    return Out + n;
}

char* PutExtendedText(char* Out, long double Value)
{
    if (!std::isfinite(Value))
        return PutNonFiniteText(Out, Value);
    const double d = double(Value);
    if (static_cast<long double>(d) == Value)
        return PutShortestText(Out, d);
    // The double's digits when they read back as the extended value, else the extended's own.
    char text[128];
    const auto r = std::to_chars(text, text + sizeof(text), d, std::chars_format::scientific);
    long double back = 0;
    if (ParseGeneral(text, r.ptr, back) && back == Value)
        return PutLayout(Out, Shortest(d));
    return PutLayout(Out, Shortest(Value));
}

bool DecimalToFloat(const TDecimalDigits& Digits, int Exponent, float& Value)
{
    return ExactValue(Digits, Exponent, Value);
}

bool DecimalToFloat(const TDecimalDigits& Digits, int Exponent, double& Value)
{
    return ExactValue(Digits, Exponent, Value);
}

bool DecimalToFloat(const TDecimalDigits& Digits, int Exponent, long double& Value)
{
    return ExactValue(Digits, Exponent, Value);
}

bool ParseFloatText(const char* Begin, const char* End, float& Value)
{
    return ParseText(Begin, End, Value);
}

bool ParseFloatText(const char* Begin, const char* End, double& Value)
{
    return ParseText(Begin, End, Value);
}

bool ParseFloatText(const char* Begin, const char* End, long double& Value)
{
    return ParseText(Begin, End, Value);
}

} // namespace vorlane::textform
