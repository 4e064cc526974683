// The run controller end to end: real stand-in games started through the real process
// layer, ticks delivered by the test.
#include "guitestmain.h"
#include "run/machinecheck.h"
#include "runfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

namespace {

// Counts the rates or times in a table cell by their separators: "50, 52, 51" has two and gives 3,
// while "-", the sign for no result, gives 0. An empty cell would count as 1.
int valueCount(const QString &cell)
{
    return cell == QLatin1String("-") ? 0 : int(cell.count(QStringLiteral(", ")) + 1);
}

const QString Idle = QStringLiteral("Benchmark: Idle");
const QString Finished = QStringLiteral("Benchmark: Finished");

} // namespace

// Most tests here follow one path: add jobs, begin, deliver ticks until a title or status is
// reached, then compare the table. Nothing moves on between ticks unless the test delivers them,
// so the checks after a single tick are exact. Only the test with the real timer leaves the ticks
// to the window.
class TestRunController : public QObject
{
    Q_OBJECT

private slots:
    // A game still running from the test before would make the next "Begin Benchmark" refuse to
    // start.
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void queueOfThreeGamesRunsToTheEnd()
    {
        RunFixture run;
        // The number of runs differs from job to job (2, 1 and 3), so a result landing in the
        // wrong row shows up in the value counts below.
        run.addJob({0, 0, 2, {}, 1, 2}); // Crysis, benchmark_gpu, DX 10
        run.addJob({1, 3, 1, {}, 0, 1}); // Warhead 32-bit, cargo, DX 9
        run.addJob({2, 6, 3, {}, 1, 3}); // Warhead 64-bit, warhead_demo2 (beside us)
        // A processor clock that is not held: told once, in a notice that blocks nothing.
        run.host.power.governors = {QStringLiteral("powersave")};
        run.begin();
        // Moves the host's clock on by the whole load window instead of waiting for it to pass.
        run.host.advanceClock(MachineCheck::LoadWindowMs);
        QVERIFY(!run.beginEnabled());
        // The progress: the jobs done and the running job's run in the bar, the time left
        // beside "Begin Benchmark", known once a job has finished.
        auto *bar = run.widget<QProgressBar>("queueProgress");
        auto *left = run.widget<QLabel>("queueTimeLeft");
        QVERIFY(bar && left);
        QVERIFY(!bar->isHidden() && !left->isHidden());
        QCOMPARE(bar->format(), QStringLiteral("0 of 3 jobs · run 1 of 2"));
        QCOMPARE(left->text(), QStringLiteral("estimating..."));
        // Once the second job runs, the first is done, and its duration gives the estimate
        // something to go by.
        QVERIFY(run.tickUntil([&] { return run.job(1).job.status == StatusRunning; }));
        QCOMPARE(bar->format(), QStringLiteral("1 of 3 jobs · run 1 of 1"));
        QCOMPARE(bar->value(), 1);
        // Only the start is compared, since the time of day that follows depends on when the test
        // runs.
        QVERIFY2(
            left->text().startsWith(QStringLiteral("less than a minute left\nfinishes about ")),
            qPrintable(left->text()));
        QVERIFY(bar->toolTip().startsWith(QStringLiteral("1 of 3 jobs · run 1 of 1 · less than")));
        // A picture of it for whoever looks at the window's texts.
        const QByteArray pictures = qgetenv("QUILLMARK_TEST_PICTURES");
        if (!pictures.isEmpty())
            QVERIFY(run.window().grab().save(QFile::decodeName(pictures) +
                                             QStringLiteral("/run-progress.png")));
        QVERIFY(run.runToFinished());
        QCOMPARE(bar->format(), QStringLiteral("3 of 3 jobs"));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(left->text(), QStringLiteral("The queue took less than a minute."));
        const QList<QMessageBox *> notices =
            run.window().findChildren<QMessageBox *>(QStringLiteral("machineNotice"));
        // One notice for the whole queue, not one for each job, and not modal, so the run goes on
        // behind it.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first()->windowModality(), Qt::NonModal);
        QVERIFY(notices.first()->text().contains(
            QStringLiteral("The CPU frequency governor is \"powersave\"")));

        for (int row = 0; row < 3; ++row) {
            QCOMPARE(run.status(row), QStringLiteral("Finished"));
            QVERIFY(run.reason(row).isEmpty());
        }
        // Two or more runs are judged, in the "Avg. FPS" tooltip.
        QVERIFY2(run.tooltip(0, FpsColumn).contains(QStringLiteral("\nVerdict: steady: spread ")),
                 qPrintable(run.tooltip(0, FpsColumn)));
        // One value for each run asked for.
        QCOMPARE(valueCount(run.cell(0, 1)), 2);
        QCOMPARE(valueCount(run.cell(1, 1)), 1);
        QCOMPARE(valueCount(run.cell(2, 1)), 3);
        QCOMPARE(valueCount(run.cell(2, 2)), 3);
        QVERIFY(run.cell(0, 2).endsWith(QLatin1Char('s')));

        // Believable rates: numbers, lower for the heavier settings of the last job.
        for (int row = 0; row < 3; ++row) {
            for (const QString &fps : run.cell(row, 1).split(QStringLiteral(", "))) {
                bool number = false;
                // The conversion stands first because it sets number, which the right side of &&
                // then reads.
                QVERIFY(fps.toDouble(&number) > 0 && number);
            }
        }
        // The second job had a single run, so its cell converts as a whole. The last job has three
        // values and needs the split.
        QVERIFY(run.cell(2, 1).split(QStringLiteral(", ")).first().toDouble() <
                run.cell(1, 1).toDouble());

        // Game 0 is started from the Crysis folder, and games 1 and 2 from the 32-bit and 64-bit
        // folders of Warhead.
        const QString crysisBin = run.install.crysisDir + QStringLiteral("/Bin32");
        const QString warhead32 = run.install.warheadDir + QStringLiteral("/Bin32");
        const QString warhead64 = run.install.warheadDir + QStringLiteral("/Bin64");
        // The record holds the folder first and then the arguments in order. The DirectX argument
        // follows the job's fifth value: 1 gives -DX10 and 0 gives -DX9.
        QCOMPARE(recordedLaunch(crysisBin),
                 QStringList({crysisBin, "-DX10", "-DEVMODE", "+exec quillmark"}));
        QCOMPARE(recordedLaunch(warhead32),
                 QStringList({warhead32, "-DX9", "-DEVMODE", "+exec quillmark"}));
        QCOMPARE(recordedLaunch(warhead64),
                 QStringList({warhead64, "-DX10", "-DEVMODE", "+exec quillmark"}));

        // "Finished" for one tick, then idle with "Begin Benchmark" back.
        QVERIFY(run.abortEnabled());
        run.tick();
        QCOMPARE(run.title(), Idle);
        QVERIFY(run.beginEnabled());
        QVERIFY(!run.abortEnabled());
        QVERIFY(run.titles.contains(QStringLiteral("Benchmark: Running...")));
    }

