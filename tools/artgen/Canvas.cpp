/*
 * Turns vector paths into 8-bit coverage masks, optionally blurs or clips them, and then uses them
 * to blend shader colours into a canvas or to scale what is already there. Masks keep the canvas's
 * size and pixel ratio, so the painting loops index both with the same X and Y. Those loops read
 * canvas rows as QRgb and so need a 32-bit format.
 */
#include "Canvas.h"

#include <QPainter>
#include <vector>

namespace artgen {

QImage NewCanvas(int Width, int Height, int Scale, QImage::Format Format)
{
    // QImage leaves its pixels uninitialised, so the caller must fill or overwrite them all.
    QImage Canvas(Width * Scale, Height * Scale, Format);
    Canvas.setDevicePixelRatio(Scale);
    return Canvas;
}

QImage CoverageMask(const QImage& Canvas, const QPainterPath& Path)
{
    QImage Mask(Canvas.size(), QImage::Format_Alpha8);
    Mask.setDevicePixelRatio(Canvas.devicePixelRatio());
    Mask.fill(0);
    QPainter Painter(&Mask);
    Painter.setRenderHint(QPainter::Antialiasing);
    // Alpha8 stores only alpha, so the opaque black brush writes pure coverage.
    Painter.fillPath(Path, Qt::black);
    return Mask;
}

namespace {

// One horizontal and one vertical box pass.
void BoxBlur(std::vector<double>& V, int W, int H, int R)
{
    std::vector<double> Tmp(V.size());
    const double N = 2 * R + 1;
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            double S = 0;
            // Samples past the border repeat the edge pixel, so the divisor stays 2R + 1 and the
            // mask does not fade at the canvas edge.
            for (int K = -R; K <= R; ++K)
                S += V[Y * W + std::clamp(X + K, 0, W - 1)];
            Tmp[Y * W + X] = S / N;
        }
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            double S = 0;
            for (int K = -R; K <= R; ++K)
                S += Tmp[std::clamp(Y + K, 0, H - 1) * W + X];
            V[Y * W + X] = S / N;
        }
}

} // namespace

QImage Blurred(const QImage& Mask, int Radius)
{
    // From here the radius is in device pixels: 3 at scale 2 becomes 6, a window of 13 samples.
    Radius *= ScaleOf(Mask);
    const int W = Mask.width(), H = Mask.height();
    std::vector<double> V(static_cast<size_t>(W) * H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            V[Y * W + X] = Mask.constScanLine(Y)[X];
    // Both runs work on doubles, so rounding to bytes happens only once, at the end.
    BoxBlur(V, W, H, Radius);
    BoxBlur(V, W, H, Radius);
    QImage Out(Mask.size(), QImage::Format_Alpha8);
    Out.setDevicePixelRatio(Mask.devicePixelRatio());
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            Out.scanLine(Y)[X] = static_cast<uchar>(Channel(V[Y * W + X]));
    return Out;
}

QImage Clipped(const QImage& Mask, const QRect& Kept)
{
    const int S = ScaleOf(Mask);
    // Scaling the width rather than the right edge keeps whole design pixels: x 304, width 21 at
    // scale 2 keeps columns 608 to 649.
    const QRect Keep(Kept.x() * S, Kept.y() * S, Kept.width() * S, Kept.height() * S);
    QImage Out(Mask.size(), QImage::Format_Alpha8);
    Out.setDevicePixelRatio(Mask.devicePixelRatio());
    Out.fill(0);
    for (int Y = 0; Y < Mask.height(); ++Y)
        for (int X = 0; X < Mask.width(); ++X)
            if (Keep.contains(X, Y))
                Out.scanLine(Y)[X] = Mask.constScanLine(Y)[X];
    return Out;
}

void PaintMasked(QImage& Canvas, const QImage& Mask, const Shader& ColourAt, double Opacity)
{
    const int S = ScaleOf(Canvas);
    for (int Y = 0; Y < Canvas.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Canvas.scanLine(Y));
        const uchar* Cover = Mask.constScanLine(Y);
        for (int X = 0; X < Canvas.width(); ++X) {
            if (Cover[X] == 0)
                continue;
            // Coverage 128 at opacity 0.8 gives a blend weight of about 0.40.
            const double A = Cover[X] / 255.0 * Opacity;
            Row[X] = ToQRgb(Mix(FromQRgb(Row[X]), ColourAt(DesignAt(X, S), DesignAt(Y, S)), A));
        }
    }
}

void PaintPath(QImage& Canvas, const QPainterPath& Path, const Shader& ColourAt, double Opacity)
{
    PaintMasked(Canvas, CoverageMask(Canvas, Path), ColourAt, Opacity);
}

void ShadeMasked(QImage& Canvas, const QImage& Mask, double Factor)
{
    for (int Y = 0; Y < Canvas.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Canvas.scanLine(Y));
        const uchar* Cover = Mask.constScanLine(Y);
        for (int X = 0; X < Canvas.width(); ++X)
            if (Cover[X] != 0)
                Row[X] = ToQRgb(FromQRgb(Row[X]) * (1 + (Factor - 1) * Cover[X] / 255.0));
    }
}

} // namespace artgen
