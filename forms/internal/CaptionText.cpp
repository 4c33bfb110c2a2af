#include "forms/internal/CaptionText.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsLineEnd(char C) { return C == '\r' || C == '\n'; }

// Past the line end at I: CR LF is one line end, as CR and LF alone are.
size_t PassLineEnd(const std::string& Text, size_t I)
{
    return Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n' ? I + 2 : I + 1;
}

bool IsWideAscii(uint8_t Byte)
{
    // "&" marks the next character: alone it draws nothing.
    return Byte >= 0x21 && Byte <= 0x7E && Byte != '&';
}

// One character from I: its length in bytes and whether it counts as wide.
// The text is valid UTF-8 when Utf8 is set.
size_t NextCharacter(const std::string& Text, size_t I, bool Utf8, bool& Wide)
{
    const auto Lead = static_cast<uint8_t>(Text[I]);
    if (!Utf8 || Lead < 0x80) {
        Wide = IsWideAscii(Lead) || (!Utf8 && (Lead >= 0xC0 || Lead == 0xA8 || Lead == 0xB8));
        return 1;
    }
    const size_t Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
    Wide = false;
    if (Length == 2 && I + 1 < Text.size()) {
        const uint32_t Code = (uint32_t(Lead & 0x1F) << 6) | (static_cast<uint8_t>(Text[I + 1]) & 0x3F);
        // Latin-1 and Cyrillic letters; U+0483 to U+0489 are combining marks.
        Wide = (Code >= 0xC0 && Code <= 0xFF) || (Code >= 0x400 && Code <= 0x482) || (Code >= 0x48A && Code <= 0x4FF);
    }
    return std::min(Length, Text.size() - I);
}

} // namespace

TVisibleCaption VisibleCaption(const std::string& Caption, bool Utf8, const TCaptionArea& Area, size_t Scale)
{
    const size_t LineCapacity = size_t(std::max(Area.Width, 0)) + 2;
    const size_t ShownLines = (size_t(std::max(Area.Height, 0) / std::max(Area.LeastLineHeight, 1)) + 2) * Scale;
    std::string Shown;
    size_t Lines = 0; // the fewest lines the text so far takes
    size_t Paragraphs = 0;
    size_t I = 0;
    while (I < Caption.size() && Lines < ShownLines) {
        ++Lines;
        ++Paragraphs;
        const size_t LineStart = I;
        size_t Wide = 0;
        bool Cut = false;
        while (I < Caption.size() && !IsLineEnd(Caption[I])) {
            bool IsWide = false;
            const size_t Length = NextCharacter(Caption, I, Utf8, IsWide);
            if (IsWide && ++Wide > LineCapacity && Area.WordWrap && (Wide - 1) % LineCapacity == 0
                && ++Lines > ShownLines) {
                Shown.append(Caption, LineStart, I - LineStart);
                return {Shown, false};
            }
            if (!Area.WordWrap && Wide > 2 * LineCapacity) {
                Cut = true;
                break;
            }
            I += Length;
        }
        Shown.append(Caption, LineStart, I - LineStart);
        if (Cut)
            while (I < Caption.size() && !IsLineEnd(Caption[I]))
                ++I;
        if (I < Caption.size()) {
            const size_t End = PassLineEnd(Caption, I);
            Shown.append(Caption, I, End - I);
            I = End;
        }
    }
    return {Shown, !Area.WordWrap || I == Caption.size() || Paragraphs >= ShownLines};
}
