#pragma once
// Painting textured shapes: QPainter gives the antialiased outline of a shape as a coverage mask,
// and a shader gives the colour of every pixel inside it (paper fibres, leather grain, metal).

#include "Color.h"

#include <QImage>
#include <QPainterPath>
#include <functional>

namespace artgen {

using Shader = std::function<Rgb(int X, int Y)>;

// Coverage of the path per pixel, 0..255, antialiased; same size as the canvas.
QImage CoverageMask(QSize Size, const QPainterPath& Path);

// A mask softened by a box blur of the given radius, run twice (close to a Gaussian).
QImage Blurred(const QImage& Mask, int Radius);

// The mask with everything outside the rectangle taken away.
QImage Clipped(const QImage& Mask, const QRect& Keep);

// Blends the shader's colour into an RGB32 canvas wherever the mask covers it.
void PaintMasked(QImage& Canvas, const QImage& Mask, const Shader& ColourAt, double Opacity = 1.0);
void PaintPath(QImage& Canvas, const QPainterPath& Path, const Shader& ColourAt, double Opacity = 1.0);

// Darkens (factor < 1) or lightens the canvas by the mask: colour := colour * (1 + (factor - 1) * cover).
void ShadeMasked(QImage& Canvas, const QImage& Mask, double Factor);

inline Shader Solid(Rgb Colour)
{
    return [Colour](int, int) { return Colour; };
}

} // namespace artgen
