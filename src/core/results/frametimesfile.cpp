/*
 * Reads the frame-time file into one sorted list of timestamps. parseFrameTimes walks the blocks
 * by offset: a block it accepts moves the offset past its end, anything else sends it searching
 * for the next magic. Damage is counted rather than reported as an error, so the caller still gets
 * whatever could be read.
 */
#include "results/frametimesfile.h"

#include <QFile>
#include <algorithm>

namespace {

constexpr quint32 Magic = 0x54464d51u; // "QMFT"
constexpr qsizetype HeaderSize = 24;

quint64 littleEndian(const char *bytes, int size)
{
    quint64 value = 0;
    // Going from the highest byte down makes the result independent of the host's byte order; the
    // cast keeps bytes from 0x80 up from being sign-extended.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

quint64 checksum(const char *values, qsizetype count)
{
    quint64 hash = 0xcbf29ce484222325ull;
    for (qsizetype i = 0; i < count; ++i) {
        hash ^= littleEndian(values + 8 * i, 8);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

bool isMagicAt(const QByteArray &data, qsizetype offset)
{
    return offset + 4 <= data.size() && littleEndian(data.constData() + offset, 4) == Magic;
}

} // namespace

FrameTimesFile parseFrameTimes(const QByteArray &data)
{
    FrameTimesFile file;
    const char *bytes = data.constData();
    qsizetype offset = 0;
    while (offset + HeaderSize <= data.size()) {
        if (!isMagicAt(data, offset)) {
            // Not at a block: look for the next one.
            const qsizetype next = data.indexOf("QMFT", offset + 1);
            if (next < 0)
                break;
            offset = next;
            continue;
        }
        const quint32 pid = quint32(littleEndian(bytes + offset + 4, 4));
        const qsizetype count = qsizetype(littleEndian(bytes + offset + 8, 4));
        const quint32 lost = quint32(littleEndian(bytes + offset + 12, 4));
        const quint64 sum = littleEndian(bytes + offset + 16, 8);
        const char *values = bytes + offset + HeaderSize;
        const qsizetype available = (data.size() - offset - HeaderSize) / 8;

        // A count beyond the data means a cut tail only if no magic follows. Its checksum cannot
        // be tested, as that covers the lost timestamps too. For a count that fits, the size test
        // comes first so that checksum stays within the data.
        qsizetype taken = -1; // -1: damaged
        if (count <= available && checksum(values, count) == sum)
            taken = count;
        else if (count > available && data.indexOf("QMFT", offset + HeaderSize) < 0)
            taken = available; // the cut tail of the file
        if (taken < 0) {
            ++file.damagedBlocks;
            // One byte only, because a damaged block's count cannot tell where the next block
            // begins.
            offset += 1; // and on to the next magic
            continue;
        }
        if (!file.processes.contains(pid))
            file.processes.append(pid);
        file.lost += lost;
        for (qsizetype i = 0; i < taken; ++i)
            file.timestamps.append(qint64(littleEndian(values + 8 * i, 8)));
        offset += HeaderSize + 8 * taken;
    }
    // Blocks of several processes can overlap in time, so file order is not time order.
    std::sort(file.timestamps.begin(), file.timestamps.end());
    return file;
}

FrameTimesFile readFrameTimesFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseFrameTimes(file.readAll());
}
