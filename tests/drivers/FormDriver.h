#pragma once
// Drives real forms in GUI tests: real Qt mouse and key events sent to the
// form windows, renders of what the windows draw, and the modal boxes.
// Positions are client coordinates of the form (they may lie outside it).

#include "forms/Form.h"
#include "forms/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FormDriver {

// The application object for tests (created once, on the platform that
// QT_QPA_PLATFORM names).
void StartTestApplication();

// The buttons of a mouse: the three the forms know, and the side buttons
// ("back" and "forward", X buttons 8 and 9) that some mice have.
enum class TButton { Left, Right, Middle, Back, Forward };
TButton ButtonOf(TMouseButton Button);

void Press(TForm& Form, int X, int Y, TMouseButton Button = mbLeft);
void DoublePress(TForm& Form, int X, int Y, TMouseButton Button = mbLeft);
void MoveTo(TForm& Form, int X, int Y);
void Release(TForm& Form, int X, int Y, TMouseButton Button = mbLeft);
void Press(TForm& Form, int X, int Y, TButton Button);
void DoublePress(TForm& Form, int X, int Y, TButton Button);
void Release(TForm& Form, int X, int Y, TButton Button);
void Click(TForm& Form, int X, int Y, TButton Button = TButton::Left);
// Press, release, second press (a double click), release.
void DoubleClick(TForm& Form, int X, int Y, TButton Button = TButton::Left);

// The form's list box: a click or a double click on a row (a row past the
// last one means the empty space below the rows), with Ctrl held if asked.
void ClickRow(TForm& Form, int Row, TButton Button = TButton::Left, bool Ctrl = false);
void DoubleClickRow(TForm& Form, int Row, TButton Button = TButton::Left, bool Ctrl = false);
// The row the list shows selected, or -1.
int SelectedRow(TForm& Form);

// A key pressed and released while Form is the active window, delivered as
// the window system delivers it: to the control that holds the focus, or to
// the window when none does.
enum class TKey { Enter, Escape, Down, Up, AltF4 };
void Key(TForm& Form, TKey Key);
// Whether the form's list box holds the keyboard focus.
bool ListHasFocus(TForm& Form);

// Moves the pointer to a client position of Form as the window system does:
// the window under it then hears of it as of any move (unless a modal window
// blocks it), and the position is where the pointer is from then on.
void PointerTo(TForm& Form, int X, int Y);

// Moves the window as the window system does when the user drags its title bar.
void MoveBySystem(TForm& Form, int Left, int Top);

// Processes pending events (repaints, posted events) for the given time.
void ProcessEvents(int Milliseconds = 0);

enum class TCursorKind { Arrow, Hand, Other };
TCursorKind CursorShown(TForm& Form);
// The cursor the form's list box shows over its rows.
TCursorKind ListCursorShown(TForm& Form);

// The picture of the cursor the form shows: its size in device pixels, the
// device pixels per window pixel it is drawn for, and its hot spot in window
// pixels (the toolkit's own unit for it).
struct TCursorPicture {
    int Width = 0, Height = 0;
    double Ratio = 1;
    int HotX = 0, HotY = 0;
};
TCursorPicture CursorPicture(TForm& Form);

bool HintShowing();
std::string HintText(); // UTF-8
// Where the hint window is on the screen, and the screen's area that windows
// may cover (without panels), in screen coordinates.
TRect HintBounds();
TRect AvailableScreenArea();

struct TImageData {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels; // 0xRRGGBB
    uint32_t Pixel(int X, int Y) const { return Pixels[static_cast<size_t>(Y * Width + X)]; }
    // The pixels of a rectangle, row by row.
    std::vector<uint32_t> Area(int X, int Y, int W, int H) const;
    bool SavePng(const std::string& Path) const;
};
TImageData Render(TForm& Form);
// Paints the whole form at once, as the window system's next expose would
// (into the window's backing store; nothing is read back).
void PaintNow(TForm& Form);

// The next modal window shown (a form, a file dialog or a message box), seen
// from inside its modal loop: Action runs there once it is up.
void WhenModal(std::function<void()> Action);
struct TBoxSeen {
    std::string Title; // UTF-8
    std::string Text;  // UTF-8
    bool StopIcon = false;
    bool PlainText = false;
    std::vector<std::string> Buttons;
    TImageData TextImage; // the text as the box draws it
};
// Waits for the next message box, records it, and presses its OK button.
void CloseNextMessageBox(TBoxSeen& Seen);
// While it lives, records every message box of the program that comes up and
// presses its OK button; the file dialog's own complaints are left to it.
class TMessageBoxWatch {
public:
    TMessageBoxWatch();
    ~TMessageBoxWatch();
    TMessageBoxWatch(const TMessageBoxWatch&) = delete;
    TMessageBoxWatch& operator=(const TMessageBoxWatch&) = delete;
    const std::vector<TBoxSeen>& Seen() const { return *Boxes; }

private:
    std::shared_ptr<std::vector<TBoxSeen>> Boxes;
    void* Poll;
};
// The modal form window on the screen right now, or null.
TForm* ActiveModalForm();

} // namespace FormDriver
