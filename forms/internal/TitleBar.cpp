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
#include <dlfcn.h>

namespace TitleBar {
namespace {

// The calls of libwayland-client that the question takes. The library is
// opened only on Wayland, where Qt's Wayland layer has it loaded already:
// linked to the program, it would be loaded at every start on X11 too, with
// the library it needs, for about 2 % of the start.
struct TWaylandClient {
    wl_display* (*Connect)(const char*);
    int (*Roundtrip)(wl_display*);
    void (*Disconnect)(wl_display*);
    wl_proxy* (*MarshalFlags)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...);
    uint32_t (*Version)(wl_proxy*);
    int (*AddListener)(wl_proxy*, void (**)(void), void*);
    void (*Destroy)(wl_proxy*);
    const wl_interface* Registry;
};

template <typename T> bool Take(void* Library, const char* Name, T& Function)
{
    Function = reinterpret_cast<T>(dlsym(Library, Name));
    return Function != nullptr;
}

bool OpenWaylandClient(TWaylandClient& Client)
{
    void* const Library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!Library)
        return false;
    Client.Registry = static_cast<const wl_interface*>(dlsym(Library, "wl_registry_interface"));
    return Client.Registry && Take(Library, "wl_display_connect", Client.Connect)
           && Take(Library, "wl_display_roundtrip", Client.Roundtrip)
           && Take(Library, "wl_display_disconnect", Client.Disconnect)
           && Take(Library, "wl_proxy_marshal_flags", Client.MarshalFlags)
           && Take(Library, "wl_proxy_get_version", Client.Version)
           && Take(Library, "wl_proxy_add_listener", Client.AddListener)
           && Take(Library, "wl_proxy_destroy", Client.Destroy);
}

// Asks the compositor, on a connection of our own, whether it offers to
// decorate windows itself (xdg-decoration, which Qt asks for where offered).
// What wl_display_get_registry, wl_registry_add_listener and
// wl_registry_destroy of wayland-client-protocol.h do, through the calls
// opened.
bool CompositorDecorates()
{
    TWaylandClient Client{};
    if (!OpenWaylandClient(Client))
        return true;
    wl_display* Display = Client.Connect(nullptr);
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
    auto* const DisplayProxy = reinterpret_cast<wl_proxy*>(Display);
    wl_proxy* Registry = Client.MarshalFlags(DisplayProxy, WL_DISPLAY_GET_REGISTRY, Client.Registry,
                                             Client.Version(DisplayProxy), 0, nullptr);
    if (Registry) {
        Client.AddListener(Registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&Listener)),
                           &Offered);
        Client.Roundtrip(Display);
        Client.Destroy(Registry);
    }
    Client.Disconnect(Display);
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
