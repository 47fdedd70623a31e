// Number, money and boolean texts. Values are first turned into a decimal digit string (the
// double's shortest round-trip form, or the exact digits of a Currency), and all rounding and
// layout happens on those digits, so "what you see" never shows binary noise and rounding is
// half away from zero on the digits the user would write.
#include "platform/core/SysUtils.h"

#include "platform/core/Exceptions.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// ---- Decimal digit strings --------------------------------------------------------------------

//! value = (Negative ? -1 : 1) × 0.Digits × 10^Exponent; Digits has no leading or trailing zeros,
//! and is empty for zero (which is never negative).
struct TDecimal
{
    // Negative stays separate from the digits, so the rounding below works on magnitudes and
    // treats both signs alike.
    bool Negative = false;
    std::string Digits;
    // Position of the decimal point relative to the front of Digits: 12.5 is "125" with 2, 1200 is
    // "12" with 4, 0.05 is "5" with -1. When positive it is the number of integer digits.
    int Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
};

// Restores the TDecimal invariants after digits were built or cut. The rounding and layout code
// relies on them, since IsZero only looks for an empty string.
void Normalize(TDecimal& d)
{
    // Trailing zeros of a fraction carry no value, so dropping them leaves Exponent alone; each
    // leading zero dropped below moves the point and must lower it by one.
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    std::size_t lead = 0;
    while (lead < d.Digits.size() && d.Digits[lead] == '0')
        ++lead;
    d.Digits.erase(0, lead);
    d.Exponent -= int(lead);
    // Zero gets one single form. Clearing the sign here is what keeps a small negative value that
    // rounds away from showing as "-0".
    if (d.Digits.empty()) {
        d.Exponent = 0;
        d.Negative = false;
    }
}

// Takes the shortest scientific text that reads back as the same double and moves its point to the
// front: 1.005 gives "1.005e+00", so Digits is "1005" and Exponent is 1.
TDecimal DecimalOf(double value)
{
    TDecimal d;
    // NaN and infinities come out as zero here, so callers must divert them to SpecialText first.
    if (value == 0.0 || !std::isfinite(value))
        return d;
    d.Negative = value < 0;
    char buf[64];
    // Without a precision argument std::to_chars writes the fewest digits that round-trip; the
    // scientific form puts exactly one digit before the point, which the slicing below depends on.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string_view s(buf, std::size_t(r.ptr - buf));
    const std::size_t e = s.find('e');
    // "d.ddd": the digits without the point, in one go.
    d.Digits.assign(s.data(), 1);
    // A one-digit mantissa such as "5e-01" has no point and its 'e' at index 1; the tail from
    // index 2 exists only when 'e' is further along.
    if (e > 2)
        d.Digits.append(s.data() + 2, e - 2);
    int exp = 0;
    // std::from_chars accepts a leading '-' but not '+', so the plus has to be stepped over.
    const char* expBegin = buf + e + 1 + (buf[e + 1] == '+' ? 1 : 0);
    std::from_chars(expBegin, r.ptr, exp);
    // d.ddd × 10^exp equals 0.dddd × 10^(exp + 1).
    d.Exponent = exp + 1;
    Normalize(d);
    return d;
}

// Exact, with no detour through double: Raw() counts ten-thousandths, so raw 12345 becomes "12345"
// with Exponent 1, which is 1.2345.
TDecimal DecimalOf(Currency value)
{
    TDecimal d;
    const qint64 raw = value.Raw();
    d.Negative = raw < 0;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose magnitude has no
    // signed counterpart.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    d.Digits = std::to_string(magnitude);
    // Four of the digits are decimals. Raw 500 gives "500" with Exponent -1, which Normalize trims
    // to "5", that is 0.05.
    d.Exponent = int(d.Digits.size()) - 4;
    Normalize(d);
    return d;
}

//! Keeps the first keep digits, rounding half away from zero.
void RoundToDigits(TDecimal& d, int keep)
{
    if (keep >= int(d.Digits.size()))
        return;
    // A negative keep means the first digit lies at least one place below the rounding position,
    // so the value is under half a unit: 0.05 to 0 decimals has keep -1 and becomes zero. With
    // keep 0 the first digit still decides, and 0.5 becomes 1.
    if (keep < 0) {
        d = TDecimal();
        return;
    }
    // The first dropped digit alone decides, because the string is the full decimal value; what
    // follows it cannot turn a '4' into a half.
    const bool up = d.Digits[std::size_t(keep)] >= '5';
    d.Digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.Digits[std::size_t(i)] == '9')
            d.Digits[std::size_t(i--)] = '0';
        // The carry ran through all kept digits: 9.99 to two digits goes from "99" to "00", then
        // "100" with Exponent raised from 1 to 2, which normalizes to "1", that is 10.
        if (i < 0) {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        } else {
            ++d.Digits[std::size_t(i)];
        }
    }
    // Rounding can leave trailing zeros ("1999" to three digits is "200") or nothing at all, so
    // the invariants have to be restored.
    Normalize(d);
}

