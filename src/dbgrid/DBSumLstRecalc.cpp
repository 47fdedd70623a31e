/*
 * The full recalculation of TDBSumListProducer: the memory table's fast path (range aggregates
 * where the stored values sum exactly, one pass of instant reads where every value must be
 * rounded as it is added) and the scan that walks the dataset's cursor. Both add through
 * TDBSum::ChangeRecord, so they give the results the incremental updates keep.
 */
#include "dbgrid/DBSumLst.h"

#include "memtable/IMemTableVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QScopedValueRollback>

namespace vorlane {

namespace {

//! Types whose stored values are exact to four decimals: a plain sum of them is the sum of
//! their rounded amounts.
bool SumsExactlyInStore(const TField* Field)
{
    switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftBCD: return true;
    default: return false;
    }
}

//! Leaves an instant read on every path.
class TInstantReadGuard
{
public:
    TInstantReadGuard(IMemTableVo* MemTable, int Row) : FMemTable(MemTable) { FMemTable->InstantReadEnter(Row); }
    ~TInstantReadGuard() { FMemTable->InstantReadLeave(); }
    TInstantReadGuard(const TInstantReadGuard&) = delete;
    TInstantReadGuard& operator=(const TInstantReadGuard&) = delete;

private:
    IMemTableVo* FMemTable;
};

} // namespace

void TDBSumListProducer::ClearSumValues()
{
    for (int i = 0; i < FSumCollection->Count(); ++i)
        FSumCollection->Items(i)->ClearValues();
}

bool TDBSumListProducer::CanRecalc() const
{
    TDataSet* Data = FDataSet.data();
    if (!FActive || !Data || FChanging || !Data->Active())
        return false;
    const TComponentState State = Data->ComponentState();
    if (State.Contains(csLoading) || State.Contains(csDestroying))
        return false;
    return FDesignTimeWork || !State.Contains(csDesigning);
}

void TDBSumListProducer::RecalcAll()
{
    if (!CanRecalc())
        return;
    if (FDataSet->State() == dsEdit || FDataSet->State() == dsInsert) {
        // Walking would post the edit, instant reads would see unposted values: wait for the
        // post or the cancel.
        FRecalcPending = true;
        return;
    }
    FRecalcPending = false;
    FPendingEdit = peNone;
    if (FExternalRecalc) {
        ClearSumValues();
        FOldRecNo = -1;
        if (OnRecalcAll)
            OnRecalcAll(this);
        FinishRecalc();
        return;
    }
    IMemTableVo* MemTable = nullptr;
    if (UseMemTablePath(MemTable))
        RecalcAllForIntMemTable(MemTable);
    else if (FEventsOverloaded)
        RecalcAllByScan();
}

void TDBSumListProducer::ResolveFields()
{
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        TDBSum* Sum = FSumCollection->Items(i);
        // Raises the dataset's "Field '…' not found".
        Sum->FField = Sum->FieldName().isEmpty() ? nullptr : FDataSet->FieldByName(Sum->FieldName());
    }
}

bool TDBSumListProducer::UseMemTablePath(IMemTableVo*& MemTable)
{
    MemTable = dynamic_cast<IMemTableVo*>(FDataSet.data());
    if (!MemTable)
        return false;
    ResolveFields();
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        const TField* Field = FSumCollection->Items(i)->FField.data();
        if (Field && Field->FieldKind() != fkData)
            return false;
    }
    return true;
}

