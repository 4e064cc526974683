/*
 * Condenses timed sensor samples into figures per run, detects throttling and words both for
 * display. runSensors() picks each channel's samples in the run's time span with series(), takes
 * their least, mean and most, and then tests clock channels for a drop. A drop alone is not
 * enough: atLimit() must find heat or power as the cause on the same device at the same moment.
 * The remaining functions read the finished RunSensors, numbering runs from 1 in their texts.
 * Channels and sample values are matched by index, so both lists must keep the same order.
 */
#include "results/runsensors.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

constexpr double ClockDrop = 0.9;  // a clock at or under 90 % of its early median fell
constexpr double NearLimit = 0.95; // a temperature or power at 95 % of its limit is at it

QString number(double value)
{
    return QLocale::c().toString(value, 'f', 0);
}

// The values of one channel among the samples in the span, in time order.
QList<QPair<qint64, double>> series(const QList<SensorSample> &samples, qsizetype channel,
                                    qint64 fromMs, qint64 toMs)
{
    // The span is half open: a sample at toMs is left out, so two spans that meet there never
    // share it. A sample with fewer values than channels, or with no reading for this one, is
    // skipped and not taken as 0.
    QList<QPair<qint64, double>> values;
    for (const SensorSample &sample : samples) {
        if (sample.atMs < fromMs || sample.atMs >= toMs || channel >= sample.values.size())
            continue;
        if (const std::optional<double> &value = sample.values.at(channel))
            values.append({sample.atMs, *value});
    }
    return values;
}

// NVML's clock event reasons that mean the clock is held by heat or power, with their names.
const struct
{
    unsigned bit;
    const char *name;
} HeatOrPower[] = {{0x4, "power cap"},
                   {0x8, "hardware slowdown"},
                   {0x20, "thermal slowdown"},
                   {0x40, "hardware thermal slowdown"},
                   {0x80, "power brake"}};

QString reasonsText(double reasons)
{
    // Samples carry every reading as a double, so the bit mask is turned back into an integer
    // first. A reading of 36 is 0x4 and 0x20 together and gives "power cap, thermal slowdown";
    // bits outside the table are ignored.
    const auto bits = unsigned(reasons);
    QStringList names;
    for (const auto &reason : HeatOrPower) {
        if (bits & reason.bit)
            names << QLatin1String(reason.name);
    }
    return names.join(QStringLiteral(", "));
}

// A temperature or power of the device at or near its limit at the time, or NVML's reasons
// naming heat or power: its text, else empty.
QString atLimit(const QList<SensorChannel> &channels, const QList<SensorSample> &samples,
                const QString &device, qint64 atMs)
{
    // Times are compared for equality, which works because atMs was taken from one of these same
    // samples.
    for (const SensorSample &sample : samples) {
        if (sample.atMs != atMs)
            continue;
        for (qsizetype i = 0; i < channels.size() && i < sample.values.size(); ++i) {
            const SensorChannel &channel = channels.at(i);
            // The reasons channel is handled before the limit test below, since its value is a bit
            // mask and not a quantity to compare with a limit. If it names neither heat nor power,
            // the search goes on through the device's other channels.
            if (channel.device == device && channel.kind == SensorKind::ClockReasons &&
                sample.values.at(i)) {
                const QString reasons = reasonsText(*sample.values.at(i));
                if (!reasons.isEmpty())
                    return QStringLiteral("NVML naming %1").arg(reasons);
                continue;
            }
            // Without a positive limit there is nothing to be near: a limit of 0 would make a
            // reading of 0 count as reaching it.
            if (channel.device != device || !channel.limit || *channel.limit <= 0 ||
                (channel.kind != SensorKind::Temperature && channel.kind != SensorKind::Power) ||
                !sample.values.at(i))
                continue;
            const double value = *sample.values.at(i);
            // With a limit of 83 the bar is 78.85, so 79 is at the limit and 78 is not.
            if (value >= NearLimit * *channel.limit)
                return QStringLiteral("%1 at %2 %3 (limit %4 %3)")
                    .arg(channel.label, number(value), sensorUnit(channel.kind),
                         number(*channel.limit));
        }
    }
    return QString();
}

} // namespace

