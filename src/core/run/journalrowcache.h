#pragma once

#include "run/runjournal.h"

#include <QList>
#include <QObject>
#include <memory>

class JobQueue;

// The queue's jobs as the journal takes them, read again only where the queue changed since
// the last call: a journal written after every change of a job costs the jobs that changed,
// not the whole queue. Each row is kept whole and never changed, so a copy of the list is
// cheap and can go to another thread while the window goes on.
class JournalRowCache : public QObject
{
public:
    using Row = std::shared_ptr<const JournalRow>;
    using Rows = QList<Row>;

    explicit JournalRowCache(const JobQueue &jobs, QObject *parent = nullptr);

    Rows rows();

private:
    void forget(int first, int last);

    const JobQueue &jobs;
    Rows cached;
    QList<bool> current; // per job: cached holds the job as it stands
    bool allStale = true;
};

// The rows of the cache as the journal's rows.
QList<JournalRow> journalRowsOf(const JournalRowCache::Rows &rows);
