#pragma once
// The statements a query dataset writes its edits back with: INSERT, UPDATE and DELETE of one
// row of one table. Pure text generation: identifiers are quoted for the dialect, every value is a positional
// parameter of the dialect, and a key whose old value is Null is matched with IS NULL.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace vorlane {

class TSQLDialect;
struct TSQLTableInfo;

//! A column name (as the catalogue spells it) with the value to bind for it.
struct TSQLColumnValue
{
    QString Column;
    QVariant Value;
};

struct TSQLWrite
{
    QString Text;
    QVariantList Values;
};

//! "INSERT INTO t (a, b) VALUES ($1, $2)" — the dialect's DefaultValuesClause without columns;
//! Returning adds "RETURNING *" so server-assigned values come back in the same statement.
TSQLWrite BuildInsertSQL(const TSQLDialect& Dialect, const TSQLTableInfo& Table, const QList<TSQLColumnValue>& Columns,
                         bool Returning);
//! "UPDATE t SET a = $1 WHERE k = $2"; Key holds the old key values.
TSQLWrite BuildUpdateSQL(const TSQLDialect& Dialect, const TSQLTableInfo& Table, const QList<TSQLColumnValue>& Columns,
                         const QList<TSQLColumnValue>& Key);
//! "DELETE FROM t WHERE k = $1".
TSQLWrite BuildDeleteSQL(const TSQLDialect& Dialect, const TSQLTableInfo& Table, const QList<TSQLColumnValue>& Key);

} // namespace vorlane
