/*
 * Builds Qt input events and hands them to a form's widgets as if the window system had sent them,
 * then reads back what the widgets show. Mouse events on a form share the button state in Held, so
 * each press needs its release; events for the list box carry their own state and leave Held
 * alone. Modal windows block the code that opens them, so the helpers for them are set up
 * beforehand and act from a timer inside the modal loop. Pictures, whether of a form or of a
 * message box's text, all end up as plain 0xRRGGBB pixels.
 */
#include "tests/drivers/FormDriver.h"

#include "forms/Application.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/Hints.h"
#include "screenreader/Accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QWindow>

namespace FormDriver {
namespace {

// The buttons now down according to Press, DoublePress and Release. One value serves all forms and
// outlives each call, so a button left down shows up in the events of whatever is driven next.
Qt::MouseButtons Held;

Qt::MouseButton QtButton(TButton Button)
{
    switch (Button) {
    case TButton::Right: return Qt::RightButton;
    case TButton::Middle: return Qt::MiddleButton;
    case TButton::Back: return Qt::BackButton;
    case TButton::Forward: return Qt::ForwardButton;
    default: return Qt::LeftButton;
    }
}

// As the window system's events are delivered: a press also gives the focus
// by the controls' focus policies (sendEvent would mark it as the program's).
void SendAsFromTheSystem(QWidget* Receiver, QMouseEvent& Event)
{
    QSpontaneKeyEvent::setSpontaneous(&Event);
    QApplication::instance()->notify(Receiver, &Event);
}

// The event goes straight to the form's window, with no search for a child widget under the point.
// Controls that are widgets of their own, such as the list box, must be addressed directly.
void SendMouse(TForm& Form, QEvent::Type Type, int X, int Y, Qt::MouseButton Button)
{
    FormWindow& Window = Form.Window();
    const QPointF Local(X, Y);
    const QPointF Global = Window.mapToGlobal(Local);
    QMouseEvent Event(Type, Local, Local, Global, Button, Held, Qt::NoModifier);
    SendAsFromTheSystem(&Window, Event);
}

// The form must have a list box, as the result of the search is dereferenced unchecked.
QListWidget& ListOf(TForm& Form) { return *Form.Window().findChild<QListWidget*>(); }

QPoint RowPoint(QListWidget& List, int Row)
{
    if (Row < List.count())
        return List.visualItemRect(List.item(Row)).center();
    // Two pixels above the bottom edge, in the middle: (100, 148) in a viewport of 200 x 150. This
    // is empty space only while the rows don't fill the viewport.
    return QPoint(List.viewport()->width() / 2, List.viewport()->height() - 2);
}

// An item view receives its mouse events on its viewport, so both the receiver and the point P are
// the viewport's. A release reports no buttons down, since one button at a time is used here.
void SendListMouse(QListWidget& List, QEvent::Type Type, QPoint P, TButton Button, bool Ctrl)
{
    const Qt::MouseButton Which = QtButton(Button);
    QMouseEvent Event(Type, P, List.viewport()->mapToGlobal(QPointF(P)), Which,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Which,
                      Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    SendAsFromTheSystem(List.viewport(), Event);
}

} // namespace

void StartTestApplication()
{
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int Argc = 1;
    static char Name[] = "vorvik-tests";
    static char* Argv[] = {Name, nullptr};
    if (!Application) {
        static TApplication* Instance = new TApplication(Argc, Argv);
        InstallAccessibility();
        Instance->SetTitle("*** Vorvik ***");
    }
}

TButton ButtonOf(TMouseButton Button)
{
    switch (Button) {
    case mbRight: return TButton::Right;
    case mbMiddle: return TButton::Middle;
    default: return TButton::Left;
    }
}

void Press(TForm& Form, int X, int Y, TButton Button)
{
    // Changed before sending, because Qt's button state includes the button being pressed and
    // excludes the one being released. Pressing left and then right reports both with the second
    // press; releasing left then reports right alone.
    Held |= QtButton(Button);
    SendMouse(Form, QEvent::MouseButtonPress, X, Y, QtButton(Button));
}

void DoublePress(TForm& Form, int X, int Y, TButton Button)
{
    Held |= QtButton(Button);
    SendMouse(Form, QEvent::MouseButtonDblClick, X, Y, QtButton(Button));
}

void Release(TForm& Form, int X, int Y, TButton Button)
{
    Held &= ~QtButton(Button);
    SendMouse(Form, QEvent::MouseButtonRelease, X, Y, QtButton(Button));
}

void Press(TForm& Form, int X, int Y, TMouseButton Button) { Press(Form, X, Y, ButtonOf(Button)); }
void DoublePress(TForm& Form, int X, int Y, TMouseButton Button) { DoublePress(Form, X, Y, ButtonOf(Button)); }
void Release(TForm& Form, int X, int Y, TMouseButton Button) { Release(Form, X, Y, ButtonOf(Button)); }

// A move has no button of its own, but it carries Held, so between Press and Release it is a drag.
void MoveTo(TForm& Form, int X, int Y) { SendMouse(Form, QEvent::MouseMove, X, Y, Qt::NoButton); }

void Click(TForm& Form, int X, int Y, TButton Button)
{
    Press(Form, X, Y, Button);
    Release(Form, X, Y, Button);
}

void DoubleClick(TForm& Form, int X, int Y, TButton Button)
{
    Click(Form, X, Y, Button);
    DoublePress(Form, X, Y, Button);
    Release(Form, X, Y, Button);
}

void ClickRow(TForm& Form, int Row, TButton Button, bool Ctrl)
{
    QListWidget& List = ListOf(Form);
    const QPoint P = RowPoint(List, Row);
    SendListMouse(List, QEvent::MouseButtonPress, P, Button, Ctrl);
    SendListMouse(List, QEvent::MouseButtonRelease, P, Button, Ctrl);
}

void DoubleClickRow(TForm& Form, int Row, TButton Button, bool Ctrl)
{
    QListWidget& List = ListOf(Form);
    // Taken once, before the first click, so all four events hit the same spot even if that click
    // scrolls or changes the list, as with a mouse held still.
    const QPoint P = RowPoint(List, Row);
    ClickRow(Form, Row, Button, Ctrl);
    SendListMouse(List, QEvent::MouseButtonDblClick, P, Button, Ctrl);
    SendListMouse(List, QEvent::MouseButtonRelease, P, Button, Ctrl);
}

// If several rows are selected, the topmost is returned.
int SelectedRow(TForm& Form)
{
    QListWidget& List = ListOf(Form);
    for (int Row = 0; Row < List.count(); ++Row)
        if (List.item(Row)->isSelected())
            return Row;
    return -1;
}

void Key(TForm& Form, TKey Which)
{
    int Code = Qt::Key_Return;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    switch (Which) {
    case TKey::Enter: Code = Qt::Key_Return; break;
    case TKey::Escape: Code = Qt::Key_Escape; break;
    case TKey::Down: Code = Qt::Key_Down; break;
    case TKey::Up: Code = Qt::Key_Up; break;
    case TKey::AltF4:
        Code = Qt::Key_F4;
        Modifiers = Qt::AltModifier;
        break;
    }
    // The key goes to the native window so that Qt itself finds the receiver. Before the window
    // has been created there is no handle, and the key is dropped silently.
    QWindow* Window = Form.Window().windowHandle();
    if (!Window)
        return;
    QTest::keyClick(Window, Qt::Key(Code), Modifiers);
}

// Asks the window for its own focus widget, which Qt remembers even while the window is not the
// active one.
bool ListHasFocus(TForm& Form) { return Form.Window().focusWidget() == &ListOf(Form); }

void PointerTo(TForm& Form, int X, int Y)
{
    FormWindow& Window = Form.Window();
    QCursor::setPos(Window.mapToGlobal(QPoint(X, Y)));
    ProcessEvents();
}

void MoveBySystem(TForm& Form, int Left, int Top)
{
    Form.Window().move(Left, Top);
    ProcessEvents();
}

void ProcessEvents(int Milliseconds)
{
    QElapsedTimer Clock;
    Clock.start();
    // The body runs before the time is checked, so the default of 0 ms still makes one pass over
    // the pending events.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (Clock.elapsed() < Milliseconds);
}

namespace {

TCursorKind KindOf(const QCursor& Cursor)
{
    switch (Cursor.shape()) {
    case Qt::ArrowCursor: return TCursorKind::Arrow;
    // Any cursor made from a picture counts as the hand; the system's own pointing hand would be
    // Other.
    case Qt::BitmapCursor: return TCursorKind::Hand;
    default: return TCursorKind::Other;
    }
}

} // namespace

TCursorKind CursorShown(TForm& Form) { return KindOf(Form.Window().cursor()); }

TCursorKind ListCursorShown(TForm& Form) { return KindOf(ListOf(Form).viewport()->cursor()); }

TCursorPicture CursorPicture(TForm& Form)
{
    // Only a cursor made from a picture has a pixmap. For a standard shape such as the arrow, the
    // width and height come out as 0.
    const QCursor Shown = Form.Window().cursor();
    const QPixmap Picture = Shown.pixmap();
    return {Picture.width(), Picture.height(), Picture.devicePixelRatio(), Shown.hotSpot().x(), Shown.hotSpot().y()};
}

bool HintShowing() { return Hints::Showing(); }

std::string HintText() { return Hints::ShownText().toStdString(); }

TRect HintBounds()
{
    const QRect R = Hints::ShownBounds();
    // The last two values are a width and a height, not the right and bottom edges.
    return TRect{R.x(), R.y(), R.width(), R.height()};
}

TRect AvailableScreenArea()
{
    const QRect R = QGuiApplication::primaryScreen()->availableGeometry();
    return TRect{R.x(), R.y(), R.width(), R.height()};
}

// The rectangle must lie inside the picture, as Pixel checks nothing. At Width 10, Pixel(12, 0)
// reads index 12, which is really the pixel at (2, 1).
std::vector<uint32_t> TImageData::Area(int X, int Y, int W, int H) const
{
    std::vector<uint32_t> Result;
    for (int Row = Y; Row < Y + H; ++Row)
        for (int Col = X; Col < X + W; ++Col)
            Result.push_back(Pixel(Col, Row));
    return Result;
}

bool TImageData::SavePng(const std::string& Path) const
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Image.setPixel(X, Y, 0xFF000000u | Pixel(X, Y));
    // Qt picks the file format from the suffix, so Path has to end in .png.
    return Image.save(QString::fromStdString(Path));
}

namespace {

TImageData ImageDataOf(const QImage& Picture)
{
    // Converting first gives every source the same layout with an opaque top byte, which the mask
    // then removes: 0xFF102030 becomes 0x102030.
    const QImage Image = Picture.convertToFormat(QImage::Format_RGB32);
    TImageData Data;
    Data.Width = Image.width();
    Data.Height = Image.height();
    Data.Pixels.reserve(static_cast<size_t>(Data.Width * Data.Height));
    for (int Y = 0; Y < Data.Height; ++Y)
        for (int X = 0; X < Data.Width; ++X)
            Data.Pixels.push_back(Image.pixel(X, Y) & 0xFFFFFF);
    return Data;
}

} // namespace

// The size is in device pixels, so a window of 640 x 450 gives 1280 x 900 at a scale of 2. Pending
// events are handled first, so that changes still queued are in the picture.
TImageData Render(TForm& Form)
{
    ProcessEvents();
    return ImageDataOf(Form.Window().grab().toImage());
}

void PaintNow(TForm& Form) { Form.Window().repaint(); }

void WhenModal(std::function<void()> Action)
{
    // Call this before opening the window; it returns at once and keeps a copy of Action. The poll
    // stays armed until some modal window appears, whichever that is.
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Action] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (!Modal || !Modal->isVisible())
            return;
        // Stopped before Action, which may process events or open another modal window, so that it
        // runs once only.
        Poll->stop();
        Poll->deleteLater();
        Action();
    });
    Poll->start();
}

