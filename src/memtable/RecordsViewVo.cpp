// TRecordsViewVo: following the store (one handler per notification), rebuilding the lists,
// row access, editing through view rows, listeners of the view and the column aggregates.
#include "memtable/RecordsViewVo.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "memtable/MTAggregatesVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/RecordsViewSortKeysVo.h"
#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace vorlane {

namespace {

[[noreturn]] void ListIndexError(int Index)
{
    throw EListError(Format("List index out of bounds (%d)", Index));
}

// rlnRecDeletingVo is left out on purpose of the callers: at that point the record is still in the
// store, and the change counts only once rlnRecDeletedVo arrives.
bool IsRecordLevelChange(TRecordsListNotification Code)
{
    return Code == rlnRecAddedVo || Code == rlnRecChangedVo || Code == rlnRecDeletedVo || Code == rlnListChangedVo
           || Code == rlnRecMarkedForDelVo;
}

} // namespace

// --- The node pool ---------------------------------------------------------------------------------

static_assert(sizeof(void*) != 8 || sizeof(TRecordsViewNodeVo) <= 48, "TRecordsViewNodeVo grew");

// Slots come from the free list first, then from the unused tail of the last chunk, and only then
// from a new chunk. Existing chunks never move, so node addresses stay valid while the pool grows.
void* TRecordsViewNodePoolVo::TakeSlot()
{
    if (FFree) {
        TSlotVo* Slot = FFree;
        FFree = Slot->Next;
        return Slot;
    }
    if (FUnusedInLast == 0) {
        // Each new chunk doubles the previous one up to LargestChunkSlots, which keeps the number
        // of allocations low for large stores and the waste small for little ones.
        const std::size_t Slots = FChunks.empty() ? FirstChunkSlots : std::min(FLastChunkSlots * 2, LargestChunkSlots);
        ReserveOneMore(FChunks);
        FChunks.push_back(std::unique_ptr<TSlotVo[]>(new TSlotVo[Slots]));
        FLastChunkSlots = Slots;
        FUnusedInLast = Slots;
    }
    // The unused count runs down while the index runs up. With 8 slots and 8 unused, slot 0 is
    // handed out and 7 remain, so the next call gives slot 1.
    return &FChunks.back()[FLastChunkSlots - FUnusedInLast--];
}

TRecordsViewNodeVo* TRecordsViewNodePoolVo::Make(TRecordsViewVo* RecordsView, TMemoryRecordVo* Rec)
{
    void* Slot = TakeSlot();
    // The node is built in pool memory, so it must go back through Release and never through
    // delete. FLive is raised only after the constructor succeeded.
    auto* Node = new (Slot) TRecordsViewNodeVo(RecordsView, Rec);
    ++FLive;
    return Node;
}

void TRecordsViewNodePoolVo::Release(TRecordsViewNodeVo* Node) noexcept
{
    if (!Node)
        return;
    // The destructor has to run first, because the free-list link is then written over the node's
    // own bytes.
    Node->~TRecordsViewNodeVo();
    auto* Slot = reinterpret_cast<TSlotVo*>(Node);
    Slot->Next = FFree;
    FFree = Slot;
    --FLive;
}

void TRecordsViewNodePoolVo::Trim() noexcept
{
    // Chunks can be given back only when no node is live. The free list points into them, so it is
    // reset together with the counters.
    if (FLive != 0)
        return;
    FChunks.clear();
    FFree = nullptr;
    FLastChunkSlots = 0;
    FUnusedInLast = 0;
}

// --- Construction --------------------------------------------------------------------------------

TRecordsViewVo::TRecordsViewVo(QObject* AOwner)
    : TRecordsListNotificatorVo(AOwner),
      FAggregates(std::make_unique<TMTAggregatesVo>(this)),
      FMemoryTreeList(std::make_unique<TMemoryTreeListVo>(this)),
      FOrderByList(std::make_unique<TRecordsViewOrderByList>())
{
}

TRecordsViewVo::~TRecordsViewVo()
{
    // The loop walks a copy, since a listener may detach itself while being told and so change
    // FNotificators.
    for (TRecordsListNotificatorVo* Notificator : std::vector<TRecordsListNotificatorVo*>(FNotificators))
        Notificator->DataObjectDestroying();
    FNotificators.clear();
    FMemoryTreeList.reset();
    // The node parked by RemoveNode is no longer in the table, so ClearNodes does not release it.
    // While it is live Trim keeps the chunks, and FreeRemovedNode can still return it to the pool.
    ClearNodes();
    FreeRemovedNode();
}

void TRecordsViewVo::SetDataSet(TDataSet* Value)
{
    FDataSet = Value;
}

TRecordsListVo* TRecordsViewVo::RecordsList() const
{
    TMemTableDataVo* Data = MemTableData();
    return Data ? Data->RecordsList() : nullptr;
}

// The lists are emptied before the nodes are released because they hold plain pointers to them.
void TRecordsViewVo::ClearNodes()
{
    ClearLists();
    for (TNodeSlotVo& Slot : FNodesByRecord)
        FNodePool.Release(Slot.Node);
    FNodesByRecord.clear();
    FNodesByRecord.shrink_to_fit();
    FNodePool.Trim();
}

TRecordsViewNodeVo* TRecordsViewVo::InsertNode(int Index, TMemoryRecordVo* Rec)
{
    // Room in the table is made before the node exists, so a failed allocation cannot leave a node
    // that no slot refers to.
    ReserveOneMore(FNodesByRecord);
    TRecordsViewNodeVo* Node = FNodePool.Make(this, Rec);
    FNodesByRecord.insert(FNodesByRecord.begin() + Index, TNodeSlotVo{Node});
    return Node;
}

void TRecordsViewVo::RemoveNode(int Index)
{
    // The removed node is parked, not released, because it may still be reached while the deletion
    // is being reported. There is one parking place, so an earlier node is released first.
    FreeRemovedNode();
    FNodeToFree = FNodesByRecord[std::size_t(Index)].Node;
    FNodesByRecord.erase(FNodesByRecord.begin() + Index);
}

