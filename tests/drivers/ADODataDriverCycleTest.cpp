// The database driver against real servers: fill a store through the driver, edit, insert and
// delete, apply with generated statements, take the server's key back, and meet an update error
// with every action. One body, run on a SQLite file in a temporary folder, on PostgreSQL when
// VORLANE_PG is set and on MariaDB when VORLANE_MARIADB is set (see .ci/postgres-start and
// .ci/mariadb-start). MariaDB stands in for the "@@IDENTITY" dialects.
#include <gtest/gtest.h>
#include <memory>

#include "drivers/ADODataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlQuery.h"
#include "platform/db/SqlTestBackends.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

using test::TBackendNames;
using test::TMariaDBBackend;
using test::TPostgreSQLBackend;
using test::TSQLiteBackend;

// Each typed test starts from the same three-row emp table, and SetUp wires a provider, a driver
// and its generated-statement options to the backend's connection. Fill pulls the rows through the
// driver into FData, the tests change records there with updates cached, and ApplyUpdates sends
// them back. ServerRows then reads the table with a query of its own, so results are checked on
// the server and not in the store. A second, PostgreSQL-only test further down sends one value per
// column type through a similar write and reads it into a fresh store.
template <typename TBackend>
class DriverCycle : public test::TServerTest<TBackend>
{
protected:
    using test::TServerTest<TBackend>::FConnection;

    void SetUp() override
    {
        test::TServerTest<TBackend>::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested here
        // before the connection is used.
        if (this->IsSkipped())
            return;
        // The backend supplies the type text of the key column, since each server spells a
        // self-numbering key in its own way.
        FConnection.Execute(QStringLiteral("CREATE TABLE emp (id %1, name VARCHAR(40) NOT NULL, salary NUMERIC(10,2))")
                                .arg(QLatin1String(TBackend::AutoKey)));
        // Both markers take the same number, so i = 2 inserts 'e2' with 2.5. The server numbers
        // the keys itself, and the tests count on ids 1 to 3 with 4 as the next.
        for (int i = 1; i <= 3; ++i)
            FConnection.Execute(QStringLiteral("INSERT INTO emp (name, salary) VALUES ('e%1', %1.5)").arg(i));

        FProvider.SetConnection(&FConnection);
        FProvider.SetServerType(TBackend::ServerType);
        FDriver.SetConnectionProvider(&FProvider);
        FDriver.SetSelectSQL("select id, name, salary from emp order by id");
        // RefreshRecord needs this statement: it fetches one row by the record's own key, bound to
        // :id.
        FDriver.SetGetrecSQL("select id, name, salary from emp where id = :id");
        // Names the column whose value the server makes. It marks the field as auto-increment in
        // the built structure and lets an insert bring its new key back into the record.
        FDriver.SpecParams()->SetValues("AUTO_INCREMENT_FIELD", "id");
        TDynaSQLParamsVo* Dyna = FDriver.DynaSQLParams();
        Dyna->SetUpdateTable("emp");
        Dyna->SetKeyFields("id");
        Dyna->SetUpdateFields("name,salary");
        Dyna->SetSkipUnchangedFields(true);
        Dyna->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo, dsoDynamicSQLDeleteVo});
    }
    // GoogleTest calls this after a skipped SetUp as well, so the driver may have no provider
    // here. The driver ends its reading before the base class tears down its part.
    void TearDown() override
    {
        FDriver.ConsumerClosed(nullptr);
        test::TServerTest<TBackend>::TearDown();
    }

    //! Structure and all records, as a memory table opens a driver-fed store.
    int Fill()
    {
        // This has to be EXPECT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns int. The reader comes first, as the structure is
        // built from what it selected.
        EXPECT_NE(FDriver.GetDataReader(), nullptr);
        FDriver.BuildDataStruct(FData.DataStruct());
        // With cached updates on, posted edits, inserts and deletes wait in the store until
        // ApplyUpdates.
        FData.RecordsList()->SetCachedUpdates(true);
        return FDriver.ReadData(&FData, -1);
    }
    TMemoryRecordVo* Rec(int Index) const { return FData.RecordsList()->Rec(Index); }
    Variant Value(const TMemoryRecordVo* R, const char* Column) const
    {
        return R->GetDataValue(FData.DataStruct()->FieldIndex(Column), dvvValueVo);
    }
    // Goes through Edit and Post so that the change is logged as an update. V may be null; a NOT
    // NULL column is refused only when the server sees it.
    void Set(TMemoryRecordVo* R, const char* Column, const Variant& V)
    {
        R->Edit();
        R->SetDataValue(FData.DataStruct()->FieldIndex(Column), dvvValueVo, V);
        R->Post();
    }
    //! "id:name:salary" per row as the server has it now.
    QStringList ServerRows()
    {
        // Numbers are printed in their shortest form, so 1.0 comes out as "1", and a NULL salary
        // reads as 0. The expected strings in the tests rely on both.
        TSQLQuery Query;
        Query.SetConnection(&FConnection);
        Query.SetSQL("select id, name, salary from emp order by id");
        Query.Open();
        QStringList Rows;
        for (; !Query.Eof(); Query.Next())
            Rows << QStringLiteral("%1:%2:%3")
                        .arg(Query.Fields()->Fields(0)->AsInteger())
                        .arg(Query.Fields()->Fields(1)->AsString())
                        .arg(Query.Fields()->Fields(2)->AsFloat());
        return Rows;
    }
    // Installs a handler that counts the error and gives the same answer to each one. It replaces
    // any earlier handler, so a test may call this again for another action.
    void Answer(TUpdateErrorActionVo Action)
    {
        FDriver.OnUpdateError = [this, Action](TDataDriverVo*, TMemTableDataVo*, TMemoryRecordVo* R,
                                               const EDatabaseError&, TUpdateErrorActionVo& Result) {
            ++FErrors;
            Result = Action;
            // A retry sends the same record again, so without a new name it would meet the same
            // NOT NULL error.
            if (Action == ueaRetryVo)
                R->SetDataValue(FData.DataStruct()->FieldIndex("name"), dvvValueVo, Variant("fixed"));
        };
    }

    TADOConnectionProviderVo FProvider;
    // Declared after the provider it points to, and so destroyed before it.
    TADODataDriverVo FDriver;
    TMemTableDataVo FData;
    int FErrors = 0;
};