    void finishedFailedAndSkippedRowsArePassedOverUntilRequeued()
    {
        RunFixture run;
        for (int i = 0; i < 3; ++i)
            run.addJob({0, 0, 1, {}, 1, i});
        // One skipped row, one finished and one queued: the first run may touch only the third.
        run.queue().setStatus(0, StatusSkip);
        run.queue().change(1, [](QueuedJob &job) {
            job.job.status = StatusFinished;
            // No game reports "old" as a rate, so the text shows whether the row was run again.
            job.results = runResultsOf({QStringLiteral("old")}, {});
        });
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Skip"));
        QCOMPARE(run.cell(1, 1), QStringLiteral("old"));
        QCOMPARE(run.status(2), QStringLiteral("Finished"));
        run.tick();

        // Requeues all rows, the skipped one included, after the tick above has brought the window
        // back to idle.
        run.widget<QPushButton>("toggleStatusAll")->click();
        run.titles.clear();
        run.begin();
        QVERIFY(run.runToFinished());
        for (int row = 0; row < 3; ++row)
            QCOMPARE(run.status(row), QStringLiteral("Finished"));
        // The new rate replaces the old text. Were it added to it, the cell would count two
        // values.
        QCOMPARE(valueCount(run.cell(1, 1)), 1);
        QVERIFY(run.cell(1, 1) != QLatin1String("old"));
    }

