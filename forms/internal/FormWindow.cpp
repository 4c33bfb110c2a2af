#include "forms/internal/FormWindow.h"

#include "forms/Application.h"
#include "forms/ErrorBox.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/CursorTable.h"
#include "forms/internal/DevicePixels.h"
#include "forms/internal/Hints.h"
#include "forms/internal/TitleBar.h"
#include "forms/internal/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The buttons the forms know; the others (a mouse's side buttons) do nothing.
std::optional<TMouseButton> ButtonOf(const QMouseEvent* Event)
{
    switch (Event->button()) {
    case Qt::LeftButton: return mbLeft;
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return std::nullopt;
    }
}

TShiftState ShiftOf(const QMouseEvent* Event, bool Double = false)
{
    TShiftState Shift;
    Shift.Shift = Event->modifiers() & Qt::ShiftModifier;
    Shift.Ctrl = Event->modifiers() & Qt::ControlModifier;
    Shift.Alt = Event->modifiers() & Qt::AltModifier;
    Shift.Double = Double;
    return Shift;
}

void FireMouse(const TMouseEvent& Handler, TControl* Control, TMouseButton Button, TShiftState Shift, QPoint P)
{
    if (Handler)
        Dispatch(
            [&] { Handler(Control, Button, Shift, P.x() - Control->Bounds().Left, P.y() - Control->Bounds().Top); });
}

void FireClick(TControl* Control)
{
    if (Control->OnClick)
        Dispatch([&] { Control->OnClick(Control); });
}

} // namespace

