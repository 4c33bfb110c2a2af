// The program folder's fonts/ is read in two steps: the upright face, which
// the contents dialog draws with, before the first window; the other faces
// once it is up.
#include "forms/internal/Toolkit.h"
#include "tests/drivers/FormDriver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace fs = std::filesystem;

TEST(ProgramFontsTest, TheUprightFaceAloneFirstThenEveryOther)
{
    FormDriver::StartTestApplication();
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const fs::path Fonts = fs::path(Folder.path().toStdString()) / "fonts";
    fs::create_directory(Fonts);
    for (const char* Face : {"Regular", "Bold", "Italic", "BoldItalic"})
        fs::copy_file(fs::path(VORVIK_FONT_DIR) / (std::string("LiberationSans-") + Face + ".ttf"),
                      Fonts / (std::string("LiberationSans-") + Face + ".ttf"));
    // Not a font: taken by neither step.
    fs::copy_file(fs::path(VORVIK_FONT_DIR) / "LiberationSans-Regular.ttf", Fonts / "Regular.txt");

    EXPECT_EQ(LoadProgramFonts(Fonts.c_str(), TFontFaces::Upright), 1);
    EXPECT_EQ(LoadProgramFonts(Fonts.c_str(), TFontFaces::AllButUpright), 3);
}
