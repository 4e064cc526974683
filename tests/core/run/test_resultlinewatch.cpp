// The watch of a result log during a run: a log appended to in steps gives one time per
// result line, in order and between the polls around its write; a line counts only once
// its line feed is there, other lines never; a log emptied meanwhile is read again.
#include "os/monotonicclock.h"
#include "run/resultlinewatch.h"
#include "testenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool append(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace

class TestResultLineWatch : public QObject
{
    Q_OBJECT

private slots:
    void linesAppendedInSteps()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("quillmark.log"));
        QVERIFY(append(log, "\r\n")); // as the run leaves it before the launch
        ResultLineWatch watch;
        watch.start(log);
        QVERIFY(watch.isActive());

        struct Step
        {
            QByteArray bytes;
            int lines; // result lines seen after the step
        };
        const QList<Step> steps = {
            {"Play Time: 4.10s, Average FPS: 48.7", 0}, // no line feed yet
            {"8\n", 1},
            {"Loading level...\n", 1}, // not a result
            {"Play Time: 4.05s, Average FPS: 49.38\r\nPlay Ti", 2},
            {"me: 4.00s, Average FPS: 50.00\n", 3},
        };
        QList<qint64> before;
        QList<qint64> after;
        for (const Step &step : steps) {
            watch.poll(); // the poll before the write
            const qint64 writtenFrom = monotonicclock::nowNs();
            QTest::qWait(20); // the line must not take the previous poll's time
            QVERIFY(append(log, step.bytes));
            const qint64 writtenBy = monotonicclock::nowNs();
            QTest::qWait(20); // nor the next one's
            watch.poll();
            QCOMPARE(watch.lineTimes().size(), step.lines);
            before << writtenFrom;
            after << writtenBy;
        }
        const QList<qint64> times = watch.lineTimes();
        // Each line's time is that of the write of its line feed, not of the poll that found
        // it 20 ms later (the file's clock runs in coarse ticks of up to 10 ms).
        const QList<int> completedAt = {1, 3, 4};
        for (int i = 0; i < times.size(); ++i) {
            QVERIFY2(times.at(i) >= before.at(completedAt.at(i)) - 10'000'000,
                     qPrintable(QString::number(i)));
            QVERIFY2(times.at(i) <= after.at(completedAt.at(i)), qPrintable(QString::number(i)));
            if (i > 0)
                QVERIFY(times.at(i) > times.at(i - 1));
        }

        watch.stop();
        QVERIFY(!watch.isActive());
        QCOMPARE(watch.lineTimes().size(), 3);
    }

    // The lines that were there at the start do not count; the timer polls without help.
    void startsAtTheLogsSize()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("quillmark.log"));
        QVERIFY(append(log, "Play Time: 4.00s, Average FPS: 50.00\n"));
        ResultLineWatch watch;
        watch.start(log);
        QVERIFY(append(log, "Play Time: 4.00s, Average FPS: 51.00\n"));
        QTRY_COMPARE_WITH_TIMEOUT(watch.lineTimes().size(), 1, 5000);

        QVERIFY(append(log, "Play Time: 4.00s, Average FPS: 52.00\n"));
        watch.stop(); // its last look finds the new line
        QCOMPARE(watch.lineTimes().size(), 2);

        // A new start forgets the old times.
        watch.start(log);
        QVERIFY(watch.lineTimes().isEmpty());
        watch.stop();
    }
};

QUILLMARK_TEST_MAIN(TestResultLineWatch)
#include "test_resultlinewatch.moc"
