// The memory tree: node bookkeeping, placement, following the store, rebuilding and the lists.
// Every store change is handled locally: the node moves, the children it gains or loses move
// with their subtrees, and node states are updated up the affected branches only.
#include "memtable/MemoryTreeListVo.h"

#include <algorithm>

#include "memtable/MTDataStructVo.h"
#include "memtable/MemoryRecordVo.h"
#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

const char* const SReferenceLoop = "Reference-loop found";

[[noreturn]] void RaiseReferenceLoop()
{
    throw Exception(QString::fromLatin1(SReferenceLoop));
}

// A composite value counts as null only when all its elements are null: (Null, 5) is still a
// usable key, while (Null, Null) is not. An array without elements counts as null too, because the
// loop finds nothing to object to.
bool IsNullValue(const Variant& V)
{
    if (!V.IsArray())
        return V.IsNullOrEmpty();
    for (int i = V.ArrayLowBound(); i <= V.ArrayHighBound(); ++i)
        if (!V.ArrayElement(i).IsNullOrEmpty())
            return false;
    return true;
}

//! Equality of looked-up values: unassigned equals only unassigned, Null equals Null, arrays
//! element by element.
bool KeyValuesEqual(const Variant& A, const Variant& B)
{
    // Tested before VarCompareValue, so an unassigned value is never compared by content and
    // cannot match Null.
    if (A.IsEmpty() || B.IsEmpty())
        return A.IsEmpty() && B.IsEmpty();
    if (A.IsArray() != B.IsArray())
        return false;
    if (!A.IsArray())
        return VarCompareValue(A, B) == vrEqual;
    if (A.ArrayCount() != B.ArrayCount())
        return false;
    // Elements are paired by their offset from each array's own low bound, so arrays with bounds
    // 0..1 and 1..2 can still be equal.
    for (int i = 0; i < A.ArrayCount(); ++i)
        if (!KeyValuesEqual(A.ArrayElement(A.ArrayLowBound() + i), B.ArrayElement(B.ArrayLowBound() + i)))
            return false;
    return true;
}

TMemRecViewVo* AsView(TBaseTreeNodeVo* Node)
{
    // Unchecked cast. It is applied to the root as well, which has no record, so a caller that
    // goes on to Rec() must have excluded the root.
    return static_cast<TMemRecViewVo*>(Node);
}

//! Every node of a memory tree is made by its node class.
TMemRecTreeNodeVo* AsTreeNode(TMemRecViewVo* Node)
{
    return static_cast<TMemRecTreeNodeVo*>(Node);
}

//! Pre-order over the subtree below Start (Start itself excluded) until Visit answers true.
template <typename F>
TMemRecViewVo* FindBelow(TBaseTreeNodeVo* Start, F&& Visit)
{
    // An explicit stack keeps the depth of the tree off the call stack. Children are pushed last
    // to first so that the first child is popped first.
    std::vector<TBaseTreeNodeVo*> Stack;
    for (auto It = Start->Children().rbegin(); It != Start->Children().rend(); ++It)
        Stack.push_back(It->get());
    while (!Stack.empty()) {
        TBaseTreeNodeVo* Node = Stack.back();
        Stack.pop_back();
        // The stack holds plain pointers to nodes still to be visited, so Visit may change flags
        // but must not detach or delete nodes. A visitor that answers false throughout turns the
        // search into a plain walk of the subtree.
        if (Visit(AsView(Node)))
            return AsView(Node);
        for (auto It = Node->Children().rbegin(); It != Node->Children().rend(); ++It)
            Stack.push_back(It->get());
    }
    return nullptr;
}

} // namespace

// --- TLookupBufferVo -----------------------------------------------------------------------------

void TLookupBufferVo::resize(std::size_t Count, const Variant& Fill)
{
    if (Count == size())
        return;
    // The vector is allocated on the first real change of size; Fill reaches only the slots added,
    // and values already there are kept.
    if (!FValues)
        FValues = std::make_unique<std::vector<Variant>>();
    FValues->resize(Count, Fill);
}

void TLookupBufferVo::assign(std::size_t Count, const Variant& Fill)
{
    if (Count == 0 && !FValues)
        return;
    if (!FValues)
        FValues = std::make_unique<std::vector<Variant>>();
    // Overwrites every slot with Fill, where resize keeps the existing values.
    FValues->assign(Count, Fill);
}

// --- TMemRecViewVo ------------------------------------------------------------------------------

// A view node is its tree-node base (vtable, record, links) plus the lookup buffer, the view and
// the position with the lock bit; the records view's node adds its row hint in the last word.
static_assert(sizeof(void*) != 8 || sizeof(TMemRecViewVo) <= 48, "TMemRecViewVo grew");
static_assert(TRecordsListVo::MaxCount < (1 << 30), "positions must fit the 31-bit fields of the nodes");

TMemRecViewVo::TMemRecViewVo(TTreeListVo* AOwner) : TBaseTreeNodeVo(AOwner) { }

TMemoryTreeListVo* TMemRecViewVo::NodeOwner() const
{
    // Gives nullptr when the owner is missing or is another kind of tree list, so callers test the
    // result before using it.
    return qobject_cast<TMemoryTreeListVo*>(Owner());
}

// The root is recognised by having no parent of its own. A top-level node therefore answers
// nullptr here, although Parent() gives the root.
TMemRecViewVo* TMemRecViewVo::NodeParent() const
{
    TBaseTreeNodeVo* P = Parent();
    return P && P->Parent() ? AsView(P) : nullptr;
}

// Does nothing without an owning tree or when the host supplies no comparer for the text; the
// current order then stays.
void TMemRecViewVo::SortByFields(const QString& SortByStr)
{
    TMemoryTreeListVo* Tree = NodeOwner();
    if (!Tree)
        return;
    const TCompareTreeNodesFuncVo Compare = Tree->Host()->TreeNodeComparer(SortByStr);
    if (!Compare)
        return;
    SortData(Compare, nullptr, false);
    // The cached lists hold nodes in tree order, which the sort may just have changed.
    Tree->InvalidateLists();
}

// The tree hears of the change even while FLockUpdate is set, since its list of shown nodes would
// otherwise go stale. The lock holds back only the base class handling.
void TMemRecViewVo::ExpandedChanged()
{
    if (TMemoryTreeListVo* Tree = NodeOwner())
        Tree->ExpansionChanged(this);
    if (!FLockUpdate)
        TBaseTreeNodeVo::ExpandedChanged();
}

// --- Construction and settings ---------------------------------------------------------------------

TMemoryTreeListVo::TMemoryTreeListVo(IMemoryTreeListHostVo* Host, QObject* AOwner)
    : TTreeListVo(AOwner, &TreeNodeClass<TMemRecTreeNodeVo>), FHost(Host)
{
}

TMemoryTreeListVo::~TMemoryTreeListVo()
{
    // The nodes go here, while the maps of this class still exist. Once this body has ended, a
    // node being destroyed could no longer be looked up in them.
    Clear();
}

// Stores the columns and works out, for each reference column, the type its values must be
// converted to; varEmpty means no conversion. Keys and references already held in node entries are
// not read again here, which is left to RebuildTree or UpdateParent.
void TMemoryTreeListVo::SetKeyFields(const std::vector<int>& KeyFields, const std::vector<int>& RefParentFields)
{
    // RebuildTree passes these very members back in, so the assignments must tolerate assigning a
    // vector to itself, which std::vector does.
    FKeyFields = KeyFields;
    FRefParentFields = RefParentFields;
    FRefConversion.assign(FRefParentFields.size(), varEmpty);
    const TRecordsListVo* List = FHost->TreeRecordsList();
    const TMTDataStructVo* Struct = List ? List->DataStruct() : nullptr;
    if (!Struct)
        return;
    // A reference of another type than its key is read as the key's type, so that equal
    // values hash alike.
    for (std::size_t i = 0; i < FRefParentFields.size() && i < FKeyFields.size(); ++i) {
        // An index outside the structure leaves its column unconverted instead of failing.
        if (FKeyFields[i] < 0 || FKeyFields[i] >= Struct->Count() || FRefParentFields[i] < 0
            || FRefParentFields[i] >= Struct->Count())
            continue;
        const TVarType KeyType = Struct->DataFields(FKeyFields[i])->VarDataType();
        const TVarType RefType = Struct->DataFields(FRefParentFields[i])->VarDataType();
        // A variant column has no single type to convert to, so such pairs are left alone. With an
        // integer key and a floating-point reference, the reference column gets the integer type.
        if (KeyType != RefType && KeyType != varVariant && RefType != varVariant)
            FRefConversion[i] = KeyType;
    }
}

