// Changing items in the week view by mouse and keyboard: moves and sizes written back through
// the storage event, the all-day row, permissions and the veto, deleting, the event navigation
// boxes, items or sources that go during a change, the edge-sliding timer, and painting.
#include "PlannerTestSupport.h"

#include "platform/core/Clock.h"

#include <QImage>
#include <QPointer>
#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

using Calls = std::vector<TStorageCallVo>;

//! A week view that answers the delete question itself.
class TConfirmingWeekViewVo : public TPlannerWeekViewVo
{
public:
    using TPlannerWeekViewVo::TPlannerWeekViewVo;
    bool Answer = true;
    // Counts the questions, which tells a deletion refused before asking from one that was
    // answered with no.
    int Asked = 0;

protected:
    // Answers at once instead of waiting for a user, which would block the test.
    bool ConfirmDeletePlanItem(TPlannerDataItemVo*) override
    {
        ++Asked;
        return Answer;
    }
};

void Click(QWidget* W, QPoint Pos)
{
    SendMouseVo(W, QEvent::MouseButtonPress, Pos, Qt::LeftButton, Qt::LeftButton);
    // The last argument is the buttons still held after the event, so a release passes none. Both
    // events share one position, which keeps the click from turning into a drag.
    SendMouseVo(W, QEvent::MouseButtonRelease, Pos, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST(PlannerInteraction, ADragMovesTheItemAndWritesItBack)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("meeting"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    std::vector<std::pair<TDateTime, TDateTime>> Changed; // the old values the event is told
    // The times are copied out during the call, so the test does not depend on how long Old lives.
    F.Control->OnPlannerItemInteractiveChanged = [&](TPlannerControlVo*, TCustomPlannerViewVo*, TPlannerDataItemVo*,
                                                     TPlannerDataItemVo* Old) {
        Changed.push_back({Old->StartTime(), Old->EndTime()});
    };
    const QPoint From = F.SpanCentre(Item);
    DragVo(F.Week, From, From + QPoint(0, 40)); // two 30-minute rows down
    // A row of 20 pixels stands for 30 minutes, so 40 pixels move 09:00 to 10:00. The end moves
    // with it and the length of one hour is kept.
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 10));
    EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 11));
    // Start and end both changed, yet the storage sees one modification.
    EXPECT_EQ(F.Data.Calls, (Calls{{usModified, QStringLiteral("meeting")}}));
    EXPECT_EQ(Changed, (std::vector<std::pair<TDateTime, TDateTime>>{{At(2015, 1, 14, 9), At(2015, 1, 14, 10)}}));
    EXPECT_EQ(F.Week->PlannerState(), psNormalVo);
    EXPECT_EQ(F.Week->SelectedPlanItem(), Item);
    // Across to Friday: the column under the pointer gives the day.
    const QPoint Now = F.SpanCentre(Item);
    // Day columns count from Monday as 0, so 4 is Friday, two days after Wednesday the 14th. Only
    // the x of the cell is used. Keeping the pointer's y keeps the time at 10:00.
    const int Friday = F.Week->CellRect(F.Week->DayColumn(0, 4), F.Week->DataRowsOffset()).center().x();
    DragVo(F.Week, Now, QPoint(Friday, Now.y()));
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 16, 10));
    EXPECT_EQ(F.Data.Calls.size(), 2u);
}

TEST(PlannerInteraction, TheBottomEdgeSizesTheItem)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("s"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    const QRect R = F.Week->SpanOfItem(Item)->ClientRect();
    // Two pixels above the bottom the press takes the edge and sizes the item. At the centre, as
    // in the drag test, the same movement would move it.
    const QPoint Edge(R.center().x(), R.bottom() - 2);
    DragVo(F.Week, Edge, Edge + QPoint(0, 40));
    // Only the end follows the pointer, two rows from 10:00 to 11:00, while the start must stay
    // where it was.
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 9));
    EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 11));
    EXPECT_EQ(F.Data.Calls.size(), 1u);
}

