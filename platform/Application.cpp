#include "Application.h"

#include "Canvas.h"
#include "CursorTable.h"
#include "ErrorBox.h"
#include "FormWindow.h"
#include "Hints.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

struct TCursorShape {
    QCursor Shape;
};

HCURSOR LoadCursorResource(const std::string& Name)
{
    const QImage Image(QString::fromStdString(":/cursors/" + Name + ".png"));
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

TApplication::TApplication(int& Argc, char** Argv) : Qt(std::make_unique<QApplication>(Argc, Argv))
{
    LoadPictures();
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
    QIcon Icon(QString::fromStdString(":/icons/" + ResourceName + ".ico"));
    if (Icon.isNull() || Icon.availableSizes().isEmpty())
        Icon = QIcon(QString::fromStdString(":/icons/" + ResourceName + ".png"));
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
    return QApplication::exec();
}

void TApplication::Terminate(int ExitCode)
{
    Hints::Cancel();
    for (auto& Form : Forms)
        Form->Window().hide();
    QApplication::exit(ExitCode);
}