void TMemoryTreeListVo::Clear()
{
    // While this is set, NodeAttachChanged and NodeDestroying skip the maps. Nodes then need not
    // remove themselves one at a time, and the maps are emptied in one go below.
    FClearingAll = true;
    TTreeListVo::Clear();
    FClearingAll = false;
    FEntries.clear();
    FKeyHolders.clear();
    FWaitingForKey.clear();
    // These lists hold plain pointers to nodes that are now gone, so they are emptied at once and
    // not merely marked obsolete.
    FVisibleExpandedItems.clear();
    FVisibleItems.clear();
    FFlatListItems.clear();
    InvalidateLists();
}

// --- Keys and references -----------------------------------------------------------------------------

Variant TMemoryTreeListVo::ReadKey(const TMemoryRecordVo* Rec) const
{
    // Without key fields every key is Null. AddHolder registers no such key, so no node can be
    // found as a parent.
    if (FKeyFields.empty())
        return Variant::Null();
    return Rec->GetDataIndexValues(FKeyFields, dvvValueVo);
}

Variant TMemoryTreeListVo::ReadRef(const TMemoryRecordVo* Rec) const
{
    // A Null reference means the top level, so without reference fields the tree is a flat list.
    if (FRefParentFields.empty())
        return Variant::Null();
    return NormalizeRef(Rec->GetDataIndexValues(FRefParentFields, dvvValueVo));
}

// Brings a reference to the types of the key columns so that it can be found in FKeyHolders. A
// single value is treated as column 0, and element i of an array as column i.
Variant TMemoryTreeListVo::NormalizeRef(const Variant& Ref) const
{
    auto Convert = [this](const Variant& V, std::size_t Column) {
        if (Column >= FRefConversion.size() || FRefConversion[Column] == varEmpty || V.IsNullOrEmpty()
            || V.VarType() == FRefConversion[Column])
            return V;
        // Only a conversion that keeps the value (2.0 → 2, not 1.5 → 2) may make it match a
        // key; anything else stays as it is and matches no key.
        try {
            // The converted value is compared with the original, and a conversion that throws is
            // swallowed. Either failure leads to returning the value unchanged.
            Variant Converted = V.ConvertTo(FRefConversion[Column]);
            if (VarCompareValue(Converted, V) == vrEqual)
                return Converted;
        } catch (const Exception&) {
        }
        return V;
    };
    if (!Ref.IsArray())
        return Convert(Ref, 0);
    Variant Result = Ref;
    for (int i = 0; i < Ref.ArrayCount(); ++i)
        Result.SetArrayElement(Ref.ArrayLowBound() + i,
                               Convert(Ref.ArrayElement(Ref.ArrayLowBound() + i), std::size_t(i)));
    return Result;
}

// A null reference and a record that refers to itself both mean the top level: key 5 with
// reference 5 has no parent to look for.
bool TMemoryTreeListVo::RefersToParent(const Variant& Key, const Variant& Ref)
{
    return !IsNullValue(Ref) && !(Ref == Key);
}

// Finds the entry through the record the node carries and then checks that it belongs to this very
// node. It uses only base class data, so it also works while the node is being destroyed.
TMemoryTreeListVo::TNodeEntryVo* TMemoryTreeListVo::Entry(const TBaseTreeNodeVo* Node)
{
    if (!Node)
        return nullptr;
    auto It = FEntries.find(static_cast<const TMemoryRecordVo*>(Node->Data()));
    return It != FEntries.end() && It->second.Node == Node ? &It->second : nullptr;
}

const TMemoryTreeListVo::TNodeEntryVo* TMemoryTreeListVo::Entry(const TBaseTreeNodeVo* Node) const
{
    return const_cast<TMemoryTreeListVo*>(this)->Entry(Node);
}

// Several nodes may hold the same key, and the one earliest in the store wins: with key 7 at store
// positions 3 and 9, the node at 3 is returned. Except keeps a node from being found as its own
// parent.
TMemRecViewVo* TMemoryTreeListVo::Holder(const Variant& Key, const TMemRecViewVo* Except) const
{
    TMemRecViewVo* Best = nullptr;
    auto Range = FKeyHolders.equal_range(Key);
    // The map gives no store order among equal keys, so the whole range is compared.
    for (auto It = Range.first; It != Range.second; ++It) {
        TMemRecViewVo* Node = It->second;
        if (Node != Except && (!Best || Node->Rec()->Index() < Best->Rec()->Index()))
            Best = Node;
    }
    return Best;
}

// Answers the reference as last stored in the entry, which can differ from the record while a
// change is pending. A node without an entry gives Null.
Variant TMemoryTreeListVo::RefOf(const TMemRecViewVo* Node) const
{
    const TNodeEntryVo* E = Entry(Node);
    return E ? E->Ref : Variant::Null();
}

TMemRecViewVo* TMemoryTreeListVo::ParentFor(const TMemRecViewVo* Node) const
{
    const TNodeEntryVo* E = Entry(Node);
    return E ? ParentFor(*E) : GetRoot();
}

// The root stands for two cases: a record that refers to no parent, and one whose parent has no
// node yet. SetWaiting tells them apart by remembering the second kind.
TMemRecViewVo* TMemoryTreeListVo::ParentFor(const TNodeEntryVo& E) const
{
    if (!RefersToParent(E.Key, E.Ref))
        return GetRoot();
    TMemRecViewVo* H = Holder(E.Ref, E.Node);
    return H ? H : GetRoot();
}

void TMemoryTreeListVo::AddHolder(TMemRecViewVo* Node, const Variant& Key)
{
    // Null keys are left out, since a null reference means the top level and must not find a
    // holder.
    if (!IsNullValue(Key))
        FKeyHolders.emplace(Key, Node);
}

// Removes just the pair belonging to Node; others with an equal value stay. Value must be the one
// the pair was stored under, so callers erase before they overwrite a key or reference. A missing
// pair is ignored.
void TMemoryTreeListVo::EraseFrom(TNodesByValueVo& Map, const Variant& Value, const TBaseTreeNodeVo* Node)
{
    auto Range = Map.equal_range(Value);
    for (auto It = Range.first; It != Range.second; ++It)
        if (It->second == Node) {
            Map.erase(It);
            return;
        }
}

// Keeps E.Waiting and the pair in FWaitingForKey in step, with at most one pair for each entry.
// E.Ref must not change while the flag is set, because the pair is found again by that value.
void TMemoryTreeListVo::SetWaiting(TNodeEntryVo& E, bool Value)
{
    if (E.Waiting == Value)
        return;
    E.Waiting = Value;
    if (Value)
        FWaitingForKey.emplace(E.Ref, E.Node);
    else
        EraseFrom(FWaitingForKey, E.Ref, E.Node);
}

// Drops the node from the three maps without deleting it. A second call finds no entry and does
// nothing, which RecordRemoved relies on: it forgets the node first, and the node's destruction
// comes here again.
void TMemoryTreeListVo::ForgetNode(const TBaseTreeNodeVo* Node)
{
    TNodeEntryVo* E = Entry(Node);
    if (!E)
        return;
    SetWaiting(*E, false);
    EraseFrom(FKeyHolders, E->Key, Node);
    // Comes last, because the two steps above still read the key and reference from this entry.
    FEntries.erase(static_cast<const TMemoryRecordVo*>(Node->Data()));
}

