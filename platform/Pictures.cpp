#include "Pictures.h"

#include <map>

const QImage& PictureResource(const std::string& Name)
{
    static std::map<std::string, QImage> Loaded;
    auto Found = Loaded.find(Name);
    if (Found == Loaded.end())
        Found = Loaded.emplace(Name, QImage(QString::fromStdString(":/pictures/" + Name + ".bmp"))).first;
    return Found->second;
}
