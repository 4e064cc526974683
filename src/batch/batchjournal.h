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

BatchJournalStart startBatchJournal(const QString &queuePath, const QByteArray &queueBytes,
                                    bool resume);
