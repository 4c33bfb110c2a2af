/*
 * Cuts, upper-cases and compares byte strings, and converts them to and from numbers. CutText and
 * HasKeyword both take their bounds from CutRange, so cutting and matching clip a range alike;
 * UpperText and HasKeyword fold case through one constant table. TextToInt skips blanks, then
 * picks the hexadecimal or the decimal reader by the prefix, and either reader must use up the
 * string to its end or throw with the whole of it.
 */
#include "data/TextOps.h"

#include "system/Errors.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Code page 1251: Latin a-z, the Russian block 0xE0-0xFF and the other
// Cyrillic small letters scattered over 0x80-0xBF.
constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> Table{};
    // Each byte maps to itself first, so digits, signs and capitals pass unchanged; the later
    // steps overwrite only the small letters.
    for (int C = 0; C < 256; ++C)
        Table[static_cast<size_t>(C)] = static_cast<unsigned char>(C);
    for (int C = 'a'; C <= 'z'; ++C)
        Table[static_cast<size_t>(C)] = static_cast<unsigned char>(C - 'a' + 'A');
    // The capitals lie 0x20 lower: 0xE0 becomes 0xC0 and 0xFF becomes 0xDF.
    for (int C = 0xE0; C <= 0xFF; ++C)
        Table[static_cast<size_t>(C)] = static_cast<unsigned char>(C - 0x20);
    constexpr unsigned char Pairs[][2] = {
        {0xB8, 0xA8}, {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
        {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xB3, 0xB2}, {0xBE, 0xBD},
    };
    for (const auto& Pair : Pairs)
        Table[Pair[0]] = Pair[1];
    return Table;
}

constexpr std::array<unsigned char, 256> UpperTable = MakeUpperTable();

// The index goes through unsigned char because char may be signed: 0xE0 would then be -32 and fall
// outside the table.
char UpperChar(char C) { return static_cast<char>(UpperTable[static_cast<unsigned char>(C)]); }

// The positions [First, Last) of S that CutText(Index, Count, S) takes.
// 64-bit, so that no Index and Count overflow.
struct TRange {
    int64_t First = 0;
    int64_t Last = 0;
};

TRange CutRange(int Index, int Count, size_t Length)
{
    int64_t First = int64_t{Index} - 1;
    int64_t Last = First + Count;
    if (Last > static_cast<int64_t>(Length))
        Last = static_cast<int64_t>(Length);
    // Last is worked out before First is clamped, so positions before 1 use up Count: Index 0 with
    // Count 3 gives -1 and 2, hence [0, 2), two characters.
    First = std::clamp<int64_t>(First, 0, static_cast<int64_t>(Length));
    if (Last < First)
        Last = First;
    return {First, Last};
}

int HexDigit(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

int32_t HexToInt(const std::string& S, size_t Pos)
{
    if (Pos == S.size())
        throw EConvertError(S);
    uint64_t Value = 0;
    for (; Pos < S.size(); ++Pos) {
        const int Digit = HexDigit(S[Pos]);
        if (Digit < 0)
            throw EConvertError(S);
        Value = Value * 16 + static_cast<uint64_t>(Digit);
        // Tested after each digit, so Value cannot wrap in 64 bits however long S is; leading
        // zeros are harmless.
        if (Value > 0xFFFFFFFFu)
            throw EConvertError(S);
    }
    // The 32 bits are the number's two's complement form: $FFFFFFFF is -1.
    return static_cast<int32_t>(static_cast<uint32_t>(Value));
}

int32_t DecimalToInt(const std::string& S, size_t Pos)
{
    bool Negative = false;
    if (Pos < S.size() && (S[Pos] == '+' || S[Pos] == '-')) {
        Negative = S[Pos] == '-';
        ++Pos;
    }
    if (Pos == S.size())
        throw EConvertError(S);
    constexpr int64_t Limit = int64_t{INT32_MAX} + 1;
    int64_t Value = 0;
    for (; Pos < S.size(); ++Pos) {
        if (S[Pos] < '0' || S[Pos] > '9')
            throw EConvertError(S);
        Value = Value * 10 + (S[Pos] - '0');
        if (Value > Limit)
            throw EConvertError(S);
    }
    // The loop lets 2147483648 through for the minus sign alone: "-2147483648" is the lowest
    // int32_t, but the same digits unsigned or with "+" do not fit.
    if (!Negative && Value == Limit)
        throw EConvertError(S);
    return static_cast<int32_t>(Negative ? -Value : Value);
}

bool HasHexPrefix(const std::string& S, size_t Pos, size_t& DigitsAt)
{
    if (Pos < S.size() && (S[Pos] == '$' || S[Pos] == 'x' || S[Pos] == 'X')) {
        DigitsAt = Pos + 1;
        return true;
    }
    if (Pos + 1 < S.size() && S[Pos] == '0' && (S[Pos + 1] == 'x' || S[Pos + 1] == 'X')) {
        DigitsAt = Pos + 2;
        return true;
    }
    return false;
}

} // namespace

std::string CutText(int Index, int Count, const std::string& S)
{
    const TRange Range = CutRange(Index, Count, S.size());
    return S.substr(static_cast<size_t>(Range.First), static_cast<size_t>(Range.Last - Range.First));
}

std::string UpperText(const std::string& S)
{
    std::string Result(S);
    for (char& C : Result)
        C = UpperChar(C);
    return Result;
}

bool HasKeyword(std::string_view S, std::string_view Keyword, int Position)
{
    // Compared in place: the page search runs this on every line of a file.
    const TRange Range = CutRange(Position, static_cast<int>(Keyword.size()), S.size());
    if (Range.Last - Range.First != static_cast<int64_t>(Keyword.size()))
        return false;
    // Only S is folded, so a small letter in Keyword would never match.
    for (size_t I = 0; I < Keyword.size(); ++I)
        if (UpperChar(S[static_cast<size_t>(Range.First) + I]) != Keyword[I])
            return false;
    return true;
}

int32_t TextToInt(const std::string& S)
{
    size_t Pos = 0;
    while (Pos < S.size() && S[Pos] == ' ')
        ++Pos;
    size_t DigitsAt = 0;
    // No sign may stand before a prefix: "-$5" goes to DecimalToInt, which throws at "$". A bare
    // "$" reaches HexToInt with no digits left and throws there.
    if (HasHexPrefix(S, Pos, DigitsAt))
        return HexToInt(S, DigitsAt);
    return DecimalToInt(S, Pos);
}

std::string IntToText(int64_t N) { return std::to_string(N); }
