// The connection provider and its inline connection on a SQLite file: "%PROJECT_PATH%",
// datasets waiting for the connection, the driver's three exclusive ways to a database, and a
// memory table filled and written back through a driver on the provider.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlConnectionString.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

//! A folder inside the program's folder, so that "%PROJECT_PATH%" can name a file in it.
class ProjectFolder : public ::testing::Test
{
protected:
    // FDir is created with the fixture, before SetUp runs. Skipping here also keeps the test body
    // from running.
    void SetUp() override
    {
        if (!FDir.isValid())
            GTEST_SKIP() << "cannot write into the program's folder";
    }
    //! The connection string of a SQLite file in the folder, through "%PROJECT_PATH%".
    QString MacroConnectionString(const QString& File) const
    {
        // No separator follows the macro because the expansion supplies it. For a folder
        // drivers-abc and the file demo.db the result ends in "%PROJECT_PATH%drivers-abc/demo.db".
        return QStringLiteral("Provider=SQLite;Data Source=%PROJECT_PATH%") + QFileInfo(FDir.path()).fileName()
               + QLatin1Char('/') + File;
    }

    // The X's are replaced by random characters, so parallel runs do not share a folder. It is
    // deleted together with the fixture.
    QTemporaryDir FDir{QCoreApplication::applicationDirPath() + QStringLiteral("/drivers-XXXXXX")};
};

// Follows an inline connection from an empty one to an open one, with a query that waits for it on
// the way.
TEST_F(ProjectFolder, InlineConnectionOpensTheFileNamedThroughProjectPath)
{
    TADOConnectionProviderVo Provider;
    EXPECT_EQ(Provider.Path(), QCoreApplication::applicationDirPath());
    TADOInlineConnectionVo* Inline = Provider.InlineConnection();
    // Nobody sets the flag itself: giving a connection string is what turns it on.
    EXPECT_FALSE(Inline->UseAtRunTime());
    Inline->SetConnectionString(MacroConnectionString("demo.db"));
    EXPECT_TRUE(Inline->UseAtRunTime());
    EXPECT_EQ(Provider.CurrentTimeConnection(), Inline->Connection());
    // Postponed means that a connection is set up but not open yet, so datasets should wait
    // instead of failing.
    EXPECT_TRUE(Provider.ConnectionIsPostponed());

    TSQLQuery Waiting;
    Waiting.SetConnection(Inline->Connection());
    Waiting.SetSQL("select 1 as one");
    // Added twice on purpose; the second call must not queue the query again.
    Provider.AddPostponedActivationDataSet(&Waiting);
    Provider.AddPostponedActivationDataSet(&Waiting);
    EXPECT_EQ(Inline->WaitingDataSetCount(), 1);
    // The check inside the handler would pass unnoticed if the handler never ran, so the calls are
    // counted too.
    int AfterConnect = 0;
    Provider.InlineConnectionAfterConnect = [&](TADOConnectionProviderVo*, TSQLConnection*) {
        EXPECT_TRUE(Waiting.Active()); // waiting datasets open first
        ++AfterConnect;
    };

    Inline->Open();
    EXPECT_TRUE(Inline->Connected());
    EXPECT_EQ(AfterConnect, 1);
    // The queue is emptied once its datasets are opened, so connecting again would not open them a
    // second time.
    EXPECT_EQ(Inline->WaitingDataSetCount(), 0);
    EXPECT_FALSE(Provider.ConnectionIsPostponed());
    // SQLite creates the file on opening, so its presence in this folder shows where the macro
    // led.
    EXPECT_TRUE(QFileInfo(FDir.filePath("demo.db")).isFile());
    // The raw text keeps the macro; the connection got the resolved one.
    EXPECT_TRUE(Inline->ConnectionString().contains("%PROJECT_PATH%"));
    EXPECT_FALSE(Inline->Connection()->ConnectionString().contains("%PROJECT_PATH%"));
}

