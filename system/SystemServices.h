#pragma once
// The few services of the operating system that the program uses.
// Text is bytes: file names stored by the program's files may be in code
// page 1251 and use '\' as the folder separator (see NativeFileName).

#include <string>

// Full path of the running executable, symbolic links resolved.
std::string ExecutablePath();

// The platform's folder delimiter, which ends ProgramDir.
constexpr char PathDelim = '/';

// Why a change to the file system did not happen, in the terms a user is told.
// Every service that changes or reads a file answers with one (None when it
// was done), or with a TResult that carries one beside its value; the words
// the user is told are made from it only where they are shown.
enum class TFileFault {
    None,
    NotFound,           // no such file
    FolderMissing,      // the folder it should go into is missing or not a folder
    NotRegular,         // a folder, a pipe, a device, or a link to none of them
    ReadDenied,         // the file may not be read
    WriteDenied,        // the file, or the folder it goes into, may not be written
    SourceFolderDenied, // the file may not be taken out of its folder
    Busy,               // another program holds the file locked
    NoSpace,            // the disk is full, or the file may grow no more
    SymbolicLink,       // a symbolic link, where a write would reach the file it points to
    Failed,             // anything else
};

// A value, or the fault that kept the service from giving one.
template <class T>
struct TResult {
    T Value{};
    TFileFault Fault = TFileFault::None;

    bool Ok() const { return Fault == TFileFault::None; }
};

// The folder that holds Path ("/" for one at the root, "." for a bare name),
// and the name it has there.
std::string FolderOf(const std::string& Path);
std::string BaseName(const std::string& Path);

// True only for an existing regular file, a symbolic link followed (a folder of
// that name does not count).
bool RegularFileExists(const std::string& Path);

// Whether anything at all bears the name: a file, a folder, a pipe, a device,
// or a symbolic link, also one that points nowhere.
bool NameTaken(const std::string& Path);

bool IsSymbolicLink(const std::string& Path);

// What bears the name itself, a symbolic link not followed; Unknown when the
// name could not be looked up (a failing disk), so that nothing is decided
// on a guess.
enum class TNameKind { Missing, RegularFile, SymbolicLink, Other, Unknown };
TNameKind KindOf(const std::string& Path);

// Whether this user may write the file, or add names to the folder.
bool MayWrite(const std::string& Path);

// Whether both names lead to one existing file, symbolic links followed.
bool SameFile(const std::string& A, const std::string& B);

// Moves a file. Never replaces an existing file or link at the destination.
// Across file systems the file is copied, flushed to disk and closed before the
// source is removed; a failed copy leaves no partial destination and the
// source in place. None when the file now lives at the destination.
TFileFault MoveFile(const std::string& From, const std::string& To);

// Copies the regular file that From names (a symbolic link followed) to To,
// which must not exist yet, and flushes the copy to disk. A failed copy leaves
// nothing at To.
TFileFault CopyFile(const std::string& From, const std::string& To);

TFileFault RemoveFile(const std::string& Path);

// Steps of a change that must survive a crash or a power cut. Each one is on
// the disk, the folder's entry for the name included, before it returns.

// Gives the regular file From a second name To, leaving From where it is and
// never replacing anything at To: a hard link where the file system allows
// one (and Copy is false), otherwise a copy written at Temp, put on the disk
// and only then renamed to To, so that To never names a partial copy.
TFileFault LinkOrCopyFile(const std::string& From, const std::string& To, const std::string& Temp, bool Copy);
// Removes the name and puts its folder's change on the disk.
TFileFault RemoveFileDurably(const std::string& Path);
// Writes a new file, which must not exist yet, with exactly these bytes; a
// write that fails leaves nothing at Path.
TFileFault WriteNewFileDurably(const std::string& Path, const std::string& Bytes);
// The bytes of a small regular file under its own name (a symbolic link is
// refused, not followed). Of a file longer than 1 MiB only the first 1 MiB
// and one byte are given, which tells that it is longer. NotFound when there
// is none; Failed when it could not be read now.
TResult<std::string> ReadSmallFile(const std::string& Path);
// Puts the folder that holds Path on the disk: names added, moved or removed.
void SyncFolderOf(const std::string& Path);
// Whether both names lead to one file, or to two regular files with the same
// bytes (either one may then go without anything being lost), telling a
// difference from a comparison that failed (a file that could not be opened
// or read now).
enum class TFileMatch { Same, Different, Unknown };
TFileMatch MatchFiles(const std::string& A, const std::string& B);

// A file name as the program's own files store it, made usable as part of a
// path here: '\' becomes '/', and code page 1251 text that is not already
// UTF-8 becomes UTF-8.
std::string NativeFileName(const std::string& StoredName);
