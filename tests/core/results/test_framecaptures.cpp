// Frame-time captures as MangoHud, PresentMon and CapFrameX write them: the lows by each
// tool's definition against figures worked out by hand, captures of every version read back
// (with their byte-order marks, CR LFs, preambles and NA cells), and a job's frames written in
// each format and read back to the same figures.
#include "results/capframexjson.h"
#include "results/capturefigures.h"
#include "results/framecapture.h"
#include "results/frametimeexport.h"
#include "results/peerlows.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr double Absent = -1;

double orAbsent(const std::optional<double> &value)
{
    return value ? *value : Absent;
}

double orAbsent(const LowFigure &value)
{
    return value ? *value : Absent;
}

QList<double> frameTimes(std::initializer_list<std::pair<int, double>> runs)
{
    QList<double> times;
    for (const auto &[count, ms] : runs)
        times << QList<double>(count, ms);
    return times;
}

QString captureFile(const char *name)
{
    return QFINDTESTDATA(QStringLiteral("data/captures/") + QLatin1String(name));
}

// The length of each run's frames in ms.
QList<double> runs(const QueuedJob &job)
{
    QList<double> lengths;
    for (const FrameSpan &span : job.frameTimes.spans)
        lengths << double(span.end - span.start) / 1e6;
    return lengths;
}

// A job of three runs whose frames wander between 12 and 30 ms, with a stutter now and then.
QueuedJob recordedJob()
{
    QueuedJob job;
    job.job.game = Game::Warhead64;
    job.description = QStringLiteral("Crysis Warhead 64-bit, 1920x1080, VeryHigh");
    job.endedAt = QDateTime(QDate(2027, 1, 5), QTime(4, 15, 9));
    QRandomGenerator random(57);
    qint64 at = 7'000'000'000;
    for (int run = 0; run < 3; ++run) {
        const qint64 start = at;
        for (int frame = 0; frame < 1500; ++frame) {
            job.frameTimes.timestamps.append(at);
            const int jitter = int(random.bounded(18'000'000));
            at += 12'000'000 + jitter + (frame % 250 == 0 ? 40'000'000 : 0);
        }
        job.frameTimes.spans.append({start, job.frameTimes.timestamps.last()});
        at += 2'000'000'000; // the pause between runs
    }
    return job;
}

} // namespace

