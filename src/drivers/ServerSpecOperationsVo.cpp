// Server-specific operations: generated INSERT / UPDATE / DELETE statements in their fixed line
// layout, the key queries before and after an insert, and the server type registry.
#include "drivers/ServerSpecOperationsVo.h"

#include <QRegularExpression>
#include <vector>

#include "drivers/DataDriverVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/Params.h"
#include "platform/db/SqlDialect.h"

namespace vorlane {

namespace {

//! Column lists wrap once a line grows beyond this many characters.
constexpr int ColumnListLineLength = 70;

// Builds the text of generated writes from a record's status and fields, and obtains
// server-assigned keys through queries run before or after an insert. GenerateDynaSQLCommand fills
// a command that the driver then runs. UpdateRecord is the hook before the write and
// GetBackUpdatedValues the one after it, and the server classes override them to fetch a sequence,
// generator or identity value. Those queries run on the driver's service command and overwrite its
// text and parameters, so a key needed by the insert has to be fetched before the statement is
// generated. A registry maps server type names to factories for these classes.
bool ContainsName(const QStringList& Names, const QString& Name)
{
    return Names.contains(Name, Qt::CaseInsensitive);
}

QStringList WithoutName(const QStringList& Names, const QString& Name)
{
    QStringList Result;
    // An empty Name removes nothing, which is the case when no auto-increment field is configured.
    for (const QString& N : Names)
        if (Name.isEmpty() || N.compare(Name, Qt::CaseInsensitive) != 0)
            Result << N;
    return Result;
}

//! ":name", or ":\"name\"" for a name a placeholder cannot hold as it is.
QString ParamRef(const QString& Name)
{
    // A plain name such as CITY gives :CITY. A name with a blank, such as Unit Price, gives :"Unit
    // Price", and a quote inside the name is doubled.
    static const QRegularExpression Identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (Identifier.match(Name).hasMatch())
        return QLatin1Char(':') + Name;
    QString Quoted = Name;
    Quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral(":\"") + Quoted + QLatin1Char('"');
}

//! The store's own spelling of the columns named (case-insensitively) in Names.
QStringList StoreSpelling(const TMTDataStructVo* Struct, const QStringList& Names)
{
    QStringList Result;
    for (const QString& Name : Names)
        Result << Struct->DataFields(Struct->FieldIndex(Name))->FieldName();
    return Result;
}

//! "  (a, b, c)" over the groups, wrapping after 70 characters while the group goes on; a
//! continuation line starts with three blanks and the ", " before its first item.
void AddItemList(QStringList& Lines, const std::vector<QStringList>& Groups)
{
    QString Line = QStringLiteral("  (");
    bool First = true;
    for (const QStringList& Group : Groups)
        for (int i = 0; i < Group.size(); ++i) {
            if (!First)
                Line += QStringLiteral(", ");
            Line += Group[i];
            First = false;
            // The length is tested after an item is added, so a line can exceed 70 characters by
            // that item. The last item of a group does not cause a break, which means the next
            // group continues on the same line.
            if (Line.size() > ColumnListLineLength && i < Group.size() - 1) {
                Lines << Line;
                Line = QStringLiteral("   ");
            }
        }
    Lines << Line + QLatin1Char(')');
}

void CheckFieldList(const TMTDataStructVo* Struct, const QStringList& Names)
{
    // Stops at the first unknown name and quotes the whole list in the error, so a misspelled
    // entry can be found in its setting.
    for (const QString& Name : Names)
        if (Struct->FieldIndex(Name) < 0) {
            TStringList List;
            List.SetStringList(Names);
            throw EDatabaseError(QStringLiteral("Invalid field name \"") + Name + QStringLiteral("\"")
                                 + QStringLiteral(" in field list \"") + List.CommaText() + QStringLiteral("\""));
        }
}

[[noreturn]] void RaiseNoKey(const QString& Statement, const QString& Table)
{
    throw EDatabaseError(
        Format(QStringLiteral("DynaSQLParams.KeyFields is empty: a generated %s of %s would affect every row"),
               Statement, Table));
}

} // namespace

// --- Generated statements --------------------------------------------------------------------------

void TServerSpecOperationsVo::AddKeyCondition(TCustomSQLDataDriverVo* Driver, const TMTDataStructVo* Struct,
                                              QStringList& Lines)
{
    // The key names were already checked by GenerateDynaSQLCommand, which StoreSpelling depends
    // on.
    const QStringList Keys = StoreSpelling(Struct, Driver->DynaSQLParams()->KeyFieldList());
    if (Keys.isEmpty())
        return;
    Lines << QStringLiteral("where");
    // Each key is compared with its OLD_ parameter, so an edited key still finds its row. Keys ID
    // and LINE give the lines "where", " ID = :OLD_ID and" and " LINE = :OLD_LINE", apart from the
    // quoting of the names.
    for (int i = 0; i < Keys.size(); ++i) {
        QString Line = QLatin1Char(' ') + Driver->QuoteIdentifier(Keys[i]) + QStringLiteral(" = ")
                       + ParamRef(QStringLiteral("OLD_") + Keys[i]);
        if (i < Keys.size() - 1)
            Line += QStringLiteral(" and");
        Lines << Line;
    }
}

// Lists the columns a generated statement writes, in the store's spelling. They come either from
// the table's schema or from the configured update list; for a modified record, unchanged columns
// can then be filtered out.
QStringList TServerSpecOperationsVo::GetChangedFields(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec)
{
    const TDynaSQLParamsVo* Params = Driver->DynaSQLParams();
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    QStringList Fields;
    if (Params->FieldListSource() == tflsDataBaseSchemaVo) {
        const QStringList TableFields = Driver->GetTableFieldNames(Params->UpdateTable());
        const QStringList Keys = Params->KeyFieldList();
        for (int i = 0; i < Struct->Count(); ++i) {
            const QString Name = Struct->DataFields(i)->FieldName();
            // From the schema, a column qualifies if both the record and the table have it and it
            // is not a key. Calculated or joined columns of the select are thereby left out.
            if (ContainsName(TableFields, Name) && !ContainsName(Keys, Name))
                Fields << Name;
        }
    } else {
        Fields = Params->UpdateFieldList();
        // The check must come first: StoreSpelling would use an index of -1 for an unknown name.
        CheckFieldList(Struct, Fields);
        Fields = StoreSpelling(Struct, Fields);
    }
    // Only a modified record has an earlier version worth comparing; an insert keeps its full
    // list.
    if (!Params->SkipUnchangedFields() || MemRec->UpdateStatus() != usModified)
        return Fields;
    QStringList Changed;
    for (const QString& Name : Fields) {
        const int Column = Struct->FieldIndex(Name);
        // The current value is compared with the oldest one. With NAME changed from "Ann" to "Eve"
        // and CITY left as it was, only NAME stays in the list.
        if (VarCompareValue(MemRec->GetDataValue(Column, dvvValueVo), MemRec->GetDataValue(Column, dvvOldestValue))
            != vrEqual)
            Changed << Name;
    }
    return Changed;
}

// Builds the statement as lines and puts them into Command, which is the driver's service command
// when called from WriteCommandFor. An empty text is a valid result and means there is nothing to
// write.
void TServerSpecOperationsVo::GenerateDynaSQLCommand(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                                     TCustomSQLCommandVo* Command)
{
    const TDynaSQLParamsVo* Params = Driver->DynaSQLParams();
    const TMTDataStructVo* Struct = MemRec->DataStruct();
    if (Params->UpdateTable().trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("DynaSQLParams.UpdateTable is empty: no statement can be generated"));
    const QString Table = Driver->QuoteTableName(Params->UpdateTable());
    QStringList Keys = Params->KeyFieldList();
    // Checked before anything is built, so a wrong key name raises an error for every kind of
    // statement.
    CheckFieldList(Struct, Keys);
    Keys = StoreSpelling(Struct, Keys);
    QStringList Lines;
    switch (MemRec->UpdateStatus()) {
    case usInserted: {
        const QString AutoInc = Driver->SpecParamValue(QStringLiteral("AUTO_INCREMENT_FIELD"));
        const QStringList Used = GetChangedFields(Driver, MemRec);
        QStringList KeyGroup;
        // Keys missing from the field list form a group of their own at the front, so the insert
        // still carries them. With the schema as source this covers all keys, as GetChangedFields
        // leaves them out.
        for (const QString& Key : Keys)
            if (!ContainsName(Used, Key))
                KeyGroup << Key;
        // The auto-increment column is taken out of both groups so that the server assigns it. For
        // key ID, fields NAME and CITY and auto-increment ID, the column list is NAME, CITY and
        // the values are :NAME, :CITY.
        const std::vector<QStringList> Names = {WithoutName(KeyGroup, AutoInc), WithoutName(Used, AutoInc)};
        std::vector<QStringList> Columns, Values;
        for (const QStringList& Group : Names) {
            QStringList ColumnGroup, ValueGroup;
            for (const QString& Name : Group) {
                ColumnGroup << Driver->QuoteIdentifier(Name);
                ValueGroup << ParamRef(Name);
            }
            // Columns and values are pushed in the same order, which keeps the two lists aligned
            // by position.
            Columns.push_back(ColumnGroup);
            Values.push_back(ValueGroup);
        }
        Lines << QStringLiteral("insert into ") + Table;
        AddItemList(Lines, Columns);
        Lines << QStringLiteral("values");
        AddItemList(Lines, Values);
        // The key comes back with the statement itself, never from a session-wide last value.
        if (const int Column = Struct->FieldIndex(AutoInc); Column >= 0 && Driver->SupportsReturning())
            Lines << QStringLiteral("returning ") + Driver->QuoteIdentifier(Struct->DataFields(Column)->FieldName());
        break;
    }
    case usModified: {
        const QStringList Used = GetChangedFields(Driver, MemRec);
        // Leaving here with no lines gives the command an empty text, which WriteCommandFor reads
        // as nothing to write. This comes before the key check, so an unchanged record without
        // keys raises no error.
        if (Used.isEmpty())
            break;
        if (Keys.isEmpty())
            RaiseNoKey(QStringLiteral("UPDATE"), Table);
        // For NAME and CITY the lines are "update T", "set", " NAME = :NAME," and " CITY = :CITY",
        // before quoting, followed by the key condition.
        Lines << QStringLiteral("update ") + Table << QStringLiteral("set");
        for (int i = 0; i < Used.size(); ++i)
            Lines << QLatin1Char(' ') + Driver->QuoteIdentifier(Used[i]) + QStringLiteral(" = ") + ParamRef(Used[i])
                         + (i < Used.size() - 1 ? QStringLiteral(",") : QString());
        AddKeyCondition(Driver, Struct, Lines);
        break;
    }
    case usDeleted:
        if (Keys.isEmpty())
            RaiseNoKey(QStringLiteral("DELETE"), Table);
        Lines << QStringLiteral("delete from ") + Table;
        AddKeyCondition(Driver, Struct, Lines);
        break;
    case usUnmodified: break;
    }
    // ExecuteServerQuery leaves the service command as a select. Without this reset, the zero-row
    // check in DoUpdateRecord would not apply to the generated statement.
    Command->SetCommandType(cthUpdateQuery);
    Command->CommandText()->SetStringList(Lines);
}

// --- Server queries ----------------------------------------------------------------------------------

Variant TServerSpecOperationsVo::ExecuteServerQuery(TCustomSQLDataDriverVo* Driver, const QString& Text)
{
    // Reuses the service command, which may be the command that has just written the record. Its
    // text, parameters and returned values are gone afterwards, so callers must have read them
    // before.
    TCustomSQLCommandVo* Command = Driver->ServiceCommand();
    Command->SetText(Text);
    Command->SetCommandType(cthSelectQuery);
    if (TParams* Params = Command->GetParams())
        Params->Clear();
    TDataSet* Cursor = nullptr;
    bool FreeOnEof = false;
    Driver->ExecuteCommand(Command, Cursor, FreeOnEof);
    std::unique_ptr<TDataSet> Owned(FreeOnEof ? Cursor : nullptr);
    // An absent, closed, empty or column-less result is an error, so a caller does not store an
    // empty key.
    if (!Cursor || !Cursor->Active() || Cursor->IsEmpty() || Cursor->FieldCount() == 0)
        throw EDatabaseError(Format(QStringLiteral("The server query \"%s\" returned no value"), Text));
    // The Variant is constructed before Owned frees the cursor, so the value outlives it.
    return Cursor->Fields()->Fields(0)->Value();
}

void TServerSpecOperationsVo::WriteRecordValue(TMemoryRecordVo* MemRec, const QString& FieldName, const Variant& Value)
{
    const int Column = MemRec->DataStruct()->FieldIndex(FieldName);
    if (Column < 0)
        return;
    // A refresh edit stores the server's value without counting as a user's change, and the scope
    // exit posts it even if the assignment throws.
    MemRec->EditForRefresh();
    const auto Finish = MakeScopeExit([&] { MemRec->Post(); });
    MemRec->SetDataValue(Column, dvvValueVo, Value);
}

QString TServerSpecOperationsVo::CheckedObjectName(const QString& Name, const QString& SpecParamName)
{
    // Object names cannot be bound as parameters and go into the query text, so their form is
    // checked. HR.EMP_SEQ passes as two dotted parts; "EMP SEQ" with a blank, or an empty name,
    // raises an error.
    static const QRegularExpression Identifier(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)*$"));
    if (!Identifier.match(Name).hasMatch())
        throw EDatabaseError(Format(QStringLiteral("SpecParams %s \"%s\" is not a valid name"), SpecParamName, Name));
    return Name;
}

void TServerSpecOperationsVo::GetBackAutoIncrementValue(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                                        const QString& Text)
{
    if (!AutoIncrementValueMissing(Driver, MemRec))
        return;
    // The query runs while the arguments are evaluated, so if it fails the record is not touched.
    WriteRecordValue(MemRec, Driver->SpecParamValue(QStringLiteral("AUTO_INCREMENT_FIELD")),
                     ExecuteServerQuery(Driver, Text));
}

bool TServerSpecOperationsVo::AutoIncrementValueMissing(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec)
{
    if (MemRec->UpdateStatus() != usInserted)
        return false;
    const QString Field = Driver->SpecParamValue(QStringLiteral("AUTO_INCREMENT_FIELD"));
    if (Field.isEmpty() || MemRec->DataStruct()->FieldIndex(Field) < 0)
        return false;
    // WritingCommand is set while DoUpdateRecord takes values back. If that command already
    // returned the key, TakeBackReturnedValues has stored it and no further query is needed.
    const TCustomSQLCommandVo* Writer = Driver->WritingCommand();
    return !Writer || Writer->ReturnedValue(Field).IsEmpty();
}

void TServerSpecOperationsVo::GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec)
{
    // The insert left the key column out: without its server value the record would keep a
    // key of its own, and later writes of it would reach another row. A generated insert
    // returns it; a written one is asked about afterwards where the server's answer is the
    // insert's own, and refused where it is not.
    if (!AutoIncrementValueMissing(Driver, MemRec))
        return;
    const TSQLDialect* Dialect = Driver->ConnectionDialect();
    if (!Dialect)
        return;
    const QString Text = Dialect->LastInsertIdSQL();
    // An empty query text means the dialect offers no key query. The insert has already been
    // executed when this error is raised.
    if (Text.isEmpty())
        throw EDatabaseError(Format(QStringLiteral("The key \"%s\" of the inserted row cannot be taken back from %s: "
                                                   "end InsertSQL with RETURNING %s"),
                                    Driver->SpecParamValue(QStringLiteral("AUTO_INCREMENT_FIELD")), Dialect->Name(),
                                    Driver->SpecParamValue(QStringLiteral("AUTO_INCREMENT_FIELD"))));
    GetBackAutoIncrementValue(Driver, MemRec, Text);
}

