#include "forms/internal/TitleBar.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace TitleBar {
namespace {

// Asks the compositor, on a connection of our own, whether it offers to
// decorate windows itself (xdg-decoration, which Qt asks for where offered).
bool CompositorDecorates()
{
    wl_display* Display = wl_display_connect(nullptr);
    if (!Display)
        return true;
    bool Offered = false;
    static const wl_registry_listener Listener = {
        [](void* Data, wl_registry*, uint32_t, const char* Interface, uint32_t) {
            if (std::strcmp(Interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(Data) = true;
        },
        [](void*, wl_registry*, uint32_t) {},
    };
    wl_registry* Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &Listener, &Offered);
    wl_display_roundtrip(Display);
    wl_registry_destroy(Registry);
    wl_display_disconnect(Display);
    return Offered;
}

} // namespace

bool Needed()
{
    static const bool Answer = [] {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return false;
        // Told to draw no decoration, Qt's Wayland layer leaves the window bare.
        if (std::getenv("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
            return false;
        return !CompositorDecorates();
    }();
    return Answer;
}

QRect CloseButton(int Width)
{
    constexpr int Size = 22;
    const int Margin = (Height - Size) / 2;
    return QRect(Width - Margin - Size - 2, Margin, Size, Size);
}

void Paint(QPainter& Painter, int Width, const QString& Caption, bool CloseHovered, bool ClosePressed)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient Ground(0, 0, 0, Height);
    Ground.setColorAt(0, QColor(0xF6, 0xF5, 0xF4));
    Ground.setColorAt(1, QColor(0xE3, 0xE1, 0xDE));
    Painter.fillRect(QRect(0, 0, Width, Height), Ground);
    Painter.fillRect(QRect(0, Height - 1, Width, 1), QColor(0xBF, 0xBC, 0xB8));

    const QRect Close = CloseButton(Width);
    QFont Font(QStringLiteral("Liberation Sans"));
    Font.setPixelSize(13);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(QColor(0x2E, 0x34, 0x36));
    const int Room = Width - 2 * (Width - Close.left()) - 8;
    const QRect Text((Width - Room) / 2, 0, Room, Height - 1);
    Painter.drawText(Text, Qt::AlignCenter, QFontMetrics(Font).elidedText(Caption, Qt::ElideRight, Room));

    if (CloseHovered || ClosePressed) {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(ClosePressed ? QColor(0xC0, 0xBB, 0xB7) : QColor(0xD6, 0xD1, 0xCD));
        Painter.drawEllipse(Close);
    }
    QPen Cross(QColor(0x2E, 0x34, 0x36), 1.6);
    Cross.setCapStyle(Qt::RoundCap);
    Painter.setPen(Cross);
    const QPointF Centre = QRectF(Close).center();
    constexpr qreal Arm = 4;
    Painter.drawLine(Centre + QPointF(-Arm, -Arm), Centre + QPointF(Arm, Arm));
    Painter.drawLine(Centre + QPointF(-Arm, Arm), Centre + QPointF(Arm, -Arm));
    Painter.restore();
}

} // namespace TitleBar
