/*
 * Reads the book window, the contents dialog and the help window the way a screen reader would,
 * and compares what it finds with what is drawn and what a click does. Most tests open a small
 * topic, take nodes by value from the driver, press controls by their spoken name and look at the
 * page state afterwards. Announcements are caught by bracketing an action between starting and
 * stopping the recording. Steps for a modal window are handed over before the call that shows it,
 * and they must close the window for that call to return. The three forms are globals that every
 * step shares.
 */
#include "BookFixture.h"
#include "extras/HelpForm.h"
#include "forms/WebBrowser.h"
#include "tests/drivers/AccessibilityDriver.h"
#include "view/TwoPageView.h"

#include <algorithm>

using namespace AccessibilityDriver;

namespace {

// A topic of four pages: the first pair with a heading of its own on the
// right, "&" in the text, and the second pair in code page 1251.
const std::string Topic = CrLfLines({"",
                                     "",
                                     "HEADER",
                                     "LAST PAGE=4",
                                     "}",
                                     "PAGE 1",
                                     "{",
                                     "Tom && Jerry",
                                     "&Cats",
                                     "}",
                                     "PAGE 2",
                                     "{",
                                     "#caption Mice",
                                     "two",
                                     "}",
                                     "PAGE 3",
                                     "{",
                                     "\xCA\xEE\xF2 \xC2\xE0\xF1\xFC\xEA\xE0",
                                     "}",
                                     "PAGE 4",
                                     "{",
                                     "four",
                                     "}"});

// One row of the expected tree. Presses stands for two things at once: the control offers the
// single action "Press", and its description repeats its name. Without it both the actions and the
// description must be empty.
struct Expected {
    const char* Role;
    const char* Name;
    int Left, Top, Width, Height;
    bool Enabled;
    bool Presses;
};

// Returns the first node of that name, or null when there is none. The pointer leads into the
// caller's vector, so it is good only as long as that vector lives and is not changed.
const TNode* Named(const std::vector<TNode>& Nodes, const std::string& Name)
{
    const auto Found = std::find_if(Nodes.begin(), Nodes.end(), [&](const TNode& N) { return N.Name == Name; });
    return Found == Nodes.end() ? nullptr : &*Found;
}

} // namespace

class AccessibilityTest : public BookTest {
protected:
    // Leaves the book shown at pages 1 and 2 of 4 with its pending events handled, so that a
    // recording started afterwards does not pick up what the opening itself caused.
    void OpenTopic()
    {
        WriteTopic("t.jkb", Topic);
        Open({"Tales"}, 0, "t.jkb", 1, 4);
        ShowBook();
        ShowPages();
        FormDriver::ProcessEvents();
    }
};

