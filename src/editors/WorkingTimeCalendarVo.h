#pragma once
/*
 * TWorkingTimeCalendarVo: which days are working days and which hours of a day are working
 * hours, for calendars and the planner. The default answers from the library settings' working
 * days of the week and gives 08:00-17:00 for every date; a subclass installed with
 * SetWorkingTimeCalendar can answer holidays or shifts. One instance is current at a time.
 */
#include "editors/CurrentInstanceVo.h"
#include "platform/core/Component.h"
#include "platform/core/DateTimeType.h"

#include <vector>

namespace vorlane {

//! Times of day (fractions of a day).
struct TTimeRangeVo
{
    TDateTime StartTime = 0;
    TDateTime FinishTime = 0;
    bool operator==(const TTimeRangeVo&) const = default;
};
using TTimeRangesVo = std::vector<TTimeRangeVo>;

class TWorkingTimeCalendarVo : public TComponent
{
    Q_OBJECT

public:
    explicit TWorkingTimeCalendarVo(QObject* AOwner = nullptr);

    //! True when the weekday of ADate (0 Monday … 6 Sunday) is a working day of the settings.
    virtual bool IsWorkday(TDateTime ADate) const;
    //! The working hours of ADate.
    virtual void GetWorkingTime(TDateTime ADate, TTimeRangesVo& ATimeRanges) const;
};

//! The weekday index of a date: 0 for Monday … 6 for Sunday.
int WeekDayIndexVo(TDateTime ADate);

inline TWorkingTimeCalendarVo* WorkingTimeCalendar()
{
    return TCurrentInstanceVo<TWorkingTimeCalendarVo>::Get();
}
//! Installs Calendar (null: the built-in one) and returns the one it replaces.
inline TWorkingTimeCalendarVo* SetWorkingTimeCalendar(TWorkingTimeCalendarVo* Calendar)
{
    return TCurrentInstanceVo<TWorkingTimeCalendarVo>::Install(Calendar);
}

} // namespace vorlane
