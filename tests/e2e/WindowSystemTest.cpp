// The program as the X server and a window manager see it: the names and
// hints of its windows, where the keyboard goes, which mouse buttons count,
// hints that let the pointer through, and the cursor around modal windows.

#include "XDesktop.h"

using namespace e2e;

namespace {

constexpr uint32_t RaisedEdge = 0xFFFFFF; // the top-left edge of a hovered flat button

class WindowSystem : public ProgramOnXServer {
protected:
    // Starts the program and waits for the contents dialog.
    Geometry StartAtTheContents()
    {
        Start();
        Contents = X.WaitForWindow(ContentsSize);
        EXPECT_FALSE(Contents.empty()) << "the contents dialog did not appear on " << X.Display << ": "
                                       << CommandOutput("DISPLAY=" + X.Display + " xwininfo -root -tree");
        return X.GeometryOf(Contents);
    }

    // Starts the program, opens the first topic, and waits for the book.
    Geometry OpenTheBook()
    {
        const Geometry Dialog = Contents.empty() ? StartAtTheContents() : X.GeometryOf(Contents);
        X.Click(Dialog.X + 60, Dialog.Y + 33 + 6, 2);
        Book = X.WaitForWindow(BookSize);
        EXPECT_FALSE(Book.empty()) << "the book did not appear";
        // Mapped first, then centred on the 1024 x 768 screen.
        EXPECT_TRUE(Eventually([&] {
            const Geometry G = X.GeometryOf(Book);
            return G.X == 192 && G.Y == 159;
        })) << "the book is not in its place";
        return X.GeometryOf(Book);
    }

    // Whether the contents list shows row Row selected.
    bool RowSelected(int Row)
    {
        // The navy of a selected row, on the list's black.
        const Geometry Dialog = X.GeometryOf(Contents);
        const uint32_t Pixel = X.Screenshot().At(Dialog.X + 200, Dialog.Y + 33 + 13 * Row + 6);
        return (Pixel >> 16) < 0x20 && ((Pixel >> 8) & 0xFF) < 0x20 && (Pixel & 0xFF) > 0x60;
    }

    // The hint window on the screen, or an empty id.
    std::string ShownHint()
    {
        for (const std::string& Id : X.ProgramWindows()) {
            const Geometry G = X.GeometryOf(Id);
            if (G.Height < 40 && G.Width > 20)
                return Id;
        }
        return {};
    }

    // The xdotool id of the window a WM_TRANSIENT_FOR property names.
    static std::string OwnerOf(const std::string& TransientFor)
    {
        const auto Hash = TransientFor.find("# ");
        return Hash == std::string::npos ? std::string()
                                         : std::to_string(std::stoul(TransientFor.substr(Hash + 2), nullptr, 16));
    }

    // Under openbox, the help window of the open book; empty where either
    // did not come.
    std::string HelpUnderOpenbox()
    {
        if (!X.StartWindowManager()) {
            ADD_FAILURE() << "openbox did not start";
            return {};
        }
        const Geometry G = OpenTheBook();
        if (Book.empty())
            return {};
        X.Click(G.X + 580, G.Y + 375);
        const std::string Help = X.WaitForWindow(HelpSize);
        EXPECT_FALSE(Help.empty()) << "the help window did not appear";
        return Help;
    }

    std::string Contents, Book;
};

// How the program's cursor for the controls that click looks: the hand,
// its hot spot at the tip of the index finger.
bool IsHand(const Desktop::Cursor& C) { return C.Width == 32 && C.Height == 32 && C.HotX == 12 && C.HotY == 7; }

} // namespace

