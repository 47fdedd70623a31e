#pragma once
// TSQLConnection: one database connection over Qt SQL, opened from a connection string whose
// Provider picks the driver (SQLite by default and for desktop-database providers, PostgreSQL
// and MariaDB for servers). It runs every statement of the SQL components (TSQLQuery,
// TSQLCommand) and keeps their transactions, the session's settings (statement time-out,
// isolation level, read-only mode, where result rows wait) and the connection's events.
// Invariants: each component owns a QSqlDatabase connection of its own (a unique Qt connection
// name) that exists exactly while Connected; before a statement writes or a transaction ends,
// every reader still streaming rows from this connection has read them all (so no pending read
// sees half-done changes or blocks a commit); statements prepared for reuse live only while the
// connection is open, and values are always bound to them, never pasted; closing closes the
// datasets that use it; the password is never part of a message; every statement a program
// runs passes OnWillExecute and OnExecuteComplete, and runs under the time-out in force.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/TSet.h"
#include "platform/core/Variant.h"
#include "platform/db/SqlDialect.h"

class QSqlDatabase;
class QSqlQuery;

namespace vorlane {

class EDatabaseError;
class TDataSet;
struct TSQLConnectionSettings;
class TParams;
class TSQLConnection;

//! Where a query's rows wait until the dataset reads them: clUseServer leaves them with the
//! server (an SQLite statement stays open, holding its read lock, until its last row is read);
//! clUseClient reads them all when the query opens, so it holds nothing on the connection and
//! knows its record count at once. PostgreSQL's and MariaDB's client libraries take a result
//! whole either way; what changes for them is only when rows become records.
enum TCursorLocation : int { clUseServer, clUseClient };
//! The isolation of the connection's transactions; ilUnspecified leaves the server's default.
enum TIsolationLevel : int {
    ilUnspecified,
    ilChaos,
    ilReadUncommitted,
    ilBrowse,
    ilCursorStability,
    ilReadCommitted,
    ilRepeatableRead,
    ilSerializable,
    ilIsolated
};
//! Access asked for: cmRead makes the session read-only; cmShareExclusive locks an SQLite file
//! for this connection alone; the other modes leave the server's defaults.
enum TConnectMode : int {
    cmUnknown,
    cmRead,
    cmWrite,
    cmReadWrite,
    cmShareDenyRead,
    cmShareDenyWrite,
    cmShareExclusive,
    cmShareDenyNone
};
//! Qt's connections belong to the thread that made them, so connecting is always synchronous:
//! coAsyncConnect connects at once, and OnConnectComplete follows as it does then.
enum TConnectOption : int { coConnectUnspecified, coAsyncConnect };
//! A transaction ended by a commit (rollback) starts the next one at once.
enum TXactAttribute : int { xaCommitRetaining, xaAbortRetaining };
using TXactAttributes = TSet<TXactAttribute>;

//! A reader that still has rows on the server (see StreamsResults); it reads them all on request.
class ISQLPendingReader
{
public:
    virtual void FinishPendingRead() = 0;

protected:
    ~ISQLPendingReader() = default;
};

using TSQLConnectionEvent = std::function<void(TSQLConnection* Sender)>;
using TSQLLoginEvent = std::function<void(TSQLConnection* Sender, QString& UserName, QString& Password)>;
//! Before connecting: may change the connection string, give a user and password (non-empty
//! ones replace the string's) or cancel.
using TSQLWillConnectEvent = std::function<void(TSQLConnection* Sender, QString& ConnectionString, QString& UserID,
                                                QString& Password, bool& Cancel)>;
//! After an attempt to connect; Error is null when it succeeded.
using TSQLConnectCompleteEvent = std::function<void(TSQLConnection* Sender, const EDatabaseError* Error)>;
using TSQLInfoMessageEvent = std::function<void(TSQLConnection* Sender, const QString& Message)>;
//! A transaction began or ended; Level is the nesting level after it.
using TSQLTransactionEvent = std::function<void(TSQLConnection* Sender, int Level)>;
//! Before a statement runs (its text as sent, placeholders in the server's form); raising
//! cancels it.
using TSQLWillExecuteEvent = std::function<void(TSQLConnection* Sender, const QString& Text)>;
//! After a statement ran; RowsAffected is -1 for one that returns rows, Error null on success.
using TSQLExecuteCompleteEvent =
    std::function<void(TSQLConnection* Sender, const QString& Text, int RowsAffected, const EDatabaseError* Error)>;

class TSQLConnection : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE SetConnectionString)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(bool LoginPrompt READ LoginPrompt WRITE SetLoginPrompt)
    Q_PROPERTY(int ConnectionTimeout READ ConnectionTimeout WRITE SetConnectionTimeout)
    Q_PROPERTY(int CommandTimeout READ CommandTimeout WRITE SetCommandTimeout)
    Q_PROPERTY(bool KeepConnection READ KeepConnection WRITE SetKeepConnection)
    Q_CLASSINFO("LoginPrompt", "default 0")
    Q_CLASSINFO("ConnectionTimeout", "default 15")
    Q_CLASSINFO("CommandTimeout", "default 30")
    Q_CLASSINFO("KeepConnection", "default 1")

