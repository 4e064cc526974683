// The Windows finder on a fake machine: a folder standing for its drive and a registry held
// as values, filled as Steam, GOG, the EA app, Origin and the retail installers fill them.
// Each set-up gives exactly its installations, with the launcher and way of starting, and the
// candidates turned down with their reasons; a folder found twice is found once.
#include "fakehomes.h"
#include "game/gameinterface.h"
#include "install/findcommon.h"
#include "install/installations.h"
#include "os/registry.h"
#include "testenvironment.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace fakehomes;

namespace {

const QString Hklm32 = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\");
const QString Hklm = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\");
const QString SteamUser = QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam");

// A manifest of Origin and the EA app: a query string, the folder URL-encoded as they write it.
QByteArray originManifest(const QString &id, const QString &folder)
{
    return "?currentstate=kReadyToStart&dipinstallpath=&id=" + id.toUtf8() +
           "&dipinstallpath=" + QUrl::toPercentEncoding(folder + QLatin1Char('\\')) +
           "&previousstate=kInstalling";
}

// Lays the set-up out below root (the drive) and in the registry.
void build(const QString &setup, const QString &root, RegistryValues &registry)
{
    const QString programs = root + QStringLiteral("/Program Files (x86)");
    if (setup == QLatin1String("steam")) {
        // The client's own value; a second library on another drive.
        const QString steam = programs + QStringLiteral("/Steam");
        registry.set(SteamUser, QStringLiteral("SteamPath"), steam);
        write(steam + "/steamapps/libraryfolders.vdf",
              libraryFolders({steam, root + QStringLiteral("/SteamLibrary")}));
        steamGame(steam, "17300", "Crysis", 0);
        steamGame(root + QStringLiteral("/SteamLibrary"), "17330", "Crysis Warhead", 1, 6);
    } else if (setup == QLatin1String("steam installer only")) {
        // No client has run for this user yet: only the installer's value; a manifest of a
        // game not fully installed.
        const QString steam = root + QStringLiteral("/Steam");
        registry.set(Hklm32 + "Valve\\Steam", QStringLiteral("InstallPath"), steam);
        write(steam + "/steamapps/appmanifest_17300.acf", manifest("17300", "Crysis", 1026));
    } else if (setup == QLatin1String("gog")) {
        // Galaxy's keys for the game and for another; one that names only its executable.
        registry.set(Hklm32 + "GOG.com\\Games\\1207658696", QStringLiteral("gameName"),
                     QStringLiteral("Crysis"));
        registry.set(Hklm32 + "GOG.com\\Games\\1207658696", QStringLiteral("path"),
                     root + QStringLiteral("/GOG Games/Crysis"));
        gameFolder(root + QStringLiteral("/GOG Games/Crysis"), 0);
        registry.set(Hklm32 + "GOG.com\\Games\\1207658930", QStringLiteral("gameName"),
                     QStringLiteral("Another Game"));
        registry.set(Hklm32 + "GOG.com\\Games\\1207658930", QStringLiteral("path"),
                     root + QStringLiteral("/GOG Games/Another Game"));
        registry.set(Hklm + "GOG.com\\Games\\1207658697", QStringLiteral("exe"),
                     root + QStringLiteral("/Games/Warhead/Bin64/Crysis64.exe"));
        gameFolder(root + QStringLiteral("/Games/Warhead"), 1);
    } else if (setup == QLatin1String("ea")) {
        // The EA app's manifests: the game's, a DLC's without a folder, another game's.
        const QString content = root + QStringLiteral("/ProgramData/Origin/LocalContent");
        write(content + "/Crysis/OFB-EAST50553.mfst",
              originManifest("OFB-EAST:50553", root + QStringLiteral("/EA Games/Crysis")));
        gameFolder(root + QStringLiteral("/EA Games/Crysis"), 0);
        write(content + "/Crysis/DR225062400.mfst", "?id=DR:225062400&currentstate=kReadyToStart");
        write(content + "/Battlefield 3/OFB-EAST109549060.mfst",
              originManifest("OFB-EAST:109549060", root + QStringLiteral("/EA Games/Battlefield 3")));
        // An installed copy whose folder was deleted by hand.
        write(content + "/Crysis Warhead/OFB-EAST50554.mfst",
              originManifest("OFB-EAST:50554", root + QStringLiteral("/EA Games/Crysis Warhead")));
    } else if (setup == QLatin1String("retail")) {
        // The DVDs' keys; the game also in the folder its installer proposes, found once.
        const QString crytek = programs + QStringLiteral("/Electronic Arts/Crytek");
        registry.set(Hklm32 + "Crytek\\Crysis", QStringLiteral("InstallDir"),
                     crytek + QStringLiteral("/Crysis"));
        gameFolder(crytek + QStringLiteral("/Crysis"), 0);
        registry.set(Hklm32 + "Crytek\\Crysis Warhead", QStringLiteral("Install Dir"),
                     root + QStringLiteral("/Games/Crysis Warhead"));
        gameFolder(root + QStringLiteral("/Games/Crysis Warhead"), 1);
        // A key whose folder holds another game.
        registry.set(Hklm + "Crytek\\Crysis 3", QStringLiteral("Install Dir"),
                     programs + QStringLiteral("/Origin Games/Crysis 3"));
        write(programs + "/Origin Games/Crysis 3/Bin32/Crysis3.exe", "MZ");
    } else if (setup == QLatin1String("folders")) {
        // No key at all: the folders users keep the games in.
        gameFolder(programs + QStringLiteral("/Electronic Arts/Crytek/Crysis Warhead"), 1);
        write(programs + "/Electronic Arts/Crytek/Crysis Wars/Bin32/CrysisWars.exe", "MZ");
        gameFolder(root + QStringLiteral("/GOG Games/Crysis"), 0);
        gameFolder(root + QStringLiteral("/GOG Games/Other"), 0); // not named for the game
    }
}

QStringList rowsOf(const FindResult &result, const QString &root)
{
    QStringList rows;
    for (const Installation &found : result.found) {
        QStringList ways{launchLabel(found.profile) + QLatin1Char(' ') +
                         found.profile.environment.join(QLatin1Char(' '))};
        for (const LaunchProfile &other : found.otherProfiles)
            ways << launchLabel(other);
        rows << QStringList{gameiface::displayName(found.game), launcherName(found.launcher),
                            found.folder, ways.join(QStringLiteral(" or ")).trimmed()}
                    .join(QLatin1Char('|'))
                    .replace(root, QStringLiteral("C:"));
    }
    for (const RejectedCandidate &rejected : result.rejected)
        rows << QStringLiteral("rejected|%1|%2")
                    .arg(rejected.candidate, rejected.reason)
                    .replace(root, QStringLiteral("C:"));
    return rows;
}

} // namespace

