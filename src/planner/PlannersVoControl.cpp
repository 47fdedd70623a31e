/*
 * TPlannerControlVo: its views and the active one, the link to the data source, the current time
 * and period navigation, permissions and the veto event, the item dialogs and the receivers.
 */
#include "planner/PlannersVo.h"

#include "editors/WorkingTimeCalendarVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"

#include <QMessageBox>
#include <QResizeEvent>
#include <algorithm>

namespace vorlane {

// A new control allows adding, changing and deleting items and shows the tool box. The two
// parameter objects get a lambda instead of a font, so they read the control's font when they ask
// for it, not a copy taken here.
TPlannerControlVo::TPlannerControlVo(QWidget* parent)
    : QWidget(parent),
      FAllowedOperations{paoAppendPlanItemVo, paoChangePlanItemVo, paoDeletePlanItemVo},
      FEventNavBoxParams(std::make_unique<TEventNavBoxParamsVo>([this] { return font(); })),
      FOptions{pvoUseGlobalWorkingTimeCalendarVo, pvoPlannerToolBoxVo, pvoHighlightTodayVo},
      FTimeSpanParams(std::make_unique<TPlannerControlTimeSpanParamsVo>([this] { return font(); }))
{
    RegisterPlannerTypesVo();
    // The panel must exist before LayoutChildren and RefreshToolBox run, since both use it without
    // a null check.
    FTopPanel = new TPlannerToolBoxVo(this);
    FCurrentTime = Date();
    // Times of day are fractions of a day: 8:00 is 8/24, about 0.333, and can be added directly to
    // a midnight date.
    FWorkingTimeStart = EncodeTime(8, 0, 0, 0);
    FWorkingTimeEnd = EncodeTime(17, 0, 0, 0);
    auto Repaint = [this] {
        if (FActivePlannerGrid)
            FActivePlannerGrid->update();
    };
    // A change to the navigation boxes rebuilds the active view, while a change to the time span
    // parameters below only repaints it.
    FEventNavBoxParams->OnChange = [this] {
        if (FActivePlannerGrid)
            FActivePlannerGrid->RebuildPlannerView();
    };
    FTimeSpanParams->OnChange = Repaint;
    LayoutChildren();
}

TPlannerControlVo::~TPlannerControlVo()
{
    // Set before anything is torn down: from here on Change ignores the source, and
    // PlannerViewDestroying no longer picks a successor or touches the tool box.
    FDestroying = true;
    if (TPlannerDataSourceVo* Source = FPlannerDataSource.data()) {
        Source->UnRegisterChanges(this);
        disconnect(FDataSourceDestroyed);
    }
    // The views go first, while the control they ask about still exists.
    const std::vector<TCustomPlannerViewVo*> Views = FPlannerGrids;
    // The loop runs over a copy because each deleted view erases itself from FPlannerGrids. With
    // the active pointer already null, that callback stops right after the erase.
    FActivePlannerGrid = nullptr;
    for (TCustomPlannerViewVo* View : Views)
        delete View;
}

// --- Views ------------------------------------------------------------------------------------

void TPlannerControlVo::RegisterPlannerView(TCustomPlannerViewVo* View)
{
    // A second registration of the same view is ignored, so the list holds each view once.
    if (std::find(FPlannerGrids.begin(), FPlannerGrids.end(), View) != FPlannerGrids.end())
        return;
    FPlannerGrids.push_back(View);
    // A registered view stays hidden until SetActivePlannerView shows it.
    View->hide();
}

// Registers the view, gives it its place and makes it active if none is active yet. A later view
// is only kept ready, hidden behind the active one.
void TPlannerControlVo::AdoptPlannerGrid(TCustomPlannerViewVo* View)
{
    RegisterPlannerView(View);
    LayoutChildren();
    if (!FActivePlannerGrid)
        SetActivePlannerView(View);
}

void TPlannerControlVo::PlannerViewDestroying(TCustomPlannerViewVo* View)
{
    // The view leaves the list before a successor is chosen, otherwise front() could return the
    // one being destroyed.
    FPlannerGrids.erase(std::remove(FPlannerGrids.begin(), FPlannerGrids.end(), View), FPlannerGrids.end());
    if (FActivePlannerGrid != View)
        return;
    // Cleared before SetActivePlannerView runs, so that method sees no old view and makes no calls
    // on a half-destroyed object. OnActivePlannerViewChanged then receives null as the previous
    // view.
    FActivePlannerGrid = nullptr;
    if (!FDestroying && !FPlannerGrids.empty())
        SetActivePlannerView(FPlannerGrids.front());
    else if (!FDestroying)
        RefreshToolBox();
}

void TPlannerControlVo::RemovePlannerGrid(TCustomPlannerViewVo* View)
{
    // A null view or one that belongs elsewhere is left alone rather than deleted.
    if (std::find(FPlannerGrids.begin(), FPlannerGrids.end(), View) == FPlannerGrids.end())
        return;
    delete View; // the view's destructor unregisters it and picks the next active one
}

TCustomPlannerViewVo* TPlannerControlVo::PlannerView(int Index) const
{
    // Negative and too large indexes both throw, so the cast to an unsigned index below cannot
    // wrap around.
    if (Index < 0 || Index >= PlannerViewCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FPlannerGrids[std::size_t(Index)];
}

// The result is zero-based, and -1 when no view is active.
int TPlannerControlVo::ActivePlannerGridIndex() const
{
    auto It = std::find(FPlannerGrids.begin(), FPlannerGrids.end(), FActivePlannerGrid);
    return It == FPlannerGrids.end() ? -1 : int(It - FPlannerGrids.begin());
}

void TPlannerControlVo::SetActivePlannerView(TCustomPlannerViewVo* View)
{
    if (View == FActivePlannerGrid)
        return;
    // Membership is tested before anything changes, so a refused view leaves the current one
    // active and visible. Null passes and simply deactivates the current view.
    if (View && std::find(FPlannerGrids.begin(), FPlannerGrids.end(), View) == FPlannerGrids.end())
        throw Exception(QStringLiteral("PlannerGrid \"%1\" is not belong to PlannerView").arg(View->objectName()));
    TCustomPlannerViewVo* Old = FActivePlannerGrid;
    if (Old) {
        Old->hide();
        Old->SetActiveMode(false);
    }
    // The pointer moves before the view gets its time, because ViewTimeChanged drops reports from
    // any view that is not the active one.
    FActivePlannerGrid = View;
    if (View) {
        // The new view takes over the control's time, so switching views keeps the date the user
        // was looking at.
        View->SetCurrentTime(FCurrentTime);
        View->SetActiveMode(true);
        View->show();
        View->raise();
    }
    // Tool box, receivers and event come last, when the switch is complete and a handler that
    // queries the control already finds the new view.
    RefreshToolBox();
    NotifyReceivers();
    if (OnActivePlannerViewChanged)
        OnActivePlannerViewChanged(this, Old);
}

// Only the active view is rebuilt; the hidden ones are not touched here.
void TPlannerControlVo::RebuildViews()
{
    if (FActivePlannerGrid)
        FActivePlannerGrid->RebuildPlannerView();
}

void TPlannerControlVo::LayoutChildren()
{
    const bool ToolBox = FOptions.Contains(pvoPlannerToolBoxVo);
    FTopPanel->setVisible(ToolBox);
    const int Top = ToolBox ? FTopPanel->sizeHint().height() : 0;
    if (ToolBox)
        FTopPanel->setGeometry(0, 0, width(), Top);
    // Hidden views get the same rectangle, so switching needs no new layout. The max keeps the
    // height from going negative: a control 20 high with a 30 high tool box gives 0, not -10.
    for (TCustomPlannerViewVo* View : FPlannerGrids)
        View->setGeometry(0, Top, width(), std::max(0, height() - Top));
}

void TPlannerControlVo::resizeEvent(QResizeEvent*)
{
    LayoutChildren();
}

void TPlannerControlVo::showEvent(QShowEvent*)
{
    // Views made as plain children are shown once the control is.
    if (!FActivePlannerGrid && !FPlannerGrids.empty())
        SetActivePlannerView(FPlannerGrids.front());
}

void TPlannerControlVo::RefreshToolBox()
{
    FTopPanel->RefreshCaption();
}

// --- Settings ---------------------------------------------------------------------------------

void TPlannerControlVo::SetOptions(const TPlannerViewOptionsVo& Value)
{
    if (FOptions == Value)
        return;
    // Compared before FOptions is overwritten. Only the step from off to on restarts autoloading
    // below; setting other options while it stays on does not.
    const bool AutoloadOn = Value.Contains(pvoAutoloadPlanItemsVo) && !FOptions.Contains(pvoAutoloadPlanItemsVo);
    FOptions = Value;
    LayoutChildren();
    // Hidden views are told too, since they read the same options once they become active.
    for (TCustomPlannerViewVo* View : FPlannerGrids)
        View->LayoutChanged();
    if (AutoloadOn && PlannerDataSource())
        PlannerDataSource()->ResetAutoLoadProcess();
}

void TPlannerControlVo::SetPlannerDataSource(TPlannerDataSourceVo* Value)
{
    if (FPlannerDataSource.data() == Value)
        return;
    // The old source is detached completely first, both as a change consumer and through its
    // destroyed signal, so it can no longer call back into this control.
    if (TPlannerDataSourceVo* Old = FPlannerDataSource.data()) {
        Old->UnRegisterChanges(this);
        disconnect(FDataSourceDestroyed);
    }
    FPlannerDataSource = Value;
    if (Value) {
        Value->RegisterChanges(this);
        // The connection is kept so that exactly this one can be cut when the source is replaced
        // or the control goes.
        FDataSourceDestroyed = connect(Value, &QObject::destroyed, this, [this] { DataSourceDestroyed(); });
        // Items then come period by period as the views need them.
        if (FOptions.Contains(pvoAutoloadPlanItemsVo))
            Value->ResetAutoLoadProcess();
    }
    // All views drop their items before the new source loads or anything is rebuilt, the hidden
    // views included.
    for (TCustomPlannerViewVo* View : FPlannerGrids)
        View->DropItems();
    // Change is muted while this loads, so the rebuild has to be asked for explicitly afterwards.
    // With a null source the call returns at once and only the rebuild remains.
    EnsureDataForViewPeriod();
    RebuildViews();
}

// Runs from the source's destroyed signal, when its derived part is already gone. That is why it
// only clears the pointer and the views and, unlike SetPlannerDataSource, does not call
// UnRegisterChanges on it.
void TPlannerControlVo::DataSourceDestroyed()
{
    FPlannerDataSource = nullptr;
    for (TCustomPlannerViewVo* View : FPlannerGrids)
        View->DropItems();
    RebuildViews();
}

TPlannerDrawStyleVo* TPlannerControlVo::GetActualDrawStyle() const
{
    // Without a style of its own the control uses the default one, so callers need no null check
    // for an unset style.
    return FDrawStyle ? FDrawStyle.data() : TPlannerDrawStyleVo::Default();
}

void TPlannerControlVo::SetPrintService(TComponent* Value)
{
    if (FPrintService == Value)
        return;
    // The control owns the service: the previous one is deleted here and the new one becomes its
    // child. The equality test above keeps a repeated assignment from deleting the object being
    // set.
    delete FPrintService;
    FPrintService = Value;
    if (Value) {
        Value->setParent(this);
        Value->setObjectName(QStringLiteral("PrintService"));
    }
}

// Returns null when the global calendar option is off, so callers must be ready for having no
// calendar.
TWorkingTimeCalendarVo* TPlannerControlVo::CurWorkingTimeCalendar() const
{
    return FOptions.Contains(pvoUseGlobalWorkingTimeCalendarVo) ? WorkingTimeCalendar() : nullptr;
}

// --- Time and navigation ----------------------------------------------------------------------

void TPlannerControlVo::SetCurrentTime(TDateTime Value)
{
    // With an active view, FCurrentTime is not written here. The view takes the value first and
    // its report sets the field, so control and view agree on the time.
    if (FActivePlannerGrid)
        FActivePlannerGrid->SetCurrentTime(Value); // tells back through ViewTimeChanged
    else
        FCurrentTime = Value;
    EnsureDataForViewPeriod();
}

void TPlannerControlVo::ViewTimeChanged(TCustomPlannerViewVo* View, TDateTime Value)
{
    // Only the active view may move the control's time; a hidden view that changes its own date
    // has no effect on the tool box or the receivers.
    if (View != FActivePlannerGrid)
        return;
    FCurrentTime = Value;
    RefreshToolBox();
    NotifyReceivers();
}

TDateTime TPlannerControlVo::StartDate() const
{
    // Without a view the period starts at midnight of the current day: 10:30 on the 5th gives 0:00
    // on the 5th.
    return FActivePlannerGrid ? FActivePlannerGrid->StartDate() : DateOf(FCurrentTime);
}

void TPlannerControlVo::SetWorkingTimeStart(TDateTime Value)
{
    // An unchanged value returns early and saves a new layout of all views. The value is stored as
    // given, without comparing it with the end of the working time.
    if (FWorkingTimeStart == Value)
        return;
    FWorkingTimeStart = Value;
    for (TCustomPlannerViewVo* View : FPlannerGrids)
        View->LayoutChanged();
}

void TPlannerControlVo::SetWorkingTimeEnd(TDateTime Value)
{
    if (FWorkingTimeEnd == Value)
        return;
    FWorkingTimeEnd = Value;
    for (TCustomPlannerViewVo* View : FPlannerGrids)
        View->LayoutChanged();
}

void TPlannerControlVo::NextPeriod()
{
    if (FActivePlannerGrid)
        FActivePlannerGrid->NextPeriod();
}

void TPlannerControlVo::PriorPeriod()
{
    if (FActivePlannerGrid)
        FActivePlannerGrid->PriorPeriod();
}

TDateTime TPlannerControlVo::NextDate() const
{
    // With no active view the control behaves like a one-day view, so next and prior are one day
    // away.
    return FActivePlannerGrid ? FActivePlannerGrid->NextDate() : DateOf(FCurrentTime) + 1;
}

TDateTime TPlannerControlVo::PriorDate() const
{
    return FActivePlannerGrid ? FActivePlannerGrid->PriorDate() : DateOf(FCurrentTime) - 1;
}

void TPlannerControlVo::CoveragePeriod(TDateTime& From, TDateTime& To) const
{
    if (FActivePlannerGrid) {
        FActivePlannerGrid->CoveragePeriod(From, To);
        return;
    }
    // The fallback is the current day from midnight to the next midnight, matching StartDate and
    // NextDate without a view.
    From = DateOf(FCurrentTime);
    To = From + 1;
}

QString TPlannerControlVo::GetPeriodCaption() const
{
    return FActivePlannerGrid ? FActivePlannerGrid->GetPeriodCaption() : QString();
}

// Loads one continuous range that covers the active view and the receivers' periods. A view on
// days 10 to 17 and a receiver on 15 to 20 ask for 10 to 20; a receiver on 25 to 28 would stretch
// it to 28, the gap included.
void TPlannerControlVo::EnsureDataForViewPeriod()
{
    TPlannerDataSourceVo* Source = PlannerDataSource();
    if (!Source || !FActivePlannerGrid)
        return;
    TDateTime From = FActivePlannerGrid->StartDate();
    TDateTime To = FActivePlannerGrid->PeriodEnd();
    // This walks the live list, so GetViewPeriod must not register or unregister receivers.
    for (IPlannerControlChangeReceiverVo* Receiver : FNotificationConsumers) {
        TDateTime S = 0;
        TDateTime E = 0;
        Receiver->GetViewPeriod(S, E);
        // A receiver that leaves both values at zero has no period of its own. Counting it would
        // pull the start back to date zero.
        if (S == 0 && E == 0)
            continue;
        From = std::min(From, S);
        To = std::max(To, E);
    }
    // Loading tells the source's consumers, this control among them: the caller rebuilds.
    const bool Saved = FIgnorePlannerDataSourceChanged;
    // The earlier value is restored rather than set to false, because Change calls this with the
    // flag already on and needs it to stay on for its rebuild.
    FIgnorePlannerDataSourceChanged = true;
    try {
        Source->EnsureDataForPeriod(From, To);
    } catch (...) {
        FIgnorePlannerDataSourceChanged = Saved;
        throw;
    }
    FIgnorePlannerDataSourceChanged = Saved;
}

void TPlannerControlVo::Change(QObject*)
{
    // The flag breaks the loop in which loading changes the source and the source reports the
    // change back here.
    if (FIgnorePlannerDataSourceChanged || FDestroying)
        return;
    FIgnorePlannerDataSourceChanged = true;
    try {
        EnsureDataForViewPeriod();
        RebuildViews();
    } catch (...) {
        // Plain false is right here, as the test above lets the method in only when the flag was
        // off. Without this reset, one failed load would mute the source for good.
        FIgnorePlannerDataSourceChanged = false;
        throw;
    }
    FIgnorePlannerDataSourceChanged = false;
    // Receivers are told after the flag is off, so a source change they make in response is
    // handled instead of ignored.
    NotifyReceivers();
}

// --- Receivers --------------------------------------------------------------------------------

void TPlannerControlVo::RegisterChanges(IPlannerControlChangeReceiverVo* Receiver)
{
    // Null and repeated receivers are skipped, so each gets one call per change. The list does not
    // own them: a receiver must unregister before it is destroyed.
    if (Receiver
        && std::find(FNotificationConsumers.begin(), FNotificationConsumers.end(), Receiver)
               == FNotificationConsumers.end())
        FNotificationConsumers.push_back(Receiver);
}

void TPlannerControlVo::UnRegisterChanges(IPlannerControlChangeReceiverVo* Receiver)
{
    FNotificationConsumers.erase(std::remove(FNotificationConsumers.begin(), FNotificationConsumers.end(), Receiver),
                                 FNotificationConsumers.end());
}

void TPlannerControlVo::NotifyReceivers()
{
    // A copy is walked so that a receiver can register or unregister from within the call; the
    // change counts from the next round.
    const std::vector<IPlannerControlChangeReceiverVo*> Receivers = FNotificationConsumers;
    for (IPlannerControlChangeReceiverVo* Receiver : Receivers)
        Receiver->PlannerControlChanged(this);
}

// --- Items ------------------------------------------------------------------------------------

void TPlannerControlVo::NewItemParams(TDateTime& StartTime, TDateTime& EndTime, TPlannerResourceVo*& Resource) const
{
    if (FActivePlannerGrid) {
        FActivePlannerGrid->NewItemParams(StartTime, EndTime, Resource);
        return;
    }
    // Without a view the suggestion is the first working hour of the current day, 8:00 to 9:00
    // with the default start, and no resource.
    StartTime = DateOf(FCurrentTime) + FWorkingTimeStart;
    EndTime = StartTime + 1.0 / 24;
    Resource = nullptr;
}

bool TPlannerControlVo::CheckPlannerItemChangeOperation(TCustomPlannerViewVo*, TPlannerDataItemVo* Item,
                                                        TPlannerAllowedOperationVo Operation) const
{
    // The control-wide permissions come first and apply to every operation, whatever the item
    // says.
    if (!FAllowedOperations.Contains(Operation))
        return false;
    // Appending needs no item, so null is fine there. Changing and deleting need an existing item
    // that is not read-only.
    return Operation == paoAppendPlanItemVo || (Item && !Item->ReadOnly());
}

bool TPlannerControlVo::CheckPlannerItemInteractiveChanging(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item,
                                                            QString& ErrorText, TPlannerDataItemVo* NewValuesItem)
{
    // An item still being inserted is checked against the append permission. With only appending
    // allowed, a new item can thus be filled in while existing ones stay locked.
    const bool New = Item && Item->EditingStatus() == esInsertVo;
    if (!CheckPlannerItemChangeOperation(View, Item, New ? paoAppendPlanItemVo : paoChangePlanItemVo))
        return false;
    bool Allow = true;
    // The handler can veto through Allow and give a reason in ErrorText. The default dialog shows
    // that reason and lets the user correct the input; a veto without text closes it.
    if (OnCheckPlannerItemInteractiveChanging)
        OnCheckPlannerItemInteractiveChanging(this, View, Item, NewValuesItem, Allow, ErrorText);
    return Allow;
}

// Runs after the new values are written. In the default dialog the item with the old values is a
// temporary that is freed afterwards, so a handler must not keep it.
void TPlannerControlVo::PlannerItemInteractiveChanged(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item,
                                                      TPlannerDataItemVo* OldValuesItem)
{
    if (OnPlannerItemInteractiveChanged)
        OnPlannerItemInteractiveChanged(this, View, Item, OldValuesItem);
}

// Writes all values inside one edit bracket, so a failing setter discards the whole change.
// Without WithTexts, title and body stay as they are.
void TPlannerControlVo::UpdateItemFrom(TPlannerDataItemVo* Item, const TPlannerDataItemVo* New, bool WithTexts)
{
    Item->BeginEdit();
    try {
        if (WithTexts) {
            Item->SetTitle(New->Title());
            Item->SetBody(New->Body());
        }
        // The start first: it pulls the end along when it passes it, and any valid end follows.
        Item->SetStartTime(New->StartTime());
        // Moving an item from 9-10 to 14-15 shows the order: the start at 14 passes the old end at
        // 10 and takes it along, then the end is set to 15.
        Item->SetEndTime(New->EndTime());
        Item->SetAllDay(New->AllDay());
        // The resource is written only when the object or its ID differs.
        if (Item->Resource() != New->Resource() || !(Item->ResourceID() == New->ResourceID()))
            Item->SetResourceID(New->ResourceID());
    } catch (...) {
        Item->EndEdit(false);
        throw;
    }
    try {
        Item->EndEdit(true);
    } catch (...) {
        // A failed commit may or may not have closed the bracket, so it is closed only if the item
        // is still being edited.
        if (Item->EditingStatus() == esEditVo)
            Item->EndEdit(false); // the bracket closes; the refusal travels on
        throw;
    }
}

bool TPlannerControlVo::ShowNewPlanItemDialog()
{
    TPlannerDataSourceVo* Source = PlannerDataSource();
    // The permission check ignores the view, so this also works while no view is active.
    if (!Source || !CheckPlannerItemChangeOperation(FActivePlannerGrid, nullptr, paoAppendPlanItemVo))
        return false;
    TDateTime Start = 0;
    TDateTime End = 0;
    TPlannerResourceVo* Resource = nullptr;
    NewItemParams(Start, End, Resource);
    TPlannerDataItemVo* Item = Source->NewItem();
    // The dialog runs its own event loop, in which the source and its item can be destroyed. The
    // guard turns null then, and the raw pointer must not be used without asking it.
    QPointer<TPlannerDataItemVo> Guard(Item);
    bool Confirmed = false;
    try {
        Item->SetTitle(QStringLiteral("New Item"));
        Item->SetBody(QString());
        Item->SetAllDay(false);
        Item->SetStartTime(Start);
        Item->SetEndTime(End);
        // The suggested resource is applied only if the source has resources at all.
        if (Source->Resources()->Count() > 0)
            Item->SetResource(Resource);
        // A handler replaces the default dialog entirely. False as the last argument marks a new
        // item, which the dialog fills but does not commit.
        Confirmed = OnShowPlanItemDialog ? OnShowPlanItemDialog(this, FActivePlannerGrid, Item, false)
                                         : ShowDefaultPlanItemDialog(FActivePlannerGrid, Item, false);
    } catch (...) {
        if (Guard)
            Item->EndEdit(false);
        throw;
    }
    if (!Guard)
        return false; // the source went while the dialog was open
    if (!Confirmed) {
        // Cancelling ends the insertion without adding the item.
        Item->EndEdit(false);
        return false;
    }
    try {
        Item->EndEdit(true);
    } catch (...) {
        // After a failed commit the item is discarded only if it still exists and did not get into
        // the list; a listed one stays.
        if (Guard && !Item->Listed())
            Item->EndEdit(false);
        throw;
    }
    return true;
}

bool TPlannerControlVo::ShowModifyPlanItemDialog(TPlannerDataItemVo* PlanItem)
{
    // No dialog opens for a null or read-only item or when changing is not allowed.
    if (!PlanItem || !CheckPlannerItemChangeOperation(FActivePlannerGrid, PlanItem, paoChangePlanItemVo))
        return false;
    if (OnShowPlanItemDialog)
        return OnShowPlanItemDialog(this, FActivePlannerGrid, PlanItem, true);
    return ShowDefaultPlanItemDialog(FActivePlannerGrid, PlanItem, true);
}

bool TPlannerControlVo::ShowDefaultPlanItemDialog(TCustomPlannerViewVo* View, TPlannerDataItemVo* Item, bool ChangeMode)
{
    TPlannerDataSourceVo* Source = PlannerDataSource();
    if (!Source)
        return false;
    QPointer<TPlannerDataItemVo> Guard(Item);
    TPlannerItemForm Form(this);
    // Loaded once, outside the loop, so after a rejected attempt the form opens again with what
    // the user typed.
    Form.LoadFrom(Item, Source->Resources());
    for (;;) {
        if (Form.exec() != QDialog::Accepted || !Guard || !PlannerDataSource())
            return false;
        // The input goes into a scratch item, fresh for each attempt, so the real item is
        // untouched until the values are accepted.
        std::unique_ptr<TPlannerDataItemVo> Values(Source->CreateTmpPlannerItem());
        QString ErrorText;
        try {
            // The item's own values are copied first; whatever the form does not write then keeps
            // its current value.
            Values->AssignProperties(Item);
            Form.SaveTo(Values.get());
        } catch (const Exception& E) {
            // Input that cannot be stored becomes a message instead of leaving the dialog, and the
            // permission check is skipped for it.
            ErrorText = E.Message();
        }
        if (ErrorText.isEmpty() && CheckPlannerItemInteractiveChanging(View, Item, ErrorText, Values.get())) {
            if (!ChangeMode) {
                Item->AssignProperties(Values.get()); // a new item: its caller adds it
                return true;
            }
            // The old values must be copied before UpdateItemFrom overwrites them, as the change
            // event reports them.
            std::unique_ptr<TPlannerDataItemVo> Old(Source->CreateTmpPlannerItem());
            Old->AssignProperties(Item);
            UpdateItemFrom(Item, Values.get(), true);
            PlannerItemInteractiveChanged(View, Item, Old.get());
            return true;
        }
        if (!ErrorText.isEmpty())
            QMessageBox::warning(&Form, Form.windowTitle(), ErrorText);
        else
            return false; // refused without a reason: nothing to correct
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void TPlannerControlVo::DefaultDrawSpanItem(TCustomPlannerViewVo* View, TTimeSpanDisplayItemVo* Span, QPainter& p,
                                            const QRect& ARect, TDrawSpanItemDrawStateVo State)
{
    // Passes the call to the view, which must not be null; the control adds nothing of its own.
    View->DefaultDrawSpanItem(p, Span, ARect, State);
}

void TPlannerControlVo::DefaultFillSpanItemHintShowParams(TCustomPlannerViewVo* View, TTimeSpanDisplayItemVo* Span,
                                                          TSpanItemHintShowParamsVo& Params)
{
    View->DefaultFillSpanItemHintShowParams(Span, Params);
}

} // namespace vorlane