TYPED_TEST_SUITE(DriverCycle, test::TAllBackends, TBackendNames);

// The fixture's base depends on the type parameter, so its members are reached through this-> in
// the typed tests. A count of -1 reads all the rows at once; the second read returns 0 and adds
// nothing.
TYPED_TEST(DriverCycle, FillsTheStoreInOneBlock)
{
    EXPECT_EQ(this->Fill(), 3);
    EXPECT_TRUE(this->FDriver.ProviderEOF());
    EXPECT_EQ(this->FDriver.ReadData(&this->FData, -1), 0);
    ASSERT_EQ(this->FData.DataStruct()->Count(), 3);
    EXPECT_TRUE(this->FData.DataStruct()->FieldByName("id")->AutoIncrement());
    EXPECT_EQ(this->Value(this->Rec(1), "name").AsString(), "e2");
    EXPECT_DOUBLE_EQ(this->Value(this->Rec(2), "salary").AsDouble(), 3.5);
}

// Makes one change of each kind in a single apply. The id of the new record is left unset, and the
// server's 4 must appear both in its table and in the record.
TYPED_TEST(DriverCycle, AppliesEditsInsertsAndDeletesAndTakesTheKeyBack)
{
    ASSERT_EQ(this->Fill(), 3);
    this->Set(this->Rec(1), "name", Variant("changed"));
    TMemoryRecordVo* Added = this->FData.RecordsList()->NewRecord();
    // Columns 1 and 2 are name and salary, in the order of the select list.
    Added->SetDataValue(1, dvvValueVo, Variant("added"));
    Added->SetDataValue(2, dvvValueVo, Variant(9.25));
    Added->Post();
    // Index 2 is still e3, the third loaded row, with the added record behind it.
    this->FData.RecordsList()->DeleteRecord(2);

    EXPECT_EQ(this->FDriver.ApplyUpdates(&this->FData), 3);
    EXPECT_EQ(this->ServerRows(), (QStringList{"1:e1:1.5", "2:changed:2.5", "4:added:9.25"}));
    EXPECT_EQ(this->Value(Added, "id").AsInteger(), 4);
    EXPECT_FALSE(this->FData.RecordsList()->HasCachedChanges());
    // Three loaded, one added and one deleted leaves three.
    EXPECT_EQ(this->FData.RecordsList()->Count(), 3);

    // The taken-back key is what later writes of the record use.
    this->Set(Added, "salary", Variant(1.0));
    // Only the salary edit is pending now. A count of 1 and a row still numbered 4 show that it
    // went out as an update of that key and not as a second insert.
    EXPECT_EQ(this->FDriver.ApplyUpdates(&this->FData), 1);
    EXPECT_EQ(this->ServerRows().last(), "4:added:1");
}