std::vector<TMemRecViewVo*> TMemoryTreeListVo::WaitingFor(const Variant& Key) const
{
    std::vector<TMemRecViewVo*> Result;
    if (IsNullValue(Key))
        return Result;
    auto Range = FWaitingForKey.equal_range(Key);
    for (auto It = Range.first; It != Range.second; ++It)
        Result.push_back(It->second);
    // Equal values come out of the map in no useful order. Sorting by store position lets
    // AdoptWaiting attach them in the order siblings have without a sort order.
    std::sort(Result.begin(), Result.end(),
              [](TMemRecViewVo* A, TMemRecViewVo* B) { return A->Rec()->Index() < B->Rec()->Index(); });
    return Result;
}

// --- Placing nodes ------------------------------------------------------------------------------

int TMemoryTreeListVo::CompareSiblings(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2) const
{
    // With a sort order the host decides, using the parsed FOrderByList; otherwise the position in
    // the store does.
    if (!FSortOrder.isEmpty())
        return FHost->TreeCompareRecords(Rec1, Rec2, &FOrderByList);
    return Rec1->Index() < Rec2->Index() ? -1 : (Rec1->Index() > Rec2->Index() ? 1 : 0);
}

// Gives the place for Rec among the children of Parent, which must already be in CompareSiblings
// order. If Node is one of those children it is left out, and the result counts positions in the
// list without it.
int TMemoryTreeListVo::SiblingPosition(TMemRecViewVo* Parent, TMemoryRecordVo* Rec, const TMemRecViewVo* Node) const
{
    const auto& Items = Parent->Children();
    const int Skip = Node && Node->Parent() == Parent ? Node->Index() : -1;
    const int Count = int(Items.size()) - (Skip >= 0 ? 1 : 0);
    // Maps a position in the shortened list to the real one. With the node at index 2, positions 0
    // and 1 are unchanged and position 2 reads item 3.
    auto At = [&](int J) { return AsView(Items[std::size_t(Skip >= 0 && J >= Skip ? J + 1 : J)].get())->Rec(); };
    // Records mostly arrive in store order: try the end first.
    if (Count == 0 || CompareSiblings(At(Count - 1), Rec) < 0)
        return Count;
    // The last sibling is known not to come before Rec, so the answer is at most Count - 1. With
    // store positions 2, 5, 9 and a record at 6, Mid is 1, 5 is not greater, Lo becomes 2, and the
    // record goes before 9.
    int Lo = 0;
    int Hi = Count - 1;
    while (Lo < Hi) {
        const int Mid = (Lo + Hi) / 2;
        if (CompareSiblings(At(Mid), Rec) > 0)
            Hi = Mid;
        else
            Lo = Mid + 1;
    }
    return Lo;
}

// Moves Node to its sorted place under Parent. A move that would close a loop or exceed the depth
// limit sends the node to the top level and raises no error.
void TMemoryTreeListVo::PlaceNode(TMemRecViewVo* Node, TMemRecViewVo* Parent)
{
    if (!Parent)
        Parent = GetRoot();
    if (Parent != GetRoot()) {
        const bool Loop = Parent->IsDescendantOf(Node);
        // Depth is tested only when the node goes deeper than it is now. With a limit of 10, a
        // parent at level 8 and a subtree height of 2, the deepest node would be at 8 + 1 + 2 =
        // 11, so the top level is used.
        const bool TooDeep = !Loop && Parent->Level() + 1 > Node->Level()
                             && Parent->Level() + 1 + Node->SubtreeHeight() > MaxLevel();
        if (Loop || TooDeep)
            Parent = GetRoot();
    }
    const int Position = SiblingPosition(Parent, Node->Rec(), Node);
    const int Count = Parent->Count() - (Node->Parent() == Parent ? 1 : 0);
    // A node already in place is not touched, so nothing is detached and the lists stay valid.
    // UpdateParent must allow for this: no attach notice comes in that case.
    if (Node->Parent() == Parent && Node->Index() == Position)
        return;
    if (Position >= Count) {
        MoveTo(Node, Parent, true, naAddChildVo);
        return;
    }
    // Position leaves the node itself out, so it is turned back into a real index. With the node
    // at 1 and Position 2, the sibling to insert before is at index 3.
    const int Actual = Node->Parent() == Parent && Position >= Node->Index() ? Position + 1 : Position;
    MoveTo(Node, Parent->Children()[std::size_t(Actual)].get(), true, naInsertVo);
}

// Creates a node that is registered in the maps but not yet attached. The caller takes ownership:
// AddChild wraps it at once, while RebuildTree keeps it in the plan until BuildNodes attaches it.
TMemRecViewVo* TMemoryTreeListVo::CreateRecordNode(TMemoryRecordVo* Rec)
{
    // Key and reference are read before the node is made, so a read that throws leaves no node or
    // entry behind.
    Variant Key = ReadKey(Rec);
    Variant Ref = ReadRef(Rec);
    TMemRecViewVo* Node = AsView(CreateNode().release());
    Node->SetRec(Rec);
    Node->SetExpandedSilently(FDefaultNodeExpanded);
    Node->SetHasVisibleChildren(FDefaultNodeHasChildren);
    TNodeEntryVo& E = FEntries[Rec];
    E.Node = Node;
    E.Key = std::move(Key);
    E.Ref = std::move(Ref);
    AddHolder(Node, E.Key);
    return Node;
}

// A record has one node at most. If it already has one, that node is moved under Parent and Name
// is not applied.
TMemRecViewVo* TMemoryTreeListVo::AddChild(const QString& Name, TMemRecViewVo* Parent, TMemoryRecordVo* MemRecord)
{
    if (!Parent)
        Parent = GetRoot();
    // Checked before anything is created, so a level that is refused leaves the tree as it was.
    CheckLevel(Parent->Level() + 1, 0);
    if (TMemRecViewVo* Existing = GetNode(nullptr, MemRecord)) {
        PlaceNode(Existing, Parent);
        return Existing;
    }
    const int Position = SiblingPosition(Parent, MemRecord, nullptr);
    std::unique_ptr<TBaseTreeNodeVo> Node(CreateRecordNode(MemRecord));
    Node->SetText(Name);
    return AsView(AttachNode(std::move(Node), Parent, Position, true));
}

// Finds the parent through the record's reference and, with the full build check on, collects
// top-level nodes that were waiting for its key. Without that check, records added earlier stay at
// the top level even when their parent arrives.
TMemRecViewVo* TMemoryTreeListVo::AddChildAtKey(const QString& Name, TMemoryRecordVo* MemRecord)
{
    TNodeEntryVo Probe;
    Probe.Key = ReadKey(MemRecord);
    Probe.Ref = ReadRef(MemRecord);
    TMemRecViewVo* Parent = ParentFor(Probe);
    // AddChild would refuse this level, so the record goes to the top level.
    if (Parent->Level() + 1 > MaxLevel())
        Parent = GetRoot();
    TMemRecViewVo* Node = AddChild(Name, Parent, MemRecord);
    if (FFullBuildCheck)
        AdoptWaiting(Node, Probe.Key);
    return Node;
}

void TMemoryTreeListVo::AdoptWaiting(TMemRecViewVo* Node, const Variant& Key)
{
    // The nodes are chosen first and moved afterwards, because each move changes the waiting map
    // and the parent and child links that the tests below read.
    std::vector<TBaseTreeNodeVo*> Adopted;
    for (TMemRecViewVo* Waiting : WaitingFor(Key)) {
        // One that is an ancestor of Node, or would go too deep, stays where it is.
        if (Waiting == Node || Node->IsDescendantOf(Waiting)
            || Node->Level() + 1 + Waiting->SubtreeHeight() > MaxLevel())
            continue;
        Adopted.push_back(Waiting);
    }
    if (Adopted.empty())
        return;
    const bool HadChildren = Node->Count() > 0;
    // Waiting nodes are children of the root by definition, so all of them can be detached from
    // there in one call.
    for (auto& Child : DetachChildren(Root(), Adopted))
        AttachNode(std::move(Child), Node, -1, true);
    // The adopted nodes arrive in store order. A sort is needed only when they join existing
    // children or when a sort order is set.
    if (HadChildren || !FSortOrder.isEmpty())
        SortChildren(Node);
}

