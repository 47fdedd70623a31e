/*
 * The suite's entry point: reads the record count, starts an offscreen QApplication with a
 * fixed locale (the grid cases paint, the sort cases collate), runs every registered case and
 * prints the summary. --records=N or VORLANE_BENCH_RECORDS=N picks the size (100000 for a quick
 * run); every other option goes to Google Benchmark (--benchmark_filter=C2 …).
 */
#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "BenchSummary.h"

namespace {

//! Takes --records=N out of the arguments; the environment is the fallback.
int TakeRecordCount(int& argc, char** argv)
{
    int Count = 0;
    if (const char* Env = std::getenv("VORLANE_BENCH_RECORDS"))
        Count = std::atoi(Env);
    int Kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0)
            Count = std::atoi(argv[i] + 10);
        else
            argv[Kept++] = argv[i];
    }
    argc = Kept;
    return Count;
}

} // namespace

int main(int argc, char** argv)
{
    vorlane::bench::SetRecordCount(TakeRecordCount(argc, argv));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("Records: %d\n", vorlane::bench::RecordCount());
    vorlane::bench::RegisterMemTableCases();
    vorlane::bench::RegisterMasterDetailCases();
    vorlane::bench::RegisterPersistenceCases();
    vorlane::bench::RegisterTextCases();
    vorlane::bench::RegisterDriverCases();
    vorlane::bench::RegisterGridCases();
    vorlane::bench::RegisterPivotCases();
    vorlane::bench::RegisterPrintCases();
    vorlane::bench::RegisterDBGridCases();
    vorlane::bench::RegisterPlannerCases();
    vorlane::bench::RegisterFilterCases();
    vorlane::bench::RegisterGridExportCases();
    vorlane::bench::RegisterSumListCases();
    vorlane::bench::TSummaryReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    vorlane::bench::ReleaseGridWidgets();
    vorlane::bench::ReleaseFixtures();
    vorlane::bench::PrintSummary();
    benchmark::Shutdown();
    return 0;
}
