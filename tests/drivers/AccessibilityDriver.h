#pragma once
// Reads the forms as assistive technology (a screen reader) reads them, over
// the toolkit's accessibility interfaces, and presses what it can press.
// Texts are UTF-8; positions are client coordinates of the form.

#include "forms/Form.h"

#include <string>
#include <vector>

namespace AccessibilityDriver {

struct TNode {
    std::string Role; // "window", "dialog", "static text", "link", "push button", "graphic", "list", "list item",
                      // "tool tip", "other"
    std::string Name;
    std::string Description;
    std::string Text; // the text interface's whole text, for those that have one
    bool HasText = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Showing = false;
    bool Enabled = false;
    bool Selected = false;
    int ChildCount = 0;
    std::vector<std::string> Actions;
};

TNode Window(TForm& Form);
std::vector<TNode> Children(TForm& Form);
// What the reader finds at a point of the form (the top-most child), if anything.
bool ChildAt(TForm& Form, int X, int Y, TNode& Found);
// The rows of the form's list box.
std::vector<TNode> Rows(TForm& Form);
// The hint window as a reader finds it among the program's windows, while a
// hint is shown.
bool ShownHint(TNode& Found);

// Runs the named action of the child with the given name, then lets the
// program handle the events that follow. False when there is no such child.
bool DoAction(TForm& Form, const std::string& ChildName, const std::string& Action = "Press");

// What the forms have told assistive technology: one line per event,
// "name-changed <new name>", "text-changed <old text> -> <new text>",
// "focus <name>" (where the reader is sent) or "description-changed <new
// description>", UTF-8.
void StartRecording();
std::vector<std::string> StopRecording();

} // namespace AccessibilityDriver
