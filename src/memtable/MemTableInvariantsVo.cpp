// CheckInvariants of the records list, the indexes, the records view and the memory tree: each
// walks its structure and answers the first rule it finds broken (empty when all hold). They
// cost O(n) (the view's order check O(n) comparisons) and are meant for tests and diagnostics.
#include <unordered_set>

#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/MemoryTreeListVo.h"
#include "memtable/RecordsListVo.h"
#include "memtable/RecordsViewVo.h"

namespace vorlane {

namespace {

// Rule is non-empty text, so a failure can't be mistaken for the empty string that means success.
// Position 3 gives "a hole in the records list (at 3)", and a negative At gives the rule alone.
QString Broken(const char* Rule, qsizetype At = -1)
{
    return At < 0 ? QString::fromLatin1(Rule) : QStringLiteral("%1 (at %2)").arg(QLatin1String(Rule)).arg(At);
}

} // namespace

// --- Records list ----------------------------------------------------------------------------------------

QString TRecordsListVo::CheckInvariants() const
{
    const std::size_t Columns = std::size_t(RecValCount());
    for (std::size_t i = 0; i < FRecList.size(); ++i) {
        const TMemoryRecordVo* Rec = FRecList[i].get();
        if (!Rec)
            return Broken("a hole in the records list", qsizetype(i));
        // Callers use the stored Index as the record's position, so each insertion, removal or
        // move in the list has to renumber the records it shifts.
        if (Rec->FIndex != int(i))
            return Broken("a record's Index is not its position", qsizetype(i));
        if (Rec->FRecordsList != this)
            return Broken("a record of another list", qsizetype(i));
        if (Rec->FData.size() != Columns)
            return Broken("a record without one value per column", qsizetype(i));
        if (Rec->FEditState == resInsertVo)
            return Broken("an attached record in insert state", qsizetype(i));
        // A negative UpdateIndex means the record is not in the change log. Otherwise the range is
        // tested first, because the slot is read right after it.
        if (Rec->FUpdateIndex >= 0
            && (std::size_t(Rec->FUpdateIndex) >= FDeltaList.size()
                || FDeltaList[std::size_t(Rec->FUpdateIndex)] != Rec))
            return Broken("a record's UpdateIndex is not its change-log slot", qsizetype(i));
    }
    for (std::size_t i = 0; i < FDeltaList.size(); ++i) {
        // The loop above checked the way from record to slot, and this one checks the way back
        // from slot to record. Null slots are allowed in the log, so they are skipped.
        const TMemoryRecordVo* Rec = FDeltaList[i];
        if (Rec && Rec->FUpdateIndex != int(i))
            return Broken("a change-log entry does not know its slot", qsizetype(i));
        if (Rec && Rec->FUpdateStatus == usUnmodified)
            return Broken("an unmodified record in the change log", qsizetype(i));
    }
    // Records in the deleted list are kept apart from the attached ones: each must carry its flag
    // and an Index of -1, so that it can't pass for a row of the list.
    for (std::size_t i = 0; i < FDeletedList.size(); ++i)
        if (!FDeletedList[i]->FInDeletedList || FDeletedList[i]->FIndex != -1)
            return Broken("a record of the deleted list still looks attached", qsizetype(i));
    return QString();
}

// --- Indexes -------------------------------------------------------------------------------------------

QString TMTIndexVo::CheckInvariants() const
{
    // An index that is not maintained must be empty, since leftover items would hold record
    // positions that nobody updates.
    if (!IsMaintained()) {
        if (!FRecList.empty())
            return Broken("an index that serves nothing holds items");
        return QString();
    }
    const TRecordsListVo* List = RecordsList();
    if (!List)
        return Broken("a maintained index without a records list");
    // Records marked deleted stay in the records list but have no index item. With five records,
    // one of them marked deleted, the index must hold four items.
    int Live = 0;
    for (int i = 0; i < List->Count(); ++i)
        Live += List->Rec(i)->UpdateStatus() != usDeleted;
    if (int(FRecList.size()) != Live)
        return Broken("the index does not hold one item per record", qsizetype(FRecList.size()));
    // Together with the size check above, marking each position once proves full coverage: as many
    // distinct, undeleted records as there are live ones can only be all of them.
    std::vector<bool> Seen(std::size_t(List->Count()), false);
    for (std::size_t i = 0; i < FRecList.size(); ++i) {
        const TIndexItemVo& Item = FRecList[i];
        // The range tests must come first, because the last test uses RecIndex to address Seen.
        if (Item.RecIndex < 0 || Item.RecIndex >= List->Count() || Seen[std::size_t(Item.RecIndex)])
            return Broken("an item points at no record, or at one twice", qsizetype(i));
        Seen[std::size_t(Item.RecIndex)] = true;
        const TMemoryRecordVo* Rec = List->Rec(Item.RecIndex);
        if (Rec->UpdateStatus() == usDeleted)
            return Broken("an item of a record marked deleted", qsizetype(i));
        // The stored key is compared with one read afresh from the record, which catches a value
        // that was changed without the index being updated.
        if (CompareKeyValuesVo(Item.Value, RecordKey(Rec)) != vrEqual)
            return Broken("an item's key is not its record's", qsizetype(i));
        if (i == 0)
            continue;
        // Comparing neighbours is enough for the order of the whole list, and in a sorted list
        // equal keys are adjacent, so the same comparison also finds duplicates.
        const TVariantRelationship Order = CompareKeyValuesVo(FRecList[i - 1].Value, Item.Value);
        if (Order == vrGreaterThan)
            return Broken("the keys are out of order", qsizetype(i));
        // A key containing a null is exempt from uniqueness, so several records may share it even
        // in a unique index.
        if (IsUniqueChecked() && Order == vrEqual && !KeyHasNullVo(Item.Value))
            return Broken("a unique index holds a key twice", qsizetype(i));
    }
    return QString();
}

QString TMTIndexesVo::CheckInvariants() const
{
    // The first failing index ends the loop, and its number is put before the rule, as in "index
    // 1: the keys are out of order (at 4)".
    for (int i = 0; i < Count(); ++i) {
        const QString Failure = Items(i)->CheckInvariants();
        if (!Failure.isEmpty())
            return QStringLiteral("index %1: %2").arg(i).arg(Failure);
    }
    return QString();
}

// --- Records view --------------------------------------------------------------------------------------

QString TRecordsViewVo::CheckInvariants() const
{
    const TRecordsListVo* List = RecordsList();
    const int RecCount = List ? List->Count() : 0;
    if (FNodesByRecord.empty() && RecCount > 0 && !FListsBuiltFor)
        return QString(); // not built yet
    if (int(FNodesByRecord.size()) != RecCount)
        return Broken("the node table does not have one node per record", qsizetype(FNodesByRecord.size()));
    // Slot i of the node table belongs to record i of the store, so the two must be renumbered
    // together.
    for (int i = 0; i < RecCount; ++i)
        if (!FNodesByRecord[std::size_t(i)] || FNodesByRecord[std::size_t(i)]->Rec() != List->Rec(i))
            return Broken("a node stands for another record than its slot's", i);
    // The node table is kept up even while filtering is disabled, so it is checked before this
    // exit. The lists are not, and checking them now would report false failures.
    if (FDisableFilterCount > 0)
        return QString(); // the lists wait for the rebuild
    // In tree mode the memory tree holds the rows, so the two flat lists below are not examined.
    if (InTreeMode())
        return FMemoryTreeList->CheckInvariants();
    if (int(FSorderViewList.size()) != RecCount)
        return Broken("the full list does not hold every node", qsizetype(FSorderViewList.size()));
    std::unordered_set<const TRecordsViewNodeVo*> InFull;
    for (std::size_t i = 0; i < FSorderViewList.size(); ++i) {
        const TRecordsViewNodeVo* Node = FSorderViewList[i];
        if (!InFull.insert(Node).second)
            return Broken("a node is twice in the full list", qsizetype(i));
        // Nodes cache their list position, but only those below the watermark are promised to be
        // right. With a watermark of 3, positions 0 to 2 are checked and later ones may be stale
        // until they are renumbered.
        if (int(i) < FSortedIndexValidBelow && Node->InSortedListIndex() != int(i))
            return Broken("a full-list position below the watermark is wrong", qsizetype(i));
    }
    int InView = 0;
    for (const auto& Slot : FNodesByRecord) {
        // The full list has as many entries as the table and no duplicates, so finding each table
        // node in it proves that both hold the same nodes.
        if (!InFull.count(Slot.Node))
            return Broken("a node of the table is not in the full list");
        // The flag adds 0 or 1, giving a total to hold against the length of the visible list. The
        // loop after it then tests the flag of each listed node.
        InView += Slot->FInView;
    }
    if (InView != int(FMemoryViewList.size()))
        return Broken("the visible flags do not match the visible list", qsizetype(FMemoryViewList.size()));
    for (std::size_t i = 0; i < FMemoryViewList.size(); ++i) {
        const TRecordsViewNodeVo* Node = FMemoryViewList[i];
        if (!Node->FInView || !InFull.count(Node))
            return Broken("a visible node is not one of the view's", qsizetype(i));
        if (int(i) < FViewIndexValidBelow && Node->FViewIndex != int(i))
            return Broken("a visible row below the watermark is wrong", qsizetype(i));
        if (!FStatusFilter.Contains(Node->Rec()->UpdateStatus()))
            return Broken("a visible record outside the status filter", qsizetype(i));
    }
    // Both lists in view order: a strict order (the store position breaks every tie), and the
    // sort keys agree with the record comparison.
    auto CheckOrder = [this](const TNodeListVo& Nodes, const char* Rule) -> QString {
        // Neighbours are compared in both ways, by record and by node, and an equal result fails
        // as well. The position reported is that of the second node of the pair.
        for (std::size_t i = 1; i < Nodes.size(); ++i) {
            TMemoryRecordVo* A = Nodes[i - 1]->Rec();
            TMemoryRecordVo* B = Nodes[i]->Rec();
            if (CompareRecords(A, B) >= 0 || CompareNodes(Nodes[i - 1], Nodes[i]) >= 0)
                return Broken(Rule, qsizetype(i));
        }
        return QString();
    };
    // Without a sort order the visible list may lawfully be in another sequence, unless
    // FVisibleInViewOrder says otherwise. The full list is checked in either case.
    if (HasOrder() || FVisibleInViewOrder) {
        const QString Failure = CheckOrder(FMemoryViewList, "the visible rows are out of order");
        if (!Failure.isEmpty())
            return Failure;
    }
    return CheckOrder(FSorderViewList, "the full list is out of order");
}

// --- Memory tree ---------------------------------------------------------------------------------------

QString TMemoryTreeListVo::CheckInvariants() const
{
    // Without a host there is no list, and then an empty tree passes while the first node found is
    // reported as standing for no record.
    const TRecordsListVo* List = FHost ? FHost->TreeRecordsList() : nullptr;
    std::unordered_set<const TMemoryRecordVo*> Seen;
    // An explicit stack replaces recursion, so a deep tree costs heap and not call stack. The root
    // is the starting point but is not counted as a node.
    std::vector<const TMemRecViewVo*> Pending{GetRoot()};
    std::size_t Nodes = 0;
    while (!Pending.empty()) {
        const TMemRecViewVo* Parent = Pending.back();
        Pending.pop_back();
        for (int i = 0; i < Parent->NodesCount(); ++i) {
            const TMemRecViewVo* Node = Parent->Items(i);
            ++Nodes;
            // A top-level node may name either the root or null as its parent. Deeper nodes must
            // name the exact parent whose child list holds them. The position in these messages is
            // the running count of visited nodes, starting at 1.
            if (Node->NodeParent() != Parent && !(Parent == GetRoot() && !Node->NodeParent()))
                return Broken("a child does not know its parent", qsizetype(Nodes));
            if (Node->NodeIndex() != i)
                return Broken("a child's index is not its position", qsizetype(Nodes));
            if (Node->NodeLevel() != Parent->NodeLevel() + 1)
                return Broken("a child is not one level below its parent", qsizetype(Nodes));
            const TMemoryRecordVo* Rec = Node->Rec();
            if (!Rec || !List || List->IndexOf(Rec) < 0)
                return Broken("a node stands for no record of the store", qsizetype(Nodes));
            // This also ends the walk if the links form a loop, because coming back to a node
            // meets a record already seen.
            if (!Seen.insert(Rec).second)
                return Broken("a record has two nodes", qsizetype(Nodes));
            const TNodeEntryVo* E = Entry(Node);
            if (!E)
                return Broken("a node the tree keeps no entry of", qsizetype(Nodes));
            // Key and reference are read again from the record, so a node that was not moved after
            // an edit of either field shows up here.
            if (!(E->Key == ReadKey(Rec)) || !(E->Ref == ReadRef(Rec)))
                return Broken("a node is placed by a key or reference its record no longer has", qsizetype(Nodes));
            // A node with reference 7 must hang under the node whose key is 7. Top-level nodes are
            // exempt, as the root has no record and no key to match.
            if (Parent != GetRoot()) {
                const TNodeEntryVo* P = Entry(Parent);
                if (!P || !(P->Key == E->Ref))
                    return Broken("a child under a parent whose key is not its reference", qsizetype(Nodes));
            }
            Pending.push_back(Node);
        }
    }
    // Each node reached was found to have an entry, so a difference in number means entries left
    // behind for nodes no longer in the tree.
    if (Nodes != FEntries.size())
        return Broken("the entries do not match the nodes", qsizetype(FEntries.size()));
    // The flat list is rebuilt on demand, so its contents count only while it is not marked
    // obsolete.
    if (!FVisibleItemsObsolete) {
        if (FFlatListItems.size() != Nodes)
            return Broken("the flat list does not hold every node", qsizetype(FFlatListItems.size()));
        for (std::size_t i = 0; i < FFlatListItems.size(); ++i)
            if (FFlatListItems[i]->InSortedListIndex() != int(i))
                return Broken("a flat-list position is wrong", qsizetype(i));
    }
    return QString();
}

} // namespace vorlane
