// The program on a real Wayland compositor (sway, headless), with its default
// tiling layout: every window floats at its own size, the book takes its
// clicks and its drag, hints let the pointer through and come again, and a
// window moved onto an output of another scale is drawn for that scale.

#include "SwayDesktop.h"

#include <algorithm>

using namespace e2e;

namespace {

constexpr int OutputWidth = 1280, OutputHeight = 900;
constexpr uint32_t HintGround = 0xEFEFEF;

class OnSway : public testing::Test {
protected:
    OnSway() : Sway(OutputWidth, OutputHeight, 1) {}

    void SetUp() override
    {
        ASSERT_TRUE(Sway.Running()) << "sway did not start or offers no virtual pointer";
        Folder = LayOutProgramFolder("sway");
    }
    void TearDown() override
    {
        Stop();
        fs::remove_all(Folder);
    }

    void Start() { Program = Spawn({(Folder / "vorvik").string()}, Sway.ClientEnvironment()); }
    void Stop()
    {
        if (Program > 0) {
            kill(Program, SIGKILL);
            waitpid(Program, nullptr, 0);
            Program = -1;
        }
    }

    void MoveTo(int X, int Y)
    {
        Sway.Pointer->MoveTo(X, Y);
        std::this_thread::sleep_for(60ms);
    }
    void ClickAt(int X, int Y)
    {
        MoveTo(X, Y);
        Sway.Pointer->Click();
        std::this_thread::sleep_for(300ms);
    }

    // Starts the program, opens the first topic from the contents, and
    // returns the book as sway holds it.
    SwayWindow OpenTheBook()
    {
        Start();
        const SwayWindow Contents = Sway.WaitForWindow(ContentsSize);
        EXPECT_FALSE(Contents.Name.empty()) << "the contents dialog did not appear";
        MoveTo(Contents.X + 60, Contents.Y + 33 + 6);
        Sway.Pointer->DoubleClick();
        const SwayWindow Book = Sway.WaitForWindow(BookSize);
        EXPECT_FALSE(Book.Name.empty()) << "the book did not appear";
        return Book;
    }

    // The page numbers' area of the book, in device pixels.
    std::vector<uint32_t> PageNumbers(const SwayWindow& Book)
    {
        const int S = Sway.Scale();
        return Sway.Screenshot().Area(S * (Book.X + 444), S * (Book.Y + 335), S * 49, S * 22);
    }

    SwayDesktop Sway;
    fs::path Folder;
    pid_t Program = -1;
};

} // namespace

