/*
 * Checks the text helpers the data code builds on: cutting, upper-casing in code page 1251,
 * keyword matching, and conversion between text and integers. The larger tests run tables of cases
 * through one helper and print the input on failure, so a broken row can be told from its
 * neighbours. Text is treated as bytes and positions count from 1.
 */
#include "data/TextOps.h"

#include "system/Errors.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct TCutCase {
    int Index;
    int Count;
    std::string S;
    std::string Expected;
};

// Index 6 with Count 3 takes bytes 6 to 8 of "PAGE 1234", giving "123". With INT_MAX as Count,
// Index + Count would overflow an int, so the clipping cannot rest on that sum. The row with a NUL
// passes its length, since a plain literal would end at the NUL.
TEST(CutText, ClipsAtTheEndAndGivesEmptyForNoCount)
{
    const TCutCase Cases[] = {
        {6, 3, "PAGE 1234", "123"}, {6, 3, "PAGE 1", "1"},     {1, 4, "PAG", "PAG"},
        {12, -1, "FIRST PAGE", ""}, {1, 0, "abc", ""},         {4, 2, "abc", ""},
        {3, 5, "abc", "c"},         {2, INT_MAX, "abc", "bc"}, {1, 3, std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const TCutCase& C : Cases)
        EXPECT_EQ(CutText(C.Index, C.Count, C.S), C.Expected) << C.Index << "," << C.Count << " " << C.S;
}

// Letters from E0 to FF lie 20 hex above their capitals, as E6 and C6 do. The second group has no
// common distance: B8 goes to A8, but BE to BD.
TEST(UpperText, RaisesLatinAndCyrillicLettersOfCodePage1251)
{
    // "Съешь же ещё этих мягких французских булок, да выпей чаю" in code page 1251.
    EXPECT_EQ(UpperText("\xD1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8 \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
                        "\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8\xF5 \xE1\xF3\xEB\xEE\xEA, \xE4\xE0 "
                        "\xE2\xFB\xEF\xE5\xE9 \xF7\xE0\xFE"),
              "\xD1\xDA\xC5\xD8\xDC \xC6\xC5 \xC5\xD9\xA8 \xDD\xD2\xC8\xD5 \xCC\xDF\xC3\xCA\xC8\xD5 "
              "\xD4\xD0\xC0\xCD\xD6\xD3\xC7\xD1\xCA\xC8\xD5 \xC1\xD3\xCB\xCE\xCA, \xC4\xC0 "
              "\xC2\xDB\xCF\xC5\xC9 \xD7\xC0\xDE");
    // The other Cyrillic letters of the code page: ёђѓљњќћџўјґєїіѕ.
    EXPECT_EQ(UpperText("\xB8\x90\x83\x9A\x9C\x9D\x9E\x9F\xA2\xBC\xB4\xBA\xBF\xB3\xBE"),
              "\xA8\x80\x81\x8A\x8C\x8D\x8E\x8F\xA1\xA3\xA5\xAA\xAF\xB2\xBD");
    EXPECT_EQ(UpperText("Last Page=12"), "LAST PAGE=12");
}

TEST(UpperText, LeavesEveryOtherByteAsItIs)
{
    const std::string Lower = "abcdefghijklmnopqrstuvwxyz\xB8\x90\x83\x9A\x9C\x9D\x9E\x9F\xA2\xBC\xB4\xBA\xBF\xB3\xBE";
    // The range test uses the int B, because a char may be signed and would then never reach 0xE0.
    // Letters below that come from the list.
    for (int B = 0; B < 256; ++B) {
        const char C = static_cast<char>(B);
        const bool IsLower = Lower.find(C) != std::string::npos || B >= 0xE0;
        const std::string Upper = UpperText(std::string(1, C));
        ASSERT_EQ(Upper.size(), 1u);
        if (!IsLower)
            EXPECT_EQ(Upper[0], C) << "byte " << B;
        else
            EXPECT_NE(Upper[0], C) << "byte " << B;
    }
}

// Position is where the keyword must start, counted from 1. No search is made from there, so
// "xPAGE" fails at 1.
struct TKeywordCase {
    std::string S;
    std::string Keyword;
    int Position;
    bool Expected;
};

TEST(HasKeyword, MatchesInAnyCaseOnlyWhenTheWholeKeywordFits)
{
    const TKeywordCase Cases[] = {
        {"PAGE 7", "PAGE", 1, true},
        {"pAgE", "PAGE", 1, true},
        {"PAG", "PAGE", 1, false},
        {"xPAGE", "PAGE", 1, false},
        {"#space", "SPACE", 2, true},
        {"#Caption: x", "CAPTION", 2, true},
        {"#SPAC", "SPACE", 2, false},
        {"Last Page=3", "LAST PAGE", 1, true},
        {"LAST  PAGE", "LAST PAGE", 1, false},
        {"NAME", "NAME", 5, false},
        // "раде" in Cyrillic looks like "PAGE" but is no keyword.
        {"\xF0\xE0\xE4\xE5 1", "PAGE", 1, false},
        // "глава" matches the keyword "ГЛАВА".
        {"\xE3\xEB\xE0\xE2\xE0 1", "\xC3\xCB\xC0\xC2\xC0", 1, true},
    };
    for (const TKeywordCase& C : Cases)
        EXPECT_EQ(HasKeyword(C.S, C.Keyword, C.Position), C.Expected) << C.S << " / " << C.Keyword;
}

struct TIntCase {
    std::string S;
    bool Valid;
    int32_t Value;
};

TEST(TextToInt, AcceptsExactlyTheDescribedNumbers)
{
    // Hex digits fill a 32-bit pattern, so $FFFFFFFF is -1, and they take no sign. Leading zeros
    // do not count towards overflow. Blanks may lead but not trail, and a tab is not a blank.
    const TIntCase Cases[] = {
        {" 12", true, 12},
        {"12 ", false, 0},
        {"+5", true, 5},
        {"-5", true, -5},
        {"007", true, 7},
        {"-0", true, 0},
        {"$1F", true, 31},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"x1f", true, 31},
        {"X1F", true, 31},
        {"  $10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, INT32_MIN},
        {"$000000001F", true, 31},
        {"$100000000", false, 0},
        {"-$5", false, 0},
        {"+$5", false, 0},
        {"-0x5", false, 0},
        {"$-1", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"$1G", false, 0},
        {"2147483647", true, INT32_MAX},
        {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},
        {"-2147483649", false, 0},
        {"00000000000000002147483647", true, INT32_MAX},
        {"99999999999999999999999", false, 0},
        {"\t12", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"- 5", false, 0},
        {"1 2", false, 0},
        {"12a", false, 0},
    };
    for (const TIntCase& C : Cases) {
        if (C.Valid) {
            EXPECT_EQ(TextToInt(C.S), C.Value) << "'" << C.S << "'";
            continue;
        }
        // ADD_FAILURE runs only if no exception came. An exception of another type leaves the try
        // block and fails the test as well.
        try {
            TextToInt(C.S);
            ADD_FAILURE() << "'" << C.S << "' was taken for a number";
        } catch (const EConvertError& E) {
            EXPECT_EQ(std::string(E.what()), "'" + C.S + "' is not a valid integer value");
        }
    }
}

TEST(IntToText, WritesDecimalDigitsWithASignForNegatives)
{
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-5), "-5");
    EXPECT_EQ(IntToText(1234), "1234");
    // Widened before adding, since INT32_MAX + 1 would overflow in int.
    EXPECT_EQ(IntToText(int64_t{INT32_MAX} + 1), "2147483648");
    EXPECT_EQ(IntToText(INT64_MIN), "-9223372036854775808");
}

} // namespace
