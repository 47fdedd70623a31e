#pragma once
// MemTreeVo: a general ordered tree of nodes — TBaseTreeNodeVo and the TTreeListVo that owns
// them — the base of the memory tree and of other trees of the library.
// Invariants:
//  - A node keeps its data inline and its place in a tree (owner, parent, children, level,
//    flags, text) in a links block: a node made for a tree has one from the start, a free node
//    without an owner only once something is set on it, so nodes that never join a tree (the
//    records view's) stay small. A node without links answers as a free node: no parent, no
//    children, level 0, index -1, visible, not expanded.
//  - A node owns its children (in order); the tree owns an invisible root at level 0, so every
//    attached node has a parent and Level() == parent's level + 1, never above MaxLevel().
//  - Index() is the node's position among its parent's children (-1 while unattached). Moves
//    may defer renumbering (ReIndex = false); the position is then recomputed on first read.
//  - VisibleItems of a node are its visible children in order; while every child is visible the
//    child list itself serves, otherwise a separate list is rebuilt lazily when it is obsolete.
//  - A refused attach or move (loop, level limit, foreign node) changes nothing.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace vorlane {

class TTreeListVo;
class TBaseTreeNodeVo;

//! Where an added or moved node goes, relative to a destination node.
enum TNodeAttachModeVo : int {
    naAddVo,           //!< last child of the destination's parent
    naAddFirstVo,      //!< first child of the destination's parent
    naAddChildVo,      //!< last child of the destination
    naAddChildFirstVo, //!< first child of the destination
    naInsertVo,        //!< before the destination
    naAddAfterVo       //!< after the destination
};

//! A node class: makes a node of that class for a tree. TreeNodeClass<T> gives one for T.
using TTreeNodeClassVo = std::unique_ptr<TBaseTreeNodeVo> (*)(TTreeListVo* Owner);
template <typename T>
std::unique_ptr<TBaseTreeNodeVo> TreeNodeClass(TTreeListVo* Owner)
{
    return std::make_unique<T>(Owner);
}

//! Node comparison for sorting: negative, 0 or positive; ParamSort is passed through.
using TCompareTreeNodesFuncVo = std::function<int(TBaseTreeNodeVo* Node1, TBaseTreeNodeVo* Node2, void* ParamSort)>;

class TBaseTreeNodeVo
{
public:
    //! A free node of AOwner (which may be nullptr for a node outside any tree).
    explicit TBaseTreeNodeVo(TTreeListVo* AOwner);
    TBaseTreeNodeVo(const TBaseTreeNodeVo&) = delete;
    TBaseTreeNodeVo& operator=(const TBaseTreeNodeVo&) = delete;
    //! Frees the children; tells the owner first.
    virtual ~TBaseTreeNodeVo();

    // --- Identity and place ------------------------------------------------------------------
    TTreeListVo* Owner() const { return FLinks ? FLinks->FOwner : nullptr; }
    TBaseTreeNodeVo* Parent() const { return FLinks ? FLinks->FParent : nullptr; }
    //! The object the node stands for (not owned).
    void* Data() const { return FData; }
    void SetData(void* Value) { FData = Value; }
    const QString& Text() const;
    void SetText(const QString& Value) { Links().FText = Value; }
    //! 0 for the root, 1 for a top-level node.
    int Level() const { return FLinks ? FLinks->FLevel : 0; }
    //! Position among the parent's children; -1 while unattached.
    int Index() const;
    //! Ancestor is this node or one of its ancestors.
    bool IsDescendantOf(const TBaseTreeNodeVo* Ancestor) const;
    //! Depth of the subtree below this node (0 for a leaf); walks the subtree.
    int SubtreeHeight() const;

    // --- Children ----------------------------------------------------------------------------
    int Count() const { return FLinks ? int(FLinks->FItems.size()) : 0; }
    //! Raises "List index out of bounds (%d)".
    TBaseTreeNodeVo* Items(int Index) const;
    //! True while the node has child nodes (or was told so for lazily filled trees).
    bool HasChildren() const { return FLinks && FLinks->FHasChildren; }
    void SetHasChildren(bool Value) { Links().FHasChildren = Value; }
    //! Refreshes the visible children first.
    bool HasVisibleChildren();
    void SetHasVisibleChildren(bool Value) { Links().FHasVisibleChildren = Value; }
    //! The children without refreshing anything (for walks that need no visibility).
    const std::vector<std::unique_ptr<TBaseTreeNodeVo>>& Children() const;

