#pragma once

#include "report/reportdata.h"

#include <QByteArray>
#include <QString>

class JobQueue;
struct RunOptions;

// The jobs of a run as the runner reports them: settings, avg. FPS, runtime, status and the
// reason of a failure, then the comparison with the job's earlier run (its mean, the change
// and the verdict), one row per job; when any job asked for frame times, their figures per
// run follow (the table the lows only).
namespace resultsreport {

// A plain-text table with aligned columns, for the terminal.
QString table(const JobQueue &jobs);

// A JSON list of the jobs: {"settings", "averageFps": [..], "runtimes": [..], "meanRuns":
// [..] (the runs, from 1, its mean and comparison were taken over), "status", "reason",
// "beforeFps", "changePercent", "verdict"}; the comparison's numbers are null and its verdict
// empty for a job without an earlier run. A job with frame times adds "frameFps", "low1Fps",
// "low01Fps", "low1AverageFps", "low01AverageFps" (null where too few frames),
// "frameTimeSdMs", "slowFrames", "frameTimes" (one value per run) and "lowConfidence" (per run
// the keys of its low-confidence lows); one that asked but got none "frameTimesNote". Every
// job has "startsWith", "variantEnvironment" and "variantWrapper" (its launch variant, empty
// for the usual start), and "variantChangePercent", "variantVerdict" and "fastestVariant" (how
// it compares with the first variant of its settings; null and empty when not compared).
QByteArray json(const JobQueue &jobs);

// The jobs of the same settings that ran with two or more launch variants, one table per
// setting: each variant's mean over its rounds, spread, runs, change against the first
// variant and verdict, then the fastest named; empty when no setting ran with two variants.
QString variantsTable(const JobQueue &jobs);

// CSV (RFC 4180) with the columns of the table.
QByteArray csv(const JobQueue &jobs);

// The sensors' readings, one line a second: "job" (its row, from 1), "run" (from 1),
// "seconds" (from the run's first reading), then a column per sensor any job read, named by
// its id and unit ("gpu0.clock (MHz)"), empty where that job did not read it.
QByteArray sensorSamples(const JobQueue &jobs);

// The shareable HTML report of the run (htmlReport()), with the launch set-up of options.
// captures: frame-time captures read back, shown beside the jobs.
QByteArray html(const JobQueue &jobs, const RunOptions &options,
                const QList<ReportJob> &captures = {});

} // namespace resultsreport
