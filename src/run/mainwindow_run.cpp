// The run controller: "Begin Benchmark", "Abort" and the once-a-second tick that works
// through the queue, plus the window's hooks into preparation, launch and results.
#include "ui/mainwindow.h"

#include "platform/platform.h"
#include "queue/queuerows.h"
#include "results/queueresults.h"
#include "run/configwriter.h"
#include "run/gameinterface.h"
#include "run/gamelauncher.h"
#include "run/resultlog.h"
#include "ui_mainwindow.h"

#include <QStandardItemModel>

namespace {
const int LaunchTickLimit = 20;
const QString LaunchingTitle = QStringLiteral("Benchmark: Launching Crysis");
} // namespace

void MainWindow::startBenchmarkButtonClicked()
{
    if (findGameProcess() != 0) {
        setBenchmarkTitle(QStringLiteral("Benchmark: Aborted!"));
        Platform::current().showMessage(
            this, QStringLiteral("Crysis is already running. Please close it first!"));
        return;
    }
    ui->launchBenchmark->setEnabled(false);
    // Ticks that arrive in the directory dialogs of the first job must neither enable
    // "Begin Benchmark" again nor act on the idle state while the run is being started.
    benchmarkState = NextJob;
    startNextJob();
}

void MainWindow::cancelButtonClicked()
{
    benchmarkState = Aborting;
}

void MainWindow::crysisCheckTimerUpdate()
{
    const std::uint32_t pid = findGameProcess();
    switch (benchmarkState) {
    case Idle:
        setBenchmarkTitle(QStringLiteral("Benchmark: Idle"));
        setIdleButtons();
        break;
    case Launching:
        // The launched program is given its wait first: until it has ended or the wait
        // has passed, a launcher handing over to the real game is not taken for it.
        if (!launcher->waitOver()) {
            setBenchmarkTitle(LaunchingTitle);
            setRunButtons();
            break;
        }
        ++launchTicks;
        setBenchmarkTitle(LaunchingTitle + QString(launchTicks, QLatin1Char('.')));
        setRunButtons();
        repaint();
        if (pid != 0)
            benchmarkState = Running;
        else if (launchTicks >= LaunchTickLimit)
            benchmarkState = LaunchLost;
        break;
    case Running:
        setBenchmarkTitle(QStringLiteral("Benchmark: Running..."));
        if (pid != 0) {
            repaint();
            setRunButtons();
        } else {
            finishRunningJob();
            benchmarkState = NextJob;
            startNextJob();
            repaint();
            setRunButtons();
        }
        break;
    case NextJob:
        break;
    case Finished:
        setBenchmarkTitle(QStringLiteral("Benchmark: Finished"));
        benchmarkState = Idle;
        repaint();
        break;
    case Aborting:
        setBenchmarkTitle(QStringLiteral("Benchmark: Aborting..."));
        if (pid != 0)
            endGameProcess(pid);
        finishRunningJob();
        benchmarkState = Idle;
        repaint();
        break;
    case LaunchLost:
        finishRunningJob();
        benchmarkState = NextJob;
        startNextJob();
        repaint();
        setRunButtons();
        break;
    default:
        break;
    }
}

void MainWindow::startNextJob()
{
    QStandardItemModel *model = queueModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        const BenchmarkJob *job = jobForRow(row);
        if (!job)
            continue;
        // The directory is checked before the row is prepared, so a directory chosen in
        // the check is already the one this row's files and launch use.
        if (!checkGameDir(job->game)) {
            benchmarkState = Aborting;
            return;
        }
        // "Abort" pressed in the check's dialogs: nothing more is started.
        if (benchmarkState != NextJob)
            return;
        // The check may have run dialogs, during which rows can change.
        if (row >= model->rowCount())
            break;
        job = jobForRow(row);
        if (!job)
            continue;
        QString reason;
        const bool prepared = prepareGameFiles(row, &reason);
        if (job->status != StatusQueued)
            continue;
        if (!prepared) {
            failRow(row, reason);
            continue;
        }

        setRowStatus(model, row, StatusRunning);
        repaint();
        const QStringList arguments = {gameiface::launchArguments(job->dxLevel).first()};
        const QString directory = gameiface::launchDirectory(job->gameDir, job->binDir);
        if (launchGame(directory, job->executable, arguments))
            return;
        benchmarkState = NextJob; // nothing was launched; the search goes on
        failRow(row, launcher->errorString());
    }
    benchmarkState = Finished;
}

void MainWindow::finishRunningJob()
{
    const int row = firstRowWithStatus(queueModel(), StatusRunning);
    if (row < 0)
        return;
    if (benchmarkState == Running) {
        // The results decide the one mark the row gets: "Finished", or "Failed" with the
        // reason, never the one and then the other.
        if (readResultLog(row)) {
            setRowStatus(queueModel(), row, StatusFinished);
            queueResults->jobEnded(row);
        } else {
            const BenchmarkJob *job = jobForRow(row);
            failRow(row, QStringLiteral("No result in %1")
                             .arg(gameiface::resultLogPath(job->gameDir, job->level)));
        }
    } else if (benchmarkState == Aborting) {
        failRow(row, QStringLiteral("Aborted"));
    } else if (benchmarkState == LaunchLost) {
        failRow(
            row,
            QStringLiteral("The game process was not seen within %1 seconds").arg(LaunchTickLimit));
    }
}

void MainWindow::failRow(int row, const QString &reason)
{
    setRowStatus(queueModel(), row, StatusFailed, reason);
    queueResults->jobEnded(row);
}

bool MainWindow::prepareGameFiles(int row, QString *reason)
{
    BenchmarkJob *job = jobForRow(row);
    const PrepareResult result = ::prepareGameFiles(*job, crysisPath, crysisWarheadPath,
                                                    Platform::current().applicationDir());
    *reason = result.reason;
    return result.ok;
}

bool MainWindow::readResultLog(int row)
{
    const BenchmarkJob *job = jobForRow(row);
    const RunResults results =
        readResultLogFile(gameiface::resultLogPath(job->gameDir, job->level));
    queueModel()->item(row, FpsColumn)->setText(joinedOrDash(results.averageFps));
    queueModel()->item(row, RuntimeColumn)->setText(joinedOrDash(results.playTimes));
    return !results.averageFps.isEmpty();
}

bool MainWindow::launchGame(const QString &directory, const QString &executable,
                            const QStringList &arguments)
{
    launchTicks = 0;
    benchmarkState = Launching;
    const QStringList gameArguments =
        arguments + QStringList{QStringLiteral("-DEVMODE"), QStringLiteral("+exec quillmark")};
    if (!launcher->start(directory, executable, gameArguments,
                         Platform::current().launchWaitMs())) {
        return false;
    }
    setBenchmarkTitle(LaunchingTitle);
    return true;
}

std::uint32_t MainWindow::findGameProcess()
{
    return Platform::current().findGameProcess();
}

void MainWindow::endGameProcess(std::uint32_t processId)
{
    Platform::current().endGameProcess(processId);
}

void MainWindow::setBenchmarkTitle(const QString &title)
{
    ui->benchmark->setTitle(title);
}

void MainWindow::setRunButtons()
{
    ui->cancelBenchmark->setEnabled(true);
    ui->launchBenchmark->setEnabled(false);
}

void MainWindow::setIdleButtons()
{
    ui->cancelBenchmark->setEnabled(false);
    ui->launchBenchmark->setEnabled(true);
}
