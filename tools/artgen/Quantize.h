#pragma once
// 32-bit drawing to 8 bits per pixel: a 256-colour palette fitted to the drawing (median cut refined by
// k-means) and Floyd-Steinberg error diffusion, so gradients in paper and stone stay smooth.

#include <QImage>

namespace artgen {

QImage ToIndexed8(const QImage& Drawing);

} // namespace artgen
