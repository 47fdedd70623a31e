// Connection strings, placeholder rewriting, declared-type mapping, literal quoting, generated
// write statements, and the SQLite connection itself (connecting, executing, transactions).
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/core/DateTimeUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/Params.h"
#include "platform/db/SqlCommand.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlConnectionString.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/SqlValues.h"
#include "platform/db/SqlWrites.h"
#include "support/TestSupport.h"

namespace vorlane {
namespace {

// ---- Parsing ------------------------------------------------------------------------------------

struct TParseCase
{
    const char* Text;
    QStringList Expected; // "key=value" pairs in order
};

// Blank segments are skipped, and blanks around keys and unquoted values are dropped. Inside
// quotes, blanks and semicolons belong to the value and a doubled quote stands for one, so
// "a;b""c" reads as a;b"c. Keys match without regard to case: "user=a;USER=b" leaves one pair with
// the first spelling and the last value.
TEST(SqlConnectionString, SplitsKeysAndValues)
{
    const TParseCase cases[] = {
        {"Provider=SQLite;Data Source=a.db", {"Provider=SQLite", "Data Source=a.db"}},
        {"  Provider = SQLite ; ; Data Source = a.db ;", {"Provider=SQLite", "Data Source=a.db"}},
        {"Password=\"a;b\"\"c\";User ID=x", {"Password=a;b\"c", "User ID=x"}},
        {"Password='it''s; fine'", {"Password=it's; fine"}},
        {"Data Source=\"  padded  \"", {"Data Source=  padded  "}},
        {"Mode=Share Deny None;Jet OLEDB:System database=\"\"", {"Mode=Share Deny None", "Jet OLEDB:System database="}},
        {"user=a;USER=b", {"user=b"}},
        {"Empty=", {"Empty="}},
    };
    for (const TParseCase& c : cases) {
        const TSQLConnectionString parsed(QString::fromUtf8(c.Text));
        QStringList pairs;
        for (const auto& pair : parsed.Pairs())
            pairs << pair.Key + QLatin1Char('=') + pair.Value;
        EXPECT_EQ(pairs, c.Expected) << c.Text;
        // The text form reads back to the same pairs.
        const TSQLConnectionString again(parsed.Text());
        // Text() has to quote again where needed: without quotes the padded value would lose its
        // blanks and a;b"c would split at the semicolon. The loop compares values only, not the
        // spelling of keys.
        EXPECT_EQ(again.Pairs().size(), parsed.Pairs().size()) << c.Text;
        for (int i = 0; i < again.Pairs().size(); ++i)
            EXPECT_EQ(again.Pairs()[i].Value, parsed.Pairs()[i].Value) << c.Text;
    }
}

// Errors identify the place by segment number, counted from 1, or by key. The value may be a
// password, and messages tend to end up in logs and dialogs.
TEST(SqlConnectionString, MalformedTextRaisesWithoutEchoingValues)
{
    const struct
    {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"Provider=SQLite;secret", "Invalid connection string: segment 2 has no '='"},
        {"=x", "Invalid connection string: segment 1 has an empty key"},
        {"Password=\"secret;", "Invalid connection string: unterminated quote in the value of 'Password'"},
        {"Password=\"secret\"junk", "Invalid connection string: text after the quoted value of 'Password'"},
    };
    for (const auto& c : cases) {
        // Parsing happens in the constructor, so building the object is all the lambda has to do.
        const QString message = ErrorMessageOf<EDatabaseError>(
            [&] { TSQLConnectionString parsed(QString::fromUtf8(c.Text)); });
        EXPECT_EQ(message, QString::fromUtf8(c.Message)) << c.Text;
        // Still guards the rule if somebody later edits an expected message above so that it
        // quotes the input.
        EXPECT_FALSE(message.contains(QLatin1String("secret"))) << c.Text;
    }
}

TEST(SqlConnectionString, SafeTextHidesPasswords)
{
    const TSQLConnectionString parsed(QStringLiteral("User ID=u;Password=p4ss;PWD=other"));
    // PWD is masked like Password, and the mask has the same length for both values, so it does
    // not give away how long they are.
    EXPECT_EQ(parsed.SafeText(), QStringLiteral("User ID=u;Password=***;PWD=***"));
}

// ---- Resolving providers ------------------------------------------------------------------------

struct TResolveCase
{
    const char* Text;
    const char* Driver;
    const char* Database;
    const char* Host;
    // Stays -1 when the string names no port.
    int Port;
    const char* User;
    const char* Password;
    // The driver's options joined with semicolons and compared as one text, so their order counts
    // as well.
    const char* Options;
    // Set only for the Jet provider among these cases; a plain SQLite string may name a file that
    // does not exist yet.
    bool MustExist;
};

// A string without a Provider means SQLite, and a key that is not known is ignored rather than
// refused.
TEST(SqlConnectionString, ProvidersMapToQtDrivers)
{
    // In the Jet case the macro gives /app/../Data/DBTest.mdb, which is cleaned to
    // /Data/DBTest.mdb, and the user Admin is dropped. For SQLite, an option set to true becomes a
    // bare name and one set to 0 disappears. PostgreSQL values are put in single quotes.
    const TResolveCase cases[] = {
        {"Data Source=%PROJECT_PATH%/a.db", "QSQLITE", "/app/a.db", "", -1, "", "", "", false},
        {"Provider=SQLite;Data Source=:memory:;Unknown Key=1", "QSQLITE", ":memory:", "", -1, "", "", "", false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%PROJECT_PATH%\\..\\Data\\DBTest.mdb;"
         "Mode=Share Deny None;Jet OLEDB:System database=\"\";",
         "QSQLITE", "/Data/DBTest.mdb", "", -1, "", "", "", true},
        {"Provider=QSQLITE;Data Source=x.db;QSQLITE_BUSY_TIMEOUT=500;QSQLITE_OPEN_READONLY=true;"
         "QSQLITE_ENABLE_REGEXP=0",
         "QSQLITE", "x.db", "", -1, "", "", "QSQLITE_BUSY_TIMEOUT=500;QSQLITE_OPEN_READONLY", false},
        {"Provider=PostgreSQL;host=127.0.0.1;port=55432;user=vorlane;dbname=vorlane_test", "QPSQL", "vorlane_test",
         "127.0.0.1", 55432, "vorlane", "", "", false},
        {"Provider=PostgreSQL OLE DB Provider;Data Source=db.example;Initial Catalog=sales;User ID=ann;"
         "Password=\"p;w 'x\";sslmode=require;application_name=my app",
         "QPSQL", "sales", "db.example", -1, "ann", "p;w 'x", "sslmode='require';application_name='my app'", false},
        {"Provider=postgres;Server=h;Database=d;Connect Timeout=7", "QPSQL", "d", "h", -1, "", "",
         "connect_timeout='7'", false},
        {"Provider=MariaDB;host=127.0.0.1;port=53306;user=vorlane;password=\"p;w\";dbname=vorlane_test", "QMYSQL",
         "vorlane_test", "127.0.0.1", 53306, "vorlane", "p;w", "CLIENT_FOUND_ROWS", false},
        {"Provider=MySQL;Server=db;Database=d;UID=u;Unix Socket=/run/my.sock;Connect Timeout=7;CLIENT_COMPRESS=1;"
         "SSL_CA=/etc/ca.pem",
         "QMYSQL", "d", "db", -1, "u", "",
         "CLIENT_COMPRESS;SSL_CA=/etc/ca.pem;UNIX_SOCKET=/run/my.sock;MYSQL_OPT_CONNECT_TIMEOUT=7;CLIENT_FOUND_ROWS",
         false},
        {"Provider=QMYSQL;Host=h;MYSQL_OPT_CONNECT_TIMEOUT=3", "QMYSQL", "", "h", -1, "", "",
         "MYSQL_OPT_CONNECT_TIMEOUT=3;CLIENT_FOUND_ROWS", false},
    };
    for (const TResolveCase& c : cases) {
        const TSQLConnectionSettings s = ResolveConnectionString(QString::fromUtf8(c.Text), QStringLiteral("/app"));
        EXPECT_EQ(s.DriverName, QString::fromUtf8(c.Driver)) << c.Text;
        EXPECT_EQ(s.DatabaseName, QString::fromUtf8(c.Database)) << c.Text;
        EXPECT_EQ(s.HostName, QString::fromUtf8(c.Host)) << c.Text;
        EXPECT_EQ(s.Port, c.Port) << c.Text;
        EXPECT_EQ(s.UserName, QString::fromUtf8(c.User)) << c.Text;
        EXPECT_EQ(s.Password, QString::fromUtf8(c.Password)) << c.Text;
        // For MySQL, options given under the driver's own names come first, then the translated
        // socket and timeout, and CLIENT_FOUND_ROWS last. That flag makes the server count the
        // rows an UPDATE matched, not just those it changed, so writing an equal value still
        // counts as one row.
        EXPECT_EQ(s.ConnectOptions, QString::fromUtf8(c.Options)) << c.Text;
        EXPECT_EQ(s.FileMustExist, c.MustExist) << c.Text;
    }
}

// The macro takes in all separators that follow it and puts one back.
// "%PROJECT_PATH%//x/%PROJECT_PATH%" with /p becomes /p/x/ and then /p from the second macro,
// hence the double slash in /p/x//p: separators before a macro are left alone. A trailing
// separator of the folder is dropped first, so "/p/" gives /p.
TEST(SqlConnectionString, ProjectPathJoinsThePathAfterItWithOneSeparator)
{
    // Strings written with or without a separator after the macro name the same file.
    const struct
    {
        const char* Text;
        const char* Folder;
        const char* Expanded;
    } cases[] = {
        {"%PROJECT_PATH%data.db", "/p", "/p/data.db"},
        {"%PROJECT_PATH%/data.db", "/p", "/p/data.db"},
        {"%PROJECT_PATH%\\data.db", "/p/", "/p/data.db"},
        {"%PROJECT_PATH%//x/%PROJECT_PATH%", "/p", "/p/x//p"},
        {"%PROJECT_PATH%", "/p/", "/p"},
        {"%PROJECT_PATH%a.db", "/", "/a.db"},
        {"%project_path%.db", "/p", "%project_path%.db"}, // case-sensitive
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandProjectPath(QString::fromUtf8(c.Text), QString::fromUtf8(c.Folder)),
                  QString::fromUtf8(c.Expanded))
            << c.Text;
    // Repeats the form without a separator through the full resolver, to show that DatabaseName
    // receives the expanded path.
    EXPECT_EQ(
        ResolveConnectionString(QStringLiteral("Data Source=%PROJECT_PATH%x.db;Provider=SQLite"), QStringLiteral("/p"))
            .DatabaseName,
        QStringLiteral("/p/x.db"));
}

// Driver options are joined with semicolons, so a semicolon inside a value would start another
// option: "/tmp/a;CLIENT_ODBC" would switch on CLIENT_ODBC. Such values are refused. A password
// may contain one, because it travels in its own setting.
TEST(SqlConnectionString, BadSettingsRaiseClearErrors)
{
    const struct
    {
        const char* Text;
        // The option is named as the user wrote it, "Connect Timeout" or "connect_timeout", so it
        // can be found in the string. Port 99999 fails because ports end at 65535.
        const char* Message;
    } cases[] = {
        {"Provider=SQLOLEDB;Data Source=x", "Provider 'SQLOLEDB' is not supported"},
        {"Provider=SQLite", "The connection string has no Data Source"},
        {"Provider=PostgreSQL;Port=99999", "Invalid value for connection option 'Port'"},
        {"Provider=PostgreSQL;connect_timeout=soon", "Invalid value for connection option 'connect_timeout'"},
        {"Provider=PostgreSQL;options=\"-c a=1;x\"", "Invalid value for connection option 'options'"},
        {"Provider=MariaDB;Unix Socket=\"/tmp/a;CLIENT_ODBC\"", "Invalid value for connection option 'Unix Socket'"},
        {"Provider=MariaDB;SSL_KEY=\"k;CLIENT_ODBC\"", "Invalid value for connection option 'SSL_KEY'"},
        {"Provider=MySQL;Connect Timeout=soon", "Invalid value for connection option 'Connect Timeout'"},
        {"Provider=SQLite;Data Source=a;QSQLITE_OPEN_READONLY=maybe",
         "Invalid value for connection option 'QSQLITE_OPEN_READONLY'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ErrorMessageOf<EDatabaseError>([&] { ResolveConnectionString(QString::fromUtf8(c.Text), QString()); }),
            QString::fromUtf8(c.Message))
            << c.Text;
}

// ---- Placeholders, declared types and generated statements ------------------------------------

TEST(SqlStatement, PlaceholdersBecomePositionalAndRepeatBindOnce)
{
    // Only :A, :b and the second :a are placeholders. The colons in the string literal, the quoted
    // name, the :: cast and the comment must come through untouched.
    const QString sql = QStringLiteral("SELECT ':no', \"a:b\" FROM t WHERE a = :A AND b::int = :b OR c = :a -- :c\n");
    const TSQLStatement postgres(sql, TSQLDialect::ForDriver(QStringLiteral("QPSQL")));
    // The server can refer to $1 twice, so :A and :a share one number, and the name keeps its
    // first spelling.
    EXPECT_EQ(postgres.Text(),
              QStringLiteral("SELECT ':no', \"a:b\" FROM t WHERE a = $1 AND b::int = $2 OR c = $1 -- :c\n"));
    EXPECT_EQ(postgres.ParamNames(), (QStringList{"A", "b"}));
    // "?" placeholders take one value each, so a repeated name binds at every place.
    const TSQLStatement sqlite(sql, TSQLDialect::ForDriver(QStringLiteral("QSQLITE")));
    EXPECT_EQ(sqlite.Text(),
              QStringLiteral("SELECT ':no', \"a:b\" FROM t WHERE a = ? AND b::int = ? OR c = ? -- :c\n"));
    const TSQLStatement mysql(sql, TSQLDialect::ForDriver(QStringLiteral("QMYSQL")));
    EXPECT_EQ(mysql.Text(), sqlite.Text());

    TParams params;
    // Registered as "a" although the statement recorded "A": lookup by name ignores case.
    params.CreateParam(ftInteger, QStringLiteral("a"), ptInput)->SetValue(Variant(5));
    // A placeholder with no parameter raises before anything reaches a server, and does not turn
    // into NULL.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { postgres.Values(&params); }),
              QStringLiteral("Parameter 'b' not found"));
    params.CreateParam(ftString, QStringLiteral("B"), ptInput)->SetValue(Variant(QStringLiteral("x")));
    // Turns the values into text so that the integer 5 and the string x can be compared in one
    // list.
    const auto texts = [](const QVariantList& Values) {
        QStringList result;
        for (const QVariant& v : Values)
            result << v.toString();
        return result;
    };
    EXPECT_EQ(texts(postgres.Values(&params)), (QStringList{"5", "x"}));
    // Three question marks need three values, so the value of a is sent again for the last one.
    EXPECT_EQ(texts(mysql.Values(&params)), (QStringList{"5", "x", "5"}));
}

TEST(SqlStatement, RefreshKeepsValuesOfParametersThatStay)
{
    TParams params;
    RefreshParamsFromSQL(&params, QStringLiteral("SELECT * FROM t WHERE a = :a AND b = :b"));
    params.ParamByName(QStringLiteral("b"))->SetAsInteger(7);
    // :B and :b are one parameter, already known as b, so it keeps 7. The list becomes b and c in
    // the order of the new text, and a is removed.
    RefreshParamsFromSQL(&params, QStringLiteral("SELECT * FROM t WHERE b = :B AND c = :c AND b > :b"));
    // Fatal on a mismatch, since the lines below index into the list.
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.Items(0)->AsInteger(), 7);
    EXPECT_EQ(params.Items(1)->Name(), QStringLiteral("c"));
    EXPECT_EQ(params.FindParam(QStringLiteral("a")), nullptr);
}

