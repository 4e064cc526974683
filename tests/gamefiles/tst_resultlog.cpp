// Reading the results the game appended to quillmark.log: every
// "Play Time: <t>s, Average FPS: <f>\n" line, in file order.
#include "jobfixtures.h"
#include "run/resultlog.h"

#include <QTemporaryDir>

// Checks how result lines are taken from the game's log, both from bytes in memory and through the
// file reader, which must give the same lists. Each table row holds raw log bytes and the two
// cells expected from them, rates and play times, joined with commas or shown as a dash when there
// are none. Values are compared as text, so stray characters and missing zeros count. Separate
// tests cover a log that does not exist and one of more than 10 MiB.
class ResultLogTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesResultLines_data();
    void parsesResultLines();
    void missingLogGivesDashes();
    void parsesLargeLog();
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
    // Lines of another form are skipped without ending the search, so both results are found.
    QTest::newRow("after the emptied log, among other lines")
        << QByteArray("\r\nLoading level island\n"
                      "Play Time: 41.20s, Average FPS: 48.54\n"
                      "Timedemo restarted\nPlay Time: 40.95s, Average FPS: 48.84\n")
        << "48.54, 48.84"
        << "41.20s, 40.95s";
    // The rate is all the text up to the line feed, so the carriage return before it is kept.
    QTest::newRow("carriage return stays with the rate")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\r\n"
                      "Play Time: 40.95s, Average FPS: 48.84\r\n")
        << "48.54\r, 48.84\r"
        << "41.20s, 40.95s";
    // A line counts only with its line feed; without it neither its time nor its rate is taken.
    QTest::newRow("last line without line feed ignored")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                      "Play Time: 40.95s, Average FPS: 48.84")
        << "48.54"
        << "41.20s";
    // The length is passed because a QByteArray made from a plain literal would stop at the NUL
    // byte. Each line is 38 bytes, so three lines and the NUL make 3 * 38 + 1 = 115.
    QTest::newRow("NUL byte ends the text")
        << QByteArray("Play Time: 41.20s, Average FPS: 48.54\n"
                      "Play Time: 40.95s, Average FPS: 48.84\n\0"
                      "Play Time: 40.91s, Average FPS: 48.89\n",
                      3 * 38 + 1)
        << "48.54, 48.84"
        << "41.20s, 40.95s";
    // The text ends after "48", before any line feed, so the line gives no result at all.
    QTest::newRow("NUL inside a line")
        << QByteArray("Play Time: 41.20s, Average FPS: 48\0.54\n", 39) << "-"
        << "-";
    QTest::newRow("only the line break of the emptied log") << QByteArray("\r\n") << "-"
                                                            << "-";
    QTest::newRow("empty") << QByteArray() << "-"
                           << "-";
    // Byte 0xB5 becomes the one character µ. As UTF-8 it would be invalid on its own. The rate is
    // not checked for being a number.
    QTest::newRow("Latin-1 bytes kept") << QByteArray("Play Time: 41.20s, Average FPS: 48\xb5\n")
                                        << QStringLiteral("48µ") << "41.20s";
}

void ResultLogTest::parsesResultLines()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, fpsCell);
    QFETCH(QString, runtimeCell);

    const RunResults results = parseResultLog(log);
    // The lists run in parallel: entry n of both comes from the same line.
    QCOMPARE(results.averageFps.size(), results.playTimes.size());
    QCOMPARE(joinedOrDash(results.averageFps), fpsCell);
    QCOMPARE(joinedOrDash(results.playTimes), runtimeCell);

    // The file reader reads the same bytes untranslated.
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/quillmark.log");
    QVERIFY(fixtures::writeBytes(path, log));
    const RunResults fromFile = readResultLogFile(path);
    QCOMPARE(fromFile.averageFps, results.averageFps);
    QCOMPARE(fromFile.playTimes, results.playTimes);
}

void ResultLogTest::missingLogGivesDashes()
{
    QTemporaryDir folder;
    // The new folder is empty, so there is no such file; the reader answers with empty lists.
    const RunResults results = readResultLogFile(folder.path() + QStringLiteral("/quillmark.log"));
    QCOMPARE(joinedOrDash(results.averageFps), QStringLiteral("-"));
    QCOMPARE(joinedOrDash(results.playTimes), QStringLiteral("-"));
    // A folder where the log should be reads as no log.
    QVERIFY(readResultLogFile(folder.path()).averageFps.isEmpty());
}

void ResultLogTest::parsesLargeLog()
{
    QByteArray log("\r\n");
    int lines = 0;
    // The size is checked before each line is added, so the log ends less than one line past 10
    // MiB.
    while (log.size() < 10 * 1024 * 1024) {
        // Runs from 1000 to 9999 and then starts again. The part after the point is not padded:
        // 1000 gives "10.0" and 1005 gives "10.5".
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
    QCOMPARE(results.averageFps.size(), lines);
    QCOMPARE(results.playTimes.size(), lines);
    QCOMPARE(results.playTimes.first(), QStringLiteral("0.50s"));
    QCOMPARE(results.averageFps.first(), QStringLiteral("10.0"));
    // The counter has already moved past the last line, so that line carries lines - 1.
    QCOMPARE(results.playTimes.last(), QString::number(lines - 1) + QStringLiteral(".50s"));
    const int lastFps = 1000 + (lines - 1) % 9000;
    QCOMPARE(results.averageFps.last(),
             QString::number(lastFps / 100) + '.' + QString::number(lastFps % 100));
}

QUILLMARK_TEST_MAIN(ResultLogTest)
#include "tst_resultlog.moc"
