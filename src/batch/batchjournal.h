#pragma once

#include "run/runjournal.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The runner's journal of a queue file, before the run: with --resume the rows to continue
// from, without it a journal found is kept under another name and the run starts fresh.
struct BatchJournalStart
{
    bool ok = true;         // false: nothing can be run (exit 2); message says why
    QString message;        // for the user (stderr), when there is anything to say
    QList<JournalRow> rows; // with --resume: the queue as the journal left it
    JournalTarget target;   // where this run keeps its journal
};

// queueJobs are the jobs the queue file gives now, their variants looked up: with --resume the
// journal's rows must be those jobs, each to start the same way, or nothing is resumed.
BatchJournalStart startBatchJournal(const QString &queuePath, const QByteArray &queueBytes,
                                    const QList<BenchmarkJob> &queueJobs, bool resume);

// Why the journal's rows are not the queue file's jobs as it gives them now ("job 3 starts
// with ... in the journal and with ... from the queue file"); empty when they are. The journal
// is only trusted as far as the queue file agrees: a resume runs what it prints.
QString journalDisagreement(const QList<JournalRow> &rows, const QList<BenchmarkJob> &queueJobs);
