#include "queuetablemodel.h"

#include "comparisonmarks.h"
#include "coretexts.h"
#include "queue/jobqueue.h"
#include "results/framestatsrow.h"
#include "results/meanruns.h"
#include "results/resultverdict.h"
#include "results/runsensors.h"
#include "results/runstats.h"
#include "results/variantcomparison.h"

namespace {

// The "Avg. FPS" tooltip, one paragraph per subject: the runs' statistics, whether they can
// be trusted, the earlier run, the other launch variants of its settings, the frame times.
QString resultsTooltip(const QueuedJob &job, const QList<VariantGroup> &variants)
{
    const VariantGroup *group = nullptr;
    const VariantResult *variant = variantOfJob(variants, job.id, &group);
    const QList<double> rates = job.results ? job.results->frameRates() : QList<double>();
    const bool warmUpLeftOut = job.warmUpLeftOut && rates.size() >= 2;
    QStringList paragraphs{
        frameRateTooltip(runStats(countedRuns(rates, warmUpLeftOut)), warmUpLeftOut),
        job.job.status == StatusFinished && !job.verdict.reason.isEmpty()
            ? QCoreApplication::translate("Quillmark", "Verdict: ") + verdictLine(job.verdict)
            : QString(),
        job.comparison.valid ? job.comparisonText : QString(),
        variant ? QCoreApplication::translate("Quillmark", "Variant %1: %2")
                      .arg(variantName(variant->variant), variantLine(*group, *variant))
                : QString(),
        frameTimesTooltip(job.frameTimes, rates, warmUpLeftOut),
        sensorsTooltip(job.runSensors)};
    paragraphs.removeAll(QString());
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace

QueueTableModel::QueueTableModel(const JobQueue &queue, QObject *parent)
    : QAbstractTableModel(parent), jobs(queue)
{
    connect(&queue, &JobQueue::aboutToInsert, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&queue, &JobQueue::inserted, this, [this] { endInsertRows(); });
    connect(&queue, &JobQueue::aboutToRemove, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&queue, &JobQueue::removed, this, [this] { endRemoveRows(); });
    connect(&queue, &JobQueue::aboutToMove, this, [this](int from, int to) {
        // Qt names the row the moved one is put before.
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    });
    connect(&queue, &JobQueue::moved, this, [this] { endMoveRows(); });
    connect(&queue, &JobQueue::changed, this, [this](int first, int last) {
        emit dataChanged(index(first, 0), index(last, StatusColumn));
    });
}

int QueueTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : jobs.size();
}

int QueueTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : StatusColumn + 1;
}

QVariant QueueTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QueuedJob &job = jobs.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The status in the user's language; the settings and figures as they are.
        return index.column() == StatusColumn ? shownText(statusText(job.job.status))
                                              : queuedJobTexts(job).at(index.column());
    case Qt::ToolTipRole:
        if (const QString tip = index.column() == StatusColumn ? statusReason(job)
                                : index.column() == FpsColumn
                                    ? resultsTooltip(job, compareVariants(jobs.all()))
                                    : QString();
            !tip.isEmpty())
            return tip;
        return {};
    case Qt::DecorationRole:
        if (index.column() == FpsColumn) {
            const QIcon arrow = comparisonArrow(job.comparison);
            return arrow.isNull() ? QVariant() : QVariant(arrow);
        }
        return {};
    default:
        return {};
    }
}

QVariant QueueTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return shownText(queueColumnTitles().value(section));
}
