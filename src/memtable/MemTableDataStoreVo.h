#pragma once
// TMemTableDataVo: a record store — a field structure, a records list and an auto-increment
// counter — and the listeners it notifies synchronously about every change.
// Invariants:
//  - It owns its structure ("DataStruct"), pending structure, records list ("RecordsList")
//    and counter; listeners are not owned and are detached before the store goes.
//  - IncFieldIndexes lists the auto-increment columns and is recomputed at every structure
//    change.
//  - Listeners are called in registration order.
// TMemTableDataShadowVo is the short-lived store of one immediate apply: it shares its master's
// structure and generates no auto-increment values.
#include <functional>
#include <memory>
#include <vector>

#include "memtable/AutoIncrementVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/RecordsListNotificatorVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/Component.h"

namespace vorlane {

class TFiler;
class TReader;
class TWriter;

//! Fills the calculated columns of a record: Values has one unassigned entry per column.
using TMemTableFieldCalculationEventVo = std::function<void(TMemoryRecordVo* MemRec, TVariantArrayVo& Values)>;

class TMemTableDataVo : public TComponent, public IRecordsListNotificatorHostVo
{
    Q_OBJECT

public:
    explicit TMemTableDataVo(QObject* AOwner = nullptr);
    ~TMemTableDataVo() override;

    // --- Parts -------------------------------------------------------------------------------
    virtual TAutoIncrementVo* AutoIncrement() const { return FAutoIncrement.get(); }
    //! Takes Step and InitValue from Value.
    virtual void SetAutoIncrement(const TAutoIncrementVo* Value);
    virtual TMTDataStructVo* DataStruct() const { return FDataStruct.get(); }
    virtual TRecordsListVo* RecordsList() const { return FRecordsList.get(); }
    //! The structure has no fields.
    bool IsEmpty() const { return DataStruct()->Count() == 0; }
    //! Indexes of the ftAutoInc and AutoIncrement columns, in column order.
    const std::vector<int>& IncFieldIndexes() const { return FIncFieldIndexes; }

    bool StoreStructInStream() const { return FStoreStructInStream; }
    void SetStoreStructInStream(bool Value) { FStoreStructInStream = Value; }
    bool StoreRecordsInStream() const { return FStoreRecordsInStream; }
    void SetStoreRecordsInStream(bool Value) { FStoreRecordsInStream = Value; }

    // --- Calculated columns ------------------------------------------------------------------
    const TMemTableFieldCalculationEventVo& OnFieldCalculation() const { return FOnFieldCalculation; }
    //! Recomputes the calculated columns of every record at once.
    void SetOnFieldCalculation(TMemTableFieldCalculationEventVo Value);
    //! Runs the calculation handler for one record (nothing without a handler).
    void CalculateFields(TMemoryRecordVo* MemRec);

    // --- Restructuring -----------------------------------------------------------------------
    bool RestructMode() const { return FRestructMode; }
    TMTDataStructVo* NewDataStruct() const { return FNewDataStruct.get(); }
    //! Raises "MemTableData already in RestructMode."; answers the pending structure, a copy of
    //! the current one.
    virtual TMTDataStructVo* BeginRestruct();
    virtual void CancelRestruct();
    virtual void CommitRestruct();

    // --- Records -----------------------------------------------------------------------------
    //! Clears indexes and records, resets the counter and clears the structure.
    virtual void DestroyTable();
    //! The same, keeping the structure.
    virtual void ResetRecords();
    //! Asks every listener to fetch Count records; answers how many arrived in all.
    virtual int FetchRecords(int Count);
    //! Fills the auto-increment columns of MemRec with one generated value.
    virtual void SetAutoIncValues(TMemoryRecordVo* MemRec);

    // --- Listeners ---------------------------------------------------------------------------
    void AddNotificator(TRecordsListNotificatorVo* Notificator) override;
    void RemoveNotificator(TRecordsListNotificatorVo* Notificator) override;
    TMemTableDataVo* HostMemTableData() const override { return const_cast<TMemTableDataVo*>(this); }
    int NotificatorCount() const { return int(FNotificators.size()); }
    TRecordsListNotificatorVo* Notificators(int Index) const { return FNotificators.at(std::size_t(Index)); }
    //! Some listener handles applying updates (so changes are applied at once without cached
    //! updates).
    bool HasApplyUpdatesHandler() const;
    //! Hands Shadow to every listener's OnApplyUpdates.
    virtual void NotifyApplyUpdates(TMemTableDataVo* Shadow);
    //! A structure change is about to happen.
    virtual void StructChanging();
    virtual void RecordsListNotification(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code);
    virtual void RecordMovedNotification(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex);
    //! Called by the structure after each change.
    virtual void DataStructChanged();

protected:
    //! Called once by the constructor (a descendant's override is not reached from there:
    //! such a descendant calls RecreateRecordsList from its own constructor).
    virtual std::unique_ptr<TRecordsListVo> CreateRecordsList();
    void RecreateRecordsList() { FRecordsList = CreateRecordsList(); }
    //! Declares "AutoIncCurValue".
    void DefineProperties(TFiler* Filer) override;
    //! DataStruct and RecordsList, each when its Store…InStream switch is on.
    void GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root) override;
    //! Binds the stored structure and records list to the existing ones.
    QObject* FindChildForReading(const QString& ClassName, const QString& ChildName) override;

private:
    void UpdateIncFieldIndexes();

    std::unique_ptr<TAutoIncrementVo> FAutoIncrement;
    std::unique_ptr<TMTDataStructVo> FDataStruct;
    std::vector<int> FIncFieldIndexes;
    std::unique_ptr<TMTDataStructVo> FNewDataStruct;
    std::vector<TRecordsListNotificatorVo*> FNotificators;
    std::unique_ptr<TRecordsListVo> FRecordsList;
    bool FRestructMode = false;
    bool FStoreStructInStream = false;
    bool FStoreRecordsInStream = false;
    TMemTableFieldCalculationEventVo FOnFieldCalculation;
};

class TMemTableDataShadowVo : public TMemTableDataVo
{
    Q_OBJECT

public:
    //! Its records list has cached updates on, so the applied change is logged there.
    explicit TMemTableDataShadowVo(TMemTableDataVo* MasterTable);

    TMemTableDataVo* MasterTable() const { return FMasterTable; }
    TMTDataStructVo* DataStruct() const override { return FMasterTable->DataStruct(); }
    void SetAutoIncValues(TMemoryRecordVo*) override { }

private:
    TMemTableDataVo* FMasterTable;
};

} // namespace vorlane