TEST(PlannerInteraction, TheAllDayRowTakesAndGivesItems)
{
    TPlannerFixtureVo F;
    // An in-day item dropped on the all-day row becomes all-day with the same times.
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("a"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    // Column 2 is Wednesday, the item's own day, so the drop changes nothing but the all-day flag.
    DragVo(F.Week, F.SpanCentre(Item), F.CellCentre(F.Week->DayColumn(0, 2), F.Week->AllDayRowIndex()));
    EXPECT_TRUE(Item->AllDay());
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 9));
    EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 10));
    EXPECT_EQ(F.Week->SpanOfItem(Item)->TimeOrientation(), toHorizontalVo);
    // An all-day item taken into the time rows of an earlier day lasts one hour from its new start.
    TPlannerDataItemVo* Day = F.Data.Fetch(QStringLiteral("d"), At(2015, 1, 15, 9), At(2015, 1, 15, 17));
    Day->SetAllDay(true);
    // Rows of half an hour from midnight put 11:00 at 22 rows below the first data row.
    const int Row11 = F.Week->DataRowsOffset() + 22;
    DragVo(F.Week, F.SpanCentre(Day), F.CellCentre(F.Week->DayColumn(0, 1), Row11));
    EXPECT_FALSE(Day->AllDay());
    EXPECT_EQ(Day->StartTime(), At(2015, 1, 13, 11));
    // The item ran from 09:00 to 17:00 before, but those eight hours are not carried over into the
    // time rows.
    EXPECT_EQ(Day->EndTime(), At(2015, 1, 13, 12));
    // Along the all-day row an all-day item moves by whole days, keeping its times.
    TPlannerDataItemVo* Trip = F.Data.Fetch(QStringLiteral("t"), At(2015, 1, 12, 9), At(2015, 1, 12, 17));
    Trip->SetAllDay(true);
    const QPoint Bar = F.SpanCentre(Trip);
    // Two column widths to the right are two days, from the 12th to the 14th. Measuring in columns
    // keeps the test independent of the width of the view.
    DragVo(F.Week, Bar, Bar + QPoint(F.Week->ColWidths(F.Week->DayColumn(0, 1)) * 2, 0));
    EXPECT_EQ(Trip->StartTime(), At(2015, 1, 14, 9));
    EXPECT_EQ(Trip->EndTime(), At(2015, 1, 14, 17));
}

TEST(PlannerInteraction, PermissionsAndTheVetoKeepItemsAsTheyAre)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("v"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    int Asked = 0;
    F.Control->OnCheckPlannerItemInteractiveChanging = [&](TPlannerControlVo*, TCustomPlannerViewVo*,
                                                           TPlannerDataItemVo*, TPlannerDataItemVo* New, bool& Allow,
                                                           QString&) {
        ++Asked;
        // The handler sees the candidate before it is taken. 09:30 lies before the limit of 09:45
        // and passes, 10:30 does not, and a refusal keeps the candidate before it.
        Allow = New->StartTime() < At(2015, 1, 14, 9, 45); // half an hour later at most
    };
    const QPoint From = F.SpanCentre(Item);
    // The events are sent one by one so that the number of candidates is known: one for each of
    // the two moves. The release at the same place must not ask a third time.
    SendMouseVo(F.Week, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    SendMouseVo(F.Week, QEvent::MouseMove, From + QPoint(0, 20), Qt::NoButton, Qt::LeftButton); // 09:30: allowed
    SendMouseVo(F.Week, QEvent::MouseMove, From + QPoint(0, 60), Qt::NoButton, Qt::LeftButton); // 10:30: refused
    SendMouseVo(F.Week, QEvent::MouseButtonRelease, From + QPoint(0, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 9, 30)); // the last allowed candidate
    const std::size_t Written = F.Data.Calls.size();
    // The change permission is the one left out, so this drag must neither move the item nor write
    // anything.
    F.Control->SetAllowedOperations({paoAppendPlanItemVo, paoDeletePlanItemVo});
    DragVo(F.Week, F.SpanCentre(Item), F.SpanCentre(Item) + QPoint(0, 40));
    Item->SetReadOnly(true); // written back too
    // Changing is allowed again, which leaves the item's own read-only flag as the only thing that
    // can stop the next drag.
    F.Control->SetAllowedOperations({paoAppendPlanItemVo, paoChangePlanItemVo, paoDeletePlanItemVo});
    DragVo(F.Week, F.SpanCentre(Item), F.SpanCentre(Item) + QPoint(0, 40));
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 9, 30));
    // The one extra call is the read-only flag being written back. Neither of the two drags added
    // any.
    EXPECT_EQ(F.Data.Calls.size(), Written + 1);
}

