// The SQL query dataset against real servers: one body per behaviour, run on a SQLite file in a
// temporary folder and, when VORLANE_PG / VORLANE_MARIADB name a server (see .ci/postgres-start
// and .ci/mariadb-start), on PostgreSQL in a schema of its own and on MariaDB in a database of
// its own.
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "platform/core/DateTimeUtils.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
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

// Each test gets a fixture object of its own, so it starts from a new connection and a people
// table with ids 1 to 5. The tests rely on those ids and on the values AddPerson derives from
// them.
template <typename TBackend>
class SqlDataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip leaves SetUp at once and keeps the test body from running, but GoogleTest still
        // calls TearDown. The connection is then still closed, which is why TearDown asks first.
        if (!FBackend.Available())
            GTEST_SKIP() << TBackend::Variable << " is not set; start the server with .ci/ and export build/*.env";
        FConnection.SetConnectionString(FBackend.ConnectionString());
        FConnection.Open();
        // Needs the open connection, and must come before the CREATE TABLE so that the table lands
        // in the place that Cleanup drops later.
        FBackend.Prepare(FConnection);
        // The type and key clause of id differ per server, so the backend supplies them. UNIQUE on
        // name is what the tests use to provoke a server error, and NOT NULL is what makes the
        // field required.
        FConnection.Execute(QStringLiteral("CREATE TABLE people (id %1, name VARCHAR(40) NOT NULL UNIQUE, "
                                           "amount NUMERIC(10,2), born DATE, active BOOLEAN, notes TEXT)")
                                .arg(QLatin1String(TBackend::AutoKey)));
        // Rows go in one by one, so NameN gets id N on a new table.
        for (int i = 1; i <= 5; ++i)
            AddPerson(QStringLiteral("Name%1").arg(i), i);
    }
    void TearDown() override
    {
        if (FConnection.Connected())
            FBackend.Cleanup(FConnection);
    }

    // Adds one row whose values follow from I: 3 gives amount 3.75, born 4 January 2000 and active
    // true. The id is left to the server and notes stays NULL. The statement text is the same for
    // each call, which WritesArePreparedOncePerText depends on.
    void AddPerson(const QString& Name, int I)
    {
        TParams params;
        params.CreateParam(ftString, QStringLiteral("name"), ptInput)->SetAsString(Name);
        params.CreateParam(ftFloat, QStringLiteral("amount"), ptInput)->SetAsFloat(I * 1.25);
        params.CreateParam(ftDate, QStringLiteral("born"), ptInput)->SetAsDate(EncodeDate(2000, 1, I % 28 + 1));
        params.CreateParam(ftBoolean, QStringLiteral("active"), ptInput)->SetAsBoolean(I % 2 == 1);
        FConnection.Execute(
            QStringLiteral("INSERT INTO people (name, amount, born, active) VALUES (:name, :amount, :born, :active)"),
            &params);
    }
    // Returns a closed query, so a test can still set parameters, key fields or a filter before
    // Open. It holds a pointer to the fixture's connection and must not outlive the fixture.
    std::unique_ptr<TSQLQuery> Query(const QString& SQL)
    {
        auto query = std::make_unique<TSQLQuery>();
        query->SetConnection(&FConnection);
        query->SetSQL(SQL);
        return query;
    }
    //! The values of one column as the server has them now.
    QStringList ServerColumn(const QString& Column, const QString& Order = QStringLiteral("id"))
    {
        // Column and Order become part of the SQL text itself, so pass plain column names and no
        // outside values. Running a second query keeps the result independent of the rows cached
        // in the dataset under test.
        auto query = Query(QStringLiteral("SELECT %1 FROM people ORDER BY %2").arg(Column, Order));
        query->Open();
        QStringList values;
        for (; !query->Eof(); query->Next())
            values << query->Fields()->Fields(0)->AsString();
        return values;
    }
    int ServerCount() { return int(ServerColumn(QStringLiteral("id")).size()); }

    // Members are destroyed in reverse order, so the connection goes before the backend it was
    // opened on. Keep the two in this order.
    TBackend FBackend;
    TSQLConnection FConnection;
};

// Instantiates each TYPED_TEST below once per backend type. The base class depends on that type,
// so the test bodies must reach fixture members through this->.
TYPED_TEST_SUITE(SqlDataSetTest, test::TAllBackends, TBackendNames);

