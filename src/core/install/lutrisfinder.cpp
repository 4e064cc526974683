// Lutris's games, native and Flatpak: one YAML file per game in <config>/games, its Wine
// version merged from system.yml < runners/wine.yml < the game's file. A Wine runner is
// <data>/runners/wine/<version>/bin/wine; a Proton build (a folder holding "proton") and
// Lutris's default, GE-Proton (Latest), start through umu-run.
#include "install/findcommon.h"
#include "install/yamlfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// The text at section/key of a YAML mapping; empty when it is missing or not text.
QString textAt(const YAML::Node &root, const char *section, const char *key)
{
    try {
        if (!root.IsMap())
            return QString();
        const YAML::Node sectionNode = root[section];
        if (!sectionNode || !sectionNode.IsMap())
            return QString();
        const YAML::Node value = sectionNode[key];
        if (!value || !value.IsScalar())
            return QString();
        return QString::fromStdString(value.Scalar());
    } catch (const YAML::Exception &) {
        return QString();
    }
}

// One Lutris: the folder that holds its games' files, and its data folder (runners, runtime).
struct LutrisHome
{
    QString config;
    QString data;
};

// The native Lutris (settings in XDG_CONFIG_HOME, or since 0.5.15 beside its data) and the
// Flatpak one (net.lutris.Lutris keeps both under ~/.var/app).
QList<LutrisHome> lutrisHomes(const FindPlaces &places, FindResult &result)
{
    const QString xdgData = places.environment.value(QStringLiteral("XDG_DATA_HOME"));
    const QString xdgConfig = places.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    const QString data =
        (xdgData.isEmpty() ? places.home + QStringLiteral("/.local/share") : xdgData) +
        QStringLiteral("/lutris");
    const QString config =
        (xdgConfig.isEmpty() ? places.home + QStringLiteral("/.config") : xdgConfig) +
        QStringLiteral("/lutris");
    const QString flatpak = places.home + QStringLiteral("/.var/app/net.lutris.Lutris");
    const QList<LutrisHome> candidates = {
        {config, data},
        {data, data},
        {flatpak + QStringLiteral("/config/lutris"), flatpak + QStringLiteral("/data/lutris")},
        {flatpak + QStringLiteral("/data/lutris"), flatpak + QStringLiteral("/data/lutris")},
    };
    QList<LutrisHome> homes;
    QStringList dataFolders;
    for (const LutrisHome &candidate : candidates) {
        result.look(candidate.config + QStringLiteral("/games"), QStringLiteral("Lutris's games"));
        if (!QFileInfo(candidate.config + QStringLiteral("/games")).isDir() ||
            dataFolders.contains(candidate.data))
            continue;
        dataFolders << candidate.data;
        homes << candidate;
    }
    return homes;
}

// A Proton build's folder for a Lutris Wine version: one in Lutris's Wine runners that holds
// "proton" (Lutris counts any such folder as Proton), else one of that name in any of Steam's
// roots (compatibilitytools.d) or libraries (steamapps/common), as Lutris looks for them.
QString protonFolderFor(const QString &version, const FindPlaces &places, const LutrisHome &lutris)
{
    QStringList parents = {lutris.data + QStringLiteral("/runners/wine"),
                           lutris.data + QStringLiteral("/runners/proton")};
    parents << steamProtonParents(places);
    for (const QString &parent : std::as_const(parents)) {
        const QString folder = parent + QLatin1Char('/') + version;
        if (QFileInfo(folder + QStringLiteral("/proton")).isFile())
            return folder;
    }
    return QString();
}

// The Wine of a Proton build, as Proton itself keeps it.
QString protonWine(const QString &folder)
{
    for (const QString &sub :
         {QStringLiteral("/files/bin/wine"), QStringLiteral("/dist/bin/wine")}) {
        if (QFileInfo(folder + sub).isFile())
            return folder + sub;
    }
    return QString();
}

// How Lutris starts a game whose Wine version is a Proton build (folder), or its default
// "GE-Proton (Latest)" (folder empty): through umu-run; without umu-run, a build's own Wine.
std::optional<LaunchProfile> protonLaunch(const QString &version, const QString &folder,
                                          const QString &umu, std::optional<GameFolder> game,
                                          const QString &prefix)
{
    // A folder of neither game is turned down once the profile is made: it needs no id.
    const QString gameId = game ? findcommon::umuGameId(*game) : QString();
    if (!umu.isEmpty()) {
        LaunchProfile profile = umuProfile(
            umu, folder.isEmpty() ? QStringLiteral("GE-Proton") : folder, gameId, prefix);
        profile.label = (folder.isEmpty() ? QStringLiteral("GE-Proton (Latest)") : version) +
                        QStringLiteral(" through umu");
        return profile;
    }
    const QString wine = folder.isEmpty() ? QString() : protonWine(folder);
    if (wine.isEmpty())
        return std::nullopt;
    LaunchProfile profile = wineProfile(wine, prefix);
    profile.label = version + QStringLiteral(" (its own Wine: no umu-run found)");
    return profile;
}

