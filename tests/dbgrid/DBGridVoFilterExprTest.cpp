// The filter-cell language: what typed texts mean (as the dataset filter text they become and as
// the text the cell shows again), its error messages, and the column filter that holds one.
#include "dbgrid/DBFilterBuildersVo.h"
#include "dbgrid/DBGridVoFilterColumnVo.h"
#include "dbgrid/DBGridVoFilterExprVo.h"
#include "dbgrid/DBGridVoFilterListVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vorlane::test {

//! Runs of blanks as one blank, none at the ends: texts compare without their spacing.
inline QString Normalized(const QString& Text)
{
    // Blanks inside quoted operands shrink as well, so expected texts are written with single
    // blanks throughout.
    return Text.simplified();
}

namespace {

// Parses the typed text and lets the standard builder write the condition for a field called N.
// FieldType keeps its initial value here, so the operand type given to the parser is the one type
// information a case supplies.
QString LocalText(const QString& Typed, TSTOperandTypeVo Type, TSTFilterDefaultOperatorVo Default = fdoAuto)
{
    TSTFilterColumnConditionVo c;
    c.FieldName = QStringLiteral("N");
    c.Expression = ParseSTFilterExpressionVo(Typed, {Type, Default});
    return Normalized(TSTFilterTextBuilderVo().GetColumnExpressionAsFilterString(c));
}

// Goes from the parsed expression straight back to cell text, without a field name or a filter
// builder. Comparing it with LocalText shows whether an error lies in parsing or in one of the two
// writers.
QString Regenerated(const QString& Typed, TSTOperandTypeVo Type, TSTFilterDefaultOperatorVo Default = fdoAuto)
{
    return STFilterExpressionTextVo(ParseSTFilterExpressionVo(Typed, {Type, Default}));
}

// One typed text with its parse settings and both texts expected from it.
struct TTypedCase
{
    const char* Typed;
    TSTOperandTypeVo Type;
    TSTFilterDefaultOperatorVo Default;
    const char* Filter; //!< the dataset filter text, blanks normalised
    const char* Shown;  //!< the regenerated cell text
};

} // namespace

