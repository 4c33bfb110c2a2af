#include "screenreader/Accessibility.h"

#include "forms/internal/AccessibilityObserver.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/DevicePixels.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/Hints.h"
#include "forms/internal/LabelText.h"
#include "forms/internal/ListBoxWidget.h"
#include "forms/internal/Pictures.h"
#include "screenreader/AccessibleTree.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

std::function<void(QAccessibleEvent&)> AnnouncementListener;

// A flat button that neither acts nor tells what it does (no click handler,
// no hint) is only its picture; any other button can be pressed, and so can
// whatever takes clicks.
bool Pressable(const TControl* Control)
{
    if (Control->OnClick)
        return true;
    const auto* Button = dynamic_cast<const TSpeedButton*>(Control);
    return Button && !Button->Hint.empty();
}

bool IsLink(const TControl* Control)
{
    return dynamic_cast<const TLabel*>(Control) != nullptr && Control->OnClick != nullptr;
}

// What a button's picture means where it stands for itself (the help's
// pictures of the book's buttons): what a button with that picture in
// another window does.
QString MeaningOfGlyph(const TSpeedButton& Picture)
{
    if (Picture.Glyph.empty())
        return {};
    for (QWidget* TopLevel : QApplication::topLevelWidgets()) {
        auto* Other = dynamic_cast<FormWindow*>(TopLevel);
        if (!Other || &Other->Owner == &Picture.Parent())
            continue;
        for (const TControl* Control : Other->Owner.Controls()) {
            const auto* Button = dynamic_cast<const TSpeedButton*>(Control);
            if (Button && Button->Glyph == Picture.Glyph && !Button->Hint.empty())
                return ToQString(Button->Hint);
        }
    }
    return {};
}

// What every object that stands for a part of a form window, and has no
// children of its own, answers alike.
class WindowPartAccessible : public QAccessibleInterface {
public:
    explicit WindowPartAccessible(FormWindow& window) : Window(&window) {}