// The same waiting as for a query, but one step further away: table, driver, provider, connection.
TEST_F(ProjectFolder, MemoryTableWaitsForThePostponedConnection)
{
    {
        // The block closes this connection before the provider opens the file. It uses the plain
        // path, so the table below is found only if the macro leads to the same file.
        TSQLConnection Setup;
        Setup.SetConnectionString("Provider=SQLite;Data Source=" + FDir.filePath("wait.db"));
        Setup.Open();
        Setup.Execute("create table t (id integer primary key, name text)");
        Setup.Execute("insert into t (name) values ('x'), ('y')");
    }
    TADOConnectionProviderVo Provider;
    Provider.InlineConnection()->SetConnectionString(MacroConnectionString("wait.db"));
    TADODataDriverVo Driver;
    Driver.SetConnectionProvider(&Provider);
    Driver.SetSelectSQL("select id, name from t order by id");
    TMemTableVo Table;
    Table.SetDataDriver(&Driver);
    // With all rows fetched at once, RecordCount gives the full 2 straight after opening.
    Table.SetFetchAllOnOpen(true);
    // The driver has no connection of its own here and answers for its provider.
    ASSERT_TRUE(Driver.ConnectionIsPostponed());
    // The table is handed to the driver, yet it is opening the provider's connection that
    // activates it, so the driver has to pass it on.
    Driver.AddPostponedActivationDataSet(&Table);
    EXPECT_FALSE(Table.Active());
    Provider.InlineConnection()->Open();
    ASSERT_TRUE(Table.Active());
    EXPECT_EQ(Table.RecordCount(), 2);
    EXPECT_FALSE(Driver.ConnectionIsPostponed());
}

// The path is reported without a closing slash, but its replacement has one: "%PROJECT_PATH%a.db"
// becomes the path, a slash and "a.db".
TEST(ConnectionProvider, ProjectPathIsReplacedInEveryValue)
{
    TADOConnectionProviderVo Provider;
    const QString Text = Provider.UnmacrosConnectionString(
        "Provider=SQLite;Data Source=%PROJECT_PATH%a.db;Extra=%PROJECT_PATH%b");
    EXPECT_EQ(Text.count(Provider.Path() + QLatin1Char('/')), 2);
    EXPECT_FALSE(Text.contains("%PROJECT_PATH%"));
    EXPECT_EQ(Provider.UnmacrosConnectionString("x=%project_path%"), "x=%project_path%"); // case-sensitive
}

TEST_F(ProjectFolder, TheProviderAndAConnectionOpenTheSameFileForTheMacro)
{
    // The provider expands the macro before its connection sees the string; a connection
    // component expands it itself. Both must name one file, with or without a separator.
    const QString Folder = QFileInfo(FDir.path()).fileName();
    for (const QString& Text : {QStringLiteral("Provider=SQLite;Data Source=%PROJECT_PATH%") + Folder + "/same.db",
                                QStringLiteral("Provider=SQLite;Data Source=%PROJECT_PATH%/") + Folder + "/same.db"}) {
        TADOConnectionProviderVo Provider;
        Provider.InlineConnection()->SetConnectionString(Text);
        TSQLConnection Direct;
        Direct.SetConnectionString(Text);
        // The provider's text has no macro left, so an empty project path is enough to resolve it;
        // the raw text needs the connection's own.
        EXPECT_EQ(ResolveConnectionString(Provider.UnmacrosConnectionString(Text), QString()).DatabaseName,
                  ResolveConnectionString(Text, Direct.ProjectPath()).DatabaseName)
            << Text.toStdString();
        Provider.InlineConnection()->Open();
        Direct.Open();
        // Both passes of the loop open one file, so the table already exists in the second.
        Direct.Execute("create table if not exists t (x integer)");
        Direct.Execute("insert into t values (1)");
        // The row was written through Direct and is counted through the provider's connection;
        // with two different files the table would be missing here. The count is 1 in the first
        // pass and 2 in the second, hence the check for at least 1.
        TSQLQuery Query;
        Query.SetConnection(Provider.InlineConnection()->Connection());
        Query.SetSQL("select count(*) as n from t");
        Query.Open();
        EXPECT_GE(Query.FieldByName("n")->AsInteger(), 1);
    }
    EXPECT_TRUE(QFileInfo(FDir.filePath("same.db")).isFile());
}

