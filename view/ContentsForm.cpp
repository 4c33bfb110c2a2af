/*
 * Builds the borderless contents dialog: a header picture that drags it, above the list of titles.
 * A double click only closes the dialog. TForm1::FormShow fills the list before ShowModal and
 * reads the selected row afterwards, so the rows and the selection have to outlast the closing.
 */
#include "view/ContentsForm.h"

#include "view/WindowDrag.h"

TForm2* Form2 = nullptr;

namespace {

// The window drag of the contents dialog.
TWindowDrag Drag;

} // namespace

TForm2::TForm2()
{
    SetCaption("Form2");
    SetBorderStyle(bsNone);
    SetClientSize(266, 274);
    SetColor(clBtnFace);
    Position = poDesktopCenter;

    Image1 = Create<TImage>();
    Image1->SetBounds(-1, 0, 268, 34);
    Image1->Picture = "contents_header";
    Image1->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        Image1MouseDown(S, B, Sh, X, Y);
    };
    Image1->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { Image1MouseMove(S, Sh, X, Y); };
    Image1->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        Image1MouseUp(S, B, Sh, X, Y);
    };

    ListBox1 = Create<TListBox>();
    // 33 + 241 = 274, the full client height; the list starts on the header's last pixel row.
    ListBox1->SetBounds(0, 33, 266, 241);
    ListBox1->SetAlign(alBottom);
    ListBox1->SetColor(clBlack);
    ListBox1->SetFont(TFont{"MS Sans Serif", -11, false, false, false, clLime});
    ListBox1->SetItemHeight(13);
    // The index under which TForm1::FormCreate registers the hand cursor in Screen->Cursors.
    ListBox1->SetCursor(1);
    ListBox1->OnDblClick = [this](TObject* S) { ListBox1DblClick(S); };
}

void TForm2::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) { Drag.MouseDown(*this, X, Y); }

void TForm2::Image1MouseMove(TObject*, TShiftState, int X, int Y) { Drag.MouseMove(*this, X, Y); }

void TForm2::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) { Drag.MouseUp(); }

void TForm2::ListBox1DblClick(TObject*) { Close(); }