TYPED_TEST(SqlDataSetTest, OpensWithFieldTypesAndMovesBothWays)
{
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    query->Open();
    // Size means something different per type: for name it is the declared length 40, for amount
    // the 2 decimals of NUMERIC(10,2) and not the precision 10.
    const struct
    {
        const char* Name;
        TFieldType Type;
        int Size;
    } fields[] = {{"id", ftAutoInc, 0}, {"name", ftWideString, 40}, {"amount", ftFMTBcd, 2},
                  {"born", ftDate, 0},  {"active", ftBoolean, 0},   {"notes", ftWideMemo, 0}};
    ASSERT_EQ(query->FieldCount(), 6);
    for (const auto& f : fields) {
        TField* field = query->FieldByName(QString::fromLatin1(f.Name));
        EXPECT_EQ(field->DataType(), f.Type) << f.Name;
        EXPECT_EQ(field->Size(), f.Size) << f.Name;
    }
    // Both columns refuse NULL, but the server fills in id by itself, so a record without an id
    // must be allowed to go out.
    EXPECT_TRUE(query->FieldByName("name")->Required());
    EXPECT_FALSE(query->FieldByName("id")->Required());
    EXPECT_TRUE(query->CanModify());
    // The test never sets a table name; the dataset has to find it from the SELECT.
    EXPECT_EQ(query->UpdateTableName(), QStringLiteral("people"));

    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 1);
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name1"));
    EXPECT_DOUBLE_EQ(query->FieldByName("amount")->AsFloat(), 1.25);
    EXPECT_EQ(query->FieldByName("born")->AsDateTime(), EncodeDate(2000, 1, 2));
    EXPECT_TRUE(query->FieldByName("active")->AsBoolean());
    EXPECT_TRUE(query->FieldByName("notes")->IsNull());

    query->MoveBy(2);
    EXPECT_EQ(query->RecNo(), 3);
    const TBookmark third = query->GetBookmark();
    query->Last();
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 5);
    const TBookmark fifth = query->GetBookmark();
    // Moving past the end sets Eof but leaves the cursor on record 5. That is why the Prior below
    // lands on id 4 and not on id 5 again.
    query->Next();
    EXPECT_TRUE(query->Eof());
    query->Prior();
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 4);
    query->GotoBookmark(third);
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name3"));
    // Negative because record 3 comes before record 5 in the result.
    EXPECT_LT(query->CompareBookmarks(third, fifth), 0);
    EXPECT_TRUE(query->BookmarkValid(fifth));
    EXPECT_EQ(query->RecordCount(), 5);
    query->First();
    // The same rule at the other end: Prior on the first record sets Bof and the record stays
    // current.
    query->Prior();
    EXPECT_TRUE(query->Bof());
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 1);
}

TYPED_TEST(SqlDataSetTest, EditsAndDeletesReachTheServer)
{
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    query->Open();
    query->Next();
    query->Edit();
    query->FieldByName("name")->SetAsString(QStringLiteral("Second"));
    query->FieldByName("amount")->SetAsFloat(9.5);
    query->FieldByName("notes")->SetAsString(QStringLiteral("line 1\nline 2"));
    // Until Post, OldValue keeps what was read from the server while the field already holds the
    // new text.
    EXPECT_EQ(query->FieldByName("name")->OldValue().AsString(), QStringLiteral("Name2"));
    query->Post();
    EXPECT_EQ(query->State(), dsBrowse);
    EXPECT_EQ(query->RowsAffected(), 1);
    EXPECT_EQ(this->ServerColumn("name"), (QStringList{"Name1", "Second", "Name3", "Name4", "Name5"}));
    // Compared as a number, so it makes no difference whether the server writes 9.5 or 9.50.
    EXPECT_EQ(this->ServerColumn("amount").at(1).toDouble(), 9.5);
    EXPECT_EQ(this->ServerColumn("notes").at(1), QStringLiteral("line 1\nline 2"));

    query->Next();
    // Removes id 3. The cursor then stands on the row that followed it, id 4, without a move by
    // the caller.
    query->Delete();
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 4);
    EXPECT_EQ(query->RecordCount(), 4);
    EXPECT_EQ(this->ServerColumn("name"), (QStringList{"Name1", "Second", "Name4", "Name5"}));

    // A record deleted by someone else cannot be updated: the edit stays open.
    query->First();
    // Goes around the dataset, whose cache still holds the row. The UPDATE sent by Post then finds
    // no row with that key, and this must count as an error and not as a silent success.
    this->FConnection.Execute(QStringLiteral("DELETE FROM people WHERE id = 1"));
    query->Edit();
    query->FieldByName("name")->SetAsString(QStringLiteral("Ghost"));
    EXPECT_NE(ErrorMessageOf<EDatabaseError>([&] { query->Post(); }), NoError);
    EXPECT_EQ(query->State(), dsEdit);
    query->Cancel();
    // Cancel restores the values from the cache; it doesn't notice that the row is gone on the
    // server.
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name1"));
}

