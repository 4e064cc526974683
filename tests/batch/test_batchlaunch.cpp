// A queue run whose game starts the way its launcher would: through a fake Proton (it checks
// the two variables and the verb, records its call and starts the stand-in) and a fake Steam
// (it records its call, returns at once and starts the stand-in detached a moment later). The
// job finishes with its results and the recorded arguments are the game's. Through Steam,
// Warhead's 64-bit launcher may come first and hand over to the game after a gap. Two fake
// Proton builds in a fake Steam, each starting the stand-in at its own frame rate, are compared
// side by side as launch variants.
#include "fakehomes.h"
#include "jobfixtures.h"
#include "os/host.h"
#include "run/runoptions.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeScript(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestBatchLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    StandInInstallation install;
    QString runner;

    // A Steam in the test's home with the stand-in as Crysis (its library folder a link to
    // it) and two Proton builds in compatibilitytools.d; "slow" starts the game at 70 % of the
    // frame rate.
    void layOutSteamWithTwoBuilds()
    {
        const QString home = QDir::homePath();
        const QString root = home + "/.local/share/Steam";
        fakehomes::write(root + "/steamapps/libraryfolders.vdf", fakehomes::libraryFolders({root}));
        fakehomes::write(root + "/steamapps/appmanifest_17300.acf",
                         fakehomes::manifest("17300", "Crysis"));
        QDir().mkpath(root + "/steamapps/common");
        QFile::link(install.crysisDir, root + "/steamapps/common/Crysis");
        QDir().mkpath(root + "/steamapps/compatdata/17300/pfx");
        for (const auto &[name, percent] :
             {std::pair{"FakeProton-Fast", "100"}, std::pair{"FakeProton-Slow", "70"}}) {
            fakehomes::customProton(root, name);
            writeScript(root + "/compatibilitytools.d/" + name + "/proton",
                        QStringLiteral("#!/bin/sh\n[ \"$1\" = run ] || exit 1\nshift\n"
                                       "QUILLMARK_STANDIN_RATE_PERCENT=%1 exec \"$@\"\n")
                            .arg(percent));
        }
        fakehomes::write(root + "/config/config.vdf",
                         fakehomes::steamConfig({"17300", "FakeProton-Fast"}));
    }

    // The runner on a queue file of jobs; its exit code, output and error output.
    struct RunnerRun
    {
        int code = -1;
        QString out;
        QString err;
    };
    RunnerRun runQueue(const QString &top, const QStringList &arguments = {})
    {
        QSettings(QStringLiteral("varnok"), QStringLiteral("quillmark")).clear();
        const QString queue = dir.filePath("variants.json");
        QFile file(queue);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(
            QStringLiteral(R"({"crysisPath": "%1", %2})").arg(install.crysisDir, top).toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLMARK_STANDIN_RUN_MS", "300");
        environment.insert("QUILLMARK_STANDIN_MIN_LIFETIME_MS", "600");
        process.setProcessEnvironment(environment);
        process.start(runner, QStringList{"--tick-ms", "50", "--launch-wait", "0"} + arguments +
                                  QStringList{queue});
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        LAY_OUT_INSTALLATION(dir.path());
        install = standInInstallation(dir.path());
        runner = QDir(install.appDir).filePath(QStringLiteral("quillmark-batch"));
        QVERIFY(QFile::copy(QStringLiteral(QUILLMARK_BATCH), runner));
        QFile(runner).setPermissions(QFile(runner).permissions() | QFileDevice::ExeOwner);

        // Proton stops without these, as the real one does.
        writeScript(dir.filePath("proton"), QStringLiteral(R"(#!/bin/sh
[ -n "$STEAM_COMPAT_DATA_PATH" ] || { echo "No compat data path?" >&2; exit 1; }
[ -n "$STEAM_COMPAT_CLIENT_INSTALL_PATH" ] || { echo "KeyError: STEAM_COMPAT_CLIENT_INSTALL_PATH" >&2; exit 1; }
[ "$1" = run ] || { echo "unknown verb $1" >&2; exit 1; }
{ echo "STEAM_COMPAT_DATA_PATH=$STEAM_COMPAT_DATA_PATH"; echo "SteamAppId=$SteamAppId"; printf '%s\n' "$@"; } > "%1"
shift
exec "$@"
)")
                                                .arg(dir.filePath("proton.record")));
        // Steam hands the launch to its running client and returns; the game appears later.
        writeScript(dir.filePath("steam"),
                    QStringLiteral(R"(#!/bin/sh
printf '%s\n' "$@" > "%1"
[ "$1" = -applaunch ] || exit 1
if [ "$2" = 17330 ]; then
    # The launcher, Bin64/Crysis.exe, is seen for a second, quits, and the game follows.
    shift 2
    cd "%3/Bin64" && setsid sh -c '"$0/Crysis.exe" 1; sleep 0.6; exec "$0/crysis64.exe" "$@"' "%3/Bin64" "$@" </dev/null >/dev/null 2>&1 &
    exit 0
fi
[ "$2" = 17300 ] || exit 1
shift 2
cd "%2/Bin32" && setsid sh -c 'sleep 2; exec "$0" "$@"' "%2/Bin32/crysis.exe" "$@" </dev/null >/dev/null 2>&1 &
exit 0
)")
                        .arg(dir.filePath("steam.record"), install.crysisDir, install.warheadDir));
        // A program that waits, under the launcher's name.
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"),
                            install.warheadDir + QStringLiteral("/Bin64/Crysis.exe")));
    }

    void init() { QTRY_COMPARE_WITH_TIMEOUT(Host::current().findGameProcess(), 0u, 10000); }

    void gameStartsThroughItsLauncher_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("status"); // the end of the job's table line
        QTest::addColumn<QString>("record"); // what the launcher recorded; %1 the game folder

        const QString arguments = "-DX10\n-DEVMODE\n+exec quillmark\n";
        QTest::newRow("Proton") << "proton" << 0 << "Finished"
                                << "STEAM_COMPAT_DATA_PATH=/lib/steamapps/compatdata/17300\n"
                                   "SteamAppId=17300\nrun\n%1/Bin32/crysis.exe\n" +
                                       arguments;
        QTest::newRow("through Steam") << "steam" << 0 << "Finished"
                                       << "-applaunch\n17300\n" + arguments;
        QTest::newRow("Steam missing")
            << "steam missing" << 1 << "Cannot start /nowhere/steam: not found" << QString();
        QTest::newRow("Proton without its variables")
            << "proton bare" << 1 << "The game process was not seen within 20 seconds" << QString();
    }

    // Runs a queue of one job with the game's launch profile; its exit code and its job's line.
    QPair<int, QString> runJob(int game, const LaunchProfile &profile, const QString &job)
    {
        {
            QSettings store(QStringLiteral("varnok"), QStringLiteral("quillmark"));
            store.clear();
            writeLaunchProfile(store, folderOf(Game(game)), profile);
        }
        const QString queue = dir.filePath("queue.json");
        QFile file(queue);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {-1, file.errorString()};
        file.write(QStringLiteral(R"({"crysisPath": "%1", "crysisWarheadPath": "%2",
            "jobs": [%3]})")
                       .arg(install.crysisDir, install.warheadDir, job)
                       .toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLMARK_STANDIN_RUN_MS", "300");
        environment.insert("QUILLMARK_STANDIN_MIN_LIFETIME_MS", "600");
        process.setProcessEnvironment(environment);
        process.start(runner, {"--tick-ms", "50", "--launch-wait", "0", queue});
        if (!process.waitForFinished(60000))
            return {-1, QStringLiteral("the runner did not end")};
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString jobLine = out.section(QStringLiteral("\nSettings "), 1).section('\n', 1, 1);
        return {process.exitCode(),
                jobLine.isEmpty() ? out + process.readAllStandardError() : jobLine};
    }

    void gameStartsThroughItsLauncher()
    {
        QFETCH(QString, kind);
        QFETCH(int, exitCode);
        QFETCH(QString, status);
        QFETCH(QString, record);
        QFile::remove(dir.filePath("proton.record"));
        QFile::remove(dir.filePath("steam.record"));

        LaunchProfile profile;
        if (kind.startsWith("proton")) {
            profile = protonProfile(dir.filePath("proton"), "/lib/steamapps/compatdata/17300",
                                    "/steamroot", "17300");
            if (kind == "proton bare")
                profile.environment.clear();
        } else {
            profile =
                steamProfile(kind == "steam" ? dir.filePath("steam") : "/nowhere/steam", "17300");
        }
        const auto [code, jobLine] = runJob(
            0, profile, R"({"game": "Crysis", "demoloops": 1, "sys_spec_global": "Medium"})");
        QVERIFY2(code == exitCode, qPrintable(jobLine));
        QVERIFY2(jobLine.contains(status), qPrintable(jobLine));
        if (!record.isEmpty()) {
            const QString recorded = fileText(
                dir.filePath(kind.startsWith("proton") ? "proton.record" : "steam.record"));
            QCOMPARE(recorded, record.arg(install.crysisDir));
        }
    }

    // Two rounds of the two builds run A B A B; the slower build is named with its change
    // against the first, in the table and the JSON, and the faster one is the fastest.
    void twoProtonBuildsComparedSideBySide()
    {
        layOutSteamWithTwoBuilds();
        const QString json = dir.filePath("variants-results.json");
        const RunnerRun run = runQueue(
            R"("rounds": 2, "jobs": [{"game": "Crysis", "demoloops": 1,
                "sys_spec_global": "Medium",
                "startsWith": ["FakeProton-Fast", "FakeProton-Slow"]}])",
            {"--json", json, "--report", dir.filePath("variants.html")});
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains("Variants of Crysis - "), qPrintable(run.out));
        const QString table = run.out.section("Variants of ", 1);
        const QString slowLine = table.section("FakeProton-Slow", 1).section('\n', 0, 0);
        QVERIFY2(slowLine.contains(" slower"), qPrintable(table));
        QVERIFY2(table.contains("Fastest: FakeProton-Fast"), qPrintable(table));

        QFile results(json);
        QVERIFY(results.open(QIODevice::ReadOnly));
        const QJsonArray jobs = QJsonDocument::fromJson(results.readAll()).array();
        QCOMPARE(jobs.size(), 4);
        const QStringList order{"FakeProton-Fast", "FakeProton-Slow", "FakeProton-Fast",
                                "FakeProton-Slow"};
        for (int i = 0; i < 4; ++i) {
            const QJsonObject job = jobs.at(i).toObject();
            QCOMPARE(job.value("startsWith").toString(), order.at(i));
            QCOMPARE(job.value("status").toString(), QStringLiteral("Finished"));
            QVERIFY2(job.value("settings").toString().endsWith("[" + order.at(i) + "]"),
                     qPrintable(job.value("settings").toString()));
        }
        const QJsonObject slow = jobs.at(1).toObject();
        QCOMPARE(slow.value("variantVerdict").toString(), QStringLiteral("slower"));
        QVERIFY2(qAbs(slow.value("variantChangePercent").toDouble() + 30) < 3,
                 qPrintable(QString::number(slow.value("variantChangePercent").toDouble())));
        QVERIFY(jobs.at(0).toObject().value("variantChangePercent").isNull());
        QVERIFY(jobs.at(0).toObject().value("fastestVariant").toBool());

        // The report: a table and a group of bars per setting, the fastest named.
        QFile report(dir.filePath("variants.html"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(report.readAll());
        const QString variants =
            html.section("<section id=\"variants\">", 1).section("</section>", 0, 0);
        QVERIFY2(variants.contains("<td>FakeProton-Slow</td>"), qPrintable(variants));
        QCOMPARE(variants.count("class=\"barrow\""), 2);
        QVERIFY(variants.contains("Fastest: <strong>FakeProton-Fast</strong>"));
    }

    // A name the finder did not find for the installation is refused before anything runs,
    // with the names that would do.
    void unknownBuildIsRefusedWithTheNamesFound()
    {
        layOutSteamWithTwoBuilds();
        const RunnerRun run = runQueue(
            R"("jobs": [{"game": "Crysis", "startsWith": ["FakeProton-Fast", "GE-Proton9-99"]}])");
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("job 2: \"startsWith\": \"GE-Proton9-99\": not a way Crysis"),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("\"FakeProton-Slow\""), qPrintable(run.err));
        QVERIFY2(run.err.contains("Nothing was run."), qPrintable(run.err));
    }

    // The launcher is the job's game while it runs; when it quits the job waits for the game
    // it started, which plays the runs, instead of ending without results.
    void warheadLauncherHandsOverToTheGame()
    {
        const auto [code, jobLine] =
            runJob(2, steamProfile(dir.filePath("steam"), "17330"),
                   R"({"game": "Crysis:Warhead 64bit", "demoloops": 2, "sys_spec_global": "Low"})");
        QVERIFY2(code == 0, qPrintable(jobLine));
        QVERIFY2(jobLine.contains(QLatin1String("Finished")), qPrintable(jobLine));
        QCOMPARE(fileText(dir.filePath("steam.record")).section('\n', 0, 1),
                 QStringLiteral("-applaunch\n17330"));
    }
};

QUILLMARK_TEST_MAIN(TestBatchLaunch)
#include "test_batchlaunch.moc"
