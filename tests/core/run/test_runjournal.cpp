// The run journal: the queue of a run written whole after each change of a row, read back
// on the next start, and set aside (never deleted) when it cannot be read.
#include "queue/queuefile.h"
#include "queuetexts.h"
#include "run/journalrowcache.h"
#include "run/journalwriter.h"
#include "run/runjournal.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Crysis on the island at High, 1920 x 1200, two runs.
BenchmarkJob islandJob()
{
    BenchmarkJob job;
    job.status = StatusQueued;
    for (int *box : {&job.sysSpecVolumetricEffects, &job.sysSpecTexture, &job.sysSpecObjectDetail,
                     &job.sysSpecSound, &job.sysSpecShadows, &job.sysSpecWater, &job.sysSpecPhysics,
                     &job.sysSpecParticles, &job.sysSpecShading, &job.sysSpecPostProcessing,
                     &job.sysSpecGameEffects})
        *box = 2;
    job.width = QStringLiteral("1920");
    job.height = QStringLiteral("1200");
    job.demoLoops = 2;
    job.dxLevel = QStringLiteral("DX 10");
    job.level = QStringLiteral("island");
    job.demoName = QStringLiteral("benchmark_gpu");
    return job;
}

// Jobs compared by everything a queue file keeps of them.
QByteArray jobKey(BenchmarkJob job)
{
    job.status = StatusQueued;
    return writeQueueFile({job});
}

// Three rows as a run leaves them: finished with results, running, queued with odd text.
void fillQueue(JobQueue *jobs)
{
    BenchmarkJob finished = islandJob();
    finished.status = StatusFinished;
    BenchmarkJob running =
        parseQueueFile(R"({"jobs": [{"game": "Crysis:Warhead 64bit", "timedemo": "ambush"}]})",
                       QStringLiteral("warhead.json"))
            .jobs.value(0);
    running.status = StatusRunning;
    BenchmarkJob queued = islandJob();
    queued.sysSpecShadows = 0;
    queued.customCvars = QStringLiteral("say \"fast, please\"\nr_MotionBlur=0");
    for (const BenchmarkJob &job : {finished, running, queued})
        jobs->append(job, describeQueueJob(job));
    jobs->change(0, [](QueuedJob &job) {
        job.results = RunResults{{QStringLiteral("48.54"), QStringLiteral("48.84")},
                                 {QStringLiteral("41.20s"), QStringLiteral("40.95s")}};
        job.attempts = {{JobOutcome::Failed, EndReason::Crashed, QStringLiteral("crashed"), {}},
                        {JobOutcome::Finished, EndReason::Ran, QString(), job.results}};
    });
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class RunJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void queueComesBackFromTheFile();
    void eachWriteReplacesTheFileWhole();
    void cachedRowsFollowEveryChange_data();
    void cachedRowsFollowEveryChange();
    void writerLeavesTheNewestOrNothing();
    void unreadableJournalIsSetAside_data();
    void unreadableJournalIsSetAside();
    void missingJournalIsNoNews();
};

// Rows written and read back: every job as it was, statuses, results and reasons; the
// running row comes back queued with the note that its run was cut short.
void RunJournalTest::queueComesBackFromTheFile()
{
    JobQueue before;
    fillQueue(&before);
    RunJournal journal;
    journal.writtenAt = QDateTime(QDate(2026, 12, 15), QTime(14, 32, 10));
    journal.rows = journalRows(before);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data/run-journal.json"));
    QString error;
    QVERIFY2(writeJournalFile(path, journal, &error), qPrintable(error));
    const JournalLoad load = loadJournal(path);
    QVERIFY2(load.found, qPrintable(load.message));
    QCOMPARE(load.journal.writtenAt, journal.writtenAt);
    QCOMPARE(journalNotice(load.journal),
             QStringLiteral("The last run ended early (14:32): 3 jobs, 1 finished. Restore the "
                            "queue?"));

    JobQueue after;
    restoreJournalRows(after, load.journal.rows);
    QCOMPARE(after.size(), 3);
    const QList<JobStatus> statuses{StatusFinished, StatusQueued, StatusQueued};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(jobKey(after.at(row).job), jobKey(before.at(row).job));
        QCOMPARE(after.at(row).job.status, statuses.at(row));
        QCOMPARE(cellText(after, row, StatusColumn), statusText(statuses.at(row)));
        for (const int column : {SettingsColumn, FpsColumn, RuntimeColumn})
            QCOMPARE(cellText(after, row, column), cellText(before, row, column));
    }
    QCOMPARE(statusReason(after.at(0)), statusReason(before.at(0)));
    QCOMPARE(statusReason(after.at(1)), CutShortNote);
    QCOMPARE(statusReason(after.at(2)), QString());
}

