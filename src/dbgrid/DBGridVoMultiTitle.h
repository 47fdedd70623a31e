#pragma once
/*
 * The multi-title tree of the data grid, free of widgets: one leaf per column, built from the
 * title captions split at "|" into group nodes that stand over runs of adjacent columns with the
 * same leading part, and sized so that every leaf reaches the bottom of the title row.
 *
 * Invariants: the root always exists; leaves are in column order and every leaf is a descendant
 * of the root; a group has at least one child; GetNextSibling wraps from the last child to the
 * first, so loops over siblings count their children instead of waiting for a null. Left is the
 * distance of a node's left edge from the left edge of the first leaf, in pixels, so a group's
 * rectangle follows from any one of its leaves' cells.
 */
#include "dbgrid/DBGridVoTypes.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

class TColumnVo;

class TDBGridMultiTitleNodeVo
{
public:
    TDBGridMultiTitleNodeVo(TDBGridMultiTitleNodeTypeVo Type, QString Text)
        : FNodeType(Type), FText(std::move(Text)) { }

    TDBGridMultiTitleNodeTypeVo NodeType() const { return FNodeType; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { FHeight = Value; }
    //! The title's vertical line counted into the width of a group.
    int VLineWidth() const { return FVLineWidth; }
    void SetVLineWidth(int Value) { FVLineWidth = Value; }
    //! Space kept at the right for the sort marker and the filter button.
    int WIndent() const { return FWIndent; }
    void SetWIndent(int Value) { FWIndent = Value; }
    //! The column of a leaf, nullptr for the root and groups.
    TColumnVo* Column() const { return FColumn; }
    void SetColumn(TColumnVo* Value) { FColumn = Value; }
    //! See the file notes.
    int Left() const { return FLeft; }
    //! Sum of the heights of the ancestors below the root: where the node's cell begins.
    int Top() const;

    // --- Tree links ----------------------------------------------------------------------------
    TDBGridMultiTitleNodeVo* GetParent() const { return FParent; }
    int ChildCount() const { return int(FChildren.size()); }
    TDBGridMultiTitleNodeVo* Child(int Index) const { return FChildren[std::size_t(Index)].get(); }
    bool HasChildren() const { return !FChildren.empty(); }
    TDBGridMultiTitleNodeVo* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
    //! The next child of the parent, the first one after the last (nullptr for the root).
    TDBGridMultiTitleNodeVo* GetNextSibling() const;
    //! 0 for the root, 1 for its children, …
    int GetLevel() const;
    int IndexInParent() const;
    //! The first and the last leaf below the node (the node itself for a leaf).
    const TDBGridMultiTitleNodeVo* FirstLeaf() const;
    const TDBGridMultiTitleNodeVo* LastLeaf() const;

private:
    friend class TDBGridMultiTitleTreeListVo;

    TDBGridMultiTitleNodeTypeVo FNodeType;
    QString FText;
    int FWidth = 0;
    int FHeight = 0;
    int FVLineWidth = 0;
    int FWIndent = 0;
    int FLeft = 0;
    TColumnVo* FColumn = nullptr;
    TDBGridMultiTitleNodeVo* FParent = nullptr;
    std::vector<std::unique_ptr<TDBGridMultiTitleNodeVo>> FChildren;
};

class TDBGridMultiTitleTreeListVo
{
public:
    //! The height of Text wrapped at Width, in the font of Node's title.
    using TMeasureTextVo = std::function<int(const TDBGridMultiTitleNodeVo& Node, int Width)>;

    //! The height of a group node as it is made.
    static constexpr int GroupNodeHeight = 20;

    TDBGridMultiTitleTreeListVo();

    TDBGridMultiTitleNodeVo* Root() const { return FRoot.get(); }
    //! The leaves in column order.
    const std::vector<TDBGridMultiTitleNodeVo*>& Leaves() const { return FLeaves; }
    //! The leaf of a column, or nullptr.
    TDBGridMultiTitleNodeVo* LeafOfColumn(const TColumnVo* Column) const;

    void Clear();
    //! A leaf under the root, after the leaves already added.
    TDBGridMultiTitleNodeVo* AddLeaf(const QString& Text, TColumnVo* Column, int Width, int Height, int VLineWidth,
                                     int WIndent);
    //! Groups runs of adjacent sibling leaves whose texts share their first "|" part, until no
    //! leaf text has a "|" left that a run could take; then computes every node's Left.
    void BuildGroups();
    //! Heights from the root down: each node needs the height of its text at its width
    //! (less 4, its WIndent and ExtraMargin) plus VTitleMargin, plus the height of its subtree.
    //! Answers the root's height.
    int CalcHeights(const TMeasureTextVo& Measure, int VTitleMargin, int ExtraMargin, bool BorderInFillStyle);

private:
    bool GroupFirstRun();
    int CalcChildHeights(TDBGridMultiTitleNodeVo& Parent, const TMeasureTextVo& Measure, int VTitleMargin,
                         int ExtraMargin, bool BorderInFillStyle);
    void CalcLefts(TDBGridMultiTitleNodeVo& Node, int& Running);

    std::unique_ptr<TDBGridMultiTitleNodeVo> FRoot;
    std::vector<TDBGridMultiTitleNodeVo*> FLeaves;
};

//! The first "|" part of a caption, and whether it has one.
bool SplitMultiTitleCaptionVo(const QString& Caption, QString& FirstPart, QString& Rest);

} // namespace vorlane
