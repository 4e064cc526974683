// The OpenGL frame-time capture preloaded into a real OpenGL program (tools/glframes) that
// draws on a private Xvfb display with Mesa's software renderer: every swap is recorded, by
// whichever way the program found the swap function, in 64-bit and 32-bit processes; without
// the switch nothing is recorded; and a program that only looks functions up gets the same
// answers as without the capture, except for the functions it wraps, and no thread.
#include "program32.h"
#include "results/frametimesfile.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Each case starts a separate program and judges it from outside, by its exit code, its merged
// output and the recording it leaves. glframes() chooses the executable and how to start it, run()
// gives it a cleaned environment, and the test slots compare the outcome with their data rows. All
// runs share the display that initTestCase() obtains, so that slot has to come first. The dynamic
// linker, not this code, expands $LIB to the library directory of the process's own architecture,
// so one value serves both 64-bit and 32-bit programs.
const QString Preload = QStringLiteral(QUILLMARK_CAPTURE_DIR "/$LIB/libquillmark_glcapture.so");

// A non-empty skipReason means the program cannot run here, and callers that may ask for 32 bits
// check it first. An empty prefix means a direct start, which also decides how run() passes the
// preload.
struct Program
{
    QString program;
    QStringList prefix; // qemu-i386 and its options for a 32-bit program this kernel cannot run
    QString skipReason;
};

Program glframes(int bits)
{
    Program found;
    found.program = testenv::toolsDir() +
                    (bits == 64 ? QStringLiteral("/glframes") : QStringLiteral("/glframes32"));
    if (!QFileInfo::exists(found.program)) {
        found.skipReason = QStringLiteral("no 32-bit build (g++-multilib)");
        return found;
    }
    // The 32-bit program can be built on a machine that lacks the 32-bit GL library, so its
    // presence alone does not show that it can run.
    if (bits == 32 && !QFileInfo::exists(QStringLiteral("/usr/lib/i386-linux-gnu/libGL.so.1"))) {
        found.skipReason = QStringLiteral("needs libgl1:i386 and libgl1-mesa-dri:i386");
        return found;
    }
    if (bits == 32) {
        const Program32 how =
            howToStart32Bit(found.program, {QStringLiteral("--api"), QStringLiteral("none")});
        found.prefix = how.prefix;
        found.skipReason = how.skipReason;
    }
    return found;
}

struct Outcome
{
    // Stays -1 when the program could not be started, so a comparison with 0 fails then too.
    int exitCode = -1;
    qint64 pid = 0;
    QString output;
};

} // namespace

class TestGlCapture : public QObject
{
    Q_OBJECT

    QProcess xvfb;
    // Empty until initTestCase() has read the number the server chose; run() hands it to every
    // program as DISPLAY.
    QString display;

    // Removes what an earlier case or data row left under the same name, so a file found after the
    // run was written by that run.
    QString freshFile(const QString &name) const
    {
        const QString path = testenv::root() + QLatin1Char('/') + name;
        QFile::remove(path);
        return path;
    }

    // Runs the program with the capture preloaded (unless preload is false) and the given
    // QUILLMARK_FRAMETIMES* variables.
    Outcome run(const Program &program, const QStringList &arguments,
                const QMap<QString, QString> &variables, bool preload = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // keys() returns a separate list, so removing entries inside the loop does not disturb the
        // iteration.
        for (const QString &name : env.keys()) {
            // Settings inherited from the caller's shell could switch the capture on, or preload
            // it, in a run that is meant to go without it.
            if (name.startsWith(QLatin1String("QUILLMARK_FRAMETIMES")) ||
                name == QLatin1String("LD_PRELOAD"))
                env.remove(name);
        }
        env.insert(QStringLiteral("DISPLAY"), display);
        // Has to follow the clean-up above: these names share the QUILLMARK_FRAMETIMES prefix and
        // would be removed again.
        for (auto it = variables.begin(); it != variables.end(); ++it)
            env.insert(it.key(), it.value());
        QStringList command = program.prefix;
        // Under qemu, LD_PRELOAD in the environment would act on the emulator itself. Its -E
        // option sets the variable for the emulated program only, and must stand before the
        // program's path: prefix, -E, LD_PRELOAD=..., program, arguments.
        if (preload && !program.prefix.isEmpty())
            command << QStringLiteral("-E") << QStringLiteral("LD_PRELOAD=") + Preload;
        else if (preload)
            env.insert(QStringLiteral("LD_PRELOAD"), Preload);
        command << program.program << arguments;

        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The argument list is passed by reference, so start() sees it without its first element
        // whichever of the two arguments is evaluated first.
        process.start(command.takeFirst(), command);
        Outcome outcome;
        if (!process.waitForStarted())
            return outcome;
        // Read while QProcess still knows the process; processId() returns 0 once it has seen it
        // end. No shell stands between, so this is the id of the started command itself.
        outcome.pid = process.processId();
        if (!process.waitForFinished(180000))
            process.kill();
        // An exit code means nothing after a crash, so a crash is reported as -1.
        outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        outcome.output = QString::fromLocal8Bit(process.readAll());
        return outcome;
    }

