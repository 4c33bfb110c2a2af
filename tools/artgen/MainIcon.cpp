// The program's icon: a closed red book drawn at an angle, in the sixteen colours of the icon file.
// It is drawn large and reduced, then every pixel takes the nearest of the sixteen colours.

#include "IcoFile.h"
#include "Pictures.h"

#include <QFile>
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

QPolygonF Quad(QPointF a, QPointF b, QPointF c, QPointF d) { return QPolygonF({a, b, c, d}); }

// The book in 32 x 32 design units. The cover is a slanted quadrilateral; below its front and
// right edges show the page block and the back board. The small icon drops the finest lines and
// thickens the rest, which would otherwise dissolve at half the size.
void PaintBook(QPainter& p, bool small)
{
    const QPointF a(10.5, 3), b(29.5, 9), c(21.5, 24), d(2.5, 18); // cover corners
    const QPointF down(0, 5.5), board(0, 1.4);
    const QPen outline(QColor(40, 16, 16), small ? 1.6 : 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    p.setPen(outline);
    p.setBrush(QColor(150, 10, 10)); // the back board under the pages
    p.drawPolygon(QPolygonF({d, c, b, b + down, c + down, d + down}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(Quad(d + board, c + board, c + down - board, d + down - board));
    p.setBrush(QColor(222, 222, 222)); // the right side of the block, turned from the light
    p.drawPolygon(Quad(c + board, b + board, b + down - board, c + down - board));
    if (!small) {
        p.setPen(QPen(QColor(180, 180, 180), 0.8));
        const QPointF mid = board + (down - board * 2) * 0.5;
        p.drawLine(d + mid + QPointF(0.6, 0), c + mid);
        p.drawLine(c + mid, b + mid - QPointF(0.4, 0));
    }

    QLinearGradient cover(a, c);
    cover.setColorAt(0, QColor(240, 60, 48));
    cover.setColorAt(0.6, QColor(196, 22, 22));
    cover.setColorAt(1, QColor(120, 0, 0));
    p.setPen(outline);
    p.setBrush(cover);
    p.drawPolygon(Quad(a, b, c, d));
    // The spine's darker band, and the light catching the upper left edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 0, 0, 170));
    p.drawPolygon(Quad(a, a + (b - a) * 0.16, d + (c - d) * 0.16, d));
    p.setPen(QPen(QColor(255, 224, 64), small ? 2.6 : 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(d + QPointF(1.0, -0.9), a + QPointF(0.4, 1.1));
    p.drawLine(a + QPointF(0.6, 1.0), a + (b - a) * 0.45 + QPointF(0, 1.0));
}

QRgb NearestColour(QRgb c)
{
    QRgb best = Palette[0];
    int bestD = 1 << 30;
    for (QRgb p : Palette) {
        const int dr = qRed(c) - qRed(p), dg = qGreen(c) - qGreen(p), db = qBlue(c) - qBlue(p);
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

} // namespace

QImage DrawMainIcon(int size)
{
    QImage sketch(32 * Detail, 32 * Detail, QImage::Format_ARGB32_Premultiplied);
    sketch.fill(Qt::transparent);
    QPainter p(&sketch);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Detail, Detail);
    PaintBook(p, size < 32);
    p.end();
    const QImage small = sketch.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    QImage icon(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = small.pixel(x, y);
            icon.setPixel(x, y, qAlpha(c) < 128 ? qRgba(0, 0, 0, 0) : NearestColour(c));
        }
    return icon;
}

bool WriteMainIcon(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = IcoBytes({DrawMainIcon(32), DrawMainIcon(16)}, Palette);
    return file.write(bytes) == bytes.size();
}

} // namespace artgen
