// The files a job leaves in the game folder before the game starts: the console
// configuration (against golden files), the emptied result log and the timedemo copy.
#include "game/gameinterface.h"
#include "jobfixtures.h"
#include "run/gamefiles.h"
#include "run/timedemosource.h"

#include <QDir>
#include <QTemporaryDir>
#include <sys/stat.h>

class GameFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesConfigurationFile_data();
    void writesConfigurationFile();
    void stagesLogAndTimedemo_data();
    void stagesLogAndTimedemo();
    void preparingTwiceGivesIdenticalFiles();
    void missingTimedemoLeavesNoCopy_data();
    void missingTimedemoLeavesNoCopy();
    void timedemoThatIsNoFileIsRefused_data();
    void timedemoThatIsNoFileIsRefused();
    void readOnlyFolderNeverWritesThroughALink();
    void newFilesFollowTheUmask();
    void programTimedemoPlaces_data();
    void programTimedemoPlaces();
    void unwritableConfigurationIsReported_data();
    void unwritableConfigurationIsReported();
    void readOnlyGameFolderIsReported();
    void unsetDirectoryIsReported();

private:
    PrepareResult prepare(BenchmarkJob &job)
    {
        return prepareGameFiles(job, {at.crysisDir, at.warheadDir}, at.appDir);
    }

    std::unique_ptr<QTemporaryDir> folder;
    StandInInstallation at;
};

namespace {

// Whether this user can write into a read-only folder all the same (root can).
bool writesIntoReadOnlyFolders(const QString &folder)
{
    QFile probe(folder + "/probe");
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

} // namespace

void GameFilesTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    LAY_OUT_INSTALLATION(folder->path());
    at = standInInstallation(folder->path());
    QDir(userTimedemoFolder()).removeRecursively();
}

void GameFilesTest::writesConfigurationFile_data()
{
    QTest::addColumn<BenchmarkJob>("job");
    QTest::addColumn<QString>("golden");

    const BenchmarkJob example = fixtures::crysisAllHighJob();
    QTest::newRow("Crysis, all High, 4x, two runs") << example << "crysis_all_high";

    BenchmarkJob job = example;
    job.timeOfDay = 0;
    QTest::newRow("time of day 0: game default, no line") << job << "time_of_day_0";
    job.timeOfDay = 24;
    QTest::newRow("time of day 24") << job << "time_of_day_24";

    job = example;
    job.takeScreenshot = false;
    job.screenshotFrame = -500;
    QTest::newRow("screenshots off, frame set") << job << "crysis_all_high";
    job.takeScreenshot = true;
    QTest::newRow("screenshot every 500 frames") << job << "screenshot_every_500";
    job.screenshotFrame = 500;
    QTest::newRow("screenshot on frame 500") << job << "screenshot_on_frame_500";

    for (int mode = 0; mode <= 6; ++mode) {
        job = example;
        job.antialias = mode;
        const QByteArray name = "antialias " + QByteArray::number(mode);
        QTest::newRow(name.constData()) << job << QStringLiteral("antialias_%1").arg(mode);
    }
    for (int mode : {-1, 7, 100}) {
        job = example;
        job.antialias = mode;
        const QByteArray name = "antialias " + QByteArray::number(mode) + " writes no AA lines";
        QTest::newRow(name.constData()) << job << "antialias_none";
    }

    job = example;
    job.customCvars = QStringLiteral("con_restricted=0\nr_displayinfo=1");
    QTest::newRow("two-line console block") << job << "console_block";

    job = example;
    job.width.clear();
    QTest::newRow("empty width") << job << "empty_width";

    // Every box at its own level catches a value written under another box's name.
    job = example;
    job.game = Game::Warhead64;
    job.level = QStringLiteral("frost");
    job.demoName = QStringLiteral("flythrough");
    job.sysSpecVolumetricEffects = 0;
    job.sysSpecTexture = 1;
    job.sysSpecObjectDetail = 2;
    job.sysSpecSound = 3;
    job.sysSpecShadows = 0;
    job.sysSpecWater = 1;
    job.sysSpecPhysics = 2;
    job.sysSpecParticles = 3;
    job.sysSpecShading = 0;
    job.sysSpecPostProcessing = 1;
    job.sysSpecGameEffects = 2;
    job.width = QStringLiteral("1280");
    job.height = QStringLiteral("720");
    job.vsync = 1;
    job.demoLoops = 1;
    QTest::newRow("Warhead 64-bit, mixed levels, vsync") << job << "warhead64_mixed";
}

