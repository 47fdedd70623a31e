/*
 * Row categories: the category properties, the category tree and its flat list, and the
 * categories' settings; see DBVertGridCategoriesVo.h. The regrouping itself belongs to the
 * grid (DefaultCheckRebuildRowCategories), which knows the rows and the record.
 */
#include "vertgrid/DBVertGridCategoriesVo.h"

#include "platform/core/Exceptions.h"
#include "vertgrid/DBVertGridsVo.h"

#include <algorithm>

namespace vorlane {

namespace {

// Text of the exception CheckCanHaveChildren throws, so AddChild, MoveTo, CreateCategoryRow and
// CreateFieldRow share it.
const char* const SFieldRowHasNoSubnodes = "FieldRow node can't containt subnodes.";

// The cast is unchecked. It holds because the tree's constructor hands TTreeListVo this node class
// to create its nodes with.
TDBVertGridCategoryTreeNodeVo* AsNode(TBaseTreeNodeVo* Node)
{
    return static_cast<TDBVertGridCategoryTreeNodeVo*>(Node);
}

} // namespace

// --- Category properties --------------------------------------------------------------------------

TDBVertGridCategoryPropVo::TDBVertGridCategoryPropVo(TCollection* Collection) : TCollectionItem(Collection) { }

// An equal value returns before Changed, so writing the same name again does not set off a
// regrouping. The comparison is case-sensitive.
void TDBVertGridCategoryPropVo::SetName(const QString& Value)
{
    if (FName == Value)
        return;
    FName = Value;
    Changed(false);
}

void TDBVertGridCategoryPropVo::SetDisplayText(const QString& Value)
{
    if (FDisplayText == Value)
        return;
    FDisplayText = Value;
    Changed(false);
}

void TDBVertGridCategoryPropVo::SetDefaultExpanded(bool Value)
{
    if (FDefaultExpanded == Value)
        return;
    FDefaultExpanded = Value;
    Changed(false);
}

// The fields are written directly and not through the setters, so copying three properties reports
// one change instead of up to three. A source of another class goes to the base implementation.
void TDBVertGridCategoryPropVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TDBVertGridCategoryPropVo*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    FName = src->FName;
    FDisplayText = src->FDisplayText;
    FDefaultExpanded = src->FDefaultExpanded;
    Changed(false);
}

TDBVertGridCategoryPropListVo::TDBVertGridCategoryPropListVo(TCustomDBVertGridVo* AGrid, QObject* Owner)
    : TCollection(TCollectionItemClass::Of<TDBVertGridCategoryPropVo>(), Owner), FGrid(AGrid)
{
}

// Linear search that returns the first match, so with duplicate names the item with the lower
// index wins. Returns null when no item has the name.
TDBVertGridCategoryPropVo* TDBVertGridCategoryPropListVo::FindCategoryProp(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name() == Name)
            return Items(i);
    return nullptr;
}

// The item is ignored because any change to a category property can affect the grouping as a
// whole. The grid is told once and works out the consequences itself.
void TDBVertGridCategoryPropListVo::Update(TCollectionItem*)
{
    if (FGrid)
        FGrid->RowCategoriesChanged();
}

// --- Tree node ------------------------------------------------------------------------------------

TDBVertGridCategoryTreeNodeVo::TDBVertGridCategoryTreeNodeVo(TTreeListVo* AOwner) : TBaseTreeNodeVo(AOwner) { }

TDBVertGridCategoryTreeListVo* TDBVertGridCategoryTreeNodeVo::Tree() const
{
    return static_cast<TDBVertGridCategoryTreeListVo*>(Owner());
}

TDBVertGridCategoryTreeNodeVo* TDBVertGridCategoryTreeNodeVo::ParentNode() const
{
    return AsNode(Parent());
}

// Falls back in three steps: the display text, then the category name, then the common text for
// unassigned rows. A category named "A" with an empty display text shows "A"; with both empty it
// shows NotAssignedCategoryTextVo().
QString TDBVertGridCategoryTreeNodeVo::DisplayText() const
{
    if (!FCategoryDisplayText.isEmpty())
        return FCategoryDisplayText;
    return FCategoryName.isEmpty() ? NotAssignedCategoryTextVo() : FCategoryName;
}

// Category rows share one height taken from the grid, while a field row's height is calculated for
// its own row. A tree without a grid yields 0.
int TDBVertGridCategoryTreeNodeVo::CalcRowHeight() const
{
    TCustomDBVertGridVo* grid = Tree() ? Tree()->Grid() : nullptr;
    if (!grid)
        return 0;
    return IsCategory() ? grid->CategoryRowHeight() : grid->CalcRowHeight(FFieldRow);
}

