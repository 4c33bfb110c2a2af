/*
 * Runs the open dialog on a temporary folder and checks both what it shows and what it hands back.
 * A test fills in the dialog's fields, registers a handler with InNextFileDialog and then calls
 * Execute. The handler has to be registered first, since it plays the user while Execute is
 * running; the chosen files are read after Execute returns.
 */
#include "forms/OpenDialog.h"
#include "TempFolder.h"
#include "tests/drivers/FileDialogDriver.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace FileDialogDriver;

namespace {

// A download folder: topic files, a file of another kind and a sub-folder.
class TDownloads {
public:
    TDownloads()
    {
        // Each file is really created, with its own name as content, because the dialogs under
        // test accept existing files only. The last two names fall outside the import filter.
        for (const char* Name : {"a.jkb", "b.jkb", "c.jkb", "notes.txt", "old.jok"})
            std::ofstream(Path(Name)) << Name;
        fs::create_directory(Path("sub"));
    }
    std::string Path(const std::string& Name) const { return Folder.Path(Name); }
    const std::string& Root() const { return Folder.Root(); }

private:
    TempFolder Folder;
};

// The dialog of the import button, as the main window sets it up.
void SetUpAsImport(TOpenDialog& Dialog, const std::string& Folder)
{
    Dialog.Title = "Добавление тем анекдотов";
    Dialog.Filter = "Файлы с анекдотами (*.jkb)|*.jkb";
    Dialog.FilterIndex = 1;
    Dialog.DefaultExt = "jkb";
    Dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofEnableSizing;
    Dialog.InitialDir = Folder;
}

// For listings, whose order is not under test. The results of Files() are compared unsorted,
// because there the order matters.
std::vector<std::string> Sorted(std::vector<std::string> Names)
{
    std::sort(Names.begin(), Names.end());
    return Names;
}

class OpenDialogTest : public ::testing::Test {
protected:
    // Before any form exists.
    struct TStart {
        TStart() { FormDriver::StartTestApplication(); }
    } Started;
    // Members are constructed in the order of their declaration, so the form must stay below
    // Started, which starts the application.
    TForm Owner;
    TDownloads Downloads;
};

} // namespace

TEST_F(OpenDialogTest, ShowsTheImportSettingsAndReturnsTheFilesClickedInOrder)
{
    TOpenDialog Dialog(Owner);
    SetUpAsImport(Dialog, Downloads.Root());
    InNextFileDialog([&](TFileDialogHandle& Shown) {
        EXPECT_EQ(Shown.Title(), "Добавление тем анекдотов");
        EXPECT_EQ(Shown.Filters(), std::vector<std::string>{"Файлы с анекдотами (*.jkb)"});
        // The filter hides notes.txt and old.jok, but the sub-folder stays listed.
        EXPECT_EQ(Sorted(Shown.Listed()), (std::vector<std::string>{"a.jkb", "b.jkb", "c.jkb", "sub"}));
        EXPECT_EQ(Shown.DefaultSuffix(), "jkb");
        EXPECT_TRUE(Shown.MultiSelect());
        EXPECT_TRUE(Shown.ExistingOnly());
        EXPECT_TRUE(Shown.Resizable());
        EXPECT_FALSE(Shown.NativeDialog());
        EXPECT_TRUE(Shown.ApplicationModal());
        EXPECT_EQ(Shown.Owner(), &Owner);
        // Clicked against the alphabet, so that a list sorted by name would fail the check after
        // Execute.
        Shown.Click({"c.jkb", "a.jkb"});
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.Files(), (std::vector<std::string>{Downloads.Path("c.jkb"), Downloads.Path("a.jkb")}));
    EXPECT_EQ(Dialog.FileName, Downloads.Path("c.jkb"));
}

TEST_F(OpenDialogTest, NextRunStartsWithTheFirstChosenFileAndCancelEmptiesTheList)
{
    TOpenDialog Dialog(Owner);
    // With no initial folder, the dialog has to take its folder from the path in FileName; the
    // bare names typed below are found there.
    SetUpAsImport(Dialog, "");
    Dialog.FileName = Downloads.Path("b.jkb");
    InNextFileDialog([](TFileDialogHandle& Shown) {
        Shown.Type("\"b.jkb\" \"a.jkb\"");
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    ASSERT_TRUE(Dialog.Execute());
    ASSERT_EQ(Dialog.Files(), (std::vector<std::string>{Downloads.Path("b.jkb"), Downloads.Path("a.jkb")}));

    // Holds what the second run shows before anything is typed or clicked, to be compared with the
    // first file of the run before.
    std::vector<std::string> SelectedAtStart;
    std::string FolderAtStart;
    InNextFileDialog([&](TFileDialogHandle& Shown) {
        SelectedAtStart = Shown.Selected();
        FolderAtStart = Shown.Folder();
        Shown.Cancel();
    });
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(SelectedAtStart, std::vector<std::string>{Downloads.Path("b.jkb")});
    EXPECT_EQ(FolderAtStart, Downloads.Root());
    // Cancelling clears the list but leaves FileName at the earlier choice, so FileName alone does
    // not tell whether a file was chosen; the result of Execute does.
    EXPECT_TRUE(Dialog.Files().empty());
    EXPECT_EQ(Dialog.FileName, Downloads.Path("b.jkb"));
}

TEST_F(OpenDialogTest, RefusesAMissingFileAndAddsTheDefaultExtension)
{
    TOpenDialog Dialog(Owner);
    SetUpAsImport(Dialog, Downloads.Root());
    InNextFileDialog([](TFileDialogHandle& Shown) {
        Shown.Type("missing.jkb");
        // PressOpen returns an empty string when the dialog accepts and a non-empty one when it
        // refuses. After a refusal the dialog stays open, so the same handler can type again.
        EXPECT_NE(Shown.PressOpen(), "") << "a missing file must be refused";
        // The folder has a.jkb but no file called "a", so the extension must be added before the
        // check that the file exists.
        Shown.Type("\"a\" \"c.jkb\"");
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.Files(), (std::vector<std::string>{Downloads.Path("a.jkb"), Downloads.Path("c.jkb")}));
}

TEST_F(OpenDialogTest, HonoursTheChosenFilterAndTheOptionsLeftOut)
{
    TOpenDialog Dialog(Owner);
    // Descriptions and patterns alternate between the bars, and a semicolon separates patterns of
    // one filter; the comma is plain text. FilterIndex counts from 1, so 2 picks the second pair,
    // and the listing below has both .jkb and .jok files but not notes.txt.
    Dialog.Filter = "Notes|*.txt|Topics, old and new|*.jkb;*.jok";
    Dialog.FilterIndex = 2;
    // Multiple selection and resizing are left out here, and the handler checks that both are then
    // off.
    Dialog.Options = ofFileMustExist;
    Dialog.InitialDir = Downloads.Root();
    InNextFileDialog([](TFileDialogHandle& Shown) {
        EXPECT_EQ(Shown.Filters(), (std::vector<std::string>{"Notes", "Topics, old and new"}));
        EXPECT_EQ(Sorted(Shown.Listed()), (std::vector<std::string>{"a.jkb", "b.jkb", "c.jkb", "old.jok", "sub"}));
        EXPECT_FALSE(Shown.MultiSelect());
        EXPECT_TRUE(Shown.ExistingOnly());
        EXPECT_FALSE(Shown.Resizable());
        Shown.Click({"old.jok"});
        EXPECT_EQ(Shown.PressOpen(), "");
    });
    ASSERT_TRUE(Dialog.Execute());
    EXPECT_EQ(Dialog.Files(), std::vector<std::string>{Downloads.Path("old.jok")});
}
