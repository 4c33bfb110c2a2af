#include "view/PageCommands.h"
#include "BookFixture.h"

#include <limits>

namespace {

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();

struct CommandCase {
    int32_t Current, Last;
    int32_t Forward, Back, LastPair;
};

const CommandCase Cases[] = {
    // current, last -> after forward, after back, after last
    {1, 6, 3, 1, 5},
    {5, 6, 5, 3, 5}, // forward stops at the last pair
    {5, 7, 7, 3, 7},
    {7, 7, 7, 5, 7},
    {1, 0, 1, 1, -1}, // no header: last gives -1
    {1, -4, 1, 1, -5},
    {1, -3, 1, 1, -3},
    {1, 1, 1, 1, 1},
    {3, 2, 3, 1, 1}, // back stops at the pair 1-2
    {Max - 1, Max, Max - 1, Max - 3, Max},
    {Max, Max, Max, Max - 2, Max}, // forward would leave the range: no change
    {1, Min, 1, 1, 1},             // last would be Min - 1: no change
    {Min, 5, Min + 2, Min, 5},
};

} // namespace

TEST(PageCommands, MoveByTheRulesAndNeverLeaveThe32BitRange)
{
    for (const CommandCase& C : Cases) {
        EXPECT_EQ(PageAfterForward(C.Current, C.Last), C.Forward) << C.Current << " " << C.Last;
        EXPECT_EQ(PageAfterBack(C.Current), C.Back) << C.Current;
        EXPECT_EQ(PageAfterLast(C.Current, C.Last), C.LastPair) << C.Current << " " << C.Last;
    }
    EXPECT_EQ(PageAfterFirst(), 1);
}

TEST_F(BookTest, EveryCommandRedrawsTheBookFromTheFile)
{
    WriteTopic("t.jkb", CrLfLines({"PAGE 1", "{", "one",    "}", "PAGE 2", "{", "two",    "}", "PAGE 3", "{",
                                   "three",  "}", "PAGE 4", "{", "four",   "}", "PAGE 5", "{", "five",   "}"}));
    Open({"T"}, 0, "t.jkb", 1, 5);
    ShowBook();
    FormDriver::Click(*Form1, 490, 25); // the right page's corner
    EXPECT_EQ(CurrentPage, 3);
    EXPECT_EQ(Form1->LeftPage->Caption(), "three\r");
    EXPECT_EQ(Form1->RightPage->Caption(), "four\r");
    FormDriver::Click(*Form1, 590, 40); // last
    EXPECT_EQ(CurrentPage, 5);
    EXPECT_EQ(Form1->Label4->Caption(), "6");
    EXPECT_EQ(Form1->RightPage->Caption(), "");
    // Forward on the last pair changes nothing but still reads the file anew.
    WriteTopic("t.jkb", CrLfLines({"PAGE 5", "{", "changed", "}"}));
    FormDriver::Click(*Form1, 490, 25);
    EXPECT_EQ(CurrentPage, 5);
    EXPECT_EQ(Form1->LeftPage->Caption(), "changed\r");
    FormDriver::Click(*Form1, 40, 25); // the left page's corner
    EXPECT_EQ(CurrentPage, 3);
    FormDriver::Click(*Form1, 550, 40); // first
    EXPECT_EQ(CurrentPage, 1);
    EXPECT_EQ(Form1->Label3->Caption(), "1");
}
