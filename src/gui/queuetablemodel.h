#pragma once

#include <QAbstractTableModel>

class JobQueue;

// The queue table: a view of the JobQueue. Every text, tooltip and icon it shows is derived
// from the queued jobs in data(); it follows the queue's signals and changes nothing in it.
class QueueTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QueueTableModel(const JobQueue &queue, QObject *parent = nullptr);

    const JobQueue &queue() const { return jobs; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const JobQueue &jobs;
};
