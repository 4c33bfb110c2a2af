#include "forms/internal/Toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

QtMessageHandler ToolkitHandler = nullptr;

// What the toolkit says while it starts, held back: if the start fails, the
// one line below says it all; if not, it is passed on as said.
struct THeldMessage {
    QtMsgType Type;
    std::string Category;
    QString Text;
};
std::vector<THeldMessage>* Held = nullptr;

struct TMissing {
    std::string Russian;
    std::string English;
};

std::string Environment(const char* Name)
{
    const char* Value = std::getenv(Name);
    return Value ? Value : "";
}

// The platform Qt tries first: the one asked for, else X11 (the default of
// this build of Qt), else Wayland when only a compositor is there.
std::string PlatformTried()
{
    std::string Asked = Environment("QT_QPA_PLATFORM");
    Asked = Asked.substr(0, Asked.find_first_of(";:"));
    if (!Asked.empty())
        return Asked;
    return Environment("DISPLAY").empty() && !Environment("WAYLAND_DISPLAY").empty() ? "wayland" : "xcb";
}

// Why the platform plugin does not load, by loading it as Qt does: the
// first library the dynamic loader cannot find, or what it says otherwise.
// Nothing when it loads.
std::optional<TMissing> PluginFault(const std::string& Platform)
{
    const std::string File = Platform == "wayland" ? "libqwayland-generic.so" : "libq" + Platform + ".so";
    const QString Path =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/") + QString::fromStdString(File);
    if (!QFile::exists(Path))
        return TMissing{"нет модуля Qt " + Path.toStdString(), "Qt's plugin " + Path.toStdString() + " is missing"};
    if (void* Plugin = dlopen(QFile::encodeName(Path).constData(), RTLD_NOW | RTLD_LOCAL)) {
        dlclose(Plugin);
        return std::nullopt;
    }
    // "<plugin>: <library>: cannot open shared object file: ..."
    const std::string Said = dlerror();
    const size_t End = Said.find(": cannot open shared object file");
    if (End == std::string::npos)
        return TMissing{Said, Said};
    const size_t Before = Said.rfind(": ", End - 1);
    const std::string Library =
        Before == std::string::npos ? Said.substr(0, End) : Said.substr(Before + 2, End - Before - 2);
    return TMissing{"нет библиотеки " + Library, "the library " + Library + " is missing"};
}

TMissing WhatIsMissing()
{
    const std::string Platform = PlatformTried();
    const std::string Display = Platform == "wayland" ? Environment("WAYLAND_DISPLAY") : Environment("DISPLAY");
    if (Platform != "xcb" && Platform != "wayland")
        return {"платформа " + Platform + " не запускается", "the platform " + Platform + " does not start"};
    if (std::optional<TMissing> Fault = PluginFault(Platform))
        return *Fault;
    if (Platform == "wayland")
        return Display.empty() ? TMissing{"не задан WAYLAND_DISPLAY", "WAYLAND_DISPLAY is not set"}
                               : TMissing{"нет композитора Wayland " + Display, "no Wayland compositor at " + Display};
    if (Display.empty())
        return {"не заданы DISPLAY и WAYLAND_DISPLAY", "neither DISPLAY nor WAYLAND_DISPLAY is set"};
    return {"X-сервер " + Display + " не отвечает", "the X server " + Display + " does not answer"};
}

void PassOn(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (ToolkitHandler) {
        ToolkitHandler(Type, Context, Message);
        return;
    }
    const QByteArray Text = qFormatLogMessage(Type, Context, Message).toLocal8Bit() + '\n';
    [[maybe_unused]] const ssize_t Written = write(STDERR_FILENO, Text.constData(), size_t(Text.size()));
    if (Type == QtFatalMsg)
        std::abort();
}

// Qt ends with abort() when no platform plugin starts: the user would see a
// core dump and a page of plugin names. One line instead, and exit code 1.
void OnToolkitMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Type == QtFatalMsg && Message.contains(QLatin1String("platform plugin"))) {
        const TMissing Missing = WhatIsMissing();
        const std::string Line = "vorvik: нет связи с оконной системой: " + Missing.Russian
                                 + " / cannot reach the window system: " + Missing.English + "\n";
        [[maybe_unused]] const ssize_t Written = write(STDERR_FILENO, Line.data(), Line.size());
        _exit(1);
    }
    if (Held && Type != QtFatalMsg) {
        Held->push_back({Type, Context.category ? Context.category : "", Message});
        return;
    }
    PassOn(Type, Context, Message);
}

// When the compositor goes, Qt's Wayland layer says so from its event thread
// and from the main thread at once, each then ending the program: the first
// says it, the other waits until it has, and says nothing.
void OnRunningMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    static std::mutex Saying;
    static bool ConnectionLossSaid = false;
    if (Message.startsWith(QLatin1String("The Wayland connection"))) {
        const std::lock_guard<std::mutex> Lock(Saying);
        if (ConnectionLossSaid)
            return;
        ConnectionLossSaid = true;
        PassOn(Type, Context, Message);
        return;
    }
    PassOn(Type, Context, Message);
}

} // namespace

std::unique_ptr<QApplication> StartToolkit(int& Argc, char** Argv)
{
    std::vector<THeldMessage> Said;
    Held = &Said;
    ToolkitHandler = qInstallMessageHandler(OnToolkitMessage);
    auto Started = std::make_unique<QApplication>(Argc, Argv);
    Held = nullptr;
    for (const THeldMessage& Message : Said)
        PassOn(Message.Type, QMessageLogContext(nullptr, 0, nullptr, Message.Category.c_str()), Message.Text);
    qInstallMessageHandler(OnRunningMessage);
    return Started;
}

int LoadProgramFonts(const char* Folder, TFontFaces Faces)
{
    int Taken = 0;
    const QDir Fonts(QString::fromLocal8Bit(Folder));
    for (const QString& Name :
         Fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name)) {
        const bool Upright = QFileInfo(Name).completeBaseName().endsWith(QLatin1String("-Regular"));
        if (Upright != (Faces == TFontFaces::Upright))
            continue;
        if (QFontDatabase::addApplicationFont(Fonts.filePath(Name)) >= 0)
            ++Taken;
    }
    return Taken;
}

void LoadProgramTranslations(QObject* Owner)
{
    const QString Own = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    auto* Qt = new QTranslator(Owner);
    for (const QString& Folder : {Own, QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
        if (Qt->load(QStringLiteral("qtbase_ru"), Folder)) {
            QCoreApplication::installTranslator(Qt);
            break;
        }
    // Installed last, so asked first.
    auto* Program = new QTranslator(Owner);
    if (Program->load(QStringLiteral("vorvik_ru"), Own))
        QCoreApplication::installTranslator(Program);
}
