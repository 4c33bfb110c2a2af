// The help button: a hand-lettered HELP! above someone sinking in green water, on the window's
// own marble, so the picture sits in the margin without a seam.

#include "Canvas.h"
#include "Keyed.h"
#include "Marble.h"
#include "Pictures.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace artgen {
namespace {

constexpr int Width = 84, Height = 67;

// Strokes holds centre lines in a cell about 10 wide and 22 high; PaintLettering widens them into
// solid letters.
struct Letter {
    double Left; // where its cell starts in the picture
    double Tilt; // degrees, for the hand-made look
    QPainterPath Strokes;
};

// Joins the points into an open line. The list must hold at least one point, as the first is read
// unconditionally.
QPainterPath Line(std::initializer_list<QPointF> Points)
{
    QPainterPath Path;
    auto It = Points.begin();
    Path.moveTo(*It);
    for (++It; It != Points.end(); ++It)
        Path.lineTo(*It);
    return Path;
}

std::vector<Letter> Lettering()
{
    QPainterPath H = Line({{1, 0.5}, {1.6, 21.5}});
    H.addPath(Line({{10.8, 0}, {10.2, 21.8}}));
    H.addPath(Line({{1.3, 11.2}, {10.5, 10.4}}));
    QPainterPath E = Line({{9.6, 0.8}, {1.2, 0.2}, {1.0, 21.6}, {10.0, 21.0}});
    E.addPath(Line({{1.1, 10.6}, {7.6, 10.2}}));
    QPainterPath L = Line({{1.4, 0}, {1.0, 21.4}, {9.2, 21.8}});
    QPainterPath PBowl = Line({{1.2, 21.8}, {1.0, 0.6}});
    PBowl.moveTo(1.0, 0.6);
    PBowl.cubicTo(13.0, -1.0, 13.0, 12.6, 1.4, 11.6);
    QPainterPath Bang = Line({{2.2, 0}, {1.8, 14.5}});
    // The dot's circle is small because the pen adds half its width: radius 1 grows to 4.2 under
    // the 6.4 pen.
    Bang.addEllipse(QPointF(1.8, 20.6), 1.0, 1.0);
    return {{8, -5, H}, {23.5, 3, E}, {37, -2, L}, {49.5, 4, PBowl}, {65, 8, Bang}};
}

void PaintLettering(QPainter& Painter)
{
    QPainterPathStroker Pen;
    Pen.setCapStyle(Qt::RoundCap);
    Pen.setJoinStyle(Qt::RoundJoin);
    for (const Letter& Glyph : Lettering()) {
        QTransform Place;
        // The transform applies these steps to a point in reverse order, so the letter turns about
        // its cell's centre (5, 11), which stays put at any tilt. For the H, with Left 8, that
        // centre lands on (13, 16).
        Place.translate(Glyph.Left + 5, 5 + 11);
        Place.rotate(Glyph.Tilt);
        Place.translate(-5, -11);
        const QPainterPath Path = Place.map(Glyph.Strokes);
        Pen.setWidth(6.4);
        const QPainterPath Outer = Pen.createStroke(Path).simplified();
        Painter.fillPath(Outer.translated(1.3, 1.3), QColor(60, 20, 24, 120));
        Painter.fillPath(Outer, QColor(104, 0, 6));
        Pen.setWidth(4.0);
        // The gradient runs in picture coordinates, so all the letters share the same shading by
        // height.
        QLinearGradient Red(0, 4, 0, 28);
        Red.setColorAt(0, QColor(255, 70, 50));
        Red.setColorAt(1, QColor(196, 10, 16));
        Painter.fillPath(Pen.createStroke(Path).simplified(), Red);
        Pen.setWidth(1.1);
        Painter.fillPath(Pen.createStroke(Path.translated(-0.7, -0.8)), QColor(255, 170, 150, 150));
    }
}

// The water: a band of waves with a wavy crest line on top and a gentler swell below.
QPainterPath WaterPath()
{
    QPainterPath Water;
    Water.moveTo(3, 53);
    // Pointed crests between wide troughs read as waves, not as a hedge.
    for (int I = 0; I < 8; ++I) {
        // Eight waves of 9.75 span 78 pixels, from x = 3 to 81. Crest alternates between 49.6 and
        // 50.3, so neighbouring waves differ a little.
        const double X0 = 3 + I * 9.75, Crest = 49.6 + (I % 2) * 0.7;
        Water.cubicTo(X0 + 3, 53, X0 + 4.4, 52, X0 + 4.9, Crest);
        Water.cubicTo(X0 + 5.4, 52, X0 + 6.8, 53, X0 + 9.75, 53);
    }
    for (int I = 0; I < 4; ++I) {
        // The underside runs back from right to left in four swells of 19.5, again 78 pixels, so
        // it ends at x = 3 below the starting point.
        const double X0 = 81 - I * 19.5;
        Water.cubicTo(X0 - 4, 62 - (I % 2), X0 - 12, 65.5, X0 - 19.5, 63.5 - (I % 2) * 0.5);
    }
    Water.cubicTo(0, 62, 1, 56, 3, 53);
    return Water;
}

void PaintHand(QPainter& Painter, QPointF Hand, double Side, const QColor& Colour, double Thickness)
{
    Painter.setPen(QPen(Colour, Thickness, Qt::SolidLine, Qt::RoundCap));
    for (int F = 0; F < 4; ++F) {
        // With y pointing down, -90 degrees is straight up, and Side mirrors the spread. For Side
        // 1 the fingers point to -120, -96, -72 and -48 degrees; the first, shorter one leans
        // towards the head.
        const double Angle = (-90 + Side * (F * 24 - 30)) * 3.14159265 / 180;
        Painter.drawLine(Hand, Hand + QPointF(std::cos(Angle), std::sin(Angle)) * (F == 0 ? 4.0 : 5.0));
    }
}

// Draws the whole arm and hand in the dark colour, then again thinner in skin colour. Finishing
// the dark pass first keeps an outline from crossing the wrist.
void PaintArm(QPainter& Painter, QPointF Shoulder, QPointF Hand, double Side)
{
    const QColor Skin(240, 192, 152), Line(96, 48, 24);
    Painter.setPen(QPen(Line, 5.6, Qt::SolidLine, Qt::RoundCap));
    Painter.drawLine(Shoulder, Hand);
    PaintHand(Painter, Hand, Side, Line, 3.2);
    // PaintHand has replaced the pen, so it must be set again here.
    Painter.setPen(QPen(Skin, 3.4, Qt::SolidLine, Qt::RoundCap));
    Painter.drawLine(Shoulder, Hand);
    PaintHand(Painter, Hand, Side, Skin, 1.3);
}

void PaintSinker(QPainter& Painter)
{
    // Arms and head reach down to y = 53, just below the 52.4 line from which PaintSurface paints
    // water over them.
    PaintArm(Painter, {36, 53}, {28.5, 37.5}, -1);
    PaintArm(Painter, {48, 53}, {55.5, 37.5}, 1);
    // The top of the head: hair, and a strip of forehead just above the surface.
    QPainterPath Head;
    Head.moveTo(36.2, 53);
    Head.cubicTo(36.2, 42.5, 47.8, 42.5, 47.8, 53);
    Head.closeSubpath();
    Painter.setPen(QPen(QColor(70, 36, 14), 1.0));
    Painter.setBrush(QColor(236, 186, 146));
    Painter.drawPath(Head);
    QPainterPath Hair;
    Hair.moveTo(36.3, 49.6);
    Hair.cubicTo(36.2, 42.4, 47.8, 42.4, 47.7, 49.6);
    Hair.cubicTo(44, 47.4, 40, 47.4, 36.3, 49.6);
    Painter.setBrush(QColor(112, 60, 22));
    Painter.drawPath(Hair);
}

// Used for both the pool and the water in front of the sinker, so the second fill matches the
// first without a visible join.
QLinearGradient WaterDepth()
{
    QLinearGradient Depth(0, 49, 0, 65);
    Depth.setColorAt(0, QColor(120, 214, 150));
    Depth.setColorAt(0.3, QColor(44, 160, 96));
    Depth.setColorAt(1, QColor(16, 96, 58));
    return Depth;
}

void PaintPool(QPainter& Painter)
{
    const QPainterPath Water = WaterPath();
    Painter.fillPath(Water.translated(1.2, 1.5), QColor(60, 30, 36, 60));
    Painter.fillPath(Water, WaterDepth());
}

// Draws only whole waves of 8 pixels. From 9 to 77 there is room for eight, so the line ends at
// 73.
QPainterPath Swell(double Y, double Amplitude, double From, double To)
{
    QPainterPath Swell;
    Swell.moveTo(From, Y);
    for (double X = From; X + 8 <= To; X += 8)
        Swell.cubicTo(X + 2.5, Y - Amplitude, X + 5.5, Y - Amplitude, X + 8, Y);
    return Swell;
}

// In front of the sinker: the surface closing over the arms and head, the crests and the ripples.
void PaintSurface(QPainter& Painter)
{
    const QPainterPath Water = WaterPath();
    QPainterPath Below;
    Below.addRect(0, 52.4, Width, 20);
    Painter.fillPath(Water.intersected(Below), WaterDepth());
    Painter.setBrush(Qt::NoBrush);
    Painter.setPen(QPen(QColor(200, 250, 215), 1.0));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this is the
    // lower half of the ellipse.
    Painter.drawArc(QRectF(29, 51, 26, 5), 185 * 16, 170 * 16);
    Painter.setPen(QPen(QColor(160, 232, 186), 1.0));
    Painter.drawPath(Swell(57.5, 2.2, 9, 77));
    Painter.setPen(QPen(QColor(96, 190, 136), 1.0));
    Painter.drawPath(Swell(61.5, 1.8, 15, 71));
    Painter.setPen(QPen(QColor(12, 70, 40), 1.0));
    Painter.drawPath(Water);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(232, 255, 240));
    for (QPointF Drop : {QPointF(24, 47), QPointF(60, 47.5), QPointF(31, 49.5), QPointF(53, 49), QPointF(42, 41.5),
                         QPointF(20.5, 43), QPointF(63.5, 43.5)})
        Painter.drawEllipse(Drop, 0.9, 0.9);
}

} // namespace

QImage DrawHelpPicture(int Scale)
{
    QImage Picture = NewCanvas(Width, Height, Scale, QImage::Format_RGB32);
    // setPixel counts device pixels, while the painter below works in design pixels. The offsets
    // sample the marble at the picture's place in the window: at scale 2, X = 3 lies 1.5 design
    // pixels from its left edge.
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Picture.setPixel(
                X, Y,
                ToQRgb(MarbleAt(HelpPictureLeft + double(X) / Scale, HelpPictureTop + double(Y) / Scale, 1.0 / Scale)));
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    // The order gives the depth: the sinker stands before the pool, and the surface then covers
    // the lower ends of the figure.
    PaintPool(Painter);
    PaintSinker(Painter);
    PaintSurface(Painter);
    PaintLettering(Painter);
    // The painter has to finish before the pixels are changed directly.
    Painter.end();
    AvoidKeyExceptCorner(Picture, HelpPictureKey);
    // Set last, so the bottom-left device pixel holds exactly the key colour at every scale.
    Picture.setPixel(0, Picture.height() - 1, HelpPictureKey);
    return Picture;
}

} // namespace artgen
