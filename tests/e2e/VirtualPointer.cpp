/*
 * Speaks a Wayland protocol extension by hand: it builds the interface tables that libwayland
 * needs to encode the requests, then sends those by opcode through untyped proxies. The
 * constructor connects, collects the seat and the manager from the registry and creates the
 * pointer; if a step fails, Link->Pointer stays null and the input methods return without doing
 * anything. Each motion or button request is followed by a frame request, which closes the group
 * of events, and by a roundtrip, which waits until the compositor has processed both.
 */
#include "VirtualPointer.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace e2e {
namespace {

// The two interfaces of the protocol, declared here as the protocol defines
// them (a client needs only their requests; neither has events).
extern const wl_interface PointerInterface;

// One entry for each argument of create_virtual_pointer: "?o" is a seat that may be null, "n" the
// new pointer object.
const wl_interface* CreateTypes[] = {&wl_seat_interface, &PointerInterface};
const wl_message ManagerRequests[] = {
    {"create_virtual_pointer", "?on", CreateTypes},
    {"destroy", "", nullptr},
};
const wl_interface ManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr};

// libwayland looks up one entry per argument, so five nulls cover the longest signature here,
// "uuuuu".
const wl_interface* NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message PointerRequests[] = {
    {"motion", "uff", NoTypes},   {"motion_absolute", "uuuuu", NoTypes},
    {"button", "uuu", NoTypes},   {"axis", "uuf", NoTypes},
    {"frame", "", NoTypes},       {"axis_source", "u", NoTypes},
    {"axis_stop", "uu", NoTypes}, {"axis_discrete", "uufi", NoTypes},
    {"destroy", "", NoTypes},
};
const wl_interface PointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr};

// Opcodes are positions in PointerRequests, counted from 0: "frame" is the fifth entry, hence 4.
// Reordering that table breaks these.
enum : uint32_t { MotionAbsolute = 1, Button = 2, Frame = 4, Destroy = 8 };
constexpr uint32_t LeftButton = 0x110; // BTN_LEFT of the kernel's input codes

uint32_t Now()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the time wraps after about 49.7 days of the steady clock.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

struct VirtualPointer::Connection {
    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    wl_proxy* Manager = nullptr;
    wl_proxy* Pointer = nullptr;

    static void Global(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t)
    {
        auto* Self = static_cast<Connection*>(Data);
        // The first seat announced is kept; later ones are ignored.
        if (std::strcmp(Interface, wl_seat_interface.name) == 0 && !Self->Seat)
            Self->Seat = static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
        else if (std::strcmp(Interface, ManagerInterface.name) == 0)
            Self->Manager = static_cast<wl_proxy*>(wl_registry_bind(Registry, Name, &ManagerInterface, 1));
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}
};

VirtualPointer::VirtualPointer(const std::string& RuntimeDir, const std::string& Display, int LayoutWidth,
                               int LayoutHeight)
    : Link(std::make_unique<Connection>()), Width(LayoutWidth), Height(LayoutHeight)
{
    const std::string Socket = RuntimeDir + "/" + Display;
    Link->Display = wl_display_connect(Socket.c_str());
    if (!Link->Display)
        return;
    // Static because libwayland stores the listener's address, not a copy.
    static const wl_registry_listener Listener = {&Connection::Global, &Connection::GlobalRemove};
    Link->Registry = wl_display_get_registry(Link->Display);
    wl_registry_add_listener(Link->Registry, &Listener, Link.get());
    // Global() runs inside this roundtrip, so Manager is settled only after it.
    wl_display_roundtrip(Link->Display);
    if (!Link->Manager)
        return;
    // The nullptr holds the place of the new object's id, which libwayland fills in.
    Link->Pointer = wl_proxy_marshal_constructor(Link->Manager, 0, &PointerInterface, Link->Seat, nullptr);
    wl_display_roundtrip(Link->Display);
}

VirtualPointer::~VirtualPointer()
{
    if (Link->Pointer)
        wl_proxy_marshal(Link->Pointer, Destroy);
    if (Link->Display) {
        // Gets the destroy request to the compositor before the connection closes.
        wl_display_roundtrip(Link->Display);
        wl_display_disconnect(Link->Display);
    }
}

bool VirtualPointer::Connected() const { return Link->Pointer != nullptr; }

void VirtualPointer::MoveTo(int X, int Y)
{
    if (!Link->Pointer)
        return;
    // The position goes out as a fraction of the layout: X 640 with Width 1280 is the middle.
    wl_proxy_marshal(Link->Pointer, MotionAbsolute, Now(), uint32_t(X), uint32_t(Y), uint32_t(Width), uint32_t(Height));
    wl_proxy_marshal(Link->Pointer, Frame);
    wl_display_roundtrip(Link->Display);
}

void VirtualPointer::Press()
{
    if (!Link->Pointer)
        return;
    wl_proxy_marshal(Link->Pointer, Button, Now(), LeftButton, uint32_t(WL_POINTER_BUTTON_STATE_PRESSED));
    wl_proxy_marshal(Link->Pointer, Frame);
    wl_display_roundtrip(Link->Display);
}

void VirtualPointer::Release()
{
    if (!Link->Pointer)
        return;
    wl_proxy_marshal(Link->Pointer, Button, Now(), LeftButton, uint32_t(WL_POINTER_BUTTON_STATE_RELEASED));
    wl_proxy_marshal(Link->Pointer, Frame);
    wl_display_roundtrip(Link->Display);
}

void VirtualPointer::Click()
{
    Press();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Release();
}

void VirtualPointer::DoubleClick()
{
    Click();
    // With the 40 ms hold in Click(), the second press follows the first by at least 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Click();
}

} // namespace e2e
