// Drives KWin's Wayland session as a user and a task bar would, for the KWin
// Wayland test: the pointer and the keyboard through KWin's fake-input
// protocol, the windows through Plasma's window-management protocol (what
// the task bar uses: each window's title, geometry and state, and the
// requests to activate or minimise one). KWin allows both to any client when
// it runs with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
//
// Reads one command a line from its standard input and answers each with
// "done" once the compositor has taken it:
//   move X Y            the pointer to X,Y (logical pixels of the layout)
//   button CODE 1|0     a pointer button (evdev code) pressed or released
//   key CODE 1|0        a key (evdev code) pressed or released
//   windows             one line a mapped window: "window ID STATE SEEN X Y W H TITLE"
//                       (STATE: the protocol's state flags, in decimal; SEEN:
//                       every flag the window had since the last report)
//   activate ID         asks for the window to be active (unminimised)
//   minimize ID         asks for the window to be minimised

#include "fake-input-client-protocol.h"
#include "plasma-window-management-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct TWindow {
    org_kde_plasma_window* Proxy = nullptr;
    std::string Title;
    uint32_t State = 0;
    uint32_t Seen = 0;
    int X = 0, Y = 0;
    unsigned Width = 0, Height = 0;
    bool Mapped = true;
};

struct TDesktop {
    org_kde_kwin_fake_input* Input = nullptr;
    org_kde_plasma_window_management* Management = nullptr;
    std::map<uint32_t, TWindow> Windows;
};

template <typename... Args>
void Ignore(void*, Args...)
{
}

void Title(void* Data, org_kde_plasma_window*, const char* Text) { static_cast<TWindow*>(Data)->Title = Text; }
void State(void* Data, org_kde_plasma_window*, uint32_t Flags)
{
    auto* Window = static_cast<TWindow*>(Data);
    Window->State = Flags;
    Window->Seen |= Flags;
}
void Unmapped(void* Data, org_kde_plasma_window*) { static_cast<TWindow*>(Data)->Mapped = false; }
void Geometry(void* Data, org_kde_plasma_window*, int32_t X, int32_t Y, uint32_t Width, uint32_t Height)
{
    auto* Window = static_cast<TWindow*>(Data);
    Window->X = X;
    Window->Y = Y;
    Window->Width = Width;
    Window->Height = Height;
}

const org_kde_plasma_window_listener WindowListener = {
    Title,
    Ignore<org_kde_plasma_window*, const char*>, // app_id_changed
    State,
    Ignore<org_kde_plasma_window*, int32_t>,     // virtual_desktop_changed
    Ignore<org_kde_plasma_window*, const char*>, // themed_icon_name_changed
    Unmapped,
    Ignore<org_kde_plasma_window*>,                         // initial_state
    Ignore<org_kde_plasma_window*, org_kde_plasma_window*>, // parent_window
    Geometry,
    Ignore<org_kde_plasma_window*>,                           // icon_changed
    Ignore<org_kde_plasma_window*, uint32_t>,                 // pid_changed
    Ignore<org_kde_plasma_window*, const char*>,              // virtual_desktop_entered
    Ignore<org_kde_plasma_window*, const char*>,              // virtual_desktop_left
    Ignore<org_kde_plasma_window*, const char*, const char*>, // application_menu
    Ignore<org_kde_plasma_window*, const char*>,              // activity_entered
    Ignore<org_kde_plasma_window*, const char*>,              // activity_left
    Ignore<org_kde_plasma_window*, const char*>,              // resource_name_changed
};

void NewWindow(void* Data, org_kde_plasma_window_management* Management, uint32_t Id)
{
    auto* Desktop = static_cast<TDesktop*>(Data);
    TWindow& Window = Desktop->Windows[Id];
    Window.Proxy = org_kde_plasma_window_management_get_window(Management, Id);
    org_kde_plasma_window_add_listener(Window.Proxy, &WindowListener, &Window);
}

