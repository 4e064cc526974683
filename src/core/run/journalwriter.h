#pragma once

#include "run/journalrowcache.h"
#include "run/runjournal.h"

#include <QString>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Writes the run journal on a thread of its own: a journal of a long queue takes a while to
// build and to push to the disk, and the tick that ends one job and starts the next must not
// wait for it. Only the newest journal handed over is written; one that a newer one replaced
// before its turn is dropped, since the newer one holds everything it held.
// A journal as handed over: its rows are built into the file's journal on the writer's thread.
struct JournalSnapshot
{
    QDateTime writtenAt;
    QString queueFile;
    QString queueDigest;
    JournalRowCache::Rows rows;
    // The endings logged beside the journal (endinglog.h) that it holds: all up to this one.
    quint64 endingsCovered = 0;
};

class JournalWriter
{
public:
    JournalWriter();
    ~JournalWriter(); // writes the journal still waiting, then stops

    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    void write(const QString &path, JournalSnapshot journal);

    // Drops the journal waiting, waits for a write under way and removes the file, so that
    // no write lands after the removal.
    bool remove(const QString &path, QString *error);

    // Returns once every journal handed over is on the disk (or failed).
    void waitUntilWritten();

    // Why the last write failed, once; empty when nothing failed since the last call.
    QString takeError();

    // The endings that a journal on the disk holds: all up to this one.
    quint64 endingsOnDisk();

private:
    struct Pending
    {
        QString path;
        JournalSnapshot journal;
    };
    void work();

    std::mutex lock;
    std::condition_variable wake; // a journal waits, or the writer is to stop
    std::condition_variable idle; // nothing waits and nothing is being written
    std::optional<Pending> pending;
    bool writing = false;
    bool stopping = false;
    QString failure;
    quint64 endingsWritten = 0;
    std::thread thread; // last: starts once the members above exist
};
