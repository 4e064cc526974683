// The run of a job from start to end: begin() takes the first queued job, each tick()
// moves the state machine one step, and every transition is written once below.
#include "run/runcontroller.h"

#include "game/gameinterface.h"
#include "os/host.h"
#include "queue/queuerows.h"
#include "results/resultshistory.h"
#include "run/configwriter.h"
#include "run/resultlog.h"
#include "run/runowner.h"

#include <QStandardItemModel>

namespace {
const QString LaunchingTitle = QStringLiteral("Benchmark: Launching Crysis");
} // namespace

RunController::RunController(RunOwner &runOwner, QStandardItemModel *jobList,
                             ResultsHistory *resultsHistory, QObject *parent)
    : QObject(parent), owner(runOwner), jobs(jobList), history(resultsHistory), launcher(this)
{}

void RunController::setOptions(const RunOptions &options)
{
    launcher.setOptions(options);
    if (history)
        history->setLaunchEnvironment(options.launchThrough, environmentNames(options.environment));
}

void RunController::begin()
{
    if (Host::current().findGameProcess() != 0) {
        owner.showTitle(QStringLiteral("Benchmark: Aborted!"));
        owner.showMessage(QStringLiteral("Crysis is already running. Please close it first!"));
        return;
    }
    owner.showButtons(false, false);
    // Ticks that arrive in the directory dialogs of the first job must neither enable
    // "Begin Benchmark" again nor act on the idle state while the run is being started.
    runState = RunState::NextJob;
    startNextJob();
}

void RunController::abort()
{
    runState = RunState::Aborting;
}

void RunController::tick()
{
    const std::uint32_t pid = Host::current().findGameProcess();
    switch (runState) {
    case RunState::Idle:
        owner.showTitle(QStringLiteral("Benchmark: Idle"));
        owner.showButtons(true, false);
        break;
    case RunState::Launching:
        // The launched program is given its wait first: until it has ended or the wait
        // has passed, a launcher handing over to the real game is not taken for it.
        if (!launcher.waitOver()) {
            owner.showTitle(LaunchingTitle);
            showRunButtons();
            break;
        }
        ++launchTicks;
        owner.showTitle(LaunchingTitle + QString(launchTicks, QLatin1Char('.')));
        showRunButtons();
        owner.showStep();
        if (pid != 0)
            runState = RunState::Running;
        else if (launchTicks >= LaunchTickLimit)
            runState = RunState::LaunchLost;
        break;
    case RunState::Running:
        owner.showTitle(QStringLiteral("Benchmark: Running..."));
        if (pid != 0) {
            owner.showStep();
            showRunButtons();
        } else {
            endCurrentJobAndGoOn();
        }
        break;
    case RunState::NextJob:
        // A tick inside a dialog opened while the next job is being started.
        break;
    case RunState::Finished:
        owner.showTitle(QStringLiteral("Benchmark: Finished"));
        runState = RunState::Idle;
        owner.showStep();
        break;
    case RunState::Aborting:
        owner.showTitle(QStringLiteral("Benchmark: Aborting..."));
        if (pid != 0)
            Host::current().endGameProcess(pid);
        endCurrentJob();
        runState = RunState::Idle;
        owner.showStep();
        break;
    case RunState::LaunchLost:
        endCurrentJobAndGoOn();
        break;
    }
}

