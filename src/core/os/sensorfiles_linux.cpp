// The sources and helpers the Linux sensor discovery shares.
#include "os/sensorfiles_linux.h"

#include "os/cnumber.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sensorfiles {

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

} // namespace sensorfiles