class TestWindowsFinder : public QObject
{
    Q_OBJECT
private slots:
    void setups_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Steam: SteamPath, a second library, an update waiting")
            << "steam"
            << QStringList{
                   "Crysis|Steam|C:/Program Files (x86)/Steam/steamapps/common/Crysis|Directly "
                   "SteamAppId=17300 SteamGameId=17300 or Steam",
                   "Crysis Warhead|Steam|C:/SteamLibrary/steamapps/common/Crysis Warhead|Directly "
                   "SteamAppId=17330 SteamGameId=17330 or Steam (updates the game first: an "
                   "update is waiting)"};
        QTest::newRow("Steam: the installer's InstallPath, a game still downloading")
            << "steam installer only"
            << QStringList{"rejected|C:/Steam/steamapps/appmanifest_17300.acf|not fully "
                           "installed (StateFlags 1026)"};
        QTest::newRow("GOG: by name or executable, other games passed over")
            << "gog"
            << QStringList{"Crysis|GOG|C:/GOG Games/Crysis|Directly",
                           "Crysis Warhead|GOG|C:/Games/Warhead|Directly"};
        QTest::newRow("EA app: the manifests' folders, a DLC and another game passed over")
            << "ea"
            << QStringList{"Crysis|EA app|C:/EA Games/Crysis|Directly",
                           "rejected|C:/EA Games/Crysis Warhead|folder does not exist"};
        QTest::newRow("retail: the DVDs' keys, a folder found once, another game turned down")
            << "retail"
            << QStringList{
                   "Crysis|Retail|C:/Program Files (x86)/Electronic Arts/Crytek/Crysis|Directly",
                   "Crysis Warhead|Retail|C:/Games/Crysis Warhead|Directly",
                   "rejected|C:/Program Files (x86)/Origin Games/Crysis 3|the folder holds no "
                   "installed game (looked for Game/ZPatch1.pak or Game/VPatch1.pak)"};
        QTest::newRow("folders: the installers' folders without a key")
            << "folders"
            << QStringList{"Crysis Warhead|Retail|C:/Program Files (x86)/Electronic "
                           "Arts/Crytek/Crysis Warhead|Directly",
                           "Crysis|GOG|C:/GOG Games/Crysis|Directly",
                           "rejected|C:/Program Files (x86)/Electronic Arts/Crytek/Crysis "
                           "Wars|the folder holds no installed game (looked for "
                           "Game/ZPatch1.pak or Game/VPatch1.pak)"};
    }

    void setups()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        RegistryValues registry;
        build(setup, root, registry);
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("ProgramFiles(x86)"), root + "/Program Files (x86)");
        environment.insert(QStringLiteral("ProgramFiles"), root + "/Program Files");
        environment.insert(QStringLiteral("ProgramData"), root + "/ProgramData");
        environment.insert(QStringLiteral("SystemDrive"), root);
        FindPlaces places{root + "/Users/me", environment};
        places.registry = &registry;
        FindResult result;
        findWindowsGames(places, result);
        QCOMPARE(rowsOf(result, root), rows);
    }

    // Steam through its own steam.exe, by the app id, given the time a cold Steam needs.
    void steamStartsTheGameByItsAppId()
    {
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        RegistryValues registry;
        build(QStringLiteral("steam"), root, registry);
        FindPlaces places{root + "/Users/me", QProcessEnvironment()};
        places.registry = &registry;
        FindResult result;
        findWindowsGames(places, result);
        QVERIFY(!result.found.isEmpty());
        const LaunchProfile steam = result.found.first().otherProfiles.value(0);
        QCOMPARE(steam.kind, LaunchKind::Steam);
        QCOMPARE(steam.command,
                 QStringLiteral("\"%1\" -applaunch 17300")
                     .arg(QDir::toNativeSeparators(root + "/Program Files (x86)/Steam/steam.exe")));
        QCOMPARE(steam.seenWithinSeconds, SteamSeenWithinSeconds);
    }

    // With nothing installed, every key and folder looked at is named, and nothing else.
    void nothingFoundNamesEveryPlace()
    {
        RegistryValues empty;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("ProgramFiles(x86)"), QStringLiteral("/none/x86"));
        environment.insert(QStringLiteral("ProgramData"), QStringLiteral("/none/data"));
        environment.insert(QStringLiteral("SystemDrive"), QStringLiteral("/none"));
        FindPlaces places{QStringLiteral("/none/home"), environment};
        places.registry = &empty;
        FindResult result;
        findWindowsGames(places, result);
        QVERIFY(result.found.isEmpty());
        QVERIFY(result.rejected.isEmpty());
        QCOMPARE(result.looked,
                 (QStringList{Hklm32 + "Valve\\Steam\\InstallPath", Hklm + "Valve\\Steam\\InstallPath",
                              SteamUser + "\\SteamPath", Hklm32 + "GOG.com\\Games",
                              Hklm + "GOG.com\\Games", "/none/data/Origin/LocalContent",
                              Hklm32 + "Crytek", Hklm + "Crytek",
                              "/none/x86/Electronic Arts/Crytek", "/none/x86/Origin Games",
                              "/none/x86/EA Games", "/none/GOG Games",
                              "/none/x86/GOG Galaxy/Games"}));
    }

