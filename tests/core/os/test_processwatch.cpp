// The process watch against real processes: copies of a small sleeping program, started
// under game and non-game names (and as Wine would show them), are found or passed over.
#include "os/processes.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks the process watch in two ways: its name rules directly on strings, and its process checks
// on children started from copies of a helper program. Most process tests follow one path: copy
// the helper under a telling name, start it, wait until /proc shows it, ask isGameProcess and
// findGameProcess about its pid, then end it. The copies share one temporary folder, while each
// test holds its own processes. The waits matter, because a child asked about too early still
// shows its previous executable or arguments.
extern char **environ;

namespace {

QString procEntry(qint64 pid, const char *file)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file));
}

// The one-letter state of a process ('R', 'S', 'Z', ...), or 0 when it is gone.
char processState(qint64 pid)
{
    QFile stat(procEntry(pid, "stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')'); // the name may hold blanks and parentheses
    // The state stands two places after the last parenthesis: in "7 (a) b) Z 1" that is index 7,
    // so index 9 gives 'Z'. An empty or cut-off line fails the bounds check and gives 0.
    return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : 0;
}

} // namespace

class ProcessWatchTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the test functions, so a later copy under the same name replaces the earlier one.
    // The folder goes away with the test object.
    QTemporaryDir dir;

    // A copy of the helper program named `name`.
    QString helperCopy(const QString &name)
    {
        const QString path = dir.filePath(name);
        // QFile::copy refuses to overwrite, so a copy left by an earlier row has to go first. A
        // process still running from it keeps its file; only the name is removed.
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(PROCESS_HELPER), path))
            return QString();
        // Sets the owner's execute right explicitly, since the copy is to be started as a program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The search itself. Game processes of others on this machine (another checkout's
    // tests) may be found before ours, so only that ours is found or passed over counts.
    static bool searchAgrees(proc::ProcessId pid, bool found)
    {
        const proc::ProcessId first = proc::findGameProcess();
        // With another game at pid 300 and ours at 500, a search answering 300 passes both ways:
        // 300 is a game, and it is not 500. When ours should be found, an answer that is neither
        // ours nor a game fails.
        return found ? first == pid || proc::isGameProcess(first) : first != pid;
    }

    static void stop(QProcess &process)
    {
        process.kill();
        // Waiting also reaps the child, so its pid does not stay behind as a zombie for a later
        // search. The wait is bounded at five seconds.
        process.waitForFinished(5000);
    }

