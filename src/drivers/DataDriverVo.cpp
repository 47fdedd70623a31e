// TDataDriverVo: the reader lifecycle, reading records into a store, building the structure,
// the provider and side-parent links, and the update-error loop of ApplyUpdates.
#include "drivers/DataDriverVo.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/streaming/Filer.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

const char* const SCircularProvider = "Circular of ProviderDataSet and TMemTableVo.DataDriver assigning is not allowed";
const char* const SRecordNotWritten = "The record was not written: no handler processed the update";

} // namespace

TDataDriverVo::TDataDriverVo(QObject* AOwner) : TComponent(AOwner) { }

TDataDriverVo::~TDataDriverVo()
{
    // The consumer holds free notification of this component and lets go of it itself.
    ReleaseReader();
}

// --- Links ---------------------------------------------------------------------------------------

void TDataDriverVo::SetProviderDataSet(TDataSet* Value)
{
    if (Value == FProviderDataSet)
        return;
    // Refuses the direct circle, where the table this driver feeds would also be its source. The
    // check precedes the assignment, so the old provider stays in place when it throws.
    if (Value && FDataDriverConsumer && FDataDriverConsumer->ConsumerDataSet() == Value)
        DatabaseError(QString::fromLatin1(SCircularProvider), this);
    FProviderDataSet = Value;
    // Asks to be told when the data set is destroyed; Notification then clears the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TDataDriverVo::SetSideParent(TComponent* Value)
{
    FSideParent = Value;
    // The name is kept beside the pointer so that it can be streamed and resolved again; passing
    // null clears both.
    FSideParentName = Value ? Value->Name() : QString();
    if (Value)
        Value->FreeNotification(this);
}

void TDataDriverVo::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FReaderDataSet) {
        FReaderDataSet = nullptr;
        // The column map holds pointers to fields of the reader that is going away, so it must not
        // be used again.
        FDataToRecFieldsValid = false;
    }
    // An owned reader freed by someone else is already on its way out.
    if (AComponent == FOwnedReader.get())
        (void)FOwnedReader.release();
    if (AComponent == FProviderDataSet)
        FProviderDataSet = nullptr;
    // FSideParentName is left as it is, so DefineProperties can still write the name after the
    // parent is gone.
    if (AComponent == FSideParent)
        FSideParent = nullptr;
}

void TDataDriverVo::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    // The parent is streamed by name, since it may not exist yet when this component is read;
    // Loaded turns the name into a pointer. A live parent's current name wins over the stored one,
    // which covers a rename since SetSideParent. Nothing is written when there is neither a parent
    // nor a name.
    Filer->DefineProperty(
        QStringLiteral("SideParentName"), [this](TReader& Reader) { FSideParentName = Reader.ReadString(); },
        [this](TWriter& Writer) { Writer.WriteString(FSideParent ? FSideParent->Name() : FSideParentName); },
        FSideParent != nullptr || !FSideParentName.isEmpty());
}

void TDataDriverVo::Loaded()
{
    TComponent::Loaded();
    if (FSideParentName.isEmpty() || FSideParent)
        return;
    // If no component of that name is found, the name is kept and the link stays empty.
    if (TComponent* Owner = OwnerComponent())
        if (TComponent* Found = Owner->FindComponent(FSideParentName))
            SetSideParent(Found);
}

// --- Reader lifecycle ----------------------------------------------------------------------------

void TDataDriverVo::SetReader(TDataSet* DataSet, bool FreeOnEof)
{
    // The previous reader must go first: it may be owned, and the column map belongs to it.
    // FOwnedReader is filled only with FreeOnEof; otherwise the data set is just borrowed and
    // outlives the reading.
    ReleaseReader();
    FReaderDataSet = DataSet;
    if (DataSet && FreeOnEof)
        FOwnedReader.reset(DataSet);
    if (DataSet)
        DataSet->FreeNotification(this);
}

void TDataDriverVo::ReleaseReader()
{
    // The plain pointer and the map are dropped before the owned data set is destroyed, so nothing
    // here refers to it while its destructor runs. A borrowed reader is only forgotten, not
    // closed.
    FReaderDataSet = nullptr;
    FDataToRecFieldsValid = false;
    FOwnedReader.reset();
}

void TDataDriverVo::SetProviderEOF(bool Value)
{
    FProviderEOF = Value;
    // Reaching the end gives up the reader at once, which is also when one passed with FreeOnEof
    // is freed. Setting false only clears the flag.
    if (Value)
        ReleaseReader();
}

