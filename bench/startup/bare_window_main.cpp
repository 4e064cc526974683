// The start-up floor: a bare Qt program that shows an empty 814 x 712 main window.
#include "exitwhenshown.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setFixedSize(814, 712);
    new ExitWhenShown(&window);
    window.show();
    return app.exec();
}
