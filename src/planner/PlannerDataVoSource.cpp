/*
 * TPlannerDataSourceVo: the item list, the period index behind it, the item life cycle on the
 * source's side and the notification of consumers; loading is in PlannerDataVoLoading.cpp.
 */
#include "planner/PlannerDataVo.h"
#include "planner/PlannerDataVo_p.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace vorlane {

TPlannerDataSourceVo::TPlannerDataSourceVo(QObject* AOwner)
    : TComponent(AOwner),
      FItemSourceParams(std::make_unique<TPlannerItemSourceParamsVo>(this)),
      FResources(new TPlannerResourcesVo(this)),
      FTimePlanItemClass(TPlannerDataItemClassVo::Of<TPlannerDataItemVo>()),
      FIndex(std::make_unique<TPlannerItemIndexVo>())
{
}

TPlannerDataSourceVo::~TPlannerDataSourceVo()
{
    // Set first, so that nothing below reaches a consumer through NotifyChanged.
    FDestroying = true;
    ClearItemsUnnotified();
    // Loose items are not deleted here, as whoever created them still holds them. Without a
    // source, their destructors no longer call back into this object.
    for (TPlannerDataItemVo* Item : FLooseItems) {
        Item->FSource = nullptr;
        Item->FResource = nullptr;
    }
    FLooseItems.clear();
    // Deleted after both item lists are empty, because a leaving resource makes
    // TPlannerResourcesVo::Notify walk them.
    delete FResources;
    FResources = nullptr;
}

// --- The list ---------------------------------------------------------------------------------

TPlannerDataItemVo* TPlannerDataSourceVo::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)];
}

int TPlannerDataSourceVo::IndexOf(const TPlannerDataItemVo* Item) const
{
    // The item's own fields rule out null, loose and foreign items without a search. The item must
    // still be alive, since they are read from it.
    if (!Item || !Item->FListed || Item->FSource != this)
        return -1;
    // Recent items are the ones most often looked for.
    auto It = std::find(FItems.rbegin(), FItems.rend(), Item);
    // The distance to rend() is one more than the forward index: for the last of 5 items it is 5,
    // which gives 4.
    return It == FItems.rend() ? -1 : int(FItems.rend() - It) - 1;
}

void TPlannerDataSourceVo::SetTimePlanItemClass(const TPlannerDataItemClassVo& Value)
{
    FTimePlanItemClass = Value.IsAssigned() ? Value : TPlannerDataItemClassVo::Of<TPlannerDataItemVo>();
}

void TPlannerDataSourceVo::ListItem(TPlannerDataItemVo* Item)
{
    // A living item of this source is either loose or listed. The move must be complete, since
    // resource changes reach items through these two containers.
    FLooseItems.erase(Item);
    FItems.push_back(Item);
    Item->FListed = true;
    FIndex->Add(Item);
}

void TPlannerDataSourceVo::UnlistItem(TPlannerDataItemVo* Item)
{
    // The index looks the entry up by start, so this relies on every change of a start having been
    // reported through ItemTimesChanged.
    FIndex->Remove(Item, Item->FStartTime);
    if (!FItems.empty() && FItems.back() == Item)
        FItems.pop_back();
    else
        FItems.erase(std::find(FItems.begin(), FItems.end(), Item));
    Item->FListed = false;
    FLooseItems.insert(Item);
}

void TPlannerDataSourceVo::ItemTimesChanged(TPlannerDataItemVo* Item, TDateTime OldStart)
{
    FIndex->Update(Item, OldStart);
}

void TPlannerDataSourceVo::ItemDestroying(TPlannerDataItemVo* Item)
{
    if (Item->FListed) {
        // Unlisting moves the item to the loose set, and the erase at the end removes it from
        // there as well, so no pointer to it remains.
        UnlistItem(Item);
        NotifyChanged();
    }
    FLooseItems.erase(Item);
}

void TPlannerDataSourceVo::ForEachItemInPeriod(TDateTime AStartTime, TDateTime AEndTime,
                                               const std::function<void(TPlannerDataItemVo*)>& Proc) const
{
    FIndex->ForEachOverlapping(AStartTime, AEndTime, Proc);
}

TPlannerDataItemVo* TPlannerDataSourceVo::FirstItemStartingAtOrAfter(TDateTime ATime) const
{
    return FIndex->FirstAtOrAfter(ATime);
}

