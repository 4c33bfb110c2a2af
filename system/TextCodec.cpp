#include "system/TextCodec.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Code points of the bytes 0x80 to 0xFF in code page 1251. 0x98 is not
// assigned there; it is shown as the replacement character.
constexpr char16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Three bytes are enough, since the callers' code points come from ASCII or the table, which holds
// no surrogates. 0x0410 gives 0xD0 0x90, and 0x20AC gives 0xE2 0x82 0xAC.
void AppendUtf8(std::string& Out, char16_t CodePoint)
{
    if (CodePoint < 0x80) {
        Out += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Out += static_cast<char>(0xC0 | (CodePoint >> 6));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Out += static_cast<char>(0xE0 | (CodePoint >> 12));
        Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

// Length of the UTF-8 sequence starting at Text[I], or 0 if it is not valid
// (overlong forms, surrogates and values above U+10FFFF are refused).
size_t Utf8SequenceLength(const std::string& Text, size_t I)
{
    const auto Byte = [&](size_t K) { return static_cast<uint8_t>(Text[K]); };
    const uint8_t Lead = Byte(I);
    size_t Length = 0;
    uint32_t Value = 0;
    if (Lead < 0x80)
        return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
        Value = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        Value = Lead & 0x0F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        Value = Lead & 0x07;
    } else
        return 0;
    if (I + Length > Text.size())
        return 0;
    for (size_t K = 1; K < Length; ++K) {
        if ((Byte(I + K) & 0xC0) != 0x80)
            return 0;
        Value = (Value << 6) | (Byte(I + K) & 0x3F);
    }
    const bool Overlong = (Length == 3 && Value < 0x800) || (Length == 4 && Value < 0x10000);
    const bool Surrogate = Value >= 0xD800 && Value <= 0xDFFF;
    if (Overlong || Surrogate || Value > 0x10FFFF)
        return 0;
    return Length;
}

// Checks the sequences from K on until one ends at Until or beyond it:
// yields where that one ends, or npos at one that is not UTF-8; a
// multi-byte sequence sets MultiByte.
size_t CheckSequences(const std::string& Text, size_t K, size_t Until, bool& MultiByte)
{
    while (K < Until) {
        const size_t Length = Utf8SequenceLength(Text, K);
        if (Length == 0)
            return std::string::npos;
        MultiByte = MultiByte || Length > 1;
        K += Length;
    }
    return K;
}

} // namespace

std::string Cp1251ToUtf8(const std::string& Text)
{
    std::string Out;
    Out.reserve(Text.size() * 2);
    for (const char C : Text) {
        // Where char is signed, a high byte is negative and would pass for ASCII without this
        // cast. Byte 0xC0 then reads table entry 0x40, which is 0x0410.
        const auto Byte = static_cast<uint8_t>(C);
        AppendUtf8(Out, Byte < 0x80 ? char16_t(Byte) : Cp1251High[Byte - 0x80]);
    }
    return Out;
}

// Text made of ASCII and two-byte sequences (the Cyrillic letters, most
// Latin ones) is checked eight bytes at a time, as bit masks: every lead
// byte 110xxxxx above 0xC1 must be followed by a continuation byte
// 10xxxxxx, and every continuation byte must follow one. A group that holds
// a byte of 0xE0 or above (the lead of a longer sequence, or no UTF-8) is
// checked a sequence at a time, from the sequence it began in.
bool IsMultiByteUtf8(const std::string& Text)
{
    // A group's first byte is its lowest: a lead byte's continuation lies
    // eight bits higher.
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t High = 0x8080808080808080;
    constexpr uint64_t Ones = 0x0101010101010101;
    bool MultiByte = false;
    // The last byte of the group before was a lead byte: its continuation
    // begins this group.
    uint64_t Pending = 0;
    size_t I = 0;
    while (Text.size() - I >= 8) {
        uint64_t Group;
        std::memcpy(&Group, Text.data() + I, sizeof Group);
        const uint64_t Set = Group & High;
        if (!(Set | Pending)) {
            I += 8;
            continue;
        }
        const uint64_t Bit6 = Group << 1 & High;
        const uint64_t Bit5 = Group << 2 & High;
        if (Set & Bit6 & Bit5) {
            I = CheckSequences(Text, Pending ? I - 1 : I, I + 8, MultiByte);
            if (I == std::string::npos)
                return false;
            Pending = 0;
            continue;
        }
        const uint64_t Leads = Set & Bit6;
        // A lead byte whose bits 1 to 4 are all zero is 0xC0 or 0xC1: an
        // overlong form.
        const uint64_t Overlong = Leads & ~((Group & 0x1E * Ones) + 0x7E * Ones);
        const uint64_t Continuations = Set & ~Bit6;
        if (Overlong || Continuations != (Leads << 8 | Pending))
            return false;
        MultiByte = MultiByte || Leads;
        Pending = Leads >> 56;
        I += 8;
    }
    return CheckSequences(Text, Pending ? I - 1 : I, Text.size(), MultiByte) != std::string::npos && MultiByte;
}

std::string DisplayUtf8(const std::string& Text) { return IsMultiByteUtf8(Text) ? Text : Cp1251ToUtf8(Text); }