TYPED_TEST(SqlDataSetTest, InsertsTakeTheServerAssignedKey)
{
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    query->Open();
    query->Append();
    query->FieldByName("name")->SetAsString(QStringLiteral("Zed"));
    query->Post();
    // The fixture used ids 1 to 5. The new key must be in the field right after Post, without a
    // Refresh, or the record couldn't be found again for a later edit.
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 6);
    EXPECT_EQ(query->RecNo(), 6);

    query->First();
    query->Next();
    // Inserts in front of the current record, so the new one becomes record 2 and Name2 moves to
    // 3. The cache keeps this position although ORDER BY id puts id 7 last, as the server's own
    // list below shows.
    query->Insert();
    query->FieldByName("name")->SetAsString(QStringLiteral("Between"));
    query->FieldByName("born")->SetAsDateTime(EncodeDate(1999, 12, 31));
    query->Post();
    EXPECT_EQ(query->FieldByName("id")->AsInteger(), 7);
    EXPECT_EQ(query->RecNo(), 2);
    query->Next();
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name2"));
    EXPECT_EQ(query->RecordCount(), 7);
    EXPECT_EQ(this->ServerColumn("name"), (QStringList{"Name1", "Name2", "Name3", "Name4", "Name5", "Zed", "Between"}));
    auto check = this->Query(QStringLiteral("SELECT born FROM people WHERE id = 7"));
    check->Open();
    EXPECT_EQ(check->Fields()->Fields(0)->AsDateTime(), EncodeDate(1999, 12, 31));
}

TYPED_TEST(SqlDataSetTest, ParameterValuesNeverChangeTheStatement)
{
    auto query = this->Query(
        QStringLiteral("SELECT id, name FROM people WHERE name = :name OR name = :other ORDER BY id"));
    ASSERT_EQ(query->Params()->Count(), 2);
    // Pasted into the text, the first value would make the condition true for all five rows and
    // the second would end the statement and drop the table. Bound as values they are just names
    // nobody has. The last case proves that the query can find a row at all.
    const struct
    {
        const char* Value;
        int Rows;
    } cases[] = {
        {"Name1' OR '1'='1", 0},
        {"x'; DROP TABLE people; --", 0},
        {"\" OR \"\"=\"", 0},
        {"Name1", 1},
    };
    for (const auto& c : cases) {
        query->ParamByName(QStringLiteral("name"))->SetAsString(QString::fromUtf8(c.Value));
        // Clear makes the parameter NULL, and a comparison with NULL is not true in SQL, so the
        // outcome depends on :name alone.
        query->ParamByName(QStringLiteral("other"))->Clear();
        query->Open();
        EXPECT_EQ(query->RecordCount(), c.Rows) << c.Value;
        query->Close();
    }
    // Also proves that the table still exists.
    EXPECT_EQ(this->ServerCount(), 5);

    // Text with quotes and placeholders is stored as it is.
    const QString tricky = QStringLiteral("it's \"quoted\"; -- :name ?1 $1");
    auto people = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    people->Open();
    people->Append();
    people->FieldByName("name")->SetAsString(tricky);
    people->Post();
    EXPECT_EQ(this->ServerColumn("name").last(), tricky);
}

