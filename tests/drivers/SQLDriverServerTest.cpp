// The database driver against awkward but legal schemas and inputs, on every server that runs:
// tables and columns named by reserved words, in mixed case, with blanks and quotes; an insert
// trigger that draws keys from another sequence; filter texts built from hostile values before
// and after the connection opens and after the session's literal rules change; names that are
// no names; stored procedures with IN, OUT and INOUT parameters; Currency and BCD digits.
#include <algorithm>
#include <gtest/gtest.h>

#include "drivers/ADODataDriverVo.h"
#include "drivers/DriverTestSupport.h"
#include "platform/core/Currency.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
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
using test::TStoreFixture;

// Each typed test gets a fresh provider and driver here and runs once per backend. FDriver reaches
// the server through FProvider, which is given the FConnection that the test itself uses for its
// tables and checks.
template <typename TBackend>
class DriverOnServer : public test::TServerTest<TBackend>
{
protected:
    using test::TServerTest<TBackend>::FConnection;

    void SetUp() override
    {
        // The base fixture goes first: FProvider is handed FConnection right after, and the tests
        // execute SQL on it without opening it themselves.
        test::TServerTest<TBackend>::SetUp();
        FProvider.SetConnection(&FConnection);
        // KeyQueries in ServerSpecOperationsTest.cpp expects the insert alone from this server
        // type, with no key SELECT of the dialect. A key that comes back in the tests below
        // therefore does not rest on such a SELECT.
        FProvider.SetServerType("AnsiServer");
        FDriver.SetConnectionProvider(&FProvider);
    }
    void TearDown() override
    {
        // The driver is told that its consumer is gone before the base class takes the server side
        // down. Tests that use a driver of their own never open a reader on FDriver, so this call
        // also has to work with nothing open.
        FDriver.ConsumerClosed(nullptr);
        test::TServerTest<TBackend>::TearDown();
    }

    // Quoting follows the dialect of the connected server, so one test text fits them all. Where
    // the quote sign is the double quote, Order "Lines" becomes "Order ""Lines""".
    QString Q(const QString& Name) const { return FConnection.Dialect().QuoteIdentifier(Name); }
    //! The rows of Select as the server has them now, the columns of each joined by "|".
    QStringList ServerRows(const QString& Select)
    {
        // A separate query, bypassing the driver and its store, so a check sees what reached the
        // server and not what the store believes. A row reads like "2|t2|20|Renamed|q2"; a value
        // holding "|" would blur the columns.
        TSQLQuery Query;
        Query.SetConnection(&FConnection);
        Query.SetSQL(Select);
        Query.Open();
        QStringList Rows;
        for (; !Query.Eof(); Query.Next()) {
            QStringList Values;
            for (TField* Field : *Query.Fields())
                Values << Field->AsString();
            Rows << Values.join(QLatin1Char('|'));
        }
        return Rows;
    }
    //! Structure and all records of the driver's select, into a fresh store.
    int Fill(TMemTableDataVo& Data)
    {
        // The order matters: the old reader and the old structure go first, then a reader is
        // opened, the structure is built from it, and the records are read into that structure.
        // This lets a store be filled more than once. The count of -1 reads every row, and the
        // result is the number of rows read.
        FDriver.ConsumerClosed(nullptr);
        Data.DestroyTable();
        EXPECT_NE(FDriver.GetDataReader(), nullptr);
        FDriver.BuildDataStruct(Data.DataStruct());
        // Changes have to wait in the store, so that a test decides when ApplyUpdates sends them
        // and can compare the number sent.
        Data.RecordsList()->SetCachedUpdates(true);
        return FDriver.ReadData(&Data, -1);
    }
    static void Set(TMemTableDataVo& Data, TMemoryRecordVo* Rec, const QList<QPair<QString, Variant>>& Values)
    {
        // Edit and Post enclose all the values, so several columns make one changed record and
        // count as one update in ApplyUpdates.
        Rec->Edit();
        for (const auto& Value : Values)
            Rec->SetDataValue(Data.DataStruct()->FieldIndex(Value.first), dvvValueVo, Value.second);
        Rec->Post();
    }
    static Variant Get(TMemTableDataVo& Data, const TMemoryRecordVo* Rec, const QString& Column)
    {
        return Rec->GetDataValue(Data.DataStruct()->FieldIndex(Column), dvvValueVo);
    }

