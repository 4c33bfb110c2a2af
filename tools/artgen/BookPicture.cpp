// The window's whole surface: an open book lying on marble, with the bookmark and its cross.
// The places of the folded corners, the cross and the text areas are fixed by the window's controls;
// every other measure here is the drawing's own.

#include "Canvas.h"
#include "Marble.h"
#include "Noise.h"
#include "Pictures.h"
#include "Quantize.h"

#include <cmath>
#include <QPainter>
#include <QTransform>

namespace artgen {
namespace {

constexpr int Width = 640, Height = 450;
const QRectF BookRect(8, 13, 517, 388); // the book, pixels (8, 13) to (524, 400)
constexpr double Gutter = 266.5;        // the fold, the middle of the book
constexpr double MirrorSum = 533;       // x on the right page = MirrorSum - x on the left page
constexpr int Layers = 6;               // pages of the stack whose edges show beneath the open page
const QRectF Cross(304, 400, 21, 24);   // the bookmark's cross: pixels (304, 400) to (324, 423)

const Rgb Paper{239, 222, 185};
const Rgb PageEdge{226, 207, 168};
const Rgb EdgeLine{139, 108, 72};
const Rgb Leather{86, 49, 27};

QPainterPath Mirrored(const QPainterPath& Path) { return QTransform(-1, 0, 0, 1, MirrorSum, 0).map(Path); }

// One page of a half of the book as seen from above. Layer 0 is the open page; each deeper layer
// steps outward and down, so their edges show as the layered page edges of the stack.
QPainterPath PagePath(int Layer, bool Right)
{
    const double Outer = 31 - 2.0 * Layer, Top = 13 + 1.0 * Layer, Bottom = 365 + 3.0 * Layer;
    QPainterPath P;
    P.moveTo(Outer, Top);
    P.cubicTo(150, Top, 235, Top + 0.5, Gutter, Top + 5);
    P.lineTo(Gutter, Bottom + 5);
    P.cubicTo(235, Bottom + 0.5, 150, Bottom, Outer, Bottom);
    P.closeSubpath();
    return Right ? Mirrored(P) : P;
}

// The part of a page inside its dark edge line: one pixel off the outer side and the bottom.
QPainterPath PageInside(const QPainterPath& Page, bool Right)
{
    return Page.intersected(QTransform::fromTranslate(Right ? -1 : 1, -1).map(Page));
}

Rgb LeatherShader(double X, double Y)
{
    const double Grain = 7 * Fbm(X / 2.2, Y / 2.2, 2, 61) + 7 * Fbm(X / 28.0, Y / 28.0, 3, 67);
    const double Light = 1.08 - 0.16 * (X + Y) / double(Width + Height);
    return Lift(Leather * Light, Grain);
}

Rgb PaperShader(double X, double Y)
{
    const double D = std::fabs(X + 0.5 - Gutter);
    const double Outer = X < Gutter ? X - 31 : 501 - X;
    const double Shade = 0.40 * std::exp(-D / 5.0) + 0.11 * std::exp(-D / 15.0) + 0.08 * std::exp(-Outer / 4.0);
    const double Light = 1.0 - Shade + 0.02 * (1.0 - Y / double(Height));
    const double Mottle = 3.0 * Fbm(X / 55.0, Y / 55.0, 3, 71);
    const double Fibre = 1.6 * (Hash01(Cell(X), Cell(Y), 73) - 0.5) + 1.4 * GradientNoise(X / 1.3, Y / 7.0, 79);
    return Lift(Paper * Light, Mottle + Fibre);
}

Rgb EdgeShader(int Layer, double X, double Y)
{
    const double Depth = 1.0 - 0.025 * Layer;
    return Lift(PageEdge * Depth, 3 * GradientNoise(X / 9.0, Y / 1.2, 83 + Layer));
}

void PaintMarble(QImage& Canvas)
{
    const int S = ScaleOf(Canvas);
    for (int Y = 0; Y < Canvas.height(); ++Y)
        for (int X = 0; X < Canvas.width(); ++X)
            Canvas.setPixel(X, Y, ToQRgb(MarbleAt(double(X) / S, double(Y) / S, 1.0 / S)));
}

void PaintShadow(QImage& Canvas, const QPainterPath& Path, QPointF Offset, int Blur, double Factor,
                 const QRect& Clip = QRect())
{
    const QPainterPath Cast = QTransform::fromTranslate(Offset.x(), Offset.y()).map(Path);
    QImage Mask = Blurred(CoverageMask(Canvas, Cast), Blur);
    if (Clip.isValid())
        Mask = Clipped(Mask, Clip);
    ShadeMasked(Canvas, Mask, Factor);
}

void PaintCover(QImage& Canvas)
{
    QPainterPath Cover;
    Cover.addRoundedRect(BookRect, 4, 4);
    PaintShadow(Canvas, Cover, {3, 3}, 3, 0.62);
    PaintPath(Canvas, Cover, LeatherShader);
    // The board's rim: light where it faces the light, dark where it turns away.
    QPainterPath Rim = Cover.subtracted(QTransform::fromTranslate(1, 1).map(Cover));
    PaintPath(Canvas, Rim, Solid({150, 98, 60}), 0.8);
    QPainterPath Dark = Cover.subtracted(QTransform::fromTranslate(-1, -1).map(Cover));
    PaintPath(Canvas, Dark, Solid({38, 20, 10}), 0.9);
    // The front of the lower board, seen a little from below.
    QPainterPath Board;
    Board.addRect(QRectF(9, 396, 515, 4));
    PaintPath(Canvas, Board.intersected(Cover), [](double X, double Y) { return LeatherShader(X, Y) * 1.25; });
    // A gold-tooled line around the cover, a few pixels inside its edge.
    QPainterPath Tooling;
    Tooling.addRoundedRect(BookRect.adjusted(4.5, 4.5, -4.5, -8.5), 2, 2);
    QPainterPathStroker Stroke;
    Stroke.setWidth(1.0);
    PaintPath(Canvas, Stroke.createStroke(Tooling), Solid({196, 150, 66}), 0.75);
}

// A corner fitting is drawn in the corner's own frame: the corner at the origin, the legs along +x
// and +y, the inner edge a curve bowed towards the corner.
constexpr double FittingLeg = 24;

QPainterPath FittingCurve()
{
    QPainterPath P;
    P.moveTo(FittingLeg, -1);
    P.quadTo(FittingLeg * 0.40, FittingLeg * 0.40, -1, FittingLeg);
    return P;
}

QPainterPath FittingShape()
{
    QPainterPath P = FittingCurve();
    P.lineTo(-1, -1);
    P.closeSubpath();
    return P;
}

Rgb GoldAt(double Along) // 0 at the corner, about 1 at the inner curve
{
    const Rgb Light{255, 231, 128}, Mid{214, 162, 46}, Dark{140, 94, 20};
    Rgb C = Along < 0.45 ? Mix(Light, Mid, Along / 0.45) : Mix(Mid, Dark, Clamp01((Along - 0.45) / 0.55));
    const double Shine = std::exp(-std::pow((Along - 0.28) / 0.08, 2));
    return Mix(C, {255, 248, 210}, 0.55 * Shine);
}

void PaintFitting(QImage& Canvas, const QPainterPath& Cover, QPointF Corner, double ScaleX, double ScaleY)
{
    const QTransform Place(ScaleX, 0, 0, ScaleY, Corner.x(), Corner.y());
    const QPainterPath Shape = Place.map(FittingShape()).intersected(Cover);
    PaintShadow(Canvas, Shape, {1.5, 1.5}, 1, 0.7);
    PaintPath(Canvas, Shape, [=](double X, double Y) {
        const double U = (X + 0.5 - Corner.x()) * ScaleX, V = (Y + 0.5 - Corner.y()) * ScaleY;
        return GoldAt((U + V) / (FittingLeg * 0.9));
    });
    QPainterPathStroker Edge;
    Edge.setWidth(1.0);
    PaintPath(Canvas, Place.map(Edge.createStroke(FittingCurve())).intersected(Cover), Solid({96, 62, 12}), 0.9);
    QPainterPath Engraving;
    Engraving.moveTo(16.5, 1.5);
    Engraving.quadTo(7, 7, 1.5, 16.5);
    Edge.setWidth(0.8);
    PaintPath(Canvas, Place.map(Edge.createStroke(Engraving)), Solid({124, 82, 18}), 0.8);
    QPainterPath Rivet;
    Rivet.addEllipse(Place.map(QPointF(5.6, 5.6)), 1.7, 1.7);
    PaintPath(Canvas, Rivet, Solid({110, 72, 14}));
    QPainterPath Spark;
    Spark.addEllipse(Place.map(QPointF(5.6, 5.6)) - QPointF(0.5, 0.5), 0.7, 0.7);
    PaintPath(Canvas, Spark, Solid({255, 250, 220}));
}

void PaintFittings(QImage& Canvas)
{
    QPainterPath Cover;
    Cover.addRoundedRect(BookRect, 4, 4);
    PaintFitting(Canvas, Cover, BookRect.topLeft(), 1, 1);
    PaintFitting(Canvas, Cover, BookRect.topRight(), -1, 1);
    PaintFitting(Canvas, Cover, BookRect.bottomLeft(), 1, -1);
    PaintFitting(Canvas, Cover, BookRect.bottomRight(), -1, -1);
}

void PaintStack(QImage& Canvas)
{
    for (int Layer = Layers; Layer >= 1; --Layer)
        for (bool Right : {false, true}) {
            const QPainterPath Page = PagePath(Layer, Right);
            PaintPath(Canvas, Page, Solid(EdgeLine * (1.0 - 0.03 * Layer)));
            PaintPath(Canvas, PageInside(Page, Right), [Layer](double X, double Y) { return EdgeShader(Layer, X, Y); });
        }
}

// The ribbon comes out from under the right page and hangs over the page edges and the cover.
QPainterPath RibbonPath()
{
    QPainterPath P;
    P.moveTo(299.5, 352);
    P.lineTo(329.5, 352);
    P.cubicTo(329.8, 385, 330.2, 410, 330.0, 439);
    P.lineTo(314.8, 427.5);
    P.lineTo(299.2, 439);
    P.cubicTo(299.0, 410, 299.3, 385, 299.5, 352);
    P.closeSubpath();
    return P;
}

Rgb RibbonShader(double X, double Y)
{
    const double T = Clamp01((X + 0.5 - 299.5) / 30.5);
    // Satin: dark at the folded-under edges, a broad sheen across, and a narrow glint left of the middle.
    const double Sheen = 0.5 * std::pow(std::sin(3.14159 * T), 0.6);
    const double Glint = 0.18 * std::exp(-std::pow((T - 0.33) / 0.08, 2));
    const double Satin = 0.62 + Sheen + Glint;
    const double Weave = (Cell(X) % 2 == 0 ? 2.5 : -2.5) + 2 * GradientNoise(X / 3.0, Y / 14.0, 89);
    return Lift(Rgb{34, 128, 62} * Satin, Weave);
}

void PaintRibbon(QImage& Canvas)
{
    const QPainterPath Ribbon = RibbonPath();
    PaintShadow(Canvas, Ribbon, {2.5, 2}, 2, 0.6);
    PaintPath(Canvas, Ribbon, RibbonShader);
    QPainterPathStroker Edge;
    Edge.setWidth(1.0);
    PaintPath(Canvas, Edge.createStroke(Ribbon).intersected(Ribbon), Solid({16, 70, 32}), 0.9);
}

void PaintOpenPages(QImage& Canvas)
{
    for (bool Right : {false, true}) {
        const QPainterPath Page = PagePath(0, Right);
        PaintPath(Canvas, Page, Solid(EdgeLine * 0.92));
        PaintPath(Canvas, PageInside(Page, Right), PaperShader);
    }
    // The fold: where the two pages dip into the spine.
    QPainterPath Fold;
    Fold.moveTo(Gutter, 18);
    Fold.lineTo(Gutter, 370);
    QPainterPathStroker Line;
    Line.setWidth(1.6);
    PaintPath(Canvas, Line.createStroke(Fold), Solid({74, 46, 26}), 0.9);
}

// A dog-ear filling the rectangle of its hot zone: the page's outer top corner folded over along the
// rectangle's diagonal, the flap lying on the page and the page beneath showing in its shadow.
void PaintFoldedCorner(QImage& Canvas, bool Right)
{
    const QPointF Corner = Right ? QPointF(502, 13) : QPointF(31, 13);
    const double Across = Right ? -23 : 23;
    const QPointF OnTop(Corner.x() + Across, 13), OnSide(Corner.x(), 43), Tip(Corner.x() + Across, 43);

    QPainterPath Under;
    Under.moveTo(Corner);
    Under.lineTo(OnTop);
    Under.lineTo(OnSide);
    Under.closeSubpath();
    // Beneath lies the next page, in the shadow of the lifted corner and darkest at the fold.
    PaintPath(Canvas, Under, [=](double X, double Y) {
        const double FromFold = 1 - std::fabs((X + 0.5 - Corner.x()) / Across) - (Y + 0.5 - 13) / 30.0;
        return Paper * (0.70 + 0.16 * Clamp01(FromFold * 2.2)) + Rgb{0, -4, -12};
    });
    QPainterPath Flap;
    Flap.moveTo(OnTop);
    Flap.lineTo(Tip);
    Flap.lineTo(OnSide);
    Flap.closeSubpath();
    // The back of the page, lit from the upper left, a shade darker along the fold.
    PaintPath(Canvas, Flap, [=](double X, double Y) {
        const double ToTip = Clamp01(std::fabs((X + 0.5 - Corner.x()) / Across) + (Y + 0.5 - 13) / 30.0 - 1);
        return Mix(Rgb{206, 184, 140}, Rgb{252, 244, 222}, std::pow(ToTip, 0.6));
    });
    QPainterPathStroker Line;
    Line.setWidth(1.0);
    PaintPath(Canvas, Line.createStroke(Flap).intersected(Flap), Solid({104, 74, 44}));
}

void PaintCross(QImage& Canvas)
{
    QPainterPath Strokes;
    Strokes.moveTo(308.5, 405.5);
    Strokes.lineTo(320.5, 418.5);
    Strokes.moveTo(320.5, 405.5);
    Strokes.lineTo(308.5, 418.5);
    QPainterPath Zone;
    Zone.addRect(Cross);
    QPainterPathStroker Pen;
    Pen.setCapStyle(Qt::RoundCap);
    Pen.setWidth(7);
    PaintShadow(Canvas, Pen.createStroke(Strokes).intersected(Zone), {1.2, 1.2}, 1, 0.65, Cross.toRect());
    PaintPath(Canvas, Pen.createStroke(Strokes).intersected(Zone), Solid({12, 26, 92}));
    Pen.setWidth(4.4);
    PaintPath(Canvas, Pen.createStroke(Strokes), [](double X, double Y) {
        return Mix(Rgb{96, 150, 255}, Rgb{28, 70, 200}, Clamp01((X + Y - 708.0) / 30.0));
    });
    Pen.setWidth(1.2);
    const QPainterPath Glint = QTransform::fromTranslate(-0.8, -0.8).map(Strokes);
    PaintPath(Canvas, Pen.createStroke(Glint), Solid({190, 214, 255}), 0.55);
}

// The picture's edge as a raised slab: a light rim along the top and left, a darkening over the
// last eight pixels towards the right and the bottom.
void PaintSlabEdge(QImage& Canvas)
{
    auto Fall = [](double Pos, int Size) {
        const double Into = Pos - (Size - 9);
        return Into <= 0 ? 1.0 : 1.0 - 0.46 * std::pow(Into / 8.0, 1.25);
    };
    const int S = ScaleOf(Canvas);
    for (int Py = 0; Py < Canvas.height(); ++Py)
        for (int Px = 0; Px < Canvas.width(); ++Px) {
            const double X = DesignAt(Px, S), Y = DesignAt(Py, S);
            Rgb C = FromQRgb(Canvas.pixel(Px, Py));
            const double Rim = std::min(X, Y);
            if (Rim < 3 && X < Width - 9 && Y < Height - 9)
                C = Mix(C, {250, 246, 244}, 0.55 - 0.17 * Rim);
            Canvas.setPixel(Px, Py, ToQRgb(C * (Fall(X, Width) * Fall(Y, Height))));
        }
}

} // namespace

QImage DrawBookPicture(int Scale)
{
    QImage Canvas = NewCanvas(Width, Height, Scale, QImage::Format_RGB32);
    PaintMarble(Canvas);
    PaintCover(Canvas);
    PaintFittings(Canvas);
    PaintStack(Canvas);
    PaintRibbon(Canvas);
    PaintOpenPages(Canvas);
    PaintFoldedCorner(Canvas, false);
    PaintFoldedCorner(Canvas, true);
    PaintCross(Canvas);
    PaintSlabEdge(Canvas);
    return ToIndexed8(Canvas);
}

} // namespace artgen
