// Starts the built program from a temporary program folder on its own X
// server and uses it as a user would.

#include "CommandOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#undef Status // Xlib's macro; the name is ours below

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

pid_t Spawn(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment, int StdoutFd = -1)
{
    const pid_t Child = fork();
    if (Child == 0) {
        for (const std::string& Setting : Environment)
            putenv(const_cast<char*>(Setting.c_str()));
        if (StdoutFd >= 0)
            dup2(StdoutFd, 1);
        std::vector<char*> Argv;
        for (const std::string& A : Arguments)
            Argv.push_back(const_cast<char*>(A.c_str()));
        Argv.push_back(nullptr);
        execvp(Argv[0], Argv.data());
        _exit(127);
    }
    return Child;
}

struct Geometry {
    int X = -1, Y = -1, Width = 0, Height = 0;
};

// A screenshot of the whole screen, as 0xRRGGBB pixels.
struct Shot {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int X, int Y) const { return Pixels[size_t(Y * Width + X)]; }
    std::vector<uint32_t> Area(int X, int Y, int W, int H) const
    {
        std::vector<uint32_t> Result;
        for (int Row = Y; Row < Y + H; ++Row)
            for (int Col = X; Col < X + W; ++Col)
                Result.push_back(At(Col, Row));
        return Result;
    }
};

class Desktop {
public:
    explicit Desktop(const std::string& Screen = "1024x768x24")
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return;
        Server = Spawn({"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-screen", "0", Screen, "-nolisten", "tcp"},
                       {});
        close(Pipe[1]);
        char Number[16] = {};
        const ssize_t Got = read(Pipe[0], Number, sizeof Number - 1);
        close(Pipe[0]);
        if (Got > 0)
            Display = ":" + std::to_string(std::atoi(Number));
    }
    ~Desktop()
    {
        if (Server > 0) {
            kill(Server, SIGTERM);
            waitpid(Server, nullptr, 0);
        }
    }

    std::string Xdotool(const std::string& Arguments) const
    {
        return CommandOutput("DISPLAY=" + Display + " xdotool " + Arguments + " 2>/dev/null");
    }

    // The visible window whose title holds Name, once it is mapped.
    std::string WaitForWindow(const std::string& Name) const
    {
        for (int Try = 0; Try < 100; ++Try) {
            std::istringstream Found(Xdotool("search --onlyvisible --name '" + Name + "'"));
            std::string Id;
            if (Found >> Id)
                return Id;
            std::this_thread::sleep_for(100ms);
        }
        return {};
    }

    Geometry GeometryOf(const std::string& Window) const
    {
        Geometry G;
        std::istringstream Out(Xdotool("getwindowgeometry --shell " + Window));
        std::string Line;
        while (std::getline(Out, Line)) {
            const auto Eq = Line.find('=');
            if (Eq == std::string::npos)
                continue;
            const std::string Key = Line.substr(0, Eq);
            const int Value = std::atoi(Line.c_str() + Eq + 1);
            if (Key == "X") G.X = Value;
            if (Key == "Y") G.Y = Value;
            if (Key == "WIDTH") G.Width = Value;
            if (Key == "HEIGHT") G.Height = Value;
        }
        return G;
    }

    Shot Screenshot() const
    {
        const std::string Ppm = CommandOutput("DISPLAY=" + Display + " import -window root -depth 8 ppm:- 2>/dev/null");
        Shot S;
        std::istringstream In(Ppm);
        std::string Magic;
        int Max = 0;
        In >> Magic >> S.Width >> S.Height >> Max;
        In.get();
        const size_t Start = size_t(In.tellg());
        for (size_t I = Start; I + 2 < Ppm.size(); I += 3)
            S.Pixels.push_back(uint32_t(uint8_t(Ppm[I])) << 16 | uint32_t(uint8_t(Ppm[I + 1])) << 8 | uint8_t(Ppm[I + 2]));
        return S;
    }

    void Click(int X, int Y, int Repeat = 1) const
    {
        Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y) + " click --repeat " +
                std::to_string(Repeat) + " --delay 60 1");
        std::this_thread::sleep_for(300ms);
    }

    pid_t Server = -1;
    std::string Display;
};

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

// The cursor the X server shows now, as the program handed it over.
struct ServerCursor {
    int Width = 0, Height = 0, HotX = -1, HotY = -1;
};

ServerCursor CursorOnServer(const std::string& Name)
{
    ServerCursor Seen;
    ::Display* Connection = XOpenDisplay(Name.c_str());
    if (!Connection)
        return Seen;
    if (XFixesCursorImage* Image = XFixesGetCursorImage(Connection)) {
        Seen = {Image->width, Image->height, Image->xhot, Image->yhot};
        XFree(Image);
    }
    XCloseDisplay(Connection);
    return Seen;
}

class EndToEnd : public testing::Test {
protected:
    explicit EndToEnd(const std::string& Screen = "1024x768x24") : X(Screen) {}

