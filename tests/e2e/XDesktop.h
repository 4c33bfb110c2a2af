#pragma once
// A private X server (Xvfb) for the end-to-end tests, driven by real pointer
// and key events (xdotool), and the built program started on it from a
// temporary program folder.

#include "CommandOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace e2e {

inline pid_t Spawn(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment,
                   int StdoutFd = -1)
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

// The program's windows are told apart by their sizes: the book and the
// contents dialog go by the same name.
struct WindowSize {
    int Width, Height;
};
constexpr WindowSize BookSize{640, 450};
constexpr WindowSize ContentsSize{266, 274};
constexpr WindowSize HelpSize{600, 271};

// Polls Condition until it holds or Timeout has passed; whether it held.
inline bool Eventually(const std::function<bool()>& Condition, std::chrono::milliseconds Timeout = 5000ms)
{
    const auto End = std::chrono::steady_clock::now() + Timeout;
    while (!Condition()) {
        if (std::chrono::steady_clock::now() > End)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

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

// A binary PPM (P6, 8 bits a channel) as a screenshot.
inline Shot ShotFromPpm(const std::string& Ppm)
{
    Shot S;
    std::istringstream In(Ppm);
    std::string Magic;
    int Max = 0;
    In >> Magic >> S.Width >> S.Height >> Max;
    In.get();
    if (!In)
        return Shot{};
    const size_t Start = size_t(In.tellg());
    for (size_t I = Start; I + 2 < Ppm.size(); I += 3)
        S.Pixels.push_back(uint32_t(uint8_t(Ppm[I])) << 16 | uint32_t(uint8_t(Ppm[I + 1])) << 8 | uint8_t(Ppm[I + 2]));
    return S;
}

class Desktop {
public:
    explicit Desktop(const std::string& Screen = "1024x768x24")
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return;
        // -noreset: monitors set up by the test stay when its last client goes.
        Server = Spawn(
            {"Xvfb", "-displayfd", std::to_string(Pipe[1]), "-noreset", "-screen", "0", Screen, "-nolisten", "tcp"},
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
        if (WindowManager > 0) {
            kill(WindowManager, SIGTERM);
            waitpid(WindowManager, nullptr, 0);
        }
        if (Server > 0) {
            kill(Server, SIGTERM);
            waitpid(Server, nullptr, 0);
        }
    }

    std::string Xdotool(const std::string& Arguments) const
    {
        return CommandOutput("DISPLAY=" + Display + " xdotool " + Arguments + " 2>/dev/null");
    }

    // The visible windows of the program (by their class), as xdotool's ids.
    std::vector<std::string> ProgramWindows() const
    {
        std::istringstream Found(Xdotool("search --onlyvisible --class '^vorvik$'"));
        std::vector<std::string> Ids;
        for (std::string Id; Found >> Id;)
            Ids.push_back(Id);
        return Ids;
    }

    // The program's visible window of the given size, or an empty id.
    std::string FindWindow(WindowSize Size) const
    {
        for (const std::string& Id : ProgramWindows()) {
            const Geometry G = GeometryOf(Id);
            if (G.Width == Size.Width && G.Height == Size.Height)
                return Id;
        }
        return {};
    }

    // The same, once it is mapped (an empty id if it is not within seconds).
    std::string WaitForWindow(WindowSize Size) const
    {
        std::string Id;
        Eventually([&] { return !(Id = FindWindow(Size)).empty(); }, 10000ms);
        return Id;
    }

    // A property of a window as xprop prints it after the name and " = " (or
    // ": "); empty when the window has none. Window is an id, or "-root".
    // xprop prints text as UTF-8 only in a UTF-8 locale (in any other, as
    // octal escapes), so it runs in C.UTF-8 whatever locale the test has.
    std::string Property(const std::string& Window, const std::string& Name) const
    {
        const std::string Target = Window == "-root" ? Window : "-id " + Window;
        const std::string Line =
            CommandOutput("DISPLAY=" + Display + " LC_ALL=C.UTF-8 xprop " + Target + " " + Name + " 2>/dev/null");
        for (const char* Separator : {" = ", ": "}) {
            const auto At = Line.find(Separator);
            if (At != std::string::npos && Line.find("not found") == std::string::npos)
                return Line.substr(At + std::string(Separator).size(),
                                   Line.find_last_not_of('\n') - At - std::string(Separator).size() + 1);
        }
        return {};
    }

    void Key(const std::string& Keys) const { Xdotool("key " + Keys); }

    void MoveMouse(int X, int Y) const { Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y)); }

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
            if (Key == "X")
                G.X = Value;
            if (Key == "Y")
                G.Y = Value;
            if (Key == "WIDTH")
                G.Width = Value;
            if (Key == "HEIGHT")
                G.Height = Value;
        }
        return G;
    }

    Shot Screenshot() const
    {
        return ShotFromPpm(CommandOutput("DISPLAY=" + Display + " import -window root -depth 8 ppm:- 2>/dev/null"));
    }

    void Click(int X, int Y, int Repeat = 1) const
    {
        Xdotool("mousemove " + std::to_string(X) + " " + std::to_string(Y) + " click --repeat " + std::to_string(Repeat)
                + " --delay 60 1");
        std::this_thread::sleep_for(300ms);
    }

    // Splits the screen into side-by-side monitors of equal width (RandR 1.5
    // monitors, as a desktop of several monitors has); whether the server
    // then lists them.
    bool SideBySideMonitors(int Width, int Height, int Count) const
    {
        const std::string Xrandr = "DISPLAY=" + Display + " xrandr ";
        CommandOutput(Xrandr + "--delmonitor screen 2>&1");
        for (int I = 0; I < Count; ++I) {
            const std::string Geometry =
                std::to_string(Width) + "/500x" + std::to_string(Height) + "/280+" + std::to_string(I * Width) + "+0";
            CommandOutput(Xrandr + "--setmonitor M" + std::to_string(I) + " " + Geometry + " "
                          + (I == 0 ? "screen" : "none") + " 2>&1");
        }
        return CommandOutput(Xrandr + "--listmonitors").find("Monitors: " + std::to_string(Count)) != std::string::npos;
    }

    // Runs a window manager (openbox unless told) on the server; whether it
    // came up. KWin may take several seconds on a busy machine.
    bool StartWindowManager(const std::vector<std::string>& Command = {"openbox", "--sm-disable"})
    {
        WindowManager = Spawn(Command, {"DISPLAY=" + Display});
        return Eventually([&] { return !Property("-root", "_NET_SUPPORTING_WM_CHECK").empty(); }, 20000ms)
               && WindowManagerTakesWindows();
    }
    // Whether a window mapped now is managed (one mapped while openbox is
    // still starting may stay unmapped).
    bool WindowManagerTakesWindows() const;

    // The cursor the server shows at the pointer: its size and hot spot.
    struct Cursor {
        int Width = 0, Height = 0, HotX = -1, HotY = -1;
        bool operator==(const Cursor&) const = default;
    };
    Cursor CursorShown() const;

    pid_t Server = -1;
    pid_t WindowManager = -1;
    std::string Display;
};

