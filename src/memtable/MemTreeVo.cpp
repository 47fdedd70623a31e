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

[[noreturn]] void RaiseMaxLevel(int MaxLevel)
{
    throw Exception::CreateFmt(QStringLiteral("TBaseTreeNodeVo.SetLevel: Max level exceed - %d"), MaxLevel);
}

} // namespace

// --- TBaseTreeNodeVo --------------------------------------------------------------------------

TBaseTreeNodeVo::TBaseTreeNodeVo(TTreeListVo* AOwner) : FOwner(AOwner) {}

TBaseTreeNodeVo::~TBaseTreeNodeVo()
{
    if (FOwner)
        FOwner->NodeDestroying(this);
}

int TBaseTreeNodeVo::Index() const
{
    if (FParent && FParent->FChildIndexesObsolete)
        FParent->EnsureChildIndexes();
    return FIndex;
}

TBaseTreeNodeVo* TBaseTreeNodeVo::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError::CreateFmt(QStringLiteral("List index out of bounds (%d)"), Index);
    return FItems[std::size_t(Index)].get();
}

bool TBaseTreeNodeVo::HasVisibleChildren()
{
    RefreshVisibleItems();
    return FHasVisibleChildren;
}

void TBaseTreeNodeVo::SetExpanded(bool Value)
{
    if (FExpanded == Value || !ExpandedChanging())
        return;
    FExpanded = Value;
    ExpandedChanged();
}

void TBaseTreeNodeVo::SetVisible(bool Value)
{
    if (FVisible == Value || !VisibleChanging())
        return;
    FVisible = Value;
    VisibleChanged();
}

int TBaseTreeNodeVo::VisibleCount()
{
    RefreshVisibleItems();
    return FVisibleCount;
}

TBaseTreeNodeVo* TBaseTreeNodeVo::VisibleItems(int Index)
{
    RefreshVisibleItems();
    if (Index < 0 || Index >= FVisibleCount)
        return nullptr;
    return FVisibleItems ? (*FVisibleItems)[std::size_t(Index)] : FItems[std::size_t(Index)].get();
}

int TBaseTreeNodeVo::VisibleIndex()
{
    if (FParent)
        FParent->RefreshVisibleItems();
    return FVisibleIndex;
}

bool TBaseTreeNodeVo::ExpandedChanging()
{
    return !FOwner || FOwner->ExpandedChanging(this);
}

bool TBaseTreeNodeVo::VisibleChanging()
{
    return true;
}

void TBaseTreeNodeVo::BuildVisibleItems()
{
    FVisibleItemsObsolete = true;
}

void TBaseTreeNodeVo::ChildVisibleChanged(TBaseTreeNodeVo*)
{
    BuildVisibleItems();
}

void TBaseTreeNodeVo::Clear()
{
    // Children go last to first, so the bookkeeping of each one sees its siblings intact.
    while (!FItems.empty())
        FItems.pop_back();
    FVisibleItems.reset();
    FVisibleCount = 0;
    FHasChildren = false;
    FHasVisibleChildren = false;
    FVisibleItemsObsolete = false;
    FChildIndexesObsolete = false;
}

void TBaseTreeNodeVo::ExpandedChanged()
{
    if (FOwner)
        FOwner->ExpandedChanged(this);
}

void TBaseTreeNodeVo::SortData(const TCompareTreeNodesFuncVo& Compare, void* ParamSort, bool ARecurse)
{
    if (FItems.size() > 1) {
        // Positions are stale from the first swap on; recompute them even if Compare raises.
        FChildIndexesObsolete = true;
        BuildVisibleItems();
        QuickSortTreeNodes(FItems, 0, Count() - 1, Compare, ParamSort);
        RenumberChildren(0);
    }
    if (ARecurse)
        for (auto& Child : FItems)
            Child->SortData(Compare, ParamSort, true);
}

void TBaseTreeNodeVo::VisibleChanged()
{
    if (FParent)
        FParent->ChildVisibleChanged(this);
}

