#include "Pictures.h"

#include <QImageReader>

#include <map>

QImage ReadPicture(const QString& Path, const char* Format)
{
    // The format is known, so the reader is told it and told not to guess:
    // guessing would load every image plugin installed on the machine, the
    // longest single step of start-up after the toolkit's own libraries.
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
