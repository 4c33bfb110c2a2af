#include "system/TextCodec.h"
#include "system/SystemServices.h"

#include <gtest/gtest.h>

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

TEST(NativeFileName, TurnsStoredNamesIntoPathsHere)
{
    EXPECT_EQ(NativeFileName("addon0.jkb"), "addon0.jkb");
    EXPECT_EQ(NativeFileName("sub\\dir\\\xEA\xEE\xF2\xFB.jkb"), "sub/dir/коты.jkb");
    EXPECT_EQ(NativeFileName("коты.jkb"), "коты.jkb");
}
