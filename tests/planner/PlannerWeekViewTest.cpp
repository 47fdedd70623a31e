// The day/week layout: period arithmetic and captions, time rows and the time-to-pixel mapping,
// column widths, the split of items between the time rows and the all-day row, lanes and the
// resource groups.
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

// The start of a week is found by going back to the nearest first weekday, the date itself
// included, and dropping the time of day. Days are numbered from Sunday as 1, so Wednesday 14
// January at 15:00 with weeks from Sunday gives 11 January at 00:00, while 12 January, a Monday,
// stays put when weeks start on day 2.
TEST(PlannerPeriods, WeekStartsAndCaptions)
{
    struct StartCase
    {
        TDateTime Date;
        int FirstWeekDayNum;
        TDateTime Start;
    } const Starts[] = {
        {At(2015, 1, 18), 2, At(2015, 1, 12)}, // Sunday, weeks from Monday
        {At(2015, 1, 18), 1, At(2015, 1, 18)}, // Sunday, weeks from Sunday
        {At(2015, 1, 14, 15), 1, At(2015, 1, 11)},
        {At(2015, 1, 17), 0, At(2015, 1, 17)}, // Saturday, weeks from Saturday (0 acts as 7)
        {At(2015, 1, 18), 7, At(2015, 1, 17)},
        {At(2015, 1, 12), 2, At(2015, 1, 12)},
    };
    for (const StartCase& C : Starts)
        EXPECT_EQ(PlannerStartOfWeekVo(C.Date, C.FirstWeekDayNum), C.Start) << C.Date << " " << C.FirstWeekDayNum;
    // Here the argument counts from Monday as 0, while the result uses the Sunday-based numbering.
    // The results agree with adding 2 modulo 7: 5 gives 7, which wraps to 0 and stands for
    // Saturday, and 6 gives 1, Sunday.
    EXPECT_EQ(PlannerFirstWeekDayNumVo(0), 2);
    EXPECT_EQ(PlannerFirstWeekDayNumVo(5), 0);
    EXPECT_EQ(PlannerFirstWeekDayNumVo(6), 1);

    // The captions contain month names, so the locale stays pinned until the last comparison.
    const TPinnedFormatSettings English(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // E is exclusive: the last day named is the one before it. That is why 24 April to 1 May stays
    // within April, and why 1 March to 1 April covers exactly one month and shrinks to the month's
    // name.
    struct CaptionCase
    {
        TDateTime S, E;
        const char* Caption;
    } const Captions[] = {
        {At(2015, 1, 12), At(2015, 1, 19), "12 - 18 January 2015"},
        {At(2015, 1, 26), At(2015, 2, 2), "26 January - 1 February 2015"},
        {At(2015, 1, 14), At(2015, 1, 15), "14 January 2015"},
        {At(2014, 12, 29), At(2015, 1, 5), "29 December 2014 - 4 January 2015"}, // the end moved back too
        {At(2015, 4, 24), At(2015, 5, 1), "24 - 30 April 2015"},
        {At(2015, 3, 1), At(2015, 4, 1), "March 2015"},
    };
    for (const CaptionCase& C : Captions)
        EXPECT_EQ(PlannerPeriodCaptionVo(C.S, C.E), QString::fromLatin1(C.Caption));
}

// Spans linked by overlaps form a cluster, and every span in it gets the cluster's lane count. A
// span takes the first lane that is free at its start, and touching ends don't overlap. In the
// first case 9-10 takes lane 0, 9-11 takes lane 1, and 10-11 reuses lane 0, yet all three report
// two lanes because 9-11 links them.
TEST(PlannerLanes, OverlappingSpansShareTheirClustersLaneCount)
{
    struct Case
    {
        std::vector<std::pair<int, int>> Hours; // start and end hours, in start order
        std::vector<std::array<int, 2>> Lanes;  // InCellCols and lane of each
    } const Cases[] = {
        {{{9, 10}, {9, 11}, {10, 11}}, {{2, 0}, {2, 1}, {2, 0}}},
        {{{9, 10}, {10, 11}}, {{1, 0}, {1, 0}}},
        {{{9, 12}, {9, 10}, {10, 11}, {10, 12}}, {{3, 0}, {3, 1}, {3, 1}, {3, 2}}},
        {{{9, 10}, {11, 12}, {11, 13}}, {{1, 0}, {2, 0}, {2, 1}}},
    };
    TCustomGridVo Grid;
    for (const Case& C : Cases) {
        // The layout works on raw pointers, so Owned must live until the checks are done. Growing
        // the vector moves only the smart pointers, and the addresses held in Spans stay valid.
        std::vector<std::unique_ptr<TTimeSpanDisplayItemVo>> Owned;
        std::vector<TTimeSpanDisplayItemVo*> Spans;
        for (auto [Start, End] : C.Hours) {
            Owned.push_back(std::make_unique<TTimeSpanDisplayItemVo>(&Grid, nullptr));
            Owned.back()->SetTimes(At(2015, 1, 14, Start), At(2015, 1, 14, End));
            Spans.push_back(Owned.back().get());
        }
        LayoutSpanLanesVo(Spans);
        for (std::size_t I = 0; I < Spans.size(); ++I) {
            EXPECT_EQ(Spans[I]->InCellCols(), C.Lanes[I][0]) << "span " << I;
            EXPECT_EQ(Spans[I]->InCellFromCol(), C.Lanes[I][1]) << "span " << I;
        }
    }
}

// The row count is the shown minutes divided by the bar interval. The working time from 08:00 to
// 17:00 is 540 minutes, giving 18 rows of 30 minutes or 90 of 6; a full day of 1440 minutes gives
// 288 rows of 5.
TEST(PlannerWeekView, TimeRowsFollowTheBarIntervalAndWorkingTime)
{
    TPlannerFixtureVo F;
    struct Case
    {
        TPlannerBarTimeIntervalVo Interval;
        bool WorkingOnly;
        int Rows;
    } const Cases[] = {
        {pbti30MinVo, true, 18}, {pbti30MinVo, false, 48}, {pbti60MinVo, false, 24},
        {pbti15MinVo, true, 36}, {pbti5MinVo, false, 288}, {pbti6MinVo, true, 90},
    };
    for (const Case& C : Cases) {
        F.Week->SetBarTimeInterval(C.Interval);
        F.Week->SetShowWorkingTimeOnly(C.WorkingOnly);
        EXPECT_EQ(F.Week->RolRowCount(), C.Rows);
        EXPECT_EQ(F.Week->RowCount() - F.Week->DataRowsOffset(), C.Rows);
    }
    F.Week->SetBarTimeInterval(pbti30MinVo);
    F.Week->SetShowWorkingTimeOnly(true);
    // 09:15 lies two and a half rows below 08:00; the next midnight is the bottom.
    EXPECT_EQ(F.Week->TimeToPos(At(2015, 1, 14, 9, 15), At(2015, 1, 14)), 50);
    EXPECT_EQ(F.Week->TimeToPos(At(2015, 1, 15), At(2015, 1, 14)), 18 * 20);
    // Times outside the day's shown range are held at its edges: 23:00 on the evening before gives
    // 0 instead of a negative position, and the following midnight gives 360 although the last row
    // ends at 17:00.
    EXPECT_EQ(F.Week->TimeToPos(At(2015, 1, 13, 23), At(2015, 1, 14)), 0);
    // Three rows below 08:00 is 09:30, the second half of its hour. The hours column therefore
    // merges this row with the one above it, offsets 2 and 3.
    const int Row = F.Week->DataRowsOffset() + 3;
    EXPECT_EQ(F.Week->CellTime(F.Week->DayColumn(0, 2), Row), At(2015, 1, 14, 9, 30));
    // The all-day row has no time of its own, so its cells give midnight of their day.
    EXPECT_EQ(F.Week->CellTime(F.Week->DayColumn(0, 2), F.Week->AllDayRowIndex()), At(2015, 1, 14));
    // The hours column merges the rows of each hour.
    EXPECT_EQ(F.Week->MergedRange(0, Row).Top, F.Week->DataRowsOffset() + 2);
    EXPECT_EQ(F.Week->MergedRange(0, Row).Bottom, F.Week->DataRowsOffset() + 3);
}

TEST(PlannerWeekView, DayColumnsShareTheWidthAndKeepAMinimum)
{
    TPlannerFixtureVo F(QSize(800, 2000));
    F.Week->SetShowWorkingTimeOnly(true);
    F.Data.Source->Resources()->Add()->SetName(QStringLiteral("Ann"));
    F.Data.Source->Resources()->Add()->SetName(QStringLiteral("Bob"));
    // The widths below are worked out for a client width of exactly 800, with no vertical scroll
    // bar taking part of it, and for two groups of seven days.
    ASSERT_EQ(F.Week->GridClientWidth(), 800);
    ASSERT_EQ(F.Week->ResourcesViewCount(), 2);
    std::vector<int> Widths;
    for (int C = 1; C < F.Week->ColCount(); ++C)
        Widths.push_back(F.Week->ColWidths(C));
    // (800 - 50 - 3) div 14 = 53, and the five pixels left go to the first five days.
    const std::vector<int> Expected = {54, 54, 54, 54, 54, 53, 53, 3, 53, 53, 53, 53, 53, 53, 53};
    // The entry of 3 is the gap between the two resource groups. The list adds up to 750, which
    // together with the hours column fills the 800 pixels exactly.
    EXPECT_EQ(Widths, Expected);
    EXPECT_EQ(F.Week->ColWidths(0), 50);
    EXPECT_FALSE(F.Week->HorzScrollBarIsShowing());
    // Resource captions merge over their days.
    const int Caption = 0;
    // Ann's days are columns 1 to 7, column 8 is the gap and Bob's days start at 9, so a caption's
    // merge must stop short of the gap on both sides.
    EXPECT_EQ(F.Week->MergedRange(2, Caption).Right, 7);
    EXPECT_EQ(F.Week->MergedRange(10, Caption).Left, 9);

    // An even share would now be (400 - 53) div 14 = 24 pixels, below the minimum of 50. With the
    // minimum the columns need 50 + 14 * 50 + 3 = 753 pixels, hence the scroll bar.
    F.Control->resize(400, 2000);
    EXPECT_EQ(F.Week->ColWidths(1), 50);
    EXPECT_TRUE(F.Week->HorzScrollBarIsShowing());
}

// An item belongs in the time rows when it isn't flagged all-day, stays within one day and
// overlaps the shown hours. Ending at the next midnight still counts as one day, but ending just
// as the shown hours begin is no overlap. The rest become horizontal spans in the all-day row.
TEST(PlannerWeekView, ItemsSplitBetweenTheTimeRowsAndTheAllDayRow)
{
    TPlannerFixtureVo F;
    struct Case
    {
        TDateTime Start, End;
        bool AllDay, WorkingOnly, InDay;
    } const Cases[] = {
        {At(2015, 1, 14, 9), At(2015, 1, 14, 10), false, false, true},
        {At(2015, 1, 14, 23), At(2015, 1, 15, 1), false, false, false}, // overnight
        {At(2015, 1, 14, 16), At(2015, 1, 14, 17), false, true, true},  // ends as the working time does
        {At(2015, 1, 14, 7), At(2015, 1, 14, 8), false, true, false},   // before the working time
        {At(2015, 1, 14, 22), At(2015, 1, 15), false, false, true},     // ends at midnight
        {At(2015, 1, 14), At(2015, 1, 15), true, false, false},         // flagged all-day
        {At(2015, 1, 14, 9), At(2015, 1, 14, 17), true, false, false},
    };
    for (const Case& C : Cases) {
        F.Week->SetShowWorkingTimeOnly(C.WorkingOnly);
        TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("x"), C.Start, C.End);
        Item->SetAllDay(C.AllDay);
        EXPECT_EQ(F.Week->IsInDayItem(Item), C.InDay) << C.Start;
        ASSERT_EQ(F.Week->SpanItemsCount(), 1);
        EXPECT_EQ(F.Week->GetSpanItems(0)->TimeOrientation() == toVerticalVo, C.InDay) << C.Start;
        // Each case removes its item, since the next one expects to find a single span at index 0.
        F.Data.Source->DeleteItemNoApplyUpdates(Item);
    }
    // 22:00 to midnight ends at the bottom of the time rows; the overnight one covers two days.
    F.Week->SetShowWorkingTimeOnly(false);
    TPlannerDataItemVo* Late = F.Data.Fetch(QStringLiteral("late"), At(2015, 1, 14, 22), At(2015, 1, 15));
    EXPECT_EQ(F.Week->SpanOfItem(Late)->StopGridRolPos(), 48 * 20);
    TPlannerDataItemVo* Night = F.Data.Fetch(QStringLiteral("night"), At(2015, 1, 14, 23), At(2015, 1, 15, 1));
    const QRect Bar = F.Week->SpanOfItem(Night)->ClientRect();
    const QRect Wed = F.Week->CellRect(F.Week->DayColumn(0, 2), F.Week->AllDayRowIndex());
    const QRect Thu = F.Week->CellRect(F.Week->DayColumn(0, 3), F.Week->AllDayRowIndex());
    // The bar is inset by 8 pixels at both ends. QRect::right() is the last pixel inside the
    // rectangle, so 1 is added on both sides to compare outer edges.
    EXPECT_EQ(Bar.left(), Wed.left() + 8);
    EXPECT_EQ(Bar.right() + 1, Thu.right() + 1 - 8);
    // The bar's centre lies at the boundary between the two day columns; 20 pixels to the left of
    // it is well inside Wednesday's cell.
    EXPECT_TRUE(Wed.contains(Bar.center().x() - 20, Bar.center().y()));
}

