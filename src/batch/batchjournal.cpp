#include "batchjournal.h"
#include "os/freename.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A journal of a run that is not to be continued, kept beside under a name of its own.
QString keepAside(const QString &path)
{
    const QString name = freeTimeStampedPath(path + QStringLiteral(".earlier-"));
    return QFile::rename(path, name) ? name : QString();
}

} // namespace

BatchJournalStart startBatchJournal(const QString &queuePath, const QByteArray &queueBytes,
                                    bool resume)
{
    BatchJournalStart start;
    const QString queueFile = QFileInfo(queuePath).absoluteFilePath();
    start.target = {batchJournalPath(queueFile), queueFile, queueDigest(queueBytes)};
    const JournalLoad load = loadJournal(start.target.path);
    QStringList lines;
    if (!load.message.isEmpty())
        lines << load.message;

    if (!resume) {
        if (load.found) {
            const QString kept = keepAside(start.target.path);
            lines << (kept.isEmpty()
                          ? QStringLiteral("A journal of a run of %1 that ended early is there "
                                           "(%2); it could not be kept under another name, and "
                                           "this run replaces it.")
                                .arg(shown(queuePath), shown(start.target.path))
                          : QStringLiteral("A journal of a run of %1 that ended early was there; "
                                           "this run starts fresh and keeps it as %2 (--resume "
                                           "continues such a run).")
                                .arg(shown(queuePath), shown(kept)));
        }
    } else if (!load.found) {
        start.ok = false;
        lines << QStringLiteral("No run of %1 to resume: its journal %2 is not there.")
                     .arg(shown(queuePath), shown(start.target.path));
    } else if (load.journal.queueDigest != start.target.queueDigest) {
        start.ok = false;
        lines << QStringLiteral("The journal %1 is of a different queue file: %2 has changed since "
                                "that run. Run it without --resume to start fresh.")
                     .arg(shown(start.target.path), shown(queuePath));
    } else {
        start.rows = load.journal.rows;
        lines << QStringLiteral("Resuming the run of %1 that ended early (%2): %3 jobs, %4 "
                                "finished.")
                     .arg(shown(queuePath),
                          load.journal.writtenAt.toLocalTime().toString(QStringLiteral("HH:mm")))
                     .arg(load.journal.rows.size())
                     .arg(load.journal.finishedCount());
    }
    start.message = lines.join(QLatin1Char('\n'));
    return start;
}
