#include "results/framestats.h"

#include "results/csvfields.h"
#include "results/peerlows.h"

#include <algorithm>
#include <cmath>

namespace {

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

// The low at perMille and its average over the frame times at or beyond it, from sorted
// frame times.
void fillLows(LowFigure &low, LowFigure &average, const QList<double> &sorted, int perMille,
              int needed, int confident)
{
    if (sorted.size() < needed)
        return;
    const double at = interpolatedPercentile(sorted, perMille);
    // The tail by rank: the frame times from rank ceil(h) on. By value (every frame time at
    // least the percentile's) a run of equal times would pull the body in: 999 of 10 ms and
    // one of 50 ms would average all 1000 into the "1 % low average".
    const qsizetype scaled = (sorted.size() - 1) * perMille;
    const qsizetype first = scaled / 1000 + (scaled % 1000 ? 1 : 0);
    double total = 0;
    for (qsizetype i = first; i < sorted.size(); ++i)
        total += sorted.at(i);
    const double mean = total / double(sorted.size() - first);
    low.fps = at > 0 ? 1000.0 / at : 0.0;
    average.fps = mean > 0 ? 1000.0 / mean : 0.0;
    low.lowConfidence = average.lowConfidence = sorted.size() < confident;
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
    fillLows(stats.low1, stats.low1Average, times, 990, MinFrameTimesForLow1,
             ConfidentFrameTimesForLow1);
    if (stats.low1Average) {
        stats.low1AverageCapFrameX.fps = peerlows::capFrameXLowAverage(times, 0.01);
        stats.low1AverageCapFrameX.lowConfidence = stats.low1Average.lowConfidence;
    }
    fillLows(stats.low01, stats.low01Average, times, 999, MinFrameTimesForLow01,
             ConfidentFrameTimesForLow01);
}

QPair<qsizetype, qsizetype> framesOf(const QList<qint64> &timestamps, const FrameSpan &span)
{
    const auto first = std::lower_bound(timestamps.begin(), timestamps.end(), span.start);
    const auto last = std::upper_bound(first, timestamps.end(), span.end);
    return {first - timestamps.begin(), last - timestamps.begin()};
}

} // namespace

double interpolatedPercentile(const QList<double> &sorted, int perMille)
{
    // The rank h = (N - 1) perMille / 1000 in integers: 0.99 * 100 is not 99 in floating point.
    const qsizetype scaled = (sorted.size() - 1) * perMille;
    const qsizetype below = scaled / 1000;
    const double fraction = double(scaled % 1000) / 1000.0;
    if (below + 1 >= sorted.size())
        return sorted.at(below);
    return sorted.at(below) + fraction * (sorted.at(below + 1) - sorted.at(below));
}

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

FrameStats frameTimeStats(const QList<double> &frameTimesMs)
{
    FrameStats stats;
    stats.frames = int(frameTimesMs.size());
    fillFromFrameTimes(stats, frameTimesMs);
    return stats;
}

JobFrameStats jobFrameStats(const QList<qint64> &timestamps, const QList<FrameSpan> &spans,
                            int firstCounted)
{
    JobFrameStats result;
    result.firstCounted = std::clamp<int>(firstCounted, 0, std::max<int>(int(spans.size()) - 1, 0));
    QList<double> counted;
    for (qsizetype run = 0; run < spans.size(); ++run) {
        result.runs.append(runFrameStats(timestamps, spans.at(run)));
        if (run < result.firstCounted)
            continue;
        result.job.frames += result.runs.last().frames;
        result.job.slowFrames += result.runs.last().slowFrames;
        counted.append(frameTimesMs(timestamps, spans.at(run)));
    }
    fillFromFrameTimes(result.job, counted);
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