// Each case is parsed twice, once for the filter text and once for the cell text, so a parser
// change normally shows up in both columns while a writer change shows up in one.
TEST(STFilterExpression, TypedTextsBecomeFilterTextsAndShowAgain)
{
    // The default operator applies when no operator is typed, and its wildcards are added only if
    // the text has none: with fdoContains, abc becomes '%abc%' but %abc stays as it is. An
    // unclosed list or >null standing alone is taken as plain text and becomes a Like, even for a
    // number. Null inside a list is split off into its own test: joined with OR for In, and with
    // AND for Not In.
    const TTypedCase cases[] = {
        {"abc", botString, fdoAuto, "[N] Like 'abc'", "~ 'abc'"},
        {"abc", botString, fdoContains, "[N] Like '%abc%'", "~ '%abc%'"},
        {"%abc", botString, fdoContains, "[N] Like '%abc'", "~ '%abc'"},
        {"abc", botString, fdoBeginsWith, "[N] Like 'abc%'", "~ 'abc%'"},
        {"abc", botString, fdoEndsWith, "[N] Like '%abc'", "~ '%abc'"},
        {"abc", botString, fdoDoesntContain, "Not ([N] Like '%abc%')", "!~ '%abc%'"},
        {"x_y%", botString, fdoAuto, "[N] Like 'x_y%'", "~ 'x_y%'"},
        {"New York", botString, fdoAuto, "[N] Like 'New York'", "~ 'New York'"},
        {"abc (def)", botString, fdoAuto, "[N] Like 'abc (def)'", "~ 'abc (def)'"},
        {"in (1,2", botString, fdoAuto, "[N] Like 'in (1,2'", "~ 'in (1,2'"},
        {"in (1,2", botNumber, fdoAuto, "[N] Like 'in (1,2'", "~ 'in (1,2'"},
        {">null", botString, fdoAuto, "[N] Like '>null'", "~ '>null'"},
        {"'O''Neil'", botString, fdoAuto, "[N] Like 'O''Neil'", "~ 'O''Neil'"},
        {"='O''Neil'", botString, fdoAuto, "[N] = 'O''Neil'", "= 'O''Neil'"},
        {">=10 AND <20", botNumber, fdoAuto, "[N] >= 10 AND [N] < 20", ">= 10 AND < 20"},
        {"1 OR 2", botNumber, fdoAuto, "( [N] = 1 OR [N] = 2)", "= 1 OR = 2"},
        {"a | b", botString, fdoAuto, "( [N] Like 'a' OR [N] Like 'b')", "~ 'a' OR ~ 'b'"},
        {"5", botNumber, fdoGreaterThan, "[N] > 5", "> 5"},
        {"<> 5", botNumber, fdoAuto, "[N] <> 5", "<> 5"},
        {"!= 5", botNumber, fdoAuto, "[N] <> 5", "<> 5"},
        {"~ A%", botString, fdoAuto, "[N] Like 'A%'", "~ 'A%'"},
        {"not like 'x'", botString, fdoAuto, "Not ([N] Like 'x')", "!~ 'x'"},
        {"=null", botString, fdoAuto, "[N] Is Null", "=Null"},
        {"<> NULL", botNumber, fdoAuto, "[N] Is Not Null", "<>Null"},
        {"NOT NULL", botNumber, fdoAuto, "[N] Is Not Null", "<>Null"},
        {"in (1,2)", botNumber, fdoAuto, "([N] In(1 , 2) )", "In (1,2)"},
        {"(1, 2)", botNumber, fdoAuto, "([N] In(1 , 2) )", "In (1,2)"},
        {"IN ('a','b c')", botString, fdoAuto, "([N] In('a' , 'b c') )", "In ('a','b c')"},
        {"in (1, Null, 2)", botNumber, fdoAuto, "([N] In(1 , 2) OR [N] Is Null)", "In (1,Null,2)"},
        {"!in (1, null)", botNumber, fdoAuto, "([N] Not In(1) AND [N] Is Not Null)", "!In (1,Null)"},
        {"not in (null)", botNumber, fdoAuto, "([N] Is Not Null)", "!In (Null)"},
        {"x", botString, fdoIn, "([N] In('x') )", "In ('x')"},
        {"=True", botBoolean, fdoAuto, "[N] = TRUE", "= 'True'"},
        {"  ", botString, fdoAuto, "", ""},
    };
    for (const TTypedCase& c : cases) {
        // Both expectations below report the typed text if they fail, since the loop itself gives
        // no hint of the case.
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(LocalText(QString::fromUtf8(c.Typed), c.Type, c.Default), QString::fromUtf8(c.Filter));
        EXPECT_EQ(Regenerated(QString::fromUtf8(c.Typed), c.Type, c.Default), QString::fromUtf8(c.Shown));
    }
}

// Parser messages end with the whole typed text, not just the faulty part; the last case differs
// because its message comes from the number conversion. A condition that falls back to plain text
// when alone is an error once it is joined to another: "in (1,2" is accepted, "5 OR in (1,2" is
// not. Two conditions may be joined, three may not.
TEST(STFilterExpression, MalformedTextsRaiseTheirMessage)
{
    const struct
    {
        const char* Typed;
        TSTOperandTypeVo Type;
        const char* Message;
    } cases[] = {
        {"'abc", botString, "Quote is absent: 'abc"},
        {"= 'abc", botString, "Quote is absent: = 'abc"},
        {"=", botString, "Unexpected expression after operator: ="},
        {"= AND 5", botNumber, "Unexpected expression after operator: = AND 5"},
        {"in ()", botNumber, "Unexpected expression after operator: in ()"},
        {"in 1", botNumber, "'(' expected: in 1"},
        {"5 OR in (1,2", botNumber, "')' expected: 5 OR in (1,2"},
        {"5 = 6", botNumber, "Unexpected AND or OR: 5 = 6"},
        {"5 AND", botNumber, "Error in expression: 5 AND"},
        {"AND 5", botNumber, "Error in expression: AND 5"},
        {"5 OR >null", botNumber, "Unexpected expression before Null: 5 OR >null"},
        {"5 OR 6 OR 7", botNumber, "Incorrect expression: 5 OR 6 OR 7"},
        {"abc", botNumber, "'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorMessageOf<Exception>([&] {
                      // The default operator is fdoAuto for every case, so the messages depend on
                      // the typed text and the operand type alone.
                      ParseSTFilterExpressionVo(QString::fromUtf8(c.Typed), {c.Type, fdoAuto});
                  }),
                  QString::fromUtf8(c.Message))
            << c.Typed;
}

