#pragma once
// Private to the forms layer: the title bar that a dialog frame draws
// itself where the window system draws none (a Wayland compositor without
// server-side decorations, as GNOME's): the caption and a close button, and
// nothing else, as a fixed dialog's frame has. Qt's own decoration there
// always adds minimise and maximise buttons.

#include <QRect>
#include <QString>

class QPainter;

namespace TitleBar {

// Whether the window system leaves a framed window undecorated, so that Qt
// would draw its own decoration around it.
bool Needed();

// Its height in window pixels.
constexpr int Height = 30;

// The close button within a title bar of that width.
QRect CloseButton(int Width);

// Draws the title bar across Width; the close button under the pointer or
// held down.
void Paint(QPainter& Painter, int Width, const QString& Caption, bool CloseHovered, bool ClosePressed);

} // namespace TitleBar