TEST_F(AccessibilityTest, TheBookIsEveryControlInCreationOrderWithItsRoleNameAndBounds)
{
    OpenTopic();
    const TNode Book = Window(*Form1);
    EXPECT_EQ(Book.Role, "window");
    EXPECT_EQ(Book.Name, "*** Vorvik ***");
    EXPECT_TRUE(Book.Showing);
    EXPECT_EQ(Book.Width, 640);
    EXPECT_EQ(Book.Height, 450);

    // The order is part of the check, and other tests rely on it by index: 2 and 3 are the
    // headings, 4 and 5 the page numbers, 12 the copy button, 14 the right page's text and 15 the
    // left page's. The left heading is the topic's title because page 1 has no caption of its own,
    // while page 2 brings "Mice".
    const Expected Controls[] = {
        {"graphic", "", 0, 0, 640, 450, true, false},
        {"graphic", "", 8, 13, 517, 388, true, false},
        {"static text", " Tales ", 56, 19, 185, 22, true, false},
        {"static text", " Mice ", 288, 19, 185, 22, true, false},
        {"static text", "1", 39, 335, 49, 22, true, false},
        {"static text", "2", 444, 335, 49, 22, true, false},
        {"push button", "К первой странице", 533, 24, 40, 40, true, true},
        {"push button", "К последней странице", 587, 24, 40, 40, true, true},
        {"push button", "Выход из программы", 304, 400, 21, 24, true, true},
        {"push button", "На страницу вперед", 479, 13, 23, 30, true, true},
        {"push button", "На страницу назад", 31, 13, 23, 30, true, true},
        {"push button", "Оглавление", 533, 75, 40, 40, true, true},
        {"push button", "Копировать книгу в буфер обмена", 587, 75, 40, 40, false, true},
        {"push button", "Вызов справки", 533, 335, 94, 81, true, true},
        {"static text", "two\n", 284, 48, 201, 288, true, false},
        {"static text", "Tom & Jerry\nCats\n", 48, 48, 201, 288, true, false},
        {"push button", "Открыть домашнюю страницу", 533, 125, 40, 40, true, true},
        {"push button", "Добавить еще темы", 587, 125, 40, 40, true, true},
    };
    // The namespace must be spelled out: the variable hides the function of the same name from its
    // own initializer onwards.
    const std::vector<TNode> Children = AccessibilityDriver::Children(*Form1);
    // Then the place: the headings and numbers as one text, taking no room.
    ASSERT_EQ(Children.size(), std::size(Controls) + 1);
    const TNode& Place = Children.back();
    EXPECT_EQ(Place.Role, "static text");
    EXPECT_EQ(Place.Name, "Tales 1 Mice 2");
    // The product is zero as soon as either side is, so the test does not fix which of them is
    // empty.
    EXPECT_EQ(Place.Width * Place.Height, 0);
    EXPECT_TRUE(Place.Showing);
    EXPECT_TRUE(Place.Actions.empty());
    for (size_t I = 0; I < std::size(Controls); ++I) {
        const TNode& Got = Children[I];
        const Expected& Want = Controls[I];
        // The index is needed beside the name because both graphics have an empty one.
        SCOPED_TRACE("child " + std::to_string(I) + " " + Want.Name);
        EXPECT_EQ(Got.Role, Want.Role);
        EXPECT_EQ(Got.Name, Want.Name);
        EXPECT_EQ(std::vector<int>({Got.Left, Got.Top, Got.Width, Got.Height}),
                  std::vector<int>({Want.Left, Want.Top, Want.Width, Want.Height}));
        EXPECT_EQ(Got.Enabled, Want.Enabled);
        EXPECT_TRUE(Got.Showing);
        EXPECT_EQ(Got.ChildCount, 0);
        EXPECT_EQ(Got.Actions, Want.Presses ? std::vector<std::string>{"Press"} : std::vector<std::string>{});
        // A hint is its control's description, as a tooltip is.
        EXPECT_EQ(Got.Description, Want.Presses ? Want.Name : "");
        // Labels give their words through the text interface too.
        EXPECT_EQ(Got.HasText, std::string(Want.Role) == "static text");
        if (Got.HasText) {
            EXPECT_EQ(Got.Text, Got.Name);
        }
    }
}

TEST_F(AccessibilityTest, ThePointsOfTheBookAreFoundAsTheyAreDrawn)
{
    OpenTopic();
    // The points lie on overlapping controls, so the frontmost must win. The first, 490,25, is
    // inside the forward corner (479 to 502 across, 13 to 43 down) but also inside both graphics.
    // The last, 600,250, is right of the book picture, which ends at 525, and misses every button,
    // so only the window-wide graphic is left.
    struct PointCase {
        int X, Y;
        const char* Name;
        const char* Role;
    } Cases[] = {
        {490, 25, "На страницу вперед", "push button"},
        {600, 90, "Копировать книгу в буфер обмена", "push button"}, // disabled, yet there to be read
        {100, 60, "Tom & Jerry\nCats\n", "static text"},
        {600, 250, "", "graphic"}, // the marble
    };
    for (const PointCase& C : Cases) {
        TNode Found;
        // Stops here on a miss, since the node would then hold nothing worth comparing.
        ASSERT_TRUE(ChildAt(*Form1, C.X, C.Y, Found)) << C.X << "," << C.Y;
        EXPECT_EQ(Found.Name, C.Name);
        EXPECT_EQ(Found.Role, C.Role);
    }
}

