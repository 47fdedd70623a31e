// Value codecs of the dataset text exporter and importer. Each mirrors one general conversion
// step by step for the forms it covers (the same digit string, the same rounding, the same
// scanner decisions), so that the two cannot disagree on a text either of them accepts.
#include "impexp/DataSetImpExpCodecsVo_p.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"

namespace vorlane::impexp_detail {

namespace {

char16_t* WriteLatin1(char16_t* Out, const char* Text)
{
    while (*Text)
        *Out++ = char16_t(*Text++);
    return Out;
}

//! Digits of v from the end of a small buffer; answers where they start.
char16_t* DigitsBackwards(char16_t* End, quint64 v)
{
    do {
        *--End = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    return End;
}

bool IsAsciiDigit(char16_t c)
{
    return char16_t(c - u'0') <= 9;
}

//! A run of at most MaxDigits decimal digits at Pos (advanced past it); false when there is none
//! or it is longer.
bool ReadDigits(QStringView Text, qsizetype& Pos, int MaxDigits, int& Value, int& Digits)
{
    const char16_t* p = Text.utf16();
    const qsizetype n = Text.size();
    qsizetype i = Pos;
    int v = 0;
    while (i < n && IsAsciiDigit(p[i])) {
        if (i - Pos >= MaxDigits)
            return false;
        v = v * 10 + (p[i++] - u'0');
    }
    Digits = int(i - Pos);
    Value = v;
    Pos = i;
    return Digits > 0;
}

} // namespace

// ---- Numbers to text -----------------------------------------------------------------------------

char16_t* WriteInteger(char16_t* Out, qint64 Value)
{
    quint64 magnitude = Value < 0 ? quint64(0) - quint64(Value) : quint64(Value);
    if (Value < 0)
        *Out++ = u'-';
    int digits = 1;
    for (quint64 rest = magnitude / 10; rest != 0; rest /= 10)
        ++digits;
    char16_t* end = Out + digits;
    for (char16_t* at = end; at != Out; magnitude /= 10)
        *--at = char16_t(u'0' + magnitude % 10);
    return end;
}

char16_t* WriteGeneralFloat(char16_t* Out, double Value, int Precision, QChar Separator)
{
    if (std::isnan(Value))
        return WriteLatin1(Out, "NAN");
    if (std::isinf(Value))
        return WriteLatin1(Out, Value > 0 ? "INF" : "-INF");
    if (Value == 0.0)
        return WriteLatin1(Out, "0");
    // The shortest round-trip digits, as the general conversion starts from: "d.ddde±x".
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific);
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', size_t(r.ptr - buf)));
    char digits[24];
    int count = 0;
    digits[count++] = buf[0];
    for (const char* p = buf + 2; p < e; ++p)
        digits[count++] = *p;
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exponent);
    exponent += 1; // value = 0.digits × 10^exponent
    while (count > 1 && digits[count - 1] == '0')
        --count;
    // Half away from zero on the digits.
    const int precision = qBound(1, Precision, 18);
    if (count > precision) {
        const bool up = digits[precision] >= '5';
        count = precision;
        if (up) {
            int i = count - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i < 0) {
                digits[0] = '1';
                count = 1;
                ++exponent;
            } else {
                ++digits[i];
            }
        }
        while (count > 1 && digits[count - 1] == '0')
            --count;
    }
    if (Value < 0)
        *Out++ = u'-';
    const char16_t separator = Separator.unicode();
    if (exponent > precision || exponent < -3) {
        *Out++ = char16_t(digits[0]);
        if (count > 1) {
            *Out++ = separator;
            for (int i = 1; i < count; ++i)
                *Out++ = char16_t(digits[i]);
        }
        *Out++ = u'E';
        return WriteInteger(Out, exponent - 1);
    }
    if (exponent <= 0) {
        *Out++ = u'0';
        *Out++ = separator;
        for (int i = exponent; i < 0; ++i)
            *Out++ = u'0';
        for (int i = 0; i < count; ++i)
            *Out++ = char16_t(digits[i]);
        return Out;
    }
    for (int i = 0; i < exponent; ++i)
        *Out++ = i < count ? char16_t(digits[i]) : u'0';
    if (count > exponent) {
        *Out++ = separator;
        for (int i = exponent; i < count; ++i)
            *Out++ = char16_t(digits[i]);
    }
    return Out;
}

