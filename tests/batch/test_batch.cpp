// quillmark-batch as a user runs it: a queue file, stand-in games, no display. Exit codes,
// the results table, the JSON and CSV, the interrupt, and the progress output on a
// terminal and through a pipe.
#include "commalocale.h"
#include "csvreader.h"
#include "fakesysfs.h"
#include "jobfixtures.h"
#include "labhistories.h"
#include "os/host.h"
#include "queue/queuefile.h"
#include "results/csvfields.h"
#include "results/historyreader.h"
#include "results/resultsfolder.h"
#include "run/runjournal.h"
#include "run/runlock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The address space a refused queue file may take in the runner: the program starts in less
// than 100 MB of it; building the jobs of such a file passed 1 GB within a minute.
// AddressSanitizer reserves terabytes of address space up front, so its builds run unlimited.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t RefusalAddressSpace = RLIM_INFINITY;
#else
constexpr rlim_t RefusalAddressSpace = rlim_t(256) << 20;
#endif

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
    QString ratePercent;   // of the stand-in's frame rates; empty: as they are
    QString sysfsRoot;     // the sensors' tree; empty: none
    QString language;      // the runner's language (LANGUAGE); empty: the test's own
    QString numericLocale; // a folder of LOCPATH: the runner's numbers in commalocale::Name
    QString killAt;        // QUILLMARK_KILL_AT: the step where the runner is killed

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

    void start(QProcess &process, const QStringList &arguments, int runMs = 300,
               const std::function<void()> &inChild = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("QUILLMARK_STANDIN_RUN_MS"), QString::number(runMs));
        environment.insert(QStringLiteral("QUILLMARK_STANDIN_MIN_LIFETIME_MS"),
                           QStringLiteral("600"));
        // A machine without sensors, whatever this one has: the tables stay the same.
        environment.insert(QStringLiteral("QUILLMARK_SYSFS_ROOT"),
                           sysfsRoot.isEmpty() ? dir.filePath("no-sysfs") : sysfsRoot);
        if (!ratePercent.isEmpty())
            environment.insert(QStringLiteral("QUILLMARK_STANDIN_RATE_PERCENT"), ratePercent);
        if (!killAt.isEmpty())
            environment.insert(QStringLiteral("QUILLMARK_KILL_AT"), killAt);
        if (!numericLocale.isEmpty()) {
            environment.remove(QStringLiteral("LC_ALL"));
            environment.insert(QStringLiteral("LOCPATH"), numericLocale);
            environment.insert(QStringLiteral("LC_NUMERIC"),
                               QString::fromLatin1(commalocale::Name));
        }
        if (!language.isEmpty()) {
            environment.remove(QStringLiteral("LC_ALL"));
            environment.insert(QStringLiteral("LANGUAGE"), language);
            environment.insert(QStringLiteral("LC_MESSAGES"), language + QStringLiteral(".UTF-8"));
        }
        process.setProcessEnvironment(environment);
        if (inChild)
            process.setChildProcessModifier(inChild);
        process.start(runner, QStringList{QStringLiteral("--tick-ms"), QStringLiteral("50"),
                                          QStringLiteral("--launch-wait"), QStringLiteral("0")} +
                                  arguments);
    }

    Outcome run(const QStringList &arguments, const std::function<void()> &inChild = {})
    {
        QProcess process;
        start(process, arguments, 300, inChild);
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

    // The table's last column, the verdict on a finished job's figures, as a pattern.
    static QString judged()
    {
        return QStringLiteral(" +(steady|noisy|disturbed|not checked)( \\([0-9.]+ %\\))?$");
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

    // The records of the history with the status "Finished".
    static int finishedRecords(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count(",Finished,")) : 0;
    }

    static void endGames()
    {
        for (int i = 0; i < 50 && Host::current().findGameProcess() != 0; ++i) {
            proc::endProcess(Host::current().findGameProcess());
            QTest::qWait(100);
        }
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
        const QString chart = dir.filePath(QStringLiteral("two-chart.png"));
        const Outcome outcome = run({QStringLiteral("--json"), json, QStringLiteral("--csv"), csv,
                                     QStringLiteral("--chart"), chart, queue});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));

        // The stand-in reports its values for Medium and VeryHigh.
        const QStringList lines = outcome.out.split(QLatin1Char('\n'));
        const int header =
            int(lines.indexOf(QRegularExpression(QStringLiteral("^Settings +Avg.*"))));
        QVERIFY(header >= 0);
        QVERIFY(lines.at(header + 1)
                    .contains(QRegularExpression(
                        QStringLiteral("M:M:M:M:M:M:M:M:M:M:M .* 62.30 +32.10s +Finished") +
                        judged())));
        QVERIFY(lines.at(header + 2)
                    .contains(QRegularExpression(
                        QStringLiteral("V:V:V:V:V:V:V:V:V:V:V .* +Finished") + judged())));
        QCOMPARE(historyRecords(historyPath(outcome.out)) >= 2, true);

        QFile jsonFile(json);
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QJsonArray results = QJsonDocument::fromJson(jsonFile.readAll()).array();
        QCOMPARE(results.size(), 2);
        QCOMPARE(results.at(0)[QStringLiteral("averageFps")].toArray(), QJsonArray{62.3});
        QCOMPARE(results.at(0)[QStringLiteral("meanRuns")].toArray(), QJsonArray{1});
        QCOMPARE(results.at(0)[QStringLiteral("status")].toString(), QStringLiteral("Finished"));
        QCOMPARE(results.at(1)[QStringLiteral("status")].toString(), QStringLiteral("Finished"));
        // Each job's start and end, with the offset, and the seconds between them.
        const QDateTime started = QDateTime::fromString(
            results.at(0)[QStringLiteral("startedAt")].toString(), Qt::ISODate);
        const QDateTime ended =
            QDateTime::fromString(results.at(0)[QStringLiteral("endedAt")].toString(), Qt::ISODate);
        QVERIFY(started.isValid() && ended.isValid() && started <= ended);
        // The times are written in whole seconds, the duration from the exact times.
        QVERIFY(qAbs(results.at(0)[QStringLiteral("durationSeconds")].toInteger() -
                     started.secsTo(ended)) <= 1);

        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(csvFile.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(rows.at(0), QStringLiteral("Settings,Avg. FPS,Runtime,Status,Reason,Before "
                                            "FPS,Change,Verdict,Result verdict,Result verdict "
                                            "reason,GPU clock (MHz),GPU temperature (°C),"
                                            "Throttled runs"));
        // One run has no spread to judge, unless other programs disturbed it (the other
        // tests).
        QVERIFY2(rows.at(1).endsWith(QStringLiteral(
                     ",62.30,32.10s,Finished,,,,,not checked,one run: no spread to judge,,,")) ||
                     rows.at(1).contains(QStringLiteral(",62.30,32.10s,Finished,,,,,disturbed,")),
                 qPrintable(rows.at(1)));
        QCOMPARE(results.at(0)[QStringLiteral("beforeFps")], QJsonValue());
        QCOMPARE(results.at(0)[QStringLiteral("verdict")].toString(), QString());

        // --chart with a .png name: the chart drawn as a picture, at least 1200 pixels wide.
        QFile chartFile(chart);
        QVERIFY(chartFile.open(QIODevice::ReadOnly));
        const QByteArray png = chartFile.readAll();
        QVERIFY2(png.startsWith("\x89PNG\r\n\x1a\n") && png.mid(12, 4) == "IHDR",
                 qPrintable(outcome.err));
        QVERIFY(qFromBigEndian<quint32>(png.constData() + 16) >= 1200u);
        QVERIFY(png.size() > 4000); // bars and labels, not a blank page
    }

    // In German the runner's messages are German; the table's figures, the JSON and the CSV
    // are the same as in English.
    void germanMessagesLeaveTheFilesAlone()
    {
        const QString queue = queueFile(QStringLiteral("german.json"),
                                        QStringLiteral(R"([{"game": "Crysis", "demoloops": 1,
                                "sys_spec_global": "Medium"}])"));
        const QString json = dir.filePath(QStringLiteral("german-results.json"));
        const QString csv = dir.filePath(QStringLiteral("german-results.csv"));
        language = QStringLiteral("de_DE");
        const auto english = qScopeGuard([this] { language.clear(); });
        const Outcome outcome =
            run({QStringLiteral("--json"), json, QStringLiteral("--csv"), csv, queue});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        QVERIFY2(outcome.out.contains(QStringLiteral("\nErgebnisverlauf: ")),
                 qPrintable(outcome.out));
        QVERIFY(!outcome.out.contains(QStringLiteral("Results history: ")));
        QVERIFY(firstJobLine(outcome.out).contains(QStringLiteral(" 62.30 ")));

        QFile jsonFile(json);
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QJsonObject job =
            QJsonDocument::fromJson(jsonFile.readAll()).array().at(0).toObject();
        QCOMPARE(job.value(QStringLiteral("status")).toString(), QStringLiteral("Finished"));
        QVERIFY(job.value(QStringLiteral("settings"))
                    .toString()
                    .startsWith(QStringLiteral("Crysis - M:M")));
        QCOMPARE(job.value(QStringLiteral("averageFps")).toArray(), QJsonArray{62.3});
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        QVERIFY(csvFile.readLine().startsWith("Settings,Avg. FPS,Runtime,Status,Reason,"));

        // A refusal says so in German too.
        const Outcome refused = run(
            {queueFile(QStringLiteral("bad-german.json"), QStringLiteral(R"([{"vsync": 3}])"))});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.endsWith(QStringLiteral("Es wurde nichts ausgeführt.\n")),
                 qPrintable(refused.err));
    }

    // A stand-in job on a fake AMD machine: --sensors writes a line a reading with a column
    // per sensor; the CSV, the history record and the report carry the GPU's figures.
    void sensorFileHasALineAReading()
    {
        sysfsRoot = dir.filePath(QStringLiteral("amd-sysfs"));
        QVERIFY(layOutSysfs(sysfsRoot, amdMachine()));
        const QString queue = queueFile(QStringLiteral("sensors.json"),
                                        QStringLiteral(R"([{"game": "Crysis", "demoloops": 2}])"));
        const QString sensors = dir.filePath(QStringLiteral("sensors.csv"));
        const QString csv = dir.filePath(QStringLiteral("sensors-results.csv"));
        const QString report = dir.filePath(QStringLiteral("sensors-report.html"));
        const Outcome outcome = run({QStringLiteral("--sensors"), sensors, QStringLiteral("--csv"),
                                     csv, QStringLiteral("--report"), report, queue});
        sysfsRoot.clear();
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));

        QFile file(sensors);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(rows.at(0),
                 QStringLiteral("job,run,seconds,cpu.temp (°C),cpu.clock (MHz),cpu.power (W),"
                                "cpu.load (%),gpu0.temp (°C),gpu0.hotspot (°C),gpu0.memtemp (°C),"
                                "gpu0.power (W),gpu0.clock (MHz),gpu0.load (%),gpu0.vram (MiB)"));
        // Both runs have readings, each from its own 0 s; the power from RAPL's counter needs
        // a second reading, so the first is empty.
        QVERIFY(rows.size() > 4);
        QVERIFY2(rows.at(1).startsWith(QStringLiteral("1,1,0.0,61.3,4000.0,,")),
                 qPrintable(rows.at(1)));
        QVERIFY(rows.at(1).endsWith(QStringLiteral(",71.0,88.0,80.0,255.0,2450.0,97.0,4096.0")));
        const QStringList secondRun = rows.filter(QRegularExpression(QStringLiteral("^1,2,")));
        QVERIFY2(!secondRun.isEmpty() && secondRun.first().startsWith(QStringLiteral("1,2,0.0,")),
                 qPrintable(rows.join(QLatin1Char('\n'))));

        QFile results(csv);
        QVERIFY(results.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(results.readAll())
                    .section(QStringLiteral("\r\n"), 1, 1)
                    .endsWith(QStringLiteral(",2450.0,71.0,")));

        const HistoryTable history = HistoryTable::readFile(historyPath(outcome.out));
        const qsizetype last = history.size() - 1;
        QCOMPARE(history.field(last, history.column(QStringLiteral("gpu_clock_mhz"))),
                 QStringLiteral("2450.0"));
        QCOMPARE(history.field(last, history.column(QStringLiteral("gpu_temp_c"))),
                 QStringLiteral("71.0"));
        QFile page(report);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("GPU clock 2450 MHz, GPU temperature 71 °C")));
        QCOMPARE(html.count(QStringLiteral("<path class=\"line2\" d=\"M40 ")), 2);
    }

    // --report with --history: the lab report of the histories found in a folder, two
    // machines side by side. A history that is no readable results history (a pipe, a link
    // to a device, a file too large, one without fps_mean) is named and left out, its text
    // that is no record named by line, and the rest reported with exit code 1; a path that is
    // not there, no readable history at all or a report over a history is refused (2).
    void labReportOfHistories_data()
    {
        QTest::addColumn<QStringList>("histories"); // below the test's lab folder
        QTest::addColumn<QString>("report");        // the --report path below the test's folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");

        const QString html = QStringLiteral("lab.html");
        const QString counts =
            QStringLiteral("(2 machines, 1 setting side by side, 1 on one machine only)");
        QTest::newRow("a folder") << QStringList{"lab"} << html << 0 << counts;
        QTest::newRow("two files")
            << QStringList{"lab/a/results.csv", "lab/b/results.csv"} << html << 0 << counts;
        QTest::newRow("a missing history")
            << QStringList{"lab", "lab/c/results.csv"} << html << 2
            << QStringLiteral("--history %1/lab/c/results.csv: no such file or folder");
        QTest::newRow("not a history alone") << QStringList{"lab/a/notes.txt"} << html << 2
                                             << QStringLiteral("not a results history");
        QTest::newRow("not a history among good ones")
            << QStringList{"lab", "lab/a/notes.txt"} << html << 1
            << QStringLiteral("%1/lab/a/notes.txt is not a results history (no fps_mean column); "
                              "it was left out");
        QTest::newRow("a folder without one") << QStringList{"lab/empty"} << html << 2
                                              << QStringLiteral("the folder holds no results.csv");
        QTest::newRow("a pipe")
            << QStringList{"lab", "pipe.csv"} << html << 1
            << QStringLiteral("%1/pipe.csv is not a regular file (a pipe, a socket or a device)");
        QTest::newRow("a link to /dev/zero in a host's folder")
            << QStringList{"lab", "zero"} << html << 1
            << QStringLiteral("%1/zero/c/results.csv is not a regular file");
        QTest::newRow("too large") << QStringList{"lab", "large.csv"} << html << 1
                                   << QStringLiteral("%1/large.csv is larger than 1 GB");
        QTest::newRow("a quote never closed")
            << QStringList{"lab", "unclosed.csv"} << html << 1
            << QStringLiteral("%1/unclosed.csv: line 3 is no complete record (a quote that is "
                              "never closed, or a record cut off); that line was not read");
        QTest::newRow("a report over a history")
            << QStringList{"lab"} << "lab/b/results.csv" << 2
            << QStringLiteral("--report %1/lab/b/results.csv is a results history given to "
                              "--history");
    }
    void labReportOfHistories()
    {
        QFETCH(QStringList, histories);
        QFETCH(QString, report);
        QFETCH(int, exitCode);
        QFETCH(QString, said);

        const QString high = QStringLiteral("V:V:V 1920x1080 3runs");
        const QDir lab(dir.filePath(QStringLiteral("lab")));
        QVERIFY(lab.mkpath(QStringLiteral("a")) && lab.mkpath(QStringLiteral("b")) &&
                lab.mkpath(QStringLiteral("empty")));
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(bytes) == bytes.size();
        };
        const QByteArray b =
            historyOf({labRecord(QStringLiteral("Core i5-12400"), high, QStringLiteral("45.00")),
                       labRecord(QStringLiteral("Core i5-12400"),
                                 QStringLiteral("L:L:L 1280x720 3runs"), QStringLiteral("90.00"))});
        QVERIFY(write(lab.filePath(QStringLiteral("a/results.csv")),
                      historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"), high,
                                           QStringLiteral("50.00"))})));
        QVERIFY(write(lab.filePath(QStringLiteral("b/results.csv")), b));
        QVERIFY(write(lab.filePath(QStringLiteral("a/notes.txt")), "not,a,history\r\n1,2,3\r\n"));
        // Outside files of every kind the lab report must survive.
        const QString pipe = dir.filePath(QStringLiteral("pipe.csv"));
        QVERIFY(QFile::exists(pipe) || ::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("zero/c"))));
        QFile::link(QStringLiteral("/dev/zero"),
                    dir.filePath(QStringLiteral("zero/c/results.csv")));
        QFile large(dir.filePath(QStringLiteral("large.csv")));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.write(b) == b.size() &&
                large.resize(1024LL * 1024 * 1024 + 1)); // sparse: no disk used
        large.close();
        // Ten records of a third machine, the second of them with a quote never closed.
        QList<HistoryFields> ten;
        for (int i = 0; i < 10; ++i)
            ten << labRecord(QStringLiteral("Core i9-13900K"), high, QStringLiteral("60.00"));
        QByteArray unclosed = historyOf(ten);
        const qsizetype second = unclosed.indexOf('\n', unclosed.indexOf('\n') + 1) + 1;
        unclosed.insert(second, "\"");
        QVERIFY(write(dir.filePath(QStringLiteral("unclosed.csv")), unclosed));

        const QString page = dir.filePath(report);
        if (report == QLatin1String("lab.html"))
            QFile::remove(page);
        QStringList arguments{QStringLiteral("--report"), page};
        for (const QString &history : histories)
            arguments << QStringLiteral("--history") << dir.filePath(history);
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.exitCode, exitCode);
        said.replace(QStringLiteral("%1"), dir.path());
        QVERIFY2((exitCode == 0 ? outcome.out : outcome.err).contains(said),
                 qPrintable(outcome.out + outcome.err));
        QCOMPARE(QFile::exists(page), exitCode < 2 || report != QLatin1String("lab.html"));
        if (exitCode == 2) {
            if (report != QLatin1String("lab.html")) { // the history is as it was
                QFile history(page);
                QVERIFY(history.open(QIODevice::ReadOnly));
                QCOMPARE(history.readAll(), b);
            }
            return;
        }
        QFile written(page);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(written.readAll());
        // The good machines are reported, and what was left out is named in the page too.
        if (!histories.contains(QStringLiteral("unclosed.csv")))
            QVERIFY(html.contains(QStringLiteral("<td class=\"num\">90.0 %</td>"
                                                 "<td class=\"num\">-10.0 %</td>")));
        QVERIFY(html.contains(QStringLiteral("Core i5-12400")));
        if (exitCode == 1)
            QVERIFY(
                html.contains(QStringLiteral("<p class=\"note\"><bdi>") + said.toHtmlEscaped()));
        // Nine of the ten records past the open quote are read.
        if (histories.contains(QStringLiteral("unclosed.csv")))
            QVERIFY(html.contains(QStringLiteral("Core i9-13900K")));
    }

    // --leave-out-warm-up: every run stays in the table and "averageFps", the mean's runs are
    // the others, in the JSON and in the history.
    void warmUpRunIsLeftOutOfTheMean()
    {
        const QString queue = queueFile(QStringLiteral("warmup.json"),
                                        QStringLiteral(R"([{"game": "Crysis", "demoloops": 3}])"));
        const QString json = dir.filePath(QStringLiteral("warmup-results.json"));
        const QString chart = dir.filePath(QStringLiteral("warmup-chart.svg"));
        const Outcome outcome =
            run({QStringLiteral("--leave-out-warm-up"), QStringLiteral("--json"), json,
                 QStringLiteral("--chart"), chart, queue});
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

        // --chart with a .svg name: the report's chart as SVG text, its bar naming its runs.
        QFile chartFile(chart);
        QVERIFY(chartFile.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(chartFile.readAll());
        QVERIFY(svg.startsWith(QLatin1String("<svg xmlns=\"http://www.w3.org/2000/svg\"")));
        QVERIFY2(svg.contains(QLatin1String(": mean of 2 runs (run 1 left out as warm-up)</text>")),
                 qPrintable(svg));
        QCOMPARE(svg.count(QLatin1String("<rect ")), 2); // the page and the one bar
    }

    // --until-steady: a job whose first run is slow (the warm-up, left out) and whose next
    // runs agree is ended after its third run; one whose runs keep apart gets the most runs.
    void runsUntilSteady_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("rates"); // of the stand-in's runs, in percent
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("steady after the warm-up")
            << QStringList{"--until-steady", "--leave-out-warm-up", "--max-runs", "6"} << "50,100"
            << 3 << "steady after 3 runs (spread "
            << "steady";
        QTest::newRow("noisy to the most runs")
            << QStringList{"--until-steady=3", "--max-runs", "4"} << "80,120" << 4
            << "not steady after 4 runs (spread "
            << "noisy";
    }
    void runsUntilSteady()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, rates);
        QFETCH(int, runs);
        QFETCH(QString, note);
        QFETCH(QString, verdict);
        const QString queue = queueFile(
            QStringLiteral("steady-%1.json").arg(runs),
            QStringLiteral(
                R"([{"game": "Crysis", "demoloops": 2, "customcvars": "standin_rates=%1"}])")
                .arg(rates));
        const QString json = dir.filePath(QStringLiteral("steady-%1.json.out").arg(runs));
        const Outcome outcome = run(options + QStringList{QStringLiteral("--json"), json, queue});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        QFile jsonFile(json);
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QJsonObject job =
            QJsonDocument::fromJson(jsonFile.readAll()).array().at(0).toObject();
        QCOMPARE(job[QStringLiteral("status")].toString(), QStringLiteral("Finished"));
        QCOMPARE(job[QStringLiteral("averageFps")].toArray().size(), runs);
        QVERIFY2(job[QStringLiteral("reason")].toString().startsWith(note),
                 qPrintable(job[QStringLiteral("reason")].toString()));
        // Other programs at work on the machine (the other tests) may disturb the runs.
        const QString judged = job[QStringLiteral("resultVerdict")].toString();
        QVERIFY2(judged == verdict || judged == QLatin1String("disturbed"), qPrintable(judged));
        const HistoryTable history = HistoryTable::readFile(historyPath(outcome.out));
        const qsizetype last = history.size() - 1;
        QCOMPARE(history.field(last, history.column(QStringLiteral("finish_note"))),
                 job[QStringLiteral("reason")].toString());
        QCOMPARE(history.field(last, history.column(QStringLiteral("runs"))), QStringLiteral("2"));
    }

    void failingJobExitsWithOneAndItsReason()
    {
        const QString queue = queueFile(
            QStringLiteral("fail.json"),
            QStringLiteral(R"([{"demoloops": 1}, {"customcvars": "standin_fault=partial"}])"));
        const QString report = dir.filePath(QStringLiteral("fail-report.html"));
        const Outcome outcome = run({QStringLiteral("--report"), report, queue});
        QCOMPARE(outcome.exitCode, 1);
        QVERIFY2(outcome.out.contains(QRegularExpression(QStringLiteral("\\n.* - +- +Failed +No "
                                                                        "result in [^\\n]+\\n"))),
                 qPrintable(outcome.out));

        // --report: the page of both jobs, the failed one with its reason among the failed.
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.startsWith(QLatin1String("<!DOCTYPE html>")));
        QCOMPARE(html.count(QLatin1String("<svg class=\"bar\"")), 1);
        const QString failed = html.section(QLatin1String("<section id=\"failed\">"), 1, 1);
        QVERIFY2(failed.contains(QLatin1String("No result in ")), qPrintable(html));
        QVERIFY(html.contains(QLatin1String("standin_fault=partial")));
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
        QTest::newRow("report without a file") << QStringList{QStringLiteral("--report")}
                                               << QStringLiteral("Missing value after '--report'");
        QTest::newRow("no file") << QStringList() << QStringLiteral("no queue file given");
        QTest::newRow("history without a report")
            << QStringList{QStringLiteral("--history"), QStringLiteral("good.json")}
            << QStringLiteral("--history goes with --report FILE.html");
        QTest::newRow("history and a queue file")
            << QStringList{QStringLiteral("--report"), QStringLiteral("lab.html"),
                           QStringLiteral("--history"), QStringLiteral("lab"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--history makes a lab report: no queue file");
        QTest::newRow("machine name of two lines")
            << QStringList{QStringLiteral("--machine-name"), QStringLiteral("lab\nb"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--machine-name takes a name of one line");
        QTest::newRow("machine name with a direction override")
            << QStringList{QStringLiteral("--machine-name"), QStringLiteral("\u202E2-bal"),
                           QStringLiteral("good.json")}
            << QStringLiteral("without control characters or direction marks");
        QTest::newRow("machine name with a line separator")
            << QStringList{QStringLiteral("--machine-name"), QStringLiteral("lab\u2028b"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--machine-name takes a name of one line");
        QTest::newRow("missing baseline")
            << QStringList{QStringLiteral("--baseline"), QStringLiteral("nowhere.csv"),
                           QStringLiteral("good.json")}
            << QStringLiteral("the baseline history %1 does not exist");
        QTest::newRow("baseline not a history")
            << QStringList{QStringLiteral("--baseline"), QStringLiteral("good.json"),
                           QStringLiteral("good.json")}
            << QStringLiteral("good.json is not a results history");
        // A baseline is read whole or not at all: a gate that passed on the records before an
        // unclosed quote would pass any regression.
        QTest::newRow("baseline half readable")
            << QStringList{QStringLiteral("--baseline"), QStringLiteral("half.csv"),
                           QStringLiteral("good.json")}
            << QStringLiteral("half.csv cannot be read whole: line 2 is no complete record");
        QTest::newRow("baseline a pipe")
            << QStringList{QStringLiteral("--baseline"), QStringLiteral("pipe.csv"),
                           QStringLiteral("good.json")}
            << QStringLiteral("pipe.csv is not a regular file (a pipe, a socket or a device)");
        QTest::newRow("r_width with console lines")
            << QStringList{QStringLiteral("injected.json")}
            << QStringLiteral("\"r_width\": \"1280\\r\\nmap ice\\r\\nquit\" is not a size in "
                              "pixels");
        QTest::newRow("bad job limit")
            << QStringList{QStringLiteral("--max-jobs"), QStringLiteral("0"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--max-jobs takes a number of jobs, 1 or more");
        QTest::newRow("bad percentage")
            << QStringList{QStringLiteral("--fail-on-slower"), QStringLiteral("much"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--fail-on-slower takes a percentage");
        QTest::newRow("until steady beyond its range")
            << QStringList{QStringLiteral("--until-steady=80"), QStringLiteral("good.json")}
            << QStringLiteral("--until-steady takes a spread in percent, 0.1 to 50");
        // Every round's jobs count against the limit, --rounds as well as the file's "rounds".
        QTest::newRow("--rounds past the job limit")
            << QStringList{QStringLiteral("--rounds"), QStringLiteral("100"),
                           QStringLiteral("--max-jobs"), QStringLiteral("50"),
                           QStringLiteral("good.json")}
            << QStringLiteral("the file would make 100 jobs, more than the limit of 50 (100 "
                              "rounds of 1)\nquillmark-batch: --max-jobs N allows more jobs.");
        QTest::newRow("one run is no maximum")
            << QStringList{QStringLiteral("--max-runs"), QStringLiteral("1"),
                           QStringLiteral("good.json")}
            << QStringLiteral("--max-runs takes a number of runs, 2 to 100");
    }
    void badFileRunsNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        queueFile(QStringLiteral("bad.json"),
                  QStringLiteral(R"([{"demoloops": 1}, {}, {"antialias": "3x"}])"));
        queueFile(QStringLiteral("good.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        queueFile(QStringLiteral("injected.json"),
                  QStringLiteral(R"([{"r_width": "1280\r\nmap ice\r\nquit"}])"));
        {
            QFile half(dir.filePath(QStringLiteral("half.csv")));
            QVERIFY(half.open(QIODevice::WriteOnly));
            half.write("status,run_fps,ended_at\r\nFinished,\"1;2,x\r\nFinished,3,y\r\n");
        }
        const QByteArray pipe = dir.filePath(QStringLiteral("pipe.csv")).toLocal8Bit();
        QVERIFY(QFileInfo::exists(pipe) || ::mkfifo(pipe.constData(), 0600) == 0);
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

    // A dry run says which program each game's jobs start and from which folder (a queue
    // file may name any), and shows the queue's text with its control characters visible:
    // none can clear the screen, set the clipboard or hide a line from whoever reads it.
    void dryRunNamesTheProgramAndShowsControls()
    {
        const QString queue = queueFile(
            QStringLiteral("escapes.json"),
            QStringLiteral("[{\"game\": \"Crysis\", \"demoloops\": 1, \"customcvars\": "
                           "\"\\u001b]52;c;ZWNobyBoaQ==\\u0007\\n\\u001b[8mhidden\\u001b[0m\\n"
                           "\\u001b[2J\\r\\u009bx\"}]"));
        const Outcome outcome = run({QStringLiteral("--dry-run"), queue});
        QCOMPARE(outcome.exitCode, 0);
        const QString program = QDir::toNativeSeparators(
            QDir(install.crysisDir).filePath(QStringLiteral("Bin32/crysis.exe")));
        QVERIFY2(outcome.out.contains(
                     QStringLiteral("Crysis: game folder %1 (from the queue file); runs %2 "
                                    "(launch profile: windows)\n")
                         .arg(QDir::toNativeSeparators(install.crysisDir), program)),
                 qPrintable(outcome.out));
        for (const QChar c : outcome.out) {
            const bool control = c.unicode() < 0x20 ? c != QLatin1Char('\n')
                                                    : c.unicode() >= 0x7f && c.unicode() <= 0x9f;
            QVERIFY2(!control, qPrintable(QStringLiteral("control %1").arg(int(c.unicode()))));
        }
        QVERIFY2(outcome.out.contains(QStringLiteral("\\x1b]52;c;ZWNobyBoaQ==\\x07")),
                 qPrintable(outcome.out));
        QVERIFY(outcome.out.contains(QStringLiteral("\\x1b[8mhidden\\x1b[0m")));
        QVERIFY(outcome.out.contains(QStringLiteral("\\x1b[2J\\x0d\\x9bx")));
    }

    // A pipe where the game's executable should be: neither the dry run nor a run opens it
    // (an open would wait for a writer for ever, before anything is printed); both say what
    // stands there, and the run goes on to its end with the job failed for that reason.
    void aPipeForTheExecutableBlocksNothing_data()
    {
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("--dry-run") << true;
        QTest::newRow("a run") << false;
    }
    void aPipeForTheExecutableBlocksNothing()
    {
        QFETCH(bool, dryRun);
        const QString folder = dir.filePath(QStringLiteral("pipe-game"));
        LAY_OUT_INSTALLATION(folder);
        const StandInInstallation piped = standInInstallation(folder);
        const QString program = QDir(piped.crysisDir).filePath(QStringLiteral("Bin32/crysis.exe"));
        QVERIFY(QFile::remove(program) || !QFileInfo::exists(program));
        QCOMPARE(::mkfifo(QFile::encodeName(program).constData(), 0700), 0);
        const QString queue = dir.filePath(QStringLiteral("pipe-game.json"));
        {
            QFile file(queue);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral(R"({"crysisPath": "%1", "jobs": [{"demoloops": 1}]})")
                           .arg(piped.crysisDir)
                           .toUtf8());
        }
        const QString history = resultsHistoryPath();
        const int recordsBefore = historyRecords(history);

        QProcess process;
        start(process,
              dryRun ? QStringList{QStringLiteral("--dry-run"), queue} : QStringList{queue});
        const bool ended = process.waitForFinished(30000);
        if (!ended)
            process.kill();
        QVERIFY2(ended, "the runner hangs on the pipe");
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString what =
            QStringLiteral("the game's executable %1 is not a regular file (a pipe, a socket or "
                           "a device)")
                .arg(program);
        QVERIFY2(out.contains(QStringLiteral("(launch profile: windows); ") + what + '\n'),
                 qPrintable(out));
        QCOMPARE(process.exitCode(), dryRun ? 0 : 1);
        if (!dryRun) {
            QVERIFY2(out.contains(QStringLiteral("Cannot start the game: ") + what),
                     qPrintable(out));
            QCOMPARE(historyRecords(history), recordsBefore + 1);
        }
    }

    // A locale whose numbers have a comma reads this machine's own history as a baseline and
    // a lab's histories for its report as any other locale does.
    void readersUnderACommaLocale_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("--baseline") << "baseline";
        QTest::newRow("--history lab report") << "lab";
    }
    void readersUnderACommaLocale()
    {
        QFETCH(QString, reader);
        const QString locales = dir.filePath(QStringLiteral("locales"));
        QVERIFY(QDir().mkpath(locales) && commalocale::compileInto(locales));
        const QString settings = QStringLiteral("V:V:V 1920x1080 3runs");
        HistoryFields own = labRecord(QStringLiteral("Core i5-12400"), settings, "47.86");
        own.insert(QStringLiteral("run_fps"), QStringLiteral("47.86;47.70;48.02"));
        const QString a =
            writtenFile(dir.filePath(QStringLiteral("comma-a.csv")), historyOf({own, own}));
        const QString b =
            writtenFile(dir.filePath(QStringLiteral("comma-b.csv")),
                        historyOf({labRecord(QStringLiteral("Ryzen 7 5800X"), settings, "52.25")}));
        const QString queue =
            queueFile(QStringLiteral("comma.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        numericLocale = locales;
        const auto restore = qScopeGuard([this] { numericLocale.clear(); });
        const Outcome outcome =
            reader == QLatin1String("baseline")
                ? run({QStringLiteral("--dry-run"), QStringLiteral("--baseline"), a, queue})
                : run({QStringLiteral("--report"), dir.filePath(QStringLiteral("comma.html")),
                       QStringLiteral("--history"), a, QStringLiteral("--history"), b});
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
        QVERIFY2(!outcome.err.contains(QStringLiteral("frame rate")), qPrintable(outcome.err));
        if (reader == QLatin1String("lab"))
            QVERIFY2(outcome.out.contains(QStringLiteral("2 machines, 1 setting side by side")),
                     qPrintable(outcome.out));
    }

    // The report describes the launch the run used, not the run options as they stand when
    // it is written: changed while the game ran, they do not reach it.
    void reportDescribesTheLaunchTheRunUsed()
    {
        const QString queue = queueFile(
            QStringLiteral("report-launch.json"),
            QStringLiteral(
                R"([{"game": "Crysis", "demoloops": 2, "customcvars": "standin_run_ms=500"}])"));
        const QString report = dir.filePath(QStringLiteral("launch.html"));
        QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
        const auto restore = qScopeGuard([&store] {
            store.remove(QStringLiteral("launchThrough"));
            store.sync();
        });
        QProcess process;
        start(process, {QStringLiteral("--report"), report, queue});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(Host::current().findGameProcess() != 0, 20000);
        store.setValue(QStringLiteral("launchThrough"), QStringLiteral("mangohud --dlsym"));
        store.sync();
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QFile page(report);
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(!page.readAll().contains("mangohud"));
    }

    // A file that would make too many jobs is counted, not built: refused at once with its
    // count, in an address space far smaller than the jobs would take.
    void oversizedQueueIsRefusedInFlatMemory_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QString huge = QStringLiteral("huge.json");
        const QString four = QStringLiteral("four.json");
        const QString refused = QStringLiteral("%1: the file would make %2 jobs, more than the "
                                               "limit of %3\n");
        QTest::newRow("eleven keys times four levels")
            << QStringList{huge} << 2
            << refused.arg(huge, QStringLiteral("4194304"), QStringLiteral("10000"));
        QTest::newRow("the same, dry run")
            << QStringList{QStringLiteral("--dry-run"), huge} << 2
            << refused.arg(huge, QStringLiteral("4194304"), QStringLiteral("10000"));
        QTest::newRow("--max-jobs below the count")
            << QStringList{QStringLiteral("--max-jobs"), QStringLiteral("3"),
                           QStringLiteral("--dry-run"), four}
            << 2 << refused.arg(four, QStringLiteral("4"), QStringLiteral("3"));
        QTest::newRow("--max-jobs at the count")
            << QStringList{QStringLiteral("--max-jobs"), QStringLiteral("4"),
                           QStringLiteral("--dry-run"), four}
            << 0 << QStringLiteral("Job 4 of 4: ");
    }
    void oversizedQueueIsRefusedInFlatMemory()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QStringList levels;
        for (const char *key :
             {"sys_spec_Texture", "sys_spec_ObjectDetail", "sys_spec_Shadows", "sys_spec_Physics",
              "sys_spec_Shading", "sys_spec_VolumetricEffects", "sys_spec_GameEffects",
              "sys_spec_PostProcessing", "sys_spec_Particles", "sys_spec_Water", "sys_spec_Sound"})
            levels << QStringLiteral("\"%1\": [\"Low\", \"Medium\", \"High\", \"VeryHigh\"]")
                          .arg(QLatin1String(key));
        queueFile(QStringLiteral("huge.json"),
                  QStringLiteral("[{%1}]").arg(levels.join(QStringLiteral(", "))));
        queueFile(QStringLiteral("four.json"),
                  QStringLiteral(R"([{"demoloops": [1, 2], "vsync": [true, false]}])"));
        for (QString &argument : arguments) {
            if (argument.endsWith(QStringLiteral(".json"))) {
                message.replace(argument, dir.filePath(argument));
                argument = dir.filePath(argument);
            }
        }

        const Outcome outcome = run(arguments, [] {
            const rlimit limit{RefusalAddressSpace, RefusalAddressSpace};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        QVERIFY2(outcome.exitCode == exitCode, qPrintable(outcome.out + outcome.err));
        QVERIFY2(QString(outcome.out + outcome.err).contains(message), qPrintable(outcome.err));
        if (exitCode == 2) {
            QVERIFY(outcome.err.endsWith(QStringLiteral("--max-jobs N allows more jobs.\n"
                                                        "Nothing was run.\n")));
            QVERIFY(!outcome.out.contains(QStringLiteral("Job 1")));
        }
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
        // Nothing earlier to compare with: the gate says so and does not pass.
        QVERIFY2(first.exitCode == 4, qPrintable(first.out + first.err));
        QVERIFY2(first.err.contains(QRegularExpression(
                     QStringLiteral("not compared: Crysis - .*: no earlier run of these "
                                    "settings in results.csv\n"))),
                 qPrintable(first.err));
        QVERIFY2(firstJobLine(first.out).contains(
                     QRegularExpression(QStringLiteral("Finished") + judged())),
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
        // Its last line end taken off, as an editor does: it is read whole all the same.
        copy.chop(2);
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
                     QRegularExpression(QStringLiteral("Finished +%1 +0\\.0 % +same within noise")
                                            .arg(QRegularExpression::escape(firstMean)) +
                                        judged())),
                 qPrintable(same.out));

        nextSecond();
        ratePercent = QStringLiteral("90");
        const QString json = dir.filePath(QStringLiteral("slower.json"));
        const Outcome slower = run(check + QStringList{QStringLiteral("--json"), json, queue});
        QVERIFY2(slower.exitCode == 3, qPrintable(slower.out + slower.err));
        QVERIFY(slower.out.contains(QRegularExpression(
            QStringLiteral("\nSettings +Avg. FPS +Runtime +Status +Reason +Before FPS +Change "
                           "+Verdict +Result verdict\n"))));
        QVERIFY2(firstJobLine(slower.out)
                     .contains(QRegularExpression(
                         QStringLiteral("Finished +%1 +-(9\\.9|10\\.0|10\\.1) % +slower")
                             .arg(QRegularExpression::escape(firstMean)) +
                         judged())),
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
                         QStringLiteral("Finished +%1 +-(9\\.9|10\\.0|10\\.1) % +slower")
                             .arg(QRegularExpression::escape(firstMean)) +
                         judged())),
                 qPrintable(compared.out));
        const Outcome allowed =
            run(QStringList{QStringLiteral("--fail-on-slower"), QStringLiteral("15")} + other +
                QStringList{queue});
        QVERIFY2(allowed.exitCode == 0, qPrintable(allowed.out + allowed.err));
        QVERIFY(firstJobLine(allowed.out)
                    .contains(QRegularExpression(QStringLiteral("slower") + judged())));
    }

    // The gate with a baseline it cannot compare with: figures that are no frame rates are
    // refused before anything runs, and a baseline without the job's settings is named and
    // never passes.
    void gateThatComparesNothing_data()
    {
        QTest::addColumn<QString>("runFps");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");

        QTest::newRow("huge") << "1e308;1e308;1e308" << 2
                              << "other.csv cannot be read whole: line 2: run_fps "
                                 "\"1e308;1e308;1e308\" is not a frame rate";
        QTest::newRow("negative") << "-40.00;-40.00;-40.00" << 2
                                  << "other.csv cannot be read whole: line 2: run_fps "
                                     "\"-40.00;-40.00;-40.00\" is not a frame rate";
        QTest::newRow("other settings")
            << "40.00;40.00;40.00" << 4 << "no earlier run of these settings in other.csv\n";
    }
    void gateThatComparesNothing()
    {
        QFETCH(QString, runFps);
        QFETCH(int, exitCode);
        QFETCH(QString, said);

        HistoryFields record =
            labRecord(QStringLiteral("Ryzen 7 5800X"), QStringLiteral("V:V:V 1920x1080 3runs"),
                      QStringLiteral("40.00"));
        record[QStringLiteral("run_fps")] = runFps;
        const QString baseline = dir.filePath(QStringLiteral("other.csv"));
        QFile file(baseline);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(historyOf({record}));
        file.close();
        const QString queue =
            queueFile(QStringLiteral("gate.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        const Outcome outcome = run({QStringLiteral("--fail-on-slower"), QStringLiteral("5"),
                                     QStringLiteral("--baseline"), baseline, queue});
        QCOMPARE(outcome.exitCode, exitCode);
        QVERIFY2(outcome.err.contains(said), qPrintable(outcome.err));
        QCOMPARE(outcome.out.contains(QStringLiteral("Finished")), exitCode == 4);
    }

    // An output over an input is refused before anything runs, naming both.
    void outputOverAnInputIsRefused_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("over"); // "queue", "baseline" or "history"
        QTest::addColumn<QString>("said");

        QTest::newRow("--json over the queue") << "--json"
                                               << "queue"
                                               << "is the queue file";
        QTest::newRow("--report over the baseline")
            << "--report"
            << "baseline"
            << "is the baseline history given to --baseline";
        QTest::newRow("--csv over the history") << "--csv"
                                                << "history"
                                                << "is this machine's results history";
    }
    void outputOverAnInputIsRefused()
    {
        QFETCH(QString, option);
        QFETCH(QString, over);
        QFETCH(QString, said);

        const QString queue =
            queueFile(QStringLiteral("over.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        QFile queueText(queue);
        QVERIFY(queueText.open(QIODevice::ReadOnly));
        const QByteArray queueBytes = queueText.readAll();
        const QString baseline = dir.filePath(QStringLiteral("over-baseline.csv"));
        QFile file(baseline);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(historyOf({}));
        file.close();
        const QString target = over == QLatin1String("queue")      ? queue
                               : over == QLatin1String("baseline") ? baseline
                                                                   : resultsHistoryPath();
        const Outcome outcome =
            run({option, target, QStringLiteral("--baseline"), baseline, queue});
        QCOMPARE(outcome.exitCode, 2);
        QVERIFY2(outcome.err.contains(option + QLatin1Char(' ')) && outcome.err.contains(said),
                 qPrintable(outcome.err));
        QVERIFY(!outcome.out.contains(QStringLiteral("Launching")));
        QFile kept(queue);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), queueBytes);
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

    // Killed (SIGKILL) after the first of three jobs finished, while the second runs: the
    // journal holds the queue; --resume runs the other two and shows the first as it was.
    void killedRunResumesFromItsJournal()
    {
        const QString queue =
            queueFile(QStringLiteral("resume.json"),
                      QStringLiteral(
                          R"([{"demoloops": 1, "customcvars": ["", "standin_run_ms=4000", ""]}])"));
        const QString journalPath = batchJournalPath(queue);
        const QString history = resultsHistoryPath();
        const int recordsBefore = finishedRecords(history);

        QProcess process;
        start(process, {queue});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(finishedRecords(history) == recordsBefore + 1 &&
                                     Host::current().findGameProcess() != 0,
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            loadJournal(journalPath).journal.rows.value(1).job.status == StatusRunning, 5000);
        process.kill();
        QVERIFY(process.waitForFinished(10000));
        endGames();
        const JournalLoad left = loadJournal(journalPath);
        QVERIFY2(left.found, qPrintable(left.message));
        QCOMPARE(left.journal.rows.size(), 3);
        QCOMPARE(left.journal.rows.at(0).job.status, StatusFinished);
        QCOMPARE(left.journal.rows.at(2).job.status, StatusQueued);
        const QString firstFps = queuedJobTexts(left.journal.rows.at(0)).at(FpsColumn);
        QVERIFY(!firstFps.isEmpty() && firstFps != QStringLiteral("-"));

        const Outcome resumed = run({QStringLiteral("--resume"), queue});
        QVERIFY2(resumed.exitCode == 0, qPrintable(resumed.out + resumed.err));
        QVERIFY2(resumed.err.contains(QStringLiteral("Resuming the run of %1 that ended early "
                                                     "(")
                                          .arg(queue)) &&
                     resumed.err.contains(QStringLiteral("): 3 jobs, 1 finished.")),
                 qPrintable(resumed.err));
        const QStringList lines = resumed.out.split(QLatin1Char('\n'));
        const int header =
            int(lines.indexOf(QRegularExpression(QStringLiteral("^Settings +Avg.*"))));
        QVERIFY(header >= 0);
        QVERIFY2(
            lines.at(header + 1).contains(QStringLiteral(" ") + firstFps + QStringLiteral(" ")),
            qPrintable(resumed.out));
        for (int row = 1; row <= 3; ++row)
            QVERIFY2(lines.at(header + row).contains(QStringLiteral("  Finished")),
                     qPrintable(resumed.out));
        // One record per job: the first job was not run again.
        QCOMPARE(finishedRecords(history), recordsBefore + 3);
        QVERIFY(!QFileInfo::exists(journalPath));
        QVERIFY(!resumed.out.contains(QStringLiteral("cut short")));
    }

    // Killed (SIGKILL, as by a power cut) at each step of a job's end, and of the run's, then
    // taken up with --resume: every job ran to its end and the history holds its record once.
    void killedAtEveryStepOfAJobsEnd_data()
    {
        QTest::addColumn<QString>("step"); // QUILLMARK_KILL_AT
        QTest::addColumn<bool>("resumes"); // a journal is left to resume
        QTest::newRow("the second job's end marked, nothing written") << "job-ended:2" << true;
        QTest::newRow("its ending logged beside the journal") << "ending-logged:2" << true;
        QTest::newRow("its record in the history") << "history-recorded:2" << true;
        QTest::newRow("the journal holding its end written") << "journal-written:2" << true;
        QTest::newRow("the run's journal removed, its ending log not yet")
            << "journal-removed:1" << false;
    }
    void killedAtEveryStepOfAJobsEnd()
    {
        QFETCH(QString, step);
        QFETCH(bool, resumes);
        const QString tag = QString(step).replace(QLatin1Char(':'), QLatin1Char('-'));
        QStringList lines;
        for (const char *job : {"a", "b", "c"})
            lines << QStringLiteral("\"standin_job=%1-%2\"").arg(tag, QLatin1String(job));
        const QString queue = queueFile(
            QStringLiteral("kill-%1.json").arg(tag),
            QStringLiteral(R"([{"demoloops": 1, "customcvars": [%1]}])").arg(lines.join(", ")));
        const QString journalPath = batchJournalPath(queue);

        killAt = step;
        QProcess killed;
        start(killed, {queue});
        const bool ended = killed.waitForFinished(60000);
        killAt.clear();
        QVERIFY(ended);
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        endGames();

        const Outcome resumed = run({QStringLiteral("--resume"), queue});
        if (resumes) {
            QVERIFY2(resumed.exitCode == 0, qPrintable(resumed.out + resumed.err));
            const QStringList out = resumed.out.split(QLatin1Char('\n'));
            const int header =
                int(out.indexOf(QRegularExpression(QStringLiteral("^Settings +Avg.*"))));
            QVERIFY2(header >= 0, qPrintable(resumed.out));
            for (int row = 1; row <= 3; ++row)
                QVERIFY2(out.value(header + row).contains(QStringLiteral("  Finished")),
                         qPrintable(resumed.out));
        } else {
            QCOMPARE(resumed.exitCode, 2);
        }
        QVERIFY(!QFileInfo::exists(journalPath));
        QVERIFY(!QFileInfo::exists(journalPath + QStringLiteral(".endings")));

        // Each job's record once, each record with an id of its own.
        const HistoryTable history = HistoryTable::readFile(resultsHistoryPath());
        const int console = history.column(QStringLiteral("console_lines"));
        const int status = history.column(QStringLiteral("status"));
        const int id = history.column(QStringLiteral("record_id"));
        QVERIFY(console >= 0 && status >= 0 && id >= 0);
        QMap<QString, int> records;
        QSet<QString> ids;
        for (qsizetype record = 0; record < history.size(); ++record) {
            const QString cvars = history.field(record, console);
            if (!cvars.startsWith(QStringLiteral("standin_job=") + tag + '-'))
                continue;
            QCOMPARE(history.field(record, status), QStringLiteral("Finished"));
            ++records[cvars];
            QVERIFY(!ids.contains(history.field(record, id)));
            ids.insert(history.field(record, id));
        }
        QCOMPARE(records.size(), 3);
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key()));
    }

    void resumeWithoutAGoodJournalRunsNothing_data()
    {
        QTest::addColumn<QByteArray>("journal"); // "good": a journal of another queue file
        QTest::addColumn<QString>("message");
        QTest::newRow("no journal") << QByteArray() << QStringLiteral("No run of %1 to resume");
        QTest::newRow("queue file changed since")
            << QByteArray("good") << QStringLiteral("%1 has changed since that run");
        QTest::newRow("journal cut off") << QByteArray("{\"format\": \"quillmark-run-jou")
                                         << QStringLiteral("could not be read (it is cut off");
        // The queue file unchanged, its journal edited: what the journal says is not run.
        const QString disagrees = QStringLiteral("does not agree with %1 as it reads now: job 1 ");
        QTest::newRow("launch profile edited in the journal")
            << QByteArray("profile")
            << disagrees + QStringLiteral("starts with the launch profile proton: \"/x/proton\" "
                                          "run, environment STEAM_COMPAT_DATA_PATH=/c EDITED=1 in "
                                          "the journal and with the game's usual one from the "
                                          "queue file. Run it without --resume to start fresh.");
        QTest::newRow("environment line added in the journal")
            << QByteArray("environment")
            << disagrees + QStringLiteral("has the environment lines EDITED=1 in the journal and "
                                          "none in the queue file");
        QTest::newRow("settings edited in the journal")
            << QByteArray("settings") << disagrees + QStringLiteral("is \"");
        QTest::newRow("journal of another number of rounds")
            << QByteArray("rounds")
            << QStringLiteral("the journal holds 2 jobs and the queue file gives 1");
    }
    void resumeWithoutAGoodJournalRunsNothing()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QString, message);
        const QString queue =
            queueFile(QStringLiteral("refused.json"), QStringLiteral(R"([{"demoloops": 1}])"));
        const QString journalPath = batchJournalPath(queue);
        QFile::remove(journalPath);
        const bool kept = journal == "good" || journal == "profile" || journal == "environment" ||
                          journal == "settings" || journal == "rounds";
        if (journal == "good") {
            RunJournal other;
            other.writtenAt = QDateTime::currentDateTime();
            other.queueFile = queue;
            other.queueDigest = queueDigest("an earlier version of the file");
            QVERIFY(writeJournalFile(journalPath, other, nullptr));
        } else if (kept) {
            // A journal of this very file, as its run wrote it, then edited.
            QFile file(queue);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            RunJournal edited;
            edited.writtenAt = QDateTime::currentDateTime();
            edited.queueFile = queue;
            edited.queueDigest = queueDigest(bytes);
            JournalRow row;
            row.job = parseQueueFile(bytes, queue).jobs.value(0);
            row.description = describeQueueJob(row.job);
            if (journal == "profile") {
                LaunchProfile proton;
                proton.kind = LaunchKind::Proton;
                proton.command = QStringLiteral("\"/x/proton\" run");
                proton.environment = {QStringLiteral("STEAM_COMPAT_DATA_PATH=/c"),
                                      QStringLiteral("EDITED=1")};
                row.job.variant.profile = proton;
            } else if (journal == "environment")
                row.job.variant.environment = {QStringLiteral("EDITED=1")};
            else if (journal == "settings")
                row.job.customCvars = QStringLiteral("quit");
            edited.rows = {row};
            if (journal == "rounds")
                edited.rows << row;
            QVERIFY(writeJournalFile(journalPath, edited, nullptr));
        } else if (!journal.isEmpty()) {
            QFile file(journalPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(journal);
        }
        const Outcome outcome = run({QStringLiteral("--resume"), queue});
        QCOMPARE(outcome.exitCode, 2);
        if (message.contains(QStringLiteral("%1")))
            message = message.arg(queue);
        QVERIFY2(outcome.err.contains(message) &&
                     outcome.err.contains(QStringLiteral("Nothing was run.")),
                 qPrintable(outcome.err));
        QVERIFY(!outcome.out.contains(QStringLiteral("Launching")));
        // A journal of another queue file, or one that disagrees with it, is left where it is;
        // a broken one is set aside.
        QCOMPARE(QFileInfo::exists(journalPath), kept);

        // Without --resume the run starts fresh and keeps a journal it finds.
        if (journal == "good") {
            const Outcome fresh = run({queue});
            QVERIFY2(fresh.exitCode == 0, qPrintable(fresh.err));
            QVERIFY2(fresh.err.contains(
                         QStringLiteral("this run starts fresh and keeps it as %1.earlier-")
                             .arg(journalPath)),
                     qPrintable(fresh.err));
            QVERIFY(!QFileInfo::exists(journalPath));
        }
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
        QVERIFY(!piped.out.contains(QStringLiteral("estimating")));

        // Under a pseudo-terminal: one line rewritten with carriage returns, with the time
        // left: not known during the first job, from the first job's time during the second.
        const QString two = queueFile(QStringLiteral("two.json"),
                                      QStringLiteral(R"([{"demoloops": 1}, {"demoloops": 1}])"));
        QProcess script;
        start(script, {}); // the environment only
        script.waitForFinished();
        QProcess terminal;
        // A results history of its own: no earlier time of these settings is known.
        QTemporaryDir data;
        QProcessEnvironment environment = script.processEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        terminal.setProcessEnvironment(environment);
        const QString command =
            QStringLiteral("'%1' --tick-ms 50 --launch-wait 0 '%2'").arg(runner, two);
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
        QVERIFY2(progress.contains(QStringLiteral("job 1 of 2: Crysis - ")) &&
                     progress.contains(QStringLiteral(" - Running... - estimating...")),
                 qPrintable(progress));
        static const QRegularExpression timeLeft(
            QStringLiteral("job 2 of 2: [^\r]* - Running\\.\\.\\. - less than a minute left, "
                           "finishes about \\d\\d:\\d\\d"));
        QVERIFY2(progress.contains(timeLeft), qPrintable(progress));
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
