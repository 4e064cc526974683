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

#include <sys/stat.h>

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
    // A launch variant, with the way the finder found for its name.
    queued.variant.startsWith = QStringLiteral("GE-Proton9-20");
    queued.variant.environment = {QStringLiteral("PROTON_USE_WINED3D=1")};
    queued.variant.profile = protonProfile(QStringLiteral("/steam/compatibilitytools.d/GE/proton"),
                                           QStringLiteral("/steam/steamapps/compatdata/17300"),
                                           QStringLiteral("/steam"), QStringLiteral("17300"));
    queued.variant.profile->label = QStringLiteral("GE-Proton9-20");
    for (const BenchmarkJob &job : {finished, running, queued})
        jobs->append(job, describeQueueJob(job));
    jobs->change(0, [](QueuedJob &job) {
        job.results = runResultsOf({QStringLiteral("48.54"), QStringLiteral("48.84")},
                                   {QStringLiteral("41.20s"), QStringLiteral("40.95s")});
        const QDateTime began(QDate(2026, 12, 15), QTime(14, 2, 3, 250));
        job.attempts = {
            {JobOutcome::Failed, EndReason::Crashed, QStringLiteral("crashed"), {}, began},
            {JobOutcome::Finished, EndReason::Ran, QString(), job.results, began.addSecs(95)}};
        job.startedAt = began;
        job.endedAt = began.addSecs(190);
        job.comparison = Comparison{true, 50.0, 48.69, -2.6, Verdict::Slower, false, false, 3,
                                    2,    2.0,  0.4,   0.6,  false,           false, false};
        job.comparisonText = QStringLiteral("-2.6 % against the run of 2026-12-14 21:00");
        job.frameTimes.timestamps = {1'000'000'000, 1'016'000'000, 1'033'500'000, 1'050'000'000};
        job.frameTimes.spans = {{1'000'000'000, 1'033'500'000}, {1'033'500'000, 1'050'000'000}};
        job.warmUpLeftOut = true;
        job.runLoads = {{true, 0.25, QStringLiteral("steamwebhelper"), 0.2}, {}};
        const SensorChannel clock{QStringLiteral("gpu0.clock"), QStringLiteral("GPU clock"),
                                  QStringLiteral("GPU 0"), SensorKind::Clock, std::nullopt};
        const SensorChannel temp{QStringLiteral("gpu0.temp"), QStringLiteral("GPU temperature"),
                                 QStringLiteral("GPU 0"), SensorKind::Temperature, 110.0};
        job.sensorChannels = {clock, temp};
        RunSensors run;
        run.figures = {{clock.id, clock.kind, 1650, 2250, 2450}};
        run.throttled = true;
        run.throttleReason = QStringLiteral("GPU clock fell to 1650 MHz at 108 °C");
        run.samples = {{1000, {2450.0, 88.0}}, {2000, {std::nullopt, 108.0}}};
        job.runSensors = {RunSensors(), run};
        job.sensorNotes = {QStringLiteral("no CPU temperature")};
        job.verdict = {ResultVerdict::Throttled, QStringLiteral("run 2: throttled"), 0.62};
    });
}

