#pragma once
// A list box: a real windowed control that takes the keyboard focus.

#include "forms/Types.h"
#include "system/Strings.h"

#include <memory>

class TForm;
class ListBoxWidget;

class TListBox : public TObject {
public:
    explicit TListBox(TForm& Parent);
    ~TListBox() override;

    void SetBounds(int Left, int Top, int Width, int Height);
    void SetAlign(TAlign Align);
    void SetColor(TColor Color);
    void SetFont(const TFont& Font);
    void SetItemHeight(int Height);
    void SetCursor(TCursor Cursor);

    // The rows. Adding a row selects nothing; emptying removes the selection.
    TStrings& Items();
    bool Selected(int Index) const;
    void SetFocus();

    TNotifyEvent OnDblClick;

private:
    class Rows;
    ListBoxWidget* Widget; // owned by the form's window
    std::unique_ptr<Rows> RowList;
};
