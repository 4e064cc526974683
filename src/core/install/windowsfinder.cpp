// The games where the launchers of Windows put them, read through the registry's seam and
// the bounded reader:
// - Steam: its root from InstallPath under the machine's Valve\Steam (its installer's) and
//   SteamPath under HKEY_CURRENT_USER\Software\Valve\Steam (what the running client writes),
//   then libraryfolders.vdf and the app manifests as on Linux;
// - GOG: a key per game under the machine's GOG.com\Games (Galaxy and GOG's own installers
//   write the same), its "path" or else the folder of its "exe";
// - the EA app and Origin: the manifests both keep in ProgramData\Origin\LocalContent, a
//   query string whose dipinstallpath is the game's folder;
// - a retail installation: its publisher's key under the machine's Crytek key, whose
//   "InstallDir" or "Install Dir" is the game's folder;
// - the folders the installers propose and users keep: Electronic Arts\Crytek\*, Origin
//   Games, EA Games, GOG Games, GOG Galaxy\Games.
// The machine's keys are read where 32-bit installers write them on 64-bit Windows
// (WOW6432Node), then as written (32-bit Windows). A folder found or turned down once is not
// looked at again.
#include "game/games.h"
#include "install/findcommon.h"
#include "os/registry.h"
#include "os/regularfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrlQuery>

