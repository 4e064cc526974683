// A whole program run for the kill test: the window over a stand-in installation, its own
// timer ticking every 20 ms, a queue of jobs begun at once. It never ends by itself; the
// test kills it.
//   quillmark-results-runner INSTALLATION CONSOLE_LINES...  (one job per console block)
#include "fakedialogs.h"
#include "fakehost.h"
#include "mainwindow.h"
#include "standininstall.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;

    const StandInInstallation install = standInInstallation(arguments.at(1));
    FakeHost host;
    FakeDialogs dialogs;
    host.appDir = install.appDir;
    host.tickMs = 20;
    // Games outlive a tick that a busy machine delays: the run only counts a game it saw.
    qputenv("QUILLMARK_STANDIN_MIN_LIFETIME_MS", "200");
    {
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        store.setValue(QStringLiteral("crysisPath"), install.crysisDir);
        store.setValue(QStringLiteral("crysisWarheadPath"), install.warheadDir);
    }

    MainWindow window;
    for (const QString &consoleLines : arguments.mid(2)) {
        window.findChild<QTextEdit *>(QStringLiteral("customcvars"))->setPlainText(consoleLines);
        window.findChild<QPushButton *>(QStringLiteral("addToQueue"))->click();
    }
    window.findChild<QPushButton *>(QStringLiteral("launchBenchmark"))->click();
    return app.exec();
}
