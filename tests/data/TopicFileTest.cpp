/*
 * Checks how topic files are read: finding a page, reading its body, and taking the last page
 * number and the title from the file. The cases write their bytes to a temporary folder and read
 * them back through the real file code. FindPageBlock and ReadPageBody share one LineFile, whose
 * position carries the state between them: the first stops behind the marker and the second reads
 * on from there. ReadHeader and ReadTopicName take a path instead. Numbers that cannot be
 * converted surface as EConvertError.
 */
#include "data/TopicFile.h"

#include "system/Errors.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Text holds the shown lines, each ended by a lone CR. Heading is empty as an optional when the
// body has no caption, which differs from a caption with empty text.
struct TPageCase {
    const char* What;
    std::string Bytes;
    int64_t Page;
    bool Found;
    std::string Text;
    std::optional<std::string> Heading;
};

TEST(TopicPages, FindsTheMarkerAndReadsTheBody)
{
    // Longer than any sensible read buffer, so both run across refills.
    const std::string Long(300000, 'x');
    // A marker's number is read from characters 6 to 8, so "PAGE 1234" is page 123. The first line
    // after the marker that is not empty opens the body and is dropped, whatever it says; if it is
    // "}", the body is empty. In the directives case both space lines give a bare CR, the other
    // "#" lines give nothing, and "a" and "b" follow, making "\r\ra\rb\r". A later "PAGE 2" inside
    // a body is plain text, because only "}" or the end of the file closes it.
    const TPageCase Cases[] = {
        {"long marker and text lines", "PAGE 001" + Long + "\r\n{\r\n" + Long + "\r\n}\r\n", 1, true, Long + "\r",
         std::nullopt},
        {"keywords in any case", CrLfLines({"page 1", "{", "#Caption=Army", "Joke", "}"}), 1, true, "Joke\r", "Army"},
        {"three characters of number", CrLfLines({"PAGE 1234", "{", "a", "}"}), 123, true, "a\r", std::nullopt},
        {"two blanks", CrLfLines({"PAGE  7", "{", "a", "}"}), 7, true, "a\r", std::nullopt},
        {"four letters alone", CrLfLines({"PAGE", "PAGE 1", "{", "a", "}"}), 1, true, "a\r", std::nullopt},
        {"other pages passed", CrLfLines({"PAGE 1", "{", "a", "}", "PAGE 2", "{", "b", "}"}), 2, true, "b\r",
         std::nullopt},
        {"not found", CrLfLines({"PAGE 1", "{", "a", "}"}), 2, false, "", std::nullopt},
        {"opening line never shown", CrLfLines({"PAGE 1", "", "", "opening", "a", "}"}), 1, true, "a\r", std::nullopt},
        {"closing opening line", CrLfLines({"PAGE 1", "}", "a", "}"}), 1, true, "", std::nullopt},
        {"empty lines add nothing", CrLfLines({"PAGE 1", "{", "a", "", "", "b", "}"}), 1, true, "a\rb\r", std::nullopt},
        {"blanks kept, near-closing lines are text", CrLfLines({"PAGE 1", "{", "  a  ", " }", "} ", "}"}), 1, true,
         "  a  \r }\r} \r", std::nullopt},
        {"directives", CrLfLines({"PAGE 1", "{", "#SPACE", "#space after", "a", "#", "#remark", "#SPAC", "b", "}"}), 1,
         true, "\r\ra\rb\r", std::nullopt},
        {"only space directives", CrLfLines({"PAGE 1", "{", "#SPACE", "#SPACE", "}"}), 1, true, "\r\r", std::nullopt},
        {"last caption wins", CrLfLines({"PAGE 1", "{", "#CAPTION One", "a", "#caption:Two words", "}"}), 1, true,
         "a\r", "Two words"},
        {"empty caption", CrLfLines({"PAGE 1", "{", "#CAPTION", "a", "}"}), 1, true, "a\r", ""},
        {"caption with separator only", CrLfLines({"PAGE 1", "{", "#CAPTION ", "}"}), 1, true, "", ""},
        {"body runs through later pages",
         CrLfLines({"PAGE 1", "{", "a", "PAGE 2", "{", "#CAPTION Two", "b", "}", "PAGE 3", "{", "c", "}"}), 1, true,
         "a\rPAGE 2\r{\rb\r", "Two"},
        {"unclosed body ending in empty lines", CrLfLines({"PAGE 1", "{", "a", "", ""}), 1, true, "a\r", std::nullopt},
        {"last line without line end", "PAGE 1\r\n{\r\na\r\nb", 1, true, "a\rb\r", std::nullopt},
        {"marker as last line", "PAGE 1", 1, true, "", std::nullopt},
    };
    TempFolder Folder;
    for (const TPageCase& C : Cases) {
        LineFile F;
        // Each case overwrites the same file, as Write opens it truncated.
        F.OpenRead(Folder.Write("topic.jkb", C.Bytes));
        EXPECT_EQ(FindPageBlock(F, C.Page), C.Found) << C.What;
        // Also called when the page was not found; at the end of the file it must give empty text
        // and no heading.
        const TPageBody Body = ReadPageBody(F);
        // Compared inside EXPECT_TRUE, so a failure does not print strings of 300,000 characters.
        EXPECT_TRUE(Body.Text == C.Text) << C.What;
        EXPECT_EQ(Body.Heading, C.Heading) << C.What;
        if (!C.Found) {
            EXPECT_TRUE(F.AtEnd()) << C.What;
        }
    }
}

