// The stand-in game, started the way the launcher starts a game: from Bin32/Bin64 of a
// stand-in installation, as crysis.exe / crysis64.exe, with a configuration written by
// prepareGameFiles. Also the installation helper and its command-line tool.
#include "game/gameinterface.h"
#include "jobfixtures.h"
#include "run/gamefiles.h"
#include "run/resultlog.h"
#include "runningcopies.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QStringList DefaultArguments = {QStringLiteral("-DX10"), QStringLiteral("-DEVMODE"),
                                      QStringLiteral("+exec quillmark")};

// Every file below the folder with its size, as "relative/path size", sorted.
QStringList layoutOf(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(folder).relativeFilePath(it.filePath());
        entries << (it.fileInfo().isDir() ? relative + '/' : relative);
    }
    entries.sort();
    return entries;
}

QList<double> numbers(const QStringList &texts)
{
    QList<double> values;
    for (const QString &text : texts)
        values << text.chopped(text.endsWith('s') ? 1 : 0).toDouble();
    return values;
}

} // namespace

class StandInTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void laysOutInstallation_data();
    void laysOutInstallation();
    void playsRunsAndRecordsLaunch_data();
    void playsRunsAndRecordsLaunch();
    void ratesDropForHigherSettings();
    void crashLeavesNoResult();
    void hangRunsUntilKilled();
    void staysAfterLastRun();
    void partialLastLineIsNotCounted();
    void handoverPassesRunToSecondCopy();
    void missingTimedemoGivesNoResult();
    void startWithoutConfigurationDoesNothing();

private:
    // Prepares the job's files and starts its game like the launcher does.
    void start(BenchmarkJob &job, const QStringList &arguments = DefaultArguments);
    QString launchDirectory(const BenchmarkJob &job) const
    {
        return gameiface::launchDirectory(job.gameDir, job.binDir);
    }
    QString executable(const BenchmarkJob &job) const
    {
        return gameiface::executablePath(launchDirectory(job), job.executable);
    }
    QByteArray log(const BenchmarkJob &job) const
    {
        return fixtures::fileBytes(gameiface::resultLogPath(job.gameDir, job.level));
    }
    QByteArray expectedRecord(const BenchmarkJob &job, const QStringList &arguments) const
    {
        QByteArray record = QDir(launchDirectory(job)).canonicalPath().toLocal8Bit() + '\n';
        for (const QString &argument : arguments)
            record += argument.toLocal8Bit() + '\n';
        return record;
    }
    QByteArray record(const BenchmarkJob &job) const
    {
        return fixtures::fileBytes(launchDirectory(job) + QStringLiteral("standin-launch.txt"));
    }
    static BenchmarkJob quickJob(const QString &console)
    {
        BenchmarkJob job = fixtures::crysisAllHighJob();
        job.customCvars = QStringLiteral("standin_run_ms=10\n") + console;
        return job;
    }

    std::unique_ptr<QTemporaryDir> folder;
    StandInInstallation at;
    std::unique_ptr<QProcess> game;
};

void StandInTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    LAY_OUT_INSTALLATION(folder->path());
    at = standInInstallation(folder->path());
}

void StandInTest::cleanup()
{
    if (game) {
        game->kill();
        game->waitForFinished();
        game.reset();
    }
    const QStringList executables = {at.crysisDir + "/Bin32/crysis.exe",
                                     at.warheadDir + "/Bin32/crysis.exe",
                                     at.warheadDir + "/Bin64/crysis64.exe"};
    for (const QString &file : executables) {
        runningcopies::endAll(file);
    }
    folder.reset();
}

void StandInTest::start(BenchmarkJob &job, const QStringList &arguments)
{
    const PrepareResult prepared = prepareGameFiles(job, {at.crysisDir, at.warheadDir}, at.appDir);
    QVERIFY2(prepared.ok, qPrintable(prepared.reason));
    game = std::make_unique<QProcess>();
    game->setWorkingDirectory(launchDirectory(job));
    game->setProcessChannelMode(QProcess::ForwardedChannels);
    game->start(executable(job), arguments);
    QVERIFY2(game->waitForStarted(), qPrintable(game->errorString()));
}

void StandInTest::laysOutInstallation_data()
{
    QTest::addColumn<bool>("throughTool");
    QTest::newRow("library") << false;
    QTest::newRow("standin-install") << true;
}

