#include "results/runstats.h"

#include "queue/jobfigures.h"
#include "results/meanruns.h"

#include <algorithm>
#include <cmath>

RunStats runStats(const QList<double> &values)
{
    RunStats stats;
    stats.count = int(values.size());
    if (values.isEmpty())
        return stats;

    double sum = 0;
    for (double v : values)
        sum += v;
    stats.mean = sum / double(values.size());
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    stats.minimum = *low;
    stats.maximum = *high;
    if (values.size() > 1) {
        double squares = 0;
        for (double v : values)
            squares += (v - stats.mean) * (v - stats.mean);
        stats.standardDeviation = std::sqrt(squares / double(values.size() - 1));
    }
    if (stats.mean != 0) {
        stats.variation = 100.0 * stats.standardDeviation / stats.mean;
        stats.range = 100.0 * (stats.maximum - stats.minimum) / stats.mean;
    }
    return stats;
}

QList<double> frameRates(const QStringList &texts)
{
    QList<double> values;
    for (const QString &text : texts) {
        const std::optional<double> value = frameRateOf(text);
        if (!value)
            return {};
        values << *value;
    }
    return values;
}

bool isUnsteady(const RunStats &stats)
{
    return stats.count > 1 && stats.range > UnsteadyRangePercent;
}

QString frameRateTooltip(const RunStats &stats, bool warmUpLeftOut)
{
    if (stats.count == 0)
        return QString();
    QString text = QStringLiteral("Mean %1 FPS over %2\nMinimum %3, maximum %4\n"
                                  "Standard deviation %5, coefficient of variation %6 %")
                       .arg(formatFps(stats.mean), meanRunsText(stats.count, warmUpLeftOut),
                            formatFps(stats.minimum), formatFps(stats.maximum),
                            formatFps(stats.standardDeviation), formatFps(stats.variation));
    if (isUnsteady(stats)) {
        text += QStringLiteral("\nUnsteady: the runs differ by %1 %, more than %2 %. "
                               "Worth running again.")
                    .arg(formatFps(stats.range))
                    .arg(UnsteadyRangePercent);
    }
    return text;
}

QString formatFps(double value)
{
    return QString::number(value, 'f', 2);
}
