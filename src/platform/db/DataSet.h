#pragma once
// TDataSet: the abstract dataset. It keeps a window of record buffers around the current
// record, a state machine (browse, edit, insert, the temporary states), the fields bound to the
// buffers, and the data sources whose data links it notifies. A subclass supplies the records
// through the record-buffer protocol (the protected virtuals below) and nothing else.
//
// Window invariants: FBuffers holds BufferCount + 1 buffers; the first FRecordCount hold records
// in cursor order, FActiveRecord (< FRecordCount unless empty) is the current one, and the
// buffer at FRecordCount is the spare one GetRecord fetches into. FCurrentRecord is the buffer the
// subclass's cursor stands on, -1 when unknown.
// A subclass calls Close() in its own destructor: the protocol is gone once ~TDataSet runs.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DB.h"
#include "platform/db/Fields.h"

namespace vorlane {

class Variant;
class TStream;
class TField;
class TFields;
class TFieldDefs;
class TIndexDefs;
class TParams;
class TDataSource;
class TDataLink;
class TRecordBuffer;
class TDataSet;

//! The extra argument of a data event: a TField* for deFieldChange/deRecordChange, a TField**
//! for deFocusControl, the scroll distance for deDataSetScroll, 0/1 for deDisabledStateChange.
using TDataEventInfo = std::intptr_t;
inline TDataEventInfo FieldEventInfo(TField* Field)
{
    return reinterpret_cast<TDataEventInfo>(Field);
}
inline TField* EventInfoField(TDataEventInfo Info)
{
    return reinterpret_cast<TField*>(Info);
}

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;

//! Raises EDatabaseError with Message, prefixed "Name: " when Component has a name.
[[noreturn]] void DatabaseError(const QString& Message, const TComponent* Component = nullptr);
template <typename... Args>
[[noreturn]] void DatabaseErrorFmt(const QString& Fmt, const TComponent* Component, const Args&... args)
{
    DatabaseError(Format(Fmt, args...), Component);
}

class TDataSet : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Active", "default False")
    Q_PROPERTY(bool AutoCalcFields READ AutoCalcFields WRITE SetAutoCalcFields)
    Q_CLASSINFO("AutoCalcFields", "default True")
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_CLASSINFO("Filtered", "default False")

    friend class TDataSource;
    friend class TDataLink;
    friend class TField;

public:
    explicit TDataSet(QObject* AOwner = nullptr);
    ~TDataSet() override;

    // --- Opening and closing ---------------------------------------------------------------
    void Open();
    void Close();
    bool Active() const;
    void SetActive(bool Value);
    TDataSetState State() const { return FState; }
    //! Raises "Cannot perform this operation on a closed dataset" when not open.
    void CheckActive() const;
    //! Raises "Cannot perform this operation on an open dataset" when open.
    void CheckInactive() const;

    // --- Fields ------------------------------------------------------------------------------
    TFields* Fields() const { return FFields.get(); }
    int FieldCount() const;
    TFieldDefs* FieldDefs() const { return FFieldDefs.get(); }
    TIndexDefs* IndexDefs() const { return FIndexDefs.get(); }
    TParams* Params() const { return FParams.get(); }
    //! The field or index definitions were changed (added, removed, edited); nothing here.
    virtual void DefinitionsChanged() { }
    //! The field named Name (case-insensitive), or nullptr.
    TField* FindField(const QString& FieldName) const;
    //! Raises "Field '%s' not found" when there is none.
    TField* FieldByName(const QString& FieldName) const;
    TField* FieldByNumber(int FieldNo) const;
    //! The fields of a ';'-separated list of names, in list order; unknown names raise.
    QList<TField*> GetFieldList(const QString& FieldNames) const;
    QStringList GetFieldNames() const;
    //! The class this dataset creates for a field of FieldType (GetFieldClass).
    TFieldClass FieldClassFor(TFieldType FieldType) const { return GetFieldClass(FieldType); }
    //! True while the fields were created from the field definitions at open.
    bool DefaultFields() const { return FDefaultFields; }
    //! Reads the field definitions from the subclass (opening for information when closed).
    virtual void InitFieldDefs();
    //! Value of one field; several ';'-separated names give a variant array.
    Variant FieldValues(const QString& FieldNames) const;
    void SetFieldValues(const QString& FieldNames, const Variant& Value);

