// Server filter texts, the SQL line rewrites and the sort and simple-filter texts.
#include "dbgrid/DBFilterBuildersVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::test {

namespace {

// Parses the typed text with the operand type that belongs to the field type, so a test case gives
// only a name, a type and what a user would type. "abc%" for ftWideString ends as a Like with a
// quoted operand, while ">= 10 AND < 20.5" for ftFloat ends as two unquoted comparisons.
TSTFilterColumnConditionVo Condition(const char* Name, TFieldType Type, const char* Typed)
{
    TSTFilterColumnConditionVo c;
    c.FieldName = QString::fromUtf8(Name);
    c.FieldType = Type;
    c.Expression = ParseSTFilterExpressionVo(QString::fromUtf8(Typed),
                                             {STFilterOperandTypeOfFieldTypeVo(Type), fdoAuto});
    return c;
}

// simplified() trims the text and folds runs of white space into one blank, so the expected texts
// don't depend on how the builder spaces its parts.
QString ServerText(const TSQLFilterServerVo& Server, const TSTFilterColumnConditionVo& Condition)
{
    return TSQLFilterTextBuilderVo(Server).GetColumnExpressionAsFilterString(Condition).simplified();
}

} // namespace

// The server's type name picks the form of the literal, whatever its case, and the field type
// picks the parts. The same day is 2024-01-31 for ftDate but gets 00:00:00 for ftDateTime; MSSQL
// gets the midnight time even for ftDate, and an unknown field type is written as a date here.
TEST(SQLFilterText, DatesAreTheServersLiterals)
{
    const TDateTime day = EncodeDate(2024, 1, 31);
    // Date and time of day add up to one value, so moment is day plus 13:45:07, and day itself
    // stands for midnight.
    const TDateTime moment = day + EncodeTime(13, 45, 7, 0);
    const struct
    {
        const char* Server;
        TDateTime Value;
        TFieldType Type;
        const char* Literal;
    } cases[] = {
        {"MSACCESS", day, ftDate, "#01/31/2024#"},
        {"msaccess", moment, ftDateTime, "#01/31/2024 13:45:07#"},
        {"ORACLE", day, ftDate, "TO_DATE('2024-01-31','YYYY-MM-DD')"},
        {"ORACLE", moment, ftDateTime, "TO_DATE('2024-01-31 13:45:07','YYYY-MM-DD HH24:MI:SS')"},
        {"MSSQL", day, ftDate, "'20240131 00:00:00'"},
        {"DB2", day, ftDate, "'2024-01-31'"},
        {"", moment, ftDateTime, "'2024-01-31 13:45:07'"},
        {"", day, ftDateTime, "'2024-01-31 00:00:00'"},
        {"", day, ftUnknown, "'2024-01-31'"},
        {"", EncodeTime(8, 5, 0, 0), ftTime, "'08:05:00'"},
    };
    for (const auto& c : cases) {
        TSQLFilterServerVo server;
        server.ServerTypeName = QString::fromUtf8(c.Server);
        EXPECT_EQ(TSQLFilterTextBuilderVo(server).DateTimeValueToFilterStrValue(c.Value, c.Type),
                  QString::fromUtf8(c.Literal))
            << c.Server << " " << c.Literal;
    }
}

