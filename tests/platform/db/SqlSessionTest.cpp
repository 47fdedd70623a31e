// The session settings and events of a connection on every server that runs: the statement
// time-out the server enforces, the isolation of transactions, read-only sessions, where a
// query's rows wait, connections that close when idle, transactions that retain themselves, the
// connection's events in order, and the server's notices.
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <type_traits>

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/db/SqlTestBackends.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

using test::TBackendNames;
using test::TMariaDBBackend;
using test::TPostgreSQLBackend;
using test::TSQLiteBackend;

// Runs the same session checks against SQLite, PostgreSQL and MariaDB, then a few that concern one
// server alone. SetUp puts a three-row table into the schema or database that the base fixture
// prepared, and the typed tests reach it through Table(). Tests that need a second party get one
// from Other(), which knows nothing of the first connection's current schema, so names have to be
// qualified. ValueOf() reads single values back as text, which lets one expectation serve all
// three servers. The SQLite tests at the end build their own backend and connections instead of
// using the fixture.
template <typename TBackend>
class SqlSession : public test::TServerTest<TBackend>
{
protected:
    using test::TServerTest<TBackend>::FBackend;
    using test::TServerTest<TBackend>::FConnection;

    void SetUp() override
    {
        test::TServerTest<TBackend>::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the
        // statements below would run on a connection that was given no connection string.
        if (this->IsSkipped())
            return;
        FConnection.Execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, v INTEGER)").arg(Table()));
        FConnection.Execute(QStringLiteral("INSERT INTO %1 (id, v) VALUES (1, 1), (2, 2), (3, 3)").arg(Table()));
    }
    //! The test's table, reachable from every connection to the server.
    QString Table() const { return FBackend.Qualified(QStringLiteral("kv")); }
    //! A second connection to the same server and database.
    std::unique_ptr<TSQLConnection> Other(int CommandTimeout = 30)
    {
        // The connection is returned unopened, so a test can still set its mode or handlers; the
        // first statement or query opens it.
        auto Connection = std::make_unique<TSQLConnection>();
        Connection->SetConnectionString(FBackend.ConnectionString());
        Connection->SetCommandTimeout(CommandTimeout);
        return Connection;
    }
    static QString ValueOf(TSQLConnection& Connection, const QString& Select)
    {
        // Reads the first column of the first row, so Select has to yield at least one row.
        TSQLQuery Query;
        Query.SetConnection(&Connection);
        Query.SetSQL(Select);
        Query.Open();
        return Query.Fields()->Fields(0)->AsString();
    }
};

TYPED_TEST_SUITE(SqlSession, test::TAllBackends, TBackendNames);

TYPED_TEST(SqlSession, CommandTimeoutsReachTheServer)
{
    const QString Query = QLatin1String(TypeParam::TimeoutQuery);
    // Nothing has set a time-out yet, so this pins the default of 30 seconds. The expected text
    // depends on the server: "30000" on SQLite, which counts milliseconds, "30s" on PostgreSQL and
    // "30" on MariaDB.
    EXPECT_EQ(this->ValueOf(this->FConnection, Query), TypeParam::TimeoutText(30));
    {
        // The override lasts as long as this object, hence the inner block. The connection is
        // already open here, so the new value has to reach a running session.
        const TSQLCommandTimeout Command(&this->FConnection, 7);
        EXPECT_EQ(this->ValueOf(this->FConnection, Query), TypeParam::TimeoutText(7));
    }
    this->FConnection.SetCommandTimeout(0);
    EXPECT_EQ(this->ValueOf(this->FConnection, Query), TypeParam::TimeoutText(0));
}

TYPED_TEST(SqlSession, IsolationLevelDecidesWhatATransactionSeesOfOthers)
{
    if (std::is_same_v<TypeParam, TSQLiteBackend>)
        GTEST_SKIP() << "SQLite's transactions are always serialisable";
    // Five seconds instead of 30, so that an update blocked by the reader's transaction fails the
    // test soon.
    auto Writer = this->Other(5);
    const QString Read = QStringLiteral("SELECT v FROM %1 WHERE id = 1").arg(this->Table());
    const struct
    {
        TIsolationLevel Level;
        // Whether a second read in the same transaction sees what another connection committed
        // after the first read.
        bool SeesNewValue;
    } Cases[] = {{ilCursorStability, true}, {ilRepeatableRead, false}, {ilReadCommitted, true}};
    // The value last committed by Writer, carried from case to case: the cases start at 1, 2 and
    // 3. Under ilRepeatableRead the first read gives 2, Writer stores 3, and the second read must
    // still give Value - 1 = 2.
    int Value = 1;
    for (const auto& Case : Cases) {
        this->FConnection.SetIsolationLevel(Case.Level);
        this->FConnection.BeginTrans();
        // This read has to come before the update: under repeatable read the servers fix the
        // snapshot at the transaction's first query, not at its start.
        EXPECT_EQ(this->ValueOf(this->FConnection, Read), QString::number(Value));
        Writer->Execute(QStringLiteral("UPDATE %1 SET v = %2 WHERE id = 1").arg(this->Table()).arg(++Value));
        EXPECT_EQ(this->ValueOf(this->FConnection, Read), QString::number(Case.SeesNewValue ? Value : Value - 1))
            << int(Case.Level);
        // Ends the snapshot, so the next case starts from the value just written and can set its
        // own level before BeginTrans.
        this->FConnection.CommitTrans();
    }
}

