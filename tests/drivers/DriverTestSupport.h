#pragma once
// A record store with cached updates and one-line ways to give its records each update status,
// for tests that drive the data drivers without a memory table dataset.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "drivers/DataDriverVo.h"
#include "memtable/MemTableDataVo.h"
#include "platform/core/Variant.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"

namespace vorlane::test {

struct TColumnSpec
{
    QString Name;
    TFieldType Type;
    int Size = 0;
};

class TStoreFixture
{
public:
    explicit TStoreFixture(const std::vector<TColumnSpec>& Columns) : Data(std::make_unique<TMemTableDataVo>())
    {
        for (const TColumnSpec& Column : Columns)
            Data->DataStruct()->BuildDataFieldForDef(Column.Name, Column.Type, 0, Column.Size);
        Data->RecordsList()->SetCachedUpdates(true);
    }

    TRecordsListVo* List() const { return Data->RecordsList(); }
    int Column(const QString& Name) const { return Data->DataStruct()->FieldIndex(Name); }

    //! An unmodified record as if read from a server.
    TMemoryRecordVo* Fetch(const QList<Variant>& Values)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        for (int i = 0; i < Values.size(); ++i)
            Rec->SetDataValue(i, dvvValueVo, Values[i]);
        List()->FetchRecord(Rec);
        return Rec;
    }
    //! A new record (usInserted).
    TMemoryRecordVo* Insert(const QList<std::pair<QString, Variant>>& Values)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        for (const auto& Value : Values)
            Rec->SetDataValue(Column(Value.first), dvvValueVo, Value.second);
        Rec->Post();
        return Rec;
    }
    //! Edits and posts Rec (usModified).
    void Modify(TMemoryRecordVo* Rec, const QList<std::pair<QString, Variant>>& Values)
    {
        Rec->Edit();
        for (const auto& Value : Values)
            Rec->SetDataValue(Column(Value.first), dvvValueVo, Value.second);
        Rec->Post();
    }
    //! Marks Rec deleted.
    void Delete(TMemoryRecordVo* Rec) { List()->DeleteRecord(Rec->Index()); }

    Variant Value(const TMemoryRecordVo* Rec, const QString& Name) const
    {
        return Rec->GetDataValue(Column(Name), dvvValueVo);
    }

    std::unique_ptr<TMemTableDataVo> Data;
};

//! One statement a driver sent.
struct TSentStatement
{
    QString Text; //!< the final text, trimmed
    TSQLCommandTypeVo Type;
    TParams* Params; //!< the command's parameters at the time (valid during OnStatement only)
};

//! A stand-in server for dialects no local server can host: it records every command a driver
//! runs, answers select queries with one row holding QueryValue, and update queries with
//! RowsAffected. OnStatement may raise to make a statement fail.
class TRecordingServer
{
public:
    TRecordingServer()
    {
        FConnection.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=:memory:"));
        FConnection.Open();
    }

    void Attach(TCustomSQLDataDriverVo* Driver)
    {
        Driver->OnExecuteCommand = [this](TCustomSQLDataDriverVo*, TCustomSQLCommandVo* Command, TDataSet*& Cursor,
                                          bool& FreeOnEof) -> int {
            const TSentStatement Statement{Command->GetFinalCommandText().trimmed(), Command->CommandType(),
                                           Command->GetParams()};
            Texts << Statement.Text;
            if (OnStatement)
                OnStatement(Statement);
            if (Command->CommandType() != cthSelectQuery)
                return RowsAffected;
            auto* Query = new TSQLQuery;
            Query->SetConnection(&FConnection);
            Query->SetSQL(QStringLiteral("SELECT :v AS V"));
            Query->Params()->ParamByName(QStringLiteral("v"))->SetValue(QueryValue);
            Query->Open();
            Cursor = Query;
            FreeOnEof = true;
            return -1;
        };
    }
    //! The first line of every statement sent, in order.
    QStringList FirstLines() const
    {
        QStringList Lines;
        for (const QString& Text : Texts)
            Lines << Text.section(QLatin1Char('\n'), 0, 0);
        return Lines;
    }

    QStringList Texts;
    Variant QueryValue = Variant(42);
    int RowsAffected = 1;
    std::function<void(const TSentStatement& Statement)> OnStatement;

private:
    TSQLConnection FConnection;
};

} // namespace vorlane::test
