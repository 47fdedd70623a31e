#pragma once
/*
 * Row categories of the vertical grid: the settings (TDBVertGridRowCategoriesVo), the named
 * properties of categories (TDBVertGridCategoryPropListVo) and the category tree
 * (TDBVertGridCategoryTreeListVo on the library's general tree) whose visible flat list is the
 * order of the grid's rows while categories are active.
 *
 * Invariants:
 *  - a field-row node never has children: adding or moving a node under one raises
 *    "FieldRow node can't containt subnodes." and changes nothing;
 *  - a field-row node refers to a row of the grid; a row leaving the collection takes its node
 *    with it, so the tree never holds a dangling row;
 *  - the flat list (category rows, and the field rows of expanded categories that pass the
 *    grid's row filter) is rebuilt lazily after any change of the tree, an expansion or the
 *    filter;
 *  - the tree remembers the expansion of every category by name, also of categories that
 *    a regrouping removed, so a category that comes back opens as the user left it.
 */
#include "memtable/MemTreeVo.h"
#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"
#include "vertgrid/DBVertGridTypesVo.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <climits>
#include <functional>
#include <vector>

namespace vorlane {

class TCustomDBVertGridVo;
class TDBVertGridCategoryTreeListVo;
class TField;
class TFieldRowVo;

//! The category of a field when rows are grouped by data type: "(Unknown)" (no field or an
//! unknown type), "Text", "Boolean", "DateTime", "BLOB", "Numeric" or "(Other)".
QString FieldDataTypeCategoryVo(const TField* Field);

// --- Category properties --------------------------------------------------------------------------

class TDBVertGridCategoryPropVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString DisplayText READ DisplayText WRITE SetDisplayText)
    Q_PROPERTY(bool DefaultExpanded READ DefaultExpanded WRITE SetDefaultExpanded)
    Q_CLASSINFO("DefaultExpanded", "default False")

public:
    Q_INVOKABLE explicit TDBVertGridCategoryPropVo(TCollection* Collection = nullptr);

    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    const QString& DisplayText() const { return FDisplayText; }
    void SetDisplayText(const QString& Value);
    bool DefaultExpanded() const { return FDefaultExpanded; }
    void SetDefaultExpanded(bool Value);
    QString DisplayName() const override { return FName; }

    void Assign(const TPersistent* Source) override;

private:
    QString FName;
    QString FDisplayText;
    bool FDefaultExpanded = false;
};

class TDBVertGridCategoryPropListVo : public TCollection
{
    Q_OBJECT

public:
    TDBVertGridCategoryPropListVo(TCustomDBVertGridVo* AGrid, QObject* Owner = nullptr);

    TDBVertGridCategoryPropVo* Items(int Index) const { return ItemsAs<TDBVertGridCategoryPropVo>(Index); }
    TDBVertGridCategoryPropVo* Add() { return static_cast<TDBVertGridCategoryPropVo*>(TCollection::Add()); }
    //! The property of that name (exactly; the empty name names the unassigned category), or
    //! nullptr.
    TDBVertGridCategoryPropVo* FindCategoryProp(const QString& Name) const;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCustomDBVertGridVo* FGrid;
};

// --- Category tree --------------------------------------------------------------------------------

class TDBVertGridCategoryTreeNodeVo : public TBaseTreeNodeVo
{
public:
    explicit TDBVertGridCategoryTreeNodeVo(TTreeListVo* AOwner);

    TDBVertGridCategoryTreeListVo* Tree() const;
    TDBVertGridCategoryTreeNodeVo* ParentNode() const;
    TDBVertGridCategoryTreeNodeVo* Child(int Index) const
    {
        return static_cast<TDBVertGridCategoryTreeNodeVo*>(Items(Index));
    }

    TDBVertGridCategoryRowTypeVo RowType() const { return FRowType; }
    bool IsCategory() const { return FRowType == vgctCategoryRowVo; }
    //! The row of a field-row node (nullptr for categories).
    TFieldRowVo* FieldRow() const { return FFieldRow; }
    const QString& CategoryName() const { return FCategoryName; }
    void SetCategoryName(const QString& Value) { FCategoryName = Value; }
    const QString& CategoryDisplayText() const { return FCategoryDisplayText; }
    void SetCategoryDisplayText(const QString& Value) { FCategoryDisplayText = Value; }
    //! What a category row shows: its display text, else its name, else "(Not assigned)".
    QString DisplayText() const;
    //! Not owned; the property the category took its settings from, or nullptr.
    TDBVertGridCategoryPropVo* CategoryProp() const { return FCategoryProp.data(); }
    void SetCategoryProp(TDBVertGridCategoryPropVo* Value) { FCategoryProp = Value; }
    //! The key top-level categories are sorted by (a property's index, else INT_MAX).
    int SortIndex() const { return FSortIndex; }
    void SetSortIndex(int Value) { FSortIndex = Value; }

    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }
    //! The node's row height in the grid.
    int CalcRowHeight() const;
    //! Sorts the children by SortIndex, equal keys keeping their order.
    void SortBySortIndex();
    //! Moves the node to position Value among its siblings.
    void SetIndex(int Value);

