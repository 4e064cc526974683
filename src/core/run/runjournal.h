#pragma once

#include "queue/benchmarkjob.h"
#include "queue/jobqueue.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class JobQueue;
struct QueuedJob;

// The run journal: from "Begin Benchmark" until the run ends, the queue as it stands (every
// job whole: its settings and status, its attempts, results, comparison, verdict, frame times,
// sensors and times) is kept in a file in the data folder, so that a run cut short by a power
// cut, a driver reset or a killed Quillmark can be taken up again, each job that ended before
// the cut exactly as it was. Each write replaces the file whole (written beside, flushed to
// the disk, renamed over it): a crash leaves the old journal or the new one, never a torn one.
//
// Version 1 kept each job's settings, status and cell texts only; such a journal still
// restores, its jobs with the figures their texts give.
using JournalRow = QueuedJob;

struct RunJournal
{
    static constexpr int Version = 2;

    QDateTime writtenAt;
    QString queueFile;   // the runner's queue file; empty for the window's run
    QString queueDigest; // SHA-256 of that file's bytes, in hex
    QList<JournalRow> rows;

    int finishedCount() const;
};

// The rows of a queue as they stand.
QList<JournalRow> journalRows(const JobQueue &jobs);
// One job of it as the journal keeps it.
JournalRow journalRowOf(const QueuedJob &job);

// Puts the rows back into the queue, after the jobs it has. A job that was "Running" comes
// back "Queued", with CutShortNote in its Status tooltip.
void restoreJournalRows(JobQueue &jobs, const QList<JournalRow> &rows);
extern const QString CutShortNote;

// Where a run keeps its journal: the file, and for the runner the queue file it runs.
struct JournalTarget
{
    QString path; // empty: no journal is kept
    QString queueFile;
    QString queueDigest;
};

// The queue's jobs as the target's journal, stamped with the time now.
RunJournal runJournal(const JournalTarget &target, const JobQueue &jobs);

// Writes the queue's jobs as the target's journal, stamped with the time now.
bool writeRunJournal(const JournalTarget &target, const JobQueue &jobs, QString *error);

// The file's bytes (JSON) and back. Reading fails, with the reason in *why, on bytes that
// are cut off, garbled or not a journal, and on a journal of a newer version.
QByteArray journalBytes(const RunJournal &journal);
bool parseJournal(const QByteArray &bytes, RunJournal *journal, QString *why);

// One row as the journal keeps it, and back (false, saying why, when it is garbled).
QJsonObject journalRowObject(const JournalRow &row);
bool parseJournalRow(const QJsonObject &object, JournalRow *row, QString *why);

// Replaces the file with the journal in one piece; false, saying why, when it cannot.
bool writeJournalFile(const QString &path, const RunJournal &journal, QString *error);

// The largest journal read: one of a long queue whose jobs kept their frame times stays well
// below it.
constexpr qint64 MostJournalBytes = 1024LL * 1024 * 1024;

// The journal at path, if there is one: a regular file of at most MostJournalBytes.
struct JournalLoad
{
    bool found = false; // a journal was there and could be read
    RunJournal journal; // when found
    QString setAsideAs; // a journal that could not be read was renamed to this
    QString message;    // for the user, when one was set aside (or could not be)
};
JournalLoad loadJournal(const QString &path);

// The journal's file was removed (or was not there); false, saying why, when it stays.
bool removeJournal(const QString &path, QString *error = nullptr);

// "The last run ended early (14:32): 12 jobs, 5 finished. Restore the queue?"
QString journalNotice(const RunJournal &journal);

// run-journal.json in the data folder: the window's journal.
QString windowJournalPath();
// The runner's journal of a queue file, one per file (by its absolute path) in the data
// folder.
QString batchJournalPath(const QString &queueFile);
// SHA-256 of the bytes, in hex: tells whether a queue file changed since its journal.
QString queueDigest(const QByteArray &queueBytes);
