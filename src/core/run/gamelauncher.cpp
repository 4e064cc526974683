#include "run/gamelauncher.h"

#include "game/gameinterface.h"
#include "os/host.h"
#include "os/launchcommand.h"
#include "os/processprobe.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

namespace {
// Launches whose program still runs. A process object is never destroyed while its
// program lives (destroying it would end the game), so it stays here until it ends. The
// set itself is never destroyed: a game may outlive the window and the application.
QSet<QProcess *> &liveProcesses()
{
    static auto *processes = new QSet<QProcess *>;
    return *processes;
}
QString notFound(const QString &program)
{
    return QStringLiteral("Cannot start %1: not found").arg(program);
}

// Sets a NAME=value line. A preload list the run adds (addsToPreloads) goes in front of the
// libraries the user's environment or the job's own lines already preload, which stay.
void addEnvironmentLine(QProcessEnvironment &environment, const QString &line, bool addsToPreloads)
{
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    const QString name = line.left(equals);
    QString value = line.mid(equals + 1);
    const QString earlier = environment.value(name);
    if (addsToPreloads && name == QLatin1String("LD_PRELOAD") && !earlier.isEmpty())
        value += QLatin1Char(':') + earlier;
    environment.insert(name, value);
}

} // namespace

GameLauncher::GameLauncher(QObject *parent) : QObject(parent) {}

GameLauncher::~GameLauncher() = default;

void GameLauncher::setOptions(const RunOptions &options)
{
    launchOptions = options;
    // Until the run sets a game's profile: the Windows command and environment lines.
    profile = LaunchProfile();
    profile.command = options.windowsCommand;
    profile.environment = options.environment;
}

QString GameLauncher::wrapperProblem() const
{
    const QString program = commandProgram(launchOptions.launchThrough);
    if (program.isEmpty() || !findProgram(program).isEmpty())
        return QString();
    return notFound(program);
}

bool GameLauncher::start(const QString &directory, const QString &executable,
                         const QStringList &arguments, int waitMs)
{
    lastError.clear();
    ended = true;
    waitLimitMs = waitMs;
    startedAtMs = Host::current().clockMs();

    const QString program = gameiface::executablePath(directory, executable);
    if (!QFileInfo::exists(program)) {
        lastError = QStringLiteral("Game executable not found: %1").arg(program);
        return false;
    }
    if (const QString problem = gameiface::executableProblem(program); !problem.isEmpty()) {
        lastError = QStringLiteral("Cannot start the game: %1").arg(problem);
        return false;
    }

    QString missing;
    const LaunchCommand command =
        wrappedCommand(profileCommand(profile, program, arguments, &missing),
                       launchOptions.launchThrough, &missing);
    if (!missing.isEmpty()) {
        lastError = notFound(missing);
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &line : profile.environment)
        addEnvironmentLine(environment, line, false);
    for (const QString &line : extraEnvironment)
        addEnvironmentLine(environment, line, true);

    QString why;
    QProcess *started = Host::current().startProgram(
        {command.program, command.arguments, directory, environment}, &why);
    if (!started && !why.isEmpty()) {
        lastError = QStringLiteral("The game could not be started: %1: %2").arg(program, why);
        return false;
    }
    if (!started)
        return true; // a program the host keeps track of: nothing to wait for

    ended = false;
    process = started;
    liveProcesses().insert(started);
    connect(started, &QProcess::finished, this, [this, started] {
        if (process == started)
            ended = true;
    });
    connect(started, &QProcess::finished, started, &QObject::deleteLater);
    connect(started, &QObject::destroyed, [started] { liveProcesses().remove(started); });
    return true;
}

qint64 GameLauncher::processId() const
{
    return process && !ended ? process->processId() : 0;
}

int GameLauncher::liveLaunches()
{
    return int(liveProcesses().size());
}

bool GameLauncher::waitOver() const
{
    return ended || Host::current().clockMs() - startedAtMs >= waitLimitMs;
}

bool GameLauncher::isActive() const
{
    return !ended;
}

QString GameLauncher::errorString() const
{
    return lastError;
}