const org_kde_plasma_window_management_listener ManagementListener = {
    Ignore<org_kde_plasma_window_management*, uint32_t>, // show_desktop_changed
    NewWindow,
    Ignore<org_kde_plasma_window_management*, wl_array*>,             // stacking_order_changed
    Ignore<org_kde_plasma_window_management*, const char*>,           // stacking_order_uuid_changed
    Ignore<org_kde_plasma_window_management*, uint32_t, const char*>, // window_with_uuid
};

void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t Version)
{
    auto* Desktop = static_cast<TDesktop*>(Data);
    if (std::strcmp(Interface, org_kde_kwin_fake_input_interface.name) == 0 && Version >= 4) {
        Desktop->Input = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(Registry, Name, &org_kde_kwin_fake_input_interface, 4));
    } else if (std::strcmp(Interface, org_kde_plasma_window_management_interface.name) == 0 && Version >= 6) {
        // Up to the version before windows are also announced by their uuid.
        Desktop->Management = static_cast<org_kde_plasma_window_management*>(
            wl_registry_bind(Registry, Name, &org_kde_plasma_window_management_interface, Version < 12 ? Version : 12));
        org_kde_plasma_window_management_add_listener(Desktop->Management, &ManagementListener, Desktop);
    }
}

const wl_registry_listener RegistryListener = {Global, Ignore<wl_registry*, uint32_t>};

} // namespace

int main()
{
    wl_display* Display = wl_display_connect(nullptr);
    if (!Display) {
        std::cerr << "no Wayland compositor to connect to\n";
        return 1;
    }
    TDesktop Desktop;
    wl_registry* Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &RegistryListener, &Desktop);
    wl_display_roundtrip(Display);
    if (!Desktop.Input || !Desktop.Management) {
        std::cerr << "the compositor offers no fake input (version 4) or no window management\n";
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(Desktop.Input, "vorvik tests", "drives the program under test");
    wl_display_roundtrip(Display);

    std::string Line;
    while (std::getline(std::cin, Line)) {
        std::istringstream Words(Line);
        std::string Command;
        Words >> Command;
        if (Command == "move") {
            double X = 0, Y = 0;
            Words >> X >> Y;
            org_kde_kwin_fake_input_pointer_motion_absolute(Desktop.Input, wl_fixed_from_double(X),
                                                            wl_fixed_from_double(Y));
        } else if (Command == "button" || Command == "key") {
            uint32_t Code = 0, Pressed = 0;
            Words >> Code >> Pressed;
            if (Command == "button")
                org_kde_kwin_fake_input_button(Desktop.Input, Code, Pressed);
            else
                org_kde_kwin_fake_input_keyboard_key(Desktop.Input, Code, Pressed);
        } else if (Command == "activate" || Command == "minimize") {
            uint32_t Id = 0;
            Words >> Id;
            const auto Found = Desktop.Windows.find(Id);
            if (Found != Desktop.Windows.end()) {
                const uint32_t Flag = Command == "activate" ? ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE
                                                            : ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
                org_kde_plasma_window_set_state(Found->second.Proxy, Flag, Flag);
            }
        } else if (Command == "windows") {
            // Two round trips: the windows announced in the first are told
            // about in the second.
            wl_display_roundtrip(Display);
            wl_display_roundtrip(Display);
            for (auto At = Desktop.Windows.begin(); At != Desktop.Windows.end();) {
                TWindow& Window = At->second;
                if (!Window.Mapped) {
                    org_kde_plasma_window_destroy(Window.Proxy);
                    At = Desktop.Windows.erase(At);
                    continue;
                }
                std::cout << "window " << At->first << ' ' << Window.State << ' ' << Window.Seen << ' ' << Window.X
                          << ' ' << Window.Y << ' ' << Window.Width << ' ' << Window.Height << ' ' << Window.Title
                          << '\n';
                Window.Seen = Window.State;
                ++At;
            }
        }
        if (wl_display_roundtrip(Display) < 0) {
            std::cerr << "the Wayland connection broke\n";
            return 1;
        }
        std::cout << "done" << std::endl;
    }
    wl_display_disconnect(Display);
    return 0;
}
