#include "os/powerstate.h"

#include <windows.h>

PowerState readPowerState()
{
    PowerState state;
    SYSTEM_POWER_STATUS power{};
    // BatteryFlag 128: no system battery.
    if (::GetSystemPowerStatus(&power) && power.BatteryFlag != 128 && power.BatteryFlag != 255)
        state.onBattery = power.ACLineStatus == 0;
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (::GlobalMemoryStatusEx(&memory))
        state.freeMemoryMiB = qint64(memory.ullAvailPhys / (1024 * 1024));
    return state;
}
