// The least a Qt program does to put a window on the screen: the yardstick
// for the program's start-up.

#include <QApplication>
#include <QWidget>

int main(int Argc, char** Argv)
{
    QApplication App(Argc, Argv);
    QWidget Window;
    Window.resize(266, 274);
    Window.show();
    return QApplication::exec();
}
