/*
 * Writes the job queue out as tab-separated or CSV text and prepares the bars of its results
 * chart. Both text forms build on rowTexts() and add frame-time figures at the end, while the
 * chart works from the parsed frame rates of finished jobs.
 */
#include "results/tabletext.h"

#include "queue/jobqueue.h"
#include "results/comparison.h"
#include "results/csvfields.h"
#include "results/framestatsrow.h"
#include "results/meanruns.h"
#include "results/runstats.h"

#include <QSet>

namespace tabletext {

QStringList rowTexts(const JobQueue &jobs, int index)
{
    const QueuedJob &job = jobs.at(index);
    return queuedJobTexts(job) + comparisonColumnTexts(job.comparison);
}

QString rowAsTabText(const JobQueue &jobs, int index)
{
    QStringList texts = rowTexts(jobs, index);
    const RecordedFrameTimes &frameTimes = jobs.at(index).frameTimes;
    // A single line has no header to line up with, so the job's own frame times alone decide
    // whether it gets the extra cells.
    if (frameTimes.recorded())
        texts += frameStatsCells(frameTimes);
    return csv::tabRecord(texts);
}

QString tableAsCsv(const JobQueue &jobs)
{
    QStringList header = queueColumnTitles() + comparisonColumnNames();
    // The frame-time figures follow when any job recorded them.
    const bool frameColumns = anyFrameTimes(jobs);
    if (frameColumns)
        header += frameStatsColumns();
    QString text = csv::record(header);
    for (int index = 0; index < jobs.size(); ++index) {
        QStringList texts = rowTexts(jobs, index);
        // Once the header has these columns every row adds the cells, even for a job without frame
        // times.
        if (frameColumns)
            texts += frameStatsCells(jobs.at(index).frameTimes);
        text += csv::record(texts);
    }
    return text;
}

} // namespace tabletext

QString uniqueJobLabel(const QString &description, QSet<QString> &labels)
{
    const QString trimmed = description.trimmed();
    QString label = trimmed;
    // The number is always added to the plain description: a third "Low" becomes "Low (3)", not
    // "Low (2) (2)". Numbers already taken are passed over.
    for (int n = 2; labels.contains(label); ++n)
        label = QStringLiteral("%1 (%2)").arg(trimmed).arg(n);
    labels.insert(label);
    return label;
}

QList<ChartBar> finishedJobBars(const JobQueue &jobs)
{
    QList<ChartBar> bars;
    QSet<QString> labels;
    for (const QueuedJob &job : jobs.all()) {
        if (job.job.status != StatusFinished || !job.results)
            continue;
        const QList<double> rates = job.results->frameRates();
        // With fewer than two rates the flag is dropped, so a bar of one run does not say that its
        // first run was left out.
        const bool warmUpLeftOut = job.warmUpLeftOut && rates.size() >= 2;
        const RunStats stats = runStats(countedRuns(rates, warmUpLeftOut));
        // Skipped before a label is made, so a job without a bar uses up no number.
        if (stats.count == 0)
            continue;
        ChartBar bar{uniqueJobLabel(job.description, labels),
                     stats.mean,
                     stats.minimum,
                     stats.maximum,
                     std::nullopt,
                     stats.count,
                     warmUpLeftOut};
        if (job.comparison.valid)
            bar.before = job.comparison.beforeMean;
        bars.append(bar);
    }
    return bars;
}
