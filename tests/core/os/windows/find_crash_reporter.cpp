// The Linux crash reporter search as a command, for checking it against Wine:
//   find_crash_reporter launch               prints now on the start-time clock
//   find_crash_reporter find LAUNCH GAMEPID  prints the reporter found, or 0
//   find_crash_reporter end LAUNCH GAMEPID   the same, and ends the reporter found
//   find_crash_reporter cpu PID              prints the CPU time of the process in ms, or -1
#include "os/processprobe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "launch") == 0) {
        std::printf("%llu\n", static_cast<unsigned long long>(proc::startClockNow()));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "cpu") == 0) {
        const auto cpu =
            proc::processCpuTimeMs(proc::ProcessId(std::strtoul(argv[2], nullptr, 10)));
        std::printf("%lld\n", cpu ? static_cast<long long>(*cpu) : -1LL);
        return 0;
    }
    if (argc != 4 || (std::strcmp(argv[1], "find") != 0 && std::strcmp(argv[1], "end") != 0))
        return 2;
    const proc::StartClock launch = std::strtoull(argv[2], nullptr, 10);
    const auto game = proc::ProcessId(std::strtoul(argv[3], nullptr, 10));
    const proc::ProcessId reporter = proc::findCrashReporter({launch, {}}, game);
    std::printf("%u\n", unsigned(reporter));
    if (reporter != 0 && std::strcmp(argv[1], "end") == 0)
        proc::endProcess(reporter);
    return 0;
}