    bool isValid() const override { return !Window.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Window ? Window->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Window.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

protected:
    QPointer<FormWindow> Window;
};

// A light control: a label is static text with its words as name and text,
// or a link when it takes clicks; a flat button, or a picture that takes
// clicks (a hot zone), is a push button named by its hint; any other picture
// is a graphic named by the words it shows or by what the button it shows
// does. Whatever takes clicks can be pressed. A hint is the control's
// description, as a tooltip's text is.
class LightControlAccessible : public WindowPartAccessible,
                               public QAccessibleActionInterface,
                               public QAccessibleTextInterface {
public:
    LightControlAccessible(FormWindow& window, TControl& control)
        : WindowPartAccessible(window), Control(control), Label(dynamic_cast<TLabel*>(&control))
    {
    }

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Description)
            return Control.ShowHint ? ToQString(Control.Hint) : QString();
        if (Kind != QAccessible::Name)
            return {};
        if (Label)
            return ReadableCaption(Label->Caption());
        if (Pressable(&Control))
            return ToQString(Control.Hint);
        if (auto* Image = dynamic_cast<TImage*>(&Control))
            return PictureWords(Image->Picture);
        if (auto* Button = dynamic_cast<TSpeedButton*>(&Control))
            return MeaningOfGlyph(*Button);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Where the control lies on the screen, in device pixels (as every
    // place told to a screen reader: it moves the pointer there).
    QRect rect() const override
    {
        if (!Window)
            return {};
        return DevicePixels::OnDesktop(*Window, QRectF(BoundsInWindow()));
    }

    QAccessible::Role role() const override
    {
        if (Label)
            return IsLink(&Control) ? QAccessible::Link : QAccessible::StaticText;
        return Pressable(&Control) ? QAccessible::PushButton : QAccessible::Graphic;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.invisible = !Control.Visible || !Window || !Window->isVisible();
        State.disabled = !Control.Enabled;
        State.hotTracked = Control.MouseInside;
        State.pressed = Pressable(&Control) && Control.LeftHeld && Control.MouseInside;
        State.readOnly = Label != nullptr;
        State.linked = IsLink(&Control);
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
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
        if (Name == pressAction() && Window)
            Window->PressByAssistant(&Control);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The label's text, read only, without a cursor or selection.
    QString text(int Start, int End) const override
    {
        const QString Whole = Shown();
        return End < 0 ? Whole.mid(Start) : Whole.mid(Start, End - Start); // -1: to the end
    }
    int characterCount() const override { return int(Shown().size()); }
    // A line is a line of the caption, without its line break: a reader
    // places it on the screen by the characters from its start to its end
    // both included (Qt's bridge counts the end too), which are then the
    // line's own.
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End) const override
    {
        if (Boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(Offset, Boundary, Start, End);
        return LineAt(Offset, Start, End);
    }
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End) const override
    {
        if (Boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(Offset, Boundary, Start, End);
        int OwnStart = 0, OwnEnd = 0;
        LineAt(Offset, &OwnStart, &OwnEnd);
        if (OwnStart == 0) {
            *Start = *End = -1;
            return {};
        }
        return LineAt(OwnStart - 1, Start, End);
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* Start, int* End) const override
    {
        if (Boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(Offset, Boundary, Start, End);
        int OwnStart = 0, OwnEnd = 0;
        LineAt(Offset, &OwnStart, &OwnEnd);
        if (OwnEnd >= characterCount()) {
            *Start = *End = -1;
            return {};
        }
        return LineAt(OwnEnd + 1, Start, End);
    }
    void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Where the character is drawn on the screen, in device pixels (a box
    // narrower than a pixel is one pixel wide); none for one cut off.
    QRect characterRect(int Offset) const override
    {
        const std::vector<QRectF>& Shown = Boxes();
        if (Offset < 0 || size_t(Offset) >= Shown.size() || Shown[size_t(Offset)].isNull() || !Window)
            return {};
        const QRect Box =
            DevicePixels::OnDesktop(*Window, Shown[size_t(Offset)].translated(QPointF(BoundsInWindow().topLeft())));
        return Box.width() > 0 ? Box : QRect(Box.topLeft(), QSize(1, Box.height()));
    }
    // The character under a device pixel of the screen (by the pixel's centre).
    int offsetAtPoint(const QPoint& Point) const override
    {
        if (!Window)
            return -1;
        const QPointF Local =
            DevicePixels::InWidget(*Window, QPointF(Point) + QPointF(0.5, 0.5)) - QPointF(BoundsInWindow().topLeft());
        const std::vector<QRectF>& Shown = Boxes();
        for (size_t I = 0; I < Shown.size(); ++I)
            if (Shown[I].contains(Local))
                return int(I);
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* Start, int* End) const override
    {
        *Start = 0;
        *End = characterCount();
        return {};
    }

private:
    QString Shown() const { return ReadableCaption(Label->Caption()); }

    QRect BoundsInWindow() const
    {
        const TRect B = Control.Bounds();
        return QRect(B.Left, B.Top, B.Width, B.Height);
    }

    // The caption's line that holds Offset (a line break belongs to the
    // line it ends).
    QString LineAt(int Offset, int* Start, int* End) const
    {
        const QString Whole = Shown();
        if (Offset < 0 || Offset > Whole.size()) {
            *Start = *End = -1;
            return {};
        }
        const qsizetype Before = Offset == 0 ? -1 : Whole.lastIndexOf(QLatin1Char('\n'), Offset - 1);
        const qsizetype Break = Whole.indexOf(QLatin1Char('\n'), Offset);
        *Start = int(Before + 1);
        *End = int(Break < 0 ? Whole.size() : Break);
        return Whole.mid(*Start, *End - *Start);
    }

    // The characters' boxes of the caption as it is now drawn.
    const std::vector<QRectF>& Boxes() const
    {
        const TRect B = Control.Bounds();
        const QRect Bounds(B.Left, B.Top, B.Width, B.Height);
        if (!BoxesKnown || BoxesCaption != Label->Caption() || BoxesBounds != Bounds) {
            BoxesCaption = Label->Caption();
            BoxesBounds = Bounds;
            CachedBoxes = CharacterBoxes(*Label);
            BoxesKnown = true;
        }
        return CachedBoxes;
    }

    TControl& Control;
    TLabel* Label;
    mutable bool BoxesKnown = false;
    mutable std::string BoxesCaption;
    mutable QRect BoxesBounds;
    mutable std::vector<QRectF> CachedBoxes;
};

// Where the user stands in a form: the captions of its place labels, each
// text once, as one static text. It takes no room on the screen, so a screen
// reader's review of the window reads the labels themselves, and a new one
// stands for each new place: a screen reader follows an object it is sent to
// only when that is not the one it already follows, and leaves its review of
// the window only then, which would otherwise go on reading what the window
// showed before.
class PlaceAccessible : public WindowPartAccessible {
public:
    explicit PlaceAccessible(FormWindow& window) : WindowPartAccessible(window) {}

    QString text(QAccessible::Text Kind) const override
    {
        if (Kind != QAccessible::Name || !Window)
            return {};
        QStringList Told;
        for (const TLabel* Label : Window->Owner.PlaceLabels) {
            const QString Words = ReadableCaption(Label->Caption()).simplified();
            if (!Words.isEmpty() && !Told.contains(Words))
                Told.append(Words);
        }
        return Told.join(QLatin1Char(' '));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        State.invisible = !Window || !Window->isVisible();
        State.readOnly = true;
        return State;
    }
};

FormAccessible* FormInterface(FormWindow& Window)
{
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
    const std::map<TLabel*, std::string> Changed = std::move(Form->Unannounced);
    Form->Unannounced.clear();
    bool PlaceChanged = false;
    const std::vector<TLabel*>& Place = Window.Owner.PlaceLabels;
    for (const auto& [Label, OldCaption] : Changed) {
        // A place label set again to what it read still tells the place: the
        // user asked for it (a turn past the last page) and hears where they are.
        PlaceChanged = PlaceChanged || std::find(Place.begin(), Place.end(), Label) != Place.end();
        if (Label->Caption() == OldCaption)
            continue;
        const QString OldText = ReadableCaption(OldCaption);
        const QString NewText = ReadableCaption(Label->Caption());
        if (NewText == OldText)
            continue;
        QAccessibleInterface* Interface = Form->Of(Label);
        QAccessibleTextUpdateEvent TextChange(Interface, 0, OldText, NewText);
        Announce(TextChange);
        QAccessibleEvent NameChange(Interface, QAccessible::NameChanged);
        Announce(NameChange);
    }
    // Only a window on the screen, and not behind a modal one (the error box
    // of a failed turn, say), draws the reader away from where it was.
    const QWidget* Modal = QApplication::activeModalWidget();
    if (PlaceChanged && Window.isVisible() && (!Modal || Modal == &Window)) {
        QAccessibleEvent Focus(Form->RenewPlace(), QAccessible::Focus);
        Announce(Focus);
    }
}

// The hint window: a tooltip, with the hint as its name and text.
class HintAccessible : public QAccessibleWidget {
public:
    explicit HintAccessible(QLabel* Window) : QAccessibleWidget(Window, QAccessible::ToolTip) {}
    QRect rect() const override
    {
        return widget()->isVisible() ? DevicePixels::OnDesktop(*widget(), QRectF(widget()->rect())) : QRect();
    }
    QString text(QAccessible::Text Kind) const override
    {
        return Kind == QAccessible::Name ? static_cast<QLabel*>(widget())->text() : QString();
    }
};

QAccessibleInterface* Factory(const QString&, QObject* Object)
{
    if (auto* Hint = qobject_cast<QLabel*>(Object);
        Hint && Hint->objectName() == QLatin1String(Hints::WindowObjectName))
        return new HintAccessible(Hint);
    if (auto* Window = dynamic_cast<FormWindow*>(Object))
        return new FormAccessible(Window);
    if (auto* List = dynamic_cast<ListBoxWidget*>(Object))
        return CreateListAccessible(List);
    return nullptr;
}

// The list's current row is where its keyboard focus is: a reader told only
// of the list's own focus says the list and not the row the arrow keys move
// from, so the row is told once the list has the focus.
class FocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::FocusIn || (!QAccessible::isActive() && !AnnouncementListener))
            return false;
        if (auto* List = dynamic_cast<ListBoxWidget*>(Watched)) {
            QPointer<ListBoxWidget> Guard(List);
            QMetaObject::invokeMethod(
                List,
                [Guard] {
                    if (!Guard || !Guard->hasFocus() || !Guard->currentItem())
                        return;
                    QAccessibleInterface* Interface = QAccessible::queryAccessibleInterface(Guard.data());
                    if (QAccessibleInterface* Row = Interface ? Interface->child(Guard->currentRow()) : nullptr) {
                        QAccessibleEvent Focus(Row, QAccessible::Focus);
                        Announce(Focus);
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void InstallAccessibility()
{
    struct TTeller : TAccessibilityObserver {
        void CaptionChanged(TLabel& Label, const std::string& OldCaption) override
        {
            AnnounceCaptionChange(Label, OldCaption);
        }
        void CaptionKept(TLabel& Label) override { AnnounceCaptionKept(Label); }
        void DescriptionChanged(TForm& Form) override { AnnounceDescriptionChange(Form); }
    };
    static TTeller Teller;
    QAccessible::installFactory(Factory);
    // One for each application object (tests make one after another).
    static QPointer<FocusWatch> Watch;
    if (!Watch) {
        Watch = new FocusWatch(qApp);
        qApp->installEventFilter(Watch);
    }
    SetAccessibilityObserver(&Teller);
}

void AnnounceDescriptionChange(TForm& Form)
{
    if (!QAccessible::isActive() && !AnnouncementListener)
        return;
    if (FormAccessible* Interface = FormInterface(Form.Window())) {
        QAccessibleEvent Change(Interface, QAccessible::DescriptionChanged);
        Announce(Change);
    }
}

void SetAnnouncementListener(std::function<void(QAccessibleEvent&)> Listener)
{
    AnnouncementListener = std::move(Listener);
}

void AnnounceCaptionChange(TLabel& Label, const std::string& OldCaption)
{
    // Nobody listening: nothing to do, and no accessible objects are made.
    if (!QAccessible::isActive() && !AnnouncementListener)
        return;
    FormWindow& Window = Label.Parent().Window();
    FormAccessible* Form = FormInterface(Window);
    if (!Form)
        return;
    if (Form->Unannounced.empty()) {
        QPointer<FormWindow> Guard(&Window);
        QMetaObject::invokeMethod(
            &Window,
            [Guard] {
                if (Guard)
                    AnnounceUnannounced(*Guard);
            },
            Qt::QueuedConnection);
    }
    // A page is filled line by line: only the text it had before the first
    // change is kept.
    if (Form->Unannounced.find(&Label) == Form->Unannounced.end())
        Form->Unannounced.emplace(&Label, OldCaption);
}

void AnnounceCaptionKept(TLabel& Label)
{
    const std::vector<TLabel*>& Place = Label.Parent().PlaceLabels;
    if (std::find(Place.begin(), Place.end(), &Label) != Place.end())
        AnnounceCaptionChange(Label, Label.Caption());
}

FormAccessible::FormAccessible(FormWindow* Window) : QAccessibleWidget(Window, QAccessible::Window) {}

FormAccessible::~FormAccessible()
{
    for (const auto& [Control, Id] : Ids)
        QAccessible::deleteAccessibleInterface(Id);
    if (PlaceId)
        QAccessible::deleteAccessibleInterface(PlaceId);
}

bool FormAccessible::HasPlace() const { return !Window().Owner.PlaceLabels.empty(); }

QAccessibleInterface* FormAccessible::Place() const
{
    if (!HasPlace())
        return nullptr;
    if (!PlaceId)
        PlaceId = QAccessible::registerAccessibleInterface(new PlaceAccessible(Window()));
    return QAccessible::accessibleInterface(PlaceId);
}

QAccessibleInterface* FormAccessible::RenewPlace()
{
    if (PlaceId)
        QAccessible::deleteAccessibleInterface(std::exchange(PlaceId, 0));
    return Place();
}

FormWindow& FormAccessible::Window() const { return *static_cast<FormWindow*>(widget()); }

QString FormAccessible::text(QAccessible::Text Kind) const
{
    // The name the window system knows the window by.
    if (Kind == QAccessible::Name)
        return ToQString(Window().Owner.WindowName());
    if (Kind == QAccessible::Description)
        return ToQString(Window().Owner.Description());
    return QAccessibleWidget::text(Kind);
}

QRect FormAccessible::rect() const
{
    return Window().isVisible() ? DevicePixels::OnDesktop(Window(), QRectF(Window().rect())) : QRect();
}

QAccessible::Role FormAccessible::role() const
{
    return Window().BorderStyle == bsDialog ? QAccessible::Dialog : QAccessible::Window;
}

int FormAccessible::LightCount() const { return int(Window().Owner.Controls().size()); }

// The place comes last, after the windowed controls.
int FormAccessible::childCount() const { return LightCount() + QAccessibleWidget::childCount() + (HasPlace() ? 1 : 0); }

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
    const int Windowed = QAccessibleWidget::childCount();
    if (Index < LightCount() + Windowed)
        return QAccessibleWidget::child(Index - LightCount());
    return Index == LightCount() + Windowed ? Place() : nullptr;
}

int FormAccessible::indexOfChild(const QAccessibleInterface* Child) const
{
    const auto& Controls = Window().Owner.Controls();
    for (size_t I = 0; I < Controls.size(); ++I) {
        const auto Found = Ids.find(Controls[I]);
        if (Found != Ids.end() && QAccessible::accessibleInterface(Found->second) == Child)
            return int(I);
    }
    if (PlaceId && Child && Child == QAccessible::accessibleInterface(PlaceId))
        return LightCount() + QAccessibleWidget::childCount();
    const int Windowed = QAccessibleWidget::indexOfChild(Child);
    return Windowed < 0 ? -1 : LightCount() + Windowed;
}

QAccessibleInterface* FormAccessible::childAt(int X, int Y) const
{
    // X and Y are device pixels, as the children's places are. What is on
    // top: the windowed controls lie above all that the form
    // paints, and among the light ones the latest created is drawn last.
    for (int I = childCount() - 1; I >= 0; --I) {
        QAccessibleInterface* Child = child(I);
        if (Child && !Child->state().invisible && Child->rect().contains(X, Y))
            return Child;
    }
    return nullptr;
}
