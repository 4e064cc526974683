#include "run/resultlog.h"

#include "os/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

// A result line is "Play Time: <t>s, Average FPS: <f>" and a line feed, where <t> may hold
// anything (line breaks too) and each value stops at the first place where the rest of the
// line fits. Read that way, a match from the first "Play Time: " at or after the current
// position exists exactly when a separator "s, Average FPS: " follows it and a line feed
// follows that separator; the play time then runs to the first such separator and the frame
// rate to the first line feed after it, without a carriage return right before that line
// feed. When the first separator has no line feed after
// it, no later one has either, so the search stops. The log is scanned once through a
// window of fixed size; only the values found are kept, read back from their place.
namespace {

const QByteArray PlayTime = QByteArrayLiteral("Play Time: ");
const QByteArray Separator = QByteArrayLiteral("s, Average FPS: ");

// The log's bytes up to the first NUL, read a chunk at a time.
class LogScanner
{
public:
    LogScanner(QIODevice &source, qint64 chunk) : device(source), chunkBytes(qMax<qint64>(chunk, 1))
    {}

    // The position of the first occurrence of needle at or after `from`, or -1.
    qint64 find(const QByteArray &needle, qint64 from)
    {
        for (;;) {
            const qint64 searchFrom = qMax(from, base);
            const qsizetype at = window.indexOf(needle, qsizetype(searchFrom - base));
            if (at >= 0)
                return base + at;
            // Keep only the tail that may begin an occurrence completed by the next chunk.
            const qint64 end = base + window.size();
            const qint64 keepFrom = qMin(end, qMax(searchFrom, end - (needle.size() - 1)));
            window.remove(0, qsizetype(keepFrom - base));
            base = keepFrom;
            if (!readChunk())
                return -1;
        }
    }

    // The bytes [from, to), which lie before the end already read.
    QByteArray bytes(qint64 from, qint64 to)
    {
        if (from >= base)
            return window.mid(qsizetype(from - base), qsizetype(to - from));
        const qint64 resumeAt = device.pos();
        QByteArray range;
        if (device.seek(offset + from))
            range = device.read(to - from);
        device.seek(resumeAt);
        return range;
    }

private:
    bool readChunk()
    {
        if (ended)
            return false;
        const QByteArray chunk = device.read(chunkBytes);
        if (chunk.isEmpty()) {
            ended = true;
            return false;
        }
        const qsizetype nul = chunk.indexOf('\0');
        if (nul >= 0) {
            ended = true;
            window += chunk.left(nul);
            return nul > 0;
        }
        window += chunk;
        return true;
    }

    QIODevice &device;
    const qint64 chunkBytes;
    const qint64 offset = device.pos(); // where the log starts in the device
    QByteArray window;                  // the log's bytes from `base` to the end read
    qint64 base = 0;
    bool ended = false;
};

} // namespace

RunResults parseResultStream(QIODevice &device, qint64 chunkBytes)
{
    LogScanner log(device, chunkBytes);
    RunResults results;
    qint64 position = 0;
    for (;;) {
        const qint64 start = log.find(PlayTime, position);
        if (start < 0)
            break;
        const qint64 separator = log.find(Separator, start + PlayTime.size());
        if (separator < 0)
            break;
        const qint64 rateStart = separator + Separator.size();
        const qint64 lineEnd = log.find(QByteArrayLiteral("\n"), rateStart);
        if (lineEnd < 0)
            break;
        const QString playTime =
            QString::fromLatin1(log.bytes(start + PlayTime.size(), separator + 1));
        QByteArray rate = log.bytes(rateStart, lineEnd);
        // The game writes its log in text mode: each line ends in CR LF, and the CR is no
        // part of the value.
        if (rate.endsWith('\r'))
            rate.chop(1);
        results.runs << runFigure(QString::fromLatin1(rate), playTime);
        position = lineEnd + 1;
    }
    return results;
}

RunResults parseResultLog(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return parseResultStream(buffer);
}

RunResults readResultLogFile(const QString &path)
{
    // Only a regular file, opened without waiting: a pipe or a device in the log's place
    // would block or never end.
    QFile file;
    QString why;
    if (!regularfile::openChecked(file, path, &why))
        return {};
    return parseResultStream(file);
}
