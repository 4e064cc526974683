/*
 * Turns a job's recorded frame times into what people and exports read: the tooltip paragraph, the
 * table and export cells, the history's values and the list of jobs to plot. jobFrameTimes builds
 * the record from timestamps and run spans, or leaves a note saying why there are no figures. The
 * functions that give figures test recorded() first, then have jobFrameStats work them out anew,
 * as nothing is cached here. frameStatsColumns, runValues and frameStatsLowConfidence share one
 * column order, so a new column has to go into all three at the same place.
 */
#include "results/framestatsrow.h"

#include "queue/jobqueue.h"
#include "results/meanruns.h"
#include "results/runstats.h"
#include "results/tabletext.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// A low as a value: empty when absent, with LowConfidenceMark when marked and asked for.
QString optionalFps(const LowFigure &value, bool mark)
{
    if (!value)
        return QString();
    return formatFps(*value) + (mark && value.lowConfidence ? LowConfidenceMark : QString());
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 2);
}

// "1 % low 45.20", with " (low confidence)" when its tail is short.
QString lowText(const QString &name, const LowFigure &low)
{
    // The low is dereferenced untested, so it must be present; lowParts makes sure of that.
    return QStringLiteral("%1 %2%3").arg(
        name, formatFps(*low), low.lowConfidence ? QStringLiteral(" (low confidence)") : QString());
}

// The low and its average of one percentile, or why they are not given.
QStringList lowParts(const QString &name, const LowFigure &low, const LowFigure &average,
                     int frameTimes, int needed)
{
    // One missing figure drops the pair, and the reason takes the place of both: a run with 99
    // frame times gives "no 1 % lows (99 frame times, 100 needed)".
    if (!low || !average)
        return {QStringLiteral("no %1 lows (%2 frame times, %3 needed)")
                    .arg(name)
                    .arg(frameTimes)
                    .arg(needed)};
    return {lowText(name + QStringLiteral(" low"), low),
            lowText(name + QStringLiteral(" low average"), average)};
}

// The figures of one run (or the job) in the tooltip.
QString figuresLine(const FrameStats &stats)
{
    QStringList parts = lowParts(QStringLiteral("1 %"), stats.low1, stats.low1Average,
                                 stats.frameTimes, MinFrameTimesForLow1) +
                        lowParts(QStringLiteral("0.1 %"), stats.low01, stats.low01Average,
                                 stats.frameTimes, MinFrameTimesForLow01);
    parts << QStringLiteral("SD %1 ms").arg(milliseconds(stats.deviationMs))
          << QStringLiteral("%1 slow").arg(stats.slowFrames);
    return parts.join(QStringLiteral(", "));
}

// The line of the counted runs together: every run, or the runs after the warm-up.
QString countedRunsLine(const JobFrameStats &stats)
{
    const qsizetype runs = stats.runs.size();
    if (stats.firstCounted == 0)
        return QStringLiteral("All runs: %1 FPS, %2")
            .arg(formatFps(stats.job.averageFps), figuresLine(stats.job));
    // Runs count from 1 in the text and from 0 in firstCounted: with firstCounted 1, two runs give
    // "Run 2" and four give "Runs 2 to 4".
    const QString which =
        runs - stats.firstCounted == 1
            ? QStringLiteral("Run %1").arg(runs)
            : QStringLiteral("Runs %1 to %2").arg(stats.firstCounted + 1).arg(runs);
    return QStringLiteral("%1 (run 1 left out as warm-up): %2 FPS, %3")
        .arg(which, formatFps(stats.job.averageFps), figuresLine(stats.job));
}

} // namespace

QList<QList<bool>> frameStatsLowConfidence(const RecordedFrameTimes &frameTimes)
{
    QList<QList<bool>> runs;
    if (!frameTimes.recorded())
        return runs;
    // One inner list per run, the other way round from runValues, whose outer list is the columns.
    // Only places 1, 2, 5 and 6 hold lows; the rest are plain figures and stay false.
    for (const FrameStats &run : jobFrameStats(frameTimes.timestamps, frameTimes.spans).runs)
        runs.append({false, run.low1.lowConfidence, run.low01.lowConfidence, false, false,
                     run.low1Average.lowConfidence, run.low01Average.lowConfidence, false});
    return runs;
}

QString noFramesNote()
{
    return QStringLiteral("No frame times: the game presented no frames through Vulkan (Wine "
                          "without DXVK draws with OpenGL)");
}

QList<FrameSpan> runSpans(const QList<qint64> &lineTimes, const QList<double> &playSeconds)
{
    QList<FrameSpan> spans;
    // Times and lengths are paired by index, so the shorter list sets the number of spans and what
    // the longer one has beyond it is dropped.
    const qsizetype runs = qMin(lineTimes.size(), playSeconds.size());
    for (qsizetype i = 0; i < runs; ++i) {
        const qint64 end = lineTimes.at(i);
        // The play time in seconds becomes nanoseconds to match the line times: a line at 10 000
        // 000 000 after 2.5 s of play gives a span from 7 500 000 000 to 10 000 000 000.
        spans.append({end - qint64(std::llround(playSeconds.at(i) * 1e9)), end});
    }
    return spans;
}

RecordedFrameTimes jobFrameTimes(const QList<qint64> &timestamps, const QList<qint64> &lineTimes,
                                 const QList<double> &playSeconds)
{
    RecordedFrameTimes frameTimes;
    if (timestamps.isEmpty()) {
        frameTimes.note = noFramesNote();
        return frameTimes;
    }
    frameTimes.timestamps = timestamps;
    frameTimes.spans = runSpans(lineTimes, playSeconds);
    if (frameTimes.spans.isEmpty())
        frameTimes.note = QStringLiteral("No frame times: no run's end was seen in the log");
    return frameTimes;
}