void StandInTest::laysOutInstallation()
{
    QFETCH(bool, throughTool);
    QTemporaryDir target;
    const QString base = target.path() + QStringLiteral("/stand in");
    if (throughTool) {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(testenv::toolsDir() + QStringLiteral("/standin-install"), {base});
        QVERIFY(tool.waitForFinished(30000));
        QVERIFY2(tool.exitCode() == 0, tool.readAll().constData());
    } else {
        LAY_OUT_INSTALLATION(base);
        // Laying out again over an existing installation works too.
        LAY_OUT_INSTALLATION(base);
    }

    const QStringList expected = {"Crysis/",
                                  "Crysis/Bin32/",
                                  "Crysis/Bin32/crysis.exe",
                                  "Crysis/Game/",
                                  "Crysis/Game/Config/",
                                  "Crysis/Game/Levels/",
                                  "Crysis/Game/Levels/harbor/",
                                  "Crysis/Game/Levels/ice/",
                                  "Crysis/Game/Levels/ice/benchmark_cpu.tmd",
                                  "Crysis/Game/Levels/island/",
                                  "Crysis/Game/Levels/island/benchmark_cpu.tmd",
                                  "Crysis/Game/Levels/island/benchmark_gpu.tmd",
                                  "Crysis/Game/ZPatch1.pak",
                                  "Warhead/",
                                  "Warhead/Bin32/",
                                  "Warhead/Bin32/crysis.exe",
                                  "Warhead/Bin64/",
                                  "Warhead/Bin64/crysis64.exe",
                                  "Warhead/Game/",
                                  "Warhead/Game/Config/",
                                  "Warhead/Game/Levels/",
                                  "Warhead/Game/Levels/airfield/",
                                  "Warhead/Game/Levels/airfield/flythrough.tmd",
                                  "Warhead/Game/Levels/ambush/",
                                  "Warhead/Game/Levels/ambush/flythrough.tmd",
                                  "Warhead/Game/Levels/avalanche/",
                                  "Warhead/Game/Levels/avalanche/flythrough.tmd",
                                  "Warhead/Game/Levels/cargo/",
                                  "Warhead/Game/Levels/cargo/flythrough.tmd",
                                  "Warhead/Game/Levels/frost/",
                                  "Warhead/Game/Levels/frost/flythrough.tmd",
                                  "Warhead/Game/VPatch1.pak",
                                  "app/",
                                  "app/crysis_demo1.tmd",
                                  "app/warhead_demo1.tmd",
                                  "app/warhead_demo2.tmd"};
    QCOMPARE(layoutOf(base), expected);

    const QByteArray standin = fixtures::fileBytes(fixtures::standinBinary());
    for (const char *binary :
         {"/Crysis/Bin32/crysis.exe", "/Warhead/Bin32/crysis.exe", "/Warhead/Bin64/crysis64.exe"}) {
        QVERIFY(QFileInfo(base + binary).isExecutable());
        QVERIFY(!QFileInfo(base + binary).isSymLink());
        QVERIFY(fixtures::fileBytes(base + binary) == standin);
    }
    QCOMPARE(fixtures::fileBytes(base + "/Crysis/Game/Levels/ice/benchmark_cpu.tmd"),
             standInTimedemoBytes(QStringLiteral("benchmark_cpu")));
    QCOMPARE(fixtures::fileBytes(base + "/app/warhead_demo2.tmd"),
             standInTimedemoBytes(QStringLiteral("warhead_demo2")));
    QVERIFY(standInTimedemoBytes(QStringLiteral("warhead_demo1")) !=
            standInTimedemoBytes(QStringLiteral("warhead_demo2")));
}

void StandInTest::playsRunsAndRecordsLaunch_data()
{
    QTest::addColumn<int>("gameIndex");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("demoName");
    QTest::addColumn<bool>("demoInAppDir");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QString>("console");
    QTest::addColumn<QStringList>("arguments");

    const QStringList dx9 = {"-DX9", "-DEVMODE", "+exec quillmark"};
    QTest::newRow("Crysis, one run of the default length")
        << 0 << "island"
        << "benchmark_gpu" << false << 1 << "" << DefaultArguments;
    QTest::newRow("Crysis, demo beside the program, DX9")
        << 0 << "harbor"
        << "crysis_demo1" << true << 2 << "standin_run_ms=10" << dx9;
    QTest::newRow("Warhead 32-bit, three runs")
        << 1 << "cargo"
        << "flythrough" << false << 3 << "standin_run_ms=10" << DefaultArguments;
    QTest::newRow("Warhead 64-bit, console block with more lines")
        << 2 << "ambush"
        << "warhead_demo2" << true << 2 << "r_displayinfo=1\nstandin_run_ms=10\ncon_restricted=0"
        << DefaultArguments;
    QTest::newRow("exec split in two arguments")
        << 0 << "ice"
        << "benchmark_cpu" << false << 1 << "standin_run_ms=10"
        << QStringList{"-DX10", "-DEVMODE", "+exec", "quillmark"};
}