// Starts or continues a read. A reader that has not reached its end is returned where it stands,
// without going back to the first record; after the end, a new one is produced and the end flag
// cleared, which lets ReadData read again. The result may be null.
TDataSet* TDataDriverVo::GetDataReader()
{
    FDataToRecFieldsValid = false;
    if (FReaderDataSet && !FProviderEOF)
        return FReaderDataSet;
    ReleaseReader();
    FProviderEOF = false;
    TDataSet* DataSet = nullptr;
    bool FreeOnEof = false;
    if (OnProduceDataReader)
        OnProduceDataReader(this, DataSet, FreeOnEof);
    else
        DefaultProduceDataReader(DataSet, FreeOnEof);
    SetReader(DataSet, FreeOnEof);
    return FReaderDataSet;
}

void TDataDriverVo::DefaultProduceDataReader(TDataSet*& DataSet, bool& FreeOnEof)
{
    // The provider data set serves as its own reader, so FreeOnEof must stay false: freeing it at
    // the end would destroy a component this driver does not own.
    DataSet = FProviderDataSet;
    FreeOnEof = false;
    if (!DataSet)
        return;
    DataSet->Open();
    DataSet->First();
}

void TDataDriverVo::ConsumerClosed(TDataSet* DataSet)
{
    (void)DataSet;
    if (FProviderDataSet)
        FProviderDataSet->Close();
    // Marks the end after the close, so the reader is released and the next GetDataReader produces
    // a fresh one.
    SetProviderEOF(true);
}

// --- Structure -----------------------------------------------------------------------------------

void TDataDriverVo::BuildDataStruct(TMTDataStructVo* DataStruct)
{
    if (OnBuildDataStruct)
        OnBuildDataStruct(this, DataStruct);
    else if (OnProduceDataReader) {
        // The reader fetched for its fields stays held, so a following GetDataReader returns this
        // one instead of firing the event a second time.
        TDataSet* Reader = GetDataReader();
        if (!Reader)
            DatabaseError(QStringLiteral("OnProduceDataReader did not give a DataSet"), this);
        BuildStructFromDataSet(DataStruct, Reader);
    } else
        DefaultBuildDataStruct(DataStruct);
}

void TDataDriverVo::BuildStructFromDataSet(TMTDataStructVo* DataStruct, TDataSet* DataSet)
{
    DataStruct->BuildStructFromFields(DataSet->Fields());
}

void TDataDriverVo::DefaultBuildDataStruct(TMTDataStructVo* DataStruct)
{
    // A reader already at hand is preferred, as its fields are the ones the records will be filled
    // from.
    if (FReaderDataSet) {
        BuildStructFromDataSet(DataStruct, FReaderDataSet);
        return;
    }
    if (!FProviderDataSet)
        return;
    // A closed provider without persistent fields gets its fields by opening for the moment.
    const bool OpenForMoment = !FProviderDataSet->Active() && FProviderDataSet->FieldCount() == 0;
    if (OpenForMoment)
        FProviderDataSet->Open();
    try {
        BuildStructFromDataSet(DataStruct, FProviderDataSet);
    } catch (...) {
        // Closes the provider on failure too, but only if it was opened here; a data set the user
        // had open stays open.
        if (OpenForMoment)
            FProviderDataSet->Close();
        throw;
    }
    if (OpenForMoment)
        FProviderDataSet->Close();
}

// --- Reading ---------------------------------------------------------------------------------------

int TDataDriverVo::ReadData(TMemTableDataVo* MemTableData, int Count)
{
    // Stays at 0 until GetDataReader clears the flag, so repeated calls after the end are
    // harmless.
    if (FProviderEOF)
        return 0;
    TRecordsListVo* List = MemTableData->RecordsList();
    int Read = 0;
    // A negative Count reads to the end. With 3 records left and Count 5, the fourth ReadRecord
    // reports the end and 3 is returned. With Count 3 the loop stops before the end is noticed,
    // and the next call returns 0 and sets the flag.
    while (Count < 0 || Read < Count) {
        std::unique_ptr<TMemoryRecordVo> Rec(List->NewRecord());
        const bool Ended = ReadRecord(MemTableData, Rec.get());
        // The record made for this pass is discarded, so a handler must report the end only when
        // it has no record to deliver.
        if (Ended) {
            SetProviderEOF(true);
            break;
        }
        List->FetchRecord(Rec.get());
        Rec.release(); // the list owns it now
        ++Read;
    }
    return Read;
}

bool TDataDriverVo::ReadRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)
{
    if (!OnReadRecord)
        return DefaultReadRecord(MemTableData, MemRec);
    bool Ended = false;
    OnReadRecord(this, MemTableData, MemRec, Ended);
    return Ended;
}