TYPED_TEST(SqlDataSetTest, ServerErrorsLeaveTheRecordBeingEdited)
{
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    query->Open();
    query->Append();
    // The name is already taken. The dataset can't see that from the value, so the refusal comes
    // from the server's UNIQUE constraint.
    query->FieldByName("name")->SetAsString(QStringLiteral("Name1"));
    query->FieldByName("amount")->SetAsFloat(3);
    EXPECT_NE(ErrorMessageOf<EDatabaseError>([&] { query->Post(); }), NoError);
    // The failed Post keeps both the state and the typed values, so correcting the name is enough
    // and the second Post sends the same record again.
    EXPECT_EQ(query->State(), dsInsert);
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name1"));
    EXPECT_EQ(this->ServerCount(), 5);
    query->FieldByName("name")->SetAsString(QStringLiteral("Unique"));
    query->Post();
    EXPECT_EQ(this->ServerCount(), 6);
    EXPECT_EQ(query->RecordCount(), 6);

    query->First();
    query->Edit();
    query->FieldByName("name")->SetAsString(QStringLiteral("Name2"));
    // The same collision on the edit path: the state stays dsEdit, and Cancel has to bring back
    // the values read before.
    EXPECT_NE(ErrorMessageOf<EDatabaseError>([&] { query->Post(); }), NoError);
    EXPECT_EQ(query->State(), dsEdit);
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name2"));
    query->Cancel();
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name1"));
    EXPECT_EQ(this->ServerColumn("name").first(), QStringLiteral("Name1"));

    // The required check runs before anything is sent.
    query->Append();
    // This text comes from the dataset and is equal on all backends, so it can be compared
    // exactly. The messages of the servers differ, so the checks above just ask for some error.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { query->Post(); }), QStringLiteral("Field 'name' must have a value"));
    EXPECT_EQ(query->State(), dsInsert);
    query->Cancel();
    EXPECT_EQ(query->RecordCount(), 6);
}

TYPED_TEST(SqlDataSetTest, RefreshShowsOtherWritersAndKeepsTheRecord)
{
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY name"));
    query->Open();
    query->MoveBy(2);
    ASSERT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name3"));
    // Aaron sorts before Name1 and pushes the other rows down by one.
    this->AddPerson(QStringLiteral("Aaron"), 9);
    // Changes the very column the result is sorted by. Refresh can't find the record by position
    // or by name, just by its key, id 3. The new order is Aaron, Name1, Name2, Name3b, hence RecNo
    // 4.
    this->FConnection.Execute(QStringLiteral("UPDATE people SET name = 'Name3b' WHERE name = 'Name3'"));
    query->Refresh();
    EXPECT_EQ(query->FieldByName("name")->AsString(), QStringLiteral("Name3b"));
    EXPECT_EQ(query->RecNo(), 4);
    EXPECT_EQ(query->RecordCount(), 6);
}

TYPED_TEST(SqlDataSetTest, ColumnsOutsideTheUpdateTableAreReadOnly)
{
    // An aggregate has no column that could be written back to a table, so the whole dataset is
    // read-only and Edit already fails.
    auto counted = this->Query(QStringLiteral("SELECT COUNT(*) AS n FROM people"));
    counted->Open();
    EXPECT_EQ(counted->FieldByName("n")->AsInteger(), 5);
    EXPECT_FALSE(counted->CanModify());
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { counted->Edit(); }),
              QString::fromLatin1(DBConsts::SDataSetReadOnly));

    // Here one computed column sits beside real ones. It alone is read-only: setting it raises an
    // error, yet the edit goes on and Post writes the name.
    auto mixed = this->Query(QStringLiteral("SELECT id, name, amount * 2 AS doubled FROM people ORDER BY id"));
    mixed->Open();
    EXPECT_TRUE(mixed->CanModify());
    EXPECT_TRUE(mixed->FieldByName("doubled")->ReadOnly());
    mixed->Edit();
    mixed->FieldByName("name")->SetAsString(QStringLiteral("Mixed"));
    EXPECT_NE(ErrorMessageOf<EDatabaseError>([&] { mixed->FieldByName("doubled")->SetAsFloat(1); }), NoError);
    mixed->Post();
    EXPECT_EQ(this->ServerColumn("name").first(), QStringLiteral("Mixed"));

    auto missing = this->Query(QStringLiteral("SELECT * FROM people"));
    // The SELECT itself is valid; it is the table named for updates that doesn't exist. Open has
    // to report it and leave the dataset closed.
    missing->SetTableName(QStringLiteral("nosuch"));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { missing->Open(); }),
              QStringLiteral("Table 'nosuch' does not exist"));
    EXPECT_FALSE(missing->Active());
}

