#pragma once
// TCustomMemTableVo / TMemTableVo: the in-memory dataset. It implements the dataset layer's
// record-buffer protocol over a record store (TMemTableDataVo), seen through a records view
// (TRecordsViewVo) that supplies the visible, filtered and ordered rows. The data is owned
// ("MemTableData"), shared with another memory table (ExternalMemData) or filled and written
// back by a data driver (DataDriver). Controls reach its extra services through IMemTableVo.
// Invariants:
//  - a record buffer (TMTRecBuf) loaded from a row copies no values: it points at the record
//    and its view node and reads straight from the record until a data field is written; the
//    first write copies the record's values into the buffer (copy-on-write);
//  - calculated and lookup values are cached in the view node of their record and computed
//    only from stored values, so scrolling does not recompute them and an edit never leaks into
//    the cache;
//  - a bookmark holds the record's permanent hash code plus position hints; a bookmark of a
//    freed record never validates onto another record, and a stale hint is resolved through a
//    hash → record map in O(1);
//  - no buffer keeps a pointer to a record or node that left the store: deletions detach them
//    at once, list-level changes re-resolve them by hash before any read;
//  - FRecordPos is the cursor's view row: -1 before the first row, the count after the last.
// Sorting, filter texts and handlers beyond the record filter, tree mode and master–detail are
// extended by the next layer through the protected hooks marked as such.
#include <QHash>
#include <QList>
#include <QPointer>

#include "platform/core/WeakRef.h"
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "memtable/IMemTableVo.h"
#include "memtable/MasterDataLinkVo.h"
#include "memtable/MemTableLoadOptionsVo.h"
#include "memtable/MemTableVoDriver.h"
#include "memtable/SortedVarlistVo.h"
#include "platform/core/Variant.h"
#include "platform/db/DataSet.h"
#include "platform/db/RecordBuffer.h"

namespace vorlane {

class TAutoIncrementVo;
class TDataSetExprParserVo;
class TMemRecViewVo;
class TMemTableDataVo;
class TMemoryRecordVo;
class TRecordsViewVo;
class TUpdateErrorVo;
class TCustomMemTableVo;
enum TRecordsListNotification : int;
class TDataSource;
class TMemTableFilterItemVo;
class TMemTableFiltersVo;
class TMemTableTreeListVo;
class TOrderByList;

//! One level of SortWithExternalProc: its direction and the field type of its values.
struct TExternalSortDataItemVo
{
    bool Desc = false;
    TFieldType DataType = ftUnknown;
};
//! Gives the sort value of level LevelIndex for the instant-read row.
using TGetOrderVarValueProcVo = std::function<void(Variant& Value, int LevelIndex)>;

enum TMemTableOptionVo : int { mtoPersistentStructVo, mtoTextFieldsCaseInsensitive };
using TMemTableOptionsVo = TSet<TMemTableOptionVo>;

enum TMasterDetailSideVo : int { mdsOnSelfVo, mdsOnProviderVo, mdsOnSelfAfterProviderVo };

//! May change Value on its way out of (OnGetFieldValue) or into (OnSetFieldValue) a record.
using TMemTableChangeFieldValueEventVo =
    std::function<void(TCustomMemTableVo* MemTable, TField* Field, Variant& Value)>;

//! What a bookmark of a memory table holds: the record's permanent hash code and two position
//! hints that make finding it again O(1) while they are current.
struct TBookmarkDataVo
{
    //! The record's hash code; 0 for no record.
    quint64 HashCode = 0;
    //! Its row in the view when the bookmark was made.
    int RecViewIndex = -1;
    //! Its position in the view's full list when the bookmark was made.
    int InSortedListIndex = -1;

    static constexpr int ByteSize = 16;
    TBookmark ToBookmark() const;
    //! A bookmark of another size (or none) gives HashCode 0.
    static TBookmarkDataVo FromBookmark(const TBookmark& Bookmark);
};

//! One value per store column (the column of a data field is its field number - 1).
using TFBRecBufValues = std::vector<Variant>;

//! A record buffer of a memory table: a slot of the table's buffer cache.
class TMTRecBuf : public TRecordBuffer
{
public:
    //! The cache slot is taken.
    bool InUse = false;
    TBookmarkDataVo BookmarkData;
    //! -2 in a fresh slot, -1 in a freed one, 0 when loaded from a record.
    int RecordStatus = -2;
    //! View row, -1 for none.
    int RecordNumber = -1;
    //! Tree state of a record being inserted.
    bool NewTreeNodeExpanded = false;
    bool NewTreeNodeHasChildren = false;
    TMemRecViewVo* RecView = nullptr;
    TMemoryRecordVo* MemRec = nullptr;
    TFBRecBufValues Values;
    //! Data fields read straight from MemRec instead of Values.
    bool UseMemRec = false;
    //! Calculated and lookup fields must be computed for this buffer.
    bool NeedUpdateCalcFields = false;
    //! The generations MemRec and RecView were taken in (see TCustomMemTableVo::FListGeneration
    //! and FNodeGeneration).
    quint64 Generation = 0;
    quint64 NodeGeneration = 0;

