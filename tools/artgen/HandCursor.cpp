// The hand cursor: it stands for a monochrome cursor, so at 32 x 32 it is drawn pixel by pixel in
// black, white and transparent only. The figure fills columns 7 to 23 and rows 6 to 26; the index
// finger's tip is at row 6, columns 12 and 13, and the hot spot just inside it.
// The larger cursors are drawn from the same figure as an outline through the centres of those
// pixels, a white hand with a black edge one design pixel wide, smooth at their own size.

#include "Pictures.h"

#include <array>
#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

constexpr int Left = 7, Top = 6;
constexpr int HotSpotX = 12, HotSpotY = 7;

// '#' black, 'o' white, '.' transparent.
constexpr int Columns = 17;
constexpr std::array<const char*, 21> Hand = {
    ".....##..........", "....#oo#.........", "....#oo#.........", "....#oo#.........", "....#oo###.......",
    "....#oo#oo###....", "....#oo#oo#oo###.", "....#oo#oo#oo#oo#", ".####oo#oo#oo#oo#", "#ooo#oo#oo#oo#oo#",
    "#ooooooooooooooo#", ".##ooooooooooooo#", "...#oooooooooooo#", "....#ooooooooooo#", "....#ooooooooooo#",
    "....#oooooooooo#.", ".....#ooooooooo#.", ".....#oooooooo#..", "......#########..", "......#ooooooo#..",
    "......#########..",
};

QImage DrawPixelHand()
{
    QImage Cursor(32, 32, QImage::Format_ARGB32);
    Cursor.fill(Qt::transparent);
    for (int Row = 0; Row < int(Hand.size()); ++Row)
        for (int Col = 0; Col < Columns; ++Col) {
            const char C = Hand[Row][Col];
            if (C != '.')
                Cursor.setPixel(Left + Col, Top + Row, C == '#' ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255));
        }
    return Cursor;
}

// A finger's top from its left edge to its right edge, three design pixels apart, at height Top.
void FingerTop(QPainterPath& P, double LeftX, double Top)
{
    P.lineTo(LeftX, Top + 0.8);
    P.quadTo(LeftX, Top, LeftX + 0.8, Top);
    P.lineTo(LeftX + 2.2, Top);
    P.quadTo(LeftX + 3, Top, LeftX + 3, Top + 0.8);
}

// In the figure's own pixel columns and rows (Left and Top not yet added), through pixel centres.
QPainterPath HandOutline()
{
    QPainterPath P;
    P.moveTo(4.5, 8.5);
    FingerTop(P, 4.5, 0.5); // the index finger, pointing up
    FingerTop(P, 7.5, 4.5); // the folded middle, ring and little fingers
    FingerTop(P, 10.5, 5.5);
    FingerTop(P, 13.5, 6.5);
    P.lineTo(16.5, 14.5);
    P.quadTo(16.5, 15.8, 15.5, 16.3);
    P.quadTo(14.5, 16.8, 14.5, 18.5);
    P.lineTo(6.5, 18.5);
    P.quadTo(6.5, 17.2, 5.5, 16.5);
    P.quadTo(4.5, 15.8, 4.5, 14.5);
    P.lineTo(4.5, 13.5);
    P.quadTo(3.6, 12.2, 2.5, 11.7);
    P.lineTo(1.5, 11.5);
    P.cubicTo(0.2, 11.4, 0.2, 8.6, 1.5, 8.5); // the thumb's tip
    P.closeSubpath();
    return P;
}

QImage DrawOutlinedHand(int Scale)
{
    QImage Cursor(32 * Scale, 32 * Scale, QImage::Format_ARGB32);
    Cursor.fill(Qt::transparent);
    QPainter Painter(&Cursor);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Scale, Scale);
    Painter.translate(Left, Top);
    const QPen Edge(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    Painter.setPen(Edge);
    Painter.setBrush(Qt::white);
    Painter.drawPath(HandOutline());
    Painter.drawRect(QRectF(6.5, 18.5, 8, 2)); // the cuff
    // The lines between the fingers end where the knuckles meet the palm.
    Painter.drawLine(QPointF(4.5, 8.5), QPointF(4.5, 9.9));
    Painter.drawLine(QPointF(7.5, 4.5), QPointF(7.5, 9.9));
    Painter.drawLine(QPointF(10.5, 6), QPointF(10.5, 9.9));
    Painter.drawLine(QPointF(13.5, 7), QPointF(13.5, 9.9));
    Painter.end();
    return Cursor;
}

} // namespace

QImage DrawHandCursor(int Scale)
{
    QImage Cursor = Scale == 1 ? DrawPixelHand() : DrawOutlinedHand(Scale);
    Cursor.setText("HotSpotX", QString::number(HotSpotX * Scale));
    Cursor.setText("HotSpotY", QString::number(HotSpotY * Scale));
    return Cursor;
}

} // namespace artgen