TYPED_TEST(DriverCycle, MemoryTableRoundTrip)
{
    TMemTableVo Table;
    Table.SetDataDriver(&this->FDriver);
    Table.SetCachedUpdates(true);
    Table.Open();
    EXPECT_EQ(Table.RecordCount(), 1); // lazy: one record per step beyond the loaded rows
    // Moving to the end makes the table fetch the remaining rows.
    Table.Last();
    ASSERT_EQ(Table.RecordCount(), 3);
    ASSERT_TRUE(Table.Locate("id", Variant(3), {}));
    Table.Edit();
    Table.FieldByName("salary")->SetAsFloat(7.75);
    Table.Post();
    // Only the name is filled in, so the salary is stored as NULL and shows as 0 in the expected
    // rows.
    Table.Append();
    Table.FieldByName("name")->SetAsString("appended");
    Table.Post();
    Table.First();
    Table.Delete();
    EXPECT_EQ(Table.ApplyUpdates(), 3);
    EXPECT_EQ(this->ServerRows(), (QStringList{"2:e2:2.5", "3:e3:7.75", "4:appended:0"}));
    // The row is looked up by name because its id is the value under test.
    ASSERT_TRUE(Table.Locate("name", Variant("appended"), {}));
    EXPECT_EQ(Table.FieldByName("id")->AsInteger(), 4);
    Table.Close();
}

// The text holds a quote, backslashes and a comment mark. It is stored through a parameter, which
// needs no quoting, and then searched for as a literal. A literal that ended early would give a
// syntax error or a different set of rows, not the single row 2.
TYPED_TEST(DriverCycle, FilterTextWithQuotedLiteralsReachesTheServerIntact)
{
    const QString Tricky = QStringLiteral("o'b\\c\\' or 1=1 --");
    TParams Params;
    Params.CreateParam(ftWideString, "name", ptInput)->SetAsString(Tricky);
    this->FConnection.Execute("update emp set name = :name where id = 2", &Params);
    this->FDriver.SetSelectSQL("select id, name, salary from emp %Filter% order by id");
    // Neither the select nor the filter text contains the word where, so the macro must supply it.
    this->FDriver.MacroVars()->SetSpecMacrosUsages({smuUseFilterMacroVo, smuFilterAsWhereClauseVo});
    this->FDriver.ApplyFilterText("name = " + this->FDriver.QuoteStringLiteral(Tricky));
    ASSERT_EQ(this->Fill(), 1);
    EXPECT_EQ(this->Value(this->Rec(0), "id").AsInteger(), 2);
    EXPECT_EQ(this->Value(this->Rec(0), "name").AsString(), Tricky);
}

// The row is changed behind the store's back, and refreshing must replace the old name in the
// record. Once the row is deleted there is nothing to fetch, and the refresh must raise an error.
TYPED_TEST(DriverCycle, RefreshesOneRecordFromTheServer)
{
    ASSERT_EQ(this->Fill(), 3);
    this->FConnection.Execute("update emp set name = 'server side' where id = 2");
    this->FDriver.RefreshRecord(this->Rec(1));
    EXPECT_EQ(this->Value(this->Rec(1), "name").AsString(), "server side");
    this->FConnection.Execute("delete from emp where id = 2");
    EXPECT_THROW(this->FDriver.RefreshRecord(this->Rec(1)), EDatabaseError);
}

// One expected result for three edits of which the middle one fails: the count returned, the
// server's rows, and the status left on the failed and on the last record.
struct TActionOutcome
{
    TUpdateErrorActionVo Action;
    // Not compared for ueaBreakRaiseVo, where the call throws and returns no count.
    int Written;
    QStringList Server;
    TUpdateStatus FailedStatus;
    TUpdateStatus LastStatus;
};