void TBaseTreeNodeVo::RefreshVisibleItems()
{
    if (!FVisibleItemsObsolete)
        return;
    FVisibleItemsObsolete = false;
    int Visible = 0;
    for (const auto& Child : FItems)
        Visible += Child->FVisible ? 1 : 0;
    FVisibleCount = Visible;
    FHasVisibleChildren = Visible > 0;
    if (Visible == Count()) {
        FVisibleItems.reset();
    } else {
        if (!FVisibleItems)
            FVisibleItems = std::make_unique<std::vector<TBaseTreeNodeVo*>>();
        FVisibleItems->clear();
        FVisibleItems->reserve(std::size_t(Visible));
    }
    int VisibleIndex = 0;
    for (const auto& Child : FItems) {
        if (!Child->FVisible) {
            Child->FVisibleIndex = -1;
            continue;
        }
        Child->FVisibleIndex = VisibleIndex++;
        if (FVisibleItems)
            FVisibleItems->push_back(Child.get());
    }
}

void TBaseTreeNodeVo::RenumberChildren(int From)
{
    for (int i = From; i < Count(); ++i)
        FItems[std::size_t(i)]->FIndex = i;
    if (From == 0)
        FChildIndexesObsolete = false;
}

void TBaseTreeNodeVo::EnsureChildIndexes() const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->FIndex = int(i);
    FChildIndexesObsolete = false;
}

void TBaseTreeNodeVo::SetLevel(int Value)
{
    // Checked by the tree before anything moves; this guards callers that skipped the check.
    if (FOwner && Value > FOwner->MaxLevel())
        RaiseMaxLevel(FOwner->MaxLevel());
    FLevel = Value;
    for (auto& Child : FItems)
        Child->SetLevel(Value + 1);
}

bool TBaseTreeNodeVo::IsDescendantOf(const TBaseTreeNodeVo* Ancestor) const
{
    for (const TBaseTreeNodeVo* N = this; N; N = N->FParent)
        if (N == Ancestor)
            return true;
    return false;
}

int TBaseTreeNodeVo::SubtreeHeight() const
{
    int Height = 0;
    for (const auto& Child : FItems)
        Height = std::max(Height, Child->SubtreeHeight() + 1);
    return Height;
}

void TBaseTreeNodeVo::InsertChild(int Position, std::unique_ptr<TBaseTreeNodeVo> Child)
{
    if (Position < 0 || Position > Count())
        Position = Count();
    Child->FParent = this;
    Child->FIndex = Position;
    FItems.insert(FItems.begin() + Position, std::move(Child));
    FHasChildren = true;
    BuildVisibleItems();
}

std::unique_ptr<TBaseTreeNodeVo> TBaseTreeNodeVo::TakeChild(int Position)
{
    std::unique_ptr<TBaseTreeNodeVo> Child = std::move(FItems[std::size_t(Position)]);
    FItems.erase(FItems.begin() + Position);
    Child->FParent = nullptr;
    Child->FIndex = -1;
    Child->FVisibleIndex = -1;
    FHasChildren = !FItems.empty();
    BuildVisibleItems();
    return Child;
}

// --- TTreeListVo ------------------------------------------------------------------------------

TTreeListVo::TTreeListVo(QObject* AOwner, TTreeNodeClassVo ItemClass) : TComponent(AOwner), FItemClass(ItemClass)
{
    FRoot = CreateNode();
}

TTreeListVo::~TTreeListVo()
{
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
    CheckOwner(Parent);
    CheckLevel(Parent->FLevel + 1, 0);
    std::unique_ptr<TBaseTreeNodeVo> Node = CreateNode();
    Node->FText = Text;
    Node->FData = Data;
    return AttachNode(std::move(Node), Parent, -1, true);
}

void TTreeListVo::DeleteNode(TBaseTreeNodeVo* Node, bool ReIndex)
{
    // An unattached node belongs to whoever made it.
    if (!Node || Node == FRoot.get() || !Node->FParent)
        return;
    CheckOwner(Node);
    // Children first, last to first, while the node is still in place.
    Node->Clear();
    DetachNode(Node, ReIndex).reset();
}