public:
    explicit TSQLConnection(QObject* AOwner = nullptr);
    ~TSQLConnection() override;

    // --- Connection string -----------------------------------------------------------------
    const QString& ConnectionString() const { return FConnectionString; }
    //! A different text closes an open connection first.
    void SetConnectionString(const QString& Value);
    //! What "%PROJECT_PATH%" stands for: the program's folder unless set; see
    //! ExpandProjectPath for how it joins the path after it.
    QString ProjectPath() const;
    void SetProjectPath(const QString& Value) { FProjectPath = Value; }
    //! Seconds a server connection may take (0: no limit); the string's own setting wins.
    int ConnectionTimeout() const { return FConnectionTimeout; }
    void SetConnectionTimeout(int Value) { FConnectionTimeout = Value; }
    bool LoginPrompt() const { return FLoginPrompt; }
    //! With LoginPrompt, OnLogin may supply the user name and password before connecting.
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }

    // --- Session settings ------------------------------------------------------------------
    //! Seconds a statement may run on the server (0: no limit): PostgreSQL's statement_timeout,
    //! MariaDB's max_statement_time, SQLite's wait for another connection's lock.
    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int Value) { FCommandTimeout = Value; }
    //! False: the connection closes whenever no dataset of it is open and no transaction runs,
    //! and opens again when something needs it.
    bool KeepConnection() const { return FKeepConnection; }
    void SetKeepConnection(bool Value);
    TCursorLocation CursorLocation() const { return FCursorLocation; }
    void SetCursorLocation(TCursorLocation Value) { FCursorLocation = Value; }
    //! Applies to transactions begun from now on.
    TIsolationLevel IsolationLevel() const { return FIsolationLevel; }
    void SetIsolationLevel(TIsolationLevel Value) { FIsolationLevel = Value; }
    //! Takes effect at the next connect.
    TConnectMode Mode() const { return FMode; }
    void SetMode(TConnectMode Value) { FMode = Value; }
    TConnectOption ConnectOptions() const { return FConnectOptions; }
    void SetConnectOptions(TConnectOption Value) { FConnectOptions = Value; }
    TXactAttributes Attributes() const { return FAttributes; }
    void SetAttributes(TXactAttributes Value) { FAttributes = Value; }

    // --- Connecting ------------------------------------------------------------------------
    bool Connected() const { return FConnected; }
    void SetConnected(bool Value);
    void Open();
    void Close();
    //! Raises "Connection is not open" unless connected.
    void CheckConnected() const;
    //! The Qt driver in use ("QSQLITE", "QPSQL", "QMYSQL"); empty when closed.
    const QString& DriverName() const { return FDriverName; }
    //! The dialect of the open connection; raises when closed.
    const TSQLDialect& Dialect() const;
    //! Whether results are read row by row from the server (the dialect's StreamsResults).
    bool StreamsResults() const;
    //! Whether INSERT … RETURNING works on the server (asked once per connect).
    bool SupportsReturning() const;
    //! Value as a string literal for the session as it is now (see TSQLDialect::QuoteString).
    QString QuoteString(const QString& Value) const;
    //! A table or procedure name as a program writes it, quoted part by part for the server.
    QString QuoteName(const QString& Text) const;
    //! The open Qt connection; raises when closed.
    QSqlDatabase Database() const;
    //! The unique Qt connection name of this component.
    const QString& QtConnectionName() const { return FQtConnectionName; }

    // --- Transactions ----------------------------------------------------------------------
    //! Starts a transaction, or a nested one (a savepoint) inside one; answers the new level.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return FTransactionLevel > 0; }
    int TransactionLevel() const { return FTransactionLevel; }

    // --- Statements ------------------------------------------------------------------------
    //! Runs CommandText (connecting first when needed) with its ":name" parameters bound from
    //! Params (without ParamCheck the
    //! text goes as written and binds nothing); answers the rows affected (-1 for statements
    //! that return rows). Returned, when given, receives the first row a statement returned
    //! (INSERT … RETURNING) as column name / value pairs.
    int Execute(const QString& CommandText, const TParams* Params = nullptr, bool ParamCheck = true,
                QList<QPair<QString, Variant>>* Returned = nullptr);
    //! Calls the stored procedure Name (a possibly qualified name as a program writes it) with
    //! Params: input values bound, output and input-output parameters (and a parameter of type
    //! ptResult, which makes it a function call) take the values the server gives back.
    void ExecuteProc(const QString& Name, TParams& Params);
    //! Runs dialect text with positional Values. A Write first drains pending readers.
    //! Raises EDatabaseError with the server's message on failure.
    QSqlQuery Run(const QString& Text, const QVariantList& Values, bool Write);
    //! Like Run, but keeps the prepared statement of Text (a small per-connection cache, dropped
    //! on Close and by statements that may change what names mean: CREATE, ALTER, DROP, RENAME,
    //! TRUNCATE, SET, USE) and only re-binds and re-executes it. Text without Values runs
    //! unprepared, as in Run. The query answered stays valid until the next RunPrepared, such a
    //! statement or Close; read its rows before running anything else here, since a write or a
    //! transaction end finishes them.
    QSqlQuery& RunPrepared(const QString& Text, const QVariantList& Values, bool Write);
    //! Statements kept by RunPrepared (for tests and diagnostics).
    int PreparedCount() const;
    QStringList GetTableNames() const;
    //! Raises "Table '%s' does not exist" for an unknown table.
    QStringList GetFieldNames(const QString& TableName) const;
    //! The catalogue entry of a table; empty when there is none (see TSQLDialect::TableInfo).
    TSQLTableInfo TableInfo(const QString& TableName, bool Exact = false) const;

    // --- Clients ---------------------------------------------------------------------------
    int DataSetCount() const { return int(FDataSets.size()); }
    TDataSet* DataSets(int Index) const { return FDataSets.at(Index); }
    //! Called by the datasets that run on this connection.
    void AttachDataSet(TDataSet* DataSet);
    void DetachDataSet(TDataSet* DataSet);
    void RegisterPendingReader(ISQLPendingReader* Reader);
    void UnregisterPendingReader(ISQLPendingReader* Reader);
    //! Lets every pending reader read its remaining rows.
    void FinishPendingReads();
    //! A dataset of this connection closed: without KeepConnection an idle connection closes.
    void DataSetClosed(TDataSet* DataSet);
    //! Work that needs one session across several statements (an insert and the key query
    //! after it) keeps the connection open between BeginUse and EndUse, KeepConnection or not.
    void BeginUse() { ++FUsers; }
    void EndUse();

    // --- Events ----------------------------------------------------------------------------
    //! BeforeConnect may still change ConnectionString.
    TSQLConnectionEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    TSQLLoginEvent OnLogin;
    TSQLWillConnectEvent OnWillConnect;
    TSQLConnectCompleteEvent OnConnectComplete;
    //! After the connection closed.
    TSQLConnectionEvent OnDisconnect;
    //! Notices and warnings the server sent with a statement (PostgreSQL notices, MariaDB
    //! warnings; SQLite sends none).
    TSQLInfoMessageEvent OnInfoMessage;
    TSQLTransactionEvent OnBeginTransComplete, OnCommitTransComplete, OnRollbackTransComplete;
    TSQLWillExecuteEvent OnWillExecute;
    TSQLExecuteCompleteEvent OnExecuteComplete;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TSQLCommandTimeout;

    void DoConnect();
    //! The Qt driver settings for the connection string (after OnWillConnect and OnLogin).
    TSQLConnectionSettings ResolveSettings();
    void OpenQtConnection(const TSQLConnectionSettings& Settings);
    void ApplySessionSettings();
    void DoDisconnect();
    void CloseDataSets();
    QString SavepointName(int Level) const;
    void BeginTopTransaction();
    //! Runs a transaction-control statement of Qt's or ours and raises on failure.
    void EndTransaction(bool Commit);
    //! A query on the open connection set up the way every statement here runs.
    QSqlQuery NewQuery(bool Write) const;
    //! Runs a statement of the connection's own (a session setting) outside the events.
    void RunSetting(const QString& Text);
    //! Puts the time-out in force on the server when it is not there yet.
    void ApplyStatementTimeout();
    //! The one way a program's statement runs: events, time-out, execution, server messages.
    //! Values empty: Text runs unprepared; else Query is prepared and Values are bound.
    void ExecStatement(QSqlQuery& Query, const QString& Text, const QVariantList& Values, bool Prepared);
    void ReportServerMessages();
    //! Closes the connection when KeepConnection is off and nothing uses it.
    void ReleaseIfIdle();

    class TPreparedCache;
    struct TNoticeSink;

    QString FConnectionString;
    QString FProjectPath;
    QString FQtConnectionName;
    QString FDriverName;
    const TSQLDialect* FDialect = nullptr;
    QList<TDataSet*> FDataSets;
    QList<ISQLPendingReader*> FPendingReaders;
    std::unique_ptr<TPreparedCache> FPrepared;
    std::unique_ptr<TNoticeSink> FNotices;
    int FConnectionTimeout = 15;
    int FCommandTimeout = 30;
    //! The time-out a TSQLCommandTimeout puts in force, -1 when none does.
    int FTimeoutOverride = -1;
    //! The time-out the server has now, -1 when unknown.
    int FAppliedTimeout = -1;
    int FTransactionLevel = 0;
    int FUsers = 0;
    TCursorLocation FCursorLocation = clUseServer;
    TIsolationLevel FIsolationLevel = ilCursorStability;
    TConnectMode FMode = cmUnknown;
    TConnectOption FConnectOptions = coConnectUnspecified;
    TXactAttributes FAttributes;
    bool FConnected = false;
    bool FLoginPrompt = false;
    bool FStreamedConnected = false;
    bool FKeepConnection = true;
    bool FSupportsReturning = false;
    bool FClosing = false;
    //! The server refused the time-out setting once (a server without one): not asked again.
    bool FTimeoutRefused = false;
};

//! While it lives, the statements of a connection run with their own time-out (the command's)
//! instead of the connection's CommandTimeout.
class TSQLCommandTimeout
{
public:
    TSQLCommandTimeout(TSQLConnection* Connection, int Seconds);
    ~TSQLCommandTimeout();
    TSQLCommandTimeout(const TSQLCommandTimeout&) = delete;
    TSQLCommandTimeout& operator=(const TSQLCommandTimeout&) = delete;

private:
    TSQLConnection* FConnection;
    int FPrevious;
};

} // namespace vorlane
