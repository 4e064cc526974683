#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <sys/types.h>
#include <vector>

// Collects present timestamps and appends them to the output file in blocks (see
// blockformat.h).
//
// record() runs on the game's thread at every present. It takes no lock, allocates nothing
// and makes no system call: it claims the next slot of a preallocated ring with one
// compare-and-swap and stores the time there. A writer thread drains the ring twice a
// second and appends what it found as one block; flush() does the same at once and is called
// when a device or instance is destroyed and at process exit. Several threads may record at
// the same time. If the writer ever falls a whole ring behind, the frames that find no slot
// are counted and the count is written with the next block.
class Recorder
{
public:
    static constexpr std::size_t Capacity = std::size_t(1) << 16;

    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // Opens the file for appending and starts the writer; true when recording. Further calls
    // do nothing and return whether the first one succeeded.
    bool start(const char *path);
    bool active() const { return active_.load(std::memory_order_relaxed); }

    void record(std::uint64_t nanoseconds) noexcept;

    // Writes everything recorded so far.
    void flush();

    // Flushes, stops the writer and closes the file.
    void stop();

private:
    static void *writerMain(void *self);
    static void forgetParentAfterFork();
    std::size_t drain(); // the drain mutex is held
    void writeBlock(std::size_t count, std::uint32_t lost);

    std::atomic<std::uint64_t> head_{0}; // the next ticket to hand out
    std::atomic<std::uint64_t> tail_{0}; // every ticket below it has been drained
    std::atomic<std::uint32_t> lost_{0};
    std::atomic<bool> active_{false};
    // Slot i % Capacity holds ticket i once its sequence reads i + 1.
    std::uint64_t values_[Capacity] = {};
    std::atomic<std::uint64_t> sequence_[Capacity] = {};

    std::mutex drainMutex_; // one drainer at a time: the writer or a flush
    std::vector<std::uint64_t> drained_;
    std::vector<unsigned char> block_;

    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool started_ = false;
    bool writerRunning_ = false;
    pthread_t writer_{};
    int fd_ = -1;
    pid_t pid_ = 0;
};

// The process's one recorder.
Recorder &recorder();