TEST(PlannerInteraction, DeleteAsksWhenAllowedAndDeletesWhenConfirmed)
{
    // The first two rows differ only in the answer. In the last two, a read-only item or a missing
    // permission has to stop the deletion before the question is asked, even though the answer
    // would be yes.
    struct Case
    {
        bool ReadOnly, Allowed, Answer;
        int Asked;
        bool Deleted;
    } const Cases[] = {
        {false, true, true, 1, true},
        {false, true, false, 1, false},
        {true, true, true, 0, false},
        {false, false, true, 0, false},
    };
    for (const Case& C : Cases) {
        TPlannerFixtureVo F;
        // The view that counts questions takes the place of the fixture's own week view, so this
        // test goes through View and not F.Week.
        auto* View = F.Control->CreatePlannerGrid<TConfirmingWeekViewVo>();
        View->SetFirstWeekDayNum(2);
        F.Control->SetActivePlannerView(View);
        View->Answer = C.Answer;
        TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("x"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
        Item->MergeUpdates();
        QPointer<TPlannerDataItemVo> Watch(Item);
        // The Delete key acts on the selected item, so the item has to be selected first.
        Click(View, View->SpanOfItem(Item)->ClientRect().center());
        ASSERT_EQ(View->SelectedPlanItem(), Item);
        if (C.ReadOnly) {
            Item->SetReadOnly(true);
            // Setting the flag is itself written back as a modification. Clearing the calls leaves
            // only what the key press causes.
            F.Data.Calls.clear();
        }
        if (!C.Allowed)
            F.Control->SetAllowedOperations({paoAppendPlanItemVo, paoChangePlanItemVo});
        SendKeyVo(View, Qt::Key_Delete);
        EXPECT_EQ(View->Asked, C.Asked);
        // When the deletion went through, Item dangles, so from here on only Watch tells about it.
        EXPECT_EQ(Watch.isNull(), C.Deleted);
        const Calls Expected = C.Deleted ? Calls{{usDeleted, QStringLiteral("x")}} : Calls{};
        EXPECT_EQ(F.Data.Calls, Expected);
        EXPECT_EQ(View->SpanItemsCount(), C.Deleted ? 0 : 1);
    }
}

TEST(PlannerInteraction, TheKeyboardMovesASelectedItem)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("k"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    Click(F.Week, F.SpanCentre(Item));
    // F2 starts a move of the selected item, and the arrow keys then shift the candidate as
    // dragging would.
    SendKeyVo(F.Week, Qt::Key_F2);
    EXPECT_EQ(F.Week->PlannerState(), psSpanTestMovingVo);
    SendKeyVo(F.Week, Qt::Key_Down);
    SendKeyVo(F.Week, Qt::Key_Down);
    SendKeyVo(F.Week, Qt::Key_Right);
    // Two rows down make 09:00 into 10:00. The step to the right changes the day, which this hint
    // does not show.
    EXPECT_EQ(F.Week->MoveHintText(), QStringLiteral("10:00 - 11:00"));
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 9)); // nothing changes before the move ends
    SendKeyVo(F.Week, Qt::Key_Return);
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 15, 10));
    // Three arrow keys lead to one modification, written when Return ends the move.
    EXPECT_EQ(F.Data.Calls.size(), 1u);
    // Escape drops a move.
    SendKeyVo(F.Week, Qt::Key_F2);
    SendKeyVo(F.Week, Qt::Key_Down);
    SendKeyVo(F.Week, Qt::Key_Escape);
    EXPECT_EQ(F.Week->PlannerState(), psNormalVo);
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 15, 10));
    // The count is still that of the first move, so the dropped one wrote nothing.
    EXPECT_EQ(F.Data.Calls.size(), 1u);
}