void StandInTest::playsRunsAndRecordsLaunch()
{
    QFETCH(int, gameIndex);
    QFETCH(QString, level);
    QFETCH(QString, demoName);
    QFETCH(bool, demoInAppDir);
    QFETCH(int, runs);
    QFETCH(QString, console);
    QFETCH(QStringList, arguments);

    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game(gameIndex);
    job.level = level;
    job.demoName = demoName;
    job.demoInAppDir = demoInAppDir;
    job.demoLoops = runs;
    job.customCvars = console;
    start(job, arguments);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game->exitCode(), 0);

    QCOMPARE(record(job), expectedRecord(job, arguments));
    const QByteArray written = log(job);
    // After the emptied log's line break, one session as the engine writes it: CR LF line
    // ends, a rule and a header, per run a header and four indented lines, a footer, a rule.
    const QString rule = QString(62, '=') + QStringLiteral("\r\n");
    const QString number = QStringLiteral("\\d+\\.\\d\\d");
    const QString run =
        QStringLiteral("!TimeDemo Run \\d+ Finished\\.\r\n"
                       "    Play Time: %1s, Average FPS: %1\r\n"
                       "    Min FPS: %1 at frame \\d+, Max FPS: %1 at frame \\d+\r\n"
                       "    Average Tri/Sec: \\d+, Tri/Frame: \\d+\r\n"
                       "    Recorded/Played Tris ratio: %1\r\n")
            .arg(number);
    const QRegularExpression format(
        QStringLiteral("\r\n%1TimeDemo Play Started ,Level=%2 \\(Total Frames: 2000, "
                       "Recorded Time: %3s\\)\r\n(%4){%5}TimeDemo Play Ended, \\(%5 Runs "
                       "Performed\\)\r\n%1")
            .arg(rule, QRegularExpression::escape(level), number, run)
            .arg(runs));
    QVERIFY2(format.match(QString::fromLatin1(written)).hasMatch() &&
                 format.match(QString::fromLatin1(written)).capturedLength() == written.size(),
             written.constData());

    const RunResults results = parseResultLog(written);
    QCOMPARE(results.count(), runs);
    const QList<double> fps = results.frameRates();
    const QList<double> times = results.playSeconds();
    for (int i = 0; i < runs; ++i) {
        QVERIFY(fps.at(i) > 1 && fps.at(i) < 1000);
        // A fixed number of frames: play time times rate is the same for every run.
        QVERIFY2(
            qAbs(fps.at(i) * times.at(i) / (fps.first() * times.first()) - 1) < 0.002,
            qPrintable(results.fpsTexts().join(", ") + " / " + results.playTimeTexts().join(", ")));
    }
}

void StandInTest::ratesDropForHigherSettings()
{
    struct Setting
    {
        int quality;
        const char *width;
        const char *height;
        int antialias;
    };
    const Setting settings[] = {{0, "1024", "768", 0},  {1, "1024", "768", 0},
                                {2, "1024", "768", 0},  {2, "1920", "1200", 0},
                                {2, "1920", "1200", 2}, {2, "1920", "1200", 6},
                                {3, "2560", "1600", 6}};
    double previousLowest = 1e9;
    for (const Setting &setting : settings) {
        BenchmarkJob job = quickJob(QString());
        fixtures::setAllQuality(job, setting.quality);
        job.width = QLatin1String(setting.width);
        job.height = QLatin1String(setting.height);
        job.antialias = setting.antialias;
        job.demoLoops = 3;
        start(job);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(game->waitForFinished(30000));
        const QStringList rates = parseResultLog(log(job)).fpsTexts();
        QCOMPARE(rates.size(), 3);
        const QList<double> fps = numbers(rates);
        const double highest = *std::max_element(fps.begin(), fps.end());
        const double lowest = *std::min_element(fps.begin(), fps.end());
        const QByteArray context = "quality " + QByteArray::number(setting.quality) + ' ' +
                                   setting.width + 'x' + setting.height + " AA " +
                                   QByteArray::number(setting.antialias) + ": " +
                                   rates.join(", ").toLatin1();
        QVERIFY2(highest < previousLowest, context.constData());
        // Believable: the runs differ a little, never much.
        QVERIFY2(highest != lowest && highest / lowest < 1.03, context.constData());
        previousLowest = lowest;
    }
}