void TRecordsViewVo::FreeRemovedNode()
{
    FNodePool.Release(std::exchange(FNodeToFree, nullptr));
}

void TRecordsViewVo::ClearLists()
{
    FListsCurrent = false;
    FMemoryViewList.clear();
    FSorderViewList.clear();
    FViewIndexValidBelow = 0;
    FSortedIndexValidBelow = 0;
    // The remembered deletion holds a node pointer and rows of the lists just emptied, so it must
    // go with them.
    FDeleting = {};
}

void TRecordsViewVo::RebuildNodeTable(TRecordsListVo* List, int RecCount)
{
    // A new filter or order over the same store then costs no allocation per record.
    for (std::size_t i = std::size_t(RecCount); i < FNodesByRecord.size(); ++i)
        FNodePool.Release(std::exchange(FNodesByRecord[i].Node, nullptr));
    FNodesByRecord.resize(std::size_t(RecCount));
    FSorderViewList.reserve(std::size_t(RecCount));
    for (int i = 0; i < RecCount; ++i) {
        TNodeSlotVo& Slot = FNodesByRecord[std::size_t(i)];
        if (Slot)
            Slot->Reuse(List->Rec(i));
        else
            Slot.Node = FNodePool.Make(this, List->Rec(i));
        // The full list starts in store order, so its index equals the store position until a sort
        // changes it.
        Slot->SetInSortedListIndex(i);
        FSorderViewList.push_back(Slot.get());
    }
}

// --- Rows ----------------------------------------------------------------------------------------

int TRecordsViewVo::Count() const
{
    // A store that went away took its records: nothing of the old lists may be handed out.
    if (!MemTableData())
        return 0;
    return InTreeMode() ? FMemoryTreeList->GetVisibleExpandedCount() : int(FMemoryViewList.size());
}

int TRecordsViewVo::AccountableItemsCount() const
{
    if (!MemTableData())
        return 0;
    return InTreeMode() ? FMemoryTreeList->GetAccountableCount() : int(FMemoryViewList.size());
}

TMemoryRecordVo* TRecordsViewVo::GetAccountableRecord(int Index) const
{
    // The range is that of AccountableItemsCount, which in tree mode comes from a different count
    // than the rows of Count.
    if (Index < 0 || Index >= AccountableItemsCount())
        ListIndexError(Index);
    if (InTreeMode())
        return FMemoryTreeList->GetAccountableItem(Index)->Rec();
    return FMemoryViewList[std::size_t(Index)]->Rec();
}

void TRecordsViewVo::CheckRow(int Index) const
{
    if (Index < 0 || Index >= Count())
        ListIndexError(Index);
}

TMemoryRecordVo* TRecordsViewVo::GetRec(int Index) const
{
    return GetViewRecord(Index)->Rec();
}

TMemRecViewVo* TRecordsViewVo::GetViewRecord(int Index) const
{
    CheckRow(Index);
    if (InTreeMode())
        return FMemoryTreeList->GetVisibleExpandedItem(Index);
    return FMemoryViewList[std::size_t(Index)];
}

TMemRecViewVo* TRecordsViewVo::GetSortedListItem(int Index) const
{
    // Checks against the full list, which also holds records the filter keeps out of view.
    if (Index < 0 || Index >= GetSortedListItemCount())
        ListIndexError(Index);
    if (InTreeMode())
        return FMemoryTreeList->GetFlatListItem(Index);
    return FSorderViewList[std::size_t(Index)];
}

int TRecordsViewVo::GetSortedListItemCount() const
{
    if (!MemTableData())
        return 0;
    return InTreeMode() ? FMemoryTreeList->GetFlatListCount() : int(FSorderViewList.size());
}

TMemRecViewVo* TRecordsViewVo::NodeOfRecord(const TMemoryRecordVo* Rec) const
{
    return OwnNode(Rec);
}

TRecordsViewNodeVo* TRecordsViewVo::OwnNode(const TMemoryRecordVo* Rec) const
{
    const TRecordsListVo* List = RecordsList();
    if (!List || !Rec)
        return nullptr;
    // The way from a record to its node goes through its store position, so no separate map has to
    // be maintained.
    const int Index = List->IndexOf(Rec);
    if (Index < 0 || Index >= int(FNodesByRecord.size()))
        return nullptr;
    TRecordsViewNodeVo* Node = FNodesByRecord[std::size_t(Index)].get();
    // The table may lag behind the store during a notification; a node of another record is then
    // answered with nullptr.
    return Node->Rec() == Rec ? Node : nullptr;
}

int TRecordsViewVo::IndexOfRec(const TMemoryRecordVo* Rec) const
{
    if (InTreeMode()) {
        // In tree mode the flat lists give no rows, so the node and its row both come from the
        // tree; a record without a node there gives -1.
        TMemRecViewVo* Node = Rec ? FMemoryTreeList->GetNode(nullptr, const_cast<TMemoryRecordVo*>(Rec)) : nullptr;
        return Node ? FMemoryTreeList->IndexOfVisibleExpandedNode(Node) : -1;
    }
    return LocateVisible(OwnNode(Rec));
}

int TRecordsViewVo::IndexOfSortedListRec(const TMemoryRecordVo* Rec) const
{
    if (InTreeMode()) {
        TMemRecViewVo* Node = Rec ? FMemoryTreeList->GetNode(nullptr, const_cast<TMemoryRecordVo*>(Rec)) : nullptr;
        if (!Node)
            return -1;
        FMemoryTreeList->GetFlatListCount(); // numbers the flat list when it is obsolete
        return Node->InSortedListIndex();
    }
    return LocateSorted(OwnNode(Rec));
}

TRecordsViewNodeVo* TRecordsViewVo::NodeAt(const TMemoryRecordVo* Rec, int Index) const
{
    // A notification usually names the record's position. It is believed only if the table holds
    // that record there; otherwise the record is looked up.
    if (Index >= 0 && Index < int(FNodesByRecord.size()) && FNodesByRecord[std::size_t(Index)]->Rec() == Rec)
        return FNodesByRecord[std::size_t(Index)].get();
    return OwnNode(Rec);
}

