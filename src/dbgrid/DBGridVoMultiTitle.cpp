/*
 * The multi-title tree; see DBGridVoMultiTitle.h.
 */
#include "dbgrid/DBGridVoMultiTitle.h"

#include <algorithm>

namespace vorlane {

// Splits at the first bar only: "A|B|C" gives "A" and "B|C", and "|X" gives an empty first part
// and still answers true. Without a bar both outputs keep their old contents. Caption must not be
// the same object as FirstPart, because it is read again after FirstPart is written.
bool SplitMultiTitleCaptionVo(const QString& Caption, QString& FirstPart, QString& Rest)
{
    const qsizetype bar = Caption.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return false;
    FirstPart = Caption.left(bar);
    Rest = Caption.mid(bar + 1);
    return true;
}

// --- Nodes ---------------------------------------------------------------------------------------

int TDBGridMultiTitleNodeVo::Top() const
{
    int top = 0;
    // The test on p->FParent leaves the root out, whose height is that of the whole title. A leaf
    // in a 20 pixel group directly under the root begins at 20; a child of the root begins at 0.
    for (const TDBGridMultiTitleNodeVo* p = FParent; p && p->FParent; p = p->FParent)
        top += p->FHeight;
    return top;
}

int TDBGridMultiTitleNodeVo::IndexInParent() const
{
    // The position is searched for, not stored, so grouping can move nodes without having to
    // renumber them. The root answers -1.
    if (!FParent)
        return -1;
    for (int i = 0; i < FParent->ChildCount(); ++i)
        if (FParent->Child(i) == this)
            return i;
    return -1;
}

TDBGridMultiTitleNodeVo* TDBGridMultiTitleNodeVo::GetNextSibling() const
{
    if (!FParent)
        return nullptr;
    const int next = IndexInParent() + 1;
    // An only child gets itself as its next sibling.
    return FParent->Child(next < FParent->ChildCount() ? next : 0);
}

int TDBGridMultiTitleNodeVo::GetLevel() const
{
    int level = 0;
    for (const TDBGridMultiTitleNodeVo* p = FParent; p; p = p->FParent)
        ++level;
    return level;
}

const TDBGridMultiTitleNodeVo* TDBGridMultiTitleNodeVo::FirstLeaf() const
{
    const TDBGridMultiTitleNodeVo* n = this;
    while (n->HasChildren())
        n = n->FChildren.front().get();
    return n;
}

const TDBGridMultiTitleNodeVo* TDBGridMultiTitleNodeVo::LastLeaf() const
{
    const TDBGridMultiTitleNodeVo* n = this;
    while (n->HasChildren())
        n = n->FChildren.back().get();
    return n;
}

// --- The tree ------------------------------------------------------------------------------------

TDBGridMultiTitleTreeListVo::TDBGridMultiTitleTreeListVo()
    : FRoot(std::make_unique<TDBGridMultiTitleNodeVo>(gmtnRootVo, QString()))
{
}

void TDBGridMultiTitleTreeListVo::Clear()
{
    // Dropping the root's children destroys all other nodes, so FLeaves, which holds plain
    // pointers to some of them, has to be emptied along with them.
    FRoot->FChildren.clear();
    FRoot->FHeight = 0;
    FLeaves.clear();
}

TDBGridMultiTitleNodeVo* TDBGridMultiTitleTreeListVo::LeafOfColumn(const TColumnVo* Column) const
{
    for (TDBGridMultiTitleNodeVo* leaf : FLeaves)
        if (leaf->FColumn == Column)
            return leaf;
    return nullptr;
}

TDBGridMultiTitleNodeVo* TDBGridMultiTitleTreeListVo::AddLeaf(const QString& Text, TColumnVo* Column, int Width,
                                                              int Height, int VLineWidth, int WIndent)
{
    auto leaf = std::make_unique<TDBGridMultiTitleNodeVo>(gmtnColumnTitleVo, Text);
    leaf->FColumn = Column;
    leaf->FWidth = Width;
    leaf->FHeight = Height;
    leaf->FVLineWidth = VLineWidth;
    leaf->FWIndent = WIndent;
    leaf->FParent = FRoot.get();
    // The tree owns the leaf through the root's child list; FLeaves only refers to it. Moving the
    // unique_ptr leaves the node at its address, so the pointer stays valid through this move and
    // through later regrouping.
    FLeaves.push_back(leaf.get());
    FRoot->FChildren.push_back(std::move(leaf));
    return FLeaves.back();
}

bool TDBGridMultiTitleTreeListVo::GroupFirstRun()
{
    QString head;
    QString rest;
    // Makes one group for the first leaf that still has a bar, then returns. FLeaves keeps its
    // contents and order; only parents, texts and heights of leaves change.
    for (TDBGridMultiTitleNodeVo* leaf : FLeaves) {
        if (!SplitMultiTitleCaptionVo(leaf->FText, head, rest))
            continue;
        // The run: this leaf and the leaves right after it under the same parent whose first
        // part is the same (case-sensitive).
        TDBGridMultiTitleNodeVo* parent = leaf->FParent;
        const int first = leaf->IndexInParent();
        int last = first;
        QString part;
        while (last + 1 < parent->ChildCount()) {
            TDBGridMultiTitleNodeVo* next = parent->Child(last + 1);
            // A node that already has children ends the run, so a finished group is not drawn into
            // a new one. For "A|x", "A|y", "B|z" the run of the first leaf is 0 to 1. "B|z" later
            // forms a group with a single child.
            if (next->HasChildren() || !SplitMultiTitleCaptionVo(next->FText, part, rest) || part != head)
                break;
            ++last;
        }
        auto group = std::make_unique<TDBGridMultiTitleNodeVo>(gmtnGroupVo, head);
        group->FHeight = GroupNodeHeight;
        group->FVLineWidth = leaf->FVLineWidth;
        group->FParent = parent;
        int width = 0;
        for (int i = first; i <= last; ++i) {
            std::unique_ptr<TDBGridMultiTitleNodeVo>& moved = parent->FChildren[std::size_t(i)];
            // Removes the head and its bar: "A|x" becomes "x". The group takes its height out of
            // the leaf, so the column of nodes keeps its total height.
            moved->FText = moved->FText.mid(head.size() + 1);
            moved->FHeight -= GroupNodeHeight;
            moved->FParent = group.get();
            width += moved->FWidth + moved->FVLineWidth;
            group->FChildren.push_back(std::move(moved));
        }
        // Each child counts its width and its line, and the last line is then taken off as the
        // group's own. Widths 50 and 60 with lines of 1 give 51 + 61 - 1 = 111.
        group->FWidth = width - std::max(0, group->FVLineWidth);
        // The moved entries are empty pointers by now and must leave the list. Inserting the group
        // at the same index keeps the columns in order.
        parent->FChildren.erase(parent->FChildren.begin() + first, parent->FChildren.begin() + last + 1);
        parent->FChildren.insert(parent->FChildren.begin() + first, std::move(group));
        return true;
    }
    return false;
}

// Nested levels come from repeated passes: "A|B|x" and "A|B|y" first get a group A over "B|x" and
// "B|y", and the next pass puts a group B inside it.
void TDBGridMultiTitleTreeListVo::BuildGroups()
{
    // Every pass strips one "|" part from at least one leaf, so the loop ends.
    while (GroupFirstRun()) {
    }
    int running = 0;
    CalcLefts(*FRoot, running);
}

void TDBGridMultiTitleTreeListVo::CalcLefts(TDBGridMultiTitleNodeVo& Node, int& Running)
{
    if (!Node.HasChildren()) {
        Node.FLeft = Running;
        // Only leaves move the running position. The lower bound matters when the line width is
        // negative: width 0 with line -1 adds 0, not -1, so following columns do not shift left.
        Running += std::max(0, Node.FWidth + Node.FVLineWidth);
        return;
    }
    for (auto& child : Node.FChildren)
        CalcLefts(*child, Running);
    Node.FLeft = Node.FChildren.front()->FLeft;
}

int TDBGridMultiTitleTreeListVo::CalcChildHeights(TDBGridMultiTitleNodeVo& Parent, const TMeasureTextVo& Measure,
                                                  int VTitleMargin, int ExtraMargin, bool BorderInFillStyle)
{
    // Works in two passes, since no child can be sized before the tallest branch is known. With a
    // group needing 18 over a subtree of 20 and a leaf needing 50, the total is 50: the leaf gets
    // 50 and the group 50 - 20 = 30, so both branches end at the same bottom.
    std::vector<int> subtree(Parent.FChildren.size(), 0);
    int total = 0;
    for (std::size_t i = 0; i < Parent.FChildren.size(); ++i) {
        TDBGridMultiTitleNodeVo& child = *Parent.FChildren[i];
        if (child.HasChildren())
            subtree[i] = CalcChildHeights(child, Measure, VTitleMargin, ExtraMargin, BorderInFillStyle);
        const int textWidth = child.FWidth - 4 - child.FWIndent - ExtraMargin;
        // A child without width needs no height for its own text, and Measure is not called for
        // it; its subtree still counts.
        int need = child.FWidth > 0 ? Measure(child, std::max(0, textWidth)) + VTitleMargin : 0;
        need += subtree[i];
        // Added for children of the root only, so a branch gets the extra pixel once and not once
        // per level.
        if (BorderInFillStyle && &Parent == FRoot.get())
            need += 1;
        total = std::max(total, need);
    }
    for (std::size_t i = 0; i < Parent.FChildren.size(); ++i) {
        TDBGridMultiTitleNodeVo& child = *Parent.FChildren[i];
        child.FHeight = child.HasChildren() ? total - subtree[i] : total;
    }
    // Final for the root. For a group this value is provisional: the caller's second pass replaces
    // it with the group's own share.
    Parent.FHeight = total;
    return total;
}

int TDBGridMultiTitleTreeListVo::CalcHeights(const TMeasureTextVo& Measure, int VTitleMargin, int ExtraMargin,
                                             bool BorderInFillStyle)
{
    // An empty tree has height 0 and does not call Measure.
    if (!FRoot->HasChildren()) {
        FRoot->FHeight = 0;
        return 0;
    }
    return CalcChildHeights(*FRoot, Measure, VTitleMargin, ExtraMargin, BorderInFillStyle);
}

} // namespace vorlane
