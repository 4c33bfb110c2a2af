// The program's icon: a closed red book drawn at an angle. The design is one list of shapes in a
// 32 x 32 frame; it is painted into the raster sizes and written out as the scalable picture.
// At 16, 24 and 32 pixels it keeps the sixteen colours of the classic icon: drawn large and
// reduced, then every pixel takes the nearest of the sixteen colours. From 48 pixels on it is
// painted at its size in full colour with soft edges, and shows more of the page block.

#include "Pictures.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

constexpr int Detail = 8; // drawing units of the 32 x 32 design, times this, are pixels of the sketch

const QList<QRgb> Palette = {
    qRgb(0, 0, 0),       qRgb(72, 0, 0),      qRgb(120, 0, 0),     qRgb(160, 12, 12),
    qRgb(200, 24, 24),   qRgb(232, 48, 40),   qRgb(255, 110, 90),  qRgb(255, 224, 64),
    qRgb(196, 150, 20),  qRgb(255, 250, 190), qRgb(255, 255, 255), qRgb(222, 222, 222),
    qRgb(180, 180, 180), qRgb(128, 128, 128), qRgb(88, 80, 80),    qRgb(40, 16, 16),
};

enum class Style { Small, Classic, Large };

// Where the design's shapes go: a painter or the scalable picture's text.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Polygon(const QPolygonF& Shape, const QBrush& Fill, const QPen& Edge) = 0;
    virtual void Line(QPointF From, QPointF To, const QPen& Pen) = 0;
};

class PainterSink : public Sink {
public:
    explicit PainterSink(QPainter& P) : Painter(P) {}
    void Polygon(const QPolygonF& Shape, const QBrush& Fill, const QPen& Edge) override
    {
        Painter.setPen(Edge);
        Painter.setBrush(Fill);
        Painter.drawPolygon(Shape);
    }
    void Line(QPointF From, QPointF To, const QPen& Pen) override
    {
        Painter.setPen(Pen);
        Painter.drawLine(From, To);
    }

private:
    QPainter& Painter;
};

QString Number(double V) { return QString::number(V, 'g', 6); }

QString ColourAttributes(const char* Name, const QColor& C)
{
    QString Text = QStringLiteral(" %1=\"%2\"").arg(Name, C.name(QColor::HexRgb));
    if (C.alpha() != 255)
        Text += QStringLiteral(" %1-opacity=\"%2\"").arg(Name, Number(C.alphaF()));
    return Text;
}

QString StrokeAttributes(const QPen& Pen)
{
    if (Pen.style() == Qt::NoPen)
        return QStringLiteral(" stroke=\"none\"");
    const char* Cap = Pen.capStyle() == Qt::RoundCap ? "round" : Pen.capStyle() == Qt::FlatCap ? "butt" : "square";
    const char* Join = Pen.joinStyle() == Qt::RoundJoin   ? "round"
                       : Pen.joinStyle() == Qt::MiterJoin ? "miter"
                                                          : "bevel";
    return ColourAttributes("stroke", Pen.color())
           + QStringLiteral(" stroke-width=\"%1\" stroke-linecap=\"%2\" stroke-linejoin=\"%3\"")
                 .arg(Number(Pen.widthF()), Cap, Join);
}

class SvgSink : public Sink {
public:
    void Polygon(const QPolygonF& Shape, const QBrush& Fill, const QPen& Edge) override
    {
        QString Points;
        for (const QPointF& P : Shape)
            Points += Number(P.x()) + "," + Number(P.y()) + " ";
        Body += QStringLiteral("  <polygon points=\"%1\"%2%3/>\n")
                    .arg(Points.trimmed(), FillAttributes(Fill), StrokeAttributes(Edge));
    }
    void Line(QPointF From, QPointF To, const QPen& Pen) override
    {
        Body += QStringLiteral("  <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" fill=\"none\"%5/>\n")
                    .arg(Number(From.x()), Number(From.y()), Number(To.x()), Number(To.y()), StrokeAttributes(Pen));
    }
    QByteArray Document() const
    {
        return (QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n")
                + (Definitions.isEmpty() ? QString() : "  <defs>\n" + Definitions + "  </defs>\n") + Body + "</svg>\n")
            .toUtf8();
    }

private:
    QString FillAttributes(const QBrush& Fill)
    {
        if (Fill.style() == Qt::NoBrush)
            return QStringLiteral(" fill=\"none\"");
        if (Fill.style() != Qt::LinearGradientPattern)
            return ColourAttributes("fill", Fill.color());
        const auto* G = static_cast<const QLinearGradient*>(Fill.gradient());
        const QString Id = QStringLiteral("g%1").arg(++Gradients);
        Definitions += QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" "
                                      "y1=\"%3\" x2=\"%4\" y2=\"%5\">\n")
                           .arg(Id, Number(G->start().x()), Number(G->start().y()), Number(G->finalStop().x()),
                                Number(G->finalStop().y()));
        for (const auto& [At, Colour] : G->stops())
            Definitions +=
                QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n").arg(Number(At), Colour.name());
        Definitions += QStringLiteral("    </linearGradient>\n");
        return QStringLiteral(" fill=\"url(#%1)\"").arg(Id);
    }

    QString Definitions, Body;
    int Gradients = 0;
};