// The digits to keep are the integer digits plus the decimals. 1.005 to two decimals has Exponent
// 1, so it keeps three digits of "1005"; the dropped '5' rounds up and gives "101", that is 1.01.
void RoundToDecimals(TDecimal& d, int decimals)
{
    if (!d.IsZero())
        RoundToDigits(d, d.Exponent + decimals);
}

//! Integer and fraction digits of the value (integer part without leading zeros).
void SplitDigits(const TDecimal& d, std::string& intPart, std::string& fracPart)
{
    const int len = int(d.Digits.size());
    // Digits may end before the point does, so the integer part is filled up with zeros: "12" with
    // Exponent 4 gives "1200" and no fraction.
    if (d.Exponent > 0) {
        intPart = d.Digits.substr(0, std::size_t(qMin(d.Exponent, len)));
        intPart.append(std::size_t(d.Exponent - int(intPart.size())), '0');
        fracPart = len > d.Exponent ? d.Digits.substr(std::size_t(d.Exponent)) : std::string();
    } else {
        // Below 1 the integer part is empty, not "0", and the fraction gets back the zeros that
        // Exponent stands for: "5" with -1 gives "05". Callers add an integer zero where they want
        // one.
        intPart.clear();
        fracPart = std::string(std::size_t(-d.Exponent), '0') + d.Digits;
    }
}

// Writes integer digits, with a separator wherever a multiple of three digits is still to come:
// 1234567 gets one after '1' (6 left) and after '4' (3 left), none at the end. A null separator
// turns grouping off.
void AppendGrouped(QString& out, const std::string& digits, bool group, QChar separator)
{
    const int n = int(digits.size());
    if (!group || separator.isNull()) {
        out.append(QLatin1StringView(digits.data(), qsizetype(n)));
        return;
    }
    out.reserve(out.size() + n + n / 3);
    for (int i = 0; i < n; ++i) {
        out += QLatin1Char(digits[std::size_t(i)]);
        const int remaining = n - i - 1;
        if (group && !separator.isNull() && remaining > 0 && remaining % 3 == 0)
            out += separator;
    }
}

// ---- Standard float formats -------------------------------------------------------------------

QString FixedText(const TDecimal& d, int minDecimals, bool group, const TFormatSettings& fs)
{
    // Writes the magnitude only and does not round: fraction digits beyond minDecimals still
    // appear. Callers round first and add the sign afterwards.
    std::string intPart, fracPart;
    SplitDigits(d, intPart, fracPart);
    if (intPart.empty())
        intPart = "0";
    if (int(fracPart.size()) < minDecimals)
        fracPart.append(std::size_t(minDecimals - int(fracPart.size())), '0');
    QString out;
    out.reserve(qsizetype(intPart.size() + fracPart.size()) + 8);
    AppendGrouped(out, intPart, group, fs.ThousandSeparator);
    if (!fracPart.empty()) {
        out += fs.DecimalSeparator;
        out.append(QLatin1StringView(fracPart.data(), qsizetype(fracPart.size())));
    }
    return out;
}

// The padding applies to the number without its sign, so -5 with minDigits 2 is "-05". A longer
// exponent is not cut.
QString ExponentDigits(int exponent, bool plusSign, int minDigits)
{
    QString out = exponent < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return out + QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
}

//! "d.dddE±x": mantissaDigits pads the mantissa with zeros (0 = only the significant digits).
QString ExponentText(const TDecimal& d, int mantissaDigits, bool plusSign, int expDigits, const TFormatSettings& fs)
{
    // Zero has no digits, but the mantissa needs a first one to index.
    std::string digits = d.IsZero() ? std::string("0") : d.Digits;
    if (int(digits.size()) < mantissaDigits)
        digits.append(std::size_t(mantissaDigits - int(digits.size())), '0');
    QString out = QString(QLatin1Char(digits[0]));
    if (digits.size() > 1)
        out += fs.DecimalSeparator + QString::fromLatin1(digits.data() + 1, qsizetype(digits.size() - 1));
    // The mantissa shows one digit before the point while TDecimal has none, hence the minus one:
    // 1.5E20 is stored as "15" with Exponent 21. Zero shows exponent 0.
    return out + u'E' + ExponentDigits(d.IsZero() ? 0 : d.Exponent - 1, plusSign, expDigits);
}

