#pragma once

#include "queue/benchmarkjob.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QStandardItem;
class QStandardItemModel;

// Role of the column-0 item that carries the address of the row's job as a void*. The
// number is fixed at 33 (Qt 4's Qt::UserRole + 1); since Qt 5 Qt::UserRole is 256, so the
// role is spelled out rather than derived from it.
constexpr int JobPointerRole = 33;

enum QueueColumn : int
{
    SettingsColumn = 0,
    FpsColumn = 1,
    RuntimeColumn = 2,
    StatusColumn = 3,
};

// The titles of the queue table's columns, in QueueColumn order: "Settings", "Avg. FPS",
// "Runtime" and "Status". The window's table, the runner's table and its CSV use them.
QStringList queueColumnTitles();

// The four items of a new row: description, "-", "-", "Queued". The column-0 item owns
// the job, so removing the row releases it.
QList<QStandardItem *> makeQueueRow(std::unique_ptr<BenchmarkJob> job, const QString &description);

// The job of an existing row, or nullptr when the row carries none.
BenchmarkJob *jobForRow(const QStandardItemModel *model, int row);

// Sets a row's status code and its Status text in one step; the reason goes into the
// Status cell's tooltip (empty clears it).
void setRowStatus(QStandardItemModel *model, int row, JobStatus status, const QString &reason = {});

// "Toggle status" on one row: Queued <-> Skip, Finished/Failed -> Queued, Running untouched.
void toggleRowStatus(QStandardItemModel *model, int row);

// "Requeue all": every Skip, Finished and Failed row back to Queued.
void requeueAll(QStandardItemModel *model);

// The first row whose job has the given status, or -1.
int firstRowWithStatus(const QStandardItemModel *model, JobStatus status);
