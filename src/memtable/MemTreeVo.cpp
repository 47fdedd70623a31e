// MemTreeVo: the general tree. Attaching checks everything that can fail (owner, loop, level)
// before it changes anything, so a refused move leaves the tree as it was.
#include "memtable/MemTreeVo.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

const char* const SReferenceLoop = "Reference-loop found";
const char* const SDifferentOwners = "TBaseTreeNodeVo.Add: Tree nodes can not has different Owners";

// Shared by CheckLevel and SetLevel, so both report the limit with the same text.
[[noreturn]] void RaiseMaxLevel(int MaxLevel)
{
    throw Exception::CreateFmt(QStringLiteral("TBaseTreeNodeVo.SetLevel: Max level exceed - %d"), MaxLevel);
}

} // namespace

// --- TBaseTreeNodeVo --------------------------------------------------------------------------

TBaseTreeNodeVo::TBaseTreeNodeVo(TTreeListVo* AOwner)
    : FLinks(AOwner ? std::make_unique<TLinksVo>(AOwner) : nullptr) { }

TBaseTreeNodeVo::~TBaseTreeNodeVo()
{
    // The derived part of the node is already destroyed here, so the owner can use only what
    // TBaseTreeNodeVo itself provides.
    if (TTreeListVo* Tree = Owner())
        Tree->NodeDestroying(this);
    // The children go with the links, after the owner heard of this node.
}

TBaseTreeNodeVo::TLinksVo& TBaseTreeNodeVo::Links()
{
    // Only a node made without an owner gets here with no links. Readers test FLinks instead of
    // calling this, so that a mere question does not allocate the block.
    if (!FLinks)
        FLinks = std::make_unique<TLinksVo>(nullptr);
    return *FLinks;
}

const QString& TBaseTreeNodeVo::Text() const
{
    // A reference is returned, so the empty answer must outlive the call; one shared static serves
    // all nodes without links.
    static const QString NoText;
    return FLinks ? FLinks->FText : NoText;
}

const std::vector<std::unique_ptr<TBaseTreeNodeVo>>& TBaseTreeNodeVo::Children() const
{
    static const std::vector<std::unique_ptr<TBaseTreeNodeVo>> NoChildren;
    return FLinks ? FLinks->FItems : NoChildren;
}

int TBaseTreeNodeVo::Index() const
{
    if (!FLinks)
        return -1;
    const TBaseTreeNodeVo* P = FLinks->FParent;
    // A move without ReIndex leaves positions stale; the first reader has the parent renumber all
    // its children at once.
    if (P && P->FLinks->FChildIndexesObsolete)
        P->EnsureChildIndexes();
    return FLinks->FIndex;
}

TBaseTreeNodeVo* TBaseTreeNodeVo::Items(int Index) const
{
    // Count() is 0 without links, so this test also guards the dereference below.
    if (Index < 0 || Index >= Count())
        throw EListError::CreateFmt(QStringLiteral("List index out of bounds (%d)"), Index);
    return FLinks->FItems[std::size_t(Index)].get();
}

bool TBaseTreeNodeVo::HasVisibleChildren()
{
    // Recounts only when the list is marked obsolete; until then a value set through
    // SetHasVisibleChildren stands.
    RefreshVisibleItems();
    return FLinks && FLinks->FHasVisibleChildren;
}

void TBaseTreeNodeVo::SetExpanded(bool Value)
{
    // An unchanged value asks nobody. A refusal leaves the flag as it was, and ExpandedChanged
    // runs only once the new value is in place.
    if (Expanded() == Value || !ExpandedChanging())
        return;
    Links().FExpanded = Value;
    ExpandedChanged();
}

void TBaseTreeNodeVo::SetVisible(bool Value)
{
    if (Visible() == Value || !VisibleChanging())
        return;
    Links().FVisible = Value;
    VisibleChanged();
}

int TBaseTreeNodeVo::VisibleCount()
{
    RefreshVisibleItems();
    return FLinks ? FLinks->FVisibleCount : 0;
}

