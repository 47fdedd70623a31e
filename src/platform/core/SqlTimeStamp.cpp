// SQL time stamp conversions. Calendar arithmetic and text go through DateTimeUtils and SysUtils,
// so a stamp reads and writes exactly as a TDateTime does; this unit adds the field checks,
// the milliseconds and the time-zone offset.
#include "platform/core/SqlTimeStamp.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <cstdlib>

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"

namespace vorlane {

namespace {

template <typename Stamp>
bool IsNullStamp(const Stamp& ts)
{
    return ts.Year == 0 && ts.Month == 0 && ts.Day == 0 && ts.Hour == 0 && ts.Minute == 0 && ts.Second == 0
           && ts.Fractions == 0;
}

template <typename Stamp>
bool FieldsValid(const Stamp& ts)
{
    if (IsNullStamp(ts))
        return true;
    return IsValidDate(ts.Year, ts.Month, ts.Day) && ts.Hour < 24 && ts.Minute < 60 && ts.Second < 60
           && ts.Fractions < 1000;
}

bool OffsetValid(int hour, int minute)
{
    if (hour < -14 || hour > 14 || minute < -59 || minute > 59)
        return false;
    // Hour and minute must not pull in opposite directions: -05:30 is held as (-5, -30). With hour
    // 0 the minute may have either sign, which is how -00:30 is expressed.
    if ((hour > 0 && minute < 0) || (hour < 0 && minute > 0))
        return false;
    // The separate ranges still let 14:01 through; its total of 841 minutes exceeds 840 and is
    // refused here.
    return std::abs(hour * 60 + minute) <= 14 * 60;
}

[[noreturn]] void RaiseInvalid()
{
    throw EConvertError(QStringLiteral("Invalid SQL date/time values"));
}

template <typename Stamp>
TDateTime StampToDateTime(const Stamp& ts)
{
    // Year, month and day 0 would make EncodeDate raise, so the null stamp leaves early.
    if (IsNullStamp(ts))
        return 0;
    const TDateTime date = EncodeDate(ts.Year, ts.Month, ts.Day);
    // Fractions count milliseconds; 1000 and more make EncodeTime raise.
    const TDateTime time = EncodeTime(ts.Hour, ts.Minute, ts.Second, int(qMin<quint32>(ts.Fractions, 1000)));
    return ComposeDateTime(date, time);
}

// Fills only the shared fields; an offset stamp keeps its zone fields for the caller to set. A
// value of 0 has no special case and is decoded like any other.
template <typename Stamp>
void DateTimeToStamp(TDateTime value, Stamp& ts)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(value, y, m, d, h, n, s, z);
    ts.Year = qint16(y);
    ts.Month = quint16(m);
    ts.Day = quint16(d);
    ts.Hour = quint16(h);
    ts.Minute = quint16(n);
    ts.Second = quint16(s);
    ts.Fractions = quint32(z);
}

//! The long time format with milliseconds right after the seconds (before any AM/PM part).
QString TimeFormatWithMilliseconds(const QString& longTime)
{
    // Walks the format to find the last seconds letter outside quoted text. "hh:nn:ss AM/PM"
    // becomes "hh:nn:ss.zzz AM/PM".
    qsizetype insertAt = -1;
    QChar quote;
    for (qsizetype i = 0; i < longTime.size(); ++i) {
        const QChar c = longTime[i];
        // Inside quotes only the same quote character ends the literal, so an s in quoted words is
        // not taken for seconds.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('s') || c == QLatin1Char('S')) {
            // Each later s overwrites the position, so for "ss" the insertion falls after the
            // second one.
            insertAt = i + 1;
        }
    }
    QString format = longTime;
    if (insertAt < 0)
        return format + QStringLiteral(".zzz");
    return format.insert(insertAt, QStringLiteral(".zzz"));
}

template <typename Stamp>
QString StampText(const Stamp& ts)
{
    const TDateTime value = StampToDateTime(ts);
    if (ts.Fractions == 0)
        return DateTimeToStr(value);
    const TFormatSettings& fs = FormatSettings();
    return FormatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + TimeFormatWithMilliseconds(fs.LongTimeFormat), value);
}

//! ISO "yyyy-mm-dd[ T]hh:nn[:ss[.zzz]]" or a date alone.
bool TryIsoDateTime(const QString& text, TDateTime& value)
{
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return false;
    const QString ms = m.captured(7);
    const int msec = ms.isEmpty() ? 0 : ms.leftJustified(3, QLatin1Char('0')).toInt();
    return TryEncodeDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                             m.captured(5).toInt(), m.captured(6).toInt(), msec, value);
}

