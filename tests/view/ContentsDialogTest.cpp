/*
 * Plays a user's mouse and keys on the modal contents dialog and checks which row ends up chosen,
 * whether the dialog closed and where its window stands. The steps are queued first and run inside
 * the call that shows the dialog, which returns only when they have closed it by Alt+F4 or a
 * double click. What they see is stored in locals captured by reference and compared after that
 * call. The dialog and its list are shared globals, so position and choice can carry over from one
 * showing to the next within a test.
 */
#include "MainWindowFixture.h"

using namespace FormDriver;

class ContentsDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base goes first, so the three rows, numbered 0 to 2, are added to what it has
        // prepared.
        MainWindowTest::SetUp();
        for (const char* Title : {"Cats", "Dogs", "<b>Birds</b>"})
            Form2->ListBox1->Items().Add(Title);
    }
};

TEST_F(ContentsDialogTest, DoubleClickOnARowClosesWithThatRowSelected)
{
    // Noted between the keys and the double click, because after the dialog returns it is closed
    // in either case.
    bool StillOpenAfterKeys = false;
    WhenModal([&] {
        Key(*Form2, TKey::Escape);
        Key(*Form2, TKey::Enter);
        StillOpenAfterKeys = Form2->Visible() && ActiveModalForm() == Form2;
        DoubleClickRow(*Form2, 2);
    });
    Form2->ShowModal();
    EXPECT_TRUE(StillOpenAfterKeys);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form2->ListBox1->Selected(2));
    EXPECT_FALSE(Form2->ListBox1->Selected(0));
    EXPECT_EQ(Form2->ListBox1->Items().Get(2), "<b>Birds</b>");
}

