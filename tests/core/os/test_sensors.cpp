// The machine's sensors read from sysfs trees laid out as the kernel's hwmon, cpufreq,
// powercap and amdgpu documentation gives them (millidegrees, microwatts, microjoules, kHz,
// Hz, bytes, labels), and /proc/stat's "cpu" line; then what a run's samples come to, and
// when a run counts as throttled.
#include "fakesysfs.h"
#include "os/sensors.h"
#include "results/runsensors.h"
#include "testenvironment.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <dlfcn.h>

using Values = QList<std::optional<double>>;
// Makes the list type known to Qt's meta-type system, which the test tables need to store it in a
// column and fetch it back.
Q_DECLARE_METATYPE(Values)

namespace {

// An Intel laptop: coretemp, RAPL without read permission (left out), i915.
const QStringList IntelMachine{
    "class/hwmon/hwmon5/name=coretemp",
    "class/hwmon/hwmon5/temp1_input=74000",
    "class/hwmon/hwmon5/temp1_label=Package id 0",
    "class/hwmon/hwmon5/temp1_crit=100000",
    "class/hwmon/hwmon5/temp2_input=70000",
    "class/hwmon/hwmon5/temp2_label=Core 0",
    "devices/system/cpu/cpu0/cpufreq/scaling_cur_freq=2800000",
    "class/drm/card0/device/uevent=DRIVER=i915\nPCI_CLASS=30000\nPCI_ID=8086:A7A0",
    "class/drm/card0/gt_act_freq_mhz=1300",
    "class/drm/card0/device/hwmon/hwmon6/name=i915",
    "class/drm/card0/device/hwmon/hwmon6/energy1_input=100000000"};

// An NVIDIA card as its uevent gives it; its sensors come from NVML.
const QStringList NvidiaMachine{
    "class/drm/card0/device/uevent=DRIVER=nvidia\nPCI_CLASS=30000\nPCI_ID=10DE:2684\n"
    "PCI_SUBSYS_ID=10DE:16F3\nPCI_SLOT_NAME=0000:01:00.0",
    "class/drm/card0-DP-1/status=connected"};

// A laptop whose panel hangs on the Intel GPU (card0) and whose AMD GPU (card1) drives an
// external monitor; the panel is off.
QStringList twoGpuLaptop()
{
    // Keeps only the graphics entries of the AMD machine. Its processor files drop out, which is
    // why the row using this tree expects the three messages about missing CPU sensors.
    QStringList files = amdMachine().filter(QStringLiteral("class/drm/"));
    files << "class/drm/card0/device/uevent=DRIVER=i915\nPCI_CLASS=30000\nPCI_ID=8086:A7A0"
          << "class/drm/card0/gt_act_freq_mhz=1300"
          << "class/drm/card0-eDP-1/status=connected"
          << "class/drm/card0-eDP-1/enabled=disabled";
    return files;
}

// Sets what the stand-in NVML answers. The library stays loaded, so the reader's loading of it
// finds these values.
void scriptNvml(unsigned temperature, unsigned clockMhz, unsigned powerMw,
                unsigned long long reasons)
{
    // Opening a library that is already loaded gives the same instance, so values set through this
    // handle are the ones the reader gets. The handle is not closed, which keeps the library and
    // its values in place.
    void *library = dlopen(FAKE_NVML, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    using Set =
        void (*)(unsigned, unsigned, unsigned, unsigned, unsigned, unsigned, unsigned long long);
    // The arguments are temperature, slowdown temperature, clock, power, power limit, load and
    // event reasons. Power is in milliwatts: the 450000 passed below must come back as a limit of
    // 450 W.
    const auto set = reinterpret_cast<Set>(dlsym(library, "fakeNvmlSet"));
    QVERIFY(set);
    set(temperature, 83, clockMhz, powerMw, 450000, 99, reasons);
}

QString procStat(const QString &folder, const QByteArray &cpuLine)
{
    const QString path = folder + QStringLiteral("/stat");
    QFile file(path);
    // Truncating lets a second call replace the counters under the same path, as machines() does
    // between two reads. The extra cpu0 and intr lines make sure that only the summary "cpu" line
    // is taken.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(cpuLine + "\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 12345\n");
    return path;
}

} // namespace

// The first tests build a sysfs tree in a temporary folder, point a SensorReader at it and compare
// its channels and values. The throttling test needs no files: it hands made-up channels and
// samples straight to runSensors.
class TestSensors : public QObject
{
    Q_OBJECT

private slots:
    void machines_data()
    {
        // The ids are expected in this order, and the first values stand at the same positions. A
        // missing message ending in '*' is compared only up to the star, because the rest depends
        // on the temporary folder.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<Values>("first");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("nvml");

        // CPU power and load have no value on the first read, as both come from counters that need
        // two readings. GPU power is a direct reading here and shows at once.
        QTest::newRow("AMD CPU and GPU")
            << amdMachine()
            << QStringList{"cpu.temp",   "cpu.clock",    "cpu.power",    "cpu.load",
                           "gpu0.temp",  "gpu0.hotspot", "gpu0.memtemp", "gpu0.power",
                           "gpu0.clock", "gpu0.load",    "gpu0.vram"}
            << Values{61.25, 4000.0, std::nullopt, std::nullopt, 71.0,  88.0,
                      80.0,  255.0,  2450.0,       97.0,         4096.0}
            << QStringList{} << QString();
        // The units change on the way: 74000 millidegrees become 74 °C and 2800000 kHz become 2800
        // MHz, while the GPU clock is already in MHz. GPU power comes from an energy counter, so
        // its first value is empty.
        QTest::newRow("Intel CPU and GPU")
            << IntelMachine
            << QStringList{"cpu.temp", "cpu.clock", "cpu.load", "gpu0.clock", "gpu0.power"}
            << Values{74.0, 2800.0, std::nullopt, 1300.0, std::nullopt}
            << QStringList{"no CPU power (powercap RAPL energy_uj missing or not readable)"}
            << QString();
        // The card's uevent names no driver, so it gives no GPU channels. CPU load remains, since
        // it comes from the stat file and not from the sysfs tree.
        QTest::newRow("a virtual machine: nothing")
            << QStringList{"class/drm/card0/device/uevent=PCI_ID=1234:1111"}
            << QStringList{"cpu.load"} << Values{std::nullopt}
            << QStringList{"no CPU temperature (no k10temp, zenpower or coretemp hwmon)",
                           "no CPU clock (no cpufreq scaling_cur_freq)",
                           "no CPU power (powercap RAPL energy_uj missing or not readable)",
                           "no graphics adapter with a driver in *"}
            << QString();
        const QStringList noCpu{"no CPU temperature (no k10temp, zenpower or coretemp hwmon)",
                                "no CPU clock (no cpufreq scaling_cur_freq)",
                                "no CPU power (powercap RAPL energy_uj missing or not readable)"};
        QTest::newRow("NVIDIA GPU through NVML")
            << NvidiaMachine << QStringList{"cpu.load",   "gpu0.temp", "gpu0.power",
                                            "gpu0.clock", "gpu0.load", "gpu0.reasons"}
            << Values{std::nullopt, 64.0, 312.5, 2520.0, 99.0, 4.0}
            << noCpu + QStringList{"no GPU memory used of GPU 0 (10DE:2684, nvidia) (NVML "
                                   "gives none)"}
            << QStringLiteral(FAKE_NVML);
        // The path does not exist, so loading fails. The card then has no channels at all, and a
        // single message naming the path takes their place.
        QTest::newRow("NVIDIA GPU without NVML")
            << NvidiaMachine << QStringList{"cpu.load"} << Values{std::nullopt}
            << noCpu + QStringList{"no sensors of GPU 0 (10DE:2684, nvidia): "
                                   "/nonexistent/libnvidia-ml.so.1 could not be loaded"}
            << QStringLiteral("/nonexistent/libnvidia-ml.so.1");
        // GPU numbers follow display use and not the card number: the AMD card1 becomes gpu0, and
        // the Intel card0, whose panel is connected but disabled, becomes gpu1.
        QTest::newRow("two GPUs: the one driving a display first")
            << twoGpuLaptop()
            << QStringList{"cpu.load",   "gpu0.temp", "gpu0.hotspot", "gpu0.memtemp", "gpu0.power",
                           "gpu0.clock", "gpu0.load", "gpu0.vram",    "gpu1.clock"}
            << Values{std::nullopt, 71.0, 88.0, 80.0, 255.0, 2450.0, 97.0, 4096.0, 1300.0} << noCpu
            << QString();
    }
    void machines()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, ids);
        QFETCH(Values, first);
        QFETCH(QStringList, missing);
        QFETCH(QString, nvml);

