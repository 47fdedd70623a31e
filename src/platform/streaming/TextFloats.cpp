// Float texts of the text form: shortest digits by std::to_chars laid out in a stack buffer;
// parsing by an exact fast path for short decimals, std::from_chars otherwise.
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

namespace vorlane::textform {

namespace {

constexpr int FixedDecimals = 18;

// ---- writing ----

// The digits and decimal exponent of a value: "-1.25e+02" gives Negative, "125", 2. Trailing
// zeros are dropped (one digit stays).
struct TDecimal
{
    bool Negative = false;
    char Digits[48];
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
    d.Exponent = *p ? std::atoi(p + 1) : 0;
    while (d.Count > 1 && d.Digits[d.Count - 1] == '0')
        --d.Count;
    return d;
}

char* PutZeros(char* Out, int Count)
{
    if (Count <= 0)
        return Out;
    std::memset(Out, '0', size_t(Count));
    return Out + Count;
}

// Decimals padded with zeros to FixedDecimals (never cut).
char* PutDecimals(char* Out, const char* Digits, int Count)
{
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
        char decimals[64];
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
long double ParseDenormal(const char* Begin, const char* End, bool& Ok)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string text(Begin, End);
    char* end = nullptr;
    const long double v = strtold_l(text.c_str(), &end, cLocale);
    Ok = end == text.c_str() + text.size() && v != 0 && std::isfinite(v);
    return v;
}

template <typename T>
bool ParseGeneral(const char* Begin, const char* End, T& Value)
{
    if (Begin != End && *Begin == '+')
        ++Begin;
    const auto r = std::from_chars(Begin, End, Value);
    if (r.ec == std::errc::result_out_of_range && r.ptr == End) {
        bool ok = false;
        const long double v = ParseDenormal(Begin, End, ok);
        if (!ok || std::fabs(v) > static_cast<long double>(std::numeric_limits<T>::min()))
            return false;
        Value = static_cast<T>(v);
        return Value != 0;
    }
    return r.ec == std::errc() && r.ptr == End;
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
    static constexpr quint64 MaxInteger = std::numeric_limits<T>::digits >= 64
        ? ~quint64(0)
        : quint64(1) << std::numeric_limits<T>::digits;
    //! The largest k with 10^k exact in T (5^k below 2^digits).
    static constexpr int MaxPower = [] {
        const quint64 below = std::numeric_limits<T>::digits >= 64
            ? ~quint64(0)
            : (quint64(1) << std::numeric_limits<T>::digits) - 1;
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <typename T>
bool ParseExact(const char* Begin, const char* End, T& Value)
{
    if constexpr (!TExact<T>::Usable) {
        return false;
    } else {
        const char* p = Begin;
        bool negative = false;
        if (p != End && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        quint64 m = 0;
        int digits = 0;         // significant digits in m
        int zeros = 0;          // zeros seen after m's last digit, not yet in m
        int scale = 0;          // minus the decimals seen
        bool any = false;
        bool fraction = false;
        for (; p != End; ++p) {
            if (*p == '.' && !fraction) {
                fraction = true;
                continue;
            }
            if (!IsDigit(*p))
                break;
            any = true;
            if (fraction)
                --scale;
            if (*p == '0') {
                if (m != 0)
                    ++zeros;
                continue;
            }
            digits += zeros + 1;
            if (digits > 19)
                return false;
            for (; zeros > 0; --zeros)
                m *= 10;
            m = m * 10 + quint64(*p - '0');
        }
        if (!any)
            return false;
        int exponent = 0;
        if (p != End && (*p == 'e' || *p == 'E')) {
            ++p;
            bool negativeExponent = false;
            if (p != End && (*p == '+' || *p == '-'))
                negativeExponent = *p++ == '-';
            if (p == End)
                return false;
            for (; p != End && IsDigit(*p); ++p) {
                if (exponent > 100000)
                    return false;
                exponent = exponent * 10 + (*p - '0');
            }
            if (negativeExponent)
                exponent = -exponent;
        }
        if (p != End)
            return false;
        if (m == 0) {
            Value = negative ? -T(0) : T(0);
            return true;
        }
        // scale counted every decimal; the zeros after m's last digit raise it back
        const int k = scale + zeros + exponent;
        if (m > TExact<T>::MaxInteger || k > TExact<T>::MaxPower || k < -TExact<T>::MaxPower)
            return false;
        T v = T(m);
        if (k > 0)
            v *= TExact<T>::Power(k);
        else if (k < 0)
            v /= TExact<T>::Power(-k);
        Value = negative ? -v : v;
        return true;
    }
}

template <typename T>
bool ParseText(const char* Begin, const char* End, T& Value)
{
    return ParseExact(Begin, End, Value) || ParseGeneral(Begin, End, Value);
}

} // namespace

char* PutShortestText(char* Out, double Value)
{
    return PutLayout(Out, Shortest(Value));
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
