#include "results/historyrecord.h"

#include "queue/jobqueue.h"
#include "queue/jobsettings.h"
#include "queue/presets.h"
#include "queue/qualitysettings.h"
#include "results/framestatsrow.h"
#include "results/historycolumns.h"
#include "results/meanruns.h"
#include "results/resultverdict.h"
#include "results/runsensors.h"
#include "results/runstats.h"

#include <QLocale>

#include <algorithm>

QString quillmarkVersion()
{
    return QStringLiteral(QUILLMARK_VERSION);
}

// The columns of the job, its results, the machine and the program.
static QStringList jobColumns()
{
    return QStringList{historycolumn::endedAt} + jobSettingHistoryColumns(HistoryPlace::Lead) +
           QStringList{QStringLiteral("description")} +
           jobSettingHistoryColumns(HistoryPlace::Settings) +
           QStringList{historycolumn::status,
                       QStringLiteral("failure_reason"),
                       historycolumn::runFps,
                       QStringLiteral("run_play_times"),
                       QStringLiteral("fps_mean"),
                       QStringLiteral("fps_min"),
                       QStringLiteral("fps_max"),
                       QStringLiteral("fps_stddev"),
                       QStringLiteral("os"),
                       QStringLiteral("kernel"),
                       historycolumn::cpu,
                       QStringLiteral("memory_mib"),
                       historycolumn::graphics,
                       QStringLiteral("wine_version"),
                       historycolumn::graphicsDriver,
                       historycolumn::quillmarkVersion};
}

QStringList historyHeader()
{
    // Then the launch environment: the "launch through" command line and the environment
    // names.
    return jobColumns() << historycolumn::launchWrapper << historycolumn::environmentNames
                        << historycolumn::frameFps << historycolumn::low1Fps
                        << historycolumn::low01Fps << historycolumn::frameTimeSdMs
                        << historycolumn::slowFrames << historycolumn::low1AverageFps
                        << historycolumn::low01AverageFps << historycolumn::frameTimeCount
                        << historycolumn::meanRuns << historycolumn::verdict
                        << historycolumn::verdictReason << historycolumn::spreadPercent
                        << historycolumn::finishNote << historycolumn::otherLoad
                        << historycolumn::machineNotes << historycolumn::startedAt
                        << historycolumn::durationSeconds << historycolumn::gpuClockMhz
                        << historycolumn::gpuTempC << historycolumn::gpuPowerW
                        << historycolumn::cpuClockMhz << historycolumn::cpuTempC
                        << historycolumn::throttledRuns << historycolumn::sensorNotes
                        << historycolumn::machineName << historycolumn::protonBuild
                        << historycolumn::protonVersion << historycolumn::dxvkVersion
                        << historycolumn::vkd3dProton
                        << jobSettingHistoryColumns(HistoryPlace::Variant)
                        << historycolumn::recordId << historycolumn::frameTimeFiles;
}

