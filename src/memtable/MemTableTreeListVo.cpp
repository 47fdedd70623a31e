// TMemTableTreeListVo: tree-mode settings passed through to the records view and its memory
// tree, and the tree-wide operations of the dataset (collapse, expand, locate).
#include "memtable/MemTableTreeListVo.h"

#include "common/VorlaneVCLCore.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

TRecordsViewVo* ViewOf(const TCustomMemTableVo* Table)
{
    return Table->RecordsView();
}

// Neither helper tests for null: the table must have its records view, and the view its memory
// tree, whenever a setting is read or written.
TMemoryTreeListVo* TreeOf(const TCustomMemTableVo* Table)
{
    return Table->RecordsView()->MemoryTreeList();
}

//! The first node in tree order (the root is no record's node).
TMemRecViewVo* FirstNode(const TMemoryTreeListVo* Tree)
{
    // The root can be null or childless, and both give null, which makes the tree walks below end
    // before their first step.
    TMemRecViewVo* Root = Tree->GetRoot();
    return Root && Root->NodesCount() > 0 ? Root->Items(0) : nullptr;
}

//! Locate's text comparison: the record's text (cut to the key's length for a partial key)
//! against the key text, locale-aware, ignoring case when asked.
bool TextMatches(const QString& RecordText, const QString& KeyText, TLocateOptions Options)
{
    // With a partial key "Ham", the record text "Hamburg" is cut to "Ham" and matches. A record
    // text shorter than the key stays whole and fails the comparison.
    const QString Text = Options.Contains(loPartialKey) ? RecordText.left(KeyText.size()) : RecordText;
    return LocaleCompareStrVo(Text, KeyText, 0, Options.Contains(loCaseInsensitive)) == 0;
}

bool ValuesEqual(const Variant& A, const Variant& B)
{
    // Arrays match element by element, each counted from its own low bound, so arrays with
    // different bounds can be equal. An array and a single value are unequal, even if the array
    // has one element.
    if (A.IsArray() || B.IsArray()) {
        if (!A.IsArray() || !B.IsArray() || A.ArrayCount() != B.ArrayCount())
            return false;
        for (int i = 0; i < A.ArrayCount(); ++i)
            if (!ValuesEqual(A.ArrayElement(A.ArrayLowBound() + i), B.ArrayElement(B.ArrayLowBound() + i)))
                return false;
        return true;
    }
    // Null and empty values are settled before the general comparison: they equal each other and
    // nothing else.
    if (A.IsNullOrEmpty() || B.IsNullOrEmpty())
        return A.IsNullOrEmpty() && B.IsNullOrEmpty();
    try {
        return VarCompareValue(A, B) == vrEqual;
    } catch (const Exception&) {
        // Values of types that can't be compared count as different, so one odd record does not
        // stop a search through the tree.
        return false;
    }
}

} // namespace

// The call below goes through the table to its view's memory tree, so the table must have created
// its records view before it creates this object.
TMemTableTreeListVo::TMemTableTreeListVo(TCustomMemTableVo* MemTable) : TPersistent(MemTable), FMemTable(MemTable)
{
    // The table's trees check for early children unless told otherwise.
    SetFullBuildCheck(true);
}

QObject* TMemTableTreeListVo::GetOwner() const
{
    return FMemTable;
}

void TMemTableTreeListVo::Assign(const TPersistent* Source)
{
    const auto* Other = qobject_cast<const TMemTableTreeListVo*>(Source);
    if (!Other) {
        TPersistent::Assign(Source);
        return;
    }
    // Key, parent reference and options are copied before Active, so that a switch into tree mode
    // builds the tree from the new settings and not from the old ones.
    SetKeyFieldName(Other->KeyFieldName());
    SetRefParentFieldName(Other->RefParentFieldName());
    SetDefaultNodeExpanded(Other->DefaultNodeExpanded());
    SetDefaultNodeHasChildren(Other->DefaultNodeHasChildren());
    SetFullBuildCheck(Other->FullBuildCheck());
    SetFilterNodeIfParentVisible(Other->FilterNodeIfParentVisible());
    SetActive(Other->Active());
}

// ---- Settings -------------------------------------------------------------------------------------