// Reorders the direct children only; deeper levels keep their order. Children with equal sort
// indexes keep their relative order, because the sort is stable.
void TDBVertGridCategoryTreeNodeVo::SortBySortIndex()
{
    // Sorting works on a copy, since each MoveTo below changes the child list that Child(i) reads.
    std::vector<TDBVertGridCategoryTreeNodeVo*> children;
    for (int i = 0; i < Count(); ++i)
        children.push_back(Child(i));
    std::stable_sort(children.begin(), children.end(),
                     [](const TDBVertGridCategoryTreeNodeVo* A, const TDBVertGridCategoryTreeNodeVo* B) {
                         return A->SortIndex() < B->SortIndex();
                     });
    // Each goes last in turn: the children end in sorted order.
    for (TDBVertGridCategoryTreeNodeVo* child : children)
        Tree()->MoveTo(child, this, true, naAddChildVo);
}

// Moves the node among its siblings so that it ends at Value, which is clamped to the valid
// positions. A node without a parent is left alone.
void TDBVertGridCategoryTreeNodeVo::SetIndex(int Value)
{
    TDBVertGridCategoryTreeNodeVo* parent = ParentNode();
    if (!parent)
        return;
    Value = std::clamp(Value, 0, parent->Count() - 1);
    const int current = Index();
    if (Value == current)
        return;
    TDBVertGridCategoryTreeNodeVo* target = parent->Child(Value);
    // Taking the node out shifts the later siblings down, so the side depends on the direction.
    // With A B C D, moving A to 2 attaches it after C and gives B C A D; moving D to 1 inserts it
    // before B and gives A D B C.
    Tree()->MoveTo(this, target, true, Value > current ? naAddAfterVo : naInsertVo);
}

// --- Tree -----------------------------------------------------------------------------------------

TDBVertGridCategoryTreeListVo::TDBVertGridCategoryTreeListVo(TCustomDBVertGridVo* AGrid, QObject* AOwner)
    : TTreeListVo(AOwner, &TreeNodeClass<TDBVertGridCategoryTreeNodeVo>), FGrid(AGrid)
{
}

TDBVertGridCategoryTreeListVo::~TDBVertGridCategoryTreeListVo()
{
    // The grid is going too: nodes freed from here on tell nobody.
    FGrid = nullptr;
}

// Keeps the rule that field rows are always leaves. A null parent stands for the top level and
// passes.
void TDBVertGridCategoryTreeListVo::CheckCanHaveChildren(const TBaseTreeNodeVo* Parent)
{
    if (Parent && static_cast<const TDBVertGridCategoryTreeNodeVo*>(Parent)->RowType() == vgctFieldRowVo)
        throw Exception(QString::fromLatin1(SFieldRowHasNoSubnodes));
}

TBaseTreeNodeVo* TDBVertGridCategoryTreeListVo::AddChild(const QString& Text, TBaseTreeNodeVo* Parent, void* Data)
{
    CheckCanHaveChildren(Parent);
    return TTreeListVo::AddChild(Text, Parent, Data);
}

// Applies the leaf rule to moves as well, and checks before the base class touches the tree, so a
// refused move leaves it unchanged.
void TDBVertGridCategoryTreeListVo::MoveTo(TBaseTreeNodeVo* Node, TBaseTreeNodeVo* Destination, bool ReIndex,
                                           TNodeAttachModeVo Mode)
{
    if (Node && Destination) {
        // In the two child modes Destination becomes the parent. In the other modes the node lands
        // beside Destination, so it is Destination's parent that must accept children; a field row
        // is therefore a valid neighbour but not a valid parent.
        const bool childMode = Mode == naAddChildVo || Mode == naAddChildFirstVo;
        CheckCanHaveChildren(childMode ? Destination : Destination->Parent());
    }
    TTreeListVo::MoveTo(Node, Destination, ReIndex, Mode);
}

TDBVertGridCategoryTreeNodeVo* TDBVertGridCategoryTreeListVo::CreateCategoryRow(TDBVertGridCategoryTreeNodeVo* Parent,
                                                                                const QString& Name,
                                                                                bool DefaultExpanded)
{
    // The check is made here because the base AddChild is called directly below, which bypasses
    // the override that would make it.
    CheckCanHaveChildren(Parent);
    auto* node = AsNode(TTreeListVo::AddChild(Name, Parent, nullptr));
    node->FRowType = vgctCategoryRowVo;
    node->FCategoryName = Name;
    // The state is remembered by name and not by node, so a category rebuilt after a regrouping
    // opens as the user left it. DefaultExpanded counts only for a name with no remembered state.
    node->SetExpandedSilently(RememberedExpansion(Name, DefaultExpanded));
    return node;
}