TEST(PlannerWeekView, OverlappingItemsAreLaidOutInLanes)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* A = F.Data.Fetch(QStringLiteral("a"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    TPlannerDataItemVo* B = F.Data.Fetch(QStringLiteral("b"), At(2015, 1, 14, 9, 30), At(2015, 1, 14, 10, 30));
    TPlannerDataItemVo* C = F.Data.Fetch(QStringLiteral("c"), At(2015, 1, 14, 10), At(2015, 1, 14, 11));
    // The rectangles are read after all three items are in, because each new item can change the
    // lanes of those already there: A alone would need one lane, but with B beside it two are
    // needed. B overlaps both A and C, and C reuses A's lane since A ends as C starts.
    const QRect RA = F.Week->SpanOfItem(A)->ClientRect();
    const QRect RB = F.Week->SpanOfItem(B)->ClientRect();
    const QRect RC = F.Week->SpanOfItem(C)->ClientRect();
    EXPECT_EQ(F.Week->SpanOfItem(B)->InCellCols(), 2);
    EXPECT_EQ(RA.left(), RC.left());
    // The tolerance lets A's right edge reach at most one pixel past B's left edge.
    EXPECT_LT(RA.right(), RB.left() + 2);
    EXPECT_EQ(RA.top() + 40, RC.top()); // two 30-minute rows of 20 pixels
    const QRect Column = F.Week->CellRect(F.Week->DayColumn(0, 2), F.Week->DataRowsOffset());
    EXPECT_EQ(RA.left(), Column.left() + 10);
}

// The column count is the hours column, seven days for each group and one gap between neighbouring
// groups. Three groups give 1 + 21 + 2 = 24 columns, while a single group has no gap.
TEST(PlannerWeekView, ResourcesMakeColumnGroupsWithAnUnassignedOneWhenNeeded)
{
    TPlannerFixtureVo F;
    // No resources, the caption area visible: one unassigned group.
    EXPECT_EQ(F.Week->ResourcesViewCount(), 1);
    EXPECT_TRUE(F.Week->ShowUnassignedResource());
    EXPECT_EQ(F.Week->ColCount(), 1 + 7);
    TPlannerResourceVo* Ann = F.Data.Source->Resources()->Add();
    Ann->SetResourceID(Variant(1));
    F.Data.Source->Resources()->Add()->SetResourceID(Variant(2));
    EXPECT_EQ(F.Week->ResourcesViewCount(), 2);
    // An item without a resource brings the unassigned group back.
    TPlannerDataItemVo* Free = F.Data.Fetch(QStringLiteral("free"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    ASSERT_EQ(F.Week->ResourcesViewCount(), 3);
    // The unassigned group comes after the real resources and is recognised by its null Resource.
    EXPECT_EQ(F.Week->ResourceView(2).Resource, nullptr);
    EXPECT_EQ(F.Week->SpanOfItem(Free)->ResourceIndex(), 2);
    EXPECT_EQ(F.Week->ColCount(), 1 + 3 * 7 + 2);
    // Assigning the last free item to Ann's ID leaves nothing unassigned, so the third group goes
    // away again.
    Free->SetResourceID(Variant(1));
    EXPECT_EQ(F.Week->ResourcesViewCount(), 2);
    EXPECT_EQ(F.Week->CellResource(F.Week->DayColumn(0, 0)), Ann);
    EXPECT_EQ(F.Week->GetCellType(F.Week->DayColumn(0, 6) + 1, F.Week->DataRowsOffset()), pctInterResourceSpaceVo);
}

// Both views follow the control's current time. Moving the day view on to 15 January therefore
// leaves the week view starting on Monday the 12th, as both dates fall in the same week. A
// TDateTime counts days, so the difference of the coverage bounds is the period's length, with an
// exclusive end.
TEST(PlannerWeekView, DayViewShowsOneDay)
{
    TPlannerFixtureVo F;
    auto* Day = F.Control->CreatePlannerGrid<TPlannerDayViewVo>();
    F.Control->SetActivePlannerView(Day);
    EXPECT_EQ(Day->StartDate(), At(2015, 1, 14));
    EXPECT_EQ(F.Control->GetPeriodCaption(), QStringLiteral("14 January 2015"));
    F.Control->NextPeriod();
    EXPECT_EQ(Day->StartDate(), At(2015, 1, 15));
    TDateTime From = 0, To = 0;
    F.Control->CoveragePeriod(From, To);
    EXPECT_EQ(To - From, 1);
    F.Control->SetActivePlannerView(F.Week);
    EXPECT_EQ(F.Week->StartDate(), At(2015, 1, 12));
    F.Week->CoveragePeriod(From, To);
    EXPECT_EQ(To - From, 7);
}