    void gameNeverSeenFailsAfterTwentyLaunchTicks()
    {
        RunFixture run;
        run.host.launchWait = 10000; // the wait ends when the crashing game has gone
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=crash"), 1, 2});
        run.addJob({0, 0, 1, {}, 1, 2});
        run.begin();
        QCOMPARE(run.status(0), QStringLiteral("Running"));
        // Until the started program has ended, ticks only show the launch.
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            run.tick();
            if (run.title() != QLatin1String("Benchmark: Launching Crysis"))
                break;
            QVERIFY(clock.elapsed() < 10000);
            QTest::qWait(20);
        }
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Launching Crysis."));
        // One dot for each tick without a game. The loop above ended on the first, so these 19
        // ticks lead to 20 dots, and the row must still be running at the last of them.
        for (int dots = 2; dots <= 20; ++dots) {
            run.tick();
            QCOMPARE(run.title(), QStringLiteral("Benchmark: Launching Crysis") +
                                      QString(dots, QLatin1Char('.')));
            QCOMPARE(run.status(0), QStringLiteral("Running"));
        }
        // Has to come before the tick: that one fails the first row and also launches the second
        // job, whose game should not be waited for in the same way.
        run.host.launchWait = 0;
        run.tick();
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QCOMPARE(run.reason(0), QStringLiteral("The game process was not seen within 20 seconds"));
        QCOMPARE(run.status(1), QStringLiteral("Running"));
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
    }

    void crashBeforeAnyResultFails()
    {
        RunFixture run;
        run.addJob({2, 0, 2, QStringLiteral("standin_fault=crash"), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        // Neither of the two runs gave a rate, so the cell shows the sign for no result.
        QCOMPARE(run.cell(0, 1), QStringLiteral("-"));
        QVERIFY(!run.reason(0).isEmpty());
    }

    void hangThenAbortEndsTheGameAndKeepsTheQueue()
    {
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=hang"), 1, 2});
        run.addJob({0, 1, 1, {}, 1, 2});
        run.addJob({0, 2, 1, {}, 1, 2});
        run.begin();
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));
        QVERIFY(run.abortEnabled());
        // The process must be there before the abort, or its disappearance below would prove
        // nothing.
        const std::uint32_t pid = run.gameProcess();
        QVERIFY(pid != 0);
        run.abort();
        run.abort(); // a second click changes nothing
        run.tick();
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Aborting..."));
        // The abort fails only the row that was running. The two behind it stay queued.
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QCOMPARE(run.reason(0), QStringLiteral("Aborted"));
        QCOMPARE(run.status(1), QStringLiteral("Queued"));
        QCOMPARE(run.status(2), QStringLiteral("Queued"));
        // The hanging game does not end by itself, so its going shows that the abort ended it. The
        // tick to idle is delivered only after that.
        QTRY_COMPARE_WITH_TIMEOUT(run.gameProcess(), 0u, 10000);
        run.tick();
        QCOMPARE(run.title(), Idle);
        QVERIFY(run.beginEnabled());

        // A later "Begin Benchmark" goes on with the rows still queued.
        run.begin();
        QVERIFY(run.runToFinished());
        // The aborted row is not queued, so the second run passes it over and it keeps its status.
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
        QCOMPARE(run.status(2), QStringLiteral("Finished"));
    }

    void abortWhileNoRowRuns()
    {
        // After the last job "Abort" stays enabled until the idle tick.
        RunFixture run;
        run.addJob({0, 0, 1, {}, 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QVERIFY(run.abortEnabled());
        run.abort();
        run.tick();
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Aborting..."));
        // With no row running there is nothing to fail: the finished job must not turn into an
        // aborted one.
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        run.tick();
        QCOMPARE(run.title(), Idle);
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QVERIFY(run.beginEnabled());
    }

    void launcherHandingOverIsNotTakenForTheGame()
    {
        RunFixture run;
        run.host.launchWait = 10000;
        run.addJob({0, 0, 2, QStringLiteral("standin_fault=handover"), 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(valueCount(run.cell(0, 1)), 2);
    }

    void beginWhileAGameRunsIsRefused()
    {
        RunFixture run;
        run.addJob({0, 0, 1, {}, 1, 2});
        run.tick();
        // A game started by hand that stays until it is ended.
        QFile config(run.install.crysisDir + QStringLiteral("/Game/Config/quillmark.cfg"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("standin_fault=hang");
        config.close();
        QProcess game;
        game.setWorkingDirectory(run.install.crysisDir + QStringLiteral("/Bin32"));
        game.start(run.install.crysisDir + QStringLiteral("/Bin32/crysis.exe"),
                   {QStringLiteral("+exec quillmark")});
        QVERIFY(game.waitForStarted());
        // A started process may take a moment to be found. Beginning earlier could miss it and
        // launch the job after all.
        QTRY_VERIFY(run.gameProcess() != 0);

        run.begin();
        // The refusal comes within begin() itself, with no tick needed.
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Aborted!"));
        // The refusal names the process in the way: its name, id and folder.
        QCOMPARE(run.dialogs.messages,
                 QStringList(QStringLiteral("Crysis is already running. Please close it first!")));
        // The canonical path resolves links, as the temporary folder may be reached through one
        // while the running process is known by its real folder.
        QCOMPARE(run.dialogs.informativeTexts,
                 QStringList(QStringLiteral("The game: crysis.exe (process %1) in %2/Bin32")
                                 .arg(game.processId())
                                 .arg(QDir(run.install.crysisDir).canonicalPath())));
        QCOMPARE(run.status(0), QStringLiteral("Queued"));
        QVERIFY(run.beginEnabled());
        run.tick();
        QCOMPARE(run.title(), Idle);
        game.kill();
        game.waitForFinished();
    }

    void cancelledDirectoryCheckStopsTheRun()
    {
        RunFixture run;
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            store.setValue(QStringLiteral("crysisPath"), QString());
        }
        run.addJob({0, 0, 1, {}, 1, 2});
        run.tick();
        run.begin();
        // No answer was laid in for the folder dialog, so it counts as cancelled: first the
        // question, then the message, and the run stops.
        QCOMPARE(run.dialogs.captions,
                 QStringList(QStringLiteral("Please select your Crysis root directory")));
        QCOMPARE(run.dialogs.messages,
                 QStringList(QStringLiteral("Please specify the correct Crysis root directory.")));
        run.tick();
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Aborting..."));
        run.tick();
        QCOMPARE(run.title(), Idle);
        // Unlike a missing file, which fails its row, a cancelled question leaves the job queued
        // for a later try.
        QCOMPARE(run.status(0), QStringLiteral("Queued"));
        QVERIFY(run.beginEnabled());
    }

    void directoryChosenDuringTheRunIsUsedForThatRow()
    {
        RunFixture run;
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            store.setValue(QStringLiteral("crysisWarheadPath"), QString());
        }
        // The answer must be in place before begin(), which asks for the missing folder while it
        // prepares the row.
        run.dialogs.directoryAnswers << run.install.warheadDir;
        run.addJob({1, 0, 1, {}, 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        // The settings are read only after the window has closed, so the check covers what
        // outlives it.
        run.closeWindow();
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        QCOMPARE(store.value(QStringLiteral("crysisWarheadPath")).toString(),
                 run.install.warheadDir);
    }

    // Each row names a file to take away, the timedemo that makes the job need it, and the start
    // of the reason expected. The path is relative to the fixture's folder.
    void failedPreparationSkipsToTheNextJob_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<int>("timedemo");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("timedemo beside the program")
            << "app/warhead_demo1.tmd" << 5 << "Timedemo not found: ";
        QTest::newRow("game executable")
            << "Warhead/Bin32/crysis.exe" << 0 << "Game executable not found: ";
    }

    void failedPreparationSkipsToTheNextJob()
    {
        QFETCH(QString, remove);
        QFETCH(int, timedemo);
        QFETCH(QString, reasonStart);
        RunFixture run;
        // remove() fails if there is no such file, so a wrong path in the table above is noticed
        // here and not taken for a passed test.
        QVERIFY(QFile::remove(run.dir.filePath(remove)));
        run.addJob({1, timedemo, 1, {}, 1, 2});
        run.addJob({0, 0, 1, {}, 1, 2});
        run.begin();
        // No tick has been delivered yet: begin() fails the first row and goes straight on to
        // launch the second.
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QVERIFY2(run.reason(0).startsWith(reasonStart), qPrintable(run.reason(0)));
        QVERIFY(run.reason(0).contains(QFileInfo(remove).fileName()));
        QCOMPARE(run.status(1), QStringLiteral("Running"));
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
    }

    void emptyQueueFinishesAtOnce()
    {
        RunFixture run;
        run.begin();
        // With no job to run, the first tick already shows the finished title, and the next one
        // returns to idle.
        run.tick();
        QCOMPARE(run.title(), Finished);
        run.tick();
        QCOMPARE(run.title(), Idle);
    }

    void screenshotButtonsDuringARunChangeNothing()
    {
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_stay_ms=200"), 1, 2});
        run.begin();
        // The buttons are to be pressed while a game is really running, not during its launch.
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));
        run.widget<QPushButton>("browseCrysis")->click();
        run.widget<QPushButton>("browseCrysisWarhead")->click();
        // Both clicks got through, so the unchanged status below is not due to buttons that did
        // nothing.
        QCOMPARE(run.dialogs.openedFolders.size(), 2);
        QCOMPARE(run.status(0), QStringLiteral("Running"));
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
    }

    void windowStaysResponsiveDuringALaunch()
    {
        RunFixture run;
        run.host.launchWait = 1000; // the program waits 30 s; blocking would show either way
        run.addJob({0, 0, 2, QStringLiteral("standin_run_ms=800"), 1, 2});
        QElapsedTimer clock;
        // The clock starts at 0 as well, so the first gap is measured from the start of the run.
        qint64 last = 0;
        qint64 longestGap = 0;
        int beats = 0;
        QTimer heartbeat;
        heartbeat.setInterval(10);
        // Beats are due every 10 ms, but a blocked event loop delivers none. The next beat then
        // finds the whole blocked time as its gap, which must be taken before last is moved on.
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longestGap = qMax(longestGap, clock.elapsed() - last);
            last = clock.elapsed();
            ++beats;
        });
        clock.start();
        heartbeat.start();
        run.begin();
        QVERIFY(run.runToFinished());
        heartbeat.stop();
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        // Without enough beats the limit below would mean little: a timer that never fired would
        // leave the longest gap at 0.
        QVERIFY(beats > 20);
        // Nowhere near the 30 s the launch may wait: the window kept answering.
        QVERIFY2(longestGap < 2000, qPrintable(QString::number(longestGap)));
    }

    void wholeJobWithTheRealTimer()
    {
        RunFixture run;
        // Set before begin(), so that the window's own timer delivers the ticks, one each second.
        run.host.tickMs = 1000;
        run.addJob({0, 0, 1, QStringLiteral("standin_run_ms=1500"), 1, 2});
        run.begin();
        // The waiting macro keeps the event loop going, which lets the timer fire. It watches the
        // row because the finished title lasts for one tick only, while the status stays.
        QTRY_COMPARE_WITH_TIMEOUT(run.status(0), QStringLiteral("Finished"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(run.title(), Idle, 5000);
        QCOMPARE(valueCount(run.cell(0, 1)), 1);
    }

    void closingTheWindowDuringARunLeavesTheGameRunning()
    {
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=hang"), 1, 2});
        run.begin();
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));
        const std::uint32_t pid = run.gameProcess();
        run.closeWindow();
        // Gives a game that was wrongly ended with the window time to go. The same process id must
        // still be found afterwards.
        QTest::qWait(100);
        QCOMPARE(run.gameProcess(), pid);
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        // Closing in the middle of a run must keep the stored folder as well.
        QCOMPARE(store.value(QStringLiteral("crysisPath")).toString(), run.install.crysisDir);
        // The test ends the game itself, since it hangs and the window that started it is gone.
        proc::endProcess(pid);
        QTRY_COMPARE_WITH_TIMEOUT(run.gameProcess(), 0u, 10000);
    }
};

QUILLMARK_GUI_TEST_MAIN(TestRunController)
#include "test_runcontroller.moc"
