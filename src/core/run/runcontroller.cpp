// The run of a job from start to end: begin() starts the first queued job and each tick()
// moves the state machine one step. A state says only where the run is; why a job ended is
// a JobEnding value, and every end, whatever made it, goes through endJob(), which marks the
// job and decides how the run goes on.
#include "run/runcontroller.h"

#include "game/gameinterface.h"
#include "os/host.h"
#include "os/killpoint.h"
#include "results/historyrecord.h"
#include "results/resultshistory.h"
#include "results/resultverdict.h"
#include "results/runstats.h"
#include "results/steadiness.h"
#include "run/frametimesstep.h"
#include "run/gamefiles.h"
#include "run/gamewatch.h"
#include "run/journalwriter.h"
#include "run/resultlog.h"
#include "run/runowner.h"
#include "run/softwarestack.h"

#include <QDir>
#include <QUuid>
#include <algorithm>
#include <utility>

QString runStepText(const RunProgress &progress)
{
    switch (progress.phase) {
    case RunPhase::Idle:
        return QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Idle"));
    case RunPhase::Refused:
        return QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Aborted!"));
    case RunPhase::Launching:
        return QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Launching Crysis")) +
               QString(progress.launchTicks, QLatin1Char('.'));
    case RunPhase::Running:
        return QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Running..."));
    case RunPhase::Aborting:
        return QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Aborting..."));
    case RunPhase::Finished:
        return QStringLiteral(QT_TRANSLATE_NOOP("Quillmark", "Finished"));
    }
    return {};
}

QString runTitle(const RunProgress &progress)
{
    return QStringLiteral("Benchmark: ") + runStepText(progress);
}

RunController::RunController(RunOwner &runOwner, JobQueue &jobList, ResultsHistory *resultsHistory,
                             QObject *parent)
    : QObject(parent), owner(runOwner), jobs(jobList), history(resultsHistory), launcher(this),
      frameTimes(std::make_unique<FrameTimesStep>()), journal(jobList, runOwner)
{}

RunController::~RunController() = default;

void RunController::setOptions(const RunOptions &runOptions)
{
    options = runOptions;
    launcher.setOptions(runOptions);
    comparison.setThreshold(runOptions.comparisonThreshold);
    comparison.setSteadyThreshold(runOptions.steady.normalized().thresholdPercent);
    frameTimes->setEnabled(runOptions.recordFrameTimes && FrameTimesRecordedHere);
    frameTimes->setLeaveOutWarmUp(runOptions.leaveOutWarmUp);
    if (history) {
        history->setLaunchEnvironment(runOptions.launchThrough,
                                      environmentNames(runOptions.environment));
        history->setFrameTimesLimit(qint64(runOptions.frameTimesKeepGb * 1e9));
    }
}

void RunController::compareWith(HistoryTable otherHistory)
{
    comparison.setOtherHistory(std::move(otherHistory));
}

void RunController::begin()
{
    // Only a game of this user is in the way: another user's on a shared machine is not
    // this run's to watch, and cannot be taken for its own.
    if (const std::uint32_t pid = Host::current().findOwnUsersGame()) {
        owner.showProgress({RunPhase::Refused});
        // Named, so that a game left behind by a Quillmark that was killed can be found.
        owner.showMessage(QStringLiteral("Crysis is already running. Please close it first!"),
                          QStringLiteral("The game: ") + Host::current().describeProcess(pid));
        return;
    }
    owner.showButtons(false, false);
    retryJob = 0;
    retryOf = 0;
    runActive = true;
    progress.begin(Host::current().clockMs());
    comparison.begin(history ? history->path() : QString());
    if (history)
        history->setMachineNotes({});
    machineCheck.start();
    journal.start();
    // The run's first journal is on the disk before any job ends: the endings logged beside
    // it name its rows.
    journal.flush();
    journal.waitUntilWritten();
    startNextJob();
    if (runActive)
        showQueueProgress();
    journal.flush();
}

void RunController::abort()
{
    runState = RunState::Aborting;
}

