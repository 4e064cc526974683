// Heroic's games: those whose settings (<config>/heroic/GamesConfig/<app name>.json: prefix,
// Wine or Proton build) choose the executable ("targetExe"), those added with "Add Game"
// (sideload_apps/library.json) and GOG's installed ones (gog_store/installed.json).
#include "install/findcommon.h"
#include "os/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// Heroic's folder (its electron-store "userData"): native, and Flatpak's.
QStringList heroicFolders(const FindPlaces &places)
{
    const QString xdgConfig = places.environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    return {(xdgConfig.isEmpty() ? places.home + QStringLiteral("/.config") : xdgConfig) +
                QStringLiteral("/heroic"),
            places.home + QStringLiteral("/.var/app/com.heroicgameslauncher.hgl/config/heroic")};
}

// The game's settings: the object under its app name (the file's base name), else the only
// object in the file, else the file's own top level.
QJsonObject gameSettings(const QJsonObject &top, const QString &appName)
{
    if (top.value(appName).isObject())
        return top.value(appName).toObject();
    if (top.size() == 1 && top.begin().value().isObject())
        return top.begin().value().toObject();
    return top;
}

// Any Steam root of the home, which Proton wants to know of even when Steam is not used.
QString steamRootFor(const FindPlaces &places)
{
    for (const QString &path :
         {QStringLiteral("/.steam/root"), QStringLiteral("/.local/share/Steam")}) {
        if (QFileInfo(places.home + path).isDir())
            return findcommon::canonical(places.home + path);
    }
    return places.home + QStringLiteral("/.steam/steam");
}

// A JSON file of Heroic's as an object; a null object, rejected with its path and line, when
// it cannot be read.
QJsonObject readJson(const QString &path, FindResult &result)
{
    QString readError;
    const QByteArray text = regularfile::read(path, regularfile::MostLauncherFileBytes, &readError);
    if (!readError.isEmpty()) {
        result.reject(std::nullopt, path, readError);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString what =
            document.isNull() ? error.errorString() : QStringLiteral("not a JSON object");
        result.reject(std::nullopt, path,
                      QStringLiteral("%1:%2: %3")
                          .arg(path)
                          .arg(findcommon::lineAt(text, error.offset))
                          .arg(what));
        return {};
    }
    return document.object();
}

// A game Heroic knows: its folder, its app name (which names its settings file) and where it
// was found.
struct HeroicGame
{
    QString folder;
    QString appName;
    QString source;
};

// The way Heroic starts a game with its settings (GamesConfig/<app name>.json), or nothing,
// rejected with the reason.
std::optional<LaunchProfile> heroicLaunch(const FindPlaces &places, const QString &heroic,
                                          const QJsonObject &settings, const HeroicGame &game,
                                          FindResult &result)
{
    const QString prefix = settings.value(QStringLiteral("winePrefix")).toString();
    const QJsonObject wine = settings.value(QStringLiteral("wineVersion")).toObject();
    const QString binary = wine.value(QStringLiteral("bin")).toString();
    const QString type = wine.value(QStringLiteral("type")).toString();
    if (binary.isEmpty() || !QFileInfo(binary).isFile()) {
        result.reject(findcommon::gameInFolder(game.folder), game.folder,
                      QStringLiteral("Heroic's %1 build not found: %2")
                          .arg(type.isEmpty() ? QStringLiteral("wine") : type,
                               binary.isEmpty() ? QStringLiteral("(none set)") : binary));
        return std::nullopt;
    }
    const QString name = wine.value(QStringLiteral("name")).toString();
    if (type == QLatin1String("proton")) {
        // With umu-run at hand Heroic starts a Proton game through it, with the game's umu
        // id, so that Proton's fixes for the game apply.
        const QString umu =
            findcommon::umuRun(places, {heroic + QStringLiteral("/tools/runtimes/umu")});
        if (!umu.isEmpty()) {
            // A folder of neither game is turned down once the profile is made.
            const std::optional<GameFolder> folder = findcommon::gameInFolder(game.folder);
            LaunchProfile profile =
                umuProfile(umu, QFileInfo(binary).absolutePath(),
                           folder ? findcommon::umuGameId(*folder) : QString(), prefix);
            profile.label = name + QStringLiteral(" through umu");
            return profile;
        }
    }
    LaunchProfile profile = type == QLatin1String("proton")
                                ? protonProfile(binary, prefix, steamRootFor(places), QString())
                                : wineProfile(binary, prefix);
    profile.label = name;
    return profile;
}