    //! Back to a fresh state with ValueCount Null values.
    void Reset(int ValueCount);
    //! Forgets the record (the values already copied stay readable).
    void Unlink();
};

class TCustomMemTableVo : public TDataSet, public IMemTableVo, public IDataDriverConsumerVo
{
    Q_OBJECT
    Q_MOC_INCLUDE("memtable/AutoIncrementVo.h")
    Q_MOC_INCLUDE("memtable/MemTableTreeListVo.h")
    Q_MOC_INCLUDE("platform/db/DataSource.h")
    Q_MOC_INCLUDE("platform/db/FieldDefs.h")
    Q_MOC_INCLUDE("platform/db/Params.h")
    // Published with their defaults (a property at its default is not written). FieldDefs and
    // IndexDefs are written only with StoreDefs, which any change of them sets.
    Q_PROPERTY(bool AggregatesActive READ AggregatesActive WRITE SetAggregatesActive)
    Q_CLASSINFO("AggregatesActive", "default False")
    Q_PROPERTY(vorlane::TAutoIncrementVo* AutoIncrement READ AutoIncrement)
    Q_PROPERTY(bool CachedUpdates READ CachedUpdates WRITE SetCachedUpdates)
    Q_CLASSINFO("CachedUpdates", "default False")
    Q_PROPERTY(vorlane::TComponent* DataDriver READ DataDriverComponent WRITE SetDataDriverComponent)
    Q_PROPERTY(QString DetailFields READ DetailFields WRITE SetDetailFields)
    Q_PROPERTY(vorlane::TCustomMemTableVo* ExternalMemData READ ExternalMemData WRITE SetExternalMemData)
    Q_PROPERTY(bool FetchAllOnOpen READ FetchAllOnOpen WRITE SetFetchAllOnOpen)
    Q_CLASSINFO("FetchAllOnOpen", "default False")
    Q_PROPERTY(vorlane::TFieldDefs* FieldDefs READ FieldDefs)
    Q_CLASSINFO("FieldDefs", "stored IsDefsStored")
    Q_PROPERTY(vorlane::TIndexDefs* IndexDefs READ IndexDefs)
    Q_CLASSINFO("IndexDefs", "stored IsDefsStored")
    Q_PROPERTY(vorlane::TMasterDetailSideVo MasterDetailSide READ MasterDetailSide WRITE SetMasterDetailSide)
    Q_CLASSINFO("MasterDetailSide", "default mdsOnSelfVo")
    Q_PROPERTY(QString MasterFields READ MasterFields WRITE SetMasterFields)
    Q_PROPERTY(vorlane::TDataSource* MasterSource READ MasterSource WRITE SetMasterSource)
    Q_PROPERTY(vorlane::TMemTableOptionsVo Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default []")
    Q_PROPERTY(vorlane::TParams* Params READ Params)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("ReadOnly", "default False")
    Q_PROPERTY(QString SortOrder READ SortOrder WRITE SetSortOrder)
    Q_PROPERTY(bool StoreDefs READ StoreDefs WRITE SetStoreDefs)
    Q_CLASSINFO("StoreDefs", "default False")
    Q_PROPERTY(vorlane::TMemTableTreeListVo* TreeList READ TreeList)

public:
    explicit TCustomMemTableVo(QObject* AOwner = nullptr);
    ~TCustomMemTableVo() override;

    // --- Data ---------------------------------------------------------------------------------
    //! The store the table shows: the external table's when ExternalMemData is set, else its own.
    TMemTableDataVo* MemTableData() const;
    //! The table's own store, component "MemTableData".
    TMemTableDataVo* InternMemTableData() const { return FInternMemTableData; }
    TCustomMemTableVo* ExternalMemData() const { return FExternalMemData; }
    //! Raises "Circular datalinks are not allowed" for itself and "Assigning to ExternalMemData
    //! is not allowed if DataDriver is assigned"; reopens when it was open.
    void SetExternalMemData(TCustomMemTableVo* Value);
    IMemTableDataDriverVo* DataDriver() const { return FDataDriver; }
    //! Raises "Assigning to DataDriver is not allowed if ExternalMemData is assigned".
    void SetDataDriver(IMemTableDataDriverVo* Value);
    //! The driver as the component a stream names; a component that is no driver is refused.
    TComponent* DataDriverComponent() const { return FDataDriverComponent.data(); }
    void SetDataDriverComponent(TComponent* Value);
    //! The driver's reader while the table is open.
    TDataSet* DataSetReader() const { return FDataSetReader.data(); }
    TRecordsViewVo* RecordsView() const { return FRecordsView.get(); }

    // --- Settings -----------------------------------------------------------------------------
    TMemTableOptionsVo Options() const { return FOptions; }
    virtual void SetOptions(TMemTableOptionsVo Value);
    bool ReadOnly() const { return FReadOnly; }
    //! Sends a data-set-change event.
    void SetReadOnly(bool Value);
    bool CachedUpdates() const;
    void SetCachedUpdates(bool Value);
    bool FetchAllOnOpen() const { return FFetchAllOnOpen; }
    void SetFetchAllOnOpen(bool Value) { FFetchAllOnOpen = Value; }
    //! The view order; applied at once while open, kept for the next open otherwise.
    const QString& SortOrder() const { return FSortOrder; }
    virtual void SetSortOrder(const QString& Value);
    bool AggregatesActive() const;
    void SetAggregatesActive(bool Value);
    bool StoreDefs() const { return FStoreDefs; }
    void SetStoreDefs(bool Value) { FStoreDefs = Value; }
    Q_INVOKABLE bool IsDefsStored() const { return FStoreDefs; }
    //! A change of the definitions from outside the table's own refreshes sets StoreDefs.
    void DefinitionsChanged() override;
    TAutoIncrementVo* AutoIncrement() const;
    void SetAutoIncrement(const TAutoIncrementVo* Value);
    TUpdateStatusSet StatusFilter() const;
    void SetStatusFilter(TUpdateStatusSet Value);

    // --- The table ----------------------------------------------------------------------------
    //! Builds the structure from the field definitions (or the persistent fields) and opens.
    void CreateDataSet();
    //! Removes every record and resets the auto-increment counter.
    void EmptyTable();
    //! Closes, then drops records, indexes and structure.
    void DestroyTable();
    //! The number of records the driver wrote (0 without one); MaxErrors limits nothing.
    int ApplyUpdates(int MaxErrors = -1);
    void CancelUpdates();
    void MergeChangeLog();
    bool HasCachedChanges() const;
    //! Raises "There are no records." on an empty table.
    void RevertRecord();
    void RefreshRecord();
    TUpdateStatus UpdateStatus() const override;
    TUpdateErrorVo* UpdateError() const;
    int FetchRecords(int Count) override;

    // --- Records and bookmarks ----------------------------------------------------------------
    //! The memory record of the active buffer (the instant-read one in instant-read mode).
    TMemoryRecordVo* Rec() const { return GetRec(); }
    TMemoryRecordVo* GetRec() const;
    TMemRecViewVo* RecView() const;
    bool GotoRec(TMemoryRecordVo* MemRec) override;
    //! A bookmark of MemRec without a row hint.
    TBookmark RecToBookmark(TMemoryRecordVo* MemRec) const;
    TMemoryRecordVo* BookmarkToRec(const TBookmark& Bookmark);
    //! 1-based row, -1 when the record is not among the view rows.
    int BookmarkToRecNo(const TBookmark& Bookmark);
    bool BookmarkInVisibleView(const TBookmark& Bookmark) override;
    bool BookmarkValid(const TBookmark& Bookmark) override;
    int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) override;