TEST_F(AccessibilityTest, LabelsReadAsTheyAreDrawn)
{
    ShowBook();
    // Captions are std::string so that one can carry a zero byte: the explicit length 12 counts
    // "shown", the zero and "hidden" (5 + 1 + 6), where a plain literal would end after 5. The
    // other rows cover a single "&" that vanishes, a doubled one that leaves one, every style of
    // line end becoming "\n", and markup that stays literal.
    struct TextCase {
        std::string Caption;
        std::string Read;
    } Cases[] = {
        {"&File", "File"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"end&", "end"},
        {std::string("shown\0hidden", 12), "shown"},
        {"\xCA\xEE\xF2", "Кот"}, // code page 1251
        {"Кот", "Кот"},          // UTF-8 as it is
        {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree\nfour"},
        {"<b>bold</b>", "<b>bold</b>"},
    };
    for (const TextCase& C : Cases) {
        Form1->LeftPage->SetCaption(C.Caption);
        // Index 15 is the left page's text. The node is a copy, so it has to be fetched again
        // after each new caption.
        const TNode Page = Children(*Form1)[15];
        EXPECT_EQ(Page.Name, C.Read) << C.Caption;
        EXPECT_EQ(Page.Text, C.Read) << C.Caption;
    }
}

TEST_F(AccessibilityTest, PressingTheForwardCornerTurnsThePageAndTellsTheNewTexts)
{
    OpenTopic();
    StartRecording();
    ASSERT_TRUE(DoAction(*Form1, "На страницу вперед"));
    const std::vector<std::string> Told = StopRecording();
    // A turn moves by a pair, from 1 to 3; the current page is the left one of the two.
    EXPECT_EQ(CurrentPage, 3);
    const std::vector<TNode> Children = AccessibilityDriver::Children(*Form1);
    EXPECT_EQ(Children[2].Name, " Tales ");
    EXPECT_EQ(Children[3].Name, " Tales ");
    EXPECT_EQ(Children[4].Name, "3");
    EXPECT_EQ(Children[5].Name, "4");
    EXPECT_EQ(Children[14].Text, "four\n");
    EXPECT_EQ(Children[15].Text, "Кот Васька\n");
    // Each changed caption is told once, from what it read before the turn to
    // what it reads after, although the page was filled line by line; the
    // unchanged left heading is not told.
    std::vector<std::string> Sorted = Told;
    // Sorting leaves the order among the changes free; only the last place of the focus line is
    // checked, separately. Five labels change here (right heading, two numbers, two page texts),
    // each giving one name line and one text line, which with the focus line makes 11.
    std::sort(Sorted.begin(), Sorted.end());
    EXPECT_EQ(Sorted, (std::vector<std::string>{
                          "focus Tales 3 4", "name-changed  Tales ", "name-changed 3", "name-changed 4",
                          "name-changed four\n", "name-changed Кот Васька\n", "text-changed  Mice  ->  Tales ",
                          "text-changed 1 -> 3", "text-changed 2 -> 4",
                          "text-changed Tom & Jerry\nCats\n -> Кот Васька\n", "text-changed two\n -> four\n"}));
    // The reader is sent to the new place after it has heard the changes.
    EXPECT_EQ(Told.back(), "focus Tales 3 4");

    // Forward on the last pair fills the book again with the same texts:
    // nothing changed to tell, but the reader hears where it stands.
    StartRecording();
    ASSERT_TRUE(DoAction(*Form1, "На страницу вперед"));
    EXPECT_EQ(StopRecording(), std::vector<std::string>{"focus Tales 3 4"});
    EXPECT_EQ(CurrentPage, 3);
}

TEST_F(AccessibilityTest, APressReachesOnlyWhatAClickCouldReach)
{
    OpenTopic();
    int CopyClicks = 0;
    // Replaces the button's own handler, so that a click would be counted and nothing copied.
    Form1->SpeedButton4->OnClick = [&](TObject*) { ++CopyClicks; };
    const TNode Copy = Children(*Form1)[12];
    EXPECT_FALSE(Copy.Enabled);
    // The driver answers true even though the button is disabled and its handler does not run, so
    // the result alone does not prove a click. The counter does.
    ASSERT_TRUE(DoAction(*Form1, "Копировать книгу в буфер обмена"));
    EXPECT_EQ(CopyClicks, 0);

    // The last page button works; while the help window is up the book is
    // blocked and a press on it does nothing.
    int32_t PageWhileHelpUp = 0;
    // Has to be set up before the help button is pressed, because the help window comes and goes
    // within that press. The page variable starts at 0, which no outcome gives, so steps that
    // never ran would be noticed.
    FormDriver::WhenModal([&] {
        DoAction(*Form1, "К последней странице");
        PageWhileHelpUp = CurrentPage;
        FormDriver::Key(*Form3, FormDriver::TKey::AltF4);
    });
    ASSERT_TRUE(DoAction(*Form1, "Вызов справки"));
    EXPECT_EQ(PageWhileHelpUp, 1);
    EXPECT_FALSE(Form3->Visible());
    // Gives a press that was merely postponed the chance to arrive; the page must still be 1
    // afterwards.
    FormDriver::ProcessEvents();
    EXPECT_EQ(CurrentPage, 1) << "a press made while blocked came later";
    // The same button now works, which shows that the earlier press failed because of the block.
    // It leads to page 3, the left page of the last pair.
    ASSERT_TRUE(DoAction(*Form1, "К последней странице"));
    EXPECT_EQ(CurrentPage, 3);
}

TEST_F(AccessibilityTest, AFailingPressIsShownInTheErrorBox)
{
    OpenTopic();
    // With no titles left, the turn fails when it asks the list for row 0, which is the index the
    // error text gives.
    Form2->ListBox1->Items().Clear();
    FormDriver::TBoxSeen Seen;
    // Must come before the press, as the box appears while the press is still being handled.
    FormDriver::CloseNextMessageBox(Seen);
    ASSERT_TRUE(DoAction(*Form1, "На страницу вперед"));
    EXPECT_EQ(Seen.Text, "List index out of bounds (0)");
    EXPECT_EQ(Seen.Title, "*** Vorvik ***");
    EXPECT_EQ(CurrentPage, 3); // changed before the failure, as a click does
    // The number label still reads 1 although the current page is already 3: the failure struck
    // before the labels were filled anew.
    EXPECT_EQ(Children(*Form1)[4].Name, "1");
}

TEST_F(AccessibilityTest, TheContentsListIsNamedByItsHeadingAndHiddenRowsAreNotShowing)
{
    for (const char* Title : {"Cats", "\xD1\xEE\xE1\xE0\xEA\xE8", "<b>Birds</b>"})
        Form2->ListBox1->Items().Add(Title);
    const TNode Dialog = Window(*Form2);
    EXPECT_EQ(Dialog.Name, "*** Vorvik ***");
    // A window that is not up still has its node and children; only the showing state tells the
    // difference. The same goes for the rows, checked both before and after the dialog is shown.
    EXPECT_FALSE(Dialog.Showing);
    const std::vector<TNode> Children = AccessibilityDriver::Children(*Form2);
    ASSERT_EQ(Children.size(), 2u);
    EXPECT_EQ(Children[0].Role, "graphic");
    EXPECT_EQ(Children[0].Name, "Выберите тему:");
    EXPECT_EQ(Children[1].Role, "list");
    EXPECT_EQ(Children[1].Name, "Выберите тему:");
    EXPECT_EQ(Children[1].ChildCount, 3);
    for (const TNode& Row : Rows(*Form2))
        EXPECT_FALSE(Row.Showing) << Row.Name;

    std::vector<TNode> Shown;
    // The rows are copied while the dialog is up, after the click has chosen the second one,
    // because once it closes they no longer count as showing.
    FormDriver::WhenModal([&] {
        FormDriver::ClickRow(*Form2, 1);
        Shown = Rows(*Form2);
        FormDriver::Key(*Form2, FormDriver::TKey::AltF4);
    });
    Form2->ShowModal();
    ASSERT_EQ(Shown.size(), 3u);
    const char* Names[] = {"Cats", "Собаки", "<b>Birds</b>"};
    for (size_t Row = 0; Row < 3; ++Row) {
        EXPECT_EQ(Shown[Row].Role, "list item");
        EXPECT_EQ(Shown[Row].Name, Names[Row]);
        EXPECT_TRUE(Shown[Row].Showing);
        EXPECT_EQ(Shown[Row].Selected, Row == 1);
        // Rows follow each other without gaps below the heading: the tops are 33, 46 and 59.
        EXPECT_EQ(Shown[Row].Top, 33 + 13 * int(Row));
        EXPECT_EQ(Shown[Row].Height, 13);
    }
    for (const TNode& Row : Rows(*Form2))
        EXPECT_FALSE(Row.Showing) << Row.Name;
}

TEST_F(AccessibilityTest, RowsOutOfSightAreNotShowingUntilScrolledTo)
{
    // 241 pixels of list hold 18 rows of 13 pixels and part of the 19th.
    for (int Row = 0; Row < 30; ++Row)
        Form2->ListBox1->Items().Add("Topic " + std::to_string(Row));
    std::vector<TNode> AtFirst, AtLast;
    FormDriver::WhenModal([&] {
        AtFirst = Rows(*Form2);
        // 30 presses for 30 rows: the first only lands on row 0, so the last one reaches row 29.
        for (int Step = 0; Step < 30; ++Step) // the first makes row 0 current
            FormDriver::Key(*Form2, FormDriver::TKey::Down);
        // Lets the scrolling take effect before the rows are read again.
        FormDriver::ProcessEvents();
        AtLast = Rows(*Form2);
        FormDriver::Key(*Form2, FormDriver::TKey::AltF4);
    });
    Form2->ShowModal();
    ASSERT_EQ(AtFirst.size(), 30u);
    ASSERT_EQ(AtLast.size(), 30u);
    for (size_t Row = 0; Row < 30; ++Row) {
        // 18 rows take 234 of the 241 pixels, so row 18 begins in the last 7 and counts as showing
        // although it is cut off.
        EXPECT_EQ(AtFirst[Row].Showing, Row <= 18) << Row;
        // With row 29 wholly in view at the end, the 18 full rows are 12 to 29, and row 11 is
        // entirely above the edge.
        EXPECT_EQ(AtLast[Row].Showing, Row >= 12) << Row; // scrolled by whole rows
    }
    EXPECT_TRUE(AtLast[29].Selected);
}

TEST_F(AccessibilityTest, TheHelpWindowIsNamedByItsCaptionAndReadsItsTexts)
{
    std::vector<std::string> Launched;
    // Catches the addresses in a local list instead of opening them in a browser.
    SetWebAddressOpener([&](const std::string& Address) { Launched.push_back(Address); });
    const TNode Help = Window(*Form3);
    EXPECT_EQ(Help.Role, "dialog");
    EXPECT_EQ(Help.Name, "Справка по программе Vorvik");
    const std::vector<TNode> Children = AccessibilityDriver::Children(*Form3);
    ASSERT_EQ(Children.size(), 15u);
    for (const TNode& Child : Children)
        EXPECT_FALSE(Child.Showing) << Child.Name;
    // The pictures are pictures, meaning what the book's buttons they show do.
    const std::pair<size_t, const char*> Pictures[] = {{0, "К первой странице"},
                                                       {2, "К последней странице"},
                                                       {4, "Оглавление"},
                                                       {6, "Копировать книгу в буфер обмена"},
                                                       {8, "Открыть домашнюю страницу"},
                                                       {10, "Добавить еще темы"}};
    // The pictures sit at even places, and index 1 is the text that goes with the first. They
    // carry the meaning of the book's buttons but offer no action, so that a reader does not take
    // them for the buttons themselves.
    for (const auto& [Index, Meaning] : Pictures) {
        EXPECT_EQ(Children[Index].Role, "graphic") << Index;
        EXPECT_EQ(Children[Index].Name, Meaning) << Index;
        EXPECT_TRUE(Children[Index].Actions.empty()) << Index;
    }
    EXPECT_EQ(Children[1].Role, "static text");
    EXPECT_EQ(Children[1].Name, "Эта кнопка предназначена для того, чтобы облегчить доступ к первой странице книги.");
    EXPECT_TRUE(Children[1].Actions.empty());
    // The address is a link that is pressed as it is clicked.
    const TNode* Address = Named(Children, Form3->Label8->Caption());
    // The address is looked up by the label's own caption, so the test need not spell it out. The
    // check must precede the uses of the pointer below.
    ASSERT_NE(Address, nullptr);
    EXPECT_EQ(Address->Role, "link");
    EXPECT_EQ(Address->Text, Address->Name);
    EXPECT_EQ(Address->Actions, std::vector<std::string>{"Press"});

    FormDriver::WhenModal([&] {
        DoAction(*Form3, Form3->Label8->Caption());
        FormDriver::Key(*Form3, FormDriver::TKey::AltF4);
    });
    Form3->ShowModal();
    // The opener refers to the local list, so it is taken out before that list goes away.
    SetWebAddressOpener(nullptr);
    EXPECT_EQ(Launched.size(), 1u);
}

TEST_F(AccessibilityTest, EveryTurnSendsTheReaderToTheNewPlaceOnlyWhileTheBookIsShown)
{
    // Filled before the book is shown (as the first topic selection fills
    // it), the book draws nobody away from where they are.
    WriteTopic("t.jkb", Topic);
    Open({"Tales"}, 0, "t.jkb", 3, 4);
    StartRecording();
    // Fills the labels while the book window has not been shown yet, starting at page 3.
    ShowPages();
    std::vector<std::string> Told = StopRecording();
    // Without this the next check would pass on an empty recording and prove nothing.
    EXPECT_FALSE(Told.empty());
    EXPECT_TRUE(
        std::none_of(Told.begin(), Told.end(), [](const std::string& Line) { return Line.starts_with("focus "); }));

    ShowBook();
    StartRecording();
    ASSERT_TRUE(DoAction(*Form1, "На страницу назад"));
    ASSERT_TRUE(DoAction(*Form1, "На страницу вперед"));
    Told = StopRecording();
    // Keeps only the focus lines; the caption changes of a turn are checked in another test.
    std::erase_if(Told, [](const std::string& Line) { return !Line.starts_with("focus "); });
    // A heading that both pages share is said once: pages 3 and 4 both stand under "Tales", while
    // pages 1 and 2 have one each.
    EXPECT_EQ(Told, (std::vector<std::string>{"focus Tales 1 Mice 2", "focus Tales 3 4"}));
}

TEST_F(AccessibilityTest, TheBookTellsTheOpenTopicBesideItsName)
{
    WriteTopic("t.jkb", Topic);
    // Both titles lead to the same file, so only the chosen row can decide which of them the
    // description gives.
    WriteCatalogue(CrLfLines({"Tales", "t.jkb", "\xD1\xEA\xE0\xE7\xEA\xE8", "t.jkb"}));
    StartRecording();
    // Set up before the book is shown, since showing it brings up the topic selection, and the
    // double click on the second row ends that.
    FormDriver::WhenModal([] { FormDriver::DoubleClickRow(*Form2, 1); });
    Form1->Show(); // the topic selection
    const std::vector<std::string> Told = StopRecording();
    const TNode Book = Window(*Form1);
    EXPECT_EQ(Book.Name, "*** Vorvik ***");
    EXPECT_EQ(Book.Description, "Сказки");
    // Looks for the one line anywhere, as opening a topic may announce other things around it.
    EXPECT_NE(std::find(Told.begin(), Told.end(), "description-changed Сказки"), Told.end());
}

TEST_F(AccessibilityTest, AShownHintIsATooltipWhoseTextIsItsControlsDescription)
{
    OpenTopic();
    TNode Hint;
    EXPECT_FALSE(ShownHint(Hint));
    FormDriver::PointerTo(*Form1, 490, 25); // the forward corner
    // A longer run of events than usual, because the hint appears only after the pointer has
    // rested for a while.
    FormDriver::ProcessEvents(700);
    ASSERT_TRUE(FormDriver::HintShowing());
    ASSERT_TRUE(ShownHint(Hint));
    EXPECT_EQ(Hint.Role, "tool tip");
    EXPECT_EQ(Hint.Name, "На страницу вперед");
    EXPECT_TRUE(Hint.Showing);
    // The temporary vector lives until the comparison is finished, so the pointer into it is still
    // good here.
    EXPECT_EQ(Named(Children(*Form1), "На страницу вперед")->Description, Hint.Name);
    // This point is on the right page's text, a label without a hint, so the shown one must go
    // away.
    FormDriver::PointerTo(*Form1, 300, 200);
    FormDriver::ProcessEvents();
    EXPECT_FALSE(ShownHint(Hint));
}