// The X11 window managers of the desktops the program is tried on, by name:
// openbox, GNOME's mutter, KDE's KWin.
inline std::vector<std::string> WindowManagerCommand(const std::string& Name)
{
    if (Name == "mutter")
        return {"mutter", "--x11", "--replace", "--sm-disable"};
    if (Name == "kwin")
        return {"kwin_x11", "--replace"};
    return {"openbox", "--sm-disable"};
}

// A temporary program folder: the built executable beside the sample
// catalogue and its topic files.
inline fs::path LayOutProgramFolder(const std::string& Tag)
{
    const fs::path Folder = fs::temp_directory_path() / ("vorvik-" + Tag + "-" + std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder / "Files");
    fs::copy_file(VORVIK_EXECUTABLE, Folder / "vorvik");
    fs::permissions(Folder / "vorvik", fs::perms::owner_all, fs::perm_options::add);
    fs::copy_file(fs::path(VORVIK_SAMPLE) / "Appendix.lst", Folder / "Appendix.lst");
    for (const auto& Entry : fs::directory_iterator(fs::path(VORVIK_SAMPLE) / "Files"))
        fs::copy_file(Entry.path(), Folder / "Files" / Entry.path().filename());
    return Folder;
}

class ProgramOnXServer : public testing::Test {
protected:
    explicit ProgramOnXServer(const std::string& Screen = "1024x768x24") : X(Screen) {}

    void SetUp() override
    {
        Folder = LayOutProgramFolder("e2e");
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

    // Starts the program from its folder (while the working directory is
    // another one).
    void Start() { Program = Spawn({(Folder / "vorvik").string()}, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"}); }

    // Still running?
    bool Running()
    {
        int Status = 0;
        if (Program <= 0 || waitpid(Program, &Status, WNOHANG) == 0)
            return Program > 0;
        Program = -1;
        return false;
    }

    Desktop X;
    fs::path Folder;
    pid_t Program = -1;
};

} // namespace e2e