TBaseTreeNodeVo* TBaseTreeNodeVo::VisibleItems(int Index)
{
    RefreshVisibleItems();
    if (!FLinks || Index < 0 || Index >= FLinks->FVisibleCount)
        return nullptr;
    const TLinksVo& L = *FLinks;
    // With four children of which the second is hidden, the separate list holds three nodes and
    // index 1 gives the third child. Without a separate list both numberings agree.
    return L.FVisibleItems ? (*L.FVisibleItems)[std::size_t(Index)] : L.FItems[std::size_t(Index)].get();
}

int TBaseTreeNodeVo::VisibleIndex()
{
    if (!FLinks)
        return -1;
    // The position belongs to the parent's list, so it is the parent that gets refreshed, not this
    // node.
    if (FLinks->FParent)
        FLinks->FParent->RefreshVisibleItems();
    return FLinks->FVisibleIndex;
}

bool TBaseTreeNodeVo::ExpandedChanging()
{
    TTreeListVo* Tree = Owner();
    return !Tree || Tree->ExpandedChanging(this);
}

bool TBaseTreeNodeVo::VisibleChanging()
{
    return true;
}

// Nothing is rebuilt here. RefreshVisibleItems does the work on the next read, so a run of changes
// costs one rebuild.
void TBaseTreeNodeVo::BuildVisibleItems()
{
    // A node without links has no children to list.
    InvalidateVisibleItems();
}

void TBaseTreeNodeVo::ChildVisibleChanged(TBaseTreeNodeVo*)
{
    BuildVisibleItems();
}

// The children are destroyed in place: the tree hears NodeDestroying for them, but no
// NodeAttachChanged.
void TBaseTreeNodeVo::Clear()
{
    if (!FLinks)
        return;
    TLinksVo& L = *FLinks;
    // Children go last to first, so the bookkeeping of each one sees its siblings intact.
    while (!L.FItems.empty())
        L.FItems.pop_back();
    // These are the values a refresh of an empty list would give, set directly so that no refresh
    // or renumbering stays pending.
    L.FVisibleItems.reset();
    L.FVisibleCount = 0;
    L.FHasChildren = false;
    L.FHasVisibleChildren = false;
    L.FVisibleItemsObsolete = false;
    L.FChildIndexesObsolete = false;
}

void TBaseTreeNodeVo::ExpandedChanged()
{
    if (TTreeListVo* Tree = Owner())
        Tree->ExpandedChanged(this);
}

void TBaseTreeNodeVo::SortData(const TCompareTreeNodesFuncVo& Compare, void* ParamSort, bool ARecurse)
{
    if (!FLinks)
        return;
    TLinksVo& L = *FLinks;
    // A list of one needs no sorting, but the recursion below must still reach its descendants.
    if (L.FItems.size() > 1) {
        // Positions are stale from the first swap on; recompute them even if Compare raises.
        L.FChildIndexesObsolete = true;
        BuildVisibleItems();
        QuickSortTreeNodes(L.FItems, 0, Count() - 1, Compare, ParamSort);
        // Starting at 0 also clears the obsolete mark set before the sort.
        RenumberChildren(0);
    }
    if (ARecurse)
        for (auto& Child : L.FItems)
            Child->SortData(Compare, ParamSort, true);
}

void TBaseTreeNodeVo::VisibleChanged()
{
    if (TBaseTreeNodeVo* P = Parent())
        P->ChildVisibleChanged(this);
}