TEST(PlannerInteraction, EventBoxesOfferTheNearestItems)
{
    TPlannerFixtureVo F;
    // Inserted out of order; one starts exactly when the shown week ends.
    F.Data.Fetch(QStringLiteral("later"), At(2015, 2, 20, 9), At(2015, 2, 20, 10));
    // The shown week runs from 12 January up to but not including midnight of the 19th. An item
    // starting at that very moment is therefore not shown and is the next event.
    TPlannerDataItemVo* AtEnd = F.Data.Fetch(QStringLiteral("at end"), At(2015, 1, 19), At(2015, 1, 19, 1));
    TPlannerDataItemVo* Before = F.Data.Fetch(QStringLiteral("before"), At(2015, 1, 10, 9), At(2015, 1, 10, 10));
    F.Data.Fetch(QStringLiteral("earlier"), At(2015, 1, 1, 9), At(2015, 1, 1, 10));
    ASSERT_EQ(F.Week->SpanItemsCount(), 0);
    TPlannerInGridControlVo* Next = F.Week->GridControl(pgctNextEventVo);
    TPlannerInGridControlVo* Prior = F.Week->GridControl(pgctPriorEventVo);
    EXPECT_TRUE(Next->Visible());
    // The nearest item in time is offered, although the one in February was fetched first.
    EXPECT_EQ(Next->TargetItem(), AtEnd);
    EXPECT_EQ(Prior->TargetItem(), Before);
    EXPECT_EQ(Next->Caption(), QStringLiteral("Next event"));
    Click(F.Week, Next->ClientRect().center());
    // The click moves the view to the week of the target, where the item is now shown.
    EXPECT_EQ(F.Week->StartDate(), At(2015, 1, 19));
    EXPECT_EQ(F.Week->SpanItemsCount(), 1);
    // The box is hidden now that the week has an item, although another one still lies ahead in
    // February.
    EXPECT_FALSE(Next->Visible());
}