TYPED_TEST(SqlDataSetTest, KeyFieldsThatMatchSeveralRowsChangeNone)
{
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    // Not a usable key: active is true for odd I, so the first record shares its value with rows 3
    // and 5. That gives the 3 in the message.
    query->SetKeyFields(QStringLiteral("active"));
    query->Open();
    query->Edit();
    query->FieldByName("amount")->SetAsFloat(100);
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { query->Post(); }),
              QStringLiteral("The key fields match 3 rows; nothing was changed"));
    EXPECT_EQ(query->State(), dsEdit);
    // The refused update must not leave a transaction behind, or later writes would silently
    // become part of it.
    EXPECT_FALSE(this->FConnection.InTransaction());
    // Rows 1 and 3 both match the key, so either would show 100 if the update had got through.
    EXPECT_EQ(this->ServerColumn("amount").first().toDouble(), 1.25);
    EXPECT_EQ(this->ServerColumn("amount").at(2).toDouble(), 3.75);

    query->Cancel();
    query->Close();
    // Key fields are changed while the query is closed. The name is unique, so the same edit now
    // matches exactly one row.
    query->SetKeyFields(QStringLiteral("name"));
    query->Open();
    query->Edit();
    query->FieldByName("amount")->SetAsFloat(100);
    query->Post();
    EXPECT_EQ(this->ServerColumn("amount").first().toDouble(), 100);
}

TYPED_TEST(SqlDataSetTest, WritesWhileRowsAreStillBeingReadKeepTheResultWhole)
{
    // One transaction around the 55 inserts saves a commit for each of them.
    this->FConnection.BeginTrans();
    for (int i = 6; i <= 60; ++i)
        this->AddPerson(QStringLiteral("Name%1").arg(i), i);
    this->FConnection.CommitTrans();

    // Only the first rows are read when the insert goes to the server; the rest must come
    // without the new row turning up a second time.
    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    query->Open();
    // The cursor stands on id 3, so the insert takes position 3 with id 61, and the Next after it
    // returns to id 3 for the edit.
    query->MoveBy(2);
    query->Insert();
    query->FieldByName("name")->SetAsString(QStringLiteral("Inserted"));
    query->Post();
    query->Next();
    query->Edit();
    query->FieldByName("name")->SetAsString(QStringLiteral("Third"));
    query->Post();
    QList<int> ids;
    for (query->First(); !query->Eof(); query->Next())
        ids << query->FieldByName("id")->AsInteger();
    EXPECT_EQ(query->RecordCount(), 61);
    ASSERT_EQ(ids.size(), 61);
    // The expected order is 1, 2, 61, 3 up to 60. Without the entry at index 2, the remaining ids
    // must count up from 1 with no gap or repeat.
    EXPECT_EQ(ids[2], 61);
    ids.removeAt(2);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], i + 1);
    EXPECT_EQ(this->ServerColumn("name").mid(2, 1), QStringList{"Third"});

    // A rolled-back transaction leaves the server as it was; Refresh shows it.
    this->FConnection.BeginTrans();
    // The loop above ran to Eof, which leaves the last record current, so this deletes id 60.
    query->Delete();
    this->FConnection.RollbackTrans();
    query->Refresh();
    EXPECT_EQ(query->RecordCount(), 61);
}

TYPED_TEST(SqlDataSetTest, ReadRemainingRowsHandsEachRowOnceInFieldTypes)
{
    for (int i = 6; i <= 40; ++i)
        this->AddPerson(QStringLiteral("Name%1").arg(i), i);
    auto query = this->Query(QStringLiteral("SELECT id, name, amount, born, active FROM people ORDER BY id"));
    query->Open();
    query->MoveBy(2); // rows 1-3 are cached, the rest still on the server
    QList<int> ids;
    std::vector<Variant> third;
    // Begins with the current record and not the one after it, so rows 3 to 40 are handed over, 38
    // in all. The fifth of them is id 7; the UPDATE sent there matches no row, so it tests the
    // effect of a write without changing data.
    const int handed = query->ReadRemainingRows([&](std::vector<Variant>& Values) {
        // ASSERT leaves just the lambda, not the test, so the count checks after the call are
        // still needed.
        ASSERT_EQ(Values.size(), 5u);
        if (ids.isEmpty())
            third = Values;
        ids << Values[0].AsInteger();
        // A write from the sink drains the reader into the cache; no row may come twice.
        if (ids.size() == 5)
            this->FConnection.Execute(QStringLiteral("UPDATE people SET notes = NULL WHERE id = -1"));
    });
    EXPECT_EQ(handed, 38);
    ASSERT_EQ(ids.size(), 38);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], i + 3);
    EXPECT_TRUE(query->Eof());
    // Nothing is left after a full pass: the result is 0 and the sink must not be called.
    EXPECT_EQ(query->ReadRemainingRows([](std::vector<Variant>&) { FAIL() << "a row at Eof"; }), 0);

    // Values come in the kinds the fields store.
    ASSERT_EQ(third.size(), 5u);
    EXPECT_EQ(third[0].VarType(), varInteger);
    EXPECT_EQ(third[1].AsString(), QStringLiteral("Name3"));
    // Compares with the field's own value, so a row handed to the sink is as good as one read
    // through the fields.
    EXPECT_EQ(third[2].VarType(), query->FieldByName("amount")->Value().VarType());
    EXPECT_EQ(third[2].AsString(), QStringLiteral("3.75"));
    EXPECT_TRUE(third[3].IsDate());
    EXPECT_EQ(third[3].AsDateTime(), EncodeDate(2000, 1, 4));
    EXPECT_EQ(third[4].VarType(), varBoolean);
    EXPECT_TRUE(third[4].AsBoolean());

    // A filter sees every row through the fields and hands over those it accepts.
    query->Close();
    // Set while the query is closed, so the filter applies from the first row. The returned number
    // counts accepted rows, here 4 of 40.
    query->OnFilterRecord = [](TDataSet* DataSet, bool& Accept) {
        Accept = DataSet->FieldByName("id")->AsInteger() % 10 == 0;
    };
    query->SetFiltered(true);
    query->Open();
    ids.clear();
    EXPECT_EQ(query->ReadRemainingRows([&](std::vector<Variant>& Values) { ids << Values[0].AsInteger(); }), 4);
    EXPECT_EQ(ids, (QList<int>{10, 20, 30, 40}));
}