    // --- Navigation ---------------------------------------------------------------------------
    bool IsSequenced() const override { return true; }
    //! 1..RecordCount moves there; other values are ignored.
    void SetRecNo(int Value) override;
    bool GetCurrentRecord(TRecordBuffer* Buffer) override;

    // --- Instant reads --------------------------------------------------------------------------
    void InstantReadEnter(int RowNum) override;
    void InstantReadEnter(TMemRecViewVo* RecView, int RowNum);
    void InstantReadEnter(TMemoryRecordVo* MemRec, int RowNum);
    void InstantReadLeave() override;
    bool InstantReadMode() const { return !FInstantBuffers.empty(); }
    int InstantReadCurRow() const override;
    int InstantReadIndexOfBookmark(const TBookmark& Bookmark) override;
    int InstantReadRowCount() const override;
    int InstantReadViewRow() const override;

    // --- Tree nodes (outside tree mode every row is a top-level leaf) --------------------------
    bool TreeNodeExpanded() const override;
    bool TreeNodeHasVisibleChildren() const override;
    int TreeNodeLevel() const override;
    int PrevRecordTreeLevel() override;
    int NextRecordTreeLevel() override;
    bool ParentHasNextSibling(int ParentLevel) override;
    bool ParentHasPriorSibling(int ParentLevel) override;
    int SetTreeNodeExpanded(int RowNum, bool Value) override;

    // --- Moving records -------------------------------------------------------------------------
    //! Moves view row FromIndex to the position of view row ToIndex; the cursor follows.
    bool MoveRecord(int FromIndex, int ToIndex, int TreeLevel, bool CheckOnly);
    bool MoveRecords(QList<TBookmark>& Bookmarks, int ToRecNo, int TreeLevel, bool CheckOnly) override;
    QChar FilterOneCharWildcard() const override { return QLatin1Char('_'); }

