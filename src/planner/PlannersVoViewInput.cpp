/*
 * TCustomPlannerViewVo input: selecting items and time ranges, moving and sizing items by mouse
 * and keyboard (through a temporary copy that only an allowed candidate changes), sliding at the
 * edges while dragging, deleting, the item dialogs, pop-up menus and span hints. Every handler
 * runs inside the grid core's guard, so an error (a refused write-back) is reported and the view
 * goes back to its normal state.
 */
#include "planner/PlannersVo.h"

#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/SysUtils.h"
#include "settings/VorlaneLangConsts.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QToolTip>
#include <cstdlib>

namespace vorlane {

namespace {

// Depth in pixels of the zones along a span's edges where a press sizes it instead of moving it.
// For a span from y 100 to 139, the top zone is 100 to 104 and the bottom zone 135 to 139.
constexpr int TopBottomZone = 5;
constexpr int LeftRightZone = 8;
constexpr int MoveThresholdX = 5; // a move starts beyond this many pixels across
constexpr int MoveThresholdY = 6; // or at this many down or up

// Compares only the times, the all-day flag and the resource. A difference in title or body does
// not count as a change here. Both pointers must be valid.
bool SameValues(const TPlannerDataItemVo* A, const TPlannerDataItemVo* B)
{
    return A->StartTime() == B->StartTime() && A->EndTime() == B->EndTime() && A->AllDay() == B->AllDay()
           && A->Resource() == B->Resource() && A->ResourceID() == B->ResourceID();
}

// True in the states that work on a copy of an item. ValidateItemReferences makes the same test,
// so a new state without an item has to be excluded in both places.
bool IsChangeState(TPlannerStateVo State)
{
    return State != psNormalVo && State != psCellsRangeSelectionVo;
}

} // namespace

// --- Hit tests --------------------------------------------------------------------------------

TPlannerStateVo TCustomPlannerViewVo::SizingStateAt(const TTimeSpanDisplayItemVo* Span, QPoint Pos) const
{
    const QRect R = Span->ClientRect();
    // An edge that may not be sized falls through to the next test. Where zones overlap the first
    // match wins: in a span 6 pixels high, the top zone takes the first 5 and leaves only the last
    // one to the bottom zone. psNormalVo means that no edge was hit.
    const TSpanInteractiveChange Allowed = Span->AllowedInteractiveChanges();
    // Logical coordinates: the left edge is always the start of a horizontal span.
    if (Allowed.Contains(sichSpanTopSizingVo) && Pos.y() < R.top() + TopBottomZone)
        return psSpanTopSizingVo;
    if (Allowed.Contains(sichSpanButtomSizingVo) && Pos.y() > R.bottom() - TopBottomZone)
        return psSpanButtomSizingVo;
    if (Allowed.Contains(sichSpanLeftSizingVo) && Pos.x() < R.left() + LeftRightZone)
        return psSpanLeftSizingVo;
    if (Allowed.Contains(sichSpanRightSizingVo) && Pos.x() > R.right() - LeftRightZone)
        return psSpanRightSizingVo;
    return psNormalVo;
}

void TCustomPlannerViewVo::UpdateCursor(QPoint Pos)
{
    const TTimeSpanDisplayItemVo* Span = SpanItemAt(Pos);
    // The item of a span found by SpanItemAt is never null, so it can be used directly. A
    // read-only item keeps the normal cursor.
    const TPlannerStateVo State = Span && !Span->PlanItem()->ReadOnly() ? SizingStateAt(Span, Pos) : psNormalVo;
    switch (State) {
    case psSpanTopSizingVo:
    case psSpanButtomSizingVo: setCursor(Qt::SizeVerCursor); break;
    case psSpanLeftSizingVo:
    case psSpanRightSizingVo: setCursor(Qt::SizeHorCursor); break;
    default: unsetCursor(); break;
    }
}

// --- The change of an item --------------------------------------------------------------------

void TCustomPlannerViewVo::StartChange(TTimeSpanDisplayItemVo* Span, TPlannerStateVo State, QPoint Pos)
{
    TPlannerDataItemVo* Item = Span->PlanItem();
    TPlannerDataSourceVo* Source = PlannerDataSource();
    // A source can only come from a control, so FPlannerControl needs no test of its own. On
    // refusal nothing has been set yet and the view stays in its former state, so callers cannot
    // take it for granted that a change has begun.
    if (!Item || !Source || Item->ReadOnly()
        || !FPlannerControl->CheckPlannerItemChangeOperation(this, Item, paoChangePlanItemVo))
        return;
    // Three items take part. The real one is left alone until FinishChange, FDummyPlanItem holds
    // the last accepted values and is what the view shows, and FDummyCheckPlanItem is scratch
    // space for the next candidate.
    FDummyPlanItemFor = Item;
    FDummyPlanItem.reset(Source->CreateTmpPlannerItem());
    FDummyPlanItem->AssignProperties(Item);
    FDummyCheckPlanItem.reset(Source->CreateTmpPlannerItem());
    FInitedInAllDaysArea = Span->TimeOrientation() == toHorizontalVo;
    // Everything needed from Span is read before RebuildPlannerView, which frees it together with
    // the other spans. The offset records where inside the span it was grabbed.
    const QRect R = Span->ClientRect();
    FPressOffset = Pos - R.topLeft();
    FPressCell = MouseCoord(MirrorX(Pos.x()), Pos.y());
    FPlannerState = State;
    FLastMousePos = Pos;
    // The state and the copy must be in place by now, because this rebuild replaces the item's
    // span with that of the copy.
    RebuildPlannerView();
    ShowMoveHint();
}

void TCustomPlannerViewVo::OfferCandidate(const std::function<bool(TPlannerDataItemVo*)>& Fill)
{
    // Mouse and keyboard changes both pass through here. Fill edits a candidate that starts from
    // the last accepted values, and returning false means there is nothing to try.
    TPlannerDataItemVo* Item = FDummyPlanItemFor.data();
    if (!Item || !FDummyPlanItem || !FDummyCheckPlanItem)
        return;
    TPlannerDataItemVo* Candidate = FDummyCheckPlanItem.get();
    Candidate->AssignProperties(FDummyPlanItem.get());
    // A candidate equal to the copy stops here, so small mouse moves within one cell cause neither
    // a check nor a rebuild.
    if (!Fill(Candidate) || SameValues(Candidate, FDummyPlanItem.get()))
        return;
    QString ErrorText;
    if (!FPlannerControl->CheckPlannerItemInteractiveChanging(this, Item, ErrorText, Candidate))
        return; // refused: the copy keeps its values
    // Only an accepted candidate reaches the copy. If the copy stands at 9:00 and 9:30 is refused,
    // it stays at 9:00, and the next candidate starts from there again.
    FDummyPlanItem->AssignProperties(Candidate);
    RebuildPlannerView();
}

void TCustomPlannerViewVo::UpdateChange(QPoint Pos)
{
    // The position is kept because SlideStep repeats the change with it while the mouse stands
    // still.
    FLastMousePos = Pos;
    OfferCandidate([&](TPlannerDataItemVo* Candidate) { return MakeChangeCandidate(Pos, Candidate); });
    UpdateSliding(Pos);
    ShowMoveHint();
}

void TCustomPlannerViewVo::EndChangeState()
{
    // Ends the state without writing anything to the item and without a rebuild, so the callers
    // that go on showing the view must rebuild it. It also does no harm when no change is going
    // on.
    FPlannerState = psNormalVo;
    FDummyPlanItem.reset();
    FDummyCheckPlanItem.reset();
    FDummyPlanItemFor = nullptr;
    FPendingMoveItem = nullptr;
    FSpanMoveSlidingTimer->Stop();
    FSlideDirection = 0;
    FMoveHintWindow->hide();
    FMoveHintText.clear();
    unsetCursor();
}

void TCustomPlannerViewVo::CancelChange()
{
    // The real item was never touched, so dropping the copy and rebuilding is enough to bring the
    // old picture back.
    EndChangeState();
    RebuildPlannerView();
}

void TCustomPlannerViewVo::FinishChange()
{
    // The guarded pointer notices if the item is deleted during the update. The values are moved
    // out first because EndChangeState would free them, and the state ends before the write so
    // that a failure cannot leave the view in the middle of a change.
    QPointer<TPlannerDataItemVo> Item = FDummyPlanItemFor;
    std::unique_ptr<TPlannerDataItemVo> Values = std::move(FDummyPlanItem);
    EndChangeState();
    try {
        if (Item && Values && !SameValues(Item, Values.get())) {
            // The old values must be saved before UpdateItemFrom overwrites them, since the
            // control gets them with the notice that the item has changed.
            std::unique_ptr<TPlannerDataItemVo> Old(PlannerDataSource()->CreateTmpPlannerItem());
            Old->AssignProperties(Item);
            FPlannerControl->UpdateItemFrom(Item, Values.get(), false);
            // The update may have deleted the item, so it is tested again before the control is
            // told.
            if (Item)
                FPlannerControl->PlannerItemInteractiveChanged(this, Item, Old.get());
        }
    } catch (...) {
        // The copy is already gone, so this rebuild shows the item with the values it really has.
        // The error then goes on to the guard, which reports it.
        RebuildPlannerView();
        throw;
    }
    RebuildPlannerView();
}

QString TCustomPlannerViewVo::SpanTimesText(TDateTime Start, TDateTime End, bool InsideDay) const
{
    // Within one day the times are enough, as in "9:05 - 10:30". Otherwise each side gets its day
    // and month as well.
    const QString Format = InsideDay ? QStringLiteral("h:nn") : QStringLiteral("dd.mmm h:nn");
    return FormatDateTime(Format, Start) + QStringLiteral(" - ") + FormatDateTime(Format, End);
}

void TCustomPlannerViewVo::ShowMoveHint()
{
    // Without a copy there is no change to describe. This also makes the call harmless after a
    // change was refused or has just ended. The text is stored even if the view is not visible.
    if (!FDummyPlanItem)
        return;
    FMoveHintText = SpanTimesText(FDummyPlanItem->StartTime(), FDummyPlanItem->EndTime(), FDummyPlanItem->InsideDay());
    if (isVisible())
        FMoveHintWindow->ShowHint(FMoveHintText, mapToGlobal(QPoint(MirrorX(FLastMousePos.x()), FLastMousePos.y())));
}

// --- Sliding at the edges ---------------------------------------------------------------------

bool TCustomPlannerViewVo::SlidingTimerActive() const
{
    return FSpanMoveSlidingTimer->IsActive();
}

int TCustomPlannerViewVo::SlidingTimerInterval() const
{
    // 0 means that no sliding is going on.
    return FSpanMoveSlidingTimer->IsActive() ? FSpanMoveSlidingTimer->Interval() : 0;
}

void TCustomPlannerViewVo::UpdateSliding(QPoint Pos)
{
    TGridAxisDataVo* V = VertAxis();
    TGridAxisDataVo* H = HorzAxis();
    // The zones are two time rows deep. With rows of 20 pixels and a top boundary of 50, a y below
    // 70 slides two rows per tick, and 70 to 89 slides one.
    const int Zone = 2 * TimeRowHeight();
    const int Top = V->FixedBoundary();
    const int Bottom = std::min(V->ContraStart(), V->GridClientStop());
    const int Left = H->FixedBoundary();
    const int Right = std::min(H->ContraStart(), H->GridClientStop());
    // The vertical edges are tested first, so in a corner the view slides up or down while it
    // still can, and sideways only after that. An edge with nothing more to scroll to is passed
    // over.
    FSlideDirection = 0;
    // The nearer the edge, the faster: one row per tick in the outer half, two in the inner.
    if (Pos.y() < Top + Zone && TopPos() > 0) {
        FSlideDirection = -1;
        FSlideVertical = true;
        FSpanMoveSlidingSpeed = Pos.y() < Top + Zone / 2 ? 2 : 1;
    } else if (Pos.y() > Bottom - Zone && TopPos() < V->MaxRolStartVisPos()) {
        FSlideDirection = 1;
        FSlideVertical = true;
        FSpanMoveSlidingSpeed = Pos.y() > Bottom - Zone / 2 ? 2 : 1;
    } else if (Pos.x() < Left + Zone && LeftPos() > 0) {
        FSlideDirection = -1;
        FSlideVertical = false;
        FSpanMoveSlidingSpeed = 1;
    } else if (Pos.x() > Right - Zone && LeftPos() < H->MaxRolStartVisPos()) {
        FSlideDirection = 1;
        FSlideVertical = false;
        FSpanMoveSlidingSpeed = 1;
    }
    // A running timer is left alone. Starting it again on every mouse move would keep putting off
    // the next tick for as long as the mouse moves.
    if (FSlideDirection == 0)
        FSpanMoveSlidingTimer->Stop();
    else if (!FSpanMoveSlidingTimer->IsActive())
        FSpanMoveSlidingTimer->Start(SpanMoveSlidingInterval);
}

void TCustomPlannerViewVo::SlideStep()
{
    // A tick can arrive when no change is active, for instance after StartChange was refused, and
    // must then stop the timer instead of scrolling.
    if (!IsChangeState(FPlannerState) || FSlideDirection == 0) {
        FSpanMoveSlidingTimer->Stop();
        return;
    }
    TGridAxisDataVo* Axis = FSlideVertical ? VertAxis() : HorzAxis();
    const std::int64_t Before = Axis->RolStartVisPos();
    const int Target = std::max(0, Axis->RolStartVisCel() + FSlideDirection * FSpanMoveSlidingSpeed);
    Axis->SafeSetRolStartVisCel(Target, sstByCellVo);
    UpdateScrollBars();
    // If the position has not moved, the end is reached and further ticks would do nothing.
    if (Axis->RolStartVisPos() == Before) {
        FSpanMoveSlidingTimer->Stop();
        return;
    }
    // The mouse has not moved but the cells beneath it have, so the same position now gives a new
    // candidate and the item travels along with the scrolling.
    UpdateChange(FLastMousePos);
}

// --- Mouse ------------------------------------------------------------------------------------

bool TCustomPlannerViewVo::HandleGridControlClick(QPoint Pos)
{
    for (const auto& Control : FGridControls) {
        if (!Control->Visible() || !Control->ClientRect().contains(Pos))
            continue;
        // A disabled box still takes the click, so that it does not reach the cell behind the box.
        // The jump goes through the control, to the start of the target item.
        if (Control->Enabled() && Control->TargetItem())
            FPlannerControl->SetCurrentTime(Control->TargetItem()->StartTime());
        return true;
    }
    return false;
}

void TCustomPlannerViewVo::ItemDialog(TTimeSpanDisplayItemVo* Span)
{
    // Whether a dialog opens depends on the time span parameters; the caller has already selected
    // the item either way.
    QPointer<TPlannerDataItemVo> Item = Span->PlanItem();
    if (Item && FPlannerControl->TimeSpanParams()->DblClickOpenEventEditor())
        FPlannerControl->ShowModifyPlanItemDialog(Item);
}

void TCustomPlannerViewVo::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick)
{
    if (!FPlannerControl) {
        TCustomSpreadGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
        return;
    }
    // The order of the tests decides who gets the press: a double click first, then the end of a
    // keyboard move, the navigation boxes, an item, and last the cells.
    TTimeSpanDisplayItemVo* Span = SpanItemAt(Pos);
    if (DoubleClick) {
        // The first press of the double click may have prepared a move. Without this, the next
        // mouse move could start dragging the item.
        FPendingMoveItem = nullptr;
        if (Span) {
            SetSelectedPlanItem(Span->PlanItem());
            ItemDialog(Span);
            return;
        }
        // The grid handles the double click first, so the cursor can be on the cell before the
        // dialog for a new item opens. An OnDblClick handler takes the place of that dialog.
        TCustomSpreadGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
        const TGridCoord Cell = MouseCoord(MirrorX(Pos.x()), Pos.y());
        if (!OnDblClick && IsTimeDataCell(Cell.X, Cell.Y))
            FPlannerControl->ShowNewPlanItemDialog();
        return;
    }
    if (FPlannerState == psSpanTestMovingVo) {
        // A click anywhere ends a keyboard move. The clicked place is offered as the last
        // candidate, and if it is refused the item goes to the last accepted place.
        UpdateChange(Pos);
        FinishChange();
        return;
    }
    if (HandleGridControlClick(Pos))
        return;
    if (Span) {
        if (!hasFocus() && CanFocus())
            setFocus(Qt::MouseFocusReason);
        TPlannerDataItemVo* Item = Span->PlanItem();
        // Selection comes before the permission checks, so an item that may not be changed can
        // still be selected.
        SetSelectedPlanItem(Item);
        if (Item->ReadOnly() || !FPlannerControl->CheckPlannerItemChangeOperation(this, Item, paoChangePlanItemVo))
            return;
        const TPlannerStateVo State = SizingStateAt(Span, Pos);
        // Sizing begins at once with the press. A move is only noted, because the press may turn
        // out to be a plain click; MouseMove starts it once the threshold is passed.
        if (State != psNormalVo) {
            StartChange(Span, State, Pos);
        } else if (Span->AllowedInteractiveChanges().Contains(sichSpanMovingVo)) {
            FPendingMoveItem = Item;
            FMouseDownPos = Pos;
        }
        return;
    }
    SetSelectedPlanItem(nullptr);
    TCustomSpreadGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
    // The view follows the grid's state after the press, so range selection begins only if the
    // grid really started selecting.
    if (GridState() == gsSelectingVo)
        FPlannerState = psCellsRangeSelectionVo;
    UpdateSelectedRange();
}