TDateTime ParseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    TDateTime value = 0;
    // ISO goes first, so year-month-day text does not depend on the locale's date order.
    if (TryIsoDateTime(trimmed, value) || TryStrToDateTime(trimmed, value))
        return value;
    throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid date and time"), text);
}

QString OffsetText(int hour, int minute)
{
    // The sign comes from the total, not from the hour, so (0, -30) prints as -00:30. For (-5,
    // -30) the total is -330, giving -05:30; zero prints as +00:00.
    const int total = hour * 60 + minute;
    const int a = std::abs(total);
    return QStringLiteral("%1%2:%3")
        .arg(total < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IsSqlTimeStampValid(const TSQLTimeStamp& ts) noexcept
{
    return FieldsValid(ts);
}

// A null stamp is exempt from the date check but must still carry a valid offset.
bool IsSqlTimeStampValid(const TSQLTimeStampOffset& ts) noexcept
{
    return FieldsValid(ts) && OffsetValid(ts.TimeZoneHour, ts.TimeZoneMinute);
}

void CheckSqlTimeStamp(const TSQLTimeStamp& ts)
{
    if (!IsSqlTimeStampValid(ts))
        RaiseInvalid();
}

void CheckSqlTimeStamp(const TSQLTimeStampOffset& ts)
{
    if (!IsSqlTimeStampValid(ts))
        RaiseInvalid();
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ts)
{
    return StampToDateTime(ts);
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value)
{
    TSQLTimeStamp ts;
    DateTimeToStamp(value, ts);
    return ts;
}

TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& ts)
{
    return StampToDateTime(ts);
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value, int timeZoneHour, int timeZoneMinute)
{
    if (!OffsetValid(timeZoneHour, timeZoneMinute))
        RaiseInvalid();
    TSQLTimeStampOffset ts;
    DateTimeToStamp(value, ts);
    ts.TimeZoneHour = qint16(timeZoneHour);
    ts.TimeZoneMinute = qint16(timeZoneMinute);
    return ts;
}

TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value)
{
    const QDateTime local = DateTimeToQDateTime(value);
    const int minutes = local.isValid() ? local.offsetFromUtc() / 60 : 0;
    // Division truncates toward zero and the remainder keeps the sign, so -210 minutes become (-3,
    // -30), the form OffsetValid demands.
    return DateTimeToSQLTimeStampOffset(value, minutes / 60, minutes % 60);
}

TSQLTimeStamp SQLTimeStampOffsetToSQLTimeStamp(const TSQLTimeStampOffset& ts) noexcept
{
    return TSQLTimeStamp{ts.Year, ts.Month, ts.Day, ts.Hour, ts.Minute, ts.Second, ts.Fractions};
}

TSQLTimeStampOffset SQLTimeStampToSQLTimeStampOffset(const TSQLTimeStamp& ts, int timeZoneHour,
                                                     int timeZoneMinute) noexcept
{
    return TSQLTimeStampOffset{ts.Year,
                               ts.Month,
                               ts.Day,
                               ts.Hour,
                               ts.Minute,
                               ts.Second,
                               ts.Fractions,
                               qint16(timeZoneHour),
                               qint16(timeZoneMinute)};
}

int SQLTimeStampOffsetMinutes(const TSQLTimeStampOffset& ts) noexcept
{
    return ts.TimeZoneHour * 60 + ts.TimeZoneMinute;
}

TSQLTimeStampOffset SQLTimeStampOffsetToUtc(const TSQLTimeStampOffset& ts)
{
    CheckSqlTimeStamp(ts);
    // Null is valid, so it passes the check above. Returning here keeps it null instead of
    // shifting it into a real date.
    if (IsNullStamp(ts))
        return TSQLTimeStampOffset{};
    // Local time minus the offset gives UTC: 01:00 at +02:00 loses 7,200,000 ms and lands on 23:00
    // of the day before.
    const qint64 msecs = DateTimeToMilliseconds(StampToDateTime(ts)) - qint64(SQLTimeStampOffsetMinutes(ts)) * 60000;
    return DateTimeToSQLTimeStampOffset(MillisecondsToDateTime(msecs), 0, 0);
}

