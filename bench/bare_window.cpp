// The least a Qt program does to put a window on the screen: the yardstick
// for the program's start-up. With --list the window is a list of three
// rows instead, so that the cost of the first text (the font database) can
// be told apart from the program's own work.

#include <QApplication>
#include <QListWidget>
#include <QWidget>

#include <cstring>

int main(int Argc, char** Argv)
{
    const bool List = Argc > 1 && std::strcmp(Argv[1], "--list") == 0;
    QApplication App(Argc, Argv);
    QWidget Bare;
    QListWidget Rows;
    QWidget& Window = List ? static_cast<QWidget&>(Rows) : Bare;
    if (List)
        Rows.addItems({QStringLiteral("Topic 1"), QStringLiteral("Topic 2"), QStringLiteral("Topic 3")});
    Window.resize(266, 274);
    Window.show();
    return QApplication::exec();
}