TEST(PlannerInteraction, ItemsAndSourcesThatGoDuringAChangeLeaveNothingBehind)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("gone"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    const QPoint From = F.SpanCentre(Item);
    SendMouseVo(F.Week, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    SendMouseVo(F.Week, QEvent::MouseMove, From + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    // Without a drag really under way the deletion below would prove nothing.
    ASSERT_EQ(F.Week->PlannerState(), psSpanMovingVo);
    F.Data.Source->DeleteItem(Item);
    EXPECT_EQ(F.Week->PlannerState(), psNormalVo);
    EXPECT_EQ(F.Week->ChangingItem(), nullptr);
    EXPECT_EQ(F.Week->SpanItemsCount(), 0);
    // The button is still held as far as the view knows. The rest of the gesture must find no item
    // to change and must not start a new move.
    SendMouseVo(F.Week, QEvent::MouseMove, From + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    SendMouseVo(F.Week, QEvent::MouseButtonRelease, From + QPoint(0, 40), Qt::LeftButton, Qt::NoButton);
    // The interrupted drag left no modification, only the deletion.
    EXPECT_EQ(F.Data.Calls, (Calls{{usDeleted, QStringLiteral("gone")}}));
    // An item that goes under its pop-up, or in a dialog, is not touched afterwards.
    TPlannerDataItemVo* Popped = F.Data.Fetch(QStringLiteral("p"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    // The handler deletes the very item the pop-up was raised for, while the view is still
    // handling the event. The view must not rely on its item pointer once the handler returns.
    F.Control->OnPlannerSpanItemContextPopup = [&](TPlannerControlVo*, TCustomPlannerViewVo*, TPlannerDataItemVo* I,
                                                   QPoint, bool&) { F.Data.Source->DeleteItemNoApplyUpdates(I); };
    QContextMenuEvent Menu(QContextMenuEvent::Mouse, F.SpanCentre(Popped), F.Week->mapToGlobal(F.SpanCentre(Popped)));
    QApplication::sendEvent(F.Week, &Menu);
    EXPECT_EQ(F.Data.Source->Count(), 0);
    TPlannerDataItemVo* Edited = F.Data.Fetch(QStringLiteral("e"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    F.Control->OnShowPlanItemDialog = [&](TPlannerControlVo*, TCustomPlannerViewVo*, TPlannerDataItemVo* I, bool) {
        F.Data.Source->DeleteItemNoApplyUpdates(I);
        // The dialog reports success for an item it has just deleted, so the view may not go on to
        // use the item on the strength of the result.
        return true;
    };
    SendMouseVo(F.Week, QEvent::MouseButtonDblClick, F.SpanCentre(Edited), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(F.Data.Source->Count(), 0);
    // The source goes while its items are shown.
    F.Data.Fetch(QStringLiteral("shown"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    // Selecting an item first gives the view a selection that it has to drop when the source goes.
    Click(F.Week, F.SpanCentre(F.Data.Source->Items(0)));
    F.Data.Source.reset();
    EXPECT_EQ(F.Control->PlannerDataSource(), nullptr);
    EXPECT_EQ(F.Week->SpanItemsCount(), 0);
    EXPECT_EQ(F.Week->SelectedPlanItem(), nullptr);
    QImage Image(F.Control->size(), QImage::Format_ARGB32);
    // No pixel is compared. Painting has to get through without reaching for items that went with
    // the source.
    F.Control->render(&Image);
}

TEST(PlannerInteraction, DraggingAtTheEdgeSlidesOnAPracticalTimer)
{
    // The clock is set up before the fixture, so the timers of the view run on it from the start,
    // and it is destroyed after them.
    TTestClockVo Clock(At(2015, 1, 14, 12));
    // A whole day takes 48 rows of 20 pixels, or 960. At a height of 400 the grid therefore has
    // room to slide.
    TPlannerFixtureVo F(QSize(800, 400));
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("slide"), At(2015, 1, 14, 1), At(2015, 1, 14, 2));
    const QPoint From = F.SpanCentre(Item);
    SendMouseVo(F.Week, QEvent::MouseButtonPress, From, Qt::LeftButton, Qt::LeftButton);
    // Five pixels from the bottom is close enough to the edge to start the sliding while the
    // button stays down.
    SendMouseVo(F.Week, QEvent::MouseMove, QPoint(From.x(), F.Week->height() - 5), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(F.Week->SlidingTimerActive());
    EXPECT_EQ(F.Week->SlidingTimerInterval(), TCustomPlannerViewVo::SpanMoveSlidingInterval);
    EXPECT_GE(F.Week->SlidingTimerInterval(), 10);
    // The position and the candidate are read before the clock advances, since the timer changes
    // both.
    const std::int64_t Top = F.Week->TopPos();
    const TDateTime Candidate = F.Week->DragCopy()->StartTime();
    // Advancing by exactly one interval makes the timer due without any real waiting.
    Clock.Advance(TCustomPlannerViewVo::SpanMoveSlidingInterval);
    EXPECT_GT(F.Week->TopPos(), Top);
    EXPECT_GT(F.Week->DragCopy()->StartTime(), Candidate); // the item keeps following the pointer
    // The release comes at y 200, well away from the edge, and has to stop the timer as it ends
    // the drag.
    SendMouseVo(F.Week, QEvent::MouseButtonRelease, QPoint(From.x(), 200), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(F.Week->SlidingTimerActive());
}

TEST(PlannerInteraction, SpansArePaintedOverTheirCells)
{
    TPlannerFixtureVo F;
    // A solid fill makes the sampled pixel exactly the item's colour. A blended fill would fail
    // the comparison with pure red.
    F.Control->TimeSpanParams()->SetFillStyle(psfsSolidVo);
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("red"), At(2015, 1, 14, 9), At(2015, 1, 14, 11));
    Item->SetFillColor(clRed);
    QImage Image(F.Control->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so a stray value could otherwise decide the result
    // where nothing was painted.
    Image.fill(Qt::white);
    F.Control->render(&Image);
    const QRect R = F.Week->SpanOfItem(Item)->ClientRect();
    // Three pixels in from the lower left corner keeps the sample off the edge of the span.
    EXPECT_EQ(QColor(Image.pixel(R.left() + 3, R.bottom() - 3)), QColor(Qt::red));
    // Outside the span the cell keeps its own colour.
    EXPECT_NE(QColor(Image.pixel(R.left() - 4, R.center().y())), QColor(Qt::red));
}

TEST(PlannerInteraction, RightToLeftMirrorsWhereItemsAreTaken)
{
    TPlannerFixtureVo F;
    F.Control->setLayoutDirection(Qt::RightToLeft);
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("rtl"), At(2015, 1, 14, 9), At(2015, 1, 14, 10));
    const QPoint Logical = F.SpanCentre(Item);
    // Spans are laid out in logical coordinates, while mouse events arrive in widget coordinates.
    // The mirrored x is therefore where the user really sees the item.
    const QPoint Widget(F.Week->MirrorX(Logical.x()), Logical.y());
    // Wednesday is the third of seven days and lies left of the middle before mirroring.
    EXPECT_GT(Widget.x(), F.Week->width() / 2); // Wednesday lies right of the middle
    // One day column to the left on screen is one day later.
    DragVo(F.Week, Widget, Widget + QPoint(-F.Week->ColWidths(F.Week->DayColumn(0, 3)), 40));
    // The day comes from the mirrored column, the 14th to the 15th. The time is not mirrored: 40
    // pixels down are still one hour later.
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 15, 10));
}

TEST(PlannerInteraction, SpanHintsTellTheTimesAndCanBeReplaced)
{
    TPlannerFixtureVo F;
    TPlannerDataItemVo* Item = F.Data.Fetch(QStringLiteral("Review"), At(2015, 1, 14, 9), At(2015, 1, 14, 10, 30));
    Item->SetBody(QStringLiteral("Room 2"));
    TSpanItemHintShowParamsVo Params;
    F.Control->DefaultFillSpanItemHintShowParams(F.Week, F.Week->SpanOfItem(Item), Params);
    // An item within one day shows only its times, followed by the title, with the body on a line
    // of its own.
    EXPECT_EQ(Params.HintText, QStringLiteral("9:00 - 10:30 Review\nRoom 2"));
    TPlannerDataItemVo* Night = F.Data.Fetch(QStringLiteral("Night"), At(2015, 1, 14, 23), At(2015, 1, 15, 1));
    F.Control->DefaultFillSpanItemHintShowParams(F.Week, F.Week->SpanOfItem(Night), Params);
    // This item passes midnight, so both ends carry their date. It has no body, so no second line
    // follows, and nothing of the earlier text remains in the reused Params.
    EXPECT_EQ(Params.HintText, QStringLiteral("14.Jan 23:00 - 15.Jan 1:00 Night"));
    int Asked = 0;
    F.Week->OnSpanItemHintShow = [&](TCustomPlannerViewVo*, TTimeSpanDisplayItemVo* Span, TSpanItemHintShowParamsVo& P,
                                     bool& Processed) {
        ++Asked;
        EXPECT_EQ(Span->PlanItem(), Item);
        P.HintText = QStringLiteral("custom");
        // Processed tells the view that the handler has filled in the parameters itself.
        Processed = true;
    };
    const QPoint Where = F.SpanCentre(Item);
    // A tooltip event carries the position both in the view and on the screen. It is sent
    // directly, so the test does not wait for the hover delay.
    QHelpEvent Help(QEvent::ToolTip, Where, F.Week->mapToGlobal(Where));
    QApplication::sendEvent(F.Week, &Help);
    EXPECT_EQ(Asked, 1);
}
