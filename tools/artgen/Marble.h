#pragma once
// The light grey marble with pink and dark red veins on which the book lies. It is a function of the
// window position, so a picture that stands on it (the help picture) can carry the very same stone.

#include "Color.h"

namespace artgen {

// The stone over the pixel whose top-left corner is at (X, Y), PixelSize design pixels wide.
Rgb MarbleAt(double X, double Y, double PixelSize = 1);

} // namespace artgen
