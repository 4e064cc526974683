// The finder on small fake homes: each launcher's layouts, the choices of Proton, and broken
// or missing files, which become rejected candidates with their reasons.
#include "fakehomes.h"
#include "game/gameinterface.h"
#include "install/findreport.h"
#include "install/installations.h"
#include "install/protonbuilds.h"
#include "install/variantnames.h"
#include "os/launchcommand.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace fakehomes;

class TestGameFinder : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data();
    void layouts();
    void launcherSetups_data();
    void launcherSetups();
    void protonEnvironment();
    void everyBuildIsOfferedByName();
    void buildsOfOneNameToldApart_data();
    void buildsOfOneNameToldApart();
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
        // A kernel file passes for a regular one: /proc/kmsg would block, and hand out the
        // system log.
        QFile::link("/proc/self/status", home + "/.config/heroic/GamesConfig/Warhead.json");
    } else if (layout == "library path missing") {
        // Steam lists the library in both of its files: it is named once.
        write(root + "/steamapps/libraryfolders.vdf", libraryFolders({root, home + "/gone"}));
        write(root + "/config/libraryfolders.vdf", libraryFolders({root, home + "/gone"}));
        steamGame(root, "17330", "Crysis Warhead", 1);
        QFile::remove(root + "/steamapps/common/Crysis Warhead/Game/VPatch1.pak");
    }
}

// A Lutris game file as Lutris writes it (its YAML keys), with its Wine version if any.
QByteArray lutrisGame(const QString &prefix, const QString &exe, const QString &wineVersion)
{
    QByteArray text = ("game:\n  exe: " + exe + "\n  prefix: " + prefix +
                       "\ngame_slug: crysis\nname: Crysis\nrequires: null\nrunner: wine\n"
                       "slug: crysis-1700000000\nsystem: {}\nversion: Installer\n")
                          .toUtf8();
    if (!wineVersion.isEmpty())
        text += "wine:\n  version: " + wineVersion.toUtf8() + "\n";
    return text;
}

// A Proton build as GE-Proton ships it: the script and its own Wine.
void protonBuild(const QString &folder)
{
    executable(folder + "/proton", "#!/usr/bin/env python3\n");
    executable(folder + "/files/bin/wine");
    write(folder + "/version", "1716412345 GE-Proton9-20\n");
}

// A bottle.yml as Bottles writes it, with one external program.
QByteArray bottleFile(const QString &name, const QString &runner, const QString &programPath,
                      bool customPath = false, const QString &path = QString())
{
    return ("Arch: win64\nCustom_Path: " + QString(customPath ? "true" : "false") +
            "\nDLLs: []\nEnvironment: Gaming\nExternal_Programs:\n"
            "  3f1c2b8e-0d4a-4f0e-9a51-6c1f0e2d7b11:\n    arguments: ''\n"
            "    executable: Crysis.exe\n    folder: ''\n"
            "    id: 3f1c2b8e-0d4a-4f0e-9a51-6c1f0e2d7b11\n    name: Crysis\n    path: " +
            programPath + "\nName: " + name + "\nPath: " + (path.isEmpty() ? name : path) +
            "\nRunner: " + runner + "\nVersioning: false\n")
        .toUtf8();
}

// What the finder finds in home with umu-run on the PATH (home/bin) and nowhere else.
FindResult findWithUmu(const QString &home)
{
    executable(home + "/bin/umu-run");
    QProcessEnvironment environment;
    environment.insert("PATH", home + "/bin");
    FindPlaces places{home, environment, {}};
    places.umuFolders.clear();
    return findGames(places);
}