void TTreeListVo::MoveTo(TBaseTreeNodeVo* Node, TBaseTreeNodeVo* Destination, bool ReIndex, TNodeAttachModeVo Mode)
{
    if (!Node || Node == FRoot.get() || !Node->FParent)
        return;
    if (!Destination)
        Destination = FRoot.get();
    CheckOwner(Node);
    CheckOwner(Destination);
    if (Destination->IsDescendantOf(Node))
        throw Exception(QString::fromLatin1(SReferenceLoop));
    TBaseTreeNodeVo* Parent = nullptr;
    int Position = -1;
    if (!AttachTarget(Destination, Mode, Parent, Position))
        return;
    if (Parent->FLevel + 1 > Node->FLevel)
        CheckLevel(Parent->FLevel + 1, Node->SubtreeHeight());
    // Positions counted before the node leaves its place shift when it sat before them.
    if (Node->FParent == Parent && Position > Node->Index())
        --Position;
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
    if (Node != FRoot.get() && Node->HasChildren())
        Node->SetExpanded(true);
    if (Recurse)
        for (std::size_t i = 0; i < Node->FItems.size(); ++i)
            Expand(Node->FItems[i].get(), true);
}

void TTreeListVo::Collapse(TBaseTreeNodeVo* Node, bool Recurse)
{
    if (!Node)
        Node = FRoot.get();
    if (Node != FRoot.get())
        Node->SetExpanded(false);
    if (Recurse)
        for (std::size_t i = 0; i < Node->FItems.size(); ++i)
            Collapse(Node->FItems[i].get(), true);
}

void TTreeListVo::SortData(void* ParamSort, bool ARecurse, const TCompareTreeNodesFuncVo& CompareProg)
{
    if (CompareProg) {
        FRoot->SortData(CompareProg, ParamSort, ARecurse);
        return;
    }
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
    while (!Node->FItems.empty())
        Node = Node->FItems.back().get();
    return Node == FRoot.get() ? nullptr : Node;
}

TBaseTreeNodeVo* TTreeListVo::GetNext(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        return nullptr;
    if (Node == FRoot.get())
        return Node;
    if (!Node->FItems.empty())
        return Node->FItems.front().get();
    for (TBaseTreeNodeVo* N = Node; N && N != FRoot.get(); N = N->FParent)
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
    if (TBaseTreeNodeVo* Sibling = GetPrevSibling(Node))
        return GetLast(Sibling);
    return Node->FParent == FRoot.get() ? nullptr : Node->FParent;
}

TBaseTreeNodeVo* TTreeListVo::GetFirstChild(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        Node = FRoot.get();
    return Node->FItems.empty() ? nullptr : Node->FItems.front().get();
}

TBaseTreeNodeVo* TTreeListVo::GetLastChild(TBaseTreeNodeVo* Node) const
{
    if (!Node)
        Node = FRoot.get();
    return Node->FItems.empty() ? nullptr : Node->FItems.back().get();
}

TBaseTreeNodeVo* TTreeListVo::GetNextSibling(TBaseTreeNodeVo* Node) const
{
    if (!Node || !Node->FParent)
        return nullptr;
    const int Next = Node->Index() + 1;
    return Next < Node->FParent->Count() ? Node->FParent->FItems[std::size_t(Next)].get() : nullptr;
}

TBaseTreeNodeVo* TTreeListVo::GetPrevSibling(TBaseTreeNodeVo* Node) const
{
    if (!Node || !Node->FParent)
        return nullptr;
    const int Prev = Node->Index() - 1;
    return Prev >= 0 ? Node->FParent->FItems[std::size_t(Prev)].get() : nullptr;
}

TBaseTreeNodeVo* TTreeListVo::GetFirstVisible() const
{
    return FRoot->VisibleItems(0);
}