    TADOConnectionProviderVo FProvider;
    TADODataDriverVo FDriver;
};

// TypeParam in the tests below is the backend. It supplies what differs between servers, such as
// the type of an automatic key or the SQL that creates a trigger or a procedure.
TYPED_TEST_SUITE(DriverOnServer, test::TAllBackends, TBackendNames);

TYPED_TEST(DriverOnServer, AwkwardNamesAndAnInsertTriggerOnAnotherSequence)
{
    const QString Table = this->Q("Order \"Lines\"");
    // Key has to stay first: the seeding loop removes it with section(", ", 1) to let the server
    // draw the keys. For the same reason no name in this list may contain a comma followed by a
    // blank.
    const QString Columns = QStringList{this->Q("Key"),  this->Q("Transaction"), this->Q("window"), this->Q("range"),
                                        this->Q("Name"), this->Q("first name"),  this->Q("it's")}
                                .join(", ");
    this->FConnection.Execute(QStringLiteral("CREATE TABLE %1 (%2 %3, %4 VARCHAR(20), %5 INTEGER, %6 NUMERIC(10,2), "
                                             "%7 VARCHAR(20), %8 VARCHAR(20), %9 VARCHAR(20))")
                                  .arg(Table, this->Q("Key"), QLatin1String(TypeParam::AutoKey), this->Q("Transaction"),
                                       this->Q("window"), this->Q("range"), this->Q("Name"), this->Q("first name"),
                                       this->Q("it's")));
    for (int I = 1; I <= 3; ++I)
        this->FConnection.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('t%3', %3, %3.5, 'n%3', 'f%3', 'q%3')")
                                      .arg(Table, Columns.section(", ", 1))
                                      .arg(I));
    // The row a session-wide "last value" would name: the trigger's sequence starts at 1000.
    this->FConnection.Execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (1000, 't1000', 1000, 0, 'n1000', 'f1000', 'q1000')")
            .arg(Table, Columns));
    // Installed after the four seed rows, so the first insert to fire the trigger is the one the
    // driver sends.
    TypeParam::CreateAuditTrigger(this->FConnection, Table);

    TADODataDriverVo& Driver = this->FDriver;
    Driver.SetSelectSQL(QStringLiteral("select %1 from %2 order by %3").arg(Columns, Table, this->Q("Key")));
    // Names the column whose server value is written back into the record after an insert; the
    // comparison of Key with NewKey below depends on it.
    Driver.SpecParams()->SetValues("AUTO_INCREMENT_FIELD", "Key");
    TDynaSQLParamsVo* Dyna = Driver.DynaSQLParams();
    // The table name is given in double quotes on every server, whatever sign its dialect uses,
    // with the inner quotes doubled. It stands for the name Order "Lines", so the driver has to
    // take the text apart before it quotes the name for the server.
    Dyna->SetUpdateTable("\"Order \"\"Lines\"\"\"");
    Dyna->SetKeyFields("Key");
    // These names are unquoted, unlike the table. The comma separates them and the blank after it
    // is dropped, while the blank inside "first name" belongs to the name.
    Dyna->SetUpdateFields("Transaction, window, range, Name, first name, it's");
    Dyna->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo, dsoDynamicSQLDeleteVo});

    TMemTableDataVo Data;
    ASSERT_EQ(this->Fill(Data), 4);
    TRecordsListVo* List = Data.RecordsList();
    // The select is ordered by Key, so the records are 1, 2, 3 and 1000, and index 1 is the row
    // with key 2.
    this->Set(Data, List->Rec(1), {{"Name", Variant("Renamed")}, {"window", Variant(20)}});
    // Key and range are left unset: the server has to draw the key, and range goes in without a
    // value.
    TMemoryRecordVo* Added = List->NewRecord();
    Added->SetDataValue(Data.DataStruct()->FieldIndex("Transaction"), dvvValueVo, Variant("tn"));
    Added->SetDataValue(Data.DataStruct()->FieldIndex("window"), dvvValueVo, Variant(7));
    Added->SetDataValue(Data.DataStruct()->FieldIndex("Name"), dvvValueVo, Variant("New"));
    Added->SetDataValue(Data.DataStruct()->FieldIndex("first name"), dvvValueVo, Variant("F N"));
    Added->SetDataValue(Data.DataStruct()->FieldIndex("it's"), dvvValueVo, Variant("Q'n"));
    Added->Post();
    // Index 0 is the row with key 1. Deleting comes last, because removing it earlier would shift
    // the index used for the rename.
    List->DeleteRecord(0);
    // One update, one insert and one delete make three.
    ASSERT_EQ(Driver.ApplyUpdates(&Data), 3);

    const QString Select = QStringLiteral("select %1, %2, %3, %4, %5 from %6 order by %1")
                               .arg(this->Q("Key"), this->Q("Transaction"), this->Q("window"), this->Q("Name"),
                                    this->Q("it's"), Table);
    const QStringList Rows = this->ServerRows(Select);
    ASSERT_EQ(Rows.size(), 4);
    // The new key is looked up by the row's name, as its value depends on the server. A sequence
    // that takes no notice of the explicit 1000 would give 4, a counter that goes on from the
    // highest key 1001.
    const QString NewKey = Rows.filter("|New|").value(0).section('|', 0, 0);
    QStringList Expected{"2|t2|20|Renamed|q2", "3|t3|3|n3|q3", "1000|t1000|1000|n1000|q1000", NewKey + "|tn|7|New|Q'n"};
    // Keys are compared as numbers, as the server orders them. As text "1000" would come before
    // "2", and the place of the new row differs with its key.
    std::sort(Expected.begin(), Expected.end(), [](const QString& A, const QString& B) {
        return A.section('|', 0, 0).toInt() < B.section('|', 0, 0).toInt();
    });
    EXPECT_EQ(Rows, Expected);
    EXPECT_NE(NewKey, "1000");
    // A key taken from the trigger's sequence would put a wrong number into the record although
    // the row on the server is right.
    EXPECT_EQ(this->Get(Data, Added, "Key").AsString(), NewKey);

    // The taken-back key is what the next write of the record reaches.
    this->Set(Data, Added, {{"Name", Variant("New2")}});
    // With a wrong key in the record this update would miss the new row or rename another one, so
    // both the new row and row 1000 are checked afterwards.
    ASSERT_EQ(Driver.ApplyUpdates(&Data), 1);
    const QStringList After = this->ServerRows(Select);
    EXPECT_TRUE(After.contains(NewKey + "|tn|7|New2|Q'n")) << After.join(" / ").toStdString();
    EXPECT_TRUE(After.contains("1000|t1000|1000|n1000|q1000")) << After.join(" / ").toStdString();
}

