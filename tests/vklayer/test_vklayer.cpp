// The frame-time layer under real Vulkan programs on the lavapipe software driver, drawing into
// a private Xvfb display: vkcube, and tools/vkframes as a 32-bit program.
#include "privatexserver.h"
#include "program32.h"
#include "results/frametimesfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The loader prints this line when VK_LOADER_DEBUG contains "layer". The tests search the merged
// output for it: present means the layer was put in the call chain, absent means the loader left
// it out.
const QString InsertedLine =
    QStringLiteral("Insert instance layer \"VK_LAYER_QUILLMARK_frametimes\"");

struct Cube
{
    // A crash is turned into -1 by finish(), so a comparison with 0 fails whatever exit code
    // QProcess holds for it.
    int exitCode = -1;
    // Compared with the process ids in the recorded file, so it must be the id of the process that
    // presents.
    qint64 pid = 0;
    QString output; // the loader's messages among them
};

} // namespace

// initTestCase() fills display and icd once, and environment() copies them into each child's
// variables, so no child can be set up before it has run. A test then picks a fresh file, starts
// its programs, waits for them with finish() and only afterwards reads the file.
class TestVkLayer : public QObject
{
    Q_OBJECT

    PrivateXServer xserver;
    QString display;
    QString icd;

    // Builds a child's environment from the caller's own, without the variables that could enable
    // the layer or choose another driver. QUILLMARK_FRAMETIMES is deliberately absent from the
    // result: each test adds it or not, and that decides whether the layer loads.
    QProcessEnvironment environment(const QString &file) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // keys() returns a separate list, so removing from env does not disturb the loop.
        for (const QString &name : env.keys()) {
            if (name.startsWith(QLatin1String("QUILLMARK_FRAMETIMES")) ||
                name.startsWith(QLatin1String("VK_")))
                env.remove(name);
        }
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("VK_ICD_FILENAMES"), icd);
        // The newer name of VK_ICD_FILENAMES. Setting both gives older and newer loaders the same
        // drivers.
        env.insert(QStringLiteral("VK_DRIVER_FILES"), icd);
        env.insert(QStringLiteral("VK_LOADER_DEBUG"), QStringLiteral("layer"));
        // The build's manifest, which names the layer library of this build.
        env.insert(QStringLiteral("XDG_DATA_DIRS"),
                   QStringLiteral(QUILLMARK_LAYER_DATA_DIR ":/usr/local/share:/usr/share"));
        env.insert(QStringLiteral("QUILLMARK_FRAMETIMES_FILE"), file);
        return env;
    }

    // The loader writes its messages to stderr. Merging the channels puts them in the output that
    // finish() reads, where the tests search for the layer. vkcube ends by itself after the given
    // number of frames.
    static void start(QProcess &cube, const QProcessEnvironment &env, int frames)
    {
        cube.setProcessEnvironment(env);
        cube.setProcessChannelMode(QProcess::MergedChannels);
        cube.start(QStringLiteral("vkcube"), {QStringLiteral("--c"), QString::number(frames)});
        QVERIFY(cube.waitForStarted());
    }

    // Waits up to two minutes for the process, then gathers what the tests compare. The output is
    // read after the wait so that it holds the loader's messages from the whole run.
    static Cube finish(QProcess &cube)
    {
        Cube result;
        // Taken before the wait, because QProcess reports 0 once the process has finished.
        result.pid = cube.processId();
        if (!cube.waitForFinished(120000))
            cube.kill();
        result.exitCode = cube.exitStatus() == QProcess::NormalExit ? cube.exitCode() : -1;
        result.output = QString::fromLocal8Bit(cube.readAll());
        return result;
    }

    // Removes what an earlier run left, so that old times are not counted with new ones.
    // notLoadedUnlessEnabled() also depends on this: it takes a file at the path as proof that the
    // layer ran.
    QString freshFile(const QString &name) const
    {
        const QString path = testenv::root() + QLatin1Char('/') + name;
        QFile::remove(path);
        return path;
    }

