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
    // The least height a line of the label takes: its font's own height,
    // which a line of fallback glyphs takes too.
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
// Word-wrapped, each line end still begins at least one line, but a word
// longer than the line is not broken: it runs past the edge, so a line can
// hold any number of wide characters. A cut that the line ends alone make is
// proven; one that counts wide characters too is a guess, made Scale times
// larger on each retry, which the caller checks by laying the cut text out
// (it must run well past the bottom edge) and asks again if it does not.
struct TVisibleCaption {
    std::string Text;
    bool Proven = true;
};
TVisibleCaption VisibleCaption(const std::string& Caption, bool Utf8, const TCaptionArea& Area, size_t Scale = 1);