// --- Editing -------------------------------------------------------------------------------------

TMemoryRecordVo* TRecordsViewVo::NewRecord()
{
    return RecordsList()->NewRecord();
}

int TRecordsViewVo::AddRecord(TMemoryRecordVo* Rec)
{
    return RecordsList()->AddRecord(Rec);
}

void TRecordsViewVo::InsertRecord(int Index, TMemoryRecordVo* Rec)
{
    TRecordsListVo* List = RecordsList();
    // Index is a view row and has to become a store position. With an empty view the record goes
    // to the front of the store, even if the store holds records the filter hides.
    if (Count() == 0)
        List->InsertRecord(0, Rec);
    else if (InTreeMode())
        List->InsertRecord(Index <= 0 ? 0 : GetRec(std::min(Index, Count()) - 1)->Index() + 1, Rec);
    else if (Index >= Count())
        List->AddRecord(Rec);
    else
        List->InsertRecord(GetRec(std::max(Index, 0))->Index(), Rec);
}

// Index is a view row, translated to a store position through its record. GetRec raises the index
// error for a bad row before the store is called.
void TRecordsViewVo::DeleteRecord(int Index)
{
    RecordsList()->DeleteRecord(GetRec(Index)->Index());
}

Variant TRecordsViewVo::GetValue(int RecNo, int ValNo) const
{
    return GetRec(RecNo)->GetDataValue(ValNo, dvvValueVo);
}

void TRecordsViewVo::SetValue(int RecNo, int ValNo, const Variant& Value)
{
    // The lists are not touched here; they follow when the store reports the change through
    // DataEvent.
    RecordsList()->SetValue(GetRec(RecNo)->Index(), ValNo, Value);
}

const TRecDataValues& TRecordsViewVo::GetOldRecVals(int Index) const
{
    return GetRec(Index)->OldData();
}

void TRecordsViewVo::MergeChangeLog()
{
    RecordsList()->MergeChangeLog();
}

void TRecordsViewVo::RevertRecord(int Index)
{
    RecordsList()->RevertRecord(GetRec(Index)->Index());
}

void TRecordsViewVo::CancelUpdates()
{
    RecordsList()->CancelUpdates();
}

void TRecordsViewVo::RefreshRecord(int Index, const TMemoryRecordVo* FromRec)
{
    RecordsList()->RefreshRecord(GetRec(Index)->Index(), FromRec);
}

// --- Filtering and rebuilding ---------------------------------------------------------------------

bool TRecordsViewVo::IsRecordInFilter(TMemoryRecordVo* Rec, int Index)
{
    // The status test comes first, so the hook is never called for a record the status filter
    // already rejects.
    if (!FStatusFilter.Contains(Rec->UpdateStatus()))
        return false;
    if (!OnFilterRecord)
        return true;
    // An abort stops filtering: the record stays out and a rebuild leaves the view empty, so the
    // lists are never left half built; a rebuild asked for from outside then raises it again.
    try {
        return OnFilterRecord(Rec, Index);
    } catch (const EAbort&) {
        // The flag stops the loops of a running rebuild, while the kept exception lets
        // RefreshFilteredRecsList raise the abort again afterwards.
        FFilterAborted = true;
        FFilterAbort = std::current_exception();
        return false;
    }
}

void TRecordsViewVo::SetStatusFilter(TUpdateStatusSet Value)
{
    if (Value == FStatusFilter)
        return;
    FStatusFilter = Value;
    RefreshFilteredRecsList(true);
}

void TRecordsViewVo::RefreshFilteredRecsList(bool NotifyListChanged)
{
    // Clearing this first ensures that only an abort from this very rebuild is raised. It is
    // raised last, when the lists are consistent and the event has been posted. Rebuilds started
    // by DataEvent call RefreshLists directly and do not pass the abort on.
    FFilterAbort = nullptr;
    RefreshLists(NotifyListChanged, true);
    if (FFilterAbort)
        std::rethrow_exception(std::exchange(FFilterAbort, nullptr));
}

// Rebuilds either the visible list alone or the node table and both lists, then posts at most one
// event, which waits if a store notification is still being handled.
void TRecordsViewVo::RefreshLists(bool NotifyListChanged, bool RefreshTree)
{
    TRecordsListVo* List = RecordsList();
    if (CanRefreshVisibleOnly(List)) {
        // A new filter over an unchanged store (a master move of a detail table): the nodes
        // and the full list stand as they are.
        RefreshVisibleList(OnGetPrefilteredList ? OnGetPrefilteredList() : nullptr);
        if (HasOrder() || NotifyListChanged)
            PrepareViewEvent(nullptr, -1, rlnListChangedVo);
        PostPreparedEvent();
        return;
    }
    ClearLists();
    FChangedWhileDisabled = false;
    const int RecCount = List ? List->Count() : 0;
    RebuildNodeTable(List, RecCount);
    // RebuildNodeTable has just numbered every node in store order, so the whole full list counts
    // as numbered.
    FSortedIndexValidBelow = RecCount;

    const std::vector<TMemoryRecordVo*>* Prefiltered = List && OnGetPrefilteredList ? OnGetPrefilteredList() : nullptr;
    // Pre-filtered records arrive in an order of their own, so rows may not be bisected until a
    // sort has put them in view order.
    FVisibleInViewOrder = !Prefiltered;
    FFilterAborted = false;
    if (InTreeMode()) {
        // The tree decides what is shown.
        if (RefreshTree)
            FMemoryTreeList->RefreshFilteredRecsTreeList();
    } else if (Prefiltered) {
        for (TMemoryRecordVo* Rec : *Prefiltered) {
            // A listed record that has no node in this view is skipped, and one listed twice is
            // shown once because ConsiderForView passes over nodes already in view.
            if (TRecordsViewNodeVo* Node = OwnNode(Rec))
                ConsiderForView(Node);
            if (FFilterAborted)
                break;
        }
    } else {
        FMemoryViewList.reserve(std::size_t(RecCount));
        const std::vector<std::uint8_t> Verdicts = PrefilterNodes(FSorderViewList);
        // 2 stands for undecided and sends the record through IsRecordInFilter. Verdict i belongs
        // to node i, as both follow the list passed to PrefilterNodes.
        for (int i = 0; i < RecCount && !FFilterAborted; ++i)
            ConsiderForView(FSorderViewList[std::size_t(i)], Verdicts.empty() ? 2 : Verdicts[std::size_t(i)]);
    }
    if (FFilterAborted) {
        // The flags must be taken back along with the list: SortListsInternal below rebuilds the
        // visible rows from FInView and would bring the accepted nodes back.
        for (TRecordsViewNodeVo* Node : FMemoryViewList)
            Node->FInView = false;
        FMemoryViewList.clear();
    }
    FViewIndexValidBelow = int(FMemoryViewList.size());

    if (HasOrder())
        SortListsInternal(true);
    else if (NotifyListChanged)
        PrepareViewEvent(nullptr, -1, rlnListChangedVo);
    FListsBuiltFor = List;
    // Only flat lists built over an existing store qualify for the short refresh in a later call.
    FListsCurrent = List && !InTreeMode();
    PostPreparedEvent();
}