// The search runs forward only. Page 2 stands before page 1 here, so once page 1 has been read,
// page 2 can no longer be found.
TEST(TopicPages, TheNextPageIsSoughtFromWhereTheBodyEnded)
{
    TempFolder Folder;
    const std::string Path = Folder.Write(
        "topic.jkb", CrLfLines({"PAGE 2", "{", "two", "}", "PAGE 1", "{", "one", "}", "PAGE 3", "{", "three", "}"}));
    LineFile F;
    F.OpenRead(Path);
    ASSERT_TRUE(FindPageBlock(F, 1));
    EXPECT_EQ(ReadPageBody(F).Text, "one\r");
    EXPECT_FALSE(FindPageBlock(F, 2));

    // Opening again starts from the top, which puts page 2 back in reach.
    F.OpenRead(Path);
    ASSERT_TRUE(FindPageBlock(F, 2));
    // The result is not needed; the call moves the file past the closing line of page 2.
    ReadPageBody(F);
    ASSERT_TRUE(FindPageBlock(F, 3));
    EXPECT_EQ(ReadPageBody(F).Text, "three\r");
}

// Refused is the exact text the conversion rejects, as quoted in the error message.
struct TBadMarkerCase {
    std::string Bytes;
    int64_t Page;
    std::string Refused;
};

// A line longer than four characters that starts with "PAGE" in any case counts as a marker, even
// inside a page being passed over. "Pages of the book" therefore hands its characters 6 to 8, "
// of", to the conversion. "PAGES" has nothing from character 6 on, so the empty text is refused.
TEST(TopicPages, ALineTakenForAMarkerMustHoldANumber)
{
    const TBadMarkerCase Cases[] = {
        {CrLfLines({"PAGES", "PAGE 1"}), 1, ""},
        {CrLfLines({"PAGE 1 ", "PAGE 2"}), 2, "1 "},
        {CrLfLines({"PAGE 1", "{", "Pages of the book", "}", "PAGE 2"}), 2, " of"},
        {CrLfLines({"HEADER", "page:y1", "}"}), 1, "y1"},
    };
    TempFolder Folder;
    for (const TBadMarkerCase& C : Cases) {
        LineFile F;
        F.OpenRead(Folder.Write("topic.jkb", C.Bytes));
        try {
            FindPageBlock(F, C.Page);
            ADD_FAILURE() << C.Bytes;
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "'" + C.Refused + "' is not a valid integer value");
        }
    }
}

// What names the case in the first test that uses this type; in the error test it holds the
// refused text instead.
struct THeaderCase {
    const char* What;
    std::string Bytes;
    int32_t Expected;
};

