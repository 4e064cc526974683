// The program's own start, as its main() does it, ending once the window has been shown.
#include "exitwhenshown.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MainWindow window;
    new ExitWhenShown(&window);
    window.show();
    return app.exec();
}
