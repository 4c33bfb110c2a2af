// The program under a tiling window manager (i3, with its default layout):
// every window floats at its own size, so that its controls lie over their
// pictures, the book's corner turns the page and its marble drags it.

#include "XDesktop.h"

#include <fstream>

using namespace e2e;

namespace {

class UnderI3 : public ProgramOnXServer {
protected:
    UnderI3() : ProgramOnXServer("1280x900x24") {}

    void SetUp() override
    {
        ProgramOnXServer::SetUp();
        // The smallest configuration: i3's own defaults, without a bar.
        std::ofstream(Folder / "i3.config") << "# i3 config file (v4)\nfont pango:DejaVu Sans 8\n";
        ASSERT_TRUE(X.StartWindowManager({"i3", "-c", (Folder / "i3.config").string()})) << "i3 did not start";
    }

    // The program's window of the size, waited for; its geometry.
    Geometry WaitFor(WindowSize Size, const char* What)
    {
        const std::string Id = X.WaitForWindow(Size);
        EXPECT_FALSE(Id.empty()) << What << " is not on the screen at its size: "
                                 << CommandOutput("DISPLAY=" + X.Display + " xwininfo -root -tree | grep -i vorvik");
        return Id.empty() ? Geometry{} : X.GeometryOf(Id);
    }
};

} // namespace

TEST_F(UnderI3, EveryWindowFloatsAtItsSizeAndTheBookTakesItsClicksAndItsDrag)
{
    Start();
    const Geometry Contents = WaitFor(ContentsSize, "the first contents dialog");
    ASSERT_GT(Contents.Width, 0);
    X.Click(Contents.X + 60, Contents.Y + 33 + 6, 2);
    Geometry Book = WaitFor(BookSize, "the book");
    ASSERT_GT(Book.Width, 0);
    // Given time to be tiled, it would have been by now.
    std::this_thread::sleep_for(300ms);
    const std::string BookId = X.FindWindow(BookSize);
    ASSERT_FALSE(BookId.empty()) << "the book was stretched after it came up";
    Book = X.GeometryOf(BookId);

    // The drawn forward corner turns the page.
    const auto Numbers = [&] { return X.Screenshot().Area(Book.X + 444, Book.Y + 335, 49, 22); };
    X.MoveMouse(Book.X + 300, Book.Y + 5);
    const auto First = Numbers();
    X.Click(Book.X + 490, Book.Y + 25);
    EXPECT_TRUE(Eventually([&] { return Numbers() != First; })) << "the corner did not turn the page";

    // A left drag on the marble moves the book by the pointer's way.
    X.Xdotool("mousemove " + std::to_string(Book.X + 600) + " " + std::to_string(Book.Y + 250) + " mousedown 1");
    for (int Step = 1; Step <= 4; ++Step) {
        std::this_thread::sleep_for(80ms);
        X.MoveMouse(Book.X + 600 - 10 * Step, Book.Y + 250 - 8 * Step);
    }
    X.Xdotool("mouseup 1");
    EXPECT_TRUE(Eventually([&] {
        const Geometry Now = X.GeometryOf(BookId);
        return Now.X == Book.X - 40 && Now.Y == Book.Y - 32;
    })) << "the drag did not move the book with the pointer";
    Book = X.GeometryOf(BookId);

    // The contents dialog a second time, from the book.
    X.Click(Book.X + 550, Book.Y + 90);
    const Geometry Again = WaitFor(ContentsSize, "the second contents dialog");
    ASSERT_GT(Again.Width, 0);
    X.Click(Again.X + 60, Again.Y + 33 + 6, 2);
    EXPECT_TRUE(Eventually([&] { return X.FindWindow(ContentsSize).empty(); })) << "the dialog did not close";

    // The help window, and the book still at its size beneath it.
    X.Click(Book.X + 580, Book.Y + 375);
    const Geometry Help = WaitFor(HelpSize, "the help window");
    ASSERT_GT(Help.Width, 0);
    X.Key("alt+F4");
    EXPECT_TRUE(Eventually([&] { return X.FindWindow(HelpSize).empty(); })) << "Alt+F4 did not close the help window";
    EXPECT_EQ(X.FindWindow(BookSize), BookId) << "the book lost its size";
}