private:
    friend class TDBVertGridCategoryTreeListVo;

    TDBVertGridCategoryRowTypeVo FRowType = vgctCategoryRowVo;
    QString FCategoryName;
    QString FCategoryDisplayText;
    QPointer<TDBVertGridCategoryPropVo> FCategoryProp;
    int FSortIndex = INT_MAX;
    TFieldRowVo* FFieldRow = nullptr;
};

class TDBVertGridCategoryTreeListVo : public TTreeListVo
{
    Q_OBJECT

public:
    using TNodeFilterVo = std::function<bool(TDBVertGridCategoryTreeNodeVo* FieldRowNode)>;

    explicit TDBVertGridCategoryTreeListVo(TCustomDBVertGridVo* AGrid, QObject* AOwner = nullptr);
    ~TDBVertGridCategoryTreeListVo() override;

    TCustomDBVertGridVo* Grid() const { return FGrid; }
    TDBVertGridCategoryTreeNodeVo* RootNode() const { return static_cast<TDBVertGridCategoryTreeNodeVo*>(Root()); }
    //! Top-level node at Index.
    TDBVertGridCategoryTreeNodeVo* TopNode(int Index) const { return RootNode()->Child(Index); }
    int TopCount() const { return RootNode()->Count(); }

    // --- Building --------------------------------------------------------------------------------
    //! A new category node, last child of Parent (nullptr: the top level). Its expansion is the
    //! one remembered for Name, else DefaultExpanded.
    TDBVertGridCategoryTreeNodeVo* CreateCategoryRow(TDBVertGridCategoryTreeNodeVo* Parent,
                                                     const QString& Name = QString(), bool DefaultExpanded = false);
    //! A new field-row node for Row, last child of Parent (nullptr: the top level).
    TDBVertGridCategoryTreeNodeVo* CreateFieldRow(TDBVertGridCategoryTreeNodeVo* Parent, TFieldRowVo* Row);
    //! Any node added under a field-row node raises "FieldRow node can't containt subnodes.".
    TBaseTreeNodeVo* AddChild(const QString& Text, TBaseTreeNodeVo* Parent, void* Data);
    void MoveTo(TBaseTreeNodeVo* Node, TBaseTreeNodeVo* Destination, bool ReIndex, TNodeAttachModeVo Mode) override;
    //! One field-row node per visible row of the grid, in order, no categories.
    void InitTreeFromGridColumns();
    //! Removes every field-row node; categories stay with their expansion.
    void RemoveFieldRowNodes();
    //! Removes the categories left without children (at any depth).
    void DeleteEmptyCategories();
    //! The top-level category of that name (exactly), or nullptr.
    TDBVertGridCategoryTreeNodeVo* CategoryTreeNodeByName(const QString& Name) const;
    //! The node of a row, or nullptr.
    TDBVertGridCategoryTreeNodeVo* FieldRowNode(const TFieldRowVo* Row) const;
    //! A row's category name changed: the grid regroups.
    void CategoryNameChanged(TFieldRowVo* Row);
    //! A row is leaving the grid: its node goes.
    void FieldRowRemoved(const TFieldRowVo* Row);

    // --- Expansion ---------------------------------------------------------------------------------
    void CollapseAll();
    void ExpandAll();
    //! The expansion remembered for a category name (false when none is).
    bool RememberedExpansion(const QString& Name, bool Default) const;

    // --- The flat list ---------------------------------------------------------------------------------
    //! Field rows the filter rejects are left out, and categories that keep no row.
    void SetNodeFilter(TNodeFilterVo Filter);
    //! Rebuilds the flat list now (it is rebuilt on demand anyway).
    void BuildFlatList();
    int FlatCount();
    TDBVertGridCategoryTreeNodeVo* FlatItem(int Index);
    //! Position in the flat list, -1 when the node is not in it.
    int FlatIndexOfNode(const TDBVertGridCategoryTreeNodeVo* Node);
    int FlatIndexOfFieldRow(const TFieldRowVo* Row);
    void InvalidateFlatList() { FFlatListObsolete = true; }

