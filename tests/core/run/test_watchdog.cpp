// The run watch on crafted timelines: one sample a second of a game whose CPU time,
// result lines, process id and crash reporter change as each case says.
#include "run/watchdog.h"
#include "testenvironment.h"

#include <QTest>
#include <functional>

namespace {

// What the game does at one second of the timeline.
struct Game
{
    // Any id but 0 will do; 0 stands for no game process found.
    quint32 pid = 4242;
    qint64 cpuMsPerSecond = 400; // a healthy game keeps a core busy for a good part
    // When false, the sample is sent without a CPU time, which is not the same as a CPU time of 0.
    bool cpuKnown = true;
    int lines = 0;
    bool crashReporter = false;
};

struct Case
{
    // Left as {}, this gives the default durations of 120 s without CPU time, 30 min without a
    // result and 60 s of lingering, on which many expected seconds below rest.
    WatchSettings settings;
    int runs = 3;
    int seconds = 0;                         // the timeline runs from 0 to this second
    std::function<void(int, Game &)> script; // changes the game before the sample at a second
};

// Being far from 0, it shows that times are counted from the launch: 7000 s is more than 30 min,
// so a watch counting from 0 would report a missing result at the first sample.
constexpr qint64 LaunchMs = 7'000'000; // anywhere on a monotonic clock

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which must be
// done at global scope.
Q_DECLARE_METATYPE(Case)

class WatchdogTest : public QObject
{
    Q_OBJECT

private slots:
    // The length of each timeline matters as much as its script. Cases about one watch stop before
    // another could end the game, or feed it enough CPU time and lines to keep the others quiet.
    void timelines_data()
    {
        QTest::addColumn<Case>("scenario");
        QTest::addColumn<int>("endsAtSecond"); // -1: never ended
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("text");

        const auto failed = int(WatchVerdict::EndAsFailed);
        const auto finished = int(WatchVerdict::EndAsFinished);
        const auto keep = int(WatchVerdict::KeepWatching);
        const QString crash = "The game crashed (crash dialog closed by Quillmark)";
        const QString noCpu = "The game stopped responding (no CPU time for 120 s)";
        const QString noResult = "No result for 30 minutes";
        // Applies one change to the default settings. It serves to set other durations as well as
        // to switch a watch off with 0 or false.
        auto off = [](auto change) {
            WatchSettings s;
            change(s);
            return s;
        };
        const auto hung = [](int, Game &g) { g.cpuMsPerSecond = 0; };

        QTest::newRow("crash reporter seen")
            << Case{{}, 3, 600, [](int s, Game &g) { g.crashReporter = s >= 42; }} << 42 << failed
            << crash;
        QTest::newRow("crash reporter, watch off")
            << Case{off([](WatchSettings &s) { s.crashDialogWatch = false; }), 3, 600,
                    [](int s, Game &g) { g.crashReporter = s >= 42; }}
            << -1 << keep << QString();
        // Both runs are done at second 100, so lingering alone would end the game as finished at
        // 160. The crash at 130 comes first and makes it a failure.
        QTest::newRow("crash reporter after the last run still fails")
            << Case{{},
                    2,
                    300,
                    [](int s, Game &g) {
                        g.lines = s >= 100 ? 2 : 0;
                        g.crashReporter = s >= 130;
                    }}
            << 130 << failed << crash;

        // The window must be full before it counts: the first sample is at second 0, so 120 is the
        // earliest end.
        QTest::newRow("hung from the start") << Case{{}, 3, 600, hung} << 120 << failed << noCpu;
        // 400 ms a second until second 60: the last 120 s hold less than 2.4 s of CPU time
        // once the window starts after second 54.
        QTest::newRow("hung after a minute of work")
            << Case{{}, 3, 600, [](int s, Game &g) { g.cpuMsPerSecond = s <= 60 ? 400 : 0; }} << 175
            << failed << noCpu;
        // 19 ms a second makes 2280 ms in 120 s, under the limit of 2400 ms.
        QTest::newRow("below 2 % of a core is hung")
            << Case{{}, 3, 600, [](int, Game &g) { g.cpuMsPerSecond = 19; }} << 120 << failed
            << noCpu;
        // 20 ms a second makes exactly 2400 ms, and reaching the limit is enough to count as
        // alive.
        QTest::newRow("2 % of a core is alive")
            << Case{{}, 3, 600, [](int, Game &g) { g.cpuMsPerSecond = 20; }} << -1 << keep
            << QString();
        // 1200 s is past the default 120 s but short of the 30 min after which the missing result
        // would end the game.
        QTest::newRow("hung, watch off")
            << Case{off([](WatchSettings &s) { s.noCpuSeconds = 0; }), 3, 1200, hung} << -1 << keep
            << QString();
        QTest::newRow("hung, duration from the settings")
            << Case{off([](WatchSettings &s) { s.noCpuSeconds = 30; }), 3, 600, hung} << 30
            << failed << "The game stopped responding (no CPU time for 30 s)";
        // The CPU time of one process says nothing about another, so the 120 s are counted anew
        // from second 100.
        QTest::newRow("a new game process starts the window again")
            << Case{{},
                    3,
                    600,
                    [](int s, Game &g) {
                        g.cpuMsPerSecond = 0;
                        g.pid = s < 100 ? 4242 : 5151;
                    }}
            << 220 << failed << noCpu;
        // The sample at second 90 has no CPU time, so the new window opens with the next readable
        // one: 91 + 120 = 211.
        QTest::newRow("unreadable CPU time starts the window again")
            << Case{{},
                    3,
                    600,
                    [](int s, Game &g) {
                        g.cpuMsPerSecond = 0;
                        g.cpuKnown = s != 90;
                    }}
            << 211 << failed << noCpu;
        // The CPU time is still sent and stays at 0, so it is the process id of 0 that keeps the
        // no-CPU watch from ending the game.
        QTest::newRow("no game process found: nothing concluded") << Case{{},
                                                                          3,
                                                                          600,
                                                                          [](int, Game &g) {
                                                                              g.cpuMsPerSecond = 0;
                                                                              g.pid = 0;
                                                                          }}
                                                                  << -1 << keep << QString();

        QTest::newRow("no result from the launch")
            << Case{{}, 3, 3600, [](int, Game &) {}} << 1800 << failed << noResult;
        // The line at second 600 restarts the wait: 600 + 1800 = 2400.
        QTest::newRow("no result counted from the last line")
            << Case{{}, 3, 3600, [](int s, Game &g) { g.lines = s >= 600 ? 1 : 0; }} << 2400
            << failed << noResult;
        QTest::newRow("no result, duration from the settings")
            << Case{off([](WatchSettings &s) { s.noResultMinutes = 5; }), 3, 3600,
                    [](int, Game &) {}}
            << 300 << failed << "No result for 5 minutes";
        QTest::newRow("no result, watch off")
            << Case{off([](WatchSettings &s) { s.noResultMinutes = 0; }), 3, 7200,
                    [](int, Game &) {}}
            << -1 << keep << QString();

        // A line is added every 50 s, so the third and last is there at second 150, and 150 + 60 =
        // 210.
        QTest::newRow("lingering after the last run")
            << Case{{}, 3, 600, [](int s, Game &g) { g.lines = std::min(3, s / 50); }} << 210
            << finished << "Ended by Quillmark 60 s after its last run";
        // The no-CPU watch would call this game hung soon after second 120. Once the last run is
        // in, only lingering may end it, at 10 + 200 = 210, and as finished.
        QTest::newRow("lingering without CPU is still finished")
            << Case{off([](WatchSettings &s) { s.lingerSeconds = 200; }), 1, 600,
                    [](int s, Game &g) {
                        g.lines = s >= 10 ? 1 : 0;
                        g.cpuMsPerSecond = s >= 10 ? 0 : 400;
                    }}
            << 210 << finished << "Ended by Quillmark 200 s after its last run";
        // Without that rest the game would fail for lack of CPU time at second 120, or for lack of
        // a result 30 min after its line.
        QTest::newRow("lingering, watch off: every other watch rests too")
            << Case{off([](WatchSettings &s) { s.lingerSeconds = 0; }), 1, 7200,
                    [](int s, Game &g) {
                        g.lines = s >= 10 ? 1 : 0;
                        g.cpuMsPerSecond = 0;
                    }}
            << -1 << keep << QString();
        // If 0 runs were taken literally, the last run would be over at launch and the end would
        // come at 60. It comes 60 s after the first line, at 65.
        QTest::newRow("a job without runs counts as one run")
            << Case{{}, 0, 600, [](int s, Game &g) { g.lines = s >= 5 ? 1 : 0; }} << 65 << finished
            << "Ended by Quillmark 60 s after its last run";

        // The gaps of 20 min stay under the 30 min limit. In 3 hours 9 lines appear, one short of
        // the 10 runs, so lingering never starts.
        QTest::newRow("healthy long run is never ended")
            << Case{{},
                    10,
                    3 * 3600,
                    [](int s, Game &g) {
                        g.lines = s / (20 * 60); // a run every 20 minutes
                        g.cpuMsPerSecond = 250 + (s % 7) * 100;
                    }}
            << -1 << keep << QString();
    }