// The check is that regenerated text is a fixed point: parsing it and writing it again must change
// nothing. The typed text itself may differ from the shown one, for instance in blanks or letter
// case.
TEST(STFilterExpression, ShownTextParsesBackToTheSameExpression)
{
    // With German settings 1,5 is a number and 31.01.2024 a date. The pin is a named local so that
    // it covers both the first parse and the second one.
    const TPinnedFormatSettings german(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        const char* Typed;
        TSTOperandTypeVo Type;
    } cases[] = {{"'O''Neil' OR ~ 'a b'", botString}, {">= 1,5 AND < 20", botNumber}, {"in (1,5, 2)", botNumber},
                 {"!in ('x', null)", botString},      {"= 31.01.2024", botDateTime},  {"<>Null", botDateTime}};
    for (const auto& c : cases) {
        const QString shown = Regenerated(QString::fromUtf8(c.Typed), c.Type);
        EXPECT_EQ(Regenerated(shown, c.Type), shown) << c.Typed;
    }
    // A decimal comma inside a list would split the number: such elements are quoted.
    EXPECT_EQ(Regenerated(QStringLiteral("in ('1,5', 2)"), botNumber), QStringLiteral("In ('1,5',2)"));
}

// The filter text must not depend on the user's locale while the cell text must keep it: typed 1,5
// is filtered as 1.5 and shown as 1,5. The word now turns into a function call in the filter, yet
// stays a quoted word in the cell.
TEST(STFilterExpression, LocalTextsWriteNumbersInTheCLocaleAndDatesQuoted)
{
    const TPinnedFormatSettings german(QLocale(QLocale::German, QLocale::Germany));
    const struct
    {
        const char* Typed;
        TFieldType FieldType;
        const char* Filter;
        const char* Shown;
    } cases[] = {
        {"1,5", ftFloat, "[N] = 1.5", "= 1,5"},
        {"> 1234567,25", ftFloat, "[N] > 1234567.25", "> 1234567,25"},
        {"31.01.2024", ftDate, "[N] = '2024-01-31'", "= 31.01.2024"},
        {"> 31.01.2024 13:45:00", ftDateTime, "[N] > '2024-01-31 13:45:00'", "> 31.01.2024 13:45:00"},
        {"< now", ftDateTime, "[N] < GETDATE()", "< 'now'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TSTFilterColumnConditionVo cond;
        cond.FieldName = QStringLiteral("N");
        // The same field type drives the builder here and the operand type of the parse below, so
        // the two cannot disagree about what the value is.
        cond.FieldType = c.FieldType;
        cond.Expression = ParseSTFilterExpressionVo(QString::fromUtf8(c.Typed),
                                                    {STFilterOperandTypeOfFieldTypeVo(c.FieldType), fdoAuto});
        EXPECT_EQ(Normalized(TSTFilterTextBuilderVo().GetColumnExpressionAsFilterString(cond)),
                  QString::fromUtf8(c.Filter));
        EXPECT_EQ(STFilterExpressionTextVo(cond.Expression), QString::fromUtf8(c.Shown));
    }
}

// Field names separated by semicolons are paired by position with the elements of the value array,
// so a;b with (1, 'x') compares a with 1 and b with 'x'.
TEST(STFilterExpression, SeveralKeyFieldsCompareTupleByTuple)
{
    const TSTFilterTextBuilderVo b;
    EXPECT_EQ(Normalized(b.GetBinaryExpressionAsFilterString("a;b", foEqual, VarArrayOf({Variant(1), Variant("x")}),
                                                             ftUnknown)),
              QStringLiteral("( [a] = 1 AND [b] = 'x' )"));
    // For foIn every element of the outer array is one tuple. A plain Null in place of a tuple
    // stands for all fields being null, and the tuples are joined with OR.
    EXPECT_EQ(Normalized(b.GetBinaryExpressionAsFilterString(
                  "a;b", foIn, VarArrayOf({VarArrayOf({Variant(1), Variant(2)}), Null()}), ftUnknown)),
              QStringLiteral("(( [a] = 1 AND [b] = 2 ) OR ( [a] Is Null AND [b] Is Null ))"));
    // The function for single values refuses In, because a list needs the field name repeated
    // around it and is written elsewhere.
    EXPECT_EQ(
        ErrorMessageOf<Exception>([&] { b.ColumnOperatorValueToFilterStrValue(foIn, Variant(1), ftUnknown); }),
        QStringLiteral("Operator \"In\" should be implemented in the GetBinaryExpressionAsLocalFilterString method"));
    // An array is refused for a single comparison even when it holds just one element.
    EXPECT_EQ(ErrorMessageOf<Exception>(
                  [&] { b.ColumnOperatorValueToFilterStrValue(foEqual, VarArrayOf({Variant(1)}), ftUnknown); }),
              QStringLiteral("Operand should not be an Array"));
}

namespace {

//! A builder for a dataset whose filter knows neither IN nor LIKE.
class TPlainComparisonBuilder : public TSTFilterTextBuilderVo
{
public:
    // With In and Like both switched off, the builder has to express lists and patterns through
    // plain comparisons.
    bool IsInOperatorSupported() const override { return false; }
    bool IsLikeOperatorSupported() const override { return false; }
    // Makes a null test read "= Null" where the standard builder writes "Is Null".
    bool NullComparisonSyntax() const override { return true; }
};

} // namespace

// Takes the same path as LocalText, but through the restricted builder and with number operands
// throughout.
TEST(STFilterExpression, WithoutInSupportTheNegationCoversTheWholeChain)
{
    const TPlainComparisonBuilder b;
    const auto text = [&](const char* Typed) {
        TSTFilterColumnConditionVo c;
        c.FieldName = QStringLiteral("N");
        c.Expression = ParseSTFilterExpressionVo(QString::fromUtf8(Typed), {botNumber, fdoAuto});
        return Normalized(b.GetColumnExpressionAsFilterString(c));
    };
    // Null needs no separate clause here; it is one more comparison in the OR chain.
    EXPECT_EQ(text("in (1, 2, null)"), QStringLiteral("([N] = 1 OR [N] = 2 OR [N] = Null)"));
    // The brackets after NOT matter: without them only the first comparison would be negated, and
    // a record with N = 2 would pass "!in (1, 2)".
    EXPECT_EQ(text("!in (1, 2)"), QStringLiteral("NOT ([N] = 1 OR [N] = 2)"));
    // Without Like the pattern becomes an equality, and its operand stays quoted text although the
    // operand type is a number.
    EXPECT_EQ(text("~ 5"), QStringLiteral("[N] = '5'"));
    EXPECT_EQ(text("=null"), QStringLiteral("[N] = Null"));
}

// ---- The column filter ------------------------------------------------------------------------------

namespace {

// Minimal host for a column filter: it answers with a field, which may be null, and one default
// operator for all operand types.
class TStubHost : public ISTColumnFilterHostVo
{
public:
    explicit TStubHost(TField* Field) : FField(Field) { }
    TField* STFilterColumnField() const override { return FField; }
    TSTFilterDefaultOperatorVo STFilterDefaultOperator(TSTOperandTypeVo) const override { return Default; }
    TSTFilterDefaultOperatorVo Default = fdoAuto;

private:
    // Not owned; the stub just hands the pointer back.
    TField* FField;
};

} // namespace

TEST(STColumnFilter, AParseErrorKeepsThePreviousFilter)
{
    // Declared before the filter that keeps its address, so it is destroyed after it. The null
    // field is enough here because the typed texts are quoted strings.
    TStubHost host(nullptr);
    TSTColumnFilterVo filter(&host);
    filter.SetExpressionStr(QStringLiteral("'abc' OR 'x'"));
    const QString before = filter.ExpressionStr();
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { filter.SetExpressionStr(QStringLiteral("'abc")); }),
              QStringLiteral("Quote is absent: 'abc"));
    EXPECT_EQ(filter.ExpressionStr(), before);
    // Looks at the parsed expression as well as the text, since a failed assignment must leave
    // neither half changed.
    EXPECT_EQ(filter.Expression().Relation, foOR);
    filter.Clear();
    EXPECT_TRUE(filter.IsEmpty());
    EXPECT_EQ(filter.ExpressionStr(), QString());
}

