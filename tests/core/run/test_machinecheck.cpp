// The look at the machine as a run begins: what it finds, the power state read from a sysfs
// laid out as the kernel documents its cpufreq and power_supply classes, the process table's
// CPU times, and the check's timing on a process table of the test's own.
#include "fakeprocesses.h"
#include "fakesysfs.h"
#include "os/powerstate.h"
#include "os/processload.h"
#include "run/machinecheck.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// Tests each stage between raw system figures and the sentences of the check on its own, then the
// stages together. Two table-driven slots feed machineFindings() and readPowerState() from rows
// that use -1 for a battery state that is not known, since a test column cannot show an unset
// optional as plainly. The sysfs slot redirects the reader through an environment variable, while
// memory and the process table come from the real /proc. The last slot drives MachineCheck through
// start(), simulated seconds and poll(), with a fake host supplying power state and processes. The
// slots share no members, so each can run alone.
class TestMachineCheck : public QObject
{
    Q_OBJECT

private slots:
    void findings_data()
    {
        QTest::addColumn<QStringList>("governors");
        QTest::addColumn<int>("battery"); // -1 none, 0 mains, 1 on battery
        QTest::addColumn<double>("others");
        QTest::addColumn<int>("freeMiB");
        QTest::addColumn<QStringList>("findings");

        QTest::newRow("ready") << QStringList{"performance"} << -1 << 0.05 << 16000
                               << QStringList();
        // Empty governors and an unset battery state mean unknown, and unknown must not produce a
        // warning.
        QTest::newRow("a machine without sensors or cpufreq")
            << QStringList() << -1 << 0.0 << 16000 << QStringList();
        // All four findings at once fix their order: governor, battery, load, memory. Of the three
        // governors only the two that differ from "performance" are quoted.
        QTest::newRow("everything")
            << QStringList{"performance", "powersave", "schedutil"} << 1 << 0.45 << 900
            << QStringList{"The CPU frequency governor is \"powersave\", \"schedutil\", not "
                           "\"performance\": the processor's clock may change between runs.",
                           "The machine runs on battery: it may slow down to save power.",
                           "Other programs used 0.45 of a core as the run began (most of it "
                           "firefox, 0.40): they may disturb the runs.",
                           "Only 900 MiB of memory is free: the game may have to wait for the "
                           "disk."};
        // Pins the quiet side of the limits: 0.1 of a core and 2048 MiB raise nothing, whereas
        // 0.45 and 900 MiB in the row above do.
        QTest::newRow("on mains") << QStringList{"performance"} << 0 << 0.1 << 2048
                                  << QStringList();
    }
    void findings()
    {
        QFETCH(QStringList, governors);
        QFETCH(int, battery);
        QFETCH(double, others);
        QFETCH(int, freeMiB);
        QFETCH(QStringList, findings);
        PowerState power;
        power.governors = governors;
        if (battery >= 0)
            power.onBattery = battery == 1;
        power.freeMemoryMiB = freeMiB;
        // The busiest program gets 0.05 less than the total, so 0.45 gives the 0.40 quoted for
        // firefox. In the row with 0.0 it is negative, which does not matter because no load
        // finding is expected there.
        const RunLoad load{true, others, QStringLiteral("firefox"), others - 0.05};
        QCOMPARE(machineFindings(power, load), findings);
    }

    void powerStateFromSysfs_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("governors");
        QTest::addColumn<int>("battery"); // -1 none, 0 mains, 1 on battery

