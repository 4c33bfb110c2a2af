// The book on desktops of several monitors and at fractional and whole
// scales: every control takes the pointer on either monitor, a drag keeps
// the pressed point under the pointer across monitors of different scales,
// and each hot zone begins and ends exactly with its picture's pixels.

#include "XDesktop.h"

#include <cmath>

using namespace e2e;

namespace {

constexpr int MonitorWidth = 1920, MonitorHeight = 1080;

// The book's controls that take a click: the hot zones and the enabled
// buttons, as left, top, width and height.
struct Zone {
    const char* Name;
    int Left, Top, Width, Height;
};
constexpr Zone Clickable[] = {
    {"cross", 304, 400, 21, 24},     {"forward corner", 479, 13, 23, 30}, {"back corner", 31, 13, 23, 30},
    {"first page", 533, 24, 40, 40}, {"last page", 587, 24, 40, 40},      {"contents", 533, 75, 40, 40},
    {"home page", 533, 125, 40, 40}, {"help", 533, 335, 94, 81},
};

class BookOnXServer : public ProgramOnXServer {
protected:
    explicit BookOnXServer(const std::string& Screen) : ProgramOnXServer(Screen) {}

    // Starts the program with the given settings, opens the first topic and
    // returns the book's window.
    std::string OpenTheBook(const std::vector<std::string>& Settings)
    {
        return OpenFromTheContents(StartAtTheContents(Settings));
    }

