#include "report/reportdata.h"
#include "game/games.h"

#include "game/gameinterface.h"
#include "queue/benchmarkjob.h"
#include "queue/jobqueue.h"
#include "queue/jobsummary.h"
#include "queue/presets.h"
#include "queue/queuefile.h"
#include "results/framestatsrow.h"
#include "results/historyrecord.h"
#include "results/meanruns.h"
#include "results/runsensors.h"
#include "results/runstats.h"
#include "run/runoptions.h"
#include "run/softwarestack.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>

namespace {

// The first of the sensors ids that was read, over the run's samples.
SensorTrace sensorTrace(const QList<SensorChannel> &channels, const QList<SensorSample> &samples,
                        std::initializer_list<const char *> ids)
{
    SensorTrace trace;
    for (const char *id : ids) {
        qsizetype channel = 0;
        while (channel < channels.size() && channels.at(channel).id != QLatin1String(id))
            ++channel;
        if (channel == channels.size())
            continue;
        trace.label = channels.at(channel).label;
        trace.unit = sensorUnit(channels.at(channel).kind);
        trace.limit = channels.at(channel).limit;
        for (const SensorSample &sample : samples) {
            if (channel < sample.values.size() && sample.values.at(channel))
                trace.points.append({double(sample.atMs - samples.first().atMs) / 1000.0,
                                     *sample.values.at(channel)});
        }
        if (!trace.points.isEmpty())
            return trace;
    }
    return SensorTrace();
}

ReportFigure figure(const QString &name, const LowFigure &low)
{
    return {name, low.fps, low.lowConfidence};
}

QList<ReportFigure> lowsOf(const FrameStats &stats)
{
    return {figure(QStringLiteral("1 % low"), stats.low1),
            figure(QStringLiteral("0.1 % low"), stats.low01),
            figure(QStringLiteral("1 % low average"), stats.low1Average),
            figure(QStringLiteral("0.1 % low average"), stats.low01Average),
            figure(QStringLiteral("1 % low average (CapFrameX)"), stats.low1AverageCapFrameX)};
}

// The runs of a finished job: the game's figures, and where frame times were recorded, each
// run's frame times and lows.
void addRuns(ReportJob &job, const RunResults &results, const RecordedFrameTimes &frameTimes,
             bool warmUpLeftOut)
{
    const int firstCounted = firstCountedRun(results.count(), warmUpLeftOut);
    JobFrameStats stats;
    if (frameTimes.recorded()) {
        stats = jobFrameStats(frameTimes.timestamps, frameTimes.spans,
                              firstCountedRun(frameTimes.spans.size(), warmUpLeftOut));
        // The summary's columns: Quillmark's four; CapFrameX's low average is in the runs' tables.
        job.lows = lowsOf(stats.job).mid(0, 4);
    }
    for (qsizetype i = 0; i < results.runs.size(); ++i) {
        ReportRun run{i < firstCounted ? QStringLiteral("Run %1 (warm-up, left out)").arg(i + 1)
                                       : QStringLiteral("Run %1").arg(i + 1),
                      results.runs.at(i).fpsText.trimmed(),
                      results.runs.at(i).playTimeText.trimmed(),
                      {},
                      {}};
        if (i < stats.runs.size()) {
            run.frameTimesMs = frameTimesMs(frameTimes.timestamps, frameTimes.spans.at(i));
            run.lows = lowsOf(stats.runs.at(i));
        }
        job.runs << run;
    }
}

ReportJob reportJobOf(const QueuedJob &queued)
{
    const BenchmarkJob &job = queued.job;
    ReportJob report;
    report.game = presets::games().value(int(job.game));
    report.timedemo = job.level + QLatin1Char('/') + job.demoName;
    report.description = queued.description.trimmed();
    report.settings = jobSummary(job);
    report.status = job.status;
    if (job.status == StatusFailed)
        report.reason = statusReason(queued);
    if (queued.startedAt.isValid() && queued.endedAt.isValid() &&
        (job.status == StatusFinished || job.status == StatusFailed))
        report.durationMs = std::max<qint64>(0, queued.startedAt.msecsTo(queued.endedAt));
    if (job.status != StatusFinished || !queued.results)
        return report;
    // The job's mean and range leave out a warm-up run as the window's do.
    const RunResults &results = *queued.results;
    report.fps = countedRuns(results.frameRates(), queued.warmUpLeftOut);
    report.frameTimesNote = queued.frameTimes.note;
    addRuns(report, results, queued.frameTimes, queued.warmUpLeftOut);
    for (qsizetype i = 0; i < report.runs.size() && i < queued.runSensors.size(); ++i) {
        const RunSensors &sensors = queued.runSensors.at(i);
        ReportRun &run = report.runs[i];
        run.sensors = runSensorsLine(sensors);
        run.throttleReason = sensors.throttleReason;
        run.clock =
            sensorTrace(queued.sensorChannels, sensors.samples, {"gpu0.clock", "cpu.clock"});
        run.temperature = sensorTrace(queued.sensorChannels, sensors.samples,
                                      {"gpu0.temp", "gpu0.hotspot", "cpu.temp"});
    }
    report.comparison = queued.comparison;
    report.verdict = queued.verdict;
    if (!queued.attempts.isEmpty())
        report.finishNote = queued.attempts.last().text;
    return report;
}

// How a game's profile names the build it starts under: the Proton folder for Proton, the
// runner's folder for a Wine binary of its own; empty for the others.
QString profileBuild(const LaunchProfile &profile)
{
    const QStringList words = QProcess::splitCommand(profile.command);
    if (words.isEmpty())
        return {};
    const QDir program = QFileInfo(words.first()).dir();
    if (profile.kind == LaunchKind::Proton)
        return program.dirName();
    if (profile.kind == LaunchKind::Wine && program.dirName() == QLatin1String("bin"))
        return QFileInfo(program.absolutePath()).dir().dirName();
    if (profile.kind == LaunchKind::Umu) {
        // PROTONPATH: a build's folder, or a name umu resolves.
        const QString path = environmentValue(profile.environment, QStringLiteral("PROTONPATH"));
        if (!path.isEmpty())
            return QFileInfo(path).fileName();
    }
    return {};
}

// One launch set-up per game of the queue: the launcher in front of the game (the run's
// "launch through" program, then the game's profile), the Wine or Proton build and the names
// of the environment lines, never their values.
ReportLaunch launchOf(const BenchmarkJob &job, const ReportSetup &setup)
{
    ReportLaunch launch{
        presets::games().value(int(job.game)), setup.launchThrough, {}, setup.environmentNames, {}};
    QString wine;
    if (!job.gameDir.isEmpty() && !job.executable.isEmpty()) {
        wine = wineVersionFor(gameiface::executablePath(
            gameiface::launchDirectory(job.gameDir, job.binDir), job.executable));
    }
    launch.wineVersion = wine;
    const int index = folderIndex(folderOf(job.game));
    if (index >= setup.profiles.size() && job.variant.isEmpty())
        return launch;
    if (!job.variant.isEmpty())
        launch.games += QStringLiteral(" [") + variantName(job.variant) + QLatin1Char(']');
    const LaunchProfile profile = variantProfile(setup.profiles.value(index), job.variant);
    if (profile.kind == LaunchKind::Windows && wine.isEmpty())
        return launch; // a program of this system starts directly
    launch.launcher = QStringList{setup.launchThrough, shellLine(profile.wrapper), profile.command}
                          .join(QLatin1Char(' '))
                          .simplified();
    launch.environmentNames = environmentNames(profile.environment);
    const QString build = profileBuild(profile);
    if (!build.isEmpty())
        launch.wineVersion = build;
    const SoftwareStack stack = softwareStackOf(
        profile, job.game, QProcessEnvironment::systemEnvironment(), QDir::homePath());
    if (!stack.protonVersion.isEmpty() && stack.protonVersion != launch.wineVersion)
        launch.wineVersion += QStringLiteral(" (%1)").arg(stack.protonVersion);
    if (!stack.dxvkVersion.isEmpty())
        launch.layers << QStringLiteral("DXVK ") + stack.dxvkVersion;
    if (!stack.vkd3dProton.isEmpty())
        launch.layers << stack.vkd3dProton;
    return launch;
}

QList<ReportLaunch> launchesOf(const QList<BenchmarkJob> &jobs, const ReportSetup &setup)
{
    // One per game and launch variant, in first order.
    QList<ReportLaunch> launches;
    QList<const BenchmarkJob *> seen;
    for (const BenchmarkJob &job : jobs) {
        if (std::any_of(seen.begin(), seen.end(), [&](const BenchmarkJob *other) {
                return other->game == job.game && other->variant.sameAs(job.variant);
            }))
            continue;
        seen << &job;
        launches << launchOf(job, setup);
    }
    return launches;
}

} // namespace

ReportData reportOfQueue(const JobQueue &queue, const ReportSetup &setup)
{
    ReportData data;
    data.createdAt = QDateTime::currentDateTime();
    data.machine = machineFacts();
    data.programVersion = quillmarkVersion();
    QList<BenchmarkJob> jobs;
    jobs.reserve(queue.size());
    QDateTime first;
    QDateTime last;
    for (const QueuedJob &queued : queue.all()) {
        jobs << queued.job;
        data.jobs << reportJobOf(queued);
        if (!data.jobs.last().durationMs)
            continue;
        if (!first.isValid() || queued.startedAt < first)
            first = queued.startedAt;
        if (!last.isValid() || queued.endedAt > last)
            last = queued.endedAt;
    }
    if (first.isValid())
        data.runTimeMs = std::max<qint64>(0, first.msecsTo(last));
    data.launches = launchesOf(jobs, setup);
    data.queueFile = writeQueueFile(jobs);
    data.variants = compareVariants(queue.all());
    return data;
}
