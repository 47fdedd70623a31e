// The MariaDB / MySQL dialect (Qt's QMYSQL driver): backtick identifiers, "?" placeholders that
// each take the next value, the catalogue read from information_schema with bound names, keys
// assigned by the server taken back through the driver's last insert id.
// String literals escape backslashes unless the session runs in NO_BACKSLASH_ESCAPES mode; the
// session is asked each time a text holds a backslash, so a changed sql_mode is always seen.
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>

#include "platform/db/Params.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlValues.h"

namespace vorlane {

namespace {

// MYSQL_TYPE_* codes reported as QSqlField::typeID().
enum TMySQLType : int {
    mtDecimal = 0,
    mtTiny = 1,
    mtShort = 2,
    mtLong = 3,
    mtFloat = 4,
    mtDouble = 5,
    mtTimestamp = 7,
    mtLongLong = 8,
    mtInt24 = 9,
    mtDate = 10,
    mtTime = 11,
    mtDateTime = 12,
    mtYear = 13,
    mtNewDate = 14,
    mtVarChar = 15,
    mtBit = 16,
    mtNewDecimal = 246,
    mtEnum = 247,
    mtSet = 248,
    mtTinyBlob = 249,
    mtMediumBlob = 250,
    mtLongBlob = 251,
    mtBlob = 252,
    mtVarString = 253,
    mtString = 254,
};

// The client talks utf8mb4, so result lengths count four bytes per character.
constexpr int BytesPerChar = 4;

// The comparison is exact and case-sensitive, so callers pass text that is already lower-cased.
bool OneOf(const QString& Text, std::initializer_list<const char*> Names)
{
    return std::any_of(Names.begin(), Names.end(), [&](const char* n) { return Text == QLatin1String(n); });
}

//! The field type of a COLUMN_TYPE text ("int(11) unsigned", "tinyint(1)", "enum('a','b')");
//! ftUnknown for types left to the result column's own description.
TSQLFieldType FieldTypeOfColumnType(const QString& ColumnType, bool AutoIncrement)
{
    const QString text = ColumnType.trimmed().toLower();
    const bool isUnsigned = text.contains(QLatin1String(" unsigned"));
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const qsizetype end = open >= 0 && (space < 0 || open < space) ? open : space;
    const QString base = end >= 0 ? text.left(end) : text;
    const qsizetype close = open >= 0 ? text.lastIndexOf(QLatin1Char(')')) : -1;
    const QString inner = open >= 0 && close > open ? text.mid(open + 1, close - open - 1) : QString();
    const int size = inner.toInt();

    if (OneOf(base, {"bool", "boolean"}) || (base == QLatin1String("tinyint") && size == 1))
        return {ftBoolean};
    if (base == QLatin1String("bit"))
        return size <= 1 ? TSQLFieldType{ftBoolean} : TSQLFieldType{ftLargeint};
    if (OneOf(base, {"tinyint", "year"}))
        return {ftSmallint};
    if (base == QLatin1String("smallint"))
        return {isUnsigned ? ftInteger : ftSmallint};
    if (OneOf(base, {"mediumint", "int", "integer"})) {
        if (isUnsigned && base != QLatin1String("mediumint"))
            return {ftLongWord};
        return {AutoIncrement ? ftAutoInc : ftInteger};
    }
    if (base == QLatin1String("bigint"))
        return {ftLargeint};
    if (base == QLatin1String("float"))
        return {ftSingle};
    if (OneOf(base, {"double", "real"}))
        return {ftFloat};
    // The text between the parentheses is at least as long as the longest member.
    if (OneOf(base, {"enum", "set"}))
        return {ftWideString, std::max(int(inner.size()), 1)};
    if (OneOf(base, {"tinytext", "text", "mediumtext", "longtext", "json"}))
        return {ftWideMemo};
    if (OneOf(base, {"decimal", "numeric", "date", "datetime", "timestamp", "time", "char", "varchar", "binary",
                     "varbinary", "tinyblob", "blob", "mediumblob", "longblob"}))
        return FieldTypeOfDeclaration(
            QString(text).remove(QLatin1String(" unsigned")).remove(QLatin1String(" zerofill")), AutoIncrement);
    return {};
}

class TMySQLDialect final : public TSQLDialect
{
public:
    QString Name() const override { return QStringLiteral("MySQL"); }
    QString Placeholder(int) const override { return QStringLiteral("?"); }
    bool NumberedPlaceholders() const override { return false; }
    // The driver stores each result on the client before handing out its first row.
    bool StreamsResults() const override { return false; }
    // MariaDB has INSERT … RETURNING, but Qt's driver reads its rows (and its errors) wrongly
    // from prepared statements. The insert's own key comes from the driver's last insert id or
    // LAST_INSERT_ID(), which a trigger's inserts do not change.
    bool SupportsReturning(const QSqlDatabase&) const override { return false; }
    QString DefaultValuesClause() const override { return QStringLiteral(" () VALUES ()"); }
    // A trigger's inserts do not change it: the server restores it when the trigger ends.
    QString LastInsertIdSQL() const override { return QStringLiteral("SELECT LAST_INSERT_ID()"); }

