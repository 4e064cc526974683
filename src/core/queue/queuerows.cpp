/*
 * Keeps a queue's jobs inside the rows of a QStandardItemModel. makeQueueRow hands each job to a
 * JobItem, which owns it and publishes its address under JobPointerRole; the other functions reach
 * the job through jobForRow. Status changes go through setRowStatus, so the job and the visible
 * text change together. Pointers from jobForRow last only as long as their row.
 */
#include "queue/queuerows.h"

#include <QStandardItem>
#include <QStandardItemModel>

namespace {

// The column-0 item of a row: it holds the only pointer to its job and releases the job
// when the row is removed or the model goes away.
class JobItem : public QStandardItem
{
public:
    JobItem(std::unique_ptr<BenchmarkJob> job, const QString &text)
        : QStandardItem(text), owned(std::move(job))
    {
        // Runs after owned is initialized, so the address is that of the job now held. A null job
        // is stored as a null pointer, which jobForRow hands back as nullptr.
        setData(QVariant::fromValue(static_cast<void *>(owned.get())), JobPointerRole);
    }

private:
    std::unique_ptr<BenchmarkJob> owned;
};

QStandardItem *statusItem(const QStandardItemModel *model, int row)
{
    return model->item(row, StatusColumn);
}

} // namespace

QStringList queueColumnTitles()
{
    return {QStringLiteral("Settings"), QStringLiteral("Avg. FPS"), QStringLiteral("Runtime"),
            QStringLiteral("Status")};
}

QList<QStandardItem *> makeQueueRow(std::unique_ptr<BenchmarkJob> job, const QString &description)
{
    // Read before the job is moved into its item, as job is empty afterwards.
    const JobStatus status = job ? job->status : StatusQueued;
    return {new JobItem(std::move(job), description), new QStandardItem(QStringLiteral("-")),
            new QStandardItem(QStringLiteral("-")), new QStandardItem(statusText(status))};
}

BenchmarkJob *jobForRow(const QStandardItemModel *model, int row)
{
    const QStandardItem *item = model->item(row, SettingsColumn);
    if (!item)
        return nullptr;
    const QVariant data = item->data(JobPointerRole);
    if (data.typeId() == QMetaType::VoidStar)
        return static_cast<BenchmarkJob *>(data.value<void *>());
    // Data of another type gets one try at conversion, on a copy; an item without the role fails
    // it and yields nullptr.
    QVariant converted = data;
    if (!converted.convert(QMetaType(QMetaType::VoidStar)))
        return nullptr;
    return static_cast<BenchmarkJob *>(converted.value<void *>());
}

void setRowStatus(QStandardItemModel *model, int row, JobStatus status, const QString &reason)
{
    BenchmarkJob *job = jobForRow(model, row);
    QStandardItem *cell = statusItem(model, row);
    // Both are looked up before anything is written, so a row lacking either stays unchanged.
    if (!job || !cell)
        return;
    job->status = status;
    cell->setText(statusText(status));
    cell->setToolTip(reason);
}

void toggleRowStatus(QStandardItemModel *model, int row)
{
    const BenchmarkJob *job = jobForRow(model, row);
    if (!job)
        return;
    // setRowStatus updates the job that this const pointer refers to, so the status is read once
    // here.
    switch (job->status) {
    case StatusQueued:
        setRowStatus(model, row, StatusSkip);
        break;
    case StatusSkip:
    case StatusFinished:
    case StatusFailed:
        setRowStatus(model, row, StatusQueued);
        break;
    default:
        break;
    }
}

void requeueAll(QStandardItemModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const BenchmarkJob *job = jobForRow(model, row);
        if (job && (job->status == StatusSkip || job->status == StatusFinished ||
                    job->status == StatusFailed)) {
            setRowStatus(model, row, StatusQueued);
        }
    }
}

int firstRowWithStatus(const QStandardItemModel *model, JobStatus status)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const BenchmarkJob *job = jobForRow(model, row);
        if (job && job->status == status)
            return row;
    }
    return -1;
}
