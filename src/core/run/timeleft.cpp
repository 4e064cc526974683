/*
 * Estimates how long a queue still takes and turns the estimate into the texts of a progress
 * display. medianMs() and timeLeftMs() work on numbers alone. An unknown estimate travels as an
 * empty optional through the text functions, which then show "estimating..." and no finishing
 * time.
 */
#include "run/timeleft.h"

#include <QLocale>

#include <algorithm>

std::optional<qint64> medianMs(QList<qint64> times)
{
    if (times.isEmpty())
        return std::nullopt;
    // Sorts its own copy, as the list came by value. An even count averages the middle two: 10,
    // 20, 40, 50 gives 30.
    std::sort(times.begin(), times.end());
    const qsizetype middle = times.size() / 2;
    return times.size() % 2 ? times.at(middle) : (times.at(middle - 1) + times.at(middle)) / 2;
}

std::optional<qint64> timeLeftMs(const QList<PendingJob> &pending,
                                 const QList<FinishedTime> &finished)
{
    // Per run, over the jobs this run has finished.
    std::optional<double> perRunMs;
    qint64 totalMs = 0;
    qint64 totalRuns = 0;
    for (const FinishedTime &time : finished) {
        totalMs += time.ms;
        totalRuns += std::max(1, time.runs);
    }
    if (totalRuns > 0)
        perRunMs = double(totalMs) / double(totalRuns);
    qint64 left = 0;
    // One job with neither a history nor a mean to go by leaves the whole sum unknown, as a
    // partial sum would read too short.
    for (const PendingJob &job : pending) {
        qint64 expected = 0;
        if (job.historyMs)
            expected = *job.historyMs;
        else if (perRunMs)
            expected = qint64(*perRunMs * std::max(1, job.runs));
        else
            return std::nullopt;
        // A job past its expected time adds 0, not a negative amount that would eat into the time
        // of the others; an elapsedMs of -1 counts as 0.
        left += std::max<qint64>(0, expected - std::max<qint64>(0, job.elapsedMs));
    }
    return left;
}

QString durationText(qint64 ms)
{
    // Rounds to the nearest minute: 89999 ms gives 1, 90000 ms gives 2, and 3570000 ms gives 60,
    // shown as "1 h 0 min".
    const qint64 minutes = (ms + 30000) / 60000;
    if (minutes < 1)
        return QStringLiteral("less than a minute");
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
}

QString queueJobsText(int done, int total)
{
    return total == 1 ? QStringLiteral("%1 of 1 job").arg(done)
                      : QStringLiteral("%1 of %2 jobs").arg(done).arg(total);
}

QString queueJobsText(const QueueProgress &progress)
{
    QString text = queueJobsText(progress.done, progress.total);
    if (progress.run > 0)
        text += QStringLiteral(" · run %1 of %2").arg(progress.run).arg(progress.runs);
    return text;
}

QString timeLeftText(std::optional<qint64> leftMs)
{
    if (!leftMs)
        return QStringLiteral("estimating...");
    // Below this durationText() rounds to no minutes, and the line would read "about less than a
    // minute left".
    if (*leftMs < 30000)
        return QStringLiteral("less than a minute left");
    return QStringLiteral("about %1 left").arg(durationText(*leftMs));
}

QString finishTimeText(qint64 leftMs, const QDateTime &now)
{
    return QStringLiteral("finishes about ") +
           QLocale::c().toString(now.addMSecs(leftMs).time(), u"HH:mm");
}

namespace {

QString leftText(std::optional<qint64> leftMs, const QDateTime &now)
{
    if (!leftMs)
        return timeLeftText(leftMs);
    return timeLeftText(leftMs) + QStringLiteral(" (") + finishTimeText(*leftMs, now) +
           QLatin1Char(')');
}

} // namespace

QString queueProgressText(int done, int total, std::optional<qint64> leftMs, const QDateTime &now)
{
    return queueJobsText(done, total) + QStringLiteral(" · ") + leftText(leftMs, now);
}

QString queueProgressLine(const QueueProgress &progress, const QDateTime &now)
{
    return queueJobsText(progress) + QStringLiteral(" · ") + leftText(progress.leftMs, now);
}
