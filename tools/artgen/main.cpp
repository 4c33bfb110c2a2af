// artgen <resources-dir>                      draws every picture of the program into the folder
// artgen --preview <resources-dir> <out.png>  composes the window from the pictures found there
//
// Everything is drawn from fixed seeds, so running it again writes the same bytes.

#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

namespace {

using artgen::BookButtonGround;

struct Output {
    const char* file;
    std::function<QImage()> draw;
};

bool WriteAll(const QString& dir)
{
    const Output outputs[] = {
        {"book.bmp", artgen::DrawBookPicture},
        {"first.bmp", [] { return artgen::DrawArrowPicture(true); }},
        {"last.bmp", [] { return artgen::DrawArrowPicture(false); }},
        {"contents.bmp", artgen::DrawContentsPicture},
        {"copy.bmp", artgen::DrawCopyPicture},
        {"help.bmp", artgen::DrawHelpPicture},
        {"home.bmp", artgen::DrawHomePicture},
        {"addtopics.bmp", artgen::DrawAddTopicsPicture},
        {"contents_header.bmp", artgen::DrawContentsHeader},
        {"handcurs.png", artgen::DrawHandCursor},
        {"mainicon.png", [] { return artgen::DrawMainIcon(32); }},
    };
    bool ok = QDir().mkpath(dir);
    for (const Output& output : outputs) {
        const QString path = dir + "/" + output.file;
        if (!output.draw().save(path)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    if (!artgen::WriteMainIcon(dir + "/mainicon.ico") || !artgen::WriteResourceList(dir + "/resources.qrc")) {
        std::fprintf(stderr, "artgen: cannot write the icon or the resource list in %s\n", qPrintable(dir));
        ok = false;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && !args[1].startsWith("--"))
        return WriteAll(args[1]) ? 0 : 1;
    if (args.size() == 4 && args[1] == "--preview")
        return artgen::WritePreview(args[2], args[3]) ? 0 : 1;
    std::fprintf(stderr, "usage: artgen <resources-dir>\n       artgen --preview <resources-dir> <out.png>\n");
    return 2;
}
