// The watch over unattended runs: games that hang, spin without results or stay after their
// last run are ended and the queue goes on; a healthy game is left alone; failed jobs run
// again as new attempts. Real stand-in games; the watch's durations are shortened through
// the run options in the settings store and the host's clock, never by waiting them out.
#include "csvreader.h"
#include "guitestmain.h"
#include "results/resultsfolder.h"
#include "run/runoptions.h"
#include "runfixture.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>

Q_DECLARE_METATYPE(WatchSettings)

namespace {

int historyRecordCount()
{
    QFile file(resultsHistoryPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const QList<QStringList> records = csvreader::read(QString::fromUtf8(file.readAll()), &ok);
    return ok ? int(std::max<qsizetype>(0, records.size() - 1)) : -1;
}

// Stores the options the window hands to the run at "Begin Benchmark".
void storeWatch(const WatchSettings &watch)
{
    QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
    RunOptions options = readRunOptions(store);
    options.watch = watch;
    writeRunOptions(store, options);
    store.sync();
}

WatchSettings watchOf(int noCpuSeconds, int noResultMinutes, int lingerSeconds, int retries = 0)
{
    WatchSettings watch;
    watch.noCpuSeconds = noCpuSeconds;
    watch.noResultMinutes = noResultMinutes;
    watch.lingerSeconds = lingerSeconds;
    watch.retries = retries;
    return watch;
}

} // namespace

class TestRunWatch : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    // A stuck game is ended by the watch with its reason (or, lingering after all its
    // results, as finished with a note), and the next job runs and finishes.
    void stuckGameIsEnded_data()
    {
        QTest::addColumn<QString>("cvars");
        QTest::addColumn<int>("runs");
        QTest::addColumn<WatchSettings>("watch");
        QTest::addColumn<int>("clockStepMs"); // added to the host's clock before each tick
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<int>("results");

        QTest::newRow("hang, no CPU")
            << QStringLiteral("standin_fault=hang") << 1 << watchOf(2, 30, 60) << 1000
            << QStringLiteral("Failed") << Watchdog::noCpuReason(2) << 0;
        QTest::newRow("spin, no result")
            << QStringLiteral("standin_fault=spin") << 1 << watchOf(0, 1, 60) << 10000
            << QStringLiteral("Failed") << Watchdog::noResultReason(1) << 0;
        QTest::newRow("linger after the last run")
            << QStringLiteral("standin_fault=linger\nstandin_run_ms=20") << 2 << watchOf(120, 30, 5)
            << 1000 << QStringLiteral("Finished") << Watchdog::lingerNote(5) << 2;
    }
    void stuckGameIsEnded()
    {
        QFETCH(QString, cvars);
        QFETCH(int, runs);
        QFETCH(WatchSettings, watch);
        QFETCH(int, clockStepMs);
        RunFixture run;
        storeWatch(watch);
        run.addJob({0, 0, runs, cvars, 1, 1});
        run.addJob({0, 0, 1, QStringLiteral("standin_run_ms=10"), 1, 1});
        run.begin();
        QVERIFY(run.tickUntil([&] {
            run.host.advanceClock(clockStepMs);
            return run.status(0) != QLatin1String("Running");
        }));
        QTEST(run.status(0), "status");
        QTEST(run.reason(0), "tooltip");
        const QString fps = run.cell(0, 1);
        QTEST(fps == QLatin1String("-") ? 0 : int(fps.count(QStringLiteral(", ")) + 1), "results");

        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
        QCOMPARE(run.gameProcess(), 0u);
    }