TDBVertGridCategoryTreeNodeVo* TDBVertGridCategoryTreeListVo::CreateFieldRow(TDBVertGridCategoryTreeNodeVo* Parent,
                                                                             TFieldRowVo* Row)
{
    CheckCanHaveChildren(Parent);
    auto* node = AsNode(TTreeListVo::AddChild(QString(), Parent, nullptr));
    node->FRowType = vgctFieldRowVo;
    node->FFieldRow = Row;
    return node;
}

// Builds a flat tree of field rows at the top level, without categories. Hidden rows get no node,
// and without a grid the tree is just left empty.
void TDBVertGridCategoryTreeListVo::InitTreeFromGridColumns()
{
    Clear();
    if (!FGrid)
        return;
    TDBVertGridRowsVo* rows = FGrid->Rows();
    for (int i = 0; i < rows->Count(); ++i)
        if (rows->Items(i)->Visible())
            CreateFieldRow(nullptr, rows->Items(i));
}

void TDBVertGridCategoryTreeListVo::RemoveFieldRowNodes()
{
    // The nodes are collected first, because deleting one during the GetNext walk would leave the
    // walk standing on a freed node.
    std::vector<TBaseTreeNodeVo*> fieldRows;
    for (TBaseTreeNodeVo* node = GetFirst(); node; node = GetNext(node))
        if (AsNode(node)->RowType() == vgctFieldRowVo)
            fieldRows.push_back(node);
    for (auto it = fieldRows.rbegin(); it != fieldRows.rend(); ++it)
        DeleteNode(*it, true);
}

// Works from the bottom up, so a category that held nothing but empty categories goes too. If A
// holds only B and B is empty, B is deleted first, A's count drops to 0 and A follows.
void TDBVertGridCategoryTreeListVo::DeleteEmptyCategoriesUnder(TBaseTreeNodeVo* Parent)
{
    // Counting down keeps the remaining indexes valid when a child is deleted.
    for (int i = Parent->Count() - 1; i >= 0; --i) {
        auto* child = AsNode(Parent->Items(i));
        if (!child->IsCategory())
            continue;
        DeleteEmptyCategoriesUnder(child);
        if (child->Count() == 0)
            DeleteNode(child, true);
    }
}

void TDBVertGridCategoryTreeListVo::DeleteEmptyCategories()
{
    DeleteEmptyCategoriesUnder(Root());
}

// Looks at top-level nodes only; a category nested in another one is not found by this search.
TDBVertGridCategoryTreeNodeVo* TDBVertGridCategoryTreeListVo::CategoryTreeNodeByName(const QString& Name) const
{
    for (int i = 0; i < TopCount(); ++i) {
        TDBVertGridCategoryTreeNodeVo* node = TopNode(i);
        if (node->IsCategory() && node->CategoryName() == Name)
            return node;
    }
    return nullptr;
}

// Walks the whole tree at every level, whether or not categories are expanded, so the cost grows
// with the number of nodes. Returns null for a row without a node, such as one that was hidden
// when InitTreeFromGridColumns ran.
TDBVertGridCategoryTreeNodeVo* TDBVertGridCategoryTreeListVo::FieldRowNode(const TFieldRowVo* Row) const
{
    for (TBaseTreeNodeVo* node = GetFirst(); node; node = GetNext(node))
        if (AsNode(node)->FieldRow() == Row)
            return AsNode(node);
    return nullptr;
}

void TDBVertGridCategoryTreeListVo::CategoryNameChanged(TFieldRowVo*)
{
    if (FGrid)
        FGrid->RowCategoriesChanged();
}

// Drops the node so that the tree does not keep a pointer to a row that has left the grid. A
// category emptied by this stays until DeleteEmptyCategories runs.
void TDBVertGridCategoryTreeListVo::FieldRowRemoved(const TFieldRowVo* Row)
{
    if (TDBVertGridCategoryTreeNodeVo* node = FieldRowNode(Row))
        DeleteNode(node, true);
}

// --- Expansion ------------------------------------------------------------------------------------

void TDBVertGridCategoryTreeListVo::CollapseAll()
{
    // While the flag is set, ExpandedChanged still records each category's state and invalidates
    // the flat list but does not call the grid. The grid then gets one call, with null because no
    // single node is meant.
    FSilentExpansion = true;
    Collapse(nullptr, true);
    FSilentExpansion = false;
    if (FGrid)
        FGrid->CategoryExpansionChanged(nullptr);
}