// Builds a set-up of one launcher as players have it.
void buildSetup(const QString &setup, const QString &home)
{
    const QString root = home + "/.local/share/Steam";
    if (setup == "Steam, no Proton chosen") {
        steamGame(root, "17300", "Crysis", 0);
        steamGame(root, "17330", "Crysis Warhead", 1);
        valveProton(root, "Proton 8.0", "1694123456 proton-8.0-5");
        valveProton(root, "Proton 9.0 (Beta)", "1718032341 proton-9.0-2");
        valveProton(root, "Proton - Experimental", "1719241478 experimental-9.0-20240624");
        // A fresh Steam has no default entry; a game set back to default has an empty name.
        write(root + "/config/config.vdf", steamConfig({"17330", ""}));
    } else if (setup == "Steam, only Experimental") {
        steamGame(root, "17300", "Crysis", 0);
        valveProton(root, "Proton - Experimental", "1719241478 experimental-9.0-20240624");
        write(root + "/config/config.vdf", steamConfig({}));
    } else if (setup == "SteamApps") {
        const QString apps = root + "/SteamApps";
        write(apps + "/appmanifest_17300.acf", manifest("17300", "Crysis"));
        gameFolder(apps + "/common/Crysis", 0);
        executable(apps + "/common/Proton 9.0/proton", "#!/usr/bin/env python3\n");
        write(apps + "/common/Proton 9.0/version", "1718032341 proton-9.0-2\n");
        QDir().mkpath(apps + "/compatdata/17300/pfx");
        write(root + "/config/config.vdf", steamConfig({"0", "proton_9"}));
    } else if (setup == "Flatpak and native Steam") {
        nativeSteam(home);
        // Flatpak's Steam names its own root by the sandbox path, which is native Steam's.
        const QString flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
        write(flatpak + "/steamapps/libraryfolders.vdf", libraryFolders({root}));
        valveProton(flatpak, "Proton 8.0", "1694123456 proton-8.0-5");
        write(flatpak + "/config/config.vdf", steamConfig({"0", "proton_8"}));
    } else if (setup == "Proton builds elsewhere") {
        steamGame(root, "17300", "Crysis", 0);
        steamGame(root, "17330", "Crysis Warhead", 1);
        // One compatibilitytool.vdf placed in compatibilitytools.d itself, naming two builds:
        // one by a path relative to that folder, one by an absolute path.
        protonBuild(root + "/compatibilitytools.d/GE-Proton9-20");
        protonBuild(home + "/opt/proton-tkg");
        write(root + "/compatibilitytools.d/compatibilitytool.vdf",
              "\"compatibilitytools\"\n{\n  \"compat_tools\"\n  {\n    \"GE-Proton9-20\"\n    {\n"
              "      \"install_path\" \"GE-Proton9-20\"\n      \"display_name\" \"GE-Proton9-20\"\n"
              "      \"from_oslist\"  \"windows\"\n      \"to_oslist\"    \"linux\"\n    }\n"
              "    \"proton_tkg\"\n    {\n      \"install_path\" \"" +
                  (home + "/opt/proton-tkg").toUtf8() +
                  "\"\n      \"display_name\" \"Proton-tkg\"\n      \"from_oslist\"  \"windows\"\n"
                  "      \"to_oslist\"    \"linux\"\n    }\n  }\n}\n");
        // A build in a folder STEAM_EXTRA_COMPAT_TOOLS_PATHS names, as Flatpak's Steam sets it.
        customProton(home + "/extra", "Kron4ek-9.0");
        QDir(home + "/extra").rename("compatibilitytools.d/Kron4ek-9.0", "Kron4ek-9.0");
        write(root + "/config/config.vdf",
              steamConfig({"17300", "proton_tkg", "17330", "Kron4ek-9.0"}));
    } else if (setup == "Lutris, Steam's Proton builds") {
        // Debian's steam package keeps its root in ~/.steam/debian-installation, with a second
        // library; Lutris's games name a build of its compatibilitytools.d and Valve's build in
        // that library, as Lutris's Proton list offers them.
        const QString deb = home + "/.steam/debian-installation";
        const QString second = home + "/SteamLibrary";
        write(deb + "/config/libraryfolders.vdf", libraryFolders({deb, second}));
        protonBuild(deb + "/compatibilitytools.d/GE-Proton9-20");
        protonBuild(second + "/steamapps/common/Proton 9.0 (Beta)");
        gameFolder(home + "/Games/crysis/drive_c/Crysis", 0);
        write(home + "/.local/share/lutris/games/crysis-1700000000.yml",
              lutrisGame(home + "/Games/crysis",
                         home + "/Games/crysis/drive_c/Crysis/Bin64/Crysis64.exe",
                         "GE-Proton9-20"));
        gameFolder(home + "/Games/warhead/drive_c/Warhead", 1);
        write(home + "/.local/share/lutris/games/crysis-warhead-1700000001.yml",
              lutrisGame(home + "/Games/warhead",
                         home + "/Games/warhead/drive_c/Warhead/Bin64/Crysis64.exe",
                         "Proton 9.0 (Beta)"));
    } else if (setup == "Bottles library path") {
        // Flatpak's Bottles with its library on a games drive (Preferences, "Bottles
        // directory"), a Proton-based runner, one program by a Unix path and one by C:.
        const QString data = home + "/.var/app/com.usebottles.bottles/data/bottles";
        const QString library = home + "/GamesDrive/Bottles";
        write(data + "/data.yml", ("custom_bottles_path: " + library + "\n").toUtf8());
        protonBuild(data + "/runners/ge-proton10-26");
        gameFolder(library + "/Crysis/drive_c/Games/Crysis", 0);
        write(library + "/Crysis/bottle.yml",
              bottleFile("Crysis", "ge-proton10-26",
                         library + "/Crysis/drive_c/Games/Crysis/Bin64/Crysis64.exe"));
        gameFolder(library + "/Warhead/drive_c/Games/Crysis Warhead", 1);
        write(library + "/Warhead/bottle.yml",
              bottleFile("Warhead", "ge-proton10-26",
                         "C:\\Games\\Crysis Warhead\\Bin32\\Crysis.exe"));
    } else if (setup == "Library of another letter case") {
        // Steam wrote the library as /mnt/GAMES; the drive now mounts as /mnt/games.
        nativeSteam(home);
        QDir(home).rename("mnt", "mnt-old");
        write(root + "/steamapps/libraryfolders.vdf",
              libraryFolders({root, home + "/media/GAMES/SteamLibrary"}));
        write(root + "/config/libraryfolders.vdf",
              libraryFolders({root, home + "/media/GAMES/SteamLibrary"}));
        steamGame(home + "/media/games/SteamLibrary", "17300", "Crysis", 0);
    } else if (setup == "Wine menu entries") {
        // DVDs installed each into a prefix of its own; the menu entries winemenubuilder wrote
        // are their one trace: the current form (the program, quoted) and an older one (the
        // Start menu shortcut, with its working folder).
        const QString dvd = home + "/Games/crysis-dvd";
        const QString crytek = "/drive_c/Program Files (x86)/Electronic Arts/Crytek";
        gameFolder(dvd + crytek + "/Crysis", 0);
        QDir().mkpath(dvd + "/dosdevices");
        QFile::link("../drive_c", dvd + "/dosdevices/c:");
        const QString menus = home + "/.local/share/applications/wine/Programs";
        write(menus + "/Electronic Arts/Crytek/Crysis/Play Crysis 64bit.desktop",
              ("[Desktop Entry]\nName=Play Crysis 64bit\nExec=env \"WINEPREFIX=" + dvd +
               "\" wine \"C:\\\\\\\\Program Files (x86)\\\\\\\\Electronic Arts\\\\\\\\Crytek"
               "\\\\\\\\Crysis\\\\\\\\Bin64\\\\\\\\Crysis64.exe\"\nType=Application\n"
               "StartupNotify=true\nPath=" +
               dvd +
               "/dosdevices/c:/Program Files (x86)/Electronic Arts/Crytek/Crysis/Bin64\n"
               "Icon=4A1B_Crysis64.0\nStartupWMClass=crysis64.exe\n")
                  .toUtf8());
        const QString old = home + "/Games/warhead-dvd";
        gameFolder(old + crytek + "/Crysis WARHEAD", 1);
        QDir().mkpath(old + "/dosdevices");
        QFile::link("../drive_c", old + "/dosdevices/c:");
        write(menus + "/Crysis WARHEAD/Play Crysis WARHEAD.desktop",
              ("[Desktop Entry]\nName=Play Crysis WARHEAD\nExec=env WINEPREFIX=\"" + old +
               "\" wine C:\\\\\\\\ProgramData\\\\\\\\Microsoft\\\\\\\\Windows\\\\\\\\Start\\ "
               "Menu\\\\\\\\Programs\\\\\\\\Crysis\\ WARHEAD\\\\\\\\Play\\ Crysis\\ WARHEAD.lnk\n"
               "Type=Application\nStartupNotify=true\nPath=" +
               old +
               "/dosdevices/c:/Program Files (x86)/Electronic Arts/Crytek/Crysis "
               "WARHEAD/Bin32\nIcon=7F2C_Crysis.0\n")
                  .toUtf8());
        // Another program's entry, in ~/.wine.
        write(menus + "/Notepad++/Notepad++.desktop",
              ("[Desktop Entry]\nName=Notepad++\nExec=env \"WINEPREFIX=" + home +
               "/.wine\" wine \"C:\\\\\\\\Program Files\\\\\\\\Notepad++\\\\\\\\notepad++.exe\"\n"
               "Type=Application\n")
                  .toUtf8());
    } else if (setup == "umu's own prefix") {
        // A GOG copy started with GAMEID=umu-17300 and no WINEPREFIX: umu-run made the prefix
        // ~/Games/umu/umu-17300.
        gameFolder(home + "/Games/umu/umu-17300/drive_c/GOG Games/Crysis", 0);
        executable(home + "/bin/umu-run");
    } else if (setup == "Lutris EA app" || setup == "Lutris EA app, Crysis's entry too") {
        // Lutris's EA app service: the EA app is a Lutris game in its own prefix, and the games
        // it installs live in that prefix's "EA Games".
        const QString prefix = home + "/Games/ea-app";
        gameFolder(prefix + "/drive_c/Program Files/EA Games/Crysis", 0);
        QDir().mkpath(prefix + "/drive_c/Program Files/EA Games/Battlefield 4");
        executable(home + "/.local/share/lutris/runners/wine/wine-ge-8-26-x86_64/bin/wine");
        write(home + "/.local/share/lutris/games/ea-app-1700000002.yml",
              "game:\n  exe: drive_c/Program Files/Electronic Arts/EA Desktop/EA Desktop/"
              "EALauncher.exe\n  prefix: " +
                  prefix.toUtf8() +
                  "\ngame_slug: ea-app\nname: EA App\nrequires: null\nrunner: wine\n"
                  "slug: ea-app-1700000002\nsystem: {}\nversion: Installer\n"
                  "wine:\n  version: wine-ge-8-26-x86_64\n");
        if (setup == "Lutris EA app, Crysis's entry too") {
            // The service's entry for a game it installed: the EA app's own game settings with
            // the app's launch of the game as arguments (services/ea_app.py), in the same prefix.
            write(home + "/.local/share/lutris/games/crysis-ea_app-1700000003.yml",
                  "game:\n  args: origin2://game/launch?offerIds=OFB-EAST:48217&autoDownload=1\n"
                  "  exe: drive_c/Program Files/Electronic Arts/EA Desktop/EA Desktop/"
                  "EALauncher.exe\n  prefix: " +
                      prefix.toUtf8() + "\nsystem: {}\nwine:\n  version: wine-ge-8-26-x86_64\n");
        }
    } else if (setup == "Steam shortcuts") {
        // A Steam Deck's GOG copies added as non-Steam games: one with GE-Proton chosen for it,
        // one on the default Proton; each prefix in compatdata under its app id.
        gameFolder(home + "/Games/gog/Crysis", 0);
        gameFolder(home + "/Games/gog/Crysis Warhead", 1);
        customProton(root, "GE-Proton9-20");
        valveProton(root, "Proton 9.0", "1718032341 proton-9.0-2");
        QDir().mkpath(root + "/steamapps/compatdata/3060399406/pfx");
        write(root + "/config/config.vdf",
              steamConfig({"3060399406", "GE-Proton9-20", "0", "proton_9"}));
        write(root + "/userdata/123456789/config/shortcuts.vdf",
              shortcutsVdf(
                  {{-1234567890, "Crysis", "\"" + home + "/Games/gog/Crysis/Bin64/Crysis64.exe\"",
                    "\"" + home + "/Games/gog/Crysis/Bin64/\""},
                   {-1000000000, "Crysis Warhead",
                    "\"" + home + "/Games/gog/Crysis Warhead/Bin32/Crysis.exe\"",
                    "\"" + home + "/Games/gog/Crysis Warhead/Bin32/\""},
                   {-2000000000, "Firefox", "\"/usr/bin/firefox\"", "\"/usr/bin/\""}}));
    } else if (setup == "Steam, update waiting, Proton not downloaded") {
        // Crysis has an update waiting (StateFlags 6); both games have a Proton chosen that
        // Steam has not downloaded yet.
        steamGame(root, "17300", "Crysis", 0, 6);
        steamGame(root, "17330", "Crysis Warhead", 1);
        write(root + "/config/config.vdf", steamConfig({"0", "GE-Proton9-25"}));
    } else if (setup == "Heroic, Proton through umu") {
        // Heroic with umu in its runtimes starts a Proton game through umu-run.
        const QString heroic = home + "/.config/heroic";
        gameFolder(home + "/Games/Heroic/Crysis", 0);
        protonBuild(heroic + "/tools/proton/GE-Proton9-20");
        executable(heroic + "/tools/runtimes/umu/umu_run.py");
        write(heroic + "/gog_store/installed.json",
              ("{\"installed\": [{\"platform\": \"windows\", \"executable\": \"\", "
               "\"install_path\": \"" +
               home +
               "/Games/Heroic/Crysis\", \"install_size\": \"6.1 GiB\", \"is_dlc\": false, "
               "\"version\": \"1.2\", \"appName\": \"1207658835\", \"installedWithDLCs\": "
               "false, \"language\": \"en-US\"}]}")
                  .toUtf8());
        write(heroic + "/GamesConfig/1207658835.json",
              "{\"1207658835\": {\"winePrefix\": \"" +
                  (home + "/Games/Heroic/Prefixes/default/Crysis").toUtf8() +
                  "\", \"wineVersion\": {\"bin\": \"" +
                  (heroic + "/tools/proton/GE-Proton9-20/proton").toUtf8() +
                  "\", \"name\": \"Proton - GE-Proton9-20\", \"type\": \"proton\"}}, "
                  "\"version\": \"v0\"}");
    } else if (setup == "Lutris default, no umu") {
        gameFolder(home + "/Games/crysis/drive_c/Crysis", 0);
        write(home + "/.local/share/lutris/games/crysis-1700000000.yml",
              lutrisGame(home + "/Games/crysis",
                         home + "/Games/crysis/drive_c/Crysis/Bin64/Crysis64.exe", ""));
    } else if (setup == "Lutris default, umu") {
        buildSetup("Lutris default, no umu", home);
        executable(home + "/bin/umu-run");
    } else if (setup == "Lutris GE-Proton, no umu") {
        gameFolder(home + "/Games/crysis/drive_c/Crysis", 0);
        write(home + "/.local/share/lutris/games/crysis-1700000000.yml",
              lutrisGame(home + "/Games/crysis",
                         home + "/Games/crysis/drive_c/Crysis/Bin64/Crysis64.exe",
                         "GE-Proton9-20"));
        protonBuild(home + "/.local/share/lutris/runners/wine/GE-Proton9-20");
    } else if (setup == "Lutris GE-Proton, umu") {
        buildSetup("Lutris GE-Proton, no umu", home);
        executable(home + "/bin/umu-run");
    } else if (setup == "Flatpak Lutris") {
        const QString lutris = home + "/.var/app/net.lutris.Lutris/data/lutris";
        gameFolder(home + "/Games/warhead/drive_c/Warhead", 1);
        write(lutris + "/games/crysis-warhead-1700000001.yml",
              lutrisGame(home + "/Games/warhead",
                         home + "/Games/warhead/drive_c/Warhead/Bin32/Crysis.exe",
                         "wine-ge-8-26-x86_64"));
        executable(lutris + "/runners/wine/wine-ge-8-26-x86_64/bin/wine");
    } else if (setup == "Heroic Add Game and GOG") {
        const QString heroic = home + "/.config/heroic";
        gameFolder(home + "/Games/Heroic/Crysis", 0);
        gameFolder(home + "/Games/Heroic/Crysis Warhead", 1);
        executable(home + "/.config/heroic/tools/wine/Wine-GE-Proton8-26/bin/wine");
        write(heroic + "/sideload_apps/library.json",
              ("{\n\t\"games\": [\n\t\t{\n\t\t\t\"runner\": \"sideload\",\n\t\t\t\"app_name\": "
               "\"k4Tq9VfYp2Hn7sWx3Lm8Zc\",\n\t\t\t\"title\": \"Crysis\",\n\t\t\t\"install\": {\n"
               "\t\t\t\t\"executable\": \"" +
               home +
               "/Games/Heroic/Crysis/Bin32/Crysis.exe\",\n\t\t\t\t\"platform\": \"windows\",\n"
               "\t\t\t\t\"is_dlc\": false\n\t\t\t},\n\t\t\t\"folder_name\": \"" +
               home + "/Games/Heroic/Crysis/Bin32\",\n\t\t\t\"is_installed\": true\n\t\t}\n\t]\n}")
                  .toUtf8());
        const QByteArray wine =
            "\"wineVersion\": {\"bin\": \"" +
            (home + "/.config/heroic/tools/wine/Wine-GE-Proton8-26/bin/wine").toUtf8() +
            "\", \"name\": \"Wine - Wine-GE-Proton8-26\", \"type\": \"wine\"}";
        write(heroic + "/GamesConfig/k4Tq9VfYp2Hn7sWx3Lm8Zc.json",
              "{\"k4Tq9VfYp2Hn7sWx3Lm8Zc\": {\"winePrefix\": \"" +
                  (home + "/Games/Heroic/Prefixes/default/Crysis").toUtf8() + "\", " + wine +
                  "}, \"version\": \"v0\"}");
        write(heroic + "/gog_store/installed.json",
              ("{\"installed\": [{\"platform\": \"windows\", \"executable\": \"\", "
               "\"install_path\": \"" +
               home +
               "/Games/Heroic/Crysis Warhead\", \"install_size\": \"5.6 GiB\", \"is_dlc\": false, "
               "\"version\": \"1.1.1.711\", \"appName\": \"1207658837\", \"installedWithDLCs\": "
               "false, \"language\": \"en-US\"}]}")
                  .toUtf8());
        write(heroic + "/GamesConfig/1207658837.json",
              "{\"1207658837\": {\"winePrefix\": \"" +
                  (home + "/Games/Heroic/Prefixes/default/Crysis Warhead").toUtf8() + "\", " +
                  wine + "}, \"version\": \"v0\"}");
    } else if (setup == "Origin and EA app") {
        gameFolder(home + "/.wine/drive_c/Program Files (x86)/Origin Games/Crysis", 0);
        gameFolder(home + "/.wine/drive_c/Program Files/EA Games/Crysis Warhead", 1);
        QDir().mkpath(home + "/.wine/drive_c/Program Files (x86)/Origin Games/Battlefield 3");
    } else if (setup == "Bottles") {
        const QString bottles = home + "/.local/share/bottles";
        gameFolder(bottles + "/bottles/Games/drive_c/Games/Crysis", 0);
        executable(bottles + "/runners/soda-7.0-9/bin/wine");
        write(bottles + "/bottles/Games/bottle.yml",
              bottleFile("Games", "soda-7.0-9",
                         bottles + "/bottles/Games/drive_c/Games/Crysis/Bin32/Crysis.exe"));
        // Flatpak's Bottles, a bottle with a custom path (linked from the bottles folder), a
        // Proton runner and the program as a Windows path.
        const QString flatpak = home + "/.var/app/com.usebottles.bottles/data/bottles";
        const QString custom = home + "/BottlesCustom/Warhead";
        gameFolder(custom + "/drive_c/Games/Crysis WARHEAD", 1);
        protonBuild(flatpak + "/runners/GE-Proton9-20");
        write(custom + "/bottle.yml",
              bottleFile("Warhead", "GE-Proton9-20",
                         "C:\\Games\\Crysis WARHEAD\\Bin64\\Crysis64.exe", true, custom));
        QDir().mkpath(flatpak + "/bottles");
        QFile::link(custom, flatpak + "/bottles/Warhead");
        // A bottle on the system's Wine, and one whose runner is gone.
        gameFolder(bottles + "/bottles/Sys/drive_c/Crysis", 0);
        write(bottles + "/bottles/Sys/bottle.yml",
              bottleFile("Sys", "sys-wine-9.0",
                         bottles + "/bottles/Sys/drive_c/Crysis/Bin32/Crysis.exe"));
        gameFolder(bottles + "/bottles/Gone/drive_c/Crysis", 0);
        write(bottles + "/bottles/Gone/bottle.yml",
              bottleFile("Gone", "caffe-7.20",
                         bottles + "/bottles/Gone/drive_c/Crysis/Bin32/Crysis.exe"));
    }
}

