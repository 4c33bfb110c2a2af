/*
 * Plays the user for tests: it sends mouse and key events straight to a form's window or list and
 * reads back what is shown. Events go through sendEvent, so their handlers have run when the call
 * returns. StartTestApplication comes first, since the widgets, events and timers need the
 * application. A modal window blocks the code that opens it, so WhenModal, CloseNextMessageBox or
 * a TMessageBoxWatch must be set up beforehand; their timers then fire inside the modal window's
 * own event loop.
 */
#include "FormDriver.h"

#include "../Application.h"
#include "../FormWindow.h"
#include "../Hints.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

namespace FormDriver {
namespace {

// The buttons now down, shared by all forms. A Press without its Release stays in the events of
// later calls, even those for another form.
Qt::MouseButtons Held;

Qt::MouseButton QtButton(TMouseButton Button)
{
    switch (Button) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

void SendMouse(TForm& Form, QEvent::Type Type, int X, int Y, Qt::MouseButton Button)
{
    FormWindow& Window = Form.Window();
    const QPointF Local(X, Y);
    // A borderless window's place is taken from its Position, not from the toolkit: Position (100,
    // 50) and local (5, 7) give (105, 57).
    const QPointF Global = Window.BorderStyle == bsNone ? QPointF(Window.Position) + Local : Window.mapToGlobal(Local);
    QMouseEvent Event(Type, Local, Local, Global, Button, Held, Qt::NoModifier);
    QApplication::sendEvent(&Window, &Event);
}

// The form must contain a list; the first one found is used.
QListWidget& ListOf(TForm& Form)
{
    return *Form.Window().findChild<QListWidget*>();
}

QPoint RowPoint(QListWidget& List, int Row)
{
    if (Row < List.count())
        return List.visualItemRect(List.item(Row)).center();
    // A row at or past the count means the empty space below the rows, which exists near the
    // bottom edge as long as the rows do not fill the list.
    return QPoint(List.viewport()->width() / 2, List.viewport()->height() - 2);
}

void SendListMouse(QListWidget& List, QEvent::Type Type, QPoint P)
{
    // The viewport is what receives the mouse in an item view. The held buttons are worked out
    // here, as after the event, and Held is not involved.
    QMouseEvent Event(Type, P, List.viewport()->mapToGlobal(QPointF(P)), Qt::LeftButton,
                      Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(List.viewport(), &Event);
}

} // namespace

void StartTestApplication()
{
    // Qt refers to argc and argv for as long as the application lives, so they are static.
    static int Argc = 1;
    static char Name[] = "vorvik-tests";
    static char* Argv[] = {Name, nullptr};
    if (!Application) {
        static TApplication* Instance = new TApplication(Argc, Argv);
        Instance->SetTitle("*** Vorvik ***");
    }
}

void Press(TForm& Form, int X, int Y, TMouseButton Button)
{
    // Changed before sending, because a mouse event carries the buttons as they are after it: a
    // press includes its own button, a release does not.
    Held |= QtButton(Button);
    SendMouse(Form, QEvent::MouseButtonPress, X, Y, QtButton(Button));
}

void DoublePress(TForm& Form, int X, int Y, TMouseButton Button)
{
    Held |= QtButton(Button);
    SendMouse(Form, QEvent::MouseButtonDblClick, X, Y, QtButton(Button));
}

void MoveTo(TForm& Form, int X, int Y)
{
    SendMouse(Form, QEvent::MouseMove, X, Y, Qt::NoButton);
}

void Release(TForm& Form, int X, int Y, TMouseButton Button)
{
    Held &= ~QtButton(Button);
    SendMouse(Form, QEvent::MouseButtonRelease, X, Y, QtButton(Button));
}

void Click(TForm& Form, int X, int Y)
{
    Press(Form, X, Y);
    Release(Form, X, Y);
}

void DoubleClick(TForm& Form, int X, int Y)
{
    // The toolkit's own order: the second press arrives as a double click event instead of a
    // press.
    Click(Form, X, Y);
    DoublePress(Form, X, Y);
    Release(Form, X, Y);
}

void ClickRow(TForm& Form, int Row)
{
    QListWidget& List = ListOf(Form);
    const QPoint P = RowPoint(List, Row);
    SendListMouse(List, QEvent::MouseButtonPress, P);
    SendListMouse(List, QEvent::MouseButtonRelease, P);
}

void DoubleClickRow(TForm& Form, int Row)
{
    QListWidget& List = ListOf(Form);
    // Taken before the first click, so the second lands on the same spot even if the first scrolls
    // the list.
    const QPoint P = RowPoint(List, Row);
    ClickRow(Form, Row);
    SendListMouse(List, QEvent::MouseButtonDblClick, P);
    SendListMouse(List, QEvent::MouseButtonRelease, P);
}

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
    case TKey::AltF4: Code = Qt::Key_F4; Modifiers = Qt::AltModifier; break;
    }
    // Keys go to the widget with the focus in this window, or to the window itself when there is
    // none.
    QWidget* Target = Form.Window().focusWidget() ? Form.Window().focusWidget() : &Form.Window();
    QKeyEvent Press(QEvent::KeyPress, Code, Modifiers);
    QApplication::sendEvent(Target, &Press);
    QKeyEvent Release(QEvent::KeyRelease, Code, Modifiers);
    QApplication::sendEvent(Target, &Release);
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
    // Runs at least one pass, even for 0 milliseconds. Handling events does not wait for new ones,
    // so the loop keeps polling until the time is up, and timers due meanwhile fire.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (Clock.elapsed() < Milliseconds);
}

TCursorKind CursorShown(TForm& Form)
{
    switch (Form.Window().cursor().shape()) {
    case Qt::ArrowCursor: return TCursorKind::Arrow;
    // Any cursor made from a picture counts as the hand; CursorPicture gives its measurements.
    case Qt::BitmapCursor: return TCursorKind::Hand;
    default: return TCursorKind::Other;
    }
}

TCursorPicture CursorPicture(TForm& Form)
{
    const QCursor Shown = Form.Window().cursor();
    // A standard cursor has no pixmap, so its width and height come out as 0.
    const QPixmap Picture = Shown.pixmap();
    return {Picture.width(), Picture.height(), Picture.devicePixelRatio(), Shown.hotSpot().x(), Shown.hotSpot().y()};
}

bool HintShowing() { return Hints::Showing(); }

std::string HintText() { return Hints::ShownText().toStdString(); }

std::vector<uint32_t> TImageData::Area(int X, int Y, int W, int H) const
{
    // Row by row from the top left: a 2 by 2 area gives the upper two pixels, then the lower two.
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
    // The format follows from the path's suffix, so the path must end in ".png" to give a PNG.
    return Image.save(QString::fromStdString(Path));
}

TImageData Render(TForm& Form)
{
    // Pending layout and repaint events are handled first, so the picture shows the form's current
    // state.
    ProcessEvents();
    const QImage Image = Form.Window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    TImageData Data;
    Data.Width = Image.width();
    Data.Height = Image.height();
    Data.Pixels.reserve(static_cast<size_t>(Data.Width * Data.Height));
    for (int Y = 0; Y < Data.Height; ++Y)
        for (int X = 0; X < Data.Width; ++X)
            Data.Pixels.push_back(Image.pixel(X, Y) & 0xFFFFFF);
    // Pixels lie row by row as 0xRRGGBB without alpha. The size is that of the grabbed image,
    // which on a scaled screen is larger than the form's.
    return Data;
}

void WhenModal(std::function<void()> Action)
{
    auto* Poll = new QTimer;
    Poll->setInterval(5);
    QObject::connect(Poll, &QTimer::timeout, [Poll, Action] {
        QWidget* Modal = QApplication::activeModalWidget();
        if (!Modal || !Modal->isVisible())
            return;
        // Stopped before the action, which may run an event loop in which the timer would fire
        // again. Deletion is deferred because this code runs inside the timer's own signal.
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
    for (QAbstractButton* Button : Box.buttons())
        Seen.Buttons.push_back(Box.standardButton(Button) == QMessageBox::Ok ? "OK" : Button->text().toStdString());
    // Clicked last, since it closes the box. A box without an OK button is recorded but stays
    // open.
    if (QAbstractButton* Ok = Box.button(QMessageBox::Ok))
        Ok->click();
}

} // namespace

void CloseNextMessageBox(TBoxSeen& Seen)
{
    // Seen must outlive the wait. The wait ends at the first modal window, and if that is not a
    // message box, nothing is recorded.
    WhenModal([&Seen] {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            RecordAndClose(*Box, Seen);
    });
}

TMessageBoxWatch::TMessageBoxWatch() : Boxes(std::make_shared<std::vector<TBoxSeen>>())
{
    auto* Timer = new QTimer;
    Timer->setInterval(5);
    // The timer holds its own share of the list, because it is deleted later than the watch. It
    // keeps running after a box, so successive boxes are recorded in order.
    QObject::connect(Timer, &QTimer::timeout, [Boxes = Boxes] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A message box belonging to a file dialog is left for the test to answer.
        if (!Box || !Box->isVisible() || qobject_cast<QFileDialog*>(Box->parentWidget()))
            return;
        RecordAndClose(*Box, Boxes->emplace_back());
    });
    Timer->start();
    Poll = Timer;
}

TMessageBoxWatch::~TMessageBoxWatch()
{
    auto* Timer = static_cast<QTimer*>(Poll);
    Timer->stop();
    Timer->deleteLater();
}

TForm* ActiveModalForm()
{
    // Looks at the topmost modal window, so a message box over a modal form gives null.
    if (auto* Window = dynamic_cast<FormWindow*>(QApplication::activeModalWidget()))
        return Window->isVisible() ? &Window->Owner : nullptr;
    return nullptr;
}

} // namespace FormDriver
