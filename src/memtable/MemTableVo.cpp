// TCustomMemTableVo: construction, the data it shows (own, external or driver-fed), settings,
// the table-level operations, and the open and close sequences.
#include "memtable/MemTableVo.h"

#include <QScopedValueRollback>

#include "memtable/DataSetExprParserVo.h"
#include "memtable/MTAggregatesVo.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/DBConsts.h"
#include "platform/db/FieldDefs.h"

namespace vorlane {

namespace {

// Joins a dataset to a record store through a records view whose callbacks lead back into the
// table. The store shown is the table's own, another table's, or one a driver fills; a driver and
// an external table exclude each other. Opening prepares structure and indexes first, then sets
// FActive, and then lets the dataset layer bind fields, filter and sort order. FActive also gates
// the callbacks that fetch and calculate, so they do nothing on a closed table. Changes that reach
// the view run inside an update guard, which holds back resyncs until the change is complete.
QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

const char* const SNoData = "MemTable doesn't have data.";
const char* const SNoFields = "No fields defined. Cannot create dataset.";
const char* const SExternalWithDriver = "Assigning to ExternalMemData is not allowed if DataDriver is assigned";
const char* const SDriverWithExternal = "Assigning to DataDriver is not allowed if ExternalMemData is assigned";
const char* const SNoRecords = "There are no records.";
const char* const SNotADriver = "Invalid property value";

// Forms name the table's class and the members of its published enumerations.
const bool ClassRegistered = [] {
    // Runs during static initialization, because the lambda's result initializes a namespace
    // constant. The name lists below follow the declaration order of the enumerators.
    RegisterClass<TMemTableVo>();
    RegisterEnumType<TMemTableOptionVo>(QStringLiteral("TMemTableOptionVo"),
                                        {"mtoPersistentStructVo", "mtoTextFieldsCaseInsensitive"});
    RegisterEnumType<TMasterDetailSideVo>(QStringLiteral("TMasterDetailSideVo"),
                                          {"mdsOnSelfVo", "mdsOnProviderVo", "mdsOnSelfAfterProviderVo"});
    return true;
}();

} // namespace

// ---- Construction -------------------------------------------------------------------------------

TCustomMemTableVo::TCustomMemTableVo(QObject* AOwner) : TDataSet(AOwner)
{
    // The store is held by a bare pointer and deleted explicitly in the destructor, after the view
    // that shows it.
    FInternMemTableData = new TMemTableDataVo(this);
    FInternMemTableData->SetName(QStringLiteral("MemTableData"));
    FRecordsView = std::make_unique<TRecordsViewVo>();
    FRecordsView->SetDataSet(this);
    FRecordsView->SetCachedUpdates(false);
    // Callbacks go in before the store is attached, so anything the view reports while taking its
    // data already reaches the table.
    HookView();
    AttachView(FInternMemTableData);
}

// Teardown goes from the outside in: users of the data, the cursor, driver and external links,
// callbacks, then the view, and last the store the view was attached to.
TCustomMemTableVo::~TCustomMemTableVo()
{
    // Tables showing our data let go of it before it goes.
    const std::vector<QPointer<TCustomMemTableVo>> Users = FExternalUsers;
    // The loop uses a copy and weak pointers because each call closes another table, and code run
    // by that close could change FExternalUsers or destroy a listed table.
    for (const QPointer<TCustomMemTableVo>& User : Users)
        if (User)
            User->ExternalMemDataGone();
    // An exception leaving a destructor would end the program, so a failing close is reported and
    // the teardown continues.
    try {
        Close();
    } catch (...) {
        HandleException();
    }
    // Buffers a failed close left with the dataset layer go back to the cache, their one owner.
    FreeAllRecordBuffers();
    // FDataDriver is a bare interface pointer; the weak component pointer is tested first to show
    // that the driver still exists before it is called. A driver that already serves another
    // consumer is left alone.
    if (FDataDriver && FDataDriverComponent && FDataDriver->DataDriverConsumer() == this)
        FDataDriver->SetDataDriverConsumer(nullptr);
    if (FExternalMemData)
        FExternalMemData->RemoveExternalUser(this);
    FEventReceivers.clear();
    // Needs the own store alive, because the calculation handler is taken off it here.
    HookFieldCalculation(false);
    UnhookView();
    FRecordsView.reset();
    delete FInternMemTableData;
    FInternMemTableData = nullptr;
}

// Each lambda captures a bare `this`, so the callbacks must not outlive the table. The update
// callback depends on the driver and is therefore set in HookDriver, which can run again when the
// driver changes.
void TCustomMemTableVo::HookView()
{
    TRecordsViewVo* View = FRecordsView.get();
    View->OnDataEvent = [this](TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code) {
        StoreDataEvent(MemRec, Index, Code);
    };
    View->OnViewDataEvent = [this](TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Code) {
        ViewDataEvent(MemRec, Index, Code);
    };
    View->OnViewRecordMovedEvent = [this](TMemoryRecordVo* MemRec, int OldIndex, int NewIndex) {
        ViewRecordMoved(MemRec, OldIndex, NewIndex);
    };
    View->OnCalcLookupBuffer = [this](TMemoryRecordVo* MemRec, TMemRecViewVo* Node) { CalcLookupBuffer(MemRec, Node); };
    View->OnFilterRecord = [this](TMemoryRecordVo* MemRec, int Index) { return RecordFilter(MemRec, Index); };
    View->OnPrefilterRecords = [this](const TMemoryRecordVo* const* Recs, std::size_t Count, std::uint8_t* Verdicts) {
        return PrefilterRecords(Recs, Count, Verdicts);
    };
    View->OnFetchRecords = [this](int Count) { return DriverFetch(Count); };
    View->OnStructChanged = [this](TRecordsListNotificatorVo*) { StoreStructChanged(); };
    HookDriver();
    HookSortingAndTree();
}

// Clears the callbacks for data events, filtering, fetching, structure changes and updates. The
// destructor calls it before resetting the view; a view that is already gone is accepted.
void TCustomMemTableVo::UnhookView()
{
    TRecordsViewVo* View = FRecordsView.get();
    if (!View)
        return;
    View->OnDataEvent = nullptr;
    View->OnViewDataEvent = nullptr;
    View->OnViewRecordMovedEvent = nullptr;
    View->OnCalcLookupBuffer = nullptr;
    View->OnFilterRecord = nullptr;
    View->OnPrefilterRecords = nullptr;
    View->OnFetchRecords = nullptr;
    View->OnStructChanged = nullptr;
    View->OnApplyUpdates = nullptr;
}

// The update callback exists only with a driver and is left empty otherwise, so this has to run
// again after a driver is assigned or dropped.
void TCustomMemTableVo::HookDriver()
{
    if (!FRecordsView)
        return;
    if (FDataDriver)
        FRecordsView->OnApplyUpdates = [this](TMemTableDataVo* Shadow) {
            // The driver is looked up at call time, not captured: StoreStructChanged sets
            // FDataDriver to null for a while without hooking again.
            if (FDataDriver)
                FDataDriver->ApplyUpdates(Shadow);
        };
    else
        FRecordsView->OnApplyUpdates = nullptr;
}

void TCustomMemTableVo::AttachView(TMemTableDataVo* Data)
{
    FRecordsView->SetDataObject(Data);
    // The store's cached-updates switch follows the view that attaches last.
    FRecordsView->SetCachedUpdates(FRecordsView->CachedUpdates());
    // Buffers may still point at records of the store shown before; this makes them look their
    // record up again before the next read.
    InvalidateBufferLinks();
}

// ---- Data ---------------------------------------------------------------------------------------

TMemTableDataVo* TCustomMemTableVo::MemTableData() const
{
    // Follows a chain of tables to its end: if A shows B and B shows C, A answers C's own store.
    // The recursion ends because SetExternalMemData refuses circles.
    return FExternalMemData ? FExternalMemData->MemTableData() : FInternMemTableData;
}

// Both refusals come before the first change, so a rejected assignment leaves the table open and
// linked as it was. Null goes back to the own store.
void TCustomMemTableVo::SetExternalMemData(TCustomMemTableVo* Value)
{
    if (Value == FExternalMemData.data())
        return;
    if (Value) {
        // Walks the chain starting at Value. If B already shows A, assigning B to A visits B, then
        // A, and raises; assigning a table to itself raises on the first step.
        for (TCustomMemTableVo* Table = Value; Table; Table = Table->ExternalMemData())
            if (Table == this)
                DatabaseError(Msg(DBConsts::SCircularDataLink), this);
        if (FDataDriver)
            DatabaseError(Msg(SExternalWithDriver), this);
    }
    // Remembered here because Close clears the state that decides about reopening at the end.
    const bool WasActive = Active();
    if (!ComponentState().Contains(csLoading))
        Close();
    if (FExternalMemData) {
        FExternalMemData->RemoveExternalUser(this);
        RemoveFreeNotification(FExternalMemData);
    }
    FExternalMemData = Value;
    // The link is kept on both sides: the other table lists this one for its destructor, and the
    // free notification reports its removal here.
    if (Value) {
        Value->FExternalUsers.push_back(this);
        FreeNotification(Value);
    }
    // MemTableData already resolves through the new link, so FExternalMemData has to be set before
    // this line.
    AttachView(MemTableData());
    if (WasActive)
        Open();
}

void TCustomMemTableVo::RemoveExternalUser(TCustomMemTableVo* User)
{
    // Besides User, entries whose table has been destroyed are dropped. The iterator advances only
    // when nothing is erased, since erase answers the next element.
    for (auto It = FExternalUsers.begin(); It != FExternalUsers.end();)
        It = (!*It || It->data() == User) ? FExternalUsers.erase(It) : It + 1;
}

// Reached while the external table is being removed, so a failing close is reported instead of
// thrown and the switch to the own store still happens. The table is not reopened.
void TCustomMemTableVo::ExternalMemDataGone()
{
    try {
        Close();
    } catch (...) {
        HandleException();
    }
    if (FExternalMemData)
        RemoveFreeNotification(FExternalMemData);
    FExternalMemData = nullptr;
    AttachView(FInternMemTableData);
}

void TCustomMemTableVo::SetDataDriverComponent(TComponent* Value)
{
    // A null Value gives a null Driver and passes the check, which detaches the current driver.
    auto* Driver = dynamic_cast<IMemTableDataDriverVo*>(Value);
    if (Value && !Driver)
        DatabaseError(Msg(SNotADriver), this);
    SetDataDriver(Driver);
}

void TCustomMemTableVo::DefinitionsChanged()
{
    // FRefreshingDefs is a counter so that refreshes can nest. While it is above zero the change
    // comes from the table itself and must not mark the definitions for storing.
    if (FRefreshingDefs == 0 && !ComponentState().Contains(csLoading))
        FStoreDefs = true;
}

void TCustomMemTableVo::SetDataDriver(IMemTableDataDriverVo* Value)
{
    if (Value == FDataDriver)
        return;
    if (Value && FExternalMemData)
        DatabaseError(Msg(SDriverWithExternal), this);
    // The old driver is called only while its component lives and still names this table as its
    // consumer.
    if (FDataDriver) {
        if (FDataDriverComponent && FDataDriver->DataDriverConsumer() == this)
            FDataDriver->SetDataDriverConsumer(nullptr);
        if (FDataDriverComponent)
            RemoveFreeNotification(FDataDriverComponent);
    }
    FDataDriver = Value;
    FDataDriverComponent = Value ? Value->DriverComponent() : nullptr;
    if (Value) {
        IDataDriverConsumerVo* Other = Value->DataDriverConsumer();
        // A driver serves one consumer. The previous one must drop its pointer before this table
        // takes over, or both would go on using the same driver.
        if (Other && Other != this)
            Other->ResetDataDriver();
        Value->SetDataDriverConsumer(this);
        if (FDataDriverComponent)
            FreeNotification(FDataDriverComponent);
    }
    HookDriver();
    // An open table is not reopened for the new driver; it only announces a layout change.
    if (Active())
        DataEvent(deLayoutChange);
}

// Lets go without calling the driver, because SetDataDriver of the table taking over registers the
// new consumer right afterwards. The records already read stay and the table is not closed.
void TCustomMemTableVo::ResetDataDriver()
{
    if (FDataDriverComponent)
        RemoveFreeNotification(FDataDriverComponent);
    FDataDriver = nullptr;
    FDataDriverComponent = nullptr;
    FDataSetReader = nullptr;
    HookDriver();
}

void TCustomMemTableVo::DriverStructChanged()
{
    if (!Active())
        return;
    // Reopening passes through PrepareStructure, which is where the driver's new structure gets
    // built unless the options or persistent fields decide otherwise.
    Close();
    Open();
}

void TCustomMemTableVo::Notification(TComponent* AComponent, TOperation Operation)
{
    TDataSet::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The driver is being removed, so its pointers are dropped without calling it.
    if (AComponent == FDataDriverComponent.data()) {
        FDataDriver = nullptr;
        FDataDriverComponent = nullptr;
        FDataSetReader = nullptr;
        HookDriver();
    }
    // Checked separately, since the reader can be removed while the driver stays.
    if (FDataSetReader.Refers(AComponent))
        FDataSetReader = nullptr;
    if (FExternalMemData.Refers(AComponent))
        ExternalMemDataGone();
    for (auto It = FEventReceivers.begin(); It != FEventReceivers.end();)
        It = It->Component == AComponent ? FEventReceivers.erase(It) : It + 1;
}

QString TCustomMemTableVo::ProviderKeyFields() const
{
    // A list separated by semicolons, which ApplyStructPropsToFields splits; empty without a
    // driver.
    return FDataDriver ? FDataDriver->KeyFields() : QString();
}

// ---- Settings -----------------------------------------------------------------------------------

void TCustomMemTableVo::SetOptions(TMemTableOptionsVo Value)
{
    FOptions = Value;
    const bool CaseIns = Value.Contains(mtoTextFieldsCaseInsensitive);
    // The case option is mirrored in two places, the filter options and the sort order. The other
    // filter options are read first and kept.
    TFilterOptions Filter = FilterOptions();
    if (CaseIns)
        Filter.Include(foCaseInsensitive);
    else
        Filter.Exclude(foCaseInsensitive);
    SetFilterOptions(Filter);
    // The order is switched only when its case mode really differs, which spares the view work
    // when some other option changed.
    if (FRecordsView->SortOrderCaseInsensitive() != CaseIns) {
        TRecordsViewUpdateGuard Guard(this);
        FRecordsView->SetSortOrderCaseInsensitive(CaseIns);
        Guard.Finish(true);
    }
}

void TCustomMemTableVo::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    // GetCanModify answers from FReadOnly, so an open table tells its listeners to ask again.
    if (Active())
        DataEvent(deDataSetChange);
}

