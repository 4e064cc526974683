// The run controller without a window: a QCoreApplication, a job list and an owner that only
// records, as a program without a display drives it. Real stand-in games, ticks delivered
// by the test.
#include "fakehost.h"
#include "jobfixtures.h"
#include "queue/jobdescription.h"
#include "queuetexts.h"
#include "recordingowner.h"
#include "results/resultshistory.h"
#include "run/runcontroller.h"

#include <QCoreApplication>
#include <QTemporaryDir>

class TestHeadlessRun : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    StandInInstallation install;

    void addJob(JobQueue &jobs, const QString &cvars, int runs)
    {
        BenchmarkJob job = fixtures::crysisAllHighJob();
        job.customCvars = cvars;
        job.demoLoops = runs;
        jobs.append(job, describeJob(job));
    }

    // Ticks every 15 ms until the controller is idle again; false after 20 s.
    bool tickUntilIdle(RunController &controller)
    {
        for (int i = 0; i < 20000 / 15; ++i) {
            QTest::qWait(15);
            controller.tick();
            if (controller.state() == RunState::Idle)
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        LAY_OUT_INSTALLATION(dir.path());
        install = standInInstallation(dir.path());
        qputenv("QUILLMARK_STANDIN_MIN_LIFETIME_MS", "200");
    }
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void queueRunsToTheEndWithoutAWindow()
    {
        FakeHost host;
        host.appDir = install.appDir;
        JobQueue jobs;
        addJob(jobs, QString(), 2);
        addJob(jobs, QStringLiteral("standin_fault=partial"), 1); // no result line
        RecordingOwner owner;
        owner.roots = {install.crysisDir, install.warheadDir};
        ResultsHistory history(dir.filePath(QStringLiteral("history/results.csv")));
        RunController controller(owner, jobs, &history);

        controller.begin();
        QCOMPARE(controller.state(), RunState::Launching);
        QCOMPARE(cellText(jobs, 0, StatusColumn), QStringLiteral("Running"));
        QVERIFY(tickUntilIdle(controller));

        QCOMPARE(cellText(jobs, 0, StatusColumn), QStringLiteral("Finished"));
        QCOMPARE(cellText(jobs, 0, FpsColumn).count(QStringLiteral(", ")), 1); // two runs
        QCOMPARE(cellText(jobs, 1, StatusColumn), QStringLiteral("Failed"));
        QVERIFY(statusReason(jobs.at(1)).startsWith(QStringLiteral("No result in")));
        QVERIFY(owner.titles.contains(QStringLiteral("Benchmark: Running...")));
        QCOMPARE(owner.titles.last(), QStringLiteral("Benchmark: Finished"));
        // Each search checks the directory of the row it starts, and of no other: the first
        // job's, the second job's, then none.
        QCOMPARE(owner.checkedGames, QList<Game>(2, Game::Crysis));
        QVERIFY(owner.messages.isEmpty());
        QVERIFY(owner.historyErrors.isEmpty());

        // Both ended jobs reached the history, after its header.
        QFile file(history.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 3);

        controller.tick();
        QCOMPARE(owner.titles.last(), QStringLiteral("Benchmark: Idle"));
        QCOMPARE(owner.buttons, qMakePair(true, false));
    }

    // A row that will not run is neither checked nor prepared: a Crysis Warhead row that is
    // done or skipped raises no directory question (its directory is unknown here) before
    // the Crysis row below it starts, and keeps its status.
    void rowsThatDoNotStartAreNotChecked_data()
    {
        QTest::addColumn<int>("statusAbove");
        QTest::newRow("Finished") << int(StatusFinished);
        QTest::newRow("Failed") << int(StatusFailed);
        QTest::newRow("Skip") << int(StatusSkip);
    }
    void rowsThatDoNotStartAreNotChecked()
    {
        QFETCH(int, statusAbove);
        FakeHost host;
        host.appDir = install.appDir;
        JobQueue jobs;
        addJob(jobs, QString(), 1);
        jobs.change(0, [](QueuedJob &job) { job.job.game = Game::Warhead64; });
        jobs.setStatus(0, JobStatus(statusAbove));
        addJob(jobs, QString(), 1);
        RecordingOwner owner;
        owner.roots = {install.crysisDir, QString()}; // no Crysis Warhead directory
        RunController controller(owner, jobs, nullptr);

        controller.begin();
        QCOMPARE(controller.state(), RunState::Launching);
        QCOMPARE(owner.checkedGames, QList<Game>{Game::Crysis});
        QCOMPARE(cellText(jobs, 0, StatusColumn), statusText(JobStatus(statusAbove)));
        QCOMPARE(cellText(jobs, 1, StatusColumn), QStringLiteral("Running"));
        QVERIFY(tickUntilIdle(controller));
        QCOMPARE(cellText(jobs, 1, StatusColumn), QStringLiteral("Finished"));
        QCOMPARE(owner.checkedGames, QList<Game>{Game::Crysis});
    }

    void missingGameDirectoryAbortsBeforeAnyLaunch()
    {
        FakeHost host;
        host.appDir = install.appDir;
        JobQueue jobs;
        addJob(jobs, QString(), 2);
        RecordingOwner owner; // no directories: the check fails
        RunController controller(owner, jobs, nullptr);

        controller.begin();
        QCOMPARE(controller.state(), RunState::Aborting);
        controller.tick();
        QCOMPARE(owner.titles.last(), QStringLiteral("Benchmark: Aborting..."));
        QCOMPARE(controller.state(), RunState::Idle);
        QCOMPARE(cellText(jobs, 0, StatusColumn), QStringLiteral("Queued"));
    }
};

QUILLMARK_TEST_MAIN(TestHeadlessRun)

#include "test_headlessrun.moc"
