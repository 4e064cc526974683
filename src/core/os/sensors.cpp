// The sensor reader's part that is the same on every system: its channels and what it could
// not find, read one source after another.
#include "os/sensors.h"

#include "os/sensorsource.h"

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
