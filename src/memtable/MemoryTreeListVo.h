#pragma once
// The memory tree: a records view's rows arranged as a hierarchy. Every record of the store
// (except those marked deleted) has one TMemRecViewVo node; a record's parent is the record
// whose key columns equal its parent-reference columns.
// Invariants:
//  - Hash maps give a record's node, the nodes holding a key, and the top-level nodes still
//    waiting for a parent with a given key, so no lookup searches the tree.
//  - A record's parent is the holder of its reference (the one earliest in the store when keys
//    repeat); a Null reference, a reference to its own key or to a missing key makes it a
//    top-level node. Children are kept in store order, or in SortOrder when one is set.
//  - A change that would make a record its own ancestor or put a node deeper than MaxLevel is
//    refused before it reaches the store (adds and posted edits); the tree never holds a loop.
//  - Shown rows (visible nodes under expanded ancestors), accountable nodes (visible nodes) and
//    the flat list (all nodes) are rebuilt lazily; expanding or collapsing marks only the shown
//    rows obsolete, and a store change marks the lists obsolete only when they changed.
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "memtable/MTFieldTypesVo.h"
#include "memtable/MemTreeVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/Variant.h"

namespace vorlane {

class TMemoryRecordVo;
class TMemoryTreeListVo;
class TRecordsViewVo;

//! What the memory tree asks of the records view that owns it.
class IMemoryTreeListHostVo
{
public:
    virtual ~IMemoryTreeListHostVo() = default;
    //! The store's records (nullptr while the view has no data).
    virtual TRecordsListVo* TreeRecordsList() const = 0;
    //! The view's record filter (status filter, then the filter event).
    virtual bool TreeRecordInFilter(TMemoryRecordVo* Rec) = 0;
    //! The view's record comparison for OrderByList, ending with the store positions.
    virtual int TreeCompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* OrderByList) = 0;
    virtual bool TreeSortOrderCaseInsensitive() const = 0;
    //! The comparison TMemRecViewVo::SortByFields sorts with (the view's order-parsing and
    //! tree-node comparison hooks), or an empty function when the view has no parsing hook.
    virtual TCompareTreeNodesFuncVo TreeNodeComparer(const QString& SortByStr) = 0;
    //! The tree re-sorted on its own: the view sends its full data-changed notification.
    virtual void TreeDataChanged() = 0;
};

//! The tree's parsed sort order: names resolve to store columns.
class TMemoryTreeListOrderByList : public TRecordsViewOrderByList
{
public:
    using TRecordsViewOrderByList::TRecordsViewOrderByList;
};

//! The calculated and lookup values a node caches for its record. Nothing is allocated until
//! the first value is stored, so a node of a table without such fields carries one null
//! pointer; emptying keeps the room for the next values.
class TLookupBufferVo
{
public:
    std::size_t size() const { return FValues ? FValues->size() : 0; }
    bool empty() const { return size() == 0; }
    Variant& operator[](std::size_t Index) { return (*FValues)[Index]; }
    const Variant& operator[](std::size_t Index) const { return (*FValues)[Index]; }
    const Variant* begin() const { return FValues ? FValues->data() : nullptr; }
    const Variant* end() const { return begin() + size(); }
    void clear()
    {
        if (FValues)
            FValues->clear();
    }
    void resize(std::size_t Count, const Variant& Fill = Variant());
    void assign(std::size_t Count, const Variant& Fill);

private:
    std::unique_ptr<std::vector<Variant>> FValues;
};

//! A records view's node: one record, its place in the view's lists and, in tree mode, in the
//! memory tree (whose nodes are TMemRecTreeNodeVo). A node outside a tree carries no tree
//! state (see TBaseTreeNodeVo).
class TMemRecViewVo : public TBaseTreeNodeVo
{
public:
    explicit TMemRecViewVo(TTreeListVo* AOwner);

