// Start-up as the user sees it: from the start of the process to the first
// top-level window on the screen, for the program (its contents dialog) and
// for a bare Qt window, both on the same private X server.
//
// "On the screen" is the server's MapNotify for a new child of the root
// window: there is no window manager, so a top-level window is a child of the
// root and its map is when it becomes visible. Nothing in the program is
// changed or told that it is being watched.

#include "StartupBench.h"
#include "BenchFolder.h"
#include "ChildProcess.h"
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The contents dialog's client size; nothing else of the program has it.
constexpr int DialogWidth = 266;
constexpr int DialogHeight = 274;
constexpr auto MapTimeout = std::chrono::seconds(20);

struct TMapped {
    Clock::time_point When;
    int Width = 0;
    int Height = 0;
};

class TXServer {
public:
    TXServer()
    {
        int Pipe[2];
        if (pipe(Pipe) != 0)
            return;
        Server = Launch(
            {{XvfbPath(), "-displayfd", std::to_string(Pipe[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
             {},
             -1});
        close(Pipe[1]);
        char Number[16] = {};
        const ssize_t Got = read(Pipe[0], Number, sizeof Number - 1);
        close(Pipe[0]);
        if (Got <= 0)
            return;
        // Built apart and moved in: GCC 12 at -O3 takes an assignment of
        // text to a member for an overlapping copy (-Wrestrict, a false alarm).
        std::string Name(":");
        Name.append(std::to_string(std::atoi(Number)));
        Display = std::move(Name);
        Connection = xcb_connect(Display.c_str(), nullptr);
        if (xcb_connection_has_error(Connection))
            return;
        Root = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
        const uint32_t Mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(Connection, Root, XCB_CW_EVENT_MASK, Mask);
        xcb_flush(Connection);
        Ready = true;
    }
    ~TXServer()
    {
        if (Connection)
            xcb_disconnect(Connection);
        // Asked, not killed: the server removes its lock file and socket.
        StopNow(Server);
    }
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;

    // Throws away whatever events a finished launch left behind.
    void Drain()
    {
        free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
        while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection))
            free(Event);
    }

    // The next top-level window that appears, when it appears.
    std::optional<TMapped> NextMap()
    {
        const Clock::time_point Deadline = Clock::now() + MapTimeout;
        while (Clock::now() < Deadline && !xcb_connection_has_error(Connection)) {
            while (xcb_generic_event_t* Event = xcb_poll_for_event(Connection)) {
                const std::optional<TMapped> Mapped = TopLevelMap(Event);
                free(Event);
                if (Mapped)
                    return Mapped;
            }
            pollfd Wait{xcb_get_file_descriptor(Connection), POLLIN, 0};
            poll(&Wait, 1, 100);
        }
        return std::nullopt;
    }

    bool Ready = false;
    std::string Display;

private:
    static std::string XvfbPath()
    {
        for (const char* Path : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
            if (access(Path, X_OK) == 0)
                return Path;
        return "Xvfb";
    }

    // The time is taken as the event is read, before the size is asked for.
    std::optional<TMapped> TopLevelMap(xcb_generic_event_t* Event)
    {
        if ((Event->response_type & 0x7F) != XCB_MAP_NOTIFY)
            return std::nullopt;
        const auto* Map = reinterpret_cast<xcb_map_notify_event_t*>(Event);
        if (Map->event != Root)
            return std::nullopt;
        TMapped Mapped{Clock::now()};
        if (xcb_get_geometry_reply_t* Size =
                xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Map->window), nullptr)) {
            Mapped.Width = Size->width;
            Mapped.Height = Size->height;
            free(Size);
        }
        return Mapped;
    }

    pid_t Server = -1;
    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = 0;
};

// Started by the first start-up benchmark, stopped by main.
std::unique_ptr<TXServer> Instance;

TXServer& Server()
{
    if (!Instance)
        Instance = std::make_unique<TXServer>();
    return *Instance;
}