TYPED_TEST(SqlSession, ReadOnlyModeRefusesWrites)
{
    auto Reader = this->Other();
    // Set before the first query opens the connection.
    Reader->SetMode(cmRead);
    EXPECT_EQ(this->ValueOf(*Reader, QStringLiteral("SELECT count(*) FROM %1").arg(this->Table())), "3");
    EXPECT_THROW(Reader->Execute(QStringLiteral("DELETE FROM %1").arg(this->Table())), EDatabaseError);
    // Counted through the other connection, so the rows are known to be intact on the server and
    // not just in the reader's view.
    EXPECT_EQ(this->ValueOf(this->FConnection, QStringLiteral("SELECT count(*) FROM %1").arg(this->Table())), "3");
}

TYPED_TEST(SqlSession, ConnectionsWithoutKeepConnectionCloseWhenIdle)
{
    auto Connection = this->Other();
    int Connects = 0;
    // Counts successful connects; a failed one would arrive with a non-null Error.
    Connection->OnConnectComplete = [&Connects](TSQLConnection*, const EDatabaseError* Error) {
        EXPECT_EQ(Error, nullptr);
        ++Connects;
    };
    Connection->SetKeepConnection(false);
    {
        TSQLQuery Query;
        Query.SetConnection(Connection.get());
        Query.SetSQL(QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(this->Table()));
        Query.Open();
        // An open query counts as use and holds the connection; closing the query releases it.
        EXPECT_TRUE(Connection->Connected());
        Query.Close();
        EXPECT_FALSE(Connection->Connected());
    }
    // Execute connects for this one statement, returns the number of rows changed and disconnects
    // again.
    EXPECT_EQ(Connection->Execute(QStringLiteral("UPDATE %1 SET v = 5 WHERE id = 2").arg(this->Table())), 1);
    EXPECT_FALSE(Connection->Connected());
    // A transaction keeps it open until it ends.
    Connection->Open();
    Connection->BeginTrans();
    Connection->Execute(QStringLiteral("UPDATE %1 SET v = 6 WHERE id = 2").arg(this->Table()));
    EXPECT_TRUE(Connection->Connected());
    Connection->CommitTrans();
    EXPECT_FALSE(Connection->Connected());
    // One connect for the query, one for the lone UPDATE and one for the explicit Open; the
    // statements inside the transaction share the last.
    EXPECT_EQ(Connects, 3);
    EXPECT_EQ(this->ValueOf(this->FConnection, QStringLiteral("SELECT v FROM %1 WHERE id = 2").arg(this->Table())),
              "6");
}

TYPED_TEST(SqlSession, RetainingTransactionsStartTheNextOne)
{
    this->FConnection.SetAttributes({xaCommitRetaining, xaAbortRetaining});
    this->FConnection.BeginTrans();
    this->FConnection.Execute(QStringLiteral("UPDATE %1 SET v = 10 WHERE id = 1").arg(this->Table()));
    this->FConnection.CommitTrans();
    // The commit has made 10 permanent and started a new transaction without a BeginTrans.
    EXPECT_TRUE(this->FConnection.InTransaction());
    this->FConnection.Execute(QStringLiteral("UPDATE %1 SET v = 20 WHERE id = 1").arg(this->Table()));
    // Undoes the 20 but not the 10, which belongs to the transaction before, and starts another
    // transaction in turn.
    this->FConnection.RollbackTrans();
    EXPECT_TRUE(this->FConnection.InTransaction());
    // The attributes are cleared first, because a retaining commit would leave the connection in a
    // transaction again.
    this->FConnection.SetAttributes({});
    this->FConnection.CommitTrans();
    EXPECT_FALSE(this->FConnection.InTransaction());
    EXPECT_EQ(this->ValueOf(this->FConnection, QStringLiteral("SELECT v FROM %1 WHERE id = 1").arg(this->Table())),
              "10");
}

// ---- SQLite ----------------------------------------------------------------------------------

TEST(SqlSessionSQLite, AClientSideCursorHoldsNoLockOnTheFile)
{
    // Declared before the connections, so it is destroyed after them and the temporary folder
    // outlives their use of the file.
    TSQLiteBackend Backend;
    ASSERT_TRUE(Backend.Available());
    TSQLConnection Reading;
    Reading.SetConnectionString(Backend.ConnectionString());
    Reading.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY)");
    Reading.Execute("INSERT INTO t (id) VALUES (1), (2), (3)");
    TSQLConnection Writing;
    Writing.SetConnectionString(Backend.ConnectionString());
    Writing.SetCommandTimeout(0); // fail at once instead of waiting for the lock
    // With clUseServer the unfinished SELECT keeps its read lock on the file and the insert fails;
    // with clUseClient the rows have been fetched by the time Open returns, so the insert goes
    // through.
    for (const TCursorLocation Location : {clUseServer, clUseClient}) {
        Reading.SetCursorLocation(Location);
        TSQLQuery Query;
        Query.SetConnection(&Reading);
        Query.SetSQL("SELECT id FROM t ORDER BY id");
        Query.Open(); // one row read
        // A NULL key makes SQLite assign the next free id, so the insert cannot fail on a
        // duplicate key and a failure points to the lock.
        const bool Written = ErrorMessageOf<EDatabaseError>(
                                 [&] { Writing.Execute("INSERT INTO t (id) VALUES (NULL)"); })
                             == QStringLiteral("<no error>");
        EXPECT_EQ(Written, Location == clUseClient) << int(Location);
        Query.Close();
    }
}

