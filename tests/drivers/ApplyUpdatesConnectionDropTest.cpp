// A PostgreSQL connection that drops under ApplyUpdates: the server ends the session's backend,
// the apply fails, and the change log is left whole (the same records still edited, inserted and
// deleted, with their old values) so that after reconnecting a second apply writes them all.
// Runs when VORLANE_PG is set (see .ci/postgres-start and build/postgres.env).
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Fields.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlQuery.h"

namespace vorlane {
namespace {

// Two sessions share one server: FConnection belongs to the driver and is the one that gets ended,
// while FAdmin creates the data, ends the other session, reads the rows and cleans up. All work
// happens in a schema made for this process. The test takes a text copy of the change log, drops
// the session, applies, and compares the log and the server's rows with what they were. It then
// reconnects, selects the schema again and applies once more.
class ApplyUpdatesConnectionDrop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLANE_PG"))
            GTEST_SKIP() << "VORLANE_PG is not set; run .ci/postgres-start and export build/postgres.env";
        for (TSQLConnection* Connection : {&FConnection, &FAdmin}) {
            Connection->SetConnectionString(QStringLiteral("Provider=PostgreSQL;")
                                            + qEnvironmentVariable("VORLANE_PG"));
            Connection->Open();
        }
        // The process id keeps test runs on one server apart. The name is kept already quoted, so
        // it can be put into statements as it stands.
        FSchema = FAdmin.Dialect().QuoteIdentifier(
            QStringLiteral("vorlane_drop%1").arg(QCoreApplication::applicationPid()));
        FAdmin.Execute(QStringLiteral("CREATE SCHEMA ") + FSchema);
        FAdmin.Execute(
            QStringLiteral("CREATE TABLE %1.emp (id SERIAL PRIMARY KEY, name VARCHAR(40) NOT NULL)").arg(FSchema));
        for (int i = 1; i <= 3; ++i)
            FAdmin.Execute(QStringLiteral("INSERT INTO %1.emp (name) VALUES ('e%2')").arg(FSchema).arg(i));
        // The driver's statements name emp without a schema, so the search path must be set before
        // they run.
        UseSchema();

        FDriver.SetADOConnection(&FConnection);
        FDriver.SetSelectSQL("select id, name from emp order by id");
        FDriver.SpecParams()->SetValues("AUTO_INCREMENT_FIELD", "id");
        TDynaSQLParamsVo* Dyna = FDriver.DynaSQLParams();
        Dyna->SetUpdateTable("emp");
        Dyna->SetKeyFields("id");
        Dyna->SetUpdateFields("name");
        Dyna->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo, dsoDynamicSQLDeleteVo});
    }
    void TearDown() override
    {
        // After a skip nothing was opened, and there is no schema to drop.
        if (!FAdmin.Connected())
            return;
        // The table is closed first, so that the driver is done with emp before it is dropped.
        FTable.Close();
        // Dropping with CASCADE makes PostgreSQL send a notice about the objects that go with the
        // schema; this keeps it out of the output.
        FAdmin.Execute(QStringLiteral("SET client_min_messages TO warning"));
        FAdmin.Execute(QStringLiteral("DROP SCHEMA ") + FSchema + QStringLiteral(" CASCADE"));
    }

    // The search path belongs to the server session and is lost with it, so this must be called
    // again after each reconnect.
    void UseSchema() { FConnection.Execute(QStringLiteral("SET search_path TO ") + FSchema); }

    //! Ends the driver connection's server session from the other connection.
    void DropDriverSession()
    {
        // The process id has to be asked for on the driver's own connection, since the function
        // reports the session that runs it.
        TSQLQuery Pid;
        Pid.SetConnection(&FConnection);
        Pid.SetSQL("select pg_backend_pid()");
        Pid.Open();
        const int Backend = Pid.Fields()->Fields(0)->AsInteger();
        Pid.Close();
        // Only this session: other sessions on the same database are not ours to end.
        FAdmin.Execute(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(Backend));
    }

    //! The change log as "status:old name>new name" per entry, in log order.
    QStringList ChangeLog()
    {
        QStringList Entries;
        const int Name = FTable.MemTableData()->DataStruct()->FieldIndex("name");
        // Empty places in the log are passed over. An old name is read only for modified records,
        // so the edit of row 2 ends in "e2>changed" and the insert in ">added".
        for (const TMemoryRecordVo* Rec : FTable.MemTableData()->RecordsList()->DeltaList())
            if (Rec)
                Entries << QStringLiteral("%1:%2>%3")
                               .arg(int(Rec->UpdateStatus()))
                               .arg(Rec->UpdateStatus() != usModified
                                        ? QString()
                                        : Rec->GetDataValue(Name, dvvOldValueVo).AsString())
                               .arg(Rec->GetDataValue(Name, dvvValueVo).AsString());
        return Entries;
    }

    QStringList ServerRows()
    {
        TSQLQuery Query;
        // Read through FAdmin, which still works when the driver's session is gone. Its search
        // path was never set, so the table is named with its schema.
        Query.SetConnection(&FAdmin);
        Query.SetSQL(QStringLiteral("select id, name from %1.emp order by id").arg(FSchema));
        Query.Open();
        QStringList Rows;
        for (; !Query.Eof(); Query.Next())
            Rows << QStringLiteral("%1:%2")
                        .arg(Query.Fields()->Fields(0)->AsInteger())
                        .arg(Query.Fields()->Fields(1)->AsString());
        return Rows;
    }

    QString FSchema;
    TSQLConnection FConnection;
    TSQLConnection FAdmin;
    TADODataDriverVo FDriver;
    TMemTableVo FTable;
};

