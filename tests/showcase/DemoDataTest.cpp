// The demo data the build makes: every file opens through the data driver with its tables and
// row counts; links taken from data open only web pages and files of the demo-data folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "DemoDataFiles.h"
#include "DemoDataNames.h"
#include "FrameData.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/SqlConnectionString.h"

using namespace vorlane;
using namespace vorlane::demo;

namespace {

//! The rows SQL answers through a provider on the demo file File.
int CountThroughDriver(const char* File, const QString& Sql)
{
    // An empty path means that the file was not found. The check is an EXPECT because the fatal
    // ASSERT macros need a function that returns void, and this one returns a count.
    const QString path = FindDemoDataFile(QString::fromLatin1(File));
    EXPECT_FALSE(path.isEmpty()) << File << " was not built";
    TADOConnectionProviderVo provider;
    provider.InlineConnection()->SetConnectionString(DesktopDatabaseConnectionString(path));
    provider.InlineConnection()->Open();
    TMemTableVo* table = NewProviderTable(&provider, &provider, Sql);
    EXPECT_TRUE(OpenProviderTable(table, &provider));
    // The count is taken before the local provider is destroyed, so the table still has its
    // connection here.
    return table->RecordCount();
}

} // namespace

TEST(DemoData, DatabasesOpenThroughTheDriverWithTheirTables)
{
    const struct
    {
        const char* File;
        const char* Sql;
        // The exact row count, or -1 where at least one row is enough.
        int Rows;
    } cases[] = {
        {demodata::DBTestFile, "select * from vendors", 30},
        {demodata::DBTestFile, "select * from parts", 180},
        {demodata::DBTestFile, "select * from customer", 60},
        {demodata::DBTestFile, "select * from orders", 600},
        {demodata::DBTestFile, "select OrderNo, PartNo, Qty from items where OrderNo = 1003", -1},
        {demodata::BioLifeFile, "select * from biolife where Graphic is not null", 32},
        {demodata::LettersFile, "select * from Letters", 240},
        {demodata::CitiesFile, "select * from Cities1000Small", demodata::SmallCitiesCount},
        // The big table is counted by the server: reading a million rows is the benchmark's work.
        {demodata::CitiesFile, "select count(*) as n from Cities1000 where asciiname <> ''", 1},
    };
    for (const auto& c : cases) {
        // Each case gets its own provider and connection, so no query depends on the one before
        // it.
        const int rows = CountThroughDriver(c.File, QString::fromLatin1(c.Sql));
        // The items query carries -1 and goes to the second branch, where one row or more passes.
        // The count(*) query expects 1 because its answer is a single record, whatever number that
        // record holds.
        if (c.Rows >= 0)
            EXPECT_EQ(rows, c.Rows) << c.Sql;
        else
            EXPECT_GT(rows, 0) << c.Sql;
    }
}

TEST(DemoData, TheBigCitiesTableHoldsAMillionRows)
{
    const QString path = FindDemoDataFile(QString::fromLatin1(demodata::CitiesFile));
    TADOConnectionProviderVo provider;
    provider.InlineConnection()->SetConnectionString(DesktopDatabaseConnectionString(path));
    provider.InlineConnection()->Open();
    TMemTableVo* table = NewProviderTable(&provider, &provider, QStringLiteral("select count(*) as n from Cities1000"));
    ASSERT_TRUE(OpenProviderTable(table, &provider));
    // The number of cities is the value of field n. RecordCount() would be 1 here, since the
    // server did the counting.
    EXPECT_GE(table->FieldByName("n")->AsInteger(), 1'000'000);
}

