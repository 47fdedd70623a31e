#pragma once
// The database driver of the library over the SQL components (TSQLConnection, TSQLQuery):
// TADODataDriverVo runs its commands on a connection of its own (ConnectionString), on a
// connection component (ADOConnection) or through a shared provider; TADOConnectionProviderVo
// shares one connection — a component, or the TADOInlineConnectionVo it keeps inside itself —
// with many drivers, and holds the server-specific operations.
// Invariants:
//  - The three ways to a database exclude one another: setting ADOConnection clears
//    ConnectionProvider; setting ConnectionProvider clears ADOConnection and ConnectionString;
//    a non-empty new ConnectionString clears ConnectionProvider.
//  - "%PROJECT_PATH%" in an inline connection string is replaced value by value after the
//    string is parsed, so a folder name cannot add options to the string.
//  - ApplyUpdates runs in one transaction (a savepoint per record) unless switched off; what was
//    merged into the store is committed on every way out.
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "drivers/DataDriverVo.h"
#include "platform/db/SqlConnection.h"

namespace vorlane {

class TADOConnectionProviderVo;

//! Runs Command on Connection (connecting first): update queries and stored procedures are
//! executed and answer the rows affected; select queries and tables come back as an open
//! TSQLQuery owned by the caller (FreeOnEof true).
int ExecuteSQLCommandOnConnection(TSQLConnection* Connection, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                                  bool& FreeOnEof);

class TADOCommandVo : public TBaseSQLCommandVo
{
    Q_OBJECT

public:
    TADOCommandVo(TCustomSQLDataDriverVo* DataDriver, TSQLCommandTypeVo DefaultCommandType);

    TParams* Parameters() const { return Params(); }
    //! Seconds the command's statements may run on the server (0: no limit).
    int CommandTimeout() const { return FCommandTimeout; }
    void SetCommandTimeout(int Value) { FCommandTimeout = Value; }

    //! The provider first; when it did not run the command, the driver's own connection.
    int Execute(TDataSet*& Cursor, bool& FreeOnEof) override;

private:
    int FCommandTimeout = 30;
};

class TADODataDriverVo : public TCustomSQLDataDriverVo
{
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE SetConnectionString)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(QString SelectSQL READ SelectSQL WRITE SetSelectSQL STORED false)
    Q_PROPERTY(QString UpdateSQL READ UpdateSQL WRITE SetUpdateSQL STORED false)
    Q_PROPERTY(QString InsertSQL READ InsertSQL WRITE SetInsertSQL STORED false)
    Q_PROPERTY(QString DeleteSQL READ DeleteSQL WRITE SetDeleteSQL STORED false)
    Q_PROPERTY(QString GetrecSQL READ GetrecSQL WRITE SetGetrecSQL STORED false)
    Q_PROPERTY(bool ApplyUpdatesInTransaction READ ApplyUpdatesInTransaction WRITE SetApplyUpdatesInTransaction)
    Q_CLASSINFO("ApplyUpdatesInTransaction", "default 1")

public:
    explicit TADODataDriverVo(QObject* AOwner = nullptr);
    ~TADODataDriverVo() override;

    // --- Ways to the database --------------------------------------------------------------------
    TSQLConnection* ADOConnection() const { return FADOConnection; }
    void SetADOConnection(TSQLConnection* Value);
    TADOConnectionProviderVo* ADOConnectionProvider() const { return FConnectionProvider; }
    TConnectionProviderVo* ConnectionProvider() const override;
    void SetConnectionProvider(TADOConnectionProviderVo* Value);
    const QString& ConnectionString() const { return FConnectionString; }
    void SetConnectionString(const QString& Value);
    //! The connection commands run on: the provider's current one, ADOConnection, or the
    //! driver's own connection for ConnectionString; null when there is none.
    TSQLConnection* ActiveConnection() const;
    //! ActiveConnection, connected (an unconnected inline connection of the provider is opened
    //! through the provider, so its before-connect handling runs).
    TSQLConnection* OpenedActiveConnection();

    //! All remaining rows of a query reader in one block (Count -1, no reading events); record
    //! by record otherwise.
    int ReadData(TMemTableDataVo* MemTableData, int Count) override;

    bool HasDataConnection() const override;
    const TSQLDialect* ConnectionDialect() override;
    bool SupportsReturning() override;
    //! Quoted by the connection's session as it is now (connecting first).
    QString QuoteStringLiteral(const QString& Value) override;
    QStringList GetTableFieldNames(const QString& TableName) override;

    //! One transaction around ApplyUpdates with a savepoint per record (default on).
    bool ApplyUpdatesInTransaction() const { return FApplyUpdatesInTransaction; }
    void SetApplyUpdatesInTransaction(bool Value) { FApplyUpdatesInTransaction = Value; }

