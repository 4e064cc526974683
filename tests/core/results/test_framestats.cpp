// Frame-time statistics of timedemo runs, the per-frame CSV, and a job's figures as its row's
// tooltip gives them, with the runs cut from its result lines' times and play times.
#include "results/framestats.h"
#include "results/framestatsrow.h"
#include "results/meanruns.h"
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

double orAbsent(const LowFigure &value)
{
    return value ? *value : Absent;
}

// A run whose hitches are spread through it: frame times around 16 ms (15.5 to 16.5 ms in a
// fixed pattern), 24 ms every 97th frame time and a 45 ms hitch every 500th; 5000 in all.
QList<double> withHitches()
{
    QList<double> times;
    for (int i = 0; i < 5000; ++i) {
        double ms = 15.5 + double((i * 7) % 11) / 10.0;
        if (i % 97 == 0)
            ms = 24;
        if (i % 500 == 250)
            ms = 45;
        times.append(ms);
    }
    return times;
}

// 'L' a low-confidence figure, 'C' a confident one, '-' an absent one.
QString confidence(const LowFigure &low)
{
    return !low                ? QStringLiteral("-")
           : low.lowConfidence ? QStringLiteral("L")
                               : QStringLiteral("C");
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
        // h = 0.99 * 199 = 197.01 lies between two frame times of 10 ms: the spike at rank 199
        // is beyond it.
        QTest::newRow("one spike")
            << (repeated(199, 10) << 40.0) << 98.522167 << 100.0 << Absent << 2.116010 << 1;
        // h = 0.999 * 999 = 998.001 lies between the two spikes.
        QTest::newRow("two spikes in a thousand")
            << (repeated(499, 10) << 50.0 << repeated(499, 10) << 50.0) << 99.206349 << 100.0
            << 20.0 << 1.787065 << 2;
        QTest::newRow("periodic stutter")
            << stutter(1000, 10, 30) << 83.333333 << 33.333333 << 33.333333 << 6.0 << 100;
        // Exactly 100 frame times: h = 98.01, 1 % of the way from 10 ms to the slowest.
        QTest::newRow("1 % low at its smallest")
            << (repeated(99, 10) << 20.0) << 99.009901 << 99.009901 << Absent << 0.994987 << 0;
        QTest::newRow("1 % low at its smallest, two slow")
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

    // The lows and their averages on crafted series, around the limits of frame times each
    // needs (fewer than 100 / 1000: absent) and of their confidence (under 1000 / 10000: a
    // tail of fewer than ten frame times). The expected values are worked by hand from the
    // definitions (x sorted, h = (N - 1) p, x[h] interpolated; the average over x[ceil h] to
    // the slowest).
    void lowsOfCraftedSeries_data()
    {
        QTest::addColumn<QList<double>>("frameTimes");
        QTest::addColumn<double>("low1");
        QTest::addColumn<double>("low1Average");
        QTest::addColumn<double>("low01");
        QTest::addColumn<double>("low01Average");
        QTest::addColumn<QString>("confidence"); // of the four, in that order

        // 0.1 %: h = 998.001 lies 0.001 of the way from 8 ms to 200 ms, 8.192 ms; only the
        // 200 ms frame is beyond it, and its average sees it. 1 %: the ten slowest, 9 x 8 ms
        // and the 200 ms, average 27.2 ms.
        QTest::newRow("999 x 8 ms + 1 x 200 ms")
            << (repeated(999, 8) << 200.0) << 125.0 << 1000.0 / 27.2 << 1000.0 / 8.192 << 5.0
            << QStringLiteral("CCLL");
        // h = 989.01: 0.01 of the way from the last 10 ms to the first 30 ms (10.2 ms); the
        // ten 30 ms frames are beyond it.
        QTest::newRow("990 x 10 ms + 10 x 30 ms")
            << (repeated(990, 10) << repeated(10, 30)) << 1000.0 / 10.2 << 1000.0 / 30
            << 1000.0 / 30 << 1000.0 / 30 << QStringLiteral("CCLL");
        // 5000 frame times: 10 hitches of 45 ms, 52 of 24 ms (the 97th, from the first). The
        // 99th percentile (h = 4949.01) falls among the 24 ms ones, the 99.9th (h = 4994.001)
        // among the hitches; the 1 % tail is the 50 slowest, 10 x 45 ms and 40 x 24 ms, the
        // 0.1 % tail five hitches.
        QTest::newRow("with hitches")
            << withHitches() << 1000.0 / 24 << 1000.0 * 50 / (10 * 45 + 40 * 24) << 1000.0 / 45
            << 1000.0 / 45 << QStringLiteral("CCLL");
        // 98 x 10 ms + 1 x 20 ms: too few for either.
        QTest::newRow("n = 99") << (repeated(98, 10) << 20.0) << Absent << Absent << Absent
                                << Absent << QStringLiteral("----");
        // h = 98.01: 10.1 ms; the 20 ms frame alone is beyond it.
        QTest::newRow("n = 100") << (repeated(99, 10) << 20.0) << 1000.0 / 10.1 << 50.0 << Absent
                                 << Absent << QStringLiteral("LL--");
        // h = 988.02: between two 10 ms frames; beyond it the ten slowest, 9 x 10 ms and
        // the 50 ms.
        QTest::newRow("n = 999") << (repeated(998, 10) << 50.0) << 100.0 << 1000.0 / 14 << Absent
                                 << Absent << QStringLiteral("LL--");
        // h = 989.01 for the 1 % (10 ms, the average over the ten slowest: 9 x 10 + 50), and
        // h = 998.001 for the 0.1 %, 0.001 of the way to 50 ms.
        QTest::newRow("n = 1000") << (repeated(999, 10) << 50.0) << 100.0 << 1000.0 / 14
                                  << 1000.0 / 10.04 << 20.0 << QStringLiteral("CCLL");
    }
    void lowsOfCraftedSeries()
    {
        QFETCH(QList<double>, frameTimes);
        QFETCH(double, low1);
        QFETCH(double, low1Average);
        QFETCH(double, low01);
        QFETCH(double, low01Average);
        QFETCH(QString, confidence);
        const QList<qint64> timestamps = presents(frameTimes);
        const FrameStats stats = runFrameStats(timestamps, {Start, timestamps.last()});
        QCOMPARE(stats.frameTimes, frameTimes.size());
        const QList<std::pair<const LowFigure *, double>> figures = {
            {&stats.low1, low1},
            {&stats.low1Average, low1Average},
            {&stats.low01, low01},
            {&stats.low01Average, low01Average}};
        QString confidences;
        for (const auto &[figure, expected] : figures) {
            // Nanosecond timestamps round the frame times: 1e-4 FPS is well below that.
            QVERIFY2(qAbs(orAbsent(*figure) - expected) < 1e-4,
                     qPrintable(QStringLiteral("%1, not %2")
                                    .arg(orAbsent(*figure), 0, 'f', 6)
                                    .arg(expected, 0, 'f', 6)));
            confidences += ::confidence(*figure);
        }
        QCOMPARE(confidences, confidence);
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
            << QStringList{"Run 1: 100.00 FPS from 200 frames (game: 100.00)",
                           "1 % low 100.00 (low confidence), 1 % low average 100.00 (low "
                           "confidence)",
                           "no 0.1 % lows (199 frame times, 1000 needed)",
                           "SD 0.00 ms",
                           "0 slow",
                           "(low confidence: fewer than ten frame times"}
            << QStringList{"Warning", "0.1 % low 1", "All runs"};
        QTest::newRow("boundaries off")
            << steady << twoSeconds << 97.5
            << QStringList{"(game: 97.50)",
                           "Warning: run 1's frames give 100.00 FPS, the game 97.50"}
            << QStringList{};
        // A play time shorter than the frames: the run's first frames lie before its span.
        QTest::newRow("short play time") << steady << QStringLiteral("1.00s") << 100.0
                                         << QStringList{"from 100 frames", "SD 0.00 ms",
                                                        "no 1 % lows (99 frame times, 100 needed)"}
                                         << QStringList{"1 % low 100", "Warning", "low confidence"};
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
        const RecordedFrameTimes frameTimes =
            jobFrameTimes(timestamps, {lineTime}, runResultsOf({}, {playTime}).playSeconds());
        const QString tooltip = frameTimesTooltip(frameTimes, {gameFps});
        for (const QString &text : expected)
            QVERIFY2(tooltip.contains(text), qPrintable(tooltip));
        for (const QString &text : absent)
            QVERIFY2(!tooltip.contains(text), qPrintable(tooltip));
    }

    // The job's figures over its counted runs: every run, or those after a warm-up left out;
    // each run keeps its own line.
    void countedRunsOfAJob_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("warmUpLeftOut");
        QTest::addColumn<QString>("jobLine");
        QTest::addColumn<int>("jobFrames");
        QTest::newRow("every run") << 3 << false << "All runs: 75.00 FPS" << 3 * 101;
        QTest::newRow("warm-up left out")
            << 3 << true << "Runs 2 to 3 (run 1 left out as warm-up): 100.00 FPS" << 2 * 101;
        QTest::newRow("two runs, warm-up left out")
            << 2 << true << "Run 2 (run 1 left out as warm-up): 100.00 FPS" << 101;
    }
    void countedRunsOfAJob()
    {
        QFETCH(int, runs);
        QFETCH(bool, warmUpLeftOut);
        QFETCH(QString, jobLine);
        QFETCH(int, jobFrames);
        // A slow first run of 100 frame times of 20 ms, then runs of 100 of 10 ms, 1 s apart.
        QList<qint64> timestamps;
        QList<FrameSpan> spans;
        for (int run = 0; run < runs; ++run) {
            const qint64 from = Start + run * 10'000'000'000LL;
            const QList<qint64> frames = presents(repeated(100, run == 0 ? 20 : 10), from);
            timestamps += frames;
            spans.append({from, frames.last()});
        }
        const JobFrameStats stats =
            jobFrameStats(timestamps, spans, firstCountedRun(runs, warmUpLeftOut));
        QCOMPARE(stats.job.frames, jobFrames);
        QCOMPARE(stats.runs.size(), runs);
        RecordedFrameTimes frameTimes;
        frameTimes.timestamps = timestamps;
        frameTimes.spans = spans;
        const QString tooltip = frameTimesTooltip(frameTimes, {}, warmUpLeftOut);
        QVERIFY2(tooltip.contains(QStringLiteral("\n") + jobLine), qPrintable(tooltip));
        QVERIFY2(tooltip.contains(QStringLiteral("Run 1: 50.00 FPS from 101 frames")),
                 qPrintable(tooltip));
    }
};

QUILLMARK_TEST_MAIN(TestFrameStats)
#include "test_framestats.moc"
