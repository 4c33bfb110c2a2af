/*
 * Drives the choice of a topic from the contents list, at start-up and from the contents button,
 * and checks the reading state and captions that result. The fixture writes two topic files and a
 * catalogue of title and file name pairs. The tests leave the book's own show event in place,
 * which opens the contents modally, so the script for that window must be set with WhenModal
 * before the Show or click that opens it.
 */
#include "BookFixture.h"
#include "data/Catalogue.h"

using namespace FormDriver;

namespace {

const std::string Cats = CrLfLines({"", "", "HEADER", "LAST PAGE=4", "}", "PAGE 1", "{", "cat one", "}", "PAGE 2", "{",
                                    "cat two", "}", "PAGE 3", "{", "cat three", "}"});
const std::string Dogs = CrLfLines({"", "", "HEADER", "LAST PAGE=2", "}", "PAGE 1", "{", "dog one", "}"});

} // namespace

class TopicSelectionTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        WriteTopic("cats.jkb", Cats);
        WriteTopic("dogs.jkb", Dogs);
        WriteCatalogue(CrLfLines({"Cats", "cats.jkb", "Dogs", "dogs.jkb"}));
    }
};

TEST_F(TopicSelectionTest, StartUpShowsTheContentsFirstAndOpensTheChosenTopic)
{
    bool BookHiddenWhileChoosing = false;
    bool ContentsWasModal = false;
    int RowsListed = 0;
    WhenModal([&] {
        ContentsWasModal = ActiveModalForm() == Form2;
        BookHiddenWhileChoosing = !Form1->Visible();
        RowsListed = Form2->ListBox1->Items().Count();
        DoubleClickRow(*Form2, 1);
    });
    Form1->Show(); // its show event is the topic selection
    EXPECT_TRUE(ContentsWasModal);
    EXPECT_TRUE(BookHiddenWhileChoosing);
    EXPECT_EQ(RowsListed, 2);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(TopicIndex, 1);
    EXPECT_EQ(TopicFile, "dogs.jkb");
    EXPECT_EQ(LastPage, 2);
    EXPECT_EQ(Form1->Label1->Caption(), " Dogs ");
    EXPECT_EQ(Form1->Label3->Caption(), "1");
    EXPECT_EQ(Form1->Label4->Caption(), "2");
    EXPECT_EQ(Form1->LeftPage->Caption(), "dog one\r");
}

TEST_F(TopicSelectionTest, ClosingWithoutAChoiceReopensTheCurrentTopicAtItsFirstPair)
{
    WhenModal([] { DoubleClickRow(*Form2, 0); });
    Form1->Show();
    // Moves from page 1 to page 3, so that the return to page 1 below proves the topic was opened
    // anew.
    Click(*Form1, 490, 25);
    ASSERT_EQ(CurrentPage, 3);

    WhenModal([] { Key(*Form2, TKey::AltF4); });
    Click(*Form1, 550, 90); // the contents button
    EXPECT_EQ(TopicIndex, 0);
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(Form1->LeftPage->Caption(), "cat one\r");
}

TEST_F(TopicSelectionTest, AnAppendedEntryIsListedAtTheNextOpening)
{
    WhenModal([] { DoubleClickRow(*Form2, 0); });
    Form1->Show();
    // Only the catalogue gets the entry; no birds.jkb is written, so choosing it also tests a
    // missing topic file.
    AppendCatalogueEntry(CataloguePath(), "Birds", "birds.jkb");
    int Rows = 0;
    std::string LastRow;
    WhenModal([&] {
        Rows = Form2->ListBox1->Items().Count();
        LastRow = Form2->ListBox1->Items().Get(Rows - 1);
        EXPECT_EQ(SelectedRow(*Form2), -1) << "the refilled list has no row selected";
        DoubleClickRow(*Form2, 2);
    });
    Click(*Form1, 550, 90);
    EXPECT_EQ(Rows, 3);
    EXPECT_EQ(LastRow, "Birds");
    // A missing topic file: the title, pages 1 and 2, empty pages, the old last page.
    EXPECT_EQ(Form1->Label2->Caption(), " Birds ");
    EXPECT_EQ(Form1->LeftPage->Caption(), "");
    // Still the 4 from the header of cats.jkb, as no other header was there to replace it.
    EXPECT_EQ(LastPage, 4);
}

TEST_F(TopicSelectionTest, AnEmptyCatalogueShowsTheErrorAndTheBookAllTheSame)
{
    WriteCatalogue("");
    TBoxSeen Seen;
    WhenModal([&] {
        // Set up before Alt+F4, because closing the contents without a choice falls back to entry
        // 0, which an empty catalogue lacks.
        CloseNextMessageBox(Seen);
        Key(*Form2, TKey::AltF4);
    });
    Form1->Show();
    EXPECT_EQ(Seen.Text, "List index out of bounds (0)");
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(Form1->Label1->Caption(), " Анекдоты про ... ");
}
