// The run engine's decisions as timelines: a queue, a recording owner and a process table of
// the test's own (nothing is started or ended). Before each tick a step changes the world
// (the game writes result lines, quits, hangs, shows a crash dialog; the user aborts or
// removes the running job); at the end the jobs' statuses and the history's records are
// compared.
#include "fakeprocesses.h"
#include "fakesysfs.h"
#include "game/gameinterface.h"
#include "jobfixtures.h"
#include "os/machinefacts.h"
#include "queue/jobdescription.h"
#include "queue/jobqueue.h"
#include "recordingowner.h"
#include "report/htmlreport.h"
#include "report/reportdata.h"
#include "results/csvfields.h"
#include "results/historyreader.h"
#include "results/historyrecord.h"
#include "results/resultshistory.h"
#include "results/runsensors.h"
#include "run/runcontroller.h"
#include "run/runjournal.h"
#include "run/timeleft.h"
#include "run/watchdog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// "Play Time: 41.20s, Average FPS: 48.54" lines, as the game writes them, count of them.
QByteArray resultLines(int count)
{
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += QByteArray("Play Time: 41.2") + QByteArray::number(i) + "s, Average FPS: 48.5" +
                 QByteArray::number(i) + "\r\n";
    return lines;
}

// Ticks the run through the steps ("lines N": the running game's log gets N result lines;
// "quit"; "wait S": S more seconds pass before the tick; "abort"; "": a tick) until it is
// idle or until stopWhen holds.
void tickThrough(FakeProcessHost &host, RunController &controller, JobQueue &queue,
                 const QStringList &steps, const std::function<bool()> &stopWhen = {})
{
    for (int tick = 0; tick < steps.size() + 40 && controller.state() != RunState::Idle; ++tick) {
        if (stopWhen && stopWhen())
            return;
        const QStringList step = steps.value(tick).split(QLatin1Char(' '));
        FakeProcessHost::Process *game = host.game();
        qint64 extraMs = 0;
        if (step.first() == QLatin1String("lines") && game) {
            const BenchmarkJob &job = queue.at(queue.firstWithStatus(StatusRunning)).job;
            QFile log(gameiface::resultLogPath(job.gameDir, job.level));
            QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
            log.write(resultLines(step.value(1).toInt()));
        } else if (step.first() == QLatin1String("quit") && game) {
            host.quit(game->pid);
        } else if (step.first() == QLatin1String("wait")) {
            extraMs = step.value(1).toLongLong() * 1000;
        } else if (step.first() == QLatin1String("abort")) {
            controller.abort();
        }
        host.passTick(1000 + extraMs);
        controller.tick();
    }
}

// A history with one earlier finished run of the job, of two runs at these rates that ended
// then and took that long: the jobs are compared with it.
void writeEarlierRun(const QString &path, const QueuedJob &job, const QStringList &rates,
                     const QDateTime &endedAt, int seconds)
{
    JobEnding earlier;
    earlier.outcome = JobOutcome::Finished;
    earlier.results = runResultsOf(rates, {QStringLiteral("100s"), QStringLiteral("100s")});
    JobEnd end = jobEndOf(job, earlier);
    end.machine = machineFacts();
    end.endedAt = endedAt;
    end.startedAt = endedAt.addSecs(-seconds);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((csv::record(historyHeader()) + csv::record(historyRecord(end))).toUtf8());
}

QByteArray reportOf(const JobQueue &queue)
{
    ReportData report = reportOfQueue(queue, ReportSetup());
    report.createdAt = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
    return htmlReport(report);
}

} // namespace

class TestRunTimeline : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    StandInInstallation install;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        LAY_OUT_INSTALLATION(dir.path());
        install = standInInstallation(dir.path());
    }

    void timeline_data();
    void timeline();
    void untilSteady_data();
    void untilSteady();
    void progress_data();
    void progress();
    void sensors();
    void resumedRunMatchesUninterrupted();
};

