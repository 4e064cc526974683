#pragma once

// Watches the queue of a run: every Status text each row is given, in order (a row is
// started once and marked once), and what its job's result log held at the moment its
// results were shown. Rows are told apart by a number given when they are added, since
// the job records of removed rows may be reused.
#include "game/gameinterface.h"
#include "queue/queuerows.h"
#include "run/resultlog.h"

#include <QHash>
#include <QStandardItemModel>

class RunRecorder
{
public:
    static constexpr int SerialRole = Qt::UserRole + 77;

    explicit RunRecorder(QStandardItemModel *watched) : model(watched)
    {
        for (int row = 0; row < model->rowCount(); ++row)
            model->item(row, 0)->setData(nextSerial++, SerialRole);
        QObject::connect(model, &QStandardItemModel::rowsInserted, model,
                         [this](const QModelIndex &, int first, int last) {
                             for (int row = first; row <= last; ++row) {
                                 if (QStandardItem *item = model->item(row, 0))
                                     item->setData(nextSerial++, SerialRole);
                             }
                         });
        QObject::connect(model, &QStandardItemModel::dataChanged, model,
                         [this](const QModelIndex &from, const QModelIndex &to,
                                const QList<int> &roles) { changed(from, to, roles); });
    }

    int serial(int row) const
    {
        QStandardItem *item = model->item(row, 0);
        return item ? item->data(SerialRole).toInt() : -1;
    }
    QStringList statusesOfRow(int row) const { return statuses.value(serial(row)); }
    QStringList statusesOf(int serialNumber) const { return statuses.value(serialNumber); }
    // The "Avg. FPS" text of the row's log when its cell was filled.
    QString logAtResults(int row) const { return logs.value(serial(row)); }

private:
    void changed(const QModelIndex &from, const QModelIndex &to, const QList<int> &roles)
    {
        if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
            return;
        for (int row = from.row(); row <= to.row(); ++row) {
            for (int column = from.column(); column <= to.column(); ++column) {
                if (column == 3) {
                    statuses[serial(row)] << model->item(row, 3)->text();
                } else if (column == 1) {
                    const BenchmarkJob *job = jobForRow(model, row);
                    logs[serial(row)] = joinedOrDash(
                        readResultLogFile(gameiface::resultLogPath(job->gameDir, job->level))
                            .averageFps);
                }
            }
        }
    }

    QStandardItemModel *model;
    int nextSerial = 1;
    QHash<int, QStringList> statuses;
    QHash<int, QString> logs;
};