bool TCustomMemTableVo::CachedUpdates() const
{
    return FRecordsView->CachedUpdates();
}

void TCustomMemTableVo::SetCachedUpdates(bool Value)
{
    // An edit in progress has to be settled before the way changes are recorded is switched.
    if (Active())
        CheckBrowseMode();
    FRecordsView->SetCachedUpdates(Value);
}

void TCustomMemTableVo::SetSortOrder(const QString& Value)
{
    // A closed table only keeps the text without checking it; InternalOpen applies it once the
    // fields exist.
    if (!FActive) {
        FSortOrder = Value;
        return;
    }
    CheckBrowseMode();
    TRecordsViewUpdateGuard Guard(this);
    // The view takes the order before FSortOrder is changed. If it raises, the previous text stays
    // and the guard's destructor ends the deferral without a resync.
    FRecordsView->SetSortOrder(Value);
    FSortOrder = Value;
    Guard.Finish(true);
}

bool TCustomMemTableVo::AggregatesActive() const
{
    return FRecordsView->Aggregates()->Active();
}

void TCustomMemTableVo::SetAggregatesActive(bool Value)
{
    FRecordsView->Aggregates()->SetActive(Value);
}

TAutoIncrementVo* TCustomMemTableVo::AutoIncrement() const
{
    return MemTableData()->AutoIncrement();
}

