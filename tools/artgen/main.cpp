// artgen <resources-dir>                      draws every picture of the program into the folder
// artgen --preview <resources-dir> <out.png>  composes the window from the pictures found there
//
// Everything is drawn from fixed seeds, so running it again writes the same bytes.
// The pictures for 100 % keep their formats (BMP; PNG for the cursor); the sets for 200 % and 300 % are PNG
// (name@2x.png, name@3x.png), which keeps the program small. The icon goes to icons/ in the sizes
// a desktop asks for, and as a scalable picture.

#include "Pictures.h"

#include <cstdio>
#include <functional>
#include <QDir>
#include <QGuiApplication>

namespace {

struct Output {
    const char* Name;
    const char* Format; // of the 1x picture
    std::function<QImage(int Scale)> Draw;
};

bool Save(const QImage& Picture, const QString& Path)
{
    if (Picture.save(Path))
        return true;
    std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(Path));
    return false;
}

bool WritePictures(const QString& Dir)
{
    const Output Outputs[] = {
        {"book", "bmp", artgen::DrawBookPicture},
        {"first", "bmp", [](int S) { return artgen::DrawArrowPicture(true, S); }},
        {"last", "bmp", [](int S) { return artgen::DrawArrowPicture(false, S); }},
        {"contents", "bmp", artgen::DrawContentsPicture},
        {"copy", "bmp", artgen::DrawCopyPicture},
        {"help", "bmp", artgen::DrawHelpPicture},
        {"home", "bmp", artgen::DrawHomePicture},
        {"addtopics", "bmp", artgen::DrawAddTopicsPicture},
        {"contents_header", "bmp", artgen::DrawContentsHeader},
        {"handcurs", "png", artgen::DrawHandCursor},
    };
    bool Ok = true;
    for (const Output& Entry : Outputs) {
        Ok = Save(Entry.Draw(1), Dir + "/" + Entry.Name + "." + Entry.Format) && Ok;
        for (int Scale : {2, 3})
            Ok = Save(Entry.Draw(Scale), QStringLiteral("%1/%2@%3x.png").arg(Dir, Entry.Name).arg(Scale)) && Ok;
    }
    return Ok;
}

bool WriteIcons(const QString& Dir)
{
    bool Ok = QDir().mkpath(Dir);
    for (int Size : artgen::IconSizes)
        Ok = Save(artgen::DrawMainIcon(Size), QStringLiteral("%1/vorvik-%2.png").arg(Dir).arg(Size)) && Ok;
    if (!artgen::WriteScalableIcon(Dir + "/vorvik.svg")) {
        std::fprintf(stderr, "artgen: cannot write the scalable icon in %s\n", qPrintable(Dir));
        Ok = false;
    }
    return Ok;
}

bool WriteAll(const QString& Dir)
{
    bool Ok = QDir().mkpath(Dir) && WritePictures(Dir);
    Ok = WriteIcons(Dir + "/icons") && Ok;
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
