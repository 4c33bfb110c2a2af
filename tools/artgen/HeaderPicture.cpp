// The contents dialog's header: "Выберите тему:" in purple on speckled stone in a raised frame.
// The picture overhangs the dialog by a pixel on each side and the list covers its bottom row,
// so the frame is drawn around what stays visible: columns 1 to 266, rows 0 to 32.

#include "Canvas.h"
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

Rgb StoneAt(double X, double Y)
{
    const double Mottle = 14 * Fbm(X / 18.0, Y / 18.0, 4, 101);
    const double Speck = Hash01(Cell(X), Cell(Y), 103);
    double V = 158 + Mottle;
    if (Speck > 0.93)
        V -= 46 * (Speck - 0.93) / 0.07 + 14;
    else if (Speck < 0.05)
        V += 34;
    return {V - 2, V, V + 4};
}

// The frame is raised: a light bevel on the top and left, a dark one on the bottom and right, each
// Bevel pixels wide, and inside them a one-pixel line the other way round, where the stone sinks.
// Distances are counted in device pixels, so the mitred corners stay sharp at every scale.
void PaintStoneAndFrame(QImage& Picture)
{
    const int S = ScaleOf(Picture);
    const QRect Shown(Visible.x() * S, Visible.y() * S, Visible.width() * S, Visible.height() * S);
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X) {
            const int Cx = std::clamp(X, Shown.left(), Shown.right());
            const int Cy = std::min(Y, Shown.bottom());
            const int FromLeft = Cx - Shown.left(), FromTop = Cy - Shown.top();
            const int FromRight = Shown.right() - Cx, FromBottom = Shown.bottom() - Cy;
            Rgb C = StoneAt(DesignAt(X, S), DesignAt(Y, S));
            const int Lit = std::min(FromLeft, FromTop), Shaded = std::min(FromRight, FromBottom);
            const int LitStep = Lit / S, ShadedStep = Shaded / S; // in design pixels
            if (Shaded < Bevel * S && Shaded <= Lit)
                C = C * (0.42 + 0.11 * ShadedStep);
            else if (Lit < Bevel * S)
                C = Mix(C, {246, 246, 250}, 0.75 - 0.14 * LitStep);
            else if (LitStep == Bevel || ShadedStep == Bevel)
                C = LitStep == Bevel ? C * 0.55 : Mix(C, {240, 240, 244}, 0.55);
            Picture.setPixel(X, Y, ToQRgb(C));
        }
}

QFont HeaderFont()
{
    QFont Font("Liberation Sans");
    Font.setPixelSize(22);
    Font.setBold(true);
    Font.setItalic(true);
    if (!QFontInfo(Font).family().startsWith("Liberation"))
        Font.setFamily("DejaVu Sans");
    return Font;
}

void PaintWords(QImage& Picture)
{
    QPainterPath Words;
    Words.addText(0, 0, HeaderFont(), QString::fromUtf8("Выберите тему:"));
    const QRectF Box = Words.boundingRect();
    Words.translate(Visible.center().x() + 0.5 - Box.center().x(), 16.5 - Box.center().y());
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.fillPath(Words.translated(2, 2), QColor(24, 14, 30, 220));
    QLinearGradient Purple(0, 6, 0, 27);
    Purple.setColorAt(0, QColor(196, 96, 240));
    Purple.setColorAt(0.5, QColor(132, 24, 182));
    Purple.setColorAt(1, QColor(84, 0, 120));
    Painter.setPen(QPen(QColor(50, 0, 70), 0.8));
    Painter.setBrush(Purple);
    Painter.drawPath(Words);
}

} // namespace

QImage DrawContentsHeader(int Scale)
{
    QImage Picture = NewCanvas(Width, Height, Scale, QImage::Format_RGB32);
    PaintStoneAndFrame(Picture);
    PaintWords(Picture);
    return Picture;
}

} // namespace artgen
