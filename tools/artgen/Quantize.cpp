/*
 * Fits up to 256 colours to a drawing and maps its pixels to them. ToIndexed8 gathers the pixels,
 * MedianCut sorts them into boxes and averages each into a starting colour, and Refine moves those
 * colours toward the pixels nearest to them. The palette is then rounded and padded before Dither
 * writes the indices. Refine and Dither both match through Nearest, so a change to Weight shifts
 * the palette and the picture together.
 */
#include "Quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace artgen {
namespace {

constexpr int PaletteSize = 256;
// Green counts most and blue least for the eye: distances and box sizes are weighed alike.
constexpr std::array<double, 3> Weight = {3.0, 4.0, 2.0};

using Point = std::array<double, 3>;

// The squared distance is enough because Nearest only compares: a difference of 10 gives 400 in
// green and 200 in blue.
double Distance(const Point& A, const Point& B)
{
    double D = 0;
    for (int C = 0; C < 3; ++C)
        D += Weight[C] * (A[C] - B[C]) * (A[C] - B[C]);
    return D;
}

struct Box {
    std::vector<Point> Pixels;
    int Axis = 0;
    double Spread = 0; // weighted range on the widest axis, times the pixel count
};

// Spread is the widest weighted range times the square root of the pixel count: 100 pixels
// spanning 50 in green get 50 * 4 * 10 = 2000. A box of one colour gets 0.
void Measure(Box& Box)
{
    Point Lo{255, 255, 255}, Hi{0, 0, 0};
    for (const Point& P : Box.Pixels)
        for (int C = 0; C < 3; ++C) {
            Lo[C] = std::min(Lo[C], P[C]);
            Hi[C] = std::max(Hi[C], P[C]);
        }
    Box.Spread = 0;
    for (int C = 0; C < 3; ++C) {
        const double S = (Hi[C] - Lo[C]) * Weight[C];
        if (S > Box.Spread) {
            Box.Spread = S;
            Box.Axis = C;
        }
    }
    Box.Spread *= std::sqrt(double(Box.Pixels.size()));
}

std::vector<Point> MedianCut(std::vector<Point> Pixels)
{
    std::vector<Box> Boxes(1);
    Boxes[0].Pixels = std::move(Pixels);
    Measure(Boxes[0]);
    while (Boxes.size() < PaletteSize) {
        auto Widest = std::max_element(Boxes.begin(), Boxes.end(),
                                       [](const Box& A, const Box& B) { return A.Spread < B.Spread; });
        // Widest has the largest spread, so zero means that no box has colours left to separate; a
        // drawing with few colours can end with fewer boxes.
        if (Widest->Spread == 0 || Widest->Pixels.size() < 2)
            break;
        const int Axis = Widest->Axis;
        auto& Px = Widest->Pixels;
        // Two pixels or more leave both halves non-empty, which the division by the count below
        // needs: 5 split into 2 and 3.
        const auto Middle = Px.begin() + static_cast<long>(Px.size() / 2);
        std::nth_element(Px.begin(), Middle, Px.end(),
                         [Axis](const Point& A, const Point& B) { return A[Axis] < B[Axis]; });
        Box Upper;
        Upper.Pixels.assign(Middle, Px.end());
        Px.erase(Middle, Px.end());
        Measure(*Widest);
        Measure(Upper);
        // Added last, since growing Boxes may move its elements and leave Widest and Px dangling.
        Boxes.push_back(std::move(Upper));
    }
    std::vector<Point> Centres;
    for (const Box& Box : Boxes) {
        Point Sum{0, 0, 0};
        for (const Point& P : Box.Pixels)
            for (int C = 0; C < 3; ++C)
                Sum[C] += P[C];
        for (int C = 0; C < 3; ++C)
            Sum[C] /= double(Box.Pixels.size());
        Centres.push_back(Sum);
    }
    return Centres;
}

int Nearest(const std::vector<Point>& Palette, const Point& P)
{
    int Best = 0;
    double BestD = Distance(Palette[0], P);
    for (int I = 1; I < int(Palette.size()); ++I) {
        const double D = Distance(Palette[I], P);
        // A tie keeps the lower index, so the copies that pad the end of the palette are never
        // picked.
        if (D < BestD) {
            BestD = D;
            Best = I;
        }
    }
    return Best;
}

void Refine(std::vector<Point>& Palette, const std::vector<Point>& Pixels, int Rounds)
{
    // Sums of the three channels and the count, per palette entry.
    std::vector<std::array<double, 4>> Acc(Palette.size());
    for (int Round = 0; Round < Rounds; ++Round) {
        std::fill(Acc.begin(), Acc.end(), std::array<double, 4>{0, 0, 0, 0});
        for (const Point& P : Pixels) {
            auto& A = Acc[static_cast<size_t>(Nearest(Palette, P))];
            for (int C = 0; C < 3; ++C)
                A[C] += P[C];
            A[3] += 1;
        }
        // An entry that attracted no pixel keeps its colour instead of being divided by zero.
        for (size_t I = 0; I < Palette.size(); ++I)
            if (Acc[I][3] > 0)
                for (int C = 0; C < 3; ++C)
                    Palette[I][C] = Acc[I][C] / Acc[I][3];
    }
}

Point ToPoint(QRgb C) { return {double(qRed(C)), double(qGreen(C)), double(qBlue(C))}; }

// Serpentine Floyd-Steinberg; the diffused error is damped a little so flat paper does not crawl.
void Dither(const QImage& Drawing, const std::vector<Point>& Palette, QImage& Out)
{
    const int W = Drawing.width(), H = Drawing.height();
    // Two rows of error take turns by the parity of Y. The spare cell at each end takes X - 1 and
    // X + 1 at the borders, and error landing there is dropped.
    std::vector<Point> Err(static_cast<size_t>(W + 2) * 2, Point{0, 0, 0});
    auto At = [&](int Row, int X) -> Point& { return Err[static_cast<size_t>(Row & 1) * (W + 2) + X + 1]; };
    constexpr double Damping = 0.85;
    for (int Y = 0; Y < H; ++Y) {
        const bool Forward = (Y % 2) == 0;
        // This slot still holds the error of row Y - 1 and must be empty before row Y adds to it.
        for (int X = 0; X < W + 2; ++X)
            Err[static_cast<size_t>((Y + 1) & 1) * (W + 2) + X] = Point{0, 0, 0};
        for (int I = 0; I < W; ++I) {
            const int X = Forward ? I : W - 1 - I, Step = Forward ? 1 : -1;
            Point Want = ToPoint(Drawing.pixel(X, Y));
            for (int C = 0; C < 3; ++C)
                Want[C] = std::clamp(Want[C] + At(Y, X)[C], 0.0, 255.0);
            const int Index = Nearest(Palette, Want);
            Out.scanLine(Y)[X] = static_cast<uchar>(Index);
            for (int C = 0; C < 3; ++C) {
                // Wanting 110 and getting 100 leaves 10 * 0.85 = 8.5, of which 7/16, about 3.7,
                // goes to the next pixel in the direction of travel.
                const double E = (Want[C] - Palette[Index][C]) * Damping;
                At(Y, X + Step)[C] += E * 7 / 16;
                At(Y + 1, X - Step)[C] += E * 3 / 16;
                At(Y + 1, X)[C] += E * 5 / 16;
                At(Y + 1, X + Step)[C] += E * 1 / 16;
            }
        }
    }
}

} // namespace

QImage ToIndexed8(const QImage& Drawing)
{
    std::vector<Point> Pixels;
    Pixels.reserve(static_cast<size_t>(Drawing.width()) * Drawing.height());
    for (int Y = 0; Y < Drawing.height(); ++Y)
        for (int X = 0; X < Drawing.width(); ++X)
            Pixels.push_back(ToPoint(Drawing.pixel(X, Y)));
    std::vector<Point> Palette = MedianCut(Pixels);
    Refine(Palette, Pixels, 6);
    // Rounded before dithering, so that the error is measured against the exact colours stored in
    // the colour table.
    for (Point& P : Palette)
        for (double& C : P)
            C = std::round(C);
    while (Palette.size() < PaletteSize)
        Palette.push_back(Palette.back());

    QImage Out(Drawing.size(), QImage::Format_Indexed8);
    QList<QRgb> Table;
    for (const Point& P : Palette)
        Table.push_back(qRgb(int(P[0]), int(P[1]), int(P[2])));
    Out.setColorTable(Table);
    Dither(Drawing, Palette, Out);
    return Out;
}

} // namespace artgen
