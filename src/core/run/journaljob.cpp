#include "run/journaljob.h"

#include "queue/jobqueue.h"

#include <QJsonArray>

namespace {

QString key(const char *name)
{
    return QLatin1String(name);
}

QJsonValue timeValue(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODateWithMs)) : QJsonValue();
}

QDateTime timeOf(const QJsonValue &value)
{
    // The program's times are local ones, shown with their offset: they come back as such.
    return value.isString()
               ? QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toLocalTime()
               : QDateTime();
}

QJsonValue optionalValue(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

std::optional<double> optionalOf(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

template <typename T, typename Write> QJsonArray arrayOf(const QList<T> &values, Write write)
{
    QJsonArray array;
    for (const T &value : values)
        array << write(value);
    return array;
}

template <typename T, typename Read> QList<T> listOf(const QJsonValue &value, Read read)
{
    QList<T> list;
    for (const QJsonValue &item : value.toArray())
        list << read(item);
    return list;
}

// ---- results and attempts

QJsonArray resultsArray(const RunResults &results)
{
    return arrayOf(results.runs, [](const RunFigure &run) {
        return QJsonArray{run.fpsText, run.playTimeText};
    });
}

RunResults resultsOf(const QJsonValue &value)
{
    RunResults results;
    results.runs = listOf<RunFigure>(value, [](const QJsonValue &run) {
        const QJsonArray pair = run.toArray();
        return runFigure(pair.at(0).toString(), pair.at(1).toString());
    });
    return results;
}

QJsonObject attemptObject(const JobEnding &attempt)
{
    QJsonObject object{{key("outcome"), int(attempt.outcome)},
                       {key("reason"), int(attempt.reason)},
                       {key("text"), attempt.text},
                       {key("startedAt"), timeValue(attempt.startedAt)}};
    if (attempt.results)
        object.insert(key("results"), resultsArray(*attempt.results));
    if (!attempt.recordId.isEmpty())
        object.insert(key("recordId"), attempt.recordId);
    return object;
}

JobEnding attemptOf(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    JobEnding attempt;
    attempt.outcome = JobOutcome(object.value(key("outcome")).toInt());
    attempt.reason = EndReason(object.value(key("reason")).toInt());
    attempt.text = object.value(key("text")).toString();
    attempt.startedAt = timeOf(object.value(key("startedAt")));
    attempt.recordId = object.value(key("recordId")).toString();
    if (object.contains(key("results")))
        attempt.results = resultsOf(object.value(key("results")));
    return attempt;
}

// ---- the comparison and the verdict

QJsonObject comparisonObject(const Comparison &c)
{
    return {{key("valid"), c.valid},
            {key("beforeMean"), c.beforeMean},
            {key("afterMean"), c.afterMean},
            {key("changePercent"), c.changePercent},
            {key("verdict"), int(c.verdict)},
            {key("oneRun"), c.oneRun},
            {key("rangesOverlap"), c.rangesOverlap},
            {key("beforeRuns"), c.beforeRuns},
            {key("afterRuns"), c.afterRuns},
            {key("thresholdPercent"), c.thresholdPercent},
            {key("beforeSpread"), c.beforeSpread},
            {key("afterSpread"), c.afterSpread},
            {key("beforeNoisy"), c.beforeNoisy},
            {key("afterNoisy"), c.afterNoisy},
            {key("withinNoise"), c.withinNoise}};
}

Comparison comparisonOf(const QJsonObject &o)
{
    Comparison c;
    c.valid = o.value(key("valid")).toBool();
    c.beforeMean = o.value(key("beforeMean")).toDouble();
    c.afterMean = o.value(key("afterMean")).toDouble();
    c.changePercent = o.value(key("changePercent")).toDouble();
    c.verdict = Verdict(o.value(key("verdict")).toInt());
    c.oneRun = o.value(key("oneRun")).toBool();
    c.rangesOverlap = o.value(key("rangesOverlap")).toBool();
    c.beforeRuns = o.value(key("beforeRuns")).toInt();
    c.afterRuns = o.value(key("afterRuns")).toInt();
    c.thresholdPercent = o.value(key("thresholdPercent")).toDouble(DefaultThresholdPercent);
    c.beforeSpread = o.value(key("beforeSpread")).toDouble();
    c.afterSpread = o.value(key("afterSpread")).toDouble();
    c.beforeNoisy = o.value(key("beforeNoisy")).toBool();
    c.afterNoisy = o.value(key("afterNoisy")).toBool();
    c.withinNoise = o.value(key("withinNoise")).toBool();
    return c;
}

QJsonObject verdictObject(const ResultVerdict &verdict)
{
    return {{key("kind"), int(verdict.kind)},
            {key("reason"), verdict.reason},
            {key("spreadPercent"), optionalValue(verdict.spreadPercent)}};
}

ResultVerdict verdictOf(const QJsonObject &object)
{
    ResultVerdict verdict;
    verdict.kind = ResultVerdict::Kind(object.value(key("kind")).toInt());
    verdict.reason = object.value(key("reason")).toString();
    verdict.spreadPercent = optionalOf(object.value(key("spreadPercent")));
    return verdict;
}

// ---- frame times: the timestamps as the first and the gaps after it, which keeps them short

QJsonObject frameTimesObject(const RecordedFrameTimes &frames)
{
    QJsonArray gaps;
    for (qsizetype i = 0; i < frames.timestamps.size(); ++i)
        gaps << double(i == 0 ? frames.timestamps.at(0)
                              : frames.timestamps.at(i) - frames.timestamps.at(i - 1));
    return {{key("timestamps"), gaps},
            {key("spans"), arrayOf(frames.spans,
                                   [](const FrameSpan &span) {
                                       return QJsonArray{double(span.start), double(span.end)};
                                   })},
            {key("note"), frames.note}};
}

RecordedFrameTimes frameTimesOf(const QJsonObject &object)
{
    RecordedFrameTimes frames;
    qint64 at = 0;
    for (const QJsonValue &gap : object.value(key("timestamps")).toArray()) {
        at += qint64(gap.toDouble());
        frames.timestamps << at;
    }
    frames.spans = listOf<FrameSpan>(object.value(key("spans")), [](const QJsonValue &span) {
        const QJsonArray pair = span.toArray();
        return FrameSpan{qint64(pair.at(0).toDouble()), qint64(pair.at(1).toDouble())};
    });
    frames.note = object.value(key("note")).toString();
    return frames;
}

// ---- loads and sensors

QJsonObject loadObject(const RunLoad &load)
{
    return {{key("measured"), load.measured},
            {key("otherCores"), load.otherCores},
            {key("heaviest"), load.heaviest},
            {key("heaviestCores"), load.heaviestCores}};
}

RunLoad loadOf(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return RunLoad{o.value(key("measured")).toBool(), o.value(key("otherCores")).toDouble(),
                   o.value(key("heaviest")).toString(), o.value(key("heaviestCores")).toDouble()};
}

QJsonObject channelObject(const SensorChannel &channel)
{
    return {{key("id"), channel.id},
            {key("label"), channel.label},
            {key("device"), channel.device},
            {key("kind"), int(channel.kind)},
            {key("limit"), optionalValue(channel.limit)}};
}

SensorChannel channelOf(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    return SensorChannel{o.value(key("id")).toString(), o.value(key("label")).toString(),
                         o.value(key("device")).toString(),
                         SensorKind(o.value(key("kind")).toInt()),
                         optionalOf(o.value(key("limit")))};
}

QJsonObject sensorsObject(const RunSensors &run)
{
    const QJsonArray figures = arrayOf(run.figures, [](const SensorFigure &f) {
        return QJsonArray{f.id, int(f.kind), f.min, f.mean, f.max};
    });
    const QJsonArray samples = arrayOf(run.samples, [](const SensorSample &sample) {
        return QJsonArray{double(sample.atMs), arrayOf(sample.values, optionalValue)};
    });
    return {{key("figures"), figures},
            {key("throttled"), run.throttled},
            {key("throttleReason"), run.throttleReason},
            {key("samples"), samples}};
}

RunSensors sensorsOf(const QJsonValue &value)
{
    const QJsonObject o = value.toObject();
    RunSensors run;
    run.figures = listOf<SensorFigure>(o.value(key("figures")), [](const QJsonValue &item) {
        const QJsonArray f = item.toArray();
        return SensorFigure{f.at(0).toString(), SensorKind(f.at(1).toInt()), f.at(2).toDouble(),
                            f.at(3).toDouble(), f.at(4).toDouble()};
    });
    run.throttled = o.value(key("throttled")).toBool();
    run.throttleReason = o.value(key("throttleReason")).toString();
    run.samples = listOf<SensorSample>(o.value(key("samples")), [](const QJsonValue &item) {
        const QJsonArray s = item.toArray();
        return SensorSample{qint64(s.at(0).toDouble()),
                            listOf<std::optional<double>>(s.at(1), optionalOf)};
    });
    return run;
}

} // namespace

QJsonObject journalFigures(const QueuedJob &job)
{
    QJsonObject object{
        {key("note"), job.note},
        {key("attempts"), arrayOf(job.attempts, attemptObject)},
        {key("comparison"), comparisonObject(job.comparison)},
        {key("comparisonText"), job.comparisonText},
        {key("frameTimes"), frameTimesObject(job.frameTimes)},
        {key("warmUpLeftOut"), job.warmUpLeftOut},
        {key("runLoads"), arrayOf(job.runLoads, loadObject)},
        {key("runSensors"), arrayOf(job.runSensors, sensorsObject)},
        {key("sensorNotes"), QJsonArray::fromStringList(job.sensorNotes)},
        {key("sensorChannels"), arrayOf(job.sensorChannels, channelObject)},
        {key("verdict"), verdictObject(job.verdict)},
        {key("startedAt"), timeValue(job.startedAt)},
        {key("endedAt"), timeValue(job.endedAt)},
    };
    if (job.results)
        object.insert(key("results"), resultsArray(*job.results));
    return object;
}

bool readJournalFigures(const QJsonObject &object, QueuedJob *job, QString *why)
{
    for (const char *list : {"attempts", "runLoads", "runSensors", "sensorChannels"}) {
        if (!object.value(key(list)).isArray()) {
            if (why)
                *why = QStringLiteral("its \"%1\" is not a list").arg(key(list));
            return false;
        }
    }
    job->note = object.value(key("note")).toString();
    job->attempts = listOf<JobEnding>(object.value(key("attempts")), attemptOf);
    if (object.contains(key("results")))
        job->results = resultsOf(object.value(key("results")));
    job->comparison = comparisonOf(object.value(key("comparison")).toObject());
    job->comparisonText = object.value(key("comparisonText")).toString();
    job->frameTimes = frameTimesOf(object.value(key("frameTimes")).toObject());
    job->warmUpLeftOut = object.value(key("warmUpLeftOut")).toBool();
    job->runLoads = listOf<RunLoad>(object.value(key("runLoads")), loadOf);
    job->runSensors = listOf<RunSensors>(object.value(key("runSensors")), sensorsOf);
    job->sensorNotes = listOf<QString>(object.value(key("sensorNotes")),
                                       [](const QJsonValue &note) { return note.toString(); });
    job->sensorChannels = listOf<SensorChannel>(object.value(key("sensorChannels")), channelOf);
    job->verdict = verdictOf(object.value(key("verdict")).toObject());
    job->startedAt = timeOf(object.value(key("startedAt")));
    job->endedAt = timeOf(object.value(key("endedAt")));
    return true;
}
