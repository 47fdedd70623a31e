/*
 * vorlane_demo_tables: writes the showcase's stored memory tables in the component text form.
 *   vorlane_demo_tables <folder> [--iso-codes <iso_3166-1.json>] [--zone-tab <zone.tab>]
 * country.dfm: the countries (name, code, continent, latitude, longitude); mtPlannerData.dfm:
 * the planner's items around 14 January 2015. Written through the memory table itself, so the
 * files are exactly what the showcase's tables save and load.
 */
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "DemoDataNames.h"
#include "common/DemoCountries.h"
#include "DemoTables.h"
#include "platform/core/Exceptions.h"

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
        std::fprintf(stderr, "usage: vorlane_demo_tables <folder> [--iso-codes FILE] [--zone-tab FILE]\n");
        return 2;
    }
    const QDir folder(args[1]);
    try {
        QDir().mkpath(folder.path());
        const std::vector<TDemoCountry> countries =
            LoadDemoCountries(OptionValue(args, QStringLiteral("--iso-codes")), OptionValue(args, QStringLiteral("--zone-tab")), nullptr);
        WriteCountryTable(folder.filePath(QString::fromLatin1(CountryTableFile)), countries);
        WritePlannerData(folder.filePath(QString::fromLatin1(PlannerDataFile)));
    } catch (const vorlane::Exception& e) {
        std::fprintf(stderr, "demo data: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
