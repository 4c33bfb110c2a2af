#include "forms/internal/DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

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

namespace {

// A widget's window: its monitor, and where its client area's top-left
// corner lies on the desktop in device pixels. Qt places a window on its
// monitor by that monitor's scale, at the whole device pixel nearest to its
// logical place, and tells a place the window system gave it as the nearest
// logical one: at a fractional scale, one device pixel off at most.
struct TWindowPlace {
    const QScreen* Screen = nullptr;
    QPointF Origin;
    qreal Ratio = 1;
};

TWindowPlace PlaceOf(const QWidget& Widget)
{
    const QWidget* Window = Widget.window();
    TWindowPlace Place;
    Place.Screen = Window->screen();
    Place.Ratio = Place.Screen ? Place.Screen->devicePixelRatio() : 1;
    const QPointF Logical(Window->mapToGlobal(QPoint(0, 0)));
    const QPointF MonitorOrigin = Place.Screen ? QPointF(Place.Screen->geometry().topLeft()) : QPointF();
    const QPointF Scaled = (Logical - MonitorOrigin) * Place.Ratio;
    Place.Origin = MonitorOrigin + QPointF(qRound(Scaled.x()), qRound(Scaled.y()));
    return Place;
}

} // namespace

QRect OnDesktop(const QWidget& Widget, const QRectF& Part)
{
    const TWindowPlace Place = PlaceOf(Widget);
    const QPointF InWindow(Widget.mapTo(Widget.window(), QPoint(0, 0)));
    const QPointF TopLeft = Place.Origin + (InWindow + Part.topLeft()) * Place.Ratio;
    const QPointF BottomRight = Place.Origin + (InWindow + Part.bottomRight()) * Place.Ratio;
    // The pixels whose centres the part holds: parts that meet share no
    // pixel, also where a scale such as 1.5 puts their edge inside one.
    const int Left = int(std::floor(TopLeft.x() + 0.5));
    const int Top = int(std::floor(TopLeft.y() + 0.5));
    return QRect(Left, Top, int(std::floor(BottomRight.x() + 0.5)) - Left,
                 int(std::floor(BottomRight.y() + 0.5)) - Top);
}

QPointF InWidget(const QWidget& Widget, QPointF Device)
{
    const TWindowPlace Place = PlaceOf(Widget);
    const QPointF InWindow(Widget.mapTo(Widget.window(), QPoint(0, 0)));
    return (Device - Place.Origin) / Place.Ratio - InWindow;
}

QRect Desktop()
{
    QRectF All;
    for (const QScreen* Screen : QGuiApplication::screens())
        All |= DeviceArea(Screen);
    return All.toAlignedRect();
}

} // namespace DevicePixels