void TBaseTreeNodeVo::RefreshVisibleItems()
{
    if (!FLinks || !FLinks->FVisibleItemsObsolete)
        return;
    TLinksVo& L = *FLinks;
    // First pass: count the visible children to learn whether a separate list is needed at all.
    // When none is hidden it is dropped and FItems serves.
    L.FVisibleItemsObsolete = false;
    int Visible = 0;
    for (const auto& Child : L.FItems)
        Visible += Child->Visible() ? 1 : 0;
    L.FVisibleCount = Visible;
    L.FHasVisibleChildren = Visible > 0;
    if (Visible == Count()) {
        L.FVisibleItems.reset();
    } else {
        if (!L.FVisibleItems)
            L.FVisibleItems = std::make_unique<std::vector<TBaseTreeNodeVo*>>();
        L.FVisibleItems->clear();
        L.FVisibleItems->reserve(std::size_t(Visible));
    }
    int VisibleIndex = 0;
    // Second pass: number the children. With the second of four hidden they get 0, -1, 1 and 2.
    for (const auto& Child : L.FItems) {
        TLinksVo& C = Child->Links();
        if (!C.FVisible) {
            C.FVisibleIndex = -1;
            continue;
        }
        C.FVisibleIndex = VisibleIndex++;
        if (L.FVisibleItems)
            L.FVisibleItems->push_back(Child.get());
    }
}

void TBaseTreeNodeVo::RenumberChildren(int From)
{
    TLinksVo& L = Links();
    for (int i = From; i < Count(); ++i)
        L.FItems[std::size_t(i)]->Links().FIndex = i;
    // Only a full pass proves every position. A run from 3 leaves 0 to 2 unchecked, so an earlier
    // obsolete mark has to stay.
    if (From == 0)
        L.FChildIndexesObsolete = false;
}

void TBaseTreeNodeVo::EnsureChildIndexes() const
{
    if (!FLinks)
        return;
    for (std::size_t i = 0; i < FLinks->FItems.size(); ++i)
        FLinks->FItems[i]->Links().FIndex = int(i);
    FLinks->FChildIndexesObsolete = false;
}

void TBaseTreeNodeVo::SetLevel(int Value)
{
    // Checked by the tree before anything moves; this guards callers that skipped the check.
    TTreeListVo* Tree = Owner();
    if (Tree && Value > Tree->MaxLevel())
        RaiseMaxLevel(Tree->MaxLevel());
    TLinksVo& L = Links();
    L.FLevel = Value;
    // The whole subtree follows: a node set to level 3 puts its children at 4 and theirs at 5.
    for (auto& Child : L.FItems)
        Child->SetLevel(Value + 1);
}

bool TBaseTreeNodeVo::IsDescendantOf(const TBaseTreeNodeVo* Ancestor) const
{
    // The walk starts at the node itself, so a node counts as its own descendant; MoveTo uses this
    // to refuse moving a node onto itself.
    for (const TBaseTreeNodeVo* N = this; N; N = N->Parent())
        if (N == Ancestor)
            return true;
    return false;
}

int TBaseTreeNodeVo::SubtreeHeight() const
{
    // A leaf gives 0, a node with a child and a grandchild gives 2.
    int Height = 0;
    for (const auto& Child : Children())
        Height = std::max(Height, Child->SubtreeHeight() + 1);
    return Height;
}

void TBaseTreeNodeVo::InsertChild(int Position, std::unique_ptr<TBaseTreeNodeVo> Child)
{
    TLinksVo& L = Links();
    // Any position outside 0..Count() means append; AttachNode passes -1 for that.
    if (Position < 0 || Position > Count())
        Position = Count();
    TLinksVo& C = Child->Links();
    C.FParent = this;
    // Correct for the new child only. Siblings behind it keep their old numbers until AttachNode
    // renumbers them or marks them obsolete.
    C.FIndex = Position;
    L.FItems.insert(L.FItems.begin() + Position, std::move(Child));
    L.FHasChildren = true;
    BuildVisibleItems();
}

std::unique_ptr<TBaseTreeNodeVo> TBaseTreeNodeVo::TakeChild(int Position)
{
    TLinksVo& L = Links();
    // Moved out before the erase, which would otherwise free the node.
    std::unique_ptr<TBaseTreeNodeVo> Child = std::move(L.FItems[std::size_t(Position)]);
    L.FItems.erase(L.FItems.begin() + Position);
    TLinksVo& C = Child->Links();
    // Owner and level stay as they were; the level is set again when the node is attached.
    C.FParent = nullptr;
    C.FIndex = -1;
    C.FVisibleIndex = -1;
    L.FHasChildren = !L.FItems.empty();
    BuildVisibleItems();
    return Child;
}

