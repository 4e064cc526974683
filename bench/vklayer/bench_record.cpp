// The layer's own work at each present: reading the clock and storing the time in the ring,
// in batches of 4 096 presents, with the ring written out to a file between the batches (not
// timed; the layer's writer thread does that).
#include "recorder.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::uint64_t monotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000u + std::uint64_t(now.tv_nsec);
}

void BM_RecordPresent(benchmark::State &state)
{
    constexpr int Batch = 4096;
    char path[] = "/tmp/quillmark-record-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    auto recorder = std::make_unique<Recorder>();
    recorder->start(path);
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i)
            recorder->record(monotonicNanoseconds());
        const auto took = std::chrono::steady_clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        recorder->flush();
    }
    state.SetItemsProcessed(state.iterations() * Batch); // presents per second
    recorder->stop();
    unlink(path);
}
BENCHMARK(BM_RecordPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
