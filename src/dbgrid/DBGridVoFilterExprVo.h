#pragma once
/*
 * The short filter expressions a user types into a column's filter cell ("abc", ">=10 AND <20",
 * "in (1,2)", "=Null", "!~ 'x%'"): their vocabulary, the parser that turns a text into a
 * TSTFilterExpressionVo and the text the grid shows again for an expression. Free of widgets
 * and datasets: what a column adds (its operand type, its default operator, recoding of shown
 * texts to keys) comes in through TSTFilterParseParamsVo.
 *
 * Invariants: a parse either answers a complete expression or raises an Exception with one of
 * the library's expression messages (or the conversion error of an operand) and changes
 * nothing; an expression's operands already have the column's kind (numbers as doubles, dates
 * as TDateTime, lists as variant arrays, the unquoted word Null as Null); the regenerated text
 * parses back to the same expression in the same locale.
 */
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

//! What kind of value a column compares: botNon for columns that cannot be filtered.
enum TSTOperandTypeVo : int { botNon, botString, botNumber, botDateTime, botBoolean };

enum TSTFilterOperatorVo : int {
    foNon,
    foEqual,
    foNotEqual,
    foGreaterThan,
    foLessThan,
    foGreaterOrEqual,
    foLessOrEqual,
    foLike,
    foNotLike,
    foIn,
    foNotIn,
    foNull,
    foNotNull,
    foAND,
    foOR,
    foValue,
    foEqualToNull,
    foNotEqualToNull
};

//! The operator assumed when a filter text starts with a value.
enum TSTFilterDefaultOperatorVo : int {
    fdoAuto,
    fdoEqual,
    fdoNotEqual,
    fdoGreaterThan,
    fdoLessThan,
    fdoGreaterOrEqual,
    fdoLessOrEqual,
    fdoLike,
    fdoNotLike,
    fdoIn,
    fdoNotIn,
    fdoBeginsWith,
    fdoDoesntBeginWith,
    fdoEndsWith,
    fdoDoesntEndWith,
    fdoContains,
    fdoDoesntContain
};

//! One or two conditions on a column. Operator1 foNon: no filter.
struct TSTFilterExpressionVo
{
    TSTOperandTypeVo ExpressionType = botNon;
    TSTFilterOperatorVo Operator1 = foNon;
    Variant Operand1;                     //!< a variant array for foIn / foNotIn
    TSTFilterOperatorVo Relation = foNon; //!< foAND, foOR or foNon
    TSTFilterOperatorVo Operator2 = foNon;
    Variant Operand2;

    bool IsEmpty() const { return Operator1 == foNon; }
};

//! A column's expression with the name it filters by, as the filter-text builders take it.
struct TSTFilterColumnConditionVo
{
    //! The field name N; several key fields are ";"-separated and take array operands.
    QString FieldName;
    //! The field's type (how servers write its dates); ftUnknown when not known.
    TFieldType FieldType = ftUnknown;
    //! The expression with the operands the dataset compares (keys where the column recodes).
    TSTFilterExpressionVo Expression;
};

//! The operand type of a field type (string for text and memo kinds, number, date-time,
//! boolean; botNon for blobs, bytes, references, datasets, objects and time stamps with offset).
TSTOperandTypeVo STFilterOperandTypeOfFieldTypeVo(TFieldType Type);

//! What the column adds to a parse.
struct TSTFilterParseParamsVo
{
    TSTOperandTypeVo OperandType = botString;
    //! The operator of a text that starts with a value (lookup and key columns use fdoEqual).
    TSTFilterDefaultOperatorVo DefaultOperator = fdoAuto;
};

//! Parses Text (trimmed; empty gives an empty expression). Raises Exception with "Quote is
//! absent: ", "Error in expression: ", "'(' expected: ", "')' expected: ", "Unexpected
//! expression after operator: ", "Unexpected AND or OR: ", "Unexpected expression before Null: "
//! or "Incorrect expression: " followed by the text, or with the conversion error of an operand
//! that is no number or date of the column's kind.
TSTFilterExpressionVo ParseSTFilterExpressionVo(const QString& Text, const TSTFilterParseParamsVo& Params);

//! The text of an expression as the filter cell shows it: "=Null", "<>Null", "In (1,2)",
//! "!In ('a','b')", "~ 'ab%'", ">= 10 AND < 20"; numbers and dates in the user's locale, other
//! values quoted with quotes doubled.
QString STFilterExpressionTextVo(const TSTFilterExpressionVo& Expression);

//! A value as an operand of the regenerated text (see STFilterExpressionTextVo).
QString STFilterOperandTextVo(const Variant& Value);

//! The expression text of values picked from a list: "=" and the quoted value for one, "in ("
//! and the quoted values separated by "," and ")" for several (quotes doubled); an empty value
//! of a number, date-time or boolean column is the word Null. Empty for no values.
QString STFilterValuesExpressionTextVo(const QStringList& Values, TSTOperandTypeVo Type);

//! Whether the operator takes an operand that is compared by the column's kind (equal to in,
//! like and not-like excepted: their operands are patterns).
bool STFilterOperatorConvertsOperandVo(TSTFilterOperatorVo Operator);

} // namespace vorlane
