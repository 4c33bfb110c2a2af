// The window's whole surface: an open book lying on marble, with the bookmark and its cross.
// The places of the folded corners, the cross and the text areas are fixed by the window's controls;
// every other measure here is the drawing's own.

#include "Canvas.h"
#include "Marble.h"
#include "Noise.h"
#include "Pictures.h"
#include "Quantize.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace artgen {
namespace {

constexpr int Width = 640, Height = 450;
const QRectF Cover(8, 13, 517, 388);  // the book, pixels (8, 13) to (524, 400)
constexpr double Gutter = 266.5;      // the fold, the middle of the book
constexpr double MirrorSum = 533;     // x on the right page = MirrorSum - x on the left page
constexpr int Layers = 6;             // pages of the stack whose edges show beneath the open page
const QRectF Cross(304, 400, 21, 24); // the bookmark's cross: pixels (304, 400) to (324, 423)

const Rgb Paper{239, 222, 185};
const Rgb PageEdge{226, 207, 168};
const Rgb EdgeLine{139, 108, 72};
const Rgb Leather{86, 49, 27};

QPainterPath Mirrored(const QPainterPath& path) { return QTransform(-1, 0, 0, 1, MirrorSum, 0).map(path); }

// One page of a half of the book as seen from above. Layer 0 is the open page; each deeper layer
// steps outward and down, so their edges show as the layered page edges of the stack.
QPainterPath PagePath(int layer, bool right)
{
    const double outer = 31 - 2.0 * layer, top = 13 + 1.0 * layer, bottom = 365 + 3.0 * layer;
    QPainterPath p;
    p.moveTo(outer, top);
    p.cubicTo(150, top, 235, top + 0.5, Gutter, top + 5);
    p.lineTo(Gutter, bottom + 5);
    p.cubicTo(235, bottom + 0.5, 150, bottom, outer, bottom);
    p.closeSubpath();
    return right ? Mirrored(p) : p;
}

// The part of a page inside its dark edge line: one pixel off the outer side and the bottom.
QPainterPath PageInside(const QPainterPath& page, bool right)
{
    return page.intersected(QTransform::fromTranslate(right ? -1 : 1, -1).map(page));
}

Rgb MarbleShader(int x, int y) { return MarbleAt(x, y); }

Rgb LeatherShader(int x, int y)
{
    const double grain = 7 * Fbm(x / 2.2, y / 2.2, 2, 61) + 7 * Fbm(x / 28.0, y / 28.0, 3, 67);
    const double light = 1.08 - 0.16 * (x + y) / double(Width + Height);
    return Lift(Leather * light, grain);
}

Rgb PaperShader(int x, int y)
{
    const double d = std::fabs(x + 0.5 - Gutter);
    const double outer = x < Gutter ? x - 31 : 501 - x;
    const double shade = 0.40 * std::exp(-d / 5.0) + 0.11 * std::exp(-d / 15.0) + 0.08 * std::exp(-outer / 4.0);
    const double light = 1.0 - shade + 0.02 * (1.0 - y / double(Height));
    const double mottle = 3.0 * Fbm(x / 55.0, y / 55.0, 3, 71);
    const double fibre = 1.6 * (Hash01(x, y, 73) - 0.5) + 1.4 * GradientNoise(x / 1.3, y / 7.0, 79);
    return Lift(Paper * light, mottle + fibre);
}

Rgb EdgeShader(int layer, int x, int y)
{
    const double depth = 1.0 - 0.025 * layer;
    return Lift(PageEdge * depth, 3 * GradientNoise(x / 9.0, y / 1.2, 83 + layer));
}

void PaintMarble(QImage& canvas)
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            canvas.setPixel(x, y, ToQRgb(MarbleShader(x, y)));
}

void PaintShadow(QImage& canvas, const QPainterPath& path, QPointF offset, int blur, double factor,
                 const QRect& clip = QRect())
{
    QImage mask = Blurred(CoverageMask(canvas.size(), QTransform::fromTranslate(offset.x(), offset.y()).map(path)), blur);
    if (clip.isValid())
        mask = Clipped(mask, clip);
    ShadeMasked(canvas, mask, factor);
}

void PaintCover(QImage& canvas)
{
    QPainterPath cover;
    cover.addRoundedRect(Cover, 4, 4);
    PaintShadow(canvas, cover, {3, 3}, 3, 0.62);
    PaintPath(canvas, cover, LeatherShader);
    // The board's rim: light where it faces the light, dark where it turns away.
    QPainterPath rim = cover.subtracted(QTransform::fromTranslate(1, 1).map(cover));
    PaintPath(canvas, rim, Solid({150, 98, 60}), 0.8);
    QPainterPath dark = cover.subtracted(QTransform::fromTranslate(-1, -1).map(cover));
    PaintPath(canvas, dark, Solid({38, 20, 10}), 0.9);
    // The front of the lower board, seen a little from below.
    QPainterPath board;
    board.addRect(QRectF(9, 396, 515, 4));
    PaintPath(canvas, board.intersected(cover), [](int x, int y) { return LeatherShader(x, y) * 1.25; });
    // A gold-tooled line around the cover, a few pixels inside its edge.
    QPainterPath tooling;
    tooling.addRoundedRect(Cover.adjusted(4.5, 4.5, -4.5, -8.5), 2, 2);
    QPainterPathStroker stroke;
    stroke.setWidth(1.0);
    PaintPath(canvas, stroke.createStroke(tooling), Solid({196, 150, 66}), 0.75);
}

