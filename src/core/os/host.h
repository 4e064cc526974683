#pragma once

#include "os/processprobe.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

// What a run needs from the machine it runs on: the process table, the program's own
// folder, the run's waits and a monotonic clock. The real implementation is the default;
// tests and benchmarks install their own with Host::setCurrent().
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

    static Host &current();
    // Installs a replacement (not owned); nullptr restores the real one.
    static void setCurrent(Host *host);
};
