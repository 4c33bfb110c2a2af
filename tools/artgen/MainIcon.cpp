// The program's icon: a closed red book drawn at an angle, in sixteen colours.
// It is drawn large and reduced, then every pixel takes the nearest of the sixteen colours.

#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

constexpr int Detail = 8; // drawing units of the 32 x 32 design, times this, are pixels of the sketch

const QList<QRgb> Palette = {
    qRgb(0, 0, 0),       qRgb(72, 0, 0),      qRgb(120, 0, 0),     qRgb(160, 12, 12),
    qRgb(200, 24, 24),   qRgb(232, 48, 40),   qRgb(255, 110, 90),  qRgb(255, 224, 64),
    qRgb(196, 150, 20),  qRgb(255, 250, 190), qRgb(255, 255, 255), qRgb(222, 222, 222),
    qRgb(180, 180, 180), qRgb(128, 128, 128), qRgb(88, 80, 80),    qRgb(40, 16, 16),
};

QPolygonF Quad(QPointF A, QPointF B, QPointF C, QPointF D) { return QPolygonF({A, B, C, D}); }

// The book in 32 x 32 design units. The cover is a slanted quadrilateral; below its front and
// right edges show the page block and the back board. The small icon drops the finest lines and
// thickens the rest, which would otherwise dissolve at half the size.
void PaintBook(QPainter& Painter, bool Small)
{
    const QPointF A(10.5, 3), B(29.5, 9), C(21.5, 24), D(2.5, 18); // cover corners
    const QPointF Down(0, 5.5), Board(0, 1.4);
    const QPen Outline(QColor(40, 16, 16), Small ? 1.6 : 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    Painter.setPen(Outline);
    Painter.setBrush(QColor(150, 10, 10)); // the back board under the pages
    Painter.drawPolygon(QPolygonF({D, C, B, B + Down, C + Down, D + Down}));
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(255, 255, 255));
    Painter.drawPolygon(Quad(D + Board, C + Board, C + Down - Board, D + Down - Board));
    Painter.setBrush(QColor(222, 222, 222)); // the right side of the block, turned from the light
    Painter.drawPolygon(Quad(C + Board, B + Board, B + Down - Board, C + Down - Board));
    if (!Small) {
        Painter.setPen(QPen(QColor(180, 180, 180), 0.8));
        const QPointF Mid = Board + (Down - Board * 2) * 0.5;
        Painter.drawLine(D + Mid + QPointF(0.6, 0), C + Mid);
        Painter.drawLine(C + Mid, B + Mid - QPointF(0.4, 0));
    }

    QLinearGradient Cover(A, C);
    Cover.setColorAt(0, QColor(240, 60, 48));
    Cover.setColorAt(0.6, QColor(196, 22, 22));
    Cover.setColorAt(1, QColor(120, 0, 0));
    Painter.setPen(Outline);
    Painter.setBrush(Cover);
    Painter.drawPolygon(Quad(A, B, C, D));
    // The spine's darker band, and the light catching the upper left edge.
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(120, 0, 0, 170));
    Painter.drawPolygon(Quad(A, A + (B - A) * 0.16, D + (C - D) * 0.16, D));
    Painter.setPen(QPen(QColor(255, 224, 64), Small ? 2.6 : 1.6, Qt::SolidLine, Qt::RoundCap));
    Painter.drawLine(D + QPointF(1.0, -0.9), A + QPointF(0.4, 1.1));
    Painter.drawLine(A + QPointF(0.6, 1.0), A + (B - A) * 0.45 + QPointF(0, 1.0));
}

QRgb NearestColour(QRgb C)
{
    QRgb Best = Palette[0];
    int BestD = 1 << 30;
    for (QRgb Entry : Palette) {
        const int Dr = qRed(C) - qRed(Entry), Dg = qGreen(C) - qGreen(Entry), Db = qBlue(C) - qBlue(Entry);
        const int D = 3 * Dr * Dr + 4 * Dg * Dg + 2 * Db * Db;
        if (D < BestD) {
            BestD = D;
            Best = Entry;
        }
    }
    return Best;
}

} // namespace

QImage DrawMainIcon(int Size)
{
    QImage Sketch(32 * Detail, 32 * Detail, QImage::Format_ARGB32_Premultiplied);
    Sketch.fill(Qt::transparent);
    QPainter Painter(&Sketch);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Detail, Detail);
    PaintBook(Painter, Size < 32);
    Painter.end();
    const QImage Small = Sketch.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    QImage Icon(Size, Size, QImage::Format_ARGB32);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            const QRgb C = Small.pixel(X, Y);
            Icon.setPixel(X, Y, qAlpha(C) < 128 ? qRgba(0, 0, 0, 0) : NearestColour(C));
        }
    return Icon;
}

} // namespace artgen