TEST(DemoData, StoredTablesLoadInTheirTextForm)
{
    TMemTableVo countries;
    ASSERT_TRUE(LoadStoredTable(&countries, QString::fromLatin1(demodata::CountryTableFile)));
    // The row counts are loose lower bounds, so the data may grow, while the field names below
    // must stay as they are.
    EXPECT_GT(countries.RecordCount(), 10);
    // FindField gives a null pointer for a missing name, so one run reports each missing field
    // instead of stopping at the first.
    for (const char* name : {"Name", "Code", "Continent", "Latitude", "Longitude"})
        EXPECT_NE(countries.FindField(QString::fromLatin1(name)), nullptr) << name;
    TMemTableVo planner;
    ASSERT_TRUE(LoadStoredTable(&planner, QString::fromLatin1(demodata::PlannerDataFile)));
    EXPECT_GT(planner.RecordCount(), 0);
    for (const char* name : {"Id", "StartTime", "EndTime", "Title", "Body", "AllDay", "ResourceID", "InPlanner"})
        EXPECT_NE(planner.FindField(QString::fromLatin1(name)), nullptr) << name;
}

TEST(DemoData, FilesAreFoundBesideTheProgramNotInTheCurrentFolder)
{
    const QStringList places = DemoDataCandidates(QStringLiteral("x.sqlite"));
    // This must be an ASSERT, because the indexed reads below would run past the end of a shorter
    // list.
    ASSERT_EQ(places.size(), 4);
    const QString program = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    EXPECT_EQ(places[0], program + "/x.sqlite");
    // Order matters, with the program's own folder first. For a program in /app/x/y/bin the second
    // place is /app/x/y/Data and the third is /app/Data.
    EXPECT_EQ(places[1], QDir::cleanPath(program + "/../Data/x.sqlite"));
    EXPECT_EQ(places[2], QDir::cleanPath(program + "/../../../Data/x.sqlite"));
    // A file found in none of the places gives an empty path, which is what CountThroughDriver
    // checks for.
    EXPECT_TRUE(FindDemoDataFile(QStringLiteral("no-such-file.sqlite")).isEmpty());
}

TEST(DemoData, AConnectionStringHoldsAnyPathAsOneValue)
{
    // The path holds a semicolon, a key=value pair and a quote. If it were not kept as one value,
    // it would end at "/tmp/a" and the Provider part could choose another driver.
    const QString path = QStringLiteral("/tmp/a;Provider=QPSQL;b\"c.sqlite");
    const TSQLConnectionSettings settings = ResolveConnectionString(DesktopDatabaseConnectionString(path), QString());
    EXPECT_EQ(settings.DriverName, "QSQLITE");
    EXPECT_EQ(settings.DatabaseName, path);
}

TEST(DemoData, LinksFromDataOpenOnlyWebPagesAndDemoFiles)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // The folder has to exist before a link can be made in it.
    QDir(data.path()).mkdir("sub");
    // This file is never created, so the expected true below shows that the path decides and not
    // whether the file exists.
    const QString inside = data.filePath("sub/flag.png");
    // A link inside the folder that leads out of it counts where it leads.
    ASSERT_TRUE(QFile::link("/etc/hostname", data.filePath("sub/escape")));
    const struct
    {
        QUrl Link;
        bool Allowed;
    } cases[] = {
        {QUrl("https://example.com/wiki/Paris"), true},
        {QUrl("http://example.com"), true},
        {QUrl("HTTPS://example.com"), true},
        {QUrl("https://"), false},
        {QUrl("ftp://example.com/file"), false},
        {QUrl("mailto:someone@example.com"), false},
        {QUrl("javascript:alert(1)"), false},
        {QUrl::fromLocalFile(inside), true},
        {QUrl::fromLocalFile(data.filePath("sub/../../etc/passwd")), false},
        {QUrl::fromLocalFile(data.filePath("sub/escape")), false},
        {QUrl::fromLocalFile("/bin/sh"), false},
        {QUrl::fromLocalFile(data.path() + "-other/file.txt"), false},
        {QUrl("relative/file.txt"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAllowedDataLink(c.Link, data.path()), c.Allowed) << c.Link.toString().toStdString();
    // The same file was allowed above. With an empty folder name there is nothing for it to lie
    // in, so it is refused.
    EXPECT_FALSE(IsAllowedDataLink(QUrl::fromLocalFile(inside), QString())) << "no demo-data folder";
}
