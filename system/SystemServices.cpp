#include "system/SystemServices.h"

#include "system/SystemFault.h"
#include "system/TextCodec.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

std::string ExecutablePath()
{
    // The kernel's link names the executable itself, so a symbolic link used
    // to start the program does not change the program folder.
    char Buffer[PATH_MAX];
    const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof Buffer);
    return Length > 0 ? std::string(Buffer, static_cast<size_t>(Length)) : std::string();
}

bool RegularFileExists(const std::string& Path)
{
    struct stat Info {};
    return stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

// A name that cannot be looked up (a folder on the way that may not be
// searched, say) counts as free: whatever is then done with it fails and says
// why, where counting it as taken would never find a free name.
bool NameTaken(const std::string& Path)
{
    struct stat Info {};
    return lstat(Path.c_str(), &Info) == 0;
}

bool IsSymbolicLink(const std::string& Path)
{
    struct stat Info {};
    return lstat(Path.c_str(), &Info) == 0 && S_ISLNK(Info.st_mode);
}

TNameKind KindOf(const std::string& Path)
{
    struct stat Info {};
    if (lstat(Path.c_str(), &Info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TNameKind::Missing : TNameKind::Unknown;
    if (S_ISREG(Info.st_mode))
        return TNameKind::RegularFile;
    return S_ISLNK(Info.st_mode) ? TNameKind::SymbolicLink : TNameKind::Other;
}

bool MayWrite(const std::string& Path) { return access(Path.c_str(), W_OK) == 0; }

bool SameFile(const std::string& A, const std::string& B)
{
    struct stat InfoA {
    }, InfoB{};
    return stat(A.c_str(), &InfoA) == 0 && stat(B.c_str(), &InfoB) == 0 && InfoA.st_dev == InfoB.st_dev
           && InfoA.st_ino == InfoB.st_ino;
}

TFileFault RemoveFile(const std::string& Path)
{
    return unlink(Path.c_str()) == 0 ? TFileFault::None : FaultOfError(errno);
}

std::string FolderOf(const std::string& Path)
{
    const size_t Slash = Path.rfind(PathDelim);
    return Slash == std::string::npos ? "." : Slash == 0 ? std::string(1, PathDelim) : Path.substr(0, Slash);
}

std::string BaseName(const std::string& Path) { return Path.substr(Path.rfind(PathDelim) + 1); }

std::string NativeFileName(const std::string& StoredName)
{
    std::string Name = IsMultiByteUtf8(StoredName) ? StoredName : Cp1251ToUtf8(StoredName);
    for (char& C : Name)
        if (C == '\\')
            C = PathDelim;
    return Name;
}
