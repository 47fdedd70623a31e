/*
 * Case 6: saving every record to a file and loading it back, in the binary and the text form
 * of the memory table, beside two peers:
 *  - SQLite: the in-memory database copied to a file with the online backup (sqlite3_backup_*)
 *    and copied back from the file into a new in-memory database;
 *  - floor: the same values written with QDataStream to a file and read back into raw records
 *    (nothing but the values and their Null marks).
 * The binary and text cases time the same peers, so each ratio compares with a peer of the same
 * run. A load is timed until the data can be used (ours: the table is open) and must end with
 * the generated record count and checksum. The "MB" counter is the size of the file.
 */
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "memtable/MemTableVo.h"

namespace vorlane::bench {

namespace {

QTemporaryDir& WorkDir()
{
    static QTemporaryDir Dir;
    return Dir;
}

QString PathOf(const char* Name)
{
    return WorkDir().filePath(QString::fromLatin1(Name));
}

double FileMegabytes(const QString& Path)
{
    return double(QFile(Path).size()) / 1e6;
}

// ---- Ours ------------------------------------------------------------------------------------------

QString OursFile(TDfmStreamFormatVo Format)
{
    return PathOf(Format == dfmTextVo ? "ours.txt" : "ours.bin");
}

void SaveOurs(TDfmStreamFormatVo Format)
{
    SharedMemTable().SaveToFile(OursFile(Format), Format);
}

void RegisterOurs(const std::string& Suffix, TDfmStreamFormatVo Format)
{
    AddTimed(
        "C6_Save" + Suffix + "/ours",
        [Format](benchmark::State& State) {
            TMemTableVo& Table = SharedMemTable(); // built outside the timing
            const double S = Seconds([&] { Table.SaveToFile(OursFile(Format), Format); });
            State.counters["MB"] = FileMegabytes(OursFile(Format));
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C6_Load" + Suffix + "/ours",
        [Format](benchmark::State& State) {
            if (!QFile::exists(OursFile(Format)))
                SaveOurs(Format);
            TMemTableVo Table;
            const double S = Seconds([&] {
                Table.LoadFromFile(OursFile(Format));
                Table.Open();
            });
            CheckChecksum("ours", MemTableChecksum(Table));
            State.counters["rows"] = Table.RecordCount();
            State.counters["MB"] = FileMegabytes(OursFile(Format));
            return S;
        },
        HeavyIterations());
}

// ---- SQLite ----------------------------------------------------------------------------------------

QString SqliteFile()
{
    return PathOf("sqlite.db");
}

//! Copies the main database of From into To with one backup step.
void Backup(sqlite3* From, sqlite3* To)
{
    sqlite3_backup* Backup = sqlite3_backup_init(To, "main", From, "main");
    if (!Backup)
        throw std::runtime_error(sqlite3_errmsg(To));
    const int Step = sqlite3_backup_step(Backup, -1);
    sqlite3_backup_finish(Backup);
    if (Step != SQLITE_DONE)
        throw std::runtime_error(std::string("sqlite3_backup_step: ") + sqlite3_errstr(Step));
}

void SaveSqlite()
{
    QFile::remove(SqliteFile());
    TSqliteDb File(SqliteFile());
    Backup(SharedSqlite().Handle(), File.Handle());
}

TBenchChecksum SqliteChecksum(TSqliteDb& Db)
{
    TBenchChecksum Sum;
    Sum.Rows = qint64(Db.ScalarDouble("SELECT count(*) FROM t"));
    Sum.PriceCents = qint64(Db.ScalarDouble("SELECT total(CAST(round(Price * 100) AS INTEGER)) FROM t"));
    Sum.NameChars = qint64(Db.ScalarDouble("SELECT total(length(Name)) FROM t"));
    return Sum;
}

void RegisterSqlite(const std::string& Suffix)
{
    AddTimed(
        "C6_Save" + Suffix + "/SQLite",
        [](benchmark::State& State) {
            SharedSqlite();
            const double S = Seconds(SaveSqlite);
            State.counters["MB"] = FileMegabytes(SqliteFile());
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C6_Load" + Suffix + "/SQLite",
        [](benchmark::State& State) {
            if (!QFile::exists(SqliteFile()))
                SaveSqlite();
            TSqliteDb Memory;
            const double S = Seconds([&] {
                TSqliteDb File(SqliteFile());
                Backup(File.Handle(), Memory.Handle());
            });
            const TBenchChecksum Sum = SqliteChecksum(Memory);
            CheckChecksum("SQLite", Sum);
            State.counters["rows"] = double(Sum.Rows);
            State.counters["MB"] = FileMegabytes(SqliteFile());
            return S;
        },
        HeavyIterations());
}

// ---- The floor: QDataStream ------------------------------------------------------------------------

QString FloorFile()
{
    return PathOf("floor.qds");
}

void SaveFloor()
{
    QFile File(FloorFile());
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(File.errorString().toStdString());
    QDataStream Out(&File);
    Out.setVersion(QDataStream::Qt_6_0);
    const std::vector<TBenchRecord>& Rows = Records();
    Out << qint64(Rows.size());
    for (const TBenchRecord& R : Rows)
        Out << R.Nulls << qint32(R.Id) << R.Code << R.Price << R.Name << qint32(R.Day) << R.Flag;
    if (Out.status() != QDataStream::Ok || !File.flush())
        throw std::runtime_error("QDataStream: write failed");
}

std::vector<TBenchRecord> LoadFloor()
{
    QFile File(FloorFile());
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(File.errorString().toStdString());
    QDataStream In(&File);
    In.setVersion(QDataStream::Qt_6_0);
    qint64 Count = 0;
    In >> Count;
    std::vector<TBenchRecord> Rows;
    Rows.reserve(std::size_t(std::max<qint64>(0, Count)));
    for (qint64 i = 0; i < Count && In.status() == QDataStream::Ok; ++i) {
        TBenchRecord R;
        qint32 Id = 0, Day = 0;
        In >> R.Nulls >> Id >> R.Code >> R.Price >> R.Name >> Day >> R.Flag;
        R.Id = Id;
        R.Day = Day;
        Rows.push_back(std::move(R));
    }
    if (In.status() != QDataStream::Ok)
        throw std::runtime_error("QDataStream: read failed");
    return Rows;
}

void RegisterFloor(const std::string& Suffix)
{
    AddTimed(
        "C6_Save" + Suffix + "/floor",
        [](benchmark::State& State) {
            Records();
            const double S = Seconds(SaveFloor);
            State.counters["MB"] = FileMegabytes(FloorFile());
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C6_Load" + Suffix + "/floor",
        [](benchmark::State& State) {
            if (!QFile::exists(FloorFile()))
                SaveFloor();
            std::vector<TBenchRecord> Rows;
            const double S = Seconds([&] { Rows = LoadFloor(); });
            TBenchChecksum Sum;
            for (const TBenchRecord& R : Rows)
                Sum.Add(R);
            CheckChecksum("floor", Sum);
            State.counters["rows"] = double(Rows.size());
            State.counters["MB"] = FileMegabytes(FloorFile());
            return S;
        },
        HeavyIterations());
}

} // namespace

void RegisterPersistenceCases()
{
    for (const TDfmStreamFormatVo Format : {dfmBinaryVo, dfmTextVo}) {
        const std::string Suffix = Format == dfmTextVo ? "Text" : "Binary";
        RegisterOurs(Suffix, Format);
        RegisterSqlite(Suffix);
        RegisterFloor(Suffix);
    }
}

} // namespace vorlane::bench
