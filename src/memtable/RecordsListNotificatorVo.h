#pragma once
// TRecordsListNotificatorVo: a listener of a record store. It is attached to a data object
// (a table data, or a records view that passes the store's notifications on) and receives every
// notification synchronously, before and after each change, in registration order.
// Invariants: a listener is registered with at most one data object, the one DataObject()
// answers; detaching happens when either side is destroyed.
#include <functional>

#include "memtable/RecordsListVo.h"
#include "platform/core/Component.h"

namespace vorlane {

class TMemTableDataVo;
class TRecordsListNotificatorVo;

//! What a listener's data object offers: a table data, or a records view.
class IRecordsListNotificatorHostVo
{
public:
    virtual ~IRecordsListNotificatorHostVo() = default;
    virtual void AddNotificator(TRecordsListNotificatorVo* Notificator) = 0;
    virtual void RemoveNotificator(TRecordsListNotificatorVo* Notificator) = 0;
    //! The table data whose records the host's notifications are about.
    virtual TMemTableDataVo* HostMemTableData() const = 0;
};

using TRecordsListNotificatorDataEventVo =
    std::function<void(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)>;
using TRecordsListApplyUpdatesEventVo = std::function<void(TMemTableDataVo* AMemTableData)>;
using TRecordsListFetchRecordsEventVo = std::function<int(int Count)>;
using TRecordsListRecordMovedEventVo = std::function<void(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)>;
using TRecordsListStructChangedEventVo = std::function<void(TRecordsListNotificatorVo* Sender)>;

class TRecordsListNotificatorVo : public TComponent
{
    Q_OBJECT

public:
    explicit TRecordsListNotificatorVo(QObject* AOwner = nullptr);
    ~TRecordsListNotificatorVo() override;

    //! A table data or a records view (anything offering IRecordsListNotificatorHostVo);
    //! changing it sends rlnListChangingVo before and rlnListChangedVo after.
    TComponent* DataObject() const { return FDataObject; }
    void SetDataObject(TComponent* Value);
    //! The table data the notifications come from (through a view too), or nullptr.
    TMemTableDataVo* MemTableData() const { return FMemTableData; }

    // --- Events ------------------------------------------------------------------------------
    TRecordsListNotificatorDataEventVo OnAfterDataEvent;
    TRecordsListApplyUpdatesEventVo OnApplyUpdates;
    TRecordsListNotificatorDataEventVo OnDataEvent;
    TRecordsListFetchRecordsEventVo OnFetchRecords;
    TRecordsListRecordMovedEventVo OnRecordMoved;
    TRecordsListStructChangedEventVo OnStructChanged;

    // --- Called by the data object ----------------------------------------------------------
    //! The answer of OnFetchRecords, 0 without a handler.
    virtual int FetchRecords(int Count);
    //! After every listener has had DataEvent for one notification: fires OnAfterDataEvent.
    virtual void AfterDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action);
    //! Fires OnDataEvent, then the Record… hook that matches the code.
    virtual void DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action);
    virtual void RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex);
    virtual void StructChanged();
    //! Called by the data object when it goes away first.
    void DataObjectDestroying();

protected:
    //! Detaches when the data object goes away.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // What descendants override; they do nothing here.
    virtual void RecordAdded(TMemoryRecordVo* MemRec, int Index);
    virtual void RecordChanged(TMemoryRecordVo* MemRec, int Index);
    virtual void RecordDeleted(TMemoryRecordVo* MemRec, int Index);
    virtual void RecordListChanged();

private:
    void Attach(TComponent* Value);
    void Detach();

    TMemTableDataVo* FMemTableData = nullptr;
    TComponent* FDataObject = nullptr;
};

} // namespace vorlane
