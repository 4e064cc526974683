// standin-install <folder> [stand-in binary]: lays out stand-in installations of both games
// below <folder>. The stand-in game is taken from beside this tool unless given.
#include "standininstall.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() < 2 || arguments.size() > 3) {
        err << "usage: standin-install <folder> [stand-in binary]\n";
        return 2;
    }
    const QString folder = QDir(arguments.at(1)).absolutePath();
    const QString binary = arguments.size() == 3
                               ? arguments.at(2)
                               : app.applicationDirPath() + QStringLiteral("/quillmark-standin");
    QString error;
    if (!layOutStandInInstallation(folder, binary, &error)) {
        err << error << '\n';
        return 1;
    }
    const StandInInstallation at = standInInstallation(folder);
    QTextStream out(stdout);
    out << "Crysis:  " << at.crysisDir << '\n'
        << "Warhead: " << at.warheadDir << '\n'
        << "Timedemos beside the program: " << at.appDir << '\n';
    return 0;
}
