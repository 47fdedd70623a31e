// The driver, its commands, the connection provider and its inline connection over the SQL
// components.
#include "drivers/ADODataDriverVo.h"

#include <QCoreApplication>
#include <utility>

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlConnectionString.h"
#include "platform/db/SqlQuery.h"

namespace vorlane {

namespace {

//! Copies the values, types and directions of same-named parameters.
void CopyParams(const TParams* From, TParams* To)
{
    // With either list missing nothing is copied, so a caller may pass null for a statement
    // without parameters.
    if (!From || !To)
        return;
    // The target's list drives the loop: a target parameter without a namesake in the source keeps
    // what it had, and extra source parameters are ignored.
    for (int i = 0; i < To->Count(); ++i)
        if (const TParam* Source = From->FindParam(To->Items(i)->Name()))
            To->Items(i)->Assign(Source);
}

// Answers an open read-only query. The unique_ptr owns it until the caller takes it over, so an
// exception from SetSQL or Open frees it.
std::unique_ptr<TSQLQuery> OpenQuery(TSQLConnection* Connection, const QString& Text, const TParams* Params,
                                     bool ParamCheck = true)
{
    auto Query = std::make_unique<TSQLQuery>();
    Query->SetReadOnly(true);
    Query->SetConnection(Connection);
    Query->SetParamCheck(ParamCheck);
    Query->SetSQL(Text);
    // Copying fills only parameters the query already has, so it must come after the SQL text is
    // set, and before Open so that the values take part in the run.
    CopyParams(Params, Query->Params());
    Query->Open();
    return Query;
}

// A command that is not a TBaseSQLCommandVo has no such switch and counts as having parameter
// checking on.
bool CommandParamCheck(const TCustomSQLCommandVo* Command)
{
    const auto* Parameterised = qobject_cast<const TBaseSQLCommandVo*>(Command);
    return !Parameterised || Parameterised->ParamCheck();
}

} // namespace

// The return value is a row count for an update query only. Stored procedures, tables and selects
// return -1, so -1 does not mean failure here; failures arrive as exceptions. Command is used
// without a null check.
int ExecuteSQLCommandOnConnection(TSQLConnection* Connection, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                                  bool& FreeOnEof)
{
    // Both outputs are reset before anything can throw, so a caller that catches an exception does
    // not see a stale cursor.
    Cursor = nullptr;
    FreeOnEof = false;
    if (!Connection)
        throw EDatabaseError(QStringLiteral("Missing Connection"));
    if (!Connection->Connected())
        Connection->Open();
    const auto* ADOCommand = qobject_cast<const TADOCommandVo*>(Command);
    // A TADOCommandVo brings its own limit and other command types fall back to the connection's.
    // The object lives until the function returns, so it spans whichever branch runs.
    const TSQLCommandTimeout Timeout(Connection,
                                     ADOCommand ? ADOCommand->CommandTimeout() : Connection->CommandTimeout());
    const QString Text = Command->GetFinalCommandText();
    TParams* Params = Command->GetParams();
    const bool ParamCheck = CommandParamCheck(Command);
    switch (Command->CommandType()) {
    case cthUpdateQuery: {
        // Execute fills this list, and it is handed to the command after the run, replacing what a
        // previous run returned.
        QList<QPair<QString, Variant>> Returned;
        const int Rows = Connection->Execute(Text, Params, ParamCheck, &Returned);
        Command->SetReturnedValues(std::move(Returned));
        return Rows;
    }
    case cthStoredProc: {
        // ExecuteProc is given a parameter list, not a pointer, so an empty list stands in when
        // the command has none.
        TParams None;
        Connection->ExecuteProc(Text.trimmed(), Params ? *Params : None);
        return -1;
    }
    // The command text is a table name here, not SQL. It is trimmed before quoting, so " Orders "
    // selects from the quoted form of "Orders", and no parameters are passed.
    case cthTable:
        Cursor = OpenQuery(Connection, QStringLiteral("SELECT * FROM ") + Connection->QuoteName(Text.trimmed()),
                           nullptr)
                     .release();
        FreeOnEof = true;
        return -1;
    case cthSelectQuery:
        // The query leaves its unique_ptr and now belongs to the caller, which FreeOnEof tells it
        // to free at the end of the data.
        Cursor = OpenQuery(Connection, Text, Params, ParamCheck).release();
        FreeOnEof = true;
        return -1;
    }
    return -1;
}

// =================================================================================================
// TADOCommandVo
// =================================================================================================

TADOCommandVo::TADOCommandVo(TCustomSQLDataDriverVo* DataDriver, TSQLCommandTypeVo DefaultCommandType)
    : TBaseSQLCommandVo(DataDriver, DefaultCommandType)
{
}

// Tries the provider, then the driver's own connection. A driver of another class has no such
// connection, so the base class runs the command.
int TADOCommandVo::Execute(TDataSet*& Cursor, bool& FreeOnEof)
{
    Cursor = nullptr;
    FreeOnEof = false;
    auto* Driver = qobject_cast<TADODataDriverVo*>(DataDriver());
    if (TConnectionProviderVo* Provider = DataDriver()->ConnectionProvider()) {
        bool Processed = false;
        const int Rows = Provider->ExecuteCommand(DataDriver(), this, Cursor, FreeOnEof, Processed);
        // Processed decides, not Rows: a select that ran correctly also returns -1, so the count
        // cannot show whether the provider took the command.
        if (Processed)
            return Rows;
    }
    if (!Driver)
        return TBaseSQLCommandVo::Execute(Cursor, FreeOnEof);
    // The connection may be null here when the driver has no component and no string; the function
    // called then throws "Missing Connection". A provider without a current connection throws the
    // same error earlier, from OpenedConnection.
    return ExecuteSQLCommandOnConnection(Driver->OpenedActiveConnection(), this, Cursor, FreeOnEof);
}

// =================================================================================================
// TADODataDriverVo
// =================================================================================================

TADODataDriverVo::TADODataDriverVo(QObject* AOwner)
    : TCustomSQLDataDriverVo(AOwner, [](TCustomSQLDataDriverVo* Driver, TSQLCommandTypeVo Type) {
          // The base class gets this factory for making its commands. SelectADOCommand casts to
          // TADOCommandVo without a check, so the factory must keep answering that type.
          return std::unique_ptr<TCustomSQLCommandVo>(new TADOCommandVo(Driver, Type));
      })
{
}

TADODataDriverVo::~TADODataDriverVo() = default;

// A non-null component displaces the provider. The connection string stays stored but
// ActiveConnection prefers the component, so the string takes effect again once the component is
// set to null. Ownership stays with the caller.
void TADODataDriverVo::SetADOConnection(TSQLConnection* Value)
{
    FADOConnection = Value;
    if (Value) {
        FConnectionProvider = nullptr;
        // Asks to be told when the component is destroyed, so that Notification can clear the
        // plain pointer.
        Value->FreeNotification(this);
    }
}

TConnectionProviderVo* TADODataDriverVo::ConnectionProvider() const
{
    return FConnectionProvider;
}

void TADODataDriverVo::SetConnectionProvider(TADOConnectionProviderVo* Value)
{
    FConnectionProvider = Value;
    if (Value) {
        FADOConnection = nullptr;
        // Also drops the driver's own connection. An empty string does not clear the provider in
        // SetConnectionString, so the value stored above survives this call.
        SetConnectionString(QString());
        Value->FreeNotification(this);
    }
}

void TADODataDriverVo::SetConnectionString(const QString& Value)
{
    // Assigning the same text leaves an open own connection untouched.
    if (Value == FConnectionString)
        return;
    FConnectionString = Value;
    // The old connection was built for the old text. The next call of OwnConnection makes a new
    // one, so no connecting happens in this setter.
    FOwnConnection.reset();
    if (!Value.isEmpty())
        FConnectionProvider = nullptr;
}

// Creates the connection on first need and keeps it for later calls. It is only configured here,
// not opened, and the result is null while the string is empty.
TSQLConnection* TADODataDriverVo::OwnConnection()
{
    if (!FOwnConnection && !FConnectionString.isEmpty()) {
        FOwnConnection = std::make_unique<TSQLConnection>();
        FOwnConnection->SetConnectionString(FConnectionString);
    }
    return FOwnConnection.get();
}

// The order of precedence is provider, component, own string. A provider that is set has the last
// word: if its current connection is null, the answer is null and the other two are not tried.
TSQLConnection* TADODataDriverVo::ActiveConnection() const
{
    if (FConnectionProvider)
        return FConnectionProvider->CurrentTimeConnection();
    if (FADOConnection)
        return FADOConnection;
    // Looking up the connection may create it, which is why this const method casts its constness
    // away.
    return const_cast<TADODataDriverVo*>(this)->OwnConnection();
}

// The block path needs a TSQLQuery reader, a request for all rows and no reading events. With a
// handler on OnReadRecord or OnAssignFieldValue, the base class must read instead, because this
// path does not call them.
int TADODataDriverVo::ReadData(TMemTableDataVo* MemTableData, int Count)
{
    auto* Query = qobject_cast<TSQLQuery*>(ReaderDataSet());
    if (ProviderEOF() || Count != -1 || !Query || OnReadRecord || OnAssignFieldValue)
        return TCustomSQLDataDriverVo::ReadData(MemTableData, Count);
    // Store column → result column, by exact name (-1: the column stays unassigned).
    const TMTDataStructVo* Struct = MemTableData->DataStruct();
    std::vector<int> Map(std::size_t(Struct->Count()), -1);
    // FieldNo counts from 1 and the row values from 0, hence the subtraction. With store columns
    // Id, Name, Total and a result of Name, Id, the map becomes {1, 0, -1}: Id takes value 1, Name
    // value 0 and Total is left unassigned.
    for (int i = 0; i < Struct->Count(); ++i)
        for (const TField* Field : *Query->Fields())
            if (Field->FieldKind() == fkData && Field->FieldName() == Struct->DataFields(i)->FieldName())
                Map[std::size_t(i)] = Field->FieldNo() - 1;
    TRecordsListVo* List = MemTableData->RecordsList();
    int Read = 0;
    Query->ReadRemainingRows([&](std::vector<Variant>& Values) {
        // The record is held by the unique_ptr until the list has accepted it, so an exception
        // while filling or fetching frees it. Releasing it before FetchRecord would lose that.
        std::unique_ptr<TMemoryRecordVo> Rec(List->NewRecord());
        for (std::size_t i = 0; i < Map.size(); ++i)
            if (Map[i] >= 0 && std::size_t(Map[i]) < Values.size())
                Rec->SetDataValue(int(i), dvvValueVo, Values[std::size_t(Map[i])]);
        List->FetchRecord(Rec.get());
        Rec.release();
        ++Read;
    });
    // The reader is exhausted, so a further call takes the base class path at once instead of
    // reading this query again.
    SetProviderEOF(true);
    return Read;
}

// A component counts only while it is connected, whereas a connection string or a provider is
// enough by itself. Nothing is opened to find out.
bool TADODataDriverVo::HasDataConnection() const
{
    return (FADOConnection && FADOConnection->Connected()) || !FConnectionString.isEmpty() || FConnectionProvider;
}

// With a provider this throws when there is no connection to open. Without one it answers null
// instead, so callers on that path must check the result.
TSQLConnection* TADODataDriverVo::OpenedActiveConnection()
{
    if (FConnectionProvider)
        return FConnectionProvider->OpenedConnection();
    TSQLConnection* Connection = ActiveConnection();
    if (Connection && !Connection->Connected())
        Connection->Open();
    return Connection;
}

const TSQLDialect* TADODataDriverVo::ConnectionDialect()
{
    // Tested first because OpenedActiveConnection would throw for a provider that has no current
    // connection, and here that is a normal state.
    if (FConnectionProvider && !FConnectionProvider->CurrentTimeConnection())
        return nullptr; // the provider's hooks run the commands
    TSQLConnection* Connection = OpenedActiveConnection();
    return Connection ? &Connection->Dialect() : nullptr;
}

bool TADODataDriverVo::SupportsReturning()
{
    // Without a connection to ask, the answer is no; otherwise the question may open the
    // connection.
    if (FConnectionProvider && !FConnectionProvider->CurrentTimeConnection())
        return false;
    TSQLConnection* Connection = OpenedActiveConnection();
    return Connection && Connection->SupportsReturning();
}

QString TADODataDriverVo::QuoteStringLiteral(const QString& Value)
{
    // The literal is written for the session the statement will run on, in its mode now.
    if (FConnectionProvider && !FConnectionProvider->CurrentTimeConnection())
        return TCustomSQLDataDriverVo::QuoteStringLiteral(Value);
    TSQLConnection* Connection = OpenedActiveConnection();
    return Connection ? Connection->QuoteString(Value) : TCustomSQLDataDriverVo::QuoteStringLiteral(Value);
}

QStringList TADODataDriverVo::GetTableFieldNames(const QString& TableName)
{
    // No test for a missing current connection here: the provider's own method then throws
    // "Missing Connection" and does not answer an empty list.
    if (FConnectionProvider)
        return FConnectionProvider->GetTableFieldNames(TableName);
    TSQLConnection* Connection = OpenedActiveConnection();
    return Connection ? Connection->GetFieldNames(TableName) : QStringList();
}

void TADODataDriverVo::Notification(TComponent* AComponent, TOperation Operation)
{
    // The base class is told about every operation; the code below acts on removals only and
    // clears whichever pointer referred to the departing component.
    TCustomSQLDataDriverVo::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FADOConnection)
        FADOConnection = nullptr;
    if (AComponent == FConnectionProvider)
        FConnectionProvider = nullptr;
}

