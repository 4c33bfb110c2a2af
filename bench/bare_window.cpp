// The least a Qt program does to put a window on the screen: the yardstick
// for the program's start-up. Two variants tell apart what any window that
// shows text pays before it can be shown:
//   --fonts  the bare window after the toolkit's font set-up (reading the
//            system's font configuration and listing its fonts), no text;
//   --list   a list of three rows instead of the bare window: the rows and
//            the font of the program's contents dialog in the benchmark
//            (Russian titles, Liberation Sans at 11 pixels), so that both
//            lay out and shape the same text.

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QListWidget>
#include <QWidget>

#include <cstring>

int main(int Argc, char** Argv)
{
    const bool List = Argc > 1 && std::strcmp(Argv[1], "--list") == 0;
    const bool Fonts = Argc > 1 && std::strcmp(Argv[1], "--fonts") == 0;
    QApplication App(Argc, Argv);
    if (Fonts && QFontDatabase::families().isEmpty())
        return 1;
    QWidget Bare;
    QListWidget Rows;
    QWidget& Window = List ? static_cast<QWidget&>(Rows) : Bare;
    if (List) {
        QFont Font(QStringLiteral("Liberation Sans"));
        Font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        Font.setPixelSize(11);
        Font.setStyleStrategy(QFont::PreferAntialias);
        Rows.setFont(Font);
        Rows.addItems({QStringLiteral("Тема 1"), QStringLiteral("Тема 2"), QStringLiteral("Тема 3")});
    }
    Window.resize(266, 274);
    Window.show();
    return QApplication::exec();
}
