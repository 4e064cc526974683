// What the program fixes about the games: launch fields, command line and the paths it
// builds below a game root, including roots with blanks and non-ASCII letters and folders
// whose names differ only in letter case.
#include "game/gamedir.h"
#include "game/gameinterface.h"
#include "jobfixtures.h"
#include "run/gamefiles.h"
#include "run/resultlog.h"

#include <QDir>
#include <QTemporaryDir>

class GameInterfaceTest : public QObject
{
    Q_OBJECT

private slots:
    void launchFieldsPerGame_data();
    void launchFieldsPerGame();
    void launchArguments_data();
    void launchArguments();
    void pathsBelowRootWithBlanksAndNonAscii();
    void existingEntriesMatchIgnoringCase_data();
    void existingEntriesMatchIgnoringCase();
    void preparesIntoLowerCaseInstallation();
};

void GameInterfaceTest::launchFieldsPerGame_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("binDir");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("name");

    QTest::newRow("Crysis") << 0 << "Bin32"
                            << "crysis.exe"
                            << "\\Game\\ZPatch1.pak"
                            << "Crysis";
    QTest::newRow("Warhead 32-bit") << 1 << "Bin32"
                                    << "crysis.exe"
                                    << "\\Game\\VPatch1.pak"
                                    << "Crysis Warhead";
    QTest::newRow("Warhead 64-bit") << 2 << "Bin64"
                                    << "crysis64.exe"
                                    << "\\Game\\VPatch1.pak"
                                    << "Crysis Warhead";
}

void GameInterfaceTest::launchFieldsPerGame()
{
    QFETCH(int, game);
    QFETCH(QString, binDir);
    QFETCH(QString, executable);
    QFETCH(QString, marker);
    QFETCH(QString, name);

    const gameiface::LaunchFields fields = gameiface::launchFields(Game(game));
    QCOMPARE(fields.binDir, binDir);
    QCOMPARE(fields.executable, executable);
    QCOMPARE(gameiface::marker(folderOf(Game(game))), marker);
    QCOMPARE(gameiface::displayName(folderOf(Game(game))), name);

    // The job takes its root from the window's directory of that game.
    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game(game);
    job.binDir = QStringLiteral("stale");
    job.executable = QStringLiteral("stale");
    prepareGameFiles(
        job, {QStringLiteral("/nonexistent/crysis"), QStringLiteral("/nonexistent/warhead")},
        QString());
    QCOMPARE(job.gameDir, game == 0 ? QStringLiteral("/nonexistent/crysis")
                                    : QStringLiteral("/nonexistent/warhead"));
    QCOMPARE(job.binDir, binDir);
    QCOMPARE(job.executable, executable);
}

void GameInterfaceTest::launchArguments_data()
{
    QTest::addColumn<DirectXLevel>("dxLevel");
    QTest::addColumn<QString>("first");
    QTest::newRow("DX 9") << DirectXLevel::DX9 << "-DX9";
    QTest::newRow("DX 10") << DirectXLevel::DX10 << "-DX10";
}

void GameInterfaceTest::launchArguments()
{
    QFETCH(DirectXLevel, dxLevel);
    QFETCH(QString, first);
    QCOMPARE(gameiface::launchArguments(dxLevel),
             QStringList({first, QStringLiteral("-DEVMODE"), QStringLiteral("+exec quillmark")}));
}

void GameInterfaceTest::pathsBelowRootWithBlanksAndNonAscii()
{
    QTemporaryDir folder;
    const QString base = folder.path() + QStringLiteral("/Spiele Ordner/Jeux é ü – 遊戲");
    LAY_OUT_INSTALLATION(base);
    const QString root = standInInstallation(base).warheadDir;
    QVERIFY(isValidGameDir(root, GameFolder::Warhead));

    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game::Warhead64;
    job.level = QStringLiteral("frost");
    job.demoName = QStringLiteral("flythrough");
    const PrepareResult result = prepareGameFiles(job, {QString(), root}, QString());
    QVERIFY2(result.ok, qPrintable(result.reason));

    QCOMPARE(gameiface::configPath(root), root + "/Game/Config/quillmark.cfg");
    QCOMPARE(fixtures::fileBytes(gameiface::configPath(root)), configBytes(job));
    QCOMPARE(gameiface::resultLogPath(root, job.level), root + "/Game/Levels/frost/quillmark.log");
    QCOMPARE(fixtures::fileBytes(gameiface::resultLogPath(root, job.level)), QByteArray("\r\n"));
    QCOMPARE(gameiface::timedemoCopyPath(root, job.level),
             root + "/Game/Levels/frost/quillmark.tmd");
    QVERIFY(QFileInfo::exists(gameiface::timedemoCopyPath(root, job.level)));

    const QString launchDirectory = gameiface::launchDirectory(root, job.binDir);
    QCOMPARE(launchDirectory, root + "/Bin64/");
    QCOMPARE(gameiface::executablePath(launchDirectory, job.executable),
             root + "/Bin64/crysis64.exe");
    QVERIFY(QFileInfo(gameiface::executablePath(launchDirectory, job.executable)).isExecutable());
}