    // --- Expansion and visibility ------------------------------------------------------------
    bool Expanded() const { return FLinks && FLinks->FExpanded; }
    //! Changes only when ExpandedChanging allows it; then ExpandedChanged runs.
    void SetExpanded(bool Value);
    //! Sets the flag without asking or telling anyone (new nodes take their default so).
    void SetExpandedSilently(bool Value) { Links().FExpanded = Value; }
    bool Visible() const { return !FLinks || FLinks->FVisible; }
    //! Changes only when VisibleChanging allows it; then VisibleChanged runs.
    void SetVisible(bool Value);
    //! Number of visible children.
    int VisibleCount();
    //! The visible child at Index, nullptr outside 0..VisibleCount()-1.
    TBaseTreeNodeVo* VisibleItems(int Index);
    //! Position among the parent's visible children; -1 when invisible or unattached.
    int VisibleIndex();
    //! Marks the visible children for rebuilding on next use.
    void InvalidateVisibleItems()
    {
        if (FLinks)
            FLinks->FVisibleItemsObsolete = true;
    }

    // --- Overridables, in slot order ----------------------------------------------------------
    //! May the expansion change? Asks the tree.
    virtual bool ExpandedChanging();
    //! May the visibility change? True here.
    virtual bool VisibleChanging();
    //! Marks the visible children obsolete.
    virtual void BuildVisibleItems();
    virtual void ChildVisibleChanged(TBaseTreeNodeVo* ChildNode);
    //! Frees every child.
    virtual void Clear();
    //! Tells the tree.
    virtual void ExpandedChanged();
    //! Sorts the children (and every descendant's when ARecurse) with the tree's quicksort.
    virtual void SortData(const TCompareTreeNodesFuncVo& Compare, void* ParamSort, bool ARecurse);
    //! Tells the parent ChildVisibleChanged.
    virtual void VisibleChanged();

private:
    friend class TTreeListVo;

    //! Where the node stands in its tree.
    struct TLinksVo
    {
        explicit TLinksVo(TTreeListVo* AOwner) : FOwner(AOwner) { }

        QString FText;
        std::vector<std::unique_ptr<TBaseTreeNodeVo>> FItems;
        //! Visible children when some child is invisible; none while the child list serves.
        std::unique_ptr<std::vector<TBaseTreeNodeVo*>> FVisibleItems;
        TTreeListVo* FOwner;
        TBaseTreeNodeVo* FParent = nullptr;
        mutable int FIndex = -1;
        int FLevel = 0;
        int FVisibleCount = 0;
        int FVisibleIndex = -1;
        bool FExpanded = false;
        bool FHasChildren = false;
        bool FHasVisibleChildren = false;
        bool FVisible = true;
        bool FVisibleItemsObsolete = false;
        //! Children positions need renumbering (a move without ReIndex).
        mutable bool FChildIndexesObsolete = false;
    };

    //! The links, made for a free node on first need.
    TLinksVo& Links();
    void RefreshVisibleItems();
    void RenumberChildren(int From);
    void EnsureChildIndexes() const;
    //! Sets the level of this node and its descendants (checked beforehand by the tree).
    void SetLevel(int Value);
    void InsertChild(int Position, std::unique_ptr<TBaseTreeNodeVo> Child);
    std::unique_ptr<TBaseTreeNodeVo> TakeChild(int Position);

    void* FData = nullptr;
    std::unique_ptr<TLinksVo> FLinks;
};

class TTreeListVo : public TComponent
{
    Q_OBJECT

public:
    //! The root is a node of ItemClass too.
    explicit TTreeListVo(QObject* AOwner = nullptr, TTreeNodeClassVo ItemClass = &TreeNodeClass<TBaseTreeNodeVo>);
    ~TTreeListVo() override;

    static constexpr int DefaultMaxLevel = 1000;

    TTreeNodeClassVo ItemClass() const { return FItemClass; }
    //! Level 0, never shown; its children are the top-level nodes.
    TBaseTreeNodeVo* Root() const { return FRoot.get(); }
    int MaxLevel() const { return FMaxLevel; }

    // --- Building ------------------------------------------------------------------------------
    //! A new node of the item class appended to Parent (nullptr: the root).
    TBaseTreeNodeVo* AddChild(const QString& Text, TBaseTreeNodeVo* Parent, void* Data);
    //! Frees Node and its subtree; the following siblings are renumbered when ReIndex (else on
    //! first read). An unattached node is left to whoever made it.
    void DeleteNode(TBaseTreeNodeVo* Node, bool ReIndex);
    //! Moves Node (with its subtree) as Mode says. Nothing happens for the root, for none, for
    //! an unattached node, or for the root as destination with a mode other than the two child modes. Raises
    //! "Reference-loop found" for a destination inside Node's subtree, the level error past
    //! MaxLevel and the owner error for a node of another tree; nothing changes then.
    virtual void MoveTo(TBaseTreeNodeVo* Node, TBaseTreeNodeVo* Destination, bool ReIndex, TNodeAttachModeVo Mode);
    //! Frees every node under the root.
    virtual void Clear();

    // --- Expansion -----------------------------------------------------------------------------
    //! Node nullptr means the root; childless nodes and the root itself are left as they are.
    void Expand(TBaseTreeNodeVo* Node, bool Recurse);
    //! Collapses even childless nodes (never the root).
    void Collapse(TBaseTreeNodeVo* Node, bool Recurse);