    TADOCommandVo* SelectADOCommand() const { return static_cast<TADOCommandVo*>(SelectCommand()); }

protected:
    //! Output parameters only: fields of a returned cursor are not copied.
    bool TakesBackCursorFields() const override { return false; }
    void BeginApplyUpdates() override;
    void EndApplyUpdates() override;
    void BeginRecordUpdate() override;
    void EndRecordUpdate(bool Written) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSQLConnection* OwnConnection();

    TSQLConnection* FADOConnection = nullptr;
    TADOConnectionProviderVo* FConnectionProvider = nullptr;
    QString FConnectionString;
    std::unique_ptr<TSQLConnection> FOwnConnection;
    bool FApplyUpdatesInTransaction = true;
    //! The connection of the running apply's transaction; null when none was started.
    QPointer<TSQLConnection> FApplyConnection;
    //! The connection the running apply keeps open (see TSQLConnection::BeginUse).
    QPointer<TSQLConnection> FUsedConnection;
};

// =================================================================================================

using TADOProviderConnectionEventVo = std::function<void(TADOConnectionProviderVo* Sender, TSQLConnection* Connection)>;

class TADOInlineConnectionVo : public TCustomInlineConnectionVo
{
    Q_OBJECT
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE SetConnectionString)
    Q_PROPERTY(bool UseAtDesignTime READ UseAtDesignTime WRITE SetUseAtDesignTime)
    Q_PROPERTY(bool UseAtRunTime READ UseAtRunTime WRITE SetUseAtRunTime)
    Q_PROPERTY(vorlane::TXactAttributes Attributes READ Attributes WRITE SetAttributes)
    Q_PROPERTY(int CommandTimeout READ CommandTimeout WRITE SetCommandTimeout)
    Q_PROPERTY(int ConnectionTimeout READ ConnectionTimeout WRITE SetConnectionTimeout)
    Q_PROPERTY(vorlane::TConnectOption ConnectOptions READ ConnectOptions WRITE SetConnectOptions)
    Q_PROPERTY(vorlane::TCursorLocation CursorLocation READ CursorLocation WRITE SetCursorLocation)
    Q_PROPERTY(QString DefaultDatabase READ DefaultDatabase WRITE SetDefaultDatabase)
    Q_PROPERTY(vorlane::TIsolationLevel IsolationLevel READ IsolationLevel WRITE SetIsolationLevel)
    Q_PROPERTY(bool KeepConnection READ KeepConnection WRITE SetKeepConnection)
    Q_PROPERTY(bool LoginPrompt READ LoginPrompt WRITE SetLoginPrompt)
    Q_PROPERTY(vorlane::TConnectMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(QString Provider READ ProviderName WRITE SetProviderName STORED false)
    Q_CLASSINFO("Connected", "default 0")
    Q_CLASSINFO("UseAtDesignTime", "stored IsUseAtDesignTimeStored")
    Q_CLASSINFO("UseAtRunTime", "stored IsUseAtRunTimeStored")
    Q_CLASSINFO("CommandTimeout", "default 30")
    Q_CLASSINFO("ConnectionTimeout", "default 15")
    Q_CLASSINFO("ConnectOptions", "default 0")
    Q_CLASSINFO("CursorLocation", "default 1")
    Q_CLASSINFO("IsolationLevel", "default 4")
    Q_CLASSINFO("KeepConnection", "default 1")
    Q_CLASSINFO("LoginPrompt", "default 0")
    Q_CLASSINFO("Mode", "default 0")

public:
    explicit TADOInlineConnectionVo(TADOConnectionProviderVo* Provider);
    ~TADOInlineConnectionVo() override;

    //! The owned connection.
    TSQLConnection* Connection() const { return FConnection.get(); }
    TADOConnectionProviderVo* ADOProvider() const;

    //! The text as the program wrote it ("%PROJECT_PATH%" still in it). A different text closes
    //! the connection.
    const QString& ConnectionString() const { return FConnectionString; }
    void SetConnectionString(const QString& Value);
    //! Not set explicitly: True when the provider has no Connection and the string is not empty.
    bool UseAtRunTime() const;
    void SetUseAtRunTime(bool Value);
    Q_INVOKABLE bool IsUseAtRunTimeStored() const { return FUseAtRunTimeSet; }
    //! Not set explicitly: True when the string is not empty.
    bool UseAtDesignTime() const;
    void SetUseAtDesignTime(bool Value);
    Q_INVOKABLE bool IsUseAtDesignTimeStored() const { return FUseAtDesignTimeSet; }
    // The connection's own settings, kept by the owned connection (see TSQLConnection).
    TXactAttributes Attributes() const;
    void SetAttributes(TXactAttributes Value);
    int CommandTimeout() const;
    void SetCommandTimeout(int Value);
    int ConnectionTimeout() const;
    void SetConnectionTimeout(int Value);
    TConnectOption ConnectOptions() const;
    void SetConnectOptions(TConnectOption Value);
    TCursorLocation CursorLocation() const;
    void SetCursorLocation(TCursorLocation Value);
    //! The database used when the connection string names none.
    const QString& DefaultDatabase() const { return FDefaultDatabase; }
    void SetDefaultDatabase(const QString& Value) { FDefaultDatabase = Value; }
    TIsolationLevel IsolationLevel() const;
    void SetIsolationLevel(TIsolationLevel Value);
    //! Off: the connection closes whenever nothing uses it, and a table opening then connects
    //! it again itself instead of waiting for it.
    bool KeepConnection() const;
    void SetKeepConnection(bool Value);
    bool LoginPrompt() const;
    void SetLoginPrompt(bool Value);
    TConnectMode Mode() const;
    void SetMode(TConnectMode Value);
    //! The "Provider" part of the connection string.
    QString ProviderName() const;
    void SetProviderName(const QString& Value);

    //! Datasets opened (in this order) once the connection is made.
    void AddWaitingDataSet(TDataSet* DataSet);
    int WaitingDataSetCount() const { return int(FWaitingDataSets.size()); }

protected:
    bool GetConnected() const override;
    void DoSetConnected(bool Value) override;

private:
    void BeforeConnect(TSQLConnection* Connection);
    void AfterConnect(TSQLConnection* Connection);
    //! Hands the owned connection's events to the provider's pass-through events (or, with
    //! Attach false, lets go of them).
    void PassEvents(bool Attach);

    std::unique_ptr<TSQLConnection> FConnection;
    QString FConnectionString;
    QList<QPointer<TDataSet>> FWaitingDataSets;
    QString FDefaultDatabase;
    bool FUseAtRunTime = false;
    bool FUseAtRunTimeSet = false;
    bool FUseAtDesignTime = false;
    bool FUseAtDesignTimeSet = false;
};

