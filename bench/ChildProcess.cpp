/*
 * Starts child programs with an adjusted environment and collects them when they end. Launch hands
 * out a pid, which has to reach WaitFor, directly or through KillNow or StopNow, or the ended
 * child stays a zombie.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string NameOf(const std::string& Setting) { return Setting.substr(0, Setting.find('=')); }

std::vector<std::string> Environment(const std::vector<std::string>& Overrides)
{
    std::vector<std::string> Settings;
    for (char** Entry = environ; *Entry; ++Entry) {
        bool Replaced = false;
        for (const std::string& Override : Overrides)
            Replaced = Replaced || NameOf(*Entry) == NameOf(Override);
        if (!Replaced)
            Settings.emplace_back(*Entry);
    }
    Settings.insert(Settings.end(), Overrides.begin(), Overrides.end());
    return Settings;
}

// The result points into Texts, which must stay alive and unchanged until execve has used it; the
// closing null marks the list's end.
std::vector<char*> Pointers(std::vector<std::string>& Texts)
{
    std::vector<char*> Result;
    for (std::string& Text : Texts)
        Result.push_back(Text.data());
    Result.push_back(nullptr);
    return Result;
}

} // namespace

pid_t Launch(const TLaunch& What)
{
    std::vector<std::string> Arguments = What.Arguments;
    std::vector<std::string> Settings = Environment(What.Overrides);
    const std::vector<char*> Argv = Pointers(Arguments);
    const std::vector<char*> Envp = Pointers(Settings);
    const int Quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t Child = fork();
    if (Child == 0) {
        // A benchmark run that dies (Ctrl-C, a closed pipe) takes its X
        // server and programs with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, its death signal never comes; parent 1
        // shows the child has already passed to init.
        if (getppid() == 1)
            _exit(127);
        // Descriptors made by dup2 lack the close-on-exec flag, so 1 and 2 stay open in the new
        // program while Quiet closes.
        dup2(What.StdoutFd >= 0 ? What.StdoutFd : Quiet, 1);
        dup2(Quiet, 2);
        execve(Argv[0], Argv.data(), Envp.data());
        _exit(127);
    }
    close(Quiet);
    return Child;
}

int WaitFor(pid_t Child)
{
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {}
    return Status;
}

namespace {

void EndWith(pid_t Child, int Signal)
{
    // After a failed fork the pid is -1, and kill would take that as every process it may signal.
    if (Child <= 0)
        return;
    kill(Child, Signal);
    WaitFor(Child);
}

} // namespace

void KillNow(pid_t Child) { EndWith(Child, SIGKILL); }

void StopNow(pid_t Child) { EndWith(Child, SIGTERM); }

std::string SelfPath()
{
    char Path[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Path, sizeof Path - 1);
    return Length > 0 ? std::string(Path, size_t(Length)) : std::string();
}