    // --- Aggregates -----------------------------------------------------------------------------
    void GetAggregatedValuesForRange(const TBookmark& FromBM, const TBookmark& ToBM, const QString& FieldName,
                                     TAggrResultArrVo& ResultArr, TAggrFunctionsVo AggrFuncs) override;

    // --- Controls and receivers -----------------------------------------------------------------
    void MTDisableControls() override;
    void MTEnableControls(bool ForceUpdateState) override;
    void RegisterEventReceiver(IMTEventReceiverVo* Receiver) override;
    void UnregisterEventReceiver(IMTEventReceiverVo* Receiver) override;

    // --- Searching ------------------------------------------------------------------------------
    bool Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options) override;
    Variant Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields) override;
    Variant MultiRowLookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields) override;

    // --- Filtering ------------------------------------------------------------------------------
    void SetFiltered(bool Value) override;
    void SetOnFilterRecord(const TFilterRecordEvent& Value) override;

    // --- Field values ---------------------------------------------------------------------------
    Variant GetFieldData(TField* Field, TRecordBuffer* Buffer) override;
    void SetFieldData(TField* Field, const Variant& Value) override;
    TRecordBuffer* GetActiveRecordBuffer() override;
    //! Text fields without OnGetText: the stored text (empty for Null); others their display text.
    QString GetFieldDisplayText(TField* Field);
    std::unique_ptr<TStream> CreateBlobStream(TField* Field, TBlobStreamMode Mode) override;
    void DataEvent(TDataEvent Event, TDataEventInfo Info = 0) override;

    TMemTableChangeFieldValueEventVo OnGetFieldValue;
    TMemTableChangeFieldValueEventVo OnSetFieldValue;

    // --- IDataDriverConsumerVo ----------------------------------------------------------------
    TDataSet* ConsumerDataSet() override { return this; }
    void DriverStructChanged() override;
    void ResetDataDriver() override;

    // --- Persistence and copying (MemTableVoPersistence.cpp, MemTableVoCopying.cpp) ------------
    //! Replaces FileName only once the whole stream is written.
    void SaveToFile(const QString& FileName, TDfmStreamFormatVo Format = dfmBinaryVo);
    //! The table data "MemTableData" with structure and records as a component stream.
    void SaveToStream(TStream* Stream, TDfmStreamFormatVo Format = dfmBinaryVo);
    void LoadFromFile(const QString& FileName);
    //! Either form; "Invalid stream format." for anything else. A stream that cannot be read
    //! whole leaves the table as it was; otherwise structure and records are replaced (records
    //! unmodified) and the table is as active as before.
    void LoadFromStream(TStream* Stream);
    //! Closed tables only: frees the fields and takes Source's field definitions (when given),
    //! dropping those the store cannot hold.
    void CopyStructure(TDataSet* Source);
    //! RecordCount <= 0: all records from the first; else that many from the current record.
    //! Answers the number of records copied.
    int LoadFromDataSet(TDataSet* Source, int RecordCount, TLoadMode Mode, bool UseCachedUpdates);
    int LoadFromMemTableVo(TCustomMemTableVo* Source, int RecordCount, TLoadMode Mode,
                           TMemTableLoadOptionsVo LoadOptions);
    //! Appends records to Dest, field by field of the same name; answers how many.
    int SaveToDataSet(TDataSet* Dest, int RecordCount);

protected:
    //! The own table data goes into the owner's stream: with records when the table has no
    //! driver and no external data, with the structure only for a driver and a persistent
    //! structure, else not at all. A stored table data is read into the own one.
    void GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root) override;
    QObject* FindChildForReading(const QString& ClassName, const QString& ChildName) override;
    // --- End of persistence and copying ---------------------------------------------------------

