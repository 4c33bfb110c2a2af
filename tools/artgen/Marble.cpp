#include "Marble.h"

#include "Noise.h"

#include <cmath>

namespace artgen {
namespace {

constexpr std::uint32_t CloudSeed = 11, WarpSeed = 17, PinkSeed = 23, PinkMaskSeed = 29, RedSeed = 37, RedMaskSeed = 41,
                        GrainSeed = 53;

// A vein is where a turbulent stripe pattern crosses zero; sharpness sets how thin it is.
double Vein(double Stripe, double Sharpness) { return std::pow(1 - std::fabs(std::sin(Stripe)), Sharpness); }

Rgb MarblePoint(double X, double Y)
{
    // Warping the plane first bends the stripes into the folds that real stone has.
    const double Wx = X + 34 * Fbm(X / 110, Y / 110, 4, WarpSeed);
    const double Wy = Y + 34 * Fbm(X / 110 + 7.3, Y / 110 - 2.1, 4, WarpSeed);

    const double Cloud = Fbm(Wx / 130, Wy / 130, 5, CloudSeed);
    Rgb Stone = Lift({206, 201, 203}, 17 * Cloud);

    const double PinkTurb = Fbm(Wx / 85, Wy / 85, 5, PinkSeed);
    const double PinkMask = Smoothstep(-0.45, 0.3, Fbm(Wx / 190 + 3, Wy / 190, 3, PinkMaskSeed));
    const double PinkStripe = (Wx * 0.82 + Wy * 0.45) / 36 + 4.5 * PinkTurb;
    Stone = Mix(Stone, {220, 170, 178}, 0.45 * Vein(PinkStripe, 3.5) * PinkMask);
    Stone = Mix(Stone, {206, 128, 142}, 0.55 * Vein(PinkStripe, 16) * PinkMask);

    const double RedTurb = Fbm(Wx / 75, Wy / 75, 6, RedSeed);
    const double RedMask = Smoothstep(-0.2, 0.35, Fbm(Wx / 160, Wy / 160 + 5, 3, RedMaskSeed));
    const double RedStripe = (Wx * 0.35 - Wy * 0.9) / 64 + 5.5 * RedTurb;
    Stone = Mix(Stone, {176, 96, 104}, 0.30 * Vein(RedStripe, 6) * RedMask);
    Stone = Mix(Stone, {120, 26, 38}, 0.85 * Vein(RedStripe, 22) * RedMask);
    return Stone;
}

} // namespace

Rgb MarbleAt(double X, double Y, double PixelSize)
{
    // Four samples per pixel keep the thin veins from breaking into dots.
    Rgb Sum;
    for (double Dy : {0.25, 0.75})
        for (double Dx : {0.25, 0.75})
            Sum = Sum + MarblePoint(X + Dx * PixelSize, Y + Dy * PixelSize);
    // The grain has the size of a design pixel at every scale.
    const double Half = PixelSize / 2;
    const double Grain = Hash01(int(std::floor(X + Half)), int(std::floor(Y + Half)), GrainSeed) - 0.5;
    return Lift(Sum * 0.25, 4 * Grain);
}

} // namespace artgen
