// The OpenGL capture's own work at each swap: the wrapper that a look-up through the capture's
// dlsym hands out, around a swap function that does nothing, so that what is timed is the
// capture's part (reading the clock, calling on, storing the time). The capture library of the
// build is loaded with recording switched on; batches of 4 096 swaps are timed, with a pause
// between them (not timed) in which the capture's writer thread empties its ring.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <thread>
#include <unistd.h>

extern "C" __attribute__((visibility("default"), noinline)) void glXSwapBuffers(void *, unsigned long)
{
    benchmark::ClobberMemory();
}

namespace {

using Swap = void (*)(void *, unsigned long);
using Dlsym = void *(*)(void *, const char *);

void BM_CapturedSwap(benchmark::State &state)
{
    char path[] = "/tmp/quillmark-glswap-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    close(fd);
    setenv("QUILLMARK_FRAMETIMES", "1", 1);
    setenv("QUILLMARK_FRAMETIMES_FILE", path, 1);
    void *capture = dlopen(QUILLMARK_GLCAPTURE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!capture) {
        state.SkipWithError(dlerror());
        return;
    }
    // The capture's dlsym, asked for this program's glXSwapBuffers, answers with its wrapper.
    const auto captureDlsym = reinterpret_cast<Dlsym>(dlsym(capture, "dlsym"));
    const auto swap = reinterpret_cast<Swap>(captureDlsym(dlopen(nullptr, RTLD_NOW), "glXSwapBuffers"));
    if (!swap || swap == &glXSwapBuffers) {
        state.SkipWithError("the capture did not wrap glXSwapBuffers");
        return;
    }
    constexpr int Batch = 4096;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        for (int i = 0; i < Batch; ++i)
            swap(nullptr, 0);
        const auto took = std::chrono::steady_clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        // The writer empties the ring twice a second; 16 batches fill it.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    state.SetItemsProcessed(state.iterations() * Batch); // swaps per second
    unlink(path);
}
BENCHMARK(BM_CapturedSwap)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