bool TMemTableTreeListVo::Active() const
{
    return FActive;
}

void TMemTableTreeListVo::SetActive(bool Value)
{
    // During loading the other settings may not have been read yet, so the value is only noted
    // here and ApplyLoaded acts on it.
    if (FMemTable->ComponentState().Contains(csLoading)) {
        FActive = Value;
        FActivePending = true;
        return;
    }
    // Both the stored flag and the view's real mode must agree with Value before the call is
    // skipped. A flag that is already true still triggers the switch if the view is not in tree
    // mode.
    if (FActive == Value && ViewOf(FMemTable)->ViewAsTreeList() == Value)
        return;
    FActive = Value;
    FMemTable->TreeActiveChanged();
}

void TMemTableTreeListVo::ApplyLoaded()
{
    if (!FActivePending)
        return;
    // The pending mark is dropped before the switch, so a second call does nothing. The table is
    // told only if the view's mode differs from the loaded value.
    FActivePending = false;
    if (ViewOf(FMemTable)->ViewAsTreeList() != FActive)
        FMemTable->TreeActiveChanged();
}

QString TMemTableTreeListVo::KeyFieldName() const
{
    return ViewOf(FMemTable)->TreeViewKeyFieldName();
}

void TMemTableTreeListVo::SetKeyFieldName(const QString& Value)
{
    ViewOf(FMemTable)->SetTreeViewKeyFieldName(Value);
}

QString TMemTableTreeListVo::RefParentFieldName() const
{
    return ViewOf(FMemTable)->TreeViewRefParentFieldName();
}

void TMemTableTreeListVo::SetRefParentFieldName(const QString& Value)
{
    ViewOf(FMemTable)->SetTreeViewRefParentFieldName(Value);
}

bool TMemTableTreeListVo::DefaultNodeExpanded() const
{
    return TreeOf(FMemTable)->DefaultNodeExpanded();
}

void TMemTableTreeListVo::SetDefaultNodeExpanded(bool Value)
{
    TreeOf(FMemTable)->SetDefaultNodeExpanded(Value);
}

bool TMemTableTreeListVo::DefaultNodeHasChildren() const
{
    return TreeOf(FMemTable)->DefaultNodeHasChildren();
}

void TMemTableTreeListVo::SetDefaultNodeHasChildren(bool Value)
{
    TreeOf(FMemTable)->SetDefaultNodeHasChildren(Value);
}

bool TMemTableTreeListVo::FullBuildCheck() const
{
    return TreeOf(FMemTable)->FullBuildCheck();
}

void TMemTableTreeListVo::SetFullBuildCheck(bool Value)
{
    TreeOf(FMemTable)->SetFullBuildCheck(Value);
}

bool TMemTableTreeListVo::FilterNodeIfParentVisible() const
{
    return TreeOf(FMemTable)->FilterNodeIfParentVisible();
}

void TMemTableTreeListVo::SetFilterNodeIfParentVisible(bool Value)
{
    TreeOf(FMemTable)->SetFilterNodeIfParentVisible(Value);
}

// ---- Operations -------------------------------------------------------------------------------------

