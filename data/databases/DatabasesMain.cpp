/*
 * vorlane_demo_databases: builds the showcase's SQLite demo databases into a folder (command
 * line in common/DemoDataBuilder.h). Needs no display: the pictures are painted into images.
 * A file is put in place only when complete.
 */
#include <QCoreApplication>

#include "DemoDataNames.h"
#include "common/DemoDataBuilder.h"
#include "databases/DemoDatabases.h"

using namespace vorlane::demodata;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunDemoDataBuilder("vorlane_demo_databases",
                              [](const QDir& Folder, const std::vector<TDemoCountry>& Countries) {
                                  BuildDBTest(Folder.filePath(QString::fromLatin1(DBTestFile)), Countries);
                                  BuildBioLife(Folder.filePath(QString::fromLatin1(BioLifeFile)));
                                  BuildLetters(Folder.filePath(QString::fromLatin1(LettersFile)));
                                  BuildCities(Folder.filePath(QString::fromLatin1(CitiesFile)), Countries);
                              });
}