QPolygonF Quad(QPointF A, QPointF B, QPointF C, QPointF D) { return QPolygonF({A, B, C, D}); }

// The book in 32 x 32 design units. The cover is a slanted quadrilateral; below its front and
// right edges show the page block and the back board. The small icon drops the finest lines and
// thickens the rest, which would otherwise dissolve at half the size; the large one rules the
// page block with several lines.
void PaintBook(Sink& Out, Style Look)
{
    const bool Small = Look == Style::Small;
    const QPointF A(10.5, 3), B(29.5, 9), C(21.5, 24), D(2.5, 18); // cover corners
    const QPointF Down(0, 5.5), Board(0, 1.4);
    const QPen Outline(QColor(40, 16, 16), Small ? 1.6 : 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    Out.Polygon(QPolygonF({D, C, B, B + Down, C + Down, D + Down}), QColor(150, 10, 10), Outline); // the back board
    Out.Polygon(Quad(D + Board, C + Board, C + Down - Board, D + Down - Board), QColor(255, 255, 255), Qt::NoPen);
    // The right side of the block, turned from the light.
    Out.Polygon(Quad(C + Board, B + Board, B + Down - Board, C + Down - Board), QColor(222, 222, 222), Qt::NoPen);
    if (!Small) {
        const QPen Rule(QColor(180, 180, 180), Look == Style::Large ? 0.35 : 0.8);
        const QList<double> Depths = Look == Style::Large ? QList<double>{0.25, 0.5, 0.75} : QList<double>{0.5};
        for (const double Depth : Depths) {
            const QPointF At = Board + (Down - Board * 2) * Depth;
            Out.Line(D + At + QPointF(0.6, 0), C + At, Rule);
            Out.Line(C + At, B + At - QPointF(0.4, 0), Rule);
        }
    }

    QLinearGradient Cover(A, C);
    Cover.setColorAt(0, QColor(240, 60, 48));
    Cover.setColorAt(0.6, QColor(196, 22, 22));
    Cover.setColorAt(1, QColor(120, 0, 0));
    Out.Polygon(Quad(A, B, C, D), Cover, Outline);
    // The spine's darker band, and the light catching the upper left edge.
    Out.Polygon(Quad(A, A + (B - A) * 0.16, D + (C - D) * 0.16, D), QColor(120, 0, 0, 170), Qt::NoPen);
    const QPen Gilt(QColor(255, 224, 64), Small ? 2.6 : 1.6, Qt::SolidLine, Qt::RoundCap);
    Out.Line(D + QPointF(1.0, -0.9), A + QPointF(0.4, 1.1), Gilt);
    Out.Line(A + QPointF(0.6, 1.0), A + (B - A) * 0.45 + QPointF(0, 1.0), Gilt);
}

QRgb NearestColour(QRgb C)
{
    QRgb Best = Palette[0];
    int BestD = 1 << 30;
    for (QRgb Entry : Palette) {
        const int Dr = qRed(C) - qRed(Entry), Dg = qGreen(C) - qGreen(Entry), Db = qBlue(C) - qBlue(Entry);
        const int D = 3 * Dr * Dr + 4 * Dg * Dg + 2 * Db * Db;
        if (D < BestD) {
            BestD = D;
            Best = Entry;
        }
    }
    return Best;
}

QImage ClassicIcon(int Size)
{
    QImage Sketch(32 * Detail, 32 * Detail, QImage::Format_ARGB32_Premultiplied);
    Sketch.fill(Qt::transparent);
    QPainter Painter(&Sketch);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Detail, Detail);
    PainterSink Out(Painter);
    PaintBook(Out, Size < 32 ? Style::Small : Style::Classic);
    Painter.end();
    const QImage Small = Sketch.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    QImage Icon(Size, Size, QImage::Format_ARGB32);
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            const QRgb C = Small.pixel(X, Y);
            Icon.setPixel(X, Y, qAlpha(C) < 128 ? qRgba(0, 0, 0, 0) : NearestColour(C));
        }
    return Icon;
}

QImage LargeIcon(int Size)
{
    QImage Icon(Size, Size, QImage::Format_ARGB32_Premultiplied);
    Icon.fill(Qt::transparent);
    QPainter Painter(&Icon);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.scale(Size / 32.0, Size / 32.0);
    PainterSink Out(Painter);
    PaintBook(Out, Style::Large);
    Painter.end();
    return Icon.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage DrawMainIcon(int Size) { return Size <= 32 ? ClassicIcon(Size) : LargeIcon(Size); }

bool WriteScalableIcon(const QString& Path)
{
    SvgSink Out;
    PaintBook(Out, Style::Large);
    const QByteArray Text = Out.Document();
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Text) == Text.size();
}

} // namespace artgen
