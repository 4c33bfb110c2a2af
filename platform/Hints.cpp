/*
 * Shows a control's hint in one shared tooltip window after the pointer has rested on it for a
 * pause, and hides it after a set time. PointerOver drives the state: a new control hides the old
 * hint and either starts the pause or shows the next hint directly. Cancel stops both timers and
 * hides the window.
 */
#include "Hints.h"

#include "Canvas.h"

#include <QLabel>
#include <QTimer>
#include <QToolTip>

namespace Hints {
namespace {

struct HintState {
    const TControl* Over = nullptr;
    QPoint Pointer;
    QLabel* Window = nullptr;
    QTimer Pause;
    QTimer Hide;

    HintState()
    {
        // Coarse timers may fire 5 % late; hints keep their times.
        Pause.setTimerType(Qt::PreciseTimer);
        Hide.setTimerType(Qt::PreciseTimer);
        Pause.setSingleShot(true);
        Pause.setInterval(PauseMs);
        Hide.setSingleShot(true);
        Hide.setInterval(HideMs);
        QObject::connect(&Pause, &QTimer::timeout, [this] { ShowNow(); });
        QObject::connect(&Hide, &QTimer::timeout, [this] { HideWindow(); });
    }

    QLabel& HintWindow()
    {
        if (!Window) {
            // Made on first use and then reused; it must neither take focus nor activate.
            Window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
            Window->setTextFormat(Qt::PlainText);
            Window->setAttribute(Qt::WA_ShowWithoutActivating);
            Window->setPalette(QToolTip::palette());
            Window->setAutoFillBackground(true);
            Window->setFrameStyle(QFrame::Box | QFrame::Plain);
            Window->setMargin(2);
        }
        return *Window;
    }

    bool Shows(const TControl* Control) const { return Control && Control->ShowHint && !Control->Hint.empty(); }

    void ShowNow()
    {
        // Checked again because the control's hint or ShowHint may have changed during the pause.
        if (!Shows(Over))
            return;
        QLabel& Label = HintWindow();
        Label.setFont(ToQFont(TFont{"MS Sans Serif", -11}));
        Label.setText(ToQString(Over->Hint));
        Label.adjustSize();
        // Just below the pointer, clear of a 32-pixel cursor's hot spot.
        Label.move(Pointer + QPoint(0, 20));
        Label.show();
        Hide.start();
    }

    void HideWindow()
    {
        if (Window)
            Window->hide();
    }

    bool Visible() const { return Window && Window->isVisible(); }
};

HintState& State()
{
    static HintState* Instance = new HintState; // lives as long as the program
    return *Instance;
}

} // namespace

void PointerOver(const TControl* Control, QPoint GlobalPosition)
{
    HintState& S = State();
    S.Pointer = GlobalPosition;
    // Movement within one control updates the position but does not restart the pause. After
    // Cancel, Over is kept, so the hint stays away until the pointer reaches a different control
    // or none.
    if (Control == S.Over)
        return;
    // Must be read before HideWindow, which would make it false every time.
    const bool WasShowing = S.Visible();
    S.HideWindow();
    S.Hide.stop();
    S.Over = Control;
    if (!S.Shows(Control)) {
        S.Pause.stop();
        return;
    }
    // Moving from one hint straight to the next shows it at once.
    if (WasShowing)
        S.ShowNow();
    else
        S.Pause.start();
}

void Cancel()
{
    HintState& S = State();
    S.Pause.stop();
    S.Hide.stop();
    S.HideWindow();
}

bool Showing() { return State().Visible(); }

QString ShownText() { return Showing() ? State().Window->text() : QString(); }

} // namespace Hints
