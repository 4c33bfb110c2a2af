// The reading path: turning to the last pair of a topic, against the fastest
// possible pass over the same file; the header and the catalogue readers.

#include "BenchFolder.h"
#include "BookWindows.h"
#include "Catalogue.h"
#include "ContentsForm.h"
#include "ReadingState.h"
#include "TopicFile.h"
#include "TwoPageView.h"
#include "testing/AccessibilityDriver.h"
#include "testing/FormDriver.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// What any reader of the whole file must at least do: read it in large
// blocks and find its line ends. Nothing is kept.
size_t CountLineEnds(const std::string& Path)
{
    constexpr size_t BlockSize = 1 << 20;
    static const std::unique_ptr<char[]> Block = std::make_unique_for_overwrite<char[]>(BlockSize);
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return 0;
    size_t LineEnds = 0;
    ssize_t Got;
    while ((Got = read(Fd, Block.get(), BlockSize)) > 0) {
        const char* At = Block.get();
        const char* const End = At + Got;
        while (const void* Found = std::memchr(At, '\r', size_t(End - At))) {
            ++LineEnds;
            At = static_cast<const char*>(Found) + 1;
        }
    }
    close(Fd);
    return LineEnds;
}

void BM_Baseline_ScanLineEnds(benchmark::State& State)
{
    const TBenchTopic& Topic = Bench().Topic(int(State.range(0)));
    const std::string Path = Bench().TopicPath(Topic.Megabytes);
    for (auto _ : State)
        benchmark::DoNotOptimize(CountLineEnds(Path));
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Topic.Shape.Bytes));
}

void BM_ShowPages_LastPair(benchmark::State& State)
{
    const TBenchTopic& Topic = Bench().Topic(int(State.range(0)));
    ChooseTopic(Topic.Row);
    GoToLastPair();
    if (const std::string Fault = LastPairFault(Topic.Shape); !Fault.empty()) {
        State.SkipWithError(Fault.c_str());
        return;
    }
    for (auto _ : State)
        ShowPages();
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Topic.Shape.Bytes));
}

// Turning to the last pair and processing the events that follow, with no
// screen reader (second argument 0) and with one listening (1): then every
// caption change is noted, and the changed texts are compared and told.
void BM_ShowPages_LastPair_Events(benchmark::State& State)
{
    const TBenchTopic& Topic = Bench().Topic(int(State.range(0)));
    ChooseTopic(Topic.Row);
    GoToLastPair();
    const bool Listening = State.range(1) != 0;
    if (Listening)
        AccessibilityDriver::StartRecording();
    for (auto _ : State) {
        ShowPages();
        FormDriver::ProcessEvents();
    }
    if (Listening)
        AccessibilityDriver::StopRecording();
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Topic.Shape.Bytes));
}

void BM_ReadHeader(benchmark::State& State)
{
    const TBenchTopic& Topic = Bench().Topic(int(State.range(0)));
    const std::string Path = Bench().TopicPath(Topic.Megabytes);
    for (auto _ : State) {
        int32_t Last = 0;
        ReadHeader(Path, Last);
        benchmark::DoNotOptimize(Last);
        if (Last != Topic.Shape.LastPage) {
            State.SkipWithError("ReadHeader did not find the last page number");
            return;
        }
    }
}

// Into a plain list: the reader's own cost.
void BM_ReadCatalogue_256_IntoList(benchmark::State& State)
{
    TStringList Titles;
    TTopicFileTable Files;
    for (auto _ : State)
        ReadCatalogue(Bench().CataloguePath(), Titles, Files);
    if (Titles.Count() != 256 || Files[255] != "other255.jkb")
        State.SkipWithError("the catalogue did not read as 256 entries");
}

// Into the contents dialog's list box, as the topic selection does.
void BM_ReadCatalogue_256_IntoContentsList(benchmark::State& State)
{
    TStrings& Rows = Form2->ListBox1->Items();
    for (auto _ : State)
        ReadCatalogue(Bench().CataloguePath(), Rows, TopicFiles);
    if (Rows.Count() != 256 || TopicFiles[255] != "other255.jkb")
        State.SkipWithError("the catalogue did not read as 256 entries");
}

} // namespace

BENCHMARK(BM_Baseline_ScanLineEnds)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPages_LastPair)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPages_LastPair_Events)->Args({1, 0})->Args({1, 1})->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHeader)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCatalogue_256_IntoList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCatalogue_256_IntoContentsList)->Unit(benchmark::kMicrosecond);
