#include "run/journalkeeper.h"

#include "os/host.h"
#include "os/killpoint.h"
#include "queue/jobqueue.h"
#include "run/endinglog.h"
#include "run/journalrowcache.h"
#include "run/journalwriter.h"
#include "run/runowner.h"

#include <QFile>

JournalKeeper::JournalKeeper(const JobQueue &queue, RunOwner &runOwner, QObject *parent)
    : QObject(parent), jobs(queue), owner(runOwner)
{
    connect(&queue, &JobQueue::changed, this, &JournalKeeper::queueChanged);
    connect(&queue, &JobQueue::inserted, this, &JournalKeeper::queueChanged);
    connect(&queue, &JobQueue::removed, this, &JournalKeeper::queueChanged);
    connect(&queue, &JobQueue::moved, this, &JournalKeeper::queueChanged);
}

JournalKeeper::~JournalKeeper() = default;

void JournalKeeper::queueChanged()
{
    changed = changed || active;
}

void JournalKeeper::start()
{
    active = true;
    changed = true;
}

void JournalKeeper::flush()
{
    if (!std::exchange(changed, false) || target.path.isEmpty())
        return;
    if (!writer) {
        writer = std::make_unique<JournalWriter>();
        cache = std::make_unique<JournalRowCache>(jobs);
    }
    reportFailure();
    writer->write(target.path, {Host::current().now(), target.queueFile, target.queueDigest,
                                cache->rows(), endingsLogged});
}

void JournalKeeper::logEnding(const QueuedJob &job, const QStringList &header,
                              const QStringList &record)
{
    if (!active || target.path.isEmpty())
        return;
    // Once a journal holding every ending logged so far is on the disk, the log starts afresh.
    const bool fresh = !writer || writer->endingsOnDisk() >= endingsLogged;
    QString error;
    if (!::logEnding(endingLogPath(target.path), endingLine(journalRowOf(job), header, record),
                     fresh, &error))
        owner.journalUnwritable(error);
    ++endingsLogged;
}

void JournalKeeper::remove()
{
    active = false;
    changed = false;
    QString error;
    const bool removed =
        writer ? writer->remove(target.path, &error) : ::removeJournal(target.path, &error);
    reportFailure();
    if (!target.path.isEmpty() && !removed)
        owner.journalUnwritable(error);
    // The log after the journal: a crash between the two leaves endings that the history has
    // or gets, and no journal whose rows would run again.
    killpoint::reached("journal-removed");
    if (!target.path.isEmpty())
        QFile::remove(endingLogPath(target.path));
}

void JournalKeeper::reportFailure()
{
    const QString error = writer ? writer->takeError() : QString();
    if (!error.isEmpty())
        owner.journalUnwritable(error);
}

void JournalKeeper::waitUntilWritten()
{
    if (writer)
        writer->waitUntilWritten();
    reportFailure();
}
