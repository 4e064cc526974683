// A Windows game that crashes under Wine: Wine's debugger shows its crash dialog and keeps
// the crashed game alive. The run must close both and go on with the next job. The game is
// a MinGW-built program (tests/core/os/windows/crash_win.cpp) run by Wine in a private
// prefix on a private virtual display; both are removed at the end.
#include "os/processprobe.h"
#include "run/watchdog.h"
#include "runfixture.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

constexpr int TickMs = 250;

bool run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
}

// Puts the Windows game in the place of every stand-in of the folder; false when none.
bool replaceGame(const QString &from, const QString &gameDir)
{
    int replaced = 0;
    for (const QString &exe :
         {QStringLiteral("/Bin32/crysis.exe"), QStringLiteral("/Bin64/crysis64.exe")}) {
        if (QFile::exists(gameDir + exe) &&
            (!QFile::remove(gameDir + exe) || !QFile::copy(from, gameDir + exe))) {
            return false;
        }
        replaced += QFile::exists(gameDir + exe) ? 1 : 0;
    }
    return replaced > 0;
}

} // namespace

class TestRunCrash : public QObject
{
    Q_OBJECT

private slots:
    void crashDialogUnderWineEndsTheJob()
    {
        const QString crashWin = QStringLiteral(QUILLMARK_CRASH_WIN_EXE);
        if (crashWin.isEmpty() || !QFile::exists(crashWin))
            QSKIP("No MinGW-w64 compiler (g++-mingw-w64-x86-64-posix) to build the Windows game");
        for (const char *tool : {"wine", "wineboot", "wineserver", "Xvfb"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing (packages wine, wine64, xvfb)")
                                     .arg(QLatin1String(tool))));
        }
        QCOMPARE(Host::current().findGameProcess(), 0u);

        // Wine shows its crash dialog only on a display: a virtual one of our own.
        QProcess xvfb;
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")});
        auto stopXvfb = qScopeGuard([&] {
            xvfb.terminate();
            if (!xvfb.waitForFinished(10000))
                xvfb.kill();
        });
        QVERIFY(xvfb.waitForReadyRead(20000));
        const QByteArray display = xvfb.readLine().trimmed();
        QVERIFY(!display.isEmpty());

        QTemporaryDir work;
        qputenv("WINEPREFIX", work.filePath(QStringLiteral("prefix")).toLocal8Bit());
        qputenv("WINEDEBUG", "-all");
        qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
        qputenv("DISPLAY", ":" + display);
        qunsetenv("WAYLAND_DISPLAY");
        auto stopWine = qScopeGuard([] {
            run(QStringLiteral("wineserver"), {QStringLiteral("-k")}, 30000);
            run(QStringLiteral("wineserver"), {QStringLiteral("-w")}, 30000);
        });
        // The prefix is made before the run, so the game starts within the launch ticks.
        QVERIFY(run(QStringLiteral("wineboot"), {QStringLiteral("-i")}, 240000));
        QVERIFY(run(QStringLiteral("wineserver"), {QStringLiteral("-w")}, 120000));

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
        QTRY_COMPARE_WITH_TIMEOUT(proc::findCrashReporter(before, 0), 0u, 10000);
    }
};

QTEST_MAIN(TestRunCrash)
#include "test_runcrash.moc"
