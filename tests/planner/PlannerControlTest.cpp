// The planner control: its views and the active one, the tool box, receivers and the period
// they widen, the item dialog and new items, and the print service's place.
#include "PlannerTestSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Drives a planner control from TPlannerFixtureVo through its public calls, button clicks and
// mouse drags, then checks the views, the tool box and the storage calls recorded in F.Data.Calls.
// TReceiverVo plays a listener: it counts change notices and reports From and To as the period it
// shows, so a test sets both before a load is triggered. Expected dates rest on the fixture
// starting in the week of 12 to 18 January 2015.
class TReceiverVo : public IPlannerControlChangeReceiverVo
{
public:
    void PlannerControlChanged(TPlannerControlVo*) override { ++Changes; }
    void GetViewPeriod(TDateTime& S, TDateTime& E) override
    {
        S = From;
        E = To;
    }
    int Changes = 0;
    TDateTime From = 0;
    TDateTime To = 0;
};

} // namespace

TEST(PlannerControl, ViewsBelongToTheirControl)
{
    TPlannerFixtureVo F;
    TPlannerControlVo Other;
    auto* Foreign = Other.CreatePlannerGrid<TPlannerWeekViewVo>();
    // The error message quotes the object name, so the view needs one.
    Foreign->setObjectName(QStringLiteral("Foreign"));
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { F.Control->SetActivePlannerView(Foreign); }),
              QStringLiteral("PlannerGrid \"Foreign\" is not belong to PlannerView"));
    // The refused call leaves the active view as it was.
    EXPECT_EQ(F.Control->ActivePlannerView(), F.Week);
    std::vector<TCustomPlannerViewVo*> Previous;
    // The handler gets the view that was active before the change. Previous ends with just one
    // entry, which also shows that creating the second view does not activate it.
    F.Control->OnActivePlannerViewChanged = [&](TPlannerControlVo*, TCustomPlannerViewVo* Old) {
        Previous.push_back(Old);
    };
    auto* Day = F.Control->CreatePlannerGrid<TPlannerDayViewVo>();
    EXPECT_EQ(F.Control->PlannerViewCount(), 2);
    F.Control->SetActivePlannerView(Day);
    EXPECT_TRUE(Day->ActiveMode());
    EXPECT_FALSE(F.Week->ActiveMode());
    EXPECT_TRUE(F.Week->isHidden());
    EXPECT_EQ(F.Week->SpanItemsCount(), 0);
    EXPECT_EQ(Previous, (std::vector<TCustomPlannerViewVo*>{F.Week}));
    EXPECT_EQ(F.Control->ActivePlannerGridIndex(), 1);
    // Removing the active view activates the first one left.
    F.Control->RemovePlannerGrid(Day);
    EXPECT_EQ(F.Control->ActivePlannerView(), F.Week);
    EXPECT_EQ(F.Control->PlannerViewCount(), 1);
    EXPECT_EQ(ErrorMessageOf<EListError>([&] { F.Control->PlannerView(3); }),
              QStringLiteral("List index out of bounds (3)"));
    // The print service is owned and named like a subcomponent.
    auto* Service = new TComponent;
    // The control becomes the Qt parent and deletes the service with itself, so the test must not
    // delete it.
    F.Control->SetPrintService(Service);
    EXPECT_EQ(Service->parent(), F.Control.get());
    EXPECT_EQ(Service->objectName(), QStringLiteral("PrintService"));
}

