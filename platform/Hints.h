#pragma once
// Private to the forms layer: the hint window shared by all forms.

#include "Controls.h"

#include <QPoint>
#include <QRect>
#include <QString>

namespace Hints {

constexpr int PauseMs = 500;
constexpr int HideMs = 2500;

// The pointer is over Control (the latest-created visible control under it,
// disabled ones included), or over no control with a hint when it is null.
void PointerOver(const TControl* Control, QPoint GlobalPosition);
// Any key or mouse press, or the pointer leaving the window.
void Cancel();

// The hint window's object name: screen readers are told it is a tooltip.
inline constexpr const char* WindowObjectName = "hint";

bool Showing();
QString ShownText();
QRect ShownBounds(); // on the screen

} // namespace Hints