// Lets the owner judge many records in one call. An empty result means there are no verdicts and
// each record is judged singly; otherwise there is one verdict per node, in the same order.
std::vector<std::uint8_t> TRecordsViewVo::PrefilterNodes(const std::vector<TRecordsViewNodeVo*>& Nodes)
{
    std::vector<std::uint8_t> Verdicts;
    if (!OnFilterRecord || !OnPrefilterRecords || Nodes.empty())
        return Verdicts;
    std::vector<const TMemoryRecordVo*> Recs(Nodes.size());
    for (std::size_t i = 0; i < Nodes.size(); ++i)
        Recs[i] = Nodes[i]->Rec();
    Verdicts.resize(Nodes.size());
    // If the hook declines, whatever it may have written is thrown away, so a half-filled array is
    // never used.
    if (!OnPrefilterRecords(Recs.data(), Recs.size(), Verdicts.data()))
        Verdicts.clear();
    return Verdicts;
}

void TRecordsViewVo::ConsiderForView(TRecordsViewNodeVo* Node, std::uint8_t Verdict)
{
    if (Node->FInView)
        return;
    // The filter may read calculated values: none may survive from an earlier filter.
    Node->ForgetCalculated();
    if (Verdict == 0)
        return;
    // Verdict 1 replaces only the filter hook, so the status filter still has to be checked. Any
    // other value left at this point runs both tests.
    if (Verdict == 1 ? !FStatusFilter.Contains(Node->Rec()->UpdateStatus())
                     : !IsRecordInFilter(Node->Rec(), Node->Rec()->Index()))
        return;
    Node->FInView = true;
    // The row is the list size before the append, so the first accepted node gets row 0.
    Node->FViewIndex = int(FMemoryViewList.size());
    FMemoryViewList.push_back(Node);
}

// True only if the node table and the full list still match the store, so that a new filter has to
// refill nothing but the visible rows.
bool TRecordsViewVo::CanRefreshVisibleOnly(const TRecordsListVo* List) const
{
    if (!FListsCurrent || !List || List != FListsBuiltFor || InTreeMode() || FChangedWhileDisabled)
        return false;
    const int RecCount = List->Count();
    if (int(FNodesByRecord.size()) != RecCount || int(FSorderViewList.size()) != RecCount)
        return false;
    // The first and last node must still stand for the store's first and last record; an empty
    // store has no ends to compare.
    if (RecCount > 0
        && (FNodesByRecord.front()->Rec() != List->Rec(0) || FNodesByRecord.back()->Rec() != List->Rec(RecCount - 1)))
        return false;
    // A comparison hook may order differently by now; sort keys follow every change.
    return !HasOrder() || (FSortKeys && FSortKeysValid && FSortKeys->Count() == RecCount);
}

void TRecordsViewVo::RefreshVisibleList(const std::vector<TMemoryRecordVo*>* Prefiltered)
{
    FDeleting = {};
    // Every node has to leave the view before the refill, because ConsiderForView passes over
    // nodes still marked as being in view.
    for (TRecordsViewNodeVo* Node : FMemoryViewList) {
        Node->ForgetCalculated();
        Node->LeaveView();
    }
    FMemoryViewList.clear();
    FFilterAborted = false;
    if (Prefiltered) {
        for (TMemoryRecordVo* Rec : *Prefiltered) {
            if (TRecordsViewNodeVo* Node = OwnNode(Rec))
                ConsiderForView(Node);
            if (FFilterAborted)
                break;
        }
    } else {
        // The full list is in view order already.
        const std::vector<std::uint8_t> Verdicts = PrefilterNodes(FSorderViewList);
        for (std::size_t i = 0; i < FSorderViewList.size() && !FFilterAborted; ++i)
            ConsiderForView(FSorderViewList[i], Verdicts.empty() ? 2 : Verdicts[i]);
    }
    if (FFilterAborted) {
        for (TRecordsViewNodeVo* Node : FMemoryViewList)
            Node->LeaveView();
        FMemoryViewList.clear();
    }
    // Without an order the pre-filtered records keep their own order, as in a full rebuild.
    FVisibleInViewOrder = !Prefiltered || HasOrder();
    // Pre-filtered records come in their own order and need a sort. SortNodeList moves pointers
    // without numbering them, which is why RenumberVisible runs after it.
    if (Prefiltered && HasOrder())
        SortNodeList(FMemoryViewList);
    RenumberVisible();
}

void TRecordsViewVo::InstantEnableFilter()
{
    // Calls may nest: with a count of 2 the first call only lowers it to 1, and the second one
    // rebuilds the lists if something changed in between. A call without a matching disable does
    // nothing.
    if (FDisableFilterCount == 0)
        return;
    if (--FDisableFilterCount == 0 && FChangedWhileDisabled)
        RefreshFilteredRecsList(true);
}

// --- Following the store -----------------------------------------------------------------------