TEST(SqlSessionSQLite, EventsFollowTheConnectionsLife)
{
    TSQLiteBackend Backend;
    ASSERT_TRUE(Backend.Available());
    TSQLConnection Connection;
    // Names a file that must not come into being; OnWillConnect replaces the text before it is
    // used.
    Connection.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + Backend.Dir.filePath("never.db"));
    QStringList Log;
    Connection.OnWillConnect = [&](TSQLConnection*, QString& Text, QString&, QString&, bool&) {
        Log << "will connect";
        Text = Backend.ConnectionString(); // the handler may point the connection elsewhere
    };
    Connection.OnConnectComplete = [&](TSQLConnection*, const EDatabaseError* E) {
        Log << (E ? "failed" : "connected");
    };
    Connection.OnWillExecute = [&](TSQLConnection*, const QString& Text) { Log << "will run " + Text; };
    Connection.OnExecuteComplete = [&](TSQLConnection*, const QString&, int Rows, const EDatabaseError* E) {
        Log << (E ? QStringLiteral("error") : QStringLiteral("rows %1").arg(Rows));
    };
    Connection.OnBeginTransComplete = [&](TSQLConnection*, int Level) { Log << QStringLiteral("begin %1").arg(Level); };
    Connection.OnCommitTransComplete = [&](TSQLConnection*, int Level) {
        Log << QStringLiteral("commit %1").arg(Level);
    };
    Connection.OnRollbackTransComplete = [&](TSQLConnection*, int Level) {
        Log << QStringLiteral("rollback %1").arg(Level);
    };
    Connection.OnDisconnect = [&](TSQLConnection*) { Log << "disconnected"; };

    Connection.Open();
    Connection.BeginTrans();
    Connection.Execute("CREATE TABLE t (x INTEGER)");
    // Begins a nested transaction at level 2. The failed insert is undone with it, while the outer
    // level and its CREATE TABLE remain.
    Connection.BeginTrans();
    EXPECT_THROW(Connection.Execute("INSERT INTO nowhere VALUES (1)"), EDatabaseError);
    Connection.RollbackTrans();
    Connection.CommitTrans();
    Connection.Close();
    // Begin reports the level just entered, commit and rollback the level left afterwards: 1, 2,
    // then 1 and 0. The failing statement still logs "will run" before its error.
    EXPECT_EQ(Log, (QStringList{"will connect", "connected", "begin 1", "will run CREATE TABLE t (x INTEGER)", "rows 0",
                                "begin 2", "will run INSERT INTO nowhere VALUES (1)", "error", "rollback 1", "commit 0",
                                "disconnected"}));
    EXPECT_FALSE(QFileInfo::exists(Backend.Dir.filePath("never.db")));

    // Cancelling in OnWillConnect leaves the connection closed with an error.
    Connection.OnWillConnect = [](TSQLConnection*, QString&, QString&, QString&, bool& Cancel) { Cancel = true; };
    EXPECT_THROW(Connection.Open(), EDatabaseError);
    EXPECT_FALSE(Connection.Connected());
}

// ---- PostgreSQL ------------------------------------------------------------------------------

class SqlSessionPostgreSQL : public SqlSession<TPostgreSQLBackend>
{
};

TEST_F(SqlSessionPostgreSQL, TheServerStopsAStatementThatRunsTooLong)
{
    FConnection.SetCommandTimeout(1);
    // The sleep is five times the limit, and the server's own wording is checked, so another kind
    // of failure would not pass.
    const QString Message = ErrorMessageOf<EDatabaseError>([&] { FConnection.Execute("SELECT pg_sleep(5)"); });
    EXPECT_TRUE(Message.contains("statement timeout")) << Message.toStdString();
}

TEST_F(SqlSessionPostgreSQL, NoticesReachOnInfoMessage)
{
    QStringList Messages;
    FConnection.OnInfoMessage = [&Messages](TSQLConnection*, const QString& Message) { Messages << Message; };
    // Sets the level explicitly, since a session set to warning or above would not be sent the
    // notice.
    FConnection.Execute("SET client_min_messages TO notice");
    FConnection.Execute("DO $$ BEGIN RAISE NOTICE 'hello %', 42; END $$");
    // The server fills % with 42; the severity stands in front of the text the handler receives.
    EXPECT_EQ(Messages, QStringList{"NOTICE: hello 42"});
}

} // namespace
} // namespace vorlane
