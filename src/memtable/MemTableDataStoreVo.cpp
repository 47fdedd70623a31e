// TMemTableDataVo: the parts of a store, its listeners, calculated and auto-increment columns,
// restructure mode and fetching. Stream properties are in MemTableDataStreamVo.cpp.
#include "memtable/MemTableDataStoreVo.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace vorlane {

TMemTableDataVo::TMemTableDataVo(QObject* AOwner)
    : TComponent(AOwner),
      FAutoIncrement(std::make_unique<TAutoIncrementVo>()),
      FDataStruct(std::make_unique<TMTDataStructVo>(this)),
      FNewDataStruct(std::make_unique<TMTDataStructVo>())
{
    FDataStruct->SetName(QStringLiteral("DataStruct"));
    FRecordsList = CreateRecordsList();
}

TMemTableDataVo::~TMemTableDataVo()
{
    // The loop runs over a copy because a listener may call RemoveNotificator in reply, which
    // would erase from FNotificators in the middle of the iteration.
    for (TRecordsListNotificatorVo* Notificator : std::vector<TRecordsListNotificatorVo*>(FNotificators))
        Notificator->DataObjectDestroying();
    FNotificators.clear();
    // The records go while the structure describing their columns still exists.
    FRecordsList.reset();
    FDataStruct.reset();
    FNewDataStruct.reset();
    FAutoIncrement.reset();
}

std::unique_ptr<TRecordsListVo> TMemTableDataVo::CreateRecordsList()
{
    auto List = std::make_unique<TRecordsListVo>(this);
    List->SetName(QStringLiteral("RecordsList"));
    return List;
}

void TMemTableDataVo::SetAutoIncrement(const TAutoIncrementVo* Value)
{
    FAutoIncrement->Assign(Value);
}

// --- Calculated and auto-increment columns -------------------------------------------------------

void TMemTableDataVo::SetOnFieldCalculation(TMemTableFieldCalculationEventVo Value)
{
    FOnFieldCalculation = std::move(Value);
    // Removing the handler computes nothing: the calculated columns keep the values they last got.
    if (!FOnFieldCalculation)
        return;
    for (int i = 0; i < FRecordsList->Count(); ++i)
        CalculateFields(FRecordsList->Rec(i));
}

void TMemTableDataVo::CalculateFields(TMemoryRecordVo* MemRec)
{
    if (!FOnFieldCalculation)
        return;
    TMTDataStructVo* Struct = DataStruct();
    // A scratch array as wide as the structure. The handler may write to any entry, but only those
    // of calculated columns are copied: with column 2 the only calculated one of three, a value
    // put into entry 0 is ignored.
    TVariantArrayVo Values(std::size_t(Struct->Count()));
    FOnFieldCalculation(MemRec, Values);
    for (int i = 0; i < Struct->Count(); ++i)
        if (Struct->DataFields(i)->Calculated()) {
            const Variant& Value = Values[std::size_t(i)];
            // An entry the handler left unassigned is stored as Null, so a value from an earlier
            // calculation does not linger.
            MemRec->SetDataValue(i, dvvValueVo, Value.IsEmpty() ? Variant::Null() : Value);
        }
}

void TMemTableDataVo::UpdateIncFieldIndexes()
{
    FIncFieldIndexes.clear();
    TMTDataStructVo* Struct = DataStruct();
    for (int i = 0; i < Struct->Count(); ++i) {
        const TMTDataFieldVo* Field = Struct->DataFields(i);
        if (Field->DataType() == ftAutoInc || Field->AutoIncrement())
            FIncFieldIndexes.push_back(i);
    }
}

void TMemTableDataVo::SetAutoIncValues(TMemoryRecordVo* MemRec)
{
    // Leaving before Promote keeps the counter still for a structure without such columns.
    if (FIncFieldIndexes.empty())
        return;
    // Promote runs once per record, not once per column: if it answers 7, two auto-increment
    // columns both get 7.
    const Variant Value(qint32(FAutoIncrement->Promote()));
    for (int Index : FIncFieldIndexes)
        MemRec->SetDataValue(Index, dvvValueVo, Value);
}

// --- Restructuring and clearing --------------------------------------------------------------------

