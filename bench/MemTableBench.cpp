/*
 * Cases 1 to 5 of the memory table: loading, sorting, filtering, aggregates and Locate, each
 * beside its peers on the same records — a QStandardItemModel (with a QSortFilterProxyModel
 * over it), SQLite in memory, and for sorting the floor: std::stable_sort over the raw values
 * with QCollatorSortKeys built once per value.
 * Every side answers the same question (the same order, the same filtered row count, the same
 * aggregate values); the row counts are reported as the "rows" counter so that they can be
 * compared in the output.
 * Text order is locale-aware and case-insensitive everywhere except in SQLite, whose NOCASE
 * collation is the nearest it has (ASCII case folding, code-point order).
 */
#include <QCollator>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <numeric>
#include <sqlite3.h>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "BenchSummary.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewVo.h"

namespace vorlane::bench {

namespace {

// The same condition is spelled three times: here, in TFilterProxy::filterAcceptsRow and in the
// SQL text of C3_Filter/SQLite. Change all three together, or the "rows" counters of case 3 no
// longer compare.
const QString FilterText = QStringLiteral("Price > 500 AND Name LIKE 'A%'");

// Naming the locale keeps the order of the floor and of TTwoKeyProxy independent of the default
// locale of the machine.
QCollator BenchCollator()
{
    QCollator Collator(QLocale(QLocale::English, QLocale::UnitedStates));
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    return Collator;
}

// ---- Case 1: loading ---------------------------------------------------------------------------------

void RegisterLoad()
{
    // Each lambda measures its own stretch with Seconds and returns it, so the setup, counters and
    // cleanup around that call stay out of the returned time.
    AddTimed(
        "C1_Load/ours",
        [](benchmark::State& State) {
            const std::vector<TBenchRecord>& Rows = Records(); // generated outside the probe
            auto Table = MakeMemTable();
            Table->CreateDataSet();
            // The probe starts after CreateDataSet, so the bytes per record leave out what the
            // empty table already holds.
            TMemoryProbe Probe;
            Probe.Start();
            const double S = Seconds([&] { LoadMemTable(*Table, Rows); });
            ReportBytesPerRecord(State, Probe, RecordCount());
            State.counters["rows"] = Table->RecordCount();
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C1_Load/QStandardItemModel",
        [](benchmark::State& State) {
            const std::vector<TBenchRecord>& Rows = Records();
            TMemoryProbe Probe;
            Probe.Start();
            // Declared outside the timed lambda so that the model is still alive when the probe is
            // read, and so that destroying it is not timed.
            std::unique_ptr<QStandardItemModel> Model;
            const double S = Seconds([&] { Model = MakeItemModel(Rows); });
            ReportBytesPerRecord(State, Probe, RecordCount());
            State.counters["rows"] = Model->rowCount();
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C1_Load/SQLite",
        [](benchmark::State& State) {
            const std::vector<TBenchRecord>& Rows = Records();
            TMemoryProbe Probe;
            Probe.Start();
            // Constructed after the probe starts but before the timing: opening the database falls
            // in the probed stretch, not in the seconds.
            TSqliteDb Db;
            const double S = Seconds([&] { Db.CreateAndFill(Rows); });
            ReportBytesPerRecord(State, Probe, RecordCount());
            State.counters["rows"] = Db.ScalarDouble("SELECT count(*) FROM t");
            return S;
        },
        HeavyIterations());
}

// ---- Case 2: sorting ---------------------------------------------------------------------------------

//! One sort of case 2, as each side spells it.
struct TSortCase
{
    const char* Name;
    QString SortOrder;
    // Also steers FloorSort, where it picks the comparator and decides whether collation keys are
    // built.
    int ProxyColumn; //!< -1: the two-key order of TTwoKeyProxy
    const char* SqliteOrder;
};

// The benchmark lambdas keep references to these elements and run after RegisterSort has returned,
// so the array must have static storage; a local one would leave them dangling.
const TSortCase SortCases[] = {
    {"C2_SortName", QStringLiteral("Name"), bcName, "SELECT ID FROM t ORDER BY Name COLLATE NOCASE"},
    {"C2_SortPrice", QStringLiteral("Price"), bcPrice, "SELECT ID FROM t ORDER BY Price"},
    {"C2_SortDayDescName", QStringLiteral("Day DESC, Name"), -1,
     "SELECT ID FROM t ORDER BY Day DESC, Name COLLATE NOCASE"},
};

//! "Day DESC, Name" for the proxy: QSortFilterProxyModel sorts by one column, so the second key
//! goes through lessThan, comparing names the way the proxy does for a locale-aware sort.
class TTwoKeyProxy : public QSortFilterProxyModel
{
public:
    TTwoKeyProxy() : FCollator(BenchCollator()) { }

protected:
    // Written for an ascending sort: the descending day is already in the comparison, so sorting
    // with Qt::DescendingOrder would turn both keys around. For days 10 May (Left) and 7 May
    // (Right) it answers true, and the later day comes first.
    bool lessThan(const QModelIndex& Left, const QModelIndex& Right) const override
    {
        const QVariant L = Left.siblingAtColumn(bcDay).data();
        const QVariant R = Right.siblingAtColumn(bcDay).data();
        // Two Null days are both invalid variants and compare equal, so such rows go on to the
        // name comparison.
        if (L != R) {
            // Descending, Null last (it is the least value).
            if (!L.isValid() || !R.isValid())
                return L.isValid();
            return R.toDate() < L.toDate();
        }
        const QVariant LN = Left.siblingAtColumn(bcName).data();
        const QVariant RN = Right.siblingAtColumn(bcName).data();
        // A Null name sorts before any other. Two Null names answer false in both directions,
        // which makes them equal, as a strict ordering requires.
        if (!LN.isValid() || !RN.isValid())
            return !LN.isValid() && RN.isValid();
        return FCollator.compare(LN.toString(), RN.toString()) < 0;
    }

private:
    QCollator FCollator;
};

//! The floor: row numbers sorted by std::stable_sort over the raw values.
std::vector<int> FloorSort(const TSortCase& Case, bool CountKeys, double& Seconds_)
{
    const std::vector<TBenchRecord>& Rows = Records();
    std::vector<int> Order(Rows.size());
    // Only row numbers are sorted; the records stay where they are. Starting from 0, 1, 2... lets
    // the stable sort leave rows with equal keys in record order.
    std::iota(Order.begin(), Order.end(), 0);
    const QCollator Collator = BenchCollator();
    std::vector<QCollatorSortKey> Keys;
    // Prices are compared as plain numbers, so for C2_SortPrice no keys are built and "floor" and
    // "floor-sort-only" time the same work.
    const bool NeedsKeys = Case.ProxyColumn != bcPrice;
    auto BuildKeys = [&] {
        if (!NeedsKeys)
            return;
        Keys.reserve(Rows.size());
        // Every row gets a key, Null names included (from an empty string), because Keys is
        // indexed by row number. Skipping the Nulls would shift every key after them.
        for (const TBenchRecord& R : Rows)
            Keys.push_back(Collator.sortKey(R.IsNull(bcName) ? QString() : R.Name));
    };
    // Reads Keys, so BuildKeys has to run first. Null names are settled before the keys are looked
    // at, which keeps a Null apart from an empty name.
    auto NameLess = [&](int A, int B) {
        const bool NA = Rows[std::size_t(A)].IsNull(bcName), NB = Rows[std::size_t(B)].IsNull(bcName);
        if (NA || NB)
            return NA && !NB;
        return Keys[std::size_t(A)].compare(Keys[std::size_t(B)]) < 0;
    };
    auto Sort = [&] {
        if (Case.ProxyColumn == bcName) {
            std::stable_sort(Order.begin(), Order.end(), NameLess);
        } else if (Case.ProxyColumn == bcPrice) {
            std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
                const TBenchRecord &RA = Rows[std::size_t(A)], &RB = Rows[std::size_t(B)];
                if (RA.IsNull(bcPrice) || RB.IsNull(bcPrice))
                    return RA.IsNull(bcPrice) && !RB.IsNull(bcPrice);
                return RA.Price < RB.Price;
            });
        } else {
            std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
                const TBenchRecord &RA = Rows[std::size_t(A)], &RB = Rows[std::size_t(B)];
                const bool NA = RA.IsNull(bcDay), NB = RB.IsNull(bcDay);
                // When just one day is Null, the row that has a day goes first: with A dated and B
                // Null, NB is true and A precedes B.
                if (NA != NB)
                    return NB; // descending: Null last
                // Two Null days skip this test and are ordered by name, as are two equal days.
                if (!NA && RA.Day != RB.Day)
                    return RA.Day > RB.Day;
                return NameLess(A, B);
            });
        }
    };
    // The result is the same either way; CountKeys only decides whether building the keys falls
    // inside the time stored in Seconds_. The row numbers and the collator are made before both
    // timings.
    if (CountKeys) {
        Seconds_ = Seconds([&] {
            BuildKeys();
            Sort();
        });
    } else {
        BuildKeys();
        Seconds_ = Seconds(Sort);
    }
    return Order;
}