FormWindow::FormWindow(TForm& OwnerForm) : Owner(OwnerForm)
{
    // A monitor's scale may change while the program runs; where the
    // platform tells of it only through the monitor, each window checks its
    // own ratio once the change has reached it.
    const auto Watch = [this](QScreen* Monitor) {
        const auto Check = [this] {
            QMetaObject::invokeMethod(
                this, [this] { FollowDevicePixelRatio(); }, Qt::QueuedConnection);
        };
        connect(Monitor, &QScreen::geometryChanged, this, Check);
        connect(Monitor, &QScreen::logicalDotsPerInchChanged, this, Check);
        connect(Monitor, &QScreen::physicalDotsPerInchChanged, this, Check);
    };
    for (QScreen* Monitor : QGuiApplication::screens())
        Watch(Monitor);
    connect(qApp, &QGuiApplication::screenAdded, this, Watch);
    setMouseTracking(true);
    // The form itself never takes the focus from its windowed control; with
    // none, keys reach the window all the same.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint FormWindow::Origin() const
{
    if (Frame.Active)
        return Frame.Base + Frame.Steps;
    const qreal Ratio = devicePixelRatioF();
    return QPoint(static_cast<int>(std::floor(DeviceOrigin.x() / Ratio + 1e-6)),
                  static_cast<int>(std::floor(DeviceOrigin.y() / Ratio + 1e-6)));
}

namespace {

// The device pixel ratio of the monitor that holds the window's centre when
// its top-left corner is at Origin (device pixels) and it is drawn at Ratio.
qreal RatioAt(QPointF Origin, QSize Logical, qreal Ratio)
{
    const QPointF Centre = Origin + QPointF(Logical.width(), Logical.height()) * Ratio / 2;
    const QScreen* Holder = DevicePixels::ScreenAt(Centre, nullptr);
    return Holder ? Holder->devicePixelRatio() : Ratio;
}

} // namespace

void FormWindow::SetOrigin(QPoint NewOrigin)
{
    const QPoint Step = NewOrigin - Origin();
    if (Step.isNull())
        return;
    if (!Frame.Active) {
        DeviceOrigin += QPointF(Step) * devicePixelRatioF();
        MoveToDeviceOrigin();
        return;
    }
    Frame.Steps += Step;
    const QPointF Offset = Frame.Local - QPointF(Frame.Steps);
    qreal Ratio = Frame.Ratio;
    const qreal There = RatioAt(Frame.Pointer - Offset * Ratio, size(), Ratio);
    if (There != Ratio && RatioAt(Frame.Pointer - Offset * There, size(), There) == There)
        Ratio = There;
    DeviceOrigin = Frame.Pointer - Offset * Ratio;
    MoveToDeviceOrigin();
}

void FormWindow::CentreOnDesktop()
{
    // The framework's centring: (desktop width - window width) div 2, an edge
    // below 0 set to 0. Tried at the primary monitor's scale first, then at
    // each other monitor's: the first whose window lands on a monitor of
    // that scale wins, so that the size it is centred by is the size it has.
    const QRect Desktop = DevicePixels::Desktop();
    const QSize Outer = frameGeometry().size();
    std::vector<qreal> Ratios{QGuiApplication::primaryScreen()->devicePixelRatio()};
    for (const QScreen* Monitor : QGuiApplication::screens())
        if (std::find(Ratios.begin(), Ratios.end(), Monitor->devicePixelRatio()) == Ratios.end())
            Ratios.push_back(Monitor->devicePixelRatio());
    std::optional<QPointF> Chosen;
    for (const qreal Ratio : Ratios) {
        const int X = (static_cast<int>(std::floor(Desktop.width() / Ratio + 1e-6)) - Outer.width()) / 2;
        const int Y = (static_cast<int>(std::floor(Desktop.height() / Ratio + 1e-6)) - Outer.height()) / 2;
        const QPointF Corner = QPointF(Desktop.topLeft()) + QPointF(X < 0 ? 0 : X, Y < 0 ? 0 : Y) * Ratio;
        if (!Chosen)
            Chosen = Corner;
        if (RatioAt(Corner, Outer, Ratio) == Ratio) {
            Chosen = Corner;
            break;
        }
    }
    DeviceOrigin = *Chosen;
    MoveToDeviceOrigin();
}

void FormWindow::MoveToDeviceOrigin()
{
    // Asked for in the logical pixels of the monitor that will hold the
    // window's centre, Qt gives the window that monitor and its scale, and
    // places its corner where it is asked for.
    const qreal Ratio = RatioAt(DeviceOrigin, size(), devicePixelRatioF());
    const QPointF Centre = DeviceOrigin + QPointF(width(), height()) * Ratio / 2;
    const QScreen* Holder = DevicePixels::ScreenAt(Centre, screen());
    const QPointF Origin = Holder->geometry().topLeft();
    const QPointF Logical = Origin + (DeviceOrigin - Origin) / Holder->devicePixelRatio();
    move(qRound(Logical.x()), qRound(Logical.y()));
    // Qt asks for its resize step again with every move.
    WindowSystem::KeepExactSize(this);
}

void FormWindow::moveEvent(QMoveEvent*)
{
    if (Frame.Active)
        return;
    // The system's report of where the window is; a report of a move asked
    // for earlier may come late, but a drag takes its steps from the mouse
    // events, which carry where the window was for them.
    DeviceOrigin = DevicePixels::FromLogical(QPointF(pos()), screen());
    // Before a window manager has framed the window its outer size is its
    // client's: it is centred by its frame as soon as that is known.
    if (CentreByFrame && frameGeometry().size() != size()) {
        CentreByFrame = false;
        CentreOnDesktop();
    }
}

void FormWindow::SetClientSize(QSize Size) { setFixedSize(Size.width(), Size.height() + TitleHeight); }

void FormWindow::resizeEvent(QResizeEvent*)
{
    for (TControl* Control : Owner.Controls())
        Control->AlignTo(ClientSize().width(), ClientSize().height());
}

QPoint FormWindow::ClientAt(QPointF Window) const
{
    return QPoint(static_cast<int>(std::floor(Window.x())), static_cast<int>(std::floor(Window.y())) - TitleHeight);
}

bool FormWindow::TitleBarMouse(QMouseEvent* Event)
{
    if (TitleHeight == 0)
        return false;
    const QPointF At = Event->scenePosition();
    const bool OnClose = TitleBar::CloseButton(width()).contains(At.toPoint());
    const bool OnBar = At.y() < TitleHeight;
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!OnBar || Event->button() != Qt::LeftButton)
            return OnBar;
        Hints::Cancel();
        if (OnClose) {
            ClosePressed = TitleBarHeld = true;
        } else if (windowHandle()) {
            windowHandle()->startSystemMove();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (!TitleBarHeld)
            return OnBar;
        TitleBarHeld = ClosePressed = false;
        update(0, 0, width(), TitleHeight);
        if (OnClose && Event->button() == Qt::LeftButton)
            Owner.Close();
        return true;
    case QEvent::MouseMove:
        if (CloseHovered != OnClose || (TitleBarHeld && ClosePressed != OnClose)) {
            CloseHovered = OnClose;
            ClosePressed = TitleBarHeld && OnClose;
            update(0, 0, width(), TitleHeight);
        }
        if (!OnBar && !TitleBarHeld)
            return false;
        // The bar shows the arrow and no control under it stays hovered.
        Hover(nullptr);
        ShowCursorOf(nullptr);
        Hints::PointerOver(nullptr, Event->globalPosition().toPoint());
        return true;
    default: return false;
    }
    update(0, 0, width(), TitleHeight);
    return true;
}

