// Date and time texts: FormatDateTime's token engine and the readers behind StrToDate,
// StrToTime and StrToDateTime. Patterns nest (c, ddddd, t, …) at most MaxNesting deep, so a
// settings pattern that names itself cannot recurse without end.
#include "platform/core/SysUtils.h"

#include <iterator>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"

namespace vorlane {
namespace {

// Turns TDateTime values into text and text back into values, both driven by a TFormatSettings.
// Formatting walks a pattern in TDateTimeWriter::Write, which cuts it into runs of one letter;
// WriteToken appends each part or calls Write again for a settings pattern. Reading moves one
// TScanner over the text through ScanDate and ScanTime, and the public readers then demand that
// only blanks are left. The writer carries LastWasHour from token to token and the scanner carries
// its position, so the order of the calls decides the result.
constexpr int MaxNesting = 3;

bool IsQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

// Folds ASCII letters only, so pattern letters match alike in every locale; a character outside a
// to z comes back unchanged.
QChar Upper(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

bool StartsWithCI(QStringView s, qsizetype i, QStringView word)
{
    return s.mid(i).startsWith(word, Qt::CaseInsensitive);
}

// ---- Formatting -------------------------------------------------------------------------------

//! Length of the am/pm token at i ("ampm", "am/pm", "a/p"), or 0.
int AmPmLength(QStringView s, qsizetype i)
{
    // Every token starts with an 'a': the common case costs one comparison.
    if (s[i] != u'a' && s[i] != u'A')
        return 0;
    if (StartsWithCI(s, i, u"am/pm"))
        return 5;
    if (StartsWithCI(s, i, u"ampm"))
        return 4;
    if (StartsWithCI(s, i, u"a/p"))
        return 3;
    return 0;
}

// The answer covers this one pattern outside its quoted parts. Write asks again for a nested
// pattern, so an am/pm mark in the outer pattern does not switch the inner one to twelve hours.
bool HasAmPm(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (IsQuote(s[i])) {
            const QChar q = s[i++];
            while (i < s.size() && s[i] != q)
                ++i;
            // i stands on the closing quote here and the loop's own ++i steps over it; after an
            // unclosed quote i is already at the end and the search stops.
            continue;
        }
        if (AmPmLength(s, i) > 0)
            return true;
    }
    return false;
}

class TDateTimeWriter
{
public:
    // The settings are kept by reference and must outlive the writer.
    TDateTimeWriter(TDateTime value, const TFormatSettings& fs) : FS(fs), FHasTime(TimeOf(value) != 0.0)
    {
        DecodeDateTime(value, Y, M, D, H, N, S, Z);
        // For year 0 the weekday is not computed. Dow stays 0, an index for which Name returns an
        // empty string, so day names are simply left out.
        Dow = Y == 0 ? 0 : DayOfWeek(value);
    }

    // Write tests the limit only before it starts a token, so the last token may run past it; the
    // cut here makes the bound exact.
    QString Result() const { return Out.left(MaxFormatOutputLength); }

