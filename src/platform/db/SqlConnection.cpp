// TSQLConnection: connecting, transactions, the single path every statement runs through, and
// the cache of statements prepared for reuse.
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <unordered_map>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/db/DataSet.h"
#include "platform/db/SqlConnectionString.h"
#include "platform/db/SqlError.h"
#include "platform/db/SqlStatement.h"

namespace vorlane {

namespace {

QString NextQtConnectionName()
{
    // Qt registers connections by name for the whole process, so each object needs its own name.
    // The atomic counter keeps names distinct even across threads; the first is "vorlane.sql.1".
    static std::atomic<quint64> counter{0};
    return QStringLiteral("vorlane.sql.%1").arg(++counter);
}

void BindAndExec(QSqlQuery& Query, const QVariantList& Values)
{
    // Values are bound by position from 0, matching the order of the "?" marks. A reused statement
    // gets every value bound anew before it runs.
    for (int i = 0; i < Values.size(); ++i)
        Query.bindValue(i, Values[i]);
    if (!Query.exec())
        RaiseSqlError(Query.lastError());
}

void Exec(QSqlQuery& Query, const QString& Text, const QVariantList& Values)
{
    // Servers prepare only data statements; text without parameters (DDL, SET, SAVEPOINT) runs
    // as it is. With parameters, values are bound to the prepared statement.
    if (Values.isEmpty()) {
        if (!Query.exec(Text))
            RaiseSqlError(Query.lastError());
        return;
    }
    if (!Query.prepare(Text))
        RaiseSqlError(Query.lastError());
    BindAndExec(Query, Values);
}

//! Statements after which a kept prepared statement may name other tables or columns.
bool MayChangeSchema(const QString& Text)
{
    const QString text = Text.trimmed();
    // Nine characters are enough: the longest word in the list has eight letters, and the ninth
    // shows that a word such as "TRUNCATED" is a different one.
    const qsizetype end = std::min<qsizetype>(text.size(), 9);
    qsizetype n = 0;
    while (n < end && text[n].isLetter())
        ++n;
    const QString word = text.left(n).toUpper();
    static const char* const words[] = {"CREATE", "ALTER", "DROP", "RENAME", "TRUNCATE", "USE", "SET"};
    for (const char* w : words)
        if (word == QLatin1String(w))
            return true;
    return false;
}

} // namespace

// ---- TPreparedCache ---------------------------------------------------------------------------

//! Prepared statements by text, the least recently used one dropped when full, and the queries
//! whose rows may still be unread (finished before the connection writes).
class TSQLConnection::TPreparedCache
{
public:
    static constexpr size_t Capacity = 64;

    // A hit also renews the entry's LastUse, which is what protects statements in regular use from
    // DropOldest.
    QSqlQuery* Find(const QString& Text)
    {
        const auto it = FEntries.find(Text);
        if (it == FEntries.end())
            return nullptr;
        it->second.LastUse = ++FClock;
        return it->second.Query.get();
    }
    // Expects a text that Find has just missed. Replacing an existing entry would destroy a query
    // that FOpen may still point to.
    QSqlQuery& Add(const QString& Text, QSqlQuery&& Query)
    {
        // Room is made before the insertion, so the entry being added cannot be the one dropped
        // and the count stays within Capacity.
        if (FEntries.size() >= Capacity)
            DropOldest();
        TEntry& entry = FEntries[Text];
        entry.Query = std::make_unique<QSqlQuery>(std::move(Query));
        entry.LastUse = ++FClock;
        return *entry.Query;
    }
    //! The slot for statements that run unprepared.
    QSqlQuery& Scratch(QSqlQuery&& Query)
    {
        // The old query leaves FOpen before it is destroyed; otherwise FinishOpen would call
        // through a dangling pointer. The returned reference holds until the next statement
        // without values replaces it or the cache is cleared.
        Forget(FScratch.get());
        FScratch = std::make_unique<QSqlQuery>(std::move(Query));
        return *FScratch;
    }
    void NoteResult(QSqlQuery& Query)
    {
        // Statements without a result set have nothing to finish, and a cached query that runs
        // repeatedly is listed once.
        if (Query.isSelect() && !FOpen.contains(&Query))
            FOpen.append(&Query);
    }
    void FinishOpen()
    {
        for (QSqlQuery* query : FOpen)
            query->finish();
        FOpen.clear();
    }
    void Clear()
    {
        // FOpen holds plain pointers into the entries and the scratch slot, so it is emptied
        // before their owners are.
        FOpen.clear();
        FEntries.clear();
        FScratch.reset();
    }
    int Count() const { return int(FEntries.size()); }

private:
    struct TEntry
    {
        std::unique_ptr<QSqlQuery> Query;
        quint64 LastUse = 0;
    };

