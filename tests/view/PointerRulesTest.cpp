// The window framework's rules for the pointer on the book window: which
// buttons count, what a held left button hides from the other controls, the
// cursor around modal windows, and where hints go.

#include "extras/HelpForm.h"
#include "MainWindowFixture.h"

using namespace FormDriver;

namespace {

struct Point {
    int X, Y;
};

} // namespace

class PointerRulesTest : public MainWindowTest {};

TEST_F(PointerRulesTest, SideButtonsDoNothingAnywhere)
{
    ShowBook();
    int Clicks = 0;
    for (TControl* Control : {static_cast<TControl*>(Form1->Image2), static_cast<TControl*>(Form1->Image3),
                              static_cast<TControl*>(Form1->SpeedButton1)})
        Control->OnClick = [&](TObject*) { ++Clicks; };
    // The cross, the right page's corner, a flat button, the marble.
    const Point Targets[] = {{314, 411}, {490, 25}, {550, 40}, {600, 250}};
    for (const TButton Side : {TButton::Back, TButton::Forward}) {
        for (const Point P : Targets) {
            const int Left = Form1->Left(), Top = Form1->Top();
            Click(*Form1, P.X, P.Y, Side);
            DoubleClick(*Form1, P.X, P.Y, Side);
            Press(*Form1, P.X, P.Y, Side);
            MoveTo(*Form1, P.X + 30, P.Y + 20);
            Release(*Form1, P.X + 30, P.Y + 20, Side);
            MoveTo(*Form1, P.X + 40, P.Y + 30);
            EXPECT_EQ(Clicks, 0) << P.X << "," << P.Y;
            EXPECT_EQ(Form1->Left(), Left) << "no drag from " << P.X << "," << P.Y;
            EXPECT_EQ(Form1->Top(), Top) << "no drag from " << P.X << "," << P.Y;
        }
    }
    // The same places do act on the left button.
    for (const Point P : {Targets[0], Targets[1], Targets[2]})
        Click(*Form1, P.X, P.Y);
    EXPECT_EQ(Clicks, 3);
}

TEST_F(PointerRulesTest, WhileTheLeftButtonIsHeldOnlyTheCapturingControlSeesThePointer)
{
    ShowBook();
    int Clicks = 0;
    Form1->SpeedButton1->OnClick = [&](TObject*) { ++Clicks; };
    Form1->SpeedButton2->OnClick = [&](TObject*) { ++Clicks; };
    const TImageData Before = Render(*Form1);
    const auto Second = [](const TImageData& Image) { return Image.Area(587, 24, 40, 40); };

    MoveTo(*Form1, 550, 40);
    Press(*Form1, 550, 40);   // on the first button
    MoveTo(*Form1, 100, 150); // over a page, the button held
    EXPECT_EQ(CursorShown(*Form1), TCursorKind::Hand) << "the capturing button's cursor stays";
    MoveTo(*Form1, 605, 40); // on to the second button
    ProcessEvents(700);
    EXPECT_FALSE(HintShowing());
    EXPECT_EQ(Second(Render(*Form1)), Second(Before)) << "no raised edge on the button crossed";

    Release(*Form1, 605, 40);
    EXPECT_EQ(Clicks, 0);
    EXPECT_NE(Second(Render(*Form1)), Second(Before)) << "the button under the pointer is raised at the release";
    MoveTo(*Form1, 100, 150);
    Press(*Form1, 100, 150);
    MoveTo(*Form1, 550, 40);
    EXPECT_EQ(CursorShown(*Form1), TCursorKind::Arrow) << "a page's arrow stays while its press is held";
    Release(*Form1, 550, 40);
    EXPECT_EQ(CursorShown(*Form1), TCursorKind::Hand) << "the button's hand at the release";
}

TEST_F(PointerRulesTest, TheBlockedBookShowsTheArrowAndAfterwardsWhatIsUnderThePointer)
{
    ShowBook();
    const Point HelpButton{580, 375}, LastPageButton{605, 40}, Marble{600, 250};
    const std::pair<Point, TCursorKind> Afterwards[] = {{LastPageButton, TCursorKind::Hand},
                                                        {Marble, TCursorKind::Arrow}};
    for (const auto& [Where, Expected] : Afterwards) {
        PointerTo(*Form1, HelpButton.X, HelpButton.Y);
        ASSERT_EQ(CursorShown(*Form1), TCursorKind::Hand);
        TCursorKind WhileModal = TCursorKind::Other, AfterMoveWhileModal = TCursorKind::Other;
        WhenModal([&, Where = Where] {
            WhileModal = CursorShown(*Form1);
            PointerTo(*Form1, Where.X, Where.Y); // the blocked book does not hear of it
            AfterMoveWhileModal = CursorShown(*Form1);
            Key(*Form3, TKey::AltF4);
        });
        Click(*Form1, HelpButton.X, HelpButton.Y);
        EXPECT_FALSE(Form3->Visible());
        EXPECT_EQ(WhileModal, TCursorKind::Arrow);
        EXPECT_EQ(AfterMoveWhileModal, TCursorKind::Arrow);
        EXPECT_EQ(CursorShown(*Form1), Expected) << "at once, without a move";
    }
}

TEST_F(PointerRulesTest, HintsStayOnTheScreenNearEachEdge)
{
    ShowBook();
    const TRect Area = AvailableScreenArea();
    struct Case {
        const char* Edge;
        Point Control;  // client point over a control with a hint
        Point OnScreen; // where that point is put on the screen
        bool Above;     // no room below the pointer
    };
    const int Right = Area.Left + Area.Width, Bottom = Area.Top + Area.Height;
    // A different control each time: after the first hint, the next one
    // comes at once.
    const Case Cases[] = {
        {"left", {540, 40}, {Area.Left + 2, Area.Top + 200}, false},  // first page
        {"top", {600, 26}, {Area.Left + 300, Area.Top + 2}, false},   // last page
        {"right", {620, 140}, {Right - 3, Area.Top + 200}, false},    // more topics
        {"bottom", {314, 420}, {Area.Left + 300, Bottom - 3}, true},  // the cross
        {"bottom right", {620, 410}, {Right - 3, Bottom - 3}, true},  // help
        {"top left", {33, 15}, {Area.Left + 1, Area.Top + 1}, false}, // left corner
    };
    for (const Case& C : Cases) {
        Form1->SetLeft(C.OnScreen.X - C.Control.X);
        Form1->SetTop(C.OnScreen.Y - C.Control.Y);
        MoveTo(*Form1, C.Control.X, C.Control.Y);
        if (!HintShowing())
            ProcessEvents(650);
        ASSERT_TRUE(HintShowing()) << C.Edge;
        const TRect Hint = HintBounds();
        EXPECT_GT(Hint.Width, 20) << C.Edge;
        EXPECT_GE(Hint.Left, Area.Left) << C.Edge;
        EXPECT_GE(Hint.Top, Area.Top) << C.Edge;
        EXPECT_LE(Hint.Left + Hint.Width, Right) << C.Edge;
        EXPECT_LE(Hint.Top + Hint.Height, Bottom) << C.Edge;
        if (C.Above)
            EXPECT_LT(Hint.Top + Hint.Height, C.OnScreen.Y) << C.Edge << ": above the pointer";
        else
            EXPECT_GT(Hint.Top, C.OnScreen.Y) << C.Edge << ": below the pointer";
    }
}