// --- Transactions of ApplyUpdates ------------------------------------------------------------------

void TADODataDriverVo::BeginApplyUpdates()
{
    // Starts from a clean state: both pointers stay null on the early returns below, and that is
    // what tells the other three transaction methods to do nothing.
    FApplyConnection = nullptr;
    FUsedConnection = nullptr;
    if (FConnectionProvider && !FConnectionProvider->CurrentTimeConnection())
        return;
    TSQLConnection* Connection = OpenedActiveConnection();
    if (!Connection)
        return;
    // One session for the whole apply: a key query after an insert must meet the insert's.
    Connection->BeginUse();
    // Recorded only after BeginUse succeeded, so EndApplyUpdates calls EndUse only for a use that
    // was really begun.
    FUsedConnection = Connection;
    // The connection is still held for the whole apply, but with FApplyConnection null no
    // transaction or savepoint is started for the records.
    if (!FApplyUpdatesInTransaction)
        return;
    try {
        Connection->BeginTrans();
    } catch (...) {
        // A failed start gives the use back here and forgets the connection, so a later
        // EndApplyUpdates cannot end the same use twice.
        FUsedConnection = nullptr;
        Connection->EndUse();
        throw;
    }
    FApplyConnection = Connection;
}

// Commits whatever the records left standing. There is no rollback here, because a record that
// failed was already undone by EndRecordUpdate.
void TADODataDriverVo::EndApplyUpdates()
{
    // Both members are emptied before the commit, so an exception leaves no connection behind for
    // the next apply. The QPointer turns null if the connection is destroyed meanwhile, and EndUse
    // is then skipped.
    TSQLConnection* Connection = FApplyConnection;
    FApplyConnection = nullptr;
    const QPointer<TSQLConnection> Used = std::exchange(FUsedConnection, nullptr);
    try {
        // The transaction may already be gone, for instance after a lost connection, and then
        // there is nothing to commit.
        if (Connection && Connection->Connected() && Connection->InTransaction())
            Connection->CommitTrans();
    } catch (...) {
        if (Used)
            Used->EndUse();
        throw;
    }
    if (Used)
        Used->EndUse();
}

