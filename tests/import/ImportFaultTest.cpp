// The import under faults: every file's bytes before and after, and what the
// user is told. The import runs in a child process, as an ordinary user when
// the tests run as root, so that permissions bind as they do for a user; a
// full disk is a small memory file system mounted for the row.

#include "data/TopicFile.h"
#include "import/ImportRecord.h"
#include "import/TopicImport.h"
#include "ProgramFolderTree.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Markers for what is not a plain file, beside Folder.
const std::string Pipe = "<pipe>";
const std::string LinkTo = "<link>"; // followed by where the link points

// Who the import runs as when the tests run as root.
constexpr uid_t UserId = 65534;
constexpr gid_t GroupId = 65534;
// Fills the memory file system of a row; never part of what is compared.
const std::string Filler = "filler";

// A catalogue whose last 4 KiB page has only a few bytes left, so that the
// next entry needs a page that a full file system does not have: the first
// bytes of the entry land, the rest does not.
std::string CatalogueAlmostAPage()
{
    const std::string Tail = "\r\nold.jkb\r\n";
    return "Старые" + std::string(4090 - Tail.size() - std::string("Старые").size(), '.') + Tail;
}

TTree Collection(const std::string& Catalogue = Entries({{"Старые", "old.jkb"}}))
{
    return {{"Appendix.lst", Catalogue},
            {"Files", Folder},
            {"Files/old.jkb", Topic("Старые")},
            {"Downloads", Folder},
            {"Downloads/a.jkb", Topic("Армия")}};
}

// Which folder of the row is a full file system of its own.
enum class TFull { Nothing, ProgramFolder, FilesFolder };

struct TFaultCase {
    const char* Name;
    TTree Before;
    // Paths relative to the program folder, or absolute.
    std::vector<std::string> Chosen;
    TTree After;
    // The error box's text; empty: none.
    std::string Told = {};
    std::map<std::string, fs::perms> Modes = {};
    bool CatalogueLocked = false;
    TFull Full = TFull::Nothing;
    // The largest file the import may write (0: no limit): the kernel stops a
    // write at it as it stops one on a full disk.
    long long FileSizeLimit = 0;
};

std::string Tell(const std::string& Name, const std::string& Reason)
{
    return "Файл не добавлен: " + Name + " — " + Reason;
}

bool MountFull(const std::string& Path)
{
    const std::string Options = "size=64k,mode=0755,uid=" + std::to_string(UserId) + ",gid=" + std::to_string(GroupId);
    return mount("tmpfs", Path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, Options.c_str()) == 0;
}

// Until the file system takes no more, so the next page it is asked for is
// refused. Never more than the small file system holds: a real disk is not
// to be filled by mistake.
void FillUp(const std::string& Folder)
{
    const int Fd = open((Folder + "/" + Filler).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string Page(4096, 'f');
    for (int Pages = 0; Fd >= 0 && Pages < 16 && write(Fd, Page.data(), Page.size()) > 0; ++Pages) {}
    close(Fd);
}

class TLaidOutProgramFolder {
public:
    TLaidOutProgramFolder(const TFaultCase& Case, bool& Mounted) : Place("/tmp"), Root(Place.Root() + "/Program/")
    {
        fs::create_directory(Root);
        MountAt = Case.Full == TFull::ProgramFolder ? Root : Case.Full == TFull::FilesFolder ? Root + "Files" : "";
        Mounted = false;
        if (MountAt == Root)
            Mounted = MountFull(Root);
        for (const auto& [Path, Content] : Case.Before) {
            Make(Root + Path, Content);
            if (Root + Path == MountAt)
                Mounted = MountFull(MountAt);
        }
        if (Mounted)
            FillUp(MountAt);
        if (geteuid() == 0)
            GiveToUser(Place.Root());
        for (const auto& [Path, Mode] : Case.Modes)
            fs::permissions(Root + Path, Mode);
        Modes = Case.Modes;
    }
    ~TLaidOutProgramFolder()
    {
        std::error_code Ignored;
        for (const auto& [Path, Mode] : Modes)
            fs::permissions(Root + Path, fs::perms::owner_all, fs::perm_options::add, Ignored);
        if (!MountAt.empty())
            umount2(MountAt.c_str(), MNT_DETACH);
    }

    TTree Snapshot() const
    {
        TTree Tree;
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Root)) {
            const std::string Path = Entry.path().lexically_relative(Root).generic_string();
            if (Path == Filler || Path == "Files/" + Filler)
                continue;
            const fs::file_status Status = Entry.symlink_status();
            if (fs::is_symlink(Status))
                Tree[Path] = LinkTo + fs::read_symlink(Entry.path()).string();
            else if (fs::is_directory(Status))
                Tree[Path] = Folder;
            else if (fs::is_fifo(Status))
                Tree[Path] = Pipe;
            else
                Tree[Path] = ReadAnyway(Entry.path());
        }
        return Tree;
    }

