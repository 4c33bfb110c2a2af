// The first-page and last-page buttons: a cyan arrow with a black outline and a grey drop shadow.

#include "Canvas.h"
#include "Keyed.h"
#include "Pictures.h"

#include <QPainter>
#include <QPolygonF>

namespace artgen {
namespace {

// Drawn pointing left; outline points lie on pixel centres so the one-pixel outline stays crisp.
QPolygonF ArrowShape(bool PointsLeft)
{
    QPolygonF Arrow({{4.5, 17.5}, {17.5, 4.5}, {17.5, 11.5}, {30.5, 11.5}, {30.5, 23.5}, {17.5, 23.5}, {17.5, 30.5}});
    if (!PointsLeft)
        for (QPointF& Point : Arrow)
            Point.setX(35 - Point.x());
    return Arrow;
}

} // namespace

QImage DrawArrowPicture(bool PointsLeft, int Scale)
{
    QImage Layer = NewCanvas(36, 36, Scale, QImage::Format_ARGB32);
    Layer.fill(Qt::transparent);
    QPainter Painter(&Layer);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF Arrow = ArrowShape(PointsLeft);

    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(128, 128, 128));
    Painter.drawPolygon(Arrow.translated(2, 2));

    QLinearGradient Fill(0, 5, 0, 30);
    Fill.setColorAt(0, QColor(170, 255, 255));
    Fill.setColorAt(0.45, QColor(0, 230, 240));
    Fill.setColorAt(1, QColor(0, 150, 180));
    Painter.setBrush(Fill);
    Painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.drawPolygon(Arrow);

    // A glint along the upper edges, just inside the outline.
    QPolygonF Glint = PointsLeft ? QPolygonF({{7, 17.5}, {16, 8.5}, {16, 13}, {29, 13}})
                                 : QPolygonF({{6, 13}, {19, 13}, {19, 8.5}, {28, 17.5}});
    Painter.setPen(QPen(QColor(225, 255, 255), 1.0));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawPolyline(Glint);
    Painter.end();
    return OnKeyGround(Layer, BookButtonGround);
}

} // namespace artgen