// Written beside and renamed over: a reader that has the old journal open still reads the
// old one whole, the new file holds the new one whole, and nothing is left beside it.
void RunJournalTest::eachWriteReplacesTheFileWhole()
{
    JobQueue jobs;
    fillQueue(&jobs);
    RunJournal first;
    first.writtenAt = QDateTime::currentDateTime();
    first.rows = journalRows(jobs).mid(0, 1);
    RunJournal second = first;
    second.rows = journalRows(jobs);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("run-journal.json"));
    QVERIFY(writeJournalFile(path, first, nullptr));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QVERIFY(writeJournalFile(path, second, nullptr));
    QCOMPARE(old.readAll(), journalBytes(first));
    QCOMPARE(fileBytes(path), journalBytes(second));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("run-journal.json")});

    QVERIFY(removeJournal(path));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(removeJournal(path)); // gone already
}

// The rows kept between journals are read again where the list changed, however it changed:
// they always match the rows read whole.
void RunJournalTest::cachedRowsFollowEveryChange_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"status", "result", "remove", "insert at the top", "append",
                               "take and put back lower", "move to the top", "clear"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void RunJournalTest::cachedRowsFollowEveryChange()
{
    QFETCH(QString, change);
    JobQueue jobs;
    fillQueue(&jobs);
    JournalRowCache cache(jobs);
    QCOMPARE(journalBytes({{}, {}, {}, journalRowsOf(cache.rows())}),
             journalBytes({{}, {}, {}, journalRows(jobs)}));
    const JournalRowCache::Rows handedOver = cache.rows();

    BenchmarkJob added = islandJob();
    added.level = QStringLiteral("harbor");
    if (change == QLatin1String("status")) {
        jobs.change(1, [](QueuedJob &job) {
            job.job.status = StatusFailed;
            job.attempts = {
                {JobOutcome::Failed, EndReason::Crashed, QStringLiteral("crashed"), {}}};
        });
    } else if (change == QLatin1String("result")) {
        jobs.change(2, [](QueuedJob &job) {
            job.results = RunResults{{QStringLiteral("30.10")}, {}};
        });
    } else if (change == QLatin1String("remove")) {
        jobs.remove(0);
    } else if (change == QLatin1String("insert at the top")) {
        // A queue grows at its end; the job then moves up.
        jobs.append(added, describeQueueJob(added));
        jobs.move(jobs.size() - 1, 0);
    } else if (change == QLatin1String("append")) {
        jobs.append(added, describeQueueJob(added));
    } else if (change == QLatin1String("take and put back lower")) {
        jobs.move(0, 2);
    } else if (change == QLatin1String("move to the top")) {
        jobs.move(2, 0);
    } else if (change == QLatin1String("clear")) {
        jobs.clear();
    }

    QCOMPARE(journalBytes({{}, {}, {}, journalRowsOf(cache.rows())}),
             journalBytes({{}, {}, {}, journalRows(jobs)}));
    // What was handed over before the change stays as it was.
    QCOMPARE(handedOver.size(), 3);
    QCOMPARE(handedOver.at(1)->job.status, StatusRunning);
}

