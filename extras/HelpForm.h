/*
 * Declares a form that keeps plain pointers to the controls its constructor creates. The private
 * helpers serve that construction, and the public click handler is what the address label calls.
 */
#pragma once
// The help window: what the main window's buttons do, and the home page.

#include "forms/Controls.h"
#include "forms/Form.h"

// The control pointers have no initial values here; the constructor assigns each.
class TForm3 : public TForm {
public:
    TForm3();

    TSpeedButton* SpeedButton1;
    TLabel* Label1;
    TSpeedButton* SpeedButton2;
    TLabel* Label2;
    TSpeedButton* SpeedButton3;
    TLabel* Label3;
    TSpeedButton* SpeedButton4;
    TLabel* Label4;
    TSpeedButton* SpeedButton5;
    TLabel* Label5;
    TSpeedButton* SpeedButton6;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;

    void Label8Click(TObject* Sender);

private:
    TSpeedButton* CreatePicture(int Left, int Top, const char* Glyph);
    TLabel* CreateText(int Left, int Top, int Width, int Height, TAlignment Alignment, const char* Caption);
};

extern TForm3* Form3;