// Goes through the settings first and then through the events, which the provider passes on from
// the connection it owns.
TEST(ConnectionProvider, TheInlineConnectionsSettingsAndEventsReachItsConnection)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TADOConnectionProviderVo Provider;
    TADOInlineConnectionVo* Inline = Provider.InlineConnection();
    // The platform connection exists before anything is configured and stays the same object, so
    // it can be compared with the senders below.
    TSQLConnection* Connection = Inline->Connection();
    // The platform connection's defaults.
    EXPECT_EQ(Inline->CursorLocation(), clUseClient);
    EXPECT_EQ(Inline->IsolationLevel(), ilCursorStability);
    EXPECT_EQ(Inline->Mode(), cmUnknown);
    EXPECT_EQ(Inline->ConnectOptions(), coConnectUnspecified);
    EXPECT_TRUE(Inline->Attributes().IsEmpty());
    EXPECT_EQ(Inline->CommandTimeout(), 30);
    EXPECT_TRUE(Inline->KeepConnection());
    // Each value differs from its default above, so a setter that did not reach the connection
    // would be noticed.
    Inline->SetCursorLocation(clUseServer);
    Inline->SetIsolationLevel(ilSerializable);
    Inline->SetMode(cmShareExclusive);
    Inline->SetAttributes({xaCommitRetaining});
    Inline->SetCommandTimeout(9);
    EXPECT_EQ(Connection->CursorLocation(), clUseServer);
    EXPECT_EQ(Connection->IsolationLevel(), ilSerializable);
    EXPECT_EQ(Connection->Mode(), cmShareExclusive);
    EXPECT_TRUE(Connection->Attributes().Contains(xaCommitRetaining));
    EXPECT_EQ(Connection->CommandTimeout(), 9);
    // A retaining commit starts a new transaction at once, which would disturb the begin and
    // commit entries expected in the log.
    Inline->SetAttributes({});

    QStringList Log;
    Provider.OnInlineConnectionWillConnect = [&](TSQLConnection* Sender, QString&, QString&, QString&, bool&) {
        EXPECT_EQ(Sender, Connection);
        Log << "will connect";
    };
    // The error pointer is null when the connection succeeded.
    Provider.OnInlineConnectionConnectComplete = [&](TSQLConnection*, const EDatabaseError* E) {
        Log << (E ? "failed" : "connected");
    };
    // The statement's own text goes into the log, so it is seen between its transaction's begin
    // and its "done".
    Provider.OnInlineConnectionWillExecute = [&](TSQLConnection*, const QString& Text) { Log << Text; };
    Provider.OnInlineConnectionExecuteComplete = [&](TSQLConnection*, const QString&, int, const EDatabaseError*) {
        Log << "done";
    };
    // The level counts nested transactions. The first is committed before the second starts, so
    // both are logged as "begin 1".
    Provider.OnInlineConnectionBeginTransComplete = [&](TSQLConnection*, int Level) {
        Log << QStringLiteral("begin %1").arg(Level);
    };
    Provider.OnInlineConnectionCommitTransComplete = [&](TSQLConnection*, int) { Log << "commit"; };
    Provider.OnInlineConnectionRollbackTransComplete = [&](TSQLConnection*, int) { Log << "rollback"; };
    Provider.OnInlineConnectionDisconnect = [&](TADOConnectionProviderVo* Sender, TSQLConnection*) {
        EXPECT_EQ(Sender, &Provider);
        Log << "disconnected";
    };
    Inline->SetConnectionString("Provider=SQLite;Data Source=" + Dir.filePath("events.db"));
    Inline->Open();
    Connection->BeginTrans();
    Connection->Execute("create table t (x integer)");
    Connection->CommitTrans();
    Connection->BeginTrans();
    Connection->RollbackTrans();
    Inline->Close();
    // Beginning, committing and rolling back have events of their own and do not appear as
    // executed statements. The second transaction runs no statement, so "rollback" directly
    // follows its "begin 1".
    EXPECT_EQ(Log, (QStringList{"will connect", "connected", "begin 1", "create table t (x integer)", "done", "commit",
                                "begin 1", "rollback", "disconnected"}));
}

// With KeepConnection off there is no lasting open state to wait for, so the connection stops
// counting as postponed while it is still closed.
TEST(ConnectionProvider, AConnectionThatClosesWhenIdleIsNeverWaitedFor)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TADOConnectionProviderVo Provider;
    Provider.InlineConnection()->SetConnectionString("Provider=SQLite;Data Source=" + Dir.filePath("idle.db"));
    EXPECT_TRUE(Provider.ConnectionIsPostponed());
    Provider.InlineConnection()->SetKeepConnection(false);
    EXPECT_FALSE(Provider.ConnectionIsPostponed());
    // Whoever needs it connects it, and it closes again once idle.
    EXPECT_EQ(Provider.ExecuteSQL("create table t (x integer)", nullptr), 0);
    EXPECT_FALSE(Provider.InlineConnection()->Connected());
}

// The handler runs early enough to replace the string that is about to be used.
TEST(ConnectionProvider, BeforeConnectMaySetTheConnectionString)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    TADOConnectionProviderVo Provider;
    Provider.InlineConnection()->SetConnectionString("Provider=SQLite;Data Source=%PROJECT_PATH%never.db");
    // The string is set on the platform connection itself, past the inline connection. The file
    // chosen.db can only exist if this later string won.
    Provider.InlineConnectionBeforeConnect = [&](TADOConnectionProviderVo*, TSQLConnection* Connection) {
        Connection->SetConnectionString("Provider=SQLite;Data Source=" + Dir.filePath("chosen.db"));
    };
    Provider.InlineConnection()->Open();
    EXPECT_TRUE(QFileInfo(Dir.filePath("chosen.db")).isFile());
}

