// The Windows process facts against real processes: copies of this program that spin or
// sleep, and copies named WerFault.exe whose command line names a process or another.
//
// Run without arguments it is the test; "sleep" and "spin" make it the program watched.
#include "os/processprobe.h"

#include "wintest_win.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

using wintest::check;
using wintest::Copy;

// Lets the start-time clock move on, so that what starts next starts strictly later.
proc::StartClock launchNow()
{
    const proc::StartClock launch = proc::startClockNow();
    while (proc::startClockNow() == launch)
        Sleep(1);
    Sleep(20);
    return launch;
}

std::uint64_t cpuOr(proc::ProcessId pid, std::uint64_t fallback)
{
    const auto cpu = proc::processCpuTimeMs(pid);
    return cpu ? *cpu : fallback;
}

int runTest()
{
    const std::wstring folder = wintest::makeFolder(L"quillmark-probe-");
    const std::vector<std::wstring> names = {L"spinner.exe", L"sleeper.exe", L"WerFault.exe",
                                             L"werfault_other.exe"};
    {
        Copy spinner(folder, L"spinner.exe", L"spin");
        Copy sleeper(folder, L"sleeper.exe", L"sleep");
        check(spinner.ok && sleeper.ok, "spinner.exe and sleeper.exe started");
        Sleep(2000); // past the start, which costs a little CPU time under Wine
        const auto spinStart = proc::processCpuTimeMs(spinner.pid());
        const auto sleepStart = proc::processCpuTimeMs(sleeper.pid());
        check(spinStart.has_value() && sleepStart.has_value(),
              "the CPU time of another process can be read");
        Sleep(2000);
        const std::uint64_t spun = cpuOr(spinner.pid(), 0) - (spinStart ? *spinStart : 0);
        const std::uint64_t slept = cpuOr(sleeper.pid(), 0) - (sleepStart ? *sleepStart : 0);
        check(spun >= 200,
              "a spinning process's CPU time grows (" + std::to_string(spun) + " ms in 2 s)");
        // Wine charges a sleeping process a few clock ticks now and then.
        check(slept * 10 < spun, "a sleeping process's CPU time grows far less (" +
                                     std::to_string(slept) + " ms in 2 s)");
        check(proc::isOwnUser(sleeper.pid()), "a started process is of this user");

        // The game stand-in is the sleeper; reporters name it, or another process.
        const std::wstring game = std::to_wstring(sleeper.pid());
        Copy early(folder, L"WerFault.exe", L"-u -p " + game + L" -s 100");
        check(early.ok, "WerFault.exe started before the launch");
        const proc::StartClock launch = launchNow();
        const auto earlyStart = proc::processStartTime(early.pid());
        check(earlyStart && *earlyStart <= launch, "its start time is before the launch");
        check(proc::findCrashReporter({launch, {}}, sleeper.pid()) == 0,
              "a reporter started before the launch is not found");
        {
            Copy other(folder, L"WerFault.exe",
                       L"-u -p " + std::to_wstring(spinner.pid()) + L" -s 100");
            check(proc::findCrashReporter({launch, {}}, sleeper.pid()) == 0,
                  "a reporter for another process is not found");
        }
        {
            Copy named(folder, L"werfault_other.exe", L"-u -p " + game + L" -s 100");
            check(proc::findCrashReporter({launch, {}}, sleeper.pid()) == 0,
                  "a process of another name is not found");
        }
        Copy reporter(folder, L"WerFault.exe", L"-u -p " + game + L" -s 100");
        const auto reporterStart = proc::processStartTime(reporter.pid());
        check(reporterStart && *reporterStart > launch, "its start time is after the launch");
        // Its command line can be read once Wine has set the new process up; the crash watch
        // looks once a tick, so a reporter is found on a later look.
        bool found = false;
        for (int look = 0; look < 50 && reporter.ok && !found; ++look) {
            found = proc::findCrashReporter({launch, {}}, sleeper.pid()) == reporter.pid();
            if (!found)
                Sleep(100);
        }
        check(found, "WerFault.exe naming the game, started after the launch, is found");
        check(proc::findCrashReporter({launch, {}}, 0) == 0, "no reporter is looked for without a game");
    }
    wintest::removeFolder(folder, names);
    return wintest::summary("processprobe_win_test");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "sleep") == 0) {
        Sleep(60000);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "spin") == 0) {
        const DWORD until = GetTickCount() + 60000;
        while (GetTickCount() < until) {
        }
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "-u") == 0) { // started as WerFault.exe
        Sleep(60000);
        return 0;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    return runTest();
}
