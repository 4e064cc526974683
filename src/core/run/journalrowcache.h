#pragma once

#include "run/runjournal.h"

#include <QList>
#include <QObject>
#include <memory>

class QStandardItemModel;

// The job list's rows as the journal takes them, read again only where the list changed
// since the last call: a journal written after every change of a row costs the rows that
// changed, not the whole queue. Each row is kept whole and never changed, so a copy of the
// list is cheap and can go to another thread while the window goes on.
class JournalRowCache : public QObject
{
public:
    using Row = std::shared_ptr<const JournalRow>; // null: a row without a job, left out
    using Rows = QList<Row>;

    explicit JournalRowCache(const QStandardItemModel *jobs, QObject *parent = nullptr);

    Rows rows();

private:
    void forget(int first, int last);

    const QStandardItemModel *jobs;
    Rows cached;
    QList<bool> current; // per row: cached holds the row as it stands
    bool allStale = true;
};

// The rows of the cache as the journal's rows.
QList<JournalRow> journalRowsOf(const JournalRowCache::Rows &rows);
