#include "forms/internal/Pictures.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>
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

int PictureScale(qreal DevicePixelRatio)
{
    // A ratio a hair above a whole number comes from rounding, not from a
    // screen that needs the larger set.
    const int Next = static_cast<int>(std::ceil(DevicePixelRatio - 0.01));
    return std::clamp(Next, 1, 3);
}

const QImage& PictureResource(const std::string& Name, int Scale)
{
    static std::map<std::pair<std::string, int>, QImage> Loaded;
    const auto Key = std::make_pair(Name, Scale);
    auto Found = Loaded.find(Key);
    if (Found == Loaded.end()) {
        QImage Picture =
            Scale == 1 ? ReadPicture(QString::fromStdString(":/pictures/" + Name + ".bmp"), "bmp")
                       : ReadPicture(
                           QString::fromStdString(":/pictures/" + Name + "@" + std::to_string(Scale) + "x.png"), "png");
        Picture.setDevicePixelRatio(Scale);
        Found = Loaded.emplace(Key, std::move(Picture)).first;
    }
    return Found->second;
}

const QImage& PictureFor(const std::string& Name, const QPainter& Painter)
{
    return PictureResource(Name, PictureScale(Painter.device()->devicePixelRatioF()));
}

QSize LogicalSize(const QImage& Picture)
{
    const int Scale = static_cast<int>(Picture.devicePixelRatio());
    return QSize(Picture.width() / Scale, Picture.height() / Scale);
}

void DrawPicture(QPainter& Painter, const QRectF& Target, const QImage& Picture)
{
    const qreal Device = Painter.device()->devicePixelRatioF();
    const bool WasSmooth = Painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (Picture.devicePixelRatio() != Device)
        Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawImage(Target, Picture);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, WasSmooth);
}

QString PictureWords(const std::string& Name)
{
    if (Name == "contents_header")
        return QStringLiteral("Выберите тему:");
    return {};
}
