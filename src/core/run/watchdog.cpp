#include "run/watchdog.h"

#include <algorithm>

namespace {

// A process counts as stalled when it used less than this share of one core.
constexpr qint64 StalledPercentOfOneCore = 2;

} // namespace

WatchSettings WatchSettings::normalized() const
{
    WatchSettings s = *this;
    s.noCpuSeconds = std::max(0, s.noCpuSeconds);
    s.noResultMinutes = std::max(0, s.noResultMinutes);
    s.lingerSeconds = std::max(0, s.lingerSeconds);
    s.retries = std::clamp(s.retries, 0, MaxRetries);
    return s;
}

Watchdog::Watchdog(const WatchSettings &watchSettings, int ownRuns, qint64 launchMs)
    : settings(watchSettings.normalized()), jobRuns(std::max(1, ownRuns)), runs(jobRuns),
      lastProgressMs(launchMs)
{}

void Watchdog::setSteadyRule(const SteadyRule &rule, bool warmUpLeftOut)
{
    steady = rule.normalized();
    leaveOutWarmUp = warmUpLeftOut;
    runs = gameRunCount(steady, jobRuns);
}

QString Watchdog::crashReason()
{
    return QStringLiteral("The game crashed (crash dialog closed by Quillmark)");
}

QString Watchdog::noCpuReason(int seconds)
{
    return QStringLiteral("The game stopped responding (no CPU time for %1 s)").arg(seconds);
}

QString Watchdog::noResultReason(int minutes)
{
    return minutes == 1 ? QStringLiteral("No result for 1 minute")
                        : QStringLiteral("No result for %1 minutes").arg(minutes);
}

QString Watchdog::lingerNote(int seconds)
{
    return QStringLiteral("Ended by Quillmark %1 s after its last run").arg(seconds);
}

WatchVerdict Watchdog::observe(const WatchSample &sample)
{
    // Progress is tracked whatever watch is on, so turning one on later finds it current.
    if (sample.resultLines > linesSeen)
        lastProgressMs = sample.nowMs;
    linesSeen = sample.resultLines; // a log that shrank counts from its new length
    const bool allResults = sample.resultLines >= runs;
    if (!allResults)
        allResultsMs.reset();
    else if (!allResultsMs)
        allResultsMs = sample.nowMs;
    const bool stalled = cpuStalled(sample);

    if (settings.crashDialogWatch && sample.crashReporterFound)
        return {WatchVerdict::EndAsFailed, crashReason(), EndReason::Crashed};
    if (steadyNow(steady, jobRuns, sample.runFps, leaveOutWarmUp))
        return {WatchVerdict::EndAsFinished, steadyNote(steady, sample.runFps, leaveOutWarmUp),
                EndReason::Steady};
    if (allResults) {
        // Every result is in: the game is only on its way out, whatever it does there.
        const qint64 lingerMs = qint64(settings.lingerSeconds) * 1000;
        if (lingerMs > 0 && sample.nowMs - *allResultsMs >= lingerMs)
            return {WatchVerdict::EndAsFinished, lingerNote(settings.lingerSeconds),
                    EndReason::Lingered};
        return {};
    }
    if (stalled)
        return {WatchVerdict::EndAsFailed, noCpuReason(settings.noCpuSeconds),
                EndReason::NotResponding};
    const qint64 noResultMs = qint64(settings.noResultMinutes) * 60 * 1000;
    if (noResultMs > 0 && sample.nowMs - lastProgressMs >= noResultMs)
        return {WatchVerdict::EndAsFailed, noResultReason(settings.noResultMinutes),
                EndReason::Silent};
    return {};
}

// Whether the process used less than 2 % of one core over the last noCpuSeconds. It takes
// that long an observation of one and the same process first; a sample without CPU time, a
// different process or CPU time that went back starts the observation again.
bool Watchdog::cpuStalled(const WatchSample &sample)
{
    if (sample.gamePid == 0 || !sample.cpuTimeMs || sample.gamePid != watchedPid ||
        (!cpuPoints.empty() &&
         (*sample.cpuTimeMs < cpuPoints.back().cpuMs || sample.nowMs < cpuPoints.back().atMs))) {
        cpuPoints.clear();
        watchedPid = sample.cpuTimeMs ? sample.gamePid : 0;
    }
    const qint64 windowMs = qint64(settings.noCpuSeconds) * 1000;
    if (watchedPid == 0 || windowMs <= 0)
        return false;
    cpuPoints.push_back({sample.nowMs, *sample.cpuTimeMs});

    // Keep the newest point at least a window old as the base, and everything after it.
    const qint64 windowStart = sample.nowMs - windowMs;
    while (cpuPoints.size() > 1 && cpuPoints[1].atMs <= windowStart)
        cpuPoints.pop_front();
    const CpuPoint &base = cpuPoints.front();
    if (base.atMs > windowStart)
        return false; // not observed for a whole window yet
    const qint64 spanMs = sample.nowMs - base.atMs;
    const qint64 usedMs = *sample.cpuTimeMs - base.cpuMs;
    return usedMs * 100 < spanMs * StalledPercentOfOneCore;
}
