// Judging a job's runs: the spread that makes them steady, the verdict on a finished job from
// its frame rates and the other programs' load per run, and that load from two readings of
// the process table.
#include "results/resultverdict.h"
#include "results/runload.h"
#include "results/steadiness.h"
#include "testenvironment.h"

#include <QTest>

using Table = std::vector<proc::ProcessCpu>;
// Registers the vector with Qt's meta-type system, without which addColumn and QFETCH could not
// carry a Table. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Table)

namespace {

// The leading true marks the load as measured. Without a named program the heaviest share stays at
// zero.
RunLoad load(double cores, const char *heaviest = "", double heaviestCores = 0)
{
    return {true, cores, QString::fromLatin1(heaviest), heaviestCores};
}

} // namespace

// Several test functions bear the name of the function they test. Inside the class the plain name
// finds the member, so the calls need the leading "::".
class TestSteadiness : public QObject
{
    Q_OBJECT

private slots:
    void steadyNow_data()
    {
        QTest::addColumn<int>("jobRuns");
        QTest::addColumn<bool>("warmUp");
        QTest::addColumn<QList<double>>("fps");
        QTest::addColumn<bool>("steady");
        QTest::addColumn<QString>("note");

        // The spread is the sample standard deviation in percent of the mean: 100 and 100.5
        // deviate by 0.354 around 100.25, which is 0.35 % and shown as 0.4 %. The note already
        // says steady, but steadyNow() stays false until the job's three runs are done.
        QTest::newRow("fewer than the job's runs") << 3 << false << QList<double>{100, 100.5}
                                                   << false << "steady after 2 runs (spread 0.4 %)";
        QTest::newRow("at the job's runs") << 2 << false << QList<double>{100, 100.5} << true
                                           << "steady after 2 runs (spread 0.4 %)";
        // 2.98 % and 3.04 %: both shown as 3.0 %.
        QTest::newRow("just under the threshold") << 2 << false << QList<double>{100, 104.3} << true
                                                  << "steady after 2 runs (spread 3.0 %)";
        QTest::newRow("just over the threshold") << 2 << false << QList<double>{100, 104.4} << false
                                                 << "not steady after 2 runs (spread 3.0 %)";
        QTest::newRow("over the threshold") << 2 << false << QList<double>{100, 106} << false
                                            << "not steady after 2 runs (spread 4.1 %)";
        QTest::newRow("one run has no spread")
            << 1 << false << QList<double>{100} << false << "not steady after 1 run (no spread)";
        // The note counts every run played, the spread only those after the warm-up. One counted
        // run is left, so there is no spread, although two runs are named.
        QTest::newRow("warm-up leaves one counted run")
            << 2 << true << QList<double>{50, 100} << false
            << "not steady after 2 runs (no spread)";
        // With the 50 counted the spread would be far over the limit; 100 and 100.5 alone give 0.4
        // %.
        QTest::newRow("warm-up left out") << 2 << true << QList<double>{50, 100, 100.5} << true
                                          << "steady after 3 runs (spread 0.4 %)";
        // At the last run the game ends by itself.
        QTest::newRow("at the maximum") << 2 << false << QList<double>(10, 100.0) << false
                                        << "steady after 10 runs (spread 0.0 %)";
    }
    void steadyNow()
    {
        QFETCH(int, jobRuns);
        QFETCH(bool, warmUp);
        QFETCH(QList<double>, fps);
        QFETCH(bool, steady);
        QFETCH(QString, note);
        // The rule is switched on, with a limit of 3 % and at most 10 runs. That maximum is why
        // the row with ten equal runs is noted as steady while steadyNow() is false: there is no
        // run left to save.
        const SteadyRule rule{true, 3.0, 10};
        QCOMPARE(::steadyNow(rule, jobRuns, fps, warmUp), steady);
        QCOMPARE(steadyNote(rule, fps, warmUp), note);
        QVERIFY(!::steadyNow(SteadyRule(), jobRuns, fps, warmUp)); // off: never ended early
    }

