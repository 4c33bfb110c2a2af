#pragma once
// A regular file held open for reading and writing under an exclusive lock, so
// that a change to it can be made whole, or undone, before anyone else reads it.
// The lock is the one every reader and writer of the program's files takes.

#include "system/SystemServices.h"

#include <chrono>
#include <cstddef>
#include <string>

// How long a reader or a writer waits for another program to release a file
// before it gives up: longer than any one import holds the catalogue, short
// enough that a program that never lets go is soon told of.
constexpr std::chrono::milliseconds LockWait(5000);

// Takes the flock of LockKind on Fd, waiting up to Longest while another
// program holds a conflicting one; false when it still does.
bool WaitForLock(int Fd, int LockKind, std::chrono::milliseconds Longest);

class TLockedFile {
public:
    TLockedFile() = default;
    ~TLockedFile() { Close(); }
    TLockedFile(const TLockedFile&) = delete;
    TLockedFile& operator=(const TLockedFile&) = delete;

    // An existing regular file; a missing one is created when CreateMissing.
    // Refused, with the reason, when it cannot be both read and written, is a
    // symbolic link (which is never written through), or another program
    // still holds it locked after LockWait.
    TFileFault Open(const std::string& Path, bool CreateMissing);
    // Whether Open made the file.
    bool Created() const { return WasCreated; }

    // A fault when the size cannot be known now.
    TResult<long long> Size() const;
    TFileFault ReadAt(char* To, size_t Count, long long At) const;
    TFileFault WriteAt(const char* From, size_t Count, long long At);
    TFileFault Truncate(long long NewSize);
    // Puts what was written on the disk itself.
    TFileFault Sync();
    // Takes the file's name away, then closes it.
    void Remove();
    void Close();

private:
    TFileFault OpenOnce(const std::string& Path, bool CreateMissing, bool& Replaced);
    TFileFault OpenExisting(const std::string& Path);

    int Fd = -1;
    std::string FilePath;
    bool WasCreated = false;
};