TYPED_TEST(DriverCycle, UpdateErrorWithEachAction)
{
    // ueaCountinueVo drops the failed edit, leaving the record unmodified although the server
    // still has e2, while ueaCountinueSkip keeps it pending. Both break actions stop before the
    // third record, yet the first row's "a" stays on the server. ueaRetryVo gets all three
    // written.
    const TActionOutcome Outcomes[] = {
        {ueaCountinueVo, 2, {"1:a:1.5", "2:e2:2.5", "3:c:3.5"}, usUnmodified, usUnmodified},
        {ueaCountinueSkip, 2, {"1:a:1.5", "2:e2:2.5", "3:c:3.5"}, usModified, usUnmodified},
        {ueaBreakAbortVo, 1, {"1:a:1.5", "2:e2:2.5", "3:e3:3.5"}, usModified, usModified},
        {ueaBreakRaiseVo, 1, {"1:a:1.5", "2:e2:2.5", "3:e3:3.5"}, usModified, usModified},
        {ueaRetryVo, 3, {"1:a:1.5", "2:fixed:2.5", "3:c:3.5"}, usUnmodified, usUnmodified},
    };
    for (const TActionOutcome& Outcome : Outcomes) {
        SCOPED_TRACE(int(Outcome.Action));
        // Earlier actions leave their names on the server, so the rows are put back before the
        // store is filled again.
        for (int Id = 1; Id <= 3; ++Id)
            this->FConnection.Execute(QStringLiteral("update emp set name = 'e%1' where id = %1").arg(Id));
        // The old records, some still modified, are dropped and the driver's reading is ended, so
        // that Fill starts from an empty store.
        this->FData.DestroyTable();
        this->FDriver.ConsumerClosed(nullptr);
        ASSERT_EQ(this->Fill(), 3);
        this->FErrors = 0;
        this->Answer(Outcome.Action);
        this->Set(this->Rec(0), "name", Variant("a"));
        this->Set(this->Rec(1), "name", Variant::Null()); // NOT NULL: the server refuses it
        this->Set(this->Rec(2), "name", Variant("c"));
        int Written = -1;
        if (Outcome.Action == ueaBreakRaiseVo)
            EXPECT_THROW(this->FDriver.ApplyUpdates(&this->FData), EDatabaseError);
        else
            Written = this->FDriver.ApplyUpdates(&this->FData);
        if (Outcome.Action != ueaBreakRaiseVo) {
            EXPECT_EQ(Written, Outcome.Written);
        }
        // One call is right for all actions: the breaks never reach the third record, and the
        // retry succeeds at its second attempt.
        EXPECT_EQ(this->FErrors, 1);
        EXPECT_EQ(this->ServerRows(), Outcome.Server);
        EXPECT_EQ(this->Rec(1)->UpdateStatus(), Outcome.FailedStatus);
        EXPECT_EQ(this->Rec(2)->UpdateStatus(), Outcome.LastStatus);
        // No way out of the apply, the exception included, may leave a transaction open on the
        // connection.
        EXPECT_FALSE(this->FConnection.InTransaction());
    }
}

// Fifty inserts differ only in the value of name, which must travel as a parameter. If it were
// part of the text, each record would need a statement of its own.
TYPED_TEST(DriverCycle, StatementsArePreparedOncePerText)
{
    ASSERT_EQ(this->Fill(), 3);
    // Taken after Fill, so statements prepared for reading are not counted.
    const int Before = this->FConnection.PreparedCount();
    for (int i = 0; i < 50; ++i) {
        TMemoryRecordVo* Added = this->FData.RecordsList()->NewRecord();
        Added->SetDataValue(1, dvvValueVo, Variant(QStringLiteral("n%1").arg(i)));
        Added->Post();
    }
    EXPECT_EQ(this->FDriver.ApplyUpdates(&this->FData), 50);
    EXPECT_LE(this->FConnection.PreparedCount() - Before, 2); // the insert and the key query
    EXPECT_EQ(this->ServerRows().size(), 53);
}

} // namespace
} // namespace vorlane

