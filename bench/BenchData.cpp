/*
 * The record generator and the builders of each side; see BenchData.h. The generator is a
 * 64-bit Mersenne Twister with a fixed seed: the same count always gives the same records.
 */
#include "BenchData.h"

#include <QStandardItemModel>
#include <cmath>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

#include "memtable/MemTableVo.h"
#include "platform/core/Variant.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane::bench {

// Produces one repeatable set of records and loads it into a memory table, an item model and an
// SQLite table, so that the sides work on equal data. GenerateRecords makes the rows, Records
// keeps them for the life of the program, and MakeMemTable with LoadMemTable, MakeItemModel and
// TSqliteDb::CreateAndFill turn them into each side's form. CheckChecksum compares what a side
// read back with ExpectedChecksum. The Shared functions build their fixture at first use and keep
// it until ReleaseFixtures. SetRecordCount has to come before the first call of Records, which
// fixes the size.
const char* const ColumnNames[bcColumnCount] = {"ID", "Code", "Price", "Name", "Day", "Flag"};

namespace {

constexpr std::uint64_t Seed = 0x5EED2024u;
int GRecordCount = 1'000'000;

// Letters names are made of: plain ones mostly, an accented one now and then, and a few blanks.
const char16_t PlainLetters[] = u"abcdefghijklmnopqrstuvwxyz";
const char16_t AccentedLetters[] = u"éèêàâäöüñçåøíóú";

// The order and number of draws are part of the data: one more or one fewer shifts all later
// values. Sizes run from 8 to 40, the width MakeMemTable gives the Name field.
QString MakeName(std::mt19937_64& Rng)
{
    std::uniform_int_distribution<int> Length(8, 40);
    std::uniform_int_distribution<int> Pick(0, 999);
    const int Size = Length(Rng);
    QString Name;
    Name.reserve(Size);
    for (int i = 0; i < Size; ++i) {
        const int P = Pick(Rng);
        QChar C;
        // A blank needs a place inside the name and no blank before it, so names neither start nor
        // end with one. A P below 40 refused here falls through to the accented letters, where the
        // terminating zero is left out of the count: P = 32 gives index 32 % 15 = 2.
        if (i > 0 && i < Size - 1 && P < 40 && Name.back() != u' ')
            C = u' ';
        else if (P < 80)
            C = QChar(AccentedLetters[P % (std::size(AccentedLetters) - 1)]);
        else
            C = QChar(PlainLetters[P % 26]);
        // Mixed case: the first letter and about a third of the others are capitals.
        if (i == 0 || Pick(Rng) < 330)
            C = C.toUpper();
        Name.append(C);
    }
    return Name;
}

TBenchRecord MakeRecord(std::mt19937_64& Rng, int Id)
{
    // The upper bound lies below 2^53, about 9.007e15, so a code also fits a double exactly.
    std::uniform_int_distribution<qint64> Code(1'000'000'000'000LL, 9'000'000'000'000'000LL);
    std::uniform_int_distribution<int> Cents(0, 100'000);
    // Days are serial numbers, up to 44874, which is 2022-11-09.
    std::uniform_int_distribution<int> Day(32874, 32874 + 12'000); // 1990-01-01 on
    std::uniform_int_distribution<int> Percent(0, 99);
    TBenchRecord R;
    R.Id = Id;
    R.Code = Code(Rng);
    R.Price = Cents(Rng) / 100.0;
    R.Name = MakeName(Rng);
    R.Day = Day(Rng);
    R.Flag = Percent(Rng) < 50;
    // One bit per column, set with a chance of 5 in 100. The loop begins at bcCode, so ID is not
    // null in any record, and the generated value stays in its field beside the bit: readers have
    // to ask IsNull first.
    for (int Column = bcCode; Column < bcColumnCount; ++Column)
        if (Percent(Rng) < 5)
            R.Nulls |= std::uint8_t(1u << Column);
    return R;
}

std::unique_ptr<TMemTableVo> GSharedTable;
std::unique_ptr<QStandardItemModel> GSharedModel;
std::unique_ptr<TSqliteDb> GSharedSqlite;

} // namespace

void SetRecordCount(int Count)
{
    // Zero or a negative count leaves the former one in place.
    GRecordCount = Count > 0 ? Count : GRecordCount;
}

int RecordCount()
{
    return GRecordCount;
}

std::vector<TBenchRecord> GenerateRecords(int Count)
{
    // The generator starts afresh on each call, so a shorter list is the beginning of a longer
    // one.
    std::mt19937_64 Rng(Seed);
    std::vector<TBenchRecord> Rows;
    Rows.reserve(std::size_t(Count));
    for (int i = 1; i <= Count; ++i)
        Rows.push_back(MakeRecord(Rng, i));
    return Rows;
}

const std::vector<TBenchRecord>& Records()
{
    static const std::vector<TBenchRecord> Rows = GenerateRecords(GRecordCount);
    return Rows;
}

// ---- Checksums ---------------------------------------------------------------------------------------

void TBenchChecksum::Add(const TBenchRecord& R)
{
    ++Rows;
    // 0.29 * 100 gives 28.999999999999996, which a plain cast would cut to 28; llround gives 29,
    // and sums of whole cents compare exactly in any order.
    if (!R.IsNull(bcPrice))
        PriceCents += std::llround(R.Price * 100);
    if (!R.IsNull(bcName))
        NameChars += R.Name.size();
}

const TBenchChecksum& ExpectedChecksum()
{
    static const TBenchChecksum Sum = [] {
        TBenchChecksum S;
        for (const TBenchRecord& R : Records())
            S.Add(R);
        return S;
    }();
    return Sum;
}

void CheckChecksum(const char* Side, const TBenchChecksum& Got)
{
    const TBenchChecksum& Want = ExpectedChecksum();
    if (Got == Want)
        return;
    throw std::runtime_error(std::string(Side) + ": read back " + std::to_string(Got.Rows) + " rows, "
                             + std::to_string(Got.PriceCents) + " cents, " + std::to_string(Got.NameChars)
                             + " name chars; expected " + std::to_string(Want.Rows) + ", "
                             + std::to_string(Want.PriceCents) + ", " + std::to_string(Want.NameChars));
}

// ---- Builders ----------------------------------------------------------------------------------------

std::unique_ptr<TMemTableVo> MakeMemTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    TFieldDefs* Defs = Table->FieldDefs();
    Defs->Add(QStringLiteral("ID"), ftInteger);
    Defs->Add(QStringLiteral("Code"), ftLargeint);
    Defs->Add(QStringLiteral("Price"), ftFloat);
    Defs->Add(QStringLiteral("Name"), ftWideString, 40);
    Defs->Add(QStringLiteral("Day"), ftDate);
    Defs->Add(QStringLiteral("Flag"), ftBoolean);
    return Table;
}

void FillRecordValues(const TBenchRecord& R, QList<Variant>& Values)
{
    // Resizing keeps a reused list's storage, and as all six slots are assigned below, no value of
    // the previous record remains.
    Values.resize(bcColumnCount);
    auto Put = [&R, &Values](TBenchColumn Column, Variant V) {
        Values[Column] = R.IsNull(Column) ? Variant::Null() : std::move(V);
    };
    Values[bcId] = Variant(R.Id);
    Put(bcCode, Variant(R.Code));
    Put(bcPrice, Variant(R.Price));
    Put(bcName, Variant(R.Name));
    Put(bcDay, Variant::FromDateTime(R.Day));
    Put(bcFlag, Variant(R.Flag));
}

QList<Variant> RecordValues(const TBenchRecord& R)
{
    QList<Variant> Values;
    FillRecordValues(R, Values);
    return Values;
}

TBenchChecksum MemTableChecksum(TMemTableVo& Table)
{
    TField* Price = Table.FieldByName(QString::fromLatin1(ColumnNames[bcPrice]));
    TField* Name = Table.FieldByName(QString::fromLatin1(ColumnNames[bcName]));
    TBenchChecksum Sum;
    Table.DisableControls();
    for (Table.First(); !Table.Eof(); Table.Next()) {
        // The two fields are looked up once and then follow the cursor. Only the parts
        // TBenchChecksum::Add reads are filled in.
        TBenchRecord R;
        R.Nulls = std::uint8_t((Price->IsNull() ? 1u << bcPrice : 0) | (Name->IsNull() ? 1u << bcName : 0));
        R.Price = Price->AsFloat();
        R.Name = Name->AsString();
        Sum.Add(R);
    }
    Table.EnableControls();
    return Sum;
}

void LoadMemTable(TMemTableVo& Table, const std::vector<TBenchRecord>& Rows)
{
    // One list of values serves every record, as a loading loop of an application would keep it.
    QList<Variant> Values;
    Table.DisableControls();
    for (const TBenchRecord& R : Rows) {
        FillRecordValues(R, Values);
        Table.AppendRecord(Values);
    }
    Table.EnableControls();
}

std::unique_ptr<QStandardItemModel> MakeItemModel(const std::vector<TBenchRecord>& Rows)
{
    auto Model = std::make_unique<QStandardItemModel>(int(Rows.size()), int(bcColumnCount));
    for (int Row = 0; Row < int(Rows.size()); ++Row) {
        const TBenchRecord& R = Rows[std::size_t(Row)];
        auto Put = [&](TBenchColumn Column, const QVariant& V) {
            // A null leaves the cell without an item, so the model returns an invalid QVariant for
            // it.
            if (R.IsNull(Column))
                return;
            auto* Item = new QStandardItem;
            Item->setData(V, Qt::DisplayRole);
            // The model takes ownership of the item.
            Model->setItem(Row, Column, Item);
        };
        Put(bcId, R.Id);
        Put(bcCode, R.Code);
        Put(bcPrice, R.Price);
        Put(bcName, R.Name);
        Put(bcDay, R.Date());
        Put(bcFlag, R.Flag);
    }
    return Model;
}

// ---- SQLite ----------------------------------------------------------------------------------------

TSqliteDb::TSqliteDb(const QString& FileName)
{
    if (sqlite3_open(FileName.toUtf8().constData(), &FDb) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(FDb));
}

TSqliteDb::~TSqliteDb()
{
    sqlite3_close(FDb);
}

void TSqliteDb::Exec(const char* Sql)
{
    char* Error = nullptr;
    if (sqlite3_exec(FDb, Sql, nullptr, nullptr, &Error) != SQLITE_OK) {
        // The text was allocated by SQLite, so it is copied before sqlite3_free.
        const std::string Message = Error ? Error : "sqlite3_exec failed";
        sqlite3_free(Error);
        throw std::runtime_error(Message);
    }
}

void TSqliteDb::CreateAndFill(const std::vector<TBenchRecord>& Rows, const char* CodeType)
{
    // The type of Code is pasted into the text because SQL parameters can stand only for values.
    const std::string Create = std::string("CREATE TABLE t (ID INTEGER, Code ") + CodeType
                               + ", Price REAL, Name TEXT, Day TEXT, Flag INTEGER)";
    Exec(Create.c_str());
    sqlite3_stmt* Insert = nullptr;
    if (sqlite3_prepare_v2(FDb, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)", -1, &Insert, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(FDb));
    // One transaction holds all the inserts; without it SQLite would commit after each row, which
    // is far slower.
    Exec("BEGIN");
    for (const TBenchRecord& R : Rows) {
        sqlite3_bind_int(Insert, 1, R.Id);
        // SQLite numbers parameters from 1 and the columns count from 0, hence Column + 1.
        auto BindOrNull = [&](TBenchColumn Column, auto Bind) {
            if (R.IsNull(Column))
                sqlite3_bind_null(Insert, Column + 1);
            else
                Bind(Column + 1);
        };
        BindOrNull(bcCode, [&](int I) { sqlite3_bind_int64(Insert, I, R.Code); });
        BindOrNull(bcPrice, [&](int I) { sqlite3_bind_double(Insert, I, R.Price); });
        BindOrNull(bcName, [&](int I) {
            const QByteArray Utf8 = R.Name.toUtf8();
            // Utf8 ends with this lambda, before sqlite3_step runs, so SQLITE_TRANSIENT makes
            // SQLite take its own copy.
            sqlite3_bind_text(Insert, I, Utf8.constData(), int(Utf8.size()), SQLITE_TRANSIENT);
        });
        BindOrNull(bcDay, [&](int I) {
            const QByteArray Iso = R.Date().toString(Qt::ISODate).toLatin1();
            sqlite3_bind_text(Insert, I, Iso.constData(), int(Iso.size()), SQLITE_TRANSIENT);
        });
        BindOrNull(bcFlag, [&](int I) { sqlite3_bind_int(Insert, I, R.Flag ? 1 : 0); });
        if (sqlite3_step(Insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(FDb));
        // Reset makes the statement ready for the next row but keeps its bindings; the loop binds
        // all six again, nulls included, so no old value carries over.
        sqlite3_reset(Insert);
    }
    Exec("COMMIT");
    sqlite3_finalize(Insert);
}

qint64 TSqliteDb::StepAll(const char* Sql)
{
    sqlite3_stmt* Stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, Sql, -1, &Stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(FDb));
    qint64 Rows = 0;
    qint64 Sink = 0;
    while (sqlite3_step(Stmt) == SQLITE_ROW) {
        // The first column is fetched for each row, so the loop covers value access as well as
        // stepping.
        Sink += sqlite3_column_int64(Stmt, 0);
        ++Rows;
    }
    sqlite3_finalize(Stmt);
    return Sink == -1 ? -1 : Rows;
}

double TSqliteDb::ScalarDouble(const char* Sql)
{
    sqlite3_stmt* Stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, Sql, -1, &Stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(FDb));
    double Value = 0;
    // Without a row the result stays 0, and sqlite3_column_double gives 0 for a NULL too, so the
    // two cannot be told apart.
    if (sqlite3_step(Stmt) == SQLITE_ROW)
        Value = sqlite3_column_double(Stmt, 0);
    sqlite3_finalize(Stmt);
    return Value;
}

// ---- Shared fixtures ---------------------------------------------------------------------------------

TMemTableVo& SharedMemTable()
{
    // The reference stays valid until ReleaseFixtures; the next call then builds the table again
    // from the same Records.
    if (!GSharedTable) {
        GSharedTable = MakeMemTable();
        GSharedTable->SetOptions(TMemTableOptionsVo{mtoTextFieldsCaseInsensitive});
        GSharedTable->CreateDataSet();
        LoadMemTable(*GSharedTable, Records());
    }
    return *GSharedTable;
}

QStandardItemModel& SharedItemModel()
{
    if (!GSharedModel)
        GSharedModel = MakeItemModel(Records());
    return *GSharedModel;
}

TSqliteDb& SharedSqlite()
{
    if (!GSharedSqlite) {
        GSharedSqlite = std::make_unique<TSqliteDb>();
        GSharedSqlite->CreateAndFill(Records());
    }
    return *GSharedSqlite;
}

// Records and the expected checksum are static and survive this, so fixtures built later hold the
// same rows.
void ReleaseFixtures()
{
    GSharedTable.reset();
    GSharedModel.reset();
    GSharedSqlite.reset();
}

} // namespace vorlane::bench
