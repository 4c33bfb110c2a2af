/*
 * Converts points between Qt's logical coordinates and device pixels on desktops whose screens
 * scale differently. Each screen keeps its logical origin, and only distances from that origin are
 * scaled.
 */
#include "DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>

namespace DevicePixels {
namespace {

QRectF DeviceArea(const QScreen* Screen)
{
    const QRect Logical = Screen->geometry();
    return QRectF(Logical.topLeft(), QSizeF(Logical.size()) * Screen->devicePixelRatio());
}

const QScreen* Holding(QPointF Point, bool Device, const QScreen* Fallback)
{
    for (const QScreen* Screen : QGuiApplication::screens()) {
        const QRectF Area = Device ? DeviceArea(Screen) : QRectF(Screen->geometry());
        if (Area.contains(Point))
            return Screen;
    }
    // A point on no screen uses the caller's screen, or the primary one if that is null.
    return Fallback ? Fallback : QGuiApplication::primaryScreen();
}

} // namespace

QPointF FromLogical(QPointF Logical, const QScreen* Fallback)
{
    const QScreen* Screen = Holding(Logical, false, Fallback);
    const QPointF Origin = Screen->geometry().topLeft();
    // With origin 1920 and ratio 2, x 2020 becomes 1920 + 100 * 2 = 2120; ToLogical reverses this.
    return Origin + (Logical - Origin) * Screen->devicePixelRatio();
}

QPointF ToLogical(QPointF Device, const QScreen* Fallback)
{
    const QScreen* Screen = Holding(Device, true, Fallback);
    const QPointF Origin = Screen->geometry().topLeft();
    return Origin + (Device - Origin) / Screen->devicePixelRatio();
}

QRect Desktop()
{
    QRectF All;
    for (const QScreen* Screen : QGuiApplication::screens())
        All |= DeviceArea(Screen);
    return All.toAlignedRect();
}

} // namespace DevicePixels
