// The reading path: turning to the last pair of a topic, against the fastest
// possible pass over the same file, warm and cold; a page turn with the book
// painted, with small and with big pages; the header and the catalogue
// readers.

#include "BenchFolder.h"
#include "BookWindows.h"
#include "data/Catalogue.h"
#include "data/LineScan.h"
#include "data/TopicFile.h"
#include "MedianReporter.h"
#include "tests/drivers/AccessibilityDriver.h"
#include "tests/drivers/FormDriver.h"
#include "view/ContentsForm.h"
#include "view/MainForm.h"
#include "view/ReadingState.h"
#include "view/TwoPageView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The physical limit: the file read in blocks and nothing done with it. On
// this kind of machine 128 kB blocks read fastest (they stay in the core's
// cache; 1 MB blocks take about three times as long).
size_t PlainRead(const std::string& Path)
{
    constexpr size_t BlockSize = 128 << 10;
    static const std::unique_ptr<char[]> Block = std::make_unique_for_overwrite<char[]>(BlockSize);
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return 0;
    size_t Bytes = 0;
    ssize_t Got;
    while ((Got = read(Fd, Block.get(), BlockSize)) > 0)
        Bytes += size_t(Got);
    close(Fd);
    return Bytes;
}

// Drops the file from the page cache, so that the next read comes from the
// disk. Whether the system did drop it, every page of it, is checked: where
// it keeps the file or a part (another holder, a file system that ignores
// the advice) there is no cold read to be had.
bool DropFromCache(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    posix_fadvise(Fd, 0, 0, POSIX_FADV_DONTNEED);
    struct stat Info {};
    bool Dropped = fstat(Fd, &Info) == 0 && Info.st_size > 0;
    const size_t Length = Dropped ? size_t(Info.st_size) : 0;
    void* Map = Dropped ? mmap(nullptr, Length, PROT_READ, MAP_SHARED, Fd, 0) : MAP_FAILED;
    if (Map != MAP_FAILED) {
        const long Page = sysconf(_SC_PAGESIZE);
        std::vector<unsigned char> Resident((Length + size_t(Page) - 1) / size_t(Page));
        if (mincore(Map, Length, Resident.data()) == 0)
            for (const unsigned char Flag : Resident)
                Dropped = Dropped && !(Flag & 1);
        munmap(Map, Length);
    }
    close(Fd);
    return Dropped;
}

const TBenchTopic* TopicOrSkip(benchmark::State& State)
{
    if (Bench().Has(int(State.range(0))))
        return &Bench().Topic(int(State.range(0)));
    State.SkipWithError("the topic was not written (not enough free disk)");
    return nullptr;
}

// Drops the file from the page cache, untimed; false, with the benchmark
// skipped, where the system keeps it cached.
bool DroppedOrSkip(benchmark::State& State, const std::string& Path)
{
    State.PauseTiming();
    const bool Dropped = DropFromCache(Path);
    State.ResumeTiming();
    if (!Dropped)
        State.SkipWithError("the system keeps the file cached: no cold read here");
    return Dropped;
}

// The plain read of the file from the page cache, or (Cold) from the disk.
void ReadPlainly(benchmark::State& State, bool Cold)
{
    const TBenchTopic* Topic = TopicOrSkip(State);
    if (!Topic)
        return;
    const std::string Path = Bench().TopicPath(Topic->Megabytes);
    for (auto _ : State) {
        if (Cold && !DroppedOrSkip(State, Path))
            return;
        benchmark::DoNotOptimize(PlainRead(Path));
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Topic->Shape.Bytes));
}

void BM_Baseline_PlainRead(benchmark::State& State) { ReadPlainly(State, false); }
void BM_Baseline_ColdRead(benchmark::State& State) { ReadPlainly(State, true); }

// The book as the user sees it: shown, and painted after each turn.
void ShowBook()
{
    static bool Shown = false;
    if (std::exchange(Shown, true))
        return;
    Form1->OnShow = nullptr;
    Form1->Show();
    FormDriver::ProcessEvents();
}

// The topic of the benchmark's argument, open on the book at its last pair;
// null, with the benchmark skipped, where the topic was not written.
const TBenchTopic* LastPairOnTheBook(benchmark::State& State)
{
    const TBenchTopic* Topic = TopicOrSkip(State);
    if (!Topic)
        return nullptr;
    ShowBook();
    ChooseTopic(Topic->Row);
    GoToLastPair();
    return Topic;
}