    void Write(QStringView f, int depth)
    {
        if (depth > MaxNesting)
            return;
        // Must be known before the loop starts, because the hour usually stands before its mark,
        // as in "h:mm ampm".
        const bool twelveHour = HasAmPm(f);
        for (qsizetype i = 0; i < f.size() && Out.size() < MaxFormatOutputLength;) {
            const QChar c = f[i];
            if (IsQuote(c)) {
                qsizetype j = i + 1;
                while (j < f.size() && f[j] != c)
                    ++j;
                // Copies the text between the quotes without the quotes. If the closing one is
                // missing, j stops at the end and the rest of the pattern is literal.
                Out += f.mid(i + 1, j - i - 1);
                i = qMin(j + 1, f.size());
                continue;
            }
            // Tested before the runs of letters; otherwise the m in "am/pm" would be written as a
            // month or as minutes.
            const int amPm = AmPmLength(f, i);
            if (amPm > 0) {
                WriteAmPm(f.mid(i, amPm));
                i += amPm;
                LastWasHour = false;
                continue;
            }
            qsizetype j = i;
            // The run ignores case, so "Dd" counts as two d. Its length picks the form of the part
            // in WriteToken.
            while (j < f.size() && Upper(f[j]) == Upper(c))
                ++j;
            const int count = int(j - i);
            if (!WriteToken(Upper(c), count, twelveHour, depth))
                Out += f.mid(i, count);
            i = j;
        }
    }

private:
    //! v in decimal, zero-padded to width; written in place (this runs for every date part).
    void Number(int v, int width)
    {
        // Filled from the end: the digits, the sign, then the zeros before it.
        char16_t text[16];
        // An int needs at most ten digits and a sign, and padding stops at 12 characters, so the
        // 16 places cannot be overrun whatever width is asked for.
        const int widest = qMin(width, 12);
        int at = int(std::size(text));
        // Negating in unsigned arithmetic also works for the smallest int, whose magnitude does
        // not fit an int.
        unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do {
            text[--at] = char16_t(u'0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (v < 0)
            text[--at] = u'-';
        while (int(std::size(text)) - at < widest)
            text[--at] = u'0';
        Out.append(reinterpret_cast<const QChar*>(text + at), qsizetype(std::size(text)) - at);
    }

    static QString Name(const QString* names, int count, int index)
    {
        return index >= 1 && index <= count ? names[index - 1] : QString();
    }

    // Returns false for a character that is not a token (it is then copied as it is).
    bool WriteToken(QChar t, int count, bool twelveHour, int depth)
    {
        // Separators and literals do not break "h:mm" apart; every other token does.
        if (t == u'/' || t == u':') {
            const QChar sep = t == u'/' ? FS.DateSeparator : FS.TimeSeparator;
            Out += QString(count, sep.isNull() ? t : sep);
            return true;
        }
        if (!QStringView(u"CDMYHNSZT").contains(t))
            return false;
        const bool afterHour = LastWasHour;
        LastWasHour = false;
        switch (t.unicode()) {
        case u'C':
            Write(FS.ShortDateFormat, depth + 1);
            if (FHasTime) {
                Out += u' ';
                Write(FS.LongTimeFormat, depth + 1);
            }
            return true;
        case u'D':
            if (count <= 2)
                Number(D, count);
            else if (count == 3)
                Out += Name(FS.ShortDayNames.data(), 7, Dow);
            else if (count == 4)
                Out += Name(FS.LongDayNames.data(), 7, Dow);
            else
                Write(count == 5 ? FS.ShortDateFormat : FS.LongDateFormat, depth + 1);
            return true;
        case u'M':
            if (afterHour)
                Number(N, qMin(count, 2));
            else if (count <= 2)
                Number(M, count);
            else
                Out += count == 3 ? Name(FS.ShortMonthNames.data(), 12, M) : Name(FS.LongMonthNames.data(), 12, M);
            return true;
        case u'Y':
            if (count <= 2)
                Number(Y % 100, 2);
            else
                Number(Y, 4);
            return true;
        case u'H': {
            int h = H;
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            Number(h, qMin(count, 2));
            LastWasHour = true;
            return true;
        }
        case u'N': Number(N, qMin(count, 2)); return true;
        case u'S': Number(S, qMin(count, 2)); return true;
        case u'Z': Number(Z, count == 1 ? 1 : 3); return true;
        case u'T': Write(count == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat, depth + 1); return true;
        default: return false;
        }
    }

    void WriteAmPm(QStringView token)
    {
        const bool pm = H >= 12;
        if (token.size() == 4) // ampm: the locale's texts
            Out += pm ? FS.TimePMString : FS.TimeAMString;
        else if (token.size() == 5) // am/pm: as written
            Out += pm ? token.mid(3, 2) : token.left(2);
        else // a/p
            Out += pm ? token[2] : token[0];
    }

    const TFormatSettings& FS;
    const bool FHasTime;
    int Y, M, D, H, N, S, Z, Dow;
    bool LastWasHour = false;
    QString Out;
};

// ---- Parsing ----------------------------------------------------------------------------------

enum TDateOrder : int { doMDY, doDMY, doYMD };

// The first d, m or y outside quotes decides alone: "dd.mm.yyyy" reads day first. A pattern
// without such a letter, or with an unclosed quote before it, reads month first.
TDateOrder DateOrderOf(const QString& shortDateFormat)
{
    for (qsizetype i = 0; i < shortDateFormat.size(); ++i) {
        const QChar c = shortDateFormat[i];
        if (IsQuote(c)) {
            const qsizetype end = shortDateFormat.indexOf(c, i + 1);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        switch (Upper(c).unicode()) {
        case u'D': return doDMY;
        case u'Y': return doYMD;
        case u'M': return doMDY;
        default: break;
        }
    }
    return doMDY;
}

//! A cursor over the text being read.
class TScanner
{
public:
    explicit TScanner(QStringView s) : S(s) { }

    bool AtEnd() const { return P >= S.size(); }
    qsizetype Pos() const { return P; }
    void SetPos(qsizetype p) { P = p; }

    void SkipBlanks()
    {
        while (P < S.size() && S[P].isSpace())
            ++P;
    }

    // Blanks before c are consumed even when c is not found, so a caller that needs the old
    // position must save Pos() first. A null c, as from a separator that is not set, does not
    // match.
    bool Char(QChar c)
    {
        SkipBlanks();
        if (c.isNull() || P >= S.size() || S[P] != c)
            return false;
        ++P;
        return true;
    }

    //! Up to 9 digits; digits gets how many were read.
    bool Number(int& value, int& digits)
    {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (P < S.size() && S[P] >= u'0' && S[P] <= u'9') {
            // Nine digits reach at most 999999999, which fits an int; a tenth digit fails the read
            // instead of overflowing value.
            if (++digits > 9)
                return false;
            value = value * 10 + (S[P++].unicode() - u'0');
        }
        return digits > 0;
    }

    bool Word(const QString& word)
    {
        SkipBlanks();
        // An empty word would match at every position and report a mark that is not there. The
        // test looks at the beginning only, so letters directly behind the word are left for the
        // next read.
        if (word.isEmpty() || !S.mid(P).startsWith(word, Qt::CaseInsensitive))
            return false;
        P += word.size();
        return true;
    }

private:
    QStringView S;
    qsizetype P = 0;
};

int ExpandTwoDigitYear(int year, int window)
{
    const int current = CurrentYear();
    if (window <= 0)
        return current / 100 * 100 + year;
    // The window puts the year into the hundred years that start at threshold. With current year
    // 2024 and window 50, threshold is 1974: 80 becomes 1980, while 30 first becomes 1930 and then
    // 2030.
    const int threshold = current - window;
    year += threshold / 100 * 100;
    if (year < threshold)
        year += 100;
    return year;
}

bool ScanDate(TScanner& sc, const TFormatSettings& fs, TDateTime& date)
{
    const qsizetype start = sc.Pos();
    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    if (!sc.Number(n[0], len[0]))
        return false;
    // A year of three or more digits first is year-month-day whatever the locale; so is the
    // ISO form with "-" separators.
    TDateOrder order = DateOrderOf(fs.ShortDateFormat);
    QChar sep = fs.DateSeparator;
    if (len[0] >= 3) {
        order = doYMD;
        const qsizetype save = sc.Pos();
        if (!sc.Char(sep) && sc.Char(u'-'))
            sep = u'-';
        sc.SetPos(save);
    }
    int count = 1;
    while (count < 3) {
        const qsizetype save = sc.Pos();
        if (!sc.Char(sep) || !sc.Number(n[count], len[count])) {
            sc.SetPos(save);
            break;
        }
        ++count;
    }
    if (count < 2) {
        sc.SetPos(start);
        return false;
    }
    // Some locales end the date with the separator ("2024. 1. 2.").
    const qsizetype save = sc.Pos();
    if (!sc.Char(sep))
        sc.SetPos(save);

    int y, m, d, yearDigits;
    if (count == 2) {
        y = CurrentYear();
        yearDigits = 4;
        if (order == doDMY) {
            d = n[0];
            m = n[1];
        } else {
            m = n[0];
            d = n[1];
        }
    } else {
        switch (order) {
        case doDMY:
            d = n[0];
            m = n[1];
            y = n[2];
            yearDigits = len[2];
            break;
        case doYMD:
            y = n[0];
            m = n[1];
            d = n[2];
            yearDigits = len[0];
            break;
        case doMDY:
        default:
            m = n[0];
            d = n[1];
            y = n[2];
            yearDigits = len[2];
            break;
        }
    }
    if (yearDigits <= 2 && y <= 99)
        y = ExpandTwoDigitYear(y, fs.TwoDigitYearCenturyWindow);
    if (!TryEncodeDate(y, m, d, date)) {
        sc.SetPos(start);
        return false;
    }
    return true;
}

//! +1 for PM, -1 for AM, 0 for neither.
int ScanAmPm(TScanner& sc, const TFormatSettings& fs)
{
    if (sc.Word(fs.TimeAMString) || sc.Word(QStringLiteral("AM")))
        return -1;
    if (sc.Word(fs.TimePMString) || sc.Word(QStringLiteral("PM")))
        return 1;
    return 0;
}

bool ScanTime(TScanner& sc, const TFormatSettings& fs, TDateTime& time)
{
    const qsizetype start = sc.Pos();
    // Each failure below leaves through this lambda, so the cursor is back where the time began.
    auto fail = [&] {
        sc.SetPos(start);
        return false;
    };
    // The mark may stand before the time, as in "PM 3:15", or after it; the second look further
    // down is made only if none was found here.
    int half = ScanAmPm(sc, fs);
    int h = 0, n = 0, s = 0, ms = 0, digits = 0;
    if (!sc.Number(h, digits))
        return fail();
    bool hasMinutes = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(n, digits))
            return fail();
        hasMinutes = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(s, digits))
                return fail();
            const qsizetype save = sc.Pos();
            if (sc.Char(fs.DecimalSeparator) || sc.Char(u'.')) {
                // The digits are a fraction of the second; past milliseconds they are dropped.
                int frac = 0;
                if (!sc.Number(frac, digits))
                    return fail();
                // Scales the fraction to exactly three digits, using the count of digits because
                // leading zeros are lost in frac: "5" gives 500, "05" gives 50 and "123456" gives
                // 123.
                while (digits > 3) {
                    frac /= 10;
                    --digits;
                }
                while (digits < 3) {
                    frac *= 10;
                    ++digits;
                }
                ms = frac;
            } else {
                sc.SetPos(save);
            }
        }
    }
    if (half == 0)
        half = ScanAmPm(sc, fs);
    // A lone number is a time only with a mark: "3 PM" is accepted, "3" is not.
    if (!hasMinutes && half == 0)
        return fail();
    if (half != 0) {
        if (h < 1 || h > 12)
            return fail();
        // The remainder turns 12 into 0 before the half day is added, so 12 AM is 0, 12 PM is 12
        // and 3 PM is 15.
        h = h % 12 + (half > 0 ? 12 : 0);
    }
    if (!TryEncodeTime(h, n, s, ms, time))
        return fail();
    return true;
}

bool AtEndAfterBlanks(TScanner& sc)
{
    sc.SkipBlanks();
    return sc.AtEnd();
}

[[noreturn]] void ConvertError(const char* message, const QString& text)
{
    throw EConvertError::CreateFmt(QString::fromLatin1(message), text);
}

} // namespace