void TCustomPlannerViewVo::MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos)
{
    if (FPendingMoveItem && FPlannerState == psNormalVo) {
        const QPoint D = Pos - FMouseDownPos;
        // A shift of 5 pixels in both directions still counts as a click, while 6 in either
        // direction starts the move.
        if (std::abs(D.x()) <= MoveThresholdX && std::abs(D.y()) < MoveThresholdY)
            return;
        // The item is remembered rather than its span, because a rebuild between press and move
        // frees the spans. If the item no longer has a span, the move is dropped.
        TTimeSpanDisplayItemVo* Span = SpanOfItem(FPendingMoveItem);
        FPendingMoveItem = nullptr;
        if (Span) {
            // The change starts from the press position, so the span is held at the point where it
            // was grabbed. The distance covered since then is applied by the UpdateChange that
            // follows.
            StartChange(Span, psSpanMovingVo, FMouseDownPos);
            UpdateChange(Pos);
        }
        return;
    }
    if (IsChangeState(FPlannerState)) {
        UpdateChange(Pos);
        return;
    }
    TCustomSpreadGridVo::MouseMove(Shift, Pos);
    if (GridState() == gsSelectingVo)
        UpdateSelectedRange();
    else
        UpdateCursor(Pos);
}

void TCustomPlannerViewVo::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    // A press that never passed the threshold ends here as a plain selection.
    FPendingMoveItem = nullptr;
    if (FPlannerState == psSpanTestMovingVo)
        return; // a keyboard move ends with a click or Enter
    if (IsChangeState(FPlannerState)) {
        FinishChange();
        return;
    }
    TCustomSpreadGridVo::MouseUp(Button, Shift, Pos);
    // The grid finishes its own selection first; then the range state ends and the final range is
    // taken over.
    FPlannerState = psNormalVo;
    UpdateSelectedRange();
}

