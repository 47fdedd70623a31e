// TRecordsViewVo: the order of the lists — comparing nodes, finding a node's row, finding where
// a node belongs, moving single nodes, and sorting whole lists.
#include "memtable/RecordsViewVo.h"

#include <algorithm>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/RecordsViewSortKeysVo.h"

namespace vorlane {

namespace {

// CompareRecords subtracts store positions, so a difference of 7 or -3 is reduced here to 1 or -1.
int Sign(int Value)
{
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

} // namespace

// --- Comparing -----------------------------------------------------------------------------------

int TRecordsViewVo::CompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2) const
{
    // Without a sort order the store position alone decides, which makes every comparison a total
    // order.
    if (!HasOrder())
        return Sign(Rec1->Index() - Rec2->Index());
    // The hook replaces the built-in comparison entirely; its result is handed on as it is, so two
    // different records may compare as 0.
    if (OnCompareRecords)
        return OnCompareRecords(Rec1, Rec2, FOrderByList.get());
    return CompareRecordsByOrderVo(Rec1, Rec2, FOrderByList.get());
}

// With keys, this compares the values the records had when they were last placed, not their
// current ones. Locate and Reposition depend on that difference while a changed record is still in
// its old row.
int TRecordsViewVo::CompareNodes(const TRecordsViewNodeVo* A, const TRecordsViewNodeVo* B) const
{
    if (A == B)
        return 0;
    if (FSortKeys)
        return FSortKeys->Compare(A->Rec()->Index(), B->Rec()->Index());
    return CompareRecords(A->Rec(), B->Rec());
}

// The visible list can be out of view order when it was filled from a pre-filtered list; bisecting
// it would then miss nodes that are present.
bool TRecordsViewVo::CanBisect(bool VisibleList) const
{
    if (VisibleList && !FVisibleInViewOrder)
        return false;
    // Without keys a hook compares the records' current values, which no longer tell where a
    // changed record was.
    return !HasOrder() || FSortKeys;
}

// --- Finding a node --------------------------------------------------------------------------------

int TRecordsViewVo::Locate(const TNodeListVo& List, const TRecordsViewNodeVo* Node, bool SortedList) const
{
    // The search goes from cheap to expensive: the remembered index, then a bisection, then
    // renumbering. The method is const but still writes index hints into the nodes, hence the
    // cast.
    auto* Target = const_cast<TRecordsViewNodeVo*>(Node);
    auto Hint = [SortedList](const TRecordsViewNodeVo* N) {
        return SortedList ? N->InSortedListIndex() : N->FViewIndex;
    };
    auto SetHint = [SortedList](TRecordsViewNodeVo* N, int Value) {
        if (SortedList)
            N->SetInSortedListIndex(Value);
        else
            N->FViewIndex = Value;
    };
    const int Count = int(List.size());
    const int H = Hint(Node);
    // A hint may be stale at any time, so it counts only when the list really holds this node at
    // that index.
    if (H >= 0 && H < Count && List[std::size_t(H)] == Node)
        return H;
    if (CanBisect(!SortedList)) {
        int Lo = 0;
        int Hi = Count;
        while (Lo < Hi) {
            const int Mid = Lo + (Hi - Lo) / 2;
            if (CompareNodes(List[std::size_t(Mid)], Node) < 0)
                Lo = Mid + 1;
            else
                Hi = Mid;
        }
        // The bisection ends at the first element not smaller than the node. Only pointer identity
        // proves a hit; on a miss the renumbering below still gives the right answer.
        if (Lo < Count && List[std::size_t(Lo)] == Node) {
            SetHint(Target, Lo);
            return Lo;
        }
    }
    // Renumber what is stale; afterwards every hint is valid until the next change.
    int& ValidBelow = SortedList ? FSortedIndexValidBelow : FViewIndexValidBelow;
    // Elements below the mark already carry their true index. With 10 nodes and a mark of 4, only
    // rows 4 to 9 are rewritten.
    for (int i = std::max(ValidBelow, 0); i < Count; ++i)
        SetHint(List[std::size_t(i)], i);
    ValidBelow = Count;
    const int Found = Hint(Node);
    // A node that is not in the list kept its old hint through the renumbering, so it fails this
    // identity check and gives -1.
    return Found >= 0 && Found < Count && List[std::size_t(Found)] == Node ? Found : -1;
}

int TRecordsViewVo::LocateVisible(const TRecordsViewNodeVo* Node) const
{
    // Hidden nodes leave here; otherwise each of them would go through the search and cause a
    // renumbering pass just to learn it has no row.
    if (!Node || !Node->FInView)
        return -1;
    return Locate(FMemoryViewList, Node, false);
}

int TRecordsViewVo::LocateSorted(const TRecordsViewNodeVo* Node) const
{
    if (!Node)
        return -1;
    return Locate(FSorderViewList, Node, true);
}

// Brings the stale tail of the full list up to date in one pass, for readers that take
// InSortedListIndex directly instead of going through Locate.
void TRecordsViewVo::UpdateSortedListIndexes() const
{
    for (int i = std::max(FSortedIndexValidBelow, 0); i < int(FSorderViewList.size()); ++i)
        FSorderViewList[std::size_t(i)]->SetInSortedListIndex(i);
    FSortedIndexValidBelow = int(FSorderViewList.size());
}

// Numbers from row 0 whatever the mark says, because its caller has refilled the list and may have
// sorted it since the nodes were numbered.
void TRecordsViewVo::RenumberVisible()
{
    for (int i = 0; i < int(FMemoryViewList.size()); ++i)
        FMemoryViewList[std::size_t(i)]->FViewIndex = i;
    FViewIndexValidBelow = int(FMemoryViewList.size());
}

// --- Where a node belongs ----------------------------------------------------------------------------

bool TRecordsViewVo::FitsAt(const TNodeListVo& List, int Row, const TRecordsViewNodeVo* Node) const
{
    // Node is not in the list here and Row is an insertion index, so its neighbours would be Row -
    // 1 and Row. An equal neighbour on either side is accepted.
    const bool AfterPrevious = Row == 0 || CompareNodes(List[std::size_t(Row - 1)], Node) <= 0;
    return AfterPrevious && (Row == int(List.size()) || CompareNodes(Node, List[std::size_t(Row)]) <= 0);
}

// Returns an insertion index from 0 to the list's size. Node must not be in List, and List must
// already be in view order.
int TRecordsViewVo::FindSortedPosition(const TNodeListVo& List, const TRecordsViewNodeVo* Node, int HintRow) const
{
    const int Count = int(List.size());
    // Both ends are tested first, so a node that belongs before the first or after the last
    // element needs no bisection.
    if (Count == 0 || CompareNodes(Node, List.front()) < 0)
        return 0;
    if (CompareNodes(Node, List.back()) > 0)
        return Count;
    // The hint is only a suggestion and is used after both neighbours confirm it; -1 means there
    // is none.
    if (HintRow > 0 && HintRow < Count && FitsAt(List, HintRow, Node))
        return HintRow;
    // The position of an equal node, or the one after the last smaller node.
    int Lo = 0;
    int Hi = Count - 1;
    // Both bounds are inclusive. For 25 among 10, 20, 30, 40: Mid 1 holds 20, so Lo becomes 2; Mid
    // 2 holds 30, so Hi becomes 1; the loop ends and 2 is returned, between 20 and 30.
    while (Lo <= Hi) {
        const int Mid = Lo + (Hi - Lo) / 2;
        const int C = CompareNodes(List[std::size_t(Mid)], Node);
        if (C == 0)
            return Mid;
        if (C < 0)
            Lo = Mid + 1;
        else
            Hi = Mid - 1;
    }
    return Lo;
}

// --- Moving single nodes -------------------------------------------------------------------------------

void TRecordsViewVo::InsertVisible(int Row, TRecordsViewNodeVo* Node)
{
    // Inserting at row 3 leaves the new node with a correct hint but those behind it one too low,
    // so the mark drops to 3. An append shifts nothing and leaves the mark alone.
    FMemoryViewList.insert(FMemoryViewList.begin() + Row, Node);
    Node->FInView = true;
    Node->FViewIndex = Row;
    if (Row < int(FMemoryViewList.size()) - 1)
        FViewIndexValidBelow = std::min(FViewIndexValidBelow, Row);
}

void TRecordsViewVo::RemoveVisible(int Row)
{
    // Row must be valid. The node itself lives on, since the list does not own it; the nodes
    // behind it now carry hints one too high.
    TRecordsViewNodeVo* Node = FMemoryViewList[std::size_t(Row)];
    FMemoryViewList.erase(FMemoryViewList.begin() + Row);
    Node->FInView = false;
    Node->FViewIndex = -1;
    FViewIndexValidBelow = std::min(FViewIndexValidBelow, Row);
}

void TRecordsViewVo::InsertSorted(int Pos, TRecordsViewNodeVo* Node)
{
    FSorderViewList.insert(FSorderViewList.begin() + Pos, Node);
    Node->SetInSortedListIndex(Pos);
    if (Pos < int(FSorderViewList.size()) - 1)
        FSortedIndexValidBelow = std::min(FSortedIndexValidBelow, Pos);
}

void TRecordsViewVo::RemoveSorted(int Pos)
{
    TRecordsViewNodeVo* Node = FSorderViewList[std::size_t(Pos)];
    FSorderViewList.erase(FSorderViewList.begin() + Pos);
    Node->SetInSortedListIndex(-1);
    FSortedIndexValidBelow = std::min(FSortedIndexValidBelow, Pos);
}

bool TRecordsViewVo::StaysAt(const TNodeListVo& List, int Row, const TRecordsViewNodeVo* Node) const
{
    // Unlike in FitsAt, the node already stands at Row, so its neighbours are Row - 1 and Row + 1.
    const bool AfterPrevious = Row == 0 || CompareNodes(List[std::size_t(Row - 1)], Node) <= 0;
    return AfterPrevious && (Row + 1 >= int(List.size()) || CompareNodes(Node, List[std::size_t(Row + 1)]) <= 0);
}

// Finds the node's old row, refreshes its keys and puts it in its new place in both lists. -1 in
// OldRow or NewRow means not shown before or not shown after; callers choose their event from that
// pair.
void TRecordsViewVo::Reposition(TRecordsViewNodeVo* Node, bool Visible, int& OldRow, int& NewRow)
{
    // The old places are found while the keys still describe them.
    OldRow = LocateVisible(Node);
    const int OldSorted = LocateSorted(Node);
    if (FSortKeys)
        FSortKeys->Update(Node->Rec()->Index(), Node->Rec());

    // A node whose order did not change stays where it is: no move in either list.
    if (OldSorted >= 0 && !StaysAt(FSorderViewList, OldSorted, Node)) {
        RemoveSorted(OldSorted);
        InsertSorted(FindSortedPosition(FSorderViewList, Node, OldSorted), Node);
    }
    NewRow = -1;
    if (OldRow >= 0 && Visible && StaysAt(FMemoryViewList, OldRow, Node)) {
        // Equal rows tell the caller that the record changed in place, without a move.
        NewRow = OldRow;
        return;
    }
    if (OldRow >= 0)
        RemoveVisible(OldRow);
    if (!Visible)
        return;
    // The row is counted after the removal. In a list of six, a node leaving row 2 for the end
    // gets row 5, because only five nodes remain when the place is searched.
    NewRow = FindSortedPosition(FMemoryViewList, Node, OldRow);
    InsertVisible(NewRow, Node);
}

// --- Sorting whole lists ---------------------------------------------------------------------------------

void TRecordsViewVo::EnsureSortKeys()
{
    const TRecordsListVo* List = RecordsList();
    const bool Wanted = FUseSortKeys && List && HasOrder() && FOrderByList->AllItemsHaveColumns();
    if (!Wanted) {
        // Other methods test FSortKeys alone to see whether keys are in use, so an unwanted table
        // must go and not merely be marked invalid.
        FSortKeys.reset();
        FSortKeysValid = false;
        return;
    }
    if (FSortKeys && FSortKeysValid && FSortKeys->Count() == List->Count())
        return;
    FSortKeys = TRecordsViewSortKeysVo::Create(*FOrderByList, *List->DataStruct());
    if (FSortKeys)
        FSortKeys->Rebuild(*List);
    // Create may return nullptr; comparisons then fall back to the records, and the next call
    // tries again.
    FSortKeysValid = bool(FSortKeys);
}

void TRecordsViewVo::SortNodeList(TNodeListVo& List) const
{
    if (List.size() < 2)
        return;
    if (FSortKeys || !HasOrder()) {
        // Sort store positions (one contiguous array) and map them back to their nodes; a list of
        // every node needs no positions read from its nodes.
        std::vector<int> Positions;
        // When the list is as long as the key table it holds every node, so the complete order can
        // be taken from the keys alone.
        if (FSortKeys && List.size() == std::size_t(FSortKeys->Count())) {
            Positions = FSortKeys->SortedPositions();
        } else {
            Positions.reserve(List.size());
            for (const TRecordsViewNodeVo* Node : List)
                Positions.push_back(Node->Rec()->Index());
            if (FSortKeys)
                FSortKeys->Sort(Positions);
            else
                std::sort(Positions.begin(), Positions.end());
        }
        // This mapping relies on entry i of FNodesByRecord being the node of the record at store
        // position i.
        for (std::size_t i = 0; i < Positions.size(); ++i)
            List[i] = FNodesByRecord[std::size_t(Positions[i])].get();
        return;
    }
    // Only an order without keys gets here, so each comparison reads the records or calls the
    // hook.
    QuickSortVo(List, 0, int(List.size()) - 1,
                [this](const TRecordsViewNodeVo* A, const TRecordsViewNodeVo* B) { return CompareNodes(A, B); });
}

void TRecordsViewVo::SortListsInternal(bool Notify)
{
    EnsureSortKeys();
    if (HasOrder()) {
        SortNodeList(FSorderViewList);
    } else {
        // The full list in store order is the node table itself.
        for (std::size_t i = 0; i < FNodesByRecord.size(); ++i)
            FSorderViewList[i] = FNodesByRecord[i].get();
    }
    // The visible nodes are a subset of the full list and follow the same order: one sort
    // serves both, and one pass numbers the nodes in both lists.
    TNodeListVo Visible;
    Visible.reserve(FMemoryViewList.size());
    for (std::size_t i = 0; i < FSorderViewList.size(); ++i) {
        TRecordsViewNodeVo* Node = FSorderViewList[i];
        Node->SetInSortedListIndex(int(i));
        // The visible list is rebuilt from the FInView flags alone. If B and D of A, B, C, D are
        // in view, the sorted indexes are 0 to 3 and B and D get rows 0 and 1.
        if (Node->FInView) {
            Node->FViewIndex = int(Visible.size());
            Visible.push_back(Node);
        }
    }
    FMemoryViewList = std::move(Visible);
    FVisibleInViewOrder = true;
    FViewIndexValidBelow = int(FMemoryViewList.size());
    FSortedIndexValidBelow = int(FSorderViewList.size());
    if (Notify)
        PrepareViewEvent(nullptr, -1, rlnListChangedVo);
}

void TRecordsViewVo::SortLists()
{
    SortListsInternal(true);
    PostPreparedEvent();
}

void TRecordsViewVo::Resort()
{
    SortLists();
    SortTree();
}

void TRecordsViewVo::ParseSortOrder(const QString& Value)
{
    // The owner's parser resolves its own names (a dataset's calculated and lookup fields too);
    // without one the names are store columns.
    std::unique_ptr<TOrderByList> Parsed;
    if (OnParseOrderByStr && !Value.isEmpty()) {
        Parsed = OnParseOrderByStr(Value);
    } else {
        auto Columns = std::make_unique<TRecordsViewOrderByList>(RecordsList() ? RecordsList()->DataStruct() : nullptr);
        Columns->ParseOrderByStr(Value);
        Parsed = std::move(Columns);
    }
    Parsed->SetCaseInsensitive(FSortOrderCaseInsensitive);
    // The members change only after parsing succeeded, so an exception from the parser leaves the
    // previous order and its text in force.
    FOrderByList = std::move(Parsed);
    FSortOrder = Value;
    InvalidateSortKeys();
}

void TRecordsViewVo::SetSortOrder(const QString& Value)
{
    if (Value == FSortOrder)
        return;
    // A text equal to the current one never gets here; ReparseSortOrder is the way to resolve the
    // same text again.
    ParseSortOrder(Value);
    Resort();
}

void TRecordsViewVo::ReparseSortOrder()
{
    ParseSortOrder(FSortOrder);
    Resort();
}

void TRecordsViewVo::SetSortOrderCaseInsensitive(bool Value)
{
    if (Value == FSortOrderCaseInsensitive)
        return;
    FSortOrderCaseInsensitive = Value;
    // The parsed order is adjusted in place, and ParseSortOrder applies the stored flag to every
    // order parsed later.
    FOrderByList->SetCaseInsensitive(Value);
    InvalidateSortKeys();
    if (HasOrder())
        Resort();
}

void TRecordsViewVo::SetUseSortKeys(bool Value)
{
    if (Value == FUseSortKeys)
        return;
    FUseSortKeys = Value;
    InvalidateSortKeys();
    if (HasOrder())
        Resort();
}

} // namespace vorlane