void GameInterfaceTest::existingEntriesMatchIgnoringCase_data()
{
    QTest::addColumn<QStringList>("existing"); // folders (ending in '/') and files below the root
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QString>("expected"); // below the root

    QTest::newRow("level folder in other case")
        << QStringList{"game/levels/Island/"} << "\\Game\\Levels\\island"
        << "game/levels/Island";
    QTest::newRow("file in other case") << QStringList{"GAME/levels/island/QuillMark.LOG"}
                                        << "\\Game\\Levels\\island\\quillmark.log"
                                        << "GAME/levels/island/QuillMark.LOG";
    QTest::newRow("missing parts kept as written")
        << QStringList{"game/Levels/"} << "\\Game\\Levels\\island\\quillmark.log"
        << "game/Levels/island/quillmark.log";
    QTest::newRow("exact name preferred")
        << QStringList{"Game/Levels/Island/", "Game/Levels/island/"} << "\\Game\\Levels\\island"
        << "Game/Levels/island";
    QTest::newRow("nothing there") << QStringList{} << "\\Game\\ZPatch1.pak"
                                   << "Game/ZPatch1.pak";
    QTest::newRow("marker in lower case")
        << QStringList{"game/zpatch1.pak"} << "\\Game\\ZPatch1.pak"
        << "game/zpatch1.pak";
    QTest::newRow("trailing separator kept") << QStringList{"bin32/"} << "\\Bin32\\"
                                             << "bin32/";
}

void GameInterfaceTest::existingEntriesMatchIgnoringCase()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, fragment);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    const QString root = folder.path() + QStringLiteral("/Crysis Spiel");
    QVERIFY(QDir().mkpath(root));
    for (const QString &entry : existing) {
        if (entry.endsWith('/')) {
            QVERIFY(QDir(root).mkpath(entry));
        } else {
            QVERIFY(QDir(root).mkpath(QFileInfo(entry).path()));
            QVERIFY(fixtures::writeBytes(root + '/' + entry, "x"));
        }
    }
    QCOMPARE(gameiface::gamePath(root, fragment), root + '/' + expected);
}

void GameInterfaceTest::preparesIntoLowerCaseInstallation()
{
    QTemporaryDir folder;
    LAY_OUT_INSTALLATION(folder.path());
    const QString root = standInInstallation(folder.path()).crysisDir;
    QVERIFY(QDir(root).rename(QStringLiteral("Game"), QStringLiteral("game")));
    QVERIFY(QDir(root + "/game").rename(QStringLiteral("Levels"), QStringLiteral("levels")));
    QVERIFY(QDir(root + "/game").rename(QStringLiteral("Config"), QStringLiteral("config")));
    QVERIFY(isValidGameDir(root, GameFolder::Crysis));

    BenchmarkJob job = fixtures::crysisAllHighJob();
    const PrepareResult result = prepareGameFiles(job, {root, QString()}, QString());
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("Bin32"), QStringLiteral("game")}));
    QCOMPARE(fixtures::fileBytes(root + "/game/config/quillmark.cfg"), configBytes(job));
    QCOMPARE(fixtures::fileBytes(root + "/game/levels/island/quillmark.tmd"),
             standInTimedemoBytes(QStringLiteral("benchmark_gpu")));

    QVERIFY(fixtures::writeBytes(root + "/game/levels/island/quillmark.log",
                                 "Play Time: 41.20s, Average FPS: 48.54\n"));
    QCOMPARE(readResultLogFile(gameiface::resultLogPath(root, job.level)).fpsTexts(),
             QStringList{QStringLiteral("48.54")});
}

QUILLMARK_TEST_MAIN(GameInterfaceTest)
#include "test_gameinterface.moc"
