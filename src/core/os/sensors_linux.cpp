// The sensors of sysfs as the kernel documents them: hwmon (temperatures in millidegrees
// Celsius with their labels, power in microwatts, energy in microjoules, frequencies in Hz),
// cpufreq (kHz), powercap RAPL (microjoules), the DRM cards' own files (amdgpu's busy percent
// and memory in bytes, i915's and xe's actual GT frequency in MHz); and /proc/stat.
#include "os/cnumber.h"
#include "os/sensors.h"
#include "os/sensorsource_linux.h"
#include "os/sysfsfile_linux.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sysfs::attributeText;
using sysfs::firstLine;
using sysfs::openAttribute;
using sysfs::smallFile;

// A finite number, as the kernel writes it whatever the user's locale: "nan" and "inf" are
// no sensor's.
std::optional<double> finiteNumber(const char *text)
{
    return cnumber::parse(text, text + std::strlen(text));
}

std::optional<double> numberIn(const QString &path)
{
    return finiteNumber(firstLine(path).toUtf8().constData());
}

// The entries of a folder whose names match, in natural order (hwmon2 before hwmon10).
QStringList entries(const QString &folder, const QString &pattern)
{
    const QRegularExpression match(QRegularExpression::anchoredPattern(pattern));
    QStringList names;
    for (const QString &name :
         QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (match.match(name).hasMatch())
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

// A file opened once and read again from its start at every read.
class OpenFile
{
public:
    explicit OpenFile(const QString &path) : fd(openAttribute(path)) {}
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    bool isOpen() const { return fd >= 0; }
    // The file's text, at most 4 KiB; empty when it cannot be read.
    std::string text() const
    {
        char buffer[4096];
        const ssize_t n = fd < 0 ? -1 : ::pread(fd, buffer, sizeof buffer - 1, 0);
        return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
    }
    std::optional<double> number() const
    {
        const std::string read = text();
        return read.empty() ? std::nullopt : finiteNumber(read.c_str());
    }

private:
    int fd;
};

} // namespace

namespace {

// A value in a file, times a scale: millidegrees to degrees, microwatts to watts.
struct FileSource : SensorReader::Source
{
    FileSource(const QString &path, double factor) : file(path), scale(factor) {}
    std::optional<double> read(qint64) override
    {
        const auto value = file.number();
        return value ? std::optional<double>(*value * scale) : std::nullopt;
    }
    OpenFile file;
    double scale;
};

// The mean of several files' values, times a scale: the clocks of the online processors.
// The first files stay open; past MostKeptOpen (a machine of hundreds of processors, or a
// crafted tree of thousands) each is opened at its read, so the descriptors stay bounded.
struct MeanSource : SensorReader::Source
{
    static constexpr int MostKeptOpen = 256;

    MeanSource(const QStringList &paths, double factor) : scale(factor)
    {
        for (const QString &path : paths) {
            if (files.size() < std::size_t(MostKeptOpen))
                files.push_back(std::make_unique<OpenFile>(path));
            else
                others << path;
        }
    }
    std::optional<double> read(qint64) override
    {
        double sum = 0;
        int count = 0;
        const auto add = [&](std::optional<double> value) {
            if (value) {
                sum += *value;
                ++count;
            }
        };
        for (const auto &file : files)
            add(file->number());
        for (const QString &path : std::as_const(others))
            add(finiteNumber(smallFile(path, 64).constData()));
        return count > 0 ? std::optional<double>(sum / count * scale) : std::nullopt;
    }
    std::vector<std::unique_ptr<OpenFile>> files;
    QStringList others;
    double scale;
};

// Watts from an energy counter in microjoules, which wraps at its range.
struct EnergySource : SensorReader::Source
{
    EnergySource(const QString &path, std::optional<double> wrapsAt) : file(path), range(wrapsAt) {}
    std::optional<double> read(qint64 nowMs) override
    {
        const auto energy = file.number();
        if (!energy)
            return std::nullopt;
        std::optional<double> watts;
        if (last && nowMs > lastMs) {
            double used = *energy - *last;
            if (used < 0 && range)
                used += *range;
            if (used >= 0)
                watts = used / double(nowMs - lastMs) / 1000.0; // uJ per ms is mW
        }
        last = energy;
        lastMs = nowMs;
        return watts;
    }
    OpenFile file;
    std::optional<double> range;
    std::optional<double> last;
    qint64 lastMs = 0;
};

// The processors' busy share from the "cpu" line of /proc/stat: user nice system idle iowait
// irq softirq steal ...; idle and iowait are the idle time.
struct ProcStatSource : SensorReader::Source
{
    explicit ProcStatSource(const QString &path) : file(path) {}
    std::optional<double> read(qint64) override
    {
        const std::string stat = file.text();
        if (stat.compare(0, 4, "cpu ") != 0)
            return std::nullopt;
        const char *p = stat.c_str() + 4;
        double total = 0;
        double idle = 0;
        const char *last = stat.c_str() + stat.size();
        for (int field = 0; field < 8; ++field) {
            const char *end = nullptr;
            const std::optional<double> number = cnumber::parse(p, last, &end);
            if (!number)
                break;
            const double value = *number;
            total += value;
            if (field == 3 || field == 4)
                idle += value;
            p = end;
        }
        std::optional<double> busy;
        if (lastTotal && total > *lastTotal)
            busy = 100.0 * (1.0 - (idle - lastIdle) / (total - *lastTotal));
        lastTotal = total;
        lastIdle = idle;
        return busy;
    }
    OpenFile file;
    std::optional<double> lastTotal;
    double lastIdle = 0;
};

// The hwmon folders of sysfs (class/hwmon/hwmonN, or a device's own hwmon/hwmonN) with
// their "name".
QList<QPair<QString, QString>> hwmons(const QString &folder)
{
    QList<QPair<QString, QString>> found;
    for (const QString &entry : entries(folder, QStringLiteral("hwmon[0-9]+"))) {
        const QString path = folder + QLatin1Char('/') + entry;
        found.push_back({path, firstLine(path + QStringLiteral("/name"))});
    }
    return found;
}

// The temperature input of a hwmon whose label is one of labels, the first that has one.
QString labelledTemperature(const QString &hwmon, const QStringList &labels, QString *label)
{
    const QStringList inputs = entries(hwmon, QStringLiteral("temp[0-9]+_label"));
    for (const QString &wanted : labels) {
        for (const QString &file : inputs) {
            if (firstLine(hwmon + QLatin1Char('/') + file) == wanted) {
                *label = wanted;
                return hwmon + QLatin1Char('/') + file.chopped(6) + QStringLiteral("_input");
            }
        }
    }
    return QString();
}

std::optional<double> milli(const QString &path)
{
    const auto value = numberIn(path);
    return value ? std::optional<double>(*value / 1000.0) : std::nullopt;
}

void addFile(std::vector<FoundSensor> &found, SensorChannel channel, const QString &path,
             double scale)
{
    auto source = std::make_unique<FileSource>(path, scale);
    if (!source->file.isOpen() || !source->file.number())
        return;
    found.push_back({std::move(channel), std::move(source)});
}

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

// What a card's device's uevent says of it: its driver, PCI id and PCI address.
struct CardIdentity
{
    QString driver;  // "amdgpu"
    QString id;      // "1002:73BF"
    QString address; // "0000:03:00.0"
};

CardIdentity identityOf(const QString &device)
{
    CardIdentity identity;
    {
        for (const QByteArray &line : smallFile(device + QStringLiteral("/uevent")).split('\n')) {
            const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
            if (line.startsWith("DRIVER="))
                identity.driver = value;
            else if (line.startsWith("PCI_ID="))
                identity.id = value;
            else if (line.startsWith("PCI_SLOT_NAME="))
                identity.address = value;
        }
    }
    return identity;
}

// Whether a card drives a display: one of its connectors (class/drm/cardN-DP-1, ...) has a
// monitor connected and not switched off.
bool drivesDisplay(const QString &drm, const QString &card)
{
    for (const QString &connector :
         entries(drm, QRegularExpression::escape(card) + QStringLiteral("-.+"))) {
        const QString folder = drm + QLatin1Char('/') + connector;
        if (firstLine(folder + QStringLiteral("/status")) == QLatin1String("connected") &&
            firstLine(folder + QStringLiteral("/enabled")) != QLatin1String("disabled"))
            return true;
    }
    return false;
}

void addAmdGpu(std::vector<FoundSensor> &found, const QString &prefix, const QString &name,
               const QString &device)
{
    for (const auto &[hwmon, hwmonName] : hwmons(device + QStringLiteral("/hwmon"))) {
        if (hwmonName != QLatin1String("amdgpu"))
            continue;
        const struct
        {
            const char *label;
            const char *id;
            const char *text;
        } temperatures[] = {{"edge", "temp", "temperature"},
                            {"junction", "hotspot", "hotspot temperature"},
                            {"mem", "memtemp", "memory temperature"}};
        for (const auto &temperature : temperatures) {
            QString label;
            const QString input =
                labelledTemperature(hwmon, {QString::fromLatin1(temperature.label)}, &label);
            if (input.isEmpty())
                continue;
            addFile(found,
                    {prefix + QLatin1String(temperature.id),
                     QStringLiteral("GPU %1 (%2)").arg(QLatin1String(temperature.text), label),
                     name, SensorKind::Temperature,
                     milli(input.chopped(6) + QStringLiteral("_crit"))},
                    input, 0.001);
        }
        // power1_average on most cards; newer kernels give power1_input on some.
        const std::optional<double> cap = numberIn(hwmon + QStringLiteral("/power1_cap"));
        const std::optional<double> capW = cap ? std::optional<double>(*cap / 1e6) : std::nullopt;
        for (const char *file : {"/power1_average", "/power1_input"}) {
            const std::size_t before = found.size();
            addFile(found,
                    {prefix + QStringLiteral("power"), QStringLiteral("GPU power"), name,
                     SensorKind::Power, capW},
                    hwmon + QLatin1String(file), 1e-6);
            if (found.size() > before)
                break;
        }
        addFile(found,
                {prefix + QStringLiteral("clock"), QStringLiteral("GPU shader clock"), name,
                 SensorKind::Clock, std::nullopt},
                hwmon + QStringLiteral("/freq1_input"), 1e-6);
        break;
    }
    addFile(found,
            {prefix + QStringLiteral("load"), QStringLiteral("GPU load"), name, SensorKind::Load,
             std::nullopt},
            device + QStringLiteral("/gpu_busy_percent"), 1);
    addFile(found,
            {prefix + QStringLiteral("vram"), QStringLiteral("GPU memory used"), name,
             SensorKind::Memory, std::nullopt},
            device + QStringLiteral("/mem_info_vram_used"), 1.0 / (1024 * 1024));
}

void addIntelGpu(std::vector<FoundSensor> &found, const QString &prefix, const QString &name,
                 const QString &card, const QString &device, const QString &driver)
{
    // i915: the card's gt_act_freq_mhz; xe: each GT's freq0/act_freq, the first tile's.
    const QString clock = driver == QLatin1String("xe")
                              ? device + QStringLiteral("/tile0/gt0/freq0/act_freq")
                              : card + QStringLiteral("/gt_act_freq_mhz");
    addFile(found,
            {prefix + QStringLiteral("clock"), QStringLiteral("GPU actual GT clock"), name,
             SensorKind::Clock, std::nullopt},
            clock, 1);
    for (const auto &[hwmon, hwmonName] : hwmons(device + QStringLiteral("/hwmon"))) {
        if (hwmonName != driver)
            continue;
        auto energy =
            std::make_unique<EnergySource>(hwmon + QStringLiteral("/energy1_input"), std::nullopt);
        if (!energy->file.isOpen() || !energy->file.number())
            continue;
        found.push_back({{prefix + QStringLiteral("power"), QStringLiteral("GPU power (energy)"),
                          name, SensorKind::Power, std::nullopt},
                         std::move(energy)});
        break;
    }
}

// Every graphics adapter with a driver, the ones driving a display first, so that "GPU 0" is
// the display's where it can be told (an offloading laptop renders on the other; it is read
// too).
void addGpus(std::vector<FoundSensor> &found, QStringList &missing, const QString &sys,
             const QString &nvmlLibrary)
{
    const QString drm = sys + QStringLiteral("/class/drm");
    QStringList cards;
    QStringList others;
    for (const QString &card : entries(drm, QStringLiteral("card[0-9]+")))
        (drivesDisplay(drm, card) ? cards : others) << card;
    cards << others;

    NvidiaSensors nvidia(nvmlLibrary);
    int index = 0;
    for (const QString &card : std::as_const(cards)) {
        const QString folder = drm + QLatin1Char('/') + card;
        const QString device = folder + QStringLiteral("/device");
        const CardIdentity identity = identityOf(device);
        const QString &driver = identity.driver;
        if (driver.isEmpty())
            continue;
        const QString prefix = QStringLiteral("gpu%1.").arg(index);
        const QString name = QStringLiteral("GPU %1 (%2, %3)")
                                 .arg(index)
                                 .arg(identity.id.isEmpty() ? card : identity.id, driver);
        const std::size_t before = found.size();
        if (driver == QLatin1String("amdgpu"))
            addAmdGpu(found, prefix, name, device);
        else if (driver == QLatin1String("i915") || driver == QLatin1String("xe"))
            addIntelGpu(found, prefix, name, folder, device, driver);
        else if (driver == QLatin1String("nvidia"))
            nvidia.add(found, missing, prefix, name, identity.address);
        if (found.size() == before && driver != QLatin1String("nvidia"))
            missing << QStringLiteral("no sensors of %1").arg(name);
        ++index;
    }
    if (index == 0)
        missing << QStringLiteral("no graphics adapter with a driver in %1").arg(drm);
}

} // namespace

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

SensorReader::~SensorReader() = default;

const QList<SensorChannel> &SensorReader::channels() const
{
    return found;
}

const QStringList &SensorReader::missing() const
{
    return notFound;
}

QList<std::optional<double>> SensorReader::read(qint64 nowMs)
{
    QList<std::optional<double>> values;
    values.reserve(qsizetype(sources.size()));
    for (const auto &source : sources)
        values << source->read(nowMs);
    return values;
}