class TADOConnectionProviderVo : public TConnectionProviderVo
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ Path)

public:
    explicit TADOConnectionProviderVo(QObject* AOwner = nullptr);
    ~TADOConnectionProviderVo() override;

    TSQLConnection* Connection() const { return FConnection; }
    void SetConnection(TSQLConnection* Value);
    TADOInlineConnectionVo* InlineConnection() const { return FInlineConnection.get(); }
    //! What "%PROJECT_PATH%" stands for: the program's folder, without a trailing separator
    //! (see ExpandProjectPath for how the path after the macro joins it).
    QString Path() const;
    //! Whether commands run on the inline connection (UseAtDesignTime in a designer, else
    //! UseAtRunTime).
    bool InlineConnectionUsed() const;
    //! The inline connection when it is used, else Connection.
    TSQLConnection* CurrentTimeConnection() const;
    //! Text with every "%PROJECT_PATH%" (case-sensitive) in its values expanded for Path, the
    //! same way the connection expands it.
    QString UnmacrosConnectionString(const QString& Text) const;

    int ExecuteSQL(const QString& SQLText, const TParams* Params) override;
    TDataSet* GetDataReaderForSQL(const QString& SQLText, const TParams* Params) override;
    //! The first record of SQLText run with the (name, value) parameters, in field order; empty
    //! when there is none. A parameter's type follows its value.
    QList<Variant> ExecuteSQLGetRecordAsVarArray(const QString& SQLText,
                                                 const QList<QPair<QString, Variant>>& ParamValues);
    bool ConnectionIsPostponed() const override;
    void AddPostponedActivationDataSet(TDataSet* DataSet) override;
    QStringList GetTableFieldNames(const QString& TableName) override;

    // --- Events of the inline connection --------------------------------------------------------
    //! May set the connection's string itself.
    TADOProviderConnectionEventVo InlineConnectionBeforeConnect;
    TADOProviderConnectionEventVo InlineConnectionAfterConnect;
    // The inline connection's own events, passed through (Sender is its owned connection).
    TADOProviderConnectionEventVo OnInlineConnectionDisconnect;
    TSQLInfoMessageEvent OnInlineConnectionInfoMessage;
    TSQLTransactionEvent OnInlineConnectionBeginTransComplete;
    TSQLTransactionEvent OnInlineConnectionCommitTransComplete;
    TSQLTransactionEvent OnInlineConnectionRollbackTransComplete;
    TSQLConnectCompleteEvent OnInlineConnectionConnectComplete;
    TSQLWillConnectEvent OnInlineConnectionWillConnect;
    TSQLExecuteCompleteEvent OnInlineConnectionExecuteComplete;
    TSQLWillExecuteEvent OnInlineConnectionWillExecute;

protected:
    int DefaultExecuteCommand(TCustomSQLDataDriverVo* Driver, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                              bool& FreeOnEof, bool& Processed) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

public:
    //! CurrentTimeConnection, connected (an unconnected inline connection is opened first).
    TSQLConnection* OpenedConnection();

private:
    TSQLConnection* FConnection = nullptr;
    std::unique_ptr<TADOInlineConnectionVo> FInlineConnection;
};

} // namespace vorlane