        QTemporaryDir sys;
        QVERIFY(layOutSysfs(sys.path(), files));
        const QString stat = procStat(sys.path(), "cpu  1000 0 1000 8000 0 0 0 0 0 0");
        scriptNvml(64, 2520, 312500, 0x4);
        SensorReader reader(sys.path(), stat, nvml);
        QStringList found;
        for (const SensorChannel &channel : reader.channels())
            found << channel.id;
        QCOMPARE(found, ids);
        QCOMPARE(reader.read(1000), first);
        if (ids.contains(QStringLiteral("gpu0.reasons"))) {
            // NVML's slowdown temperature and enforced power limit are the limits.
            QCOMPARE(reader.channels().at(1).limit, std::optional<double>(83.0));
            QCOMPARE(reader.channels().at(2).limit, std::optional<double>(450.0));
        }
        // The sizes are compared first so that the loop below cannot index past the end of the
        // reader's list.
        QCOMPARE(reader.missing().size(), missing.size());
        for (qsizetype i = 0; i < missing.size(); ++i) {
            if (missing.at(i).endsWith(QLatin1Char('*')))
                QVERIFY(reader.missing().at(i).startsWith(missing.at(i).chopped(1)));
            else
                QCOMPARE(reader.missing().at(i), missing.at(i));
        }