std::optional<double> countedMean(const QList<RunSensors> &runs, const QString &id, int first)
{
    double sum = 0;
    int count = 0;
    // Each run weighs the same however many samples it had, and a run without this sensor is left
    // out of both sum and count, so it does not pull the mean down. A negative first starts at the
    // first run.
    for (qsizetype run = std::max(0, first); run < runs.size(); ++run) {
        if (const auto figure = runs.at(run).figure(id)) {
            sum += figure->mean;
            ++count;
        }
    }
    return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

QString throttledRunsField(const QList<RunSensors> &runs)
{
    QStringList throttled;
    // Every run is looked at, the warm-up included, because the field lists run numbers and not
    // counted runs.
    for (qsizetype run = 0; run < runs.size(); ++run) {
        if (runs.at(run).throttled)
            throttled << QString::number(run + 1);
    }
    return throttled.join(QLatin1Char(';'));
}

QString sensorsTooltip(const QList<RunSensors> &runs)
{
    QStringList lines;
    for (qsizetype run = 0; run < runs.size(); ++run) {
        const QString line = runSensorsLine(runs.at(run));
        if (!line.isEmpty())
            lines << QStringLiteral("Run %1: %2").arg(run + 1).arg(line);
    }
    // Returning early keeps the heading from standing alone.
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("Sensors:\n") + lines.join(QLatin1Char('\n'));
}

QString sensorUnit(SensorKind kind)
{
    switch (kind) {
    case SensorKind::Temperature:
        return QStringLiteral("°C");
    case SensorKind::Clock:
        return QStringLiteral("MHz");
    case SensorKind::Power:
        return QStringLiteral("W");
    case SensorKind::Load:
        return QStringLiteral("%");
    case SensorKind::Memory:
        return QStringLiteral("MiB");
    case SensorKind::ClockReasons:
        return QString();
    }
    return {};
}

RunSensors runSensors(const QList<SensorChannel> &channels, const QList<SensorSample> &samples,
                      qint64 fromMs, qint64 toMs)
{
    RunSensors run;
    for (qsizetype i = 0; i < channels.size(); ++i) {
        const SensorChannel &channel = channels.at(i);
        const auto values = series(samples, i, fromMs, toMs);
        // An average of bit masks would mean nothing, so clock reasons get no figure; they are
        // read only by atLimit().
        if (values.isEmpty() || channel.kind == SensorKind::ClockReasons)
            continue;
        // Least and most start at the first value, not at 0, which would be wrong as the least of
        // all-positive readings. The mean is filled in after the loop.
        SensorFigure figure{channel.id, channel.kind, values.first().second, 0,
                            values.first().second};
        double sum = 0;
        for (const auto &[at, value] : values) {
            figure.min = std::min(figure.min, value);
            figure.max = std::max(figure.max, value);
            sum += value;
        }
        figure.mean = sum / double(values.size());
        run.figures << figure;

        // This test comes after the figure is stored, so channels that follow a throttled clock
        // still get their figures. The reason kept is that of the first clock found throttled.
        if (channel.kind != SensorKind::Clock || run.throttled)
            continue;
        // The clock's median over the run's first quarter is what it held before it warmed.
        const qint64 quarterEnd = fromMs + (toMs - fromMs) / 4;
        QList<double> early;
        for (const auto &[at, value] : values) {
            if (at < quarterEnd)
                early << value;
        }
        // With no sample in the first quarter there is no clock to compare with, so this channel
        // cannot mark the run as throttled.
        if (early.isEmpty())
            continue;
        std::sort(early.begin(), early.end());
        // For an even count this takes the upper of the two middle values: 2400 and 2500 give
        // 2500.
        const double median = early.at(early.size() / 2);
        for (const auto &[at, value] : values) {
            // With a median of 2500 MHz, readings above 2250 MHz are passed over; 2200 MHz goes on
            // to the limit check.
            if (value > ClockDrop * median)
                continue;
            const QString limit = atLimit(channels, samples, channel.device, at);
            // A clock also falls when there is little to do, so a drop without a limit behind it
            // is passed over and later samples are still tried.
            if (limit.isEmpty())
                continue;
            run.throttled = true;
            run.throttleReason =
                QStringLiteral("%1: %2 fell to %3 MHz from %4 MHz with %5")
                    .arg(channel.device, channel.label, number(value), number(median), limit);
            break;
        }
    }
    return run;
}

QString runSensorsLine(const RunSensors &run)
{
    // The first GPU's clock and temperature, else the processor's.
    const auto first = [&run](std::initializer_list<const char *> ids) {
        // The ids stand in order of preference, and the first with a figure in this run is used.
        for (const char *id : ids) {
            if (const auto figure = run.figure(QLatin1String(id)))
                return QStringLiteral("%1 %2 %3 %4")
                    .arg(QLatin1String(id).startsWith(QLatin1String("gpu")) ? QStringLiteral("GPU")
                                                                            : QStringLiteral("CPU"),
                         figure->kind == SensorKind::Clock ? QStringLiteral("clock")
                                                           : QStringLiteral("temperature"),
                         number(figure->mean), sensorUnit(figure->kind));
        }
        return QString();
    };
    // Clock and temperature are chosen separately, so a GPU clock can stand beside a CPU
    // temperature when the GPU gave no temperature.
    QStringList parts{first({"gpu0.clock", "cpu.clock"}),
                      first({"gpu0.temp", "gpu0.hotspot", "cpu.temp"})};
    // A missing part is an empty string, which would leave a stray comma in the joined line.
    parts.removeAll(QString());
    if (run.throttled)
        parts << QStringLiteral("throttled");
    return parts.join(QStringLiteral(", "));
}
