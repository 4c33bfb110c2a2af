/*
 * Lets tests see and operate a form through Qt's accessibility interfaces, the way a screen reader
 * does. The query functions find an interface under the form's window, or a tool tip among the
 * top-level widgets, and pass it to NodeOf, which copies its state into a plain TNode. DoAction
 * triggers a named action on a child. StartRecording installs a listener that writes events as
 * text lines into one shared list, and StopRecording removes it and hands the list over, so the
 * two belong in pairs.
 */
#include "tests/drivers/AccessibilityDriver.h"

#include "forms/internal/FormWindow.h"
#include "screenreader/Accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QWindow>

namespace AccessibilityDriver {
namespace {

// Roles not listed here all become "other", so a test that must tell a further role apart needs a
// new case.
std::string RoleName(QAccessible::Role Role)
{
    switch (Role) {
    case QAccessible::Window: return "window";
    case QAccessible::Dialog: return "dialog";
    case QAccessible::StaticText: return "static text";
    case QAccessible::Link: return "link";
    case QAccessible::ToolTip: return "tool tip";
    case QAccessible::PushButton: return "push button";
    case QAccessible::Graphic: return "graphic";
    case QAccessible::List: return "list";
    case QAccessible::ListItem: return "list item";
    default: return "other";
    }
}

std::string Utf8(const QString& Text) { return Text.toStdString(); }

// The node is a snapshot: later changes to the widget do not show in it.
TNode NodeOf(QAccessibleInterface& Interface, const QWidget& Window)
{
    TNode Node;
    Node.Role = RoleName(Interface.role());
    Node.Name = Utf8(Interface.text(QAccessible::Name));
    Node.Description = Utf8(Interface.text(QAccessible::Description));
    if (QAccessibleTextInterface* Text = Interface.textInterface()) {
        Node.HasText = true;
        Node.Text = Utf8(Text->text(0, Text->characterCount()));
    }
    const QRect R = Interface.rect();
    // Qt reports the rectangle in screen coordinates. With the window's client corner at (100,
    // 50), a child at (110, 70) gets Left 10 and Top 20, wherever the window was placed.
    const QPoint Client = Window.mapFromGlobal(R.topLeft());
    Node.Left = Client.x();
    Node.Top = Client.y();
    Node.Width = R.width();
    Node.Height = R.height();
    const QAccessible::State State = Interface.state();
    Node.Showing = !State.invisible;
    Node.Enabled = !State.disabled;
    Node.Selected = State.selected;
    Node.ChildCount = Interface.childCount();
    if (QAccessibleActionInterface* Actions = Interface.actionInterface())
        for (const QString& Action : Actions->actionNames())
            Node.Actions.push_back(Utf8(Action));
    return Node;
}

// Qt keeps ownership of the interface, so callers must not delete it or use it after the form's
// window is gone.
QAccessibleInterface& WindowInterface(TForm& Form) { return *QAccessible::queryAccessibleInterface(&Form.Window()); }

// Events in order of arrival, filled by the listener between StartRecording and StopRecording.
std::vector<std::string> Recorded;

std::string EventName(QAccessible::Event Type)
{
    switch (Type) {
    case QAccessible::NameChanged: return "name-changed";
    case QAccessible::Focus: return "focus";
    // The number is the value of Qt's enum, which keeps an unexpected event visible in the record.
    default: return "event-" + std::to_string(int(Type));
    }
}

} // namespace

TNode Window(TForm& Form) { return NodeOf(WindowInterface(Form), Form.Window()); }

// Takes direct children only. Null entries are skipped, so an index in the result can be lower
// than Qt's child index.
std::vector<TNode> Children(TForm& Form)
{
    QAccessibleInterface& Parent = WindowInterface(Form);
    std::vector<TNode> Nodes;
    for (int I = 0; I < Parent.childCount(); ++I)
        if (QAccessibleInterface* Child = Parent.child(I))
            Nodes.push_back(NodeOf(*Child, Form.Window()));
    return Nodes;
}

// X and Y count from the window's client corner and are mapped because childAt expects screen
// coordinates. Found stays untouched when the result is false.
bool ChildAt(TForm& Form, int X, int Y, TNode& Found)
{
    const QPoint Global = Form.Window().mapToGlobal(QPoint(X, Y));
    QAccessibleInterface* Child = WindowInterface(Form).childAt(Global.x(), Global.y());
    if (!Child)
        return false;
    Found = NodeOf(*Child, Form.Window());
    return true;
}

// Rows of several lists come in one sequence: with lists of two and three rows, index 2 is the
// first row of the second list.
std::vector<TNode> Rows(TForm& Form)
{
    QAccessibleInterface& Parent = WindowInterface(Form);
    std::vector<TNode> Nodes;
    for (int I = 0; I < Parent.childCount(); ++I) {
        QAccessibleInterface* Child = Parent.child(I);
        if (!Child || Child->role() != QAccessible::List)
            continue;
        for (int Row = 0; Row < Child->childCount(); ++Row)
            Nodes.push_back(NodeOf(*Child->child(Row), Form.Window()));
    }
    return Nodes;
}

// A tool tip is a top-level widget of its own, not a child of the form, so its position is
// measured from its own corner.
bool ShownHint(TNode& Found)
{
    for (QWidget* TopLevel : QApplication::topLevelWidgets()) {
        QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(TopLevel);
        if (TopLevel->isVisible() && Interface && Interface->role() == QAccessible::ToolTip) {
            Found = NodeOf(*Interface, *TopLevel);
            return true;
        }
    }
    return false;
}

// Acts on the first child with exactly this name. The result tells whether such a child was found,
// not whether the action had an effect.
bool DoAction(TForm& Form, const std::string& ChildName, const std::string& Action)
{
    QAccessibleInterface& Parent = WindowInterface(Form);
    for (int I = 0; I < Parent.childCount(); ++I) {
        QAccessibleInterface* Child = Parent.child(I);
        if (!Child || Utf8(Child->text(QAccessible::Name)) != ChildName)
            continue;
        if (QAccessibleActionInterface* Actions = Child->actionInterface())
            Actions->doAction(QString::fromStdString(Action));
        // Lets events queued by the action run before the caller looks at the outcome.
        QApplication::processEvents();
        return true;
    }
    return false;
}

void StartRecording()
{
    Recorded.clear();
    SetAnnouncementListener([](QAccessibleEvent& Event) {
        if (Event.type() == QAccessible::TextUpdated) {
            // The cast relies on the type check above, as TextUpdated events are of this class.
            const auto& Update = static_cast<const QAccessibleTextUpdateEvent&>(Event);
            Recorded.push_back("text-changed " + Utf8(Update.textRemoved()) + " -> " + Utf8(Update.textInserted()));
            return;
        }
        // May be null; the line then ends with an empty name or description.
        QAccessibleInterface* Interface = Event.accessibleInterface();
        if (Event.type() == QAccessible::DescriptionChanged) {
            Recorded.push_back("description-changed "
                               + (Interface ? Utf8(Interface->text(QAccessible::Description)) : ""));
            return;
        }
        Recorded.push_back(EventName(Event.type()) + " " + (Interface ? Utf8(Interface->text(QAccessible::Name)) : ""));
    });
}

std::vector<std::string> StopRecording()
{
    // Must come before the listener is removed, or events still queued would be missing from the
    // record.
    QApplication::processEvents();
    SetAnnouncementListener(nullptr);
    // The move avoids copying a variable that outlives the call; StartRecording clears it before
    // the next use.
    return std::move(Recorded);
}

} // namespace AccessibilityDriver
