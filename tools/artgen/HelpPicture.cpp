// The help button: a hand-lettered HELP! above someone sinking in green water, on the window's
// own marble, so the picture sits in the margin without a seam.

#include "Keyed.h"
#include "Marble.h"
#include "Noise.h"
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace artgen {
namespace {

constexpr int Width = 84, Height = 67;

struct Letter {
    double left;   // cell position in the picture
    double tilt;   // degrees, for the hand-made look
    QPainterPath strokes;
};

QPainterPath Line(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    auto it = points.begin();
    p.moveTo(*it);
    for (++it; it != points.end(); ++it)
        p.lineTo(*it);
    return p;
}

std::vector<Letter> Lettering()
{
    QPainterPath h = Line({{1, 0.5}, {1.6, 21.5}});
    h.addPath(Line({{10.8, 0}, {10.2, 21.8}}));
    h.addPath(Line({{1.3, 11.2}, {10.5, 10.4}}));
    QPainterPath e = Line({{9.6, 0.8}, {1.2, 0.2}, {1.0, 21.6}, {10.0, 21.0}});
    e.addPath(Line({{1.1, 10.6}, {7.6, 10.2}}));
    QPainterPath l = Line({{1.4, 0}, {1.0, 21.4}, {9.2, 21.8}});
    QPainterPath pBowl = Line({{1.2, 21.8}, {1.0, 0.6}});
    pBowl.moveTo(1.0, 0.6);
    pBowl.cubicTo(13.0, -1.0, 13.0, 12.6, 1.4, 11.6);
    QPainterPath bang = Line({{2.2, 0}, {1.8, 14.5}});
    bang.addEllipse(QPointF(1.8, 20.6), 1.0, 1.0);
    return {{8, -5, h}, {23.5, 3, e}, {37, -2, l}, {49.5, 4, pBowl}, {65, 8, bang}};
}

void PaintLettering(QPainter& p)
{
    QPainterPathStroker pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    for (const Letter& letter : Lettering()) {
        QTransform place;
        place.translate(letter.left + 5, 5 + 11);
        place.rotate(letter.tilt);
        place.translate(-5, -11);
        const QPainterPath path = place.map(letter.strokes);
        pen.setWidth(6.4);
        const QPainterPath outer = pen.createStroke(path).simplified();
        p.fillPath(outer.translated(1.3, 1.3), QColor(60, 20, 24, 120));
        p.fillPath(outer, QColor(104, 0, 6));
        pen.setWidth(4.0);
        QLinearGradient red(0, 4, 0, 28);
        red.setColorAt(0, QColor(255, 70, 50));
        red.setColorAt(1, QColor(196, 10, 16));
        p.fillPath(pen.createStroke(path).simplified(), red);
        pen.setWidth(1.1);
        p.fillPath(pen.createStroke(path.translated(-0.7, -0.8)), QColor(255, 170, 150, 150));
    }
}

// The water: a band of waves with a wavy crest line on top and a gentler swell below.
QPainterPath WaterPath()
{
    QPainterPath water;
    water.moveTo(3, 53);
    // Pointed crests between wide troughs read as waves, not as a hedge.
    for (int i = 0; i < 8; ++i) {
        const double x0 = 3 + i * 9.75, crest = 49.6 + (i % 2) * 0.7;
        water.cubicTo(x0 + 3, 53, x0 + 4.4, 52, x0 + 4.9, crest);
        water.cubicTo(x0 + 5.4, 52, x0 + 6.8, 53, x0 + 9.75, 53);
    }
    for (int i = 0; i < 4; ++i) {
        const double x0 = 81 - i * 19.5;
        water.cubicTo(x0 - 4, 62 - (i % 2), x0 - 12, 65.5, x0 - 19.5, 63.5 - (i % 2) * 0.5);
    }
    water.cubicTo(0, 62, 1, 56, 3, 53);
    return water;
}

void PaintHand(QPainter& p, QPointF hand, double side, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    for (int f = 0; f < 4; ++f) {
        const double angle = (-90 + side * (f * 24 - 30)) * 3.14159265 / 180;
        p.drawLine(hand, hand + QPointF(std::cos(angle), std::sin(angle)) * (f == 0 ? 4.0 : 5.0));
    }
}

void PaintArm(QPainter& p, QPointF shoulder, QPointF hand, double side)
{
    const QColor skin(240, 192, 152), line(96, 48, 24);
    p.setPen(QPen(line, 5.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hand);
    PaintHand(p, hand, side, line, 3.2);
    p.setPen(QPen(skin, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(shoulder, hand);
    PaintHand(p, hand, side, skin, 1.3);
}

void PaintSinker(QPainter& p)
{
    PaintArm(p, {36, 53}, {28.5, 37.5}, -1);
    PaintArm(p, {48, 53}, {55.5, 37.5}, 1);
    // The top of the head: hair, and a strip of forehead just above the surface.
    QPainterPath head;
    head.moveTo(36.2, 53);
    head.cubicTo(36.2, 42.5, 47.8, 42.5, 47.8, 53);
    head.closeSubpath();
    p.setPen(QPen(QColor(70, 36, 14), 1.0));
    p.setBrush(QColor(236, 186, 146));
    p.drawPath(head);
    QPainterPath hair;
    hair.moveTo(36.3, 49.6);
    hair.cubicTo(36.2, 42.4, 47.8, 42.4, 47.7, 49.6);
    hair.cubicTo(44, 47.4, 40, 47.4, 36.3, 49.6);
    p.setBrush(QColor(112, 60, 22));
    p.drawPath(hair);
}

QLinearGradient WaterDepth()
{
    QLinearGradient depth(0, 49, 0, 65);
    depth.setColorAt(0, QColor(120, 214, 150));
    depth.setColorAt(0.3, QColor(44, 160, 96));
    depth.setColorAt(1, QColor(16, 96, 58));
    return depth;
}

void PaintPool(QPainter& p)
{
    const QPainterPath water = WaterPath();
    p.fillPath(water.translated(1.2, 1.5), QColor(60, 30, 36, 60));
    p.fillPath(water, WaterDepth());
}

QPainterPath Swell(double y, double amplitude, double from, double to)
{
    QPainterPath swell;
    swell.moveTo(from, y);
    for (double x = from; x + 8 <= to; x += 8)
        swell.cubicTo(x + 2.5, y - amplitude, x + 5.5, y - amplitude, x + 8, y);
    return swell;
}

// In front of the sinker: the surface closing over the arms and head, the crests and the ripples.
void PaintSurface(QPainter& p)
{
    const QPainterPath water = WaterPath();
    QPainterPath below;
    below.addRect(0, 52.4, Width, 20);
    p.fillPath(water.intersected(below), WaterDepth());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 250, 215), 1.0));
    p.drawArc(QRectF(29, 51, 26, 5), 185 * 16, 170 * 16);
    p.setPen(QPen(QColor(160, 232, 186), 1.0));
    p.drawPath(Swell(57.5, 2.2, 9, 77));
    p.setPen(QPen(QColor(96, 190, 136), 1.0));
    p.drawPath(Swell(61.5, 1.8, 15, 71));
    p.setPen(QPen(QColor(12, 70, 40), 1.0));
    p.drawPath(water);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 255, 240));
    for (QPointF drop : {QPointF(24, 47), QPointF(60, 47.5), QPointF(31, 49.5), QPointF(53, 49), QPointF(42, 41.5),
                         QPointF(20.5, 43), QPointF(63.5, 43.5)})
        p.drawEllipse(drop, 0.9, 0.9);
}

} // namespace

QImage DrawHelpPicture()
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            picture.setPixel(x, y, ToQRgb(MarbleAt(HelpPictureLeft + x, HelpPictureTop + y)));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    PaintPool(p);
    PaintSinker(p);
    PaintSurface(p);
    PaintLettering(p);
    p.end();
    AvoidKeyExceptCorner(picture, HelpPictureKey);
    picture.setPixel(0, Height - 1, HelpPictureKey);
    return picture;
}

} // namespace artgen
