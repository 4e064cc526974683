#pragma once

// What the sensors said during each run of a job: the least, mean and most of every sensor,
// and whether the run was throttled: a clock that fell by 10 % or more below its median of
// the run's first quarter while a temperature or power of the same device was within 5 % of
// its limit.
#include "os/sensors.h"
#include "queue/jobfigures.h"

#include <QList>
#include <QString>

#include <optional>

// The figures of the samples taken in [fromMs, toMs).
RunSensors runSensors(const QList<SensorChannel> &channels, const QList<SensorSample> &samples,
                      qint64 fromMs, qint64 toMs);

// The mean of one sensor's per-run means over the runs from `first` on; none without any.
std::optional<double> countedMean(const QList<RunSensors> &runs, const QString &id, int first);

// The throttled runs' numbers, from 1: "2;3".
QString throttledRunsField(const QList<RunSensors> &runs);

// For a tooltip: "GPU clock 2410 MHz, GPU temperature 71 °C" of the run's means (the first
// GPU's, else the CPU's), with ", throttled" when it was.
QString runSensorsLine(const RunSensors &run);

// "Sensors:" and a runSensorsLine() per run ("Run 2: GPU clock 2410 MHz, GPU temperature
// 71 °C, throttled"); empty when no run has figures.
QString sensorsTooltip(const QList<RunSensors> &runs);

// "°C", "MHz", "W", "%", "MiB".
QString sensorUnit(SensorKind kind);