// Nests inside the transaction of the apply: that one is level 1, so this call brings the level to
// 2.
void TADODataDriverVo::BeginRecordUpdate()
{
    if (FApplyConnection)
        FApplyConnection->BeginTrans();
}

void TADODataDriverVo::EndRecordUpdate(bool Written)
{
    // Below level 2 the record's own level is no longer open. Committing or rolling back then
    // would hit the transaction of the whole apply, and with it the records written before.
    if (!FApplyConnection || !FApplyConnection->Connected() || FApplyConnection->TransactionLevel() < 2)
        return;
    if (Written)
        FApplyConnection->CommitTrans();
    else
        FApplyConnection->RollbackTrans();
}

// =================================================================================================
// TADOInlineConnectionVo
// =================================================================================================

TADOInlineConnectionVo::TADOInlineConnectionVo(TADOConnectionProviderVo* Provider)
    : TCustomInlineConnectionVo(Provider), FConnection(std::make_unique<TSQLConnection>())
{
    FConnection->SetLoginPrompt(false);
    FConnection->SetCursorLocation(clUseClient);
    // This runs while the provider is still being constructed. It is fine because PassEvents only
    // stores the provider's address; the events themselves are read when they fire.
    PassEvents(true);
}

TADOInlineConnectionVo::~TADOInlineConnectionVo()
{
    // The handlers capture this object and the provider, so they are removed before the owned
    // connection is destroyed and cannot be called from its teardown.
    PassEvents(false);
}