// Looks for the first "Queued" row and launches its game. Every row above it has its game
// directory checked and its files prepared. Leaves the state at Launching, Finished or
// Aborting.
void RunController::startNextJob()
{
    for (int row = 0; row < jobs->rowCount(); ++row) {
        const BenchmarkJob *job = jobForRow(jobs, row);
        if (!job)
            continue;
        // The directory is checked before the row is prepared, so a directory chosen in
        // the check is already the one this row's files and launch use.
        if (!owner.checkGameDir(job->game)) {
            runState = RunState::Aborting;
            return;
        }
        // "Abort" pressed in the check's dialogs: nothing more is started.
        if (runState != RunState::NextJob)
            return;
        // The check may have run dialogs, during which rows can change.
        if (row >= jobs->rowCount())
            break;
        BenchmarkJob *checked = jobForRow(jobs, row);
        if (!checked)
            continue;
        // A "launch through" program that is not there fails the job before its files are
        // prepared.
        const QString wrapperProblem = launcher.wrapperProblem();
        if (!wrapperProblem.isEmpty()) {
            if (checked->status == StatusQueued)
                markFailed(row, wrapperProblem);
            continue;
        }
        const GameRoots roots = owner.gameRoots();
        const PrepareResult prepared = prepareGameFiles(*checked, roots.crysis, roots.warhead,
                                                        Host::current().applicationDir());
        if (checked->status != StatusQueued)
            continue;
        if (!prepared.ok) {
            markFailed(row, prepared.reason);
            continue;
        }
        if (launch(row))
            return;
        runState = RunState::NextJob; // nothing was launched; the search goes on
        currentJob = QPersistentModelIndex();
        markFailed(row, launcher.errorString());
    }
    runState = RunState::Finished;
}

// Marks the row "Running" and starts its game; false when the game could not be started.
bool RunController::launch(int row)
{
    const BenchmarkJob *job = jobForRow(jobs, row);
    setRowStatus(jobs, row, StatusRunning);
    currentJob = QPersistentModelIndex(jobs->index(row, SettingsColumn));
    owner.showStep();

    launchTicks = 0;
    runState = RunState::Launching;
    if (!launcher.start(gameiface::launchDirectory(job->gameDir, job->binDir), job->executable,
                        gameiface::launchArguments(job->dxLevel), Host::current().launchWaitMs())) {
        return false;
    }
    owner.showTitle(LaunchingTitle);
    return true;
}

// The game has gone (or was never seen): the job gets its mark and the next one starts.
void RunController::endCurrentJobAndGoOn()
{
    endCurrentJob();
    runState = RunState::NextJob;
    startNextJob();
    owner.showStep();
    showRunButtons();
}

// Gives the current job its one mark, by the state the run is in: "Finished" or "Failed"
// after its game ran, "Failed" when aborted or never seen. A job whose row was removed
// meanwhile gets none.
void RunController::endCurrentJob()
{
    const int row = currentJob.isValid() ? currentJob.row() : -1;
    currentJob = QPersistentModelIndex();
    if (row < 0)
        return;
    switch (runState) {
    case RunState::Running:
        markFinished(row);
        break;
    case RunState::Aborting:
        markFailed(row, QStringLiteral("Aborted"));
        break;
    case RunState::LaunchLost:
        markFailed(
            row,
            QStringLiteral("The game process was not seen within %1 seconds").arg(LaunchTickLimit));
        break;
    default:
        break;
    }
}

// Shows the results of the job's log; the row is "Finished" when the log holds a result
// line, else "Failed" with the reason.
void RunController::markFinished(int row)
{
    const BenchmarkJob *job = jobForRow(jobs, row);
    const QString logPath = gameiface::resultLogPath(job->gameDir, job->level);
    const RunResults results = readResultLogFile(logPath);
    jobs->item(row, FpsColumn)->setText(joinedOrDash(results.averageFps));
    jobs->item(row, RuntimeColumn)->setText(joinedOrDash(results.playTimes));
    if (results.averageFps.isEmpty()) {
        markFailed(row, QStringLiteral("No result in %1").arg(logPath));
        return;
    }
    setRowStatus(jobs, row, StatusFinished);
    recordEnd(row);
}

void RunController::markFailed(int row, const QString &reason)
{
    setRowStatus(jobs, row, StatusFailed, reason);
    recordEnd(row);
}

void RunController::recordEnd(int row)
{
    QString error;
    if (history && !history->jobEnded(jobs, row, &error))
        owner.historyUnwritable(error);
}

void RunController::showRunButtons()
{
    owner.showButtons(false, true);
}