void TCustomMemTableVo::SetAutoIncrement(const TAutoIncrementVo* Value)
{
    MemTableData()->SetAutoIncrement(Value);
}

TUpdateStatusSet TCustomMemTableVo::StatusFilter() const
{
    return FRecordsView->StatusFilter();
}

void TCustomMemTableVo::SetStatusFilter(TUpdateStatusSet Value)
{
    if (Active())
        CheckBrowseMode();
    TRecordsViewUpdateGuard Guard(this);
    FRecordsView->SetStatusFilter(Value);
    // A different status filter can give the records other view nodes, so buffers look up their
    // node again while keeping their record.
    InvalidateNodeLinks();
    Guard.Finish(true);
}

// ---- The table ----------------------------------------------------------------------------------

void TCustomMemTableVo::CreateDataSet()
{
    // The store is torn down and rebuilt below, which must not happen under an open cursor.
    CheckInactive();
    QString AutoIncName;
    if (Fields()->Count() > 0) {
        for (TField* Field : *Fields()) {
            // Data and internally calculated fields are the kinds taken into the store; calculated
            // and lookup fields are passed over.
            if (Field->FieldKind() != fkData && Field->FieldKind() != fkInternalCalc)
                continue;
            // Tested before DestroyTable, so an unsupported field type is refused while the old
            // data still exists.
            if (!DataFieldClassForFieldType(Field->DataType()))
                DatabaseErrorFmt(Msg(DBConsts::SUnknownFieldType), this, Field->DisplayName());
            // Only the name can be noted now, because the column is created later by
            // BuildStructFromFieldDefs. With several such fields the last one wins.
            if (Field->AutoGenerateValue() == arAutoInc)
                AutoIncName = Field->FieldName();
        }
        // Keeps the definitions derived here from setting StoreDefs; the counter is restored even
        // when the call raises.
        const QScopedValueRollback Refreshing(FRefreshingDefs, FRefreshingDefs + 1);
        FieldDefsFromFields();
    }
    TMemTableDataVo* Data = MemTableData();
    // Acts on the store being shown, so with ExternalMemData set the other table's records and
    // structure are replaced.
    Data->DestroyTable();
    TMTDataStructVo* Struct = Data->DataStruct();
    Struct->BuildStructFromFieldDefs(FieldDefs());
    if (!AutoIncName.isEmpty())
        if (TMTDataFieldVo* DataField = Struct->FindField(AutoIncName))
            DataField->SetAutoIncrement(true);
    CreateIndexesFromDefs();
    Open();
}

