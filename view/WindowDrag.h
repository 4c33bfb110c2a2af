#pragma once
// The drag of a borderless window by a picture on it. Each draggable window
// keeps one of these: where in the picture the left button went down, and
// whether it is still down.

#include "forms/Form.h"

#include <cstdint>

struct TWindowDrag {
    int32_t DragX = 0;
    int32_t DragY = 0;
    bool Dragging = false;

    // Where the window system moves windows itself, the move is left to it.
    void MouseDown(TForm& Form, int X, int Y);
    // The window follows the pointer, the press point staying under it.
    void MouseMove(TForm& Form, int X, int Y) const;
    void MouseUp() { Dragging = false; }
};
