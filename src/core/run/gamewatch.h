#pragma once

// The sampling side of the watch over a running game: once a tick it reads what the
// Watchdog needs (the game's CPU time, the result lines of the job's log, a crash reporter
// started after the launch, the host's clock) and, when the verdict asks for it, ends the
// game found and the crash reporter found, and nothing else.
#include "os/processload.h"
#include "os/processprobe.h"
#include "os/sensors.h"
#include "results/runsensors.h"
#include "run/watchdog.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class GameWatch
{
public:
    // A job of `runs` runs whose results go to logPath, launched now by owner (its launch
    // clock taken just before the launch).
    GameWatch(const WatchSettings &settings, int runs, const QString &logPath,
              const proc::GameOwner &owner);

    // The job runs until steady by this rule (see Watchdog::setSteadyRule).
    void setSteadyRule(const SteadyRule &rule, bool leaveOutWarmUp);

    // Samples the game process found at this tick (never 0) and answers.
    WatchVerdict observe(std::uint32_t gamePid);

    // Ends the game process gamePid, found at this tick, and after a crash the crash
    // reporter found for it; each only while it is still the launch's own.
    void endGame(std::uint32_t gamePid, bool crashed);

    // The log's result lines at the last sample.
    int resultLines() const { return lines; }

    // The game has quit: the runs whose result lines it wrote since the last sample (a game
    // quits right after its last run) get the samples and load since then.
    void gameGone();

    // Other programs' load during each run whose result line the watch saw, in run order.
    const QList<RunLoad> &runLoads() const { return loads; }

    // Reads these sensors at every sample (none by default).
    void setSensors(std::unique_ptr<SensorReader> reader);
    // What the sensors said during each run whose result line the watch saw, in run order.
    const QList<RunSensors> &runSensors() const { return sensorRuns; }
    // The sensors that could not be read, named once.
    QStringList missingSensors() const;
    // What each value of the samples is; none without sensors.
    QList<SensorChannel> sensorChannels() const;

private:
    WatchSettings settings;
    Watchdog dog;
    QString logPath;
    proc::GameOwner owner;
    proc::ProcessId reporterPid = 0;
    int lines = 0;
    // The process table when the last run seen began (at the launch, then at each result
    // line), and when on the host's clock.
    std::vector<proc::ProcessCpu> loadMark;
    qint64 loadMarkMs = 0;
    QList<RunLoad> loads;

    std::unique_ptr<SensorReader> sensors;
    QList<SensorSample> samples; // of the run under way
    QList<RunSensors> sensorRuns;

    void noteRunLoads(qint64 nowMs);
    void noteRunSensors(qint64 nowMs);
};
