// Frame-time statistics of timedemo runs, the per-frame CSV, and a job's figures as its row's
// tooltip gives them, with the runs cut from its result lines' times and play times.
#include "results/framestats.h"
#include "results/framestatsrow.h"
#include "testenvironment.h"

namespace {

constexpr qint64 Start = 5'000'000'000; // 5 s, as CLOCK_MONOTONIC might read

// Present timestamps from frame times: the first frame at from, then one per frame time.
QList<qint64> presents(const QList<double> &frameTimesMs, qint64 from = Start)
{
    QList<qint64> timestamps{from};
    for (double ms : frameTimesMs)
        timestamps.append(timestamps.last() + qRound64(ms * 1e6));
    return timestamps;
}

QList<double> repeated(int count, double ms)
{
    return QList<double>(count, ms);
}

// Every tenth frame time stutters.
QList<double> stutter(int count, double ms, double stutterMs)
{
    QList<double> times;
    for (int i = 1; i <= count; ++i)
        times.append(i % 10 == 0 ? stutterMs : ms);
    return times;
}

constexpr double Absent = -1;

double orAbsent(const std::optional<double> &value)
{
    return value ? *value : Absent;
}

} // namespace

class TestFrameStats : public QObject
{
    Q_OBJECT

private slots:
    void statisticsOfOneRun_data()
    {
        QTest::addColumn<QList<double>>("frameTimes");
        QTest::addColumn<double>("averageFps");
        QTest::addColumn<double>("low1");
        QTest::addColumn<double>("low01");
        QTest::addColumn<double>("deviationMs");
        QTest::addColumn<int>("slowFrames");

        QTest::newRow("steady") << repeated(1000, 10) << 100.0 << 100.0 << 100.0 << 0.0 << 0;
        QTest::newRow("one spike")
            << (repeated(199, 10) << 40.0) << 98.522167 << 100.0 << Absent << 2.116010 << 1;
        // The 0.1 % low leaves the single slowest frame out, but not a second one.
        QTest::newRow("two spikes in a thousand")
            << (repeated(499, 10) << 50.0 << repeated(499, 10) << 50.0) << 99.206349 << 100.0
            << 20.0 << 1.787065 << 2;
        QTest::newRow("periodic stutter")
            << stutter(1000, 10, 30) << 83.333333 << 33.333333 << 33.333333 << 6.0 << 100;
        // Exactly 100 frame times: the 99th percentile is the second slowest.
        QTest::newRow("1 % low at its smallest, slowest left out")
            << (repeated(99, 10) << 20.0) << 99.009901 << 100.0 << Absent << 0.994987 << 0;
        QTest::newRow("1 % low at its smallest, second slowest counts")
            << (repeated(98, 10) << 20.0 << 20.0) << 98.039216 << 50.0 << Absent << 1.4 << 0;
        QTest::newRow("too few for a 0.1 % low")
            << repeated(999, 16) << 62.5 << 62.5 << Absent << 0.0 << 0;
        QTest::newRow("too few for a 1 % low")
            << repeated(99, 16) << 62.5 << Absent << Absent << 0.0 << 0;
        QTest::newRow("a single frame") << QList<double>{} << 0.0 << Absent << Absent << 0.0 << 0;
    }
    void statisticsOfOneRun()
    {
        QFETCH(QList<double>, frameTimes);
        QFETCH(double, averageFps);
        QFETCH(double, low1);
        QFETCH(double, low01);
        QFETCH(double, deviationMs);
        QFETCH(int, slowFrames);
        const QList<qint64> timestamps = presents(frameTimes);
        const FrameStats stats = runFrameStats(timestamps, {Start, timestamps.last()});
        QCOMPARE(stats.frames, frameTimes.size() + 1);
        QCOMPARE(stats.frameTimes, frameTimes.size());
        QVERIFY2(qAbs(stats.averageFps - averageFps) < 1e-5,
                 qPrintable(QString::number(stats.averageFps, 'f', 6)));
        QVERIFY2(qAbs(orAbsent(stats.low1) - low1) < 1e-5,
                 qPrintable(QString::number(orAbsent(stats.low1), 'f', 6)));
        QVERIFY2(qAbs(orAbsent(stats.low01) - low01) < 1e-5,
                 qPrintable(QString::number(orAbsent(stats.low01), 'f', 6)));
        QVERIFY2(qAbs(stats.deviationMs - deviationMs) < 1e-5,
                 qPrintable(QString::number(stats.deviationMs, 'f', 6)));
        QCOMPARE(stats.slowFrames, slowFrames);
    }