    void Forget(QSqlQuery* Query) { FOpen.removeAll(Query); }
    void DropOldest()
    {
        // LastUse comes from a counter that grows with each use, so the smallest one marks the
        // entry unused for longest. The scan needs at least one entry, which Add guarantees by
        // calling it just when the cache is full.
        auto oldest = FEntries.begin();
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
            if (it->second.LastUse < oldest->second.LastUse)
                oldest = it;
        Forget(oldest->second.Query.get());
        FEntries.erase(oldest);
    }

    std::unordered_map<QString, TEntry> FEntries;
    std::unique_ptr<QSqlQuery> FScratch;
    QList<QSqlQuery*> FOpen;
    quint64 FClock = 0;
};

// ---- TSQLConnection ---------------------------------------------------------------------------

TSQLConnection::TSQLConnection(QObject* AOwner)
    : TComponent(AOwner), FQtConnectionName(NextQtConnectionName()), FPrepared(std::make_unique<TPreparedCache>())
{
}

TSQLConnection::~TSQLConnection()
{
    // The datasets close while this object is still whole; their links go with TComponent.
    CloseDataSets();
    // DoDisconnect is called instead of Close, so the disconnect events do not fire during
    // destruction.
    DoDisconnect();
}

// ---- Connection string ------------------------------------------------------------------------

void TSQLConnection::SetConnectionString(const QString& Value)
{
    if (Value == FConnectionString)
        return;
    // An open connection is closed under its old settings and is not reopened; that is left to the
    // caller.
    if (FConnected)
        Close();
    FConnectionString = Value;
}

QString TSQLConnection::ProjectPath() const
{
    return FProjectPath.isEmpty() ? QCoreApplication::applicationDirPath() : FProjectPath;
}

// ---- Connecting -------------------------------------------------------------------------------

void TSQLConnection::SetConnected(bool Value)
{
    if (ComponentState().Contains(csLoading)) {
        // While the component is being loaded, the connection string may not have been set yet, so
        // the wish to connect is kept until Loaded.
        FStreamedConnected = Value;
        return;
    }
    if (Value)
        Open();
    else
        Close();
}

void TSQLConnection::Loaded()
{
    TComponent::Loaded();
    if (FStreamedConnected) {
        // The flag is reset before opening, so a failed attempt is not repeated by a later Loaded.
        FStreamedConnected = false;
        Open();
    }
}

void TSQLConnection::Open()
{
    if (FConnected)
        return;
    // The event runs before DoConnect reads the connection string, so a handler can still change
    // it. If connecting raises, AfterConnect is not called.
    if (BeforeConnect)
        BeforeConnect(this);
    DoConnect();
    if (AfterConnect)
        AfterConnect(this);
}

void TSQLConnection::DoConnect()
{
    TSQLConnectionSettings settings = ResolveConnectionString(FConnectionString, ProjectPath(), FConnectionTimeout);
    // The handler receives the resolved user name and password and may replace them before they
    // reach the driver.
    if (FLoginPrompt && OnLogin)
        OnLogin(this, settings.UserName, settings.Password);
    // Checked up front because a driver such as SQLite would otherwise create an empty database
    // under a mistyped name.
    if (settings.FileMustExist && !QFileInfo(settings.DatabaseName).isFile())
        throw EDatabaseError(Format(QStringLiteral("Could not find file '%s'."), settings.DatabaseName));
    if (!QSqlDatabase::isDriverAvailable(settings.DriverName))
        throw EDatabaseError(Format(QStringLiteral("The Qt SQL driver '%s' is not available"), settings.DriverName));
    const TSQLDialect& dialect = TSQLDialect::ForDriver(settings.DriverName);
    // The error is kept outside the block because the QSqlDatabase handle inside must be gone
    // before removeDatabase is called; Qt expects no handle to be left at that point.
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.DriverName, FQtConnectionName);
        db.setDatabaseName(settings.DatabaseName);
        db.setHostName(settings.HostName);
        // Without a positive port, the driver's own default applies.
        if (settings.Port > 0)
            db.setPort(settings.Port);
        db.setUserName(settings.UserName);
        db.setPassword(settings.Password);
        db.setConnectOptions(settings.ConnectOptions);
        if (!db.open())
            error = db.lastError();
    }
    if (error.isValid()) {
        QSqlDatabase::removeDatabase(FQtConnectionName);
        RaiseSqlError(error);
    }
    const TSQLDialect* session = nullptr;
    try {
        session = &dialect.ForSession(QSqlDatabase::database(FQtConnectionName, false));
    } catch (...) {
        // The connection is already open here, so it is closed and unregistered before the
        // exception goes on. The false argument keeps Qt from opening it while looking it up.
        QSqlDatabase::database(FQtConnectionName, false).close();
        QSqlDatabase::removeDatabase(FQtConnectionName);
        throw;
    }
    // The state changes after every step that can fail, so a failed attempt leaves the object
    // disconnected. Just the address of the dialect is kept, so the dialect must outlive the
    // connection.
    FDialect = session;
    FDriverName = settings.DriverName;
    FConnected = true;
}