TEST(SqlDialect, DeclaredTypesMapToFieldTypes)
{
    const struct
    {
        const char* Declared;
        TFieldType Type;
        // The length for text types but the digits after the point for ftFMTBcd: NUMERIC(10,2)
        // gives Size 2 and Precision 10, and DECIMAL(8) gives 0 and 8. A GUID takes 38 characters:
        // 32 hex digits, four hyphens and two braces.
        int Size;
        int Precision;
    } cases[] = {
        {"INTEGER", ftInteger, 0, 0},
        {"bigint", ftLargeint, 0, 0},
        {"TINYINT", ftSmallint, 0, 0},
        {"VARCHAR(40)", ftWideString, 40, 0},
        {"NVARCHAR (12)", ftWideString, 12, 0},
        {"CHAR(3)", ftFixedWideChar, 3, 0},
        {"TEXT", ftWideMemo, 0, 0},
        {"varchar", ftWideMemo, 0, 0},
        {"NUMERIC(10,2)", ftFMTBcd, 2, 10},
        {"DECIMAL(8)", ftFMTBcd, 0, 8},
        {"NUMERIC", ftFloat, 0, 0},
        {"REAL", ftFloat, 0, 0},
        {"DOUBLE PRECISION", ftFloat, 0, 0},
        {"DATE", ftDate, 0, 0},
        {"TIME", ftTime, 0, 0},
        {"DATETIME", ftDateTime, 0, 0},
        {"TIMESTAMP", ftDateTime, 0, 0},
        {"BOOLEAN", ftBoolean, 0, 0},
        {"YESNO", ftBoolean, 0, 0},
        {"CURRENCY", ftCurrency, 0, 0},
        {"GUID", ftGuid, 38, 0},
        {"BLOB", ftBlob, 0, 0},
        {"IMAGE", ftGraphic, 0, 0},
        {"MEMO", ftWideMemo, 0, 0},
        {"", ftUnknown, 0, 0},
    };
    // A missing length changes the type itself: varchar without one has no limit and maps to a
    // memo, and NUMERIC without digits maps to ftFloat. Case and a blank before the parenthesis
    // make no difference.
    for (const auto& c : cases) {
        const TSQLFieldType type = FieldTypeOfDeclaration(QString::fromUtf8(c.Declared), false);
        EXPECT_EQ(type.DataType, c.Type) << c.Declared;
        EXPECT_EQ(type.Size, c.Size) << c.Declared;
        EXPECT_EQ(type.Precision, c.Precision) << c.Declared;
    }
    // The second argument marks an auto-increment column, which the declared text alone does not
    // reveal.
    EXPECT_EQ(FieldTypeOfDeclaration(QStringLiteral("INTEGER"), true).DataType, ftAutoInc);
}

