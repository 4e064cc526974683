#pragma once

#include "os/processprobe.h"
#include "queue/jobqueue.h"
#include "run/comparisonstep.h"
#include "run/gamelauncher.h"
#include "run/jobending.h"
#include "run/journalkeeper.h"
#include "run/machinecheck.h"
#include "run/progresskeeper.h"
#include "run/runjournal.h"
#include "run/runoptions.h"
#include "run/timeleft.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class FrameTimesStep;
class GameWatch;
class ResultsHistory;
class RunOwner;
struct WatchVerdict;

enum class RunState
{
    Idle,      // no run in progress
    Launching, // the game was started; waiting for its process to show up
    Running,   // the game process has been seen; waiting for it to end
    NextJob,   // the ended job has been marked and the next one is being started
    Finished,  // the queue holds no further "Queued" job
    Aborting,  // the run is to be stopped at the next tick
    Ending,    // the watch ended the game; the next job starts once it has gone
};

// Works through the job list one job at a time: prepares the game's files, starts the
// game, watches its process once a tick and, when it has gone, marks the job and reads its
// results. While the game runs, a watch ends it when it crashed, hangs, writes no result or
// stays after its last run; a failed job runs again up to the options' retries. One entry
// point per event: begin() ("Begin Benchmark"), abort() ("Abort") and tick() (the poll
// timer). It is the only place that changes a job's status during a run.
class RunController : public QObject
{
    Q_OBJECT
public:
    static constexpr int LaunchTickLimit = 20;

    // jobs is the queue; history, when given, receives a record of every attempt at a job
    // that ends.
    RunController(RunOwner &owner, JobQueue &jobs, ResultsHistory *history,
                  QObject *parent = nullptr);
    ~RunController() override;

    // The options of the jobs launched from now on: the watch and its retries, and the
    // launch environment, which goes to the launcher and, by its wrapper and environment
    // names, into the history records.
    void setOptions(const RunOptions &runOptions);

    // Compares finished jobs with the records of this history (another machine's, an older
    // copy) instead of the results history's own, from the next begin() on.
    void compareWith(HistoryTable otherHistory);

    // Keeps the run's journal there, from begin() until the run ends (finished or
    // aborted), rewritten after every change of a job. None is kept by default.
    void setJournal(const JournalTarget &target) { journal.setTarget(target); }
    // Returns once the journal handed to its writer is on the disk.
    void waitForJournal();

    void begin();
    void abort();
    void tick();

    RunState state() const { return runState; }

    // How far the run through the queue is: the jobs it has ended of those it holds, the
    // current job's run, and the time the rest is expected to take.
    QueueProgress queueProgress() const;

private:
    void tickLaunching(std::uint32_t pid);
    void tickRunning(std::uint32_t pid);
    void tickEnding(std::uint32_t pid);
    void tickAborting(std::uint32_t pid);

    void startNextJob();
    int nextJobToStart();
    void goOnToNextJob();
    enum class Start
    {
        Launched,
        NotStarted,
        Stop,
    };
    Start startJob(int index);
    bool launch(int index);
    void failStart(int index, EndReason reason, const QString &text);

    // The one end of a job, whichever way it ended: marks the current job (none when it was
    // removed), writes its history record, ends its frame-time step, queues it to run again
    // when the end allows and retries are left, then goes on as the reason asks: stops after
    // an abort, waits for a game the watch ended to go, starts the next job, or lets a
    // search for the job to start go on.
    void endJob(const JobEnding &end);
    JobEnding endOfGame(const WatchVerdict *verdict) const;
    void markEnd(int index, const JobEnding &end);
    void recordEnd(int index, const JobEnding &end);
    void showRunButtons();
    void showQueueProgress();
    void endRun(bool aborted);
    void finishMachineCheck();

    RunOwner &owner;
    JobQueue &jobs;
    ResultsHistory *history;
    GameLauncher launcher;
    RunState runState = RunState::Idle;
    int launchTicks = 0;
    int seenTickLimit = LaunchTickLimit; // launch ticks the current game has to appear
    int endingTicks = 0;
    QDateTime attemptStart;      // when the current job's attempt began
    qint64 attemptStartMs = 0;   // the same on the host's clock
    bool runActive = false;      // from begin() until the run has ended
    JobQueue::Id currentJob = 0; // the job being run; 0 when none (or once it is removed)
    JobQueue::Id retryJob = 0;   // a failed job to run again before any other
    JobQueue::Id retryOf = 0;    // the job the last end queued again: its next launch is a retry
    RunOptions options;
    std::unique_ptr<GameWatch> watch;    // of the current job's game, from its launch on
    proc::GameOwner gameOwner;           // the current job's launch: which game is its own
    bool handOffAwaited = false;         // the game seen is Warhead's 64-bit launcher
    ComparisonStep comparison;           // of each finished job with its earlier run
    ProgressKeeper progress{comparison}; // of the run through the queue, and its time left
    MachineCheck machineCheck;           // of the machine as the run began
    std::unique_ptr<FrameTimesStep> frameTimes;
    JournalKeeper journal; // of the run, from begin() until it ends
};
