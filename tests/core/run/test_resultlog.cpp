// Reading the results the game appended to quillmark.log: every
// "Play Time: <t>s, Average FPS: <f>\n" line, in file order.
#include "jobfixtures.h"
#include "resultlogreference.h"
#include "run/resultlog.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>

namespace logs {

// The two layouts of the engine's timedemo log, written in text mode (CR LF). The
// earlier engine (Crysis, Warhead) heads each run with "!TimeDemo Run <n> Finished.", the
// later one with " Run Finished."; the lines of a run are the same. Min and max are running
// values over the session; the triangle figures are what a real log held.
enum Layout
{
    Earlier,
    Later
};

struct Run
{
    const char *playTime;
    const char *fps;
    const char *minMax;
};

const Run Runs[] = {
    {"76.91", "26.01", "Min FPS: 0.31 at frame 3, Max FPS: 81.90 at frame 46"},
    {"64.32", "31.10", "Min FPS: 0.31 at frame 3, Max FPS: 81.90 at frame 46"},
    {"63.25", "31.62", "Min FPS: 0.31 at frame 3, Max FPS: 84.12 at frame 1210"},
    {"63.33", "31.58", "Min FPS: 0.31 at frame 3, Max FPS: 84.12 at frame 1210"},
};

const QString FourRates = QStringLiteral("26.01, 31.10, 31.62, 31.58");
const QString FourTimes = QStringLiteral("76.91s, 64.32s, 63.25s, 63.33s");

QByteArray session(Layout layout, int runs)
{
    const QByteArray rule(62, '=');
    QByteArray log = rule + "\r\n" +
                     "TimeDemo Play Started ,Level=island (Total Frames: 2000, Recorded Time: "
                     "111.86s)\r\n";
    for (int i = 0; i < runs; ++i) {
        const Run &run = Runs[i];
        log += layout == Earlier ? "!TimeDemo Run " + QByteArray::number(i) + " Finished.\r\n"
                                 : QByteArray(" Run Finished.\r\n");
        log += QByteArray("    Play Time: ") + run.playTime + "s, Average FPS: " + run.fps + "\r\n";
        log += QByteArray("    ") + run.minMax + "\r\n";
        log += "    Average Tri/Sec: 26, Tri/Frame: 1\r\n";
        log += "    Recorded/Played Tris ratio: 916665.63\r\n";
    }
    log += (layout == Earlier ? "TimeDemo" : "AutoTest") + QByteArray(" Play Ended, (") +
           QByteArray::number(runs) + " Runs Performed)\r\n";
    log += rule + "\r\n";
    return log;
}

} // namespace logs

class ResultLogTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesResultLines_data();
    void parsesResultLines();
    void figuresAreNumbersOrNone_data();
    void figuresAreNumbersOrNone();
    void missingLogGivesDashes();
    void parsesLargeLog();
    void noisyLogsReadInChunksAsAWhole_data();
    void noisyLogsReadInChunksAsAWhole();
    void hugeLogsInBoundedMemory_data();
    void hugeLogsInBoundedMemory();
};

