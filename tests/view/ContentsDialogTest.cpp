#include "MainWindowFixture.h"

using namespace FormDriver;

class ContentsDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const char* Title : {"Cats", "Dogs", "<b>Birds</b>"})
            Form2->ListBox1->Items().Add(Title);
    }
};

TEST_F(ContentsDialogTest, DoubleClickOnARowClosesWithThatRowSelected)
{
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

TEST_F(ContentsDialogTest, SystemCloseKeyClosesWithNoRowSelectedAndArrowsSelect)
{
    WhenModal([] { Key(*Form2, TKey::AltF4); });
    Form2->ShowModal();
    EXPECT_FALSE(Form2->Visible());
    for (int Row = 0; Row < 3; ++Row)
        EXPECT_FALSE(Form2->ListBox1->Selected(Row));

    int SelectedByKeys = -1;
    WhenModal([&] {
        ClickRow(*Form2, 0);
        Key(*Form2, TKey::Down);
        SelectedByKeys = SelectedRow(*Form2);
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
    EXPECT_EQ(SelectedByKeys, 1);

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
        Press(*Form2, 100, 10);
        MoveTo(*Form2, 100 + 300, 10 + 200); // running ahead of the window
        Release(*Form2, 100, 10); // the pointer is over the same point of the header
        Key(*Form2, TKey::AltF4);
    });
    Form2->ShowModal();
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
    EXPECT_THROW(Form2->ListBox1->Items().Get(3), EListError);
    EXPECT_THROW(Form2->ListBox1->Items().Get(-1), EListError);
}
