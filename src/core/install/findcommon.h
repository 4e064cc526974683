#pragma once

#include "install/installations.h"

#include <QString>

#include <optional>

// Helpers the launchers' finders share.
namespace findcommon {

// The game folder whose marker file the folder holds, if any.
std::optional<GameFolder> gameInFolder(const QString &folder);

// "the folder holds no installed Crysis (looked for Game/ZPatch1.pak)" for the game, or for
// either game when none is given.
QString noMarkerReason(std::optional<GameFolder> game);

// The game folder of an executable path such as ".../Crysis/Bin32/Crysis.exe" or a Windows
// path "C:\...\Bin64\Crysis64.exe" mapped by the caller: the folder above Bin32 or Bin64.
// Empty when the file is not one of the games' executables.
QString folderOfExecutable(const QString &executable);

// Adds folder as an installation when it passes a game's check, else rejects it. Returns
// whether it was added.
bool addFolder(FindResult &result, Installation installation,
               std::optional<GameFolder> expectedGame);

// Adds the folder as an installation of the launcher that starts it with profile, or, without
// a profile, rejects it with why. Returns whether it was added.
bool addStarted(FindResult &result, const QString &folder, Launcher launcher, const QString &source,
                const std::optional<LaunchProfile> &profile, const QString &why);

// The path with links resolved when it exists, else cleaned.
QString canonical(const QString &path);

// A file's line for a byte offset, counted from 1.
int lineAt(const QByteArray &text, qsizetype offset);

// A library's steamapps folder: "steamapps", or the folder of that name in another letter case
// ("SteamApps", as older installs and libraries brought from Windows have it).
QString steamappsFolder(const QString &library);

// umu-launcher's umu-run, where the launchers look for it: on the PATH, in the system's umu
// folders (FindPlaces::umuFolders), then in the launcher's own folders; empty when none.
QString umuRun(const FindPlaces &places, const QStringList &ownFolders);

// The GAMEID umu's database knows the game by: "umu-17300", "umu-17330" (its Steam app id),
// which applies Proton's fixes for it.
QString umuGameId(GameFolder game);

// A folder where a store or the DVD's installer puts a game, and whose it is.
struct StoreFolder
{
    QString folder;
    Launcher store = Launcher::Retail;
};

// The folders where the stores and the DVD put the games, below the program folders
// ("Program Files (x86)", "Program Files") and a drive's root: the retail folder
// (Electronic Arts/Crytek/*), Origin's and the EA app's (Origin Games, EA Games), GOG's (GOG
// Games on the drive, GOG Galaxy/Games). Each folder of the retail place is a candidate; of
// the stores', only those named for the games.
QList<StoreFolder> storeFolders(const QStringList &programFolders, const QString &driveRoot,
                                FindResult &result);

// The same places in a Wine prefix (its drive C:).
QStringList storeGameFolders(const QString &prefix, FindResult &result);

// The Unix path of a program's path in a Wine prefix: a Unix path as it is, "C:\Games\x.exe"
// as <prefix>/drive_c/Games/x.exe.
QString unixPathInPrefix(const QString &path, const QString &prefix);

// The folder a path names when it is not found as written but one path matches it, each of
// its parts ignoring letter case; empty when none or more than one does.
QString folderIgnoringCase(const QString &path);

} // namespace findcommon

// The folders Steam keeps Proton builds in, over every Steam root of the home (native, the
// Debian package's, Flatpak's, Snap's): each root's compatibilitytools.d and every library's
// steamapps/common. Lutris finds a Proton build named in its settings in any of them.
QStringList steamProtonParents(const FindPlaces &places);

// A Steam app manifest's game folder (<library>/steamapps/common/<installdir>), or empty when
// there is no manifest or it is rejected: unreadable, without installdir, or not fully
// installed (StateFlags without bit 4). *updateWaiting: Steam has an update of the game
// waiting (bit 2), which it installs before it starts the game.
QString steamManifestPath(const QString &library, const QString &appId);
QString steamManifestFolder(const QString &manifest, GameFolder game, FindResult &result,
                            bool *updateWaiting = nullptr);

struct ProtonBuild;
// Every Proton build of every Steam root (Valve's, compatibilitytools.d, the system's tool
// folders, umu's UMU-Proton where umu keeps it there), each folder once.
QList<ProtonBuild> everyProtonBuild(const FindPlaces &places);

// After the finders: each installation is offered every other way it can start, for
// comparing them (everybuild.cpp).
void offerEveryBuild(const FindPlaces &places, FindResult &result);

// The launchers' finders; findGames() calls them in this order.
void findSteamGames(const FindPlaces &places, FindResult &result);
void findLutrisGames(const FindPlaces &places, FindResult &result);
void findHeroicGames(const FindPlaces &places, FindResult &result);
void findBottlesGames(const FindPlaces &places, FindResult &result);
void findWineGames(const FindPlaces &places, FindResult &result);
// On Windows, instead of those: the registry's and the folders' games (windowsfinder.cpp).
void findWindowsGames(const FindPlaces &places, FindResult &result);

// The library folders of the Steam root at path, as libraryfolders.vdf names them, the root
// first.
QStringList steamLibraryFolders(const QString &root, FindResult &result);