void TestRunTimeline::timeline_data()
{
    QTest::addColumn<int>("jobs"); // each a Crysis job of two runs, or as game says
    QTest::addColumn<int>("game"); // of the first job
    QTest::addColumn<int>("retries");
    QTest::addColumn<QString>("startError"); // every start fails with it
    QTest::addColumn<bool>("startsAGame");
    QTest::addColumn<QStringList>("steps");    // one before each tick
    QTest::addColumn<QStringList>("statuses"); // of the jobs left, at the end
    QTest::addColumn<QStringList>("records");  // "status: failure_reason" of each history record
    QTest::addColumn<int>("ended");            // processes the run ended
    QTest::addColumn<QString>("tooltip");      // the first job's Status tooltip at the end

    const QString crash = Watchdog::crashReason();
    const QString noResult = QStringLiteral("No result in *");
    const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    const QStringList none;

    row("finished") << 1 << int(Game::Crysis) << 0 << QString() << true
                    << QStringList{"", "lines 1", "lines 2", "quit"} << QStringList{"Finished"}
                    << QStringList{"Finished: "} << 0 << QString("");
    row("quit without a result") << 1 << int(Game::Crysis) << 0 << QString() << true
                                 << QStringList{"", "quit"} << QStringList{"Failed"}
                                 << QStringList{"Failed: " + noResult} << 0
                                 << QString("No result in *");
    row("crash dialog") << 2 << int(Game::Crysis) << 0 << QString() << true
                        << QStringList{"", "lines 1", "crash", "", "", "lines 2", "quit"}
                        << QStringList{"Failed", "Finished"}
                        << QStringList{"Failed: " + crash, "Finished: "} << 2 << QString(crash);
    row("not responding") << 1 << int(Game::Crysis) << 0 << QString() << true
                          << QStringList{"", "hang", "wait 130", ""} << QStringList{"Failed"}
                          << QStringList{"Failed: " + Watchdog::noCpuReason(120)} << 1
                          << QString(Watchdog::noCpuReason(120));
    row("silent") << 1 << int(Game::Crysis) << 0 << QString() << true
                  << QStringList{"", "wait 1810", ""} << QStringList{"Failed"}
                  << QStringList{"Failed: " + Watchdog::noResultReason(30)} << 1
                  << QString(Watchdog::noResultReason(30));
    row("stays after its last run")
        << 1 << int(Game::Crysis) << 0 << QString() << true
        << QStringList{"", "lines 2", "wait 70", ""} << QStringList{"Finished"}
        << QStringList{"Finished: "} << 1 << QString(Watchdog::lingerNote(60));
    row("never seen") << 2 << int(Game::Crysis) << 0 << QString() << false << none
                      << QStringList{"Failed", "Failed"}
                      << QStringList{"Failed: The game process was not seen within 20 seconds",
                                     "Failed: The game process was not seen within 20 seconds"}
                      << 0 << QString("The game process was not seen within 20 seconds");
    row("not started, not retried")
        << 1 << int(Game::Crysis) << 1 << QStringLiteral("no memory") << true << none
        << QStringList{"Failed"} << QStringList{"Failed: The game could not be started: *"} << 0
        << QString("The game could not be started: *");
    row("retried, then finished") << 1 << int(Game::Crysis) << 1 << QString() << true
                                  << QStringList{"", "quit", "", "lines 2", "quit"}
                                  << QStringList{"Finished"}
                                  << QStringList{"Failed: " + noResult, "Finished: "} << 0
                                  << QString("Attempt 1: Failed: No result in *");
    // Each attempt's record names its own reason, not the earlier ones'.
    row("failed twice with one retry")
        << 1 << int(Game::Crysis) << 1 << QString() << true
        << QStringList{"", "crash", "", "", "quit"} << QStringList{"Failed"}
        << QStringList{"Failed: " + crash, "Failed: " + noResult} << 2
        << QString("Attempt 1: Failed: " + crash + "\nAttempt 2: Failed: No result in *");
    row("abort") << 2 << int(Game::Crysis) << 1 << QString() << true
                 << QStringList{"", "lines 1", "abort"} << QStringList{"Failed", "Queued"}
                 << QStringList{"Failed: Aborted"} << 1 << QString("Aborted");
    row("running job removed") << 2 << int(Game::Crysis) << 0 << QString() << true
                               << QStringList{"", "remove", "quit", "", "lines 2", "quit"}
                               << QStringList{"Finished"} << QStringList{"Finished: "} << 0
                               << QString("");
    // Warhead's 64-bit launcher (crysis.exe) quits once it has started the game: the game
    // that follows is the launch's own.
    row("Warhead 64-bit hand-over")
        << 1 << int(Game::Warhead64) << 0 << QString() << true
        << QStringList{"launcher", "quit", "appear", "lines 2", "quit"} << QStringList{"Finished"}
        << QStringList{"Finished: "} << 0 << QString("");
}

