// The global resolver and the connection provider base: hooks first, then the operations object
// they hold, then the driver's own way.
#include "drivers/DataDriverVo.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {
namespace {

// The resolver and the provider answer these two the same way: their event first, then the
// operations object they hold.
template <typename Event>
void BackUpdatedValuesThrough(const Event& OnEvent, TServerSpecOperationsVo* Operations, TCustomSQLDataDriverVo* Driver,
                              TMemoryRecordVo* MemRec, TCustomSQLCommandVo* Command, TDataSet* Cursor, bool& Processed)
{
    // Cleared before the event runs, so a handler that leaves the flag alone counts as not having
    // handled the record and the operations object gets its turn.
    Processed = false;
    if (OnEvent) {
        OnEvent(Driver, MemRec, Command, Cursor, Processed);
        if (Processed)
            return;
    }
    // Command and Cursor reach only the event; the operations object works from Driver and MemRec
    // alone. Without an object here, Processed stays false and tells the caller that nothing was
    // read back.
    if (Operations) {
        Operations->GetBackUpdatedValues(Driver, MemRec);
        Processed = true;
    }
}

// The result is borrowed: Own stays with whoever holds it, so callers must not delete what they
// get.
template <typename Event>
TServerSpecOperationsVo* ServerSpecOperationsThrough(const Event& OnEvent, TServerSpecOperationsVo* Own,
                                                     TCustomSQLDataDriverVo* Driver, bool& Processed)
{
    Processed = false;
    TServerSpecOperationsVo* Operations = nullptr;
    if (OnEvent) {
        // A handler that sets Processed has the last word, even when it leaves Operations null. An
        // object it fills in without setting Processed is dropped, and Own is returned instead.
        OnEvent(Driver, Operations, Processed);
        if (Processed)
            return Operations;
    }
    Processed = Own != nullptr;
    return Own;
}

} // namespace

// --- TSQLDataDriverResolver ------------------------------------------------------------------------

int TSQLDataDriverResolver::ExecuteCommand(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command,
                                           TDataSet*& Cursor, bool& FreeOnEof, bool& Processed)
{
    Processed = false;
    // Without a handler the result is -1 and Processed stays false, so callers should look at
    // Processed before they read the number as a result.
    return OnExecuteCommand ? OnExecuteCommand(Driver, Command, Cursor, FreeOnEof, Processed) : -1;
}

void TSQLDataDriverResolver::GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                                  TCustomSQLCommandVo* Command, TDataSet* Cursor, bool& Processed)
{
    BackUpdatedValuesThrough(OnGetBackUpdatedValues, FServerSpecOperations, Driver, MemRec, Command, Cursor, Processed);
}

TServerSpecOperationsVo* TSQLDataDriverResolver::GetServerSpecOperations(TCustomSQLDataDriverVo* Driver,
                                                                         bool& Processed)
{
    return ServerSpecOperationsThrough(OnGetServerSpecOperations, FServerSpecOperations, Driver, Processed);
}

// Tries the event, then the resolver's own operations, then those set on the driver, then those
// the driver looks up. The event has no way to return false: once it sets Processed the record
// counts as written, so a handler reports failure by throwing.
bool TSQLDataDriverResolver::UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData,
                                          TMemoryRecordVo* MemRec, bool& Processed)
{
    Processed = false;
    if (OnUpdateRecord) {
        OnUpdateRecord(Driver, MemTableData, MemRec, Processed);
        if (Processed)
            return true;
    }
    // Set ahead of the calls below because one of them gives the final answer; from here on the
    // returned bool alone says whether the record was written.
    Processed = true;
    if (FServerSpecOperations)
        return FServerSpecOperations->UpdateRecord(Driver, MemTableData, MemRec);
    if (TServerSpecOperationsVo* Operations = Driver->ServerSpecOperations())
        return Operations->UpdateRecord(Driver, MemTableData, MemRec);
    // No operations of its own or the driver's: the connection's operations decide.
    return Driver->GetServerSpecOperations()->UpdateRecord(Driver, MemTableData, MemRec);
}

namespace {

// Built on the first call and kept until the program ends. Callers get a plain pointer to a static
// object and must never delete it.
TSQLDataDriverResolver* BuiltInResolver()
{
    static TSQLDataDriverResolver Resolver;
    return &Resolver;
}

// Returns a reference to the pointer itself, so the setter can assign through it. It starts at the
// built-in resolver, and the setter replaces null, so it is never null.
TSQLDataDriverResolver*& CurrentResolver()
{
    static TSQLDataDriverResolver* Current = BuiltInResolver();
    return Current;
}

} // namespace

TSQLDataDriverResolver* SQLDataDriverResolver()
{
    return CurrentResolver();
}

// Hands back the resolver that was active, so a caller can install its own for a while and then
// put the old one back. Neither is deleted here: an installed resolver must outlive its time as
// the current one.
TSQLDataDriverResolver* SetSQLDataDriverResolver(TSQLDataDriverResolver* Value)
{
    TSQLDataDriverResolver* Previous = CurrentResolver();
    CurrentResolver() = Value ? Value : BuiltInResolver();
    return Previous;
}

// --- TConnectionProviderVo -----------------------------------------------------------------------

TConnectionProviderVo::TConnectionProviderVo(QObject* AOwner) : TComponent(AOwner) { }

TConnectionProviderVo::~TConnectionProviderVo() = default;

// Asked of the operations object each time rather than stored, so the name and the object cannot
// drift apart; without an object it is empty.
QString TConnectionProviderVo::ServerType() const
{
    return FServerSpecOperations ? FServerSpecOperations->GetServerTypeName() : QString();
}

