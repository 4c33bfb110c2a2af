#pragma once
// Private to the forms layer: the hint window shared by all forms.

#include "forms/Controls.h"

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QString>

namespace Hints {

constexpr int PauseMs = 500;
constexpr int HideMs = 2500;

// The pointer is over Control (the latest-created visible control under it,
// disabled ones included), or over no control with a hint when it is null.
void PointerOver(const TControl* Control, QPoint GlobalPosition);
// Any key or mouse press: the hint goes, and comes again only when the
// pointer comes onto a control anew.
void Cancel();
// The pointer shape over the hint: that of the window beneath it, since the
// pointer is still over that window's control for the user.
void ShowCursor(const QCursor& Shape);

// The hint window's object name: screen readers are told it is a tooltip.
inline constexpr const char* WindowObjectName = "hint";

bool Showing();
QString ShownText();
QRect ShownBounds(); // on the screen

} // namespace Hints
