// TCustomMemTableVo: tree mode as the dataset sees it — switching it on and off, the tree
// properties of the current row, the expansion events, and moving a record in the tree.
// Invariants: rows in tree mode are the memory tree's shown nodes; an expansion change is
// followed by one resync (or, while controls are disabled, only marks the rows obsolete) and one
// mtViewDataChangedVo; a tree move changes the record's parent reference and its store position
// in one deferred view update, or changes nothing.
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableTreeListVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

//! The values of Columns in Rec: one value, or an array for several columns.
Variant ColumnValues(const TMemoryRecordVo* Rec, const std::vector<int>& Columns)
{
    if (!Rec || Columns.empty())
        return Variant::Null();
    // A single column yields the bare value, not an array of one. ApplyTreeMove relies on the same
    // rule when it picks the value for each reference column.
    if (Columns.size() == 1)
        return Rec->Data()[std::size_t(Columns.front())];
    QList<Variant> Values;
    for (int Column : Columns)
        Values.append(Rec->Data()[std::size_t(Column)]);
    return VarArrayOf(Values);
}

// The parent reference of a top-level row. It has the same shape as a ColumnValues result: one
// null for one column, an array of nulls for several.
Variant NullReference(const std::vector<int>& Columns)
{
    if (Columns.size() <= 1)
        return Variant::Null();
    QList<Variant> Values;
    for (std::size_t i = 0; i < Columns.size(); ++i)
        Values.append(Variant::Null());
    return VarArrayOf(Values);
}

} // namespace

// ---- Settings -------------------------------------------------------------------------------------

TMemTableTreeListVo* TCustomMemTableVo::TreeList() const
{
    // Built on first use, even from a const call, so the settings object exists whenever it is
    // asked for through this method.
    if (!FTreeList)
        FTreeList = new TMemTableTreeListVo(const_cast<TCustomMemTableVo*>(this));
    return FTreeList;
}

void TCustomMemTableVo::SetTreeList(const TMemTableTreeListVo* Value)
{
    TreeList()->Assign(Value);
}

bool TCustomMemTableVo::InTreeMode() const
{
    // Both conditions matter: callers dereference MemoryTreeList() right after this test.
    return FRecordsView->ViewAsTreeList() && FRecordsView->MemoryTreeList();
}

void TCustomMemTableVo::Loaded()
{
    TDataSet::Loaded();
    // Tests the field instead of calling TreeList(), which would create a settings object for a
    // dataset that never used one.
    if (FTreeList)
        FTreeList->ApplyLoaded();
}

void TCustomMemTableVo::TreeActiveChanged()
{
    TMemoryTreeListVo* Tree = FRecordsView->MemoryTreeList();
    // Hooks only while the tree has no OnExpandedChanging handler, so switching the mode
    // repeatedly does not hook again.
    if (Tree && !Tree->OnExpandedChanging)
        HookSortingAndTree();
    if (FActive)
        CheckBrowseMode();
    DisableControls();
    try {
        TRecordsViewUpdateGuard Guard(this);
        FRecordsView->SetViewAsTreeList(TreeList()->Active());
        InvalidateNodeLinks();
        Guard.Finish(false);
    } catch (...) {
        EnableControls();
        throw;
    }
    // The cursor does not follow its old record through the switch: it goes to the first row, or
    // to -1 when the view has no rows.
    if (FActive)
        ResyncToRow(FRecordsView->Count() > 0 ? 0 : -1, false);
    EnableControls();
}

// ---- The current row ----------------------------------------------------------------------------------

TMemRecViewVo* TCustomMemTableVo::CurrentTreeNode() const
{
    if (!FActive || !InTreeMode())
        return nullptr;
    TMemoryRecordVo* MemRec = GetRec();
    return MemRec ? FRecordsView->MemoryTreeList()->GetNode(nullptr, MemRec) : nullptr;
}

TMemRecViewVo* TCustomMemTableVo::TreeNodeAtRow(int Row) const
{
    if (!FActive || !InTreeMode())
        return nullptr;
    // Row counts the shown nodes from 0; a row outside that range gives nullptr instead of an
    // error.
    TMemoryTreeListVo* Tree = FRecordsView->MemoryTreeList();
    return Row >= 0 && Row < Tree->GetVisibleExpandedCount() ? Tree->GetVisibleExpandedItem(Row) : nullptr;
}

TMemRecViewVo* TCustomMemTableVo::TreeNode() const
{
    return CurrentTreeNode();
}

int TCustomMemTableVo::TreeNodeChildCount() const
{
    TMemRecViewVo* Node = CurrentTreeNode();
    // -1 means there is no current node, which differs from 0, a node without visible children.
    return Node ? Node->VisibleNodesCount() : -1;
}

bool TCustomMemTableVo::TreeNodeHasChildren() const
{
    TMemRecViewVo* Node = CurrentTreeNode();
    return Node && Node->NodeHasChildren();
}

