/*
 * Runs ImportTopics against real program folders on disk and compares what it leaves behind with
 * an expected tree. A test lays out a map of paths and bytes, queues a handler that works the file
 * dialog, calls the import, then checks the folder, the catalogue text and the message box shown.
 * Table-driven cases go through Run, while tests that need links, clicks or the catalogue reader
 * do the same steps by hand. The handler has to be queued, and the box watch created, before
 * ImportTopics is called. Expected trees are built from the starting tree with With and Without,
 * so a case spells out just what changes.
 */
#include "import/TopicImport.h"
#include "data/Catalogue.h"
#include "extras/TopicImportDialog.h"
#include "forms/OpenDialog.h"
#include "ProgramFolderTree.h"
#include "TempFolder.h"
#include "tests/drivers/FileDialogDriver.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace FileDialogDriver;

namespace {

// A program folder with one topic listed, and the user's download folder.
TTree Collection()
{
    // Folders are entries of their own, marked with Folder, so an empty Downloads is still part of
    // the comparison. The one listed topic gives each import an existing catalogue line that has
    // to survive in front of the new ones.
    return {{"Appendix.lst", Entries({{"Старые", "old.jkb"}})},
            {"Files", Folder},
            {"Files/old.jkb", Topic("Старые")},
            {"Downloads", Folder}};
}

// Builds a catalogue of exactly 256 entries, from T0 with f0.jkb to T255 with f255.jkb. The number
// in the title matches the one in the file name, so a shifted or dropped entry shows up at once.
std::string Catalogue256()
{
    std::string Bytes;
    for (int K = 0; K < 256; ++K)
        Bytes += "T" + std::to_string(K) + "\r\nf" + std::to_string(K) + ".jkb\r\n";
    return Bytes;
}

// Writes a tree into a fresh temporary folder on construction. Snapshot reads the disk anew at
// each call, so it shows the state at that moment and not the tree passed in.
class TLaidOutProgramFolder {
public:
    explicit TLaidOutProgramFolder(const TTree& Tree) : Root(Place.Root() + "/") { LayTree(Root, Tree); }

    TTree Snapshot() const { return SnapshotTree(Root); }

    // Must stay declared before Root: members are initialised in declaration order, and Root's
    // initialiser calls Place.Root().
    TempFolder Place;
    // ProgramDir, ending with '/'.
    std::string Root;
};

// One row of a test table, filled by position. Box and Modes have defaults, so a row that stops
// after After expects no message box and leaves permissions alone; a row that needs Modes has to
// give Box too, even if it is empty.
struct TImportCase {
    const char* Name;
    TTree Before;
    // What the user types in the dialog's file-name box; empty: Cancel.
    std::string Typed;
    TTree After;
    // The error box's text afterwards; empty: no box at all.
    std::string Box = {};
    // Permissions set after the folder is made.
    std::map<std::string, fs::perms> Modes = {};
};

// Holds the application start and the owner form that the dialogs share, plus the helpers that run
// a case and check boxes. Started is declared before Owner so that its constructor runs first.
class TopicImportTest : public ::testing::Test {
protected:
    // Before any form exists.
    struct TStart {
        TStart() { FormDriver::StartTestApplication(); }
    } Started;

    // The main window's import dialog, opening in the download folder.
    void SetUpDialog(TOpenDialog& Dialog, const TLaidOutProgramFolder& Program)
    {
        Dialog.Title = "Добавление тем анекдотов";
        Dialog.Filter = "Файлы с анекдотами (*.jkb)|*.jkb";
        Dialog.FilterIndex = 1;
        Dialog.DefaultExt = "jkb";
        // Multiple selection is what lets a case type several quoted names at once.
        Dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofEnableSizing;
        // Bare names such as a.jkb, typed by the tests, are meant to be found here, which is why
        // the expected trees lose Downloads/a.jkb.
        Dialog.InitialDir = Program.Root + "Downloads";
    }

