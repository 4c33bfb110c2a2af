// A look at the finished window: the book picture with every button picture at its place, drawn the
// way the window draws them, and sample text in the label areas. Only for the artist's eye.

#include "Pictures.h"

#include <QFont>
#include <QPainter>

namespace artgen {
namespace {

// WritePreview passes every button picture through here, directly or by way of Disabled. The key
// is whatever colour the bottom-left pixel has, so both button grounds work without being named. A
// drawing that covered that corner would have its own colour cut out instead.
QImage Keyed(const QImage& Picture)
{
    // ARGB32 gives each pixel its own alpha. On an indexed picture setPixel would take a palette
    // index, not a colour.
    QImage Out = Picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb Key = Out.pixel(0, Out.height() - 1);
    for (int Y = 0; Y < Out.height(); ++Y)
        for (int X = 0; X < Out.width(); ++X)
            if (Out.pixel(X, Y) == Key)
                Out.setPixel(X, Y, qRgba(0, 0, 0, 0));
    return Out;
}

// The classic greyed picture: the dark parts of the picture embossed in highlight and shadow.
QImage Disabled(const QImage& Picture)
{
    const QImage Glyph = Keyed(Picture);
    QImage Out(Glyph.size(), QImage::Format_ARGB32);
    Out.fill(Qt::transparent);
    for (int Pass = 0; Pass < 2; ++Pass)
        for (int Y = 0; Y < Glyph.height(); ++Y)
            for (int X = 0; X < Glyph.width(); ++X) {
                const QRgb C = Glyph.pixel(X, Y);
                // Only dark pixels leave a mark. qGray is (11 r + 16 g + 5 b) / 32: red (200, 60,
                // 60) gives 108 and is embossed, white gives 255 and is skipped.
                if (qAlpha(C) == 0 || qGray(C) >= 160)
                    continue;
                // Pixels in the last column or row have no neighbour to the lower right, so they
                // get no highlight.
                if (Pass == 0 && X + 1 < Out.width() && Y + 1 < Out.height())
                    Out.setPixel(X + 1, Y + 1, qRgb(255, 255, 255));
                // Grey goes on after all highlights and wins over them: dark pixels at (5, 5) and
                // (6, 6) both end grey, and white shows just at (7, 7).
                if (Pass == 1)
                    Out.setPixel(X, Y, qRgb(128, 128, 128));
            }
    return Out;
}

// Centres the picture in the button's rectangle. The 84 x 67 help picture in 94 x 81 at (533, 335)
// lands at (538, 342), which must stay equal to HelpPictureLeft and HelpPictureTop for its marble
// to continue the window's.
void Place(QPainter& Painter, const QImage& Picture, QRect Button)
{
    Painter.drawImage(Button.x() + (Button.width() - Picture.width()) / 2,
                      Button.y() + (Button.height() - Picture.height()) / 2, Picture);
}

QFont LabelFont(int Pixels, bool Underline)
{
    QFont Font("Liberation Sans");
    // A size in pixels, not points, keeps the text in step with the fixed label rectangles at any
    // screen resolution.
    Font.setPixelSize(Pixels);
    Font.setBold(true);
    Font.setUnderline(Underline);
    return Font;
}

void PaintSampleText(QPainter& Painter)
{
    Painter.setPen(QColor(0x2E, 0x20, 0x14));
    Painter.setFont(LabelFont(11, true));
    const QString Heading = QString::fromUtf8(" Анекдоты про ... ");
    Painter.drawText(QRect(56, 19, 185, 22), Qt::AlignHCenter | Qt::AlignTop, Heading);
    Painter.drawText(QRect(288, 19, 185, 22), Qt::AlignHCenter | Qt::AlignTop, Heading);
    Painter.setFont(LabelFont(19, false));
    Painter.drawText(QRect(39, 335, 49, 22), Qt::AlignLeft | Qt::AlignTop, "1");
    Painter.drawText(QRect(444, 335, 49, 22), Qt::AlignRight | Qt::AlignTop, "2");
    Painter.setFont(LabelFont(11, false));
    const QString Left = QString::fromUtf8(
        "Приходит мужик в библиотеку:\n- Дайте мне книгу потолще, чтобы на всю зиму хватило.\n"
        "- Вот, пожалуйста, телефонный справочник.\n- А сюжет там есть?\n- Есть, но персонажей многовато.\n\n"
        "Встречаются два соседа:\n- Ты почему вчера так поздно свет не гасил?\n- Книгу читал.\n"
        "- Интересная?\n- Не знаю, я её всё никак открыть не мог.");
    const QString Right =
        QString::fromUtf8("Учитель спрашивает ученика:\n- Вовочка, почему ты опять без домашнего задания?\n"
                          "- Я его делал, но кот сел на тетрадку и заснул. Не будить же его!\n\n"
                          "- Доктор, я всё время забываю, что мне говорят.\n- И давно это у вас?\n- Что давно?");
    Painter.drawText(QRect(48, 48, 201, 288), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Left);
    Painter.drawText(QRect(284, 48, 201, 288), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Right);
}

} // namespace

bool WritePreview(const QString& ResourceDir, const QString& Path)
{
    QImage Window(ResourceDir + "/book.bmp");
    // Only a missing book picture fails the call here; a button picture that does not load leaves
    // its place empty.
    if (Window.isNull())
        return false;
    // QPainter cannot draw on an 8-bit indexed image.
    Window = Window.convertToFormat(QImage::Format_RGB32);
    QPainter Painter(&Window);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    auto Picture = [&](const char* Name) { return QImage(ResourceDir + "/" + Name); };
    Place(Painter, Keyed(Picture("first.bmp")), QRect(533, 24, 40, 40));
    Place(Painter, Keyed(Picture("last.bmp")), QRect(587, 24, 40, 40));
    Place(Painter, Keyed(Picture("contents.bmp")), QRect(533, 75, 40, 40));
    Place(Painter, Disabled(Picture("copy.bmp")), QRect(587, 75, 40, 40));
    Place(Painter, Keyed(Picture("help.bmp")), QRect(533, 335, 94, 81));
    Place(Painter, Keyed(Picture("home.bmp")), QRect(533, 125, 40, 40));
    Place(Painter, Keyed(Picture("addtopics.bmp")), QRect(587, 125, 40, 40));
    PaintSampleText(Painter);
    // The painter must let go of the image before it is saved.
    Painter.end();
    return Window.save(Path, "PNG");
}

} // namespace artgen