void RegisterSort()
{
    for (const TSortCase& Case : SortCases) {
        const std::string Base = Case.Name;
        AddTimed(
            Base + "/ours",
            [&Case](benchmark::State& State) {
                TMemTableVo& Table = SharedMemTable();
                // The table is shared between cases and iterations, so the order is cleared first
                // and the timed call starts from the unsorted table.
                Table.SetSortOrder(QString());
                const double S = Seconds([&] { Table.SetSortOrder(Case.SortOrder); });
                State.counters["rows"] = Table.RecordCount();
                // Leaves the shared table unsorted for the cases that use it next.
                Table.SetSortOrder(QString());
                return S;
            },
            HeavyIterations());

        AddTimed(
            Base + "/QSortFilterProxyModel",
            [&Case](benchmark::State& State) {
                // A new proxy for each run, so that no row mapping from an earlier sort is reused.
                std::unique_ptr<QSortFilterProxyModel> Proxy = Case.ProxyColumn < 0
                                                                   ? std::make_unique<TTwoKeyProxy>()
                                                                   : std::make_unique<QSortFilterProxyModel>();
                // These two settings act through the base class lessThan. TTwoKeyProxy overrides
                // it and takes its case and locale rules from FCollator instead.
                Proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
                Proxy->setSortLocaleAware(true);
                Proxy->setSourceModel(&SharedItemModel());
                // For the two-key order the column merely has to be a valid one:
                // TTwoKeyProxy::lessThan fetches the day and the name itself, whichever column it
                // is called for.
                const int Column = Case.ProxyColumn < 0 ? bcDay : Case.ProxyColumn;
                const double S = Seconds([&] { Proxy->sort(Column, Qt::AscendingOrder); });
                State.counters["rows"] = Proxy->rowCount();
                return S;
            },
            HeavyIterations());

        AddTimed(
            Base + "/SQLite",
            [&Case](benchmark::State& State) {
                TSqliteDb& Db = SharedSqlite();
                qint64 Rows = 0;
                // SQLite does the sorting while the statement is stepped, so the time includes
                // walking through the result.
                const double S = Seconds([&] { Rows = Db.StepAll(Case.SqliteOrder); });
                State.counters["rows"] = double(Rows);
                return S;
            },
            HeavyIterations());

        AddTimed(
            Base + "/floor",
            [&Case](benchmark::State& State) {
                double S = 0;
                State.counters["rows"] = double(FloorSort(Case, true, S).size());
                return S;
            },
            HeavyIterations());

        // The floor without building its keys: how much of it is the collation itself.
        AddTimed(
            Base + "/floor-sort-only",
            [&Case](benchmark::State& State) {
                double S = 0;
                State.counters["rows"] = double(FloorSort(Case, false, S).size());
                return S;
            },
            HeavyIterations());
    }
}

