#include "os/host.h"

#include "os/processes.h"
#include "os/sensors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace {
Host realHost;
Host *installed = nullptr;
} // namespace

Host::~Host() = default;

std::uint32_t Host::findGameProcess()
{
    return proc::findGameProcess();
}

std::uint32_t Host::findOwnUsersGame()
{
    return proc::findGameProcessIf(proc::isOwnUser);
}

std::uint32_t Host::findLaunchedGame(const proc::GameOwner &owner)
{
    return proc::findGameProcessIf(
        [&owner](proc::ProcessId pid) { return proc::isLaunchedBy(pid, owner); });
}

bool Host::runsCrysisExe(std::uint32_t pid)
{
    return proc::equalsIgnoringCase(proc::describeProcess(pid).name, "crysis.exe");
}

void Host::endGameProcess(std::uint32_t pid, const proc::GameOwner &owner)
{
    proc::endProcessIf(pid, [&owner](proc::ProcessId candidate) {
        return proc::isGameProcess(candidate) && proc::isLaunchedBy(candidate, owner);
    });
}

PowerState Host::powerState()
{
    return readPowerState();
}

std::unique_ptr<SensorReader> Host::sensorReader()
{
    return std::make_unique<SensorReader>(sysfsRoot(), QStringLiteral("/proc/stat"));
}

std::vector<proc::ProcessCpu> Host::processCpuTimes()
{
    return proc::processCpuTimes();
}

std::optional<qint64> Host::processCpuTimeMs(std::uint32_t pid)
{
    if (const auto cpu = proc::processCpuTimeMs(pid))
        return qint64(*cpu);
    return std::nullopt;
}

std::uint32_t Host::findCrashReporter(const proc::GameOwner &owner, std::uint32_t gamePid)
{
    return proc::findCrashReporter(owner, gamePid);
}

void Host::endCrashReporter(std::uint32_t reporterPid, const proc::GameOwner &owner,
                            std::uint32_t gamePid)
{
    proc::endProcessIf(reporterPid, [&owner, gamePid](proc::ProcessId pid) {
        return proc::isCrashReporterOf(pid, owner, gamePid);
    });
}

QProcess *Host::startProgram(const ProgramStart &start, QString *error)
{
    auto *started = new QProcess;
    started->setWorkingDirectory(start.directory);
    started->setProcessEnvironment(start.environment);
    // Nobody reads the game's output; a pipe left full would stall it.
    started->setStandardInputFile(QProcess::nullDevice());
    started->setStandardOutputFile(QProcess::nullDevice());
    started->setStandardErrorFile(QProcess::nullDevice());
    {
        // The game inherits it: a crash on Windows then ends the game instead of leaving it
        // behind a dialog.
        const proc::QuietCrashesForChildren quietCrashes;
        started->start(start.program, start.arguments, QIODevice::ReadWrite);
    }
    if (!started->waitForStarted()) {
        *error = started->errorString();
        delete started;
        return nullptr;
    }
    return started;
}

QString Host::describeProcess(std::uint32_t pid)
{
    const proc::ProcessDescription description = proc::describeProcess(pid);
    QString text = description.name.empty() ? QStringLiteral("process %1").arg(pid)
                                            : QStringLiteral("%1 (process %2)")
                                                  .arg(QString::fromStdString(description.name))
                                                  .arg(pid);
    if (!description.folder.empty())
        text += QStringLiteral(" in ") + QString::fromStdString(description.folder);
    return text;
}

QString Host::applicationDir()
{
    return QCoreApplication::applicationDirPath();
}

int Host::tickIntervalMs()
{
    return 1000;
}

int Host::launchWaitMs()
{
    return 30000;
}

QDateTime Host::now()
{
    return QDateTime::currentDateTime();
}

qint64 Host::clockMs()
{
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.elapsed();
}

Host &Host::current()
{
    return installed ? *installed : realHost;
}

void Host::setCurrent(Host *host)
{
    installed = host;
}