void TConnectionProviderVo::SetServerType(const QString& Value)
{
    if (Value.isEmpty()) {
        FServerSpecOperations.reset();
        return;
    }
    // Looked up before anything is released: an unknown name throws and leaves the present
    // operations object in place.
    const TServerSpecOperationsClassVo Class = FindServerSpecOperationsClass(Value);
    if (!Class)
        throw Exception(QStringLiteral("Server type w ith name \"") + Value + QStringLiteral("\" does not exist."));
    // The old object goes before the new one is created, so the two never exist side by side; if
    // creation throws, the provider is left with none.
    FServerSpecOperations.reset();
    FServerSpecOperations = Class();
}

int TConnectionProviderVo::ExecuteCommand(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command,
                                          TDataSet*& Cursor, bool& FreeOnEof, bool& Processed)
{
    Processed = false;
    // A handler replaces the default completely: its result is returned even if it leaves
    // Processed false, and DefaultExecuteCommand is not tried afterwards.
    if (OnExecuteCommand)
        return OnExecuteCommand(Driver, Command, Cursor, FreeOnEof, Processed);
    return DefaultExecuteCommand(Driver, Command, Cursor, FreeOnEof, Processed);
}

int TConnectionProviderVo::DefaultExecuteCommand(TCustomSQLDataDriverVo*, TCustomSQLCommandVo*, TDataSet*&, bool&,
                                                 bool& Processed)
{
    Processed = false;
    return -1;
}

// Same order as the resolver's method, except that the last resort is the driver's own
// DoUpdateRecord. Each path that returns leaves Processed true.
bool TConnectionProviderVo::UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData,
                                         TMemoryRecordVo* MemRec, bool& Processed)
{
    Processed = false;
    if (OnUpdateRecord) {
        OnUpdateRecord(Driver, MemTableData, MemRec, Processed);
        if (Processed)
            return true;
    }
    Processed = true;
    if (FServerSpecOperations)
        return FServerSpecOperations->UpdateRecord(Driver, MemTableData, MemRec);
    if (TServerSpecOperationsVo* Operations = Driver->ServerSpecOperations())
        return Operations->UpdateRecord(Driver, MemTableData, MemRec);
    return Driver->DoUpdateRecord(MemTableData, MemRec);
}

void TConnectionProviderVo::GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                                 TCustomSQLCommandVo* Command, TDataSet* Cursor, bool& Processed)
{
    BackUpdatedValuesThrough(OnGetBackUpdatedValues, FServerSpecOperations.get(), Driver, MemRec, Command, Cursor,
                             Processed);
}

TServerSpecOperationsVo* TConnectionProviderVo::GetServerSpecOperations(TCustomSQLDataDriverVo* Driver, bool& Processed)
{
    return ServerSpecOperationsThrough(OnGetServerSpecOperations, FServerSpecOperations.get(), Driver, Processed);
}

int TConnectionProviderVo::ExecuteSQL(const QString&, const TParams*)
{
    return -1;
}

// The base has no reader to offer. FillMemTableForSQL takes null as "nothing to load" and deletes
// any reader it does get, so a returned data set must be a heap object handed over to the caller.
TDataSet* TConnectionProviderVo::GetDataReaderForSQL(const QString&, const TParams*)
{
    return nullptr;
}

QStringList TConnectionProviderVo::GetTableFieldNames(const QString&)
{
    return {};
}

void TConnectionProviderVo::FillMemTableForSQL(const QString& SQLText, const TParams* Params,
                                               TMemTableDataVo* MemTableData)
{
    // Checked before the table is touched, so a missing reader leaves the old structure and
    // records as they were.
    std::unique_ptr<TDataSet> Reader(GetDataReaderForSQL(SQLText, Params));
    if (!Reader)
        return;
    MemTableData->DestroyTable();
    MemTableData->DataStruct()->BuildStructFromFields(Reader->Fields());
    TRecordsListVo* List = MemTableData->RecordsList();
    // Columns are matched by position, and the smaller count keeps both sides in range: 3
    // structure fields against 5 reader fields copy columns 0 to 2.
    const int Columns = qMin(MemTableData->DataStruct()->Count(), Reader->FieldCount());
    for (Reader->First(); !Reader->Eof(); Reader->Next()) {
        // Held here until the list has accepted it, so an exception while values are copied frees
        // the half-filled record.
        std::unique_ptr<TMemoryRecordVo> Rec(List->NewRecord());
        for (int i = 0; i < Columns; ++i)
            Rec->SetDataValue(i, dvvValueVo, Reader->Fields()->Fields(i)->Value());
        List->FetchRecord(Rec.get());
        Rec.release();
    }
}

// --- TCustomInlineConnectionVo ---------------------------------------------------------------------

TCustomInlineConnectionVo::TCustomInlineConnectionVo(TConnectionProviderVo* Provider)
    : TPersistent(Provider), FProvider(Provider)
{
}

bool TCustomInlineConnectionVo::Connected() const
{
    // During loading the answer is the value read from the stream, since the real connection has
    // not been opened yet.
    if (FProvider && FProvider->ComponentState().Contains(csLoading))
        return FStreamedConnected;
    return GetConnected();
}

void TCustomInlineConnectionVo::SetConnected(bool Value)
{
    // Connecting waits for Loaded, because other properties the connection depends on may still be
    // unread.
    if (FProvider && FProvider->ComponentState().Contains(csLoading)) {
        FStreamedConnected = Value;
        return;
    }
    DoSetConnected(Value);
}

void TCustomInlineConnectionVo::Loaded()
{
    if (FStreamedConnected) {
        // Cleared before connecting, so a failed attempt is not repeated by a later Loaded.
        // DoSetConnected is called directly because SetConnected would merely store the value
        // again if the provider were still marked as loading.
        FStreamedConnected = false;
        DoSetConnected(true);
    }
}

} // namespace vorlane