bool TDataDriverVo::DefaultReadRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)
{
    TDataSet* Reader = FReaderDataSet;
    // A missing or closed reader counts as the end rather than as an error.
    if (!Reader || !Reader->Active() || Reader->Eof())
        return true;
    const int Columns = MemTableData->DataStruct()->Count();
    for (int i = 0; i < Columns; ++i)
        AssignFieldValue(MemTableData, MemRec, Reader, dvvValueVo, i);
    // Moves on only after all columns are copied, so the reader stands on the next unread record
    // between calls.
    Reader->Next();
    return false;
}

void TDataDriverVo::AssignFieldValue(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* DataSet,
                                     TDataValueVersionVo Version, int DataFieldIndex)
{
    if (OnAssignFieldValue)
        OnAssignFieldValue(this, MemTableData, MemRec, DataSet, Version, DataFieldIndex);
    else
        DefaultAssignFieldValue(MemTableData, MemRec, DataSet, Version, DataFieldIndex);
}

// Looks each column up by name once per reader instead of once per record. For columns ID, NAME,
// NOTE and a reader with only ID and NAME, the third entry is null and NOTE is never assigned.
void TDataDriverVo::BuildFieldMap(TMemTableDataVo* MemTableData, TDataSet* DataSet)
{
    const TMTDataStructVo* Struct = MemTableData->DataStruct();
    FDataToRecFields.assign(std::size_t(Struct->Count()), nullptr);
    for (int i = 0; i < Struct->Count(); ++i)
        FDataToRecFields[std::size_t(i)] = DataSet->FindField(Struct->DataFields(i)->FieldName());
    FDataToRecFieldsValid = true;
}

void TDataDriverVo::DefaultAssignFieldValue(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TDataSet* DataSet,
                                            TDataValueVersionVo Version, int DataFieldIndex)
{
    if (DataSet != FReaderDataSet) {
        // Not the reader the column map is for: look the field up directly.
        if (TField* Field = DataSet->FindField(MemTableData->DataStruct()->DataFields(DataFieldIndex)->FieldName()))
            MemRec->SetDataValue(DataFieldIndex, Version, Field->Value());
        return;
    }
    // The size check catches a structure that gained or lost columns since the map was built,
    // which would otherwise put the index out of range.
    if (!FDataToRecFieldsValid || FDataToRecFields.size() != std::size_t(MemTableData->DataStruct()->Count()))
        BuildFieldMap(MemTableData, DataSet);
    if (TField* Field = FDataToRecFields[std::size_t(DataFieldIndex)])
        MemRec->SetDataValue(DataFieldIndex, Version, Field->Value());
}

// --- Applying updates ------------------------------------------------------------------------------

int TDataDriverVo::ApplyUpdates(TMemTableDataVo* MemTableData)
{
    TRecordsListVo* List = MemTableData->RecordsList();
    // Merging changes the log while we walk it: walk a copy (merged records stay alive until
    // the clean-up at the end).
    const std::vector<TMemoryRecordVo*> Delta = List->DeltaList();
    int Written = 0;
    BeginApplyUpdates();
    try {
        for (TMemoryRecordVo* Rec : Delta) {
            // The copied list can hold empty places and records without changes; neither needs a
            // write.
            if (!Rec || Rec->UpdateStatus() == usUnmodified)
                continue;
            // Keeps this value when the write succeeds at the first try, which leads to the plain
            // merge below.
            TUpdateErrorActionVo Action = ueaBreakRaiseVo;
            if (ApplyRecord(MemTableData, Rec, Action))
                ++Written;
            // Stops quietly: records merged so far stay merged, this one and the rest keep their
            // changes, and the count is still returned after the normal ending.
            if (Action == ueaBreakAbortVo)
                break;
            if (Action == ueaCountinueVo && Rec->UpdateError()) {
                // Treated as written, yet the error stays visible on the merged record.
                const std::exception_ptr Error = Rec->UpdateError()->ExceptionObject();
                // The exception was taken out beforehand because merging may drop the record's
                // error; it is then wrapped in a new error object. A skipped record, by contrast,
                // is not merged and remains pending.
                Rec->MergeChanges();
                Rec->SetUpdateError(std::make_unique<TUpdateErrorVo>(Error));
            } else if (Action != ueaCountinueSkip)
                Rec->MergeChanges();
        }
    } catch (...) {
        // What was merged is on the server: end the apply (commit) before the error goes on.
        try {
            // A second failure here is swallowed so that the rethrow below passes on the original
            // error.
            EndApplyUpdates();
        } catch (...) {
        }
        throw;
    }
    EndApplyUpdates();
    List->CleanupChangedRecs();
    return Written;
}