namespace {

// When the job ended, what it ran (every setting), how it ended and its runs' figures.
QStringList settingsFields(const JobEnd &end)
{
    const BenchmarkJob &job = end.job;
    return QStringList{isoTimeWithOffset(end.endedAt)} +
           jobSettingHistoryFields(job, HistoryPlace::Lead) + QStringList{end.description} +
           jobSettingHistoryFields(job, HistoryPlace::Settings) +
           QStringList{
               statusText(job.status),
               end.reason,
               joinedRunValues(end.results.fpsTexts()),
               joinedRunValues(end.results.playTimeTexts()),
           };
}

// The statistics of the counted runs: the warm-up run left out stays in run_fps only.
QStringList statisticsFields(const QList<double> &rates, bool warmUpLeftOut)
{
    const RunStats stats = runStats(countedRuns(rates, warmUpLeftOut));
    if (stats.count == 0)
        return {QString(), QString(), QString(), QString()};
    return {formatFps(stats.mean), formatFps(stats.minimum), formatFps(stats.maximum),
            formatFps(stats.standardDeviation)};
}

// The verdict on a finished job's figures and the note of its finish.
QStringList verdictFields(const JobEnd &end)
{
    const bool finished = end.job.status == StatusFinished;
    const ResultVerdict &verdict = end.verdict;
    return {finished ? verdictName(verdict.kind) : QString(), finished ? verdict.reason : QString(),
            finished && verdict.spreadPercent ? QString::number(*verdict.spreadPercent, 'f', 2)
                                              : QString(),
            end.finishNote};
}

// Other programs' load per run, the machine's notes, and when the attempt began and lasted.
QStringList loadAndTimeFields(const JobEnd &end)
{
    QStringList loads;
    for (const RunLoad &load : end.runLoads)
        loads << (load.measured ? QString::number(load.otherCores, 'f', 2) : QString());
    const bool timed = end.startedAt.isValid() && end.endedAt.isValid();
    return {loads.join(QLatin1Char(';')), end.machineNotes.join(QStringLiteral(" | ")),
            timed ? isoTimeWithOffset(end.startedAt) : QString(),
            timed ? QString::number(std::max<qint64>(0, end.startedAt.secsTo(end.endedAt)))
                  : QString()};
}

// The sensors' means over the counted runs, the throttled runs and the sensors not read.
QStringList sensorFields(const JobEnd &end)
{
    QStringList fields;
    const int first = firstCountedRun(int(end.runSensors.size()), end.warmUpLeftOut);
    for (const char *id : {"gpu0.clock", "gpu0.temp", "gpu0.power", "cpu.clock", "cpu.temp"}) {
        const std::optional<double> mean = countedMean(end.runSensors, QLatin1String(id), first);
        fields << (mean ? QString::number(*mean, 'f', 1) : QString());
    }
    return fields << throttledRunsField(end.runSensors)
                  << end.sensorNotes.join(QStringLiteral(" | "));
}

} // namespace

QStringList historyRecord(const JobEnd &end)
{
    const QList<double> rates = end.results.frameRates();
    QStringList fields = settingsFields(end) + statisticsFields(rates, end.warmUpLeftOut);
    fields << end.machine.os << end.machine.kernel << end.machine.cpu << end.machine.memory
           << end.machine.graphics << end.wineVersion << end.machine.graphicsDriver
           << end.programVersion << end.launchWrapper << joinedRunValues(end.environmentNames);
    // The frame-time figures, in the order of frameStatsColumns().
    for (qsizetype column = 0; column < frameStatsColumns().size(); ++column)
        fields << joinedRunValues(end.frameValues.value(column));
    fields << meanRunsField(rates.size(), end.warmUpLeftOut);
    fields += verdictFields(end) + loadAndTimeFields(end) + sensorFields(end);
    fields << end.machine.name << end.stack.protonBuild << end.stack.protonVersion
           << end.stack.dxvkVersion << end.stack.vkd3dProton;
    return fields + jobSettingHistoryFields(end.job, HistoryPlace::Variant) << end.recordId
                  << end.frameTimeFiles.join(QLatin1Char(';'));
}

JobEnd jobEndOf(const QueuedJob &job, const JobEnding &attempt)
{
    JobEnd end;
    end.job = job.job;
    end.job.status = attempt.outcome == JobOutcome::Finished ? StatusFinished : StatusFailed;
    end.description = job.description;
    end.startedAt = attempt.startedAt;
    end.recordId = attempt.recordId;
    if (attempt.outcome == JobOutcome::Finished) {
        if (attempt.results)
            end.results = *attempt.results;
        end.frameValues = frameStatsRunValues(job.frameTimes);
        end.warmUpLeftOut = job.warmUpLeftOut;
        end.verdict = job.verdict;
        end.finishNote = attempt.text;
        end.runLoads = job.runLoads;
        end.runSensors = job.runSensors;
        end.sensorNotes = job.sensorNotes;
    } else {
        end.reason = attempt.text;
    }
    return end;
}

QString isoTimeWithOffset(const QDateTime &time)
{
    const int offsetMinutes = time.offsetFromUtc() / 60;
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           (offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString joinedRunValues(const QStringList &values)
{
    QStringList trimmed;
    for (const QString &value : values)
        trimmed << value.trimmed();
    return trimmed.join(QLatin1Char(';'));
}