// ---- Formatting -------------------------------------------------------------------------------

QString FormatDateTime(const QString& format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings());
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings)
{
    TDateTimeWriter writer(value, settings);
    // An empty pattern means c, the short date followed by the time if there is one.
    writer.Write(format.isEmpty() ? QStringView(u"c") : QStringView(format), 0);
    return writer.Result();
}

QString DateToStr(TDateTime value)
{
    return DateToStr(value, FormatSettings());
}
QString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value)
{
    return TimeToStr(value, FormatSettings());
}
QString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, FormatSettings());
}
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

// ---- Parsing ----------------------------------------------------------------------------------

bool TryStrToDate(const QString& text, TDateTime& value)
{
    return TryStrToDate(text, value, FormatSettings());
}

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    TScanner sc(text);
    TDateTime d;
    // The date is read into a local and must fill the whole text, so value is untouched on failure
    // and "1/2/2024 x" is refused.
    if (!ScanDate(sc, settings, d) || !AtEndAfterBlanks(sc))
        return false;
    value = d;
    return true;
}

TDateTime StrToDate(const QString& text)
{
    return StrToDate(text, FormatSettings());
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings)
{
    TDateTime d;
    if (!TryStrToDate(text, d, settings))
        ConvertError("'%s' is not a valid date", text);
    return d;
}