// Setting one of the three ways clears the other two, so the driver never has to choose between
// them. The steps change from each way to another.
TEST(ADODataDriver, TheWaysToADatabaseExcludeOneAnother)
{
    TSQLConnection Connection;
    TADOConnectionProviderVo Provider;
    TADODataDriverVo Driver;
    Driver.SetADOConnection(&Connection);
    Driver.SetConnectionProvider(&Provider);
    EXPECT_EQ(Driver.ADOConnection(), nullptr);
    EXPECT_EQ(Driver.ConnectionProvider(), &Provider);
    Driver.SetConnectionString("Provider=SQLite;Data Source=:memory:");
    EXPECT_EQ(Driver.ConnectionProvider(), nullptr);
    // A connection string alone counts as a data connection, without a component behind it.
    EXPECT_TRUE(Driver.HasDataConnection());
    Driver.SetConnectionProvider(&Provider);
    EXPECT_TRUE(Driver.ConnectionString().isEmpty());
    Driver.SetADOConnection(&Connection);
    EXPECT_EQ(Driver.ConnectionProvider(), nullptr);
    {
        // The provider is destroyed at the end of the block while the driver still uses it. The
        // driver must have dropped its pointer by then, or the check below would find a dangling
        // one.
        TADOConnectionProviderVo Gone;
        Driver.SetConnectionProvider(&Gone);
    }
    EXPECT_EQ(Driver.ConnectionProvider(), nullptr);
}

// --- A memory table on a driver ------------------------------------------------------------------

class MemTableOnDriver : public ::testing::Test
{
protected:
    // Prepares a real table with the records 1:a, 2:b, 3:c and a driver that can read and write
    // it. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FProvider.InlineConnection()->SetConnectionString("Provider=SQLite;Data Source=" + FDir.filePath("t.db"));
        FProvider.SetServerType("AnsiServer");
        TSQLConnection* Connection = FProvider.CurrentTimeConnection();
        FProvider.InlineConnection()->Open();
        // The server assigns the key when none is given. The "not null" on name is what a later
        // test relies on to have a change refused.
        Connection->Execute("create table emp (id integer primary key, name varchar(40) not null)");
        Connection->Execute("insert into emp (name) values ('a'), ('b'), ('c')");
        FDriver.SetConnectionProvider(&FProvider);
        FDriver.SetSelectSQL("select id, name from emp order by id");
        // Names the field whose value the server makes, so that the new key can be brought back
        // into the memory table after an insert.
        FDriver.SpecParams()->SetValues("AUTO_INCREMENT_FIELD", "id");
        // The driver builds its insert, update and delete statements from these settings. The key
        // finds the record, and only name is written, so id is left to the server.
        FDriver.DynaSQLParams()->SetUpdateTable("emp");
        FDriver.DynaSQLParams()->SetKeyFields("id");
        FDriver.DynaSQLParams()->SetUpdateFields("name");
        FDriver.DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo, dsoDynamicSQLDeleteVo});
        FTable.SetDataDriver(&FDriver);
        FTable.SetFetchAllOnOpen(true);
    }
    // Reads the database with a query of its own, past the memory table, so it shows what was
    // really written. Each record becomes "id:name".
    QStringList ServerNames()
    {
        TSQLQuery Query;
        Query.SetConnection(FProvider.CurrentTimeConnection());
        Query.SetSQL("select id, name from emp order by id");
        Query.Open();
        QStringList Names;
        for (; !Query.Eof(); Query.Next())
            Names << Query.FieldByName("id")->AsString() + ":" + Query.FieldByName("name")->AsString();
        return Names;
    }

    // Destruction runs from the last member to the first: the table goes before its driver, the
    // driver before its provider, and the folder last, when the connection to the file in it is
    // closed.
    QTemporaryDir FDir;
    TADOConnectionProviderVo FProvider;
    TADODataDriverVo FDriver;
    TMemTableVo FTable;
};