// Everything a job gathered as it ran, compared field by field.
void expectSameFigures(const QueuedJob &after, const QueuedJob &before)
{
    QCOMPARE(after.attempts.size(), before.attempts.size());
    for (qsizetype i = 0; i < before.attempts.size(); ++i) {
        const JobEnding &a = after.attempts.at(i);
        const JobEnding &b = before.attempts.at(i);
        QCOMPARE(a.outcome, b.outcome);
        QCOMPARE(a.reason, b.reason);
        QCOMPARE(a.text, b.text);
        QCOMPARE(a.startedAt, b.startedAt);
        QCOMPARE(a.results.has_value(), b.results.has_value());
        if (b.results)
            QCOMPARE(a.results->fpsTexts(), b.results->fpsTexts());
    }
    QCOMPARE(after.results->frameRates(), before.results->frameRates());
    QCOMPARE(after.results->playSeconds(), before.results->playSeconds());
    QCOMPARE(after.startedAt, before.startedAt);
    QCOMPARE(after.endedAt, before.endedAt);
    QCOMPARE(after.startedAt.offsetFromUtc(), before.startedAt.offsetFromUtc());
    const Comparison &c = after.comparison;
    const Comparison &d = before.comparison;
    QCOMPARE(QList<double>({c.beforeMean, c.afterMean, c.changePercent, c.thresholdPercent,
                            c.beforeSpread, c.afterSpread}),
             QList<double>({d.beforeMean, d.afterMean, d.changePercent, d.thresholdPercent,
                            d.beforeSpread, d.afterSpread}));
    QCOMPARE(QList<int>({c.valid, int(c.verdict), c.oneRun, c.rangesOverlap, c.beforeRuns,
                         c.afterRuns, c.beforeNoisy, c.afterNoisy, c.withinNoise}),
             QList<int>({d.valid, int(d.verdict), d.oneRun, d.rangesOverlap, d.beforeRuns,
                         d.afterRuns, d.beforeNoisy, d.afterNoisy, d.withinNoise}));
    QCOMPARE(after.comparisonText, before.comparisonText);
    QCOMPARE(after.frameTimes.timestamps, before.frameTimes.timestamps);
    QCOMPARE(after.frameTimes.spans.size(), before.frameTimes.spans.size());
    QCOMPARE(after.frameTimes.spans.last().start, before.frameTimes.spans.last().start);
    QCOMPARE(after.warmUpLeftOut, before.warmUpLeftOut);
    QCOMPARE(after.runLoads.first().heaviest, before.runLoads.first().heaviest);
    QCOMPARE(after.runLoads.first().otherCores, before.runLoads.first().otherCores);
    QCOMPARE(after.sensorChannels.last().limit, before.sensorChannels.last().limit);
    QCOMPARE(after.sensorChannels.last().kind, before.sensorChannels.last().kind);
    const RunSensors &s = after.runSensors.last();
    QCOMPARE(s.figures.first().max, before.runSensors.last().figures.first().max);
    QCOMPARE(s.throttleReason, before.runSensors.last().throttleReason);
    QCOMPARE(s.samples.last().values, before.runSensors.last().samples.last().values);
    QCOMPARE(after.sensorNotes, before.sensorNotes);
    QCOMPARE(after.verdict.kind, before.verdict.kind);
    QCOMPARE(after.verdict.reason, before.verdict.reason);
    QCOMPARE(after.verdict.spreadPercent, before.verdict.spreadPercent);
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
    void releasedFormatRestores();
    void unreadableJournalIsSetAside_data();
    void unreadableJournalIsSetAside();
    void journalOfALongRunRestores();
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
    expectSameFigures(after.at(0), before.at(0));
    // The variant's way of starting comes back as it was found, without a new search.
    const LaunchVariant &variant = after.at(2).job.variant;
    QVERIFY(variant.sameAs(before.at(2).job.variant));
    QVERIFY(variant.profile && *variant.profile == *before.at(2).job.variant.profile);
    QCOMPARE(variant.profile->label, QStringLiteral("GE-Proton9-20"));
    QVERIFY(!after.at(0).job.variant.profile);
}

