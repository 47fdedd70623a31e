#pragma once
// TRecordsViewVo: the ordered and filtered view a memory table shows of its record store. It
// listens to the store and keeps, incrementally, a full list with one node per record and a
// visible list with the nodes that pass the status filter and the record filter, both in view
// order (the sort order, then the store order).
// Invariants:
//  - every record of the store has exactly one node, and the view owns it (in its node pool,
//    no allocation per node); a node lives until its record leaves the store or the store's
//    list changes (a rebuild of the lists re-points the nodes there are instead of freeing
//    them);
//  - the full list holds every node, the visible list the accepted ones; both are in view order,
//    and a node's InView flag says whether it is in the visible list;
//  - a single added, changed, deleted or moved record costs a bisection plus the move in the
//    lists, never a re-sort; only list-level changes rebuild;
//  - with a sort order over store columns, each record's keys are extracted once into the sort
//    key table (numbers as numbers, texts as locale sort keys) and compared from there;
//  - every view event (added, changed, deleted, list changed; moved through ViewRecordMoved)
//    carries the record's row in the visible list.
// In tree mode (ViewAsTreeList) the rows are those of the owned memory tree (its shown nodes;
// aggregates run over its accountable nodes); the view still keeps its node table and full list,
// and passes every store notification on to the tree after its own handling.
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "memtable/MemoryRecordVo.h"
#include "memtable/MemoryTreeListVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsListNotificatorVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/db/DB.h"

namespace vorlane {

class TDataSet;
class TMemTableDataVo;
class TMTAggregatesVo;
class TRecordsViewSortKeysVo;
class TRecordsViewVo;

//! A node of the view's own lists: a TMemRecViewVo (outside any tree) plus where it stands
//! among the visible rows.
class TRecordsViewNodeVo final : public TMemRecViewVo
{
public:
    TRecordsViewNodeVo(TRecordsViewVo* RecordsView, TMemoryRecordVo* Rec) : TMemRecViewVo(nullptr)
    {
        SetRec(Rec);
        SetRecordsView(RecordsView);
    }

private:
    friend class TRecordsViewVo;
    //! Makes the node stand for Rec as if it had just been created (a rebuild reuses nodes);
    //! the calculated values go, the buffer's room stays.
    void Reuse(TMemoryRecordVo* Rec)
    {
        SetRec(Rec);
        SetInSortedListIndex(-1);
        ForgetCalculated();
        LeaveView();
    }
    //! What a rebuild resets for a node that enters or leaves the visible list.
    void ForgetCalculated()
    {
        SetLockUpdate(false);
        LookupBuffer().clear();
    }
    void LeaveView()
    {
        FViewIndex = -1;
        FInView = false;
    }

    //! Row in the visible list when FInView; a hint, valid below the view's watermark. 31 bits
    //! hold every row of a records list (TRecordsListVo::MaxCount).
    int FViewIndex : 31 = -1;
    bool FInView : 1 = false;
};

//! Where a view keeps its nodes: slots in chunks that grow up to a cap, so a node costs no
//! allocation of its own; a released slot serves the next node. The view releases every node
//! it made before the pool goes.
class TRecordsViewNodePoolVo
{
public:
    TRecordsViewNodePoolVo() = default;
    TRecordsViewNodePoolVo(const TRecordsViewNodePoolVo&) = delete;
    TRecordsViewNodePoolVo& operator=(const TRecordsViewNodePoolVo&) = delete;
    ~TRecordsViewNodePoolVo() = default;

    TRecordsViewNodeVo* Make(TRecordsViewVo* RecordsView, TMemoryRecordVo* Rec);
    //! Destroys Node, made by this pool, and keeps its slot.
    void Release(TRecordsViewNodeVo* Node) noexcept;
    //! Frees the chunks when no node is left.
    void Trim() noexcept;
    std::size_t LiveCount() const { return FLive; }

private:
    union TSlotVo
    {
        TSlotVo* Next;
        alignas(TRecordsViewNodeVo) unsigned char Bytes[sizeof(TRecordsViewNodeVo)];
    };
    static constexpr std::size_t FirstChunkSlots = 32;
    static constexpr std::size_t LargestChunkSlots = 16384;

