#pragma once

// What the Linux sensor readers share: a sensor found, with the source that reads it.
#include "os/sensors.h"
#include "os/sensorsource.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct FoundSensor
{
    SensorChannel channel;
    std::unique_ptr<SensorReader::Source> source;
};

class Nvml;

// NVIDIA's adapters, read through NVML: the library is loaded at the first one (never when the
// machine has none) and shared by all of them.
class NvidiaSensors
{
public:
    // library: the NVML library to load, "libnvidia-ml.so.1" for the system's.
    explicit NvidiaSensors(const QString &library);
    ~NvidiaSensors();

    // The sensors of the adapter at that PCI address ("0000:01:00.0"), named name, with
    // channel ids from prefix ("gpu0."); what could not be read goes to missing.
    void add(std::vector<FoundSensor> &found, QStringList &missing, const QString &prefix,
             const QString &name, const QString &busId);

private:
    // Loads NVML at the first call; whether it is there (loadError says why not).
    bool loadLibrary();

    QString libraryName;
    std::shared_ptr<Nvml> nvml; // loaded at the first adapter
    bool tried = false;
    QString loadError;
};
