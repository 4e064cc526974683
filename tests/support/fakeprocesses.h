#pragma once

// A host whose process table is the test's own: nothing is started and nothing is ended, the
// games are entries the test adds, changes and takes away between ticks. The run engine's
// decisions can so be driven tick by tick, as a timeline.
#include "fakehost.h"

#include <QDir>
#include <QList>
#include <QProcess>

class FakeProcessHost : public FakeHost
{
public:
    struct Process
    {
        std::uint32_t pid = 0;
        QString folder;               // the folder its program lies in
        QString name;                 // "crysis.exe", "Crysis64.exe", "WerFault.exe"
        qint64 cpuMs = 0;             // goes up by busyMsPerTick at every tick unless hung
        bool hung = false;            // uses no CPU time
        std::uint32_t reporterOf = 0; // a crash reporter: the game it reports on
    };

    // Whether a start adds a game of the started program's folder (a launcher that starts
    // nothing: false), and whether it fails.
    bool startsAGame = true;
    QString startError;
    QList<ProgramStart> starts;
    QList<std::uint32_t> endedPids; // the processes the run ended, in order
    QList<Process> processes;
    qint64 busyMsPerTick = 300;

    // The game started last, or nullptr.
    Process *game()
    {
        for (qsizetype i = processes.size() - 1; i >= 0; --i) {
            if (processes[i].reporterOf == 0)
                return &processes[i];
        }
        return nullptr;
    }
    std::uint32_t addProcess(const QString &folder, const QString &name,
                             std::uint32_t reporterOf = 0)
    {
        processes.append({nextPid, QDir::cleanPath(folder), name, 0, false, reporterOf});
        return nextPid++;
    }
    void quit(std::uint32_t pid)
    {
        processes.removeIf([pid](const Process &process) { return process.pid == pid; });
    }
    // Time passes as it does between two ticks: the clock and the games' CPU time go on.
    void passTick(qint64 ms = 1000)
    {
        advanceClock(ms);
        for (Process &process : processes) {
            if (!process.hung)
                process.cpuMs += busyMsPerTick;
        }
    }

    std::uint32_t findGameProcess() override { return firstGame(QString()); }
    std::uint32_t findOwnUsersGame() override { return firstGame(QString()); }
    std::uint32_t findLaunchedGame(const proc::GameOwner &owner) override
    {
        return firstGame(QString::fromStdString(owner.gameFolder));
    }
    bool runsCrysisExe(std::uint32_t pid) override
    {
        const Process *process = find(pid);
        return process &&
               process->name.compare(QLatin1String("crysis.exe"), Qt::CaseInsensitive) == 0;
    }
    void endGameProcess(std::uint32_t pid, const proc::GameOwner &owner) override
    {
        const Process *process = find(pid);
        if (process && process->reporterOf == 0 &&
            inside(process->folder, QString::fromStdString(owner.gameFolder))) {
            endedPids << pid;
            quit(pid);
        }
    }
    std::optional<qint64> processCpuTimeMs(std::uint32_t pid) override
    {
        const Process *process = find(pid);
        return process ? std::optional<qint64>(process->cpuMs) : std::nullopt;
    }
    // Every process of the table, each its own program, none this one's.
    std::vector<proc::ProcessCpu> processCpuTimes() override
    {
        std::vector<proc::ProcessCpu> table;
        for (const Process &process : std::as_const(processes))
            table.push_back(
                {process.pid, 1, process.pid, quint64(process.cpuMs), process.name.toStdString()});
        return table;
    }
    std::uint32_t findCrashReporter(const proc::GameOwner &, std::uint32_t gamePid) override
    {
        for (const Process &process : std::as_const(processes)) {
            if (process.reporterOf == gamePid)
                return process.pid;
        }
        return 0;
    }
    void endCrashReporter(std::uint32_t reporterPid, const proc::GameOwner &,
                          std::uint32_t gamePid) override
    {
        const Process *process = find(reporterPid);
        if (process && process->reporterOf == gamePid) {
            endedPids << reporterPid;
            quit(reporterPid);
        }
    }
    QProcess *startProgram(const ProgramStart &start, QString *error) override
    {
        starts << start;
        if (!startError.isEmpty()) {
            *error = startError;
            return nullptr;
        }
        if (startsAGame)
            addProcess(
                start.directory,
                QFileInfo(start.arguments.isEmpty() ? start.program : start.program).fileName());
        return nullptr;
    }
    QString describeProcess(std::uint32_t pid) override
    {
        return QStringLiteral("process %1").arg(pid);
    }

private:
    static bool inside(const QString &folder, const QString &gameFolder)
    {
        return gameFolder.isEmpty() || folder == gameFolder ||
               folder.startsWith(gameFolder + QLatin1Char('/'));
    }
    const Process *find(std::uint32_t pid) const
    {
        for (const Process &process : processes) {
            if (process.pid == pid)
                return &process;
        }
        return nullptr;
    }
    std::uint32_t firstGame(const QString &gameFolder) const
    {
        for (const Process &process : processes) {
            if (process.reporterOf == 0 && inside(process.folder, gameFolder))
                return process.pid;
        }
        return 0;
    }

    std::uint32_t nextPid = 4001;
};
