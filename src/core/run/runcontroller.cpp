// The run of a job from start to end: begin() takes the first queued job, each tick()
// moves the state machine one step, and every transition is written once below.
#include "run/runcontroller.h"

#include "game/gameinterface.h"
#include "os/host.h"
#include "queue/queuerows.h"
#include "results/comparisonrow.h"
#include "results/historyrecord.h"
#include "results/resultshistory.h"
#include "run/configwriter.h"
#include "run/frametimesstep.h"
#include "run/gamewatch.h"
#include "run/resultlog.h"
#include "run/runowner.h"

#include <QStandardItemModel>

namespace {
const QString LaunchingTitle = QStringLiteral("Benchmark: Launching Crysis");
const QString AbortedReason = QStringLiteral("Aborted");
} // namespace

RunController::RunController(RunOwner &runOwner, QStandardItemModel *jobList,
                             ResultsHistory *resultsHistory, QObject *parent)
    : QObject(parent), owner(runOwner), jobs(jobList), history(resultsHistory), launcher(this),
      frameTimes(std::make_unique<FrameTimesStep>())
{}

RunController::~RunController() = default;

void RunController::setOptions(const RunOptions &runOptions)
{
    options = runOptions;
    launcher.setOptions(runOptions);
    comparison.setThreshold(runOptions.comparisonThreshold);
    frameTimes->setEnabled(runOptions.recordFrameTimes);
    if (history)
        history->setLaunchEnvironment(runOptions.launchThrough,
                                      environmentNames(runOptions.environment));
}