TEST(TopicHeader, SetsLastPageFromTheHeaderBlock)
{
    const THeaderCase Cases[] = {
        {"any case", CrLfLines({"t", "NAME: x", "header", "First Page=1", "Last Page=9", "}"}), 9},
        {"blanks and hex", CrLfLines({"t", "t", "HEADER", "LAST PAGE=  $10", "}"}), 16},
        {"last of several", CrLfLines({"t", "t", "HEADER", "LAST PAGE=4", "LAST PAGE=6", "}"}), 6},
        {"header in lines 1 and 2", CrLfLines({"HEADER", "LAST PAGE=4", "}"}), -7},
        {"header with trailing blank", CrLfLines({"t", "t", "HEADER ", "LAST PAGE=4", "}"}), -7},
        {"no last page line", CrLfLines({"t", "t", "HEADER", "FIRST PAGE=1", "}"}), -7},
        {"header as last line", CrLfLines({"t", "t", "HEADER"}), -7},
        {"after the closing line", CrLfLines({"t", "t", "HEADER", "}", "LAST PAGE=4"}), -7},
        {"runs into a page block",
         CrLfLines({"t", "t", "HEADER", "LAST PAGE=4", "PAGE 1", "{", "LAST PAGE=6", "}", "LAST PAGE=8"}), 6},
        {"last line examined", "t\r\nt\r\nHEADER\r\nLAST PAGE=3", 3},
        {"empty file", "", -7},
    };
    TempFolder Folder;
    for (const THeaderCase& C : Cases) {
        // No case sets -7, so finding it afterwards proves that the variable was left alone.
        int32_t LastPage = -7;
        ReadHeader(Folder.Write("topic.jkb", C.Bytes), LastPage);
        EXPECT_EQ(LastPage, C.Expected) << C.What;
    }
    int32_t LastPage = -7;
    ReadHeader(Folder.Path("missing.jkb"), LastPage);
    EXPECT_EQ(LastPage, -7);
}

// FIRST PAGE is converted too, though its value is not handed out. In the first case LAST PAGE=5
// is stored, the empty FIRST PAGE throws, and LAST PAGE=6 is never reached, so 5 remains.
TEST(TopicHeader, AConversionErrorKeepsWhatWasSetAndClosesTheFile)
{
    const THeaderCase Cases[] = {
        {"", CrLfLines({"t", "t", "HEADER", "LAST PAGE=5", "FIRST PAGE", "LAST PAGE=6", "}"}), 5},
        {"x", CrLfLines({"t", "t", "HEADER", "FIRST PAGE=1", "LAST PAGE=x", "}"}), -7},
        {"abc", CrLfLines({"t", "t", "HEADER", "LAST PAGE=2", "FIRST PAGE=abc", "}"}), 2},
    };
    TempFolder Folder;
    for (const THeaderCase& C : Cases) {
        const std::string Path = Folder.Write("topic.jkb", C.Bytes);
        int32_t LastPage = -7;
        try {
            ReadHeader(Path, LastPage);
            ADD_FAILURE() << C.Bytes;
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "'" + std::string(C.What) + "' is not a valid integer value");
        }
        EXPECT_EQ(LastPage, C.Expected) << C.Bytes;
        // A file still open for reading would refuse to be appended to.
        LineFile Check;
        Check.OpenAppend(Path);
        EXPECT_EQ(Check.State(), TLineFileState::Appending);
    }
}

struct TNameCase {
    std::string Bytes;
    std::string Title;
};

TEST(TopicName, TakesTheFirstNameLineFromLine2)
{
    const TNameCase Cases[] = {
        {CrLfLines({"x", "NAME: Army jokes", "NAME: Other"}), "Army jokes"},
        {CrLfLines({"NAME: First", "b", "c", "name= Second"}), "Second"},
        {CrLfLines({"a", "b", "HEADER", "Name: In the header", "}"}), "In the header"},
        {CrLfLines({"a", "b", "the last line"}), "st line"},
        {CrLfLines({"a", "NAME"}), ""},
        {CrLfLines({"NAME: Only line"}), ""},
        // A line longer than any title gives a title's length of it, also
        // without a line end.
        {CrLfLines({"x", "NAME: " + std::string(5000, 't'), "NAME: y"}), std::string(MaxTitleLength, 't')},
        {"x\r" + std::string(3000, 'y'), std::string(MaxTitleLength, 'y')},
        {"", ""},
    };
    TempFolder Folder;
    for (const TNameCase& C : Cases)
        EXPECT_EQ(ReadTopicName(Folder.Write("topic.jkb", C.Bytes)).Value, C.Title) << C.Bytes;
    // A missing file gives an empty title rather than an exception.
    EXPECT_EQ(ReadTopicName(Folder.Path("missing.jkb")).Value, "");
}

} // namespace
