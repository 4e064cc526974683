// The sensors of sysfs as the kernel documents them: hwmon (temperatures in millidegrees
// Celsius with their labels, power in microwatts, energy in microjoules, frequencies in Hz),
// cpufreq (kHz), powercap RAPL (microjoules), the DRM cards' own files (amdgpu's busy percent
// and memory in bytes, i915's and xe's actual GT frequency in MHz); and /proc/stat. The reader
// reads what the CPU's and the adapters' discovery found.
#include "os/sensorfiles_linux.h"
#include "os/sensors.h"

using sensorfiles::addCpu;
using sensorfiles::addGpus;

SensorReader::SensorReader(const QString &sysRoot, const QString &procStat,
                           const QString &nvmlLibrary)
{
    std::vector<FoundSensor> all;
    addCpu(all, notFound, sysRoot, procStat);
    addGpus(all, notFound, sysRoot, nvmlLibrary);
    for (FoundSensor &one : all) {
        found << one.channel;
        sources.push_back(std::move(one.source));
    }
}
