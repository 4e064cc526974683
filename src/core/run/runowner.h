#pragma once

#include "queue/benchmarkjob.h"
#include "run/runsummary.h"
#include "run/timeleft.h"

#include <QString>
#include <QStringList>

// Where a run stands, as its owner shows it.
enum class RunPhase
{
    Idle,      // no run in progress
    Refused,   // "Begin Benchmark" found a game running already
    Launching, // a game was started and is awaited; launchTicks counts the ticks so far
    Running,   // the game runs
    Aborting,  // the run is being stopped
    Finished,  // the queue has been worked through
};

struct RunProgress
{
    RunPhase phase = RunPhase::Idle;
    int launchTicks = 0; // while Launching: a dot per tick the game has been awaited

    bool operator==(const RunProgress &other) const
    {
        return phase == other.phase && launchTicks == other.launchTicks;
    }
};

// The window's run display: "Benchmark: Idle", "Benchmark: Launching Crysis..",
// "Benchmark: Running...", "Benchmark: Aborting...", "Benchmark: Aborted!",
// "Benchmark: Finished".
QString runTitle(const RunProgress &progress);

// The same step on its own, as a progress line names it: "Idle", "Launching Crysis..",
// "Running...", "Aborting...", "Aborted!", "Finished".
QString runStepText(const RunProgress &progress);

// The root directories of the two games as the owner keeps them.
using GameRoots = GameFolderPaths;

// What a RunController needs from the program that drives it: where to show the run's
// progress, and the answers only its owner can give. The window is one owner; a program
// without a display can be another.
class RunOwner
{
public:
    virtual ~RunOwner() = default;

    // Where the run stands (runTitle(), runStepText()).
    virtual void showProgress(const RunProgress &progress) = 0;
    // Whether "Begin Benchmark" and "Abort" can be pressed.
    virtual void showButtons(bool beginEnabled, bool abortEnabled) = 0;
    // A message the user has to read, such as why a run cannot begin, with what it is about
    // in more detail (informative, may be empty). May return only once the user has read
    // it; ticks and "Abort" may arrive meanwhile.
    virtual void showMessage(const QString &text, const QString &informative = {}) = 0;
    // How far the run through the queue is, once a tick while it runs and once more (not
    // active) when it has ended.
    virtual void showQueueProgress(const QueueProgress &progress) { Q_UNUSED(progress) }
    // The run through the queue has ended: worked through, aborted, or stopped by a fault.
    virtual void runEnded(const RunSummary &summary) { Q_UNUSED(summary) }
    // A step of the run has changed what is shown; the owner may bring it on screen now.
    virtual void showStep() = 0;
    // The results history could not be written; the run goes on.
    virtual void historyUnwritable(const QString &error) = 0;
    // The results history had to be put right before a record could be appended (text
    // that reads as no record was taken out, a copy kept); the run goes on.
    virtual void historyMended(const QString &notice) = 0;
    // The run journal could not be written; the run goes on, but could not be taken up
    // again after a crash.
    virtual void journalUnwritable(const QString &error) { Q_UNUSED(error) }
    // What the check of the machine as the run began found (never empty), once per run; the
    // run goes on.
    virtual void showMachineNotes(const QStringList &findings) { Q_UNUSED(findings) }

    // Makes sure the root directory of the game (0 Crysis, 1 and 2 Crysis Warhead) is a
    // valid installation, asking the user when it is not; false when none was obtained.
    // While it asks, ticks and "Abort" may arrive and the queue may change.
    virtual bool checkGameDir(Game game) = 0;
    // The root directories as they stand now.
    virtual GameRoots gameRoots() = 0;
};
