// Steam's games: the Steam roots in a home, the library folders each root names, the app
// manifests of the two games in each library, and the Proton build and prefix for each.
#include "game/games.h"
#include "install/binarykeyvalues.h"
#include "install/findcommon.h"
#include "install/keyvalues.h"
#include "install/protonbuilds.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct SteamRoot
{
    QString path;
    QString steamCommand; // what starts this Steam: "steam", or Flatpak's or Snap's command
    bool flatpak = false; // inside Steam's Flatpak sandbox
};

const QString FlatpakSteam = QStringLiteral("/.var/app/com.valvesoftware.Steam");

QList<SteamRoot> steamRoots(const FindPlaces &places, FindResult &result)
{
    const QString home = places.home;
    const QString flatpakCommand = QStringLiteral("flatpak run com.valvesoftware.Steam");
    const QList<SteamRoot> candidates = {
        {home + QStringLiteral("/.steam/root"), QStringLiteral("steam")},
        {home + QStringLiteral("/.steam/steam"), QStringLiteral("steam")},
        {home + QStringLiteral("/.local/share/Steam"), QStringLiteral("steam")},
        {home + QStringLiteral("/.steam/debian-installation"), QStringLiteral("steam")},
        {home + FlatpakSteam + QStringLiteral("/.local/share/Steam"), flatpakCommand, true},
        {home + FlatpakSteam + QStringLiteral("/data/Steam"), flatpakCommand, true},
        {home + QStringLiteral("/snap/steam/common/.local/share/Steam"),
         QStringLiteral("snap run steam")},
    };
    QList<SteamRoot> roots;
    QStringList seen;
    for (const SteamRoot &candidate : candidates) {
        result.look(candidate.path, QStringLiteral("Steam root"));
        if (!QFileInfo(candidate.path).isDir())
            continue;
        const QString path = findcommon::canonical(candidate.path);
        if (seen.contains(path))
            continue;
        seen << path;
        roots << SteamRoot{path, candidate.steamCommand, candidate.flatpak};
    }
    return roots;
}

// A library path as Steam wrote it, on the host. Flatpak's Steam sees its own data folder as
// ~/.local/share/Steam, the path native Steam has on the host: that entry is its own root.
QString hostLibraryPath(const QString &path, const SteamRoot &root, const QString &home)
{
    const bool sandboxRoot = QDir::cleanPath(path) == home + QStringLiteral("/.local/share/Steam");
    return root.flatpak && sandboxRoot ? root.path : path;
}

// The library folders of one root, and the libraries already turned down, so that a library
// both of Steam's files list is named once.
struct Libraries
{
    QStringList folders;
    QStringList refused;
};

void refuseLibrary(Libraries &libraries, const QString &path, const QString &reason,
                   FindResult &result)
{
    if (libraries.refused.contains(path))
        return;
    libraries.refused << path;
    result.rejectLibrary(path, reason);
}

// The library entries of a libraryfolders.vdf in either format: numeric keys only, each a
// path or a block with "path" (and "mounted").
void readLibraryFile(const QString &file, const SteamRoot &root, const QString &home,
                     Libraries &libraries, FindResult &result)
{
    if (!QFileInfo::exists(file))
        return;
    result.look(file, QStringLiteral("Steam's library list"));
    const KvDocument document = readKeyValuesFile(file);
    if (!document.error.isEmpty()) {
        result.reject(std::nullopt, file, document.error);
        return;
    }
    const KvNode *top = document.root.child(QStringLiteral("libraryfolders"));
    if (top == nullptr || !top->isBlock) {
        result.reject(std::nullopt, file, QStringLiteral("no libraryfolders block"));
        return;
    }
    for (const KvNode &entry : top->children) {
        bool numeric = false;
        entry.key.toInt(&numeric);
        if (!numeric)
            continue;
        const QString path = hostLibraryPath(
            entry.isBlock ? entry.text(QStringLiteral("path")) : entry.value, root, home);
        if (path.isEmpty()) {
            result.reject(std::nullopt, file,
                          QStringLiteral("library %1 has no path").arg(entry.key));
            continue;
        }
        if (entry.isBlock && entry.text(QStringLiteral("mounted")) == QLatin1String("0")) {
            refuseLibrary(libraries, path, QStringLiteral("library not mounted"), result);
            continue;
        }
        QString folder = path;
        if (!QFileInfo(folder).isDir()) {
            // A drive mounted under another letter case than Steam wrote it (/mnt/GAMES as
            // /mnt/games): the one folder that matches it but for case, said so.
            folder = findcommon::folderIgnoringCase(path);
            if (folder.isEmpty()) {
                refuseLibrary(libraries, path, QStringLiteral("library folder does not exist"),
                              result);
                continue;
            }
            result.look(path, QStringLiteral("Steam library"));
            const QString note =
                QStringLiteral("Steam's library %1 is %2: the letter case differs.")
                    .arg(path, folder);
            if (!result.notes.contains(note))
                result.notes << note;
        }
        const QString canonicalPath = findcommon::canonical(folder);
        if (!libraries.folders.contains(canonicalPath))
            libraries.folders << canonicalPath;
    }
}

