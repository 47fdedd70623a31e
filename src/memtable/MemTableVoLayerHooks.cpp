// TCustomMemTableVo: the dataset's hooks as the sorting, filtering, tree and master–detail layer
// answers them — whether and how a record is filtered, rebuilding the view (with the
// pre-selected detail records), the detail state at open and on a new record, and the tree
// state of the current row for IMemTableVo.
#include <algorithm>
#include <exception>

#include "memtable/DataSetExprParserVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Fields.h"

namespace vorlane {

// ---- The record filter ------------------------------------------------------------------------------

bool TCustomMemTableVo::HasRecordFilter() const
{
    if (!FActive)
        return false;
    const bool OwnFilter = Filtered() && ((FFilterExpr && FFilterExpr->HasData()) || OnFilterRecord);
    const bool Detail = FDetailMode && FMasterDetailSide != mdsOnProviderVo;
    const bool Extra = FExtraFilters && !FExtraFilters->ActiveFilterItems().isEmpty();
    return OwnFilter || Detail || Extra;
}

bool TCustomMemTableVo::RecordFilter(TMemoryRecordVo* MemRec, int Index)
{
    Q_UNUSED(Index);
    if (!HasRecordFilter())
        return true;
    bool NeedBuffer = Filtered() && bool(OnFilterRecord);
    if (FExtraFilters)
        for (const TMemTableFilterItemVo* Item : FExtraFilters->ActiveFilterItems())
            NeedBuffer = NeedBuffer || bool(Item->OnFilterRecord());
    TMTRecBuf* Buffer = NeedBuffer ? PushFilterBuffer(MemRec) : nullptr;
    bool Accept = true;
    try {
        if (Filtered() && FFilterExpr && FFilterExpr->HasData())
            Accept = FFilterExpr->IsCurRecordInFilter(MemRec);
        if (Accept && Filtered() && OnFilterRecord && Buffer)
            Accept = RunFilterHandler(Buffer, OnFilterRecord, Accept);
        if (Accept)
            Accept = DetailRecordAccepts(MemRec);
        if (Accept)
            Accept = ExtraFiltersAccept(MemRec, Buffer);
    } catch (const EAbort&) {
        if (Buffer)
            InstantReadLeave();
        throw;
    } catch (...) {
        // The answer stays as it was when the handler failed; the error is reported once per
        // rebuild.
        if (!FFilterErrorReported) {
            FFilterErrorReported = true;
            InternalHandleException();
        }
    }
    if (Buffer)
        InstantReadLeave();
    return Accept;
}

bool TCustomMemTableVo::PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts)
{
    std::fill(Verdicts, Verdicts + Count, std::uint8_t(1));
    if (!HasRecordFilter())
        return true;
    // In bulk only the layers that read nothing but the records: no handler, no detail test.
    if ((Filtered() && OnFilterRecord) || (FDetailMode && FMasterDetailSide != mdsOnProviderVo))
        return false;
    if (Filtered() && FFilterExpr && FFilterExpr->HasData())
        FFilterExpr->PrefilterRecords(Recs, Count, Verdicts);
    return !FExtraFilters || FExtraFilters->PrefilterRecords(Recs, Count, Verdicts);
}

void TCustomMemTableVo::RebuildView()
{
    FFilterErrorReported = false;
    TRecordsViewUpdateGuard Guard(this);
    // An abort from the filter leaves the view empty and whole: the table follows it, then the
    // abort goes on to the caller.
    std::exception_ptr Aborted;
    try {
        FRecordsView->RefreshFilteredRecsList(true);
    } catch (const EAbort&) {
        Aborted = std::current_exception();
    }
    FDetailRecListActive = false;
    FDetailRecList.clear();
    InvalidateNodeLinks();
    FViewFiltered = HasRecordFilter();
    Guard.Finish(true);
    if (Aborted)
        std::rethrow_exception(Aborted);
}

// ---- Master–detail at open and on new records ---------------------------------------------------------

void TCustomMemTableVo::UpdateDetailMode()
{
    EvaluateDetailMode();
    if (FExtraFilters)
        FExtraFilters->ParseAll();
}

void TCustomMemTableVo::AssignDetailFieldsOnNewRecord()
{
    if (!FDetailMode)
        return;
    const QList<TField*>& Masters = FMasterDataLink->Fields();
    const int Count = std::min(int(Masters.size()), int(FDetailFieldList.size()));
    for (int i = 0; i < Count; ++i)
        if (FDetailFieldList[i]->CanModify())
            FDetailFieldList[i]->SetAsVariant(Masters[i]->AsVariant());
}

// ---- Tree state of the current row (IMemTableVo) ------------------------------------------------------

bool TCustomMemTableVo::TreeNodeExpanded() const
{
    if (!InTreeMode())
        return false;
    if (State() == dsInsert && !InstantReadMode())
        return RecBuf(const_cast<TCustomMemTableVo*>(this)->ActiveBuffer())->NewTreeNodeExpanded;
    TMemRecViewVo* Node = CurrentTreeNode();
    return Node && Node->NodeExpanded();
}

bool TCustomMemTableVo::TreeNodeHasVisibleChildren() const
{
    if (!InTreeMode())
        return false;
    if (State() == dsInsert && !InstantReadMode())
        return RecBuf(const_cast<TCustomMemTableVo*>(this)->ActiveBuffer())->NewTreeNodeHasChildren;
    TMemRecViewVo* Node = CurrentTreeNode();
    return Node && Node->NodeHasVisibleChildren();
}

int TCustomMemTableVo::TreeNodeLevel() const
{
    TMemRecViewVo* Node = CurrentTreeNode();
    return Node ? Node->NodeLevel() : -1;
}

int TCustomMemTableVo::PrevRecordTreeLevel()
{
    const int Row = InstantReadCurRow();
    TMemRecViewVo* Node = Row > 0 ? TreeNodeAtRow(Row - 1) : nullptr;
    return Node ? Node->NodeLevel() : -1;
}

int TCustomMemTableVo::NextRecordTreeLevel()
{
    const int Row = InstantReadCurRow();
    TMemRecViewVo* Node = Row >= 0 ? TreeNodeAtRow(Row + 1) : nullptr;
    return Node ? Node->NodeLevel() : -1;
}

bool TCustomMemTableVo::ParentHasNextSibling(int ParentLevel)
{
    TMemRecViewVo* Node = CurrentTreeNode();
    while (Node && Node->NodeLevel() > ParentLevel)
        Node = Node->NodeParent();
    return Node && Node->NodeLevel() == ParentLevel && FRecordsView->MemoryTreeList()->GetNextVisibleSibling(Node);
}

bool TCustomMemTableVo::ParentHasPriorSibling(int ParentLevel)
{
    TMemRecViewVo* Node = CurrentTreeNode();
    while (Node && Node->NodeLevel() > ParentLevel)
        Node = Node->NodeParent();
    return Node && Node->NodeLevel() == ParentLevel && FRecordsView->MemoryTreeList()->GetPriorVisibleSibling(Node);
}

int TCustomMemTableVo::SetTreeNodeExpanded(int RowNum, bool Value)
{
    TMemRecViewVo* Node = TreeNodeAtRow(RowNum);
    if (!Node)
        return -1;
    TMemoryRecordVo* Current = IsEmpty() ? nullptr : GetRec();
    Node->SetNodeExpanded(Value);
    const int Row = Current ? FRecordsView->IndexOfRec(Current) : -1;
    // A collapsed ancestor hides the current row: the cursor belongs to the node's row.
    return Row >= 0 ? Row + 1 : FRecordsView->IndexOfRec(Node->Rec()) + 1;
}

} // namespace vorlane