    // --- Tree hooks --------------------------------------------------------------------------------
    void ExpandedChanged(TBaseTreeNodeVo* Node) override;
    void NodeAttachChanged(TBaseTreeNodeVo* Node, bool Attached) override;
    void NodeDestroying(TBaseTreeNodeVo* Node) override;

private:
    //! Raises when Parent is a field-row node.
    static void CheckCanHaveChildren(const TBaseTreeNodeVo* Parent);
    bool PassesFilter(TDBVertGridCategoryTreeNodeVo* Node) const;
    //! Adds the node and (when expanded) what it keeps; answers whether it kept any field row.
    bool AppendToFlatList(TDBVertGridCategoryTreeNodeVo* Node);
    void DeleteEmptyCategoriesUnder(TBaseTreeNodeVo* Parent);

    TCustomDBVertGridVo* FGrid;
    std::vector<TDBVertGridCategoryTreeNodeVo*> FFlatList;
    QHash<const TDBVertGridCategoryTreeNodeVo*, int> FFlatIndex;
    bool FFlatListObsolete = true;
    TNodeFilterVo FNodeFilter;
    QHash<QString, bool> FExpansionByName;
    //! Expanding or collapsing all: the grid hears of it once, at the end.
    bool FSilentExpansion = false;
};

// --- Settings -------------------------------------------------------------------------------------

class TDBVertGridRowCategoriesVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Active", "default False")
    Q_PROPERTY(
        vorlane::TCategoryGroupingTypeVo CategoryGroupingType READ CategoryGroupingType WRITE SetCategoryGroupingType)
    Q_CLASSINFO("CategoryGroupingType", "default cgtFieldRowCategoryNameVo")
    Q_PROPERTY(vorlane::TDBVertGridCategoryPropListVo* CategoryProps READ CategoryProps)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(
        vorlane::TDBVertGridGlyphStyleVo ExpandingGlyphStyle READ ExpandingGlyphStyle WRITE SetExpandingGlyphStyle)
    Q_CLASSINFO("ExpandingGlyphStyle", "default vgtgsDefaultVo")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(vorlane::TDBVGCategoriesRowMoveOptionsVo RowMoveOptions READ RowMoveOptions WRITE SetRowMoveOptions)
    Q_CLASSINFO("RowMoveOptions", "default []")

public:
    explicit TDBVertGridRowCategoriesVo(TCustomDBVertGridVo* AGrid, QObject* Parent = nullptr);
    ~TDBVertGridRowCategoriesVo() override;

    TCustomDBVertGridVo* Grid() const { return FGrid; }
    //! Activating builds the tree from the rows when it is empty; the grid lays out again.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TCategoryGroupingTypeVo CategoryGroupingType() const { return FCategoryGroupingType; }
    void SetCategoryGroupingType(TCategoryGroupingTypeVo Value);
    TDBVertGridCategoryPropListVo* CategoryProps() const { return FCategoryProps; }
    //! clDefault: a shade between the grid's fixed colour and its colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor ActualColor() const;
    TDBVertGridGlyphStyleVo ExpandingGlyphStyle() const { return FExpandingGlyphStyle; }
    void SetExpandingGlyphStyle(TDBVertGridGlyphStyleVo Value);
    //! The grid's font, bold, while ParentFont.
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return !FFont.Parent(); }
    bool ParentFont() const { return FFont.Parent(); }
    void SetParentFont(bool Value);
    //! Dragging a field row into another category renames its category; category rows may be
    //! dragged among their siblings.
    TDBVGCategoriesRowMoveOptionsVo RowMoveOptions() const { return FRowMoveOptions; }
    void SetRowMoveOptions(TDBVGCategoriesRowMoveOptionsVo Value) { FRowMoveOptions = Value; }
    //! The category tree (owned).
    TDBVertGridCategoryTreeListVo* CategoriesTree() const { return FTree; }

    void Assign(const TPersistent* Source) override;

private:
    void Changed();
    //! The grid's font, bold.
    QFont ParentsFont() const;

    TCustomDBVertGridVo* FGrid;
    bool FActive = false;
    TCategoryGroupingTypeVo FCategoryGroupingType = cgtFieldRowCategoryNameVo;
    TDBVertGridCategoryPropListVo* FCategoryProps; // Qt child
    TColor FColor = clDefault;
    TDBVertGridGlyphStyleVo FExpandingGlyphStyle = vgtgsDefaultVo;
    TParentedFontVo FFont;
    TDBVGCategoriesRowMoveOptionsVo FRowMoveOptions;
    TDBVertGridCategoryTreeListVo* FTree; // Qt child
};

} // namespace vorlane
