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

struct Output {
    const char* File;
    std::function<QImage()> Draw;
};

bool WriteAll(const QString& Dir)
{
    const Output Outputs[] = {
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
        {"mainicon16.png", [] { return artgen::DrawMainIcon(16); }},
    };
    bool Ok = QDir().mkpath(Dir);
    for (const Output& Entry : Outputs) {
        const QString Path = Dir + "/" + Entry.File;
        if (!Entry.Draw().save(Path)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(Path));
            Ok = false;
        }
    }
    if (!artgen::WriteResourceList(Dir + "/resources.qrc")) {
        std::fprintf(stderr, "artgen: cannot write the resource list in %s\n", qPrintable(Dir));
        Ok = false;
    }
    return Ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    const QStringList Args = App.arguments();
    if (Args.size() == 2 && !Args[1].startsWith("--"))
        return WriteAll(Args[1]) ? 0 : 1;
    if (Args.size() == 4 && Args[1] == "--preview")
        return artgen::WritePreview(Args[2], Args[3]) ? 0 : 1;
    std::fprintf(stderr, "usage: artgen <resources-dir>\n       artgen --preview <resources-dir> <out.png>\n");
    return 2;
}
