// Windows games run under Wine, through the whole run. One crashes: Wine's debugger shows
// its crash dialog and keeps the crashed game alive, and the run must close both and go on
// with the next job. One plays its runs: it is started through the Windows command of the
// run options, with the game's arguments, and its row finishes with its results. The game
// is a MinGW-built program (tests/core/os/windows/crash_win.cpp) run by Wine in a private
// prefix on a private virtual display, made once for all tests; both are removed at the end.
#include "guitestmain.h"
#include "os/processprobe.h"
#include "privatexserver.h"
#include "run/runoptions.h"
#include "run/watchdog.h"
#include "runfixture.h"
#include "winegame.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

// A Wine debugger started after `since` that still runs, or 0.
proc::ProcessId debuggerSince(proc::StartClock since)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const auto pid = proc::ProcessId(entry.toUInt(&number));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!number || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QString first = QString::fromLocal8Bit(cmdline.readAll().split('\0').value(0));
        const auto started = proc::processStartTime(pid);
        if (first.contains(QLatin1String("winedbg"), Qt::CaseInsensitive) && started &&
            *started > since)
            return pid;
    }
    return 0;
}

constexpr int TickMs = 250;

} // namespace

class TestRunCrash : public QObject
{
    Q_OBJECT

private slots:
    // A virtual display of our own (Wine shows its crash dialog only on a display) and a
    // Wine prefix, made before any run so that a game starts within the launch ticks.
    void initTestCase()
    {
        crashWin = QStringLiteral(QUILLMARK_CRASH_WIN_EXE);
        if (crashWin.isEmpty() || !QFile::exists(crashWin)) {
            wineMissing =
                QStringLiteral("No MinGW-w64 compiler (g++-mingw-w64-x86-64-posix) to build the "
                               "Windows game");
            return;
        }
        for (const char *tool : {"wine", "wineboot", "wineserver", "Xvfb"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                wineMissing = QStringLiteral("%1 is missing (packages wine, wine64, xvfb)")
                                  .arg(QLatin1String(tool));
                return;
            }
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(xserver.start(QStringLiteral("1024x768x24"), 20000), qPrintable(xserver.error()));

        QVERIFY(wineDir.isValid());
        qputenv("WINEPREFIX", wineDir.filePath(QStringLiteral("prefix")).toLocal8Bit());
        qputenv("WINEDEBUG", "-all");
        qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
        qputenv("DISPLAY", xserver.display().toLocal8Bit());
        qunsetenv("WAYLAND_DISPLAY");
        wineStarted = true;
        QVERIFY(makeWinePrefix(wineDir.filePath(QStringLiteral("prefix"))));
        qInfo("Wine prefix made in %lld ms", clock.elapsed());
    }

    void cleanupTestCase()
    {
        if (wineStarted) {
            ranToEnd(QStringLiteral("wineserver"), {QStringLiteral("-k")}, 30000);
            ranToEnd(QStringLiteral("wineserver"), {QStringLiteral("-w")}, 30000);
        }
        xserver.stop();
    }

    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void crashDialogUnderWineEndsTheJob()
    {
        if (!wineMissing.isEmpty())
            QSKIP(qPrintable(wineMissing));

        RunFixture fixture;
        QVERIFY(replaceGame(crashWin, fixture.install.crysisDir));
        const proc::StartClock before = proc::startClockNow();
        fixture.addJob({0, 0, 1, QString(), 1, 1});                           // crashes
        fixture.addJob({1, 0, 1, QStringLiteral("standin_run_ms=10"), 1, 1}); // the stand-in
        fixture.begin();

        QElapsedTimer clock;
        clock.start();
        while (fixture.status(0) != QLatin1String("Failed") && clock.elapsed() < 120000) {
            QTest::qWait(TickMs);
            fixture.tick();
        }
        const qint64 failedAtMs = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(fixture.status(0), QStringLiteral("Failed"));
        QCOMPARE(fixture.reason(0), Watchdog::crashReason());
        QString marker;
        for (const QString &bin : {QStringLiteral("/Bin32"), QStringLiteral("/Bin64")}) {
            if (QFile::exists(fixture.install.crysisDir + bin + QStringLiteral("/crashed")))
                marker = fixture.install.crysisDir + bin + QStringLiteral("/crashed");
        }
        QVERIFY2(!marker.isEmpty(), "the game did not crash");
        const qint64 crashedAtMs =
            QFileInfo(marker).fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
        qInfo("crash to \"Failed\": %lld ms (ticks every %d ms)", failedAtMs - crashedAtMs, TickMs);
        // A few ticks after the crash, Wine's debugger taking its time to come up included.
        QVERIFY2(failedAtMs - crashedAtMs < 20 * TickMs + 2000,
                 qPrintable(QString::number(failedAtMs - crashedAtMs)));

        QVERIFY(fixture.tickUntil(
            [&] { return fixture.title() == QLatin1String("Benchmark: Finished"); }, 60000));
        QCOMPARE(fixture.status(1), QStringLiteral("Finished"));
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(debuggerSince(before), 0u, 10000);
    }

    // The Windows command is a script of ours that notes its arguments and hands them on to
    // Wine: the game is started through it with the arguments it gets without one, reads
    // its configuration and writes its results.
    void windowsGameStartsThroughWindowsCommand()
    {
        if (!wineMissing.isEmpty())
            QSKIP(qPrintable(wineMissing));
        RunFixture fixture;
        QVERIFY(replaceGame(crashWin, fixture.install.crysisDir));
        const QString marker = fixture.dir.filePath(QStringLiteral("started-through.txt"));
        const QString script = fixture.dir.filePath(QStringLiteral("wine wrapper/run-wine"));
        QDir().mkpath(QFileInfo(script).path());
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n[ \"$1\" = --quiet ] || exit 3\nshift\nprintf '%s\\n' \"$@\" > '" +
                   QFile::encodeName(marker) + "'\nexec wine \"$@\"\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        RunOptions options;
        options.windowsCommand = QStringLiteral("\"%1\" --quiet").arg(script);
        storeOptions(options);

        fixture.addJob({0, 0, 2, QStringLiteral("standin_windows=results"), 1, 1});
        fixture.begin();
        // Ticks as far apart as in the crash test: the launch's ticks give Wine a few seconds
        // to bring the game up (at the fixture's pace they would be over in a moment).
        QElapsedTimer clock;
        clock.start();
        while (fixture.title() != QLatin1String("Benchmark: Finished") && clock.elapsed() < 90000) {
            QTest::qWait(TickMs);
            fixture.tick();
        }
        QVERIFY2(fixture.status(0) == QLatin1String("Finished"), qPrintable(fixture.reason(0)));
        QCOMPARE(fixture.cell(0, 1), QStringLiteral("48.54, 48.54"));

        const QString bin = fixture.install.crysisDir + QStringLiteral("/Bin32");
        const QStringList arguments = {"-DX10", "-DEVMODE", "+exec quillmark"};
        const QStringList through = fileLines(marker);
        QCOMPARE(through.mid(1), arguments);
        QCOMPARE(QFileInfo(through.value(0)).canonicalFilePath(),
                 QFileInfo(bin + QStringLiteral("/crysis.exe")).canonicalFilePath());
        // What the game itself got: Wine's name of the folder, then the same arguments.
        const QStringList got = fileLines(bin + QStringLiteral("/standin-launch.txt"));
        QVERIFY2(got.value(0).endsWith(QLatin1String("\\Bin32"), Qt::CaseInsensitive),
                 qPrintable(got.value(0)));
        QCOMPARE(got.mid(1), arguments);
    }

    // A Windows command that is not there fails the job of a Windows game with the reason,
    // and the queue goes on. Needs no Wine: the game only has to be a Windows executable.
    void missingWindowsCommandFailsTheJob()
    {
        RunFixture fixture;
        QFile game(fixture.install.crysisDir + QStringLiteral("/Bin32/crysis.exe"));
        QVERIFY(game.remove());
        QVERIFY(game.open(QIODevice::WriteOnly));
        game.write("MZ\x90\0", 4);
        game.close();
        RunOptions options;
        options.windowsCommand = QStringLiteral("quillmark-no-such-wine run");
        storeOptions(options);

        fixture.addJob({});
        fixture.addJob({1, 0, 1, QString(), 1, 1}); // the stand-in, no Windows program
        fixture.begin();
        QVERIFY(fixture.runToFinished());
        QCOMPARE(fixture.status(0), QStringLiteral("Failed"));
        QCOMPARE(fixture.reason(0),
                 QStringLiteral("Cannot start quillmark-no-such-wine: not found"));
        QCOMPARE(fixture.status(1), QStringLiteral("Finished"));
    }

private:
    QString crashWin;
    QString wineMissing; // why the Wine tests skip; empty when they can run
    PrivateXServer xserver;
    QTemporaryDir wineDir;
    bool wineStarted = false;
};

QUILLMARK_GUI_TEST_MAIN(TestRunCrash)
#include "test_runcrash.moc"