QStringList libraryFolders(const SteamRoot &root, const QString &home, FindResult &result)
{
    Libraries libraries{{root.path}, {}};
    readLibraryFile(findcommon::steamappsFolder(root.path) + QStringLiteral("/libraryfolders.vdf"),
                    root, home, libraries, result);
    readLibraryFile(root.path + QStringLiteral("/config/libraryfolders.vdf"), root, home, libraries,
                    result);
    return libraries.folders;
}

// The compatdata folder of the app: the first library that holds its prefix, else the game's
// own library (Proton makes the prefix there on its first start).
QString compatDataPath(const QStringList &libraries, const QString &gameLibrary,
                       const QString &appId)
{
    for (const QString &library : libraries) {
        const QString path =
            findcommon::steamappsFolder(library) + QStringLiteral("/compatdata/") + appId;
        if (QFileInfo(path + QStringLiteral("/pfx")).isDir())
            return path;
    }
    return findcommon::steamappsFolder(gameLibrary) + QStringLiteral("/compatdata/") + appId;
}

struct RootContext
{
    SteamRoot root;
    QStringList libraries;
    QList<ProtonBuild> builds;
    KvNode config;
    QString configError;
    QStringList *seenManifests = nullptr; // every manifest read, across the roots
};

void addProtonProfile(const RootContext &context, const QString &library, Installation &found,
                      FindResult &result)
{
    const QString configFile = context.root.path + QStringLiteral("/config/config.vdf");
    if (!context.configError.isEmpty()) {
        result.reject(found.game, found.folder,
                      QStringLiteral("no Proton build: %1").arg(context.configError));
        return;
    }
    const QString tool = chosenTool(context.config, found.appId);
    // Nothing chosen for the game or as the default: Steam runs it with its default Proton.
    const ProtonBuild *build =
        tool.isEmpty() ? steamDefaultBuild(context.builds) : buildNamed(context.builds, tool);
    if (build == nullptr && tool.isEmpty()) {
        result.reject(found.game, found.folder,
                      QStringLiteral("no Proton chosen for app %1 or as the default in %2, and "
                                     "no Proton of Valve's installed to stand for Steam's default")
                          .arg(found.appId, configFile));
        return;
    }
    if (build == nullptr) {
        // Chosen in Steam but not downloaded yet: Steam fetches it at the game's first start,
        // so the game starts through Steam, and only that way.
        const QString note = QStringLiteral("downloads %1 at the first start: it is chosen in "
                                            "Steam but not installed")
                                 .arg(tool);
        QString &label = found.profile.label;
        label = label.endsWith(QLatin1Char(')'))
                    ? label.chopped(1) + QStringLiteral("; ") + note + QLatin1Char(')')
                    : label + QStringLiteral(" (") + note + QLatin1Char(')');
        return;
    }
    LaunchProfile proton =
        protonProfile(build->script, compatDataPath(context.libraries, library, found.appId),
                      context.root.path, found.appId);
    proton.label = build->displayName;
    if (tool.isEmpty())
        proton.label += QStringLiteral(" (Steam's default: none chosen)");
    found.otherProfiles.prepend(found.profile);
    found.profile = proton;
}