void TCustomMemTableVo::CreateIndexesFromDefs()
{
    if (IndexDefs()->Count() == 0)
        return;
    TMTIndexesVo* Indexes = TMTIndexesVo::ForRecordsList(MemTableData()->RecordsList());
    for (int i = 0; i < IndexDefs()->Count(); ++i) {
        TIndexDef* Def = IndexDefs()->Items(i);
        // Definitions without fields, or with fields an index already serves, are skipped. This
        // lets CreateDataSet and OpenCursor both call the method without doubling indexes.
        if (Def->Fields().isEmpty() || Indexes->GetIndexForFields(Def->Fields()))
            continue;
        TMTIndexVo* Index = Indexes->Add();
        Index->SetFields(Def->Fields());
        Index->SetUnical(Def->Options().Contains(ixUnique));
        Index->SetPrimary(Def->Options().Contains(ixPrimary));
    }
    // Activation waits until fields and flags of the new indexes are set, and it includes indexes
    // that existed before.
    for (int i = 0; i < Indexes->Count(); ++i)
        Indexes->Items(i)->SetActive(true);
}

void TCustomMemTableVo::EmptyTable()
{
    if (Active())
        CheckBrowseMode();
    TMemTableDataVo* Data = MemTableData();
    {
        // The guard covers just the clearing and ends without a resync; the explicit one below
        // then puts the cursor before the first row.
        TRecordsViewUpdateGuard Guard(this);
        Data->RecordsList()->Clear();
        Data->AutoIncrement()->Reset();
        Guard.Finish(false);
    }
    if (Active())
        ResyncToRow(-1, false);
}

