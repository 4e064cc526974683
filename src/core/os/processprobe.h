#pragma once

// Facts about single processes that the run watch needs beside the process table: CPU
// time, start time and owner, and the search for a crash reporter. Without Qt, like the
// process table.
#include "os/processes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace proc {

// A moment on the clock that process start times are kept on, in that clock's units
// (Linux: clock ticks since boot; Windows: 100 ns units of the system time). Only values
// of this module are comparable with each other.
using StartClock = std::uint64_t;

// Now, on the start-time clock. Take it just before starting the game.
StartClock startClockNow();

// When the process started, or nothing when it cannot be inspected.
std::optional<StartClock> processStartTime(ProcessId pid);

// The CPU time (user and kernel) the process has used so far, in milliseconds, or nothing
// when it cannot be read.
std::optional<std::uint64_t> processCpuTimeMs(ProcessId pid);

// Whether the process runs under the user this program runs as.
bool isOwnUser(ProcessId pid);

// Whether the process's executable, or a path its command line names, lies inside folder
// (an absolute path of this system), letter case aside. Linux: the working folder counts too,
// and under Wine a Windows path of the command line is taken to the Unix path its drive
// letter stands for in the process's prefix ("Z:\games\Crysis" is /games/Crysis).
bool namesPathInside(ProcessId pid, const std::string &folder);

// Who started a game: the launch's moment on the start-time clock and the job's game folder.
struct GameOwner
{
    StartClock launch = 0;
    std::string gameFolder;
};

// Whether a game process is that launch's own: started at or after it, under this user, and
// naming a path inside the game folder. A launcher that hands over to another program of the
// folder (Warhead's 64-bit one) passes on the launch, as its successor starts later still.
bool isLaunchedBy(ProcessId pid, const GameOwner &owner);

// Whether pid is a crash reporter of the launch's game gamePid. Linux: a process whose first
// argument's file name is "winedbg" or "winedbg.exe" (Wine's debugger, whatever loader runs
// it) that belongs to the game: the game (or another process of the launch) is among its
// parents, or the game runs under Wine and the reporter runs in the game's Wine prefix.
// Windows: "WerFault.exe" whose command line names gamePid ("-p <pid>"). Either way it
// started strictly after the launch, belongs to this user and is neither the game nor this
// process. A debugger of the same name that anybody else started is none.
bool isCrashReporterOf(ProcessId pid, const GameOwner &owner, ProcessId gamePid);

// The crash reporter of the launch's game gamePid (see isCrashReporterOf), or 0.
ProcessId findCrashReporter(const GameOwner &owner, ProcessId gamePid);

// While it lives, programs this process starts inherit the error mode that keeps the
// system's crash dialog (and its critical-error boxes) away, so that a crashed game ends at
// once instead of waiting for somebody to close the dialog. Windows only; the mode of this
// process is restored afterwards.
class QuietCrashesForChildren
{
public:
    QuietCrashesForChildren();
    ~QuietCrashesForChildren();
    QuietCrashesForChildren(const QuietCrashesForChildren &) = delete;
    QuietCrashesForChildren &operator=(const QuietCrashesForChildren &) = delete;

private:
    unsigned int previousMode = 0;
};

} // namespace proc
