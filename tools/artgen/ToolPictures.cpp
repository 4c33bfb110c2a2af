// The contents, copy, home page and import buttons, each 36 x 36 on its key ground.

#include "Canvas.h"
#include "Keyed.h"
#include "Pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

// Each picture function starts from this empty layer, draws in 36 x 36 design units whatever the
// Scale, and hands the result to OnKeyGround. Whatever stays transparent here becomes the key
// colour there.
QImage NewLayer(int Scale)
{
    QImage Layer = NewCanvas(36, 36, Scale, QImage::Format_ARGB32);
    Layer.fill(Qt::transparent);
    return Layer;
}

// Top and Bottom are positions in the painter's coordinates, not fractions of the shape, so they
// have to follow a shape that is moved. Beyond them the end colours simply continue.
QLinearGradient Vertical(double Top, double Bottom, QColor From, QColor To)
{
    QLinearGradient G(0, Top, 0, Bottom);
    G.setColorAt(0, From);
    G.setColorAt(1, To);
    return G;
}

// A closed book lying flat, seen from the side: coloured boards above and below, the white page
// block between them, and the rounded spine at the left.
void DrawLyingBook(QPainter& Painter, QRectF R, QColor Cover)
{
    const QPen Outline(QColor(20, 14, 24), 1.0);
    Painter.setPen(Outline);
    // The factors are percentages of the colour's brightness: the blue cover (30, 80, 210) falls
    // from 210 to about 161 at the lower edge.
    Painter.setBrush(Vertical(R.top(), R.bottom(), Cover.lighter(135), Cover.darker(130)));
    Painter.drawRoundedRect(R, 1.5, 1.5);
    // For the lowest book, R runs from 5.5 to 31.5 across and 22.5 to 30.5 down, so the pages take
    // 9.5 to 30.5 and 24.5 to 28.5. That leaves 4 units for the spine, 2 for each board and 1 at
    // the open edge.
    const QRectF Pages(R.left() + 4, R.top() + 2, R.width() - 5, R.height() - 4);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(252, 252, 248));
    Painter.drawRect(Pages);
    Painter.setPen(QPen(QColor(190, 190, 198), 1.0));
    Painter.drawLine(QPointF(Pages.left() + 1, Pages.bottom() - 0.5), QPointF(Pages.right(), Pages.bottom() - 0.5));
    // The spine: a rounded ridge lit from above.
    Painter.setPen(QPen(Cover.lighter(160), 1.0));
    Painter.drawLine(QPointF(R.left() + 2, R.top() + 1.5), QPointF(R.left() + 2, R.bottom() - 1.5));
}

} // namespace

QImage DrawContentsPicture(int Scale)
{
    QImage Layer = NewLayer(Scale);
    QPainter Painter(&Layer);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(128, 128, 128));
    Painter.drawRect(QRectF(6.5, 30.5, 26, 2)); // the stack's shadow on the ground
    // Drawn from the bottom up. Each book is 8 high and starts 8 above the last, so neighbours
    // share an edge and the upper book's outline covers the seam. Half-unit positions let a pen 1
    // wide fill whole pixels at 1x.
    DrawLyingBook(Painter, QRectF(5.5, 22.5, 26, 8), QColor(20, 150, 50));
    DrawLyingBook(Painter, QRectF(7.5, 14.5, 24, 8), QColor(30, 80, 210));
    DrawLyingBook(Painter, QRectF(3.5, 6.5, 25, 8), QColor(140, 40, 170));
    Painter.end();
    // The bottom-left corner must stay empty in every button drawing, because the preview reads
    // the key colour from there.
    return OnKeyGround(Layer, BookButtonGround);
}

QImage DrawCopyPicture(int Scale)
{
    QImage Layer = NewLayer(Scale);
    QPainter Painter(&Layer);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QPen Outline(QColor(40, 34, 10), 1.0);
    Painter.setPen(Outline);
    Painter.setBrush(Vertical(5, 33, QColor(214, 198, 92), QColor(150, 134, 40)));
    Painter.drawRoundedRect(QRectF(6.5, 5.5, 23, 27), 2.5, 2.5);
    Painter.setBrush(QColor(255, 255, 255));
    Painter.setPen(QPen(QColor(120, 120, 120), 1.0));
    Painter.drawRect(QRectF(9.5, 9.5, 17, 20));
    Painter.setPen(QPen(QColor(0, 128, 128), 1.0));
    // Five text lines, at 14, 17, 20, 23 and 26. The last one stops short like the end of a
    // paragraph; the test for 26 has to change along with the loop's end.
    for (int Y = 14; Y <= 26; Y += 3)
        Painter.drawLine(QPointF(11.5, Y + 0.5), QPointF(Y == 26 ? 19.5 : 24.5, Y + 0.5));
    Painter.setPen(QPen(QColor(200, 60, 60), 1.0));
    Painter.drawLine(QPointF(13.5, 11.5), QPointF(13.5, 28.5)); // the sheet's margin rule
    // The clip: polished metal with a hole for hanging.
    Painter.setPen(Outline);
    // The clip comes last because it overlaps both the board's top edge at 5.5 and the sheet's at
    // 9.5. Clip, sheet and board are all centred on x = 18.
    Painter.setBrush(Vertical(2, 10, QColor(246, 246, 250), QColor(128, 132, 140)));
    Painter.drawRoundedRect(QRectF(11.5, 2.5, 13, 8), 2, 2);
    Painter.setBrush(QColor(60, 60, 66));
    // The hole is painted dark, not cut out, so no key colour shows through it.
    Painter.drawEllipse(QRectF(16.5, 3.5, 3, 3));
    Painter.end();
    return OnKeyGround(Layer, BookButtonGround);
}