TEST_F(WindowSystem, WindowsGoByTheProgramsNameAndTheDialogsBelongToTheBook)
{
    StartAtTheContents();
    ASSERT_FALSE(Contents.empty());
    // A borderless window stands for the program; its caption is never shown.
    EXPECT_EQ(X.Property(Contents, "_NET_WM_NAME"), "\"*** Vorvik ***\"");
    EXPECT_EQ(X.Property(Contents, "WM_NAME"), "\"*** Vorvik ***\"");
    EXPECT_EQ(X.Property(Contents, "_NET_WM_WINDOW_TYPE").rfind("_NET_WM_WINDOW_TYPE_DIALOG", 0), 0u);

    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    EXPECT_EQ(X.Property(Book, "_NET_WM_NAME"), "\"*** Vorvik ***\"");
    EXPECT_EQ(X.Property(Book, "WM_TRANSIENT_FOR"), "");

    // Shown over the book, the dialogs belong to it.
    X.Click(G.X + 550, G.Y + 90); // the contents button
    ASSERT_TRUE(Eventually([&] { return !X.FindWindow(ContentsSize).empty(); }));
    EXPECT_EQ(OwnerOf(X.Property(Contents, "WM_TRANSIENT_FOR")), Book);
    X.Key("alt+F4");
    ASSERT_TRUE(Eventually([&] { return X.FindWindow(ContentsSize).empty(); }));

    X.Click(G.X + 580, G.Y + 375); // the help button
    const std::string Help = X.WaitForWindow(HelpSize);
    ASSERT_FALSE(Help.empty()) << "the help window did not appear";
    // A window with a title bar goes by its caption alone.
    EXPECT_EQ(X.Property(Help, "_NET_WM_NAME"), "\"Справка по программе Vorvik\"");
    EXPECT_EQ(OwnerOf(X.Property(Help, "WM_TRANSIENT_FOR")), Book);
    EXPECT_EQ(X.Property(Help, "_NET_WM_WINDOW_TYPE").rfind("_NET_WM_WINDOW_TYPE_DIALOG", 0), 0u);
    EXPECT_EQ(X.Xdotool("search --name 'Form2'"), "") << "the contents dialog's caption reached the server";
}

