#pragma once
// The application object and the screen object of the forms layer.

#include "forms/Form.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QApplication;

struct TCursorShape;
using HCURSOR = std::shared_ptr<const TCursorShape>;

// A cursor from the program's own resources; empty when there is none.
HCURSOR LoadCursorResource(const std::string& Name);

class TScreen {
public:
    // Index 0 is the arrow; an empty slot also yields the arrow.
    std::map<TCursor, HCURSOR> Cursors;
    // The size of the rectangle that all monitors together cover.
    int DesktopWidth() const;
    int DesktopHeight() const;
};

class TApplication {
public:
    TApplication(int& Argc, char** Argv);
    ~TApplication();

    void Initialize();
    void SetTitle(const std::string& Title);
    const std::string& Title() const { return AppTitle; }
    std::string HelpFile;
    // Sets the icon of every window and of the task-bar entry.
    void SetIcon(const std::string& ResourceName);

    // Creates a form; the first one created becomes the main window. The
    // variable is set before the form's create event runs.
    template <class T>
    void CreateForm(T*& Reference)
    {
        auto Form = std::make_unique<T>();
        Reference = Form.get();
        Adopt(std::move(Form));
    }

    TForm* MainForm() const { return Main; }

    // The faces of the program's font beyond the upright one, read once:
    // the first window (the contents dialog) draws with the upright face
    // alone. They are read as soon as a window has been painted, and at the
    // latest when a modal dialog closes or the main window is shown.
    void LoadRemainingFonts();
    void LoadRemainingFontsSoon();

    // Shows the main window and runs the message loop until the program ends.
    // Returns the exit code.
    int Run();
    // Ends the message loop with the given exit code; the windows are hidden
    // at once and destroyed when the loop has ended.
    void Terminate(int Code = 0);
    // True once the program is ending: no window is shown any more.
    bool Terminated() const { return Ending; }

private:
    void Adopt(std::unique_ptr<TForm> Form);

    std::unique_ptr<QApplication> Qt;
    std::string AppTitle;
    std::vector<std::unique_ptr<TForm>> Forms;
    TForm* Main = nullptr;
    bool Ending = false;
    bool RemainingFontsLoaded = false;
    bool RemainingFontsQueued = false;
    int ExitCode = 0;
};

extern TApplication* Application;
extern TScreen* Screen;
