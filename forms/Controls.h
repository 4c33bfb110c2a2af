#pragma once
// Light controls: not windows of their own. The form paints them in creation
// order and routes the mouse to them (see Form.h).

#include "forms/Types.h"

#include <optional>
#include <string>

class TForm;
class TCanvas;

class TControl : public TObject {
public:
    explicit TControl(TForm& Parent);

    void SetBounds(int Left, int Top, int Width, int Height);
    TRect Bounds() const { return BoundsRect; }
    TForm& Parent() const { return Owner; }

    bool Visible = true;
    bool Enabled = true;
    TAlign Align = alNone;
    TCursor Cursor = crDefault;
    std::string Hint;
    bool ShowHint = false;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    // Drawing, relative to the control's own top-left corner.
    virtual void Paint(TCanvas&) {}
    // A flat button reports each click of a double click; pictures and labels
    // only the first.
    virtual bool ClicksOnDoublePress() const { return false; }
    // Pressed-and-inside and hover state changes, for controls that show them.
    virtual void HotChanged() {}

    void Invalidate();
    void AlignTo(int ClientWidth, int ClientHeight);

    // Kept by the form's mouse routing.
    bool MouseInside = false;
    bool LeftHeld = false;

private:
    TForm& Owner;
    TRect BoundsRect;
};

// A picture, drawn from the program's resources, or an invisible hot zone when
// it has none.
class TImage : public TControl {
public:
    using TControl::TControl;
    std::string Picture; // resource name, e.g. "book"; empty: draws nothing
    bool Stretch = false;
    void Paint(TCanvas& Canvas) override;
};

class TLabel : public TControl {
public:
    using TControl::TControl;

    const std::string& Caption() const { return Text; }
    // Marks the label for repainting; the window redraws it the next time it
    // processes messages, so all changes made in one handler appear together.
    void SetCaption(std::string NewCaption);
    // Empties the caption as SetCaption("") does and hands over its text,
    // so that a long caption's storage can be filled anew instead of freed.
    std::string TakeCaption();

    TFont Font;
    TColor Color = clBtnFace;
    bool Transparent = false;
    bool WordWrap = false;
    TAlignment Alignment = taLeftJustify;

    void Paint(TCanvas& Canvas) override;

private:
    std::string Text;
    // How the caption is shown, found at the first paint of each caption (a
    // page is painted often and may be a megabyte long): as far as its
    // first NUL, and as UTF-8 or as code page 1251.
    struct TShownCaption {
        size_t Length = 0;
        bool Utf8 = false;
    };
    std::optional<TShownCaption> Shown;
};

class TSpeedButton : public TControl {
public:
    using TControl::TControl;
    std::string Glyph; // resource name of the picture
    bool Flat = true;
    bool ClicksOnDoublePress() const override { return true; }
    void HotChanged() override { Invalidate(); }
    void Paint(TCanvas& Canvas) override;
};