// Equal instants compare as 0 even where == says the stamps differ, such as 10:00 +02:00 and 08:00
// +00:00 on one day. Invalid stamps raise in the UTC step.
int CompareSQLTimeStampOffset(const TSQLTimeStampOffset& a, const TSQLTimeStampOffset& b)
{
    const TSQLTimeStampOffset ua = SQLTimeStampOffsetToUtc(a);
    const TSQLTimeStampOffset ub = SQLTimeStampOffsetToUtc(b);
    const auto c = SQLTimeStampOffsetToSQLTimeStamp(ua) <=> SQLTimeStampOffsetToSQLTimeStamp(ub);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QDateTime SQLTimeStampToQDateTime(const TSQLTimeStamp& ts)
{
    // Null counts as valid, so it needs its own test.
    if (IsNullStamp(ts) || !IsSqlTimeStampValid(ts))
        return QDateTime();
    return QDateTime(QDate(ts.Year, ts.Month, ts.Day), QTime(ts.Hour, ts.Minute, ts.Second, int(ts.Fractions)));
}

TSQLTimeStamp QDateTimeToSQLTimeStamp(const QDateTime& value)
{
    if (!value.isValid())
        return TSQLTimeStamp{};
    const QDate d = value.date();
    const QTime t = value.time();
    return TSQLTimeStamp{qint16(d.year()),    quint16(d.month()),  quint16(d.day()), quint16(t.hour()),
                         quint16(t.minute()), quint16(t.second()), quint32(t.msec())};
}

QDateTime SQLTimeStampOffsetToQDateTime(const TSQLTimeStampOffset& ts)
{
    if (IsNullStamp(ts) || !IsSqlTimeStampValid(ts))
        return QDateTime();
    return QDateTime(QDate(ts.Year, ts.Month, ts.Day), QTime(ts.Hour, ts.Minute, ts.Second, int(ts.Fractions)),
                     Qt::OffsetFromUTC, SQLTimeStampOffsetMinutes(ts) * 60);
}

TSQLTimeStampOffset QDateTimeToSQLTimeStampOffset(const QDateTime& value)
{
    if (!value.isValid())
        return TSQLTimeStampOffset{};
    const int minutes = value.offsetFromUtc() / 60;
    return SQLTimeStampToSQLTimeStampOffset(QDateTimeToSQLTimeStamp(value), minutes / 60, minutes % 60);
}

QString SQLTimeStampToStr(const TSQLTimeStamp& ts)
{
    // Checking first gives one error message for any bad field, instead of the encoder's separate
    // date and time messages.
    CheckSqlTimeStamp(ts);
    return StampText(ts);
}

QString SQLTimeStampOffsetToStr(const TSQLTimeStampOffset& ts)
{
    CheckSqlTimeStamp(ts);
    return StampText(ts) + QLatin1Char(' ') + OffsetText(ts.TimeZoneHour, ts.TimeZoneMinute);
}

TSQLTimeStamp StrToSQLTimeStamp(const QString& text)
{
    return DateTimeToSQLTimeStamp(ParseDateTime(text));
}

TSQLTimeStampOffset StrToSQLTimeStampOffset(const QString& text)
{
    static const QRegularExpression offset(QStringLiteral(R"((?:\s+|(?<=\d))([+-])(\d{1,2}):(\d{2})\s*$)"));
    const QRegularExpressionMatch m = offset.match(text);
    if (!m.hasMatch())
        return DateTimeToSQLTimeStampOffset(ParseDateTime(text), 0, 0);
    const int sign = m.captured(1) == QLatin1String("-") ? -1 : 1;
    const int hour = m.captured(2).toInt();
    const int minute = m.captured(3).toInt();
    if (!OffsetValid(hour, minute))
        throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid date and time"), text);
    return DateTimeToSQLTimeStampOffset(ParseDateTime(text.left(m.capturedStart())), sign * hour, sign * minute);
}

std::size_t qHash(const TSQLTimeStamp& ts, std::size_t seed) noexcept
{
    return qHashMulti(seed, ts.Year, ts.Month, ts.Day, ts.Hour, ts.Minute, ts.Second, ts.Fractions);
}

std::size_t qHash(const TSQLTimeStampOffset& ts, std::size_t seed) noexcept
{
    return qHashMulti(seed, ts.Year, ts.Month, ts.Day, ts.Hour, ts.Minute, ts.Second, ts.Fractions, ts.TimeZoneHour,
                      ts.TimeZoneMinute);
}

} // namespace vorlane