// ---- Dates and times to text ---------------------------------------------------------------------

namespace {

bool IsFormatQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

QChar UpperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

//! Whether Format holds an am/pm token outside quotes (the hours then count to twelve).
bool HasAmPmToken(QStringView Format)
{
    for (qsizetype i = 0; i < Format.size(); ++i) {
        const QChar c = Format[i];
        if (IsFormatQuote(c)) {
            ++i;
            while (i < Format.size() && Format[i] != c)
                ++i;
            continue;
        }
        if ((c == u'a' || c == u'A')
            && (Format.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive)
                || Format.mid(i).startsWith(u"ampm", Qt::CaseInsensitive)
                || Format.mid(i).startsWith(u"a/p", Qt::CaseInsensitive)))
            return true;
    }
    return false;
}

//! v zero-padded to Width characters (a minus sign counting as one), as the general writer does.
char16_t* WritePadded(char16_t* Out, int v, int Width)
{
    char16_t text[16];
    char16_t* end = std::end(text);
    char16_t* at = DigitsBackwards(end, v < 0 ? 0u - unsigned(v) : unsigned(v));
    if (v < 0)
        *--at = u'-';
    const int widest = qMin(Width, 12);
    while (end - at < widest)
        *--at = u'0';
    std::memcpy(Out, at, size_t(end - at) * sizeof(char16_t));
    return Out + (end - at);
}

} // namespace

void TDateTimeFormatPlanVo::AddLiteral(QStringView Text)
{
    if (Text.isEmpty())
        return;
    FParts.push_back({pkLiteral, 0, FLiterals.size(), Text.size()});
    FLiterals.append(Text);
    FMaxLength += int(Text.size());
}

void TDateTimeFormatPlanVo::AddNumber(TPartKind Kind, int Width)
{
    FParts.push_back({Kind, Width, 0, 0});
    FMaxLength += 12; // a zero-padded int never takes more
}

bool TDateTimeFormatPlanVo::Compile(const QString& Format, const TFormatSettings& Settings)
{
    FParts.clear();
    FLiterals.clear();
    FMaxLength = 0;
    FReady = false;
    // An empty format stands for "c"; twelve-hour clocks and names stay with the general writer.
    if (Format.isEmpty() || HasAmPmToken(Format))
        return false;
    const QStringView f(Format);
    bool lastWasHour = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        if (IsFormatQuote(c)) {
            qsizetype j = i + 1;
            while (j < f.size() && f[j] != c)
                ++j;
            AddLiteral(f.mid(i + 1, j - i - 1));
            i = qMin(j + 1, f.size());
            continue;
        }
        qsizetype j = i;
        while (j < f.size() && UpperAscii(f[j]) == UpperAscii(c))
            ++j;
        const int count = int(j - i);
        const QChar t = UpperAscii(c);
        i = j;
        if (t == u'/' || t == u':') {
            const QChar separator = t == u'/' ? Settings.DateSeparator : Settings.TimeSeparator;
            AddLiteral(QString(count, separator.isNull() ? t : separator));
            continue;
        }
        if (!QStringView(u"CDMYHNSZT").contains(t)) {
            AddLiteral(f.mid(j - count, count));
            continue;
        }
        const bool afterHour = lastWasHour;
        lastWasHour = false;
        switch (t.unicode()) {
        case u'D':
            if (count > 2)
                return false;
            AddNumber(pkDay, count);
            break;
        case u'M':
            if (afterHour)
                AddNumber(pkMinute, qMin(count, 2));
            else if (count <= 2)
                AddNumber(pkMonth, count);
            else
                return false;
            break;
        case u'Y': AddNumber(count <= 2 ? pkYear2 : pkYear4, count <= 2 ? 2 : 4); break;
        case u'H':
            AddNumber(pkHour, qMin(count, 2));
            lastWasHour = true;
            break;
        case u'N': AddNumber(pkMinute, qMin(count, 2)); break;
        case u'S': AddNumber(pkSecond, qMin(count, 2)); break;
        case u'Z': AddNumber(pkMsec, count == 1 ? 1 : 3); break;
        default: // C and T nest other formats
            return false;
        }
    }
    // The general writer stops at its output limit; a plan never comes near it.
    FReady = FMaxLength < MaxFormatOutputLength;
    return FReady;
}