TEST_F(ApplyUpdatesConnectionDrop, TheChangeLogSurvivesForARetryAfterReconnecting)
{
    FTable.SetDataDriver(&FDriver);
    FTable.SetCachedUpdates(true);
    FTable.Open();
    // Loads all rows, so that the edits and the later comparison cover the whole table.
    FTable.Last();
    ASSERT_EQ(FTable.RecordCount(), 3);
    ASSERT_TRUE(FTable.Locate("id", Variant(2), {}));
    FTable.Edit();
    FTable.FieldByName("name")->SetAsString("changed");
    FTable.Post();
    FTable.Append();
    FTable.FieldByName("name")->SetAsString("added");
    FTable.Post();
    FTable.First();
    FTable.Delete();
    const QStringList Log = ChangeLog();
    // One entry each for the edit, the insert and the delete.
    ASSERT_EQ(Log.size(), 3);

    DropDriverSession();
    bool Failed = false;
    // The apply may report the failure by throwing or by returning with changes still cached. Both
    // are accepted, but not a return with an empty log.
    try {
        FTable.ApplyUpdates();
    } catch (const Exception& E) {
        Failed = true;
        EXPECT_FALSE(E.Message().isEmpty());
    }
    EXPECT_TRUE(Failed || FTable.MemTableData()->RecordsList()->HasCachedChanges())
        << "the apply reported success on a dropped connection";
    EXPECT_EQ(ChangeLog(), Log);
    // None of the three changes may have reached the server in part.
    EXPECT_EQ(ServerRows(), (QStringList{"1:e1", "2:e2", "3:e3"}));

    // The client side is closed explicitly before opening, to start a new server session.
    FConnection.Close();
    FConnection.Open();
    UseSchema();
    EXPECT_EQ(FTable.ApplyUpdates(), 3);
    EXPECT_FALSE(FTable.MemTableData()->RecordsList()->HasCachedChanges());
    // PostgreSQL does not take back sequence numbers on rollback, so the id 4 also shows that the
    // failed apply used none.
    EXPECT_EQ(ServerRows(), (QStringList{"2:changed", "3:e3", "4:added"}));
}

} // namespace
} // namespace vorlane