TYPED_TEST(SqlDataSetTest, WritesArePreparedOncePerText)
{
    TSQLConnection& connection = this->FConnection;
    // Taken after SetUp, so it already includes the INSERT of AddPerson. Twenty more calls with
    // the same text must not raise it.
    const int kept = connection.PreparedCount();
    EXPECT_GE(kept, 1); // the insert of the fixture
    for (int i = 6; i <= 25; ++i)
        this->AddPerson(QStringLiteral("Name%1").arg(i), i);
    EXPECT_EQ(connection.PreparedCount(), kept);
    EXPECT_EQ(this->ServerCount(), 25);

    auto query = this->Query(QStringLiteral("SELECT * FROM people ORDER BY id"));
    query->Open();
    for (int i = 0; i < 10; ++i, query->Next()) {
        query->Edit();
        query->FieldByName("amount")->SetAsFloat(i);
        query->Post();
    }
    // The ten edits differ in their values but not in their text, so together they add one
    // statement.
    EXPECT_EQ(connection.PreparedCount(), kept + 1);
    // The loop starts at 0 on id 1, so index 2 holds 2.0 and index 9 holds 9.0.
    EXPECT_EQ(this->ServerColumn("amount").at(2).toDouble(), 2.0);
    EXPECT_EQ(this->ServerColumn("amount").at(9).toDouble(), 9.0);

    // A read left unfinished does not stand in the way of ending a transaction.
    connection.BeginTrans();
    // RunPrepared returns a reference to a query the connection keeps. One row is fetched of the
    // 25 that match, so the read is still active when the rollback comes.
    QSqlQuery& open = connection.RunPrepared(
        QStringLiteral("SELECT id FROM people WHERE id > %1").arg(connection.Dialect().Placeholder(1)), {QVariant(0)},
        false);
    ASSERT_TRUE(open.next());
    this->AddPerson(QStringLiteral("InTransaction"), 1);
    connection.RollbackTrans();
    EXPECT_EQ(this->ServerCount(), 25);

    // Changing a table drops what was prepared against it.
    connection.Execute(QStringLiteral("ALTER TABLE people ADD extra INTEGER"));
    EXPECT_EQ(connection.PreparedCount(), 0);
    // The INSERT has to be prepared afresh against the altered table, which brings the count above
    // zero again.
    this->AddPerson(QStringLiteral("AfterAlter"), 1);
    EXPECT_EQ(this->ServerCount(), 26);
    EXPECT_GE(connection.PreparedCount(), 1);
    // The dataset is closed before its table is dropped, and the connection after that. Prepared
    // statements belong to the session, so none may remain counted once it ends.
    query->Close();
    this->FBackend.Cleanup(connection);
    connection.Close();
    EXPECT_EQ(connection.PreparedCount(), 0);
    connection.Open();
    this->FBackend.Prepare(connection); // a fresh, empty place for the tear-down to drop
}

