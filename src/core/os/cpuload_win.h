#pragma once

// The processors' load as Windows gives it without a driver: the idle, kernel and user times
// of all processors (GetSystemTimes), of which the kernel's holds the idle time. Without Qt,
// so that it is tested on its own under Wine.
#include <cstdint>
#include <optional>

namespace cpuload {

struct SystemTimes
{
    std::uint64_t idle = 0;   // 100 ns units, summed over the processors
    std::uint64_t kernel = 0; // idle time included
    std::uint64_t user = 0;
};

// The times now; false when the system gives none.
bool systemTimes(SystemTimes *times);

// The share of the processors' time that was not idle between two readings, in per cent;
// none when no time passed or the counters went back.
std::optional<double> busyPercent(const SystemTimes &before, const SystemTimes &after);

} // namespace cpuload
