// Every run's frames kept beside the results history: the logs a finished job leaves in
// frametimes/, named for its record relative to the history's folder, read back as captures;
// the names a record may lead to; the oldest removed over the limit and each noted.
#include "queue/jobqueue.h"
#include "results/framecapture.h"
#include "results/frametimestore.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

QueuedJob jobWithFrames(quint64 id, int framesPerRun)
{
    QueuedJob job;
    job.id = id;
    job.endedAt = QDateTime(QDate(2027, 1, 5), QTime(4, 30, int(id)));
    qint64 at = 1'000'000'000;
    for (int run = 0; run < 2; ++run) {
        const qint64 start = at;
        for (int i = 0; i < framesPerRun; ++i, at += 10'000'000)
            job.frameTimes.timestamps << at;
        job.frameTimes.spans << FrameSpan{start, at - 10'000'000};
        at += 1'000'000'000;
    }
    return job;
}

} // namespace

class TestFrameTimeStore : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QString history() const { return dir.filePath(QStringLiteral("results.csv")); }

private slots:
    void finishedJobLeavesALogPerRun()
    {
        QString error;
        const QStringList names = frametimestore::keep(history(), jobWithFrames(7, 301),
                                                       MachineFacts(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(names, QStringList({"frametimes/crysis_2027-01-05_04-30-07-job7-run1.csv",
                                     "frametimes/crysis_2027-01-05_04-30-07-job7-run2.csv"}));
        for (const QString &name : names) {
            const FrameCapture capture = readFrameCapture(frametimestore::pathOf(history(), name));
            QVERIFY2(capture.ok(), qPrintable(capture.error));
            QCOMPARE(capture.format, CaptureFormat::MangoHud);
            QCOMPARE(capture.runs.first().frameTimesMs, QList<double>(300, 10.0));
        }
        QVERIFY(frametimestore::bytesUsed(history()) > 2 * 300 * 30);
        // A job without frame times keeps nothing.
        QVERIFY(frametimestore::keep(history(), QueuedJob(), MachineFacts(), &error).isEmpty());
    }

    // A record from another machine's history cannot lead the reader out of its folder.
    void namesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a kept log") << "frametimes/a-run1.csv" << true;
        QTest::newRow("up and out") << "frametimes/../../etc/passwd" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("another folder") << "other/a.csv" << false;
        QTest::newRow("below the folder") << "frametimes/x/a.csv" << false;
    }
    void namesStayInTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QCOMPARE(!frametimestore::pathOf(history(), name).isEmpty(), kept);
    }

    void oldestGoFirstAndEachIsNoted()
    {
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("results.csv"));
        QString error;
        const QStringList first = frametimestore::keep(path, jobWithFrames(1, 2000), {}, &error);
        // The older logs are older on the disk too.
        for (const QString &name : first) {
            QFile log(frametimestore::pathOf(path, name));
            QVERIFY(log.open(QIODevice::ReadWrite));
            QVERIFY(log.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                    QFileDevice::FileModificationTime));
        }
        const QStringList second = frametimestore::keep(path, jobWithFrames(2, 2000), {}, &error);
        const qint64 all = frametimestore::bytesUsed(path);
        const QStringList removed = frametimestore::keepAtMost(path, all / 2);
        QCOMPARE(removed, first);
        QVERIFY(frametimestore::bytesUsed(path) <= all / 2);
        const QDateTime at(QDate(2027, 1, 5), QTime(4, 40), QTimeZone(3600));
        frametimestore::noteRemoved(path, removed, 2'000'000'000, at);
        QCOMPARE(frametimestore::removalOf(path, first.first()),
                 QStringLiteral("removed 2027-01-05T04:40:00+01:00 to keep the frame-time files "
                                "within 2 GB"));
        QVERIFY(frametimestore::removalOf(path, second.first()).isEmpty());
        QVERIFY(QFileInfo::exists(frametimestore::pathOf(path, second.first())));
    }
};

QUILLMARK_TEST_MAIN(TestFrameTimeStore)
#include "test_frametimestore.moc"
