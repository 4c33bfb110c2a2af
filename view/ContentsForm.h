#pragma once
// The contents dialog: the list of topics, picked by a double click.

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/ListBox.h"

class TForm2 : public TForm {
public:
    TForm2();

    TImage* Image1;     // the header picture; it drags the dialog
    TListBox* ListBox1; // the titles, in catalogue order

    // The window drag by the header picture.
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListBox1DblClick(TObject* Sender); // a title chosen: closes the dialog
};

extern TForm2* Form2;
