// The import killed at the entry of each of its system calls in turn, by
// strace's fault injection, in a small child process. After each kill: every
// chosen file is at its source or in Files under a whole entry, the
// catalogue's old bytes are there and every added line is whole, and Files
// holds nothing unlisted but what the import's record accounts for. Then a
// start settles it (each file at its source or listed once, nothing
// unlisted, no record), and one more import brings every file in once.
// So too when that start first meets a failing disk, and when the chosen
// file's name holds another file by then.

#include "import/ImportRecord.h"
#include "import/TopicImport.h"
#include "ProgramFolderTree.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/personality.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string RecordName = ".import-record";
const std::string CopyName = ".import-copy";
const std::string OldTopic = Topic("Старые");

// The chosen files, in the order chosen: the download's name and its title.
const std::vector<std::pair<std::string, std::string>> Downloads = {
    {"a.jkb", "Армия"}, {"b.jkb", "Врачи"}, {"c.jkb", "Про тёщу"}};

// A catalogue of one page, the last bytes of which a file size limit keeps
// the entry from.
std::string CataloguePage()
{
    const std::string Tail = "\r\nold.jkb\r\n";
    return "Старые" + std::string(4000, '.') + Tail;
}

struct TCrashCase {
    const char* Name;
    // Nothing: no catalogue at all.
    std::optional<std::string> Catalogue;
    // What the entries follow: the catalogue's text without a Ctrl-Z tail,
    // with the line end its last line lacked.
    std::string EntriesFollow;
    // The line end the first entry brings, where the last line lacked one.
    std::string Joint = {};
    size_t Chosen = 1;
    // The largest file the import may write (0: no limit): the entry is
    // refused and the import takes back what it did.
    long long FileSizeLimit = 0;
};

// A child's end and what it printed.
struct TRun {
    int Status = 0;
    std::string Output;
};

TRun Run(const std::vector<std::string>& Args, const std::string& FileSizeLimit = "")
{
    int Channel[2];
    if (pipe(Channel) != 0)
        return {-1, "no pipe"};
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Channel[1], 1);
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, 2);
        close(Channel[0]);
        if (!FileSizeLimit.empty())
            setenv("IMPORT_FILE_SIZE_LIMIT", FileSizeLimit.c_str(), 1);
        // The same address layout in every run: AddressSanitizer reads
        // /proc/self/maps at start in as many reads as its text takes, so
        // with the layout random the calls before the import vary in number
        // from run to run, and a call counted in one run is not the same
        // call in the next.
        personality(ADDR_NO_RANDOMIZE);
        std::vector<char*> Argv;
        for (const std::string& Arg : Args)
            Argv.push_back(const_cast<char*>(Arg.c_str()));
        Argv.push_back(nullptr);
        execvp(Argv[0], Argv.data());
        _exit(127);
    }
    close(Channel[1]);
    TRun Result;
    char Buffer[4096];
    for (ssize_t Got; (Got = read(Channel[0], Buffer, sizeof Buffer)) > 0;)
        Result.Output.append(Buffer, static_cast<size_t>(Got));
    close(Channel[0]);
    waitpid(Child, &Result.Status, 0);
    return Result;
}

bool Killed(int Status)
{
    return (WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL)
           || (WIFEXITED(Status) && WEXITSTATUS(Status) == 128 + SIGKILL);
}

// One system call of the import: its name and which call of that name it is
// in the whole process, as strace's injection counts.
struct TKillPoint {
    std::string Syscall;
    int Nth = 0;
};

// Calls that only manage the process's memory: a kill there is one at the
// next call that touches a file, and how many of them a run makes varies
// with where memory lies (under AddressSanitizer).
const std::set<std::string> MemoryCalls = {"mmap", "munmap", "mremap", "mprotect", "madvise", "brk", "futex"};

// The import's calls, from the trace of a run that was not killed: those
// between the child's marks.
std::vector<TKillPoint> KillPoints(const std::string& Trace)
{
    std::vector<TKillPoint> Points;
    std::map<std::string, int> Seen;
    bool Importing = false;
    std::istringstream Lines(Trace);
    for (std::string Line; std::getline(Lines, Line);) {
        const size_t Paren = Line.find('(');
        if (Line.starts_with("+++") || Line.starts_with("---") || Paren == std::string::npos)
            continue;
        const std::string Name = Line.substr(0, Paren);
        const int Nth = ++Seen[Name];
        if (Name == "sched_yield" && Importing)
            break;
        if (Importing && !MemoryCalls.contains(Name))
            Points.push_back({Name, Nth});
        Importing = Importing || Name == "sched_yield";
    }
    return Points;
}

