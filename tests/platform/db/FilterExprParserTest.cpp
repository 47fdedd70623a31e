// The filter-expression parser: texts and the trees they compile to, the filter options that
// change the tree, aggregate mode, and the errors of malformed texts with where they were found.
#include "platform/db/FilterExprParser.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// Runs filter texts through TFilterExprParser and compares the outcome as text: the compiled tree
// on success, the message and position on failure. TestFields plays the dataset and gives the
// parser field numbers and types, and Parse joins it with the options of one test. ExpectTrees
// sends tables of texts and trees through Parse, while the error tests call Parse themselves and
// inspect the EFilterExprError. The numbers in the expected trees come from the order of the table
// in TestFields, so a new field belongs at its end.
class TestFields : public IFilterExprFieldSource
{
public:
    // The field number is the table index plus one: "price" matches index 2 whatever its case and
    // returns 3 with ftFloat, which the trees show as Price#3. An unknown name returns an empty
    // optional, and the "Field 'Nope' not found" cases depend on that.
    std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const override
    {
        static const struct
        {
            const char* Name;
            TFieldType Type;
        } Fields[] = {{"Id", ftInteger},     {"Name", ftWideString}, {"Price", ftFloat},         {"Born", ftDate},
                      {"Stamp", ftDateTime}, {"Active", ftBoolean},  {"Order Date", ftDateTime}, {"Qty", ftSmallint},
                      {"T.Code", ftString},  {"Tm", ftTime}};
        for (int i = 0; i < int(std::size(Fields)); ++i)
            if (Name.compare(QLatin1String(Fields[i].Name), Qt::CaseInsensitive) == 0)
                return TFilterExprFieldInfo{i + 1, Fields[i].Type};
        return std::nullopt;
    }
};

// Errors leave here as exceptions, whether the constructor or TakeExpr raises them, so callers
// need the whole call inside their try block.
TFilterExpr Parse(const QString& text, TFilterOptions fo = {}, bool aggregate = false)
{
    // Static, so the field source outlives both the parser and the expression returned from here.
    static const TestFields fields;
    TParserOptions po{poExtSyntax};
    if (aggregate)
        po.Include(poAggregate);
    return TFilterExprParser(fields, text, fo, po).TakeExpr();
}

struct TreeCase
{
    const char* Text;
    // TreeText form: an operator name with its operands in parentheses, fields as name#number with
    // the name spelled as in the text, and some constants with their type in front, such as
    // "ftFloat -1.5".
    const char* Tree;
};

// A parser exception becomes a recorded failure of its own case, so the cases after it still run.
void ExpectTrees(const std::vector<TreeCase>& cases, TFilterOptions fo, bool aggregate)
{
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            EXPECT_EQ(Parse(QString::fromUtf8(c.Text), fo, aggregate).TreeText(), QString::fromUtf8(c.Tree));
        } catch (const Exception& e) {
            ADD_FAILURE() << "raised: " << e.Message().toStdString();
        }
    }
}

} // namespace

