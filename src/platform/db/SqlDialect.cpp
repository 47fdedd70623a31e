// The dialect base, and the SQLite and PostgreSQL dialects (see SqlDialect.h); MariaDB's is in
// SqlDialectMySQL.cpp.
#include "platform/db/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVersionNumber>
#include <algorithm>
#if defined(__unix__)
#include <dlfcn.h>
#endif

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/db/Params.h"
#include "platform/db/SqlError.h"
#include "platform/db/SqlNames.h"
#include "platform/db/SqlValues.h"

namespace vorlane {

// ---- TSQLTableInfo ----------------------------------------------------------------------------

int TSQLTableInfo::IndexOf(const QString& ColumnName) const
{
    // An absent name gives -1. Case is ignored, so "ID" finds a column named "id", and if two
    // names differ just by case, the earlier one wins.
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(ColumnName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// KeyPosition counts from 1 within the primary key, and 0 marks a column outside it. With a at 2,
// b at 0 and c at 1, the result is c, a: key order, not table order. A table without a key gives
// an empty list.
QStringList TSQLTableInfo::KeyColumns() const
{
    // The pointers refer to elements of Columns, so the list must stay unchanged until the names
    // are copied out.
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

QString TSQLDialect::QuoteIdentifier(const QString& Name) const
{
    QString quoted = Name;
    // A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The schema and the name are quoted separately, since one pair of quotes around both would make
// the dot part of a single name. An empty Schema, as SQLite's TableInfo leaves it, gives the bare
// table name.
QString TSQLDialect::QuoteTable(const TSQLTableInfo& Table) const
{
    if (Table.Schema.isEmpty())
        return QuoteIdentifier(Table.Name);
    return QuoteIdentifier(Table.Schema) + QLatin1Char('.') + QuoteIdentifier(Table.Name);
}

// Quoting makes the server take a name's case literally, so a plain part is folded first, as the
// server would have done. In PostgreSQL, Sales.Orders becomes "sales"."orders", while a part of
// another kind keeps its spelling.
QString TSQLDialect::QuoteQualifiedName(const QString& Text) const
{
    QStringList parts;
    for (const TSQLNamePart& part : SplitSQLName(Text))
        parts << QuoteIdentifier(part.Kind == snpPlainVo ? FoldName(part.Name) : part.Name);
    return parts.join(QLatin1Char('.'));
}

namespace {

// Turns O'Brien into 'O''Brien'. Backslashes pass through untouched, so the result is right just
// where the server reads them as ordinary characters.
QString DoubledQuotes(const QString& Value)
{
    QString quoted = Value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool HoldsNul(const QString& Value)
{
    return Value.contains(QChar(0));
}

} // namespace

// Texts without a backslash or NUL read the same in each dialect here and are quoted without using
// Session. The others go to the dialect's QuoteEscapedString, which for MySQL runs a query on
// Session.
QString TSQLDialect::QuoteString(const QString& Value, const QSqlDatabase& Session) const
{
    // This test comes first because the escaping step below does not reject a NUL itself.
    if (HoldsNul(Value) && !AcceptsNulInLiterals())
        throw EDatabaseError(Format(QStringLiteral("%s does not take a NUL character in a text"), Name()));
    if (!Value.contains(QLatin1Char('\\')) && !HoldsNul(Value))
        return DoubledQuotes(Value);
    return QuoteEscapedString(Value, Session);
}

// Default for a dialect in which a backslash is an ordinary character, as in SQLite. PostgreSQL
// and MySQL override it.
QString TSQLDialect::QuoteEscapedString(const QString& Value, const QSqlDatabase&) const
{
    return DoubledQuotes(Value);
}

// Without a session there is no telling whether a backslash is an escape, so such a text is
// refused rather than quoted in a form that one server would misread.
QString TSQLDialect::QuoteStringForAnyServer(const QString& Value)
{
    if (Value.contains(QLatin1Char('\\')) || HoldsNul(Value))
        throw EDatabaseError(QStringLiteral("A text with a backslash or a NUL character can be quoted only for an open "
                                            "connection"));
    return DoubledQuotes(Value);
}

// Level is appended as it stands, so it must be the SQL wording, such as READ COMMITTED. SQLite
// overrides this to return an empty text.
QString TSQLDialect::IsolationLevelSQL(const QString& Level) const
{
    return QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + Level;
}

// ---- Stored procedures ------------------------------------------------------------------------

void TSQLDialect::CallProcedure(const TStatementRunner&, const QString&, TParams&) const
{
    // A dialect that does not override this, such as SQLite, reports the call as an error instead
    // of ignoring it.
    throw EDatabaseError(Format(QStringLiteral("%s has no stored procedures"), Name()));
}

// A single ptResult parameter makes the call a function: SELECT f(a, b) instead of CALL f(a, b).
// Arguments must already leave out the result parameter, as both overriding CallProcedure methods
// do. Name is inserted without quoting.
QString TSQLDialect::CallText(const QString& Name, const QStringList& Arguments, const TParams& Params)
{
    bool function = false;
    for (int i = 0; i < Params.Count(); ++i)
        function = function || Params.Items(i)->ParamType() == ptResult;
    return (function ? QStringLiteral("SELECT ") : QStringLiteral("CALL ")) + Name + QLatin1Char('(')
           + Arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Copies values from the first row into the parameters. A ptResult parameter takes the first
// column, whatever its name; output parameters are matched to columns by name.
void TSQLDialect::TakeOutputValues(QSqlQuery& Query, TParams& Params)
{
    // With no result set or no row, the parameters keep the values they had. The call to next()
    // also moves the query onto the row that is read below.
    if (!Query.isSelect() || !Query.next())
        return;
    const QSqlRecord record = Query.record();
    for (int i = 0; i < Params.Count(); ++i) {
        TParam* param = Params.Items(i);
        int column = -1;
        if (param->ParamType() == ptResult)
            column = 0;
        else if (param->ParamType() == ptOutput || param->ParamType() == ptInputOutput)
            for (int c = 0; c < record.count() && column < 0; ++c)
                if (record.fieldName(c).compare(param->Name(), Qt::CaseInsensitive) == 0)
                    column = c;
        // An input parameter, or an output without a column of its name, still has column -1 here
        // and is left alone. The value is converted to the parameter's declared type.
        if (column >= 0 && column < record.count())
            param->SetValue(SqlValueToVariant(Query.value(column), param->DataType()));
    }
}

// ---- Field types ------------------------------------------------------------------------------

TSQLFieldType TSQLDialect::FieldTypeOfMetaType(const QSqlField& Field, bool WideIntegers)
{
    // Qt reports a negative length when it is unknown; 0 stands for that here.
    const int length = Field.length() > 0 ? Field.length() : 0;
    switch (Field.metaType().id()) {
    case QMetaType::Bool: return {ftBoolean};
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: return {ftSmallint};
    // With WideIntegers, a column Qt calls Int still gets a 64-bit field, so a value such as
    // 3000000000 fits. SQLite passes true, the other dialects false.
    case QMetaType::Int: return {WideIntegers ? ftLargeint : ftInteger};
    case QMetaType::UInt: return {WideIntegers ? ftLargeint : ftLongWord};
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return {ftLargeint};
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

// Compares whole names with case, so Base must already be in upper case.
bool BaseIs(const QString& Base, std::initializer_list<const char*> Names)
{
    for (const char* name : Names)
        if (Base == QLatin1String(name))
            return true;
    return false;
}

} // namespace

// Maps a declared type text to a field type. The order of the tests matters, because several look
// for a fragment of the name and would also catch types that an earlier test handles. DECIMAL(10,
// 2) splits into base DECIMAL, size 10 and scale 2.
TSQLFieldType FieldTypeOfDeclaration(const QString& DeclaredType, bool AutoIncrement)
{
    const QString text = DeclaredType.trimmed().toUpper();
    // The default result has type ftUnknown, which tells SQLite's FieldTypeOf to use the driver's
    // description instead.
    if (text.isEmpty())
        return {};
    QString base = text;
    int size = -1;
    int scale = -1;
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open >= 0) {
        // Text after the parentheses is dropped along with them: TIMESTAMP(3) WITH TIME ZONE
        // leaves TIMESTAMP.
        base = text.left(open);
        const qsizetype close = text.indexOf(QLatin1Char(')'), open);
        // If the closing parenthesis is missing, a length of -1 makes mid() take the rest of the
        // text.
        const QStringList args = text.mid(open + 1, close < 0 ? -1 : close - open - 1).split(QLatin1Char(','));
        bool ok = false;
        size = args.value(0).trimmed().toInt(&ok);
        // A failed toInt() returns 0, so -1 is set to mark a size that is no number, as in
        // VARCHAR(MAX).
        if (!ok)
            size = -1;
        if (args.size() > 1) {
            scale = args[1].trimmed().toInt(&ok);
            if (!ok)
                scale = -1;
        }
    }
    // Removes the space left by CHAR (10) and reduces inner runs of spaces to one, so that names
    // of several words match.
    base = base.simplified();
    if (base.contains(QLatin1String("BOOL")) || BaseIs(base, {"BIT", "LOGICAL", "YESNO"}))
        return {ftBoolean};
    if (base == QLatin1String("DATETIME") || base.startsWith(QLatin1String("TIMESTAMP"))
        || base == QLatin1String("SMALLDATETIME"))
        return {ftDateTime};
    if (base == QLatin1String("DATE"))
        return {ftDate};
    // The trailing space admits TIME WITH TIME ZONE without matching other words that begin with
    // TIME.
    if (base == QLatin1String("TIME") || base.startsWith(QLatin1String("TIME ")))
        return {ftTime};
    if (BaseIs(base, {"CURRENCY", "MONEY", "SMALLMONEY"}))
        return {ftCurrency};
    if (BaseIs(base, {"GUID", "UUID", "UNIQUEIDENTIFIER"}))
        return {ftGuid, 38};
    // This test and the SMALLINT one must precede the search for INT below, which would turn both
    // kinds into ftInteger.
    if (BaseIs(base, {"BIGINT", "INT8", "UNSIGNED BIG INT"}))
        return {ftLargeint};
    if (BaseIs(base, {"SMALLINT", "INT2", "TINYINT"}))
        return {ftSmallint};
    if (base.contains(QLatin1String("INT")))
        return {AutoIncrement ? ftAutoInc : ftInteger};
    // DECIMAL(10) gets scale 0 and size 10. Without a usable size there is no precision to keep
    // to, and the field becomes a float.
    if (BaseIs(base, {"DECIMAL", "NUMERIC"}))
        return size > 0 ? TSQLFieldType{ftFMTBcd, std::max(scale, 0), size} : TSQLFieldType{ftFloat};
    if (BaseIs(base, {"MEMO", "LONGTEXT", "NTEXT", "TEXT", "CLOB", "LONGCHAR"}))
        return {ftWideMemo};
    if (base.contains(QLatin1String("CHAR")) || base.contains(QLatin1String("TEXT"))
        || base.contains(QLatin1String("CLOB"))) {
        // VARCHAR(40) becomes a string field of size 40, but a bare VARCHAR has no limit to give
        // the field and becomes a memo.
        if (size <= 0)
            return {ftWideMemo};
        const bool fixed = BaseIs(base, {"CHAR", "NCHAR", "CHARACTER", "NATIVE CHARACTER"});
        return {fixed ? ftFixedWideChar : ftWideString, size};
    }
    if (BaseIs(base, {"GRAPHIC", "IMAGE", "PICTURE"}))
        return {ftGraphic};
    if (base.contains(QLatin1String("BLOB"))
        || BaseIs(base, {"BINARY", "VARBINARY", "LONGBINARY", "OLEOBJECT", "BYTEA"}))
        return {ftBlob};
    // SQLite's remaining affinities: REAL, and NUMERIC for everything else.
    return {ftFloat};
}

// ---- SQLite -------------------------------------------------------------------------------------

QSqlQuery TSQLDialect::CatalogQuery(const QSqlDatabase& Database, const QString& Text, const QVariantList& Values)
{
    // Binds Values by position from 0 and raises an error if preparing or executing fails. The
    // query comes back before its first row, so callers must call next() before reading.
    QSqlQuery query(Database);
    // Must be set before exec(), since Qt applies it when the query is executed.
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

// Adds no fields of its own, so one shared instance can serve any number of connections; whatever
// depends on a connection is asked of the database passed in.
class TSQLiteDialect final : public TSQLDialect
{
public:
    QString Name() const override { return QStringLiteral("SQLite"); }
    // Qt's SQLite driver renames every "?" it finds, so "?1" used twice would count as two
    // parameters: each place takes its own value instead.
    QString Placeholder(int) const override { return QStringLiteral("?"); }
    // Tells the code that builds statements to supply one value for each place, even where a value
    // repeats. The ?1 in the catalogue queries below works because it occurs once in each.
    bool NumberedPlaceholders() const override { return false; }
    // The engine runs in this process: every statement steps through its rows as they are read.
    bool StreamsResults() const override { return true; }
    // In this mode the connection keeps its file locks after a transaction ends instead of
    // releasing them.
    QString ExclusiveSessionSQL() const override { return QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"); }
    // The row id of the connection's last insert; a trigger's inserts do not change it.
    QString LastInsertIdSQL() const override { return QStringLiteral("SELECT last_insert_rowid()"); }
    // A lock held by another connection is waited for this long; there is no server to stop a
    // statement that merely runs long.
    QString StatementTimeoutSQL(int Seconds) const override
    {
        // SQLite counts in milliseconds: 30 seconds gives 30000. The product is computed in 64
        // bits because 3000000 seconds would already overflow an int.
        return QStringLiteral("PRAGMA busy_timeout = %1").arg(qint64(Seconds) * 1000);
    }
    // Transactions are always serialisable.
    QString IsolationLevelSQL(const QString&) const override { return QString(); }
    QString ReadOnlySessionSQL() const override { return QString(); }

    bool SupportsReturning(const QSqlDatabase& Database) const override
    {
        QSqlQuery query = CatalogQuery(Database, QStringLiteral("SELECT sqlite_version()"), {});
        const QVersionNumber version = query.next() ? QVersionNumber::fromString(query.value(0).toString())
                                                    : QVersionNumber();
        // SQLite has RETURNING since 3.35. 3.34.1 compares lower and 3.35.0 passes; if no row came
        // back, the null version also compares lower and gives false.
        return version >= QVersionNumber(3, 35);
    }

    // First finds the table's stored spelling, then reads its columns under that name. An empty
    // result means that there is no such table or view.
    TSQLTableInfo TableInfo(const QSqlDatabase& Database, const QString& TableName, bool Exact) const override
    {
        TSQLTableInfo info;
        {
            // A qualified name is looked up by its last part: main.Orders searches for Orders. The
            // inner block destroys this query before the next one starts.
            QSqlQuery query = CatalogQuery(
                Database,
                QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 "
                               "COLLATE NOCASE"),
                {Exact ? TableName : SplitSQLName(TableName, 2).last().Name});
            if (!query.next())
                return info;
            info.Name = query.value(0).toString();
        }
        // table_xinfo, unlike table_info, also lists generated columns, and its hidden value is
        // not 0 for them. The name "notnull" is quoted because NOTNULL is an SQLite keyword.
        QSqlQuery query = CatalogQuery(
            Database,
            QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1)"),
            {info.Name});
        int keyCount = 0;
        while (query.next()) {
            TSQLColumnInfo column;
            column.Name = query.value(0).toString();
            column.DeclaredType = query.value(1).toString();
            column.NotNull = query.value(2).toInt() != 0;
            column.HasDefault = !query.value(3).isNull();
            column.KeyPosition = query.value(4).toInt();
            column.Computed = query.value(5).toInt() != 0;
            // pk is the column's place in the key, counted from 1. A key of two INTEGER columns
            // makes the count 2, and then neither is marked as assigned by the server.
            keyCount += column.KeyPosition > 0 ? 1 : 0;
            info.Columns.append(column);
        }
        // A lone INTEGER PRIMARY KEY is the row id: the server assigns it.
        if (keyCount == 1)
            for (TSQLColumnInfo& column : info.Columns)
                if (column.KeyPosition > 0
                    && column.DeclaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    column.AutoIncrement = true;
        return info;
    }

    // The declared type comes first, because SQLite's driver can say little about a column beyond
    // its declaration.
    TSQLFieldType FieldTypeOf(const QSqlField& Field, const TSQLColumnInfo* Column) const override
    {
        if (Column) {
            TSQLFieldType type = FieldTypeOfDeclaration(Column->DeclaredType, Column->AutoIncrement);
            // An INT or INTEGER column holds any 64-bit integer: its affinity, not its name, rules
            // what it stores. SMALLINT and the like keep the narrow field they were declared with.
            if (type.DataType == ftInteger)
                type.DataType = ftLargeint;
            // Reached with ftUnknown when the column was declared without a type, which SQLite
            // allows.
            if (type.DataType != ftUnknown)
                return type;
        }
        // SQLite integers are 64-bit whatever Qt reports.
        return FieldTypeOfMetaType(Field, true);
    }
};

// ---- PostgreSQL ---------------------------------------------------------------------------------

// Qt's driver leaves the client library's notices on its default path (printed to stderr). The
// library is in the process already, loaded with the driver: its notice hook is found there by
// name, and the notices of a session are collected for the connection to report.
using TPGNoticeReceiver = void (*)(void* Arg, const void* Result);
using TPGSetNoticeReceiver = TPGNoticeReceiver (*)(void* Connection, TPGNoticeReceiver Receiver, void* Arg);
using TPGResultErrorField = char* (*)(const void* Result, int FieldCode);

// Looks up a function in the client library, or gives null if the library is not loaded.
void* LibpqSymbol(const char* Name)
{
#if defined(__unix__)
    // RTLD_NOLOAD finds the library just if it is already in the process. The static keeps the
    // first answer, even a null one, so the first call has to come after the PostgreSQL driver has
    // been loaded.
    static void* const library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    return library ? dlsym(library, Name) : nullptr;
#else
    Q_UNUSED(Name);
    return nullptr;
#endif
}

// The client library calls this for each notice while it handles a statement, with the list given
// to ReceiveNotices as Arg. A null list drops the notice.
void CollectNotice(void* Arg, const void* Result)
{
    static const auto field = reinterpret_cast<TPGResultErrorField>(LibpqSymbol("PQresultErrorField"));
    if (!field || !Arg)
        return;
    const char* severity = field(Result, 'S');
    const char* message = field(Result, 'M');
    // The text is copied into the list because the library frees Result once the receiver returns.
    // An entry reads like "WARNING: there is no transaction in progress".
    static_cast<QStringList*>(Arg)->append(QString::fromUtf8(severity ? severity : "NOTICE") + QStringLiteral(": ")
                                           + QString::fromUtf8(message ? message : ""));
}

// Differs from the other two dialects in numbered placeholders, name folding and notices.
// Procedure arguments are written into the statement as literals.
class TPostgreSQLDialect final : public TSQLDialect
{
public:
    QString Name() const override { return QStringLiteral("PostgreSQL"); }
    // A number can appear several times in one statement and refer to the same value, unlike a
    // plain "?".
    QString Placeholder(int Number) const override { return QLatin1Char('$') + QString::number(Number); }
    // Results are read whole by the client library; a pending one never blocks the connection.
    bool StreamsResults() const override { return false; }
    bool ReceiveNotices(const QSqlDatabase& Database, QStringList* Sink) const override;
    bool SupportsReturning(const QSqlDatabase&) const override { return true; }
    // Unquoted names are folded to lower case (ASCII letters only, as the server does in UTF-8).
    QString FoldName(const QString& Name) const override
    {
        QString folded = Name;
        // Orders becomes orders, while a letter such as Ä stays as it is. Folding it as well would
        // produce a quoted name that the server does not have.
        for (QChar& c : folded)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        return folded;
    }
    QString StatementTimeoutSQL(int Seconds) const override
    {
        // The server takes milliseconds, so 30 seconds becomes 30000; 0 turns the limit off.
        return QStringLiteral("SET statement_timeout = %1").arg(qint64(Seconds) * 1000);
    }
    QString ReadOnlySessionSQL() const override
    {
        // Sets the default for the session's later transactions; one already under way keeps its
        // mode.
        return QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    }

    // Qt prepares with SQL PREPARE, which takes no CALL: the values become literals of this
    // session, texts in the escape form that reads the same whatever the session's settings.
    void CallProcedure(const TStatementRunner& Run, const QString& Name, TParams& Params) const override
    {
        // The arguments follow the order of Params. An output parameter still needs its place in
        // the CALL, while a result parameter has none and is skipped.
        QStringList arguments;
        for (int i = 0; i < Params.Count(); ++i) {
            const TParam* param = Params.Items(i);
            if (param->ParamType() == ptOutput)
                arguments << QStringLiteral("NULL"); // a place the server fills
            else if (param->ParamType() != ptResult)
                arguments << Literal(VariantToSqlValue(param->Value(), param->DataType()));
        }
        // The value list is empty because the literals are already in the text. The server returns
        // the outputs as one row whose columns carry the parameters' names, which TakeOutputValues
        // matches.
        QSqlQuery query = Run(CallText(Name, arguments, Params), {});
        TakeOutputValues(query, Params);
    }

protected:
    // An escape-string literal means the same whatever standard_conforming_strings says.
    QString QuoteEscapedString(const QString& Value, const QSqlDatabase&) const override { return EscapeString(Value); }

private:
    // Doubles both backslashes and quotes: C:\it's becomes E'C:\\it''s'.
    static QString EscapeString(const QString& Value)
    {
        QString quoted = Value;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        return QStringLiteral("E'") + quoted + QLatin1Char('\'');
    }
    //! A bound value as a literal the server resolves to the parameter's declared type.
    static QString Literal(const QVariant& Value)
    {
        // Tested before the type, since a null value still has one and would otherwise be written
        // as an empty text, FALSE or 0.
        if (Value.isNull())
            return QStringLiteral("NULL");
        switch (Value.typeId()) {
        case QMetaType::Bool: return Value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // 17 significant digits are enough to read back exactly the same double.
        case QMetaType::Double: return EscapeString(QString::number(Value.toDouble(), 'g', 17));
        case QMetaType::QByteArray:
            // Bytes 01 FF become \x01ff, and EscapeString doubles the backslash to E'\\x01ff',
            // which the server reads as the hex form of bytea.
            return EscapeString(QStringLiteral("\\x") + QString::fromLatin1(Value.toByteArray().toHex()));
        default:
            // This path does not pass through QuoteString, so the NUL test has to be made here
            // too.
            if (Value.toString().contains(QChar(0)))
                throw EDatabaseError(QStringLiteral("PostgreSQL does not take a NUL character in a text"));
            // Numbers and dates are quoted as well: 42 becomes E'42', and the server converts it
            // to the type the procedure declares.
            return EscapeString(Value.toString());
        }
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
        // An exact name is quoted whole, so a dot in it belongs to the name. Otherwise the text is
        // split at its dots and plain parts are folded.
        QSqlQuery query = CatalogQuery(Database, text,
                                       {Exact ? QuoteIdentifier(TableName) : QuoteQualifiedName(TableName)});
        TSQLTableInfo info;
        // Each row describes one column and repeats the schema and table name. A missing table
        // gives no rows, and info is returned empty.
        while (query.next()) {
            info.Schema = query.value(0).toString();
            info.Name = query.value(1).toString();
            TSQLColumnInfo column;
            column.Name = query.value(2).toString();
            column.DeclaredType = query.value(3).toString();
            column.NotNull = query.value(4).toBool();
            column.HasDefault = query.value(5).toBool();
            const bool identity = query.value(7).toBool();
            // A serial column is no identity column; it is recognised by its default, which draws
            // the next value from a sequence.
            column.AutoIncrement = identity || query.value(6).toString().startsWith(QLatin1String("nextval("));
            column.Computed = query.value(8).toBool();
            // The position comes from the order of the primary key's index, not of the table, and
            // is 0 for columns outside the key.
            column.KeyPosition = query.value(9).toInt();
            info.Columns.append(column);
        }
        return info;
    }

    // Chooses by the server's type number that the driver reports. Column adds just whether the
    // server assigns the value, and case 23 alone uses that: an auto-assigned column of case 20
    // stays ftLargeint.
    TSQLFieldType FieldTypeOf(const QSqlField& Field, const TSQLColumnInfo* Column) const override
    {
        const bool autoInc = Column && Column->AutoIncrement;
        const int length = Field.length();
        switch (Field.typeID()) {
        case 16: return {ftBoolean};
        case 17: return {ftBlob};
        case 18: return {ftFixedWideChar, 1};
        case 19: return {ftWideString, 64};
        case 20: return {ftLargeint};
        case 21: return {ftSmallint};
        case 23: return {autoInc ? ftAutoInc : ftInteger};
        case 25:
        case 114:
        case 142:
        case 3802: return {ftWideMemo};
        case 26: return {ftLongWord};
        case 700: return {ftSingle};
        case 701: return {ftFloat};
        case 790: return {ftCurrency};
        // An unknown length is negative in Qt and is raised to 1, so that the field never gets a
        // size below one character.
        case 1042: return {ftFixedWideChar, std::max(length, 1)};
        case 1043: return length > 0 ? TSQLFieldType{ftWideString, length} : TSQLFieldType{ftWideMemo};
        case 1082: return {ftDate};
        case 1083:
        case 1266: return {ftTime};
        case 1114:
        case 1184: return {ftDateTime};
        // numeric(p, s): Qt reports p as the length and s as the precision; unconstrained numeric
        // gets room for any value the decimal type holds.
        case 1700:
            // The scale precedes the size in the result: numeric(10, 2) gives scale 2 and size 10.
            return length > 0 ? TSQLFieldType{ftFMTBcd, std::max(Field.precision(), 0), length}
                              : TSQLFieldType{ftFMTBcd, 30, 64};
        case 2950: return {ftGuid, 38};
        default: return FieldTypeOfMetaType(Field, false);
        }
    }
};

// Returns true once the receiver is set. The library keeps Sink as a bare pointer, so the list
// must outlive the connection or be replaced by another call. A null Sink discards notices,
// because CollectNotice returns early.
bool TPostgreSQLDialect::ReceiveNotices(const QSqlDatabase& Database, QStringList* Sink) const
{
    static const auto set = reinterpret_cast<TPGSetNoticeReceiver>(LibpqSymbol("PQsetNoticeReceiver"));
    const QVariant handle = Database.driver() ? Database.driver()->handle() : QVariant();
    // Qt names the handle's type after the client library's struct.
    const bool connectionHandle = handle.isValid()
                                  && (qstrcmp(handle.typeName(), "PGconn*") == 0
                                      || qstrcmp(handle.typeName(), "pg_conn*") == 0);
    if (!set || !connectionHandle)
        return false;
    // The variant holds a pointer, so constData() is the address of that pointer and has to be
    // read through once. The check of the type name above is what makes this cast valid.
    void* connection = *static_cast<void* const*>(handle.constData());
    if (!connection)
        return false;
    set(connection, &CollectNotice, Sink);
    return true;
}

} // namespace

bool TSQLDialect::ReceiveNotices(const QSqlDatabase&, QStringList*) const
{
    // Tells the caller that no notices will arrive in Sink; a dialect that can collect them
    // overrides this.
    return false;
}

// The dialects are static objects created on first use, so the returned reference stays valid
// while the program runs and callers must not delete it. Names are Qt's driver names and must
// match exactly, including case.
const TSQLDialect& TSQLDialect::ForDriver(const QString& DriverName)
{
    static const TSQLiteDialect sqlite;
    static const TPostgreSQLDialect postgres;
    if (DriverName == QLatin1String("QSQLITE"))
        return sqlite;
    if (DriverName == QLatin1String("QPSQL"))
        return postgres;
    if (DriverName == QLatin1String("QMYSQL"))
        return MySQLDialect();
    throw EDatabaseError(Format(QStringLiteral("No SQL dialect for the driver '%s'"), DriverName));
}

} // namespace vorlane