    void SetUp() override
    {
        Folder = fs::temp_directory_path() / ("vorvik-e2e-" + std::to_string(getpid()));
        fs::create_directories(Folder / "Files");
        fs::copy_file(VORVIK_EXECUTABLE, Folder / "vorvik");
        fs::permissions(Folder / "vorvik", fs::perms::owner_all, fs::perm_options::add);
        fs::copy_file(fs::path(VORVIK_SAMPLE) / "Appendix.lst", Folder / "Appendix.lst");
        for (const auto& Entry : fs::directory_iterator(fs::path(VORVIK_SAMPLE) / "Files"))
            fs::copy_file(Entry.path(), Folder / "Files" / Entry.path().filename());
        ASSERT_FALSE(X.Display.empty()) << "Xvfb did not start";
    }
    void TearDown() override
    {
        if (Program > 0) {
            kill(Program, SIGKILL);
            waitpid(Program, nullptr, 0);
        }
        fs::remove_all(Folder);
    }

    // Waits for the program to end; its exit code, or -1 if it did not end.
    int ExitCode()
    {
        for (int Try = 0; Try < 50; ++Try) {
            int Status = 0;
            if (waitpid(Program, &Status, WNOHANG) == Program) {
                Program = -1;
                return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
            }
            std::this_thread::sleep_for(100ms);
        }
        return -1;
    }

    Desktop X;
    fs::path Folder;
    pid_t Program = -1;
};

} // namespace

TEST_F(EndToEnd, ReadsTheSampleCollectionAndEndsByTheCross)
{
    // Started from another working directory: the program finds its files by
    // its own location.
    Program = Spawn({(Folder / "vorvik").string()}, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"});

    // The contents dialog is the first window, centred; the book is not up yet.
    const std::string Contents = X.WaitForWindow("Form2");
    ASSERT_FALSE(Contents.empty()) << "the contents dialog did not appear";
    const Geometry Dialog = X.GeometryOf(Contents);
    EXPECT_EQ(Dialog.Width, 266);
    EXPECT_EQ(Dialog.Height, 274);
    EXPECT_EQ(Dialog.X, (1024 - 266) / 2);
    EXPECT_EQ(Dialog.Y, (768 - 274) / 2);
    EXPECT_TRUE(X.Xdotool("search --onlyvisible --name 'Vorvik'").empty()) << "the book came before the dialog";

    // A double click on the first row opens that topic.
    X.Click(Dialog.X + 60, Dialog.Y + 33 + 6, 2);
    const std::string Book = X.WaitForWindow("Vorvik");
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
    EXPECT_NE(First.Area(G.X + 444, G.Y + 335, 49, 22), Turned.Area(G.X + 444, G.Y + 335, 49, 22)) << "right page number";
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
    ASSERT_FALSE(X.WaitForWindow("Form2").empty()) << "the contents dialog did not appear";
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
    Program = Spawn({(Folder / "vorvik").string()},
                    {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb", "QT_SCALE_FACTOR=2"});
    const std::string Contents = X.WaitForWindow("Form2");
    ASSERT_FALSE(Contents.empty()) << "the contents dialog did not appear";
    const Geometry Dialog = X.GeometryOf(Contents);
    EXPECT_EQ(Dialog.Width, 2 * 266);
    EXPECT_EQ(Dialog.Height, 2 * 274);
    X.Click(Dialog.X + 2 * 60, Dialog.Y + 2 * (33 + 6), 2);
    const std::string Book = X.WaitForWindow("Vorvik");
    ASSERT_FALSE(Book.empty()) << "the book did not appear";
    std::this_thread::sleep_for(500ms);
    const Geometry G = X.GeometryOf(Book);
    EXPECT_EQ(G.Width, 1280);
    EXPECT_EQ(G.Height, 900);

    // Over the first-page button the hand is 64 x 64 device pixels, its hot
    // spot on the fingertip: where the pointer is, the finger points.
    X.Xdotool("mousemove " + std::to_string(G.X + 2 * 550) + " " + std::to_string(G.Y + 2 * 40));
    std::this_thread::sleep_for(300ms);
    const ServerCursor Hand = CursorOnServer(X.Display);
    EXPECT_EQ(Hand.Width, 64);
    EXPECT_EQ(Hand.Height, 64);
    EXPECT_EQ(Hand.HotX, 24);
    EXPECT_EQ(Hand.HotY, 14);

    // The window carries the icon for the window system to pick from: the
    // toolkit hands X11 the sizes up to 64 window pixels, each at the
    // screen's resolution, so here the 32 to 128 pixel drawings.
    std::istringstream Icons(CommandOutput("DISPLAY=" + X.Display + " xprop -id " + Book +
                                           " _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)'"));
    std::string Line, Sizes;
    while (std::getline(Icons, Line))
        Sizes += Line.substr(6, Line.find(' ', 6) - 6) + " ";
    EXPECT_EQ(Sizes, "32 48 64 96 128 ");

    X.Click(G.X + 2 * 314, G.Y + 2 * 411);
    EXPECT_EQ(ExitCode(), 0) << "the cross at 200 % ends the program";
}
