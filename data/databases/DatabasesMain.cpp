/*
 * vorlane_demo_databases: builds the showcase's SQLite demo databases into a folder.
 *   vorlane_demo_databases <folder> [--iso-codes <iso_3166-1.json>] [--zone-tab <zone.tab>]
 * The country list comes from the two files when they are given and readable, else from the
 * built-in list. Needs no display (pictures are painted into images); exits non-zero with a message on
 * any error, leaving no partly written file behind.
 */
#include <QDir>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "DemoDataNames.h"
#include "common/DemoCountries.h"
#include "DemoDatabases.h"

using namespace vorlane::demodata;

namespace {

QString OptionValue(const QStringList& Args, const QString& Name)
{
    const qsizetype at = Args.indexOf(Name);
    return at >= 0 && at + 1 < Args.size() ? Args[at + 1] : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: vorlane_demo_databases <folder> [--iso-codes FILE] [--zone-tab FILE]\n");
        return 2;
    }
    const QDir folder(args[1]);
    try {
        bool fallback = false;
        const std::vector<TDemoCountry> countries =
            LoadDemoCountries(OptionValue(args, QStringLiteral("--iso-codes")), OptionValue(args, QStringLiteral("--zone-tab")), &fallback);
        if (fallback)
            std::fprintf(stderr, "demo data: ISO country list or time-zone table not found, using the built-in countries\n");
        BuildDBTest(folder.filePath(QString::fromLatin1(DBTestFile)), countries);
        BuildBioLife(folder.filePath(QString::fromLatin1(BioLifeFile)));
        BuildLetters(folder.filePath(QString::fromLatin1(LettersFile)));
        BuildCities(folder.filePath(QString::fromLatin1(CitiesFile)), countries);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo data: %s\n", e.what());
        return 1;
    }
    return 0;
}
