/*
 * The summary table and the memory probe; see BenchSummary.h.
 */
#include "BenchSummary.h"

#include <QFile>
#include <QStringList>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace vorlane::bench {

namespace {

// One measured side of a case. Seconds stays 0 when the run failed and Error holds the message;
// the byte fields stay -1 when the run set no memory counter, which the table prints as a blank
// cell.
struct TSideResult
{
    QString Side;
    double Seconds = 0;
    double RetainedBytes = -1;
    double PeakBytes = -1;
    QString Error;
};

// Sides keeps the order in which the runs were reported, and the table prints its rows in that
// order.
struct TCaseResult
{
    QString Case;
    std::vector<TSideResult> Sides;
};

//! A goal of the issue: Kind says how ours must compare with Peer in the cases starting with
//! CasePrefix.
struct TGoal
{
    // The trailing underscore in a prefix matters: "C2_" matches "C2_…" but not "C20_…" or
    // "C22_…". Peer has to equal the side name exactly.
    const char* CasePrefix;
    const char* Peer;
    // PeerSlowerBy asks for peer time >= Factor * ours, OursWithin for ours <= Factor * peer time.
    // With Factor 5 and ours at 0.1 s the peer must take at least 0.5 s; with Factor 1.5 and a
    // peer at 0.1 s ours may take up to 0.15 s.
    enum { PeerSlowerBy, OursWithin } Kind;
    double Factor;
};

// GoalVerdict stops at the first entry matching both prefix and peer, so a second entry for the
// same pair would have no effect. A case can have several entries as long as their peers differ,
// as C2 does.
const TGoal Goals[] = {
    {"C1_", "QStandardItemModel", TGoal::PeerSlowerBy, 5},
    {"C2_", "QSortFilterProxyModel", TGoal::PeerSlowerBy, 5},
    {"C3_", "QSortFilterProxyModel", TGoal::PeerSlowerBy, 5},
    {"C9_", "QTableView", TGoal::PeerSlowerBy, 5},
    {"C2_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C3_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C4_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C2_", "floor", TGoal::OursWithin, 1.5},
    {"C7_", "floor", TGoal::OursWithin, 1.5},
    {"C20_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C21_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C22_", "full build", TGoal::OursWithin, 0.333},
    {"C23_", "QTableView", TGoal::PeerSlowerBy, 5},
    {"C24_", "QSortFilterProxyModel", TGoal::PeerSlowerBy, 20},
    {"C30_", "QPdfWriter", TGoal::OursWithin, 2},
    {"C31_", "QPdfWriter", TGoal::OursWithin, 2},
    {"C40_", "QSortFilterProxyModel", TGoal::PeerSlowerBy, 5},
    {"C41_", "QSortFilterProxyModel", TGoal::PeerSlowerBy, 5},
    {"C40_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C41_", "SQLite", TGoal::PeerSlowerBy, 1},
    {"C42_", "floor", TGoal::OursWithin, 1.5},
    {"C43_", "floor", TGoal::OursWithin, 1.5},
    {"C50_", "no footers", TGoal::OursWithin, 2},
    {"C50_", "full rescan", TGoal::PeerSlowerBy, 100},
    {"C52_", "row walk", TGoal::PeerSlowerBy, 100},
    {"C53_", "1000 selected", TGoal::OursWithin, 2},
    {"C60_", "floor", TGoal::OursWithin, 1.5},
    {"C61_", "floor", TGoal::OursWithin, 1.5},
    {"C62_", "floor", TGoal::OursWithin, 1.5},
    {"C63_", "floor", TGoal::OursWithin, 1.5},
    {"C64_", "floor", TGoal::OursWithin, 2},
    {"C70_", "1000 items", TGoal::OursWithin, 2},
    {"C71_", "1000 items", TGoal::OursWithin, 2},
};
constexpr double MaxBytesPerRecord = 200;

// Filled by ReportRuns while the benchmarks run and read by PrintSummary, which therefore has to
// come after them.
std::vector<TCaseResult> GCases;
std::vector<std::pair<QString, QString>> GNotBuilt;

// Finds the case or appends it, so cases stay in the order they were first reported. The reference
// points into GCases and is valid only until the next new case is appended; use it at once and
// don't keep it.
TCaseResult& CaseNamed(const QString& Name)
{
    for (TCaseResult& C : GCases)
        if (C.Case == Name)
            return C;
    GCases.push_back({Name, {}});
    return GCases.back();
}

QString FormatSeconds(double S)
{
    // Zero stands for no time, as for a failed or absent side. Otherwise the unit follows the
    // size: 0.0125 gives "12.50 ms", 0.00005 gives "50.0 us".
    if (S <= 0)
        return QStringLiteral("-");
    if (S >= 1)
        return QString::number(S, 'f', 3) + QStringLiteral(" s");
    if (S >= 1e-3)
        return QString::number(S * 1e3, 'f', 2) + QStringLiteral(" ms");
    return QString::number(S * 1e6, 'f', 1) + QStringLiteral(" us");
}

//! "met"/"MISSED" and the goal's wording, or empty when no goal covers the pair.
QString GoalVerdict(const QString& Case, const QString& Peer, double Ours, double PeerTime)
{
    for (const TGoal& G : Goals) {
        if (!Case.startsWith(QLatin1String(G.CasePrefix)) || Peer != QLatin1String(G.Peer))
            continue;
        // Without both times there is nothing to compare, and a 0 for ours would otherwise pass
        // either test.
        if (Ours <= 0 || PeerTime <= 0)
            return QStringLiteral("n/a");
        const bool Met = G.Kind == TGoal::PeerSlowerBy ? PeerTime >= G.Factor * Ours : Ours <= G.Factor * PeerTime;
        const QString Wording = G.Kind == TGoal::PeerSlowerBy ? (
                                    G.Factor == 1 ? QStringLiteral("ahead") : QStringLiteral("%1x ahead").arg(G.Factor))
                                                              : QStringLiteral("<= %1x floor").arg(G.Factor);
        return (Met ? QStringLiteral("met (") : QStringLiteral("MISSED (")) + Wording + QLatin1Char(')');
    }
    return QString();
}

// Widths needs at least as many entries as Cells. A cell longer than its width is not cut but
// pushes the rest of the row to the right; trimming drops the padding left by empty cells at the
// end.
void PrintRow(const QStringList& Cells, const std::vector<int>& Widths)
{
    QString Line;
    for (int i = 0; i < Cells.size(); ++i)
        Line += Cells[i].leftJustified(Widths[std::size_t(i)]) + QLatin1Char(' ');
    std::printf("%s\n", Line.trimmed().toUtf8().constData());
}

QString BytesText(double Bytes)
{
    return Bytes < 0 ? QString() : QString::number(Bytes, 'f', 0);
}

// Picks one value out of lines such as "VmRSS:   123456 kB", here 123456. The colon added to Key
// makes the whole name match. Answers 0 when the file can't be opened or the key is absent.
long ReadStatusKb(const char* Key)
{
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray Prefix = QByteArray(Key) + ':';
    for (const QByteArray& Line : Status.readAll().split('\n'))
        if (Line.startsWith(Prefix))
            return Line.mid(Prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// glibc counts blocks it maps separately with mmap in hblkhd, not in uordblks, so large buffers
// would be missed without the sum.
std::size_t HeapInUse()
{
    const struct mallinfo2 Info = mallinfo2();
    return Info.uordblks + Info.hblkhd;
}

} // namespace

TSummaryReporter::TSummaryReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) { }

void TSummaryReporter::ReportRuns(const std::vector<Run>& Reports)
{
    ConsoleReporter::ReportRuns(Reports);
    for (const Run& R : Reports) {
        // Skips the aggregate rows (mean, median and the like) that come with repetitions; they
        // are not runs of a side.
        if (R.run_type != Run::RT_Iteration)
            continue;
        const QString Name = QString::fromStdString(R.run_name.function_name);
        // Only the last slash separates the side, since a case name may hold slashes:
        // "C9_GridPaint/100000/ours" gives case "C9_GridPaint/100000" and side "ours".
        const int Slash = Name.lastIndexOf(QLatin1Char('/'));
        TSideResult Side;
        Side.Side = Slash < 0 ? QStringLiteral("ours") : Name.mid(Slash + 1);
        if (R.error_occurred)
            Side.Error = QString::fromStdString(R.error_message);
        else
            Side.Seconds = R.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(R.time_unit);
        if (auto It = R.counters.find(RetainedBytesCounter); It != R.counters.end())
            Side.RetainedBytes = It->second.value;
        if (auto It = R.counters.find(PeakBytesCounter); It != R.counters.end())
            Side.PeakBytes = It->second.value;
        CaseNamed(Slash < 0 ? Name : Name.left(Slash)).Sides.push_back(Side);
    }
}

void NoteNotBuilt(const QString& Case, const QString& What)
{
    GNotBuilt.emplace_back(Case, What);
}

void PrintSummary()
{
    const std::vector<int> Widths = {26, 22, 11, 11, 8, 9, 9, 22};
    std::printf("\n==== Summary (ratio = ours / peer; bytes = per record: heap retained, peak RSS growth) ====\n");
    PrintRow({QStringLiteral("case"), QStringLiteral("peer"), QStringLiteral("ours"), QStringLiteral("peer time"),
              QStringLiteral("ratio"), QStringLiteral("bytes"), QStringLiteral("peak"), QStringLiteral("goal")},
             Widths);
    for (const TCaseResult& C : GCases) {
        // Points into C.Sides, so the peer loop below can skip this row by address. It stays null
        // when the case has no "ours" side, and then every side is printed as a peer.
        const TSideResult* Ours = nullptr;
        for (const TSideResult& S : C.Sides)
            if (S.Side == QLatin1String("ours"))
                Ours = &S;
        const double OursTime = Ours ? Ours->Seconds : 0;
        if (Ours) {
            QString Goal;
            // The memory goal has no peer to be held against, so it is judged here on our own row
            // rather than through Goals.
            if (C.Case.startsWith(QLatin1String("C1_")) && Ours->RetainedBytes >= 0)
                Goal = (Ours->RetainedBytes < MaxBytesPerRecord ? QStringLiteral("met (< %1 B/rec)")
                                                                : QStringLiteral("MISSED (< %1 B/rec)"))
                           .arg(MaxBytesPerRecord);
            PrintRow({C.Case, QStringLiteral("(ours)"), Ours->Error.isEmpty() ? FormatSeconds(OursTime) : Ours->Error,
                      QString(), QString(), BytesText(Ours->RetainedBytes), BytesText(Ours->PeakBytes), Goal},
                     Widths);
        }
        for (const TSideResult& S : C.Sides) {
            if (&S == Ours)
                continue;
            // Below 1 means ours is faster: 0.2 s against 1 s gives 0.200, exactly the limit of a
            // "5x ahead" goal. Left blank when either time is missing.
            const QString Ratio = OursTime > 0 && S.Seconds > 0 ? QString::number(OursTime / S.Seconds, 'f', 3)
                                                                : QString();
            PrintRow({C.Case, S.Side, Ours ? FormatSeconds(OursTime) : QStringLiteral("(none)"),
                      S.Error.isEmpty() ? FormatSeconds(S.Seconds) : S.Error, Ratio, BytesText(S.RetainedBytes),
                      BytesText(S.PeakBytes), GoalVerdict(C.Case, S.Side, OursTime, S.Seconds)},
                     Widths);
        }
    }
    for (const auto& [Case, What] : GNotBuilt)
        std::printf("%s: not built yet (%s)\n", Case.toUtf8().constData(), What.toUtf8().constData());
    std::fflush(stdout);
}

// ---- Memory probe -------------------------------------------------------------------------------------

void TMemoryProbe::Start()
{
    // Writing 5 to clear_refs resets the peak resident size (VmHWM) to the current one.
    QFile ClearRefs(QStringLiteral("/proc/self/clear_refs"));
    // When the file can't be opened the peak is not reset, and VmHWM still covers everything the
    // process did before.
    if (ClearRefs.open(QIODevice::WriteOnly))
        ClearRefs.write("5");
    // Hands free heap pages back to the system before VmRSS is read. Otherwise the measured work
    // could reuse pages already resident and its growth would look too small.
    malloc_trim(0);
    FHeapAtStart = HeapInUse();
    FRssAtStartKb = ReadStatusKb("VmRSS");
}

double TMemoryProbe::RetainedBytes() const
{
    // Each value is converted before subtracting because both are unsigned: a heap smaller than at
    // Start must give a negative number, not a huge one. Call it while the measured data is still
    // alive, or its bytes are no longer counted.
    return double(HeapInUse()) - double(FHeapAtStart);
}

double TMemoryProbe::PeakGrowthBytes() const
{
    // The status file counts in units of 1024 bytes: a peak 200000 kB above the start is 204800000
    // bytes, or 204.8 per record at a million records.
    return double(ReadStatusKb("VmHWM") - FRssAtStartKb) * 1024.0;
}

void ReportBytesPerRecord(benchmark::State& State, const TMemoryProbe& Probe, int Records)
{
    // Leaves both counters unset, which avoids a division by zero and shows as blank cells in the
    // summary.
    if (Records <= 0)
        return;
    State.counters[RetainedBytesCounter] = Probe.RetainedBytes() / Records;
    State.counters[PeakBytesCounter] = Probe.PeakGrowthBytes() / Records;
}

} // namespace vorlane::bench