// A corner fitting in the corner's own frame: the corner at the origin, the legs along +x and +y.
constexpr double FittingLeg = 24;

QPainterPath FittingCurve()
{
    QPainterPath p;
    p.moveTo(FittingLeg, -1);
    p.quadTo(FittingLeg * 0.40, FittingLeg * 0.40, -1, FittingLeg);
    return p;
}

QPainterPath FittingShape()
{
    QPainterPath p = FittingCurve();
    p.lineTo(-1, -1);
    p.closeSubpath();
    return p;
}

Rgb GoldAt(double along) // 0 at the corner, about 1 at the inner curve
{
    const Rgb light{255, 231, 128}, mid{214, 162, 46}, dark{140, 94, 20};
    Rgb c = along < 0.45 ? Mix(light, mid, along / 0.45) : Mix(mid, dark, Clamp01((along - 0.45) / 0.55));
    const double shine = std::exp(-std::pow((along - 0.28) / 0.08, 2));
    return Mix(c, {255, 248, 210}, 0.55 * shine);
}

void PaintFitting(QImage& canvas, const QPainterPath& cover, QPointF corner, double sx, double sy)
{
    const QTransform place(sx, 0, 0, sy, corner.x(), corner.y());
    const QPainterPath shape = place.map(FittingShape()).intersected(cover);
    PaintShadow(canvas, shape, {1.5, 1.5}, 1, 0.7);
    PaintPath(canvas, shape, [=](int x, int y) {
        const double u = (x + 0.5 - corner.x()) * sx, v = (y + 0.5 - corner.y()) * sy;
        return GoldAt((u + v) / (FittingLeg * 0.9));
    });
    QPainterPathStroker edge;
    edge.setWidth(1.0);
    PaintPath(canvas, place.map(edge.createStroke(FittingCurve())).intersected(cover), Solid({96, 62, 12}), 0.9);
    QPainterPath engraving;
    engraving.moveTo(16.5, 1.5);
    engraving.quadTo(7, 7, 1.5, 16.5);
    edge.setWidth(0.8);
    PaintPath(canvas, place.map(edge.createStroke(engraving)), Solid({124, 82, 18}), 0.8);
    QPainterPath rivet;
    rivet.addEllipse(place.map(QPointF(5.6, 5.6)), 1.7, 1.7);
    PaintPath(canvas, rivet, Solid({110, 72, 14}));
    QPainterPath spark;
    spark.addEllipse(place.map(QPointF(5.6, 5.6)) - QPointF(0.5, 0.5), 0.7, 0.7);
    PaintPath(canvas, spark, Solid({255, 250, 220}));
}

void PaintFittings(QImage& canvas)
{
    QPainterPath cover;
    cover.addRoundedRect(Cover, 4, 4);
    PaintFitting(canvas, cover, Cover.topLeft(), 1, 1);
    PaintFitting(canvas, cover, Cover.topRight(), -1, 1);
    PaintFitting(canvas, cover, Cover.bottomLeft(), 1, -1);
    PaintFitting(canvas, cover, Cover.bottomRight(), -1, -1);
}

void PaintStack(QImage& canvas)
{
    for (int layer = Layers; layer >= 1; --layer)
        for (bool right : {false, true}) {
            const QPainterPath page = PagePath(layer, right);
            PaintPath(canvas, page, Solid(EdgeLine * (1.0 - 0.03 * layer)));
            PaintPath(canvas, PageInside(page, right), [layer](int x, int y) { return EdgeShader(layer, x, y); });
        }
}

// The ribbon comes out from under the right page and hangs over the page edges and the cover.
QPainterPath RibbonPath()
{
    QPainterPath p;
    p.moveTo(299.5, 352);
    p.lineTo(329.5, 352);
    p.cubicTo(329.8, 385, 330.2, 410, 330.0, 439);
    p.lineTo(314.8, 427.5);
    p.lineTo(299.2, 439);
    p.cubicTo(299.0, 410, 299.3, 385, 299.5, 352);
    p.closeSubpath();
    return p;
}

Rgb RibbonShader(int x, int y)
{
    const double t = Clamp01((x + 0.5 - 299.5) / 30.5);
    const double satin = 0.62 + 0.5 * std::pow(std::sin(3.14159 * t), 0.6) + 0.18 * std::exp(-std::pow((t - 0.33) / 0.08, 2));
    const double weave = (x % 2 == 0 ? 2.5 : -2.5) + 2 * GradientNoise(x / 3.0, y / 14.0, 89);
    return Lift(Rgb{34, 128, 62} * satin, weave);
}

