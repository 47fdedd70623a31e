#pragma once
// The platform's SQL time stamps: a calendar date and wall-clock time kept field by field, and the
// same with a time-zone offset. Fractions count milliseconds (0..999), as the platform's
// conversions to TDateTime treat them. The all-zero stamp is the "null" stamp and converts to
// TDateTime 0. CheckSqlTimeStamp is the one validity rule: a null stamp, or a real date (years
// 1..9999) with hour 0..23, minute and second 0..59, fractions 0..999 and an offset within
// -14:00..+14:00 whose minutes carry the hour's sign.
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <cstddef>

#include "platform/core/DateTimeType.h"

namespace vorlane {

struct TSQLTimeStamp
{
    qint16 Year = 0;
    quint16 Month = 0;
    quint16 Day = 0;
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;
    quint32 Fractions = 0;

    friend constexpr bool operator==(const TSQLTimeStamp&, const TSQLTimeStamp&) = default;
    //! Chronological, field by field.
    friend constexpr auto operator<=>(const TSQLTimeStamp&, const TSQLTimeStamp&) = default;
};

struct TSQLTimeStampOffset
{
    qint16 Year = 0;
    quint16 Month = 0;
    quint16 Day = 0;
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;
    quint32 Fractions = 0;
    qint16 TimeZoneHour = 0;
    qint16 TimeZoneMinute = 0;

    //! Field by field: the same instant written with another offset is a different value.
    friend constexpr bool operator==(const TSQLTimeStampOffset&, const TSQLTimeStampOffset&) = default;
};

inline constexpr TSQLTimeStamp NullSQLTimeStamp{};

//! Raises EConvertError ("Invalid SQL date/time values") unless the stamp is valid (see above).
void CheckSqlTimeStamp(const TSQLTimeStamp& ts);
void CheckSqlTimeStamp(const TSQLTimeStampOffset& ts);
bool IsSqlTimeStampValid(const TSQLTimeStamp& ts) noexcept;
bool IsSqlTimeStampValid(const TSQLTimeStampOffset& ts) noexcept;

//! TDateTime round trip. Bad dates raise EConvertError "Invalid argument to date encode", bad
//! times "Invalid argument to time encode"; the null stamp gives 0. Milliseconds are rounded.
TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ts);
TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value);

//! The offset stamp's own wall-clock time (the offset is not applied).
TDateTime SQLTimeStampOffsetToDateTime(const TSQLTimeStampOffset& ts);
//! A wall-clock time with the given offset, or with the local offset at that time.
TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value, int timeZoneHour, int timeZoneMinute);
TSQLTimeStampOffset DateTimeToSQLTimeStampOffset(TDateTime value);
TSQLTimeStamp SQLTimeStampOffsetToSQLTimeStamp(const TSQLTimeStampOffset& ts) noexcept;
TSQLTimeStampOffset SQLTimeStampToSQLTimeStampOffset(const TSQLTimeStamp& ts, int timeZoneHour = 0,
                                                     int timeZoneMinute = 0) noexcept;
//! The same instant in UTC (offset 00:00); raises like CheckSqlTimeStamp for invalid stamps.
TSQLTimeStampOffset SQLTimeStampOffsetToUtc(const TSQLTimeStampOffset& ts);
//! Offset in minutes east of UTC.
int SQLTimeStampOffsetMinutes(const TSQLTimeStampOffset& ts) noexcept;

//! QDateTime round trip: local-time QDateTime for the plain stamp, an offset-from-UTC QDateTime
//! for the offset stamp. An invalid QDateTime gives the null stamp and the reverse.
QDateTime SQLTimeStampToQDateTime(const TSQLTimeStamp& ts);
TSQLTimeStamp QDateTimeToSQLTimeStamp(const QDateTime& value);
QDateTime SQLTimeStampOffsetToQDateTime(const TSQLTimeStampOffset& ts);
TSQLTimeStampOffset QDateTimeToSQLTimeStampOffset(const QDateTime& value);

//! Text form: the date and time as DateTimeToStr writes them (locale short date, long time),
//! with ".zzz" milliseconds after the seconds when they are not zero; the offset stamp adds
//! " +hh:mm". Invalid stamps raise as CheckSqlTimeStamp does.
//! StrTo… read that form back (also ISO "yyyy-mm-dd hh:nn:ss[.zzz][ ±hh:mm]") and raise
//! EConvertError ("'%s' is not a valid date and time") for other text.
QString SQLTimeStampToStr(const TSQLTimeStamp& ts);
QString SQLTimeStampOffsetToStr(const TSQLTimeStampOffset& ts);
TSQLTimeStamp StrToSQLTimeStamp(const QString& text);
TSQLTimeStampOffset StrToSQLTimeStampOffset(const QString& text);

//! Chronological order of two offset stamps (by UTC instant), -1/0/1.
int CompareSQLTimeStampOffset(const TSQLTimeStampOffset& a, const TSQLTimeStampOffset& b);

std::size_t qHash(const TSQLTimeStamp& ts, std::size_t seed = 0) noexcept;
std::size_t qHash(const TSQLTimeStampOffset& ts, std::size_t seed = 0) noexcept;

} // namespace vorlane
