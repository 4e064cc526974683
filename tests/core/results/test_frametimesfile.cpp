// Reading the layer's present-timestamp file: several processes, a cut tail, damage.
#include "blockformat.h"
#include "results/frametimesfile.h"
#include "testenvironment.h"

#include <vector>

namespace {

// Builds present-timestamp files in memory, byte by byte, and checks what parseFrameTimes makes of
// them. The data rows join, cut or alter blocks made by block(), which lays out its fields through
// put() with the lowest byte first; the test then compares timestamps, processes, lost count and
// damage count. The last test goes through readFrameTimesFile instead, with a path where no file
// stands.
void put(QByteArray &out, quint64 value, int bytes)
{
    // 300 in 4 bytes gives 2C 01 00 00, whatever the byte order of the machine. bytes must not
    // exceed 8, as shifting a 64-bit value by 64 is undefined.
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
}

// A block as the layer writes it.
QByteArray block(quint32 pid, const QList<qint64> &values, quint32 lost = 0)
{
    std::vector<std::uint64_t> words(values.begin(), values.end());
    QByteArray out;
    put(out, frametimes::BlockMagic, 4);
    put(out, pid, 4);
    put(out, quint64(values.size()), 4);
    put(out, lost, 4);
    // Only the timestamps go into the checksum, so a different pid or lost count leaves it the
    // same.
    put(out, frametimes::blockChecksum(words.data(), words.size()), 8);
    for (qint64 value : values)
        put(out, quint64(value), 8);
    return out;
}

} // namespace

class TestFrameTimesFile : public QObject
{
    Q_OBJECT

private slots:
    void blocksOfTheFile_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<qint64>>("timestamps");
        QTest::addColumn<QList<quint32>>("processes");
        QTest::addColumn<qint64>("lost");
        QTest::addColumn<int>("damaged");

        const QByteArray first = block(100, {10, 20, 30});
        const QByteArray second = block(100, {40, 50});
        QTest::newRow("one process") << first + second << QList<qint64>{10, 20, 30, 40, 50}
                                     << QList<quint32>{100} << qint64(0) << 0;
        QTest::newRow("two processes, blocks in turns")
            << block(7, {1000, 3000}) + block(9, {2000, 2500}, 4) + block(7, {4000})
            << QList<qint64>{1000, 2000, 2500, 3000, 4000} << QList<quint32>{7, 9} << qint64(4)
            << 0;
        // The whole second block is 24 + 16 = 40 bytes. With 36 left, timestamp 40 is complete and
        // 50 is half there: the complete one is kept, and a cut at the end does not count as
        // damage.
        QTest::newRow("tail cut inside a timestamp")
            << first + second.left(second.size() - 4) << QList<qint64>{10, 20, 30, 40}
            << QList<quint32>{100} << qint64(0) << 0;
        QTest::newRow("tail cut inside a header")
            << first + second.left(10) << QList<qint64>{10, 20, 30} << QList<quint32>{100}
            << qint64(0) << 0;
        // A block cut short by a failed write, with another process's block after it.
        QTest::newRow("cut block inside the file")
            << first + second.left(second.size() - 8) + block(200, {45})
            << QList<qint64>{10, 20, 30, 45} << QList<quint32>{100, 200} << qint64(0) << 1;
        QByteArray flipped = first;
        // Flips the lowest bit of the first timestamp's second byte, turning 10 into 266. The
        // stored checksum no longer fits, so the block's three timestamps are dropped together.
        flipped[frametimes::BlockHeaderSize + 1] =
            char(flipped[frametimes::BlockHeaderSize + 1] ^ 1);
        QTest::newRow("changed timestamp")
            << flipped + second << QList<qint64>{40, 50} << QList<quint32>{100} << qint64(0) << 1;
        // The text is 18 bytes long, so the block after it starts at an offset that is no multiple
        // of 4 or 8.
        QTest::newRow("garbage before the first block")
            << QByteArray("not a block at all") + first << QList<qint64>{10, 20, 30}
            << QList<quint32>{100} << qint64(0) << 0;
        QTest::newRow("only lost frames")
            << block(5, {}, 12) << QList<qint64>{} << QList<quint32>{5} << qint64(12) << 0;
        QTest::newRow("empty") << QByteArray() << QList<qint64>{} << QList<quint32>{} << qint64(0)
                               << 0;
    }
    void blocksOfTheFile()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<qint64>, timestamps);
        QFETCH(QList<quint32>, processes);
        QFETCH(qint64, lost);
        QFETCH(int, damaged);
        const FrameTimesFile file = parseFrameTimes(data);
        QCOMPARE(file.timestamps, timestamps);
        QCOMPARE(file.processes, processes);
        QCOMPARE(file.lost, lost);
        QCOMPARE(file.damagedBlocks, damaged);
    }

    void missingFileReadsEmpty()
    {
        const FrameTimesFile file = readFrameTimesFile(testenv::root() + QStringLiteral("/none"));
        QVERIFY(file.timestamps.isEmpty());
        QVERIFY(file.processes.isEmpty());
    }
};

QUILLMARK_TEST_MAIN(TestFrameTimesFile)
#include "test_frametimesfile.moc"