    // --- The record and the view's data --------------------------------------------------------
    TMemoryRecordVo* Rec() const { return static_cast<TMemoryRecordVo*>(TBaseTreeNodeVo::Data()); }
    //! The node's data is its record.
    TMemoryRecordVo* Data() const { return Rec(); }
    void SetRec(TMemoryRecordVo* Value) { SetData(Value); }
    //! Position in the view's full sorted list (in tree mode: in the flat list). Kept in 31
    //! bits beside the update lock: a records list holds no more (TRecordsListVo::MaxCount).
    int InSortedListIndex() const { return FInSortedListIndex; }
    void SetInSortedListIndex(int Value) { FInSortedListIndex = Value; }
    //! Cached values of the dataset's calculated and lookup fields.
    TLookupBufferVo& LookupBuffer() { return FLookupBuffer; }
    const TLookupBufferVo& LookupBuffer() const { return FLookupBuffer; }
    TRecordsViewVo* RecordsView() const { return FRecordsView; }
    void SetRecordsView(TRecordsViewVo* Value) { FRecordsView = Value; }
    //! While set, expansion changes are not passed on to the tree's events.
    bool LockUpdate() const { return FLockUpdate; }
    void SetLockUpdate(bool Value) { FLockUpdate = Value; }

    // --- As a tree node ---------------------------------------------------------------------------
    //! The memory tree the node belongs to, or nullptr.
    TMemoryTreeListVo* NodeOwner() const;
    //! nullptr for a top-level node (the root is not a record's node).
    TMemRecViewVo* NodeParent() const;
    int NodeLevel() const { return Level(); }
    int NodeIndex() const { return Index(); }
    int NodesCount() const { return Count(); }
    TMemRecViewVo* Items(int Index) const { return static_cast<TMemRecViewVo*>(TBaseTreeNodeVo::Items(Index)); }
    bool NodeExpanded() const { return Expanded(); }
    void SetNodeExpanded(bool Value) { SetExpanded(Value); }
    bool NodeHasChildren() const { return HasChildren(); }
    void SetNodeHasChildren(bool Value) { SetHasChildren(Value); }
    bool NodeHasVisibleChildren() { return HasVisibleChildren(); }
    void SetNodeHasVisibleChildren(bool Value) { SetHasVisibleChildren(Value); }
    bool NodeVisible() const { return Visible(); }
    int VisibleNodesCount() { return VisibleCount(); }
    TMemRecViewVo* VisibleNodeItem(int Index) { return static_cast<TMemRecViewVo*>(VisibleItems(Index)); }
    int VisibleNodeIndex() { return VisibleIndex(); }
    //! Sorts the children (not deeper) by SortByStr with the view's hooks; nothing when the view
    //! has no order-parsing hook.
    void SortByFields(const QString& SortByStr);

    void ExpandedChanged() override;

private:
    friend class TMemoryTreeListVo;

    TLookupBufferVo FLookupBuffer;
    TRecordsViewVo* FRecordsView = nullptr;
    int FInSortedListIndex : 31 = -1;
    bool FLockUpdate : 1 = false;
};

//! A node of the memory tree: a record's node plus its row among the tree's shown nodes.
class TMemRecTreeNodeVo final : public TMemRecViewVo
{
public:
    explicit TMemRecTreeNodeVo(TTreeListVo* AOwner) : TMemRecViewVo(AOwner) { }

private:
    friend class TMemoryTreeListVo;

    //! Row among the shown nodes, valid while FShownGeneration is the tree's.
    int FShownIndex = -1;
    unsigned FShownGeneration = 0;
};

class TMemoryTreeListVo : public TTreeListVo
{
    Q_OBJECT

public:
    explicit TMemoryTreeListVo(IMemoryTreeListHostVo* Host, QObject* AOwner = nullptr);
    ~TMemoryTreeListVo() override;

    IMemoryTreeListHostVo* Host() const { return FHost; }
    TMemRecViewVo* GetRoot() const { return static_cast<TMemRecViewVo*>(Root()); }
    //! A node handed out by a memory tree (in its events and sort callbacks) as a record's
    //! node; callers go through here rather than cast, so only tree nodes need to be tree
    //! nodes.
    static TMemRecViewVo* RecordNode(TBaseTreeNodeVo* Node) { return static_cast<TMemRecViewVo*>(Node); }

