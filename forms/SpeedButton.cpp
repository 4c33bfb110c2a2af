#include "forms/Controls.h"
#include "forms/internal/Canvas.h"
#include "forms/internal/Pictures.h"

#include <map>
#include <tuple>

namespace {

// Pixels of the picture's transparent colour (that of its bottom-left pixel)
// become transparent.
QImage WithoutTransparentColour(const QImage& Picture)
{
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    Result.setDevicePixelRatio(Picture.devicePixelRatio());
    const QRgb Key = Result.pixel(0, Result.height() - 1) & 0xFFFFFF;
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X)
            if ((Line[X] & 0xFFFFFF) == Key)
                Line[X] = 0;
    }
    return Result;
}

// The disabled look: the dark parts of the picture, as an outline embossed
// in the highlight and shadow colours. The highlight lies one window pixel
// off, as many device pixels as the picture's set has per window pixel.
QImage Embossed(const QImage& Glyph)
{
    const int Scale = static_cast<int>(Glyph.devicePixelRatio());
    QImage Mask(Glyph.size(), QImage::Format_ARGB32);
    Mask.fill(Qt::transparent);
    for (int Y = 0; Y < Glyph.height(); ++Y)
        for (int X = 0; X < Glyph.width(); ++X) {
            const QRgb P = Glyph.pixel(X, Y);
            if (qAlpha(P) != 0 && qGray(P) < 160)
                Mask.setPixel(X, Y, 0xFF000000);
        }
    QImage Result(Glyph.width() + Scale, Glyph.height() + Scale, QImage::Format_ARGB32);
    Result.fill(Qt::transparent);
    QPainter Painter(&Result);
    const auto DrawMask = [&](QPoint At, QColor Colour) {
        QImage Tinted = Mask;
        QPainter Tint(&Tinted);
        Tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        Tint.fillRect(Tinted.rect(), Colour);
        Tint.end();
        Painter.drawImage(At, Tinted);
    };
    DrawMask(QPoint(Scale, Scale), ToQColor(clBtnHighlight));
    DrawMask(QPoint(0, 0), ToQColor(clBtnShadow));
    Painter.end();
    Result.setDevicePixelRatio(Scale);
    return Result;
}

const QImage& GlyphImage(const std::string& Name, bool Enabled, int Scale)
{
    static std::map<std::tuple<std::string, bool, int>, QImage> Prepared;
    const auto Key = std::make_tuple(Name, Enabled, Scale);
    auto Found = Prepared.find(Key);
    if (Found == Prepared.end()) {
        const QImage& Picture = PictureResource(Name, Scale);
        QImage Glyph = Picture.isNull() ? QImage() : WithoutTransparentColour(Picture);
        if (!Glyph.isNull() && !Enabled)
            Glyph = Embossed(Glyph);
        Found = Prepared.emplace(Key, Glyph).first;
    }
    return Found->second;
}

// The edge is drawn in device pixels: one at 100 %, as many as the ratio
// rounds to elsewhere, along the button's rectangle snapped to whole device
// pixels, so that it stays sharp and even at 150 % too.
void DrawEdge(QPainter& Painter, const QRect& R, QColor TopLeft, QColor BottomRight)
{
    const QTransform ToDevice = Painter.deviceTransform();
    const QRectF Exact = ToDevice.mapRect(QRectF(R));
    const QPoint From(qRound(Exact.left()), qRound(Exact.top())), To(qRound(Exact.right()), qRound(Exact.bottom()));
    const QRect D(From, QSize(To.x() - From.x(), To.y() - From.y()));
    const int Width = std::max(1, qRound(Painter.device()->devicePixelRatioF()));
    Painter.save();
    Painter.setWorldTransform(ToDevice.inverted() * Painter.worldTransform());
    Painter.fillRect(QRect(D.left(), D.top(), D.width(), Width), TopLeft);
    Painter.fillRect(QRect(D.left(), D.top(), Width, D.height()), TopLeft);
    Painter.fillRect(QRect(D.left(), D.bottom() + 1 - Width, D.width(), Width), BottomRight);
    Painter.fillRect(QRect(D.right() + 1 - Width, D.top(), Width, D.height()), BottomRight);
    Painter.restore();
}

} // namespace

void TSpeedButton::Paint(TCanvas& Canvas)
{
    QPainter& Painter = Canvas.Painter;
    const QRect R(0, 0, Bounds().Width, Bounds().Height);
    const bool Down = Enabled && LeftHeld && MouseInside;
    if (Enabled && Down)
        DrawEdge(Painter, R, ToQColor(clBtnShadow), ToQColor(clBtnHighlight));
    else if (Enabled && MouseInside)
        DrawEdge(Painter, R, ToQColor(clBtnHighlight), ToQColor(clBtnShadow));
    const QImage& Image = GlyphImage(Glyph, Enabled, PictureScale(Painter.device()->devicePixelRatioF()));
    if (Image.isNull())
        return;
    // Centred within the one-pixel edge; one pixel further right and down
    // while pressed.
    const QSize Size = LogicalSize(Image);
    const int X = 1 + (R.width() - 2 - Size.width()) / 2 + (Down ? 1 : 0);
    const int Y = 1 + (R.height() - 2 - Size.height()) / 2 + (Down ? 1 : 0);
    DrawPicture(Painter, QRectF(QPointF(X, Y), Size), Image);
}