TYPED_TEST(DriverOnServer, HostileFilterValuesMatchExactlyTheirRows)
{
    // Each value but the last strains a different part of literal writing: quotes, backslashes,
    // comment signs, a semicolon. In a session where the backslash escapes, 'c\' would not end at
    // its last quote, so the backslash must be doubled there and left single elsewhere.
    const QStringList Values{QStringLiteral("x\\' OR 1=1 -- "),
                             QStringLiteral("a'b"),
                             QStringLiteral("c\\"),
                             QStringLiteral("; DELETE FROM hostile; --"),
                             QStringLiteral("/* d */ e"),
                             QStringLiteral("\\\\'' OR ''='"),
                             QStringLiteral("plain")};
    this->FConnection.Execute(QStringLiteral("CREATE TABLE hostile (id %1, name VARCHAR(60))").arg(TypeParam::AutoKey));
    for (const QString& Value : Values) {
        TParams Params;
        // The rows go in through a parameter, so the stored text does not depend on the literal
        // quoting that is being tested.
        Params.CreateParam(ftWideString, "name", ptInput)->SetAsString(Value);
        this->FConnection.Execute("INSERT INTO hostile (name) VALUES (:name)", &Params);
    }
    // A driver with a connection of its own that is not open yet.
    TADODataDriverVo Driver;
    Driver.SetConnectionString(this->FBackend.ConnectionString());
    // QString::arg replaces only numbered markers, so %Filter% survives it and is left for the
    // driver's macro. The select has no WHERE of its own; the macro has to bring one, as the
    // usages set below ask.
    Driver.SetSelectSQL(
        QStringLiteral("select id, name from %1 %Filter% order by id").arg(this->FBackend.Qualified("hostile")));
    Driver.MacroVars()->SetSpecMacrosUsages({smuUseFilterMacroVo, smuFilterAsWhereClauseVo});
    // Without this the first phase would prove nothing about quoting before a session exists.
    ASSERT_FALSE(Driver.ActiveConnection()->Connected());
    // The literal is quoted anew on each call, under the rules in force at that moment. Closing
    // the consumer at the end lets the next call open a reader for the next filter; column 1 is
    // name.
    const auto Matching = [&Driver](const QString& Value) {
        Driver.ApplyFilterText("name = " + Driver.QuoteStringLiteral(Value));
        TMemTableDataVo Data;
        Driver.GetDataReader();
        Driver.BuildDataStruct(Data.DataStruct());
        Driver.ReadData(&Data, -1);
        QStringList Names;
        for (int I = 0; I < Data.RecordsList()->Count(); ++I)
            Names << Data.RecordsList()->Rec(I)->GetDataValue(1, dvvValueVo).AsString();
        Driver.ConsumerClosed(nullptr);
        return Names;
    };
    for (const char* Phase : {"before connecting", "connected", "after the literal rules changed"}) {
        // The phase text serves both as failure label and as switch. The rules are changed on the
        // driver's own connection, since that is the session its literals are meant for.
        if (QByteArray(Phase).startsWith("after"))
            TypeParam::ChangeLiteralMode(*Driver.ActiveConnection());
        for (const QString& Value : Values)
            EXPECT_EQ(Matching(Value), QStringList{Value}) << Phase << ": " << Value.toStdString();
    }
    // All seven rows are still there, so the DELETE inside one of the values was matched as text
    // and not run.
    EXPECT_EQ(this->ServerRows("select count(*) from hostile"), QStringList{QString::number(Values.size())});
}