    // --- Settings --------------------------------------------------------------------------------
    //! Store columns of the key and of the parent reference (same count; the view resolves
    //! them from its ';'-separated names). Takes effect at the next RebuildTree.
    void SetKeyFields(const std::vector<int>& KeyFields, const std::vector<int>& RefParentFields);
    const std::vector<int>& KeyFields() const { return FKeyFields; }
    const std::vector<int>& RefParentFields() const { return FRefParentFields; }
    bool DefaultNodeExpanded() const { return FDefaultNodeExpanded; }
    void SetDefaultNodeExpanded(bool Value) { FDefaultNodeExpanded = Value; }
    bool DefaultNodeHasChildren() const { return FDefaultNodeHasChildren; }
    void SetDefaultNodeHasChildren(bool Value) { FDefaultNodeHasChildren = Value; }
    //! When False, the descendants of a shown node that has no matching descendant are shown.
    bool FilterNodeIfParentVisible() const { return FFilterNodeIfParentVisible; }
    void SetFilterNodeIfParentVisible(bool Value) { FFilterNodeIfParentVisible = Value; }
    //! A new record also adopts the top-level nodes that were waiting for its key.
    bool FullBuildCheck() const { return FFullBuildCheck; }
    void SetFullBuildCheck(bool Value) { FFullBuildCheck = Value; }

    // --- Building --------------------------------------------------------------------------------
    //! A node for MemRecord under Parent (nullptr: the root), placed among its siblings in store
    //! order or in SortOrder.
    TMemRecViewVo* AddChild(const QString& Name, TMemRecViewVo* Parent, TMemoryRecordVo* MemRecord);
    //! A node for MemRecord under the holder of its reference; with FullBuildCheck it adopts the
    //! waiting nodes that refer to its key.
    TMemRecViewVo* AddChildAtKey(const QString& Name, TMemoryRecordVo* MemRecord);
    //! Builds the tree from every record of the store in O(n) (plus sorting). Loops in the data
    //! are cut at their earliest record, which becomes top-level. Raises the level error (and
    //! leaves the tree empty) when the data nest deeper than MaxLevel.
    void RebuildTree();
    void Clear() override;

    // --- Looking up --------------------------------------------------------------------------------
    //! MemRecord's node (StartNode only limits the answer to its subtree).
    TMemRecViewVo* GetNode(TMemRecViewVo* StartNode, TMemoryRecordVo* MemRecord) const;
    //! The first node in depth-first order below StartNode (nullptr: the root) whose values of
    //! the ';'-separated FieldNames equal Value.
    TMemRecViewVo* GetNodeAtValue(TMemRecViewVo* StartNode, const QString& FieldNames, const Variant& Value) const;
    //! The node MemRecord belongs under: the root for a top-level record. With a StartNode,
    //! the search is limited to its subtree.
    TMemRecViewVo* GetParentNodeAtKey(TMemRecViewVo* StartNode, TMemoryRecordVo* MemRecord) const;
    //! The node whose key equals RefValue, nullptr when none.
    TMemRecViewVo* GetParentNodeForRefValue(const Variant& RefValue) const;
    //! The nodes below StartNode (nullptr: all) whose reference equals MemRecord's key, in
    //! depth-first order.
    void GetChildNodesForKey(TMemRecViewVo* StartNode, std::vector<TMemRecViewVo*>& ChildList,
                             TMemoryRecordVo* MemRecord) const;
    //! Would MemRecord, referring to NewRefValue (unassigned: its current reference), become its
    //! own ancestor? Takes a pending key change of the record into account.
    bool CheckReferenceLoop(TMemoryRecordVo* MemRecord, const Variant& NewRefValue = Variant());

