// TDateTime arithmetic. Every function goes through Split (value → whole day + millisecond of
// the day, rounded once) or the linear millisecond count built from it, so rounding happens in
// exactly one place and values before the epoch behave like any other.
#include "platform/core/DateTimeUtils.h"

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"

#include <QDateTime>
#include <cmath>
#include <cstdlib>

namespace vorlane {
namespace {

// Days from 1970-01-01 to 1899-12-30.
constexpr qint64 EpochToUnixDays = 25569;
// Values further than this from the epoch cannot come from a valid date and are not decoded.
constexpr double DecodeLimit = 4.0e6;

struct TSplit
{
    qint64 Days = 0; // whole days from the epoch (the date part, sign as stored)
    int Msecs = 0;   // millisecond of the day, 0 .. MSecsPerDay - 1
};

bool Split(TDateTime value, TSplit& out)
{
    if (!std::isfinite(value) || std::fabs(value) > DecodeLimit)
        return false;
    const qint64 total = std::llround(value * double(MSecsPerDay));
    out.Days = total / MSecsPerDay; // truncates toward zero, as stored
    out.Msecs = int(std::llabs(total % MSecsPerDay));
    return true;
}

// Integer division truncates toward zero, so an inexact quotient of operands with opposite signs
// is lowered by one: -500 / 1000 becomes -1, while -2000 / 1000 is exact and stays -2.
qint64 FloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The inverse of Split. Before the epoch the fraction is subtracted, so day -1 with 21600000 ms
// gives -1.25; adding it would give -0.75, which reads as 18:00 on day 0.
TDateTime FromParts(qint64 days, int msecs)
{
    const double t = double(msecs) / double(MSecsPerDay);
    return days >= 0 ? double(days) + t : double(days) - t;
}

// Proleptic Gregorian day count relative to 1970-01-01 (H. Hinnant's algorithm).
qint64 DaysFromCivil(qint64 y, int m, int d)
{
    // Years are counted from March, which puts the leap day at the very end; January and February
    // therefore belong to the previous year.
    y -= m <= 2;
    const qint64 era = FloorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0 for
    // March, 31 for April, 61 for May.
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 moves day 0 from 0000-03-01 to
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

// Reverses DaysFromCivil. Day 0 becomes 719468, which is era 4 and day 135080 of it, then year 369
// and day 306 of that March-based year; month index 10 is January, giving 1970-01-01.
void CivilFromDays(qint64 z, int& year, int& month, int& day)
{
    z += 719468;
    const qint64 era = FloorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // spill into the next year.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the preceding March-based year, so one is added back.
    year = int(yoe + era * 400 + (month <= 2));
}

// Gives 25569 for 1970-01-01. The arguments are not validated here; a day beyond the month's end
// runs on into the next month.
qint64 SerialOf(int year, int month, int day)
{
    return DaysFromCivil(year, month, day) + EpochToUnixDays;
}

// The day of the value as an epoch day, or false when the value cannot be decoded.
bool SplitDays(TDateTime value, qint64& days)
{
    TSplit s;
    if (!Split(value, s))
        return false;
    days = s.Days;
    return true;
}

// An undecodable value reads as day 0, 1899-12-30. Callers that must tell the two apart test the
// year from DecodeDate for 0.
qint64 DaysOrZero(TDateTime value)
{
    qint64 d = 0;
    SplitDays(value, d);
    return d;
}

// Adding 7 after the first remainder keeps days before the epoch in range: day -6 gives -1, then
// 6, and so 7 for Sunday.
int IsoDayOfWeek(qint64 days)
{
    // 1899-12-30 was a Saturday (ISO 6).
    return int(((days + 5) % 7 + 7) % 7) + 1;
}

// Uses the last millisecond of the day, since the next midnight would decode to the following
// date.
TDateTime EndOfDayOf(qint64 days)
{
    return FromParts(days, MSecsPerDay - 1);
}

int Sign(qint64 v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

[[noreturn]] void DateEncodeError()
{
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
}

[[noreturn]] void TimeEncodeError()
{
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
}

// Linear milliseconds back to a value; raises the date encode error outside the valid years.
TDateTime CheckedFromMilliseconds(qint64 msecs)
{
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    // Comparing whole days drops the fraction of MaxDateTime, so all of 9999-12-31 passes.
    if (days < qint64(MinDateTime) || days > qint64(MaxDateTime))
        DateEncodeError();
    return MillisecondsToDateTime(msecs);
}

} // namespace

// ---- Calendar facts ---------------------------------------------------------------------------

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Protects the table index. The result 0 also means that no day from 1 upwards fits such a
    // month.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInAYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}
int DaysInMonth(TDateTime value)
{
    return DaysInAMonth(YearOf(value), MonthOf(value));
}
int DaysInYear(TDateTime value)
{
    return DaysInAYear(YearOf(value));
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int msec)
{
    return hour >= 0 && hour < HoursPerDay && minute >= 0 && minute < MinsPerHour && second >= 0 && second < SecsPerMin
           && msec >= 0 && msec < MSecsPerSec;
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return IsValidDate(year, month, day) && IsValidTime(hour, minute, second, msec);
}

// ---- Encoding and decoding --------------------------------------------------------------------

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    // The output is written on success alone, so a caller's previous value survives a failure.
    if (!IsValidDate(year, month, day))
        return false;
    date = double(SerialOf(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime d;
    // The helper does not return, so d is never read unset.
    if (!TryEncodeDate(year, month, day, d))
        DateEncodeError();
    return d;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time)
{
    if (!IsValidTime(hour, minute, second, msec))
        return false;
    // The largest result is 86399999, which fits an int; dividing once at the end avoids adding up
    // rounded fractions.
    const int ms = ((hour * MinsPerHour + minute) * SecsPerMin + second) * MSecsPerSec + msec;
    time = double(ms) / double(MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime t;
    if (!TryEncodeTime(hour, minute, second, msec, t))
        TimeEncodeError();
    return t;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& value)
{
    TDateTime d, t;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, msec, t))
        return false;
    value = ComposeDateTime(d, t);
    return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
}

// Takes the day from date and the time of day from time, ignoring the rest of each. Plain addition
// fails before the epoch: -1 and 0.25 must give -1.25. If either cannot be decoded, date is
// returned unchanged.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    TSplit d, t;
    if (!Split(date, d) || !Split(time, t))
        return date;
    return FromParts(d.Days, t.Msecs);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    qint64 days;
    if (!SplitDays(value, days)) {
        year = month = day = 0;
        return;
    }
    CivilFromDays(days - EpochToUnixDays, year, month, day);
}

bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dayOfWeek)
{
    DecodeDate(value, year, month, day);
    // Year 0 marks a failed decode. Without the test DayOfWeek would fall back to day 0 and report
    // a Saturday.
    dayOfWeek = year == 0 ? 0 : DayOfWeek(value);
    return year != 0 && IsLeapYear(year);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    TSplit s;
    if (!Split(value, s))
        s.Msecs = 0;
    // Peels the units off from the smallest up: 0.75 is 64800000 ms, then 64800 seconds, then 1080
    // minutes, which leaves hour 18 and minute 0.
    int ms = s.Msecs;
    msec = ms % MSecsPerSec;
    ms /= MSecsPerSec;
    second = ms % SecsPerMin;
    ms /= SecsPerMin;
    minute = ms % MinsPerHour;
    hour = ms / MinsPerHour;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
}

TDateTime DateOf(TDateTime value)
{
    TSplit s;
    return Split(value, s) ? double(s.Days) : 0.0;
}

TDateTime TimeOf(TDateTime value)
{
    TSplit s;
    return Split(value, s) ? double(s.Msecs) / double(MSecsPerDay) : 0.0;
}

// Unlike the stored double, this count rises steadily through the epoch: -1.25 becomes -86400000 +
// 21600000 = -64800000. An undecodable value counts as 0, the same as the epoch.
qint64 DateTimeToMilliseconds(TDateTime value)
{
    TSplit s;
    if (!Split(value, s))
        return 0;
    return s.Days * MSecsPerDay + s.Msecs;
}

TDateTime MillisecondsToDateTime(qint64 msecs)
{
    // Flooring keeps the remainder between 0 and a day: -64800000 gives day -1 and 21600000 ms, so
    // FromParts returns -1.25. Truncation would give day 0 and a negative time.
    const qint64 days = FloorDiv(msecs, MSecsPerDay);
    return FromParts(days, int(msecs - days * MSecsPerDay));
}

// ---- Parts ------------------------------------------------------------------------------------

int YearOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return y;
}
int MonthOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return m;
}
int DayOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return d;
}
int HourOf(TDateTime value)
{
    int h, n, s, z;
    DecodeTime(value, h, n, s, z);
    return h;
}
int MinuteOf(TDateTime value)
{
    int h, n, s, z;
    DecodeTime(value, h, n, s, z);
    return n;
}
int SecondOf(TDateTime value)
{
    int h, n, s, z;
    DecodeTime(value, h, n, s, z);
    return s;
}
int MilliSecondOf(TDateTime value)
{
    int h, n, s, z;
    DecodeTime(value, h, n, s, z);
    return z;
}