// A constant's type depends on its value and on its partner. 3000000000 is above the 32-bit limit
// of 2147483647 and becomes ftLargeint. '2020-01-15' becomes ftDate beside Born but ftDateTime at
// midnight beside Stamp.
TEST(FilterExprParserTest, GrammarBuildsTheExpectedTrees)
{
    // With no options set, text equality stays a plain EQ. A minus before a number folds into the
    // constant, as in -1.5, while a minus before a field has no node of its own: "-Id" turns into
    // SUB(0, Id). A comparison with NULL becomes a blank test on the whole other side, so "NULL +
    // NULL = NULL" gives ISBLANK over the ADD.
    ExpectTrees(
        {
            {"Name = 'ab'", "EQ(Name#2, 'ab')"},
            {"name = 'it''s'", "EQ(name#2, 'it''s')"},
            {"[Order Date] > Stamp", "GT(Order Date#7, Stamp#5)"},
            {"T.Code <> 'x'", "NE(T.Code#9, 'x')"},
            {"Id /* key */ = 1", "EQ(Id#1, 1)"},
            // the constant goes right, the operator mirrored
            {"'ab' = Name", "EQ(Name#2, 'ab')"},
            {"5 < Id", "GT(Id#1, 5)"},
            {"5 >= Id", "LE(Id#1, 5)"},
            // NULL comparisons
            {"Name = NULL", "ISBLANK(Name#2)"},
            {"NULL <> Name", "NOTBLANK(Name#2)"},
            {"Name IS NULL", "ISBLANK(Name#2)"},
            {"Name is not null", "NOTBLANK(Name#2)"},
            {"NULL + NULL = NULL", "ISBLANK(ADD(NULL, NULL))"},
            // precedence: OR < AND < NOT < comparison < + - < * /
            {"Id = 1 OR Id = 2 AND Id = 3", "OR(EQ(Id#1, 1), AND(EQ(Id#1, 2), EQ(Id#1, 3)))"},
            {"(Id = 1 OR Id = 2) AND Active", "AND(OR(EQ(Id#1, 1), EQ(Id#1, 2)), Active#6)"},
            {"NOT Id = 1 AND Active", "AND(NOT(EQ(Id#1, 1)), Active#6)"},
            {"Id + 2 * 3 = 7", "EQ(ADD(Id#1, MUL(2, 3)), 7)"},
            {"(Id + 2) * 3 = 9", "EQ(MUL(ADD(Id#1, 2), 3), 9)"},
            {"Id - 1 - 2 = 0", "EQ(SUB(SUB(Id#1, 1), 2), 0)"},
            {"Price / 2 > 1", "GT(DIV(Price#3, 2), 1)"},
            // numbers and signs
            {"Price > -1.5", "GT(Price#3, ftFloat -1.5)"},
            {"Price > 1e3", "GT(Price#3, ftFloat 1000)"},
            {"Price > .5E-1", "GT(Price#3, ftFloat 0.050000000000000003)"},
            {"Id = 3000000000", "EQ(Id#1, ftLargeint 3000000000)"},
            {"-Id < 0", "LT(SUB(0, Id#1), 0)"},
            {"Active = TRUE", "EQ(Active#6, TRUE)"},
            {"false", "FALSE"},
            // LIKE, IN and their negations
            {"Name LIKE 'a%'", "LIKE(Name#2, 'a%')"},
            {"Name NOT LIKE 'a_'", "NOT(LIKE(Name#2, 'a_'))"},
            {"Id IN (1, 2, 3)", "IN(Id#1, [1, 2, 3])"},
            {"Name not in ('a')", "NOT(IN(Name#2, ['a']))"},
            {" ([Name] In('a' ,  'b') )", "IN(Name#2, ['a', 'b'])"},
            {" Not ([Name] Like 'a%')", "NOT(LIKE(Name#2, 'a%'))"},
            // date and time constants take the field's kind
            {"Born = '1/15/2020'", "EQ(Born#4, ftDate 2020-01-15)"},
            {"Born >= '2020-01-15'", "GE(Born#4, ftDate 2020-01-15)"},
            {"[Order Date] = '2020-01-15T10:30:05'", "EQ(Order Date#7, ftDateTime 2020-01-15 10:30:05)"},
            {"'1/15/2020 10:30:00 AM' < Stamp", "GT(Stamp#5, ftDateTime 2020-01-15 10:30:00)"},
            {"Tm = '10:30'", "EQ(Tm#10, ftTime 10:30:00)"},
            {"Stamp IN ('2020-01-15', '2020-01-16')",
             "IN(Stamp#5, [ftDateTime 2020-01-15 00:00:00, ftDateTime 2020-01-16 00:00:00])"},
            // functions
            {"UPPER(Name) = 'AB'", "EQ(UPPER(Name#2), 'AB')"},
            {"lower(Name) LIKE 'a%'", "LIKE(LOWER(Name#2), 'a%')"},
            {"SUBSTRING(Name, 2, 3) = 'bc'", "EQ(FUNC SUBSTRING(Name#2, 2, 3), 'bc')"},
            {"Trim(Name, '*') = ''", "EQ(FUNC Trim(Name#2, '*'), '')"},
            {"YEAR(Born) = 2020", "EQ(FUNC YEAR(Born#4), 2020)"},
            {"DATE(Stamp) = '2020-01-15'", "EQ(FUNC DATE(Stamp#5), ftDateTime 2020-01-15 00:00:00)"},
            {"Stamp < GETDATE()", "LT(Stamp#5, FUNC GETDATE())"},
            {"SUBSTRING(UPPER(TRIM(Name)), 1, Id) = 'A'", "EQ(FUNC SUBSTRING(UPPER(FUNC TRIM(Name#2)), 1, Id#1), 'A')"},
        },
        {}, false);
}