void TestRunTimeline::timeline()
{
    QFETCH(int, jobs);
    QFETCH(int, game);
    QFETCH(int, retries);
    QFETCH(QString, startError);
    QFETCH(bool, startsAGame);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, records);
    QFETCH(int, ended);
    QFETCH(QString, tooltip);

    FakeProcessHost host;
    host.appDir = install.appDir;
    host.startError = startError;
    host.startsAGame = startsAGame;
    JobQueue queue;
    for (int i = 0; i < jobs; ++i) {
        BenchmarkJob job = fixtures::crysisAllHighJob();
        if (i == 0)
            job.game = Game(game);
        if (job.game != Game::Crysis) {
            job.level = QStringLiteral("frost");
            job.demoName = QStringLiteral("flythrough");
        }
        queue.append(job, describeJob(job));
    }
    RecordingOwner owner;
    owner.roots = {install.crysisDir, install.warheadDir};
    QTemporaryDir folder;
    ResultsHistory history(folder.filePath(QStringLiteral("results.csv")));
    RunController controller(owner, queue, &history);
    RunOptions options;
    options.watch.retries = retries;
    controller.setOptions(options);

    const auto runningJob = [&queue] { return queue.firstWithStatus(StatusRunning); };
    const auto writeLog = [&](int lines) {
        const BenchmarkJob &job = queue.at(runningJob()).job;
        QFile log(gameiface::resultLogPath(job.gameDir, job.level));
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        log.write(resultLines(lines));
    };
    controller.begin();
    for (int tick = 0; tick < steps.size() + 400 && controller.state() != RunState::Idle; ++tick) {
        const QStringList step = steps.value(tick).split(QLatin1Char(' '));
        const QString what = step.first();
        FakeProcessHost::Process *gameProcess = host.game();
        qint64 extraMs = 0;
        if (what == QLatin1String("lines")) {
            writeLog(step.value(1).toInt());
        } else if (what == QLatin1String("quit") && gameProcess) {
            host.quit(gameProcess->pid);
        } else if (what == QLatin1String("hang") && gameProcess) {
            gameProcess->hung = true;
        } else if (what == QLatin1String("crash") && gameProcess) {
            host.addProcess(gameProcess->folder, QStringLiteral("WerFault.exe"), gameProcess->pid);
        } else if (what == QLatin1String("wait")) {
            extraMs = step.value(1).toLongLong() * 1000;
        } else if (what == QLatin1String("abort")) {
            controller.abort();
        } else if (what == QLatin1String("remove")) {
            queue.remove(runningJob());
        } else if (what == QLatin1String("launcher") && gameProcess) {
            gameProcess->name = QStringLiteral("crysis.exe");
        } else if (what == QLatin1String("appear")) {
            host.addProcess(host.starts.last().directory, QStringLiteral("Crysis64.exe"));
        }
        host.passTick(1000 + extraMs);
        controller.tick();
    }
    QCOMPARE(controller.state(), RunState::Idle);

    QStringList shown;
    for (const QueuedJob &job : queue.all())
        shown << statusText(job.job.status);
    QVERIFY2(shown == statuses,
             qPrintable(shown.join(", ") + " / " +
                        (queue.isEmpty() ? QString() : statusReason(queue.at(0)))));

    const HistoryTable table = HistoryTable::readFile(history.path());
    QCOMPARE(table.size(), records.size());
    for (qsizetype i = 0; i < table.size(); ++i) {
        const QString record = table.field(i, table.column(QStringLiteral("status"))) +
                               QStringLiteral(": ") +
                               table.field(i, table.column(QStringLiteral("failure_reason")));
        const QString expected = records.at(i);
        if (expected.endsWith(QLatin1Char('*')))
            QVERIFY2(record.startsWith(expected.chopped(1)), qPrintable(record));
        else
            QCOMPARE(record, expected);
    }
    QCOMPARE(host.endedPids.size(), ended);
    const QString reason = queue.isEmpty() ? QString() : statusReason(queue.at(0));
    if (tooltip.endsWith(QLatin1Char('*')))
        QVERIFY2(reason.startsWith(tooltip.chopped(1)), qPrintable(reason));
    else
        QCOMPARE(reason, tooltip);
    // While a game is awaited, each launch tick adds a dot to the title.
    if (!startsAGame)
        QVERIFY(owner.titles.contains(QStringLiteral("Benchmark: Launching Crysis") +
                                      QString(RunController::LaunchTickLimit, QLatin1Char('.'))));
    QVERIFY(owner.messages.isEmpty());
}

