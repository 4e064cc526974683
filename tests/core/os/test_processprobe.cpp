// Process facts and the crash reporter search against real processes: shells that spin
// or sleep, and sleeping programs whose first argument is set as Wine's debugger sets it.
#include "os/processprobe.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace {

// A child process ended with the test.
class Child
{
public:
    // Runs a shell command; "exec -a NAME" in it sets the first argument of the program.
    explicit Child(
        const QString &command, std::function<void()> modifier = {},
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        const QString &workingFolder = QString())
    {
        process.setProcessEnvironment(environment);
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        if (modifier)
            process.setChildProcessModifier(modifier);
        process.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command});
        process.waitForStarted(5000);
    }
    ~Child()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    proc::ProcessId pid() const { return proc::ProcessId(process.processId()); }
    // The first argument once the shell has run the command in its place.
    QByteArray firstArgument() const
    {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(process.processId()));
        if (!cmdline.open(QIODevice::ReadOnly))
            return {};
        return cmdline.readAll().split('\0').value(0);
    }

private:
    QProcess process;
};

// The first child of a process, or 0.
proc::ProcessId childOf(proc::ProcessId pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return proc::ProcessId(QString::fromLatin1(children.readAll()).section(' ', 0, 0).toUInt());
}

QByteArray firstArgumentOf(proc::ProcessId pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll().split('\0').value(0)
                                             : QByteArray();
}

// A game that starts a program under `name` as its child: the child, once it runs under
// that name.
proc::ProcessId startedChild(const Child &game, const QString &name)
{
    proc::ProcessId child = 0;
    for (int look = 0; look < 500 && firstArgumentOf(child) != name.toLocal8Bit(); ++look) {
        QTest::qSleep(10);
        child = childOf(game.pid());
    }
    return child;
}

QString gameStarting(const QString &name)
{
    return QStringLiteral("(exec -a '%1' sleep 60) & exec sleep 60").arg(name);
}

// Moves on past the current tick of the start-time clock, so that what starts next
// starts strictly after `launch`.
proc::StartClock launchNow()
{
    const proc::StartClock launch = proc::startClockNow();
    while (proc::startClockNow() == launch)
        QTest::qSleep(2);
    return launch;
}

} // namespace

class ProcessProbeTest : public QObject
{
    Q_OBJECT

private slots:
    void cpuTimeGrowsOnlyWhileWorking()
    {
        Child spinner(QStringLiteral("while :; do :; done"));
        Child sleeper(QStringLiteral("exec sleep 60"));
        QTRY_COMPARE(sleeper.firstArgument(), QByteArray("sleep"));

        const auto spinStart = proc::processCpuTimeMs(spinner.pid());
        const auto sleepStart = proc::processCpuTimeMs(sleeper.pid());
        QVERIFY(spinStart && sleepStart);
        QTest::qSleep(1000);
        const auto spinEnd = proc::processCpuTimeMs(spinner.pid());
        const auto sleepEnd = proc::processCpuTimeMs(sleeper.pid());
        QVERIFY(spinEnd && sleepEnd);
        // Even on a busy machine a spinning process gets far more than the 2 % the hang
        // watch looks for; a sleeping one gets nothing.
        QVERIFY2(*spinEnd - *spinStart >= 50, qPrintable(QString::number(*spinEnd - *spinStart)));
        QCOMPARE(*sleepEnd - *sleepStart, 0u);

        QVERIFY(!proc::processCpuTimeMs(0));
        QVERIFY(!proc::processCpuTimeMs(0x7fffffff));
    }

    void startTimesCompareWithTheLaunch()
    {
        Child before(QStringLiteral("exec sleep 60"));
        QTRY_COMPARE(before.firstArgument(), QByteArray("sleep"));
        const proc::StartClock launch = launchNow();
        Child after(QStringLiteral("exec sleep 60"));

        const auto beforeStart = proc::processStartTime(before.pid());
        const auto afterStart = proc::processStartTime(after.pid());
        QVERIFY(beforeStart && afterStart);
        QVERIFY(*beforeStart <= launch);
        QVERIFY(*afterStart > launch);
        QVERIFY(proc::isOwnUser(after.pid()));
        QVERIFY(!proc::processStartTime(0));
    }

    void crashReporterByName_data()
    {
        QTest::addColumn<QString>("firstArgument");
        QTest::addColumn<bool>("found");
        QTest::newRow("bare") << "winedbg" << true;
        QTest::newRow("with .exe") << "winedbg.exe" << true;
        QTest::newRow("windows path, other case") << "C:\\windows\\system32\\WineDbg.EXE" << true;
        QTest::newRow("unix path") << "/usr/lib/wine/winedbg" << true;
        QTest::newRow("longer name") << "winedbg-helper" << false;
        QTest::newRow("name in a folder only") << "/opt/winedbg/sleep" << false;
        QTest::newRow("other program") << "sleep" << false;
    }