    void timelines()
    {
        QFETCH(Case, scenario);
        QFETCH(int, endsAtSecond);
        QFETCH(int, action);
        QFETCH(QString, text);

        Watchdog watchdog(scenario.settings, scenario.runs, LaunchMs);
        // Kept across the loop: what a script sets stays set until it is changed again.
        Game game;
        qint64 cpuMs = 0;
        for (int second = 0; second <= scenario.seconds; ++second) {
            scenario.script(second, game);
            // The CPU time is a running total, as for a real process, so it starts at 0 and grows
            // from second 1 on.
            if (second > 0)
                cpuMs += game.cpuMsPerSecond;
            WatchSample sample;
            sample.nowMs = LaunchMs + qint64(second) * 1000;
            sample.gamePid = game.pid;
            if (game.cpuKnown)
                sample.cpuTimeMs = cpuMs;
            sample.resultLines = game.lines;
            sample.crashReporterFound = game.crashReporter;
            const WatchVerdict verdict = watchdog.observe(sample);
            if (verdict.action != WatchVerdict::KeepWatching) {
                // The second is compared first, so a row that expects no end fails here against
                // its -1.
                QCOMPARE(second, endsAtSecond);
                QCOMPARE(int(verdict.action), action);
                QCOMPARE(verdict.text, text);
                return;
            }
        }
        // Reached only when no sample ended the game. The action and text of such a row are not
        // compared.
        QCOMPARE(-1, endsAtSecond);
    }

    void settingsAreKeptInRange()
    {
        const WatchSettings defaults;
        QVERIFY(defaults.crashDialogWatch);
        QCOMPARE(defaults.noCpuSeconds, 120);
        QCOMPARE(defaults.noResultMinutes, 30);
        QCOMPARE(defaults.lingerSeconds, 60);
        QCOMPARE(defaults.retries, 0);

        // Negative durations become 0, which switches the watch off, and do not fall back to the
        // defaults. Retries are held between 0 and MaxRetries.
        WatchSettings wild;
        wild.noCpuSeconds = -5;
        wild.noResultMinutes = -1;
        wild.lingerSeconds = -60;
        wild.retries = 9;
        const WatchSettings kept = wild.normalized();
        QCOMPARE(kept.noCpuSeconds, 0);
        QCOMPARE(kept.noResultMinutes, 0);
        QCOMPARE(kept.lingerSeconds, 0);
        QCOMPARE(kept.retries, WatchSettings::MaxRetries);
        wild.retries = -2;
        QCOMPARE(wild.normalized().retries, 0);
    }
};

QUILLMARK_TEST_MAIN(WatchdogTest)
#include "test_watchdog.moc"