TDateTime StrToDateDef(const QString& text, TDateTime defaultValue)
{
    return StrToDateDef(text, defaultValue, FormatSettings());
}

TDateTime StrToDateDef(const QString& text, TDateTime defaultValue, const TFormatSettings& settings)
{
    TDateTime d;
    // The default is returned as it was passed, without any check, and unreadable text raises no
    // exception.
    return TryStrToDate(text, d, settings) ? d : defaultValue;
}

bool TryStrToTime(const QString& text, TDateTime& value)
{
    return TryStrToTime(text, value, FormatSettings());
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    TScanner sc(text);
    TDateTime t;
    if (!ScanTime(sc, settings, t) || !AtEndAfterBlanks(sc))
        return false;
    value = t;
    return true;
}

TDateTime StrToTime(const QString& text)
{
    return StrToTime(text, FormatSettings());
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime t;
    if (!TryStrToTime(text, t, settings))
        ConvertError("'%s' is not a valid time", text);
    return t;
}

TDateTime StrToTimeDef(const QString& text, TDateTime defaultValue)
{
    return StrToTimeDef(text, defaultValue, FormatSettings());
}

TDateTime StrToTimeDef(const QString& text, TDateTime defaultValue, const TFormatSettings& settings)
{
    TDateTime t;
    return TryStrToTime(text, t, settings) ? t : defaultValue;
}

