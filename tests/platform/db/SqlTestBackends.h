#pragma once
// The servers the SQL tests run on: a SQLite file in a temporary folder always, PostgreSQL when
// VORLANE_PG is set and MariaDB when VORLANE_MARIADB is set (see .ci/postgres-start and
// .ci/mariadb-start); tests needing a server are skipped only when it was not started. Each fixture works in a schema (PostgreSQL) or database (MariaDB) of its
// own, so concurrent runs never meet. What differs between the servers in a test's own SQL
// (auto-increment columns, triggers, procedures, decimal types) is given here per server.
#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <string>

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlDialect.h"

namespace vorlane::test {

//! A name no other fixture or concurrent run uses.
inline QString UniqueName(const char* Prefix)
{
    static std::atomic<int> Counter{0};
    return QStringLiteral("%1%2_%3").arg(QLatin1String(Prefix)).arg(QCoreApplication::applicationPid()).arg(++Counter);
}

struct TSQLiteBackend
{
    static constexpr const char* Name = "SQLite";
    static constexpr const char* Variable = "";
    static constexpr const char* AutoKey = "INTEGER PRIMARY KEY";
    static constexpr const char* ServerType = "AnsiServer";
    //! Declared types that keep Currency and BCD digits: SQLite's numeric affinity stores a REAL.
    static constexpr const char* CurrencyType = "TEXT";
    static constexpr const char* BcdType = "TEXT";
    QTemporaryDir Dir;

    bool Available() const { return Dir.isValid(); }
    QString Skip() const { return QStringLiteral("no temporary folder"); }
    QString ConnectionString() const
    {
        return QStringLiteral("Provider=SQLite;Data Source=") + Dir.filePath("test.db");
    }
    void Prepare(TSQLConnection&) { }
    void UseSchema(TSQLConnection&) const { }
    void Cleanup(TSQLConnection&) { }
    //! Table as other connections to the same server reach it.
    QString Qualified(const QString& Table) const { return Table; }
    static QString TextOf(const QString& Column) { return Column; }
    //! After each insert into Table, a row goes into "audit", whose keys start at 1000.
    static void CreateAuditTrigger(TSQLConnection& Connection, const QString& Table)
    {
        Connection.Execute("CREATE TABLE audit (id INTEGER PRIMARY KEY AUTOINCREMENT, note TEXT)");
        Connection.Execute("INSERT INTO audit (id, note) VALUES (999, 'start')");
        Connection.Execute(QStringLiteral("CREATE TRIGGER audit_insert AFTER INSERT ON %1 BEGIN "
                                          "INSERT INTO audit (note) VALUES ('inserted'); END")
                               .arg(Table));
    }
    //! The session reads literals another way (nothing to change on SQLite).
    static void ChangeLiteralMode(TSQLConnection&) { }
    //! The query for the statement time-out in force, and its answer for Seconds.
    static constexpr const char* TimeoutQuery = "PRAGMA busy_timeout";
    static QString TimeoutText(int Seconds) { return QString::number(Seconds * 1000); }
    //! bump(IN id, INOUT amount, OUT note): amount doubled, note "seen <id>" (SQLite has none).
    static bool CreateBumpProcedure(TSQLConnection&) { return false; }
};

struct TPostgreSQLBackend
{
    static constexpr const char* Name = "PostgreSQL";
    static constexpr const char* Variable = "VORLANE_PG";
    static constexpr const char* AutoKey = "SERIAL PRIMARY KEY";
    static constexpr const char* ServerType = "AnsiServer";
    static constexpr const char* CurrencyType = "NUMERIC(19,4)";
    static constexpr const char* BcdType = "NUMERIC(30,10)";
    QString Schema;