    // --- Navigation --------------------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    //! Moves by Distance records and answers how far it got.
    int MoveBy(int Distance);
    bool Bof() const { return FBOF; }
    bool Eof() const { return FEOF; }
    bool IsEmpty() const { return FActiveRecord >= FRecordCount; }
    //! 1-based record number, -1 when the dataset has none.
    int RecNo() const { return GetRecNo(); }
    //! Moves to record Value; datasets without record numbers ignore it.
    virtual void SetRecNo(int Value);
    //! Records the dataset holds (-1 when it cannot tell); raises when closed.
    int RecordCount() const;
    virtual bool IsSequenced() const { return false; }
    void Refresh();
    //! Re-reads the window around the cursor: rmExact raises "Record not found" when the
    //! current record is gone; rmCenter puts it in the middle of the window.
    virtual void Resync(TResyncMode Mode);
    //! Puts the subclass's cursor back on the active record.
    void UpdateCursorPos();
    void CursorPosChanged() { FCurrentRecord = -1; }
    //! Copies the cursor's record into Buffer where the dataset supports it; false otherwise.
    virtual bool GetCurrentRecord(TRecordBuffer* Buffer);

    // --- Editing -----------------------------------------------------------------------------
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void AppendRecord(const QList<Variant>& Values);
    void InsertRecord(const QList<Variant>& Values);
    //! Assigns Values to the fields in field order (an unassigned value leaves its field alone).
    void SetFields(const QList<Variant>& Values);
    void ClearFields();
    //! Posts or cancels a pending edit (after asking the links to write their data).
    void CheckBrowseMode();
    //! Asks the data links to write their pending changes into the record.
    void UpdateRecord();
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    bool CanModify() const { return GetCanModify(); }
    //! Raises "Cannot modify a read-only dataset" when the dataset cannot be modified.
    void CheckCanModify() const;
    //! The update status of the active record (datasets without a change log: unmodified).
    virtual TUpdateStatus UpdateStatus() const { return usUnmodified; }

    // --- Bookmarks ---------------------------------------------------------------------------
    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& Bookmark);
    TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(const TBookmark& Value) { GotoBookmark(Value); }
    bool BookmarkAvailable() const;
    virtual bool BookmarkValid(const TBookmark& Bookmark);
    //! -1, 0 or 1; an empty bookmark sorts first.
    virtual int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2);

    // --- Searching ---------------------------------------------------------------------------
    //! Moves to the first record whose key fields (';'-separated) equal KeyValues.
    virtual bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options);
    //! The result field(s) of the first record whose key fields equal KeyValues, without moving
    //! the cursor; unassigned when there is none.
    virtual Variant Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields);
    bool FindFirst();
    bool FindLast();
    bool FindNext();
    bool FindPrior();
    bool Found() const { return FFound; }

    // --- Filtering ---------------------------------------------------------------------------
    const QString& Filter() const { return FFilterText; }
    void SetFilter(const QString& Value) { SetFilterText(Value); }
    bool Filtered() const { return FFiltered; }
    virtual void SetFiltered(bool Value);
    TFilterOptions FilterOptions() const { return FFilterOptions; }
    virtual void SetFilterOptions(TFilterOptions Value);
    //! Assigns OnFilterRecord and lets the subclass rebuild when it filters.
    virtual void SetOnFilterRecord(const TFilterRecordEvent& Value);

    // --- Calculated fields and blobs ---------------------------------------------------------
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }
    //! A stream over a blob field of the active record; the caller owns it. Writing modes need
    //! edit or insert state; the value is stored when the stream is destroyed.
    virtual std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode);

    // --- Controls ----------------------------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount != 0; }

    // --- Field values (called by TField) -------------------------------------------------------
    //! The value of Field in the record the current state selects; Null without one.
    Variant GetFieldValue(TField* Field);
    //! Reads a data field (kinds data and internal-calculated) from Buffer.
    virtual Variant GetFieldData(TField* Field, TRecordBuffer* Buffer) = 0;
    //! Writes Field in the active record: state and read-only checks, validation, storage, and
    //! the field-change event.
    virtual void SetFieldData(TField* Field, const Variant& Value);
    //! The record buffer fields read and write in the current state; nullptr when none.
    virtual TRecordBuffer* GetActiveRecordBuffer();
    //! Sends a data event to the data sources (and handles it first).
    virtual void DataEvent(TDataEvent Event, TDataEventInfo Info = 0);
    //! Switches the state for a moment without telling anyone; RestoreState puts it back.
    TDataSetState SetTempState(TDataSetState Value);
    void RestoreState(TDataSetState Value);

    //! Data sources bound to this dataset (not owned).
    const QList<TDataSource*>& DataSources() const { return FDataSources; }

    // --- Events ------------------------------------------------------------------------------
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;
    TFilterRecordEvent OnFilterRecord;