QPoint FormWindow::ClientPoint(const QMouseEvent* Event)
{
    // The event's own position in the window, floored to the window pixel
    // that holds it (rounding would give the pixel right or below of it half
    // the time at 200 %). The window's position goes into nothing but the
    // drag: on a desktop of monitors of their own logical origins it is not
    // in the plane of the pointer's global position.
    // The window's own position of the event, unrounded: Qt's widget layer
    // rounds the widget position to whole window pixels, which at 200 %
    // puts half of each window pixel's device pixels into the next one.
    const QPointF Local = Event->scenePosition() - QPointF(0, TitleHeight);
    if (BorderStyle == bsNone) {
        Frame.Active = true;
        Frame.Ratio = devicePixelRatioF();
        Frame.Pointer = DevicePixels::FromLogical(Event->globalPosition(), screen());
        Frame.Local = Local;
        Frame.Steps = QPoint();
        DeviceOrigin = Frame.Pointer - Local * Frame.Ratio;
        Frame.Base = QPoint(static_cast<int>(std::floor(DeviceOrigin.x() / Frame.Ratio + 1e-6)),
                            static_cast<int>(std::floor(DeviceOrigin.y() / Frame.Ratio + 1e-6)));
    }
    return QPoint(static_cast<int>(std::floor(Local.x())), static_cast<int>(std::floor(Local.y())));
}

TControl* FormWindow::ControlAt(QPoint P, bool EnabledOnly) const
{
    if (!QRect(QPoint(), ClientSize()).contains(P))
        return nullptr;
    const auto& Controls = Owner.Controls();
    for (auto It = Controls.rbegin(); It != Controls.rend(); ++It) {
        TControl* Control = *It;
        if (Control->Visible && (Control->Enabled || !EnabledOnly) && Control->Bounds().Contains(P.x(), P.y()))
            return Control;
    }
    return nullptr;
}

void FormWindow::paintEvent(QPaintEvent* Event)
{
    if (PaintedRatio != 0 && devicePixelRatioF() != PaintedRatio && !Event->region().contains(rect())) {
        // Some window systems (Wayland in Qt 6.4) say nothing when the
        // output's scale changes and repaint only what has changed since:
        // the rest would stay drawn from the old scale's pictures.
        FollowDevicePixelRatio();
    }
    PaintedRatio = devicePixelRatioF();
    QPainter Painter(this);
    Painter.setClipRegion(Event->region());
    Painter.fillRect(rect(), ToQColor(Color));
    if (TitleHeight > 0) {
        TitleBar::Paint(Painter, width(), windowTitle(), CloseHovered, ClosePressed);
        Painter.translate(0, TitleHeight);
    }
    const QRegion Region = Event->region().translated(0, -TitleHeight);
    TCanvas Canvas(Painter);
    for (TControl* Control : Owner.Controls()) {
        if (!Control->Visible)
            continue;
        const TRect R = Control->Bounds();
        if (!Region.intersects(QRect(R.Left, R.Top, R.Width, R.Height)))
            continue;
        Painter.save();
        Painter.translate(R.Left, R.Top);
        Painter.setClipRect(0, 0, R.Width, R.Height, Qt::IntersectClip);
        Control->Paint(Canvas);
        Painter.restore();
    }
    // Once the first window is on the screen, the faces it does not need.
    if (Application)
        Application->LoadRemainingFontsSoon();
}

