// The processors' load on Windows: the share of time not idle between two readings of the
// system's times (whose kernel time holds the idle time), and none when no time passed or the
// counters went back; the real times show a spinning thread as load.
#include "os/cpuload_win.h"

#include "wintest_win.h"

#include <atomic>
#include <thread>

namespace {

using wintest::check;

int runTest()
{
    const cpuload::SystemTimes before{1000, 3000, 1000};
    const auto half = cpuload::busyPercent(before, {2000, 4500, 1500});
    check(half && *half > 49.9 && *half < 50.1, "half the time idle is 50 % load");
    const auto idle = cpuload::busyPercent(before, {2000, 4000, 1000});
    check(idle && *idle == 0.0, "all of it idle is no load");
    check(!cpuload::busyPercent(before, before), "no time passed: no load");
    check(!cpuload::busyPercent(before, {900, 3100, 1100}), "counters that went back: no load");

    cpuload::SystemTimes first;
    check(cpuload::systemTimes(&first), "the system gives its times");
    std::atomic<bool> stop{false};
    std::thread spinner([&stop] {
        volatile unsigned long long n = 0;
        while (!stop)
            n = n + 1;
    });
    Sleep(500);
    cpuload::SystemTimes second;
    cpuload::systemTimes(&second);
    stop = true;
    spinner.join();
    const auto busy = cpuload::busyPercent(first, second);
    check(busy && *busy > 0 && *busy <= 100,
          "a spinning thread shows as load (" + std::to_string(busy ? *busy : -1) + " %)");
    return wintest::summary("cpuload_win_test");
}

} // namespace

int main()
{
    return runTest();
}
