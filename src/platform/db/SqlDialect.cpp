// The dialect base, and the SQLite and PostgreSQL dialects (see SqlDialect.h); MariaDB's is in
// SqlDialectMySQL.cpp.
#include "platform/db/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QVersionNumber>
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/db/SqlError.h"

namespace vorlane {

// ---- TSQLTableInfo ----------------------------------------------------------------------------

int TSQLTableInfo::IndexOf(const QString& ColumnName) const
{
    // Supplies what differs between SQL servers: how names, strings and placeholders are written,
    // what columns a table has and which field type a column gets. ForDriver picks a shared
    // constant dialect by Qt driver name, and the SQLite and PostgreSQL classes override the base
    // where their servers differ. Column facts come from the server's catalogue through
    // CatalogQuery into a TSQLTableInfo; one of its columns can then help FieldTypeOf refine what
    // the driver reports for a result field. Where no closer rule applies, FieldTypeOfMetaType
    // decides by Qt's value type. An unknown table gives an entry without columns, while a failing
    // catalogue query raises.
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(ColumnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Answers the names in key order, which may differ from column order. For columns a, b with
// PRIMARY KEY (b, a) the positions are a=2 and b=1, so the result is b, a.
QStringList TSQLTableInfo::KeyColumns() const
{
    // The pointers refer into Columns and hold only because the list is not changed while they are
    // in use.
    QList<const TSQLColumnInfo*> keys;
    for (const TSQLColumnInfo& column : Columns)
        if (column.KeyPosition > 0)
            keys.append(&column);
    std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return a->KeyPosition < b->KeyPosition; });
    QStringList names;
    for (const TSQLColumnInfo* column : keys)
        names << column->Name;
    return names;
}

// ---- Identifiers ------------------------------------------------------------------------------

const TSQLDialect& TSQLDialect::ForSession(const QSqlDatabase&) const
{
    // Neither dialect in this file depends on session settings, so the one chosen by driver name
    // serves every session.
    return *this;
}

// The name a"b becomes "a""b". Quoting also fixes the case on PostgreSQL, which folds unquoted
// names to lower case, so Name must be spelled as stored.
QString TSQLDialect::QuoteIdentifier(const QString& Name) const
{
    QString quoted = Name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The parts are quoted one by one; quoting schema.table as a whole would name a table with a dot
// in it. The SQLite dialect leaves Schema empty and gets the bare name.
QString TSQLDialect::QuoteTable(const TSQLTableInfo& Table) const
{
    if (Table.Schema.isEmpty())
        return QuoteIdentifier(Table.Name);
    return QuoteIdentifier(Table.Schema) + QLatin1Char('.') + QuoteIdentifier(Table.Name);
}

// Doubles single quotes only: it's becomes 'it''s'. Backslashes pass unchanged, which is why the
// PostgreSQL dialect overrides this.
QString TSQLDialect::QuoteString(const QString& Value) const
{
    QString quoted = Value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString TSQLDialect::UnquoteIdentifier(const QString& Name)
{
    // A lone quote character would otherwise count as both the opening and the closing one.
    if (Name.size() < 2)
        return Name;
    const QChar first = Name.front();
    const QChar last = Name.back();
    QChar close;
    if (first == QLatin1Char('"') || first == QLatin1Char('`'))
        close = first;
    else if (first == QLatin1Char('['))
        close = QLatin1Char(']');
    // Names without quotes, or with ends that do not match, come back unchanged.
    if (close.isNull() || last != close)
        return Name;
    // Only the closing character is undoubled, as it alone has to be escaped inside: "a""b" gives
    // a"b, and [a]]b] gives a]b.
    QString inner = Name.mid(1, Name.size() - 2);
    inner.replace(QString(2, close), QString(close));
    return inner;
}

// ---- Field types ------------------------------------------------------------------------------

TSQLFieldType TSQLDialect::FieldTypeOfMetaType(const QSqlField& Field, bool WideIntegers)
{
    // Drivers report an unknown length as a negative number; it becomes 0 here.
    const int length = Field.length() > 0 ? Field.length() : 0;
    switch (Field.metaType().id()) {
    case QMetaType::Bool: return {ftBoolean};
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::SChar: case QMetaType::UChar:
        return {ftSmallint};
    // WideIntegers widens plain int results to 64 bits, for servers whose integers may be larger
    // than the type Qt reports.
    case QMetaType::Int: return {WideIntegers ? ftLargeint : ftInteger};
    case QMetaType::UInt: return {WideIntegers ? ftLargeint : ftLongWord};
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULong: case QMetaType::ULongLong:
        return {ftLargeint};
    case QMetaType::Float: return {ftSingle};
    case QMetaType::Double: return {ftFloat};
    case QMetaType::QByteArray: return {ftBlob};
    case QMetaType::QDate: return {ftDate};
    case QMetaType::QTime: return {ftTime};
    case QMetaType::QDateTime: return {ftDateTime};
    default: return {ftWideString, length};
    }
}

namespace {

// Compares the whole name, unlike the contains tests beside it. Names must be in upper case,
// because the caller has raised Base to upper case.
bool BaseIs(const QString& Base, std::initializer_list<const char*> Names)
{
    for (const char* name : Names)
        if (Base == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// Maps a declared column type to a field type by its words. The first rule that matches wins, so
// exact names have to stay ahead of the broad contains tests. A column without a declared type
// gets a default TSQLFieldType, which leaves the decision to the caller.
TSQLFieldType FieldTypeOfDeclaration(const QString& DeclaredType, bool AutoIncrement)
{
    const QString text = DeclaredType.trimmed().toUpper();
    if (text.isEmpty())
        return {};
    QString base = text;
    int size = -1;
    int scale = -1;
    // Splits off the arguments: decimal(10, 2) gives base DECIMAL, size 10 and scale 2. Text
    // behind the bracket is dropped, and without a closing bracket the rest of the text is taken
    // as arguments. An argument that is no number, as in VARCHAR(MAX), leaves -1.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open >= 0) {
        base = text.left(open);
        const qsizetype close = text.indexOf(QLatin1Char(')'), open);
        const QStringList args = text.mid(open + 1, close < 0 ? -1 : close - open - 1).split(QLatin1Char(','));
        bool ok = false;
        size = args.value(0).trimmed().toInt(&ok);
        if (!ok)
            size = -1;
        if (args.size() > 1) {
            scale = args[1].trimmed().toInt(&ok);
            if (!ok)
                scale = -1;
        }
    }
    // Collapses runs of blanks, so that names of several words match however they were spaced.
    base = base.simplified();
    if (base.contains(QLatin1String("BOOL")) || BaseIs(base, {"BIT", "LOGICAL", "YESNO"}))
        return {ftBoolean};
    if (base == QLatin1String("DATETIME") || base.startsWith(QLatin1String("TIMESTAMP")) ||
        base == QLatin1String("SMALLDATETIME"))
        return {ftDateTime};
    if (base == QLatin1String("DATE"))
        return {ftDate};
    if (base == QLatin1String("TIME") || base.startsWith(QLatin1String("TIME ")))
        return {ftTime};
    if (BaseIs(base, {"CURRENCY", "MONEY", "SMALLMONEY"}))
        return {ftCurrency};
    if (BaseIs(base, {"GUID", "UUID", "UNIQUEIDENTIFIER"}))
        return {ftGuid, 38};
    // This rule and the next must come before the test for INT, which BIGINT and SMALLINT would
    // also pass.
    if (BaseIs(base, {"BIGINT", "INT8", "UNSIGNED BIG INT"}))
        return {ftLargeint};
    if (BaseIs(base, {"SMALLINT", "INT2", "TINYINT"}))
        return {ftSmallint};
    // Catches INTEGER, MEDIUMINT and similar names. AutoIncrement matters only in this rule.
    if (base.contains(QLatin1String("INT")))
        return {AutoIncrement ? ftAutoInc : ftInteger};
    // The scale comes before the number of digits: DECIMAL(10,2) gives scale 2 and size 10, and
    // NUMERIC(8) gives scale 0. Without a size there is no digit count to keep to, so the field is
    // a float.
    if (BaseIs(base, {"DECIMAL", "NUMERIC"}))
        return size > 0 ? TSQLFieldType{ftFMTBcd, std::max(scale, 0), size} : TSQLFieldType{ftFloat};
    if (BaseIs(base, {"MEMO", "LONGTEXT", "NTEXT", "TEXT", "CLOB", "LONGCHAR"}))
        return {ftWideMemo};
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT")) ||
        base.contains(QLatin1String("CLOB"))) {
        // Text without a usable length has no limit to put on a field and becomes a memo. With
        // one, VARCHAR(40) gives a string of 40 and CHAR(3) a fixed string of 3.
        if (size <= 0)
            return {ftWideMemo};
        const bool fixed = BaseIs(base, {"CHAR", "NCHAR", "CHARACTER", "NATIVE CHARACTER"});
        return {fixed ? ftFixedWideChar : ftWideString, size};
    }
    if (BaseIs(base, {"GRAPHIC", "IMAGE", "PICTURE"}))
        return {ftGraphic};
    if (base.contains(QLatin1String("BLOB")) ||
        BaseIs(base, {"BINARY", "VARBINARY", "LONGBINARY", "OLEOBJECT", "BYTEA"}))
        return {ftBlob};
    // SQLite's remaining affinities: REAL, and NUMERIC for everything else.
    return {ftFloat};
}

// ---- SQLite -------------------------------------------------------------------------------------

QSqlQuery TSQLDialect::CatalogQuery(const QSqlDatabase& Database, const QString& Text, const QVariantList& Values)
{
    // The query comes back executed but standing before its first row, so callers must call next()
    // before reading. Values bind by position from 0, and a failure to prepare or execute raises
    // with the server's error.
    QSqlQuery query(Database);
    query.setForwardOnly(true);
    if (!query.prepare(Text))
        RaiseSqlError(query.lastError());
    for (int i = 0; i < Values.size(); ++i)
        query.bindValue(i, Values[i]);
    if (!query.exec())
        RaiseSqlError(query.lastError());
    return query;
}

namespace {

// SQLite lets a column hold values of any type, so this dialect trusts the declared type first and
// what the driver reports second.
class TSQLiteDialect final : public TSQLDialect
{
public:
    QString Name() const override { return QStringLiteral("SQLite"); }
    // Qt's SQLite driver renames every "?" it finds, so "?1" used twice would count as two
    // parameters: each place takes its own value instead.
    QString Placeholder(int) const override { return QStringLiteral("?"); }
    bool NumberedPlaceholders() const override { return false; }
    // SQLite steps through the rows as they are read, so a query not read to its end is still
    // active on the connection.
    bool StreamsResults() const override { return true; }

    // RETURNING arrived in SQLite 3.35, so the library is asked for its version. Every call runs a
    // query. If no row came back, the null version compares lower and the answer is false.
    bool SupportsReturning(const QSqlDatabase& Database) const override
    {
        QSqlQuery query = CatalogQuery(Database, QStringLiteral("SELECT sqlite_version()"), {});
        const QVersionNumber version = query.next() ? QVersionNumber::fromString(query.value(0).toString())
                                                    : QVersionNumber();
        return version >= QVersionNumber(3, 35);
    }

    TSQLTableInfo TableInfo(const QSqlDatabase& Database, const QString& TableName, bool Exact) const override
    {
        // SQLite compares table names without case, even quoted ones, so there is no stricter
        // lookup to make.
        Q_UNUSED(Exact);
        TSQLTableInfo info;
        {
            // The name is compared as a string value here, so its quotes have to come off first.
            // The lookup also yields the stored spelling for the second query. The enclosing block
            // destroys this query before the next one starts, so it does not stay active with rows
            // unread.
            QSqlQuery query = CatalogQuery(
                Database,
                QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 "
                               "COLLATE NOCASE"),
                {UnquoteIdentifier(TableName.trimmed())});
            if (!query.next())
                return info;
            info.Name = query.value(0).toString();
        }
        // table_xinfo, unlike table_info, also lists generated columns.
        QSqlQuery query = CatalogQuery(
            Database, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"),
            {info.Name});
        int keyCount = 0;
        while (query.next()) {
            TSQLColumnInfo column;
            column.Name = query.value(0).toString();
            column.DeclaredType = query.value(1).toString();
            column.NotNull = query.value(2).toInt() != 0;
            // The default arrives as its SQL text and is null only when the column has no DEFAULT
            // clause.
            column.HasDefault = !query.value(3).isNull();
            // The place within the primary key counted from 1, or 0 for a column outside it;
            // KeyColumns relies on this.
            column.KeyPosition = query.value(4).toInt();
            // Nonzero for generated columns and for the hidden columns of virtual tables; both are
            // treated as computed.
            column.Computed = query.value(5).toInt() != 0;
            // Tells a lone key from a composite one. PRIMARY KEY (a, b) counts 2, and then neither
            // column is the row id, even if declared INTEGER.
            keyCount += column.KeyPosition > 0 ? 1 : 0;
            info.Columns.append(column);
        }
        // A lone INTEGER PRIMARY KEY is the row id: the server assigns it.
        if (keyCount == 1)
            for (TSQLColumnInfo& column : info.Columns)
                if (column.KeyPosition > 0 && column.DeclaredType.trimmed().compare(QLatin1String("INTEGER"),
                                                                                    Qt::CaseInsensitive) == 0)
                    column.AutoIncrement = true;
        return info;
    }

    TSQLFieldType FieldTypeOf(const QSqlField& Field, const TSQLColumnInfo* Column) const override
    {
        // Column is null for a result field that belongs to no known table column, such as
        // COUNT(*).
        if (Column) {
            TSQLFieldType type = FieldTypeOfDeclaration(Column->DeclaredType, Column->AutoIncrement);
            // An INT or INTEGER column holds any 64-bit integer: its affinity, not its name, rules
            // what it stores. SMALLINT and the like keep the narrow field they were declared with.
            if (type.DataType == ftInteger)
                type.DataType = ftLargeint;
            // When the declaration settles no type, the driver's report decides below.
            if (type.DataType != ftUnknown)
                return type;
        }
        // SQLite integers are 64-bit whatever Qt reports.
        return FieldTypeOfMetaType(Field, true);
    }
};

// ---- PostgreSQL ---------------------------------------------------------------------------------

class TPostgreSQLDialect final : public TSQLDialect
{
public:
    QString Name() const override { return QStringLiteral("PostgreSQL"); }
    // Placeholder(2) is $2. PostgreSQL counts from 1, and the same number may stand in several
    // places for a single value.
    QString Placeholder(int Number) const override { return QLatin1Char('$') + QString::number(Number); }
    // Results are read whole by the client library; a pending one never blocks the connection.
    bool StreamsResults() const override { return false; }
    bool SupportsReturning(const QSqlDatabase&) const override { return true; }

    // An escape-string literal means the same whatever standard_conforming_strings says.
    QString QuoteString(const QString& Value) const override
    {
        // Without a backslash, a plain literal reads the same under either setting, so the escape
        // form is kept for the values that need it.
        if (!Value.contains(QLatin1Char('\\')))
            return TSQLDialect::QuoteString(Value);
        // The value a\b'c becomes E'a\\b''c'.
        QString quoted = Value;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        return QStringLiteral("E'") + quoted + QLatin1Char('\'');
    }

    TSQLTableInfo TableInfo(const QSqlDatabase& Database, const QString& TableName, bool Exact) const override
    {
        // to_regclass resolves the name as the server would (search path, quoting, case folding)
        // and answers NULL instead of failing, so a missing table does not abort a transaction.
        static const QString text = QStringLiteral(
            "SELECT n.nspname, c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
            "a.attnotnull, a.atthasdef, COALESCE(pg_catalog.pg_get_expr(d.adbin, d.adrelid), ''), "
            "a.attidentity <> '', a.attgenerated <> '', "
            "COALESCE((SELECT k.n FROM pg_catalog.pg_index i, unnest(i.indkey) WITH ORDINALITY AS k(attnum, n) "
            "WHERE i.indrelid = c.oid AND i.indisprimary AND k.attnum = a.attnum), 0) "
            "FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
            "WHERE c.oid = pg_catalog.to_regclass($1) ORDER BY a.attnum");
        // With Exact the whole name is quoted, so its case and any dot count as part of it.
        // Otherwise it is read like a name in SQL: Orders finds the table orders, and sales.orders
        // looks in the schema sales.
        QSqlQuery query = CatalogQuery(Database, text, {Exact ? QuoteIdentifier(TableName) : TableName.trimmed()});
        TSQLTableInfo info;
        // Each row describes one column and repeats the schema and table name. No rows leaves info
        // empty, which is how a missing table shows.
        while (query.next()) {
            info.Schema = query.value(0).toString();
            info.Name = query.value(1).toString();
            TSQLColumnInfo column;
            column.Name = query.value(2).toString();
            column.DeclaredType = query.value(3).toString();
            column.NotNull = query.value(4).toBool();
            column.HasDefault = query.value(5).toBool();
            const bool identity = query.value(7).toBool();
            // Serial columns are not identity columns; they show only by a default that draws from
            // a sequence, hence the test of the default's text.
            column.AutoIncrement = identity || query.value(6).toString().startsWith(QLatin1String("nextval("));
            column.Computed = query.value(8).toBool();
            // Counted from 1 in key order, with 0 for columns outside the key, the same convention
            // as in the SQLite dialect.
            column.KeyPosition = query.value(9).toInt();
            info.Columns.append(column);
        }
        return info;
    }

    TSQLFieldType FieldTypeOf(const QSqlField& Field, const TSQLColumnInfo* Column) const override
    {
        const bool autoInc = Column && Column->AutoIncrement;
        const int length = Field.length();
        // The cases are the server's type OIDs, which Qt's driver reports as typeID. They tell
        // apart types that share one Qt value type.
        switch (Field.typeID()) {
        case 16: return {ftBoolean};
        case 17: return {ftBlob};
        case 18: return {ftFixedWideChar, 1};
        case 19: return {ftWideString, 64};
        case 20: return {ftLargeint};
        case 21: return {ftSmallint};
        // Only this case turns into an auto-increment field; the other integer cases keep their
        // plain type even when the server numbers the column.
        case 23: return {autoInc ? ftAutoInc : ftInteger};
        case 25: case 114: case 142: case 3802: return {ftWideMemo};
        case 26: return {ftLongWord};
        case 700: return {ftSingle};
        case 701: return {ftFloat};
        case 790: return {ftCurrency};
        // The driver may report no positive length, and a fixed string needs room for at least one
        // character.
        case 1042: return {ftFixedWideChar, std::max(length, 1)};
        // A column declared without a limit reports no positive length and becomes a memo.
        case 1043: return length > 0 ? TSQLFieldType{ftWideString, length} : TSQLFieldType{ftWideMemo};
        case 1082: return {ftDate};
        case 1083: case 1266: return {ftTime};
        case 1114: case 1184: return {ftDateTime};
        // numeric(p, s): Qt reports p as the length and s as the precision; unconstrained numeric
        // gets room for any value the decimal type holds.
        case 1700: return length > 0 ? TSQLFieldType{ftFMTBcd, std::max(Field.precision(), 0), length}
                                     : TSQLFieldType{ftFMTBcd, 30, 64};
        case 2950: return {ftGuid, 38};
        // Types created in a database have OIDs that differ from one database to the next, so they
        // end up here and go by Qt's value type.
        default: return FieldTypeOfMetaType(Field, false);
        }
    }
};

} // namespace

const TSQLDialect& TSQLDialect::ForDriver(const QString& DriverName)
{
    // Built on first use and kept until the program ends, so connections may hold on to the
    // reference. All connections of a kind share one object.
    static const TSQLiteDialect sqlite;
    static const TPostgreSQLDialect postgres;
    if (DriverName == QLatin1String("QSQLITE"))
        return sqlite;
    if (DriverName == QLatin1String("QPSQL"))
        return postgres;
    if (DriverName == QLatin1String("QMYSQL"))
        return MySQLDialect(true);
    // Raising here stops an unknown driver from running with another server's quoting rules. Names
    // are compared with case, in Qt's own spelling.
    throw EDatabaseError(Format(QStringLiteral("No SQL dialect for the driver '%s'"), DriverName));
}

} // namespace vorlane
