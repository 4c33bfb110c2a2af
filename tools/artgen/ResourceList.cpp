// The resource list that compiles the pictures into the program under the names it loads them by.
// Every set is listed; the program reads only the one its screen needs.

#include "Pictures.h"

#include <QFile>
#include <utility>

namespace artgen {

bool WriteResourceList(const QString& Path)
{
    const std::pair<const char*, const char*> Pictures[] = {
        {"pictures/", "book"},     {"pictures/", "first"},     {"pictures/", "last"},
        {"pictures/", "contents"}, {"pictures/", "copy"},      {"pictures/", "help"},
        {"pictures/", "home"},     {"pictures/", "addtopics"}, {"pictures/", "contents_header"},
    };
    QByteArray Text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    auto Entry = [&](const QString& Alias, const QString& File) {
        Text += "    <file alias=\"" + Alias.toUtf8() + "\">" + File.toUtf8() + "</file>\n";
    };
    for (const auto& [Folder, Name] : Pictures) {
        Entry(QString(Folder) + Name + ".bmp", QString(Name) + ".bmp");
        for (const char* Scale : {"@2x", "@3x"})
            Entry(QString(Folder) + Name + Scale + ".png", QString(Name) + Scale + ".png");
    }
    Entry("cursors/HANDCURS.png", "handcurs.png");
    for (const char* Scale : {"@2x", "@3x"})
        Entry(QString("cursors/HANDCURS") + Scale + ".png", QString("handcurs") + Scale + ".png");
    for (int Size : IconSizes)
        Entry(QStringLiteral("icons/MAINICON-%1.png").arg(Size), QStringLiteral("icons/vorvik-%1.png").arg(Size));
    Text += "  </qresource>\n</RCC>\n";
    QFile Out(Path);
    return Out.open(QIODevice::WriteOnly) && Out.write(Text) == Text.size();
}

} // namespace artgen