protected:
    // --- Record-buffer protocol -----------------------------------------------------------------
    TRecordBuffer* AllocRecordBuffer() override;
    void FreeRecordBuffer(TRecordBuffer*& Buffer) override;
    void InternalInitRecord(TRecordBuffer* Buffer) override;
    void InitRecord(TRecordBuffer* Buffer) override;
    TGetResult GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    TBookmark GetBookmarkData(TRecordBuffer* Buffer) const override;
    void SetBookmarkData(TRecordBuffer* Buffer, const TBookmark& Data) override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void InternalSetToRecord(TRecordBuffer* Buffer) override;
    void InternalAddRecord(TRecordBuffer* Buffer, bool Append) override;
    void InternalInsert() override;
    void InternalEdit() override;
    void InternalPost() override;
    void InternalCancel() override;
    void InternalDelete() override;
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override { return FActive; }
    void InternalRefresh() override;
    void InternalHandleException() override;
    int GetRecordCount() const override;
    int GetRecNo() const override;
    bool GetCanModify() const override { return !FReadOnly; }
    void InternalSetFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value) override;
    Variant GetCalcFieldData(TField* Field, TRecordBuffer* Buffer) override;
    void SetCalcFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value) override;
    Variant GetAggregateValue(TField* Field) override;
    bool FindRecord(bool Restart, bool GoForward) override;
    void SetFilterText(const QString& Value) override;
    TFieldClass GetFieldClass(TFieldType FieldType) const override;
    void ClearCalcFields(TRecordBuffer* Buffer) override;
    void CalculateFields(TRecordBuffer* Buffer) override;
    void DoOnNewRecord() override;
    //! Appends straight into the store when no event, handler, link, receiver, calculated
    //! field or subclass could tell (the values converted by their fields as the general way
    //! converts them); anything else, and any failure, goes the general way.
    void InternalInsertRecord(const QList<Variant>& Values, bool Append) override;
    void OpenCursor(bool InfoQuery = false) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // --- Hooks of the next layer (sorting, filters, tree, master–detail) --------------------------
    //! Whether the record passes the dataset's filter (the view's status filter has passed).
    virtual bool RecordFilter(TMemoryRecordVo* MemRec, int Index);
    virtual bool PrefilterRecords(const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts);
    //! Whether any record filter applies at all (else every record passes at no cost).
    virtual bool HasRecordFilter() const;
    //! Rebuilds the view's lists and resynchronises.
    virtual void RebuildView();
    //! Detail fields get the master's values on a new record; nothing here.
    virtual void AssignDetailFieldsOnNewRecord();
    //! The master–detail state at open; nothing here.
    virtual void UpdateDetailMode();
    //! The provider key fields (those get pfInKey); the driver's key fields.
    virtual QString ProviderKeyFields() const;

    // --- Services for descendants -------------------------------------------------------------------
    //! Accepts pending changes: the driver's ApplyUpdates, or the store's change-log merge (0).
    int DoApplyUpdates();
    //! Moves the cursor to view row Row (clamped to -1..count) and refills the window there.
    void ResyncToRow(int Row, bool Center);
    //! Puts FRecordPos back on the active record's row (when it still is a row) and resyncs.
    void ResyncKeepingPosition();
    //! Nesting counter: resync requests meanwhile are deferred; the outermost end with Refresh
    //! performs one when some was requested (and the table is not being edited).
    void BeginRecordsViewUpdate();
    void EndRecordsViewUpdate(bool Refresh);
    //! A resync now, or at the end of the current records-view update.
    void RequestResync();
    //! Sends a view event to the receivers (or holds it while controls are disabled).
    void SendViewEvent(int RowNum, TMTViewEventTypeVo Event, int OldRowNum);
    //! Loads view row Row into Buffer; no value is copied.
    void LoadBufferFromRow(TMTRecBuf* Buffer, int Row);
    void LoadBufferFromNode(TMTRecBuf* Buffer, TMemRecViewVo* Node, int Row);
    int FRecordPos = -1;

