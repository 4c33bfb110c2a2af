#pragma once
// The icon file format: a directory of images, each a 4-bit DIB with a 16-colour palette, its colour
// rows bottom-up, followed by a 1-bit AND mask in which a set bit marks a transparent pixel.

#include <QByteArray>
#include <QImage>
#include <QList>

namespace artgen {

// Each image holds only palette colours and fully transparent pixels.
QByteArray IcoBytes(const QList<QImage>& Images, const QList<QRgb>& Palette);

} // namespace artgen
