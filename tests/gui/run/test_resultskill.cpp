// The history outlives the program: a whole program run is killed (SIGKILL) while its second
// job runs, after the first has ended; what it wrote stays whole, and the next program run
// appends below it.
#include "csvreader.h"
#include "os/host.h"
#include "results/resultsfolder.h"
#include "standininstall.h"
#include "testenvironment.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray historyBytes()
{
    QFile file(resultsHistoryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The complete records of the history, header included; none while it is malformed.
QList<QStringList> historyRecords()
{
    bool ok = false;
    const QList<QStringList> records = csvreader::read(QString::fromUtf8(historyBytes()), &ok);
    return ok ? records : QList<QStringList>();
}

QString column(const QList<QStringList> &records, int record, const char *name)
{
    return records.at(record).value(int(records.first().indexOf(QLatin1String(name))));
}

void endGames()
{
    for (int i = 0; i < 10; ++i) {
        const std::uint32_t pid = Host::current().findGameProcess();
        if (pid == 0)
            return;
        Host::current().endGameProcess(pid);
        QTest::qWait(100);
    }
}

} // namespace

class TestResultsKill : public QObject
{
    Q_OBJECT

    QTemporaryDir games;
    QProcess runner;

    // Starts a program run with one job per console block.
    void startRunner(const QStringList &jobs)
    {
        runner.setProgram(QStringLiteral(QUILLMARK_RESULTS_RUNNER));
        runner.setArguments(QStringList{games.path()} + jobs);
        runner.setProcessChannelMode(QProcess::ForwardedChannels);
        runner.start();
        QVERIFY(runner.waitForStarted());
    }
    void killRunner()
    {
        runner.kill(); // SIGKILL: no destructor, no flush, nothing runs after it
        QVERIFY(runner.waitForFinished(10000));
        QCOMPARE(runner.exitStatus(), QProcess::CrashExit);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(
            layOutStandInInstallation(
                games.path(), testenv::toolsDir() + QStringLiteral("/quillmark-standin"), &error),
            qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000);
        QDir(resultsFolder()).removeRecursively();
    }
    void cleanup()
    {
        if (runner.state() != QProcess::NotRunning)
            killRunner();
        endGames();
    }

    void historySurvivesTheProgramBeingKilledBetweenJobs()
    {
        // The second job never ends by itself: the program is killed while it runs.
        startRunner({QStringLiteral("standin_run_ms=40"), QStringLiteral("standin_fault=hang")});
        QTRY_VERIFY_WITH_TIMEOUT(
            historyRecords().size() == 2 && Host::current().findGameProcess() != 0, 20000);
        killRunner();
        endGames();

        QList<QStringList> records = historyRecords();
        QCOMPARE(records.size(), 2);
        QCOMPARE(column(records, 1, "status"), QStringLiteral("Finished"));
        QCOMPARE(column(records, 1, "console_lines"), QStringLiteral("standin_run_ms=40"));
        QVERIFY(!column(records, 1, "fps_mean").isEmpty());
        QVERIFY(historyBytes().endsWith("\r\n"));

        // The next program run appends below, under the same header.
        startRunner({QStringLiteral("standin_run_ms=30")});
        QTRY_VERIFY_WITH_TIMEOUT(historyRecords().size() == 3, 20000);
        killRunner();
        const QList<QStringList> after = historyRecords();
        QCOMPARE(after.mid(0, 2), records);
        QCOMPARE(column(after, 2, "status"), QStringLiteral("Finished"));
        QCOMPARE(column(after, 2, "console_lines"), QStringLiteral("standin_run_ms=30"));
        QCOMPARE(after.count(after.first()), 1);
    }
};

QUILLMARK_TEST_MAIN(TestResultsKill)
#include "test_resultskill.moc"