TEST(PlannerControl, TheToolBoxMovesThePeriodAndShowsIt)
{
    TPlannerFixtureVo F;
    // Adds the option to the present set; assigning the option alone would switch off the others.
    F.Control->SetOptions(F.Control->Options() + TPlannerViewOptionsVo{pvoPlannerToolBoxVo});
    TPlannerToolBoxVo* Box = F.Control->ToolBox();
    ASSERT_TRUE(Box->isVisible());
    // The view begins right below the tool box.
    EXPECT_EQ(F.Week->y(), Box->height());
    EXPECT_EQ(Box->CaptionLabel()->text(), QStringLiteral("12 - 18 January 2015"));
    EXPECT_EQ(Box->CaptionLabel()->font().pointSize(), 12);
    Box->NextButton()->click();
    EXPECT_EQ(Box->CaptionLabel()->text(), QStringLiteral("19 - 25 January 2015"));
    // The current time moves along with the period, from 14 to 21 January.
    EXPECT_EQ(F.Control->CurrentTime(), At(2015, 1, 21));
    Box->PriorButton()->click();
    // Two steps back from 19 - 25 January pass the starting week and end at 5 - 11 January.
    Box->PriorButton()->click();
    EXPECT_EQ(Box->CaptionLabel()->text(), QStringLiteral("5 - 11 January 2015"));
    EXPECT_EQ(Box->PriorButton()->pos(), QPoint(10, 10));
    EXPECT_EQ(Box->NextButton()->x(), 35);
    EXPECT_EQ(Box->CaptionLabel()->x(), 70);
    Box->setLayoutDirection(Qt::RightToLeft);
    // The layout is mirrored: a left margin of 10 becomes a right one. QRect::right() is the last
    // pixel inside, so the edge is at width - 1 - 10 = width - 11, and likewise width - 71 for the
    // caption at 70.
    EXPECT_EQ(Box->PriorButton()->geometry().right(), Box->width() - 11);
    EXPECT_EQ(Box->CaptionLabel()->geometry().right(), Box->width() - 71);
    // The arrow flips too, so that it still points to the outer side.
    EXPECT_EQ(Box->PriorButton()->arrowType(), Qt::RightArrow);
}

TEST(PlannerControl, ReceiversAreToldAndWidenTheLoadedPeriod)
{
    TPlannerFixtureVo F;
    std::vector<std::pair<TDateTime, TDateTime>> Loads;
    F.Data.Source->OnLoadDataForPeriod = [&](TPlannerDataSourceVo*, TDateTime S, TDateTime E, TDateTime, TDateTime& LS,
                                             TDateTime& LE) {
        Loads.push_back({S, E});
        // Reports exactly the requested period as loaded, so that a later request shows what the
        // source still lacks.
        LS = S;
        LE = E;
    };
    TReceiverVo Receiver;
    Receiver.From = At(2015, 1, 1);
    Receiver.To = At(2015, 3, 1);
    F.Control->RegisterChanges(&Receiver);
    F.Control->RegisterChanges(&Receiver); // once only
    // Forgets what was loaded and so triggers a new request. It covers the receiver's two months,
    // not just the visible week.
    F.Data.Source->ResetAutoLoadProcess();
    ASSERT_FALSE(Loads.empty());
    EXPECT_EQ(Loads.front(), (std::pair<TDateTime, TDateTime>{At(2015, 1, 1), At(2015, 3, 1)}));
    // Registering and reloading may already have sent notices, so later counts are taken relative
    // to this one.
    const int Before = Receiver.Changes;
    F.Control->NextPeriod();
    // One step gives one notice although the receiver was registered twice.
    EXPECT_EQ(Receiver.Changes, Before + 1);
    // A week beyond the receiver's months loads just what is missing.
    F.Control->SetCurrentTime(At(2015, 3, 4));
    // 4 March 2015 is a Wednesday, so its week runs from 2 March to midnight of 9 March. Data is
    // present up to 1 March, and the request starts there and not on 2 March, which leaves no gap
    // in the loaded period.
    EXPECT_EQ(Loads.back(), (std::pair<TDateTime, TDateTime>{At(2015, 3, 1), At(2015, 3, 9)}));
    // Receiver is destroyed before F, so it must not stay registered in the control.
    F.Control->UnRegisterChanges(&Receiver);
    F.Control->NextPeriod();
    // Only NextPeriod and SetCurrentTime before the removal count; the last step adds nothing.
    EXPECT_EQ(Receiver.Changes, Before + 2);
}

