#include "run/gamewatch.h"

#include "os/host.h"
#include "results/runload.h"
#include "results/runstats.h"
#include "run/resultlog.h"

namespace {

// Process ids that never name one process: 0, and -1 (all processes, to kill()).
bool isSingleProcess(std::uint32_t pid)
{
    return pid != 0 && pid != std::uint32_t(-1);
}

} // namespace

GameWatch::GameWatch(const WatchSettings &watchSettings, int runs, const QString &resultLogPath,
                     const proc::GameOwner &gameOwner)
    : settings(watchSettings.normalized()), dog(settings, runs, Host::current().clockMs()),
      logPath(resultLogPath), owner(gameOwner), loadMark(Host::current().processCpuTimes()),
      loadMarkMs(Host::current().clockMs())
{}

void GameWatch::setSteadyRule(const SteadyRule &rule, bool leaveOutWarmUp)
{
    dog.setSteadyRule(rule, leaveOutWarmUp);
}

WatchVerdict GameWatch::observe(std::uint32_t pid)
{
    WatchSample sample;
    sample.nowMs = Host::current().clockMs();
    sample.gamePid = pid;
    sample.cpuTimeMs = Host::current().processCpuTimeMs(pid);
    const RunResults results = readResultLogFile(logPath);
    lines = results.count();
    sample.resultLines = lines;
    sample.runFps = results.frameRates();
    if (sensors)
        samples << SensorSample{sample.nowMs, sensors->read(sample.nowMs)};
    noteRunSensors(sample.nowMs);
    noteRunLoads(sample.nowMs);
    if (settings.crashDialogWatch) {
        reporterPid = isSingleProcess(pid) ? Host::current().findCrashReporter(owner, pid) : 0;
        sample.crashReporterFound = reporterPid != 0;
    }
    return dog.observe(sample);
}

void GameWatch::gameGone()
{
    const qint64 nowMs = Host::current().clockMs();
    lines = readResultLogFile(logPath).count();
    noteRunSensors(nowMs);
    noteRunLoads(nowMs);
}

void GameWatch::endGame(std::uint32_t gamePid, bool crashed)
{
    // The reporter first: it is known as the game's by the game, which must still be there.
    if (crashed && isSingleProcess(reporterPid) && reporterPid != gamePid)
        Host::current().endCrashReporter(reporterPid, owner, gamePid);
    if (isSingleProcess(gamePid))
        Host::current().endGameProcess(gamePid, owner);
}

void GameWatch::setSensors(std::unique_ptr<SensorReader> reader)
{
    sensors = std::move(reader);
}

QList<SensorChannel> GameWatch::sensorChannels() const
{
    return sensors ? sensors->channels() : QList<SensorChannel>();
}

QStringList GameWatch::missingSensors() const
{
    return sensors ? sensors->missing() : QStringList();
}

// New result lines close runs: the samples since the last one (this tick's included) are
// theirs; runs that ended within one tick share them.
void GameWatch::noteRunSensors(qint64 nowMs)
{
    if (!sensors || lines <= sensorRuns.size())
        return;
    const qint64 from = samples.isEmpty() ? nowMs : samples.first().atMs;
    RunSensors run = ::runSensors(sensors->channels(), samples, from, nowMs + 1);
    run.samples = samples;
    while (sensorRuns.size() < lines)
        sensorRuns << run;
    samples.clear();
}

// New result lines close runs: the other programs' load since the last mark goes to each of
// them (runs that ended within one tick share it), and a new mark begins the next run.
void GameWatch::noteRunLoads(qint64 nowMs)
{
    if (lines <= loads.size())
        return;
    std::vector<proc::ProcessCpu> now = Host::current().processCpuTimes();
    const RunLoad load = loadBetween(loadMark, now, nowMs - loadMarkMs, proc::ownProcessId());
    while (loads.size() < lines)
        loads << load;
    loadMark = std::move(now);
    loadMarkMs = nowMs;
}
