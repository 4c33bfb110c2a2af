#pragma once
// Pictures with a transparent key colour: the program leaves out every pixel of exactly that colour,
// so a drawing must never blend into it. Drawings are made on a transparent layer and put on the
// key ground with a hard alpha threshold: each pixel is either key or a fully opaque drawing colour.

#include <QImage>

namespace artgen {

// An RGB32 picture: the key where the layer is mostly transparent, the layer's own colour elsewhere.
QImage OnKeyGround(const QImage& Layer, QRgb Key);

// Moves every pixel that happens to equal the key, except the bottom-left one, to a neighbour colour,
// so that only the intended pixels turn transparent.
void AvoidKeyExceptCorner(QImage& Picture, QRgb Key);

} // namespace artgen