//! Places a formatted amount into the settings' currency pattern.
QString CurrencyText(const QString& amount, bool negative, const TFormatSettings& fs)
{
    // In both tables '$' stands for the currency string and '1' for the amount; other characters
    // are copied. The settings' format numbers index these arrays directly, so the order of
    // entries must not change.
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negativePatterns[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                                   "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    // Out-of-range settings are clamped to the nearest entry, so the index stays within the
    // tables.
    const char* pattern = negative ? negativePatterns[qBound(0, fs.NegCurrFormat, 15)]
                                   : positive[qBound(0, fs.CurrencyFormat, 3)];
    QString out;
    // Walking the pattern once, instead of replacing text in it, keeps a '1' or '$' inside the
    // currency string or amount from being substituted again.
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            out += fs.CurrencyString;
        else if (*p == '1')
            out += amount;
        else
            out += QLatin1Char(*p);
    }
    return out;
}

// Must see the rounded value: rounding to zero clears Negative, so -0.001 at two decimals is
// "0.00" without a minus.
QString SignText(const TDecimal& d, const QString& text)
{
    return d.Negative ? u'-' + text : text;
}

// Shortest readable form: fixed notation where the digits allow it, otherwise an exponent.
// Trailing zeros don't appear because Normalize has removed them.
QString GeneralText(TDecimal d, int precision, int expDigits, const TFormatSettings& fs)
{
    // Rounding comes before the choice of notation because a carry can raise Exponent:
    // 999999999999999.9 at 15 digits becomes 1E15, with Exponent 16, and so takes the exponent
    // form.
    RoundToDigits(d, precision);
    if (d.IsZero())
        return QStringLiteral("0");
    // Exponent above precision means more integer digits than significant ones. At the small end,
    // 0.0001 has Exponent -3 and stays fixed, while 0.00001 has -4 and becomes "1E-5".
    if (d.Exponent > precision || d.Exponent < -3)
        return SignText(d, ExponentText(d, 0, false, expDigits, fs));
    return SignText(d, FixedText(d, 0, false, fs));
}

QString DecimalToStrF(TDecimal d, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    switch (format) {
    case ffExponent:
        // precision serves twice, as rounding position and as mantissa width, so zeros are kept:
        // 1.5 with precision 3 and digits 2 is "1.50E+00".
        RoundToDigits(d, precision);
        return SignText(d, ExponentText(d, precision, true, qBound(0, digits, 4), fs));
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        RoundToDigits(d, precision);
        // More integer digits than precision can vouch for are not padded with zeros; the value
        // falls back to exponent notation, for ffCurrency also without the currency string.
        if (d.Exponent > precision)
            return GeneralText(d, precision, 0, fs);
        const int decimals = qBound(0, digits, 18);
        RoundToDecimals(d, decimals);
        // ffNumber and ffCurrency group thousands; ffFixed does not.
        const QString text = FixedText(d, decimals, format != ffFixed, fs);
        // The amount is passed unsigned, since the chosen pattern expresses the sign, perhaps by
        // parentheses.
        if (format == ffCurrency)
            return CurrencyText(text, d.Negative, fs);
        return SignText(d, text);
    }
    case ffGeneral:
    default: return GeneralText(d, precision, qBound(0, digits, 4), fs);
    }
}