// Commands and values share one index range: the nine commands take 0 to 8, so Ann is 9, O'Neil 10
// and Zoe 11. Toggle, SetRangeChecked and Text all use these indexes.
TEST(STFilterList, CommandItemsAndCheckedValuesMakeTheColumnExpression)
{
    TSTFilterListItemsVo items;
    items.SetCommands(StandardSTFilterCommandItemsVo(true, false));
    items.SetValues({QStringLiteral("Ann"), QStringLiteral("O'Neil"), QStringLiteral("Zoe")});
    ASSERT_EQ(items.CommandCount(), 9);
    EXPECT_EQ(items.Text(0), QStringLiteral("(Order by ascending)"));
    EXPECT_EQ(items.Text(2), QStringLiteral("-"));
    EXPECT_EQ(items.Text(4), QStringLiteral("(Apply filter)"));
    EXPECT_EQ(items.Text(8), QStringLiteral("(Empty)"));
    EXPECT_EQ(StandardSTFilterCommandItemsVo(false, true).size(), 5);

    // One checked value is written as an equality; from two on it becomes an In list, with quotes
    // inside a value doubled.
    items.Toggle(9);
    EXPECT_EQ(items.CheckedExpressionText(botString), QStringLiteral("='Ann'"));
    // The range may be given backwards: 11 to 10 checks O'Neil and Zoe, and Ann stays checked from
    // before.
    items.SetRangeChecked(11, 10, true);
    EXPECT_EQ(items.CheckedExpressionText(botString), QStringLiteral("in ('Ann','O''Neil','Zoe')"));
    items.Toggle(2); // command items carry no mark
    EXPECT_EQ(items.CheckedCount(), 3);

    // The list opens with the values of the current filter checked.
    items.CheckValuesOf(ParseSTFilterExpressionVo(items.CheckedExpressionText(botString), {botString, fdoAuto}));
    // Round trip: the list text built from the three marks, parsed again, checks the same three
    // values.
    EXPECT_EQ(items.CheckedCount(), 3);
    // Unquoted Ann parses to a Like without wildcards, which still counts as a single value.
    // Earlier marks are replaced, not added to.
    items.CheckValuesOf(ParseSTFilterExpressionVo(QStringLiteral("Ann"), {botString, fdoAuto}));
    EXPECT_EQ(items.CheckedValues(), QStringList{"Ann"});
    // A pattern with a wildcard names no particular value, so nothing is checked even though Ann
    // would match it.
    items.CheckValuesOf(ParseSTFilterExpressionVo(QStringLiteral("~ 'A%'"), {botString, fdoAuto}));
    EXPECT_EQ(items.CheckedCount(), 0);
    // A null string among the values is written as Null, and the number is quoted like a text.
    EXPECT_EQ(STFilterValuesExpressionTextVo({QString(), QStringLiteral("2")}, botNumber),
              QStringLiteral("in (Null,'2')"));
}

} // namespace vorlane::test
