// What the tests ask of the X server itself through Xlib. Kept apart from the
// tests: Xlib's macros (None, Status, ...) clash with them.

#include "XDesktop.h"

#include <X11/extensions/Xfixes.h>
#include <X11/Xlib.h>

namespace e2e {

Desktop::Cursor Desktop::CursorShown() const
{
    Cursor Seen;
    ::Display* Connection = XOpenDisplay(Display.c_str());
    if (!Connection)
        return Seen;
    if (XFixesCursorImage* Image = XFixesGetCursorImage(Connection)) {
        Seen = Cursor{Image->width, Image->height, Image->xhot, Image->yhot};
        XFree(Image);
    }
    XCloseDisplay(Connection);
    return Seen;
}

bool Desktop::WindowManagerTakesWindows() const
{
    ::Display* Connection = XOpenDisplay(Display.c_str());
    if (!Connection)
        return false;
    // A window manager that has come up puts a newly mapped window into a
    // frame of its own.
    const Window Root = DefaultRootWindow(Connection);
    const Window Probe = XCreateSimpleWindow(Connection, Root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(Connection, Probe);
    XFlush(Connection);
    const bool Framed = Eventually([&] {
        Window RootSeen = 0, Parent = 0, *Children = nullptr;
        unsigned Count = 0;
        if (XQueryTree(Connection, Probe, &RootSeen, &Parent, &Children, &Count) && Children)
            XFree(Children);
        return Parent != 0 && Parent != Root;
    });
    XDestroyWindow(Connection, Probe);
    XCloseDisplay(Connection);
    return Framed;
}

} // namespace e2e