private:
    // A file that its owner may not read is still compared, also when the
    // tests do not run as root.
    static std::string ReadAnyway(const fs::path& Path)
    {
        const fs::perms Was = fs::status(Path).permissions();
        if ((Was & fs::perms::owner_read) == fs::perms::none && geteuid() != 0) {
            fs::permissions(Path, fs::perms::owner_read, fs::perm_options::add);
            const std::string Bytes = TempFolder::Read(Path);
            fs::permissions(Path, Was);
            return Bytes;
        }
        return TempFolder::Read(Path);
    }

    static void Make(const std::string& Path, const std::string& Content)
    {
        if (Content == Folder)
            fs::create_directory(Path);
        else if (Content == Pipe)
            mkfifo(Path.c_str(), 0644);
        else if (Content.starts_with(LinkTo))
            fs::create_symlink(Content.substr(LinkTo.size()), Path);
        else
            std::ofstream(Path, std::ios::binary) << Content;
    }

    static void GiveToUser(const std::string& Top)
    {
        lchown(Top.c_str(), UserId, GroupId);
        for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Top))
            lchown(Entry.path().c_str(), UserId, GroupId);
    }

    TempFolder Place;
    std::string MountAt;
    std::map<std::string, fs::perms> Modes;

public:
    // ProgramDir, ending with '/'.
    const std::string Root;
};

// Becomes the ordinary user, when root, keeping the right to read its own
// /proc entry (and so to know its executable).
void BecomeUser()
{
    if (geteuid() != 0)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(GroupId) != 0 || setuid(UserId) != 0)
        _exit(3);
    prctl(PR_SET_DUMPABLE, 1);
}

// The import in a child process; returns what the user is told. A pipe that
// the import opened for reading would hang it: the alarm ends it then.
std::string ImportInChild(const TFaultCase& Case, const std::string& Root)
{
    std::vector<std::string> Chosen;
    for (const std::string& Path : Case.Chosen)
        Chosen.push_back(Path.starts_with("/") ? Path : Root + Path);
    int Channel[2];
    if (pipe(Channel) != 0)
        return "no pipe";
    const pid_t Child = fork();
    if (Child == 0) {
        close(Channel[0]);
        alarm(10);
        BecomeUser();
        if (Case.FileSizeLimit > 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit Limit{static_cast<rlim_t>(Case.FileSizeLimit), static_cast<rlim_t>(Case.FileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &Limit);
        }
        const std::string Told = NotImportedMessage(ImportFiles(Chosen, Root));
        const bool Sent = write(Channel[1], Told.data(), Told.size()) == static_cast<ssize_t>(Told.size());
        _exit(Sent ? 0 : 4);
    }
    close(Channel[1]);
    std::string Told;
    char Buffer[4096];
    for (ssize_t Got; (Got = read(Channel[0], Buffer, sizeof Buffer)) > 0;)
        Told.append(Buffer, static_cast<size_t>(Got));
    close(Channel[0]);
    int Status = 0;
    waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the import ended with status " << Status;
    return Told;
}

// Another program's lock on the catalogue, held while the row runs.
class TCatalogueLock {
public:
    TCatalogueLock(const std::string& Path, bool Wanted) : Fd(Wanted ? open(Path.c_str(), O_RDONLY | O_CLOEXEC) : -1)
    {
        if (Fd >= 0)
            flock(Fd, LOCK_EX);
    }
    ~TCatalogueLock()
    {
        if (Fd >= 0)
            close(Fd);
    }

private:
    int Fd;
};

// Returns false when the row needs a file system that could not be mounted.
bool RunCase(const TFaultCase& Case)
{
    SCOPED_TRACE(Case.Name);
    bool Mounted = false;
    const TLaidOutProgramFolder Program(Case, Mounted);
    if (Case.Full != TFull::Nothing && !Mounted)
        return false;
    EXPECT_EQ(Program.Snapshot(), Case.Before) << "the row's folder was not made as written";
    const TCatalogueLock Lock(Program.Root + "Appendix.lst", Case.CatalogueLocked);
    EXPECT_EQ(ImportInChild(Case, Program.Root), Case.Told);
    EXPECT_EQ(Program.Snapshot(), Case.After);
    return true;
}

} // namespace

