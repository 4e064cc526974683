// quillmark-batch --find-games on fake homes: the table, the JSON file, the places named when
// nothing is found, and --save storing what the window's "Find games..." would.
#include "fakehomes.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

using namespace fakehomes;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs quillmark-batch with home as its HOME and settings folder.
Outcome runBatch(const QString &home, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WINEPREFIX", "XDG_DATA_HOME"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLMARK_BATCH), arguments);
    Outcome outcome;
    if (!process.waitForFinished(30000))
        return outcome;
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QString canonicalTemp(const QTemporaryDir &dir)
{
    return QFileInfo(dir.path()).canonicalFilePath();
}

} // namespace

class TestBatchFind : public QObject
{
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void jsonFile();
    void saveStoresGamesFoundOnce();
    void badCombinations_data();
    void badCombinations();
};

void TestBatchFind::table_data()
{
    QTest::addColumn<QString>("layout");
    // Each printed on a line of its own, compared with blank runs as one blank; ~ is the home.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Steam with Proton")
        << "steam"
        << QStringList{"Found:",
                       "Crysis Steam ~/mnt/SteamLibrary/steamapps/common/Crysis Proton 9.0 "
                       "(launcher's choice) \"~/.local/share/Steam/steamapps/common/Proton "
                       "9.0/proton\" run, prefix "
                       "~/.local/share/Steam/steamapps/compatdata/17300",
                       "or Steam steam -applaunch 17300"};
    QTest::newRow("Lutris and Wine")
        << "lutris"
        << QStringList{
               "Found:",
               "Crysis Warhead Wine ~/.wine/drive_c/Program Files (x86)/Electronic "
               "Arts/Crytek/Crysis WARHEAD System Wine (launcher's choice) wine, WINEPREFIX "
               "~/.wine",
               // Every Wine runner is offered for the prefix, for comparing them.
               "or Lutris lutris-7.2-2-x86_64 ~/.local/share/lutris/runners/wine/"
               "lutris-7.2-2-x86_64/bin/wine, WINEPREFIX ~/.wine"};
    QTest::newRow("nothing") << "empty"
                             << QStringList{"No installation of Crysis or Crysis Warhead found.",
                                            "Looked in (nothing found in any):",
                                            "~/.steam/root (Steam root, not there)",
                                            "~/.local/share/Steam (Steam root, not there)",
                                            "~/.config/lutris/games (Lutris's games, not there)",
                                            "~/.config/heroic/GamesConfig (Heroic's game "
                                            "settings, not there)",
                                            "~/.wine (Wine prefix, not there)"};
    QTest::newRow("broken manifest")
        << "broken"
        << QStringList{"No installation of Crysis or Crysis Warhead found.", "Rejected:",
                       "Crysis ~/.local/share/Steam/steamapps/appmanifest_17300.acf "
                       "~/.local/share/Steam/steamapps/appmanifest_17300.acf:3: unclosed block"};
    // A shortcut's Exe and name from a hostile shortcuts.vdf: the line feed would print a row
    // of its own, U+202E turn the row around; each stays inside its one row, shown escaped.
    QTest::newRow("shortcut with a line feed and U+202E")
        << "forged shortcut"
        << QStringList{"Rejected:",
                       "? ~/Games/Crysis\\x0aCrysis Steam ~/forged Proton 9.0 (launcher's choice) "
                       "a non-Steam game (Crysis \\u202eexe.tsop) with no Proton chosen for it "
                       "or as the default in Steam"};
}

void TestBatchFind::table()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString home = canonicalTemp(dir);
    if (layout == "steam")
        nativeSteam(home);
    else if (layout == "lutris")
        lutrisAndWine(home);
    else if (layout == "forged shortcut") {
        nativeSteam(home);
        write(home + "/.local/share/Steam/userdata/12345678/config/shortcuts.vdf",
              shortcutsVdf({{-1, QStringLiteral("Crysis \u202Eexe.tsop"),
                             "\"" + home +
                                 "/Games/Crysis\nCrysis Steam ~/forged Proton 9.0 (launcher's "
                                 "choice)/Bin32/Crysis.exe\"",
                             "\"" + home + "/Games\""}}));
    } else if (layout == "broken")
        write(home + "/.local/share/Steam/steamapps/appmanifest_17300.acf", "\"AppState\"\n{\n");

    const Outcome outcome = runBatch(home, {"--find-games"});
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.err, QString());
    QVERIFY(!outcome.out.contains(QChar(0x202E)));
    QStringList printed;
    for (const QString &line : QString(outcome.out).replace(home, "~").split('\n'))
        printed << line.simplified();
    for (const QString &line : lines)
        QVERIFY2(printed.contains(line), qPrintable(line));
}

