/*
 * Colour arithmetic on the 0 to 255 scale, where channels may run past either end while being
 * shaded. Only ToQRgb, through Channel, rounds and clamps them.
 */
#pragma once
// Colours as real numbers, so shading and mixing do not lose precision before the final rounding.

#include <algorithm>
#include <cmath>
#include <QColor>

namespace artgen {

struct Rgb {
    double R = 0, G = 0, B = 0;
};

inline Rgb operator+(Rgb A, Rgb B) { return {A.R + B.R, A.G + B.G, A.B + B.B}; }
inline Rgb operator*(Rgb A, double K) { return {A.R * K, A.G * K, A.B * K}; }
inline Rgb Mix(Rgb A, Rgb B, double T) { return A * (1 - T) + B * T; }
inline Rgb Lift(Rgb A, double Amount) { return {A.R + Amount, A.G + Amount, A.B + Amount}; }

// Rounds first, then clamps: 254.6 gives 255 and -3 gives 0.
inline int Channel(double V) { return std::clamp(static_cast<int>(std::lround(V)), 0, 255); }
inline QRgb ToQRgb(Rgb C) { return qRgb(Channel(C.R), Channel(C.G), Channel(C.B)); }
inline Rgb FromQRgb(QRgb C) { return {double(qRed(C)), double(qGreen(C)), double(qBlue(C))}; }

inline double Clamp01(double X) { return std::clamp(X, 0.0, 1.0); }
inline double Smoothstep(double E0, double E1, double X)
{
    // E0 and E1 must differ. Smoothstep(0, 4, 1) has T = 0.25 and returns 0.15625.
    const double T = Clamp01((X - E0) / (E1 - E0));
    return T * T * (3 - 2 * T);
}

} // namespace artgen
