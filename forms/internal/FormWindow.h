#pragma once
// Private to the forms layer: the Qt window behind a TForm. It paints the
// form's light controls and routes the mouse to them by the framework's rule.

#include "forms/Form.h"

#include <QPoint>
#include <QWidget>

class QEventLoop;

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& Owner);

    TForm& Owner;
    TBorderStyle BorderStyle = bsNone;
    TColor Color = clBtnFace;
    bool Placed = false;
    QEventLoop* ModalLoop = nullptr;
    // The height of the title bar that the window draws itself above the
    // form's client area (see TitleBar.h); 0 where it draws none.
    int TitleHeight = 0;
    // The form's client size; the window is that and its own title bar.
    void SetClientSize(QSize Size);
    QSize ClientSize() const { return QSize(width(), height() - TitleHeight); }

    // The form's Left and Top: the window's top-left corner in its own
    // logical pixels. They are read and set relative to each other, so that a
    // step of the program's becomes the same step of the window in device
    // pixels (see DevicePixels.h), whichever monitors the window spans.
    QPoint Origin() const;
    void SetOrigin(QPoint NewOrigin);
    // Centres the window by its outer size on the desktop that all monitors
    // together cover, in its own pixels at the scale of the monitor it comes
    // to lie on. A window framed by a window manager is centred again once
    // its frame is known (CentreByFrame).
    void CentreOnDesktop();
    bool CentreByFrame = false;

    // Cancels a left-button capture in progress (before a modal box).
    void CancelCapture();

    // A press asked for by assistive technology: the events of a left click
    // on the control, through the same dispatch, on the next turn of the
    // event loop (the asking call returns first, though the click may open a
    // modal window). Nothing happens where a click could not reach the
    // control: hidden or disabled, or its window hidden or blocked.
    void PressByAssistant(TControl* Control);

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* Event) override;

private:
    QPoint ClientPoint(const QMouseEvent* Event);
    // A window position in the form's client coordinates, floored.
    QPoint ClientAt(QPointF Window) const;
    // The mouse on the window's own title bar: a drag there moves the
    // window, a click on its close button closes the form. Whether the event
    // was the title bar's.
    bool TitleBarMouse(QMouseEvent* Event);
    bool CloseHovered = false;
    bool ClosePressed = false;
    bool TitleBarHeld = false;
    void MoveToDeviceOrigin();
    // Redraws and shows the cursor for the window's device pixel ratio when
    // it has changed.
    void FollowDevicePixelRatio();
    TControl* ControlAt(QPoint P, bool EnabledOnly) const;
    bool ClickReaches(const TControl* Control) const;
    void Press(QMouseEvent* Event, bool Double);
    // The pointer is at P (client) and Global (screen), no capture held: the
    // control under it is hovered, shows its cursor and hint. Returns it.
    TControl* PointerAt(QPoint P, QPoint Global);
    void Hover(TControl* Control);
    void ShowCursorOf(TControl* Control);

    TControl* Captured = nullptr;
    TControl* Hovered = nullptr;
    // The window's top-left corner in device pixels: as the latest mouse
    // event found it, as the program last set it, or as the system last
    // reported it. A drag step computed from an event is thus relative to the
    // window as that event saw it, however late the system follows.
    QPointF DeviceOrigin;
    // While a mouse event is dispatched, the form's position is that of the
    // event's frame: the pointer in device pixels, its logical offset from
    // the window at the event's device pixel ratio, and the steps the
    // program has taken since. A step that carries the window onto a
    // monitor of another scale keeps the same logical point under the
    // pointer at that monitor's scale.
    struct EventFrame {
        bool Active = false;
        QPointF Pointer;
        QPointF Local;
        qreal Ratio = 1;
        QPoint Base;
        QPoint Steps;
    } Frame;
    qreal PaintedRatio = 0;
};
