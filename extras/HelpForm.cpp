/*
 * Builds a fixed-size help dialog in its constructor: pictures of buttons, each with its
 * explanation to the right, then general notes and a link to the home page. CreatePicture and
 * CreateText give the controls their common look, and the constructor afterwards changes what
 * differs. The pictures get no click handler here; the link label is the one control wired to an
 * action, which goes through Label8Click to LaunchHomePage.
 */
#include "extras/HelpForm.h"

#include "data/TextOps.h"
#include "extras/HomePage.h"

// Null until a form is assigned to it; the constructor does not do that.
TForm3* Form3 = nullptr;

TForm3::TForm3()
{
    SetCaption("Справка по программе Vorvik");
    SetBorderStyle(bsDialog);
    SetClientSize(600, 271);
    SetColor(clSilver);
    Position = poDesktopCenter;

    // Two columns of 40 by 40 pictures, a row each 48 pixels (8, 56, 104), the texts starting
    // about 48 right of their picture. The right column ends at 352 + 241 = 593, within the client
    // width of 600.
    SpeedButton1 = CreatePicture(8, 8, "first");
    Label1 = CreateText(56, 8, 241, 41, taLeftJustify,
                        "Эта кнопка предназначена для того, чтобы облегчить доступ к первой странице книги.");
    SpeedButton2 = CreatePicture(304, 8, "last");
    Label2 = CreateText(352, 8, 241, 41, taLeftJustify,
                        "Ну а эта кнопка предназначена для того, чтобы облегчить доступ к последней странице книги.");
    SpeedButton3 = CreatePicture(8, 56, "contents");
    Label3 = CreateText(56, 56, 241, 41, taLeftJustify, "С помощью этой кнопки вы можете выбрать тему для чтения.");
    SpeedButton4 = CreatePicture(304, 56, "copy");
    Label4 = CreateText(351, 56, 241, 41, taLeftJustify, "Пока эта кнопка недоступна, но вскоре это будет исправлено.");
    SpeedButton5 = CreatePicture(8, 104, "home");
    Label5 = CreateText(56, 104, 241, 41, taLeftJustify,
                        "Нажав нв эту кнопочку, Вы попадете на сайт, где сможете скачать еще файлов с анекдотами.");
    SpeedButton6 = CreatePicture(304, 104, "addtopics");
    Label6 = CreateText(351, 104, 241, 41, taLeftJustify,
                        "А кликнув сюда, Вы сможете добавить скачанные файлы в базу программы.");
    Label7 = CreateText(23, 184, 570, 49, taCenter,
                        "Сайт обновляется каждую неделю, поэтому приходите и качайте jkb-файлы. Скачав их, выберите "
                        "кнопку \"Добавить темы\" и выберите, скачанные файлы. Остальное программа сделает сама. "
                        "Теперь в оглавлении должны появиться новые разделы. Удачи !!!");
    Label8 = CreateText(104, 232, 409, 33, taCenter, "");
    // Only the shown text is in capitals; a click opens the address as HomePageAddress gives it.
    Label8->SetCaption(UpperText(HomePageAddress()));
    Label8->Font.Height = -32;
    Label8->Font.Underline = true;
    // Replaces the colour that CreateText has set, so it must come after that call.
    Label8->Font.Color = clBlue;
    Label8->Cursor = 1;
    // The handler holds this form's pointer, so it must not run once the form is gone.
    Label8->OnClick = [this](TObject* Sender) { Label8Click(Sender); };
    Label9 = CreateText(22, 152, 570, 33, taCenter,
                        "Загнутые уголки страниц служат для их перелистывания, а крестик на закладке для закрытия "
                        "программы.");
}

TSpeedButton* TForm3::CreatePicture(int Left, int Top, const char* Glyph)
{
    TSpeedButton* Button = Create<TSpeedButton>();
    Button->SetBounds(Left, Top, 40, 40);
    Button->Flat = true;
    Button->Glyph = Glyph;
    return Button;
}

TLabel* TForm3::CreateText(int Left, int Top, int Width, int Height, TAlignment Alignment, const char* Caption)
{
    TLabel* Label = Create<TLabel>();
    Label->SetBounds(Left, Top, Width, Height);
    Label->Alignment = Alignment;
    // Width is fixed, so a longer text wraps into more lines and may need a larger Height from the
    // caller.
    Label->WordWrap = true;
    Label->Transparent = false;
    Label->Color = clSilver;
    Label->Font.Bold = true;
    Label->Font.Color = clWindowText;
    Label->SetCaption(Caption);
    return Label;
}

void TForm3::Label8Click(TObject*) { LaunchHomePage(); }