void TMemoryTreeListVo::SortChildren(TMemRecViewVo* Node)
{
    Node->SortData([this](TBaseTreeNodeVo* A, TBaseTreeNodeVo* B,
                          void*) { return CompareSiblings(AsView(A)->Rec(), AsView(B)->Rec()); },
                   nullptr, false);
    InvalidateLists();
}

// --- Looking up ---------------------------------------------------------------------------------

TMemRecViewVo* TMemoryTreeListVo::GetNode(TMemRecViewVo* StartNode, TMemoryRecordVo* MemRecord) const
{
    // The record leads straight to its node through the map. StartNode does not steer a search; it
    // only rejects a node found outside its subtree.
    auto It = FEntries.find(MemRecord);
    if (It == FEntries.end())
        return nullptr;
    TMemRecViewVo* Node = It->second.Node;
    if (StartNode && StartNode != GetRoot() && !Node->IsDescendantOf(StartNode))
        return nullptr;
    return Node;
}

// Walks the subtree and reads the values from the records, so any fields can be searched, at a
// cost that grows with the number of nodes. The first match in tree order wins; StartNode itself
// is not tested.
TMemRecViewVo* TMemoryTreeListVo::GetNodeAtValue(TMemRecViewVo* StartNode, const QString& FieldNames,
                                                 const Variant& Value) const
{
    const TRecordsListVo* List = FHost->TreeRecordsList();
    if (!List)
        return nullptr;
    const std::vector<int> Columns = List->DataStruct()->FieldsIndex(FieldNames);
    if (Columns.empty())
        return nullptr;
    return FindBelow(StartNode ? StartNode : GetRoot(), [&](TMemRecViewVo* Node) {
        return KeyValuesEqual(Node->Rec()->GetDataIndexValues(Columns, dvvValueVo), Value);
    });
}

// For the whole tree the holder map answers, and of duplicate keys the earliest in the store wins.
// Below a given StartNode it is the first match in tree order, and the root is returned when there
// is none.
TMemRecViewVo* TMemoryTreeListVo::GetParentNodeAtKey(TMemRecViewVo* StartNode, TMemoryRecordVo* MemRecord) const
{
    TNodeEntryVo Probe;
    // The record's own node, if it has one, is excluded so that it is not offered as its own
    // parent.
    Probe.Node = GetNode(nullptr, MemRecord);
    Probe.Key = ReadKey(MemRecord);
    Probe.Ref = ReadRef(MemRecord);
    if (!StartNode || StartNode == GetRoot() || !RefersToParent(Probe.Key, Probe.Ref))
        return ParentFor(Probe);
    TMemRecViewVo* Found = FindBelow(StartNode, [&](TMemRecViewVo* Node) {
        const TNodeEntryVo* E = Entry(Node);
        return Node != Probe.Node && E && E->Key == Probe.Ref;
    });
    return Found ? Found : GetRoot();
}

// Unlike ParentFor, this answers nullptr and not the root when the reference is null or no node
// holds the key, so a caller can tell that nothing was found.
TMemRecViewVo* TMemoryTreeListVo::GetParentNodeForRefValue(const Variant& RefValue) const
{
    const Variant Ref = NormalizeRef(RefValue);
    return IsNullValue(Ref) ? nullptr : Holder(Ref);
}

// Collects nodes by their stored reference and not by where they hang, so a node still at the top
// level is included. Matches are appended in tree order and ChildList is not cleared first.
void TMemoryTreeListVo::GetChildNodesForKey(TMemRecViewVo* StartNode, std::vector<TMemRecViewVo*>& ChildList,
                                            TMemoryRecordVo* MemRecord) const
{
    const Variant Key = ReadKey(MemRecord);
    if (IsNullValue(Key))
        return;
    FindBelow(StartNode ? StartNode : GetRoot(), [&](TMemRecViewVo* Node) {
        const TNodeEntryVo* E = Entry(Node);
        if (E && E->Ref == Key && RefersToParent(E->Key, E->Ref))
            ChildList.push_back(Node);
        // Never stops the walk, so all matches are collected.
        return false;
    });
}

// --- Checks before a change ------------------------------------------------------------------------

// How the tree would look around one record after its pending add or change: walks the future
// ancestors of a node without changing anything.
class TMemoryTreeListVo::TPlacementCheckVo
{
public:
    // The record already carries its pending values, while the tree's entry still holds the old
    // key; comparing the two shows whether the key changes. An unassigned NewRef means the
    // record's own reference is used.
    TPlacementCheckVo(const TMemoryTreeListVo& Tree, TMemoryRecordVo* Rec, const Variant& NewRef)
        : FTree(Tree), FNode(Tree.GetNode(nullptr, Rec))
    {
        FKey = Tree.ReadKey(Rec);
        FRef = NewRef.IsEmpty() ? Tree.ReadRef(Rec) : Tree.NormalizeRef(NewRef);
        const TNodeEntryVo* E = Tree.Entry(FNode);
        FRekeyed = E && !(E->Key == FKey);
        // A new key collects the top-level nodes waiting for it.
        FAdopting = Tree.FFullBuildCheck && (!FNode || FRekeyed) && !IsNullValue(FKey);
    }

    //! The record's future parent, nullptr for the top level.
    TMemRecViewVo* Parent() const
    {
        if (!RefersToParent(FKey, FRef))
            return nullptr;
        // The record's node is excluded because it is still registered under its old key.
        return FTree.Holder(FRef, FNode);
    }

    //! Level Start will have, or -1 when the walk up from it meets the record.
    int FutureLevel(TMemRecViewVo* Start) const
    {
        // A walk with more steps than there are nodes must be repeating itself, so it is ended and
        // counted as a loop.
        const std::size_t Limit = FTree.FEntries.size() + 1;
        int Level = 0;
        for (TMemRecViewVo* X = Start; X && X != FTree.GetRoot(); X = FutureParent(X)) {
            // A node the record would adopt will hang below the record, so meeting one on the way
            // up closes a loop just as meeting the record does.
            if (X == FNode || IsAdopted(X) || std::size_t(Level) > Limit)
                return -1;
            ++Level;
        }
        // The root is level 0. For a Start directly below a top-level node, the walk counts two
        // steps and answers 2, so the record itself would be at level 3.
        return Level;
    }

    //! Height of the subtree the record will carry (0 for a leaf).
    int FutureHeight() const
    {
        // Children that would leave because of a new key are not counted, while nodes waiting for
        // that key are. A kept child that has children of its own but no grandchildren gives 1 + 1
        // = 2.
        int Height = 0;
        if (FNode)
            for (const auto& Child : FNode->Children())
                if (!FRekeyed || FTree.RefOf(AsView(Child.get())) == FKey)
                    Height = std::max(Height, Child->SubtreeHeight() + 1);
        if (FAdopting)
            for (TMemRecViewVo* W : FTree.WaitingFor(FKey))
                if (W != FNode)
                    Height = std::max(Height, W->SubtreeHeight() + 1);
        return Height;
    }

    //! Current level of the record's node (0 for a new record).
    int CurrentLevel() const { return FNode ? FNode->Level() : 0; }
    bool Adopting() const { return FAdopting; }

private:
    //! A waiting top-level node that the record's new key would adopt.
    bool IsAdopted(TMemRecViewVo* X) const
    {
        // Adoption takes nodes only from the top level, so a node further down cannot be affected
        // by it.
        if (!FAdopting || X == FNode || X->Parent() != FTree.GetRoot())
            return false;
        const TNodeEntryVo* E = FTree.Entry(X);
        return E && E->Waiting && E->Ref == FKey;
    }

    // Follows the present links except for children of a record whose key is changing, which may
    // end up elsewhere.
    TMemRecViewVo* FutureParent(TMemRecViewVo* X) const
    {
        TMemRecViewVo* P = AsView(X->Parent());
        if (FNode && P == FNode && FRekeyed) {
            // A child whose reference no longer matches goes to another holder or the top.
            const Variant Ref = FTree.RefOf(X);
            if (!(Ref == FKey)) {
                TMemRecViewVo* H = IsNullValue(Ref) ? nullptr : FTree.Holder(Ref, FNode);
                return H ? H : FTree.GetRoot();
            }
        }
        return P;
    }