    // Doubles backticks inside the name, so "a`b" becomes "`a``b`". The name is quoted as one
    // identifier: a dot in it stays part of the name, and a qualified name has to be quoted part
    // by part.
    QString QuoteIdentifier(const QString& Name) const override
    {
        QString quoted = Name;
        quoted.replace(QLatin1Char('`'), QLatin1String("``"));
        return QLatin1Char('`') + quoted + QLatin1Char('`');
    }

    QString StatementTimeoutSQL(int Seconds) const override
    {
        return QStringLiteral("SET SESSION max_statement_time = %1").arg(Seconds);
    }
    bool IsolationBeforeBegin() const override { return true; }
    QString ReadOnlySessionSQL() const override { return QStringLiteral("SET SESSION TRANSACTION READ ONLY"); }

    // A prepared CALL leaves the server's closing result unread in Qt's driver (every later
    // statement then fails "out of sync") and takes no output placeholder back. So the values go
    // into session variables through a bound SET, the call itself carries no value, and the
    // variables are read back afterwards.
    void CallProcedure(const TStatementRunner& Run, const QString& Name, TParams& Params) const override
    {
        QStringList arguments;
        QStringList assignments;
        QStringList outputs;
        QVariantList values;
        for (int i = 0; i < Params.Count(); ++i) {
            const TParam* param = Params.Items(i);
            if (param->ParamType() == ptResult)
                continue;
            const QString variable = QStringLiteral("@vorlane_arg%1").arg(i + 1);
            arguments << variable;
            if (param->ParamType() == ptOutput) {
                assignments << variable + QStringLiteral(" = NULL");
            } else {
                assignments << variable + QStringLiteral(" = ?");
                values << VariantToSqlValue(param->Value(), param->DataType());
            }
            if (param->ParamType() == ptOutput || param->ParamType() == ptInputOutput)
                outputs << variable + QStringLiteral(" AS ") + QuoteIdentifier(param->Name());
        }
        if (!assignments.isEmpty())
            Run(QStringLiteral("SET ") + assignments.join(QStringLiteral(", ")), values);
        {
            QSqlQuery call = Run(CallText(Name, arguments, Params), {});
            TakeOutputValues(call, Params);
        } // reading ends here, with the results the call left
        if (!outputs.isEmpty()) {
            QSqlQuery back = Run(QStringLiteral("SELECT ") + outputs.join(QStringLiteral(", ")), {});
            TakeOutputValues(back, Params);
        }
    }

protected:
    bool AcceptsNulInLiterals() const override { return true; }
    QString QuoteEscapedString(const QString& Value, const QSqlDatabase& Session) const override
    {
        const bool escapes = BackslashEscapes(Session);
        QString quoted;
        quoted.reserve(Value.size() + 2);
        quoted += QLatin1Char('\'');
        for (const QChar c : Value) {
            if (c == QLatin1Char('\''))
                quoted += QLatin1String("''");
            else if (c == QLatin1Char('\\') && escapes)
                quoted += QLatin1String("\\\\");
            else if (c.isNull() && escapes)
                quoted += QLatin1String("\\0");
            else
                quoted += c;
        }
        quoted += QLatin1Char('\'');
        return quoted;
    }

private:
    //! Whether the session reads backslashes in literals as escapes now.
    static bool BackslashEscapes(const QSqlDatabase& Session)
    {
        QSqlQuery query = CatalogQuery(Session, QStringLiteral("SELECT @@SESSION.sql_mode"), {});
        return !(query.next()
                 && query.value(0).toString().contains(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive));
    }

public:
    TSQLTableInfo TableInfo(const QSqlDatabase& Database, const QString& TableName, bool Exact) const override
    {
        QVariant schema{QMetaType(QMetaType::QString)}; // null: the session's database
        QString name = TableName;
        if (!Exact) {
            const QList<TSQLNamePart> parts = SplitSQLName(TableName, 2);
            if (parts.size() == 2)
                schema = parts[0].Name;
            name = parts.last().Name;
        }
        TSQLTableInfo info;
        {
            // The catalogue compares names with the server's own case rule (lower_case_table_names).
            QSqlQuery query = CatalogQuery(
                Database,
                QStringLiteral("SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES "
                               "WHERE TABLE_SCHEMA = COALESCE(?, DATABASE()) AND TABLE_NAME = ? LIMIT 1"),
                {schema, name});
            if (!query.next())
                return info;
            info.Schema = query.value(0).toString();
            info.Name = query.value(1).toString();
        }
        QSqlQuery query = CatalogQuery(
            Database,
            QStringLiteral(
                "SELECT c.COLUMN_NAME, c.COLUMN_TYPE, c.IS_NULLABLE = 'NO', "
                "c.COLUMN_DEFAULT IS NOT NULL AND c.COLUMN_DEFAULT <> 'NULL', c.EXTRA, "
                "COALESCE((SELECT k.ORDINAL_POSITION FROM information_schema.KEY_COLUMN_USAGE k "
                "WHERE k.CONSTRAINT_NAME = 'PRIMARY' AND k.TABLE_SCHEMA = c.TABLE_SCHEMA "
                "AND k.TABLE_NAME = c.TABLE_NAME AND k.COLUMN_NAME = c.COLUMN_NAME), 0) "
                "FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = BINARY ? AND c.TABLE_NAME = BINARY ? "
                "ORDER BY c.ORDINAL_POSITION"),
            {info.Schema, info.Name});
        while (query.next()) {
            TSQLColumnInfo column;
            column.Name = query.value(0).toString();
            column.DeclaredType = query.value(1).toString();
            column.NotNull = query.value(2).toInt() != 0;
            column.HasDefault = query.value(3).toInt() != 0;
            const QString extra = query.value(4).toString().toLower();
            column.AutoIncrement = extra.contains(QLatin1String("auto_increment"));
            column.Computed = extra.contains(QLatin1String("virtual generated"))
                              || extra.contains(QLatin1String("stored generated"));
            column.KeyPosition = query.value(5).toInt();
            info.Columns.append(column);
        }
        return info;
    }

