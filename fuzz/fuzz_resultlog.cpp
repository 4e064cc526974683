// The result log reader against the plain whole-text search: for any bytes and any chunk
// size the same values in the same order, one pair per complete result line.
#include "resultlogreference.h"
#include "run/resultlog.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qint64 chunk = 1 + data[0] % 32;
    QByteArray log(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const RunResults expected = referenceResultLog(log);
    QBuffer buffer(&log);
    buffer.open(QIODevice::ReadOnly);
    const RunResults chunked = parseResultStream(buffer, chunk);
    const RunResults whole = parseResultLog(log);
    if (chunked.playTimes != expected.playTimes || chunked.averageFps != expected.averageFps ||
        whole.playTimes != expected.playTimes || whole.averageFps != expected.averageFps ||
        whole.playTimes.size() != whole.averageFps.size())
        std::abort();
    for (const QString &time : whole.playTimes) {
        if (!time.endsWith(QLatin1Char('s')))
            std::abort();
    }
    for (const QString &rate : whole.averageFps) {
        if (rate.contains(QLatin1Char('\n')) || rate.contains(QChar(0)))
            std::abort();
    }
    return 0;
}