namespace {

//! A handler of Connection's event that calls the provider's event of the same kind, when set.
template <typename TEvent, typename... TArgs>
std::function<void(TArgs...)> Forward(TADOConnectionProviderVo* Provider, TEvent TADOConnectionProviderVo::*Event)
{
    // The provider's event is looked up at each call, so a handler assigned or cleared later takes
    // effect without attaching again. Reference arguments stay references, which lets an
    // OnWillConnect handler change the strings it is given.
    return [Provider, Event](TArgs... Args) {
        if (Provider->*Event)
            (Provider->*Event)(std::forward<TArgs>(Args)...);
    };
}

} // namespace

void TADOInlineConnectionVo::PassEvents(bool Attach)
{
    TSQLConnection& C = *FConnection;
    TADOConnectionProviderVo* P = ADOProvider();
    if (!Attach || !P) {
        C.BeforeConnect = C.AfterConnect = C.OnDisconnect = nullptr;
        C.OnInfoMessage = nullptr;
        C.OnBeginTransComplete = C.OnCommitTransComplete = C.OnRollbackTransComplete = nullptr;
        C.OnConnectComplete = nullptr;
        C.OnWillConnect = nullptr;
        C.OnExecuteComplete = nullptr;
        C.OnWillExecute = nullptr;
        return;
    }
    using P_t = TADOConnectionProviderVo;
    // These two go through this object, which prepares the connection string and opens waiting
    // datasets before calling the provider's events.
    C.BeforeConnect = [this](TSQLConnection* Connection) { BeforeConnect(Connection); };
    C.AfterConnect = [this](TSQLConnection* Connection) { AfterConnect(Connection); };
    // The provider's event takes the provider as an extra first argument, so Forward does not fit
    // here.
    C.OnDisconnect = [P](TSQLConnection* Connection) {
        if (P->OnInlineConnectionDisconnect)
            P->OnInlineConnectionDisconnect(P, Connection);
    };
    C.OnInfoMessage = Forward<TSQLInfoMessageEvent, TSQLConnection*, const QString&>(
        P, &P_t::OnInlineConnectionInfoMessage);
    C.OnBeginTransComplete = Forward<TSQLTransactionEvent, TSQLConnection*, int>(
        P, &P_t::OnInlineConnectionBeginTransComplete);
    C.OnCommitTransComplete = Forward<TSQLTransactionEvent, TSQLConnection*, int>(
        P, &P_t::OnInlineConnectionCommitTransComplete);
    C.OnRollbackTransComplete = Forward<TSQLTransactionEvent, TSQLConnection*, int>(
        P, &P_t::OnInlineConnectionRollbackTransComplete);
    C.OnConnectComplete = Forward<TSQLConnectCompleteEvent, TSQLConnection*, const EDatabaseError*>(
        P, &P_t::OnInlineConnectionConnectComplete);
    C.OnWillConnect = Forward<TSQLWillConnectEvent, TSQLConnection*, QString&, QString&, QString&, bool&>(
        P, &P_t::OnInlineConnectionWillConnect);
    C.OnExecuteComplete =
        Forward<TSQLExecuteCompleteEvent, TSQLConnection*, const QString&, int, const EDatabaseError*>(
            P, &P_t::OnInlineConnectionExecuteComplete);
    C.OnWillExecute = Forward<TSQLWillExecuteEvent, TSQLConnection*, const QString&>(
        P, &P_t::OnInlineConnectionWillExecute);
}