void TCustomMemTableVo::SetTreeNodeHasVisibleChildren(bool Value)
{
    // A record being inserted keeps the flag in its buffer; no tree node is touched and no resync
    // runs.
    if (State() == dsInsert) {
        RecBuf(ActiveBuffer())->NewTreeNodeHasChildren = Value;
        return;
    }
    TMemRecViewVo* Node = CurrentTreeNode();
    if (!Node)
        return;
    Node->SetNodeHasVisibleChildren(Value);
    // The lists of shown nodes are dropped before the resync, which would otherwise position
    // itself by the old ones.
    FRecordsView->MemoryTreeList()->InvalidateLists();
    ResyncKeepingPosition();
}

void TCustomMemTableVo::SetTreeNodeExpanded(bool Value)
{
    if (State() == dsInsert) {
        RecBuf(ActiveBuffer())->NewTreeNodeExpanded = Value;
        return;
    }
    if (TMemRecViewVo* Node = CurrentTreeNode())
        Node->SetNodeExpanded(Value); // asks the expanding events, then resyncs
}

// ---- Expansion events -----------------------------------------------------------------------------------

bool TCustomMemTableVo::TreeExpandedChanging(TMemRecViewVo* Node)
{
    // Runs before the flag changes, so NodeExpanded() is still the old state: a collapse is never
    // put to the handlers. While the lock is held every change is allowed without asking.
    if (FTreeExpandLock > 0 || Node->NodeExpanded())
        return true;
    bool Allow = true;
    if (OnRecordsViewTreeNodeExpanding)
        OnRecordsViewTreeNodeExpanding(this, Node, Allow);
    // A refusal by the first handler ends the matter; the second one is asked only for an active
    // dataset.
    if (!Allow || !FActive || !OnTreeNodeExpanding)
        return Allow;
    const int Row = FRecordsView->MemoryTreeList()->IndexOfVisibleExpandedNode(Node);
    // The second handler gets a row number counted from 1 (row 4 is passed as 5). If the node's
    // record is already current it is called directly; otherwise the call is wrapped in an instant
    // read of that node.
    const bool Current = !IsEmpty() && GetRec() == Node->Rec();
    if (Current) {
        OnTreeNodeExpanding(this, Row + 1, Allow);
        return Allow;
    }
    InstantReadEnter(Node, Row);
    // Ends the instant read even when the handler raises.
    const auto Finish = MakeScopeExit([&] { InstantReadLeave(); });
    OnTreeNodeExpanding(this, Row + 1, Allow);
    return Allow;
}

void TCustomMemTableVo::TreeExpandedChanged(TMemRecViewVo* Node)
{
    // A change made under the lock gets no invalidation, resync or event from here.
    if (FTreeExpandLock > 0)
        return;
    TMemoryTreeListVo* Tree = FRecordsView->MemoryTreeList();
    Tree->InvalidateLists();
    InvalidateNodeLinks();
    if (FActive && !ControlsDisabled() && State() == dsBrowse) {
        // A collapse may hide the current record: the cursor goes to the collapsed node.
        TMemoryRecordVo* Current = IsEmpty() ? nullptr : GetRec();
        // Example: the node in row 2 is collapsed while the cursor is in row 4 among its children.
        // That record is no longer found, so Row becomes 2, the collapsed node.
        int Row = Current ? FRecordsView->IndexOfRec(Current) : -1;
        if (Row < 0)
            Row = Tree->IndexOfVisibleExpandedNode(Node);
        ResyncToRow(Row, false);
        DoAfterScroll();
    }
    // Sent for every active dataset, also while editing or with controls disabled, when the resync
    // above was skipped.
    if (FActive)
        SendViewEvent(-1, mtViewDataChangedVo, -1);
    if (Node->NodeExpanded()) {
        if (OnRecordsViewTreeNodeExpanded)
            OnRecordsViewTreeNodeExpanded(this, Node);
    } else if (OnRecordsViewTreeNodeCollapsed) {
        OnRecordsViewTreeNodeCollapsed(this, Node);
    }
}

// ---- Moving a record in the tree -------------------------------------------------------------------------