private slots:
    // A failure here makes Qt Test skip the test functions, which could not place their copies.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void names_data()
    {
        // Each row gives a path, the file name that must be cut from it and whether that name
        // counts as the game. The name is expected in its original case, although the game check
        // ignores case.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("isGame");
        QTest::newRow("bare") << "crysis.exe"
                              << "crysis.exe" << true;
        QTest::newRow("windows path, upper case") << "C:\\Games\\Crysis\\Bin32\\CRYSIS.EXE"
                                                  << "CRYSIS.EXE" << true;
        QTest::newRow("unix path, 64-bit") << "/opt/games/Bin64/Crysis64.exe"
                                           << "Crysis64.exe" << true;
        QTest::newRow("mixed separators") << "C:\\Games/Warhead\\Bin64/crysis64.EXE"
                                          << "crysis64.EXE" << true;
        QTest::newRow("no extension") << "C:\\Games\\crysis"
                                      << "crysis" << false;
        QTest::newRow("other game name") << "/games/crysis_old.exe"
                                         << "crysis_old.exe" << false;
        QTest::newRow("name contains it") << "mycrysis.exe"
                                          << "mycrysis.exe" << false;
        QTest::newRow("backup copy") << "crysis.exe.bak"
                                     << "crysis.exe.bak" << false;
        // Only the 64 suffix belongs to a game name; other digits make it a different program.
        QTest::newRow("32 is no edition") << "crysis32.exe"
                                          << "crysis32.exe" << false;
        QTest::newRow("trailing blank") << "crysis.exe "
                                        << "crysis.exe " << false;
        // The path ends in a separator, so nothing is left as file name, and an empty name is not
        // the game.
        QTest::newRow("folder named like it") << "C:\\crysis.exe\\"
                                              << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }

    void names()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(bool, isGame);
        // Kept in a variable because the string view passed on only points into these bytes; a
        // temporary would be gone before the comparisons.
        const QByteArray bytes = path.toUtf8();
        const std::string_view name = proc::fileNamePart({bytes.constData(), size_t(bytes.size())});
        QCOMPARE(QString::fromUtf8(name.data(), qsizetype(name.size())), fileName);
        QCOMPARE(proc::isGameExecutableName(name), isGame);
    }

    void executableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("crysis.exe") << "crysis.exe" << true;
        QTest::newRow("CRYSIS64.EXE") << "CRYSIS64.EXE" << true;
        QTest::newRow("Crysis.Exe") << "Crysis.Exe" << true;
        QTest::newRow("crysis_old.exe") << "crysis_old.exe" << false;
        QTest::newRow("mycrysis.exe") << "mycrysis.exe" << false;
        QTest::newRow("crysis.exe.bak") << "crysis.exe.bak" << false;
    }

    // Found processes are also ended by endProcess.
    void executableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QProcess process;
        process.start(helperCopy(name), {QStringLiteral("sleep"), QStringLiteral("30")});
        // QProcess reports a start only once the exec has succeeded, so the pid already shows the
        // copy as its executable and needs no further wait.
        QVERIFY(process.waitForStarted());
        const auto pid = proc::ProcessId(process.processId());

        QCOMPARE(proc::isGameProcess(pid), found);
        QVERIFY(searchAgrees(pid, found));
        // A process that is not the game must not reach endProcess, so these rows stop the child
        // themselves.
        if (!found) {
            stop(process);
            return;
        }
        proc::endProcess(pid);
        QVERIFY(process.waitForFinished(5000));
        // Qt reports a child ended by a signal as CrashExit; a helper that had merely finished its
        // sleep would give NormalExit and fail here.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY(!proc::isGameProcess(pid));
    }

    // An executable removed while it runs reads as "<path> (deleted)": still the game.
    void removedExecutableStillCounts()
    {
        const QString path = helperCopy(QStringLiteral("crysis.exe"));
        QProcess process;
        process.start(path, {QStringLiteral("sleep"), QStringLiteral("30")});
        QVERIFY(process.waitForStarted());
        // Has to come after the start, which needs the file. Linux lets the name of a running
        // executable be removed while the process goes on.
        QVERIFY(QFile::remove(path));
        QVERIFY(proc::isGameProcess(proc::ProcessId(process.processId())));
        stop(process);
    }

    // Thousands of other processes, some of them coming and going while the table is
    // read: the game is still found, nothing else is taken for it, no handle is left open.
    void crowdedAndChangingProcessTable()
    {
        QProcess swarm;
        swarm.start(QStringLiteral(PROCESS_HELPER),
                    {QStringLiteral("swarm"), QStringLiteral("4100")});
        QVERIFY(swarm.waitForStarted());
        QVERIFY(swarm.waitForReadyRead(60000));
        QCOMPARE(swarm.readAllStandardOutput().trimmed(), QByteArray("ready"));
        // The count takes in /proc's other folders too, so it is a rough check that the table
        // really is as crowded as the test needs.
        QVERIFY(QDir(QStringLiteral("/proc")).entryList(QDir::Dirs).size() > 4100);
        QProcess churn[2];
        for (QProcess &process : churn) {
            process.start(QStringLiteral(PROCESS_HELPER), {QStringLiteral("churn")});
            QVERIFY(process.waitForStarted());
        }
        QProcess game;
        game.start(helperCopy(QStringLiteral("crysis.exe")),
                   {QStringLiteral("sleep"), QStringLiteral("60")});
        QVERIFY(game.waitForStarted());
        const auto pid = proc::ProcessId(game.processId());
        // Counted after all children are started, because each QProcess holds pipes of its own.
        // Listing the folder opens a descriptor too, but it does so in both counts and cancels
        // out. QDir::System is needed to include pipes and sockets.
        const int descriptors =
            int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());

        // Repeated because the churning helpers change the table between and during searches. A
        // search that left one descriptor open would add 50 to the count below.
        for (int i = 0; i < 50; ++i)
            QVERIFY(searchAgrees(pid, true));
        QVERIFY(proc::isGameProcess(pid));
        QVERIFY(!proc::isGameProcess(proc::ProcessId(swarm.processId())));
        QCOMPARE(
            int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()),
            descriptors);

        stop(game);
        for (QProcess &process : churn)
            stop(process);
        stop(swarm);
        // The game has been reaped by now, so its old pid must not come back from the search.
        QVERIFY(searchAgrees(pid, false));
    }

    void zombieIsNotRunning()
    {
        const QByteArray path = QFile::encodeName(helperCopy(QStringLiteral("crysis.exe")));
        char sleep[] = "sleep", zero[] = "0";
        char *argv[] = {const_cast<char *>(path.constData()), sleep, zero, nullptr};
        pid_t pid = 0;
        // Spawned directly because QProcess would reap the child by itself and leave no zombie to
        // look at. posix_spawn returns an error number, so 0 means success.
        QCOMPARE(::posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ), 0);
        // Wait for its end but leave it unreaped: a zombie.
        siginfo_t info{};
        // Blocks until the child has exited; WNOWAIT leaves it in the process table for the checks
        // that follow.
        QCOMPARE(::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT), 0);
        QCOMPARE(processState(pid), 'Z');

        // Both answers are stored before any check on them, since a failing QVERIFY returns at
        // once and would skip the waitpid that reaps the child.
        const bool isGame = proc::isGameProcess(proc::ProcessId(pid));
        const bool searchPassesItOver = searchAgrees(proc::ProcessId(pid), false);
        ::waitpid(pid, nullptr, 0);
        QVERIFY(!isGame);
        QVERIFY(searchPassesItOver);
    }

    void wineProcesses_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("argv0");
        QTest::addColumn<QString>("processName"); // empty: left as the kernel sets it
        QTest::addColumn<bool>("found");
        const QString game = QStringLiteral("C:\\Games\\Crysis\\Bin32\\crysis.exe");
        QTest::newRow("preloader, game") << "wine64-preloader" << game << "" << true;
        QTest::newRow("wine64, 64-bit game, forward slashes")
            << "wine64"
            << "C:/Games/Warhead/Bin64/CRYSIS64.EXE"
            << "" << true;
        QTest::newRow("32-bit preloader, bare name") << "wine-preloader"
                                                     << "crysis.exe"
                                                     << "" << true;
        // 2 + 900 * 7 + 11 gives 6313 characters, more than a 4096-byte page, and the game's name
        // stands at the very end.
        QTest::newRow("long path")
            << "wine64-preloader"
            << QStringLiteral("C:") + QStringLiteral("\\folder").repeated(900) +
                   QStringLiteral("\\crysis.exe")
            << "" << true;
        // The file name is 3010 characters long and only ends like the game's, so looking at the
        // tail alone would wrongly accept it.
        QTest::newRow("long name ending in the game's")
            << "wine64-preloader"
            << QStringLiteral("C:\\Games\\") + QString(3000, QLatin1Char('a')) +
                   QStringLiteral("crysis.exe")
            << "" << false;
        QTest::newRow("other program") << "wine64-preloader"
                                       << "C:\\windows\\system32\\notepad.exe"
                                       << "" << false;
        QTest::newRow("other game name") << "wine"
                                         << "C:\\Games\\Crysis\\Bin32\\crysis_old.exe"
                                         << "" << false;
        // The first argument names another program here, so the process name alone has to be
        // enough. The last two rows show that neither sign counts without a Wine loader.
        QTest::newRow("game by process name") << "wine64-preloader"
                                              << "C:\\windows\\system32\\start.exe"
                                              << "crysis.exe" << true;
        QTest::newRow("not a wine loader") << "sleeper" << game << "" << false;
        QTest::newRow("not a wine loader, game's process name") << "sleeper"
                                                                << "sleeper"
                                                                << "crysis.exe" << false;
    }

    // Under Wine the executable is Wine's loader; the program shows in the first argument
    // and the process name.
    void wineProcesses()
    {
        QFETCH(QString, loader);
        QFETCH(QString, argv0);
        QFETCH(QString, processName);
        QFETCH(bool, found);
        const QString loaderPath = helperCopy(loader);
        QStringList arguments = {QStringLiteral("exec-as"), loaderPath, argv0,
                                 QStringLiteral("sleep"), QStringLiteral("30")};
        if (!processName.isEmpty())
            arguments << processName;

        QProcess process;
        process.start(QStringLiteral(PROCESS_HELPER), arguments);
        QVERIFY(process.waitForStarted());
        // The checks below return from the function when they fail; the guard still ends the child
        // then. Being declared after the process, it runs before the process is destroyed.
        const auto stopAtEnd = qScopeGuard([&] { stop(process); });
        const qint64 pid = process.processId();
        // The helper execs the loader, which then names itself. The kernel switches the
        // executable link before it lays out the new arguments, so wait for both.
        QTRY_COMPARE(QFileInfo(procEntry(pid, "exe")).symLinkTarget(), loaderPath);
        // Arguments in cmdline are separated by null bytes, so the appended one demands the whole
        // argv0 and not just a prefix. A read that comes too early simply fails and is tried
        // again.
        QTRY_VERIFY([&] {
            QFile cmdline(procEntry(pid, "cmdline"));
            return cmdline.open(QIODevice::ReadOnly) &&
                   cmdline.readAll().startsWith(argv0.toUtf8().append('\0'));
        }());
        // The process name is set by the helper after the exec, hence a wait of its own. The comm
        // file ends in a newline, which is trimmed before comparing.
        if (!processName.isEmpty()) {
            QTRY_VERIFY([&] {
                QFile comm(procEntry(pid, "comm"));
                return comm.open(QIODevice::ReadOnly) &&
                       comm.readAll().trimmed() == processName.toUtf8();
            }());
        }
        QCOMPARE(proc::isGameProcess(proc::ProcessId(pid)), found);
        QVERIFY(searchAgrees(proc::ProcessId(pid), found));
    }
};

QUILLMARK_TEST_MAIN(ProcessWatchTest)
#include "test_processwatch.moc"