// The number in the brackets is the count of characters to compare: 'ab*' loses its star and gives
// 2, and 0 means there is no partial compare. The star has this meaning only for =, <> and LIKE on
// a bare field; after UPPER(Name) or with > it stays part of the constant.
TEST(FilterExprParserTest, FilterOptionsShapeTextComparisons)
{
    // partial compare: a trailing "*" after at least one character
    ExpectTrees(
        {
            {"Name = 'ab*'", "CMP_EQ[cs,2](Name#2, 'ab')"},
            {"'ab*' = Name", "CMP_EQ[cs,2](Name#2, 'ab')"},
            {"Name <> 'a*'", "CMP_NE[cs,1](Name#2, 'a')"},
            {"Name LIKE 'ab*'", "CMP_LIKE[cs,2](Name#2, 'ab')"},
            {"Name = '*'", "EQ(Name#2, '*')"},
            {"UPPER(Name) = 'AB*'", "EQ(UPPER(Name#2), 'AB*')"},
            {"Name > 'ab*'", "GT(Name#2, 'ab*')"},
        },
        {}, false);
    // The star is now an ordinary character, and with nothing special left to compare the node is
    // a plain EQ again.
    ExpectTrees(
        {
            {"Name = 'ab*'", "EQ(Name#2, 'ab*')"},
        },
        {foNoPartialCompare}, false);
    // Ignoring case needs the CMP form even without a star, hence the length 0. Ordering
    // comparisons and number fields keep their plain nodes.
    ExpectTrees(
        {
            {"Name = 'ab'", "CMP_EQ[ci,0](Name#2, 'ab')"},
            {"Name = 'ab*'", "CMP_EQ[ci,2](Name#2, 'ab')"},
            {"Name LIKE 'a%'", "CMP_LIKE[ci,0](Name#2, 'a%')"},
            {"Name < 'ab'", "LT(Name#2, 'ab')"},
            {"Id = 1", "EQ(Id#1, 1)"},
        },
        {foCaseInsensitive}, false);
    // Both options together: case is still ignored, but the star stays in the constant and the
    // length is 0.
    ExpectTrees(
        {
            {"Name = 'ab*'", "CMP_EQ[ci,0](Name#2, 'ab*')"},
        },
        {foCaseInsensitive, foNoPartialCompare}, false);
}

TEST(FilterExprParserTest, AggregateModeBuildsAggregates)
{
    // The star of count(*) leaves no operand in the tree, so it prints as count(), yet a written
    // "COUNT()" is an error in the table of malformed texts. Results need not be boolean here,
    // unlike in a filter, where "Name" alone is a type mismatch.
    ExpectTrees(
        {
            {"SUM(Price)", "FUNC SUM(Price#3)"},
            {"count(*)", "FUNC count()"},
            {"SUM(Price * Qty) / COUNT(*)", "DIV(FUNC SUM(MUL(Price#3, Qty#8)), FUNC COUNT())"},
            {"MAX(Name) + 'x'", "ADD(FUNC MAX(Name#2), 'x')"},
            {"AVG(Price) > 2 AND MIN(Id) = 1", "AND(GT(FUNC AVG(Price#3), 2), EQ(FUNC MIN(Id#1), 1))"},
        },
        {}, true);
}

TEST(FilterExprParserTest, EmptyTextsCompileToNothing)
{
    for (const char* text : {"", "   ", "/* nothing */", " \t\r\n"})
        EXPECT_TRUE(Parse(QString::fromUtf8(text)).IsEmpty()) << text;
}

TEST(FilterExprParserTest, TreeKeepsOperandsBeforeTheirNodes)
{
    const TFilterExpr e = Parse("Id IN (1, 2) AND SUBSTRING(Name, 1, 2) = 'ab'");
    ASSERT_FALSE(e.IsEmpty());
    // The root is the last node because operands are stored before the node that uses them, so a
    // single forward pass meets operands first.
    EXPECT_EQ(e.Root, int(e.Nodes.size()) - 1);
    for (int i = 0; i < int(e.Nodes.size()); ++i) {
        // For node 0 this holds only if both links are negative, so 0 cannot stand for "no
        // operand".
        EXPECT_LT(e.Node(i).Left, i);
        EXPECT_LT(e.Node(i).Right, i);
    }
    // The root is the AND, and its left operand is the IN.
    const TFilterExprNode& in = e.Node(e.Node(e.Root).Left);
    EXPECT_EQ(in.NodeClass, nodeBINARY);
    EXPECT_EQ(in.Operator, coIN);
    EXPECT_EQ(e.Node(in.Right).NodeClass, nodeLISTELEM);
    EXPECT_EQ(e.Node(in.Right).Operator, coLISTELEM2);
    EXPECT_EQ(e.ListValues(in.Right).size(), 2u);
    const TFilterExprNode& field = e.Node(in.Left);
    EXPECT_EQ(field.NodeClass, nodeFIELD);
    EXPECT_EQ(field.FieldNo, 1);
    EXPECT_EQ(field.DataType, ftInteger);
}

