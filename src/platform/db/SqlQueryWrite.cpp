// TSQLQuery: writing posted and deleted records back to the update table. The cache changes only
// after the server took the statement; when the key fields are not the primary key, the write
// runs inside a nested transaction so that a key matching several rows changes none of them.
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "platform/db/DBConsts.h"
#include "platform/db/RecordBuffer.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/db/SqlRowCache.h"
#include "platform/db/SqlValues.h"

namespace vorlane {

// Turns a posted or deleted record into one parameterised statement on the update table and then
// mirrors it in the row cache. InternalPost hands inserts to InternalAddRecord and treats edits
// itself: ChangedColumns picks what to write, KeyValues names the row by its old values, and
// RunSingleRowWrite executes the statement and checks the row count. InternalDelete takes the same
// path without comparing columns. A write that fails raises, so the cache lines after it are not
// reached. SameValue decides what counts as a change and treats two null or unassigned values as
// equal.
bool TSQLQuery::SameValue(const Variant& A, const Variant& B)
{
    if (A.IsNullOrEmpty() || B.IsNullOrEmpty())
        return A.IsNullOrEmpty() && B.IsNullOrEmpty();
    try {
        return VarCompareValue(A, B) == vrEqual;
    } catch (const Exception&) {
        // For ChangedColumns this means that a column whose old and new values cannot be compared
        // is written, not silently skipped.
        return false;
    }
}

void TSQLQuery::CheckUpdatable() const
{
    if (FTable.IsEmpty() || FReadOnly)
        DatabaseError(QString::fromLatin1(DBConsts::SDataSetReadOnly), this);
}

std::vector<int> TSQLQuery::KeyColumnIndexes() const
{
    std::vector<int> result;
    if (!FKeyFields.isEmpty()) {
        for (TField* field : GetFieldList(FKeyFields)) {
            // FieldNo counts from 1 and FColumns from 0, so field 3 is column 2. Fields of a kind
            // other than fkData become -1 and are refused below.
            const int column = field->FieldKind() == fkData ? field->FieldNo() - 1 : -1;
            if (column < 0 || FColumns[size_t(column)].TableColumn < 0)
                DatabaseErrorFmt(QStringLiteral("Key field '%s' is not a column of table '%s'"), this,
                                 field->FieldName(), FTable.Name);
            result.push_back(column);
        }
    } else {
        for (const QString& key : FTable.KeyColumns()) {
            // The match goes through the table's column index, not the result's field name. If the
            // query selects the key column twice, the first occurrence is used.
            const int tableColumn = FTable.IndexOf(key);
            int found = -1;
            for (size_t i = 0; i < FColumns.size() && found < 0; ++i)
                if (FColumns[i].TableColumn == tableColumn)
                    found = int(i);
            if (found < 0)
                DatabaseErrorFmt(QStringLiteral("Key column '%s' of table '%s' is not in the query"), this, key,
                                 FTable.Name);
            result.push_back(found);
        }
    }
    if (result.empty())
        DatabaseErrorFmt(QStringLiteral("Table '%s' has no primary key: set KeyFields to edit it"), this, FTable.Name);
    return result;
}

// For updates and deletes Row is the cached row, not the edit buffer: when the user changes a key
// from 5 to 7, the statement must still look for 5.
QList<TSQLColumnValue> TSQLQuery::KeyValues(const std::vector<Variant>& Row) const
{
    QList<TSQLColumnValue> key;
    for (int column : KeyColumnIndexes()) {
        const TColumn& c = FColumns[size_t(column)];
        key.append({FTable.Columns[c.TableColumn].Name, VariantToSqlValue(Row[size_t(column)], c.Type.DataType)});
    }
    return key;
}

QList<TSQLColumnValue> TSQLQuery::ChangedColumns(const std::vector<Variant>& Values,
                                                 const std::vector<Variant>* Old) const
{
    // An insert leaves Null columns out, so that the server's defaults and generated keys apply.
    QList<TSQLColumnValue> columns;
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const TColumn& column = FColumns[i];
        if (column.TableColumn < 0)
            continue;
        // With Old {1, "a", Null} and Values {1, "b", Null} only the second column is written. A
        // value cleared to Null differs from its old one and is written as NULL.
        const bool write = Old ? !SameValue(Values[i], (*Old)[i]) : !Values[i].IsNullOrEmpty();
        if (write)
            columns.append(
                {FTable.Columns[column.TableColumn].Name, VariantToSqlValue(Values[i], column.Type.DataType)});
    }
    return columns;
}

