/*
 * TCustomDBVertGridVo: grouping the rows into categories. The default regrouping drops the
 * field-row nodes, keeps the category nodes (and their expansion) and puts every visible row
 * under the category its grouping names: its CategoryName, "Empty values" / "Filled values"
 * for the current record, or the kind of its field's type. Categories created by a regrouping
 * open as remembered for their name, else as their property or the grouping says.
 */
#include "vertgrid/DBVertGridsVo.h"

#include "platform/db/Fields.h"

#include <QSet>

namespace vorlane {

namespace {

// The text serves as the category's name too: the regrouping looks up an existing node by it, so
// changing the wording changes the key.
const QString& EmptyValuesText()
{
    static const QString text = QStringLiteral("Empty values");
    return text;
}

const QString& FilledValuesText()
{
    static const QString text = QStringLiteral("Filled values");
    return text;
}

// A null value and an empty display text both count as empty; a row without a field counts as
// filled.
bool FieldTextIsEmpty(const TFieldRowVo* Row)
{
    TField* field = Row->Field();
    return field && (field->IsNull() || field->Text().isEmpty());
}

} // namespace

//! The category of a field type when rows are grouped by type.
QString FieldDataTypeCategoryVo(const TField* Field)
{
    // A row without a field shares the category of fields of type ftUnknown.
    if (!Field)
        return QStringLiteral("(Unknown)");
    switch (Field->DataType()) {
    case ftUnknown: return QStringLiteral("(Unknown)");
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString: return QStringLiteral("Text");
    case ftBoolean: return QStringLiteral("Boolean");
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return QStringLiteral("DateTime");
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle: return QStringLiteral("BLOB");
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftSingle: return QStringLiteral("Numeric");
    default: return QStringLiteral("(Other)");
    }
}

// Takes down, in the order of the visible rows, what the present grouping depends on. FieldType
// and Empty are filled only under the grouping that reads them, so a changed value does not alter
// the keys while rows are grouped by name or by type.
std::vector<TCustomDBVertGridVo::TCategoryKeyVo> TCustomDBVertGridVo::CategorySignature() const
{
    const TCategoryGroupingTypeVo grouping = FRowCategories->CategoryGroupingType();
    std::vector<TCategoryKeyVo> keys;
    for (TAxisBarVo* bar : VisibleAxisBars()) {
        auto* row = static_cast<TFieldRowVo*>(bar);
        TCategoryKeyVo key;
        key.Row = row;
        key.CategoryName = row->CategoryName();
        // -1 marks a row that has no field to ask for a type.
        if (grouping == cgtFieldDataTypeVo)
            key.FieldType = row->Field() ? int(row->Field()->DataType()) : -1;
        // DefaultCheckRebuildRowCategories places the row by this same test. The two must stay
        // alike, or the keys would no longer tell where a row belongs.
        if (grouping == cgtEmptyNotEmptyValueVo)
            key.Empty = DataSetActive() && FieldTextIsEmpty(row);
        keys.push_back(std::move(key));
    }
    return keys;
}

// While the rows are taken out and put back, a category without rows is not yet a leftover. So
// empty categories are deleted only after the loop, and the remaining ones are ordered last.
void TCustomDBVertGridVo::DefaultCheckRebuildRowCategories(TDBVertGridCategoryTreeListVo* Tree)
{
    Tree->RemoveFieldRowNodes();
    const TCategoryGroupingTypeVo grouping = FRowCategories->CategoryGroupingType();
    TDBVertGridCategoryPropListVo* props = FRowCategories->CategoryProps();
    QSet<TDBVertGridCategoryTreeNodeVo*> created;
    // DefaultExpanded matters only for a node created here; a node found by its name keeps the
    // expansion it has.
    auto categoryFor = [&](const QString& Name, bool DefaultExpanded) {
        TDBVertGridCategoryTreeNodeVo* node = Tree->CategoryTreeNodeByName(Name);
        if (!node) {
            node = Tree->CreateCategoryRow(nullptr, Name, DefaultExpanded);
            created.insert(node);
        }
        return node;
    };
    for (TAxisBarVo* bar : VisibleAxisBars()) {
        auto* row = static_cast<TFieldRowVo*>(bar);
        TDBVertGridCategoryTreeNodeVo* category = nullptr;
        switch (grouping) {
        case cgtFieldRowCategoryNameVo: {
            // Without a property for the name, a new category is asked to start closed.
            TDBVertGridCategoryPropVo* prop = props->FindCategoryProp(row->CategoryName());
            category = categoryFor(row->CategoryName(), prop && prop->DefaultExpanded());
            break;
        }
        case cgtEmptyNotEmptyValueVo: {
            // On a record where one field is null and another holds "12", the first row goes under
            // "Empty values", created closed, and the second under "Filled values", created open.
            // With the dataset inactive no row counts as empty.
            const bool empty = DataSetActive() && FieldTextIsEmpty(row);
            category = categoryFor(empty ? EmptyValuesText() : FilledValuesText(), !empty);
            break;
        }
        case cgtFieldDataTypeVo: category = categoryFor(FieldDataTypeCategoryVo(row->Field()), false); break;
        }
        Tree->CreateFieldRow(category, row);
    }
    // Rows without a category name share the node named by the empty string. It is placed anew
    // under the root unless a property exists for the empty name; then that property's index
    // decides in the sort below.
    if (grouping == cgtFieldRowCategoryNameVo) {
        if (TDBVertGridCategoryTreeNodeVo* unassigned = Tree->CategoryTreeNodeByName(QString());
            unassigned && !props->FindCategoryProp(QString()))
            Tree->MoveTo(unassigned, Tree->Root(), true, naAddChildVo);
    }
    Tree->DeleteEmptyCategories();
    // Only the grouping by name uses category properties, so the other two need neither a property
    // nor a sort.
    if (grouping != cgtFieldRowCategoryNameVo)
        return;
    for (int i = 0; i < Tree->TopCount(); ++i) {
        TDBVertGridCategoryTreeNodeVo* node = Tree->TopNode(i);
        if (!node->IsCategory())
            continue;
        TDBVertGridCategoryPropVo* prop = props->FindCategoryProp(node->CategoryName());
        node->SetCategoryProp(prop);
        // With properties at index 0 and 1 and a third category that has none, the keys are 0, 1
        // and INT_MAX, which puts the third after the others.
        node->SetSortIndex(prop ? prop->Index() : INT_MAX);
        node->SetCategoryDisplayText(prop ? prop->DisplayText() : QString());
    }
    // The sort needs the index of every top category, so it follows the loop.
    Tree->RootNode()->SortBySortIndex();
}

void TCustomDBVertGridVo::CategoryExpansionChanged(TDBVertGridCategoryTreeNodeVo* Node)
{
    // While the grid is being destroyed neither the handlers nor the layout may run on it.
    if (InDestruction())
        return;
    // A null node raises no event but still brings a new layout.
    if (Node) {
        const TCategoryNodeEvent& event = Node->Expanded() ? OnRowCategoriesNodeExpanded : OnRowCategoriesNodeCollapsed;
        if (event)
            event(this, Node);
    }
    LayoutChanged();
}

// The grid nodes keep plain pointers to the category nodes until the next layout. Clearing them
// here keeps painting and hit testing from following a pointer to a destroyed node; DrawCellArea
// fills such a row with the plain background.
void TCustomDBVertGridVo::CategoryNodeDestroying(const TBaseTreeNodeVo* Node)
{
    for (TGridNodeVo& node : FGridNodes)
        if (node.Category && static_cast<const TBaseTreeNodeVo*>(node.Category) == Node)
            node.Category = nullptr;
}

void TCustomDBVertGridVo::ToggleCategoryNode(TDBVertGridCategoryTreeNodeVo* Node)
{
    if (Node && Node->IsCategory())
        Node->SetExpanded(!Node->Expanded());
}

// Delta counts places among the siblings. With three siblings and the node at index 2, a Delta of
// 1 gives target 3 and is refused, while -2 gives 0 and passes the range check.
bool TCustomDBVertGridVo::CanMoveCategoryNode(TDBVertGridCategoryTreeNodeVo* Node, int Delta) const
{
    if (!Node || !Node->IsCategory() || !Node->ParentNode() || Delta == 0)
        return false;
    const int target = Node->Index() + Delta;
    TDBVertGridCategoryTreeNodeVo* parent = Node->ParentNode();
    if (target < 0 || target >= parent->Count())
        return false;
    // Categories with a property are ordered by it, the others after them: a move may not cross.
    const bool byName = FRowCategories->CategoryGroupingType() == cgtFieldRowCategoryNameVo;
    const TDBVertGridCategoryTreeNodeVo* other = parent->Child(target);
    // Under the other groupings any place among the siblings will do; by name, both nodes must
    // have a property or both must lack one.
    return !byName || (Node->CategoryProp() != nullptr) == (other->CategoryProp() != nullptr);
}

void TCustomDBVertGridVo::MoveCategoryNode(TDBVertGridCategoryTreeNodeVo* Node, int Delta)
{
    if (!CanMoveCategoryNode(Node, Delta))
        return;
    TDBVertGridCategoryTreeNodeVo* other = Node->ParentNode()->Child(Node->Index() + Delta);
    if (Node->CategoryProp() && other->CategoryProp()) {
        // The properties' order is the categories' order: the regrouping moves the node.
        Node->CategoryProp()->SetIndex(other->CategoryProp()->Index());
        return;
    }
    // Without two properties the order is held by the tree alone, so the node itself moves and the
    // layout is requested here.
    Node->SetIndex(Node->Index() + Delta);
    LayoutChanged();
}

} // namespace vorlane
