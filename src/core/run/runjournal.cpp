#include "run/runjournal.h"

#include "os/atomicfile.h"
#include "os/freename.h"
#include "os/host.h"
#include "os/regularfile.h"
#include "queue/jobqueue.h"
#include "queue/queuefile.h"
#include "results/resultsfolder.h"
#include "run/journaljob.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

const QString CutShortNote = QStringLiteral(
    "The run of this job was cut short when Quillmark ended; its game may have left part of "
    "a result. It runs again from the start.");

namespace {

const QString FormatName = QStringLiteral("quillmark-run-journal");

// The jobs as a queue file writes them: every key, so that reading them back gives the same
// jobs. One file for all rows: the journal is written after every change of a row.
QJsonArray jobObjects(const QList<JournalRow> &rows)
{
    QList<BenchmarkJob> jobs;
    jobs.reserve(rows.size());
    for (const JournalRow &row : rows)
        jobs << row.job;
    const QJsonDocument file = QJsonDocument::fromJson(writeQueueFile(jobs));
    return file.object().value(QStringLiteral("jobs")).toArray();
}

JobStatus statusOfText(const QString &text)
{
    for (int code = StatusQueued; code <= StatusFailed; ++code) {
        if (statusText(code) == text)
            return JobStatus(code);
    }
    return StatusNone;
}

bool fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return false;
}

// Version 1 kept a row's results and reason as its cell texts.
void readVersion1Row(const QJsonObject &object, JournalRow *row)
{
    const auto values = [&](const char *name) {
        const QString text = object.value(QLatin1String(name)).toString();
        return text.isEmpty() || text == QLatin1String("-") ? QStringList()
                                                            : text.split(QStringLiteral(", "));
    };
    const QStringList fps = values("averageFps");
    const QStringList playTimes = values("runtime");
    if (!fps.isEmpty() || !playTimes.isEmpty())
        row->results = runResultsOf(fps, playTimes);
    row->note = object.value(QStringLiteral("reason")).toString();
}

// One row: its settings text and, by the version, what it gathered; its job is read with the
// others by the queue file reader.
bool parseRow(const QJsonValue &value, int version, JournalRow *row, QString *why)
{
    const QJsonObject object = value.toObject();
    row->id = quint64(object.value(QStringLiteral("id")).toInteger());
    row->job.status = statusOfText(object.value(QStringLiteral("status")).toString());
    if (!value.isObject() || !object.value(QStringLiteral("job")).isObject() ||
        row->job.status == StatusNone)
        return fail(why, QString());
    row->description = object.value(QStringLiteral("settings")).toString();
    if (version == 1) {
        readVersion1Row(object, row);
        return true;
    }
    return readJournalFigures(object.value(QStringLiteral("figures")).toObject(), row, why);
}

// The rows, their jobs read back by the queue file reader; false, saying why, when any is bad.
bool parseRows(const QJsonArray &array, int version, QList<JournalRow> *rows, QString *why)
{
    QJsonArray jobs;
    for (const QJsonValue &value : array) {
        JournalRow row;
        QString rowWhy;
        if (!parseRow(value, version, &row, &rowWhy))
            return fail(why, QStringLiteral("row %1 is garbled").arg(rows->size() + 1) +
                                 (rowWhy.isEmpty() ? QString() : QStringLiteral(": ") + rowWhy));
        jobs.append(value.toObject().value(QStringLiteral("job")));
        rows->append(row);
    }
    // One job per row, however many the run was allowed: the limit of a journal is its rows
    // (a run of 10 001 jobs under --max-jobs 20000 restores), and a job that would make more
    // than one is refused before any is built.
    const QueueFile queue =
        parseQueueFile(QJsonDocument(QJsonObject{{QStringLiteral("jobs"), jobs}}).toJson(),
                       QStringLiteral("job"), {}, quint64(std::max<qsizetype>(jobs.size(), 1)));
    if (!queue.errors.isEmpty())
        return fail(why, QStringLiteral("a job is garbled: ") + queue.errors.first());
    if (queue.jobs.size() != rows->size())
        return fail(why, QStringLiteral("its jobs do not match its rows"));
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const JobStatus status = (*rows)[i].job.status;
        (*rows)[i].job = queue.jobs.at(i);
        (*rows)[i].job.status = status;
        (*rows)[i].job.variant.profile =
            profileOfObject(array.at(i).toObject().value(QStringLiteral("launch")).toObject());
    }
    return true;
}

