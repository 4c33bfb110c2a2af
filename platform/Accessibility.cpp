/*
 * Presents a form and its controls to assistive programs through Qt's accessibility interfaces.
 * The factory makes a FormAccessible for a form window; its children are first the light controls
 * the form paints itself, then the ordinary child widgets. Light controls get their interfaces on
 * demand from Of, which registers them and keeps their ids until the form's interface is
 * destroyed. Caption changes gather per form in Unannounced and go out in one queued pass.
 * InstallAccessibility has to run first, since both paths need the factory to supply a
 * FormAccessible.
 */
#include "Accessibility.h"

#include "AccessibleTree.h"
#include "Canvas.h"
#include "FormWindow.h"
#include "LabelText.h"
#include "ListBoxWidget.h"
#include "Pictures.h"

#include <QAccessible>
#include <QPointer>
#include <QWindow>

namespace {

// Empty unless set; while set, caption changes are gathered and announced even if no assistive
// program is active.
std::function<void(QAccessibleEvent&)> AnnouncementListener;

bool Pressable(const TControl* Control)
{
    // A speed button counts even without a click handler; any other control needs one.
    return dynamic_cast<const TSpeedButton*>(Control) != nullptr || Control->OnClick != nullptr;
}

// A light control: a label is static text with its words as name and text;
// a flat button, or a picture that takes clicks (a hot zone), is a push
// button named by its hint; any other picture is a graphic named by the words
// it shows, if any. Whatever takes clicks (a link label too) can be pressed.
class LightControlAccessible : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleTextInterface {
public:
    LightControlAccessible(FormWindow& Window, TControl& Control)
        : Window(&Window), Control(Control), Label(dynamic_cast<TLabel*>(&Control))
    {
    }

    bool isValid() const override { return !Window.isNull(); }
    // Qt is given no QObject to find or drop this interface by, so it lives under the id that Of
    // registers.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window ? Window->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Window.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind != QAccessible::Name)
            return {};
        // Labels are tested before Pressable, so a label with a click handler is still named by
        // its caption and not by its hint.
        if (Label)
            return ReadableCaption(Label->Caption());
        if (Pressable(&Control))
            return ToQString(Control.Hint);
        if (auto* Image = dynamic_cast<TImage*>(&Control))
            return PictureWords(Image->Picture);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!Window)
            return {};
        const TRect B = Control.Bounds();
        // Only the corner is mapped; the size is passed on as it is. The result is in screen
        // coordinates, which childAt relies on.
        return QRect(Window->mapToGlobal(QPoint(B.Left, B.Top)), QSize(B.Width, B.Height));
    }

    QAccessible::Role role() const override
    {
        if (Label)
            return QAccessible::StaticText;
        return Pressable(&Control) ? QAccessible::PushButton : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        // A control also counts as invisible while its window is hidden or gone, and childAt then
        // skips it.
        State.invisible = !Control.Visible || !Window || !Window->isVisible();
        State.disabled = !Control.Enabled;
        State.hotTracked = Control.MouseInside;
        // Dragging off the control with the button still held reads as released; coming back reads
        // as pressed again.
        State.pressed = Pressable(&Control) && Control.LeftHeld && Control.MouseInside;
        State.readOnly = Label != nullptr;
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        // The caller casts the untyped pointer straight back to the interface it asked for, so
        // each branch must convert to exactly that base; a plain this would point at the wrong
        // part of the object.
        if (Type == QAccessible::ActionInterface && Pressable(&Control))
            return static_cast<QAccessibleActionInterface*>(this);
        if (Type == QAccessible::TextInterface && Label)
            return static_cast<QAccessibleTextInterface*>(this);
        return nullptr;
    }

    // The press action: a left click's events, as a left click would reach them.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& Name) override
    {
        // Other action names are ignored, and so is a press that arrives after the window is
        // destroyed.
        if (Name == pressAction() && Window)
            Window->PressByAssistant(&Control);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The label's text, read only, without a cursor or selection.
    QString text(int Start, int End) const override
    {
        const QString Whole = Shown();
        // End is exclusive: for "Hello", 1 and 3 give "el", while 1 and -1 give "ello".
        return End < 0 ? Whole.mid(Start) : Whole.mid(Start, End - Start); // -1: to the end
    }
    int characterCount() const override { return int(Shown().size()); }
    void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* Start, int* End) const override
    {
        *Start = 0;
        *End = characterCount();
        // No attributes are reported, and the range set above makes the whole text a single run.
        return {};
    }

private:
    // Label must not be null here; interface_cast hands out the text interface for labels only.
    QString Shown() const { return ReadableCaption(Label->Caption()); }

    // Turns null by itself when the window is destroyed; isValid and the window checks above
    // depend on that.
    QPointer<FormWindow> Window;
    TControl& Control;
    TLabel* Label;
};

FormAccessible* FormInterface(FormWindow& Window)
{
    // Asking Qt creates the interface on first use and returns the cached one later. The cast
    // gives null if something other than Factory's FormAccessible answers.
    return dynamic_cast<FormAccessible*>(QAccessible::queryAccessibleInterface(&Window));
}

void Announce(QAccessibleEvent& Event)
{
    QAccessible::updateAccessibility(&Event);
    if (AnnouncementListener)
        AnnouncementListener(Event);
}

