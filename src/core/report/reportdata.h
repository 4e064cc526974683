#pragma once

#include "os/launchprofile.h"
#include "os/machinefacts.h"
#include "queue/benchmarkjob.h"
#include "results/comparison.h"
#include "results/variantcomparison.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Everything a shared report shows, as plain values: filled from the queue by
// reportOfQueue(), written by htmlReport(). Texts are as they came (the generator escapes
// them); numbers are frame rates in FPS and times in milliseconds.

// A named figure of frame times, such as "1 % low": absent where too few frames.
struct ReportFigure
{
    QString name;
    std::optional<double> fps;
    bool lowConfidence = false; // given, but from a tail of fewer than ten frame times
};

// One sensor over a run, for a plot: seconds from the run's first reading and the value.
struct SensorTrace
{
    QString label; // "GPU shader clock"
    QString unit;  // "MHz"
    QList<QPair<double, double>> points;
    std::optional<double> limit; // a temperature's critical one, when the kernel gives it
};

// One timedemo run of a job.
struct ReportRun
{
    QString label;                      // "Run 1", ...
    QString fps;                        // as the game's log gave it: "48.54"
    QString playTime;                   // with its unit: "41.20s"
    QList<ReportFigure> lows;           // from the run's frame times; empty without them
    QList<double> frameTimesMs;         // the run's frame times in order; empty without them
    QString sensors = QString();        // "GPU clock 2410 MHz, GPU temperature 71 °C, throttled"
    QString throttleReason = QString(); // why the run is throttled; empty when it is not
    // The clock and temperature of the first GPU (else the processor) over the run; no
    // points without sensors.
    SensorTrace clock = SensorTrace();
    SensorTrace temperature = SensorTrace();
};

struct ReportJob
{
    QString game;                  // "Crysis"
    QString timedemo;              // "island/benchmark_gpu"
    QString description;           // the "Settings" column
    QString settings;              // the settings as a reader says them (jobSummary); empty: none
    JobStatus status = StatusNone; // shown as statusText()
    QString reason;                // why it failed
    QList<double> fps;             // per run; empty when it has no frame rates
    QList<ReportRun> runs;
    QList<ReportFigure> lows; // of all the runs' frame times together
    QString frameTimesNote;   // why frame times asked for are missing
    Comparison comparison;    // valid only when the job was compared with an earlier run
    // Whether its figures can be trusted, and the note of its end ("steady after 4 runs");
    // for a finished job only.
    std::optional<ResultVerdict> verdict;
    QString finishNote;
    // From the start of its first attempt to the end of its last; none until it has ended.
    std::optional<qint64> durationMs;
};

// How the games of one launch set-up were started.
struct ReportLaunch
{
    QString games;                // the games it applies to: "All games", "Crysis"
    QString launcher;             // the command line put in front of the game; empty: direct
    QString wineVersion;          // "wine-8.0"; empty when not under Wine
    QStringList environmentNames; // never their values
    // The prefix's translation layers: "DXVK v2.3", "vkd3d-proton"; empty when none is known.
    QStringList layers;
};

struct ReportData
{
    QDateTime createdAt;
    MachineFacts machine;
    QString programVersion;
    QList<ReportLaunch> launches;
    QList<ReportJob> jobs;
    // From the first job's start to the last job's end; none before a job has ended.
    std::optional<qint64> runTimeMs;
    QByteArray queueFile; // the queue file that runs the same jobs again
    // The settings the queue ran with two or more launch variants, compared side by side.
    QList<VariantGroup> variants;
    // Frame-time captures made elsewhere (reportCapture()), shown beside the jobs' runs.
    QList<ReportJob> captures;
};

// The run set-up the queue table does not hold.
struct ReportSetup
{
    QString launchThrough;
    QStringList environmentNames;
    // Each game's launch profile (0 Crysis, 1 Crysis Warhead), as the run options give them
    // (a "Windows command" one already holds that command and environment); empty: the
    // launcher and environment above for every game.
    QList<LaunchProfile> profiles;
};

class JobQueue;

// The report of every job of the queue, in its order, stamped with the current time and this
// machine's facts.
ReportData reportOfQueue(const JobQueue &queue, const ReportSetup &setup);
