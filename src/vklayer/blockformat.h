#pragma once

#include <cstddef>
#include <cstdint>

// The file the layer writes is a sequence of blocks, each appended by one write() to a file
// opened with O_APPEND, so the blocks of several processes that present into the same file
// never mix. A block, every field little-endian:
//
//   u32 magic     "QMFT" (bytes 'Q' 'M' 'F' 'T')
//   u32 pid       the process that presented the frames
//   u32 count     number of timestamps that follow
//   u32 lost      frames this process presented since its previous block but could not
//                 record, because the writer fell a whole buffer behind (normally 0)
//   u64 checksum  blockChecksum() of the timestamps
//   u64 ns[count] CLOCK_MONOTONIC nanoseconds at each vkQueuePresentKHR, in call order
//
// A reader takes every block whose checksum matches, the whole timestamps of a cut last
// block, and skips to the next magic after a damaged block.
namespace frametimes {

constexpr std::uint32_t BlockMagic = 0x54464d51u; // "QMFT" read as a little-endian u32
constexpr std::size_t BlockHeaderSize = 24;

inline std::uint64_t blockChecksum(const std::uint64_t *values, std::size_t count)
{
    // FNV-1a over 64-bit words.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= values[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace frametimes
