// A look at the finished window: the book picture with every button picture at its place, drawn the
// way the window draws them, and sample text in the label areas. Only for the artist's eye.

#include "Pictures.h"

#include <QFont>
#include <QPainter>

namespace artgen {
namespace {

QImage Keyed(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixel(x, y) == key)
                out.setPixel(x, y, qRgba(0, 0, 0, 0));
    return out;
}

// The classic greyed picture: the dark parts of the picture embossed in highlight and shadow.
QImage Disabled(const QImage& picture)
{
    const QImage keyed = Keyed(picture);
    QImage out(keyed.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    for (int pass = 0; pass < 2; ++pass)
        for (int y = 0; y < keyed.height(); ++y)
            for (int x = 0; x < keyed.width(); ++x) {
                const QRgb c = keyed.pixel(x, y);
                if (qAlpha(c) == 0 || qGray(c) > 170)
                    continue;
                if (pass == 0 && x + 1 < out.width() && y + 1 < out.height())
                    out.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
                if (pass == 1)
                    out.setPixel(x, y, qRgb(128, 128, 128));
            }
    return out;
}

void Place(QPainter& p, const QImage& picture, QRect button)
{
    p.drawImage(button.x() + (button.width() - picture.width()) / 2,
                button.y() + (button.height() - picture.height()) / 2, picture);
}

QFont LabelFont(int pixels, bool underline)
{
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setUnderline(underline);
    return font;
}

void PaintSampleText(QPainter& p)
{
    p.setPen(QColor(0x2E, 0x20, 0x14));
    p.setFont(LabelFont(11, true));
    const QString heading = QString::fromUtf8(" Анекдоты про ... ");
    p.drawText(QRect(56, 19, 185, 22), Qt::AlignHCenter | Qt::AlignTop, heading);
    p.drawText(QRect(288, 19, 185, 22), Qt::AlignHCenter | Qt::AlignTop, heading);
    p.setFont(LabelFont(19, false));
    p.drawText(QRect(39, 335, 49, 22), Qt::AlignLeft | Qt::AlignTop, "1");
    p.drawText(QRect(444, 335, 49, 22), Qt::AlignRight | Qt::AlignTop, "2");
    p.setFont(LabelFont(11, false));
    const QString left = QString::fromUtf8(
        "Приходит мужик в библиотеку:\n- Дайте мне книгу потолще, чтобы на всю зиму хватило.\n"
        "- Вот, пожалуйста, телефонный справочник.\n- А сюжет там есть?\n- Есть, но персонажей многовато.\n\n"
        "Встречаются два соседа:\n- Ты почему вчера так поздно свет не гасил?\n- Книгу читал.\n"
        "- Интересная?\n- Не знаю, я её всё никак открыть не мог.");
    const QString right = QString::fromUtf8(
        "Учитель спрашивает ученика:\n- Вовочка, почему ты опять без домашнего задания?\n"
        "- Я его делал, но кот сел на тетрадку и заснул. Не будить же его!\n\n"
        "- Доктор, я всё время забываю, что мне говорят.\n- И давно это у вас?\n- Что давно?");
    p.drawText(QRect(48, 48, 201, 288), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, left);
    p.drawText(QRect(284, 48, 201, 288), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, right);
}

} // namespace

bool WritePreview(const QString& resourceDir, const QString& path)
{
    QImage window(resourceDir + "/book.bmp");
    if (window.isNull())
        return false;
    window = window.convertToFormat(QImage::Format_RGB32);
    QPainter p(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    auto picture = [&](const char* name) { return QImage(resourceDir + "/" + name); };
    Place(p, Keyed(picture("first.bmp")), QRect(533, 24, 40, 40));
    Place(p, Keyed(picture("last.bmp")), QRect(587, 24, 40, 40));
    Place(p, Keyed(picture("contents.bmp")), QRect(533, 75, 40, 40));
    Place(p, Disabled(picture("copy.bmp")), QRect(587, 75, 40, 40));
    Place(p, Keyed(picture("help.bmp")), QRect(533, 335, 94, 81));
    Place(p, Keyed(picture("home.bmp")), QRect(533, 125, 40, 40));
    Place(p, Keyed(picture("addtopics.bmp")), QRect(587, 125, 40, 40));
    PaintSampleText(p);
    p.end();
    return window.save(path, "PNG");
}

} // namespace artgen