    // Plays one case in a folder and dialog of its own, so cases cannot affect each other through
    // the disk. The whole tree is compared, so a stray, lost or altered file fails the case even
    // if the catalogue is right.
    void Run(const TImportCase& Case)
    {
        SCOPED_TRACE(Case.Name);
        TLaidOutProgramFolder Program(Case.Before);
        for (const auto& [Path, Mode] : Case.Modes)
            fs::permissions(Program.Root + Path, Mode);
        TOpenDialog Dialog(Owner);
        SetUpDialog(Dialog, Program);
        // Queued before the import because ImportTopics is what opens the dialog. Capturing Case
        // by reference is fine, since it outlives this call.
        InNextFileDialog([&Case](TFileDialogHandle& Shown) {
            if (Case.Typed.empty()) {
                Shown.Cancel();
                return;
            }
            Shown.Type(Case.Typed);
            EXPECT_EQ(Shown.PressOpen(), "");
        });
        const FormDriver::TMessageBoxWatch Boxes;
        ImportTopics(Dialog, Program.Root);
        EXPECT_EQ(Program.Snapshot(), Case.After);
        ExpectBoxes(Boxes, Case.Box);
    }

    static void ExpectBoxes(const FormDriver::TMessageBoxWatch& Boxes, const std::string& Text)
    {
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        if (Text.empty()) {
            EXPECT_TRUE(Boxes.Seen().empty()) << Boxes.Seen().front().Text;
            return;
        }
        // A failed assertion leaves just this helper, before the [0] accesses below; the calling
        // test carries on.
        ASSERT_EQ(Boxes.Seen().size(), 1u);
        EXPECT_EQ(Boxes.Seen()[0].Title, "*** Vorvik ***");
        EXPECT_EQ(Boxes.Seen()[0].Text, Text);
        EXPECT_TRUE(Boxes.Seen()[0].StopIcon);
        EXPECT_EQ(Boxes.Seen()[0].Buttons, std::vector<std::string>{"OK"});
    }

    TForm Owner;
};

} // namespace

TEST_F(TopicImportTest, MovesEachChosenFileToTheSmallestFreeNumberAndListsIt)
{
    // The title of a.jkb ends in a space, which the catalogue line has to keep, and c.jkb has an
    // empty title, which still has to get its own entry.
    const TTree Start = With(
        Collection(),
        {{"Downloads/a.jkb", Topic("Про тёщу ")}, {"Downloads/b.jkb", Topic("Армия")}, {"Downloads/c.jkb", Topic("")}});
    // The placeholder contents differ from any topic text, so an add-on overwritten by the import
    // would show in the snapshot.
    const TTree Present01 = With(Start, {{"Files/addon0.jkb", "0"}, {"Files/addon1.jkb", "1"}});
    const TTree Present02 = With(Start, {{"Files/addon0.jkb", "0"}, {"Files/addon2.jkb", "2"}});
    TTree Present0To9 = Start;
    for (int N = 0; N < 10; ++N)
        Present0To9["Files/addon" + std::to_string(N) + ".jkb"] = std::to_string(N);
    // With no NAME: line, the expected title for noname.jkb is "ine of it", which is "last line of
    // it" without its first six characters, the length of "NAME: ". The one-line file gets an
    // empty title.
    const TTree NoNameLines = With(Collection(), {{"Downloads/noname.jkb", "first\r\nsecond\r\nlast line of it\r\n"},
                                                  {"Downloads/short.jkb", "only line\r\n"}});

    // Without erases exact keys only, so dropping the Files folder means naming both it and the
    // file inside. In that case the tree stays as it was and both refusals share one box, a line
    // for each file.
    const TImportCase Cases[] = {
        {"one file into an empty Files folder", Start, "a.jkb",
         With(Without(Start, {"Downloads/a.jkb"}),
              {{"Files/addon0.jkb", Topic("Про тёщу ")},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Про тёщу ", "addon0.jkb"}})}})},
        {"addon0 and addon1 present", Present01, "b.jkb",
         With(Without(Present01, {"Downloads/b.jkb"}),
              {{"Files/addon2.jkb", Topic("Армия")},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon2.jkb"}})}})},
        {"the gap at addon1 is filled first", Present02, "b.jkb",
         With(Without(Present02, {"Downloads/b.jkb"}),
              {{"Files/addon1.jkb", Topic("Армия")},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon1.jkb"}})}})},
        {"the eleventh add-on has no leading zero", Present0To9, "b.jkb",
         With(Without(Present0To9, {"Downloads/b.jkb"}),
              {{"Files/addon10.jkb", Topic("Армия")},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"Армия", "addon10.jkb"}})}})},
        {"three files at once, in the dialog's order", Start, "\"c.jkb\" \"a.jkb\" \"b.jkb\"",
         With(Without(Start, {"Downloads/a.jkb", "Downloads/b.jkb", "Downloads/c.jkb"}),
              {{"Files/addon0.jkb", Topic("")},
               {"Files/addon1.jkb", Topic("Про тёщу ")},
               {"Files/addon2.jkb", Topic("Армия")},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"},
                                         {"", "addon0.jkb"},
                                         {"Про тёщу ", "addon1.jkb"},
                                         {"Армия", "addon2.jkb"}})}})},
        {"files without a name line", NoNameLines, "\"noname.jkb\" \"short.jkb\"",
         With(Without(NoNameLines, {"Downloads/noname.jkb", "Downloads/short.jkb"}),
              {{"Files/addon0.jkb", "first\r\nsecond\r\nlast line of it\r\n"},
               {"Files/addon1.jkb", "only line\r\n"},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"ine of it", "addon0.jkb"}, {"", "addon1.jkb"}})}})},
        // A name taken by anything is taken: the folder keeps its name and the
        // files take the next free numbers.
        {"a folder named addon0.jkb", With(Start, {{"Files/addon0.jkb", Folder}}), "\"a.jkb\" \"b.jkb\"",
         With(Without(Start, {"Downloads/a.jkb", "Downloads/b.jkb"}),
              {{"Files/addon0.jkb", Folder},
               {"Files/addon1.jkb", Topic("Про тёщу ")},
               {"Files/addon2.jkb", Topic("Армия")},
               {"Appendix.lst",
                Entries({{"Старые", "old.jkb"}, {"Про тёщу ", "addon1.jkb"}, {"Армия", "addon2.jkb"}})}})},
        {"no Files folder", Without(Start, {"Files", "Files/old.jkb"}), "\"a.jkb\" \"b.jkb\"",
         Without(Start, {"Files", "Files/old.jkb"}),
         "Файл не добавлен: a.jkb — нет папки Files.\nФайл не добавлен: b.jkb — нет папки Files."},
        {"a missing catalogue is created", Without(Start, {"Appendix.lst"}), "a.jkb",
         With(Without(Start, {"Downloads/a.jkb"}),
              {{"Files/addon0.jkb", Topic("Про тёщу ")}, {"Appendix.lst", Entries({{"Про тёщу ", "addon0.jkb"}})}})},
        {"cancel", Start, "", Start},
    };
    // A failure is labelled with the case's name by the trace in Run, and the remaining cases
    // still run.
    for (const TImportCase& Case : Cases)
        Run(Case);
}