bool anyFrameTimes(const JobQueue &jobs)
{
    const QList<QueuedJob> &all = jobs.all();
    return std::any_of(all.begin(), all.end(),
                       [](const QueuedJob &job) { return job.frameTimes.asked(); });
}

QString frameTimesTooltip(const RecordedFrameTimes &frameTimes, const QList<double> &gameFps,
                          bool warmUpLeftOut)
{
    if (!frameTimes.recorded())
        return frameTimes.note;
    const JobFrameStats stats =
        jobFrameStats(frameTimes.timestamps, frameTimes.spans,
                      firstCountedRun(frameTimes.spans.size(), warmUpLeftOut));
    QStringList lines{QStringLiteral("Frame times:")};
    QStringList warnings;
    // The flag covers the runs as well as the job, because short runs can add up to a long job:
    // five runs of 3 000 frame times make 15 000, enough for a confident 0.1 % low together, while
    // each run's own is marked.
    bool lowConfidence = stats.job.low01.lowConfidence || stats.job.low1.lowConfidence;
    for (qsizetype i = 0; i < stats.runs.size(); ++i) {
        const FrameStats &run = stats.runs.at(i);
        QString line = QStringLiteral("Run %1: %2 FPS from %3 frames")
                           .arg(i + 1)
                           .arg(formatFps(run.averageFps))
                           .arg(run.frames);
        // gameFps may hold fewer values than there are runs; a run without one is listed with no
        // comparison.
        if (i < gameFps.size()) {
            line += QStringLiteral(" (game: %1)").arg(formatFps(gameFps.at(i)));
            if (differsFromGame(run.averageFps, gameFps.at(i)))
                warnings << QStringLiteral("Warning: run %1's frames give %2 FPS, the game %3: "
                                           "the run's boundaries are wrong")
                                .arg(i + 1)
                                .arg(formatFps(run.averageFps), formatFps(gameFps.at(i)));
        }
        lines << line + QStringLiteral(", ") + figuresLine(run);
        lowConfidence = lowConfidence || run.low01.lowConfidence || run.low1.lowConfidence;
    }
    if (stats.runs.size() > 1)
        lines << countedRunsLine(stats);
    lines << QStringLiteral("(lows: the 99th and 99.9th percentile frame times, interpolated "
                            "between ranks; low averages: the mean of the frame times at or "
                            "beyond them)");
    if (lowConfidence)
        lines << QStringLiteral("(low confidence: fewer than ten frame times beyond the "
                                "percentile, under %1 frame times for 1 %, %2 for 0.1 %)")
                     .arg(ConfidentFrameTimesForLow1)
                     .arg(ConfidentFrameTimesForLow01);
    return (lines + warnings).join(QLatin1Char('\n'));
}

QStringList frameStatsColumns()
{
    return {QStringLiteral("Frame FPS"),         QStringLiteral("1 % low"),
            QStringLiteral("0.1 % low"),         QStringLiteral("Frame time SD (ms)"),
            QStringLiteral("Slow frames"),       QStringLiteral("1 % low average"),
            QStringLiteral("0.1 % low average"), QStringLiteral("Frame times")};
}

namespace {

QList<QStringList> runValues(const RecordedFrameTimes &frameTimes, bool markLowConfidence)
{
    // The columns exist from the start, each empty, so a row without frame times still fills every
    // column with an empty cell.
    QList<QStringList> columns(frameStatsColumns().size());
    if (!frameTimes.recorded())
        return columns;
    // firstCounted is left at 0 and only the runs are used, so a warm-up run gets its values here
    // too, even if the job's figures leave it out.
    const JobFrameStats stats = jobFrameStats(frameTimes.timestamps, frameTimes.spans);
    for (const FrameStats &run : stats.runs) {
        columns[0] << formatFps(run.averageFps);
        columns[1] << optionalFps(run.low1, markLowConfidence);
        columns[2] << optionalFps(run.low01, markLowConfidence);
        columns[3] << milliseconds(run.deviationMs);
        columns[4] << QString::number(run.slowFrames);
        columns[5] << optionalFps(run.low1Average, markLowConfidence);
        columns[6] << optionalFps(run.low01Average, markLowConfidence);
        columns[7] << QString::number(run.frameTimes);
    }
    return columns;
}

} // namespace

QList<QStringList> frameStatsRunValues(const RecordedFrameTimes &frameTimes)
{
    // Without the mark the lows stay plain numbers, "45.20" rather than "45.20*". The outer list
    // goes by column, the inner one by run.
    return runValues(frameTimes, false);
}

QStringList frameStatsCells(const RecordedFrameTimes &frameTimes, bool markLowConfidence)
{
    QStringList cells;
    for (QStringList values : runValues(frameTimes, markLowConfidence)) {
        for (QString &value : values) {
            // The dash holds a run's place in the joined cell: lows of 45.20, none and 47.10 read
            // "45.20, -, 47.10", so the last value is still seen to be the third run's.
            if (value.isEmpty())
                value = QStringLiteral("-");
        }
        cells << values.join(QStringLiteral(", "));
    }
    return cells;
}

QList<FrameTimesJob> finishedJobFrameTimes(const JobQueue &jobs)
{
    QList<FrameTimesJob> finished;
    // The set lives across the loop so that a repeated description is noticed; skipped jobs never
    // reach uniqueJobLabel and so do not use up a label.
    QSet<QString> labels;
    for (const QueuedJob &job : jobs.all()) {
        if (job.job.status != StatusFinished || !job.frameTimes.recorded())
            continue;
        finished.append(
            {uniqueJobLabel(job.description, labels), job.frameTimes, job.warmUpLeftOut});
    }
    return finished;
}
