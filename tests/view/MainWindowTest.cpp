#include "MainWindowFixture.h"

using namespace FormDriver;

namespace {

struct Point {
    int X, Y;
};

} // namespace

TEST_F(MainWindowTest, FirstShowingCentresTheBookOnTheDesktop)
{
    ShowBook();
    EXPECT_EQ(Form1->Left(), (Screen->DesktopWidth() - 640) / 2);
    EXPECT_EQ(Form1->Top(), (Screen->DesktopHeight() - 450) / 2);
    EXPECT_EQ(Form1->ClientWidth(), 640);
    EXPECT_EQ(Form1->ClientHeight(), 450);
}

TEST_F(MainWindowTest, PressesOnTheBookDoNotMoveTheWindow)
{
    ShowBook();
    // Page text, heading, page number, the empty book area, a page corner.
    const Point OnTheBook[] = {{100, 150}, {120, 25}, {60, 340}, {270, 380}, {15, 200}, {40, 20}};
    for (const Point P : OnTheBook) {
        const int Left = Form1->Left(), Top = Form1->Top();
        PressAt(Left + P.X, Top + P.Y);
        MoveAt(Left + P.X + 40, Top + P.Y + 30);
        ReleaseAt(Left + P.X + 40, Top + P.Y + 30);
        EXPECT_EQ(Form1->Left(), Left) << P.X << "," << P.Y;
        EXPECT_EQ(Form1->Top(), Top) << P.X << "," << P.Y;
    }
}

TEST_F(MainWindowTest, PressesOnTheMarbleDragTheWindow)
{
    ShowBook();
    // The margin right of the book, the strips around it, the greyed copy button.
    const Point OnTheMarble[] = {{600, 250}, {3, 200}, {300, 5}, {100, 430}, {600, 90}};
    for (const Point P : OnTheMarble) {
        const int Left = Form1->Left(), Top = Form1->Top();
        PressAt(Left + P.X, Top + P.Y);
        MoveAt(Left + P.X + 25, Top + P.Y - 15);
        ReleaseAt(Left + P.X + 25, Top + P.Y - 15);
        EXPECT_EQ(Form1->Left(), Left + 25) << P.X << "," << P.Y;
        EXPECT_EQ(Form1->Top(), Top - 15) << P.X << "," << P.Y;
    }
}

TEST_F(MainWindowTest, LeftDragFollowsThePointerOutsideTheWindowUntilTheRelease)
{
    ShowBook();
    const int Left = Form1->Left(), Top = Form1->Top();
    PressAt(Left + 600, Top + 250);
    MoveAt(Left + 600 + 900, Top + 250 + 700); // far beyond the window and the desktop
    EXPECT_EQ(Form1->Left(), Left + 900);
    EXPECT_EQ(Form1->Top(), Top + 700);
    MoveAt(Left + 600 - 1000, Top + 250 - 800);
    ReleaseAt(Left + 600 - 1000, Top + 250 - 800);
    EXPECT_EQ(Form1->Left(), Left - 1000);
    EXPECT_EQ(Form1->Top(), Top - 800);
    MoveAt(Left + 600 - 900, Top + 250 - 700);
    EXPECT_EQ(Form1->Left(), Left - 1000) << "the drag ended at the release";
}

TEST_F(MainWindowTest, RightDragEndsOnlyAtAReleaseOverTheMargin)
{
    ShowBook();
    const int Left = Form1->Left(), Top = Form1->Top();
    PressAt(Left + 600, Top + 250, mbRight);
    MoveAt(Left + 610, Top + 260);
    EXPECT_EQ(Form1->Left(), Left + 10);
    // Over a page the margin gets nothing; a release there does not end the drag.
    MoveAt(Form1->Left() + 100, Form1->Top() + 150);
    ReleaseAt(Form1->Left() + 100, Form1->Top() + 150, mbRight);
    EXPECT_EQ(Form1->Left(), Left + 10);
    // Back over the margin the window follows again...
    const int Before = Form1->Left();
    MoveAt(Form1->Left() + 610, Form1->Top() + 250);
    EXPECT_EQ(Form1->Left(), Before + 10);
    // ...until a release over the margin.
    ReleaseAt(Form1->Left() + 600, Form1->Top() + 250, mbRight);
    const int After = Form1->Left();
    MoveAt(Form1->Left() + 620, Form1->Top() + 250);
    EXPECT_EQ(Form1->Left(), After);
}

TEST_F(MainWindowTest, DoubleClickTurnsOnePairOnACornerAndClicksAButtonTwice)
{
    ShowBook();
    int CornerClicks = 0, ButtonClicks = 0;
    Form1->Image3->OnClick = [&](TObject*) { ++CornerClicks; };
    Form1->SpeedButton1->OnClick = [&](TObject*) { ++ButtonClicks; };
    DoubleClick(*Form1, 490, 25);
    DoubleClick(*Form1, 550, 40);
    EXPECT_EQ(CornerClicks, 1);
    EXPECT_EQ(ButtonClicks, 2);

    // Pressing, moving out and releasing outside clicks nothing.
    Press(*Form1, 550, 40);
    MoveTo(*Form1, 300, 200);
    Release(*Form1, 300, 200);
    EXPECT_EQ(ButtonClicks, 2);
}

TEST_F(MainWindowTest, PointerShowsTheHandOverEnabledControlsOnly)
{
    ShowBook();
    const std::pair<Point, TCursorKind> Cases[] = {
        {{550, 40}, TCursorKind::Hand},   // first page
        {{600, 90}, TCursorKind::Arrow},  // the greyed copy button
        {{310, 410}, TCursorKind::Hand},  // the cross
        {{40, 20}, TCursorKind::Hand},    // left corner
        {{100, 150}, TCursorKind::Arrow}, // a page
        {{600, 250}, TCursorKind::Arrow}, // marble
    };
    for (const auto& [P, Expected] : Cases) {
        MoveTo(*Form1, P.X, P.Y);
        EXPECT_EQ(CursorShown(*Form1), Expected) << P.X << "," << P.Y;
    }
}

TEST_F(MainWindowTest, HintsShowAfterAPauseAndGoAway)
{
    ShowBook();
    MoveTo(*Form1, 600, 90); // the disabled copy button shows its hint too
    ProcessEvents(350);
    EXPECT_FALSE(HintShowing()) << "not before 500 ms";
    ProcessEvents(300);
    ASSERT_TRUE(HintShowing());
    EXPECT_EQ(HintText(), "Копировать книгу в буфер обмена");
    // Straight on to the next control: its hint comes at once.
    MoveTo(*Form1, 550, 90);
    EXPECT_EQ(HintText(), "Оглавление");
    ProcessEvents(2700);
    EXPECT_FALSE(HintShowing()) << "gone 2500 ms after showing";

    MoveTo(*Form1, 310, 410);
    ProcessEvents(600);
    EXPECT_EQ(HintText(), "Выход из программы");
    Press(*Form1, 310, 410, mbRight);
    EXPECT_FALSE(HintShowing()) << "a press hides it";
    Release(*Form1, 310, 410, mbRight);
}

TEST_F(MainWindowTest, MaximizedBookStretchesWhileControlsStayPut)
{
    ShowBook();
    Form1->SetClientSize(1000, 700);
    ProcessEvents();
    EXPECT_EQ(Form1->Image1->Bounds().Width, 1000);
    EXPECT_EQ(Form1->Image1->Bounds().Height, 700);
    EXPECT_EQ(Form1->SpeedButton7->Bounds().Left, 587);
    EXPECT_EQ(Form1->LeftPage->Bounds().Top, 48);
}