// How Lutris would start the game with this Wine version, or why it cannot.
std::optional<LaunchProfile> lutrisLaunch(const QString &version, const FindPlaces &places,
                                          const LutrisHome &lutris, std::optional<GameFolder> game,
                                          const QString &prefix, QString *why)
{
    const QString umu = findcommon::umuRun(places, {lutris.data + QStringLiteral("/runtime/umu")});
    // No version anywhere: Lutris 0.5.20 and later run GE-Proton (Latest) through umu; earlier
    // ones, and any without umu, the system's Wine.
    const bool latest = version.isEmpty() || version == QLatin1String("ge-proton") ||
                        version == QLatin1String("GE-Proton (Latest)");
    if (latest && !umu.isEmpty())
        return protonLaunch(version, QString(), umu, game, prefix);
    if (latest || version == QLatin1String("system")) {
        LaunchProfile profile = wineProfile(QStringLiteral("wine"), prefix);
        profile.label = QStringLiteral("System Wine");
        return profile;
    }
    const QString runner = lutris.data + QStringLiteral("/runners/wine/") + version;
    const QString proton = protonFolderFor(version, places, lutris);
    if (!proton.isEmpty()) {
        if (const auto profile = protonLaunch(version, proton, umu, game, prefix))
            return profile;
        *why = QStringLiteral("Lutris's Proton build %1 has no umu-run to start it and no Wine "
                              "of its own (files/bin/wine): %2")
                   .arg(version, proton);
        return std::nullopt;
    }
    const QString wine = runner + QStringLiteral("/bin/wine");
    if (!QFileInfo(wine).isFile()) {
        *why = QStringLiteral("Lutris's Wine version %1 is neither a Wine runner of Lutris's "
                              "(%2) nor a Proton build of Lutris's or Steam's")
                   .arg(version, wine);
        return std::nullopt;
    }
    LaunchProfile profile = wineProfile(wine, prefix);
    profile.label = QStringLiteral("Lutris ") + version;
    return profile;
}

// The games a store installed in the prefix of another Lutris game (the EA app's "EA Games"),
// each started as Lutris starts that game.
void addStoreGames(const QString &prefix, const QString &source, const QString &version,
                   const FindPlaces &places, const LutrisHome &lutris, FindResult &result)
{
    if (prefix.isEmpty() || !QFileInfo(prefix + QStringLiteral("/drive_c")).isDir())
        return;
    for (const QString &folder : findcommon::storeGameFolders(prefix, result)) {
        QString why;
        const auto profile =
            lutrisLaunch(version, places, lutris, findcommon::gameInFolder(folder), prefix, &why);
        findcommon::addStarted(result, folder, Launcher::Lutris, source, profile, why);
    }
}

void findGamesOf(const LutrisHome &lutris, const FindPlaces &places, FindResult &result)
{
    // Settings that hold for every game unless its own file says otherwise.
    QList<YAML::Node> shared;
    for (const QString &name : {QStringLiteral("runners/wine.yml"), QStringLiteral("system.yml")}) {
        const QString path = lutris.config + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path))
            continue;
        const YamlFile file = readYaml(path);
        if (!file.error.isEmpty())
            result.reject(std::nullopt, path, file.error);
        else
            shared << file.node;
    }
    const QDir games(lutris.config + QStringLiteral("/games"));
    for (const QString &name : games.entryList({QStringLiteral("*.yml")}, QDir::Files)) {
        const QString path = games.filePath(name);
        const YamlFile file = readYaml(path);
        if (!file.error.isEmpty()) {
            result.reject(std::nullopt, path, file.error);
            continue;
        }
        const QString prefix = textAt(file.node, "game", "prefix");
        QString exe = textAt(file.node, "game", "exe");
        if (!exe.isEmpty() && QDir::isRelativePath(exe) && !prefix.isEmpty())
            exe = prefix + QLatin1Char('/') + exe;
        QString version = textAt(file.node, "wine", "version");
        for (const YAML::Node &node : shared) {
            if (version.isEmpty())
                version = textAt(node, "wine", "version");
        }
        const QString gameFolder = findcommon::folderOfExecutable(exe);
        if (gameFolder.isEmpty()) {
            // Another program: the EA app (Lutris's EA app service) keeps the games it installs
            // in its own prefix, each started with the app's Wine.
            addStoreGames(prefix, path, version, places, lutris, result);
            continue;
        }
        QString why;
        const auto profile = lutrisLaunch(version, places, lutris,
                                          findcommon::gameInFolder(gameFolder), prefix, &why);
        findcommon::addStarted(result, gameFolder, Launcher::Lutris, path, profile, why);
    }
}

} // namespace

void findLutrisGames(const FindPlaces &places, FindResult &result)
{
    for (const LutrisHome &lutris : lutrisHomes(places, result))
        findGamesOf(lutris, places, result);
}