    // --- Following the store -------------------------------------------------------------------
    //! The view calls this for every store notification in tree mode, after its own handling.
    //! Adding and changing raise "Reference-loop found" or the level error before the change.
    void DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code);
    //! MemRec moved in the store: its node follows among its siblings (store order only).
    void RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex);
    //! Re-reads the record's key and reference and moves the node (and the children it gains or
    //! loses) accordingly; answers the new parent.
    TMemRecViewVo* UpdateParent(TMemRecViewVo* Node);
    //! Visible when the filter accepts the record or some child is visible; with IsUpdateParent
    //! the ancestors follow.
    void UpdateNodeState(TMemRecViewVo* Node, bool IsUpdateParent);
    //! UpdateNodeState for every descendant of Parent (nullptr: the root), children first.
    void UpdateNodesState(TMemRecViewVo* Parent);
    //! Node states from the filter for the whole tree (then the FilterNodeIfParentVisible walk).
    void RefreshFilteredRecsTreeList();

    // --- Lists ---------------------------------------------------------------------------------
    //! The shown rows: visible nodes whose ancestors are expanded, in tree order.
    virtual TMemRecViewVo* GetVisibleExpandedItem(int Index);
    int GetVisibleExpandedCount();
    //! Row of Node among the shown rows, -1 when it is not shown.
    int IndexOfVisibleExpandedNode(TMemRecViewVo* Node);
    //! Visible nodes regardless of expansion (what aggregates run over).
    TMemRecViewVo* GetAccountableItem(int Index);
    int GetAccountableCount();
    //! Every node in tree order; sets each node's InSortedListIndex.
    TMemRecViewVo* GetFlatListItem(int Index);
    int GetFlatListCount();
    bool VisibleItemsObsolete() const { return FVisibleItemsObsolete || FShownItemsObsolete; }
    //! The first broken rule of the tree's invariants (links, levels, one node per placed
    //! record, children under the holder of their reference, the flat list), empty when they hold.
    QString CheckInvariants() const;
    //! Marks all three lists for rebuilding.
    void InvalidateLists() { FVisibleItemsObsolete = true; }

    // --- Navigation ----------------------------------------------------------------------------
    TMemRecViewVo* GetNextVisibleSibling(TMemRecViewVo* Node) const;
    TMemRecViewVo* GetPriorVisibleSibling(TMemRecViewVo* Node) const;
    TMemRecViewVo* GetNext(TMemRecViewVo* Node) const
    {
        return static_cast<TMemRecViewVo*>(TTreeListVo::GetNext(Node));
    }
    TMemRecViewVo* GetPrevious(TMemRecViewVo* Node) const
    {
        return static_cast<TMemRecViewVo*>(TTreeListVo::GetPrevious(Node));
    }
    //! The records of Node's children (nullptr: the top level), each followed by its
    //! descendants when Recurse.
    void GetRecordsList(std::vector<TMemoryRecordVo*>& List, TMemRecViewVo* Node, bool Recurse) const;

    // --- Sorting -------------------------------------------------------------------------------
    const QString& SortOrder() const { return FSortOrder; }
    //! Parses Text (the parse errors of order texts; nothing changes then) and re-sorts.
    void SetSortOrder(const QString& Text);
    const TMemoryTreeListOrderByList& OrderByList() const { return FOrderByList; }
    //! Sorts the whole tree by the order list (store order when empty); the lists follow.
    virtual void Resort();
    //! The general sort, then the view's full data-changed notification.
    void SortData(void* ParamSort, bool ARecurse, const TCompareTreeNodesFuncVo& CompareProg = {}) override;
    //! The view's record comparison on the two nodes' records, ParamSort being the order list.
    int CompareTreeNodes(TBaseTreeNodeVo* Rec1, TBaseTreeNodeVo* Rec2, void* ParamSort) override;

protected:
    //! Makes every descendant of Node visible (the FilterNodeIfParentVisible = False walk).
    virtual void MakeDescendantsVisible(TMemRecViewVo* Node);
    void NodeAttachChanged(TBaseTreeNodeVo* Node, bool Attached) override;
    void NodeDestroying(TBaseTreeNodeVo* Node) override;