void TRecordsViewVo::DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)
{
    // Brings the view in line with one store notification, then reports the result in terms of
    // view rows. While filtering is disabled, listeners get the store's own notification instead,
    // with the store position as its index.
    TRecordsListNotificatorVo::DataEvent(MemRec, Index, Action);
    if (FDisableFilterCount > 0) {
        HandleWhileDisabled(MemRec, Index, Action);
        PassOnToListeners(MemRec, Index, Action);
        FreeRemovedNode();
        return;
    }
    // While the depth is above zero, PostPreparedEvent holds events back, so listeners are told
    // only after the lists and the tree are complete.
    ++FHandlingDepth;
    try {
        switch (Action) {
        case rlnRecAddedVo: HandleRecordAdded(MemRec, Index); break;
        case rlnRecChangedVo:
        case rlnRecMarkedForDelVo: HandleRecordChanged(MemRec, Index); break;
        case rlnRecDeletingVo: HandleRecordDeleting(MemRec, Index); break;
        case rlnRecDeletedVo: HandleRecordDeleted(MemRec, Index); break;
        case rlnListChangedVo:
            // Clearing FListsCurrent rules out the short refresh, which would otherwise keep a
            // full list that no longer matches the store.
            InvalidateSortKeys();
            FListsCurrent = false;
            RefreshLists(false, false);
            // With a sort order RefreshLists has already prepared this same event;
            // PrepareViewEvent accepts an identical one, and without an order this call is what
            // supplies it.
            PrepareViewEvent(nullptr, -1, rlnListChangedVo);
            break;
        default: break;
        }
        if (InTreeMode()) {
            // Adding and changing may be refused here (reference loops, depth).
            FMemoryTreeList->DataEvent(MemRec, Index, Action);
            if (IsRecordLevelChange(Action))
                PrepareTreeEvent(MemRec, Action);
        }
    } catch (...) {
        // A refused change must not leave the view muted: the depth is restored, the prepared
        // event is dropped and the parked node is released before the exception goes on.
        --FHandlingDepth;
        FPostNotify = {};
        FreeRemovedNode();
        throw;
    }
    --FHandlingDepth;
    if (IsRecordLevelChange(Action))
        FAggregates->MarkObsolete();
    PostPreparedEvent();
    // Released only after the event was delivered, so the removed node still exists while
    // listeners handle the deletion.
    FreeRemovedNode();
}

void TRecordsViewVo::AfterDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)
{
    TRecordsListNotificatorVo::AfterDataEvent(MemRec, Index, Action);
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->AfterDataEvent(MemRec, Index, Action);
}

void TRecordsViewVo::HandleWhileDisabled(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    if (!IsRecordLevelChange(Code))
        return;
    FChangedWhileDisabled = true;
    // New and deleted records get no key slots adjusted in this state, so the keys have to be
    // extracted again when filtering resumes.
    InvalidateSortKeys();
    // The node table keeps following the store, so nothing points at a record that left it;
    // the lists are rebuilt when filtering is enabled again.
    switch (Code) {
    case rlnRecAddedVo:
        // Index may equal the table size, which means an append.
        if (Rec && Index >= 0 && Index <= int(FNodesByRecord.size()))
            InsertNode(Index, Rec);
        break;
    case rlnRecDeletedVo:
        if (Index >= 0 && Index < int(FNodesByRecord.size()) && FNodesByRecord[std::size_t(Index)]->Rec() == Rec) {
            TRecordsViewNodeVo* Node = FNodesByRecord[std::size_t(Index)].get();
            const auto Drop = [Node](TNodeListVo& List) {
                List.erase(std::remove(List.begin(), List.end(), Node), List.end());
            };
            // The node must leave both lists too, since it is about to be released while the lists
            // stay in use until filtering is enabled again.
            Drop(FMemoryViewList);
            Drop(FSorderViewList);
            // The removals may have shifted any row, so no remembered index is taken as current.
            FViewIndexValidBelow = 0;
            FSortedIndexValidBelow = 0;
            RemoveNode(Index);
        }
        break;
    case rlnListChangedVo: ClearNodes(); break;
    default: break;
    }
}

void TRecordsViewVo::HandleRecordAdded(TMemoryRecordVo* Rec, int Index)
{
    // The store adds at a position it has; anything else means the node table lost track.
    VORLANE_ASSERT(Rec && Index >= 0 && Index <= int(FNodesByRecord.size()));
    if (!Rec || Index < 0 || Index > int(FNodesByRecord.size()))
        return;
    // The filter is asked before anything is inserted, so an exception from it leaves the table,
    // the keys and the lists as they were.
    const bool Visible = !InTreeMode() && IsRecordInFilter(Rec, Index);
    TRecordsViewNodeVo* Node = InsertNode(Index, Rec);
    // The key slot has to exist before a position is searched. CompareNodes finds keys by store
    // position, and without the new slot every record behind Index would be compared with its
    // neighbour's keys.
    if (FSortKeys)
        FSortKeys->InsertSlot(Index, Rec);
    // Without a sort order the full list is in store order, so the store position is also the
    // place in the list.
    InsertSorted(HasOrder() ? FindSortedPosition(FSorderViewList, Node, -1) : Index, Node);
    if (!Visible)
        return;
    // The row is searched separately because the visible list lacks the filtered-out nodes and its
    // positions differ from those of the full list.
    const int Row = FindSortedPosition(FMemoryViewList, Node, -1);
    InsertVisible(Row, Node);
    PrepareViewEvent(Rec, Row, rlnRecAddedVo);
}

void TRecordsViewVo::HandleRecordChanged(TMemoryRecordVo* Rec, int Index)
{
    TRecordsViewNodeVo* Node = NodeAt(Rec, Index);
    VORLANE_ASSERT(Node);
    if (!Node)
        return;
    const bool Visible = !InTreeMode() && IsRecordInFilter(Rec, Rec->Index());
    int OldRow = -1;
    int NewRow = -1;
    Reposition(Node, Visible, OldRow, NewRow);
    // A record shown before and after was changed, one shown only after counts as added to the
    // view, one shown only before as deleted from it, and one hidden both times causes no event.
    if (OldRow >= 0 && NewRow >= 0) {
        // The move is reported at once, so the changed event prepared next already refers to the
        // new row.
        if (NewRow != OldRow)
            ViewRecordMoved(Rec, OldRow, NewRow);
        PrepareViewEvent(Rec, NewRow, rlnRecChangedVo);
    } else if (NewRow >= 0) {
        PrepareViewEvent(Rec, NewRow, rlnRecAddedVo);
    } else if (OldRow >= 0) {
        PrepareViewEvent(Rec, OldRow, rlnRecDeletedVo);
    }
}

