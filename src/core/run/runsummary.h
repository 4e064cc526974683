#pragma once

// What a run through the queue came to, for the word that it has ended.
#include <QList>
#include <QString>
#include <QtGlobal>

struct QueuedJob;

struct RunSummary
{
    int finished = 0;
    int failed = 0;
    int slower = 0; // finished, and slower than their earlier run
    qint64 durationMs = 0;
    bool aborted = false; // stopped by "Abort", or by a fault that stops the run
};

// The summary of the jobs the run ended (each once, as it stands now).
RunSummary summarizeRun(const QList<const QueuedJob *> &jobs, qint64 durationMs, bool aborted);

// "Quillmark: 38 finished, 2 failed, 3 slower than before"; the parts that are 0 are left
// out, but for the finished ones.
QString runSummaryTitle(const RunSummary &summary);

// "The queue took 1 h 12 min." or "Aborted after 12 min."
QString runSummaryBody(const RunSummary &summary);