bool TServerSpecOperationsVo::UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData,
                                           TMemoryRecordVo* MemRec)
{
    // Hands the write back to the driver. The overrides do their work before the insert and then
    // call this version.
    return Driver->DoUpdateRecord(MemTableData, MemRec);
}

// --- Dialects --------------------------------------------------------------------------------------

bool TOracleSpecOperationsVo::UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData,
                                           TMemoryRecordVo* MemRec)
{
    const QString Sequence = Driver->SpecParamValue(QStringLiteral("SEQUENCE"));
    const QString Field = Driver->SpecParamValue(QStringLiteral("SEQUENCE_FIELD"));
    if (MemRec->UpdateStatus() == usInserted && !Sequence.isEmpty() && MemRec->DataStruct()->FieldIndex(Field) >= 0) {
        // The next value, not the current one: the session's current value belongs to the
        // previous insert (or does not exist yet).
        const QString Text = Format(QStringLiteral("SELECT %s.nextval FROM dual"),
                                    CheckedObjectName(Sequence, QStringLiteral("SEQUENCE")));
        // The value is stored in the record before the base call, so the insert picks it up as an
        // ordinary parameter. It also has to come first because the query occupies the service
        // command that a generated insert will use.
        WriteRecordValue(MemRec, Field, ExecuteServerQuery(Driver, Text));
    }
    return TServerSpecOperationsVo::UpdateRecord(Driver, MemTableData, MemRec);
}

