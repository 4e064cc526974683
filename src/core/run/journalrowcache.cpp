#include "run/journalrowcache.h"

#include "queue/queuerows.h"

#include <QStandardItemModel>
#include <algorithm>

JournalRowCache::JournalRowCache(const QStandardItemModel *jobList, QObject *parent)
    : QObject(parent), jobs(jobList)
{
    const auto whole = [this] { allStale = true; };
    connect(jobList, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (!topLeft.parent().isValid())
                    forget(topLeft.row(), bottomRight.row());
            });
    connect(jobList, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &under, int first, int last) {
                if (under.isValid() || allStale)
                    return;
                cached.insert(first, last - first + 1, Row());
                current.insert(first, last - first + 1, false);
            });
    connect(jobList, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &under, int first, int last) {
                if (under.isValid() || allStale)
                    return;
                cached.remove(first, last - first + 1);
                current.remove(first, last - first + 1);
            });
    connect(jobList, &QAbstractItemModel::rowsMoved, this, whole);
    connect(jobList, &QAbstractItemModel::layoutChanged, this, whole);
    connect(jobList, &QAbstractItemModel::modelReset, this, whole);
    connect(jobList, &QAbstractItemModel::columnsInserted, this, whole);
    connect(jobList, &QAbstractItemModel::columnsRemoved, this, whole);
}

void JournalRowCache::forget(int first, int last)
{
    for (int r = std::max(first, 0); r <= last && r < current.size(); ++r)
        current[r] = false;
}

JournalRowCache::Rows JournalRowCache::rows()
{
    const int count = jobs->rowCount();
    if (allStale || cached.size() != count) {
        cached = Rows(count);
        current = QList<bool>(count, false);
        allStale = false;
    }
    for (int r = 0; r < count; ++r) {
        if (current.at(r))
            continue;
        const std::optional<JournalRow> row = journalRowAt(jobs, r);
        cached[r] = row ? std::make_shared<const JournalRow>(*row) : Row();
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
