// TextToInt on arbitrary text, compared with a second reading of the number
// rules built on std::from_chars; and IntToText read back for numbers taken
// from the input bytes.

#include "data/TextOps.h"

#include "FuzzSupport.h"
#include "system/Errors.h"

#include <charconv>
#include <cstring>
#include <optional>

namespace {

bool AllOf(std::string_view S, bool (*Test)(char))
{
    for (char C : S)
        if (!Test(C))
            return false;
    return true;
}

bool IsDecimalDigit(char C) { return C >= '0' && C <= '9'; }
bool IsHexDigit(char C) { return IsDecimalDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }

// Text of zeros alone gives an empty view; std::from_chars then reads nothing and leaves the
// caller's Value at 0, the right answer.
std::string_view WithoutLeadingZeros(std::string_view Digits)
{
    const size_t First = Digits.find_first_not_of('0');
    return First == std::string_view::npos ? std::string_view() : Digits.substr(First);
}

// The digits are a bit pattern, not a magnitude: "FFFFFFFF" gives -1 and "80000000" gives
// INT32_MIN.
std::optional<int32_t> ModelHex(std::string_view Digits)
{
    if (Digits.empty() || !AllOf(Digits, IsHexDigit))
        return std::nullopt;
    const std::string_view Significant = WithoutLeadingZeros(Digits);
    // Counted after the zeros are gone, so "000000001" is 1 while "100000000" is refused; eight
    // digits cannot overflow Value.
    if (Significant.size() > 8)
        return std::nullopt;
    uint32_t Value = 0;
    std::from_chars(Significant.data(), Significant.data() + Significant.size(), Value, 16);
    return static_cast<int32_t>(Value);
}

std::optional<int32_t> ModelDecimal(std::string_view S)
{
    bool Negative = false;
    // One sign at most is taken: "+-5" then fails the digit test, and a lone "-" the empty one.
    if (!S.empty() && (S[0] == '+' || S[0] == '-')) {
        Negative = S[0] == '-';
        S.remove_prefix(1);
    }
    if (S.empty() || !AllOf(S, IsDecimalDigit))
        return std::nullopt;
    const std::string_view Significant = WithoutLeadingZeros(S);
    // Ten digits reach at most 9999999999, which int64_t holds, so the range test below decides;
    // the sign goes on before it, since 2147483648 is valid only when negative.
    if (Significant.size() > 10)
        return std::nullopt;
    int64_t Value = 0;
    std::from_chars(Significant.data(), Significant.data() + Significant.size(), Value);
    if (Negative)
        Value = -Value;
    if (Value < INT32_MIN || Value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(Value);
}

// Only leading spaces are skipped; a trailing one fails the digit tests. A sign before a
// hexadecimal prefix, as in "-$5", goes to ModelDecimal and fails there.
std::optional<int32_t> ModelTextToInt(std::string_view S)
{
    const size_t First = S.find_first_not_of(' ');
    if (First == std::string_view::npos)
        return std::nullopt;
    S.remove_prefix(First);
    if (S.starts_with("0x") || S.starts_with("0X"))
        return ModelHex(S.substr(2));
    if (S.starts_with('$') || S.starts_with('x') || S.starts_with('X'))
        return ModelHex(S.substr(1));
    return ModelDecimal(S);
}

// A conversion error becomes an empty optional, so comparing with the model checks refusals as
// well as values; an exception of another type still ends the run.
std::optional<int32_t> Converted(const std::string& S)
{
    try {
        return TextToInt(S);
    } catch (const EConvertError& E) {
        const std::string Expected = "'" + S + "' is not a valid integer value";
        // The message is a C string: it stops at a NUL of the text.
        Require(std::strcmp(E.what(), Expected.c_str()) == 0, "the message quotes the text unchanged");
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string S = AsText(Data, Size);
    Require(Converted(S) == ModelTextToInt(S), "TextToInt follows the number rules");

    if (Size >= 4) {
        uint32_t Bits = 0;
        // Copied because Data need not be aligned for a uint32_t.
        std::memcpy(&Bits, Data, 4);
        const int32_t N = static_cast<int32_t>(Bits);
        Require(Converted(IntToText(N)) == N, "IntToText reads back");
        Require(Converted("  " + IntToText(N)) == N, "leading blanks are skipped");
        char Hex[16];
        // Negative numbers are covered too: -1 is written as "$FFFFFFFF" and must come back as -1.
        std::snprintf(Hex, sizeof Hex, "$%X", static_cast<unsigned>(Bits));
        Require(Converted(Hex) == N, "32 hexadecimal bits read back");
    }
    return 0;
}