void TMSSQLSpecOperationsVo::GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec)
{
    GetBackAutoIncrementValue(Driver, MemRec, QStringLiteral("SELECT @@IDENTITY"));
}

void TInterbaseSpecOperationsVo::TakeGeneratorValue(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec,
                                                    int Increment)
{
    const QString Generator = Driver->SpecParamValue(QStringLiteral("GENERATOR"));
    const QString Field = Driver->SpecParamValue(QStringLiteral("GENERATOR_FIELD"));
    if (MemRec->UpdateStatus() != usInserted || Generator.isEmpty() || MemRec->DataStruct()->FieldIndex(Field) < 0)
        return;
    // GEN_ID adds the increment and returns the result, so a generator at 41 gives 42 for an
    // increment of 1. RDB$DATABASE is used because it holds a single row.
    const QString Text = Format(QStringLiteral("SELECT GEN_ID(%s, %d) FROM RDB$DATABASE"),
                                CheckedObjectName(Generator, QStringLiteral("GENERATOR")), Increment);
    WriteRecordValue(MemRec, Field, ExecuteServerQuery(Driver, Text));
}

bool TInterbaseSpecOperationsVo::UpdateRecord(TCustomSQLDataDriverVo* Driver, TMemTableDataVo* MemTableData,
                                              TMemoryRecordVo* MemRec)
{
    // The generator is advanced before the write, so the insert carries the new key; records that
    // are not inserts pass through unchanged.
    TakeGeneratorValue(Driver, MemRec, 1);
    return TServerSpecOperationsVo::UpdateRecord(Driver, MemTableData, MemRec);
}

