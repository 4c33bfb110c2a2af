#pragma once
// Drives the file-open dialog in GUI tests from inside its modal loop: what it
// shows, and the user's typing and clicking in it, without the tests having to
// speak Qt. Paths are the file system's bytes.

#include "forms/Form.h"

#include <functional>
#include <string>
#include <vector>

class QFileDialog;

namespace FileDialogDriver {

class TFileDialogHandle {
public:
    explicit TFileDialogHandle(QFileDialog& QtDialog) : Dialog(QtDialog) {}

    std::string Title() const; // UTF-8
    // The filters as the filter box lists them (UTF-8).
    std::vector<std::string> Filters() const;
    std::string DefaultSuffix() const;
    bool MultiSelect() const;
    // Only names of existing files are accepted.
    bool ExistingOnly() const;
    bool Resizable() const;
    bool NativeDialog() const;
    bool ApplicationModal() const;
    // The form whose window the dialog belongs to, or null.
    TForm* Owner() const;

    std::string Folder() const;
    // What the dialog would return if Open were pressed now (full paths).
    std::vector<std::string> Selected() const;
    // The names in the folder view that can be chosen, once the folder has
    // been read, in the view's order.
    std::vector<std::string> Listed() const;
    // The folder view's Type column for a listed name, as shown (UTF-8).
    std::string TypeShown(const std::string& Name) const;

    // Replaces the text of the file-name box, as typed.
    void Type(const std::string& Text);
    // Clicks the first name in the folder view and Ctrl-clicks the others.
    void Click(const std::vector<std::string>& Names);
    // Clicks Open. When the dialog refuses the choice with a message box,
    // that box is closed and its text (UTF-8) returned; empty when the dialog
    // accepted and closed.
    std::string PressOpen();
    void Cancel();

private:
    QFileDialog& Dialog;
};

// Steps run inside the next file dialog's modal loop, once it is up. A dialog
// that they leave open is cancelled.
void InNextFileDialog(std::function<void(TFileDialogHandle&)> Steps);

} // namespace FileDialogDriver
