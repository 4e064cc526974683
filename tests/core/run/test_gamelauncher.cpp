// Starting the game: the command a game executable is started with, the launch wait, and
// what happens to the started program and its process object.
#include "game/gameinterface.h"
#include "os/launchcommand.h"
#include "os/launchprofile.h"
#include "os/machinefacts.h"
#include "run/gamelauncher.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

bool writeFile(const QString &path, const QByteArray &content,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() &&
           file.setPermissions(permissions);
}

const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Runs with PATH set to one folder and puts the old PATH back at the end of the scope.
class PathOverride
{
public:
    explicit PathOverride(const QString &folder) : saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~PathOverride() { qputenv("PATH", saved); }

private:
    QByteArray saved;
};

bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line.at(close + 2) != 'Z';
}

} // namespace

class GameLauncherTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString helperCopy(const QString &folder, const QString &name)
    {
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(name);
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(PROCESS_HELPER), path))
            return QString();
        QFile::setPermissions(path, Executable);
        return path;
    }

    // A folder holding a fake `wine` that records its working directory and arguments,
    // separated by NUL bytes, into `record`.
    QString fakeWineFolder(const QString &record)
    {
        const QString bin = dir.filePath(QStringLiteral("wine-bin"));
        QDir().mkpath(bin);
        const QByteArray script = "#!/bin/sh\n"
                                  "printf '%s\\0' \"$(pwd -P)\" \"$@\" > '" +
                                  QFile::encodeName(record) + ".part'\n" + "mv '" +
                                  QFile::encodeName(record) + ".part' '" +
                                  QFile::encodeName(record) + "'\n";
        return writeFile(bin + QStringLiteral("/wine"), script, Executable) ? bin : QString();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void launchCommand_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no such file
        QTest::addColumn<bool>("wineOnPath");
        QTest::addColumn<bool>("throughWine");
        const QByteArray windowsProgram("MZ\x90\x00\x03\x00\x00\x00", 8);
        QTest::newRow("windows program") << windowsProgram << true << true;
        QTest::newRow("windows program, no wine") << windowsProgram << false << false;
        QTest::newRow("native program") << QByteArray("\x7f"
                                                      "ELF\x02\x01\x01")
                                        << true << false;
        QTest::newRow("script") << QByteArray("#!/bin/sh\nexit 0\n") << true << false;
        QTest::newRow("lower-case mz") << QByteArray("mz\x90") << true << false;
        QTest::newRow("one byte") << QByteArray("M") << true << false;
        QTest::newRow("empty file") << QByteArray("") << true << false;
        QTest::newRow("missing file") << QByteArray() << true << false;
    }

    void launchCommand()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, wineOnPath);
        QFETCH(bool, throughWine);
        const QString game = dir.filePath(QStringLiteral("command/crysis.exe"));
        QDir().mkpath(QFileInfo(game).path());
        QFile::remove(game);
        if (!content.isNull())
            QVERIFY(writeFile(game, content, Executable));
        const QString wineFolder = fakeWineFolder(dir.filePath(QStringLiteral("unused")));
        QVERIFY(!wineFolder.isEmpty());
        const QString emptyFolder = dir.filePath(QStringLiteral("empty-bin"));
        QDir().mkpath(emptyFolder);

        const QStringList arguments = {QStringLiteral("-DX9"), QStringLiteral("-DEVMODE"),
                                       QStringLiteral("+exec quillmark")};
        PathOverride path(wineOnPath ? wineFolder : emptyFolder);
        const LaunchCommand command = launchCommandFor(game, arguments);
        if (throughWine) {
            QCOMPARE(command.program, wineFolder + QStringLiteral("/wine"));
            QCOMPARE(command.arguments, QStringList{game} + arguments);
        } else {
            QCOMPARE(command.program, game);
            QCOMPARE(command.arguments, arguments);
        }
    }

    // Every argument reaches the program as it is: no shell interprets anything.
    void windowsGameStartsThroughWine()
    {
        const QString record = dir.filePath(QStringLiteral("wine-record"));
        const QString wineFolder = fakeWineFolder(record);
        QVERIFY(!wineFolder.isEmpty());
        const QString root = dir.filePath(QStringLiteral("Games/Crysis Wärhead"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Bin32")));
        QVERIFY(writeFile(root + QStringLiteral("/Bin32/crysis.exe"), QByteArray("MZ\x90", 3)));
        const QString directory = gameiface::launchDirectory(root, QStringLiteral("Bin32"));
        const QString program = gameiface::executablePath(directory, QStringLiteral("crysis.exe"));
        const QStringList arguments = {QStringLiteral("-DX10"),
                                       QStringLiteral("+exec quillmark"),
                                       QStringLiteral("two  blanks "),
                                       QStringLiteral("\"double\" 'single'"),
                                       QStringLiteral("$HOME `id`"),
                                       QStringLiteral("a; rm -rf b | c && d"),
                                       QStringLiteral("*.exe ~"),
                                       QStringLiteral("Grüße, Ђорђе, 日本"),
                                       QString()};

        GameLauncher launcher;
        {
            PathOverride path(wineFolder + QStringLiteral(":/usr/bin:/bin"));
            QVERIFY2(launcher.start(directory, QStringLiteral("crysis.exe"), arguments, 60000),
                     qPrintable(launcher.errorString()));
        }
        QTRY_VERIFY(QFile::exists(record));
        QTRY_VERIFY(!launcher.isActive());

        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray recorded = file.readAll();
        QVERIFY(recorded.endsWith('\0'));
        recorded.chop(1);
        QStringList received;
        for (const QByteArray &part : recorded.split('\0'))
            received << QString::fromUtf8(part);
        const QStringList expected =
            QStringList{QFileInfo(root + QStringLiteral("/Bin32")).canonicalFilePath(), program} +
            arguments;
        QCOMPARE(received, expected);
    }

    // Through a wrapper with arguments and a Windows command with one: the wrapper gets its
    // own arguments, then the Windows command with its own, then the game and its arguments
    // unchanged; the environment lines reach the game.
    void wrapperAroundWindowsCommand()
    {
        const QString record = dir.filePath(QStringLiteral("wrapped-record"));
        const QString wineFolder = fakeWineFolder(record);
        QVERIFY(!wineFolder.isEmpty());
        const QString wrapperRecord = dir.filePath(QStringLiteral("wrapper-record"));
        const QString wrapper = dir.filePath(QStringLiteral("wrap per/run"));
        QDir().mkpath(QFileInfo(wrapper).path());
        QVERIFY(writeFile(wrapper,
                          "#!/bin/sh\nprintf '%s\\0' \"$QM_VALUE\" \"$@\" > '" +
                              QFile::encodeName(wrapperRecord) + "'\nshift 2\nexec \"$@\"\n",
                          Executable));
        const QString root = dir.filePath(QStringLiteral("Wrapped"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Bin32")));
        QVERIFY(writeFile(root + QStringLiteral("/Bin32/crysis.exe"), QByteArray("MZ\x90", 3)));
        const QString directory = gameiface::launchDirectory(root, QStringLiteral("Bin32"));
        const QString program = gameiface::executablePath(directory, QStringLiteral("crysis.exe"));
        const QStringList arguments = {QStringLiteral("-DX9"), QStringLiteral("+exec quillmark")};

        RunOptions options;
        options.launchThrough = QStringLiteral("\"%1\" --hud \"a b\"").arg(wrapper);
        options.windowsCommand = QStringLiteral("wine --prefix-arg");
        options.environment = {QStringLiteral("QM_VALUE=x=1 y")};
        GameLauncher launcher;
        launcher.setOptions(options);
        QCOMPARE(launcher.wrapperProblem(), QString());
        {
            PathOverride path(wineFolder + QStringLiteral(":/usr/bin:/bin"));
            QVERIFY2(launcher.start(directory, QStringLiteral("crysis.exe"), arguments, 60000),
                     qPrintable(launcher.errorString()));
        }
        QTRY_VERIFY(QFile::exists(record));
        QTRY_VERIFY(!launcher.isActive());

        auto parts = [](const QString &path) {
            QFile file(path);
            QStringList received;
            if (!file.open(QIODevice::ReadOnly))
                return received;
            QByteArray bytes = file.readAll();
            bytes.chop(1);
            for (const QByteArray &part : bytes.split('\0'))
                received << QString::fromUtf8(part);
            return received;
        };
        const QString wine = wineFolder + QStringLiteral("/wine");
        QCOMPARE(parts(wrapperRecord),
                 QStringList({"x=1 y", "--hud", "a b", wine, "--prefix-arg", program}) + arguments);
        QCOMPARE(parts(record),
                 QStringList({QFileInfo(root + QStringLiteral("/Bin32")).canonicalFilePath(),
                              "--prefix-arg", program}) +
                     arguments);
    }

    // The run's preload (the OpenGL capture) goes in front of the libraries that the user's
    // environment or the job's own lines preload, which stay; other run lines replace.
    void runPreloadJoinsTheOthers_data()
    {
        QTest::addColumn<QString>("inherited");
        QTest::addColumn<QStringList>("jobLines");
        QTest::addColumn<QString>("expected");
        const QString run = QStringLiteral("/run/$LIB/capture.so");
        QTest::newRow("nothing else preloaded") << QString() << QStringList() << run;
        QTest::newRow("the user's") << "/user/a.so" << QStringList() << run + ":/user/a.so";
        QTest::newRow("the job's replace the user's")
            << "/user/a.so" << QStringList{"LD_PRELOAD=/job/b.so"} << run + ":/job/b.so";
        QTest::newRow("an empty one of the job's")
            << "/user/a.so" << QStringList{"LD_PRELOAD="} << run;
    }
    void runPreloadJoinsTheOthers()
    {
        QFETCH(QString, inherited);
        QFETCH(QStringList, jobLines);
        QFETCH(QString, expected);
        const QString record = dir.filePath(QStringLiteral("preload-record"));
        QFile::remove(record);
        const QString bin = dir.filePath(QStringLiteral("preload-bin"));
        QDir().mkpath(bin);
        // The fake Windows command notes the preload list and the run's other line. The
        // listed libraries do not exist: the dynamic loader says so and goes on.
        const QByteArray target = QFile::encodeName(record);
        QVERIFY(writeFile(bin + QStringLiteral("/wine"),
                          "#!/bin/sh\nprintf '%s\\n%s\\n' \"$LD_PRELOAD\" \"$QM_RUN\" > '" +
                              target + ".part'\nmv '" + target + ".part' '" + target + "'\n",
                          Executable));
        const QString root = dir.filePath(QStringLiteral("Preloaded"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Bin32")));
        QVERIFY(writeFile(root + QStringLiteral("/Bin32/crysis.exe"), QByteArray("MZ\x90", 3)));
        const QString directory = gameiface::launchDirectory(root, QStringLiteral("Bin32"));

        RunOptions options;
        options.windowsCommand = QStringLiteral("wine");
        options.environment = jobLines + QStringList{QStringLiteral("QM_RUN=job")};
        GameLauncher launcher;
        launcher.setOptions(options);
        launcher.setExtraEnvironment(
            {QStringLiteral("LD_PRELOAD=/run/$LIB/capture.so"), QStringLiteral("QM_RUN=run")});
        const QByteArray saved = qgetenv("LD_PRELOAD");
        const bool hadPreload = qEnvironmentVariableIsSet("LD_PRELOAD");
        qputenv("LD_PRELOAD", inherited.toLocal8Bit());
        if (inherited.isEmpty())
            qunsetenv("LD_PRELOAD");
        bool started = false;
        {
            PathOverride path(bin + QStringLiteral(":/usr/bin:/bin"));
            started = launcher.start(directory, QStringLiteral("crysis.exe"), {}, 60000);
        }
        if (hadPreload)
            qputenv("LD_PRELOAD", saved);
        else
            qunsetenv("LD_PRELOAD");
        QVERIFY2(started, qPrintable(launcher.errorString()));
        QTRY_VERIFY(QFile::exists(record));
        QTRY_VERIFY(!launcher.isActive());
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).mid(0, 2),
                 QStringList({expected, QStringLiteral("run")}));
    }

    // A program of the launch environment that is not there: nothing is started.
    void missingLaunchProgram_data()
    {
        QTest::addColumn<QString>("launchThrough");
        QTest::addColumn<QString>("windowsCommand");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("wrapperProblem");
        QTest::newRow("wrapper by name") << "quillmark-no-such-wrapper -x"
                                         << "wine"
                                         << "quillmark-no-such-wrapper" << true;
        QTest::newRow("wrapper by path") << "/nonexistent/gamemoderun"
                                         << "wine"
                                         << "/nonexistent/gamemoderun" << true;
        QTest::newRow("wrapper not executable") << dir.filePath(QStringLiteral("plain-file"))
                                                << "wine" << dir.filePath("plain-file") << true;
        QTest::newRow("windows command") << ""
                                         << "quillmark-no-wine run"
                                         << "quillmark-no-wine" << false;
    }

    void missingLaunchProgram()
    {
        QFETCH(QString, launchThrough);
        QFETCH(QString, windowsCommand);
        QFETCH(QString, missing);
        QFETCH(bool, wrapperProblem);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain-file")), "#!/bin/sh\n"));
        const QString root = dir.filePath(QStringLiteral("Missing"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Bin32")));
        QVERIFY(writeFile(root + QStringLiteral("/Bin32/crysis.exe"), QByteArray("MZ\x90", 3)));
        const QString directory = gameiface::launchDirectory(root, QStringLiteral("Bin32"));
        const QString wineFolder = fakeWineFolder(dir.filePath(QStringLiteral("unused")));
        const int before = GameLauncher::liveLaunches();

        RunOptions options;
        options.launchThrough = launchThrough;
        options.windowsCommand = windowsCommand;
        GameLauncher launcher;
        launcher.setOptions(options);
        const QString reason = QStringLiteral("Cannot start %1: not found").arg(missing);
        QCOMPARE(launcher.wrapperProblem(), wrapperProblem ? reason : QString());
        PathOverride path(wineFolder + QStringLiteral(":/usr/bin:/bin"));
        QVERIFY(!launcher.start(directory, QStringLiteral("crysis.exe"), {}, 60000));
        QCOMPARE(launcher.errorString(), reason);
        QCOMPARE(GameLauncher::liveLaunches(), before);
    }

    // A Wine or Proton path stays one word of the profile's command, whatever blanks its
    // folder names hold: a no-break space or an ideographic space splits it as a space does.
    void profilePathIsOneWord_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/opt/wine/bin/wine";
        QTest::newRow("space") << "/home/p/Heroic tools/bin/wine";
        QTest::newRow("no-break space") << QString::fromUtf8("/home/p/nb\u00a0x/bin/wine");
        QTest::newRow("ideographic space")
            << QString::fromUtf8("/home/p/\u30b2\u30fc\u30e0\u3000x/bin/wine");
        QTest::newRow("quote") << "/home/p/a \"b\"/bin/wine";
    }
    void profilePathIsOneWord()
    {
        QFETCH(QString, path);
        QCOMPARE(QProcess::splitCommand(wineProfile(path, QStringLiteral("/p")).command),
                 QStringList{path});
        QCOMPARE(QProcess::splitCommand(
                     protonProfile(path, QStringLiteral("/c"), QStringLiteral("/s"), {}).command),
                 (QStringList{path, QStringLiteral("run")}));
    }

    // No executable, or something else in its place: the start fails at once with what stands
    // there, and a pipe is never opened (its open would wait for a writer for ever).
    void missingExecutable_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message"); // %1: the executable's path
        const QString notFound = QStringLiteral("Game executable not found: %1");
        QTest::newRow("no such file") << "empty-game/Bin32" << notFound;
        QTest::newRow("no such folder") << "no-game/Bin32" << notFound;
        QTest::newRow("a folder of that name")
            << "folder-game/Bin32"
            << QStringLiteral("Cannot start the game: the game's executable %1 is a folder");
        QTest::newRow("a pipe of that name")
            << "pipe-game/Bin32"
            << QStringLiteral("Cannot start the game: the game's executable %1 is not a regular "
                              "file (a pipe, a socket or a device)");
    }

    void missingExecutable()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        const QString directory = dir.filePath(folder);
        if (folder.startsWith(QLatin1String("empty")) || folder.startsWith(QLatin1String("pipe")))
            QDir().mkpath(directory);
        if (folder.startsWith(QLatin1String("folder")))
            QDir().mkpath(directory + QStringLiteral("/crysis.exe"));
        if (folder.startsWith(QLatin1String("pipe")))
            QCOMPARE(::mkfifo(QFile::encodeName(directory + QStringLiteral("/crysis.exe")), 0600),
                     0);
        const QString program = gameiface::executablePath(directory, QStringLiteral("crysis.exe"));
        const int before = GameLauncher::liveLaunches();

        GameLauncher launcher;
        QVERIFY(!launcher.start(directory, QStringLiteral("crysis.exe"), {}, 60000));
        QCOMPARE(launcher.errorString(), message.arg(program));
        QVERIFY(launcher.waitOver());
        QVERIFY(!launcher.isActive());
        QCOMPARE(GameLauncher::liveLaunches(), before);
        // The launch's own rule and the record's Wine version look at it without waiting.
        QCOMPARE(launchCommandFor(program, {}).program, program);
        QCOMPARE(wineVersionFor(program), QString());
    }

    // The wait is over as soon as the program has ended, and its process object is
    // released then.
    void programThatEndsAtOnce()
    {
        const QString directory = dir.filePath(QStringLiteral("quick"));
        helperCopy(directory, QStringLiteral("game"));
        const int before = GameLauncher::liveLaunches();

        GameLauncher launcher;
        QVERIFY(launcher.start(directory, QStringLiteral("game"),
                               {QStringLiteral("sleep"), QStringLiteral("0")}, 60000));
        QCOMPARE(GameLauncher::liveLaunches(), before + 1);
        QTRY_VERIFY(launcher.waitOver());
        QVERIFY(!launcher.isActive());
        QCOMPARE(launcher.processId(), 0);
        QTRY_COMPARE(GameLauncher::liveLaunches(), before);
    }

    // A program still running is waited for only until the wait has passed.
    void programThatRunsOn()
    {
        const QString directory = dir.filePath(QStringLiteral("long"));
        helperCopy(directory, QStringLiteral("game"));

        GameLauncher launcher;
        QVERIFY(launcher.start(directory, QStringLiteral("game"),
                               {QStringLiteral("sleep"), QStringLiteral("30")}, 500));
        const qint64 pid = launcher.processId();
        QVERIFY(pid > 0);
        QVERIFY(!launcher.waitOver());
        QTRY_VERIFY(launcher.waitOver());
        QVERIFY(launcher.isActive());
        QVERIFY(isRunning(pid));
        ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY(!launcher.isActive());
    }

    // Nobody reads the game's output; it must not stall on a full pipe.
    void floodOfOutputRunsToTheEnd()
    {
        const QString directory = dir.filePath(QStringLiteral("flood"));
        helperCopy(directory, QStringLiteral("game"));
        const QString done = dir.filePath(QStringLiteral("flood-done"));

        GameLauncher launcher;
        QVERIFY(launcher.start(directory, QStringLiteral("game"),
                               {QStringLiteral("flood"), QStringLiteral("16"), done}, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(!launcher.isActive(), 60000);
        QVERIFY(QFile::exists(done));
    }

    // Closing the window destroys the launcher; the game goes on, and its process object
    // is released only once it has ended.
    void destroyedLauncherLeavesTheGameRunning()
    {
        const QString directory = dir.filePath(QStringLiteral("survivor"));
        helperCopy(directory, QStringLiteral("game"));
        const int before = GameLauncher::liveLaunches();

        auto launcher = std::make_unique<GameLauncher>();
        QVERIFY(launcher->start(directory, QStringLiteral("game"),
                                {QStringLiteral("sleep"), QStringLiteral("30")}, 500));
        const qint64 pid = launcher->processId();
        launcher.reset();
        QTest::qWait(100);
        QVERIFY(isRunning(pid));
        QCOMPARE(GameLauncher::liveLaunches(), before + 1);

        ::kill(pid_t(pid), SIGKILL);
        QTRY_COMPARE(GameLauncher::liveLaunches(), before);
        QVERIFY(!isRunning(pid));
    }
};

QUILLMARK_TEST_MAIN(GameLauncherTest)
#include "test_gamelauncher.moc"