// Journals handed over faster than they are written: the file ends with the newest one, and
// a removal right after a hand-over leaves no file behind, however the write was under way.
void RunJournalTest::writerLeavesTheNewestOrNothing()
{
    JobQueue jobs;
    fillQueue(&jobs);
    for (int row = 0; row < 500; ++row)
        jobs.append(islandJob(), QString());
    JournalRowCache cache(jobs);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("run-journal.json"));
    const QDateTime at(QDate(2026, 12, 15), QTime(2, 10));

    JournalWriter writer;
    for (int row = 3; row < 40; ++row) {
        jobs.setStatus(row, StatusFinished);
        writer.write(path, {at, {}, {}, cache.rows()});
    }
    writer.waitUntilWritten();
    QCOMPARE(writer.takeError(), QString());
    QCOMPARE(fileBytes(path), journalBytes({at, {}, {}, journalRows(jobs)}));

    for (int attempt = 0; attempt < 20; ++attempt) {
        writer.write(path, {at, {}, {}, cache.rows()});
        QVERIFY(writer.remove(path, nullptr));
        writer.waitUntilWritten();
        QVERIFY(!QFileInfo::exists(path));
    }

    const QString blocker = folder.filePath(QStringLiteral("a-file"));
    QVERIFY(writeBytes(blocker, "not a folder"));
    writer.write(blocker + QStringLiteral("/run-journal.json"), {at, {}, {}, cache.rows()});
    writer.waitUntilWritten();
    QVERIFY(writer.takeError().contains(QStringLiteral("a-file")));
    QCOMPARE(writer.takeError(), QString()); // told once
}

void RunJournalTest::unreadableJournalIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes"); // written over a good journal's bytes
    QTest::addColumn<QString>("why");      // in the message

    JobQueue jobs;
    fillQueue(&jobs);
    RunJournal journal;
    journal.writtenAt = QDateTime::currentDateTime();
    journal.rows = journalRows(jobs);
    const QByteArray good = journalBytes(journal);

    QTest::newRow("cut off by a power cut") << good.left(good.size() / 2) << "cut off or garbled";
    QTest::newRow("zeros of a power cut") << QByteArray(4096, '\0') << "cut off or garbled";
    QTest::newRow("empty") << QByteArray() << "cut off or garbled";
    QTest::newRow("garbled") << QByteArray(good).replace("\"rows\"", "\"rows\" 7")
                             << "cut off or garbled";
    QTest::newRow("another program's JSON") << QByteArray("{\"jobs\": []}") << "not a run journal";
    QTest::newRow("newer version") << QByteArray(good).replace("\"version\": 1", "\"version\": 7")
                                   << "newer Quillmark (journal version 7)";
    QTest::newRow("no time") << QByteArray(good).replace("\"written\"", "\"w\"") << "garbled";
    QTest::newRow("unknown status")
        << QByteArray(good).replace("\"status\": \"Running\"", "\"status\": \"Sleeping\"")
        << "row 2 is garbled";
    QTest::newRow("unknown game") << QByteArray(good).replace("\"game\": \"Crysis\"",
                                                              "\"game\": \"Doom\"")
                                  << "a job is garbled";
    QTest::newRow("a folder in its place") << QByteArray("folder") << "it is not a file";
}

// Whatever is wrong with it, the journal is renamed (never deleted), bytes intact, and the
// message names it, its new name and what is wrong.
void RunJournalTest::unreadableJournalIsSetAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("run-journal.json"));
    if (bytes == "folder")
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    else
        QVERIFY(writeBytes(path, bytes));

    const JournalLoad load = loadJournal(path);
    QVERIFY(!load.found);
    QVERIFY(load.journal.rows.isEmpty());
    QVERIFY2(load.message.contains(why), qPrintable(load.message));
    QVERIFY2(load.message.contains(path) && load.message.contains(load.setAsideAs),
             qPrintable(load.message));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(load.setAsideAs.startsWith(path + QStringLiteral(".unreadable-")));
    if (bytes == "folder")
        QVERIFY(QFileInfo(load.setAsideAs + QStringLiteral("/inside")).isDir());
    else
        QCOMPARE(fileBytes(load.setAsideAs), bytes);

    // Set aside twice in the same second: the second gets a name of its own.
    QVERIFY(writeBytes(path, "{"));
    const JournalLoad again = loadJournal(path);
    QVERIFY(!again.setAsideAs.isEmpty() && again.setAsideAs != load.setAsideAs);
    QVERIFY(QFileInfo::exists(load.setAsideAs));
}

void RunJournalTest::missingJournalIsNoNews()
{
    QTemporaryDir folder;
    const JournalLoad load = loadJournal(folder.filePath(QStringLiteral("run-journal.json")));
    QVERIFY(!load.found);
    QVERIFY(load.message.isEmpty());
    QVERIFY(load.setAsideAs.isEmpty());
}

QUILLMARK_TEST_MAIN(RunJournalTest)
#include "test_runjournal.moc"