QString SpecialText(double value)
{
    // NaN has to be tested first: it fails every ordering comparison and would otherwise show as
    // "-INF".
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// ---- Pattern formats ("#,##0.00;(#,##0.00);Zero") --------------------------------------------

bool IsQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

//! Index just past the quoted literal starting at i (an unclosed quote runs to the end).
qsizetype SkipQuoted(QStringView s, qsizetype i)
{
    // s[i] must be a quote. Only the same character closes the literal, so an apostrophe inside
    // double quotes is plain text.
    const QChar q = s[i];
    qsizetype j = i + 1;
    while (j < s.size() && s[j] != q)
        ++j;
    // For an unclosed quote j is already s.size(), and j + 1 would lie past the end.
    return qMin(j + 1, s.size());
}

// Cuts at semicolons outside quotes and returns at least one section. The sections are views into
// format, so its text must outlive them.
std::vector<QStringView> SplitSections(QStringView format)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size();) {
        if (IsQuote(format[i])) {
            i = SkipQuoted(format, i);
            continue;
        }
        // Two cuts at most: a third semicolon stays in the zero section as ordinary text, so
        // "a;b;c;d" gives "a", "b" and "c;d".
        if (format[i] == u';' && sections.size() < 2) {
            sections.push_back(format.mid(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    sections.push_back(format.mid(start));
    return sections;
}

// An 'E' counts as an exponent only with a sign right behind it; in "E0" it is a literal followed
// by a placeholder.
bool IsExponentAt(QStringView s, qsizetype i)
{
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// What a section asks for, collected before any digit is written, because rounding and
// right-alignment need the placeholder totals in advance.
struct TLayout
{
    int IntPlaceholders = 0;
    // Counts from the first '0' to the point, later '#' included: "#,##0" needs 1 digit, "0##"
    // needs 3.
    int MinIntDigits = 0;
    int DecPlaceholders = 0;
    // Counts up to the last '0' after the point, so "0.0#0" needs 3 decimals.
    int MinDecimals = 0;
    bool Grouping = false;
    bool Scientific = false;
    bool ExpPlus = false;
    int ExpDigits = 0;
};

// Must read a section by the same rules as TSectionWriter::Write; if the two disagree on what is a
// placeholder, digits land in the wrong places.
TLayout Analyze(QStringView s)
{
    TLayout l;
    int firstIntZero = -1;
    bool seenPoint = false;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (IsQuote(c)) {
            i = SkipQuoted(s, i);
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!seenPoint) {
                // Remembers how many integer placeholders came before the first '0'; MinIntDigits
                // is derived from it once the total is known.
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = l.IntPlaceholders;
                ++l.IntPlaceholders;
            } else {
                ++l.DecPlaceholders;
                if (c == u'0')
                    l.MinDecimals = l.DecPlaceholders;
            }
        } else if (c == u'.') {
            seenPoint = true;
        } else if (c == u',') {
            // A comma anywhere before the exponent switches grouping on for the whole integer
            // part; its position doesn't matter.
            l.Grouping = true;
        } else if (IsExponentAt(s, i)) {
            l.Scientific = true;
            l.ExpPlus = s[i + 1] == u'+';
            i += 2;
            while (i < s.size() && s[i] == u'0') {
                ++l.ExpDigits;
                ++i;
            }
            // Caps the zero padding that a long run of zeros in the pattern could ask for.
            l.ExpDigits = qMin(l.ExpDigits, 4);
            break; // what follows the exponent is literal text
        }
        ++i;
    }
    l.MinIntDigits = firstIntZero < 0 ? 0 : l.IntPlaceholders - firstIntZero;
    return l;
}

// The digits as the writer will consume them, already padded to the section's minimum; Exponent is
// the number to print, not the TDecimal one.
struct TDigits
{
    std::string Int;
    std::string Frac;
    int Exponent = 0;
    bool Negative = false;
};

TDecimal RoundFor(const TLayout& l, TDecimal d)
{
    // With an exponent, the placeholders on both sides of the point count significant digits, and
    // at least one is kept; otherwise only the decimals limit the value.
    if (l.Scientific)
        RoundToDigits(d, qMax(1, l.IntPlaceholders + l.DecPlaceholders));
    else
        RoundToDecimals(d, l.DecPlaceholders);
    return d;
}

TDigits LayDigits(const TLayout& l, const TDecimal& d)
{
    TDigits out;
    out.Negative = d.Negative;
    // As many digits go before the point as there are integer placeholders, and the exponent makes
    // up for it: 12345 in "00.0E+0" is rounded to "123", split into "12" and "3", and gets
    // exponent 5 - 2 = 3, so it shows as 12.3E+3.
    if (l.Scientific) {
        const std::size_t n = std::size_t(l.IntPlaceholders);
        if (!d.IsZero()) {
            out.Int = d.Digits.substr(0, n);
            // Short values are filled up: 5 in "00E+0" becomes "50" with exponent -1.
            out.Int.append(n - out.Int.size(), '0');
            out.Frac = d.Digits.size() > n ? d.Digits.substr(n) : std::string();
            out.Exponent = d.Exponent - l.IntPlaceholders;
        }
    } else {
        SplitDigits(d, out.Int, out.Frac);
    }
    // This is where required zeros come from. Without a '0' placeholder the integer part of 0.5
    // stays empty, and "#.##" shows ".5".
    if (int(out.Int.size()) < l.MinIntDigits)
        out.Int.insert(0, std::size_t(l.MinIntDigits - int(out.Int.size())), '0');
    if (int(out.Frac.size()) < l.MinDecimals)
        out.Frac.append(std::size_t(l.MinDecimals - int(out.Frac.size())), '0');
    return out;
}

//! Writes the section with its placeholders filled from the digits.
class TSectionWriter
{
public:
    // Keeps references only, so layout, digits and settings must outlive the writer. Output and
    // counters are never reset, which makes a writer good for one Write call.
    TSectionWriter(const TLayout& l, const TDigits& d, const TFormatSettings& fs) : L(l), D(d), FS(fs) { }

    QString Write(QStringView s, bool minus)
    {
        // The minus goes before the whole section, ahead of any literal text it starts with.
        if (minus)
            Out += u'-';
        const int intCount = int(D.Int.size());
        // The length check runs once per step, and one quoted literal can overshoot the limit; the
        // truncation after the loop cuts the excess.
        for (qsizetype i = 0; i < s.size() && Out.size() < MaxFormatOutputLength;) {
            const QChar c = s[i];
            if (IsQuote(c)) {
                const qsizetype end = SkipQuoted(s, i);
                // Leaves out the closing quote if there is one. The end > i + 1 test keeps a lone
                // quote at the end of the section from being taken as its own closing quote.
                const qsizetype textEnd = (end > i + 1 && s[end - 1] == c) ? end - 1 : end;
                Out += s.mid(i + 1, textEnd - i - 1);
                i = end;
                continue;
            }
            // Behind the exponent, characters lose their meaning as placeholders and are copied,
            // as Analyze stops at the same place. Quoted text is still unquoted, since that is
            // checked earlier.
            if (InExponent) {
                Out += c;
            } else if (c == u'0' || c == u'#') {
                // SeenPoint decides inside Placeholder whether an integer or a fraction digit is
                // due. A second point fails the test below and is written as plain text.
                Placeholder(intCount);
            } else if (c == u'.' && !SeenPoint) {
                SeenPoint = true;
                // Without integer placeholders nothing else would write the integer digits: 12.5
                // in ".00" shows as "12.50".
                if (L.IntPlaceholders == 0)
                    EmitInt(intCount - Emitted);
                // The separator depends on there being decimals to show, so "0.##" writes 5 as
                // "5", not "5.".
                if (!D.Frac.empty())
                    Out += FS.DecimalSeparator;
            } else if (c == u',') {
                // grouping flag only
            } else if (L.Scientific && IsExponentAt(s, i)) {
                EmitInt(intCount - Emitted);
                Out += c;
                Out += ExponentDigits(D.Exponent, L.ExpPlus, L.ExpDigits);
                // Steps over the 'E', its sign and the zeros, which ExponentDigits has already
                // turned into output.
                i += 2;
                while (i < s.size() && s[i] == u'0')
                    ++i;
                InExponent = true;
                continue;
            } else {
                Out += c;
            }
            ++i;
        }
        // A section without placeholders (a pure literal) shows no digits at all.
        if (Out.size() > MaxFormatOutputLength)
            Out.truncate(MaxFormatOutputLength);
        return Out;
    }

private:
    void Placeholder(int intCount)
    {
        // Placeholders beyond the available decimals write nothing; required zeros are already
        // part of Frac.
        if (SeenPoint) {
            if (FracIndex < int(D.Frac.size()))
                Out += QLatin1Char(D.Frac[std::size_t(FracIndex)]);
            ++FracIndex;
            return;
        }
        // Digits are right-aligned to the placeholders; extra ones go out at the first.
        const int p = IntIndex++;
        // With 1234 and the single placeholder of "0", the first three digits go out here and the
        // last one below.
        if (p == 0 && intCount > L.IntPlaceholders)
            EmitInt(intCount - L.IntPlaceholders);
        // Placeholders to the left of the number stay empty: 42 in "####" is written by the third
        // and fourth. Literals between them stay in place, so 12345 in "000-00" is "123-45".
        if (p >= L.IntPlaceholders - intCount)
            EmitInt(1);
    }

    // Grouping is judged by the digits left in the whole integer part, not in this call, so
    // separators fall correctly even when placeholders emit one digit at a time.
    void EmitInt(int count)
    {
        const int n = int(D.Int.size());
        for (int k = 0; k < count && Emitted < n; ++k) {
            Out += QLatin1Char(D.Int[std::size_t(Emitted++)]);
            const int remaining = n - Emitted;
            if (L.Grouping && !FS.ThousandSeparator.isNull() && remaining > 0 && remaining % 3 == 0)
                Out += FS.ThousandSeparator;
        }
    }

    const TLayout& L;
    const TDigits& D;
    const TFormatSettings& FS;
    QString Out;
    int IntIndex = 0;
    int FracIndex = 0;
    // Position in D.Int shared by all EmitInt calls, so no digit is written twice.
    int Emitted = 0;
    bool SeenPoint = false;
    bool InExponent = false;
};

// Picks the section, rounds to what it can show, checks the choice again, then lays out and
// writes. Double and Currency values share this path and differ only in generalPrecision.
QString FormatDecimal(QStringView format, const TDecimal& value, int generalPrecision, const TFormatSettings& fs)
{
    if (format.isEmpty())
        return GeneralText(value, generalPrecision, 0, fs);
    const std::vector<QStringView> sections = SplitSections(format);
    // An empty zero section counts as absent, and zero is then shown by the first one.
    const bool hasZero = sections.size() > 2 && !sections[2].isEmpty();
    std::size_t index = 0;
    if (value.IsZero())
        index = hasZero ? 2 : 0;
    else if (value.Negative && sections.size() > 1 && !sections[1].isEmpty())
        index = 1;
    // The section must be chosen first, because its placeholders determine the rounding.
    TLayout layout = Analyze(sections[index]);
    TDecimal rounded = RoundFor(layout, value);
    // -0.004 in "0.00;(0.00)" starts with the negative section, rounds to zero and switches to the
    // first, giving "0.00" rather than "(0.00)". The rounded value can be kept, since zero is the
    // same in any layout.
    if (rounded.IsZero() && !value.IsZero() && index != 2) {
        // What shows as zero is zero: no minus sign, and the zero section when there is one.
        index = hasZero ? 2 : 0;
        layout = Analyze(sections[index]);
    }
    // An empty section, or more than 18 integer digits without an exponent, reads as general.
    if (sections[index].isEmpty() || (!layout.Scientific && rounded.Exponent > 18))
        return GeneralText(value, generalPrecision, 0, fs);
    const TDigits digits = LayDigits(layout, rounded);
    TSectionWriter writer(layout, digits, fs);
    // A negative section expresses the sign itself, so a minus is added only when the first
    // section has to show a negative value.
    return writer.Write(sections[index], rounded.Negative && index == 0);
}

// ---- Parsing ----------------------------------------------------------------------------------

bool ParseFloat(QStringView text, QChar decimalSeparator, double& value)
{
    const QStringView s = text.trimmed();
    if (s.compare(u"INF", Qt::CaseInsensitive) == 0 || s.compare(u"+INF", Qt::CaseInsensitive) == 0) {
        value = HUGE_VAL;
        return true;
    }
    if (s.compare(u"-INF", Qt::CaseInsensitive) == 0) {
        value = -HUGE_VAL;
        return true;
    }
    if (s.compare(u"NAN", Qt::CaseInsensitive) == 0) {
        value = std::nan("");
        return true;
    }
    std::string buf;
    buf.reserve(std::size_t(s.size()));
    qsizetype i = 0;
    bool negative = false;
    // The sign is kept out of buf, as std::from_chars rejects a leading '+', and is applied at the
    // end.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int intDigits = 0, fracDigits = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        buf += char(s[i++].unicode());
        ++intDigits;
    }
    if (i < s.size() && s[i] == decimalSeparator) {
        buf += '.';
        ++i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            buf += char(s[i++].unicode());
            ++fracDigits;
        }
    }
    // One digit on either side of the separator is enough: "5." and ".5" pass, a lone separator
    // does not.
    if (intDigits + fracDigits == 0)
        return false;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        buf += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            negativeExponent = s[i] == u'-';
            buf += char(s[i++].unicode());
        }
        int expDigits = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            buf += char(s[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Leftover characters reject the text, thousand separators included.
    if (i != s.size())
        return false;
    double v = 0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    // std::from_chars reports the same error for both ends of the range and leaves v untouched;
    // the exponent's sign tells them apart, so "1E-400" is 0 and "1E400" fails.
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to represent is zero; too large is not a value.
        if (!negativeExponent)
            return false;
        v = 0.0;
    } else if (r.ec != std::errc() || r.ptr != buf.data() + buf.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

// Returns -1 for anything but an ASCII hex digit, which ParseInteger uses to reject the text.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

//! Decimal within [-2^(bits-1), 2^(bits-1) - 1]; hex as a bit pattern of at most bits/4 digits.
bool ParseInteger(QStringView text, int bits, qint64& value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    bool hex = false;
    // The sign was read before the prefix, so "-$10" is -16.
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Catches empty text as well as a sign or prefix with no digits behind it.
    if (i >= text.size())
        return false;
    quint64 magnitude = 0;
    if (hex) {
        int digits = 0;
        for (; i < text.size(); ++i) {
            const int h = HexValue(text[i]);
            // Leading zeros count as digits too: nine hex digits are refused for 32 bits even if
            // the first is 0.
            if (h < 0 || ++digits > bits / 4)
                return false;
            magnitude = (magnitude << 4) | quint64(h);
        }
        // The digits are the bit pattern of the value, as for "$FFFFFFFF" = -1.
        const qint64 pattern = bits == 32 ? qint64(qint32(quint32(magnitude))) : qint64(magnitude);
        // Negates the already sign-extended pattern, so "-$FFFFFFFF" is 1 for 32 bits; the
        // unsigned subtraction avoids signed overflow.
        value = negative ? qint64(quint64(0) - quint64(pattern)) : pattern;
        return true;
    }
    // The negative range reaches one further: for 32 bits the limit is 2147483647, or 2147483648
    // after a minus.
    const quint64 limit = (quint64(1) << (bits - 1)) - (negative ? 0 : 1);
    for (; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return false;
        const quint64 digit = u - u'0';
        // Tests before multiplying, so magnitude cannot overflow. For "2147483648" the last step
        // compares 214748364 with (2147483647 - 8) / 10 = 214748363 and fails; with a minus the
        // bound is 214748364 and it passes.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    return true;
}

[[noreturn]] void FloatError(const QString& text)
{
    throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid floating point value"), text);
}

[[noreturn]] void IntegerError(const QString& text)
{
    throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid integer value"), text);
}

// Fifteen digits hide binary residue: 0.1 + 0.2 has the shortest form 0.30000000000000004 and
// shows as "0.3".
constexpr int FloatGeneralPrecision = 15;
// A qint64 has at most 19 digits, so this precision never rounds a Currency.
constexpr int CurrencyPrecision = 19;

} // namespace

// ---- Floating point ---------------------------------------------------------------------------

QString FormatFloat(const QString& format, double value)
{
    return FormatFloat(format, value, FormatSettings());
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings)
{
    // Has to come before DecimalOf, which would turn these values into zero; the pattern is
    // ignored for them.
    if (!std::isfinite(value))
        return SpecialText(value);
    return FormatDecimal(format, DecimalOf(value), FloatGeneralPrecision, settings);
}

QString FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings());
}

