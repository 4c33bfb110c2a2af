/*
 * Tests the home page controls, the place where the help window opens and the look of the copy
 * button. The fixture swaps the web address opener for a recorder, so launches become list entries
 * to count. A modal showing blocks until the window closes, so each script is given to WhenModal
 * first and closes the window itself with Alt+F4.
 */
#include "data/TextOps.h"
#include "extras/HomePage.h"
#include "forms/WebBrowser.h"
#include "MainWindowFixture.h"

#include <set>

using namespace FormDriver;

class HelpWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The lambda keeps a pointer to this fixture, so TearDown takes it out before the fixture
        // is gone.
        SetWebAddressOpener([this](const std::string& Address) { Launched.push_back(Address); });
        ShowBook();
    }
    void TearDown() override
    {
        SetWebAddressOpener(nullptr);
        MainWindowTest::TearDown();
    }

    std::vector<std::string> Launched;
};

TEST_F(HelpWindowTest, BothHomePageControlsLaunchTheSameAddress)
{
    DoubleClick(*Form1, 550, 140); // the home page button: each click of a double click counts
    ASSERT_EQ(Launched.size(), 2u);
    EXPECT_EQ(Launched[0], HomePageAddress());
    EXPECT_EQ(Launched[1], HomePageAddress());

    bool OpenAndModal = false;
    WhenModal([&] {
        DoubleClick(*Form3, 300, 248); // the home page address: only the first click counts
        ProcessEvents();
        OpenAndModal = Form3->Visible() && ActiveModalForm() == Form3;
        Key(*Form3, TKey::AltF4);
    });
    Click(*Form1, 580, 375); // the HELP! picture shows the help window modally
    EXPECT_TRUE(OpenAndModal);
    EXPECT_FALSE(Form3->Visible());
    // Two launches came from the book's button and one from the help window. The assertion ends
    // the test before Launched[2] is read if the third is missing.
    ASSERT_EQ(Launched.size(), 3u);
    EXPECT_EQ(Launched[2], HomePageAddress());
    EXPECT_EQ(Form3->Label8->Caption(), UpperText(HomePageAddress()));
    EXPECT_NE(HomePageAddress().find("://"), std::string::npos);
}

TEST_F(HelpWindowTest, OpensCentredFirstAndWhereItWasLeftAfterwards)
{
    int FirstLeft = 0, FirstTop = 0;
    bool StillOpenAfterKeys = false;
    WhenModal([&] {
        FirstLeft = Form3->Left();
        FirstTop = Form3->Top();
        Key(*Form3, TKey::Escape);
        Key(*Form3, TKey::Enter);
        StillOpenAfterKeys = Form3->Visible();
        // The first position is already stored, so this move affects only the second showing.
        MoveBySystem(*Form3, 40, 30);
        Key(*Form3, TKey::AltF4);
    });
    Form3->ShowModal();
    EXPECT_TRUE(StillOpenAfterKeys);
    EXPECT_EQ(FirstLeft, (Screen->DesktopWidth() - 600) / 2);
    EXPECT_EQ(FirstTop, (Screen->DesktopHeight() - 271) / 2);

    int Left = 0, Top = 0;
    WhenModal([&] {
        Left = Form3->Left();
        Top = Form3->Top();
        Key(*Form3, TKey::AltF4);
    });
    Form3->ShowModal();
    EXPECT_EQ(Left, 40);
    EXPECT_EQ(Top, 30);
}

namespace {

// The colours that the button adds to the window, compared pixel by pixel
// with the same window without it.
std::set<uint32_t> ColoursOf(TForm& Form, TSpeedButton& Button)
{
    const TRect R = Button.Bounds();
    Button.Visible = false;
    Button.Invalidate();
    const auto Without = Render(Form).Area(R.Left, R.Top, R.Width, R.Height);
    Button.Visible = true;
    Button.Invalidate();
    const auto With = Render(Form).Area(R.Left, R.Top, R.Width, R.Height);
    std::set<uint32_t> Added;
    // Both pictures cover the same rectangle, so one index means the same pixel in each; a button
    // pixel equal to the background is not counted.
    for (size_t I = 0; I < With.size(); ++I)
        if (With[I] != Without[I])
            Added.insert(With[I]);
    return Added;
}

bool AllGrey(const std::set<uint32_t>& Colours)
{
    // Grey means equal red, green and blue bytes: 0x808080 passes, 0xFF0000 fails. An empty set
    // passes too, so the test also checks that InBook is not empty.
    for (const uint32_t C : Colours)
        if (((C >> 16) & 0xFF) != (C & 0xFF) || ((C >> 8) & 0xFF) != (C & 0xFF))
            return false;
    return true;
}

} // namespace

TEST_F(HelpWindowTest, TheCopyPictureIsInColourHereAndEmbossedInTheBook)
{
    Form3->Show();
    const auto InHelp = ColoursOf(*Form3, *Form3->SpeedButton4);
    const auto InBook = ColoursOf(*Form1, *Form1->SpeedButton4);
    Form3->Close();
    EXPECT_GT(InHelp.size(), 8u);
    EXPECT_FALSE(AllGrey(InHelp));
    EXPECT_FALSE(InBook.empty());
    EXPECT_TRUE(AllGrey(InBook)) << "the disabled button shows only highlight and shadow";
}
