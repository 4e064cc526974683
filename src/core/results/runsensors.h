#pragma once

// What the sensors said during each run of a job: the least, mean and most of every sensor,
// and whether the run was throttled: a clock that fell by 10 % or more below its median of
// the run's first quarter while a temperature or power of the same device was within 5 % of
// its limit.
#include "os/sensors.h"

#include <QList>
#include <QString>

#include <optional>

// One reading of every sensor, in the reader's channel order, at a time of the host's clock.
struct SensorSample
{
    qint64 atMs = 0;
    QList<std::optional<double>> values;
};

struct SensorFigure
{
    QString id;
    SensorKind kind = SensorKind::Temperature;
    double min = 0;
    double mean = 0;
    double max = 0;
};

struct RunSensors
{
    QList<SensorFigure> figures; // the sensors read in the run, in channel order
    bool throttled = false;
    QString throttleReason; // "GPU 0 (1002:73BF, amdgpu): GPU shader clock fell to 1650 MHz
                            // from 2450 MHz with GPU hotspot temperature at 108 °C (limit
                            // 110 °C)"

    // The figure of the sensor with that id; none when it was not read.
    std::optional<SensorFigure> figure(const QString &id) const;
};

// The figures of the samples taken in [fromMs, toMs).
RunSensors runSensors(const QList<SensorChannel> &channels, const QList<SensorSample> &samples,
                      qint64 fromMs, qint64 toMs);

// For a tooltip: "GPU clock 2410 MHz, GPU temperature 71 °C" of the run's means (the first
// GPU's, else the CPU's), with ", throttled" when it was.
QString runSensorsLine(const RunSensors &run);

// "°C", "MHz", "W", "%", "MiB".
QString sensorUnit(SensorKind kind);