    void gameRunCount()
    {
        // With the rule off the game plays the job's own count. With it on, the game is set up for
        // the maximum, so that it can be ended early once the runs are steady.
        QCOMPARE(::gameRunCount(SteadyRule(), 3), 3);
        QCOMPARE(::gameRunCount({true, 3.0, 10}, 3), 10);
        QCOMPARE(::gameRunCount({true, 3.0, 10}, 12), 12); // the job's own count is the least
        // A maximum of 1000 is cut down to MaxSteadyRuns.
        QCOMPARE(::gameRunCount({true, 3.0, 1000}, 2), MaxSteadyRuns);
    }

    void verdict_data()
    {
        QTest::addColumn<QList<double>>("fps");
        QTest::addColumn<bool>("warmUp");
        QTest::addColumn<QList<RunLoad>>("loads");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cell");

        // Mean 100.5 and deviation 0.5, a spread of 0.5 %: steady by itself, so any other verdict
        // in the rows using it comes from the load.
        const QList<double> close = {100, 101, 100.5};
        QTest::newRow("steady") << close << false << QList<RunLoad>{load(0), load(0.05), load(0)}
                                << "steady: spread 0.5 % over 3 runs, within 3.0 %"
                                << "steady (0.5 %)";
        QTest::newRow("noisy") << QList<double>{90, 110} << false << QList<RunLoad>()
                               << "noisy: spread 14.1 % over 2 runs, more than 3.0 %"
                               << "noisy (14.1 %)";
        // The spread alone would pass, but the load decides first. The run with the highest load
        // is named, counted from 1. There are two loads for three runs, so the list may be shorter
        // than the frame rates.
        QTest::newRow("disturbed, the busiest run named")
            << close << false << QList<RunLoad>{load(0.2, "make", 0.15), load(0.6, "firefox", 0.5)}
            << "disturbed: other programs used 0.60 of a core during run 2, most of it firefox "
               "(0.50)"
            << "disturbed";
        // Run 1 is left out of both the load and the spread: 101 and 100.5 give 0.35 %, shown as
        // 0.4 % over 2 runs.
        QTest::newRow("a disturbed warm-up run does not count")
            << close << true << QList<RunLoad>{load(0.9, "updatedb", 0.9), load(0), load(0)}
            << "steady: spread 0.4 % over 2 runs, within 3.0 %"
            << "steady (0.4 %)";
        // The limit has to be exceeded: exactly 0.1 of a core still leaves the verdict to the
        // spread.
        QTest::newRow("a tenth of a core is not yet disturbing")
            << close << false << QList<RunLoad>{load(0.1)}
            << "steady: spread 0.5 % over 3 runs, within 3.0 %"
            << "steady (0.5 %)";
        QTest::newRow("one run") << QList<double>{100} << false << QList<RunLoad>()
                                 << "not checked: one run: no spread to judge"
                                 << "not checked";
        QTest::newRow("no frame rates")
            << QList<double>() << false << QList<RunLoad>() << "not checked: no frame rates"
            << "not checked";
    }
    void verdict()
    {
        QFETCH(QList<double>, fps);
        QFETCH(bool, warmUp);
        QFETCH(QList<RunLoad>, loads);
        QFETCH(QString, line);
        QFETCH(QString, cell);
        const ResultVerdict verdict = judgeResult(fps, warmUp, 3.0, loads);
        QCOMPARE(verdictLine(verdict), line);
        QCOMPARE(verdictCell(verdict), cell);
    }

