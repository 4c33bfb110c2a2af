// The cut itself, where a wrong bound would not show in one picture: what
// is kept of captions whose lines are easy to count.

#include "forms/internal/CaptionText.h"

#include <gtest/gtest.h>

namespace {

TEST(CaptionText, KeepsTheLinesThatCanShowAndOneMore)
{
    std::string Caption;
    for (int K = 0; K < 100; ++K)
        Caption += "line\r\n";
    // 40 pixels of lines at least 10 high: 4 can start inside, the 5th at
    // the bottom edge, and one more for the context of line breaking.
    const std::string Kept = VisibleCaption(Caption, false, {100, 40, 10, true}).Text;
    EXPECT_EQ(Kept.substr(0, 30), Caption.substr(0, 30));
    EXPECT_EQ(Kept, Caption.substr(0, 6 * 6));
    // Line ends alone made the cut: it needs no check.
    EXPECT_TRUE(VisibleCaption(Caption, false, {100, 40, 10, true}).Proven);
}

TEST(CaptionText, CountsCrLfAsOneLineEnd)
{
    const std::string Caption = "a\r\nb\rc\nd\n\re\r\r\nf";
    // Each line end, CR LF included, begins one line: a, b, c, d, an empty
    // line, e, an empty line, f.
    EXPECT_EQ(VisibleCaption(Caption, false, {100, 0, 10, true}).Text, "a\r\nb\r");
    EXPECT_EQ(VisibleCaption(Caption, false, {100, 60, 10, false}).Text, Caption);
}

TEST(CaptionText, ALongLineIsCutWhereItCanNoLongerShow)
{
    const std::string Long(100000, 'x');
    // Wrapped: 3 lines can show (2 start inside, one more for context) and
    // each holds at most width + 2 wide characters.
    const TVisibleCaption Wrapped = VisibleCaption(Long, false, {10, 10, 10, true});
    EXPECT_EQ(Wrapped.Text.size(), 3u * 12u);
    // A word that long may stay on one line: only a guess.
    EXPECT_FALSE(Wrapped.Proven);
    // Not wrapped: twice what one line can show, then the next line.
    EXPECT_EQ(VisibleCaption(Long + "\ry", false, {10, 10, 10, false}).Text, std::string(24, 'x') + "\ry");
}

TEST(CaptionText, ThingsThatMayTakeNoWidthAreNeverCounted)
{
    // Blanks, tabs, "&", soft hyphens and combining marks can fill a line
    // without a pixel of width: all of them stay, however many.
    for (const std::string& Filler : {std::string(" "), std::string("\t"), std::string("&"), std::string("\xAD")}) {
        const std::string Caption = std::string(5000, Filler[0]) + "end";
        EXPECT_EQ(VisibleCaption(Caption, false, {10, 10, 10, true}).Text, Caption) << int(Filler[0]);
    }
    std::string Marks = "е";
    for (int K = 0; K < 3000; ++K)
        Marks += "\xCC\x81";
    EXPECT_EQ(VisibleCaption(Marks + "x", true, {10, 10, 10, true}).Text, Marks + "x");
}

} // namespace
