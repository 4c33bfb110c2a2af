// The import of 100 downloaded topics into a collection that already holds
// 100 add-on files, through the real file dialog.

#include "BenchFolder.h"
#include "Form.h"
#include "OpenDialog.h"
#include "TopicImport.h"
#include "testing/FileDialogDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Present = 100;
constexpr int Chosen = 100;

std::string Download(int K)
{
    return "joke" + std::to_string(K) + ".jkb";
}

// The state every iteration starts from: addon0 to addon99 listed in the
// catalogue, 100 topics in the download folder, nothing else.
class TImportFolder {
public:
    TImportFolder() : Root(Bench().Scratch("import"))
    {
        fs::create_directory(Root + "Files");
        fs::create_directory(Root + "Downloads");
        for (int K = 0; K < Present; ++K) {
            const std::string Title = ToCp1251("Старая тема ") + std::to_string(K);
            WriteFile(Root + "Files/addon" + std::to_string(K) + ".jkb", SmallTopicText(Title, uint32_t(K + 1)));
            Catalogue += Title + "\r\naddon" + std::to_string(K) + ".jkb\r\n";
        }
        for (int K = 0; K < Chosen; ++K)
            Downloads.push_back(SmallTopicText(ToCp1251("Новая тема ") + std::to_string(K), uint32_t(K + 500)));
        for (int K = 0; K < Chosen; ++K)
            Typed += "\"" + Download(K) + "\" ";
    }

    void Reset() const
    {
        for (int K = Present; K < Present + Chosen; ++K)
            fs::remove(Root + "Files/addon" + std::to_string(K) + ".jkb");
        WriteFile(Root + "Appendix.lst", Catalogue);
        for (int K = 0; K < Chosen; ++K)
            WriteFile(Root + "Downloads/" + Download(K), Downloads[size_t(K)]);
    }

    // Every chosen file arrived under the next free number, and is listed.
    bool Imported() const
    {
        for (int K = 0; K < Present + Chosen; ++K)
            if (!fs::is_regular_file(Root + "Files/addon" + std::to_string(K) + ".jkb"))
                return false;
        return fs::is_empty(Root + "Downloads")
            && fs::file_size(Root + "Appendix.lst") > Catalogue.size();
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
    const TImportFolder Folder;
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

} // namespace

BENCHMARK(BM_Import_100_Into_100)->UseManualTime()->Unit(benchmark::kMillisecond);