namespace {

void RecordAndClose(QMessageBox& Box, TBoxSeen& Seen)
{
    Seen.Title = Box.windowTitle().toStdString();
    Seen.Text = Box.text().toStdString();
    Seen.StopIcon = Box.icon() == QMessageBox::Critical;
    Seen.PlainText = Box.textFormat() == Qt::PlainText;
    // The name Qt gives to the label with the box's text. Without such a label TextImage stays
    // empty.
    if (auto* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        Seen.TextImage = ImageDataOf(Label->grab().toImage());
    // The standard OK button is recorded as "OK" whatever its caption, so translations and
    // mnemonics don't matter; other buttons keep their caption.
    for (QAbstractButton* Button : Box.buttons())
        Seen.Buttons.push_back(Box.standardButton(Button) == QMessageBox::Ok ? "OK" : Button->text().toStdString());
    // Comes last, because the click closes the box. A box without a standard OK button stays open.
    if (QAbstractButton* Ok = Box.button(QMessageBox::Ok))
        Ok->click();
}

} // namespace

void CloseNextMessageBox(TBoxSeen& Seen)
{
    // Seen is held by reference and must live until the box has come up. If the next modal window
    // is not a message box, the wait is used up and Seen stays as it was.
    WhenModal([&Seen] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            RecordAndClose(*Box, Seen);
    });
}

