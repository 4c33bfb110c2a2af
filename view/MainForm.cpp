/*
 * Builds the book window at a fixed 640 by 450 and connects its pictures, labels and buttons to
 * their handlers. The handlers here cover the drag, quitting, help, the home page and imports;
 * page turning and topic selection are TForm1 methods defined beside the code they drive.
 * FormCreate has to run before FormShow, because it sets ProgramDir, from which the catalogue and
 * topic paths are built. ShowPages then writes headings, page numbers and text into the labels
 * created here.
 */
#include "view/MainForm.h"

#include "data/ProgramFolder.h"
#include "extras/HelpForm.h"
#include "extras/HomePage.h"
#include "extras/TopicImportDialog.h"
#include "forms/Application.h"
#include "system/SystemServices.h"
#include "view/ReadingState.h"
#include "view/WindowDrag.h"

TForm1* Form1 = nullptr;

namespace {

// The window drag of the main window.
TWindowDrag Drag;

// The contents list asks for the same cursor by the bare number 1, so a change here has to be made
// there too.
constexpr TCursor HandCursor = 1;
constexpr TColor BookInk = RGB(46, 32, 20);

// Wraps a TForm1 method as an event. The closure keeps a bare form pointer, so the form has to
// outlive the control holding it.
template <class Handler>
TNotifyEvent Notify(TForm1* Form, Handler Method)
{
    return [Form, Method](TObject* Sender) { (Form->*Method)(Sender); };
}

} // namespace

TForm1::TForm1()
{
    SetCaption("Vorvik v. 1.0");
    SetBorderStyle(bsNone);
    SetClientSize(640, 450);
    SetColor(clBtnFace);
    Position = poDesktopCenter;

    Image1 = Create<TImage>();
    Image1->SetBounds(0, 0, 640, 450);
    Image1->Align = alClient;
    Image1->Picture = "book";
    Image1->Stretch = true;
    Image1->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        Image1MouseDown(S, B, Sh, X, Y);
    };
    Image1->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { Image1MouseMove(S, Sh, X, Y); };
    Image1->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        Image1MouseUp(S, B, Sh, X, Y);
    };

    // Covers x 8 to 525 and y 13 to 401 and gets no mouse handlers, unlike Image1.
    Image5 = Create<TImage>();
    Image5->SetBounds(8, 13, 517, 388);

    // The heading and number captions set here stand until ShowPages replaces them.
    Label1 = CreatePageLabel(56, 19, 185, 22, 11);
    Label1->Font.Underline = true;
    Label1->Alignment = taCenter;
    Label1->SetCaption(" Анекдоты про ... ");

    Label2 = CreatePageLabel(288, 19, 185, 22, 11);
    Label2->Font.Underline = true;
    Label2->Alignment = taCenter;
    Label2->SetCaption(" Анекдоты про ... ");

    Label3 = CreatePageLabel(39, 335, 49, 22, 19);
    Label3->SetCaption("1");

    Label4 = CreatePageLabel(444, 335, 49, 22, 19);
    // A longer number grows leftward from the fixed right edge at 444 + 49 = 493.
    Label4->Alignment = taRightJustify;
    Label4->SetCaption("2");

    SpeedButton1 = CreateButton(533, 24, 40, 40, "first", "К первой странице");
    SpeedButton1->OnClick = Notify(this, &TForm1::SpeedButton1Click);

    SpeedButton2 = CreateButton(587, 24, 40, 40, "last", "К последней странице");
    SpeedButton2->OnClick = Notify(this, &TForm1::SpeedButton2Click);

    Image2 = CreateHotZone(304, 400, 21, 24, "Выход из программы");
    Image2->OnClick = Notify(this, &TForm1::Image2Click);

    Image3 = CreateHotZone(479, 13, 23, 30, "На страницу вперед");
    Image3->OnClick = Notify(this, &TForm1::Image3Click);

    Image4 = CreateHotZone(31, 13, 23, 30, "На страницу назад");
    Image4->OnClick = Notify(this, &TForm1::Image4Click);

    SpeedButton3 = CreateButton(533, 75, 40, 40, "contents", "Оглавление");
    // OnShow uses the same handler, so this button repeats the whole topic selection and returns
    // to page 1 even if the topic stays the same.
    SpeedButton3->OnClick = Notify(this, &TForm1::FormShow);

    SpeedButton4 = CreateButton(587, 75, 40, 40, "copy", "Копировать книгу в буфер обмена");
    SpeedButton4->Enabled = false;

    SpeedButton5 = CreateButton(533, 335, 94, 81, "help", "Вызов справки");
    SpeedButton5->OnClick = Notify(this, &TForm1::SpeedButton5Click);

    RightPage = CreatePageLabel(284, 48, 201, 288, 11);
    RightPage->WordWrap = true;

    LeftPage = CreatePageLabel(48, 48, 201, 288, 11);
    LeftPage->WordWrap = true;

    SpeedButton6 = CreateButton(533, 125, 40, 40, "home", "Открыть домашнюю страницу");
    SpeedButton6->OnClick = Notify(this, &TForm1::SpeedButton6Click);

    SpeedButton7 = CreateButton(587, 125, 40, 40, "addtopics", "Добавить еще темы");
    SpeedButton7->OnClick = Notify(this, &TForm1::SpeedButton7Click);

    OpenDialog1 = Create<TOpenDialog>();
    OpenDialog1->Title = "Добавление тем анекдотов";
    OpenDialog1->Filter = "Файлы с анекдотами (*.jkb)|*.jkb";
    OpenDialog1->FilterIndex = 1;
    OpenDialog1->DefaultExt = "jkb";
    OpenDialog1->Options = ofAllowMultiSelect | ofPathMustExist | ofFileMustExist | ofEnableSizing;

    // Where the reader is: the headings and the page numbers.
    PlaceLabels = {Label1, Label3, Label2, Label4};

    OnCreate = Notify(this, &TForm1::FormCreate);
    OnShow = Notify(this, &TForm1::FormShow);
}