// A job running until steady: each tick the game writes one more run's line, with the frame
// rates given; the watch ends it once the runs are steady, else it quits at the maximum.
void TestRunTimeline::untilSteady_data()
{
    QTest::addColumn<int>("runs"); // the job's own run count: the least
    QTest::addColumn<int>("maxRuns");
    QTest::addColumn<bool>("warmUp");
    QTest::addColumn<QList<double>>("fps"); // one more line per tick, then the game quits
    QTest::addColumn<int>("crashAfter");    // a crash dialog after this many runs; 0: none
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("note");    // the job's end as its Status tooltip shows it
    QTest::addColumn<int>("ended");       // processes the run ended
    QTest::addColumn<QString>("verdict"); // as the history's verdict column has it

    QTest::newRow("steady at the least runs")
        << 3 << 10 << false << QList<double>{100, 101, 100.5, 100, 100} << 0 << "Finished"
        << "steady after 3 runs (spread 0.5 %)" << 1 << "steady";
    QTest::newRow("steady later") << 2 << 10 << false
                                  << QList<double>{100, 93, 100.5, 100, 99.5, 100, 100, 100} << 0
                                  << "Finished"
                                  << "steady after 6 runs (spread 2.9 %)" << 1 << "steady";
    QTest::newRow("never steady") << 2 << 4 << false << QList<double>{90, 110, 90, 110} << 0
                                  << "Finished"
                                  << "not steady after 4 runs (spread 11.5 %)" << 0 << "noisy";
    // Run 1 (60 FPS) is left out: runs 2 and 3 agree.
    QTest::newRow("warm-up left out")
        << 2 << 10 << true << QList<double>{60, 100, 100.5, 100} << 0 << "Finished"
        << "steady after 3 runs (spread 0.4 %)" << 1 << "steady";
    QTest::newRow("a run that fails mid-sequence")
        << 2 << 10 << false << QList<double>{100, 90, 110} << 2 << "Failed"
        << Watchdog::crashReason() << 2 << "";
}