int DayOfWeek(TDateTime value)
{
    // Turns the ISO number into the Sunday-based one: Sunday 7 becomes 1, Monday 1 becomes 2,
    // Saturday 6 becomes 7.
    return IsoDayOfWeek(DaysOrZero(value)) % 7 + 1;
}

int DayOfTheWeek(TDateTime value)
{
    return IsoDayOfWeek(DaysOrZero(value));
}

int DayOfTheYear(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    if (y == 0)
        return 0;
    return int(DaysOrZero(value) - SerialOf(y, 1, 1)) + 1;
}

int WeekOfTheYear(TDateTime value, int& isoYear)
{
    // The week belongs to the year of its Thursday.
    const qint64 days = DaysOrZero(value);
    // For Friday 2021-01-01 this steps back one day to 2020-12-31, so isoYear becomes 2020; that
    // Thursday is 365 days into its year, and 365 / 7 + 1 gives week 53.
    const qint64 thursday = days - IsoDayOfWeek(days) + 4;
    int m, d;
    CivilFromDays(thursday - EpochToUnixDays, isoYear, m, d);
    return int((thursday - SerialOf(isoYear, 1, 1)) / 7) + 1;
}

int WeekOfTheYear(TDateTime value)
{
    int isoYear;
    return WeekOfTheYear(value, isoYear);
}

