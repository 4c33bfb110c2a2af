/*
 * Checks failure messages at two levels: the function that decides whether a period is added, and
 * the whole path of an exception from a dispatched handler into a message box. In the box tests
 * CloseNextMessageBox has to be set up before Dispatch, because it fills the TBoxSeen record that
 * the expectations read once Dispatch has returned.
 */
#include "forms/ErrorBox.h"
#include "system/Errors.h"
#include "tests/drivers/FormDriver.h"

#include <gtest/gtest.h>

using namespace FormDriver;

TEST(ErrorBoxText, AddsAPeriodOnlyAfterCharactersAboveThePeriod)
{
    // The rule compares character codes, not kinds of punctuation. The period is 0x2E: ")" (0x29),
    // "!" (0x21) and "-" (0x2D) lie below it and get nothing, while "?" (0x3F), ":" and digits lie
    // above and do. "\xE0" must count as 224; as a signed char it would be -32 and get no period.
    const std::pair<const char*, const char*> Cases[] = {
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"List index out of bounds (3)", "List index out of bounds (3)"},
        {"Done.", "Done."},
        {"Why?", "Why?."},
        {"Note:", "Note:."},
        {"Yes!", "Yes!"},
        {"say \"x\"", "say \"x\""},
        {"a,", "a,"},
        {"a-", "a-"},
        {"a ", "a "},
        {"5", "5."},
        {"", ""},
        {"\xE0", "\xE0."},
    };
    for (const auto& [Message, Shown] : Cases)
        EXPECT_EQ(ErrorBoxText(Message), Shown) << Message;
}

TEST(ErrorBox, ShowsBothFailureKindsInTheStandardBox)
{
    StartTestApplication();
    const std::pair<std::function<void()>, std::string> Failures[] = {
        {[] { throw EConvertError("12 "); }, "'12 ' is not a valid integer value."},
        {[] { throw EListError(7); }, "List index out of bounds (7)"},
        // Text from a file is never taken for markup.
        {[] { throw EConvertError("<b>x</b>"); }, "'<b>x</b>' is not a valid integer value."},
    };
    for (const auto& [Fail, Expected] : Failures) {
        TBoxSeen Seen;
        CloseNextMessageBox(Seen);
        Dispatch(Fail); // returns: the program waits for the next event
        EXPECT_EQ(Seen.Title, "*** Vorvik ***");
        EXPECT_EQ(Seen.Text, Expected);
        EXPECT_TRUE(Seen.StopIcon);
        EXPECT_TRUE(Seen.PlainText);
        EXPECT_EQ(Seen.Buttons, std::vector<std::string>{"OK"});
    }
}

TEST(ErrorBox, ARefusedTextHoldingANulIsShownWholeWithTheNulAsAVisibleSign)
{
    StartTestApplication();
    const auto Shown = [](const std::string& Refused) {
        TBoxSeen Seen;
        CloseNextMessageBox(Seen);
        Dispatch([&] { throw EConvertError(Refused); });
        return Seen;
    };
    // The length 6 is given because a plain literal would end at the NUL and leave just "12".
    const TBoxSeen WithNul = Shown(std::string("12\0 34", 6));
    const TBoxSeen WithSign = Shown("12\xEF\xBF\xBD 34"); // U+FFFD, the replacement character
    const TBoxSeen WithoutNul = Shown("12 34");
    EXPECT_EQ(WithNul.Text, "'12\xEF\xBF\xBD 34' is not a valid integer value.");
    // Two empty images would also be equal, so the picture must have a width before the
    // comparisons mean anything.
    ASSERT_GT(WithNul.TextImage.Width, 0);
    EXPECT_EQ(WithNul.TextImage.Width, WithSign.TextImage.Width);
    EXPECT_EQ(WithNul.TextImage.Pixels, WithSign.TextImage.Pixels)
        << "drawn as the sign, the rest of the text after it";
    EXPECT_NE(WithNul.TextImage.Pixels, WithoutNul.TextImage.Pixels) << "the NUL is not silently dropped";
}