    // Starts the program with the given settings; the contents dialog.
    std::string StartAtTheContents(const std::vector<std::string>& Settings)
    {
        std::vector<std::string> Environment = {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb"};
        Environment.insert(Environment.end(), Settings.begin(), Settings.end());
        Program = Spawn({(Folder / "vorvik").string()}, Environment);
        std::string Contents;
        EXPECT_TRUE(Eventually([&] { return !(Contents = OnlyWindow()).empty(); }, 10000ms)) << "no contents dialog";
        return Contents;
    }

    // Opens the first topic from the contents dialog; the book's window.
    std::string OpenFromTheContents(const std::string& Contents)
    {
        if (Contents.empty())
            return {};
        const Geometry Dialog = X.GeometryOf(Contents);
        const double Ratio = Dialog.Width / double(ContentsSize.Width);
        X.Click(Dialog.X + int(60 * Ratio), Dialog.Y + int((33 + 6) * Ratio), 2);
        std::string Book;
        EXPECT_TRUE(Eventually(
            [&] {
                Book = OnlyWindow();
                const Geometry G = X.GeometryOf(Book);
                return !Book.empty() && G.Width * 450 == G.Height * 640;
            },
            10000ms))
            << "no book";
        return Book;
    }

    // The program's one visible window, or an empty id.
    std::string OnlyWindow() const
    {
        const auto Ids = X.ProgramWindows();
        return Ids.size() == 1 ? Ids.front() : std::string();
    }

    // The book's scale as its window's size in device pixels tells it.
    double RatioOf(const Geometry& G) const { return G.Width / 640.0; }

    // The device pixel of the desktop that shows the book's pixel (X, Y).
    static int Device(int Origin, double Ratio, double Logical) { return Origin + int(std::floor(Logical * Ratio)); }
};

// The setting that scales the monitors, and the scale of each.
struct Scales {
    const char* Setting;
    int First, Second;
};
std::ostream& operator<<(std::ostream& Out, const Scales& S) { return Out << S.Setting; }

class TwoMonitors : public BookOnXServer, public testing::WithParamInterface<Scales> {
protected:
    TwoMonitors() : BookOnXServer(std::to_string(2 * MonitorWidth) + "x" + std::to_string(MonitorHeight) + "x24") {}
};

} // namespace

TEST_P(TwoMonitors, EveryControlTakesThePointerOnEitherMonitorAndADragKeepsThePressedPoint)
{
    ASSERT_TRUE(X.SideBySideMonitors(MonitorWidth, MonitorHeight, 2)) << "the X server did not take the monitors";
    const std::string Book = OpenTheBook({GetParam().Setting});
    ASSERT_FALSE(Book.empty());
    const auto Hand = [&] { return X.CursorShown(); };

    // The book is dragged by the marble onto each monitor in turn, with the
    // pressed point checked under the pointer at every step; there every
    // control shows the hand, and the corners turn the pages.
    for (const int Monitor : {1, 0, 1}) {
        Geometry G = X.GeometryOf(Book);
        const int FromX = Device(G.X, RatioOf(G), 600), FromY = Device(G.Y, RatioOf(G), 250);
        const int ToLeft = Monitor * MonitorWidth + 100, ToTop = 60;
        X.Xdotool("mousemove " + std::to_string(FromX) + " " + std::to_string(FromY) + " mousedown 1");
        std::this_thread::sleep_for(100ms);
        constexpr int Steps = 10;
        for (int Step = 1; Step <= Steps; ++Step) {
            // Aimed at where the pressed point comes to lie at the scale of the
            // monitor the book ends on.
            const int Aim = Monitor == 0 ? GetParam().First : GetParam().Second;
            const int PX = FromX + (ToLeft + 600 * Aim - FromX) * Step / Steps;
            const int PY = FromY + (ToTop + 250 * Aim - FromY) * Step / Steps;
            X.MoveMouse(PX, PY);
            std::this_thread::sleep_for(120ms);
            G = X.GeometryOf(Book);
            const double Ratio = RatioOf(G);
            // The pressed point (600, 250) of the book, to within one of its pixels.
            EXPECT_NEAR((PX - G.X) / Ratio, 600, 1.0)
                << GetParam().Setting << ": step " << Step << " towards monitor " << Monitor << ", window at " << G.X
                << "," << G.Y << " " << G.Width;
            EXPECT_NEAR((PY - G.Y) / Ratio, 250, 1.0)
                << GetParam().Setting << ": step " << Step << " towards monitor " << Monitor;
        }
        X.Xdotool("mouseup 1");
        std::this_thread::sleep_for(200ms);
        G = X.GeometryOf(Book);
        ASSERT_GE(G.X, Monitor * MonitorWidth) << "the book is not on monitor " << Monitor;
        ASSERT_LE(G.X + G.Width, (Monitor + 1) * MonitorWidth) << "the book is not on monitor " << Monitor;
        const double Ratio = RatioOf(G);

        X.MoveMouse(Device(G.X, Ratio, 300), Device(G.Y, Ratio, 5));
        ASSERT_TRUE(Eventually([&] { return X.CursorShown().Width > 0; }));
        const Desktop::Cursor Arrow = X.CursorShown();
        for (const Zone& Z : Clickable) {
            X.MoveMouse(Device(G.X, Ratio, Z.Left + Z.Width / 2.0), Device(G.Y, Ratio, Z.Top + Z.Height / 2.0));
            EXPECT_TRUE(Eventually([&] { return !(Hand() == Arrow); }, 1500ms))
                << GetParam().Setting << ": no hand over the " << Z.Name << " on monitor " << Monitor;
            X.MoveMouse(Device(G.X, Ratio, 300), Device(G.Y, Ratio, 5));
            Eventually([&] { return Hand() == Arrow; }, 1000ms);
        }
        const auto Numbers = [&] {
            return X.Screenshot().Area(Device(G.X, Ratio, 444), Device(G.Y, Ratio, 335), int(49 * Ratio),
                                       int(22 * Ratio));
        };
        const auto Before = Numbers();
        X.Click(Device(G.X, Ratio, 490), Device(G.Y, Ratio, 25));
        EXPECT_TRUE(Eventually([&] { return Numbers() != Before; }))
            << GetParam().Setting << ": the forward corner on monitor " << Monitor;
        X.Click(Device(G.X, Ratio, 40), Device(G.Y, Ratio, 25));
        EXPECT_TRUE(Eventually([&] { return Numbers() == Before; }))
            << GetParam().Setting << ": the back corner on monitor " << Monitor;
    }
    const Geometry G = X.GeometryOf(Book);
    X.Click(Device(G.X, RatioOf(G), 314), Device(G.Y, RatioOf(G), 411));
    EXPECT_EQ(ExitCode(), 0) << GetParam().Setting << ": the cross";
}

// Both monitors at 200 %, and one at 200 % beside one at 100 %.
INSTANTIATE_TEST_SUITE_P(Scales, TwoMonitors,
                         testing::Values(Scales{"QT_SCALE_FACTOR=2", 2, 2},
                                         Scales{"QT_SCREEN_SCALE_FACTORS=2;1", 2, 1}),
                         [](const testing::TestParamInfo<Scales>& Info) -> std::string {
                             return Info.param.First == Info.param.Second ? "both_at_200_percent"
                                                                          : "at_200_and_100_percent";
                         });

namespace {

class OneScale : public BookOnXServer, public testing::WithParamInterface<double> {
protected:
    OneScale() : BookOnXServer("2048x1536x24") {}
};

} // namespace

TEST_P(OneScale, EachHotZoneBeginsAndEndsWithItsPicturesPixels)
{
    const double Scale = GetParam();
    std::ostringstream Setting;
    Setting << "QT_SCALE_FACTOR=" << Scale;
    const std::string Book = OpenTheBook({Setting.str()});
    ASSERT_FALSE(Book.empty());
    const Geometry G = X.GeometryOf(Book);
    ASSERT_NEAR(RatioOf(G), Scale, 0.01);
    // A device pixel shows the book's pixel floor(its offset / scale): the
    // first one inside a zone's left edge is at ceil(left * scale).
    const auto First = [&](int Logical) { return int(std::ceil(Logical * Scale - 1e-9)); };
    X.MoveMouse(G.X + First(300), G.Y + First(5));
    ASSERT_TRUE(Eventually([&] { return X.CursorShown().Width > 0; }));
    const Desktop::Cursor Arrow = X.CursorShown();
    const auto Expect = [&](int DX, int DY, bool Inside, const Zone& Z, const char* Edge) {
        X.MoveMouse(G.X + DX, G.Y + DY);
        EXPECT_TRUE(Eventually([&] { return (X.CursorShown() == Arrow) != Inside; }, 1000ms))
            << "at " << Scale << ": " << Z.Name << ", the device pixel " << (Inside ? "inside" : "outside") << " its "
            << Edge << " edge (" << DX << "," << DY << ")";
    };
    for (const Zone& Z : {Clickable[0], Clickable[1], Clickable[2], Clickable[3]}) {
        const int Left = First(Z.Left), Right = First(Z.Left + Z.Width) - 1;
        const int Top = First(Z.Top), Bottom = First(Z.Top + Z.Height) - 1;
        const int MidX = First(Z.Left + Z.Width / 2), MidY = First(Z.Top + Z.Height / 2);
        Expect(Left, MidY, true, Z, "left");
        Expect(Left - 1, MidY, false, Z, "left");
        Expect(Right, MidY, true, Z, "right");
        Expect(Right + 1, MidY, false, Z, "right");
        Expect(MidX, Top, true, Z, "top");
        Expect(MidX, Top - 1, false, Z, "top");
        Expect(MidX, Bottom, true, Z, "bottom");
        Expect(MidX, Bottom + 1, false, Z, "bottom");
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, OneScale, testing::Values(1.0, 1.5, 2.0, 3.0),
                         [](const testing::TestParamInfo<double>& Info) {
                             return "at_" + std::to_string(std::lround(Info.param * 100)) + "_percent";
                         });

namespace {

class MixedScales : public BookOnXServer, public testing::WithParamInterface<Scales> {
protected:
    MixedScales() : BookOnXServer(std::to_string(2 * MonitorWidth) + "x" + std::to_string(MonitorHeight) + "x24") {}

    // The program's visible window of the given size at either monitor's scale.
    std::string WindowOf(WindowSize Size) const
    {
        for (const int Scale : {GetParam().First, GetParam().Second})
            if (const std::string Id = X.FindWindow({Size.Width * Scale, Size.Height * Scale}); !Id.empty())
                return Id;
        return {};
    }

    // Whether the window lies wholly on the desktop that the two monitors make.
    ::testing::AssertionResult WhollyOnTheDesktop(const std::string& Id) const
    {
        const Geometry G = X.GeometryOf(Id);
        if (G.X >= 0 && G.Y >= 0 && G.X + G.Width <= 2 * MonitorWidth && G.Y + G.Height <= MonitorHeight)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << G.Width << " x " << G.Height << " at " << G.X << "," << G.Y;
    }
};

} // namespace

TEST_P(MixedScales, EveryWindowOpensWhollyOnTheDesktopAndTheCrossTakesTheClick)
{
    ASSERT_TRUE(X.SideBySideMonitors(MonitorWidth, MonitorHeight, 2)) << "the X server did not take the monitors";
    const std::string Contents = StartAtTheContents({GetParam().Setting});
    ASSERT_FALSE(Contents.empty());
    EXPECT_TRUE(WhollyOnTheDesktop(Contents)) << "the contents dialog";

    const std::string Book = OpenFromTheContents(Contents);
    ASSERT_FALSE(Book.empty());
    EXPECT_TRUE(WhollyOnTheDesktop(Book)) << "the book";
    const Geometry G = X.GeometryOf(Book);
    const double Ratio = RatioOf(G);

    X.Click(Device(G.X, Ratio, 580), Device(G.Y, Ratio, 375));
    std::string Help;
    ASSERT_TRUE(Eventually([&] { return !(Help = WindowOf(HelpSize)).empty(); })) << "no help window";
    EXPECT_TRUE(WhollyOnTheDesktop(Help)) << "the help window";
    X.Key("alt+F4");
    ASSERT_TRUE(Eventually([&] { return WindowOf(HelpSize).empty(); })) << "Alt+F4 did not close the help";

    X.Click(Device(G.X, Ratio, 314), Device(G.Y, Ratio, 411));
    EXPECT_EQ(ExitCode(), 0) << "the cross";
}

INSTANTIATE_TEST_SUITE_P(Scales, MixedScales,
                         testing::Values(Scales{"QT_SCREEN_SCALE_FACTORS=1;2", 1, 2},
                                         Scales{"QT_SCREEN_SCALE_FACTORS=2;1", 2, 1}),
                         [](const testing::TestParamInfo<Scales>& Info) {
                             return "at_" + std::to_string(Info.param.First * 100) + "_and_"
                                    + std::to_string(Info.param.Second * 100) + "_percent";
                         });

namespace {

// A window manager (by name) and a scale.
class FractionalScale : public BookOnXServer, public testing::WithParamInterface<std::tuple<std::string, double>> {
protected:
    FractionalScale() : BookOnXServer("2048x1536x24") {}

    // The size in device pixels: the logical size times the scale, rounded once.
    WindowSize Scaled(WindowSize Size) const
    {
        const double Scale = std::get<1>(GetParam());
        return {int(std::lround(Size.Width * Scale)), int(std::lround(Size.Height * Scale))};
    }

    std::string Sizes() const
    {
        std::string Seen;
        for (const std::string& Id : X.ProgramWindows()) {
            const Geometry G = X.GeometryOf(Id);
            Seen += " " + std::to_string(G.Width) + "x" + std::to_string(G.Height);
        }
        return Seen;
    }
};

} // namespace

// GNOME's and KDE's window managers round a size to the resize step a
// window asks for.
TEST_P(FractionalScale, EachWindowIsItsSizeTimesTheScaleRoundedOnce)
{
    const std::string& Manager = std::get<0>(GetParam());
    ASSERT_TRUE(X.StartWindowManager(WindowManagerCommand(Manager))) << Manager << " did not start";
    const double Scale = std::get<1>(GetParam());
    std::ostringstream Setting;
    Setting << "QT_SCALE_FACTOR=" << Scale;
    Program = Spawn({(Folder / "vorvik").string()}, {"DISPLAY=" + X.Display, "QT_QPA_PLATFORM=xcb", Setting.str()});

    const std::string Contents = X.WaitForWindow(Scaled(ContentsSize));
    ASSERT_FALSE(Contents.empty()) << "at " << Scale << " the windows are" << Sizes();
    const Geometry D = X.GeometryOf(Contents);
    X.Click(D.X + int(60 * Scale), D.Y + int((33 + 6) * Scale), 2);
    const std::string Book = X.WaitForWindow(Scaled(BookSize));
    ASSERT_FALSE(Book.empty()) << "at " << Scale << " the windows are" << Sizes();
    // Dragged by its marble, it keeps its size (Qt asks for its resize step
    // anew with every move).
    Geometry G = X.GeometryOf(Book);
    X.Xdotool("mousemove " + std::to_string(G.X + int(600 * Scale)) + " " + std::to_string(G.Y + int(250 * Scale))
              + " mousedown 1");
    for (int Step = 1; Step <= 3; ++Step) {
        std::this_thread::sleep_for(60ms);
        X.MoveMouse(G.X + int(600 * Scale) + 20 * Step, G.Y + int(250 * Scale) + 10 * Step);
    }
    X.Xdotool("mouseup 1");
    ASSERT_TRUE(Eventually([&] { return std::abs(X.GeometryOf(Book).X - (G.X + 60)) <= 2; }))
        << "the book was not dragged";
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(X.FindWindow(Scaled(BookSize)), Book) << "at " << Scale << " after a drag the windows are" << Sizes();
    G = X.GeometryOf(Book);
    X.Click(G.X + int(580 * Scale), G.Y + int(375 * Scale));
    EXPECT_FALSE(X.WaitForWindow(Scaled(HelpSize)).empty()) << "at " << Scale << " the windows are" << Sizes();
}

INSTANTIATE_TEST_SUITE_P(Scales, FractionalScale,
                         testing::Combine(testing::Values("mutter", "kwin"), testing::Values(1.25, 1.5, 1.75)),
                         [](const testing::TestParamInfo<std::tuple<std::string, double>>& Info) {
                             return std::get<0>(Info.param) + "_" + std::to_string(int(std::get<1>(Info.param) * 100));
                         });