int WeeksInAYear(int year)
{
    // December 28th always lies in the last ISO week of its year.
    int isoYear;
    return WeekOfTheYear(double(SerialOf(year, 12, 28)), isoYear);
}

// ---- Spans ------------------------------------------------------------------------------------

TDateTime StartOfTheDay(TDateTime value)
{
    return DateOf(value);
}
TDateTime EndOfTheDay(TDateTime value)
{
    return EndOfDayOf(DaysOrZero(value));
}

TDateTime StartOfTheWeek(TDateTime value)
{
    const qint64 days = DaysOrZero(value);
    // Day 0 is a Saturday, so its week starts at day -5 and ends on day 1.
    return double(days - IsoDayOfWeek(days) + 1);
}

TDateTime EndOfTheWeek(TDateTime value)
{
    const qint64 days = DaysOrZero(value);
    return EndOfDayOf(days - IsoDayOfWeek(days) + 7);
}

TDateTime StartOfTheMonth(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    // The start of the month needs a decoded month, so an undecodable value gives 0.0 here, as in
    // the month and year functions below.
    return y == 0 ? 0.0 : double(SerialOf(y, m, 1));
}

TDateTime EndOfTheMonth(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return y == 0 ? 0.0 : EndOfDayOf(SerialOf(y, m, DaysInAMonth(y, m)));
}

TDateTime StartOfTheYear(TDateTime value)
{
    const int y = YearOf(value);
    return y == 0 ? 0.0 : double(SerialOf(y, 1, 1));
}

TDateTime EndOfTheYear(TDateTime value)
{
    const int y = YearOf(value);
    return y == 0 ? 0.0 : EndOfDayOf(SerialOf(y, 12, 31));
}

// ---- Arithmetic -------------------------------------------------------------------------------

