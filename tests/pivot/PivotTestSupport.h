#pragma once
// Helpers for the pivot tests: a source table built from a column list and rows, a data source
// over it, the rows of an internal table as texts, the cells of both aggregate tables keyed by
// the pair of key prefixes they belong to, and a consumer that records what it is told.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "pivot/PivotGridsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::test {

struct TColumnVo
{
    QString Name;
    TFieldType Type;
    int Size = 0;
};

//! An open memory table with Columns and Rows.
inline std::unique_ptr<TMemTableVo> MakeTable(const std::vector<TColumnVo>& Columns,
                                              const std::vector<QList<Variant>>& Rows)
{
    auto Table = std::make_unique<TMemTableVo>();
    for (const TColumnVo& C : Columns)
        Table->FieldDefs()->Add(C.Name, C.Type, C.Size);
    Table->CreateDataSet();
    for (const QList<Variant>& Row : Rows)
        Table->AppendRecord(Row);
    Table->First();
    return Table;
}

//! A data source over Table with all its fields, Rows × Cols, and the value fields (field,
//! function) given.
inline std::unique_ptr<TPivotDataSourceVo> MakePivot(TDataSet* Table, const QStringList& Rows, const QStringList& Cols,
                                                     const std::vector<std::pair<QString, TPivotValueTypeVo>>& Values)
{
    auto Pivot = std::make_unique<TPivotDataSourceVo>();
    Pivot->SetDataSet(Table);
    Pivot->PivotFields()->AddAllPivotFields(true);
    Pivot->PivotDataStructBeginUpdate();
    Pivot->RowFields()->SetStringList(Rows);
    Pivot->ColumnFields()->SetStringList(Cols);
    for (const auto& [Field, Function] : Values) {
        TPivotFieldValueInfoVo* Info = Pivot->ValueFieldDefs()->Add();
        Info->SetPivotFieldName(Field);
        Info->SetSumFunction(Function);
    }
    Pivot->PivotDataStructEndUpdate();
    return Pivot;
}

inline QString CellText(const Variant& V)
{
    if (V.IsNullOrEmpty())
        return QStringLiteral("-");
    return VarToStr(V);
}

//! Each record of Table as its values' texts joined by "|" (Null as "-").
inline QStringList TableRows(TMemTableVo* Table)
{
    QStringList Rows;
    const TRecordsListVo* List = Table->MemTableData()->RecordsList();
    for (int r = 0; r < List->Count(); ++r) {
        QStringList Cells;
        for (const Variant& V : List->Rec(r)->Data())
            Cells.append(CellText(V));
        Rows.append(Cells.join(QLatin1Char('|')));
    }
    return Rows;
}

inline QStringList FieldNames(TMemTableVo* Table)
{
    QStringList Names;
    for (const TField* F : *Table->Fields())
        Names.append(F->FieldName());
    return Names;
}

//! "rowkeys / colkeys" (keys joined by ",", a total prefix shorter) → the values of the cell.
using TCellsVo = QMap<QString, QList<Variant>>;

inline QString CellKey(const QStringList& RowKeys, const QStringList& ColKeys)
{
    return RowKeys.join(QLatin1Char(',')) + QStringLiteral(" / ") + ColKeys.join(QLatin1Char(','));
}

//! Every cell of the last build, read through "%RowRecType" and "%ColRecType"; the grand-total
//! row's placeholder lines of the result table are skipped, its last line is the grand total.
inline TCellsVo Cells(TPivotDataSourceVo* Pivot)
{
    const int R = Pivot->ActualRowFields()->Count();
    const int C = Pivot->ActualColFields()->Count();
    const int V = Pivot->ActualValueFields()->Count();
    TCellsVo Result;
    auto Read = [&](TMemTableVo* Table, int RowStart, int ColStart, int Skip) {
        const TRecordsListVo* List = Table->MemTableData()->RecordsList();
        const int RowLevel = Table->FieldByName(PivotNames::RowRecType)->FieldNo() - 1;
        const int ColLevel = Table->FieldByName(PivotNames::ColRecType)->FieldNo() - 1;
        for (int r = 0; r < List->Count() - Skip; ++r) {
            const TRecDataValues& D = List->Rec(r)->Data();
            QStringList RowKeys, ColKeys;
            for (int i = 0; i < R - D[std::size_t(RowLevel)].AsInteger(); ++i)
                RowKeys.append(CellText(D[std::size_t(RowStart + i)]));
            for (int i = 0; i < C - D[std::size_t(ColLevel)].AsInteger(); ++i)
                ColKeys.append(CellText(D[std::size_t(ColStart + i)]));
            const QString Key = CellKey(RowKeys, ColKeys);
            EXPECT_FALSE(Result.contains(Key)) << "cell twice: " << Key.toStdString();
            Result.insert(Key, QList<Variant>(D.begin() + R + C, D.begin() + R + C + V));
        }
    };
    const int Placeholders = Pivot->ColsTable()->RecordCount();
    Read(Pivot->ResultAggrTable(), 0, R, Placeholders);
    if (Placeholders > 0) {
        const TRecDataValues& D = Pivot->ResultAggrTable()
                                      ->MemTableData()
                                      ->RecordsList()
                                      ->Rec(Pivot->ResultAggrTable()->RecordCount() - 1)
                                      ->Data();
        Result.insert(CellKey({}, {}), QList<Variant>(D.begin() + R + C, D.begin() + R + C + V));
    }
    Read(Pivot->TransResultAggrTable(), C, 0, 0);
    return Result;
}

//! Records the notifications it receives; can answer "cancel" from a given progress call on.
class TRecordingConsumerVo : public IPivotDataSourceNotificationVo
{
public:
    QStringList Events;
    //! Answer True from this progress call on (1-based); 0 never.
    int CancelAtCall = 0;
    int ProgressCalls = 0;
    std::function<bool(TPivotDataSourceVo*)> OnProgress;

    bool PivotProgress(TPivotDataSourceVo* Sender, qint64, int Percent) override
    {
        Events.append(QStringLiteral("Progress %1").arg(Percent));
        ++ProgressCalls;
        if (OnProgress)
            return OnProgress(Sender);
        return CancelAtCall > 0 && ProgressCalls >= CancelAtCall;
    }
    void PivotStructChanged(TPivotDataSourceVo*) override { Events.append(QStringLiteral("StructChanged")); }
    void PivotDefinitionChanged(TPivotDataSourceVo*) override { Events.append(QStringLiteral("DefinitionChanged")); }
    void PivotDataChanged(TPivotDataSourceVo*) override { Events.append(QStringLiteral("DataChanged")); }
    void PivotDataStartChanging(TPivotDataSourceVo*) override { Events.append(QStringLiteral("StartChanging")); }
    void PivotDataCleared(TPivotDataSourceVo*) override { Events.append(QStringLiteral("Cleared")); }
    void PivotDataFinishChanging(TPivotDataSourceVo*) override { Events.append(QStringLiteral("FinishChanging")); }

    //! The events without the progress calls.
    QStringList Milestones() const
    {
        QStringList Result;
        for (const QString& E : Events)
            if (!E.startsWith(QStringLiteral("Progress")))
                Result.append(E);
        return Result;
    }
};

} // namespace vorlane::test
