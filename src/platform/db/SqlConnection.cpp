// TSQLConnection: connecting, the session's settings, transactions, the single path every
// statement runs through (events, time-out, server notices), stored procedures, and the cache
// of statements prepared for reuse.
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/db/DataSet.h"
#include "platform/db/SqlConnectionString.h"
#include "platform/db/SqlError.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/SqlValues.h"

namespace vorlane {

namespace {

// Carries a program's statements from a connection string to the server and their outcome back to
// the events. Open resolves the settings, opens a uniquely named Qt connection and applies the
// session settings; Run and RunPrepared then both go through ExecStatement, while settings and
// savepoints take the event-free RunSetting. The transaction level, the use count, the closing
// flag and the active datasets together decide in ReleaseIfIdle whether the session may close by
// itself. Cached queries must be destroyed before the Qt connection under them is removed.
QString NextQtConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("vorlane.sql.%1").arg(++counter);
}

//! Statements after which a kept prepared statement may name other tables or columns.
bool MayChangeSchema(const QString& Text)
{
    const QString text = Text.trimmed();
    // Nine is one more than the length of TRUNCATE, the longest word listed, so a longer word that
    // starts with it still fails to match. "create table t" gives n = 6 and the word CREATE.
    const qsizetype end = std::min<qsizetype>(text.size(), 9);
    qsizetype n = 0;
    while (n < end && text[n].isLetter())
        ++n;
    const QString word = text.left(n).toUpper();
    // Session variables ("SET @x = …") change no name.
    if (word == QLatin1String("SET") && text.mid(n).trimmed().startsWith(QLatin1Char('@')))
        return false;
    static const char* const words[] = {"CREATE", "ALTER", "DROP", "RENAME", "TRUNCATE", "USE", "SET"};
    for (const char* w : words)
        if (word == QLatin1String(w))
            return true;
    return false;
}

//! The standard name of a level; empty for the server's default.
QString IsolationName(TIsolationLevel Level)
{
    switch (Level) {
    case ilReadUncommitted:
    case ilBrowse: return QStringLiteral("READ UNCOMMITTED");
    case ilCursorStability:
    case ilReadCommitted: return QStringLiteral("READ COMMITTED");
    case ilRepeatableRead: return QStringLiteral("REPEATABLE READ");
    case ilSerializable:
    case ilIsolated: return QStringLiteral("SERIALIZABLE");
    // No level name means that BeginTopTransaction sends no isolation statement, so ilChaos
    // behaves like ilUnspecified.
    case ilUnspecified:
    case ilChaos: break;
    }
    return QString();
}

} // namespace

//! Notices the server sent while a statement ran, waiting to be reported.
struct TSQLConnection::TNoticeSink
{
    // ApplySessionSettings gives the dialect this list's address, so the sink has to stay in place
    // while the connection is open.
    QStringList Pending;
};

// ---- TPreparedCache ---------------------------------------------------------------------------

//! Prepared statements by text, the least recently used one dropped when full, and the queries
//! whose rows may still be unread (finished before the connection writes).
class TSQLConnection::TPreparedCache
{
public:
    static constexpr size_t Capacity = 64;

    QSqlQuery* Find(const QString& Text)
    {
        // A hit counts as a use and moves the entry away from being dropped; a miss leaves the
        // clock alone.
        const auto it = FEntries.find(Text);
        if (it == FEntries.end())
            return nullptr;
        it->second.LastUse = ++FClock;
        return it->second.Query.get();
    }
    QSqlQuery& Add(const QString& Text, QSqlQuery&& Query)
    {
        // Room is made before inserting, so the map never exceeds Capacity: with 64 texts kept, a
        // 65th first drops the one with the lowest LastUse.
        if (FEntries.size() >= Capacity)
            DropOldest();
        TEntry& entry = FEntries[Text];
        // The query lives on the heap, so the reference answered and the pointers in FOpen stay
        // valid when the map grows or rehashes.
        entry.Query = std::make_unique<QSqlQuery>(std::move(Query));
        entry.LastUse = ++FClock;
        return *entry.Query;
    }
    //! The slot for statements that run unprepared.
    QSqlQuery& Scratch(QSqlQuery&& Query)
    {
        // The old query is about to be destroyed, so its pointer has to leave FOpen first;
        // otherwise FinishOpen would call through a dangling pointer. On the first call the
        // pointer is null and nothing is removed.
        Forget(FScratch.get());
        FScratch = std::make_unique<QSqlQuery>(std::move(Query));
        return *FScratch;
    }
    void NoteResult(QSqlQuery& Query)
    {
        // A kept query can run many times between two writes, so the contains check holds it in
        // the list once.
        if (Query.isSelect() && !FOpen.contains(&Query))
            FOpen.append(&Query);
    }
    void FinishOpen()
    {
        // finish() gives up the unread rows but keeps the statement prepared, so a cached entry
        // can be executed again afterwards.
        for (QSqlQuery* query : FOpen)
            query->finish();
        FOpen.clear();
    }
    void Clear()
    {
        // The list holds plain pointers into the two owners below, so it is emptied before they
        // destroy the queries.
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
        // A plain scan is enough for at most Capacity entries. The map must not be empty here,
        // which Add ensures by calling this when it is full.
        auto oldest = FEntries.begin();
        for (auto it = FEntries.begin(); it != FEntries.end(); ++it)
            if (it->second.LastUse < oldest->second.LastUse)
                oldest = it;
        Forget(oldest->second.Query.get());
        FEntries.erase(oldest);
    }