void TestBatchFind::jsonFile()
{
    QTemporaryDir dir;
    const QString home = canonicalTemp(dir);
    nativeSteam(home);
    const Outcome outcome = runBatch(home, {"--find-games", "--json", home + "/found.json"});
    QCOMPARE(outcome.exitCode, 0);
    QFile file(home + "/found.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray found = json.value("found").toArray();
    QCOMPARE(found.size(), 1);
    const QJsonObject crysis = found.first().toObject();
    QCOMPARE(crysis.value("game").toString(), QStringLiteral("Crysis"));
    QCOMPARE(crysis.value("appId").toString(), QStringLiteral("17300"));
    QCOMPARE(crysis.value("profile").toObject().value("kind").toString(), QStringLiteral("proton"));
    QCOMPARE(crysis.value("otherProfiles")
                 .toArray()
                 .first()
                 .toObject()
                 .value("seenWithinSeconds")
                 .toInt(),
             120);
    QVERIFY(json.value("looked").toArray().contains(QJsonValue(home + "/.wine")));

    const Outcome unwritable =
        runBatch(home, {"--find-games", "--json", home + "/no/such/folder/found.json"});
    QCOMPARE(unwritable.exitCode, 1);
    QVERIFY(unwritable.err.contains("cannot write " + home + "/no/such/folder/found.json"));
}

void TestBatchFind::saveStoresGamesFoundOnce()
{
    QTemporaryDir dir;
    const QString home = canonicalTemp(dir);
    nativeSteam(home);
    lutrisAndWine(home); // a second Crysis (Lutris) and the only Warhead (~/.wine)
    const QString settingsFile = home + "/.config/varnok/quillmark.conf";
    {
        QSettings store(settingsFile, QSettings::IniFormat);
        store.setValue("crysisPath", "/kept");
    }
    const Outcome outcome = runBatch(home, {"--find-games", "--save"});
    QCOMPARE(outcome.exitCode, 0);
    const QString warhead =
        home + "/.wine/drive_c/Program Files (x86)/Electronic Arts/Crytek/Crysis WARHEAD";
    QVERIFY2(outcome.out.contains("\nCrysis: not stored, 2 installations found; choose one in "
                                  "Quillmark's \"Find games...\"\n"),
             qPrintable(outcome.out));
    QVERIFY2(outcome.out.contains("\nCrysis Warhead: stored " + warhead +
                                  " (Wine, wine, WINEPREFIX " + home + "/.wine)\n"),
             qPrintable(outcome.out));

    QSettings store(settingsFile, QSettings::IniFormat);
    QCOMPARE(store.value("crysisPath").toString(), QStringLiteral("/kept"));
    QVERIFY(!store.contains("crysisLaunchKind"));
    QCOMPARE(store.value("crysisWarheadPath").toString(), warhead);
    QCOMPARE(store.value("crysisWarheadLaunchKind").toString(), QStringLiteral("wine"));
    QCOMPARE(store.value("crysisWarheadLaunchCommand").toString(), QStringLiteral("wine"));
    QCOMPARE(store.value("crysisWarheadLaunchEnvironment").toStringList(),
             QStringList{"WINEPREFIX=" + home + "/.wine"});
}

void TestBatchFind::badCombinations_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("save alone") << QStringList{"--save", "q.json"}
                                << "--save goes with --find-games";
    QTest::newRow("a queue file too")
        << QStringList{"--find-games", "q.json"} << "--find-games takes no queue file";
}

void TestBatchFind::badCombinations()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const Outcome outcome = runBatch(canonicalTemp(dir), arguments);
    QCOMPARE(outcome.exitCode, 2);
    QVERIFY2(outcome.err.startsWith("quillmark-batch: " + error + "\n"), qPrintable(outcome.err));
}

QUILLMARK_TEST_MAIN(TestBatchFind)
#include "test_batchfind.moc"
