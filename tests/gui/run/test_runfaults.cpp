// Faults during unattended runs: games ended from outside or exiting with an error, game
// folders that cannot take the job's files, unusual paths, and the user acting on the
// window while a game runs. Real stand-in games, ticks delivered by the test.
#include "game/gameinterface.h"
#include "guitestmain.h"
#include "run/resultlog.h"
#include "runfixture.h"
#include "runrecorder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <csignal>

namespace {

const QString StaleLine = QStringLiteral("Play Time: 9.99s, Average FPS: 99.99\n");

int valueCount(const QString &cell)
{
    return cell == QLatin1String("-") ? 0 : int(cell.count(QStringLiteral(", ")) + 1);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool runCommand(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

class TestRunFaults : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    // Ended from outside before any result: the row fails; the next job on the same level
    // shows only what its own game wrote.
    void gameKilledFromOutsideFails()
    {
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_fault=hang"), 1, 2});
        run.addJob({0, 0, 3, QStringLiteral("standin_run_ms=10"), 1, 1});
        RunRecorder statuses(run.queue());
        run.begin();
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));
        const std::uint32_t pid = run.gameProcess();
        QVERIFY(pid != 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        QVERIFY(run.runToFinished());

        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QVERIFY2(run.reason(0).startsWith(QStringLiteral("No result in ")),
                 qPrintable(run.reason(0)));
        QCOMPARE(run.cell(0, 1), QStringLiteral("-"));
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
        QCOMPARE(valueCount(run.cell(1, 1)), 3);
        QCOMPARE(run.cell(1, 1), statuses.logAtResults(1));
        QCOMPARE(statuses.statusesOfRow(0),
                 QStringList({QStringLiteral("Running"), QStringLiteral("Failed")}));
        QCOMPARE(statuses.statusesOfRow(1),
                 QStringList({QStringLiteral("Running"), QStringLiteral("Finished")}));
    }

    // Only the end of the process is watched, not how it ended: complete result lines
    // count whatever the exit code; without one the row fails.
    void gameExitingWithAnErrorCode_data()
    {
        QTest::addColumn<QString>("cvars");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("values");
        QTest::newRow("exit code 3 after two runs")
            << "standin_exit=3" << 2 << QStringLiteral("Finished") << 2;
        QTest::newRow("exit code 3, last line cut")
            << "standin_exit=3\nstandin_fault=partial" << 2 << QStringLiteral("Finished") << 1;
        QTest::newRow("exit code 1, the only line cut")
            << "standin_exit=1\nstandin_fault=partial" << 1 << QStringLiteral("Failed") << 0;
    }

    void gameExitingWithAnErrorCode()
    {
        QFETCH(QString, cvars);
        QFETCH(int, runs);
        QFETCH(QString, status);
        QFETCH(int, values);
        RunFixture run;
        run.addJob({1, 0, runs, cvars, 1, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), status);
        QCOMPARE(valueCount(run.cell(0, 1)), values);
        QCOMPARE(valueCount(run.cell(0, 2)), values);
    }

    // Blanks, quotes, '$', ';' and letters beyond ASCII in a 200-character game folder:
    // the game starts there with exactly its arguments, and no shell runs anything.
    void unusualGameFolderThroughARealRun()
    {
        QTemporaryDir probe;
        const QString part = QStringLiteral("Spiele & Tests 'ein' \"zwei\" $HOME $(touch pwned); "
                                            "touch pwned; Ünïcødé ñ 游戏 ");
        const int fixedLength = int(probe.path().size()) + 1 + int(part.size()) + 7; // "/Crysis"
        RunFixture run(part + QString(200 - fixedLength, QLatin1Char('x')));
        QCOMPARE(run.install.crysisDir.size(), 200);
        run.addJob({0, 0, 1, {}, 0, 2});
        run.begin();
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(valueCount(run.cell(0, 1)), 1);
        const QString bin = run.install.crysisDir + QStringLiteral("/Bin32");
        QCOMPARE(recordedLaunch(bin), QStringList({bin, "-DX9", "-DEVMODE", "+exec quillmark"}));
        QVERIFY(!QFileInfo::exists(bin + QStringLiteral("/pwned")));
        QVERIFY(!QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
    }

    // A game folder that cannot take the job's files: the job fails with the reason before
    // its game starts, the stale log of an earlier run is not read, the next job runs.
    void unusableGameFolderStopsTheJob_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reasonStart");
        QTest::newRow("Game/Config missing") << "no config"
                                             << "Cannot write the configuration ";
        QTest::newRow("Game/Config is a file") << "config file"
                                               << "Cannot write the configuration ";
        QTest::newRow("level folder missing") << "no level"
                                              << "Cannot empty the result log ";
        QTest::newRow("game folder read-only") << "read-only"
                                               << "Cannot write the configuration ";
        QTest::newRow("disk full") << "disk full"
                                   << "Cannot write the configuration ";
        // Written in place when its folder takes no new file, but never through a link: the
        // file it points to, outside the game folder, stays as it is.
        QTest::newRow("configuration a link in a read-only folder")
            << "link out"
            << "Cannot write the configuration ";
    }

    void unusableGameFolderStopsTheJob()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reasonStart);
        RunFixture run;
        run.addJob({0, 0, 1, {}, 1, 2});
        run.addJob({1, 0, 1, {}, 1, 2});
        const QString game = run.install.crysisDir + QStringLiteral("/Game");
        const QString levelFolder = game + QStringLiteral("/Levels/") + run.job(0).job.level;
        QVERIFY(writeFile(levelFolder + QStringLiteral("/quillmark.log"), StaleLine.toLatin1()));

