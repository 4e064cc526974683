/*
 * Times a vkcube child. vkcubeRun reads the clock, runs the child and, once it has a zero exit
 * code, asks presentsOf for that process's presents in the frame-time file. Those move the start
 * of the measured span; without them the first clock reading stands. File stamps are subtracted
 * from readings taken here, so both must come from the same monotonic clock.
 */
#include "standin_vkcube.h"

#include "blockformat.h"
#include "standin_config.h"
#include "standin_spawn.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>

namespace standin {

namespace {

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Copies with memcpy because the offset may be unaligned; the caller checks that enough bytes
// remain.
template <typename T> T field(const std::string &bytes, std::size_t at)
{
    T value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The first and last present of the process in the layer's file; false when it has none.
bool presentsOf(long pid, std::int64_t &first, std::int64_t &last, long long &count)
{
    const char *file = std::getenv("QUILLMARK_FRAMETIMES_FILE");
    std::string bytes;
    if (!file || !*file || !readFile(file, bytes))
        return false;
    count = 0;
    for (std::size_t at = 0; at + frametimes::BlockHeaderSize <= bytes.size();) {
        if (field<std::uint32_t>(bytes, at) != frametimes::BlockMagic)
            return count > 0;
        const std::uint32_t blockPid = field<std::uint32_t>(bytes, at + 4);
        const std::uint32_t n = field<std::uint32_t>(bytes, at + 8);
        at += frametimes::BlockHeaderSize;
        // A block cut short ends at its last whole stamp, and other processes' stamps are still
        // stepped over.
        for (std::uint32_t i = 0; i < n && at + 8 <= bytes.size(); ++i, at += 8) {
            if (blockPid != std::uint32_t(pid))
                continue;
            const auto ns = std::int64_t(field<std::uint64_t>(bytes, at));
            first = count == 0 ? ns : std::min(first, ns);
            last = count == 0 ? ns : std::max(last, ns);
            ++count;
        }
    }
    return count > 0;
}

} // namespace

double vkcubeRun(long long frames)
{
    const std::int64_t started = monotonicNs();
    int exitCode = -1;
    const long pid = runChild({"vkcube", "--c", std::to_string(frames)}, &exitCode);
    if (pid == 0 || exitCode != 0)
        return -1;
    std::int64_t first = 0, last = 0;
    long long count = 0;
    std::int64_t from = started;
    if (presentsOf(pid, first, last, count))
        from = count > 1 ? first - (last - first) / (count - 1) : first;
    return double(monotonicNs() - from) / 1e9;
}

} // namespace standin