void StandInTest::crashLeavesNoResult()
{
    BenchmarkJob job = quickJob(QStringLiteral("standin_fault=crash"));
    start(job);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitStatus(), QProcess::CrashExit);
    QCOMPARE(log(job), QByteArray("\r\n"));
    QCOMPARE(record(job), expectedRecord(job, DefaultArguments));
}

void StandInTest::hangRunsUntilKilled()
{
    BenchmarkJob job = quickJob(QStringLiteral("standin_fault=hang"));
    start(job);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!game->waitForFinished(1000));
    QCOMPARE(game->state(), QProcess::Running);
    QCOMPARE(runningcopies::processesOf(executable(job)), QList<qint64>{game->processId()});
    game->kill();
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(log(job), QByteArray("\r\n"));
}

void StandInTest::staysAfterLastRun()
{
    BenchmarkJob job = quickJob(QStringLiteral("standin_stay_ms=1500"));
    start(job);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(parseResultLog(log(job)).count(), 2, 20000);
    QCOMPARE(game->state(), QProcess::Running);
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game->exitCode(), 0);
    QCOMPARE(parseResultLog(log(job)).count(), 2);
}

void StandInTest::partialLastLineIsNotCounted()
{
    BenchmarkJob job = quickJob(QStringLiteral("standin_fault=partial"));
    job.demoLoops = 3;
    start(job);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitCode(), 0);
    const QByteArray written = log(job);
    QCOMPARE(written.count("Play Time: "), 3);
    QVERIFY2(!written.endsWith('\n'), written.constData());
    QCOMPARE(parseResultLog(written).count(), 2);
}

void StandInTest::handoverPassesRunToSecondCopy()
{
    BenchmarkJob job = fixtures::crysisAllHighJob();
    job.game = Game::Warhead64;
    job.level = QStringLiteral("frost");
    job.demoName = QStringLiteral("flythrough");
    job.customCvars = QStringLiteral("standin_fault=handover\nstandin_run_ms=1500");
    start(job);
    if (QTest::currentTestFailed())
        return;
    const qint64 first = game->processId();
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game->exitCode(), 0);
    // The first process left before any run; a copy of the same file plays. The copy may
    // already have opened the log, but a run takes longer than noticing the first one quit.
    QVERIFY2(!log(job).contains("Play Time:"), log(job).constData());
    const QList<qint64> copies = runningcopies::processesOf(executable(job));
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies.first() != first);

    QTRY_COMPARE_WITH_TIMEOUT(parseResultLog(log(job)).count(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(runningcopies::processesOf(executable(job)).isEmpty(), 20000);
    QCOMPARE(parseResultLog(log(job)).count(), 2); // no third hand
    QCOMPARE(record(job), expectedRecord(job, DefaultArguments));
}

void StandInTest::missingTimedemoGivesNoResult()
{
    BenchmarkJob job = quickJob(QString());
    QVERIFY(prepareGameFiles(job, {at.crysisDir, at.warheadDir}, at.appDir).ok);
    QVERIFY(QFile::remove(gameiface::timedemoCopyPath(job.gameDir, job.level)));
    game = std::make_unique<QProcess>();
    game->setWorkingDirectory(launchDirectory(job));
    game->start(executable(job), DefaultArguments);
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game->exitCode(), 0);
    QCOMPARE(log(job), QByteArray("\r\n"));
}

void StandInTest::startWithoutConfigurationDoesNothing()
{
    BenchmarkJob job = quickJob(QString());
    const QStringList arguments = {QStringLiteral("-DX9"), QStringLiteral("-DEVMODE")};
    start(job, arguments);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(game->waitForFinished(30000));
    QCOMPARE(game->exitStatus(), QProcess::NormalExit);
    QCOMPARE(game->exitCode(), 2);
    QCOMPARE(log(job), QByteArray("\r\n"));
    QCOMPARE(record(job), expectedRecord(job, arguments));
}

QUILLMARK_TEST_MAIN(StandInTest)
#include "test_standin.moc"