void TRecordsViewVo::HandleRecordDeleting(TMemoryRecordVo* Rec, int Index)
{
    // The rows are found now, while the record and its neighbours still have their positions.
    const TRecordsViewNodeVo* Node = NodeAt(Rec, Index);
    FDeleting.Node = Node;
    FDeleting.VisibleRow = LocateVisible(Node);
    FDeleting.SortedPos = LocateSorted(Node);
}

void TRecordsViewVo::HandleRecordDeleted(TMemoryRecordVo* Rec, int Index)
{
    const bool Known = Index >= 0 && Index < int(FNodesByRecord.size())
                       && FNodesByRecord[std::size_t(Index)]->Rec() == Rec;
    VORLANE_ASSERT(Known);
    if (!Known)
        return;
    TRecordsViewNodeVo* Node = FNodesByRecord[std::size_t(Index)].get();
    const bool Remembered = FDeleting.Node == Node;
    // The remembered position is used only if it was taken for this node and the list still holds
    // the node there, since other changes may have come between the two notifications.
    auto Remembers = [&](const TNodeListVo& List, int Pos) {
        return Remembered && Pos >= 0 && Pos < int(List.size()) && List[std::size_t(Pos)] == Node;
    };
    int Row = -1;
    if (Node->FInView) {
        Row = Remembers(FMemoryViewList, FDeleting.VisibleRow) ? FDeleting.VisibleRow : LocateVisible(Node);
        if (Row >= 0)
            RemoveVisible(Row);
    }
    const int Pos = Remembers(FSorderViewList, FDeleting.SortedPos) ? FDeleting.SortedPos : LocateSorted(Node);
    if (Pos >= 0)
        RemoveSorted(Pos);
    FDeleting = {};
    // The slot goes after both lists are done, because the fallback search above may still compare
    // through the keys.
    if (FSortKeys)
        FSortKeys->EraseSlot(Index);
    RemoveNode(Index);
    // Reports the row the record had before its removal; a record that was not in view is not
    // reported.
    if (Row >= 0)
        PrepareViewEvent(Rec, Row, rlnRecDeletedVo);
}

void TRecordsViewVo::RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)
{
    TRecordsListNotificatorVo::RecordMoved(MemRec, OldIndex, NewIndex);
    const int Count = int(FNodesByRecord.size());
    if (OldIndex == NewIndex)
        return;
    const bool Known = OldIndex >= 0 && NewIndex >= 0 && OldIndex < Count && NewIndex < Count
                       && FNodesByRecord[std::size_t(OldIndex)]->Rec() == MemRec;
    VORLANE_ASSERT(Known);
    if (!Known)
        return;
    auto First = FNodesByRecord.begin();
    // A rotation shifts the nodes in between by one. Moving 1 to 3 turns A B C D E into A C D B E;
    // moving 3 to 1 turns it into A D B C E.
    if (OldIndex < NewIndex)
        std::rotate(First + OldIndex, First + OldIndex + 1, First + NewIndex + 1);
    else
        std::rotate(First + NewIndex, First + OldIndex, First + OldIndex + 1);
    // Slots must follow the table before Reposition, which compares nodes through their new store
    // positions.
    if (FSortKeys)
        FSortKeys->MoveSlot(OldIndex, NewIndex);
    // The table and keys have followed the move; placing the node in the lists is left to the
    // rebuild when filtering is enabled.
    if (FDisableFilterCount > 0) {
        FChangedWhileDisabled = true;
        return;
    }
    TRecordsViewNodeVo* Node = FNodesByRecord[std::size_t(NewIndex)].get();
    // The move changes the store order, which orders equal keys (and everything without a sort
    // order): only the moved record's place can have changed.
    int OldRow = -1;
    int NewRow = -1;
    // A move changes no value, so the record keeps its present visibility and the filter is not
    // asked again.
    Reposition(Node, Node->FInView, OldRow, NewRow);
    if (OldRow >= 0 && NewRow >= 0 && OldRow != NewRow)
        ViewRecordMoved(MemRec, OldRow, NewRow);
    if (InTreeMode()) {
        FMemoryTreeList->RecordMoved(MemRec, OldIndex, NewIndex);
        // If the move made the tree's visible rows obsolete, single rows can no longer be reported
        // and the whole list is announced as changed.
        if (FMemoryTreeList->VisibleItemsObsolete())
            ViewDataEvent(nullptr, -1, rlnListChangedVo);
    }
}

void TRecordsViewVo::StructChanged()
{
    TRecordsListNotificatorVo::StructChanged();
    FListsCurrent = false;
    // Column indexes and types may have changed: the order is resolved again (an order naming a
    // column that is gone is dropped) and the keys re-extracted.
    if (!FSortOrder.isEmpty()) {
        try {
            // The same text is parsed against the new columns. If that fails, the view falls back
            // to an empty order and an empty text, so both stay in agreement.
            ParseSortOrder(FSortOrder);
        } catch (const Exception&) {
            FOrderByList = std::make_unique<TRecordsViewOrderByList>(RecordsList() ? RecordsList()->DataStruct()
                                                                                   : nullptr);
            FSortOrder.clear();
        }
    }
    InvalidateSortKeys();
    try {
        UpdateFields();
    } catch (const Exception&) {
        // Tree field names that no longer resolve leave the view without key columns instead of
        // with indexes into the old structure.
        FTreeViewKeyFields.clear();
        FTreeViewRefParentFields.clear();
    }
    // Listeners come last, when the view's own order and tree fields are already resolved again.
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->StructChanged();
}

