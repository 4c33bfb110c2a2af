/*
 * Keeps drawing colours apart from the key: OnKeyGround while it flattens a layer,
 * AvoidKeyExceptCorner in a finished picture, both by way of Nudged.
 */
#include "Keyed.h"

namespace artgen {
namespace {

// One step of green is invisible but enough to differ from the key; 255 steps down, since it
// cannot go up.
QRgb Nudged(QRgb C) { return qRgb(qRed(C), qGreen(C) < 255 ? qGreen(C) + 1 : qGreen(C) - 1, qBlue(C)); }

} // namespace

QImage OnKeyGround(const QImage& Layer, QRgb Key)
{
    const QImage Argb = Layer.convertToFormat(QImage::Format_ARGB32); // not premultiplied: true colours
    QImage Out(Layer.size(), QImage::Format_RGB32);
    for (int Y = 0; Y < Out.height(); ++Y)
        for (int X = 0; X < Out.width(); ++X) {
            const QRgb C = Argb.pixel(X, Y);
            QRgb V = qAlpha(C) >= 128 ? qRgb(qRed(C), qGreen(C), qBlue(C)) : Key;
            if (qAlpha(C) >= 128 && V == Key)
                V = Nudged(V);
            Out.setPixel(X, Y, V);
        }
    return Out;
}

void AvoidKeyExceptCorner(QImage& Picture, QRgb Key)
{
    // The bottom-left pixel is left as it is, for the caller to set.
    const int Last = Picture.height() - 1;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            if ((X != 0 || Y != Last) && (Picture.pixel(X, Y) & 0xFFFFFF) == (Key & 0xFFFFFF))
                Picture.setPixel(X, Y, Nudged(Picture.pixel(X, Y)));
}

} // namespace artgen
