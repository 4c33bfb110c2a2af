#include "forms/internal/Canvas.h"

#include "system/TextCodec.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>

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
    return QColor((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF);
}

namespace {

// The families a font is drawn with. The fonts the windows were designed
// with ("MS Sans Serif", "Arial") are not found here: their metric twin
// stands in, at the same pixel height. Any other is asked for by its name.
QStringList FamiliesFor(const std::string& Name)
{
    QStringList Families;
    if (Name != "MS Sans Serif" && Name != "Arial")
        Families << QString::fromStdString(Name);
    Families << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
    return Families;
}

} // namespace

QFont ToQFont(const TFont& Font)
{
    const QStringList Families = FamiliesFor(Font.Name);
    QFont Result(Families.front());
    Result.setFamilies(Families);
    Result.setPixelSize(Font.Height < 0 ? -Font.Height : Font.Height);
    Result.setBold(Font.Bold);
    Result.setItalic(Font.Italic);
    Result.setUnderline(Font.Underline);
    Result.setStyleStrategy(QFont::PreferAntialias);
    return Result;
}

QString ToQString(const std::string& Text) { return QString::fromStdString(DisplayUtf8(Text)); }
