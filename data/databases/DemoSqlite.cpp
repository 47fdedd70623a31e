// The demo-data builder's SQLite writer over the SQLite C library.
#include "DemoSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace vorlane::demodata {

namespace {

// The message is the connection's latest error, so call this before any other SQLite call on it. A
// null handle is reported as lack of memory, since that is when sqlite3_open delivers none.
[[noreturn]] void Fail(sqlite3* Db, const std::string& What)
{
    throw TSqliteError(What + ": " + (Db ? sqlite3_errmsg(Db) : "out of memory"));
}

} // namespace

// ---- TSqliteInsert --------------------------------------------------------------------------------

TSqliteInsert::TSqliteInsert(sqlite3* Db, const std::string& Sql) : FDb(Db)
{
    if (sqlite3_prepare_v2(Db, Sql.c_str(), int(Sql.size()), &FStatement, nullptr) != SQLITE_OK)
        Fail(Db, "Cannot prepare \"" + Sql + "\"");
}

TSqliteInsert::~TSqliteInsert()
{
    sqlite3_finalize(FStatement);
}

// Turns a failed bind, such as an index beyond the statement's parameters, into an exception
// instead of a wrongly filled row.
void TSqliteInsert::Check(int Code)
{
    if (Code != SQLITE_OK)
        Fail(FDb, "Cannot bind a value");
}

TSqliteInsert& TSqliteInsert::Bind(int Index, std::int64_t Value)
{
    Check(sqlite3_bind_int64(FStatement, Index, Value));
    return *this;
}

TSqliteInsert& TSqliteInsert::Bind(int Index, double Value)
{
    Check(sqlite3_bind_double(FStatement, Index, Value));
    return *this;
}

TSqliteInsert& TSqliteInsert::Bind(int Index, const QString& Value)
{
    const QByteArray utf8 = Value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone when
    // this method returns.
    Check(sqlite3_bind_text(FStatement, Index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

TSqliteInsert& TSqliteInsert::BindText(int Index, const char* Utf8, int Bytes)
{
    // SQLITE_STATIC avoids the copy, so the caller's buffer must stay unchanged until Step. A
    // negative byte count reads up to the terminating zero.
    Check(sqlite3_bind_text(FStatement, Index, Utf8, Bytes, SQLITE_STATIC));
    return *this;
}

TSqliteInsert& TSqliteInsert::BindBlob(int Index, const QByteArray& Value)
{
    // An empty array is stored as a blob of length zero, not as NULL; use BindNull for that.
    Check(sqlite3_bind_blob(FStatement, Index, Value.constData(), int(Value.size()), SQLITE_TRANSIENT));
    return *this;
}

TSqliteInsert& TSqliteInsert::BindNull(int Index)
{
    Check(sqlite3_bind_null(FStatement, Index));
    return *this;
}

void TSqliteInsert::Step()
{
    if (sqlite3_step(FStatement) != SQLITE_DONE)
        Fail(FDb, "Cannot insert a row");
    sqlite3_reset(FStatement);
    // A reset keeps the bound values. Clearing them stores NULL for a parameter the next row
    // leaves out, and drops pointers into the caller's buffers.
    sqlite3_clear_bindings(FStatement);
}

// ---- TSqliteFile ----------------------------------------------------------------------------------

TSqliteFile::TSqliteFile(const QString& Path) : FPath(Path), FTempPath(Path + QStringLiteral(".part"))
{
    QDir().mkpath(QFileInfo(Path).path());
    // A leftover from an interrupted build would otherwise be opened and its tables would clash
    // with the new ones.
    QFile::remove(FTempPath);
    if (sqlite3_open(QFile::encodeName(FTempPath).constData(), &FDb) != SQLITE_OK) {
        const std::string message = "Cannot create " + FTempPath.toStdString();
        // SQLite usually hands out a handle even when opening fails, and the destructor does not
        // run for a constructor that throws, so it is closed here.
        Close();
        throw TSqliteError(message);
    }
    // Nothing to recover from: the file is renamed into place only when complete.
    Exec("PRAGMA journal_mode=OFF");
    // Must precede BEGIN, as SQLite refuses to change this setting inside a transaction.
    Exec("PRAGMA synchronous=OFF");
    Exec("BEGIN");
}

TSqliteFile::~TSqliteFile()
{
    Close();
    if (!FTempPath.isEmpty())
        QFile::remove(FTempPath);
}

void TSqliteFile::Exec(const std::string& Sql)
{
    char* error = nullptr;
    if (sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The error text belongs to SQLite, so it is copied into the message before it is freed.
        const std::string message = "Cannot run \"" + Sql + "\": " + (error ? error : "?");
        sqlite3_free(error);
        throw TSqliteError(message);
    }
}

void TSqliteFile::Commit()
{
    Exec("COMMIT");
    Close();
    // QFile::rename does not overwrite, so an existing target has to go first.
    QFile::remove(FPath);
    if (!QFile::rename(FTempPath, FPath))
        throw TSqliteError("Cannot rename " + FTempPath.toStdString() + " to " + FPath.toStdString());
    // An empty name tells the destructor that nothing is left to delete. If the rename fails, the
    // name is still set and the temporary file is removed.
    FTempPath.clear();
}

void TSqliteFile::Close()
{
    if (FDb)
        sqlite3_close_v2(FDb); // closes once the last statement is finalized
    // Makes a second call harmless, as when the destructor runs after Commit.
    FDb = nullptr;
}

} // namespace vorlane::demodata