// --- TTreeListVo ------------------------------------------------------------------------------

TTreeListVo::TTreeListVo(QObject* AOwner, TTreeNodeClassVo ItemClass) : TComponent(AOwner), FItemClass(ItemClass)
{
    // Runs while a derived tree is not yet constructed, so a node class must not use the derived
    // part of its owner in its constructor.
    FRoot = CreateNode();
}

TTreeListVo::~TTreeListVo()
{
    // Set before the root goes, because freeing it calls NodeDestroying for every node. Derived
    // overrides are no longer reached at this stage, as their part of the tree is already
    // destroyed.
    FClearingAll = true;
    FRoot.reset();
}

std::unique_ptr<TBaseTreeNodeVo> TTreeListVo::CreateNode()
{
    return FItemClass(this);
}

TBaseTreeNodeVo* TTreeListVo::AddChild(const QString& Text, TBaseTreeNodeVo* Parent, void* Data)
{
    if (!Parent)
        Parent = FRoot.get();
    // Both checks come before the node is made, so a refusal leaves nothing to undo. The height is
    // 0 because a new node has no children.
    CheckOwner(Parent);
    CheckLevel(Parent->Level() + 1, 0);
    std::unique_ptr<TBaseTreeNodeVo> Node = CreateNode();
    Node->Links().FText = Text;
    Node->FData = Data;
    return AttachNode(std::move(Node), Parent, -1, true);
}

void TTreeListVo::DeleteNode(TBaseTreeNodeVo* Node, bool ReIndex)
{
    // An unattached node belongs to whoever made it.
    if (!Node || Node == FRoot.get() || !Node->Parent())
        return;
    CheckOwner(Node);
    // Children first, last to first, while the node is still in place.
    Node->Clear();
    // The detached node is owned by the returned pointer, and reset() frees it at once. The tree
    // hears of the detachment first, then of the destruction.
    DetachNode(Node, ReIndex).reset();
}

void TTreeListVo::MoveTo(TBaseTreeNodeVo* Node, TBaseTreeNodeVo* Destination, bool ReIndex, TNodeAttachModeVo Mode)
{
    if (!Node || Node == FRoot.get() || !Node->Parent())
        return;
    if (!Destination)
        Destination = FRoot.get();
    CheckOwner(Node);
    CheckOwner(Destination);
    // Also true when Destination is Node itself, in every mode.
    if (Destination->IsDescendantOf(Node))
        throw Exception(QString::fromLatin1(SReferenceLoop));
    TBaseTreeNodeVo* Parent = nullptr;
    int Position = -1;
    if (!AttachTarget(Destination, Mode, Parent, Position))
        return;
    // Only a move to a deeper level can break the limit. With MaxLevel 1000, a node of height 2
    // moved under a parent at level 998 would reach 999 + 2 = 1001 and is refused.
    if (Parent->Level() + 1 > Node->Level())
        CheckLevel(Parent->Level() + 1, Node->SubtreeHeight());
    // Positions counted before the node leaves its place shift when it sat before them.
    if (Node->Parent() == Parent && Position > Node->Index())
        --Position;
    // Example within one parent: a node at 1 placed after the sibling at 3 gets position 4 from
    // AttachTarget, but once the node is out that place is 3.
    AttachNode(DetachNode(Node, ReIndex), Parent, Position, ReIndex);
}

void TTreeListVo::Clear()
{
    FRoot->Clear();
}

void TTreeListVo::Expand(TBaseTreeNodeVo* Node, bool Recurse)
{
    if (!Node)
        Node = FRoot.get();
    // HasChildren() can be set by hand for lazily filled trees, so a node without actual child
    // nodes may be expanded too.
    if (Node != FRoot.get() && Node->HasChildren())
        Node->SetExpanded(true);
    // The size is read again on each round, so children that an expansion handler adds to this
    // node are visited as well.
    if (Recurse)
        for (std::size_t i = 0; i < Node->Children().size(); ++i)
            Expand(Node->Children()[i].get(), true);
}

