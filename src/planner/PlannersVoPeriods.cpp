/*
 * The planner's period arithmetic (week starts, captions, bar lengths), the objects a view draws
 * over its cells (spans, event navigation boxes) and the lane layout of overlapping spans.
 */
#include "planner/PlannersVo.h"

#include "platform/core/DateTimeUtils.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "settings/VorlaneLangConsts.h"

#include <algorithm>

namespace vorlane {

// --- Period arithmetic ------------------------------------------------------------------------

TDateTime PlannerStartOfWeekVo(TDateTime ADate, int FirstWeekDayNum)
{
    // Weekdays count from Sunday as 1, and the shift makes the chosen first day count as 1. With
    // Monday (2), a Wednesday is looked up one day back as Tuesday, 3, so the result is two days
    // earlier: Monday.
    const TDateTime Day = DateOf(ADate);
    if (FirstWeekDayNum == 1 && DayOfWeek(Day) == 1)
        return Day;
    return Day - (DayOfWeek(Day - (FirstWeekDayNum - 1)) - 1);
}

int PlannerFirstWeekDayNumVo(int LocaleFirstDayOfWeek)
{
    // Monday (0) … Friday (4) are 2 … 6, Saturday 0 (taken as 7), Sunday 1.
    switch (LocaleFirstDayOfWeek) {
    case 5: return 0;
    case 6: return 1;
    // Values outside the known range are clamped: -1 gives 2, Monday, and 9 gives 6, Friday.
    default: return std::clamp(LocaleFirstDayOfWeek, 0, 4) + 2;
    }
}

namespace {

//! The locale's month names, or the platform's formatting with the upper-case patterns when
//! the names are missing.
QString CaptionPart(const QString& Pattern, TDateTime Value)
{
    const QString Text = FormatDateTime(Pattern, Value);
    // Missing month names switch every part to the fallback, even a bare year, so one caption does
    // not mix two formats.
    if (!Text.trimmed().isEmpty() && !FormatSettings().LongMonthNames[0].isEmpty())
        return Text;
    return FormatDateTime(Pattern.toUpper(), Value, TFormatSettings::Invariant());
}

} // namespace

QString PlannerPeriodCaptionVo(TDateTime S, TDateTime E)
{
    // The end is exclusive: a midnight shows as the day before, in every branch.
    const TDateTime Last = TimeOf(E) == 0 && E > S ? E - 1 : E;
    // Anything up to one day long shows only its start date, which also covers an empty or
    // reversed period.
    if (E - S <= 1)
        return CaptionPart(QStringLiteral("d mmmm yyyy"), S);
    // Tested before the same-month case, so 1 March to 1 April reads as the month and year rather
    // than "1 - 31". The date seven days in lies safely inside that month.
    if (DayOf(S) == 1 && E == IncMonth(S, 1))
        return CaptionPart(QStringLiteral("mmmm"), S + 7) + QLatin1Char(' ')
               + CaptionPart(QStringLiteral("yyyy"), S + 7);
    // From the 10th to midnight of the 17th, the last day is the 16th, giving "10 - 16" with month
    // and year named once. The year is compared too, so March of one year to March of the next is
    // not shortened.
    if (YearOf(S) == YearOf(Last) && MonthOf(S) == MonthOf(Last))
        return CaptionPart(QStringLiteral("d"), S) + QStringLiteral(" - ")
               + CaptionPart(QStringLiteral("d mmmm yyyy"), Last);
    if (YearOf(S) != YearOf(Last))
        return CaptionPart(QStringLiteral("d mmmm yyyy"), S) + QStringLiteral(" - ")
               + CaptionPart(QStringLiteral("d mmmm yyyy"), Last);
    // Here the months differ within one year, so the year appears only at the end: "28 April - 4
    // May" and the year.
    return CaptionPart(QStringLiteral("d mmmm"), S) + QStringLiteral(" - ")
           + CaptionPart(QStringLiteral("d mmmm yyyy"), Last);
}

int PlannerBarMinutesVo(TPlannerBarTimeIntervalVo Interval)
{
    static const int Minutes[] = {5, 6, 10, 15, 30, 60};
    // The table follows the order of the enum, so the two must change together. A value outside it
    // is clamped: 9 gives 60 minutes.
    return Minutes[std::clamp(int(Interval), 0, 5)];
}

// --- Objects over the cells -------------------------------------------------------------------

void TInGridControlVo::SetLocating(TTimeSpanBoundRectRelPosVo Horz, TTimeSpanBoundRectRelPosVo Vert)
{
    FHorzLocating = Horz;
    FVertLocating = Vert;
}

QRect TInGridControlVo::ClientRect() const
{
    QRect R = FBoundRect;
    // Each axis is converted on its own, and only if it scrolls with the grid. With a fixed part
    // of 50 and a scroll position of 120, a left edge of 200 lands at 200 + 50 - 120 = 130.
    if (FHorzLocating == brrlGridRolAreaVo)
        R.translate(FGrid->HorzAxis()->FixedBoundary() - int(FGrid->LeftPos()), 0);
    if (FVertLocating == brrlGridRolAreaVo)
        R.translate(0, FGrid->VertAxis()->FixedBoundary() - int(FGrid->TopPos()));
    return R;
}

TTimeSpanDisplayItemVo::TTimeSpanDisplayItemVo(TCustomGridVo* AGrid, TPlannerDataItemVo* APlanItem)
    : TInGridControlVo(AGrid), FPlanItem(APlanItem)
{
    // Without a plan item the times are left for a later SetTimes call.
    if (APlanItem)
        SetTimes(APlanItem->StartTime(), APlanItem->EndTime());
}

void TTimeSpanDisplayItemVo::SetTimes(TDateTime AStart, TDateTime AEnd)
{
    FStartTime = AStart;
    FEndTime = AEnd;
}

void TTimeSpanDisplayItemVo::SetGridRollPos(int Start, int Stop)
{
    FStartGridRollPos = Start;
    FStopGridRolPos = Stop;
}

// Lanes are zero-based and To is inclusive: a span in the second of three lanes has 3, 1, 1.
void TTimeSpanDisplayItemVo::SetLane(int Cols, int From, int To)
{
    FInCellCols = Cols;
    FInCellFromCol = From;
    FInCellToCol = To;
}

void TTimeSpanDisplayItemVo::SetInCellRows(int From, int To)
{
    FInCellFromRow = From;
    FInCellToRow = To;
}

// Spans must come sorted by start time, as a lane is freed by comparing its end with the current
// start. Take A 9-12, B 9:30-10, C 10-11 and D 10:30-11:30: B opens lane 1, C reuses it after B,
// and D needs a third, so all four end up with three columns.
void LayoutSpanLanesVo(const std::vector<TTimeSpanDisplayItemVo*>& Spans)
{
    std::vector<TTimeSpanDisplayItemVo*> Lanes;    // null: a free lane
    std::vector<TTimeSpanDisplayItemVo*> Finished; // spans of the cluster that left their lane
    int Count = 1;
    for (TTimeSpanDisplayItemVo* Span : Spans) {
        for (TTimeSpanDisplayItemVo*& Lane : Lanes)
            if (Lane && Lane->EndTime() <= Span->StartTime()) {
                // A span that ends exactly when the next starts does not overlap it. It is
                // remembered because a lane added later in the cluster must still narrow it.
                Finished.push_back(Lane);
                Lane = nullptr;
            }
        // No lane in use means the cluster is over, so the next span starts again at full width.
        // This also holds for the empty list at the first span.
        if (std::all_of(Lanes.begin(), Lanes.end(), [](auto* L) { return L == nullptr; })) {
            Count = 1;
            Lanes.clear();
            Finished.clear();
        }
        auto Free = std::find(Lanes.begin(), Lanes.end(), nullptr);
        if (Free != Lanes.end()) {
            const int Lane = int(Free - Lanes.begin());
            *Free = Span;
            // A reused lane keeps the column count, so the other spans need no update.
            Span->SetLane(Count, Lane, Lane);
            continue;
        }
        if (!Lanes.empty()) {
            // The first span of a cluster skips this and keeps a count of 1. Otherwise every lane
            // is occupied here, which is why the loop below needs no null check.
            ++Count;
            for (TTimeSpanDisplayItemVo* L : Lanes)
                L->SetInCellCols(Count);
            for (TTimeSpanDisplayItemVo* F : Finished)
                F->SetInCellCols(Count);
        }
        Lanes.push_back(Span);
        const int Lane = int(Lanes.size()) - 1;
        Span->SetLane(Count, Lane, Lane);
    }
}

TPlannerInGridControlVo::TPlannerInGridControlVo(TCustomGridVo* AGrid, TPlannerGridControlTypeVo AType)
    : TInGridControlVo(AGrid), FControlType(AType)
{
    // A navigation box starts hidden and appears only once it is made visible explicitly.
    SetVisible(false);
}

QString TPlannerInGridControlVo::Caption() const
{
    // The text is looked up on each call rather than stored. Every type other than the prior one
    // gets the next-event text.
    return FControlType == pgctPriorEventVo ? LibraryTexts()->PlannerPriorEventVo()
                                            : LibraryTexts()->PlannerNextEventVo();
}

} // namespace vorlane
