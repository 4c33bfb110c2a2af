#pragma once
// Painting textured shapes: QPainter gives the antialiased outline of a shape as a coverage mask,
// and a shader gives the colour of every pixel inside it (paper fibres, leather grain, metal).
//
// A canvas for a larger scale is a QImage with that device pixel ratio: paths, rectangles and shader
// positions stay in the design's own pixels, and every device pixel is drawn from the design there.

#include "Color.h"

#include <functional>
#include <QImage>
#include <QPainterPath>

namespace artgen {

// X and Y are design pixels; a device pixel is handed over with X + 0.5, Y + 0.5 at its centre.
using Shader = std::function<Rgb(double X, double Y)>;

// The scale a canvas is drawn at: 1, 2 or 3 device pixels per design pixel.
inline int ScaleOf(const QImage& Canvas) { return static_cast<int>(Canvas.devicePixelRatio()); }

// A canvas of the design size at the given scale.
QImage NewCanvas(int Width, int Height, int Scale, QImage::Format Format);

// The design position of a device pixel, such that position + 0.5 is its centre (the pixel itself at 1x).
inline double DesignAt(int Device, int Scale) { return (Device + 0.5) / Scale - 0.5; }

// Coverage of the path per device pixel, 0..255, antialiased; same size and scale as the canvas.
QImage CoverageMask(const QImage& Canvas, const QPainterPath& Path);

// A mask softened by a box blur of the given radius in design pixels, run twice (close to a Gaussian).
QImage Blurred(const QImage& Mask, int Radius);

// The mask with everything outside the rectangle (design pixels) taken away.
QImage Clipped(const QImage& Mask, const QRect& Keep);

// Blends the shader's colour into an RGB32 canvas wherever the mask covers it.
void PaintMasked(QImage& Canvas, const QImage& Mask, const Shader& ColourAt, double Opacity = 1.0);
void PaintPath(QImage& Canvas, const QPainterPath& Path, const Shader& ColourAt, double Opacity = 1.0);

// Darkens (factor < 1) or lightens the canvas by the mask: colour := colour * (1 + (factor - 1) * cover).
void ShadeMasked(QImage& Canvas, const QImage& Mask, double Factor);

inline Shader Solid(Rgb Colour)
{
    return [Colour](double, double) { return Colour; };
}

} // namespace artgen