    TSQLFieldType FieldTypeOf(const QSqlField& Field, const TSQLColumnInfo* Column) const override
    {
        if (Column) {
            const TSQLFieldType type = FieldTypeOfColumnType(Column->DeclaredType, Column->AutoIncrement);
            if (type.DataType != ftUnknown)
                return type;
        }
        const int length = std::max(Field.length(), 0);
        const int typeId = Field.metaType().id();
        const bool binary = typeId == QMetaType::QByteArray;
        switch (Field.typeID()) {
        case mtTiny: return length == 1 ? TSQLFieldType{ftBoolean} : TSQLFieldType{ftSmallint};
        case mtShort: return {typeId == QMetaType::UShort ? ftInteger : ftSmallint};
        case mtLong:
        case mtInt24:
            if (typeId == QMetaType::UInt)
                return {ftLongWord};
            return {Field.isAutoValue() ? ftAutoInc : ftInteger};
        case mtLongLong: return {ftLargeint};
        case mtFloat: return {ftSingle};
        case mtDouble: return {ftFloat};
        // The display length holds the digits, a sign and the decimal point.
        case mtDecimal:
        case mtNewDecimal: {
            const int scale = std::max(Field.precision(), 0);
            return {ftFMTBcd, scale, std::max(length - 1 - (scale > 0 ? 1 : 0), 1)};
        }
        case mtTimestamp:
        case mtDateTime: return {ftDateTime};
        case mtDate:
        case mtNewDate: return {ftDate};
        case mtTime: return {ftTime};
        case mtYear: return {ftSmallint};
        case mtBit: return length <= 1 ? TSQLFieldType{ftBoolean} : TSQLFieldType{ftLargeint};
        case mtTinyBlob:
        case mtMediumBlob:
        case mtLongBlob:
        case mtBlob: return {binary ? ftBlob : ftWideMemo};
        case mtVarChar:
        case mtVarString:
        case mtString:
        case mtEnum:
        case mtSet:
            if (binary)
                return {ftBlob};
            return {ftWideString, std::max((length + BytesPerChar - 1) / BytesPerChar, 1)};
        default: return FieldTypeOfMetaType(Field, false);
        }
    }
};

} // namespace

const TSQLDialect& MySQLDialect()
{
    static const TMySQLDialect dialect;
    return dialect;
}

} // namespace vorlane