    // A run whose clock fell at a limit makes the job throttled, over its spread and over
    // other programs' load; a throttled warm-up run that is left out does not.
    void throttledVerdict()
    {
        const QList<double> close{100, 100.5, 99.5};
        QList<RunSensors> sensors(3);
        // Index 1 is the run the verdict calls run 2.
        sensors[1].throttled = true;
        sensors[1].throttleReason = QStringLiteral("GPU 0 (1002:73BF, amdgpu): GPU shader clock "
                                                   "fell to 1650 MHz from 2450 MHz");
        // This load belongs to run 3 and would make the job disturbed, so the expected line shows
        // that throttling is judged before load.
        RunLoad busy{true, 0.9, QStringLiteral("updatedb"), 0.9};
        const ResultVerdict verdict =
            judgeResult(close, false, 3.0, {RunLoad(), RunLoad(), busy}, sensors);
        QCOMPARE(verdictLine(verdict),
                 QStringLiteral("throttled: run 2: GPU 0 (1002:73BF, amdgpu): GPU shader clock "
                                "fell to 1650 MHz from 2450 MHz"));
        QCOMPARE(verdictCell(verdict), QStringLiteral("throttled"));
        QCOMPARE(verdictName(ResultVerdict::Throttled), QStringLiteral("throttled"));

        // Only the first run is throttled, and the warm-up flag leaves it out. The other two,
        // 100.5 and 99.5, spread by 0.7 % and are steady.
        QList<RunSensors> warmUp(3);
        warmUp[0].throttled = true;
        QCOMPARE(judgeResult(close, true, 3.0, {}, warmUp).kind, ResultVerdict::Steady);
    }

    void loadBetween_data()
    {
        QTest::addColumn<Table>("before");
        QTest::addColumn<Table>("after");
        QTest::addColumn<double>("cores");
        QTest::addColumn<QString>("heaviest");

        // This program is 100; 101 and 102 are the launch it started.
        const Table launch = {{100, 1, 5, 0, "quillmark"},
                              {101, 100, 6, 0, "bash"},
                              {102, 101, 7, 0, "Crysis.exe"},
                              {200, 1, 8, 0, "wineserver"},
                              {201, 1, 9, 0, "services.exe"}};
        // Every process of the launch gets 1900 ms. wineserver and services.exe have parent 1 and
        // do not descend from 100, yet the expected load is 0, so they have to be recognised as
        // part of the launch in another way.
        Table busyLaunch = launch;
        for (proc::ProcessCpu &p : busyLaunch)
            p.cpuMs = 1900;
        QTest::newRow("the game's own launch is not others")
            << launch << busyLaunch << 0.0 << QString();

        Table before = launch;
        before.push_back({300, 1, 10, 1000, "make"});
        before.push_back({302, 1, 12, 5000, "firefox"});
        Table after = before;
        // The launch fills indexes 0 to 4, so 5 is make and 6 is firefox. With the 400 ms of the
        // second make process this gives 1000 ms in 2000 ms, or 0.5 of a core; firefox used
        // nothing in between.
        after[5].cpuMs = 1600;                        // make: 600 ms in 2 s
        after.push_back({301, 300, 11, 400, "make"}); // started in between: all of it counts
        QTest::newRow("others, one program's processes together")
            << before << after << 0.5 << QString("make");

        Table reused = before;
        // The id is still 302, but the third number and the name differ. All of its 200 ms count,
        // 0.1 of a core; taking off firefox's 5000 ms would give a negative load.
        reused[6] = {302, 1, 99, 200, "cc1plus"}; // firefox ended; its id went to another
        QTest::newRow("a reused process id is another process")
            << before << reused << 0.1 << QString("cc1plus");
    }
    void loadBetween()
    {
        QFETCH(Table, before);
        QFETCH(Table, after);
        QFETCH(double, cores);
        QFETCH(QString, heaviest);
        // The readings are 2000 ms apart, and 100 is the id of this program, the root of the
        // launch.
        const RunLoad load = ::loadBetween(before, after, 2000, 100);
        QVERIFY(load.measured);
        QCOMPARE(load.otherCores, cores);
        QCOMPARE(load.heaviest, heaviest);
    }

    void aLoopInTheTableEnds()
    {
        // Processes 5 and 6 name each other as parent. Following the parents never reaches 100 or
        // an end, so the search has to stop by itself and answer no.
        const Table table = {{5, 6, 1, 0, "a"}, {6, 5, 1, 0, "b"}};
        QVERIFY(!isLaunchProcess(table.front(), table, 100));
        // Empty tables give a load marked as not measured, which is different from a measured load
        // of zero.
        QVERIFY(!::loadBetween({}, {}, 1000, 100).measured);
    }
};

QUILLMARK_TEST_MAIN(TestSteadiness)
#include "test_steadiness.moc"
