#pragma once
// Colours as real numbers, so shading and mixing do not lose precision before the final rounding.

#include <QColor>
#include <algorithm>
#include <cmath>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Mix(Rgb a, Rgb b, double t) { return a * (1 - t) + b * t; }
inline Rgb Lift(Rgb a, double amount) { return {a.r + amount, a.g + amount, a.b + amount}; }

inline int Channel(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }
inline QRgb ToQRgb(Rgb c) { return qRgb(Channel(c.r), Channel(c.g), Channel(c.b)); }
inline QColor ToQColor(Rgb c) { return QColor(ToQRgb(c)); }
inline Rgb FromQRgb(QRgb c) { return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))}; }

inline double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
inline double Smoothstep(double e0, double e1, double x)
{
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

} // namespace artgen