// One row with its job as the queue file writer wrote it. The row's id ties it to the
// endings logged for it (endinglog.h).
QJsonObject rowObject(const JournalRow &row, const QJsonValue &job)
{
    QJsonObject object{{QStringLiteral("id"), qint64(row.id)},
                       {QStringLiteral("job"), job},
                       {QStringLiteral("status"), statusText(row.job.status)},
                       {QStringLiteral("settings"), row.description},
                       {QStringLiteral("figures"), journalFigures(row)}};
    // The way its variant named, as it was found when the job was queued.
    if (row.job.variant.profile)
        object.insert(QStringLiteral("launch"), profileObject(*row.job.variant.profile));
    return object;
}

// A name beside path that is not taken: "<path>.unreadable-<time>", numbered if need be.
QString asideName(const QString &path)
{
    return freeTimeStampedPath(path + QStringLiteral(".unreadable-"));
}

} // namespace

int RunJournal::finishedCount() const
{
    int count = 0;
    for (const JournalRow &row : rows)
        count += row.job.status == StatusFinished ? 1 : 0;
    return count;
}

QList<JournalRow> journalRows(const JobQueue &jobs)
{
    QList<JournalRow> rows;
    rows.reserve(jobs.size());
    for (const QueuedJob &job : jobs.all())
        rows.append(journalRowOf(job));
    return rows;
}

JournalRow journalRowOf(const QueuedJob &job)
{
    return job;
}

void restoreJournalRows(JobQueue &jobs, const QList<JournalRow> &rows)
{
    QList<QueuedJob> restored;
    restored.reserve(rows.size());
    for (QueuedJob job : rows) {
        // A job cut short runs again from the start: what its cut run gathered no longer
        // holds, and its tooltip says why it is queued.
        if (job.job.status == StatusRunning) {
            job.job.status = StatusQueued;
            job.attempts.clear();
            job.note =
                job.note.isEmpty() ? CutShortNote : job.note + QLatin1Char('\n') + CutShortNote;
        }
        restored.append(std::move(job));
    }
    jobs.appendJobs(std::move(restored));
}

QJsonObject journalRowObject(const JournalRow &row)
{
    return rowObject(row, jobObjects({row}).at(0));
}

bool parseJournalRow(const QJsonObject &object, JournalRow *row, QString *why)
{
    QList<JournalRow> rows;
    if (!parseRows(QJsonArray{object}, RunJournal::Version, &rows, why))
        return false;
    *row = rows.first();
    return true;
}

QByteArray journalBytes(const RunJournal &journal)
{
    const QJsonArray jobs = jobObjects(journal.rows);
    QJsonArray rows;
    for (qsizetype i = 0; i < journal.rows.size(); ++i)
        rows.append(rowObject(journal.rows.at(i), jobs.at(i)));
    QJsonObject root{{QStringLiteral("format"), FormatName},
                     {QStringLiteral("version"), RunJournal::Version},
                     {QStringLiteral("written"), journal.writtenAt.toString(Qt::ISODate)},
                     {QStringLiteral("rows"), rows}};
    if (!journal.queueFile.isEmpty()) {
        root.insert(QStringLiteral("queueFile"), journal.queueFile);
        root.insert(QStringLiteral("queueDigest"), journal.queueDigest);
    }
    return QJsonDocument(root).toJson();
}