void TestRunTimeline::untilSteady()
{
    QFETCH(int, runs);
    QFETCH(int, maxRuns);
    QFETCH(bool, warmUp);
    QFETCH(QList<double>, fps);
    QFETCH(int, crashAfter);
    QFETCH(QString, status);
    QFETCH(QString, note);
    QFETCH(int, ended);
    QFETCH(QString, verdict);

    FakeProcessHost host;
    host.appDir = install.appDir;
    JobQueue queue;
    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.demoLoops = runs;
    queue.append(job, describeJob(job));
    RecordingOwner owner;
    owner.roots = {install.crysisDir, install.warheadDir};
    QTemporaryDir folder;
    ResultsHistory history(folder.filePath(QStringLiteral("results.csv")));
    RunController controller(owner, queue, &history);
    RunOptions options;
    options.leaveOutWarmUp = warmUp;
    options.steady = {true, 3.0, maxRuns};
    controller.setOptions(options);

    controller.begin();
    const BenchmarkJob prepared = queue.at(0).job;
    QFile config(QDir(prepared.gameDir).filePath(QStringLiteral("Game/Config/quillmark.cfg")));
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray runsLine = "demo_num_runs=" + QByteArray::number(maxRuns);
    QVERIFY(config.readAll().contains(runsLine));
    QFile log(gameiface::resultLogPath(prepared.gameDir, prepared.level));
    QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
    int written = 0;
    for (int tick = 0; tick < 400 && controller.state() != RunState::Idle; ++tick) {
        FakeProcessHost::Process *game = host.game();
        if (game && tick > 0) {
            if (crashAfter > 0 && written == crashAfter) {
                host.addProcess(game->folder, QStringLiteral("WerFault.exe"), game->pid);
            } else if (written < fps.size()) {
                log.write(QStringLiteral("Play Time: 20.00s, Average FPS: %1\r\n")
                              .arg(fps.at(written++), 0, 'f', 2)
                              .toLatin1());
                log.flush();
            } else {
                host.quit(game->pid);
            }
        }
        host.passTick();
        controller.tick();
    }
    QCOMPARE(controller.state(), RunState::Idle);
    QCOMPARE(statusText(queue.at(0).job.status), status);
    QCOMPARE(statusReason(queue.at(0)), note);
    QCOMPARE(host.endedPids.size(), ended);
    // The job's own run count is kept: it is the least, and part of its settings.
    QCOMPARE(queue.at(0).job.demoLoops, runs);
    const HistoryTable table = HistoryTable::readFile(history.path());
    QCOMPARE(table.size(), 1);
    QCOMPARE(table.field(0, table.column(QStringLiteral("verdict"))), verdict);
    QCOMPARE(table.field(0, table.column(QStringLiteral("finish_note"))),
             status == QLatin1String("Finished") ? note : QString());
    // The attempt's start and its length in seconds (the test's ticks take no real time).
    QVERIFY(!table.field(0, table.column(QStringLiteral("started_at"))).isEmpty());
    QCOMPARE(table.field(0, table.column(QStringLiteral("duration_s"))), QStringLiteral("0"));
}

QUILLMARK_TEST_MAIN(TestRunTimeline)

#include "test_runtimeline.moc"

