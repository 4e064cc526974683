#pragma once

// What a run's results depend on beside its settings, read the moment before a run: how the
// processor's clock is governed, whether the machine runs on battery and how much memory is
// free.
#include <QString>
#include <QStringList>

#include <optional>

struct PowerState
{
    QStringList governors;               // the CPU frequency governors in use, each once
    std::optional<bool> onBattery;       // none when the machine has no battery
    std::optional<qint64> freeMemoryMiB; // memory available to programs
};

// Read now (Linux: the cpufreq and power_supply classes of sysfs and /proc/meminfo; Windows:
// the power status and the memory status).
PowerState readPowerState();

// The folder sysfs is read from: QUILLMARK_SYSFS_ROOT when set (a copy of another machine's
// layout), else "/sys". Without a trailing '/'.
QString sysfsRoot();

// Readers of the kernel's own texts, kept apart so that they can be tested on any host.
namespace powertext {
// MemAvailable of /proc/meminfo in MiB; none when missing.
std::optional<qint64> availableMib(const QString &meminfo);
} // namespace powertext
