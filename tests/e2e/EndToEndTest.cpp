// Starts the built program from a temporary program folder on its own X
// server and uses it as a user would.

#include "XDesktop.h"

#include <fstream>

using namespace e2e;

namespace {

// The files of a running process whose path holds Part, one per line.
std::string MappedFilesContaining(pid_t Process, const std::string& Part)
{
    std::ifstream Maps("/proc/" + std::to_string(Process) + "/maps");
    std::string Line;
    std::string Found;
    while (std::getline(Maps, Line))
        if (Line.find(Part) != std::string::npos)
            Found += Line.substr(Line.find('/')) + "\n";
    return Found;
}

class EndToEnd : public ProgramOnXServer {
protected:
    explicit EndToEnd(const std::string& Screen = "1024x768x24") : ProgramOnXServer(Screen) {}
};

} // namespace

TEST_F(EndToEnd, ReadsTheSampleCollectionAndEndsByTheCross)
{
    // Started from another working directory: the program finds its files by
    // its own location.
    Program = Spawn({(Folder / "vorvik").string()}, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"});

    // The contents dialog is the first window, centred; the book is not up yet.
    const std::string Contents = X.WaitForWindow(ContentsSize);
    ASSERT_FALSE(Contents.empty()) << "the contents dialog did not appear";
    const Geometry Dialog = X.GeometryOf(Contents);
    EXPECT_EQ(Dialog.Width, 266);
    EXPECT_EQ(Dialog.Height, 274);
    EXPECT_EQ(Dialog.X, (1024 - 266) / 2);
    EXPECT_EQ(Dialog.Y, (768 - 274) / 2);
    EXPECT_TRUE(X.FindWindow(BookSize).empty()) << "the book came before the dialog";

    // A double click on the first row opens that topic.
    X.Click(Dialog.X + 60, Dialog.Y + 33 + 6, 2);
    const std::string Book = X.WaitForWindow(BookSize);
    ASSERT_FALSE(Book.empty()) << "the book did not appear";
    std::this_thread::sleep_for(500ms);
    Geometry G = X.GeometryOf(Book);
    EXPECT_EQ(G.Width, 640);
    EXPECT_EQ(G.Height, 450);
    EXPECT_EQ(G.X, 192);
    EXPECT_EQ(G.Y, 159);
    const Shot First = X.Screenshot();
    // Every picture is drawn by now (the book, the buttons, the icon); the
    // program reads its own pictures without loading the toolkit's image
    // plugins, which would cost start-up several libraries.
    EXPECT_EQ(MappedFilesContaining(Program, "/imageformats/"), "");

    // The right page's corner turns to pages 3 and 4.
    X.Click(G.X + 490, G.Y + 25);
    const Shot Turned = X.Screenshot();
    EXPECT_NE(First.Area(G.X + 444, G.Y + 335, 49, 22), Turned.Area(G.X + 444, G.Y + 335, 49, 22))
        << "right page number";
    EXPECT_NE(First.Area(G.X + 39, G.Y + 335, 49, 22), Turned.Area(G.X + 39, G.Y + 335, 49, 22)) << "left page number";
    EXPECT_NE(First.Area(G.X + 48, G.Y + 48, 201, 288), Turned.Area(G.X + 48, G.Y + 48, 201, 288)) << "left page text";
    // The headings and the marble stay as they were.
    EXPECT_EQ(First.Area(G.X + 56, G.Y + 19, 185, 22), Turned.Area(G.X + 56, G.Y + 19, 185, 22));
    EXPECT_EQ(First.Area(G.X + 530, G.Y + 200, 100, 100), Turned.Area(G.X + 530, G.Y + 200, 100, 100));

    // A drag on the marble moves the window by the pointer's movement.
    X.Xdotool("mousemove " + std::to_string(G.X + 600) + " " + std::to_string(G.Y + 250) + " mousedown 1");
    std::this_thread::sleep_for(100ms);
    X.Xdotool("mousemove " + std::to_string(G.X + 630) + " " + std::to_string(G.Y + 270));
    std::this_thread::sleep_for(100ms);
    X.Xdotool("mousemove " + std::to_string(G.X + 650) + " " + std::to_string(G.Y + 290) + " mouseup 1");
    std::this_thread::sleep_for(400ms);
    G = X.GeometryOf(Book);
    EXPECT_EQ(G.X, 242);
    EXPECT_EQ(G.Y, 199);

    // The cross on the bookmark ends the program with exit code 0.
    X.Click(G.X + 314, G.Y + 411);
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(EndToEnd, TheEndOfTheSessionEndsTheProgramWithExitCodeZero)
{
    Program = Spawn({(Folder / "vorvik").string()}, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"});
    ASSERT_FALSE(X.WaitForWindow(ContentsSize).empty()) << "the contents dialog did not appear";
    // Even with the contents dialog up, as a logout may come at any time.
    kill(Program, SIGTERM);
    EXPECT_EQ(ExitCode(), 0);
}
// A desktop at 200 %, as on most laptop and 4K screens.
class EndToEndAt200 : public EndToEnd {
protected:
    EndToEndAt200() : EndToEnd("2048x1536x24") {}
};

TEST_F(EndToEndAt200, TheWindowsTheCursorAndTheIconAreDrawnForTheScale)
{
    Program =
        Spawn({(Folder / "vorvik").string()}, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb", "QT_SCALE_FACTOR=2"});
    const std::string Contents = X.WaitForWindow({2 * ContentsSize.Width, 2 * ContentsSize.Height});
    ASSERT_FALSE(Contents.empty()) << "the contents dialog did not appear at twice its size";
    const Geometry Dialog = X.GeometryOf(Contents);
    X.Click(Dialog.X + 2 * 60, Dialog.Y + 2 * (33 + 6), 2);
    const std::string Book = X.WaitForWindow({2 * BookSize.Width, 2 * BookSize.Height});
    ASSERT_FALSE(Book.empty()) << "the book did not appear at twice its size";
    // Mapped first, then centred.
    EXPECT_TRUE(Eventually([&] { return X.GeometryOf(Book).X == (2048 - 1280) / 2; })) << "the book is not centred";
    const Geometry G = X.GeometryOf(Book);

    // Over the first-page button the hand is 64 x 64 device pixels, its hot
    // spot on the fingertip: where the pointer is, the finger points.
    X.Xdotool("mousemove " + std::to_string(G.X + 2 * 550) + " " + std::to_string(G.Y + 2 * 40));
    Desktop::Cursor Hand;
    Eventually([&] { return (Hand = X.CursorShown()).Width == 64; });
    EXPECT_EQ(Hand.Width, 64);
    EXPECT_EQ(Hand.Height, 64);
    EXPECT_EQ(Hand.HotX, 24);
    EXPECT_EQ(Hand.HotY, 14);

    // The window carries the icon for the window system to pick from: the
    // toolkit hands X11 the sizes up to 64 window pixels, each at the
    // screen's resolution, so here the 32 to 128 pixel drawings.
    std::istringstream Icons(CommandOutput("DISPLAY=" + X.Display + " xprop -id " + Book
                                           + " _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)'"));
    std::string Line, Sizes;
    while (std::getline(Icons, Line))
        Sizes += Line.substr(6, Line.find(' ', 6) - 6) + " ";
    EXPECT_EQ(Sizes, "32 48 64 96 128 ");

    X.Click(G.X + 2 * 314, G.Y + 2 * 411);
    EXPECT_EQ(ExitCode(), 0) << "the cross at 200 % ends the program";
}
