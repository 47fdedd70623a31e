/*
 * TCustomPlannerViewVo: what every planner view shares apart from input and painting: its place
 * in the control, the period, the rebuild (reading the period's items through the data source's
 * index), the resource groups, the selection and the event navigation boxes. Input is in
 * PlannersVoViewInput.cpp, painting in PlannersVoViewPaint.cpp.
 */
#include "planner/PlannersVo.h"

#include "common/VorlaneVCL.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeUtils.h"

#include <algorithm>
#include <cmath>

namespace vorlane {

namespace {

//! Clears a flag on every way out of a scope.
struct TFlagScopeVo
{
    // The flag is held by reference and so must outlive the scope. The destructor writes false
    // instead of the former value, so two scopes on the same flag must not nest: the inner one
    // would clear it too early.
    explicit TFlagScopeVo(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagScopeVo() { FFlag = false; }
    bool& FFlag;
};

} // namespace

// The control is found by casting the parent. With a parent of another class FPlannerControl stays
// null, and methods that can run without a control have to test for it. The view registers itself
// last, when its boxes, hint window and timers exist.
TCustomPlannerViewVo::TCustomPlannerViewVo(QWidget* parent)
    : TCustomSpreadGridVo(parent), FPlannerControl(qobject_cast<TPlannerControlVo*>(parent))
{
    RegisterPlannerTypesVo();
    SetBorderStyle(bsNoneVo);
    SetOptions({goFixedVertLineVo, goFixedHorzLineVo, goVertLineVo, goHorzLineVo});
    HorzScrollBar()->SetVisibleMode(sbNeverShowVo);
    FFirstWeekDayNum = PlannerFirstWeekDayNumVo(GetFirstDayOfWeekVo());
    FCurrentTime = Date();
    FGridControls[pgctNextEventVo] = std::make_unique<TPlannerInGridControlVo>(this, pgctNextEventVo);
    FGridControls[pgctPriorEventVo] = std::make_unique<TPlannerInGridControlVo>(this, pgctPriorEventVo);
    FMoveHintWindow = new TPlannerMoveHintWindowVo(this);
    FMoveHintWindow->hide();
    FInvalidateTime = CreateTimerVo();
    FInvalidateTime->OnTimer = [this] { update(); };
    FSpanMoveSlidingTimer = CreateTimerVo();
    // A slide step can end up in event handlers through UpdateChange, so it runs guarded like the
    // input handlers. The repaint timer above only calls update.
    FSpanMoveSlidingTimer->OnTimer = [this] { Guarded([this] { SlideStep(); }); };
    if (FPlannerControl)
        FPlannerControl->RegisterPlannerView(this);
}

TCustomPlannerViewVo::~TCustomPlannerViewVo()
{
    // The timers stop first, so that no tick can reach a view that is being taken down. The
    // control is then told, while the members still exist.
    FInvalidateTime->Stop();
    FSpanMoveSlidingTimer->Stop();
    if (FPlannerControl)
        FPlannerControl->PlannerViewDestroying(this);
}

TPlannerDataSourceVo* TCustomPlannerViewVo::PlannerDataSource() const
{
    return FPlannerControl ? FPlannerControl->PlannerDataSource() : nullptr;
}

// --- Period -----------------------------------------------------------------------------------

void TCustomPlannerViewVo::SetCurrentTime(TDateTime Value)
{
    // The time is stored even when it falls in the period already shown. In that case SetStartDate
    // does nothing, but the control still hears of the new time.
    FCurrentTime = Value;
    SetStartDate(StartDateFor(Value));
    if (FPlannerControl)
        FPlannerControl->ViewTimeChanged(this, Value);
}

void TCustomPlannerViewVo::SetStartDate(TDateTime Value)
{
    // Only the date counts: 10:15 and 18:00 on the same day give the same start, and the second
    // call returns without a rebuild.
    Value = DateOf(Value);
    if (FStartDate == Value)
        return;
    FStartDate = Value;
    RebuildPlannerView();
}

TDateTime TCustomPlannerViewVo::NextDate()
{
    return AppendPeriod(1, FStartDate);
}

TDateTime TCustomPlannerViewVo::PriorDate()
{
    return AppendPeriod(-1, FStartDate);
}

QString TCustomPlannerViewVo::GetPeriodCaption()
{
    return PlannerPeriodCaptionVo(FStartDate, PeriodEnd());
}

void TCustomPlannerViewVo::CoveragePeriod(TDateTime& AFromTime, TDateTime& AToTime)
{
    // The end is the midnight after the last day, so a day view starting on 10 March ends at 0:00
    // on 11 March. A month view covers six full weeks, 6 * 7 = 42 days, whatever the month's
    // length. A year goes by calendar months, because its number of days varies.
    AFromTime = FStartDate;
    switch (CoveragePeriodType()) {
    case pcpDayVo: AToTime = FStartDate + 1; break;
    case pcpWeekVo: AToTime = FStartDate + 7; break;
    case pcpMonthVo: AToTime = FStartDate + 42; break;
    case pcpYearVo: AToTime = IncMonth(FStartDate, 12); break;
    }
}

void TCustomPlannerViewVo::NextPeriod()
{
    // The step starts from FCurrentTime, whereas NextDate steps from FStartDate. With a control
    // the target goes through the control and not straight into this view.
    const TDateTime Target = AppendPeriod(1, FCurrentTime);
    if (FPlannerControl)
        FPlannerControl->SetCurrentTime(Target);
    else
        SetCurrentTime(Target);
}

void TCustomPlannerViewVo::PriorPeriod()
{
    const TDateTime Target = AppendPeriod(-1, FCurrentTime);
    if (FPlannerControl)
        FPlannerControl->SetCurrentTime(Target);
    else
        SetCurrentTime(Target);
}

void TCustomPlannerViewVo::SetFirstWeekDayNum(int Value)
{
    if (FFirstWeekDayNum == Value)
        return;
    // The current time stays as it is. Only the start of the period is worked out again from it,
    // and SetStartDate rebuilds if that start has moved.
    FFirstWeekDayNum = Value;
    SetStartDate(StartDateFor(FCurrentTime));
    if (FPlannerControl)
        FPlannerControl->ViewTimeChanged(this, FCurrentTime);
}

void TCustomPlannerViewVo::SetActiveMode(bool Value)
{
    if (FActiveMode == Value)
        return;
    // The flag must be set before LayoutChanged, because RebuildPlannerView does nothing in an
    // inactive view. On the way out, a change in progress is dropped without being written back,
    // the timed repaint stops and the spans are freed, while the selected item is kept.
    FActiveMode = Value;
    if (Value) {
        FInvalidateTime->Start(60000);
        LayoutChanged();
        return;
    }
    EndChangeState();
    FInvalidateTime->Stop();
    ClearSpanItems();
}

void TCustomPlannerViewVo::LayoutChanged()
{
    // Dragging over cells selects a range only when the control asks for it.
    TGridOptionsVo GridOptions = Options();
    if (FPlannerControl && FPlannerControl->Options().Contains(pvoRangeSelectVo))
        GridOptions.Include(goRangeSelectVo);
    else
        GridOptions.Exclude(goRangeSelectVo);
    SetOptions(GridOptions);
    RebuildPlannerView();
}

// --- Spans and selection ----------------------------------------------------------------------

TTimeSpanDisplayItemVo* TCustomPlannerViewVo::GetSpanItems(int Index) const
{
    // The check also keeps a negative Index from becoming a huge std::size_t below. The view owns
    // the span, and the pointer is good only until the next rebuild, which frees all spans.
    if (Index < 0 || Index >= SpanItemsCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FSpanItems[std::size_t(Index)].get();
}

TTimeSpanDisplayItemVo* TCustomPlannerViewVo::SpanItemAt(QPoint Pos) const
{
    // The last drawn is on top: the copy of a dragged item, then later items.
    for (auto It = FSpanItems.rbegin(); It != FSpanItems.rend(); ++It) {
        TTimeSpanDisplayItemVo* Span = It->get();
        if (!Span->Visible() || !Span->PlanItem())
            continue;
        // Only the part of a span that is left after clipping can be hit, so a click on a covered
        // part goes to whatever else is there.
        const QRect R = Span->ClientRect().intersected(SpanClipRect(Span));
        if (R.contains(Pos))
            return Span;
    }
    return nullptr;
}

TTimeSpanDisplayItemVo* TCustomPlannerViewVo::SpanOfItem(const TPlannerDataItemVo* Item) const
{
    // Gives the first span of the item, or null for a null item. While an item is being changed,
    // ReadSpanItems leaves it out and shows its copy instead, so the item itself is not found
    // then.
    for (const auto& Span : FSpanItems)
        if (Item && Span->PlanItem() == Item)
            return Span.get();
    return nullptr;
}

void TCustomPlannerViewVo::SetSelectedPlanItem(TPlannerDataItemVo* Value)
{
    if (FSelectedPlanItem.data() == Value)
        return;
    // The field is a guarded pointer, which turns null by itself when the item is deleted. The
    // handler runs after the field is set, so it sees the new selection.
    FSelectedPlanItem = Value;
    update();
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

bool TCustomPlannerViewVo::IsTimeDataCell(int ACol, int ARow) const
{
    const TPlannerViewCellTypeVo Type = GetCellType(ACol, ARow);
    return Type == pctDataCellVo || Type == pctAlldayDataCellVo;
}

// The range is built in a local value that starts out empty, so a cursor outside the time cells
// leaves an empty range. The field and OnSelectionChanged are touched only if the result differs,
// which makes frequent calls cheap.
void TCustomPlannerViewVo::UpdateSelectedRange()
{
    TGridCoord Anchor = AnchorCell();
    const TGridCoord Cur = CurCell();
    if (!FPlannerControl || !FPlannerControl->Options().Contains(pvoRangeSelectVo))
        Anchor = Cur;
    TPlannerViewSelectedRangeVo Range;
    if (IsTimeDataCell(Cur.X, Cur.Y)) {
        Range.Resource = CellResource(Cur.X);
        Range.FromDateTime = CellTime(Cur.X, Cur.Y);
        Range.ToDateTime = Range.FromDateTime + CellTimeLength(Cur.X, Cur.Y);
        // Both cells must lie in the same resource group and in the same block of FBarsPerRes
        // columns. With an offset of 1 and 7 columns per group, columns 1 to 7 give 0 and 8 to 14
        // give 1, so a drag from column 7 to 8 does not join them. The std::max avoids a division
        // by zero.
        const bool SameResource = ResourceViewIndexOf(CellResource(Anchor.X)) == ResourceViewIndexOf(Range.Resource)
                                  && (Anchor.X - FDataColsOffset) / std::max(1, FBarsPerRes)
                                         == (Cur.X - FDataColsOffset) / std::max(1, FBarsPerRes);
        if (Anchor != Cur && IsTimeDataCell(Anchor.X, Anchor.Y) && SameResource) {
            // The range covers both end cells whichever way the drag went. With half-hour cells,
            // an anchor at 10:00 and the cursor at 9:00, it becomes 9:00 to 10:30.
            const TDateTime A = CellTime(Anchor.X, Anchor.Y);
            Range.FromDateTime = std::min(Range.FromDateTime, A);
            Range.ToDateTime = std::max(Range.ToDateTime, A + CellTimeLength(Anchor.X, Anchor.Y));
        }
        Range.FromDateTime = NormalizedPlannerTimeVo(Range.FromDateTime);
        Range.ToDateTime = NormalizedPlannerTimeVo(Range.ToDateTime);
    }
    if (Range == FSelectedRange)
        return;
    FSelectedRange = Range;
    update();
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

void TCustomPlannerViewVo::NewItemParams(TDateTime& StartTime, TDateTime& EndTime, TPlannerResourceVo*& Resource)
{
    // The stored range may be behind the cursor, so it is refreshed first. An empty range falls
    // back to the cursor cell. Resource comes out null for the unassigned group.
    UpdateSelectedRange();
    if (FSelectedRange.ToDateTime > FSelectedRange.FromDateTime) {
        StartTime = FSelectedRange.FromDateTime;
        EndTime = FSelectedRange.ToDateTime;
    } else {
        StartTime = CellTime(Col(), Row());
        EndTime = StartTime + CellTimeLength(Col(), Row());
    }
    Resource = CellResource(Col());
}

TPlannerInGridControlVo* TCustomPlannerViewVo::GridControl(TPlannerGridControlTypeVo Type) const
{
    return FGridControls[Type].get();
}

// --- Resources --------------------------------------------------------------------------------

int TCustomPlannerViewVo::ResourceViewIndexOf(const TPlannerResourceVo* Resource) const
{
    // A null resource, or one that has no group, belongs to the unassigned group, or to the last
    // group if there is no unassigned one. With groups A, B and unassigned, B gives 1 and an
    // unknown resource 2; with only A and B the unknown one gives 1. With no groups at all the
    // result is -1.
    int Unassigned = -1;
    for (std::size_t I = 0; I < FResourcesView.size(); ++I) {
        if (FResourcesView[I].Resource == Resource && Resource)
            return int(I);
        if (!FResourcesView[I].Resource)
            Unassigned = int(I);
    }
    return Unassigned >= 0 ? Unassigned : int(FResourcesView.size()) - 1;
}

TPlannerResourceVo* TCustomPlannerViewVo::CellResource(int ACol) const
{
    // Null means either a column outside the groups or the unassigned group. With an offset of 1
    // and 7 columns per group, column 9 gives (9 - 1) / 7 = 1, the second group.
    if (ACol < FDataColsOffset || FBarsPerRes <= 0)
        return nullptr;
    const std::size_t Group = std::size_t((ACol - FDataColsOffset) / FBarsPerRes);
    return Group < FResourcesView.size() ? FResourcesView[Group].Resource : nullptr;
}

void TCustomPlannerViewVo::SetResourcesView()
{
    // Must run after ReadSpanItems, which resets FShowUnassignedResource and sets it when an item
    // without a resource is shown. The unassigned group goes last, and it is added when there is
    // no other, so the list never ends up empty.
    FResourcesView.clear();
    TPlannerDataSourceVo* Source = PlannerDataSource();
    const int Count = Source ? Source->Resources()->Count() : 0;
    if (Count == 0 && ResourceCaptionShowing())
        FShowUnassignedResource = true;
    for (int I = 0; I < Count; ++I)
        FResourcesView.push_back({Source->Resources()->Items(I), 0, 0});
    if (FShowUnassignedResource || FResourcesView.empty())
        FResourcesView.push_back({nullptr, 0, 0});
}

// --- Rebuild ----------------------------------------------------------------------------------

void TCustomPlannerViewVo::ClearSpanItems()
{
    FSpanItems.clear();
}

void TCustomPlannerViewVo::DropItems()
{
    // Everything that refers to an item is let go here, including the targets of the navigation
    // boxes. The change ends first, because its copy stands for one of these items.
    EndChangeState();
    ClearSpanItems();
    FSelectedPlanItem = nullptr;
    FPendingMoveItem = nullptr;
    for (auto& Control : FGridControls)
        Control->SetTargetItem(nullptr);
    update();
}

void TCustomPlannerViewVo::ValidateItemReferences()
{
    // An item that left the list is going (its guard clears only once it is gone): the change
    // of it ends and it is no longer selected.
    auto Gone = [](const QPointer<TPlannerDataItemVo>& Item) { return !Item || !Item->Listed(); };
    // The two states excluded here have no item behind them. In every other state the change
    // depends on FDummyPlanItemFor and cannot go on without it.
    if (FPlannerState != psNormalVo && FPlannerState != psCellsRangeSelectionVo && Gone(FDummyPlanItemFor))
        EndChangeState();
    if (FSelectedPlanItem && Gone(FSelectedPlanItem))
        FSelectedPlanItem = nullptr;
    if (FPendingMoveItem && Gone(FPendingMoveItem))
        FPendingMoveItem = nullptr;
}

void TCustomPlannerViewVo::RebuildPlannerView()
{
    // A request that arrives during a rebuild, for example from an OnReadPlannerDataItem handler,
    // is dropped and not queued. Without this check it would clear FSpanItems while they are being
    // filled.
    if (!FActiveMode || FRebuilding || !FPlannerControl || FPlannerControl->FDestroying)
        return;
    TFlagScopeVo Rebuilding(FRebuilding);
    // The order matters. Stale references go before the items are read, reading decides whether
    // the unassigned group is needed, and the groups must exist before spans are sorted and
    // columns are mapped to resources. The navigation boxes depend on whether any span was read.
    ValidateItemReferences();
    ReadSpanItems();
    SetResourcesView();
    SortPlanItemsToSpanItems();
    SetGridSizes();
    CalcSpanItemsRect();
    UpdateGridControls();
    UpdateSelectedRange();
    update();
}

void TCustomPlannerViewVo::ReadSpanItems()
{
    // Old spans go even when there is no source, so a view that has lost its source shows nothing.
    ClearSpanItems();
    FShowUnassignedResource = false;
    TPlannerDataSourceVo* Source = PlannerDataSource();
    if (!Source)
        return;
    FPlannerControl->EnsureDataForViewPeriod();
    const TDateTime From = FStartDate;
    const TDateTime To = PeriodEnd();
    // The item being changed is skipped in the loop below and represented by its copy, so it is
    // not shown twice.
    const TPlannerDataItemVo* Changing = FDummyPlanItemFor.data();
    auto Add = [&](TPlannerDataItemVo* Item, bool DragCopy) {
        auto Span = std::make_unique<TTimeSpanDisplayItemVo>(this, Item);
        Span->SetDragCopy(DragCopy);
        if (!Item->Resource())
            FShowUnassignedResource = true;
        FSpanItems.push_back(std::move(Span));
    };
    Source->ForEachItemInPeriod(From, To, [&](TPlannerDataItemVo* Item) {
        if (Item == Changing)
            return;
        bool Accept = true;
        // The handler is asked before the span is made, so a refused item leaves no span and does
        // not bring up the unassigned group.
        if (OnReadPlannerDataItem)
            OnReadPlannerDataItem(FPlannerControl, this, Item, Accept);
        if (Accept)
            Add(Item, false);
    });
    // The copy of the item being changed goes last, over everything else.
    if (Changing && FDummyPlanItem && FDummyPlanItem->StartTime() < To && FDummyPlanItem->EndTime() > From)
        Add(FDummyPlanItem.get(), true);
}

void TCustomPlannerViewVo::UpdateGridControls()
{
    TPlannerDataSourceVo* Source = PlannerDataSource();
    // The boxes appear only in a view without spans. A box with no item in its direction stays
    // visible but disabled.
    const bool Show = FSpanItems.empty() && FPlannerControl && FPlannerControl->EventNavBoxParams()->Visible();
    TPlannerInGridControlVo* Prior = FGridControls[pgctPriorEventVo].get();
    TPlannerInGridControlVo* Next = FGridControls[pgctNextEventVo].get();
    // The chronologically nearest items: the latest start before the period, the earliest at or
    // after its end.
    Prior->SetTargetItem(Show && Source ? Source->LastItemStartingBefore(FStartDate) : nullptr);
    Next->SetTargetItem(Show && Source ? Source->FirstItemStartingAtOrAfter(PeriodEnd()) : nullptr);
    for (TPlannerInGridControlVo* Control : {Prior, Next}) {
        Control->SetVisible(Show);
        Control->SetEnabled(Control->TargetItem() != nullptr);
    }
    if (!Show)
        return;
    const QFont Font = FPlannerControl->EventNavBoxParams()->Font();
    const int TextHeight = GetTextExtentVo(Font, QStringLiteral("Wg")).Size.height();
    const int Wider = std::max(GetTextExtentVo(Font, Prior->Caption()).Size.width(),
                               GetTextExtentVo(Font, Next->Caption()).Size.width());
    // Both boxes get the size that the wider caption needs. Captions 80 and 100 wide with a text
    // height of 16 give boxes of 150 by 32.
    const QSize Size(int(std::lround(Wider * 1.5)), TextHeight * 2);
    TGridAxisDataVo* H = HorzAxis();
    TGridAxisDataVo* V = VertAxis();
    // Centers the boxes between the fixed rows and the nearer of the two lower limits. With a
    // fixed boundary of 40, a limit of 440 and a height of 32, Top is 40 + (400 - 32) / 2 = 224.
    const int Top = V->FixedBoundary()
                    + (std::min(V->ContraStart(), V->GridClientStop()) - V->FixedBoundary() - Size.height()) / 2;
    const int Right = std::min(H->ContraStart(), H->GridClientStop());
    Prior->SetBoundRect(QRect(QPoint(H->FixedBoundary(), Top), Size));
    Next->SetBoundRect(QRect(QPoint(Right - Size.width(), Top), Size));
}

} // namespace vorlane