class TestFrameCaptures : public QObject
{
    Q_OBJECT

private slots:
    // Each definition against lows worked out by hand. 198 x 10 ms, 20, 50 (n 200):
    // Quillmark h = 0.99 x 199 = 197.01, 10 + 0.01 x 10 = 10.1 ms; its tail from rank 198 is
    // 20 and 50, mean 35. MangoHud: floor(2)-nd slowest = 20 ms. CapFrameX: P1 of the FPS
    // (20, 50, 198 x 100) at h = 200.333 x 0.01 + 0.333 = 2.3367, 50 + 0.3367 x 50; its 99 %
    // threshold 10 + 0.6633 x 10 = 16.63 ms keeps 20 and 50. 999 x 10 ms and one 50 (n 1000)
    // tell the low averages apart: Quillmark's tail from rank 990 holds nine 10s and the 50
    // (mean 14 ms), CapFrameX's threshold is 10 ms, so every frame counts (mean 10.04 ms).
    void lowsByEachDefinition_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<QList<double>>("expected");
        // Quillmark 1 %, 0.1 %, 1 % avg, 0.1 % avg; MangoHud 1 %, 0.1 %; FlightlessSomething
        // 1 %; CapFrameX P1, P0.1, 1% Low Avg, 0.1% Low Avg
        QTest::newRow("two slow frames in 200")
            << frameTimes({{198, 10}, {1, 20}, {1, 50}})
            << QList<double>{1000 / 10.1, Absent, 1000 / 35.0, Absent,   50, Absent, 1000 / 10.1,
                             50 + ((200 + 1.0 / 3) * 0.01 + 1.0 / 3 - 2) * 50, 20,
                             1000 / 35.0, 20};
        QTest::newRow("one slow frame in 1000")
            << frameTimes({{999, 10}, {1, 50}})
            << QList<double>{100, 1000 / 10.04, 1000 / 14.0, 20, 100, 20, 100, 100,
                             20 + ((1000 + 1.0 / 3) * 0.001 + 1.0 / 3 - 1) * 80, 1000 / 10.04,
                             20};
        QTest::newRow("too few for any but CapFrameX and FlightlessSomething")
            << frameTimes({{9, 10}, {1, 20}})
            << QList<double>{Absent, Absent, Absent, Absent, Absent, Absent, 1000 / 19.1, 50, 50,
                             50, 50};
    }
    void lowsByEachDefinition()
    {
        QFETCH(QList<double>, times);
        QFETCH(QList<double>, expected);
        const CaptureFigures f = captureFigures({QStringLiteral("Run 1"), times, 0});
        const QList<double> actual{orAbsent(f.quillmark.low1),    orAbsent(f.quillmark.low01),
                                   orAbsent(f.quillmark.low1Average),
                                   orAbsent(f.quillmark.low01Average),
                                   orAbsent(f.mangoHud1),         orAbsent(f.mangoHud01),
                                   orAbsent(f.flightless1),       orAbsent(f.capFrameXP1),
                                   orAbsent(f.capFrameXP01),      orAbsent(f.capFrameXLowAverage1),
                                   orAbsent(f.capFrameXLowAverage01)};
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(qAbs(actual.at(i) - expected.at(i)) < 1e-6,
                     qPrintable(QStringLiteral("figure %1: %2, expected %3")
                                    .arg(i)
                                    .arg(actual.at(i))
                                    .arg(expected.at(i))));
        // The table's CapFrameX low average is CapFrameX's, where Quillmark gives its own.
        QCOMPARE(orAbsent(f.quillmark.low1AverageCapFrameX),
                 f.quillmark.low1Average ? orAbsent(f.capFrameXLowAverage1) : Absent);
    }

    // Math.NET's R-8 at its edges: below rank 1 the smallest value, from rank n the largest.
    void r8QuantileEdges()
    {
        const QList<double> values{4, 1, 3, 2};
        QCOMPARE(peerlows::r8Quantile(values, 0.01), 1.0);
        QCOMPARE(peerlows::r8Quantile(values, 0.99), 4.0);
        QCOMPARE(peerlows::r8Quantile(values, 0.5), 2.5);
    }

    // Hand-made captures of every version, as their writers lay them out.
    void capturesOfEveryVersion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("micro");
        QTest::addColumn<bool>("perFrame");
        QTest::addColumn<int>("runs");
        QTest::addColumn<double>("durationS");
        QTest::addColumn<int>("skipped");
        const int mango = int(CaptureFormat::MangoHud), present = int(CaptureFormat::PresentMon);
        QTest::newRow("MangoHud 0.6.8, microseconds every 100 ms")
            << captureFile("mangohud-0.6.8.csv") << mango << "0.6.8" << true << false << 1 << 0.9
            << 0;
        QTest::newRow("MangoHud 0.6.9") << captureFile("mangohud-0.6.9.csv") << mango << "0.6.9"
                                        << false << true << 1 << 0.18 << 0;
        QTest::newRow("MangoHud 0.7.0") << captureFile("mangohud-0.7.0.csv") << mango << "0.7"
                                        << false << true << 1 << 0.18 << 0;
        QTest::newRow("MangoHud 0.8.0") << captureFile("mangohud-0.8.0.csv") << mango
                                        << "0.8.0 or 0.8.1" << false << true << 1 << 0.18 << 0;
        QTest::newRow("MangoHud 0.8.2 with log_versioning")
            << captureFile("mangohud-0.8.2-versioned.csv") << mango << "0.8.2" << false << true
            << 1 << 0.18 << 0;
        QTest::newRow("PresentMon 1.x, the game's swap chain beside dwm's")
            << captureFile("presentmon-1.x.csv") << present << "1.x (or --v1_metrics)" << false
            << true << 1 << 0.18 << 0;
        QTest::newRow("PresentMon 2.0, FrameTime and NA cells")
            << captureFile("presentmon-2.0.csv") << present << "2.0 to 2.3" << false << true << 1
            << 0.18 << 0;
        QTest::newRow("PresentMon 2.4") << captureFile("presentmon-2.4.csv") << present
                                        << "2.4 or later" << false << true << 1 << 0.18 << 0;
        QTest::newRow("CapFrameX, two runs")
            << captureFile("CapFrameX-Crysis.exe-2026-11-02T211405.json")
            << int(CaptureFormat::CapFrameX) << "1.7.2" << false << true << 2 << 0.18 << 0;
        QTest::newRow("Quillmark's export")
            << captureFile("quillmark-frametimes.csv") << int(CaptureFormat::Quillmark) << ""
            << false << true << 2 << 0.18 << 0;
    }
    void capturesOfEveryVersion()
    {
        QFETCH(QString, file);
        QFETCH(int, format);
        QFETCH(QString, version);
        QFETCH(bool, micro);
        QFETCH(bool, perFrame);
        QFETCH(int, runs);
        QFETCH(double, durationS);
        QFETCH(int, skipped);
        const FrameCapture capture = readFrameCapture(file);
        QVERIFY2(capture.ok(), qPrintable(capture.error));
        QCOMPARE(int(capture.format), format);
        QCOMPARE(capture.version, version);
        QCOMPARE(capture.unit == FrameTimeUnit::Microseconds, micro);
        QCOMPARE(capture.perFrame, perFrame);
        QCOMPARE(capture.skippedRows, skipped);
        QCOMPARE(capture.runs.size(), runs);
        const CaptureRun &first = capture.runs.first();
        // Ten frames: 16, 17, 16.5, 33, 16, 16, 18, 16, 15.5 and 16 ms, whatever the unit.
        QCOMPARE(first.frameTimesMs.size(), 10);
        QCOMPARE(first.frameTimesMs.at(3), 33.0);
        QVERIFY(qAbs(first.durationS - durationS) < 1e-6);
        QVERIFY(qAbs(captureFigures(first).meanFps - 10 * 1000 / 180.0) < 1e-6);
    }

    // A file that cannot be read is named with its line and the reason.
    void unreadableCaptures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a frame time that is no number")
            << captureFile("bad-frametime.csv") << 12 << "frametime \"sixteen\" is not a number";
        QTest::newRow("arrays of unequal length")
            << captureFile("bad-lengths.json") << 1
            << "run 1: TimeInSeconds has 9 values, MsBetweenPresents 10";
        QTest::newRow("no capture at all") << captureFile("not-a-capture.txt") << 1
                                           << "not a MangoHud log, PresentMon CSV";
        QTest::newRow("a folder, refused by the bounded reader")
            << QFileInfo(captureFile("not-a-capture.txt")).absolutePath() << 0 << "is a folder";
    }
    void unreadableCaptures()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, reason);
        const FrameCapture capture = readFrameCapture(file);
        QVERIFY(!capture.ok());
        QCOMPARE(capture.errorLine, line);
        QVERIFY2(capture.error.contains(reason), qPrintable(capture.error));
    }

    // A job's frames through each writer and back through the reader give the figures of the
    // job's own runs.
    void writtenAndReadBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("files");
        QTest::newRow("mangohud") << int(FrameTimeFormat::MangoHud) << 3;
        QTest::newRow("presentmon") << int(FrameTimeFormat::PresentMon) << 3;
        QTest::newRow("capframex") << int(FrameTimeFormat::CapFrameX) << 1;
    }
    void writtenAndReadBack()
    {
        QFETCH(int, format);
        QFETCH(int, files);
        const QueuedJob job = recordedJob();
        const JobFrameStats own = jobFrameStats(job.frameTimes.timestamps, job.frameTimes.spans);
        const QList<FrameTimeExportFile> written =
            frameTimeExport(job, 4, FrameTimeFormat(format), MachineFacts());
        QCOMPARE(written.size(), files);
        QList<CaptureRun> runs;
        for (const FrameTimeExportFile &file : written) {
            const FrameCapture capture = parseFrameCapture(file.bytes);
            QVERIFY2(capture.ok(), qPrintable(capture.error));
            QVERIFY(capture.perFrame);
            runs << capture.runs;
        }
        QCOMPARE(runs.size(), own.runs.size());
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const CaptureFigures read = captureFigures(runs.at(i));
            const FrameStats &mine = own.runs.at(i);
            QCOMPARE(read.frames, mine.frameTimes);
            QVERIFY(qAbs(read.meanFps - mine.averageFps) < 1e-6);
            QVERIFY(qAbs(*read.quillmark.low1 - *mine.low1) < 1e-6);
            QVERIFY(qAbs(*read.quillmark.low01 - *mine.low01) < 1e-6);
            QVERIFY(qAbs(*read.quillmark.low1Average - *mine.low1Average) < 1e-6);
            QVERIFY(qAbs(*read.quillmark.low01Average - *mine.low01Average) < 1e-6);
        }
    }

    // What the other tools' readers need of each file: FlightlessSomething line 1 exactly and
    // no byte-order mark; CapFrameX a PresentMon CSV with its five columns, and a capture
    // with Info, Runs and arrays of one length under its own file name.
    void filesAsTheirReadersTakeThem()
    {
        QueuedJob job = recordedJob();
        // The GPU's temperature read once a second in the first run: 60, 61, ... °C.
        job.sensorChannels = {{QStringLiteral("gpu0.temp"), {}, {}, SensorKind::Temperature, {}}};
        job.runSensors.append(RunSensors());
        for (int second = 0; second < 40; ++second)
            job.runSensors[0].samples.append(
                SensorSample{second * 1000, {std::optional<double>(60.0 + second)}});
        const QByteArray mango =
            frameTimeExport(job, 1, FrameTimeFormat::MangoHud, MachineFacts()).first().bytes;
        QVERIFY(mango.startsWith("os,cpu,gpu,ram,kernel,driver,cpuscheduler\n"));
        const QList<QByteArray> rows = mango.split('\n');
        QCOMPARE(rows.at(2).split(',').size(), 16);
        QVERIFY(!mango.contains('\r'));
        // gpu_temp, the seventh cell: the first frames fall in the first second, the last ones
        // (a run of about 31 s) in the 32nd; the other sensors' cells stay empty.
        QCOMPARE(rows.at(3).split(',').at(6), QByteArray("60"));
        QCOMPARE(rows.at(3).split(',').at(5), QByteArray());
        QCOMPARE(rows.at(rows.size() - 2).split(',').at(6),
                 QByteArray::number(60 + int(runs(job).first() / 1000)));

        const FrameTimeExportFile present =
            frameTimeExport(job, 1, FrameTimeFormat::PresentMon, MachineFacts()).first();
        QVERIFY(present.bytes.startsWith("\xEF\xBB\xBF" "Application,"));
        QCOMPARE(present.bytes.count("\r\n"), present.bytes.count('\n'));
        const QByteArray header = present.bytes.mid(3, present.bytes.indexOf('\r') - 3);
        for (const char *column : {"Application", "Dropped", "TimeInSeconds",
                                   "MsBetweenPresents", "MsBetweenDisplayChange"})
            QVERIFY(header.split(',').contains(column));
        QVERIFY(present.bytes.count('\n') > 20);

        const FrameTimeExportFile capture =
            frameTimeExport(job, 2, FrameTimeFormat::CapFrameX, MachineFacts()).first();
        QVERIFY2(QRegularExpression(QStringLiteral(
                                        "^CapFrameX-crysis64\\.exe-2027-01-05T041509-job2\\.json$"))
                     .match(capture.name)
                     .hasMatch(),
                 qPrintable(capture.name));
        const QJsonObject session = QJsonDocument::fromJson(capture.bytes).object();
        QVERIFY(session.value(QStringLiteral("Info")).isObject());
        const QJsonObject data = session.value(QStringLiteral("Runs"))
                                     .toArray()
                                     .first()
                                     .toObject()
                                     .value(QStringLiteral("CaptureData"))
                                     .toObject();
        const qsizetype frames = data.value(QStringLiteral("MsBetweenPresents")).toArray().size();
        QCOMPARE(frames, 1499);
        for (const QString &key : data.keys())
            QCOMPARE(data.value(key).toArray().size(), frames);
    }
};

QUILLMARK_TEST_MAIN(TestFrameCaptures)
#include "test_framecaptures.moc"