bool TCustomMemTableVo::MoveTreeRecord(int FromIndex, int ToIndex, int TreeLevel, bool CheckOnly)
{
    // Used without a null check, so callers must be in tree mode.
    TMemoryTreeListVo* Tree = FRecordsView->MemoryTreeList();
    const int Count = Tree->GetVisibleExpandedCount();
    if (FromIndex < 0 || FromIndex >= Count || ToIndex < 0 || ToIndex >= Count)
        return false;
    TMemRecViewVo* Source = Tree->GetVisibleExpandedItem(FromIndex);
    TMemRecViewVo* Before = nullptr;
    TMemRecViewVo* After = nullptr;
    // Before and After are the rows that will enclose the moved one. Moving 2 to 5 gives rows 5
    // and 6, since the rows between shift up; moving 5 to 2 gives rows 1 and 2.
    if (ToIndex > FromIndex) {
        Before = Tree->GetVisibleExpandedItem(ToIndex);
        After = ToIndex + 1 < Count ? Tree->GetVisibleExpandedItem(ToIndex + 1) : nullptr;
    } else {
        Before = ToIndex > 0 ? Tree->GetVisibleExpandedItem(ToIndex - 1) : nullptr;
        After = Tree->GetVisibleExpandedItem(ToIndex);
    }
    const std::vector<int>& KeyColumns = FRecordsView->TreeViewKeyFields();
    const std::vector<int>& RefColumns = FRecordsView->TreeViewRefParentFields();
    auto ParentRefOf = [&](TMemRecViewVo* Node) {
        TMemRecViewVo* Parent = Node->NodeParent();
        return Parent ? ColumnValues(Parent->Rec(), KeyColumns) : NullReference(RefColumns);
    };

    TMemRecViewVo* Reference = nullptr;
    TMemRecViewVo* AppointedParent = nullptr;
    int AppointedIndex = 0;
    bool PlaceAfter = true;
    Variant NewRef;
    // The wanted level decides the place, tried in this order: sibling after Before, sibling
    // before After, first child of Before, sibling after an ancestor of Before.
    if (Before && Before->NodeLevel() == TreeLevel) {
        Reference = Before;
        AppointedParent = Before->NodeParent();
        AppointedIndex = Before->NodeIndex() + 1;
        NewRef = ParentRefOf(Before);
    } else if (After && After->NodeLevel() == TreeLevel) {
        Reference = After;
        PlaceAfter = false;
        AppointedParent = After->NodeParent();
        AppointedIndex = After->NodeIndex();
        NewRef = ParentRefOf(After);
    } else if (Before && Before->NodeLevel() < TreeLevel) {
        // Before is shallower than the wanted level, so the row becomes its first child and takes
        // Before's key as its parent reference.
        Reference = Before;
        AppointedParent = Before;
        AppointedIndex = 0;
        NewRef = ColumnValues(Before->Rec(), KeyColumns);
    } else if (Before && Before->NodeLevel() > TreeLevel) {
        // Before is too deep. With Before at level 4 and TreeLevel 2, the climb stops at its level
        // 2 ancestor and the row goes after that one. If no ancestor has exactly that level, the
        // move is refused.
        TMemRecViewVo* Ancestor = Before->NodeParent();
        while (Ancestor && Ancestor->NodeLevel() > TreeLevel)
            Ancestor = Ancestor->NodeParent();
        if (!Ancestor || Ancestor->NodeLevel() != TreeLevel)
            return false;
        Reference = Ancestor;
        AppointedParent = Ancestor->NodeParent();
        AppointedIndex = Ancestor->NodeIndex() + 1;
        NewRef = ParentRefOf(Ancestor);
    } else {
        return false;
    }
    if (Reference == Source)
        return false;
    // The handler is asked on a CheckOnly call too, with the proposed parent (nullptr at the top)
    // and the index among its children.
    if (OnRecordsViewCheckMoveNode && !OnRecordsViewCheckMoveNode(this, Source, AppointedParent, AppointedIndex))
        return false;
    if (Tree->CheckReferenceLoop(Source->Rec(), NewRef))
        return false;
    // Every test is behind us and nothing has been changed yet, so a check answers exactly what
    // the tests of a real move would.
    if (CheckOnly)
        return true;
    CheckBrowseMode();
    ApplyTreeMove(Source, Reference, PlaceAfter, NewRef);
    return true;
}

void TCustomMemTableVo::ApplyTreeMove(TMemRecViewVo* Source, TMemRecViewVo* Reference, bool After,
                                      const Variant& NewRef)
{
    // The records are fetched first because the node links are invalidated further down; from here
    // on only records are used.
    TMemoryRecordVo* Rec = Source->Rec();
    TMemoryRecordVo* RefRec = Reference->Rec();
    const std::vector<int>& RefColumns = FRecordsView->TreeViewRefParentFields();
    TRecordsViewUpdateGuard Guard(this);
    Rec->Edit();
    try {
        for (std::size_t i = 0; i < RefColumns.size(); ++i) {
            const Variant Value = RefColumns.size() == 1 ? NewRef
                                                         : NewRef.ArrayElement(NewRef.ArrayLowBound() + int(i));
            Rec->SetValue(RefColumns[i], dvvValueVo, Value);
        }
        Rec->Post();
    } catch (...) {
        // Drops the half-written reference, then passes the error on; the store position has not
        // been touched at this point.
        Rec->Cancel();
        throw;
    }
    const int From = Rec->Index();
    const int RefIndex = RefRec->Index();
    // Taking the record out shifts those behind it by one. With RefIndex 5, placing after gives 5
    // from position 2 and 6 from position 7; placing before gives 4 and 5.
    int To = After ? (From < RefIndex ? RefIndex : RefIndex + 1) : (From < RefIndex ? RefIndex - 1 : RefIndex);
    To = std::clamp(To, 0, MemTableData()->RecordsList()->Count() - 1);
    if (To != From)
        MemTableData()->RecordsList()->Move(From, To);
    InvalidateNodeLinks();
    Guard.Finish(false);
    const int Row = FRecordsView->IndexOfRec(Rec);
    // The moved record may not be among the shown rows, for example under a collapsed parent; then
    // the cursor stays at its old row number.
    ResyncToRow(Row >= 0 ? Row : FRecordPos, false);
}

} // namespace vorlane
