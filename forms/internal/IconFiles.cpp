#include "forms/internal/IconFiles.h"

#include "forms/internal/Pictures.h"

#include <QPainter>

const QPixmap& IconFiles::Drawing(int Size)
{
    auto Found = Read.find(Size);
    if (Found == Read.end())
        Found = Read.emplace(Size, QPixmap::fromImage(ReadPicture(Files.at(Size), "png"))).first;
    return Found->second;
}

QPixmap IconFiles::pixmap(const QSize& Size, QIcon::Mode, QIcon::State)
{
    if (Files.empty() || Size.isEmpty())
        return {};
    // The drawing made for that size, else the next larger one reduced
    // smoothly (the largest, enlarged, when none is large enough).
    const int Side = std::max(Size.width(), Size.height());
    auto Best = Files.lower_bound(Side);
    if (Best == Files.end())
        Best = std::prev(Files.end());
    const QPixmap& Picture = Drawing(Best->first);
    if (Picture.isNull() || Picture.size() == Size)
        return Picture;
    return Picture.scaled(Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void IconFiles::paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State)
{
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
    Painter->drawPixmap(Rect, pixmap(Rect.size() * Ratio, Mode, State));
}

QList<QSize> IconFiles::availableSizes(QIcon::Mode, QIcon::State)
{
    // Window systems show a window's icon at 64 window pixels at most, and
    // the toolkit asks for every size offered before the window is mapped:
    // the larger drawings serve those sizes on screens of higher density
    // (through pixmap()), and are read only there.
    QList<QSize> Sizes;
    for (const auto& [Size, Path] : Files)
        if (Size <= LargestWindowIcon)
            Sizes.append(QSize(Size, Size));
    return Sizes;
}