void PaintRibbon(QImage& canvas)
{
    const QPainterPath ribbon = RibbonPath();
    PaintShadow(canvas, ribbon, {2.5, 2}, 2, 0.6);
    PaintPath(canvas, ribbon, RibbonShader);
    QPainterPathStroker edge;
    edge.setWidth(1.0);
    PaintPath(canvas, edge.createStroke(ribbon).intersected(ribbon), Solid({16, 70, 32}), 0.9);
}

void PaintOpenPages(QImage& canvas)
{
    for (bool right : {false, true}) {
        const QPainterPath page = PagePath(0, right);
        PaintPath(canvas, page, Solid(EdgeLine * 0.92));
        PaintPath(canvas, PageInside(page, right), PaperShader);
    }
    // The fold: where the two pages dip into the spine.
    QPainterPath fold;
    fold.moveTo(Gutter, 18);
    fold.lineTo(Gutter, 370);
    QPainterPathStroker line;
    line.setWidth(1.6);
    PaintPath(canvas, line.createStroke(fold), Solid({74, 46, 26}), 0.9);
}

// A dog-ear in the rectangle of its hot zone: the corner at `corner` folded over along the diagonal,
// the flap lying on the page and the page beneath showing in the shadow of the fold.
void PaintFoldedCorner(QImage& canvas, bool right)
{
    const QPointF corner = right ? QPointF(502, 13) : QPointF(31, 13);
    const double dx = right ? -23 : 23;
    const QPointF onTop(corner.x() + dx, 13), onSide(corner.x(), 43), tip(corner.x() + dx, 43);

    QPainterPath under;
    under.moveTo(corner);
    under.lineTo(onTop);
    under.lineTo(onSide);
    under.closeSubpath();
    // Beneath lies the next page, in the shadow of the lifted corner and darkest at the fold.
    PaintPath(canvas, under, [=](int x, int y) {
        const double fromFold = 1 - std::fabs((x + 0.5 - corner.x()) / dx) - (y + 0.5 - 13) / 30.0;
        return Paper * (0.70 + 0.16 * Clamp01(fromFold * 2.2)) + Rgb{0, -4, -12};
    });
    QPainterPathStroker line;
    line.setWidth(1.0);

    QPainterPath flap;
    flap.moveTo(onTop);
    flap.lineTo(tip);
    flap.lineTo(onSide);
    flap.closeSubpath();
    // The back of the page, lit from the upper left, a shade darker along the fold.
    PaintPath(canvas, flap, [=](int x, int y) {
        const double toTip = Clamp01(std::fabs((x + 0.5 - corner.x()) / dx) + (y + 0.5 - 13) / 30.0 - 1);
        return Mix(Rgb{206, 184, 140}, Rgb{252, 244, 222}, std::pow(toTip, 0.6));
    });
    PaintPath(canvas, line.createStroke(flap).intersected(flap), Solid({104, 74, 44}));
}

void PaintCross(QImage& canvas)
{
    QPainterPath strokes;
    strokes.moveTo(308.5, 405.5);
    strokes.lineTo(320.5, 418.5);
    strokes.moveTo(320.5, 405.5);
    strokes.lineTo(308.5, 418.5);
    QPainterPath zone;
    zone.addRect(Cross);
    QPainterPathStroker pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidth(7);
    PaintShadow(canvas, pen.createStroke(strokes).intersected(zone), {1.2, 1.2}, 1, 0.65, Cross.toRect());
    PaintPath(canvas, pen.createStroke(strokes).intersected(zone), Solid({12, 26, 92}));
    pen.setWidth(4.4);
    PaintPath(canvas, pen.createStroke(strokes), [](int x, int y) {
        return Mix(Rgb{96, 150, 255}, Rgb{28, 70, 200}, Clamp01((x + y - 708.0) / 30.0));
    });
    pen.setWidth(1.2);
    PaintPath(canvas, pen.createStroke(QTransform::fromTranslate(-0.8, -0.8).map(strokes)), Solid({190, 214, 255}), 0.55);
}

// The picture's edge as a raised slab: a light rim along the top and left, a darkening over the
// last eight pixels towards the right and the bottom.
void PaintSlabEdge(QImage& canvas)
{
    auto fall = [](int pos, int size) {
        const int into = pos - (size - 9);
        return into <= 0 ? 1.0 : 1.0 - 0.46 * std::pow(into / 8.0, 1.25);
    };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            Rgb c = FromQRgb(canvas.pixel(x, y));
            const int rim = std::min(x, y);
            if (rim < 3 && x < Width - 9 + rim && y < Height - 9 + rim)
                c = Mix(c, {250, 246, 244}, 0.55 - 0.17 * rim);
            canvas.setPixel(x, y, ToQRgb(c * (fall(x, Width) * fall(y, Height))));
        }
}

} // namespace

QImage DrawBookPicture()
{
    QImage canvas(Width, Height, QImage::Format_RGB32);
    PaintMarble(canvas);
    PaintCover(canvas);
    PaintFittings(canvas);
    PaintStack(canvas);
    PaintRibbon(canvas);
    PaintOpenPages(canvas);
    PaintFoldedCorner(canvas, false);
    PaintFoldedCorner(canvas, true);
    PaintCross(canvas);
    PaintSlabEdge(canvas);
    return ToIndexed8(canvas);
}

} // namespace artgen