// A copy of the program in a folder of its own, with a small catalogue and
// what the program folder brings (its fonts and translations), which the
// program reads as it starts: it finds its folder from its own executable,
// so a link would not do.
std::string ProgramCopy()
{
    static std::string Executable;
    if (!Executable.empty())
        return Executable;
    const std::string Folder = Bench().Scratch("startup");
    fs::create_directory(Folder + "Files");
    std::string Catalogue;
    for (int K = 0; K < 3; ++K) {
        const std::string Title = ToCp1251("Тема ") + std::to_string(K + 1);
        WriteFile(Folder + "Files/topic" + std::to_string(K) + ".jkb", SmallTopicText(Title, uint32_t(K + 77)));
        Catalogue += Title + "\r\ntopic" + std::to_string(K) + ".jkb\r\n";
    }
    WriteFile(Folder + "Appendix.lst", Catalogue);
    for (const char* Brought : {"fonts", "translations"})
        fs::copy(fs::path(VORVIK_EXECUTABLE).parent_path() / Brought, Folder + Brought, fs::copy_options::recursive);
    fs::copy_file(VORVIK_EXECUTABLE, Folder + "vorvik");
    Executable = Folder + "vorvik";
    return Executable;
}

// One start: the time to the first top-level window, which must have the
// expected size when one is given.
std::optional<double> TimeToFirstWindow(TXServer& X, const std::vector<std::string>& Command, int Width, int Height,
                                        std::string& Fault)
{
    X.Drain();
    const Clock::time_point Start = Clock::now();
    const pid_t Child = Launch({Command, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"}, -1});
    const std::optional<TMapped> Mapped = X.NextMap();
    KillNow(Child);
    if (!Mapped) {
        Fault = "no window appeared";
        return std::nullopt;
    }
    if (Width > 0 && (Mapped->Width != Width || Mapped->Height != Height)) {
        Fault = "the first window shown is " + std::to_string(Mapped->Width) + "x" + std::to_string(Mapped->Height)
                + ", not the contents dialog";
        return std::nullopt;
    }
    return std::chrono::duration<double>(Mapped->When - Start).count();
}

void TimeStarts(benchmark::State& State, const std::vector<std::string>& Command, int Width, int Height)
{
    TXServer& X = Server();
    if (!X.Ready) {
        State.SkipWithError("no private X server (Xvfb)");
        return;
    }
    std::string Fault;
    // The first start after a build reads the libraries from disk.
    if (!TimeToFirstWindow(X, Command, Width, Height, Fault)) {
        State.SkipWithError(Fault.c_str());
        return;
    }
    for (auto _ : State) {
        const std::optional<double> Seconds = TimeToFirstWindow(X, Command, Width, Height, Fault);
        if (!Seconds) {
            State.SkipWithError(Fault.c_str());
            return;
        }
        State.SetIterationTime(*Seconds);
    }
}

void BM_Startup_ContentsDialog(benchmark::State& State)
{
    TimeStarts(State, {ProgramCopy()}, DialogWidth, DialogHeight);
}

void BM_Startup_BareQtWindow(benchmark::State& State) { TimeStarts(State, {BARE_WINDOW_EXECUTABLE}, 0, 0); }

// Not bars: how much of the program's lead any window that shows text pays,
// first for the font set-up alone, then for a list of three rows.
void BM_Startup_BareQtWindowAfterFontSetUp(benchmark::State& State)
{
    TimeStarts(State, {BARE_WINDOW_EXECUTABLE, "--fonts"}, 0, 0);
}

void BM_Startup_QtListWindow(benchmark::State& State)
{
    TimeStarts(State, {BARE_WINDOW_EXECUTABLE, "--list"}, DialogWidth, DialogHeight);
}

} // namespace

void StopStartupServer() { Instance.reset(); }

BENCHMARK(BM_Startup_BareQtWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_BareQtWindowAfterFontSetUp)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
// The two sides of the bar: the program's start-up varies by a few
// milliseconds from start to start, as much as the difference it is held to.
// Taken many times, a few starts at a time, so that with the repetitions run
// in random order a load that comes and goes falls on both alike.
BENCHMARK(BM_Startup_QtListWindow)->Apply([](auto* Figure) { TakenManyTimes(Figure->UseManualTime(), 3, 21); });
BENCHMARK(BM_Startup_ContentsDialog)->Apply([](auto* Figure) { TakenManyTimes(Figure->UseManualTime(), 3, 21); });