void TCustomMemTableVo::DestroyTable()
{
    // Fields and buffers of an open cursor rely on the structure, so the table closes before it is
    // dropped.
    Close();
    MemTableData()->DestroyTable();
}

int TCustomMemTableVo::ApplyUpdates(int MaxErrors)
{
    Q_UNUSED(MaxErrors);
    CheckActive();
    CheckBrowseMode();
    TRecordsViewUpdateGuard Guard(this);
    const int Written = DoApplyUpdates();
    // Any resync asked for meanwhile is dropped in favour of the next call, which refills the
    // window and keeps the cursor on its record where possible.
    Guard.Finish(false);
    ResyncKeepingPosition();
    return Written;
}

int TCustomMemTableVo::DoApplyUpdates()
{
    // With a driver the result is its count. Without one the change log is merged at once, so 0
    // does not mean that there was nothing to accept.
    if (FDataDriver)
        return FDataDriver->ApplyUpdates(MemTableData());
    MemTableData()->RecordsList()->MergeChangeLog();
    return 0;
}

void TCustomMemTableVo::CancelUpdates()
{
    // A pending edit is thrown away, not posted, since its changes are about to be cancelled
    // anyway. A closed table is accepted too.
    if (Active() && IsEditMode(State()))
        Cancel();
    TRecordsViewUpdateGuard Guard(this);
    FRecordsView->CancelUpdates();
    Guard.Finish(true);
}

void TCustomMemTableVo::MergeChangeLog()
{
    if (Active())
        CheckBrowseMode();
    TRecordsViewUpdateGuard Guard(this);
    FRecordsView->MergeChangeLog();
    Guard.Finish(true);
}

bool TCustomMemTableVo::HasCachedChanges() const
{
    return MemTableData()->RecordsList()->HasCachedChanges();
}

void TCustomMemTableVo::RevertRecord()
{
    CheckActive();
    if (IsEditMode(State()))
        Cancel();
    CheckBrowseMode();
    if (RecordCount() == 0)
        DatabaseError(Msg(SNoRecords), this);
    // The cursor can stand on another row than the active record after the window was filled, and
    // RevertRecord below goes by FRecordPos.
    UpdateCursorPos();
    TRecordsViewUpdateGuard Guard(this);
    FRecordsView->RevertRecord(FRecordPos);
    Guard.Finish(true);
}

