#pragma once
// A regular file held open for reading and writing under an exclusive lock, so
// that a change to it can be made whole, or undone, before anyone else reads it.
// The lock is the one every reader and writer of the program's files takes.

#include "SystemServices.h"

#include <cstddef>
#include <string>

class TLockedFile {
public:
    TLockedFile() = default;
    ~TLockedFile() { Close(); }
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;

    // An existing regular file; a missing one is created when CreateMissing.
    // Refused, with the reason, when it cannot be both read and written, or
    // another program holds it locked.
    TFileFault Open(const std::string& Path, bool CreateMissing);
    // Whether Open made the file.
    bool Created() const { return WasCreated; }

    long long Size() const;
    TFileFault ReadAt(char* To, size_t Count, long long At) const;
    TFileFault WriteAt(const char* From, size_t Count, long long At);
    TFileFault Truncate(long long NewSize);
    // Puts what was written on the disk itself.
    TFileFault Sync();
    // Takes the file's name away, then closes it.
    void Remove();
    void Close();

private:
    TFileFault OpenExisting(const std::string& Path);

    int Fd = -1;
    std::string FilePath;
    bool WasCreated = false;
};
