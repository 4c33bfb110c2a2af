#include "system/LockedFile.h"

#include "system/SystemFault.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// O_NONBLOCK: a pipe in the file's place must not hang the program.
// O_NOFOLLOW: a link in its place (from an odd archive, say) must not make
// the program write into the file it points to.
constexpr int OpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

// Refused for want of permission: whether the file could at least be read
// tells the user which of the two is missing.
TFileFault FaultOfRefusedOpen(const std::string& Path)
{
    const int Probe = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (Probe < 0)
        return TFileFault::ReadDenied;
    close(Probe);
    return TFileFault::WriteDenied;
}

// The one who held the lock may have taken the name away (a catalogue it had
// made for an import that failed): what is written to the file it held would
// be lost.
bool StillNamed(int Fd, const std::string& Path)
{
    struct stat Held {
    }, Named{};
    return fstat(Fd, &Held) == 0 && stat(Path.c_str(), &Named) == 0 && Held.st_dev == Named.st_dev
           && Held.st_ino == Named.st_ino;
}

} // namespace

bool WaitForLock(int Fd, int LockKind, std::chrono::milliseconds Longest)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point GiveUp = Clock::now() + Longest;
    // Most holders are done within milliseconds: the first retries come
    // soon, later ones less often.
    std::chrono::milliseconds Pause(1);
    for (;;) {
        if (flock(Fd, LockKind | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true; // a file system without locks: nobody else can hold one either
        if (Clock::now() >= GiveUp)
            return false;
        std::this_thread::sleep_for(Pause);
        Pause = std::min(Pause * 2, std::chrono::milliseconds(25));
    }
}

TFileFault TLockedFile::OpenExisting(const std::string& Path)
{
    Fd = open(Path.c_str(), OpenFlags);
    if (Fd >= 0)
        return TFileFault::None;
    if (errno == EACCES || errno == EPERM)
        return FaultOfRefusedOpen(Path);
    return FaultOfError(errno);
}

TFileFault TLockedFile::Open(const std::string& Path, bool CreateMissing)
{
    // A name taken away while this one waited is opened afresh; a few times
    // at most, so two programs that keep replacing it cannot hold this one.
    bool Replaced = true;
    TFileFault Fault = TFileFault::Busy;
    for (int Tries = 0; Tries < 5 && Replaced; ++Tries)
        Fault = OpenOnce(Path, CreateMissing, Replaced);
    return Fault;
}

TFileFault TLockedFile::OpenOnce(const std::string& Path, bool CreateMissing, bool& Replaced)
{
    Replaced = false;
    Close();
    if (Path.find('\0') != std::string::npos)
        return TFileFault::NotFound;
    TFileFault Fault = OpenExisting(Path);
    if (Fault == TFileFault::NotFound && CreateMissing) {
        Fd = open(Path.c_str(), OpenFlags | O_CREAT | O_EXCL, 0666);
        Fault = Fd >= 0 ? TFileFault::None : FaultOfError(errno);
        WasCreated = Fd >= 0;
        // Another program made it meanwhile.
        if (Fd < 0 && errno == EEXIST)
            Fault = OpenExisting(Path);
    }
    if (Fault != TFileFault::None)
        return Fault;
    FilePath = Path;
    struct stat Info {};
    if (fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode))
        Fault = TFileFault::NotRegular;
    else if (!WaitForLock(Fd, LOCK_EX, LockWait))
        Fault = TFileFault::Busy;
    else if (!StillNamed(Fd, Path)) {
        // Not ours to remove, whoever made it.
        Replaced = true;
        Close();
        return TFileFault::Busy;
    }
    if (Fault != TFileFault::None && WasCreated)
        Remove();
    else if (Fault != TFileFault::None)
        Close();
    return Fault;
}

TResult<long long> TLockedFile::Size() const
{
    struct stat Info {};
    if (Fd < 0 || fstat(Fd, &Info) != 0)
        return {.Value = 0, .Fault = Fd < 0 ? TFileFault::Failed : FaultOfError(errno)};
    return {.Value = static_cast<long long>(Info.st_size), .Fault = TFileFault::None};
}

TFileFault TLockedFile::ReadAt(char* To, size_t Count, long long At) const
{
    while (Count > 0) {
        const ssize_t Got = pread(Fd, To, Count, static_cast<off_t>(At));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return FaultOfError(errno);
        if (Got == 0)
            return TFileFault::Failed;
        To += Got;
        Count -= static_cast<size_t>(Got);
        At += Got;
    }
    return TFileFault::None;
}

TFileFault TLockedFile::WriteAt(const char* From, size_t Count, long long At)
{
    while (Count > 0) {
        const ssize_t Put = pwrite(Fd, From, Count, static_cast<off_t>(At));
        if (Put < 0 && errno == EINTR)
            continue;
        if (Put < 0)
            return FaultOfError(errno);
        if (Put == 0)
            return TFileFault::NoSpace;
        From += Put;
        Count -= static_cast<size_t>(Put);
        At += Put;
    }
    return TFileFault::None;
}

TFileFault TLockedFile::Truncate(long long NewSize)
{
    return ftruncate(Fd, static_cast<off_t>(NewSize)) == 0 ? TFileFault::None : FaultOfError(errno);
}

TFileFault TLockedFile::Sync() { return fsync(Fd) == 0 ? TFileFault::None : FaultOfError(errno); }

void TLockedFile::Remove()
{
    if (Fd >= 0)
        unlink(FilePath.c_str());
    Close();
}

void TLockedFile::Close()
{
    if (Fd >= 0)
        close(Fd);
    Fd = -1;
    FilePath.clear();
    WasCreated = false;
}
