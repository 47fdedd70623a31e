#pragma once
/*
 * A small writer of SQLite files for the demo-data builder. The file is written under a
 * temporary name and renamed over the target only once it is complete, so an interrupted build
 * never leaves a half-written database where the showcase looks for one. All inserts of a file
 * run in one transaction through prepared statements.
 */
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vorlane::demodata {

class TSqliteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

//! One prepared insert; bind the values of a row by position (1-based), then Step.
class TSqliteInsert
{
public:
    TSqliteInsert(sqlite3* Db, const std::string& Sql);
    TSqliteInsert(const TSqliteInsert&) = delete;
    TSqliteInsert& operator=(const TSqliteInsert&) = delete;
    ~TSqliteInsert();

    TSqliteInsert& Bind(int Index, std::int64_t Value);
    TSqliteInsert& Bind(int Index, int Value) { return Bind(Index, std::int64_t(Value)); }
    TSqliteInsert& Bind(int Index, double Value);
    TSqliteInsert& Bind(int Index, const QString& Value);
    //! UTF-8 text that stays valid until Step.
    TSqliteInsert& BindText(int Index, const char* Utf8, int Bytes);
    TSqliteInsert& BindBlob(int Index, const QByteArray& Value);
    TSqliteInsert& BindNull(int Index);
    //! Inserts the bound row and clears the bindings.
    void Step();

private:
    void Check(int Code);

    sqlite3* FDb;
    sqlite3_stmt* FStatement = nullptr;
};

class TSqliteFile
{
public:
    //! Creates a new empty database beside Path; Commit puts it in place.
    explicit TSqliteFile(const QString& Path);
    TSqliteFile(const TSqliteFile&) = delete;
    TSqliteFile& operator=(const TSqliteFile&) = delete;
    //! Without Commit the temporary file is removed.
    ~TSqliteFile();

    sqlite3* Db() const { return FDb; }
    void Exec(const std::string& Sql);
    //! Ends the transaction, closes the database and renames it to Path.
    void Commit();

private:
    void Close();

    QString FPath;
    QString FTempPath;
    sqlite3* FDb = nullptr;
};

} // namespace vorlane::demodata