TDateTime IncMonth(TDateTime value, int numberOfMonths)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    if (y == 0)
        DateEncodeError();
    // Months are counted as one linear number from year 0. From January 2024, going back one month
    // gives 24287, which is year 2023 and month 12. The 64-bit type leaves room for extreme
    // arguments.
    const qint64 months = qint64(y) * 12 + (m - 1) + numberOfMonths;
    const qint64 ny = FloorDiv(months, 12);
    const int nm = int(months - ny * 12) + 1;
    // The year is tested while still 64 bits wide, before it is narrowed to int.
    if (ny < 1 || ny > 9999)
        DateEncodeError();
    // 2024-01-31 plus one month is cut to the 29th. The original day is not remembered, so adding
    // another month gives March 29.
    const int nd = qMin(d, DaysInAMonth(int(ny), nm));
    return ComposeDateTime(EncodeDate(int(ny), nm, nd), TimeOf(value));
}

TDateTime IncYear(TDateTime value, int numberOfYears)
{
    if (qAbs(numberOfYears) > 10000)
        DateEncodeError();
    // Inherits the clamp of IncMonth: 2024-02-29 plus one year is 2025-02-28.
    return IncMonth(value, numberOfYears * 12);
}

TDateTime IncWeek(TDateTime value, int numberOfWeeks)
{
    return IncDay(value, numberOfWeeks * 7);
}

TDateTime IncDay(TDateTime value, int numberOfDays)
{
    // Widening comes before the multiplication, because 25 days of milliseconds already exceed a
    // 32-bit int.
    return IncMilliSecond(value, qint64(numberOfDays) * MSecsPerDay);
}

TDateTime IncHour(TDateTime value, qint64 numberOfHours)
{
    // The span is limited before it is multiplied, since the product must stay within 64 bits; the
    // minute and second versions follow the same order.
    if (qAbs(numberOfHours) > qint64(4e6) * HoursPerDay)
        DateEncodeError();
    return IncMilliSecond(value, numberOfHours * (MSecsPerDay / HoursPerDay));
}

TDateTime IncMinute(TDateTime value, qint64 numberOfMinutes)
{
    if (qAbs(numberOfMinutes) > qint64(4e6) * MinsPerDay)
        DateEncodeError();
    return IncMilliSecond(value, numberOfMinutes * (MSecsPerDay / MinsPerDay));
}

TDateTime IncSecond(TDateTime value, qint64 numberOfSeconds)
{
    if (qAbs(numberOfSeconds) > qint64(4e6) * SecsPerDay)
        DateEncodeError();
    return IncMilliSecond(value, numberOfSeconds * MSecsPerSec);
}

TDateTime IncMilliSecond(TDateTime value, qint64 numberOfMilliSeconds)
{
    if (qAbs(numberOfMilliSeconds) > qint64(4e6) * MSecsPerDay)
        DateEncodeError();
    // Adding on the linear count keeps the direction right before the epoch: -1.25 plus 12 hours
    // is -21600000 ms, stored as -1.75, which is 18:00 on the same day.
    return CheckedFromMilliseconds(DateTimeToMilliseconds(value) + numberOfMilliSeconds);
}

qint64 MilliSecondsBetween(TDateTime a, TDateTime b)
{
    return std::llabs(DateTimeToMilliseconds(a) - DateTimeToMilliseconds(b));
}

qint64 SecondsBetween(TDateTime a, TDateTime b)
{
    return MilliSecondsBetween(a, b) / MSecsPerSec;
}
qint64 MinutesBetween(TDateTime a, TDateTime b)
{
    return MilliSecondsBetween(a, b) / (MSecsPerDay / MinsPerDay);
}
qint64 HoursBetween(TDateTime a, TDateTime b)
{
    return MilliSecondsBetween(a, b) / (MSecsPerDay / HoursPerDay);
}
int DaysBetween(TDateTime a, TDateTime b)
{
    return int(MilliSecondsBetween(a, b) / MSecsPerDay);
}

