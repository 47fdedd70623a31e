/*
 * The planner page of the showcase; see DemoPlanner.h. The appointments are made from a fixed
 * seed around today, so every run shows the same week pattern; changes made with the mouse or
 * the dialog are "stored" by writing a line about them under the planner.
 */
#include "DemoPlanner.h"

#include "planner/PlannersVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/SysUtils.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <random>

namespace vorlane::demo {

namespace {

// Builds a page with a planner over generated appointments, shown through a day view and a week
// view that share one data source. The people become resources first, then FillItems creates
// appointments that refer to them by number, and only then is the source given to the planner.
// Buttons switch the active view or return to today. The handler that reports changes in a label
// is attached after the filling.
struct TPersonVo
{
    const char* Name;
    TColor Color;
};

// The position decides the resource ID: Ann is 1, Bob 2, Cleo 3. FillItems counts to three by
// itself, so a change in the number of people has to be made there too.
const TPersonVo People[] = {
    {"Ann", RGBColor(70, 140, 220)}, {"Bob", RGBColor(60, 170, 90)}, {"Cleo", RGBColor(220, 140, 40)}};

const char* const Topics[] = {"Stand-up",  "Design review", "Customer call", "Planning",   "Lunch",
                              "Interview", "Budget",        "Training",      "One-to-one", "Release"};

// Person is an index from 0, while resource IDs start at 1. The item is handed to the source last,
// when all its values are set, and its ID comes from the source's count just before that.
void AddItem(TPlannerDataSourceVo* Source, const QString& Title, TDateTime Start, TDateTime End, int Person,
             bool AllDay)
{
    TPlannerDataItemVo* Item = Source->NewItem();
    Item->SetTitle(Title);
    Item->SetStartTime(Start);
    Item->SetEndTime(End);
    Item->SetAllDay(AllDay);
    Item->SetResourceID(Variant(Person + 1));
    Item->SetItemID(Variant(Source->Count() + 1));
    Source->FetchTimePlanItem(Item);
}

//! Eight weeks of working days before and after today, for each person.
void FillItems(TPlannerDataSourceVo* Source)
{
    // The standard fixes this generator's sequence for a given seed, so adding, removing or
    // reordering a draw changes all later appointments. Skipped weekend days draw nothing, so the
    // pattern also depends on today's weekday.
    std::mt19937 Random(2015);
    const TDateTime Today = Date();
    // Lives until the function returns and so spans all the additions below.
    TPlannerDataSourceUpdateVo Update(Source);
    for (int Day = -56; Day <= 56; ++Day) {
        const TDateTime D = Today + Day;
        // Monday is 1, so 6 and 7 are the weekend; the two special items at the end of the loop
        // are skipped with it.
        if (DayOfTheWeek(D) >= 6)
            continue;
        for (int Person = 0; Person < 3; ++Person) {
            const int Count = 1 + int(Random() % 3);
            for (int K = 0; K < Count; ++K) {
                const int StartHalfHour = 16 + int(Random() % 16); // 08:00 .. 15:30
                const int Length = 1 + int(Random() % 4);          // half an hour .. two hours
                // A TDateTime counts in days, so a half hour is 1/48. Start 19 with length 3 runs
                // from 19/48 to 22/48, which is 09:30 to 11:00. The latest possible end is (31 +
                // 4) / 48, or 17:30.
                AddItem(Source, QString::fromLatin1(Topics[Random() % std::size(Topics)]), D + StartHalfHour / 48.0,
                        D + (StartHalfHour + Length) / 48.0, Person, false);
            }
        }
        if (Day % 9 == 0)
            AddItem(Source, QStringLiteral("Conference"), D, D + 2, int(Random() % 3), true);
        // Matches days 3, 10 and so on up to 52; for a negative Day the remainder is never
        // positive. The item crosses midnight, from 22:00 to 02:00 the next day.
        if (Day % 7 == 3)
            AddItem(Source, QStringLiteral("Night deployment"), D + 22.0 / 24, D + 1 + 2.0 / 24, int(Random() % 3),
                    false);
    }
}

} // namespace

QWidget* CreatePlannerDemo(QWidget* parent)
{
    auto* Page = new QWidget(parent);
    auto* Source = new TPlannerDataSourceVo(Page);
    for (const TPersonVo& P : People) {
        TPlannerResourceVo* R = Source->Resources()->Add();
        R->SetName(QString::fromLatin1(P.Name));
        R->SetColor(P.Color);
        // Read after Add, the count gives 1 for the first person, which must agree with the Person
        // + 1 in AddItem.
        R->SetResourceID(Variant(Source->Resources()->Count()));
    }
    FillItems(Source);

    auto* Planner = new TPlannerControlVo(Page);
    auto* Week = Planner->CreatePlannerGrid<TPlannerWeekViewVo>();
    Week->setObjectName(QStringLiteral("WeekView"));
    auto* Day = Planner->CreatePlannerGrid<TPlannerDayViewVo>();
    Day->setObjectName(QStringLiteral("DayView"));
    Planner->SetOptions(Planner->Options() + TPlannerViewOptionsVo{pvoRangeSelectVo});
    Planner->SetPlannerDataSource(Source);
    Planner->SetCurrentTime(Date());

    auto* Stored = new QLabel(QStringLiteral("Drag, stretch, double-click or press Delete: changes are stored here."),
                              Page);
    Source->OnApplyUpdateToDataStorage = [Stored](TPlannerDataSourceVo*, TPlannerDataItemVo* Item,
                                                  TUpdateStatus Status) {
        // Indexed directly by the status, so the words must keep the order of the enumeration:
        // unmodified, modified, inserted, deleted.
        static const char* const Verbs[] = {"kept", "changed", "added", "deleted"};
        // One arg call with all four texts fills the places in a single pass, so a title
        // containing "%3" is shown as typed.
        Stored->setText(QStringLiteral("Stored: %1 \"%2\", %3 - %4")
                            .arg(QLatin1String(Verbs[Status]), Item->Title(),
                                 FormatDateTime(QStringLiteral("ddd d mmm hh:nn"), Item->StartTime()),
                                 FormatDateTime(QStringLiteral("ddd d mmm hh:nn"), Item->EndTime())));
    };

    auto* Buttons = new QHBoxLayout;
    auto* Group = new QButtonGroup(Page);
    for (TCustomPlannerViewVo* View :
         {static_cast<TCustomPlannerViewVo*>(Day), static_cast<TCustomPlannerViewVo*>(Week)}) {
        auto* Button = new QPushButton(View == Day ? QStringLiteral("Day") : QStringLiteral("Week"), Page);
        Button->setCheckable(true);
        // Only marks the button; no view is activated here, so the mark has to agree with the view
        // the planner starts with.
        Button->setChecked(View == Week);
        // The group is exclusive by default, so checking one view's button releases the other.
        // Today stays outside it because it changes the date and not the view.
        Group->addButton(Button);
        Buttons->addWidget(Button);
        QObject::connect(Button, &QPushButton::clicked, Planner,
                         [Planner, View] { Planner->SetActivePlannerView(View); });
    }
    auto* Today = new QPushButton(QStringLiteral("Today"), Page);
    // Date() is evaluated at each click, so a page left open past midnight goes to the new day.
    QObject::connect(Today, &QPushButton::clicked, Planner, [Planner] { Planner->SetCurrentTime(Date()); });
    Buttons->addWidget(Today);
    Buttons->addStretch(1);

    auto* Layout = new QVBoxLayout(Page);
    Layout->addLayout(Buttons);
    Layout->addWidget(Planner, 1);
    Layout->addWidget(Stored);
    return Page;
}

} // namespace vorlane::demo