    // Loading screens before, between and after the runs present slowly; none of it counts,
    // and the gap between two runs is not a frame time of either.
    void framesOutsideEveryRunAreIgnored()
    {
        QList<qint64> timestamps = presents(repeated(20, 100)); // loading
        const qint64 run1Start = timestamps.last() + 50'000'000;
        timestamps += presents(repeated(299, 10), run1Start); // run 1: 300 frames
        const qint64 run1End = timestamps.last();
        timestamps += presents(repeated(10, 100), run1End + 100'000'000); // between the runs
        const qint64 run2Start = timestamps.last() + 100'000'000;
        timestamps += presents(stutter(500, 20, 60), run2Start); // run 2: 501 frames
        const qint64 run2End = timestamps.last();
        timestamps += presents(repeated(30, 100), run2End + 1'000'000); // the menu after

        const JobFrameStats stats =
            jobFrameStats(timestamps, {{run1Start, run1End}, {run2Start, run2End}});
        QCOMPARE(stats.runs.size(), 2);
        QCOMPARE(stats.runs[0].frames, 300);
        QCOMPARE(stats.runs[0].averageFps, 100.0);
        QCOMPARE(stats.runs[0].slowFrames, 0);
        QCOMPARE(stats.runs[1].frames, 501);
        QVERIFY(qAbs(stats.runs[1].averageFps - 1000.0 / 24) < 1e-9);
        QCOMPARE(stats.runs[1].slowFrames, 50);
        QCOMPARE(stats.job.frames, 801);
        QCOMPARE(stats.job.frameTimes, 299 + 500);
        // 299 * 10 ms + 450 * 20 ms + 50 * 60 ms
        QVERIFY(qAbs(stats.job.averageFps - 1000.0 * 799 / 14990) < 1e-9);
        QCOMPARE(stats.job.slowFrames, 50);
        // 50 of 799 frame times take 60 ms: the 99th percentile is one of them.
        QVERIFY(qAbs(*stats.job.low1 - 1000.0 / 60) < 1e-9);
        QVERIFY(!stats.job.low01);

        // A span that holds no present, and one that ends before it starts.
        const JobFrameStats empty =
            jobFrameStats(timestamps, {{run1End + 1, run1End + 2}, {10, 5}});
        QCOMPARE(empty.job.frames, 0);
        QCOMPARE(empty.job.averageFps, 0.0);
    }

    void differenceFromTheGamesFigure_data()
    {
        QTest::addColumn<double>("fromFrames");
        QTest::addColumn<double>("fromGame");
        QTest::addColumn<bool>("differs");
        QTest::newRow("same") << 48.5 << 48.5 << false;
        QTest::newRow("2 % lower") << 98.0 << 100.0 << false;
        QTest::newRow("2 % higher") << 102.0 << 100.0 << false;
        QTest::newRow("just over 2 % lower") << 97.9 << 100.0 << true;
        QTest::newRow("just over 2 % higher") << 102.1 << 100.0 << true;
        QTest::newRow("no figure from the game") << 60.0 << 0.0 << true;
    }
    void differenceFromTheGamesFigure()
    {
        QFETCH(double, fromFrames);
        QFETCH(double, fromGame);
        QFETCH(bool, differs);
        QCOMPARE(differsFromGame(fromFrames, fromGame), differs);
    }

    void csvListsEveryFrameTimeOfEveryRun()
    {
        QList<qint64> timestamps = presents({16.6666, 20});
        const qint64 secondStart = timestamps.last() + 1'000'000'000;
        timestamps += presents({33.3333333}, secondStart);
        QCOMPARE(frameTimesCsv(timestamps, {{Start, secondStart - 1},
                                            {secondStart, secondStart + 1'000'000'000}}),
                 QStringLiteral("run,frame,time_ms\r\n"
                                "1,1,16.6666\r\n"
                                "1,2,20.0000\r\n"
                                "2,1,33.3333\r\n"));
    }

    // One run of 200 frames 10 ms apart that ended when its result line appeared; its play
    // time as the game wrote it.
    void tooltipOfAJob_data()
    {
        QTest::addColumn<QList<qint64>>("timestamps");
        QTest::addColumn<QString>("playTime");
        QTest::addColumn<double>("gameFps");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        const QList<qint64> steady = presents(repeated(199, 10));
        const QString twoSeconds = QStringLiteral("2.00s");
        QTest::newRow("matching the game")
            << steady << twoSeconds << 100.0
            << QStringList{"Run 1: 100.00 FPS from 200 frames (game: 100.00)", "1 % low 100.00",
                           "SD 0.00 ms", "0 slow", "0.1 % low from 1000"}
            << QStringList{"Warning", "0.1 % low 1"};
        QTest::newRow("boundaries off")
            << steady << twoSeconds << 97.5
            << QStringList{"(game: 97.50)",
                           "Warning: run 1's frames give 100.00 FPS, the game 97.50"}
            << QStringList{};
        // A play time shorter than the frames: the run's first frames lie before its span.
        QTest::newRow("short play time") << steady << QStringLiteral("1.00s") << 100.0
                                         << QStringList{"from 100 frames", "SD 0.00 ms"}
                                         << QStringList{"1 % low 100", "Warning"};
        QTest::newRow("nothing presented") << QList<qint64>{} << twoSeconds << 100.0
                                           << QStringList{noFramesNote()} << QStringList{"Run 1"};
    }
    void tooltipOfAJob()
    {
        QFETCH(QList<qint64>, timestamps);
        QFETCH(QString, playTime);
        QFETCH(double, gameFps);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // The line appeared 5 ms after the last present.
        const qint64 lineTime = presents(repeated(199, 10)).last() + 5'000'000;
        const RowFrameTimes frameTimes = jobFrameTimes(timestamps, {lineTime}, {playTime});
        const QString tooltip = frameTimesTooltip(frameTimes, {gameFps});
        for (const QString &text : expected)
            QVERIFY2(tooltip.contains(text), qPrintable(tooltip));
        for (const QString &text : absent)
            QVERIFY2(!tooltip.contains(text), qPrintable(tooltip));
    }
};

QUILLMARK_TEST_MAIN(TestFrameStats)
#include "test_framestats.moc"