    std::unordered_map<QString, TEntry> FEntries;
    std::unique_ptr<QSqlQuery> FScratch;
    // Not owned: each pointer refers to a query held by FEntries or FScratch and must be removed
    // before that query goes.
    QList<QSqlQuery*> FOpen;
    // Counts uses, not time. Each Find hit and each Add takes a new value, so no two entries tie
    // in DropOldest.
    quint64 FClock = 0;
};

// ---- TSQLConnection ---------------------------------------------------------------------------

TSQLConnection::TSQLConnection(QObject* AOwner)
    : TComponent(AOwner),
      FQtConnectionName(NextQtConnectionName()),
      FPrepared(std::make_unique<TPreparedCache>()),
      FNotices(std::make_unique<TNoticeSink>())
{
}

TSQLConnection::~TSQLConnection()
{
    // The datasets close while this object is still whole; their links go with TComponent.
    CloseDataSets();
    // Called directly instead of Close, so BeforeDisconnect and AfterDisconnect stay silent;
    // OnDisconnect still fires if the connection was open until now.
    DoDisconnect();
}

// ---- Connection string ------------------------------------------------------------------------

void TSQLConnection::SetConnectionString(const QString& Value)
{
    if (Value == FConnectionString)
        return;
    // Closing comes before the assignment, so handlers that run during the close still see the
    // string the session was opened with.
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
    // While the component is loading, other properties such as the connection string may not be
    // set yet, so the wish is stored and Loaded acts on it.
    if (ComponentState().Contains(csLoading)) {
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
        // Reset before opening, so a failed Open does not leave the request standing.
        FStreamedConnected = false;
        Open();
    }
}

void TSQLConnection::Open()
{
    if (FConnected)
        return;
    if (BeforeConnect)
        BeforeConnect(this);
    // Raises on failure, in which case AfterConnect does not run. On success OnConnectComplete has
    // already fired by the time AfterConnect does.
    DoConnect();
    if (AfterConnect)
        AfterConnect(this);
}

void TSQLConnection::DoConnect()
{
    try {
        const TSQLConnectionSettings settings = ResolveSettings();
        OpenQtConnection(settings);
        FDialect = &TSQLDialect::ForDriver(settings.DriverName);
        FDriverName = settings.DriverName;
        // Must be set before the session settings: Database() refuses to answer while this is
        // false, and DoDisconnect would return without cleaning up.
        FConnected = true;
        try {
            ApplySessionSettings();
        } catch (...) {
            // The Qt connection is already open here, so a refused setting has to close it again;
            // the outer handler then reports the same error to OnConnectComplete.
            DoDisconnect();
            throw;
        }
    } catch (const EDatabaseError& E) {
        if (OnConnectComplete)
            OnConnectComplete(this, &E);
        throw;
    }
    if (OnConnectComplete)
        OnConnectComplete(this, nullptr);
}