private slots:
    // A skip or failure here keeps the test functions from running, so they need not check for the
    // tools or the display themselves.
    void initTestCase()
    {
        icd = testenv::lavapipeManifests();
        if (QStandardPaths::findExecutable(QStringLiteral("vkcube")).isEmpty() ||
            !PrivateXServer::available() || icd.isEmpty())
            QSKIP("needs vkcube (vulkan-tools), Xvfb and lavapipe (mesa-vulkan-drivers)");
        QVERIFY2(xserver.start(QStringLiteral("640x480x24")), qPrintable(xserver.error()));
        display = xserver.display();
    }

    void cleanupTestCase() { xserver.stop(); }

    void recordsEveryPresent()
    {
        const QString path = freshFile(QStringLiteral("one.qmft"));
        QProcessEnvironment env = environment(path);
        env.insert(QStringLiteral("QUILLMARK_FRAMETIMES"), QStringLiteral("1"));
        QProcess process;
        start(process, env, 300);
        const Cube cube = finish(process);
        QCOMPARE(cube.exitCode, 0);
        QVERIFY2(cube.output.contains(InsertedLine), qPrintable(cube.output));

        const FrameTimesFile file = readFrameTimesFile(path);
        QCOMPARE(file.timestamps.size(), 300);
        // Starts at 1 because each time is compared with the one before it. Two equal times fail
        // as well, and the message gives the index of the later one.
        for (qsizetype i = 1; i < file.timestamps.size(); ++i)
            QVERIFY2(file.timestamps[i] > file.timestamps[i - 1], qPrintable(QString::number(i)));
        // Compares whole lists, so a second process id in the file would fail just as a wrong one
        // would.
        QCOMPARE(file.processes, QList<quint32>{quint32(cube.pid)});
        QCOMPARE(file.lost, 0);
        QCOMPARE(file.damagedBlocks, 0);
    }

    // A 32-bit process finds the 32-bit layer through the same manifest (its library path
    // holds $LIB) and lavapipe's i386 driver among the manifests.
    void recordsEveryPresentOf32BitProgram()
    {
        const QString program = testenv::toolsDir() + QStringLiteral("/vkframes32");
        // Yields either a reason to skip or the words to put before the program. An empty prefix
        // means that the program is started directly.
        const Program32 how = howToStart32Bit(program, {});
        if (!how.skipReason.isEmpty())
            QSKIP(qPrintable(how.skipReason));
        if (!icd.contains(QLatin1String("i686")))
            QSKIP("needs lavapipe's 32-bit driver (mesa-vulkan-drivers:i386)");
        const QString path = freshFile(QStringLiteral("thirtytwo.qmft"));
        QProcessEnvironment env = environment(path);
        env.insert(QStringLiteral("QUILLMARK_FRAMETIMES"), QStringLiteral("1"));
        // Under qemu-i386 a 32-bit readdir() of an ext4 folder fails (ext4 hands a 64-bit
        // process 64-bit directory offsets), so the loader would list no manifest there; a
        // copy of the build's manifest on tmpfs is listed as it would be on any real system.
        QTemporaryDir shared(QStringLiteral("/dev/shm/quillmark-vklayer-XXXXXX"));
        // The copy is needed only when the program runs behind a prefix. The folder is declared
        // outside this block so that it outlives the process, and is deleted when the test
        // returns.
        if (!how.prefix.isEmpty()) {
            const QString layers = shared.path() + QStringLiteral("/vulkan/implicit_layer.d");
            const QString manifest = QStringLiteral("/VkLayer_quillmark_frametimes.json");
            QVERIFY(shared.isValid() && QDir().mkpath(layers));
            QVERIFY(QFile::copy(
                QStringLiteral(QUILLMARK_LAYER_DATA_DIR "/vulkan/implicit_layer.d") + manifest,
                layers + manifest));
            // Replaces the search path from environment() instead of extending it, so the copy is
            // the one manifest this path offers.
            env.insert(QStringLiteral("XDG_DATA_DIRS"), shared.path());
        }
        QStringList command = how.prefix; // qemu hands its environment on to the program
        command << program << QStringLiteral("--frames") << QStringLiteral("120");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // start() takes the list by reference and so sees it after takeFirst() has removed the
        // first word. Without a prefix that word is the program, leaving "--frames 120"; with one,
        // the program's path stays among the arguments.
        process.start(command.takeFirst(), command);
        QVERIFY(process.waitForStarted());
        const Cube run = finish(process);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(InsertedLine), qPrintable(run.output));

        // Recorded at all, so the 32-bit library was loaded: the 64-bit one cannot be.
        const FrameTimesFile file = readFrameTimesFile(path);
        QCOMPARE(file.timestamps.size(), 120);
        // run.pid belongs to the command that was started, so with a prefix this holds only if the
        // prefix runs the program in its own process.
        QCOMPARE(file.processes, QList<quint32>{quint32(run.pid)});
        QCOMPARE(file.lost, 0);
        QCOMPARE(file.damagedBlocks, 0);
    }

    void twoProcessesShareTheFile()
    {
        const QString path = freshFile(QStringLiteral("two.qmft"));
        QProcessEnvironment env = environment(path);
        env.insert(QStringLiteral("QUILLMARK_FRAMETIMES"), QStringLiteral("1"));
        QProcess first, second;
        // Both are started before either is waited for, so that their recordings can overlap in
        // the one file.
        start(first, env, 150);
        start(second, env, 200);
        const Cube one = finish(first);
        const Cube two = finish(second);
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(two.exitCode, 0);

        const FrameTimesFile file = readFrameTimesFile(path);
        // 150 + 200 frames. The order of the times is not checked here, as the two processes may
        // take turns writing.
        QCOMPARE(file.timestamps.size(), 350);
        QCOMPARE(file.processes.size(), 2);
        QVERIFY(file.processes.contains(quint32(one.pid)));
        QVERIFY(file.processes.contains(quint32(two.pid)));
        QCOMPARE(file.damagedBlocks, 0);
    }

    void notLoadedUnlessEnabled_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QString>("disable");
        // An empty string means that the variable is not set at all, not that it is set to
        // nothing.
        QTest::newRow("no enabling variable") << QString() << QString();
        // The disabling variable must win over the enabling one.
        QTest::newRow("enabled, then disabled") << QStringLiteral("1") << QStringLiteral("1");
        QTest::newRow("enabled with another value") << QStringLiteral("yes") << QString();
    }
    void notLoadedUnlessEnabled()
    {
        QFETCH(QString, enable);
        QFETCH(QString, disable);
        const QString path = freshFile(QStringLiteral("none.qmft"));
        QProcessEnvironment env = environment(path);
        if (!enable.isEmpty())
            env.insert(QStringLiteral("QUILLMARK_FRAMETIMES"), enable);
        if (!disable.isEmpty())
            env.insert(QStringLiteral("QUILLMARK_FRAMETIMES_DISABLE"), disable);
        QProcess process;
        start(process, env, 30);
        const Cube cube = finish(process);
        QCOMPARE(cube.exitCode, 0);
        // The loader saw the manifest, and left the layer out.
        QVERIFY2(cube.output.contains(QLatin1String("VkLayer_quillmark_frametimes.json")),
                 qPrintable(cube.output));
        // The layer must leave no trace: no insertion message, no mention of its library and no
        // file.
        QVERIFY(!cube.output.contains(InsertedLine));
        QVERIFY(!cube.output.contains(QLatin1String("libVkLayer_quillmark_frametimes.so")));
        QVERIFY(!QFile::exists(path));
    }
};

QUILLMARK_TEST_MAIN(TestVkLayer)
#include "test_vklayer.moc"
