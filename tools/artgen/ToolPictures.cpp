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
    QImage Layer(36, 36, QImage::Format_ARGB32);
    Layer.fill(Qt::transparent);
    return Layer;
}

QLinearGradient Vertical(double Top, double Bottom, QColor From, QColor To)
{
    QLinearGradient G(0, Top, 0, Bottom);
    G.setColorAt(0, From);
    G.setColorAt(1, To);
    return G;
}

// A closed book lying flat, seen from the side: coloured boards above and below, the white page
// block between them, and the rounded spine at the left.
void DrawLyingBook(QPainter& P, QRectF R, QColor Cover)
{
    const QPen Outline(QColor(20, 14, 24), 1.0);
    P.setPen(Outline);
    P.setBrush(Vertical(R.top(), R.bottom(), Cover.lighter(135), Cover.darker(130)));
    P.drawRoundedRect(R, 1.5, 1.5);
    const QRectF Pages(R.left() + 4, R.top() + 2, R.width() - 5, R.height() - 4);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(252, 252, 248));
    P.drawRect(Pages);
    P.setPen(QPen(QColor(190, 190, 198), 1.0));
    P.drawLine(QPointF(Pages.left() + 1, Pages.bottom() - 0.5), QPointF(Pages.right(), Pages.bottom() - 0.5));
    // The spine: a rounded ridge lit from above.
    P.setPen(QPen(Cover.lighter(160), 1.0));
    P.drawLine(QPointF(R.left() + 2, R.top() + 1.5), QPointF(R.left() + 2, R.bottom() - 1.5));
}

} // namespace

QImage DrawContentsPicture()
{
    QImage Layer = NewLayer();
    QPainter P(&Layer);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(128, 128, 128));
    P.drawRect(QRectF(6.5, 30.5, 26, 2)); // the stack's shadow on the ground
    DrawLyingBook(P, QRectF(5.5, 22.5, 26, 8), QColor(20, 150, 50));
    DrawLyingBook(P, QRectF(7.5, 14.5, 24, 8), QColor(30, 80, 210));
    DrawLyingBook(P, QRectF(3.5, 6.5, 25, 8), QColor(140, 40, 170));
    P.end();
    return OnKeyGround(Layer, BookButtonGround);
}

QImage DrawCopyPicture()
{
    QImage Layer = NewLayer();
    QPainter P(&Layer);
    P.setRenderHint(QPainter::Antialiasing);
    const QPen Outline(QColor(40, 34, 10), 1.0);
    P.setPen(Outline);
    P.setBrush(Vertical(5, 33, QColor(214, 198, 92), QColor(150, 134, 40)));
    P.drawRoundedRect(QRectF(6.5, 5.5, 23, 27), 2.5, 2.5);
    P.setBrush(QColor(255, 255, 255));
    P.setPen(QPen(QColor(120, 120, 120), 1.0));
    P.drawRect(QRectF(9.5, 9.5, 17, 20));
    P.setPen(QPen(QColor(0, 128, 128), 1.0));
    for (int Y = 14; Y <= 26; Y += 3)
        P.drawLine(QPointF(11.5, Y + 0.5), QPointF(Y == 26 ? 19.5 : 24.5, Y + 0.5));
    P.setPen(QPen(QColor(200, 60, 60), 1.0));
    P.drawLine(QPointF(13.5, 11.5), QPointF(13.5, 28.5)); // the sheet's margin rule
    // The clip: polished metal with a hole for hanging.
    P.setPen(Outline);
    P.setBrush(Vertical(2, 10, QColor(246, 246, 250), QColor(128, 132, 140)));
    P.drawRoundedRect(QRectF(11.5, 2.5, 13, 8), 2, 2);
    P.setBrush(QColor(60, 60, 66));
    P.drawEllipse(QRectF(16.5, 3.5, 3, 3));
    P.end();
    return OnKeyGround(Layer, BookButtonGround);
}

QImage DrawHomePicture()
{
    QImage Layer = NewLayer();
    QPainter P(&Layer);
    P.setRenderHint(QPainter::Antialiasing);
    const QRectF Orbit(1.5, 12, 33, 12);
    const QPen RingDark(QColor(120, 80, 0), 3.0, Qt::SolidLine, Qt::RoundCap);
    const QPen RingGold(QColor(255, 206, 40), 1.6, Qt::SolidLine, Qt::RoundCap);
    P.translate(18, 18);
    P.rotate(-22);
    P.translate(-18, -18);
    // The back half of the ring passes behind the letter, the front half in front of it.
    for (const QPen& Pen : {RingDark, RingGold}) {
        P.setPen(Pen);
        P.drawArc(Orbit, 0, 180 * 16);
    }
    P.resetTransform();

    QFont Font("Liberation Sans");
    Font.setPixelSize(40);
    Font.setBold(true);
    QPainterPath E;
    E.addText(0, 0, Font, QStringLiteral("e"));
    const QRectF Box = E.boundingRect();
    E.translate(18 - Box.center().x(), 18 - Box.center().y());
    P.setPen(QPen(QColor(0, 20, 90), 1.2));
    P.setBrush(Vertical(4, 32, QColor(110, 170, 255), QColor(0, 50, 180)));
    P.drawPath(E);

    P.translate(18, 18);
    P.rotate(-22);
    P.translate(-18, -18);
    for (const QPen& Pen : {RingDark, RingGold}) {
        P.setPen(Pen);
        P.drawArc(Orbit, 180 * 16, 180 * 16);
    }
    P.end();
    return OnKeyGround(Layer, WebButtonGround);
}

QImage DrawAddTopicsPicture()
{
    QImage Layer = NewLayer();
    QPainter P(&Layer);
    P.setRenderHint(QPainter::Antialiasing);
    const QPen Outline(QColor(36, 36, 6), 1.0);
    // The handle, behind the lid.
    P.setPen(QPen(QColor(36, 36, 6), 4.2));
    P.setBrush(Qt::NoBrush);
    P.drawRoundedRect(QRectF(12.5, 5.5, 10, 9), 3, 3);
    P.setPen(QPen(QColor(120, 118, 30), 2.0));
    P.drawRoundedRect(QRectF(12.5, 5.5, 10, 9), 3, 3);
    // The case.
    P.setPen(Outline);
    P.setBrush(Vertical(11, 30, QColor(176, 172, 62), QColor(100, 98, 16)));
    P.drawRoundedRect(QRectF(3.5, 11.5, 28, 18), 2.5, 2.5);
    P.setPen(QPen(QColor(70, 68, 8), 1.0));
    P.drawLine(QPointF(4, 17.5), QPointF(31, 17.5)); // the lid's seam
    P.setPen(Outline);
    P.setBrush(QColor(222, 200, 96));
    P.drawRect(QRectF(9.5, 16.5, 3, 3)); // the locks
    P.drawRect(QRectF(22.5, 16.5, 3, 3));
    // The green plus at the lower right.
    const QPolygonF Plus({{25.5, 20.5}, {29.5, 20.5}, {29.5, 24.5}, {33.5, 24.5}, {33.5, 28.5}, {29.5, 28.5},
                          {29.5, 32.5}, {25.5, 32.5}, {25.5, 28.5}, {21.5, 28.5}, {21.5, 24.5}, {25.5, 24.5}});
    P.setPen(QPen(QColor(0, 60, 0), 1.0));
    P.setBrush(Vertical(20, 33, QColor(90, 240, 90), QColor(0, 150, 20)));
    P.drawPolygon(Plus);
    P.end();
    return OnKeyGround(Layer, WebButtonGround);
}

} // namespace artgen
