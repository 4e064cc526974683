#pragma once

#include <QList>
#include <optional>

// The lows as other tools define them, from one run's frame times in milliseconds (in any
// order). Each follows its tool's own code, so that a figure here is the figure that tool shows
// for the same frames (before its display rounds it).
namespace peerlows {

// MangoHud 0.6.9 and later (src/fps_metrics.h, fpsMetrics::calculate): the frame times sorted
// from slowest to fastest, the figure at index floor(p n) - 1, as FPS: 1000 / the
// floor(0.01 n)-th slowest frame time. None when floor(p n) is 0 (under 100 frame times for the
// 1 %, 1 000 for the 0.1 %), where MangoHud's index wraps and it gives none either.
std::optional<double> mangoHudLow(const QList<double> &frameTimesMs, int perMille);

// FlightlessSomething (internal/app/benchmark_stats.go, percentileLinear): 1000 / the 99th
// percentile frame time, interpolated linearly at rank 0.99 (n - 1). It has no 0.1 % figure.
std::optional<double> flightlessLow1(const QList<double> &frameTimesMs);

// Math.NET's Statistics.Quantile, which CapFrameX calls: the R-8 quantile, h = (n + 1/3) tau
// + 1/3, interpolated between the floor(h)-th and the next value (counted from 1); the smallest
// value below rank 1 and the largest from rank n on. values must not be empty.
double r8Quantile(QList<double> values, double tau);

// CapFrameX's "P1" and "P0.1" (FrametimeStatisticProvider.GetFpsMetricValue): the R-8 quantile
// of the per-frame FPS (1000 / each frame time) at 0.01 and 0.001.
std::optional<double> capFrameXPercentile(const QList<double> &frameTimesMs, double tau);

// CapFrameX's "1% Low Avg" and "0.1% Low Avg" (GetPercentageHighAverageSequence): 1000 / the
// mean of every frame time at or above the R-8 quantile of the frame times at 1 - share
// (0.99, 0.999). A run of equal frame times at the threshold all count.
std::optional<double> capFrameXLowAverage(const QList<double> &frameTimesMs, double share);

} // namespace peerlows