int MonthsBetween(TDateTime a, TDateTime b)
{
    // Ordered by the linear count, because the raw doubles run backwards within a day before the
    // epoch.
    if (DateTimeToMilliseconds(a) > DateTimeToMilliseconds(b))
        std::swap(a, b);
    int y1, m1, d1, y2, m2, d2;
    DecodeDate(a, y1, m1, d1);
    DecodeDate(b, y2, m2, d2);
    if (y1 == 0 || y2 == 0)
        return 0;
    // Start from the calendar difference and correct by the clamped IncMonth rule.
    int n = (y2 - y1) * 12 + (m2 - m1);
    const qint64 end = DateTimeToMilliseconds(b);
    // Drops a month that is not yet complete: January 15 to March 10 starts at 2, but March 15
    // lies past the end, so the result is 1. January 31 to February 28 at the same time counts as
    // 1 because IncMonth clamps.
    while (n > 0 && DateTimeToMilliseconds(IncMonth(a, n)) > end)
        --n;
    return n;
}

int YearsBetween(TDateTime a, TDateTime b)
{
    return MonthsBetween(a, b) / 12;
}

// ---- Comparison -------------------------------------------------------------------------------

bool SameDate(TDateTime a, TDateTime b)
{
    return DaysOrZero(a) == DaysOrZero(b);
}
bool SameTime(TDateTime a, TDateTime b)
{
    return CompareTime(a, b) == 0;
}
bool SameDateTime(TDateTime a, TDateTime b)
{
    return CompareDateTime(a, b) == 0;
}

int CompareDate(TDateTime a, TDateTime b)
{
    // Flooring recovers the stored day from the linear count; truncation would put -1.25 on day 0.
    return Sign(FloorDiv(DateTimeToMilliseconds(a), MSecsPerDay) - FloorDiv(DateTimeToMilliseconds(b), MSecsPerDay));
}

int CompareTime(TDateTime a, TDateTime b)
{
    // The results of Split are not needed: on failure Msecs keeps its 0 and the value compares as
    // midnight.
    TSplit sa, sb;
    Split(a, sa);
    Split(b, sb);
    return Sign(qint64(sa.Msecs) - sb.Msecs);
}

int CompareDateTime(TDateTime a, TDateTime b)
{
    // Comparing the doubles directly would be wrong before the epoch: -1.75 is 18:00 and later
    // than -1.25 at 06:00, although it is the smaller number.
    return Sign(DateTimeToMilliseconds(a) - DateTimeToMilliseconds(b));
}

// ---- Current time -----------------------------------------------------------------------------

TDateTime Now()
{
    return Clock().Now();
}
TDateTime Date()
{
    return DateOf(Now());
}
TDateTime Time()
{
    return TimeOf(Now());
}
int CurrentYear()
{
    return YearOf(Now());
}

// ---- Conversions ------------------------------------------------------------------------------

QDate DateTimeToQDate(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    // A failed decode gives 0, 0, 0, which this test turns into a null QDate.
    return IsValidDate(y, m, d) ? QDate(y, m, d) : QDate();
}

QTime DateTimeToQTime(TDateTime value)
{
    TSplit s;
    if (!Split(value, s))
        return QTime();
    return QTime::fromMSecsSinceStartOfDay(s.Msecs);
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const QDate d = DateTimeToQDate(value);
    return d.isValid() ? QDateTime(d, DateTimeToQTime(value)) : QDateTime();
}

TDateTime QDateToDateTime(const QDate& value)
{
    if (!value.isValid() || value.year() < 1 || value.year() > 9999)
        return 0.0;
    return double(SerialOf(value.year(), value.month(), value.day()));
}

TDateTime QTimeToDateTime(const QTime& value)
{
    return value.isValid() ? double(value.msecsSinceStartOfDay()) / double(MSecsPerDay) : 0.0;
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0.0;
    return ComposeDateTime(QDateToDateTime(value.date()), QTimeToDateTime(value.time()));
}

qint64 DateTimeToUnix(TDateTime value)
{
    // Floors, so half a second before 1970 gives -1 and not 0.
    return FloorDiv(DateTimeToMilliseconds(value) - EpochToUnixDays * MSecsPerDay, MSecsPerSec);
}

TDateTime UnixToDateTime(qint64 seconds)
{
    constexpr qint64 limit = qint64(4e6) * SecsPerDay;
    // Clamping keeps the multiplication below within 64 bits. Extreme input is pulled to the limit
    // instead of raising an error.
    seconds = qBound(-limit, seconds, limit);
    return MillisecondsToDateTime(seconds * MSecsPerSec + EpochToUnixDays * MSecsPerDay);
}

} // namespace vorlane