void RunController::tick()
{
    journal.reportFailure();
    finishMachineCheck();
    // While a job has a launch, only its own game counts: the watch, and "Abort" ending it,
    // never act on another game of the machine.
    const bool ownGame = runState == RunState::Launching || runState == RunState::Running ||
                         runState == RunState::Ending || runState == RunState::Aborting;
    const std::uint32_t pid =
        ownGame ? Host::current().findLaunchedGame(gameOwner) : Host::current().findGameProcess();
    switch (runState) {
    case RunState::Idle:
        owner.showProgress({RunPhase::Idle});
        owner.showButtons(true, false);
        break;
    case RunState::Launching:
        tickLaunching(pid);
        break;
    case RunState::Running:
        tickRunning(pid);
        break;
    case RunState::Ending:
        tickEnding(pid);
        break;
    case RunState::NextJob:
        // A tick inside a dialog opened while the next job is being started.
        break;
    case RunState::Finished:
        owner.showProgress({RunPhase::Finished});
        runState = RunState::Idle;
        journal.remove();
        endRun(false);
        owner.showStep();
        break;
    case RunState::Aborting:
        tickAborting(pid);
        break;
    }
    if (runActive)
        showQueueProgress();
    journal.flush();
}

// Counts the launch ticks once the launched program has had its wait: until it has ended or
// the wait has passed, a launcher handing over to the real game is not taken for it. The tick
// after the last launch tick without a game ends the job as not seen.
void RunController::tickLaunching(std::uint32_t pid)
{
    if (!launcher.waitOver()) {
        owner.showProgress({RunPhase::Launching});
        showRunButtons();
        return;
    }
    if (launchTicks >= seenTickLimit) {
        endJob(
            {JobOutcome::Failed, EndReason::NotSeen,
             QStringLiteral("The game process was not seen within %1 seconds").arg(seenTickLimit),
             std::nullopt});
        return;
    }
    ++launchTicks;
    owner.showProgress({RunPhase::Launching, launchTicks});
    showRunButtons();
    owner.showStep();
    if (pid != 0) {
        runState = RunState::Running;
        const QueuedJob *job = jobs.find(currentJob);
        handOffAwaited =
            job && factsOf(job->job.game).handedOver && Host::current().runsCrysisExe(pid);
    }
}

// The game has gone: the job ends by its log. The game is there: crashed, hung, silent or
// lingering, the watch ends it and the job ends now; the next job (or the retry) starts
// once the game has gone.
void RunController::tickRunning(std::uint32_t pid)
{
    owner.showProgress({RunPhase::Running});
    if (pid == 0 && std::exchange(handOffAwaited, false)) {
        // Warhead's 64-bit launcher quit: the game it started is awaited as the launch's own.
        runState = RunState::Launching;
        return;
    }
    if (pid == 0) {
        if (watch)
            watch->gameGone();
        endJob(endOfGame(nullptr));
        return;
    }
    const WatchVerdict verdict = watch ? watch->observe(pid) : WatchVerdict();
    if (verdict.action != WatchVerdict::KeepWatching) {
        watch->endGame(pid, verdict.reason == EndReason::Crashed);
        endJob(endOfGame(&verdict));
    }
    owner.showStep();
    showRunButtons();
}

// A process that was just ended can stay in the table for a moment; the next launch must
// not take it for its own game.
void RunController::tickEnding(std::uint32_t pid)
{
    if (pid != 0 && ++endingTicks < LaunchTickLimit) {
        // The game found at this tick, not the one the watch saw last: a launch that
        // started a second copy is ended copy by copy.
        watch->endGame(pid, false);
        return;
    }
    goOnToNextJob();
}

void RunController::tickAborting(std::uint32_t pid)
{
    owner.showProgress({RunPhase::Aborting});
    if (pid != 0)
        Host::current().endGameProcess(pid, gameOwner);
    endJob({JobOutcome::Failed, EndReason::Aborted, QStringLiteral("Aborted"), std::nullopt});
    owner.showStep();
}

// Launches a job that failed and is to run again, else the first "Queued" job. Only the job
// that is to start is checked and prepared; jobs that are not "Queued" are passed over. Leaves the
// state at Launching, Finished or Aborting; while it runs the state is NextJob, so ticks that
// arrive in the directory dialogs neither enable "Begin Benchmark" again nor act on the state the
// run was in.
void RunController::startNextJob()
{
    runState = RunState::NextJob;
    for (;;) {
        const int index = nextJobToStart();
        if (index < 0)
            break;
        // A job that does not start has left "Queued" (failed, or changed in a dialog), so
        // the search moves on.
        if (startJob(index) != Start::NotStarted)
            return;
    }
    runState = RunState::Finished;
}

// The job to run again when it is still "Queued", else the first "Queued" job; -1 when
// there is none.
int RunController::nextJobToStart()
{
    const int retry = jobs.indexOf(std::exchange(retryJob, 0));
    if (retry >= 0 && jobs.at(retry).job.status == StatusQueued)
        return retry;
    return jobs.firstWithStatus(StatusQueued);
}

