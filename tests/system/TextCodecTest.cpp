#include "system/TextCodec.h"
#include "system/SystemServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct ShownCase {
    const char* Name;
    const char* Bytes;
    const char* Shown;
};

class DisplayText : public testing::TestWithParam<ShownCase> {};

TEST_P(DisplayText, ShowsOldFilesAndUtf8Alike) { EXPECT_EQ(DisplayUtf8(GetParam().Bytes), GetParam().Shown); }

INSTANTIATE_TEST_SUITE_P(Texts, DisplayText,
                         testing::Values(ShownCase{"plain_ASCII", "plain ASCII", "plain ASCII"},
                                         ShownCase{"code_page_1251", "\xC0\xED\xE5\xEA\xE4\xEE\xF2", "Анекдот"},
                                         ShownCase{"code_page_1251_yo_and_numero", "\xA8\xB8\xB9", "Ёё№"},
                                         ShownCase{"UTF_8", "Анекдот", "Анекдот"},
                                         // Broken UTF-8 is read as code page 1251.
                                         ShownCase{"broken_UTF_8", "\xD0\x90\xD0", "РђР"}),
                         [](const testing::TestParamInfo<ShownCase>& Info) { return std::string(Info.param.Name); });

// The well-formed sequences as the UTF-8 standard tabulates them: the ranges
// of each byte, by the lead byte.
bool IsMultiByteUtf8ByTheTable(const std::string& Text)
{
    struct TForm {
        uint8_t LeadFrom, LeadTo, SecondFrom, SecondTo;
        size_t Length;
    };
    static const std::vector<TForm> Forms = {
        {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
        {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
        {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
    };
    const auto Byte = [&](size_t K) { return static_cast<uint8_t>(Text[K]); };
    bool MultiByte = false;
    for (size_t I = 0; I < Text.size();) {
        const TForm* Found = nullptr;
        for (const TForm& Form : Forms)
            if (Byte(I) >= Form.LeadFrom && Byte(I) <= Form.LeadTo)
                Found = &Form;
        if (!Found || I + Found->Length > Text.size())
            return false;
        if (Found->Length > 1 && (Byte(I + 1) < Found->SecondFrom || Byte(I + 1) > Found->SecondTo))
            return false;
        for (size_t K = 2; K < Found->Length; ++K)
            if (Byte(I + K) < 0x80 || Byte(I + K) > 0xBF)
                return false;
        MultiByte = MultiByte || Found->Length > 1;
        I += Found->Length;
    }
    return MultiByte;
}

// Texts of ASCII runs, whole sequences of every length and stray bytes at
// the edges of every range, so that each falls at every place of the
// eight-byte groups the check takes at a time, and at the text's end.
TEST(Utf8Check, AgreesWithTheTableOfWellFormedSequences)
{
    const std::vector<std::string> Pieces = {
        "Ёлки", "\xC2\xAB", "\xE2\x80\x94", "\xF0\x9D\x84\x9E", "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF",
        "\x80", "\xBF", "\xC0", "\xC1", "\xC0\x80", "\xC1\xBF", "\xC2", "\xDF", "\xE0", "\xE0\x9F", "\xED", "\xED\xA0", "\xEF",
        "\xF0", "\xF0\x8F", "\xF4\x90", "\xF5", "\xFF", "\xC0\xED\xE5\xEA", std::string(1, '\0'),
    };
    std::mt19937 Random(7);
    int MultiByteTexts = 0;
    for (int Round = 0; Round < 20000; ++Round) {
        std::string Text;
        const size_t Parts = Random() % 8;
        for (size_t P = 0; P < Parts; ++P)
            Text += Random() % 2 ? std::string(Random() % 12, 'a') : Pieces[Random() % Pieces.size()];
        const bool Expected = IsMultiByteUtf8ByTheTable(Text);
        MultiByteTexts += Expected;
        ASSERT_EQ(IsMultiByteUtf8(Text), Expected) << testing::PrintToString(Text);
    }
    // The texts must try both answers often.
    EXPECT_GT(MultiByteTexts, 1000);
}

TEST(NativeFileName, TurnsStoredNamesIntoPathsHere)
{
    EXPECT_EQ(NativeFileName("addon0.jkb"), "addon0.jkb");
    // Both separators change, and EA EE F2 FB are read as code page 1251.
    EXPECT_EQ(NativeFileName("sub\\dir\\\xEA\xEE\xF2\xFB.jkb"), "sub/dir/коты.jkb");
    EXPECT_EQ(NativeFileName("коты.jkb"), "коты.jkb");
}
