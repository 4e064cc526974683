// The watch against the stand-in game's faults: real processes, sampled as the run engine
// samples them, with the watch durations shortened. Minutes pass faster through the clock
// the watch is fed; CPU time is real, so the no-CPU watch always runs on real time.
#include "os/processprobe.h"
#include "run/resultlog.h"
#include "run/watchdog.h"
#include "testenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A game folder with the stand-in as Bin32/crysis.exe and a level "x" with its timedemo.
bool layOutGame(const QString &root, const QByteArray &consoleLines)
{
    const QDir dir(root);
    if (!dir.mkpath("Bin32") || !dir.mkpath("Game/Config") || !dir.mkpath("Game/Levels/x"))
        return false;
    const QString game = dir.filePath("Bin32/crysis.exe");
    QFile::remove(game);
    if (!QFile::copy(testenv::toolsDir() + "/quillmark-standin", game))
        return false;
    QFile config(dir.filePath("Game/Config/quillmark.cfg"));
    QFile demo(dir.filePath("Game/Levels/x/quillmark.tmd"));
    QFile::remove(dir.filePath("Game/Levels/x/quillmark.log"));
    return config.open(QIODevice::WriteOnly) &&
           config.write("map x\r\n" + consoleLines + "\r\n") > 0 &&
           demo.open(QIODevice::WriteOnly) && demo.write("demo") > 0;
}

int resultLines(const QString &root)
{
    QFile log(root + "/Game/Levels/x/quillmark.log");
    return log.open(QIODevice::ReadOnly) ? parseResultLog(log.readAll()).count() : 0;
}

} // namespace

class StandInWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void faults_data()
    {
        QTest::addColumn<QByteArray>("consoleLines");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("noCpuSeconds");
        QTest::addColumn<int>("noResultMinutes");
        QTest::addColumn<int>("lingerSeconds");
        QTest::addColumn<int>("clockSpeed"); // watch clock milliseconds per real one
        QTest::addColumn<int>("action");     // -1: the game ends by itself
        QTest::addColumn<QString>("text");

        const int failed = WatchVerdict::EndAsFailed;
        QTest::newRow("hang") << QByteArray("demo_num_runs=2\r\nstandin_fault=hang") << 2 << 1 << 30
                              << 1 << 1 << failed
                              << "The game stopped responding (no CPU time for 1 s)";
        // Spinning keeps the no-CPU watch quiet; the minute without a result passes in
        // about a second.
        QTest::newRow("spin") << QByteArray("demo_num_runs=2\r\nstandin_fault=spin") << 2 << 0 << 1
                              << 1 << 60 << failed << "No result for 1 minute";
        QTest::newRow("linger")
            << QByteArray("demo_num_runs=2\r\nstandin_run_ms=100\r\nstandin_fault=linger") << 2 << 1
            << 30 << 1 << 1 << int(WatchVerdict::EndAsFinished)
            << "Ended by Quillmark 1 s after its last run";
        // Four runs of 42 s on the watch clock, then it quits within a second.
        QTest::newRow("healthy, longer than every watch time")
            << QByteArray("demo_num_runs=4\r\nstandin_run_ms=700") << 4 << 0 << 1 << 60 << 60 << -1
            << QString();
    }

    void faults()
    {
        QFETCH(QByteArray, consoleLines);
        QFETCH(int, runs);
        QFETCH(int, noCpuSeconds);
        QFETCH(int, noResultMinutes);
        QFETCH(int, lingerSeconds);
        QFETCH(int, clockSpeed);
        QFETCH(int, action);
        QFETCH(QString, text);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(layOutGame(dir.path(), consoleLines));
        WatchSettings settings;
        settings.noCpuSeconds = noCpuSeconds;
        settings.noResultMinutes = noResultMinutes;
        settings.lingerSeconds = lingerSeconds;

        QProcess game;
        game.setWorkingDirectory(dir.filePath("Bin32"));
        game.start(dir.filePath("Bin32/crysis.exe"), {"+exec", "quillmark"});
        QVERIFY(game.waitForStarted());
        const auto pid = proc::ProcessId(game.processId());
        QElapsedTimer clock;
        clock.start();
        Watchdog watchdog(settings, runs, 0);
        WatchVerdict verdict;
        while (verdict.action == WatchVerdict::KeepWatching && clock.elapsed() < 8000 &&
               game.state() == QProcess::Running) {
            WatchSample sample;
            sample.nowMs = clock.elapsed() * clockSpeed;
            sample.gamePid = pid;
            if (const auto cpu = proc::processCpuTimeMs(pid))
                sample.cpuTimeMs = qint64(*cpu);
            sample.resultLines = resultLines(dir.path());
            verdict = watchdog.observe(sample);
            game.waitForFinished(100);
        }
        const bool endedByItself = game.state() != QProcess::Running;
        game.kill();
        game.waitForFinished(5000);

        if (action < 0) {
            QVERIFY2(endedByItself, qPrintable(verdict.text));
            QCOMPARE(resultLines(dir.path()), runs);
            return;
        }
        QCOMPARE(int(verdict.action), action);
        QCOMPARE(verdict.text, text);
        if (action == WatchVerdict::EndAsFinished)
            QCOMPARE(resultLines(dir.path()), runs);
        else
            QCOMPARE(resultLines(dir.path()), 0);
    }
};

QUILLMARK_TEST_MAIN(StandInWatchTest)
#include "test_standinwatch.moc"