TSQLConnectionSettings TSQLConnection::ResolveSettings()
{
    // A copy, so what OnWillConnect changes applies to this attempt and the ConnectionString
    // property keeps its text.
    QString text = FConnectionString;
    QString user;
    QString password;
    if (OnWillConnect) {
        bool cancel = false;
        OnWillConnect(this, text, user, password, cancel);
        if (cancel)
            throw EDatabaseError(QStringLiteral("Connecting was cancelled"));
    }
    TSQLConnectionSettings settings = ResolveConnectionString(text, ProjectPath(), FConnectionTimeout);
    // The order sets precedence: the string's user and password come first, non-empty ones from
    // OnWillConnect replace them, and OnLogin receives the result and has the last word.
    if (!user.isEmpty())
        settings.UserName = user;
    if (!password.isEmpty())
        settings.Password = password;
    if (FLoginPrompt && OnLogin)
        OnLogin(this, settings.UserName, settings.Password);
    // Checked before opening because SQLite would otherwise create a missing file and the
    // connection would succeed on an empty database.
    if (settings.FileMustExist && !QFileInfo(settings.DatabaseName).isFile())
        throw EDatabaseError(Format(QStringLiteral("Could not find file '%s'."), settings.DatabaseName));
    if (!QSqlDatabase::isDriverAvailable(settings.DriverName))
        throw EDatabaseError(Format(QStringLiteral("The Qt SQL driver '%s' is not available"), settings.DriverName));
    // SQLite makes a session read-only when it opens the file, not by a statement.
    if (FMode == cmRead && TSQLDialect::ForDriver(settings.DriverName).ReadOnlySessionSQL().isEmpty())
        settings.ConnectOptions += (settings.ConnectOptions.isEmpty() ? QString() : QStringLiteral(";"))
                                   + QStringLiteral("QSQLITE_OPEN_READONLY");
    return settings;
}

void TSQLConnection::OpenQtConnection(const TSQLConnectionSettings& Settings)
{
    // Declared outside the block so the error outlives the database handle.
    QSqlError error;
    {
        // The handle must be gone before removeDatabase runs, since Qt warns about a connection
        // still in use and leaves such handles unusable; hence the inner scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(Settings.DriverName, FQtConnectionName);
        db.setDatabaseName(Settings.DatabaseName);
        db.setHostName(Settings.HostName);
        if (Settings.Port > 0)
            db.setPort(Settings.Port);
        db.setUserName(Settings.UserName);
        db.setPassword(Settings.Password);
        db.setConnectOptions(Settings.ConnectOptions);
        if (!db.open())
            error = db.lastError();
    }
    if (error.isValid()) {
        // Removing the failed connection keeps the rule that the Qt name exists only while
        // connected, and lets the next attempt add it again.
        QSqlDatabase::removeDatabase(FQtConnectionName);
        RaiseSqlError(error);
    }
}

void TSQLConnection::ApplySessionSettings()
{
    const QSqlDatabase db = Database();
    // A new session knows nothing of the old one's time-out, so both flags are reset; the last
    // step then sends the setting instead of taking it as already applied.
    FAppliedTimeout = -1;
    FTimeoutRefused = false;
    FNotices->Pending.clear();
    FDialect->ReceiveNotices(db, &FNotices->Pending);
    FSupportsReturning = FDialect->SupportsReturning(db);
    if (FMode == cmRead && !FDialect->ReadOnlySessionSQL().isEmpty())
        RunSetting(FDialect->ReadOnlySessionSQL());
    if (FMode == cmShareExclusive && !FDialect->ExclusiveSessionSQL().isEmpty())
        RunSetting(FDialect->ExclusiveSessionSQL());
    ApplyStatementTimeout();
}

void TSQLConnection::Close()
{
    // Closing the datasets can lead back here through DataSetClosed and ReleaseIfIdle; FClosing
    // stops that second close halfway through the first.
    if (!FConnected || FClosing)
        return;
    FClosing = true;
    try {
        if (BeforeDisconnect)
            BeforeDisconnect(this);
        CloseDataSets();
        DoDisconnect();
    } catch (...) {
        // A handler or dataset that raises leaves the connection open, and clearing the flag lets
        // Close be called again.
        FClosing = false;
        throw;
    }
    // Cleared before the event, so an AfterDisconnect handler may open and close the connection
    // again.
    FClosing = false;
    if (AfterDisconnect)
        AfterDisconnect(this);
}

