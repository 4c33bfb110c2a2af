// The move of a chosen file into the collection. The user's file must never be
// lost: no existing file is replaced, and a move across file systems removes
// the source only once the copy is safely on disk.

#include "system/SystemFault.h"
#include "system/SystemServices.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
TFileFault LastFault() { return FaultOfError(errno); }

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
    TDescriptor Out(open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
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
    return WriteCopy(In.Get(), Info, To);
}

// Where a move across file systems writes its copy: beside the destination,
// under a name that no add-on file has.
std::string TemporaryNameFor(const std::string& To)
{
    const size_t Slash = To.rfind('/');
    return Slash == std::string::npos ? "." + To + ".part"
                                      : To.substr(0, Slash + 1) + "." + To.substr(Slash + 1) + ".part";
}

// Renames, never replacing; where the file system does not know renameat2's
// flags, a hard link never replaces an existing name either.
TFileFault RenameNoReplace(const std::string& From, const std::string& To)
{
    if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0)
        return TFileFault::None;
    if (errno != EINVAL && errno != ENOSYS)
        return LastFault();
    if (link(From.c_str(), To.c_str()) != 0)
        return LastFault();
    unlink(From.c_str());
    return TFileFault::None;
}

// A copy killed half way must not stand under the final name: it is written
// under a temporary one, put on the disk, and only then renamed.
TFileFault CopyUnderFinalName(const std::string& From, const std::string& To, const std::string& Temp)
{
    unlink(Temp.c_str());
    if (const TFileFault Fault = CopyOnly(From, Temp); Fault != TFileFault::None)
        return Fault;
    if (const TFileFault Fault = RenameNoReplace(Temp, To); Fault != TFileFault::None) {
        unlink(Temp.c_str());
        return Fault == TFileFault::NotFound ? TFileFault::FolderMissing : Fault;
    }
    SyncFolderOf(To);
    return TFileFault::None;
}

// The file stands under both names now: the old one goes. Where it cannot go
// (its folder is read-only, say), it stays the one copy and the new name
// goes instead, so the file does not end up in two places.
TFileFault LeaveTheOldName(const std::string& From, const std::string& To)
{
    if (unlink(From.c_str()) == 0) {
        SyncFolderOf(From);
        return TFileFault::None;
    }
    const TFileFault Fault = FaultOfRemoval(LastFault());
    unlink(To.c_str());
    return Fault;
}

TFileFault CopyThenUnlink(const std::string& From, const std::string& To)
{
    if (const TFileFault Fault = CopyUnderFinalName(From, To, TemporaryNameFor(To)); Fault != TFileFault::None)
        return Fault;
    return LeaveTheOldName(From, To);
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
    SyncFolderOf(To);
    return LeaveTheOldName(From, To);
}

} // namespace

