// The resource list that compiles the pictures into the program under the names it loads them by.

#include "Pictures.h"

#include <QFile>
#include <utility>

namespace artgen {

bool WriteResourceList(const QString& path)
{
    const std::pair<const char*, const char*> entries[] = {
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
        {"icons/MAINICON.ico", "mainicon.ico"},
        {"icons/MAINICON.png", "mainicon.png"},
    };
    QByteArray text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    for (const auto& [alias, file] : entries)
        text += QByteArray("    <file alias=\"") + alias + "\">" + file + "</file>\n";
    text += "  </qresource>\n</RCC>\n";
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

} // namespace artgen