QString FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffGeneral, FloatGeneralPrecision, 0, settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    // At least one significant digit is kept, so precision 0 or below cannot round a value away.
    return DecimalToStrF(DecimalOf(value), format, qBound(1, precision, 18), digits, settings);
}

double StrToFloat(const QString& text)
{
    return StrToFloat(text, FormatSettings());
}

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    // Left uninitialized on purpose of the check below: it is read only after ParseFloat returned
    // true and so assigned it.
    double v;
    if (!ParseFloat(text, settings.DecimalSeparator, v))
        FloatError(text);
    return v;
}

bool TryStrToFloat(const QString& text, double& value)
{
    return TryStrToFloat(text, value, FormatSettings());
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings)
{
    return ParseFloat(text, settings.DecimalSeparator, value);
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    return StrToFloatDef(text, defaultValue, FormatSettings());
}

double StrToFloatDef(const QString& text, double defaultValue, const TFormatSettings& settings)
{
    double v;
    return ParseFloat(text, settings.DecimalSeparator, v) ? v : defaultValue;
}

// ---- Integers ---------------------------------------------------------------------------------

QString IntToHexBits(quint64 bits, int digits)
{
    // Clamping limits the zero padding only; a number longer than digits is shown in full.
    return QString::number(bits, 16).toUpper().rightJustified(qBound(0, digits, 64), u'0');
}

