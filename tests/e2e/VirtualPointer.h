#pragma once
// A pointer of a Wayland compositor that the test moves and clicks, through
// the compositor's virtual-pointer protocol (wlroots' zwlr_virtual_pointer_v1,
// which sway offers): a headless compositor has no input device of its own.

#include <memory>
#include <string>

namespace e2e {

class VirtualPointer {
public:
    // Connects to the compositor of the socket Display in RuntimeDir; the
    // output layout's size in logical pixels maps the absolute positions.
    VirtualPointer(const std::string& RuntimeDir, const std::string& Display, int LayoutWidth, int LayoutHeight);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    bool Connected() const;
    // Each call returns when the compositor has taken the event.
    void MoveTo(int X, int Y);
    void Press();
    void Release();
    void Click();
    void DoubleClick();

private:
    struct Connection;
    std::unique_ptr<Connection> Link;
    int Width, Height;
};

} // namespace e2e