TEST(PlannerControl, NewItemsCoverTheSelectedRange)
{
    TPlannerFixtureVo F;
    F.Control->SetOptions(F.Control->Options() + TPlannerViewOptionsVo{pvoRangeSelectVo});
    // The third day of a week that starts on Monday is the 14th. Rows stand for half hours, so row
    // 20 is 20 * 30 minutes = 10:00, and row 22 covers 11:00 to 11:30.
    const int Wed = F.Week->DayColumn(0, 2);
    // Pressed at 10:00 and dragged to 11:00: three bars, to 11:30.
    DragVo(F.Week, F.CellCentre(Wed, F.Week->DataRowsOffset() + 20), F.CellCentre(Wed, F.Week->DataRowsOffset() + 22));
    EXPECT_EQ(F.Week->SelectedRange().FromDateTime, At(2015, 1, 14, 10));
    EXPECT_EQ(F.Week->SelectedRange().ToDateTime, At(2015, 1, 14, 11, 30));
    // Only the size of this list is read later; the pointers are not followed, since a declined
    // item need not live on.
    std::vector<TPlannerDataItemVo*> Shown;
    // Captured by reference: it is the answer of the dialog, switched between the two attempts.
    bool Confirm = false;
    F.Control->OnShowPlanItemDialog = [&](TPlannerControlVo*, TCustomPlannerViewVo*, TPlannerDataItemVo* Item,
                                          bool Change) {
        EXPECT_FALSE(Change);
        EXPECT_EQ(Item->Title(), QStringLiteral("New Item"));
        EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 10));
        EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 11, 30));
        Shown.push_back(Item);
        return Confirm;
    };
    EXPECT_FALSE(F.Control->ShowNewPlanItemDialog());
    // A declined dialog leaves no item behind in the source.
    EXPECT_EQ(F.Data.Source->Count(), 0);
    Confirm = true;
    EXPECT_TRUE(F.Control->ShowNewPlanItemDialog());
    // Exactly one call in the list also proves that the declined attempt wrote nothing.
    EXPECT_EQ(F.Data.Calls, (std::vector<TStorageCallVo>{{usInserted, QStringLiteral("New Item")}}));
    EXPECT_EQ(F.Week->SpanItemsCount(), 1);
    F.Control->SetAllowedOperations({paoChangePlanItemVo, paoDeletePlanItemVo});
    // With no permission to add, the call fails before the handler is asked, so Shown stays at
    // two.
    EXPECT_FALSE(F.Control->ShowNewPlanItemDialog());
    EXPECT_EQ(Shown.size(), 2u);
}

TEST(PlannerControl, TheItemDialogEditsAnItem)
{
    TPlannerFixtureVo F;
    TPlannerResourceVo* Room = F.Data.Source->Resources()->Add();
    Room->SetName(QStringLiteral("Room 1"));
    Room->SetResourceID(Variant(1));
    // An item brought in by Fetch leaves no storage call, so the final check sees the modification
    // alone.
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("Old"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    TPlannerItemForm Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Planner Item"));
    QStringList Labels;
    for (const QLabel* L : Form.findChildren<QLabel*>())
        Labels << L->text();
    for (const char* Text : {"Title:", "Start time:", "End time:", "Resource:"})
        EXPECT_TRUE(Labels.contains(QString::fromLatin1(Text))) << Text;
    Form.LoadFrom(Item, F.Data.Source->Resources());
    EXPECT_EQ(Form.EndTime(), At(2015, 1, 14, 10));
    // Changing the start moves the end by as much.
    Form.StartTimeEdit()->setTime(QTime(10, 30));
    // The start moved from 9:00 to 10:30, so the end moves from 10:00 to 11:30; the date change
    // then shifts it by two days and keeps the time.
    EXPECT_EQ(Form.EndTime(), At(2015, 1, 14, 11, 30));
    Form.StartDateEdit()->setDate(QDate(2015, 1, 16));
    EXPECT_EQ(Form.EndTime(), At(2015, 1, 16, 11, 30));

    // Through the built-in path: the dialog takes a new title and resource and OK.
    int Changed = 0;
    F.Control->OnPlannerItemInteractiveChanged = [&](TPlannerControlVo*, TCustomPlannerViewVo*, TPlannerDataItemVo*,
                                                     TPlannerDataItemVo* Old) {
        ++Changed;
        // Old carries the values from before the edit, although Item itself already has the new
        // title.
        EXPECT_EQ(Old->Title(), QStringLiteral("Old"));
    };
    // The modal dialog blocks the test, so the input is queued beforehand and runs inside the
    // dialog's own event loop. Form above is also a top-level TPlannerItemForm but is never shown,
    // hence the visibility check.
    QTimer::singleShot(0, [] {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (auto* Open = qobject_cast<TPlannerItemForm*>(W); Open && Open->isVisible()) {
                Open->TitleEdit()->setText(QStringLiteral("New title"));
                // Room is the only resource yet sits at index 1, because another entry comes
                // first.
                Open->ResourceCombo()->setCurrentIndex(1);
                Open->accept();
            }
    });
    EXPECT_TRUE(F.Control->ShowModifyPlanItemDialog(Item));
    EXPECT_EQ(Item->Title(), QStringLiteral("New title"));
    EXPECT_EQ(Item->Resource(), Room);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(F.Data.Calls, (std::vector<TStorageCallVo>{{usModified, QStringLiteral("New title")}}));
}