TPlannerDataItemVo* TPlannerDataSourceVo::LastItemStartingBefore(TDateTime ATime) const
{
    return FIndex->LastBefore(ATime);
}

// --- Life cycle -------------------------------------------------------------------------------

TPlannerDataItemVo* TPlannerDataSourceVo::NewItem(const TPlannerDataItemClassVo* ATimePlanItemClass, bool IsDummy)
{
    const TPlannerDataItemClassVo& Class = ATimePlanItemClass && ATimePlanItemClass->IsAssigned() ? *ATimePlanItemClass
                                                                                                  : FTimePlanItemClass;
    TPlannerDataItemVo* Item = Class.Create();
    // The source and the loose entry are set before BeginInsert, so that deleting the item on
    // failure also removes it from the loose set.
    Item->FSource = this;
    Item->FDummy = IsDummy;
    FLooseItems.insert(Item);
    try {
        Item->BeginInsert();
    } catch (...) {
        delete Item;
        throw;
    }
    return Item;
}

TPlannerDataItemVo* TPlannerDataSourceVo::CreatePlannerItem()
{
    return NewItem(nullptr, false);
}

TPlannerDataItemVo* TPlannerDataSourceVo::CreateTmpPlannerItem()
{
    // A dummy item is never written to the storage, and CheckAdding refuses to list it.
    return NewItem(nullptr, true);
}

void TPlannerDataSourceVo::CheckAdding(const TPlannerDataItemVo* Item, const char* Method) const
{
    if (Item->FSource != this)
        throw Exception(
            QStringLiteral("procedure TPlannerDataSourceVo.%1: TimePlanItem.Source is not belong to adding Source")
                .arg(QLatin1String(Method)));
    // These checks keep an item from being listed twice, since a listed item has left the insert
    // state.
    if (Item->FEditingStatus != esInsertVo || Item->FListed || Item->FDummy)
        throw Exception(
            QStringLiteral("procedure TPlannerDataSourceVo.%1: TimePlanItem is not in esInsertVo Editing Status")
                .arg(QLatin1String(Method)));
}

void TPlannerDataSourceVo::AddItem(TPlannerDataItemVo* Item)
{
    CheckAdding(Item, "Add");
    const TUpdateStatus Previous = Item->FUpdateStatus;
    // Set before the write, as ApplyChanges hands this status to the storage handler.
    Item->FUpdateStatus = usInserted;
    try {
        Item->ApplyChanges();
    } catch (...) {
        // The item stays loose and in insert state with its old status, so the caller can correct
        // it and add it again.
        Item->FUpdateStatus = Previous;
        throw;
    }
    // Written: the next change is a modification of a stored item, not another insert.
    Item->MergeUpdates();
    Item->FEditingStatus = esBrowseVo;
    Item->FUpdateCount = 0;
    // Listed only after a successful write, so the list holds no item that the storage refused.
    ListItem(Item);
    NotifyChanged();
}

void TPlannerDataSourceVo::FetchTimePlanItem(TPlannerDataItemVo* Item)
{
    CheckAdding(Item, "FetchTimePlanItem");
    // This closes the bracket opened by NewItem. Unlike AddItem, nothing is written here.
    if (Item->FUpdateCount > 0)
        --Item->FUpdateCount;
    Item->FEditingStatus = esBrowseVo;
    Item->MergeUpdates();
    ListItem(Item);
    NotifyChanged();
}

void TPlannerDataSourceVo::DeleteItem(TPlannerDataItemVo* Item)
{
    if (IndexOf(Item) < 0)
        throw EListError(QStringLiteral("TPlannerDataSourceVo.DeleteItem: the item is not in the list"));
    const TUpdateStatus Previous = Item->FUpdateStatus;
    Item->FUpdateStatus = usDeleted;
    try {
        Item->ApplyChanges();
    } catch (...) {
        // If the storage refuses the deletion, the item stays listed with its former status.
        Item->FUpdateStatus = Previous;
        throw;
    }
    DeleteItemNoApplyUpdates(Item);
}

void TPlannerDataSourceVo::DeleteItemAt(int Index)
{
    DeleteItem(Items(Index));
}

