// Frame times of a Windows game under Debian's Wine, through a whole job with "Record frame
// times" on: a MinGW-built Direct3D 9 game (tests/core/os/windows/d3d9game_win.cpp) presents
// a fixed number of frames per run through Wine's OpenGL renderer on a private Xvfb display
// (Mesa's software OpenGL), and the OpenGL capture that the run preloads records them. Every
// run gets its frame figures, with the frames the game presented in that run (within 2: the
// run's start is the game's own timer). The 64-bit game, and the 32-bit one where Wine can run
// 32-bit programs (wine32, and a kernel that runs 32-bit programs).
#include "guitestmain.h"
#include "results/framestats.h"
#include "results/framestatsrow.h"
#include "results/runstats.h"
#include "resultschartdialog.h"
#include "run/runoptions.h"
#include "runfixture.h"
#include "winegame.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>

namespace {

// The run gives a launched game 20 ticks to show up; Wine on a busy machine takes 10-20 s to
// bring a game up from a fresh start, so the ticks come 2 s apart.
constexpr int TickMs = 2000;
constexpr int FramesPerRun = 300; // a frame more or less at a run's ends stays well inside
// the 2 % by which the frames' average may differ from the game's

bool run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// Whether Wine runs 32-bit Windows programs here: its 32-bit loader (wine32) is there and
// this kernel starts it.
QString wine32Missing()
{
    const QString loader = QStringLiteral("/usr/lib/wine/wine");
    if (!QFile::exists(loader))
        return QStringLiteral("no Wine for 32-bit programs (wine32:i386)");
    if (!run(loader, {QStringLiteral("--version")}, 30000))
        return QStringLiteral("this kernel runs no 32-bit programs, so neither does wine32");
    return {};
}

} // namespace

class TestWinFrameTimes : public QObject
{
    Q_OBJECT

    QString wineMissing; // why the tests skip; empty when they can run
    QProcess xvfb;
    QTemporaryDir wineDir;
    bool wineStarted = false;

private slots:
    void initTestCase()
    {
        if (!QFile::exists(QStringLiteral(QUILLMARK_D3D9GAME_EXE))) {
            wineMissing = QStringLiteral("No MinGW-w64 compiler (g++-mingw-w64-x86-64-posix) to "
                                         "build the Windows game");
            return;
        }
        for (const char *tool : {"wine", "wineboot", "wineserver", "Xvfb"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
                wineMissing = QStringLiteral("%1 is missing (packages wine, wine64, xvfb)")
                                  .arg(QLatin1String(tool));
                return;
            }
        }
        xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24")});
        QVERIFY(xvfb.waitForReadyRead(20000));
        const QByteArray display = xvfb.readLine().trimmed();
        QVERIFY(!display.isEmpty());
        QVERIFY(wineDir.isValid());
        qputenv("WINEPREFIX", wineDir.filePath(QStringLiteral("prefix")).toLocal8Bit());
        qputenv("WINEDEBUG", "-all");
        qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
        qputenv("DISPLAY", ":" + display);
        qunsetenv("WAYLAND_DISPLAY");
        wineStarted = true;
        QVERIFY(makeWinePrefix(wineDir.filePath(QStringLiteral("prefix"))));
    }

    void cleanupTestCase()
    {
        if (wineStarted) {
            run(QStringLiteral("wineserver"), {QStringLiteral("-k")}, 30000);
            run(QStringLiteral("wineserver"), {QStringLiteral("-w")}, 30000);
        }
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            if (!xvfb.waitForFinished(10000))
                xvfb.kill();
        }
    }

    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void everyRunGetsItsFrames_data()
    {
        QTest::addColumn<QString>("game");
        QTest::newRow("64-bit") << QStringLiteral(QUILLMARK_D3D9GAME_EXE);
        QTest::newRow("32-bit") << QStringLiteral(QUILLMARK_D3D9GAME32_EXE);
    }
    void everyRunGetsItsFrames()
    {
        QFETCH(QString, game);
        if (!wineMissing.isEmpty())
            QSKIP(qPrintable(wineMissing));
        if (game == QLatin1String(QUILLMARK_D3D9GAME32_EXE)) {
            if (!QFile::exists(game))
                QSKIP("No i686 MinGW-w64 compiler (g++-mingw-w64-i686-posix)");
            const QString missing = wine32Missing();
            if (!missing.isEmpty())
                QSKIP(qPrintable(missing));
        }
        RunFixture fixture;
        QVERIFY(replaceGame(game, fixture.install.crysisDir));
        RunOptions options;
        options.recordFrameTimes = true;
        storeOptions(options);
        fixture.addJob({0, 0, 2, QStringLiteral("standin_d3d9_frames=%1").arg(FramesPerRun), 1, 1});
        fixture.begin();
        QElapsedTimer clock;
        clock.start();
        while (fixture.title() != QLatin1String("Benchmark: Finished") &&
               clock.elapsed() < 180000) {
            QTest::qWait(TickMs);
            fixture.tick();
        }
        QVERIFY2(fixture.status(0) == QLatin1String("Finished"), qPrintable(fixture.reason(0)));

        QStringList presented;
        for (const QString &bin : {QStringLiteral("/Bin32"), QStringLiteral("/Bin64")}) {
            const QString file = fixture.install.crysisDir + bin + "/d3d9game-presented.txt";
            if (QFile::exists(file))
                presented = fileLines(file);
        }
        QCOMPARE(presented,
                 QStringList({QString::number(FramesPerRun), QString::number(FramesPerRun)}));

        const QString fpsTooltip = fixture.tooltip(0, FpsColumn);
        const RecordedFrameTimes frameTimes = fixture.job(0).frameTimes;
        QVERIFY2(frameTimes.recorded(), qPrintable(fpsTooltip));
        QCOMPARE(frameTimes.spans.size(), 2);
        const JobFrameStats stats = jobFrameStats(frameTimes.timestamps, frameTimes.spans);
        const QList<double> gameFps = fixture.rates(0);
        QCOMPARE(gameFps.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const int frames = stats.runs.at(i).frames;
            qInfo("%s game, run %d: %d frames recorded, %s presented", QTest::currentDataTag(),
                  i + 1, frames, qPrintable(presented.at(i)));
            QVERIFY2(qAbs(frames - FramesPerRun) <= 2, qPrintable(QString::number(frames)));
            // The frames' average agrees with the game's: the run's boundaries are right.
            QVERIFY2(!differsFromGame(stats.runs.at(i).averageFps, gameFps.at(i)),
                     qPrintable(fpsTooltip));
        }
        qInfo().noquote() << fpsTooltip;

        // The plot of the two runs, saved for a look (QUILLMARK_ARTEFACTS, when set).
        const QString folder = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
        if (folder.isEmpty())
            return;
        fixture.window().findChild<QAction *>(QStringLiteral("chartAction"))->trigger();
        auto *dialog = fixture.window().findChild<ResultsChartDialog *>();
        QVERIFY(dialog && dialog->frameTimePlot());
        dialog->showFrameTimes(true);
        dialog->resize(1200, 700);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(dialog->saveImage(folder + QStringLiteral("/winframetimes-") +
                                  QLatin1String(QTest::currentDataTag()) + QStringLiteral(".png")));
    }
};

QUILLMARK_GUI_TEST_MAIN(TestWinFrameTimes)
#include "test_winframetimes.moc"