TEST(SqlWrites, StatementsQuoteNamesAndBindEveryValue)
{
    const TSQLDialect& dialect = TSQLDialect::ForDriver(QStringLiteral("QSQLITE"));
    TSQLTableInfo table;
    table.Name = QStringLiteral("My \"T\"");
    // The second value contains a quote and SQL words. It must appear only in Values, never in
    // Text, where a placeholder stands for it.
    const QList<TSQLColumnValue> columns{{"a", QVariant(1)}, {"b c", QVariant(QStringLiteral("x'); DROP"))}};

    const TSQLWrite insert = BuildInsertSQL(dialect, table, columns, true);
    EXPECT_EQ(insert.Text, QStringLiteral("INSERT INTO \"My \"\"T\"\"\" (\"a\", \"b c\") VALUES (?, ?) RETURNING *"));
    EXPECT_EQ(insert.Values.size(), 2);
    // An insert with no columns cannot be written as empty lists in SQLite, so it takes the
    // DEFAULT VALUES form.
    EXPECT_EQ(BuildInsertSQL(dialect, table, {}, false).Text,
              QStringLiteral("INSERT INTO \"My \"\"T\"\"\" DEFAULT VALUES"));

    // k2 is a null of type string. In SQL "k2 = NULL" is never true, so the key has to be matched
    // with IS NULL instead.
    const QList<TSQLColumnValue> key{{"id", QVariant(7)}, {"k2", QVariant(QMetaType(QMetaType::QString))}};
    const TSQLWrite update = BuildUpdateSQL(TSQLDialect::ForDriver(QStringLiteral("QPSQL")), table, columns, key);
    EXPECT_EQ(
        update.Text,
        QStringLiteral("UPDATE \"My \"\"T\"\"\" SET \"a\" = $1, \"b c\" = $2 WHERE \"id\" = $3 AND \"k2\" IS NULL"));
    // Two values from SET and one from WHERE: the null key binds nothing, and the numbering runs
    // on from $2 to $3 across the two clauses.
    EXPECT_EQ(update.Values.size(), 3);

    // Schema and table are quoted as separate parts; quoting them together would name a single
    // table with a dot in it.
    table.Schema = QStringLiteral("s");
    EXPECT_EQ(BuildDeleteSQL(dialect, table, key).Text,
              QStringLiteral("DELETE FROM \"s\".\"My \"\"T\"\"\" WHERE \"id\" = ? AND \"k2\" IS NULL"));
    // Without a key nothing is generated that could touch every row.
    EXPECT_NE(ErrorMessageOf<EDatabaseError>([&] { BuildDeleteSQL(dialect, table, {}); }), NoError);

    // MariaDB quotes with backticks and has no DEFAULT VALUES.
    const TSQLDialect& mysql = TSQLDialect::ForDriver(QStringLiteral("QMYSQL"));
    table.Name = QStringLiteral("odd`name\"");
    // Only the quoting character of the dialect is doubled: the backtick becomes two, while the
    // double quote stays as it is.
    EXPECT_EQ(BuildUpdateSQL(mysql, table, columns, key).Text,
              QStringLiteral("UPDATE `s`.`odd``name\"` SET `a` = ?, `b c` = ? WHERE `id` = ? AND `k2` IS NULL"));
    EXPECT_EQ(BuildInsertSQL(mysql, table, {}, false).Text,
              QStringLiteral("INSERT INTO `s`.`odd``name\"` () VALUES ()"));
}

