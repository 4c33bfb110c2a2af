// The import of 100 downloaded topics into a collection that already holds
// 100 add-on files: through the real file dialog, and without it on the disk
// and in memory, where putting each step on the disk costs nothing, so that
// the difference is what the import's durability costs.

#include "BenchFolder.h"
#include "extras/TopicImportDialog.h"
#include "forms/Form.h"
#include "forms/OpenDialog.h"
#include "import/TopicImport.h"
#include "tests/drivers/FileDialogDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Present = 100;
constexpr int ChosenCount = 100;

std::string Download(int K) { return "joke" + std::to_string(K) + ".jkb"; }

// The state every iteration starts from: addon0 to addon99 listed in the
// catalogue, 100 topics in the download folder, nothing else.
class TImportFolder {
public:
    explicit TImportFolder(const std::string& Where) : Root(Where)
    {
        fs::create_directory(Root + "Files");
        fs::create_directory(Root + "Downloads");
        for (int K = 0; K < Present; ++K) {
            const std::string Title = ToCp1251("Старая тема ") + std::to_string(K);
            WriteFile(Root + "Files/addon" + std::to_string(K) + ".jkb", SmallTopicText(Title, uint32_t(K + 1)));
            Catalogue += Title + "\r\naddon" + std::to_string(K) + ".jkb\r\n";
        }
        for (int K = 0; K < ChosenCount; ++K)
            Downloads.push_back(SmallTopicText(ToCp1251("Новая тема ") + std::to_string(K), uint32_t(K + 500)));
        for (int K = 0; K < ChosenCount; ++K)
            Typed += "\"" + Download(K) + "\" ";
    }

    void Reset() const
    {
        for (int K = Present; K < Present + ChosenCount; ++K)
            fs::remove(Root + "Files/addon" + std::to_string(K) + ".jkb");
        WriteFile(Root + "Appendix.lst", Catalogue);
        for (int K = 0; K < ChosenCount; ++K)
            WriteFile(Root + "Downloads/" + Download(K), Downloads[size_t(K)]);
    }

    // Every chosen file arrived under the next free number, and is listed.
    bool Imported() const
    {
        for (int K = 0; K < Present + ChosenCount; ++K)
            if (!fs::is_regular_file(Root + "Files/addon" + std::to_string(K) + ".jkb"))
                return false;
        return fs::is_empty(Root + "Downloads") && fs::file_size(Root + "Appendix.lst") > Catalogue.size();
    }

    const std::string Root;
    std::string Typed;

private:
    std::string Catalogue;
    std::vector<std::string> Downloads;
};

using Clock = std::chrono::steady_clock;

// Timed from the moment the dialog has accepted the choice to the end of the
// import: what the user waits for after pressing Open.
void BM_Import_100_Into_100(benchmark::State& State)
{
    const TImportFolder Folder(Bench().Scratch("import"));
    TForm Owner;
    for (auto _ : State) {
        Folder.Reset();
        TOpenDialog Dialog(Owner);
        Dialog.Filter = "*.jkb|*.jkb";
        Dialog.DefaultExt = "jkb";
        Dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofEnableSizing;
        Dialog.InitialDir = Folder.Root + "Downloads";
        Clock::time_point Accepted;
        std::string Complaint = "the dialog never came up";
        FileDialogDriver::InNextFileDialog([&](FileDialogDriver::TFileDialogHandle& Shown) {
            Shown.Type(Folder.Typed);
            Complaint = Shown.PressOpen();
            Accepted = Clock::now();
        });
        ImportTopics(Dialog, Folder.Root);
        const Clock::time_point Done = Clock::now();
        if (!Complaint.empty() || !Folder.Imported()) {
            State.SkipWithError(("the import did not take the 100 files: " + Complaint).c_str());
            return;
        }
        State.SetIterationTime(std::chrono::duration<double>(Done - Accepted).count());
    }
}

// A folder in memory, removed at the end.
class TMemoryFolder {
public:
    TMemoryFolder()
    {
        std::string Template = "/dev/shm/vorvik-bench-XXXXXX";
        if (mkdtemp(Template.data()))
            Path = Template + "/";
    }
    ~TMemoryFolder()
    {
        std::error_code Ignored;
        if (!Path.empty())
            fs::remove_all(Path, Ignored);
    }
    std::string Path;
};

// The chosen files straight to the import, as a list: argument 0 on the disk
// of the run, 1 in memory.
void BM_ImportFiles_100_Into_100(benchmark::State& State)
{
    const TMemoryFolder Memory;
    const bool InMemory = State.range(0) == 1;
    if (InMemory && Memory.Path.empty()) {
        State.SkipWithError("no memory file system at /dev/shm");
        return;
    }
    const TImportFolder Folder(InMemory ? Memory.Path : Bench().Scratch("import-files"));
    if (InMemory)
        fs::create_directories(Folder.Root);
    std::vector<std::string> Chosen;
    for (int K = 0; K < ChosenCount; ++K)
        Chosen.push_back(Folder.Root + "Downloads/" + Download(K));
    double PerFile = 0;
    for (auto _ : State) {
        Folder.Reset();
        const Clock::time_point Start = Clock::now();
        const bool AllIn = ImportFiles(Chosen, Folder.Root).empty();
        const double Seconds = std::chrono::duration<double>(Clock::now() - Start).count();
        if (!AllIn || !Folder.Imported()) {
            State.SkipWithError("the import did not take the 100 files");
            return;
        }
        State.SetIterationTime(Seconds);
        PerFile += Seconds / ChosenCount * 1e3;
    }
    State.counters["ms_per_file"] = benchmark::Counter(PerFile, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_Import_100_Into_100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFiles_100_Into_100)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
