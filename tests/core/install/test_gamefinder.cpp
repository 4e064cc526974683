// The finder on small fake homes: each launcher's layouts, the choices of Proton, and broken
// or missing files, which become rejected candidates with their reasons.
#include "fakehomes.h"
#include "game/gameinterface.h"
#include "install/findreport.h"
#include "install/installations.h"
#include "install/protonbuilds.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace fakehomes;

class TestGameFinder : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void protonEnvironment();
    void nothingFoundNamesEveryPlace();
    void environmentChoosesPrefixAndConfig();
    void valveNames_data();
    void valveNames();
};

namespace {

// Builds the named layout in home.
void build(const QString &layout, const QString &home)
{
    const QString root = home + "/.local/share/Steam";
    if (layout == "native two libraries") {
        nativeSteam(home);
    } else if (layout == "old library format") {
        const QString deb = home + "/.steam/debian-installation";
        write(deb + "/config/libraryfolders.vdf",
              "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
              "\t\"ContentStatsID\"\t\t\"-42\"\n\t\"1\"\t\t\"" +
                  (home + "/lib2").toUtf8() + "\"\n}\n");
        steamGame(home + "/lib2", "17330", "Crysis Warhead", 1);
        valveProton(deb, "Proton - Experimental", "1719241478 experimental-9.0-20240624");
        write(deb + "/config/config.vdf", steamConfig({"0", "proton_experimental"}));
    } else if (layout == "flatpak") {
        steamGame(home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam", "17300", "Crysis",
                  0);
    } else if (layout == "snap with compatibilitytools.d") {
        const QString snap = home + "/snap/steam/common/.local/share/Steam";
        steamGame(snap, "17330", "Crysis_Warhead", 1);
        customProton(snap, "GE-Proton9-20");
        valveProton(snap, "Proton 9.0", "1718032341 proton-9.0-2");
        write(snap + "/config/config.vdf",
              steamConfig({"0", "proton_9", "17330", "GE-Proton9-20"}));
    } else if (layout == "unmounted library") {
        write(root + "/steamapps/libraryfolders.vdf",
              libraryFolders({root, home + "/usb"}, {"1", "0"}));
        steamGame(home + "/usb", "17300", "Crysis", 0);
    } else if (layout == "not fully installed") {
        steamGame(root, "17300", "Crysis", 0, 1026);
    } else if (layout == "no Proton build matches") {
        steamGame(root, "17300", "Crysis", 0);
        valveProton(root, "Proton 9.0", "1718032341 proton-9.0-2");
        write(root + "/steamapps/common/Proton 8.0/version", "1 proton-8.0-5\n");
        write(root + "/config/config.vdf", steamConfig({"0", "proton_8"}));
    } else if (layout == "Lutris and a plain prefix") {
        lutrisAndWine(home);
    } else if (layout == "Lutris runner missing") {
        gameFolder(home + "/g/Crysis", 0);
        write(home + "/.local/share/lutris/games/crysis-1.yml",
              ("game:\n  exe: " + home + "/g/Crysis/Bin64/Crysis64.exe\n  prefix: " + home +
               "/g\nwine:\n  version: wine-ge-8\n")
                  .toUtf8());
    } else if (layout == "Heroic") {
        gameFolder(home + "/Games/Heroic/Crysis", 0);
        executable(home + "/proton/GE-Proton9-20/proton");
        write(
            home + "/.config/heroic/GamesConfig/Kiwi.json",
            ("{\n  \"Kiwi\": {\n    \"winePrefix\": \"" + home +
             "/Games/Heroic/Prefixes/default/Crysis\",\n    \"wineVersion\": {\n      \"bin\": \"" +
             home +
             "/proton/GE-Proton9-20/proton\",\n      \"name\": \"Proton - GE-Proton9-20\",\n"
             "      \"type\": \"proton\"\n    },\n    \"targetExe\": \"" +
             home + "/Games/Heroic/Crysis/Bin32/Crysis.exe\"\n  },\n  \"version\": \"v0\"\n}\n")
                .toUtf8());
        gameFolder(home + "/.var/app/com.heroicgameslauncher.hgl/w/Crysis WARHEAD", 1);
        executable(home + "/wine/bin/wine");
        write(home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/Bear.json",
              ("{\"Bear\": {\"winePrefix\": \"" + home + "/pfx\", \"wineVersion\": {\"bin\": \"" +
               home + "/wine/bin/wine\", \"type\": \"wine\"}, \"targetExe\": \"" + home +
               "/.var/app/com.heroicgameslauncher.hgl/w/Crysis WARHEAD/Bin64/Crysis64.exe\"}}")
                  .toUtf8());
    } else if (layout == "Windows Steam in a prefix") {
        steamGame(home + "/.wine/drive_c/Program Files (x86)/Steam", "17330", "Crysis Warhead", 1);
        QDir().mkpath(home + "/.wine/drive_c/Program Files/Electronic Arts/Crytek/Crysis");
    } else if (layout == "garbled files") {
        write(root + "/steamapps/libraryfolders.vdf",
              "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"");
        write(root + "/steamapps/appmanifest_17300.acf",
              "\"AppState\"\n{\n\"appid\" \"17300\"\n}\n}\n");
        write(root + "/steamapps/appmanifest_17330.acf", "\"AppState\" { \"StateFlags\" \"4\" }");
        write(home + "/.config/lutris/games/broken-1.yml", "game:\n  exe: [unclosed\n");
        write(home + "/.config/heroic/GamesConfig/Broken.json",
              "{\n  \"Broken\": {\n    \"winePrefix\": \n");
        write(home + "/.local/share/Steam/config/config.vdf", "\"InstallConfigStore\" {");
        valveProton(root, "Proton 7.0", "1 proton-7.0-6");
        QFile::remove(root + "/steamapps/common/Proton 7.0/proton");
    } else if (layout == "pipes and devices") {
        // Files that would block the finder (pipes) or never end (/dev/zero).
        QDir().mkpath(root + "/steamapps");
        QDir().mkpath(root + "/config");
        QDir().mkpath(home + "/.config/lutris/games");
        QDir().mkpath(home + "/.config/heroic/GamesConfig");
        ::mkfifo(QString(root + "/steamapps/libraryfolders.vdf").toLocal8Bit().constData(), 0600);
        QFile::link("/dev/zero", root + "/config/config.vdf");
        steamGame(root, "17300", "Crysis", 0);
        ::mkfifo(QString(home + "/.config/lutris/games/crysis-1.yml").toLocal8Bit().constData(),
                 0600);
        QFile::link("/dev/zero", home + "/.config/heroic/GamesConfig/Crysis.json");
    } else if (layout == "library path missing") {
        write(root + "/steamapps/libraryfolders.vdf", libraryFolders({root, home + "/gone"}));
        steamGame(root, "17330", "Crysis Warhead", 1);
        QFile::remove(root + "/steamapps/common/Crysis Warhead/Game/VPatch1.pak");
    }
}

QString withHome(QString text, const QString &home)
{
    return text.replace(home, QStringLiteral("~"));
}

} // namespace

void TestGameFinder::layouts_data()
{
    QTest::addColumn<QString>("layout");
    // game | launcher | folder | how it starts (~ is the home)
    QTest::addColumn<QStringList>("found");
    // game | candidate | reason
    QTest::addColumn<QStringList>("rejected");

    const QString root = "~/.local/share/Steam";
    QTest::newRow("native two libraries")
        << "native two libraries"
        << QStringList{"Crysis|Steam|~/mnt/SteamLibrary/steamapps/common/Crysis|\"" + root +
                       "/steamapps/common/Proton 9.0/proton\" run, prefix " + root +
                       "/steamapps/compatdata/17300"}
        << QStringList{};
    QTest::newRow("old library format")
        << "old library format"
        << QStringList{"Crysis Warhead|Steam|~/lib2/steamapps/common/Crysis Warhead|\"~/.steam/"
                       "debian-installation/steamapps/common/Proton - Experimental/proton\" run, "
                       "prefix ~/lib2/steamapps/compatdata/17330"}
        << QStringList{};
    QTest::newRow("flatpak")
        << "flatpak"
        << QStringList{"Crysis|Steam|~/.var/app/com.valvesoftware.Steam/.local/share/Steam/"
                       "steamapps/common/Crysis|flatpak run com.valvesoftware.Steam -applaunch "
                       "17300"}
        << QStringList{"Crysis|~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                       "common/Crysis|no Proton build: ~/.var/app/com.valvesoftware.Steam/.local/"
                       "share/Steam/config/config.vdf does not exist"};
    const QString snap = "~/snap/steam/common/.local/share/Steam";
    QTest::newRow("snap, Proton from compatibilitytools.d")
        << "snap with compatibilitytools.d"
        << QStringList{"Crysis Warhead|Steam|" + snap + "/steamapps/common/Crysis_Warhead|" + snap +
                       "/compatibilitytools.d/GE-Proton9-20/proton run, prefix " + snap +
                       "/steamapps/compatdata/17330"}
        << QStringList{};
    QTest::newRow("unmounted library")
        << "unmounted library" << QStringList{} << QStringList{"?|~/usb|library not mounted"};
    QTest::newRow("not fully installed")
        << "not fully installed" << QStringList{}
        << QStringList{"Crysis|" + root +
                       "/steamapps/appmanifest_17300.acf|not fully installed (StateFlags 1026)"};
    QTest::newRow("no Proton build matches")
        << "no Proton build matches"
        << QStringList{"Crysis|Steam|" + root + "/steamapps/common/Crysis|steam -applaunch 17300"}
        << QStringList{"?|" + root +
                           "/steamapps/common/Proton 8.0|Proton folder without a proton script",
                       "Crysis|" + root +
                           "/steamapps/common/Crysis|no Proton build matches "
                           "\"proton_8\" (chosen in " +
                           root + "/config/config.vdf)"};
    QTest::newRow("Lutris and a plain prefix")
        << "Lutris and a plain prefix"
        << QStringList{"Crysis|Lutris|~/Games/crysis/drive_c/Program Files (x86)/Electronic "
                       "Arts/Crytek/Crysis|~/.local/share/lutris/runners/wine/lutris-7.2-2-x86_64/"
                       "bin/wine, WINEPREFIX ~/Games/crysis",
                       "Crysis Warhead|Wine|~/.wine/drive_c/Program Files (x86)/Electronic "
                       "Arts/Crytek/Crysis WARHEAD|wine, WINEPREFIX ~/.wine"}
        << QStringList{};
    QTest::newRow("Lutris runner missing")
        << "Lutris runner missing" << QStringList{}
        << QStringList{"Crysis|~/g/Crysis|Lutris's Wine runner wine-ge-8 not found: "
                       "~/.local/share/lutris/runners/wine/wine-ge-8/bin/wine"};
    QTest::newRow("Heroic, Proton and Wine")
        << "Heroic"
        << QStringList{"Crysis|Heroic|~/Games/Heroic/Crysis|~/proton/GE-Proton9-20/proton run, "
                       "prefix ~/Games/Heroic/Prefixes/default/Crysis",
                       "Crysis Warhead|Heroic|~/.var/app/com.heroicgameslauncher.hgl/w/Crysis "
                       "WARHEAD|~/wine/bin/wine, WINEPREFIX ~/pfx"}
        << QStringList{};
    QTest::newRow("Windows Steam in a prefix")
        << "Windows Steam in a prefix"
        << QStringList{"Crysis Warhead|Wine|~/.wine/drive_c/Program Files (x86)/Steam/steamapps/"
                       "common/Crysis Warhead|wine, WINEPREFIX ~/.wine"}
        << QStringList{"?|~/.wine/drive_c/Program Files/Electronic Arts/Crytek/Crysis|no marker "
                       "file (Game/ZPatch1.pak or Game/VPatch1.pak)"};
    QTest::newRow("garbled files")
        << "garbled files" << QStringList{}
        << QStringList{
               "?|" + root + "/steamapps/libraryfolders.vdf|" + root +
                   "/steamapps/libraryfolders.vdf:5: key \"path\" has no value",
               "?|" + root + "/steamapps/common/Proton 7.0|Proton folder without a proton script",
               "Crysis|" + root + "/steamapps/appmanifest_17300.acf|" + root +
                   "/steamapps/appmanifest_17300.acf:5: unexpected }",
               "Crysis Warhead|" + root +
                   "/steamapps/appmanifest_17330.acf|no usable "
                   "AppState installdir",
               "?|~/.config/lutris/games/broken-1.yml|~/.config/lutris/games/broken-1.yml:3: "
               "end of sequence flow not found",
               "?|~/.config/heroic/GamesConfig/Broken.json|~/.config/heroic/GamesConfig/"
               "Broken.json:4: unterminated object"};
    // Refused with what they are, never read: the finder neither blocks nor runs out of memory.
    QTest::newRow("pipes and devices")
        << "pipes and devices"
        << QStringList{"Crysis|Steam|~/.local/share/Steam/steamapps/common/Crysis|steam -applaunch "
                       "17300"}
        << QStringList{"?|~/.local/share/Steam/steamapps/libraryfolders.vdf|~/.local/share/Steam/"
                       "steamapps/libraryfolders.vdf is not a regular file (a pipe, a socket or a "
                       "device)",
                       "Crysis|~/.local/share/Steam/steamapps/common/Crysis|no Proton build: "
                       "~/.local/share/Steam/config/config.vdf is not a regular file (a pipe, a "
                       "socket or a device)",
                       "?|~/.config/heroic/GamesConfig/Crysis.json|~/.config/heroic/GamesConfig/"
                       "Crysis.json is not a regular file (a pipe, a socket or a device)"};
    QTest::newRow("library path missing, folder without marker")
        << "library path missing" << QStringList{}
        << QStringList{"?|~/gone|library folder does not exist",
                       "Crysis Warhead|" + root +
                           "/steamapps/common/Crysis Warhead|no marker file "
                           "Game/VPatch1.pak"};
}

void TestGameFinder::layouts()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, found);
    QFETCH(QStringList, rejected);
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    build(layout, home);

    const FindResult result = findGames({home, QProcessEnvironment(), {}});
    QStringList foundRows;
    for (const Installation &installation : result.found) {
        foundRows << withHome(QStringList{gameiface::displayName(installation.game),
                                          launcherName(installation.launcher), installation.folder,
                                          launchSummary(installation.profile)}
                                  .join('|'),
                              home);
    }
    QStringList rejectedRows;
    for (const RejectedCandidate &candidate : result.rejected) {
        rejectedRows << withHome(
            QStringList{candidate.game < 0 ? "?" : gameiface::displayName(candidate.game),
                        candidate.candidate, candidate.reason}
                .join('|'),
            home);
    }
    QCOMPARE(foundRows, found);
    QCOMPARE(rejectedRows, rejected);
}

