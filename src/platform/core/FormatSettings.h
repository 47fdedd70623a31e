#pragma once
// TFormatSettings: the locale values every number and date text of the library is written and
// read with. FromLocale translates a QLocale, including its date and time patterns, into the
// platform's format tokens ("/" and ":" stand for the separators, "n" for minutes, "AMPM" for the
// locale's day-half texts). The process-wide current settings start from the application's
// default locale and can be pinned, so formatting never depends on the machine it runs on.
// Changing the current settings is meant for the user-interface thread (or test setup) while no
// other thread is formatting.
#include <QChar>
#include <QString>
#include <array>

class QLocale;

namespace vorlane {

//! A default-constructed value has the invariant separators and patterns but no names; start
//! from FromLocale or Invariant for complete settings.
struct TFormatSettings
{
    QString CurrencyString;
    //! 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    //! 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $",
    //! 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    int NegCurrFormat = 1;
    //! A null QChar means no grouping.
    QChar ThousandSeparator = u',';
    QChar DecimalSeparator = u'.';
    int CurrencyDecimals = 2;
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    QChar ListSeparator = u',';
    QString ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, dd mmmm yyyy");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    //! Sunday first.
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;
    //! A two-digit year is placed within this many years before the current year and after it.
    int TwoDigitYearCenturyWindow = 50;
    //! ISO numbering: 1 = Monday … 7 = Sunday.
    int FirstDayOfWeek = 1;

    //! The locale's values; two-digit years in the short date pattern are widened to four digits
    //! so a date written and read back keeps its century.
    static TFormatSettings FromLocale(const QLocale& locale);
    //! Fixed culture-neutral values (English names, "MM/dd/yyyy", "." and ","), as QLocale::c().
    static TFormatSettings Invariant();

    //! Translates a Qt date/time pattern ("dd.MM.yyyy HH:mm") into the platform's tokens, replacing
    //! the given separators by "/" and ":" (null QChars leave the characters literal).
    static QString TranslateQtPattern(const QString& qtPattern, QChar dateSeparator, QChar timeSeparator);
};

//! The current process-wide settings (built from QLocale() on first use).
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);
//! Re-reads the current settings from QLocale().
void ResetFormatSettings();

//! Pins the current settings for its lifetime and restores the previous ones afterwards.
class TPinnedFormatSettings
{
public:
    explicit TPinnedFormatSettings(const TFormatSettings& settings);
    explicit TPinnedFormatSettings(const QLocale& locale);
    ~TPinnedFormatSettings();
    TPinnedFormatSettings(const TPinnedFormatSettings&) = delete;
    TPinnedFormatSettings& operator=(const TPinnedFormatSettings&) = delete;

private:
    TFormatSettings FSaved;
};

} // namespace vorlane