void TMemTableTreeListVo::SetAllExpanded(bool Value)
{
    TMemoryTreeListVo* Tree = TreeOf(FMemTable);
    if (!FMemTable->Active() || !FMemTable->InTreeMode())
        return;
    // A pending edit is settled before the current record is remembered, since settling it may
    // change which record is current.
    FMemTable->CheckBrowseMode();
    TMemoryRecordVo* Current = FMemTable->IsEmpty() ? nullptr : FMemTable->Rec();
    // The lock is held while nodes change one by one and is released on the error path too. The
    // lists are invalidated and the view told once, after the loop, and not for each node.
    ++FMemTable->FTreeExpandLock;
    try {
        // Leaves are passed over, but a node that merely claims to have children is set as well,
        // even if none are in the tree yet.
        for (TMemRecViewVo* Node = FirstNode(Tree); Node; Node = Tree->GetNext(Node))
            if (Node->NodesCount() > 0 || Node->NodeHasChildren())
                Node->SetNodeExpanded(Value);
    } catch (...) {
        --FMemTable->FTreeExpandLock;
        throw;
    }
    --FMemTable->FTreeExpandLock;
    // The old row lists must be dropped before any visible row is asked for below, or the answers
    // would describe the tree as it was before the change.
    Tree->InvalidateLists();
    FMemTable->InvalidateNodeLinks();
    // The current record may be hidden now: the cursor goes to its top-level ancestor.
    TMemRecViewVo* Node = Current ? Tree->GetNode(nullptr, Current) : nullptr;
    // For A > B > C with the cursor on C, a full collapse hides C and B, so the climb stops at A.
    // After an expand the loop usually ends at the node itself.
    while (Node && Tree->IndexOfVisibleExpandedNode(Node) < 0)
        Node = Node->NodeParent();
    // With no remembered record, or no shown ancestor, the cursor goes to row 0.
    const int Row = Node ? Tree->IndexOfVisibleExpandedNode(Node) : 0;
    FMemTable->ResyncToRow(Row, false);
    FMemTable->SendViewEvent(-1, mtViewDataChangedVo, -1);
    // Collapsing can leave the cursor on an ancestor, a different record from before, so the
    // scroll notification is sent in that case.
    if (!Value)
        FMemTable->DoAfterScroll();
}

void TMemTableTreeListVo::FullCollapse()
{
    SetAllExpanded(false);
}

void TMemTableTreeListVo::FullExpand()
{
    SetAllExpanded(true);
}

bool TMemTableTreeListVo::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    FMemTable->CheckBrowseMode();
    if (!FMemTable->Active() || FMemTable->IsEmpty() || !FMemTable->InTreeMode())
        return false;
    const QList<TField*> Fields = FMemTable->GetFieldList(KeyFields);
    if (Fields.isEmpty())
        return false;
    // Text matching applies only to a single field with at least one option. A search over two
    // fields compares whole values, and loPartialKey or loCaseInsensitive then has no effect.
    const bool ByValue = Options.IsEmpty() || Fields.size() > 1;
    TMemoryTreeListVo* Tree = TreeOf(FMemTable);
    for (TMemRecViewVo* Node = FirstNode(Tree); Node; Node = Tree->GetNext(Node)) {
        if (!Node->NodeVisible())
            continue;
        TMemoryRecordVo* Rec = Node->Rec();
        bool Match = false;
        // Between Enter and Leave the field objects read from Rec, so nodes are tested without
        // moving the cursor. Each Enter needs its Leave, including when reading or converting a
        // value throws.
        FMemTable->InstantReadEnter(Rec, -1);
        try {
            if (ByValue) {
                Variant Values;
                if (Fields.size() == 1) {
                    Values = Fields.front()->AsVariant();
                } else {
                    QList<Variant> List;
                    for (const TField* Field : Fields)
                        List.append(Field->AsVariant());
                    // Several fields become one array in the order of KeyFields, so KeyValues must
                    // be an array of the same length and order to match.
                    Values = VarArrayOf(List);
                }
                Match = ValuesEqual(Values, KeyValues);
            } else {
                // A null field is ruled out first, so its text form can't match a key by accident.
                Match = !Fields.front()->IsNull()
                        && TextMatches(Fields.front()->AsString(), KeyValues.AsString(), Options);
            }
        } catch (...) {
            FMemTable->InstantReadLeave();
            throw;
        }
        FMemTable->InstantReadLeave();
        if (!Match)
            continue;
        ++FMemTable->FTreeExpandLock;
        // Only the ancestors are expanded, which is enough to give the node a row. The found node
        // keeps its own state.
        for (TMemRecViewVo* Parent = Node->NodeParent(); Parent; Parent = Parent->NodeParent())
            Parent->SetNodeExpanded(true);
        --FMemTable->FTreeExpandLock;
        // The lists are dropped before GotoRec, because the record may have had no visible row
        // until its ancestors were expanded.
        Tree->InvalidateLists();
        FMemTable->InvalidateNodeLinks();
        FMemTable->SendViewEvent(-1, mtViewDataChangedVo, -1);
        // The first match in tree order wins. The result is that of the cursor move, not merely of
        // having found a node.
        return FMemTable->GotoRec(Rec);
    }
    return false;
}

} // namespace vorlane
