/*
 * Computes noise from a hash of lattice points, keeping no state. Fbm sums octaves of
 * GradientNoise, which blends the slopes Corner gives at a cell's four corners.
 */
#include "Noise.h"

#include <cmath>

namespace artgen {
namespace {

std::uint32_t Mix(std::uint32_t H)
{
    H ^= H >> 16;
    H *= 0x7feb352dU;
    H ^= H >> 15;
    H *= 0x846ca68bU;
    H ^= H >> 16;
    return H;
}

std::uint32_t LatticeHash(int X, int Y, std::uint32_t Seed)
{
    return Mix(static_cast<std::uint32_t>(X) * 0x9E3779B1U ^ Mix(static_cast<std::uint32_t>(Y) + Seed * 0x85EBCA77U));
}

// The curve is flat at 0 and 1, so neighbouring cells meet without visible creases.
double Fade(double T) { return T * T * T * (T * (T * 6 - 15) + 10); }

double Corner(int Ix, int Iy, double Dx, double Dy, std::uint32_t Seed)
{
    const double Angle = (LatticeHash(Ix, Iy, Seed) >> 8) * (6.283185307179586 / 16777216.0);
    return std::cos(Angle) * Dx + std::sin(Angle) * Dy;
}

} // namespace

double Hash01(int X, int Y, std::uint32_t Seed) { return (LatticeHash(X, Y, Seed) >> 8) / 16777216.0; }

double GradientNoise(double X, double Y, std::uint32_t Seed)
{
    // Rounding down, not towards zero, keeps cells whole below 0: -0.3 lies in cell -1 at 0.7.
    const double Fx = std::floor(X), Fy = std::floor(Y);
    const int Ix = static_cast<int>(Fx), Iy = static_cast<int>(Fy);
    const double Dx = X - Fx, Dy = Y - Fy;
    const double U = Fade(Dx), V = Fade(Dy);
    const double Top = Corner(Ix, Iy, Dx, Dy, Seed) * (1 - U) + Corner(Ix + 1, Iy, Dx - 1, Dy, Seed) * U;
    const double Bottom =
        Corner(Ix, Iy + 1, Dx, Dy - 1, Seed) * (1 - U) + Corner(Ix + 1, Iy + 1, Dx - 1, Dy - 1, Seed) * U;
    // Gradient noise peaks near +-0.7; stretch it to about +-1.
    return (Top * (1 - V) + Bottom * V) * 1.4;
}

double Fbm(double X, double Y, int Octaves, std::uint32_t Seed)
{
    double Sum = 0, Amplitude = 0.5, Norm = 0;
    for (int I = 0; I < Octaves; ++I) {
        Sum += Amplitude * GradientNoise(X, Y, Seed + static_cast<std::uint32_t>(I) * 101U);
        Norm += Amplitude;
        // The odd factor and shifts keep the octaves' lattice points, where the noise is zero,
        // from lining up.
        X = X * 2.03 + 17.1;
        Y = Y * 2.03 - 9.7;
        Amplitude *= 0.5;
    }
    // Four octaves weigh 0.9375 together; dividing keeps the range independent of their number.
    return Sum / Norm;
}

} // namespace artgen