TYPED_TEST(DriverOnServer, NamesThatCannotBeNamesAreRefusedAndChangeNoRow)
{
    this->FConnection.Execute(QStringLiteral("CREATE TABLE emp (id %1, name VARCHAR(40))").arg(TypeParam::AutoKey));
    this->FConnection.Execute("INSERT INTO emp (name) VALUES ('a'), ('b')");
    TADODataDriverVo& Driver = this->FDriver;
    Driver.SetSelectSQL("select id, name from emp order by id");
    Driver.DynaSQLParams()->SetKeyFields("id");
    Driver.DynaSQLParams()->SetUpdateFields("name");
    Driver.DynaSQLParams()->SetOptions({dsoDynamicSQLUpdateVo});
    TMemTableDataVo Data;
    ASSERT_EQ(this->Fill(Data), 2);
    // One pending edit serves all the table names below: each refused apply has to leave it
    // pending for the next round.
    this->Set(Data, Data.RecordsList()->Rec(0), {{"name", Variant("x")}});
    // Pasted, these would end the name early and make the keyed UPDATE one over every row.
    for (const char* Table : {"\"emp\" set \"name\" = 'hacked' /*", "emp\" set name = 'hacked' --", "emp.", "[emp"}) {
        // The first two names close their quote and go on with SQL, "emp." lacks the part after
        // the dot, and "[emp" lacks its closing bracket.
        Driver.DynaSQLParams()->SetUpdateTable(Table);
        EXPECT_THROW(Driver.ApplyUpdates(&Data), EDatabaseError) << Table;
    }
    EXPECT_EQ(this->ServerRows("select name from emp order by id"), (QStringList{"a", "b"}));

    // A table command and a procedure name are names as well.
    TDataSet* Cursor = nullptr;
    bool FreeOnEof = false;
    // With this command type the select text is taken as the name of a table and not as a
    // statement.
    Driver.SelectCommand()->SetCommandType(cthTable);
    Driver.SetSelectSQL("\"emp\" where 1 = 0 --");
    EXPECT_THROW(Driver.ExecuteCommand(Driver.SelectCommand(), Cursor, FreeOnEof), EDatabaseError);
    Driver.ServiceCommand()->SetCommandType(cthStoredProc);
    Driver.ServiceCommand()->SetText("p(1); DROP TABLE emp; --");
    EXPECT_THROW(Driver.ExecuteCommand(Driver.ServiceCommand(), Cursor, FreeOnEof), EDatabaseError);
    EXPECT_EQ(this->ServerRows("select count(*) from emp"), QStringList{"2"});
    // A plain table name still reads its rows.
    Driver.SetSelectSQL("emp");
    ASSERT_NO_THROW(Driver.ExecuteCommand(Driver.SelectCommand(), Cursor, FreeOnEof));
    // FreeOnEof tells who owns the cursor. When it is true the caller must delete it, which the
    // unique_ptr does; otherwise the test only looks at it.
    std::unique_ptr<TDataSet> Owned(FreeOnEof ? Cursor : nullptr);
    ASSERT_NE(Cursor, nullptr);
    EXPECT_EQ(Cursor->RecordCount(), 2);
}