bool TryStrToDateTime(const QString& text, TDateTime& value)
{
    return TryStrToDateTime(text, value, FormatSettings());
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    TScanner sc(text);
    TDateTime d = 0, t = 0;
    // A date is tried first, so text that could be read as either becomes a date. A date on its
    // own is complete and keeps a zero time.
    if (ScanDate(sc, settings, d)) {
        if (AtEndAfterBlanks(sc)) {
            value = d;
            return true;
        }
        if (ScanTime(sc, settings, t) && AtEndAfterBlanks(sc)) {
            value = ComposeDateTime(d, t);
            return true;
        }
        sc.SetPos(0);
    }
    if (ScanTime(sc, settings, t) && AtEndAfterBlanks(sc)) {
        value = t;
        return true;
    }
    return false;
}

TDateTime StrToDateTime(const QString& text)
{
    return StrToDateTime(text, FormatSettings());
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime v;
    if (!TryStrToDateTime(text, v, settings))
        ConvertError("'%s' is not a valid date and time", text);
    return v;
}

TDateTime StrToDateTimeDef(const QString& text, TDateTime defaultValue)
{
    return StrToDateTimeDef(text, defaultValue, FormatSettings());
}

TDateTime StrToDateTimeDef(const QString& text, TDateTime defaultValue, const TFormatSettings& settings)
{
    TDateTime v;
    return TryStrToDateTime(text, v, settings) ? v : defaultValue;
}

} // namespace vorlane
