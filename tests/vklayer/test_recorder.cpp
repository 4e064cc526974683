// The layer's ring of present times: several threads record at once while it is drained, and
// every time ends up in the file exactly once or is counted as lost.
#include "recorder.h"
#include "results/frametimesfile.h"
#include "testenvironment.h"

#include <QSet>
#include <memory>
#include <thread>
#include <vector>

class TestRecorder : public QObject
{
    Q_OBJECT

private slots:
    void threadsRecordAtOnce_data()
    {
        QTest::addColumn<int>("perThread");
        QTest::addColumn<bool>("flushWhileRecording");
        // Four threads of 10 000 fit in the ring; of 40 000 they overrun it unless drained.
        QTest::newRow("within the ring") << 10000 << false;
        QTest::newRow("drained while recording") << 40000 << true;
        QTest::newRow("overrunning the ring") << 40000 << false;
    }
    void threadsRecordAtOnce()
    {
        QFETCH(int, perThread);
        QFETCH(bool, flushWhileRecording);
        constexpr int Threads = 4;
        const QString path = testenv::root() + QStringLiteral("/ring.qmft");
        QFile::remove(path);
        auto recorder = std::make_unique<Recorder>();
        QVERIFY(recorder->start(QFile::encodeName(path).constData()));

        std::vector<std::thread> threads;
        std::atomic<int> done{0};
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&, t] {
                // Each thread's times are its own: thread t records t + 1, t + 1 + Threads, ...
                for (int i = 0; i < perThread; ++i) {
                    recorder->record(std::uint64_t(t + 1 + i * Threads));
                    if (flushWhileRecording && i % 256 == 0)
                        std::this_thread::yield(); // let the drainer in
                }
                ++done;
            });
        }
        while (flushWhileRecording && done < Threads)
            recorder->flush();
        for (auto &thread : threads)
            thread.join();
        recorder->stop();

        const FrameTimesFile file = readFrameTimesFile(path);
        QCOMPARE(file.damagedBlocks, 0);
        QCOMPARE(file.timestamps.size() + file.lost, qint64(Threads) * perThread);
        const QSet<qint64> unique(file.timestamps.begin(), file.timestamps.end());
        QCOMPARE(unique.size(), file.timestamps.size());
        for (qint64 value : file.timestamps)
            QVERIFY(value >= 1 && value <= qint64(Threads) * perThread);
        // Times are dropped only when the ring is full.
        QVERIFY(file.timestamps.size() >=
                qMin(qsizetype(Threads) * perThread, qsizetype(Recorder::Capacity)));
    }
};

QUILLMARK_TEST_MAIN(TestRecorder)
#include "test_recorder.moc"