namespace {

const QString UserSteamKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam");

// The machine's software key below, in the 32-bit programs' view, then as written.
QStringList machineKeys(const QString &below)
{
    const QString software = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\");
    return {software + QStringLiteral("WOW6432Node\\") + below, software + below};
}

// A folder as a registry value or a manifest has it ("C:\Games\Crysis\"): "/" separators,
// no separator at its end. What these files name is a Windows path on any system.
QString folderOf(QString written)
{
    written = written.trimmed();
    written.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return written.isEmpty() ? QString() : QDir::cleanPath(written);
}

bool namesCrysis(const QString &text)
{
    return text.contains(QLatin1String("crysis"), Qt::CaseInsensitive);
}

// Whether the folder was found, or turned down, already.
bool alreadyFound(const FindResult &result, const QString &folder)
{
    const QString wanted = findcommon::canonical(folder);
    const auto same = [&wanted](const QString &other) {
        return findcommon::canonical(other).compare(wanted, Qt::CaseInsensitive) == 0;
    };
    return std::any_of(result.found.begin(), result.found.end(),
                       [&](const Installation &found) { return same(found.folder); }) ||
           std::any_of(result.rejected.begin(), result.rejected.end(),
                       [&](const RejectedCandidate &rejected) { return same(rejected.candidate); });
}

// The game's executable started as it is, from its own folder.
LaunchProfile directProfile()
{
    LaunchProfile profile;
    profile.label = QStringLiteral("Directly");
    return profile;
}

// A candidate folder of a store: added when it holds a game, else rejected; none that was
// found already.
void addCandidate(FindResult &result, const QString &folder, Launcher launcher,
                  const QString &source, std::optional<GameFolder> expectedGame = std::nullopt)
{
    if (folder.isEmpty() || alreadyFound(result, folder))
        return;
    Installation found;
    found.folder = folder;
    found.launcher = launcher;
    found.source = source;
    found.profile = directProfile();
    findcommon::addFolder(result, found, expectedGame);
}

QStringList steamRoots(const Registry &registry, FindResult &result)
{
    // The installer's values first: the client writes its own in lower case
    // ("c:/program files (x86)/steam"), the same folder as the installer's, which keeps the
    // folder's own letter case for the table.
    QStringList written;
    for (const QString &key : machineKeys(QStringLiteral("Valve\\Steam"))) {
        result.look(key + QStringLiteral("\\InstallPath"), QStringLiteral("Steam's registry value"));
        written << registry.value(key, QStringLiteral("InstallPath"));
    }
    result.look(UserSteamKey + QStringLiteral("\\SteamPath"), QStringLiteral("Steam's registry value"));
    written << registry.value(UserSteamKey, QStringLiteral("SteamPath"));
    QStringList roots;
    for (const QString &value : written) {
        const QString root = folderOf(value);
        if (root.isEmpty() || !QFileInfo(root).isDir())
            continue;
        const QString canonicalRoot = findcommon::canonical(root);
        if (!roots.contains(canonicalRoot, Qt::CaseInsensitive))
            roots << canonicalRoot;
    }
    return roots;
}

void findSteam(const Registry &registry, FindResult &result)
{
    for (const QString &root : steamRoots(registry, result)) {
        const QString steam = commandWord(QDir::toNativeSeparators(root + QStringLiteral("/steam.exe")));
        for (const QString &library : steamLibraryFolders(root, result)) {
            for (const FolderFacts &facts : GameFolders) {
                const QString manifest = steamManifestPath(library, facts.steamAppId);
                bool updateWaiting = false;
                const QString folder =
                    steamManifestFolder(manifest, facts.folder, result, &updateWaiting);
                if (folder.isEmpty() || alreadyFound(result, folder))
                    continue;
                Installation found;
                found.game = facts.folder;
                found.folder = folder;
                found.launcher = Launcher::Steam;
                found.source = manifest;
                found.appId = facts.steamAppId;
                // Started directly as Steam starts it: with its app id, which the game's
                // Steam library reads.
                found.profile = directProfile();
                found.profile.environment << QStringLiteral("SteamAppId=") + found.appId
                                          << QStringLiteral("SteamGameId=") + found.appId;
                LaunchProfile throughSteam = steamProfile(steam, found.appId);
                throughSteam.label =
                    updateWaiting
                        ? QStringLiteral("Steam (updates the game first: an update is waiting)")
                        : QStringLiteral("Steam");
                found.otherProfiles << throughSteam;
                findcommon::addFolder(result, found, facts.folder);
            }
        }
    }
}

void findGog(const Registry &registry, FindResult &result)
{
    for (const QString &games : machineKeys(QStringLiteral("GOG.com\\Games"))) {
        result.look(games, QStringLiteral("GOG's registry key"));
        for (const QString &id : registry.subkeys(games)) {
            const QString key = games + QLatin1Char('\\') + id;
            QString folder = folderOf(registry.value(key, QStringLiteral("path")));
            if (folder.isEmpty())
                folder = findcommon::folderOfExecutable(
                    folderOf(registry.value(key, QStringLiteral("exe"))));
            // Every other game of the library is passed over without a word.
            const bool named = namesCrysis(registry.value(key, QStringLiteral("gameName"))) ||
                               namesCrysis(folder);
            if (!folder.isEmpty() && (named || findcommon::gameInFolder(folder)))
                addCandidate(result, folder, Launcher::Gog, key);
        }
    }
}

// The game folder a manifest of Origin or the EA app names: the first dipinstallpath of its
// query string that is not empty (a DLC's has none; some have an empty one before theirs).
QString manifestFolder(const QByteArray &bytes)
{
    QString query = QString::fromUtf8(bytes).trimmed();
    if (query.startsWith(QLatin1Char('?')))
        query.remove(0, 1);
    for (const auto &item : QUrlQuery(query).queryItems(QUrl::FullyDecoded)) {
        if (item.first.compare(QLatin1String("dipinstallpath"), Qt::CaseInsensitive) == 0 &&
            !item.second.trimmed().isEmpty())
            return folderOf(item.second);
    }
    return QString();
}

void findEa(const FindPlaces &places, FindResult &result)
{
    QString programData = places.environment.value(QStringLiteral("ProgramData"));
    if (programData.isEmpty())
        programData = places.environment.value(QStringLiteral("ALLUSERSPROFILE"));
    if (programData.isEmpty())
        return;
    const QString content = folderOf(programData) + QStringLiteral("/Origin/LocalContent");
    result.look(content, QStringLiteral("the EA app's and Origin's manifests"));
    QStringList manifests;
    for (const QString &game : QDir(content).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(content + QLatin1Char('/') + game);
        for (const QString &name : folder.entryList({QStringLiteral("*.mfst")}, QDir::Files, QDir::Name))
            manifests << folder.filePath(name);
    }
    for (const QString &manifest : manifests) {
        QString error;
        const QByteArray bytes = regularfile::read(manifest, regularfile::MostLauncherFileBytes, &error);
        if (!error.isEmpty()) {
            result.reject(std::nullopt, manifest, error);
            continue;
        }
        const QString folder = manifestFolder(bytes);
        const bool named = namesCrysis(QFileInfo(manifest).dir().dirName()) || namesCrysis(folder);
        if (!folder.isEmpty() && (named || findcommon::gameInFolder(folder)))
            addCandidate(result, folder, Launcher::Ea, manifest);
    }
}

void findRetail(const Registry &registry, FindResult &result)
{
    for (const QString &publisher : machineKeys(QStringLiteral("Crytek"))) {
        result.look(publisher, QStringLiteral("the retail games' registry key"));
        for (const QString &game : registry.subkeys(publisher)) {
            if (!namesCrysis(game))
                continue;
            const QString key = publisher + QLatin1Char('\\') + game;
            for (const QString &name : {QStringLiteral("InstallDir"), QStringLiteral("Install Dir")})
                addCandidate(result, folderOf(registry.value(key, name)), Launcher::Retail,
                             key + QLatin1Char('\\') + name);
        }
    }
}

void findInFolders(const FindPlaces &places, FindResult &result)
{
    QStringList programFolders;
    for (const char *name : {"ProgramFiles(x86)", "ProgramFiles", "ProgramW6432"}) {
        const QString folder = folderOf(places.environment.value(QLatin1String(name)));
        if (!folder.isEmpty() && !programFolders.contains(folder, Qt::CaseInsensitive))
            programFolders << folder;
    }
    const QString drive = folderOf(places.environment.value(QStringLiteral("SystemDrive")));
    for (const findcommon::StoreFolder &candidate :
         findcommon::storeFolders(programFolders, drive, result))
        addCandidate(result, candidate.folder, candidate.store, QFileInfo(candidate.folder).path());
}

} // namespace

void findWindowsGames(const FindPlaces &places, FindResult &result)
{
    const Registry &registry = places.registry ? *places.registry : machineRegistry();
    findSteam(registry, result);
    findGog(registry, result);
    findEa(places, result);
    findRetail(registry, result);
    findInFolders(places, result);
}