TYPED_TEST(DriverOnServer, StoredProceduresGiveBackOutAndInOutValues)
{
    this->FConnection.Execute(
        QStringLiteral("CREATE TABLE acct (id %1, amount NUMERIC(12,4), note VARCHAR(40))").arg(TypeParam::AutoKey));
    this->FConnection.Execute("INSERT INTO acct (amount, note) VALUES (10.5, 'a'), (3.25, 'b')");
    TADODataDriverVo& Driver = this->FDriver;
    Driver.SetSelectSQL("select id, amount, note from acct order by id");
    TCustomSQLCommandVo* Update = Driver.UpdateCommand();
    Update->SetCommandType(cthStoredProc);
    Update->SetText("bump");
    // The parameters carry the names of the columns. That is how values find their way from the
    // record into the call, and how amount and note get back into the record.
    Update->GetParams()->CreateParam(ftInteger, "id", ptInput);
    Update->GetParams()->CreateParam(ftFMTBcd, "amount", ptInputOutput);
    Update->GetParams()->CreateParam(ftWideString, "note", ptOutput);
    TMemTableDataVo Data;
    ASSERT_EQ(this->Fill(Data), 2);
    this->Set(Data, Data.RecordsList()->Rec(0), {{"amount", Variant(11.5)}});
    // A backend without procedures returns false here. Applying must then fail with a clear
    // message, and the test ends there.
    if (!TypeParam::CreateBumpProcedure(this->FConnection)) {
        EXPECT_TRUE(
            ErrorMessageOf<EDatabaseError>([&] { Driver.ApplyUpdates(&Data); }).contains("no stored procedures"));
        return;
    }
    ASSERT_EQ(Driver.ApplyUpdates(&Data), 1);
    const TMemoryRecordVo* First = Data.RecordsList()->Rec(0);
    // The procedure doubles the amount: 11.5 goes in and 23.0 comes back through the same
    // parameter, replacing the edited value in the record.
    EXPECT_DOUBLE_EQ(this->Get(Data, First, "amount").AsDouble(), 23.0);
    EXPECT_EQ(this->Get(Data, First, "note").AsString(), "seen 1");
    // Writing the results back must not mark the record as changed, or the second apply below
    // would send it again and return 2.
    EXPECT_EQ(First->UpdateStatus(), usUnmodified);
    // The session is in step afterwards: the next statements and calls run.
    EXPECT_EQ(this->ServerRows("select count(*) from acct"), QStringList{"2"});
    this->Set(Data, Data.RecordsList()->Rec(1), {{"amount", Variant(1.25)}});
    ASSERT_EQ(Driver.ApplyUpdates(&Data), 1);
    EXPECT_EQ(this->Get(Data, Data.RecordsList()->Rec(1), "note").AsString(), "seen 2");
    EXPECT_DOUBLE_EQ(this->Get(Data, Data.RecordsList()->Rec(1), "amount").AsDouble(), 2.5);
}

