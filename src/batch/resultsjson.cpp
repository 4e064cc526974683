#include "resultsreport.h"

#include "queue/jobqueue.h"
#include "results/comparison.h"
#include "results/framestats.h"
#include "results/historyrecord.h"
#include "results/meanruns.h"
#include "results/resultverdict.h"
#include "results/variantcomparison.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

// The runner's JSON, made from the jobs' values: figures as numbers, never read back from the
// texts the table shows.
namespace resultsreport {

namespace {

bool finished(const QueuedJob &job)
{
    return job.job.status == StatusFinished;
}

// A figure as the table shows it, two decimals, but as a number.
double twoDecimals(double value)
{
    return std::round(value * 100.0) / 100.0;
}

QJsonValue orNull(bool given, double value)
{
    return given ? QJsonValue(value) : QJsonValue();
}

QJsonArray numbers(const QList<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array << value;
    return array;
}

// The game's figures and the runs the job's mean and comparison were taken over, from 1.
void insertResults(QJsonObject &object, const QueuedJob &job)
{
    const RunResults results = job.results.value_or(RunResults());
    const QList<double> rates = results.frameRates();
    object.insert(QStringLiteral("averageFps"), numbers(rates));
    object.insert(QStringLiteral("runtimes"), numbers(results.playSeconds()));
    QJsonArray meanRuns;
    for (int run = firstCountedRun(int(rates.size()), job.warmUpLeftOut); run < rates.size(); ++run)
        meanRuns << run + 1;
    object.insert(QStringLiteral("meanRuns"), meanRuns);
}

// The comparison with the job's earlier run, the run's times and the verdict on its figures.
void insertJudgement(QJsonObject &object, const QueuedJob &job)
{
    const Comparison &compared = job.comparison;
    object.insert(QStringLiteral("beforeFps"), orNull(compared.valid, compared.beforeMean));
    object.insert(QStringLiteral("changePercent"), orNull(compared.valid, compared.changePercent));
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
    const ResultVerdict &verdict = job.verdict;
    object.insert(QStringLiteral("resultVerdict"),
                  finished(job) ? verdictName(verdict.kind) : QString());
    object.insert(QStringLiteral("resultVerdictReason"),
                  finished(job) ? verdict.reason : QString());
    object.insert(QStringLiteral("spreadPercent"), orNull(finished(job) && verdict.spreadPercent,
                                                          verdict.spreadPercent.value_or(0)));
}

// What the sensors said per run: each sensor's least, mean and most, and whether the run was
// throttled.
void insertSensors(QJsonObject &object, const QueuedJob &job)
{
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
        object.insert(QStringLiteral("sensorNotes"), QJsonArray::fromStringList(job.sensorNotes));
}

QJsonValue lowValue(const LowFigure &low)
{
    return low ? QJsonValue(twoDecimals(*low)) : QJsonValue(); // an absent low is null
}

// A frame-time figure per run, and whether it is a low of low confidence.
struct FrameKey
{
    const char *name;
    QJsonValue (*value)(const FrameStats &);
    bool (*lowConfidence)(const FrameStats &);
};

bool never(const FrameStats &)
{
    return false;
}

const FrameKey FrameKeys[] = {
    {"frameFps", [](const FrameStats &s) { return QJsonValue(twoDecimals(s.averageFps)); }, never},
    {"low1Fps", [](const FrameStats &s) { return lowValue(s.low1); },
     [](const FrameStats &s) { return s.low1.lowConfidence; }},
    {"low01Fps", [](const FrameStats &s) { return lowValue(s.low01); },
     [](const FrameStats &s) { return s.low01.lowConfidence; }},
    {"frameTimeSdMs", [](const FrameStats &s) { return QJsonValue(twoDecimals(s.deviationMs)); },
     never},
    {"slowFrames", [](const FrameStats &s) { return QJsonValue(s.slowFrames); }, never},
    {"low1AverageFps", [](const FrameStats &s) { return lowValue(s.low1Average); },
     [](const FrameStats &s) { return s.low1Average.lowConfidence; }},
    {"low01AverageFps", [](const FrameStats &s) { return lowValue(s.low01Average); },
     [](const FrameStats &s) { return s.low01Average.lowConfidence; }},
    {"low1AverageCapFrameXFps", [](const FrameStats &s) { return lowValue(s.low1AverageCapFrameX); },
     [](const FrameStats &s) { return s.low1AverageCapFrameX.lowConfidence; }},
    {"frameTimes", [](const FrameStats &s) { return QJsonValue(s.frameTimes); }, never},
};

// The frame-time figures, one value per run, and per run the keys of its low-confidence lows;
// or why a job that asked for frame times has none.
void insertFrameTimes(QJsonObject &object, const RecordedFrameTimes &frameTimes)
{
    if (!frameTimes.recorded()) {
        if (!frameTimes.note.isEmpty())
            object.insert(QStringLiteral("frameTimesNote"), frameTimes.note);
        return;
    }
    const QList<FrameStats> runs = jobFrameStats(frameTimes.timestamps, frameTimes.spans).runs;
    QJsonArray lowConfidence;
    for (const FrameStats &run : runs) {
        QJsonArray names;
        for (const FrameKey &key : FrameKeys) {
            if (key.lowConfidence(run))
                names << QLatin1String(key.name);
        }
        lowConfidence << names;
    }
    for (const FrameKey &key : FrameKeys) {
        QJsonArray values;
        for (const FrameStats &run : runs)
            values << key.value(run);
        object.insert(QLatin1String(key.name), values);
    }
    object.insert(QStringLiteral("lowConfidence"), lowConfidence);
}

// How the job's game started when not as usual, and how its variant compares with the first
// variant of its settings (null and empty when it is not compared).
void insertVariant(QJsonObject &object, const QueuedJob &job, const QList<VariantGroup> &groups)
{
    object.insert(QStringLiteral("startsWith"), job.job.variant.startsWith);
    object.insert(QStringLiteral("variantEnvironment"),
                  QJsonArray::fromStringList(job.job.variant.environment));
    object.insert(QStringLiteral("variantWrapper"), job.job.variant.wrapper);
    const VariantResult *variant = variantOfJob(groups, job.id);
    const bool compared = variant && variant->againstFirst.valid;
    object.insert(QStringLiteral("variantChangePercent"),
                  orNull(compared, compared ? variant->againstFirst.changePercent : 0));
    object.insert(QStringLiteral("variantVerdict"),
                  compared ? verdictText(variant->againstFirst.verdict) : QString());
    object.insert(QStringLiteral("fastestVariant"), variant != nullptr && variant->fastest);
}

QJsonObject jobObject(const QueuedJob &job, const QList<VariantGroup> &groups)
{
    QJsonObject object{{QStringLiteral("settings"), job.description.trimmed()},
                       {QStringLiteral("status"), statusText(job.job.status)},
                       {QStringLiteral("reason"), statusReason(job)}};
    insertResults(object, job);
    insertJudgement(object, job);
    insertVariant(object, job, groups);
    insertSensors(object, job);
    insertFrameTimes(object, job.frameTimes);
    return object;
}

} // namespace

QByteArray json(const JobQueue &jobs)
{
    const QList<VariantGroup> groups = compareVariants(jobs.all());
    QJsonArray list;
    for (const QueuedJob &job : jobs.all())
        list << jobObject(job, groups);
    return QJsonDocument(list).toJson(QJsonDocument::Indented);
}

} // namespace resultsreport
