// The expression evaluator: filter expressions against records (comparison, LIKE, IN, Null,
// dates, case and partial options, precedence, arithmetic, functions), aggregates over a set of
// records, errors of evaluation and of unsupported trees, and the life of a compiled expression.
#include "memtable/DataSetExprParserVo.h"

#include <gtest/gtest.h>

#include "memtable/MTDataFieldsVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/MemoryRecordVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/DateTimeUtils.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Zero-based positions in a record. The order has to match both the field table of TestHost and
// the values of SampleRecord.
enum Col { cId, cName, cPrice, cBorn, cStamp, cActive, cQty };

// Plays the data set for the parser: it resolves names, gives the filter options and supplies
// current values. Options and Current are public so that a test can change them between two
// evaluations of one expression.
class TestHost : public IDataSetExprHostVo
{
public:
    // Names match in any case, and the field number is the table position plus one: "name" is
    // found at 1 and gets number 2. An unknown name returns nothing, which the parser reports as a
    // field not found.
    std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const override
    {
        static const struct
        {
            const char* Name;
            TFieldType Type;
        } Fields[] = {{"Id", ftInteger},     {"Name", ftWideString}, {"Price", ftFloat}, {"Born", ftDate},
                      {"Stamp", ftDateTime}, {"Active", ftBoolean},  {"Qty", ftInteger}};
        for (int i = 0; i < int(std::size(Fields)); ++i)
            if (Name.compare(QLatin1String(Fields[i].Name), Qt::CaseInsensitive) == 0)
                return TFilterExprFieldInfo{i + 1, Fields[i].Type};
        return std::nullopt;
    }
    TFilterOptions ExprFilterOptions() const override { return Options; }
    // Turns the one-based number back into a position, so Id, number 1, reads Current[0]. Current
    // must be filled before an expression with fields is evaluated without records.
    Variant ExprCurrentFieldValue(int FieldNo, const QString&) const override { return Current[size_t(FieldNo - 1)]; }

    TFilterOptions Options;
    std::vector<Variant> Current;
};

// Records held in memory, addressed by row and zero-based column, unlike the one-based numbers of
// the host. Values are returned by reference into Data, so Data must stay unchanged while one is
// in use.
class Rows : public IExprRecordSourceVo
{
public:
    int ExprRecordCount() const override { return int(Data.size()); }
    const Variant& ExprFieldValue(int Index, int FieldIndex) const override
    {
        return Data[size_t(Index)][size_t(FieldIndex)];
    }
    std::vector<std::vector<Variant>> Data;
};

// Parts left out are zero, so a date alone means midnight.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0)
{
    return EncodeDateTime(y, m, d, h, n, s, ms);
}

// One record: Id 1, Name "abc", Price 2.5, Born 2020-01-15, Stamp 2020-01-15 10:30:00.250,
// Active True, Qty Null.
std::vector<Variant> SampleRecord()
{
    return {Variant(1),
            Variant(QStringLiteral("abc")),
            Variant(2.5),
            Variant::FromDateTime(At(2020, 1, 15)),
            Variant::FromDateTime(At(2020, 1, 15, 10, 30, 0, 250)),
            Variant(true),
            Variant::Null()};
}

// Each test gets a fresh fixture, so options set on Host in one test do not reach the next.
class DataSetExprParserTest : public ::testing::Test
{
protected:
    // Compiles the expression anew on every call, so the options in Host apply to both parsing and
    // evaluation. Tests that need them to differ between the two steps hold a parser of their own.
    bool Matches(const QString& expr, const std::vector<Variant>& record)
    {
        TDataSetExprParserVo e(&Host, dsptFilterVo);
        e.ParseExpression(expr);
        Rows r;
        r.Data = {record};
        return e.IsRecordInFilter(r, 0);
    }

    struct Case
    {
        const char* Expr;
        bool Expected;
    };

    // An exception is recorded as a failure of its own case, so the rest of the table still runs.
    void ExpectCases(const std::vector<Case>& cases, const std::vector<Variant>& record)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Expr);
            try {
                EXPECT_EQ(Matches(QString::fromUtf8(c.Expr), record), c.Expected);
            } catch (const Exception& ex) {
                ADD_FAILURE() << "raised: " << ex.Message().toStdString();
            }
        }
    }

    // Parses in aggregate mode, where one value is computed over all rows instead of a yes or no
    // per row.
    Variant Aggregate(const QString& expr, const Rows& rows)
    {
        TDataSetExprParserVo e(&Host, dsptAggregateVo);
        e.ParseExpression(expr);
        return e.CalcAggregateValue(rows);
    }

    TestHost Host;
};

