#pragma once

#include <QByteArray>
#include <QString>

class QStandardItemModel;

// The jobs of a run as the runner reports them: settings, avg. FPS, runtime, status and the
// reason of a failure, then the comparison with the job's earlier run (its mean, the change
// and the verdict), one row per job.
namespace resultsreport {

// A plain-text table with aligned columns, for the terminal.
QString table(const QStandardItemModel *jobs);

// A JSON list of the jobs: {"settings", "averageFps": [..], "runtimes": [..], "status",
// "reason", "beforeFps", "changePercent", "verdict"}; the comparison's numbers are null and
// its verdict empty for a job without an earlier run.
QByteArray json(const QStandardItemModel *jobs);

// CSV (RFC 4180) with the columns of the table.
QByteArray csv(const QStandardItemModel *jobs);

} // namespace resultsreport
