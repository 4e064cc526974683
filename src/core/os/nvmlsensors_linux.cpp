// NVIDIA's driver keeps its adapters' sensors behind NVML, its management library. It is
// loaded at run time when there is an NVIDIA adapter, never linked: a machine without the
// driver has no such library, and one with it may have any version. Only functions present
// since the early NVML releases are used, by their exported names, with the documented
// types: opaque device handles, unsigned ints in degrees, MHz, milliwatts and percent.
#include "os/sensorsource_linux.h"

#include <QFile>

#include <dlfcn.h>

namespace {

using Return = int; // nvmlReturn_t; NVML_SUCCESS is 0
struct DeviceStruct;
using Device = DeviceStruct *; // nvmlDevice_t
struct Utilization             // nvmlUtilization_t
{
    unsigned int gpu;
    unsigned int memory;
};
struct Memory // nvmlMemory_t (version 1)
{
    unsigned long long total;
    unsigned long long free;
    unsigned long long used;
};

constexpr int TemperatureGpu = 0;    // NVML_TEMPERATURE_GPU
constexpr int ThresholdSlowdown = 1; // NVML_TEMPERATURE_THRESHOLD_SLOWDOWN
constexpr int ClockGraphics = 0;     // NVML_CLOCK_GRAPHICS

} // namespace

// The loaded library and the functions taken from it; shut down and unloaded with the last
// sensor that reads through it.
class Nvml
{
public:
    using Init = Return (*)();
    using Shutdown = Return (*)();
    using HandleByBusId = Return (*)(const char *, Device *);
    using Temperature = Return (*)(Device, int, unsigned int *);
    using Threshold = Return (*)(Device, int, unsigned int *);
    using Clock = Return (*)(Device, int, unsigned int *);
    using Power = Return (*)(Device, unsigned int *);
    using PowerLimit = Return (*)(Device, unsigned int *);
    using Utilizations = Return (*)(Device, Utilization *);
    using MemoryInfo = Return (*)(Device, Memory *);
    using Reasons = Return (*)(Device, unsigned long long *);

    // Loads library and starts NVML; on failure, isReady() is false and error() says why.
    explicit Nvml(const QString &library)
        : handle(::dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!handle) {
            failure = QStringLiteral("%1 could not be loaded").arg(library);
            return;
        }
        init = take<Init>("nvmlInit_v2");
        shutdown = take<Shutdown>("nvmlShutdown");
        handleByBusId = take<HandleByBusId>("nvmlDeviceGetHandleByPciBusId_v2");
        temperature = take<Temperature>("nvmlDeviceGetTemperature");
        threshold = take<Threshold>("nvmlDeviceGetTemperatureThreshold");
        clock = take<Clock>("nvmlDeviceGetClockInfo");
        power = take<Power>("nvmlDeviceGetPowerUsage");
        powerLimit = take<PowerLimit>("nvmlDeviceGetEnforcedPowerLimit");
        utilization = take<Utilizations>("nvmlDeviceGetUtilizationRates");
        memory = take<MemoryInfo>("nvmlDeviceGetMemoryInfo");
        // Renamed in NVML 12.2; the old name stays exported for older drivers.
        reasons = take<Reasons>("nvmlDeviceGetCurrentClocksEventReasons");
        if (!reasons)
            reasons = take<Reasons>("nvmlDeviceGetCurrentClocksThrottleReasons");
        if (!init || !shutdown || !handleByBusId) {
            failure = QStringLiteral("%1 is not NVML (no nvmlInit_v2)").arg(library);
            return;
        }
        const Return started = init();
        if (started != 0) {
            failure = QStringLiteral("NVML did not start (error %1)").arg(started);
            return;
        }
        running = true;
    }
    ~Nvml()
    {
        if (running)
            shutdown();
        if (handle)
            ::dlclose(handle);
    }
    Nvml(const Nvml &) = delete;
    Nvml &operator=(const Nvml &) = delete;

    bool isReady() const { return running; }
    const QString &error() const { return failure; }

    Init init = nullptr;
    Shutdown shutdown = nullptr;
    HandleByBusId handleByBusId = nullptr;
    Temperature temperature = nullptr;
    Threshold threshold = nullptr;
    Clock clock = nullptr;
    Power power = nullptr;
    PowerLimit powerLimit = nullptr;
    Utilizations utilization = nullptr;
    MemoryInfo memory = nullptr;
    Reasons reasons = nullptr;

private:
    template <typename Function> Function take(const char *name)
    {
        return reinterpret_cast<Function>(::dlsym(handle, name));
    }

    void *handle;
    bool running = false;
    QString failure;
};

namespace {

// One value of one adapter, read through NVML at every read.
struct NvmlSource : SensorReader::Source
{
    using Reader = std::optional<double> (*)(const Nvml &, Device);
    NvmlSource(std::shared_ptr<Nvml> library, Device adapter, Reader reader)
        : nvml(std::move(library)), device(adapter), readValue(reader)
    {}
    std::optional<double> read(qint64) override { return readValue(*nvml, device); }

