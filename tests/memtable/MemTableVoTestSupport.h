#pragma once
// Helpers for the memory table tests: a table of people (Id integer, Name wide string, Amount
// float), a recorder of view events, a data link that shows its record window, and a small data
// driver that serves rows from a vector, one fetch at a time.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::test {

//! A closed table with the people columns.
inline std::unique_ptr<TMemTableVo> MakePeopleTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 20);
    Table->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    return Table;
}

//! An open table with Count people: Id i, Name "P<i>", Amount i * 10 (i = 1..Count).
inline std::unique_ptr<TMemTableVo> MakePeople(int Count)
{
    auto Table = MakePeopleTable();
    Table->CreateDataSet();
    for (int i = 1; i <= Count; ++i)
        Table->AppendRecord({Variant(i), Variant(QStringLiteral("P%1").arg(i)), Variant(i * 10.0)});
    Table->First();
    return Table;
}

//! The values of one field over all rows, read through instant reads (the cursor stays).
inline QList<Variant> Column(TCustomMemTableVo* Table, const QString& FieldName)
{
    QList<Variant> Values;
    TField* Field = Table->FieldByName(FieldName);
    for (int Row = 0; Row < Table->RecordCount(); ++Row) {
        Table->InstantReadEnter(Row);
        Values.append(Field->Value());
        Table->InstantReadLeave();
    }
    return Values;
}

inline QList<int> Ids(TCustomMemTableVo* Table)
{
    QList<int> Result;
    for (const Variant& V : Column(Table, QStringLiteral("Id")))
        Result.append(V.IsNull() ? 0 : V.AsInteger());
    return Result;
}

//! Records the view events it receives as "inserted 2", "moved 3<1", "changed all".
class TEventRecorder : public IMTEventReceiverVo
{
public:
    QStringList Events;

    void MTViewDataEvent(int RowNum, TMTViewEventTypeVo Event, int OldRowNum) override
    {
        static const char* const Names[] = {"inserted", "changed", "deleted", "moved", "view"};
        QString Text = QString::fromLatin1(Names[Event]);
        if (Event == mtViewDataChangedVo)
            Text += RowNum < 0 ? QStringLiteral(" all") : QStringLiteral(" %1").arg(RowNum);
        else if (Event == mtRowMovedVo)
            Text += QStringLiteral(" %1<%2").arg(RowNum).arg(OldRowNum);
        else
            Text += QStringLiteral(" %1").arg(RowNum);
        Events << Text;
    }
    QStringList Take()
    {
        QStringList Taken = Events;
        Events.clear();
        return Taken;
    }
};

//! A component that receives view events (freed receivers must drop out by themselves).
class TComponentRecorder : public TComponent, public TEventRecorder
{
public:
    using TComponent::TComponent;
};

//! A data link that reads the Id values of its record window.
class TWindowLink : public TDataLink
{
public:
    QList<int> WindowIds()
    {
        QList<int> Result;
        const int Saved = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            Result.append(DataSet()->FieldByName(QStringLiteral("Id"))->AsInteger());
        }
        SetActiveRecord(Saved);
        return Result;
    }
};

//! A data driver that serves Rows (Id, Name) one fetch at a time and logs what it is asked.
class TTestDriver : public TComponent, public IMemTableDataDriverVo
{
public:
    struct TRow
    {
        int Id;
        QString Name;
    };

    explicit TTestDriver(int Count, QObject* Owner = nullptr) : TComponent(Owner)
    {
        for (int i = 1; i <= Count; ++i)
            Rows.push_back({i, QStringLiteral("R%1").arg(i)});
    }
    ~TTestDriver() override
    {
        if (FConsumer)
            FConsumer->ResetDataDriver();
    }

    std::vector<TRow> Rows;
    int Position = 0;
    bool Exhausted = true;
    int ReadCalls = 0;
    int ApplyCalls = 0;
    int Written = 0;
    //! When set, ApplyUpdates raises it (as a database error).
    QString FailApplyWith;
    //! Builds a structure without columns.
    bool BuildNothing = false;
    QStringList Log;

    TComponent* DriverComponent() override { return this; }
    IDataDriverConsumerVo* DataDriverConsumer() const override { return FConsumer; }
    void SetDataDriverConsumer(IDataDriverConsumerVo* Consumer) override { FConsumer = Consumer; }

    void BuildDataStruct(TMTDataStructVo* DataStruct) override
    {
        // Building a structure starts a new table, as building from a reader's fields does.
        if (TMemTableDataVo* Data = DataStruct->MemTableData())
            Data->DestroyTable();
        DataStruct->BeginUpdate();
        DataStruct->Clear();
        if (!BuildNothing) {
            DataStruct->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
            DataStruct->BuildDataFieldForDef(QStringLiteral("Name"), ftWideString, 0, 20);
        }
        DataStruct->EndUpdate(true);
        Log << QStringLiteral("build");
    }
    TDataSet* GetDataReader() override
    {
        if (Exhausted) {
            Exhausted = false;
            Position = 0;
        }
        Log << QStringLiteral("reader");
        return nullptr;
    }
    int ReadData(TMemTableDataVo* MemTableData, int Count) override
    {
        ++ReadCalls;
        int Read = 0;
        TRecordsListVo* List = MemTableData->RecordsList();
        while (!Exhausted && (Count < 0 || Read < Count)) {
            if (Position >= int(Rows.size())) {
                Exhausted = true;
                break;
            }
            TMemoryRecordVo* Rec = List->NewRecord();
            Rec->SetDataValue(0, dvvValueVo, Variant(Rows[std::size_t(Position)].Id));
            Rec->SetDataValue(1, dvvValueVo, Variant(Rows[std::size_t(Position)].Name));
            List->FetchRecord(Rec);
            ++Position;
            ++Read;
        }
        if (Position >= int(Rows.size()))
            Exhausted = true;
        return Read;
    }
    bool ProviderEOF() const override { return Exhausted; }
    void ConsumerClosed(TDataSet*) override
    {
        Exhausted = true;
        Log << QStringLiteral("closed");
    }
    int ApplyUpdates(TMemTableDataVo* MemTableData) override
    {
        ++ApplyCalls;
        if (!FailApplyWith.isEmpty())
            throw EDatabaseError(FailApplyWith);
        int Count = 0;
        for (TMemoryRecordVo* Rec : MemTableData->RecordsList()->DeltaList())
            if (Rec)
                ++Count;
        Written += Count;
        return Count;
    }
    void RefreshRecord(TMemoryRecordVo* MemRecord) override
    {
        MemRecord->SetDataValue(1, dvvValueVo, Variant(QStringLiteral("refreshed")));
    }
    void SetReaderParamsFromCursor(TDataSet*) override { }
    bool RefreshReaderParamsFromCursor(TDataSet*) override { return false; }
    QString KeyFields() const override { return QStringLiteral("Id"); }

private:
    IDataDriverConsumerVo* FConsumer = nullptr;
};

} // namespace vorlane::test
