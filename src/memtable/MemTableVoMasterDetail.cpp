// TCustomMemTableVo: master–detail. On side mdsOnSelfVo the table shows the records whose
// DetailFields equal the master's current MasterFields; on mdsOnProviderVo the data driver
// fetches only those (the table reopens when the master moves); on mdsOnSelfAfterProviderVo the
// driver fetches each master value's records once and the view shows the current master's.
// Invariants: FMasterValues holds the master values the view was built for while in detail mode
// on a self side, Null otherwise; FMasterValList lists the master values already fetched and is
// emptied when the table closes; with an index over exactly DetailFields a rebuild visits only
// the matching records (O(log n + k)), building that index first when none exists.
#include <algorithm>

#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableFiltersVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

namespace vorlane {

// ---- Settings -------------------------------------------------------------------------------------

void TCustomMemTableVo::SetMasterSource(TDataSource* Value)
{
    if (Value && Value->DataSet() == this)
        DatabaseError(QStringLiteral("Circular datalinks are not allowed"), this);
    if (!FMasterDataLink->OnMasterChange)
        HookSortingAndTree();
    FMasterDataLink->SetDataSource(Value);
    RefreshDetail(EvaluateDetailMode());
}

void TCustomMemTableVo::SetMasterFields(const QString& Value)
{
    if (!FMasterDataLink->OnMasterChange)
        HookSortingAndTree();
    FMasterDataLink->SetFieldNames(Value);
    RefreshDetail(EvaluateDetailMode());
}

void TCustomMemTableVo::SetDetailFields(const QString& Value)
{
    if (FDetailFields == Value)
        return;
    FDetailFields = Value;
    RefreshDetail(EvaluateDetailMode());
}

void TCustomMemTableVo::SetMasterDetailSide(TMasterDetailSideVo Value)
{
    if (FMasterDetailSide == Value)
        return;
    FMasterDetailSide = Value;
    const bool ModeChanged = EvaluateDetailMode();
    if (!FActive || (!FDetailMode && !ModeChanged))
        return;
    if (Value == mdsOnProviderVo) {
        Close();
        Open();
    } else {
        RebuildView();
    }
}

// ---- Detail mode ------------------------------------------------------------------------------------

Variant TCustomMemTableVo::CurrentMasterValues() const
{
    const QList<TField*>& Masters = FMasterDataLink->Fields();
    if (Masters.isEmpty() || !FMasterDataLink->Active())
        return Variant::Null();
    if (Masters.size() == 1)
        return Masters.front()->AsVariant();
    QList<Variant> Values;
    for (const TField* Field : Masters)
        Values.append(Field->AsVariant());
    return VarArrayOf(Values);
}

bool TCustomMemTableVo::EvaluateDetailMode(bool StoreValues)
{
    const bool Was = FDetailMode;
    FDetailFieldList.clear();
    if (FActive && !FDetailFields.isEmpty())
        FDetailFieldList = GetFieldList(FDetailFields);
    const bool LinkActive = FMasterDataLink->Active();
    if (FMasterDetailSide == mdsOnProviderVo)
        FDetailMode = LinkActive;
    else
        FDetailMode = LinkActive && !FDetailFieldList.isEmpty() && !FMasterDataLink->Fields().isEmpty()
                      && Fields()->Count() > 0;
    if (FDetailMode && FMasterDetailSide != mdsOnProviderVo && (StoreValues || !Was))
        FMasterValues = CurrentMasterValues();
    else if (!FDetailMode)
        FMasterValues = Variant::Null();
    return Was != FDetailMode;
}

void TCustomMemTableVo::RefreshDetail(bool ModeChanged)
{
    if (!FActive)
        return;
    if (FMasterDetailSide == mdsOnSelfVo || !FDataDriver) {
        if (ModeChanged || FDetailMode)
            RebuildView();
        return;
    }
    MasterChanged();
}

void TCustomMemTableVo::MasterChanged()
{
    if (!FActive)
        return;
    const bool ModeChanged = EvaluateDetailMode(false);
    switch (FMasterDetailSide) {
    case mdsOnSelfVo: {
        const Variant Now = FDetailMode ? CurrentMasterValues() : Variant::Null();
        if (ModeChanged || !VarSameValue(Now, FMasterValues) || Now.IsNull() != FMasterValues.IsNull()) {
            FMasterValues = Now;
            CheckBrowseMode();
            RebuildView();
            First();
        }
        break;
    }
    case mdsOnProviderVo: {
        TDataSet* Master = FMasterDataLink->DataSet();
        if (Master && Master->Active() && Master->State() != dsSetKey && FDataDriver
            && FDataDriver->RefreshReaderParamsFromCursor(Master)) {
            Close();
            Open();
        }
        break;
    }
    case mdsOnSelfAfterProviderVo: {
        const Variant Now = FDetailMode ? CurrentMasterValues() : Variant::Null();
        if (ModeChanged || !VarSameValue(Now, FMasterValues) || Now.IsNull() != FMasterValues.IsNull()) {
            FMasterValues = Now;
            CheckBrowseMode();
            if (FDetailMode && !Now.IsNull() && !FMasterValList.Contains(Now))
                FetchSelfAfterProvider();
            RebuildView();
            First();
        }
        break;
    }
    }
}

void TCustomMemTableVo::MasterDisabled()
{
    if (EvaluateDetailMode() && FActive && FMasterDetailSide != mdsOnProviderVo)
        RebuildView();
}

// ---- The provider side ---------------------------------------------------------------------------------

void TCustomMemTableVo::SetProviderMasterParams()
{
    TDataSet* Master = FMasterDataLink->DataSet();
    if (!FDataDriver || !Master || FMasterDetailSide == mdsOnSelfVo)
        return;
    FDataDriver->SetReaderParamsFromCursor(Master);
    if (FMasterDetailSide == mdsOnSelfAfterProviderVo && Master->Active()) {
        const Variant Now = CurrentMasterValues();
        if (!Now.IsNull() && !FMasterValList.Contains(Now))
            FMasterValList.AddValue(Now);
    }
}

void TCustomMemTableVo::FetchSelfAfterProvider()
{
    TDataSet* Master = FMasterDataLink->DataSet();
    if (!FDataDriver || !Master)
        return;
    TRecordsViewUpdateGuard Guard(this);
    // The records of the previous reader stay; the new master value gets its own reader.
    while (!FDataDriver->ProviderEOF() && FDataDriver->ReadData(MemTableData(), -1) > 0) {
    }
    FDataDriver->ConsumerClosed(this);
    FDataDriver->SetReaderParamsFromCursor(Master);
    FMasterValList.AddValue(FMasterValues);
    FDataSetReader = FDataDriver->GetDataReader();
    if (FDataSetReader)
        FreeNotification(FDataSetReader);
    MemTableData()->FetchRecords(FFetchAllOnOpen ? -1 : 1);
    Guard.Finish(false);
}

void TCustomMemTableVo::MasterDetailClosed()
{
    // The fields go with the cursor: nothing parsed against them may stay.
    if (FExtraFilters)
        FExtraFilters->ClearExpressions();
    FMasterValList.Clear();
    FDetailRecList.clear();
    FDetailRecListActive = false;
}

// ---- The pre-selected detail records -------------------------------------------------------------------

const std::vector<TMemoryRecordVo*>* TCustomMemTableVo::PrefilteredDetailList()
{
    FDetailRecListActive = false;
    FDetailRecList.clear();
    if (!FActive || !FDetailMode || FMasterDetailSide == mdsOnProviderVo || FDetailFieldList.isEmpty())
        return nullptr;
    TRecordsListVo* List = MemTableData()->RecordsList();
    TMTIndexesVo* Indexes = TMTIndexesVo::ForRecordsList(List);
    QStringList Names;
    for (const TField* Field : FDetailFieldList) {
        if (Field->FieldKind() != fkData || Field->FieldNo() < 1)
            return nullptr;
        Names.append(Field->FieldName());
    }
    const QString Key = Names.join(QLatin1Char(';'));
    TMTIndexVo* Index = Indexes->GetIndexForFields(Key);
    if (!Index) {
        Index = Indexes->Add();
        Index->SetFields(Key);
    }
    if (!Index->Active())
        Index->SetActive(true);
    if (!Index->IsMaintained())
        return nullptr;
    if (FMasterValues.IsNullOrEmpty())
        return &FDetailRecList; // nothing matches a Null master value
    try {
        Index->FillMatchedRecsList(FMasterValues, FDetailRecList);
    } catch (const Exception&) {
        // A master value that does not compare with the keys: test every record instead.
        FDetailRecList.clear();
        return nullptr;
    }
    // Equal keys sit in the index in the order they arrived; the view without an order shows
    // the store's order (a record moved within the store stays where it was put).
    std::sort(FDetailRecList.begin(), FDetailRecList.end(),
              [](const TMemoryRecordVo* A, const TMemoryRecordVo* B) { return A->Index() < B->Index(); });
    FDetailRecListActive = true;
    return &FDetailRecList;
}

} // namespace vorlane