    // The tree is held by reference and must not change while the check is in use, since its maps
    // are read at each step.
    const TMemoryTreeListVo& FTree;
    TMemRecViewVo* FNode;
    Variant FKey;
    Variant FRef;
    bool FRekeyed = false;
    bool FAdopting = false;
};

// Only answers the question: it neither raises nor changes the tree. Pass an unassigned
// NewRefValue to test the reference the record already has.
bool TMemoryTreeListVo::CheckReferenceLoop(TMemoryRecordVo* MemRecord, const Variant& NewRefValue)
{
    const TPlacementCheckVo Check(*this, MemRecord, NewRefValue);
    TMemRecViewVo* Parent = Check.Parent();
    return Parent && Check.FutureLevel(Parent) < 0;
}

// Runs while a change is still pending, so raising here comes before this tree has altered a node.
void TMemoryTreeListVo::CheckRecordPlacement(TMemoryRecordVo* Rec)
{
    const TPlacementCheckVo Check(*this, Rec, Variant());
    TMemRecViewVo* Parent = Check.Parent();
    // Level 0 stands for the top level, and a negative level from the walk means a loop.
    const int ParentLevel = Parent ? Check.FutureLevel(Parent) : 0;
    if (ParentLevel < 0)
        RaiseReferenceLoop();
    // The subtree's height matters only when the record goes deeper than it is, or adopts.
    if (ParentLevel + 1 > Check.CurrentLevel() || Check.Adopting())
        CheckLevel(ParentLevel + 1, Check.FutureHeight());
}

// --- Following the store -------------------------------------------------------------------------

void TMemoryTreeListVo::DataEvent(TMemoryRecordVo* MemRec, int, TRecordsListNotification Code)
{
    // The adding and changing notices only check and may raise; the notices that follow a finished
    // change move the nodes.
    switch (Code) {
    case rlnRecAddingVo: CheckRecordPlacement(MemRec); break;
    case rlnRecChangingVo:
        // A record without a node (marked deleted) is placed again when it comes back.
        if (GetNode(nullptr, MemRec))
            CheckRecordPlacement(MemRec);
        break;
    case rlnRecAddedVo: RecordAdded(MemRec); break;
    case rlnRecChangedVo: RecordChanged(MemRec); break;
    case rlnRecDeletedVo:
    case rlnRecMarkedForDelVo: RecordRemoved(MemRec); break;
    case rlnListChangedVo: RebuildTree(); break;
    default: break;
    }
}

void TMemoryTreeListVo::RecordMoved(TMemoryRecordVo* MemRec, int, int)
{
    // Siblings follow the store order, under a sort order among equal keys: the moved record's
    // place among them may change (the others keep theirs relative to each other).
    if (TMemRecViewVo* Node = GetNode(nullptr, MemRec))
        PlaceNode(Node, AsView(Node->Parent()));
}

// Repeating the call for a record that has a node changes nothing. Node states are updated after
// placing, because a node's visibility depends on the children it may just have adopted.
TMemRecViewVo* TMemoryTreeListVo::RecordAdded(TMemoryRecordVo* Rec)
{
    if (TMemRecViewVo* Existing = GetNode(nullptr, Rec))
        return Existing;
    TMemRecViewVo* Node = AddChildAtKey(QString(), Rec);
    UpdateTouchedStates({Node});
    return Node;
}

// A record that has its node is placed anew from its current key and reference.
void TMemoryTreeListVo::RecordChanged(TMemoryRecordVo* Rec)
{
    if (!GetNode(nullptr, Rec)) {
        // A record brought back from deletion gets its node again.
        if (Rec->Attached() && Rec->UpdateStatus() != usDeleted)
            RecordAdded(Rec);
        return;
    }
    UpdateParent(GetNode(nullptr, Rec));
}

// Re-reads key and reference, moves the node and settles the nodes affected by a changed key. When
// key 5 becomes 8, children that refer to 5 go to another holder of 5 or to the top, and top-level
// nodes waiting for 8 come in.
TMemRecViewVo* TMemoryTreeListVo::UpdateParent(TMemRecViewVo* Node)
{
    TNodeEntryVo* E = Entry(Node);
    if (!E)
        return nullptr;
    const Variant Key = ReadKey(Node->Rec());
    const bool Rekeyed = !(E->Key == Key);
    if (Rekeyed) {
        // The old pair is removed before the entry's key is overwritten, as it can only be found
        // under the old value.
        EraseFrom(FKeyHolders, E->Key, Node);
        E->Key = Key;
        AddHolder(Node, Key);
    }
    // The waiting pair is stored under the old reference, so it must go before that reference is
    // replaced.
    SetWaiting(*E, false);
    E->Ref = ReadRef(Node->Rec());

    std::vector<TMemRecViewVo*> Touched;
    // Remembered before the move: a parent that loses a visible child may have to become hidden.
    TMemRecViewVo* OldParent = AsView(Node->Parent());
    PlaceNode(Node, ParentFor(*E));
    if (Node->Parent() != OldParent)
        Touched.push_back(OldParent);
    if (Rekeyed) {
        // Children referring to the old key leave; nodes waiting for the new one arrive.
        std::vector<TMemRecViewVo*> Leaving;
        // Collected first, since PlaceNode changes the child list being walked here.
        for (const auto& Child : Node->Children())
            if (!(RefOf(AsView(Child.get())) == Key))
                Leaving.push_back(AsView(Child.get()));
        for (TMemRecViewVo* Child : Leaving) {
            PlaceNode(Child, ParentFor(Child));
            Touched.push_back(Child);
        }
        if (FFullBuildCheck)
            AdoptWaiting(Node, Key);
    }
    // Set explicitly because PlaceNode may have left the node where it was, in which case no
    // attach notice refreshed the flag that was cleared above.
    if (TNodeEntryVo* Again = Entry(Node))
        SetWaiting(*Again, Node->Parent() == Root() && RefersToParent(Again->Key, Again->Ref));
    Touched.push_back(Node);
    UpdateTouchedStates(Touched);
    return Node->NodeParent() ? Node->NodeParent() : GetRoot();
}

// Takes the node out and leaves its children in the tree. The order matters: collect the children,
// forget the node, move the children, and only then delete it.
void TMemoryTreeListVo::RecordRemoved(TMemoryRecordVo* Rec)
{
    TMemRecViewVo* Node = GetNode(nullptr, Rec);
    if (!Node)
        return;
    TMemRecViewVo* OldParent = AsView(Node->Parent());
    std::vector<TMemRecViewVo*> Children;
    for (const auto& Child : Node->Children())
        Children.push_back(AsView(Child.get()));
    // The children keep their subtrees and go where their references now lead.
    ForgetNode(Node);
    // With the node forgotten, the lookup cannot lead the children back to it. They must be out
    // before the deletion below, which would take them along.
    for (TMemRecViewVo* Child : Children)
        PlaceNode(Child, ParentFor(Child));
    DeleteNode(Node, true);
    Children.push_back(OldParent);
    UpdateTouchedStates(Children);
}

// --- Node states -----------------------------------------------------------------------------------

bool TMemoryTreeListVo::SetNodeVisible(TMemRecViewVo* Node, bool Value)
{
    // The lists are invalidated only by a real change, so refreshing states that already hold
    // costs no rebuild of the lists.
    if (Node->Visible() == Value)
        return false;
    Node->SetVisible(Value);
    InvalidateLists();
    return true;
}

// A node is visible when its record passes the filter or when it has a visible child, so the path
// down to a match stays visible.
void TMemoryTreeListVo::UpdateNodeState(TMemRecViewVo* Node, bool IsUpdateParent)
{
    while (Node && Node != GetRoot() && Node->Parent()) {
        const bool Visible = Node->VisibleCount() > 0 || FHost->TreeRecordInFilter(Node->Rec());
        SetNodeVisible(Node, Visible);
        TMemRecViewVo* Parent = AsView(Node->Parent());
        // Climbing stops once parent and child agree. A visible child under a visible parent, or a
        // hidden one under a hidden parent, gives no reason to change the parent.
        if (!IsUpdateParent || Parent == GetRoot() || Parent->Visible() == Node->Visible())
            return;
        Node = Parent;
    }
}

