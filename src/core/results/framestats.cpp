#include "results/framestats.h"

#include "results/csvfields.h"

#include <algorithm>
#include <cmath>

namespace {

// The nearest-rank percentile, in per mille, of sorted values; integer arithmetic keeps the
// rank exact (0.99 * 100 is not 99 in floating point).
double percentile(const QList<double> &sorted, qsizetype perMille)
{
    const qsizetype rank = (sorted.size() * perMille + 999) / 1000;
    return sorted.at(std::max<qsizetype>(rank, 1) - 1);
}

double median(const QList<double> &sorted)
{
    const qsizetype n = sorted.size();
    return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
}

int slowerThanTwiceMedian(const QList<double> &times)
{
    if (times.isEmpty())
        return 0;
    QList<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double limit = 2 * median(sorted);
    return int(std::count_if(times.begin(), times.end(), [&](double t) { return t > limit; }));
}

// Everything but the frame and slow-frame counts, which depend on the runs.
void fillFromFrameTimes(FrameStats &stats, QList<double> times)
{
    stats.frameTimes = int(times.size());
    if (times.isEmpty())
        return;
    double total = 0;
    for (double t : times)
        total += t;
    const double mean = total / double(times.size());
    stats.averageFps = total > 0 ? 1000.0 * double(times.size()) / total : 0;
    double squares = 0;
    for (double t : times)
        squares += (t - mean) * (t - mean);
    stats.deviationMs = std::sqrt(squares / double(times.size()));
    std::sort(times.begin(), times.end());
    if (times.size() >= MinFrameTimesForLow1)
        stats.low1 = 1000.0 / percentile(times, 990);
    if (times.size() >= MinFrameTimesForLow01)
        stats.low01 = 1000.0 / percentile(times, 999);
}

QPair<qsizetype, qsizetype> framesOf(const QList<qint64> &timestamps, const FrameSpan &span)
{
    const auto first = std::lower_bound(timestamps.begin(), timestamps.end(), span.start);
    const auto last = std::upper_bound(first, timestamps.end(), span.end);
    return {first - timestamps.begin(), last - timestamps.begin()};
}

} // namespace

QList<double> frameTimesMs(const QList<qint64> &timestamps, const FrameSpan &span)
{
    const auto [first, last] = framesOf(timestamps, span);
    QList<double> times;
    for (qsizetype i = first + 1; i < last; ++i)
        times.append(double(timestamps.at(i) - timestamps.at(i - 1)) / 1e6);
    return times;
}

FrameStats runFrameStats(const QList<qint64> &timestamps, const FrameSpan &span)
{
    const auto [first, last] = framesOf(timestamps, span);
    const QList<double> times = frameTimesMs(timestamps, span);
    FrameStats stats;
    stats.frames = int(last - first);
    stats.slowFrames = slowerThanTwiceMedian(times);
    fillFromFrameTimes(stats, times);
    return stats;
}

JobFrameStats jobFrameStats(const QList<qint64> &timestamps, const QList<FrameSpan> &spans)
{
    JobFrameStats result;
    QList<double> all;
    for (const FrameSpan &span : spans) {
        result.runs.append(runFrameStats(timestamps, span));
        result.job.frames += result.runs.last().frames;
        result.job.slowFrames += result.runs.last().slowFrames;
        all.append(frameTimesMs(timestamps, span));
    }
    fillFromFrameTimes(result.job, all);
    return result;
}

bool differsFromGame(double frameAverageFps, double gameAverageFps)
{
    if (gameAverageFps <= 0)
        return true;
    return std::abs(frameAverageFps - gameAverageFps) / gameAverageFps * 100 >
           MaxGameDifferencePercent;
}

QString frameTimesCsv(const QList<qint64> &timestamps, const QList<FrameSpan> &spans)
{
    QString text =
        csv::record({QStringLiteral("run"), QStringLiteral("frame"), QStringLiteral("time_ms")});
    for (qsizetype run = 0; run < spans.size(); ++run) {
        const QList<double> times = frameTimesMs(timestamps, spans.at(run));
        for (qsizetype frame = 0; frame < times.size(); ++frame)
            text += csv::record({QString::number(run + 1), QString::number(frame + 1),
                                 QString::number(times.at(frame), 'f', 4)});
    }
    return text;
}
