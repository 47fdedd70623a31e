// TDateTime encoding, decoding and arithmetic, including values before 1899-12-30.
#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Braced lists fill the fields in this order, so {2019, 2, 29} is a date whose time fields are all
// zero.
struct TParts
{
    int y, m, d, h, n, s, z;
};

TParts Decode(TDateTime v)
{
    // Zeroed before decoding, so no field is ever read uninitialised.
    TParts p{};
    DecodeDateTime(v, p.y, p.m, p.d, p.h, p.n, p.s, p.z);
    return p;
}

TDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0)
{
    return EncodeDateTime(y, m, d, h, n, s, z);
}

::testing::AssertionResult SameParts(TDateTime v, const TParts& e)
{
    const TParts p = Decode(v);
    if (p.y == e.y && p.m == e.m && p.d == e.d && p.h == e.h && p.n == e.n && p.s == e.s && p.z == e.z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << v << " decodes to " << p.y << "-" << p.m << "-" << p.d << " " << p.h << ":"
                                         << p.n << ":" << p.s << "." << p.z;
}

} // namespace

TEST(DateTime, EncodesAndDecodesAroundTheEpoch)
{
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, taken
    // without its sign. So -1.25 is one day back, at 06:00, and not 30 hours before the epoch.
    struct Case
    {
        TParts parts;
        double value;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},       {{1899, 12, 30, 12, 0, 0, 0}, 0.5},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},     {{1899, 12, 28, 18, 0, 0, 0}, -2.75},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0},         {{2020, 1, 2, 0, 0, 0, 0}, 43832.0},
        {{2020, 1, 2, 18, 0, 0, 0}, 43832.75},   {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
        {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
    };
    for (const auto& c : cases) {
        const TParts& p = c.parts;
        EXPECT_DOUBLE_EQ(DT(p.y, p.m, p.d, p.h, p.n, p.s, p.z), c.value) << p.y << "-" << p.m << "-" << p.d;
        EXPECT_TRUE(SameParts(c.value, p));
    }
    // Between -1 and 0 the fraction is still the time of day of 1899-12-30.
    EXPECT_TRUE(SameParts(-0.5, {1899, 12, 30, 12, 0, 0, 0}));
    // Splitting gives a signed date and a non-negative time. Composing has to subtract the time
    // when the date is negative: -1.0 and 0.25 make -1.25.
    EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
    EXPECT_DOUBLE_EQ(DateOf(-1.25), -1.0);
    EXPECT_DOUBLE_EQ(ComposeDateTime(-1.0, 0.25), -1.25);
}