void ResultLogTest::parsesResultLines_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("fpsCell");
    QTest::addColumn<QString>("runtimeCell");

    QTest::newRow("three runs") << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                                              "Play Time: 40.95s, Average FPS: 48.84\n"
                                              "Play Time: 40.91s, Average FPS: 48.89\n")
                                << "48.54, 48.84, 48.89"
                                << "41.20s, 40.95s, 40.91s";
    QTest::newRow("after the emptied log, among other lines")
        << QByteArray("\r\nLoading level island\n"
                      "Play Time: 41.20s, Average FPS: 48.54\n"
                      "Timedemo restarted\nPlay Time: 40.95s, Average FPS: 48.84\n")
        << "48.54, 48.84"
        << "41.20s, 40.95s";
    QTest::newRow("CR LF line ends: the CR is no part of the rate")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\r\n"
                      "Play Time: 40.95s, Average FPS: 48.84\r\n")
        << "48.54, 48.84"
        << "41.20s, 40.95s";
    QTest::newRow("only the CR right before the line feed goes")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\r\r\n"
                      "Play Time: 40.95s, Average FPS: 48\r.84\r\n")
        << "48.54\r, 48\r.84"
        << "41.20s, 40.95s";
    QTest::newRow("earlier engine: session of four runs")
        << (QByteArray("\r\n") + logs::session(logs::Earlier, 4)) << logs::FourRates
        << logs::FourTimes;
    QTest::newRow("later engine: session of four runs")
        << (QByteArray("\r\n") + logs::session(logs::Later, 4)) << logs::FourRates
        << logs::FourTimes;
    // The game killed while it wrote its third result line: no footer, no line end.
    QTest::newRow("earlier engine: cut inside the last line")
        << logs::session(logs::Earlier, 3)
               .left(logs::session(logs::Earlier, 3).indexOf("Average FPS: 31.62") +
                     int(qstrlen("Average FPS: 31.6")))
        << "26.01, 31.10"
        << "76.91s, 64.32s";
    QTest::newRow("later engine: cut before the last line feed")
        << logs::session(logs::Later, 3)
               .left(logs::session(logs::Later, 3).indexOf("Average FPS: 31.62") +
                     int(qstrlen("Average FPS: 31.62\r")))
        << "26.01, 31.10"
        << "76.91s, 64.32s";
    // The game appends; a log that was not emptied holds the sessions one after the other.
    QTest::newRow("two sessions, earlier then later engine")
        << (logs::session(logs::Earlier, 2) + logs::session(logs::Later, 4))
        << "26.01, 31.10, " + logs::FourRates << "76.91s, 64.32s, " + logs::FourTimes;
    QTest::newRow("last line without line feed ignored")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                      "Play Time: 40.95s, Average FPS: 48.84")
        << "48.54"
        << "41.20s";
    QTest::newRow("NUL byte ends the text")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                      "Play Time: 40.95s, Average FPS: 48.84\n\0"
                      "Play Time: 40.91s, Average FPS: 48.89\n",
                      3 * 38 + 1)
        << "48.54, 48.84"
        << "41.20s, 40.95s";
    QTest::newRow("NUL inside a line")
        << QByteArray("Play Time: 41.20s, Average FPS: 48\0.54\n", 39) << "-"
        << "-";
    QTest::newRow("only the line break of the emptied log") << QByteArray("\r\n") << "-"
                                                            << "-";
    QTest::newRow("empty") << QByteArray() << "-"
                           << "-";
    QTest::newRow("CR line ends only: no line feed, no result")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\r"
                      "Play Time: 40.95s, Average FPS: 48.84\r")
        << "-"
        << "-";
    QTest::newRow("invalid UTF-8 taken byte for byte")
        << QByteArray("\xff\xfe\xc3(Play Time: 4\xe2\x28\xa1s, Average FPS: \xc0\xaf\n")
        << QStringLiteral("\u00c0\u00af") << QStringLiteral("4\u00e2(\u00a1s");
    // The lazy play time runs on across the line break to the next line's separator.
    QTest::newRow("result line split by a crash, the next run's line after it")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                      "Play Time: 40.9"
                      "\r\nPlay Time: 40.91s, Average FPS: 48.89\n")
        << "48.54, 48.89"
        << "41.20s, 40.9\r\nPlay Time: 40.91s";
    QTest::newRow("Latin-1 bytes kept") << QByteArray("Play Time: 41.20s, Average FPS: 48\xb5\n")
                                        << QStringLiteral("48µ") << "41.20s";
}

void ResultLogTest::parsesResultLines()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, fpsCell);
    QFETCH(QString, runtimeCell);

    const RunResults results = parseResultLog(log);
    QCOMPARE(results.fpsTexts().size(), results.playTimeTexts().size());
    QCOMPARE(joinedOrDash(results.fpsTexts()), fpsCell);
    QCOMPARE(joinedOrDash(results.playTimeTexts()), runtimeCell);

    // The file reader reads the same bytes untranslated.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/quillmark.log");
    QVERIFY(fixtures::writeBytes(path, log));
    const RunResults fromFile = readResultLogFile(path);
    QCOMPARE(fromFile.fpsTexts(), results.fpsTexts());
    QCOMPARE(fromFile.playTimeTexts(), results.playTimeTexts());
}