int TRecordsViewVo::FetchRecords(int Count)
{
    // Every listener is asked for the full Count, not for what is left, and the result is the sum
    // of all answers.
    int Fetched = TRecordsListNotificatorVo::FetchRecords(Count);
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        Fetched += FNotificators[i]->FetchRecords(Count);
    return Fetched;
}

// --- View events -------------------------------------------------------------------------------------

void TRecordsViewVo::PrepareViewEvent(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    // There is room for one pending event. Preparing the same one twice is harmless, but a
    // different one raises an exception, so that no change is lost silently.
    if (FPostNotify.Defined) {
        if (FPostNotify.Rec == Rec && FPostNotify.Index == Index && FPostNotify.Code == Code)
            return;
        throw Exception(QStringLiteral("PostNotifyInfo already defined"));
    }
    FPostNotify = {true, Rec, Index, Code};
}

void TRecordsViewVo::PostPreparedEvent()
{
    if (FHandlingDepth > 0 || !FPostNotify.Defined)
        return;
    // The event is copied and cleared before delivery, so a listener that changes the store in
    // response can prepare an event of its own.
    const TPostNotifyVo Event = FPostNotify;
    FPostNotify = {};
    ViewDataEvent(Event.Rec, Event.Index, Event.Code);
}

void TRecordsViewVo::ViewDataEvent(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    // Both marks are set before anyone is told, so a hook or listener that asks for an aggregate
    // does not get the value from before the change.
    FCatchChanged = true;
    FAggregates->MarkObsolete();
    if (OnViewDataEvent)
        OnViewDataEvent(Rec, Index, Code);
    PassOnToListeners(Rec, Index, Code);
}

void TRecordsViewVo::ViewRecordMoved(TMemoryRecordVo* Rec, int OldIndex, int NewIndex)
{
    // Moves are passed on immediately and do not go through the prepared event, so one
    // notification can give both a move and a change.
    FCatchChanged = true;
    if (OnViewRecordMovedEvent)
        OnViewRecordMovedEvent(Rec, OldIndex, NewIndex);
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->RecordMoved(Rec, OldIndex, NewIndex);
}

void TRecordsViewVo::PassOnToListeners(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code)
{
    // Listeners may detach while being told; the index walk tolerates that.
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->DataEvent(Rec, Index, Code);
}

void TRecordsViewVo::AddNotificator(TRecordsListNotificatorVo* Notificator)
{
    // A listener is registered once at most; adding it again would otherwise deliver every event
    // to it twice.
    if (std::find(FNotificators.begin(), FNotificators.end(), Notificator) == FNotificators.end())
        FNotificators.push_back(Notificator);
}

void TRecordsViewVo::RemoveNotificator(TRecordsListNotificatorVo* Notificator)
{
    FNotificators.erase(std::remove(FNotificators.begin(), FNotificators.end(), Notificator), FNotificators.end());
}

// --- Tree settings, lookup buffers, cached updates ----------------------------------------------------

void TRecordsViewVo::SetTreeViewKeyFieldName(const QString& Value)
{
    if (Value == FTreeViewKeyFieldName)
        return;
    FTreeViewKeyFieldName = Value;
    UpdateFields();
}

void TRecordsViewVo::SetTreeViewRefParentFieldName(const QString& Value)
{
    if (Value == FTreeViewRefParentFieldName)
        return;
    FTreeViewRefParentFieldName = Value;
    UpdateFields();
}

void TRecordsViewVo::UpdateFields()
{
    // The old indexes are cleared first, so an empty field name or a missing store leaves no
    // column from an earlier structure behind.
    FTreeViewKeyFields.clear();
    FTreeViewRefParentFields.clear();
    if (const TRecordsListVo* List = RecordsList()) {
        if (!FTreeViewKeyFieldName.isEmpty())
            FTreeViewKeyFields = List->DataStruct()->FieldsIndex(FTreeViewKeyFieldName);
        if (!FTreeViewRefParentFieldName.isEmpty())
            FTreeViewRefParentFields = List->DataStruct()->FieldsIndex(FTreeViewRefParentFieldName);
    }
    if (FMemoryTreeList)
        FMemoryTreeList->SetKeyFields(FTreeViewKeyFields, FTreeViewRefParentFields);
}

// --- Tree mode ------------------------------------------------------------------------------------

void TRecordsViewVo::SetViewAsTreeList(bool Value)
{
    if (Value == FViewAsTreeList)
        return;
    FViewAsTreeList = Value;
    // The flat lists were not kept for rows in tree mode, so switching in either direction needs a
    // full rebuild.
    FListsCurrent = false;
    try {
        if (Value)
            RebuildMemoryTreeList();
        else
            FMemoryTreeList->Clear();
    } catch (...) {
        // When the tree cannot be built, the view returns to flat mode with complete lists before
        // the exception is passed on, so the caller still has a usable view.
        FViewAsTreeList = false;
        FMemoryTreeList->Clear();
        RefreshFilteredRecsList(true);
        throw;
    }
    RefreshFilteredRecsList(true);
}

void TRecordsViewVo::RebuildMemoryTreeList()
{
    // The key columns must be known before the nodes are linked into a tree, and the order is
    // applied to the finished tree.
    UpdateFields();
    FMemoryTreeList->RebuildTree();
    FMemoryTreeList->SetSortOrder(FSortOrder);
}

void TRecordsViewVo::RefreshFilteredRecsTreeList()
{
    if (InTreeMode())
        FMemoryTreeList->RefreshFilteredRecsTreeList();
}

void TRecordsViewVo::SortTree()
{
    if (!InTreeMode())
        return;
    // A new order text is handed to the tree; with an unchanged text the tree only sorts again, as
    // its data or flags may differ.
    if (FMemoryTreeList->SortOrder() != FSortOrder)
        FMemoryTreeList->SetSortOrder(FSortOrder);
    else
        FMemoryTreeList->Resort();
}