// The new name must be on disk before the old one goes. Some file systems
// refuse to sync a folder; the file's own data is synced already then.
void SyncFolderOf(const std::string& Path)
{
    TDescriptor Dir(open(FolderOf(Path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Valid())
        fsync(Dir.Get());
}

TFileFault MoveFile(const std::string& From, const std::string& To)
{
    if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) {
        // Both folders changed; until both are on the disk a power cut may
        // undo the move.
        SyncFolderOf(To);
        SyncFolderOf(From);
        return TFileFault::None;
    }
    switch (errno) {
    case EXDEV: return CopyThenUnlink(From, To);
    case EINVAL:
    case ENOSYS: return LinkThenUnlink(From, To);
    default: return FaultOfFailedMove(errno, From);
    }
}

TFileFault CopyFile(const std::string& From, const std::string& To)
{
    return CopyUnderFinalName(From, To, TemporaryNameFor(To));
}

TFileFault LinkOrCopyFile(const std::string& From, const std::string& To, const std::string& Temp, bool Copy)
{
    if (!Copy) {
        if (link(From.c_str(), To.c_str()) == 0) {
            SyncFolderOf(To);
            return TFileFault::None;
        }
        // Across file systems, where hard links are not supported, or where
        // the system protects another user's file from them: a copy.
        if (errno != EXDEV && errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return FaultOfFailedMove(errno, From);
    }
    return CopyUnderFinalName(From, To, Temp);
}

TFileFault RemoveFileDurably(const std::string& Path)
{
    if (unlink(Path.c_str()) != 0)
        return FaultOfRemoval(LastFault());
    SyncFolderOf(Path);
    return TFileFault::None;
}

TFileFault WriteNewFileDurably(const std::string& Path, const std::string& Bytes)
{
    TDescriptor Out(open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644));
    if (!Out.Valid())
        return errno == ENOENT ? TFileFault::FolderMissing : LastFault();
    TFileFault Fault = WriteAll(Out.Get(), Bytes.data(), Bytes.size());
    if (Fault == TFileFault::None && fsync(Out.Get()) != 0)
        Fault = LastFault();
    if (!Out.Close() && Fault == TFileFault::None)
        Fault = LastFault();
    if (Fault != TFileFault::None) {
        unlink(Path.c_str());
        return Fault;
    }
    SyncFolderOf(Path);
    return TFileFault::None;
}

TResult<std::string> ReadSmallFile(const std::string& Path)
{
    constexpr size_t Largest = 1 << 20;
    TDescriptor In(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW));
    if (!In.Valid())
        return {.Value = {}, .Fault = LastFault()};
    struct stat Info {};
    if (fstat(In.Get(), &Info) != 0)
        return {.Value = {}, .Fault = TFileFault::Failed};
    if (!S_ISREG(Info.st_mode))
        return {.Value = {}, .Fault = TFileFault::NotRegular};
    std::string Bytes;
    char Buffer[1 << 14];
    while (Bytes.size() <= Largest) {
        const ssize_t Got = read(In.Get(), Buffer, std::min(sizeof Buffer, Largest + 1 - Bytes.size()));
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            return {.Value = {}, .Fault = TFileFault::Failed};
        if (Got == 0)
            break;
        Bytes.append(Buffer, static_cast<size_t>(Got));
    }
    return {.Value = std::move(Bytes), .Fault = TFileFault::None};
}

namespace {

bool ReadBlock(int Fd, char* To, size_t Size, size_t& Got)
{
    Got = 0;
    while (Got < Size) {
        const ssize_t Read = read(Fd, To + Got, Size - Got);
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0)
            return false;
        if (Read == 0)
            break;
        Got += static_cast<size_t>(Read);
    }
    return true;
}

} // namespace

TFileMatch MatchFiles(const std::string& A, const std::string& B)
{
    TDescriptor InA(open(A.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    TDescriptor InB(open(B.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat InfoA {
    }, InfoB{};
    if (!InA.Valid() || !InB.Valid() || fstat(InA.Get(), &InfoA) != 0 || fstat(InB.Get(), &InfoB) != 0)
        return TFileMatch::Unknown;
    if (InfoA.st_dev == InfoB.st_dev && InfoA.st_ino == InfoB.st_ino)
        return TFileMatch::Same;
    if (!S_ISREG(InfoA.st_mode) || !S_ISREG(InfoB.st_mode) || InfoA.st_size != InfoB.st_size)
        return TFileMatch::Different;
    static char BufferA[1 << 16], BufferB[1 << 16];
    for (;;) {
        size_t GotA = 0, GotB = 0;
        if (!ReadBlock(InA.Get(), BufferA, sizeof BufferA, GotA)
            || !ReadBlock(InB.Get(), BufferB, sizeof BufferB, GotB))
            return TFileMatch::Unknown;
        if (GotA != GotB || std::memcmp(BufferA, BufferB, GotA) != 0)
            return TFileMatch::Different;
        if (GotA == 0)
            return TFileMatch::Same;
    }
}