int StrToInt(const QString& text)
{
    int v;
    if (!TryStrToInt(text, v))
        IntegerError(text);
    return v;
}

bool TryStrToInt(const QString& text, int& value)
{
    qint64 v;
    // Parsing into a local leaves the caller's value untouched on failure.
    if (!ParseInteger(text, 32, v))
        return false;
    value = int(v);
    return true;
}

int StrToIntDef(const QString& text, int defaultValue)
{
    int v;
    return TryStrToInt(text, v) ? v : defaultValue;
}

qint64 StrToInt64(const QString& text)
{
    qint64 v;
    if (!TryStrToInt64(text, v))
        IntegerError(text);
    return v;
}

bool TryStrToInt64(const QString& text, qint64& value)
{
    return ParseInteger(text, 64, value);
}

qint64 StrToInt64Def(const QString& text, qint64 defaultValue)
{
    qint64 v;
    return TryStrToInt64(text, v) ? v : defaultValue;
}

// ---- Currency ---------------------------------------------------------------------------------

QString FormatCurr(const QString& format, Currency value)
{
    return FormatCurr(format, value, FormatSettings());
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings)
{
    return FormatDecimal(format, DecimalOf(value), CurrencyPrecision, settings);
}

QString CurrToStr(Currency value)
{
    return CurrToStr(value, FormatSettings());
}