void readManifest(const RootContext &context, const QString &library, const FolderFacts &facts,
                  FindResult &result)
{
    const QString appId = facts.steamAppId;
    const GameFolder game = facts.folder;
    const QString manifest = steamManifestPath(library, appId);
    if (context.seenManifests->contains(findcommon::canonical(manifest)))
        return; // the same library through another root (Flatpak's sandbox path, a link)
    *context.seenManifests << findcommon::canonical(manifest);
    bool updateWaiting = false;
    const QString folder = steamManifestFolder(manifest, game, result, &updateWaiting);
    if (folder.isEmpty())
        return;
    Installation found;
    found.game = game;
    found.folder = folder;
    found.launcher = Launcher::Steam;
    found.source = manifest;
    found.appId = appId;
    found.profile = steamProfile(context.root.steamCommand, appId);
    found.profile.label =
        updateWaiting ? QStringLiteral("Steam (updates the game first: an update is waiting)")
                      : QStringLiteral("Steam");
    if (findcommon::gameInFolder(found.folder) == game)
        addProtonProfile(context, library, found, result);
    findcommon::addFolder(result, found, game);
}

// The id Steam gives a non-Steam game that has none recorded: the CRC-32 of its target and
// name, with the top bit set.
quint32 shortcutAppId(const QString &target, const QString &name)
{
    const QByteArray data = target.toUtf8() + name.toUtf8();
    quint32 crc = 0xffffffffU;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    return ~crc | 0x80000000U;
}

// A non-Steam game added to Steam (the Steam Deck's way for GOG or EA copies): started with
// the Proton chosen for it (or as the default) in config.vdf, its prefix in compatdata under
// its app id.
void addShortcut(const RootContext &context, const KvNode &shortcut, const QString &file,
                 FindResult &result)
{
    const QString target = shortcut.text(QStringLiteral("Exe"));
    const QString folder =
        findcommon::folderOfExecutable(target.size() > 1 && target.startsWith(QLatin1Char('"')) &&
                                               target.endsWith(QLatin1Char('"'))
                                           ? target.mid(1, target.size() - 2)
                                           : target);
    if (folder.isEmpty())
        return; // another program
    const KvNode *recorded = shortcut.child(QStringLiteral("appid"));
    const quint32 appId = recorded != nullptr && !recorded->isBlock
                              ? quint32(recorded->value.toLongLong())
                              : shortcutAppId(target, shortcut.text(QStringLiteral("AppName")));
    Installation found;
    found.folder = folder;
    found.launcher = Launcher::Steam;
    found.source = file;
    found.appId = QString::number(appId);
    const std::optional<GameFolder> game = findcommon::gameInFolder(folder);
    const QString tool = chosenTool(context.config, found.appId);
    const ProtonBuild *build = tool.isEmpty() ? nullptr : buildNamed(context.builds, tool);
    if (build == nullptr) {
        result.reject(
            game, folder,
            tool.isEmpty()
                ? QStringLiteral("a non-Steam game (%1) with no Proton chosen for it or "
                                 "as the default in Steam")
                      .arg(shortcut.text(QStringLiteral("AppName")))
                : QStringLiteral("a non-Steam game: no Proton build matches \"%1\"").arg(tool));
        return;
    }
    found.profile = protonProfile(build->script,
                                  compatDataPath(context.libraries, context.root.path, found.appId),
                                  context.root.path, found.appId);
    found.profile.label = build->displayName + QStringLiteral(" (non-Steam game)");
    findcommon::addFolder(result, found, std::nullopt);
}

void readShortcuts(const RootContext &context, FindResult &result)
{
    const QDir users(context.root.path + QStringLiteral("/userdata"));
    for (const QString &user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = users.filePath(user) + QStringLiteral("/config/shortcuts.vdf");
        if (!QFileInfo::exists(file))
            continue;
        result.look(file, QStringLiteral("Steam's non-Steam games"));
        const KvDocument document = readBinaryKeyValuesFile(file);
        if (!document.error.isEmpty()) {
            result.reject(std::nullopt, file, document.error);
            continue;
        }
        const KvNode *shortcuts = document.root.child(QStringLiteral("shortcuts"));
        if (shortcuts == nullptr)
            continue;
        for (const KvNode &shortcut : shortcuts->children) {
            if (shortcut.isBlock)
                addShortcut(context, shortcut, file, result);
        }
    }
}