void TRecordsViewVo::PrepareTreeEvent(TMemoryRecordVo* Rec, TRecordsListNotification Code)
{
    // The flat rows do not apply in tree mode.
    FPostNotify = {};
    // Adding, deleting or obsolete rows can shift many tree rows at once, so these cases announce
    // the whole list.
    if (FMemoryTreeList->VisibleItemsObsolete() || Code != rlnRecChangedVo) {
        PrepareViewEvent(nullptr, -1, rlnListChangedVo);
        return;
    }
    const int Row = IndexOfRec(Rec);
    // A record that has no visible row, for example below a collapsed node, causes no event.
    if (Row >= 0)
        PrepareViewEvent(Rec, Row, rlnRecChangedVo);
}

int TRecordsViewVo::TreeCompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* OrderByList)
{
    if (OnCompareRecords)
        return OnCompareRecords(Rec1, Rec2, OrderByList);
    return CompareRecordsByOrderVo(Rec1, Rec2, OrderByList);
}

// Without a parser hook an empty function is returned. The result captures this, so it must not be
// called after the view is gone.
TCompareTreeNodesFuncVo TRecordsViewVo::TreeNodeComparer(const QString& SortByStr)
{
    if (!OnParseOrderByStr)
        return {};
    // Copies of the lambda share this one order list, which lives until the last copy is
    // destroyed.
    std::shared_ptr<TOrderByList> Order(OnParseOrderByStr(SortByStr).release());
    return [this, Order](TBaseTreeNodeVo* A, TBaseTreeNodeVo* B, void*) {
        auto* NodeA = TMemoryTreeListVo::RecordNode(A);
        auto* NodeB = TMemoryTreeListVo::RecordNode(B);
        if (OnCompareTreeNode)
            return OnCompareTreeNode(NodeA, NodeB, Order.get());
        return TreeCompareRecords(NodeA->Rec(), NodeB->Rec(), Order.get());
    };
}

void TRecordsViewVo::TreeDataChanged()
{
    if (FHandlingDepth > 0) {
        // During a store notification the list event takes the place of whatever was prepared,
        // since PrepareViewEvent would raise an exception on a second, different one.
        FPostNotify = {};
        PrepareViewEvent(nullptr, -1, rlnListChangedVo);
        return;
    }
    ViewDataEvent(nullptr, -1, rlnListChangedVo);
}

void TRecordsViewVo::UpdateAllLookupBuffer()
{
    for (int i = 0; i < Count(); ++i) {
        TMemRecViewVo* Node = GetRecordView(i);
        // The buffer is emptied for every row even if no hook is set, so no outdated lookup value
        // survives.
        Node->LookupBuffer().clear();
        if (OnCalcLookupBuffer)
            OnCalcLookupBuffer(Node->Rec(), Node);
    }
}

void TRecordsViewVo::SetCachedUpdates(bool Value)
{
    FCachedUpdates = Value;
    // While a lock is held only the wish is stored; the last UnlockCachedUpdates passes it to the
    // store.
    if (FCachedUpdatesLockCount == 0 && RecordsList())
        RecordsList()->SetCachedUpdates(Value);
}

void TRecordsViewVo::LockCachedUpdates()
{
    // Locks nest. After two locks and one unlock the count is 1 and the store still works without
    // cached updates.
    ++FCachedUpdatesLockCount;
    if (TRecordsListVo* List = RecordsList())
        List->SetCachedUpdates(false);
}

void TRecordsViewVo::UnlockCachedUpdates()
{
    if (FCachedUpdatesLockCount == 0)
        return;
    if (--FCachedUpdatesLockCount == 0)
        if (TRecordsListVo* List = RecordsList())
            List->SetCachedUpdates(FCachedUpdates);
}

// --- Column aggregates -------------------------------------------------------------------------------

Variant TRecordsViewVo::CalcAggrFieldFunc(const QString& FieldName, const QString& AggrFuncName) const
{
    const QString Func = AggrFuncName.trimmed().toUpper();
    // This case is answered before the column lookup, because * names no column and would raise
    // the field name error. It counts rows, including those whose values are Null.
    if (Func == QLatin1String("COUNT") && FieldName.trimmed() == QLatin1String("*"))
        return Variant(Count());
    const TRecordsListVo* List = RecordsList();
    const int Column = List ? List->DataStruct()->FieldIndex(FieldName) : -1;
    if (Column < 0)
        throw Exception(QStringLiteral("Invalid field name: ") + FieldName);
    enum { Sum, Cnt, Min, Max, Avg } Kind;
    if (Func == QLatin1String("SUM"))
        Kind = Sum;
    else if (Func == QLatin1String("COUNT"))
        Kind = Cnt;
    else if (Func == QLatin1String("MIN"))
        Kind = Min;
    else if (Func == QLatin1String("MAX"))
        Kind = Max;
    else if (Func == QLatin1String("AVG"))
        Kind = Avg;
    else
        throw Exception(QStringLiteral("Unsupported aggrigate function: ") + AggrFuncName);

    // A sum over no values is 0, while a minimum or maximum over none stays Null.
    Variant Result = (Kind == Sum || Kind == Avg) ? Variant(0) : Variant::Null();
    int NonNull = 0;
    const int Rows = Count();
    for (int i = 0; i < Rows; ++i) {
        // Rows are those of the view, so filtered-out records do not count, and in tree mode
        // neither do rows that are not visible.
        const Variant& Value = GetRec(i)->Data()[std::size_t(Column)];
        if (Value.IsNullOrEmpty())
            continue;
        ++NonNull;
        if (Kind == Sum || Kind == Avg) {
            Result = Result + Value;
        } else if (Kind == Min || Kind == Max) {
            // While the result is Null no comparison is made, and the first non-empty value is
            // taken over as the starting point.
            const TVariantRelationship R = Result.IsNull() ? vrEqual : VarCompareValue(Value, Result);
            if (Result.IsNull() || (Kind == Min ? R == vrLessThan : R == vrGreaterThan))
                Result = Value;
        }
    }
    if (Kind == Cnt)
        return Variant(NonNull);
    // The average counts every row, Null or not; an empty view has none.
    if (Kind == Avg)
        return Rows == 0 ? Variant::Null() : Result / Variant(Rows);
    return Result;
}

} // namespace vorlane
