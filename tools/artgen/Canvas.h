#pragma once
// Painting textured shapes: QPainter gives the antialiased outline of a shape as a coverage mask,
// and a shader gives the colour of every pixel inside it (paper fibres, leather grain, metal).

#include "Color.h"

#include <QImage>
#include <QPainterPath>
#include <functional>

namespace artgen {

using Shader = std::function<Rgb(int x, int y)>;

// Coverage of the path per pixel, 0..255, antialiased; same size as the canvas.
QImage CoverageMask(QSize size, const QPainterPath& path);

// A mask softened by a box blur of the given radius, run twice (close to a Gaussian).
QImage Blurred(const QImage& mask, int radius);

// The mask with everything outside the rectangle taken away.
QImage Clipped(const QImage& mask, const QRect& keep);

// Blends the shader's colour into an RGB32 canvas wherever the mask covers it.
void PaintMasked(QImage& canvas, const QImage& mask, const Shader& shader, double opacity = 1.0);
void PaintPath(QImage& canvas, const QPainterPath& path, const Shader& shader, double opacity = 1.0);

// Darkens (factor < 1) or lightens the canvas by the mask: colour := colour * (1 + (factor - 1) * cover).
void ShadeMasked(QImage& canvas, const QImage& mask, double factor);

inline Shader Solid(Rgb colour)
{
    return [colour](int, int) { return colour; };
}

} // namespace artgen
