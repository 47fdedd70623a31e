/*
 * Library settings and the working-time calendar: installing and restoring instances, working
 * days by weekday, the one coalesced theme-changed notice, and the working hours.
 */
#include "editors/VorlaneManagerVo.h"
#include "editors/WorkingTimeCalendarVo.h"
#include "platform/core/DateTimeUtils.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Checks the two replaceable global objects, the library settings and the working-time calendar.
// Installing one returns the one before it, so a test can put it back, and TInstanceOverrideVo
// does the same for a scope. The calendar reads its working days from the settings installed at
// that moment, and changes to the settings reach listeners later, through one posted notice.
TEST(VorlaneManager, InstallingReturnsThePreviousOneWhichCanBeRestored)
{
    TVorlaneManager* Builtin = VorlaneManager();
    EXPECT_EQ(Builtin->PopupCalculatorClass(), "TPopupCalculatorFormVo");
    EXPECT_EQ(Builtin->AltDecimalSeparator(), QChar(u'.'));
    {
        TVorlaneManager Mine;
        Mine.SetAltDecimalSeparator(u',');
        EXPECT_EQ(SetVorlaneManager(&Mine), Builtin);
        EXPECT_EQ(VorlaneManager()->AltDecimalSeparator(), QChar(u','));
        TVorlaneManager Third;
        {
            TInstanceOverrideVo<TVorlaneManager> Scope(&Third);
            EXPECT_EQ(VorlaneManager(), &Third);
        }
        EXPECT_EQ(VorlaneManager(), &Mine);
        EXPECT_EQ(SetVorlaneManager(Builtin), &Mine);
    }
    EXPECT_EQ(VorlaneManager(), Builtin);
    {
        // Deleted while still installed, with nothing restoring the old one by hand.
        auto* Gone = new TVorlaneManager;
        SetVorlaneManager(Gone);
        delete Gone;
        EXPECT_EQ(VorlaneManager(), Builtin) << "a freed manager falls back to the built-in one";
    }
}

TEST(WorkingTimeCalendar, WorkdaysFollowTheWeekWorkingDays)
{
    TVorlaneManager Settings;
    TInstanceOverrideVo<TVorlaneManager> Scope(&Settings);
    const TDateTime Monday = EncodeDate(2024, 6, 3);
    const bool Expected[] = {true, true, true, true, true, false, false};
    // D counts days from Monday as 0; the added 0.75 is 18:00 and must not change the answer.
    for (int D = 0; D < 7; ++D) {
        EXPECT_EQ(WeekDayIndexVo(Monday + D), D);
        EXPECT_EQ(WorkingTimeCalendar()->IsWorkday(Monday + D + 0.75), Expected[D]) << D;
    }
    TWeekDaysVo Days = Settings.WeekWorkingDays();
    Days.Exclude(wwdFridayVo);
    Settings.SetWeekWorkingDays(Days);
    EXPECT_FALSE(WorkingTimeCalendar()->IsWorkday(Monday + 4));
    EXPECT_FALSE(WorkingTimeCalendar()->IsWorkday(Monday - 3)) << "every Friday";
    EXPECT_TRUE(WorkingTimeCalendar()->IsWorkday(Monday + 3));
    // Delivers the notice the change has posted, so that it doesn't arrive in a later test.
    QCoreApplication::sendPostedEvents(TThemeChangeNoticeVo::Instance());
}

TEST(WorkingTimeCalendar, SettingsChangesPostOneThemeNotice)
{
    TVorlaneManager Settings;
    int Notices = 0;
    auto Link = QObject::connect(TThemeChangeNoticeVo::Instance(), &TThemeChangeNoticeVo::ThemeChanged,
                                 [&] { ++Notices; });
    // Flushes whatever earlier tests left pending before counting starts.
    QCoreApplication::sendPostedEvents(TThemeChangeNoticeVo::Instance());
    Notices = 0;
    // Three changes before the event loop runs give a single notice, although Settings is never
    // installed as the current manager.
    Settings.SetWeekWorkingDays({wwdMondayVo});
    Settings.SetDateTimeCalendarPickerHighlightHolidays(false);
    Settings.SetWeekWorkingDays({wwdMondayVo, wwdTuesdayVo});
    EXPECT_EQ(Notices, 0) << "delivered from the event loop";
    EXPECT_TRUE(TThemeChangeNoticeVo::Instance()->Pending());
    QCoreApplication::sendPostedEvents(TThemeChangeNoticeVo::Instance());
    EXPECT_EQ(Notices, 1);
    Settings.SetDateTimeCalendarPickerShowTimeSelectionPage(false); // not a look change
    Settings.SetWeekWorkingDays({wwdMondayVo, wwdTuesdayVo});       // no change
    QCoreApplication::sendPostedEvents(TThemeChangeNoticeVo::Instance());
    EXPECT_EQ(Notices, 1);
    // The notice object outlives this test while the lambda refers to a local, so the link has to
    // be cut.
    QObject::disconnect(Link);
}

TEST(WorkingTimeCalendar, WorkingHoursAreEightToFiveAndTheCalendarIsReplaceable)
{
    TTimeRangesVo Ranges;
    WorkingTimeCalendar()->GetWorkingTime(EncodeDate(2024, 12, 25), Ranges);
    EXPECT_EQ(Ranges, (TTimeRangesVo{{EncodeTime(8, 0, 0, 0), EncodeTime(17, 0, 0, 0)}}));

    struct THolidaysVo : TWorkingTimeCalendarVo
    {
        // Asks the base class first, so weekends stay free and only August is taken out.
        bool IsWorkday(TDateTime D) const override { return TWorkingTimeCalendarVo::IsWorkday(D) && MonthOf(D) != 8; }
    } Holidays;
    // Holidays is a local, so the previous calendar goes back before the test ends. Both dates
    // below are Mondays; only the month sets them apart.
    TWorkingTimeCalendarVo* Previous = SetWorkingTimeCalendar(&Holidays);
    EXPECT_FALSE(WorkingTimeCalendar()->IsWorkday(EncodeDate(2024, 8, 5)));
    EXPECT_TRUE(WorkingTimeCalendar()->IsWorkday(EncodeDate(2024, 9, 2)));
    SetWorkingTimeCalendar(Previous);
    EXPECT_TRUE(WorkingTimeCalendar()->IsWorkday(EncodeDate(2024, 8, 5)));
}

} // namespace
