// TSQLConnection: connecting, transactions and the single path every statement runs through.
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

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
    static std::atomic<quint64> counter{0};
    return QStringLiteral("vorlane.sql.%1").arg(++counter);
}

} // namespace

TSQLConnection::TSQLConnection(QObject* AOwner) : TComponent(AOwner), FQtConnectionName(NextQtConnectionName())
{
}

TSQLConnection::~TSQLConnection()
{
    // The datasets close while this object is still whole; their links go with TComponent.
    CloseDataSets();
    DoDisconnect();
}

// ---- Connection string ------------------------------------------------------------------------

void TSQLConnection::SetConnectionString(const QString& Value)
{
    if (Value == FConnectionString)
        return;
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
    DoConnect();
    if (AfterConnect)
        AfterConnect(this);
}

void TSQLConnection::DoConnect()
{
    TSQLConnectionSettings settings = ResolveConnectionString(FConnectionString, ProjectPath(), FConnectionTimeout);
    if (FLoginPrompt && OnLogin)
        OnLogin(this, settings.UserName, settings.Password);
    if (settings.FileMustExist && !QFileInfo(settings.DatabaseName).isFile())
        throw EDatabaseError(Format(QStringLiteral("Could not find file '%s'."), settings.DatabaseName));
    if (!QSqlDatabase::isDriverAvailable(settings.DriverName))
        throw EDatabaseError(Format(QStringLiteral("The Qt SQL driver '%s' is not available"), settings.DriverName));
    const TSQLDialect& dialect = TSQLDialect::ForDriver(settings.DriverName);
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.DriverName, FQtConnectionName);
        db.setDatabaseName(settings.DatabaseName);
        db.setHostName(settings.HostName);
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
    FDialect = &dialect;
    FDriverName = settings.DriverName;
    FConnected = true;
}

void TSQLConnection::Close()
{
    if (!FConnected)
        return;
    if (BeforeDisconnect)
        BeforeDisconnect(this);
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
    FinishPendingReads();
    if (FTransactionLevel == 1) {
        QSqlDatabase db = Database();
        if (!(Commit ? db.commit() : db.rollback()))
            RaiseSqlError(db.lastError());
    } else {
        const QString savepoint = SavepointName(FTransactionLevel - 1);
        if (!Commit)
            Run(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint, {}, true);
        Run(QStringLiteral("RELEASE SAVEPOINT ") + savepoint, {}, true);
    }
    --FTransactionLevel;
}

// ---- Statements -------------------------------------------------------------------------------

QSqlQuery TSQLConnection::Run(const QString& Text, const QVariantList& Values, bool Write)
{
    CheckConnected();
    if (Write)
        FinishPendingReads();
    QSqlQuery query(Database());
    query.setForwardOnly(Write || FDialect->StreamsResults());
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Servers prepare only data statements; text without parameters (DDL, SET, SAVEPOINT) runs
    // as it is. With parameters, values are bound to the prepared statement.
    if (Values.isEmpty()) {
        if (!query.exec(Text))
            RaiseSqlError(query.lastError());
        return query;
    }
    if (!query.prepare(Text))
        RaiseSqlError(query.lastError());
    for (int i = 0; i < Values.size(); ++i)
        query.bindValue(i, Values[i]);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    return query;
}

int TSQLConnection::Execute(const QString& CommandText, const TParams* Params)
{
    CheckConnected();
    const TSQLStatement statement(CommandText, *FDialect);
    QSqlQuery query = Run(statement.Text(), statement.Values(Params), true);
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
}

} // namespace vorlane