// Each line's values are read as numbers once, where the log is read: a job has every run's
// frame rate (and play time) or none, and the first value that is no number is named.
void ResultLogTest::figuresAreNumbersOrNone_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QString>("problem");

    QTest::newRow("two runs") << QByteArray("Play Time: 41.20s, Average FPS: 48.54\r\n"
                                            "Play Time: 40.95s, Average FPS: 48.84\r\n")
                              << QList<double>{48.54, 48.84} << QList<double>{41.20, 40.95}
                              << QString();
    QTest::newRow("a rate that is no number")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                      "Play Time: 40.95s, Average FPS: 1.#INF\n")
        << QList<double>() << QList<double>{41.20, 40.95}
        << QStringLiteral("run 2: Average FPS \"1.#INF\" is not a number");
    QTest::newRow("an infinite rate")
        << QByteArray("Play Time: 41.20s, Average FPS: inf\n") << QList<double>()
        << QList<double>{41.20} << QStringLiteral("run 1: Average FPS \"inf\" is not a number");
    QTest::newRow("a play time that is no time")
        << QByteArray("Play Time: -3s, Average FPS: 48.54\n") << QList<double>{48.54}
        << QList<double>() << QStringLiteral("run 1: Play Time \"-3s\" is not a number of seconds");
}

void ResultLogTest::figuresAreNumbersOrNone()
{
    QFETCH(QByteArray, log);
    QFETCH(QList<double>, rates);
    QFETCH(QList<double>, seconds);
    QFETCH(QString, problem);
    const RunResults results = parseResultLog(log);
    QCOMPARE(results.frameRates(), rates);
    QCOMPARE(results.playSeconds(), seconds);
    QCOMPARE(results.problem(), problem);
}

void ResultLogTest::missingLogGivesDashes()
{
    QTemporaryDir folder;
    const RunResults results = readResultLogFile(folder.path() + QStringLiteral("/quillmark.log"));
    QCOMPARE(joinedOrDash(results.fpsTexts()), QStringLiteral("-"));
    QCOMPARE(joinedOrDash(results.playTimeTexts()), QStringLiteral("-"));
    // A folder where the log should be reads as no log.
    QVERIFY(readResultLogFile(folder.path()).fpsTexts().isEmpty());
}

void ResultLogTest::parsesLargeLog()
{
    QByteArray log("\r\n");
    int lines = 0;
    while (log.size() < 10 * 1024 * 1024) {
        const int fps = 1000 + lines % 9000;
        log += "Play Time: " + QByteArray::number(lines) +
               ".50s, Average FPS: " + QByteArray::number(fps / 100) + '.' +
               QByteArray::number(fps % 100) + '\n';
        ++lines;
    }
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/quillmark.log");
    QVERIFY(fixtures::writeBytes(path, log));

    const RunResults results = readResultLogFile(path);
    QCOMPARE(results.fpsTexts().size(), lines);
    QCOMPARE(results.playTimeTexts().size(), lines);
    QCOMPARE(results.playTimeTexts().first(), QStringLiteral("0.50s"));
    QCOMPARE(results.fpsTexts().first(), QStringLiteral("10.0"));
    QCOMPARE(results.playTimeTexts().last(), QString::number(lines - 1) + QStringLiteral(".50s"));
    const int lastFps = 1000 + (lines - 1) % 9000;
    QCOMPARE(results.fpsTexts().last(),
             QString::number(lastFps / 100) + '.' + QString::number(lastFps % 100));
}

namespace {

// Lines a crashing or chatty game might leave: CR LF, CR and LF ends, bytes that are not
// UTF-8, fragments of result lines; never a NUL.
QByteArray noise(int lines, unsigned seed)
{
    static const char *const pieces[] = {
        "Loading level island\r\n", "\xff\xfe\xc3\x28 garbage\r", "Play Time: ",
        "s, Average FPS: ",         "Timedemo restarted\n",       "\x80\x81\xa0\xbf\n",
        "Average FPS: 12.5\r\n",    "Play Time: 12.0s\n"};
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += pieces[(seed >> 16) % (sizeof pieces / sizeof *pieces)];
    }
    return text;
}

} // namespace

