#include "batchjournal.h"
#include "os/freename.h"
#include "queue/queuefile.h"
#include "results/resultsfolder.h"
#include "run/endinglog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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

// Each job as the queue file writes it: every setting and variant line, no status.
QJsonArray jobObjects(const QList<BenchmarkJob> &jobs)
{
    return QJsonDocument::fromJson(writeQueueFile(jobs))
        .object()
        .value(QStringLiteral("jobs"))
        .toArray();
}

QString linesText(const QStringList &lines)
{
    return lines.isEmpty() ? QStringLiteral("none") : lines.join(QLatin1Char(' '));
}

// "proton: "/steam/GE/proton" run, environment A=1 B=2"; "the usual one" for none.
QString profileText(const std::optional<LaunchProfile> &profile)
{
    if (!profile)
        return QStringLiteral("the game's usual one");
    return QStringLiteral("%1: %2, environment %3")
        .arg(launchKindName(profile->kind), profile->command, linesText(profile->environment));
}

// How one row differs from the job the queue file gives for it; empty when it does not.
QString rowDifference(const BenchmarkJob &journal, const BenchmarkJob &queue)
{
    const std::optional<LaunchProfile> &kept = journal.variant.profile;
    const std::optional<LaunchProfile> &now = queue.variant.profile;
    if (kept.has_value() != now.has_value() || (kept && !(*kept == *now)))
        return QStringLiteral("starts with the launch profile %1 in the journal and with %2 "
                              "from the queue file")
            .arg(profileText(kept), profileText(now));
    if (journal.variant.environment != queue.variant.environment)
        return QStringLiteral("has the environment lines %1 in the journal and %2 in the queue "
                              "file")
            .arg(linesText(journal.variant.environment), linesText(queue.variant.environment));
    return QString();
}

} // namespace

QString journalDisagreement(const QList<JournalRow> &rows, const QList<BenchmarkJob> &queueJobs)
{
    if (rows.size() != queueJobs.size())
        return QStringLiteral("the journal holds %1 jobs and the queue file gives %2")
            .arg(rows.size())
            .arg(queueJobs.size());
    QList<BenchmarkJob> kept;
    kept.reserve(rows.size());
    for (const JournalRow &row : rows)
        kept << row.job;
    const QJsonArray keptObjects = jobObjects(kept);
    const QJsonArray queueObjects = jobObjects(queueJobs);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString difference = rowDifference(kept.at(i), queueJobs.at(i));
        if (difference.isEmpty() && keptObjects.at(i) != queueObjects.at(i))
            difference = QStringLiteral("is \"%1\" in the journal and \"%2\" in the queue file")
                             .arg(describeQueueJob(kept.at(i)).trimmed(),
                                  describeQueueJob(queueJobs.at(i)).trimmed());
        if (!difference.isEmpty())
            return QStringLiteral("job %1 %2").arg(i + 1).arg(difference);
    }
    return QString();
}

BatchJournalStart startBatchJournal(const QString &queuePath, const QByteArray &queueBytes,
                                    const QList<BenchmarkJob> &queueJobs, bool resume)
{
    BatchJournalStart start;
    const QString queueFile = QFileInfo(queuePath).absoluteFilePath();
    start.target = {batchJournalPath(queueFile), queueFile, queueDigest(queueBytes)};
    // Endings logged before a crash go where they belong first, whether the run resumes or not.
    settleEndingLog(start.target.path, resultsHistoryPath());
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
    } else if (const QString disagreement = journalDisagreement(load.journal.rows, queueJobs);
               !disagreement.isEmpty()) {
        start.ok = false;
        lines << QStringLiteral("The journal %1 does not agree with %2 as it reads now: %3. "
                                "Run it without --resume to start fresh.")
                     .arg(shown(start.target.path), shown(queuePath), disagreement);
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
