#include "forms/internal/Hints.h"

#include "forms/internal/Canvas.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace Hints {
namespace {

// Where a hint of Size goes for the pointer at Pointer: kept inside Area
// (the screen's part that windows may cover), as the system's tooltips are.
QRect Placement(QSize Size, QPoint Pointer, QRect Area)
{
    // Below the pointer, clear of a 32-pixel cursor's hot spot; above it,
    // clear of the hot spot's row.
    constexpr int Below = 20;
    constexpr int Above = 4;
    QPoint At = Pointer + QPoint(0, Below);
    if (At.y() + Size.height() > Area.bottom() + 1)
        At.setY(Pointer.y() - Above - Size.height());
    At.setX(std::clamp(At.x(), Area.left(), std::max(Area.left(), Area.right() + 1 - Size.width())));
    At.setY(std::clamp(At.y(), Area.top(), std::max(Area.top(), Area.bottom() + 1 - Size.height())));
    return QRect(At, Size);
}

struct HintState {
    const TControl* Over = nullptr;
    QPoint Pointer;
    QLabel* Window = nullptr;
    QCursor Shape;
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
            // The pointer goes through the hint to the control beneath, which
            // keeps its raised edge and gets the click. (Staying on top is
            // asked for here as the X11 plugin adds it to every tooltip: when
            // it has to add it, it makes the window anew at its first showing
            // and the new one takes the mouse again.)
            Window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                                             | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
            Window->setObjectName(QLatin1String(WindowObjectName));
            Window->setTextFormat(Qt::PlainText);
            Window->setAttribute(Qt::WA_ShowWithoutActivating);
            Window->setAttribute(Qt::WA_TransparentForMouseEvents);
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
        if (!Shows(Over))
            return;
        QLabel& Label = HintWindow();
        Label.setFont(ToQFont(TFont{"MS Sans Serif", -11}));
        Label.setText(ToQString(Over->Hint));
        Label.adjustSize();
        const QScreen* Where = QGuiApplication::screenAt(Pointer);
        if (!Where)
            Where = QGuiApplication::primaryScreen();
        Label.setGeometry(Placement(Label.size(), Pointer, Where->availableGeometry()));
        Label.setCursor(Shape);
        Label.show();
        LetThePointerThrough(Label);
        Hide.start();
    }

    // X11 lets the pointer through a window transparent for input. Qt's
    // Wayland layer gives the surface no input region of its own for it;
    // one that lies wholly outside the surface is clipped to nothing by
    // the compositor, so the pointer stays on the control beneath.
    static void LetThePointerThrough(QLabel& Label)
    {
        if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland")))
            return;
        if (QWindow* Handle = Label.windowHandle())
            Handle->setMask(QRegion(-2, -2, 1, 1));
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
    if (Control == S.Over)
        return;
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

void ShowCursor(const QCursor& Shape)
{
    HintState& S = State();
    S.Shape = Shape;
    if (S.Window)
        S.Window->setCursor(Shape);
}

bool Showing() { return State().Visible(); }

QString ShownText() { return Showing() ? State().Window->text() : QString(); }

QRect ShownBounds() { return Showing() ? State().Window->geometry() : QRect(); }

} // namespace Hints