        // Three files name the same governor and one entry is expected, so duplicates must
        // collapse. A mains supply without any battery leaves the battery state unset, not false.
        QTest::newRow("desktop, held at its fastest")
            << QStringList{"devices/system/cpu/cpu0/cpufreq/scaling_governor=performance",
                           "devices/system/cpu/cpu1/cpufreq/scaling_governor=performance",
                           "devices/system/cpu/cpufreq/policy0/scaling_governor=performance",
                           "class/power_supply/AC/type=Mains", "class/power_supply/AC/online=1"}
            << QStringList{"performance"} << -1;
        QTest::newRow("laptop on battery")
            << QStringList{"devices/system/cpu/cpu0/cpufreq/scaling_governor=powersave",
                           "devices/system/cpu/cpu1/cpufreq/scaling_governor=schedutil",
                           "class/power_supply/AC/type=Mains",
                           "class/power_supply/AC/online=0",
                           "class/power_supply/BAT0/type=Battery",
                           "class/power_supply/BAT0/status=Discharging",
                           "class/power_supply/BAT0/capacity=81"}
            << QStringList{"powersave", "schedutil"} << 1;
        // A wireless mouse's battery discharges whatever the machine runs on.
        QTest::newRow("laptop charging, its mouse on battery")
            << QStringList{"class/power_supply/BAT0/type=Battery",
                           "class/power_supply/BAT0/status=Charging",
                           "class/power_supply/hidpp_battery_0/type=Battery",
                           "class/power_supply/hidpp_battery_0/scope=Device",
                           "class/power_supply/hidpp_battery_0/status=Discharging"}
            << QStringList() << 0;
        QTest::newRow("a virtual machine: nothing") << QStringList() << QStringList() << -1;
    }
    void powerStateFromSysfs()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, governors);
        QFETCH(int, battery);
        QTemporaryDir sys;
        QVERIFY(layOutSysfs(sys.path(), files));
        // Set only around the read and cleared before the first comparison: a failing QCOMPARE
        // returns from the function at once and would otherwise leave later reads pointing at a
        // deleted directory.
        qputenv("QUILLMARK_SYSFS_ROOT", sys.path().toUtf8() + '/');
        const PowerState state = readPowerState();
        qunsetenv("QUILLMARK_SYSFS_ROOT");
        QStringList found = state.governors;
        // Sorted so the result does not depend on the order in which the files were read; the
        // expected lists in the rows must therefore be in sorted order too.
        found.sort();
        QCOMPARE(found, governors);
        QCOMPARE(state.onBattery.has_value(), battery >= 0);
        if (battery >= 0)
            QCOMPARE(*state.onBattery, battery == 1);
        QVERIFY(state.freeMemoryMiB.has_value()); // /proc is always the real one
    }

    void availableMemory()
    {
        // 20971520 kB / 1024 = 20480 MiB. The tiny MemFree shows that the figure is taken from
        // MemAvailable, and without that line there is no value, not a guess from MemTotal.
        QCOMPARE(powertext::availableMib("MemTotal:       32780012 kB\nMemFree:  1 kB\n"
                                         "MemAvailable:   20971520 kB\n"),
                 std::optional<qint64>(20480));
        QCOMPARE(powertext::availableMib("MemTotal: 1 kB\n"), std::nullopt);
    }

    // Linux keeps only 15 characters of a process name, so the 17 of this program's come back cut;
    // that is why the name is tested as a prefix.
    void ownProcessIsInTheTable()
    {
        const auto own = [] {
            for (const proc::ProcessCpu &p : proc::processCpuTimes()) {
                if (p.pid == proc::ownProcessId())
                    return p;
            }
            return proc::ProcessCpu();
        };
        const proc::ProcessCpu before = own();
        QCOMPARE(before.pid, proc::ownProcessId());
        QCOMPARE(before.parent, proc::ProcessId(::getppid()));
        QVERIFY(QByteArray("test_machinecheck").startsWith(QByteArray::fromStdString(before.name)));
        // Work until the CPU time has visibly grown (clock ticks are 10 ms).
        volatile double sink = 0;
        // Ends once more than 20 ms of CPU time has been added, or after 2000 rounds so that a
        // stuck counter fails the test instead of hanging it. The volatile sink keeps the compiler
        // from dropping the work.
        for (int round = 0; round < 2000 && own().cpuMs <= before.cpuMs + 20; ++round) {
            for (int i = 0; i < 200000; ++i)
                sink = sink + i * 0.5;
        }
        const proc::ProcessCpu after = own();
        QVERIFY(after.cpuMs > before.cpuMs);
        // The start value must stay fixed while the CPU time grows, as both readings are of the
        // same process.
        QCOMPARE(after.start, before.start);
    }

    void checkTakesThreeSecondsAndAnswersOnce()
    {
        FakeProcessHost host;
        host.power.governors = {QStringLiteral("powersave")};
        host.addProcess(QStringLiteral("/usr/bin"), QStringLiteral("make"));
        MachineCheck check;
        check.start();
        host.passTick(1000);
        QVERIFY(!check.poll());
        host.passTick(1000);
        host.passTick(1000);
        // Third simulated second: the answer is due now, after nothing at the first.
        const std::optional<QStringList> findings = check.poll();
        QVERIFY(findings);
        // One finding for the powersave governor, then one for the load. Checking the size first
        // keeps at(1) within the list.
        QCOMPARE(findings->size(), 2);
        QVERIFY2(findings->at(1).startsWith(
                     QStringLiteral("Other programs used 0.30 of a core as the run began (most "
                                    "of it make, 0.30)")),
                 qPrintable(findings->join('\n')));
        // Time passing after the answer must not bring it up a second time.
        host.passTick(1000);
        QVERIFY(!check.poll());
    }
};

QUILLMARK_TEST_MAIN(TestMachineCheck)
#include "test_machinecheck.moc"
