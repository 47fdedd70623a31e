/*
 * The working-time calendar; see WorkingTimeCalendarVo.h.
 */
#include "editors/WorkingTimeCalendarVo.h"

#include "editors/VorlaneManagerVo.h"
#include "platform/core/DateTimeUtils.h"

namespace vorlane {

TWorkingTimeCalendarVo::TWorkingTimeCalendarVo(QObject* AOwner) : TComponent(AOwner) { }

int WeekDayIndexVo(TDateTime ADate)
{
    // DayOfTheWeek counts from 1 for Monday to 7 for Sunday, so Sunday becomes 6.
    return DayOfTheWeek(ADate) - 1;
}

bool TWorkingTimeCalendarVo::IsWorkday(TDateTime ADate) const
{
    // The index is cast directly, so TWeekDayVo must keep Monday first at 0.
    return VorlaneManager()->WeekWorkingDays().Contains(TWeekDayVo(WeekDayIndexVo(ADate)));
}

void TWorkingTimeCalendarVo::GetWorkingTime(TDateTime, TTimeRangesVo& ATimeRanges) const
{
    // Assignment replaces whatever ranges the caller's list held.
    ATimeRanges = {{EncodeTime(8, 0, 0, 0), EncodeTime(17, 0, 0, 0)}};
}

} // namespace vorlane
