#include "SystemServices.h"

#include "TextCodec.h"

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

std::string NativeFileName(const std::string& StoredName)
{
    std::string Name = IsMultiByteUtf8(StoredName) ? StoredName : Cp1251ToUtf8(StoredName);
    for (char& C : Name)
        if (C == '\\')
            C = PathDelim;
    return Name;
}
