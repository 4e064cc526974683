#pragma once

// Watches a running game for the ways it can stop the queue without ending: a crash
// dialog that keeps the crashed process alive, a process that no longer uses the CPU, a
// game that writes no result for a long time, and one that stays after its last run.
// Values in, values out: the caller samples the process once per tick and ends the game
// when the answer says so.
#include "results/steadiness.h"
#include "run/jobending.h"

#include <QList>

#include <QString>
#include <QtGlobal>

#include <deque>
#include <optional>

struct WatchSettings
{
    static constexpr int MaxRetries = 3;

    bool crashDialogWatch = true; // end the game when a crash reporter for it shows up
    int noCpuSeconds = 120;       // 0: off
    int noResultMinutes = 30;     // 0: off
    int lingerSeconds = 60;       // 0: off
    int retries = 0;              // how often a failed job runs again, 0..MaxRetries

    // The same settings with every value in its range: negative durations turn the watch
    // off, the retry count is clamped to 0..MaxRetries.
    WatchSettings normalized() const;
};

// What the watch sees at one tick.
struct WatchSample
{
    qint64 nowMs = 0;                // monotonic clock
    quint32 gamePid = 0;             // the game process found, 0 when none
    std::optional<qint64> cpuTimeMs; // its CPU time so far; empty when it cannot be read
    int resultLines = 0;             // result lines in the job's log now
    QList<double> runFps;            // their average frame rates (empty when one is no number)
    bool crashReporterFound = false; // a crash reporter for this job runs
};

struct WatchVerdict
{
    enum Action
    {
        KeepWatching,
        EndAsFailed,   // text: the reason of the failure
        EndAsFinished, // text: the note for the Status tooltip
    };
    Action action = KeepWatching;
    QString text;
    // Why the game is to be ended: Crashed, NotResponding, Silent, Lingered or Steady; Ran
    // while the watch keeps watching.
    EndReason reason = EndReason::Ran;
};

class Watchdog
{
public:
    // A job of `runs` runs (at least one is assumed), launched at launchMs on the clock
    // the samples use.
    Watchdog(const WatchSettings &settings, int runs, qint64 launchMs);

    // The job runs until steady by this rule: `runs` above is the job's own count, the game
    // plays up to the rule's maximum, and once the runs in the log are steady the game is to
    // be ended as finished.
    void setSteadyRule(const SteadyRule &rule, bool leaveOutWarmUp);

    WatchVerdict observe(const WatchSample &sample);

    // The texts, with the durations of the settings.
    static QString crashReason();
    static QString noCpuReason(int seconds);
    static QString noResultReason(int minutes);
    static QString lingerNote(int seconds);

private:
    struct CpuPoint
    {
        qint64 atMs;
        qint64 cpuMs;
    };

    bool cpuStalled(const WatchSample &sample);

    WatchSettings settings;
    int jobRuns; // the job's own run count
    int runs;    // the runs the game plays
    SteadyRule steady;
    bool leaveOutWarmUp = false;
    quint32 watchedPid = 0;
    std::deque<CpuPoint> cpuPoints; // oldest first, all of the current process
    int linesSeen = 0;
    qint64 lastProgressMs;              // the launch, then the tick of the last new line
    std::optional<qint64> allResultsMs; // since when the log holds every run's line
};
