#pragma once
// The light grey marble with pink and dark red veins on which the book lies. It is a function of the
// window position, so a picture that stands on it (the help picture) can carry the very same stone.

#include "Color.h"

namespace artgen {

Rgb MarbleAt(double X, double Y);

} // namespace artgen
