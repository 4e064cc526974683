// The start-up floor: a bare Qt program that shows an empty 814 x 712 main window. With
// "--label" the window shows one line of text, which is what loads the font database.
#include "exitwhenshown.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setFixedSize(814, 712);
    if (app.arguments().contains(QStringLiteral("--label")))
        window.setCentralWidget(new QLabel(QStringLiteral("Quillmark")));
    new ExitWhenShown(&window);
    window.show();
    return app.exec();
}
