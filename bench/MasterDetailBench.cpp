/*
 * Case 5, master–detail: a master of one record per hundred generated ones (10 000 at a million)
 * and a detail holding every generated record with a MasterID column, each master's details
 * spread over the whole detail (record i belongs to master i % masters + 1). The master is
 * scrolled from First to Eof; at every master record the detail follows and all of its records
 * are read (the sum of their prices and their count).
 * Ours: two memory tables linked by MasterSource/MasterFields/DetailFields (the detail finds its
 * records through an index on MasterID, built before the timing). The peer: SQLite in memory
 * with an index on the detail's MasterID, stepping the masters and, per master, a prepared
 * "SELECT Price FROM d WHERE MasterID = ?".
 * Both sides report the time per master record and must visit the same details with the same
 * sum of prices.
 */
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Variant.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane::bench {

namespace {

constexpr int DetailsPerMaster = 100;

int MasterCount()
{
    return std::max(1, RecordCount() / DetailsPerMaster);
}

int MasterIdOf(std::size_t DetailRow)
{
    return int(DetailRow % std::size_t(MasterCount())) + 1;
}

//! What a scroll visited: the detail records and the sum of their prices in cents.
struct TScrollResult
{
    qint64 Details = 0;
    qint64 PriceCents = 0;
};

//! The expected result: every detail record once.
TScrollResult ExpectedScroll()
{
    TScrollResult R;
    for (const TBenchRecord& Rec : Records()) {
        ++R.Details;
        if (!Rec.IsNull(bcPrice))
            R.PriceCents += std::llround(Rec.Price * 100);
    }
    return R;
}

void CheckScroll(const char* Side, const TScrollResult& Got)
{
    const TScrollResult Want = ExpectedScroll();
    if (Got.Details != Want.Details || Got.PriceCents != Want.PriceCents)
        throw std::runtime_error(std::string(Side) + ": visited " + std::to_string(Got.Details) + " details, "
                                 + std::to_string(Got.PriceCents) + " cents; expected " + std::to_string(Want.Details)
                                 + ", " + std::to_string(Want.PriceCents));
}

// ---- Ours ------------------------------------------------------------------------------------------

//! The two linked tables, open, the master on its first record.
struct TMemMasterDetail
{
    std::unique_ptr<TMemTableVo> Master;
    std::unique_ptr<TDataSource> Source;
    std::unique_ptr<TMemTableVo> Detail;
};

std::unique_ptr<TMemTableVo> MakeMasterTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 40);
    Table->CreateDataSet();
    const std::vector<TBenchRecord>& Rows = Records();
    Table->DisableControls();
    for (int i = 0; i < MasterCount(); ++i) {
        const TBenchRecord& R = Rows[std::size_t(i) % Rows.size()];
        Table->AppendRecord({Variant(i + 1), R.IsNull(bcName) ? Variant::Null() : Variant(R.Name)});
    }
    Table->EnableControls();
    return Table;
}

std::unique_ptr<TMemTableVo> MakeDetailTable()
{
    auto Table = MakeMemTable();
    Table->FieldDefs()->Add(QStringLiteral("MasterID"), ftInteger);
    Table->CreateDataSet();
    const std::vector<TBenchRecord>& Rows = Records();
    Table->DisableControls();
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        QList<Variant> Values = RecordValues(Rows[i]);
        Values.append(Variant(MasterIdOf(i)));
        Table->AppendRecord(Values);
    }
    Table->EnableControls();
    return Table;
}

TMemMasterDetail MakeMemMasterDetail()
{
    TMemMasterDetail MD;
    MD.Master = MakeMasterTable();
    MD.Source = std::make_unique<TDataSource>();
    MD.Source->SetDataSet(MD.Master.get());
    MD.Detail = MakeDetailTable();
    MD.Detail->SetDetailFields(QStringLiteral("MasterID"));
    MD.Detail->SetMasterFields(QStringLiteral("ID"));
    MD.Detail->SetMasterSource(MD.Source.get());
    MD.Master->First();
    return MD;
}