    void* TakeSlot();

    std::vector<std::unique_ptr<TSlotVo[]>> FChunks;
    TSlotVo* FFree = nullptr;
    std::size_t FLastChunkSlots = 0;
    //! Slots at the end of the last chunk not handed out yet.
    std::size_t FUnusedInLast = 0;
    std::size_t FLive = 0;
};

using TRecordsViewCalcLookupBufferEventVo = std::function<void(TMemoryRecordVo* MemRec, TMemRecViewVo* RecView)>;
using TRecordsViewCompareRecordsEventVo =
    std::function<int(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* OrderByList)>;
using TRecordsViewCompareTreeNodeEventVo =
    std::function<int(TMemRecViewVo* Node1, TMemRecViewVo* Node2, TOrderByList* OrderByList)>;
using TRecordsViewFilterRecordEventVo = std::function<bool(TMemoryRecordVo* MemRec, int Index)>;
//! OnFilterRecord's answers for many records at once: Verdicts[i] 1 (passes), 0 (refused) or
//! 2 (ask OnFilterRecord for it); false when the owner cannot answer in bulk.
using TRecordsViewPrefilterRecordsEventVo =
    std::function<bool(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts)>;
//! The records to consider when rebuilding (in that order), or nullptr for every record.
using TRecordsViewGetPrefilteredListEventVo = std::function<const std::vector<TMemoryRecordVo*>*()>;
using TRecordsViewParseOrderByStrEventVo = std::function<std::unique_ptr<TOrderByList>(const QString& OrderByStr)>;
using TRecordsViewDataEventVo =
    std::function<void(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)>;
using TRecordsViewRecordMovedEventVo = std::function<void(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)>;

class TRecordsViewVo : public TRecordsListNotificatorVo,
                       public IRecordsListNotificatorHostVo,
                       public IMemoryTreeListHostVo
{
    Q_OBJECT

public:
    explicit TRecordsViewVo(QObject* AOwner = nullptr);
    ~TRecordsViewVo() override;

    // --- Data ----------------------------------------------------------------------------------
    //! The dataset that owns the view (aggregates parse their expressions against its fields).
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    //! The records list of the store listened to, or nullptr.
    TRecordsListVo* RecordsList() const;

    // --- Rows ----------------------------------------------------------------------------------
    //! Visible rows (in tree mode: the shown nodes of the tree).
    int Count() const;
    int GetCount() const { return Count(); }
    int ViewItemsCount() const { return Count(); }
    //! The rows aggregates run over (in tree mode: visible nodes, expanded or not).
    int AccountableItemsCount() const;
    //! Raise "List index out of bounds (%d)" outside the rows.
    TMemoryRecordVo* GetRec(int Index) const;
    //! The node shown at row Index.
    TMemRecViewVo* GetViewRecord(int Index) const;
    TMemRecViewVo* GetRecordView(int Index) const { return GetViewRecord(Index); }
    TMemoryRecordVo* GetAccountableRecord(int Index) const;
    //! The full list: one node per record of the store, in view order (in tree mode: the tree's
    //! flat list). A node's InSortedListIndex is current once IndexOfSortedListRec or
    //! UpdateSortedListIndexes has run.
    TMemRecViewVo* GetSortedListItem(int Index) const;
    int GetSortedListItemCount() const;
    //! Row of Rec among the visible rows, -1 when hidden or not in the store.
    int IndexOfRec(const TMemoryRecordVo* Rec) const;
    //! Position of Rec in the full list, -1 when not in the store.
    int IndexOfSortedListRec(const TMemoryRecordVo* Rec) const;
    //! The node of a record of the store, or nullptr; no search.
    TMemRecViewVo* NodeOfRecord(const TMemoryRecordVo* Rec) const;

    // --- Editing (rows are visible rows) --------------------------------------------------------
    TMemoryRecordVo* NewRecord();
    //! Appends Rec to the store; answers its store position.
    int AddRecord(TMemoryRecordVo* Rec);
    //! Before the record shown at row Index (at the end when Index is past the last row; at
    //! store position 0 in an empty view); in tree mode after the record shown in the row above.
    void InsertRecord(int Index, TMemoryRecordVo* Rec);
    void DeleteRecord(int Index);
    Variant GetValue(int RecNo, int ValNo) const;
    void SetValue(int RecNo, int ValNo, const Variant& Value);
    //! The old values (before the first cached change) of the record at row Index.
    const TRecDataValues& GetOldRecVals(int Index) const;
    void MergeChangeLog();
    void RevertRecord(int Index);
    void CancelUpdates();
    void RefreshRecord(int Index, const TMemoryRecordVo* FromRec);

    // --- Order -----------------------------------------------------------------------------------
    const QString& SortOrder() const { return FSortOrder; }
    //! Parses Value (see TOrderByList::ParseOrderByStr; a parse error changes nothing), gives
    //! every item the view's case flag and re-sorts.
    void SetSortOrder(const QString& Value);
    //! Parses the current order text again (the names it resolves may have moved) and resorts.
    void ReparseSortOrder();
    bool SortOrderCaseInsensitive() const { return FSortOrderCaseInsensitive; }
    void SetSortOrderCaseInsensitive(bool Value);
    const TOrderByList* OrderByList() const { return FOrderByList.get(); }
    //! When every order item names a store column, sort and place records by their extracted
    //! column keys with the standard null-aware comparison instead of calling OnCompareRecords
    //! per comparison (on by default). An owner whose comparison differs for plain columns
    //! turns it off.
    bool UseSortKeys() const { return FUseSortKeys; }
    void SetUseSortKeys(bool Value);
    //! The view's record comparison: the order, then the store positions.
    int CompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2) const;