QString withHome(QString text, const QString &home)
{
    return text.replace(home, QStringLiteral("~"));
}

// game | candidate | reason, ~ for the home.
QStringList rejectedRowsOf(const FindResult &result, const QString &home)
{
    QStringList rows;
    for (const RejectedCandidate &candidate : result.rejected) {
        rows << withHome(QStringList{candidate.library ? "Steam library"
                                     : !candidate.game ? "?"
                                                       : gameiface::displayName(*candidate.game),
                                     candidate.candidate, candidate.reason}
                             .join('|'),
                         home);
    }
    return rows;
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
    QTest::newRow("unmounted library") << "unmounted library" << QStringList{}
                                       << QStringList{"Steam library|~/usb|library not mounted"};
    QTest::newRow("not fully installed")
        << "not fully installed" << QStringList{}
        << QStringList{"Crysis|" + root +
                       "/steamapps/appmanifest_17300.acf|not fully installed (StateFlags 1026)"};
    QTest::newRow("no Proton build matches")
        << "no Proton build matches"
        << QStringList{"Crysis|Steam|" + root + "/steamapps/common/Crysis|steam -applaunch 17300"}
        << QStringList{"?|" + root +
                       "/steamapps/common/Proton 8.0|Proton folder without a proton script"};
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
        << QStringList{"Crysis|~/g/Crysis|Lutris's Wine version wine-ge-8 is neither a Wine "
                       "runner of Lutris's (~/.local/share/lutris/runners/wine/wine-ge-8/bin/wine) "
                       "nor a Proton build of Lutris's or Steam's"};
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
        << QStringList{"?|~/.wine/drive_c/Program Files/Electronic Arts/Crytek/Crysis|the folder "
                       "holds no installed game (looked for Game/ZPatch1.pak or "
                       "Game/VPatch1.pak)"};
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
                       "Crysis.json is not a regular file (a pipe, a socket or a device)",
                       "?|~/.config/heroic/GamesConfig/Warhead.json|~/.config/heroic/GamesConfig/"
                       "Warhead.json is a file of the kernel's procfs, not a file of the user's"};
    QTest::newRow("library path missing, folder without marker")
        << "library path missing" << QStringList{}
        << QStringList{"Steam library|~/gone|library folder does not exist",
                       "Crysis Warhead|" + root +
                           "/steamapps/common/Crysis Warhead|the folder holds no installed "
                           "Crysis Warhead (looked for Game/VPatch1.pak)"};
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
    const QStringList rejectedRows = rejectedRowsOf(result, home);
    QCOMPARE(foundRows, found);
    QCOMPARE(rejectedRows, rejected);
}