TMessageBoxWatch::TMessageBoxWatch() : Boxes(std::make_shared<std::vector<TBoxSeen>>())
{
    auto* Timer = new QTimer;
    Timer->setInterval(5);
    // The lambda owns a share of the list, which therefore lasts until the timer is deleted,
    // possibly after the watch itself is gone. The timer keeps running, so successive boxes are
    // added in the order they appear.
    QObject::connect(Timer, &QTimer::timeout, [Boxes = Boxes] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Box->isVisible() || qobject_cast<QFileDialog*>(Box->parentWidget()))
            return;
        RecordAndClose(*Box, Boxes->emplace_back());
    });
    Timer->start();
    Poll = Timer;
}

TMessageBoxWatch::~TMessageBoxWatch()
{
    // Must name the exact type that the constructor stored, as a void pointer carries no type to
    // check.
    auto* Timer = static_cast<QTimer*>(Poll);
    Timer->stop();
    Timer->deleteLater();
}

TForm* ActiveModalForm()
{
    // Message boxes and file dialogs fail the cast, so they give null even while they are modal.
    if (auto* Window = dynamic_cast<FormWindow*>(QApplication::activeModalWidget()))
        return Window->isVisible() ? &Window->Owner : nullptr;
    return nullptr;
}

} // namespace FormDriver