void TTreeListVo::Collapse(TBaseTreeNodeVo* Node, bool Recurse)
{
    if (!Node)
        Node = FRoot.get();
    if (Node != FRoot.get())
        Node->SetExpanded(false);
    if (Recurse)
        for (std::size_t i = 0; i < Node->Children().size(); ++i)
            Collapse(Node->Children()[i].get(), true);
}

void TTreeListVo::SortData(void* ParamSort, bool ARecurse, const TCompareTreeNodesFuncVo& CompareProg)
{
    if (CompareProg) {
        FRoot->SortData(CompareProg, ParamSort, ARecurse);
        return;
    }
    // With no function given, the sort goes through the virtual CompareTreeNodes, so a derived
    // tree can define its own order.
    FRoot->SortData([this](TBaseTreeNodeVo* A, TBaseTreeNodeVo* B, void* P) { return CompareTreeNodes(A, B, P); },
                    ParamSort, ARecurse);
}

TBaseTreeNodeVo* TTreeListVo::GetFirst() const
{
    return GetFirstChild(FRoot.get());
}

TBaseTreeNodeVo* TTreeListVo::GetLast(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        Node = FRoot.get();
    // Follows the last child at each level; ending at the root means the tree is empty.
    while (!Node->Children().empty())
        Node = Node->Children().back().get();
    return Node == FRoot.get() ? nullptr : Node;
}

TBaseTreeNodeVo* TTreeListVo::GetNext(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        return nullptr;
    if (Node == FRoot.get())
        return Node;
    if (!Node->Children().empty())
        return Node->Children().front().get();
    // A leaf continues with the next sibling of the node or of its nearest ancestor that has one.
    for (TBaseTreeNodeVo* N = Node; N && N != FRoot.get(); N = N->Parent())
        if (TBaseTreeNodeVo* Sibling = GetNextSibling(N))
            return Sibling;
    return nullptr;
}

TBaseTreeNodeVo* TTreeListVo::GetPrevious(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        return nullptr;
    if (Node == FRoot.get())
        return Node;
    // The reverse of GetNext: the last node in the previous sibling's subtree, or the parent when
    // there is no such sibling. A top-level first node has nothing before it.
    if (TBaseTreeNodeVo* Sibling = GetPrevSibling(Node))
        return GetLast(Sibling);
    return Node->Parent() == FRoot.get() ? nullptr : Node->Parent();
}

TBaseTreeNodeVo* TTreeListVo::GetFirstChild(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        Node = FRoot.get();
    return Node->Children().empty() ? nullptr : Node->Children().front().get();
}

TBaseTreeNodeVo* TTreeListVo::GetLastChild(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        Node = FRoot.get();
    return Node->Children().empty() ? nullptr : Node->Children().back().get();
}

TBaseTreeNodeVo* TTreeListVo::GetNextSibling(TBaseTreeNodeVo* Node) const
{
    TBaseTreeNodeVo* Parent = Node ? Node->Parent() : nullptr;
    if (!Parent)
        return nullptr;
    // Index() settles any deferred renumbering first, so the neighbour is right even after a move
    // without ReIndex.
    const int Next = Node->Index() + 1;
    return Next < Parent->Count() ? Parent->Children()[std::size_t(Next)].get() : nullptr;
}

TBaseTreeNodeVo* TTreeListVo::GetPrevSibling(TBaseTreeNodeVo* Node) const
{
    TBaseTreeNodeVo* Parent = Node ? Node->Parent() : nullptr;
    if (!Parent)
        return nullptr;
    const int Prev = Node->Index() - 1;
    return Prev >= 0 ? Parent->Children()[std::size_t(Prev)].get() : nullptr;
}

TBaseTreeNodeVo* TTreeListVo::GetFirstVisible() const
{
    return FRoot->VisibleItems(0);
}

