#include "Quantize.h"

#include "Color.h"

#include <algorithm>
#include <array>
#include <vector>

namespace artgen {
namespace {

constexpr int PaletteSize = 256;
// Green counts most and blue least for the eye: distances and box sizes are weighed alike.
constexpr std::array<double, 3> Weight = {3.0, 4.0, 2.0};

using Point = std::array<double, 3>;

double Distance(const Point& a, const Point& b)
{
    double d = 0;
    for (int c = 0; c < 3; ++c)
        d += Weight[c] * (a[c] - b[c]) * (a[c] - b[c]);
    return d;
}

struct Box {
    std::vector<Point> pixels;
    int axis = 0;
    double spread = 0; // weighted range on the widest axis, times the pixel count
};

void Measure(Box& box)
{
    Point lo{255, 255, 255}, hi{0, 0, 0};
    for (const Point& p : box.pixels)
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    box.spread = 0;
    for (int c = 0; c < 3; ++c) {
        const double s = (hi[c] - lo[c]) * Weight[c];
        if (s > box.spread) {
            box.spread = s;
            box.axis = c;
        }
    }
    box.spread *= std::sqrt(double(box.pixels.size()));
}

std::vector<Point> MedianCut(std::vector<Point> pixels)
{
    std::vector<Box> boxes(1);
    boxes[0].pixels = std::move(pixels);
    Measure(boxes[0]);
    while (boxes.size() < PaletteSize) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.spread < b.spread; });
        if (widest->spread == 0 || widest->pixels.size() < 2)
            break;
        const int axis = widest->axis;
        auto& px = widest->pixels;
        const auto middle = px.begin() + static_cast<long>(px.size() / 2);
        std::nth_element(px.begin(), middle, px.end(),
                         [axis](const Point& a, const Point& b) { return a[axis] < b[axis]; });
        Box upper;
        upper.pixels.assign(middle, px.end());
        px.erase(middle, px.end());
        Measure(*widest);
        Measure(upper);
        boxes.push_back(std::move(upper));
    }
    std::vector<Point> centres;
    for (const Box& box : boxes) {
        Point sum{0, 0, 0};
        for (const Point& p : box.pixels)
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
        for (int c = 0; c < 3; ++c)
            sum[c] /= double(box.pixels.size());
        centres.push_back(sum);
    }
    return centres;
}

int Nearest(const std::vector<Point>& palette, const Point& p)
{
    int best = 0;
    double bestD = Distance(palette[0], p);
    for (int i = 1; i < int(palette.size()); ++i) {
        const double d = Distance(palette[i], p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

void Refine(std::vector<Point>& palette, const std::vector<Point>& pixels, int rounds)
{
    // Sums of the three channels and the count, per palette entry.
    std::vector<std::array<double, 4>> acc(palette.size());
    for (int round = 0; round < rounds; ++round) {
        std::fill(acc.begin(), acc.end(), std::array<double, 4>{0, 0, 0, 0});
        for (const Point& p : pixels) {
            auto& a = acc[static_cast<size_t>(Nearest(palette, p))];
            for (int c = 0; c < 3; ++c)
                a[c] += p[c];
            a[3] += 1;
        }
        for (size_t i = 0; i < palette.size(); ++i)
            if (acc[i][3] > 0)
                for (int c = 0; c < 3; ++c)
                    palette[i][c] = acc[i][c] / acc[i][3];
    }
}

Point ToPoint(QRgb c) { return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))}; }

// Serpentine Floyd-Steinberg; the diffused error is damped a little so flat paper does not crawl.
void Dither(const QImage& drawing, const std::vector<Point>& palette, QImage& out)
{
    const int w = drawing.width(), h = drawing.height();
    std::vector<Point> err(static_cast<size_t>(w + 2) * 2, Point{0, 0, 0});
    auto at = [&](int row, int x) -> Point& { return err[static_cast<size_t>(row & 1) * (w + 2) + x + 1]; };
    constexpr double Damping = 0.85;
    for (int y = 0; y < h; ++y) {
        const bool forward = (y % 2) == 0;
        for (int x = 0; x < w + 2; ++x)
            err[static_cast<size_t>((y + 1) & 1) * (w + 2) + x] = Point{0, 0, 0};
        for (int i = 0; i < w; ++i) {
            const int x = forward ? i : w - 1 - i, step = forward ? 1 : -1;
            Point want = ToPoint(drawing.pixel(x, y));
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(want[c] + at(y, x)[c], 0.0, 255.0);
            const int index = Nearest(palette, want);
            out.scanLine(y)[x] = static_cast<uchar>(index);
            for (int c = 0; c < 3; ++c) {
                const double e = (want[c] - palette[index][c]) * Damping;
                at(y, x + step)[c] += e * 7 / 16;
                at(y + 1, x - step)[c] += e * 3 / 16;
                at(y + 1, x)[c] += e * 5 / 16;
                at(y + 1, x + step)[c] += e * 1 / 16;
            }
        }
    }
}

} // namespace

QImage ToIndexed8(const QImage& drawing)
{
    std::vector<Point> pixels;
    pixels.reserve(static_cast<size_t>(drawing.width()) * drawing.height());
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x)
            pixels.push_back(ToPoint(drawing.pixel(x, y)));
    std::vector<Point> palette = MedianCut(pixels);
    Refine(palette, pixels, 6);
    for (Point& p : palette)
        for (double& c : p)
            c = std::round(c);
    while (palette.size() < PaletteSize)
        palette.push_back(palette.back());

    QImage out(drawing.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const Point& p : palette)
        table.push_back(qRgb(int(p[0]), int(p[1]), int(p[2])));
    out.setColorTable(table);
    Dither(drawing, palette, out);
    return out;
}

} // namespace artgen