void GameFilesTest::writesConfigurationFile()
{
    QFETCH(BenchmarkJob, job);
    QFETCH(QString, golden);
    const QString goldenPath = QFINDTESTDATA(QStringLiteral("data/") + golden + ".ref");
    QVERIFY2(!goldenPath.isEmpty(), qPrintable(golden));
    const QByteArray expected = fixtures::fileBytes(goldenPath);

    const PrepareResult result = prepare(job);
    QVERIFY2(result.ok, qPrintable(result.reason));
    const QByteArray written = fixtures::fileBytes(gameiface::configPath(job.gameDir));
    // Line by line first, for a readable message; then every byte.
    QCOMPARE(written.split('\n'), expected.split('\n'));
    QCOMPARE(written, expected);
    QCOMPARE(configBytes(job), expected);
}

void GameFilesTest::stagesLogAndTimedemo_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("demoName");
    QTest::addColumn<bool>("demoInAppDir");
    QTest::addColumn<QString>("binDir");
    QTest::addColumn<QString>("executable");

    QTest::newRow("Crysis, island, benchmark_gpu") << 0 << "island"
                                                   << "benchmark_gpu" << false << "Bin32"
                                                   << "crysis.exe";
    QTest::newRow("Crysis, ice, benchmark_cpu") << 0 << "ice"
                                                << "benchmark_cpu" << false << "Bin32"
                                                << "crysis.exe";
    QTest::newRow("Crysis, harbor, crysis_demo1 beside the program")
        << 0 << "harbor"
        << "crysis_demo1" << true << "Bin32"
        << "crysis.exe";
    QTest::newRow("Warhead 32-bit, cargo, flythrough") << 1 << "cargo"
                                                       << "flythrough" << false << "Bin32"
                                                       << "crysis.exe";
    QTest::newRow("Warhead 64-bit, ambush, warhead_demo2 beside the program")
        << 2 << "ambush"
        << "warhead_demo2" << true << "Bin64"
        << "crysis64.exe";
}

void GameFilesTest::stagesLogAndTimedemo()
{
    QFETCH(int, game);
    QFETCH(QString, level);
    QFETCH(QString, demoName);
    QFETCH(bool, demoInAppDir);
    QFETCH(QString, binDir);
    QFETCH(QString, executable);

    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game(game);
    job.level = level;
    job.demoName = demoName;
    job.demoInAppDir = demoInAppDir;
    const QString root = game == 0 ? at.crysisDir : at.warheadDir;
    const QString levelFolder = root + QStringLiteral("/Game/Levels/") + level;
    // Results and a timedemo copy of an earlier run.
    QVERIFY(fixtures::writeBytes(levelFolder + "/quillmark.log",
                                 "Play Time: 41.20s, Average FPS: 48.54\n"));
    QVERIFY(fixtures::writeBytes(levelFolder + "/quillmark.tmd", "older timedemo"));

    const PrepareResult result = prepare(job);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QVERIFY(result.reason.isEmpty());
    QCOMPARE(job.gameDir, root);
    QCOMPARE(job.binDir, binDir);
    QCOMPARE(job.executable, executable);
    QCOMPARE(fixtures::fileBytes(levelFolder + "/quillmark.log"), QByteArray("\r\n"));
    QCOMPARE(fixtures::fileBytes(levelFolder + "/quillmark.tmd"), standInTimedemoBytes(demoName));
    QVERIFY(fixtures::fileBytes(root + "/Game/Config/quillmark.cfg")
                .contains(QByteArray("\r\nmap " + level.toLatin1() + "\r\n")));
    // The game's own timedemo stays where it is.
    if (!demoInAppDir)
        QVERIFY(QFileInfo::exists(levelFolder + '/' + demoName + ".tmd"));
}

void GameFilesTest::preparingTwiceGivesIdenticalFiles()
{
    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.customCvars = QStringLiteral("r_displayinfo=1\nr_stats=1");
    job.takeScreenshot = true;
    const QString levelFolder = at.crysisDir + QStringLiteral("/Game/Levels/island");
    const QStringList files = {at.crysisDir + "/Game/Config/quillmark.cfg",
                               levelFolder + "/quillmark.log", levelFolder + "/quillmark.tmd"};

    QVERIFY(prepare(job).ok);
    QList<QByteArray> first;
    for (const QString &file : files)
        first << fixtures::fileBytes(file);
    // The game ran and wrote a result in between.
    QVERIFY(fixtures::writeBytes(files.at(1), "Play Time: 41.20s, Average FPS: 48.54\n"));

    QVERIFY(prepare(job).ok);
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(fixtures::fileBytes(files.at(i)), first.at(i));
}

