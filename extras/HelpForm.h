#pragma once
// The help window: what the main window's buttons do, and the home page.

#include "forms/Controls.h"
#include "forms/Form.h"

class TForm3 : public TForm {
public:
    TForm3();

    TSpeedButton* SpeedButton1; // picture of the first-pages button
    TLabel* Label1;             // ... and what it does
    TSpeedButton* SpeedButton2; // picture of the last-pages button
    TLabel* Label2;             // ... and what it does
    TSpeedButton* SpeedButton3; // picture of the contents button
    TLabel* Label3;             // ... and what it does
    TSpeedButton* SpeedButton4; // picture of the copy button
    TLabel* Label4;             // ... and what it does
    TSpeedButton* SpeedButton5; // picture of the home page button
    TLabel* Label5;             // ... and what it does
    TSpeedButton* SpeedButton6; // picture of the add-topics button
    TLabel* Label6;             // ... and what it does
    TLabel* Label7;             // where to get more topics, and how to add them
    TLabel* Label8;             // the home page address, a link
    TLabel* Label9;             // the corners turn, the cross quits

    void Label8Click(TObject* Sender); // opens the home page

private:
    TSpeedButton* CreatePicture(int Left, int Top, const char* Glyph);
    TLabel* CreateText(int Left, int Top, int Width, int Height, TAlignment Alignment, const char* Caption);
};

extern TForm3* Form3;
