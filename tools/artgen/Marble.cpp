#include "Marble.h"

#include "Noise.h"

#include <cmath>

namespace artgen {
namespace {

constexpr std::uint32_t CloudSeed = 11, WarpSeed = 17, PinkSeed = 23, PinkMaskSeed = 29, RedSeed = 37,
                        RedMaskSeed = 41, GrainSeed = 53;

// A vein is where a turbulent stripe pattern crosses zero; sharpness sets how thin it is.
double Vein(double stripe, double sharpness) { return std::pow(1 - std::fabs(std::sin(stripe)), sharpness); }

Rgb MarblePoint(double x, double y)
{
    // Warping the plane first bends the stripes into the folds that real stone has.
    const double wx = x + 34 * Fbm(x / 110, y / 110, 4, WarpSeed);
    const double wy = y + 34 * Fbm(x / 110 + 7.3, y / 110 - 2.1, 4, WarpSeed);

    const double cloud = Fbm(wx / 130, wy / 130, 5, CloudSeed);
    Rgb stone = Lift({206, 201, 203}, 17 * cloud);

    const double pinkTurb = Fbm(wx / 85, wy / 85, 5, PinkSeed);
    const double pinkMask = Smoothstep(-0.45, 0.3, Fbm(wx / 190 + 3, wy / 190, 3, PinkMaskSeed));
    const double pinkStripe = (wx * 0.82 + wy * 0.45) / 36 + 4.5 * pinkTurb;
    stone = Mix(stone, {220, 170, 178}, 0.45 * Vein(pinkStripe, 3.5) * pinkMask);
    stone = Mix(stone, {206, 128, 142}, 0.55 * Vein(pinkStripe, 16) * pinkMask);

    const double redTurb = Fbm(wx / 75, wy / 75, 6, RedSeed);
    const double redMask = Smoothstep(-0.2, 0.35, Fbm(wx / 160, wy / 160 + 5, 3, RedMaskSeed));
    const double redStripe = (wx * 0.35 - wy * 0.9) / 64 + 5.5 * redTurb;
    stone = Mix(stone, {176, 96, 104}, 0.30 * Vein(redStripe, 6) * redMask);
    stone = Mix(stone, {120, 26, 38}, 0.85 * Vein(redStripe, 22) * redMask);
    return stone;
}

} // namespace

Rgb MarbleAt(double x, double y)
{
    // Four samples per pixel keep the thin veins from breaking into dots.
    Rgb sum;
    for (double dy : {0.25, 0.75})
        for (double dx : {0.25, 0.75})
            sum = sum + MarblePoint(x + dx, y + dy);
    const double grain = Hash01(int(std::floor(x)), int(std::floor(y)), GrainSeed) - 0.5;
    return Lift(sum * 0.25, 4 * grain);
}

} // namespace artgen