private:
    //! Defers resync requests for its lifetime; Finish ends the deferral (with one resync when
    //! Refresh and something asked for it). Without Finish (an error) nothing is resynced.
    class TRecordsViewUpdateGuard
    {
    public:
        explicit TRecordsViewUpdateGuard(TCustomMemTableVo* Table) : FTable(Table) { Table->BeginRecordsViewUpdate(); }
        ~TRecordsViewUpdateGuard()
        {
            if (FTable)
                FTable->EndRecordsViewUpdate(false);
        }
        TRecordsViewUpdateGuard(const TRecordsViewUpdateGuard&) = delete;
        TRecordsViewUpdateGuard& operator=(const TRecordsViewUpdateGuard&) = delete;
        void Finish(bool Refresh)
        {
            TCustomMemTableVo* Table = FTable;
            FTable = nullptr;
            Table->EndRecordsViewUpdate(Refresh);
        }

    private:
        TCustomMemTableVo* FTable;
    };
    struct TEventReceiverVo
    {
        IMTEventReceiverVo* Receiver;
        QPointer<TComponent> Component;
    };

    // MemTableVo.cpp: construction, data, driver, settings, lifecycle.
    void AttachView(TMemTableDataVo* Data);
    void HookView();
    void UnhookView();
    void HookDriver();
    void RemoveExternalUser(TCustomMemTableVo* User);
    //! The external table is going: close and show the own data again.
    void ExternalMemDataGone();
    //! The view's fetch hook: records from the driver, no resync.
    int DriverFetch(int Count);
    void PrepareStructure();
    void ApplyStructPropsToFields();
    void CreateIndexesFromDefs();
    void HookFieldCalculation(bool Hook);
    void StoreFieldCalculation(TMemoryRecordVo* MemRec, std::vector<Variant>& Values);
    void StoreStructChanged();
    //! Parses Text into the filter expression (an empty text clears it); a parse error keeps
    //! the previous expression.
    void ParseFilter(const QString& Text);

    // MemTableVoBuffers.cpp: the buffer cache, bookmarks, field values.
    TMTRecBuf* RecBuf(TRecordBuffer* Buffer) const { return static_cast<TMTRecBuf*>(Buffer); }
    TMTRecBuf* TakeCacheSlot();
    int StoreColumnCount() const;
    void CopyOnWrite(TMTRecBuf* Buffer);
    //! The record of a bookmark's hash code in the store, or nullptr.
    TMemoryRecordVo* FindRecByHash(quint64 HashCode);
    //! The record of Data (hint first, then the map), or nullptr; the hints stay as they are.
    TMemoryRecordVo* FindRecOfBookmark(const TBookmarkDataVo& Data);
    //! The record of Data when it is still in the store; refreshes both hints.
    TMemoryRecordVo* ResolveBookmark(TBookmarkDataVo& Data);
    void RebuildHashMap();
    //! The record Buffer shows, with its pointers checked against the current list generation.
    TMemoryRecordVo* BufferRec(TMTRecBuf* Buffer);
    //! The value of Column as Buffer shows it (Null outside the columns); valid until the
    //! buffer or its record changes.
    const Variant& BufferValue(TMTRecBuf* Buffer, int Column);
    Variant ReadBufferValue(TMTRecBuf* Buffer, int Column);
    //! Only BCD fields have a precision to enforce.
    static bool NeedsDataVarCheck(const TField* Field, const Variant& Value)
    {
        return !Value.IsNullOrEmpty() && (Field->DataType() == ftBCD || Field->DataType() == ftFMTBcd);
    }
    Variant CheckFieldDataVarValue(TField* Field, const Variant& Value) const;
    //! Raises when Field may not be written in state St; false when the write is to be skipped.
    bool CheckFieldWrite(TField* Field, TDataSetState St, TFieldKind Kind);
    void StoreFieldValue(TField* Field, TRecordBuffer* Buffer, bool Stored, const Variant& Value);
    void CalcLookupBuffer(TMemoryRecordVo* MemRec, TMemRecViewVo* Node);
    bool LookupBufferFilled(const TMemRecViewVo* Node) const;
    TMTRecBuf* PushInstantBuffer();
    void DetachBuffersFrom(TMemoryRecordVo* MemRec);
    //! Records may have left the store: buffers re-resolve theirs by hash before the next read.
    void InvalidateBufferLinks();
    //! The view made new nodes: buffers look their node up again before the next read.
    void InvalidateNodeLinks() { ++FNodeGeneration; }

    // MemTableVoEditing.cpp: view events, resync, editing.
    void StoreDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code);
    void ViewDataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code);
    void ViewRecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex);
    int ShiftedForInsert(int Row) const;
    void DeliverViewEvent(int RowNum, TMTViewEventTypeVo Event, int OldRowNum);
    void FlushHeldViewEvent();
    void InsertStateChanged();
    int InsertRowOfActiveBuffer();
    int FetchForNavigation(bool All);
    bool CanFetchMore() const;
    void CancelStoreChangesAfterFailure();
    void CopyBufferToRecord(TMTRecBuf* Buffer, TMemoryRecordVo* MemRec);
    //! The direct append of InternalInsertRecord; false when it does not apply (nothing changed).
    bool AppendDirectly(const QList<Variant>& Values);
    bool CanAppendDirectly(const QList<Variant>& Values) const;

    // MemTableVoLocate.cpp: searching and range aggregates.
    int FindRec(const QString& KeyFields, const Variant& KeyValues, bool TryUseIndex, int StartRecIndex,
                TLocateOptions Options);
    int FindRecByIndex(const std::vector<TField*>& Fields, const Variant& KeyValues, int StartRecIndex, bool& Used);
    int FindRecByValues(const std::vector<TField*>& Fields, const Variant& KeyValues, int StartRecIndex);
    int FindRecByFields(const std::vector<TField*>& Fields, const Variant& KeyValues, int StartRecIndex,
                        TLocateOptions Options);
    bool RowMatchesFields(int Row, const std::vector<TField*>& Fields, const Variant& KeyValues,
                          TLocateOptions Options);
    Variant ReadFieldsAtRow(int Row, const QString& FieldNames);

    // Data and its view.
    TMemTableDataVo* FInternMemTableData = nullptr;
    TWeakRefVo<TCustomMemTableVo> FExternalMemData;
    //! The tables whose ExternalMemData is this one.
    std::vector<QPointer<TCustomMemTableVo>> FExternalUsers;
    std::unique_ptr<TRecordsViewVo> FRecordsView;
    IMemTableDataDriverVo* FDataDriver = nullptr;
    QPointer<TComponent> FDataDriverComponent;
    TWeakRefVo<TDataSet> FDataSetReader;

    // Buffers.
    std::vector<std::unique_ptr<TMTRecBuf>> FRecordCache;
    std::vector<TMTRecBuf*> FInstantBuffers;
    //! The instant-read row before each pushed buffer, restored when it is popped.
    std::vector<int> FInstantRows;
    std::unique_ptr<TMTRecBuf> FOldValueBuffer;
    int FInstantReadCurRowNum = -1;

    // Bookmark resolution: hash code → record, built on first need and kept current by the
    // store's notifications until a list-level change. FListGeneration counts the store's
    // list-level changes (records may be gone), FNodeGeneration the view's rebuilds (nodes are
    // gone, records are not).
    QHash<quint64, TMemoryRecordVo*> FHashRecMap;
    bool FHashRecMapValid = false;
    quint64 FListGeneration = 1;
    quint64 FNodeGeneration = 1;

    // State.
    bool FActive = false;
    bool FStateInsert = false;
    int FStateInsertRowNum = -1;
    bool FFetchAllOnOpen = false;
    bool FReadOnly = false;
    bool FStoreDefs = false;
    //! The table refreshes its definitions from the store or its fields (not a change to keep).
    int FRefreshingDefs = 0;
    bool FOpening = false;
    //! Receivers learn of the open once the table is in browse state.
    bool FOpenEventPending = false;
    //! The view's lists were built with a record filter.
    bool FViewFiltered = false;
    bool FFieldCalculationHooked = false;
    bool FInStructChange = false;
    QString FSortOrder;
    TMemTableOptionsVo FOptions;
    std::unique_ptr<TDataSetExprParserVo> FFilterExpr;
    int FRecordsViewUpdating = 0;
    bool FRecordsViewUpdated = false;
    int FRebuildingView = 0;
    //! The direct append is converting into FAppendValues.
    bool FAppending = false;
    std::vector<Variant> FAppendValues;
    bool FFilterErrorReported = false;

    // View events to receivers.
    std::vector<TEventReceiverVo> FEventReceivers;
    int FMTViewDataEventInactiveCount = 0;
    bool FInactiveEvent = false;
    int FInactiveEventRowNum = -1;
    TMTViewEventTypeVo FInactiveEventType = mtViewDataChangedVo;
    int FInactiveEventOldRowNum = -1;

    // --- Sorting, filtering, master–detail and tree mode ----------------------------------------
    // MemTableVoSorting.cpp, MemTableVoFiltering.cpp, MemTableVoMasterDetail.cpp,
    // MemTableVoTree.cpp (and MemTableVoLayerHooks.cpp for the hooks above).
