#pragma once

#include "queue/jobqueue.h"
#include "results/steadiness.h"
#include "run/timeleft.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

class ComparisonStep;

// Where a run through the queue stands, and how long the rest will take: the jobs the run
// has ended for good, how long each finished attempt took, and each job's expected time from
// the results history, looked up once a run (the history of the run does not change).
class ProgressKeeper
{
public:
    explicit ProgressKeeper(const ComparisonStep &comparison);

    // A new run begins at startMs on the host's clock.
    void begin(qint64 startMs);
    // A job this run will not run again.
    void jobEnded(JobQueue::Id id);
    // A finished attempt: how long it took and the runs its game played.
    void attemptFinished(qint64 ms, int runs);

    bool hasEnded(JobQueue::Id id) const { return endedJobs.contains(id); }
    // How long the run has taken by nowMs.
    qint64 runMs(qint64 nowMs) const { return nowMs - startMs; }

    // The job running, if any: its id, how long its attempt has taken and the result lines
    // its game has written.
    struct Running
    {
        JobQueue::Id id = 0;
        qint64 elapsedMs = 0;
        int resultLines = 0;
    };
    QueueProgress queueProgress(const JobQueue &jobs, const SteadyRule &steady,
                                const Running &running, bool active) const;

private:
    std::optional<qint64> expectedMs(const QueuedJob &job) const;

    const ComparisonStep &comparison;
    qint64 startMs = 0;
    QSet<JobQueue::Id> endedJobs;
    QList<FinishedTime> finishedTimes;
    mutable QHash<JobQueue::Id, std::optional<qint64>> expectedTimes;
};
