#pragma once
/*
 * Filter and sort texts made from a grid's column filters and sort markers: the dataset-layer
 * filter text that memory tables and a dataset's own Filter read, a server's WHERE text, the
 * rewrites of an SQL text at its filter marker line and at its ORDER BY line, the order
 * text of sort-marked columns and the text of a simple "find this text" filter.
 *
 * Invariants: what a user typed reaches a text only as a value — a number written by the
 * builder, a date literal it formats, or a string literal made by the quoting the builder was
 * given (the live session's for servers) — so no typed value changes what a filter does; "%" and
 * "_" a user typed stay LIKE wildcards and nothing else becomes one; local texts write numbers in
 * the C locale and dates as quoted ISO texts, which the dataset layer's grammar reads back in any
 * locale.
 */
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "dbgrid/DBGridVoFilterExprVo.h"
#include "platform/core/DateTimeType.h"

namespace vorlane {

// =================================================================================================
// Filter texts
// =================================================================================================

//! Writes filter texts from column conditions. The base writes the dataset layer's filter text:
//! "[Name] Like 'A%'", " ( [Id] In(1 ,  2) OR [Id] Is Null )", "( [N] = 1 OR [N] = 2)".
class TSTFilterTextBuilderVo
{
public:
    virtual ~TSTFilterTextBuilderVo() = default;

    //! The column conditions joined by " AND " (columns without a filter left out).
    QString GetGridFilterAslFilterString(const QList<TSTFilterColumnConditionVo>& Conditions) const;
    //! One column: condition 1, the relation and condition 2, in brackets when the relation is OR.
    QString GetColumnExpressionAsFilterString(const TSTFilterColumnConditionVo& Condition) const;
    //! One condition on FieldName (several ";"-separated key fields take array operands).
    QString GetBinaryExpressionAsFilterString(const QString& FieldName, TSTFilterOperatorVo Operator,
                                              const Variant& Operand, TFieldType FieldType) const;
    //! A single operand as the text writes it. Raises for the in operators ("Operator "In" should
    //! be implemented in the GetBinaryExpressionAsLocalFilterString method") and for arrays
    //! ("Operand should not be an Array").
    QString ColumnOperatorValueToFilterStrValue(TSTFilterOperatorVo Operator, const Variant& Value,
                                                TFieldType FieldType) const;

    // --- How names, values and operators are written ---------------------------------------------
    //! "[" + name + "]".
    virtual QString FilterFieldNameToStrValue(const QString& FieldName) const;
    //! A value by its kind: numbers, dates, Booleans, the word NOW in a date column, texts.
    QString ExpressionValueToFilterStrValue(const Variant& Value, TFieldType FieldType) const;
    //! The shortest C-locale text that reads back as Value ("1.5", "1e+20").
    virtual QString FloatValueToFilterStrValue(double Value) const;
    //! A quoted ISO text: '2024-01-31', '13:45:00' or '2024-01-31 13:45:00' by the field type
    //! (by whether there is a time part when the type is not known).
    virtual QString DateTimeValueToFilterStrValue(TDateTime Value, TFieldType FieldType) const;
    //! A string literal with quotes doubled.
    virtual QString VarValueToFilterStrValue(const QString& Value) const;
    //! A LIKE pattern as typed ("%" and "_" are the wildcards); here the string literal.
    virtual QString LikePatternToFilterStrValue(const QString& Pattern) const;
    //! TRUE / FALSE.
    virtual QString BooleanValueToFilterStrValue(bool Value) const;
    //! The current date and time (for the word NOW typed into a date column): GETDATE().
    virtual QString NowToFilterStrValue() const;
    //! N + " Is Null" / " Is Not Null", or "= Null" / "<> Null" with NullComparisonSyntax.
    virtual QString GetNullComparisionFilterString(const QString& Name, bool IsNull) const;
    //! "=", "<>", ">", "<", ">=", "<=".
    virtual QString GetOperatorFilterStrValue(TSTFilterOperatorVo Operator) const;
    virtual bool IsInOperatorSupported() const { return true; }
    virtual bool IsLikeOperatorSupported() const { return true; }
    virtual bool NullComparisonSyntax() const { return false; }

private:
    QString InExpression(const QString& Name, bool Negated, const Variant& Operand, TFieldType FieldType) const;
    QString KeyFieldsExpression(const QStringList& Names, TSTFilterOperatorVo Operator, const Variant& Operand,
                                TFieldType FieldType) const;
};

//! How a server writes names and values; given by the dataset features from the dataset's
//! connection.
struct TSQLFilterServerVo
{
    //! "ORACLE", "MSACCESS", "MSSQL", … (compared without case); how dates are written.
    QString ServerTypeName;
    //! A string literal for the session as it is now (backslashes included where the server
    //! reads escapes). Unset: quotes doubled, texts with a backslash or NUL refused.
    std::function<QString(const QString&)> QuoteString;
    //! A column name as the dataset names it. Unset: plain names as they are, others in double
    //! quotes.
    std::function<QString(const QString&)> QuoteName;
    //! Replaces the date literal of the server type when set.
    std::function<QString(TDateTime Value, TFieldType FieldType)> DateValueToSQLString;
    //! The escape character LIKE patterns are written with (empty: none). Servers that read a
    //! backslash in a pattern as an escape get "\\": a typed backslash is doubled and the
    //! pattern says ESCAPE, so it matches itself on every server.
    QString LikeEscape;
};

//! A server's WHERE text: names quoted for the server, numbers with ".", dates as the server's
//! literals, strings quoted by the session.
class TSQLFilterTextBuilderVo : public TSTFilterTextBuilderVo
{
public:
    explicit TSQLFilterTextBuilderVo(TSQLFilterServerVo Server);

