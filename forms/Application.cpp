#include "forms/Application.h"

#include "forms/ErrorBox.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/CursorTable.h"
#include "forms/internal/DevicePixels.h"
#include "forms/internal/FormWindow.h"
#include "forms/internal/Hints.h"
#include "forms/internal/IconFiles.h"
#include "forms/internal/Pictures.h"
#include "forms/internal/Toolkit.h"
#include "forms/internal/WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QSocketNotifier>
#include <QtMath>
#include <QWindow>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// In window pixels at the primary monitor's scale: Qt's own logical desktop
// leaves gaps between monitors of a scale above 100 % (see DevicePixels.h).
int TScreen::DesktopWidth() const
{
    return qFloor(DevicePixels::Desktop().width() / QGuiApplication::primaryScreen()->devicePixelRatio());
}

int TScreen::DesktopHeight() const
{
    return qFloor(DevicePixels::Desktop().height() / QGuiApplication::primaryScreen()->devicePixelRatio());
}

// The pictures live in this static library; nothing else would pull them in.
static void LoadPictures() { Q_INIT_RESOURCE(resources); }

namespace {

int SessionEndPipe[2] = {-1, -1};

void OnSessionEnd(int)
{
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = write(SessionEndPipe[1], &Byte, 1);
}

// The end of the user's session (a logout, a shutdown) reaches a Linux
// program as SIGTERM or SIGHUP; the program then closes as if the main
// window had been closed, with exit code 0. The signal handler only wakes
// the message loop.
void EndWithTheSession(QObject* Owner)
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SessionEndPipe) != 0)
        return;
    auto* Notifier = new QSocketNotifier(SessionEndPipe[0], QSocketNotifier::Read, Owner);
    QObject::connect(Notifier, &QSocketNotifier::activated, [] {
        char Byte;
        [[maybe_unused]] const ssize_t Read = read(SessionEndPipe[0], &Byte, 1);
        if (Application)
            Application->Terminate(0);
    });
    struct sigaction Action {};
    Action.sa_handler = OnSessionEnd;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &Action, nullptr);
    sigaction(SIGHUP, &Action, nullptr);
}

// The window that has the keyboard is the active one. Qt's widgets miss it
// when the keyboard comes back to a window while a popup of a closing dialog
// (the file dialog's completer) is still up: the window then has the
// keyboard but is not active, and nothing (a screen reader neither) is told
// that it is, until it is left and entered again.
void ActivateTheFocusWindow(QObject* Owner)
{
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, Owner, [Owner](QWindow*) {
        QMetaObject::invokeMethod(
            Owner,
            [] {
                const QWindow* Focus = QGuiApplication::focusWindow();
                if (!Focus || QApplication::activePopupWidget())
                    return;
                for (QWidget* Window : QApplication::topLevelWidgets())
                    if (Window->windowHandle() == Focus && Window->isVisible()
                        && QApplication::activeWindow() != Window)
                        QApplication::setActiveWindow(Window);
            },
            Qt::QueuedConnection);
    });
}

QByteArray ProgramFontFolder()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv) : Qt(StartToolkit(Argc, Argv))
{
    LoadPictures();
    EndWithTheSession(Qt.get());
    ActivateTheFocusWindow(Qt.get());
    // Nothing can be blocked before the first window is up: the watch, which
    // asks the X server a question, waits for the event loop.
    QMetaObject::invokeMethod(Qt.get(), &WindowSystem::WatchBlockedWindows, Qt::QueuedConnection);
    // The program speaks Russian; the toolkit's own dialogs (the file dialog,
    // the error box's button) do too. The book is drawn with the fonts the
    // program folder carries.
    LoadProgramTranslations(Qt.get());
    LoadProgramFonts(ProgramFontFolder().constData(), TFontFaces::Upright);
    Application = this;
    Screen = new TScreen;
    // The program's windows come and go by its own rules: hiding the last
    // visible one (the contents dialog before the book is shown) must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationVersion(QStringLiteral(VORVIK_VERSION));
}

TApplication::~TApplication()
{
    Hints::Cancel();
    // Windows first, with their controls, then the screen's cursors.
    Forms.clear();
    delete Screen;
    Screen = nullptr;
    Application = nullptr;
}

void TApplication::Initialize()
{
    // The window class on X11 ("vorvik") and the application id on Wayland
    // tie the windows to the program's desktop entry (its StartupWMClass and
    // its file name), so the desktop shows them under the program's icon.
    QApplication::setApplicationName(QStringLiteral("vorvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.vorvik.Vorvik"));
}

void TApplication::SetTitle(const std::string& Title)
{
    // Not the toolkit's display name: that would be appended to every window
    // name, the dialogs' title bars included.
    AppTitle = Title;
    for (auto& Form : Forms)
        Form->UpdateWindowName();
}

void TApplication::SetIcon(const std::string& ResourceName)
{
    // Every size the desktop may ask for, each drawn for its size: the window
    // system picks its own from them, and only those are read. Reading them
    // takes a few hundredths of the start (the five drawings the first
    // window would be given): the windows are given their icon once the event
    // loop runs, just after the first window is mapped.
    std::map<int, QString> Files;
    for (const int Size : {16, 24, 32, 48, 64, 128, 256})
        Files.emplace(Size, QStringLiteral(":/icons/%1-%2.png").arg(QString::fromStdString(ResourceName)).arg(Size));
    QMetaObject::invokeMethod(
        Qt.get(), [Icon = QIcon(new IconFiles(std::move(Files)))] { QApplication::setWindowIcon(Icon); },
        Qt::QueuedConnection);
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    TForm* Created = Form.get();
    Forms.push_back(std::move(Form));
    if (!Main)
        Main = Created;
    else
        Created->SetOwnerForm(Main);
    Created->UpdateWindowName();
    if (Created->OnCreate)
        Dispatch([&] { Created->OnCreate(Created); });
}

void TApplication::LoadRemainingFonts()
{
    if (RemainingFontsLoaded)
        return;
    RemainingFontsLoaded = true;
    LoadProgramFonts(ProgramFontFolder().constData(), TFontFaces::AllButUpright);
}

void TApplication::LoadRemainingFontsSoon()
{
    if (RemainingFontsLoaded || RemainingFontsQueued)
        return;
    RemainingFontsQueued = true;
    QMetaObject::invokeMethod(Qt.get(), [this] { LoadRemainingFonts(); }, Qt::QueuedConnection);
}

int TApplication::Run()
{
    if (!Main)
        return 0;
    Main->Show();
    // The end may come while the first show event still runs (the session
    // ending with the contents dialog up): there is no loop to run then.
    return Ending ? ExitCode : QApplication::exec();
}

void TApplication::Terminate(int Code)
{
    Ending = true;
    ExitCode = Code;
    Hints::Cancel();
    for (auto& Form : Forms)
        Form->Window().hide();
    // Ends the running loops, a modal one included.
    QApplication::exit(Code);
}