void TDBVertGridCategoryTreeListVo::ExpandAll()
{
    // As in CollapseAll, the grid hears once about the whole tree instead of once per node.
    FSilentExpansion = true;
    Expand(nullptr, true);
    FSilentExpansion = false;
    if (FGrid)
        FGrid->CategoryExpansionChanged(nullptr);
}

bool TDBVertGridCategoryTreeListVo::RememberedExpansion(const QString& Name, bool Default) const
{
    return FExpansionByName.value(Name, Default);
}

// The state is recorded and the flat list invalidated before the grid is called, so a grid that
// reads the list in its handler gets the new rows. Categories with the same name share one
// remembered state.
void TDBVertGridCategoryTreeListVo::ExpandedChanged(TBaseTreeNodeVo* Node)
{
    TTreeListVo::ExpandedChanged(Node);
    auto* node = AsNode(Node);
    if (node->IsCategory())
        FExpansionByName.insert(node->CategoryName(), node->Expanded());
    InvalidateFlatList();
    if (FGrid && !FSilentExpansion)
        FGrid->CategoryExpansionChanged(node);
}

void TDBVertGridCategoryTreeListVo::NodeAttachChanged(TBaseTreeNodeVo* Node, bool Attached)
{
    TTreeListVo::NodeAttachChanged(Node, Attached);
    InvalidateFlatList();
}

// Invalidation comes first, because the flat list and its index hold raw pointers that may include
// this node. They must be rebuilt before anyone reads them again.
void TDBVertGridCategoryTreeListVo::NodeDestroying(TBaseTreeNodeVo* Node)
{
    TTreeListVo::NodeDestroying(Node);
    InvalidateFlatList();
    // Only the address: the node is already reduced to its base here.
    if (FGrid)
        FGrid->CategoryNodeDestroying(Node);
}

// --- Flat list ------------------------------------------------------------------------------------

void TDBVertGridCategoryTreeListVo::SetNodeFilter(TNodeFilterVo Filter)
{
    FNodeFilter = std::move(Filter);
    InvalidateFlatList();
}

// A category passes if any descendant field row does, at any depth and regardless of expansion. An
// empty category passes only when no filter is set. A field row must be visible and accepted by
// the filter, if there is one.
bool TDBVertGridCategoryTreeListVo::PassesFilter(TDBVertGridCategoryTreeNodeVo* Node) const
{
    if (Node->IsCategory()) {
        for (int i = 0; i < Node->Count(); ++i)
            if (PassesFilter(Node->Child(i)))
                return true;
        return !FNodeFilter && Node->Count() == 0;
    }
    return Node->Visible() && (!FNodeFilter || FNodeFilter(Node));
}

// Appends in display order: the category first, then its children if it is expanded. Without a
// filter a category is listed without looking at its children; with one, it needs a matching row
// below it, even if it is collapsed and that row stays out of the list.
bool TDBVertGridCategoryTreeListVo::AppendToFlatList(TDBVertGridCategoryTreeNodeVo* Node)
{
    if (!Node->IsCategory()) {
        if (!PassesFilter(Node))
            return false;
        FFlatList.push_back(Node);
        return true;
    }
    if (FNodeFilter && !PassesFilter(Node))
        return false;
    FFlatList.push_back(Node);
    if (Node->Expanded())
        for (int i = 0; i < Node->Count(); ++i)
            AppendToFlatList(Node->Child(i));
    return true;
}

// Example without a filter: an expanded category G with visible rows a and b, then a collapsed H
// with row c, gives G, a, b, H. The index maps b to 2, and c has no entry.
void TDBVertGridCategoryTreeListVo::BuildFlatList()
{
    FFlatList.clear();
    FFlatIndex.clear();
    for (int i = 0; i < TopCount(); ++i)
        AppendToFlatList(TopNode(i));
    for (int i = 0; i < int(FFlatList.size()); ++i)
        FFlatIndex.insert(FFlatList[std::size_t(i)], i);
    FFlatListObsolete = false;
}

// The flat list is built lazily: changes to the tree only mark it obsolete, and the first reader
// afterwards rebuilds it. Several changes in a row thus cost one rebuild.
int TDBVertGridCategoryTreeListVo::FlatCount()
{
    if (FFlatListObsolete)
        BuildFlatList();
    return int(FFlatList.size());
}

// Returns null for an index out of range. The pointer is valid only as long as the node is, so
// don't keep it across tree changes.
TDBVertGridCategoryTreeNodeVo* TDBVertGridCategoryTreeListVo::FlatItem(int Index)
{
    if (FFlatListObsolete)
        BuildFlatList();
    return Index >= 0 && Index < int(FFlatList.size()) ? FFlatList[std::size_t(Index)] : nullptr;
}