    QString FilterFieldNameToStrValue(const QString& FieldName) const override;
    //! ORACLE: TO_DATE('2024-01-31','YYYY-MM-DD') (with HH24:MI:SS when there is a time);
    //! MSACCESS: #01/31/2024# (and the time); MSSQL: '20240131 13:45:00'; others the ISO text
    //! quoted.
    QString DateTimeValueToFilterStrValue(TDateTime Value, TFieldType FieldType) const override;
    QString VarValueToFilterStrValue(const QString& Value) const override;
    //! With LikeEscape: the escape character doubled in the pattern, and " ESCAPE " + it.
    QString LikePatternToFilterStrValue(const QString& Pattern) const override;
    //! 1 / 0 where the server has no Boolean literal (MSSQL, ORACLE), else TRUE / FALSE.
    QString BooleanValueToFilterStrValue(bool Value) const override;
    //! CURRENT_TIMESTAMP (Now() on MSACCESS).
    QString NowToFilterStrValue() const override;

    const TSQLFilterServerVo& Server() const { return FServer; }

private:
    //! The server type name in upper case.
    QString ServerType() const { return FServer.ServerTypeName.toUpper(); }

    TSQLFilterServerVo FServer;
};

// =================================================================================================
// SQL rewrites
// =================================================================================================

//! The marker of the line a server filter replaces.
inline constexpr const char* SQLFilterMarkerVo = "/*FILTER*/";

//! Replaces the first line of SQL that starts (after blanks, without regard to case) with
//! Prefix by Replacement, keeping the line's indentation. False, SQL unchanged, without such a
//! line.
bool ReplaceSQLLineStartingWithVo(QString& SQL, const QString& Prefix, const QString& Replacement);
//! The filter line: Marker + Joiner + "(" + Filter + ")", "1=1" in the brackets for no filter
//! (Joiner " " for datasets, " and " where the marker follows a WHERE condition).
QString SQLFilterMarkerLineVo(const QString& Marker, const QString& Joiner, const QString& Filter);
//! "ORDER BY " + OrderText replaces the first line starting with "ORDER BY"; without one the
//! clause goes on a new last line (before a closing ";"). An empty OrderText empties that line
//! and appends nothing.
void RewriteSQLOrderByVo(QString& SQL, const QString& OrderText);

// =================================================================================================
// Sort texts
// =================================================================================================

//! One sort-marked column, in marker order.
struct TSTSortColumnVo
{
    //! The field name, or a lookup column's key fields.
    QStringList FieldNames;
    //! Their 1-based numbers in the dataset (0 when not known).
    QList<int> FieldNumbers;
    bool Descending = false;
};

//! "[A], [B] DESC": each name (each key of a lookup) bracketed, " DESC" after each descending
//! one, joined by ", ".
QString BuildSortingStringVo(const QList<TSTSortColumnVo>& Columns);
//! A server's order text: names through QuoteName (unset: as AnsiIdentifier writes them) or,
//! without ByFieldName, 1-based field numbers; " DESC" after each descending one; ", "-joined.
QString BuildSQLOrderTextVo(const QList<TSTSortColumnVo>& Columns, bool ByFieldName,
                            const std::function<QString(const QString&)>& QuoteName = {});

// =================================================================================================
// Simple text filter
// =================================================================================================

//! "[F] like '<w>text<w>'" over the fields joined by " OR " (the leading wildcard only when
//! Contains); quotes in Text doubled. Empty for no fields.
QString SimpleTextFilterStringVo(const QStringList& FieldNames, const QString& Text, bool Contains,
                                 const QString& Wildcard);

} // namespace vorlane