void ResultLogTest::noisyLogsReadInChunksAsAWhole_data()
{
    QTest::addColumn<QByteArray>("log");
    for (unsigned seed = 1; seed <= 12; ++seed) {
        QByteArray log = noise(40, seed);
        if (seed % 3 == 0)
            log.insert(log.size() / 2, '\0');
        QTest::addRow("noise %u", seed) << log;
    }
    QTest::newRow("many complete lines") << QByteArray(
        "Play Time: 1.5s, Average FPS: 9\nPlay Time: 2s, Average FPS: 8\r\n"
        "Play Time: s, Average FPS: \nPlay Time: ss, Average FPS: s, Average FPS: x\n");
}

// Read a chunk at a time, however small, the reader finds exactly what a search over the
// whole text finds.
void ResultLogTest::noisyLogsReadInChunksAsAWhole()
{
    QFETCH(QByteArray, log);
    const RunResults expected = referenceResultLog(log);
    for (const qint64 chunk : {1, 2, 3, 7, 16, 17, 64 * 1024}) {
        QBuffer buffer(&log);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const RunResults results = parseResultStream(buffer, chunk);
        QCOMPARE(results.playTimeTexts(), expected.playTimeTexts());
        QCOMPARE(results.fpsTexts(), expected.fpsTexts());
    }
}

void ResultLogTest::hugeLogsInBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("filler");
    QTest::addColumn<bool>("withResults");
    // A result line after every megabyte of noise that holds no start of one.
    QTest::newRow("100 MB of noise")
        << noise(60000, 7).replace("Play Time: ", "Play-Time: ") << true;
    // The worst case for a backtracking search: starts that never complete.
    QTest::newRow("100 MB of unfinished result lines")
        << QByteArray("Play Time: s, Average FPS: 1\r").repeated(40000) << false;
}

// The reader runs in a separate program so its peak memory can be told from the test's.
void ResultLogTest::hugeLogsInBoundedMemory()
{
    QFETCH(QByteArray, filler);
    QFETCH(bool, withResults);
    qint64 expectedValues = 0;
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small.log"));
    const QString huge = folder.filePath(QStringLiteral("huge.log"));
    QVERIFY(fixtures::writeBytes(small, "Play Time: 1.00s, Average FPS: 2.00\n"));
    {
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray result =
            withResults ? QByteArray("Play Time: 41.20s, Average FPS: 48.54\n") : QByteArray();
        const qint64 perResult = 100LL * 1024 * 1024 / 100;
        qint64 written = 0;
        while (written < 100LL * 1024 * 1024) {
            QByteArray block = filler.left(int(qMin<qint64>(filler.size(), perResult)));
            block += result;
            QCOMPARE(file.write(block), qint64(block.size()));
            written += block.size();
            expectedValues += withResults ? 1 : 0;
        }
    }

    // "<values> <peak resident kB>" from the probe.
    auto probe = [](const QString &path) -> QList<qint64> {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under AddressSanitizer freed blocks are held back; count only what is live.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":quarantine_size_mb=0"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(RESULTLOG_PROBE), {path});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return {};
        QList<qint64> values;
        for (const QByteArray &word : process.readAllStandardOutput().trimmed().split(' '))
            values << word.toLongLong();
        return values;
    };
    const QList<qint64> baseline = probe(small);
    const QList<qint64> measured = probe(huge);
    QCOMPARE(baseline.size(), 2);
    QCOMPARE(measured.size(), 2);
    QCOMPARE(baseline.at(0), 1);
    QCOMPARE(measured.at(0), expectedValues);
    // A 100 MB file read whole would need 100 MB as bytes and 200 MB as text.
    const qint64 growthKb = measured.at(1) - baseline.at(1);
    QVERIFY2(growthKb < 16 * 1024, qPrintable(QStringLiteral("peak grew by %1 kB").arg(growthKb)));
}

QUILLMARK_TEST_MAIN(ResultLogTest)
#include "test_resultlog.moc"
