// The book drawn on a machine without Liberation Sans: fontconfig is told of
// DejaVu alone (FONTCONFIG_FILE), and this executable lies in a folder with
// the program's fonts/ beside it, as the program does. Every title of the
// sample collection must then fit its heading: the heading's first and last
// columns show the paper, exactly as with no heading at all. And the help
// window's long text ends above the home page's address.

#include "data/Catalogue.h"
#include "extras/HelpForm.h"
#include "ProgramWindows.h"
#include "tests/drivers/FormDriver.h"
#include "view/ReadingState.h"
#include "view/TwoPageView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct THeading {
    int Left, Top, Width, Height;
};
constexpr THeading LeftHeading{56, 19, 185, 22};
constexpr THeading RightHeading{288, 19, 185, 22};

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

TEST_F(HeadingsFit, theHelpWindowsLastLineEndsAboveTheAddress)
{
    // The address is laid over the text's last rows: hidden here, so that
    // what the text draws there can be seen.
    Form3->Label8->Visible = false;
    Form3->Show();
    FormDriver::ProcessEvents();
    const FormDriver::TImageData Help = FormDriver::Render(*Form3);
    const std::string Text = Form3->Label7->Caption();
    Form3->Label7->SetCaption("");
    FormDriver::ProcessEvents();
    const FormDriver::TImageData Empty = FormDriver::Render(*Form3);
    Form3->Label7->SetCaption(Text);
    Form3->Close();
    constexpr int Left = 23, Top = 184, Width = 570, Height = 49, AddressTop = 232;
    EXPECT_NE(Help.Area(Left, Top, Width, Height), Empty.Area(Left, Top, Width, Height)) << "no help text drawn";
    for (int Y = AddressTop - 2; Y < Top + Height; ++Y)
        EXPECT_EQ(Help.Area(Left, Y, Width, 1), Empty.Area(Left, Y, Width, 1)) << "the help text reaches row " << Y;
}

} // namespace