TEST(SqlDialect, StringLiteralsAreEscapedForEachServer)
{
    // SQLite and PostgreSQL write literals that need no session (MariaDB's depend on the
    // session's sql_mode: see the server tests).
    const struct
    {
        const char* Driver;
        const char* Value;
        // PostgreSQL changes form once a backslash appears: a\'b becomes E'a\\''b', with the
        // backslash and the quote both doubled. SQLite treats a backslash as an ordinary character
        // and leaves it alone.
        const char* Literal;
    } cases[] = {
        {"QSQLITE", "it's", "'it''s'"},    {"QSQLITE", "a\\b", "'a\\b'"},         {"QPSQL", "it's", "'it''s'"},
        {"QPSQL", "a\\'b", "E'a\\\\''b'"}, {"QMYSQL", "it's; --", "'it''s; --'"},
    };
    // The default-constructed QSqlDatabase is a handle without a connection, so the literals have
    // to come from the dialect's own rules.
    for (const auto& c : cases)
        EXPECT_EQ(TSQLDialect::ForDriver(QString::fromLatin1(c.Driver))
                      .QuoteString(QString::fromLatin1(c.Value), QSqlDatabase()),
                  QString::fromLatin1(c.Literal))
            << c.Driver << " " << c.Value;
    // Without a connection only texts that read the same everywhere are quoted.
    EXPECT_EQ(TSQLDialect::QuoteStringForAnyServer(QStringLiteral("x' OR 1=1 -- ")),
              QStringLiteral("'x'' OR 1=1 -- '"));
    // A backslash is an escape on some servers and plain text on others, so no single literal
    // suits both. It is refused, as is a NUL character, instead of being altered.
    for (const QString& unsafe : {QStringLiteral("x\\' OR 1=1 -- "), QString(QChar(0))})
        EXPECT_THROW(TSQLDialect::QuoteStringForAnyServer(unsafe), EDatabaseError);
    EXPECT_THROW(TSQLDialect::ForDriver(QStringLiteral("QPSQL")).QuoteString(QString(QChar(0)), QSqlDatabase()),
                 EDatabaseError);
    EXPECT_EQ(TSQLDialect::ForDriver(QStringLiteral("QMYSQL")).QuoteIdentifier(QStringLiteral("a`b")),
              QStringLiteral("`a``b`"));
}