protected:
    // --- Record-buffer protocol, implemented by every subclass -------------------------------
    virtual TRecordBuffer* AllocRecordBuffer() = 0;
    //! Frees a buffer from AllocRecordBuffer and clears the pointer. The default deletes it.
    virtual void FreeRecordBuffer(TRecordBuffer*& Buffer);
    //! Hands every buffer still held back through FreeRecordBuffer: a subclass's destructor calls
    //! it when a close failed, while its own FreeRecordBuffer can still run.
    void FreeAllRecordBuffers() { SetBufListSize(0); }
    //! Empties Buffer for a new record.
    virtual void InternalInitRecord(TRecordBuffer* Buffer) = 0;
    //! InternalInitRecord, calculated fields cleared, bookmark flag bfInserted.
    virtual void InitRecord(TRecordBuffer* Buffer);
    //! Fetches the current, next or prior record into Buffer and moves the cursor there.
    //! DoCheck asks for an exception instead of grError.
    virtual TGetResult GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck) = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual TBookmark GetBookmarkData(TRecordBuffer* Buffer) const;
    virtual void SetBookmarkData(TRecordBuffer* Buffer, const TBookmark& Data);
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer* Buffer) const;
    virtual void SetBookmarkFlag(TRecordBuffer* Buffer, TBookmarkFlag Value);
    virtual void InternalGotoBookmark(const TBookmark& Bookmark) = 0;
    //! Puts the cursor on Buffer's record; the default goes to its bookmark.
    virtual void InternalSetToRecord(TRecordBuffer* Buffer);
    //! Adds the record in Buffer, at the end when Append, else before the cursor's record.
    virtual void InternalAddRecord(TRecordBuffer* Buffer, bool Append) = 0;
    virtual void InternalInsert() { }
    virtual void InternalEdit() { }
    //! Writes the active buffer; the default checks required fields, so subclasses call it first.
    virtual void InternalPost();
    virtual void InternalCancel() { }
    virtual void InternalDelete() = 0;
    //! Opens the cursor: field definitions, fields (CreateFields when DefaultFields), BindFields.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual bool IsCursorOpen() const = 0;
    virtual void InternalRefresh() { }
    //! Reports an exception caught in a place that cannot propagate it.
    virtual void InternalHandleException();
    virtual int GetRecordCount() const { return -1; }
    virtual int GetRecNo() const { return -1; }
    virtual bool GetCanModify() const { return true; }
    //! Stores Value for a data field into Buffer (SetFieldData has done the checks).
    virtual void InternalSetFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value) = 0;
    //! Calculated and lookup values; the default keeps them in TRecordBuffer::CalcValues.
    virtual Variant GetCalcFieldData(TField* Field, TRecordBuffer* Buffer);
    virtual void SetCalcFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value);
    //! Value of an aggregate field; the default has none (Null).
    virtual Variant GetAggregateValue(TField* Field);
    //! Searches from the cursor (Restart: from the first or last record) in the filter sense;
    //! the default has no record filter and answers false.
    virtual bool FindRecord(bool Restart, bool GoForward);
    virtual void SetFilterText(const QString& Value);
    virtual TFieldClass GetFieldClass(TFieldType FieldType) const;

    // --- Helpers for subclasses --------------------------------------------------------------
    //! Null into every calculated and lookup field of Buffer.
    virtual void ClearCalcFields(TRecordBuffer* Buffer);
    //! Lookups, then OnCalcFields, in the calculated-fields state over Buffer.
    virtual void CalculateFields(TRecordBuffer* Buffer);
    //! Runs CalculateFields when the dataset has calculated or lookup fields.
    void GetCalcFields(TRecordBuffer* Buffer);
    //! Asks OnFilterRecord about the record in Buffer (filter state); true when it passes.
    bool FilterAccepts(TRecordBuffer* Buffer);
    //! Creates default fields from the field definitions.
    virtual void CreateFields();
    virtual void DestroyFields();
    //! Binds (or unbinds) the fields to the dataset's field numbers and calculated slots.
    virtual void BindFields(bool Binding);
    virtual void CheckRequiredFields();
    //! Field definitions made from the persistent fields (for subclasses that build storage).
    void FieldDefsFromFields();
    int CalcFieldsCount() const { return FCalcFieldsCount; }

    // --- Events hooks ------------------------------------------------------------------------
    virtual void DoBeforeOpen() { Fire(BeforeOpen); }
    virtual void DoAfterOpen() { Fire(AfterOpen); }
    virtual void DoBeforeClose() { Fire(BeforeClose); }
    virtual void DoAfterClose() { Fire(AfterClose); }
    virtual void DoBeforeInsert() { Fire(BeforeInsert); }
    virtual void DoAfterInsert() { Fire(AfterInsert); }
    virtual void DoBeforeEdit() { Fire(BeforeEdit); }
    virtual void DoAfterEdit() { Fire(AfterEdit); }
    virtual void DoBeforePost() { Fire(BeforePost); }
    virtual void DoAfterPost() { Fire(AfterPost); }
    virtual void DoBeforeCancel() { Fire(BeforeCancel); }
    virtual void DoAfterCancel() { Fire(AfterCancel); }
    virtual void DoBeforeDelete() { Fire(BeforeDelete); }
    virtual void DoAfterDelete() { Fire(AfterDelete); }
    virtual void DoBeforeScroll() { Fire(BeforeScroll); }
    virtual void DoAfterScroll() { Fire(AfterScroll); }
    virtual void DoBeforeRefresh() { Fire(BeforeRefresh); }
    virtual void DoAfterRefresh() { Fire(AfterRefresh); }
    virtual void DoOnCalcFields() { Fire(OnCalcFields); }
    //! OnNewRecord; datasets that evaluate DefaultExpression do it here first.
    virtual void DoOnNewRecord();
    //! AppendRecord / InsertRecord: Append (Insert), the values into the fields, Post. A
    //! dataset may take a shorter way where nothing could tell the difference.
    virtual void InternalInsertRecord(const QList<Variant>& Values, bool Append);

    // --- Lifecycle pieces ---------------------------------------------------------------------
    virtual void OpenCursor(bool InfoQuery = false);
    virtual void CloseCursor();
    void Loaded() override;
    void SetState(TDataSetState Value);

    // --- The record window ---------------------------------------------------------------------
    int BufferCount() const { return FBufferCount; }
    int ActiveRecord() const { return FActiveRecord; }
    int CurrentRecord() const { return FCurrentRecord; }
    //! Records held in the window.
    int BufferedRecordCount() const { return FRecordCount; }
    TRecordBuffer* ActiveBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[size_t(FActiveRecord)]; }
    TRecordBuffer* Buffers(int Index) const { return FBuffers[size_t(Index)]; }
    //! The spare buffer just past the records (fetch target, temporary record).
    TRecordBuffer* TempBuffer() const { return FBuffers.empty() ? nullptr : FBuffers[size_t(FRecordCount)]; }
    TRecordBuffer* CalcBuffer() const { return FCalcBuffer; }
    void SetBufferCount(int Value);
    void ClearBuffers();
    //! Fills the window from the cursor downward; answers the records fetched.
    int GetNextRecords();
    int GetPriorRecords();
    bool GetNextRecord();
    bool GetPriorRecord();
    //! Moves the subclass's cursor to the record of buffer Index.
    void SetCurrentRecord(int Index);