void FormWindow::Press(QMouseEvent* Event, bool Double)
{
    const std::optional<TMouseButton> Known = ButtonOf(Event);
    if (!Known)
        return;
    const TMouseButton Button = *Known;
    Hints::Cancel();
    const QPoint P = ClientPoint(Event);
    TControl* Target = Captured ? Captured : ControlAt(P, true);
    if (!Target)
        return;
    if (Button == mbLeft) {
        Captured = Target;
        // The second press of a double click starts a click only on controls
        // that report every click of it.
        Target->LeftHeld = !Double || Target->ClicksOnDoublePress();
        Target->HotChanged();
    }
    FireMouse(Target->OnMouseDown, Target, Button, ShiftOf(Event, Double), P);
}

void FormWindow::mousePressEvent(QMouseEvent* Event) { Press(Event, false); }

void FormWindow::mouseDoubleClickEvent(QMouseEvent* Event) { Press(Event, true); }

void FormWindow::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint P = ClientPoint(Event);
    TControl* Target = Captured;
    if (Captured) {
        // While the left button is held only the capturing control hears of
        // the pointer: the others show no raised edge, no hint, no cursor.
        Hover(Captured->Bounds().Contains(P.x(), P.y()) ? Captured : nullptr);
    } else {
        Target = PointerAt(P, Event->globalPosition().toPoint());
    }
    if (Target && Target->OnMouseMove)
        Dispatch([&] {
            Target->OnMouseMove(Target, ShiftOf(Event), P.x() - Target->Bounds().Left, P.y() - Target->Bounds().Top);
        });
}

TControl* FormWindow::PointerAt(QPoint P, QPoint Global)
{
    TControl* Under = ControlAt(P, true);
    Hints::PointerOver(ControlAt(P, false), Global);
    Hover(Under);
    ShowCursorOf(Under);
    return Under;
}

void FormWindow::mouseReleaseEvent(QMouseEvent* Event)
{
    const std::optional<TMouseButton> Known = ButtonOf(Event);
    if (!Known)
        return;
    const TMouseButton Button = *Known;
    const QPoint P = ClientPoint(Event);
    if (Button == mbLeft && Captured) {
        TControl* Target = Captured;
        Captured = nullptr;
        const bool Clicks = Target->LeftHeld && Target->Bounds().Contains(P.x(), P.y());
        Target->LeftHeld = false;
        Target->HotChanged();
        // The capture is over: the control under the pointer takes it up.
        PointerAt(P, Event->globalPosition().toPoint());
        FireMouse(Target->OnMouseUp, Target, Button, ShiftOf(Event), P);
        if (Clicks)
            FireClick(Target);
        return;
    }
    if (TControl* Target = ControlAt(P, true))
        FireMouse(Target->OnMouseUp, Target, Button, ShiftOf(Event), P);
}

void FormWindow::Hover(TControl* Control)
{
    if (Control == Hovered)
        return;
    if (Hovered) {
        Hovered->MouseInside = false;
        Hovered->HotChanged();
    }
    Hovered = Control;
    if (Hovered) {
        Hovered->MouseInside = true;
        Hovered->HotChanged();
    }
}

void FormWindow::ShowCursorOf(TControl* Control)
{
    const QCursor Shape = CursorFor(Control ? Control->Cursor : crDefault, devicePixelRatioF());
    if (cursor().shape() != Shape.shape() || Shape.shape() == Qt::BitmapCursor)
        setCursor(Shape);
    Hints::ShowCursor(Shape);
}

