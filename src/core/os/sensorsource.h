#pragma once

// What reads one sensor channel, on either system.
#include "os/sensors.h"

#include <optional>

struct SensorReader::Source
{
    virtual ~Source() = default;
    // The channel's value now; none when it cannot be read, and for a rate at its first read.
    virtual std::optional<double> read(qint64 nowMs) = 0;
};
