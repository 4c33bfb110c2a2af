#include "Pictures.h"

#include <QImageReader>

#include <map>

QImage ReadPicture(const QString& Path, const char* Format)
{
    // The format is known, so the reader is told it and told not to guess:
    // guessing loads every image plugin installed on the machine (and the
    // libraries they need) before the first window can be shown.
    QImageReader Reader(Path, Format);
    Reader.setAutoDetectImageFormat(false);
    return Reader.read();
}

const QImage& PictureResource(const std::string& Name)
{
    static std::map<std::string, QImage> Loaded;
    auto Found = Loaded.find(Name);
    if (Found == Loaded.end())
        Found = Loaded.emplace(Name, ReadPicture(QString::fromStdString(":/pictures/" + Name + ".bmp"), "bmp")).first;
    return Found->second;
}
