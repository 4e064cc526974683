#pragma once

#include "run/runjournal.h"

#include <QObject>
#include <QStringList>
#include <memory>

class JobQueue;
class JournalRowCache;
class JournalWriter;
class RunOwner;

// The journal of a run, kept as the queue changes. From start() until the run ends, every
// change of the queue (as its signals announce it, whoever made it) makes the next flush()
// hand the queue as it stands to the writer, which builds the file and pushes it to the disk
// on its own thread: a tick that changes several jobs writes one journal. A journal that
// cannot be written or removed is told to the owner once it is known.
class JournalKeeper : public QObject
{
public:
    JournalKeeper(const JobQueue &jobs, RunOwner &owner, QObject *parent = nullptr);
    ~JournalKeeper() override;

    // Where the journal goes; none is kept while the path is empty.
    void setTarget(const JournalTarget &journal) { target = journal; }

    // The run began: the queue goes to the journal at the next flush().
    void start();
    // Hands the queue to the writer when it changed since the last time.
    void flush();
    // A job has ended and its record is about to go into the results history: the row as it
    // ended and the record go into the ending log beside the journal (endinglog.h) first, on
    // the disk when this returns. Nothing while no journal is kept.
    void logEnding(const QueuedJob &job, const QStringList &header, const QStringList &record);
    // The run has ended as runs end: the journal goes, and nothing more is written.
    void remove();
    // Tells the owner of a write that failed, once.
    void reportFailure();
    // Returns once the journal handed to the writer is on the disk.
    void waitUntilWritten();

private:
    void queueChanged();

    const JobQueue &jobs;
    RunOwner &owner;
    JournalTarget target;
    bool active = false;       // from start() until remove()
    bool changed = false;      // the queue changed since the journal was last handed over
    quint64 endingsLogged = 0; // the endings logged in this run, the newest's number
    std::unique_ptr<JournalWriter> writer;  // from the first journal written
    std::unique_ptr<JournalRowCache> cache; // the jobs as the last journal took them
};
