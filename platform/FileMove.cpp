// The move of a chosen file into the collection. The user's file must never be
// lost: no existing file is replaced, and a move across file systems removes
// the source only once the copy is safely on disk.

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

bool WriteAll(int Fd, const char* Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t Written = write(Fd, Data, Size);
        if (Written < 0 && errno == EINTR)
            continue;
        if (Written <= 0)
            return false;
        Data += Written;
        Size -= static_cast<size_t>(Written);
    }
    return true;
}

bool CopyContents(int In, int Out)
{
    char Buffer[1 << 16];
    for (;;) {
        const ssize_t Read = read(In, Buffer, sizeof Buffer);
        if (Read < 0 && errno == EINTR)
            continue;
        if (Read < 0)
            return false;
        if (Read == 0)
            return true;
        if (!WriteAll(Out, Buffer, static_cast<size_t>(Read)))
            return false;
    }
}

// The new name must be on disk before the old one goes. Some file systems
// refuse to sync a folder; the file's own data is synced already then.
void SyncFolderOf(const std::string& Path)
{
    const size_t Slash = Path.rfind('/');
    const std::string Folder = Slash == std::string::npos ? "." : Slash == 0 ? "/" : Path.substr(0, Slash);
    TDescriptor Dir(open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Dir.Valid())
        fsync(Dir.Get());
}

// Writes the copy at To, which must not exist yet. The copy keeps the source's
// permissions and times, as a rename would.
bool WriteCopy(int In, const struct stat& Info, const std::string& To)
{
    TDescriptor Out(open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!Out.Valid())
        return false;
    bool Done = CopyContents(In, Out.Get());
    if (Done) {
        fchmod(Out.Get(), Info.st_mode & 0777);
        const struct timespec Times[2] = {Info.st_atim, Info.st_mtim};
        futimens(Out.Get(), Times);
        Done = fsync(Out.Get()) == 0;
    }
    Done = Out.Close() && Done;
    if (!Done)
        unlink(To.c_str());
    return Done;
}

bool CopyThenUnlink(const std::string& From, const std::string& To)
{
    // O_NONBLOCK: a FIFO under the chosen name must not hang the program; it
    // is refused below like anything else that is not a regular file.
    TDescriptor In(open(From.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat Info {};
    if (!In.Valid() || fstat(In.Get(), &Info) != 0 || !S_ISREG(Info.st_mode))
        return false;
    if (!WriteCopy(In.Get(), Info, To))
        return false;
    SyncFolderOf(To);
    if (unlink(From.c_str()) == 0)
        return true;
    // The source cannot go (its folder is read-only, say): keep it as the one
    // copy, so the file does not end up in two places.
    unlink(To.c_str());
    return false;
}

// For file systems that do not know renameat2's flags: a hard link never
// replaces an existing name either.
bool LinkThenUnlink(const std::string& From, const std::string& To)
{
    if (link(From.c_str(), To.c_str()) != 0) {
        // Across file systems, or where hard links are not supported.
        if (errno == EXDEV || errno == EPERM || errno == EOPNOTSUPP)
            return CopyThenUnlink(From, To);
        return false;
    }
    if (unlink(From.c_str()) == 0)
        return true;
    unlink(To.c_str());
    return false;
}

} // namespace

bool MoveFile(const std::string& From, const std::string& To)
{
    if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    switch (errno) {
    case EXDEV: return CopyThenUnlink(From, To);
    case EINVAL:
    case ENOSYS: return LinkThenUnlink(From, To);
    default: return false;
    }
}