char16_t* TDateTimeFormatPlanVo::Write(char16_t* Out, TDateTime Value) const
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(Value, y, m, d, h, n, s, z);
    const char16_t* literals = reinterpret_cast<const char16_t*>(FLiterals.constData());
    for (const TPart& part : FParts) {
        switch (part.Kind) {
        case pkLiteral:
            std::memcpy(Out, literals + part.From, size_t(part.Size) * sizeof(char16_t));
            Out += part.Size;
            break;
        case pkYear2: Out = WritePadded(Out, y % 100, part.Width); break;
        case pkYear4: Out = WritePadded(Out, y, part.Width); break;
        case pkMonth: Out = WritePadded(Out, m, part.Width); break;
        case pkDay: Out = WritePadded(Out, d, part.Width); break;
        case pkHour: Out = WritePadded(Out, h, part.Width); break;
        case pkMinute: Out = WritePadded(Out, n, part.Width); break;
        case pkSecond: Out = WritePadded(Out, s, part.Width); break;
        case pkMsec: Out = WritePadded(Out, z, part.Width); break;
        }
    }
    return Out;
}

// ---- Text to numbers -----------------------------------------------------------------------------

bool ReadPlainInteger(QStringView Text, qint64 Min, qint64 Max, qint64& Value)
{
    const char16_t* p = Text.utf16();
    const char16_t* end = p + Text.size();
    bool negative = false;
    if (p < end && (*p == u'+' || *p == u'-'))
        negative = *p++ == u'-';
    // Eighteen digits cannot overflow; longer numbers are left to the general reading.
    if (p == end || end - p > 18)
        return false;
    qint64 magnitude = 0;
    for (; p < end; ++p) {
        if (!IsAsciiDigit(*p))
            return false;
        magnitude = magnitude * 10 + (*p - u'0');
    }
    const qint64 v = negative ? -magnitude : magnitude;
    if (v < Min || v > Max)
        return false;
    Value = v;
    return true;
}