// Rows that differ in Price alone: each keeps Id 1 and a Null Qty, on which the expected sums and
// counts rely.
Rows PriceRows(std::initializer_list<Variant> prices)
{
    Rows r;
    for (const Variant& p : prices) {
        std::vector<Variant> rec = SampleRecord();
        rec[cPrice] = p;
        r.Data.push_back(rec);
    }
    return r;
}

} // namespace

TEST_F(DataSetExprParserTest, ComparisonsLogicAndPrecedence)
{
    // AND binds tighter than OR, so "Id = 2 OR Id = 1 AND Name = 'x'" is false or (true and
    // false). Subtraction groups from the left: 1 - 1 - 1 is -1, where grouping from the right
    // would give 1. Division of integers keeps its fraction, and "+" with a text on one side
    // joins, so '1' + 2 is '12'.
    ExpectCases(
        {
            {"Id = 1", true},
            {"Id <> 1", false},
            {"Id > 0 AND Id < 2", true},
            {"1 = Id", true},
            {"0 < Id", true},
            {"Id >= 2", false},
            {"Id <= 1", true},
            {"Id = 2 OR Name = 'abc'", true},
            {"Id = 2 OR Id = 1 AND Name = 'x'", false},
            {"(Id = 2 OR Id = 1) AND Name = 'abc'", true},
            {"NOT Id = 1", false},
            {"NOT (Id = 2) AND Active", true},
            {"Active", true},
            {"NOT Active", false},
            {"Name = 'abc'", true},
            {"Name = 'ABC'", false},
            {"Name > 'abb'", true},
            {"Name < 'abd'", true},
            {"Price > 2", true},
            {"Price = 2.5", true},
            {"Id = '1'", true},
            {"Id + 2 * 3 = 7", true},
            {"(Id + 2) * 3 = 9", true},
            {"Id - 1 - 1 = -1", true},
            {"7 / 2 = 3.5", true},
            {"Id / 2 = 0.5", true},
            {"-Id = -1", true},
            {"Price * 2 = 5", true},
            {"'1' + 2 = '12'", true},
            {"Name + 'd' = 'abcd'", true},
        },
        SampleRecord());
}

TEST_F(DataSetExprParserTest, NullRules)
{
    std::vector<Variant> rec = SampleRecord();
    rec[cName] = Variant(QString());
    // Comparing with Null gives a definite answer, not an unknown one: Qty + 1 > 0 is false, so
    // its NOT is true. Arithmetic does carry Null along, which is why "Qty = Qty + 1" compares
    // Null with Null and holds.
    ExpectCases(
        {
            {"Qty IS NULL", true},
            {"Qty = NULL", true},
            {"Qty IS NOT NULL", false},
            {"Price <> NULL", true},
            // an empty text is blank, and a Null reads as empty text beside a text
            {"Name IS NULL", true},
            {"Name = ''", true},
            // arithmetic with Null gives Null
            {"Qty + 1 IS NULL", true},
            {"NULL + NULL IS NULL", true},
            {"Qty * 2 = 0", false},
            {"Name + NULL = ''", true},
            // a Null ranks below every value and equals only Null
            {"Qty = 0", false},
            {"Qty <> 0", true},
            {"Qty < 0", true},
            {"Qty > 0", false},
            {"Qty IN (0, 1)", false},
            {"Qty = Qty + 1", true},
            {"Active AND (Qty + 1 = 2)", false},
            {"Active OR (Qty + 1 = 2)", true},
            {"NOT (Qty + 1 > 0)", true},
        },
        rec);
    // a Null Boolean is unknown in logic; an unknown filter result rejects the record
    std::vector<Variant> nullBool = SampleRecord();
    // With Active unknown, NOT Active is unknown too, so both reject the record. OR is still true
    // when its other side is, here Id = 1, while AND stays unknown with a true partner.
    nullBool[cActive] = Variant::Null();
    ExpectCases({{"Active", false}, {"NOT Active", false}, {"Active OR Id = 1", true}, {"Active AND Id = 1", false}},
                nullBool);
}

