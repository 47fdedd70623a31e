#pragma once
/*
 * The data every benchmark case runs on: records of ID, Code, Price, Name, Day and Flag made by
 * a generator with a fixed seed, so that ours and its peer see the same values in every run.
 * About 5 % of the values of every column except ID are Null. The record count comes from
 * --records=N or VORLANE_BENCH_RECORDS (default one million).
 * The fixtures built from the records (a memory table, a QStandardItemModel, an SQLite database
 * in memory) are made on first use and shared by the cases that only read them; ReleaseFixtures
 * frees them between groups of cases so that peak memory stays bounded.
 */
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QStandardItemModel;
struct sqlite3;

namespace vorlane {
class TMemTableVo;
class Variant;
} // namespace vorlane

namespace vorlane::bench {

enum TBenchColumn : int { bcId, bcCode, bcPrice, bcName, bcDay, bcFlag, bcColumnCount };

struct TBenchRecord
{
    int Id = 0;
    qint64 Code = 0;
    double Price = 0;
    QString Name;
    //! Days since 1899-12-30 (the whole-day part of a TDateTime).
    int Day = 0;
    bool Flag = false;
    //! Bit (1 << column) set: that column is Null.
    std::uint8_t Nulls = 0;

    bool IsNull(TBenchColumn Column) const { return (Nulls >> Column) & 1; }
    QDate Date() const { return QDate(1899, 12, 30).addDays(Day); }
};

//! The column names, in column order.
extern const char* const ColumnNames[bcColumnCount];

//! Sets the record count (from the command line or the environment); call before the cases run.
void SetRecordCount(int Count);
int RecordCount();

//! The generated records (made once, RecordCount of them).
const std::vector<TBenchRecord>& Records();
//! Count records from the same generator, independent of the shared ones.
std::vector<TBenchRecord> GenerateRecords(int Count);

//! What a side that reads records back must end with: the record count, the sum of the prices
//! in cents and the sum of the name lengths (Null counts 0).
struct TBenchChecksum
{
    qint64 Rows = 0;
    qint64 PriceCents = 0;
    qint64 NameChars = 0;

    void Add(const TBenchRecord& R);
    bool operator==(const TBenchChecksum&) const = default;
};

//! The checksum of Records().
const TBenchChecksum& ExpectedChecksum();
//! Throws std::runtime_error naming Side when Got differs from ExpectedChecksum().
void CheckChecksum(const char* Side, const TBenchChecksum& Got);

// ---- Building each side from the records ---------------------------------------------------------

//! A closed memory table with the bench columns.
std::unique_ptr<TMemTableVo> MakeMemTable();
//! The values of R in column order, Null where R says so.
QList<Variant> RecordValues(const TBenchRecord& R);
//! The same into Values (resized to the column count), reusing its room.
void FillRecordValues(const TBenchRecord& R, QList<Variant>& Values);
//! The checksum of the records of an open memory table with the bench columns.
TBenchChecksum MemTableChecksum(TMemTableVo& Table);
//! Appends Rows to an open memory table the way an application does (AppendRecord with the
//! controls disabled).
void LoadMemTable(TMemTableVo& Table, const std::vector<TBenchRecord>& Rows);
//! A model with one item per cell, the value in Qt::DisplayRole (Null cells have no item).
std::unique_ptr<QStandardItemModel> MakeItemModel(const std::vector<TBenchRecord>& Rows);

//! An SQLite database in memory; closes on destruction.
class TSqliteDb
{
public:
    explicit TSqliteDb(const QString& FileName = QStringLiteral(":memory:"));
    ~TSqliteDb();
    TSqliteDb(const TSqliteDb&) = delete;
    TSqliteDb& operator=(const TSqliteDb&) = delete;

    sqlite3* Handle() const { return FDb; }
    //! Runs Sql; throws std::runtime_error with SQLite's message on failure.
    void Exec(const char* Sql);
    //! Table t with the bench columns, filled with one prepared INSERT in one transaction;
    //! CodeType is the declared type of Code.
    void CreateAndFill(const std::vector<TBenchRecord>& Rows, const char* CodeType = "INTEGER");
    //! Steps through every row of Sql, reading the first column; answers the row count.
    qint64 StepAll(const char* Sql);
    //! The first column of the first row of Sql as a double.
    double ScalarDouble(const char* Sql);

private:
    sqlite3* FDb = nullptr;
};

// ---- Shared fixtures (read-only cases) -------------------------------------------------------------

//! An open memory table holding Records(), case-insensitive text order, no sort order.
TMemTableVo& SharedMemTable();
QStandardItemModel& SharedItemModel();
TSqliteDb& SharedSqlite();
void ReleaseFixtures();

} // namespace vorlane::bench