namespace {

//! The correctly rounded value of a short decimal ("ddd.ddd" or with "e±dd") computed as one
//! exact integer times or over one exact power of ten, which IEEE arithmetic rounds correctly,
//! so the result is from_chars's; false for the digits and exponents where that does not hold.
bool ExactlyRounded(const char* Text, int Size, double& Value)
{
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
    // Wider intermediate results would round twice.
    (void)Text;
    (void)Size;
    (void)Value;
    return false;
#endif
    static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    quint64 mantissa = 0;
    int digits = 0;
    int scale = 0; // decimal places
    bool afterPoint = false;
    int i = 0;
    for (; i < Size && Text[i] != 'e'; ++i) {
        if (Text[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (mantissa != 0 || Text[i] != '0')
            ++digits;
        if (digits > 15)
            return false;
        mantissa = mantissa * 10 + quint64(Text[i] - '0');
        scale += afterPoint ? 1 : 0;
    }
    int exponent = -scale;
    if (i < Size) {
        int e = 0;
        bool negative = false;
        ++i;
        if (Text[i] == '+' || Text[i] == '-')
            negative = Text[i++] == '-';
        for (; i < Size; ++i) {
            e = e * 10 + (Text[i] - '0');
            if (e > 400)
                return false;
        }
        exponent += negative ? -e : e;
    }
    if (exponent < -22 || exponent > 22)
        return false;
    // Fifteen digits are below 2^53: the mantissa is exact, and so is every power up to 1e22.
    const double m = double(mantissa);
    Value = exponent < 0 ? m / Powers[-exponent] : m * Powers[exponent];
    return true;
}

} // namespace

bool ReadPlainFloat(QStringView Text, QChar Separator, double& Value)
{
    // The same characters the general reading hands to from_chars, built the same way.
    char buf[64];
    int used = 0;
    const qsizetype n = Text.size();
    if (n == 0 || n >= qsizetype(sizeof buf))
        return false;
    qsizetype i = 0;
    bool negative = false;
    if (Text[i] == u'+' || Text[i] == u'-')
        negative = Text[i++] == u'-';
    int digits = 0;
    while (i < n && IsAsciiDigit(Text[i].unicode())) {
        buf[used++] = char(Text[i++].unicode());
        ++digits;
    }
    if (i < n && Text[i] == Separator) {
        buf[used++] = '.';
        ++i;
        while (i < n && IsAsciiDigit(Text[i].unicode())) {
            buf[used++] = char(Text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (Text[i] == u'e' || Text[i] == u'E')) {
        buf[used++] = 'e';
        ++i;
        if (i < n && (Text[i] == u'+' || Text[i] == u'-'))
            buf[used++] = char(Text[i++].unicode());
        int expDigits = 0;
        while (i < n && IsAsciiDigit(Text[i].unicode())) {
            buf[used++] = char(Text[i++].unicode());
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    if (ExactlyRounded(buf, used, v)) {
        Value = negative ? -v : v;
        return true;
    }
    const auto r = std::from_chars(buf, buf + used, v);
    // Out of range (and any other refusal) is for the general reading to decide.
    if (r.ec != std::errc() || r.ptr != buf + used)
        return false;
    Value = negative ? -v : v;
    return true;
}

// ---- Text to dates and times ---------------------------------------------------------------------

namespace {

//! An am/pm text the time scanner could find at a digit, a separator or the "T": one that does
//! not start with a letter, or starts with a "T".
bool AmPmTextInTheWay(const QString& Text)
{
    if (Text.isEmpty())
        return false;
    const QChar c = Text[0];
    return !c.isLetter() || c == u'T' || c == u't';
}

} // namespace

void TDateTimeTextReaderVo::Prepare(const TFormatSettings& Settings)
{
    FDateSeparator = Settings.DateSeparator;
    FTimeSeparator = Settings.TimeSeparator;
    const char16_t t = FTimeSeparator.unicode();
    // A time separator that could be read as a date separator, a digit, a blank or the "T", or
    // a fraction or am/pm text that could begin where a time ends or starts, leaves times to
    // the general reading.
    FTimes = !FTimeSeparator.isNull() && !FTimeSeparator.isSpace() && !IsAsciiDigit(t) && t != u'T' && t != u't'
             && t != u'-' && FTimeSeparator != FDateSeparator && !AmPmTextInTheWay(Settings.TimeAMString)
             && !AmPmTextInTheWay(Settings.TimePMString);
}

bool TDateTimeTextReaderVo::ReadDate(QStringView Text, qsizetype& Pos, TDateTime& Date) const
{
    // A year of three digits or more makes the scanner read year-month-day whatever the
    // locale, with the settings' separator or "-".
    qsizetype i = 0;
    int y, m, d, digits;
    if (!ReadDigits(Text, i, 9, y, digits) || digits < 3 || i >= Text.size())
        return false;
    const QChar separator = Text[i];
    if (separator != FDateSeparator && separator != u'-')
        return false;
    if (separator.isNull() || separator.isSpace())
        return false;
    ++i;
    if (!ReadDigits(Text, i, 9, m, digits) || i >= Text.size() || Text[i] != separator)
        return false;
    ++i;
    if (!ReadDigits(Text, i, 9, d, digits))
        return false;
    // A separator after the day is one more form the scanner takes; leave it to it.
    if (i < Text.size() && Text[i] == separator)
        return false;
    if (!TryEncodeDate(y, m, d, Date))
        return false;
    Pos = i;
    return true;
}

bool TDateTimeTextReaderVo::ReadTime(QStringView Text, qsizetype Pos, TDateTime& Time) const
{
    if (!FTimes)
        return false;
    qsizetype i = Pos;
    int h, n, s = 0, digits;
    if (!ReadDigits(Text, i, 9, h, digits) || i >= Text.size() || Text[i] != FTimeSeparator)
        return false;
    ++i;
    if (!ReadDigits(Text, i, 9, n, digits))
        return false;
    if (i < Text.size()) {
        if (Text[i] != FTimeSeparator)
            return false;
        ++i;
        if (!ReadDigits(Text, i, 9, s, digits))
            return false;
    }
    return i == Text.size() && TryEncodeTime(h, n, s, 0, Time);
}

bool TDateTimeTextReaderVo::Read(QStringView Text, TDateTime& Value) const
{
    qsizetype pos = 0;
    TDateTime date = 0;
    if (!ReadDate(Text, pos, date))
        return ReadTime(Text, 0, Value);
    if (pos == Text.size()) {
        Value = date;
        return true;
    }
    const QChar between = Text[pos];
    if (between != u' ' && between != u'T' && between != u't')
        return false;
    TDateTime time = 0;
    if (!ReadTime(Text, pos + 1, time))
        return false;
    Value = ComposeDateTime(date, time);
    return true;
}

} // namespace vorlane::impexp_detail
