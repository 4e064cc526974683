// Process facts and the crash reporter search against real processes: shells that spin
// or sleep, and sleeping programs whose first argument is set as Wine's debugger sets it.
#include "os/processprobe.h"
#include "testenvironment.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <functional>
#include <unistd.h>

namespace {

// A child process ended with the test.
class Child
{
public:
    // Runs a shell command; "exec -a NAME" in it sets the first argument of the program.
    explicit Child(const QString &command, std::function<void()> modifier = {})
    {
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

        const proc::StartClock launch = launchNow();
        Child reporter(QStringLiteral("exec -a '%1' sleep 60").arg(firstArgument));
        QTRY_COMPARE(reporter.firstArgument(), firstArgument.toLocal8Bit());
        QCOMPARE(proc::findCrashReporter(launch, 0) == reporter.pid(), found);
    }

    void crashReporterOfThisRunOnly()
    {
        Child early(QStringLiteral("exec -a winedbg sleep 60"));
        QTRY_COMPARE(early.firstArgument(), QByteArray("winedbg"));
        const proc::StartClock launch = launchNow();
        QVERIFY(proc::findCrashReporter(launch, 0) != early.pid());

        Child late(QStringLiteral("exec -a winedbg sleep 60"));
        QTRY_COMPARE(late.firstArgument(), QByteArray("winedbg"));
        QCOMPARE(proc::findCrashReporter(launch, 0), late.pid());
        // Never the game itself, whatever it is called.
        QVERIFY(proc::findCrashReporter(launch, late.pid()) != late.pid());
    }

    void crashReporterOfThisUserOnly()
    {
        if (::getuid() != 0)
            QSKIP("starting a process as another user needs root");
        const proc::StartClock launch = launchNow();
        Child foreign(QStringLiteral("exec -a winedbg sleep 60"), [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
        });
        QTRY_COMPARE(foreign.firstArgument(), QByteArray("winedbg"));
        QVERIFY(!proc::isOwnUser(foreign.pid()));
        QVERIFY(proc::findCrashReporter(launch, 0) != foreign.pid());
    }
};

QUILLMARK_TEST_MAIN(ProcessProbeTest)
#include "test_processprobe.moc"