TEST_F(WindowSystem, UnderAWindowManagerTheHelpWindowHasATitleAndACloseButtonOnly)
{
    const std::string Help = HelpUnderOpenbox();
    ASSERT_FALSE(Help.empty());
    std::string Actions;
    ASSERT_TRUE(Eventually([&] { return !(Actions = X.Property(Help, "_NET_WM_ALLOWED_ACTIONS")).empty(); }));
    EXPECT_NE(Actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << Actions;
    EXPECT_NE(Actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << Actions;
    for (const char* Refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_EQ(Actions.find(Refused), std::string::npos) << Actions;

    // What the window asks for (window managers that follow the Motif hints
    // draw and allow nothing else): functions and decorations without
    // minimise and maximise, the close function.
    std::istringstream Motif(X.Property(Help, "_MOTIF_WM_HINTS"));
    unsigned long Flags = 0, Functions = 0, Decorations = 0;
    char Comma;
    Motif >> std::hex >> Flags >> Comma >> Functions >> Comma >> Decorations;
    constexpr unsigned long FuncMinimize = 0x8, FuncMaximize = 0x10, FuncClose = 0x20;
    constexpr unsigned long DecorMinimize = 0x20, DecorMaximize = 0x40;
    EXPECT_EQ(Flags & 0x3, 0x3u) << "functions and decorations given";
    EXPECT_EQ(Functions & (FuncMinimize | FuncMaximize), 0u);
    EXPECT_NE(Functions & FuncClose, 0u);
    EXPECT_EQ(Decorations & (DecorMinimize | DecorMaximize), 0u);
    EXPECT_EQ(X.Property(Help, "_NET_WM_NAME"), "\"Справка по программе Vorvik\"");
}

TEST_F(WindowSystem, TheListKeepsTheKeyboardAfterTheHeaderIsPressedOrDragged)
{
    const Geometry Dialog = StartAtTheContents();
    ASSERT_FALSE(Contents.empty());
    X.Click(Dialog.X + 60, Dialog.Y + 33 + 6);
    ASSERT_TRUE(Eventually([&] { return RowSelected(0); })) << "a click picks the first row";

    X.Click(Dialog.X + 100, Dialog.Y + 10); // a press on the header picture
    X.Key("Down");
    EXPECT_TRUE(Eventually([&] { return RowSelected(1); })) << "after a click on the header";

    X.Xdotool("mousemove " + std::to_string(Dialog.X + 100) + " " + std::to_string(Dialog.Y + 10) + " mousedown 1");
    for (int Step = 1; Step <= 4; ++Step) {
        std::this_thread::sleep_for(50ms);
        X.MoveMouse(Dialog.X + 100 + 10 * Step, Dialog.Y + 10 + 8 * Step);
    }
    X.Xdotool("mouseup 1");
    ASSERT_TRUE(Eventually([&] { return X.GeometryOf(Contents).X == Dialog.X + 40; })) << "the header drags the dialog";
    X.Key("Down");
    EXPECT_TRUE(Eventually([&] { return RowSelected(2); })) << "after a drag by the header";

    X.Key("alt+F4");
    EXPECT_FALSE(X.WaitForWindow(BookSize).empty()) << "Alt+F4 closed the dialog and the book came up";
}

TEST_F(WindowSystem, SideButtonsDoNothingOnTheCrossACornerOrAFlatButton)
{
    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    const auto Pages = [&] { return X.Screenshot().Area(G.X + 39, G.Y + 48, 456, 309); };
    X.MoveMouse(G.X + 300, G.Y + 5);
    const auto Before = Pages();
    // The cross, the right page's corner, the last-page button.
    const std::pair<int, int> Targets[] = {{314, 411}, {490, 25}, {605, 40}};
    for (const char* Side : {"8", "9"})
        for (const auto& [X0, Y0] : Targets)
            X.Xdotool("mousemove " + std::to_string(G.X + X0) + " " + std::to_string(G.Y + Y0)
                      + " click --repeat 2 --delay 60 " + Side);
    X.MoveMouse(G.X + 300, G.Y + 5);
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(Running()) << "a side button on the cross ended the program";
    EXPECT_EQ(Pages(), Before) << "a side button turned the pages";

    // The targets are right: the left button acts on them.
    X.Click(G.X + 605, G.Y + 40);
    EXPECT_TRUE(Eventually([&] { return Pages() != Before; })) << "the last-page button";
    X.Click(G.X + 314, G.Y + 411);
    EXPECT_EQ(ExitCode(), 0);
}

TEST_F(WindowSystem, AHintLetsThePointerAndTheClickThroughToTheButtonBeneath)
{
    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    // Near the top of the contents button: its hint comes below the pointer,
    // over the button's lower part.
    X.MoveMouse(G.X + 553, G.Y + 60);
    X.MoveMouse(G.X + 553, G.Y + 78);
    std::string Hint;
    ASSERT_TRUE(Eventually([&] { return !(Hint = ShownHint()).empty(); })) << "no hint";
    const Geometry H = X.GeometryOf(Hint);
    const int OverX = G.X + 553, OverY = G.Y + 105;
    ASSERT_TRUE(OverX >= H.X && OverX < H.X + H.Width && OverY >= H.Y && OverY < H.Y + H.Height);

    X.MoveMouse(OverX, OverY); // onto the hint, still inside the button
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(ShownHint(), Hint) << "moving onto the hint counted as leaving the button";
    EXPECT_EQ(X.Screenshot().At(G.X + 533, G.Y + 75), RaisedEdge) << "the button lost its raised edge";
    X.Xdotool("click 1");
    EXPECT_FALSE(X.WaitForWindow(ContentsSize).empty()) << "the click on the hint did not reach the button";
}

TEST_F(WindowSystem, AHintInTheScreensCornerIsShownWhole)
{
    OpenTheBook();
    ASSERT_FALSE(Book.empty());
    // The help button (533, 335, 94 x 81) in the bottom-right corner.
    X.Xdotool("windowmove " + Book + " " + std::to_string(1024 - 627) + " " + std::to_string(768 - 416));
    ASSERT_TRUE(Eventually([&] { return X.GeometryOf(Book).X == 1024 - 627; }));
    X.MoveMouse(1010, 740);
    X.MoveMouse(1020, 764);
    std::string Hint;
    ASSERT_TRUE(Eventually([&] { return !(Hint = ShownHint()).empty(); })) << "no hint";
    const Geometry H = X.GeometryOf(Hint);
    EXPECT_GE(H.X, 0);
    EXPECT_LE(H.X + H.Width, 1024);
    EXPECT_LE(H.Y + H.Height, 764) << "above the pointer, there being no room below";
    EXPECT_GE(H.Y, 0);
}

TEST_F(WindowSystem, TheBlockedBookShowsTheArrowAndAfterwardsTheCursorOfWhatIsUnderThePointer)
{
    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    // Where the pointer is when the help window closes (clear of that
    // window): the marble below the book, the last-page button.
    struct Round {
        int X, Y;
        bool Hand;
    };
    for (const Round R : {Round{100, 430, false}, Round{605, 40, true}}) {
        X.MoveMouse(G.X + 580, G.Y + 370);
        ASSERT_TRUE(Eventually([&] { return IsHand(X.CursorShown()); })) << "the hand over the help button";
        X.Xdotool("click 1");
        const std::string Help = X.WaitForWindow(HelpSize);
        ASSERT_FALSE(Help.empty()) << "the help window did not appear";
        EXPECT_TRUE(Eventually([&] { return !IsHand(X.CursorShown()); })) << "the blocked book still shows the hand";
        X.MoveMouse(G.X + R.X, G.Y + R.Y);
        std::this_thread::sleep_for(200ms);
        EXPECT_FALSE(IsHand(X.CursorShown())) << "the blocked book follows the pointer";
        X.Key("alt+F4");
        ASSERT_TRUE(Eventually([&] { return X.FindWindow(HelpSize).empty(); })) << "Alt+F4 did not close the help";
        EXPECT_TRUE(Eventually([&] { return IsHand(X.CursorShown()) == R.Hand; }, 1500ms))
            << R.X << "," << R.Y << ": without a move of the pointer";
    }
}

TEST_F(WindowSystem, AHintComesAgainWhenThePointerLeavesTheWindowAndComesBackOntoTheSameButton)
{
    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    X.MoveMouse(G.X + 553, G.Y + 60);
    X.MoveMouse(G.X + 553, G.Y + 78);
    ASSERT_TRUE(Eventually([&] { return !ShownHint().empty(); })) << "no hint";
    // Over the hint, still over the button: the button's hand.
    X.MoveMouse(G.X + 553, G.Y + 105);
    EXPECT_TRUE(Eventually([&] { return IsHand(X.CursorShown()); }, 1000ms)) << "the pointer on the hint is no hand";
    // Straight out of the window to the right, and back onto the same button.
    X.MoveMouse(G.X + 700, G.Y + 78);
    EXPECT_TRUE(Eventually([&] { return ShownHint().empty(); })) << "the hint stayed after the pointer left";
    X.MoveMouse(G.X + 553, G.Y + 78);
    EXPECT_TRUE(Eventually([&] { return !ShownHint().empty(); }, 2000ms)) << "coming back showed no hint";
    EXPECT_EQ(X.Screenshot().At(G.X + 533, G.Y + 75), RaisedEdge) << "no raised edge after coming back";
}

namespace {

// The window that has the X input focus (xdotool's id), and the one a
// window manager calls active.
std::string Focused(const Desktop& X) { return X.Xdotool("getwindowfocus -f"); }
std::string Active(const Desktop& X) { return X.Xdotool("getactivewindow"); }

std::string Trimmed(std::string Text)
{
    Text.erase(Text.find_last_not_of(" \n") + 1);
    return Text;
}

// A window manager by name, or none.
class AfterModalWindows : public WindowSystem, public testing::WithParamInterface<std::string> {};

} // namespace

TEST_P(AfterModalWindows, TheBookIsActiveAndHasTheKeyboardAgain)
{
    const bool WithWindowManager = GetParam() != "none";
    if (WithWindowManager) {
        ASSERT_TRUE(X.StartWindowManager(WindowManagerCommand(GetParam()))) << GetParam() << " did not start";
    }
    // The fourth topic's header cannot be read: choosing it shows the error box.
    {
        std::ofstream Broken(Folder / "Files" / "cats.jkb", std::ios::binary | std::ios::trunc);
        Broken << "Cats\r\n\r\nHEADER\r\nFIRST PAGE=1\r\nLAST PAGE=xx\r\n}\r\n";
    }
    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    const auto BookHasTheKeyboard = [&](const char* After) {
        EXPECT_TRUE(Eventually([&] { return Trimmed(Focused(X)) == Book; }))
            << "after " << After << " the focus is on " << Focused(X) << ", the book is " << Book;
        if (WithWindowManager) {
            EXPECT_TRUE(Eventually([&] { return Trimmed(Active(X)) == Book; }))
                << "after " << After << " the active window is " << Active(X);
        }
    };
    BookHasTheKeyboard("the start");

    X.Click(G.X + 550, G.Y + 90); // the contents
    ASSERT_FALSE(X.WaitForWindow(ContentsSize).empty());
    X.Key("alt+F4");
    ASSERT_TRUE(Eventually([&] { return X.FindWindow(ContentsSize).empty(); }));
    BookHasTheKeyboard("the contents dialog");

    X.Click(G.X + 580, G.Y + 375); // the help
    ASSERT_FALSE(X.WaitForWindow(HelpSize).empty());
    X.Key("alt+F4");
    ASSERT_TRUE(Eventually([&] { return X.FindWindow(HelpSize).empty(); }));
    BookHasTheKeyboard("the help window");

    X.Click(G.X + 605, G.Y + 145); // add topics: the file dialog
    const auto FileDialog = [&] { return X.Xdotool("search --onlyvisible --name 'Добавление тем анекдотов'"); };
    ASSERT_TRUE(Eventually([&] { return !FileDialog().empty(); }, 10000ms)) << "no file dialog";
    X.Key("Escape");
    ASSERT_TRUE(Eventually([&] { return FileDialog().empty(); })) << "Escape did not close the file dialog";
    BookHasTheKeyboard("the file dialog");

    X.Click(G.X + 550, G.Y + 90);
    const std::string Reopened = X.WaitForWindow(ContentsSize);
    ASSERT_FALSE(Reopened.empty());
    const Geometry D = X.GeometryOf(Reopened);
    X.Click(D.X + 60, D.Y + 33 + 13 * 3 + 6, 2); // the broken topic
    const auto ErrorBox = [&] { return X.Xdotool("search --onlyvisible --name '^\\*\\*\\* Vorvik \\*\\*\\*$'"); };
    ASSERT_TRUE(Eventually([&] {
        std::istringstream Ids(ErrorBox());
        int Count = 0;
        for (std::string Id; Ids >> Id;)
            ++Count;
        return Count == 2; // the book and the error box
    })) << "no error box";
    X.Key("Return");
    ASSERT_TRUE(Eventually([&] { return X.ProgramWindows().size() == 1; })) << "the error box stayed";
    BookHasTheKeyboard("the error box");
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, AfterModalWindows, testing::Values("openbox", "mutter", "kwin", "none"),
                         [](const testing::TestParamInfo<std::string>& Info) { return Info.param; });

namespace {

// A window manager, whether it minimises a modal dialog, and whether the
// window the dialog belongs to goes with it: openbox and KWin minimise both;
// mutter refuses.
struct Minimising {
    const char* Name;
    bool Minimises;
    bool BookGoesToo;
};

class MinimisedHelp : public WindowSystem, public testing::WithParamInterface<Minimising> {};

} // namespace

// The way back from a minimised dialog is what a user does: a click on the
// book where it is still on the screen, otherwise its activation, as a task
// bar or window switcher asks for it.
TEST_P(MinimisedHelp, ComesBackNormalAndActiveWithTheBookWhichTurnsAfterwards)
{
    ASSERT_TRUE(X.StartWindowManager(WindowManagerCommand(GetParam().Name))) << GetParam().Name << " did not start";
    const Geometry G = OpenTheBook();
    ASSERT_FALSE(Book.empty());
    X.Click(G.X + 580, G.Y + 375);
    const std::string Help = X.WaitForWindow(HelpSize);
    ASSERT_FALSE(Help.empty()) << "the help window did not appear";
    X.Xdotool("windowminimize " + Help);
    if (GetParam().Minimises) {
        ASSERT_TRUE(Eventually([&] { return X.FindWindow(HelpSize).empty(); })) << "the help window was not minimised";
    } else {
        std::this_thread::sleep_for(500ms);
        ASSERT_EQ(X.FindWindow(HelpSize), Help) << "the help window was minimised";
    }
    EXPECT_EQ(X.FindWindow(BookSize).empty(), GetParam().BookGoesToo)
        << "the book " << (GetParam().BookGoesToo ? "stayed" : "went") << " with the help window";

    if (X.FindWindow(BookSize) == Book)
        X.Click(G.X + 12, G.Y + 12); // the marble ground beside the book, clear of the help
    else
        X.Xdotool("windowactivate " + Book);
    EXPECT_TRUE(Eventually([&] { return X.FindWindow(HelpSize) == Help; })) << "the help window stayed minimised";
    EXPECT_TRUE(Eventually([&] { return Trimmed(Active(X)) == Help; })) << "the help window is not active";
    EXPECT_EQ(X.Property(Help, "_NET_WM_STATE").find("HIDDEN"), std::string::npos);

    X.Key("alt+F4");
    ASSERT_TRUE(Eventually([&] { return X.FindWindow(HelpSize).empty(); })) << "Alt+F4 did not close the help";
    EXPECT_EQ(X.FindWindow(BookSize), Book) << "the book is not on the screen";
    const auto Numbers = [&] { return X.Screenshot().Area(G.X + 444, G.Y + 335, 49, 22); };
    const auto Before = Numbers();
    X.Click(G.X + 490, G.Y + 25);
    EXPECT_TRUE(Eventually([&] { return Numbers() != Before; })) << "the book does not turn";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MinimisedHelp,
                         testing::Values(Minimising{"openbox", true, true}, Minimising{"mutter", false, false},
                                         Minimising{"kwin", true, true}),
                         [](const testing::TestParamInfo<Minimising>& Info) { return std::string(Info.param.Name); });

TEST_F(WindowSystem, AFramedWindowIsCentredByItsFrame)
{
    const std::string Help = HelpUnderOpenbox();
    ASSERT_FALSE(Help.empty());
    std::string Extents;
    ASSERT_TRUE(Eventually([&] { return !(Extents = X.Property(Help, "_NET_FRAME_EXTENTS")).empty(); }));
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    char Comma;
    std::istringstream(Extents) >> Left >> Comma >> Right >> Comma >> Top >> Comma >> Bottom;
    ASSERT_GT(Top, 0) << "openbox drew no title bar: " << Extents;
    const int FrameWidth = HelpSize.Width + Left + Right, FrameHeight = HelpSize.Height + Top + Bottom;
    // Where the window's client area is on the screen (xdotool counts a
    // reparented window's offset in its frame twice).
    const auto Frame = [&] {
        const std::string Info = CommandOutput("DISPLAY=" + X.Display + " xwininfo -id " + Help);
        const auto Value = [&](const std::string& Name) {
            const auto At = Info.find(Name);
            return At == std::string::npos ? -1 : std::atoi(Info.c_str() + At + Name.size());
        };
        return std::make_pair(Value("Absolute upper-left X:") - Left, Value("Absolute upper-left Y:") - Top);
    };
    EXPECT_TRUE(Eventually([&] { return Frame() == std::make_pair((1024 - FrameWidth) / 2, (768 - FrameHeight) / 2); }))
        << "the frame is at " << Frame().first << "," << Frame().second << ", " << FrameWidth << " x " << FrameHeight;
}
