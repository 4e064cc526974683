#pragma once

#include "os/host.h"
#include "os/sensors.h"

// The host for tests and benchmarks, installed while it lives. The process table is the
// real one; the program folder, the run's waits and the clock are the test's own.
class FakeHost : public Host
{
public:
    FakeHost() { Host::setCurrent(this); }
    ~FakeHost() override { Host::setCurrent(nullptr); }
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    QString applicationDir() override { return appDir.isNull() ? Host::applicationDir() : appDir; }
    int tickIntervalMs() override { return tickMs < 0 ? Host::tickIntervalMs() : tickMs; }
    int launchWaitMs() override { return launchWait < 0 ? Host::launchWaitMs() : launchWait; }
    qint64 clockMs() override { return Host::clockMs() + clockAheadMs; }
    // The wall clock: from wallStart on, it goes as the test moves the clock; else the real one.
    QDateTime now() override
    {
        return wallStart.isValid() ? wallStart.addMSecs(clockAheadMs) : Host::now();
    }
    // A machine that is ready to run and where nothing else works, unless the test says so.
    PowerState powerState() override { return power; }
    std::vector<proc::ProcessCpu> processCpuTimes() override { return {}; }
    // No sensors unless a fake sysfs tree is given (with its /proc/stat as "proc-stat").
    std::unique_ptr<SensorReader> sensorReader() override
    {
        if (sensorsRoot.isEmpty())
            return nullptr;
        return std::make_unique<SensorReader>(sensorsRoot,
                                              sensorsRoot + QStringLiteral("/proc-stat"));
    }

    // Moves the clock forward, as if that much time had passed.
    void advanceClock(qint64 ms) { clockAheadMs += ms; }

    QString appDir;                // null: the real program folder
    int tickMs = 24 * 3600 * 1000; // tests deliver the ticks themselves; -1: the real interval
    int launchWait = 0;            // -1: the real launch wait
    PowerState power;
    QString sensorsRoot; // a fake sysfs tree; empty: no sensors
    QDateTime wallStart; // invalid: the real wall clock

private:
    qint64 clockAheadMs = 0;
};