// Recomputes everything below Parent but not Parent itself; a null Parent means the whole tree.
void TMemoryTreeListVo::UpdateNodesState(TMemRecViewVo* Parent)
{
    if (!Parent)
        Parent = GetRoot();
    // Post-order: a node's state depends on its children's.
    std::vector<std::pair<TMemRecViewVo*, bool>> Stack;
    for (const auto& Child : Parent->Children())
        Stack.emplace_back(AsView(Child.get()), false);
    while (!Stack.empty()) {
        // Taken as a copy, because the pop and the pushes below would invalidate a reference into
        // the vector.
        auto [Node, ChildrenDone] = Stack.back();
        if (ChildrenDone || Node->Children().empty()) {
            Stack.pop_back();
            UpdateNodeState(Node, false);
            continue;
        }
        // Marked before the children are pushed, while the node is still the last element. It
        // comes up again, and is then updated, after its whole subtree is done.
        Stack.back().second = true;
        for (const auto& Child : Node->Children())
            Stack.emplace_back(AsView(Child.get()), false);
    }
}

// Leaves Node itself unchanged.
void TMemoryTreeListVo::MakeDescendantsVisible(TMemRecViewVo* Node)
{
    FindBelow(Node, [this](TMemRecViewVo* D) {
        SetNodeVisible(D, true);
        return false;
    });
}

// Expects states fresh from UpdateNodesState. If a node matches the filter and none of its
// children is visible, all its descendants are shown; if a child B is visible and its sibling C is
// not, C stays hidden and the walk goes on into B.
void TMemoryTreeListVo::ApplyParentVisibleWalk(TMemRecViewVo* Top)
{
    std::vector<TMemRecViewVo*> Stack;
    if (Top == GetRoot()) {
        for (const auto& Child : Top->Children())
            Stack.push_back(AsView(Child.get()));
    } else {
        Stack.push_back(Top);
    }
    while (!Stack.empty()) {
        TMemRecViewVo* Node = Stack.back();
        Stack.pop_back();
        // A hidden node has no visible child at this point, so its branch holds nothing to extend.
        if (!Node->Visible())
            continue;
        if (Node->VisibleCount() == 0) {
            MakeDescendantsVisible(Node);
            continue;
        }
        for (const auto& Child : Node->Children())
            Stack.push_back(AsView(Child.get()));
    }
}

void TMemoryTreeListVo::RefreshSubtreeStates(TMemRecViewVo* Top)
{
    // The order is fixed: descendants first, then Top, whose state depends on them, then the walk
    // that reads both.
    UpdateNodesState(Top);
    UpdateNodeState(Top, false);
    if (!FFilterNodeIfParentVisible)
        ApplyParentVisibleWalk(Top);
}

// Brings visibility up to date after nodes have moved. The list may hold the root, repeated nodes
// and several nodes of one branch.
void TMemoryTreeListVo::UpdateTouchedStates(const std::vector<TMemRecViewVo*>& Touched)
{
    if (FFilterNodeIfParentVisible) {
        // Each node is judged afresh, and the change is carried upward only as far as it makes a
        // difference.
        for (TMemRecViewVo* Node : Touched)
            UpdateNodeState(Node, true);
        return;
    }
    // Showing a matching node's descendants depends on the whole branch: redo each affected
    // top-level subtree.
    std::vector<TMemRecViewVo*> Tops;
    for (TMemRecViewVo* Node : Touched) {
        if (!Node || Node == GetRoot() || !Node->Parent())
            continue;
        TMemRecViewVo* Top = Node;
        while (Top->Parent() != GetRoot())
            Top = AsView(Top->Parent());
        // Several touched nodes can share one top-level ancestor, whose subtree is then redone
        // only once.
        if (std::find(Tops.begin(), Tops.end(), Top) == Tops.end())
            Tops.push_back(Top);
    }
    for (TMemRecViewVo* Top : Tops)
        RefreshSubtreeStates(Top);
}

void TMemoryTreeListVo::RefreshFilteredRecsTreeList()
{
    UpdateNodesState(GetRoot());
    if (!FFilterNodeIfParentVisible)
        ApplyParentVisibleWalk(GetRoot());
}

// True only when the node is visible and every ancestor below the root is both visible and
// expanded. A chain that ends without reaching the root, as in a detached branch, gives false.
bool TMemoryTreeListVo::IsShown(const TMemRecViewVo* Node) const
{
    if (!Node->Visible() || !Node->Parent())
        return false;
    for (const TBaseTreeNodeVo* P = Node->Parent(); P != Root(); P = P->Parent())
        if (!P || !P->Visible() || !P->Expanded())
            return false;
    return true;
}

// Expanding or collapsing changes the list of shown nodes only for a shown node that has children.
// When a list is already obsolete nothing more needs marking.
void TMemoryTreeListVo::ExpansionChanged(TMemRecViewVo* Node)
{
    if (!FShownItemsObsolete && !FVisibleItemsObsolete && Node->Count() > 0 && IsShown(Node))
        FShownItemsObsolete = true;
}

// Keeps the waiting flag in step with every attach and detach: a node waits while it hangs
// directly below the root although its reference names a parent. During a clear or a build only
// the lists are invalidated, as Clear and BuildNodes handle the maps themselves.
void TMemoryTreeListVo::NodeAttachChanged(TBaseTreeNodeVo* Node, bool Attached)
{
    InvalidateLists();
    if (FClearingAll || FBuilding)
        return;
    TNodeEntryVo* E = Entry(Node);
    if (!E)
        return;
    SetWaiting(*E, Attached && Node->Parent() == Root() && RefersToParent(E->Key, E->Ref));
}

void TMemoryTreeListVo::NodeDestroying(TBaseTreeNodeVo* Node)
{
    // A node without data, such as the root, has no entry to remove.
    if (FClearingAll || !Node->Data())
        return;
    InvalidateLists();
    // Called from the base destructor: the node is no longer a TMemRecViewVo.
    ForgetNode(Node);
}

// --- Rebuilding ----------------------------------------------------------------------------------

struct TMemoryTreeListVo::TBuildPlanVo
{
    // Records, Nodes, Entries, Parent and Level run in parallel; an index into them is a plan
    // position, which follows the store order.
    std::vector<TMemoryRecordVo*> Records;
    // Plain pointers, owned by the plan until BuildNodes attaches them. If planning fails,
    // RebuildTree deletes them.
    std::vector<TMemRecViewVo*> Nodes;
    // Points into FEntries, so no entry may be erased while the plan is in use.
    std::vector<TNodeEntryVo*> Entries;
    //! Plan position of each record's parent, -1 for the top level.
    std::vector<int> Parent;
    std::vector<int> Level;
    //! Plan positions in the order the nodes are attached (parents before children).
    std::vector<int> Order;
};

// Resolves each reference to a plan position. It needs all nodes created and registered, because
// Holder searches the complete set of keys.
void TMemoryTreeListVo::PlanParents(TBuildPlanVo& Plan) const
{
    const int N = int(Plan.Records.size());
    Plan.Parent.assign(std::size_t(N), -1);
    // The flat-list position is free until the lists are built: it holds the plan position.
    for (int i = 0; i < N; ++i)
        Plan.Nodes[std::size_t(i)]->FInSortedListIndex = i;
    for (int i = 0; i < N; ++i) {
        const TNodeEntryVo& E = *Plan.Entries[std::size_t(i)];
        if (!RefersToParent(E.Key, E.Ref))
            continue;
        // A parent that is not found leaves -1, which places the record at the top level.
        const TMemRecViewVo* H = Holder(E.Ref, E.Node);
        // Without the full check a record finds only parents that came before it.
        if (H && (FFullBuildCheck || H->Rec()->Index() < Plan.Records[std::size_t(i)]->Index()))
            Plan.Parent[std::size_t(i)] = H->FInSortedListIndex;
    }
}

