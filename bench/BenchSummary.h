#pragma once
/*
 * What the suite prints at the end: every case beside each of its peers, with their ratio, the
 * bytes per record of the load case and the goals the results are held against.
 * Benchmarks are named "<case>/<side>" (the case itself may contain more slashes, e.g.
 * "C9_GridPaint/100000"); the side "ours" is our component, every other side is a peer named
 * after what it is ("QStandardItemModel", "SQLite", "floor", …). A case whose component does not
 * exist yet is registered with NoteNotBuilt instead of being measured.
 */
#include <benchmark/benchmark.h>

#include <QString>
#include <cstddef>

namespace vorlane::bench {

//! Counter names the summary reads from a run.
inline constexpr const char* RetainedBytesCounter = "bytes_per_record";
inline constexpr const char* PeakBytesCounter = "peak_bytes_per_record";

//! A console reporter that also keeps every run for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter
{
public:
    //! Colours only on a terminal.
    TSummaryReporter();
    void ReportRuns(const std::vector<Run>& Reports) override;
};

//! A line "not built yet" in the summary for Case.
void NoteNotBuilt(const QString& Case, const QString& What);
//! Prints the summary table to stdout.
void PrintSummary();

//! Heap and peak-RSS growth between Start and the reading (glibc malloc statistics and
//! /proc/self/status VmHWM, whose peak Start resets).
class TMemoryProbe
{
public:
    void Start();
    //! Heap bytes still allocated since Start.
    double RetainedBytes() const;
    //! Peak resident size since Start minus the resident size at Start.
    double PeakGrowthBytes() const;

private:
    std::size_t FHeapAtStart = 0;
    long FRssAtStartKb = 0;
};

//! Stores both memory readings of Probe as per-record counters of State.
void ReportBytesPerRecord(benchmark::State& State, const TMemoryProbe& Probe, int Records);

} // namespace vorlane::bench