TEST(SQLFilterText, NamesAndValuesGoThroughTheServersQuoting)
{
    TSQLFilterServerVo server;
    // Backticks and the E prefix differ from the quoting used without callbacks further down, so
    // finding them in the result proves that both callbacks were called.
    server.QuoteName = [](const QString& Name) { return u'`' + Name + u'`'; };
    server.QuoteString = [](const QString& Value) { return QStringLiteral("E'") + Value + u'\''; };
    // A compound condition repeats the field name for each comparison. Null can't be matched by an
    // SQL In list, so "!in (1, Null)" is split into Not In(1) and Is Not Null. The typed now and
    // true become SQL keywords, not quoted values.
    const struct
    {
        TSTFilterColumnConditionVo Condition;
        const char* Text;
    } cases[] = {
        {Condition("Name", ftWideString, "abc%"), "`Name` Like E'abc%'"},
        {Condition("Price", ftFloat, ">= 10 AND < 20.5"), "`Price` >= 10 AND `Price` < 20.5"},
        {Condition("Id", ftInteger, "!in (1, Null)"), "(`Id` Not In(1) AND `Id` Is Not Null)"},
        {Condition("Day", ftDate, "> now"), "`Day` > CURRENT_TIMESTAMP"},
        {Condition("Flag", ftBoolean, "= true"), "`Flag` = TRUE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerText(server, c.Condition), QString::fromUtf8(c.Text));

    // Without a session: plain names stay, others are quoted; a backslash needs the server.
    const TSQLFilterServerVo unknown;
    // The blank in Order Date forces the quotes around the name. The typed 'x''y' stands for x'y,
    // and its inner quote is doubled again on the way out.
    EXPECT_EQ(ServerText(unknown, Condition("Order Date", ftWideString, "= 'x''y'")),
              QStringLiteral("\"Order Date\" = 'x''y'"));
    // The C++ literal holds a single backslash. The helper's "<no error>" means nothing was
    // raised, so any other text shows that the builder refused the value.
    EXPECT_NE(ErrorMessageOf<Exception>([&] { ServerText(unknown, Condition("N", ftWideString, "a\\b")); }),
              QStringLiteral("<no error>"));
    TSQLFilterServerVo mssql;
    mssql.ServerTypeName = QStringLiteral("MSSQL");
    // The boolean is written as 0 here, where the server with an empty type name above got the
    // keyword TRUE.
    EXPECT_EQ(ServerText(mssql, Condition("Flag", ftBoolean, "= false")), QStringLiteral("Flag = 0"));
}

TEST(SQLRewrite, TheFilterMarkerLineTakesTheFilter)
{
    const QString marker = QString::fromLatin1(SQLFilterMarkerVo);
    // The marker is in lower case, indented and followed by old text. The rewrite must match it
    // all the same, keep the indentation and replace the rest of the line.
    const QString select = QStringLiteral("SELECT * FROM t\nWHERE\n  /*filter*/ old text\nORDER BY 1");
    QString sql = select;
    ASSERT_TRUE(ReplaceSQLLineStartingWithVo(
        sql, marker, SQLFilterMarkerLineVo(marker, QStringLiteral(" "), QStringLiteral(" A = 5"))));
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM t\nWHERE\n  /*FILTER*/ ( A = 5)\nORDER BY 1"));
    // Works on the result of the first rewrite: the marker is still in the text, so a filter can
    // be replaced again and again. An empty filter becomes (1=1), which keeps the SQL valid after
    // the leading "and".
    ASSERT_TRUE(
        ReplaceSQLLineStartingWithVo(sql, marker, SQLFilterMarkerLineVo(marker, QStringLiteral(" and "), QString())));
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM t\nWHERE\n  /*FILTER*/ and (1=1)\nORDER BY 1"));
    // Here the marker follows other text on its line, so no line starts with it. The call returns
    // false and must leave the text alone, including its CR LF line ends.
    QString without = QStringLiteral("SELECT * FROM t\r\nWHERE x = 1 /*FILTER*/\r\n");
    EXPECT_FALSE(ReplaceSQLLineStartingWithVo(without, marker, QStringLiteral("y")));
    EXPECT_EQ(without, QStringLiteral("SELECT * FROM t\r\nWHERE x = 1 /*FILTER*/\r\n"));
}

// The order text comes without the words ORDER BY. An existing clause is replaced whatever its
// case; without one, a new line is added ahead of a closing semicolon and blank lines. An empty
// order removes the clause but leaves the line break before it, and changes nothing where there
// was no clause.
TEST(SQLRewrite, OrderByIsReplacedOrAppended)
{
    const struct
    {
        const char* Before;
        const char* Order;
        const char* After;
    } cases[] = {
        {"SELECT a\nFROM t\norder by b", "a DESC", "SELECT a\nFROM t\nORDER BY a DESC"},
        {"SELECT a\nFROM t\nWHERE x = 1", "2, 1 DESC", "SELECT a\nFROM t\nWHERE x = 1\nORDER BY 2, 1 DESC"},
        {"SELECT a FROM t;\n\n", "a", "SELECT a FROM t\nORDER BY a;\n\n"},
        {"SELECT a\nFROM t\nORDER BY b", "", "SELECT a\nFROM t\n"},
        {"SELECT a FROM t", "", "SELECT a FROM t"},
    };
    for (const auto& c : cases) {
        QString sql = QString::fromUtf8(c.Before);
        RewriteSQLOrderByVo(sql, QString::fromUtf8(c.Order));
        EXPECT_EQ(sql, QString::fromUtf8(c.After)) << c.Before;
    }
}

TEST(SortTexts, MarkedColumnsInMarkerOrder)
{
    // Each entry has field names, their positions and a descending flag. The second column sorts
    // by two fields, which share its direction, so DESC must appear after both. The third has
    // position 0, meaning it has no usable one.
    const QList<TSTSortColumnVo> columns = {{{QStringLiteral("Name")}, {2}, false},
                                            {{QStringLiteral("Key1"), QStringLiteral("Key2")}, {4, 5}, true},
                                            {{QStringLiteral("Order Date")}, {0}, true}};
    EXPECT_EQ(BuildSortingStringVo(columns), QStringLiteral("[Name], [Key1] DESC, [Key2] DESC, [Order Date] DESC"));
    EXPECT_EQ(BuildSQLOrderTextVo(columns, true), QStringLiteral("Name, Key1 DESC, Key2 DESC, \"Order Date\" DESC"));
    // With false the positions are written in place of the names. Position 0 can't be used in
    // ORDER BY, so that column falls back to its quoted name.
    EXPECT_EQ(BuildSQLOrderTextVo(columns, false), QStringLiteral("2, 4 DESC, 5 DESC, \"Order Date\" DESC"));
}

TEST(SortTexts, SimpleTextFilterOverTheListedFields)
{
    // true puts the wildcard on both sides of the text, and the quote in O'N is doubled to stay
    // inside the literal. The fields are joined with OR, so a match in one of them is enough.
    EXPECT_EQ(SimpleTextFilterStringVo({QStringLiteral("Name"), QStringLiteral("City")}, QStringLiteral("O'N"), true,
                                       QStringLiteral("%")),
              QStringLiteral("[Name] like '%O''N%' OR [City] like '%O''N%'"));
    // With false the wildcard only follows the text, which makes it a "starts with" search. The
    // wildcard is the one passed in, here an asterisk.
    EXPECT_EQ(SimpleTextFilterStringVo({QStringLiteral("Name")}, QStringLiteral("ab"), false, QStringLiteral("*")),
              QStringLiteral("[Name] like 'ab*'"));
}

} // namespace vorlane::test
