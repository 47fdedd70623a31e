#pragma once
// TSQLQuery: a dataset over the result of an SQL text run on a TSQLConnection. It is a client
// of the record-buffer protocol only: rows come from a TSQLRowCache (read as the cursor moves,
// kept for moving back and for bookmarks), and edits are written back to the one table the
// query reads with generated, parameterised INSERT / UPDATE / DELETE statements.
// Invariants: ":name" parameters are always bound, never pasted; a row changes in the cache
// only after the server accepted the statement, so a failed post or delete leaves the dataset
// in its edit or insert state with the record as the user left it; the update table, its key
// and the column mapping are fixed at open.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/RecordBuffer.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlWrites.h"

class QSqlQuery;
class QSqlRecord;

namespace vorlane {

class TParam;
class TSQLConnection;
class TSQLRowCache;

class TSQLQuery : public TDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString SQL READ SQL WRITE SetSQL)
    Q_PROPERTY(bool ParamCheck READ ParamCheck WRITE SetParamCheck)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString KeyFields READ KeyFields WRITE SetKeyFields)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_CLASSINFO("ParamCheck", "default 1")
    Q_CLASSINFO("ReadOnly", "default 0")

public:
    explicit TSQLQuery(QObject* AOwner = nullptr);
    ~TSQLQuery() override;

    // --- Source ----------------------------------------------------------------------------
    TSQLConnection* Connection() const { return FConnection; }
    //! Closes the query when it is open.
    void SetConnection(TSQLConnection* Value);
    const QString& SQL() const { return FSQL; }
    //! Closes the query; with ParamCheck the parameters follow the text's placeholders.
    void SetSQL(const QString& Value);
    bool ParamCheck() const { return FParamCheck; }
    void SetParamCheck(bool Value);
    TParam* ParamByName(const QString& Name) const;

    // --- Editing ---------------------------------------------------------------------------
    //! The table edits are written to; empty: the one table every column of the result comes
    //! from, when the server names one. Set while closed.
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& Value);
    //! ';'-separated fields that identify a row; empty: the table's primary key.
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& Value) { FKeyFields = Value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    //! The table edits go to while open; empty when the result cannot be edited.
    QString UpdateTableName() const { return FTable.Name; }
    //! Rows changed by the last ExecSQL, post or delete (-1 before any).
    int RowsAffected() const { return FRowsAffected; }
    //! Runs SQL as a statement that returns no rows; answers the rows affected.
    int ExecSQL();

    // --- Block reading ---------------------------------------------------------------------
    //! Hands every row from the cursor's record to the end to Sink, values in result-column
    //! order (FieldNo − 1) and already converted to the fields' types, then leaves the dataset
    //! at Eof. Answers the number of rows handed over. Rows already cached are handed over
    //! too; none is read twice. Rows still on the server go to Sink without being kept, so
    //! moving back afterwards reaches only the rows cached before (Refresh reads all again).
    //! At Eof it hands over nothing; a pending edit is posted first.
    int ReadRemainingRows(const std::function<void(std::vector<Variant>& Values)>& Sink);

    // --- Dataset overrides -----------------------------------------------------------------
    bool IsSequenced() const override { return !Filtered(); }
    void SetRecNo(int Value) override;
    bool BookmarkValid(const TBookmark& Bookmark) override;
    int CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) override;
    void SetFiltered(bool Value) override;

protected:
    TRecordBuffer* AllocRecordBuffer() override;
    void InternalInitRecord(TRecordBuffer* Buffer) override;
    TGetResult GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalGotoBookmark(const TBookmark& Bookmark) override;
    void InternalAddRecord(TRecordBuffer* Buffer, bool Append) override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override;
    void InternalRefresh() override;
    int GetRecordCount() const override;
    int GetRecNo() const override;
    bool GetCanModify() const override;
    Variant GetFieldData(TField* Field, TRecordBuffer* Buffer) override;
    void InternalSetFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value) override;
    TRecordBuffer* GetActiveRecordBuffer() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoAfterClose() override;

private:
    struct TSQLBuffer : TRecordBuffer
    {
        std::vector<Variant> Values;
    };
    //! One result column: its field type and, for columns of the update table, the table's
    //! column it is written to.
    struct TColumn
    {
        QString FieldName;
        TSQLFieldType Type;
        const TSQLColumnInfo* Source = nullptr; //!< catalogue entry of its own table, if known
        int TableColumn = -1;                   //!< index in FTable.Columns, -1: not written
    };

    TSQLConnection* OpenedConnection();
    QSqlQuery ExecuteSelect();
    void Describe(const QSqlRecord& Record);
    void ResolveUpdateTable(const QSqlRecord& Record);
    void FillFieldDefs();
    void ApplyFieldFlags();
    std::unique_ptr<TSQLRowCache> NewCache();
    //! Gives Cache its rows; a client-side cursor reads them all now.
    void AttachReader(TSQLRowCache& Cache, QSqlQuery&& Reader);
    void LoadBuffer(TRecordBuffer* Buffer, int Row);
    int RowOfBuffer(TRecordBuffer* Buffer) const;
    void CheckUpdatable() const;
    //! The result columns that identify a row (KeyFields, else the primary key); raises when
    //! there are none.
    std::vector<int> KeyColumnIndexes() const;
    QList<TSQLColumnValue> KeyValues(const std::vector<Variant>& Row) const;
    QList<TSQLColumnValue> ChangedColumns(const std::vector<Variant>& Values, const std::vector<Variant>* Old) const;
    //! Runs one write statement that must touch exactly one row.
    void RunSingleRowWrite(const TSQLWrite& Write);
    std::vector<Variant> TakeInsertedValues(QSqlQuery& Query, std::vector<Variant> Values) const;
    int FindRowOfKey(const std::vector<int>& Columns, const std::vector<Variant>& Key);
    //! Null-aware equality; values that do not compare count as different.
    static bool SameValue(const Variant& A, const Variant& B);

    TSQLConnection* FConnection = nullptr;
    QString FSQL;
    QString FTableName;
    QString FKeyFields;
    std::vector<TColumn> FColumns;
    //! Catalogue entries of the tables the result's columns come from (SQLite types, flags).
    std::vector<TSQLTableInfo> FSourceTables;
    TSQLTableInfo FTable;
    std::unique_ptr<TSQLRowCache> FCache;
    std::unique_ptr<TSQLBuffer> FOldBuffer;
    int FCursor = -1;
    int FRowsAffected = -1;
    bool FParamCheck = true;
    bool FReadOnly = false;
    bool FDescribed = false;
    bool FReturning = false;
};

} // namespace vorlane
