#pragma once

#include "run/runjournal.h"

#include <QList>
#include <QString>
#include <QStringList>

// The endings of jobs, logged beside the run journal before their records go into the results
// history. The journal is written whole on a thread of its own, some time after a job ends;
// a crash in between would leave a history that holds the job's record beside a journal that
// has the job still running, and the run taken up again would run it, and record it, twice.
// So each ending is first appended to this small log and pushed to the disk (the job's row as
// it ended and its record, with the record's id), then its record goes into the history. Once
// a journal that holds the ending is on the disk the log starts afresh. Taking a run up
// again settles the log first: every logged record the history lacks is added, every logged
// row the journal lacks replaces the journal's, and the log goes.
struct LoggedEnding
{
    JournalRow row;     // the job's row as it ended, its attempt carrying the record's id
    QStringList header; // the record's columns
    QStringList record; // its fields
    QString recordId;
};

// "<journal>.endings" beside the journal.
QString endingLogPath(const QString &journalPath);

// One ending as a line of the log.
QByteArray endingLine(const JournalRow &row, const QStringList &header, const QStringList &record);

// Adds a line to the log, or (fresh) makes it the log's only line; on the disk before it returns
// true.
bool logEnding(const QString &path, const QByteArray &line, bool fresh, QString *error);

// The log's endings, oldest first; a line cut off by a crash is no ending.
QList<LoggedEnding> readEndingLog(const QString &path);

// Settles the log of the journal at journalPath against the results history at historyPath,
// as said above, then removes it. Nothing happens without a log.
void settleEndingLog(const QString &journalPath, const QString &historyPath);
