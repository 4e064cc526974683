#include "resultsreport.h"

#include "os/terminaltext.h"
#include "queue/jobqueue.h"
#include "report/htmlreport.h"
#include "results/comparison.h"
#include "results/csvfields.h"
#include "results/framestatsrow.h"
#include "results/historyrecord.h"
#include "results/meanruns.h"
#include "results/resultverdict.h"
#include "results/runsensors.h"
#include "results/runstats.h"
#include "results/variantcomparison.h"
#include "run/runoptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace resultsreport {

namespace {

const QStringList Header =
    queueColumnTitles() + QStringList{QStringLiteral("Reason")} + comparisonColumnNames();

bool judged(const QueuedJob &job)
{
    return job.job.status == StatusFinished;
}

QStringList rowCells(const QueuedJob &job)
{
    const RunResults results = job.results.value_or(RunResults());
    return QStringList{job.description.trimmed(), joinedOrDash(results.fpsTexts()).trimmed(),
                       joinedOrDash(results.playTimeTexts()).trimmed(), statusText(job.job.status),
                       statusReason(job)} +
           comparisonColumnTexts(job.comparison);
}

// Whether the job's figures can be trusted: after every other column.
QString verdictCellOf(const QueuedJob &job)
{
    return judged(job) ? verdictCell(job.verdict) : QString();
}

// The frame-time figures of the rows when any job asked for them: the columns of
// frameStatsColumns(), or of those the ones picked.
QList<QStringList> frameCells(const JobQueue &jobs, QStringList *header,
                              const QList<int> &picked = {}, bool markLowConfidence = false)
{
    QList<QStringList> rows(jobs.size());
    if (!anyFrameTimes(jobs))
        return rows;
    const QStringList names = frameStatsColumns();
    for (int column = 0; column < names.size(); ++column) {
        if (picked.isEmpty() || picked.contains(column))
            *header << names.at(column);
    }
    for (int row = 0; row < jobs.size(); ++row) {
        const QStringList cells = frameStatsCells(jobs.at(row).frameTimes, markLowConfidence);
        for (int column = 0; column < cells.size(); ++column) {
            if (picked.isEmpty() || picked.contains(column))
                rows[row] << cells.at(column);
        }
    }
    return rows;
}

} // namespace

QString table(const JobQueue &jobs)
{
    QStringList header = Header;
    // The terminal's table keeps to the lows, the low-confidence ones marked; the files carry
    // every figure.
    const QList<QStringList> frames = frameCells(jobs, &header, {1, 2, 5, 6}, true);
    header << QStringLiteral("Result verdict");
    QList<QStringList> rows{header};
    for (int row = 0; row < jobs.size(); ++row) {
        // Each cell one line: a job's description or reason holds outside text.
        QStringList cells;
        for (const QString &cell :
             rowCells(jobs.at(row)) + frames.at(row) + QStringList{verdictCellOf(jobs.at(row))})
            cells << oneLine(cell);
        rows << cells;
    }
    QList<int> widths(header.size(), 0);
    for (const QStringList &cells : std::as_const(rows)) {
        for (int column = 0; column < cells.size(); ++column)
            widths[column] = qMax(widths.at(column), int(cells.at(column).size()));
    }
    QString text;
    for (const QStringList &cells : std::as_const(rows)) {
        QString line;
        for (int column = 0; column < cells.size(); ++column)
            line += cells.at(column).leftJustified(widths.at(column) + 2);
        text += line.trimmed() + QLatin1Char('\n');
    }
    const bool anyLowConfidence =
        std::any_of(frames.begin(), frames.end(), [](const QStringList &cells) {
            return cells.join(QString()).contains(LowConfidenceMark);
        });
    if (anyLowConfidence)
        text += QStringLiteral("%1 low confidence: fewer than ten frame times beyond the "
                               "percentile\n")
                    .arg(LowConfidenceMark);
    return text;
}

QString variantsTable(const JobQueue &jobs)
{
    return variantsTableText(compareVariants(jobs.all()));
}

QByteArray csv(const JobQueue &jobs)
{
    QStringList header = Header;
    const QList<QStringList> frames = frameCells(jobs, &header);
    header << QStringLiteral("Result verdict") << QStringLiteral("Result verdict reason")
           << QStringLiteral("GPU clock (MHz)") << QStringLiteral("GPU temperature (°C)")
           << QStringLiteral("Throttled runs");
    QString text = ::csv::record(header);
    for (int row = 0; row < jobs.size(); ++row) {
        const QueuedJob &job = jobs.at(row);
        // The sensors' means over the counted runs, as the history keeps them.
        const int first = firstCountedRun(job.runSensors.size(), job.warmUpLeftOut);
        QStringList sensors;
        for (const char *id : {"gpu0.clock", "gpu0.temp"}) {
            const auto mean = countedMean(job.runSensors, QLatin1String(id), first);
            sensors << (mean ? QString::number(*mean, 'f', 1) : QString());
        }
        text += ::csv::record(
            rowCells(job) + frames.at(row) +
            QStringList{verdictCellOf(job), judged(job) ? job.verdict.reason : QString()} +
            sensors + QStringList{throttledRunsField(job.runSensors)});
    }
    return text.toUtf8();
}

QByteArray sensorSamples(const JobQueue &jobs)
{
    // Every job's sensors in one header, in the order they were first read.
    QStringList ids;
    QStringList header{QStringLiteral("job"), QStringLiteral("run"), QStringLiteral("seconds")};
    for (const QueuedJob &job : jobs.all()) {
        for (const SensorChannel &channel : job.sensorChannels) {
            if (ids.contains(channel.id))
                continue;
            ids << channel.id;
            const QString unit = channel.kind == SensorKind::ClockReasons
                                     ? QStringLiteral("bits")
                                     : sensorUnit(channel.kind);
            header << QStringLiteral("%1 (%2)").arg(channel.id, unit);
        }
    }
    QString text = ::csv::record(header);
    for (int row = 0; row < jobs.size(); ++row) {
        const QueuedJob &job = jobs.at(row);
        // Where each of the job's channels goes among the columns.
        QList<qsizetype> columnOf;
        for (const SensorChannel &channel : job.sensorChannels)
            columnOf << ids.indexOf(channel.id);
        for (qsizetype run = 0; run < job.runSensors.size(); ++run) {
            const QList<SensorSample> &samples = job.runSensors.at(run).samples;
            for (const SensorSample &sample : samples) {
                QStringList cells(ids.size());
                for (qsizetype i = 0; i < sample.values.size() && i < columnOf.size(); ++i) {
                    if (sample.values.at(i))
                        cells[columnOf.at(i)] = QString::number(
                            *sample.values.at(i), 'f',
                            job.sensorChannels.at(i).kind == SensorKind::ClockReasons ? 0 : 1);
                }
                text += ::csv::record(
                    QStringList{QString::number(row + 1), QString::number(run + 1),
                                QString::number(double(sample.atMs - samples.first().atMs) / 1000,
                                                'f', 1)} +
                    cells);
            }
        }
    }
    return text.toUtf8();
}

QByteArray html(const JobQueue &jobs, const RunOptions &options, const QList<ReportJob> &captures)
{
    ReportData data = reportOfQueue(jobs, ReportSetup{options.launchThrough,
                                                      environmentNames(options.environment),
                                                      {options.launchOf(GameFolder::Crysis),
                                                       options.launchOf(GameFolder::Warhead)}});
    data.captures = captures;
    return htmlReport(data);
}

} // namespace resultsreport