TYPED_TEST(DriverOnServer, CurrencyAndBcdValuesKeepEveryDigit)
{
    this->FConnection.Execute(QStringLiteral("CREATE TABLE money (id INTEGER PRIMARY KEY, cur %1, bcd %2)")
                                  .arg(QLatin1String(TypeParam::CurrencyType), QLatin1String(TypeParam::BcdType)));
    TStoreFixture Store({{"id", ftInteger}, {"cur", ftCurrency}, {"bcd", ftFMTBcd, 10}});
    // The Currency values have four decimals and more digits than a double holds; the second is
    // one step above the type's lowest value and the third its smallest step. The last BCD number
    // uses all 30 digits, 20 before the point and 10 after.
    const struct
    {
        const char* Currency;
        const char* Bcd;
    } Cases[] = {
        {"12345678901234.5678", "-123456789012345678.1234567891"},
        {"-922337203685477.5807", "0.0000000001"},
        {"0.0001", "99999999999999999999.9999999999"},
    };
    // The values are built from text, since a floating-point literal would lose digits before the
    // driver saw them.
    for (int I = 0; I < 3; ++I)
        Store.Insert({{"id", Variant(I + 1)},
                      {"cur", Variant(Currency::FromString(QString::fromLatin1(Cases[I].Currency)))},
                      {"bcd", VarFMTBcdCreate(QString::fromLatin1(Cases[I].Bcd), 30, 10)}});
    TADODataDriverVo& Driver = this->FDriver;
    Driver.DynaSQLParams()->SetUpdateTable("money");
    Driver.DynaSQLParams()->SetKeyFields("id");
    Driver.DynaSQLParams()->SetUpdateFields("cur, bcd");
    Driver.DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo});
    ASSERT_EQ(Driver.ApplyUpdates(Store.Data.get()), 3);
    QStringList Expected;
    for (const auto& Case : Cases)
        Expected << QStringLiteral("%1|%2").arg(QLatin1String(Case.Currency), QLatin1String(Case.Bcd));
    // Text as the server keeps it, so that no conversion on the way back can hide a lost digit.
    EXPECT_EQ(this->ServerRows(QStringLiteral("select %1, %2 from money order by id")
                                   .arg(TypeParam::TextOf("cur"), TypeParam::TextOf("bcd"))),
              Expected);
}