TYPED_TEST(SqlDataSetTest, RepeatedParametersAndLiteralsKeepTheirText)
{
    // A name used twice gets its value at both places, whatever the placeholder style.
    auto query = this->Query(
        QStringLiteral("SELECT id FROM people WHERE name = :n OR notes = :n OR id = :id ORDER BY id"));
    // Three placeholders but two names, so there are two parameters.
    ASSERT_EQ(query->Params()->Count(), 2);
    this->FConnection.Execute(QStringLiteral("UPDATE people SET notes = 'Name4' WHERE id = 2"));
    // Name4 matches id 4 by name and id 2 by notes, and the id parameter adds 5. If the second :n
    // were left without a value, id 2 would be missing.
    query->ParamByName(QStringLiteral("n"))->SetAsString(QStringLiteral("Name4"));
    query->ParamByName(QStringLiteral("id"))->SetAsInteger(5);
    query->Open();
    QList<int> ids;
    for (; !query->Eof(); query->Next())
        ids << query->FieldByName("id")->AsInteger();
    EXPECT_EQ(ids, (QList<int>{2, 4, 5}));

    // Literals made for the session read back as exactly their text, also once the session's
    // settings for literals changed.
    const TSQLDialect& dialect = this->FConnection.Dialect();
    const QString texts[] = {QStringLiteral("plain"),
                             QStringLiteral("it's"),
                             QStringLiteral("back\\slash"),
                             QStringLiteral("\\'; DROP TABLE people; --"),
                             QStringLiteral("\\\\''\\"),
                             QStringLiteral("ünï \"q\" `b`"),
                             QString()};
    // Round 0 runs with the session as opened, rounds 1 and 2 after a change of mode. The literal
    // is built anew inside the loop, because one quoted for one mode may read differently in
    // another, above all around backslashes.
    for (int round = 0; round < 3; ++round) {
        for (const QString& text : texts) {
            const QString quoted = this->FConnection.QuoteString(text);
            auto literal = this->Query(QStringLiteral("SELECT %1 AS v").arg(quoted));
            literal->Open();
            EXPECT_EQ(literal->FieldByName("v")->AsString(), text) << round << ": " << quoted.toStdString();
        }
        this->FBackend.ChangeLiteralMode(this->FConnection);
    }
    EXPECT_EQ(this->ServerCount(), 5);

    // Table names resolve as the server resolves them: quoted, and with its own case rule.
    const TSQLTableInfo info = this->FConnection.TableInfo(dialect.QuoteIdentifier(QStringLiteral("people")));
    EXPECT_EQ(info.Name, QStringLiteral("people"));
    EXPECT_EQ(info.KeyColumns(), QStringList{"id"});
    ASSERT_FALSE(info.Columns.isEmpty());
    EXPECT_TRUE(info.Columns[0].AutoIncrement);
    // Whether an unquoted PEOPLE finds the table depends on the server, and for MariaDB on its
    // setup too. The test asks the server first and expects TableInfo to give the same answer.
    const bool serverFindsUpper = ErrorMessageOf<EDatabaseError>(
                                      [&] { this->FConnection.Execute(QStringLiteral("SELECT 1 FROM PEOPLE")); })
                                  == NoError;
    EXPECT_EQ(this->FConnection.TableInfo(QStringLiteral("PEOPLE")).Name,
              serverFindsUpper ? QStringLiteral("people") : QString());
    EXPECT_TRUE(this->FConnection.TableInfo(dialect.QuoteIdentifier(QStringLiteral("people x"))).IsEmpty());
}

TEST(SqlSQLite, IntegerColumnsHoldSixtyFourBitValues)
{
    // Whatever the declared name, an INTEGER column stores 64-bit values: reading, editing and
    // finding the row again by such a value all go through a 64-bit field.
    TSQLiteBackend backend;
    ASSERT_TRUE(backend.Available());
    TSQLConnection connection;
    connection.SetConnectionString(backend.ConnectionString());
    connection.Open();
    connection.Execute(
        QStringLiteral("CREATE TABLE codes (id INTEGER PRIMARY KEY, Code INTEGER, Other INT, Small SMALLINT)"));
    // 5000000000 is beyond the 32-bit limit of 2147483647, and the negative value is close to the
    // lower end of 64 bits.
    connection.Execute(
        QStringLiteral("INSERT INTO codes (Code, Other, Small) VALUES (5000000000, -9000000000000000000, 7)"));
    TSQLQuery query;
    query.SetConnection(&connection);
    query.SetSQL(QStringLiteral("SELECT * FROM codes"));
    query.Open();
    EXPECT_EQ(query.FieldByName("Code")->DataType(), ftLargeint);
    EXPECT_EQ(query.FieldByName("Other")->DataType(), ftLargeint);
    // The wide type is not applied to all columns: SMALLINT keeps its small field type.
    EXPECT_EQ(query.FieldByName("Small")->DataType(), ftSmallint);
    EXPECT_EQ(query.FieldByName("Code")->AsLargeInt(), 5000000000LL);
    EXPECT_EQ(query.FieldByName("Other")->AsLargeInt(), -9000000000000000000LL);

    query.Edit();
    // A double can't hold this number exactly, so a detour through floating point would lose the
    // final 1.
    query.FieldByName("Code")->SetAsLargeInt(9000000000000000001LL);
    query.Post();
    query.Append();
    query.FieldByName("Code")->SetAsLargeInt(-5000000000LL);
    query.Post();
    query.Close();

    // Closing and reading again with another SELECT makes sure the values come from the file and
    // not from the cache.
    query.SetSQL(QStringLiteral("SELECT Code FROM codes ORDER BY id"));
    query.Open();
    EXPECT_EQ(query.FieldByName("Code")->AsLargeInt(), 9000000000000000001LL);
    query.Next();
    EXPECT_EQ(query.FieldByName("Code")->AsLargeInt(), -5000000000LL);
    query.Close();
}