void RegisterOurs()
{
    AddTimed(
        "C5_MasterDetail/ours",
        [](benchmark::State& State) {
            TMemMasterDetail MD = MakeMemMasterDetail();
            TMemTableVo& Master = *MD.Master;
            TMemTableVo& Detail = *MD.Detail;
            TField* Price = Detail.FieldByName(QStringLiteral("Price"));
            TScrollResult Got;
            int Masters = 0;
            const double S = Seconds([&] {
                for (Master.First(); !Master.Eof(); Master.Next()) {
                    ++Masters;
                    for (Detail.First(); !Detail.Eof(); Detail.Next()) {
                        ++Got.Details;
                        if (!Price->IsNull())
                            Got.PriceCents += std::llround(Price->AsFloat() * 100);
                    }
                }
            });
            CheckScroll("ours", Got);
            State.counters["masters"] = Masters;
            State.counters["details"] = double(Got.Details);
            MD.Detail->SetMasterSource(nullptr);
            return S / std::max(1, Masters);
        },
        HeavyIterations());
}

// ---- SQLite ----------------------------------------------------------------------------------------

//! Master m (ID, Name) and detail t (the bench columns and MasterID, indexed).
std::unique_ptr<TSqliteDb> MakeSqliteMasterDetail()
{
    auto Db = std::make_unique<TSqliteDb>();
    Db->CreateAndFill(Records());
    const std::string Masters = std::to_string(MasterCount());
    Db->Exec("ALTER TABLE t ADD COLUMN MasterID INTEGER");
    Db->Exec(("UPDATE t SET MasterID = (ID - 1) % " + Masters + " + 1").c_str());
    Db->Exec("CREATE INDEX ixMaster ON t (MasterID)");
    Db->Exec("CREATE TABLE m (ID INTEGER PRIMARY KEY, Name TEXT)");
    // The same masters as ours: ID i + 1 and the name of generated record i.
    Db->Exec(("INSERT INTO m SELECT ID, Name FROM t WHERE ID <= " + Masters).c_str());
    return Db;
}

sqlite3_stmt* Prepare(sqlite3* Db, const char* Sql)
{
    sqlite3_stmt* Stmt = nullptr;
    if (sqlite3_prepare_v2(Db, Sql, -1, &Stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Db));
    return Stmt;
}

void RegisterSqlite()
{
    AddTimed(
        "C5_MasterDetail/SQLite",
        [](benchmark::State& State) {
            if (std::size_t(MasterCount()) > Records().size())
                throw std::runtime_error("fewer records than masters");
            std::unique_ptr<TSqliteDb> Db = MakeSqliteMasterDetail();
            sqlite3_stmt* Masters = Prepare(Db->Handle(), "SELECT ID FROM m");
            sqlite3_stmt* Details = Prepare(Db->Handle(), "SELECT Price FROM t WHERE MasterID = ?");
            TScrollResult Got;
            int MasterRows = 0;
            const double S = Seconds([&] {
                while (sqlite3_step(Masters) == SQLITE_ROW) {
                    ++MasterRows;
                    sqlite3_bind_int64(Details, 1, sqlite3_column_int64(Masters, 0));
                    while (sqlite3_step(Details) == SQLITE_ROW) {
                        ++Got.Details;
                        if (sqlite3_column_type(Details, 0) != SQLITE_NULL)
                            Got.PriceCents += std::llround(sqlite3_column_double(Details, 0) * 100);
                    }
                    sqlite3_reset(Details);
                }
            });
            sqlite3_finalize(Details);
            sqlite3_finalize(Masters);
            CheckScroll("SQLite", Got);
            State.counters["masters"] = MasterRows;
            State.counters["details"] = double(Got.Details);
            return S / std::max(1, MasterRows);
        },
        HeavyIterations());
}

} // namespace

void RegisterMasterDetailCases()
{
    RegisterOurs();
    RegisterSqlite();
}

} // namespace vorlane::bench
