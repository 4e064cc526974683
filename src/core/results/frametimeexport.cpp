#include "results/frametimeexport.h"

#include "game/games.h"
#include "results/capframexjson.h"
#include "results/framestats.h"
#include "results/mangohudlog.h"
#include "results/presentmoncsv.h"

#include <algorithm>

namespace {

QString executableOf(const QueuedJob &job)
{
    return QString(factsOf(job.job.game).executable);
}

QString programOf(const QueuedJob &job)
{
    QString program = executableOf(job);
    if (program.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        program.chop(4);
    return program;
}

QDateTime timeOf(const QueuedJob &job)
{
    return job.endedAt.isValid() ? job.endedAt : QDateTime::currentDateTime();
}

QList<QList<double>> runsOf(const RecordedFrameTimes &frameTimes)
{
    QList<QList<double>> runs;
    for (const FrameSpan &span : frameTimes.spans)
        runs.append(frameTimesMs(frameTimes.timestamps, span));
    return runs;
}

// Where a sensor's reading goes in MangoHud's row, and the factor to MangoHud's unit.
struct SensorCell
{
    const char *id;
    QString MangoHudSensors::*cell;
    double factor;
};

const SensorCell SensorCells[] = {
    {"cpu.load", &MangoHudSensors::cpuLoad, 1},     {"cpu.power", &MangoHudSensors::cpuPower, 1},
    {"gpu0.load", &MangoHudSensors::gpuLoad, 1},    {"cpu.temp", &MangoHudSensors::cpuTemp, 1},
    {"gpu0.temp", &MangoHudSensors::gpuTemp, 1},    {"gpu0.clock", &MangoHudSensors::gpuCoreClock, 1},
    {"gpu0.power", &MangoHudSensors::gpuPower, 1},  {"gpu0.vram", &MangoHudSensors::gpuVramUsed, 1.0 / 1024},
    {"cpu.clock", &MangoHudSensors::cpuMhz, 1},
};

// The sensor cells of a run's rows: each frame gets the reading of the second of the run it
// falls in (the readings are taken once a second from the run's start); empty cells without
// readings.
QList<MangoHudSensors> sensorRows(const QueuedJob &job, qsizetype run,
                                  const QList<double> &frameTimesMs)
{
    QList<MangoHudSensors> rows;
    if (run >= job.runSensors.size() || job.runSensors.at(run).samples.isEmpty())
        return rows;
    const QList<SensorSample> &samples = job.runSensors.at(run).samples;
    QList<MangoHudSensors> perSecond;
    for (const SensorSample &sample : samples) {
        MangoHudSensors cells;
        for (const SensorCell &to : SensorCells) {
            for (qsizetype c = 0; c < job.sensorChannels.size() && c < sample.values.size(); ++c) {
                if (job.sensorChannels.at(c).id == QLatin1String(to.id) && sample.values.at(c))
                    cells.*to.cell = QString::number(*sample.values.at(c) * to.factor, 'g', 6);
            }
        }
        perSecond.append(cells);
    }
    double elapsedMs = 0;
    for (double ms : frameTimesMs) {
        elapsedMs += ms;
        rows.append(perSecond.at(std::min<qsizetype>(qsizetype(elapsedMs / 1000), perSecond.size() - 1)));
    }
    return rows;
}

QString suffix(int number, qsizetype run)
{
    return run < 0 ? QStringLiteral("-job%1").arg(number)
                   : QStringLiteral("-job%1-run%2").arg(number).arg(run + 1);
}

} // namespace

std::optional<FrameTimeFormat> frameTimeFormatNamed(const QString &name)
{
    if (name == QLatin1String("mangohud"))
        return FrameTimeFormat::MangoHud;
    if (name == QLatin1String("presentmon"))
        return FrameTimeFormat::PresentMon;
    if (name == QLatin1String("capframex"))
        return FrameTimeFormat::CapFrameX;
    return std::nullopt;
}

MangoHudSystem mangoHudSystem(const MachineFacts &machine)
{
    MangoHudSystem system;
    system.os = machine.os;
    system.cpu = machine.cpu;
    system.gpu = machine.graphics;
    bool ok = false;
    const qint64 mib = machine.memory.toLongLong(&ok);
    system.ram = ok ? QString::number(mib * 1024) : QString();
    system.kernel = machine.kernel.startsWith(QStringLiteral("Linux "))
                        ? machine.kernel.mid(6)
                        : machine.kernel;
    system.driver = machine.graphicsDriver;
    return system;
}

QList<FrameTimeExportFile> frameTimeExport(const QueuedJob &job, int number,
                                           FrameTimeFormat format, const MachineFacts &machine)
{
    QList<FrameTimeExportFile> files;
    if (!job.frameTimes.recorded())
        return files;
    const QList<QList<double>> runs = runsOf(job.frameTimes);
    const QDateTime when = timeOf(job);
    switch (format) {
    case FrameTimeFormat::MangoHud: {
        const MangoHudSystem system = mangoHudSystem(machine);
        const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        for (qsizetype run = 0; run < runs.size(); ++run)
            files.append({mangoHudFileName(programOf(job), stamp + suffix(number, run)),
                          mangoHudLog(runs.at(run), system, sensorRows(job, run, runs.at(run)))});
        break;
    }
    case FrameTimeFormat::PresentMon: {
        const QString stamp = when.toString(QStringLiteral("yyyy-MM-ddTHHmmss"));
        for (qsizetype run = 0; run < runs.size(); ++run)
            files.append({presentMonFileName(stamp + suffix(number, run)),
                          presentMonCsv(runs.at(run), executableOf(job))});
        break;
    }
    case FrameTimeFormat::CapFrameX: {
        CapFrameXInfo info;
        info.processName = executableOf(job);
        info.gameName = QString(factsOf(job.job.game).boxName);
        info.processor = machine.cpu;
        info.gpu = machine.graphics;
        info.os = machine.os;
        info.systemRam = machine.memory.isEmpty() ? QString() : machine.memory + QStringLiteral(" MiB");
        info.comment = QuillmarkComment + job.description;
        info.appVersion = QStringLiteral(QUILLMARK_VERSION);
        info.creationDate = when;
        QString name = capFrameXFileName(info.processName, when);
        name.insert(name.size() - 5, suffix(number, -1));
        files.append({name, capFrameXJson(runs, info)});
        break;
    }
    }
    return files;
}
