#pragma once
// The main window: the open book on marble.

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/OpenDialog.h"

class TForm1 : public TForm {
public:
    TForm1();

    TImage* Image1;             // the whole book on marble; its margin drags the window
    TImage* Image5;             // the paper: a press on it starts no drag
    TLabel* Label1;             // heading of the left page: the topic's title
    TLabel* Label2;             // heading of the right page: the topic's title
    TLabel* Label3;             // number of the left page
    TLabel* Label4;             // number of the right page
    TSpeedButton* SpeedButton1; // to the first pages
    TSpeedButton* SpeedButton2; // to the last pages
    TImage* Image2;             // the cross on the bookmark: quits
    TImage* Image3;             // the folded corner of the right page: turns forward
    TImage* Image4;             // the folded corner of the left page: turns back
    TSpeedButton* SpeedButton3; // the contents: choose another topic
    TSpeedButton* SpeedButton4; // copy the book to the clipboard: always disabled
    TSpeedButton* SpeedButton5; // the HELP! picture: shows the help window
    TLabel* RightPage;          // text of the right page
    TLabel* LeftPage;           // text of the left page
    TSpeedButton* SpeedButton6; // opens the home page in the browser
    TSpeedButton* SpeedButton7; // adds downloaded topic files
    TOpenDialog* OpenDialog1;   // chooses the topic files to add

    void FormCreate(TObject* Sender); // the hand cursor, ProgramDir
    void FormShow(TObject* Sender);   // the topic selection: contents, then the book
    // The window drag by the marble margin.
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2Click(TObject* Sender);       // quit
    void Image3Click(TObject* Sender);       // turn forward
    void Image4Click(TObject* Sender);       // turn back
    void SpeedButton1Click(TObject* Sender); // first pages
    void SpeedButton2Click(TObject* Sender); // last pages
    void SpeedButton5Click(TObject* Sender); // help window
    void SpeedButton6Click(TObject* Sender); // home page
    void SpeedButton7Click(TObject* Sender); // add topics

private:
    TLabel* CreatePageLabel(int Left, int Top, int Width, int Height, int FontHeight);
    TSpeedButton* CreateButton(int Left, int Top, int Width, int Height, const char* Glyph, const char* Hint);
    TImage* CreateHotZone(int Left, int Top, int Width, int Height, const char* Hint);
};

extern TForm1* Form1;
