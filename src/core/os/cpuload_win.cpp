#include "os/cpuload_win.h"

#include "os/windowsheaders_win.h"

namespace cpuload {

namespace {

std::uint64_t units(const FILETIME &time)
{
    return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

bool systemTimes(SystemTimes *times)
{
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user))
        return false;
    *times = {units(idle), units(kernel), units(user)};
    return true;
}

std::optional<double> busyPercent(const SystemTimes &before, const SystemTimes &after)
{
    if (after.idle < before.idle || after.kernel < before.kernel || after.user < before.user)
        return std::nullopt;
    const double total = double(after.kernel - before.kernel) + double(after.user - before.user);
    if (total <= 0)
        return std::nullopt;
    const double idle = double(after.idle - before.idle);
    const double busy = 100.0 * (1.0 - idle / total);
    return busy < 0 ? 0.0 : busy > 100 ? 100.0 : busy;
}

} // namespace cpuload
