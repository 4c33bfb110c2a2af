/*
 * Checks MoveFile on real files, both within one file system and between memory and disk, where a
 * rename is impossible and the bytes have to be copied. The tests share one demand: after a
 * failure the source is whole and the destination is as it was. Success is checked by the bytes,
 * and across file systems by permissions and modification time too. Tests that need two file
 * systems skip themselves where the machine offers only one.
 */
#include "system/SystemServices.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using TFolder = TempFolder;

// The same choice as TempFolder's default, where an unset or empty TMPDIR means /tmp. It is needed
// here by name, to compare file systems and to word the skip messages.
std::string DiskBase()
{
    const char* Base = std::getenv("TMPDIR");
    return Base && *Base ? Base : "/tmp";
}

// /dev/shm is memory, the temporary folder is normally on disk: a move
// between them crosses file systems.
const char* const MemoryBase = "/dev/shm";

// A path that cannot be examined counts as the same file system, so a machine without /dev/shm
// skips the tests instead of failing them.
bool SameFileSystem(const std::string& A, const std::string& B)
{
    struct stat InfoA {
    }, InfoB{};
    return stat(A.c_str(), &InfoA) != 0 || stat(B.c_str(), &InfoB) != 0 || InfoA.st_dev == InfoB.st_dev;
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before MoveFile is called. An existing file is overwritten.
void Write(const std::string& Path, const std::string& Bytes) { std::ofstream(Path, std::ios::binary) << Bytes; }

// A missing file reads as an empty string, the same as an empty one.
std::string Read(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Bytes that a text-mode or NUL-terminated copy would spoil, longer than one
// copy buffer.
std::string AwkwardBytes(size_t Size)
{
    std::string Bytes(Size, '\0');
    // The first byte is NUL, and byte 7 is (917 + 1) & 0xFF = 150. The pattern repeats every 896
    // bytes, a multiple of 7 and so never a divisor of a power of two: a block of such a size
    // copied twice or out of place shows.
    for (size_t I = 0; I < Size; ++I)
        Bytes[I] = static_cast<char>((I * 131 + I / 7) & 0xFF);
    return Bytes;
}

// From and To may be the same folder; that is how the test within one file system calls it.
void ExpectNothingReplaced(const TFolder& From, const TFolder& To)
{
    const std::string Source = From.Path("chosen.jkb");
    struct TCase {
        const char* Kind;
        std::function<void(const std::string&)> Make;
        std::function<void(const std::string&)> ExpectUnchanged;
    };
    const TCase Cases[] = {
        {"file", [](const std::string& P) { Write(P, "old topic"); },
         [](const std::string& P) { EXPECT_EQ(Read(P), "old topic"); }},
        {"dangling link", [&](const std::string& P) { fs::create_symlink(To.Path("nowhere"), P); },
         [&](const std::string& P) {
             // exists would follow the link and call it missing, so the link itself is asked for.
             // A move that opened the target for writing would create the file "nowhere" through
             // it.
             EXPECT_TRUE(fs::is_symlink(P));
             EXPECT_FALSE(fs::exists(To.Path("nowhere")));
         }},
        {"folder", [](const std::string& P) { fs::create_directory(P); },
         [](const std::string& P) { EXPECT_TRUE(fs::is_directory(P) && fs::is_empty(P)); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Kind);
        // Each kind has a target of its own, so what one round leaves does not disturb the next.
        const std::string Target = To.Path(std::string("addon0-") + Case.Kind);
        Write(Source, "new topic");
        Case.Make(Target);
        EXPECT_NE(MoveFile(Source, Target), TFileFault::None);
        EXPECT_EQ(Read(Source), "new topic");
        Case.ExpectUnchanged(Target);
    }
}

} // namespace

TEST(MoveFile, MovesWithinAFileSystem)
{
    TFolder Folder(DiskBase());
    fs::create_directory(Folder.Path("Files"));
    Write(Folder.Path("chosen.jkb"), "topic");
    EXPECT_EQ(MoveFile(Folder.Path("chosen.jkb"), Folder.Path("Files/addon0.jkb")), TFileFault::None);
    EXPECT_FALSE(fs::exists(Folder.Path("chosen.jkb")));
    EXPECT_EQ(Read(Folder.Path("Files/addon0.jkb")), "topic");
}

TEST(MoveFile, FailsWithoutSourceOrDestinationFolder)
{
    TFolder Folder(DiskBase());
    Write(Folder.Path("chosen.jkb"), "topic");
    // A missing source must not leave an empty target behind.
    EXPECT_NE(MoveFile(Folder.Path("gone.jkb"), Folder.Path("addon0.jkb")), TFileFault::None);
    EXPECT_FALSE(fs::exists(Folder.Path("addon0.jkb")));
    EXPECT_NE(MoveFile(Folder.Path("chosen.jkb"), Folder.Path("Files/addon0.jkb")), TFileFault::None);
    EXPECT_EQ(Read(Folder.Path("chosen.jkb")), "topic");
}

TEST(MoveFile, NeverReplacesWhatIsAtTheDestination)
{
    TFolder Folder(DiskBase());
    ExpectNothingReplaced(Folder, Folder);
}

TEST(MoveFile, NeverReplacesWhatIsAtTheDestinationAcrossFileSystems)
{
    if (SameFileSystem(MemoryBase, DiskBase()))
        GTEST_SKIP() << MemoryBase << " and " << DiskBase() << " are one file system";
    TFolder Memory(MemoryBase), Disk(DiskBase());
    ExpectNothingReplaced(Memory, Disk);
}

TEST(MoveFile, CopiesAcrossFileSystemsThenRemovesTheSource)
{
    if (SameFileSystem(MemoryBase, DiskBase()))
        GTEST_SKIP() << MemoryBase << " and " << DiskBase() << " are one file system";
    TFolder Memory(MemoryBase), Disk(DiskBase());
    const std::string Source = Memory.Path("chosen.jkb"), Target = Disk.Path("addon0.jkb");
    const std::string Bytes = AwkwardBytes(200 * 1024);
    Write(Source, Bytes);
    // Mode 0640, set explicitly so that the check below does not depend on what a new file gets by
    // default.
    fs::permissions(Source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Thirty hours back, so the moment of copying cannot be mistaken for the preserved time. It is
    // set after Write, which would renew it.
    const auto Modified = fs::last_write_time(Source) - std::chrono::hours(30);
    fs::last_write_time(Source, Modified);

    EXPECT_EQ(MoveFile(Source, Target), TFileFault::None);
    EXPECT_FALSE(fs::exists(Source));
    EXPECT_EQ(Read(Target), Bytes);
    EXPECT_EQ(fs::status(Target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::last_write_time(Target), Modified);
}

TEST(MoveFile, ACopyThatFailsHalfWayLeavesTheSourceAndNoPartialFile)
{
    if (SameFileSystem(MemoryBase, DiskBase()))
        GTEST_SKIP() << MemoryBase << " and " << DiskBase() << " are one file system";
    TFolder Memory(MemoryBase), Disk(DiskBase());
    const std::string Source = Memory.Path("chosen.jkb"), Target = Disk.Path("addon0.jkb");
    const std::string Bytes = AwkwardBytes(1024 * 1024);
    Write(Source, Bytes);

    // The kernel stops the copy at 64 KiB: a full disk, for real.
    struct rlimit Saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Saved), 0);
    // By default this signal ends the process; ignored, it lets the write past the limit fail with
    // an error that MoveFile can report.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit Small = Saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // privileges.
    Small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
    // The result is kept and checked after the limit is restored, because the limit holds for the
    // whole process, including any file the test framework writes.
    const bool Moved = MoveFile(Source, Target) == TFileFault::None;
    setrlimit(RLIMIT_FSIZE, &Saved);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(Moved);
    EXPECT_EQ(Read(Source), Bytes);
    // symlink_status does not follow links, so even a dangling one would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Target)));
    // This also catches a partial copy under another name.
    EXPECT_TRUE(fs::is_empty(Disk.Root()));
}

TEST(MoveFile, ASourceThatCannotBeRemovedAcrossFileSystemsStaysTheOnlyCopy)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may remove files from a read-only folder";
    if (SameFileSystem(MemoryBase, DiskBase()))
        GTEST_SKIP() << MemoryBase << " and " << DiskBase() << " are one file system";
    TFolder Memory(MemoryBase), Disk(DiskBase());
    const std::string Source = Memory.Path("chosen.jkb");
    Write(Source, "topic");
    // The file can still be read and copied, but removing it needs write permission on its folder.
    // TempFolder's destructor gives that permission back before it deletes.
    fs::permissions(Memory.Root(), fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_NE(MoveFile(Source, Disk.Path("addon0.jkb")), TFileFault::None);
    EXPECT_EQ(Read(Source), "topic");
    // The copy must be gone too, or the topic would exist twice after a move reported as failed.
    EXPECT_TRUE(fs::is_empty(Disk.Root()));
}
