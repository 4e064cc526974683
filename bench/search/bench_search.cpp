// The process search of one tick, side by side with its floor: each iteration runs
// findGameProcess() and the floor (and the floor that reads each name file as well) over
// the same live process table, in turns, with the given number of extra idle processes.
#include "idleprocesses.h"
#include "os/processes.h"
#include "procfloor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// The extra processes of the size being measured; replaced when the size changes, so the
// repetitions of one size share them.
std::unique_ptr<IdleProcesses> extra;
int extraCount = -1;

void useExtraProcesses(int count)
{
    if (count == extraCount)
        return;
    extra.reset();
    extra = std::make_unique<IdleProcesses>(count);
    extraCount = count;
}

template <typename Search> double timedMs(Search search, int *result)
{
    const Clock::time_point start = Clock::now();
    *result = int(search());
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void searchAgainstFloor(benchmark::State &state)
{
    useExtraProcesses(int(state.range(0)));
    int found = 0;
    int links = 0;
    int named = 0;
    // One untimed pass of each, so none pays for filling the kernel's caches.
    timedMs(proc::findGameProcess, &found);
    timedMs(readEveryExecutableLink, &links);
    timedMs(readEveryExecutableLinkAndName, &named);

    double searchMs = 0, floorMs = 0, namedMs = 0;
    int turn = 0;
    for (auto _ : state) {
        double search = 0;
        // The order turns each iteration, so neither side always runs first.
        switch (turn++ % 3) {
        case 0:
            search = timedMs(proc::findGameProcess, &found);
            floorMs += timedMs(readEveryExecutableLink, &links);
            namedMs += timedMs(readEveryExecutableLinkAndName, &named);
            break;
        case 1:
            floorMs += timedMs(readEveryExecutableLink, &links);
            namedMs += timedMs(readEveryExecutableLinkAndName, &named);
            search = timedMs(proc::findGameProcess, &found);
            break;
        default:
            namedMs += timedMs(readEveryExecutableLinkAndName, &named);
            search = timedMs(proc::findGameProcess, &found);
            floorMs += timedMs(readEveryExecutableLink, &links);
            break;
        }
        searchMs += search;
        state.SetIterationTime(search / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["search_ms"] = searchMs / n;
    state.counters["floor_ms"] = floorMs / n;
    state.counters["floor_with_names_ms"] = namedMs / n;
    state.counters["ratio"] = searchMs / floorMs;
    state.counters["processes"] = links;
    state.counters["search_us_per_process"] = 1000.0 * searchMs / n / links;
    state.counters["game_found"] = found != 0;
}

BENCHMARK(searchAgainstFloor)
    ->ArgName("extra")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    extra.reset();
    return 0;
}
