// The move of a chosen file into the collection. The user's file must never be
// lost: no existing file is replaced, and a move across file systems removes
// the source only once the copy is safely on disk.

#include "SystemFault.h"
#include "SystemServices.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes its descriptor when the scope ends, unless closed before.
class TDescriptor {
public:
    explicit TDescriptor(int OpenedFd) : Fd(OpenedFd) {}
    ~TDescriptor() { Close(); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    bool Valid() const { return Fd >= 0; }
    int Get() const { return Fd; }
    // Reports the close's result: a delayed write error shows up here.
    bool Close()
    {
        const int Was = Fd;
        Fd = -1;
        return Was < 0 || close(Was) == 0;
    }

private:
    int Fd;
};

// Each step says what went wrong; errno is read at once, before any cleanup
// can overwrite it.
TFileFault LastFault()
{
    return FaultOfError(errno);
}

TFileFault WriteAll(int Fd, const char* Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t Written = write(Fd, Data, Size);
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written < 0)
            return LastFault();
        if (Written == 0)
            return TFileFault::NoSpace;
        Data += Written;
        Size -= static_cast<size_t>(Written);
    }
    return TFileFault::None;
}

TFileFault CopyContents(int In, int Out)
{
    char Buffer[1 << 16];
    for (;;) {
        const ssize_t Read = read(In, Buffer, sizeof Buffer);
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0)
            return TFileFault::Failed;
        if (Read == 0)
            return TFileFault::None;
        if (const TFileFault Fault = WriteAll(Out, Buffer, static_cast<size_t>(Read)); Fault != TFileFault::None)
            return Fault;
    }
}

std::string FolderOf(const std::string& Path)
{
    const size_t Slash = Path.rfind('/');
    return Slash == std::string::npos ? "." : Slash == 0 ? "/" : Path.substr(0, Slash);
}

// The new name must be on disk before the old one goes. Some file systems
// refuse to sync a folder; the file's own data is synced already then.
void SyncFolderOf(const std::string& Path)
{
    TDescriptor Dir(open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Valid())
        fsync(Dir.Get());
}

// A file that could not leave its folder: the folder's permissions, or
// something else.
TFileFault FaultOfRemoval(TFileFault Fault)
{
    return Fault == TFileFault::WriteDenied ? TFileFault::SourceFolderDenied : Fault;
}

// Writes the copy at To, which must not exist yet. The copy keeps the source's
// permissions and times, as a rename would.
TFileFault WriteCopy(int In, const struct stat& Info, const std::string& To)
{
    TDescriptor Out(open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!Out.Valid())
        return errno == ENOENT ? TFileFault::FolderMissing : LastFault();
    TFileFault Fault = CopyContents(In, Out.Get());
    if (Fault == TFileFault::None) {
        fchmod(Out.Get(), Info.st_mode & 0777);
        const struct timespec Times[2] = {Info.st_atim, Info.st_mtim};
        futimens(Out.Get(), Times);
        if (fsync(Out.Get()) != 0)
            Fault = LastFault();
    }
    if (!Out.Close() && Fault == TFileFault::None)
        Fault = LastFault();
    if (Fault != TFileFault::None)
        unlink(To.c_str());
    return Fault;
}

// O_NONBLOCK: a FIFO under the chosen name must not hang the program; it is
// refused like anything else that is not a regular file.
TFileFault CopyOnly(const std::string& From, const std::string& To)
{
    TDescriptor In(open(From.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!In.Valid())
        return errno == EACCES || errno == EPERM ? TFileFault::ReadDenied : LastFault();
    struct stat Info {};
    if (fstat(In.Get(), &Info) != 0)
        return TFileFault::Failed;
    if (!S_ISREG(Info.st_mode))
        return TFileFault::NotRegular;
    if (const TFileFault Fault = WriteCopy(In.Get(), Info, To); Fault != TFileFault::None)
        return Fault;
    SyncFolderOf(To);
    return TFileFault::None;
}

TFileFault CopyThenUnlink(const std::string& From, const std::string& To)
{
    if (const TFileFault Fault = CopyOnly(From, To); Fault != TFileFault::None)
        return Fault;
    if (unlink(From.c_str()) == 0)
        return TFileFault::None;
    // The source cannot go (its folder is read-only, say): keep it as the one
    // copy, so the file does not end up in two places.
    const TFileFault Fault = FaultOfRemoval(LastFault());
    unlink(To.c_str());
    return Fault;
}

// A rename refused for want of permission: the folder the file leaves, or the
// one it goes into.
TFileFault FaultOfRefusedMove(const std::string& From)
{
    return access(FolderOf(From).c_str(), W_OK) != 0 ? TFileFault::SourceFolderDenied : TFileFault::WriteDenied;
}

TFileFault FaultOfFailedMove(int Error, const std::string& From)
{
    switch (Error) {
    case EACCES:
    case EPERM:
    case EROFS: return FaultOfRefusedMove(From);
    case ENOENT: return NameTaken(From) ? TFileFault::FolderMissing : TFileFault::NotFound;
    case EEXIST: return TFileFault::Failed;
    default: return FaultOfError(Error);
    }
}

// For file systems that do not know renameat2's flags: a hard link never
// replaces an existing name either.
TFileFault LinkThenUnlink(const std::string& From, const std::string& To)
{
    if (link(From.c_str(), To.c_str()) != 0) {
        // Across file systems, or where hard links are not supported.
        if (errno == EXDEV || errno == EPERM || errno == EOPNOTSUPP)
            return CopyThenUnlink(From, To);
        return FaultOfFailedMove(errno, From);
    }
    if (unlink(From.c_str()) == 0)
        return TFileFault::None;
    const TFileFault Fault = FaultOfRemoval(LastFault());
    unlink(To.c_str());
    return Fault;
}

} // namespace

TFileFault MoveFileOrSayWhy(const std::string& From, const std::string& To)
{
    if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0)
        return TFileFault::None;
    switch (errno) {
    case EXDEV: return CopyThenUnlink(From, To);
    case EINVAL:
    case ENOSYS: return LinkThenUnlink(From, To);
    default: return FaultOfFailedMove(errno, From);
    }
}

bool MoveFile(const std::string& From, const std::string& To)
{
    return MoveFileOrSayWhy(From, To) == TFileFault::None;
}

TFileFault CopyFileOrSayWhy(const std::string& From, const std::string& To)
{
    return CopyOnly(From, To);
}