void GameFilesTest::missingTimedemoLeavesNoCopy_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("demoName");
    QTest::addColumn<bool>("demoInAppDir");

    QTest::newRow("game's own timedemo") << "island"
                                         << "benchmark_gpu" << false;
    QTest::newRow("timedemo beside the program") << "harbor"
                                                 << "crysis_demo1" << true;
}

void GameFilesTest::missingTimedemoLeavesNoCopy()
{
    QFETCH(QString, level);
    QFETCH(QString, demoName);
    QFETCH(bool, demoInAppDir);

    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.level = level;
    job.demoName = demoName;
    job.demoInAppDir = demoInAppDir;
    const QString levelFolder = at.crysisDir + QStringLiteral("/Game/Levels/") + level;
    const QString source = (demoInAppDir ? at.appDir : levelFolder) + '/' + demoName + ".tmd";
    QVERIFY(prepare(job).ok); // a copy from an earlier, good preparation
    QVERIFY(fixtures::writeBytes(levelFolder + "/quillmark.log",
                                 "Play Time: 41.20s, Average FPS: 48.54\n"));
    QVERIFY(QFile::remove(source));

    const PrepareResult result = prepare(job);
    QVERIFY(!result.ok);
    // A recording that ships beside the program may also be in the user's data folder, and
    // the reason names both places.
    const QString reason = QStringLiteral("Timedemo not found: ") + source;
    QCOMPARE(result.reason, demoInAppDir
                                ? reason + " or " + userTimedemoFolder() + '/' + demoName + ".tmd"
                                : reason);
    QVERIFY(!QFileInfo::exists(levelFolder + "/quillmark.tmd"));
    // The old results are gone all the same, and the configuration is written.
    QCOMPARE(fixtures::fileBytes(levelFolder + "/quillmark.log"), QByteArray("\r\n"));
    QCOMPARE(fixtures::fileBytes(at.crysisDir + "/Game/Config/quillmark.cfg"), configBytes(job));
}

void GameFilesTest::timedemoThatIsNoFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("pipe") << "pipe"
                          << "is not a regular file (a pipe, a socket or a device)";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "is not a regular file (a pipe, a socket or a device)";
    QTest::newRow("folder") << "folder"
                            << "is a folder";
}

// A pipe in a timedemo's place would block the run for ever and /dev/zero would never end:
// the job fails at once, naming the file and what it is.
void GameFilesTest::timedemoThatIsNoFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    BenchmarkJob job = fixtures::crysisAllHighJob();
    const QString source =
        at.crysisDir + QStringLiteral("/Game/Levels/") + job.level + '/' + job.demoName + ".tmd";
    QVERIFY(QFile::remove(source));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(source.toLocal8Bit().constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), source));
    else
        QVERIFY(QDir().mkpath(source));

    const PrepareResult result = prepare(job);
    QVERIFY(!result.ok);
    QCOMPARE(result.reason,
             QStringLiteral("Cannot copy the timedemo to %1: %2 %3")
                 .arg(at.crysisDir + "/Game/Levels/" + job.level + "/quillmark.tmd", source, why));
}

// With Game/Config read-only the configuration is written in place; a link there is never
// written through (its target may lie anywhere), and is left as it is.
void GameFilesTest::readOnlyFolderNeverWritesThroughALink()
{
    const QString config = at.crysisDir + QStringLiteral("/Game/Config");
    const QString outside = folder->filePath(QStringLiteral("outside.txt"));
    QVERIFY(fixtures::writeBytes(outside, "keep me"));
    QVERIFY(QFile::link(outside, config + "/quillmark.cfg"));
    const QFileDevice::Permissions before = QFile::permissions(config);
    QVERIFY(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    auto restore = qScopeGuard([&] { QFile::setPermissions(config, before); });
    if (writesIntoReadOnlyFolders(config))
        QSKIP("This user can write into read-only folders (root)");
    BenchmarkJob job = fixtures::crysisAllHighJob();
    const PrepareResult result = prepare(job);
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.contains(QStringLiteral("is a link")), qPrintable(result.reason));
    QCOMPARE(fixtures::fileBytes(outside), QByteArray("keep me"));
    QVERIFY(QFileInfo(config + "/quillmark.cfg").isSymLink());
}

// Files the game folder did not have get the permissions the user's umask allows, as any
// program's new files do; a file that was there keeps its own.
void GameFilesTest::newFilesFollowTheUmask()
{
    const QString config = at.crysisDir + QStringLiteral("/Game/Config/quillmark.cfg");
    QFile::remove(config);
    const mode_t before = ::umask(077);
    auto restore = qScopeGuard([before] { ::umask(before); });
    BenchmarkJob job = fixtures::crysisAllHighJob();
    QVERIFY(prepare(job).ok);
    QCOMPARE(QFile::permissions(config) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QVERIFY(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadOther));
    QVERIFY(prepare(job).ok);
    QVERIFY(QFile::permissions(config) & QFileDevice::ReadOther);
}

