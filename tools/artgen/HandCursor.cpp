// The hand cursor: it stands for a monochrome cursor, so it is drawn pixel by pixel in black, white
// and transparent only. The figure fills columns 7 to 23 and rows 6 to 26; the index finger's tip
// is at row 6, columns 12 and 13, and the hot spot just inside it.

#include "Pictures.h"

#include <array>

namespace artgen {
namespace {

constexpr int Left = 7, Top = 6;
constexpr int HotSpotX = 12, HotSpotY = 7;

// '#' black, 'o' white, '.' transparent.
constexpr int Columns = 17;
constexpr std::array<const char*, 21> Hand = {
    ".....##..........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo#.........",
    "....#oo###.......",
    "....#oo#oo###....",
    "....#oo#oo#oo###.",
    "....#oo#oo#oo#oo#",
    ".####oo#oo#oo#oo#",
    "#ooo#oo#oo#oo#oo#",
    "#ooooooooooooooo#",
    ".##ooooooooooooo#",
    "...#oooooooooooo#",
    "....#ooooooooooo#",
    "....#ooooooooooo#",
    "....#oooooooooo#.",
    ".....#ooooooooo#.",
    ".....#oooooooo#..",
    "......#########..",
    "......#ooooooo#..",
    "......#########..",
};

} // namespace

QImage DrawHandCursor()
{
    QImage Cursor(32, 32, QImage::Format_ARGB32);
    Cursor.fill(Qt::transparent);
    for (int Row = 0; Row < int(Hand.size()); ++Row)
        for (int Col = 0; Col < Columns; ++Col) {
            const char C = Hand[Row][Col];
            if (C != '.')
                Cursor.setPixel(Left + Col, Top + Row, C == '#' ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255));
        }
    Cursor.setText("HotSpotX", QString::number(HotSpotX));
    Cursor.setText("HotSpotY", QString::number(HotSpotY));
    return Cursor;
}

} // namespace artgen