void TInterbaseSpecOperationsVo::GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec)
{
    TakeGeneratorValue(Driver, MemRec, 0);
}

void TInfromixSpecOperationsVo::GetBackUpdatedValues(TCustomSQLDataDriverVo* Driver, TMemoryRecordVo* MemRec)
{
    // The condition on tabid limits the catalogue table to one row, so the function's result comes
    // back once.
    GetBackAutoIncrementValue(Driver, MemRec,
                              QStringLiteral("select DBINFO(\"sqlca.sqlerrd1\") from systables where tabid=1"));
}

// --- Registry ----------------------------------------------------------------------------------------

namespace {

struct TServerTypeEntry
{
    QString Name;
    TServerSpecOperationsClassVo Class;
};

template <typename T>
TServerSpecOperationsClassVo ClassOf()
{
    // Each call of the returned factory creates a new object that belongs to the caller.
    return [] { return std::unique_ptr<TServerSpecOperationsVo>(new T); };
}

std::vector<TServerTypeEntry>& ServerTypes()
{
    // A function-local static is built on first use, so a registration made during static
    // initialisation elsewhere still finds the built-in entries in place.
    static std::vector<TServerTypeEntry> Types = {
        {QStringLiteral("AnsiServer"), ClassOf<TServerSpecOperationsVo>()},
        {QStringLiteral("Oracle"), ClassOf<TOracleSpecOperationsVo>()},
        {QStringLiteral("MSSQL"), ClassOf<TMSSQLSpecOperationsVo>()},
        {QStringLiteral("Interbase"), ClassOf<TInterbaseSpecOperationsVo>()},
        {QStringLiteral("Infromix"), ClassOf<TInfromixSpecOperationsVo>()},
        {QStringLiteral("DB2"), ClassOf<TDB2SpecOperationsVo>()},
        {QStringLiteral("Sybase"), ClassOf<TSybaseSpecOperationsVo>()},
        {QStringLiteral("MSAccess"), ClassOf<TMSAccessSpecOperationsVo>()},
    };
    return Types;
}

} // namespace

