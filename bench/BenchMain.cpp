// The benchmark run: generated topics in a temporary program folder, the
// benchmarks, then the ratios against their bars and the memory peaks.

#include "BenchFolder.h"
#include "BookWindows.h"
#include "MedianReporter.h"
#include "MemoryProbe.h"
#include "StartupBench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double ShowPagesBar = 1.5;
constexpr double LastPairBar = 1.3;
constexpr double ColdLastPairBar = 1.1;
constexpr double PageTurnBar = 1.5;
constexpr double StartupBar = 1.0;
// What turning to the last pair of a big topic may take beyond what it takes
// for a small one and beyond the page texts themselves.
constexpr long MemoryBarKb = 1024;

bool Given(const std::vector<char*>& Arguments, const char* Flag)
{
    for (const char* Argument : Arguments)
        if (Argument && std::strncmp(Argument, Flag, std::strlen(Flag)) == 0)
            return true;
    return false;
}

// Medians need repetitions: five unless the command line says otherwise.
// The repetitions of all benchmarks are run in random order, so that a load
// that comes and goes on the machine falls on a measurement and its
// baseline alike instead of on one of them.
std::vector<char*> WithDefaults(int Argc, char** Argv)
{
    static char Repetitions[] = "--benchmark_repetitions=5";
    static char AggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    static char Interleaving[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> Arguments(Argv, Argv + Argc);
    if (!Given(Arguments, "--benchmark_repetitions"))
        Arguments.push_back(Repetitions);
    if (!Given(Arguments, "--benchmark_display_aggregates_only")
        && !Given(Arguments, "--benchmark_report_aggregates_only"))
        Arguments.push_back(AggregatesOnly);
    if (!Given(Arguments, "--benchmark_enable_random_interleaving"))
        Arguments.push_back(Interleaving);
    Arguments.push_back(nullptr);
    return Arguments;
}

const char* Verdict(bool Within) { return Within ? "within the bar" : "MISSED"; }

void PrintRatio(const TMedianReporter& Report, const char* What, const std::string& Measured,
                const std::string& Baseline, double Bar)
{
    const std::optional<double> Top = Report.Seconds(Measured);
    const std::optional<double> Bottom = Report.Seconds(Baseline);
    if (!Top || !Bottom || *Bottom <= 0) {
        std::printf("%s: not measured in this run\n", What);
        return;
    }
    const double Ratio = *Top / *Bottom;
    std::printf("%s: %.3f ms / %.3f ms = %.2f", What, *Top * 1e3, *Bottom * 1e3, Ratio);
    // The spread: each side's quartiles, and the ratio of the quartiles
    // that lie farthest apart.
    const auto TopSpread = Report.Quartiles(Measured);
    const auto BottomSpread = Report.Quartiles(Baseline);
    if (TopSpread && BottomSpread && BottomSpread->first > 0 && BottomSpread->second > 0)
        std::printf(" [quartiles %.3f-%.3f / %.3f-%.3f ms: %.2f-%.2f]", TopSpread->first * 1e3,
                    TopSpread->second * 1e3, BottomSpread->first * 1e3, BottomSpread->second * 1e3,
                    TopSpread->first / BottomSpread->second, TopSpread->second / BottomSpread->first);
    if (Bar > 0)
        std::printf(" (bar %.1f: %s)", Bar, Verdict(Ratio <= Bar));
    std::printf("\n");
}

// The growth from the small topic to a big one beyond the two page texts,
// which the labels hold whatever is done: as the program runs, and with the
// file read rather than mapped, where only the program's own memory counts.
void PrintMemory(int Megabytes)
{
    if (!Bench().Has(Megabytes))
        return;
    for (const TProbeWay Way : {TProbeWay::Mapped, TProbeWay::Read}) {
        const TPeakMemory Small = MeasurePeakMemory(1, Way);
        const TPeakMemory Large = MeasurePeakMemory(Megabytes, Way);
        const char* const How = Way == TProbeWay::Mapped
                                    ? "as it runs (the page-cache pages that the scan maps counted)"
                                    : "the file read, not mapped (the program's own memory)";
        if (!Small.Fault.empty() || !Large.Fault.empty()) {
            std::printf("Peak resident memory, %s: not measured (%s)\n", How,
                        (Small.Fault + " " + Large.Fault).c_str());
            continue;
        }
        const long SmallGrowth = Small.AfterKb - Small.BeforeKb;
        const long LargeGrowth = Large.AfterKb - Large.BeforeKb;
        const long TextKb = long((Large.CaptionBytes - Small.CaptionBytes) / 1024);
        const long Beyond = LargeGrowth - SmallGrowth - TextKb;
        std::printf("Peak resident memory of turning to the last pair, painted, %s: 1 MB topic +%ld kB (from %ld kB), "
                    "%d MB topic +%ld kB (from %ld kB); difference %ld kB - page texts %ld kB = %ld kB beyond the "
                    "page texts (bar under %ld kB: %s)\n",
                    How, SmallGrowth, Small.BeforeKb, Megabytes, LargeGrowth, Large.BeforeKb, LargeGrowth - SmallGrowth,
                    TextKb, Beyond, MemoryBarKb, Verdict(Beyond < MemoryBarKb));
    }
}

// Each of the import's steps is put on the disk before the next; in memory
// that costs nothing, so the difference per file is what it costs.
void PrintImportCost(const TMedianReporter& Report)
{
    const std::optional<double> Disk = Report.Seconds("BM_ImportFiles_100_Into_100/0");
    const std::optional<double> Memory = Report.Seconds("BM_ImportFiles_100_Into_100/1");
    if (!Disk || !Memory) {
        std::printf("Import per file, on the disk and in memory: not measured in this run\n");
        return;
    }
    std::printf(
        "Import per file: %.3f ms on the disk, %.3f ms in memory; putting its steps on the disk costs %.3f ms\n",
        *Disk * 10, *Memory * 10, (*Disk - *Memory) * 10);
}

void PrintSummary(const TMedianReporter& Report)
{
    std::printf("\nMedians of the repetitions:\n");
    for (const char* Size : {"1", "10", "100"})
        PrintRatio(Report, ("ShowPages, last pair, " + std::string(Size) + " MB / baseline scan").c_str(),
                   std::string("BM_ShowPages_LastPair/") + Size, std::string("BM_Baseline_ScanLineEnds/") + Size,
                   ShowPagesBar);
    // A topic of 1 MB reads in a twentieth of the time its book takes to
    // paint: its figure has no bar.
    for (const char* Size : {"1", "100", "1024"})
        PrintRatio(Report, ("Last pair painted, " + std::string(Size) + " MB / plain read, warm").c_str(),
                   std::string("BM_LastPair_Painted/") + Size, std::string("BM_Baseline_PlainRead/") + Size,
                   std::string(Size) == "1" ? 0 : LastPairBar);
    PrintRatio(Report, "Last pair painted, 100 MB, cold / plain read, cold", "BM_LastPair_Painted_Cold/100",
               "BM_Baseline_ColdRead/100", ColdLastPairBar);
    PrintRatio(Report, "Page turn painted, pages of 1 MB / pages of 1.6 kB",
               "BM_PageTurn_Painted/" + std::to_string(PagesOf1MbTopic), "BM_PageTurn_Painted/1", PageTurnBar);
    PrintRatio(Report, "Start-up to the contents dialog / bare Qt window", "BM_Startup_ContentsDialog",
               "BM_Startup_BareQtWindow", 0);
    // No bars: how much of the lead over the bare window any first text costs.
    PrintRatio(Report, "Start-up of the bare Qt window after the font set-up / bare Qt window",
               "BM_Startup_BareQtWindowAfterFontSetUp", "BM_Startup_BareQtWindow", 0);
    PrintRatio(Report, "Start-up of a Qt window listing three rows / bare Qt window", "BM_Startup_QtListWindow",
               "BM_Startup_BareQtWindow", 0);
    PrintRatio(Report, "Start-up to the contents dialog / a Qt window listing three rows", "BM_Startup_ContentsDialog",
               "BM_Startup_QtListWindow", StartupBar);
    PrintMemory(100);
    PrintMemory(1024);
    PrintImportCost(Report);
}

} // namespace

int main(int Argc, char** Argv)
{
    // The book's windows are real but never need a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (Argc >= 2 && std::strcmp(Argv[1], MemoryProbeArgument) == 0)
        return RunMemoryProbe(Argc, Argv);

    std::vector<char*> Arguments = WithDefaults(Argc, Argv);
    // Read before the benchmark library takes its flags out of the list.
    const bool Color = isatty(1) && !Given(Arguments, "--benchmark_color=false");
    int Count = static_cast<int>(Arguments.size()) - 1;
    benchmark::Initialize(&Count, Arguments.data());
    if (benchmark::ReportUnrecognizedArguments(Count, Arguments.data()))
        return 1;

    try {
        TBenchFolder Folder;
        SetBench(&Folder);
        OpenBook(Folder.ProgramDir());
        TMedianReporter Report(Color);
        benchmark::RunSpecifiedBenchmarks(&Report);
        CloseBook();
#ifdef VORVIK_STARTUP_BENCH
        StopStartupServer();
#endif
        PrintSummary(Report);
        SetBench(nullptr);
    } catch (const std::exception& Failure) {
        // Unwinding removes the generated topics.
        std::fprintf(stderr, "vorvik_bench: %s\n", Failure.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
