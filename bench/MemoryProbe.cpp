#include "MemoryProbe.h"

#include "BenchFolder.h"
#include "BookWindows.h"
#include "ChildProcess.h"
#include "tests/drivers/FormDriver.h"
#include "view/MainForm.h"
#include "view/ReadingState.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// A figure of /proc/self/status, in kB.
long StatusKb(const std::string& Key)
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind(Key, 0) == 0)
            return std::stol(Line.substr(Key.size()));
    return -1;
}

// Starts the peak resident set afresh from the present one, so that what a
// step takes shows in full, not only where it goes past an earlier peak
// (start-up's, which varies from process to process by more than a page
// turn takes).
long RestartPeakKb()
{
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKb("VmRSS:");
}

// Reads the file through a small buffer, so that its pages are in the page
// cache, as they are once the topic has been read, and the search scans them
// in place.
void BringIntoCache(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    char Block[64 << 10];
    while (Fd >= 0 && read(Fd, Block, sizeof Block) > 0) {}
    if (Fd >= 0)
        close(Fd);
}

std::string ReadAll(int Fd)
{
    std::string Text;
    char Buffer[256];
    ssize_t Got;
    while ((Got = read(Fd, Buffer, sizeof Buffer)) > 0)
        Text.append(Buffer, size_t(Got));
    return Text;
}

} // namespace

int RunMemoryProbe(int Argc, char** Argv)
{
    if (Argc != 5)
        return 2;
    OpenBook(Argv[2]);
    Form1->OnShow = nullptr;
    Form1->Show();
    FormDriver::ProcessEvents();
    ChooseTopic(std::stoi(Argv[3]));
    const bool Read = std::string(Argv[4]) == "read";
    if (!Read)
        BringIntoCache(TopicPath(TopicFile));
    const int Writer = Read ? open(TopicPath(TopicFile).c_str(), O_WRONLY | O_CLOEXEC) : -1;
    FormDriver::PaintNow(*Form1);
    const long Before = RestartPeakKb();
    GoToLastPair();
    FormDriver::PaintNow(*Form1);
    const long After = StatusKb("VmHWM:");
    std::printf("%ld %ld %d %zu %zu\n", Before, After, int(LastPage), Form1->LeftPage->Caption().size(),
                Form1->RightPage->Caption().size());
    if (Writer >= 0)
        close(Writer);
    CloseBook();
    return 0;
}

TPeakMemory MeasurePeakMemory(int Megabytes, TProbeWay Way)
{
    TPeakMemory Peak;
    const TBenchTopic& Topic = Bench().Topic(Megabytes);
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return {0, 0, 0, "no pipe"};
    const pid_t Child = Launch({{SelfPath(), MemoryProbeArgument, Bench().ProgramDir(), std::to_string(Topic.Row),
                                 Way == TProbeWay::Read ? "read" : "mapped"},
                                {"QT_QPA_PLATFORM=offscreen"},
                                Pipe[1]});
    close(Pipe[1]);
    std::istringstream Report(ReadAll(Pipe[0]));
    close(Pipe[0]);
    const int Status = WaitFor(Child);
    int Last = 0;
    size_t Left = 0, Right = 0;
    if (!(Report >> Peak.BeforeKb >> Peak.AfterKb >> Last >> Left >> Right) || Status != 0)
        Peak.Fault = "the probe did not report";
    else if (Last != Topic.Shape.LastPage || Left != Topic.Shape.LeftText.size()
             || Right != Topic.Shape.RightText.size())
        Peak.Fault = "the probe did not show the last pair";
    Peak.CaptionBytes = Left + Right;
    return Peak;
}