        // The counters give rates from the second read on: 1000 of 2000 jiffies busy, and
        // 80 J in two seconds.
        procStat(sys.path(), "cpu  1500 0 1500 9000 0 0 0 0 0 0");
        // Written for every row, even where the machine had no such files. The channels were
        // settled when the reader was made, so the lookups below skip those that were not found.
        QVERIFY(layOutSysfs(sys.path(), {"class/powercap/intel-rapl:0/energy_uj=85000000",
                                         "class/drm/card0/device/hwmon/hwmon6/energy1_input="
                                         "180000000"}));
        // Times are in milliseconds, so two seconds have passed. The Intel GPU's counter went from
        // 100000000 to 180000000 microjoules, which is 80 J in 2 s, or 40 W.
        const Values second = reader.read(3000);
        const qsizetype load = found.indexOf(QStringLiteral("cpu.load"));
        QCOMPARE(second.at(load), std::optional<double>(50.0));
        if (const qsizetype power = found.indexOf(QStringLiteral("cpu.power")); power >= 0)
            QCOMPARE(second.at(power), std::optional<double>(40.0));
        // Only the Intel machine derives GPU power from the energy counter; the AMD and NVIDIA
        // cards report power directly, so this rate does not apply to them.
        if (const qsizetype power = found.indexOf(QStringLiteral("gpu0.power"));
            power >= 0 && files == IntelMachine)
            QCOMPARE(second.at(power), std::optional<double>(40.0));
    }

    // A crafted tree: a pipe where a temperature should be, a uevent of megabytes, thousands
    // of processors, "nan" and "inf" as values. The reader neither blocks nor keeps a
    // descriptor per processor, and takes no value that is not a finite number.
    void craftedTree()
    {
        QTemporaryDir sys;
        QStringList files = {"class/hwmon/hwmon2/name=k10temp",
                             "class/drm/card1/device/hwmon/hwmon4/name=amdgpu",
                             "class/drm/card1/device/hwmon/hwmon4/temp1_input=inf",
                             "class/drm/card1/device/hwmon/hwmon4/freq1_input=2450000000",
                             "class/drm/card1/device/hwmon/hwmon4/freq1_label=sclk",
                             "class/drm/card1/device/uevent=DRIVER=amdgpu\nPCI_ID=1002:73BF\n" +
                                 QString(8 * 1024 * 1024, QLatin1Char('x'))};
        constexpr int Processors = 3000;
        for (int cpu = 0; cpu < Processors; ++cpu) {
            // One value is unusable and the other 2999 are the same, so a mean that let "nan" in
            // would be plainly wrong, while one that leaves it out is exactly 3000 MHz.
            files << QStringLiteral("devices/system/cpu/cpu%1/cpufreq/scaling_cur_freq=%2")
                         .arg(cpu)
                         .arg(cpu == 0 ? QStringLiteral("nan") : QStringLiteral("3000000"));
        }
        QVERIFY(layOutSysfs(sys.path(), files));
        const QString pipe = sys.filePath(QStringLiteral("class/hwmon/hwmon2/temp1_input"));
        // Made after the tree, which supplies the folder it goes in. Opening a pipe for reading
        // blocks while nobody writes to it, so a reader that opened it the ordinary way would hang
        // here.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);

        const auto openDescriptors = [] {
            return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
        };
        const qsizetype before = openDescriptors();
        SensorReader reader(sys.path(), procStat(sys.path(), "cpu  1 0 1 1 0 0 0 0 0 0"));
        // The bound of 300 is far below the 3000 processors, so it allows some open files but not
        // one per processor. Listing the folder adds the same descriptor to both counts.
        QVERIFY2(openDescriptors() - before < 300,
                 qPrintable(QString::number(openDescriptors() - before)));
        QStringList ids;
        for (const SensorChannel &channel : reader.channels())
            ids << channel.id;
        // Neither temperature becomes a channel: the CPU's is the pipe and the GPU's reads "inf".
        // The other sensors of the same devices stay usable.
        QCOMPARE(ids, QStringList({"cpu.clock", "cpu.load", "gpu0.clock"}));
        // The label counts all 3000 processors, including the one whose value is left out of the
        // mean.
        QCOMPARE(reader.channels().at(0).label, QStringLiteral("CPU clock (mean of %1)").arg(Processors));
        const Values values = reader.read(1000);
        QCOMPARE(values.at(0), std::optional<double>(3000.0)); // "nan" is no clock
        QCOMPARE(values.at(2), std::optional<double>(2450.0));
        // The driver and the PCI id stand at the start of the uevent and are still read, although
        // megabytes of filler follow them.
        QCOMPARE(reader.channels().at(2).device, QStringLiteral("GPU 0 (1002:73BF, amdgpu)"));
    }

    // The labels name the device and the limits come from the kernel's crit and cap files.
    void channelsOfAnAmdGpu()
    {
        QTemporaryDir sys;
        QVERIFY(layOutSysfs(sys.path(), amdMachine()));
        SensorReader reader(sys.path(), procStat(sys.path(), "cpu  1 0 1 1 0 0 0 0 0 0"));
        // Positions follow the order listed in the "AMD CPU and GPU" row above: 0 CPU temperature,
        // 1 CPU clock, 5 hotspot, 7 GPU power. A channel added or moved there shifts the numbers
        // used here.
        const SensorChannel hotspot = reader.channels().at(5);
        QCOMPARE(hotspot.label, QStringLiteral("GPU hotspot temperature (junction)"));
        QCOMPARE(hotspot.device, QStringLiteral("GPU 0 (1002:73BF, amdgpu)"));
        QCOMPARE(hotspot.limit, std::optional<double>(110.0));
        QCOMPARE(reader.channels().at(7).limit, std::optional<double>(255.0));
        QCOMPARE(reader.channels().at(0).label, QStringLiteral("CPU temperature (k10temp Tctl)"));
        QCOMPARE(reader.channels().at(1).label, QStringLiteral("CPU clock (mean of 2)"));
    }

    // A GPU whose clock falls from 2450 MHz: throttled when its hotspot is at its limit then,
    // not when it is cool (a lighter scene, a menu).
    void throttling_data()
    {
        QTest::addColumn<QList<double>>("clock");   // one a second, over a 20 s run
        QTest::addColumn<QList<double>>("hotspot"); // the same seconds
        QTest::addColumn<QList<double>>("reasons"); // NVML's clock event reasons
        QTest::addColumn<bool>("throttled");
        QTest::addColumn<QString>("reason");

        const QList<double> steadyClock(20, 2450);
        QList<double> falling(20, 2450);
        // Twelve seconds at 2450 MHz and eight at 1650 MHz: a fall of about 33 %, and a mean of
        // (12 * 2450 + 8 * 1650) / 20 = 2130 MHz, which the tooltip check relies on.
        for (int i = 12; i < 20; ++i)
            falling[i] = 1650;
        QList<double> heating;
        for (int i = 0; i < 20; ++i)
            heating << 80 + i * 1.5; // 108.5 at the end, limit 110
        const QList<double> none(20, 0);
        // The expected text gives 106 °C against a limit of 110 °C, so being close to the limit is
        // enough. In the seconds of the fall the hotspot runs from 98 to 108.5 °C and does not
        // reach 110.
        const QString atTemperature = QStringLiteral(
            "GPU 0 (1002:73BF, amdgpu): GPU shader clock fell to 1650 MHz from 2450 MHz with GPU "
            "hotspot temperature (junction) at 106 °C (limit 110 °C)");
        QTest::newRow("clock falls at the temperature limit")
            << falling << heating << none << true << atTemperature;
        // The same fall at a steady 70 °C, 40 degrees under the limit, shows that a lower clock
        // alone is not throttling.
        QTest::newRow("clock falls while cool")
            << falling << QList<double>(20, 70) << none << false << QString();
        QTest::newRow("hot, but the clock holds")
            << steadyClock << heating << none << false << QString();
        QList<double> thermal(20, 0);
        for (int i = 12; i < 20; ++i)
            thermal[i] = 0x20 | 0x4; // software thermal slowdown and power cap
        // The hotspot stays cool, so the verdict rests on the reason bits alone. Both set bits are
        // named in the text, the power cap first.
        QTest::newRow("clock falls while NVML names heat and power")
            << falling << QList<double>(20, 70) << thermal << true
            << QStringLiteral("GPU 0 (1002:73BF, amdgpu): GPU shader clock fell to 1650 MHz "
                              "from 2450 MHz with NVML naming power cap, thermal slowdown");
        // The clock falls just as far and a reason bit is set, but idling is no sign of
        // throttling.
        QTest::newRow("clock falls while NVML names idle only")
            << falling << QList<double>(20, 70) << QList<double>(20, 0x1) << false << QString();
        QList<double> slight(20, 2450);
        for (int i = 12; i < 20; ++i)
            slight[i] = 2300; // 6 %: under the 10 % that counts
        QTest::newRow("a small dip at the limit")
            << slight << heating << none << false << QString();
    }
    void throttling()
    {
        QFETCH(QList<double>, clock);
        QFETCH(QList<double>, hotspot);
        QFETCH(QList<double>, reasons);
        QFETCH(bool, throttled);
        QFETCH(QString, reason);

        const QString gpu = QStringLiteral("GPU 0 (1002:73BF, amdgpu)");
        // The values in each sample below follow this order: clock, hotspot, reasons. The labels,
        // the device name and the 110 °C limit reappear in the expected reason text.
        const QList<SensorChannel> channels{
            {"gpu0.clock", "GPU shader clock", gpu, SensorKind::Clock, std::nullopt},
            {"gpu0.hotspot", "GPU hotspot temperature (junction)", gpu, SensorKind::Temperature,
             110.0},
            {"gpu0.reasons", "GPU clock event reasons (NVML)", gpu, SensorKind::ClockReasons,
             std::nullopt}};
        QList<SensorSample> samples;
        // Two samples outside the run, which the figures leave out.
        samples << SensorSample{0, {500.0, 40.0, 0.0}};
        // The samples lie at 1000, 2000, up to 20000 ms, all inside the run from 1000 to 21000.
        // Those at 0 and 30000 fall outside it.
        for (int i = 0; i < clock.size(); ++i)
            samples << SensorSample{1000 + i * 1000, {clock.at(i), hotspot.at(i), reasons.at(i)}};
        samples << SensorSample{30000, {500.0, 40.0, 0.0}};
        const RunSensors run = runSensors(channels, samples, 1000, 21000);
        QCOMPARE(run.throttled, throttled);
        QCOMPARE(run.throttleReason, reason);
        QCOMPARE(run.figures.size(), 2); // the reasons are no figure
        QCOMPARE(run.figures.at(0).max, 2450.0);
        // Each hotspot series starts at its lowest value, 80 or 70 °C. Had a sample from outside
        // the run been counted, its 40 °C would be the minimum instead.
        QCOMPARE(run.figures.at(1).min, hotspot.first());
        if (reason.contains(QLatin1String("hotspot"))) {
            // The first run has no sensor data and gets no line, yet the second is still called
            // "Run 2". The figures shown are means: 2130 MHz, and 80 + 1.5 * 9.5 = 94.25 °C, shown
            // as 94.
            QCOMPARE(sensorsTooltip({RunSensors(), run}),
                     QStringLiteral("Sensors:\nRun 2: GPU clock 2130 MHz, GPU temperature "
                                    "94 °C, throttled"));
        }
    }
};

QUILLMARK_TEST_MAIN(TestSensors)
#include "test_sensors.moc"
