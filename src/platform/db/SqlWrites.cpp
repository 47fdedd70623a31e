// Generation of the write-back statements (see SqlWrites.h).
#include "platform/db/SqlWrites.h"

#include <QStringList>

#include "platform/core/Exceptions.h"
#include "platform/db/SqlDialect.h"

namespace vorlane {

namespace {

// Builds the text and the bind values of the INSERT, UPDATE and DELETE statements that write a
// record back. The three Build functions share TWriteBuilder, which collects values in FWrite
// while the caller assembles the text. Values must be bound in the order their placeholders stand
// in the text, because a "?" is matched by position alone. A builder serves one statement, as
// Finish moves FWrite out.
class TWriteBuilder
{
public:
    explicit TWriteBuilder(const TSQLDialect& Dialect) : FDialect(Dialect) { }

    QString Bind(const QVariant& Value)
    {
        FWrite.Values << Value;
        // The value is already in the list, so the numbering starts at 1.
        return FDialect.Placeholder(int(FWrite.Values.size()));
    }
    //! " WHERE k1 = ?n AND k2 IS NULL"
    QString KeyCondition(const QList<TSQLColumnValue>& Key)
    {
        // Without a key the statement would touch every row of the table.
        if (Key.isEmpty())
            throw EDatabaseError(QStringLiteral("No key columns to identify the row"));
        QStringList terms;
        for (const TSQLColumnValue& key : Key) {
            const QString column = FDialect.QuoteIdentifier(key.Column);
            // In SQL "= NULL" matches no row, so a null key part is tested with IS NULL and binds
            // nothing: a = 5 and b null give "a = $1 AND b IS NULL", with the names quoted.
            terms << (key.Value.isNull() ? column + QStringLiteral(" IS NULL")
                                         : column + QStringLiteral(" = ") + Bind(key.Value));
        }
        return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
    TSQLWrite Finish(QString Text)
    {
        FWrite.Text = std::move(Text);
        return std::move(FWrite);
    }

private:
    const TSQLDialect& FDialect;
    TSQLWrite FWrite;
};

} // namespace

TSQLWrite BuildInsertSQL(const TSQLDialect& Dialect, const TSQLTableInfo& Table, const QList<TSQLColumnValue>& Columns,
                         bool Returning)
{
    TWriteBuilder builder(Dialect);
    QString text = QStringLiteral("INSERT INTO ") + Dialect.QuoteTable(Table);
    // ChangedColumns leaves nulls out of an insert, so a record with nothing filled in arrives
    // here without columns.
    if (Columns.isEmpty()) {
        text += Dialect.DefaultValuesClause();
    } else {
        QStringList names;
        QStringList values;
        for (const TSQLColumnValue& column : Columns) {
            names << Dialect.QuoteIdentifier(column.Column);
            values << builder.Bind(column.Value);
        }
        text += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (Returning)
        text += QStringLiteral(" RETURNING *");
    return builder.Finish(text);
}

TSQLWrite BuildUpdateSQL(const TSQLDialect& Dialect, const TSQLTableInfo& Table, const QList<TSQLColumnValue>& Columns,
                         const QList<TSQLColumnValue>& Key)
{
    TWriteBuilder builder(Dialect);
    QStringList assignments;
    for (const TSQLColumnValue& column : Columns)
        assignments << Dialect.QuoteIdentifier(column.Column) + QStringLiteral(" = ") + builder.Bind(column.Value);
    QString text = QStringLiteral("UPDATE ") + Dialect.QuoteTable(Table) + QStringLiteral(" SET ")
                   + assignments.join(QStringLiteral(", "));
    // Comes after the assignments, whose values are bound first: with two of them the key starts
    // at the third placeholder.
    text += builder.KeyCondition(Key);
    return builder.Finish(text);
}

TSQLWrite BuildDeleteSQL(const TSQLDialect& Dialect, const TSQLTableInfo& Table, const QList<TSQLColumnValue>& Key)
{
    TWriteBuilder builder(Dialect);
    QString text = QStringLiteral("DELETE FROM ") + Dialect.QuoteTable(Table);
    text += builder.KeyCondition(Key);
    return builder.Finish(text);
}

} // namespace vorlane