TBaseTreeNodeVo* TTreeListVo::GetNextVisible(TBaseTreeNodeVo* Node, bool ConsiderCollapsed) const
{
    if (!Node)
        return nullptr;
    if (Node->FVisible && (!ConsiderCollapsed || Node->FExpanded))
        if (TBaseTreeNodeVo* Child = Node->VisibleItems(0))
            return Child;
    // Past this subtree: the next visible sibling of the node or of its nearest ancestor.
    for (TBaseTreeNodeVo* N = Node; N && N != FRoot.get(); N = N->FParent) {
        TBaseTreeNodeVo* Parent = N->FParent;
        if (!Parent)
            break;
        Parent->RefreshVisibleItems();
        if (N->FVisibleIndex >= 0) {
            if (TBaseTreeNodeVo* Sibling = Parent->VisibleItems(N->FVisibleIndex + 1))
                return Sibling;
            continue;
        }
        // An invisible node: the first visible sibling after it.
        for (int i = N->Index() + 1; i < Parent->Count(); ++i)
            if (Parent->FItems[std::size_t(i)]->FVisible)
                return Parent->FItems[std::size_t(i)].get();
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

void TTreeListVo::NodeAttachChanged(TBaseTreeNodeVo*, bool) {}

void TTreeListVo::NodeDestroying(TBaseTreeNodeVo*) {}

bool TTreeListVo::AttachTarget(TBaseTreeNodeVo* Destination, TNodeAttachModeVo Mode, TBaseTreeNodeVo*& Parent,
                               int& Position) const
{
    const bool ChildMode = Mode == naAddChildVo || Mode == naAddChildFirstVo;
    if (Destination == FRoot.get() && !ChildMode)
        return false;
    switch (Mode) {
    case naAddVo: Parent = Destination->FParent; Position = -1; break;
    case naAddFirstVo: Parent = Destination->FParent; Position = 0; break;
    case naAddChildVo: Parent = Destination; Position = -1; break;
    case naAddChildFirstVo: Parent = Destination; Position = 0; break;
    case naInsertVo: Parent = Destination->FParent; Position = Destination->Index(); break;
    case naAddAfterVo: Parent = Destination->FParent; Position = Destination->Index() + 1; break;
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
    Node->SetLevel(Parent->FLevel + 1);
    if (!Appended) {
        if (ReIndex)
            Parent->RenumberChildren(Node->FIndex + 1);
        else
            Parent->FChildIndexesObsolete = true;
    }
    NodeAttachChanged(Node, true);
    return Node;
}

std::unique_ptr<TBaseTreeNodeVo> TTreeListVo::DetachNode(TBaseTreeNodeVo* Node, bool ReIndex)
{
    TBaseTreeNodeVo* Parent = Node->FParent;
    const int Position = Node->Index();
    std::unique_ptr<TBaseTreeNodeVo> Owned = Parent->TakeChild(Position);
    if (Position < Parent->Count()) {
        if (ReIndex)
            Parent->RenumberChildren(Position);
        else
            Parent->FChildIndexesObsolete = true;
    }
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
        if (Node->FParent == Parent)
            Node->FParent = nullptr;
    auto& Items = Parent->FItems;
    std::size_t Kept = 0;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Items[i]->FParent == Parent) {
            Items[Kept++] = std::move(Items[i]);
            continue;
        }
        Items[i]->FIndex = -1;
        Items[i]->FVisibleIndex = -1;
        Taken.push_back(std::move(Items[i]));
    }
    Items.resize(Kept);
    Parent->FHasChildren = !Items.empty();
    Parent->BuildVisibleItems();
    Parent->RenumberChildren(0);
    for (const auto& Node : Taken)
        NodeAttachChanged(Node.get(), false);
    return Taken;
}

void TTreeListVo::CheckOwner(const TBaseTreeNodeVo* Node) const
{
    if (Node->FOwner != this)
        throw Exception(QString::fromLatin1(SDifferentOwners));
}

// --- Sorting ---------------------------------------------------------------------------------

void QuickSortTreeNodes(std::vector<std::unique_ptr<TBaseTreeNodeVo>>& Items, int L, int R,
                        const TCompareTreeNodesFuncVo& Compare, void* ParamSort)
{
    while (L < R) {
        int I = L;
        int J = R;
        TBaseTreeNodeVo* Pivot = Items[std::size_t((L + R) / 2)].get();
        do {
            while (Compare(Items[std::size_t(I)].get(), Pivot, ParamSort) < 0)
                ++I;
            while (Compare(Items[std::size_t(J)].get(), Pivot, ParamSort) > 0)
                --J;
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
