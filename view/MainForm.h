/*
 * Declares the main window's controls, its event handlers and the helpers that create labels,
 * buttons and clickable zones. The constructor in view/MainForm.cpp creates the controls and binds
 * the handlers, so a new control needs a member here and its wiring there.
 */
#pragma once
// The main window: the open book on marble.

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/OpenDialog.h"

class TForm1 : public TForm {
public:
    TForm1();

    TImage* Image1;
    TImage* Image5;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TSpeedButton* SpeedButton1;
    TSpeedButton* SpeedButton2;
    // Image2, Image3 and Image4 are the exit, forward and back zones on the book and carry no
    // picture.
    TImage* Image2;
    TImage* Image3;
    TImage* Image4;
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton5;
    TLabel* RightPage;
    TLabel* LeftPage;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton7;
    TOpenDialog* OpenDialog1;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2Click(TObject* Sender);
    // This handler, Image4Click, SpeedButton1Click and SpeedButton2Click set CurrentPage and then
    // call ShowPages; their bodies are in view/PageCommands.cpp.
    void Image3Click(TObject* Sender);
    void Image4Click(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void SpeedButton6Click(TObject* Sender);
    void SpeedButton7Click(TObject* Sender);

private:
    TLabel* CreatePageLabel(int Left, int Top, int Width, int Height, int FontHeight);
    TSpeedButton* CreateButton(int Left, int Top, int Width, int Height, const char* Glyph, const char* Hint);
    TImage* CreateHotZone(int Left, int Top, int Width, int Height, const char* Hint);
};

extern TForm1* Form1;