void TSQLQuery::RunSingleRowWrite(const TSQLWrite& Write)
{
    const bool guard = !FKeyFields.isEmpty();
    // Stands outside the try block, so a begin that fails is not followed by a rollback. The
    // number of matched rows is known only after the statement ran, and this transaction is what
    // allows it to be undone then.
    if (guard)
        FConnection->BeginTrans();
    try {
        QSqlQuery& query = FConnection->RunPrepared(Write.Text, Write.Values, true);
        const int rows = query.numRowsAffected();
        // The condition holds key columns only, so zero rows means that the key no longer matches,
        // for example because the row was deleted or its key changed meanwhile.
        if (rows == 0)
            DatabaseError(QStringLiteral("Row cannot be located for updating. Some values may have been changed "
                                         "since it was last read."),
                          this);
        if (rows > 1 && guard)
            DatabaseErrorFmt(QStringLiteral("The key fields match %d rows; nothing was changed"), this, rows);
        query.finish();
        if (guard)
            FConnection->CommitTrans();
        // Set after the commit, so a failed write leaves the count of the previous one.
        FRowsAffected = rows;
    } catch (...) {
        if (guard && FConnection->InTransaction()) {
            try {
                FConnection->RollbackTrans();
            } catch (const Exception&) {
                // The first error is the one to report.
            }
        }
        throw;
    }
}

std::vector<Variant> TSQLQuery::TakeInsertedValues(QSqlQuery& Query, std::vector<Variant> Values) const
{
    if (FReturning) {
        if (!Query.next())
            return Values;
        const QSqlRecord record = Query.record();
        // The returned row carries server defaults and generated keys, which replace the values in
        // the buffer. Columns with no counterpart in the update table keep what the buffer held.
        for (size_t i = 0; i < FColumns.size(); ++i) {
            const TColumn& column = FColumns[i];
            const int index = column.TableColumn >= 0 ? record.indexOf(FTable.Columns[column.TableColumn].Name) : -1;
            if (index >= 0)
                Values[i] = SqlValueToVariant(Query.value(index), column.Type.DataType);
        }
        return Values;
    }
    // Without RETURNING only the generated row id can be had, and only for its own column.
    const QVariant id = Query.lastInsertId();
    for (size_t i = 0; i < FColumns.size() && id.isValid(); ++i) {
        const TColumn& column = FColumns[i];
        // A key the user typed, say 42, stays; only a column left null receives the generated id.
        if (column.TableColumn >= 0 && FTable.Columns[column.TableColumn].AutoIncrement && Values[i].IsNullOrEmpty())
            Values[i] = SqlValueToVariant(id, column.Type.DataType);
    }
    return Values;
}

void TSQLQuery::InternalAddRecord(TRecordBuffer* Buffer, bool Append)
{
    CheckUpdatable();
    auto* buffer = static_cast<TSQLBuffer*>(Buffer);
    const TSQLWrite write = BuildInsertSQL(FConnection->Dialect(), FTable, ChangedColumns(buffer->Values, nullptr),
                                           FReturning);
    QSqlQuery& query = FConnection->RunPrepared(write.Text, write.Values, true);
    std::vector<Variant> values = TakeInsertedValues(query, buffer->Values);
    // A RETURNING row is read from this same query, so it may be finished only after
    // TakeInsertedValues is done.
    query.finish();
    FRowsAffected = 1;
    // Count() is the end of the result only once every row is cached: in a result of 200 rows the
    // new one belongs at index 200, even if just 50 had been read.
    if (Append)
        FCache->FetchAll();
    // The cursor may stand at -1, before any row; the clamp turns that into position 0.
    const int at = Append ? FCache->Count() : std::clamp(FCursor, 0, FCache->Count());
    FCache->Insert(at, std::move(values));
    FCursor = at;
}

void TSQLQuery::InternalPost()
{
    TDataSet::InternalPost();
    CheckUpdatable();
    TRecordBuffer* active = ActiveBuffer();
    if (State() == dsInsert) {
        InternalAddRecord(active, GetBookmarkFlag(active) == bfEOF);
        return;
    }
    const auto* buffer = static_cast<TSQLBuffer*>(active);
    const int row = FCursor;
    // A copy: writing drains pending readers, which may move the cached rows.
    const std::vector<Variant> old = FCache->Values(row);
    const QList<TSQLColumnValue> changed = ChangedColumns(buffer->Values, &old);
    // Without a change no statement is sent, since an UPDATE with an empty SET list is not valid
    // SQL. FRowsAffected then keeps its earlier value.
    if (changed.isEmpty())
        return;
    RunSingleRowWrite(BuildUpdateSQL(FConnection->Dialect(), FTable, changed, KeyValues(old)));
    FCache->Update(row, buffer->Values);
}

void TSQLQuery::InternalDelete()
{
    CheckUpdatable();
    const int row = FCursor;
    const std::vector<Variant> old = FCache->Values(row);
    RunSingleRowWrite(BuildDeleteSQL(FConnection->Dialect(), FTable, KeyValues(old)));
    // FCursor is left alone, so it now indexes the row that followed the deleted one, or equals
    // Count() if that was the last cached row.
    FCache->Remove(row);
}

} // namespace vorlane
