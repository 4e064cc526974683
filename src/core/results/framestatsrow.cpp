#include "results/framestatsrow.h"

#include "queue/queuerows.h"
#include "results/runstats.h"
#include "results/tabletext.h"

#include <QAbstractItemModel>
#include <QSet>
#include <QStandardItemModel>
#include <QVariant>
#include <cmath>

namespace {

QString optionalFps(const std::optional<double> &value)
{
    return value ? formatFps(*value) : QString();
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 2);
}

// The figures of one run (or the job) in the tooltip.
QString figuresLine(const FrameStats &stats)
{
    QStringList parts;
    if (stats.low1)
        parts << QStringLiteral("1 % low %1").arg(formatFps(*stats.low1));
    if (stats.low01)
        parts << QStringLiteral("0.1 % low %1").arg(formatFps(*stats.low01));
    parts << QStringLiteral("SD %1 ms").arg(milliseconds(stats.deviationMs))
          << QStringLiteral("%1 slow").arg(stats.slowFrames);
    return parts.join(QStringLiteral(", "));
}

} // namespace

bool isFrameTimesRole(int role)
{
    return role == FrameTimestampsRole || role == FrameSpansRole || role == FrameTimesNoteRole;
}

QString noFramesNote()
{
    return QStringLiteral("No frame times: the game presented no frames through Vulkan (Wine "
                          "without DXVK draws with OpenGL)");
}

QList<FrameSpan> runSpans(const QList<qint64> &lineTimes, const QStringList &playTimes)
{
    QList<FrameSpan> spans;
    const qsizetype runs = qMin(lineTimes.size(), playTimes.size());
    for (qsizetype i = 0; i < runs; ++i) {
        QString text = playTimes.at(i).trimmed();
        if (text.endsWith(QLatin1Char('s')))
            text.chop(1);
        bool ok = false;
        const double seconds = text.toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0)
            break;
        const qint64 end = lineTimes.at(i);
        spans.append({end - qint64(std::llround(seconds * 1e9)), end});
    }
    return spans;
}

RowFrameTimes jobFrameTimes(const QList<qint64> &timestamps, const QList<qint64> &lineTimes,
                            const QStringList &playTimes)
{
    RowFrameTimes frameTimes;
    if (timestamps.isEmpty()) {
        frameTimes.note = noFramesNote();
        return frameTimes;
    }
    frameTimes.timestamps = timestamps;
    frameTimes.spans = runSpans(lineTimes, playTimes);
    if (frameTimes.spans.isEmpty())
        frameTimes.note = QStringLiteral("No frame times: no run's end was seen in the log");
    return frameTimes;
}

void setRowFrameTimes(QStandardItem *fpsItem, const RowFrameTimes &frameTimes)
{
    QList<qint64> spans;
    for (const FrameSpan &span : frameTimes.spans)
        spans << span.start << span.end;
    fpsItem->setData(QVariant::fromValue(frameTimes.timestamps), FrameTimestampsRole);
    fpsItem->setData(QVariant::fromValue(spans), FrameSpansRole);
    fpsItem->setData(frameTimes.note, FrameTimesNoteRole);
}

void clearRowFrameTimes(QStandardItem *fpsItem)
{
    for (int role : {FrameTimestampsRole, FrameSpansRole, FrameTimesNoteRole}) {
        if (fpsItem->data(role).isValid())
            fpsItem->setData(QVariant(), role);
    }
}

namespace {

template <typename Data> RowFrameTimes frameTimesOf(Data data)
{
    RowFrameTimes frameTimes;
    frameTimes.timestamps = data(FrameTimestampsRole).template value<QList<qint64>>();
    const QList<qint64> spans = data(FrameSpansRole).template value<QList<qint64>>();
    for (qsizetype i = 0; i + 1 < spans.size(); i += 2)
        frameTimes.spans.append({spans.at(i), spans.at(i + 1)});
    frameTimes.note = data(FrameTimesNoteRole).toString();
    return frameTimes;
}

} // namespace

RowFrameTimes rowFrameTimes(const QStandardItem *fpsItem)
{
    if (!fpsItem)
        return {};
    return frameTimesOf([fpsItem](int role) { return fpsItem->data(role); });
}