TXactAttributes TADOInlineConnectionVo::Attributes() const
{
    return FConnection->Attributes();
}

void TADOInlineConnectionVo::SetAttributes(TXactAttributes Value)
{
    FConnection->SetAttributes(Value);
}

int TADOInlineConnectionVo::CommandTimeout() const
{
    return FConnection->CommandTimeout();
}

void TADOInlineConnectionVo::SetCommandTimeout(int Value)
{
    FConnection->SetCommandTimeout(Value);
}

TConnectOption TADOInlineConnectionVo::ConnectOptions() const
{
    return FConnection->ConnectOptions();
}

void TADOInlineConnectionVo::SetConnectOptions(TConnectOption Value)
{
    FConnection->SetConnectOptions(Value);
}

TCursorLocation TADOInlineConnectionVo::CursorLocation() const
{
    return FConnection->CursorLocation();
}

void TADOInlineConnectionVo::SetCursorLocation(TCursorLocation Value)
{
    FConnection->SetCursorLocation(Value);
}

TIsolationLevel TADOInlineConnectionVo::IsolationLevel() const
{
    return FConnection->IsolationLevel();
}

void TADOInlineConnectionVo::SetIsolationLevel(TIsolationLevel Value)
{
    FConnection->SetIsolationLevel(Value);
}

