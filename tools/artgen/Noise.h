#pragma once
// Deterministic noise from integer hashing: the same seed gives the same picture on every run and
// machine, which std::uniform_*_distribution does not promise.

#include <cmath>
#include <cstdint>

namespace artgen {

// A hash of a lattice point, uniform in [0, 1).
double Hash01(int X, int Y, std::uint32_t Seed);

// The design pixel that holds a position handed to a shader (see Canvas.h), so that grain and weave
// keep their size in the design at every scale.
inline int Cell(double X) { return static_cast<int>(std::floor(X + 0.5)); }

// Smooth gradient noise, roughly in [-1, 1], one feature per unit.
double GradientNoise(double X, double Y, std::uint32_t Seed);

// Sum of octaves of gradient noise, each twice as fine and half as strong; roughly in [-1, 1].
double Fbm(double X, double Y, int Octaves, std::uint32_t Seed);

} // namespace artgen
