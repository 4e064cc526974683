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

// The median of the times, none for none.
std::optional<qint64> medianMs(QList<qint64> times);

// "3 of 40 jobs · about 1 h 12 min left (finishes about 02:40)", or "· estimating..." without
// an estimate; `now` gives the finishing time's clock.
QString queueProgressText(int done, int total, std::optional<qint64> leftMs, const QDateTime &now);

// "less than a minute", "12 min", "1 h 12 min".
QString durationText(qint64 ms);