    bool Available() const { return !qEnvironmentVariableIsEmpty("VORLANE_PG"); }
    QString Skip() const
    {
        return QStringLiteral("VORLANE_PG is not set; run .ci/postgres-start and export build/postgres.env");
    }
    QString ConnectionString() const
    {
        return QStringLiteral("Provider=PostgreSQL;") + qEnvironmentVariable("VORLANE_PG");
    }
    void Prepare(TSQLConnection& Connection)
    {
        Schema = Connection.Dialect().QuoteIdentifier(UniqueName("vorlane_drv"));
        Connection.Execute(QStringLiteral("CREATE SCHEMA ") + Schema);
        UseSchema(Connection);
    }
    void UseSchema(TSQLConnection& Connection) const
    {
        Connection.Execute(QStringLiteral("SET search_path TO ") + Schema);
    }
    QString Qualified(const QString& Table) const { return Schema + QLatin1Char('.') + Table; }
    void Cleanup(TSQLConnection& Connection)
    {
        Connection.Execute(QStringLiteral("SET client_min_messages TO warning"));
        Connection.Execute(QStringLiteral("DROP SCHEMA ") + Schema + QStringLiteral(" CASCADE"));
    }
    static QString TextOf(const QString& Column) { return Column + QStringLiteral("::text"); }
    static void CreateAuditTrigger(TSQLConnection& Connection, const QString& Table)
    {
        Connection.Execute("CREATE SEQUENCE audit_seq START 1000");
        Connection.Execute("CREATE TABLE audit (id INTEGER DEFAULT nextval('audit_seq'), note TEXT)");
        Connection.Execute("CREATE FUNCTION audit_row() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN INSERT INTO audit (note) VALUES ('inserted'); RETURN NEW; END $$");
        Connection.Execute(
            QStringLiteral("CREATE TRIGGER audit_insert AFTER INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION audit_row()")
                .arg(Table));
    }
    static void ChangeLiteralMode(TSQLConnection& Connection)
    {
        Connection.Execute(QStringLiteral("SET client_min_messages TO error"));
        Connection.Execute(QStringLiteral("SET standard_conforming_strings = off"));
    }
    static constexpr const char* TimeoutQuery = "SELECT current_setting('statement_timeout')";
    static QString TimeoutText(int Seconds)
    {
        return Seconds ? QStringLiteral("%1s").arg(Seconds) : QStringLiteral("0");
    }
    static bool CreateBumpProcedure(TSQLConnection& Connection)
    {
        Connection.Execute("CREATE PROCEDURE bump(IN id INTEGER, INOUT amount NUMERIC, OUT note TEXT) LANGUAGE plpgsql "
                           "AS $$ BEGIN amount := amount * 2; note := 'seen ' || id; END $$");
        return true;
    }
};

struct TMariaDBBackend
{
    static constexpr const char* Name = "MariaDB";
    static constexpr const char* Variable = "VORLANE_MARIADB";
    static constexpr const char* AutoKey = "INTEGER PRIMARY KEY AUTO_INCREMENT";
    static constexpr const char* ServerType = "MSSQL";
    static constexpr const char* CurrencyType = "DECIMAL(19,4)";
    static constexpr const char* BcdType = "DECIMAL(30,10)";
    QString Database;

    bool Available() const { return !qEnvironmentVariableIsEmpty("VORLANE_MARIADB"); }
    QString Skip() const
    {
        return QStringLiteral("VORLANE_MARIADB is not set; run .ci/mariadb-start and export build/mariadb.env");
    }
    QString ConnectionString() const
    {
        return QStringLiteral("Provider=MariaDB;") + qEnvironmentVariable("VORLANE_MARIADB");
    }
    void Prepare(TSQLConnection& Connection)
    {
        Database = Connection.Dialect().QuoteIdentifier(UniqueName("vorlane_test_drv"));
        Connection.Execute(QStringLiteral("CREATE DATABASE ") + Database);
        UseSchema(Connection);
    }
    void UseSchema(TSQLConnection& Connection) const { Connection.Execute(QStringLiteral("USE ") + Database); }
    QString Qualified(const QString& Table) const { return Database + QLatin1Char('.') + Table; }
    void Cleanup(TSQLConnection& Connection) { Connection.Execute(QStringLiteral("DROP DATABASE ") + Database); }
    static QString TextOf(const QString& Column) { return QStringLiteral("CAST(%1 AS CHAR(60))").arg(Column); }
    static void CreateAuditTrigger(TSQLConnection& Connection, const QString& Table)
    {
        Connection.Execute(
            "CREATE TABLE audit (id INTEGER PRIMARY KEY AUTO_INCREMENT, note TEXT) AUTO_INCREMENT = 1000");
        Connection.Execute(QStringLiteral("CREATE TRIGGER audit_insert AFTER INSERT ON %1 FOR EACH ROW "
                                          "INSERT INTO audit (note) VALUES ('inserted')")
                               .arg(Table));
    }
    //! Backslashes become plain text in literals, and escapes again on the next call.
    static void ChangeLiteralMode(TSQLConnection& Connection)
    {
        Connection.Execute(QStringLiteral("SET SESSION sql_mode = IF(@@sql_mode LIKE '%NO_BACKSLASH_ESCAPES%', "
                                          "REPLACE(@@sql_mode, 'NO_BACKSLASH_ESCAPES', ''), "
                                          "CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES'))"));
    }
    static constexpr const char* TimeoutQuery = "SELECT @@max_statement_time";
    static QString TimeoutText(int Seconds) { return QString::number(Seconds); }
    static bool CreateBumpProcedure(TSQLConnection& Connection)
    {
        Connection.Execute("CREATE PROCEDURE bump(IN id INTEGER, INOUT amount DECIMAL(12,4), OUT note VARCHAR(40)) "
                           "BEGIN SET amount = amount * 2; SET note = CONCAT('seen ', id); END");
        return true;
    }
};

//! A connection to Backend's server, working in a schema or database of the test's own; the test
//! is skipped when the server was not started. Fixtures that add to SetUp call it first and stop
//! when IsSkipped().
template <typename Backend>
class TServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!FBackend.Available())
            GTEST_SKIP() << FBackend.Skip().toStdString();
        FConnection.SetConnectionString(FBackend.ConnectionString());
        FConnection.Open();
        FBackend.Prepare(FConnection);
    }
    void TearDown() override
    {
        if (FConnection.Connected())
            FBackend.Cleanup(FConnection);
    }

    Backend FBackend;
    TSQLConnection FConnection;
};

//! Every server, for typed test suites (named by TBackendNames).
using TAllBackends = ::testing::Types<TSQLiteBackend, TPostgreSQLBackend, TMariaDBBackend>;

struct TBackendNames
{
    template <typename T>
    static std::string GetName(int)
    {
        return T::Name;
    }
};

} // namespace vorlane::test
