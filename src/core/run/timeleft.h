#pragma once

// How long the rest of a queue will take. A job's expected time is the median time of the
// same settings on this machine in the results history; else the mean time per run of the
// jobs this run has finished, times the job's runs; else it is not known yet.
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A job still to run, or the one running.
struct PendingJob
{
    std::optional<qint64> historyMs; // the median of its settings' earlier times
    int runs = 1;                    // the runs its game plays
    qint64 elapsedMs = -1;           // how long it has run; -1: not started
};

// A job this run has finished, and how long it took.
struct FinishedTime
{
    qint64 ms = 0;
    int runs = 1;
};

// The time the pending jobs will still take; none while a job's time cannot be told.
std::optional<qint64> timeLeftMs(const QList<PendingJob> &pending,
                                 const QList<FinishedTime> &finished);

// Where a run through the queue stands.
struct QueueProgress
{
    bool active = false;          // a run is in progress
    int done = 0;                 // the run's jobs that have ended, finished or failed
    int total = 0;                // those and the jobs still to run, the running one included
    int run = 0;                  // the run the current job's game is at, from 1; 0 while none runs
    int runs = 0;                 // the runs that game plays
    std::optional<qint64> leftMs; // none while estimating

    bool operator==(const QueueProgress &other) const
    {
        return active == other.active && done == other.done && total == other.total &&
               run == other.run && runs == other.runs && leftMs == other.leftMs;
    }
    bool operator!=(const QueueProgress &other) const { return !(*this == other); }
};

// The median of the times, none for none.
std::optional<qint64> medianMs(QList<qint64> times);

// "3 of 40 jobs · about 1 h 12 min left (finishes about 02:40)", or "· estimating..." without
// an estimate; `now` gives the finishing time's clock.
QString queueProgressText(int done, int total, std::optional<qint64> leftMs, const QDateTime &now);

// queueProgressText() with the current job's run between: "3 of 40 jobs · run 2 of 3 · about
// 1 h 12 min left (finishes about 02:40)".
QString queueProgressLine(const QueueProgress &progress, const QDateTime &now);

// Its parts: "3 of 40 jobs" (with " · run 2 of 3" for a progress with a running job),
// "about 1 h 12 min left" ("less than a minute left", "estimating..."), "finishes about 02:40".
QString queueJobsText(int done, int total);
QString queueJobsText(const QueueProgress &progress);
QString timeLeftText(std::optional<qint64> leftMs);
QString finishTimeText(qint64 leftMs, const QDateTime &now);

// "less than a minute", "12 min", "1 h 12 min".
QString durationText(qint64 ms);
