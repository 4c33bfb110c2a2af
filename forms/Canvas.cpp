/*
 * Turns the forms layer's colours, fonts and text into their Qt counterparts for the code that
 * draws and names windows.
 */
#include "forms/internal/Canvas.h"

#include "system/TextCodec.h"

#include <QApplication>
#include <QPalette>

QColor ToQColor(TColor Color)
{
    if (Color & SystemColorFlag) {
        switch (Color) {
        case clBtnFace: return QColor(212, 208, 200);
        case clBtnHighlight: return QColor(255, 255, 255);
        case clBtnShadow: return QColor(128, 128, 128);
        default: return QApplication::palette().color(QPalette::WindowText);
        }
    }
    // Red is the high byte and blue the low one: 0xFF8000 gives red 255, green 128, blue 0.
    return QColor((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF);
}

QFont ToQFont(const TFont& Font)
{
    // The fonts the windows were designed with are not found here: their
    // metric twin stands in, at the same pixel height.
    QFont Result(QStringLiteral("Liberation Sans"));
    Result.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The sign is dropped, so -13 and 13 both give 13 pixels.
    Result.setPixelSize(Font.Height < 0 ? -Font.Height : Font.Height);
    Result.setBold(Font.Bold);
    Result.setItalic(Font.Italic);
    Result.setUnderline(Font.Underline);
    Result.setStyleStrategy(QFont::PreferAntialias);
    return Result;
}

QString ToQString(const std::string& Text)
{
    // fromStdString reads UTF-8, so DisplayUtf8 has to come first.
    return QString::fromStdString(DisplayUtf8(Text));
}