TEST(SqlMariaDB, InsertTakesBackTheIdentityOfTheSession)
{
    if (qEnvironmentVariableIsEmpty(TMariaDBBackend::Variable))
        GTEST_SKIP() << "VORLANE_MARIADB is not set; run .ci/mariadb-start and export build/mariadb.env";
    TMariaDBBackend backend;
    TSQLConnection connection;
    connection.SetConnectionString(backend.ConnectionString());
    connection.Open();
    backend.Prepare(connection);
    // Inside backticks a doubled backtick stands for one, so the table is called odd `name`. The
    // column key is a reserved word and works just when quoted, so the statements the dataset
    // builds must quote names as well.
    connection.Execute(QStringLiteral("CREATE TABLE `odd ``name``` (`key` INT AUTO_INCREMENT PRIMARY KEY, "
                                      "`v` VARCHAR(10) DEFAULT 'd', `u` INT UNSIGNED, `e` ENUM('small','large'))"));
    // Makes the first key 41, a value that can't be mistaken for a row count or a record number.
    connection.Execute(QStringLiteral("ALTER TABLE `odd ``name``` AUTO_INCREMENT = 41"));
    TSQLQuery query;
    query.SetConnection(&connection);
    query.SetSQL(QStringLiteral("SELECT * FROM `odd ``name```"));
    query.Open();
    // The name is kept without its quoting, so it has to be quoted again whenever it goes into a
    // statement.
    EXPECT_EQ(query.UpdateTableName(), QStringLiteral("odd `name`"));
    EXPECT_EQ(query.FieldByName("key")->DataType(), ftAutoInc);
    // An unsigned INT reaches 4294967295, more than a signed 32-bit field can hold. The 4000000000
    // stored below relies on this type.
    EXPECT_EQ(query.FieldByName("u")->DataType(), ftLongWord);
    EXPECT_EQ(query.FieldByName("e")->DataType(), ftWideString);
    query.Append();
    query.Post(); // nothing but defaults
    EXPECT_EQ(query.FieldByName("key")->AsInteger(), 41);
    query.Append();
    query.FieldByName("v")->SetAsString(QStringLiteral("x\\y'z"));
    query.FieldByName("u")->SetAsLargeInt(4000000000LL);
    query.FieldByName("e")->SetAsString(QStringLiteral("large"));
    query.Post();
    EXPECT_EQ(query.FieldByName("key")->AsInteger(), 42);
    // MariaDB keeps this value per session, so it must be read on the connection that did the
    // insert.
    QSqlQuery identity = connection.Run(QStringLiteral("SELECT @@IDENTITY"), {}, false);
    ASSERT_TRUE(identity.next());
    EXPECT_EQ(identity.value(0).toInt(), 42);
    // Fetches the rows again, so the checks below see what the server stored. This includes the
    // 'd' in the first row, which was never set in a field.
    query.Refresh();
    query.Last();
    EXPECT_EQ(query.FieldByName("v")->AsString(), QStringLiteral("x\\y'z"));
    EXPECT_EQ(query.FieldByName("u")->AsLargeInt(), 4000000000LL);
    query.First();
    EXPECT_EQ(query.FieldByName("v")->AsString(), QStringLiteral("d"));
    query.Close();
    backend.Cleanup(connection);
}

} // namespace
} // namespace vorlane
