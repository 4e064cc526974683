#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class JobQueue;

// The queue as text for other programs, exactly as its table shows it, followed by the
// comparison with the earlier run (its mean, the change, the verdict; empty without).
namespace tabletext {

// The texts of one job's columns, in column order, then the comparison's texts.
QStringList rowTexts(const JobQueue &jobs, int index);

// One job as a tab-separated line that pastes into a spreadsheet; a job with frame times
// adds their figures (frameStatsColumns()).
QString rowAsTabText(const JobQueue &jobs, int index);

// The header and every job as CSV (RFC 4180, CR LF line ends); the frame-time columns follow
// when any job asked for frame times.
QString tableAsCsv(const JobQueue &jobs);

} // namespace tabletext

// One bar of the results chart: a finished job's mean frame rate and its spread.
struct ChartBar
{
    QString label; // the job's description, made unique by a " (2)", " (3)" ... where needed
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    std::optional<double> before; // the mean of the job's earlier run, when it has one
    int runs = 0;                 // the runs mean, minimum and maximum were taken over
    bool warmUpLeftOut = false;   // the job's first run is not among them
};

// The chart's label of a job: its description, made unique among labels (the chart's
// category axis needs distinct ones; the same settings may run twice) by " (2)", " (3)" ...
// where needed. The label is added to labels.
QString uniqueJobLabel(const QString &description, QSet<QString> &labels);

// A bar for every finished job with frame rates, in queue order, with its earlier run's
// mean when the job was compared with one.
QList<ChartBar> finishedJobBars(const JobQueue &jobs);
