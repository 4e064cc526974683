// Plain Wine prefixes: $WINEPREFIX (else ~/.wine), every prefix a Wine menu entry names
// (winemenubuilder writes one for each Start menu shortcut of a program installed in a
// prefix, and for a DVD installed into a prefix of its own it is the one trace), and umu's
// own prefixes (~/Games/umu/<GAMEID>, where umu-run puts a game started without WINEPREFIX).
// In each: the retail installations under Electronic Arts/Crytek, Origin's, the EA app's and
// GOG's folders, and the games of a Windows Steam installed in the prefix.
#include "game/games.h"
#include "install/findcommon.h"
#include "install/winemenu.h"
#include "os/regularfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

void addInstallation(const QString &folder, const QString &source, const LaunchProfile &profile,
                     std::optional<GameFolder> expectedGame, FindResult &result)
{
    Installation found;
    found.folder = folder;
    found.launcher = Launcher::Wine;
    found.source = source;
    found.profile = profile;
    findcommon::addFolder(result, found, expectedGame);
}

LaunchProfile systemWine(const QString &prefix)
{
    LaunchProfile profile = wineProfile(QStringLiteral("wine"), prefix);
    profile.label = QStringLiteral("System Wine");
    return profile;
}

void findWindowsSteam(const QString &prefix, const LaunchProfile &profile, FindResult &result)
{
    const QString steamapps =
        prefix + QStringLiteral("/drive_c/Program Files (x86)/Steam/steamapps");
    for (const FolderFacts &facts : GameFolders) {
        const GameFolder game = facts.folder;
        const QString manifest =
            steamapps + QStringLiteral("/appmanifest_") + facts.steamAppId + QStringLiteral(".acf");
        const QString folder = steamManifestFolder(manifest, game, result);
        if (folder.isEmpty())
            continue;
        addInstallation(folder, manifest, profile, game, result);
    }
}

// Every game a prefix holds, started with profile.
void findInPrefix(const QString &prefix, const QString &source, const LaunchProfile &profile,
                  FindResult &result)
{
    for (const QString &folder : findcommon::storeGameFolders(prefix, result))
        addInstallation(folder, source.isEmpty() ? QFileInfo(folder).path() : source, profile,
                        std::nullopt, result);
    findWindowsSteam(prefix, profile, result);
}

// The menu entries winemenubuilder wrote, below <data>/applications/wine.
void findMenuEntries(const FindPlaces &places, QStringList &prefixes, FindResult &result)
{
    const QString xdgData = places.environment.value(QStringLiteral("XDG_DATA_HOME"));
    const QString menus =
        (xdgData.isEmpty() ? places.home + QStringLiteral("/.local/share") : xdgData) +
        QStringLiteral("/applications/wine");
    result.look(menus, QStringLiteral("Wine's menu entries"));
    QDirIterator entries(menus, {QStringLiteral("*.desktop")}, QDir::Files,
                         QDirIterator::Subdirectories);
    QStringList files;
    while (entries.hasNext())
        files << entries.next();
    files.sort();
    for (const QString &file : std::as_const(files)) {
        QString error;
        const QByteArray bytes =
            regularfile::read(file, regularfile::MostLauncherFileBytes, &error);
        if (!error.isEmpty()) {
            result.reject(std::nullopt, file, error);
            continue;
        }
        const WineMenuEntry entry = parseWineMenuEntry(bytes);
        if (entry.prefix.isEmpty())
            continue;
        const QString prefix = findcommon::canonical(entry.prefix);
        const QString folder = entry.gameFolder();
        if (folder.isEmpty() || prefixes.contains(prefix))
            continue; // another program, or a prefix read already
        prefixes << prefix;
        addInstallation(folder, file, systemWine(entry.prefix), std::nullopt, result);
    }
}

// umu's prefixes, each named for the GAMEID it was made with; its games start through
// umu-run with that GAMEID and umu's own Proton (UMU-Latest, umu-run's default).
void findUmuPrefixes(const FindPlaces &places, const QStringList &prefixes, FindResult &result)
{
    const QString umuFolder = places.home + QStringLiteral("/Games/umu");
    result.look(umuFolder, QStringLiteral("umu's prefixes"));
    const QString umu = findcommon::umuRun(places, {});
    for (const QString &name : QDir(umuFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString prefix = umuFolder + QLatin1Char('/') + name;
        if (prefixes.contains(findcommon::canonical(prefix)) ||
            !QFileInfo(prefix + QStringLiteral("/drive_c")).isDir())
            continue;
        if (umu.isEmpty()) {
            for (const QString &folder : findcommon::storeGameFolders(prefix, result)) {
                if (findcommon::gameInFolder(folder))
                    result.reject(findcommon::gameInFolder(folder), folder,
                                  QStringLiteral("in umu's prefix %1, but no umu-run found to "
                                                 "start it (on the PATH or in %2)")
                                      .arg(prefix, places.umuFolders.join(QStringLiteral(", "))));
            }
            continue;
        }
        LaunchProfile profile = umuProfile(umu, QStringLiteral("UMU-Latest"), name, prefix);
        profile.label = QStringLiteral("UMU-Proton (Latest) through umu");
        findInPrefix(prefix, QString(), profile, result);
    }
}

} // namespace

void findWineGames(const FindPlaces &places, FindResult &result)
{
    const QString prefix = places.environment.value(QStringLiteral("WINEPREFIX"));
    const QString path = prefix.isEmpty() ? places.home + QStringLiteral("/.wine") : prefix;
    result.look(path, QStringLiteral("Wine prefix"));
    QStringList prefixes{findcommon::canonical(path)};
    if (QFileInfo(path + QStringLiteral("/drive_c")).isDir())
        findInPrefix(path, QString(), systemWine(path), result);
    findMenuEntries(places, prefixes, result);
    findUmuPrefixes(places, prefixes, result);
}