void TDBSumListProducer::RecalcAllForIntMemTable(IMemTableVo* MemTable)
{
    ClearSumValues();
    FOldRecNo = -1;
    if (OnRecalcAll)
        OnRecalcAll(this);
    std::vector<TDBSum*> ReadRows;
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        TDBSum* Sum = FSumCollection->Items(i);
        const TField* Field = Sum->FField.data();
        const bool Count = Sum->GroupOperation() == goCount;
        if (!Count && (!Field || !TDBSum::SummableField(Field)))
            continue;
        if (!Count && !SumsExactlyInStore(Field)) {
            ReadRows.push_back(Sum);
            continue;
        }
        TAggrResultArrVo Result;
        const TAggrFunctionsVo Functions = Count ? TAggrFunctionsVo{agfCountVo}
                                                 : TAggrFunctionsVo{agfSumVo, agfCountVo};
        MemTable->GetAggregatedValuesForRange(TBookmark(), TBookmark(), Sum->FieldName(), Result, Functions);
        const int NotNull = Result[agfCountVo].IsNullOrEmpty() ? 0 : Result[agfCountVo].AsInteger();
        if (Count) {
            Sum->FSumValue = Currency(NotNull);
            continue;
        }
        try {
            const Currency Total = Result[agfSumVo].IsNullOrEmpty() ? Currency() : Result[agfSumVo].AsCurrency();
            if (Sum->GroupOperation() == goSum)
                Sum->FSumValue = Total;
            else
                Sum->FSumValueAsSum = Total;
            Sum->FNotNullRecordCount = NotNull;
        } catch (const EMathError&) {
            Sum->FOverflowed = true;
        } catch (const EVariantError&) {
            Sum->FOverflowed = true;
        }
    }
    if (!ReadRows.empty()) {
        // Browse state (see RecalcAll): the rows are the view's rows.
        const int Rows = MemTable->InstantReadRowCount();
        for (int Row = 0; Row < Rows; ++Row) {
            TInstantReadGuard Read(MemTable, Row);
            for (TDBSum* Sum : ReadRows)
                Sum->ChangeRecord({}, Sum->AmountOfCurrentRecord(FDataSet.data()));
        }
    }
    for (int i = 0; i < FSumCollection->Count(); ++i)
        FSumCollection->Items(i)->FinishAverage();
    FinishRecalc();
}

void TDBSumListProducer::RecalcAllByScan()
{
    ClearSumValues();
    FOldRecNo = -1;
    if (OnRecalcAll)
        OnRecalcAll(this);
    bool NeedScan = FVirtualRecords;
    for (int i = 0; i < FSumCollection->Count() && !NeedScan; ++i) {
        const TDBSum* Sum = FSumCollection->Items(i);
        NeedScan = !Sum->FieldName().isEmpty() || Sum->GroupOperation() == goCount;
    }
    if (NeedScan) {
        ResolveFields();
        TDataSet* Data = FDataSet.data();
        const TBookmark Mark = Data->IsEmpty() ? TBookmark() : Data->GetBookmark();
        // Undone in reverse order on every path: the position (while still Changing, so its
        // scroll starts nothing), the flag, the controls.
        Data->DisableControls();
        const auto Enable = MakeScopeExit([Data] { Data->EnableControls(); });
        const QScopedValueRollback<bool> ChangingFlag(FChanging, true);
        const auto Restore = MakeScopeExit([&] {
            if (!Mark.isEmpty() && BookmarkInVisibleView(Mark))
                Data->GotoBookmark(Mark);
            else
                Data->First();
        });
        FVirtualRecList.Clear();
        const bool KeepVirtual = FVirtualRecords && !Data->IsSequenced();
        for (Data->First(); !Data->Eof(); Data->Next()) {
            for (int i = 0; i < FSumCollection->Count(); ++i) {
                TDBSum* Sum = FSumCollection->Items(i);
                Sum->ChangeRecord({}, Sum->AmountOfCurrentRecord(Data));
            }
            if (KeepVirtual)
                FVirtualRecList.Append(Data->GetBookmark());
        }
        for (int i = 0; i < FSumCollection->Count(); ++i)
            FSumCollection->Items(i)->FinishAverage();
    }
    FinishRecalc();
}

void TDBSumListProducer::RememberFilter()
{
    FFilter = FDataSet ? FDataSet->Filter() : QString();
    FFiltered = FDataSet && FDataSet->Filtered();
}

void TDBSumListProducer::FinishRecalc()
{
    if (OnAfterRecalcAll)
        OnAfterRecalcAll(this);
    RememberFilter();
    FChanging = false;
    FKnownCount = CurrentKnownCount();
    if (!FRecalcAllSilently)
        DoSumListChanged();
    for (int i = 0; i < FSumCollection->Count(); ++i)
        if (FSumCollection->Items(i)->Overflowed())
            RaiseOverflow();
}

} // namespace vorlane
