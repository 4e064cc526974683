// A stand-in for NVIDIA's management library: the C functions the sensor reader takes from
// libnvidia-ml.so.1, with the same names and types, answering with values a test sets through
// fakeNvmlSet(). It knows one adapter, at PCI address 0000:01:00.0.
#include <cstring>

namespace {

struct Device
{
    unsigned temperature = 0;
    unsigned slowdown = 0; // the slowdown temperature threshold
    unsigned clockMhz = 0;
    unsigned powerMw = 0;
    unsigned powerLimitMw = 0;
    unsigned load = 0;
    unsigned long long reasons = 0;
    bool started = false;
} device;

} // namespace

extern "C" {

struct Utilization
{
    unsigned gpu;
    unsigned memory;
};
struct Memory
{
    unsigned long long total;
    unsigned long long free;
    unsigned long long used;
};

__attribute__((visibility("default"))) void fakeNvmlSet(unsigned temperature, unsigned slowdown,
                                                        unsigned clockMhz, unsigned powerMw,
                                                        unsigned powerLimitMw, unsigned load,
                                                        unsigned long long reasons)
{
    device.temperature = temperature;
    device.slowdown = slowdown;
    device.clockMhz = clockMhz;
    device.powerMw = powerMw;
    device.powerLimitMw = powerLimitMw;
    device.load = load;
    device.reasons = reasons;
}

// NVML's return codes: 0 success, 1 uninitialized, 2 invalid argument, 3 not supported.
__attribute__((visibility("default"))) int nvmlInit_v2()
{
    device.started = true;
    return 0;
}
__attribute__((visibility("default"))) int nvmlShutdown()
{
    device.started = false;
    return 0;
}
__attribute__((visibility("default"))) int nvmlDeviceGetHandleByPciBusId_v2(const char *busId,
                                                                            void **handle)
{
    if (!device.started)
        return 1;
    if (std::strcmp(busId, "0000:01:00.0") != 0)
        return 2;
    *handle = &device;
    return 0;
}
__attribute__((visibility("default"))) int nvmlDeviceGetTemperature(void *, int sensor,
                                                                    unsigned *value)
{
    *value = device.temperature;
    return sensor == 0 ? 0 : 2;
}
__attribute__((visibility("default"))) int nvmlDeviceGetTemperatureThreshold(void *, int type,
                                                                             unsigned *value)
{
    *value = device.slowdown;
    return type == 1 ? 0 : 3;
}
__attribute__((visibility("default"))) int nvmlDeviceGetClockInfo(void *, int type, unsigned *value)
{
    *value = device.clockMhz;
    return type == 0 ? 0 : 3;
}
__attribute__((visibility("default"))) int nvmlDeviceGetPowerUsage(void *, unsigned *value)
{
    *value = device.powerMw;
    return 0;
}
__attribute__((visibility("default"))) int nvmlDeviceGetEnforcedPowerLimit(void *, unsigned *value)
{
    *value = device.powerLimitMw;
    return 0;
}
__attribute__((visibility("default"))) int nvmlDeviceGetUtilizationRates(void *, Utilization *value)
{
    value->gpu = device.load;
    value->memory = 0;
    return 0;
}
// No memory figures: a driver may not give every value, and the reader names what it lacks.
__attribute__((visibility("default"))) int nvmlDeviceGetMemoryInfo(void *, Memory *)
{
    return 3;
}
// The name of drivers before NVML 12.2 only, as an older driver has it.
__attribute__((visibility("default"))) int
nvmlDeviceGetCurrentClocksThrottleReasons(void *, unsigned long long *value)
{
    *value = device.reasons;
    return 0;
}
}