TEST_F(DataSetExprParserTest, InLists)
{
    // Elements are compared by the same conversions as "=", so the text '1' finds the number 1.
    // They may be fields as well: in (Qty, Id) the Null of Qty does not match, and the search goes
    // on to Id.
    ExpectCases(
        {
            {"Id IN (3, 1)", true},
            {"Id IN (2, 3)", false},
            {"Id NOT IN (2, 3)", true},
            {"Name IN ('x', 'abc')", true},
            {"Name IN ('ABC')", false},
            {"Id IN ('1')", true},
            {"Id IN (Qty, Id)", true},
        },
        SampleRecord());
}

TEST_F(DataSetExprParserTest, DatesAndTimes)
{
    // Stamp carries 250 milliseconds. "=" drops them and "<>" does not, so both hold against the
    // same text and one cannot be rewritten as the NOT of the other. Texts beside a date are read
    // as dates, in year-first or month-first form. A date part of Null is Null.
    ExpectCases(
        {
            {"Born = '2020-01-15'", true},
            {"Born = '1/15/2020'", true},
            {"Born < '2020-01-16'", true},
            {"Born > '1/16/2020'", false},
            {"Born IN ('2020-01-14', '2020-01-15')", true},
            // milliseconds are ignored by = and IN only
            {"Stamp = '2020-01-15 10:30:00'", true},
            {"Stamp IN ('2020-01-15 10:30:00')", true},
            {"Stamp <> '2020-01-15 10:30:00'", true},
            {"Stamp > '2020-01-15 10:30:00'", true},
            {"Stamp = '2020-01-15 10:30:01'", false},
            {"DATE(Stamp) = Born", true},
            {"TIME(Stamp) > '10:00'", true},
            {"YEAR(Born) = 2020 AND MONTH(Born) = 1 AND DAY(Born) = 15", true},
            {"HOUR(Stamp) = 10 AND MINUTE(Stamp) = 30 AND SECOND(Stamp) = 0", true},
            {"GETDATE() > Born", true},
            {"YEAR(Qty) IS NULL", true},
        },
        SampleRecord());
}

TEST_F(DataSetExprParserTest, FunctionsOnTexts)
{
    // Positions start at 1, and a start of 0 counts as 1, so SUBSTRING(Name, 0, 2) is 'ab'. A
    // start past the end gives an empty text, while a Null argument gives Null. The second
    // argument of TRIM is not a set of characters: 'xy' leaves 'xay' as it is. The nested case
    // goes from ' abc ' to 'abc', then 'ABC', then 'B'.
    ExpectCases(
        {
            {"UPPER(Name) = 'ABC'", true},
            {"LOWER('AbC') = 'abc'", true},
            {"UPPER(Qty) IS NULL", true},
            {"SUBSTRING('abcdef', 3) = 'cdef'", true},
            {"SUBSTRING('abcdef', 3, 2) = 'cd'", true},
            {"SUBSTRING(Name, 0, 2) = 'ab'", true},
            {"SUBSTRING(Name, 9) = ''", true},
            {"SUBSTRING(Qty, 1) IS NULL", true},
            {"TRIM('**a**', '*') = 'a'", true},
            {"TRIM('  ') = ''", true},
            {"TRIM(' a ') = 'a'", true},
            {"TRIM('xay', 'xy') = 'xay'", true},
            {"TRIMLEFT('..a..', '.') = 'a..'", true},
            {"TRIMRIGHT('..a..', '.') = '..a'", true},
            {"TRIM('') = ''", true},
            {"TRIM(Qty) IS NULL", true},
            {"SUBSTRING(UPPER(TRIM(' abc ')), 2, 1) = 'B'", true},
        },
        SampleRecord());
}