TBaseTreeNodeVo* TTreeListVo::GetNextVisible(TBaseTreeNodeVo* Node, bool ConsiderCollapsed) const
{
    if (!Node)
        return nullptr;
    // An invisible node hides its whole subtree, so the walk never descends from one.
    if (Node->Visible() && (!ConsiderCollapsed || Node->Expanded()))
        if (TBaseTreeNodeVo* Child = Node->VisibleItems(0))
            return Child;
    // Past this subtree: the next visible sibling of the node or of its nearest ancestor.
    for (TBaseTreeNodeVo* N = Node; N && N != FRoot.get(); N = N->Parent()) {
        TBaseTreeNodeVo* Parent = N->Parent();
        if (!Parent)
            break;
        // FVisibleIndex is read directly below and is valid only after the parent's list has been
        // refreshed.
        Parent->RefreshVisibleItems();
        const int VisibleIndex = N->FLinks->FVisibleIndex;
        if (VisibleIndex >= 0) {
            if (TBaseTreeNodeVo* Sibling = Parent->VisibleItems(VisibleIndex + 1))
                return Sibling;
            // No visible sibling follows, so the loop climbs and looks behind the parent.
            continue;
        }
        // An invisible node: the first visible sibling after it.
        const auto& Siblings = Parent->Children();
        for (int i = N->Index() + 1; i < Parent->Count(); ++i)
            if (Siblings[std::size_t(i)]->Visible())
                return Siblings[std::size_t(i)].get();
    }
    return nullptr;
}

bool TTreeListVo::ExpandedChanging(TBaseTreeNodeVo* Node)
{
    return !OnExpandedChanging || OnExpandedChanging(this, Node);
}

void TTreeListVo::ExpandedChanged(TBaseTreeNodeVo* Node)
{
    if (OnExpandedChanged)
        OnExpandedChanged(this, Node);
}

int TTreeListVo::CompareTreeNodes(TBaseTreeNodeVo*, TBaseTreeNodeVo*, void*)
{
    return 0;
}

void TTreeListVo::NodeAttachChanged(TBaseTreeNodeVo*, bool) { }

void TTreeListVo::NodeDestroying(TBaseTreeNodeVo*) { }

bool TTreeListVo::AttachTarget(TBaseTreeNodeVo* Destination, TNodeAttachModeVo Mode, TBaseTreeNodeVo*& Parent,
                               int& Position) const
{
    const bool ChildMode = Mode == naAddChildVo || Mode == naAddChildFirstVo;
    // The root has no siblings, so the modes that place a node beside the destination do nothing
    // there.
    if (Destination == FRoot.get() && !ChildMode)
        return false;
    switch (Mode) {
    case naAddVo:
        Parent = Destination->Parent();
        Position = -1;
        break;
    case naAddFirstVo:
        Parent = Destination->Parent();
        Position = 0;
        break;
    case naAddChildVo:
        Parent = Destination;
        Position = -1;
        break;
    case naAddChildFirstVo:
        Parent = Destination;
        Position = 0;
        break;
    case naInsertVo:
        Parent = Destination->Parent();
        // Counted while the moving node is still in place; MoveTo corrects it for a move within
        // the same parent.
        Position = Destination->Index();
        break;
    case naAddAfterVo:
        Parent = Destination->Parent();
        Position = Destination->Index() + 1;
        break;
    }
    // An unattached destination has no siblings to go among.
    return Parent != nullptr;
}

void TTreeListVo::CheckLevel(int Level, int Height) const
{
    if (Level + Height > FMaxLevel)
        RaiseMaxLevel(FMaxLevel);
}

TBaseTreeNodeVo* TTreeListVo::AttachNode(std::unique_ptr<TBaseTreeNodeVo> Child, TBaseTreeNodeVo* Parent, int Position,
                                         bool ReIndex)
{
    TBaseTreeNodeVo* Node = Child.get();
    const bool Appended = Position < 0 || Position >= Parent->Count();
    Parent->InsertChild(Appended ? -1 : Position, std::move(Child));
    // The level is set after the insertion and passed down the subtree, before the tree is told of
    // the new node.
    Node->SetLevel(Parent->Level() + 1);
    if (!Appended) {
        // The node has its position already, so only the siblings behind it need new numbers; an
        // appended node has none.
        if (ReIndex)
            Parent->RenumberChildren(Node->FLinks->FIndex + 1);
        else
            Parent->FLinks->FChildIndexesObsolete = true;
    }
    NodeAttachChanged(Node, true);
    return Node;
}