TEST(FilterExprParserTest, MalformedTextsRaiseWithPosition)
{
    struct Case
    {
        const char* Text;
        const char* Message;
        // Zero-based offset into the text. It points at the operator for a type or NULL error ("Id
        // > NULL" gives 3) and at the text length when the input ends too early ("Id = " gives 5).
        int Position;
        // The mode decides whether some texts are errors at all: "SUM(Price) > 1" fails only
        // because this is false.
        bool Aggregate;
    };
    const Case cases[] = {
        {"Name = \"x\"", "Invalid filter expression character: '\"'", 7, false},
        {"Id = 1 ! 2", "Invalid filter expression character: '!'", 7, false},
        {"Name = 'abc", "Unterminated string constant", 7, false},
        {"[Name = 1", "Unterminated field name", 0, false},
        {"Id = 1 /* open", "Unterminated comment", 7, false},
        {"Nope = 1", "Field 'Nope' not found", 0, false},
        {"Id = [Nope]", "Field 'Nope' not found", 5, false},
        {"Id IN ()", "IN predicate list may not be empty", 3, false},
        {"SUM(Price) > 1", "Aggregate expressions not allowed in filters", 0, false},
        {"Id = 1 Id", "Filter expression incorrectly terminated", 7, false},
        {"Id = 1)", "Filter expression incorrectly terminated", 6, false},
        {"Id = ", "Incorrectly formed filter expression", 5, false},
        {"(Id = 1", "Incorrectly formed filter expression", 7, false},
        {"Id IN (1, 2", "Incorrectly formed filter expression", 11, false},
        {"= 1", "Incorrectly formed filter expression", 0, false},
        {"Id > NULL", "NULL only allowed with '=' and '<>'", 3, false},
        {"Name LIKE NULL", "NULL only allowed with '=' and '<>'", 5, false},
        {"Id IN (1, NULL)", "NULL only allowed with '=' and '<>'", 10, false},
        {"FOO(Id) = 1", "Unsupported function: FOO", 0, false},
        {"substring(Name) = 'a'", "Incorrect number of arguments in function <substring>", 0, false},
        {"GETDATE(1) > Stamp", "Incorrect number of arguments in function <GETDATE>", 0, false},
        {"Name AND Id = 1", "Type mismatch in expression", 0, false},
        {"NOT Price", "Type mismatch in expression", 4, false},
        {"Name", "Type mismatch in expression", 0, false},
        {"Active + 1 = 2", "Type mismatch in expression", 7, false},
        {"Born = 'soon'", "'soon' is not a valid date and time", 7, false},
        {"Price", "Expression is not an aggregate expression", 0, true},
        {"1 + 2", "Expression is not an aggregate expression", 0, true},
        {"SUM(Price) + Price", "Operation cannot mix aggregate value with record-varying value", 11, true},
        {"SUM(SUM(Price))", "Aggregate functions cannot be nested", 0, true},
        {"COUNT() > 1", "Incorrect number of arguments in function <COUNT>", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            Parse(QString::fromUtf8(c.Text), {}, c.Aggregate);
            // Records the failure without leaving the function, so the remaining cases are still
            // checked.
            ADD_FAILURE() << "no error";
        } catch (const EFilterExprError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
            EXPECT_EQ(e.Position(), c.Position);
        }
    }
}

TEST(FilterExprParserTest, ErrorCarriesTheOffendingToken)
{
    try {
        Parse("Id = 1 AND Nope = 2");
        FAIL() << "no error";
    } catch (const EFilterExprError& e) {
        EXPECT_EQ(e.Token(), QStringLiteral("Nope"));
        EXPECT_EQ(e.Position(), 11);
        // The class name reported is the general database error, not the C++ type caught here, so
        // code that tests by name sees EDatabaseError.
        EXPECT_STREQ(e.ClassName(), "EDatabaseError");
    }
}

TEST(FilterExprParserTest, DeepNestingIsRefusedNotOverflowed)
{
    const QString message = QStringLiteral("Filter expression is nested too deeply");
    const QString parens = QString(500, u'(') + QStringLiteral("Id = 1") + QString(500, u')');
    QString nots;
    for (int i = 0; i < 500; ++i)
        nots += QStringLiteral("NOT ");
    // No parentheses are needed to get deep: + groups to the left, so each further "+ Id" puts the
    // whole sum so far one level lower.
    QString chain = QStringLiteral("Id");
    for (int i = 0; i < 2000; ++i)
        chain += QStringLiteral(" + Id");
    for (const QString& text : {parens, nots + QStringLiteral("Active"), chain + QStringLiteral(" = 0"),
                                QString(500, u'-') + QStringLiteral("Id = 1")}) {
        try {
            Parse(text);
            // Only the start is printed, as the chain alone is over ten thousand characters long.
            ADD_FAILURE() << "no error for " << text.left(20).toStdString();
        } catch (const EFilterExprError& e) {
            // The exact message matters, since some other syntax error would also end the parse
            // early.
            EXPECT_EQ(e.Message(), message);
        }
    }
    // a long list is no deeper than its longest element
    QString list = QStringLiteral("Id IN (0");
    // Together with the leading 0 this makes 5000 values, more than the 2000 additions refused
    // above.
    for (int i = 1; i < 5000; ++i)
        list += QStringLiteral(", %1").arg(i);
    EXPECT_NO_THROW(Parse(list + QLatin1Char(')')));
}