TEST(SqlNames, QualifiedNamesAreQuotedPartByPartOrRefused)
{
    const TSQLDialect& sqlite = TSQLDialect::ForDriver(QStringLiteral("QSQLITE"));
    const TSQLDialect& postgres = TSQLDialect::ForDriver(QStringLiteral("QPSQL"));
    const TSQLDialect& mysql = TSQLDialect::ForDriver(QStringLiteral("QMYSQL"));
    // A name is split at the dots outside quotes, blanks around each part are dropped, and any of
    // the three quoting styles is removed before the dialect adds its own. `a``b`.[c d] gives the
    // parts a`b and c d, which SQLite then gets in double quotes.
    const struct
    {
        const char* Text;
        const char* SQLite;
        // PostgreSQL folds unquoted names to lower case, so a bare Emp has to become "emp" to find
        // the same table once quoted. A name written in quotes keeps its case.
        const char* PostgreSQL;
        const char* MySQL;
        // Quotes appear only where they are needed: Emp stays bare, while a blank, a capital
        // protected by quotes or a reserved word such as window brings them in.
        const char* Ansi;
    } cases[] = {
        {"Emp", "\"Emp\"", "\"emp\"", "`Emp`", "Emp"},
        {" sales . Orders ", "\"sales\".\"Orders\"", "\"sales\".\"orders\"", "`sales`.`Orders`", "sales.Orders"},
        {"\"Mixed\".\"Case\"", "\"Mixed\".\"Case\"", "\"Mixed\".\"Case\"", "`Mixed`.`Case`", "\"Mixed\".\"Case\""},
        {"`a``b`.[c d]", "\"a`b\".\"c d\"", "\"a`b\".\"c d\"", "`a``b`.`c d`", "\"a`b\".\"c d\""},
        {"Order Items", "\"Order Items\"", "\"Order Items\"", "`Order Items`", "\"Order Items\""},
        {"\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\"", "`say \"hi\"`", "\"say \"\"hi\"\"\""},
        {"t; DELETE FROM t --", "\"t; DELETE FROM t --\"", "\"t; DELETE FROM t --\"", "`t; DELETE FROM t --`",
         "\"t; DELETE FROM t --\""},
        {"window", "\"window\"", "\"window\"", "`window`", "\"window\""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(sqlite.QuoteQualifiedName(text), QString::fromUtf8(c.SQLite)) << c.Text;
        EXPECT_EQ(postgres.QuoteQualifiedName(text), QString::fromUtf8(c.PostgreSQL)) << c.Text;
        EXPECT_EQ(mysql.QuoteQualifiedName(text), QString::fromUtf8(c.MySQL)) << c.Text;
        EXPECT_EQ(AnsiQualifiedName(text), QString::fromUtf8(c.Ansi)) << c.Text;
    }
    // Refused are empty parts, quotes left open, text next to a closing quote, stray quote or
    // bracket characters, line breaks and a name of four parts.
    const char* const refused[] = {"",       " ",    "a.",   ".a",   "a..b",    "\"open",
                                   "\"a\"b", "a\"b", "a].b", "x\ny", "a.b.c.d", "[a"};
    for (const char* text : refused)
        EXPECT_THROW(sqlite.QuoteQualifiedName(QString::fromUtf8(text)), EDatabaseError) << text;
}

// The field type is a wish, not a command: a value that cannot be converted keeps its content in
// another kind. 5000000000 does not fit 32 bits and becomes varInt64, and "abc" in an integer
// field stays text.
TEST(SqlValues, DriverValuesBecomeTheFieldsKindWithoutLosingAnything)
{
    const struct
    {
        QVariant Value;
        TFieldType Type;
        TVarType Kind;
        // Null for the bytes case, where no text form is compared and only the kind is checked.
        const char* Text;
    } cases[] = {
        {QVariant(QStringLiteral("12")), ftInteger, varInteger, "12"},
        {QVariant(qlonglong(5000000000LL)), ftInteger, varInt64, "5000000000"}, // does not fit: kept
        {QVariant(QStringLiteral("abc")), ftInteger, varUString, "abc"},
        {QVariant(qlonglong(1)), ftBoolean, varBoolean, "True"},
        {QVariant(QStringLiteral("f")), ftBoolean, varBoolean, "False"},
        {QVariant(QStringLiteral("12.345")), ftFMTBcd, varFMTBcd, "12.345"},
        {QVariant(QStringLiteral("1.5")), ftFloat, varDouble, "1.5"},
        {QVariant(QByteArray("\x01\x02", 2)), ftBlob, varBytes, nullptr},
        {QVariant(QMetaType(QMetaType::QString)), ftString, varNull, ""},
    };
    for (const auto& c : cases) {
        const Variant value = SqlValueToVariant(c.Value, c.Type);
        EXPECT_EQ(value.VarType(), c.Kind) << c.Value.toString().toStdString();
        if (c.Text) {
            EXPECT_EQ(VarToStr(value), QString::fromUtf8(c.Text)) << c.Value.toString().toStdString();
        }
    }
    const TDateTime stamp = EncodeDateTime(2024, 5, 1, 10, 20, 30, 250);
    EXPECT_EQ(SqlValueToVariant(QVariant(QStringLiteral("2024-05-01 10:20:30.250")), ftDateTime).AsDateTime(), stamp);
    // A date field drops the time of day, and the T separator is accepted just like the blank in
    // the line above.
    EXPECT_EQ(SqlValueToVariant(QVariant(QStringLiteral("2024-05-01T10:20:30.250")), ftDate).AsDateTime(),
              EncodeDate(2024, 5, 1));
    // A time is a fraction of a day, and subtracting the whole days from the stamp loses its last
    // bits, so equality would be too strict. The tolerance of 1e-9 day is about 0.09 ms, well
    // below the millisecond under test.
    EXPECT_NEAR(SqlValueToVariant(QVariant(QStringLiteral("10:20:30.250")), ftTime).AsDateTime(),
                stamp - EncodeDate(2024, 5, 1), 1e-9);

    // Dates go to the driver as ISO text with milliseconds, the same form that is read back above.
    EXPECT_EQ(VariantToSqlValue(Variant::FromDateTime(stamp), ftDateTime).toString(),
              QStringLiteral("2024-05-01 10:20:30.250"));
    EXPECT_EQ(VariantToSqlValue(Variant::FromDateTime(stamp), ftDate).toString(), QStringLiteral("2024-05-01"));
    EXPECT_EQ(VariantToSqlValue(Variant(QStringLiteral("7")), ftInteger).toLongLong(), 7);
    // With an unknown field type the variant's own type decides.
    EXPECT_EQ(VariantToSqlValue(Variant(true), ftUnknown).typeId(), QMetaType::Bool);
    const QVariant null = VariantToSqlValue(Variant::Null(), ftInteger);
    EXPECT_TRUE(null.isNull());
    // A null keeps the type of its field, so the driver can still bind it as a number.
    EXPECT_EQ(null.typeId(), QMetaType::LongLong);
}

// ---- The SQLite connection ------------------------------------------------------------------------

class SqlConnectionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a connection that was
        // never opened.
        ASSERT_TRUE(FDir.isValid());
        FConnection.SetConnectionString(QStringLiteral("Data Source=") + FDir.filePath(QStringLiteral("test.db")));
        FConnection.Open();
        // The UNIQUE constraint gives the tests a statement that fails inside the database.
        FConnection.Execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20) UNIQUE)"));
    }
    // Counts rows by writing every name back to itself and taking the affected count, because
    // SQLite counts matched rows even when nothing changes. It is a write, so it needs a database
    // that is not locked by another connection.
    int Count()
    {
        TParams none;
        return FConnection.Execute(QStringLiteral("UPDATE t SET name = name"), &none);
    }
    // Returns the affected row count. The id is left out, and SQLite assigns the next one to an
    // INTEGER PRIMARY KEY.
    int Insert(const QString& Name)
    {
        TParams params;
        params.CreateParam(ftString, QStringLiteral("n"), ptInput)->SetAsString(Name);
        return FConnection.Execute(QStringLiteral("INSERT INTO t (name) VALUES (:n)"), &params);
    }

    // Declared before the connection, so it is destroyed after it: the database file is closed
    // before its folder is removed.
    QTemporaryDir FDir;
    TSQLConnection FConnection;
};