void RegisterServerSpecOperationsClass(const QString& ServerTypeName, TServerSpecOperationsClassVo Class)
{
    // The lookup ignores case, so registering "oracle" collides with "Oracle" and raises an error
    // instead of replacing the entry.
    if (FindServerSpecOperationsClass(ServerTypeName))
        throw Exception(QStringLiteral("Server type w ith name: \"") + ServerTypeName
                        + QStringLiteral("\" is already registered"));
    ServerTypes().push_back({ServerTypeName, std::move(Class)});
}

TServerSpecOperationsClassVo FindServerSpecOperationsClass(const QString& ServerTypeName)
{
    for (const TServerTypeEntry& Entry : ServerTypes())
        if (Entry.Name.compare(ServerTypeName, Qt::CaseInsensitive) == 0)
            return Entry.Class;
    // An unknown name gives an empty function, which callers must test before calling it.
    return {};
}

QStringList RegisteredServerTypeNames()
{
    QStringList Names;
    // Names come in table order: the built-in types first, then added ones in the order of
    // registration.
    for (const TServerTypeEntry& Entry : ServerTypes())
        Names << Entry.Name;
    return Names;
}

TServerSpecOperationsVo* DefaultServerSpecOperations()
{
    // One instance is shared by all drivers that have no other operations. It belongs to this
    // function, so callers must not delete it.
    static TServerSpecOperationsVo Default;
    return &Default;
}

} // namespace vorlane
