// The contents dialog's header: "Выберите тему:" in purple on speckled stone in a raised frame.
// The picture overhangs the dialog by a pixel on each side and the list covers its bottom row,
// so the frame is drawn around what stays visible: columns 1 to 266, rows 0 to 32.

#include "Color.h"
#include "Noise.h"
#include "Pictures.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

constexpr int Width = 268, Height = 34;
const QRect Visible(1, 0, 266, 33);
constexpr int Bevel = 4;

Rgb StoneAt(int x, int y)
{
    const double mottle = 14 * Fbm(x / 18.0, y / 18.0, 4, 101);
    const double speck = Hash01(x, y, 103);
    double v = 158 + mottle;
    if (speck > 0.93)
        v -= 46 * (speck - 0.93) / 0.07 + 14;
    else if (speck < 0.05)
        v += 34;
    return {v - 2, v, v + 4};
}

// How far the pixel lies inside the visible frame, and whether it is on the lit (top or left) side.
void PaintStoneAndFrame(QImage& picture)
{
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int cx = std::clamp(x, Visible.left(), Visible.right());
            const int cy = std::min(y, Visible.bottom());
            const int fromLeft = cx - Visible.left(), fromTop = cy - Visible.top();
            const int fromRight = Visible.right() - cx, fromBottom = Visible.bottom() - cy;
            Rgb c = StoneAt(x, y);
            const int lit = std::min(fromLeft, fromTop), shaded = std::min(fromRight, fromBottom);
            if (shaded < Bevel && shaded <= lit)
                c = c * (0.42 + 0.11 * shaded);
            else if (lit < Bevel)
                c = Mix(c, {246, 246, 250}, 0.75 - 0.14 * lit);
            else if (lit == Bevel || shaded == Bevel)
                c = lit == Bevel ? c * 0.55 : Mix(c, {240, 240, 244}, 0.55); // the inner sunken line
            picture.setPixel(x, y, ToQRgb(c));
        }
}

QFont HeaderFont()
{
    QFont font("Liberation Sans");
    font.setPixelSize(22);
    font.setBold(true);
    font.setItalic(true);
    if (!QFontInfo(font).family().startsWith("Liberation"))
        font.setFamily("DejaVu Sans");
    return font;
}

void PaintWords(QImage& picture)
{
    QPainterPath words;
    words.addText(0, 0, HeaderFont(), QString::fromUtf8("Выберите тему:"));
    const QRectF box = words.boundingRect();
    words.translate(Visible.center().x() + 0.5 - box.center().x(), 16.5 - box.center().y());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(words.translated(2, 2), QColor(24, 14, 30, 220));
    QLinearGradient purple(0, 6, 0, 27);
    purple.setColorAt(0, QColor(196, 96, 240));
    purple.setColorAt(0.5, QColor(132, 24, 182));
    purple.setColorAt(1, QColor(84, 0, 120));
    p.setPen(QPen(QColor(50, 0, 70), 0.8));
    p.setBrush(purple);
    p.drawPath(words);
}

} // namespace

QImage DrawContentsHeader()
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    PaintStoneAndFrame(picture);
    PaintWords(picture);
    return picture;
}

} // namespace artgen