    //! The first broken rule of the view's invariants (node table, full and visible lists and
    //! their order, the tree in tree mode), empty when they hold. O(n) comparisons.
    QString CheckInvariants() const;
    //! Sorts both lists, then the tree.
    virtual void Resort();
    //! Sorts the visible and the full list and sends a list-changed event.
    virtual void SortLists();
    //! In tree mode the tree takes the view's order.
    virtual void SortTree();

    // --- Filtering -----------------------------------------------------------------------------
    TUpdateStatusSet StatusFilter() const { return FStatusFilter; }
    //! Rebuilds the lists with a list-changed event.
    void SetStatusFilter(TUpdateStatusSet Value);
    //! The status filter, then OnFilterRecord. Index is the record's store position.
    virtual bool IsRecordInFilter(TMemoryRecordVo* Rec, int Index);
    //! Rebuilds both lists (new nodes); sorts them when there is a sort order (with a
    //! list-changed event), otherwise sends one only when NotifyListChanged. An EAbort from the
    //! record filter leaves the view empty (and whole) and is raised again at the end.
    void RefreshFilteredRecsList(bool NotifyListChanged);
    //! While disabled, store notifications are passed on to the view's listeners but the lists
    //! are not maintained; they are rebuilt when enabling again after any change.
    void InstantDisableFilter() { ++FDisableFilterCount; }
    void InstantEnableFilter();
    int DisableFilterCount() const { return FDisableFilterCount; }
    //! Set during a rebuild (by a filter handler) to stop filtering and leave the view empty.
    bool FilterAborted() const { return FFilterAborted; }
    void SetFilterAborted(bool Value) { FFilterAborted = Value; }
    //! Set by every view event; cleared by whoever watches it.
    bool CatchChanged() const { return FCatchChanged; }
    void SetCatchChanged(bool Value) { FCatchChanged = Value; }

    // --- Tree mode ---------------------------------------------------------------------------------
    bool ViewAsTreeList() const { return FViewAsTreeList; }
    //! On: resolves the tree fields and builds the tree; off: clears it; then the lists are
    //! refreshed with a list-changed event.
    void SetViewAsTreeList(bool Value);
    TMemoryTreeListVo* MemoryTreeList() const { return FMemoryTreeList.get(); }
    void RebuildMemoryTreeList();
    void RefreshFilteredRecsTreeList();
    const QString& TreeViewKeyFieldName() const { return FTreeViewKeyFieldName; }
    void SetTreeViewKeyFieldName(const QString& Value);
    const QString& TreeViewRefParentFieldName() const { return FTreeViewRefParentFieldName; }
    void SetTreeViewRefParentFieldName(const QString& Value);
    const std::vector<int>& TreeViewKeyFields() const { return FTreeViewKeyFields; }
    const std::vector<int>& TreeViewRefParentFields() const { return FTreeViewRefParentFields; }
    //! Resolves the tree key and parent columns of the structure.
    virtual void UpdateFields();

