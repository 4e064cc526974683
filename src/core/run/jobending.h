#pragma once

// How a job ended, as one value: whether it counts as finished or failed, why, and the text
// the row's Status tooltip and the history show for it. Every way out of a job is one of
// these, handed to RunController::endJob().
#include "run/resultlog.h"

#include <QString>

#include <optional>

enum class EndReason
{
    Ran,              // the game quit by itself
    NoResult,         // the game quit without a result line in its log
    Crashed,          // the watch found a crash reporter of the game and ended both
    NotResponding,    // the watch ended a game that used no CPU time for too long
    Silent,           // the watch ended a game that wrote no result for too long
    Lingered,         // the watch ended a game that stayed after its last run
    NotSeen,          // no game process showed up after the launch
    Aborted,          // "Abort" was pressed
    WrapperMissing,   // the "launch through" program is not there; nothing was started
    FilesNotPrepared, // the game's files could not be prepared; nothing was started
    NotStarted,       // the game could not be started
};

enum class JobOutcome
{
    Finished,
    Failed,
};

struct JobEnding
{
    JobOutcome outcome = JobOutcome::Failed;
    EndReason reason = EndReason::Ran;
    QString text; // the reason of a failure, the note of a finish (may be empty)
    // What the job's log held, when its game ran and the log was read; the row's "Avg. FPS"
    // and "Runtime" cells show it.
    std::optional<RunResults> results;
};

// Whether a failure for this reason is worth another attempt: the game was started and
// something went wrong while it ran. An abort, and a job that could not even be started
// (nothing would differ the next time), are not.
bool mayRetry(EndReason reason);

