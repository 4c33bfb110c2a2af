/*
 * Checks how ShowPages fills the left and right pages, headings and page numbers of the form from
 * a topic file. A table drives the ordinary cases: each one optionally writes a file, calls Open
 * with a contents list and page numbers, then ShowPages, and compares six captions. The single
 * tests at the end cover what a table row can't: captions left standing after an exception, and a
 * file replaced between two calls.
 */
#include "view/TwoPageView.h"
#include "BookFixture.h"
#include "CaseName.h"
#include "system/Errors.h"

namespace {

// Pages 1 to 6 of a topic, each page saying its number.
const std::string SixPages =
    CrLfLines({"",       "",  "NAME: Six", "HEADER", "LAST PAGE=6", "}", "PAGE 1", "{", "one",    "}",
               "PAGE 2", "{", "two",       "}",      "PAGE 3",      "{", "three",  "}", "PAGE 4", "{",
               "four",   "}", "PAGE 5",    "{",      "five",        "}", "PAGE 6", "{", "six",    "}"});

// One row of input and expected captions. An empty Topic means that no file is written. Numbers
// are compared as text, since the right one is Page + 1 and can pass the int32_t range: 2147483647
// gives "2147483648".
struct ViewCase {
    const char* Name;
    std::string Topic;
    int32_t Page;
    // The right page is filled only if Last reaches Page + 1: with Page 5, Last 6 shows "six" and
    // Last 5 shows nothing.
    int32_t Last;
    // Every shown line ends in "\r", so the lines b and c become "b\rc\r".
    std::string Left, Right;         // page texts
    std::string LeftHead, RightHead; // headings
    std::string LeftNumber, RightNumber;
};

// Copies SixPages while the program starts, so it must stay below that string in this file.
const ViewCase Cases[] = {
    {"odd last page leaves the right page unsought", SixPages, 5, 5, "five\r", "", " Six ", " Six ", "5", "6"},
    {"even last page shows both", SixPages, 5, 6, "five\r", "six\r", " Six ", " Six ", "5", "6"},
    {"last page 0 never shows the right page", SixPages, 1, 0, "one\r", "", " Six ", " Six ", "1", "2"},
    {"blocks stored 2, 1", CrLfLines({"PAGE 2", "{", "two", "}", "PAGE 1", "{", "one", "}"}), 1, 2, "one\r", "",
     " Six ", " Six ", "1", "2"},
    {"a caption names its own page only",
     CrLfLines({"PAGE 1", "{", "#caption Lesson", "one", "}", "PAGE 2", "{", "two", "}"}), 1, 2, "one\r", "two\r",
     " Lesson ", " Six ", "1", "2"},
    {"a pair without captions shows the title", CrLfLines({"PAGE 1", "{", "#caption A", "}", "PAGE 3", "{", "x", "}"}),
     3, 4, "x\r", "", " Six ", " Six ", "3", "4"},
    {"space directives add empty lines", CrLfLines({"PAGE 1", "{", "#space", "a", "", "", "#SPACE", "b", "}"}), 1, 1,
     "\ra\r\rb\r", "", " Six ", " Six ", "1", "2"},
    {"an unclosed last page ending in empty lines",
     CrLfLines({"PAGE 1", "{", "a", "}", "PAGE 2", "{", "b", "c", "", ""}), 1, 2, "a\r", "b\rc\r", " Six ", " Six ",
     "1", "2"},
    {"a missing topic file shows empty pages", "", 1, 6, "", "", " Six ", " Six ", "1", "2"},
    {"page 2147483647 is followed by 2147483648", SixPages, 2147483647, 2147483647, "", "", " Six ", " Six ",
     "2147483647", "2147483648"},
};

class ShowPagesTest : public BookTest, public testing::WithParamInterface<ViewCase> {};

} // namespace

TEST_P(ShowPagesTest, FillsTheBookFromTheTopicFile)
{
    const ViewCase& C = GetParam();
    if (!C.Topic.empty())
        WriteTopic("t.jkb", C.Topic);
    Open({"Six"}, 0, "t.jkb", C.Page, C.Last);
    ShowPages();
    EXPECT_EQ(Form1->LeftPage->Caption(), C.Left);
    EXPECT_EQ(Form1->RightPage->Caption(), C.Right);
    EXPECT_EQ(Form1->Label1->Caption(), C.LeftHead);
    EXPECT_EQ(Form1->Label2->Caption(), C.RightHead);
    EXPECT_EQ(Form1->Label3->Caption(), C.LeftNumber);
    EXPECT_EQ(Form1->Label4->Caption(), C.RightNumber);
}

// The googletest library wants unique test names without spaces, so the free text in Name goes
// through CaseName.
INSTANTIATE_TEST_SUITE_P(Pages, ShowPagesTest, testing::ValuesIn(Cases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

TEST_F(BookTest, ConversionErrorWhileTheRightPageIsSoughtKeepsTheLeftPage)
{
    // The bad line stands between the two pages, so page 1 is already found when it is met. The
    // expected message quotes " of", the characters after "Pages", where "PAGE 2" has its number.
    WriteTopic("t.jkb", CrLfLines({"PAGE 1", "{", "one", "}", "Pages of trouble", "PAGE 2", "{", "two", "}"}));
    Open({"T"}, 0, "t.jkb", 1, 2);
    try {
        ShowPages();
        FAIL() << "the marker-like line was taken for a number";
    } catch (const EConvertError& Failure) {
        EXPECT_STREQ(Failure.what(), "' of' is not a valid integer value");
    }
    EXPECT_EQ(Form1->LeftPage->Caption(), "one\r");
    EXPECT_EQ(Form1->RightPage->Caption(), "");
    EXPECT_EQ(Form1->Label4->Caption(), "2");
    // The file was closed: it can be replaced at once.
    EXPECT_TRUE(std::filesystem::remove(Folder.Path("Files/t.jkb")));
}

TEST_F(BookTest, MissingContentsRowFailsBeforeAnythingIsWritten)
{
    WriteTopic("t.jkb", SixPages);
    // This first, successful call leaves page 3 on the form. Had the failing call written
    // anything, "1" or "one\r" would stand there instead.
    Open({"Six"}, 0, "t.jkb", 3, 6);
    ShowPages();
    Open({}, 0, "t.jkb", 1, 6);
    try {
        ShowPages();
        FAIL() << "an empty contents list gave a title";
    } catch (const EListError& Failure) {
        EXPECT_STREQ(Failure.what(), "List index out of bounds (0)");
    }
    EXPECT_EQ(Form1->Label3->Caption(), "3");
    EXPECT_EQ(Form1->LeftPage->Caption(), "three\r");
}

TEST_F(BookTest, AChangedTopicFileShowsAtTheNextCall)
{
    WriteTopic("t.jkb", SixPages);
    Open({"Six"}, 0, "t.jkb", 1, 6);
    ShowPages();
    // There is no second Open, so ShowPages itself has to read the file again.
    WriteTopic("t.jkb", CrLfLines({"PAGE 1", "{", "new text", "}"}));
    ShowPages();
    EXPECT_EQ(Form1->LeftPage->Caption(), "new text\r");
}