    // --- Node services -------------------------------------------------------------------------
    //! Empties and refills, through OnCalcLookupBuffer, the lookup buffer of every visible node.
    void UpdateAllLookupBuffer();
    //! Renumbers the full list's positions when they are obsolete.
    void UpdateSortedListIndexes() const;

    // --- Aggregates ----------------------------------------------------------------------------
    TMTAggregatesVo* Aggregates() const { return FAggregates.get(); }
    //! FieldName's column over the visible rows: "SUM", "COUNT", "MIN", "MAX" or "AVG"; COUNT of
    //! "*" counts the rows. Raises "Invalid field name: " and "Unsupported aggrigate function: ".
    Variant CalcAggrFieldFunc(const QString& FieldName, const QString& AggrFuncName) const;

    // --- Cached updates ------------------------------------------------------------------------
    //! The records list's setting while no lock is held.
    bool CachedUpdates() const { return FCachedUpdates; }
    void SetCachedUpdates(bool Value);
    //! Turns the records list's cached updates off until the matching unlock.
    void LockCachedUpdates();
    void UnlockCachedUpdates();

    // --- Listeners of this view ------------------------------------------------------------------
    void AddNotificator(TRecordsListNotificatorVo* Notificator) override;
    void RemoveNotificator(TRecordsListNotificatorVo* Notificator) override;
    TMemTableDataVo* HostMemTableData() const override { return MemTableData(); }
    //! Sets CatchChanged, recalculates the aggregates, fires OnViewDataEvent and passes the event
    //! to every listener of the view. Index is a visible row (-1 for a list change).
    virtual void ViewDataEvent(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code);
    //! A visible record moved from row OldIndex to row NewIndex.
    virtual void ViewRecordMoved(TMemoryRecordVo* Rec, int OldIndex, int NewIndex);

    // --- Hooks, set by the owner ---------------------------------------------------------------
    TRecordsViewCalcLookupBufferEventVo OnCalcLookupBuffer;
    TRecordsViewCompareRecordsEventVo OnCompareRecords;
    TRecordsViewCompareTreeNodeEventVo OnCompareTreeNode;
    TRecordsViewFilterRecordEventVo OnFilterRecord;
    TRecordsViewPrefilterRecordsEventVo OnPrefilterRecords;
    TRecordsViewGetPrefilteredListEventVo OnGetPrefilteredList;
    TRecordsViewParseOrderByStrEventVo OnParseOrderByStr;
    TRecordsViewDataEventVo OnViewDataEvent;
    TRecordsViewRecordMovedEventVo OnViewRecordMovedEvent;

    // --- What the memory tree asks of its view (IMemoryTreeListHostVo) ----------------------------
    TRecordsListVo* TreeRecordsList() const override { return RecordsList(); }
    bool TreeRecordInFilter(TMemoryRecordVo* Rec) override { return IsRecordInFilter(Rec, Rec->Index()); }
    int TreeCompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* OrderByList) override;
    bool TreeSortOrderCaseInsensitive() const override { return FSortOrderCaseInsensitive; }
    TCompareTreeNodesFuncVo TreeNodeComparer(const QString& SortByStr) override;
    void TreeDataChanged() override;

    // --- From the store ------------------------------------------------------------------------
    void DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action) override;
    void AfterDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action) override;
    void RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex) override;
    void StructChanged() override;
    //! Its own handler's answer plus every listener's.
    int FetchRecords(int Count) override;