// The hand is given to the list as the program starts, and its picture read
// only once the events run: by the time the dialog is up, the rows show it.
TEST_F(ContentsDialogTest, RowsShowTheHandOnceTheDialogIsUp)
{
    // Starts as a value that cannot satisfy the check, so steps that never ran would fail the
    // test.
    TCursorKind OverRows = TCursorKind::Other;
    WhenModal([&] {
        OverRows = ListCursorShown(*Form2);
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
    EXPECT_EQ(OverRows, TCursorKind::Hand);
}

TEST_F(ContentsDialogTest, SystemCloseKeyClosesWithNoRowSelectedAndArrowsSelect)
{
    WhenModal([] { Key(*Form2, TKey::AltF4); });
    Form2->ShowModal();
    EXPECT_FALSE(Form2->Visible());
    for (int Row = 0; Row < 3; ++Row)
        EXPECT_FALSE(Form2->ListBox1->Selected(Row));

    // -1 is also what the driver reports when no row is chosen. Here the click takes row 0 and one
    // arrow press moves on to row 1.
    int SelectedByKeys = -1;
    WhenModal([&] {
        ClickRow(*Form2, 0);
        Key(*Form2, TKey::Down);
        SelectedByKeys = SelectedRow(*Form2);
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
    EXPECT_EQ(SelectedByKeys, 1);

    // Emptying the list drops the choice, and a row added later does not inherit it.
    Form2->ListBox1->Items().Clear();
    Form2->ListBox1->Items().Add("Again");
    EXPECT_EQ(SelectedRow(*Form2), -1);
}

TEST_F(ContentsDialogTest, HeaderDragsTheWindowAndItReopensWhereItWasLeft)
{
    int CentredLeft = 0, CentredTop = 0;
    int ListPressLeft = 0;
    WhenModal([&] {
        CentredLeft = Form2->Left();
        CentredTop = Form2->Top();
        // A press on the list does not move the window.
        ClickRow(*Form2, 0);
        ListPressLeft = Form2->Left();
        // Points are relative to the window. The pointer goes from 100,10 to 400,210; once the
        // window has followed by 300,200, the same spot on the screen is 100,10 again, which is
        // where the button is released.
        Press(*Form2, 100, 10);
        MoveTo(*Form2, 100 + 300, 10 + 200); // running ahead of the window
        Release(*Form2, 100, 10);            // the pointer is over the same point of the header
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
    // The dialog measures 266 by 274. On a desktop 1280 wide, for example, its left edge would be
    // at (1280 - 266) / 2 = 507.
    EXPECT_EQ(CentredLeft, (Screen->DesktopWidth() - 266) / 2);
    EXPECT_EQ(CentredTop, (Screen->DesktopHeight() - 274) / 2);
    EXPECT_EQ(ListPressLeft, CentredLeft);
    EXPECT_EQ(Form2->Left(), CentredLeft + 300);
    EXPECT_EQ(Form2->Top(), CentredTop + 200);

    int ReopenedLeft = 0;
    WhenModal([&] {
        ReopenedLeft = Form2->Left();
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
    EXPECT_EQ(ReopenedLeft, CentredLeft + 300);
}

TEST_F(ContentsDialogTest, AskingForARowTheListLacksRaisesTheListError)
{
    // Rows 0 to 2 exist, so 3 and -1 are the nearest indexes outside on either side.
    EXPECT_THROW(Form2->ListBox1->Items().Get(3), EListError);
    EXPECT_THROW(Form2->ListBox1->Items().Get(-1), EListError);
}

TEST_F(ContentsDialogTest, ArrowsStillMoveTheSelectionAfterTheHeaderIsPressedOrDragged)
{
    int AfterHeaderClick = -1, AfterHeaderDrag = -1;
    bool ListKeptTheFocus = false;
    int DraggedBy = 0;
    WhenModal([&] {
        ClickRow(*Form2, 0);
        // A press on the header must not take the keyboard from the list: the arrow after this
        // click goes from row 0 to 1, and the one after the drag from 1 to 2.
        Click(*Form2, 100, 10);
        Key(*Form2, TKey::Down);
        AfterHeaderClick = SelectedRow(*Form2);
        const int Left = Form2->Left();
        Press(*Form2, 100, 10);
        MoveTo(*Form2, 100 + 40, 10 + 25);
        Release(*Form2, 100, 10);
        DraggedBy = Form2->Left() - Left;
        ListKeptTheFocus = ListHasFocus(*Form2);
        Key(*Form2, TKey::Down);
        AfterHeaderDrag = SelectedRow(*Form2);
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
    EXPECT_EQ(AfterHeaderClick, 1);
    EXPECT_EQ(DraggedBy, 40);
    EXPECT_TRUE(ListKeptTheFocus);
    EXPECT_EQ(AfterHeaderDrag, 2);
    EXPECT_FALSE(Form2->Visible()) << "Alt+F4 still closes the dialog";
}

TEST_F(ContentsDialogTest, OnlyTheLeftButtonPicksAndNothingTheUserDoesEmptiesTheChoice)
{
    // Selected and Closes are the state expected after the action. As row 1 is chosen beforehand,
    // a Selected of 1 means that the action left the choice alone, or hit the chosen row itself.
    struct Case {
        const char* What;
        TButton Button;
        bool Ctrl;
        int Row; // 3: the blank area below the three rows
        bool Double;
        int Selected;
        bool Closes;
    };
    // Each case starts with the second row chosen by a left click.
    const Case Cases[] = {
        {"left click on a row", TButton::Left, false, 2, false, 2, false},
        {"left click below the rows", TButton::Left, false, 3, false, 1, false},
        {"Ctrl+click on the chosen row", TButton::Left, true, 1, false, 1, false},
        {"Ctrl+click on another row", TButton::Left, true, 0, false, 0, false},
        {"right click on a row", TButton::Right, false, 2, false, 1, false},
        {"middle click on a row", TButton::Middle, false, 0, false, 1, false},
        {"side button on a row", TButton::Back, false, 2, false, 1, false},
        {"left double click on a row", TButton::Left, false, 2, true, 2, true},
        {"left double click below the rows", TButton::Left, false, 3, true, 1, true},
        {"Ctrl+double click on the chosen row", TButton::Left, true, 1, true, 1, true},
        {"right double click on a row", TButton::Right, false, 2, true, 1, false},
        {"middle double click on a row", TButton::Middle, false, 2, true, 1, false},
        {"side button double click", TButton::Forward, false, 0, true, 1, false},
    };
    for (const Case& C : Cases) {
        int Selected = -1;
        bool Closed = false;
        WhenModal([&] {
            // Sets the starting choice anew, since the previous case may have left another row
            // chosen.
            ClickRow(*Form2, 1);
            if (C.Double)
                DoubleClickRow(*Form2, C.Row, C.Button, C.Ctrl);
            else
                ClickRow(*Form2, C.Row, C.Button, C.Ctrl);
            ProcessEvents();
            Selected = SelectedRow(*Form2);
            Closed = !Form2->Visible();
            // An accepted double click has already closed the dialog; otherwise it must be closed
            // here, or the showing call would not return.
            if (!Closed)
                Key(*Form2, TKey::AltF4);
        });
        Form2->ShowModal();
        EXPECT_EQ(Selected, C.Selected) << C.What;
        EXPECT_EQ(Closed, C.Closes) << C.What;
    }
}
