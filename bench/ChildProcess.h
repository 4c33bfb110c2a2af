#pragma once
// Starting the programs under measurement: the environment and arguments are
// prepared before fork, so the child only redirects and execs.

#include <string>
#include <sys/types.h>
#include <vector>

struct TLaunch {
    std::vector<std::string> Arguments;
    // Settings that replace those of this process of the same name.
    std::vector<std::string> Overrides;
    int StdoutFd = -1; // -1: /dev/null
};

// The child's pid, or -1.
pid_t Launch(const TLaunch& What);

// Waits for the child; its exit status as waitpid gives it.
int WaitFor(pid_t Child);

// Kills the child at once and reaps it.
void KillNow(pid_t Child);
// Asks the child to end (SIGTERM) and reaps it.
void StopNow(pid_t Child);

// This program's own executable.
std::string SelfPath();