bool FormWindow::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (TitleBarMouse(static_cast<QMouseEvent*>(Event)))
            return true;
        const bool Handled = QWidget::event(Event);
        Frame.Active = false;
        return Handled;
    }
    default: break;
    }
    if (Event->type() == QEvent::WindowBlocked) {
        // A disabled window takes no mouse input and shows the arrow.
        Hints::Cancel();
        Hover(nullptr);
        ShowCursorOf(nullptr);
    } else if (Event->type() == QEvent::WindowUnblocked) {
        // The pointer may have moved on while the modal window was up: the
        // control now under it shows its cursor and edge without waiting for
        // the next move.
        const QPoint Global = QCursor::pos();
        QWidget* Under = QApplication::widgetAt(Global);
        if (Under == this || isAncestorOf(Under)) {
            PointerAt(ClientAt(mapFromGlobal(QPointF(Global))), Global);
        }
    } else if (Event->type() == QEvent::ScreenChangeInternal) {
        FollowDevicePixelRatio();
    }
    return QWidget::event(Event);
}

void FormWindow::changeEvent(QEvent* Event)
{
    // A window that a modal one blocks becomes active only when the user (or
    // the desktop's window switcher) chose it: the modal window comes back,
    // even from being minimised, and takes the activation.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        QMetaObject::invokeMethod(
            this, [this] { WindowSystem::BringBackModalOver(this); }, Qt::QueuedConnection);
    if (Event->type() == QEvent::WindowTitleChange && TitleHeight > 0)
        update(0, 0, width(), TitleHeight);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (Event->type() == QEvent::DevicePixelRatioChange)
        FollowDevicePixelRatio();
#endif
    QWidget::changeEvent(Event);
}

void FormWindow::FollowDevicePixelRatio()
{
    // Every picture and the cursor are drawn for a scale: at a new one the
    // window is drawn anew with the set for it.
    if (PaintedRatio == 0 || devicePixelRatioF() == PaintedRatio)
        return;
    PaintedRatio = devicePixelRatioF();
    WindowSystem::KeepExactSize(this);
    update();
    ShowCursorOf(Captured ? Captured : Hovered);
}

void FormWindow::enterEvent(QEnterEvent* Event)
{
    // On Wayland the pointer coming onto the window may bring its place
    // with the enter alone, before any move: the control there shows its
    // edge, cursor and hint at once, as on X11.
    if (Captured)
        return;
    PointerAt(ClientAt(Event->scenePosition()), Event->globalPosition().toPoint());
}

void FormWindow::leaveEvent(QEvent*)
{
    if (CloseHovered) {
        CloseHovered = false;
        update(0, 0, width(), TitleHeight);
    }
    // Coming back onto the same control is coming onto it anew: its hint
    // shows again.
    Hints::PointerOver(nullptr, QCursor::pos());
    Hover(nullptr);
}

bool FormWindow::ClickReaches(const TControl* Control) const
{
    const QWidget* Modal = QApplication::activeModalWidget();
    return Control->Visible && Control->Enabled && isVisible() && isEnabled() && (!Modal || Modal == this);
}

void FormWindow::PressByAssistant(TControl* Control)
{
    // Asked while blocked, the press is dropped, as a click would be; it is
    // not kept for later.
    if (!ClickReaches(Control))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, Control] {
            if (!ClickReaches(Control))
                return;
            Hints::Cancel();
            const QPoint Centre(Control->Bounds().Left + Control->Bounds().Width / 2,
                                Control->Bounds().Top + Control->Bounds().Height / 2);
            FireMouse(Control->OnMouseDown, Control, mbLeft, TShiftState{}, Centre);
            FireMouse(Control->OnMouseUp, Control, mbLeft, TShiftState{}, Centre);
            FireClick(Control);
        },
        Qt::QueuedConnection);
}

void FormWindow::CancelCapture()
{
    if (Captured) {
        Captured->LeftHeld = false;
        Captured->HotChanged();
        Captured = nullptr;
    }
    if (QWidget* Grabber = QWidget::mouseGrabber())
        Grabber->releaseMouse();
}

void FormWindow::keyPressEvent(QKeyEvent* Event)
{
    Hints::Cancel();
    // The system close key closes any of our windows, a borderless one too.
    // Enter, Escape and every other key do nothing.
    if (Event->key() == Qt::Key_F4 && (Event->modifiers() & Qt::AltModifier))
        Owner.Close();
}

void FormWindow::closeEvent(QCloseEvent* Event)
{
    // The window manager's close: handled like our own, the window stays ours.
    Event->ignore();
    if (isVisible())
        Owner.Close();
}