// The last page button of the book on screen: the search through the whole
// file, the two pages read, and the book painted; the file in the page
// cache, or (Cold) dropped from it before each turn.
void ShowTheLastPair(benchmark::State& State, bool Cold)
{
    const TBenchTopic* Topic = LastPairOnTheBook(State);
    if (!Topic)
        return;
    if (const std::string Fault = LastPairFault(Topic->Shape); !Fault.empty()) {
        State.SkipWithError(Fault.c_str());
        return;
    }
    const std::string Path = Bench().TopicPath(Topic->Megabytes);
    for (auto _ : State) {
        if (Cold && !DroppedOrSkip(State, Path))
            return;
        ShowPages();
        FormDriver::PaintNow(*Form1);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Topic->Shape.Bytes));
}

void BM_LastPair_Painted(benchmark::State& State) { ShowTheLastPair(State, false); }
void BM_LastPair_Painted_Cold(benchmark::State& State) { ShowTheLastPair(State, true); }

// A click on the right page's corner, from the first pair to the second,
// with pages of 1.6 kB (the 1 MB topic) and of 1 MB; the book painted after
// each turn, or nothing painted (the pages only read into the labels).
void TurnToTheSecondPair(benchmark::State& State, bool Painted)
{
    const TBenchTopic* Topic = TopicOrSkip(State);
    if (!Topic)
        return;
    ShowBook();
    ChooseTopic(Topic->Row);
    for (auto _ : State) {
        CurrentPage = 1;
        Form1->Image3Click(Form1);
        if (Painted)
            FormDriver::PaintNow(*Form1);
    }
    if (!Painted)
        FormDriver::ProcessEvents();
    if (CurrentPage != 3 || Form1->LeftPage->Caption().empty() || Form1->RightPage->Caption().empty())
        State.SkipWithError("the turn did not show pages 3 and 4");
}

void BM_PageTurn_Painted(benchmark::State& State) { TurnToTheSecondPair(State, true); }
void BM_PageTurn_Unpainted(benchmark::State& State) { TurnToTheSecondPair(State, false); }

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

// The copy of page bodies alone, over the whole topic of 1 MB pages as it
// lies in memory, with each way of copying (the argument: fastest, SSE2,
// one byte at a time): from each line that stops the copy (a page marker,
// brace or other directive) on past it to the next.
void BM_CopyBodyLines(benchmark::State& State)
{
    std::ifstream File(Bench().TopicPath(PagesOf1MbTopic), std::ios::binary);
    const std::string Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
    const auto Scanner = static_cast<TLineScanner>(State.range(0));
    std::string Room(Bytes.size(), '\0');
    for (auto _ : State) {
        char* Out = Room.data();
        for (size_t I = 0; I < Bytes.size();) {
            const size_t Stop = CopyBodyLines(Scanner, Bytes.data(), I, Bytes.size(), Out);
            const void* End = std::memchr(Bytes.data() + Stop, '\r', Bytes.size() - Stop);
            I = End ? size_t(static_cast<const char*>(End) - Bytes.data()) + 1 : Bytes.size();
            I += I < Bytes.size() && Bytes[I] == '\n';
        }
        benchmark::DoNotOptimize(Out);
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes.size()));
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
BENCHMARK(BM_Baseline_PlainRead)->Arg(1)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
// Each cold figure is taken many times, each time briefly, so that with the
// repetitions run in random order the disk's moods fall on the program and
// on its yardstick alike; their quartiles show the spread.
BENCHMARK(BM_Baseline_ColdRead)->Apply([](auto* Figure) { TakenManyTimes(Figure->Arg(100), 2, 15); });
BENCHMARK(BM_CopyBodyLines)
    ->Arg(int(TLineScanner::Fastest))
    ->Arg(int(TLineScanner::Sse2))
    ->Arg(int(TLineScanner::OneByOne))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPages_LastPair)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPages_LastPair_Events)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPair_Painted)->Arg(1)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LastPair_Painted_Cold)->Apply([](auto* Figure) { TakenManyTimes(Figure->Arg(100), 2, 15); });
BENCHMARK(BM_PageTurn_Painted)->Arg(1)->Arg(PagesOf1MbTopic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurn_Unpainted)->Arg(1)->Arg(PagesOf1MbTopic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHeader)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCatalogue_256_IntoList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadCatalogue_256_IntoContentsList)->Unit(benchmark::kMicrosecond);
