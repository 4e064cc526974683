#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The present timestamps the frame-time Vulkan layer wrote. The file is a sequence of blocks,
// each appended whole by one process, every field little-endian:
//
//   u32 magic "QMFT", u32 pid, u32 count, u32 lost, u64 checksum, then count u64 timestamps
//   (CLOCK_MONOTONIC nanoseconds, one per vkQueuePresentKHR)
//
// where lost counts frames the layer could not record and checksum is FNV-1a over the
// timestamps taken as 64-bit words.
struct FrameTimesFile
{
    QList<qint64> timestamps; // every process's, sorted
    QList<quint32> processes; // the processes that presented, in order of first appearance
    qint64 lost = 0;          // frames presented but not recorded
    int damagedBlocks = 0;    // blocks skipped for a wrong checksum
};

// Reads the blocks of data. A block cut short at the end of the data (a process killed while
// it wrote) gives its whole timestamps; a damaged block inside the data is skipped up to the
// next block that checks out.
FrameTimesFile parseFrameTimes(const QByteArray &data);

// The file's timestamps; an empty result when the file is missing or unreadable.
FrameTimesFile readFrameTimesFile(const QString &path);