TEST_F(DataSetExprParserTest, LikePatterns)
{
    struct LikeCase
    {
        const char* Value;
        const char* Pattern;
        bool Expected;
    };
    // "%" stands for any run, even an empty one, and "_" for exactly one character. Pieces of a
    // pattern may not share characters: "ab%ab" needs at least four, so "ab" fails. An empty
    // pattern does not match a filled text.
    const LikeCase cases[] = {
        {"abc", "%b%", true},   {"b", "%b%", true},      {"ab", "%b%", true},    {"ac", "%b%", false},
        {"a", "a%", true},      {"abc", "a%", true},     {"ba", "a%", false},    {"", "%", true},
        {"", "a%", false},      {"a", "a_%", true},      {"abc", "a_c", true},   {"ac", "a_c", false},
        {"abbc", "a_c", false}, {"abc", "%c", true},     {"abcd", "%c", false},  {"abcde", "a%c%e", true},
        {"ace", "a%c%e", true}, {"acb", "a%c%e", false}, {"ab", "ab%ab", false}, {"abab", "ab%ab", true},
        {"ba", "%%a", true},    {"a%b", "a%b", true},    {"ABC", "a%", false},   {"abc", "", false},
        {"abc", "abc", true},
    };
    for (const LikeCase& c : cases) {
        std::vector<Variant> rec = SampleRecord();
        rec[cName] = Variant(QString::fromUtf8(c.Value));
        const QString expr = QStringLiteral("Name LIKE '%1'").arg(QString::fromUtf8(c.Pattern));
        EXPECT_EQ(Matches(expr, rec), c.Expected) << c.Value << " LIKE " << c.Pattern;
        // the same pattern built at evaluation time
        const QString dynamic = QStringLiteral("Name LIKE '' + '%1'").arg(QString::fromUtf8(c.Pattern));
        // Joining an empty text in front makes the pattern the result of an operation instead of a
        // constant, so this takes the way where the pattern is known only during evaluation. Both
        // ways must agree.
        EXPECT_EQ(Matches(dynamic, rec), c.Expected) << c.Value << " LIKE (dynamic) " << c.Pattern;
    }
    std::vector<Variant> rec = SampleRecord();
    rec[cName] = Variant::Null();
    // A Null is matched as an empty text: "%" accepts it, and "a%" does not.
    EXPECT_TRUE(Matches("Name LIKE '%'", rec));
    EXPECT_FALSE(Matches("Name LIKE 'a%'", rec));
}

TEST_F(DataSetExprParserTest, UnderscoreCanBeAnOrdinaryCharacter)
{
    // The switch is static, so it applies to all parsers and has to be set back before other tests
    // run. The results are kept in variables and checked after that.
    TDataSetExprParserVo::SetLikeUnderscoreIsLiteral(true);
    std::vector<Variant> rec = SampleRecord();
    // The record holds "abc", which the pattern no longer matches once "_" stands for itself.
    const bool plain = Matches("Name LIKE 'a_c'", rec);
    rec[cName] = Variant(QStringLiteral("a_c"));
    const bool literal = Matches("Name LIKE 'a_c'", rec);
    // "%" keeps its meaning: 'a_%' now asks for texts that begin with "a_".
    const bool percent = Matches("Name LIKE 'a_%'", rec);
    TDataSetExprParserVo::SetLikeUnderscoreIsLiteral(false);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(literal);
    EXPECT_TRUE(percent);
}

TEST_F(DataSetExprParserTest, CaseInsensitiveOption)
{
    // Set before the cases are parsed, because LIKE, IN and comparisons with a trailing star are
    // all checked under the option here. 'AB*' combines it with partial comparison: the first two
    // letters are compared without regard to case.
    Host.Options = {foCaseInsensitive};
    ExpectCases(
        {
            {"Name = 'ABC'", true},
            {"Name <> 'ABC'", false},
            {"Name LIKE 'A%'", true},
            {"Name LIKE 'A_C'", true},
            {"Name IN ('X', 'ABC')", true},
            {"UPPER(Name) = 'abc'", true},
            {"Name = 'AB*'", true},
            {"Name < 'ABD'", true},
            {"Name > 'ABD'", false},
        },
        SampleRecord());
}

TEST_F(DataSetExprParserTest, CaseRuleOfPlainComparisonsIsReadWhenEvaluating)
{
    TDataSetExprParserVo e(&Host, dsptFilterVo);
    e.ParseExpression("Name = 'ABC'"); // parsed case-sensitive: a plain binary node
    Rows r;
    r.Data = {SampleRecord()};
    EXPECT_FALSE(e.IsRecordInFilter(r, 0));
    // The expression is not parsed again. The same compiled node gives another answer because the
    // option is asked for during evaluation, so a cached parser follows such a change.
    Host.Options = {foCaseInsensitive};
    EXPECT_TRUE(e.IsRecordInFilter(r, 0));
}

TEST_F(DataSetExprParserTest, PartialCompare)
{
    // This record holds a real star as its third character, to tell an exact match from a match of
    // the beginning.
    std::vector<Variant> star = SampleRecord();
    star[cName] = Variant(QStringLiteral("ab*"));
    // A trailing star compares only the letters before it: 'ab*' fits "abc", and 'abx*' does not.
    // "<>" is the exact opposite here.
    ExpectCases({{"Name = 'ab*'", true}, {"Name = 'abx*'", false}, {"Name <> 'ab*'", false}, {"Name = 'a*'", true}},
                SampleRecord());
    ExpectCases({{"Name = 'ab*'", true}}, star);
    // With partial comparison off, the star is an ordinary character, so "abc" fails and only the
    // record that really holds "ab*" matches.
    Host.Options = {foNoPartialCompare};
    ExpectCases({{"Name = 'ab*'", false}}, SampleRecord());
    ExpectCases({{"Name = 'ab*'", true}}, star);
}

