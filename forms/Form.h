#pragma once
// A top-level window holding light controls and windowed ones.

#include "forms/Controls.h"

#include <memory>
#include <string>
#include <vector>

class FormWindow;

enum TBorderStyle { bsNone, bsDialog };
enum TPosition { poDesigned, poDesktopCenter };

class TForm : public TObject {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Controls belong to their form; creation order is drawing order and, for
    // the mouse, order of precedence (the latest one under the pointer wins).
    template <class T>
    T* Create()
    {
        auto Control = std::make_unique<T>(*this);
        T* Raw = Control.get();
        Owned.push_back(std::move(Control));
        return Raw;
    }

    void SetCaption(const std::string& Caption);
    // The name the window system, its task bar and window switcher, and
    // screen readers know the window by. A borderless form has no title bar
    // and stands for the program: it goes by the application title. A form
    // with a title bar goes by its caption alone.
    std::string WindowName() const;
    // Gives the window its name again (after the caption, the border style or
    // the application title changed).
    void UpdateWindowName();
    // Makes the form a dialog of the main window: the window system keeps it
    // over that window and off the task bar.
    void SetOwnerForm(TForm* Owner);
    void SetBorderStyle(TBorderStyle Style);
    void SetClientSize(int Width, int Height);
    void SetColor(TColor Color);
    TPosition Position = poDesigned;

    // What a screen reader tells of the window beside its name.
    void SetDescription(const std::string& Text);
    const std::string& Description() const { return DescriptionText; }
    // The labels that together say where the user stands in the window (a
    // book's headings and page numbers). When a handler has changed any of
    // them, a screen reader's attention is drawn to them, told as one: a
    // screen reader speaks only what it follows, and the window takes no
    // keys that could move it there.
    std::vector<TLabel*> PlaceLabels;

    int Left() const;
    int Top() const;
    void SetLeft(int Left);
    void SetTop(int Top);
    int ClientWidth() const;
    int ClientHeight() const;
    bool Visible() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;

    // Where the window system does not let a window place itself (Wayland),
    // hands a drag begun with any button to the system's own move and returns
    // true; elsewhere returns false and the program moves the window.
    bool StartSystemMove();

    // Runs the show event, places the window at its first showing, shows it.
    void Show();
    // Shows the window with the program's other windows disabled, and returns
    // when it is closed.
    void ShowModal();
    // Hides the window and ends its modal showing; closing the main window
    // ends the program.
    void Close();

    // The light controls in creation order (for the form's own painting and
    // mouse routing).
    const std::vector<TControl*>& Controls() const { return LightControls; }
    void AddLightControl(TControl* Control) { LightControls.push_back(Control); }

    FormWindow& Window() const { return *Native; }

private:
    std::vector<std::unique_ptr<TObject>> Owned;
    void ApplyWindowFlags();

    std::vector<TControl*> LightControls;
    std::unique_ptr<FormWindow> Native;
    std::string CaptionText;
    std::string DescriptionText;
    TForm* OwnerForm = nullptr;
};
