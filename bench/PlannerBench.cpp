/*
 * Cases 40 and 41 of the planner: a week view over a data source of RecordCount() items (a
 * million in a full run) spread over twenty years, beside the same view over a source of only
 * the 1,000 items of the two weeks measured. Both sources hold exactly those 1,000 items in the
 * measured weeks (500 a week), so both sides lay out the same spans and only the size of the
 * source differs: the period index must keep the big side as fast as the small one.
 *  - C70_PlannerNextWeek: switching to the next week and back (each switch rebuilds the view);
 *  - C71_PlannerDragStep: one mouse-move step of a drag, each step a new candidate and a rebuild.
 * Counters: "spans", the spans one rebuild lays out, and "items", the items of the source.
 * The views are not shown; painting is bounded by the visible cells and is not part of the case.
 */
#include <QApplication>
#include <QMouseEvent>
#include <map>
#include <random>
#include <stdexcept>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "planner/PlannersVo.h"
#include "platform/core/DateTimeUtils.h"

namespace vorlane::bench {

namespace {

constexpr int MeasuredItems = 1000;
constexpr int SwitchesPerIteration = 20;
constexpr int StepsPerIteration = 20;

//! The Monday of the first measured week, in the middle of the twenty years.
TDateTime FirstMeasuredWeek()
{
    return EncodeDate(2020, 6, 1);
}

void AddItem(TPlannerDataSourceVo& Source, int Id, TDateTime Start, double Hours)
{
    TPlannerDataItemVo* Item = Source.NewItem();
    Item->SetTitle(QStringLiteral("Item %1").arg(Id));
    Item->SetStartTime(Start);
    Item->SetEndTime(Start + Hours / 24);
    Item->SetItemID(Variant(Id));
    Source.FetchTimePlanItem(Item);
}

//! Items between 07:00 and 19:00 of working days, half an hour to three hours long.
TDateTime RandomStart(std::mt19937& Random, TDateTime FirstDay, int Days)
{
    for (;;) {
        const TDateTime Day = FirstDay + double(Random() % unsigned(Days));
        if (DayOfTheWeek(Day) <= 5)
            return Day + (14 + double(Random() % 24)) / 48;
    }
}

//! The measured items and, when Total is larger, items over twenty years outside those weeks.
std::unique_ptr<TPlannerDataSourceVo> MakeSource(int Total)
{
    auto Source = std::make_unique<TPlannerDataSourceVo>();
    std::mt19937 Random(35);
    const TDateTime Weeks = FirstMeasuredWeek();
    Source->BeginUpdate();
    for (int I = 0; I < MeasuredItems; ++I)
        AddItem(*Source, I, RandomStart(Random, Weeks, 14), 0.5 * double(1 + Random() % 6));
    const TDateTime From = EncodeDate(2010, 6, 1);
    const int Days = int(EncodeDate(2030, 6, 1) - From);
    for (int I = MeasuredItems; I < Total; ++I) {
        TDateTime Start = RandomStart(Random, From, Days);
        if (Start >= Weeks && Start < Weeks + 14)
            Start += 28; // the measured weeks hold only the measured items
        AddItem(*Source, I, Start, 0.5 * double(1 + Random() % 6));
    }
    Source->EndUpdate();
    return Source;
}

//! A planner with a week view on the first measured week over one source.
struct TPlannerSideVo
{
    explicit TPlannerSideVo(int Total) : Source(MakeSource(Total))
    {
        Control = std::make_unique<TPlannerControlVo>();
        Control->resize(1400, 900);
        Week = Control->CreatePlannerGrid<TPlannerWeekViewVo>();
        Week->SetFirstWeekDayNum(2);
        Control->SetPlannerDataSource(Source.get());
        Control->SetCurrentTime(FirstMeasuredWeek() + 2);
        Week->SetTopPos(0);
    }
    ~TPlannerSideVo()
    {
        Control.reset();
        Source.reset();
    }

