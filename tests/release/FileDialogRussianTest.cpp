// The file dialog in Russian, with the translations that the program folder
// carries beside this executable: Qt's own, and the program's for the texts
// that Qt's lacks (the Type column's "Folder").

#include "forms/OpenDialog.h"
#include "TempFolder.h"
#include "tests/drivers/FileDialogDriver.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace FileDialogDriver;

TEST(FileDialogRussian, theTypeColumnNamesAFolderInRussian)
{
    FormDriver::StartTestApplication();
    TForm Owner;
    TempFolder Downloads;
    std::filesystem::create_directory(Downloads.Path("Анекдоты"));
    std::ofstream(Downloads.Path("new.jkb")) << "NAME: new\r\n";
    TOpenDialog Dialog(Owner);
    Dialog.Title = "Добавление тем анекдотов";
    Dialog.Filter = "Файлы с анекдотами (*.jkb)|*.jkb";
    Dialog.Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofEnableSizing;
    Dialog.InitialDir = Downloads.Root();
    std::string FolderType;
    InNextFileDialog([&](TFileDialogHandle& Shown) {
        FolderType = Shown.TypeShown("Анекдоты");
        Shown.Cancel();
    });
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_EQ(FolderType, "Папка");
}