        QStringList mounted;
        auto unmount = qScopeGuard([&mounted] {
            for (auto it = mounted.crbegin(); it != mounted.crend(); ++it)
                runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), *it});
        });
        if (damage == QLatin1String("no config")) {
            QVERIFY(QDir(game + QStringLiteral("/Config")).removeRecursively());
        } else if (damage == QLatin1String("config file")) {
            QVERIFY(QDir(game + QStringLiteral("/Config")).removeRecursively());
            QVERIFY(writeFile(game + QStringLiteral("/Config"), "not a folder"));
        } else if (damage == QLatin1String("no level")) {
            QVERIFY(QDir(levelFolder).removeRecursively());
        } else if (damage == QLatin1String("read-only")) {
            // Permissions do not bind root; a read-only mount binds everyone.
            if (!runCommand(QStringLiteral("mount"), {QStringLiteral("--bind"), game, game}))
                QSKIP("A read-only mount needs root and the right to mount");
            mounted << game;
            QVERIFY(runCommand(QStringLiteral("mount"),
                               {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), game}));
            QVERIFY(!writeFile(game + QStringLiteral("/probe"), "x"));
        } else if (damage == QLatin1String("link out")) {
            const QString config = game + QStringLiteral("/Config");
            QVERIFY(writeFile(run.dir.filePath(QStringLiteral("outside.cfg")), "keep me"));
            QFile::remove(config + QStringLiteral("/quillmark.cfg"));
            QVERIFY(QFile::link(run.dir.filePath(QStringLiteral("outside.cfg")),
                                config + QStringLiteral("/quillmark.cfg")));
            if (!runCommand(QStringLiteral("mount"), {QStringLiteral("--bind"), config, config}))
                QSKIP("A read-only mount needs root and the right to mount");
            mounted << config;
            QVERIFY(runCommand(QStringLiteral("mount"),
                               {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), config}));
        } else if (damage == QLatin1String("disk full")) {
            // Game/Config on a small file system, filled to the last byte.
            const QString config = game + QStringLiteral("/Config");
            if (!runCommand(QStringLiteral("mount"),
                            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                             QStringLiteral("size=1m"), QStringLiteral("tmpfs"), config}))
                QSKIP("A small file system needs root and the right to mount");
            mounted << config;
            QFile filler(config + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            filler.close();
            QVERIFY(!writeFile(config + QStringLiteral("/probe"), block));
        }

        RunRecorder statuses(run.queue());
        run.begin();
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QVERIFY2(run.reason(0).startsWith(reasonStart), qPrintable(run.reason(0)));
        QCOMPARE(run.cell(0, 1), QStringLiteral("-"));
        QCOMPARE(run.status(1), QStringLiteral("Running"));
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Failed"));
        QCOMPARE(run.cell(0, 1), QStringLiteral("-"));
        QCOMPARE(statuses.statusesOfRow(0), QStringList(QStringLiteral("Failed")));
        QCOMPARE(run.status(1), QStringLiteral("Finished"));
        QCOMPARE(valueCount(run.cell(1, 1)), 1);
        QVERIFY(!run.cell(1, 1).contains(QStringLiteral("99.99")));
        // The failed job's game never started.
        QVERIFY(recordedLaunch(run.install.crysisDir + QStringLiteral("/Bin32")).isEmpty());
        if (damage == QLatin1String("link out")) {
            QVERIFY2(run.reason(0).contains(QStringLiteral("is a link")),
                     qPrintable(run.reason(0)));
            QFile outside(run.dir.filePath(QStringLiteral("outside.cfg")));
            QVERIFY(outside.open(QIODevice::ReadOnly));
            QCOMPARE(outside.readAll(), QByteArray("keep me"));
        }
    }

    // Queue commands and directory checks while a game runs: the running job is marked
    // once, on its own row if it still has one; rows added meanwhile run with their own
    // results.
    void userActsOnTheWindowWhileAGameRuns()
    {
        RunFixture run;
        run.addJob({0, 0, 1, QStringLiteral("standin_stay_ms=500"), 1, 2});
        run.addJob({0, 1, 2, {}, 1, 2});
        RunRecorder statuses(run.queue());
        const int first = statuses.serial(0);
        run.begin();
        QVERIFY(
            run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Running..."); }));
        auto *view = run.widget<QTableView>("queueView");
        view->setCurrentIndex(run.model()->index(0, 0));
        run.widget<QPushButton>("toggleStatus")->click(); // the running row keeps its status
        QCOMPARE(run.status(0), QStringLiteral("Running"));
        run.widget<QPushButton>("toggleStatusAll")->click();
        view->setCurrentIndex(run.model()->index(1, 0));
        run.widget<QPushButton>("toggleStatus")->click();
        QCOMPARE(run.status(1), QStringLiteral("Skip"));
        run.widget<QPushButton>("toggleStatus")->click();
        run.dialogs.directoryAnswers << run.install.crysisDir << run.install.warheadDir;
        run.widget<QPushButton>("selcrysisdir")->click();
        run.widget<QPushButton>("selcrysiswarhead")->click();
        run.tick();
        QCOMPARE(run.status(0), QStringLiteral("Running"));

        run.widget<QPushButton>("clearQueue")->click();
        QCOMPARE(run.model()->rowCount(), 0);
        run.addJob({1, 0, 3, {}, 1, 2});
        run.addJob({0, 0, 2, {}, 1, 1});
        QVERIFY(run.runToFinished());
        QCOMPARE(statuses.statusesOf(first), QStringList(QStringLiteral("Running")));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(statuses.statusesOfRow(row),
                     QStringList({QStringLiteral("Running"), QStringLiteral("Finished")}));
        }
        QCOMPARE(valueCount(run.cell(0, 1)), 3);
        QCOMPARE(valueCount(run.cell(1, 1)), 2);
    }

    // "Begin Benchmark" clicked again while the first job's directory is being asked for:
    // ticks in the dialog do not give the button back, and one game is started.
    void beginAgainDuringTheDirectoryDialog()
    {
        RunFixture run;
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            store.setValue(QStringLiteral("crysisPath"), QString());
        }
        run.addJob({0, 0, 1, QStringLiteral("standin_stay_ms=200"), 1, 2});
        run.tick();
        RunRecorder statuses(run.queue());
        int dialogs = 0;
        run.dialogs.duringDirectoryDialog = [&] {
            if (++dialogs > 1)
                return;
            run.tick();
            run.tick();
            QVERIFY(!run.beginEnabled());
            run.begin();
            run.begin();
        };
        run.dialogs.directoryAnswers << run.install.crysisDir << run.install.crysisDir;
        run.begin();
        QCOMPARE(dialogs, 1);
        QCOMPARE(run.status(0), QStringLiteral("Running"));
        QVERIFY(run.runToFinished());
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(statuses.statusesOfRow(0),
                 QStringList({QStringLiteral("Running"), QStringLiteral("Finished")}));
        run.tick();
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Idle"));
        QVERIFY(run.beginEnabled());
    }

    // "Abort" pressed while the next job's directory is being asked for: that job is not
    // started, and the run ends.
    void abortDuringTheDirectoryDialog()
    {
        RunFixture run;
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            store.setValue(QStringLiteral("crysisWarheadPath"), QString());
        }
        run.addJob({0, 0, 1, {}, 1, 2});
        run.addJob({1, 0, 1, {}, 1, 2});
        run.dialogs.duringDirectoryDialog = [&] {
            run.abort();
            run.tick();
            run.abort();
            run.tick();
        };
        run.dialogs.directoryAnswers << run.install.warheadDir;
        run.begin();
        QVERIFY(run.tickUntil([&] { return run.title() == QLatin1String("Benchmark: Idle"); }));
        QCOMPARE(run.status(0), QStringLiteral("Finished"));
        QCOMPARE(run.status(1), QStringLiteral("Queued"));
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(20);
            run.tick();
            QCOMPARE(run.gameProcess(), 0u);
        }
        QCOMPARE(run.title(), QStringLiteral("Benchmark: Idle"));
        QVERIFY(recordedLaunch(run.install.warheadDir + QStringLiteral("/Bin32")).isEmpty());
        QVERIFY(run.beginEnabled());
    }
};

QUILLMARK_GUI_TEST_MAIN(TestRunFaults)
#include "test_runfaults.moc"
