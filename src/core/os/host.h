#pragma once

#include "os/powerstate.h"
#include "os/processload.h"
#include "os/processprobe.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <optional>

class QProcess;
class SensorReader;

// A program to start, as the launcher has put it together.
struct ProgramStart
{
    QString program;
    QStringList arguments;
    QString directory; // the working directory
    QProcessEnvironment environment;
};

// What a run needs from the machine it runs on: the process table, starting a program, the
// program's own folder, the run's waits and a monotonic clock. The real implementation is the
// default; tests and benchmarks install their own with Host::setCurrent().
class Host
{
public:
    virtual ~Host();

    // Process table.
    virtual std::uint32_t findGameProcess();
    // A game process of this user.
    virtual std::uint32_t findOwnUsersGame();
    // A game process of that launch only: see proc::isLaunchedBy.
    virtual std::uint32_t findLaunchedGame(const proc::GameOwner &owner);
    // Whether the game process runs "Crysis.exe": for Warhead's 64-bit edition that is the
    // launcher, which starts "Crysis64.exe" beside it and quits.
    virtual bool runsCrysisExe(std::uint32_t pid);
    // Ends pid while it is still a game process of that launch (proc::endProcessIf).
    virtual void endGameProcess(std::uint32_t pid, const proc::GameOwner &owner);
    // The CPU time the process has used so far; none when it cannot be read.
    virtual std::optional<qint64> processCpuTimeMs(std::uint32_t pid);
    // The processor's governors, the power supply and free memory (readPowerState).
    virtual PowerState powerState();
    // The machine's sensors, found now (SensorReader over sysfsRoot() and /proc/stat).
    virtual std::unique_ptr<SensorReader> sensorReader();
    // Every process's CPU time so far (proc::processCpuTimes).
    virtual std::vector<proc::ProcessCpu> processCpuTimes();
    // The crash reporter of the launch's game gamePid (proc::findCrashReporter), or 0.
    virtual std::uint32_t findCrashReporter(const proc::GameOwner &owner, std::uint32_t gamePid);
    // Ends reporterPid while it is still the crash reporter of the launch's game gamePid.
    virtual void endCrashReporter(std::uint32_t reporterPid, const proc::GameOwner &owner,
                                  std::uint32_t gamePid);

    // Starts the program and returns its running process, which has no parent (the window
    // going away must not end the game); nullptr with the reason in *error when it could not
    // be started. A host may also start a program it keeps track of itself and return
    // nullptr with no error: the launch's wait is then over at once.
    virtual QProcess *startProgram(const ProgramStart &start, QString *error);

    // "crysis.exe (process 4242) in /games/Crysis/Bin32", for telling the user which
    // process is in the way; the parts that cannot be found are left out.
    virtual QString describeProcess(std::uint32_t pid);

    // The folder of the program's executable, where the shipped timedemos lie.
    virtual QString applicationDir();

    // Waits of the run: the poll interval and the longest launch wait.
    virtual int tickIntervalMs();
    virtual int launchWaitMs();

    // Milliseconds on a clock that only goes forward; its zero is arbitrary.
    virtual qint64 clockMs();
    // The wall clock's time, local: when a job began and ended, when a journal was written.
    virtual QDateTime now();

    static Host &current();
    // Installs a replacement (not owned); nullptr restores the real one.
    static void setCurrent(Host *host);
};