// A journal of the released format (the cell texts of each row) still restores: its jobs,
// their results as the texts give them, and its reasons.
void RunJournalTest::releasedFormatRestores()
{
    const QByteArray released = R"({"format": "quillmark-run-journal", "version": 1,
        "written": "2026-12-15T14:32:10", "rows": [
        {"job": {"game": "Crysis", "timedemo": "benchmark_gpu"}, "status": "Finished",
         "settings": "Crysis High", "averageFps": "48.54, 48.84",
         "runtime": "41.20s, 40.95s", "reason": "Attempt 1: Failed: crashed"},
        {"job": {"game": "Crysis", "timedemo": "benchmark_gpu"}, "status": "Running",
         "settings": "Crysis High", "averageFps": "-", "runtime": "-", "reason": ""}]})";
    RunJournal journal;
    QString why;
    QVERIFY2(parseJournal(released, &journal, &why), qPrintable(why));
    JobQueue jobs;
    restoreJournalRows(jobs, journal.rows);
    QCOMPARE(jobs.size(), 2);
    QCOMPARE(queuedJobTexts(jobs.at(0)),
             QStringList({QStringLiteral("Crysis High"), QStringLiteral("48.54, 48.84"),
                          QStringLiteral("41.20s, 40.95s"), QStringLiteral("Finished")}));
    QCOMPARE(jobs.at(0).results->frameRates(), QList<double>({48.54, 48.84}));
    QCOMPARE(jobs.at(0).results->playSeconds(), QList<double>({41.20, 40.95}));
    QCOMPARE(statusReason(jobs.at(0)), QStringLiteral("Attempt 1: Failed: crashed"));
    QCOMPARE(jobs.at(1).job.status, StatusQueued);
    QCOMPARE(statusReason(jobs.at(1)), CutShortNote);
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
        jobs.change(
            2, [](QueuedJob &job) { job.results = runResultsOf({QStringLiteral("30.10")}, {}); });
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
    QTest::newRow("newer version") << QByteArray(good).replace("\"version\": 2", "\"version\": 7")
                                   << "newer Quillmark (journal version 7)";
    QTest::newRow("no time") << QByteArray(good).replace("\"written\"", "\"w\"") << "garbled";
    QTest::newRow("unknown status")
        << QByteArray(good).replace("\"status\": \"Running\"", "\"status\": \"Sleeping\"")
        << "row 2 is garbled";
    QTest::newRow("unknown game") << QByteArray(good).replace("\"game\": \"Crysis\"",
                                                              "\"game\": \"Doom\"")
                                  << "a job is garbled";
    QTest::newRow("a folder in its place") << QByteArray("folder") << "it is a folder";
    QTest::newRow("a pipe in its place")
        << QByteArray("pipe") << "it is not a regular file (a pipe, a socket or a device)";
    // Refused before a byte of it is read: it would have been read whole into memory.
    QTest::newRow("3 GB, sparse") << QByteArray("sparse") << "it is larger than 1 GB";
    QTest::newRow("a job of lists in a row")
        << QByteArray(good).replace("\"demoloops\": 2", "\"demoloops\": [1, 2, 3]")
        << "more than the limit of 3";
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
    else if (bytes == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (bytes == "sparse")
        QVERIFY(writeBytes(path, "{") && QFile(path).resize(3LL * 1024 * 1024 * 1024));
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
    else if (bytes == "pipe")
        QVERIFY(!QFileInfo(load.setAsideAs).isFile() && QFileInfo::exists(load.setAsideAs));
    else if (bytes == "sparse")
        QCOMPARE(QFileInfo(load.setAsideAs).size(), 3LL * 1024 * 1024 * 1024);
    else
        QCOMPARE(fileBytes(load.setAsideAs), bytes);

    // Set aside twice in the same second: the second gets a name of its own.
    QVERIFY(writeBytes(path, "{"));
    const JournalLoad again = loadJournal(path);
    QVERIFY(!again.setAsideAs.isEmpty() && again.setAsideAs != load.setAsideAs);
    QVERIFY(QFileInfo::exists(load.setAsideAs));
}

// A journal of more jobs than the queue file's default limit (a run begun with --max-jobs)
// restores every one of them.
void RunJournalTest::journalOfALongRunRestores()
{
    JobQueue jobs;
    QList<BenchmarkJob> many(int(DefaultMaxQueueJobs) + 1, islandJob());
    jobs.appendJobs(queuedJobsOf(many));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("run-journal.json"));
    QString error;
    QVERIFY2(writeRunJournal({path, {}, {}}, jobs, &error), qPrintable(error));
    const JournalLoad load = loadJournal(path);
    QVERIFY2(load.found, qPrintable(load.message));
    QCOMPARE(load.journal.rows.size(), qsizetype(DefaultMaxQueueJobs) + 1);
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
