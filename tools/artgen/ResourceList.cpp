// The resource list that compiles the pictures into the program under the names it loads them by.

#include "Pictures.h"

#include <QFile>
#include <utility>

namespace artgen {

bool WriteResourceList(const QString& Path)
{
    const std::pair<const char*, const char*> Entries[] = {
        {"pictures/book.bmp", "book.bmp"},
        {"pictures/first.bmp", "first.bmp"},
        {"pictures/last.bmp", "last.bmp"},
        {"pictures/contents.bmp", "contents.bmp"},
        {"pictures/copy.bmp", "copy.bmp"},
        {"pictures/help.bmp", "help.bmp"},
        {"pictures/home.bmp", "home.bmp"},
        {"pictures/addtopics.bmp", "addtopics.bmp"},
        {"pictures/contents_header.bmp", "contents_header.bmp"},
        {"cursors/HANDCURS.png", "handcurs.png"},
        {"icons/MAINICON.png", "mainicon.png"},
        {"icons/MAINICON-16.png", "mainicon16.png"},
    };
    QByteArray Text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    for (const auto& [alias, file] : Entries)
        Text += QByteArray("    <file alias=\"") + alias + "\">" + file + "</file>\n";
    Text += "  </qresource>\n</RCC>\n";
    QFile Out(Path);
    return Out.open(QIODevice::WriteOnly) && Out.write(Text) == Text.size();
}

} // namespace artgen