// Returns true when written and false when the handler chose to go on without writing; Action then
// tells ApplyUpdates what to do with the record. Errors other than EDatabaseError are never
// offered to the handler.
bool TDataDriverVo::ApplyRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec, TUpdateErrorActionVo& Action)
{
    for (int Tries = 0;; ++Tries) {
        BeginRecordUpdate();
        try {
            // False means nobody took the update, for instance when DefaultUpdateRecord finds
            // FResolveToDataSet off. Raising it here sends it through the same error handling as a
            // failed write.
            if (!UpdateRecord(MemTableData, MemRec))
                DatabaseError(QString::fromLatin1(SRecordNotWritten), this);
            EndRecordUpdate(true);
            return true;
        } catch (const EDatabaseError& E) {
            EndRecordUpdate(false);
            // Reset on each failure, so a handler that makes no choice gets the raise, even if it
            // asked for a retry the time before.
            Action = ueaBreakRaiseVo;
            if (OnUpdateError)
                OnUpdateError(this, MemTableData, MemRec, E, Action);
            else
                Action = DefaultUpdateError(MemTableData, MemRec, E);
            if (Action == ueaBreakRaiseVo)
                throw;
            // Attached after the raise check, so a raised error is not stored on the record, while
            // one that is skipped or retried is.
            MemRec->SetUpdateError(std::make_unique<TUpdateErrorVo>(std::current_exception()));
            if (Action != ueaRetryVo)
                return false;
            // Tries counts from 0, so a limit of 2 allows three attempts: the failures at 0 and 1
            // loop again, and the one at 2 is thrown.
            if (Tries >= FMaxUpdateRetries)
                throw; // the error persists: give up instead of looping forever
        } catch (...) {
            EndRecordUpdate(false);
            throw;
        }
    }
}

bool TDataDriverVo::UpdateRecord(TMemTableDataVo* MemTableData, TMemoryRecordVo* MemRec)
{
    if (!OnUpdateRecord)
        return DefaultUpdateRecord(MemTableData, MemRec);
    // The event returns no result, so coming back normally counts as written; a handler must throw
    // to report a failure.
    OnUpdateRecord(this, MemTableData, MemRec);
    return true;
}

TUpdateErrorActionVo TDataDriverVo::DefaultUpdateError(TMemTableDataVo*, TMemoryRecordVo*, const EDatabaseError&)
{
    return ueaBreakRaiseVo;
}

// --- Refreshing ------------------------------------------------------------------------------------

void TDataDriverVo::RefreshRecord(TMemoryRecordVo* MemRecord)
{
    if (OnRefreshRecord) {
        // A record that belongs to no list has no table data, so the handler must be ready for
        // null.
        TMemTableDataVo* Data = MemRecord->RecordsList() ? MemRecord->RecordsList()->MemTableData() : nullptr;
        OnRefreshRecord(this, Data, MemRecord);
    } else
        DefaultRefreshRecord(MemRecord);
}

// --- Reader parameters of detail tables -------------------------------------------------------------

TParams* TDataDriverVo::ReaderParams()
{
    return FProviderDataSet ? FProviderDataSet->Params() : nullptr;
}

void TDataDriverVo::SetReaderParamsFromCursor(TDataSet* DataSet)
{
    TParams* Params = ReaderParams();
    if (!Params)
        return;
    const bool OfProvider = FProviderDataSet != nullptr;
    for (int i = 0; i < Params->Count(); ++i) {
        TParam* Param = Params->Items(i);
        // A bound parameter keeps the value it was given and is not overwritten from the cursor.
        if (OfProvider && Param->Bound())
            continue;
        const TField* Field = DataSet->FieldByName(Param->Name());
        Param->AssignFieldValue(Field, Field->Value());
        // Leaves the parameter unbound, so the next call takes a new value from the cursor instead
        // of skipping it at the check above.
        Param->SetBound(false);
    }
    ReaderParamsChanged(Params);
}

// Only compares and changes nothing: true means that at least one parameter differs from the
// cursor's field of the same name, for instance 7 against 8, and the detail data is out of date.
// Without parameters there is nothing to differ, so the answer is false.
bool TDataDriverVo::RefreshReaderParamsFromCursor(TDataSet* DataSet)
{
    TParams* Params = ReaderParams();
    if (!Params)
        return false;
    for (int i = 0; i < Params->Count(); ++i) {
        const TParam* Param = Params->Items(i);
        const TField* Field = DataSet->FieldByName(Param->Name());
        if (VarCompareValue(Param->Value(), Field->Value()) != vrEqual)
            return true;
    }
    return false;
}

} // namespace vorlane