// Where Steam looks for compatibility tools besides its own compatibilitytools.d: the
// system's folders, then those STEAM_EXTRA_COMPAT_TOOLS_PATHS names (Flatpak's Steam sets it).
QStringList compatToolFolders(const FindPlaces &places)
{
    QStringList folders = places.systemToolFolders;
    const QString extra =
        places.environment.value(QStringLiteral("STEAM_EXTRA_COMPAT_TOOLS_PATHS"));
    for (const QString &folder : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder;
    return folders;
}

} // namespace

QString steamManifestPath(const QString &library, const QString &appId)
{
    return findcommon::steamappsFolder(library) + QStringLiteral("/appmanifest_") + appId +
           QStringLiteral(".acf");
}

QString steamManifestFolder(const QString &manifest, GameFolder game, FindResult &result,
                            bool *updateWaiting)
{
    result.look(manifest, QStringLiteral("Steam app manifest"));
    if (!QFileInfo::exists(manifest))
        return QString();
    const KvDocument document = readKeyValuesFile(manifest);
    if (!document.error.isEmpty()) {
        result.reject(game, manifest, document.error);
        return QString();
    }
    const KvNode *state = document.root.child(QStringLiteral("AppState"));
    const QString installDir =
        state != nullptr ? state->text(QStringLiteral("installdir")) : QString();
    if (installDir.isEmpty() || installDir.contains(QLatin1Char('/')) ||
        installDir == QLatin1String("..")) {
        result.reject(game, manifest, QStringLiteral("no usable AppState installdir"));
        return QString();
    }
    const QString flags = state->text(QStringLiteral("StateFlags"));
    if ((flags.toUInt() & 4U) == 0) {
        result.reject(game, manifest,
                      QStringLiteral("not fully installed (StateFlags %1)").arg(flags));
        return QString();
    }
    if (updateWaiting)
        *updateWaiting = (flags.toUInt() & 2U) != 0; // StateFlags 6: installed, update required
    // The manifest sits in <library>/steamapps; the game in <library>/steamapps/common.
    return QFileInfo(manifest).path() + QStringLiteral("/common/") + installDir;
}

QStringList steamProtonParents(const FindPlaces &places)
{
    FindResult unused; // what the Steam finder says of these files, it says itself
    QStringList parents;
    for (const SteamRoot &root : steamRoots(places, unused)) {
        parents << root.path + QStringLiteral("/compatibilitytools.d");
        for (const QString &library : libraryFolders(root, places.home, unused))
            parents << findcommon::steamappsFolder(library) + QStringLiteral("/common");
    }
    parents.removeDuplicates();
    return parents;
}

QStringList steamLibraryFolders(const QString &root, FindResult &result)
{
    return libraryFolders(SteamRoot{root, QString(), false}, QString(), result);
}

QList<ProtonBuild> everyProtonBuild(const FindPlaces &places)
{
    FindResult unused; // the Steam finder says what it finds wrong in these files
    QList<ProtonBuild> builds;
    QStringList seen;
    for (const SteamRoot &root : steamRoots(places, unused)) {
        const QStringList libraries = libraryFolders(root, places.home, unused);
        for (const ProtonBuild &build :
             protonBuilds(root.path, libraries, compatToolFolders(places), unused)) {
            const QString folder = findcommon::canonical(build.folder);
            if (!seen.contains(folder)) {
                seen << folder;
                builds << build;
            }
        }
    }
    return builds;
}

void findSteamGames(const FindPlaces &places, FindResult &result)
{
    QStringList seenManifests;
    for (const SteamRoot &root : steamRoots(places, result)) {
        RootContext context;
        context.root = root;
        context.seenManifests = &seenManifests;
        context.libraries = libraryFolders(root, places.home, result);
        context.builds =
            protonBuilds(root.path, context.libraries, compatToolFolders(places), result);
        const QString configFile = root.path + QStringLiteral("/config/config.vdf");
        result.look(configFile, QStringLiteral("Steam's Proton choices"));
        const KvDocument config = readKeyValuesFile(configFile);
        context.config = config.root;
        context.configError = config.error;
        for (const QString &library : context.libraries) {
            for (const FolderFacts &facts : GameFolders)
                readManifest(context, library, facts, result);
        }
        readShortcuts(context, result);
    }
}
