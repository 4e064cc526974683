// The window's side of the run: its three run slots hand each event to the controller,
// and the controller shows the run through the window.
#include "mainwindow.h"

#include "coretexts.h"
#include "desktopprogress.h"
#include "dialogs.h"
#include "notice.h"
#include "queueresults.h"
#include "run/runcontroller.h"
#include "run/runlock.h"
#include "run/runoptions.h"
#include "runprogressview.h"
#include "ui_mainwindow.h"
#include "windowrundisplay.h"

#include <QSettings>
#include <QTimer>

void MainWindow::startBenchmarkButtonClicked()
{
    QString busy;
    if (!runLock->take(&busy)) {
        Dialogs::current().showMessage(this, busy);
        return;
    }
    // Options changed in the run options dialog apply from the next run on.
    const RunOptions options = readRunOptions(*settings);
    runController->setOptions(options);
    runDisplay->setNotifyWhenDone(options.notifyWhenDone);
    queueResults->runBegan(options);
    runController->begin();
    if (runController->state() == RunState::Idle)
        runLock->release(); // the run was refused
}

void MainWindow::cancelButtonClicked()
{
    runController->abort();
}

void MainWindow::crysisCheckTimerUpdate()
{
    runController->tick();
    if (runController->state() == RunState::Idle)
        runLock->release();
}

void WindowRunDisplay::showProgress(const RunProgress &progress)
{
    window.ui->benchmark->setTitle(shownRunTitle(progress));
}

void WindowRunDisplay::showButtons(bool beginEnabled, bool abortEnabled)
{
    window.ui->cancelBenchmark->setEnabled(abortEnabled);
    window.ui->launchBenchmark->setEnabled(beginEnabled);
}

void WindowRunDisplay::showMessage(const QString &text, const QString &informative)
{
    Dialogs::current().showMessage(&window, text, informative);
}

void WindowRunDisplay::showStep()
{
    window.repaint();
}

void WindowRunDisplay::historyUnwritable(const QString &error)
{
    window.queueResults->historyUnwritable(error);
}

void WindowRunDisplay::historyMended(const QString &notice)
{
    // From the event loop, as the other messages of a run's step.
    QTimer::singleShot(0, &window, [this, notice] {
        Dialogs::current().showMessage(
            &window, QCoreApplication::translate("Quillmark", "The results history was put "
                                                              "right:\n%1")
                         .arg(notice));
    });
}

void WindowRunDisplay::showMachineNotes(const QStringList &findings)
{
    QMessageBox *box = showNotice(
        &window, QStringLiteral("machineNotice"), QMessageBox::Information,
        QCoreApplication::translate("Quillmark", "Before this run, the machine was checked for "
                                                 "what makes results unsteady:\n\n") +
            findings.join(QStringLiteral("\n")) +
            QCoreApplication::translate("Quillmark", "\n\nThe benchmark goes on; each job's "
                                                     "history record keeps these findings."));
    box->addButton(QMessageBox::Ok);
}

void WindowRunDisplay::journalUnwritable(const QString &error)
{
    if (journalReported)
        return;
    journalReported = true;
    // From the event loop: a modal message inside the controller's step would let ticks
    // start the next job meanwhile.
    QTimer::singleShot(0, &window, [this, error] {
        Dialogs::current().showMessage(
            &window, QCoreApplication::translate(
                         "Quillmark", "The run journal cannot be written:\n%1\n\nThe benchmark "
                                      "goes on, but if Quillmark ends early its queue cannot be "
                                      "restored.")
                         .arg(error));
    });
}

void WindowRunDisplay::showQueueProgress(const QueueProgress &progress)
{
    window.runProgress->show(progress);
    const double done = progress.total > 0 ? double(progress.done) / progress.total : 0;
    window.desktopProgress->showProgress(done, progress.active);
}

void WindowRunDisplay::runEnded(const RunSummary &summary)
{
    window.runProgress->showEnd(summary);
    if (notifyWhenDone)
        window.desktopProgress->notify(runSummaryTitle(summary), runSummaryBody(summary));
}

bool WindowRunDisplay::checkGameDir(Game game)
{
    return window.checkGameDir(game);
}

GameRoots WindowRunDisplay::gameRoots()
{
    return window.gameFolders;
}
