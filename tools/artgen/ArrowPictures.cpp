// The first-page and last-page buttons: a cyan arrow with a black outline and a grey drop shadow.

#include "Keyed.h"
#include "Pictures.h"

#include <QPainter>
#include <QPolygonF>

namespace artgen {
namespace {

// Drawn pointing left; outline points lie on pixel centres so the one-pixel outline stays crisp.
QPolygonF ArrowShape(bool pointsLeft)
{
    QPolygonF arrow({{4.5, 17.5}, {17.5, 4.5}, {17.5, 11.5}, {30.5, 11.5}, {30.5, 23.5}, {17.5, 23.5}, {17.5, 30.5}});
    if (!pointsLeft)
        for (QPointF& p : arrow)
            p.setX(35 - p.x());
    return arrow;
}

} // namespace

QImage DrawArrowPicture(bool pointsLeft)
{
    QImage layer(36, 36, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow = ArrowShape(pointsLeft);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawPolygon(arrow.translated(2, 2));

    QLinearGradient fill(0, 5, 0, 30);
    fill.setColorAt(0, QColor(170, 255, 255));
    fill.setColorAt(0.45, QColor(0, 230, 240));
    fill.setColorAt(1, QColor(0, 150, 180));
    p.setBrush(fill);
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(arrow);

    // A glint along the upper edges, just inside the outline.
    QPolygonF glint = pointsLeft ? QPolygonF({{7, 17.5}, {16, 8.5}, {16, 13}, {29, 13}})
                                 : QPolygonF({{6, 13}, {19, 13}, {19, 8.5}, {28, 17.5}});
    p.setPen(QPen(QColor(225, 255, 255), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(glint);
    p.end();
    return OnKeyGround(layer, BookButtonGround);
}

} // namespace artgen