private:
    friend class TMemRecViewVo;
    class TPlacementCheckVo;

    struct TVariantHashVo
    {
        // Not noexcept on purpose: the hash tables then keep each element's hash.
        std::size_t operator()(const Variant& V) const { return qHash(V); }
    };
    using TNodesByValueVo = std::unordered_multimap<Variant, TMemRecViewVo*, TVariantHashVo>;

    //! What the tree remembers of a record: its node and the key and reference it was placed by.
    struct TNodeEntryVo
    {
        TMemRecViewVo* Node = nullptr;
        Variant Key;
        Variant Ref;
        //! Top-level although it refers to some key (listed in FWaitingForKey).
        bool Waiting = false;
    };

    // Keys and references.
    Variant ReadKey(const TMemoryRecordVo* Rec) const;
    //! The reference, converted to the key columns' types so it hashes like a key.
    Variant ReadRef(const TMemoryRecordVo* Rec) const;
    Variant NormalizeRef(const Variant& Ref) const;
    //! The reference names some other record's key (not Null, not the record's own key).
    static bool RefersToParent(const Variant& Key, const Variant& Ref);
    // Nodes are taken as base nodes so that a node whose destructor is running can be looked up.
    TNodeEntryVo* Entry(const TBaseTreeNodeVo* Node);
    const TNodeEntryVo* Entry(const TBaseTreeNodeVo* Node) const;
    //! The holder of Key earliest in the store, other than Except; nullptr when none.
    TMemRecViewVo* Holder(const Variant& Key, const TMemRecViewVo* Except = nullptr) const;
    //! Where the entry's record belongs: the holder of its reference, or the root.
    TMemRecViewVo* ParentFor(const TNodeEntryVo& E) const;
    TMemRecViewVo* ParentFor(const TMemRecViewVo* Node) const;
    //! The reference the node was placed by (Null for a node without a record entry).
    Variant RefOf(const TMemRecViewVo* Node) const;
    void AddHolder(TMemRecViewVo* Node, const Variant& Key);
    static void EraseFrom(TNodesByValueVo& Map, const Variant& Value, const TBaseTreeNodeVo* Node);
    void SetWaiting(TNodeEntryVo& E, bool Value);
    //! Forgets the node's record (entry, key holder, waiting list).
    void ForgetNode(const TBaseTreeNodeVo* Node);

    // Placing nodes.
    //! Position among Parent's children (Node itself left out) for Rec in sibling order.
    int SiblingPosition(TMemRecViewVo* Parent, TMemoryRecordVo* Rec, const TMemRecViewVo* Node) const;
    int CompareSiblings(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2) const;
    //! Moves Node under Parent at its sibling position; a parent inside Node's subtree or too
    //! deep puts it on the top level instead (changes that escaped the checks).
    void PlaceNode(TMemRecViewVo* Node, TMemRecViewVo* Parent);
    //! The waiting top-level nodes that refer to Key, in store order.
    std::vector<TMemRecViewVo*> WaitingFor(const Variant& Key) const;
    //! Moves the nodes waiting for Node's key under it, all in one pass over the top level.
    void AdoptWaiting(TMemRecViewVo* Node, const Variant& Key);
    void SortChildren(TMemRecViewVo* Node);
    TMemRecViewVo* CreateRecordNode(TMemoryRecordVo* Rec);

    // Following the store.
    void CheckRecordPlacement(TMemoryRecordVo* Rec);
    TMemRecViewVo* RecordAdded(TMemoryRecordVo* Rec);
    void RecordChanged(TMemoryRecordVo* Rec);
    void RecordRemoved(TMemoryRecordVo* Rec);
    //! Node states after a local change of the nodes in Touched.
    void UpdateTouchedStates(const std::vector<TMemRecViewVo*>& Touched);
    //! Node states of one subtree from the filter, then the FilterNodeIfParentVisible walk.
    void RefreshSubtreeStates(TMemRecViewVo* Top);
    void ApplyParentVisibleWalk(TMemRecViewVo* Top);
    bool SetNodeVisible(TMemRecViewVo* Node, bool Value);
    //! The node is among the shown rows (visible, every ancestor visible and expanded).
    bool IsShown(const TMemRecViewVo* Node) const;
    void ExpansionChanged(TMemRecViewVo* Node);

    // Rebuilding.
    struct TBuildPlanVo;
    void PlanParents(TBuildPlanVo& Plan) const;
    void CutLoops(TBuildPlanVo& Plan) const;
    void BuildNodes(TBuildPlanVo& Plan);

    // Lists.
    void EnsureLists();
    void EnsureShownItems();

    IMemoryTreeListHostVo* FHost;
    std::vector<int> FKeyFields;
    std::vector<int> FRefParentFields;
    //! Per key column pair: the reference is converted to this type (varEmpty: as it is).
    std::vector<TVarType> FRefConversion;

    std::unordered_map<const TMemoryRecordVo*, TNodeEntryVo> FEntries;
    TNodesByValueVo FKeyHolders;
    TNodesByValueVo FWaitingForKey;

    std::vector<TMemRecViewVo*> FVisibleExpandedItems;
    std::vector<TMemRecViewVo*> FVisibleItems;
    std::vector<TMemRecViewVo*> FFlatListItems;
    unsigned FShownGeneration = 0;
    bool FVisibleItemsObsolete = true;
    bool FShownItemsObsolete = true;
    //! RebuildTree is attaching the planned nodes.
    bool FBuilding = false;

    //! Comparing reads it through the view's hook, which takes a mutable list.
    mutable TMemoryTreeListOrderByList FOrderByList;
    QString FSortOrder;

    bool FDefaultNodeExpanded = false;
    bool FDefaultNodeHasChildren = false;
    bool FFilterNodeIfParentVisible = true;
    bool FFullBuildCheck = false;
};

} // namespace vorlane
