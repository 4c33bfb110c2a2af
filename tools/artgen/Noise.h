#pragma once
// Deterministic noise from integer hashing: the same seed gives the same picture on every run and
// machine, which std::uniform_*_distribution does not promise.

#include <cstdint>

namespace artgen {

// A hash of a lattice point, uniform in [0, 1).
double Hash01(int x, int y, std::uint32_t seed);

// Smooth gradient noise, roughly in [-1, 1], one feature per unit.
double GradientNoise(double x, double y, std::uint32_t seed);

// Sum of octaves of gradient noise, each twice as fine and half as strong; roughly in [-1, 1].
double Fbm(double x, double y, int octaves, std::uint32_t seed);

} // namespace artgen