// Starts the next job and shows the step, from a tick.
void RunController::goOnToNextJob()
{
    startNextJob();
    owner.showStep();
    showRunButtons();
}

// Checks the game directory of the job, prepares its files and launches its game.
RunController::Start RunController::startJob(int index)
{
    attemptStart = Host::current().now();
    attemptStartMs = Host::current().clockMs();
    const JobQueue::Id id = jobs.at(index).id;
    const Game game = jobs.at(index).job.game;
    // The directory is checked before the job is prepared, so a directory chosen in the
    // check is already the one this job's files and launch use.
    if (!owner.checkGameDir(game)) {
        runState = RunState::Aborting;
        return Start::Stop;
    }
    // "Abort" pressed in the check's dialogs: nothing more is started.
    if (runState != RunState::NextJob)
        return Start::Stop;
    // The check may have run dialogs, during which jobs can move, change or go: the job
    // starts only when it is still there and "Queued".
    index = jobs.indexOf(id);
    if (index < 0 || jobs.at(index).job.status != StatusQueued)
        return Start::NotStarted;
    // A "launch through" program that is not there fails the job before its files are
    // prepared.
    const QString wrapperProblem = launcher.wrapperProblem();
    if (!wrapperProblem.isEmpty()) {
        failStart(index, EndReason::WrapperMissing, wrapperProblem);
        return Start::NotStarted;
    }
    // A variant that names a way of starting which was never found for the installation
    // would start the game the usual way under the variant's name.
    if (const LaunchVariant &variant = jobs.at(index).job.variant;
        !variant.startsWith.isEmpty() && !variant.profile) {
        failStart(index, EndReason::NotStarted,
                  QStringLiteral("The way of starting \"%1\" is not known for this job: queue it "
                                 "again with \"Queue variants...\" or load its queue file again")
                      .arg(variant.startsWith));
        return Start::NotStarted;
    }
    // A wrapper Steam would leave out, or one whose quote is never closed.
    if (const QString problem =
            variantProblem(options.launchFor(jobs.at(index).job.game), jobs.at(index).job.variant);
        !problem.isEmpty()) {
        failStart(index, EndReason::NotStarted, problem);
        return Start::NotStarted;
    }
    const GameRoots roots = owner.gameRoots();
    BenchmarkJob prepared = jobs.at(index).job;
    // A job that runs until steady has the game play up to the most runs it may take.
    const int ownRuns = prepared.demoLoops;
    prepared.demoLoops = gameRunCount(options.steady, ownRuns);
    const PrepareResult files = prepareGameFiles(prepared, roots, Host::current().applicationDir());
    prepared.demoLoops = ownRuns;
    // The launch fields preparation filled in are the job's from now on.
    jobs.change(index, [&prepared](QueuedJob &job) { job.job = prepared; });
    if (!files.ok) {
        failStart(index, EndReason::FilesNotPrepared, files.reason);
        return Start::NotStarted;
    }
    return launch(index) ? Start::Launched : Start::NotStarted;
}

// Marks the job "Running" and starts its game: the state becomes Launching once the game has
// started. A game that could not be started ends the job, and the search goes on.
bool RunController::launch(int index)
{
    const bool retried = jobs.at(index).id == retryOf;
    jobs.change(index, [retried](QueuedJob &job) {
        job.job.status = StatusRunning;
        resetJob(job, retried ? JobReset::Retried : JobReset::Started);
    });
    const BenchmarkJob job = jobs.at(index).job;
    currentJob = jobs.at(index).id;
    owner.showStep();

    // The watch counts from just before the start, so a crash reporter of this game is
    // newer than the launch and one left over from earlier is not.
    const QString resultLog = gameiface::resultLogPath(job.gameDir, job.level);
    const proc::StartClock launchClock = proc::startClockNow();
    // Only a game started from now on, by this user, from the job's game folder is the job's.
    gameOwner = {launchClock, QDir(job.gameDir).absolutePath().toStdString()};
    watch = std::make_unique<GameWatch>(options.watch, job.demoLoops, resultLog, gameOwner);
    watch->setSteadyRule(options.steady, options.leaveOutWarmUp);
    if (options.recordSensors)
        watch->setSensors(Host::current().sensorReader());
    handOffAwaited = false;
    // The game's own way of starting; through Steam it has its own time to appear.
    const LaunchProfile profile = variantProfile(options.launchFor(job.game), job.variant);
    launcher.setProfile(profile);
    seenTickLimit = profile.seenWithinSeconds > 0 ? profile.seenWithinSeconds : LaunchTickLimit;
    if (history) {
        history->setSoftwareStack(softwareStackOf(
            profile, job.game, QProcessEnvironment::systemEnvironment(), QDir::homePath()));
    }
    launcher.setExtraEnvironment(frameTimes->jobLaunched(resultLog));
    if (!launcher.start(gameiface::launchDirectory(job.gameDir, job.binDir), job.executable,
                        gameiface::launchArguments(job.dxLevel), Host::current().launchWaitMs())) {
        endJob({JobOutcome::Failed, EndReason::NotStarted, launcher.errorString(), std::nullopt});
        return false;
    }
    launchTicks = 0;
    runState = RunState::Launching;
    owner.showProgress({RunPhase::Launching});
    return true;
}