TEST_F(OnSway, EveryWindowFloatsAtItsSizeAndTheBookTakesItsClicksAndItsDrag)
{
    Start();
    const SwayWindow Contents = Sway.WaitForWindow(ContentsSize);
    ASSERT_FALSE(Contents.Name.empty()) << "no window of the contents dialog's size: " << Sway.Swaymsg("-t get_tree");
    EXPECT_TRUE(Contents.Floating) << "the first contents dialog is tiled";
    EXPECT_EQ(Contents.Name, "*** Vorvik ***");
    MoveTo(Contents.X + 60, Contents.Y + 33 + 6);
    Sway.Pointer->DoubleClick();
    SwayWindow Book = Sway.WaitForWindow(BookSize);
    ASSERT_FALSE(Book.Name.empty()) << "no window of the book's size: " << Sway.Swaymsg("-t get_tree");
    EXPECT_TRUE(Book.Floating) << "the book is tiled";
    EXPECT_EQ(Book.Name, "*** Vorvik ***");

    // The drawn forward corner turns the page.
    MoveTo(Book.X + 300, Book.Y + 5);
    const auto First = PageNumbers(Book);
    ClickAt(Book.X + 490, Book.Y + 25);
    EXPECT_TRUE(Eventually([&] { return PageNumbers(Book) != First; })) << "the corner did not turn the page";

    // A left drag on the marble moves the book with the pointer.
    MoveTo(Book.X + 600, Book.Y + 250);
    Sway.Pointer->Press();
    // The compositor moves the window from when the program hands it the drag.
    std::this_thread::sleep_for(200ms);
    for (int Step = 1; Step <= 4; ++Step)
        MoveTo(Book.X + 600 + 10 * Step, Book.Y + 250 + 8 * Step);
    Sway.Pointer->Release();
    EXPECT_TRUE(Eventually([&] {
        const SwayWindow Now = Sway.FindWindow(BookSize);
        return Now.X == Book.X + 40 && Now.Y == Book.Y + 32;
    })) << "the drag did not move the book by the pointer's way: from "
        << Book.X << "," << Book.Y << " to " << Sway.WaitForWindow(BookSize).X << "," << Sway.WaitForWindow(BookSize).Y;
    Book = Sway.WaitForWindow(BookSize);

    // The contents a second time, from the book: floating at its size too.
    ClickAt(Book.X + 550, Book.Y + 90);
    const SwayWindow Again = Sway.WaitForWindow(ContentsSize);
    ASSERT_FALSE(Again.Name.empty()) << "the contents dialog did not come again";
    EXPECT_TRUE(Again.Floating);
    MoveTo(Again.X + 60, Again.Y + 33 + 6);
    Sway.Pointer->DoubleClick();
    EXPECT_TRUE(Eventually([&] { return Sway.FindWindow(ContentsSize).Name.empty(); }, 3000ms));

    // The help window: floating at its size, under its caption, with the
    // frame and title bar that the compositor draws.
    ClickAt(Book.X + 580, Book.Y + 375);
    const SwayWindow Help = Sway.WaitForWindow(HelpSize);
    ASSERT_FALSE(Help.Name.empty()) << "the help window did not appear: " << Sway.Swaymsg("-t get_tree");
    EXPECT_TRUE(Help.Floating);
    EXPECT_EQ(Help.Name, "Справка по программе Vorvik");
    EXPECT_EQ(Help.Border, "normal") << "the help window draws its own frame";
    // The compositor's close (its keyboard shortcut, a close button) closes it.
    Sway.Swaymsg("'[title=\"^Справка\"]' kill");
    EXPECT_TRUE(Eventually([&] { return Sway.FindWindow(HelpSize).Name.empty(); }, 3000ms));
    EXPECT_FALSE(Sway.WaitForWindow(BookSize).Name.empty()) << "closing the help ended more than the help";
}

TEST_F(OnSway, AHintLetsThePointerThroughAndComesAgainAfterThePointerLeftTheWindow)
{
    const SwayWindow Book = OpenTheBook();
    ASSERT_FALSE(Book.Name.empty());
    // Near the top of the contents button: its hint comes after the pause,
    // below the pointer, over the button's lower part.
    const int X = Book.X + 553, Top = Book.Y + 78, OverHint = Book.Y + 105;
    // The hint's ground, in the toolkit's tooltip colours, fills most of the
    // place below the pointer while it is shown.
    const auto HintShown = [&] {
        const auto Below = Sway.Screenshot().Area(X - 10, Top + 18, 80, 24);
        return std::count(Below.begin(), Below.end(), HintGround) > 300;
    };
    MoveTo(Book.X + 300, Book.Y + 5);
    ASSERT_FALSE(HintShown()) << "the place below the button has the hint's colour without a hint";
    const auto RaisedEdge = [&] { return Sway.Screenshot().At(Book.X + 533, Book.Y + 75) == 0xFFFFFF; };
    MoveTo(X, Top);
    ASSERT_TRUE(Eventually(HintShown, 2000ms)) << "no hint";

    // Onto the hint, still over the button: the pointer stays with the
    // button (a hint surface that took it would take the button's edge, its
    // cursor and its hint away).
    MoveTo(X, OverHint);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(HintShown()) << "the pointer on the hint took the hint away";
    EXPECT_TRUE(RaisedEdge()) << "the pointer on the hint took the button's raised edge away";

    // Straight out of the window and back onto the same button.
    MoveTo(Book.X + 700, Top);
    EXPECT_TRUE(Eventually([&] { return !HintShown(); }, 1000ms)) << "the hint stayed after the pointer left";
    MoveTo(X, Top);
    EXPECT_TRUE(Eventually(HintShown, 2000ms)) << "coming back onto the button showed no hint";

    // A click on the hint is the button's.
    MoveTo(X, OverHint);
    Sway.Pointer->Click();
    EXPECT_FALSE(Sway.WaitForWindow(ContentsSize).Name.empty()) << "the click on the hint did not reach the button";
}