void TPlannerDataSourceVo::DeleteItemNoApplyUpdates(TPlannerDataItemVo* Item)
{
    if (IndexOf(Item) < 0)
        throw EListError(QStringLiteral("TPlannerDataSourceVo.DeleteItemNoApplyUpdates: the item is not in the list"));
    // Unlisted, freed, and only then told: consumers never see it half destroyed.
    UnlistItem(Item);
    FLooseItems.erase(Item);
    // Without a source the destructor skips ItemDestroying, which would otherwise work on an item
    // that is already unlisted.
    Item->FSource = nullptr;
    delete Item;
    NotifyChanged();
}

void TPlannerDataSourceVo::ClearItemsUnnotified()
{
    // The index goes in one piece, not entry by entry.
    FIndex->Clear();
    while (!FItems.empty()) {
        TPlannerDataItemVo* Item = FItems.back();
        FItems.pop_back();
        // Both fields are cleared before the delete, or the destructor would try to unlist the
        // item from an index that is already empty.
        Item->FListed = false;
        Item->FSource = nullptr;
        delete Item;
    }
}

void TPlannerDataSourceVo::ClearItems()
{
    // The cleared list and the two borders may each notify; the bracket makes that a single call.
    TPlannerDataSourceUpdateVo Update(this);
    if (!FItems.empty()) {
        ClearItemsUnnotified();
        NotifyChanged();
    }
    SetLoadedStartDate(0);
    SetLoadedFinishDate(0);
}

// --- Notification -----------------------------------------------------------------------------

void TPlannerDataSourceVo::BeginUpdate()
{
    ++FUpdateCount;
}

void TPlannerDataSourceVo::EndUpdate()
{
    // An unmatched EndUpdate is ignored, so the count never falls below 0.
    if (FUpdateCount < 1)
        return;
    // Only the outermost bracket notifies, and only if something changed: three changes inside two
    // nested brackets give one notification.
    if (--FUpdateCount == 0 && FChanged)
        NotifyChanged();
}

void TPlannerDataSourceVo::RegisterChanges(ISimpleChangeNotificationVo* Consumer)
{
    // A null or already registered consumer is ignored, so each is told once per change. Only the
    // pointer is kept, so a consumer has to unregister before it is destroyed.
    if (Consumer
        && std::find(FNotificationConsumers.begin(), FNotificationConsumers.end(), Consumer)
               == FNotificationConsumers.end())
        FNotificationConsumers.push_back(Consumer);
}

void TPlannerDataSourceVo::UnRegisterChanges(ISimpleChangeNotificationVo* Consumer)
{
    FNotificationConsumers.erase(std::remove(FNotificationConsumers.begin(), FNotificationConsumers.end(), Consumer),
                                 FNotificationConsumers.end());
}

void TPlannerDataSourceVo::NotifyChanged()
{
    if (FDestroying)
        return;
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    // Cleared before the calls, so a consumer that opens and closes a bracket without changing
    // anything does not set off another round.
    FChanged = false;
    // A consumer may unregister (or register another) while it is told.
    const std::vector<ISimpleChangeNotificationVo*> Consumers = FNotificationConsumers;
    for (ISimpleChangeNotificationVo* Consumer : Consumers)
        if (std::find(FNotificationConsumers.begin(), FNotificationConsumers.end(), Consumer)
            != FNotificationConsumers.end())
            Consumer->Change(this);
}

void TPlannerDataSourceVo::ItemChanged(TPlannerDataItemVo*)
{
    NotifyChanged();
}

void TPlannerDataSourceVo::ResourcesChanged()
{
    // Resolved before the notification, so that consumers redraw with the current resources.
    ResolveItemResources();
    NotifyChanged();
}

void TPlannerDataSourceVo::ResolveItemResources()
{
    // ResolveResource sets the pointer directly, so the items are neither marked as modified nor
    // written back.
    for (TPlannerDataItemVo* Item : FItems)
        Item->ResolveResource();
    for (TPlannerDataItemVo* Item : FLooseItems)
        Item->ResolveResource();
}

void TPlannerDataSourceVo::ApplyUpdateToDataStorage(TPlannerDataItemVo* PlanItem, TUpdateStatus UpdateStatus)
{
    if (OnApplyUpdateToDataStorage)
        OnApplyUpdateToDataStorage(this, PlanItem, UpdateStatus);
}

} // namespace vorlane
