/*
 * The filter-text builders (dataset layer and servers), the SQL line rewrites and the sort and
 * simple-filter texts; see DBFilterBuildersVo.h.
 */
#include "dbgrid/DBFilterBuildersVo.h"

#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlValues.h"

#include <QLocale>
#include <cmath>

namespace vorlane {

namespace {

// Lets the list code treat a single operand as a list of one, so "In 5" and "In (5)" give the same
// text. The loop runs between the array's own bounds, both inclusive, because a variant array need
// not start at 0.
QList<Variant> ArrayItems(const Variant& Operand)
{
    QList<Variant> items;
    if (!Operand.IsArray()) {
        items.append(Operand);
        return items;
    }
    for (int i = Operand.ArrayLowBound(); i <= Operand.ArrayHighBound(); ++i)
        items.append(Operand.ArrayElement(i));
    return items;
}

// The word NOW stands for the current moment only as a text operand on a date or time field.
// Blanks around it and its case are ignored, so " now " counts too, while in a text column the
// same word stays an ordinary string to compare with.
bool IsNowText(const Variant& Value, TFieldType FieldType)
{
    return Value.IsStr() && STFilterOperandTypeOfFieldTypeVo(FieldType) == botDateTime
           && Value.AsString().trimmed().compare(QLatin1String("NOW"), Qt::CaseInsensitive) == 0;
}

// A TDateTime counts days, with the time of day as the fraction: 45000.0 is midnight and has no
// time part, 45000.5 is noon and has one.
bool HasTimePart(TDateTime Value)
{
    return Value != std::floor(Value);
}

} // namespace

// =================================================================================================
// TSTFilterTextBuilderVo
// =================================================================================================

QString TSTFilterTextBuilderVo::GetGridFilterAslFilterString(const QList<TSTFilterColumnConditionVo>& Conditions) const
{
    // The parts are ANDed without brackets of their own, so each part must already hold together
    // under AND; GetColumnExpressionAsFilterString sees to that. Each part also brings its own
    // leading blank: two columns give " [A] = 1 AND  [B] = 2". Without an effective condition the
    // result is empty.
    QStringList parts;
    for (const TSTFilterColumnConditionVo& c : Conditions) {
        const QString text = GetColumnExpressionAsFilterString(c);
        if (!text.trimmed().isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(" AND "));
}

// Turns one column's one or two comparisons into a text that can be ANDed with others. An empty
// expression or a column without a field name gives an empty text, which the caller drops.
QString TSTFilterTextBuilderVo::GetColumnExpressionAsFilterString(const TSTFilterColumnConditionVo& Condition) const
{
    const TSTFilterExpressionVo& e = Condition.Expression;
    if (e.IsEmpty() || Condition.FieldName.isEmpty())
        return QString();
    QString text = GetBinaryExpressionAsFilterString(Condition.FieldName, e.Operator1, e.Operand1, Condition.FieldType);
    // The second comparison counts only when a relation and a second operator are both set;
    // otherwise the first one stands alone.
    if ((e.Relation != foAND && e.Relation != foOR) || e.Operator2 == foNon)
        return text;
    // No blank after the word, because the text of the second comparison starts with one: " [Qty]
    // >= 5" becomes " [Qty] >= 5 AND [Qty] < 10".
    text += e.Relation == foAND ? QStringLiteral(" AND") : QStringLiteral(" OR");
    text += GetBinaryExpressionAsFilterString(Condition.FieldName, e.Operator2, e.Operand2, Condition.FieldType);
    // AND binds tighter than OR, so an OR pair is bracketed. Otherwise "[A] = 1 OR [A] = 2 AND [B]
    // = 3" would apply the other column's condition to the second value only.
    return e.Relation == foOR ? u'(' + text + u')' : text;
}

QString TSTFilterTextBuilderVo::GetBinaryExpressionAsFilterString(const QString& FieldName,
                                                                  TSTFilterOperatorVo Operator, const Variant& Operand,
                                                                  TFieldType FieldType) const
{
    // Several key fields come as one name such as "A;B". They are split before any quoting, which
    // would otherwise make a single identifier of them. KeyFieldsExpression calls back with the
    // single names, so the recursion is one level deep.
    if (FieldName.contains(u';'))
        return KeyFieldsExpression(FieldName.split(u';', Qt::SkipEmptyParts), Operator, Operand, FieldType);
    const QString name = FilterFieldNameToStrValue(FieldName);
    switch (Operator) {
    case foNon: return QString();
    case foIn:
    case foNotIn: return InExpression(name, Operator == foNotIn, Operand, FieldType);
    case foNull:
    case foNotNull: return u' ' + GetNullComparisionFilterString(name, Operator == foNull);
    case foLike:
    case foNotLike: {
        const QString value = ColumnOperatorValueToFilterStrValue(Operator, Operand, FieldType);
        // Without LIKE the comparison falls back to plain equality or inequality, and wildcards in
        // the pattern are then compared as ordinary characters.
        if (!IsLikeOperatorSupported())
            return u' ' + name + u' ' + GetOperatorFilterStrValue(Operator == foLike ? foEqual : foNotEqual) + u' '
                   + value;
        if (Operator == foLike)
            return u' ' + name + QStringLiteral(" Like ") + value;
        return QStringLiteral(" Not (") + name + QStringLiteral(" Like ") + value + u')';
    }
    default: break;
    }
    // Equality with an empty operand means "has no value". In SQL a comparison with Null by = or
    // <> is not true for any row, so it is written as a null test in the syntax the builder uses.
    if (Operand.IsNullOrEmpty() && (Operator == foEqual || Operator == foNotEqual))
        return u' ' + GetNullComparisionFilterString(name, Operator == foEqual);
    return u' ' + name + u' ' + GetOperatorFilterStrValue(Operator) + u' '
           + ColumnOperatorValueToFilterStrValue(Operator, Operand, FieldType);
}

// Writes a value list, either with In or as a chain of equalities. The outer brackets keep the OR
// inside from mixing with the conditions of other columns.
QString TSTFilterTextBuilderVo::InExpression(const QString& Name, bool Negated, const Variant& Operand,
                                             TFieldType FieldType) const
{
    QStringList values;
    // Nulls are taken out of the list and tested separately. In SQL, In does not match a Null
    // through a listed Null, and a Null within Not In keeps the condition from being true for any
    // row.
    bool hasNull = false;
    for (const Variant& item : ArrayItems(Operand)) {
        if (item.IsNullOrEmpty())
            hasNull = true;
        else
            values.append(ExpressionValueToFilterStrValue(item, FieldType));
    }
    if (!IsInOperatorSupported()) {
        // The values 1, 2 and Null, negated, give " NOT ([A] = 1 OR [A] = 2 OR [A] Is Null)" with
        // the default null syntax.
        QStringList terms;
        for (const QString& v : values)
            terms.append(Name + u' ' + GetOperatorFilterStrValue(foEqual) + u' ' + v);
        if (hasNull)
            terms.append(GetNullComparisionFilterString(Name, true));
        // The negation covers the whole chain, so it needs the brackets.
        return (Negated ? QStringLiteral(" NOT (") : QStringLiteral(" (")) + terms.join(QStringLiteral(" OR ")) + u')';
    }
    QStringList terms;
    if (!values.isEmpty())
        terms.append(Name + (Negated ? QStringLiteral(" Not In(") : QStringLiteral(" In("))
                     + values.join(QStringLiteral(" ,  ")) + QStringLiteral(") "));
    // Not in a list holding Null: the value is neither listed nor Null.
    if (hasNull)
        terms.append(GetNullComparisionFilterString(Name, !Negated));
    // The values 1, 2 and Null give "[A] In(1 ,  2)" OR "[A] Is Null". Negated, both halves are
    // reversed and must hold together, hence AND.
    return QStringLiteral(" (") + terms.join(Negated ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
}

// Compares several fields with a tuple of key values, position by position. FieldType is one for
// the whole tuple and is used for each field. For In and Not In the operand is a list whose items
// are tuples themselves: the items (1, 2) and (3, 4) for "A;B" give " (( [A] = 1 AND [B] = 2 ) OR
// ( [A] = 3 AND [B] = 4 ))".
QString TSTFilterTextBuilderVo::KeyFieldsExpression(const QStringList& Names, TSTFilterOperatorVo Operator,
                                                    const Variant& Operand, TFieldType FieldType) const
{
    // One tuple of key values: "( [a] = 1 AND [b] = 2 )".
    const auto tuple = [&](TSTFilterOperatorVo Op, const Variant& Keys) {
        const QList<Variant> keys = ArrayItems(Keys);
        QStringList terms;
        for (int i = 0; i < Names.size(); ++i) {
            // A tuple shorter than the field list is filled up with Null, so the key (1) for "A;B"
            // under foEqual asks for [A] = 1 and an empty [B].
            const Variant key = i < keys.size() ? keys.at(i) : Null();
            terms.append(GetBinaryExpressionAsFilterString(Names.at(i), Op, key, FieldType).trimmed());
        }
        return QStringLiteral("( ") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(" )");
    };
    if (Operator == foNull || Operator == foNotNull)
        return u' ' + tuple(Operator, Null());
    if (Operator != foIn && Operator != foNotIn)
        return u' ' + tuple(Operator, Operand);
    QStringList tuples;
    // An empty item stands for a record with all its key fields empty, so it becomes a null test
    // on each field.
    for (const Variant& item : ArrayItems(Operand))
        tuples.append(item.IsNullOrEmpty() ? tuple(foNull, Null()) : tuple(foEqual, item));
    return (Operator == foNotIn ? QStringLiteral(" NOT (") : QStringLiteral(" (")) + tuples.join(QStringLiteral(" OR "))
           + u')';
}

QString TSTFilterTextBuilderVo::ColumnOperatorValueToFilterStrValue(TSTFilterOperatorVo Operator, const Variant& Value,
                                                                    TFieldType FieldType) const
{
    // Lists have to be taken apart by InExpression or KeyFieldsExpression before a value gets
    // here. The two checks raise rather than let an array turn into a meaningless literal.
    if (Operator == foIn || Operator == foNotIn)
        throw Exception(QStringLiteral(
            "Operator \"In\" should be implemented in the GetBinaryExpressionAsLocalFilterString method"));
    if (Value.IsArray())
        throw Exception(QStringLiteral("Operand should not be an Array"));
    // Like patterns stay the text the user typed, whatever the column's kind.
    if (Operator == foLike || Operator == foNotLike)
        return LikePatternToFilterStrValue(VarToStr(Value));
    return ExpressionValueToFilterStrValue(Value, FieldType);
}

// The operand's own type picks the literal, not the field's: the number 5 is written 5, the text
// "5" is written '5'. FieldType matters only for the form of dates and for recognising NOW. The
// NOW test has to come before the general text case, which would quote the word. Derived builders
// change single literals by overriding the functions called here.
QString TSTFilterTextBuilderVo::ExpressionValueToFilterStrValue(const Variant& Value, TFieldType FieldType) const
{
    if (Value.IsNullOrEmpty())
        return QStringLiteral("Null");
    if (Value.IsBoolean())
        return BooleanValueToFilterStrValue(Value.AsBoolean());
    if (Value.IsNumeric())
        return FloatValueToFilterStrValue(Value.AsDouble());
    if (Value.IsDate() || Value.IsSQLTimeStamp())
        return DateTimeValueToFilterStrValue(Value.AsDateTime(), FieldType);
    if (IsNowText(Value, FieldType))
        return NowToFilterStrValue();
    return VarValueToFilterStrValue(Value.AsString());
}

QString TSTFilterTextBuilderVo::FilterFieldNameToStrValue(const QString& FieldName) const
{
    return u'[' + FieldName + u']';
}

QString TSTFilterTextBuilderVo::FloatValueToFilterStrValue(double Value) const
{
    // The shortest text that reads back as the same double, with a point as decimal separator
    // whatever the user's locale: 0.1 stays 0.1 and 5.0 becomes 5.
    return QString::number(Value, 'g', QLocale::FloatingPointShortest);
}

QString TSTFilterTextBuilderVo::DateTimeValueToFilterStrValue(TDateTime Value, TFieldType FieldType) const
{
    // A field of another type than date, time or timestamp gets the short date form only when the
    // value has no time of day; with one, it takes the full form below so the time is not lost.
    if (FieldType == ftDate
        || (FieldType != ftTime && FieldType != ftDateTime && FieldType != ftTimeStamp && !HasTimePart(Value)))
        return QuotedStr(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Value));
    if (FieldType == ftTime)
        return QuotedStr(FormatDateTime(QStringLiteral("hh:nn:ss"), Value));
    return QuotedStr(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Value));
}

QString TSTFilterTextBuilderVo::VarValueToFilterStrValue(const QString& Value) const
{
    return QuotedStr(Value);
}

QString TSTFilterTextBuilderVo::LikePatternToFilterStrValue(const QString& Pattern) const
{
    return VarValueToFilterStrValue(Pattern);
}

QString TSTFilterTextBuilderVo::BooleanValueToFilterStrValue(bool Value) const
{
    return Value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString TSTFilterTextBuilderVo::NowToFilterStrValue() const
{
    return QStringLiteral("GETDATE()");
}

// Both ways of writing a null test pass through here, so In lists, empty operands and foNull
// agree. The choice must suit whatever parses the text, as "= Null" is not true for any row in
// SQL.
QString TSTFilterTextBuilderVo::GetNullComparisionFilterString(const QString& Name, bool IsNull) const
{
    if (NullComparisonSyntax())
        return Name + (IsNull ? QStringLiteral(" = Null") : QStringLiteral(" <> Null"));
    return Name + (IsNull ? QStringLiteral(" Is Null") : QStringLiteral(" Is Not Null"));
}

QString TSTFilterTextBuilderVo::GetOperatorFilterStrValue(TSTFilterOperatorVo Operator) const
{
    switch (Operator) {
    case foEqual: return QStringLiteral("=");
    case foNotEqual: return QStringLiteral("<>");
    case foGreaterThan: return QStringLiteral(">");
    case foLessThan: return QStringLiteral("<");
    case foGreaterOrEqual: return QStringLiteral(">=");
    case foLessOrEqual: return QStringLiteral("<=");
    // The remaining operators have branches of their own in GetBinaryExpressionAsFilterString. A
    // new comparison operator needs its sign here, or the text would have a name and a value with
    // nothing between them.
    default: return QString();
    }
}

// =================================================================================================
// TSQLFilterTextBuilderVo
// =================================================================================================

TSQLFilterTextBuilderVo::TSQLFilterTextBuilderVo(TSQLFilterServerVo Server) : FServer(std::move(Server)) { }

QString TSQLFilterTextBuilderVo::FilterFieldNameToStrValue(const QString& FieldName) const
{
    // The server's own quoting takes precedence. Without it a dotted name goes through the
    // qualified-name quoting instead of being quoted as one identifier.
    if (FServer.QuoteName)
        return FServer.QuoteName(FieldName);
    return FieldName.contains(u'.') ? AnsiQualifiedName(FieldName) : AnsiIdentifier(FieldName);
}

QString TSQLFilterTextBuilderVo::DateTimeValueToFilterStrValue(TDateTime Value, TFieldType FieldType) const
{
    // A handler supplied with the server settings replaces the formats below for each date, time
    // and timestamp.
    if (FServer.DateValueToSQLString)
        return FServer.DateValueToSQLString(Value, FieldType);
    const QString server = ServerType();
    // Date-time, timestamp and time fields count as having a time even at midnight; other fields,
    // ftDate included, only when the value has a fraction.
    const bool withTime = FieldType == ftDateTime || FieldType == ftTimeStamp || FieldType == ftTime
                          || HasTimePart(Value);
    if (server == QLatin1String("ORACLE")) {
        if (!withTime)
            return QStringLiteral("TO_DATE('%1','YYYY-MM-DD')")
                .arg(FormatDateTime(QStringLiteral("yyyy-mm-dd"), Value));
        return QStringLiteral("TO_DATE('%1','YYYY-MM-DD HH24:MI:SS')")
            .arg(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Value));
    }
    if (server == QLatin1String("MSACCESS")) {
        // Access reads dates between # signs month first. The separators are set explicitly so
        // that regional settings cannot alter them: 5 March 2024 becomes #03/05/2024#.
        TFormatSettings fs = TFormatSettings::Invariant();
        fs.DateSeparator = u'/';
        fs.TimeSeparator = u':';
        const QString format = withTime ? QStringLiteral("mm/dd/yyyy hh:nn:ss") : QStringLiteral("mm/dd/yyyy");
        return u'#' + FormatDateTime(format, Value, fs) + u'#';
    }
    // SQL Server reads the date form without separators alike under each language and DATEFORMAT
    // setting, unlike yyyy-mm-dd for its datetime type. The time is written even when it is
    // midnight: '20240305 00:00:00'.
    if (server == QLatin1String("MSSQL"))
        return QuotedStr(FormatDateTime(QStringLiteral("yyyymmdd hh:nn:ss"), Value));
    if (FieldType == ftDate || (FieldType != ftTime && !withTime))
        return QuotedStr(SqlDateText(Value));
    if (FieldType == ftTime)
        return QuotedStr(SqlTimeText(Value));
    return QuotedStr(SqlDateTimeText(Value));
}

QString TSQLFilterTextBuilderVo::VarValueToFilterStrValue(const QString& Value) const
{
    if (FServer.QuoteString)
        return FServer.QuoteString(Value);
    return TSQLDialect::QuoteStringForAnyServer(Value);
}

// Makes the escape character in a typed pattern stand for itself, while the wildcards keep their
// effect. With "!" as escape, the pattern 50!% becomes '50!!%' ESCAPE '!' and finds texts starting
// with "50!". Doubling comes before quoting, so the literal is quoted as a whole. Without an
// escape character the pattern is only quoted.
QString TSQLFilterTextBuilderVo::LikePatternToFilterStrValue(const QString& Pattern) const
{
    if (FServer.LikeEscape.isEmpty())
        return VarValueToFilterStrValue(Pattern);
    QString escaped = Pattern;
    escaped.replace(FServer.LikeEscape, FServer.LikeEscape + FServer.LikeEscape);
    return VarValueToFilterStrValue(escaped) + QStringLiteral(" ESCAPE ")
           + VarValueToFilterStrValue(FServer.LikeEscape);
}

QString TSQLFilterTextBuilderVo::BooleanValueToFilterStrValue(bool Value) const
{
    // SQL Server has no TRUE and FALSE literals and compares bit columns with 1 and 0; Oracle gets
    // the same form here.
    const QString server = ServerType();
    if (server == QLatin1String("MSSQL") || server == QLatin1String("ORACLE"))
        return Value ? QStringLiteral("1") : QStringLiteral("0");
    return TSTFilterTextBuilderVo::BooleanValueToFilterStrValue(Value);
}

QString TSQLFilterTextBuilderVo::NowToFilterStrValue() const
{
    return ServerType() == QLatin1String("MSACCESS") ? QStringLiteral("Now()") : QStringLiteral("CURRENT_TIMESTAMP");
}

// =================================================================================================
// SQL rewrites
// =================================================================================================

namespace {

//! The index of the first line whose text starts (after blanks, without case) with Prefix; -1
//! when none does.
int FindLineStartingWith(const QStringList& Lines, const QString& Prefix)
{
    // Only the first matching line counts, and a prefix in the middle of a line is not found, so
    // the marker and ORDER BY must each begin a line of their own.
    for (int i = 0; i < Lines.size(); ++i)
        if (Lines.at(i).trimmed().startsWith(Prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString Indentation(const QString& Line)
{
    int n = 0;
    while (n < Line.size() && (Line[n] == u' ' || Line[n] == u'\t'))
        ++n;
    return Line.left(n);
}

// Splitting at line feeds leaves the carriage return of a CR LF text at the end of the line. It is
// handed back so that a replaced line ends like its neighbours.
QString LineEnd(const QString& Line)
{
    return Line.endsWith(u'\r') ? QStringLiteral("\r") : QString();
}

} // namespace

// Replaces the whole line, with whatever followed the prefix, and keeps its indentation and line
// ending. Without such a line it returns false and leaves SQL as it was. For a line to be found
// again by the next call, Replacement has to begin with Prefix.
bool ReplaceSQLLineStartingWithVo(QString& SQL, const QString& Prefix, const QString& Replacement)
{
    QStringList lines = SQL.split(u'\n');
    const int i = FindLineStartingWith(lines, Prefix);
    if (i < 0)
        return false;
    lines[i] = Indentation(lines.at(i)) + Replacement + LineEnd(lines.at(i));
    SQL = lines.join(u'\n');
    return true;
}

QString SQLFilterMarkerLineVo(const QString& Marker, const QString& Joiner, const QString& Filter)
{
    // An empty filter becomes a condition that is true for each row, so the statement around the
    // marker stays valid. The marker stays at the start of the line for the next rewrite: marker
    // M, joiner " " and filter "A = 1 OR A = 2" give "M (A = 1 OR A = 2)", where the brackets hold
    // the OR together.
    const QString condition = Filter.trimmed().isEmpty() ? QStringLiteral("1=1") : Filter;
    return Marker + Joiner + u'(' + condition + u')';
}

void RewriteSQLOrderByVo(QString& SQL, const QString& OrderText)
{
    const QString clause = OrderText.trimmed().isEmpty() ? QString() : QStringLiteral("ORDER BY ") + OrderText;
    // The replacement must be tried before the test for an empty clause: an empty order still has
    // to blank an existing ORDER BY line. Only when there was no such line does an empty order
    // leave the text unchanged.
    if (ReplaceSQLLineStartingWithVo(SQL, QStringLiteral("ORDER BY"), clause) || clause.isEmpty())
        return;
    // Appended after the last statement text, before a closing ";" and trailing blank lines.
    int end = int(SQL.size());
    while (end > 0 && SQL[end - 1].isSpace())
        --end;
    // The semicolon is cut off here and put back after the clause, since an ORDER BY behind it
    // would no longer belong to the statement.
    const bool semicolon = end > 0 && SQL[end - 1] == u';';
    if (semicolon)
        --end;
    QString head = SQL.left(end);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    // "select * from T;" followed by a line feed, ordered by 1, becomes "select * from T", a new
    // line "ORDER BY 1;" and the same trailing line feed. The tail is taken from behind the old
    // semicolon so that it does not appear twice.
    SQL = head + u'\n' + clause + (semicolon ? QStringLiteral(";") : QString()) + SQL.mid(end + (semicolon ? 1 : 0));
}

// =================================================================================================
// Sort texts
// =================================================================================================

QString BuildSortingStringVo(const QList<TSTSortColumnVo>& Columns)
{
    QStringList items;
    for (const TSTSortColumnVo& c : Columns)
        for (const QString& name : c.FieldNames)
            items.append(u'[' + name + u']' + (c.Descending ? QStringLiteral(" DESC") : QString()));
    return items.join(QStringLiteral(", "));
}

QString BuildSQLOrderTextVo(const QList<TSTSortColumnVo>& Columns, bool ByFieldName,
                            const std::function<QString(const QString&)>& QuoteName)
{
    QStringList items;
    for (const TSTSortColumnVo& c : Columns) {
        for (int i = 0; i < c.FieldNames.size(); ++i) {
            QString item;
            // FieldNumbers runs parallel to FieldNames but may be shorter or hold 0 for a field
            // without a position. Such a field is ordered by its name even in number mode, as
            // ORDER BY positions start at 1. Numbers 3 and 0 for the fields A and B give 3 and the
            // quoted name of B.
            if (ByFieldName || i >= c.FieldNumbers.size() || c.FieldNumbers.at(i) <= 0)
                item = QuoteName ? QuoteName(c.FieldNames.at(i)) : AnsiIdentifier(c.FieldNames.at(i));
            else
                item = QString::number(c.FieldNumbers.at(i));
            items.append(item + (c.Descending ? QStringLiteral(" DESC") : QString()));
        }
    }
    return items.join(QStringLiteral(", "));
}

// =================================================================================================
// Simple text filter
// =================================================================================================

QString SimpleTextFilterStringVo(const QStringList& FieldNames, const QString& Text, bool Contains,
                                 const QString& Wildcard)
{
    // With "*" as wildcard, the text "ab" becomes "*ab*" when it may stand anywhere and "ab*" when
    // the field must start with it. QuotedStr doubles quotes within the text, so they do not end
    // the literal early.
    const QString pattern = (Contains ? Wildcard : QString()) + Text + Wildcard;
    QStringList terms;
    for (const QString& name : FieldNames)
        terms.append(u'[' + name + QStringLiteral("] like ") + QuotedStr(pattern));
    // The OR chain has no brackets around it, so a caller joining it with another condition by AND
    // must add them. An empty field list gives an empty text.
    return terms.join(QStringLiteral(" OR "));
}

} // namespace vorlane
