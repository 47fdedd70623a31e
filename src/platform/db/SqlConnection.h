#pragma once
// TSQLConnection: one database connection over Qt SQL, opened from a connection string whose
// Provider picks the driver (SQLite by default and for desktop-database providers, PostgreSQL
// and MariaDB for servers). It runs every statement of the SQL components (TSQLQuery,
// TSQLCommand) and keeps their transactions.
// Invariants: each component owns a QSqlDatabase connection of its own (a unique Qt connection
// name) that exists exactly while Connected; before a statement writes or a transaction ends,
// every reader still streaming rows from this connection has read them all (so no pending read
// sees half-done changes or blocks a commit); statements prepared for reuse live only while the
// connection is open, and values are always bound to them, never pasted; closing closes the
// datasets that use it; the password is never part of a message.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/db/SqlDialect.h"

class QSqlDatabase;
class QSqlQuery;

namespace vorlane {

class TDataSet;
class TParams;
class TSQLConnection;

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

class TSQLConnection : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE SetConnectionString)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(bool LoginPrompt READ LoginPrompt WRITE SetLoginPrompt)
    Q_PROPERTY(int ConnectionTimeout READ ConnectionTimeout WRITE SetConnectionTimeout)
    Q_CLASSINFO("LoginPrompt", "default 0")
    Q_CLASSINFO("ConnectionTimeout", "default 15")

public:
    explicit TSQLConnection(QObject* AOwner = nullptr);
    ~TSQLConnection() override;

    // --- Connection string -----------------------------------------------------------------
    const QString& ConnectionString() const { return FConnectionString; }
    //! A different text closes an open connection first.
    void SetConnectionString(const QString& Value);
    //! What "%PROJECT_PATH%" stands for; the program's folder unless set.
    QString ProjectPath() const;
    void SetProjectPath(const QString& Value) { FProjectPath = Value; }
    //! Seconds a server connection may take (0: no limit); the string's own setting wins.
    int ConnectionTimeout() const { return FConnectionTimeout; }
    void SetConnectionTimeout(int Value) { FConnectionTimeout = Value; }
    bool LoginPrompt() const { return FLoginPrompt; }
    //! With LoginPrompt, OnLogin may supply the user name and password before connecting.
    void SetLoginPrompt(bool Value) { FLoginPrompt = Value; }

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
    //! Runs CommandText with its ":name" parameters bound from Params; answers the rows
    //! affected (-1 for statements that return rows).
    int Execute(const QString& CommandText, const TParams* Params = nullptr);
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

    // --- Events ----------------------------------------------------------------------------
    //! BeforeConnect may still change ConnectionString.
    TSQLConnectionEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    TSQLLoginEvent OnLogin;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void DoConnect();
    void DoDisconnect();
    void CloseDataSets();
    QString SavepointName(int Level) const;
    //! Runs a transaction-control statement of Qt's or ours and raises on failure.
    void EndTransaction(bool Commit);
    //! A query on the open connection set up the way every statement here runs.
    QSqlQuery NewQuery(bool Write) const;

    class TPreparedCache;

    QString FConnectionString;
    QString FProjectPath;
    QString FQtConnectionName;
    QString FDriverName;
    const TSQLDialect* FDialect = nullptr;
    QList<TDataSet*> FDataSets;
    QList<ISQLPendingReader*> FPendingReaders;
    std::unique_ptr<TPreparedCache> FPrepared;
    int FConnectionTimeout = 15;
    int FTransactionLevel = 0;
    bool FConnected = false;
    bool FLoginPrompt = false;
    bool FStreamedConnected = false;
};

} // namespace vorlane
