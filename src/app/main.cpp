#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The program's identity for its data folder (the results history).
    QCoreApplication::setOrganizationName(QStringLiteral("varnok"));
    QCoreApplication::setApplicationName(QStringLiteral("quillmark"));
    int result = 0;
    {
        MainWindow window;
        window.show();
        result = app.exec();
    }
    return result;
}