// One change of each kind is collected in memory and then written in a single call.
TEST_F(MemTableOnDriver, CachedChangesAreAppliedWithTheServerKey)
{
    FTable.SetCachedUpdates(true);
    FTable.Open();
    ASSERT_EQ(FTable.RecordCount(), 3);
    ASSERT_TRUE(FTable.Locate("id", Variant(2), {}));
    FTable.Edit();
    FTable.FieldByName("name")->SetAsString("B");
    FTable.Post();
    FTable.Append();
    FTable.FieldByName("name")->SetAsString("d");
    FTable.Post();
    // The first record is 1:a, so the delete removes that one.
    FTable.First();
    FTable.Delete();
    // The result counts the applied changes: one update, one insert and one delete.
    EXPECT_EQ(FTable.ApplyUpdates(), 3);
    EXPECT_EQ(ServerNames(), (QStringList{"2:B", "3:c", "4:d"}));
    // The record was appended without an id; finding it by name and reading 4 shows that the
    // server's key has replaced the empty value.
    ASSERT_TRUE(FTable.Locate("name", Variant("d"), {}));
    EXPECT_EQ(FTable.FieldByName("id")->AsInteger(), 4);
}

// Here each Post goes straight to the server, so ServerNames sees it without ApplyUpdates.
TEST_F(MemTableOnDriver, WithoutCachedUpdatesEveryPostIsWrittenAtOnce)
{
    FTable.Open();
    FTable.Append();
    FTable.FieldByName("name")->SetAsString("d");
    FTable.Post();
    EXPECT_EQ(ServerNames(), (QStringList{"1:a", "2:b", "3:c", "4:d"}));
    // The key has to be back in the record already, because the edit that follows is written by
    // looking up this id.
    EXPECT_EQ(FTable.FieldByName("id")->AsInteger(), 4);
    FTable.Edit();
    FTable.FieldByName("name")->SetAsString("D");
    FTable.Post();
    EXPECT_EQ(ServerNames().last(), "4:D");
    // A post the server refuses propagates and leaves the record in edit.
    FTable.Edit();
    // Clearing makes the name null, which the table's "not null" refuses.
    FTable.FieldByName("name")->Clear();
    EXPECT_THROW(FTable.Post(), EDatabaseError);
    // Still being in edit lets the user correct the value or cancel, as done next.
    EXPECT_EQ(FTable.State(), dsEdit);
    FTable.Cancel();
    EXPECT_EQ(ServerNames().last(), "4:D");
}

// Covers the provider's own entry points, which work without a driver or a dataset.
TEST_F(MemTableOnDriver, ProviderRunsSQLForItsDrivers)
{
    TParams Params;
    // The parameter is matched by its name, ":least" in the text. With the value 2 the records b
    // and c remain.
    Params.CreateParam(ftInteger, "least", ptInput)->SetAsInteger(2);
    TMemTableDataVo Data;
    // Fields follow the select list, so name is 0 and id is 1; record 1 is the second one, "c".
    FProvider.FillMemTableForSQL("select name, id from emp where id >= :least order by id", &Params, &Data);
    ASSERT_EQ(Data.DataStruct()->Count(), 2);
    ASSERT_EQ(Data.RecordsList()->Count(), 2);
    EXPECT_EQ(Data.RecordsList()->Rec(1)->GetDataValue(0, dvvValueVo).AsString(), "c");

    // Returns one record as a list of values in select order, here 2 and "b".
    const QList<Variant> Row = FProvider.ExecuteSQLGetRecordAsVarArray("select id, name from emp where name = :name",
                                                                       {{"name", Variant("b")}});
    ASSERT_EQ(Row.size(), 2);
    EXPECT_EQ(Row[0].AsInteger(), 2);
    // Without a matching record the list is empty, which a caller has to check before taking a
    // value by index.
    EXPECT_TRUE(
        FProvider.ExecuteSQLGetRecordAsVarArray("select id from emp where id = :id", {{"id", Variant(99)}}).isEmpty());
    // The result is the number of records the statement touched; all three count although no name
    // changes.
    EXPECT_EQ(FProvider.ExecuteSQL("update emp set name = name", nullptr), 3);
    EXPECT_EQ(FProvider.GetTableFieldNames("emp"), (QStringList{"id", "name"}));
}

// SetUp has already made the table read through this driver, so a driver reading from the table
// would close a circle.
TEST_F(MemTableOnDriver, ProviderDataSetCannotBeTheConsumingTable)
{
    // Caught by hand because the message is checked as well as the type. Only its end is compared,
    // which leaves room for a prefix.
    try {
        FDriver.SetProviderDataSet(&FTable);
        FAIL() << "circular provider accepted";
    } catch (const EDatabaseError& E) {
        EXPECT_TRUE(
            E.Message().endsWith("Circular of ProviderDataSet and TMemTableVo.DataDriver assigning is not allowed"));
    }
}

} // namespace
} // namespace vorlane