void TSQLConnection::Close()
{
    if (!FConnected)
        return;
    if (BeforeDisconnect)
        BeforeDisconnect(this);
    // Datasets close while the connection still works, before DoDisconnect destroys the queries
    // and the database handle.
    CloseDataSets();
    DoDisconnect();
    if (AfterDisconnect)
        AfterDisconnect(this);
}

void TSQLConnection::DoDisconnect()
{
    if (!FConnected)
        return;
    FPendingReaders.clear();
    // Queries have to be destroyed before their database connection is closed and removed.
    FPrepared->Clear();
    {
        QSqlDatabase db = QSqlDatabase::database(FQtConnectionName, false);
        // An unfinished transaction is not committed by closing.
        if (FTransactionLevel > 0)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(FQtConnectionName);
    FTransactionLevel = 0;
    FConnected = false;
    FDialect = nullptr;
    FDriverName.clear();
}

void TSQLConnection::CloseDataSets()
{
    // A copy is walked because a dataset that detaches itself while closing changes FDataSets.
    const QList<TDataSet*> dataSets = FDataSets;
    for (TDataSet* dataSet : dataSets)
        dataSet->Close();
}

void TSQLConnection::CheckConnected() const
{
    if (!FConnected)
        throw EDatabaseError(QStringLiteral("Connection is not open"));
}

const TSQLDialect& TSQLConnection::Dialect() const
{
    CheckConnected();
    return *FDialect;
}

QSqlDatabase TSQLConnection::Database() const
{
    CheckConnected();
    return QSqlDatabase::database(FQtConnectionName, false);
}

// ---- Transactions -----------------------------------------------------------------------------

QString TSQLConnection::SavepointName(int Level) const
{
    return QStringLiteral("vorlane_savepoint_%1").arg(Level);
}

int TSQLConnection::BeginTrans()
{
    CheckConnected();
    FinishPendingReads();
    // The first level is a real transaction and deeper ones are savepoints. The first call returns
    // 1; the second sets vorlane_savepoint_1 and returns 2. The level rises after success, so a
    // failure leaves it unchanged.
    if (FTransactionLevel == 0) {
        QSqlDatabase db = Database();
        if (!db.transaction())
            RaiseSqlError(db.lastError());
    } else {
        Run(QStringLiteral("SAVEPOINT ") + SavepointName(FTransactionLevel), {}, true);
    }
    return ++FTransactionLevel;
}

void TSQLConnection::CommitTrans()
{
    EndTransaction(true);
}

void TSQLConnection::RollbackTrans()
{
    EndTransaction(false);
}

void TSQLConnection::EndTransaction(bool Commit)
{
    CheckConnected();
    if (FTransactionLevel == 0)
        throw EDatabaseError(QStringLiteral("No transaction is active"));
    // The outermost commit or rollback goes straight to the driver and not through Run, so pending
    // reads must be finished here.
    FinishPendingReads();
    if (FTransactionLevel == 1) {
        QSqlDatabase db = Database();
        if (!(Commit ? db.commit() : db.rollback()))
            RaiseSqlError(db.lastError());
    } else {
        // Undoes the numbering of BeginTrans: at level 2 the savepoint to end is number 1.
        const QString savepoint = SavepointName(FTransactionLevel - 1);
        // Rolling back to a savepoint leaves the savepoint itself in place, so the release below
        // is needed for a rollback as well as for a commit.
        if (!Commit)
            Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint, {}, true);
        Run(QStringLiteral("RELEASE SAVEPOINT ") + savepoint, {}, true);
    }
    --FTransactionLevel;
}

// ---- Statements -------------------------------------------------------------------------------

QSqlQuery TSQLConnection::NewQuery(bool Write) const
{
    QSqlQuery query(Database());
    // Forward-only mode and the precision policy have to be set before the query is prepared or
    // executed. High precision keeps large or exact numbers from being rounded through a double.
    query.setForwardOnly(Write || FDialect->StreamsResults());
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return query;
}