// A program folder and a download folder, which may be a file system of its
// own. Where it may be mounted, the program folder is a memory file system
// when InMemory: a table that runs the whole import hundreds of times would
// otherwise wait mostly for the disk's flushes.
class TPlace {
public:
    TPlace(const TCrashCase& Case, bool DownloadsApart, bool InMemory = false)
        : Program(Place.Root() + "/Program/"), Downloads(Place.Root() + "/Downloads/")
    {
        fs::create_directory(Program);
        if (InMemory)
            ProgramMounted = mount("tmpfs", Program.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") == 0;
        fs::create_directory(Program + "Files");
        fs::create_directory(Downloads);
        if (DownloadsApart)
            Mounted = mount("tmpfs", Downloads.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") == 0;
        if (Case.Catalogue)
            std::ofstream(Program + "Appendix.lst", std::ios::binary) << *Case.Catalogue;
        std::ofstream(Program + "Files/old.jkb", std::ios::binary) << OldTopic;
        for (size_t K = 0; K < Case.Chosen; ++K)
            std::ofstream(this->Downloads + ::Downloads[K].first, std::ios::binary) << Topic(::Downloads[K].second);
    }
    ~TPlace()
    {
        if (Mounted)
            umount2(Downloads.c_str(), MNT_DETACH);
        if (ProgramMounted)
            umount2(Program.c_str(), MNT_DETACH);
    }

    std::vector<std::string> Chosen(size_t Count) const
    {
        std::vector<std::string> Paths;
        for (size_t K = 0; K < Count; ++K)
            Paths.push_back(Downloads + ::Downloads[K].first);
        return Paths;
    }

    TempFolder Place;
    const std::string Program;
    const std::string Downloads;
    bool Mounted = false;
    bool ProgramMounted = false;
};

std::map<std::string, std::string> FilesIn(const std::string& Folder)
{
    std::map<std::string, std::string> Files;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        Files[Entry.path().filename().string()] = Entry.is_regular_file() ? TempFolder::Read(Entry.path()) : Folder;
    return Files;
}

enum class TMoment {
    Killed,   // just after the kill: the record may account for the work
    Failed,   // after an import that a failing disk stopped: each file in one place, and the record may
              // remain for the next start (one whose removal failed), with a copy never named
    Settled,  // after a start: no work left half done
    Complete, // after one more import of every file still at its source
};

// Checks the invariants of the folder at a moment; Where names the kill.
void ExpectSound(const TCrashCase& Case, const TPlace& Place, TMoment Moment, const std::string& Where)
{
    SCOPED_TRACE(Where);
    const std::map<std::string, std::string> Files = FilesIn(Place.Program + "Files");
    const std::map<std::string, std::string> AtSource = FilesIn(Place.Downloads);
    const bool Recorded = Files.contains(RecordName);
    const std::string Old = Case.Catalogue.value_or("");
    const bool Present = fs::exists(Place.Program + "Appendix.lst");
    const std::string Catalogue = Present ? TempFolder::Read(Place.Program + "Appendix.lst") : "";
    if (Case.Catalogue) {
        ASSERT_TRUE(Present) << "the catalogue is gone";
    }

    // The old bytes, or the text they hold followed by whole lines only.
    std::vector<std::pair<std::string, std::string>> Entries;
    if (Catalogue != Old && !(Moment == TMoment::Killed && Catalogue == Case.EntriesFollow)) {
        const std::string Start = Case.EntriesFollow + Case.Joint;
        ASSERT_TRUE(Catalogue.starts_with(Start)) << "the catalogue's old text was changed:\n" << Catalogue;
        std::vector<std::string> Lines;
        size_t At = Start.size();
        for (size_t End; (End = Catalogue.find("\r\n", At)) != std::string::npos; At = End + 2)
            Lines.push_back(Catalogue.substr(At, End - At));
        ASSERT_EQ(At, Catalogue.size()) << "a half written line ends the catalogue:\n" << Catalogue;
        ASSERT_EQ(Lines.size() % 2, 0u) << "an entry without its file name";
        for (size_t K = 0; K < Lines.size(); K += 2)
            Entries.emplace_back(Lines[K], Lines[K + 1]);
    }
    if (Moment != TMoment::Killed && Entries.empty()) {
        EXPECT_TRUE(Catalogue == Old) << "the old bytes, the Ctrl-Z tail included, are not back";
        if (!Case.Catalogue && Moment != TMoment::Failed) {
            EXPECT_FALSE(Present) << "an empty catalogue is left where there was none";
        }
    }

    std::set<std::string> Listed;
    for (const auto& [Title, Name] : Entries) {
        EXPECT_TRUE(Listed.insert(Name).second) << Name << " is listed twice";
        ASSERT_TRUE(Files.contains(Name)) << "the entry " << Name << " names no file";
        EXPECT_EQ(Files.at(Name), Topic(Title)) << Name << " is not the file its entry names";
    }
    for (size_t K = 0; K < Case.Chosen; ++K) {
        const auto& [Download, Title] = Downloads[K];
        const bool Source = AtSource.contains(Download);
        if (Source) {
            EXPECT_EQ(AtSource.at(Download), Topic(Title)) << Download << " was changed at its source";
        }
        const std::string& Wanted = Title;
        const long InEntries =
            std::count_if(Entries.begin(), Entries.end(), [&](const auto& E) { return E.first == Wanted; });
        EXPECT_LE(InEntries, 1) << Download << " is listed more than once";
        EXPECT_TRUE(Source || InEntries == 1) << Download << " is neither at its source nor listed";
        if (Moment != TMoment::Killed) {
            EXPECT_FALSE(Source && InEntries == 1) << Download << " is both at its source and listed";
        }
        if (Moment == TMoment::Complete) {
            EXPECT_EQ(InEntries, 1) << Download << " did not come in";
        }
    }
    for (const auto& [Name, Bytes] : Files) {
        if (Name == "old.jkb") {
            EXPECT_EQ(Bytes, OldTopic);
            continue;
        }
        if (Listed.contains(Name))
            continue;
        if (Moment == TMoment::Failed && (Name == RecordName || Name == CopyName))
            continue;
        EXPECT_EQ(Moment, TMoment::Killed) << Name << " lies in Files unlisted";
        EXPECT_TRUE(Recorded) << Name << " lies in Files unlisted, and no record accounts for it";
        if (Name == RecordName || Name == CopyName)
            continue;
        // A file for a moment in both places: still at its source.
        const std::string& Held = Bytes;
        const bool StillAtSource =
            std::any_of(Downloads.begin(), Downloads.begin() + long(Case.Chosen),
                        [&](const auto& D) { return AtSource.contains(D.first) && Topic(D.second) == Held; });
        EXPECT_TRUE(StillAtSource) << Name << " lies in Files unlisted, and is no longer at its source";
    }
    if (Moment == TMoment::Settled || Moment == TMoment::Complete) {
        // No number is kept from use by a leftover.
        std::set<std::string> Numbers;
        for (size_t K = 0; K < Listed.size(); ++K)
            Numbers.insert("addon" + std::to_string(K) + ".jkb");
        EXPECT_EQ(Listed, Numbers);
    }
}

std::string Describe(const TKillPoint& Point, size_t Index, size_t Count)
{
    return "call " + std::to_string(Index + 1) + " of " + std::to_string(Count) + ", " + Point.Syscall + " #"
           + std::to_string(Point.Nth);
}

// The import's calls, from a run that was neither killed nor failed; nothing
// when the row needs a file system apart that may not be mounted here.
std::optional<std::vector<TKillPoint>> TraceImport(const TCrashCase& Case, bool DownloadsApart,
                                                   const std::string& Limit, bool InMemory = false)
{
    const TPlace Place(Case, DownloadsApart, InMemory);
    if (DownloadsApart && !Place.Mounted)
        return std::nullopt;
    const std::string Trace = Place.Place.Path("trace");
    std::vector<std::string> Args = {"strace", "-qq", "-o", Trace, "--", IMPORT_CHILD, Place.Program};
    for (const std::string& Path : Place.Chosen(Case.Chosen))
        Args.push_back(Path);
    const TRun Reference = Run(Args, Limit);
    EXPECT_TRUE(WIFEXITED(Reference.Status) && WEXITSTATUS(Reference.Status) == 0);
    EXPECT_EQ(Reference.Output.empty(), Case.FileSizeLimit == 0) << Reference.Output;
    ExpectSound(Case, Place, Case.FileSizeLimit > 0 ? TMoment::Settled : TMoment::Complete, "not killed");
    std::vector<TKillPoint> Points = KillPoints(TempFolder::Read(Trace));
    EXPECT_GT(Points.size(), 10u) << "the trace shows no import";
    return Points;
}

// The child under strace, which does to the Nth call of the point's name what
// Injected says (signal=SIGKILL, error=EIO, ...).
TRun RunInjected(const TPlace& Place, const TCrashCase& Case, const TKillPoint& Point, const std::string& Injected,
                 const std::string& Limit = "")
{
    std::vector<std::string> Args = {
        "strace",     "-qq",
        "-o",         Place.Place.Path("injected"),
        "-e",         "trace=" + Point.Syscall + ",sched_yield", // the child's marks show where the import ran
        "-e",         "inject=" + Point.Syscall + ":" + Injected + ":when=" + std::to_string(Point.Nth),
        "--",         IMPORT_CHILD,
        Place.Program};
    for (const std::string& Path : Place.Chosen(Case.Chosen))
        Args.push_back(Path);
    return Run(Args, Limit);
}

std::vector<std::string> StillAtSource(const TPlace& Place, size_t Chosen)
{
    std::vector<std::string> Paths;
    for (const std::string& Path : Place.Chosen(Chosen))
        if (fs::exists(Path))
            Paths.push_back(Path);
    return Paths;
}

// What a kill left, settled by a start (ByStart) or by the next import of
// the files that lie only at their source; then one more import of what is
// still there brings every file in.
void SettleAndComplete(const TCrashCase& Case, const TPlace& Place, bool ByStart, const std::string& Where)
{
    if (ByStart) {
        FinishInterruptedImport(Place.Program);
        ExpectSound(Case, Place, TMoment::Settled, Where + ", then a start");
    } else {
        const std::map<std::string, std::string> Files = FilesIn(Place.Program + "Files");
        std::vector<std::string> OnlyThere;
        for (size_t D = 0; D < Case.Chosen; ++D) {
            const std::string Path = Place.Downloads + Downloads[D].first;
            const bool AlsoInFiles = std::any_of(Files.begin(), Files.end(),
                                                 [&](const auto& F) { return F.second == Topic(Downloads[D].second); });
            if (fs::exists(Path) && !AlsoInFiles)
                OnlyThere.push_back(Path);
        }
        EXPECT_TRUE(ImportFiles(OnlyThere, Place.Program).empty()) << Where;
        ExpectSound(Case, Place, TMoment::Settled, Where + ", then an import");
    }
    EXPECT_TRUE(ImportFiles(StillAtSource(Place, Case.Chosen), Place.Program).empty()) << Where;
    ExpectSound(Case, Place, TMoment::Complete, Where + ", then one more import");
}

// Returns false when the row needs a file system apart that may not be
// mounted here.
bool RunCrashCase(const TCrashCase& Case, bool DownloadsApart)
{
    SCOPED_TRACE(Case.Name);
    const std::string Limit = Case.FileSizeLimit > 0 ? std::to_string(Case.FileSizeLimit) : "";
    const std::optional<std::vector<TKillPoint>> Traced = TraceImport(Case, DownloadsApart, Limit);
    if (!Traced)
        return false;
    const std::vector<TKillPoint>& Points = *Traced;
    for (size_t K = 0; K < Points.size(); ++K) {
        const std::string Where = "killed at " + Describe(Points[K], K, Points.size());
        const TPlace Place(Case, DownloadsApart);
        const TRun Child = RunInjected(Place, Case, Points[K], "signal=SIGKILL", Limit);
        EXPECT_TRUE(Killed(Child.Status))
            << Where << ": the call was not reached, status " << Child.Status << ", downloads apart: " << Place.Mounted
            << ", the run's " << Points[K].Syscall << " calls and the import's marks:\n"
            << TempFolder::Read(Place.Place.Path("injected"));
        ExpectSound(Case, Place, TMoment::Killed, Where);
        SettleAndComplete(Case, Place, K % 2 == 0, Where);
        if (::testing::Test::HasFailure())
            break; // the first kill point that fails tells enough
    }
    return true;
}

// The user is told of exactly the chosen files that did not come in: each
// one that is still only at its source, once, and none that is listed.
void ExpectTold(const TCrashCase& Case, const TPlace& Place, const std::string& Told, const std::string& Where)
{
    const std::string Catalogue =
        fs::exists(Place.Program + "Appendix.lst") ? TempFolder::Read(Place.Program + "Appendix.lst") : "";
    size_t Lines = Told.empty() ? 0 : 1 + static_cast<size_t>(std::count(Told.begin(), Told.end(), '\n'));
    size_t Left = 0;
    for (size_t K = 0; K < Case.Chosen; ++K) {
        const auto& [Download, Title] = Downloads[K];
        const bool Listed =
            Catalogue.find("\r\n" + Title + "\r\n") != std::string::npos || Catalogue.starts_with(Title + "\r\n");
        const bool Named = Told.find("Файл не добавлен: " + Download + " — ") != std::string::npos;
        EXPECT_EQ(Named, !Listed) << Where << ": " << Download
                                  << (Listed ? " came in, and the user is told it did not"
                                             : " did not come in, and the user is not told")
                                  << "\n"
                                  << Told;
        Left += !Listed;
    }
    EXPECT_EQ(Lines, Left) << Where << ": " << Told;
}

// The import with one of its calls failing as a failing disk (EIO) or a full
// one (ENOSPC) fails it, each call in turn: it ends as usual, every file is at
// its source or listed once, the user is told which did not come in, and the
// next import leaves nothing unlisted and no record.
void RunErrorCase(const TCrashCase& Case, bool DownloadsApart, const std::string& Error)
{
    SCOPED_TRACE(std::string(Case.Name) + ", " + Error);
    const std::optional<std::vector<TKillPoint>> Points = TraceImport(Case, DownloadsApart, "", true);
    ASSERT_TRUE(Points);
    for (size_t K = 0; K < Points->size(); ++K) {
        // An injected error skips the call, but the system's close always
        // closes: a close that never happened would keep its file's lock.
        if ((*Points)[K].Syscall == "close")
            continue;
        const std::string Where = Describe((*Points)[K], K, Points->size()) + " failing with " + Error;
        const TPlace Place(Case, DownloadsApart, true);
        const TRun Child = RunInjected(Place, Case, (*Points)[K], "error=" + Error);
        EXPECT_TRUE(WIFEXITED(Child.Status) && WEXITSTATUS(Child.Status) == 0) << Where << ": status " << Child.Status;
        ExpectSound(Case, Place, TMoment::Failed, Where);
        ExpectTold(Case, Place, Child.Output, Where);
        EXPECT_TRUE(ImportFiles(StillAtSource(Place, Case.Chosen), Place.Program).empty()) << Where;
        ExpectSound(Case, Place, TMoment::Complete, Where + ", then the next import");
        if (::testing::Test::HasFailure())
            break;
    }
}

// What a kill left, as far as a recovery tells: the files in Files (of the
// record, which names the temporary folder, and of a copy never named, only
// that they are there), those at their source and the catalogue.
std::string StateOf(const TPlace& Place)
{
    std::string State;
    for (const auto& [Name, Bytes] : FilesIn(Place.Program + "Files"))
        State += Name + (Name == RecordName || Name == CopyName ? "" : ": " + Bytes) + "\n";
    for (const auto& [Name, Bytes] : FilesIn(Place.Downloads))
        State += "at its source: " + Name + "\n";
    if (fs::exists(Place.Program + "Appendix.lst"))
        State += TempFolder::Read(Place.Program + "Appendix.lst");
    return State;
}

// The kill points of the import that leave a whole record, one for each
// state they leave it in.
std::vector<TKillPoint> RecordedKills(const TCrashCase& Case, bool DownloadsApart)
{
    const std::optional<std::vector<TKillPoint>> Points = TraceImport(Case, DownloadsApart, "");
    std::vector<TKillPoint> Kills;
    std::set<std::string> States;
    for (const TKillPoint& Point : Points.value_or(std::vector<TKillPoint>{})) {
        const TPlace Place(Case, DownloadsApart);
        RunInjected(Place, Case, Point, "signal=SIGKILL");
        TImportRecord Record;
        const std::string RecordPath = Place.Program + "Files/" + RecordName;
        if (fs::exists(RecordPath) && ParseRecord(TempFolder::Read(RecordPath), Record)
            && States.insert(StateOf(Place)).second)
            Kills.push_back(Point);
    }
    return Kills;
}

// The calls of a start that finds what the kill left.
std::vector<TKillPoint> TraceRecovery(const TCrashCase& Case, bool DownloadsApart, const TKillPoint& Kill)
{
    const TPlace Place(Case, DownloadsApart);
    RunInjected(Place, Case, Kill, "signal=SIGKILL");
    const std::string Trace = Place.Place.Path("trace");
    const TRun Start = Run({"strace", "-qq", "-o", Trace, "--", IMPORT_CHILD, Place.Program});
    EXPECT_TRUE(WIFEXITED(Start.Status) && WEXITSTATUS(Start.Status) == 0);
    ExpectSound(Case, Place, TMoment::Settled, "a start not failed");
    return KillPoints(TempFolder::Read(Trace));
}

// Each state a kill leaves with a record, then a start that a failing disk
// fails at each of its calls in turn: it decides nothing on what it could
// not read. Either it settled the import (the record gone) or everything is
// as sound as the kill left it, record and all; then the next start or
// import settles it.
void RunFailedRecoveryCase(const TCrashCase& Case, bool DownloadsApart)
{
    SCOPED_TRACE(Case.Name);
    const std::vector<TKillPoint> Kills = RecordedKills(Case, DownloadsApart);
    EXPECT_GE(Kills.size(), 3u) << "too few kills leave a record";
    for (const TKillPoint& Kill : Kills) {
        const std::vector<TKillPoint> Calls = TraceRecovery(Case, DownloadsApart, Kill);
        for (size_t K = 0; K < Calls.size(); ++K) {
            if (Calls[K].Syscall == "close")
                continue;
            const std::string Where = "killed at " + Kill.Syscall + " #" + std::to_string(Kill.Nth)
                                      + ", then a start's " + Describe(Calls[K], K, Calls.size()) + " failing with EIO";
            const TPlace Place(Case, DownloadsApart);
            RunInjected(Place, Case, Kill, "signal=SIGKILL");
            const TRun Start = Run({"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + Calls[K].Syscall, "-e",
                                    "inject=" + Calls[K].Syscall + ":error=EIO:when=" + std::to_string(Calls[K].Nth),
                                    "--", IMPORT_CHILD, Place.Program});
            EXPECT_TRUE(WIFEXITED(Start.Status) && WEXITSTATUS(Start.Status) == 0)
                << Where << ": status " << Start.Status;
            const bool Kept = fs::exists(Place.Program + "Files/" + RecordName);
            // Settled, it may leave a copy never named, for the next start.
            ExpectSound(Case, Place, Kept ? TMoment::Killed : TMoment::Failed, Where);
            SettleAndComplete(Case, Place, K % 2 == 0, Where);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// A kill that leaves the add-on file in Files, and then the name of the
// chosen file holding something else: the add-on file, now the one copy of
// what was chosen, is listed by the next start, and the source's name keeps
// what it holds.
void RunReplacedSourceCase(const TCrashCase& Case, bool DownloadsApart)
{
    SCOPED_TRACE(Case.Name);
    const auto& [Download, Title] = Downloads[0];
    const std::string Listed = Case.EntriesFollow + Case.Joint + Entries({{Title, "addon0.jkb"}});
    // What the source's name holds then; nothing: the name is free.
    const std::pair<const char*, std::optional<std::string>> Replacements[] = {
        {"another file", Topic("Чужие")}, {"nothing", std::nullopt}, {"a fresh copy of the same bytes", Topic(Title)}};
    size_t Tried = 0;
    for (const TKillPoint& Kill : RecordedKills(Case, DownloadsApart)) {
        for (const auto& [What, Bytes] : Replacements) {
            const std::string Where = "killed at " + Kill.Syscall + " #" + std::to_string(Kill.Nth)
                                      + ", the source's name then holding " + What;
            const TPlace Place(Case, DownloadsApart);
            RunInjected(Place, Case, Kill, "signal=SIGKILL");
            const std::string Source = Place.Downloads + Download;
            if (!fs::exists(Place.Program + "Files/addon0.jkb") || !fs::exists(Source))
                break;
            ++Tried;
            fs::remove(Source);
            if (Bytes)
                std::ofstream(Source, std::ios::binary) << *Bytes;
            FinishInterruptedImport(Place.Program);
            if (Bytes == Topic(Title)) {
                // Still at its source: either place will do, but only one.
                ExpectSound(Case, Place, TMoment::Settled, Where);
                continue;
            }
            SCOPED_TRACE(Where);
            EXPECT_EQ(TempFolder::Read(Place.Program + "Appendix.lst"), Listed);
            using TFiles = std::map<std::string, std::string>;
            EXPECT_EQ(FilesIn(Place.Program + "Files"), (TFiles{{"addon0.jkb", Topic(Title)}, {"old.jkb", OldTopic}}));
            EXPECT_EQ(FilesIn(Place.Downloads), (Bytes ? TFiles{{Download, *Bytes}} : TFiles{}));
        }
    }
    EXPECT_GE(Tried, 6u) << "too few kills leave the file in both places";
}

const std::string Plain = Entries({{"Старые", "old.jkb"}});

} // namespace

TEST(TopicImportCrashes, AKilledImportLosesNoFileAndTheNextStartSettlesIt)
{
    const TCrashCase Cases[] = {
        {.Name = "one file", .Catalogue = Plain, .EntriesFollow = Plain},
        {.Name = "three files", .Catalogue = Plain, .EntriesFollow = Plain, .Chosen = 3},
        {.Name = "a catalogue with a Ctrl-Z tail",
         .Catalogue = Plain + "\x1A old tail bytes, longer than an entry",
         .EntriesFollow = Plain},
        {.Name = "three files and a Ctrl-Z tail",
         .Catalogue = Plain
                      + "\x1A"
                        "x",
         .EntriesFollow = Plain,
         .Chosen = 3},
        {.Name = "a catalogue without its last line end",
         .Catalogue = "Старые\r\nold.jkb",
         .EntriesFollow = "Старые\r\nold.jkb",
         .Joint = "\r\n"},
        {.Name = "no catalogue", .Catalogue = std::nullopt, .EntriesFollow = ""},
        {.Name = "an entry the file system refuses",
         .Catalogue = CataloguePage(),
         .EntriesFollow = CataloguePage(),
         .FileSizeLimit = static_cast<long long>(CataloguePage().size())},
    };
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    for (const TCrashCase& Case : Cases)
        RunCrashCase(Case, false);
}

TEST(TopicImportCrashes, AKilledCopyFromAnotherFileSystemLeavesNoPartOfIt)
{
    const TCrashCase Cases[] = {
        {.Name = "three files from another file system", .Catalogue = Plain, .EntriesFollow = Plain, .Chosen = 3},
        {.Name = "one from another file system, a Ctrl-Z tail",
         .Catalogue = Plain
                      + "\x1A"
                        "tail",
         .EntriesFollow = Plain},
    };
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    for (const TCrashCase& Case : Cases)
        if (!RunCrashCase(Case, true))
            GTEST_SKIP() << "a memory file system may not be mounted here (needs root and the right to mount)";
}

TEST(TopicImportErrors, AFailingOrFullDiskAtAnyCallLosesNoFileAndTellsWhatDidNotComeIn)
{
    const TCrashCase Cases[] = {
        {.Name = "one file", .Catalogue = Plain, .EntriesFollow = Plain},
        {.Name = "three files", .Catalogue = Plain, .EntriesFollow = Plain, .Chosen = 3},
    };
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    for (const TCrashCase& Case : Cases)
        for (const char* Error : {"EIO", "ENOSPC"})
            RunErrorCase(Case, false, Error);
}

TEST(TopicImportErrors, AFailingOrFullDiskDuringACopyFromAnotherFileSystem)
{
    const TCrashCase Cases[] = {
        {.Name = "one file from another file system", .Catalogue = Plain, .EntriesFollow = Plain},
        {.Name = "three files from another file system", .Catalogue = Plain, .EntriesFollow = Plain, .Chosen = 3},
    };
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    if (!TPlace(Cases[0], true).Mounted)
        GTEST_SKIP() << "a memory file system may not be mounted here (needs root and the right to mount)";
    for (const TCrashCase& Case : Cases)
        for (const char* Error : {"EIO", "ENOSPC"})
            RunErrorCase(Case, true, Error);
}

TEST(TopicImportErrors, ARecoveryThatAFailingDiskStopsKeepsItsRecordForTheNextOne)
{
    const TCrashCase Case = {.Name = "one file", .Catalogue = Plain, .EntriesFollow = Plain};
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    RunFailedRecoveryCase(Case, false);
    const TCrashCase Apart = {.Name = "one file from another file system", .Catalogue = Plain, .EntriesFollow = Plain};
    if (!TPlace(Apart, true).Mounted)
        GTEST_SKIP() << "a memory file system may not be mounted here (needs root and the right to mount)";
    RunFailedRecoveryCase(Apart, true);
}

TEST(TopicImportCrashes, AfterAKillTheAddonFileIsListedWhenTheSourcesNameHoldsAnotherFile)
{
    const TCrashCase Cases[] = {
        {.Name = "one file", .Catalogue = Plain, .EntriesFollow = Plain},
        {.Name = "no catalogue", .Catalogue = std::nullopt, .EntriesFollow = ""},
    };
    if (system("strace -V >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is missing";
    for (const TCrashCase& Case : Cases)
        RunReplacedSourceCase(Case, false);
    const TCrashCase Apart = {.Name = "one file from another file system", .Catalogue = Plain, .EntriesFollow = Plain};
    if (!TPlace(Apart, true).Mounted)
        GTEST_SKIP() << "a memory file system may not be mounted here (needs root and the right to mount)";
    RunReplacedSourceCase(Apart, true);
}

// A power cut may leave the record cut short at any byte; only a whole one is
// acted on, and it gives back every field, whatever bytes a name holds.
TEST(TopicImportRecord, OnlyAWholeRecordIsTakenForOne)
{
    // Line ends, a colon, a Ctrl-Z and a NUL in the path.
    static const char Awkward[] = "/home/u/Загрузки/a:\r\n1\x1A 2\0.jkb";
    TImportRecord Record;
    Record.Source = std::string(Awkward, sizeof Awkward - 1);
    Record.Target = "addon12.jkb";
    Record.Title = "Про тёщу: 12";
    Record.KeepSource = true;
    Record.CatalogueCreated = false;
    Record.Entry = {.WritePos = 4097, .OldTail = "\x1A old\r\n", .Bytes = "\r\nПро тёщу: 12\r\naddon12.jkb\r\n"};
    const std::string Bytes = RecordBytes(Record);
    TImportRecord Read;
    ASSERT_TRUE(ParseRecord(Bytes, Read));
    EXPECT_EQ(Read.Source, Record.Source);
    EXPECT_EQ(Read.Target, Record.Target);
    EXPECT_EQ(Read.Title, Record.Title);
    EXPECT_EQ(Read.KeepSource, Record.KeepSource);
    EXPECT_EQ(Read.CatalogueCreated, Record.CatalogueCreated);
    EXPECT_EQ(Read.Entry.WritePos, Record.Entry.WritePos);
    EXPECT_EQ(Read.Entry.OldTail, Record.Entry.OldTail);
    EXPECT_EQ(Read.Entry.Bytes, Record.Entry.Bytes);
    for (size_t Size = 0; Size < Bytes.size(); ++Size)
        EXPECT_FALSE(ParseRecord(Bytes.substr(0, Size), Read)) << "cut after " << Size << " bytes";
    // A byte changed where a field's length cannot tell.
    std::string Changed = Bytes;
    Changed[Bytes.find("addon12")] = 'b';
    EXPECT_FALSE(ParseRecord(Changed, Read));
    // A record never sends the import outside Files.
    Record.Target = "../Appendix.lst";
    EXPECT_FALSE(ParseRecord(RecordBytes(Record), Read));
}
