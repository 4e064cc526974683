#include "run/progresskeeper.h"

#include "run/comparisonstep.h"

#include <algorithm>

ProgressKeeper::ProgressKeeper(const ComparisonStep &step) : comparison(step) {}

void ProgressKeeper::begin(qint64 runStartMs)
{
    startMs = runStartMs;
    endedJobs.clear();
    finishedTimes.clear();
    expectedTimes.clear();
}

void ProgressKeeper::jobEnded(JobQueue::Id id)
{
    endedJobs.insert(id);
}

void ProgressKeeper::attemptFinished(qint64 ms, int runs)
{
    finishedTimes << FinishedTime{ms, runs};
}

QueueProgress ProgressKeeper::queueProgress(const JobQueue &jobs, const SteadyRule &steady,
                                            const Running &running, bool active) const
{
    QueueProgress progress;
    progress.active = active;
    QList<PendingJob> pending;
    for (const QueuedJob &job : jobs.all()) {
        const bool isRunning = job.id == running.id && job.job.status == StatusRunning;
        // A job queued again by hand after it ended is to run, not done.
        if (job.job.status != StatusQueued && !isRunning) {
            if (endedJobs.contains(job.id))
                ++progress.done;
            continue;
        }
        PendingJob next;
        next.runs = gameRunCount(steady, job.job.demoLoops);
        next.historyMs = expectedMs(job);
        if (isRunning) {
            next.elapsedMs = running.elapsedMs;
            progress.runs = next.runs;
            progress.run = std::min(next.runs, running.resultLines + 1);
        }
        pending << next;
    }
    progress.total = progress.done + int(pending.size());
    progress.leftMs = timeLeftMs(pending, finishedTimes);
    return progress;
}

std::optional<qint64> ProgressKeeper::expectedMs(const QueuedJob &job) const
{
    const auto known = expectedTimes.constFind(job.id);
    if (known != expectedTimes.constEnd())
        return *known;
    const std::optional<qint64> expected = comparison.expectedMs(job);
    expectedTimes.insert(job.id, expected);
    return expected;
}
