#pragma once
// Encoding, decoding and arithmetic of TDateTime values (days since 1899-12-30, fraction = time
// of day). Invariants: every decode first rounds the value to a whole millisecond, so a value
// decodes to the same parts whichever function reads it; before the epoch (negative values) the
// fraction is still the time of day measured forward from midnight, so -1.25 is 1899-12-29 06:00.
// Arithmetic by days, hours, … goes through a linear millisecond count and stays correct across
// the epoch. Valid dates run from 0001-01-01 to 9999-12-31.
#include "platform/core/DateTimeType.h"

#include <QtGlobal>

class QDate;
class QDateTime;
class QTime;

namespace vorlane {

// ---- Constants --------------------------------------------------------------------------------
constexpr int HoursPerDay = 24;
constexpr int MinsPerHour = 60;
constexpr int SecsPerMin = 60;
constexpr int MSecsPerSec = 1000;
constexpr int MinsPerDay = HoursPerDay * MinsPerHour;
constexpr int SecsPerDay = MinsPerDay * SecsPerMin;
constexpr int MSecsPerDay = SecsPerDay * MSecsPerSec;
//! Days from 0001-01-01 to 1899-12-30 (proleptic Gregorian calendar), plus one.
constexpr int DateDelta = 693594;
//! TDateTime of 1970-01-01, the Unix epoch.
constexpr double UnixDateDelta = 25569.0;
//! 0001-01-01 00:00:00.000 and 9999-12-31 23:59:59.999.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958465.99999999;

// ---- Calendar facts ---------------------------------------------------------------------------
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInAYear(int year);
int DaysInMonth(TDateTime value);
int DaysInYear(TDateTime value);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int msec);
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

// ---- Encoding and decoding --------------------------------------------------------------------
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
//! Raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
//! Raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec, TDateTime& value);
//! Raises EConvertError with the date or time encode message.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
//! Joins a whole-day date and a time of day, also before the epoch (where date - time is stored).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

//! Out of range or non-finite values decode to all zeros.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
//! Also the day of the week (Sunday = 1); returns whether the year is a leap year.
bool DecodeDateFully(TDateTime value, int& year, int& month, int& day, int& dayOfWeek);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec);

//! The whole-day part (midnight of the value's day) and the time of day (0 <= t < 1).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

//! Linear milliseconds since 1899-12-30 00:00 and back; the basis of all arithmetic here.
qint64 DateTimeToMilliseconds(TDateTime value);
TDateTime MillisecondsToDateTime(qint64 msecs);

// ---- Parts ------------------------------------------------------------------------------------
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
int SecondOf(TDateTime value);
int MilliSecondOf(TDateTime value);
//! Sunday = 1 … Saturday = 7.
int DayOfWeek(TDateTime value);
//! ISO numbering: Monday = 1 … Sunday = 7.
int DayOfTheWeek(TDateTime value);
//! 1 for January 1st.
int DayOfTheYear(TDateTime value);
//! ISO 8601 week (1..53); weeks start on Monday and week 1 holds the year's first Thursday.
int WeekOfTheYear(TDateTime value);
//! The same, also giving the ISO year the week belongs to (which can differ near New Year).
int WeekOfTheYear(TDateTime value, int& isoYear);
int WeeksInAYear(int year);

// ---- Spans ------------------------------------------------------------------------------------
TDateTime StartOfTheDay(TDateTime value);
TDateTime EndOfTheDay(TDateTime value);
//! ISO weeks: Monday 00:00 and Sunday 23:59:59.999.
TDateTime StartOfTheWeek(TDateTime value);
TDateTime EndOfTheWeek(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);
TDateTime StartOfTheYear(TDateTime value);
TDateTime EndOfTheYear(TDateTime value);

// ---- Arithmetic -------------------------------------------------------------------------------
//! Adds months keeping the time of day; the day is clamped to the target month (Jan 31 + 1 → Feb 28/29).
TDateTime IncMonth(TDateTime value, int numberOfMonths = 1);
TDateTime IncYear(TDateTime value, int numberOfYears = 1);
TDateTime IncWeek(TDateTime value, int numberOfWeeks = 1);
TDateTime IncDay(TDateTime value, int numberOfDays = 1);
TDateTime IncHour(TDateTime value, qint64 numberOfHours = 1);
TDateTime IncMinute(TDateTime value, qint64 numberOfMinutes = 1);
TDateTime IncSecond(TDateTime value, qint64 numberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime value, qint64 numberOfMilliSeconds = 1);

//! Whole units between two values (absolute, truncated).
qint64 MilliSecondsBetween(TDateTime a, TDateTime b);
qint64 SecondsBetween(TDateTime a, TDateTime b);
qint64 MinutesBetween(TDateTime a, TDateTime b);
qint64 HoursBetween(TDateTime a, TDateTime b);
int DaysBetween(TDateTime a, TDateTime b);
//! Whole calendar months from the earlier to the later value.
int MonthsBetween(TDateTime a, TDateTime b);
int YearsBetween(TDateTime a, TDateTime b);

// ---- Comparison (at millisecond precision) ----------------------------------------------------
bool SameDate(TDateTime a, TDateTime b);
bool SameTime(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);
//! -1, 0 or 1.
int CompareDate(TDateTime a, TDateTime b);
int CompareTime(TDateTime a, TDateTime b);
int CompareDateTime(TDateTime a, TDateTime b);

// ---- Current time (read through the process clock, see Clock.h) ----------------------------
TDateTime Now();
TDateTime Date();
TDateTime Time();
int CurrentYear();

// ---- Conversions ------------------------------------------------------------------------------
//! A local (zone-less) date and time; an invalid QDateTime for values out of range.
QDateTime DateTimeToQDateTime(TDateTime value);
//! Reads the wall-clock date and time of the QDateTime; an invalid one gives 0.
TDateTime QDateTimeToDateTime(const QDateTime& value);
QDate DateTimeToQDate(TDateTime value);
TDateTime QDateToDateTime(const QDate& value);
QTime DateTimeToQTime(TDateTime value);
TDateTime QTimeToDateTime(const QTime& value);
//! Seconds since 1970-01-01 00:00 (no time zone applied).
qint64 DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(qint64 seconds);

} // namespace vorlane