// The set-ups players really have, each laid out as its launcher writes it: exactly one row
// per installed copy, started as that launcher would start it (named as it names it), or the
// reason it cannot be.
void TestGameFinder::launcherSetups_data()
{
    QTest::addColumn<QString>("setup");
    // game | launcher | folder | how the launcher names the way it starts | the command
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("rejected");
    QTest::newRow("Steam, no Proton chosen")
        << "Steam, no Proton chosen"
        << QStringList{"Crysis|Steam|~/.local/share/Steam/steamapps/common/Crysis|Proton 9.0 "
                       "(Beta) (Steam's default: none "
                       "chosen)|\"~/.local/share/Steam/steamapps/common/Proton 9.0 (Beta)/proton\" "
                       "run, prefix ~/.local/share/Steam/steamapps/compatdata/17300",
                       "Crysis Warhead|Steam|~/.local/share/Steam/steamapps/common/Crysis "
                       "Warhead|Proton 9.0 (Beta) (Steam's default: none "
                       "chosen)|\"~/.local/share/Steam/steamapps/common/Proton 9.0 (Beta)/proton\" "
                       "run, prefix ~/.local/share/Steam/steamapps/compatdata/17330"}
        << QStringList{};
    QTest::newRow("Bottles")
        << "Bottles"
        << QStringList{"Crysis|Bottles|~/.local/share/bottles/bottles/Games/drive_c/Games/"
                       "Crysis|Bottles "
                       "soda-7.0-9|~/.local/share/bottles/runners/soda-7.0-9/bin/wine, WINEPREFIX "
                       "~/.local/share/bottles/bottles/Games",
                       "Crysis|Bottles|~/.local/share/bottles/bottles/Sys/drive_c/Crysis|Bottles, "
                       "system Wine|wine, WINEPREFIX ~/.local/share/bottles/bottles/Sys",
                       "Crysis Warhead|Bottles|~/BottlesCustom/Warhead/drive_c/Games/Crysis "
                       "WARHEAD|Bottles "
                       "GE-Proton9-20|~/.var/app/com.usebottles.bottles/data/bottles/runners/"
                       "GE-Proton9-20/files/bin/wine, WINEPREFIX ~/BottlesCustom/Warhead"}
        << QStringList{"Crysis|~/.local/share/bottles/bottles/Gone/drive_c/Crysis|Bottles' runner "
                       "caffe-7.20 not found: ~/.local/share/bottles/runners/caffe-7.20"};
    QTest::newRow("Origin and EA app")
        << "Origin and EA app"
        << QStringList{"Crysis|Wine|~/.wine/drive_c/Program Files (x86)/Origin Games/Crysis|System "
                       "Wine|wine, WINEPREFIX ~/.wine",
                       "Crysis Warhead|Wine|~/.wine/drive_c/Program Files/EA Games/Crysis "
                       "Warhead|System Wine|wine, WINEPREFIX ~/.wine"}
        << QStringList{};
    QTest::newRow("Heroic Add Game and GOG")
        << "Heroic Add Game and GOG"
        << QStringList{"Crysis|Heroic|~/Games/Heroic/Crysis|Wine - "
                       "Wine-GE-Proton8-26|~/.config/heroic/tools/wine/Wine-GE-Proton8-26/bin/"
                       "wine, WINEPREFIX ~/Games/Heroic/Prefixes/default/Crysis",
                       "Crysis Warhead|Heroic|~/Games/Heroic/Crysis Warhead|Wine - "
                       "Wine-GE-Proton8-26|~/.config/heroic/tools/wine/Wine-GE-Proton8-26/bin/"
                       "wine, WINEPREFIX ~/Games/Heroic/Prefixes/default/Crysis Warhead"}
        << QStringList{};
    QTest::newRow("Flatpak Lutris")
        << "Flatpak Lutris"
        << QStringList{"Crysis Warhead|Lutris|~/Games/warhead/drive_c/Warhead|Lutris "
                       "wine-ge-8-26-x86_64|~/.var/app/net.lutris.Lutris/data/lutris/runners/wine/"
                       "wine-ge-8-26-x86_64/bin/wine, WINEPREFIX ~/Games/warhead"}
        << QStringList{};
    QTest::newRow("Lutris GE-Proton, umu")
        << "Lutris GE-Proton, umu"
        << QStringList{"Crysis|Lutris|~/Games/crysis/drive_c/Crysis|GE-Proton9-20 through "
                       "umu|~/bin/umu-run, PROTONPATH "
                       "~/.local/share/lutris/runners/wine/GE-Proton9-20, WINEPREFIX "
                       "~/Games/crysis"}
        << QStringList{};
    QTest::newRow("Lutris GE-Proton, no umu")
        << "Lutris GE-Proton, no umu"
        << QStringList{"Crysis|Lutris|~/Games/crysis/drive_c/Crysis|GE-Proton9-20 (its own Wine: "
                       "no umu-run "
                       "found)|~/.local/share/lutris/runners/wine/GE-Proton9-20/files/bin/wine, "
                       "WINEPREFIX ~/Games/crysis"}
        << QStringList{};
    QTest::newRow("Lutris default, umu")
        << "Lutris default, umu"
        << QStringList{"Crysis|Lutris|~/Games/crysis/drive_c/Crysis|GE-Proton (Latest) through "
                       "umu|~/bin/umu-run, PROTONPATH GE-Proton, WINEPREFIX ~/Games/crysis"}
        << QStringList{};
    QTest::newRow("Lutris default, no umu")
        << "Lutris default, no umu"
        << QStringList{"Crysis|Lutris|~/Games/crysis/drive_c/Crysis|System Wine|wine, WINEPREFIX "
                       "~/Games/crysis"}
        << QStringList{};
    QTest::newRow("Proton builds elsewhere")
        << "Proton builds elsewhere"
        << QStringList{"Crysis|Steam|~/.local/share/Steam/steamapps/common/Crysis|Proton-tkg|~/opt/"
                       "proton-tkg/proton run, prefix "
                       "~/.local/share/Steam/steamapps/compatdata/17300",
                       "Crysis Warhead|Steam|~/.local/share/Steam/steamapps/common/Crysis "
                       "Warhead|Kron4ek-9.0|~/extra/Kron4ek-9.0/proton run, prefix "
                       "~/.local/share/Steam/steamapps/compatdata/17330"}
        << QStringList{};
    QTest::newRow("Flatpak and native Steam")
        << "Flatpak and native Steam"
        << QStringList{"Crysis|Steam|~/mnt/SteamLibrary/steamapps/common/Crysis|Proton "
                       "9.0|\"~/.local/share/Steam/steamapps/common/Proton 9.0/proton\" run, "
                       "prefix ~/.local/share/Steam/steamapps/compatdata/17300"}
        << QStringList{};
    QTest::newRow("SteamApps")
        << "SteamApps"
        << QStringList{"Crysis|Steam|~/.local/share/Steam/SteamApps/common/Crysis|Proton "
                       "9.0|\"~/.local/share/Steam/SteamApps/common/Proton 9.0/proton\" run, "
                       "prefix ~/.local/share/Steam/SteamApps/compatdata/17300"}
        << QStringList{};
    QTest::newRow("Lutris, Steam's Proton builds")
        << "Lutris, Steam's Proton builds"
        << QStringList{"Crysis|Lutris|~/Games/crysis/drive_c/Crysis|GE-Proton9-20 (its own Wine: "
                       "no umu-run found)|~/.steam/debian-installation/compatibilitytools.d/"
                       "GE-Proton9-20/files/bin/wine, WINEPREFIX ~/Games/crysis",
                       "Crysis Warhead|Lutris|~/Games/warhead/drive_c/Warhead|Proton 9.0 (Beta) "
                       "(its own Wine: no umu-run found)|\"~/SteamLibrary/steamapps/common/Proton "
                       "9.0 (Beta)/files/bin/wine\", WINEPREFIX ~/Games/warhead"}
        << QStringList{};
    QTest::newRow("Bottles library path")
        << "Bottles library path"
        << QStringList{"Crysis|Bottles|~/GamesDrive/Bottles/Crysis/drive_c/Games/Crysis|Bottles "
                       "ge-proton10-26|~/.var/app/com.usebottles.bottles/data/bottles/runners/"
                       "ge-proton10-26/files/bin/wine, WINEPREFIX ~/GamesDrive/Bottles/Crysis",
                       "Crysis Warhead|Bottles|~/GamesDrive/Bottles/Warhead/drive_c/Games/Crysis "
                       "Warhead|Bottles ge-proton10-26|~/.var/app/com.usebottles.bottles/data/"
                       "bottles/runners/ge-proton10-26/files/bin/wine, WINEPREFIX "
                       "~/GamesDrive/Bottles/Warhead"}
        << QStringList{};
    QTest::newRow("Library of another letter case")
        << "Library of another letter case"
        << QStringList{"Crysis|Steam|~/media/games/SteamLibrary/steamapps/common/Crysis|Proton "
                       "9.0|\"~/.local/share/Steam/steamapps/common/Proton 9.0/proton\" run, "
                       "prefix ~/.local/share/Steam/steamapps/compatdata/17300"}
        << QStringList{};
    QTest::newRow("Wine menu entries")
        << "Wine menu entries"
        << QStringList{"Crysis Warhead|Wine|~/Games/warhead-dvd/drive_c/Program Files "
                       "(x86)/Electronic Arts/Crytek/Crysis WARHEAD|System Wine|wine, WINEPREFIX "
                       "~/Games/warhead-dvd",
                       "Crysis|Wine|~/Games/crysis-dvd/drive_c/Program Files (x86)/Electronic "
                       "Arts/Crytek/Crysis|System Wine|wine, WINEPREFIX ~/Games/crysis-dvd"}
        << QStringList{};
    QTest::newRow("umu's own prefix")
        << "umu's own prefix"
        << QStringList{"Crysis|Wine|~/Games/umu/umu-17300/drive_c/GOG Games/Crysis|UMU-Proton "
                       "(Latest) through umu|~/bin/umu-run, PROTONPATH UMU-Latest, WINEPREFIX "
                       "~/Games/umu/umu-17300"}
        << QStringList{};
    QTest::newRow("Lutris EA app")
        << "Lutris EA app"
        << QStringList{"Crysis|Lutris|~/Games/ea-app/drive_c/Program Files/EA Games/Crysis|Lutris "
                       "wine-ge-8-26-x86_64|~/.local/share/lutris/runners/wine/wine-ge-8-26-x86_64/"
                       "bin/wine, WINEPREFIX ~/Games/ea-app"}
        << QStringList{};
    // Two entries, one prefix: Crysis is one row.
    QTest::newRow("Lutris EA app, Crysis's entry too")
        << "Lutris EA app, Crysis's entry too"
        << QStringList{"Crysis|Lutris|~/Games/ea-app/drive_c/Program Files/EA Games/Crysis|Lutris "
                       "wine-ge-8-26-x86_64|~/.local/share/lutris/runners/wine/wine-ge-8-26-x86_64/"
                       "bin/wine, WINEPREFIX ~/Games/ea-app"}
        << QStringList{};
    QTest::newRow("Steam shortcuts")
        << "Steam shortcuts"
        << QStringList{"Crysis|Steam|~/Games/gog/Crysis|GE-Proton9-20 (non-Steam "
                       "game)|~/.local/share/Steam/compatibilitytools.d/GE-Proton9-20/proton run, "
                       "prefix ~/.local/share/Steam/steamapps/compatdata/3060399406",
                       "Crysis Warhead|Steam|~/Games/gog/Crysis Warhead|Proton 9.0 (non-Steam "
                       "game)|\"~/.local/share/Steam/steamapps/common/Proton 9.0/proton\" run, "
                       "prefix ~/.local/share/Steam/steamapps/compatdata/3294967296"}
        << QStringList{};
    QTest::newRow("Steam, update waiting, Proton not downloaded")
        << "Steam, update waiting, Proton not downloaded"
        << QStringList{"Crysis|Steam|~/.local/share/Steam/steamapps/common/Crysis|Steam (updates "
                       "the game first: an update is waiting; downloads GE-Proton9-25 at the "
                       "first start: it is chosen in Steam but not installed)|steam -applaunch "
                       "17300",
                       "Crysis Warhead|Steam|~/.local/share/Steam/steamapps/common/Crysis "
                       "Warhead|Steam (downloads GE-Proton9-25 at the first start: it is chosen "
                       "in Steam but not installed)|steam -applaunch 17330"}
        << QStringList{};
    QTest::newRow("Heroic, Proton through umu")
        << "Heroic, Proton through umu"
        << QStringList{"Crysis|Heroic|~/Games/Heroic/Crysis|Proton - GE-Proton9-20 through "
                       "umu|~/.config/heroic/tools/runtimes/umu/umu_run.py, PROTONPATH "
                       "~/.config/heroic/tools/proton/GE-Proton9-20, WINEPREFIX "
                       "~/Games/Heroic/Prefixes/default/Crysis"}
        << QStringList{};
    QTest::newRow("Steam, only Experimental")
        << "Steam, only Experimental"
        << QStringList{"Crysis|Steam|~/.local/share/Steam/steamapps/common/Crysis|Proton - "
                       "Experimental (Steam's default: none "
                       "chosen)|\"~/.local/share/Steam/steamapps/common/Proton - "
                       "Experimental/proton\" run, prefix "
                       "~/.local/share/Steam/steamapps/compatdata/17300"}
        << QStringList{};
}