// Fills Order and Level by descending from the top-level records, then finds the records left
// over, breaks their loops and descends from each cut.
void TMemoryTreeListVo::CutLoops(TBuildPlanVo& Plan) const
{
    const int N = int(Plan.Records.size());
    // Children lists in store order (counting sort by parent).
    std::vector<int> First(std::size_t(N) + 2, 0);
    for (int i = 0; i < N; ++i)
        ++First[std::size_t(Plan.Parent[std::size_t(i)] + 2)];
    // After summing, the children of P lie from First[P + 1] up to First[P + 2]. For parents {-1,
    // 0, 0} the counts 0, 1, 2, 0, 0 become 0, 1, 3, 3, 3, so slot 0 holds the top-level record
    // and slots 1 and 2 the children of record 0.
    for (std::size_t i = 1; i < First.size(); ++i)
        First[i] += First[i - 1];
    std::vector<int> Children(static_cast<std::size_t>(N), 0);
    // A running write position for each parent; First itself must stay as it is for ChildrenOf.
    std::vector<int> Fill(First.begin(), First.end() - 1);
    for (int i = 0; i < N; ++i)
        Children[std::size_t(Fill[std::size_t(Plan.Parent[std::size_t(i)] + 1)]++)] = i;
    auto ChildrenOf = [&](int P, auto&& Visit) {
        for (int k = First[std::size_t(P + 1)]; k < First[std::size_t(P + 2)]; ++k)
            Visit(Children[std::size_t(k)]);
    };

    Plan.Level.assign(std::size_t(N), 0);
    Plan.Order.clear();
    Plan.Order.reserve(std::size_t(N));
    std::vector<int> Stack;
    auto Descend = [&](int Start, int StartLevel) {
        Stack.push_back(Start);
        Plan.Level[std::size_t(Start)] = StartLevel;
        while (!Stack.empty()) {
            const int P = Stack.back();
            Stack.pop_back();
            Plan.Order.push_back(P);
            // Ends the build for a branch that is too deep, while nothing is attached yet and
            // RebuildTree can still discard the plan.
            if (Plan.Level[std::size_t(P)] > MaxLevel())
                CheckLevel(Plan.Level[std::size_t(P)], 0);
            const std::size_t Mark = Stack.size();
            ChildrenOf(P, [&](int C) {
                // The child table dates from before any cut. This test skips a record that has
                // been cut from its parent; without it the descent would run round the loop
                // without end.
                if (Plan.Parent[std::size_t(C)] == P) {
                    Plan.Level[std::size_t(C)] = Plan.Level[std::size_t(P)] + 1;
                    Stack.push_back(C);
                }
            });
            // The children were pushed in store order and are turned round, so that the earliest
            // is popped first.
            std::reverse(Stack.begin() + std::ptrdiff_t(Mark), Stack.end());
        }
    };
    ChildrenOf(-1, [&](int C) { Descend(C, 1); });

    // Whatever was not reached hangs on a loop: cut each loop at its earliest record.
    // (An unreached node's parent chain stays among unreached nodes, so it must close a loop.)
    std::vector<int> Seen(std::size_t(N), 0);
    // Seen holds 0 for a record not yet reached, -1 for one placed in Order, and i + 1 for one met
    // on the climb that began at i.
    for (int i : Plan.Order)
        Seen[std::size_t(i)] = -1;
    for (int i = 0; i < N; ++i) {
        if (Seen[std::size_t(i)] != 0)
            continue;
        int X = i;
        while (X >= 0 && Seen[std::size_t(X)] == 0) {
            Seen[std::size_t(X)] = i + 1;
            X = Plan.Parent[std::size_t(X)];
        }
        int Cut = i;
        // Meeting this climb's own mark means X lies on the loop, though i may only hang on it.
        // With the parents of 0, 1 and 2 being 2, 2 and 1, the climb from 0 goes 2, 1, 2; the loop
        // is {2, 1}, the cut falls on 1, and the order becomes 1, 2, 0.
        if (X >= 0 && Seen[std::size_t(X)] == i + 1) {
            Cut = X;
            for (int Y = Plan.Parent[std::size_t(X)]; Y != X; Y = Plan.Parent[std::size_t(Y)])
                Cut = std::min(Cut, Y);
        }
        Plan.Parent[std::size_t(Cut)] = -1;
        const std::size_t Before = Plan.Order.size();
        Descend(Cut, 1);
        // Everything that hung on the loop has now been placed, so later rounds pass over it.
        for (std::size_t k = Before; k < Plan.Order.size(); ++k)
            Seen[std::size_t(Plan.Order[k])] = -1;
    }
}

void TMemoryTreeListVo::BuildNodes(TBuildPlanVo& Plan)
{
    // Attach bookkeeping is done here from the plan, not per node through the maps.
    FBuilding = true;
    // Parents come before their children in Order, so the node to attach to is already in the
    // tree.
    for (int i : Plan.Order) {
        const int P = Plan.Parent[std::size_t(i)];
        TBaseTreeNodeVo* Parent = P < 0 ? Root() : Plan.Nodes[std::size_t(P)];
        // Ownership passes from the plan to the tree. Siblings are appended in plan order, which
        // is the store order.
        AttachNode(std::unique_ptr<TBaseTreeNodeVo>(Plan.Nodes[std::size_t(i)]), Parent, -1, true);
        TNodeEntryVo& E = *Plan.Entries[std::size_t(i)];
        // Covers references without a holder as well as those cut from a loop, so these nodes can
        // still be adopted later.
        if (P < 0 && RefersToParent(E.Key, E.Ref))
            SetWaiting(E, true);
    }
    FBuilding = false;
}

// Builds the tree anew in stages: create the nodes, plan parents, cut loops, attach, sort, then
// set visibility. All stages that reject the data come before the first node is attached.
void TMemoryTreeListVo::RebuildTree()
{
    Clear();
    TRecordsListVo* List = FHost->TreeRecordsList();
    if (!List)
        return;
    // The conversions depend on the store's structure, which may have changed since the key fields
    // were set.
    SetKeyFields(FKeyFields, FRefParentFields);
    TBuildPlanVo Plan;
    Plan.Records.reserve(std::size_t(List->Count()));
    for (int i = 0; i < List->Count(); ++i)
        if (List->Rec(i)->UpdateStatus() != usDeleted)
            Plan.Records.push_back(List->Rec(i));
    FEntries.reserve(Plan.Records.size());
    try {
        for (TMemoryRecordVo* Rec : Plan.Records) {
            Plan.Nodes.push_back(CreateRecordNode(Rec));
            // The node and its entry are stored at the same index, on which the later stages rely.
            Plan.Entries.push_back(&FEntries[Rec]);
        }
        PlanParents(Plan);
        CutLoops(Plan);
    } catch (...) {
        // Nothing of the half-made tree stays.
        FEntries.clear();
        FKeyHolders.clear();
        // Keeps the node destructors out of the bookkeeping while the unattached nodes are
        // deleted.
        FClearingAll = true;
        for (TMemRecViewVo* Node : Plan.Nodes)
            delete Node;
        FClearingAll = false;
        throw;
    }
    BuildNodes(Plan);
    // Nodes were attached in store order, which is already right when no sort order is set.
    if (!FSortOrder.isEmpty())
        Resort();
    RefreshFilteredRecsTreeList();
    InvalidateLists();
}

// --- Lists ---------------------------------------------------------------------------------------

