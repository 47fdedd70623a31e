// Building TFormatSettings from a QLocale. Qt's date patterns are rewritten token by token into
// the platform's tokens; any literal text that could be read as a token is put in quotes, so the
// translated pattern formats exactly what the Qt pattern would.
#include "platform/core/FormatSettings.h"

#include <QLocale>

namespace vorlane {
namespace {

bool IsSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Invisible direction marks. They must not be taken for a date separator, nor spoil the comparison
// of a currency skeleton.
bool IsBidiMark(QChar c)
{
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

// Characters that would mean something to the platform's pattern reader if left unquoted.
bool NeedsQuotes(QChar c)
{
    return (c.unicode() < 128 && c.isLetter()) || c == u'/' || c == u':' || c == u'"' || c == u'\'';
}

// The quote kind depends on the content: "de" goes in double quotes, text holding a double quote
// in single ones, and text holding both is quoted one character at a time. A text such as ", "
// comes back unquoted.
QString QuoteLiteral(const QString& text)
{
    bool special = false;
    for (QChar c : text)
        special = special || NeedsQuotes(c);
    if (!special)
        return text;
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    QString out;
    for (QChar c : text)
        out += c == u'"' ? QStringLiteral("'\"'") : QStringLiteral("\"") + c + u'"';
    return out;
}

int RunLength(const QString& s, qsizetype i)
{
    qsizetype j = i;
    while (j < s.size() && s[j] == s[i])
        ++j;
    return int(j - i);
}

// The platform token for a run of one Qt pattern letter, or a null string when the letter is
// not a Qt token. Time zones ("t") have no platform token and give an empty string.
QString TokenFor(QChar letter, int count, bool widenYears)
{
    // Qt writes months as M and minutes as m, the platform as m and n: "MM" gives "mm" and "mm"
    // gives "nn".
    switch (letter.unicode()) {
    case u'd': return QString(qMin(count, 4), u'd');
    case u'M': return QString(qMin(count, 4), u'm');
    case u'y': return (count <= 2 && !widenYears) ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case u'h':
    case u'H': return QString(qMin(count, 2), u'h');
    case u'm': return QString(qMin(count, 2), u'n');
    case u's': return QString(qMin(count, 2), u's');
    case u'z': return count == 1 ? QStringLiteral("z") : QStringLiteral("zzz");
    case u't': return QStringLiteral("");
    default: return QString();
    }
}

// Scans once from left to right, gathering literal text until a token or separator forces a flush,
// so neighbouring literals share one pair of quotes. With "." as date separator "d. MMMM yyyy"
// gives "d/ mmmm yyyy"; "d 'de' MMMM" gives d" de "mmmm.
QString Translate(const QString& p, QChar dateSep, QChar timeSep, bool widenYears)
{
    QString out;
    QString literal;
    bool droppedZone = false;
    auto flush = [&] {
        out += QuoteLiteral(literal);
        literal.clear();
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        if (c == u'\'') {
            // Quoted Qt literal; '' inside or outside quotes is one quote character.
            qsizetype j = i + 1;
            if (j < p.size() && p[j] == u'\'') {
                literal += u'\'';
                i = j + 1;
                continue;
            }
            while (j < p.size()) {
                if (p[j] == u'\'') {
                    if (j + 1 < p.size() && p[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += p[j++];
            }
            // j is on the closing quote, or at the end when the quote is never closed; then i
            // passes the end and the loop stops.
            i = j + 1;
            continue;
        }
        if (c == u'a' || c == u'A') {
            flush();
            out += QStringLiteral("AMPM");
            i += (i + 1 < p.size() && (p[i + 1] == u'p' || p[i + 1] == u'P')) ? 2 : 1;
            continue;
        }
        const int count = RunLength(p, i);
        const QString token = TokenFor(c, count, widenYears);
        if (!token.isNull()) {
            // An empty token that is not null is the time zone: it is consumed with no text
            // written.
            droppedZone = droppedZone || token.isEmpty();
            flush();
            out += token;
            i += count;
            continue;
        }
        // A null separator switches the test off, so ":" in a date pattern stays literal text and
        // gets quoted.
        if (!dateSep.isNull() && c == dateSep) {
            flush();
            out += u'/';
        } else if (!timeSep.isNull() && c == timeSep) {
            flush();
            out += u':';
        } else {
            literal += c;
        }
        ++i;
    }
    flush();
    // A dropped time zone leaves its blanks (and brackets, as in "(t)") behind.
    if (droppedZone)
        out.remove(QStringLiteral("()"));
    return out.trimmed();
}

// The first character between two pattern tokens that is not a letter, a blank or a quote.
QChar FirstSeparator(const QString& pattern, const QString& after)
{
    // "dd.MM.yyyy" gives ".". Characters before the first token do not count, and letters between
    // tokens are passed over, so a pattern divided by words alone gives a null QChar and the
    // caller's default applies.
    bool seenToken = false;
    for (QChar c : pattern) {
        if (after.contains(c)) {
            seenToken = true;
            continue;
        }
        if (seenToken && !c.isLetter() && !IsSpace(c) && !IsBidiMark(c) && c != u'\'')
            return c;
    }
    return QChar();
}

QChar FirstChar(const QString& s)
{
    return s.isEmpty() ? QChar() : s.at(0);
}

// Reduces a currency text to a skeleton like "-$ 1": "$" for the symbol, "1" for the amount.
QString CurrencySkeleton(QString text, const QString& symbol, const QLocale& locale)
{
    // The symbol goes first, so its own letters or dots cannot be read as part of the amount. It
    // must not be empty; ReadCurrency returns before that. "-1,00 €" ends as "-1 $".
    text.replace(symbol, QStringLiteral("$"));
    QString out;
    bool inNumber = false;
    for (QChar c : text) {
        if (IsBidiMark(c))
            continue;
        const bool numberPart = c.isDigit() || (inNumber && QString(c) == locale.decimalPoint());
        if (numberPart) {
            if (!inNumber)
                out += u'1';
            inNumber = true;
            continue;
        }
        inNumber = false;
        if (IsSpace(c))
            out += u' ';
        else if (c == QChar(0x2212))
            out += u'-';
        else
            out += c;
    }
    return out;
}

void ReadCurrency(const QLocale& locale, TFormatSettings& fs)
{
    // The index in each table is the format number of TFormatSettings, so the order is fixed.
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negative[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                           "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    // Indexed by CurrencyFormat and used when the negative skeleton is unknown: "1 $" (3) falls
    // back to "-1 $" (8).
    static const int negativeFallback[] = {1, 5, 9, 8};
    fs.CurrencyString = locale.currencySymbol(QLocale::CurrencySymbol);
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 1;
    fs.CurrencyDecimals = 2;
    if (fs.CurrencyString.isEmpty())
        return;
    const QString one = locale.toCurrencyString(1.0, fs.CurrencyString);
    const qsizetype point = one.indexOf(locale.decimalPoint());
    // No decimal point in the formatted 1.0 means a currency without minor units; otherwise the
    // digits behind it are counted, 2 for "1.00".
    if (point < 0) {
        fs.CurrencyDecimals = 0;
    } else {
        int digits = 0;
        for (qsizetype i = point + 1; i < one.size() && one[i].isDigit(); ++i)
            ++digits;
        fs.CurrencyDecimals = digits;
    }
    const QString pos = CurrencySkeleton(one, fs.CurrencyString, locale);
    for (int i = 0; i < 4; ++i)
        if (pos == QLatin1String(positive[i]))
            fs.CurrencyFormat = i;
    fs.NegCurrFormat = negativeFallback[fs.CurrencyFormat];
    const QString neg = CurrencySkeleton(locale.toCurrencyString(-1.0, fs.CurrencyString), fs.CurrencyString, locale);
    for (int i = 0; i < 16; ++i)
        if (neg == QLatin1String(negative[i]))
            fs.NegCurrFormat = i;
}

// Built at the first call. A default locale set after that has no effect until
// ResetFormatSettings.
TFormatSettings& Current()
{
    static TFormatSettings settings = TFormatSettings::FromLocale(QLocale());
    return settings;
}

} // namespace

QString TFormatSettings::TranslateQtPattern(const QString& qtPattern, QChar dateSeparator, QChar timeSeparator)
{
    return Translate(qtPattern, dateSeparator, timeSeparator, false);
}

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    TFormatSettings fs;
    fs.DecimalSeparator = FirstChar(locale.decimalPoint());
    fs.ThousandSeparator = FirstChar(locale.groupSeparator());
    // Must differ from the decimal separator, or "1,5" in a list could be one value or two.
    fs.ListSeparator = fs.DecimalSeparator == u',' ? QChar(u';') : QChar(u',');
    ReadCurrency(locale, fs);

    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    fs.DateSeparator = FirstSeparator(shortDate, QStringLiteral("dMy"));
    if (fs.DateSeparator.isNull())
        fs.DateSeparator = u'/';
    fs.TimeSeparator = FirstSeparator(shortTime, QStringLiteral("hH"));
    if (fs.TimeSeparator.isNull())
        fs.TimeSeparator = u':';
    // Widening turns "dd.MM.yy" into "dd/mm/yyyy".
    fs.ShortDateFormat = Translate(shortDate, fs.DateSeparator, QChar(), true);
    // Uses the separator found in the short pattern, since "/" stands for that one character in
    // both.
    fs.LongDateFormat = Translate(locale.dateFormat(QLocale::LongFormat), fs.DateSeparator, QChar(), false);
    fs.ShortTimeFormat = Translate(shortTime, QChar(), fs.TimeSeparator, false);
    fs.LongTimeFormat = Translate(locale.timeFormat(QLocale::LongFormat), QChar(), fs.TimeSeparator, false);
    fs.TimeAMString = locale.amText();
    fs.TimePMString = locale.pmText();

    for (int i = 0; i < 12; ++i) {
        // Short names take the standalone form, long names the form used inside a date; the two
        // differ in some languages.
        fs.ShortMonthNames[i] = locale.standaloneMonthName(i + 1, QLocale::ShortFormat);
        fs.LongMonthNames[i] = locale.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i; // Qt counts Monday = 1 … Sunday = 7
        fs.ShortDayNames[i] = locale.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[i] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    // Qt's day numbers are already ISO numbers, so no mapping is needed, unlike for the
    // Sunday-first name arrays.
    fs.FirstDayOfWeek = int(locale.firstDayOfWeek());
    return fs;
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings fs;
    fs.CurrencyString = QString(QChar(0x00A4));
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 0;
    fs.ThousandSeparator = u',';
    fs.DecimalSeparator = u'.';
    fs.CurrencyDecimals = 2;
    fs.DateSeparator = u'/';
    fs.TimeSeparator = u':';
    fs.ListSeparator = u',';
    fs.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    fs.LongDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
    fs.TimeAMString = QStringLiteral("AM");
    fs.TimePMString = QStringLiteral("PM");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    const QLocale c = QLocale::c();
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[i] = c.monthName(i + 1, QLocale::ShortFormat);
        fs.LongMonthNames[i] = c.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i;
        fs.ShortDayNames[i] = c.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[i] = c.dayName(qtDay, QLocale::LongFormat);
    }
    fs.TwoDigitYearCenturyWindow = 50;
    fs.FirstDayOfWeek = 1;
    return fs;
}

const TFormatSettings& FormatSettings()
{
    return Current();
}
void SetFormatSettings(const TFormatSettings& settings)
{
    Current() = settings;
}
void ResetFormatSettings()
{
    Current() = TFormatSettings::FromLocale(QLocale());
}

// FSaved is copied before the body overwrites the settings. Pins may be nested but must end in
// reverse order, as local variables do; otherwise stale settings are put back last.
TPinnedFormatSettings::TPinnedFormatSettings(const TFormatSettings& settings) : FSaved(Current())
{
    Current() = settings;
}

TPinnedFormatSettings::TPinnedFormatSettings(const QLocale& locale)
    : TPinnedFormatSettings(TFormatSettings::FromLocale(locale))
{
}

TPinnedFormatSettings::~TPinnedFormatSettings()
{
    // Also undoes any SetFormatSettings or reset made while the pin was alive.
    Current() = FSaved;
}

} // namespace vorlane
