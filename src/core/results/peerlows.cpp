#include "results/peerlows.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace peerlows {

namespace {

std::optional<double> framesPerSecond(double frameTimeMs)
{
    if (!(frameTimeMs > 0) || !std::isfinite(frameTimeMs))
        return std::nullopt;
    return 1000.0 / frameTimeMs;
}

} // namespace

std::optional<double> mangoHudLow(const QList<double> &frameTimesMs, int perMille)
{
    // floor(p n) in integers: 0.01f * n in floating point is 0.99999 for some n.
    const qsizetype rank = frameTimesMs.size() * perMille / 1000;
    if (rank < 1)
        return std::nullopt;
    QList<double> slowestFirst = frameTimesMs;
    std::sort(slowestFirst.begin(), slowestFirst.end(), std::greater<double>());
    return framesPerSecond(slowestFirst.at(rank - 1));
}

std::optional<double> flightlessLow1(const QList<double> &frameTimesMs)
{
    if (frameTimesMs.isEmpty())
        return std::nullopt;
    QList<double> sorted = frameTimesMs;
    std::sort(sorted.begin(), sorted.end());
    // As Go computes it: rank := (p / 100) * float64(len(sorted)-1).
    const double rank = (99.0 / 100.0) * double(sorted.size() - 1);
    const qsizetype lower = qsizetype(std::floor(rank));
    const qsizetype upper = qsizetype(std::ceil(rank));
    if (lower == upper || upper >= sorted.size())
        return framesPerSecond(sorted.at(lower));
    const double fraction = rank - double(lower);
    return framesPerSecond(sorted.at(lower) * (1 - fraction) + sorted.at(upper) * fraction);
}

double r8Quantile(QList<double> values, double tau)
{
    std::sort(values.begin(), values.end());
    const double h = (double(values.size()) + 1.0 / 3.0) * tau + 1.0 / 3.0;
    const qsizetype whole = qsizetype(h);
    if (whole <= 0 || tau == 0.0)
        return values.first();
    if (whole >= values.size() || tau == 1.0)
        return values.last();
    const double a = values.at(whole - 1);
    const double b = values.at(whole);
    return a + (h - double(whole)) * (b - a);
}

std::optional<double> capFrameXPercentile(const QList<double> &frameTimesMs, double tau)
{
    QList<double> fps;
    for (double t : frameTimesMs)
        if (const std::optional<double> f = framesPerSecond(t))
            fps.append(*f);
    if (fps.isEmpty())
        return std::nullopt;
    return r8Quantile(fps, tau);
}

std::optional<double> capFrameXLowAverage(const QList<double> &frameTimesMs, double share)
{
    if (frameTimesMs.isEmpty())
        return std::nullopt;
    const double threshold = r8Quantile(frameTimesMs, 1.0 - share);
    double total = 0;
    qsizetype count = 0;
    for (double t : frameTimesMs) {
        if (t >= threshold) {
            total += t;
            ++count;
        }
    }
    return count ? framesPerSecond(total / double(count)) : std::nullopt;
}

} // namespace peerlows