bool TADOInlineConnectionVo::KeepConnection() const
{
    return FConnection->KeepConnection();
}

void TADOInlineConnectionVo::SetKeepConnection(bool Value)
{
    FConnection->SetKeepConnection(Value);
}

TConnectMode TADOInlineConnectionVo::Mode() const
{
    return FConnection->Mode();
}

void TADOInlineConnectionVo::SetMode(TConnectMode Value)
{
    FConnection->SetMode(Value);
}

TADOConnectionProviderVo* TADOInlineConnectionVo::ADOProvider() const
{
    // The constructor accepts only a TADOConnectionProviderVo, which is what makes the unchecked
    // cast valid.
    return static_cast<TADOConnectionProviderVo*>(Provider());
}

void TADOInlineConnectionVo::SetConnectionString(const QString& Value)
{
    if (Value == FConnectionString)
        return;
    // The session belongs to the old text, so it is closed before the new one is stored.
    // FConnectionString keeps the text as written; BeforeConnect gives only the connection the
    // expanded form.
    FConnection->Close();
    FConnectionString = Value;
    FConnection->SetConnectionString(Value);
}

bool TADOInlineConnectionVo::UseAtRunTime() const
{
    if (FUseAtRunTimeSet)
        return FUseAtRunTime;
    // Worked out at each call until a value is set: a string with no provider Connection gives
    // true, and assigning a Connection later turns it to false. Setting either value explicitly
    // ends this.
    return !ADOProvider()->Connection() && !FConnectionString.isEmpty();
}

void TADOInlineConnectionVo::SetUseAtRunTime(bool Value)
{
    FUseAtRunTime = Value;
    FUseAtRunTimeSet = true;
}

bool TADOInlineConnectionVo::UseAtDesignTime() const
{
    // Unlike UseAtRunTime, the default ignores whether the provider has a Connection of its own.
    return FUseAtDesignTimeSet ? FUseAtDesignTime : !FConnectionString.isEmpty();
}

void TADOInlineConnectionVo::SetUseAtDesignTime(bool Value)
{
    FUseAtDesignTime = Value;
    FUseAtDesignTimeSet = true;
}

int TADOInlineConnectionVo::ConnectionTimeout() const
{
    return FConnection->ConnectionTimeout();
}

void TADOInlineConnectionVo::SetConnectionTimeout(int Value)
{
    FConnection->SetConnectionTimeout(Value);
}

bool TADOInlineConnectionVo::LoginPrompt() const
{
    return FConnection->LoginPrompt();
}

void TADOInlineConnectionVo::SetLoginPrompt(bool Value)
{
    FConnection->SetLoginPrompt(Value);
}

QString TADOInlineConnectionVo::ProviderName() const
{
    // A malformed string reads as an empty name, so reading the property does not throw; the
    // setter lets the parse error through.
    try {
        return TSQLConnectionString(FConnectionString).Value(QStringLiteral("Provider"));
    } catch (const EDatabaseError&) {
        return QString();
    }
}

