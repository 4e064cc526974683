// Windows: what it gives without a driver of this program's own, the processors' load
// (GetSystemTimes). Temperatures, clocks and power of the processor and the graphics
// adapters come only through drivers or the vendors' libraries; each is named as not read.
#include "os/sensors.h"

#include "os/cpuload_win.h"
#include "os/sensorsource.h"

namespace {

struct CpuLoadSource : SensorReader::Source
{
    std::optional<double> read(qint64) override
    {
        cpuload::SystemTimes now;
        if (!cpuload::systemTimes(&now))
            return std::nullopt;
        const std::optional<double> busy = last ? cpuload::busyPercent(*last, now) : std::nullopt;
        last = now;
        return busy;
    }
    std::optional<cpuload::SystemTimes> last;
};

} // namespace

SensorReader::SensorReader(const QString &, const QString &, const QString &)
{
    auto load = std::make_unique<CpuLoadSource>();
    cpuload::SystemTimes first;
    if (cpuload::systemTimes(&first)) {
        load->last = first;
        found << SensorChannel{QStringLiteral("cpu.load"), QStringLiteral("CPU load"),
                               QStringLiteral("CPU"), SensorKind::Load, std::nullopt};
        sources.push_back(std::move(load));
    } else {
        notFound << QStringLiteral("no CPU load (Windows gave no processor times)");
    }
    notFound << QStringLiteral("no CPU temperature, clock or power: Windows gives them only "
                               "through a driver, which Quillmark does not install")
             << QStringLiteral("no graphics adapter sensors: not read on Windows");
}