void TSQLConnection::DoDisconnect()
{
    if (!FConnected)
        return;
    FPendingReaders.clear();
    // Queries have to be destroyed while their driver still exists, so the cache is emptied before
    // the Qt connection closes and is removed.
    FPrepared->Clear();
    {
        // The false argument keeps Qt from reopening a connection that has dropped; the scope ends
        // the handle before removeDatabase.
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
    FNotices->Pending.clear();
    // Runs last, when all state already reads as closed, so a handler sees Connected as false.
    if (OnDisconnect)
        OnDisconnect(this);
}

void TSQLConnection::CloseDataSets()
{
    // Works on a copy, since a dataset may detach itself while it closes and change FDataSets
    // under the loop.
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

bool TSQLConnection::StreamsResults() const
{
    return Dialect().StreamsResults();
}

bool TSQLConnection::SupportsReturning() const
{
    CheckConnected();
    return FSupportsReturning;
}

QString TSQLConnection::QuoteString(const QString& Value) const
{
    return Dialect().QuoteString(Value, Database());
}

QString TSQLConnection::QuoteName(const QString& Text) const
{
    return Dialect().QuoteQualifiedName(Text);
}

void TSQLConnection::SetKeepConnection(bool Value)
{
    // Turning this off takes effect at once: an idle open connection closes within this call.
    FKeepConnection = Value;
    ReleaseIfIdle();
}

void TSQLConnection::EndUse()
{
    // Only the last user releases: from 2 the count drops to 1 and nothing happens, from 1 it
    // drops to 0 and the connection may close. An EndUse without a BeginUse is ignored, so the
    // count never goes negative.
    if (FUsers > 0 && --FUsers == 0)
        ReleaseIfIdle();
}

void TSQLConnection::ReleaseIfIdle()
{
    // An open transaction blocks the release because DoDisconnect would roll it back, and FUsers
    // protects work that needs one session across several statements.
    if (FKeepConnection || !FConnected || FClosing || FTransactionLevel > 0 || FUsers > 0)
        return;
    for (const TDataSet* dataSet : FDataSets)
        if (dataSet->Active())
            return;
    Close();
}

void TSQLConnection::DataSetClosed(TDataSet*)
{
    ReleaseIfIdle();
}

// ---- Session settings -------------------------------------------------------------------------

void TSQLConnection::RunSetting(const QString& Text)
{
    // Goes past ExecStatement on purpose of order: ApplyStatementTimeout itself calls this, so
    // applying the time-out here would recurse.
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    if (!query.exec(Text))
        RaiseSqlError(query.lastError());
}

void TSQLConnection::ApplyStatementTimeout()
{
    // An override of 0 or more wins over CommandTimeout, and negative results become 0, no limit.
    // With CommandTimeout 30, an override of -1 gives 30, 5 gives 5 and 0 gives 0.
    const int wanted = std::max(FTimeoutOverride >= 0 ? FTimeoutOverride : FCommandTimeout, 0);
    if (wanted == FAppliedTimeout || FTimeoutRefused)
        return;
    const QString text = FDialect->StatementTimeoutSQL(wanted);
    if (!text.isEmpty()) {
        try {
            RunSetting(text);
        } catch (const EDatabaseError&) {
            // Inside a transaction the failure is the transaction's state: report it. Outside
            // one the server has no such setting (MySQL proper): run without it.
            if (FTransactionLevel > 0)
                throw;
            // From here on no time-out is sent until the next connect resets the flag, whatever
            // value is asked for.
            FTimeoutRefused = true;
            return;
        }
    }
    // Also reached when the dialect has no text for the setting, so that value is not looked up
    // again for each statement.
    FAppliedTimeout = wanted;
}

TSQLCommandTimeout::TSQLCommandTimeout(TSQLConnection* Connection, int Seconds)
    : FConnection(Connection), FPrevious(Connection ? Connection->FTimeoutOverride : -1)
{
    // Nothing is sent here; the next ExecStatement applies the value. Nested guards restore in
    // reverse order: -1 becomes 60, an inner guard makes it 5, then it returns to 60 and to -1.
    // The connection must outlive the guard.
    if (FConnection)
        FConnection->FTimeoutOverride = std::max(Seconds, 0);
}

TSQLCommandTimeout::~TSQLCommandTimeout()
{
    if (FConnection)
        FConnection->FTimeoutOverride = FPrevious;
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
    // The savepoint carries the level it was made at: the first call starts the real transaction
    // (level 1), the second makes savepoint 1 (level 2), the third savepoint 2 (level 3).
    if (FTransactionLevel == 0)
        BeginTopTransaction();
    else
        RunSetting(QStringLiteral("SAVEPOINT ") + SavepointName(FTransactionLevel));
    // Raised after the server accepted the start, so a failure leaves the level as it was.
    ++FTransactionLevel;
    if (OnBeginTransComplete)
        OnBeginTransComplete(this, FTransactionLevel);
    return FTransactionLevel;
}

void TSQLConnection::BeginTopTransaction()
{
    const QString level = IsolationName(FIsolationLevel);
    const QString isolation = level.isEmpty() ? QString() : FDialect->IsolationLevelSQL(level);
    // Dialects differ in whether the isolation statement belongs before the transaction starts or
    // inside it. Sent before, a failure raises with nothing begun.
    const bool before = FDialect->IsolationBeforeBegin();
    if (!isolation.isEmpty() && before)
        RunSetting(isolation);
    QSqlDatabase db = Database();
    if (!db.transaction())
        RaiseSqlError(db.lastError());
    if (isolation.isEmpty() || before)
        return;
    try {
        RunSetting(isolation);
    } catch (...) {
        // The transaction has begun but FTransactionLevel is still 0, so without this rollback it
        // would stay open with nothing to end it.
        db.rollback();
        throw;
    }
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
    FinishPendingReads();
    if (FTransactionLevel == 1) {
        QSqlDatabase db = Database();
        if (!(Commit ? db.commit() : db.rollback()))
            RaiseSqlError(db.lastError());
    } else {
        // The level minus one names the savepoint BeginTrans made: ending level 3 uses savepoint
        // 2. Rolling back to a savepoint does not remove it, so the release follows in both cases.
        const QString savepoint = SavepointName(FTransactionLevel - 1);
        if (!Commit)
            RunSetting(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        RunSetting(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    }
    // A rollback takes back the settings made inside (PostgreSQL's SET is transactional).
    if (!Commit)
        FAppliedTimeout = -1;
    // Reached only when the server has ended the level; after an error the count still says that
    // the transaction is open.
    --FTransactionLevel;
    const TSQLTransactionEvent& event = Commit ? OnCommitTransComplete : OnRollbackTransComplete;
    if (event)
        event(this, FTransactionLevel);
    if (FTransactionLevel > 0)
        return;
    // Retaining applies only when the outermost level ends. The new transaction makes the level 1
    // again, which also keeps ReleaseIfIdle from closing the connection.
    if (FAttributes.Contains(Commit ? xaCommitRetaining : xaAbortRetaining))
        BeginTrans();
    else
        ReleaseIfIdle();
}

// ---- Statements -------------------------------------------------------------------------------

QSqlQuery TSQLConnection::NewQuery(bool Write) const
{
    QSqlQuery query(Database());
    // Both settings must be made before the query is prepared or executed. Forward-only spares Qt
    // from caching rows, at the price that they can be read once, in order.
    query.setForwardOnly(Write || FDialect->StreamsResults());
    // Asks the driver for numbers as text where needed, so large or exact decimals are not rounded
    // through a double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return query;
}

void TSQLConnection::ExecStatement(QSqlQuery& Query, const QString& Text, const QVariantList& Values, bool Prepared)
{
    // Comes before any work on the server, so a handler that raises cancels the statement with
    // nothing sent.
    if (OnWillExecute)
        OnWillExecute(this, Text);
    ApplyStatementTimeout();
    // Servers prepare only data statements; text without parameters (DDL, SET, SAVEPOINT) runs
    // as it is. With parameters, values are bound to the prepared statement.
    bool done = false;
    if (Values.isEmpty() && !Prepared) {
        // Three ways lead here: no values and not prepared runs the text directly; a kept query
        // skips prepare and is only bound and executed; otherwise prepare comes first, and if it
        // fails done stays false and lastError holds its reason.
        done = Query.exec(Text);
    } else if (Prepared || Query.prepare(Text)) {
        for (int i = 0; i < Values.size(); ++i)
            Query.bindValue(i, Values[i]);
        done = Query.exec();
    }
    // Comes before the check for failure, so notices sent with a failing statement are reported
    // too.
    ReportServerMessages();
    if (!done) {
        const EDatabaseError error(SqlErrorMessage(Query.lastError()));
        if (OnExecuteComplete)
            OnExecuteComplete(this, Text, -1, &error);
        throw error;
    }
    if (OnExecuteComplete)
        OnExecuteComplete(this, Text, Query.isSelect() ? -1 : Query.numRowsAffected(), nullptr);
}

void TSQLConnection::ReportServerMessages()
{
    if (FNotices->Pending.isEmpty())
        return;
    // Taken out of the sink before the handlers run, so a handler that executes a statement of its
    // own does not report the same messages twice. Without a handler they are dropped.
    const QStringList messages = std::exchange(FNotices->Pending, {});
    if (OnInfoMessage)
        for (const QString& message : messages)
            OnInfoMessage(this, message);
}

QSqlQuery TSQLConnection::Run(const QString& Text, const QVariantList& Values, bool Write)
{
    CheckConnected();
    if (Write)
        FinishPendingReads();
    if (Values.isEmpty() && MayChangeSchema(Text))
        FPrepared->Clear();
    QSqlQuery query = NewQuery(Write);
    // The caller owns this query and it is not entered in the cache, so FinishOpen does not finish
    // it; a caller that leaves rows unread registers as a pending reader.
    ExecStatement(query, Text, Values, false);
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
        // Replaces the previous unprepared query, which ends any reference handed out for it.
        QSqlQuery& query = FPrepared->Scratch(NewQuery(true));
        ExecStatement(query, Text, Values, false);
        FPrepared->NoteResult(query);
        return query;
    }
    QSqlQuery* query = FPrepared->Find(Text);
    if (query) {
        ExecStatement(*query, Text, Values, true);
    } else {
        QSqlQuery fresh = NewQuery(true);
        // Added to the cache only after it ran, so a text that fails to prepare or execute takes
        // no place in it.
        ExecStatement(fresh, Text, Values, false);
        query = &FPrepared->Add(Text, std::move(fresh));
    }
    // Noted after the move into the cache, because the list must hold the address of the kept
    // query and not of the local one.
    FPrepared->NoteResult(*query);
    return *query;
}

int TSQLConnection::PreparedCount() const
{
    return FPrepared->Count();
}

int TSQLConnection::Execute(const QString& CommandText, const TParams* Params, bool ParamCheck,
                            QList<QPair<QString, Variant>>* Returned)
{
    // Has to come first: parsing the statement needs the dialect, which is null while closed.
    Open();
    const TSQLStatement statement(CommandText, *FDialect, ParamCheck);
    int rows = -1;
    {
        QSqlQuery& query = RunPrepared(statement.Text(), statement.Values(Params), true);
        const bool returnsRows = query.isSelect();
        rows = returnsRows ? -1 : query.numRowsAffected();
        if (Returned) {
            // Emptied even when no row comes back, so the caller never reads values from an
            // earlier call.
            Returned->clear();
            if (returnsRows && query.next()) {
                const QSqlRecord record = query.record();
                for (int i = 0; i < record.count(); ++i)
                    Returned->append({record.fieldName(i), SqlValueToVariant(query.value(i), ftUnknown)});
            }
        }
        // Ends the result at once, since rows past the first are not wanted and an open result
        // could hold locks.
        if (returnsRows)
            query.finish();
    }
    // May close the connection and destroy the cached query, so the reference above is confined to
    // its block.
    ReleaseIfIdle();
    return rows;
}

void TSQLConnection::ExecuteProc(const QString& Name, TParams& Params)
{
    Open();
    const QString quoted = QuoteName(Name);
    // Each statement the dialect sends for the call goes through Run as a write, so it passes the
    // events and the time-out and drains pending readers first.
    FDialect->CallProcedure([this](const QString& Text, const QVariantList& Values) { return Run(Text, Values, true); },
                            quoted, Params);
    ReleaseIfIdle();
}

QStringList TSQLConnection::GetTableNames() const
{
    return Database().tables(QSql::Tables);
}

QStringList TSQLConnection::GetFieldNames(const QString& TableName) const
{
    const TSQLTableInfo info = TableInfo(TableName);
    // An empty entry stands for an unknown table, so it raises here instead of answering an empty
    // list.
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
    if (FDataSets.contains(DataSet))
        return;
    FDataSets.append(DataSet);
    // Registered once per dataset, thanks to the check above, so that Notification can drop a
    // dataset that is destroyed without detaching.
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
    // Compares addresses alone, so a component of any kind may arrive here and nothing is read
    // from the one being removed.
    if (Operation == opRemove)
        FDataSets.removeIf([AComponent](TDataSet* DataSet) { return static_cast<TComponent*>(DataSet) == AComponent; });
}

void TSQLConnection::RegisterPendingReader(ISQLPendingReader* Reader)
{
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
    // Readers have fetched their rows by now; what is still open in the cache is finished, and its
    // unread rows are lost.
    FPrepared->FinishOpen();
}

} // namespace vorlane
