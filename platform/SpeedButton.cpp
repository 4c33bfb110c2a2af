/*
 * Paints a flat button: an edge that shows while the pointer is over it, and a picture. Paint gets
 * the picture from GlyphImage, which loads it, clears its background, embosses it for a disabled
 * button and keeps the result in an unlocked static map, so painting belongs on one thread.
 */
#include "Canvas.h"
#include "Controls.h"
#include "Pictures.h"

#include <map>

namespace {

// Pixels of the picture's transparent colour (that of its bottom-left pixel)
// become transparent.
QImage WithoutTransparentColour(const QImage& Picture)
{
    QImage Result = Picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison. The picture must not be null, which GlyphImage checks
    // first.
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
// in the highlight and shadow colours.
QImage Embossed(const QImage& Glyph)
{
    QImage Mask(Glyph.size(), QImage::Format_ARGB32);
    Mask.fill(Qt::transparent);
    for (int Y = 0; Y < Glyph.height(); ++Y)
        for (int X = 0; X < Glyph.width(); ++X) {
            // Cleared pixels are 0, whose grey is also 0, so without the alpha test the background
            // would count as dark. A grey of 128 joins the outline, 192 does not.
            const QRgb P = Glyph.pixel(X, Y);
            if (qAlpha(P) != 0 && qGray(P) < 160)
                Mask.setPixel(X, Y, 0xFF000000);
        }
    // One pixel larger each way, so that the copy drawn at (1, 1) fits: 16 by 16 becomes 17 by 17.
    QImage Result(Glyph.width() + 1, Glyph.height() + 1, QImage::Format_ARGB32);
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
    // The highlight goes first, so that the shadow copy covers it where the two overlap.
    DrawMask(QPoint(1, 1), ToQColor(clBtnHighlight));
    DrawMask(QPoint(0, 0), ToQColor(clBtnShadow));
    return Result;
}

const QImage& GlyphImage(const std::string& Name, bool Enabled)
{
    // A missing picture is kept as a null image, so it is not looked up again. Inserting into a
    // map leaves the references already handed out valid.
    static std::map<std::pair<std::string, bool>, QImage> Prepared;
    const auto Key = std::make_pair(Name, Enabled);
    auto Found = Prepared.find(Key);
    if (Found == Prepared.end()) {
        const QImage& Picture = PictureResource(Name);
        QImage Glyph = Picture.isNull() ? QImage() : WithoutTransparentColour(Picture);
        if (!Glyph.isNull() && !Enabled)
            Glyph = Embossed(Glyph);
        Found = Prepared.emplace(Key, Glyph).first;
    }
    return Found->second;
}

void DrawEdge(QPainter& Painter, const QRect& R, QColor TopLeft, QColor BottomRight)
{
    Painter.setPen(TopLeft);
    Painter.drawLine(R.left(), R.top(), R.right(), R.top());
    Painter.drawLine(R.left(), R.top(), R.left(), R.bottom());
    Painter.setPen(BottomRight);
    Painter.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    Painter.drawLine(R.right(), R.top(), R.right(), R.bottom());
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
    const QImage& Image = GlyphImage(Glyph, Enabled);
    if (Image.isNull())
        return;
    // Centred within the one-pixel edge; one pixel further right and down
    // while pressed.
    const int X = 1 + (R.width() - 2 - Image.width()) / 2 + (Down ? 1 : 0);
    // In a height of 25, a 16-pixel image starts at 1 + 7 / 2 = 4, or at 5 while pressed.
    const int Y = 1 + (R.height() - 2 - Image.height()) / 2 + (Down ? 1 : 0);
    Painter.drawImage(X, Y, Image);
}