// What the run shows of its progress, tick by tick: the jobs done, the running job's run and
// the time left, from the history's earlier times of the same settings or from this run's
// finished jobs; and what the run came to at its end.
void TestRunTimeline::progress_data()
{
    QTest::addColumn<int>("historySeconds"); // an earlier run of the settings took this; 0: none
    QTest::addColumn<QStringList>("steps");  // one before each tick
    QTest::addColumn<QStringList>("shown");  // each new progress line, without its clock time
    QTest::addColumn<QString>("summary");

    // Each game plays two runs of 59 s (the waits stay under the watch's 120 s without CPU
    // time). The clock also moves with the test's own time, a few seconds under a sanitizer:
    // every time shown lies near the middle of its minute.
    const QStringList job{"", "wait 56", "lines 1", "wait 56", "lines 2", "quit"};
    QTest::newRow("no history: estimated from the first job")
        << 0 << job + job << QStringList{"0 of 2 jobs · run 1 of 2 · estimating...",
                                         "0 of 2 jobs · run 2 of 2 · estimating...",
                                         "1 of 2 jobs · run 1 of 2 · about 2 min left",
                                         "1 of 2 jobs · run 1 of 2 · about 1 min left",
                                         "1 of 2 jobs · run 2 of 2 · about 1 min left",
                                         "1 of 2 jobs · run 2 of 2 · less than a minute left",
                                         "2 of 2 jobs · less than a minute left"}
        << "Quillmark: 2 finished / The queue took 4 min.";
    // The history's 10 minutes win over this run's 2.
    QTest::newRow("history of the settings")
        << 600 << job + job << QStringList{"0 of 2 jobs · run 1 of 2 · about 20 min left",
                                           "0 of 2 jobs · run 1 of 2 · about 19 min left",
                                           "0 of 2 jobs · run 2 of 2 · about 19 min left",
                                           "0 of 2 jobs · run 2 of 2 · about 18 min left",
                                           "1 of 2 jobs · run 1 of 2 · about 10 min left",
                                           "1 of 2 jobs · run 1 of 2 · about 9 min left",
                                           "1 of 2 jobs · run 2 of 2 · about 9 min left",
                                           "1 of 2 jobs · run 2 of 2 · about 8 min left",
                                           "2 of 2 jobs · less than a minute left"}
        << "Quillmark: 2 finished / The queue took 4 min.";
    // A job that fails says nothing of how long a job takes.
    QTest::newRow("a job that fails") << 0 << QStringList{"", "wait 58", "quit"} + job
                                      << QStringList{"0 of 2 jobs · run 1 of 2 · estimating...",
                                                     "1 of 2 jobs · run 1 of 2 · estimating...",
                                                     "1 of 2 jobs · run 2 of 2 · estimating...",
                                                     "2 of 2 jobs · less than a minute left"}
                                      << "Quillmark: 1 finished, 1 failed / The queue took 3 min.";
    QTest::newRow("aborted") << 0 << QStringList{"", "wait 100", "abort"}
                             << QStringList{"0 of 2 jobs · run 1 of 2 · estimating...",
                                            "1 of 2 jobs · estimating..."}
                             << "Quillmark: 0 finished, 1 failed / Aborted after 2 min.";
}

void TestRunTimeline::progress()
{
    QFETCH(int, historySeconds);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, summary);

    FakeProcessHost host;
    host.appDir = install.appDir;
    JobQueue queue;
    for (int i = 0; i < 2; ++i) {
        const BenchmarkJob job = fixtures::crysisAllHighJob();
        queue.append(job, describeJob(job));
    }
    QTemporaryDir folder;
    ResultsHistory history(folder.filePath(QStringLiteral("results.csv")));
    // The rates the jobs get: whichever record a job is compared with, it is not slower.
    if (historySeconds > 0)
        writeEarlierRun(history.path(), queue.at(0),
                        {QStringLiteral("48.50"), QStringLiteral("48.51")},
                        QDateTime::currentDateTime().addDays(-1), historySeconds);
    RecordingOwner owner;
    owner.roots = {install.crysisDir, install.warheadDir};
    RunController controller(owner, queue, &history);
    controller.setOptions(RunOptions());

    controller.begin();
    tickThrough(host, controller, queue, steps);
    QCOMPARE(controller.state(), RunState::Idle);

    QStringList lines;
    for (const QueueProgress &progress : std::as_const(owner.progresses)) {
        const QString line =
            queueProgressLine(progress, QDateTime::currentDateTime()).section(" (finishes", 0, 0);
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    }
    QStringList ends;
    for (const QueuedJob &job : queue.all())
        ends << statusText(job.job.status) + QStringLiteral(": ") + statusReason(job);
    QVERIFY2(lines == shown, qPrintable(lines.join(QStringLiteral(" | ")) + QStringLiteral(" / ") +
                                        ends.join(QStringLiteral(" | "))));
    QVERIFY(owner.progresses.first().active);
    QVERIFY(!owner.progresses.last().active);
    QCOMPARE(owner.summaries.size(), 1);
    QCOMPARE(runSummaryTitle(owner.summaries.first()) + QStringLiteral(" / ") +
                 runSummaryBody(owner.summaries.first()),
             summary);
}

