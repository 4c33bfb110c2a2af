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
#include <string>
#include <vector>

namespace {

constexpr double ShowPagesBar = 1.5;
constexpr double StartupBar = 1.2;
constexpr long MemoryBarKb = 2048;

bool Given(const std::vector<char*>& Arguments, const char* Flag)
{
    for (const char* Argument : Arguments)
        if (std::strncmp(Argument, Flag, std::strlen(Flag)) == 0)
            return true;
    return false;
}

// Medians need repetitions; five unless the command line says otherwise.
std::vector<char*> WithDefaults(int Argc, char** Argv)
{
    static char Repetitions[] = "--benchmark_repetitions=5";
    static char AggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    std::vector<char*> Arguments(Argv, Argv + Argc);
    if (!Given(Arguments, "--benchmark_repetitions"))
        Arguments.push_back(Repetitions);
    if (!Given(Arguments, "--benchmark_display_aggregates_only") && !Given(Arguments, "--benchmark_report_aggregates_only"))
        Arguments.push_back(AggregatesOnly);
    Arguments.push_back(nullptr);
    return Arguments;
}

const char* Verdict(bool Within)
{
    return Within ? "within the bar" : "MISSED";
}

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
    std::printf("%s: %.3f ms / %.3f ms = %.2f (bar %.1f: %s)\n", What, *Top * 1e3, *Bottom * 1e3, Ratio, Bar,
                Verdict(Ratio <= Bar));
}

void PrintMemory()
{
    const TPeakMemory Small = MeasurePeakMemory(1);
    const TPeakMemory Large = MeasurePeakMemory(100);
    if (!Small.Fault.empty() || !Large.Fault.empty()) {
        std::printf("Peak resident memory: not measured (%s)\n", (Small.Fault + " " + Large.Fault).c_str());
        return;
    }
    const long Growth = Large.AfterKb - Small.AfterKb;
    std::printf("Peak resident memory after the last pair: 1 MB topic %ld kB (before %ld kB), "
                "100 MB topic %ld kB (before %ld kB); difference %ld kB (bar under %ld kB: %s)\n",
                Small.AfterKb, Small.BeforeKb, Large.AfterKb, Large.BeforeKb, Growth, MemoryBarKb,
                Verdict(Growth < MemoryBarKb));
}

void PrintSummary(const TMedianReporter& Report)
{
    std::printf("\nMedians of the repetitions:\n");
    for (const char* Size : {"1", "10", "100"})
        PrintRatio(Report, ("ShowPages, last pair, " + std::string(Size) + " MB / baseline scan").c_str(),
                   std::string("BM_ShowPages_LastPair/") + Size, std::string("BM_Baseline_ScanLineEnds/") + Size,
                   ShowPagesBar);
    PrintRatio(Report, "Start-up to the contents dialog / bare Qt window", "BM_Startup_ContentsDialog",
               "BM_Startup_BareQtWindow", StartupBar);
    PrintRatio(Report, "  (for comparison, not a bar) start-up / a Qt window listing three rows", "BM_Startup_ContentsDialog",
               "BM_Startup_QtListWindow", StartupBar);
    PrintMemory();
}

} // namespace

int main(int Argc, char** Argv)
{
    // The book's windows are real but never need a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (Argc >= 2 && std::strcmp(Argv[1], MemoryProbeArgument) == 0)
        return RunMemoryProbe(Argc, Argv);

    std::vector<char*> Arguments = WithDefaults(Argc, Argv);
    int Count = static_cast<int>(Arguments.size()) - 1;
    benchmark::Initialize(&Count, Arguments.data());
    if (benchmark::ReportUnrecognizedArguments(Count, Arguments.data()))
        return 1;

    TBenchFolder Folder;
    SetBench(&Folder);
    OpenBook(Folder.ProgramDir());
    TMedianReporter Report;
    benchmark::RunSpecifiedBenchmarks(&Report);
    CloseBook();
    StopStartupServer();
    PrintSummary(Report);
    SetBench(nullptr);
    benchmark::Shutdown();
    return 0;
}