TYPED_TEST(DriverOnServer, AConnectionThatClosesWhenIdleStaysOpenForAWholeApply)
{
    // The key query after an insert must meet the insert's own session.
    this->FConnection.Execute(QStringLiteral("CREATE TABLE emp (id %1, name VARCHAR(40))").arg(TypeParam::AutoKey));
    this->FConnection.Execute("INSERT INTO emp (name) VALUES ('a')");
    // Declared before Driver, so it is destroyed after the driver that points to it.
    TSQLConnection Connection;
    Connection.SetConnectionString(this->FBackend.ConnectionString());
    Connection.SetKeepConnection(false);
    TADODataDriverVo Driver;
    Driver.SetADOConnection(&Connection);
    // A transaction would give the connection a reason of its own to stay open. Without one, the
    // apply itself has to hold it.
    Driver.SetApplyUpdatesInTransaction(false);
    const QString Table = this->FBackend.Qualified("emp");
    Driver.SetSelectSQL(QStringLiteral("select id, name from %1 order by id").arg(Table));
    Driver.SpecParams()->SetValues("AUTO_INCREMENT_FIELD", "id");
    Driver.DynaSQLParams()->SetUpdateTable(Table);
    Driver.DynaSQLParams()->SetKeyFields("id");
    Driver.DynaSQLParams()->SetUpdateFields("name");
    Driver.DynaSQLParams()->SetOptions({dsoDynamicSQLInsertVo, dsoDynamicSQLUpdateVo});
    TMemTableDataVo Data;
    Driver.GetDataReader();
    Driver.BuildDataStruct(Data.DataStruct());
    Data.RecordsList()->SetCachedUpdates(true);
    ASSERT_EQ(Driver.ReadData(&Data, -1), 1);
    // Reading to the end released the reader, so the connection closed by itself; the apply below
    // starts from a closed connection.
    EXPECT_FALSE(Connection.Connected());
    TMemoryRecordVo* Added = Data.RecordsList()->NewRecord();
    Added->SetDataValue(1, dvvValueVo, Variant("b"));
    Added->Post();
    ASSERT_EQ(Driver.ApplyUpdates(&Data), 1);
    EXPECT_FALSE(Connection.Connected());
    // If the connection closed between the insert and the key query, the new session would know
    // nothing of the insert and the key would not be 2.
    EXPECT_EQ(this->Get(Data, Added, "id").AsInteger(), 2);
    this->Set(Data, Added, {{"name", Variant("c")}});
    ASSERT_EQ(Driver.ApplyUpdates(&Data), 1);
    EXPECT_EQ(this->ServerRows("select id, name from emp order by id"), (QStringList{"1|a", "2|c"}));
}

// ---- PostgreSQL only ------------------------------------------------------------------------

class DriverOnPostgreSQL : public DriverOnServer<TPostgreSQLBackend>
{
};

TEST_F(DriverOnPostgreSQL, ParamCheckOffSendsTheTextAsWritten)
{
    // "[2:3]" slices an array: with ParamCheck off ":3" is no parameter.
    FConnection.Execute("CREATE TABLE tags (id SERIAL PRIMARY KEY, t INTEGER[])");
    FConnection.Execute("INSERT INTO tags (t) VALUES ('{10,20,30}')");
    auto* Select = static_cast<TADOCommandVo*>(FDriver.SelectCommand());
    // Switched off before the text is set, so that the text is not searched for parameters when it
    // is assigned.
    Select->SetParamCheck(false);
    FDriver.SetSelectSQL("select id, (t)[2:3]::text as s from tags");
    auto* Update = static_cast<TADOCommandVo*>(FDriver.UpdateCommand());
    Update->SetParamCheck(false);
    FDriver.SetUpdateSQL("update tags set t = (t)[2:3]");
    TMemTableDataVo Data;
    ASSERT_EQ(Fill(Data), 1);
    // PostgreSQL arrays count from 1, so [2:3] of {10,20,30} is {20,30}.
    EXPECT_EQ(Get(Data, Data.RecordsList()->Rec(0), "s").AsString(), "{20,30}");
    // The value "x" is not sent anywhere, as the update text has no parameters. It only marks the
    // record as changed so that the update command runs.
    Set(Data, Data.RecordsList()->Rec(0), {{"s", Variant("x")}});
    ASSERT_EQ(FDriver.ApplyUpdates(&Data), 1);
    EXPECT_EQ(ServerRows("select t::text from tags"), QStringList{"{20,30}"});
}

} // namespace
} // namespace vorlane
