#pragma once

// What the Linux sensor discovery shares: the sources that read sysfs files and /proc/stat,
// and the helpers that find hwmon folders, labelled temperatures and numbered entries. The
// CPU's discovery (sensorscpu_linux.cpp) and the graphics adapters'
// (sensorsgpu_linux.cpp) add what they find through them.
#include "os/cnumber.h"
#include "os/sensorsource_linux.h"
#include "os/sysfsfile_linux.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sensorfiles {

using sysfs::attributeText;
using sysfs::firstLine;
using sysfs::openAttribute;
using sysfs::smallFile;

// A finite number, as the kernel writes it whatever the user's locale: "nan" and "inf" are
// no sensor's.
std::optional<double> finiteNumber(const char *text);
std::optional<double> numberIn(const QString &path);
// The entries of a folder whose names match, in natural order (hwmon2 before hwmon10).
QStringList entries(const QString &folder, const QString &pattern);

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
QList<QPair<QString, QString>> hwmons(const QString &folder);
// The temperature input of a hwmon whose label is one of labels, the first that has one.
QString labelledTemperature(const QString &hwmon, const QStringList &labels, QString *label);
std::optional<double> milli(const QString &path);
void addFile(std::vector<FoundSensor> &found, SensorChannel channel, const QString &path,
             double scale);

// The CPU's temperature, clock, power and load; what it lacks goes to missing.
void addCpu(std::vector<FoundSensor> &found, QStringList &missing, const QString &sys,
            const QString &stat);
// Every graphics adapter with a driver, the ones driving a display first.
void addGpus(std::vector<FoundSensor> &found, QStringList &missing, const QString &sys,
             const QString &nvmlLibrary);

} // namespace sensorfiles