bool parseJournal(const QByteArray &bytes, RunJournal *journal, QString *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return fail(why, QStringLiteral("it is cut off or garbled: %1 at byte %2")
                             .arg(error.errorString())
                             .arg(error.offset));
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != FormatName)
        return fail(why, QStringLiteral("it is not a run journal"));
    const int version = root.value(QStringLiteral("version")).toInt(0);
    if (version > RunJournal::Version) {
        return fail(why, QStringLiteral("it was written by a newer Quillmark (journal version %1)")
                             .arg(version));
    }
    RunJournal read;
    read.writtenAt =
        QDateTime::fromString(root.value(QStringLiteral("written")).toString(), Qt::ISODate);
    if (version < 1 || !read.writtenAt.isValid() || !root.value(QStringLiteral("rows")).isArray())
        return fail(why, QStringLiteral("it is garbled"));
    read.queueFile = root.value(QStringLiteral("queueFile")).toString();
    read.queueDigest = root.value(QStringLiteral("queueDigest")).toString();
    if (!parseRows(root.value(QStringLiteral("rows")).toArray(), version, &read.rows, why))
        return false;
    *journal = read;
    return true;
}

bool writeJournalFile(const QString &path, const RunJournal &journal, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("%1: the folder cannot be created")
                               .arg(QDir::toNativeSeparators(folder)));
    QString why;
    if (!atomicfile::write(path, journalBytes(journal), &why))
        return fail(error, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
    return true;
}

bool writeRunJournal(const JournalTarget &target, const JobQueue &jobs, QString *error)
{
    if (target.path.isEmpty())
        return true;
    return writeJournalFile(target.path, runJournal(target, jobs), error);
}

RunJournal runJournal(const JournalTarget &target, const JobQueue &jobs)
{
    RunJournal journal;
    journal.writtenAt = Host::current().now();
    journal.queueFile = target.queueFile;
    journal.queueDigest = target.queueDigest;
    journal.rows = journalRows(jobs);
    return journal;
}

JournalLoad loadJournal(const QString &path)
{
    JournalLoad load;
    if (!QFileInfo::exists(path))
        return load;
    // Through the bounded reader: a journal of gigabytes (or a pipe in its place) is refused
    // before a byte of it is read.
    QString why;
    const QByteArray bytes = regularfile::read(path, MostJournalBytes, &why);
    if (why.isEmpty() && parseJournal(bytes, &load.journal, &why))
        load.found = true;
    else if (why.startsWith(QDir::toNativeSeparators(path)))
        why = QStringLiteral("it") + why.mid(QDir::toNativeSeparators(path).size());
    if (load.found)
        return load;

    load.journal = RunJournal();
    const QString shown = QDir::toNativeSeparators(path);
    const QString aside = asideName(path);
    if (QFile::rename(path, aside)) {
        load.setAsideAs = aside;
        load.message = QStringLiteral("The run journal %1 could not be read (%2); it was set "
                                      "aside as %3.")
                           .arg(shown, why, QDir::toNativeSeparators(aside));
    } else {
        load.message = QStringLiteral("The run journal %1 could not be read (%2) nor set aside.")
                           .arg(shown, why);
    }
    return load;
}

bool removeJournal(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    return fail(error, QStringLiteral("%1: the run journal cannot be removed")
                           .arg(QDir::toNativeSeparators(path)));
}

QString journalNotice(const RunJournal &journal)
{
    const int jobs = int(journal.rows.size());
    return QStringLiteral("The last run ended early (%1): %2 %3, %4 finished. Restore the queue?")
        .arg(journal.writtenAt.toLocalTime().toString(QStringLiteral("HH:mm")))
        .arg(jobs)
        .arg(jobs == 1 ? QStringLiteral("job") : QStringLiteral("jobs"))
        .arg(journal.finishedCount());
}

QString windowJournalPath()
{
    return resultsFolder() + QStringLiteral("/run-journal.json");
}

QString batchJournalPath(const QString &queueFile)
{
    const QByteArray key = QFileInfo(queueFile).absoluteFilePath().toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
    return resultsFolder() + QStringLiteral("/batch-journal-") + hash.left(16) +
           QStringLiteral(".json");
}

QString queueDigest(const QByteArray &queueBytes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(queueBytes, QCryptographicHash::Sha256).toHex());
}
