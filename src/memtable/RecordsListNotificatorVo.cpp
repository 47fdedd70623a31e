// TRecordsListNotificatorVo: attaching to a data object and dispatching notifications.
#include "memtable/RecordsListNotificatorVo.h"

#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

IRecordsListNotificatorHostVo* HostOf(TComponent* DataObject)
{
    // Gives nullptr for null and for a component that does not offer the host interface.
    return dynamic_cast<IRecordsListNotificatorHostVo*>(DataObject);
}

} // namespace

TRecordsListNotificatorVo::TRecordsListNotificatorVo(QObject* AOwner) : TComponent(AOwner) { }

TRecordsListNotificatorVo::~TRecordsListNotificatorVo()
{
    // Takes this listener off the host, so that the host is not left with a pointer to a destroyed
    // object.
    Detach();
}

void TRecordsListNotificatorVo::SetDataObject(TComponent* Value)
{
    if (Value == FDataObject)
        return;
    // Checked before anything changes, so a refused object leaves the present attachment in place
    // and sends no event. Null is accepted and only detaches.
    if (Value && !HostOf(Value))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // Sent while MemTableData() still answers the old table data; the closing event comes once it
    // answers the new one.
    DataEvent(nullptr, -1, rlnListChangingVo);
    Detach();
    Attach(Value);
    DataEvent(nullptr, -1, rlnListChangedVo);
}

void TRecordsListNotificatorVo::Attach(TComponent* Value)
{
    if (!Value)
        return;
    IRecordsListNotificatorHostVo* Host = HostOf(Value);
    Host->AddNotificator(this);
    FDataObject = Value;
    FMemTableData = Host->HostMemTableData();
    // Asks for a call to Notification when the object is destroyed, so FDataObject does not
    // dangle.
    Value->FreeNotification(this);
}

void TRecordsListNotificatorVo::Detach()
{
    if (!FDataObject)
        return;
    // The fields are emptied before the old object is called, so a nested call to Detach finds
    // nothing left to do.
    TComponent* Old = FDataObject;
    FDataObject = nullptr;
    FMemTableData = nullptr;
    Old->RemoveFreeNotification(this);
    if (IRecordsListNotificatorHostVo* Host = HostOf(Old))
        Host->RemoveNotificator(this);
}

void TRecordsListNotificatorVo::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The data object is already past its own teardown: only forget it.
    if (Operation == opRemove && AComponent == FDataObject) {
        FDataObject = nullptr;
        FMemTableData = nullptr;
    }
}

void TRecordsListNotificatorVo::DataObjectDestroying()
{
    // The host is tearing down and has already forgotten this listener.
    if (FDataObject)
        FDataObject->RemoveFreeNotification(this);
    FDataObject = nullptr;
    FMemTableData = nullptr;
}

int TRecordsListNotificatorVo::FetchRecords(int Count)
{
    return OnFetchRecords ? OnFetchRecords(Count) : 0;
}

void TRecordsListNotificatorVo::AfterDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)
{
    if (OnAfterDataEvent)
        OnAfterDataEvent(MemRec, Index, Action);
}

void TRecordsListNotificatorVo::DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action)
{
    // The handler runs before the hook, so it sees a change before a descendant has reacted to it.
    // Codes that announce a coming change, such as rlnRecChangingVo, match no hook and reach only
    // the handler.
    if (OnDataEvent)
        OnDataEvent(MemRec, Index, Action);
    switch (Action) {
    case rlnRecAddedVo: RecordAdded(MemRec, Index); break;
    case rlnRecChangedVo: RecordChanged(MemRec, Index); break;
    case rlnRecDeletedVo: RecordDeleted(MemRec, Index); break;
    case rlnListChangedVo: RecordListChanged(); break;
    default: break;
    }
}

void TRecordsListNotificatorVo::RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex)
{
    if (OnRecordMoved)
        OnRecordMoved(MemRec, OldIndex, NewIndex);
}

void TRecordsListNotificatorVo::StructChanged()
{
    if (OnStructChanged)
        OnStructChanged(this);
}

void TRecordsListNotificatorVo::RecordAdded(TMemoryRecordVo*, int) { }
void TRecordsListNotificatorVo::RecordChanged(TMemoryRecordVo*, int) { }
void TRecordsListNotificatorVo::RecordDeleted(TMemoryRecordVo*, int) { }
void TRecordsListNotificatorVo::RecordListChanged() { }

} // namespace vorlane