void RunController::compareWith(HistoryTable otherHistory)
{
    comparison.setOtherHistory(std::move(otherHistory));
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
    attempts.clear();
    retryJob = QPersistentModelIndex();
    comparison.begin(history ? history->path() : QString());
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
        else if (launchTicks >= seenTickLimit)
            runState = RunState::LaunchLost;
        break;
    case RunState::Running: {
        owner.showTitle(QStringLiteral("Benchmark: Running..."));
        if (pid == 0) {
            endCurrentJobAndGoOn();
            break;
        }
        // The game is there: crashed, hung, silent or lingering, the watch ends it and the
        // job gets its mark now; the next job (or the retry) starts once it has gone.
        const WatchVerdict verdict = watch ? watch->observe(pid) : WatchVerdict();
        if (verdict.action != WatchVerdict::KeepWatching) {
            watch->endGame(verdict.text == Watchdog::crashReason());
            endCurrentJob(&verdict);
            runState = RunState::Ending;
            endingTicks = 0;
        }
        owner.showStep();
        showRunButtons();
        break;
    }
    case RunState::Ending:
        // A process that was just ended can stay in the table for a moment; the next
        // launch must not take it for its own game.
        if (pid != 0 && ++endingTicks < LaunchTickLimit) {
            watch->endGame(false);
            break;
        }
        runState = RunState::NextJob;
        startNextJob();
        owner.showStep();
        showRunButtons();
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

// Launches a job that failed and is to run again, else looks for the first "Queued" row
// and launches its game. Leaves the state at Launching, Finished or Aborting.
void RunController::startNextJob()
{
    if (retryJob.isValid()) {
        const int row = retryJob.row();
        retryJob = QPersistentModelIndex();
        if (startJob(row) != Start::NotStarted)
            return;
    }
    for (int row = 0; row < jobs->rowCount(); ++row) {
        if (startJob(row) != Start::NotStarted)
            return;
    }
    runState = RunState::Finished;
}

// Checks the game directory of the row's job, prepares its files and, when the row is
// "Queued", launches its game.
RunController::Start RunController::startJob(int row)
{
    const BenchmarkJob *job = jobForRow(jobs, row);
    if (!job)
        return Start::NotStarted;
    // The directory is checked before the row is prepared, so a directory chosen in the
    // check is already the one this row's files and launch use.
    if (!owner.checkGameDir(job->game)) {
        runState = RunState::Aborting;
        return Start::Stop;
    }
    // "Abort" pressed in the check's dialogs: nothing more is started.
    if (runState != RunState::NextJob)
        return Start::Stop;
    // The check may have run dialogs, during which rows can change.
    if (row >= jobs->rowCount())
        return Start::NotStarted;
    BenchmarkJob *checked = jobForRow(jobs, row);
    if (!checked)
        return Start::NotStarted;
    // A "launch through" program that is not there fails the job before its files are
    // prepared.
    const QString wrapperProblem = launcher.wrapperProblem();
    if (!wrapperProblem.isEmpty()) {
        if (checked->status == StatusQueued)
            markFailed(row, wrapperProblem);
        return Start::NotStarted;
    }
    const GameRoots roots = owner.gameRoots();
    const PrepareResult prepared =
        prepareGameFiles(*checked, roots.crysis, roots.warhead, Host::current().applicationDir());
    if (checked->status != StatusQueued)
        return Start::NotStarted;
    if (!prepared.ok) {
        markFailed(row, prepared.reason);
        return Start::NotStarted;
    }
    if (launch(row))
        return Start::Launched;
    runState = RunState::NextJob; // nothing was launched; the search goes on
    currentJob = QPersistentModelIndex();
    markFailed(row, launcher.errorString());
    return Start::NotStarted;
}

// Marks the row "Running" and starts its game; false when the game could not be started.
bool RunController::launch(int row)
{
    const BenchmarkJob *job = jobForRow(jobs, row);
    setRowStatus(jobs, row, StatusRunning);
    clearRowComparison(jobs->item(row, FpsColumn)); // of an earlier run of the row
    currentJob = QPersistentModelIndex(jobs->index(row, SettingsColumn));
    owner.showStep();

    launchTicks = 0;
    // The game's own way of starting; through Steam it has its own time to appear.
    const LaunchProfile &profile = options.launchFor(job->game);
    launcher.setProfile(profile);
    seenTickLimit = profile.seenWithinSeconds > 0 ? profile.seenWithinSeconds : LaunchTickLimit;
    runState = RunState::Launching;
    // The watch counts from just before the start, so a crash reporter of this game is
    // newer than the launch and one left over from earlier is not.
    const QString resultLog = gameiface::resultLogPath(job->gameDir, job->level);
    watch = std::make_unique<GameWatch>(options.watch, job->demoLoops, resultLog,
                                        proc::startClockNow());
    launcher.setExtraEnvironment(frameTimes->jobLaunched(jobs->item(row, FpsColumn), resultLog));
    if (!launcher.start(gameiface::launchDirectory(job->gameDir, job->binDir), job->executable,
                        gameiface::launchArguments(job->dxLevel), Host::current().launchWaitMs())) {
        frameTimes->jobEnded(nullptr, {});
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
// after its game ran (or was ended by the watch, whose verdict decides), "Failed" when
// aborted or never seen. A job whose row was removed meanwhile gets none.
void RunController::endCurrentJob(const WatchVerdict *watchEnd)
{
    const int row = currentJob.isValid() ? currentJob.row() : -1;
    currentJob = QPersistentModelIndex();
    if (row < 0) {
        frameTimes->jobEnded(nullptr, {}); // the row was removed
        return;
    }
    switch (runState) {
    case RunState::Running: {
        const BenchmarkJob *job = jobForRow(jobs, row);
        const QString logPath = gameiface::resultLogPath(job->gameDir, job->level);
        const RunResults results = readResultLogFile(logPath);
        jobs->item(row, FpsColumn)->setText(joinedOrDash(results.averageFps));
        jobs->item(row, RuntimeColumn)->setText(joinedOrDash(results.playTimes));
        // The frame figures go on the row before its history record is written.
        const bool failed = (watchEnd && watchEnd->action == WatchVerdict::EndAsFailed) ||
                            results.averageFps.isEmpty();
        frameTimes->jobEnded(failed ? nullptr : jobs->item(row, FpsColumn), results.playTimes);
        if (watchEnd && watchEnd->action == WatchVerdict::EndAsFailed)
            endAttempt(row, true, watchEnd->text);
        else if (results.averageFps.isEmpty())
            endAttempt(row, true, QStringLiteral("No result in %1").arg(logPath));
        else
            endAttempt(row, false, watchEnd ? watchEnd->text : QString());
        break;
    }
    case RunState::Aborting:
        endAttempt(row, true, AbortedReason);
        break;
    case RunState::LaunchLost:
        endAttempt(
            row, true,
            QStringLiteral("The game process was not seen within %1 seconds").arg(seenTickLimit));
        break;
    default:
        break;
    }
    frameTimes->jobEnded(nullptr, {}); // whatever ended the job, the recording stops
}

// Marks the end of one attempt at the row's job: text is the reason of a failure or the
// note of a finish. Each attempt is recorded; a failed one (but "Aborted") is queued to run
// again while retries are left. Once a job has been retried, its Status tooltip lists every
// attempt.
void RunController::endAttempt(int row, bool failed, const QString &text, bool mayRetry)
{
    const bool retry = mayRetry && failed && text != AbortedReason &&
                       attempts.size() < options.watch.normalized().retries;
    QString tooltip = text;
    if (retry || !attempts.isEmpty()) {
        const QString outcome = failed           ? QStringLiteral("Failed: ") + text
                                : text.isEmpty() ? QStringLiteral("Finished")
                                                 : QStringLiteral("Finished: ") + text;
        attempts << QStringLiteral("Attempt %1: %2").arg(attempts.size() + 1).arg(outcome);
        tooltip = attempts.join(QLatin1Char('\n'));
    }
    setRowStatus(jobs, row, failed ? StatusFailed : StatusFinished, tooltip);
    recordEnd(row);
    if (retry) {
        setRowStatus(jobs, row, StatusQueued, tooltip);
        retryJob = QPersistentModelIndex(jobs->index(row, SettingsColumn));
    } else {
        attempts.clear();
    }
}

// A job that could not be started: failed, without a retry (nothing would differ).
void RunController::markFailed(int row, const QString &reason)
{
    endAttempt(row, true, reason, false);
}

// Writes the row's record into the results history and compares a finished job with its
// earlier run by that record.
void RunController::recordEnd(int row)
{
    if (!history)
        return;
    const QStringList record = history->recordOfRow(jobs, row);
    if (record.isEmpty())
        return;
    QString error;
    if (!history->append(record, &error))
        owner.historyUnwritable(error);
    if (jobForRow(jobs, row)->status == StatusFinished)
        comparison.jobFinished(jobs->item(row, FpsColumn), historyHeader(), record);
}

void RunController::showRunButtons()
{
    owner.showButtons(false, true);
}
