// The contents, copy, home page and import buttons, each 36 x 36 on its key ground.

#include "Keyed.h"
#include "Pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

QImage NewLayer()
{
    QImage layer(36, 36, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    return layer;
}

QLinearGradient Vertical(double top, double bottom, QColor from, QColor to)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// A closed book lying flat, seen from the side: coloured boards above and below, the white page
// block between them, and the rounded spine at the left.
void DrawLyingBook(QPainter& p, QRectF r, QColor cover)
{
    const QPen outline(QColor(20, 14, 24), 1.0);
    p.setPen(outline);
    p.setBrush(Vertical(r.top(), r.bottom(), cover.lighter(135), cover.darker(130)));
    p.drawRoundedRect(r, 1.5, 1.5);
    const QRectF pages(r.left() + 4, r.top() + 2, r.width() - 5, r.height() - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 252, 248));
    p.drawRect(pages);
    p.setPen(QPen(QColor(190, 190, 198), 1.0));
    p.drawLine(QPointF(pages.left() + 1, pages.bottom() - 0.5), QPointF(pages.right(), pages.bottom() - 0.5));
    // The spine: a rounded ridge lit from above.
    p.setPen(QPen(cover.lighter(160), 1.0));
    p.drawLine(QPointF(r.left() + 2, r.top() + 1.5), QPointF(r.left() + 2, r.bottom() - 1.5));
}

} // namespace

QImage DrawContentsPicture()
{
    QImage layer = NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(6.5, 30.5, 26, 2)); // the stack's shadow on the ground
    DrawLyingBook(p, QRectF(5.5, 22.5, 26, 8), QColor(20, 150, 50));
    DrawLyingBook(p, QRectF(7.5, 14.5, 24, 8), QColor(30, 80, 210));
    DrawLyingBook(p, QRectF(3.5, 6.5, 25, 8), QColor(140, 40, 170));
    p.end();
    return OnKeyGround(layer, BookButtonGround);
}

QImage DrawCopyPicture()
{
    QImage layer = NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 34, 10), 1.0);
    p.setPen(outline);
    p.setBrush(Vertical(5, 33, QColor(214, 198, 92), QColor(150, 134, 40)));
    p.drawRoundedRect(QRectF(6.5, 5.5, 23, 27), 2.5, 2.5);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(120, 120, 120), 1.0));
    p.drawRect(QRectF(9.5, 9.5, 17, 20));
    p.setPen(QPen(QColor(0, 128, 128), 1.0));
    for (int y = 14; y <= 26; y += 3)
        p.drawLine(QPointF(11.5, y + 0.5), QPointF(y == 26 ? 19.5 : 24.5, y + 0.5));
    p.setPen(QPen(QColor(200, 60, 60), 1.0));
    p.drawLine(QPointF(13.5, 11.5), QPointF(13.5, 28.5)); // the sheet's margin rule
    // The clip: polished metal with a hole for hanging.
    p.setPen(outline);
    p.setBrush(Vertical(2, 10, QColor(246, 246, 250), QColor(128, 132, 140)));
    p.drawRoundedRect(QRectF(11.5, 2.5, 13, 8), 2, 2);
    p.setBrush(QColor(60, 60, 66));
    p.drawEllipse(QRectF(16.5, 3.5, 3, 3));
    p.end();
    return OnKeyGround(layer, BookButtonGround);
}

QImage DrawHomePicture()
{
    QImage layer = NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF orbit(1.5, 12, 33, 12);
    const QPen ringDark(QColor(120, 80, 0), 3.0, Qt::SolidLine, Qt::RoundCap);
    const QPen ringGold(QColor(255, 206, 40), 1.6, Qt::SolidLine, Qt::RoundCap);
    p.translate(18, 18);
    p.rotate(-22);
    p.translate(-18, -18);
    // The back half of the ring passes behind the letter, the front half in front of it.
    for (const QPen& pen : {ringDark, ringGold}) {
        p.setPen(pen);
        p.drawArc(orbit, 0, 180 * 16);
    }
    p.resetTransform();

    QFont font("Liberation Sans");
    font.setPixelSize(40);
    font.setBold(true);
    QPainterPath e;
    e.addText(0, 0, font, QStringLiteral("e"));
    const QRectF box = e.boundingRect();
    e.translate(18 - box.center().x(), 18 - box.center().y());
    p.setPen(QPen(QColor(0, 20, 90), 1.2));
    p.setBrush(Vertical(4, 32, QColor(110, 170, 255), QColor(0, 50, 180)));
    p.drawPath(e);

    p.translate(18, 18);
    p.rotate(-22);
    p.translate(-18, -18);
    for (const QPen& pen : {ringDark, ringGold}) {
        p.setPen(pen);
        p.drawArc(orbit, 180 * 16, 180 * 16);
    }
    p.end();
    return OnKeyGround(layer, WebButtonGround);
}

QImage DrawAddTopicsPicture()
{
    QImage layer = NewLayer();
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(36, 36, 6), 1.0);
    // The handle, behind the lid.
    p.setPen(QPen(QColor(36, 36, 6), 4.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12.5, 5.5, 10, 9), 3, 3);
    p.setPen(QPen(QColor(120, 118, 30), 2.0));
    p.drawRoundedRect(QRectF(12.5, 5.5, 10, 9), 3, 3);
    // The case.
    p.setPen(outline);
    p.setBrush(Vertical(11, 30, QColor(176, 172, 62), QColor(100, 98, 16)));
    p.drawRoundedRect(QRectF(3.5, 11.5, 28, 18), 2.5, 2.5);
    p.setPen(QPen(QColor(70, 68, 8), 1.0));
    p.drawLine(QPointF(4, 17.5), QPointF(31, 17.5)); // the lid's seam
    p.setPen(outline);
    p.setBrush(QColor(222, 200, 96));
    p.drawRect(QRectF(9.5, 16.5, 3, 3)); // the locks
    p.drawRect(QRectF(22.5, 16.5, 3, 3));
    // The green plus at the lower right.
    const QPolygonF plus({{25.5, 20.5}, {29.5, 20.5}, {29.5, 24.5}, {33.5, 24.5}, {33.5, 28.5}, {29.5, 28.5},
                          {29.5, 32.5}, {25.5, 32.5}, {25.5, 28.5}, {21.5, 28.5}, {21.5, 24.5}, {25.5, 24.5}});
    p.setPen(QPen(QColor(0, 60, 0), 1.0));
    p.setBrush(Vertical(20, 33, QColor(90, 240, 90), QColor(0, 150, 20)));
    p.drawPolygon(plus);
    p.end();
    return OnKeyGround(layer, WebButtonGround);
}

} // namespace artgen