void TCustomMemTableVo::RefreshRecord()
{
    CheckActive();
    if (!FDataDriver || RecordCount() == 0)
        return;
    CheckBrowseMode();
    TMemoryRecordVo* MemRec = GetRec();
    if (!MemRec)
        return;
    TRecordsViewUpdateGuard Guard(this);
    FDataDriver->RefreshRecord(MemRec);
    Guard.Finish(false);
    ResyncKeepingPosition();
}

TUpdateStatus TCustomMemTableVo::UpdateStatus() const
{
    TMemoryRecordVo* MemRec = GetRec();
    return MemRec ? MemRec->UpdateStatus() : usUnmodified;
}

TUpdateErrorVo* TCustomMemTableVo::UpdateError() const
{
    TMemoryRecordVo* MemRec = GetRec();
    return MemRec ? MemRec->UpdateError() : nullptr;
}

int TCustomMemTableVo::FetchRecords(int Count)
{
    if (!FActive)
        return 0;
    TRecordsViewUpdateGuard Guard(this);
    const int Fetched = MemTableData()->FetchRecords(Count);
    Guard.Finish(false);
    // When nothing arrived the rows are unchanged and the window needs no refill.
    if (Fetched > 0)
        ResyncKeepingPosition();
    return Fetched;
}

int TCustomMemTableVo::DriverFetch(int Count)
{
    // A closed table, a missing driver and an exhausted provider all answer 0 records.
    if (!FActive || !FDataDriver || FDataDriver->ProviderEOF())
        return 0;
    return FDataDriver->ReadData(MemTableData(), Count);
}

bool TCustomMemTableVo::CanFetchMore() const
{
    return FActive && FDataDriver && !FDataDriver->ProviderEOF();
}

// ---- Opening and closing ------------------------------------------------------------------------

void TCustomMemTableVo::OpenCursor(bool InfoQuery)
{
    // An information query leaves FActive false and asks for neither a reader nor a store
    // structure here.
    if (InfoQuery) {
        TDataSet::OpenCursor(true);
        return;
    }
    if (FDataDriver) {
        // The master values must be in the parameters before the driver hands out its reader.
        SetProviderMasterParams();
        FDataSetReader = FDataDriver->GetDataReader();
        if (FDataSetReader)
            FreeNotification(FDataSetReader);
    }
    PrepareStructure();
    CreateIndexesFromDefs();
    // Set before the dataset layer opens, because IsCursorOpen reports this flag and DriverFetch
    // refuses to read without it.
    FActive = true;
    FOpening = true;
    try {
        TDataSet::OpenCursor(false);
    } catch (...) {
        // The opening mark must not survive a failed open.
        FOpening = false;
        throw;
    }
    FOpening = false;
    FOpenEventPending = true;
}

void TCustomMemTableVo::PrepareStructure()
{
    TMemTableDataVo* Data = MemTableData();
    if (!FDataDriver) {
        // Without a driver nothing can supply a structure, so the store must already have one, for
        // example from CreateDataSet.
        if (Data->IsEmpty())
            DatabaseError(Msg(SNoData), this);
        return;
    }
    // The first matching source wins: a persistent structure is kept and only the records are
    // reset, then persistent fields, then the driver. With the option set, fields do not reshape
    // the store.
    if (FOptions.Contains(mtoPersistentStructVo))
        Data->ResetRecords();
    else if (Fields()->Count() > 0)
        Data->DataStruct()->BuildStructFromFields(Fields());
    else
        FDataDriver->BuildDataStruct(Data->DataStruct());
}

void TCustomMemTableVo::InternalInitFieldDefs()
{
    const QScopedValueRollback Refreshing(FRefreshingDefs, FRefreshingDefs + 1);
    TMemTableDataVo* Data = MemTableData();
    // During an open FActive is already true, so the store's own structure is used. Otherwise a
    // temporary structure takes the driver's columns and the empty store stays untouched.
    if (!FActive && FDataDriver && Data->IsEmpty()) {
        // Definitions of a table that has not been opened yet: what the driver would build.
        TMTDataStructVo Temporary;
        FDataDriver->BuildDataStruct(&Temporary);
        Temporary.BuildFieldDefsFromStruct(FieldDefs());
        return;
    }
    Data->DataStruct()->BuildFieldDefsFromStruct(FieldDefs());
}