    void crashReporterByName()
    {
        QFETCH(QString, firstArgument);
        QFETCH(bool, found);

        const proc::GameOwner owner{launchNow(), {}};
        Child game(gameStarting(firstArgument));
        const proc::ProcessId reporter = startedChild(game, firstArgument);
        QVERIFY(reporter != 0);
        QCOMPARE(proc::findCrashReporter(owner, game.pid()) == reporter, found);
        QCOMPARE(proc::isCrashReporterOf(reporter, owner, game.pid()), found);
    }

    void crashReporterOfThisRunOnly()
    {
        Child earlyGame(gameStarting(QStringLiteral("winedbg")));
        const proc::ProcessId early = startedChild(earlyGame, QStringLiteral("winedbg"));
        QVERIFY(early != 0);
        const proc::GameOwner owner{launchNow(), {}};
        QCOMPARE(proc::findCrashReporter(owner, earlyGame.pid()), 0u);

        Child game(gameStarting(QStringLiteral("winedbg")));
        const proc::ProcessId late = startedChild(game, QStringLiteral("winedbg"));
        QCOMPARE(proc::findCrashReporter(owner, game.pid()), late);
        // Never the game itself, whatever it is called, and none without a game.
        QVERIFY(!proc::isCrashReporterOf(late, owner, late));
        QCOMPARE(proc::findCrashReporter(owner, 0), 0u);
    }

