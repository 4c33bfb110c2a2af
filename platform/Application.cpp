#include "Application.h"

#include "Canvas.h"
#include "CursorTable.h"
#include "ErrorBox.h"
#include "FormWindow.h"
#include "Hints.h"
#include "Pictures.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

struct TCursorShape {
    QCursor Shape;
};

HCURSOR LoadCursorResource(const std::string& Name)
{
    const QImage Image = ReadPicture(QString::fromStdString(":/cursors/" + Name + ".png"), "png");
    if (Image.isNull())
        return nullptr;
    const int HotX = Image.text(QStringLiteral("HotSpotX")).toInt();
    const int HotY = Image.text(QStringLiteral("HotSpotY")).toInt();
    return std::make_shared<const TCursorShape>(TCursorShape{QCursor(QPixmap::fromImage(Image), HotX, HotY)});
}

QCursor CursorFor(TCursor Index)
{
    if (Screen) {
        const auto Found = Screen->Cursors.find(Index);
        if (Found != Screen->Cursors.end() && Found->second)
            return Found->second->Shape;
    }
    return QCursor(Qt::ArrowCursor);
}

int TScreen::DesktopWidth() const
{
    return QGuiApplication::primaryScreen()->virtualGeometry().width();
}

int TScreen::DesktopHeight() const
{
    return QGuiApplication::primaryScreen()->virtualGeometry().height();
}

// The pictures live in this static library; nothing else would pull them in.
static void LoadPictures()
{
    Q_INIT_RESOURCE(resources);
}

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

} // namespace

TApplication::TApplication(int& Argc, char** Argv) : Qt(std::make_unique<QApplication>(Argc, Argv))
{
    LoadPictures();
    EndWithTheSession(Qt.get());
    // The program speaks Russian; the toolkit's own dialogs (the file dialog,
    // the error box's button) do too where the translation is installed.
    auto* Russian = new QTranslator(Qt.get());
    if (Russian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(Russian);
    Application = this;
    Screen = new TScreen;
    // The program's windows come and go by its own rules: hiding the last
    // visible one (the contents dialog before the book is shown) must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.2"));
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
    QApplication::setApplicationName(QStringLiteral("vorvik"));
}

void TApplication::SetTitle(const std::string& Title)
{
    AppTitle = Title;
    QApplication::setApplicationDisplayName(ToQString(Title));
    if (Main)
        Main->Window().setWindowTitle(ToQString(Title));
}

void TApplication::SetIcon(const std::string& ResourceName)
{
    // The icon comes in two sizes, each drawn for its size.
    QIcon Icon;
    for (const char* Size : {"", "-16"}) {
        const QImage Image = ReadPicture(QString::fromStdString(":/icons/" + ResourceName + Size + ".png"), "png");
        if (!Image.isNull())
            Icon.addPixmap(QPixmap::fromImage(Image));
    }
    QApplication::setWindowIcon(Icon);
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    TForm* Created = Form.get();
    Forms.push_back(std::move(Form));
    if (!Main) {
        Main = Created;
        Main->Window().setWindowTitle(ToQString(AppTitle));
    }
    if (Created->OnCreate)
        Dispatch([&] { Created->OnCreate(Created); });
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
