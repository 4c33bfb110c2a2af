/*
 * Moves a form by the pointer's offset from the press point, unless the window system takes the
 * drag.
 */
#include "view/WindowDrag.h"

void TWindowDrag::MouseDown(TForm& Form, int X, int Y)
{
    if (Form.StartSystemMove())
        return;
    DragX = X;
    DragY = Y;
    Dragging = true;
}

void TWindowDrag::MouseMove(TForm& Form, int X, int Y) const
{
    if (!Dragging)
        return;
    // Pressed at X 10 and now at 14, the form moves right by 4.
    Form.SetLeft(Form.Left() + X - DragX);
    Form.SetTop(Form.Top() + Y - DragY);
}