TEST_F(TopicImportTest, EntriesPastThe256thAreWrittenButNotListed)
{
    TLaidOutProgramFolder Program({{"Appendix.lst", Catalogue256()},
                                   {"Files", Folder},
                                   {"Downloads", Folder},
                                   {"Downloads/a.jkb", Topic("Новая")}});
    TOpenDialog Dialog(Owner);
    SetUpDialog(Dialog, Program);
    InNextFileDialog([](TFileDialogHandle& Shown) {
        Shown.Type("a.jkb");
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    ImportTopics(Dialog, Program.Root);

    // The new entry is appended as the 257th. Snapshot returns a map by value, so a missing
    // catalogue would give an empty string here and fail the comparison.
    EXPECT_EQ(Program.Snapshot()["Appendix.lst"], Catalogue256() + Entries({{"Новая", "addon0.jkb"}}));
    TStringList Titles;
    TTopicFileTable TopicFiles;
    ReadCatalogue(Program.Root + "Appendix.lst", Titles, TopicFiles);
    // Reading back stops at 256 entries: the last title is T255, at index 255, and the new one is
    // absent. Asserting the count first also protects the back() call below.
    ASSERT_EQ(Titles.Count(), 256);
    EXPECT_EQ(Titles.Items.back(), "T255");
    EXPECT_EQ(TopicFiles[255], "f255.jkb");
}

TEST_F(TopicImportTest, FilesThatPermissionsGuard)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads and writes whatever the permissions say";
    const TTree Start = With(Collection(), {{"Downloads/a.jkb", Topic("Про тёщу ")}});
    // Modes change between layout and import. The catalogue stays readable by its owner, so the
    // snapshot can still prove that its bytes did not change.
    const TImportCase Cases[] = {
        // Read as an empty file: listed with an empty title, moved all the same.
        {"an unreadable file",
         Start,
         "a.jkb",
         With(Without(Start, {"Downloads/a.jkb"}),
              {{"Files/addon0.jkb", Unreadable},
               {"Appendix.lst", Entries({{"Старые", "old.jkb"}, {"", "addon0.jkb"}})}}),
         "",
         {{"Downloads/a.jkb", fs::perms::none}}},
        // Without an entry the file would vanish from the user's sight: it stays.
        {"a catalogue that cannot be written",
         Start,
         "a.jkb",
         Start,
         "Файл не добавлен: a.jkb — нет прав на запись в файл Appendix.lst.",
         {{"Appendix.lst", fs::perms::owner_read}}},
    };
    for (const TImportCase& Case : Cases)
        Run(Case);
}

TEST_F(TopicImportTest, FilesClickedInTheDialogAreImported)
{
    TLaidOutProgramFolder Program(With(Collection(), {{"Downloads/a.jkb", Topic("Армия")},
                                                      {"Downloads/b.jkb", Topic("Про тёщу ")},
                                                      {"Downloads/notes.txt", "not a topic"}}));
    TOpenDialog Dialog(Owner);
    SetUpDialog(Dialog, Program);
    InNextFileDialog([](TFileDialogHandle& Shown) {
        EXPECT_EQ(Shown.Title(), "Добавление тем анекдотов");
        // notes.txt is in the folder but does not match the *.jkb filter, so it is not listed, and
        // it has to stay in Downloads afterwards.
        EXPECT_EQ(Shown.Listed(), (std::vector<std::string>{"a.jkb", "b.jkb"}));
        // Clicked in the reverse of the listed order: b.jkb has to become addon0 and a.jkb addon1,
        // so numbering follows the clicks and not the alphabet.
        Shown.Click({"b.jkb", "a.jkb"});
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    ImportTopics(Dialog, Program.Root);
    EXPECT_EQ(
        Program.Snapshot(),
        With(Collection(), {{"Downloads/notes.txt", "not a topic"},
                            {"Files/addon0.jkb", Topic("Про тёщу ")},
                            {"Files/addon1.jkb", Topic("Армия")},
                            {"Appendix.lst",
                             Entries({{"Старые", "old.jkb"}, {"Про тёщу ", "addon0.jkb"}, {"Армия", "addon1.jkb"}})}}));
}

TEST_F(TopicImportTest, FilesLeftWhereTheyWereAreNamedInOneBoxWithTheReason)
{
    TLaidOutProgramFolder Program(With(Collection(), {{"Downloads/a.jkb", Topic("Армия")}}));
    // Links to the program's own files, which must not vanish into Files.
    fs::create_symlink("../Appendix.lst", Program.Root + "Downloads/list.jkb");
    // /proc/self/exe names the running executable, here the test itself; reading the link first
    // makes self.jkb point at its real path.
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), Program.Root + "Downloads/self.jkb");
    TOpenDialog Dialog(Owner);
    SetUpDialog(Dialog, Program);
    InNextFileDialog([](TFileDialogHandle& Shown) {
        // The good file sits between two refused ones. It still has to be imported, and as addon0,
        // so a refusal neither stops the rest nor uses up a number.
        Shown.Click({"list.jkb", "a.jkb", "self.jkb"});
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    const FormDriver::TMessageBoxWatch Boxes;
    ImportTopics(Dialog, Program.Root);

    ExpectBoxes(Boxes, "Файл не добавлен: list.jkb — это файл самой программы.\n"
                       "Файл не добавлен: self.jkb — это файл самой программы.");
    EXPECT_EQ(TempFolder::Read(Program.Root + "Files/addon0.jkb"), Topic("Армия"));
    EXPECT_EQ(TempFolder::Read(Program.Root + "Appendix.lst"),
              Entries({{"Старые", "old.jkb"}, {"Армия", "addon0.jkb"}}));
    // is_symlink looks at the link itself, so these checks would fail if a link had been moved
    // away or replaced by a copy of its target.
    EXPECT_TRUE(fs::is_symlink(Program.Root + "Downloads/list.jkb"));
    EXPECT_TRUE(fs::is_symlink(Program.Root + "Downloads/self.jkb"));
    // symlink_status does not follow links, so even a dangling link left under this name would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Program.Root + "Files/addon1.jkb")));
}