private:
    void Fire(const TDataSetNotifyEvent& Event)
    {
        if (Event)
            Event(this);
    }
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    void SetBufListSize(int Value);
    void MoveBuffer(int CurIndex, int NewIndex);
    void ActivateBuffers();
    void UpdateBufferCount();
    void DoInternalOpen();
    void OpenCursorComplete();
    void BeginInsertAppend();
    void EndInsertAppend();
    void InsertNewBuffer();
    void UpdateCalcFields();
    void CheckOperation(void (TDataSet::*Operation)(), const TDataSetErrorEvent& ErrorEvent);
    //! DataEvent of deFieldChange, and of every other event.
    void FieldChanged(TField* Field);
    void DeliverDataEvent(TDataEvent Event, TDataEventInfo Info);
    void NotifyDataSources(TDataEvent Event, TDataEventInfo Info);
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);
    void AdjustLinksFirstRecord(int Delta);
    bool FindFrom(bool Restart, bool GoForward);
    void SetFieldValueList(const QList<TField*>& Fields, const Variant& Value);
    // Field bookkeeping (TField calls these when it joins or leaves a dataset).
    void AddField(TField* Field);
    void RemoveField(TField* Field);

    std::unique_ptr<TFields> FFields;
    std::unique_ptr<TFieldDefs> FFieldDefs;
    std::unique_ptr<TIndexDefs> FIndexDefs;
    std::unique_ptr<TParams> FParams;
    QList<TDataSource*> FDataSources;
    std::vector<TRecordBuffer*> FBuffers;
    TRecordBuffer* FCalcBuffer = nullptr;
    TRecordBuffer* FFilterBuffer = nullptr;
    int FBufferCount = 0;
    int FRecordCount = 0;
    int FActiveRecord = 0;
    int FCurrentRecord = -1;
    int FCalcFieldsCount = 0;
    int FDisableCount = 0;
    TDataSetState FState = dsInactive;
    TDataSetState FDisableState = dsInactive;
    TDataEvent FEnableEvent = deDataSetChange;
    TFilterOptions FFilterOptions;
    QString FFilterText;
    bool FFiltered = false;
    bool FBOF = true;
    bool FEOF = true;
    bool FModified = false;
    bool FFound = false;
    bool FDefaultFields = false;
    bool FAutoCalcFields = true;
    bool FInternalOpenComplete = false;
    bool FStreamedActive = false;
};

} // namespace vorlane
