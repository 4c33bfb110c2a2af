/*
 * Measures peak memory in a fresh process, because a peak never falls and earlier benchmarks would
 * hide the topic's own. MeasurePeakMemory starts this executable again, RunMemoryProbe there shows
 * the topic and prints five numbers, and the parent reads them through a pipe and checks them
 * against the generated topic.
 */
#include "MemoryProbe.h"

#include "BenchFolder.h"
#include "BookWindows.h"
#include "ChildProcess.h"
#include "testdrivers/FormDriver.h"
#include "view/MainForm.h"
#include "view/ReadingState.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The peak resident set of this process so far, in kB.
long PeakResidentKb()
{
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("VmHWM:", 0) == 0)
            return std::stol(Line.substr(6));
    return -1;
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
    if (Argc != 4)
        return 2;
    OpenBook(Argv[2]);
    Form1->OnShow = nullptr;
    Form1->Show();
    FormDriver::ProcessEvents();
    ChooseTopic(std::stoi(Argv[3]));
    FormDriver::PaintNow(*Form1);
    // Taken after a first paint, so that the cost of creating and painting the window is already
    // in the earlier figure.
    const long Before = PeakResidentKb();
    GoToLastPair();
    FormDriver::PaintNow(*Form1);
    const long After = PeakResidentKb();
    std::printf("%ld %ld %d %zu %zu\n", Before, After, int(LastPage), Form1->LeftPage->Caption().size(),
                Form1->RightPage->Caption().size());
    CloseBook();
    return 0;
}

TPeakMemory MeasurePeakMemory(int Megabytes)
{
    TPeakMemory Peak;
    const TBenchTopic& Topic = Bench().Topic(Megabytes);
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return {0, 0, 0, "no pipe"};
    const pid_t Child = Launch({{SelfPath(), MemoryProbeArgument, Bench().ProgramDir(), std::to_string(Topic.Row)},
                                {"QT_QPA_PLATFORM=offscreen"},
                                Pipe[1]});
    // While this process held the write end too, ReadAll would never see the end of the pipe.
    close(Pipe[1]);
    std::istringstream Report(ReadAll(Pipe[0]));
    close(Pipe[0]);
    // Waiting comes after reading, so the child cannot block on a full pipe while its parent waits
    // for it.
    const int Status = WaitFor(Child);
    int Last = 0;
    size_t Left = 0, Right = 0;
    if (!(Report >> Peak.BeforeKb >> Peak.AfterKb >> Last >> Left >> Right) || Status != 0)
        Peak.Fault = "the probe did not report";
    else if (Last != Topic.Shape.LastPage || Left != Topic.Shape.LeftText.size() || Right != Topic.Shape.RightText.size())
        Peak.Fault = "the probe did not show the last pair";
    Peak.CaptionBytes = Left + Right;
    return Peak;
}
