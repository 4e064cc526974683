// Windows: no sensor is read yet; every run says so once.
#include "os/sensors.h"

struct SensorReader::Source
{
    virtual ~Source() = default;
};

SensorReader::SensorReader(const QString &, const QString &, const QString &)
{
    notFound << QStringLiteral("no sensors: they are read on Linux only");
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

QList<std::optional<double>> SensorReader::read(qint64)
{
    return {};
}