// Returns -1 for a node that is not listed, for instance one under a collapsed category or
// rejected by the filter. Null also gives -1, which FlatIndexOfFieldRow relies on for rows without
// a node.
int TDBVertGridCategoryTreeListVo::FlatIndexOfNode(const TDBVertGridCategoryTreeNodeVo* Node)
{
    if (FFlatListObsolete)
        BuildFlatList();
    return FFlatIndex.value(Node, -1);
}

int TDBVertGridCategoryTreeListVo::FlatIndexOfFieldRow(const TFieldRowVo* Row)
{
    return FlatIndexOfNode(FieldRowNode(Row));
}

// --- Settings -------------------------------------------------------------------------------------

TDBVertGridRowCategoriesVo::TDBVertGridRowCategoriesVo(TCustomDBVertGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent),
      FGrid(AGrid),
      FCategoryProps(new TDBVertGridCategoryPropListVo(AGrid, this)),
      FTree(new TDBVertGridCategoryTreeListVo(AGrid, this))
{
}

TDBVertGridRowCategoriesVo::~TDBVertGridRowCategoriesVo() = default;

void TDBVertGridRowCategoriesVo::Changed()
{
    if (FGrid)
        FGrid->RowCategoriesChanged();
}

void TDBVertGridRowCategoriesVo::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    // An empty tree is filled before Changed tells the grid, so the grid already finds nodes for
    // its visible rows. A tree that has nodes is kept as it is.
    if (FActive && FTree->TopCount() == 0)
        FTree->InitTreeFromGridColumns();
    Changed();
}

void TDBVertGridRowCategoriesVo::SetCategoryGroupingType(TCategoryGroupingTypeVo Value)
{
    if (FCategoryGroupingType == Value)
        return;
    FCategoryGroupingType = Value;
    Changed();
}

void TDBVertGridRowCategoriesVo::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    if (FGrid)
        FGrid->ParamsChanged(false);
}

// An explicit colour wins. clDefault is resolved on each call from the grid's fixed and background
// colours, so it follows changes to them or to the palette; without a grid the result is
// clBtnFace.
TColor TDBVertGridRowCategoriesVo::ActualColor() const
{
    if (FColor != clDefault)
        return FColor;
    if (!FGrid)
        return clBtnFace;
    const QPalette& palette = FGrid->palette();
    return MixColors(ColorToRGB(FGrid->FixedColor(), palette), ColorToRGB(FGrid->Color(), palette), 96);
}

void TDBVertGridRowCategoriesVo::SetExpandingGlyphStyle(TDBVertGridGlyphStyleVo Value)
{
    if (FExpandingGlyphStyle == Value)
        return;
    FExpandingGlyphStyle = Value;
    if (FGrid)
        FGrid->ParamsChanged(false);
}

// The font categories inherit is the grid's own in bold, or the application's default font in bold
// when there is no grid. It is derived anew on each call, so no copy has to be kept in step.
QFont TDBVertGridRowCategoriesVo::ParentsFont() const
{
    QFont font = FGrid ? FGrid->font() : QFont();
    font.setBold(true);
    return font;
}

QFont TDBVertGridRowCategoriesVo::Font() const
{
    return FFont.Get(ParentsFont());
}

void TDBVertGridRowCategoriesVo::SetFont(const QFont& Value)
{
    FFont.Set(Value);
    if (FGrid)
        FGrid->ParamsChanged(true);
}

void TDBVertGridRowCategoriesVo::SetParentFont(bool Value)
{
    // The grid is told only when SetParent returns true. ParentsFont is passed along so that the
    // font object itself need not know the grid.
    if (FFont.SetParent(Value, ParentsFont()) && FGrid)
        FGrid->ParamsChanged(true);
}

void TDBVertGridRowCategoriesVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TDBVertGridRowCategoriesVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FCategoryGroupingType = src->FCategoryGroupingType;
    FCategoryProps->Assign(src->FCategoryProps);
    FColor = src->FColor;
    FExpandingGlyphStyle = src->FExpandingGlyphStyle;
    FFont = src->FFont;
    FRowMoveOptions = src->FRowMoveOptions;
    // Activation comes after the other settings, so the grid is notified with the new grouping in
    // place. SetActive returns early if the state is already equal, hence the separate Changed
    // below, which reports the copied settings in that case too.
    SetActive(src->FActive);
    Changed();
}

} // namespace vorlane