    static QMap<QString, QString> recordingInto(const QString &file)
    {
        return {{QStringLiteral("QUILLMARK_FRAMETIMES"), QStringLiteral("1")},
                {QStringLiteral("QUILLMARK_FRAMETIMES_FILE"), file}};
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb");
        // Runs in the child before Xvfb is executed. The kernel then sends the server SIGTERM when
        // its parent dies, so a test run that is killed before cleanupTestCase() leaves no server
        // behind.
        xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // With -displayfd 1 the server picks a free display number itself and writes it to its
        // standard output, so no number has to be fixed here and several test runs can go on at
        // once.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("640x480x24")});
        QVERIFY(xvfb.waitForStarted());
        // Output may arrive in pieces, so this waits for a whole line. The line comes once the
        // server is ready for clients; "99" becomes the display ":99".
        while (!xvfb.canReadLine())
            QVERIFY(xvfb.waitForReadyRead(30000));
        display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());
    }

    void cleanupTestCase()
    {
        // The server was never started when initTestCase() skipped for want of Xvfb.
        if (xvfb.state() != QProcess::NotRunning) {
            xvfb.terminate();
            if (!xvfb.waitForFinished(10000))
                xvfb.kill();
        }
    }

    void recordsEverySwap_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<int>("frames");
        // "linked": calls bound by the dynamic linker, as in glxgears or a native game;
        // "dlsym": dlopen() and dlsym() on the handle, as Wine's X11 driver does;
        // "getprocaddress": glXGetProcAddressARB / eglGetProcAddress.
        QTest::newRow("64-bit GLX, linked") << 64 << "glx"
                                            << "linked" << 300;
        QTest::newRow("64-bit GLX, dlsym") << 64 << "glx"
                                           << "dlsym" << 300;
        QTest::newRow("64-bit GLX, glXGetProcAddressARB") << 64 << "glx"
                                                          << "getprocaddress" << 250;
        QTest::newRow("64-bit EGL, dlsym") << 64 << "egl"
                                           << "dlsym" << 200;
        QTest::newRow("64-bit EGL, eglGetProcAddress") << 64 << "egl"
                                                       << "getprocaddress" << 150;
        QTest::newRow("32-bit GLX, dlsym") << 32 << "glx"
                                           << "dlsym" << 120;
        QTest::newRow("32-bit GLX, glXGetProcAddressARB") << 32 << "glx"
                                                          << "getprocaddress" << 90;
        QTest::newRow("32-bit EGL, eglGetProcAddress") << 32 << "egl"
                                                       << "getprocaddress" << 60;
    }
    void recordsEverySwap()
    {
        QFETCH(int, bits);
        QFETCH(QString, api);
        QFETCH(QString, lookup);
        QFETCH(int, frames);
        const Program program = glframes(bits);
        if (!program.skipReason.isEmpty())
            QSKIP(qPrintable(program.skipReason));
        const QString path = freshFile(QStringLiteral("swaps.qmft"));
        const Outcome outcome = run(program,
                                    {QStringLiteral("--api"), api, QStringLiteral("--lookup"),
                                     lookup, QStringLiteral("--frames"), QString::number(frames)},
                                    recordingInto(path));
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.output));

        const FrameTimesFile file = readFrameTimesFile(path);
        // Equality catches a missed swap as well as one recorded twice, as when two wrapped
        // look-ups lead to each other: for 300 frames, both 299 and 301 timestamps fail.
        QCOMPARE(file.timestamps.size(), frames);
        // Strictly increasing: two equal neighbours fail too, and the message gives the index of
        // the later one.
        for (qsizetype i = 1; i < file.timestamps.size(); ++i)
            QVERIFY2(file.timestamps[i] > file.timestamps[i - 1], qPrintable(QString::number(i)));
        // The list must hold exactly the started process, so a recording by a second process fails
        // as well.
        QCOMPARE(file.processes, QList<quint32>{quint32(outcome.pid)});
        QCOMPARE(file.lost, 0);
        QCOMPARE(file.damagedBlocks, 0);
    }

    // An empty string in a row means that the variable is not set at all, rather than set to an
    // empty value.
    void recordsNothingWithoutTheSwitch_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<QString>("disable");
        QTest::addColumn<bool>("named");
        QTest::newRow("no switch") << QString() << QString() << true;
        // Both variables are set here, so the row shows that the disabling one wins.
        QTest::newRow("switched on, then off") << "1"
                                               << "1" << true;
        QTest::newRow("switch with another value") << "yes" << QString() << true;
        QTest::newRow("no file named") << "1" << QString() << false;
    }
    void recordsNothingWithoutTheSwitch()
    {
        QFETCH(QString, enable);
        QFETCH(QString, disable);
        QFETCH(bool, named);
        const QString path = freshFile(QStringLiteral("none.qmft"));
        QMap<QString, QString> variables;
        if (!enable.isEmpty())
            variables.insert(QStringLiteral("QUILLMARK_FRAMETIMES"), enable);
        if (!disable.isEmpty())
            variables.insert(QStringLiteral("QUILLMARK_FRAMETIMES_DISABLE"), disable);
        if (named)
            variables.insert(QStringLiteral("QUILLMARK_FRAMETIMES_FILE"), path);
        // The current directory gets no file either when none is named.
        const QString before = QDir::currentPath();
        const Outcome outcome =
            run(glframes(64),
                {QStringLiteral("--api"), QStringLiteral("glx"), QStringLiteral("--lookup"),
                 QStringLiteral("dlsym"), QStringLiteral("--frames"), QStringLiteral("30")},
                variables);
        // Checked first, because a program that failed early would leave no file either and the
        // next check would prove nothing.
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.output));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir::currentPath(), before);
    }

    // A program that never draws (Wine's processes mostly) looks functions up the way Wine's
    // X11 driver does: each look-up finds what it finds without the capture, but the swap
    // function, and the capture starts no thread and writes no file.
    void leavesLookUpsAlone_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("64-bit") << 64;
        QTest::newRow("32-bit") << 32;
    }
    void leavesLookUpsAlone()
    {
        QFETCH(int, bits);
        const Program program = glframes(bits);
        if (!program.skipReason.isEmpty())
            QSKIP(qPrintable(program.skipReason));
        const QString path = freshFile(QStringLiteral("probe.qmft"));
        // The reference run: same program and arguments, but neither the preload nor the recording
        // variables.
        const Outcome plain = run(program, {QStringLiteral("--probe")}, {}, false);
        const Outcome captured = run(program, {QStringLiteral("--probe")}, recordingInto(path));
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(captured.exitCode, 0);
        QVERIFY(!QFile::exists(path));

        const QStringList without = plain.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList with = captured.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Has to come before the loop, which uses one index for both lists and relies on line i
        // being the same look-up in each.
        QCOMPARE(with.size(), without.size());
        QVERIFY(with.contains(QLatin1String("next dlsym is the bound dlsym: yes")));
        QVERIFY2(with.contains(QLatin1String("threads: 1")) || !program.prefix.isEmpty(),
                 qPrintable(captured.output)); // qemu has threads of its own
        const QStringList wrapped{QStringLiteral("dlsym glXSwapBuffers: "),
                                  QStringLiteral("getprocaddress glXSwapBuffers: ")};
        int wrappedSeen = 0;
        for (qsizetype i = 0; i < with.size(); ++i) {
            const bool isWrapped = with[i].startsWith(wrapped[0]) || with[i].startsWith(wrapped[1]);
            if (isWrapped) {
                ++wrappedSeen;
                // The capture must answer this look-up itself; a result from the real GL library
                // would mean its swaps go unrecorded.
                QVERIFY2(with[i].contains(QLatin1String("/libquillmark_glcapture.so ")),
                         qPrintable(with[i]));
                // Makes sure the reference run really went without the capture; otherwise equal
                // lines would show nothing.
                QVERIFY2(!without[i].contains(QLatin1String("glcapture")), qPrintable(without[i]));
            } else {
                QCOMPARE(with[i], without[i]);
            }
        }
        // Without this count the loop would also pass if the probe stopped printing the two swap
        // function lines.
        QCOMPARE(wrappedSeen, 2);
    }
};

QUILLMARK_TEST_MAIN(TestGlCapture)
#include "test_glcapture.moc"
