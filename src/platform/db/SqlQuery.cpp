// TSQLQuery: properties, opening (result description, field definitions, update table) and the
// record-buffer protocol over the row cache. Writing back is in SqlQueryWrite.cpp.
#include "platform/db/SqlQuery.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtEndian>
#include <algorithm>

#include "platform/db/DBConsts.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Params.h"
#include "platform/db/RecordBuffer.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRowCache.h"
#include "platform/db/SqlStatement.h"

namespace vorlane {

namespace {

// Runs a SELECT and serves its rows to the dataset base class through record buffers. Opening
// executes the statement, describes its columns and update table, builds the fields and then hands
// the reader to the row cache. From then on FCursor is a row index in that cache, with -1 before
// the first row and Count() after the last, and GetRecord moves it and copies a row into a buffer.
// Buffers refer back to their row by a cache id kept in the bookmark. FColumns, FTable and
// FSourceTables belong together: they are filled by Describe and dropped together on close.
QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

// The id is stored as four little-endian bytes whatever the machine's byte order: 258 becomes 02
// 01 00 00.
TBookmark BookmarkOfId(qint32 Id)
{
    QByteArray bookmark(4, '\0');
    qToLittleEndian<qint32>(Id, bookmark.data());
    return bookmark;
}

// A bookmark of another length, such as an empty one, gives -1, which callers pass on to the cache
// as an id to look up.
qint32 IdOfBookmark(const TBookmark& Bookmark)
{
    return Bookmark.size() == 4 ? qFromLittleEndian<qint32>(Bookmark.constData()) : -1;
}

bool SameTable(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

TSQLQuery::TSQLQuery(QObject* AOwner) : TDataSet(AOwner) { }

// Closing has to happen here, while the overrides of this class are still in force; in the base
// destructor a virtual call would no longer reach them. SetConnection then takes the dataset off
// the connection's list.
TSQLQuery::~TSQLQuery()
{
    Close();
    SetConnection(nullptr);
}

// ---- Properties ---------------------------------------------------------------------------------

void TSQLQuery::SetConnection(TSQLConnection* Value)
{
    if (Value == FConnection)
        return;
    // Closed while FConnection is still the old one, because DoAfterClose reports to it.
    Close();
    if (FConnection)
        FConnection->DetachDataSet(this);
    FConnection = Value;
    if (FConnection)
        FConnection->AttachDataSet(this);
}

void TSQLQuery::Notification(TComponent* AComponent, TOperation Operation)
{
    TDataSet::Notification(AComponent, Operation);
    // The connection closed this dataset before it went.
    if (Operation == opRemove && FConnection && AComponent == static_cast<TComponent*>(FConnection))
        FConnection = nullptr;
}

// The field definitions describe the old statement, so they go with it. Parameters are rebuilt
// from the new text if ParamCheck is on; otherwise they are left as they are.
void TSQLQuery::SetSQL(const QString& Value)
{
    Close();
    FSQL = Value;
    FieldDefs()->Clear();
    if (FParamCheck)
        RefreshParamsFromSQL(Params(), FSQL);
}

void TSQLQuery::SetParamCheck(bool Value)
{
    FParamCheck = Value;
    if (FParamCheck)
        RefreshParamsFromSQL(Params(), FSQL);
}

TParam* TSQLQuery::ParamByName(const QString& Name) const
{
    return Params()->ParamByName(Name);
}

void TSQLQuery::SetTableName(const QString& Value)
{
    CheckInactive();
    FTableName = Value;
}

int TSQLQuery::ExecSQL()
{
    FRowsAffected = OpenedConnection()->Execute(FSQL, Params(), FParamCheck);
    return FRowsAffected;
}

// Starts at the active record, passes the rows from there on to Sink, leaves the dataset at its
// end and returns how many were passed. At Eof nothing is passed and the result is 0.
int TSQLQuery::ReadRemainingRows(const std::function<void(std::vector<Variant>& Values)>& Sink)
{
    CheckBrowseMode();
    if (Eof())
        return 0;
    int handed = 0;
    if (Filtered()) {
        // Only the filter knows which rows pass, and it looks at them through the fields.
        for (; !Eof(); Next()) {
            // A copy, because Sink gets a reference it may change or empty, and the active buffer
            // must stay whole for the fields.
            std::vector<Variant> values = static_cast<TSQLBuffer*>(ActiveBuffer())->Values;
            Sink(values);
            ++handed;
        }
        return handed;
    }
    // Without a filter the cache can pass its rows directly, without moving record by record. If
    // the active buffer has no row in the cache, its -1 is raised to 0 and the first row is the
    // start.
    handed = FCache->HandOver(std::max(RowOfBuffer(ActiveBuffer()), 0), Sink);
    Last();
    return handed;
}

// ---- Opening ------------------------------------------------------------------------------------

TSQLConnection* TSQLQuery::OpenedConnection()
{
    if (!FConnection)
        DatabaseError(QStringLiteral("Missing Connection"), this);
    if (!FConnection->Connected())
        FConnection->Open();
    return FConnection;
}

QSqlQuery TSQLQuery::ExecuteSelect()
{
    TSQLConnection* connection = OpenedConnection();
    const TSQLStatement statement(FSQL, connection->Dialect(), FParamCheck);
    QSqlQuery query = connection->Run(statement.Text(), statement.Values(Params()), false);
    if (!query.isSelect())
        DatabaseError(QStringLiteral("CommandText does not return a result set"), this);
    return query;
}

// Needs the record of an executed query. The order matters: the source tables come first because
// ResolveUpdateTable picks from them, and both must be final before the columns are built, since
// TColumn::Source points into their column lists.
void TSQLQuery::Describe(const QSqlRecord& Record)
{
    FColumns.clear();
    FSourceTables.clear();
    QStringList tableNames;
    for (int i = 0; i < Record.count(); ++i) {
        const QString table = Record.field(i).tableName();
        if (!table.isEmpty() && !tableNames.contains(table, Qt::CaseInsensitive))
            tableNames << table;
    }
    for (const QString& table : tableNames) {
        TSQLTableInfo info = FConnection->TableInfo(table, true);
        if (!info.IsEmpty())
            FSourceTables.push_back(std::move(info));
    }
    ResolveUpdateTable(Record);
    const TSQLDialect& dialect = FConnection->Dialect();
    QStringList names;
    for (int i = 0; i < Record.count(); ++i) {
        const QSqlField field = Record.field(i);
        TColumn column;
        // Results may repeat a name (a join's two "id" columns); fields need distinct ones.
        column.FieldName = field.name();
        // For three columns named id the fields become id, id_1 and id_2. The number rises until
        // the name is free, so a real column id_1 that came earlier is stepped over. Lookups in
        // the table below still use field.name(), not the changed name.
        for (int n = 1; names.contains(column.FieldName, Qt::CaseInsensitive); ++n)
            column.FieldName = field.name() + QLatin1Char('_') + QString::number(n);
        names << column.FieldName;
        // A field for which the driver names no table is tried against the update table by its
        // name.
        const QString table = field.tableName().isEmpty() ? FTable.Name : field.tableName();
        for (const TSQLTableInfo& source : FSourceTables)
            if (SameTable(source.Name, table) && source.IndexOf(field.name()) >= 0)
                column.Source = &source.Columns[source.IndexOf(field.name())];
        if (!FTable.IsEmpty() && SameTable(table, FTable.Name)) {
            const int index = FTable.IndexOf(field.name());
            // A computed column can't be written, so it isn't linked for writing back, though it
            // can still supply type information through Source.
            if (index >= 0 && !FTable.Columns[index].Computed)
                column.TableColumn = index;
            // Covers an update table that isn't among the source tables, for example when
            // TableName is set and the driver reports no table names.
            if (!column.Source && index >= 0)
                column.Source = &FTable.Columns[index];
        }
        column.Type = dialect.FieldTypeOf(field, column.Source);
        FColumns.push_back(column);
    }
    FDescribed = true;
}

// Leaves FTable empty when no single table can be found, which makes GetCanModify return false. An
// explicit TableName wins, and a table that can't be found is then an error.
void TSQLQuery::ResolveUpdateTable(const QSqlRecord& Record)
{
    FTable = TSQLTableInfo();
    if (!FTableName.isEmpty()) {
        FTable = FConnection->TableInfo(FTableName, false);
        if (FTable.IsEmpty())
            DatabaseErrorFmt(QStringLiteral("Table '%s' does not exist"), this, FTableName);
        return;
    }
    // Without a TableName the result is editable when all its table columns come from one table.
    QString table;
    for (int i = 0; i < Record.count(); ++i) {
        const QString name = Record.field(i).tableName();
        if (name.isEmpty())
            continue;
        // Columns from two tables, as in a join, leave the result read-only unless TableName says
        // which one to write.
        if (!table.isEmpty() && !SameTable(table, name))
            return;
        table = name;
    }
    for (const TSQLTableInfo& source : FSourceTables)
        if (SameTable(source.Name, table))
            FTable = source;
}

void TSQLQuery::FillFieldDefs()
{
    FieldDefs()->BeginUpdate();
    FieldDefs()->Clear();
    for (const TColumn& column : FColumns) {
        const TSQLColumnInfo* target = column.TableColumn >= 0 ? &FTable.Columns[column.TableColumn] : nullptr;
        // A NOT NULL column that the server can fill by itself, from a default or a counter, isn't
        // required, or the user would have to enter a value that the server supplies.
        const bool required = target && target->NotNull && !target->HasDefault && !target->AutoIncrement;
        TFieldDef* def = FieldDefs()->Add(column.FieldName, column.Type.DataType, column.Type.Size, required);
        if (column.Type.Precision > 0)
            def->SetPrecision(column.Type.Precision);
        // Columns that are not written back (expressions, other tables) cannot be edited.
        if (!FTable.IsEmpty() && !target) {
            TFieldAttributes attributes = def->Attributes();
            attributes.Include(faReadonly);
            def->SetAttributes(attributes);
        }
    }
    FieldDefs()->EndUpdate();
}

// Runs after CreateFields, for fields built from the definitions; InternalOpen skips it if
// DefaultFields is false, so settings on other fields aren't touched.
void TSQLQuery::ApplyFieldFlags()
{
    const QStringList keys = FTable.KeyColumns();
    for (TField* field : *Fields()) {
        // FieldNo counts from 1, so field 1 is FColumns[0]. Fields that aren't data fields or have
        // no number have no column to look up.
        if (field->FieldKind() != fkData || field->FieldNo() < 1)
            continue;
        const TColumn& column = FColumns[size_t(field->FieldNo() - 1)];
        if (column.TableColumn < 0)
            continue;
        const TSQLColumnInfo& target = FTable.Columns[column.TableColumn];
        // A counter takes precedence over a default when a column has both.
        if (target.AutoIncrement)
            field->SetAutoGenerateValue(arAutoInc);
        else if (target.HasDefault)
            field->SetAutoGenerateValue(arDefault);
        if (keys.contains(target.Name, Qt::CaseInsensitive)) {
            TProviderFlags flags = field->ProviderFlags();
            flags.Include(pfInKey);
            field->SetProviderFlags(flags);
        }
    }
}

std::unique_ptr<TSQLRowCache> TSQLQuery::NewCache()
{
    std::vector<TFieldType> types;
    types.reserve(FColumns.size());
    for (const TColumn& column : FColumns)
        types.push_back(column.Type.DataType);
    return std::make_unique<TSQLRowCache>(FConnection, std::move(types));
}

// The steps depend on each other: Describe needs the executed reader, the definitions need
// FColumns, and fields must exist before BindFields. The reader is moved into the cache last,
// after its record has been used.
void TSQLQuery::InternalOpen()
{
    TSQLConnection* connection = OpenedConnection();
    QSqlQuery reader = ExecuteSelect();
    Describe(reader.record());
    FReturning = !FTable.IsEmpty() && connection->SupportsReturning();
    FillFieldDefs();
    if (DefaultFields()) {
        CreateFields();
        ApplyFieldFlags();
    }
    BindFields(true);
    FCache = NewCache();
    AttachReader(*FCache, std::move(reader));
    FOldBuffer = std::make_unique<TSQLBuffer>();
    FCursor = -1;
}

void TSQLQuery::AttachReader(TSQLRowCache& Cache, QSqlQuery&& Reader)
{
    // With a client-side cursor the whole result is read now; otherwise rows are read as EnsureRow
    // or FetchAll asks for them.
    Cache.Attach(std::move(Reader));
    if (FConnection->CursorLocation() == clUseClient)
        Cache.FetchAll();
}

void TSQLQuery::DoAfterClose()
{
    TDataSet::DoAfterClose();
    if (FConnection)
        FConnection->DataSetClosed(this);
}

void TSQLQuery::InternalClose()
{
    FCache.reset();
    FOldBuffer.reset();
    FColumns.clear();
    FSourceTables.clear();
    FTable = TSQLTableInfo();
    FDescribed = false;
    FCursor = -1;
}

// Finding the columns means executing the SELECT; the reader is then dropped without a cache, so
// the dataset doesn't become open.
void TSQLQuery::InternalInitFieldDefs()
{
    if (!FDescribed) {
        OpenedConnection();
        QSqlQuery reader = ExecuteSelect();
        Describe(reader.record());
    }
    FillFieldDefs();
}

bool TSQLQuery::IsCursorOpen() const
{
    return FCache != nullptr;
}

// Runs the query again and tries to stay on the same record, first by key and then by row number.
// The new cache is filled on the side and replaces the old one at the end, so a failing query or a
// changed column count leaves the old rows in place.
void TSQLQuery::InternalRefresh()
{
    std::vector<Variant> key;
    std::vector<int> keyColumns;
    if (!FTable.IsEmpty() && FCursor >= 0 && FCursor < FCache->Count()) {
        try {
            keyColumns = KeyColumnIndexes();
        } catch (const EDatabaseError&) {
            keyColumns.clear(); // no key: the position is kept by number
        }
        // The key values must be taken now, since the old cache is gone by the time they are
        // searched for.
        for (int column : keyColumns)
            key.push_back(FCache->Values(FCursor)[size_t(column)]);
    }
    const int oldRow = FCursor;
    QSqlQuery reader = ExecuteSelect();
    if (reader.record().count() != int(FColumns.size()))
        DatabaseError(QStringLiteral("The columns of the query changed; close and open it again"), this);
    std::unique_ptr<TSQLRowCache> cache = NewCache();
    AttachReader(*cache, std::move(reader));
    FCache = std::move(cache);
    FCursor = keyColumns.empty() ? -1 : FindRowOfKey(keyColumns, key);
    // With the cursor at row 7 and a new result of 5 rows, EnsureRow fails and the cursor goes to
    // 5, just after the last row.
    if (FCursor < 0)
        FCursor = FCache->EnsureRow(oldRow) ? oldRow : FCache->Count();
}

// Reads forward from the first row, fetching as it goes, so a key that is missing costs a full
// read. Columns and Key run in parallel. Columns must not be empty, because then row 0 would
// match; InternalRefresh tests for that before calling.
int TSQLQuery::FindRowOfKey(const std::vector<int>& Columns, const std::vector<Variant>& Key)
{
    for (int row = 0; FCache->EnsureRow(row); ++row) {
        bool same = true;
        for (size_t i = 0; i < Columns.size() && same; ++i)
            same = SameValue(FCache->Values(row)[size_t(Columns[i])], Key[i]);
        if (same)
            return row;
    }
    return -1;
}

// ---- Record-buffer protocol -------------------------------------------------------------------

TRecordBuffer* TSQLQuery::AllocRecordBuffer()
{
    return new TSQLBuffer;
}

void TSQLQuery::InternalInitRecord(TRecordBuffer* Buffer)
{
    static_cast<TSQLBuffer*>(Buffer)->Values.assign(FColumns.size(), Variant::Null());
}

void TSQLQuery::LoadBuffer(TRecordBuffer* Buffer, int Row)
{
    auto* buffer = static_cast<TSQLBuffer*>(Buffer);
    buffer->Values = FCache->Values(Row);
    // The cache's id goes into the bookmark, not the row index; RowOfBuffer maps it back when the
    // index is needed.
    buffer->Bookmark = BookmarkOfId(FCache->Id(Row));
    buffer->BookmarkFlag = bfCurrent;
}

int TSQLQuery::RowOfBuffer(TRecordBuffer* Buffer) const
{
    return FCache ? FCache->IndexOfId(IdOfBookmark(GetBookmarkData(Buffer))) : -1;
}

// Moves FCursor as GetMode asks, loads that row and repeats while the filter rejects it. With rows
// 0 to 4 of which 1 and 2 fail the filter, gmNext from row 0 stops at row 3. Calculated fields are
// computed for an accepted row just before returning.
TGetResult TSQLQuery::GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck)
{
    for (;;) {
        switch (GetMode) {
        case gmCurrent:
            if (FCursor < 0 || !FCache->EnsureRow(FCursor)) {
                if (DoCheck)
                    DatabaseError(Msg(DBConsts::SNoDataFound), this);
                return grError;
            }
            break;
        case gmNext:
            if (!FCache->EnsureRow(FCursor + 1)) {
                // Leaves the cursor just past the last row, so a following gmPrior lands on the
                // last one.
                FCursor = FCache->Count();
                return grEOF;
            }
            ++FCursor;
            break;
        case gmPrior:
            if (FCursor <= 0) {
                FCursor = -1;
                return grBOF;
            }
            // The min brings a cursor beyond the end back first: at 5 of 5 rows, the step leads to
            // row 4.
            FCursor = std::min(FCursor, FCache->Count()) - 1;
            break;
        }
        LoadBuffer(Buffer, FCursor);
        if (!Filtered() || FilterAccepts(Buffer))
            break;
        // gmCurrent doesn't move, so trying again would test the same rejected row for ever.
        if (GetMode == gmCurrent)
            return grError;
    }
    GetCalcFields(Buffer);
    return grOK;
}

void TSQLQuery::InternalFirst()
{
    // One before the first row, so the next gmNext reads row 0.
    FCursor = -1;
}

void TSQLQuery::InternalLast()
{
    // The end is known once all rows are read, so this can be slow on a large result.
    FCache->FetchAll();
    FCursor = FCache->Count();
}

void TSQLQuery::InternalGotoBookmark(const TBookmark& Bookmark)
{
    const int row = FCache->IndexOfId(IdOfBookmark(Bookmark));
    if (row < 0)
        DatabaseError(Msg(DBConsts::SRecordNotFound), this);
    FCursor = row;
}

// Reads the rest of the result to count it, and ignores the filter. A closed dataset gives -1.
int TSQLQuery::GetRecordCount() const
{
    if (!FCache)
        return -1;
    FCache->FetchAll();
    return FCache->Count();
}

// Record numbers start at 1 and are positions in the cache, so with a filter on they can have
// gaps. An empty dataset or a record being inserted gives -1.
int TSQLQuery::GetRecNo() const
{
    TRecordBuffer* buffer = ActiveBuffer();
    if (!buffer || IsEmpty() || State() == dsInsert)
        return -1;
    const int row = RowOfBuffer(buffer);
    return row < 0 ? -1 : row + 1;
}

void TSQLQuery::SetRecNo(int Value)
{
    CheckBrowseMode();
    // A number outside the result is ignored without an error, and no scroll events are raised.
    // Rows up to the wanted one are fetched if needed.
    if (Value < 1 || !FCache->EnsureRow(Value - 1))
        return;
    DoBeforeScroll();
    FCursor = Value - 1;
    Resync({rmCenter});
    DoAfterScroll();
}

bool TSQLQuery::BookmarkValid(const TBookmark& Bookmark)
{
    return FCache && FCache->IndexOfId(IdOfBookmark(Bookmark)) >= 0;
}

int TSQLQuery::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2)
{
    if (Bookmark1.isEmpty() || Bookmark2.isEmpty() || !FCache)
        return TDataSet::CompareBookmarks(Bookmark1, Bookmark2);
    // Compares positions, not ids, so the answer follows the order of the rows.
    const int a = FCache->IndexOfId(IdOfBookmark(Bookmark1));
    const int b = FCache->IndexOfId(IdOfBookmark(Bookmark2));
    return a < b ? -1 : (a > b ? 1 : 0);
}

void TSQLQuery::SetFiltered(bool Value)
{
    TDataSet::SetFiltered(Value);
    // Buffers already loaded were chosen under the old setting, so reading starts again from the
    // first record.
    if (Active())
        First();
}

bool TSQLQuery::GetCanModify() const
{
    return !FReadOnly && !FTable.IsEmpty();
}

Variant TSQLQuery::GetFieldData(TField* Field, TRecordBuffer* Buffer)
{
    const auto& values = static_cast<TSQLBuffer*>(Buffer)->Values;
    const size_t index = size_t(Field->FieldNo() - 1);
    // A FieldNo of 0 turns into a huge unsigned index and so gives Null, as does a buffer whose
    // values haven't been set up.
    return index < values.size() ? values[index] : Variant::Null();
}

void TSQLQuery::InternalSetFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value)
{
    // The buffer must already hold a value per column, from InternalInitRecord or LoadBuffer, and
    // the field must be bound to a column.
    static_cast<TSQLBuffer*>(Buffer)->Values[size_t(Field->FieldNo() - 1)] = Value;
}

TRecordBuffer* TSQLQuery::GetActiveRecordBuffer()
{
    if (State() != dsOldValue && State() != dsCurValue)
        return TDataSet::GetActiveRecordBuffer();
    // The cached row behind the active record holds what the server last had.
    TRecordBuffer* active = ActiveBuffer();
    // A record being inserted has no cached row, so it has no old values and the result is null.
    const int row = active && GetBookmarkFlag(active) == bfCurrent ? RowOfBuffer(active) : -1;
    if (row < 0 || !FOldBuffer)
        return nullptr;
    // FOldBuffer is one shared buffer, overwritten by the next call, so the pointer isn't for
    // keeping. Its calculated values are sized here because LoadBuffer fills in just the columns
    // and the bookmark.
    LoadBuffer(FOldBuffer.get(), row);
    FOldBuffer->CalcValues.resize(size_t(CalcFieldsCount()));
    return FOldBuffer.get();
}

} // namespace vorlane