TEST_F(DataSetExprParserTest, EvaluationErrorsAreClear)
{
    struct ErrorCase
    {
        const char* Expr;
        const char* Message; // empty: any message
    };
    // These all parse; the failure depends on the values met. Id / (Id - 1) becomes 1 / 0 only
    // because Id is 1 in the sample.
    const ErrorCase cases[] = {
        {"Price / 0 > 1", "Floating point division by zero"},
        {"Id / (Id - 1) = 1", "Floating point division by zero"},
        {"Name * 2 = 4", ""},
        {"SUBSTRING(Name, 'x') = 'a'", ""},
        {"YEAR(Name) = 1", ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Expr);
        try {
            Matches(QString::fromUtf8(c.Expr), SampleRecord());
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Where the table leaves the message open, any text will do except an empty one.
            if (*c.Message)
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
            else
                EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

TEST_F(DataSetExprParserTest, MalformedTextsRaiseTheParseErrors)
{
    // Unlike evaluation errors, these are raised by ParseExpression itself, before any record is
    // looked at, and as EDatabaseError; another exception type would escape the catch and fail the
    // test.
    const struct
    {
        const char* Expr;
        const char* Message;
    } cases[] = {
        {"Name = \"abc\"", "Invalid filter expression character: '\"'"},
        {"Name = 'abc", "Unterminated string constant"},
        {"[Name = 'a'", "Unterminated field name"},
        {"Nope = 1", "Field 'Nope' not found"},
        {"Id = 1 Id", "Filter expression incorrectly terminated"},
        {"Id =", "Incorrectly formed filter expression"},
        {"COUNT(*) > 1", "Aggregate expressions not allowed in filters"},
        {"BOGUS(Id) = 1", "Unsupported function: BOGUS"},
        {"TRIM() = ''", "Incorrect number of arguments in function <TRIM>"},
    };
    for (const auto& c : cases) {
        TDataSetExprParserVo e(&Host, dsptFilterVo);
        try {
            e.ParseExpression(QString::fromUtf8(c.Expr));
            ADD_FAILURE() << "no error for " << c.Expr;
        } catch (const EDatabaseError& ex) {
            EXPECT_EQ(ex.Message(), QString::fromUtf8(c.Message)) << c.Expr;
        }
        // A failed parse on a new parser leaves it without an expression, not with a half-built
        // one.
        EXPECT_FALSE(e.HasData());
    }
}

TEST_F(DataSetExprParserTest, ParsingReplacesOrKeepsTheExpression)
{
    TDataSetExprParserVo e(&Host, dsptFilterVo);
    Rows r;
    r.Data = {SampleRecord()};
    EXPECT_FALSE(e.HasData());
    // A parser without an expression accepts no record here, so a caller that wants "no filter" to
    // mean all records must ask HasData first.
    EXPECT_FALSE(e.IsRecordInFilter(r, 0));
    e.ParseExpression("Id = 1");
    EXPECT_TRUE(e.HasData());
    EXPECT_GT(e.ExprDataSize(), 0);
    // The new tree takes over only when the whole text has been parsed, so a bad edit does not
    // lose the working filter.
    EXPECT_THROW(e.ParseExpression("Id = "), EDatabaseError);
    EXPECT_TRUE(e.IsRecordInFilter(r, 0)); // the previous expression stays
    e.ParseExpression("Id = 2");
    EXPECT_FALSE(e.IsRecordInFilter(r, 0));
    // An empty text is not an error: it removes the expression.
    e.ParseExpression("");
    EXPECT_FALSE(e.HasData());
    EXPECT_EQ(e.ExprDataSize(), 0);
    EXPECT_FALSE(e.IsRecordInFilter(r, 0));
    // Without an expression this check answers true, the opposite of IsRecordInFilter above, and
    // it does so even for a null buffer.
    EXPECT_TRUE(e.IsCurRecordBufInFilter(nullptr));
}

TEST_F(DataSetExprParserTest, WithoutRecordsFieldsReadTheDataSet)
{
    // With a null record source, field values come from ExprCurrentFieldValue of the host, so
    // Current has to be filled first.
    Host.Current = SampleRecord();
    TDataSetExprParserVo e(&Host, dsptFilterVo);
    e.ParseExpression("Name = 'abc' AND Id = 1");
    EXPECT_TRUE(e.Evaluate(nullptr, 0).AsBoolean());
    // The second evaluation sees the new value, so field values are not kept from one evaluation
    // to the next.
    Host.Current[cId] = Variant(2);
    EXPECT_FALSE(e.Evaluate(nullptr, 0).AsBoolean());
}

TEST_F(DataSetExprParserTest, AggregatesOverRecords)
{
    // A Null between two prices, to show which aggregates skip it and which count its row.
    const Rows prices = PriceRows({Variant(3), Variant::Null(), Variant(6)});
    struct AggCase
    {
        const char* Expr;
        double Expected;
    };
    // SUM skips the Null: 3 + 6 is 9. AVG divides by all three rows, not by the two with a price,
    // so it is 9 / 3 = 3 and not 4.5. COUNT(Price) is 2, COUNT(*) is 3. In SUM(Price + Id) the
    // middle row is Null and drops out: 4 + 7 is 11. SUM(Qty) over nothing but Nulls is 0, not
    // Null.
    const AggCase cases[] = {
        {"SUM(Price)", 9},       {"AVG(Price)", 3},
        {"COUNT(Price)", 2},     {"COUNT(*)", 3},
        {"MIN(Price)", 3},       {"MAX(Price)", 6},
        {"SUM(Price * 2)", 18},  {"SUM(Price) / COUNT(*)", 3},
        {"SUM(Price + Id)", 11}, {"MAX(Price) - MIN(Price)", 3},
        {"COUNT(Qty)", 0},       {"SUM(Qty)", 0},
        {"sum(Price) + 1", 10},
    };
    for (const AggCase& c : cases) {
        SCOPED_TRACE(c.Expr);
        const Variant v = Aggregate(QString::fromUtf8(c.Expr), prices);
        // A Null result stops the test here, so that it is not converted and taken for a zero.
        ASSERT_FALSE(v.IsNull());
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.Expected);
    }
    // a Null first or in between does not hide the smallest value
    const Rows nullFirst = PriceRows({Variant::Null(), Variant(5), Variant(3)});
    EXPECT_EQ(Aggregate("MIN(Price)", nullFirst).AsDouble(), 3);
    EXPECT_EQ(Aggregate("MAX(Price)", nullFirst).AsDouble(), 5);
    // MIN has no value to return when every row is Null, so it stays Null, where SUM in the table
    // above gives 0.
    EXPECT_TRUE(Aggregate("MIN(Qty)", nullFirst).IsNull());
}

TEST_F(DataSetExprParserTest, AggregatesOfTextsAndOfNoRecords)
{
    Rows names;
    // The mixed case shows the order in use: a, b, C. By character code the capital would come
    // first, and MIN would be "C".
    for (const char* n : {"b", "a", "C"}) {
        std::vector<Variant> rec = SampleRecord();
        rec[cName] = Variant(QString::fromUtf8(n));
        names.Data.push_back(rec);
    }
    EXPECT_EQ(Aggregate("MIN(Name)", names).AsString(), QStringLiteral("a"));
    EXPECT_EQ(Aggregate("MAX(Name)", names).AsString(), QStringLiteral("C"));
    // Texts that are not numbers add nothing to a sum, and they raise no error.
    EXPECT_EQ(Aggregate("SUM(Name)", names).AsInteger(), 0);
    // Without rows SUM is Null, while over rows that hold only Nulls it is 0; COUNT is 0 in both
    // cases.
    const Rows none;
    EXPECT_TRUE(Aggregate("SUM(Price)", none).IsNull());
    EXPECT_TRUE(Aggregate("MAX(Price)", none).IsNull());
    EXPECT_EQ(Aggregate("COUNT(*)", none).AsInteger(), 0);
    TDataSetExprParserVo empty(&Host, dsptAggregateVo);
    // Without an expression the result is the Boolean False, not Null, so testing for Null does
    // not reveal a missing expression.
    const Variant nothing = empty.CalcAggregateValue(none);
    EXPECT_TRUE(nothing.IsBoolean());
    EXPECT_FALSE(nothing.AsBoolean());
}

TEST_F(DataSetExprParserTest, AggregateModeRefusesRecordValues)
{
    TDataSetExprParserVo e(&Host, dsptAggregateVo);
    // A bare field has no single value over a set of records, so it is refused while parsing, both
    // alone and beside an aggregate. Constants are allowed next to one.
    EXPECT_THROW(e.ParseExpression("Price"), EDatabaseError);
    EXPECT_THROW(e.ParseExpression("SUM(Price) + Price"), EDatabaseError);
    EXPECT_NO_THROW(e.ParseExpression("SUM(Price) + 1"));
}

namespace {

// Left and right are positions in the node list of the tree, with -1 for no operand.
TFilterExprNode MakeNode(NODEClass cls, TCANOperator op, int left = -1, int right = -1)
{
    TFilterExprNode n;
    n.NodeClass = cls;
    n.Operator = op;
    n.Left = left;
    n.Right = right;
    return n;
}

// The declared type and the value are given separately, so a test can pair a type with a value of
// another kind.
TFilterExprNode MakeConst(TFieldType type, const Variant& value)
{
    TFilterExprNode n = MakeNode(nodeCONST, coCONST2);
    n.DataType = type;
    n.Value = value;
    return n;
}

// The root is the last node, so operands have to be listed before the nodes that use them.
TFilterExpr Tree(std::vector<TFilterExprNode> nodes)
{
    TFilterExpr e;
    e.Nodes = std::move(nodes);
    e.Root = int(e.Nodes.size()) - 1;
    return e;
}

} // namespace

TEST_F(DataSetExprParserTest, UnsupportedTreesAreRefusedWhenLoaded)
{
    TFilterExprNode foo = MakeNode(nodeFUNC, coFUNC2);
    foo.Name = QStringLiteral("Foo");
    // Its left operand is the list element at position 1, which in turn holds the constant at
    // position 0. That makes one argument, and SUBSTRING needs at least two.
    TFilterExprNode substring = MakeNode(nodeFUNC, coFUNC2, 1);
    substring.Name = QStringLiteral("SubString");
    const struct
    {
        TFilterExpr Expr;
        const char* Message;
    } cases[] = {
        {Tree({MakeNode(nodeUDF, coUDF2)}), "Operator <8:28> not supported."},
        {Tree({MakeConst(ftInteger, Variant(1)), MakeNode(nodeUNARY, coADD, 0)}), "Operator <1:16> not supported."},
        {Tree({MakeConst(ftInteger, Variant(1)), MakeConst(ftInteger, Variant(1)), MakeNode(nodeCOMPARE, coGT, 0, 1)}),
         "Operator <3:5> not supported."},
        {Tree({MakeConst(ftBlob, Variant(QStringLiteral("x")))}), "Unsupported data type: [15]."},
        {Tree({foo}), "Unsupported function: Foo"},
        {Tree({MakeConst(ftString, Variant(QStringLiteral("x"))), MakeNode(nodeLISTELEM, coLISTELEM2, 0), substring}),
         "Incorrect number of arguments in function <SubString>"},
        // operands must come before their node
        {Tree({MakeNode(nodeUNARY, coNOT, 0)}), "Incorrectly formed filter expression"},
    };
    for (const auto& c : cases) {
        TDataSetExprParserVo e(&Host, dsptFilterVo);
        // A good expression is loaded first, so that the check at the end can tell whether a
        // refused tree replaced it.
        e.ParseExpression("Id = 1");
        try {
            e.SetExprData(c.Expr);
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const EDatabaseError& ex) {
            EXPECT_EQ(ex.Message(), QString::fromUtf8(c.Message));
        }
        EXPECT_TRUE(e.HasData()); // the previous expression stays
    }
}

TEST_F(DataSetExprParserTest, ConstantsAreReadByTheirKind)
{
    // The declared field type, not the type of the given value, decides what the constant becomes:
    // the same 7 turns into a different variant type per row. ftCurrency gives a double and ftBCD
    // a currency value. A text that is no number gives Null for ftBCD instead of an error, and a
    // Null stays Null.
    const struct
    {
        TFieldType Type;
        Variant Value;
        TVarType VarType;
    } cases[] = {
        {ftSmallint, Variant(7), varSmallint}, {ftWord, Variant(7), varWord},
        {ftShortint, Variant(7), varShortInt}, {ftByte, Variant(7), varByte},
        {ftAutoInc, Variant(7), varInteger},   {ftLargeint, Variant(7), varInt64},
        {ftCurrency, Variant(7), varDouble},   {ftSingle, Variant(7), varSingle},
        {ftBCD, Variant(7), varCurrency},      {ftBCD, Variant(QStringLiteral("x")), varNull},
        {ftBoolean, Variant(1), varBoolean},   {ftGuid, Variant(QStringLiteral("{x}")), varUString},
        {ftFloat, Variant::Null(), varNull},
    };
    for (const auto& c : cases) {
        TDataSetExprParserVo e(&Host, dsptFilterVo);
        // A tree of one node, so evaluating it returns the constant itself and needs neither
        // records nor host values.
        e.SetExprData(Tree({MakeConst(c.Type, c.Value)}));
        EXPECT_EQ(e.Evaluate(nullptr, 0).VarType(), c.VarType) << int(c.Type);
    }
    TDataSetExprParserVo e(&Host, dsptFilterVo);
    e.SetExprData(Tree({MakeConst(ftDateTime, Variant::FromDateTime(At(2020, 1, 15, 10, 30, 5, 999)))}));
    // Milliseconds of a date constant are cut off, not rounded: 10:30:05.999 becomes 10:30:05 and
    // not 10:30:06.
    EXPECT_EQ(DateTimeToMilliseconds(e.Evaluate(nullptr, 0).AsDateTime()),
              DateTimeToMilliseconds(At(2020, 1, 15, 10, 30, 5)));
}

namespace {

// Fields of a record store, for an expression over real memory records.
class StoreHost : public IDataSetExprHostVo
{
public:
    // Keeps the pointer without owning it, so the structure must outlive the host.
    explicit StoreHost(const TMTDataStructVo* s) : FStruct(s) { }
    std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const override
    {
        const TMTDataFieldVo* f = FStruct->FindField(Name);
        if (!f)
            return std::nullopt;
        // The index of a field starts at 0 and the number given to the parser at 1, as in
        // TestHost.
        return TFilterExprFieldInfo{f->Index() + 1, f->DataType()};
    }
    TFilterOptions ExprFilterOptions() const override { return {}; }
    // The records passed in supply the values in these tests, so there is no current record to
    // read from.
    Variant ExprCurrentFieldValue(int, const QString&) const override { return Variant::Null(); }

private:
    const TMTDataStructVo* FStruct;
};

} // namespace

TEST(DataSetExprParserRecordsTest, MemoryRecordsAreReadByColumn)
{
    TMemTableDataVo data;
    // The order of creation sets the columns: Id becomes 0 and Name 1, the numbers used when the
    // values are stored below.
    auto* id = data.DataStruct()->CreateField<TMTNumericDataFieldVo>();
    id->SetFieldName(QStringLiteral("Id"));
    id->SetNumericDataType(fdtIntegerVo);
    auto* name = data.DataStruct()->CreateField<TMTStringDataFieldVo>();
    name->SetFieldName(QStringLiteral("Name"));
    name->SetStringDataType(fdtWideStringVo);
    TRecordsListVo* list = data.RecordsList();
    for (const auto& [i, n] : {std::pair{1, "ab"}, {2, "abc"}, {3, "b"}}) {
        // The record is filled before it joins the list, so the list never holds a half-filled
        // one.
        TMemoryRecordVo* rec = list->NewRecord();
        rec->SetDataValue(0, dvvValueVo, Variant(i));
        rec->SetDataValue(1, dvvValueVo, Variant(QString::fromUtf8(n)));
        list->AddRecord(rec);
    }
    // Declared before both parsers, which hold a pointer to it, so that it is destroyed after
    // them.
    const StoreHost host(data.DataStruct());
    TDataSetExprParserVo filter(&host, dsptFilterVo);
    filter.ParseExpression(QStringLiteral("Name LIKE 'a%' AND Id > 1"));
    // Each record tests one part: "ab" fits the pattern but has Id 1, "abc" passes both, and "b"
    // has Id 3 but fails the pattern. A null record is rejected, not an error.
    EXPECT_FALSE(filter.IsCurRecordInFilter(list->Rec(0)));
    EXPECT_TRUE(filter.IsCurRecordInFilter(list->Rec(1)));
    EXPECT_FALSE(filter.IsCurRecordInFilter(list->Rec(2)));
    EXPECT_FALSE(filter.IsCurRecordInFilter(nullptr));

    TDataSetExprParserVo sum(&host, dsptAggregateVo);
    sum.ParseExpression(QStringLiteral("SUM(Id) * 10 + COUNT(*)"));
    // The aggregate fetches records through the callback, by position below the given count, so
    // they need not be copied into a source object. Here (1 + 2 + 3) * 10 + 3 is 63.
    const Variant v = sum.CalcAggregateValue(list->Count(), [&](int i) { return list->Rec(i); });
    EXPECT_EQ(v.AsInteger(), 63);
}
