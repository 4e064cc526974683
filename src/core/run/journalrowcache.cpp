#include "run/journalrowcache.h"

#include "queue/jobqueue.h"

#include <algorithm>

JournalRowCache::JournalRowCache(const JobQueue &queue, QObject *parent)
    : QObject(parent), jobs(queue)
{
    connect(&queue, &JobQueue::changed, this, &JournalRowCache::forget);
    connect(&queue, &JobQueue::inserted, this, [this](int first, int last) {
        if (allStale)
            return;
        cached.insert(first, last - first + 1, Row());
        current.insert(first, last - first + 1, false);
    });
    connect(&queue, &JobQueue::removed, this, [this](int first, int last) {
        if (allStale)
            return;
        cached.remove(first, last - first + 1);
        current.remove(first, last - first + 1);
    });
    connect(&queue, &JobQueue::moved, this, [this] { allStale = true; });
}

void JournalRowCache::forget(int first, int last)
{
    for (int r = std::max(first, 0); r <= last && r < current.size(); ++r)
        current[r] = false;
}

JournalRowCache::Rows JournalRowCache::rows()
{
    const int count = jobs.size();
    if (allStale || cached.size() != count) {
        cached = Rows(count);
        current = QList<bool>(count, false);
        allStale = false;
    }
    for (int r = 0; r < count; ++r) {
        if (current.at(r))
            continue;
        cached[r] = std::make_shared<const JournalRow>(journalRowOf(jobs.at(r)));
        current[r] = true;
    }
    return cached;
}

QList<JournalRow> journalRowsOf(const JournalRowCache::Rows &rows)
{
    QList<JournalRow> journalRows;
    journalRows.reserve(rows.size());
    for (const JournalRowCache::Row &row : rows) {
        if (row)
            journalRows.append(*row);
    }
    return journalRows;
}
