// take-topics-from <old program folder>: run in a new version's program
// folder, brings in the topics of the old one (see TakeTopicsFrom). The old
// folder is only read. Exit code 0 when every topic is here, 1 when some
// could not come, 2 when nothing was looked at. Run as main by Main.cpp, or
// from lib/take-topics-from.so by the release's launcher.

#include "data/ProgramFolder.h"
#include "import/TopicUpgrade.h"
#include "system/SystemServices.h"

#include <cstdio>
#include <string>

extern "C" int ProgramMain(int Argc, char** Argv)
{
    if (Argc != 2 || Argv[1][0] == '\0') {
        std::fputs("Использование / usage: take-topics-from <папка старой версии / old version's folder>\n", stderr);
        return 2;
    }
    const std::string ProgramDir = ProgramDirOf(ExecutablePath());
    std::string OldProgramDir = Argv[1];
    if (OldProgramDir.back() != PathDelim)
        OldProgramDir += PathDelim;
    const TTopicsTaken Result = TakeTopicsFrom(OldProgramDir, ProgramDir);
    const bool Refused = Result.Refused != TUpgradeRefusal::None;
    std::fputs(TopicsTakenReport(Result).c_str(), !Refused && Result.Left.empty() ? stdout : stderr);
    if (Refused)
        return 2;
    return Result.Left.empty() ? 0 : 1;
}
