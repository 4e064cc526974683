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
    if (chunked.playTimeTexts() != expected.playTimeTexts() ||
        chunked.fpsTexts() != expected.fpsTexts() ||
        whole.playTimeTexts() != expected.playTimeTexts() ||
        whole.fpsTexts() != expected.fpsTexts())
        std::abort();
    // A figure read as a number is the number its text gives.
    for (const RunFigure &run : whole.runs) {
        if (run.fps && run.fpsText.trimmed().toDouble() != *run.fps)
            std::abort();
    }
    for (const QString &time : whole.playTimeTexts()) {
        if (!time.endsWith(QLatin1Char('s')))
            std::abort();
    }
    for (const QString &rate : whole.fpsTexts()) {
        if (rate.contains(QLatin1Char('\n')) || rate.contains(QChar(0)))
            std::abort();
    }
    return 0;
}
