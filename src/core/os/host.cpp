#include "os/host.h"

#include "os/processes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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