TMTDataStructVo* TMemTableDataVo::BeginRestruct()
{
    // A second start would overwrite the pending structure and lose the edits already made to it.
    if (FRestructMode)
        throw Exception(QStringLiteral("MemTableData already in RestructMode."));
    FNewDataStruct->Assign(DataStruct());
    FRestructMode = true;
    return FNewDataStruct.get();
}

void TMemTableDataVo::CancelRestruct()
{
    FRestructMode = false;
    FNewDataStruct->Clear();
}

void TMemTableDataVo::CommitRestruct()
{
    FRestructMode = false;
}

void TMemTableDataVo::ResetRecords()
{
    // Indexes are emptied first, so they do not refer to records that the next step removes.
    if (IRecordsListIndexesVo* Indexes = FRecordsList->Indexes())
        Indexes->ClearIndexes();
    FRecordsList->Clear();
    FAutoIncrement->Reset();
}

void TMemTableDataVo::DestroyTable()
{
    // Records are removed before their columns, so the structure is cleared with no data left
    // under it.
    ResetRecords();
    DataStruct()->Clear();
}

int TMemTableDataVo::FetchRecords(int Count)
{
    int Fetched = 0;
    // Each listener is asked for the full Count, so the sum can exceed it: with Count 10, two
    // listeners delivering 10 and 4 give 14.
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        Fetched += FNotificators[i]->FetchRecords(Count);
    return Fetched;
}

// --- Listeners ---------------------------------------------------------------------------------

void TMemTableDataVo::AddNotificator(TRecordsListNotificatorVo* Notificator)
{
    // A listener registered twice is kept once and so hears of each change once.
    if (std::find(FNotificators.begin(), FNotificators.end(), Notificator) == FNotificators.end())
        FNotificators.push_back(Notificator);
}

void TMemTableDataVo::RemoveNotificator(TRecordsListNotificatorVo* Notificator)
{
    FNotificators.erase(std::remove(FNotificators.begin(), FNotificators.end(), Notificator), FNotificators.end());
}

bool TMemTableDataVo::HasApplyUpdatesHandler() const
{
    return std::any_of(FNotificators.begin(), FNotificators.end(),
                       [](const TRecordsListNotificatorVo* N) { return bool(N->OnApplyUpdates); });
}

void TMemTableDataVo::NotifyApplyUpdates(TMemTableDataVo* Shadow)
{
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        if (FNotificators[i]->OnApplyUpdates)
            FNotificators[i]->OnApplyUpdates(Shadow);
}

void TMemTableDataVo::StructChanging() { }

void TMemTableDataVo::RecordsListNotification(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code)
{
    // Calculated columns are filled before the listeners are told, so they already see the new
    // values in DataEvent.
    if ((Code == rlnRecAddedVo || Code == rlnRecChangedVo) && MemRec)
        CalculateFields(MemRec);
    // Listeners may detach while being told; the index walk tolerates that.
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->DataEvent(MemRec, Index, Code);
    // A second pass, begun only when the DataEvent pass is over, lets a listener act after the
    // others have taken in the change.
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->AfterDataEvent(MemRec, Index, Code);
}

void TMemTableDataVo::RecordMovedNotification(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)
{
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->RecordMoved(MemRec, OldIndex, NewIndex);
}

void TMemTableDataVo::DataStructChanged()
{
    // The column positions come first, then the indexes, then the listeners: a listener that adds
    // records in StructChanged relies on both being up to date.
    UpdateIncFieldIndexes();
    // The constructor creates the structure before the records list, so a change reported in
    // between finds no list.
    if (IRecordsListIndexesVo* Indexes = FRecordsList ? FRecordsList->Indexes() : nullptr)
        Indexes->RecordsListStructChanged();
    for (std::size_t i = 0; i < FNotificators.size(); ++i)
        FNotificators[i]->StructChanged();
}

// --- Shadow --------------------------------------------------------------------------------------

TMemTableDataShadowVo::TMemTableDataShadowVo(TMemTableDataVo* MasterTable)
    : TMemTableDataVo(nullptr), FMasterTable(MasterTable)
{
    // This is the shadow's own list, made by the base constructor; the master's list keeps its
    // setting. The master is not owned and must outlive the shadow, which reads the structure
    // through it.
    RecordsList()->SetCachedUpdates(true);
}

} // namespace vorlane
