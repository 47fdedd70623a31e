// TCustomMemTableVo: the record filter's layers beyond the table's own Filter and
// OnFilterRecord — the detail-mode test and the extra filters — and the extra-filter
// operations grids use for their column filters.
// Invariants: a record is tested in the order expression, OnFilterRecord, detail values,
// extra filters (expression, then handler, per item), the first refusal deciding; handlers run
// in the filter state with the record in the temporary buffer, which is left on every path.
#include "memtable/DataSetExprParserVo.h"
#include "memtable/MemTableDataFieldValueListVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/Fields.h"

namespace vorlane {

// ---- Extra filters --------------------------------------------------------------------------------

TMemTableFiltersVo* TCustomMemTableVo::ExtraFilters() const
{
    if (!FExtraFilters)
        FExtraFilters = new TMemTableFiltersVo(const_cast<TCustomMemTableVo*>(this));
    return FExtraFilters;
}

TMemTableFilterItemVo* TCustomMemTableVo::AddExtraFilter(const QString& Expression, const TFilterRecordEvent& Handler)
{
    TMemTableFiltersVo* Filters = ExtraFilters();
    Filters->BeginUpdate();
    TMemTableFilterItemVo* Item = nullptr;
    try {
        Item = Filters->Add();
        Item->SetFilter(Expression);
        Item->SetOnFilterRecord(Handler);
        Item->SetActive(true);
    } catch (...) {
        delete Item;
        Filters->EndUpdate();
        throw;
    }
    Filters->EndUpdate();
    return Item;
}

void TCustomMemTableVo::UpdateExtraFilter(TMemTableFilterItemVo* Item, const QString& Expression,
                                          const TFilterRecordEvent& Handler)
{
    if (!Item)
        return;
    TMemTableFiltersVo* Filters = ExtraFilters();
    Filters->BeginUpdate();
    const auto Finish = MakeScopeExit([&] { Filters->EndUpdate(); });
    Item->SetFilter(Expression);
    Item->SetOnFilterRecord(Handler);
}

std::unique_ptr<IMemTableDataFieldValueListVo> TCustomMemTableVo::CreateFieldValueList(const QString& FieldName)
{
    return CreateFieldValueListVo(this, FindField(FieldName));
}

void TCustomMemTableVo::RemoveExtraFilter(TMemTableFilterItemVo* Item)
{
    if (Item && ExtraFilters()->IndexOf(Item) >= 0)
        delete Item;
}

void TCustomMemTableVo::ExtraFiltersChanged()
{
    if (!FActive)
        return;
    CheckBrowseMode();
    FExtraFilters->ParseAll();
    RebuildView();
}

// ---- The layers of the record filter ----------------------------------------------------------------

TMTRecBuf* TCustomMemTableVo::PushFilterBuffer(TMemoryRecordVo* MemRec)
{
    TMTRecBuf* Buffer = PushInstantBuffer();
    Buffer->MemRec = MemRec;
    Buffer->Generation = FListGeneration;
    Buffer->NodeGeneration = FNodeGeneration;
    Buffer->BookmarkData.HashCode = MemRec->HashCode();
    Buffer->UseMemRec = true;
    Buffer->NeedUpdateCalcFields = true;
    return Buffer;
}

bool TCustomMemTableVo::RunFilterHandler(TMTRecBuf* Buffer, const TFilterRecordEvent& Handler, bool Accept)
{
    // The dataset layer runs OnFilterRecord in the filter state over a given buffer; an extra
    // filter's handler borrows that path for one call.
    // (Handler may be OnFilterRecord itself, so the call works on a copy.)
    struct TRestore
    {
        TFilterRecordEvent& Slot;
        TFilterRecordEvent Saved;
        ~TRestore() { Slot = std::move(Saved); }
    } Restore{OnFilterRecord, OnFilterRecord};
    OnFilterRecord = [Call = Handler, Accept](TDataSet* DataSet, bool& Result) {
        Result = Accept;
        Call(DataSet, Result);
    };
    return FilterAccepts(Buffer);
}

bool TCustomMemTableVo::DetailRecordAccepts(TMemoryRecordVo* MemRec) const
{
    if (!FDetailMode || FMasterDetailSide == mdsOnProviderVo)
        return true;
    // Also for the pre-selected records: the list may be older than a change being placed.
    const int Count = int(FDetailFieldList.size());
    for (int i = 0; i < Count; ++i) {
        const int Column = FDetailFieldList[i]->FieldNo() - 1;
        if (Column < 0 || std::size_t(Column) >= MemRec->Data().size())
            return false;
        const Variant Master = Count == 1 ? FMasterValues
                                          : (FMasterValues.IsArray()
                                                 ? FMasterValues.ArrayElement(FMasterValues.ArrayLowBound() + i)
                                                 : Variant::Null());
        const Variant& Own = MemRec->Data()[std::size_t(Column)];
        if (Own.IsNullOrEmpty() || Master.IsNullOrEmpty() || VarCompareValue(Own, Master) != vrEqual)
            return false;
    }
    return true;
}

bool TCustomMemTableVo::ExtraFiltersAccept(TMemoryRecordVo* MemRec, TMTRecBuf* Buffer)
{
    if (!FExtraFilters)
        return true;
    for (TMemTableFilterItemVo* Item : FExtraFilters->ActiveFilterItems()) {
        if (!Item->ExpressionAccepts(MemRec))
            return false;
        if (Item->OnFilterRecord() && Buffer && !RunFilterHandler(Buffer, Item->OnFilterRecord(), true))
            return false;
    }
    return true;
}

} // namespace vorlane
