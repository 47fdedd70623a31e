/*
 * The day/week layout: day columns per resource group (with a narrow separator between groups),
 * a fixed hours column, fixed caption rows and the frozen all-day row above the time rows; the
 * split of items into the time rows and the all-day row, their lanes and rectangles; the
 * time ↔ pixel mapping; and the candidate values of an item being moved or sized.
 */
#include "planner/PlannersVo.h"

#include "common/VorlaneVCL.h"
#include "editors/WorkingTimeCalendarVo.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/SysUtils.h"
#include "settings/VorlaneLangConsts.h"

#include <algorithm>
#include <cmath>

namespace vorlane {

namespace {

// In pixels. LayoutColumns takes these off the available width before the rest is shared among the
// day columns.
constexpr int SeparatorWidth = 3;
constexpr int InDayInset = 10; // between an in-day span and its column's edges
constexpr int AllDayInset = 8; // at an all-day span's own start and end
constexpr qint64 MsPerMinute = 60000;

// A TDateTime counts days as a floating-point number. Sums and differences are made in whole
// milliseconds, so fractions such as 1/48 of a day do not pile up rounding errors.
qint64 Ms(TDateTime Value)
{
    return DateTimeToMilliseconds(Value);
}

TDateTime FromMs(qint64 Value)
{
    return PlannerTimeFromMsVo(Value);
}

void SetTimes(TPlannerDataItemVo* Item, TDateTime Start, TDateTime End)
{
    // The start first: it pulls the end along when it passes it, so any end after it is taken.
    Item->SetStartTime(Start);
    Item->SetEndTime(End);
}

} // namespace

TPlannerWeekViewVo::TPlannerWeekViewVo(QWidget* parent) : TCustomPlannerViewVo(parent)
{
    // Captures the view, not its font, so the areas ask for the font anew on each call and follow
    // a later change.
    auto ViewFont = [this] { return font(); };
    FDataBarsArea = std::make_unique<TDataBarsVertAreaVo>(this, ViewFont);
    FDayNameArea = std::make_unique<TDayNameVertAreaVo>(this, ViewFont);
    FResourceCaptionArea = std::make_unique<TResourceVertCaptionAreaVo>(this, ViewFont);
    FHoursColArea = std::make_unique<THoursVertBarAreaVo>(this, [this] {
        // One and a half times the view's font: 10 points become 15. A font set in pixels reports
        // no positive point size, so its pixel size is scaled instead, 12 becoming 18.
        QFont F = font();
        if (F.pointSizeF() > 0)
            F.setPointSizeF(F.pointSizeF() * 1.5);
        else
            F.setPixelSize(F.pixelSize() * 3 / 2);
        return F;
    });
    FGridLineParams = std::make_unique<TPlannerGridLineParamsVo>();
    // A change in any of these parameter objects can alter sizes as well as colours, so all of
    // them lead to a new layout.
    for (TPlannerParamsVo* Params :
         std::initializer_list<TPlannerParamsVo*>{FDataBarsArea.get(), FDayNameArea.get(), FResourceCaptionArea.get(),
                                                  FHoursColArea.get(), FGridLineParams.get()})
        Params->OnChange = [this] { LayoutChanged(); };
    FRangeMode = pdrmWeekVo;
}

TPlannerWeekViewVo::~TPlannerWeekViewVo()
{
    // The lists refer to spans the base frees.
    FAllDayList.clear();
    FInDayList.clear();
}

void TPlannerWeekViewVo::SetBarTimeInterval(TPlannerBarTimeIntervalVo Value)
{
    // Setting the same value again costs no layout.
    if (FBarTimeInterval == Value)
        return;
    FBarTimeInterval = Value;
    LayoutChanged();
}

void TPlannerWeekViewVo::SetShowWorkingTimeOnly(bool Value)
{
    if (FShowWorkingTimeOnly == Value)
        return;
    FShowWorkingTimeOnly = Value;
    LayoutChanged();
}

// --- Period -----------------------------------------------------------------------------------

TDateTime TPlannerWeekViewVo::StartDateFor(TDateTime ATime) const
{
    // A single column starts on the very date asked for; several columns start at the first day of
    // the week that holds it, by FFirstWeekDayNum.
    return FDayCols == 1 ? DateOf(ATime) : PlannerStartOfWeekVo(ATime, FFirstWeekDayNum);
}

TDateTime TPlannerWeekViewVo::PeriodEnd() const
{
    // Exclusive: seven columns from a Monday end at midnight of the next Monday.
    return StartDate() + FDayCols;
}

TDateTime TPlannerWeekViewVo::AppendPeriod(int Periods, TDateTime ATime)
{
    // A period is as long as the number of day columns, and negative counts go back: -1 with seven
    // columns is seven days earlier.
    return ATime + double(Periods) * FDayCols;
}

void TPlannerWeekViewVo::SetActiveMode(bool Value)
{
    TCustomPlannerViewVo::SetActiveMode(Value);
    // Only the first activation scrolls, so switching away and back keeps the position the user
    // has left.
    if (Value && !FScrolledToWorkingTime) {
        FScrolledToWorkingTime = true;
        ScrollToWorkingTime();
    }
}

void TPlannerWeekViewVo::ScrollToWorkingTime()
{
    // With only the working time shown, the first row is already its start, so there is nothing to
    // scroll to.
    if (FShowWorkingTimeOnly || !PlannerControl())
        return;
    // The row is counted from the first time row, without the fixed rows. Work from 8:00 in a grid
    // from 0:00 with 30-minute rows gives 480 / 30 = 16.
    const int Row = int((Ms(PlannerControl()->WorkingTimeStart()) - Ms(FGridStartWorkingTime))
                        / (FRowMinutesLength * MsPerMinute));
    CheckUpdateAxises();
    // The upper limit is raised to zero so that std::clamp has a valid range even with no time
    // rows.
    VertAxis()->SafeSetRolStartVisCel(std::clamp(Row, 0, std::max(0, FRolRowCount - 1)), sstByCellVo);
    UpdateScrollBars();
}

// --- Geometry ---------------------------------------------------------------------------------

void TPlannerWeekViewVo::UpdateWorkingTime()
{
    // Measured once per layout: the default height comes from the font.
    FDataRowHeight = std::max(1, FDataBarsArea->ActualSize());
    // A 15-minute interval gives 4 rows an hour, 15 minutes a row and 1/96 of a day a row. These
    // integer divisions are exact only for intervals that divide 60, which the rest of the layout
    // relies on.
    FBarsPerHour = 60 / PlannerBarMinutesVo(FBarTimeInterval);
    FRowMinutesLength = 60 / FBarsPerHour;
    FBarTimeLength = 1.0 / 24 / FBarsPerHour;
    int StartHour = 0;
    int EndHour = 24;
    if (FShowWorkingTimeOnly && PlannerControl()) {
        StartHour = HourOf(PlannerControl()->WorkingTimeStart());
        EndHour = HourOf(PlannerControl()->WorkingTimeEnd());
        // A working time that ends at midnight reads as hour 0 and means the end of the day.
        if (EndHour == 0)
            EndHour = 24;
        if (EndHour <= StartHour) { // a working time that makes no range shows the whole day
            StartHour = 0;
            EndHour = 24;
        }
    }
    // Start and length are fractions of a day. Hours 8 to 18 with half-hour rows give 8/24, 10/24
    // and 20 time rows.
    FGridStartWorkingTime = StartHour / 24.0;
    FGridWorkingTimeLength = (EndHour - StartHour) / 24.0;
    FRolRowCount = (EndHour - StartHour) * FBarsPerHour;
}

int TPlannerWeekViewVo::TimeRowHeight() const
{
    return FDataRowHeight;
}

// The pixel offset of a time from the top of the first time row, before scrolling. Times before
// the day give 0 and times after it the full height. Within the day the result may still be
// negative or too large when only working hours are shown, so callers clamp or test it.
int TPlannerWeekViewVo::TimeToPos(TDateTime ATime, TDateTime ADay) const
{
    const int RowHeight = TimeRowHeight();
    const TDateTime Day = DateOf(ADay);
    if (ATime < Day)
        return 0;
    if (ATime >= Day + 1)
        return FRolRowCount * RowHeight;
    // The position from midnight, less the rows hidden before the grid starts. With 30-minute rows
    // of 20 pixels and a start at 8:00, 9:45 is 585 / 30 * 20 = 390, less 16 * 20 = 320, which
    // leaves 70: three and a half rows.
    const double BarMs = double(FRowMinutesLength * MsPerMinute);
    const double InDay = double(Ms(ATime) - Ms(Day));
    // Round as the platform does: halves to even.
    return int(std::nearbyint(InDay / BarMs * RowHeight))
           - RowHeight * int(std::nearbyint(double(Ms(FGridStartWorkingTime)) / BarMs));
}

bool TPlannerWeekViewVo::DayOfColumn(int ACol, int& Group, int& Day) const
{
    if (ACol < FDataColsOffset || ACol >= ColCount() || FBarsPerRes <= 0)
        return false;
    // With one hours column and groups of eight columns (seven days and a separator), column 10
    // gives 9 / 8 = group 1 and 9 % 8 = day 1.
    Group = (ACol - FDataColsOffset) / FBarsPerRes;
    Day = (ACol - FDataColsOffset) % FBarsPerRes;
    // The remainder equal to FDayCols is the separator. In the same layout, column 8 gives day 7
    // and is refused, although Group and Day have been written.
    return Day < FDayCols && Group < ResourcesViewCount();
}

int TPlannerWeekViewVo::DayColumn(int Group, int Day) const
{
    // The inverse of DayOfColumn for a valid group and day.
    return FDataColsOffset + Group * FBarsPerRes + Day;
}

TPlannerViewCellTypeVo TPlannerWeekViewVo::GetCellType(int ACol, int ARow) const
{
    // The order of the tests decides where rows and columns cross. A hidden row has the index -1,
    // which no row of the grid matches, so its test simply fails.
    if (ARow == FTopGridLineIndex)
        return pctTopGridLineCellVo;
    if (ACol < FDataColsOffset)
        return ARow >= FDataRowsOffset ? pctTimeCellVo : pctTopLeftCellVo;
    int Group = 0;
    int Day = 0;
    // Tested before the caption and all-day rows, so a separator column keeps its own type beside
    // them and down through the time rows.
    if (!DayOfColumn(ACol, Group, Day))
        return pctInterResourceSpaceVo;
    if (ARow == FResourceCaptionRowIndex)
        return pctResourceCaptionCellVo;
    if (ARow == FDayNameRowIndex)
        return pctDayNameCellVo;
    if (ARow == FAllDayRowIndex)
        return pctAlldayDataCellVo;
    return pctDataCellVo;
}

TDateTime TPlannerWeekViewVo::CellTime(int ACol, int ARow) const
{
    int Group = 0;
    int Day = 0;
    // A column that belongs to no day has no time; 0 is returned.
    if (!DayOfColumn(ACol, Group, Day))
        return 0;
    const TDateTime Date = StartDate() + double(Day) * FColDaysLength;
    // The rows above the time rows stand for the whole day, so they give its midnight.
    if (ARow < FDataRowsOffset)
        return Date;
    // Row 3 of the time rows with 30-minute rows from 8:00 gives 90 minutes after the start: 9:30.
    const qint64 Minutes = qint64(ARow - FDataRowsOffset) * FRowMinutesLength;
    return FromMs(Ms(Date) + Minutes * MsPerMinute + Ms(FGridStartWorkingTime));
}

TDateTime TPlannerWeekViewVo::CellTimeLength(int, int ARow) const
{
    // Matches CellTime: a cell above the time rows lasts a full day, a time cell one row.
    return ARow < FDataRowsOffset ? 1.0 : FBarTimeLength;
}

TGridCoord TPlannerWeekViewVo::CellAtLogical(QPoint Pos) const
{
    auto* H = const_cast<TGridAxisDataVo*>(HorzAxis());
    auto* V = const_cast<TGridAxisDataVo*>(VertAxis());
    int Col = H->CellAtClientPos(Pos.x(), false);
    int Row = V->CellAtClientPos(Pos.y(), true);
    // Past either end the nearest cell counts, so a drag beyond the edge keeps going.
    Col = std::clamp(Col, FDataColsOffset, ColCount() - 1);
    // The result can still be a separator column, because the clamp only keeps it within the data
    // range. Callers test it with IsTimeDataCell before using its time.
    Row = std::clamp(Row, FirstDataRow(), RowCount() - 1);
    return {Col, Row};
}

// --- The grid ---------------------------------------------------------------------------------

void TPlannerWeekViewVo::SetGridSizes()
{
    CheckUpdateAxises(); // a hidden view settles its boundaries for its size first
    // Row heights and the number of time rows come from here, so it has to run before the rows are
    // counted and sized.
    UpdateWorkingTime();
    // At least one group, so the day columns exist even when no resource is shown.
    const int Groups = std::max(1, ResourcesViewCount());
    const bool Hours = FHoursColArea->Visible();
    const bool Caption = FResourceCaptionArea->Visible();
    const bool DayNames = FDayNameArea->Visible();
    FDataColsOffset = Hours ? 1 : 0;
    FHoursBarIndex = Hours ? 0 : -1;
    // Only with several groups does each block include a separator. The last group has none after
    // it, which is why the separators number Groups - 1: three groups of seven days make 21 + 2 =
    // 23 columns.
    FBarsPerRes = Groups > 1 ? FDayCols + 1 : FDayCols;
    FInterResourceCols = Groups - 1;
    int Row = 0;
    // The indexes follow the rows from top to bottom. With captions and day names shown they are 0
    // and 1, the all-day row is 2 and the times begin at 3. With both hidden a one-pixel line row
    // takes index 0 and the times begin at 2.
    FTopGridLineIndex = !Caption && !DayNames ? Row++ : -1;
    FResourceCaptionRowIndex = Caption ? Row++ : -1;
    FDayNameRowIndex = DayNames ? Row++ : -1;
    FAllDayRowIndex = Row++;
    FDataRowsOffset = Row;
    const QFont SpanFont = PlannerControl() ? PlannerControl()->TimeSpanParams()->Font() : font();
    FDefaultTimeSpanBoxHeight = GetTextExtentVo(SpanFont, QStringLiteral("Wg")).Size.height() + 6;

    // Counts and lengths pass through states that do not agree with each other, so the boundaries
    // are held until both axes are complete.
    BeginUpdateBoundaries();
    // Each count is left alone when it is already right (a drag rebuilds on every step).
    HorzAxis()->SetFixedCelCount(FDataColsOffset);
    HorzAxis()->SetRolCelCount(Groups * FDayCols + FInterResourceCols);
    VertAxis()->SetFixedCelCount(FDataRowsOffset);
    VertAxis()->SetRolCelCount(std::max(1, FRolRowCount));
    VertAxis()->SetFrozenCelCount(1); // the all-day row: fixed, yet its cells can be current
    // The heights have to be pushed in the same order in which the row indexes were given out
    // above.
    std::vector<int> Fixed;
    if (FTopGridLineIndex >= 0)
        Fixed.push_back(1);
    if (Caption)
        Fixed.push_back(FResourceCaptionArea->ActualSize());
    if (DayNames)
        Fixed.push_back(FDayNameArea->ActualSize());
    // One box height for each lane plus two thirds of one as margin. Boxes of 18 pixels in two
    // lanes need 12 + 36 = 48; CalcSpanItemsRect puts the first lane 6 pixels down.
    Fixed.push_back(FDefaultTimeSpanBoxHeight * 2 / 3 + FDefaultTimeSpanBoxHeight * std::max(1, FAllDayLinesCount));
    // Extends the list with equal heights for the time rows; the entries already in it are the
    // fixed rows.
    Fixed.resize(std::size_t(FDataRowsOffset + FRolRowCount), TimeRowHeight());
    if (VertAxis()->CelLensVector(0, int(Fixed.size())) != Fixed)
        VertAxis()->SetCelLensRange(0, Fixed);
    LayoutColumns();
    MergeFixedCells();
    EndUpdateBoundaries();
}

void TPlannerWeekViewVo::LayoutColumns()
{
    const int Groups = std::max(1, ResourcesViewCount());
    const int HoursWidth = FHoursColArea->Visible() ? FHoursColArea->ActualWidth() : 0;
    const int Days = Groups * FDayCols;
    const int Available = GridClientWidth() - HoursWidth - FInterResourceCols * SeparatorWidth;
    // The remainder is shared too, so the columns fill the width exactly: 703 pixels for seven
    // days give 100 each and one more for the first three.
    int Width = std::max(0, Available) / Days;
    int Rest = std::max(0, Available) % Days;
    // The columns do not shrink below the minimum. They then exceed the client area, so there are
    // no pixels left over and the horizontal bar is allowed.
    if (Width < FMinDayColWidth) {
        Width = FMinDayColWidth;
        Rest = 0;
        HorzScrollBar()->SetVisibleMode(sbAutoShowVo);
    } else {
        HorzScrollBar()->SetVisibleMode(sbNeverShowVo);
    }
    std::vector<int> Lens;
    if (HoursWidth > 0)
        Lens.push_back(HoursWidth);
    int Day = 0;
    for (int C = 0; C < Days + FInterResourceCols; ++C) {
        // True at the last place of a block when there are several groups. With one group
        // FBarsPerRes equals FDayCols, so the remainder stays below it and no separator is added.
        if (C % FBarsPerRes == FDayCols) {
            Lens.push_back(SeparatorWidth);
            continue;
        }
        // The pixels left over go one each to the first day columns.
        Lens.push_back(Width + (Day++ < Rest ? 1 : 0));
    }
    if (HorzAxis()->CelLensVector(0, int(Lens.size())) != Lens)
        HorzAxis()->SetCelLensRange(0, Lens);
    // GridOffset is the summed width of the groups before this one, separators included and the
    // hours column left out.
    int Offset = 0;
    for (int G = 0; G < ResourcesViewCount(); ++G) {
        FResourcesView[std::size_t(G)].GridStartAxisBar = DayColumn(G, 0);
        FResourcesView[std::size_t(G)].GridOffset = Offset;
        // The second condition stops at the last real column, since the last group has no
        // separator although FBarsPerRes counts one.
        for (int D = 0; D < FBarsPerRes && G * FBarsPerRes + D < Days + FInterResourceCols; ++D)
            Offset += Lens[std::size_t(FDataColsOffset + G * FBarsPerRes + D)];
    }
}

void TPlannerWeekViewVo::MergeFixedCells()
{
    // Merges from an earlier layout may lie on other rows or columns, so all are dropped first.
    UnmergeAll();
    // Joins the rows of one hour in the hours column: with two rows an hour and times from row 3,
    // rows 3 and 4, then 5 and 6. A block that would run past the last row is not merged.
    if (FHoursBarIndex >= 0 && FBarsPerHour > 1)
        for (int Row = FDataRowsOffset; Row + FBarsPerHour - 1 < RowCount(); Row += FBarsPerHour)
            MergeCells({FHoursBarIndex, Row, FHoursBarIndex, Row + FBarsPerHour - 1});
    // A caption spans the days of its group but not the separator after them.
    if (FResourceCaptionRowIndex >= 0 && FDayCols > 1)
        for (int G = 0; G < ResourcesViewCount(); ++G)
            MergeCells(
                {DayColumn(G, 0), FResourceCaptionRowIndex, DayColumn(G, FDayCols - 1), FResourceCaptionRowIndex});
}

// --- Spans ------------------------------------------------------------------------------------

void TPlannerWeekViewVo::ClearSpanItems()
{
    // Both lists hold plain pointers to spans the base class owns, so they have to be emptied
    // before it frees them.
    FAllDayList.clear();
    FInDayList.clear();
    TCustomPlannerViewVo::ClearSpanItems();
}

bool TPlannerWeekViewVo::IsInDayItem(const TPlannerDataItemVo* Item) const
{
    // An all-day item belongs to the all-day row even when it runs from midnight to midnight.
    if (Item->AllDay() || !Item->InsideDay())
        return false;
    // With working hours only, from 8:00 to 18:00, an item from 7:00 to 9:00 does not fit and goes
    // to the all-day row, where it can still be seen.
    const qint64 Day = Ms(DateOf(Item->StartTime()));
    // Both ends against the working time of the start's date: an item ending at midnight or
    // exactly when the working time ends is still laid out in its day.
    return Ms(Item->StartTime()) >= Day + Ms(FGridStartWorkingTime)
           && Ms(Item->EndTime()) <= Day + Ms(GridEndWorkingTime());
}

void TPlannerWeekViewVo::SortPlanItemsToSpanItems()
{
    FAllDayList.clear();
    FInDayList.clear();
    // IsInDayItem compares with the working time of the grid, which has to be current before the
    // items are divided. The lane count found here is in turn needed by SetGridSizes for the
    // height of the all-day row.
    UpdateWorkingTime();
    for (const auto& Owned : FSpanItems) {
        TTimeSpanDisplayItemVo* Span = Owned.get();
        // Read without a test, so each span must have its item by this point.
        const TPlannerDataItemVo* Item = Span->PlanItem();
        Span->SetResourceIndex(ResourceViewIndexOf(Item->Resource()));
        if (IsInDayItem(Item)) {
            Span->SetTimeOrientation(toVerticalVo);
            // A timed span scrolls with the cells in both directions; the all-day span below
            // scrolls only sideways and stays in its row.
            Span->SetLocating(brrlGridRolAreaVo, brrlGridRolAreaVo);
            Span->SetAllowedInteractiveChanges({sichSpanTopSizingVo, sichSpanButtomSizingVo, sichSpanMovingVo});
            Span->SetTimes(Item->StartTime(), Item->EndTime());
            // May lie outside the shown days; CalcSpanItemsRect hides such a span.
            Span->SetGridColNum(int(DateOf(Item->StartTime()) - StartDate()));
            FInDayList.push_back(Span);
            continue;
        }
        Span->SetTimeOrientation(toHorizontalVo);
        Span->SetLocating(brrlGridRolAreaVo, brrlWindowClientVo);
        Span->SetAllowedInteractiveChanges({sichSpanLeftSizingVo, sichSpanRightSizingVo, sichSpanMovingVo});
        const TDateTime First = DateOf(Item->StartTime());
        // Rounds the end up to a whole day: Wednesday 15:00 becomes Thursday 0:00, while an end at
        // exactly Wednesday 0:00 stays and leaves Wednesday uncovered.
        TDateTime End = DateOf(Item->EndTime()) + (TimeOf(Item->EndTime()) != 0 ? 1 : 0);
        // An item that starts and ends at the same midnight would have no length, so one day is
        // the least.
        Span->SetTimes(First, std::max(End, First + 1));
        Span->SetGridColNum(std::max(0, int(First - StartDate())));
        FAllDayList.push_back(Span);
    }
    // Sorted by start alone. The stable sort keeps items with equal starts in their former order,
    // so their lanes do not change places between layouts.
    auto ByStart = [](const TTimeSpanDisplayItemVo* A, const TTimeSpanDisplayItemVo* B) {
        return A->StartTime() < B->StartTime();
    };
    std::stable_sort(FInDayList.begin(), FInDayList.end(), ByStart);
    std::stable_sort(FAllDayList.begin(), FAllDayList.end(), ByStart);
    // Counted anew each time and at least 1, so an empty all-day row keeps room for one bar.
    FAllDayLinesCount = 1;
    for (int G = 0; G < std::max(1, ResourcesViewCount()); ++G) {
        for (std::vector<TTimeSpanDisplayItemVo*>* List : {&FInDayList, &FAllDayList}) {
            // Lanes are laid out for one group and one list at a time, so items of other
            // resources, or of the other area, do not narrow these.
            std::vector<TTimeSpanDisplayItemVo*> OfGroup;
            for (TTimeSpanDisplayItemVo* Span : *List)
                if (Span->ResourceIndex() == G)
                    OfGroup.push_back(Span);
            LayoutSpanLanesVo(OfGroup);
        }
    }
    for (const TTimeSpanDisplayItemVo* Span : FAllDayList)
        FAllDayLinesCount = std::max(FAllDayLinesCount, Span->InCellCols());
}

void TPlannerWeekViewVo::CalcSpanItemsRect()
{
    CheckUpdateAxises();
    TGridAxisDataVo* H = HorzAxis();
    const int FullLength = FRolRowCount * TimeRowHeight();
    // Positions within the scrolling area, whose index starts after the fixed columns, so the
    // fixed count is taken off.
    auto ColStart = [&](int Col) { return int(H->RolLocCelPosArr(Col - H->FixedCelCount())); };
    auto ColStop = [&](int Col) { return ColStart(Col) + H->CelLens(Col); };
    for (TTimeSpanDisplayItemVo* Span : FInDayList) {
        const int Day = Span->GridColNum();
        if (Day < 0 || Day >= FDayCols) {
            Span->SetVisible(false);
            continue;
        }
        const int Col = DayColumn(Span->ResourceIndex(), Day);
        const int X1 = ColStart(Col) + InDayInset;
        const int X2 = std::max(X1, ColStop(Col) - InDayInset);
        const TDateTime Date = StartDate() + Day;
        // The start is limited to the time rows, then the end to no less than the start, so the
        // box cannot turn upside down.
        const int Y1 = std::clamp(TimeToPos(Span->StartTime(), Date), 0, FullLength);
        const int Y2 = std::clamp(TimeToPos(Span->EndTime(), Date), Y1, FullLength);
        // With X1 = 110 and X2 = 190, two lanes are 40 wide. The first covers 110 to 150 and the
        // second 150 to 190: the extra pixel on the right lets neighbours share one border column.
        const int LaneWidth = (X2 - X1) / std::max(1, Span->InCellCols());
        const int Left = X1 + LaneWidth * Span->InCellFromCol();
        const int Right = X1 + LaneWidth * (Span->InCellToCol() + 1) + 1;
        Span->SetGridRollPos(Y1, Y2);
        // A zero-length item keeps a sliver to be seen and taken.
        Span->SetBoundRect(QRect(QPoint(Left, Y1), QPoint(Right - 1, std::max(Y2, Y1 + 4) - 1)));
        Span->SetVisible(true);
    }
    // All-day bars take their vertical place from the window, because their row does not scroll;
    // horizontally they use the scrolling positions like the timed spans.
    const int RowTop = VertAxis()->CelStart(FAllDayRowIndex, false);
    const int BoxHeight = FDefaultTimeSpanBoxHeight;
    for (TTimeSpanDisplayItemVo* Span : FAllDayList) {
        int First = int(Span->StartTime() - StartDate());
        // The end is exclusive, so the last covered day is one before it. In a seven-day view a
        // span from day 5 to the end 9 has Last = 8, which sets the forward mark, and is then cut
        // to day 6.
        int Last = int(Span->EndTime() - StartDate()) - 1;
        Span->SetDrawBackOutInfo(First < 0);
        Span->SetDrawForwardOutInfo(Last >= FDayCols);
        // Only after the marks are set; once clamped, the values no longer tell whether the item
        // goes on outside the view.
        First = std::max(First, 0);
        Last = std::min(Last, FDayCols - 1);
        const int G = Span->ResourceIndex();
        // A side that is cut off runs to the column's edge without an inset, so the bar looks
        // continued there.
        const int X1 = ColStart(DayColumn(G, First)) + (Span->DrawBackOutInfo() ? 0 : AllDayInset);
        const int X2 = std::max(X1 + 1, ColStop(DayColumn(G, Last)) - (Span->DrawForwardOutInfo() ? 0 : AllDayInset));
        const int Top = RowTop + BoxHeight / 3 + BoxHeight * Span->InCellFromCol();
        Span->SetInCellRows(Span->InCellFromCol(), Span->InCellToCol());
        Span->SetGridRollPos(X1, X2);
        // Two pixels less than the lane height leave a gap between bars stacked in neighbouring
        // lanes.
        Span->SetBoundRect(QRect(X1, Top, X2 - X1, BoxHeight - 2));
        Span->SetVisible(true);
    }
}

std::vector<QRect> TPlannerWeekViewVo::CurTimeLineRects()
{
    const TDateTime Now = Clock().Now();
    const int Day = int(DateOf(Now) - StartDate());
    if (Day < 0 || Day >= FDayCols || FRolRowCount == 0)
        return {};
    // Nothing is drawn when the current time falls outside the rows shown, for example in the
    // evening with working hours only.
    const int Pos = TimeToPos(Now, DateOf(Now));
    if (Pos <= 0 || Pos >= FRolRowCount * TimeRowHeight())
        return {};
    // From the scrolling position to the window: with a fixed boundary of 80, a position of 70 and
    // 40 pixels scrolled away, the line is at 110. It may land behind the fixed rows, as the
    // scroll position is not tested here.
    const int Y = VertAxis()->FixedBoundary() + Pos - int(TopPos());
    std::vector<QRect> Lines;
    // One line for each resource group, each only as wide as the column of today.
    for (int G = 0; G < ResourcesViewCount(); ++G) {
        const int Col = DayColumn(G, Day);
        const int X1 = HorzAxis()->CelStart(Col, false);
        Lines.emplace_back(X1, Y - 1, HorzAxis()->CelStop(Col, false) - X1, 2);
    }
    return Lines;
}

// --- Cells ------------------------------------------------------------------------------------

void TPlannerWeekViewVo::GetDrawCellParams(int ACol, int ARow, TPlannerViewCellDrawArgsVo& Args)
{
    // The base class sets CellType and Selected, on which the switch below depends.
    TCustomPlannerViewVo::GetDrawCellParams(ACol, ARow, Args);
    const TPlannerGridLineParamsVo& Lines = *FGridLineParams;
    // Pale lines are the default; the data and all-day cells replace them below.
    Args.RightLineColor = Lines.ActualPaleColor();
    Args.BottomLineColor = Lines.ActualPaleColor();
    const TPlannerControlVo* Control = PlannerControl();
    int Group = 0;
    int Day = 0;
    // For a column without a day, Group and Day are not both meaningful, so only the cell types
    // that lie in day columns use them or Date.
    const bool DayCol = DayOfColumn(ACol, Group, Day);
    const TDateTime Date = StartDate() + Day;
    switch (Args.CellType) {
    case pctResourceCaptionCellVo: {
        // A group may stand for the items without a resource; its caption is then a library text.
        const TPlannerResourceVo* R = ResourceView(Group).Resource;
        Args.Text = R ? R->DisplayName() : LibraryTexts()->PlannerResourceUnassignedVo();
        Args.Font = FResourceCaptionArea->Font();
        Args.Alignment = Qt::AlignCenter;
        Args.BackColor = AreaColor(FResourceCaptionArea->Color(),
                                   R && R->Color() != clDefault ? R->FaceColor() : clBtnFace);
        break;
    }
    case pctDayNameCellVo:
        Args.Text = FormatDateTime(FDayCols == 1 ? QStringLiteral("dddd, d mmmm") : QStringLiteral("ddd d"), Date);
        Args.Font = FDayNameArea->Font();
        Args.Alignment = Qt::AlignCenter;
        Args.BackColor = AreaColor(FDayNameArea->Color(), clBtnFace);
        // Only a flag: DrawDayNamesCellBack turns it into the strip at the bottom of the cell.
        Args.Today = Control && Control->Options().Contains(pvoHighlightTodayVo) && DateOf(Clock().Now()) == Date;
        break;
    case pctTimeCellVo: {
        // Integer division gives each row of an hour the same number, so the merged cell can be
        // drawn from any of them. From 8:00 with two rows an hour and times from row 3, row 5
        // gives 8 + 2 / 2 = 9.
        const int Hour = HourOf(FGridStartWorkingTime) + (ARow - FDataRowsOffset) / FBarsPerHour;
        Args.Text = QString::number(Hour);
        Args.SubText = QStringLiteral("00");
        Args.Font = FHoursColArea->Font();
        Args.BackColor = AreaColor(FHoursColArea->Color(), clBtnFace);
        break;
    }
    case pctInterResourceSpaceVo:
    case pctTopLeftCellVo: break;
    case pctTopGridLineCellVo: Args.BackColor = Lines.ActualDarkColor(); break;
    case pctAlldayDataCellVo:
        // The selection colour set by the base class is kept.
        if (!Args.Selected)
            Args.BackColor = AreaColor(FDataBarsArea->Color(), RGBColor(236, 236, 236));
        Args.BottomLineColor = Lines.ActualDarkColor();
        Args.RightLineColor = Lines.ActualDarkColor();
        break;
    case pctDataCellVo: DataCellParams(DayCol ? ResourceView(Group).Resource : nullptr, Date, ARow, Args); break;
    default: break;
    }
}

void TPlannerWeekViewVo::DataCellParams(const TPlannerResourceVo* Resource, TDateTime Date, int ARow,
                                        TPlannerViewCellDrawArgsVo& Args) const
{
    const TPlannerGridLineParamsVo& Lines = *FGridLineParams;
    // A resource with a colour draws its columns' lines in its shades.
    const bool Tinted = Resource && Resource->Color() != clDefault;
    // True for the last row of an hour: with four rows an hour, time rows 3, 7, 11 and so on. Its
    // bottom line takes the darker shade, the lines within the hour the brighter one.
    const bool HourEnd = (ARow - FDataRowsOffset + 1) % FBarsPerHour == 0;
    Args.RightLineColor = Tinted ? Resource->DarkLineColor() : Lines.ActualDarkColor();
    Args.BottomLineColor = HourEnd ? Args.RightLineColor
                                   : (Tinted ? Resource->BrightLineColor() : Lines.ActualBrightColor());
    const TPlannerControlVo* Control = PlannerControl();
    // A selected cell keeps its colour, and without a control there are no working hours to
    // compare with.
    if (Args.Selected || !Control)
        return;
    // Free time of the working-time calendar (or outside the control's working hours).
    bool Working = false;
    const TDateTime Time = TimeOf(Args.CellTime);
    // Half-open, so the row that starts when the work ends is free time. The 1e-9 of a day, under
    // a tenth of a millisecond, stops a rounding error from putting a 9:00 cell just before 9:00.
    auto Within = [Time](TDateTime From, TDateTime To) { return Time + 1e-9 >= From && Time + 1e-9 < To; };
    if (const TWorkingTimeCalendarVo* Calendar = Control->CurWorkingTimeCalendar()) {
        // A day off leaves Working false, so the whole column is drawn as free time.
        if (Calendar->IsWorkday(Date)) {
            TTimeRangesVo Ranges;
            Calendar->GetWorkingTime(Date, Ranges);
            // A day may have several ranges, so a break between two of them is shown as free.
            Working = std::any_of(Ranges.begin(), Ranges.end(),
                                  [&](const TTimeRangeVo& W) { return Within(W.StartTime, W.FinishTime); });
        }
    } else {
        Working = Within(Control->WorkingTimeStart(), Control->WorkingTimeEnd());
    }
    Args.BackColor = Working ? AreaColor(FDataBarsArea->Color(), clWindow)
                             : Control->GetActualDrawStyle()->FreeTimeColor();
}

// --- Candidates of a change -------------------------------------------------------------------

bool TPlannerWeekViewVo::MakeChangeCandidate(QPoint Pos, TPlannerDataItemVo* Candidate)
{
    // Candidates are worked out only while an item is being changed. False tells the caller that
    // this position gives no new value.
    if (!ChangingItem())
        return false;
    switch (PlannerState()) {
    case psSpanTopSizingVo:
    case psSpanButtomSizingVo: return TimeSizingCandidate(Pos, Candidate);
    case psSpanLeftSizingVo:
    case psSpanRightSizingVo: return DaySizingCandidate(Pos, Candidate);
    case psSpanMovingVo:
    case psSpanTestMovingVo: return MoveCandidate(Pos, Candidate);
    default: return false;
    }
}

bool TPlannerWeekViewVo::TimeSizingCandidate(QPoint Pos, TPlannerDataItemVo* Candidate)
{
    // The row half a row below the pointer: an edge snaps to the nearer row boundary.
    TGridCoord C = CellAtLogical(QPoint(Pos.x(), Pos.y() + TimeRowHeight() / 2));
    // Over the all-day row or the captions the first time row counts, so the edge stops at the
    // start of the grid.
    C.Y = std::max(C.Y, FDataRowsOffset);
    if (!IsTimeDataCell(C.X, C.Y))
        return false;
    const TDateTime T = CellTime(C.X, C.Y);
    if (PlannerState() == psSpanButtomSizingVo) {
        // The end has to stay after the start. An unchanged value also returns false, so moving
        // within one row reports no change.
        if (T <= Candidate->StartTime() || T == Candidate->EndTime())
            return false;
        Candidate->SetEndTime(T);
        return true;
    }
    if (T >= Candidate->EndTime() || T == Candidate->StartTime())
        return false;
    Candidate->SetStartTime(T);
    return true;
}

bool TPlannerWeekViewVo::DaySizingCandidate(QPoint Pos, TPlannerDataItemVo* Candidate)
{
    const TGridCoord C = CellAtLogical(Pos);
    if (!IsTimeDataCell(C.X, C.Y))
        return false;
    const TDateTime Date = DateOf(CellTime(C.X, C.Y));
    if (PlannerState() == psSpanLeftSizingVo) {
        // Only the date changes; the item keeps its time of day.
        const TDateTime Start = Date + TimeOf(Candidate->StartTime());
        if (Start >= Candidate->EndTime() || Start == Candidate->StartTime())
            return false;
        Candidate->SetStartTime(Start);
        return true;
    }
    const TDateTime Time = TimeOf(Candidate->EndTime());
    // An end at midnight belongs to the day before it. With the pointer on Wednesday it becomes
    // Thursday 0:00, so Wednesday is covered, while an end at 15:00 becomes Wednesday 15:00.
    const TDateTime End = Time == 0 ? Date + 1 : Date + Time;
    if (End <= Candidate->StartTime() || End == Candidate->EndTime())
        return false;
    Candidate->SetEndTime(End);
    return true;
}

bool TPlannerWeekViewVo::MoveCandidate(QPoint Pos, TPlannerDataItemVo* Candidate)
{
    const TPlannerDataItemVo* Original = ChangingItem();
    // The top-left corner of the box as it is being dragged: the pointer less the place where the
    // box was gripped.
    const QPoint TopLeft = Pos - FPressOffset;
    // A bar of the all-day row is thin: the pointer itself says where it is taken to.
    const int ProbeY = FInitedInAllDaysArea ? Pos.y() : TopLeft.y() + TimeRowHeight() / 2;
    // The rows above the all-day row count as part of it, so dragging up into the captions does
    // not leave it.
    const bool OverAllDay = VertAxis()->CellAtClientPos(Pos.y(), true) <= FAllDayRowIndex;
    TGridCoord C = CellAtLogical(QPoint(Pos.x(), OverAllDay ? Pos.y() : ProbeY));
    C.Y = OverAllDay ? FAllDayRowIndex : std::max(C.Y, FDataRowsOffset);
    if (!IsTimeDataCell(C.X, C.Y))
        return false;
    if (OverAllDay && FInitedInAllDaysArea) {
        // Whole days from the cell the move started on, the times of day kept.
        const TDateTime From = IsTimeDataCell(FPressCell.X, FAllDayRowIndex) ? CellTime(FPressCell.X, FAllDayRowIndex)
                                                                             : DateOf(Original->StartTime());
        // Both cell times are midnights, so this is a whole number of days: pressed on Tuesday and
        // now over Friday gives 3. Times are taken from Original, not from Candidate, so repeated
        // steps of one drag do not add up.
        const double Days = CellTime(C.X, C.Y) - From;
        SetTimes(Candidate, Original->StartTime() + Days, Original->EndTime() + Days);
        Candidate->SetAllDay(Original->AllDay());
    } else if (OverAllDay) {
        // Out of the time rows into the all-day row: the times stay as they were and only the flag
        // changes, whichever day the pointer is over.
        SetTimes(Candidate, Original->StartTime(), Original->EndTime());
        Candidate->SetAllDay(true);
    } else if (FInitedInAllDaysArea) {
        // From the all-day row into the time rows: one hour from the new start, whichever way
        // the item moved.
        const TDateTime T = CellTime(C.X, C.Y);
        SetTimes(Candidate, T, FromMs(Ms(T) + 60 * MsPerMinute));
        Candidate->SetAllDay(false);
    } else {
        const TDateTime T = CellTime(C.X, C.Y);
        // The length is kept in milliseconds: an item from 9:00 to 10:30 dropped at 14:00 ends at
        // 15:30.
        SetTimes(Candidate, T, FromMs(Ms(T) + Ms(Original->EndTime()) - Ms(Original->StartTime())));
        Candidate->SetAllDay(Original->AllDay());
    }
    const TPlannerDataSourceVo* Source = PlannerDataSource();
    TPlannerResourceVo* Resource = CellResource(C.X);
    // Without any resources in the source, the item's resource is left alone, since the columns
    // then say nothing about it.
    if (Source && Source->Resources()->Count() > 0 && Candidate->Resource() != Resource)
        Candidate->SetResource(Resource);
    return true;
}

bool TPlannerWeekViewVo::KeyboardCandidate(int Key, TPlannerDataItemVo* Candidate)
{
    qint64 Step = 0;
    // Decided from the candidate as it stands, so after each key press the new times settle
    // whether up and down still apply.
    const bool InDay = IsInDayItem(Candidate);
    switch (Key) {
    case Qt::Key_Up: Step = InDay ? -qint64(FRowMinutesLength) * MsPerMinute : 0; break;
    case Qt::Key_Down: Step = InDay ? qint64(FRowMinutesLength) * MsPerMinute : 0; break;
    case Qt::Key_Left: Step = -qint64(MSecsPerDay); break;
    case Qt::Key_Right: Step = qint64(MSecsPerDay); break;
    default: return false;
    }
    // Up and down on an item of the all-day row have no meaning and report no change.
    if (Step == 0)
        return false;
    // Left and right follow the screen: in a right-to-left layout the next day lies to the left.
    if (isRightToLeft() && (Key == Qt::Key_Left || Key == Qt::Key_Right))
        Step = -Step;
    // Start and end move by the same step, so the length is kept.
    SetTimes(Candidate, FromMs(Ms(Candidate->StartTime()) + Step), FromMs(Ms(Candidate->EndTime()) + Step));
    return true;
}

// --- Day view ---------------------------------------------------------------------------------

TPlannerDayViewVo::TPlannerDayViewVo(QWidget* parent) : TPlannerWeekViewVo(parent)
{
    // Set after the base constructor, which has chosen the week mode. From here on the shared
    // layout works with one column, and AppendPeriod moves by one day.
    FDayCols = 1;
    FRangeMode = pdrmDayVo;
}

TDateTime TPlannerDayViewVo::StartDateFor(TDateTime ATime) const
{
    return DateOf(ATime);
}

} // namespace vorlane
