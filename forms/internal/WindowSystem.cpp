#include "forms/internal/WindowSystem.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>
#include <string>

namespace WindowSystem {
namespace {

xcb_connection_t* XConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 ? X11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name)
{
    xcb_intern_atom_reply_t* Reply =
        xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t Found = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(Reply);
    return Found;
}

xcb_window_t Root(xcb_connection_t* Connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
}

// A window manager announces itself on the root window (EWMH).
bool WindowManagerRuns(xcb_connection_t* Connection)
{
    const xcb_atom_t Check = Atom(Connection, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* Reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Root(Connection), Check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool Runs = Reply && xcb_get_property_value_length(Reply) >= 4;
    free(Reply);
    return Runs;
}

bool Minimised(const QWidget* Window) { return Window->windowState() & Qt::WindowMinimized; }

// The program's top-level window that an X window is, or none.
QWidget* ProgramWindow(xcb_window_t Id)
{
    QWidget* Found = QWidget::find(WId(Id));
    return Found ? Found->window() : nullptr;
}

// The start of an XInput 2 pointer event (XIDeviceEvent), in which Qt
// receives the mouse buttons.
struct TDeviceEvent {
    uint8_t ResponseType;
    uint8_t Extension;
    uint16_t Sequence;
    uint32_t Length;
    uint16_t EventType;
    uint16_t DeviceId;
    uint32_t Time;
    uint32_t Detail;
    xcb_window_t Root;
    xcb_window_t Event;
};
constexpr uint16_t XIButtonPress = 4;

class BlockedWindowWatch : public QAbstractNativeEventFilter {
public:
    explicit BlockedWindowWatch(xcb_connection_t* Connection)
    {
        const char Name[] = "XInputExtension";
        xcb_query_extension_reply_t* Reply =
            xcb_query_extension_reply(Connection, xcb_query_extension(Connection, sizeof Name - 1, Name), nullptr);
        if (Reply && Reply->present)
            XInput = Reply->major_opcode;
        free(Reply);
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        switch (Event->response_type & 0x7F) {
        case XCB_BUTTON_PRESS: Later(reinterpret_cast<const xcb_button_press_event_t*>(Event)->event, false); break;
        case XCB_GE_GENERIC: {
            const auto* Device = static_cast<const TDeviceEvent*>(Message);
            if (XInput >= 0 && Device->Extension == XInput && Device->EventType == XIButtonPress)
                Later(Device->Event, false);
            break;
        }
        case XCB_FOCUS_IN: {
            // Qt hands the focus on to the modal window, which cannot take it
            // while it is minimised.
            const auto* Focus = reinterpret_cast<const xcb_focus_in_event_t*>(Event);
            if (Focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                Later(Focus->event, true);
            break;
        }
        default: break;
        }
        return false;
    }

private:
    int XInput = -1;

    // Not while Qt is still handling the event.
    static void Later(xcb_window_t Id, bool OnlyMinimised)
    {
        QMetaObject::invokeMethod(
            qApp,
            [Id, OnlyMinimised] {
                QWidget* Modal = QApplication::activeModalWidget();
                if (Modal && (!OnlyMinimised || Minimised(Modal) || !Modal->isVisible()))
                    if (QWidget* Window = ProgramWindow(Id))
                        BringBackModalOver(Window);
            },
            Qt::QueuedConnection);
    }
};

} // namespace

void WatchBlockedWindows()
{
    xcb_connection_t* Connection = XConnection();
    if (!Connection)
        return;
    // It outlives the application object, which drops its filters as it goes.
    static BlockedWindowWatch Watch(Connection);
    QCoreApplication::instance()->installNativeEventFilter(&Watch);
}

void BringBackModalOver(QWidget* Blocked)
{
    QWidget* Modal = QApplication::activeModalWidget();
    if (!Modal || !Blocked || Modal == Blocked->window() || !Blocked->isVisible())
        return;
    if (Minimised(Modal))
        Modal->setWindowState(Modal->windowState() & ~Qt::WindowMinimized);
    Modal->show();
    Modal->raise();
    Modal->activateWindow();
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || qobject_cast<QDialog*>(Modal))
        return;
    // A Wayland client cannot take its window back from being minimised, and
    // a compositor may refuse it the activation (GNOME's does, for a token of
    // an earlier input): a window of the program's own that is still not
    // active is shown anew. (A dialog of Qt's would end its modal showing
    // when hidden.)
    QTimer::singleShot(300, Modal, [Shown = QPointer<QWidget>(Modal)] {
        if (!Shown || Shown->isActiveWindow() || QApplication::activeModalWidget() != Shown || !Shown->isVisible())
            return;
        Shown->hide();
        Shown->show();
        Shown->activateWindow();
    });
}

void Reactivate(QWidget* Window)
{
    if (!Window || !Window->isVisible())
        return;
    Window->activateWindow();
    xcb_connection_t* Connection = XConnection();
    if (!Connection || WindowManagerRuns(Connection))
        return;
    // Qt sets the focus with the time of the last event it saw; the focus
    // fell back to the root later, when the modal window went, and the
    // server refuses a change older than that.
    xcb_set_input_focus(Connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(Window->winId()), XCB_CURRENT_TIME);
    xcb_flush(Connection);
}

void KeepExactSize(QWidget* Window)
{
    xcb_connection_t* Connection = XConnection();
    if (!Connection || !Window->windowHandle())
        return;
    // WM_NORMAL_HINTS (ICCCM 4.1.2.3): 18 words, the first the flags.
    constexpr uint32_t ResizeIncrement = 1u << 6, BaseSize = 1u << 8;
    const xcb_window_t Id = xcb_window_t(Window->winId());
    xcb_get_property_reply_t* Reply = xcb_get_property_reply(
        Connection, xcb_get_property(Connection, 0, Id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr);
    if (Reply && Reply->format == 32 && xcb_get_property_value_length(Reply) >= 4) {
        auto* Hints = static_cast<uint32_t*>(xcb_get_property_value(Reply));
        const int Words = xcb_get_property_value_length(Reply) / 4;
        if (Hints[0] & (ResizeIncrement | BaseSize)) {
            Hints[0] &= ~(ResizeIncrement | BaseSize);
            xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                                32, uint32_t(Words), Hints);
            xcb_flush(Connection);
        }
    }
    free(Reply);
}

} // namespace WindowSystem
