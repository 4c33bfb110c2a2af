#include "Keyed.h"

namespace artgen {
namespace {

QRgb Nudged(QRgb c) { return qRgb(qRed(c), qGreen(c) < 255 ? qGreen(c) + 1 : qGreen(c) - 1, qBlue(c)); }

} // namespace

QImage OnKeyGround(const QImage& layer, QRgb key)
{
    const QImage argb = layer.convertToFormat(QImage::Format_ARGB32); // not premultiplied: true colours
    QImage out(layer.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            QRgb v = qAlpha(c) >= 128 ? qRgb(qRed(c), qGreen(c), qBlue(c)) : key;
            if (qAlpha(c) >= 128 && v == key)
                v = Nudged(v);
            out.setPixel(x, y, v);
        }
    return out;
}

void AvoidKeyExceptCorner(QImage& picture, QRgb key)
{
    const int last = picture.height() - 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((x != 0 || y != last) && (picture.pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF))
                picture.setPixel(x, y, Nudged(picture.pixel(x, y)));
}

} // namespace artgen
