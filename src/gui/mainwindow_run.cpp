// The window's side of the run: its three run slots hand each event to the controller,
// and the controller shows the run through the window.
#include "mainwindow.h"

#include "dialogs.h"
#include "queueresults.h"
#include "run/runcontroller.h"
#include "run/runoptions.h"
#include "ui_mainwindow.h"
#include "windowrundisplay.h"

#include <QSettings>

void MainWindow::startBenchmarkButtonClicked()
{
    runController->setOptions(readRunOptions(*settings));
    runController->begin();
}

void MainWindow::cancelButtonClicked()
{
    runController->abort();
}

void MainWindow::crysisCheckTimerUpdate()
{
    runController->tick();
}

void WindowRunDisplay::showTitle(const QString &title)
{
    window.ui->benchmark->setTitle(title);
}

void WindowRunDisplay::showButtons(bool beginEnabled, bool abortEnabled)
{
    window.ui->cancelBenchmark->setEnabled(abortEnabled);
    window.ui->launchBenchmark->setEnabled(beginEnabled);
}

void WindowRunDisplay::showMessage(const QString &text)
{
    Dialogs::current().showMessage(&window, text);
}

void WindowRunDisplay::showStep()
{
    window.repaint();
}

void WindowRunDisplay::historyUnwritable(const QString &error)
{
    window.queueResults->historyUnwritable(error);
}

bool WindowRunDisplay::checkGameDir(Game game)
{
    return window.checkGameDir(game);
}

GameRoots WindowRunDisplay::gameRoots()
{
    return {window.crysisPath, window.crysisWarheadPath};
}
