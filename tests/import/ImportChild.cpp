// The import alone, without any window, for tests that kill it or run two at
// once: import_child <program folder> [chosen file ...]. With no file chosen
// it does what a start does before the catalogue is read. Prints what the user
// would be told. A sched_yield before and one after the import mark its own
// system calls in a trace, apart from those of the start and end of a process.

#include "import/TopicImport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <vector>

int main(int Argc, char** Argv)
{
    if (Argc < 2)
        return 2;
    // The largest file the import may write, in bytes: its writes then fail
    // as on a full disk, and it takes back what it had done.
    if (const char* Limit = std::getenv("IMPORT_FILE_SIZE_LIMIT")) {
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t Bytes = std::strtoull(Limit, nullptr, 10);
        const rlimit Both{Bytes, Bytes};
        setrlimit(RLIMIT_FSIZE, &Both);
    }
    const std::string ProgramDir = Argv[1];
    const std::vector<std::string> Chosen(Argv + 2, Argv + Argc);
    sched_yield();
    if (Chosen.empty()) {
        FinishInterruptedImport(ProgramDir);
        sched_yield();
        return 0;
    }
    const std::string Told = NotImportedMessage(ImportFiles(Chosen, ProgramDir));
    sched_yield();
    std::fwrite(Told.data(), 1, Told.size(), stdout);
    return 0;
}