void TMemoryTreeListVo::EnsureLists()
{
    // FVisibleItemsObsolete calls for rebuilding all three lists. Otherwise at most the shown
    // nodes are out of date, as after an expansion, and the cheaper path is enough.
    if (!FVisibleItemsObsolete) {
        EnsureShownItems();
        return;
    }
    FFlatListItems.clear();
    FVisibleItems.clear();
    FVisibleExpandedItems.clear();
    // A new generation makes the shown index of every node outdated at once, without visiting the
    // nodes that drop out of the list.
    ++FShownGeneration;
    // One pre-order walk: every node is flat; visible chains are accountable; visible chains
    // under expanded ancestors are shown.
    struct TStepVo
    {
        TMemRecViewVo* Node;
        bool ChainVisible;
        bool ChainShown;
    };
    std::vector<TStepVo> Stack;
    auto PushChildren = [&Stack](TBaseTreeNodeVo* Node, bool Visible, bool Shown) {
        const auto& Items = Node->Children();
        for (auto It = Items.rbegin(); It != Items.rend(); ++It)
            Stack.push_back({AsView(It->get()), Visible, Shown});
    };
    PushChildren(Root(), true, true);
    while (!Stack.empty()) {
        const TStepVo Step = Stack.back();
        Stack.pop_back();
        TMemRecViewVo* Node = Step.Node;
        Node->FInSortedListIndex = int(FFlatListItems.size());
        FFlatListItems.push_back(Node);
        // Expansion plays no part here. With A visible but collapsed and a visible child B, both
        // are accountable but only A is shown.
        const bool Visible = Step.ChainVisible && Node->Visible();
        const bool Shown = Step.ChainShown && Node->Visible();
        if (Visible)
            FVisibleItems.push_back(Node);
        if (Shown) {
            AsTreeNode(Node)->FShownIndex = int(FVisibleExpandedItems.size());
            AsTreeNode(Node)->FShownGeneration = FShownGeneration;
            FVisibleExpandedItems.push_back(Node);
        }
        // A node's own expansion matters to its children only, so it joins the condition here and
        // not in the node's own step.
        PushChildren(Node, Visible, Shown && Node->Expanded());
    }
    FVisibleItemsObsolete = false;
    FShownItemsObsolete = false;
}

void TMemoryTreeListVo::EnsureShownItems()
{
    // EnsureLists calls this method only when its own flag is clear, so the two cannot call each
    // other endlessly.
    if (FVisibleItemsObsolete) {
        EnsureLists();
        return;
    }
    if (!FShownItemsObsolete)
        return;
    FVisibleExpandedItems.clear();
    ++FShownGeneration;
    // Only shown nodes are visited, so the other two lists and the flat positions stay as they
    // are.
    for (TBaseTreeNodeVo* Node = GetFirstVisible(); Node; Node = GetNextVisible(Node, true)) {
        TMemRecTreeNodeVo* View = AsTreeNode(AsView(Node));
        View->FShownIndex = int(FVisibleExpandedItems.size());
        View->FShownGeneration = FShownGeneration;
        FVisibleExpandedItems.push_back(View);
    }
    FShownItemsObsolete = false;
}

TMemRecViewVo* TMemoryTreeListVo::GetVisibleExpandedItem(int Index)
{
    EnsureShownItems();
    return Index >= 0 && Index < int(FVisibleExpandedItems.size()) ? FVisibleExpandedItems[std::size_t(Index)]
                                                                   : nullptr;
}

int TMemoryTreeListVo::GetVisibleExpandedCount()
{
    EnsureShownItems();
    return int(FVisibleExpandedItems.size());
}

// Constant time once the list is current: the node carries its own position. A null node, one of
// another tree or one not shown gives -1.
int TMemoryTreeListVo::IndexOfVisibleExpandedNode(TMemRecViewVo* Node)
{
    EnsureShownItems();
    const TMemRecTreeNodeVo* TreeNode = Node && Node->Owner() == this ? AsTreeNode(Node) : nullptr;
    // A position written for an earlier list may still be in the node; the generation tells
    // whether it belongs to the present one.
    return TreeNode && TreeNode->FShownGeneration == FShownGeneration ? TreeNode->FShownIndex : -1;
}

TMemRecViewVo* TMemoryTreeListVo::GetAccountableItem(int Index)
{
    EnsureLists();
    return Index >= 0 && Index < int(FVisibleItems.size()) ? FVisibleItems[std::size_t(Index)] : nullptr;
}

int TMemoryTreeListVo::GetAccountableCount()
{
    EnsureLists();
    return int(FVisibleItems.size());
}

TMemRecViewVo* TMemoryTreeListVo::GetFlatListItem(int Index)
{
    EnsureLists();
    return Index >= 0 && Index < int(FFlatListItems.size()) ? FFlatListItems[std::size_t(Index)] : nullptr;
}

int TMemoryTreeListVo::GetFlatListCount()
{
    EnsureLists();
    return int(FFlatListItems.size());
}

// --- Navigation ------------------------------------------------------------------------------------

TMemRecViewVo* TMemoryTreeListVo::GetNextVisibleSibling(TMemRecViewVo* Node) const
{
    if (!Node || !Node->Parent())
        return nullptr;
    TBaseTreeNodeVo* Parent = Node->Parent();
    // A visible node knows its place among the visible siblings. A hidden one has no such place,
    // so the loop below searches from its index among all siblings.
    if (Node->Visible())
        return AsView(Parent->VisibleItems(Node->VisibleIndex() + 1));
    for (int i = Node->Index() + 1; i < Parent->Count(); ++i)
        if (Parent->Children()[std::size_t(i)]->Visible())
            return AsView(Parent->Children()[std::size_t(i)].get());
    return nullptr;
}

// The mirror of GetNextVisibleSibling, searching towards the first sibling.
TMemRecViewVo* TMemoryTreeListVo::GetPriorVisibleSibling(TMemRecViewVo* Node) const
{
    if (!Node || !Node->Parent())
        return nullptr;
    TBaseTreeNodeVo* Parent = Node->Parent();
    if (Node->Visible())
        return AsView(Parent->VisibleItems(Node->VisibleIndex() - 1));
    for (int i = Node->Index() - 1; i >= 0; --i)
        if (Parent->Children()[std::size_t(i)]->Visible())
            return AsView(Parent->Children()[std::size_t(i)].get());
    return nullptr;
}

// Appends to List without clearing it, whatever the visibility or expansion. A null Node means the
// root; without Recurse only direct children are taken, otherwise the whole subtree in tree order.
void TMemoryTreeListVo::GetRecordsList(std::vector<TMemoryRecordVo*>& List, TMemRecViewVo* Node, bool Recurse) const
{
    TBaseTreeNodeVo* Start = Node ? Node : Root();
    if (!Recurse) {
        for (const auto& Child : Start->Children())
            List.push_back(AsView(Child.get())->Rec());
        return;
    }
    FindBelow(Start, [&List](TMemRecViewVo* D) {
        List.push_back(D->Rec());
        return false;
    });
}

// --- Sorting -------------------------------------------------------------------------------------

void TMemoryTreeListVo::SetSortOrder(const QString& Text)
{
    if (Text == FSortOrder)
        return;
    const TRecordsListVo* List = FHost->TreeRecordsList();
    FOrderByList.SetDataStruct(List ? List->DataStruct() : nullptr);
    FOrderByList.ParseOrderByStr(Text);
    FOrderByList.SetCaseInsensitive(FHost->TreeSortOrderCaseInsensitive());
    // Assigned after parsing, so a text that makes the parser raise is not recorded as the current
    // order, and before Resort, whose comparison depends on it.
    FSortOrder = Text;
    Resort();
}

void TMemoryTreeListVo::Resort()
{
    // Calls the base version by name, so the host gets no TreeDataChanged notice from here, as it
    // does from the SortData override.
    TTreeListVo::SortData(&FOrderByList, true, [this](TBaseTreeNodeVo* A, TBaseTreeNodeVo* B, void*) {
        return CompareSiblings(AsView(A)->Rec(), AsView(B)->Rec());
    });
    InvalidateLists();
}

void TMemoryTreeListVo::SortData(void* ParamSort, bool ARecurse, const TCompareTreeNodesFuncVo& CompareProg)
{
    TTreeListVo::SortData(ParamSort, ARecurse, CompareProg);
    InvalidateLists();
    FHost->TreeDataChanged();
}

// ParamSort must point to a TOrderByList, as the cast is unchecked; Resort passes FOrderByList in
// that place.
int TMemoryTreeListVo::CompareTreeNodes(TBaseTreeNodeVo* Rec1, TBaseTreeNodeVo* Rec2, void* ParamSort)
{
    return FHost->TreeCompareRecords(AsView(Rec1)->Rec(), AsView(Rec2)->Rec(), static_cast<TOrderByList*>(ParamSort));
}

} // namespace vorlane