// A job that could not be started ends failed, without a retry (nothing would differ).
void RunController::failStart(int index, EndReason reason, const QString &text)
{
    currentJob = jobs.at(index).id;
    endJob({JobOutcome::Failed, reason, text, std::nullopt});
}

void RunController::endJob(const JobEnding &end)
{
    const int index = jobs.indexOf(std::exchange(currentJob, 0));
    if (index >= 0)
        markEnd(index, end);
    else
        frameTimes->jobEnded(nullptr); // the job was removed; it gets no mark
    // What follows, for every reason: a new reason is a compiler warning here until it is
    // decided.
    switch (end.reason) {
    case EndReason::Aborted:
        runState = RunState::Idle;
        journal.remove(); // the run ended as the user asked: nothing to restore
        endRun(true);
        break;
    case EndReason::Crashed:
    case EndReason::NotResponding:
    case EndReason::Silent:
    case EndReason::Lingered:
    case EndReason::Steady:
        // The watch ended the game; the next job waits until it has gone.
        runState = RunState::Ending;
        endingTicks = 0;
        break;
    case EndReason::Ran:
    case EndReason::NoResult:
    case EndReason::NotSeen:
        goOnToNextJob();
        break;
    case EndReason::WrapperMissing:
    case EndReason::FilesNotPrepared:
    case EndReason::NotStarted:
        break; // nothing was started: the search for the job to start goes on
    }
}

// The end of the current job's game: by the watch's verdict when the watch ended it, else
// (and for a finish by the watch) by the results in the job's log.
JobEnding RunController::endOfGame(const WatchVerdict *verdict) const
{
    JobEnding end;
    end.reason = verdict ? verdict->reason : EndReason::Ran;
    const QueuedJob *job = jobs.find(currentJob);
    if (!job)
        return end; // the job was removed
    const QString logPath = gameiface::resultLogPath(job->job.gameDir, job->job.level);
    end.results = readResultLogFile(logPath);
    if (verdict && verdict->action == WatchVerdict::EndAsFailed) {
        end.text = verdict->text;
    } else if (end.results->isEmpty()) {
        if (!verdict)
            end.reason = EndReason::NoResult;
        end.text = QStringLiteral("No result in %1").arg(QDir::toNativeSeparators(logPath));
    } else {
        end.outcome = JobOutcome::Finished;
        end.text = verdict ? verdict->text : QString();
        // A value that is no number is named here, where the log is read; the job keeps its
        // texts but has no figures.
        if (const QString problem = end.results->problem(); !problem.isEmpty()) {
            const QString note = problem + QStringLiteral(": the job has no mean");
            end.text = end.text.isEmpty() ? note : end.text + QStringLiteral("; ") + note;
        }
        // A job run until steady that the watch did not end as steady: its runs say whether
        // it got there at the last run.
        if (options.steady.untilSteady && end.reason != EndReason::Steady) {
            const QString note =
                steadyNote(options.steady, end.results->frameRates(), options.leaveOutWarmUp);
            end.text = end.text.isEmpty() ? note : note + QStringLiteral("; ") + end.text;
        }
    }
    return end;
}

