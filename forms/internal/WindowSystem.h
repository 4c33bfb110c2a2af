#pragma once
// Private to the forms layer: what the program asks of the window system
// beyond Qt's own calls, so that no window is a dead end. A modal window that
// was minimised comes back when a window it blocks is clicked or activated;
// the window active before a modal one has the keyboard again after it,
// with a window manager or without; a fixed size stays exact at a fractional
// scale.

class QWidget;

namespace WindowSystem {

// Watches the clicks on and the focus of the windows that a modal window
// blocks (X11, where Qt drops both without a word).
void WatchBlockedWindows();
// When Blocked is a window that the modal window shown now blocks: brings
// that modal window back, normal, raised and active.
void BringBackModalOver(QWidget* Blocked);
// Makes Window active again and gives it the keyboard. Without a window
// manager nobody else would: the X input focus would stay on the root.
void Reactivate(QWidget* Window);
// A fixed size asks for no resize step: at a fractional scale Qt asks for
// one of two device pixels, which a window manager rounds the size to (X11).
void KeepExactSize(QWidget* Window);

} // namespace WindowSystem