namespace vorlane {
namespace {

//! One column of the type round trip: its PostgreSQL type and the value written.
struct TTypeColumn
{
    const char* Name;
    const char* SqlType;
    Variant Value;
};

TEST(DriverTypes, PostgreSQLRoundTripOfEveryColumnType)
{
    TPostgreSQLBackend Backend;
    if (!Backend.Available())
        GTEST_SKIP() << Backend.Skip().toStdString();
    // The values sit where conversions tend to go wrong: an integer beyond 32 bits, a negative
    // decimal, quotes, a backslash, a line break, a non-ASCII letter and a leap day. The
    // floating-point values are exact in binary, so they can be compared for equality. The byte
    // array is given its length because it begins with a zero byte.
    const TTypeColumn Columns[] = {
        {"c_small", "SMALLINT", Variant(short(-12))},
        {"c_int", "INTEGER", Variant(123456)},
        {"c_big", "BIGINT", Variant(9000000000LL)},
        {"c_real", "REAL", Variant(1.5f)},
        {"c_double", "DOUBLE PRECISION", Variant(2.25)},
        {"c_numeric", "NUMERIC(12,4)", VarFMTBcdCreate(QStringLiteral("-1234.5678"), 12, 4)},
        {"c_money", "NUMERIC(19,4)", Variant(Currency::FromRaw(123456789))},
        {"c_bool", "BOOLEAN", Variant(true)},
        {"c_varchar", "VARCHAR(20)", Variant(QStringLiteral("h\u00e9llo 'q'"))},
        {"c_char", "CHAR(5)", Variant(QStringLiteral("abcde"))},
        {"c_text", "TEXT", Variant(QStringLiteral("line 1\nline 2 \\ end"))},
        {"c_date", "DATE", Variant::FromDateTime(EncodeDate(2024, 2, 29))},
        {"c_time", "TIME", Variant::FromDateTime(EncodeTime(13, 14, 15, 0))},
        {"c_ts", "TIMESTAMP", Variant::FromDateTime(EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0))},
        {"c_bytes", "BYTEA", Variant(QByteArray("\x00\x01\xfe\xff", 4))},
    };
    TSQLConnection Connection;
    Connection.SetConnectionString(Backend.ConnectionString());
    Connection.Open();
    Backend.Prepare(Connection);
    // The key comes first, so it is field 0 in both stores.
    QStringList Definitions{QStringLiteral("id SERIAL PRIMARY KEY")};
    for (const TTypeColumn& Column : Columns)
        Definitions << QStringLiteral("%1 %2").arg(QLatin1String(Column.Name), QLatin1String(Column.SqlType));
    Connection.Execute(QStringLiteral("CREATE TABLE kinds (%1)").arg(Definitions.join(QStringLiteral(", "))));

    // Held by pointer so that the driver can be destroyed before the cleanup while the connection
    // still exists.
    auto Driver = std::make_unique<TADODataDriverVo>();
    Driver->SetADOConnection(&Connection);
    Driver->SetSelectSQL("select * from kinds order by id");
    Driver->SpecParams()->SetValues("AUTO_INCREMENT_FIELD", "id");
    Driver->DynaSQLParams()->SetUpdateTable("kinds");
    Driver->DynaSQLParams()->SetKeyFields("id");
    Driver->DynaSQLParams()->SetFieldListSource(tflsDataBaseSchemaVo); // the table's columns
    Driver->DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo});

    TMemTableDataVo Written;
    Driver->GetDataReader();
    Driver->BuildDataStruct(Written.DataStruct());
    // The table is empty, so this pass only yields the column structure that the new record needs.
    ASSERT_EQ(Driver->ReadData(&Written, -1), 0);
    Written.RecordsList()->SetCachedUpdates(true);
    TMemoryRecordVo* Rec = Written.RecordsList()->NewRecord();
    for (const TTypeColumn& Column : Columns)
        Rec->SetDataValue(Written.DataStruct()->FieldIndex(Column.Name), dvvValueVo, Column.Value);
    Rec->Post();
    ASSERT_EQ(Driver->ApplyUpdates(&Written), 1);
    // Ends the first reading, so that the next GetDataReader runs the select again and sees the
    // inserted row.
    Driver->ConsumerClosed(nullptr);

    // A separate store makes sure that the compared values came from the server and not from
    // memory.
    TMemTableDataVo Read;
    Driver->GetDataReader();
    Driver->BuildDataStruct(Read.DataStruct());
    ASSERT_EQ(Driver->ReadData(&Read, -1), 1);
    const TMemoryRecordVo* Back = Read.RecordsList()->Rec(0);
    EXPECT_EQ(Back->GetDataValue(0, dvvValueVo), Rec->GetDataValue(0, dvvValueVo)); // the taken-back id
    for (const TTypeColumn& Column : Columns) {
        // The sent value is taken from the record and not from the table above, so both sides have
        // been held in a store field.
        const Variant Sent = Rec->GetDataValue(Written.DataStruct()->FieldIndex(Column.Name), dvvValueVo);
        const Variant Got = Back->GetDataValue(Read.DataStruct()->FieldIndex(Column.Name), dvvValueVo);
        EXPECT_EQ(VarCompareValue(Sent, Got), vrEqual)
            << Column.Name << ": " << VarDebugText(Sent).toStdString() << " vs " << VarDebugText(Got).toStdString();
    }
    Driver.reset();
    Backend.Cleanup(Connection);
}

} // namespace
} // namespace vorlane
