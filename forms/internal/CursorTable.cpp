#include "forms/internal/CursorTable.h"

#include "forms/Application.h"
#include "forms/internal/Pictures.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QtMath>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

QString CursorPath(const std::string& Name) { return QString::fromStdString(":/cursors/" + Name + ".png"); }

QCursor CursorFromImage(const QImage& Image)
{
    return QCursor(QPixmap::fromImage(Image), Image.text(QStringLiteral("HotSpotX")).toInt(),
                   Image.text(QStringLiteral("HotSpotY")).toInt());
}

// The cursor for a screen's device pixel ratio, from the set drawn for it (or
// the next larger one, reduced smoothly). Its picture carries the ratio, and
// its hot spot stays on the same point of the figure. The X11 layer hands the
// hot spot to the server as it is, in the picture's own pixels; the others
// take it in window pixels.
QCursor ScaledCursor(const std::string& Name, qreal Ratio)
{
    const int Scale = PictureScale(Ratio);
    QImage Image =
        ReadPicture(QString::fromStdString(":/cursors/" + Name + "@" + std::to_string(Scale) + "x.png"), "png");
    if (Image.isNull())
        return QCursor();
    const qreal Reduce = Ratio / Scale;
    const QPointF Hot(Image.text(QStringLiteral("HotSpotX")).toInt() * Reduce,
                      Image.text(QStringLiteral("HotSpotY")).toInt() * Reduce);
    if (Reduce < 1)
        Image = Image.scaled(qRound(Image.width() * Reduce), qRound(Image.height() * Reduce), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    QPixmap Picture = QPixmap::fromImage(Image);
    Picture.setDevicePixelRatio(Ratio);
    const qreal Unit = QGuiApplication::platformName() == QLatin1String("xcb") ? 1 : Ratio;
    return QCursor(Picture, qFloor(Hot.x() / Unit), qFloor(Hot.y() / Unit));
}

} // namespace

// A cursor's picture is read the first time the cursor is asked for: the
// cursors are loaded as the program starts, and reading one (the picture,
// its mask, the toolkit's list of picture readers) would come before the
// first window, which never shows a cursor before its events are handled.
struct TCursorShape {
    std::string Name;
    mutable std::optional<QCursor> Shape; // at 100 %, once read
    mutable std::map<qreal, QCursor> Scaled;

    const QCursor& AtOneToOne() const
    {
        if (!Shape) {
            const QImage Image = ReadPicture(CursorPath(Name), "png");
            Shape = Image.isNull() ? QCursor(Qt::ArrowCursor) : CursorFromImage(Image);
        }
        return *Shape;
    }
};

HCURSOR LoadCursorResource(const std::string& Name)
{
    if (!QFile::exists(CursorPath(Name)))
        return nullptr;
    return std::make_shared<const TCursorShape>(TCursorShape{Name, std::nullopt, {}});
}

QCursor CursorFor(TCursor Index, qreal DevicePixelRatio)
{
    if (Screen) {
        const auto Found = Screen->Cursors.find(Index);
        if (Found != Screen->Cursors.end() && Found->second) {
            const TCursorShape& Cursor = *Found->second;
            if (DevicePixelRatio <= 1)
                return Cursor.AtOneToOne();
            auto Made = Cursor.Scaled.find(DevicePixelRatio);
            if (Made == Cursor.Scaled.end())
                Made = Cursor.Scaled.emplace(DevicePixelRatio, ScaledCursor(Cursor.Name, DevicePixelRatio)).first;
            if (Made->second.shape() == Qt::BitmapCursor)
                return Made->second;
            return Cursor.AtOneToOne();
        }
    }
    return QCursor(Qt::ArrowCursor);
}
