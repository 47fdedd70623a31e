// The shared command line of the demo-data programs.
#include "DemoDataBuilder.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "DemoCountries.h"

namespace vorlane::demodata {

namespace {

// Turns the program's arguments into a target folder and a country list, then hands both to the
// caller's build function. OptionValue returns an empty string when an option is absent or has no
// argument after it; LoadDemoCountries then gets an empty path.
QString OptionValue(const QStringList& Args, const QString& Name)
{
    const qsizetype at = Args.indexOf(Name);
    return at >= 0 && at + 1 < Args.size() ? Args[at + 1] : QString();
}

} // namespace

int RunDemoDataBuilder(const char* ProgramName, const TDemoDataBuildVo& Build)
{
    const QStringList args = QCoreApplication::arguments();
    // A first argument starting with two dashes means the folder was left out, so the options must
    // come after it.
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: %s <folder> [--iso-codes FILE] [--zone-tab FILE]\n", ProgramName);
        return 2;
    }
    // Loading and building both run inside the try, so a standard exception from Build also ends
    // in exit code 1.
    try {
        const QDir folder(args[1]);
        QDir().mkpath(folder.path());
        bool fallback = false;
        const std::vector<TDemoCountry> countries = LoadDemoCountries(OptionValue(args, QStringLiteral("--iso-codes")),
                                                                      OptionValue(args, QStringLiteral("--zone-tab")),
                                                                      &fallback);
        if (fallback)
            std::fprintf(stderr, "%s: ISO country list or time-zone table not found, using the built-in countries\n",
                         ProgramName);
        Build(folder, countries);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", ProgramName, e.what());
        return 1;
    }
    return 0;
}

} // namespace vorlane::demodata