void TCustomPlannerViewVo::RestoreStateAfterError()
{
    TCustomSpreadGridVo::RestoreStateAfterError();
    // The copy has to go before the rebuild below, or the view would still show the failed values
    // instead of the item.
    EndChangeState();
    // The view shows the data as it is now; a second failure here must not hide the first.
    try {
        RebuildPlannerView();
    } catch (...) {
    }
}

void TCustomPlannerViewVo::TopLeftChanged()
{
    TCustomSpreadGridVo::TopLeftChanged();
    // The boxes are placed from the axis positions, which scrolling can change.
    UpdateGridControls();
}

// --- Keyboard ---------------------------------------------------------------------------------

bool TCustomPlannerViewVo::ConfirmDeletePlanItem(TPlannerDataItemVo*)
{
    // Cancel is the default button, so pressing Enter alone deletes nothing.
    return QMessageBox::question(this, QGuiApplication::applicationDisplayName(),
                                 LibraryTexts()->PlannerDeletePlanItemVo(), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void TCustomPlannerViewVo::DeletePrompt()
{
    // The question runs its own event loop, during which the item can be deleted, so it is held by
    // a guarded pointer. Permission is checked before the user is asked.
    QPointer<TPlannerDataItemVo> Item = SelectedPlanItem();
    TPlannerDataSourceVo* Source = PlannerDataSource();
    if (!Item || !Source || !FPlannerControl->CheckPlannerItemChangeOperation(this, Item, paoDeletePlanItemVo))
        return;
    const bool Confirmed = ConfirmDeletePlanItem(Item);
    // While the question was open, the item may have gone or left the list, or the control may
    // have got another source. In each of these cases nothing is deleted.
    if (Confirmed && Item && Item->Listed() && PlannerDataSource() == Source)
        Source->DeleteItem(Item);
    if (CanFocus())
        setFocus(Qt::OtherFocusReason);
}

void TCustomPlannerViewVo::KeyDown(QKeyEvent* event)
{
    const int Key = event->key();
    // During a change no key reaches the grid, so the cursor stays put. Escape cancels any change,
    // but the other keys have an effect only in a keyboard move.
    if (IsChangeState(FPlannerState)) {
        if (Key == Qt::Key_Escape) {
            CancelChange();
        } else if (FPlannerState == psSpanTestMovingVo) {
            if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
                FinishChange();
            else
                OfferCandidate([&](TPlannerDataItemVo* Candidate) { return KeyboardCandidate(Key, Candidate); });
            ShowMoveHint();
        }
        event->accept();
        return;
    }
    if (Key == Qt::Key_F2 && FPlannerControl) {
        TTimeSpanDisplayItemVo* Span = SpanOfItem(SelectedPlanItem());
        // F2 starts a keyboard move of the selected item, with the middle of its span standing in
        // for the mouse position. The key is accepted even when nothing can be moved.
        if (Span && Span->AllowedInteractiveChanges().Contains(sichSpanMovingVo)) {
            const QRect R = Span->ClientRect();
            StartChange(Span, psSpanTestMovingVo, R.center());
            FPressOffset = R.center() - R.topLeft();
        }
        event->accept();
        return;
    }
    if (Key == Qt::Key_Delete && FPlannerControl) {
        DeletePrompt();
        event->accept();
        return;
    }
    TCustomSpreadGridVo::KeyDown(event);
    // The grid may have moved the cursor or the anchor, so the range is read again after it has
    // handled the key.
    UpdateSelectedRange();
}

// --- Pop-ups and hints ------------------------------------------------------------------------

void TCustomPlannerViewVo::contextMenuEvent(QContextMenuEvent* event)
{
    Guarded([&] {
        if (!FPlannerControl)
            return;
        // Hit tests use logical coordinates, whereas the menus open at the event's global
        // position.
        const QPoint Pos = LogicalPoint(event->pos());
        TTimeSpanDisplayItemVo* Span = SpanItemAt(Pos);
        if (!Span) {
            bool Handled = false;
            if (OnContextPopup)
                OnContextPopup(this, event->globalPos(), Handled);
            if (!Handled && FPopupMenu)
                FPopupMenu->popup(event->globalPos());
            return;
        }
        // The item is selected before any handler or menu runs, so they can act on the selection.
        // The handler may delete it, and the guarded pointer then keeps the menu from opening.
        QPointer<TPlannerDataItemVo> Item = Span->PlanItem();
        SetSelectedPlanItem(Item);
        bool Handled = false;
        if (FPlannerControl->OnPlannerSpanItemContextPopup)
            FPlannerControl->OnPlannerSpanItemContextPopup(FPlannerControl, this, Item, event->globalPos(), Handled);
        if (!Handled && Item)
            if (QMenu* Menu = FPlannerControl->TimeSpanParams()->PopupMenu())
                Menu->popup(event->globalPos());
    });
    // Accepted outside the guard, so the event does not pass on to the parent even after an error.
    event->accept();
}

void TCustomPlannerViewVo::DefaultFillSpanItemHintShowParams(TTimeSpanDisplayItemVo* Span,
                                                             TSpanItemHintShowParamsVo& Params)
{
    const TPlannerDataItemVo* Item = Span->PlanItem();
    if (!Item) {
        Params.Show = false;
        return;
    }
    // Gives the times and the title on one line, such as "9:00 - 10:00 Lunch", and the body below
    // it if there is one.
    Params.HintText = SpanTimesText(Item->StartTime(), Item->EndTime(), Item->InsideDay()) + QLatin1Char(' ')
                      + Item->Title();
    if (!Item->Body().isEmpty())
        Params.HintText += QLatin1Char('\n') + Item->Body();
}

bool TCustomPlannerViewVo::event(QEvent* e)
{
    // While an item is being changed, the move hint already shows its times, so tooltips are left
    // to the base class.
    if (e->type() != QEvent::ToolTip || !FPlannerControl || IsChangeState(FPlannerState))
        return TCustomSpreadGridVo::event(e);
    auto* Help = static_cast<QHelpEvent*>(e);
    TTimeSpanDisplayItemVo* Span = SpanItemAt(LogicalPoint(Help->pos()));
    if (!Span) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    TSpanItemHintShowParamsVo Params;
    bool Processed = false;
    // The view's handler is asked first, then the control's, then the default text is filled in.
    // Each is skipped once an earlier one has set Processed.
    Guarded([&] {
        if (OnSpanItemHintShow)
            OnSpanItemHintShow(this, Span, Params, Processed);
        if (!Processed && FPlannerControl->OnSpanItemHintShow)
            FPlannerControl->OnSpanItemHintShow(FPlannerControl, this, Span, Params, Processed);
        if (!Processed)
            FPlannerControl->DefaultFillSpanItemHintShowParams(this, Span, Params);
    });
    // A handler can suppress the hint by clearing Show or by leaving the text empty. Hiding also
    // removes a hint still open from another item.
    if (Params.Show && !Params.HintText.isEmpty())
        QToolTip::showText(Help->globalPos(), Params.HintText, this);
    else
        QToolTip::hideText();
    return true;
}

} // namespace vorlane