TEST_F(OnSway, ABookMovedOntoAnOutputOfAnotherScaleIsDrawnForThatScale)
{
    const auto BookThere = [&] {
        // The book alone fills the second output; the pointer rests on a page.
        Sway.Swaymsg("'[title=\"Vorvik\"]' move to output HEADLESS-2");
        Sway.Swaymsg("'[title=\"Vorvik\"]' move absolute position " + std::to_string(OutputWidth) + " 0");
        MoveTo(100, 150);
        std::this_thread::sleep_for(600ms);
        return Sway.ScreenshotOf("HEADLESS-2");
    };
    ASSERT_FALSE(OpenTheBook().Name.empty());
    // A second output, at 200 %, right of the first, while the book is up.
    Sway.Swaymsg("create_output");
    Sway.Swaymsg("output HEADLESS-2 resolution " + std::to_string(OutputWidth) + "x" + std::to_string(OutputHeight)
                 + " position " + std::to_string(OutputWidth) + " 0 scale 2");
    Sway.SetLayout(OutputWidth + OutputWidth / 2, OutputHeight);
    const Shot Moved = BookThere();
    Stop();

    // Started there: as a book started at 200 % is drawn.
    Sway.Swaymsg("focus output HEADLESS-2");
    Start();
    const SwayWindow Contents = Sway.WaitForWindow(ContentsSize);
    ASSERT_FALSE(Contents.Name.empty());
    MoveTo(Contents.X + 60, Contents.Y + 33 + 6);
    Sway.Pointer->DoubleClick();
    ASSERT_FALSE(Sway.WaitForWindow(BookSize).Name.empty());
    const Shot Started = BookThere();
    ASSERT_EQ(Started.Width, 2 * BookSize.Width) << Sway.Swaymsg("-t get_outputs");
    EXPECT_TRUE(Moved.Pixels == Started.Pixels) << "the moved book is not drawn for 200 %";
}

TEST_F(OnSway, WhenTheCompositorDiesTheProgramSaysSoInOneLineAndEnds)
{
    const fs::path Said = Folder / "stderr.txt";
    Program = Spawn({"sh", "-c", "exec \"$0\" 2>\"$1\"", (Folder / "vorvik").string(), Said.string()},
                    Sway.ClientEnvironment());
    const SwayWindow Contents = Sway.WaitForWindow(ContentsSize);
    ASSERT_FALSE(Contents.Name.empty()) << "the contents dialog did not appear";
    // While the program is busy with the pointer.
    for (int Step = 0; Step < 40; ++Step)
        Sway.Pointer->MoveTo(Contents.X + 10 + Step * 5, Contents.Y + 100);
    Sway.Kill();
    int Status = 0;
    ASSERT_TRUE(Eventually([&] { return waitpid(Program, &Status, WNOHANG) == Program; }, 10000ms))
        << "the program goes on without its compositor";
    Program = -1;
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1);
    std::ifstream In(Said);
    std::string Line;
    int Count = 0;
    std::string All;
    while (std::getline(In, Line)) {
        All += Line + "\n";
        if (Line.find("The Wayland connection broke") != std::string::npos)
            ++Count;
    }
    EXPECT_EQ(Count, 1) << All;
}
