#pragma once

#include "queue/benchmarkjob.h"
#include "queue/jobqueue.h"
#include "queue/steadyrule.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A queue of jobs kept in a JSON file: {"crysisPath": ..., "crysisWarheadPath": ...,
// "untilSteady": true or a spread in percent, "maxRuns": N, "rounds": N,
// "jobs": [{key: value, ...}, ...]}. A
// job's keys are the settings keys of the option boxes; a value is the stored form (an index, a
// bool, a string) or a box's item text. A key left out keeps its value from the job before; a list
// value makes one job per combination.
struct QueueFile
{
    QString crysisPath;        // empty when the file gives none
    QString crysisWarheadPath; // empty when the file gives none
    // The queue's jobs run until steady by this rule ("untilSteady": false turns it off);
    // none when the file does not say.
    std::optional<SteadyRule> steady;
    // "rounds": the whole list of jobs runs this many times in turn (A B A B), so that drift
    // and heat fall on every job alike; jobs holds every round.
    int rounds = 1;
    QList<BenchmarkJob> jobs; // the expanded jobs, status Queued
    QStringList errors;       // one line per problem; when any, jobs is empty
    bool overLimit = false;   // refused because its jobs would pass the limit
};

// The most jobs a queue file may make unless the caller allows more: a file whose lists
// would make more is refused with its count before a single job is built.
constexpr quint64 DefaultMaxQueueJobs = 10000;

// The most rounds a queue file may ask for.
constexpr int MaxQueueRounds = 100;

// The jobs of one round run `rounds` times in turn.
QList<BenchmarkJob> inRounds(const QList<BenchmarkJob> &round, int rounds);

// The settings keys a job may give, in the settings store's order, plus "resolution" and the
// variant keys.
QStringList queueFileKeys();

// Reads a queue file's bytes. fileName only goes into the error messages; stored holds the
// window's stored settings (key -> value as the settings store keeps it), which the first
// job starts from, the defaults filling what it lacks. The jobs are counted before they are
// built: more than maxJobs refuses the file, naming the count and the lists that make it.
// rounds, when above 0, replaces the file's "rounds" (the runner's --rounds); the jobs of
// every round count against maxJobs.
QueueFile parseQueueFile(const QByteArray &json, const QString &fileName,
                         const QVariantMap &stored = {}, quint64 maxJobs = DefaultMaxQueueJobs,
                         int rounds = 0);

// The file's bytes for the jobs: every key of every job written out, box values as item
// texts, so that parseQueueFile gives the same jobs back. Empty paths are left out.
QByteArray writeQueueFile(const QList<BenchmarkJob> &jobs, const QString &crysisPath = {},
                          const QString &crysisWarheadPath = {},
                          const std::optional<SteadyRule> &steady = std::nullopt);

// The "Settings" cell text of a job, as the window describes it.
QString describeQueueJob(const BenchmarkJob &job);

// The jobs as the queue takes them, each with its description, for JobQueue::appendJobs():
// a whole file's jobs go into the queue in one step.
QList<QueuedJob> queuedJobsOf(const QList<BenchmarkJob> &jobs);