// Every game of the app names and folders found; each with the settings of its app name.
void addGames(const FindPlaces &places, const QString &heroic, const QList<HeroicGame> &games,
              FindResult &result)
{
    QStringList added;
    for (const HeroicGame &game : games) {
        const QString folder = findcommon::canonical(game.folder);
        if (added.contains(folder))
            continue;
        const QString settingsPath =
            heroic + QStringLiteral("/GamesConfig/") + game.appName + QStringLiteral(".json");
        if (!QFileInfo::exists(settingsPath)) {
            result.reject(findcommon::gameInFolder(game.folder), game.folder,
                          QStringLiteral("Heroic has no settings for it (%1)").arg(settingsPath));
            continue;
        }
        const QJsonObject top = readJson(settingsPath, result);
        if (top.isEmpty())
            continue;
        const auto profile =
            heroicLaunch(places, heroic, gameSettings(top, game.appName), game, result);
        if (!profile)
            continue;
        Installation found;
        found.folder = game.folder;
        found.launcher = Launcher::Heroic;
        found.source = game.source;
        found.profile = *profile;
        if (findcommon::addFolder(result, found, std::nullopt))
            added << folder;
    }
}

// Games whose settings choose the executable ("Alternative EXE": targetExe).
QList<HeroicGame> chosenExecutables(const QString &heroic, FindResult &result)
{
    QList<HeroicGame> games;
    const QDir configs(heroic + QStringLiteral("/GamesConfig"));
    for (const QString &name : configs.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString path = configs.filePath(name);
        const QString appName = QFileInfo(path).completeBaseName();
        const QJsonObject settings = gameSettings(readJson(path, result), appName);
        const QString folder =
            findcommon::folderOfExecutable(settings.value(QStringLiteral("targetExe")).toString());
        if (!folder.isEmpty())
            games << HeroicGame{folder, appName, path};
    }
    return games;
}

// Games added with "Add Game": sideload_apps/library.json, {"games": [{"app_name": ...,
// "install": {"executable": ...}}]}.
QList<HeroicGame> sideloadedGames(const QString &heroic, FindResult &result)
{
    const QString path = heroic + QStringLiteral("/sideload_apps/library.json");
    result.look(path, QStringLiteral("Heroic's added games"));
    if (!QFileInfo::exists(path))
        return {};
    QList<HeroicGame> games;
    const QJsonArray entries = readJson(path, result).value(QStringLiteral("games")).toArray();
    for (const QJsonValue &entry : entries) {
        const QString executable = entry[QStringLiteral("install")]
                                       .toObject()
                                       .value(QStringLiteral("executable"))
                                       .toString();
        const QString folder = findcommon::folderOfExecutable(executable);
        if (!folder.isEmpty())
            games << HeroicGame{folder, entry[QStringLiteral("app_name")].toString(), path};
    }
    return games;
}

// GOG games Heroic installed: gog_store/installed.json, {"installed": [{"appName": ...,
// "install_path": ...}]}.
QList<HeroicGame> gogGames(const QString &heroic, FindResult &result)
{
    const QString path = heroic + QStringLiteral("/gog_store/installed.json");
    result.look(path, QStringLiteral("Heroic's GOG games"));
    if (!QFileInfo::exists(path))
        return {};
    QList<HeroicGame> games;
    const QJsonArray entries = readJson(path, result).value(QStringLiteral("installed")).toArray();
    for (const QJsonValue &entry : entries) {
        const QString folder = entry[QStringLiteral("install_path")].toString();
        if (!folder.isEmpty() && findcommon::gameInFolder(folder))
            games << HeroicGame{folder, entry[QStringLiteral("appName")].toString(), path};
    }
    return games;
}

} // namespace

void findHeroicGames(const FindPlaces &places, FindResult &result)
{
    for (const QString &heroic : heroicFolders(places)) {
        result.look(heroic + QStringLiteral("/GamesConfig"),
                    QStringLiteral("Heroic's game settings"));
        if (!QFileInfo(heroic).isDir())
            continue;
        addGames(places, heroic,
                 chosenExecutables(heroic, result) + sideloadedGames(heroic, result) +
                     gogGames(heroic, result),
                 result);
    }
}