void TestGameFinder::launcherSetups()
{
    QFETCH(QString, setup);
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    buildSetup(setup, home);
    QProcessEnvironment environment;
    environment.insert("PATH", home + "/bin");
    environment.insert("STEAM_EXTRA_COMPAT_TOOLS_PATHS", home + "/extra");
    FindPlaces places{home, environment, {}};
    places.umuFolders.clear();
    const FindResult result = findGames(places);
    // What "Find games" prints for the set-up, kept for the record.
    const QString artefacts = qEnvironmentVariable("QUILLMARK_ARTEFACTS");
    if (!artefacts.isEmpty() && QDir().mkpath(artefacts + "/find-games")) {
        QFile printed(artefacts + "/find-games/" +
                      QString(setup).replace(QRegularExpression("[^A-Za-z0-9]+"), "-") + ".txt");
        if (printed.open(QIODevice::WriteOnly))
            printed.write(withHome(findreport::table(result), home).toUtf8());
    }
    QStringList foundRows;
    for (const Installation &installation : result.found) {
        QStringList row{gameiface::displayName(installation.game),
                        launcherName(installation.launcher), installation.folder,
                        launchLabel(installation.profile), launchSummary(installation.profile)};
        foundRows << withHome(row.join('|'), home);
    }
    const QStringList rejectedRows = rejectedRowsOf(result, home);
    QTEST(foundRows, "found");
    QTEST(rejectedRows, "rejected");
    if (setup == QLatin1String("Library of another letter case")) { // said once, of both files
        QCOMPARE(withHome(result.notes.join('\n'), home),
                 QStringLiteral("Steam's library ~/media/GAMES/SteamLibrary is "
                                "~/media/games/SteamLibrary: the letter case differs."));
    }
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

// For comparing them, each installation is offered every build it can start with, named as
// the launchers name them, its own way first: a Steam game each Proton build through Steam's
// prefix and, with umu, through umu; a prefix of its own each build through umu and every Wine
// runner. A job's name resolves to one of them, in any letter case, or is refused with them.
void TestGameFinder::everyBuildIsOfferedByName()
{
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    nativeSteam(home);
    customProton(home + "/.local/share/Steam", "GE-Proton9-20");
    lutrisAndWine(home);
    const FindResult result = findWithUmu(home);

    QMap<QString, QStringList> ways; // "launcher folder" -> the names of its ways
    for (const Installation &installation : result.found) {
        for (const LaunchProfile &way : variantnames::waysToStart(installation))
            ways[launcherName(installation.launcher) + ' ' +
                 QFileInfo(installation.folder).fileName()]
                << launchLabel(way);
    }
    QCOMPARE(ways.keys(), QStringList({"Lutris Crysis", "Steam Crysis", "Wine Crysis WARHEAD"}));
    QCOMPARE(ways.value("Steam Crysis"),
             QStringList({"Proton 9.0", "Steam", "GE-Proton9-20", "Proton 9.0 through umu",
                          "GE-Proton9-20 through umu"}));
    QCOMPARE(ways.value("Wine Crysis WARHEAD"),
             QStringList({"System Wine", "Proton 9.0 through umu", "GE-Proton9-20 through umu",
                          "Lutris lutris-7.2-2-x86_64"}));
    QCOMPARE(ways.value("Lutris Crysis").first(), QStringLiteral("Lutris lutris-7.2-2-x86_64"));
    QVERIFY(!ways.value("Lutris Crysis").contains("System Wine")); // no wine on the PATH

    const QString steamCrysis = home + "/mnt/SteamLibrary/steamapps/common/Crysis";
    QList<BenchmarkJob> jobs(2);
    jobs[0].variant.startsWith = "ge-proton9-20";
    jobs[1].variant.startsWith = "Lutris lutris-7.2-2-x86_64";
    const QStringList errors = variantnames::lookUp(jobs, result, {steamCrysis, QString()});
    QVERIFY(jobs[0].variant.profile);
    QCOMPARE(jobs[0].variant.profile->kind, LaunchKind::Proton);
    QVERIFY(jobs[0].variant.profile->command.contains("compatibilitytools.d/GE-Proton9-20/proton"));
    QCOMPARE(environmentValue(jobs[0].variant.profile->environment, "STEAM_COMPAT_DATA_PATH"),
             home + "/.local/share/Steam/steamapps/compatdata/17300");
    QVERIFY(!jobs[1].variant.profile);
    QCOMPARE(errors,
             QStringList{"job 2: \"startsWith\": \"Lutris lutris-7.2-2-x86_64\": not a way Crysis "
                         "at " +
                         steamCrysis +
                         " starts; it starts with \"Proton 9.0\", \"Steam\", "
                         "\"GE-Proton9-20\", \"Proton 9.0 through umu\", \"GE-Proton9-20 through "
                         "umu\""});
}

// Two builds whose compatibilitytool.vdf give the same display_name: each way gets the folder
// it starts from after its name, as Steam's tooltip tells them apart; the bare name is refused
// with both, each full name takes its own build.
void TestGameFinder::buildsOfOneNameToldApart_data()
{
    QTest::addColumn<QString>("startsWith");
    QTest::addColumn<QString>("build"); // the folder the job starts from; empty: refused
    QTest::addColumn<QString>("error");
    const QString candidates = "name one of \"GE-Proton9-20 [GE-Proton9-20]\", "
                               "\"GE-Proton9-20 [GE-Proton9-20-b]\"";
    QTest::newRow("the shared name") << "GE-Proton9-20" << QString() << candidates;
    QTest::newRow("the shared name, other case") << "ge-proton9-20" << QString() << candidates;
    QTest::newRow("the first build") << "GE-Proton9-20 [GE-Proton9-20]"
                                     << "GE-Proton9-20" << QString();
    QTest::newRow("the second build") << "ge-proton9-20 [ge-proton9-20-b]"
                                      << "GE-Proton9-20-b" << QString();
    QTest::newRow("through umu, shared too")
        << "GE-Proton9-20 through umu" << QString()
        << "name one of \"GE-Proton9-20 through umu [GE-Proton9-20]\", \"GE-Proton9-20 through "
           "umu [GE-Proton9-20-b]\"";
}

void TestGameFinder::buildsOfOneNameToldApart()
{
    QFETCH(QString, startsWith);
    QFETCH(QString, build);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString home = QFileInfo(dir.path()).canonicalFilePath();
    nativeSteam(home);
    const QString tools = home + "/.local/share/Steam/compatibilitytools.d/";
    customProton(home + "/.local/share/Steam", "GE-Proton9-20");
    customProton(home + "/.local/share/Steam", "GE-Proton9-20-b");
    // The second build's file names it as the first's does: an older copy, renamed folder.
    QFile vdf(tools + "GE-Proton9-20-b/compatibilitytool.vdf");
    QVERIFY(vdf.open(QIODevice::ReadOnly));
    const QByteArray text = vdf.readAll().replace("\"GE-Proton9-20-b\"", "\"GE-Proton9-20\"");
    vdf.close();
    write(vdf.fileName(), text);
    const FindResult result = findWithUmu(home);

    const QString steamCrysis = home + "/mnt/SteamLibrary/steamapps/common/Crysis";
    QList<BenchmarkJob> jobs(1);
    jobs[0].variant.startsWith = startsWith;
    const QStringList errors = variantnames::lookUp(jobs, result, {steamCrysis, QString()});
    if (build.isEmpty()) {
        QVERIFY(!jobs[0].variant.profile);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("more than one way Crysis at " + steamCrysis +
                                         " starts is called so; " + error),
                 qPrintable(errors.first()));
        return;
    }
    QCOMPARE(errors, QStringList());
    QVERIFY(jobs[0].variant.profile);
    QCOMPARE(commandProgram(jobs[0].variant.profile->command), tools + build + "/proton");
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
          "/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig", "/.wine",
          "/.local/share/bottles/bottles", "/.local/share/applications/wine", "/Games/umu"}) {
        QVERIFY2(table.contains("\n  " + home + place + "  ("), place);
    }
    // Each place says what it is and whether it was there.
    QVERIFY(table.contains("\n  " + home + "/.steam/root  (Steam root, not there)\n"));
    QVERIFY(table.contains("\n  " + home + "/Games/umu  (umu's prefixes, not there)\n"));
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
