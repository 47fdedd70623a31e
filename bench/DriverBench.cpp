/*
 * Case 8: fetching 100 000 rows from an SQLite file into a memory table through the data
 * driver, beside a bare QSqlQuery loop over the same file that reads every value of every row.
 * The file is written once with the first 100 000 generated records (fewer in a quick run).
 */
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"

namespace vorlane::bench {

namespace {

constexpr int FetchRows = 100'000;

//! The declared type of Code in the file: VORLANE_BENCH_CODE_TYPE, else BIGINT (Qt's SQLite
//! driver reports a column declared INTEGER as a 32-bit integer).
const char* CodeType()
{
    static const QByteArray Type = qEnvironmentVariableIsSet("VORLANE_BENCH_CODE_TYPE")
                                       ? qgetenv("VORLANE_BENCH_CODE_TYPE")
                                       : QByteArray("BIGINT");
    return Type.constData();
}

//! The SQLite file of the case, written on first use.
QString DatabaseFile()
{
    static QTemporaryDir Dir;
    static const QString File = [] {
        const QString Name = Dir.filePath(QStringLiteral("fetch.sqlite"));
        const std::vector<TBenchRecord>& All = Records();
        const std::vector<TBenchRecord> Rows(All.begin(), All.begin() + std::min<std::size_t>(All.size(), FetchRows));
        TSqliteDb Db(Name);
        Db.CreateAndFill(Rows, CodeType());
        return Name;
    }();
    return File;
}

} // namespace

void RegisterDriverCases()
{
    AddTimed(
        "C8_DriverFetch/ours",
        [](benchmark::State& State) {
            const QString File = DatabaseFile();
            TADODataDriverVo Driver;
            Driver.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + File);
            Driver.SetSelectSQL(QStringLiteral("SELECT * FROM t"));
            TMemTableVo Table;
            Table.SetDataDriver(&Driver);
            Table.SetFetchAllOnOpen(true);
            const double S = Seconds([&] { Table.Open(); });
            State.counters["rows"] = Table.RecordCount();
            Table.Close();
            Table.SetDataDriver(nullptr);
            return S;
        },
        3);

    AddTimed(
        "C8_DriverFetch/QSqlQuery",
        [](benchmark::State& State) {
            const QString File = DatabaseFile();
            const QString ConnectionName = QStringLiteral("bench-peer");
            double S = 0;
            std::size_t Rows = 0;
            {
                QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ConnectionName);
                Db.setDatabaseName(File);
                Db.open();
                QSqlQuery Query(Db);
                Query.setForwardOnly(true);
                std::vector<QVariant> Values;
                S = Seconds([&] {
                    Query.exec(QStringLiteral("SELECT * FROM t"));
                    while (Query.next()) {
                        for (int Column = 0; Column < bcColumnCount; ++Column)
                            Values.push_back(Query.value(Column));
                    }
                });
                Rows = Values.size() / bcColumnCount;
            }
            QSqlDatabase::removeDatabase(ConnectionName);
            State.counters["rows"] = double(Rows);
            return S;
        },
        3);
}

} // namespace vorlane::bench