public:
    // Physical sorts: they change the store order and so every view on the store.
    //! Parses SortByStr against the fields (the errors of order texts) and sorts; empty: nothing.
    void SortByFields(const QString& SortByStr);
    //! Sorts by the values OrderValueProc gives for each record, one level per item.
    void SortWithExternalProc(const TGetOrderVarValueProcVo& OrderValueProc,
                              const std::vector<TExternalSortDataItemVo>& Levels);
    //! The dataset's record comparison: item by item (Null first), then the store positions.
    int CompareRecords(TMemoryRecordVo* Rec1, TMemoryRecordVo* Rec2, TOrderByList* OrderList);

    // Extra filters (a grid's column filters).
    //! Created on first use (owned as a child component).
    TMemTableFiltersVo* ExtraFilters() const;
    //! A new active item with Expression and Handler.
    TMemTableFilterItemVo* AddExtraFilter(const QString& Expression, const TFilterRecordEvent& Handler) override;
    void UpdateExtraFilter(TMemTableFilterItemVo* Item, const QString& Expression,
                           const TFilterRecordEvent& Handler) override;
    void RemoveExtraFilter(TMemTableFilterItemVo* Item) override;
    std::unique_ptr<IMemTableDataFieldValueListVo> CreateFieldValueList(const QString& FieldName) override;
    //! The set of filtering items changed: rebuild the view and resync (called by ExtraFilters).
    void ExtraFiltersChanged();

    // Master–detail.
    TDataSource* MasterSource() const { return FMasterDataLink->DataSource(); }
    void SetMasterSource(TDataSource* Value);
    const QString& MasterFields() const { return FMasterDataLink->FieldNames(); }
    void SetMasterFields(const QString& Value);
    const QString& DetailFields() const { return FDetailFields; }
    void SetDetailFields(const QString& Value);
    TMasterDetailSideVo MasterDetailSide() const { return FMasterDetailSide; }
    void SetMasterDetailSide(TMasterDetailSideVo Value);
    bool DetailMode() const { return FDetailMode; }
    TMasterDataLinkVo* MasterDataLink() const { return FMasterDataLink.get(); }

    // Tree mode.
    //! Created on first use (owned as a child component).
    TMemTableTreeListVo* TreeList() const;
    void SetTreeList(const TMemTableTreeListVo* Value);
    //! The node of the current row, nullptr without one (or outside tree mode).
    TMemRecViewVo* TreeNode() const;
    //! Visible children of the current node, -1 without a node.
    int TreeNodeChildCount() const;
    bool TreeNodeHasChildren() const;
    void SetTreeNodeHasVisibleChildren(bool Value);
    //! Expanding a collapsed node asks OnTreeNodeExpanding first.
    void SetTreeNodeExpanded(bool Value);
    //! The view shows the memory tree.
    bool InTreeMode() const;

    std::function<void(TCustomMemTableVo* Sender, int RecNo, bool& AllowExpansion)> OnTreeNodeExpanding;
    std::function<void(TCustomMemTableVo* Sender, TMemRecViewVo* Node, bool& AllowExpansion)>
        OnRecordsViewTreeNodeExpanding;
    std::function<void(TCustomMemTableVo* Sender, TMemRecViewVo* Node)> OnRecordsViewTreeNodeExpanded;
    std::function<void(TCustomMemTableVo* Sender, TMemRecViewVo* Node)> OnRecordsViewTreeNodeCollapsed;
    std::function<bool(TCustomMemTableVo* Sender, TMemRecViewVo* SourceNode, TMemRecViewVo* AppointedParent,
                       int AppointedIndex)>
        OnRecordsViewCheckMoveNode;