QImage DrawHomePicture(int Scale)
{
    QImage Layer = NewLayer(Scale);
    QPainter Painter(&Layer);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QRectF Orbit(1.5, 12, 33, 12);
    const QPen RingDark(QColor(120, 80, 0), 3.0, Qt::SolidLine, Qt::RoundCap);
    const QPen RingGold(QColor(255, 206, 40), 1.6, Qt::SolidLine, Qt::RoundCap);
    // Tilts the ring about (18, 18), the centre of Orbit. The angle is negative and y points down,
    // so the right end rises.
    Painter.translate(18, 18);
    Painter.rotate(-22);
    Painter.translate(-18, -18);
    // The back half of the ring passes behind the letter, the front half in front of it.
    for (const QPen& Pen : {RingDark, RingGold}) {
        Painter.setPen(Pen);
        // Angles are in sixteenths of a degree, counter-clockwise from the right, so this is the
        // upper half. The gold pen, 1.6 wide over the dark 3.0, leaves a dark rim of 0.7 on either
        // side.
        Painter.drawArc(Orbit, 0, 180 * 16);
    }
    // The letter stands upright, so the tilt is dropped here and must be set again, with the same
    // numbers, for the front half.
    Painter.resetTransform();

    QFont Font("Liberation Sans");
    Font.setPixelSize(40);
    Font.setBold(true);
    QPainterPath Letter;
    Letter.addText(0, 0, Font, QStringLiteral("e"));
    const QRectF Box = Letter.boundingRect();
    // Centred by the glyph's real outline, so it sits in the middle whatever font is substituted.
    // Moving the path and not the painter keeps the gradient below in picture coordinates.
    Letter.translate(18 - Box.center().x(), 18 - Box.center().y());
    Painter.setPen(QPen(QColor(0, 20, 90), 1.2));
    Painter.setBrush(Vertical(4, 32, QColor(110, 170, 255), QColor(0, 50, 180)));
    Painter.drawPath(Letter);

    Painter.translate(18, 18);
    Painter.rotate(-22);
    Painter.translate(-18, -18);
    for (const QPen& Pen : {RingDark, RingGold}) {
        Painter.setPen(Pen);
        Painter.drawArc(Orbit, 180 * 16, 180 * 16);
    }
    Painter.end();
    return OnKeyGround(Layer, WebButtonGround);
}

QImage DrawAddTopicsPicture(int Scale)
{
    QImage Layer = NewLayer(Scale);
    QPainter Painter(&Layer);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QPen Outline(QColor(36, 36, 6), 1.0);
    // The handle, behind the lid.
    Painter.setPen(QPen(QColor(36, 36, 6), 4.2));
    // No fill, so the opening under the handle stays transparent and becomes key.
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRoundedRect(QRectF(12.5, 5.5, 10, 9), 3, 3);
    // The same outline again with a narrower pen: 2.0 over 4.2 leaves a dark edge of 1.1 on both
    // sides.
    Painter.setPen(QPen(QColor(120, 118, 30), 2.0));
    Painter.drawRoundedRect(QRectF(12.5, 5.5, 10, 9), 3, 3);
    // The case.
    Painter.setPen(Outline);
    Painter.setBrush(Vertical(11, 30, QColor(176, 172, 62), QColor(100, 98, 16)));
    // The case starts at 11.5 and so hides the handle's lower bar at 14.5.
    Painter.drawRoundedRect(QRectF(3.5, 11.5, 28, 18), 2.5, 2.5);
    Painter.setPen(QPen(QColor(70, 68, 8), 1.0));
    Painter.drawLine(QPointF(4, 17.5), QPointF(31, 17.5)); // the lid's seam
    Painter.setPen(Outline);
    Painter.setBrush(QColor(222, 200, 96));
    // Painted after the seam at 17.5, which they straddle. Each lock is 6 units in from its end of
    // the case.
    Painter.drawRect(QRectF(9.5, 16.5, 3, 3)); // the locks
    Painter.drawRect(QRectF(22.5, 16.5, 3, 3));
    // The green plus at the lower right.
    const QPolygonF Plus({{25.5, 20.5},
                          {29.5, 20.5},
                          {29.5, 24.5},
                          {33.5, 24.5},
                          {33.5, 28.5},
                          {29.5, 28.5},
                          {29.5, 32.5},
                          {25.5, 32.5},
                          {25.5, 28.5},
                          {21.5, 28.5},
                          {21.5, 24.5},
                          {25.5, 24.5}});
    // The plus is 12 units across with arms 4 wide. It is drawn last since it covers the case's
    // lower right corner, and its top at 20.5 just clears the right lock, which ends at 19.5.
    Painter.setPen(QPen(QColor(0, 60, 0), 1.0));
    Painter.setBrush(Vertical(20, 33, QColor(90, 240, 90), QColor(0, 150, 20)));
    Painter.drawPolygon(Plus);
    Painter.end();
    return OnKeyGround(Layer, WebButtonGround);
}

} // namespace artgen