void TCustomMemTableVo::InternalOpen()
{
    // The definitions come first because default fields are created from them; filter and sort
    // order follow once the fields are bound.
    InternalInitFieldDefs();
    // Properties from the structure go only to fields created here, so persistent fields keep
    // their own settings.
    if (DefaultFields()) {
        CreateFields();
        ApplyStructPropsToFields();
    }
    BindFields(true);
    if (Fields()->Count() == 0)
        DatabaseError(Msg(SNoFields), this);
    FRecordPos = -1;
    InvalidateBufferLinks();
    UpdateDetailMode();
    if (Filtered() && !Filter().isEmpty())
        ParseFilter(Filter());
    FRecordsView->UpdateFields();
    FRecordsView->Aggregates()->Reset();
    // The fields are new: the order resolves its names against them again.
    if (FRecordsView->SortOrder() != FSortOrder)
        FRecordsView->SetSortOrder(FSortOrder);
    else if (!FSortOrder.isEmpty())
        FRecordsView->ReparseSortOrder();
    HookFieldCalculation(true);
    // FViewFiltered covers a filter that has since gone: lists built under it may lack rows, so
    // they are rebuilt even without a filter now.
    if (HasRecordFilter() || FViewFiltered)
        RebuildView();
}

void TCustomMemTableVo::ApplyStructPropsToFields()
{
    const TMTDataStructVo* Struct = MemTableData()->DataStruct();
    for (TField* Field : *Fields())
        if (const TMTDataFieldVo* DataField = Struct->FindField(Field->FieldName()))
            DataField->AssignPropsTo(Field);
    // For "ID; Code" the parts are "ID" and " Code"; trimming lets the second one find its field.
    // Names without a field are passed over.
    const QStringList KeyNames = ProviderKeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& Name : KeyNames)
        if (TField* Field = FindField(Name.trimmed()))
            Field->SetProviderFlags(Field->ProviderFlags() + TProviderFlags{pfInKey});
}

void TCustomMemTableVo::HookFieldCalculation(bool Hook)
{
    // The flag ensures that a handler is removed only if this table installed it.
    if (!Hook) {
        if (FFieldCalculationHooked && FInternMemTableData)
            FInternMemTableData->SetOnFieldCalculation(nullptr);
        FFieldCalculationHooked = false;
        return;
    }
    // An external store is never given this table's handler.
    if (FExternalMemData)
        return;
    bool HasInternalCalc = false;
    for (TField* Field : *Fields())
        HasInternalCalc = HasInternalCalc || Field->FieldKind() == fkInternalCalc;
    if (!HasInternalCalc)
        return;
    FFieldCalculationHooked = true;
    FInternMemTableData->SetOnFieldCalculation(
        [this](TMemoryRecordVo* MemRec, TVariantArrayVo& Values) { StoreFieldCalculation(MemRec, Values); });
    // Indexes may have been filled before the handler existed, so they are updated now that
    // internally calculated values can be produced.
    if (auto* Indexes = dynamic_cast<TMTIndexesVo*>(FInternMemTableData->RecordsList()->Indexes()))
        Indexes->UpdateIndexes();
}

// Lends the record a temporary instant-read buffer, runs the calculation event on it and copies
// back just the internally calculated columns.
void TCustomMemTableVo::StoreFieldCalculation(TMemoryRecordVo* MemRec, std::vector<Variant>& Values)
{
    if (!FActive)
        return;
    TMTRecBuf* Buffer = PushInstantBuffer();
    Buffer->MemRec = MemRec;
    // Current generations mark both links as fresh, so the buffer is not resolved again before it
    // is read.
    Buffer->Generation = FListGeneration;
    Buffer->NodeGeneration = FNodeGeneration;
    Buffer->BookmarkData.HashCode = MemRec->HashCode();
    Buffer->UseMemRec = true;
    const TDataSetState Saved = SetTempState(dsInternalCalc);
    try {
        DoOnCalcFields();
    } catch (...) {
        // State and buffer are restored before the exception travels on; otherwise the table would
        // stay in calculation state and instant-read mode.
        RestoreState(Saved);
        InstantReadLeave();
        throw;
    }
    RestoreState(Saved);
    // The first write to the buffer clears UseMemRec and fills its values. If it is still set, the
    // event wrote nothing and there is nothing to copy.
    if (!Buffer->UseMemRec)
        for (TField* Field : *Fields()) {
            // Field numbers start at 1: field number 3 is column 2. A field without a number falls
            // below 0 and is skipped, as are columns beyond either array.
            const int Column = Field->FieldNo() - 1;
            if (Field->FieldKind() == fkInternalCalc && Column >= 0 && std::size_t(Column) < Values.size()
                && std::size_t(Column) < Buffer->Values.size())
                Values[std::size_t(Column)] = Buffer->Values[std::size_t(Column)];
        }
    InstantReadLeave();
}

