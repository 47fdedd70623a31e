/*
 * vorlane_demo_tables: writes the showcase's stored memory tables in the component text form
 * (command line in common/DemoDataBuilder.h): country.dfm, the countries, and
 * mtPlannerData.dfm, the planner's items around 14 January 2015. Written through the memory
 * table itself, so the files are exactly what the showcase's tables save and load.
 */
#include <QCoreApplication>

#include "DemoDataNames.h"
#include "common/DemoDataBuilder.h"
#include "tables/DemoTables.h"

using namespace vorlane::demodata;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunDemoDataBuilder("vorlane_demo_tables",
                              [](const QDir& Folder, const std::vector<TDemoCountry>& Countries) {
                                  WriteCountryTable(Folder.filePath(QString::fromLatin1(CountryTableFile)), Countries);
                                  WritePlannerData(Folder.filePath(QString::fromLatin1(PlannerDataFile)));
                              });
}