void TADOInlineConnectionVo::SetProviderName(const QString& Value)
{
    TSQLConnectionString Parsed(FConnectionString);
    Parsed.SetValue(QStringLiteral("Provider"), Value);
    // Goes through the normal setter, so a changed name closes the connection.
    SetConnectionString(Parsed.Text());
}

void TADOInlineConnectionVo::AddWaitingDataSet(TDataSet* DataSet)
{
    if (!DataSet)
        return;
    // A dataset already in the list keeps its place and is not added again, so it is opened once
    // per connect.
    for (const QPointer<TDataSet>& Waiting : FWaitingDataSets)
        if (Waiting == DataSet)
            return;
    FWaitingDataSets.append(DataSet);
}

bool TADOInlineConnectionVo::GetConnected() const
{
    return FConnection->Connected();
}

void TADOInlineConnectionVo::DoSetConnected(bool Value)
{
    FConnection->SetConnected(Value);
}

void TADOInlineConnectionVo::BeforeConnect(TSQLConnection* Connection)
{
    TADOConnectionProviderVo* Owner = ADOProvider();
    // Each connect starts again from the stored text, so the macro is expanded with the path of
    // that moment and not from an earlier result.
    QString Text = Owner->UnmacrosConnectionString(FConnectionString);
    // The default applies only if none of the three names has a value. With "Sales" as default,
    // "Server=x" gains Database=Sales, while "Server=x;Database=Main" keeps Main.
    if (!FDefaultDatabase.isEmpty()) {
        try {
            TSQLConnectionString Parsed(Text);
            if (Parsed
                    .Value(QStringList{QStringLiteral("Initial Catalog"), QStringLiteral("Database"),
                                       QStringLiteral("dbname")})
                    .isEmpty())
                Parsed.SetValue(QStringLiteral("Database"), FDefaultDatabase);
            Text = Parsed.Text();
        } catch (const EDatabaseError&) {
            // A malformed string is reported by the connection itself.
        }
    }
    Connection->SetConnectionString(Text);
    // Called after the prepared text is set, so a string set by the handler is the one that
    // counts.
    if (Owner->InlineConnectionBeforeConnect)
        Owner->InlineConnectionBeforeConnect(Owner, Connection);
}

void TADOInlineConnectionVo::AfterConnect(TSQLConnection* Connection)
{
    // The list is emptied before the first Open, so a dataset that registers while others are
    // opening goes to a fresh list and does not disturb this loop. Datasets destroyed while
    // waiting are null and skipped.
    const QList<QPointer<TDataSet>> Waiting = std::exchange(FWaitingDataSets, {});
    for (const QPointer<TDataSet>& DataSet : Waiting)
        if (DataSet)
            DataSet->Open();
    // The program's handler comes last and so finds the waiting datasets already opened.
    TADOConnectionProviderVo* Owner = ADOProvider();
    if (Owner->InlineConnectionAfterConnect)
        Owner->InlineConnectionAfterConnect(Owner, Connection);
}

// =================================================================================================
// TADOConnectionProviderVo
// =================================================================================================

TADOConnectionProviderVo::TADOConnectionProviderVo(QObject* AOwner)
    : TConnectionProviderVo(AOwner), FInlineConnection(std::make_unique<TADOInlineConnectionVo>(this))
{
}

TADOConnectionProviderVo::~TADOConnectionProviderVo() = default;

void TADOConnectionProviderVo::SetConnection(TSQLConnection* Value)
{
    FConnection = Value;
    if (Value)
        Value->FreeNotification(this);
}

QString TADOConnectionProviderVo::Path() const
{
    return QCoreApplication::applicationDirPath();
}

bool TADOConnectionProviderVo::InlineConnectionUsed() const
{
    return ComponentState().Contains(csDesigning) ? FInlineConnection->UseAtDesignTime()
                                                  : FInlineConnection->UseAtRunTime();
}

TSQLConnection* TADOConnectionProviderVo::CurrentTimeConnection() const
{
    // May be null: when the inline connection is not in use, the answer is whatever Connection
    // holds.
    return InlineConnectionUsed() ? FInlineConnection->Connection() : FConnection;
}