TEST_F(SqlConnectionFixture, ExecuteBindsParametersAndCountsRows)
{
    EXPECT_EQ(Insert(QStringLiteral("a")), 1);
    // If the text were pasted into the statement, the table would be emptied; the count of 2 below
    // shows that it was stored as a plain name.
    EXPECT_EQ(Insert(QStringLiteral("b'); DELETE FROM t; --")), 1);
    EXPECT_EQ(Count(), 2);
    // The table was created as t, so the lookup ignores case.
    EXPECT_EQ(FConnection.GetFieldNames(QStringLiteral("T")), (QStringList{"id", "name"}));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { FConnection.GetFieldNames(QStringLiteral("nope")); }),
              QStringLiteral("Table 'nope' does not exist"));
    EXPECT_TRUE(FConnection.GetTableNames().contains(QStringLiteral("t")));
    // The second "a" breaks the UNIQUE constraint, and the database's own explanation has to
    // survive in the message raised.
    const QString error = ErrorMessageOf<EDatabaseError>([&] { Insert(QStringLiteral("a")); });
    EXPECT_TRUE(error.contains(QLatin1String("UNIQUE"))) << error.toStdString();
}

TEST_F(SqlConnectionFixture, TransactionsCommitRollBackAndNest)
{
    // BeginTrans returns the new nesting level, 1 for the outermost.
    EXPECT_EQ(FConnection.BeginTrans(), 1);
    Insert(QStringLiteral("kept"));
    EXPECT_EQ(FConnection.BeginTrans(), 2);
    Insert(QStringLiteral("dropped"));
    // Undoes only the inner level: "dropped" disappears, while "kept" stays pending until the
    // outer commit.
    FConnection.RollbackTrans();
    EXPECT_EQ(FConnection.TransactionLevel(), 1);
    FConnection.CommitTrans();
    EXPECT_FALSE(FConnection.InTransaction());
    // One row is left, "kept", and each later count in this test must come back to it.
    EXPECT_EQ(Count(), 1);

    FConnection.BeginTrans();
    Insert(QStringLiteral("gone"));
    FConnection.RollbackTrans();
    EXPECT_EQ(Count(), 1);
    // Once the outer level has ended, a further commit is an error and is not ignored.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { FConnection.CommitTrans(); }),
              QStringLiteral("No transaction is active"));

    // Closing never commits what is pending.
    FConnection.BeginTrans();
    Insert(QStringLiteral("unfinished"));
    FConnection.Close();
    FConnection.Open();
    EXPECT_EQ(Count(), 1);
}

