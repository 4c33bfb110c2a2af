#include "BenchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TBenchFolder* Current = nullptr;

std::string MakeTempFolder()
{
    const char* Base = std::getenv("TMPDIR");
    std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/vorvik-bench-XXXXXX";
    if (!mkdtemp(Template.data()))
        throw std::runtime_error("cannot make a temporary folder");
    return Template + "/";
}

// The rest of the catalogue: titles of varied length for files that are not
// there, as a well-stocked collection lists them.
std::string OtherEntries(int From)
{
    std::string Bytes;
    for (int K = From; K < 256; ++K) {
        std::string Title = ToCp1251("Анекдоты, часть ") + std::to_string(K);
        Title += std::string(size_t(K % 23), '.');
        Bytes += Title + "\r\nother" + std::to_string(K) + ".jkb\r\n";
    }
    return Bytes;
}

// A process that outlives this one only to remove the folder: a run ended by
// Ctrl-C or a closed pipe would otherwise leave a hundred megabytes behind.
// It waits for the end of a pipe whose only writer is this process.
pid_t StartJanitor(const std::string& Root, int& WriteEnd)
{
    int Pipe[2];
    if (pipe2(Pipe, O_CLOEXEC) != 0)
        return -1;
    const pid_t Janitor = fork();
    if (Janitor == 0) {
        // Out of the terminal's process group, so that Ctrl-C spares it.
        setsid();
        close(Pipe[1]);
        char Byte;
        ssize_t Got;
        do
            Got = read(Pipe[0], &Byte, 1);
        while (Got < 0 && errno == EINTR);
        std::error_code Ignored;
        fs::remove_all(Root, Ignored);
        _exit(0);
    }
    close(Pipe[0]);
    WriteEnd = Pipe[1];
    return Janitor;
}

// The gigabyte topic is written only where it leaves the disk room to spare.
bool RoomFor(const std::string& Folder, size_t Bytes)
{
    struct statvfs Disk {};
    if (statvfs(Folder.c_str(), &Disk) != 0)
        return false;
    const unsigned long long Free = static_cast<unsigned long long>(Disk.f_bavail) * Disk.f_frsize;
    return Free > 3ull * Bytes;
}

void FlushToDisk(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd >= 0) {
        fdatasync(Fd);
        close(Fd);
    }
}

struct TTopicPlan {
    int Megabytes;
    size_t PageBytes;
};

} // namespace

TBenchFolder::TBenchFolder() : Root(MakeTempFolder())
{
    Janitor = StartJanitor(Root, JanitorPipe);
    fs::create_directory(Root + "Files");
    std::string Catalogue;
    int Row = 0;
    for (const TTopicPlan Plan :
         {TTopicPlan{1, TypicalPageBytes}, TTopicPlan{10, TypicalPageBytes}, TTopicPlan{100, TypicalPageBytes},
          TTopicPlan{1024, TypicalPageBytes}, TTopicPlan{PagesOf1MbTopic, size_t(1) << 20}}) {
        const int Megabytes = Plan.Megabytes;
        if (!RoomFor(Root, size_t(Megabytes) << 20)) {
            std::cerr << "Not enough free disk for the " << Megabytes << " MB topic: left out\n";
            continue;
        }
        TBenchTopic& Topic = Topics[Megabytes];
        Topic.Megabytes = Megabytes;
        Topic.Row = Row++;
        Topic.FileName = "topic" + std::to_string(Megabytes) + "mb.jkb";
        const std::string Title = ToCp1251("Сборник на ") + std::to_string(Megabytes) + ToCp1251(" мегабайт");
        std::cerr << "Writing " << Root << "Files/" << Topic.FileName << "\n";
        Topic.Shape = WriteTopicFile(Root + "Files/" + Topic.FileName, Title, size_t(Megabytes) << 20,
                                     uint32_t(2024 + Megabytes), Plan.PageBytes);
        FlushToDisk(Root + "Files/" + Topic.FileName);
        Catalogue += Title + "\r\n" + Topic.FileName + "\r\n";
    }
    WriteFile(CataloguePath(), Catalogue + OtherEntries(Row));
}

TBenchFolder::~TBenchFolder()
{
    std::error_code Ignored;
    fs::remove_all(Root, Ignored);
    if (Janitor > 0) {
        close(JanitorPipe);
        waitpid(Janitor, nullptr, 0);
    }
}

std::string TBenchFolder::Scratch(const std::string& Name) const
{
    const std::string Path = Root + Name + "/";
    fs::remove_all(Path);
    fs::create_directories(Path);
    return Path;
}

TBenchFolder& Bench()
{
    if (!Current)
        throw std::logic_error("the bench folder is made by main");
    return *Current;
}

void SetBench(TBenchFolder* Folder) { Current = Folder; }

void WriteFile(const std::string& Path, const std::string& Bytes)
{
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    File.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!File.flush())
        throw std::runtime_error("cannot write " + Path);
}