    // A healthy game is never ended, however long it runs: not for its CPU time while it
    // draws frames, not for its results when they come more often than the no-result time,
    // and not after its last run, when it quits at once. The host's clock runs `clockFactor`
    // times as fast as real time, so the run lasts longer than each watch time on it.
    void healthyGameIsNeverEnded_data()
    {
        QTest::addColumn<QString>("cvars");
        QTest::addColumn<int>("runs");
        QTest::addColumn<WatchSettings>("watch");
        QTest::addColumn<int>("clockFactor");
        QTest::addColumn<int>("longerThanMs");

        QTest::newRow("drawing frames, no-CPU and linger watches")
            << QStringLiteral("standin_busy=1\nstandin_run_ms=1000") << 3 << watchOf(1, 30, 1) << 1
            << 2000;
        QTest::newRow("results every 15 s, no-result watch")
            << QStringLiteral("standin_run_ms=300") << 10 << watchOf(0, 1, 0) << 50 << 60000;
    }
    void healthyGameIsNeverEnded()
    {
        QFETCH(QString, cvars);
        QFETCH(int, runs);
        QFETCH(WatchSettings, watch);
        QFETCH(int, clockFactor);
        QFETCH(int, longerThanMs);
        RunFixture run;
        storeWatch(watch);
        run.addJob({0, 0, runs, cvars, 1, 1});
        const qint64 startMs = run.host.clockMs();
        QElapsedTimer sinceTick;
        sinceTick.start();
        run.begin();
        QVERIFY(run.tickUntil([&] {
            run.host.advanceClock(sinceTick.restart() * (clockFactor - 1));
            return run.status(0) != QLatin1String("Running");
        }));
        QVERIFY2(run.host.clockMs() - startMs > longerThanMs, "the run was shorter than the watch");
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(run.reason(0), QString());
        QCOMPARE(run.cell(0, 1).count(QStringLiteral(", ")), runs - 1);
    }

    // A failed job runs again at once as a new attempt, each recorded in the history, and
    // its tooltip lists every attempt.
    void failedJobIsRetried_data()
    {
        QTest::addColumn<QString>("cvars");
        QTest::addColumn<int>("retries");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("attempts");

        QTest::newRow("fails once, then finishes")
            << QStringLiteral("standin_fault=once\nstandin_run_ms=10") << 1
            << QStringLiteral("Finished") << 2;
        QTest::newRow("fails every time")
            << QStringLiteral("standin_fault=hang") << 2 << QStringLiteral("Failed") << 3;
    }
    void failedJobIsRetried()
    {
        QFETCH(QString, cvars);
        QFETCH(int, retries);
        QFETCH(int, attempts);
        RunFixture run;
        storeWatch(watchOf(2, 30, 60, retries));
        const int recordsBefore = historyRecordCount();
        run.addJob({0, 0, 1, cvars, 1, 1});
        run.begin();
        QVERIFY(run.tickUntil([&] {
            run.host.advanceClock(1000);
            return run.title() == QLatin1String("Benchmark: Finished");
        }));
        QTEST(run.status(0), "status");
        const QStringList lines = run.reason(0).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), attempts);
        QVERIFY2(lines.first().startsWith(QStringLiteral("Attempt 1: Failed: ")),
                 qPrintable(lines.first()));
        QVERIFY2(lines.last().startsWith(QStringLiteral("Attempt %1: ").arg(attempts)),
                 qPrintable(lines.last()));
        QCOMPARE(historyRecordCount() - recordsBefore, attempts);
        QCOMPARE(run.gameProcess(), 0u);
    }

    // Only the launch's own processes are signalled: a program named like Wine's debugger
    // that somebody else started during the job is no crash reporter of the game and lives
    // on; a launch that started two copies of the game has each copy ended, not the first
    // one's stale id again and again.
    void onlyTheLaunchsOwnProcessesAreEnded()
    {
        RunFixture run;
        storeWatch(watchOf(120, 30, 2));
        RunOptions options =
            readRunOptions(QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark")));
        const QString wrapper = run.dir.filePath(QStringLiteral("two-copies.sh"));
        QFile script(wrapper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n\"$@\" &\nexec \"$@\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        options.launchThrough = wrapper;
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            writeRunOptions(store, options);
        }
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=linger\nstandin_run_ms=20"), 1, 1});
        run.begin();
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));

        QProcess debugger;
        debugger.start(QStringLiteral("/bin/bash"),
                       {QStringLiteral("-c"), QStringLiteral("exec -a winedbg sleep 300")});
        QVERIFY(debugger.waitForStarted(5000));
        const auto killDebugger = qScopeGuard([&] {
            debugger.kill();
            debugger.waitForFinished(5000);
        });

        QVERIFY(run.tickUntil([&] {
            run.host.advanceClock(1000);
            return run.title() == QLatin1String("Benchmark: Idle");
        }));
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(run.reason(0), Watchdog::lingerNote(2));
        QTRY_COMPARE(run.gameProcess(), 0u);
        QCOMPARE(debugger.state(), QProcess::Running);
    }
};

QUILLMARK_GUI_TEST_MAIN(TestRunWatch)
#include "test_runwatch.moc"