TEST_F(SqlConnectionFixture, ConnectionsAreIndependentAndEventsCanSetTheString)
{
    TSQLConnection other;
    const QString file = FDir.filePath(QStringLiteral("test.db"));
    // Set before the project path is known, so the macro has to be expanded when the connection
    // opens, not when the string is assigned.
    other.SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%PROJECT_PATH%\\test.db"));
    other.SetProjectPath(FDir.path());
    QStringList events;
    other.BeforeConnect = [&](TSQLConnection*) { events << QStringLiteral("before"); };
    other.AfterConnect = [&](TSQLConnection* c) { events << QStringLiteral("after ") + c->DriverName(); };
    other.Open();
    EXPECT_EQ(events, (QStringList{"before", "after QSQLITE"}));
    // Qt keeps connections in a registry by name, and adding one under a name in use replaces the
    // old one, so two open objects need different names.
    EXPECT_NE(other.QtConnectionName(), FConnection.QtConnectionName());
    // Written through the first connection with no transaction open, so the second one can see the
    // row at once.
    Insert(QStringLiteral("seen"));
    TSQLCommand command;
    command.SetConnection(&other);
    command.SetCommandText(QStringLiteral("UPDATE t SET name = :n WHERE name = :old"));
    // Setting the command text has already created the parameters, so they only need values here.
    command.ParamByName(QStringLiteral("n"))->SetAsString(QStringLiteral("renamed"));
    command.ParamByName(QStringLiteral("old"))->SetAsString(QStringLiteral("seen"));
    EXPECT_EQ(command.Execute(), 1);
    other.Close();
    // The count belongs to the command and can still be read after its connection has closed.
    EXPECT_EQ(command.RowsAffected(), 1);

    // A desktop-database provider opens existing files only; a before-connect handler may fix
    // the string.
    other.SetConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=missing.mdb"));
    // Removes the earlier handler, which also shows that an unset one is skipped.
    other.BeforeConnect = nullptr;
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { other.Open(); }),
              QStringLiteral("Could not find file 'missing.mdb'."));
    EXPECT_FALSE(other.Connected());
    // The handler runs before the string is resolved, so Open uses the replacement and the missing
    // file no longer matters.
    other.BeforeConnect = [&](TSQLConnection* c) { c->SetConnectionString(QStringLiteral("Data Source=") + file); };
    other.Open();
    EXPECT_TRUE(other.Connected());
    // SQLite creates a missing file when it opens one for writing, so the check has to come before
    // the driver is asked. Otherwise the failed open would leave an empty database behind.
    EXPECT_FALSE(QFile::exists(QStringLiteral("missing.mdb")));
}

} // namespace
} // namespace vorlane
