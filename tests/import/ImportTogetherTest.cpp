// Two copies of the program on one folder: imports at the same moment, and a
// reader that comes while the catalogue is held. Nobody is refused while the
// catalogue comes free within the wait, and no reader sees an empty list.

#include "data/Catalogue.h"
#include "import/TopicImport.h"
#include "ProgramFolderTree.h"
#include "system/LockedFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

const std::string OldEntry = Entries({{"Старые", "old.jkb"}});

class TCollection {
public:
    TCollection() : Program(Place.Root() + "/Program/")
    {
        fs::create_directories(Program + "Files");
        std::ofstream(Program + "Appendix.lst", std::ios::binary) << OldEntry;
        std::ofstream(Program + "Files/old.jkb", std::ios::binary) << Topic("Старые");
    }

    // Downloads of one copy's user: the files to choose, each with a title
    // of its own.
    std::vector<std::string> Download(const std::string& Who, int Count) const
    {
        const std::string Folder = Place.Root() + "/" + Who + "/";
        fs::create_directories(Folder);
        std::vector<std::string> Paths;
        for (int K = 0; K < Count; ++K) {
            Paths.push_back(Folder + std::to_string(K) + ".jkb");
            std::ofstream(Paths.back(), std::ios::binary) << Topic(Who + " " + std::to_string(K));
        }
        return Paths;
    }

    std::string Catalogue() const { return Program + "Appendix.lst"; }

    TempFolder Place;
    const std::string Program;
};

// An import in a child process of its own, as a second copy of the program
// runs it; returns its pid, and its output comes through Out.
pid_t StartImport(const std::string& Program, const std::vector<std::string>& Chosen, int& Out)
{
    int Channel[2];
    if (pipe(Channel) != 0)
        return -1;
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Channel[1], 1);
        close(Channel[0]);
        std::vector<std::string> Args = {IMPORT_CHILD, Program};
        Args.insert(Args.end(), Chosen.begin(), Chosen.end());
        std::vector<char*> Argv;
        for (std::string& Arg : Args)
            Argv.push_back(Arg.data());
        Argv.push_back(nullptr);
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    close(Channel[1]);
    Out = Channel[0];
    return Child;
}

std::string Finish(pid_t Child, int Out)
{
    std::string Told;
    char Buffer[4096];
    for (ssize_t Got; (Got = read(Out, Buffer, sizeof Buffer)) > 0;)
        Told.append(Buffer, static_cast<size_t>(Got));
    close(Out);
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "status " << Status;
    return Told;
}

// Another program holding the catalogue as an import does: locked, an entry
// written at the end after a while, then let go.
class TLongImport {
public:
    TLongImport(const std::string& Catalogue, milliseconds Holding, const std::string& Entry)
        : Fd(open(Catalogue.c_str(), O_RDWR | O_CLOEXEC))
    {
        flock(Fd, LOCK_EX);
        Holder = std::thread([this, Holding, Entry] {
            std::this_thread::sleep_for(Holding);
            const off_t End = lseek(Fd, 0, SEEK_END);
            EXPECT_EQ(pwrite(Fd, Entry.data(), Entry.size(), End), static_cast<ssize_t>(Entry.size()));
            close(Fd);
        });
    }
    ~TLongImport() { Holder.join(); }

private:
    int Fd;
    std::thread Holder;
};

} // namespace

TEST(TopicImportTogether, TwoCopiesImportingAtOnceTakeTurnsAndRefuseNothing)
{
    const TCollection Collection;
    constexpr int Rounds = 5;
    constexpr int Each = 8;
    std::map<std::string, std::string> TitleOfName;
    for (int Round = 0; Round < Rounds; ++Round) {
        SCOPED_TRACE("round " + std::to_string(Round));
        const std::vector<std::string> First = Collection.Download("first" + std::to_string(Round), Each);
        const std::vector<std::string> Second = Collection.Download("second" + std::to_string(Round), Each);
        int OutFirst = -1, OutSecond = -1;
        const pid_t A = StartImport(Collection.Program, First, OutFirst);
        const pid_t B = StartImport(Collection.Program, Second, OutSecond);
        EXPECT_EQ(Finish(A, OutFirst), "");
        EXPECT_EQ(Finish(B, OutSecond), "");
        for (const std::string& Path : First)
            EXPECT_FALSE(fs::exists(Path)) << Path << " is still there";
        for (const std::string& Path : Second)
            EXPECT_FALSE(fs::exists(Path)) << Path << " is still there";
    }
    // Every file listed once, under a number of its own, and the file that
    // the entry names is the one its title belongs to.
    TStringList Titles;
    TTopicFileTable Names;
    ReadCatalogue(Collection.Catalogue(), Titles, Names);
    ASSERT_EQ(Titles.Count(), 1 + 2 * Rounds * Each);
    std::set<std::string> Seen;
    for (int K = 1; K < Titles.Count(); ++K) {
        const std::string& Name = Names[size_t(K)];
        EXPECT_TRUE(Seen.insert(Name).second) << Name << " is listed twice";
        EXPECT_EQ(TempFolder::Read(Collection.Program + "Files/" + Name), Topic(Titles.Items[size_t(K)]));
    }
    for (int K = 0; K < 2 * Rounds * Each; ++K)
        EXPECT_TRUE(Seen.contains("addon" + std::to_string(K) + ".jkb"));
    EXPECT_FALSE(fs::exists(Collection.Program + "Files/.import-record"));
}

// The holder lets go well within the wait: the reader gets the list with the
// holder's entry, and an import its turn.
TEST(TopicImportTogether, AReaderOrAnImportDuringALongImportWaitsForItsTurn)
{
    const TCollection Collection;
    const milliseconds Holding(700);
    const std::string NewEntry = Entries({{"Новые", "addon7.jkb"}});
    {
        const Clock::time_point Start = Clock::now();
        const TLongImport Busy(Collection.Catalogue(), Holding, NewEntry);
        TStringList Titles;
        TTopicFileTable Names;
        ReadCatalogue(Collection.Catalogue(), Titles, Names);
        EXPECT_EQ(Titles.Items, (std::vector<std::string>{"Старые", "Новые"}));
        EXPECT_GE(Clock::now() - Start, Holding);
    }
    {
        const std::vector<std::string> Chosen = Collection.Download("mine", 1);
        const Clock::time_point Start = Clock::now();
        const TLongImport Busy(Collection.Catalogue(), Holding, "");
        EXPECT_TRUE(ImportFiles(Chosen, Collection.Program).empty());
        EXPECT_GE(Clock::now() - Start, Holding);
    }
    EXPECT_EQ(TempFolder::Read(Collection.Catalogue()), OldEntry + NewEntry + Entries({{"mine 0", "addon0.jkb"}}));
}

// A program that never lets go: once the wait is over the reader reads all
// the same, and shows what the catalogue holds rather than nothing.
TEST(TopicImportTogether, AReaderShowsACatalogueHeldLongerThanTheWait)
{
    const TCollection Collection;
    const TLongImport Busy(Collection.Catalogue(), LockWait + milliseconds(1000), "");
    const Clock::time_point Start = Clock::now();
    TStringList Titles;
    TTopicFileTable Names;
    ReadCatalogue(Collection.Catalogue(), Titles, Names);
    EXPECT_EQ(Titles.Items, std::vector<std::string>{"Старые"});
    EXPECT_EQ(Names[0], "old.jkb");
    EXPECT_GE(Clock::now() - Start, LockWait);
}