// Marks the end of one attempt at the job: its results and, for a finished job, its frame
// figures, then its status and its history record; a failure that allows it is queued to
// run again while retries are left. Each attempt keeps its own ending.
void RunController::markEnd(int index, const JobEnding &end)
{
    const bool finished = end.outcome == JobOutcome::Finished;
    // Whatever ended the job, the recording stops.
    const FrameTimesEnd frames =
        frameTimes->jobEnded(finished && end.results ? &*end.results : nullptr);
    JobEnding attempt = end;
    attempt.startedAt = attemptStart;
    attempt.recordId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    jobs.change(index, [&](QueuedJob &job) {
        if (end.results)
            job.results = end.results;
        if (job.attempts.isEmpty())
            job.startedAt = attemptStart;
        job.endedAt = Host::current().now();
        job.attempts.append(attempt);
        job.job.status = finished ? StatusFinished : StatusFailed;
        if (finished) {
            job.frameTimes = frames.frameTimes;
            job.warmUpLeftOut = frames.warmUpLeftOut;
            job.runLoads = watch ? watch->runLoads() : QList<RunLoad>();
            job.runSensors = watch ? watch->runSensors() : QList<RunSensors>();
            job.sensorNotes = watch ? watch->missingSensors() : QStringList();
            job.sensorChannels = watch ? watch->sensorChannels() : QList<SensorChannel>();
            job.verdict = judgeResult(
                end.results ? end.results->frameRates() : QList<double>(), job.warmUpLeftOut,
                options.steady.normalized().thresholdPercent, job.runLoads, job.runSensors);
        }
    });
    killpoint::reached("job-ended");
    recordEnd(index, attempt);
    const qsizetype attempts = jobs.at(index).attempts.size();
    const bool retry =
        !finished && mayRetry(end.reason) && attempts <= options.watch.normalized().retries;
    if (retry) {
        jobs.change(index, [](QueuedJob &job) { job.job.status = StatusQueued; });
        retryJob = jobs.at(index).id;
    }
    retryOf = retry ? retryJob : 0;
    if (!retry)
        progress.jobEnded(jobs.at(index).id);
    if (finished) {
        // The runs its game played: up to the most for a job run until steady.
        const int runs = end.results && !end.results->isEmpty() ? end.results->count()
                                                                : jobs.at(index).job.demoLoops;
        progress.attemptFinished(Host::current().clockMs() - attemptStartMs, runs);
    }
}

// Writes the attempt's record into the results history and compares a finished job with its
// earlier run by that record.
void RunController::recordEnd(int index, const JobEnding &end)
{
    if (!history)
        return;
    // The runs' frames beside the history first: the record names them.
    QString error;
    const QStringList frameTimeFiles = end.outcome == JobOutcome::Finished
                                           ? history->keepFrameTimes(jobs.at(index), &error)
                                           : QStringList();
    if (!error.isEmpty())
        owner.historyUnwritable(error);
    error.clear();
    const QStringList record = history->recordOf(jobs.at(index), end, frameTimeFiles);
    // The ending on the disk beside the journal before its record goes into the history: a
    // crash at any point after leaves either both or what makes the other (endinglog.h).
    journal.logEnding(jobs.at(index), historyHeader(), record);
    killpoint::reached("ending-logged");
    if (!history->append(record, &error))
        owner.historyUnwritable(error);
    killpoint::reached("history-recorded");
    if (const QString notice = history->takeNotice(); !notice.isEmpty())
        owner.historyMended(notice);
    if (end.outcome != JobOutcome::Finished)
        return;
    const JobComparison compared = comparison.jobFinished(historyHeader(), record);
    const bool valid = compared.baseline.found && compared.comparison.valid;
    jobs.change(index, [&](QueuedJob &job) {
        job.comparison = valid ? compared.comparison : Comparison();
        job.comparisonText = valid ? comparisonTooltip(compared) : QString();
    });
}

void RunController::waitForJournal()
{
    journal.waitUntilWritten();
}

void RunController::showRunButtons()
{
    owner.showButtons(false, true);
}

// The check of the machine begun with the run: its findings, once they are in, go with every
// later record of the run and are shown once.
void RunController::finishMachineCheck()
{
    const std::optional<QStringList> findings = machineCheck.poll();
    if (!findings)
        return;
    if (history)
        history->setMachineNotes(*findings);
    if (!findings->isEmpty())
        owner.showMachineNotes(*findings);
}

QueueProgress RunController::queueProgress() const
{
    ProgressKeeper::Running running;
    running.id = currentJob;
    running.elapsedMs = Host::current().clockMs() - attemptStartMs;
    running.resultLines = watch ? watch->resultLines() : 0;
    return progress.queueProgress(jobs, options.steady, running, runActive);
}

void RunController::showQueueProgress()
{
    owner.showQueueProgress(queueProgress());
}

// The run has ended, whichever way: the last progress, and what the run came to.
void RunController::endRun(bool aborted)
{
    if (!std::exchange(runActive, false))
        return;
    QList<const QueuedJob *> ended;
    for (const QueuedJob &job : jobs.all()) {
        if (progress.hasEnded(job.id))
            ended << &job;
    }
    showQueueProgress();
    owner.runEnded(summarizeRun(ended, progress.runMs(Host::current().clockMs()), aborted));
}