QString TADOConnectionProviderVo::UnmacrosConnectionString(const QString& Text) const
{
    // Text without the macro is returned exactly as given, without a round trip through the
    // parser.
    if (!Text.contains(QString::fromLatin1(ProjectPathMacro)))
        return Text;
    try {
        TSQLConnectionString Parsed(Text);
        Parsed.ExpandProjectPathMacro(Path());
        return Parsed.Text();
    } catch (const EDatabaseError&) {
        return Text; // the connection reports the malformed string when it opens
    }
}

TSQLConnection* TADOConnectionProviderVo::OpenedConnection()
{
    TSQLConnection* Connection = CurrentTimeConnection();
    if (!Connection)
        throw EDatabaseError(QStringLiteral("Missing Connection"));
    if (!Connection->Connected()) {
        // The inline connection is opened through its own object and not directly, so the base
        // class's handling of Open takes part.
        if (InlineConnectionUsed())
            FInlineConnection->Open();
        else
            Connection->Open();
    }
    return Connection;
}

int TADOConnectionProviderVo::DefaultExecuteCommand(TCustomSQLDataDriverVo*, TCustomSQLCommandVo* Command,
                                                    TDataSet*& Cursor, bool& FreeOnEof, bool& Processed)
{
    // False tells the caller that no connection was there to run the command; the -1 alone would
    // not, as a select returns it too.
    Processed = false;
    if (!CurrentTimeConnection())
        return -1;
    Processed = true;
    return ExecuteSQLCommandOnConnection(OpenedConnection(), Command, Cursor, FreeOnEof);
}

int TADOConnectionProviderVo::ExecuteSQL(const QString& SQLText, const TParams* Params)
{
    return OpenedConnection()->Execute(SQLText, Params);
}

TDataSet* TADOConnectionProviderVo::GetDataReaderForSQL(const QString& SQLText, const TParams* Params)
{
    // The open query passes to the caller, who must free it.
    return OpenQuery(OpenedConnection(), SQLText, Params).release();
}

QList<Variant>
TADOConnectionProviderVo::ExecuteSQLGetRecordAsVarArray(const QString& SQLText,
                                                        const QList<QPair<QString, Variant>>& ParamValues)
{
    TParams Params;
    for (const auto& Pair : ParamValues) {
        TParam* Param = Params.CreateParam(ftUnknown, Pair.first, ptInput);
        Param->SetValue(Pair.second);
        // A value that leaves the type undetermined, such as a null, is sent as a wide string so
        // that the parameter has a definite type.
        if (Param->DataType() == ftUnknown)
            Param->SetDataType(ftWideString);
    }
    // The reader is freed on every return, so the values are collected before the method ends.
    // Only the record the query stands on after opening is read.
    std::unique_ptr<TDataSet> Reader(OpenQuery(OpenedConnection(), SQLText, &Params));
    QList<Variant> Values;
    if (Reader->IsEmpty())
        return Values;
    for (TField* Field : *Reader->Fields())
        Values << Field->Value();
    return Values;
}

bool TADOConnectionProviderVo::ConnectionIsPostponed() const
{
    // A connection that closes when idle is made by whoever needs it, never waited for.
    return InlineConnectionUsed() && !FInlineConnection->Connected() && FInlineConnection->KeepConnection();
}

void TADOConnectionProviderVo::AddPostponedActivationDataSet(TDataSet* DataSet)
{
    // Joins the queue that AfterConnect empties once the inline connection is made.
    FInlineConnection->AddWaitingDataSet(DataSet);
}

QStringList TADOConnectionProviderVo::GetTableFieldNames(const QString& TableName)
{
    return OpenedConnection()->GetFieldNames(TableName);
}

void TADOConnectionProviderVo::Loaded()
{
    TConnectionProviderVo::Loaded();
    // The inline connection is held as a plain member of the provider, so the end of loading is
    // passed on to it here, after the base class has finished its own part.
    FInlineConnection->Loaded();
}

void TADOConnectionProviderVo::Notification(TComponent* AComponent, TOperation Operation)
{
    TConnectionProviderVo::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FConnection)
        FConnection = nullptr;
}

} // namespace vorlane