    std::shared_ptr<Nvml> nvml;
    Device device;
    Reader readValue;
};

// Calls an NVML getter of one unsigned value; the value over divisor, none when it failed.
template <typename Getter> std::optional<double> unsignedValue(Getter get, double divisor = 1)
{
    unsigned int value = 0;
    if (get(&value) != 0)
        return std::nullopt;
    return value / divisor;
}

std::optional<double> temperatureOf(const Nvml &nvml, Device device)
{
    if (!nvml.temperature)
        return std::nullopt;
    return unsignedValue(
        [&](unsigned int *value) { return nvml.temperature(device, TemperatureGpu, value); });
}

std::optional<double> clockOf(const Nvml &nvml, Device device)
{
    if (!nvml.clock)
        return std::nullopt;
    return unsignedValue(
        [&](unsigned int *value) { return nvml.clock(device, ClockGraphics, value); });
}

std::optional<double> powerOf(const Nvml &nvml, Device device)
{
    if (!nvml.power)
        return std::nullopt;
    return unsignedValue([&](unsigned int *value) { return nvml.power(device, value); }, 1000);
}

std::optional<double> loadOf(const Nvml &nvml, Device device)
{
    Utilization value{};
    if (!nvml.utilization || nvml.utilization(device, &value) != 0)
        return std::nullopt;
    return double(value.gpu);
}

std::optional<double> memoryOf(const Nvml &nvml, Device device)
{
    Memory value{};
    if (!nvml.memory || nvml.memory(device, &value) != 0)
        return std::nullopt;
    return double(value.used) / (1024.0 * 1024.0);
}

std::optional<double> reasonsOf(const Nvml &nvml, Device device)
{
    unsigned long long value = 0;
    if (!nvml.reasons || nvml.reasons(device, &value) != 0)
        return std::nullopt;
    return double(value & 0xffffffffULL); // the defined reasons are all in the low bits
}

} // namespace

NvidiaSensors::NvidiaSensors(const QString &library) : libraryName(library) {}

NvidiaSensors::~NvidiaSensors() = default;

bool NvidiaSensors::loadLibrary()
{
    if (!tried) {
        tried = true;
        auto loaded = std::make_shared<Nvml>(libraryName);
        if (loaded->isReady())
            nvml = std::move(loaded);
        else
            loadError = loaded->error();
    }
    return nvml != nullptr;
}

void NvidiaSensors::add(std::vector<FoundSensor> &found, QStringList &missing,
                        const QString &prefix, const QString &name, const QString &busId)
{
    if (!loadLibrary()) {
        missing << QStringLiteral("no sensors of %1: %2").arg(name, loadError);
        return;
    }
    Device device = nullptr;
    if (busId.isEmpty() || nvml->handleByBusId(busId.toLatin1().constData(), &device) != 0) {
        missing << QStringLiteral("no sensors of %1: NVML does not know the adapter at %2")
                       .arg(name, busId.isEmpty() ? QStringLiteral("(no PCI address)") : busId);
        return;
    }

    const Nvml &library = *nvml;
    const std::optional<double> temperatureLimit =
        library.threshold ? unsignedValue([&](unsigned int *value) {
            return library.threshold(device, ThresholdSlowdown, value);
        })
                          : std::nullopt;
    const std::optional<double> powerLimit =
        library.powerLimit
            ? unsignedValue([&](unsigned int *value) { return library.powerLimit(device, value); },
                            1000)
            : std::nullopt;
    const struct
    {
        const char *id;
        const char *label;
        SensorKind kind;
        std::optional<double> limit;
        NvmlSource::Reader reader;
    } sensors[] = {
        {"temp", "GPU temperature", SensorKind::Temperature, temperatureLimit, temperatureOf},
        {"power", "GPU power", SensorKind::Power, powerLimit, powerOf},
        {"clock", "GPU graphics clock", SensorKind::Clock, std::nullopt, clockOf},
        {"load", "GPU load", SensorKind::Load, std::nullopt, loadOf},
        {"vram", "GPU memory used", SensorKind::Memory, std::nullopt, memoryOf},
        {"reasons", "GPU clock event reasons (NVML)", SensorKind::ClockReasons, std::nullopt,
         reasonsOf},
    };
    for (const auto &sensor : sensors) {
        auto source = std::make_unique<NvmlSource>(nvml, device, sensor.reader);
        if (!source->read(0)) {
            missing << QStringLiteral("no %1 of %2 (NVML gives none)")
                           .arg(QString::fromLatin1(sensor.label), name);
            continue;
        }
        found.push_back({{prefix + QLatin1String(sensor.id), QString::fromLatin1(sensor.label),
                          name, sensor.kind, sensor.limit},
                         std::move(source)});
    }
}