void GameFilesTest::programTimedemoPlaces_data()
{
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("inDataFolder");
    QTest::addColumn<QByteArray>("staged");

    QTest::newRow("beside the program only") << true << false << QByteArray("beside");
    QTest::newRow("in the user's data folder only") << false << true << QByteArray("data");
    QTest::newRow("both: beside the program wins") << true << true << QByteArray("beside");
}

// The recordings that ship with the program are read from beside the executable, or else
// from the timedemos folder of the user's data folder (an installed program's own folder is
// not the user's to write).
void GameFilesTest::programTimedemoPlaces()
{
    QFETCH(bool, besideProgram);
    QFETCH(bool, inDataFolder);
    QFETCH(QByteArray, staged);

    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game::Warhead32;
    job.level = QStringLiteral("cargo");
    job.demoName = QStringLiteral("warhead_demo1");
    job.demoInAppDir = true;
    const QString beside = at.appDir + "/warhead_demo1.tmd";
    QVERIFY(QFile::remove(beside));
    if (besideProgram)
        QVERIFY(fixtures::writeBytes(beside, "beside"));
    if (inDataFolder) {
        QVERIFY(QDir().mkpath(userTimedemoFolder()));
        QVERIFY(fixtures::writeBytes(userTimedemoFolder() + "/warhead_demo1.tmd", "data"));
    }

    const PrepareResult result = prepare(job);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(fixtures::fileBytes(at.warheadDir + "/Game/Levels/cargo/quillmark.tmd"), staged);
}

void GameFilesTest::unwritableConfigurationIsReported_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("Game/Config missing") << "missing";
    QTest::newRow("quillmark.cfg is a folder") << "cfg folder";
    QTest::newRow("Game/Config is a file") << "config file";
}

void GameFilesTest::unwritableConfigurationIsReported()
{
    QFETCH(QString, damage);
    const QString configFolder = at.crysisDir + QStringLiteral("/Game/Config");
    QVERIFY(QDir(configFolder).removeRecursively());
    if (damage == QLatin1String("cfg folder"))
        QVERIFY(QDir().mkpath(configFolder + "/quillmark.cfg"));
    else if (damage == QLatin1String("config file"))
        QVERIFY(fixtures::writeBytes(configFolder, "not a folder"));
    const QStringList gameEntriesBefore = QDir(at.crysisDir + "/Game").entryList(QDir::AllEntries);

    BenchmarkJob job = fixtures::crysisAllHighJob();
    const PrepareResult result = prepare(job);
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.startsWith(QStringLiteral("Cannot write the configuration ") +
                                      configFolder + "/quillmark.cfg"),
             qPrintable(result.reason));
    // Nothing half-written and no temporary file left behind.
    QCOMPARE(QDir(at.crysisDir + "/Game").entryList(QDir::AllEntries), gameEntriesBefore);
    if (damage == QLatin1String("cfg folder")) {
        QVERIFY(QFileInfo(configFolder + "/quillmark.cfg").isDir());
        QCOMPARE(QDir(configFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("quillmark.cfg")});
    }
}

void GameFilesTest::readOnlyGameFolderIsReported()
{
    const QString game = at.crysisDir + QStringLiteral("/Game");
    const QStringList folders = {game, game + "/Config", game + "/Levels", game + "/Levels/island"};
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (const QString &path : folders)
        QVERIFY(QFile::setPermissions(path, readOnly));
    auto restore = qScopeGuard([&folders] {
        for (const QString &path : folders)
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    });
    if (writesIntoReadOnlyFolders(game + "/Config"))
        QSKIP("This user can write into read-only folders (root)");

    BenchmarkJob job = fixtures::crysisAllHighJob();
    const PrepareResult result = prepare(job);
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.startsWith(QStringLiteral("Cannot write the configuration ")),
             qPrintable(result.reason));
    QVERIFY(QDir(game + "/Config").isEmpty());
    QVERIFY(!QFileInfo::exists(game + "/Levels/island/quillmark.tmd"));
}

void GameFilesTest::unsetDirectoryIsReported()
{
    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game::Warhead32;
    const PrepareResult result = prepareGameFiles(job, {at.crysisDir, QString()}, at.appDir);
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.contains(QStringLiteral("Crysis Warhead")), qPrintable(result.reason));
    QCOMPARE(job.binDir, QStringLiteral("Bin32"));
    QCOMPARE(job.executable, QStringLiteral("crysis.exe"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Game")));
}

QUILLMARK_TEST_MAIN(GameFilesTest)
#include "test_gamefiles.moc"