// FontHeight comes in positive and is stored negated, 11 as -11. Transparent lets the paper show
// behind the text.
TLabel* TForm1::CreatePageLabel(int Left, int Top, int Width, int Height, int FontHeight)
{
    TLabel* Label = Create<TLabel>();
    Label->SetBounds(Left, Top, Width, Height);
    Label->Transparent = true;
    Label->Font.Height = -FontHeight;
    Label->Font.Bold = true;
    Label->Font.Color = BookInk;
    return Label;
}

// Glyph is one of the picture names that artgen writes, such as "first"; the caller attaches
// OnClick itself.
TSpeedButton* TForm1::CreateButton(int Left, int Top, int Width, int Height, const char* Glyph, const char* Hint)
{
    TSpeedButton* Button = Create<TSpeedButton>();
    Button->SetBounds(Left, Top, Width, Height);
    Button->Flat = true;
    Button->Glyph = Glyph;
    Button->Cursor = HandCursor;
    Button->Hint = Hint;
    Button->ShowHint = true;
    return Button;
}

// Sets no picture: the cross and the folded corners belong to the book picture, and the zone adds
// the cursor, the hint and a place to click.
TImage* TForm1::CreateHotZone(int Left, int Top, int Width, int Height, const char* Hint)
{
    TImage* Zone = Create<TImage>();
    Zone->SetBounds(Left, Top, Width, Height);
    Zone->Cursor = HandCursor;
    Zone->Hint = Hint;
    Zone->ShowHint = true;
    return Zone;
}

void TForm1::FormCreate(TObject*)
{
    Screen->Cursors[HandCursor] = LoadCursorResource("HANDCURS");
    ProgramDir = ProgramDirOf(ExecutablePath());
}

// The drag goes through the global Form1, which has to point to this window before the first
// press.
void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) { Drag.MouseDown(*Form1, X, Y); }

void TForm1::Image1MouseMove(TObject*, TShiftState, int X, int Y) { Drag.MouseMove(*Form1, X, Y); }

void TForm1::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) { Drag.MouseUp(); }

void TForm1::Image2Click(TObject*) { Application->Terminate(0); }

void TForm1::SpeedButton5Click(TObject*) { Form3->ShowModal(); }

void TForm1::SpeedButton6Click(TObject*) { LaunchHomePage(); }

// FormShow rereads the catalogue on each run, so topics an import records there are listed when
// the contents next open.
void TForm1::SpeedButton7Click(TObject*) { ImportTopics(*OpenDialog1, ProgramDir); }
