#include "Canvas.h"

#include <QPainter>
#include <vector>

namespace artgen {

QImage CoverageMask(QSize size, const QPainterPath& path)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    return mask;
}

namespace {

// One horizontal and one vertical box pass.
void BoxBlur(std::vector<double>& v, int w, int h, int r)
{
    std::vector<double> tmp(v.size());
    const double n = 2 * r + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int k = -r; k <= r; ++k)
                s += v[y * w + std::clamp(x + k, 0, w - 1)];
            tmp[y * w + x] = s / n;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int k = -r; k <= r; ++k)
                s += tmp[std::clamp(y + k, 0, h - 1) * w + x];
            v[y * w + x] = s / n;
        }
}

} // namespace

QImage Blurred(const QImage& mask, int radius)
{
    const int w = mask.width(), h = mask.height();
    std::vector<double> v(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[y * w + x] = mask.constScanLine(y)[x];
    BoxBlur(v, w, h, radius);
    BoxBlur(v, w, h, radius);
    QImage out(mask.size(), QImage::Format_Alpha8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.scanLine(y)[x] = static_cast<uchar>(Channel(v[y * w + x]));
    return out;
}

QImage Clipped(const QImage& mask, const QRect& keep)
{
    QImage out(mask.size(), QImage::Format_Alpha8);
    out.fill(0);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (keep.contains(x, y))
                out.scanLine(y)[x] = mask.constScanLine(y)[x];
    return out;
}

void PaintMasked(QImage& canvas, const QImage& mask, const Shader& shader, double opacity)
{
    for (int y = 0; y < canvas.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const uchar* cover = mask.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x) {
            if (cover[x] == 0)
                continue;
            const double a = cover[x] / 255.0 * opacity;
            row[x] = ToQRgb(Mix(FromQRgb(row[x]), shader(x, y), a));
        }
    }
}

void PaintPath(QImage& canvas, const QPainterPath& path, const Shader& shader, double opacity)
{
    PaintMasked(canvas, CoverageMask(canvas.size(), path), shader, opacity);
}

void ShadeMasked(QImage& canvas, const QImage& mask, double factor)
{
    for (int y = 0; y < canvas.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        const uchar* cover = mask.constScanLine(y);
        for (int x = 0; x < canvas.width(); ++x)
            if (cover[x] != 0)
                row[x] = ToQRgb(FromQRgb(row[x]) * (1 + (factor - 1) * cover[x] / 255.0));
    }
}

} // namespace artgen
