#include "../data/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& Command)
{
    std::string Text;
    if (FILE* Pipe = popen(Command.c_str(), "r")) {
        char Buffer[512];
        size_t Read;
        while ((Read = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0)
            Text.append(Buffer, Read);
        pclose(Pipe);
    }
    return Text;
}

} // namespace

TEST(ProgramDir, IsTheExecutablesOwnFolderHoweverItIsStarted)
{
    TempFolder Place;
    // Spaces, Cyrillic letters and a dot in the folder's name stay as they are.
    const fs::path Folder = Place.Path("Мои шутки.v2");
    fs::create_directories(Folder);
    fs::copy_file(PROBE_EXECUTABLE, Folder / "vorvik");
    fs::create_directories(Place.Path("elsewhere"));
    fs::create_symlink(Folder / "vorvik", Place.Path("elsewhere/link-to-vorvik"));

    const std::string Expected = Folder.string() + "/";
    const std::string Environment = "QT_QPA_PLATFORM=offscreen ";
    EXPECT_EQ(Output("cd / && " + Environment + "'" + (Folder / "vorvik").string() + "'"), Expected);
    EXPECT_EQ(Output("cd '" + Place.Path("elsewhere") + "' && " + Environment + "./link-to-vorvik"), Expected);
}
