/*
 * Runs a headless sway compositor in a temporary runtime folder and lets a test look at it and
 * point into it. The constructor writes the configuration, starts sway and polls the folder for
 * the names of its two sockets. The queries build shell commands from those names, so they need a
 * constructor that got that far. The pointer is a separate object made for one layout size, which
 * has to be replaced when the layout changes.
 */
#include "SwayDesktop.h"

#include <fstream>

namespace e2e {

SwayDesktop::SwayDesktop(int Width, int Height, int Scale) : OutputScale(Scale)
{
    char Template[] = "/tmp/vorvik-sway-XXXXXX";
    if (!mkdtemp(Template))
        return;
    RuntimeDir = Template;
    {
        std::ofstream Config(RuntimeDir + "/config");
        Config << "output HEADLESS-1 resolution " << Width << "x" << Height << " position 0 0 scale " << Scale << "\n"
               << "xwayland disable\n";
    }
    // sway refuses to run as root (it could not drop the rights again); the
    // test's root then runs it as nobody, in a runtime folder of nobody's.
    std::vector<std::string> Command = {"sway", "-c", RuntimeDir + "/config"};
    if (geteuid() == 0) {
        // mkdtemp makes the folder accessible to its owner only, so without the change of owner
        // sway could not create its sockets there.
        if (chown(RuntimeDir.c_str(), 65534, 65534) != 0)
            return;
        // setpriv replaces itself with sway, so the process id kept below is the compositor's own
        // and signals reach it directly.
        Command.insert(Command.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    const int Log = open((RuntimeDir + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Compositor = Spawn(Command,
                       {"XDG_RUNTIME_DIR=" + RuntimeDir, "HOME=" + RuntimeDir, "WLR_BACKENDS=headless",
                        "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "WAYLAND_DISPLAY=", "DISPLAY="},
                       Log);
    if (Log >= 0)
        close(Log);
    // The sockets appear one after the other, so names found in one try are kept for the next.
    // swaymsg is asked only once both are known, as a socket file can exist before sway answers on
    // it.
    Eventually([&] {
        for (const auto& Entry : fs::directory_iterator(RuntimeDir)) {
            const std::string Name = Entry.path().filename().string();
            if (Name.rfind("wayland-", 0) == 0 && Name.find(".lock") == std::string::npos)
                Display = Name;
            if (Name.rfind("sway-ipc.", 0) == 0)
                IpcSocket = Entry.path().string();
        }
        return !Display.empty() && !IpcSocket.empty() && Swaymsg("-t get_version").find("1.") != std::string::npos;
    });
    if (Display.empty())
        return;
    // Logical size: 1920x1080 at scale 2 gives a pointer area of 960x540.
    Pointer = std::make_unique<VirtualPointer>(RuntimeDir, Display, Width / Scale, Height / Scale);
}

void SwayDesktop::Kill()
{
    Pointer.reset();
    if (Compositor > 0) {
        kill(Compositor, SIGKILL);
        waitpid(Compositor, nullptr, 0);
        // Keeps the destructor from signalling a process id that is already reaped and may belong
        // to another process by then.
        Compositor = -1;
    }
}

SwayDesktop::~SwayDesktop()
{
    Pointer.reset();
    if (Compositor > 0) {
        kill(Compositor, SIGTERM);
        waitpid(Compositor, nullptr, 0);
    }
    if (!RuntimeDir.empty()) {
        // The overloads with an error code don't throw, which would end the program from within a
        // destructor.
        std::error_code Ignored;
        fs::remove_all(RuntimeDir, Ignored);
        fs::remove(RuntimeDir + ".log", Ignored);
    }
}

std::string SwayDesktop::Swaymsg(const std::string& Arguments) const
{
    return CommandOutput("SWAYSOCK='" + IpcSocket + "' swaymsg " + Arguments + " 2>/dev/null");
}

std::vector<SwayWindow> SwayDesktop::Windows() const
{
    // One line a window: floating or not, position, content size, border, name.
    const std::string Lines =
        CommandOutput("SWAYSOCK='" + IpcSocket
                      + "' swaymsg -t get_tree -r 2>/dev/null | jq -r '.. | objects | select(.pid?) | "
                        "\"\\(.type) \\(.rect.x) \\(.rect.y) \\(.window_rect.width) \\(.window_rect.height) "
                        "\\(.border) \\(.name)\"'");
    std::vector<SwayWindow> Found;
    std::istringstream In(Lines);
    for (std::string Line; std::getline(In, Line);) {
        std::istringstream Fields(Line);
        SwayWindow W;
        std::string Type;
        Fields >> Type >> W.X >> W.Y >> W.Width >> W.Height >> W.Border;
        // The name comes last because it may hold spaces: "floating_con 100 50 640 450 none My
        // Book" leaves "My Book" for it.
        std::getline(Fields >> std::ws, W.Name);
        W.Floating = Type == "floating_con";
        Found.push_back(W);
    }
    return Found;
}

SwayWindow SwayDesktop::FindWindow(WindowSize Size) const
{
    for (const SwayWindow& W : Windows())
        if (W.Width == Size.Width && W.Height == Size.Height)
            return W;
    return {};
}

SwayWindow SwayDesktop::WaitForWindow(WindowSize Size) const
{
    SwayWindow Seen;
    // An empty name means not found, so a window whose title is empty is waited for until the time
    // runs out.
    Eventually([&] { return !(Seen = FindWindow(Size)).Name.empty(); }, 10000ms);
    return Seen;
}

Shot SwayDesktop::Screenshot(bool WithCursor) const
{
    const std::string Ppm = CommandOutput("XDG_RUNTIME_DIR='" + RuntimeDir + "' WAYLAND_DISPLAY=" + Display + " grim "
                                          + (WithCursor ? "-c " : "") + "-t ppm - 2>/dev/null");
    return ShotFromPpm(Ppm);
}

Shot SwayDesktop::ScreenshotOf(const std::string& Output) const
{
    return ShotFromPpm(CommandOutput("XDG_RUNTIME_DIR='" + RuntimeDir + "' WAYLAND_DISPLAY=" + Display + " grim -o "
                                     + Output + " -t ppm - 2>/dev/null"));
}

// Leaves sway's outputs as they are and only makes a new pointer for the given size.
void SwayDesktop::SetLayout(int Width, int Height)
{
    Pointer = std::make_unique<VirtualPointer>(RuntimeDir, Display, Width, Height);
}

std::vector<std::string> SwayDesktop::ClientEnvironment() const
{
    return {"XDG_RUNTIME_DIR=" + RuntimeDir, "WAYLAND_DISPLAY=" + Display, "QT_QPA_PLATFORM=wayland", "DISPLAY="};
}

} // namespace e2e