// One job of three runs on a fake AMD machine whose GPU clock falls at its hotspot limit in
// the third run: that run is throttled, the job's verdict says so, and its history record
// carries the sensors' figures.
void TestRunTimeline::sensors()
{
    FakeProcessHost host;
    host.appDir = install.appDir;
    QTemporaryDir sys;
    QVERIFY(layOutSysfs(sys.path(), amdMachine()));
    QVERIFY(layOutSysfs(sys.path(), {"proc-stat=cpu  1000 0 1000 8000 0 0 0 0 0 0"}));
    host.sensorsRoot = sys.path();
    JobQueue queue;
    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.demoLoops = 3;
    queue.append(job, describeJob(job));
    RecordingOwner owner;
    owner.roots = {install.crysisDir, install.warheadDir};
    QTemporaryDir folder;
    ResultsHistory history(folder.filePath(QStringLiteral("results.csv")));
    RunController controller(owner, queue, &history);
    controller.setOptions(RunOptions());

    controller.begin();
    const QString hwmon = QStringLiteral("class/drm/card1/device/hwmon/hwmon4/");
    // From the tick after the game is seen, four ticks a run; the line of each run comes at
    // its fourth.
    for (int tick = 0; tick < 40 && controller.state() != RunState::Idle; ++tick) {
        FakeProcessHost::Process *game = host.game();
        const int run = (tick - 1) / 4;
        const int step = (tick - 1) % 4;
        if (game && tick >= 1 && run < 3) {
            const bool hot = run == 2 && step > 0;
            QVERIFY(layOutSysfs(
                sys.path(), {hwmon + (hot ? "freq1_input=1650000000" : "freq1_input=2450000000"),
                             hwmon + (hot ? "temp2_input=108000" : "temp2_input=88000")}));
            if (step == 3) {
                QFile log(gameiface::resultLogPath(queue.at(0).job.gameDir, queue.at(0).job.level));
                QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
                log.write(resultLines(run + 1));
            }
        } else if (game && run >= 3) {
            host.quit(game->pid);
        }
        host.passTick();
        controller.tick();
    }
    QCOMPARE(controller.state(), RunState::Idle);
    QCOMPARE(statusText(queue.at(0).job.status), QStringLiteral("Finished"));
    QCOMPARE(queue.at(0).runSensors.size(), 3);
    QVERIFY(!queue.at(0).runSensors.at(1).throttled);
    QVERIFY(queue.at(0).runSensors.at(2).throttled);
    QCOMPARE(sensorsTooltip(queue.at(0).runSensors).section(QLatin1Char('\n'), 3),
             QStringLiteral("Run 3: GPU clock 1850 MHz, GPU temperature 71 °C, throttled"));

    const HistoryTable table = HistoryTable::readFile(history.path());
    QCOMPARE(table.size(), 1);
    const auto field = [&table](const char *name) {
        return table.field(0, table.column(QLatin1String(name)));
    };
    QCOMPARE(field("verdict"), QStringLiteral("throttled"));
    QCOMPARE(field("verdict_reason"),
             QStringLiteral("run 3: GPU 0 (1002:73BF, amdgpu): GPU shader clock fell to 1650 MHz "
                            "from 2450 MHz with GPU hotspot temperature (junction) at 108 °C "
                            "(limit 110 °C)"));
    QCOMPARE(field("gpu_clock_mhz"), QStringLiteral("2250.0"));
    QCOMPARE(field("gpu_temp_c"), QStringLiteral("71.0"));
    QCOMPARE(field("gpu_power_w"), QStringLiteral("255.0"));
    QCOMPARE(field("throttled_runs"), QStringLiteral("3"));
    QCOMPARE(field("sensor_notes"), QString());

    // The report plots each run's GPU clock and temperature from the run's own readings: the
    // third run's clock falls to 1650 MHz, under a dashed 100 °C limit.
    const ReportData report = reportOfQueue(queue, ReportSetup());
    QCOMPARE(report.jobs.size(), 1);
    const ReportRun &third = report.jobs.at(0).runs.at(2);
    QCOMPARE(third.clock.label, QStringLiteral("GPU shader clock"));
    QCOMPARE(third.clock.points.size(), 4);
    QCOMPARE(third.clock.points.first(), qMakePair(0.0, 2450.0));
    QCOMPARE(third.clock.points.last().second, 1650.0);
    QCOMPARE(third.temperature.limit, std::optional<double>(100.0));
    const QString html = QString::fromUtf8(htmlReport(report));
    QCOMPARE(html.count(QStringLiteral("<path class=\"line2\" d=\"M40 ")), 3);
    // The third run's clock: 2450 MHz at 0 s on a scale to 2500, then 1650 MHz.
    QVERIFY(html.contains(QStringLiteral("<path class=\"line\" d=\"M40 10L")));
    QVERIFY(html.contains(QStringLiteral(
        "Run 3: GPU shader clock in MHz, <span class=\"second\">GPU temperature (edge) in °C, "
        "its limit dashed</span>")));
}

