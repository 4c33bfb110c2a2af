// The book drawn on a machine without Liberation Sans: fontconfig is told of
// DejaVu alone (FONTCONFIG_FILE), and this executable lies in a folder with
// the program's fonts/ beside it, as the program does. Every title of the
// sample collection must then fit its heading: the heading's first and last
// columns show the paper, exactly as with no heading at all.

#include "Catalogue.h"
#include "ProgramWindows.h"
#include "ReadingState.h"
#include "TwoPageView.h"
#include "testing/FormDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct THeading {
    int Left, Top, Width, Height;
};
constexpr THeading LeftHeading {56, 19, 185, 22};
constexpr THeading RightHeading {288, 19, 185, 22};

std::vector<uint32_t> Column(const FormDriver::TImageData& Image, const THeading& Heading, int X)
{
    return Image.Area(Heading.Left + X, Heading.Top, 1, Heading.Height);
}

class HeadingsFit : public testing::Test {
protected:
    void SetUp() override
    {
        CreateProgramWindows();
        Form1->OnShow = nullptr;
        Form1->Show();
        ProgramDir = VORVIK_SAMPLE_DIR "/";
        ReadCatalogue(CataloguePath(), Form2->ListBox1->Items(), TopicFiles);
    }
    void TearDown() override { DestroyProgramWindows(); }

    FormDriver::TImageData BookWithHeadings(const std::string& Caption)
    {
        Form1->Label1->SetCaption(Caption);
        Form1->Label2->SetCaption(Caption);
        FormDriver::ProcessEvents();
        return FormDriver::Render(*Form1);
    }
};

TEST_F(HeadingsFit, everySampleTitleFitsItsHeadingWithoutTheSystemsLiberationSans)
{
    const int Titles = Form2->ListBox1->Items().Count();
    ASSERT_GE(Titles, 5) << "the sample catalogue was not read from " << ProgramDir;
    const FormDriver::TImageData Paper = BookWithHeadings("");
    for (int K = 0; K < Titles; ++K) {
        TopicIndex = K;
        TopicFile = TopicFiles[size_t(K)];
        CurrentPage = 1;
        LastPage = 2;
        ShowPages();
        FormDriver::ProcessEvents();
        const FormDriver::TImageData Book = FormDriver::Render(*Form1);
        const std::string Title = Form2->ListBox1->Items().Get(K);
        for (const THeading& Heading : {LeftHeading, RightHeading}) {
            EXPECT_NE(Book.Area(Heading.Left, Heading.Top, Heading.Width, Heading.Height),
                      Paper.Area(Heading.Left, Heading.Top, Heading.Width, Heading.Height))
                << "no heading drawn for " << Title;
            EXPECT_EQ(Column(Book, Heading, 0), Column(Paper, Heading, 0)) << Title << " is cut on the left";
            EXPECT_EQ(Column(Book, Heading, Heading.Width - 1), Column(Paper, Heading, Heading.Width - 1))
                << Title << " is cut on the right";
        }
    }
}

} // namespace
