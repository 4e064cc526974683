// The history outlives the program: a whole program run is killed (SIGKILL) while its second
// job runs, after the first has ended; what it wrote stays whole, and the next program run
// appends below it.
#include "csvreader.h"
#include "guitestmain.h"
#include "os/host.h"
#include "results/resultsfolder.h"
#include "run/runjournal.h"
#include "standininstall.h"
#include "testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray historyBytes()
{
    QFile file(resultsHistoryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The complete records of the history, header included; none while it is malformed.
QList<QStringList> historyRecords()
{
    bool ok = false;
    const QList<QStringList> records = csvreader::read(QString::fromUtf8(historyBytes()), &ok);
    return ok ? records : QList<QStringList>();
}

QString column(const QList<QStringList> &records, int record, const char *name)
{
    return records.at(record).value(int(records.first().indexOf(QLatin1String(name))));
}

void endGames()
{
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t pid = Host::current().findGameProcess();
        if (pid == 0)
            return;
        proc::endProcess(pid);
        QTest::qWait(100);
    }
}

} // namespace

class TestResultsKill : public QObject
{
    Q_OBJECT

    QTemporaryDir games;
    QProcess runner;

    // Starts a program run with one job per console block.
    void startRunner(const QStringList &jobs)
    {
        runner.setProgram(QStringLiteral(QUILLMARK_RESULTS_RUNNER));
        runner.setArguments(QStringList{games.path()} + jobs);
        runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        runner.start();
        QVERIFY(runner.waitForStarted());
    }
    void killRunner()
    {
        runner.kill(); // SIGKILL: no destructor, no flush, nothing runs after it
        QVERIFY(runner.waitForFinished(10000));
        QCOMPARE(runner.exitStatus(), QProcess::CrashExit);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(
            layOutStandInInstallation(
                games.path(), testenv::toolsDir() + QStringLiteral("/quillmark-standin"), &error),
            qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QDir(resultsFolder()).removeRecursively();
    }
    void cleanup()
    {
        if (runner.state() != QProcess::NotRunning)
            killRunner();
        endGames();
    }

    void historySurvivesTheProgramBeingKilledBetweenJobs()
    {
        // The second job never ends by itself: the program is killed while it runs.
        startRunner({QStringLiteral("standin_run_ms=40"), QStringLiteral("standin_fault=hang")});
        QTRY_VERIFY_WITH_TIMEOUT(
            historyRecords().size() == 2 && Host::current().findGameProcess() != 0, 20000);
        killRunner();
        endGames();

        QList<QStringList> records = historyRecords();
        QCOMPARE(records.size(), 2);
        QCOMPARE(column(records, 1, "status"), QStringLiteral("Finished"));
        QCOMPARE(column(records, 1, "console_lines"), QStringLiteral("standin_run_ms=40"));
        QVERIFY(!column(records, 1, "fps_mean").isEmpty());
        QVERIFY(historyBytes().endsWith("\r\n"));

        // The next program run appends below, under the same header.
        startRunner({QStringLiteral("standin_run_ms=30")});
        QTRY_VERIFY_WITH_TIMEOUT(historyRecords().size() == 3, 20000);
        killRunner();
        const QList<QStringList> after = historyRecords();
        QCOMPARE(after.mid(0, 2), records);
        QCOMPARE(column(after, 2, "status"), QStringLiteral("Finished"));
        QCOMPARE(column(after, 2, "console_lines"), QStringLiteral("standin_run_ms=30"));
        QCOMPARE(after.count(after.first()), 1);
    }

    // Killed while the second of three jobs runs, started again: the notice offers the
    // queue, "Restore" brings it back (the running job queued again, with a note), and
    // "Begin Benchmark" runs the two that had not finished. One record per job.
    void queueSurvivesTheProgramBeingKilledMidRun()
    {
        QDir(resultsFolder()).removeRecursively();
        const QString journalPath = windowJournalPath();
        const QStringList jobs{QStringLiteral("standin_run_ms=40"),
                               QStringLiteral("standin_run_ms=4000"),
                               QStringLiteral("standin_run_ms=30")};
        startRunner(jobs);
        QTRY_VERIFY_WITH_TIMEOUT(
            historyRecords().size() == 2 && Host::current().findGameProcess() != 0 &&
                loadJournal(journalPath).journal.rows.value(1).job.status == StatusRunning,
            20000);
        killRunner();
        endGames();
        const QList<QStringList> first = historyRecords();
        const JournalLoad left = loadJournal(journalPath);
        QVERIFY2(left.found, qPrintable(left.message));
        QCOMPARE(left.journal.rows.size(), 3);
        QCOMPARE(left.journal.rows.at(0).job.status, StatusFinished);
        QCOMPARE(left.journal.rows.at(2).job.status, StatusQueued);
        const QString firstFps = queuedJobTexts(left.journal.rows.at(0)).at(FpsColumn);

        startRunner({QStringLiteral("--restore")});
        QTRY_VERIFY_WITH_TIMEOUT(historyRecords().size() == 4 && !QFileInfo::exists(journalPath),
                                 30000);
        const QString out = QString::fromUtf8(runner.readAllStandardOutput());
        killRunner();
        QVERIFY2(out.contains(QStringLiteral("notice: The last run ended early (%1): 3 jobs, 1 "
                                             "finished. Restore the queue?")
                                  .arg(left.journal.writtenAt.toString(QStringLiteral("HH:mm")))),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("row 1: %1 | ").arg(firstFps) +
                              queuedJobTexts(left.journal.rows.at(0)).at(RuntimeColumn) +
                              QStringLiteral(" | Finished")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("row 2: - | - | Queued | ") + CutShortNote),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("row 3: - | - | Queued | \n")), qPrintable(out));

        const QList<QStringList> records = historyRecords();
        QCOMPARE(records.mid(0, 2), first); // the first job's record, once
        for (int record = 1; record <= 3; ++record) {
            QCOMPARE(column(records, record, "status"), QStringLiteral("Finished"));
            QCOMPARE(column(records, record, "console_lines"), jobs.at(record - 1));
        }
    }
};

QUILLMARK_GUI_TEST_MAIN(TestResultsKill)
#include "test_resultskill.moc"
