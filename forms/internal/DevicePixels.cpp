#include "forms/internal/DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>

namespace DevicePixels {
namespace {

QRectF DeviceArea(const QScreen* Screen)
{
    const QRect Logical = Screen->geometry();
    return QRectF(Logical.topLeft(), QSizeF(Logical.size()) * Screen->devicePixelRatio());
}

// Whether the area holds the point, its right and bottom edges excluded (the
// next monitor's first pixels lie there).
bool Holds(const QRectF& Area, QPointF Point)
{
    return Point.x() >= Area.left() && Point.x() < Area.right() && Point.y() >= Area.top() && Point.y() < Area.bottom();
}

const QScreen* HoldingLogical(QPointF Point, const QScreen* Fallback)
{
    for (const QScreen* Screen : QGuiApplication::screens())
        if (Holds(QRectF(QPointF(Screen->geometry().topLeft()), QSizeF(Screen->geometry().size())), Point))
            return Screen;
    return Fallback ? Fallback : QGuiApplication::primaryScreen();
}

} // namespace

const QScreen* ScreenAt(QPointF Device, const QScreen* Fallback)
{
    for (const QScreen* Screen : QGuiApplication::screens())
        if (Holds(DeviceArea(Screen), Device))
            return Screen;
    return Fallback;
}

QPointF FromLogical(QPointF Logical, const QScreen* Fallback)
{
    const QScreen* Screen = HoldingLogical(Logical, Fallback);
    const QPointF Origin = Screen->geometry().topLeft();
    return Origin + (Logical - Origin) * Screen->devicePixelRatio();
}

QRect Desktop()
{
    QRectF All;
    for (const QScreen* Screen : QGuiApplication::screens())
        All |= DeviceArea(Screen);
    return All.toAlignedRect();
}

} // namespace DevicePixels
