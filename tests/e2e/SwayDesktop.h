#pragma once
// A private Wayland desktop for the end-to-end tests: sway on its headless
// backend, in a runtime folder of its own, with a pointer that the test
// drives through the compositor's virtual-pointer protocol. The windows, their
// sizes and titles are read from the compositor; the screen from grim.

#include "VirtualPointer.h"
#include "XDesktop.h"

#include <memory>

namespace e2e {

// A window as sway holds it: its content size (without the frame that sway
// may draw), where it is, and whether it floats.
struct SwayWindow {
    std::string Name;
    bool Floating = false;
    int X = 0, Y = 0, Width = 0, Height = 0; // X, Y: the whole window's; Width, Height: its content's
    std::string Border;
};

class SwayDesktop {
public:
    // Width x Height device pixels, at a whole-number scale.
    SwayDesktop(int Width, int Height, int Scale);
    ~SwayDesktop();
    SwayDesktop(const SwayDesktop&) = delete;
    SwayDesktop& operator=(const SwayDesktop&) = delete;

    bool Running() const { return Pointer && Pointer->Connected(); }
    std::string Swaymsg(const std::string& Arguments) const;
    std::vector<SwayWindow> Windows() const;
    // The program's window of that content size; an empty name when there is
    // none (now, or within seconds).
    SwayWindow FindWindow(WindowSize Size) const;
    SwayWindow WaitForWindow(WindowSize Size) const;
    // The whole output in device pixels, with or without the pointer drawn.
    Shot Screenshot(bool WithCursor = false) const;
    // One output, by its name.
    Shot ScreenshotOf(const std::string& Output) const;
    // The outputs now cover Width x Height logical pixels.
    void SetLayout(int Width, int Height);
    int Scale() const { return OutputScale; }

    // The environment in which a client reaches this compositor.
    std::vector<std::string> ClientEnvironment() const;

    // Ends the compositor, as a crash of it would.
    void Kill();

    std::unique_ptr<VirtualPointer> Pointer;
    std::string RuntimeDir;

private:
    pid_t Compositor = -1;
    std::string Display, IpcSocket;
    int OutputScale = 1;
};

} // namespace e2e