TEST(DateTime, MillisecondsRoundTripExactly)
{
    // Walk dates on both sides of the epoch with awkward times of day.
    for (qint64 day = -693593; day <= 2958465; day += 9973) {
        // Includes the first and last millisecond of a day, and noon.
        for (int ms : {0, 1, 999, 43200000, 86399999, 12345678}) {
            // Milliseconds are linear across the epoch, unlike TDateTime. Day -1 with 21600000 ms
            // is -64800000 ms, which must become -1.25, while a plain division by the day length
            // would give -0.75. The 64-bit day keeps the product from overflowing.
            const TDateTime v = MillisecondsToDateTime(day * MSecsPerDay + ms);
            TParts p = Decode(v);
            // Year 0 is what a failed decode leaves, so this stops before encoding an invalid
            // date.
            ASSERT_NE(p.y, 0) << day;
            const TDateTime back = DT(p.y, p.m, p.d, p.h, p.n, p.s, p.z);
            ASSERT_EQ(DateTimeToMilliseconds(back), day * MSecsPerDay + ms) << day << " " << ms;
            // A day is a whole number of seconds, so the millisecond part depends on ms alone,
            // also for negative days.
            ASSERT_EQ(MilliSecondOf(v), ms % 1000);
        }
    }
    // A value a hair below midnight rounds to the next day's 00:00:00.000 in every reader.
    const TDateTime almost = 43832.0 - 1e-10;
    // 1e-10 of a day is 8.64 microseconds, far below half a millisecond, so the value rounds up to
    // midnight.
    EXPECT_TRUE(SameParts(almost, {2020, 1, 2, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(DateOf(almost), 43832.0);
}

TEST(DateTime, InvalidPartsRaiseConvertError)
{
    // Years run from 1 to 9999, and the day is checked against the real length of the month: 2019
    // has no 29 February.
    const TParts badDates[] = {{2019, 2, 29}, {0, 1, 1}, {10000, 1, 1}, {2020, 13, 1}, {2020, 4, 31}, {2020, 0, 10}};
    for (const auto& p : badDates) {
        TDateTime v = 123.0;
        EXPECT_FALSE(TryEncodeDate(p.y, p.m, p.d, v));
        // A failed TryEncodeDate must leave the caller's value untouched.
        EXPECT_EQ(v, 123.0);
        try {
            EncodeDate(p.y, p.m, p.d);
            ADD_FAILURE() << "no error for " << p.y << "-" << p.m << "-" << p.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    // Each row breaks one limit: 24 hours, 60 minutes, 60 seconds and 1000 milliseconds are
    // already too large, and negative parts are refused.
    const TParts badTimes[] = {{0, 0, 0, 24, 0, 0, 0},
                               {0, 0, 0, 0, 60, 0, 0},
                               {0, 0, 0, 0, 0, 60, 0},
                               {0, 0, 0, 0, 0, 0, 1000},
                               {0, 0, 0, -1, 0, 0, 0}};
    for (const auto& p : badTimes) {
        TDateTime v;
        EXPECT_FALSE(TryEncodeTime(p.h, p.n, p.s, p.z, v));
        try {
            EncodeTime(p.h, p.n, p.s, p.z);
            ADD_FAILURE() << "no error for " << p.h << ":" << p.n << ":" << p.s << "." << p.z;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        }
    }
    // Non-finite or absurd values decode to zeros instead of garbage.
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_TRUE(SameParts(v, {0, 0, 0, 0, 0, 0, 0}));
}

TEST(DateTime, IncMonthClampsTheDayAndKeepsTheTime)
{
    // A day missing from the target month becomes that month's last day, so 31 January 2020 plus
    // one month is 29 February. The two 1899 rows cross the epoch and must still keep 06:00,
    // although the sign of the value changes.
    struct Case
    {
        TDateTime from;
        int months;
        TDateTime expected;
    } cases[] = {
        {DT(2020, 1, 31, 10, 30), 1, DT(2020, 2, 29, 10, 30)},
        {DT(2021, 1, 31), 1, DT(2021, 2, 28)},
        {DT(2020, 3, 31), -1, DT(2020, 2, 29)},
        {DT(2020, 12, 15), 1, DT(2021, 1, 15)},
        {DT(2020, 1, 15), -13, DT(2018, 12, 15)},
        {DT(2020, 5, 31), 0, DT(2020, 5, 31)},
        {DT(1899, 12, 29, 6), 1, DT(1900, 1, 29, 6)},
        {DT(1900, 1, 29, 6), -1, DT(1899, 12, 29, 6)},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameParts(IncMonth(c.from, c.months), Decode(c.expected))) << c.from << " + " << c.months;
    // Without a count IncYear adds one year, and 29 February becomes the 28th in a common year.
    EXPECT_TRUE(SameParts(IncYear(DT(2020, 2, 29)), {2021, 2, 28, 0, 0, 0, 0}));
    // Leaving the years 1 to 9999 in either direction is an error, not a clamp.
    EXPECT_THROW(IncMonth(DT(9999, 12, 1), 1), EConvertError);
    EXPECT_THROW(IncMonth(DT(1, 1, 1), -1), EConvertError);
}

TEST(DateTime, LinearArithmeticCrossesTheEpoch)
{
    // Plain addition would take -1.25 + 2 to 0.75 (1899-12-30 18:00); the days must move.
    EXPECT_TRUE(SameParts(IncDay(-1.25, 2), {1899, 12, 31, 6, 0, 0, 0}));
    EXPECT_TRUE(SameParts(IncHour(DT(1899, 12, 29, 23), 2), {1899, 12, 30, 1, 0, 0, 0}));
    EXPECT_TRUE(SameParts(IncMinute(DT(1899, 12, 30, 0, 30), -45), {1899, 12, 29, 23, 45, 0, 0}));
    EXPECT_TRUE(SameParts(IncSecond(DT(2020, 12, 31, 23, 59, 59), 1), {2021, 1, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(SameParts(IncMilliSecond(DT(2020, 2, 28, 23, 59, 59, 999), 1), {2020, 2, 29, 0, 0, 0, 0}));
    EXPECT_TRUE(SameParts(IncWeek(DT(2020, 2, 26), 1), {2020, 3, 4, 0, 0, 0, 0}));

    // Subtracting the raw values, 1.25 - (-1.25), would give 2.5; the true distance is two days.
    EXPECT_EQ(DaysBetween(-1.25, DT(1899, 12, 31, 6)), 2);
    EXPECT_EQ(HoursBetween(DT(1899, 12, 29, 23), DT(1899, 12, 30, 1)), 2);
    EXPECT_EQ(MilliSecondsBetween(DT(2020, 1, 1), DT(2020, 1, 1, 0, 0, 1, 1)), 1001);
    // A month is complete once the clamped date is reached: 31 January plus one month is 29
    // February. The next line stops a minute short of the starting time of day, so it counts 0.
    EXPECT_EQ(MonthsBetween(DT(2020, 1, 31), DT(2020, 2, 29)), 1);
    EXPECT_EQ(MonthsBetween(DT(2020, 1, 31, 12), DT(2020, 2, 29, 11, 59)), 0);
    // The arguments may come in either order; the result is a positive count.
    EXPECT_EQ(MonthsBetween(DT(2021, 3, 1), DT(2020, 1, 1)), 14);
    EXPECT_EQ(YearsBetween(DT(2020, 2, 29), DT(2021, 2, 28)), 1);
    EXPECT_EQ(CompareDateTime(-1.25, -1.75), -1); // 06:00 before 18:00 on the same day
    EXPECT_EQ(CompareDate(-1.25, -1.75), 0);
    EXPECT_TRUE(SameTime(-1.25, 0.25));
}

TEST(DateTime, WeekdaysAndIsoWeeks)
{
    EXPECT_EQ(DayOfWeek(0.0), 7); // 1899-12-30 was a Saturday
    // The same Sunday has two numbers: DayOfWeek counts from Sunday = 1, DayOfTheWeek from Monday
    // = 1.
    EXPECT_EQ(DayOfWeek(DT(2020, 1, 5)), 1);
    EXPECT_EQ(DayOfTheWeek(DT(2020, 1, 5)), 7);
    EXPECT_EQ(DayOfTheWeek(DT(2020, 1, 6)), 1);
    EXPECT_EQ(DayOfWeek(-1.25), 6);

    // An ISO week belongs to the year that holds its Thursday. Monday 2019-12-30 is therefore in
    // week 1 of 2020, as that Thursday is 2020-01-02, and 2021-01-03 still falls in week 53 of
    // 2020.
    struct Case
    {
        TDateTime date;
        int week, isoYear;
    } cases[] = {
        {DT(2021, 1, 3), 53, 2020},   {DT(2021, 1, 4), 1, 2021}, {DT(2019, 12, 30), 1, 2020},
        {DT(2020, 12, 31), 53, 2020}, {DT(2018, 1, 1), 1, 2018}, {DT(2016, 1, 1), 53, 2015},
    };
    for (const auto& c : cases) {
        int isoYear = 0;
        EXPECT_EQ(WeekOfTheYear(c.date, isoYear), c.week) << c.date;
        EXPECT_EQ(isoYear, c.isoYear) << c.date;
    }
    EXPECT_EQ(WeeksInAYear(2020), 53);
    EXPECT_EQ(WeeksInAYear(2021), 52);
    EXPECT_EQ(DayOfTheYear(DT(2020, 12, 31)), 366);
}

TEST(DateTime, CalendarSpans)
{
    // Weeks start on Monday, so Thursday 2020-01-02 goes back into the previous year.
    EXPECT_DOUBLE_EQ(StartOfTheWeek(DT(2020, 1, 2, 15)), DT(2019, 12, 30));
    EXPECT_TRUE(SameParts(EndOfTheWeek(DT(2020, 1, 2)), {2020, 1, 5, 23, 59, 59, 999}));
    EXPECT_DOUBLE_EQ(StartOfTheMonth(DT(2020, 2, 17, 8)), DT(2020, 2, 1));
    EXPECT_TRUE(SameParts(EndOfTheMonth(DT(2020, 2, 3)), {2020, 2, 29, 23, 59, 59, 999}));
    // The input is negative and the result positive, so the end of the month cannot be found by
    // adding days to the raw value.
    EXPECT_TRUE(SameParts(EndOfTheMonth(DT(1899, 12, 3)), {1899, 12, 31, 23, 59, 59, 999}));
    EXPECT_TRUE(SameParts(EndOfTheYear(DT(1850, 6, 1)), {1850, 12, 31, 23, 59, 59, 999}));
    // Before the epoch the end of a day is numerically below its start: here the result lies just
    // above -2.
    EXPECT_TRUE(SameParts(EndOfTheDay(-1.25), {1899, 12, 29, 23, 59, 59, 999}));

    // Century years are leap years just when 400 divides them: 2000 is, 1900 and 2100 are not.
    struct Leap
    {
        int year;
        bool leap;
    } leaps[] = {{1900, false}, {2000, true}, {2020, true}, {2021, false}, {2100, false}};
    for (const auto& l : leaps) {
        EXPECT_EQ(IsLeapYear(l.year), l.leap) << l.year;
        EXPECT_EQ(DaysInAMonth(l.year, 2), l.leap ? 29 : 28) << l.year;
    }
    EXPECT_EQ(DaysInMonth(DT(2021, 4, 10)), 30);
}

TEST(DateTime, QtConversionsKeepMilliseconds)
{
    const QDateTime q(QDate(2020, 1, 2), QTime(3, 4, 5, 678));
    const TDateTime v = QDateTimeToDateTime(q);
    EXPECT_TRUE(SameParts(v, {2020, 1, 2, 3, 4, 5, 678}));
    EXPECT_EQ(DateTimeToQDateTime(v), q);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(DateTimeToQDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(DateTimeToQTime(-1.25), QTime(6, 0));
    EXPECT_DOUBLE_EQ(QDateToDateTime(QDate(1899, 12, 29)), -1.0);
    EXPECT_DOUBLE_EQ(QTimeToDateTime(QTime(18, 0)), 0.75);
    // An invalid QDateTime becomes 0.0, the same value as midnight on 1899-12-30, so the two
    // cannot be told apart afterwards. In the other direction NaN gives an invalid QDateTime.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0.0);
    EXPECT_FALSE(DateTimeToQDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());

    EXPECT_DOUBLE_EQ(UnixToDateTime(0), UnixDateDelta);
    EXPECT_EQ(DateTimeToUnix(DT(1970, 1, 2, 0, 0, 1)), 86401);
    // Times before 1970 count down from zero: one second earlier is -1.
    EXPECT_EQ(DateTimeToUnix(DT(1969, 12, 31, 23, 59, 59)), -1);
}

TEST(DateTime, CurrentTimeComesFromTheProcessClock)
{
    // While this object lives, Now, Date and Time read the fixed moment it holds instead of the
    // system time.
    TTestClockVo clock(DT(2024, 5, 6, 7, 8, 9, 10));
    EXPECT_DOUBLE_EQ(Now(), DT(2024, 5, 6, 7, 8, 9, 10));
    EXPECT_DOUBLE_EQ(Date(), DT(2024, 5, 6));
    // A bare time has day 0, which decodes as 1899-12-30.
    EXPECT_TRUE(SameParts(Time(), {1899, 12, 30, 7, 8, 9, 10}));
    EXPECT_EQ(CurrentYear(), 2024);
    // The step is in milliseconds: 17 hours after 07:08:09.010 is 00:08:09.010 on the next day.
    clock.Advance(17 * 3600 * 1000);
    EXPECT_DOUBLE_EQ(Date(), DT(2024, 5, 7));
}
