#include "run/journalwriter.h"

#include "os/killpoint.h"

#include <utility>

JournalWriter::JournalWriter() : thread([this] { work(); }) {}

JournalWriter::~JournalWriter()
{
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void JournalWriter::write(const QString &path, JournalSnapshot journal)
{
    {
        std::lock_guard<std::mutex> held(lock);
        pending = Pending{path, std::move(journal)};
    }
    wake.notify_one();
}

bool JournalWriter::remove(const QString &path, QString *error)
{
    std::unique_lock<std::mutex> held(lock);
    pending.reset();
    idle.wait(held, [this] { return !writing; });
    return ::removeJournal(path, error);
}

void JournalWriter::waitUntilWritten()
{
    std::unique_lock<std::mutex> held(lock);
    idle.wait(held, [this] { return !writing && !pending; });
}

quint64 JournalWriter::endingsOnDisk()
{
    std::lock_guard<std::mutex> held(lock);
    return endingsWritten;
}

QString JournalWriter::takeError()
{
    std::lock_guard<std::mutex> held(lock);
    return std::exchange(failure, QString());
}

void JournalWriter::work()
{
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        wake.wait(held, [this] { return pending || stopping; });
        if (!pending)
            return; // stopping, and everything handed over is written
        Pending next = std::move(*pending);
        pending.reset();
        writing = true;
        held.unlock();
        RunJournal journal;
        journal.writtenAt = next.journal.writtenAt;
        journal.queueFile = next.journal.queueFile;
        journal.queueDigest = next.journal.queueDigest;
        journal.rows = journalRowsOf(next.journal.rows);
        next.journal.rows.clear();
        QString error;
        const bool written = writeJournalFile(next.path, journal, &error);
        if (written && next.journal.endingsCovered > endingsWritten)
            killpoint::reached("journal-written");
        held.lock();
        writing = false;
        if (!written)
            failure = error;
        else
            endingsWritten = std::max(endingsWritten, next.journal.endingsCovered);
        if (!pending)
            idle.notify_all();
    }
}