protected:
    void Loaded() override;
    //! The tree-mode form of MoveRecord.
    bool MoveTreeRecord(int FromIndex, int ToIndex, int TreeLevel, bool CheckOnly);

private:
    friend class TMemTableTreeListVo;

    // MemTableVoSorting.cpp
    void HookSortingAndTree();
    void SortByOrderList(TOrderByList& Order);
    void CheckCanSort();
    //! The sort values of Rec for Order (a variant array for several items).
    Variant SortValuesOf(TMemoryRecordVo* Rec, TOrderByList* Order);
    // MemTableVoFiltering.cpp
    bool DetailRecordAccepts(TMemoryRecordVo* MemRec) const;
    bool ExtraFiltersAccept(TMemoryRecordVo* MemRec, TMTRecBuf* Buffer);
    bool RunFilterHandler(TMTRecBuf* Buffer, const TFilterRecordEvent& Handler, bool Accept);
    TMTRecBuf* PushFilterBuffer(TMemoryRecordVo* MemRec);
    // MemTableVoMasterDetail.cpp
    void MasterChanged();
    void MasterDisabled();
    //! Detail mode from the link and fields; answers whether it changed. The master values are
    //! stored on entering detail mode, and always when StoreValues.
    bool EvaluateDetailMode(bool StoreValues = true);
    Variant CurrentMasterValues() const;
    void RefreshDetail(bool ModeChanged);
    void SetProviderMasterParams();
    void FetchSelfAfterProvider();
    void MasterDetailClosed();
    //! The records matching the master values through an index on DetailFields, if one exists.
    const std::vector<TMemoryRecordVo*>* PrefilteredDetailList();
    // MemTableVoTree.cpp
    void TreeActiveChanged();
    bool TreeExpandedChanging(TMemRecViewVo* Node);
    void TreeExpandedChanged(TMemRecViewVo* Node);
    TMemRecViewVo* CurrentTreeNode() const;
    TMemRecViewVo* TreeNodeAtRow(int Row) const;
    void ApplyTreeMove(TMemRecViewVo* Source, TMemRecViewVo* Reference, bool After, const Variant& NewRef);

    mutable TMemTableFiltersVo* FExtraFilters = nullptr;
    mutable TMemTableTreeListVo* FTreeList = nullptr;
    std::unique_ptr<TMasterDataLinkVo> FMasterDataLink = std::make_unique<TMasterDataLinkVo>(this);
    QString FDetailFields;
    QList<TField*> FDetailFieldList;
    bool FDetailMode = false;
    TMasterDetailSideVo FMasterDetailSide = mdsOnSelfVo;
    Variant FMasterValues;
    TSortedVarlistVo FMasterValList;
    std::vector<TMemoryRecordVo*> FDetailRecList;
    bool FDetailRecListActive = false;
    TGetOrderVarValueProcVo FGetOrderVarValueProc;
    std::unordered_map<const TMemoryRecordVo*, Variant> FSortingValues;
    int FTreeExpandLock = 0;
};

//! The published memory table component.
class TMemTableVo : public TCustomMemTableVo
{
    Q_OBJECT

public:
    explicit TMemTableVo(QObject* AOwner = nullptr) : TCustomMemTableVo(AOwner) { }
};

} // namespace vorlane
