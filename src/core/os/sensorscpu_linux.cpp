// The CPU's sensors: hwmon temperatures (k10temp, zenpower, coretemp), cpufreq clocks,
// powercap RAPL energy and /proc/stat.
#include "os/sensorfiles_linux.h"

namespace sensorfiles {

namespace {

// Temperature: AMD's k10temp or zenpower (Tdie, else Tctl), Intel's coretemp (the package).
bool addCpuTemperature(std::vector<FoundSensor> &found, const QString &sys)
{
    for (const auto &[hwmon, name] : hwmons(sys + QStringLiteral("/class/hwmon"))) {
        QStringList labels;
        if (name == QLatin1String("k10temp") || name == QLatin1String("zenpower"))
            labels = {QStringLiteral("Tdie"), QStringLiteral("Tctl")};
        else if (name == QLatin1String("coretemp"))
            labels = {QStringLiteral("Package id 0")};
        QString label;
        const QString input =
            labels.isEmpty() ? QString() : labelledTemperature(hwmon, labels, &label);
        if (input.isEmpty())
            continue;
        SensorChannel channel{QStringLiteral("cpu.temp"),
                              QStringLiteral("CPU temperature (%1 %2)").arg(name, label),
                              QStringLiteral("CPU"), SensorKind::Temperature,
                              milli(input.chopped(6) + QStringLiteral("_crit"))};
        const std::size_t before = found.size();
        addFile(found, channel, input, 0.001);
        if (found.size() > before)
            return true;
    }
    return false;
}

// Clock: the mean over the online processors.
bool addCpuClock(std::vector<FoundSensor> &found, const QString &sys)
{
    const QString cpus = sys + QStringLiteral("/devices/system/cpu");
    QStringList clocks;
    for (const QString &entry : entries(cpus, QStringLiteral("cpu[0-9]+"))) {
        const QString folder = cpus + QLatin1Char('/') + entry;
        if (firstLine(folder + QStringLiteral("/online")) == QLatin1String("0"))
            continue;
        const QString clock = folder + QStringLiteral("/cpufreq/scaling_cur_freq");
        if (QFile::exists(clock))
            clocks << clock;
    }
    auto mean = std::make_unique<MeanSource>(clocks, 0.001);
    if (clocks.isEmpty() || !mean->read(0))
        return false;
    found.push_back(
        {{QStringLiteral("cpu.clock"), QStringLiteral("CPU clock (mean of %1)").arg(clocks.size()),
          QStringLiteral("CPU"), SensorKind::Clock, std::nullopt},
         std::move(mean)});
    return true;
}

// Package power: the RAPL package domain's energy counter, readable by root alone on most
// kernels.
bool addCpuPower(std::vector<FoundSensor> &found, const QString &sys)
{
    const QString powercap = sys + QStringLiteral("/class/powercap");
    for (const QString &zone : entries(powercap, QStringLiteral("intel-rapl:[0-9]+"))) {
        const QString folder = powercap + QLatin1Char('/') + zone;
        if (!firstLine(folder + QStringLiteral("/name")).startsWith(QLatin1String("package")))
            continue;
        auto energy = std::make_unique<EnergySource>(
            folder + QStringLiteral("/energy_uj"),
            numberIn(folder + QStringLiteral("/max_energy_range_uj")));
        if (!energy->file.isOpen() || !energy->file.number())
            continue;
        found.push_back({{QStringLiteral("cpu.power"), QStringLiteral("CPU package power (RAPL)"),
                          QStringLiteral("CPU"), SensorKind::Power, std::nullopt},
                         std::move(energy)});
        return true;
    }
    return false;
}

// Load: the share of the processors' time not idle, from /proc/stat.
bool addCpuLoad(std::vector<FoundSensor> &found, const QString &stat)
{
    auto busy = std::make_unique<ProcStatSource>(stat);
    if (!busy->file.isOpen())
        return false;
    busy->read(0);
    found.push_back({{QStringLiteral("cpu.load"), QStringLiteral("CPU load"), QStringLiteral("CPU"),
                      SensorKind::Load, std::nullopt},
                     std::move(busy)});
    return true;
}

} // namespace

void addCpu(std::vector<FoundSensor> &found, QStringList &missing, const QString &sys,
            const QString &stat)
{
    if (!addCpuTemperature(found, sys))
        missing << QStringLiteral("no CPU temperature (no k10temp, zenpower or coretemp hwmon)");
    if (!addCpuClock(found, sys))
        missing << QStringLiteral("no CPU clock (no cpufreq scaling_cur_freq)");
    if (!addCpuPower(found, sys))
        missing << QStringLiteral("no CPU power (powercap RAPL energy_uj missing or not readable)");
    if (!addCpuLoad(found, stat))
        missing << QStringLiteral("no CPU load (%1 not readable)").arg(stat);
}

} // namespace sensorfiles