#ifdef Q_OS_WIN
    // The machine's own registry, as Steam's client writes its SteamPath (in lower case, with
    // forward slashes): its library's game is found through it. The value is put back after.
    void machineRegistryLeadsToSteam()
    {
        QTemporaryDir dir;
        const QString steam = QFileInfo(dir.path()).canonicalFilePath() + "/Steam";
        steamGame(steam, "17300", "Crysis", 0);
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, "Valve", "Steam");
        const QVariant before = user.value("SteamPath");
        user.setValue("SteamPath", steam.toLower());
        user.sync();
        FindResult result;
        findWindowsGames(FindPlaces{dir.path(), QProcessEnvironment()}, result);
        if (before.isValid())
            user.setValue("SteamPath", before);
        else
            user.remove("SteamPath");
        QStringList folders;
        for (const Installation &found : result.found)
            folders << found.folder.toLower();
        QVERIFY2(folders.contains(QString(steam + "/steamapps/common/Crysis").toLower()),
                 qPrintable(folders.join(", ")));
    }
#endif

    // The registry's names are Windows': a key or value in another letter case is the same.
    void registryIgnoresLetterCase()
    {
        RegistryValues registry;
        registry.set(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\GOG.com\\Games\\1"),
                     QStringLiteral("path"), QStringLiteral("D:\\Games"));
        QCOMPARE(registry.value(QStringLiteral("hkey_local_machine\\software\\gog.com\\GAMES\\1"),
                                QStringLiteral("PATH")),
                 QStringLiteral("D:\\Games"));
        QCOMPARE(registry.subkeys(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\GOG.COM\\games")),
                 QStringList{"1"});
        QCOMPARE(registry.subkeys(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE")),
                 QStringList{"GOG.com"});
        QVERIFY(registry.value(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE"), "path").isEmpty());
#ifndef Q_OS_WIN
        // Linux has no registry: its machine's is empty.
        QVERIFY(machineRegistry().subkeys(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE")).isEmpty());
#endif
    }
};

QUILLMARK_TEST_MAIN(TestWindowsFinder)
#include "test_windowsfinder.moc"
