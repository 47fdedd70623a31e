/*
 * Cases 20 to 22 of the pivot data source, on the shared records: Region (50 texts from Code),
 * SaleDate (Day), Product (12 texts from ID) and Amount (Price, Null where Price is).
 * The pivot is Region × SaleDate.Month down, Product across, with a Sum and an Avg of Amount,
 * subtotals and grand totals included; SQLite in memory computes the same cells with one
 * GROUP BY per pair of key prefixes (3 × 2 queries, times summed).
 *  - C20_Pivot: the whole pivot from the memory table (LoadAndBuildPivotData);
 *  - C21_PivotBuild: the second stage only (BuildPivotData), the source table made before;
 *  - C22_PivotFilter: re-aggregating after a key filter change (one region hidden) beside a
 *    full BuildPivotData ("full build") of the same definition.
 * Counters: "cells" (aggregate lines made), and for C21 "peak_vs_source", the peak resident
 * growth during the build over the source table's own heap size.
 */
#include <sqlite3.h>
#include <stdexcept>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "BenchSummary.h"
#include "memtable/MemTableVo.h"
#include "pivot/PivotGridsVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Variant.h"
#include "platform/db/FieldDefs.h"

namespace vorlane::bench {

namespace {

QString RegionOf(const TBenchRecord& R)
{
    return QStringLiteral("Region %1").arg(R.Code % 50, 2, 10, QLatin1Char('0'));
}

QString ProductOf(const TBenchRecord& R)
{
    return QStringLiteral("P%1").arg(R.Id % 12, 2, 10, QLatin1Char('0'));
}

std::unique_ptr<TMemTableVo> MakeSalesTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Region"), ftWideString, 12);
    Table->FieldDefs()->Add(QStringLiteral("SaleDate"), ftDate);
    Table->FieldDefs()->Add(QStringLiteral("Product"), ftWideString, 4);
    Table->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    Table->CreateDataSet();
    Table->DisableControls();
    for (const TBenchRecord& R : Records())
        Table->AppendRecord({Variant(RegionOf(R)), Variant::FromDateTime(R.Day), Variant(ProductOf(R)),
                             R.IsNull(bcPrice) ? Variant::Null() : Variant(R.Price)});
    Table->EnableControls();
    return Table;
}

TMemTableVo& SalesTable()
{
    static std::unique_ptr<TMemTableVo> Table = MakeSalesTable();
    return *Table;
}

std::unique_ptr<TPivotDataSourceVo> MakePivot()
{
    auto Pivot = std::make_unique<TPivotDataSourceVo>();
    Pivot->SetDataSet(&SalesTable());
    Pivot->PivotFields()->AddAllPivotFields(true);
    Pivot->PivotDataStructBeginUpdate();
    Pivot->RowFields()->SetStringList({QStringLiteral("Region"), QStringLiteral("SaleDate.Month")});
    Pivot->ColumnFields()->SetStringList({QStringLiteral("Product")});
    for (TPivotValueTypeVo Function : {svtSumVo, svtAvgVo}) {
        TPivotFieldValueInfoVo* Info = Pivot->ValueFieldDefs()->Add();
        Info->SetPivotFieldName(QStringLiteral("Amount"));
        Info->SetSumFunction(Function);
    }
    Pivot->PivotDataStructEndUpdate();
    return Pivot;
}

double Cells(TPivotDataSourceVo& Pivot)
{
    return Pivot.ResultAggrTable()->RecordCount() + Pivot.TransResultAggrTable()->RecordCount();
}

TSqliteDb& SalesSqlite()
{
    static std::unique_ptr<TSqliteDb> Db = [] {
        auto D = std::make_unique<TSqliteDb>();
        D->Exec("CREATE TABLE s (Region TEXT, SaleDate TEXT, Product TEXT, Amount REAL)");
        D->Exec("BEGIN");
        sqlite3_stmt* Insert = nullptr;
        sqlite3_prepare_v2(D->Handle(), "INSERT INTO s VALUES (?, ?, ?, ?)", -1, &Insert, nullptr);
        for (const TBenchRecord& R : Records()) {
            const QByteArray Region = RegionOf(R).toUtf8();
            const QByteArray Day = R.Date().toString(Qt::ISODate).toUtf8();
            const QByteArray Product = ProductOf(R).toUtf8();
            sqlite3_bind_text(Insert, 1, Region.constData(), int(Region.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(Insert, 2, Day.constData(), int(Day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(Insert, 3, Product.constData(), int(Product.size()), SQLITE_TRANSIENT);
            if (R.IsNull(bcPrice))
                sqlite3_bind_null(Insert, 4);
            else
                sqlite3_bind_double(Insert, 4, R.Price);
            if (sqlite3_step(Insert) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(D->Handle()));
            sqlite3_reset(Insert);
        }
        sqlite3_finalize(Insert);
        D->Exec("COMMIT");
        return D;
    }();
    return *Db;
}

//! The same cells in SQLite: every pair of (row prefix, column prefix), the month cut from the
//! date by the query. Answers the seconds and stores the number of groups in Groups.
double SqliteCells(double& Groups)
{
    TSqliteDb& Db = SalesSqlite();
    const char* const RowPrefixes[] = {"", "Region", "Region, substr(SaleDate, 1, 7)"};
    const char* const ColPrefixes[] = {"", "Product"};
    Groups = 0;
    return Seconds([&] {
        for (const char* Rows : RowPrefixes)
            for (const char* Cols : ColPrefixes) {
                QString Keys = QString::fromLatin1(Rows);
                if (*Cols)
                    Keys += (Keys.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(Cols);
                const QString Sql = QStringLiteral("SELECT SUM(Amount), AVG(Amount) FROM s")
                                    + (Keys.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + Keys);
                Groups += double(Db.StepAll(Sql.toUtf8().constData()));
            }
    });
}

void AddSqlitePeer(const std::string& Case)
{
    AddTimed(
        Case + "/SQLite",
        [](benchmark::State& State) {
            SalesSqlite();
            double Groups = 0;
            const double S = SqliteCells(Groups);
            State.counters["cells"] = Groups;
            return S;
        },
        HeavyIterations());
}

} // namespace

void RegisterPivotCases()
{
    static bool Registered = false;
    if (Registered)
        return;
    Registered = true;

    AddTimed(
        "C20_Pivot/ours",
        [](benchmark::State& State) {
            SalesTable();
            auto Pivot = MakePivot();
            const double S = Seconds([&] { Pivot->LoadAndBuildPivotData(); });
            State.counters["cells"] = Cells(*Pivot);
            return S;
        },
        HeavyIterations());
    AddSqlitePeer("C20_Pivot");

    AddTimed(
        "C21_PivotBuild/ours",
        [](benchmark::State& State) {
            SalesTable();
            auto Pivot = MakePivot();
            TMemoryProbe Source;
            Source.Start();
            Pivot->CreateAndFillSourceTable();
            const double SourceBytes = Source.RetainedBytes();
            TMemoryProbe Build;
            Build.Start();
            const double S = Seconds([&] { Pivot->BuildPivotData(); });
            State.counters["cells"] = Cells(*Pivot);
            State.counters["peak_vs_source"] = Build.PeakGrowthBytes() / std::max(1.0, SourceBytes);
            ReportBytesPerRecord(State, Build, RecordCount());
            return S;
        },
        HeavyIterations());
    AddSqlitePeer("C21_PivotBuild");

    AddTimed(
        "C22_PivotFilter/ours",
        [](benchmark::State& State) {
            SalesTable();
            auto Pivot = MakePivot();
            Pivot->LoadAndBuildPivotData();
            Pivot->PivotFields()
                ->FindFieldByName(QStringLiteral("Region"))
                ->KeyValueStates()
                ->Items(0)
                ->SetVisible(false);
            const double S = Seconds([&] { Pivot->SetDataFilter(); });
            State.counters["cells"] = Cells(*Pivot);
            return S;
        },
        HeavyIterations());
    AddTimed(
        "C22_PivotFilter/full build",
        [](benchmark::State& State) {
            SalesTable();
            auto Pivot = MakePivot();
            Pivot->LoadAndBuildPivotData();
            Pivot->PivotFields()
                ->FindFieldByName(QStringLiteral("Region"))
                ->KeyValueStates()
                ->Items(0)
                ->SetVisible(false);
            const double S = Seconds([&] { Pivot->BuildPivotData(); });
            State.counters["cells"] = Cells(*Pivot);
            return S;
        },
        HeavyIterations());
}

} // namespace vorlane::bench