// A Steam installation with a Proton build starts through Proton with the two variables
// Proton needs and the app id; through Steam stays the other way.
void TestGameFinder::protonEnvironment()
{
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    nativeSteam(home);
    const FindResult result = findGames({home, QProcessEnvironment(), {}});
    QCOMPARE(result.found.size(), 1);
    const Installation &found = result.found.first();
    const QString root = home + "/.local/share/Steam";
    QCOMPARE(found.appId, QStringLiteral("17300"));
    QCOMPARE(found.profile.kind, LaunchKind::Proton);
    QCOMPARE(found.profile.environment,
             QStringList({"STEAM_COMPAT_DATA_PATH=" + root + "/steamapps/compatdata/17300",
                          "STEAM_COMPAT_CLIENT_INSTALL_PATH=" + root, "SteamAppId=17300",
                          "SteamGameId=17300"}));
    QCOMPARE(found.profile.seenWithinSeconds, 0);
    QCOMPARE(found.otherProfiles.size(), 1);
    QCOMPARE(found.otherProfiles.first().kind, LaunchKind::Steam);
    QCOMPARE(found.otherProfiles.first().command, QStringLiteral("steam -applaunch 17300"));
    QCOMPARE(found.otherProfiles.first().seenWithinSeconds, SteamSeenWithinSeconds);
    QCOMPARE(found.source, home + "/mnt/SteamLibrary/steamapps/appmanifest_17300.acf");
}

