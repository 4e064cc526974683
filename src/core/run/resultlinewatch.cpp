#include "run/resultlinewatch.h"

#include "os/monotonicclock.h"
#include "os/regularfile.h"
#include "run/resultlog.h"

#include <QFile>
#include <QFileInfo>

ResultLineWatch::ResultLineWatch(QObject *parent) : QObject(parent)
{
    timer.setInterval(PollMs);
    connect(&timer, &QTimer::timeout, this, &ResultLineWatch::poll);
}

void ResultLineWatch::start(const QString &logPath)
{
    path = logPath;
    offset = QFile(path).size();
    pending.clear();
    times.clear();
    lastPollNs = monotonicclock::nowNs();
    timer.start();
}

void ResultLineWatch::stop()
{
    if (!timer.isActive())
        return;
    poll();
    timer.stop();
}

void ResultLineWatch::poll()
{
    const qint64 now = monotonicclock::nowNs();
    const qint64 previousPoll = lastPollNs;
    lastPollNs = now;
    // Only a regular file, opened without waiting: a pipe in the log's place would block the
    // window's thread.
    QFile log;
    QString why;
    if (!regularfile::openChecked(log, path, &why))
        return;
    if (log.size() < offset) {
        // Emptied or replaced: read it again from its start.
        offset = 0;
        pending.clear();
    }
    if (log.size() == offset || !log.seek(offset))
        return;
    const QByteArray added = log.readAll();
    offset += added.size();
    pending += added;

    const qint64 modified = monotonicclock::modifiedAtNs(path);
    const qint64 lineTime = qBound(previousPoll, modified, now);
    qsizetype lineEnd;
    while ((lineEnd = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(lineEnd + 1);
        pending.remove(0, lineEnd + 1);
        if (!parseResultLog(line).isEmpty())
            times << lineTime;
    }
}
