/*
 * Moves timestamps from a lock-free ring into a file. Recording threads claim tickets from head_,
 * and a ticket's slot is ticket % Capacity; drain() copies the finished slots in ticket order and
 * moves tail_ on, which frees them. start() opens the file and creates the writer thread, which
 * calls flush() until stop() ends it. drainMutex_ guards the draining side and the file,
 * wakeMutex_ the stopping flag.
 */
#include "recorder.h"

#include "blockformat.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

Recorder theRecorder;

// Lowest byte first, whatever the byte order of the machine: 0x54464d51 in 4 bytes becomes 51 4d
// 46 54, which reads "QMFT" in the file.
void putLittleEndian(unsigned char *out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

Recorder &recorder()
{
    return theRecorder;
}

Recorder::~Recorder()
{
    stop();
}

bool Recorder::start(const char *path)
{
    std::lock_guard<std::mutex> lock(drainMutex_);
    if (started_)
        return active();
    started_ = true;
    fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::fprintf(stderr, "quillmark frame times: cannot open %s: %s\n", path,
                     std::strerror(errno));
        return false;
    }
    pid_ = ::getpid();
    // Reserved for a full ring, 24 + 8 * 65536 = 524312 bytes for the block, so that later drains
    // do not allocate.
    drained_.reserve(Capacity);
    block_.reserve(frametimes::BlockHeaderSize + 8 * Capacity);
    static std::once_flag forkHandler;
    std::call_once(forkHandler, [] { pthread_atfork(nullptr, nullptr, forgetParentAfterFork); });

    // The writer takes no signals, so that signals meant for the game reach the game's threads.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    writerRunning_ = pthread_create(&writer_, nullptr, &Recorder::writerMain, this) == 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    active_.store(true, std::memory_order_release);
    return true;
}

void Recorder::record(std::uint64_t nanoseconds) noexcept
{
    std::uint64_t ticket = head_.load(std::memory_order_relaxed);
    do {
        if (ticket - tail_.load(std::memory_order_acquire) >= Capacity) {
            lost_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    } while (!head_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_relaxed,
                                          std::memory_order_relaxed));
    const std::size_t slot = ticket % Capacity;
    values_[slot] = nanoseconds;
    // Stored after the value and with release order: a drainer that sees ticket + 1 also sees the
    // time. The other way round it could copy the slot's old time.
    sequence_[slot].store(ticket + 1, std::memory_order_release);
}

std::size_t Recorder::drain()
{
    drained_.clear();
    std::uint64_t position = tail_.load(std::memory_order_relaxed);
    // Stops at the first ticket that is claimed but not yet stored. If ticket 6 is stored before
    // ticket 5, both wait for the next drain, which keeps the block in ticket order.
    while (sequence_[position % Capacity].load(std::memory_order_acquire) == position + 1) {
        drained_.push_back(values_[position % Capacity]);
        ++position;
    }
    // Published after the copying, because record() may reuse a slot as soon as tail_ has passed
    // it.
    tail_.store(position, std::memory_order_release);
    return drained_.size();
}

void Recorder::flush()
{
    std::lock_guard<std::mutex> lock(drainMutex_);
    if (fd_ < 0)
        return;
    const std::size_t count = drain();
    const std::uint32_t lost = lost_.exchange(0, std::memory_order_relaxed);
    if (count > 0 || lost > 0)
        writeBlock(count, lost);
}

void Recorder::writeBlock(std::size_t count, std::uint32_t lost)
{
    block_.resize(frametimes::BlockHeaderSize + 8 * count);
    unsigned char *out = block_.data();
    putLittleEndian(out, frametimes::BlockMagic, 4);
    putLittleEndian(out + 4, static_cast<std::uint32_t>(pid_), 4);
    putLittleEndian(out + 8, count, 4);
    putLittleEndian(out + 12, lost, 4);
    putLittleEndian(out + 16, frametimes::blockChecksum(drained_.data(), count), 8);
    for (std::size_t i = 0; i < count; ++i)
        putLittleEndian(out + frametimes::BlockHeaderSize + 8 * i, drained_[i], 8);

    // One write() appends the whole block; a short write (a full disk) leaves a cut block that
    // the reader skips by its checksum.
    std::size_t done = 0;
    while (done < block_.size()) {
        const ssize_t written = ::write(fd_, out + done, block_.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
}

void *Recorder::writerMain(void *self)
{
    auto *recorder = static_cast<Recorder *>(self);
    std::unique_lock<std::mutex> lock(recorder->wakeMutex_);
    while (!recorder->stopping_) {
        recorder->wake_.wait_for(lock, std::chrono::milliseconds(500));
        // Unlocked while writing, so that stop() can set stopping_ without waiting for the disk;
        // the loop reads the flag again under the lock.
        lock.unlock();
        recorder->flush();
        lock.lock();
    }
    return nullptr;
}

void Recorder::stop()
{
    if (writerRunning_) {
        {
            std::lock_guard<std::mutex> lock(wakeMutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        pthread_join(writer_, nullptr);
        writerRunning_ = false;
    }
    // Called before the lock is taken, since flush() locks the same non-recursive mutex.
    flush();
    std::lock_guard<std::mutex> lock(drainMutex_);
    active_.store(false, std::memory_order_relaxed);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// A child made by fork() without exec() has a copy of the ring (the parent's frames, which
// the parent writes itself) and no writer thread. It starts over with an empty ring and
// writes what it presents itself when it flushes.
void Recorder::forgetParentAfterFork()
{
    Recorder &self = theRecorder;
    // Another thread of the parent may have held these at the fork, and the child has no such
    // thread to release them; they are built anew in place.
    new (&self.drainMutex_) std::mutex;
    new (&self.wakeMutex_) std::mutex;
    new (&self.wake_) std::condition_variable;
    self.writerRunning_ = false;
    self.head_.store(0, std::memory_order_relaxed);
    self.tail_.store(0, std::memory_order_relaxed);
    self.lost_.store(0, std::memory_order_relaxed);
    // Must go back together with head_ and tail_: an old sequence of 1 in slot 0 would pass for
    // the new ticket 0 and bring back a time of the parent.
    for (auto &sequence : self.sequence_)
        sequence.store(0, std::memory_order_relaxed);
    self.pid_ = ::getpid();
}