std::unique_ptr<TBaseTreeNodeVo> TTreeListVo::DetachNode(TBaseTreeNodeVo* Node, bool ReIndex)
{
    TBaseTreeNodeVo* Parent = Node->Parent();
    // Must be read before the node is taken out: Index() settles deferred numbering, and TakeChild
    // removes whatever stands at this position.
    const int Position = Node->Index();
    std::unique_ptr<TBaseTreeNodeVo> Owned = Parent->TakeChild(Position);
    if (Position < Parent->Count()) {
        if (ReIndex)
            Parent->RenumberChildren(Position);
        else
            Parent->FLinks->FChildIndexesObsolete = true;
    }
    // The node is still alive here but has no parent any more.
    NodeAttachChanged(Node, false);
    return Owned;
}

std::vector<std::unique_ptr<TBaseTreeNodeVo>> TTreeListVo::DetachChildren(TBaseTreeNodeVo* Parent,
                                                                          const std::vector<TBaseTreeNodeVo*>& Nodes)
{
    std::vector<std::unique_ptr<TBaseTreeNodeVo>> Taken;
    if (Nodes.empty())
        return Taken;
    // Mark the leaving children by clearing their parent link, then compact once.
    for (TBaseTreeNodeVo* Node : Nodes)
        if (Node->Parent() == Parent)
            Node->FLinks->FParent = nullptr;
    auto& Items = Parent->Links().FItems;
    std::size_t Kept = 0;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Items[i]->Parent() == Parent) {
            // Kept never passes i, so the kept children close up in order without overwriting one
            // not yet looked at.
            Items[Kept++] = std::move(Items[i]);
            continue;
        }
        Items[i]->FLinks->FIndex = -1;
        Items[i]->FLinks->FVisibleIndex = -1;
        Taken.push_back(std::move(Items[i]));
    }
    // The tail holds only emptied pointers, so shrinking frees no node.
    Items.resize(Kept);
    Parent->FLinks->FHasChildren = !Items.empty();
    Parent->BuildVisibleItems();
    Parent->RenumberChildren(0);
    // The tree is told only after the parent's list, flags and positions are consistent again.
    for (const auto& Node : Taken)
        NodeAttachChanged(Node.get(), false);
    return Taken;
}

void TTreeListVo::CheckOwner(const TBaseTreeNodeVo* Node) const
{
    // A node made without an owner fails here as well, since its Owner() is nullptr.
    if (Node->Owner() != this)
        throw Exception(QString::fromLatin1(SDifferentOwners));
}

// --- Sorting ---------------------------------------------------------------------------------

void QuickSortTreeNodes(std::vector<std::unique_ptr<TBaseTreeNodeVo>>& Items, int L, int R,
                        const TCompareTreeNodesFuncVo& Compare, void* ParamSort)
{
    while (L < R) {
        int I = L;
        int J = R;
        // Held as a node pointer, not an index: swaps move the owning pointers around while the
        // node itself stays put.
        TBaseTreeNodeVo* Pivot = Items[std::size_t((L + R) / 2)].get();
        do {
            while (Compare(Items[std::size_t(I)].get(), Pivot, ParamSort) < 0)
                ++I;
            while (Compare(Items[std::size_t(J)].get(), Pivot, ParamSort) > 0)
                --J;
            // Both scans stop at equal nodes, and those are swapped too, so equal nodes can change
            // order: three equal nodes A, B, C come out as C, B, A.
            if (I <= J) {
                std::swap(Items[std::size_t(I)], Items[std::size_t(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSortTreeNodes(Items, L, J, Compare, ParamSort);
        L = I;
    }
}

} // namespace vorlane
