#pragma once

#include "queue/benchmarkjob.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A queue of jobs kept in a JSON file: {"crysisPath": ..., "crysisWarheadPath": ...,
// "jobs": [{key: value, ...}, ...]}. A job's keys are the settings keys of the option boxes;
// a value is the stored form (an index, a bool, a string) or a box's item text. A key left
// out keeps its value from the job before; a list value makes one job per combination.
struct QueueFile
{
    QString crysisPath;        // empty when the file gives none
    QString crysisWarheadPath; // empty when the file gives none
    QList<BenchmarkJob> jobs;  // the expanded jobs, status Queued
    QStringList errors;        // one line per problem; when any, jobs is empty
};

// The settings keys a job may give, in the settings store's order, plus "resolution".
QStringList queueFileKeys();

// Reads a queue file's bytes. fileName only goes into the error messages; stored holds the
// window's stored settings (key -> value as the settings store keeps it), which the first
// job starts from, the defaults filling what it lacks.
QueueFile parseQueueFile(const QByteArray &json, const QString &fileName,
                         const QVariantMap &stored = {});

// The file's bytes for the jobs: every key of every job written out, box values as item
// texts, so that parseQueueFile gives the same jobs back. Empty paths are left out.
QByteArray writeQueueFile(const QList<BenchmarkJob> &jobs, const QString &crysisPath = {},
                          const QString &crysisWarheadPath = {});

// The "Settings" cell text of a job, as the window describes it.
QString describeQueueJob(const BenchmarkJob &job);
