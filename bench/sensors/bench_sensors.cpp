// One reading of every sensor of an AMD machine (a Ryzen with a Radeon: 11 sensors from 12
// sysfs files and /proc/stat), as the game's watch takes it once a second, against a floor
// that reads the same files with plain pread() calls on descriptors kept open and converts
// each number with strtod().
#include "fakesysfs.h"
#include "os/sensors.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The fake tree, laid out once for both benchmarks.
const QTemporaryDir &tree()
{
    static QTemporaryDir folder;
    static const bool laidOut = layOutSysfs(folder.path(), amdMachine());
    (void)laidOut;
    return folder;
}

void sensorReader(benchmark::State &state)
{
    SensorReader reader(tree().path(), QStringLiteral("/proc/stat"));
    if (reader.channels().size() != 11) {
        state.SkipWithError("the fake machine's sensors were not all found");
        return;
    }
    qint64 nowMs = 0;
    for (auto _ : state) {
        nowMs += 1000;
        benchmark::DoNotOptimize(reader.read(nowMs));
    }
}

void plainReadFloor(benchmark::State &state)
{
    const QString root = tree().path();
    const char *files[] = {
        "/class/hwmon/hwmon2/temp1_input",
        "/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq",
        "/devices/system/cpu/cpu1/cpufreq/scaling_cur_freq",
        "/class/powercap/intel-rapl:0/energy_uj",
        "/class/drm/card1/device/hwmon/hwmon4/temp1_input",
        "/class/drm/card1/device/hwmon/hwmon4/temp2_input",
        "/class/drm/card1/device/hwmon/hwmon4/temp3_input",
        "/class/drm/card1/device/hwmon/hwmon4/power1_average",
        "/class/drm/card1/device/hwmon/hwmon4/freq1_input",
        "/class/drm/card1/device/gpu_busy_percent",
        "/class/drm/card1/device/mem_info_vram_used",
    };
    std::vector<int> fds;
    for (const char *file : files)
        fds.push_back(::open(QFile::encodeName(root + QLatin1String(file)).constData(), O_RDONLY));
    fds.push_back(::open("/proc/stat", O_RDONLY));
    char buffer[4096];
    for (auto _ : state) {
        double values[16] = {};
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const ssize_t n = ::pread(fds[i], buffer, sizeof buffer - 1, 0);
            buffer[n > 0 ? n : 0] = '\0';
            const char *p = buffer + (i + 1 == fds.size() ? 4 : 0); // past "cpu "
            char *end = nullptr;
            values[i] = std::strtod(p, &end);
            if (i + 1 == fds.size()) { // the cpu line's eight counters
                for (int field = 1; field < 8; ++field)
                    values[i] += std::strtod(end, &end);
            }
        }
        benchmark::DoNotOptimize(values);
    }
    for (int fd : fds)
        ::close(fd);
}

BENCHMARK(sensorReader)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainReadFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
