/*
 * Tallies how a run's jobs ended in one pass, then words a title from the counts and a body from
 * the duration and the abort flag, both out of the RunSummary alone.
 */
#include "run/runsummary.h"

#include "queue/jobqueue.h"
#include "run/timeleft.h"

#include <QStringList>

RunSummary summarizeRun(const QList<const QueuedJob *> &jobs, qint64 durationMs, bool aborted)
{
    RunSummary summary;
    summary.durationMs = durationMs;
    summary.aborted = aborted;
    // A job with any other status enters no count, so finished and failed together can be fewer
    // than the jobs given.
    for (const QueuedJob *job : jobs) {
        if (job->job.status == StatusFinished) {
            ++summary.finished;
            // Slower jobs stay among the finished ones: two finished jobs, one of them slower,
            // read "2 finished, 1 slower than before".
            if (job->comparison.valid && job->comparison.verdict == Verdict::Slower)
                ++summary.slower;
        } else if (job->job.status == StatusFailed) {
            ++summary.failed;
        }
    }
    return summary;
}

QString runSummaryTitle(const RunSummary &summary)
{
    QStringList parts{QStringLiteral("%1 finished").arg(summary.finished)};
    if (summary.failed > 0)
        parts << QStringLiteral("%1 failed").arg(summary.failed);
    if (summary.slower > 0)
        parts << QStringLiteral("%1 slower than before").arg(summary.slower);
    return QStringLiteral("Quillmark: ") + parts.join(QStringLiteral(", "));
}

QString runSummaryBody(const RunSummary &summary)
{
    const QString time = durationText(summary.durationMs);
    return summary.aborted ? QStringLiteral("Aborted after %1.").arg(time)
                           : QStringLiteral("The queue took %1.").arg(time);
}
