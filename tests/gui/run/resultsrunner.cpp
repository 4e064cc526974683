// A whole program run for the kill test: the window over a stand-in installation, its own
// timer ticking every 20 ms, a queue of jobs begun at once. It never ends by itself; the
// test kills it.
//   quillmark-results-runner INSTALLATION CONSOLE_LINES...  (one job per console block)
//   quillmark-results-runner INSTALLATION --restore
// The second form answers the notice of a run that ended early with "Restore", prints the
// notice and the restored rows (status, results, Status tooltip) and begins.
#include "fakedialogs.h"
#include "fakehost.h"
#include "mainwindow.h"
#include "standininstall.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

void printRows(const QAbstractItemModel *rows)
{
    for (int row = 0; row < rows->rowCount(); ++row) {
        QStringList cells;
        for (int column = 1; column < rows->columnCount(); ++column)
            cells << rows->index(row, column).data().toString();
        cells << rows->index(row, 3).data(Qt::ToolTipRole).toString();
        std::printf("row %d: %s\n", row + 1, qPrintable(cells.join(QStringLiteral(" | "))));
    }
    std::fflush(stdout);
}

// Restore, once the notice is up; then Begin.
void restoreAndBegin(QWidget *window)
{
    auto *notice = window->findChild<QMessageBox *>(QStringLiteral("journalNotice"));
    if (!notice || !notice->isVisible()) {
        QTimer::singleShot(20, window, [window] { restoreAndBegin(window); });
        return;
    }
    std::printf("notice: %s\n", qPrintable(notice->text()));
    for (QAbstractButton *button : notice->buttons()) {
        if (button->text() == QStringLiteral("Restore"))
            button->click();
    }
    printRows(window->findChild<QTableView *>(QStringLiteral("queueView"))->model());
    window->findChild<QPushButton *>(QStringLiteral("launchBenchmark"))->click();
}

} // namespace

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
    if (arguments.at(2) == QStringLiteral("--restore")) {
        restoreAndBegin(&window);
        return app.exec();
    }
    for (const QString &consoleLines : arguments.mid(2)) {
        window.findChild<QTextEdit *>(QStringLiteral("customcvars"))->setPlainText(consoleLines);
        window.findChild<QPushButton *>(QStringLiteral("addToQueue"))->click();
    }
    window.findChild<QPushButton *>(QStringLiteral("launchBenchmark"))->click();
    return app.exec();
}
