#pragma once
// Private to the forms layer: positions on the desktop in device pixels.
//
// Qt keeps each monitor's device-pixel origin as its logical origin and
// divides only its extent by its scale, so the logical positions of two
// monitors do not form one plane: at 200 % a gap as wide as half a monitor
// lies between them, and at mixed scales a logical step means another
// distance on each. Device pixels form one plane on X11; the window drag and
// the placement work in them.

#include <QPoint>
#include <QPointF>
#include <QRect>

class QScreen;
class QWidget;

namespace DevicePixels {

// A logical desktop position in device pixels, by the monitor that holds it
// (Fallback where none does, as Qt itself does).
QPointF FromLogical(QPointF Logical, const QScreen* Fallback);
// The monitor that holds a device-pixel desktop position (Fallback where
// none does).
const QScreen* ScreenAt(QPointF Device, const QScreen* Fallback);
// The rectangle that all monitors together cover, in device pixels.
QRect Desktop();

// Where a part of a widget (a rectangle in the widget's own logical pixels)
// lies on the desktop, in device pixels: the pixels whose centres it holds,
// from where the widget's window lies on its monitor. What the pointer is
// moved to, and what a screen reader is told, are these.
QRect OnDesktop(const QWidget& Widget, const QRectF& Part);
// The widget's own logical position at a device-pixel desktop position.
QPointF InWidget(const QWidget& Widget, QPointF Device);

} // namespace DevicePixels