RowFrameTimes rowFrameTimes(const QModelIndex &fpsIndex)
{
    if (!fpsIndex.isValid())
        return {};
    return frameTimesOf([&fpsIndex](int role) { return fpsIndex.data(role); });
}

RowFrameTimes rowFrameTimes(const QAbstractItemModel *model, int row)
{
    return rowFrameTimes(model->index(row, FpsColumn));
}

bool anyRowFrameTimes(const QAbstractItemModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const RowFrameTimes frameTimes = rowFrameTimes(model, row);
        if (frameTimes.recorded() || !frameTimes.note.isEmpty())
            return true;
    }
    return false;
}

QString frameTimesTooltip(const RowFrameTimes &frameTimes, const QList<double> &gameFps)
{
    if (!frameTimes.recorded())
        return frameTimes.note;
    const JobFrameStats stats = jobFrameStats(frameTimes.timestamps, frameTimes.spans);
    QStringList lines{QStringLiteral("Frame times:")};
    QStringList warnings;
    bool lowsMissing = false;
    for (qsizetype i = 0; i < stats.runs.size(); ++i) {
        const FrameStats &run = stats.runs.at(i);
        QString line = QStringLiteral("Run %1: %2 FPS from %3 frames")
                           .arg(i + 1)
                           .arg(formatFps(run.averageFps))
                           .arg(run.frames);
        if (i < gameFps.size()) {
            line += QStringLiteral(" (game: %1)").arg(formatFps(gameFps.at(i)));
            if (differsFromGame(run.averageFps, gameFps.at(i)))
                warnings << QStringLiteral("Warning: run %1's frames give %2 FPS, the game %3: "
                                           "the run's boundaries are wrong")
                                .arg(i + 1)
                                .arg(formatFps(run.averageFps), formatFps(gameFps.at(i)));
        }
        lines << line + QStringLiteral(", ") + figuresLine(run);
        lowsMissing = lowsMissing || !run.low01;
    }
    if (stats.runs.size() > 1)
        lines << QStringLiteral("All runs: %1 FPS, %2")
                     .arg(formatFps(stats.job.averageFps), figuresLine(stats.job));
    if (lowsMissing)
        lines << QStringLiteral("(1 % low from %1 frame times a run, 0.1 % low from %2)")
                     .arg(MinFrameTimesForLow1)
                     .arg(MinFrameTimesForLow01);
    return (lines + warnings).join(QLatin1Char('\n'));
}

QStringList frameStatsColumns()
{
    return {QStringLiteral("Frame FPS"), QStringLiteral("1% low"), QStringLiteral("0.1% low"),
            QStringLiteral("Frame time SD (ms)"), QStringLiteral("Slow frames")};
}

QList<QStringList> frameStatsRunValues(const RowFrameTimes &frameTimes)
{
    QList<QStringList> columns(frameStatsColumns().size());
    if (!frameTimes.recorded())
        return columns;
    const JobFrameStats stats = jobFrameStats(frameTimes.timestamps, frameTimes.spans);
    for (const FrameStats &run : stats.runs) {
        columns[0] << formatFps(run.averageFps);
        columns[1] << optionalFps(run.low1);
        columns[2] << optionalFps(run.low01);
        columns[3] << milliseconds(run.deviationMs);
        columns[4] << QString::number(run.slowFrames);
    }
    return columns;
}

QStringList frameStatsCells(const RowFrameTimes &frameTimes)
{
    QStringList cells;
    for (QStringList values : frameStatsRunValues(frameTimes)) {
        for (QString &value : values) {
            if (value.isEmpty())
                value = QStringLiteral("-");
        }
        cells << values.join(QStringLiteral(", "));
    }
    return cells;
}

QList<FrameTimesJob> finishedJobFrameTimes(const QStandardItemModel *model)
{
    QList<FrameTimesJob> jobs;
    QSet<QString> labels;
    for (int row = 0; row < model->rowCount(); ++row) {
        const BenchmarkJob *job = jobForRow(model, row);
        const RowFrameTimes frameTimes = rowFrameTimes(model, row);
        if (!job || job->status != StatusFinished || !frameTimes.recorded())
            continue;
        jobs.append({uniqueJobLabel(model, row, labels), frameTimes});
    }
    return jobs;
}
