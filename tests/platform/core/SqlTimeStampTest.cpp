/*
 * Checks conversions of SQL time stamps to and from TDateTime, text and QDateTime, together with
 * validation and ordering. Most tests send a value out and back and expect equal fields, so both
 * directions have to agree. Stamps with an offset are built through one helper, which attaches the
 * offset to local fields without shifting them. A null stamp is a special case: it passes
 * validation and corresponds to an invalid QDateTime.
 */
#include "platform/core/SqlTimeStamp.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Hour and minute must have the same sign: -9 and -30 mean -09:30, whereas 2 and -30 form an
// invalid offset.
TSQLTimeStampOffset WithOffset(const TSQLTimeStamp& ts, int hour, int minute)
{
    return SQLTimeStampToSQLTimeStampOffset(ts, hour, minute);
}

} // namespace

TEST(SqlTimeStamp, DateTimeRoundTrip)
{
    // The cases cover a leap day, day zero of TDateTime, a day before it, and both ends of the
    // year range 1 to 9999.
    const TSQLTimeStamp cases[] = {
        {2024, 2, 29, 13, 45, 30, 250}, {1899, 12, 30, 0, 0, 0, 0},
        {1899, 12, 29, 6, 0, 0, 0}, // before the epoch the fraction still counts forward
        {1, 1, 1, 0, 0, 0, 0},          {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const auto& ts : cases) {
        const TDateTime value = SQLTimeStampToDateTime(ts);
        EXPECT_EQ(value, EncodeDateTime(ts.Year, ts.Month, ts.Day, ts.Hour, ts.Minute, ts.Second, ts.Fractions));
        EXPECT_EQ(DateTimeToSQLTimeStamp(value), ts) << ts.Year << "-" << ts.Month << "-" << ts.Day;
    }
    // 29 December 1899 is day -1, and 06:00 adds a quarter to the magnitude, giving -1.25 and not
    // -0.75.
    EXPECT_EQ(SQLTimeStampToDateTime(TSQLTimeStamp{1899, 12, 29, 6, 0, 0, 0}), -1.25);
    // Null becomes 0.0, which is also midnight on 30 December 1899, so null cannot be recovered
    // from a TDateTime.
    EXPECT_EQ(SQLTimeStampToDateTime(NullSQLTimeStamp), 0.0);
}

TEST(SqlTimeStamp, InvalidFieldsRaise)
{
    // Each case breaks one limit: month 13, 29 February in a common year, a time with a zero date,
    // hour 24, minute 60 and 1000 milliseconds. Conversion says whether the date or the time part
    // failed; CheckSqlTimeStamp gives one general message.
    struct Case
    {
        TSQLTimeStamp ts;
        QString message;
    } cases[] = {
        {{2024, 13, 1, 0, 0, 0, 0}, "Invalid argument to date encode"},
        {{2023, 2, 29, 0, 0, 0, 0}, "Invalid argument to date encode"},
        {{0, 0, 0, 10, 0, 0, 0}, "Invalid argument to date encode"},
        {{2024, 1, 1, 24, 0, 0, 0}, "Invalid argument to time encode"},
        {{2024, 1, 1, 0, 60, 0, 0}, "Invalid argument to time encode"},
        {{2024, 1, 1, 0, 0, 0, 1000}, "Invalid argument to time encode"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorMessageOf<EConvertError>([&] { SQLTimeStampToDateTime(c.ts); }), c.message);
        EXPECT_FALSE(IsSqlTimeStampValid(c.ts));
        EXPECT_EQ(ErrorMessageOf<EConvertError>([&] { CheckSqlTimeStamp(c.ts); }), "Invalid SQL date/time values");
    }
    EXPECT_NO_THROW(CheckSqlTimeStamp(NullSQLTimeStamp));
    const TSQLTimeStamp noon{2024, 6, 1, 12, 0, 0, 0};
    // +14:00 is still accepted, while +14:30 is beyond the range.
    EXPECT_TRUE(IsSqlTimeStampValid(WithOffset(noon, 14, 0)));
    EXPECT_TRUE(IsSqlTimeStampValid(WithOffset(noon, -9, -30)));
    EXPECT_FALSE(IsSqlTimeStampValid(WithOffset(noon, 14, 30)));
    EXPECT_FALSE(IsSqlTimeStampValid(WithOffset(noon, 2, -30)));
    EXPECT_THROW(DateTimeToSQLTimeStampOffset(0.5, 15, 0), EConvertError);
}

TEST(SqlTimeStamp, OrderingAndUtc)
{
    const TSQLTimeStamp a{2024, 1, 1, 1, 0, 0, 0};
    EXPECT_LT(a, (TSQLTimeStamp{2024, 1, 1, 1, 0, 0, 1}));
    EXPECT_GT(a, (TSQLTimeStamp{2023, 12, 31, 23, 59, 59, 999}));

    // 01:00 at +02:00 is 23:00 UTC on the day before, so the conversion has to carry back through
    // day, month and year.
    const TSQLTimeStampOffset utc = SQLTimeStampOffsetToUtc(WithOffset(a, 2, 0));
    EXPECT_EQ(SQLTimeStampOffsetToSQLTimeStamp(utc), (TSQLTimeStamp{2023, 12, 31, 23, 0, 0, 0}));
    EXPECT_EQ(utc.TimeZoneHour, 0);
    // The same instant written with different offsets.
    const TSQLTimeStampOffset india = WithOffset(TSQLTimeStamp{2024, 1, 1, 4, 30, 0, 0}, 5, 30);
    // Comparison works on the instant: 04:30 at +05:30 is also 23:00 UTC, hence 0. With +01:00 the
    // left side is midnight UTC, one hour later, hence 1. The inequality operator looks at the
    // fields instead.
    EXPECT_EQ(CompareSQLTimeStampOffset(WithOffset(a, 2, 0), india), 0);
    EXPECT_EQ(CompareSQLTimeStampOffset(WithOffset(a, 1, 0), india), 1);
    // The minutes follow the sign of the hour: 01:00 at -01:30 is 02:30 UTC, later than 01:00 UTC.
    EXPECT_EQ(CompareSQLTimeStampOffset(WithOffset(a, -1, -30), WithOffset(a, 0, 0)), 1);
    EXPECT_NE(WithOffset(a, 2, 0), utc); // fields differ
}

TEST(SqlTimeStamp, TextRoundTrip)
{
    const TSQLTimeStamp cases[] = {
        {2024, 2, 29, 13, 45, 30, 250},
        {2024, 2, 29, 13, 45, 30, 0},
        {2024, 2, 29, 0, 0, 0, 0},
    };
    for (const auto& ts : cases)
        EXPECT_EQ(StrToSQLTimeStamp(SQLTimeStampToStr(ts)), ts) << SQLTimeStampToStr(ts).toStdString();

    // The digits after the point are a decimal fraction of a second, so .25 means 250
    // milliseconds, not 25.
    EXPECT_EQ(StrToSQLTimeStamp("2024-02-29 13:45:30.25"), (TSQLTimeStamp{2024, 2, 29, 13, 45, 30, 250}));
    EXPECT_EQ(StrToSQLTimeStamp("2024-02-29T08:05"), (TSQLTimeStamp{2024, 2, 29, 8, 5, 0, 0}));

    const TSQLTimeStampOffset east = StrToSQLTimeStampOffset("2024-02-29 13:45:30 +02:00");
    EXPECT_EQ(east, WithOffset(TSQLTimeStamp{2024, 2, 29, 13, 45, 30, 0}, 2, 0));
    // The single sign in the text applies to both parts, so the minutes are read as -30 as well.
    const TSQLTimeStampOffset west = StrToSQLTimeStampOffset("2024-02-29T13:45:30-05:30");
    EXPECT_EQ(west.TimeZoneHour, -5);
    EXPECT_EQ(west.TimeZoneMinute, -30);
    EXPECT_EQ(StrToSQLTimeStampOffset(SQLTimeStampOffsetToStr(west)), west);
    EXPECT_TRUE(SQLTimeStampOffsetToStr(west).endsWith(" -05:30"));

    EXPECT_EQ(ErrorMessageOf<EConvertError>([] { StrToSQLTimeStamp("yesterday"); }),
              "'yesterday' is not a valid date and time");
    // Well-formed text is not enough: the day has to exist, and the offset has to be in range.
    EXPECT_THROW(StrToSQLTimeStamp("2024-02-30 10:00"), EConvertError);
    EXPECT_THROW(StrToSQLTimeStampOffset("2024-02-29 10:00 +15:00"), EConvertError);
    EXPECT_THROW(SQLTimeStampToStr(TSQLTimeStamp{2024, 13, 1, 0, 0, 0, 0}), EConvertError);
}

TEST(SqlTimeStamp, QDateTimeRoundTrip)
{
    const TSQLTimeStamp ts{2024, 7, 14, 9, 30, 15, 125};
    EXPECT_EQ(QDateTimeToSQLTimeStamp(SQLTimeStampToQDateTime(ts)), ts);
    const TSQLTimeStampOffset tso = WithOffset(ts, -3, 0);
    const QDateTime qdt = SQLTimeStampOffsetToQDateTime(tso);
    // Qt counts the offset in seconds east of UTC, so -03:00 is -10800.
    EXPECT_EQ(qdt.offsetFromUtc(), -3 * 3600);
    EXPECT_EQ(QDateTimeToSQLTimeStampOffset(qdt), tso);
    EXPECT_FALSE(SQLTimeStampToQDateTime(NullSQLTimeStamp).isValid());
    EXPECT_EQ(QDateTimeToSQLTimeStamp(QDateTime()), NullSQLTimeStamp);
}
