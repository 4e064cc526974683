#pragma once

// The machine's sensors as a run reads them once a tick: the processor's temperature, clock,
// power and load, and each graphics adapter's temperatures, clock, power, load and memory.
// Each is found by what it is (a hwmon's name and labels, a DRM card's driver), never by a
// fixed index; one that is missing or cannot be read is left out and named once.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

enum class SensorKind
{
    Temperature, // degrees Celsius
    Clock,       // MHz
    Power,       // watts
    Load,        // percent
    Memory,      // MiB
    // NVML's clock event reasons: a bit mask of why the clock is held down (thermal, power
    // cap, ...); never averaged, only looked at for throttling.
    ClockReasons,
};

// One thing a sensor measures.
struct SensorChannel
{
    QString id;     // "cpu.temp", "gpu0.clock": stable within a run, for files and columns
    QString label;  // "CPU temperature (k10temp Tctl)"
    QString device; // "CPU", "GPU 0 (1002:73BF, amdgpu)"
    SensorKind kind = SensorKind::Temperature;
    // Where a temperature or power reaches its limit (critical temperature, power cap); none
    // when the kernel gives none.
    std::optional<double> limit;
};

// Reads the sensors of a machine: found once, at construction, then read in place (the files
// stay open) at every read().
class SensorReader
{
public:
    // sysRoot: the sysfs tree (sysfsRoot() for this machine's); procStat: /proc/stat;
    // nvmlLibrary: the NVML library NVIDIA's adapters are read through, loaded only when
    // there is one.
    SensorReader(const QString &sysRoot, const QString &procStat,
                 const QString &nvmlLibrary = QStringLiteral("libnvidia-ml.so.1"));
    ~SensorReader();
    SensorReader(const SensorReader &) = delete;
    SensorReader &operator=(const SensorReader &) = delete;

    const QList<SensorChannel> &channels() const;
    // The sensors looked for and not found, or not readable: "no CPU temperature (no
    // k10temp, coretemp or zenpower hwmon)".
    const QStringList &missing() const;

    // One value per channel, in channels() order; none where a read failed, and for the
    // counters that give a rate (power from energy, load from busy time) at the first read.
    QList<std::optional<double>> read(qint64 nowMs);

    struct Source;

private:
    QList<SensorChannel> found;
    QStringList notFound;
    std::vector<std::unique_ptr<Source>> sources; // one per channel
};