    // --- Sorting -------------------------------------------------------------------------------
    //! Sorts the top-level nodes (and every node's children when ARecurse) with CompareProg,
    //! or with CompareTreeNodes when CompareProg is empty.
    virtual void SortData(void* ParamSort, bool ARecurse, const TCompareTreeNodesFuncVo& CompareProg = {});

    // --- Walking (pre-order; the root is never part of a walk) ---------------------------------
    TBaseTreeNodeVo* GetFirst() const;
    //! The deepest last descendant of Node (nullptr: the root); nullptr for an empty tree.
    TBaseTreeNodeVo* GetLast(TBaseTreeNodeVo* Node = nullptr) const;
    //! nullptr past the end; the root answers itself.
    TBaseTreeNodeVo* GetNext(TBaseTreeNodeVo* Node) const;
    //! nullptr before the first node; the root answers itself.
    TBaseTreeNodeVo* GetPrevious(TBaseTreeNodeVo* Node) const;
    TBaseTreeNodeVo* GetFirstChild(TBaseTreeNodeVo* Node) const;
    TBaseTreeNodeVo* GetLastChild(TBaseTreeNodeVo* Node) const;
    TBaseTreeNodeVo* GetNextSibling(TBaseTreeNodeVo* Node) const;
    TBaseTreeNodeVo* GetPrevSibling(TBaseTreeNodeVo* Node) const;
    TBaseTreeNodeVo* GetFirstVisible() const;
    //! The next visible node in pre-order, skipping invisible subtrees and, when
    //! ConsiderCollapsed, the children of collapsed nodes.
    TBaseTreeNodeVo* GetNextVisible(TBaseTreeNodeVo* Node, bool ConsiderCollapsed) const;

    // --- Events --------------------------------------------------------------------------------
    //! Answers whether Node's expansion may change; unassigned means yes.
    std::function<bool(TTreeListVo* Sender, TBaseTreeNodeVo* Node)> OnExpandedChanging;
    std::function<void(TTreeListVo* Sender, TBaseTreeNodeVo* Node)> OnExpandedChanged;

    // --- Overridables, in slot order ------------------------------------------------------------
    virtual bool ExpandedChanging(TBaseTreeNodeVo* Node);
    virtual void ExpandedChanged(TBaseTreeNodeVo* Node);
    //! 0 here.
    virtual int CompareTreeNodes(TBaseTreeNodeVo* Rec1, TBaseTreeNodeVo* Rec2, void* ParamSort);
    //! After Node was attached (Attached) or detached (!Attached).
    virtual void NodeAttachChanged(TBaseTreeNodeVo* Node, bool Attached);
    //! A node of this tree is being freed (its children follow, each with its own call).
    virtual void NodeDestroying(TBaseTreeNodeVo* Node);

protected:
    //! A new unattached node of the item class.
    std::unique_ptr<TBaseTreeNodeVo> CreateNode();
    //! Parent and position Mode gives for Destination; false when nothing is to happen.
    bool AttachTarget(TBaseTreeNodeVo* Destination, TNodeAttachModeVo Mode, TBaseTreeNodeVo*& Parent,
                      int& Position) const;
    //! Raises the level error when a subtree of height Height would go below level Level.
    void CheckLevel(int Level, int Height) const;
    //! Attaches the free node Child at Position of Parent (-1 or past the end: last).
    TBaseTreeNodeVo* AttachNode(std::unique_ptr<TBaseTreeNodeVo> Child, TBaseTreeNodeVo* Parent, int Position,
                                bool ReIndex);
    //! Takes Node out of its parent; the caller owns it.
    std::unique_ptr<TBaseTreeNodeVo> DetachNode(TBaseTreeNodeVo* Node, bool ReIndex);
    //! Takes the given children of Parent out in one pass (in their order among the children);
    //! the caller owns them.
    std::vector<std::unique_ptr<TBaseTreeNodeVo>> DetachChildren(TBaseTreeNodeVo* Parent,
                                                                 const std::vector<TBaseTreeNodeVo*>& Nodes);
    //! Set while the whole tree is being freed: per-node bookkeeping can be skipped.
    bool FClearingAll = false;

private:
    void CheckOwner(const TBaseTreeNodeVo* Node) const;

    TTreeNodeClassVo FItemClass;
    std::unique_ptr<TBaseTreeNodeVo> FRoot;
    int FMaxLevel = DefaultMaxLevel;
};

//! The quicksort of the engine (Hoare partition on the middle element) over a node vector.
void QuickSortTreeNodes(std::vector<std::unique_ptr<TBaseTreeNodeVo>>& Items, int L, int R,
                        const TCompareTreeNodesFuncVo& Compare, void* ParamSort);

} // namespace vorlane
