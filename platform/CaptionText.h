#pragma once
// What of a caption a label can show: a label draws only the lines that fit
// its rectangle and no more of a long line than fits, so a page of a
// megabyte is laid out no slower than one of a few lines. The cut is made on
// the caption's bytes, before they become Unicode, and only where the bound
// below proves that nothing after it can reach the rectangle.

#include <string>

struct TCaptionArea {
    int Width = 0;
    int Height = 0;
    // The least height a line of the label's font can take (a line of
    // fallback glyphs may be lower than one of the font's own).
    int LeastLineHeight = 1;
    bool WordWrap = false;
};

// Caption ends at its first NUL already; Utf8 tells how the whole caption
// is shown (multi-byte UTF-8 or code page 1251), so that the cut part is
// read as the whole would be. Line ends are CR, LF and CR LF, each one line
// end, as the label draws them.
//
// Every character counted as "wide" (a visible letter, digit or sign of
// ASCII, code page 1251 or the Cyrillic and Latin-1 letters of UTF-8) is at
// least a pixel wide, so a line that holds more than Width + 2 of them runs
// past the right edge; blanks, tabs, soft hyphens, marks and anything else
// count for nothing, since a line may hold any number of them.
//
// Not wrapped, that is a proof: each line end begins one line, so the lines
// that can show (and one more) are kept, each cut after twice the wide
// characters that can show on it.
//
// Word-wrapped, it is only a guess, made Scale times larger on each retry:
// a word longer than the line is not broken but runs past the edge, so a
// line can hold any number of wide characters. The caller checks the guess
// by laying the cut text out (it must run well past the bottom edge) and
// asks again with a larger Scale if it does not.
std::string VisibleCaption(const std::string& Caption, bool Utf8, const TCaptionArea& Area, size_t Scale = 1);
