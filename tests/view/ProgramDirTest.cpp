/*
 * Copies the probe program into a folder of its own, starts it through the shell by full path and
 * by a symbolic link, and compares its output with that folder.
 */
#include "CommandOutput.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(ProgramDir, IsTheExecutablesOwnFolderHoweverItIsStarted)
{
    TempFolder Place;
    // Spaces, Cyrillic letters and a dot in the folder's name stay as they are.
    const fs::path Folder = Place.Path("Мои шутки.v2");
    fs::create_directories(Folder);
    fs::copy_file(PROBE_EXECUTABLE, Folder / "vorvik");
    fs::create_directories(Place.Path("elsewhere"));
    fs::create_symlink(Folder / "vorvik", Place.Path("elsewhere/link-to-vorvik"));

    // The comparison is exact: the folder ends in a slash and the probe prints no newline.
    const std::string Expected = Folder.string() + "/";
    const std::string Environment = "QT_QPA_PLATFORM=offscreen ";
    EXPECT_EQ(CommandOutput("cd / && " + Environment + "'" + (Folder / "vorvik").string() + "'"), Expected);
    EXPECT_EQ(CommandOutput("cd '" + Place.Path("elsewhere") + "' && " + Environment + "./link-to-vorvik"), Expected);
}