// ---- Case 3: filtering -------------------------------------------------------------------------------

//! The filter of case 3 as filterAcceptsRow; Active off accepts every row.
class TFilterProxy : public QSortFilterProxyModel
{
public:
    // The flag has to be set before invalidateFilter, since the filtering that follows reads it in
    // filterAcceptsRow.
    void SetActive(bool Value)
    {
        FActive = Value;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int SourceRow, const QModelIndex& SourceParent) const override
    {
        if (!FActive)
            return true;
        // Strictly greater, and Null never passes, as in SQL: a price of 500 is rejected, 500.01
        // with the name "anna" is accepted. The name is fetched only for rows that pass the price.
        const QVariant Price = sourceModel()->index(SourceRow, bcPrice, SourceParent).data();
        if (!Price.isValid() || Price.toDouble() <= 500)
            return false;
        const QVariant Name = sourceModel()->index(SourceRow, bcName, SourceParent).data();
        return Name.isValid() && Name.toString().startsWith(QLatin1Char('A'), Qt::CaseInsensitive);
    }

private:
    bool FActive = false;
};

void RegisterFilter()
{
    AddTimed(
        "C3_Filter/ours",
        [](benchmark::State& State) {
            TMemTableVo& Table = SharedMemTable();
            Table.SetFiltered(false);
            // Set while filtering is off, so that the timed part begins with switching the filter
            // on.
            Table.SetFilter(FilterText);
            int Rows = 0;
            const double S = Seconds([&] {
                Table.SetFiltered(true);
                Rows = Table.RecordCount();
            });
            State.counters["rows"] = Rows;
            // Switches the filter off and empties it again, so that later cases on the shared
            // table see all records.
            Table.SetFiltered(false);
            Table.SetFilter(QString());
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C3_Filter/QSortFilterProxyModel",
        [](benchmark::State& State) {
            TFilterProxy Proxy;
            Proxy.setSourceModel(&SharedItemModel());
            int Rows = 0;
            const double S = Seconds([&] {
                Proxy.SetActive(true);
                // QSortFilterProxyModel builds its row mapping on demand; asking for the row count
                // inside the timing makes sure the rows have really been filtered.
                Rows = Proxy.rowCount();
            });
            State.counters["rows"] = Rows;
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C3_Filter/SQLite",
        [](benchmark::State& State) {
            TSqliteDb& Db = SharedSqlite();
            double Rows = 0;
            const double S = Seconds(
                [&] { Rows = Db.ScalarDouble("SELECT count(*) FROM t WHERE Price > 500 AND Name LIKE 'A%'"); });
            State.counters["rows"] = Rows;
            return S;
        },
        HeavyIterations());
}

// ---- Case 4: aggregates ------------------------------------------------------------------------------

void RegisterAggregates()
{
    AddTimed(
        "C4_Aggregates/ours",
        [](benchmark::State& State) {
            TMemTableVo& Table = SharedMemTable();
            TAggrResultArrVo Result;
            // All five functions are asked for in one call, to match the five columns of the
            // SQLite query; only the sum and the count are reported.
            const double S = Seconds([&] {
                Table.GetAggregatedValuesForRange(TBookmark(), TBookmark(), QStringLiteral("Price"), Result,
                                                  TAggrFunctionsVo{agfSumVo, agfCountVo, agfAvg, agfMin, agfMax});
            });
            // A Null result is reported as 0, which is also what sqlite3_column_double gives for a
            // NULL sum.
            State.counters["sum"] = Result.value(agfSumVo).IsNull() ? 0 : Result.value(agfSumVo).AsFloat();
            State.counters["count"] = Result.value(agfCountVo).IsNull() ? 0 : Result.value(agfCountVo).AsFloat();
            return S;
        },
        5);

    AddTimed(
        "C4_Aggregates/SQLite",
        [](benchmark::State& State) {
            sqlite3* Db = SharedSqlite().Handle();
            double Sum = 0, Count = 0;
            const double S = Seconds([&] {
                // Prepared inside the timing, so parsing and planning the query count towards the
                // SQLite time.
                sqlite3_stmt* Stmt = nullptr;
                sqlite3_prepare_v2(Db, "SELECT sum(Price), avg(Price), min(Price), max(Price), count(Price) FROM t", -1,
                                   &Stmt, nullptr);
                if (sqlite3_step(Stmt) == SQLITE_ROW) {
                    Sum = sqlite3_column_double(Stmt, 0);
                    // Column numbers start at 0 and follow the SELECT list, so 4 is count(Price),
                    // which skips Nulls. Reordering the list means changing these numbers.
                    Count = sqlite3_column_double(Stmt, 4);
                }
                sqlite3_finalize(Stmt);
            });
            State.counters["sum"] = Sum;
            State.counters["count"] = Count;
            return S;
        },
        5);
}

// ---- Case 5: Locate ------------------------------------------------------------------------------------

//! Names to look for: records spread over the second half of the table (never Null).
std::vector<QString> LocateTargets()
{
    std::vector<QString> Names;
    const std::vector<TBenchRecord>& Rows = Records();
    for (int i = 0; i < 20; ++i) {
        // Multiplying before dividing keeps the spread even when the half is no multiple of 20.
        // With 100000 records the rows are 50000, 52500 and so on up to 97500; with 100 they are
        // 50, 52, 55 up to 97.
        std::size_t Row = Rows.size() / 2 + std::size_t(i) * (Rows.size() / 2) / 20;
        while (Rows[Row].IsNull(bcName))
            ++Row;
        Names.push_back(Rows[Row].Name);
    }
    return Names;
}

void RegisterLocate()
{
    // The lambdas capture Indexed by value because they run after this loop has ended.
    for (const bool Indexed : {false, true}) {
        const std::string Base = Indexed ? "C5_LocateIndexed" : "C5_LocateScan";
        AddTimed(
            Base + "/ours",
            [Indexed](benchmark::State& State) {
                TMemTableVo& Table = SharedMemTable();
                TMTIndexesVo* Indexes = TMTIndexesVo::ForRecordsList(Table.MemTableData()->RecordsList());
                // The index is set up before the timing, so C5_LocateIndexed measures lookups and
                // not the building of the index.
                if (Indexed) {
                    TMTIndexVo* Index = Indexes->Add();
                    Index->SetFields(QStringLiteral("Name"));
                    Index->SetActive(true);
                }
                const std::vector<QString> Targets = LocateTargets();
                int Found = 0;
                const double S = Seconds([&] {
                    for (const QString& Name : Targets)
                        Found += Table.Locate(QStringLiteral("Name"), Variant(Name), TLocateOptions{}) ? 1 : 0;
                });
                // The indexes belong to the record list of the shared table. Clearing them keeps
                // one run from adding to those of the last and keeps the scan case free of them.
                Indexes->Clear();
                State.counters["found"] = Found;
                // Time per lookup, not per run: 40 ms for the 20 targets is reported as 2 ms.
                return S / double(Targets.size());
            },
            HeavyIterations());

        AddTimed(
            Base + "/SQLite",
            [Indexed](benchmark::State& State) {
                TSqliteDb& Db = SharedSqlite();
                // Created before the statement is prepared, so the query is planned with the index
                // in place. The index takes the collation of the Name column, which the "=" in the
                // query uses too.
                if (Indexed)
                    Db.Exec("CREATE INDEX ixName ON t (Name)");
                const std::vector<QString> Targets = LocateTargets();
                sqlite3_stmt* Stmt = nullptr;
                // Prepared once outside the timing; the loop only binds, steps and resets. LIMIT 1
                // ends each search at the first match.
                sqlite3_prepare_v2(Db.Handle(), "SELECT ID FROM t WHERE Name = ? LIMIT 1", -1, &Stmt, nullptr);
                int Found = 0;
                const double S = Seconds([&] {
                    for (const QString& Name : Targets) {
                        const QByteArray Utf8 = Name.toUtf8();
                        // SQLITE_TRANSIENT makes SQLite copy the text, as Utf8 is gone at the end
                        // of each turn of the loop.
                        sqlite3_bind_text(Stmt, 1, Utf8.constData(), int(Utf8.size()), SQLITE_TRANSIENT);
                        Found += sqlite3_step(Stmt) == SQLITE_ROW ? 1 : 0;
                        // A statement that has been stepped must be reset before a new value can
                        // be bound; without this the next sqlite3_bind_text would fail.
                        sqlite3_reset(Stmt);
                    }
                });
                sqlite3_finalize(Stmt);
                // The database is shared: an index left behind would speed up the scan case and
                // make the next CREATE INDEX fail.
                if (Indexed)
                    Db.Exec("DROP INDEX ixName");
                State.counters["found"] = Found;
                return S / double(Targets.size());
            },
            HeavyIterations());
    }
}

} // namespace

// Only registers the cases. The records and the shared table, model and database are first asked
// for inside the lambdas, when a case runs.
void RegisterMemTableCases()
{
    RegisterLoad();
    RegisterSort();
    RegisterFilter();
    RegisterAggregates();
    RegisterLocate();
}

} // namespace vorlane::bench