QSqlQuery TSQLConnection::Run(const QString& Text, const QVariantList& Values, bool Write)
{
    CheckConnected();
    if (Write)
        FinishPendingReads();
    // Kept statements may refer to the old schema, so they are dropped before the new statement
    // runs.
    if (Values.isEmpty() && MayChangeSchema(Text))
        FPrepared->Clear();
    // The caller owns this query. It is not listed in the cache, so FinishPendingReads reaches its
    // unread rows just through a registered reader.
    QSqlQuery query = NewQuery(Write);
    Exec(query, Text, Values);
    return query;
}

QSqlQuery& TSQLConnection::RunPrepared(const QString& Text, const QVariantList& Values, bool Write)
{
    CheckConnected();
    if (Write)
        FinishPendingReads();
    if (Values.isEmpty()) {
        if (MayChangeSchema(Text))
            FPrepared->Clear();
        QSqlQuery& query = FPrepared->Scratch(NewQuery(true));
        Exec(query, Text, Values);
        FPrepared->NoteResult(query);
        return query;
    }
    // The text is the key, so the same SQL with other values reuses one prepared statement. A new
    // one is added after it has been prepared successfully, which keeps faulty text out of the
    // cache.
    QSqlQuery* query = FPrepared->Find(Text);
    if (!query) {
        QSqlQuery fresh = NewQuery(true);
        if (!fresh.prepare(Text))
            RaiseSqlError(fresh.lastError());
        query = &FPrepared->Add(Text, std::move(fresh));
    }
    BindAndExec(*query, Values);
    FPrepared->NoteResult(*query);
    return *query;
}

int TSQLConnection::PreparedCount() const
{
    return FPrepared->Count();
}

int TSQLConnection::Execute(const QString& CommandText, const TParams* Params)
{
    // Unlike TSQLCommand::Execute, this does not open a closed connection but raises.
    CheckConnected();
    const TSQLStatement statement(CommandText, *FDialect);
    QSqlQuery& query = RunPrepared(statement.Text(), statement.Values(Params), true);
    return query.isSelect() ? -1 : query.numRowsAffected();
}

QStringList TSQLConnection::GetTableNames() const
{
    return Database().tables(QSql::Tables);
}

QStringList TSQLConnection::GetFieldNames(const QString& TableName) const
{
    const TSQLTableInfo info = TableInfo(TableName);
    if (info.IsEmpty())
        throw EDatabaseError(Format(QStringLiteral("Table '%s' does not exist"), TableName));
    QStringList names;
    for (const TSQLColumnInfo& column : info.Columns)
        names << column.Name;
    return names;
}

TSQLTableInfo TSQLConnection::TableInfo(const QString& TableName, bool Exact) const
{
    CheckConnected();
    return FDialect->TableInfo(Database(), TableName, Exact);
}

// ---- Clients ----------------------------------------------------------------------------------

void TSQLConnection::AttachDataSet(TDataSet* DataSet)
{
    // One entry per dataset keeps the list and the free notifications in step; DetachDataSet
    // removes both together.
    if (FDataSets.contains(DataSet))
        return;
    FDataSets.append(DataSet);
    FreeNotification(DataSet);
}

void TSQLConnection::DetachDataSet(TDataSet* DataSet)
{
    if (FDataSets.removeAll(DataSet) > 0)
        RemoveFreeNotification(DataSet);
}

void TSQLConnection::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Addresses are compared as TComponent pointers, since a dataset being destroyed may no longer
    // be a complete TDataSet.
    if (Operation == opRemove)
        FDataSets.removeIf([AComponent](TDataSet* DataSet) { return static_cast<TComponent*>(DataSet) == AComponent; });
}

void TSQLConnection::RegisterPendingReader(ISQLPendingReader* Reader)
{
    // The list does not own its readers, so a reader has to unregister before it is destroyed.
    if (!FPendingReaders.contains(Reader))
        FPendingReaders.append(Reader);
}

void TSQLConnection::UnregisterPendingReader(ISQLPendingReader* Reader)
{
    FPendingReaders.removeAll(Reader);
}

void TSQLConnection::FinishPendingReads()
{
    // Reading to the end unregisters a reader, so work on a copy.
    const QList<ISQLPendingReader*> readers = FPendingReaders;
    for (ISQLPendingReader* reader : readers)
        reader->FinishPendingRead();
    // The cached queries are finished after the readers, because finish() discards rows that a
    // reader may still have to fetch.
    FPrepared->FinishOpen();
}

} // namespace vorlane