TEST(TopicImportFaults, EachFileComesInWholeOrStaysWhereItWas)
{
    const TTree Start = Collection();
    const TTree Imported = With(Without(Start, {"Downloads/a.jkb"}),
                                {{"Files/addon0.jkb", Topic("Армия")},
                                 {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon0.jkb"}})}});
    const TTree AddonOneTaken = With(Without(Start, {"Downloads/a.jkb"}),
                                     {{"Files/addon1.jkb", Topic("Армия")},
                                      {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon1.jkb"}})}});
    const TTree Linked = With(Start, {{"Downloads/link.jkb", LinkTo + "../Elsewhere/real.jkb"},
                                      {"Elsewhere", Folder},
                                      {"Elsewhere/real.jkb", Topic("Про тёщу")}});
    const TTree Mixed = With(Start, {{"Downloads/b.jkb", Topic("Врачи")}, {"Downloads/pipe.jkb", Pipe}});
    const TTree NearlyFull = Collection(CatalogueAlmostAPage());
    const TTree WithCtrlZ = Collection(Entries({{"Старые", "old.jkb"}}) + "\x1A old end");
    const auto ReadOnly = fs::perms::owner_read | fs::perms::owner_exec;
    // A file of the user's outside the program folder's own files.
    const auto WithProfile = [](const TTree& Tree) {
        return With(Tree, {{"Elsewhere", Folder}, {"Elsewhere/profile", "export PATH=$HOME/bin:$PATH\n"}});
    };
    const TTree LinkedCatalogue = With(Start, {{"Appendix.lst", LinkTo + "Elsewhere/profile"}});
    // A whole record of another program folder, whose entry would be undone
    // by cutting this catalogue to nothing.
    TImportRecord Other{.Source = "/nonexistent/a.jkb",
                        .Target = "addon5.jkb",
                        .Title = "Чужая",
                        .KeepSource = false,
                        .CatalogueCreated = false,
                        .Entry = {.WritePos = 0, .OldTail = "", .Bytes = std::string(200, 'x')}};
    const TTree ElsewhereRecord = With(Start, {{"Files/.import-record", LinkTo + "../Elsewhere/.import-record"},
                                               {"Elsewhere", Folder},
                                               {"Elsewhere/.import-record", RecordBytes(Other)}});

    const TFaultCase Cases[] = {
        {.Name = "catalogue locked by another program",
         .Before = Start,
         .Chosen = {"Downloads/a.jkb"},
         .After = Start,
         .Told = Tell("a.jkb", "файл Appendix.lst занят другой программой"),
         .CatalogueLocked = true},
        {.Name = "catalogue that may be written but not read",
         .Before = Start,
         .Chosen = {"Downloads/a.jkb"},
         .After = Start,
         .Told = Tell("a.jkb", "файл Appendix.lst не читается"),
         .Modes = {{"Appendix.lst", fs::perms::owner_write}}},
        // The file is moved in before the entry fails half way: the entry's
        // first bytes are cut away again and the file goes back.
        {.Name = "catalogue on a full file system",
         .Before = NearlyFull,
         .Chosen = {"Downloads/a.jkb"},
         .After = NearlyFull,
         .Told = Tell("a.jkb", "нет места на диске"),
         .Full = TFull::ProgramFolder},
        {.Name = "catalogue that may grow no more",
         .Before = NearlyFull,
         .Chosen = {"Downloads/a.jkb"},
         .After = NearlyFull,
         .Told = Tell("a.jkb", "нет места на диске"),
         .FileSizeLimit = static_cast<long long>(CatalogueAlmostAPage().size()) + 6},
        // The entry goes where the Ctrl-Z stands: undone, the Ctrl-Z and what
        // followed it are back.
        {.Name = "catalogue ending in a Ctrl-Z that may grow no more",
         .Before = WithCtrlZ,
         .Chosen = {"Downloads/a.jkb"},
         .After = WithCtrlZ,
         .Told = Tell("a.jkb", "нет места на диске"),
         .FileSizeLimit = static_cast<long long>(WithCtrlZ.at("Appendix.lst").size()) + 2},
        {.Name = "Files on a full file system",
         .Before = Start,
         .Chosen = {"Downloads/a.jkb"},
         .After = Start,
         .Told = Tell("a.jkb", "нет места на диске"),
         .Full = TFull::FilesFolder},
        {.Name = "a folder at addon0",
         .Before = With(Start, {{"Files/addon0.jkb", Folder}}),
         .Chosen = {"Downloads/a.jkb"},
         .After = With(AddonOneTaken, {{"Files/addon0.jkb", Folder}})},
        {.Name = "a pipe at addon0",
         .Before = With(Start, {{"Files/addon0.jkb", Pipe}}),
         .Chosen = {"Downloads/a.jkb"},
         .After = With(AddonOneTaken, {{"Files/addon0.jkb", Pipe}})},
        {.Name = "a dangling link at addon0",
         .Before = With(Start, {{"Files/addon0.jkb", LinkTo + "gone.jkb"}}),
         .Chosen = {"Downloads/a.jkb"},
         .After = With(AddonOneTaken, {{"Files/addon0.jkb", LinkTo + "gone.jkb"}})},
        {.Name = "a chosen pipe",
         .Before = With(Start, {{"Downloads/pipe.jkb", Pipe}}),
         .Chosen = {"Downloads/pipe.jkb"},
         .After = With(Start, {{"Downloads/pipe.jkb", Pipe}}),
         .Told = Tell("pipe.jkb", "это не обычный файл")},
        {.Name = "a chosen device",
         .Before = Start,
         .Chosen = {"/dev/null"},
         .After = Start,
         .Told = Tell("null", "это не обычный файл")},
        {.Name = "a chosen folder",
         .Before = With(Start, {{"Downloads/dir.jkb", Folder}}),
         .Chosen = {"Downloads/dir.jkb"},
         .After = With(Start, {{"Downloads/dir.jkb", Folder}}),
         .Told = Tell("dir.jkb", "это не обычный файл")},
        {.Name = "a chosen link that points nowhere",
         .Before = With(Start, {{"Downloads/gone.jkb", LinkTo + "x.jkb"}}),
         .Chosen = {"Downloads/gone.jkb"},
         .After = With(Start, {{"Downloads/gone.jkb", LinkTo + "x.jkb"}}),
         .Told = Tell("gone.jkb", "это не обычный файл")},
        // The link stays as it was; Files gets the file it points to.
        {.Name = "a chosen relative link",
         .Before = Linked,
         .Chosen = {"Downloads/link.jkb"},
         .After = With(Linked, {{"Files/addon0.jkb", Topic("Про тёщу")},
                                {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Про тёщу", "addon0.jkb"}})}})},
        {.Name = "the program's own catalogue",
         .Before = Start,
         .Chosen = {"Appendix.lst"},
         .After = Start,
         .Told = Tell("Appendix.lst", "это файл самой программы")},
        {.Name = "a file already in Files",
         .Before = Start,
         .Chosen = {"Files/old.jkb"},
         .After = With(Without(Start, {"Files/old.jkb"}),
                       {{"Files/addon0.jkb", Topic("Старые")},
                        {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Старые", "addon0.jkb"}})}})},
        {.Name = "a read-only program folder",
         .Before = Start,
         .Chosen = {"Downloads/a.jkb"},
         .After = Start,
         .Told = Tell("a.jkb", "нет прав на запись в папку программы"),
         .Modes = {{"Appendix.lst", fs::perms::owner_read}, {"Files", ReadOnly}, {"", ReadOnly}}},
        {.Name = "a read-only Files folder",
         .Before = Start,
         .Chosen = {"Downloads/a.jkb"},
         .After = Start,
         .Told = Tell("a.jkb", "нет прав на запись в папку Files"),
         .Modes = {{"Files", ReadOnly}}},
        // The catalogue that the import made for the entry goes again.
        {.Name = "no catalogue, and a file that cannot leave its folder",
         .Before = Without(Start, {"Appendix.lst"}),
         .Chosen = {"Downloads/a.jkb"},
         .After = Without(Start, {"Appendix.lst"}),
         .Told = Tell("a.jkb", "нет прав на запись в папку, где лежит файл"),
         .Modes = {{"Downloads", ReadOnly}}},
        {.Name = "a read-only source folder",
         .Before = Start,
         .Chosen = {"Downloads/a.jkb"},
         .After = Start,
         .Told = Tell("a.jkb", "нет прав на запись в папку, где лежит файл"),
         .Modes = {{"Downloads", ReadOnly}}},
        // Each file on its own: the one that cannot come in takes no number.
        {.Name = "a pipe between two files",
         .Before = Mixed,
         .Chosen = {"Downloads/a.jkb", "Downloads/pipe.jkb", "Downloads/b.jkb"},
         .After = With(
             Without(Mixed, {"Downloads/a.jkb", "Downloads/b.jkb"}),
             {{"Files/addon0.jkb", Topic("Армия")},
              {"Files/addon1.jkb", Topic("Врачи")},
              {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon0.jkb"}, {"Врачи", "addon1.jkb"}})}}),
         .Told = Tell("pipe.jkb", "это не обычный файл")},
        // A link in the place of a file the import writes is never written
        // through: the file it points to stays as it was.
        {.Name = "a catalogue that is a link to a file outside",
         .Before = WithProfile(LinkedCatalogue),
         .Chosen = {"Downloads/a.jkb"},
         .After = WithProfile(LinkedCatalogue),
         .Told = Tell("a.jkb", "файл Appendix.lst является символической ссылкой")},
        {.Name = "a record that is a link to another folder's record",
         .Before = ElsewhereRecord,
         .Chosen = {"Downloads/a.jkb"},
         .After = ElsewhereRecord,
         .Told = Tell("a.jkb", "файл Files/.import-record является символической ссылкой")},
        // A copy left by a failed removal goes under the lock, before the
        // file: a link only by its name.
        {.Name = "a copy left in Files",
         .Before = With(Start, {{"Files/.import-copy", Topic("Армия")}}),
         .Chosen = {"Downloads/a.jkb"},
         .After = Imported},
        {.Name = "a copy left in Files that is a link to a file outside",
         .Before = WithProfile(With(Start, {{"Files/.import-copy", LinkTo + "../Elsewhere/profile"}})),
         .Chosen = {"Downloads/a.jkb"},
         .After = WithProfile(Imported)},
        {.Name = "no fault", .Before = Start, .Chosen = {"Downloads/a.jkb"}, .After = Imported},
    };
    std::vector<std::string> NotMounted;
    for (const TFaultCase& Case : Cases)
        if (!RunCase(Case))
            NotMounted.push_back(Case.Name);
    if (!NotMounted.empty())
        GTEST_SKIP() << NotMounted.size() << " rows need a memory file system that may not be mounted here, the first: "
                     << NotMounted.front();
}

TEST(TopicImportFaults, OnceTheFaultIsMendedTheNextImportWorks)
{
    const TFaultCase Case{.Name = "mended", .Before = Collection(), .Chosen = {}, .After = {}};
    bool Mounted = false;
    const TLaidOutProgramFolder Program(Case, Mounted);
    const std::vector<std::string> Chosen = {Program.Root + "Downloads/a.jkb"};
    {
        const TCatalogueLock Lock(Program.Root + "Appendix.lst", true);
        const std::vector<TNotImported> Left = ImportFiles(Chosen, Program.Root);
        ASSERT_EQ(Left.size(), 1u);
        EXPECT_EQ(FaultText(Left[0].Why), "файл Appendix.lst занят другой программой");
    }
    EXPECT_TRUE(ImportFiles(Chosen, Program.Root).empty());
    EXPECT_EQ(Program.Snapshot(), With(Without(Collection(), {"Downloads/a.jkb"}),
                                       {{"Files/addon0.jkb", Topic("Армия")},
                                        {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon0.jkb"}})}}));
}

// A killed import's record whose add-on file has since become a link to the
// file at its source: the source is not taken away as if Files held a copy.
TEST(TopicImportFaults, ALinkInTheAddonsPlaceIsNotTakenForTheFile)
{
    const TTree Listed =
        With(Collection(), {{"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon0.jkb"}})}});
    const TFaultCase Case{.Name = "a link at the add-on's name", .Before = Listed, .Chosen = {}, .After = {}};
    bool Mounted = false;
    const TLaidOutProgramFolder Program(Case, Mounted);
    const std::string Old = Entries({{"Старые", "old.jkb"}});
    const TImportRecord Record{.Source = Program.Root + "Downloads/a.jkb",
                               .Target = "addon0.jkb",
                               .Title = "Армия",
                               .KeepSource = false,
                               .CatalogueCreated = false,
                               .Entry = {.WritePos = static_cast<long long>(Old.size()),
                                         .OldTail = "",
                                         .Bytes = Entries({{"Армия", "addon0.jkb"}})}};
    std::ofstream(Program.Root + "Files/.import-record", std::ios::binary) << RecordBytes(Record);
    fs::create_symlink("../Downloads/a.jkb", Program.Root + "Files/addon0.jkb");
    if (geteuid() == 0) {
        lchown((Program.Root + "Files/.import-record").c_str(), UserId, GroupId);
        lchown((Program.Root + "Files/addon0.jkb").c_str(), UserId, GroupId);
    }
    EXPECT_EQ(ImportInChild(Case, Program.Root), "");
    EXPECT_EQ(Program.Snapshot(), With(Listed, {{"Files/addon0.jkb", LinkTo + "../Downloads/a.jkb"}}));
}

// What the user is told stays one line a file, whatever the name holds, and
// shows a name in code page 1251 as the program shows such text.
TEST(TopicImportFaults, EachFileIsToldOnOneLineUnderItsShownName)
{
    const struct {
        std::string Name;
        std::string Shown;
    } Cases[] = {
        {"a.jkb", "a.jkb"},
        {"Армия.jkb", "Армия.jkb"},
        {"\xC0\xF0\xEC\xE8\xFF.jkb", "Армия.jkb"},
        {"two\nlines\r.jkb", "two\uFFFDlines\uFFFD.jkb"},
    };
    const TImportFault NotAFile{
        .Step = TImportStep::Choosing, .Fault = TFileFault::NotRegular, .OwnFile = false, .Name = {}};
    const TImportFault NoSpace{.Step = TImportStep::Moving, .Fault = TFileFault::NoSpace, .OwnFile = false, .Name = {}};
    for (const auto& Case : Cases)
        EXPECT_EQ(NotImportedMessage({{Case.Name, NotAFile}}), Tell(Case.Shown, "это не обычный файл")) << Case.Name;
    EXPECT_EQ(NotImportedMessage({{"a\nb", NotAFile}, {"c", NoSpace}}),
              Tell("a\uFFFDb", "это не обычный файл") + ".\n" + Tell("c", "нет места на диске"));
}

// Reading the title of a file without a line end holds only a title's length
// of it: a 2 GB file comes in under a 1 GB address space, in little memory.
TEST(TopicImportFaults, AHugeFileWithoutALineEndComesInInLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
#endif
    const TFaultCase Case{.Name = "huge", .Before = Collection(), .Chosen = {}, .After = {}};
    bool Mounted = false;
    const TLaidOutProgramFolder Program(Case, Mounted);
    const std::string Big = Program.Root + "Downloads/big.jkb";
    constexpr off_t Size = 2LL << 30;
    {
        const int Fd = open(Big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(Fd, 0);
        ASSERT_EQ(ftruncate(Fd, Size), 0);
        close(Fd);
        if (geteuid() == 0)
            lchown(Big.c_str(), UserId, GroupId);
    }
    const pid_t Child = fork();
    if (Child == 0) {
        BecomeUser();
        const rlimit Limit{1ull << 30, 1ull << 30};
        setrlimit(RLIMIT_AS, &Limit);
        try {
            _exit(ImportFiles({Big}, Program.Root).empty() ? 0 : 5);
        } catch (...) {
            _exit(6); // out of memory
        }
    }
    int Status = 0;
    rusage Usage{};
    ASSERT_EQ(wait4(Child, &Status, 0, &Usage), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "the import ended with status " << Status;
    EXPECT_LT(Usage.ru_maxrss, 64 * 1024) << "peak resident memory, KiB";
    std::error_code Missing;
    EXPECT_EQ(fs::file_size(Program.Root + "Files/addon0.jkb", Missing), static_cast<uintmax_t>(Size));
    // The title is looked for from line 2 on, which this file lacks.
    EXPECT_EQ(TempFolder::Read(Program.Root + "Appendix.lst"), Entries({{"Старые", "old.jkb"}, {"", "addon0.jkb"}}));
}