QString CurrToStr(Currency value, const TFormatSettings& settings)
{
    // General format never switches to an exponent here: a Currency has at most 15 integer digits,
    // and its smallest step, 0.0001, has Exponent -3, which is still fixed notation.
    return DecimalToStrF(DecimalOf(value), ffGeneral, CurrencyPrecision, 0, settings);
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return CurrToStrF(value, format, digits, FormatSettings());
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings)
{
    return DecimalToStrF(DecimalOf(value), format, CurrencyPrecision, digits, settings);
}

Currency StrToCurr(const QString& text)
{
    return StrToCurr(text, FormatSettings());
}

Currency StrToCurr(const QString& text, const TFormatSettings& settings)
{
    Currency c;
    if (!TryStrToCurr(text, c, settings))
        FloatError(text);
    return c;
}

bool TryStrToCurr(const QString& text, Currency& value)
{
    return TryStrToCurr(text, value, FormatSettings());
}

bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings)
{
    // The direct conversion is tried first so that plain decimal amounts don't pass through
    // double, which can't hold every four-decimal value exactly.
    if (Currency::TryFromString(text, value, settings.DecimalSeparator))
        return true;
    // Exponent forms ("1.5E3") go through double; values beyond the range are not currency.
    double d;
    if (!ParseFloat(text, settings.DecimalSeparator, d))
        return false;
    // The Try form reports failure by its result, so the conversion's exception is turned into
    // false.
    try {
        value = Currency::FromDouble(d);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

Currency StrToCurrDef(const QString& text, Currency defaultValue)
{
    return StrToCurrDef(text, defaultValue, FormatSettings());
}

Currency StrToCurrDef(const QString& text, Currency defaultValue, const TFormatSettings& settings)
{
    Currency c;
    // Works on a local, so the default is returned as given whatever the failed attempt left in c.
    return TryStrToCurr(text, c, settings) ? c : defaultValue;
}

// ---- Strings ----------------------------------------------------------------------------------

namespace {
bool IsTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}
} // namespace

QString Trim(const QString& text)
{
    return TrimRight(TrimLeft(text));
}

QString TrimLeft(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && IsTrimmed(text[i]))
        ++i;
    return text.mid(i);
}

