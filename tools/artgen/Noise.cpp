#include "Noise.h"

#include <cmath>

namespace artgen {
namespace {

std::uint32_t Mix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

std::uint32_t LatticeHash(int x, int y, std::uint32_t seed)
{
    return Mix(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ Mix(static_cast<std::uint32_t>(y) + seed * 0x85EBCA77U));
}

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double Corner(int ix, int iy, double dx, double dy, std::uint32_t seed)
{
    const double angle = (LatticeHash(ix, iy, seed) >> 8) * (6.283185307179586 / 16777216.0);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

} // namespace

double Hash01(int x, int y, std::uint32_t seed) { return (LatticeHash(x, y, seed) >> 8) / 16777216.0; }

double GradientNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = Fade(dx), v = Fade(dy);
    const double top = Corner(ix, iy, dx, dy, seed) * (1 - u) + Corner(ix + 1, iy, dx - 1, dy, seed) * u;
    const double bottom =
        Corner(ix, iy + 1, dx, dy - 1, seed) * (1 - u) + Corner(ix + 1, iy + 1, dx - 1, dy - 1, seed) * u;
    // Gradient noise peaks near +-0.7; stretch it to about +-1.
    return (top * (1 - v) + bottom * v) * 1.4;
}

double Fbm(double x, double y, int octaves, std::uint32_t seed)
{
    double sum = 0, amplitude = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * GradientNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101U);
        norm += amplitude;
        x = x * 2.03 + 17.1;
        y = y * 2.03 - 9.7;
        amplitude *= 0.5;
    }
    return sum / norm;
}

} // namespace artgen
