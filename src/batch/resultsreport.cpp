#include "resultsreport.h"

#include "queue/jobqueue.h"
#include "report/htmlreport.h"
#include "results/comparison.h"
#include "results/csvfields.h"
#include "results/framestatsrow.h"
#include "results/historyrecord.h"
#include "results/meanruns.h"
#include "results/resultverdict.h"
#include "results/runsensors.h"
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
    QStringList texts = queuedJobTexts(job);
    for (QString &text : texts)
        text = text.trimmed();
    return texts + QStringList{statusReason(job)} + comparisonColumnTexts(job.comparison);
}

// Whether the job's figures can be trusted: after every other column.
QString verdictCellOf(const QueuedJob &job)
{
    return judged(job) ? verdictCell(job.verdict) : QString();
}

// The numbers of a job's results: its frame rates, or its play times without their "s".
QJsonArray numbers(const QStringList &texts)
{
    QJsonArray values;
    for (QString part : texts) {
        part = part.trimmed();
        if (part.endsWith(QLatin1Char('s')))
            part.chop(1);
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (ok)
            values << value;
    }
    return values;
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
    for (int row = 0; row < jobs.size(); ++row)
        rows << rowCells(jobs.at(row)) + frames.at(row) + QStringList{verdictCellOf(jobs.at(row))};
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

QByteArray json(const JobQueue &jobs)
{
    QJsonArray list;
    for (const QueuedJob &job : jobs.all()) {
        const QStringList cells = rowCells(job);
        const RunResults results = job.results.value_or(RunResults());
        QJsonObject object;
        object.insert(QStringLiteral("settings"), cells.at(0));
        const QJsonArray rates = numbers(results.averageFps);
        object.insert(QStringLiteral("averageFps"), rates);
        object.insert(QStringLiteral("runtimes"), numbers(results.playTimes));
        // The runs the job's mean and comparison were taken over, counted from 1.
        QJsonArray meanRuns;
        for (qsizetype run = firstCountedRun(rates.size(), job.warmUpLeftOut); run < rates.size();
             ++run)
            meanRuns << int(run + 1);
        object.insert(QStringLiteral("meanRuns"), meanRuns);
        object.insert(QStringLiteral("status"), cells.at(3));
        object.insert(QStringLiteral("reason"), cells.at(4));
        const Comparison &compared = job.comparison;
        object.insert(QStringLiteral("beforeFps"),
                      compared.valid ? QJsonValue(compared.beforeMean) : QJsonValue());
        object.insert(QStringLiteral("changePercent"),
                      compared.valid ? QJsonValue(compared.changePercent) : QJsonValue());
        object.insert(QStringLiteral("verdict"),
                      compared.valid ? verdictText(compared.verdict) : QString());
        // When the job's run began and ended, local time with its offset, and its seconds.
        const bool timed = job.startedAt.isValid() && job.endedAt.isValid();
        object.insert(QStringLiteral("startedAt"),
                      timed ? QJsonValue(isoTimeWithOffset(job.startedAt)) : QJsonValue());
        object.insert(QStringLiteral("endedAt"),
                      timed ? QJsonValue(isoTimeWithOffset(job.endedAt)) : QJsonValue());
        object.insert(QStringLiteral("durationSeconds"),
                      timed ? QJsonValue(job.startedAt.secsTo(job.endedAt)) : QJsonValue());
        // Whether the job's own figures can be trusted.
        object.insert(QStringLiteral("resultVerdict"),
                      judged(job) ? verdictName(job.verdict.kind) : QString());
        object.insert(QStringLiteral("resultVerdictReason"),
                      judged(job) ? job.verdict.reason : QString());
        object.insert(QStringLiteral("spreadPercent"), judged(job) && job.verdict.spreadPercent
                                                           ? QJsonValue(*job.verdict.spreadPercent)
                                                           : QJsonValue());
        // What the sensors said per run: each sensor's least, mean and most, and whether the
        // run was throttled.
        if (!job.runSensors.isEmpty()) {
            QJsonArray runs;
            for (const RunSensors &run : job.runSensors) {
                QJsonObject sensors;
                for (const SensorFigure &figure : run.figures)
                    sensors.insert(figure.id, QJsonArray{figure.min, figure.mean, figure.max});
                QJsonObject entry{{QStringLiteral("sensors"), sensors},
                                  {QStringLiteral("throttled"), run.throttled}};
                if (run.throttled)
                    entry.insert(QStringLiteral("throttleReason"), run.throttleReason);
                runs << entry;
            }
            object.insert(QStringLiteral("runSensors"), runs);
        }
        if (!job.sensorNotes.isEmpty())
            object.insert(QStringLiteral("sensorNotes"),
                          QJsonArray::fromStringList(job.sensorNotes));
        const RecordedFrameTimes &frameTimes = job.frameTimes;
        if (frameTimes.recorded()) {
            const QStringList keys = {
                QStringLiteral("frameFps"),        QStringLiteral("low1Fps"),
                QStringLiteral("low01Fps"),        QStringLiteral("frameTimeSdMs"),
                QStringLiteral("slowFrames"),      QStringLiteral("low1AverageFps"),
                QStringLiteral("low01AverageFps"), QStringLiteral("frameTimes")};
            const QList<QStringList> values = frameStatsRunValues(frameTimes);
            for (int key = 0; key < keys.size(); ++key) {
                QJsonArray runs;
                for (const QString &value : values.at(key)) // an absent low is null
                    runs << (value.isEmpty() ? QJsonValue() : QJsonValue(value.toDouble()));
                object.insert(keys.at(key), runs);
            }
            // Per run, the names of its low-confidence lows.
            QJsonArray lowConfidence;
            for (const QList<bool> &run : frameStatsLowConfidence(frameTimes)) {
                QJsonArray names;
                for (int key = 0; key < run.size(); ++key) {
                    if (run.at(key))
                        names << keys.at(key);
                }
                lowConfidence << names;
            }
            object.insert(QStringLiteral("lowConfidence"), lowConfidence);
        } else if (!frameTimes.note.isEmpty()) {
            object.insert(QStringLiteral("frameTimesNote"), frameTimes.note);
        }
        list << object;
    }
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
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

QByteArray html(const JobQueue &jobs, const RunOptions &options)
{
    return htmlReport(
        reportOfQueue(jobs, ReportSetup{options.launchThrough,
                                        environmentNames(options.environment),
                                        {options.launchFor(0), options.launchFor(1)}}));
}

} // namespace resultsreport