// A run cut short while its second job runs, and taken up again from its journal: the first
// job (retried once, then finished and compared) comes back whole, the second runs again,
// and the report of the two equals that of the same run never cut short.
void TestRunTimeline::resumedRunMatchesUninterrupted()
{
    QTemporaryDir folder;
    const QString historyPath = folder.filePath(QStringLiteral("results.csv"));
    const QString resumedHistory = folder.filePath(QStringLiteral("resumed.csv"));
    JobQueue whole;
    for (int i = 0; i < 2; ++i) {
        const BenchmarkJob job = fixtures::crysisAllHighJob();
        whole.append(job, describeJob(job));
    }
    writeEarlierRun(historyPath, whole.at(0), {QStringLiteral("50.00"), QStringLiteral("50.10")},
                    QDateTime(QDate(2026, 12, 14), QTime(20, 0)), 200);
    // A run of the queue from wallStart on, with one retry, through the steps: until the
    // end, or until atCut holds, when cut() is called and the rest of the steps follow.
    const auto runQueue = [this](JobQueue &queue, const QString &history,
                                 const QDateTime &wallStart, const QStringList &steps,
                                 const std::function<bool()> &atCut = {},
                                 const std::function<void(FakeProcessHost &)> &cut = {}) {
        FakeProcessHost host;
        host.appDir = install.appDir;
        host.wallStart = wallStart;
        RecordingOwner owner;
        owner.roots = {install.crysisDir, install.warheadDir};
        ResultsHistory results(history);
        RunController controller(owner, queue, &results);
        RunOptions options;
        options.watch.retries = 1;
        controller.setOptions(options);
        controller.begin();
        tickThrough(host, controller, queue, steps, atCut);
        if (cut) {
            QVERIFY(atCut());
            cut(host);
            tickThrough(host, controller, queue, {"lines 2", "quit"});
        }
        QCOMPARE(controller.state(), RunState::Idle);
    };
    QByteArray journal;
    QDateTime secondStarted;
    runQueue(
        whole, historyPath, QDateTime(QDate(2026, 12, 15), QTime(20, 0)),
        {"", "quit", "", "lines 2", "quit"},
        [&whole] { return whole.at(1).job.status == StatusRunning; },
        [&](FakeProcessHost &host) {
            journal = journalBytes(runJournal(JournalTarget(), whole));
            secondStarted = host.now(); // the second job began at this tick
            QVERIFY(QFile::copy(historyPath, resumedHistory));
        });
    QCOMPARE(whole.at(0).attempts.size(), 2);
    QVERIFY(whole.at(0).comparison.valid);

    RunJournal left;
    QString why;
    QVERIFY2(parseJournal(journal, &left, &why), qPrintable(why));
    JobQueue resumed;
    restoreJournalRows(resumed, left.rows);
    QCOMPARE(resumed.at(1).job.status, StatusQueued);
    runQueue(resumed, resumedHistory, secondStarted, {"lines 2", "quit"});
    QCOMPARE(statusText(resumed.at(1).job.status), QStringLiteral("Finished"));
    const QByteArray expected = reportOf(whole);
    const QByteArray actual = reportOf(resumed);
    if (actual != expected) {
        qsizetype at = 0;
        while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
            ++at;
        QFAIL(qPrintable("the reports differ from byte " + QString::number(at) + ": " +
                         actual.mid(at - 80, 240) + "\n / " + expected.mid(at - 80, 240)));
    }
}