    // A debugger that is not the game's is never taken for its crash reporter, however
    // alike: started by somebody else after the launch, beside a native game or in another
    // Wine prefix. One in the prefix of a game under Wine is the game's, child or not (Wine
    // starts it as a process of its own).
    void crashReporterBelongsToTheGame_data()
    {
        QTest::addColumn<bool>("gameUnderWine");
        QTest::addColumn<QString>("reporterPrefix"); // "<game>": the game's prefix
        QTest::addColumn<bool>("found");
        QTest::newRow("native game, same home") << false << "" << false;
        QTest::newRow("native game, same prefix variable") << false << "<game>" << false;
        QTest::newRow("Wine game, other prefix") << true << "/tmp/other-prefix" << false;
        QTest::newRow("Wine game, its prefix") << true << "<game>" << true;
    }
    void crashReporterBelongsToTheGame()
    {
        QFETCH(bool, gameUnderWine);
        QFETCH(QString, reporterPrefix);
        QTemporaryDir dir;
        const QString prefix = dir.filePath(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(prefix));
        // A program whose file is named as Wine's loader is a game under Wine to the probe.
        const QString loader = dir.filePath(gameUnderWine ? QStringLiteral("wine64-preloader")
                                                          : QStringLiteral("game"));
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), loader));

        const proc::GameOwner owner{launchNow(), {}};
        QProcessEnvironment gameEnvironment = QProcessEnvironment::systemEnvironment();
        gameEnvironment.insert(QStringLiteral("WINEPREFIX"), prefix);
        Child game(QStringLiteral("exec '%1' 60").arg(loader), {}, gameEnvironment);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!reporterPrefix.isEmpty())
            environment.insert(QStringLiteral("WINEPREFIX"),
                               reporterPrefix == QLatin1String("<game>") ? prefix
                                                                         : reporterPrefix);
        Child debugger(QStringLiteral("exec -a winedbg sleep 60"), {}, environment);
        QTRY_COMPARE(debugger.firstArgument(), QByteArray("winedbg"));
        QTRY_VERIFY(QFileInfo(QStringLiteral("/proc/%1/exe").arg(game.pid())).symLinkTarget() ==
                    QFileInfo(loader).canonicalFilePath());
        QTEST(proc::findCrashReporter(owner, game.pid()) == debugger.pid(), "found");
    }

    void crashReporterOfThisUserOnly()
    {
        if (::getuid() != 0)
            QSKIP("starting a process as another user needs root");
        const proc::GameOwner owner{launchNow(), {}};
        Child game(QStringLiteral("exec sleep 60"));
        Child foreign(QStringLiteral("exec -a winedbg sleep 60"), [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
        });
        QTRY_COMPARE(foreign.firstArgument(), QByteArray("winedbg"));
        QVERIFY(!proc::isOwnUser(foreign.pid()));
        QVERIFY(!proc::isCrashReporterOf(foreign.pid(), owner, game.pid()));
    }

    // A game of the launch names a path inside the job's game folder: its own path, or under
    // Wine a Windows path through the drive letters of its prefix, in any letter case.
    void gameOfTheLaunchNamesItsFolder_data()
    {
        QTest::addColumn<QString>("firstArgument"); // <game>: the game folder
        QTest::addColumn<QString>("prefixVariable");
        QTest::addColumn<bool>("inside");
        QTest::newRow("unix path") << "<game>/Bin64/Crysis64.exe"
                                   << "" << true;
        QTest::newRow("Z: drive") << "Z:<gamewin>\\Bin64\\Crysis64.exe"
                                  << "" << true;
        QTest::newRow("Z: drive, other case") << "z:<gameupper>\\BIN64\\crysis64.EXE"
                                              << "" << true;
        QTest::newRow("C: drive of a Wine prefix") << "C:\\Games\\Crysis\\Bin32\\Crysis.exe"
                                                   << "WINEPREFIX" << true;
        QTest::newRow("C: drive of a Proton prefix") << "C:\\Games\\Crysis\\Bin32\\Crysis.exe"
                                                     << "STEAM_COMPAT_DATA_PATH" << true;
        QTest::newRow("C: drive, no prefix known") << "C:\\Games\\Crysis\\Bin32\\Crysis.exe"
                                                   << "" << false;
        QTest::newRow("a folder beside it") << "<game>-old/Bin32/Crysis.exe"
                                            << "" << false;
        QTest::newRow("the folder's own name") << "<game>"
                                               << "" << false;
        QTest::newRow("no path") << "Crysis.exe"
                                 << "" << false;
    }

    void gameOfTheLaunchNamesItsFolder()
    {
        QFETCH(QString, firstArgument);
        QFETCH(QString, prefixVariable);
        QFETCH(bool, inside);
        // <tmp>/compat/pfx/drive_c/Games/Crysis is the game folder; the prefix's C: leads there.
        QTemporaryDir tmp;
        const QString compat = tmp.filePath(QStringLiteral("compat"));
        const QString prefix = compat + QStringLiteral("/pfx");
        const QString game = prefix + QStringLiteral("/drive_c/Games/Crysis");
        QVERIFY(QDir().mkpath(game + QStringLiteral("/Bin32")) &&
                QDir().mkpath(game + QStringLiteral("/Bin64")));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/dosdevices")));
        QVERIFY(
            QFile::link(QStringLiteral("../drive_c"), prefix + QStringLiteral("/dosdevices/c:")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("WINEPREFIX"));
        environment.insert(QStringLiteral("HOME"), tmp.filePath(QStringLiteral("home")));
        if (prefixVariable == QLatin1String("WINEPREFIX"))
            environment.insert(prefixVariable, prefix);
        else if (!prefixVariable.isEmpty())
            environment.insert(prefixVariable, compat);
        QString windowsGame = game;
        windowsGame.replace(QLatin1Char('/'), QLatin1Char('\\'));
        firstArgument.replace(QStringLiteral("<gamewin>"), windowsGame)
            .replace(QStringLiteral("<gameupper>"), windowsGame.toUpper())
            .replace(QStringLiteral("<game>"), game);

        const proc::StartClock launch = launchNow();
        Child started(QStringLiteral("exec -a '%1' sleep 60").arg(firstArgument), {}, environment,
                      tmp.path());
        QTRY_COMPARE(started.firstArgument(), firstArgument.toLocal8Bit());
        QCOMPARE(proc::namesPathInside(started.pid(), game.toStdString()), inside);
        QCOMPARE(proc::isLaunchedBy(started.pid(), {launch, game.toStdString()}), inside);
    }

    // Started before the launch, or elsewhere: not the launch's game. Its working folder inside
    // the game folder counts, as Wine keeps it where the game was started.
    void gameOfAnotherLaunchIsNotOurs()
    {
        QTemporaryDir tmp;
        const std::string game = tmp.path().toStdString();
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("Bin32")));
        Child early(QStringLiteral("exec sleep 60"), {}, QProcessEnvironment::systemEnvironment(),
                    tmp.filePath(QStringLiteral("Bin32")));
        QTRY_COMPARE(early.firstArgument(), QByteArray("sleep"));
        QVERIFY(proc::namesPathInside(early.pid(), game + "/"));
        // A launch in a later tick than the one it started in: a process of the launch's own
        // tick counts as the launch's.
        launchNow();
        const proc::StartClock launch = launchNow();
        QVERIFY(!proc::isLaunchedBy(early.pid(), {launch, game}));
        QVERIFY(proc::isLaunchedBy(early.pid(), {0, game}));
        QVERIFY(!proc::isLaunchedBy(early.pid(), {0, game + "/Bin64"}));
        QVERIFY(!proc::namesPathInside(early.pid(), std::string()));
    }
};

QUILLMARK_TEST_MAIN(ProcessProbeTest)
#include "test_processprobe.moc"