// Each changed caption once, as it now reads: a text change and a name change
// (a reader may follow either).
void AnnounceUnannounced(FormWindow& Window)
{
    FormAccessible* Form = FormInterface(Window);
    if (!Form)
        return;
    // The map is taken out before anything is announced, so a caption changed by a listener during
    // the loop lands in an empty map and queues a pass of its own. A moved-from map need not be
    // empty, hence the clear below.
    const std::map<TLabel*, std::string> Changed = std::move(Form->Unannounced);
    Form->Unannounced.clear();
    for (const auto& [Label, OldCaption] : Changed) {
        // A caption that was changed and then set back within the same pass is not news.
        if (Label->Caption() == OldCaption)
            continue;
        const QString OldText = ReadableCaption(OldCaption);
        const QString NewText = ReadableCaption(Label->Caption());
        // The bytes may differ while the readable text stays the same; a reader would only repeat
        // itself.
        if (NewText == OldText)
            continue;
        QAccessibleInterface* Interface = Form->Of(Label);
        QAccessibleTextUpdateEvent TextChange(Interface, 0, OldText, NewText);
        Announce(TextChange);
        QAccessibleEvent NameChange(Interface, QAccessible::NameChanged);
        Announce(NameChange);
    }
}

QAccessibleInterface* Factory(const QString&, QObject* Object)
{
    if (auto* Window = dynamic_cast<FormWindow*>(Object))
        return new FormAccessible(Window);
    if (auto* List = dynamic_cast<ListBoxWidget*>(Object))
        return CreateListAccessible(List);
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    QAccessible::installFactory(Factory);
}

void SetAnnouncementListener(std::function<void(QAccessibleEvent&)> Listener)
{
    AnnouncementListener = std::move(Listener);
}

// OldCaption is the text before this change; the new text is read from the label only when the
// queued pass runs. Going from A to B to C before then announces one change, from A to C.
void AnnounceCaptionChange(TLabel& Label, const std::string& OldCaption)
{
    // Nobody listening: nothing to do, and no accessible objects are made.
    if (!QAccessible::isActive() && !AnnouncementListener)
        return;
    FormWindow& Window = Label.Parent().Window();
    FormAccessible* Form = FormInterface(Window);
    if (!Form)
        return;
    // An empty map means no pass is waiting, so the first change queues one and later changes join
    // it. The entry must therefore be added after this test.
    if (Form->Unannounced.empty()) {
        QPointer<FormWindow> Guard(&Window);
        QMetaObject::invokeMethod(&Window, [Guard] { if (Guard) AnnounceUnannounced(*Guard); }, Qt::QueuedConnection);
    }
    // A page is filled line by line: only the text it had before the first
    // change is kept.
    if (Form->Unannounced.find(&Label) == Form->Unannounced.end())
        Form->Unannounced.emplace(&Label, OldCaption);
}

FormAccessible::FormAccessible(FormWindow* Window) : QAccessibleWidget(Window, QAccessible::Window) {}

FormAccessible::~FormAccessible()
{
    // These interfaces have no QObject whose end would remove them from Qt's registry, so they are
    // deleted by id here.
    for (const auto& [Control, Id] : Ids)
        QAccessible::deleteAccessibleInterface(Id);
}

// The cast holds because the constructor accepts nothing but a FormWindow.
FormWindow& FormAccessible::Window() const { return *static_cast<FormWindow*>(widget()); }

QString FormAccessible::text(QAccessible::Text Kind) const
{
    // The name the window system knows the window by.
    if (Kind == QAccessible::Name)
        return ToQString(Window().Owner.WindowName());
    return QAccessibleWidget::text(Kind);
}

QAccessible::Role FormAccessible::role() const
{
    return Window().BorderStyle == bsDialog ? QAccessible::Dialog : QAccessible::Window;
}

int FormAccessible::LightCount() const { return int(Window().Owner.Controls().size()); }

// Light controls take the lower indices. With 3 light controls and 2 child widgets, 0 to 2 are
// light, and child(4) asks the base class for its child 1.
int FormAccessible::childCount() const { return LightCount() + QAccessibleWidget::childCount(); }

// Returns the same interface for a control on every call, creating and registering it on the
// first. indexOfChild compares pointers and needs that identity.
QAccessibleInterface* FormAccessible::Of(TControl* Control) const
{
    auto Found = Ids.find(Control);
    if (Found == Ids.end()) {
        auto* Interface = new LightControlAccessible(Window(), *Control);
        Found = Ids.emplace(Control, QAccessible::registerAccessibleInterface(Interface)).first;
    }
    return QAccessible::accessibleInterface(Found->second);
}

QAccessibleInterface* FormAccessible::child(int Index) const
{
    if (Index < 0)
        return nullptr;
    if (Index < LightCount())
        return Of(Window().Owner.Controls()[size_t(Index)]);
    return QAccessibleWidget::child(Index - LightCount());
}

int FormAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    const auto& Controls = Window().Owner.Controls();
    for (size_t I = 0; I < Controls.size(); ++I) {
        // Looks in Ids instead of calling Of: a control without an interface cannot be the child
        // sought, and none should be created by searching.
        const auto Found = Ids.find(Controls[I]);
        if (Found != Ids.end() && QAccessible::accessibleInterface(Found->second) == Child)
            return int(I);
    }
    const int Windowed = QAccessibleWidget::indexOfChild(Child);
    // The base class's -1 must not be shifted: with 3 light controls it would become 2, a valid
    // light control.
    return Windowed < 0 ? -1 : LightCount() + Windowed;
}

QAccessibleInterface* FormAccessible::childAt(int X, int Y) const
{
    // What is on top: the windowed controls lie above all that the form
    // paints, and among the light ones the latest created is drawn last.
    for (int I = childCount() - 1; I >= 0; --I) {
        QAccessibleInterface* Child = child(I);
        if (Child && !Child->state().invisible && Child->rect().contains(X, Y))
            return Child;
    }
    return nullptr;
}