void TestGameFinder::nothingFoundNamesEveryPlace()
{
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    const FindResult result = findGames({home, QProcessEnvironment(), {}});
    QVERIFY(result.found.isEmpty());
    QVERIFY(result.rejected.isEmpty());
    const QString table = findreport::table(result);
    QVERIFY(table.startsWith("No installation of Crysis or Crysis Warhead found.\n"));
    for (const char *place :
         {"/.steam/root", "/.steam/steam", "/.local/share/Steam", "/.steam/debian-installation",
          "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
          "/.var/app/com.valvesoftware.Steam/data/Steam", "/snap/steam/common/.local/share/Steam",
          "/.config/lutris/games", "/.local/share/lutris/games", "/.config/heroic/GamesConfig",
          "/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig", "/.wine"}) {
        QVERIFY2(table.contains("\n  " + home + place + "\n"), place);
    }
    const QJsonObject json = findreport::json(result);
    QCOMPARE(json.value("looked").toArray().size(), result.looked.size());
}

// WINEPREFIX replaces ~/.wine, XDG_CONFIG_HOME the ~/.config of Lutris and Heroic.
void TestGameFinder::environmentChoosesPrefixAndConfig()
{
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    gameFolder(home + "/.wine/drive_c/Program Files/Electronic Arts/Crytek/Crysis", 0);
    gameFolder(home + "/other/drive_c/Program Files/Electronic Arts/Crytek/Crysis", 0);
    gameFolder(home + "/h/Crysis", 0);
    executable(home + "/wine");
    write(home + "/cfg/heroic/GamesConfig/a.json",
          ("{\"a\": {\"winePrefix\": \"/p\", \"wineVersion\": {\"bin\": \"" + home +
           "/wine\"}, \"targetExe\": \"" + home + "/h/Crysis/Bin32/Crysis.exe\"}}")
              .toUtf8());
    QProcessEnvironment environment;
    environment.insert("WINEPREFIX", home + "/other");
    environment.insert("XDG_CONFIG_HOME", home + "/cfg");
    const FindResult result = findGames({home, environment, {}});
    QCOMPARE(result.found.size(), 2);
    QCOMPARE(result.found.at(0).launcher, Launcher::Heroic);
    QCOMPARE(result.found.at(0).profile.environment, QStringList{"WINEPREFIX=/p"});
    QCOMPARE(result.found.at(1).folder,
             home + "/other/drive_c/Program Files/Electronic Arts/Crytek/Crysis");
}

void TestGameFinder::valveNames_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("9.0") << "1718032341 proton-9.0-2" << QStringList{"proton_9", "proton_90"};
    QTest::newRow("5.13") << "1611781340 proton-5.13-6" << QStringList{"proton_513"};
    QTest::newRow("6.3") << "1645568400 proton-6.3-8" << QStringList{"proton_63"};
    QTest::newRow("experimental") << "1719241478 experimental-9.0-20240624"
                                  << QStringList{"proton_experimental"};
    QTest::newRow("hotfix") << "1700000000 proton-8.0-100-hotfix" << QStringList{"proton_hotfix"};
    QTest::newRow("unknown") << "garbage" << QStringList{};
}

void TestGameFinder::valveNames()
{
    QFETCH(QString, version);
    QFETCH(QStringList, names);
    QCOMPARE(valveToolNames(version), names);
}

QUILLMARK_TEST_MAIN(TestGameFinder)
#include "test_gamefinder.moc"