QString TrimRight(const QString& text)
{
    qsizetype n = text.size();
    // The n > 0 test ends the loop for text that is empty or all blanks.
    while (n > 0 && IsTrimmed(text[n - 1]))
        --n;
    return text.left(n);
}

QString QuotedStr(const QString& text)
{
    return AnsiQuotedStr(text, u'\'');
}

QString AnsiQuotedStr(const QString& text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 2);
    out += quote;
    for (QChar c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    out += quote;
    return out;
}

QString AnsiDequotedStr(const QString& text, QChar quote)
{
    if (text.isEmpty() || text[0] != quote)
        return text;
    QString out;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == quote) {
            // A doubled quote stands for one; the extra step of i keeps its second half from being
            // taken as the closing quote.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                out += quote;
                ++i;
                continue;
            }
            // The first single quote closes the text and whatever follows is dropped: 'a'b gives
            // a.
            break;
        }
        out += text[i];
    }
    return out;
}

// ---- Booleans ---------------------------------------------------------------------------------

const QStringList& TrueBoolStrs()
{
    // Built on first use and kept for the program's lifetime, so the returned reference stays
    // valid. BoolToStr takes the first entry and needs the list to be non-empty.
    static const QStringList strs{QStringLiteral("True")};
    return strs;
}

const QStringList& FalseBoolStrs()
{
    static const QStringList strs{QStringLiteral("False")};
    return strs;
}

QString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs)
        return value ? TrueBoolStrs().constFirst() : FalseBoolStrs().constFirst();
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TryStrToBool(const QString& text, bool& value)
{
    // The texts are tried before numbers. The comma expression in the return assigns value and
    // then yields true as the result.
    for (const QString& s : TrueBoolStrs())
        if (text.compare(s, Qt::CaseInsensitive) == 0)
            return value = true, true;
    for (const QString& s : FalseBoolStrs())
        if (text.compare(s, Qt::CaseInsensitive) == 0)
            return value = false, true;
    double d;
    // NaN is excluded because it compares unequal to 0.0 and would count as true; "INF" does count
    // as true. The "-1" and "0" that BoolToStr writes are read back here.
    if (ParseFloat(text, FormatSettings().DecimalSeparator, d) && !std::isnan(d)) {
        value = d != 0.0;
        return true;
    }
    return false;
}

bool StrToBool(const QString& text)
{
    bool v;
    if (!TryStrToBool(text, v))
        throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid boolean value"), text);
    return v;
}

bool StrToBoolDef(const QString& text, bool defaultValue)
{
    bool v;
    return TryStrToBool(text, v) ? v : defaultValue;
}

} // namespace vorlane