    std::unique_ptr<TPlannerDataSourceVo> Source;
    std::unique_ptr<TPlannerControlVo> Control;
    TPlannerWeekViewVo* Week = nullptr;
};

//! Widgets must go while the application exists; the post routine runs early in its destructor.
std::map<int, std::unique_ptr<TPlannerSideVo>> GSides;

TPlannerSideVo& SideFor(int Total)
{
    std::unique_ptr<TPlannerSideVo>& Side = GSides[Total];
    if (!Side) {
        static const bool Hooked = [] {
            qAddPostRoutine([] { GSides.clear(); });
            return true;
        }();
        (void)Hooked;
        Side = std::make_unique<TPlannerSideVo>(Total);
    }
    return *Side;
}

void Mouse(QWidget* W, QEvent::Type Type, QPoint Pos, Qt::MouseButtons Buttons)
{
    QMouseEvent E(Type, QPointF(Pos), W->mapToGlobal(QPointF(Pos)), Qt::LeftButton, Buttons, Qt::NoModifier);
    QApplication::sendEvent(W, &E);
}

double NextWeekStep(benchmark::State& State, int Total)
{
    TPlannerSideVo& Side = SideFor(Total);
    const double S = Seconds([&] {
        for (int I = 0; I < SwitchesPerIteration; ++I)
            if (I % 2 == 0)
                Side.Control->NextPeriod();
            else
                Side.Control->PriorPeriod();
    });
    State.counters["spans"] = Side.Week->SpanItemsCount();
    State.counters["items"] = Side.Source->Count();
    return S / SwitchesPerIteration;
}

double DragStep(benchmark::State& State, int Total)
{
    TPlannerSideVo& Side = SideFor(Total);
    TPlannerWeekViewVo* Week = Side.Week;
    // A drag of the first item of the week, held between two rows below where it started.
    TTimeSpanDisplayItemVo* Span = nullptr;
    for (int I = 0; I < Week->SpanItemsCount() && !Span; ++I)
        if (Week->GetSpanItems(I)->TimeOrientation() == toVerticalVo)
            Span = Week->GetSpanItems(I);
    if (!Span)
        throw std::runtime_error("no span to drag");
    const QPoint From = Span->ClientRect().center();
    Mouse(Week, QEvent::MouseButtonPress, From, Qt::LeftButton);
    Mouse(Week, QEvent::MouseMove, From + QPoint(0, 20), Qt::LeftButton);
    const int Row = Week->RowHeights(Week->DataRowsOffset());
    const double S = Seconds([&] {
        for (int I = 0; I < StepsPerIteration; ++I)
            Mouse(Week, QEvent::MouseMove, From + QPoint(0, Row * (1 + I % 2)), Qt::LeftButton);
    });
    State.counters["spans"] = Week->SpanItemsCount();
    State.counters["items"] = Side.Source->Count();
    // Let go where it started: the item keeps its place for the next iteration.
    Mouse(Week, QEvent::MouseMove, From, Qt::LeftButton);
    Mouse(Week, QEvent::MouseButtonRelease, From, Qt::NoButton);
    return S / StepsPerIteration;
}

} // namespace

void RegisterPlannerCases()
{
    const int Iterations = 5;
    AddTimed(
        "C70_PlannerNextWeek/ours",
        [](benchmark::State& S) { return NextWeekStep(S, std::max(RecordCount(), MeasuredItems)); }, Iterations);
    AddTimed(
        "C70_PlannerNextWeek/1000 items", [](benchmark::State& S) { return NextWeekStep(S, MeasuredItems); },
        Iterations);
    AddTimed(
        "C71_PlannerDragStep/ours",
        [](benchmark::State& S) { return DragStep(S, std::max(RecordCount(), MeasuredItems)); }, Iterations);
    AddTimed(
        "C71_PlannerDragStep/1000 items", [](benchmark::State& S) { return DragStep(S, MeasuredItems); }, Iterations);
}

} // namespace vorlane::bench
