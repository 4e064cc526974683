// quillmark-batch as a user runs it: a queue file, stand-in games, no display. Exit codes,
// the results table, the JSON and CSV, the interrupt, and the progress output on a
// terminal and through a pipe.
#include "csvreader.h"
#include "jobfixtures.h"
#include "os/host.h"
#include "results/csvfields.h"
#include "results/historyreader.h"
#include "run/runlock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestBatch : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    StandInInstallation install;
    QString runner;
    QString ratePercent; // of the stand-in's frame rates; empty: as they are

    // A queue file of the given jobs for the stand-in installation.
    QString queueFile(const QString &name, const QString &jobs)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QStringLiteral(R"({"crysisPath": "%1", "crysisWarheadPath": "%2", "jobs": %3})")
                       .arg(install.crysisDir, install.warheadDir, jobs)
                       .toUtf8());
        return path;
    }

    void start(QProcess &process, const QStringList &arguments, int runMs = 300)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("QUILLMARK_STANDIN_RUN_MS"), QString::number(runMs));
        environment.insert(QStringLiteral("QUILLMARK_STANDIN_MIN_LIFETIME_MS"),
                           QStringLiteral("600"));
        if (!ratePercent.isEmpty())
            environment.insert(QStringLiteral("QUILLMARK_STANDIN_RATE_PERCENT"), ratePercent);
        process.setProcessEnvironment(environment);
        process.start(runner, QStringList{QStringLiteral("--tick-ms"), QStringLiteral("50"),
                                          QStringLiteral("--launch-wait"), QStringLiteral("0")} +
                                  arguments);
    }

    Outcome run(const QStringList &arguments)
    {
        QProcess process;
        start(process, arguments);
        Outcome outcome;
        if (!process.waitForFinished(60000))
            return outcome;
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    static QString historyPath(const QString &out)
    {
        const QString marker = QStringLiteral("Results history: ");
        const int at = out.indexOf(marker);
        return at < 0 ? QString() : out.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0);
    }

    // The table line of the first job.
    static QString firstJobLine(const QString &out)
    {
        return out.section(QStringLiteral("\nSettings "), 1).section(QLatin1Char('\n'), 1, 1);
    }

    // Waits until the clock is past the second of now: the history keeps whole seconds,
    // and a baseline must have ended before the job compared with it.
    static void nextSecond()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > now, 2000);
    }

    static int historyRecords(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) - 1 : 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        LAY_OUT_INSTALLATION(dir.path());
        install = standInInstallation(dir.path());
        // The runner looks for the shipped timedemos beside itself.
        runner = QDir(install.appDir).filePath(QStringLiteral("quillmark-batch"));
        QVERIFY(QFile::copy(QStringLiteral(QUILLMARK_BATCH), runner));
        QFile(runner).setPermissions(QFile(runner).permissions() | QFileDevice::ExeOwner);
    }
    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void twoJobsRunToTheEnd()
    {
        const QString queue = queueFile(QStringLiteral("two.json"),
                                        QStringLiteral(R"([{"game": "Crysis", "demoloops": 1,
                                "sys_spec_global": ["Medium", "VeryHigh"]}])"));
        const QString json = dir.filePath(QStringLiteral("two-results.json"));
        const QString csv = dir.filePath(QStringLiteral("two-results.csv"));
        const Outcome outcome =
            run({QStringLiteral("--json"), json, QStringLiteral("--csv"), csv, queue});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));

        // The stand-in reports its values for Medium and VeryHigh.
        const QStringList lines = outcome.out.split(QLatin1Char('\n'));
        const int header =
            int(lines.indexOf(QRegularExpression(QStringLiteral("^Settings +Avg.*"))));
        QVERIFY(header >= 0);
        QVERIFY(lines.at(header + 1)
                    .contains(QRegularExpression(
                        QStringLiteral("M:M:M:M:M:M:M:M:M:M:M .* 62.30 +32.10s +Finished$"))));
        QVERIFY(lines.at(header + 2)
                    .contains(
                        QRegularExpression(QStringLiteral("V:V:V:V:V:V:V:V:V:V:V .* +Finished$"))));
        QCOMPARE(historyRecords(historyPath(outcome.out)) >= 2, true);

        QFile jsonFile(json);
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QJsonArray results = QJsonDocument::fromJson(jsonFile.readAll()).array();
        QCOMPARE(results.size(), 2);
        QCOMPARE(results.at(0)[QStringLiteral("averageFps")].toArray(), QJsonArray{62.3});
        QCOMPARE(results.at(0)[QStringLiteral("meanRuns")].toArray(), QJsonArray{1});
        QCOMPARE(results.at(0)[QStringLiteral("status")].toString(), QStringLiteral("Finished"));
        QCOMPARE(results.at(1)[QStringLiteral("status")].toString(), QStringLiteral("Finished"));

        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(csvFile.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(rows.at(0), QStringLiteral("Settings,Avg. FPS,Runtime,Status,Reason,Before "
                                            "FPS,Change,Verdict"));
        QVERIFY(rows.at(1).endsWith(QStringLiteral(",62.30,32.10s,Finished,,,,")));
        QCOMPARE(results.at(0)[QStringLiteral("beforeFps")], QJsonValue());
        QCOMPARE(results.at(0)[QStringLiteral("verdict")].toString(), QString());
    }

    // --leave-out-warm-up: every run stays in the table and "averageFps", the mean's runs are
    // the others, in the JSON and in the history.
    void warmUpRunIsLeftOutOfTheMean()
    {
        const QString queue = queueFile(QStringLiteral("warmup.json"),
                                        QStringLiteral(R"([{"game": "Crysis", "demoloops": 3}])"));
        const QString json = dir.filePath(QStringLiteral("warmup-results.json"));
        const Outcome outcome =
            run({QStringLiteral("--leave-out-warm-up"), QStringLiteral("--json"), json, queue});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        QFile jsonFile(json);
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QJsonObject job =
            QJsonDocument::fromJson(jsonFile.readAll()).array().at(0).toObject();
        QCOMPARE(job[QStringLiteral("averageFps")].toArray().size(), 3);
        QCOMPARE(job[QStringLiteral("meanRuns")].toArray(), QJsonArray({2, 3}));
        const HistoryTable history = HistoryTable::readFile(historyPath(outcome.out));
        QVERIFY(history.size() >= 1);
        QCOMPARE(history.field(history.size() - 1, history.column(QStringLiteral("mean_runs"))),
                 QStringLiteral("2;3"));
    }

    void failingJobExitsWithOneAndItsReason()
    {
        const QString queue = queueFile(
            QStringLiteral("fail.json"),
            QStringLiteral(R"([{"demoloops": 1}, {"customcvars": "standin_fault=partial"}])"));
        const Outcome outcome = run({queue});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.out.contains(QRegularExpression(QStringLiteral("\\n.* - +- +Failed +No "
                                                                        "result in [^\\n]+\\n"))),
                 qPrintable(outcome.out));
    }

    void badFileRunsNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad value") << QStringList{QStringLiteral("bad.json")}
                                   << QStringLiteral("bad.json: job 3: \"antialias\": \"3x\" is "
                                                     "not one of");
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("none.json")} << QStringLiteral("cannot read");
        QTest::newRow("bad option") << QStringList{QStringLiteral("--chart")}
                                    << QStringLiteral("Missing value after '--chart'");
        QTest::newRow("no file") << QStringList() << QStringLiteral("no queue file given");
        QTest::newRow("missing baseline")
            << QStringList{QStringLiteral("--baseline"), QStringLiteral("nowhere.csv"),
                           QStringLiteral("good.json")}
            << QStringLiteral("the baseline history %1 does not exist");
        QTest::newRow("baseline not a history")
            << QStringList{QStringLiteral("--baseline"), QStringLiteral("good.json"),
                           QStringLiteral("good.json")}
            << QStringLiteral("good.json is not a results history");
        QTest::newRow("bad percentage")
            << QStringList{QStringLiteral("--fail-on-slower"), QStringLiteral("much"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--fail-on-slower takes a percentage");
    }
    void badFileRunsNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        queueFile(QStringLiteral("bad.json"),
                  QStringLiteral(R"([{"demoloops": 1}, {}, {"antialias": "3x"}])"));
        queueFile(QStringLiteral("good.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        for (QString &argument : arguments) {
            if (argument.endsWith(QStringLiteral(".json")) ||
                argument.endsWith(QStringLiteral(".csv")))
                argument = dir.filePath(argument);
        }
        if (message.contains(QStringLiteral("%1")))
            message = message.arg(dir.filePath(QStringLiteral("nowhere.csv")));
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        QVERIFY(!outcome.out.contains(QStringLiteral("Launching")));
    }

    // The same job three times: as it is, as it is again, on a stand-in 10 % slower; then
    // slower again but compared with a colleague's copy of the first record.
    void slowerRunIsFoundAndStopsACheck()
    {
        const QString queue = queueFile(QStringLiteral("compare.json"),
                                        QStringLiteral(R"([{"game": "Crysis", "demoloops": 3,
                                "customcvars": "standin_run_ms=80"}])"));
        const auto normalSpeed = qScopeGuard([this] { ratePercent.clear(); });
        const QStringList check = {QStringLiteral("--fail-on-slower"), QStringLiteral("2")};
        const QString firstJson = dir.filePath(QStringLiteral("first.json"));
        const Outcome first = run(check + QStringList{QStringLiteral("--json"), firstJson, queue});
        QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
        // Nothing earlier to compare with.
        QVERIFY2(firstJobLine(first.out).endsWith(QStringLiteral("Finished")),
                 qPrintable(first.out));
        QFile firstFile(firstJson);
        QVERIFY(firstFile.open(QIODevice::ReadOnly));
        const QJsonArray rates = QJsonDocument::fromJson(firstFile.readAll())
                                     .array()
                                     .at(0)[QStringLiteral("averageFps")]
                                     .toArray();
        QCOMPARE(rates.size(), 3);
        const QString firstMean = QString::number(
            (rates.at(0).toDouble() + rates.at(1).toDouble() + rates.at(2).toDouble()) / 3, 'f', 2);

        // A colleague's machine: the history as it is now, every record from another
        // processor.
        QFile own(historyPath(first.out));
        QVERIFY(own.open(QIODevice::ReadOnly));
        bool ok = false;
        QList<QStringList> records = csvreader::read(QString::fromUtf8(own.readAll()), &ok);
        QVERIFY(ok);
        const int cpu = int(records.first().indexOf(QStringLiteral("cpu")));
        QVERIFY(cpu >= 0);
        QString copy;
        for (QStringList &record : records) {
            if (&record != &records.first())
                record[cpu] = QStringLiteral("Colleague CPU 9000");
            copy += csv::record(record);
        }
        const QString colleague = dir.filePath(QStringLiteral("colleague.csv"));
        {
            QFile file(colleague);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(copy.toUtf8());
        }

        nextSecond();
        const Outcome same = run(check + QStringList{queue});
        QVERIFY2(same.exitCode == 0, qPrintable(same.out + same.err));
        QVERIFY2(firstJobLine(same.out).contains(
                     QRegularExpression(QStringLiteral("Finished +%1 +0\\.0 % +same within noise$")
                                            .arg(QRegularExpression::escape(firstMean)))),
                 qPrintable(same.out));

        nextSecond();
        ratePercent = QStringLiteral("90");
        const QString json = dir.filePath(QStringLiteral("slower.json"));
        const Outcome slower = run(check + QStringList{QStringLiteral("--json"), json, queue});
        QVERIFY2(slower.exitCode == 3, qPrintable(slower.out + slower.err));
        QVERIFY(slower.out.contains(QRegularExpression(
            QStringLiteral("\nSettings +Avg. FPS +Runtime +Status +Reason +Before FPS +Change "
                           "+Verdict\n"))));
        QVERIFY2(firstJobLine(slower.out)
                     .contains(QRegularExpression(
                         QStringLiteral("Finished +%1 +-(9\\.9|10\\.0|10\\.1) % +slower$")
                             .arg(QRegularExpression::escape(firstMean)))),
                 qPrintable(slower.out));
        QVERIFY2(
            slower.err.contains(QStringLiteral("slower than its earlier run by more than 2 %")),
            qPrintable(slower.err));
        QFile jsonFile(json);
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QJsonObject result =
            QJsonDocument::fromJson(jsonFile.readAll()).array().at(0).toObject();
        QCOMPARE(result[QStringLiteral("verdict")].toString(), QStringLiteral("slower"));
        QCOMPARE(QString::number(result[QStringLiteral("beforeFps")].toDouble(), 'f', 2),
                 firstMean);
        QVERIFY(result[QStringLiteral("changePercent")].toDouble() < -9.8);

        // Slower again: the same as the last run, so no regression by the own history...
        nextSecond();
        const Outcome again = run(check + QStringList{queue});
        QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
        // ... but slower than the colleague's record, whatever machine it came from; and a
        // job that fails beside it does not hide the regression. A regression beyond the
        // allowed 15 % is not there.
        nextSecond();
        const QStringList other = {QStringLiteral("--baseline"), colleague};
        const QString withFailure = queueFile(QStringLiteral("compare-fail.json"),
                                              QStringLiteral(R"([{"game": "Crysis", "demoloops": 3,
                                "customcvars": "standin_run_ms=80"},
                                {"demoloops": 1, "customcvars": "standin_fault=partial"}])"));
        const Outcome compared = run(check + other + QStringList{withFailure});
        QVERIFY2(compared.exitCode == 3, qPrintable(compared.out + compared.err));
        QVERIFY(compared.out.contains(QRegularExpression(QStringLiteral("Failed +No result in "))));
        QVERIFY2(firstJobLine(compared.out)
                     .contains(QRegularExpression(
                         QStringLiteral("Finished +%1 +-(9\\.9|10\\.0|10\\.1) % +slower$")
                             .arg(QRegularExpression::escape(firstMean)))),
                 qPrintable(compared.out));
        const Outcome allowed =
            run(QStringList{QStringLiteral("--fail-on-slower"), QStringLiteral("15")} + other +
                QStringList{queue});
        QVERIFY2(allowed.exitCode == 0, qPrintable(allowed.out + allowed.err));
        QVERIFY(firstJobLine(allowed.out).endsWith(QStringLiteral("slower")));
    }

    void secondRunIsRefused()
    {
        const QString queue =
            queueFile(QStringLiteral("busy.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        RunLock window; // the window's run, or another runner's
        QString why;
        QVERIFY(window.take(&why));
        const Outcome outcome = run({queue});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(QStringLiteral("Another benchmark run is in progress")),
                 qPrintable(outcome.err));
        QVERIFY(!outcome.out.contains(QStringLiteral("Launching")));
    }

    void interruptEndsTheGameAndRecordsTheJob()
    {
        const QString queue =
            queueFile(QStringLiteral("long.json"), QStringLiteral(R"([{"demoloops": 1}, {}])"));
        QProcess process;
        start(process, {queue}, 60000); // a game that runs for a minute
        QVERIFY(process.waitForStarted());
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(process.readAllStandardOutput()))
                                     .contains(QStringLiteral("Running...")),
                                 20000);
        QVERIFY(Host::current().findGameProcess() != 0);
        ::kill(pid_t(process.processId()), SIGINT);
        QVERIFY(process.waitForFinished(20000));
        out += QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitCode(), 130);
        QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 5000);
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Failed +Aborted\\n"))),
                 qPrintable(out));
        QVERIFY(out.contains(QRegularExpression(QStringLiteral("\\n.*Queued\\n")))); // job 2
        QFile file(historyPath(out));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll())
                    .trimmed()
                    .split(QLatin1Char('\n'))
                    .last()
                    .contains(QStringLiteral("Aborted")));
    }

    void progressIsOneLineOnATerminalAndLinesInAPipe()
    {
        const QString queue =
            queueFile(QStringLiteral("one.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        const Outcome piped = run({queue});
        QCOMPARE(piped.exitCode, 0);
        QVERIFY(!piped.out.contains(QLatin1Char('\r')));
        QVERIFY(piped.out.contains(QStringLiteral("job 1 of 1: Crysis - ")));
        QVERIFY(piped.out.contains(QStringLiteral(" - Running...\n")));

        // The same under a pseudo-terminal: one line rewritten with carriage returns.
        QProcess script;
        start(script, {}); // the environment only
        script.waitForFinished();
        QProcess terminal;
        terminal.setProcessEnvironment(script.processEnvironment());
        const QString command =
            QStringLiteral("'%1' --tick-ms 50 --launch-wait 0 '%2'").arg(runner, queue);
        terminal.start(QStringLiteral("script"),
                       {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        QVERIFY(terminal.waitForFinished(60000));
        QCOMPARE(terminal.exitCode(), 0);
        const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
        QVERIFY2(shown.contains(QStringLiteral("\r[0:0")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("\x1b[K")));
        const QString progress = shown.section(QStringLiteral("\nSettings"), 0, 0);
        QVERIFY(progress.count(QLatin1Char('\r')) >= 3);
        QVERIFY(progress.trimmed().count(QLatin1Char('\n')) <= 1);
    }
};

int main(int argc, char **argv)
{
    testenv::isolate();
    QCoreApplication app(argc, argv);
    TestBatch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_batch.moc"