void TCustomMemTableVo::InternalClose()
{
    MasterDetailClosed();
    // Cleared early, so fetch and calculation callbacks arriving during the rest of the close
    // answer without work.
    FActive = false;
    FOpenEventPending = false;
    HookFieldCalculation(false);
    FFilterExpr.reset();
    FRecordsView->Aggregates()->Reset();
    // Instant reads left open are popped one by one, so a later open does not start in
    // instant-read mode.
    while (!FInstantBuffers.empty())
        InstantReadLeave();
    FStateInsert = false;
    FInactiveEvent = false;
    FDataSetReader = nullptr;
    if (FDataDriver)
        FDataDriver->ConsumerClosed(this);
}

void TCustomMemTableVo::InternalRefresh()
{
    if (!FDataDriver)
        return;
    TRecordsViewUpdateGuard Guard(this);
    // The driver ends the old read before a new reader is requested with the current master
    // values.
    FDataDriver->ConsumerClosed(this);
    // Every record goes, so no master counts as fetched any more; the reader serves the
    // current master again.
    FMasterValList.Clear();
    SetProviderMasterParams();
    FDataSetReader = FDataDriver->GetDataReader();
    if (FDataSetReader)
        FreeNotification(FDataSetReader);
    MemTableData()->RecordsList()->Clear();
    // -1 asks for all records; otherwise a single record is read now and later fetches bring the
    // rest.
    MemTableData()->FetchRecords(FFetchAllOnOpen ? -1 : 1);
    RebuildView();
    FRecordPos = -1;
    Guard.Finish(false);
}

void TCustomMemTableVo::InternalHandleException()
{
    HandleException();
}

void TCustomMemTableVo::StoreStructChanged()
{
    // Closing and reopening can change the structure again; the flag stops such a report from
    // starting a second round.
    if (!Active() || FInStructChange)
        return;
    FInStructChange = true;
    IMemTableDataDriverVo* Driver = FDataDriver;
    try {
        // With the driver hidden, InternalClose does not tell it that its consumer closed, so its
        // reading is not ended by this internal close.
        FDataDriver = nullptr;
        Close();
        FDataDriver = Driver;
        // The change is reported from inside the structure's own operation: a table that cannot
        // open on the new structure stays closed and says why, the operation goes on.
        if (Driver || !MemTableData()->IsEmpty())
            Open();
    } catch (...) {
        // Also restored on failure, or the table would lose its driver while the driver still
        // names it as consumer.
        FDataDriver = Driver;
        InternalHandleException();
    }
    FInStructChange = false;
}

// ---- Filtering ----------------------------------------------------------------------------------

void TCustomMemTableVo::ParseFilter(const QString& Text)
{
    if (Text.isEmpty()) {
        FFilterExpr.reset();
        return;
    }
    auto Expr = std::make_unique<TDataSetExprParserVo>(this, dsptFilterVo);
    Expr->ParseExpression(Text);
    FFilterExpr = std::move(Expr);
}

void TCustomMemTableVo::SetFilterText(const QString& Value)
{
    if (FActive && Filtered()) {
        CheckBrowseMode();
        // Parsed before the text is stored: an invalid expression raises here, and text and
        // expression both stay as they were.
        ParseFilter(Value);
        TDataSet::SetFilterText(Value);
        RebuildView();
        First();
        return;
    }
    TDataSet::SetFilterText(Value);
}

void TCustomMemTableVo::SetFiltered(bool Value)
{
    if (Value == Filtered())
        return;
    if (!FActive) {
        TDataSet::SetFiltered(Value);
        return;
    }
    CheckBrowseMode();
    // A faulty filter text raises before the flag changes, so the table remains unfiltered.
    if (Value)
        ParseFilter(Filter());
    else
        FFilterExpr.reset();
    // The flag must be in place before the rebuild, which decides on the rows by it.
    TDataSet::SetFiltered(Value);
    RebuildView();
    First();
}

void TCustomMemTableVo::SetOnFilterRecord(const TFilterRecordEvent& Value)
{
    TDataSet::SetOnFilterRecord(Value);
    // The new handler is already stored, so the rebuild judges the rows by it; a closed or
    // unfiltered table needs none.
    if (FActive && Filtered()) {
        CheckBrowseMode();
        RebuildView();
        First();
    }
}

} // namespace vorlane
