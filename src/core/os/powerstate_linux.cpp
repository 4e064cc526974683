// The cpufreq governors (devices/system/cpu/cpuN/cpufreq/scaling_governor) and the power
// supplies (class/power_supply/NAME with "type", "scope" and "status") of sysfs, as the
// kernel's ABI documents them; the memory of /proc/meminfo.
#include "os/powerstate.h"
#include "os/sysfsfile_linux.h"

#include <QDir>
#include <QFile>

namespace {

using sysfs::firstLine;

QStringList governors(const QString &sys)
{
    QStringList found;
    const QDir cpus(sys + QStringLiteral("/devices/system/cpu"));
    for (const QString &cpu : cpus.entryList({QStringLiteral("cpu*")}, QDir::Dirs)) {
        const QString governor =
            firstLine(cpus.filePath(cpu + QStringLiteral("/cpufreq/scaling_governor")));
        if (!governor.isEmpty() && !found.contains(governor))
            found << governor;
    }
    return found;
}

// A system battery (not a mouse's: their scope is "Device") that discharges means the
// machine runs on it; with batteries that do not, it runs on mains.
std::optional<bool> onBattery(const QString &sys)
{
    const QDir supplies(sys + QStringLiteral("/class/power_supply"));
    std::optional<bool> discharging;
    for (const QString &name : supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = supplies.filePath(name) + QLatin1Char('/');
        if (firstLine(folder + QStringLiteral("type")) != QLatin1String("Battery") ||
            firstLine(folder + QStringLiteral("scope")) == QLatin1String("Device"))
            continue;
        const bool thisOne =
            firstLine(folder + QStringLiteral("status")) == QLatin1String("Discharging");
        discharging = discharging.value_or(false) || thisOne;
    }
    return discharging;
}

} // namespace

PowerState readPowerState()
{
    const QString sys = sysfsRoot();
    PowerState state;
    state.governors = governors(sys);
    state.onBattery = onBattery(sys);
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly))
        state.freeMemoryMiB = powertext::availableMib(QString::fromLatin1(meminfo.readAll()));
    return state;
}