private:
    using TNodeListVo = std::vector<TRecordsViewNodeVo*>;

    //! The view event prepared while one store notification is handled.
    struct TPostNotifyVo
    {
        bool Defined = false;
        TMemoryRecordVo* Rec = nullptr;
        int Index = -1;
        TRecordsListNotification Code = rlnListChangedVo;
    };

    // Store notifications (RecordsViewVo.cpp).
    void HandleRecordAdded(TMemoryRecordVo* Rec, int Index);
    void HandleRecordChanged(TMemoryRecordVo* Rec, int Index);
    void HandleRecordDeleting(TMemoryRecordVo* Rec, int Index);
    void HandleRecordDeleted(TMemoryRecordVo* Rec, int Index);
    void HandleWhileDisabled(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code);
    void PrepareViewEvent(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code);
    void PostPreparedEvent();
    void PassOnToListeners(TMemoryRecordVo* Rec, int Index, TRecordsListNotification Code);
    //! Rebuilds the lists; RefreshTree also refreshes the tree's node states (not when the tree
    //! rebuilds itself for the same notification).
    void RefreshLists(bool NotifyListChanged, bool RefreshTree);
    //! The node table and the full list have followed List, record by record, since they were
    //! last rebuilt (no list-level change, nothing missed while filtering was disabled, the
    //! full list's order kept by sort keys or by the store order): a refresh then needs to
    //! rebuild the visible list only.
    bool CanRefreshVisibleOnly(const TRecordsListVo* List) const;
    //! Rebuilds the visible list from Prefiltered (or from the full list when nullptr) without
    //! touching the node table or the full list: O(visible before + candidates).
    void RefreshVisibleList(const std::vector<TMemoryRecordVo*>* Prefiltered);
    //! Puts Node at the end of the visible list when it passes the filter (its calculated values
    //! reset first, as a rebuild does).
    //! Verdict: the owner's bulk answer for the node (1 passes its filter, 0 refused, 2 ask it).
    void ConsiderForView(TRecordsViewNodeVo* Node, std::uint8_t Verdict = 2);
    //! The owner's bulk answers for Nodes, in that order; empty when it gives none.
    std::vector<std::uint8_t> PrefilterNodes(const std::vector<TRecordsViewNodeVo*>& Nodes);
    bool InTreeMode() const { return FViewAsTreeList && FMemoryTreeList; }
    //! After the tree followed a store change: a list-changed event when its lists changed,
    //! else the change event with the record's tree row.
    void PrepareTreeEvent(TMemoryRecordVo* Rec, TRecordsListNotification Code);
    //! The node of the record at store position Index (checked against Rec).
    TRecordsViewNodeVo* NodeAt(const TMemoryRecordVo* Rec, int Index) const;
    TRecordsViewNodeVo* OwnNode(const TMemoryRecordVo* Rec) const;
    //! Empties the lists and frees every node.
    void ClearNodes();
    //! Empties the lists; the nodes stay for a rebuild to reuse.
    void ClearLists();
    //! One node per record of List, in store order, reusing the nodes there are.
    void RebuildNodeTable(TRecordsListVo* List, int RecCount);
    void CheckRow(int Index) const;

    // Placing nodes (RecordsViewSortVo.cpp).
    int CompareNodes(const TRecordsViewNodeVo* A, const TRecordsViewNodeVo* B) const;
    bool HasOrder() const { return FOrderByList->Count() > 0; }
    //! Whether the lists can be searched by bisection for a node (its keys are current).
    bool CanBisect(bool VisibleList) const;
    int LocateVisible(const TRecordsViewNodeVo* Node) const;
    int LocateSorted(const TRecordsViewNodeVo* Node) const;
    //! Node's position in List: its hint when still right, else by bisection when the list
    //! allows it, else after renumbering the stale hints (the visible rows, or the full-list
    //! positions when SortedList).
    int Locate(const TNodeListVo& List, const TRecordsViewNodeVo* Node, bool SortedList) const;
    //! Row at which Node (not in List) belongs, trying the hint row first.
    int FindSortedPosition(const TNodeListVo& List, const TRecordsViewNodeVo* Node, int HintRow) const;
    //! Node (not in List) fits between the nodes at Row - 1 and Row.
    bool FitsAt(const TNodeListVo& List, int Row, const TRecordsViewNodeVo* Node) const;
    //! Node, at Row of List, is still in order with its neighbours.
    bool StaysAt(const TNodeListVo& List, int Row, const TRecordsViewNodeVo* Node) const;
    void InsertVisible(int Row, TRecordsViewNodeVo* Node);
    void RemoveVisible(int Row);
    void InsertSorted(int Pos, TRecordsViewNodeVo* Node);
    void RemoveSorted(int Pos);
    //! Moves Node to its place in both lists after its keys or store position changed; answers
    //! its old and new visible rows (-1 when hidden).
    void Reposition(TRecordsViewNodeVo* Node, bool Visible, int& OldRow, int& NewRow);
    void EnsureSortKeys();
    void InvalidateSortKeys() { FSortKeysValid = false; }
    void SortNodeList(TNodeListVo& List) const;
    void SortListsInternal(bool Notify);
    void ParseSortOrder(const QString& Value);
    void RenumberVisible();

    std::unique_ptr<TMTAggregatesVo> FAggregates;
    bool FCachedUpdates = true;
    int FCachedUpdatesLockCount = 0;
    bool FCatchChanged = false;
    bool FFilterAborted = false;
    //! The abort that stopped the filtering, until a rebuild raises it.
    std::exception_ptr FFilterAbort;
    //! The visible nodes in view order (not owning).
    TNodeListVo FMemoryViewList;
    std::unique_ptr<TMemoryTreeListVo> FMemoryTreeList;
    std::vector<TRecordsListNotificatorVo*> FNotificators;
    std::unique_ptr<TOrderByList> FOrderByList;
    //! The full list: every node in view order (not owning; FNodesByRecord owns).
    TNodeListVo FSorderViewList;
    //! Positions in the full list are valid below this position.
    mutable int FSortedIndexValidBelow = 0;
    //! Visible-row hints are valid below this row.
    mutable int FViewIndexValidBelow = 0;
    QString FSortOrder;
    bool FSortOrderCaseInsensitive = false;
    TUpdateStatusSet FStatusFilter{usUnmodified, usModified, usInserted};
    QString FTreeViewKeyFieldName;
    std::vector<int> FTreeViewKeyFields;
    QString FTreeViewRefParentFieldName;
    std::vector<int> FTreeViewRefParentFields;
    bool FViewAsTreeList = false;
    TDataSet* FDataSet = nullptr;
    int FDisableFilterCount = 0;

    //! A slot of the node table; the node itself lives in FNodePool.
    struct TNodeSlotVo
    {
        TRecordsViewNodeVo* Node = nullptr;
        TRecordsViewNodeVo* get() const { return Node; }
        TRecordsViewNodeVo* operator->() const { return Node; }
        explicit operator bool() const { return Node != nullptr; }
    };
    //! A new node in a new slot of the node table at store position Index.
    TRecordsViewNodeVo* InsertNode(int Index, TMemoryRecordVo* Rec);
    //! Takes the node at store position Index out of the table; it is freed once the event of
    //! the notification being handled has been sent.
    void RemoveNode(int Index);
    void FreeRemovedNode();

    TRecordsViewNodePoolVo FNodePool;
    //! The node of each record, by store position (the nodes are this view's, in FNodePool).
    std::vector<TNodeSlotVo> FNodesByRecord;
    std::unique_ptr<TRecordsViewSortKeysVo> FSortKeys;
    bool FSortKeysValid = false;
    bool FUseSortKeys = true;
    //! The visible list is in view order (not so after a rebuild from a pre-filtered list
    //! without a sort order).
    bool FVisibleInViewOrder = true;
    //! Something changed in the store while filtering was disabled.
    bool FChangedWhileDisabled = false;
    //! The lists were last rebuilt in full for FListsBuiltFor and have followed it since (see
    //! CanRefreshVisibleOnly).
    bool FListsCurrent = false;
    const TRecordsListVo* FListsBuiltFor = nullptr;
    TPostNotifyVo FPostNotify;
    //! A store notification is being handled: prepared events wait for its end.
    int FHandlingDepth = 0;
    //! A deleted record's node, freed once its event has been sent.
    TRecordsViewNodeVo* FNodeToFree = nullptr;
    //! Where the record being deleted was found before it left the store.
    struct
    {
        const TRecordsViewNodeVo* Node = nullptr;
        int VisibleRow = -1;
        int SortedPos = -1;
    } FDeleting;
};

} // namespace vorlane
